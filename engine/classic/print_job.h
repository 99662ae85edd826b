// Printing from the classic windows (stand-in: the printing branch brings the real one).
#pragma once

#include "engine/classic/draw_context.h"
#include "engine/runtime/yfont.h"
#include "winemu/handles.h"

tag_draw_context *start_print_page(const char *title, const yfont *font, winemu::PelgorHandle window);
int start_print_job(tag_draw_context *context);
void print_text_page_line(tag_draw_context *context, const char *text, int length, int column, int advance);
int close_printer(tag_draw_context *context, int end_page);
