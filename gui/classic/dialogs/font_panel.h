// The font panel of the classic object dialogs: a face list, the sizes, a colour button,
// the style check boxes and a sample, editing the font record that the current-font
// pointer names. The dialog that holds the panel passes it the messages it does not
// handle itself.
#pragma once

#include <cstdint>

#include "engine/runtime/yfont.h"
#include "gui/winemu/handles.h"

// The panel's controls.
enum : int32_t {
    font_panel_face = 604,
    font_panel_size = 605,
    font_panel_colour = 606,
    font_panel_bold = 607,
    font_panel_italic = 608,
    font_panel_sample = 609,
    font_panel_underline = 610,
    font_panel_strikeout = 611,
};

// What the panel edits. A dialog points it at its working record before WM_INITDIALOG;
// colour_mode is the style word the colour button gets (6 lets the user choose "no
// colour"). After OK, extent_changed says whether size, style or face changed.
struct tag_font_panel_target {
    yfont *font = nullptr;
    int colour_mode = 2;
    int extent_changed = 0;
};
extern tag_font_panel_target current_font_target;

// WM_INITDIALOG shows the target record; command 1 (OK) stores the controls into it; 1
// when the message was handled, else 0. Without a target nothing happens (0).
int64_t font_panel_procedure(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
