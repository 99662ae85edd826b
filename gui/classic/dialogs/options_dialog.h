// The classic options dialog: the engine fonts on buttons that open the font dialog, the
// screen colour and pattern options, the sketch drawing mode, the tool icons and the
// documentation tool, read from the preference record and written to the settings file.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t options_dialog_template = 182;

// Reads the settings file (a negative result when it cannot be read), runs the dialog and
// on OK redraws every window and writes the preferences (write_preferences, forced: its
// result); on Cancel the loaded settings are released unwritten and the record is as it
// was (write_ini_file(0)'s result).
int options_dialog();

int64_t options_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// A font button's text is a label, "- " and a font's text form (controls 619 and 630 a
// face only). Runs the font dialog on the font the text names and, on OK, writes the new
// font into the text after the label. 1 when the font dialog was accepted; 0 when it was
// cancelled or the text has no "-" (no dialog then).
int edit_font_button(winemu::PelgorHandle dialog, int32_t item);
