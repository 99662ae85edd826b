// The model's sensitivity control file and save list names, as its settings keep them,
// and the paths the set-up windows make of them.
#pragma once

#include <cstdio>
#include <functional>

#include <wx/string.h>

#include "engine/model/model_block.h"

// Empty without a model, settings or a name.
wxString GetSensitivityControlName(model_hnd model);
wxString GetSensitivitySaveListName(model_hnd model);
// An empty name removes the stored one. Nothing happens without a model or settings.
void SetSensitivityControlName(model_hnd model, const wxString &name);
void SetSensitivitySaveListName(model_hnd model, const wxString &name);

// A relative name taken against folder; an absolute one unchanged.
wxString PathInFolder(const wxString &name, const wxString &folder);
// Writes path through a file beside it (write fills it and says whether all went well)
// that is then renamed over path, so a failed write leaves the old file whole. false when
// the file could not be written.
bool WriteFileBeside(const wxString &path, const std::function<bool(FILE *)> &write);
