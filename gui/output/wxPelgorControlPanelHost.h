// What the control panel and its pages need of the main window that owns them: what the
// variables and datasets pages need, and besides the undo points and the close of the
// panel's pane when the last tab goes.
#pragma once

#include <wx/string.h>

#include "gui/output/control_page_host.h"

class wxPelgorControlPanelHost : public control_page_host {
public:
    // Records the model as it is after a change (kind 1, flags -1) and marks it modified.
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // The user closed the last tab: the pane is hidden and its floating place kept.
    virtual void OnCloseControlPanel() = 0;
};
