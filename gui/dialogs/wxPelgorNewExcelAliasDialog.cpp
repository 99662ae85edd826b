// The spreadsheet alias dialog.
#include "gui/dialogs/wxPelgorNewExcelAliasDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/app_support/documentation_address.h"

namespace {
// Asks for an alias and a spreadsheet file and lets the user leave with OK only when both texts
// pass. The constructor builds the whole dialog, and CreateControls sets the two field pointers
// that the getters, Refusal and SetChosenFile read without a check. Browse feeds SetChosenFile,
// while OK goes through Refusal and either ends the dialog or explains what is wrong. The results
// are wxOK and wxCANCEL, not the wxID_ values, and the caller reads the texts through the getters.
const char *const aliases_page = "documentation/xls_files.html";
constexpr int field_chars = 36;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorNewExcelAliasDialog, wxDialog);

wxPelgorNewExcelAliasDialog::wxPelgorNewExcelAliasDialog(const wxString &modelDirectory, wxWindow *parent,
                                                         const wxPoint &pos, const wxSize &size, long style)
    : m_modelDirectory(modelDirectory)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_dlg_alias_title), pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorNewExcelAliasDialog::CreateControls()
{
    // the controls
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_dlg_alias_box), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("groupBox"));
    auto *aliasLabel = dialog_label(box, key_dlg_alias_name);
    m_alias = dialog_field(box, wxS("?"), 0, aliasLabel->GetLabelText());
    // The width follows the dialog's font: at 7 pixels a character the minimum is 36 * 7 = 252.
    // The file field shares this grid column and expands, so it gets the same width.
    m_alias->SetMinSize(wxSize(GetCharWidth() * field_chars, -1));
    auto *help = dialog_help_button(box);
    auto *fileLabel = dialog_label(box, key_dlg_alias_file);
    m_file = dialog_field(box, wxString(), 0, fileLabel->GetLabelText());
    auto *browse = dialog_svg_button(box, "open-folder.svg", GetMessageText(key_dlg_alias_browse));
    wxButton *ok = dialog_button(this, key_ok_button, wxID_OK);
    wxButton *cancel = dialog_button(this, key_delete_cancel, wxID_CANCEL);

    // the layout
    auto *top = new wxBoxSizer(wxVERTICAL);
    // The static box is the parent of the labels, fields and tool buttons, so its own sizer has to
    // lay them out; OK and Cancel belong to the dialog and go in the outer sizer.
    auto *boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    // Cells fill row by row in the order of the Add calls, three to a row, so moving one call
    // shifts everything after it.
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(aliasLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_alias, wxSizerFlags().Expand().Border());
    grid->Add(help, wxSizerFlags().Border());
    grid->Add(fileLabel, wxSizerFlags().CentreVertical().Border());
    grid->Add(m_file, wxSizerFlags().Expand().Border());
    grid->Add(browse, wxSizerFlags().Border());
    boxSizer->Add(grid, wxSizerFlags(1).Expand());
    top->Add(boxSizer, wxSizerFlags(1).Expand().Border());
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Realize puts the buttons in the platform's order and has to come after both have been added.
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().DoubleBorder());
    SetSizer(top);

    // the handlers
    ok->Bind(wxEVT_BUTTON, &wxPelgorNewExcelAliasDialog::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorNewExcelAliasDialog::OnCancel, this);
    browse->Bind(wxEVT_BUTTON, &wxPelgorNewExcelAliasDialog::OnBrowse, this);
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { open_documentation_page(aliases_page); });
    // Gives the close box the same result as Cancel, without passing through wxDialog's default
    // handling.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { EndModal(wxCANCEL); });
}

wxString wxPelgorNewExcelAliasDialog::GetAliasName() const { return m_alias->GetValue(); }

wxString wxPelgorNewExcelAliasDialog::GetFileName() const { return m_file->GetValue(); }

wxString wxPelgorNewExcelAliasDialog::Refusal() const
{
    // The order decides which message appears when several things are wrong: two empty fields
    // report only the file. With a file given, "sales" is refused for its first character and
    // "?sales" passes.
    if (m_file->GetValue().empty()) return GetMessageText(key_dlg_alias_no_file);
    if (m_alias->GetValue().empty()) return GetMessageText(key_dlg_alias_no_name);
    if (!m_alias->GetValue().StartsWith(wxS("?"))) return GetMessageText(key_dlg_alias_no_question_mark);
    return wxString();
}

void wxPelgorNewExcelAliasDialog::SetChosenFile(const wxString &path)
{
    // ChangeValue sets the text without sending a text event. With no model folder there is
    // nothing to be relative to, so the path is kept whole.
    m_file->ChangeValue(m_modelDirectory.empty() ? path : path_relative_to(m_modelDirectory, path));
}

void wxPelgorNewExcelAliasDialog::OnOK(wxCommandEvent &)
{
    wxString refusal = Refusal();
    if (refusal.empty()) {
        EndModal(wxOK);
        return;
    }
    // The dialog stays open after the message with both texts intact, so the user can correct them
    // and press OK again.
    wxMessageBox(refusal, GetMessageText(key_dlg_alias_message_caption), wxOK | wxCENTRE, this);
}

void wxPelgorNewExcelAliasDialog::OnCancel(wxCommandEvent &) { EndModal(wxCANCEL); }

void wxPelgorNewExcelAliasDialog::OnBrowse(wxCommandEvent &)
{
    wxFileDialog chooser(this, GetMessageText(key_dlg_alias_choose_title), m_modelDirectory, wxString(),
                         GetMessageText(key_dlg_alias_filter), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                         wxS("filedlg"));
    // The file chooser does answer with wxID_OK, unlike this dialog. Cancelling it leaves the file
    // field as it was.
    if (chooser.ShowModal() == wxID_OK) SetChosenFile(chooser.GetPath());
}
