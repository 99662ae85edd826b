// The command scripts page.
#include "gui/experiments/wxPelgorSimControlDialog_PrePost.h"

#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

namespace {
// Builds a panel with two script name fields, fills them from the model settings record during
// construction, and writes them back in OnDismiss. In between, the browse handlers and the setters
// change the fields alone, so a newly chosen script reaches the record when OnDismiss runs. The
// record is fetched through the host both times rather than kept, and without one the fields start
// empty and nothing is stored.
constexpr uint32_t name_spare = 10;
// Each row below adds exactly this many items: label, field, browse, edit and help. Adding an item
// to a row without raising this number would push the following cells into the wrong columns.
constexpr int grid_columns = 5;
}  // namespace

wxPelgorSimControlDialog_PrePost::wxPelgorSimControlDialog_PrePost(wxPelgorSimControlHost *host, wxWindow *parent,
                                                                   wxWindowID id, const wxPoint &pos,
                                                                   const wxSize &size, long style)
    : m_host(host)
{
    // The window must exist before CreateControls makes children in it. CreateControls also sets
    // the sizer that the size hints are then taken from.
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void wxPelgorSimControlDialog_PrePost::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_scripts));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(grid_columns, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);

    m_preRunCtrl = new wxTextCtrl_ForceFileExtension(wxS("cmd"), box, wxID_ANY);
    m_postRunCtrl = new wxTextCtrl_ForceFileExtension(wxS("cmd"), box, wxID_ANY);
    // The table copies the field pointers, so both fields have to be created before it. It also
    // ties each field to its own browse handler, which lets one loop lay out and bind both rows.
    struct row {
        long label;
        wxTextCtrl_ForceFileExtension *field;
        void (wxPelgorSimControlDialog_PrePost::*browse)(wxCommandEvent &);
    } rows[] = {{key_pre_script, m_preRunCtrl, &wxPelgorSimControlDialog_PrePost::OnBrowsePre},
                {key_post_script, m_postRunCtrl, &wxPelgorSimControlDialog_PrePost::OnBrowsePost}};
    for (const row &r : rows) {
        auto *browse = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_script_browse));
        // no editor opens from here: the button stands disabled
        auto *edit = new_svg_button(box, wxS("edit.svg"), GetMessageText(key_edit_file_tip));
        edit->Enable(false);
        grid->Add(new_label(box, r.label, true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(r.field, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(browse, 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(edit, 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(new_help_button(box), 0, wxALIGN_CENTER | wxALL, 5);
        browse->Bind(wxEVT_BUTTON, r.browse, this);
    }

    if (tag_model_settings *s = host_settings(m_host)) {
        m_preRunCtrl->ChangeValue(settings_wxstring(s, settings_lines(s)->script_first));
        m_postRunCtrl->ChangeValue(settings_wxstring(s, settings_lines(s)->script_second));
    }
}

void wxPelgorSimControlDialog_PrePost::OnBrowsePre(wxCommandEvent &)
{
    wxString chosen = choose_file(this, GetMessageText(key_script_browse), GetMessageText(key_script_filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    // An empty result keeps the name already in the field.
    if (!chosen.empty()) m_preRunCtrl->ChangeValue(chosen);
}

void wxPelgorSimControlDialog_PrePost::OnBrowsePost(wxCommandEvent &)
{
    // The filter is a chain of description and pattern pairs split by bars. It has four pairs
    // here: both kinds together, *.cmd alone, *.ydo alone, and all files.
    wxString filter = GetMessageText(key_scripts_and_outputs) + wxS(" (*.cmd, *.ydo)|*.cmd;*.ydo|") +
                      GetMessageText(key_script_browse) + wxS(" (*.cmd)|*.cmd|") + GetMessageText(key_output_lists) +
                      wxS(" (*.ydo)|*.ydo|") + GetMessageText(key_all_files) + wxS(" (*.*)|*.*");
    wxString chosen = choose_file(this, GetMessageText(key_script_browse), filter,
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    if (!chosen.empty()) m_postRunCtrl->ChangeValue(chosen);
}

void wxPelgorSimControlDialog_PrePost::SetPreRunScript(const wxString &text) { m_preRunCtrl->ChangeValue(text); }

void wxPelgorSimControlDialog_PrePost::SetPostRunScript(const wxString &text) { m_postRunCtrl->ChangeValue(text); }

wxString wxPelgorSimControlDialog_PrePost::GetPreRunScript() const { return m_preRunCtrl->GetValue(); }

wxString wxPelgorSimControlDialog_PrePost::GetPostRunScript() const { return m_postRunCtrl->GetValue(); }

void wxPelgorSimControlDialog_PrePost::OnDismiss(wxCommandEvent &)
{
    tag_model_settings *s = host_settings(m_host);
    if (!s) return;
    // The address of the record's slot is passed, so the store can replace the value held there.
    // An emptied field is stored too.
    store_settings_wxstring(s, &settings_lines(s)->script_first, m_preRunCtrl->GetValue(), name_spare);
    store_settings_wxstring(s, &settings_lines(s)->script_second, m_postRunCtrl->GetValue(), name_spare);
}
