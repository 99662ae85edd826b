// The names the Save As dialog offers and completes: the model text and binary model
// extensions, and the start name of a model that has no file yet.
#pragma once

#include <wx/string.h>

// The dialog's start name for the model file path: its file name, "untitled.mdl" when empty.
wxString SaveAsStartName(const wxString &modelPath);
// The chosen path with an extension: kept when it is "mdl" or "ymfx" in any case, else the
// chosen filter's (0 model text ".mdl", 1 binary model ".ymfx") is added. The toolkit's
// dialog selects the start name only up to its extension and keeps that extension behind a
// name typed over it: a name that ends in two model extensions ("first.mdl" typed over
// "untitled.mdl" comes back as "first.mdl.mdl") keeps only the typed one.
wxString SaveAsFileName(const wxString &chosen, int filterIndex);
