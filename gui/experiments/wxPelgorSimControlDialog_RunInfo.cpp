// The run information page: run name and comment.
#include "gui/experiments/wxPelgorSimControlDialog_RunInfo.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

// Edits the run name and comment, and keeps the name in step with the host's run-name box. A
// change in the name field raises a text event, which OnRunNameChanged passes to the host;
// SetRunNameQuietly carries text the other way with that handler detached. The choice between
// SetValue, which raises the event, and ChangeValue, which does not, therefore matters throughout.
// Both texts are read from the model while the controls are built and stored again in OnDismiss.
wxPelgorSimControlDialog_RunInfo::wxPelgorSimControlDialog_RunInfo(wxPelgorSimControlHost *host, wxWindow *parent,
                                                                   wxWindowID id, const wxPoint &pos,
                                                                   const wxSize &size, long style)
    : m_host(host)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void wxPelgorSimControlDialog_RunInfo::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxHORIZONTAL, this, GetMessageText(key_run_info));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 1, wxEXPAND | wxALL, 5);

    auto *grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1 holds the inputs and row 1 the comment, so spare width goes to the inputs and spare
    // height to the multi-line comment.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(1);
    group->Add(grid, 1, wxEXPAND, 0);

    m_runNameCtrl = new wxTextCtrl_ForceFileExtension(wxS("ydfx"), box, wxID_ANY);
    auto *browse = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_run_name_file_title));
    m_runCommentCtrl = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE,
                                      wxDefaultValidator, wxS("text"));

    grid->Add(new_label(box, key_run_name_label, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The grid has two columns, so the name field and its browse button share one cell through
    // this inner sizer.
    auto *name_row = new wxBoxSizer(wxHORIZONTAL);
    name_row->Add(m_runNameCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    name_row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(name_row, 1, wxEXPAND, 0);
    grid->Add(new_label(box, key_tool_comment, false), 0, wxALL, 5);
    grid->Add(m_runCommentCtrl, 1, wxEXPAND | wxALL, 5);
    grid->Add(new_label(box, key_run_options, true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty sizer fills the cell beside the options label and completes the third row.
    grid->Add(new wxBoxSizer(wxHORIZONTAL), 0, wxEXPAND, 0);

    // This has to be bound before the name is loaded below, because the load relies on the event
    // to reach the host.
    m_runNameCtrl->Bind(wxEVT_TEXT, &wxPelgorSimControlDialog_RunInfo::OnRunNameChanged, this);
    browse->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_RunInfo::OnBrowseRunName, this);

    tag_model_settings *s = host_settings(m_host);
    tag_run_request *request = m_host ? model_run_request(m_host->GetCurrentModel()) : nullptr;
    // the change event hands the model's run name to the run-name box
    m_runNameCtrl->SetValue(request ? settings_wxstring(s, request->run_name) : wxString());
    // The page has no handler for comment changes, so the comment is loaded without an event.
    m_runCommentCtrl->ChangeValue(s ? settings_wxstring(s, settings_lines(s)->run_info) : wxString());
}

void wxPelgorSimControlDialog_RunInfo::OnRunNameChanged(wxCommandEvent &event)
{
    // Skipping lets other handlers of the same text event run as well.
    event.Skip();
    if (m_host) m_host->SetRunNameBoxText(m_runNameCtrl->GetValue());
}

void wxPelgorSimControlDialog_RunInfo::SetRunNameQuietly(wxTextCtrl *box)
{
    if (!box) return;
    // With the handler still attached, the new text would go straight back to the box it was
    // copied from. Unbind finds the handler by the same event, method and object given to Bind, so
    // the three calls must stay alike.
    m_runNameCtrl->Unbind(wxEVT_TEXT, &wxPelgorSimControlDialog_RunInfo::OnRunNameChanged, this);
    m_runNameCtrl->SetValue(box->GetValue());
    m_runNameCtrl->Bind(wxEVT_TEXT, &wxPelgorSimControlDialog_RunInfo::OnRunNameChanged, this);
}

void wxPelgorSimControlDialog_RunInfo::SetRunComment(const wxString &text) { m_runCommentCtrl->ChangeValue(text); }

wxString wxPelgorSimControlDialog_RunInfo::GetRunName() const { return m_runNameCtrl->GetValue(); }

wxString wxPelgorSimControlDialog_RunInfo::GetRunComment() const { return m_runCommentCtrl->GetValue(); }

void wxPelgorSimControlDialog_RunInfo::OnBrowseRunName(wxCommandEvent &)
{
    // A save dialog is used because the name is for a file still to be written, and it asks before
    // an existing one is accepted. Nothing is written here, and of the chosen path the field takes
    // just the last part: C:\models\base.ydfx becomes base.ydfx.
    wxFileDialog dialog(this, GetMessageText(key_run_name_file_title), m_host ? m_host->GetModelDirectory() : wxString(),
                        wxString(), GetMessageText(key_run_file_filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    // the change reaches the run-name box
    m_runNameCtrl->SetValue(wxFileName(dialog.GetPath()).GetFullName());
}

void wxPelgorSimControlDialog_RunInfo::OnDismiss(wxCommandEvent &)
{
    tag_model_settings *s = host_settings(m_host);
    if (!s) return;
    tag_run_request *request = model_run_request(m_host->GetCurrentModel());
    // The name belongs to the model's run request and the comment to the settings lines. A model
    // without a request loses the name but still gets its comment stored.
    if (request) store_settings_wxstring(s, &request->run_name, m_runNameCtrl->GetValue(), 0);
    store_settings_wxstring(s, &settings_lines(s)->run_info, m_runCommentCtrl->GetValue(), 0);
}
