// The model dictionary: the model's own spell-check words, listed, with a button that
// removes the selected one from the model's list at once. A checker already loaded keeps
// the word until it is loaded again.
#pragma once

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxListBox;
class wxBitmapButton;

class wxPelgorModelDictionary : public wxDialog {
public:
    wxPelgorModelDictionary(wxWindow *parent, model_hnd model, const wxPoint &position = wxDefaultPosition,
                            const wxSize &size = wxDefaultSize,
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    wxListBox *GetWordList() const { return m_wordList; }
    // Shows the model's words again, in their order.
    void FillModelWordList();
    // Removes the selected word (its first entry in any letter case) and lists again.
    void RemoveSelectedWord();

private:
    void CreateControls();

    model_hnd m_model;
    wxListBox *m_wordList = nullptr;
};
