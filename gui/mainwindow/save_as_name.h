// The names the Save As dialog offers and completes: the model text and binary model
// extensions, and the start name of a model that has no file yet.
#pragma once

#include <wx/string.h>

// The dialog's start name for the model file path: its file name, "untitled.mdl" when empty.
wxString SaveAsStartName(const wxString &modelPath);
// The chosen path with an extension: kept when it is "mdl" or "ymfx" in any case, else the
// chosen filter's (0 model text ".mdl", 1 binary model ".ymfx") is added.
wxString SaveAsFileName(const wxString &chosen, int filterIndex);
