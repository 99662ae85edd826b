// The live controls over a classic model window's input/output objects: an input slider
// (class "Pelgor_vslider") over each slider object and the output window of each custom
// graph or tool output object, opened, refreshed and closed with the window's control
// state, the rectangle handed to a new output window, and a control drawn into another
// context when the sketch is printed or copied.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// Control state of a model window: 0 none wanted, 1 wanted but closed, 2 open.
int io_control_state(classic_window_rec *window);
void set_io_control_state(classic_window_rec *window, int state);

// 1 when the window's view holds input/output objects; output objects (custom graphs and
// tool outputs) only.
int view_has_io_objects(classic_window_rec *window);
int view_has_output_objects(classic_window_rec *window);
// A view with output objects wants their controls: when they are closed (state 1, or 0
// for a view just shown) and the pointer tool is current, they are opened. Main thread.
void reopen_output_controls(classic_window_rec *window);
// The control over object (null: none).
winemu::PelgorHandle io_object_control(classic_window_rec *window, int object);
// Closes the controls and forgets the window (it is closing).
void forget_io_object_controls(classic_window_rec *window);

// Opens (keep 0: closes first) or refreshes (keep 1: reuses slider windows) the controls of
// every input/output object of the window's view; keep 2, for a live result, is keep 1
// that leaves the slider windows it finds as they are and raises no message box. Any
// thread.
constexpr int io_keep_live = 2;
void update_sketch_sliders(classic_window_rec *window, int keep);
// Closes every control of the window; the state becomes 1 (when it was 2). Any thread.
void close_io_object_controls(classic_window_rec *window);
// Every input slider of the window but except takes its value from the run buffers again.
void refresh_input_slider_values(classic_window_rec *window, winemu::PelgorHandle except);
// The gui_services entry of the classic road: the current model's window's controls again.
void refresh_classic_sketch_sliders();
// The same with keep 1; 1 when custom-graph outputs are open.
int refresh_model_io_objects();
// Hands out the last control rectangle once: 1 with it, 0 when there is none.
int take_io_object_rect(int32_t *x, int32_t *y, int32_t *width, int32_t *height);
// Draws the control of object into the window's current drawing context at its place:
// a slider as laid out for the context, an output by its own drawing routine. 0 when
// nothing was drawn (no control, or an output that cannot draw into a context).
int print_io_object(classic_window_rec *window, int object);
