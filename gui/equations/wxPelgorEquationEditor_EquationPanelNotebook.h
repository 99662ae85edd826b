// The equation panel's notebook: one tab per equation of the edited variable; only the
// selected tab has a close button, which deletes that equation, and the tab bar may carry
// a button that adds one.
#pragma once

#include <wx/aui/auibook.h>

class wxPelgorEquationEditor_EquationPanelNotebook : public wxAuiNotebook {
public:
    // wxAUI_NB_TOP | TAB_SPLIT | TAB_MOVE | SCROLL_BUTTONS | WINDOWLIST_BUTTON |
    // CLOSE_ON_ACTIVE_TAB, with the bit 0x4000 the tab bar has always carried
    static constexpr long notebook_style = 19249;
    // The id of the tab bar's add button.
    static constexpr int add_button_id = wxAUI_BUTTON_CUSTOM1;

    explicit wxPelgorEquationEditor_EquationPanelNotebook(wxWindow *parent);
    ~wxPelgorEquationEditor_EquationPanelNotebook() override = default;
    // Shows or removes the add button on the tab bar.
    void ShowAddButton(bool show);
    bool HasAddButton() const { return m_addButton; }

private:
    bool m_addButton = false;
};
