// The date display page.
#include "gui/settings/wxPelgorModelSettingsDialog_DateDisplay.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "engine/files/settings_record.h"
#include "engine/model/units_records.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/app_support/model_settings_messages.h"

namespace {

// Shows a model's date settings and writes them back to its settings record when the dialog is
// dismissed. CreateControls makes the controls, fills them from the record and, as its last step,
// keeps a BaseText snapshot in m_shownBase. OnDismiss reads the controls again, stores the two
// texts and the base date, and uses that snapshot to tell a user's edit from values the page
// filled in itself. The record is not written before OnDismiss, and a model without a record is
// left alone. The formats listed here are suggestions, since the box also takes typed text.
const char *const date_formats[] = {"YYYY-MM-DD", "YY-MM-DD",   "MM-DD-YYYY", "MM-DD-YY", "DD-MM-YYYY",
                                    "DD-MM-YY",   "MM/DD/YYYY", "MM/DD/YY",   "DD/MM/YYYY", "DD/MM/YY"};

// Number n sits at index n - 1, so month 3 is selection 2. CreateControls subtracts that 1 and
// OnDismiss adds it back, so the list must keep starting at 1 without gaps.
wxChoice *number_choice(wxWindow *parent, int last)
{
    wxArrayString items;
    for (int n = 1; n <= last; n++) items.Add(wxString::Format(wxS("%d"), n));
    return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                        wxS("choice"));
}

}  // namespace

wxPelgorModelSettingsDialog_DateDisplay::wxPelgorModelSettingsDialog_DateDisplay(
    const tag_model_settings_context &context, wxWindow *parent, wxWindowID id, const wxPoint &pos,
    const wxSize &size, long style)
    : m_model(context.model)
{
    // CreatePage gets the window arguments and has to come before CreateControls, whose controls
    // need a parent window.
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    FinishPage();
}

void wxPelgorModelSettingsDialog_DateDisplay::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto add_row = [](wxFlexGridSizer *grid, wxWindow *box, long label, wxWindow *control) {
        grid->Add(new_label(box, label, false), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
    };
    wxWindow *box = nullptr;
    wxStaticBoxSizer *group = MakeGroupBox(top, key_ms_date_display, &box);
    auto *grid = new wxFlexGridSizer(2, wxSize(5, 5));
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, 5);
    m_label = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             wxS("text"));
    add_row(grid, box, key_ms_date_time_label, m_label);
    wxArrayString formats;
    for (const char *format : date_formats) formats.Add(wxString::FromUTF8(format));
    m_format = new wxComboBox(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, formats,
                              wxCB_DROPDOWN, wxDefaultValidator, wxS("comboBox"));
    add_row(grid, box, key_ms_date_format, m_format);

    wxWindow *base_box = nullptr;
    wxStaticBoxSizer *base_group = MakeGroupBox(top, key_ms_date_base, &base_box);
    auto *base_grid = new wxFlexGridSizer(2, wxSize(5, 5));
    base_grid->AddGrowableCol(1);
    base_group->Add(base_grid, 0, wxEXPAND | wxALL, 5);
    m_year = new wxTextCtrl(base_box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("text"));
    m_month = number_choice(base_box, 12);
    m_day = number_choice(base_box, 31);
    wxArrayString units;
    // The position in this list is the stored date_time_unit, so the words must stay in the order
    // of time_unit_word. The loop ends at the first null word or after eight.
    for (int i = 0; i < 8 && time_unit_word(i); i++) units.Add(wxString::FromUTF8(time_unit_word(i)));
    m_unit = new wxChoice(base_box, wxID_ANY, wxDefaultPosition, wxDefaultSize, units, 0, wxDefaultValidator,
                          wxS("choice"));
    add_row(base_grid, base_box, key_ms_date_year, m_year);
    add_row(base_grid, base_box, key_ms_date_month, m_month);
    add_row(base_grid, base_box, key_ms_date_day, m_day);
    add_row(base_grid, base_box, key_eqed_units_label, m_unit);

    tag_model_settings *s = settings_of(m_model);
    // Without a record the controls stay unfilled, and OnDismiss returns at the same test.
    if (!s) return;
    tag_settings_lines *lines = settings_lines(s);
    m_label->ChangeValue(settings_wxstring(s, *settings_field<uint32_t>(s, settings_date_label_byte)));
    wxString format = settings_wxstring(s, lines->date_format);
    // A format from the file that is not in the list, compared with letter case, is put in front
    // so that the user can pick it again after trying another.
    if (m_format->FindString(format, true) == wxNOT_FOUND) m_format->Insert(format, 0);
    m_format->SetValue(format);
    // no base date yet: 2000-01-01 is offered
    bool has_base = lines->base_day != 0;
    m_year->ChangeValue(wxString::Format(wxS("%d"), has_base ? lines->base_year : 2000));
    // A stored month outside 1 to 12 shows as January, because month - 1 would be no valid index:
    // 0 would give -1 and 13 would give 12.
    m_month->SetSelection(has_base && lines->base_month >= 1 && lines->base_month <= 12 ? lines->base_month - 1 : 0);
    m_day->SetSelection(has_base && lines->base_day <= 31 ? lines->base_day - 1 : 0);
    // A unit beyond the list leaves the choice without a selection. OnDismiss sees that as -1 and
    // keeps the stored unit.
    if (lines->date_time_unit < m_unit->GetCount()) m_unit->SetSelection(lines->date_time_unit);
    // Taken after the controls are filled; an earlier snapshot would make an untouched page look
    // edited.
    m_shownBase = BaseText();
}

// Uses the year as typed and the raw selection indices, so the offered 2000-01-01 with unit 2
// reads "2000/0/0/2". It is meant for comparing with m_shownBase, not for display.
wxString wxPelgorModelSettingsDialog_DateDisplay::BaseText() const
{
    return wxString::Format(wxS("%s/%d/%d/%d"), m_year->GetValue(), m_month->GetSelection(), m_day->GetSelection(),
                            m_unit->GetSelection());
}

void wxPelgorModelSettingsDialog_DateDisplay::OnDismiss(wxCommandEvent &event)
{
    tag_model_settings *s = settings_of(m_model);
    if (!s) return;
    auto store_text = [&](uint32_t *field, const wxString &text) {
        // An unchanged text is not stored again, which also keeps it from marking the model as
        // changed.
        if (settings_wxstring(s, *field) == text) return;
        store_settings_wxstring(s, field, text, 0);
        MarkChanged(event);
    };
    store_text(settings_field<uint32_t>(s, settings_date_label_byte), m_label->GetValue());
    store_text(&settings_lines(s)->date_format, m_format->GetValue());
    // the base date the page shows is stored, the offered 2000-01-01 of a model without one
    // too; that offer alone is no change of the user's
    tag_settings_lines *lines = settings_lines(s);
    long year = 0;
    // ToLong fails unless the whole trimmed text is a number, so an empty field or "20x5" keeps
    // the stored year.
    int32_t new_year = m_year->GetValue().Strip(wxString::both).ToLong(&year) ? static_cast<int32_t>(year)
                                                                               : lines->base_year;
    auto new_month = static_cast<uint8_t>(m_month->GetSelection() + 1);
    auto new_day = static_cast<uint8_t>(m_day->GetSelection() + 1);
    int unit = m_unit->GetSelection();
    auto new_unit = static_cast<uint8_t>(unit >= 0 ? unit : lines->date_time_unit);
    const bool differs = new_year != lines->base_year || new_month != lines->base_month ||
                         new_day != lines->base_day || new_unit != lines->date_time_unit;
    lines->base_year = new_year;
    lines->base_month = new_month;
    lines->base_day = new_day;
    lines->date_time_unit = new_unit;
    // Both tests are needed. An untouched offer differs from the record but not from the snapshot,
    // while a year edited from "2000" to " 2000" differs from the snapshot but not from the
    // record. Neither marks the model as changed.
    if (differs && BaseText() != m_shownBase) MarkChanged(event);
}
