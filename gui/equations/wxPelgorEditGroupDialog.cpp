// The name-and-comment dialog of a model group.
#include "gui/equations/wxPelgorEditGroupDialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "engine/model/symbol_table.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/dialog_messages.h"

namespace {
// Both sizes are multiplied by the dialog's character width and height, so the fields grow with
// the font in use.
constexpr int field_width_chars = 36;
constexpr int comment_height_lines = 5;
}  // namespace

// Creation by class name uses the default constructor, which builds no window. Create must then
// run before the text getters, because the two text controls are null until CreateControls.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorEditGroupDialog, wxDialog);

// The given texts, the flag and the address are stored before Create runs, since CreateControls
// reads them to fill the fields and to enable the help button.
wxPelgorEditGroupDialog::wxPelgorEditGroupDialog(model_hnd model, const wxString &name, const wxString &comment,
                                                 wxWindow *parent, bool existing,
                                                 const wxString &documentationAddress, const wxPoint &pos,
                                                 const wxSize &size, long style)
    : m_model(model), m_givenName(name), m_givenComment(comment), m_existing(existing),
      m_documentationAddress(documentationAddress)
{
    Create(parent, pos, size, style);
}

bool wxPelgorEditGroupDialog::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Stops command events of the controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, GetMessageText(key_group_title), pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fits the dialog to its contents and makes that its smallest size. It needs the sizer that
    // CreateControls installs, so it cannot come earlier.
    GetSizer()->SetSizeHints(this);
    return true;
}

void wxPelgorEditGroupDialog::CreateControls()
{
    // the controls
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_group_box), wxDefaultPosition, wxDefaultSize, 0,
                                  wxS("groupBox"));
    // The labels, fields and help button are children of the static box that surrounds them, while
    // OK and Cancel belong to the dialog itself. Each control's parent has to match the sizer it
    // is put into below.
    auto *nameLabel = new wxStaticText(group, wxID_STATIC, GetMessageText(key_group_name), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("staticText"));
    m_nameText = new wxTextCtrl(group, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                wxS("text"));
    auto *commentLabel = new wxStaticText(group, wxID_STATIC, GetMessageText(key_group_comment), wxDefaultPosition,
                                          wxDefaultSize, 0, wxS("staticText"));
    m_commentText = new wxTextCtrl(group, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                                   wxDefaultValidator, wxS("text"));
    // A height of -1 leaves the single-line field at its natural height; only the comment field
    // gets a height of its own.
    m_nameText->SetMinSize(wxSize(GetCharWidth() * field_width_chars, -1));
    m_commentText->SetMinSize(wxSize(GetCharWidth() * field_width_chars, GetCharHeight() * comment_height_lines));
    m_nameText->SetLabel(nameLabel->GetLabelText());  // the names a screen reader says
    m_commentText->SetLabel(commentLabel->GetLabelText());
    auto *help = new wxBitmapButton(group, wxID_HELP, wxArtProvider::GetBitmap(wxString::FromUTF8(wxART_HELP), wxString::FromUTF8(wxART_OTHER), wxSize(16, 16)),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("button"));
    help->SetLabel(wxS("?"));
    help->Enable(!m_documentationAddress.empty());
    auto *ok = new wxButton(this, wxID_OK, GetMessageText(key_ok_button), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    auto *cancel = new wxButton(this, wxID_CANCEL, GetMessageText(key_delete_cancel), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, wxS("button"));

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    auto *groupSizer = new wxStaticBoxSizer(group, wxHORIZONTAL);
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    // Indexes start at 0: the column of the fields and the row of the comment take up any extra
    // space, while the labels and the name row keep their size.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(1);
    grid->Add(nameLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_nameText, wxSizerFlags().Expand().Border());
    grid->Add(commentLabel, wxSizerFlags().Border());
    grid->Add(m_commentText, wxSizerFlags(1).Expand().Border());
    groupSizer->Add(grid, wxSizerFlags(1).Expand());
    groupSizer->Add(help, wxSizerFlags().Top().Border());
    top->Add(groupSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Puts the added buttons into the platform's usual order, so it has to follow the AddButton
    // calls.
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorEditGroupDialog::OnOK, this);
    // Escape arrives here as well, because wxDialog turns it into a click on the button with
    // wxID_CANCEL.
    cancel->Bind(wxEVT_BUTTON, &wxPelgorEditGroupDialog::OnCancel, this);
    help->Bind(wxEVT_BUTTON, &wxPelgorEditGroupDialog::OnHelp, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorEditGroupDialog::OnClose, this);

    // ChangeValue fills a field without sending a text event, unlike SetValue.
    m_nameText->ChangeValue(m_givenName);
    m_commentText->ChangeValue(m_givenComment);
}

// Reads the live control, so the caller must fetch both texts after the modal loop ends and before
// the dialog is destroyed.
wxString wxPelgorEditGroupDialog::GetGroupName() const { return m_nameText->GetValue(); }

wxString wxPelgorEditGroupDialog::GetSecondText() const { return m_commentText->GetValue(); }

// Only leading dots are gathered: "..a.b" has two of them, Mid(2) leaves "a.b", and the result is
// ".a.b". Blanks are not trimmed, so a dot behind a blank stays.
wxString wxPelgorEditGroupDialog::NormaliseGroupName(const wxString &text)
{
    size_t dots = 0;
    while (dots < text.length() && text[dots] == '.') dots++;
    return wxS(".") + text.Mid(dots);
}

// Expects a name already normalised, as OnOK passes it. The tests run from cheap to costly, and
// the model is searched only for a name that is neither empty nor unchanged.
wxString wxPelgorEditGroupDialog::NameClash(const wxString &name) const
{
    // a dot alone names nothing: the group would be neither made nor renamed
    if (name.find_first_not_of('.') == wxString::npos) return GetMessageText(key_dlg_groups_empty_name);
    // an existing group keeps its name untouched without asking the model
    if (m_existing && name == m_givenName) return wxString();
    std::string lookup(name.utf8_str());
    uint32_t found = find_symbol(m_model, lookup.data(), 0);
    // A result of 0 means that no symbol has this name. For a new group any hit is a clash,
    // because the kind of the symbol found is not looked at.
    if (!found) return wxString();
    if (m_existing) {
        // the group itself is found when only the case or the blanks of its name change
        std::string given(m_givenName.utf8_str());
        // Comparing the two results, not the spellings, tells the group itself from another
        // symbol: if ".Pay" and ".pay" both lead to the same symbol, the change is allowed.
        if (found == find_symbol(m_model, given.data(), 0)) return wxString();
        return GetMessageText(key_group_renamed_clash) + name + wxS(", ") + name +
               GetMessageText(key_group_renamed_clash_end);
    }
    return name + GetMessageText(key_group_new_clash);
}

// The handler does not skip the event, so wxDialog's own OK handling, which would end with
// wxID_OK, does not run; callers must compare the modal result with wxOK. After a refusal the
// dialog stays open with the typed texts intact.
void wxPelgorEditGroupDialog::OnOK(wxCommandEvent &)
{
    wxString clash = NameClash(NormaliseGroupName(m_nameText->GetValue()));
    if (clash.empty()) {
        EndModal(wxOK);
        return;
    }
    wxMessageBox(clash, GetMessageText(key_caption), wxOK | wxICON_INFORMATION, this);
}

void wxPelgorEditGroupDialog::OnCancel(wxCommandEvent &) { EndModal(wxCANCEL); }

// Ending the modal loop is enough here: the window is not destroyed, and the caller that created
// the dialog still owns it.
void wxPelgorEditGroupDialog::OnClose(wxCloseEvent &) { EndModal(wxCANCEL); }

void wxPelgorEditGroupDialog::OnHelp(wxCommandEvent &)
{
    if (!m_documentationAddress.empty()) open_url_in_browser(m_documentationAddress);
}
