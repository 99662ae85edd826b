// The based-on page.
#include "gui/experiments/wxPelgorSimControlDialog_BasedOn.h"

#include <cmath>
#include <cstring>
#include <string>

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

namespace {
constexpr int probe_only = -1;
// Bounds the model comparison in CheckBaseRun to the size of the header's text field, so strncmp
// does not read past that array even when the text fills it without a closing zero.
constexpr size_t ident_bytes = sizeof(tag_run_header::text);

// NaN, the infinities and missing_value all count as "no value". Loading, displaying and storing
// the time all go through this one test.
bool is_usable_value(double v) { return std::isfinite(v) && v != missing_value; }

// The test for zero is needed because strchr also finds a string's closing zero: a kind of 0 would
// otherwise be accepted.
bool is_accepted_kind(char kind) { return kind && std::strchr("RrSsPp", kind) != nullptr; }
}  // namespace

wxPelgorSimControlDialog_BasedOn::wxPelgorSimControlDialog_BasedOn(wxPelgorSimControlHost *host, wxWindow *parent,
                                                                   wxWindowID id, const wxPoint &pos,
                                                                   const wxSize &size, long style)
    : m_host(host)
{
    // The order matters: the page window must exist before it can be the parent of controls, and
    // GetSizer() has a sizer to return only once CreateControls has set one.
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void wxPelgorSimControlDialog_BasedOn::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_based_on));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 0, wxEXPAND | wxALL, 5);

    m_baseRunCtrl = new wxTextCtrl_ForceFileExtension(wxS("ydfx"), box, wxID_ANY);
    m_browseButton = new_svg_button(box, wxS("open-folder.svg"), GetMessageText(key_based_on_browse));
    m_helpButton = new_help_button(box);
    m_optionCheckBox = new wxCheckBox(box, wxID_ANY, GetMessageText(key_based_on_option), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    m_valueCtrl = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 wxS("text"));

    auto *file_row = new wxBoxSizer(wxHORIZONTAL);
    group->Add(file_row, 0, wxEXPAND, 0);
    file_row->Add(new_label(box, key_based_on_file, true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    file_row->Add(m_baseRunCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    file_row->Add(m_browseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    file_row->Add(m_helpButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto *option_row = new wxBoxSizer(wxHORIZONTAL);
    group->Add(option_row, 0, wxEXPAND, 0);
    option_row->Add(m_optionCheckBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    option_row->Add(5, 5, 0, wxALL, 5);
    option_row->Add(new_label(box, key_based_on_time, true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    option_row->Add(m_valueCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_browseButton->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_BasedOn::OnBrowseBaseRun, this);
    m_optionCheckBox->Bind(wxEVT_CHECKBOX, &wxPelgorSimControlDialog_BasedOn::OnOptionChanged, this);

    // With no settings the page stays as built: box unticked, both fields empty.
    if (tag_model_settings *s = host_settings(m_host)) {
        tag_settings_lines *f = settings_lines(s);
        m_optionCheckBox->SetValue(f->based_on_flag != 0);
        // Opening the page can write to the settings: a stored NaN or infinity is replaced by
        // missing_value here, and the time field stays empty.
        if (!is_usable_value(f->based_on_time)) f->based_on_time = static_cast<float>(missing_value);
        else SetValue(f->based_on_time);
        // ChangeValue fills the field without sending a text event. When change_extension returns
        // null, the stored name is shown unchanged.
        if (const char *run = settings_heap_text(s, f->based_on_run)) {
            const char *shown = change_extension(run, file_kind_run_data_x, 1);
            m_baseRunCtrl->ChangeValue(wxString::FromUTF8(shown ? shown : run));
        }
    }
    // Setting a check box from code sends no event, so the time field's state has to be brought in
    // line here.
    UpdateEnabling();
}

void wxPelgorSimControlDialog_BasedOn::OnOptionChanged(wxCommandEvent &) { UpdateEnabling(); }

// Only the time field follows the check box. The run stays editable with the box unticked, since
// OnDismiss checks and stores it either way.
void wxPelgorSimControlDialog_BasedOn::UpdateEnabling()
{
    m_valueCtrl->Enable(m_optionCheckBox->GetValue());
    m_baseRunCtrl->Enable();
    m_browseButton->Enable();
}

void wxPelgorSimControlDialog_BasedOn::ShowMessage(const wxString &text)
{
    wxMessageBox(text, GetMessageText(key_caption), wxOK | wxCENTRE, this);
}

void wxPelgorSimControlDialog_BasedOn::OnBrowseBaseRun(wxCommandEvent &)
{
    wxString folder = m_host->GetModelDirectory();
    wxString chosen = choose_file(this, GetMessageText(key_based_on_browse), GetMessageText(key_run_file_filter),
                                  folder, wxFD_OPEN);
    if (chosen.empty()) return;
    // Made relative to the model's folder, the same folder CheckBaseRun resolves relative names
    // against.
    wxString path = path_relative_to_folder(folder, chosen);
    if (CheckBaseRun(path, true)) m_baseRunCtrl->SetValue(path);
}

// Tells whether a run can serve as the base by reading its header alone. An empty name passes, as
// having no base run is allowed. Besides answering, it can change the run field, even when
// messages is false: a completed name is shown there, and a name that cannot be opened is cleared.
bool wxPelgorSimControlDialog_BasedOn::CheckBaseRun(const wxString &given, bool messages)
{
    if (given.empty()) return true;
    wxString path = given;
    // a name relative to the model's folder is opened there, whatever the working folder
    auto open_header = [this](const wxString &name, tag_run_header *h) {
        wxFileName full(name);
        if (!full.IsAbsolute()) full.MakeAbsolute(m_host->GetModelDirectory());
        // Holds the UTF-8 bytes in a local string, so that the pointers handed to the next calls
        // stay valid.
        std::string bytes(full.GetFullPath().utf8_str());
        int kind = file_kind_of(bytes.c_str(), file_kind_none);
        // the probe reports nothing: a file that is missing or no run gets this page's one message
        int file = open_run_file(bytes.c_str(), nullptr, probe_only, -1, kind);
        if (file < 0) return -1;
        // An unreadable header counts as a failed open. The handle is closed here, because the
        // caller closes only a file it gets back as 0 or more.
        if (read_run_header(file, h, kind) <= 0) {
            file_close_handle(file);
            return -1;
        }
        return file;
    };
    tag_run_header h{};
    int file = open_header(path, &h);
    // A second try for names typed without an extension: "base" is looked for as "base.ydfx" in
    // the model's folder. A name like "base.v2" already has an extension and gets no second try.
    if (file < 0 && !wxFileName(path).HasExt()) {
        wxString bare = wxFileName(path).GetName() + wxS(".ydfx");
        tag_run_header other{};
        int second = open_header(bare, &other);
        if (second >= 0) {
            path = bare;
            h = other;
            file = second;
            m_baseRunCtrl->ChangeValue(path);
        }
    }
    if (file < 0) {
        if (messages)
            ShowMessage(wxString::Format(GetMessageText(key_file_not_opened), path) + wxS(". ") +
                        GetMessageText(key_based_on_cleared));
        m_baseRunCtrl->ChangeValue(wxString());
        return false;
    }
    // Everything needed is now in h, so the file is closed before any message box can hold up the
    // page.
    file_close_handle(file);
    const bool kind_ok = is_accepted_kind(h.kind);
    tag_model_settings *s = host_settings(m_host);
    // Without settings there is no model to compare with, and the run is refused.
    const bool model_ok = s && std::strncmp(h.text, s->model_info, ident_bytes) == 0;
    // At most one message appears; a wrong kind hides a model mismatch.
    if (messages && !kind_ok) ShowMessage(wxString::Format(GetMessageText(key_based_on_wrong_kind), path));
    else if (messages && !model_ok) ShowMessage(wxString::Format(GetMessageText(key_based_on_other_model), path));
    return kind_ok && model_ok;
}

void wxPelgorSimControlDialog_BasedOn::OnDismiss(wxCommandEvent &)
{
    tag_model_settings *s = host_settings(m_host);
    if (!s) return;
    wxString run = m_baseRunCtrl->GetValue();
    // A refused run also turns the option off, and the return leaves the stored time as it was.
    if (!CheckBaseRun(run, true)) {
        s = host_settings(m_host);
        tag_settings_lines *f = settings_lines(s);
        set_settings_text(s, &f->based_on_run, nullptr, 0);
        f->based_on_flag = 0;
        return;
    }
    // the text as typed, even when the check showed a completed name
    store_settings_wxstring(s, &settings_lines(s)->based_on_run, run, 0);
    tag_settings_lines *f = settings_lines(s);
    f->based_on_flag = m_optionCheckBox->GetValue() ? 1 : 0;
    // The test runs on the float, the type that is stored. An empty or unreadable field arrives as
    // missing_value and is stored as such.
    float value = static_cast<float>(GetValue());
    f->based_on_time = is_usable_value(value) ? value : static_cast<float>(missing_value);
}

bool wxPelgorSimControlDialog_BasedOn::GetOption() const { return m_optionCheckBox->GetValue(); }

void wxPelgorSimControlDialog_BasedOn::SetOption(bool on)
{
    m_optionCheckBox->SetValue(on);
    UpdateEnabling();
}

// Reads the number in C notation whatever the locale: "12.5" gives 12.5, while "12,5" is no number
// and gives missing_value.
double wxPelgorSimControlDialog_BasedOn::GetValue() const
{
    wxString text = m_valueCtrl->GetValue();
    double value = missing_value;
    // text that is no number keeps the missing value
    if (text.empty() || !text.ToCDouble(&value)) return missing_value;
    return value;
}

// Writes six decimals, so 12.5 shows as "12.500000" and 0.12345678 as "0.123457". GetValue reads
// that rounded text back, and OnDismiss stores it. An unusable value empties the field.
void wxPelgorSimControlDialog_BasedOn::SetValue(double value)
{
    m_valueCtrl->ChangeValue(is_usable_value(value) ? wxString::FromCDouble(value, 6) : wxString());
}

wxString wxPelgorSimControlDialog_BasedOn::GetBaseRun() const { return m_baseRunCtrl->GetValue(); }

// The path is not checked here; that happens in OnDismiss.
void wxPelgorSimControlDialog_BasedOn::SetBaseRun(const wxString &path) { m_baseRunCtrl->ChangeValue(path); }
