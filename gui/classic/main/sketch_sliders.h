// The sliders under the constants of a classic model window's view: one small window
// (class "Pelgor_qslider") per constant word, their range rules, drawing and printing, and
// making, moving and removing all of them. A slider move writes the run-buffer value and,
// in live mode, asks the live worker for a new run.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// The state of one sketch slider (window data word 0).
struct tag_sketch_slider {
    winemu::PelgorHandle window;
    double minimum, maximum;
    double value;       // rounded to float precision when taken from the model
    double drag_start;  // the value when the mouse went down
    double step;        // 0 none
    int64_t slot;
    classic_window_rec *model_window;
    model_hnd model;
    uint32_t symbol;
    int32_t thumb;      // 0 to 80
    uint8_t dragging, clicked_beside, focus;
    uint8_t run_state;  // 1 idle, 0 changed by a drag, 2 a run was requested
};

constexpr int32_t sketch_slider_width = 92, sketch_slider_height = 15, sketch_slider_track = 80;

// Range rules (no window needed).
// low/high for a value with no range of its own; time_step is the model's TIME STEP.
void default_value_range(double *low, double *high, double v, double time_step);
// The same range for a value of the model being run: its time step, or 1 before a run.
void suggest_value_range(double *low, double *high, double v);
void clamp_slider_step(tag_sketch_slider *s);
int32_t slider_thumb_from_value(const tag_sketch_slider *s);
// Reads the range from the symbol, the run buffers and the current run; 1 when max > min.
int init_slider_range(tag_sketch_slider *s, int with_thumb);
// The value at thumb t (0 to 80), snapped to the step (halves away from zero) and kept in
// the range.
double sketch_slider_value_at(const tag_sketch_slider *s, int32_t t);

// The class procedure of "Pelgor_qslider".
int64_t sketch_slider_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// mode 1 create all, 0 move all, 3 print all (print: the context), -1 destroy all. 0 when
// the slider lock was not had, else 1.
int manage_sketch_sliders(classic_window_rec *window, int mode, tag_draw_context *print);
// After a change of the model, the run or the mode: the current model's window's sliders
// follow (made in set-up and live mode, removed otherwise).
void update_sketch_slider_windows();
// The sliders under the words follow the types of their slots (after a live run, whose
// test inputs may drive a slot as a slider now or no longer): made where a word takes a
// slider now, removed where it takes none, their range read again where the word's slot
// changed or a test input drives it.
void follow_slider_types(classic_window_rec *window);
// Another view of the window is shown: the sliders and input/output controls of the view
// left go, and those of the view shown come while the mode has them.
void sketch_sliders_follow_view(classic_window_rec *window);
// Every slider of the window, the input sliders too, takes its value from the run buffers
// again and is redrawn.
void refresh_slider_values(classic_window_rec *window);
// A slider (under a constant or an input slider) stored a new value: the other sliders of
// its model window that show the same slot follow, so both show one value. Nothing
// happens when the slider's parent is no classic sketch.
void sliders_follow_stored_value(winemu::PelgorHandle source);
// Takes the focus flag from every slider of the window but slider (window null: the one
// whose sketch is the slider's parent).
void clear_other_slider_focus(classic_window_rec *window, winemu::PelgorHandle slider, int notify);
// The sliders of the window in table order (null entries left out).
int sketch_slider_windows(classic_window_rec *window, winemu::PelgorHandle *out, int capacity);
// The slider that the settings dialog works on (set before it runs).
winemu::PelgorHandle current_sketch_slider();
void set_current_sketch_slider(winemu::PelgorHandle slider);
// Draws the slider's picture at (x, y) on a print or picture context.
void print_slider(tag_draw_context *dc, const tag_sketch_slider *s, int32_t x, int32_t y);
// Forgets the window's table and its input/output controls (their windows go with the
// sketch): called when a model window closes.
void forget_sketch_sliders(classic_window_rec *window);
