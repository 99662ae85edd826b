// The model's notes shown once when the model opens, formatted when they are stored as a
// rich-text document; the window changes nothing in the model.
#pragma once

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxPelgorRichTextEditBox;

class wxPelgorModelStartupMessage : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorModelStartupMessage);

public:
    wxPelgorModelStartupMessage() = default;
    // message: the notes as stored (rich-text XML or plain text).
    wxPelgorModelStartupMessage(const wxString &message, wxWindow *parent, const wxString &title = wxString(),
                                wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                const wxSize &size = wxSize(400, 300),
                                long style = wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxString &title, wxWindowID id, const wxPoint &pos, const wxSize &size,
                long style);
    wxPelgorRichTextEditBox *GetBox() const { return m_box; }

    // Ends with wxOK (4).
    void OnClose(wxCommandEvent &event);

private:
    void CreateControls();

    wxString m_message;
    wxPelgorRichTextEditBox *m_box = nullptr;
};

// The notes of model when it asks for them to be shown at opening and has some; empty
// otherwise.
wxString model_startup_notes(model_hnd model);
