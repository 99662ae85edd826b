// The pick-one list of the engine.
#include "gui/dialogs/wxPelgorGetOneFromListDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorGetOneFromListDialog, wxDialog);

wxPelgorGetOneFromListDialog::wxPelgorGetOneFromListDialog(const char *prompt, const char *const *items, int count,
                                                           int selected, wxWindow *parent, wxWindowID id,
                                                           const wxPoint &pos, const wxSize &size, long style)
    : m_prompt(FromEngineText(prompt)), m_items(items), m_count(items ? count : 0), m_selected(selected)
{
    Create(parent, id, GetMessageText(key_dlg_list_title), pos, size, style);
}

bool wxPelgorGetOneFromListDialog::Create(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
                                          const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"))) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorGetOneFromListDialog::CreateControls()
{
    // the controls
    auto *prompt = new wxStaticText(this, wxID_STATIC, m_prompt, wxDefaultPosition, wxDefaultSize, 0,
                                    wxS("staticText"));
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_list_box), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    m_list = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxSize(300, 400), 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, wxS("listBox"));
    m_list->SetLabel(m_prompt);
    wxButton *accept = dialog_button(this, key_ok_button, wxID_OK);
    wxButton *cancel = dialog_button(this, key_delete_cancel, wxID_CANCEL);

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(prompt, wxSizerFlags().Expand().Border());
    auto *boxSizer = new wxStaticBoxSizer(box, wxHORIZONTAL);
    boxSizer->Add(m_list, wxSizerFlags(1).Expand().Border());
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(accept);
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    accept->Bind(wxEVT_BUTTON, &wxPelgorGetOneFromListDialog::OnAccept, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorGetOneFromListDialog::OnCancel, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorGetOneFromListDialog::OnAccept, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorGetOneFromListDialog::OnClose, this);

    for (int i = 0; i < m_count; i++) m_list->Append(FromEngineText(m_items[i]));
    // the items are the caller's: they are not read again
    m_items = nullptr;
    // an index outside the list preselects nothing rather than upsetting the list box
    if (m_selected >= 0 && m_selected < m_count) m_list->SetSelection(m_selected);
    // the list taking the focus would select its first entry, and an accept without a
    // choice must stay -1
    else accept->SetFocus();
}

void wxPelgorGetOneFromListDialog::OnAccept(wxCommandEvent &)
{
    int chosen = m_list->GetSelection();
    EndModal(chosen == wxNOT_FOUND ? -1 : chosen);
}

void wxPelgorGetOneFromListDialog::OnCancel(wxCommandEvent &) { EndModal(-1); }

void wxPelgorGetOneFromListDialog::OnClose(wxCloseEvent &) { EndModal(-1); }
