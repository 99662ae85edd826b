// The model dictionary dialog.
#include "gui/dialogs/wxPelgorModelDictionary.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/spell_check_messages.h"
#include "gui/dialogs/spell_model.h"

namespace {
constexpr int list_size = 200;    // the word list's width and height before the dialog grows
constexpr int button_picture = 16;
}  // namespace

wxPelgorModelDictionary::wxPelgorModelDictionary(wxWindow *parent, model_hnd model, const wxPoint &position,
                                                 const wxSize &size, long style)
    : m_model(model)
{
    // Keeps command events from the list and the buttons from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_model_dictionary_title), position, size, style,
                     wxS("dialog"));
    CreateControls();
    // The size limits come from the sizer, so the controls must exist by now. Centring needs the
    // final size and therefore comes last; it overrides the position passed in.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorModelDictionary::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_model_words_label));
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    // Controls inside the group are made as children of its static box, while the close button
    // below is a child of the dialog.
    wxWindow *box = group->GetStaticBox();
    // The size is in logical pixels: at 150% scaling on Windows, 200 becomes 300.
    m_wordList = new wxListBox(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(list_size, list_size)), 0, nullptr,
                               wxLB_SINGLE);
    m_wordList->SetName(GetMessageText(key_model_words_label));
    group->Add(m_wordList, 1, wxEXPAND | wxALL, 5);
    auto *side = new wxBoxSizer(wxVERTICAL);
    group->Add(side, 0, wxEXPAND, 0);
    auto *remove = new wxBitmapButton(box, wxID_ANY,
                                      LoadToolBitmap(wxS("minus-button.svg"), button_picture, button_picture),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    remove->SetToolTip(GetMessageText(key_model_word_remove));
    side->Add(remove, 0, wxALL, 5);
    auto *close = new wxButton(this, wxID_ANY, GetMessageText(key_errlist_ok));
    top->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { RemoveSelectedWord(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        // EndModal is valid only while the dialog runs modally. Shown modelessly, it is just
        // hidden, and whoever created it still has to destroy it.
        if (IsModal()) EndModal(wxID_CLOSE);
        else Hide();
    });
    FillModelWordList();
}

// Rebuilds the list from the model each time, so no copy of the words can go stale. Clearing also
// drops the selection.
void wxPelgorModelDictionary::FillModelWordList()
{
    m_wordList->Clear();
    for (const wxString &word : ModelWords(m_model)) m_wordList->Append(word);
}

void wxPelgorModelDictionary::RemoveSelectedWord()
{
    int selection = m_wordList->GetSelection();
    if (selection == wxNOT_FOUND) return;
    // The word is passed as text, not by its row. With "Foo" listed before "foo", removing the
    // second takes out the first, as letter case is ignored.
    RemoveModelWord(m_model, m_wordList->GetString(selection));
    // Nothing is selected after the refill, so pressing the button again does nothing until
    // another word is chosen.
    FillModelWordList();
}
