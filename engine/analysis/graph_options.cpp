// The graph options made from the preferences, and the one-shot zoom taken through them.
#include "engine/analysis/graph_options.h"

#include "engine/runtime/session_record.h"

tag_graph_options graph_options_of(const tag_engine_preferences &p, int live_state)
{
    // Starting from all zeros leaves zoom_taken at 0, so settling these options before a zoom is
    // taken changes nothing.
    tag_graph_options o{};
    o.live = live_state != 0 ? 1 : 0;
    o.marks = p.graph_marks;
    o.exact_range = p.graph_exact_range;
    o.bar_interval = p.graph_bar_interval;
    o.gap_limit = p.graph_gap_limit;
    o.grid_divisions_x = p.grid_divisions_x;
    o.grid_divisions_y = p.grid_divisions_y;
    o.screen_colours = p.graphics_options[0];
    o.zoom_pending = p.graph_zoom_pending;
    o.zoom_min = p.graph_zoom_min;
    o.zoom_max = p.graph_zoom_max;
    return o;
}

bool graph_options_take_zoom(tag_graph_options *o, double *low, double *high)
{
    if (!o->zoom_pending) return false;
    *low = o->zoom_min;
    *high = o->zoom_max;
    o->zoom_pending = 0;
    // zoom_pending is 0 both for a zoom already taken and for one that never existed; this second
    // flag tells them apart, and settling acts on it alone.
    o->zoom_taken = 1;
    return true;
}

void graph_options_settle_zoom(const tag_graph_options &o, tag_engine_preferences *p)
{
    if (o.zoom_taken) p->graph_zoom_pending = 0;
}
