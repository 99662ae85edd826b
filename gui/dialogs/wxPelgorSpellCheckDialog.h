// The spell-check dialog: the model's misspelt variable names, the chosen one drawn with
// its misspelt word in red, the checker's suggestions and a replacement; Replace renames
// the variable as the sketch's name editor does, Ignore drops the name from the list, Add
// and Add to Model accept the word for this checker or for the model, the model dictionary
// takes words away again, and another dictionary can be chosen.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "engine/model/model_block.h"
#include "gui/dialogs/spell_checker.h"

class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxChoice;
class wxPanel;
class wxPaintEvent;

// What the dialog asks of the main window it works for.
class wxPelgorSpellCheckHost {
public:
    virtual ~wxPelgorSpellCheckHost() = default;
    virtual model_hnd GetCurrentModel() = 0;
    // Renames variable existing to typed: the symbol, or 0 with message set when refused.
    virtual uint32_t ValidateVariableName(const wxString &typed, uint32_t existing, wxString *message) = 0;
};

class wxPelgorSpellCheckDialog : public wxDialog {
public:
    // folders: where dictionaries are looked for, in order.
    wxPelgorSpellCheckDialog(wxWindow *parent, wxPelgorSpellCheckHost *host, const std::vector<wxString> &folders);
    ~wxPelgorSpellCheckDialog() override;

    // Whether a name was renamed or the model's words changed while the dialog was open.
    bool ChangedModel() const { return m_changedModel; }
    bool HasChecker() const { return m_checker.IsLoaded(); }
    wxListBox *GetMisspeltList() const { return m_misspelt; }
    wxListBox *GetSuggestionList() const { return m_suggestions; }
    wxTextCtrl *GetReplacementField() const { return m_replacement; }
    wxChoice *GetDictionaryChoice() const { return m_dictionaries; }
    const wxString &GetCurrentWord() const { return m_currentWord; }

    // The handlers, callable from tests.
    void SelectMisspelt(int index);
    void SelectSuggestion(int index);
    void Replace();
    void Ignore();
    void AddWord();
    void AddToModelDictionary();
    void ChooseDictionary(int index);
    void CloseDialog();

private:
    void CreateControls();
    void FillDictionaryList();
    void LoadChosenDictionary();
    // mode 0 lists every misspelt name again; mode 1 drops the listed names now accepted
    void CheckModelSpelling(int mode);
    void ClearCurrent();
    void OnPaintExample(wxPaintEvent &event);
    void OnModelDictionary();

    wxPelgorSpellCheckHost *m_host;
    std::vector<wxString> m_folders;
    std::vector<wxString> m_dictionaryPaths;
    SpellChecker m_checker;
    wxString m_currentName, m_currentWord;
    bool m_changedModel = false;
    wxListBox *m_misspelt = nullptr;
    wxListBox *m_suggestions = nullptr;
    wxStaticText *m_currentWordLabel = nullptr;
    wxTextCtrl *m_replacement = nullptr;
    wxChoice *m_dictionaries = nullptr;
    wxPanel *m_example = nullptr;
};
