// Stand-in for the print job until its own version lands: nothing is printed.
#include "engine/classic/print_job.h"

int print_window_pages(winemu::PelgorHandle, const char *, int (*)(tag_draw_context *, int, void *), void *)
{
    return 0;
}
