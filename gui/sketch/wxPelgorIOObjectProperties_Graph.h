// The graph page of the input/output object pane: an analysis tool's output on a variable
// (mode 0) or one of the model's custom graphs or tables (mode 1).
#pragma once

#include <string>

#include <wx/panel.h>

class wxChoice;
class wxButton;
class wxStaticText;
class wxTextCtrl;
class wxPelgorIOObjectProperties;

class wxPelgorIOObjectProperties_Graph : public wxPanel {
public:
    wxPelgorIOObjectProperties_Graph(wxPelgorIOObjectProperties *owner, wxWindow *parent);

    // Shows the object in mode (0 tool output, 1 custom graph); keep_type leaves the type
    // choice as it is.
    void Populate(int mode, bool keep_type);
    // Writes the settings the controls show when the user changed them since they were
    // shown or last written; a real change is reported to the pane once. A tool or graph
    // the list does not hold is kept while its choice is left alone.
    void SaveChanges();

    int GetMode() const { return m_mode; }
    wxChoice *GetTypeChoice() const { return m_typeChoice; }
    wxChoice *GetMainChoice() const { return m_mainChoice; }
    wxTextCtrl *GetVariableText() const { return m_variableText; }
    wxButton *GetEditButton() const { return m_editButton; }
    wxButton *GetHintButton() const { return m_hintButton; }

private:
    void CreateControls();
    void OnObjectTypeChanged(wxCommandEvent &event);
    void OnMainChoice(wxCommandEvent &event);
    // Tool mode: a right click on the tool offers to make it the default of new tool outputs.
    void OnMainChoiceRightDown(wxMouseEvent &event);
    void OnSetDefaultTool(wxCommandEvent &event);
    void OnVariableTextEnter(wxCommandEvent &event);
    void OnVariableKillFocus(wxFocusEvent &event);
    void OnPickVariable(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    // Custom-graph mode: the graph editor on the chosen definition (nothing chosen: nothing).
    void OnEditGraph(wxCommandEvent &event);
    // What a tool output on the sketch is, in a message box.
    void OnToolHelpMessage(wxCommandEvent &event);
    // The help page of the object kinds, in the browser.
    void OnHelp(wxCommandEvent &event);

    wxPelgorIOObjectProperties *m_owner;
    int m_mode = 0;
    wxChoice *m_typeChoice = nullptr;
    wxStaticText *m_chooserLabel = nullptr;
    wxStaticText *m_variableLabel = nullptr;
    wxTextCtrl *m_variableText = nullptr;
    wxButton *m_pickerButton = nullptr;
    wxButton *m_editButton = nullptr;
    wxButton *m_hintButton = nullptr;
    wxButton *m_helpButton = nullptr;
    wxChoice *m_mainChoice = nullptr;
    // What the controls showed when they were filled or last written, and the stored name
    // of the tool or graph (which the list may not hold).
    wxString m_shownVariable;
    int m_shownChoice = -1;
    std::string m_storedName;
};
