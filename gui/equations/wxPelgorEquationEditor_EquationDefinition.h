// One equation of the edited variable as a page of the equation notebook: its type group
// and sub-type, one or two styled equation texts with their labels, a tool bar, an info
// bar for check results, the variables the equation may use, and for the Plausor
// sub-types a row of two settings. The page loads its equation from the edit block and
// writes it back as equation text; it parses nothing itself.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <wx/panel.h>

#include "engine/edit/equation_fields.h"
#include "gui/equations/wxPelgorEquationDefinitionHost.h"

class wxAuiToolBar;
class wxBitmapButton;
class wxChoice;
class wxInfoBar;
class wxListBox;
class wxStaticText;
class wxStyledTextCtrl;
class wxPelgorEquationPaneHost;
class wxPelgorEquationEditor;
class wxPelgorEquationEditor_TextControl;
class wxPelgorEquationEditor_DefinitionTools;
class wxPelgorEquationEditor_ContextMenu;
class wxPelgorLookupEditorPanel;

class wxPelgorEquationEditor_EquationDefinition : public wxPanel, public wxPelgorEquationDefinitionHost {
public:
    wxPelgorEquationEditor_EquationDefinition(uint32_t equationNumber, wxPelgorEquationPaneHost *topWindow,
                                              wxPelgorEquationEditor *editor, wxWindow *parent);
    ~wxPelgorEquationEditor_EquationDefinition() override;
    bool Create(wxWindow *parent);

    uint32_t GetPelgorEquationNumber() const { return m_equationNumber; }
    void StoreEquationNumber() override;
    // Shows equation number of the edit block. Filling raises no change marks.
    void LoadEquation(uint32_t number);
    // Writes the page back into its entry of the edit block as equation text. A text that
    // differs from the one loaded counts as an edit of the equation.
    void StoreEquation();
    // The page as equation text: the name from the name page, the left-hand subscripts and
    // :EXCEPT: list as loaded, the chosen sub-type and the texts typed.
    // secondStart (when given) receives where the second text begins in it (npos: none).
    std::string BuildEquationText(size_t *secondStart = nullptr) const;

    void FillTypeChoice();
    static wxString GetVariableTypeName(int group);
    void ClearEQTypeList();
    void EnableEQType(bool enable);
    void SetEQType(int group);
    int GetEQType() const;
    int GetEquationTypeInteger() override { return GetEQType(); }
    void ClearEQSubTypeList();
    void AddEQSubTypeName(const wxString &name);
    void SetEQSubType(int index);
    void EnableEQSubType(bool enable);
    int GetEQSubType() const;
    // The sub-type code the choices show: the group's first code plus the entry; 11 with
    // no group chosen, -1 for a text whose form was not recognised and is kept as typed.
    int GetSubTypeCode() const;
    void SetEquationKeyword(const wxString &text);
    void ClearEquationKeyword() {}
    void SetEquationSeparator(const wxString &text);
    void SetEquation1(const char *text);
    void SetEquation2(const char *text);
    int GetEquation1StringLength();
    int GetEquation2StringLength();
    int GetEquation1(char *buffer);
    int GetEquation2(char *buffer);
    void SetNumberOfEqnWindows(int n);
    void SetEQSubTypeCode(int code);
    void ShowPlausorSettings();
    // The two Plausor settings as texts; false when the sub-type has none.
    bool GetPlausorSettings(std::string *first, std::string *second) const;
    // Shows the type and sub-type of code (type step) and its keyword, labels and number of
    // texts (sub-type step); -1 disables the choices.
    void ApplySubTypeCode(int code, bool typeStep);

    // With two texts the message names the text at fault, whose frame turns red until the
    // error display is cleared.
    void ShowCheckError(const wxString &text, int code);
    // A note on what the equation waits for, in the bar where errors show.
    void ShowNote(const wxString &text);
    void ClearCheckError();
    bool IsCheckErrorShown() const;
    // Focuses the first text with its caret at position, which counts the characters of
    // stored, the equation's whole text (name and keyword included), as a parse error does.
    void PutCaretAt(const wxString &stored, long position);
    bool FocusFirstEquation();
    bool DoesATextControlHaveFocus() const;
    void ApplyEditorFont();
    void CollectTextWindows(std::set<wxWindow *> &windows) const;
    wxString GetPageTitle() const;
    void InsertText(const wxString &text);
    void FillVariableList();
    void EnableTools(bool enable);

    wxPelgorEquationEditor_TextControl *GetEquation1Control() const { return m_equation1; }
    wxPelgorEquationEditor_TextControl *GetEquation2Control() const { return m_equation2; }
    wxChoice *GetTypeChoice() const { return m_typeChoice; }
    wxChoice *GetSubTypeChoice() const { return m_subTypeChoice; }
    wxInfoBar *GetInfoBar() const { return m_infoBar; }
    wxPelgorEquationEditor_DefinitionTools *GetTools() const { return m_tools.get(); }
    wxPelgorEquationEditor_ContextMenu *GetContextMenu() const { return m_contextMenu.get(); }
    wxAuiToolBar *GetToolBar() const { return m_toolBar; }
    wxListBox *GetVariablesList() const { return m_variablesList; }
    // The lookup editor that takes the equation texts' place for a lookup.
    wxPelgorLookupEditorPanel *GetLookupPanel() const { return m_lookupPanel; }
    wxPelgorEquationEditor *GetEditor() const { return m_editor; }

    // wxPelgorEquationDefinitionHost
    model_hnd GetCurrentModel() override;
    tag_hblk_head **GetEditBlock() override;
    void CloseEquationEditorPanel() override;
    int CheckEquation() override;
    void ClearCheckErrors() override;
    void ChooseEditorFont() override;
    void MarkModified(int kind, int value) override;
    bool IsPopulating() override { return Filling(); }
    wxString GetDocumentationPage(const std::string &page) override;
    void EditVariableEquation(uint32_t symbol) override;

private:
    void CreateControls();
    // Of two texts, the one the last check's error lies in; null with one text or no error.
    wxPelgorEquationEditor_TextControl *TextAtFault() const;
    void MarkTextsAtFault(wxPelgorEquationEditor_TextControl *fault);
    // Shows the lookup editor instead of the equation texts, or the texts again.
    void ShowLookupLayout(bool on);
    void OnTypeChoice(wxCommandEvent &event);
    void OnSubTypeChoice(wxCommandEvent &event);
    void OnPlausorChoice(wxCommandEvent &event);
    bool Filling() const;

    uint32_t m_equationNumber;
    wxPelgorLookupEditorPanel *m_lookupPanel = nullptr;
    wxPelgorEquationPaneHost *m_topWindow;
    wxPelgorEquationEditor *m_editor;
    tag_equation_fields m_loaded;  // the fields as loaded: left-hand side and form
    std::string m_loadedText;      // the fields as loaded or last stored, to tell an edit
    wxAuiToolBar *m_toolBar = nullptr;
    wxStaticText *m_typeLabel = nullptr;
    wxChoice *m_typeChoice = nullptr;
    wxChoice *m_subTypeChoice = nullptr;
    int m_storedType = 0;
    int m_storedSubType = 0;
    int m_subTypeCode = -1;
    wxChoice *m_dataOptionChoice = nullptr;
    wxBitmapButton *m_helpButton = nullptr;
    wxPanel *m_plausorRow = nullptr;
    wxChoice *m_plausorFirst = nullptr;
    wxChoice *m_plausorSecond = nullptr;
    wxStaticText *m_keywordLabel = nullptr;
    wxStaticText *m_separatorLabel = nullptr;
    wxPelgorEquationEditor_TextControl *m_equation1 = nullptr;
    wxPelgorEquationEditor_TextControl *m_equation2 = nullptr;
    std::string m_equation1Text, m_equation2Text;
    wxStaticText *m_variablesLabel = nullptr;
    wxListBox *m_variablesList = nullptr;
    wxInfoBar *m_infoBar = nullptr;
    // the tool bar's, the variables list's and the text's aids, and the text's context menu
    std::unique_ptr<wxPelgorEquationEditor_DefinitionTools> m_tools;
    std::unique_ptr<wxPelgorEquationEditor_ContextMenu> m_contextMenu;
    int m_numberOfWindows = 1;
    bool m_populating = false;
};
