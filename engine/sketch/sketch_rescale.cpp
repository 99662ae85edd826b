// Rescaling sketch views.
#include "engine/sketch/sketch_rescale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/run_flags.h"
#include "engine/sketch/sketch_view.h"

namespace {

// Multiplies stored centres, arrow points and half sizes by one factor per axis. rescale_sketch
// checks the mode, the options and the percentages before it touches a record, then runs
// rescale_view on one view or on each in turn. The two rounding helpers hold results within the
// 16-bit fields.
struct factors {
    double x, y;
};

int16_t scaled_position(int value, double factor)
{
    // halves away from zero: -3 at 150 % is -5, 3 is 5
    const double v = value * factor;
    const double rounded = std::trunc(v >= 0 ? v + 0.5 : v - 0.5);
    // The limit is applied while the value is still a double, since converting one out of range is
    // undefined: 30000 at 500 % is held at 32767.
    return static_cast<int16_t>(std::clamp(rounded, double{std::numeric_limits<int16_t>::min()},
                                           double{std::numeric_limits<int16_t>::max()}));
}

uint16_t scaled_size(int value, double factor)
{
    // Small sizes can vanish: a half width of 2 at 20 % gives 0.4 + 0.5, which truncates to 0.
    const double rounded = std::trunc(value * factor + 0.5);
    return static_cast<uint16_t>(std::clamp(rounded, 0.0, double{std::numeric_limits<uint16_t>::max()}));
}

void rescale_view(tag_sketch_view *view, const factors &f, const tag_rescale_options &o)
{
    const int count = view_record(view)->object_count;
    for (int i = 1; i < count; i++) {
        unsigned char *object = view_object(view, i);
        if (!object) continue;
        // Byte 2 is the kind in both record layouts, so it is read before choosing the cast.
        // Deleted records, of kind 0, match neither branch.
        if (object[2] == sketch_kind_arrow) {
            auto *arrow = reinterpret_cast<tag_arrow_object *>(object);
            tag_arrow_point *points = arrow_points(arrow);
            for (int p = 0; p < arrow->n_points; p++) {
                if (o.scale_x) points[p].x = scaled_position(points[p].x, f.x);
                if (o.scale_y) points[p].y = scaled_position(points[p].y, f.y);
            }
        } else if (object[2] >= sketch_kind_variable) {
            auto *node = reinterpret_cast<tag_node_object *>(object);
            if (o.scale_x) node->x = scaled_position(node->x, f.x);
            if (o.scale_y) node->y = scaled_position(node->y, f.y);
            if (o.scale_widths) node->width = scaled_size(node->width, f.x);
            if (o.scale_heights) node->height = scaled_size(node->height, f.y);
        }
    }
}

bool percent_ok(double percent) { return percent >= rescale_min_percent && percent <= rescale_max_percent; }

}  // namespace

int rescale_sketch(model_hnd model, int view_index, int mode, const tag_rescale_options *options)
{
    // quiet mode stops only what would ask: options given are the user's own command
    if (mode != -1 && get_quiet_messages()) return 1;
    if (mode != -1 || !options || !model) return 0;
    const tag_rescale_options &o = *options;
    if (!percent_ok(o.horizontal) || (!o.same && !percent_ok(o.vertical))) return 0;
    const factors f{o.horizontal / 100, (o.same ? o.horizontal : o.vertical) / 100};
    if (o.all_views) {
        // The first index without a view ends the loop.
        for (int v = 0; tag_sketch_view *view = sketch_view_at(model, v); v++) rescale_view(view, f, o);
        return 1;
    }
    tag_sketch_view *view = sketch_view_at(model, view_index);
    if (!view) return 0;
    rescale_view(view, f, o);
    return 1;
}
