#include "gui/equations/wxPelgorEditGroupDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app/gui_messages.h"
#include "gui/app/message_maps.h"

wxPelgorEditGroupDialog::wxPelgorEditGroupDialog(model_hnd, const wxString &name, const wxString &comment,
                                                 wxWindow *parent, bool, const wxPoint &pos,
                                                 const wxSize &size, long style)
    : m_name(name), m_comment(comment)
{
    Create(parent, pos, size, style);
}

bool wxPelgorEditGroupDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_eqed_group_dialog_title), pos, size,
                     style | wxRESIZE_BORDER | wxCLOSE_BOX);
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    SetSize(size.GetWidth() > 0 ? FromDIP(size) : GetSize());
    Centre();
    return true;
}

void wxPelgorEditGroupDialog::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(key_eqed_group_name)), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // the dot that marks a group is the program's, not the user's
    wxString shown = m_name;
    while (shown.StartsWith(wxS("."))) shown.Remove(0, 1);
    m_nameBox = new wxTextCtrl(this, wxID_ANY, shown);
    m_nameBox->SetName(GetMessageText(key_eqed_group_name));
    top->Add(m_nameBox, 0, wxEXPAND | wxALL, 10);
    top->Add(new wxStaticText(this, wxID_STATIC, GetMessageText(key_eqed_group_comment)), 0, wxLEFT | wxRIGHT, 10);
    m_commentBox = new wxTextCtrl(this, wxID_ANY, m_comment, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    m_commentBox->SetName(GetMessageText(key_eqed_group_comment));
    top->Add(m_commentBox, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    m_nameBox->SetFocus();
}

wxString wxPelgorEditGroupDialog::GetGroupName() const { return m_nameBox->GetValue().Strip(wxString::both); }

wxString wxPelgorEditGroupDialog::GetSecondText() const { return m_commentBox->GetValue(); }
