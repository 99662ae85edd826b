// Conversions between the engine's font records and the toolkit's font data, for the
// preference pages that edit fonts.
#pragma once

#include <wx/fontdata.h>

#include "engine/runtime/yfont.h"

// Face, point size, bold, italic, underline and strike-through of font; the colour as the
// data's colour.
wxFontData yfont_to_wxFontData(const yfont &font);
// Writes the chosen font's face (at most 31 bytes), point size and style bits, and the
// chosen colour, into font. The stored-only style bits are kept.
void wxFontData_to_yfont(const wxFontData &data, yfont &font);
// A colour of the toolkit as the engine keeps it (red in the low byte), and back.
int32_t colour_to_record(const wxColour &colour);
wxColour record_to_colour(int32_t colour);
