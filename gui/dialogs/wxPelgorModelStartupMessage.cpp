// The start-up notes window.
#include "gui/dialogs/wxPelgorModelStartupMessage.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "engine/runtime/hblk.h"
#include "gui/app_support/gui_text.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"

// Shows a block of notes in a resizable dialog and, separately, reads such notes out of a model.
// The message has to be in m_message before Create runs, because CreateControls copies it into the
// box once, so the constructor stores it first. model_startup_notes touches no window; an empty
// result means there is nothing to show.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorModelStartupMessage, wxDialog);

wxPelgorModelStartupMessage::wxPelgorModelStartupMessage(const wxString &message, wxWindow *parent,
                                                         const wxString &title, wxWindowID id, const wxPoint &pos,
                                                         const wxSize &size, long style)
    : m_message(message)
{
    Create(parent, title, id, pos, size, style);
}

bool wxPelgorModelStartupMessage::Create(wxWindow *parent, const wxString &title, wxWindowID id, const wxPoint &pos,
                                         const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"))) return false;
    CreateControls();
    // Fits the window to the sizer's minimum, overriding the size passed in, so centring has to
    // follow it.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    CentreOnParent(wxBOTH);
    return true;
}

void wxPelgorModelStartupMessage::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_box = new wxPelgorRichTextEditBox(this, false, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(600, 400)));
    top->Add(m_box, wxSizerFlags(1).Expand().Border(wxALL, 5));
    wxButton *close = dialog_button(this, key_dlg_startup_close, wxID_OK);
    top->Add(close, wxSizerFlags().CentreHorizontal().Border(wxALL, 5));
    // OnClose does not skip the event, so wxDialog's own handling of wxID_OK never runs and the
    // modal result is wxOK, not wxID_OK. Escape clicks this same button.
    close->Bind(wxEVT_BUTTON, &wxPelgorModelStartupMessage::OnClose, this);
    SetEscapeId(wxID_OK);
    wxString notes = m_message;
    m_box->SetContentString(notes.Strip(wxString::both));
}

void wxPelgorModelStartupMessage::OnClose(wxCommandEvent &)
{
    if (IsModal()) EndModal(wxOK);
    else Hide();
}

wxString model_startup_notes(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || !(m->model_options & model_option_startup_notes) || !m->root_group || !m->comment_pool)
        return wxString();
    // The comment is an offset into the comment pool, and 0 means the root group has none.
    uint32_t off = sym_entry(model, m->root_group)->comment;
    if (!off) return wxString();
    return wxString::FromUTF8(hblk_text(m->comment_pool, off));
}
