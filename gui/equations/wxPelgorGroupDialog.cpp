// The group dialog.
#include "gui/equations/wxPelgorGroupDialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/app_support/documentation_address.h"
#include "gui/equations/wxPelgorEquationEditor_Documentation.h"

namespace {
const char *const groups_page = "documentation/groups.html";
}

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorGroupDialog, wxDialog);

// The members are set before Create runs because CreateControls already reads them: the model
// fills the list and enables the add button, and the group is preselected. An empty changed is
// allowed and is tested before it is called.
wxPelgorGroupDialog::wxPelgorGroupDialog(model_hnd model, wxWindow *parent, const wxString &group, wxWindowID id,
                                         const wxString &caption, const wxPoint &pos, const wxSize &size, long style,
                                         std::function<void()> changed)
    : m_model(model), m_group(group), m_changed(std::move(changed))
{
    Create(parent, id, caption, pos, size, style);
}

bool wxPelgorGroupDialog::Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos,
                                 const wxSize &size, long style)
{
    // Keeps the command events of the list and buttons from reaching handlers of the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"))) return false;
    CreateControls();
    // Fits the dialog round the sizer made by CreateControls and forbids anything smaller, so the
    // order of controls, fit and centring matters.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxPelgorGroupDialog::CreateControls()
{
    // the controls
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_groups_box), wxDefaultPosition, wxDefaultSize,
                                0, wxS("groupBox"));
    auto *text = dialog_label(box, key_dlg_groups_text);
    // The height of 12 text lines is a starting size. The list has the stretch factor in its row,
    // so it takes up the extra room when the dialog is enlarged. It is not a sorted list box, so
    // the groups stand in the order in which they are filled in.
    m_list = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxSize(-1, GetCharHeight() * 12), 0, nullptr,
                           wxLB_SINGLE, wxDefaultValidator, wxS("listBox"));
    m_list->SetLabel(text->GetLabelText());
    auto *help = dialog_help_button(box);
    m_add = dialog_art_button(box, wxART_PLUS, GetMessageText(key_dlg_groups_add));
    m_add->SetToolTip(GetMessageText(key_dlg_groups_add));
    m_edit = dialog_art_button(box, wxART_EDIT, GetMessageText(key_dlg_groups_edit));
    m_edit->SetToolTip(GetMessageText(key_dlg_groups_edit));
    m_accept = dialog_button(this, key_ok_button, wxID_OK);
    m_cancel = dialog_button(this, key_delete_cancel, wxID_CANCEL);

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    boxSizer->Add(text, wxSizerFlags().Border());
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, wxSizerFlags(1).Expand().Border());
    auto *buttonsColumn = new wxBoxSizer(wxVERTICAL);
    buttonsColumn->Add(help, wxSizerFlags().Centre().Border());
    buttonsColumn->Add(m_add, wxSizerFlags().Centre().Border());
    buttonsColumn->Add(m_edit, wxSizerFlags().Centre().Border());
    row->Add(buttonsColumn);
    boxSizer->Add(row, wxSizerFlags(1).Expand());
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(m_accept);
    buttons->AddButton(m_cancel);
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    m_list->Bind(wxEVT_LISTBOX, &wxPelgorGroupDialog::OnSelect, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &wxPelgorGroupDialog::OnDoubleClick, this);
    m_accept->Bind(wxEVT_BUTTON, &wxPelgorGroupDialog::OnAccept, this);
    m_cancel->Bind(wxEVT_BUTTON, &wxPelgorGroupDialog::OnCancel, this);
    help->Bind(wxEVT_BUTTON, &wxPelgorGroupDialog::OnHelp, this);
    m_add->Bind(wxEVT_BUTTON, &wxPelgorGroupDialog::OnAdd, this);
    m_edit->Bind(wxEVT_BUTTON, &wxPelgorGroupDialog::OnEdit, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorGroupDialog::OnClose, this);

    FillList();
    // The preselection needs a filled list. A name that is not in the list selects nothing.
    if (!m_group.empty()) m_list->SetStringSelection(m_group);
    // Selecting from code sends no list event, so OnSelect has not run and the buttons must be
    // brought into line here.
    UpdateButtons();
}

void wxPelgorGroupDialog::FillList() { wxPelgorEquationEditor_Documentation::FillGroupChoices(m_model, m_list, nullptr); }

// Has to be called after whatever changes the selection or refills the list. Accepting and editing
// need a selected group, so both buttons go grey together when there is none.
void wxPelgorGroupDialog::UpdateButtons()
{
    bool selected = m_list->GetSelection() != wxNOT_FOUND;
    m_accept->Enable(selected);
    m_edit->Enable(selected);
    // a group can be added whatever is selected, as long as there is a model to add it to
    m_add->Enable(m_model != nullptr);
}

// Shared by adding and editing: an empty name and comment mean a new group. The dialog stays open
// afterwards, and since the refill leaves nothing selected, the user has to pick a group before it
// can be accepted.
void wxPelgorGroupDialog::EditGroup(const wxString &name, const wxString &comment)
{
    wxString n = name, c = comment;
    // The callback runs only when the editor returns true, and the test of m_changed is needed
    // because calling an empty std::function throws.
    if (wxPelgorEquationEditor_Documentation::EditOrAddGroup(n, c, m_model, nullptr, this) && m_changed) m_changed();
    // The list is filled again from the model whatever the editor returned; the local copies n and
    // c are not used for it.
    FillList();
    UpdateButtons();
    // the refilled list has no selection, so the edit button that had the focus is disabled
    // now: a dialog whose focus stands on a disabled button hears no keys, Escape included
    m_list->SetFocus();
}

void wxPelgorGroupDialog::OnSelect(wxCommandEvent &)
{
    // Kept up to date with every pick, which is why cancelling has to clear it again.
    m_group = m_list->GetStringSelection();
    UpdateButtons();
}

void wxPelgorGroupDialog::OnDoubleClick(wxCommandEvent &)
{
    m_group = m_list->GetStringSelection();
    EndModal(wxOK);
}

void wxPelgorGroupDialog::OnAccept(wxCommandEvent &)
{
    // Read from the list again because m_group may be older than the selection: a refill after an
    // edit does not touch it.
    m_group = m_list->GetStringSelection();
    EndModal(wxOK);
}

void wxPelgorGroupDialog::OnCancel(wxCommandEvent &)
{
    // OnSelect may have stored a name already; clearing it makes GetGroupName return an empty
    // string after a cancel.
    m_group.clear();
    EndModal(wxCANCEL);
}

void wxPelgorGroupDialog::OnClose(wxCloseEvent &)
{
    // The close box follows the same path as the cancel button, so a picked name does not survive
    // it either.
    m_group.clear();
    EndModal(wxCANCEL);
}

void wxPelgorGroupDialog::OnHelp(wxCommandEvent &) { open_documentation_page(groups_page); }

void wxPelgorGroupDialog::OnAdd(wxCommandEvent &) { EditGroup(wxString(), wxString()); }

void wxPelgorGroupDialog::OnEdit(wxCommandEvent &)
{
    wxString name = m_list->GetStringSelection();
    // An empty string here means that no group is selected.
    if (name.empty()) return;
    // The symbol lookup works on UTF-8 text, and the std::string keeps that buffer alive for the
    // call.
    std::string lookup(name.utf8_str());
    uint32_t symbol = find_symbol(m_model, lookup.data(), 0);
    // A zero symbol means the name was not found; the editor then opens with the name and an empty
    // comment.
    EditGroup(name, symbol ? get_wxstring_comment(m_model, symbol, false) : wxString());
}
