// Zoom and fit of a model window's sketch.
#include "engine/sketch/sketch_zoom.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/view_links.h"

namespace {

// The integer a zoom prompt's answer holds, blanks around it allowed; false for anything
// else.
bool parse_percent(const char *text, long *value)
{
    char *end = nullptr;
    *value = strtol(text, &end, 10);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') end++;
    return *end == 0;
}

bool blank(const char *text)
{
    while (*text == ' ' || *text == '\t') text++;
    return *text == 0;
}

// The zoomed position of a sketch coordinate, rounded away from zero. A window point maps
// back to the sketch truncating toward zero, so this is the position that maps back onto
// the coordinate itself, or onto its neighbour when a pixel spans several sketch units;
// truncating here too could land two units short below 100 percent.
int zoomed_away_from_zero(int coordinate, int percent)
{
    const long long scaled = static_cast<long long>(coordinate) * percent;
    return static_cast<int>(scaled >= 0 ? (scaled + 99) / 100 : (scaled - 99) / 100);
}

}  // namespace

void fit_view_to_window(tag_sketch_window *w)
{
    const tag_sketch_extents &e = w->edit.extents;
    const int width = w->client_width, height = w->client_height;
    const int extent_w = e.min_x <= e.max_x ? e.max_x - e.min_x : 0;
    const int extent_h = e.min_y <= e.max_y ? e.max_y - e.min_y : 0;
    double scale = 1.0;
    if (extent_w > width - 20) scale = static_cast<double>(width - 20) / extent_w;
    if (extent_h > height - 20) {
        double s = static_cast<double>(height - 20) / extent_h;
        if (s < scale) scale = s;
    }
    // fitting never enlarges a view beyond its own size
    int zoom = scale >= 1.0 ? 100 : static_cast<int>(scale * 100);
    if (zoom < sketch_zoom_min) zoom = sketch_zoom_min;
    w->zoom = zoom;
    bool beneath = w->model && w->view_index >= 0 && view_link_value(w->model, w->view_index) > 0;
    if (beneath || extent_w <= 0 || extent_h <= 0) {
        w->scroll_x = 0;
        w->scroll_y = 0;
        return;
    }
    w->scroll_x = e.min_x * zoom / 100 - (width - extent_w * zoom / 100) / 2;
    w->scroll_y = e.min_y * zoom / 100 - (height - extent_h * zoom / 100) / 2;
}

void set_sketch_zoom(tag_sketch_window *w, int percent, const int *anchor)
{
    if (!w) return;
    if (percent == sketch_zoom_fit || percent == sketch_zoom_fit_all) {
        set_sketch_zoom_mode(&w->edit, 1);
        fit_view_to_window(w);
    } else {
        set_sketch_zoom_mode(&w->edit, 0);
        const int old = w->zoom > 0 ? w->zoom : 100;
        w->zoom = percent;
        if (anchor) {
            w->scroll_x = zoomed_away_from_zero(anchor[0], percent) - anchor[2];
            w->scroll_y = zoomed_away_from_zero(anchor[1], percent) - anchor[3];
        } else {
            // the sketch point at the window's top left stays there
            w->scroll_x = w->scroll_x * 100 / old * percent / 100;
            w->scroll_y = w->scroll_y * 100 / old * percent / 100;
        }
    }
    sketch_window_invalidate(w);
    sketch_window_update_scrollbars(w, anchor ? 0 : 1);
}

int zoom_command(tag_sketch_window *w, int command)
{
    int percent = 0;
    switch (command) {
    case 367: percent = 200; break;
    case 368: percent = 100; break;
    case 369: percent = 75; break;
    case 370: percent = 50; break;
    case 371: percent = sketch_zoom_fit; break;
    case 436: percent = sketch_zoom_fit_all; break;
    case 372: {
        char current[16];
        snprintf(current, sizeof current, "%d", w->zoom);
        const char *answer = prompt_text_input(w->host, GetResourceString(msg_zoom_prompt_title), current, nullptr);
        if (!answer || blank(answer)) return 1;
        long value = 0;
        if (!parse_percent(answer, &value) || value < sketch_zoom_min || value > sketch_zoom_max) {
            report(0, msg_box_error, GetResourceString(msg_zoom_out_of_range), answer);
            return 1;
        }
        percent = static_cast<int>(value);
        break;
    }
    default: return 0;
    }
    // fitting again is never "the same zoom": the extents or the window may have changed
    if (percent > 0 && percent == w->zoom && !get_sketch_zoom_mode(&w->edit)) return 1;
    set_sketch_zoom(w, percent, nullptr);
    return 1;
}
