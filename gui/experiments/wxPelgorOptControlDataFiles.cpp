// The optimization data-files step: its controls, what Finish stores and starts, and the
// ways out that store nothing.
#include "gui/experiments/wxPelgorOptControlDataFiles.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "engine/files/settings_record.h"
#include "gui/app_support/documentation_address.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorSimControlDialog_DATAFiles.h"

// Builds one dialog from the host's run mode, fills its options from the current model's settings,
// and hands control back to the host by three routes. Next and Finish write the controls back,
// tell the host that the step is over and ask it to continue the optimization; Previous, Cancel
// and the close box only tell the host. No handler here ends or destroys the dialog. The controls
// are created before the settings are loaded into them, and the enabled state of the number field
// is worked out last.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorOptControlDataFiles, wxDialog);

namespace {

constexpr int page_width = 400;
constexpr int page_height = 300;
// Nine spacers of 5 pixels put 45 pixels between Next and Finish, besides the buttons' own
// borders.
constexpr int n_spacers = 9;
constexpr int spacer_size = 5;

// Null without a host, so callers test the result. The settings are looked up at each call, so
// storing goes to the model that is current then, not necessarily the one current when the dialog
// was opened.
tag_model_settings *top_settings(experiment_host *host)
{
    return host ? settings_of(host->GetCurrentModel()) : nullptr;
}

// The run modes in which going back from this step cannot have been asked for.
bool unexpected_previous_mode(int mode) { return mode == 4 || mode == 5 || mode == 7 || mode == 8 || mode > 12; }

}  // namespace

wxPelgorOptControlDataFiles::wxPelgorOptControlDataFiles(experiment_host *topWindow, wxWindow *parent,
                                                         const wxPoint &pos, const wxSize &size, long style)
    : m_topWindow(topWindow)
{
    // The host must already be stored here: CreateControls, called from Create, reads the run mode
    // and the settings through it.
    Create(parent, pos, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorOptControlDataFiles::Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
{
    // Keeps command events that the controls leave unhandled from climbing past this dialog to its
    // parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_opt_data_files_title), pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its contents and makes that the smallest size, so a smaller size passed
    // in does not last.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    // Comes after the fitting because centring needs the final size; it also replaces the position
    // passed in.
    Centre(wxBOTH);
    return true;
}

void wxPelgorOptControlDataFiles::CreateControls()
{
    // Without a host the mode is -1, which is reported like a wrong mode. The report does not stop
    // the building: the controls are still made, since later code uses them without a null test.
    const int mode = m_topWindow ? m_topWindow->GetRunMode() : -1;
    if (mode != run_mode_opt_first && mode != run_mode_opt_second)
        report_internal_error(wxS("optimization data files opened outside an optimization set-up"));

    auto *filesGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_opt_data_files_title));
    // The group's controls are children of the static box, not of the dialog, as wxStaticBoxSizer
    // expects.
    wxWindow *filesBox = filesGroup->GetStaticBox();
    auto *intro = new wxStaticText(filesBox, wxID_STATIC, GetMessageText(key_opt_data_files_intro),
                                   wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    // the page reaches the model's folder through the simulation control side of the host
    m_dataFilesPage = new wxPelgorSimControlDialog_DATAFiles(
        dynamic_cast<wxPelgorSimControlHost *>(m_topWindow), filesBox, wxID_ANY, wxDefaultPosition,
        wxSize(page_width, page_height), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // its events reach the dialog
    m_dataFilesPage->SetExtraStyle(0);

    auto *optionsGroup = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_opt_options_box));
    wxWindow *optionsBox = optionsGroup->GetStaticBox();
    auto check = [optionsBox](long key) {
        return new wxCheckBox(optionsBox, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("check"));
    };
    auto text = [optionsBox](long key) {
        return new wxStaticText(optionsBox, wxID_STATIC, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText"));
    };
    m_payoffReportCheck = check(key_extended_payoff);
    m_kalmanCheck = check(key_kalman);
    m_numberLabel = text(key_opt_kalman_value);
    // The validator has no variable attached, so it only restricts what can be typed. Loading and
    // storing are done by hand in CreateControls and ApplySettings, and an int allows far more
    // than the single byte that is stored.
    m_numberText = new wxTextCtrl(optionsBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  wxIntegerValidator<int>(), wxS("text"));
    wxStaticText *payoffText = text(key_opt_payoff_report_text);
    wxStaticText *kalmanText = text(key_opt_kalman_text);
    wxStaticText *numberText = text(key_kalman_value_help);
    wxBitmapButton *payoffHelp = new_art_button(optionsBox, wxART_HELP, GetMessageText(key_extended_payoff));
    wxBitmapButton *kalmanHelp = new_art_button(optionsBox, wxART_HELP, GetMessageText(key_kalman));
    wxBitmapButton *numberHelp = new_art_button(optionsBox, wxART_HELP, GetMessageText(key_opt_kalman_value));
    enable_help_button(payoffHelp);
    enable_help_button(kalmanHelp);
    numberHelp->Enable(false);

    auto button = [this](long key) {
        return new wxButton(this, wxID_ANY, GetMessageText(key), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    };
    wxButton *previous = button(key_exp_previous);
    wxButton *next = button(key_exp_next);
    // Any mode other than the second kind, a reported wrong one included, gets the first kind's
    // caption.
    wxButton *finish = button(mode == run_mode_opt_second ? key_opt_finish_second : key_opt_finish);
    wxButton *cancel = button(key_delete_cancel);

    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Proportion 1 gives this group the extra height when the dialog grows; the options and the
    // buttons keep theirs.
    top->Add(filesGroup, 1, wxEXPAND | wxALL, 5);
    filesGroup->Add(intro, 0, wxALL, 5);
    filesGroup->Add(m_dataFilesPage, 1, wxEXPAND | wxALL, 5);
    top->Add(optionsGroup, 0, wxEXPAND | wxALL, 5);
    // Cells fill row by row, so the order of the Add calls below decides the layout: control,
    // explanation, help button. The middle column takes the extra width.
    auto *grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    optionsGroup->Add(grid, 0, wxEXPAND, 0);
    const int cell = wxALIGN_CENTER_VERTICAL | wxALL;
    grid->Add(m_payoffReportCheck, 0, cell, 5);
    grid->Add(payoffText, 0, cell, 5);
    grid->Add(payoffHelp, 0, cell, 5);
    grid->Add(m_kalmanCheck, 0, cell, 5);
    grid->Add(kalmanText, 0, cell, 5);
    grid->Add(kalmanHelp, 0, cell, 5);
    // The label and its field share one cell; added separately they would push the rest of the row
    // out of its three columns.
    auto *numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(m_numberLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    numberRow->Add(m_numberText, 0, wxALIGN_CENTER_VERTICAL, 0);
    grid->Add(numberRow, 0, cell, 5);
    grid->Add(numberText, 0, cell, 5);
    grid->Add(numberHelp, 0, cell, 5);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(previous, 0, wxALL, 5);
    buttons->Add(next, 0, wxALL, 5);
    for (int i = 0; i < n_spacers; i++) buttons->Add(spacer_size, spacer_size, 0, 0, 0);
    buttons->Add(finish, 0, wxALL, 5);
    buttons->Add(cancel, 0, wxALL, 5);

    payoffHelp->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnPayoffReportHelp, this);
    kalmanHelp->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnKalmanHelp, this);
    numberHelp->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnNumberHelp, this);
    previous->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnPrevious, this);
    // This is the last step, so Next has nowhere further to go and does the same as Finish.
    next->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnFinish, this);
    finish->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnFinish, this);
    cancel->Bind(wxEVT_BUTTON, &wxPelgorOptControlDataFiles::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorOptControlDataFiles::OnClose, this);

    // Without settings the boxes stay unticked and the number field empty.
    if (tag_model_settings *s = top_settings(m_topWindow)) {
        const tag_settings_lines *f = settings_lines(s);
        m_payoffReportCheck->SetValue(f->payoff_flag != 0);
        m_kalmanCheck->SetValue(f->kalman_option != 0);
        // the setting is kept as a signed byte
        m_numberText->ChangeValue(wxString::Format(wxS("%d"), static_cast<int>(static_cast<int8_t>(f->payoff_number))));
    }
    m_payoffReportCheck->Bind(wxEVT_CHECKBOX, &wxPelgorOptControlDataFiles::OnPayoffReportCheck, this);
    m_kalmanCheck->Bind(wxEVT_CHECKBOX, &wxPelgorOptControlDataFiles::OnKalmanCheck, this);
    // Setting a check box from code sends no event, so the loaded state has to be applied to the
    // number field explicitly.
    UpdateControls();
}

void wxPelgorOptControlDataFiles::UpdateControls()
{
    // Disabling leaves the text in place, and ApplySettings stores the number whether or not the
    // field is enabled.
    const bool both = m_payoffReportCheck->GetValue() && m_kalmanCheck->GetValue();
    m_numberText->Enable(both);
    m_numberLabel->Enable(both);
}

void wxPelgorOptControlDataFiles::ApplySettings()
{
    tag_model_settings *s = top_settings(m_topWindow);
    // Leaves before the page is asked for its data files too, so without settings nothing at all
    // is stored.
    if (!s) return;
    tag_settings_lines *f = settings_lines(s);
    f->payoff_flag = m_payoffReportCheck->GetValue() ? 1 : 0;
    f->kalman_option = m_kalmanCheck->GetValue() ? 1 : 0;
    long number = 0;
    // Only the low byte is kept: 300 is stored as 44, and -1 as 255, which CreateControls shows as
    // -1 again because it reads the byte as signed.
    if (m_numberText->GetValue().ToLong(&number, 10)) f->payoff_number = static_cast<uint8_t>(number & 0xFF);
    wxCommandEvent dismiss;
    // The page's own dismiss handler is called directly with an empty event, so that the page
    // stores its files together with the options.
    m_dataFilesPage->OnDismiss(dismiss);
}

void wxPelgorOptControlDataFiles::OnFinish(wxCommandEvent &)
{
    // Stores before the host hears that the step is over, so that the optimization continues with
    // the new settings.
    ApplySettings();
    // Read before the host is told, so the choice below rests on the mode this step ran in even if
    // the host then changes it.
    const int mode = m_topWindow ? m_topWindow->GetRunMode() : -1;
    if (m_topWindow) m_topWindow->OnOptDataFilesDone();
    if (mode == run_mode_opt_first)
        m_topWindow->ContinueOptimization(1);
    else if (mode == run_mode_opt_second)
        m_topWindow->ContinueOptimization(2);
    else
        report_internal_error(wxS("optimization data files finished outside an optimization set-up"));
}

void wxPelgorOptControlDataFiles::OnPrevious(wxCommandEvent &)
{
    // Edits are dropped, as ApplySettings is not called. The mode is only checked for a report,
    // after the host has been told: mode 13 is reported, while mode 6, or -1 without a host, is
    // not.
    const int mode = m_topWindow ? m_topWindow->GetRunMode() : -1;
    if (m_topWindow) m_topWindow->OnOptDataFilesDone();
    if (unexpected_previous_mode(mode))
        report_internal_error(wxS("optimization data files left backwards outside an optimization set-up"));
}

void wxPelgorOptControlDataFiles::OnCancel(wxCommandEvent &)
{
    // Makes a close event and calls the handler itself, so Cancel and the close box end in the
    // same code.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    close.SetEventObject(this);
    OnClose(close);
}

void wxPelgorOptControlDataFiles::OnClose(wxCloseEvent &)
{
    // neither vetoed nor passed on: the opener removes the dialog
    if (m_topWindow) m_topWindow->OnOptDataFilesDone();
}

void wxPelgorOptControlDataFiles::OnPayoffReportHelp(wxCommandEvent &)
{
    open_documentation_page("extended_payoff_reporting.html");
}

void wxPelgorOptControlDataFiles::OnKalmanHelp(wxCommandEvent &) { open_documentation_page("ref_kalman.html"); }

void wxPelgorOptControlDataFiles::OnNumberHelp(wxCommandEvent &) { open_documentation_page("usr16.html"); }

// The number field depends on both boxes, so a click on either repeats the whole test.
void wxPelgorOptControlDataFiles::OnPayoffReportCheck(wxCommandEvent &) { UpdateControls(); }

void wxPelgorOptControlDataFiles::OnKalmanCheck(wxCommandEvent &) { UpdateControls(); }
