// The active initial page.
#include "gui/settings/wxPelgorModelSettingsDialog_ActiveInitial.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// the two tolerances: the absolute one, then the relative one shown as a percentage
const uint32_t tolerance_bytes[2] = {settings_lines_byte(active_initial_1), settings_lines_byte(active_initial_2)};

// Six decimals, as the engine's settings show them; a tolerance they would not give back
// (1e-7 shows as 0.000000) is shown in full instead.
wxString tolerance_text(double value)
{
    // The C format always writes a decimal point, whatever the user's locale, and the test below
    // reads the text back by the same rule.
    const wxString fixed = wxString::FromCDouble(value, 6);
    double back = 0;
    // The short form is kept only if it reads back as exactly the same double: 0.00001 becomes
    // 0.000010 and passes.
    return fixed.ToCDouble(&back) && back == value ? fixed : wxString::FromCDouble(value);
}

}  // namespace

wxPelgorModelSettingsDialog_ActiveInitial::wxPelgorModelSettingsDialog_ActiveInitial(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_model(context.model)
{
    // The page window must exist before CreateControls, which sets its sizer and makes its
    // children.
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_ActiveInitial::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_active_initial, &box);
    // Four columns are filled from left to right, so each pass of the loop must add exactly four
    // items or the next row shifts.
    auto *grid = new wxFlexGridSizer(4, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    tag_model_settings *s = settings_of(m_model);
    const long labels[2] = {key_ms_active_initial_absolute, key_ms_active_initial_relative};
    for (int i = 0; i < 2; i++) {
        // Without settings both fields show 0.000000, and OnDismiss then stores nothing.
        double value = s ? settings_value<double>(s, tolerance_bytes[i]) : 0;
        // The text as first shown is kept so that OnDismiss can tell an untouched field. Any
        // rounding in the display thus never gets written back over the stored value.
        m_shown[i] = tolerance_text(value);
        m_field[i] = new wxTextCtrl(box, wxID_ANY, m_shown[i], wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxS("text"));
        grid->Add(new_label(box, labels[i], false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(m_field[i], 1, wxEXPAND | wxALL, 5);
        if (i == 0) {
            grid->Add(new_label(box, key_ms_active_initial_default, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            grid->Add(new_help_button(box), 0, wxALL, 5);
        } else {
            grid->Add(new wxStaticText(box, wxID_STATIC, wxS("%"), wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticText")),
                      0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            // Takes the fourth cell, where the first row has its help button, so that a row added
            // later would still start in the first column.
            grid->AddSpacer(5);
        }
    }
    group->Add(new_label(box, key_ms_active_initial_text_1, false), 0, wxALL, 5);
    group->Add(new_label(box, key_ms_active_initial_text_2, false), 0, wxALL, 5);
}

// Stores each field on its own: one that is untouched or unreadable is passed over and does not
// hold back the other.
void wxPelgorModelSettingsDialog_ActiveInitial::OnDismiss(wxCommandEvent &event)
{
    tag_model_settings *s = settings_of(m_model);
    if (!s) return;
    for (int i = 0; i < 2; i++) {
        wxString text = m_field[i]->GetValue().Strip(wxString::both);
        // Blanks typed around the original text do not count as an edit.
        if (text == m_shown[i]) continue;
        // the number at the start of the text: "5%" stores 5
        const std::string utf8(text.utf8_str());
        char *end = nullptr;
        double value = strtod(utf8.c_str(), &end);
        // Text without a leading number, such as an empty field or "abc", keeps the stored value,
        // and so do "inf", "nan" and an overflowing "1e999".
        if (end == utf8.c_str() || !std::isfinite(value)) continue;
        // The same number in another spelling is no change: 1e-5 typed over 0.000010 is neither
        // stored nor reported.
        if (value == settings_value<double>(s, tolerance_bytes[i])) continue;
        set_settings_value(s, tolerance_bytes[i], value);
        // Reached only after a real write. The event is the one the dialog passes to every page
        // and reads after the last.
        MarkChanged(event);
    }
}
