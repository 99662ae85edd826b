// What the pages of the model settings dialog know of the window that shows the model:
// the model, its file and how to open a variable's equation. The dialog serves a new model
// without a window too, so pages never reach the main window itself.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "engine/model/model_block.h"

struct tag_model_settings_context {
    model_hnd model = nullptr;
    wxString file_name;  // the model's file; empty while it has none
    // Opens the equation of a symbol in the equation editor; empty: edit buttons are disabled.
    std::function<void(uint32_t symbol)> edit_equation;
};
