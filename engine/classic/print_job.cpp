// Stand-in of the print job until its own version lands: no printer, graphics sized as
// asked.
#include "engine/classic/print_job.h"

tag_draw_context *open_printer(tag_draw_context *, const char *, const char *, winemu::PelgorHandle, int)
{
    return nullptr;
}

int close_printer(tag_draw_context *, int) { return 0; }

int get_drawing_area_size(const tag_draw_context *context, int width, int height, int *out_width, int *out_height)
{
    if (context && context->fixed_width > 0) {
        *out_width = context->fixed_width;
        *out_height = context->fixed_height;
        return 1;
    }
    *out_width = width;
    *out_height = height;
    return 1;
}

int start_print_job(tag_draw_context *context) { return context && context->drawing_device ? 1 : 0; }

int print_graphics_page(winemu::PelgorHandle, const char *, int, int,
                        int (*)(tag_draw_context *, int, int, void *), void *)
{
    return 0;
}
