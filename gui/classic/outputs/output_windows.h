// Where classic output windows live: each output (text, table, graph, tree, strip graph)
// is a window of its own class holding its output record, made by create_output_window in
// a wrapper frame inside the main window's container (or inside the zoomed-output dialog,
// an embedded sketch rectangle, or the window of a re-run tool); the placing, releasing,
// closing and destroying of those windows, and the classic text window's opening.
//
// Another output kind makes its window so: record = new_output_record(sizeof its part,
// its kind); window = create_output_window(record, "Pelgor_graphics", title, -1, -1, w, h,
// 0) (null: free the record, report); its procedure takes the record from the creation
// parameter at message 1 into window word 0, and its command 492 clears busy under the
// lock, calls release_text_window(record, 1) and frees the record, which destroys the
// window with destroy_text_window.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/classic/outputs/output_record.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

struct yfont;
struct tag_hblk_head;

// The output window of record, titled title, of class class_name (window style
// style), placed at x, y with a client of w by h (x negative, or y negative outside an
// embedded parent: the next cascade position). The record is the creation parameter.
// Null when a window could not be made (nothing is left behind then). Main thread.
winemu::PelgorHandle create_output_window(classic_window_rec *record, const char *class_name, const char *title,
                                          int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style);

// 1 when the output of record sits in a wrapper frame: out gets the wrapper's position
// relative to the container (left, top) and the output's client width and height (as
// right - left and bottom - top); 0 otherwise, with only the width and height filled.
int window_client_size(classic_window_rec *record, winemu::PelgorRect *out);

// Closes every output in a wrapper frame with command 492, except those flagged to stay
// (force 1 clears the flag first). A maximised wrapper is restored first. Main thread.
void close_text_windows(int force);
// Posts command 492 to the output window of record (lParam 0xFFFFFFFF, so it passes while
// an engine job runs), the stay flag and owner cleared first. Nothing without a window.
void close_wrapper_of_record(classic_window_rec *record);
// Destroys the output window, or its wrapper frame when it sits in one; another window is
// activated first when it was the active one. Main thread.
void destroy_text_window(winemu::PelgorHandle window);

// The records of the outputs that sit in wrapper frames in the main window's container,
// in the container's child order.
std::vector<classic_window_rec *> wrapped_output_records();

// The record held in word 0 of an output window (null for none).
classic_window_rec *output_record_of_window(winemu::PelgorHandle window);

// The record's use ends: with unlock, busy is cleared under the lock (anyway after 10 s);
// the tool entry that names the record as its output remembers the window's place and
// forgets it, else the custom table definition it shows forgets it. Window and record
// stay. 1.
int release_text_window(classic_window_rec *record, int unlock);
// The tool (a tool handle; null: nothing) whose output the record shows keeps where the
// window stands, for the window of its next run.
void remember_output_place(void *tool, classic_window_rec *record);
// Frees a text window record: its buffer and tag table, its window (destroyed), its lock
// and store. 1.
int free_text_window(classic_window_rec *record);

// The re-run tool: while it is pending, the next create_output_window takes over the
// window of the tool's current output record instead of making one, and the tool's output
// then names the new record. Set by the tool runner before a tool runs; null clears it.
void set_rerun_tool_output(tag_hblk_head **tool);
// The next create_output_window takes over the window of old (when it still has one)
// instead of making one: old's close kind is dispatched and old forgets the window, which
// the caller then frees with old. Once; null clears it.
void hand_over_output_window(classic_window_rec *old);
// Resizes the record's output window (its wrapper frame with it) so that its client is
// width by height, width 0 keeping the width; at most the screen. 0 without a window.
int fit_output_window(classic_window_rec *record, int32_t width, int32_t height);
// A rectangle (container coordinates, client size) for the next output window, used once
// when x is at least 1.
void preset_next_output_rect(int32_t x, int32_t y, int32_t w, int32_t h);
// While on, output windows given no place open beside the drawing of the model window in
// front (text_output_area), no larger than the strip there, as text windows do: a custom
// graph shown from the control panel stands beside the sketch's own graph objects.
void place_outputs_beside_drawing(bool on);

// The embedded-output parent (the hand-over word): while it is set and the sketch holds a
// pending control rectangle (take_io_object_rect), the next output window is made as its
// child over that rectangle, without a wrapper frame, keeps it as its previous embedded
// parent and becomes the embedded parent itself. Null: outputs go to wrapper frames. Main
// thread.
winemu::PelgorHandle embedded_output_parent();
// What an embedded output hands its host: a press (sent) and a release (posted) that did
// not select a text of its own, wParam the output window, lParam the point in it.
constexpr uint32_t msg_embedded_press = 1025, msg_embedded_release = 1026;
void set_embedded_output_parent(winemu::PelgorHandle parent);

// The classic text window: a text window record (kind 0) whose window is made busy, or
// null when it cannot be made. Coordinates -1 are chosen; with in_characters w counts
// "W" characters and h lines; font null is the default text font. Any thread (from a
// worker it is carried out on the main thread).
classic_window_rec *open_classic_text_window(const char *title, int32_t x, int32_t y, int32_t w, int32_t h,
                                             int in_characters, const yfont *font);

// The placing rule of open_classic_text_window, apart for tests: area is the size of the
// free area (free_output_area) and area_x, area_y its corner in the container, screen the
// screen size, frame_w and frame_h the frame metrics, cursor the default position of the
// next window in the area (advanced). x and y in, the position out.
struct tag_text_window_placement {
    int32_t area_w, area_h, screen_w, screen_h, frame_w, frame_h;
    int32_t area_x = 0, area_y = 0;
};
void place_text_window(const tag_text_window_placement &place, int32_t w, int32_t h, int32_t *x, int32_t *y,
                       int32_t *cursor_x, int32_t *cursor_y);
