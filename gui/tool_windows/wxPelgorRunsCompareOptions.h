// The options dialog of a Runs Compare tool: its name, the kinds of variable compared, the
// tolerances under which two values count as equal, and the output font. The option block
// changes only on OK.
#pragma once

#include <wx/dialog.h>

#include "engine/runtime/yfont.h"
#include "engine/analysis/tool_registry.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;
class wxPelgorWorkbenchToolNameOptionsPanel;

class wxPelgorRunsCompareOptions : public wxDialog {
public:
    wxPelgorRunsCompareOptions(tool_hnd tool, wxWindow *parent);

    // For tests: the controls a user reaches. The check boxes in their order on screen:
    // constants, data, levels, initial values, lookups, game inputs, auxiliaries.
    struct tag_controls {
        wxPelgorWorkbenchToolNameOptionsPanel *namePanel;
        wxCheckBox *kinds[7];
        wxTextCtrl *relative, *absolute;
        wxCheckBox *defaultFont;
        wxButton *fontButton, *ok, *cancel;
    };
    tag_controls Controls() const;
    yfont &WorkingFont() { return m_font; }

private:
    void CreateControls();
    void FillControls();
    void OnOK(wxCommandEvent &event);
    void OnChangeFont(wxCommandEvent &event);
    uint8_t *KindByte(tag_compare_settings *s, int box) const;
    tag_compare_settings *Settings() const;

    tool_hnd m_tool;
    yfont m_font{};
    wxPelgorWorkbenchToolNameOptionsPanel *m_namePanel = nullptr;
    wxCheckBox *m_kinds[7] = {};
    wxTextCtrl *m_relative = nullptr, *m_absolute = nullptr;
    wxCheckBox *m_defaultFont = nullptr;
    wxButton *m_fontButton = nullptr, *m_ok = nullptr, *m_cancel = nullptr;
};
