// The classic input slider (class "Pelgor_vslider": a track, a draggable thumb, an edit
// field under the track and optional end labels) and the gauge (class "Pelgor_guage": a
// needle between a minimum and a maximum). A slider with a value slot writes accepted
// values into the run buffers and asks the live mode to simulate again; everything runs
// on the main thread.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

// The record of one slider window (window long 0), zero-filled, with the label texts
// stored behind it (offsets from the record start; 0: the label shows the number).
struct tag_slider_record {
    winemu::PelgorHandle window;
    double minimum, maximum;   // clamps of the value: 0 and 100 at creation
    double value;
    double reference_value;    // a change against it is worth a re-simulation
    double increment;          // values from the thumb snap to it; 0 none
    int64_t slot;              // value slot of the variable (run buffers); 0 none
    int32_t thumb_left;
    uint8_t pressed, active, layout_pending;  // layout_pending 2: the next paint lays out
    double display_low, display_high;         // the track's end values: 0 and 100 at creation
    winemu::PelgorHandle edit;                // the edit field, control id 100
    void *attached_data;                      // given with 1081; freed with the slider when owned
    int32_t background;        // -1 window colour, -2 button face, else a colour value
    winemu::PelgorHandle label_font;
    int32_t drag_offset;       // pointer inside the thumb while dragging; -1 none
    int16_t low_label, high_label;
    int32_t track_left, track_top, track_width, track_height;
    int32_t thumb_top, thumb_width, thumb_height;
    int32_t edit_left, edit_top, edit_width, edit_height;
    uint8_t show_labels, vertical, plain_format, owns_data;
    uint8_t disabled;          // no variable attached: clicks are ignored (1 at creation)
    uint8_t change_pending;    // a change went to the live mode; a final run is due
    uint8_t hatched;
};
constexpr int slider_record_bytes = 200;
static_assert(sizeof(tag_slider_record) <= slider_record_bytes);

// The slider's own messages (lParam points to an f64 where a value is passed).
constexpr uint32_t slider_msg_set_value = 1074, slider_msg_get_value = 1075, slider_msg_set_minimum = 1076,
                   slider_msg_set_maximum = 1077, slider_msg_set_increment = 1078, slider_msg_show_labels = 1079,
                   slider_msg_label_font = 1080, slider_msg_attach_data = 1081, slider_msg_display_low = 1082,
                   slider_msg_display_high = 1083, slider_msg_plain_format = 1084, slider_msg_low_text = 1085,
                   slider_msg_high_text = 1086, slider_msg_set_slot = 1087, slider_msg_background = 1088;
constexpr int32_t slider_edit_id = 100;

// What layout needs of the font and the device; the printer scale is 1 on the screen.
struct tag_slider_metrics {
    int32_t text_height, average_width, border_height;
    double scale_x, scale_y;  // printer dpi over screen dpi per axis
};

// Lays the track, thumb and edit field out in the rectangle (no window needed) and places
// the thumb from the value.
void slider_layout_geometry(tag_slider_record *slider, const winemu::PelgorRect &r, const tag_slider_metrics &m);
// Places the thumb from the value (ends beyond the display range; nothing when it is empty).
void slider_place_thumb(tag_slider_record *slider);
// The value the thumb stands for, snapped to the increment and clamped to the range;
// false (nothing to take) when the display range is empty or the track is shorter than
// the thumb.
bool slider_value_at_thumb(const tag_slider_record *slider, double *value);

// The window side: any of window and slider may be null but not both (null context: the
// window's own; null rectangle: the client rectangle).
void layout_slider(winemu::PelgorHandle window, tag_draw_context *dc, tag_slider_record *slider,
                   const winemu::PelgorRect *rect);
// mode 0 thumb from value; 1 value from thumb; 2 the same, forcing the run-buffer write.
void sync_slider(winemu::PelgorHandle window, tag_slider_record *slider, int mode);
// 1 when the value changed in a way that matters; v is clamped in place with a slot.
int apply_slider_value(winemu::PelgorHandle window, tag_slider_record *slider, double *v, int force);
void set_slider_value(winemu::PelgorHandle window, tag_slider_record *slider, int redraw, double v);

// The key filter of a slider's edit field (a window-pair handler of the classic message
// filter): Page Up and Page Down turn the model window's sketch to the previous or next
// view, Control+R simulates; every other message of the field goes on as usual. 1 for
// every message of the field, 0 for others.
struct tag_window_pair_list;
int slider_edit_filter(void *window, void *message, int index, tag_window_pair_list *list);

// The class procedures.
// Erases a slider window's background (message 20): the client area filled with colour,
// without an outline. 1, the message's "erased".
int64_t erase_slider_background(winemu::PelgorHandle window, winemu::PelgorHandle dc, uint32_t colour);
int64_t slider_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t gauge_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// One gauge of the engine's gauge table.
struct tag_gauge_entry {
    double unused, minimum, maximum, value;
    int32_t window_id;  // > 0 a full dial, else a half dial
};
// The table the gauges paint from (owned by the game code; empty: gauges paint nothing).
void set_gauge_table(const tag_gauge_entry *entries, int32_t count);
// The needle's end point for the entry in a client area of w by h (full or half dial).
void gauge_needle_end(const tag_gauge_entry &entry, int32_t w, int32_t h, int32_t *x, int32_t *y);
