// The mouse of the classic sketch: a press decides whether the user clicks or drags and
// what a drag moves; motion starts the drag after 5 sketch units and draws its feedback, or
// without a button shows the cursor of what lies under the mouse; the release finishes the
// drag or carries out the current tool's click.
//
// mouse_state (program-wide; the mouse capture ties it to one window at a time):
//    0  idle                     -> 1, 2, 3 by sketch_button_down; -1 a creating press on
//                                   empty space (the release creates)
//    1  left button down         -> 0 by sketch_button_up (finish_object_drag, finish_arrow_drag)
//    2  right, or control+left   -> 9 pan by sketch_mouse_move after 5 units; 0 on release
//    3  as 2 with shift          -> 8 zoom by sketch_mouse_move; 0 on release
//    7  a one-shot tool waits for its placement; the release counts as a left press
//   10  the equation editor runs from the sketch: presses are ignored
// drag_dx holds no_drag until the first motion of 5 units or more after a press.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

constexpr int32_t no_drag = 2147483647;

struct tag_sketch_drag {
    int32_t mouse_state = 0;
    int32_t press_x = 0, press_y = 0;  // sketch units; pixels during a pan or zoom
    int32_t drag_dx = no_drag, drag_dy = 0;
    int32_t zoom_at_press = 100;
    uint32_t autoscroll_timer = 0;
};
// The one set of drag variables.
tag_sketch_drag &sketch_drag();

// Key flags of the mouse messages.
constexpr uint64_t mouse_key_shift = 4, mouse_key_control = 8;
constexpr uint32_t autoscroll_timer_id = 1;
constexpr uint32_t autoscroll_ms = 50;

// The handlers sketch_window_proc hands the mouse messages to; lparam packs the window
// point (x low 16 bits, y high 16 bits, signed). Each returns 0.
int64_t sketch_button_down(winemu::PelgorHandle window, uint32_t message, uint64_t keys, int64_t lparam);
int64_t sketch_button_up(winemu::PelgorHandle window, uint32_t message, uint64_t keys, int64_t lparam);
int64_t sketch_mouse_move(winemu::PelgorHandle window, uint32_t message, uint64_t keys, int64_t lparam);
// One tick of the auto-scroll timer: scrolls toward the directions the mouse left the
// window by and moves the band with it; stops once the mouse is back inside.
void sketch_autoscroll_tick(winemu::PelgorHandle window);
// The sketch lost the focus: a connector being drawn is dropped.
void sketch_focus_lost(winemu::PelgorHandle window);

// With a model and test set: ends a press on an object of the overlay view (its state bit 1)
// and gives 1; 0 when the press goes on.
int abandon_press_on_overlay_object(classic_window_rec *record, winemu::PelgorHandle window, int test);
// Ends the selection when it is exactly one variable word.
void drop_single_variable_selection(classic_window_rec *record);
// 1 when the object at (x, y) may end the connector being drawn (it becomes current);
// else current_object 0 and 0.
int connector_target_at(classic_window_rec *record, int32_t x, int32_t y);

// The release half on the current word (kind 10 up) and on the current arrow. repaint is
// the caller's repaint request, *handled set when a tool action took the release; the new
// repaint request (0 when a connector started).
int finish_object_drag(classic_window_rec *record, winemu::PelgorHandle window, int32_t x, int32_t y, int repaint,
                       int *handled);
void finish_arrow_drag(classic_window_rec *record, winemu::PelgorHandle window, uint64_t keys, int32_t x, int32_t y);

// Starts a connector at source: the rubber line follows the mouse until a press ends it.
void start_sketch_connector(classic_window_rec *record, int source);

// Hit tests through the window's sketch state, with the results copied into the record:
// objects (mode as hit_test_sketch_objects; a handle's code and point go to resize_handle
// and the band's end corner) and arrow points.
int sketch_hit_objects(classic_window_rec *record, int mode, int32_t x, int32_t y, int include_overlay);
int sketch_hit_arrows(classic_window_rec *record, int32_t x, int32_t y);

// The cursor of the sketch cursor table's entry index, shown now (cursor_index keeps it).
void show_sketch_cursor(classic_window_rec *record, int index);

// Sketch tool numbers.
enum sketch_tool : int32_t {
    tool_select_only = 0, tool_variable = 1, tool_box_variable = 2, tool_rate = 3, tool_arrow = 4,
    tool_comment = 5, tool_existing = 6, tool_equations = 7, tool_delete = 8, tool_pointer = 9, tool_io_object = 10,
    tool_reference_mode = 11,
};
// Entries of the cursor table that are no tool's own.
enum sketch_cursor_entry : int {
    cursor_dragging = 9, cursor_handle = 15, cursor_arrow_point = 16, cursor_arrow_handle = 17, cursor_body = 18,
    cursor_delete = 19, cursor_rate_drawing = 22, cursor_panning = 23, cursor_zooming = 24,
};
