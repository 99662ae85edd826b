// The status bar of a classic model window (class Pelgor_bottom): a row of segments that
// show texts, colours and icons of the sketch, some of them buttons that send a command
// to the model window, each with a tooltip; or one plain status text over the bar.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/winemu/handles.h"

struct tag_draw_context;

enum status_segment_kind : int16_t {
    segment_colour = 1,     // colour sample of a colour display field
    segment_separator = 2,
    segment_field_text = 3, // text of a display field
    segment_text = 4,       // a text pointer or message
    // 6 and above: the icon of that number in the toolbar bitmap
};
constexpr int16_t segment_width_follows_text = static_cast<int16_t>(0x8000);
constexpr uint8_t segment_tooltip_is_message = 1, segment_content_is_message = 2;
constexpr int segment_height = 15;

// The display fields a model window fills, in their place order.
enum status_field : int {
    field_name, field_second, field_short, field_mark_1, field_mark_2, field_mark_3, field_mark_4, field_small,
    field_state, field_long, field_colour_1, field_colour_2, field_colour_3, field_none = -1,
};

struct tag_status_segment {
    const char *tooltip;  // or a message number, flag bit 0
    const char *content;  // or a message number, flag bit 1
    int32_t tooltip_message, content_message;
    int field;            // kinds 1 and 3: the display field shown
    int16_t kind;
    int16_t id;           // positive: a button sending this command; negative passive; 0 ends
    int16_t x, width;
    uint8_t flags;
    uint8_t highlight;
};

struct tag_status_record {
    winemu::PelgorHandle window;
    winemu::PelgorHandle input_controls[2];
    uint8_t input_mode;
    char name[52], second[44], short_text[4], marks[4][2], small_text[12], state[50], long_text[376];
    int32_t colours[3];
    std::vector<tag_status_segment> defaults;  // the 19 default segments and the end record
    const tag_status_segment *current;         // defaults, custom, or null for an empty bar
    std::vector<tag_status_segment> custom;
    std::vector<char> custom_text;  // the text the custom segment shows
    int highlighting;               // the model is in its highlighting state
};

// Message 1073, the tooltip query: index is the segment's index + 1 (cleared when
// answered), x and text come back, found is set when the segment has a tooltip.
struct tag_status_tooltip_query {
    const char *text;
    int64_t x;
    int32_t index;
    uint8_t found;
};

// The window procedure of Pelgor_bottom; the record is in window word 0.
int64_t status_bar_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
tag_status_record *status_record_of(winemu::PelgorHandle bar);

// Mode 0 with a text: a one-segment line whose segment sends command (-1: the default
// segments come back after 1 s). Otherwise the text (or the global status text) over the
// whole bar, in mode 2 after the first three default segments; with no text at all mode 2
// shows the default segments and other modes leave the bar empty. Nothing while the
// toolkit GUI is active or without a record.
int64_t set_window_status_text(tag_status_record *record, int mode, const char *text, int command);
// The service entry: the text over the bar of the status bar set_service_status_bar names.
void classic_status_text_entry(const char *text);
void set_service_status_bar(winemu::PelgorHandle bar);
// The text shown when a call gives none.
void set_global_status_text(const char *text);

// Repaints segments first..last; negative indexes count from the end.
void invalidate_status_segments(tag_status_record *record, int first, int last);
// The default segments' position field ("x,y", "WxH") and workbench field ("WB Var : "),
// the last two, as indexes from the end.
constexpr int status_position_segment = -2, status_workbench_segment = -1;
// Size message: the stretch segment (id 326) takes what the others leave, 60 to 200.
void layout_status_segments(tag_status_record *record);
void draw_status_segment(tag_status_record *record, tag_draw_context *context, int index, int pressed);
// The segments shown now, up to the end record.
int status_segment_count(const tag_status_record *record);

// The choice pop-up above the bar: colours (owner-drawn swatches, one last item for no
// colour) or, with no colour array, the texts. The chosen index, -1 when none; the text
// form shows its list and returns -1 at once, the choice reaching window as command
// style (wParam) with the chosen index (lParam).
int32_t show_choice_popup(winemu::PelgorHandle window, tag_status_record *record, const char *const *texts,
                          const int32_t *colours, int count, int selected, int style);
int32_t show_choice_list_popup(winemu::PelgorHandle window, tag_status_record *record, const char *const *texts,
                               const int32_t *numbers, int count, int selected, int style);
int64_t choice_popup_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// Owner-drawn colour items (messages 43 and 44 of the pop-up's list): measure and draw.
int64_t measure_colour_item(int64_t record);
int64_t draw_colour_item(int64_t record);

// Where the last pressed button segment puts its pop-up.
void set_popup_place(int32_t x, int32_t item_width);
