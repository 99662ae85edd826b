// The model window's toolbar: picture buttons, the run-name field with its browse button,
// the second run field and the integration-method label, in three layouts (idle, set-up,
// live) chosen by the simulation mode. Its buttons queue main commands.
//
// Items: 44 slots laid out once from a fixed template; a layout is an ordered list of
// slots, and a slot whose tooltip is 0 is never shown.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int toolbar_item_count = 44;
constexpr int toolbar_shown_max = 21;
constexpr uint16_t toolbar_item_edit = 2;
constexpr uint16_t toolbar_item_label = 4;
constexpr int32_t run_name_field_id = 101;
constexpr int32_t second_run_field_id = 100;

// Posted to a toolbar window: step the integration method (Shift: back).
constexpr uint32_t toolbar_step_method = 1100;

// Layout modes.
constexpr int toolbar_idle = 0, toolbar_setup = 1, toolbar_live = 3;

struct tag_toolbar_item {
    int64_t tooltip;      // message number (flags bit 0) or text
    int64_t second;       // edit fields: the field's window; labels: the text (message number with flags bit 1)
    uint16_t picture;     // 2 edit field, 4 label, larger: a picture button
    int16_t command;      // -1 a label without command
    int16_t x, width;
    uint8_t flags;
};

struct tag_toolbar_record {
    tag_toolbar_item items[toolbar_item_count];
    tag_toolbar_item *shown[toolbar_shown_max + 1];  // null-terminated
    winemu::PelgorHandle window;
    tag_toolbar_record *self;
    char method_label[6];
    int32_t pressed;      // shown index + 2 while pressed, negated while the mouse is outside, 0 none
    int32_t hover;        // shown index + 2, 0 none, 1 just clicked
    int32_t mode;         // the layout shown
    int32_t tip_put_away; // the code of the item pressed last, whose tooltip stays away until the mouse leaves it
    uint8_t updating;     // the engine writes the fields: their notices are ignored
};

// The toolbar's height in pixels, from the icon options.
int32_t toolbar_height();
// The width of a button's picture box: the picture codes of the buttons are their
// picture numbers times this width.
int32_t toolbar_picture_width();
// The short caption of the working toolbar item whose picture code is code (drawn under
// its picture); null when no item has it.
const char *toolbar_picture_caption(uint16_t code);
// Draws a caption in the toolbar's caption font, centred in the box from (x, top) of
// width by height, on a transparent background.
void draw_toolbar_caption(winemu::PelgorHandle dc, int32_t x, int32_t top, int32_t height, int32_t width,
                          const char *text);

int64_t toolbar_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The record of a toolbar window, null before creation or after destruction.
tag_toolbar_record *toolbar_record_of(winemu::PelgorHandle window);
// The toolbar of the model window activated last (the current toolbar record), null none.
tag_toolbar_record *current_toolbar();
void set_current_toolbar(tag_toolbar_record *record);

// Shows the layout of mode in the toolbar (classic road only) and repaints it.
void set_toolbar_items(tag_toolbar_record *record, int mode);
// The same for the current toolbar.
void set_toolbar_mode(int mode);

// The field of control id (101 run name, 100 second run field), 0 none.
winemu::PelgorHandle toolbar_field(tag_toolbar_record *record, int32_t id);
// The command ids of the shown items, in order, up to max; the count.
int toolbar_shown_commands(const tag_toolbar_record *record, int16_t *out, int max);

// Steps the current model's integration method (step 1; back while Shift is held) or only
// refreshes the label (step 0).
void cycle_integration_method(tag_toolbar_record *record, int step);
