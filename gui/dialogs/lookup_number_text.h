// A lookup value as the editor shows and copies it: the shortest text that reads back as
// the same 32-bit float, so that re-reading the grid or a pasted copy changes no point.
#pragma once

#include <wx/string.h>

#include "engine/model/lookup_edit.h"

inline wxString lookup_point_text(float value)
{
    char text[32];
    lookup_number_text(value, text);
    return wxString::FromUTF8(text);
}
