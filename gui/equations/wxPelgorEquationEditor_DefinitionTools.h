// The editing aids of an equation definition page: its tool bar (check, function picker,
// variables drop-down, font), its help button, its check-result bar, its variables list,
// the change marks of its two equation controls, the tracking of the control that receives
// insertions, and InsertText, through which every aid writes into the equation text.
//
// The page makes one of these, places the tool bar CreateToolBar gives it, and hands over
// its controls with Attach. The object unbinds itself from every control still alive when
// it is destroyed, so the page may keep it as a member.
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>

#include <cstdint>
#include <utility>
#include <vector>

class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxButton;
class wxChildFocusEvent;
class wxInfoBar;
class wxListBox;
class wxStyledTextCtrl;
class wxStyledTextEvent;
class wxWindow;
class wxPelgorEquationDefinitionHost;
class wxPelgorEquationEditor_TextControl;

class wxPelgorEquationEditor_DefinitionTools : public wxEvtHandler {
public:
    enum { id_check_tool = 6489, id_function_tool = 6492, id_variables_tool = 6493, id_font_tool = 6494 };

    // page: the definition page, parent of the popups and the picker; host answers for the
    // page and the frame. Neither is owned.
    wxPelgorEquationEditor_DefinitionTools(wxWindow *page, wxPelgorEquationDefinitionHost *host);
    ~wxPelgorEquationEditor_DefinitionTools() override;

    // Makes the tool bar with its four tools as a child of parent and binds them.
    wxAuiToolBar *CreateToolBar(wxWindow *parent);
    // Binds the page's controls; every one but first may be null. The help button is
    // disabled while no documentation address is set.
    void Attach(wxPelgorEquationEditor_TextControl *first, wxPelgorEquationEditor_TextControl *second,
                wxListBox *variables, wxInfoBar *infoBar, wxButton *help);

    // Replaces the insertion target's selection with text (inserts at the caret when
    // nothing is selected), leaves the caret after it and gives the target the focus. The
    // change counts as an edit of the equations.
    void InsertText(const wxString &text);
    wxStyledTextCtrl *GetInsertionTarget() const;
    wxWindow *GetLastFocusedChild() const { return m_lastFocused; }
    // The symbols the variables tool and list offer: the edit block's name list, without
    // its first name (the variable itself) when a type group other than 4 is chosen and
    // the block holds one equation.
    std::vector<uint32_t> OfferedNames() const;
    // The variables tool's popup menu: one item per offered name, in order, labelled with
    // its display name; choosing one inserts the name as equations write it (quoted where
    // it needs quotes). The caller owns the menu; its items stay valid for
    // OnVariablesMenu until the next one is built.
    wxMenu *BuildVariablesMenu();

    void OnTypeHelp(wxCommandEvent &event);
    void OnCheckTool(wxCommandEvent &event);
    void OnFunctionListTool(wxCommandEvent &event);
    void OnVariablesToolDropDown(wxAuiToolBarEvent &event);
    void OnVariablesMenu(wxCommandEvent &event);
    void OnFontTool(wxCommandEvent &event);
    void OnInfoBarButton(wxCommandEvent &event);
    void OnVariableListDClick(wxCommandEvent &event);
    void OnEquationTextChange(wxStyledTextEvent &event);
    void OnChildFocus(wxChildFocusEvent &event);

private:
    // Unbinds the controls Attach bound, those still alive.
    void Unbind();

    wxWindow *m_page;
    wxPelgorEquationDefinitionHost *m_host;
    wxWeakRef<wxAuiToolBar> m_toolBar;
    wxWeakRef<wxPelgorEquationEditor_TextControl> m_first;
    wxWeakRef<wxPelgorEquationEditor_TextControl> m_second;
    wxWeakRef<wxListBox> m_variables;
    wxWeakRef<wxInfoBar> m_infoBar;
    wxWeakRef<wxButton> m_help;
    wxWeakRef<wxWindow> m_pageRef;
    wxPelgorEquationEditor_TextControl *m_target = nullptr;  // the first or the second control
    wxWindow *m_lastFocused = nullptr;                       // compared, never used as a window
    std::vector<std::pair<int, wxString>> m_menuNames;       // id and name of each variables menu item
};
