// The control panel's time-axis page: the shown axis start, end and time marker of the
// output windows as texts with step buttons, a range toggle and the time scaler; and the
// classic entries that refresh it and set the axis variable.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/time_scaler.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t time_axis_page_template = 234;

enum : int32_t {
    axis_item_start = 734,
    axis_item_end = 721,
    axis_item_marker = 731,
    axis_item_start_minus = 732,
    axis_item_start_plus = 733,
    axis_item_end_minus = 719,
    axis_item_end_plus = 720,
    axis_item_marker_minus = 729,
    axis_item_marker_plus = 730,
    axis_item_range_toggle = 727,
    axis_item_content = 718,
};

// The axis times of the model's settings record (0 without settings), and back.
int read_axis_times(model_hnd model, tag_axis_times *t);
void write_axis_times(model_hnd model, const tag_axis_times &t);

int64_t time_axis_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);

// The classic refresh_control_panel entry (any thread; off the main thread it runs there
// and waits): marker positions from the settings, the three times snapped to the axis
// step grid when snap is non-zero, the scaler and the texts redrawn.
void classic_refresh_control_panel(int snap);
// The classic set_control_time_axis entry: variable the axis variable's symbol (0 Time,
// -1 keep the chosen one); mode -1 only asks the page to refresh at its next activation;
// a non-zero mode, or no axis variable chosen yet, also resets the axis to the display
// runs' range. A model without Time: message, the axis variable unchanged.
void classic_set_control_time_axis(int32_t variable, int32_t mode);

// Writes value as a time into item of the current page, or with item 0 the three times;
// then with reset_display the shown values follow (not in live mode, not while dragging).
void show_time_axis_fields(model_hnd model, int32_t item, int reset_display, double value);
// One press of a step button (732, 733, 719, 720, 729, 730) on model's axis times.
void step_time_axis(model_hnd model, int32_t button);
// The page's scroll bars from the size of its content frame (718) against its client;
// and one scroll (bar 0 horizontal, 1 vertical; code 0/1 a unit back/forward, 2/3 a page,
// 4/5 to position) that moves every child: the new position, 0 for an unknown code.
void update_page_scroll_range(winemu::PelgorHandle page);
int32_t scroll_page(winemu::PelgorHandle page, int bar, int code, int32_t position);
// Reads a typed time from item (734, 721, 731); a time outside its interval is ignored.
void parse_time_axis_field(model_hnd model, int32_t item, int nested);
