// Stand-in for the graphics windows until their own version lands: records are made and
// freed, no window is opened.
#include "engine/classic/graphics_window.h"

#include <new>

classic_window_rec *new_graphics_record(const char *name, graphics_draw_routine draw, void *data)
{
    classic_window_rec *record = new_output_record(sizeof(tag_graphics_part), output_kind_graphics);
    auto *part = new (output_record_extra(record)) tag_graphics_part{};
    part->draw = draw;
    part->data = data;
    part->name = name ? name : "";
    part->selected_spot = -1;
    return record;
}

tag_graphics_part *graphics_part(classic_window_rec *record)
{
    return record && record->kind == output_kind_graphics ? static_cast<tag_graphics_part *>(output_record_extra(record))
                                                          : nullptr;
}

void free_graphics_record(classic_window_rec *record)
{
    if (tag_graphics_part *part = graphics_part(record)) {
        if (part->free_data) part->free_data(part->data);
        part->~tag_graphics_part();
    }
    free_output_record(record);
}

int open_graphics_output(classic_window_rec *, tag_draw_context *, int, int, int, int) { return 0; }
