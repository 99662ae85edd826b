// Stand-in for the print job until its own version lands: nothing is printed, graphics
// get the size they ask for.
#include "engine/classic/print_job.h"

int get_drawing_area_size(const tag_draw_context *, int width, int height, int *out_width, int *out_height)
{
    *out_width = width;
    *out_height = height;
    return 1;
}

int print_window_pages(winemu::PelgorHandle, const char *, int (*)(tag_draw_context *, int, void *), void *)
{
    return 0;
}
