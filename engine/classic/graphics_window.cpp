// Stand-in of the classic graphics windows until their own branch lands: records only; no
// window is made.
#include "engine/classic/graphics_window.h"

#include <new>

// Makes, finds and frees the records behind graphics output; opening, printing and exporting do
// nothing here and return 0. The graphics part lives in the extra space of its output record:
// new_graphics_record constructs it there, graphics_part finds it again after checking the
// record's kind, and free_graphics_record takes both apart.
classic_window_rec *new_graphics_record(const char *name, graphics_draw_routine draw, void *data)
{
    classic_window_rec *r = new_output_record(sizeof(tag_graphics_part), output_kind_graphics);
    auto *part = new (output_record_extra(r)) tag_graphics_part{};
    part->draw = draw;
    part->data = data;
    part->name = name ? name : "";
    part->selected_spot = -1;
    return r;
}

tag_graphics_part *graphics_part(classic_window_rec *record)
{
    if (!record || record->kind != output_kind_graphics) return nullptr;
    return static_cast<tag_graphics_part *>(output_record_extra(record));
}

void free_graphics_record(classic_window_rec *record)
{
    if (tag_graphics_part *part = graphics_part(record)) {
        // The order matters: free_data needs the pointer held in the part, and the part lies
        // inside the record, so it is destroyed before the record is freed. Without free_data the
        // data is left alone.
        if (part->free_data) part->free_data(part->data);
        part->~tag_graphics_part();
    }
    free_output_record(record);
}

int open_graphics_output(classic_window_rec *, tag_draw_context *, int, int, int, int) { return 0; }

void get_drawing_area_size(const tag_draw_context *context, int width, int height, int *out_width, int *out_height)
{
    // A fixed size counts only when both sides are positive: a fixed 640 by 0 leaves a requested
    // 300 by 200 as it is.
    if (context && context->fixed_width > 0 && context->fixed_height > 0) width = context->fixed_width, height = context->fixed_height;
    if (out_width) *out_width = width;
    if (out_height) *out_height = height;
}

int64_t graphics_window_proc(winemu::PelgorHandle, uint32_t, uint64_t, int64_t) { return 0; }
int print_graphics_window(winemu::PelgorHandle, classic_window_rec *, int) { return 0; }
int export_graphics_window(winemu::PelgorHandle, classic_window_rec *, int, const char *) { return 0; }
void remember_plot_mapping(classic_window_rec *, int, int, const char *, int, double, double) {}
int char_spot_at(classic_window_rec *, int, int, int, int *) { return -1; }
winemu::PelgorHandle graphics_window_of(classic_window_rec *record)
{
    return record ? static_cast<winemu::PelgorHandle>(record->window) : nullptr;
}
