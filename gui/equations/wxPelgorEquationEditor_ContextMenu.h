// The context menu of a definition page's equation text: help on a selected built-in
// keyword or function, the names of a selected subscript's family for insertion, editing
// the selected variable, and the edit commands of the clicked control. The object unbinds
// itself from the controls still alive when it is destroyed, so the page may keep it as a
// member.
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>

#include <vector>

class wxMenu;
class wxMouseEvent;
class wxStyledTextCtrl;
class wxWindow;
class wxPelgorEquationDefinitionHost;
class wxPelgorEquationEditor_TextControl;

class wxPelgorEquationEditor_ContextMenu : public wxEvtHandler {
public:
    enum {
        id_keyword_help = 6495,
        id_edit_variable = 6496,
        id_undo = 6497,
        id_redo = 6498,
        id_cut = 6499,
        id_copy = 6500,
        id_paste = 6501,
        id_delete = 6502,
        id_select_all = 6503,
    };

    // page: where the menu pops up; host answers for the page and the frame. Not owned.
    wxPelgorEquationEditor_ContextMenu(wxWindow *page, wxPelgorEquationDefinitionHost *host);
    ~wxPelgorEquationEditor_ContextMenu() override;

    // Binds the right button of the two equation controls (second may be null).
    void Attach(wxPelgorEquationEditor_TextControl *first, wxPelgorEquationEditor_TextControl *second);

    // The menu for the clicked control, as the right button shows it; its client data is
    // the control. The caller owns it.
    wxMenu *BuildEquationMenu(wxStyledTextCtrl *stc);

    void OnEquation1RightDown(wxMouseEvent &event);
    void OnEquation2RightDown(wxMouseEvent &event);
    void OnEquationRightDown(wxMouseEvent &event);
    // The chosen item; the event's object is the menu, whose client data is the control.
    void OnEquationMenu(wxCommandEvent &event);

private:
    void OpenSelectedVariable(wxStyledTextCtrl *stc);
    // The address of word's documentation page; empty when it has none or none can be shown.
    wxString KeywordHelpAddress(const std::string &word);
    void Unbind();

    wxWindow *m_page;
    wxPelgorEquationDefinitionHost *m_host;
    wxWeakRef<wxStyledTextCtrl> m_first;
    wxWeakRef<wxStyledTextCtrl> m_second;
};
