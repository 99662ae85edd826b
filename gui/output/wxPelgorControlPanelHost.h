// What the control panel and its pages need of the main window that owns them: its model,
// its undo points, and the close of the panel's pane when the last tab goes.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxPelgorControlPanelHost {
public:
    virtual ~wxPelgorControlPanelHost() = default;
    // The current model; null when none is open.
    virtual model_hnd GetCurrentModel() = 0;
    // Records the model as it is after a change (kind 1, flags -1) and marks it modified.
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // The user closed the last tab: the pane is hidden and its floating place kept.
    virtual void OnCloseControlPanel() = 0;
};
