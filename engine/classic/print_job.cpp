// Stand-in for the printing of the classic windows: nothing prints.
#include "engine/classic/print_job.h"

tag_draw_context *start_print_page(const char *, const yfont *, winemu::PelgorHandle) { return nullptr; }
int start_print_job(tag_draw_context *) { return 0; }
void print_text_page_line(tag_draw_context *, const char *, int, int, int) {}
int close_printer(tag_draw_context *, int) { return 0; }
