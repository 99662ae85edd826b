// The file format page.
#include "gui/settings/wxPelgorModelSettingsDialog_FileFormat.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>

#include "engine/files/settings_record.h"
#include "engine/files/sketch_section.h"
#include "engine/runtime/file_kinds.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// Lets the user choose how a model file is written and stores the choices on dismissal.
// CreateControls fills the page from the settings record and, for the sketch format, from the
// model's sketch version. OnVersionControlDefaults presets the controls without touching the
// model, so OnDismiss is the one place that writes. Choice positions double as stored values,
// which ties the order of the message keys passed here to the numbers in the record. IsTextModel
// decides whether the sketch format and the preset button are available.
wxChoice *message_choice(wxWindow *parent, std::initializer_list<long> keys)
{
    wxArrayString items;
    for (long key : keys) items.Add(GetMessageText(key));
    return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                        wxS("choice"));
}

// Falls back to the first entry for a value the list does not have: 7 in a list of three selects
// 0. OnDismiss stores the selection, so after OK the record holds 0 as well.
void select(wxChoice *choice, int32_t value)
{
    choice->SetSelection(value >= 0 && value < static_cast<int32_t>(choice->GetCount()) ? value : 0);
}

}  // namespace

wxPelgorModelSettingsDialog_FileFormat::wxPelgorModelSettingsDialog_FileFormat(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_model(context.model), m_fileName(context.file_name)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

bool wxPelgorModelSettingsDialog_FileFormat::IsTextModel() const
{
    // A model without a file name does not count as text, so its sketch format cannot be chosen
    // yet.
    return !m_fileName.empty() && file_kind_of(m_fileName.utf8_str(), -1) == file_kind_model_text;
}

void wxPelgorModelSettingsDialog_FileFormat::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Returns the label so that a caller can disable it together with its control, as is done for
    // the sketch format.
    auto add_row = [](wxFlexGridSizer *grid, wxWindow *box, long label, wxWindow *control) {
        wxStaticText *text = new_label(box, label, false);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        return text;
    };
    auto *head = new wxBoxSizer(wxHORIZONTAL);
    top->Add(head, 0, wxEXPAND | wxALL, 5);
    wxStaticText *intro = new_label(this, key_ms_file_format_text, false);
    // Wrapped before it goes into the sizer, so that the row is laid out for the broken lines and
    // not for one long line.
    intro->Wrap(FromDIP(420));
    head->Add(intro, 1, wxALL, 5);
    head->Add(new_help_button(this), 0, wxALL, 5);
    m_versionControl = new_svg_button(this, wxS("git.svg"), GetMessageText(key_ms_version_control_tip));
    head->Add(m_versionControl, 0, wxALL, 5);

    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_file_format_box, &box);
    auto *grid = new wxFlexGridSizer(2, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    // Index 0 stands for sketch_version_plain and index 1 for sketch_version_digest, here and in
    // OnDismiss.
    m_sketchFormat = message_choice(box, {key_ms_sketch_format_300, key_ms_sketch_format_301});
    m_equationOrder = message_choice(box, {key_reform_by_group, key_reform_by_name});
    m_equationForm = message_choice(box, {key_reform_as_typed, key_reform_parsed, key_reform_squeezed});
    wxStaticText *format_label = add_row(grid, box, key_ms_file_format_page, m_sketchFormat);
    add_row(grid, box, key_ms_equation_order, m_equationOrder);
    add_row(grid, box, key_ms_equation_form, m_equationForm);

    wxWindow *views = nullptr;
    wxStaticBoxSizer *views_group = MakeGroupBox(top, key_ms_views_box, &views);
    auto *views_grid = new wxFlexGridSizer(2, wxSize(5, 5));
    views_grid->AddGrowableCol(1);
    views_group->Add(views_grid, 0, wxEXPAND | wxALL, 5);
    m_viewZoom = message_choice(views, {key_ms_view_zoom_own, key_ms_view_zoom_5, key_ms_view_zoom_100});
    add_row(views_grid, views, key_ms_view_zoom, m_viewZoom);
    m_sideFile = new wxCheckBox(views, wxID_ANY, GetMessageText(key_ms_side_file), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, wxS("check"));
    m_noViewScroll = new wxCheckBox(views, wxID_ANY, GetMessageText(key_ms_no_view_scroll), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    views_group->Add(m_sideFile, 0, wxALL, 5);
    views_group->Add(m_noViewScroll, 0, wxALL, 5);
    views_group->Add(new_label(views, key_ms_file_format_text_2, false), 0, wxALL, 5);

    m_versionControl->Bind(wxEVT_BUTTON, &wxPelgorModelSettingsDialog_FileFormat::OnVersionControlDefaults, this);

    // Without a record these controls keep their initial state, and OnDismiss then stores nothing,
    // the sketch version included.
    if (tag_model_settings *s = settings_of(m_model)) {
        tag_settings_lines *lines = settings_lines(s);
        m_sideFile->SetValue(lines->separate_working != 0);
        m_noViewScroll->SetValue(lines->option_98 != 0);
        select(m_equationOrder, lines->equation_order);
        select(m_equationForm, lines->equation_text_mode);
        select(m_viewZoom, lines->view_zoom_form);
    }
    // Set for other kinds of model too, although the choice is disabled for them below. OnDismiss
    // still reads it, and finding the model's own version there it leaves that version alone.
    m_sketchFormat->SetSelection(model_sketch_version(m_model) == sketch_version_digest ? 1 : 0);
    // only the text file has a sketch format to choose
    const bool text_model = IsTextModel();
    m_sketchFormat->Enable(text_model);
    format_label->Enable(text_model);
    m_versionControl->Enable(text_model);
}

void wxPelgorModelSettingsDialog_FileFormat::OnVersionControlDefaults(wxCommandEvent &)
{
    if (!IsTextModel()) {
        wxMessageBox(GetMessageText(key_ms_version_control_text_only), GetMessageText(key_caption), wxOK | wxCENTRE,
                     this);
        return;
    }
    // Asks first because the preset replaces the current state of six controls at once.
    if (wxMessageBox(GetMessageText(key_ms_version_control_question), GetMessageText(key_caption),
                     wxYES_NO | wxCENTRE, this) != wxYES)
        return;
    // The numbers are positions in the lists made by CreateControls: order 1 is by name, form 2 is
    // squeezed, zoom 1 is the key_ms_view_zoom_5 entry and sketch format 1 is the digest version.
    // A change to those lists has to be followed here.
    m_equationOrder->SetSelection(1);
    m_equationForm->SetSelection(2);
    m_sideFile->SetValue(true);
    m_viewZoom->SetSelection(1);
    m_noViewScroll->SetValue(true);
    m_sketchFormat->SetSelection(1);
}

void wxPelgorModelSettingsDialog_FileFormat::OnDismiss(wxCommandEvent &event)
{
    tag_model_settings *s = settings_of(m_model);
    if (!s) return;
    tag_settings_lines *lines = settings_lines(s);
    // Writes and marks the model as changed just when the value differs, so an untouched page
    // normally leaves the model unmarked.
    auto store = [&event](int32_t *field, int32_t value) {
        if (*field == value) return;
        *field = value;
        MarkChanged(event);
    };
    store(&lines->separate_working, m_sideFile->GetValue() ? 1 : 0);
    store(&lines->option_98, m_noViewScroll->GetValue() ? 1 : 0);
    // A choice without a selection reports -1, which is stored as 0, the same fallback that select
    // uses.
    store(&lines->equation_order, m_equationOrder->GetSelection() < 0 ? 0 : m_equationOrder->GetSelection());
    store(&lines->equation_text_mode, m_equationForm->GetSelection() < 0 ? 0 : m_equationForm->GetSelection());
    store(&lines->view_zoom_form, m_viewZoom->GetSelection() < 0 ? 0 : m_viewZoom->GetSelection());
    int version = m_sketchFormat->GetSelection() == 1 ? sketch_version_digest : sketch_version_plain;
    // The sketch version is kept with the model and not in the settings lines, so it is compared
    // and set through its own functions instead of store.
    if (model_sketch_version(m_model) != version) {
        set_model_sketch_version(m_model, version);
        MarkChanged(event);
    }
}
