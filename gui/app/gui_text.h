// Texts and values shown by the toolkit windows: message texts by key, UTF-8 to
// toolkit strings, and the display form of variable names.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"
#include "gui/app/message_maps.h"

// Engine text (UTF-8) as a toolkit string; null gives an empty string.
wxString FromEngineText(const char *text);
// A variable's name as a sketch shows it (underscores as blanks, quotes kept as needed).
wxString get_wxstring_varname_formatted_for_display(model_hnd model, uint32_t symbol, int angle);
