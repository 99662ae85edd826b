// A dialog that edits only a tool's name: the tool-name panel and OK and Cancel. OK writes
// the name (and clears the auto flag, which the panel does not offer here).
#pragma once

#include <wx/dialog.h>

#include "engine/analysis/tool_registry.h"

class wxPelgorWorkbenchToolNameOptionsPanel;

class wxPelgorWorkbenchToolNameOptions : public wxDialog {
public:
    wxPelgorWorkbenchToolNameOptions(tool_hnd tool, wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                                     const wxSize &size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    wxPelgorWorkbenchToolNameOptionsPanel *GetPanel() const { return m_panel; }

private:
    wxPelgorWorkbenchToolNameOptionsPanel *m_panel = nullptr;
};
