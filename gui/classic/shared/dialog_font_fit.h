// Dialog font fitting: a classic dialog built from a template laid out for one font takes
// the font chosen for dialogs, and the dialog and its controls grow or shrink by the ratio
// of the new font's character size to the old; a dialog that would not fit the screen
// falls back to a small font; a dialog opened from a sketch object is placed over it.
#pragma once

#include <cstdint>

#include "engine/runtime/yfont.h"
#include "gui/winemu/handles.h"

// The dialog font records: standard, alternate and the small fallback. A record whose face
// name is empty is not configured. Their handles are made on first use and kept until the
// classic windows end.
enum { dialog_font_standard = 0, dialog_font_alternate = 1, dialog_font_fallback = 2 };
extern yfont dialog_font_records[3];
// Forgets the handle made from a record (after the user chose a new font for it).
void discard_dialog_font(int which);

// The screen size fitting measures against: 0 asks the main window's drawing context.
void set_dialog_screen_size(int32_t width, int32_t height);
// The screen size in pixels, as fitting measures it; pop-ups keep inside it too.
void classic_screen_size(int32_t *width, int32_t *height);
// The screen point the next dialog opens over (0, 0 none), kept until a dialog takes it.
void remember_dialog_point(int32_t x, int32_t y);

// Called by a dialog procedure at initialisation. mode above 0: the parent's font, never
// a fallback; 0 the standard font; -4 the alternate font, not moved to the remembered
// point; -1 to -3 as 0 but the dialog keeps its size (its controls are still scaled). The
// font given to the dialog; 0 when none is configured, and 0 after the dialog was ended
// because no font fits (the caller then stops its initialisation).
winemu::PelgorHandle fit_dialog_to_font(winemu::PelgorHandle dialog, int mode);

// Moves, resizes and re-fonts every descendant control of parent (its own children first)
// by the ratio of the new character metrics to the old.
void scale_dialog_controls(winemu::PelgorHandle parent, winemu::PelgorHandle font, int32_t old_width,
                           int32_t old_height, int32_t new_width, int32_t new_height);
