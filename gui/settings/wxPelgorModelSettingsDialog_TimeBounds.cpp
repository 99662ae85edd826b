// The time bounds page.
#include "gui/settings/wxPelgorModelSettingsDialog_TimeBounds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// Entry i labels the row of bound i in CreateControls, so these keys must stay in bound order:
// initial, final, step, saveper.
const long bound_label_keys[n_time_bounds] = {key_ms_initial_time, key_ms_final_time, key_ms_time_step,
                                              key_ms_saveper};

wxString from_utf8(const std::string &text) { return wxString::FromUTF8(text.c_str()); }

// The buffer from utf8_str is a temporary, so the text is copied into a string of its own before
// that buffer goes.
std::string to_utf8(const wxString &text) { return std::string(text.utf8_str()); }

}  // namespace

// The context is copied into m_context because the edit buttons use its model and its callback
// long after construction. CreatePage has to come first, since CreateControls sets a sizer on the
// page window and parents its controls inside it.
wxPelgorModelSettingsDialog_TimeBounds::wxPelgorModelSettingsDialog_TimeBounds(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_context(context)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_TimeBounds::CreateControls()
{
    tag_time_bound bounds[n_time_bounds];
    cache_builtin_symbols(m_context.model);
    read_time_bounds(m_context.model, bounds);
    // Kept in a member because the same text is needed again on OK: OnDismiss hands it to
    // apply_time_bounds together with the unit read from the box, which may still hold this text.
    m_mixedUnits = to_utf8(GetMessageText(key_ms_mixed_units));
    // This is the baseline for the page's whole life. ReadForm starts from a copy of it and
    // OnDismiss compares against it, so it must not follow the user's edits.
    m_shown = time_bounds_form(bounds, m_mixedUnits);

    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_time_bounds, &box);
    auto *grid = new wxFlexGridSizer(3, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);

    // the unit box: the shared unit (or the mixed-units text), then the time unit words
    wxArrayString units;
    // Entry 0 is both the text first shown and the one the loop below tests against, so a shared
    // unit that is also a time unit word is listed once. The comparison is exact, case included.
    units.Add(from_utf8(m_shown.unit));
    for (int i = 0; i < 8; i++) {
        const char *word = time_unit_word(i);
        if (!word) break;
        if (from_utf8(word) != units[0]) units.Add(from_utf8(word));
    }
    m_unitBox = new wxComboBox(box, wxID_ANY, units[0], wxDefaultPosition, wxDefaultSize, units, wxCB_DROPDOWN,
                               wxDefaultValidator, wxS("comboBox"));
    grid->Add(new_label(box, key_ms_time_unit, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_unitBox, 1, wxEXPAND | wxALL, 5);
    grid->Add(new_help_button(box), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    for (int i = bound_initial; i <= bound_saveper; i++) {
        if (i == bound_saveper) {
            // The tick box is made just before the SAVEPER row and so sits above it. Its row needs
            // the spacer to fill the middle column; without it the following cells of the
            // three-column grid would shift.
            m_saveperIsStep = new wxCheckBox(box, wxID_ANY, GetMessageText(key_ms_saveper_is_step), wxDefaultPosition,
                                             wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
            m_saveperIsStep->SetValue(m_shown.saveper_is_step);
            m_saveperIsStep->Bind(wxEVT_CHECKBOX, &wxPelgorModelSettingsDialog_TimeBounds::OnSaveperIsStep, this);
            grid->Add(m_saveperIsStep, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            grid->AddSpacer(5);
            grid->Add(new_help_button(box), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        }
        grid->Add(new_label(box, bound_label_keys[i], false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxString text = from_utf8(m_shown.text[i]);
        // On this branch m_value[i] stays null, and ReadForm then keeps the text the bound was
        // shown with.
        if (!m_shown.field_shown[i]) {
            // not one number: the equation editor is where it changes
            auto *edit = new wxButton(box, wxID_ANY, GetMessageText(key_ms_edit_equation), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
            const char *name = time_bound_names[i];
            if (m_context.edit_equation) {
                // The symbol is looked up at each click, not when the page is built, so no symbol
                // number is held meanwhile. A lookup that gives 0 does nothing.
                edit->Bind(wxEVT_BUTTON, [this, name](wxCommandEvent &) {
                    std::string key = name;
                    if (uint32_t sym = find_symbol(m_context.model, key.data(), 0)) m_context.edit_equation(sym);
                });
            } else {
                edit->Enable(false);
            }
            grid->Add(edit, 0, wxALL, 5);
        } else if (i == bound_step) {
            wxArrayString steps;
            steps.Add(text);
            // Offers 1, 0.5, 0.25 and so on down to 0.0078125. Halving is exact in a float, so the
            // last value equals 1/128 and is included. The current step heads the list and is
            // skipped here: with 0.5 the list runs 0.5, 1, 0.25.
            for (float step = 1; step >= 1.0f / 128; step /= 2)
                if (from_utf8(shortest_float_text(step)) != text) steps.Add(from_utf8(shortest_float_text(step)));
            m_value[i] = new wxComboBox(box, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, steps, wxCB_DROPDOWN,
                                        wxDefaultValidator, wxS("comboBox"));
            grid->Add(m_value[i], 1, wxEXPAND | wxALL, 5);
        } else {
            auto *field = new wxTextCtrl(box, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, wxS("text"));
            field->SetName(wxS("text"));
            m_value[i] = field;
            grid->Add(field, 1, wxEXPAND | wxALL, 5);
        }
        // The SAVEPER row ends in a spacer because its help button is already on the tick box row;
        // either way the third cell is filled.
        if (i == bound_saveper) grid->AddSpacer(5);
        else grid->Add(new_help_button(box), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    m_value[bound_saveper]->Enable(!m_shown.saveper_is_step);
    // The cast gives null when TIME STEP has an edit button, and then there is nothing to follow.
    // Typing and picking from the list are bound separately so that both reach the SAVEPER field.
    if (auto *step = dynamic_cast<wxComboBox *>(m_value[bound_step])) {
        step->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { ShowStepAsSaveper(); });
        step->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { ShowStepAsSaveper(); });
    }
}

void wxPelgorModelSettingsDialog_TimeBounds::ShowStepAsSaveper()
{
    auto *step = dynamic_cast<wxComboBox *>(m_value[bound_step]);
    auto *saveper = dynamic_cast<wxTextCtrl *>(m_value[bound_saveper]);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    if (step && saveper && m_saveperIsStep->GetValue()) saveper->ChangeValue(step->GetValue());
}

bool wxPelgorModelSettingsDialog_TimeBounds::IsReadyToRun()
{
    // The check runs on what the controls hold now and writes nothing to the model. n_time_bounds
    // as the result means no bound is at fault.
    const tag_time_bounds_form form = ReadForm();
    const int bad = impossible_time_bound(form);
    if (bad == n_time_bounds) return true;
    // FINAL TIME is reported with both texts, so an initial time of 100 and a final time of 10 are
    // shown side by side; another bound is reported by its name alone.
    const wxString text = bad == bound_final
                              ? wxString::Format(GetMessageText(key_ms_final_before_initial),
                                                 from_utf8(form.text[bound_final]), from_utf8(form.text[bound_initial]))
                              : wxString::Format(GetMessageText(key_ms_bound_not_positive),
                                                 wxString::FromUTF8(time_bound_names[bad]));
    wxMessageBox(text, GetMessageText(key_caption), wxOK | wxCENTRE, this);
    if (m_value[bad]) m_value[bad]->SetFocus();
    return false;
}

tag_time_bounds_form wxPelgorModelSettingsDialog_TimeBounds::ReadForm() const
{
    // Starting from the shown form carries over what no control holds, such as the text of a bound
    // with an edit button. Both casts below fail on its null pointer.
    tag_time_bounds_form form = m_shown;
    for (int i = 0; i < n_time_bounds; i++) {
        if (auto *field = dynamic_cast<wxTextCtrl *>(m_value[i])) form.text[i] = to_utf8(field->GetValue());
        else if (auto *box = dynamic_cast<wxComboBox *>(m_value[i])) form.text[i] = to_utf8(box->GetValue());
    }
    form.saveper_is_step = m_saveperIsStep->GetValue();
    // Only the unit is trimmed, so " Month " reads as "Month"; the number fields are passed on as
    // typed.
    form.unit = to_utf8(m_unitBox->GetValue().Strip(wxString::both));
    return form;
}

void wxPelgorModelSettingsDialog_TimeBounds::OnSaveperIsStep(wxCommandEvent &)
{
    m_value[bound_saveper]->Enable(!m_saveperIsStep->GetValue());
    // After unticking this does nothing, so the field keeps the last mirrored step as the text to
    // edit from.
    ShowStepAsSaveper();
}

void wxPelgorModelSettingsDialog_TimeBounds::OnDismiss(wxCommandEvent &event)
{
    std::vector<std::string> bad;
    // Marking the change and reporting bad fields are independent: one OK can do both when some
    // fields were written and others refused.
    if (apply_time_bounds(m_context.model, m_shown, ReadForm(), m_mixedUnits, &bad)) MarkChanged(event);
    if (bad.empty()) return;
    std::string names;
    // The separator goes before each name but the first, so two names read "A, B".
    for (const std::string &name : bad) names += (names.empty() ? "" : ", ") + name;
    wxMessageBox(wxString::Format(GetMessageText(key_ms_not_a_number), from_utf8(names)),
                 GetMessageText(key_caption), wxOK | wxCENTRE, this);
}
