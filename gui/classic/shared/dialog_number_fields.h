// The text and number fields of classic dialogs that edit values and ranges: a field's
// text, a number written into a field, and a typed number read back.
#pragma once

#include <cstdint>
#include <string>

#include "gui/winemu/handles.h"

// The field's text (up to 511 bytes); empty when the dialog has no such item.
std::string dialog_item_text(winemu::PelgorHandle dialog, int32_t item);
// Writes value with "%lg".
void set_dialog_number(winemu::PelgorHandle dialog, int32_t item, double value);
// The number typed in the field (blanks, thousands separators and the M, B and TR
// suffixes allowed); false, with *value unchanged, when it holds none.
bool read_dialog_number(winemu::PelgorHandle dialog, int32_t item, double *value);
