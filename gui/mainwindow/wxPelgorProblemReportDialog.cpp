// The problem report dialog.
#include "gui/mainwindow/wxPelgorProblemReportDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/main_window_messages.h"

namespace {
// Builds one column of labelled fields, a check box and two buttons while the dialog is
// constructed. The getters read the live controls, so their answers must be taken before the
// dialog is destroyed. Text comes back as typed, and empty when a field was left blank.
constexpr int description_lines = 8;
constexpr int text_columns = 60;
}  // namespace

wxPelgorProblemReportDialog::wxPelgorProblemReportDialog(wxWindow *parent)
    : wxDialog(parent, wxID_ANY, GetMessageText(key_report_title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    CreateControls();
}

void wxPelgorProblemReportDialog::CreateControls()
{
    // The order of creation is also the tab order: description, e-mail, check box, buttons.
    auto *description_label = new wxStaticText(this, wxID_ANY, GetMessageText(key_report_description));
    m_description = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    m_description->SetName(description_label->GetLabel());
    auto *email_label = new wxStaticText(this, wxID_ANY, GetMessageText(key_report_email));
    m_email = new wxTextCtrl(this, wxID_ANY);
    m_email->SetName(email_label->GetLabel());
    m_includeSettings = new wxCheckBox(this, wxID_ANY, GetMessageText(key_report_include_settings));
    wxStdDialogButtonSizer *buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    // The OK button exists only once the call above has made it. It keeps wxID_OK under its new
    // label, so it still ends the dialog with that result.
    if (auto *save = wxDynamicCast(FindWindow(wxID_OK), wxButton)) save->SetLabel(GetMessageText(key_report_save));

    wxSize char_size = GetTextExtent(wxS("M"));
    // With an M of 10 by 16 pixels this gives 600 by 128. It must come before SetSizerAndFit,
    // which works out the dialog's smallest size from it.
    m_description->SetMinSize(wxSize(char_size.x * text_columns, char_size.y * description_lines));
    auto *column = new wxBoxSizer(wxVERTICAL);
    wxSizerFlags flags = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP);
    column->Add(description_label, flags);
    // The one row with a proportion, so it takes the extra height when the dialog is made taller.
    column->Add(m_description, wxSizerFlags(flags).Proportion(1));
    column->Add(email_label, wxSizerFlags(flags).DoubleBorder(wxTOP));
    column->Add(m_email, flags);
    column->Add(m_includeSettings, wxSizerFlags(flags).DoubleBorder(wxTOP));
    column->Add(buttons, wxSizerFlags().Expand().DoubleBorder(wxALL));
    SetSizerAndFit(column);
    m_description->SetFocus();
}

wxString wxPelgorProblemReportDialog::GetDescription() const { return m_description->GetValue(); }
wxString wxPelgorProblemReportDialog::GetEmail() const { return m_email->GetValue(); }
bool wxPelgorProblemReportDialog::GetIncludeSettings() const { return m_includeSettings->GetValue(); }
