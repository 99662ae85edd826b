// The panel at the top of every analysis-tool option dialog: the tool's name and, for some
// tools, its auto flag (run again whenever the workbench variable changes).
#pragma once

#include <wx/panel.h>

#include "engine/analysis/tool_registry.h"

class wxCheckBox;
class wxTextCtrl;

class wxPelgorWorkbenchToolNameOptionsPanel : public wxPanel {
public:
    // Fills itself from the tool at once. The tool stays the engine table's.
    wxPelgorWorkbenchToolNameOptionsPanel(tool_hnd tool, wxWindow *parent, bool showAuto);

    void TransferFromToolRecord();
    // Stores the name (an empty name keeps the old one) and the auto flag (0 without the
    // check box). Storing a longer name may move the tool's block: callers find the record
    // again through the handle afterwards.
    void TransferToToolRecord();

    wxTextCtrl *GetNameField() const { return m_name; }
    wxCheckBox *GetAutoBox() const { return m_auto; }

private:
    void CreateControls();

    tool_hnd m_tool;
    bool m_showAuto;
    wxTextCtrl *m_name = nullptr;
    wxCheckBox *m_auto = nullptr;
};
