// The spell-check dialog.
#include "gui/dialogs/wxPelgorSpellCheckDialog.h"

#include <cstring>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/spell_check_messages.h"
#include "gui/dialogs/spell_check_words.h"
#include "gui/dialogs/spell_model.h"
#include "gui/dialogs/wxPelgorModelDictionary.h"

namespace {
// Checks the names in the host's current model against one chosen dictionary and lets the user
// rename, skip or accept each name found. Choosing a dictionary loads the checker and adds the
// model's own words, and only then can the list of misspelt names be built. Selecting a name sets
// the current name and current word, which the buttons act on and the example panel paints, so
// they are cleared whenever the list moves on. Changes to names or to the model's word list are
// noted in m_changedModel.
constexpr int border = 5;
constexpr int example_point_size = 12;
constexpr int suggestion_width = 300;

// Gives null when the model has no head block or no settings, so callers test the result before
// they read or store the dictionary name.
tag_settings_lines *lines_of(model_hnd model)
{
    tag_model_block *head = model_head(model);
    return head && head->settings ? settings_lines(head->settings) : nullptr;
}
}  // namespace

wxPelgorSpellCheckDialog::wxPelgorSpellCheckDialog(wxWindow *parent, wxPelgorSpellCheckHost *host,
                                                   const std::vector<wxString> &folders)
    : m_host(host), m_folders(folders)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_spell_title), wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxS("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // Comes last because it writes into the controls and may at once open a message box with this
    // dialog as its parent.
    FillDictionaryList();
}

// the checker goes with the dialog, however it closed
wxPelgorSpellCheckDialog::~wxPelgorSpellCheckDialog() = default;

void wxPelgorSpellCheckDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *names = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_spell_names_group));
    top->Add(names, 1, wxEXPAND | wxALL, 2 * border);
    auto *names_label = new wxStaticText(names->GetStaticBox(), wxID_ANY, GetMessageText(key_spell_names_label));
    names->Add(names_label, 0, wxEXPAND | wxALL, border);
    m_misspelt = new wxListBox(names->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    m_misspelt->SetName(GetMessageText(key_spell_names_label));
    names->Add(m_misspelt, 3, wxEXPAND | wxALL, border);

    m_example = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                            wxSize(-1, 3 * names_label->GetBestSize().y), wxSIMPLE_BORDER | wxTAB_TRAVERSAL);
    // wxAutoBufferedPaintDC in OnPaintExample requires this background style; the handler then has
    // to paint the whole panel itself, background included.
    m_example->SetBackgroundStyle(wxBG_STYLE_PAINT);
    top->Add(m_example, 0, wxEXPAND | wxALL, 2 * border);

    auto *word_row = new wxFlexGridSizer(0, 3, 0, 0);
    word_row->AddGrowableCol(1);
    top->Add(word_row, 0, wxEXPAND | wxALL, 2 * border);
    word_row->Add(new wxStaticText(this, wxID_ANY, GetMessageText(key_spell_word_label)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_currentWordLabel = new wxStaticText(this, wxID_ANY, wxString());
    word_row->Add(m_currentWordLabel, 0, wxEXPAND | wxALL, border);
    // An empty spacer fills the third column, so that the next label starts a new row of the
    // three-column grid.
    word_row->Add(border, border, 0, wxALL, border);
    word_row->Add(new wxStaticText(this, wxID_ANY, GetMessageText(key_spell_replace_label)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_replacement = new wxTextCtrl(this, wxID_ANY);
    m_replacement->SetName(GetMessageText(key_spell_replace_label));
    word_row->Add(m_replacement, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
    word_row->Add(border, border, 0, wxALL, border);

    auto *middle = new wxBoxSizer(wxHORIZONTAL);
    top->Add(middle, 1, wxEXPAND | wxALL, border);
    auto *suggestions = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_spell_suggestions_group));
    middle->Add(suggestions, 3, wxEXPAND | wxALL, border);
    m_suggestions = new wxListBox(suggestions->GetStaticBox(), wxID_ANY, wxDefaultPosition,
                                  wxSize(FromDIP(suggestion_width), -1), 0, nullptr, wxLB_SINGLE);
    m_suggestions->SetName(GetMessageText(key_spell_suggestions_group));
    suggestions->Add(m_suggestions, 3, wxEXPAND | wxALL, border);
    auto *buttons = new wxFlexGridSizer(0, 2, 0, 0);
    middle->Add(buttons, 0, wxALL, border);
    // Creates a button and puts it in the next free cell of the two-column grid, so the order of
    // the calls below is the order on screen: replace and ignore share the first row, and the
    // model dictionary button stands alone in the third.
    auto button = [&](long label) {
        auto *b = new wxButton(this, wxID_ANY, GetMessageText(label));
        buttons->Add(b, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
        return b;
    };
    wxButton *replace = button(key_spell_replace);
    wxButton *ignore = button(key_spell_ignore);
    wxButton *add = button(key_spell_add);
    wxButton *add_to_model = button(key_spell_add_to_model);
    wxButton *model_dictionary = button(key_spell_model_dictionary);

    auto *bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND | wxALL, border);
    auto *dictionary = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_spell_dictionary_group));
    bottom->Add(dictionary, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_dictionaries = new wxChoice(dictionary->GetStaticBox(), wxID_ANY);
    m_dictionaries->SetName(GetMessageText(key_spell_dictionary_group));
    dictionary->Add(m_dictionaries, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_errlist_ok));
    bottom->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_misspelt->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { SelectMisspelt(m_misspelt->GetSelection()); });
    m_suggestions->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { SelectSuggestion(m_suggestions->GetSelection()); });
    m_example->Bind(wxEVT_PAINT, &wxPelgorSpellCheckDialog::OnPaintExample, this);
    // The text is centred by the panel's height, so a new size needs a full repaint and not just
    // the newly exposed strip; Skip lets the default size handling run too.
    m_example->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        m_example->Refresh();
        event.Skip();
    });
    replace->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Replace(); });
    ignore->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Ignore(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { AddWord(); });
    add_to_model->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { AddToModelDictionary(); });
    model_dictionary->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnModelDictionary(); });
    m_dictionaries->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { ChooseDictionary(m_dictionaries->GetSelection()); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseDialog(); });
}

void wxPelgorSpellCheckDialog::FillDictionaryList()
{
    // Released before the search, so that when no dictionary turns up the checker stays unloaded
    // and the other methods can tell by IsLoaded.
    m_checker.Release();
    ClearCurrent();
    m_dictionaryPaths = ListSpellDictionaries(m_folders);
    m_dictionaries->Clear();
    tag_settings_lines *lines = lines_of(m_host->GetCurrentModel());
    // The first dictionary is the fallback when the model has no settings or names a file that is
    // not in the list.
    int chosen = 0;
    for (size_t i = 0; i < m_dictionaryPaths.size(); i++) {
        wxString name = wxFileName(m_dictionaryPaths[i]).GetName();
        m_dictionaries->Append(name);
        // Compares the file name with its extension, as LoadChosenDictionary stores it, not the
        // shorter name put in the list. If two folders hold the same file name the later one wins:
        // matches at 1 and 3 choose 3.
        if (lines && wxFileName(m_dictionaryPaths[i]).GetFullName() == wxString::FromUTF8(lines->dictionary))
            chosen = static_cast<int>(i);
    }
    if (m_dictionaryPaths.empty()) {
        wxString folders;
        for (const wxString &folder : m_folders) folders += wxS("\n") + folder;
        wxMessageBox(GetMessageText(key_spell_no_dictionary) + folders, GetMessageText(key_caption), wxOK, this);
        return;
    }
    // Setting the selection from code sends no choice event, so loading and checking are called
    // here by hand, in that order, because the check needs a loaded checker.
    m_dictionaries->SetSelection(chosen);
    LoadChosenDictionary();
    CheckModelSpelling(0);
}

void wxPelgorSpellCheckDialog::LoadChosenDictionary()
{
    // Each early return below leaves the checker unloaded, so words of the former dictionary are
    // not used under the new choice.
    m_checker.Release();
    int chosen = m_dictionaries->GetSelection();
    if (chosen == wxNOT_FOUND || chosen >= static_cast<int>(m_dictionaryPaths.size())) return;
    const wxString &path = m_dictionaryPaths[chosen];
    // A refused file returns before the settings are written, so the model keeps the dictionary
    // name it had.
    if (!m_checker.Load(path)) {
        wxMessageBox(wxString::Format(GetMessageText(key_spell_dictionary_refused), path), GetMessageText(key_caption),
                     wxOK, this);
        return;
    }
    model_hnd model = m_host->GetCurrentModel();
    // Only the file name is stored, without its folder; FillDictionaryList looks for it again in
    // whichever folders it is given.
    if (tag_settings_lines *lines = lines_of(model)) {
        std::string name(wxFileName(path).GetFullName().utf8_str());
        // the loader refused names the field cannot hold
        std::strncpy(lines->dictionary, name.c_str(), sizeof lines->dictionary - 1);
        // strncpy writes no terminator when the text fills the space it is given, so the last byte
        // is set explicitly.
        lines->dictionary[sizeof lines->dictionary - 1] = '\0';
    }
    // Has to follow each load, since releasing the checker also drops the model words added to it
    // earlier.
    LoadModelWords(model, m_checker);
}

// Mode 0 builds the list anew from the model, which also brings back names removed with Ignore.
// Any other mode only strikes out listed names that are now accepted, so ignored names stay away.
// Without a loaded dictionary mode 0 leaves the list empty and the other mode leaves it as it was.
void wxPelgorSpellCheckDialog::CheckModelSpelling(int mode)
{
    if (mode == 0) {
        m_misspelt->Clear();
        if (!m_checker.IsLoaded()) return;
        for (const wxString &name : MisspeltModelNames(m_host->GetCurrentModel(), m_checker)) m_misspelt->Append(name);
        return;
    }
    if (!m_checker.IsLoaded()) return;
    // Runs from the end because Delete moves later entries down: after entry 2 of four is deleted,
    // entries 1 and 0 still have their numbers, whereas counting up would skip the entry that
    // moved into the gap.
    for (int i = static_cast<int>(m_misspelt->GetCount()) - 1; i >= 0; i--)
        if (!m_checker.IsNameMisspelt(m_misspelt->GetString(i))) m_misspelt->Delete(i);
}

// Forgets the name and word being worked on and blanks their displays. The lists and the
// replacement field are left alone, so callers clear those themselves where needed.
void wxPelgorSpellCheckDialog::ClearCurrent()
{
    m_currentName.clear();
    m_currentWord.clear();
    if (m_currentWordLabel) m_currentWordLabel->SetLabel(wxString());
    if (m_example) m_example->Refresh();
}

void wxPelgorSpellCheckDialog::SelectMisspelt(int index)
{
    m_suggestions->Clear();
    if (!m_checker.IsLoaded() || index < 0 || index >= static_cast<int>(m_misspelt->GetCount())) return;
    // Needed when the call comes from code and not from a click; SetSelection sends no list event,
    // so this method is not entered again.
    if (m_misspelt->GetSelection() != index) m_misspelt->SetSelection(index);
    m_currentName = m_misspelt->GetString(index);
    // Emptied first, so that a name whose words are all accepted leaves no current word, and
    // Replace then does nothing.
    m_currentWord.clear();
    // the suggestions of every misspelt word of the name; the last one is worked on
    for (const wxString &word : SplitNameWords(m_currentName)) {
        if (m_checker.Accepts(word)) continue;
        // Each rejected word overwrites the one before: if the checker rejects both words of "aple
        // tre", the list holds suggestions for both and the current word ends as "tre".
        m_currentWord = word;
        for (const wxString &suggestion : m_checker.Suggest(word)) m_suggestions->Append(suggestion);
    }
    // A static text takes "&" as the mark of a shortcut letter, so it is escaped to be shown as it
    // is.
    m_currentWordLabel->SetLabel(wxControl::EscapeMnemonics(m_currentWord));
    m_example->Refresh();
}

void wxPelgorSpellCheckDialog::SelectSuggestion(int index)
{
    bool chosen = index >= 0 && index < static_cast<int>(m_suggestions->GetCount());
    if (chosen && m_suggestions->GetSelection() != index) m_suggestions->SetSelection(index);
    // An index outside the list, such as wxNOT_FOUND, empties the replacement field.
    m_replacement->SetValue(chosen ? m_suggestions->GetString(index) : wxString());
    m_example->Refresh();
}

// Puts the replacement into the selected name and passes the result to the host. When the symbol
// is not found or the host refuses, the list and the current word stay, so the user can correct
// the replacement and try again.
void wxPelgorSpellCheckDialog::Replace()
{
    int selected = m_misspelt->GetSelection();
    model_hnd model = m_host->GetCurrentModel();
    if (selected == wxNOT_FOUND || m_currentWord.empty() || !model) return;
    // Worked out while the current name and word are still set, as ClearCurrent wipes both further
    // down.
    wxString renamed = ReplaceWholeWord(m_currentName, m_currentWord, m_replacement->GetValue());
    bool was_quoted = false;
    // Also reports whether the model holds the name in quotes, which the listed text does not
    // show.
    uint32_t sym = FindListedSymbol(model, m_currentName, &was_quoted);
    if (!sym) {
        wxMessageBox(GetMessageText(key_spell_not_found_head) + wxS("\"") + m_currentName + wxS("\"") +
                         GetMessageText(key_spell_not_found_tail),
                     GetMessageText(key_caption), wxOK, this);
        return;
    }
    wxString message;
    // Quotes are put back round a name that had them, so a quoted name listed as flow rat goes to
    // the host as "flow rate", quotes included. No other call here hands over the new name, so the
    // code below takes true to mean the model now has it. A refusal without a message is silent.
    if (!m_host->ValidateVariableName(was_quoted ? wxS("\"") + renamed + wxS("\"") : renamed, sym, &message)) {
        // an empty or taken name is refused; the list stays as it is
        if (!message.empty()) wxMessageBox(message, GetMessageText(key_caption), wxOK, this);
        return;
    }
    m_changedModel = true;
    ClearCurrent();
    m_misspelt->Delete(selected);
    // The new name may still hold another misspelt word: "aple tre" turned into "aple tree" goes
    // back in at the same position.
    if (m_checker.IsNameMisspelt(renamed)) m_misspelt->Insert(renamed, selected);
    // The current name and word are already empty, so no entry may stay selected as if it were
    // being worked on.
    m_misspelt->SetSelection(wxNOT_FOUND);
    m_suggestions->Clear();
    m_replacement->Clear();
}

// Takes the name off the list only; neither the checker nor the model learns of it, so the next
// full check lists the name again.
void wxPelgorSpellCheckDialog::Ignore()
{
    int selected = m_misspelt->GetSelection();
    if (selected != wxNOT_FOUND) m_misspelt->Delete(selected);
    m_suggestions->Clear();
    ClearCurrent();
}

void wxPelgorSpellCheckDialog::AddWord()
{
    if (!m_currentWord.empty()) m_checker.Add(m_currentWord);
    m_replacement->Clear();
    m_suggestions->Clear();
    // Adding one word can clear several names, so the whole list is checked and not just the
    // selected entry; a name with another misspelt word stays.
    CheckModelSpelling(1);
    ClearCurrent();
}

void wxPelgorSpellCheckDialog::AddToModelDictionary()
{
    // The order of the tests matters: AddModelWord changes the model, so it runs only when there
    // is a word and a loaded checker. The checker gets the word only if the model took it, which
    // keeps the two in step.
    if (!m_currentWord.empty() && m_checker.IsLoaded() && AddModelWord(m_host->GetCurrentModel(), m_currentWord)) {
        m_checker.Add(m_currentWord);
        m_changedModel = true;
    }
    m_replacement->Clear();
    m_suggestions->Clear();
    // A full check, unlike the one in AddWord, so names removed with Ignore come back here.
    CheckModelSpelling(0);
    ClearCurrent();
}

void wxPelgorSpellCheckDialog::OnModelDictionary()
{
    model_hnd model = m_host->GetCurrentModel();
    // Taken before the dialog opens, because comparing the word lists afterwards is how a change
    // is detected; the dialog's modal result is not used.
    std::vector<wxString> before = ModelWords(model);
    {
        wxPelgorModelDictionary dialog(this, model);
        dialog.ShowModal();
    }
    if (ModelWords(model) != before) m_changedModel = true;
    // the checker forgets removed words only when loaded again; every name is checked anew
    LoadChosenDictionary();
    CheckModelSpelling(0);
    ClearCurrent();
}

void wxPelgorSpellCheckDialog::ChooseDictionary(int index)
{
    if (index < 0 || index >= static_cast<int>(m_dictionaries->GetCount())) return;
    // LoadChosenDictionary reads the choice from the control and takes no index, so a call from
    // code must set it first. This sends no event and so does not call the method again.
    m_dictionaries->SetSelection(index);
    ClearCurrent();
    // Suggestions and replacement came from the former dictionary, so they go before the new one
    // is loaded.
    m_suggestions->Clear();
    m_replacement->Clear();
    LoadChosenDictionary();
    CheckModelSpelling(0);
}

void wxPelgorSpellCheckDialog::CloseDialog()
{
    m_checker.Release();
    // EndModal is valid only while the dialog runs modally. Shown modeless, it is just hidden and
    // continues to exist with its checker unloaded.
    if (IsModal()) EndModal(wxID_CLOSE);
    else Hide();
}

void wxPelgorSpellCheckDialog::OnPaintExample(wxPaintEvent &)
{
    // A paint handler must create its paint DC even when there is nothing to draw, so this comes
    // before the test for an empty name.
    wxAutoBufferedPaintDC paint(m_example);
    wxGCDC dc(paint);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_currentName.empty()) return;
    dc.SetFont(wxFontInfo(example_point_size));
    wxRect area = m_example->GetClientRect();
    // Measured after the font is set, since the width of a blank depends on it.
    int x = 2 * border, blank = dc.GetTextExtent(wxS(" ")).x;
    // The escape character '\0' turns escaping off, so a backslash in a name is kept and drawn.
    for (const wxString &word : wxSplit(m_currentName, ' ', '\0')) {
        dc.SetTextForeground(word == m_currentWord ? wxColour(255, 0, 0) : *wxBLACK);
        wxSize size = dc.GetTextExtent(word);
        // Centres the word vertically: in a panel 48 high, a word 20 high is drawn at 14.
        dc.DrawText(word, x, (area.height - size.y) / 2);
        // Each word is drawn separately so it can have its own colour, so the gap is added by
        // hand: from 10, a word 40 wide and a blank of 4 put the next word at 54.
        x += size.x + blank;
    }
}
