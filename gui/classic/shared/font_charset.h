// The character set of a font face: looked up in the sorted list of installed faces, else
// asked of the device's font enumeration.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// The character set of face; device 0 takes the main window's device (released again).
// 0 for a face neither listed nor reported by the device.
uint8_t find_font_charset(winemu::PelgorHandle device, const char *face);
// The same on a copy of the name (face may point into a block that the look-up moves).
uint8_t font_charset_of_name(winemu::PelgorHandle device, const char *face);
