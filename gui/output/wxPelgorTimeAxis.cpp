// The time-axis page: what it shows of the model's settings and how its controls change them.
#include "gui/output/wxPelgorTimeAxis.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"

// The model's settings and the session's label flags are the store, and the controls only mirror
// them. Handlers write the changed value there and then call UpdateControls, which reads
// everything back, so slider and spin fields follow each other. The model is asked of the host
// afresh each time, and no handle is kept between events. Creation only builds the controls; their
// real ranges and values arrive with the first UpdateControls.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorTimeAxis, wxWindow);

namespace {
constexpr uint8_t label_units_alone = 0x01;  // ticked name box clears it
constexpr uint8_t label_no_units = 0x02;     // ticked units box clears it
constexpr int spin_width = 60;

// The times are stored as doubles; reading here and writing in StoreTime must use the same type.
double settings_time(tag_model_settings *s, uint32_t byte) { return settings_value<double>(s, byte); }
}  // namespace

// The host is set before Create runs. A page made with the default constructor has none, which is
// why the other methods test m_topWindow before using it.
wxPelgorTimeAxis::wxPelgorTimeAxis(wxPelgorControlPanelHost *topWindow, wxWindow *parent, wxWindowID id,
                                   const wxString &caption, const wxPoint &pos, const wxSize &size, long style)
    : m_topWindow(topWindow)
{
    Create(parent, id, caption, pos, size, style);
    after_create_controls_hook(this);
}

bool wxPelgorTimeAxis::Create(wxWindow *parent, wxWindowID id, const wxString &, const wxPoint &pos,
                              const wxSize &size, long style)
{
    // Command events from the controls stop at this window and do not travel on to its parents, so
    // they have to be handled here.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // On failure no control has been made and the member pointers are still null.
    if (!wxWindow::Create(parent, id, pos, size, style, wxS("panel"))) return false;
    CreateControls();
    // Fits the window to its contents and makes that its minimum size; centring comes after
    // because it needs the final size.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre();
    Refresh();
    return true;
}

void wxPelgorTimeAxis::CreateControls()
{
    // The controls are children of the box, not of the page; their events pass up through the box
    // to the handlers bound on the page.
    auto *box = new wxStaticBox(this, wxID_ANY, GetMessageText(key_time_axis_page));
    auto *axis_label = new wxStaticText(box, wxID_ANY, GetMessageText(key_axis_variable));
    m_axisChoice = new wxChoice(box, wxID_ANY);
    m_axisChoice->SetName(GetMessageText(key_axis_variable));
    m_slider = new wxPelgorTripleSlider(box, wxID_ANY, 0, 100, 0, 100, wxDefaultPosition, FromDIP(wxSize(100, 75)));
    m_resetButton = new wxButton(box, wxID_ANY, GetMessageText(key_reset_settings));
    // Creation order is also tab order, so the fields are reached as start, current, end. The
    // range 0 to 100 is a placeholder until UpdateControls sets the model's.
    auto spin = [&](long key, wxStaticText **label) {
        *label = new wxStaticText(box, wxID_ANY, GetMessageText(key));
        auto *control = new wxSpinCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(spin_width), -1),
                                       wxSP_ARROW_KEYS, 0, 100, 0);
        control->SetName(GetMessageText(key));
        return control;
    };
    wxStaticText *start_label, *current_label, *end_label;
    m_startSpin = spin(key_axis_start, &start_label);
    m_currentSpin = spin(key_axis_current, &current_label);
    m_endSpin = spin(key_axis_end, &end_label);
    m_nameCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_label_names));
    m_unitsCheck = new wxCheckBox(box, wxID_ANY, GetMessageText(key_label_units));

    auto *page = new wxBoxSizer(wxHORIZONTAL);
    auto *column = new wxStaticBoxSizer(box, wxVERTICAL);
    // The column is the only item across, so any positive proportion would give it the full width.
    page->Add(column, 999, wxEXPAND | wxALL, 10);
    auto *row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(axis_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row1->Add(m_axisChoice, 10, wxEXPAND | wxALL, 5);
    column->Add(row1, 0, wxEXPAND | wxALL, 5);
    auto *row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(m_slider, 100, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row2->Add(m_resetButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(row2, 0, wxEXPAND | wxALL, 5);
    auto *row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(start_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row3->Add(m_startSpin, 10, wxEXPAND | wxALL, 5);
    row3->Add(current_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row3->Add(m_currentSpin, 10, wxEXPAND | wxALL, 5);
    row3->Add(end_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row3->Add(m_endSpin, 10, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(row3, 0, wxEXPAND | wxALL, 5);
    auto *row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(m_nameCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row4->Add(m_unitsCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(row4, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(page);

    // The spin fields share one event type and so do the check boxes; the ids tell them apart.
    // They are assigned at creation, so binding must follow it.
    Bind(wxEVT_CHOICE, &wxPelgorTimeAxis::OnAxisVariableChoice, this, m_axisChoice->GetId());
    Bind(wxEVT_SLIDER, &wxPelgorTimeAxis::OnSlider, this, m_slider->GetId());
    Bind(wxEVT_BUTTON, &wxPelgorTimeAxis::OnResetRange, this, m_resetButton->GetId());
    Bind(wxEVT_SPINCTRL, &wxPelgorTimeAxis::OnStartSpin, this, m_startSpin->GetId());
    Bind(wxEVT_SPINCTRL, &wxPelgorTimeAxis::OnCurrentSpin, this, m_currentSpin->GetId());
    Bind(wxEVT_SPINCTRL, &wxPelgorTimeAxis::OnEndSpin, this, m_endSpin->GetId());
    Bind(wxEVT_CHECKBOX, &wxPelgorTimeAxis::OnShowNameCheck, this, m_nameCheck->GetId());
    Bind(wxEVT_CHECKBOX, &wxPelgorTimeAxis::OnShowUnitsCheck, this, m_unitsCheck->GetId());
}

void wxPelgorTimeAxis::UpdateControls()
{
    // Cleared before the model is checked: without one the list is empty, while the other controls
    // keep what they last showed.
    m_axisChoice->Clear();
    model_hnd model = m_topWindow ? m_topWindow->GetCurrentModel() : nullptr;
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *st = model_state_fields(s);
    if (!st) return;
    // Holds back repainting while the list and fields are rebuilt, until the function returns.
    wxWindowUpdateLocker frozen(this);
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        // Only named time-base symbols are offered, in the order of the sorted symbol table.
        if (!e || !e->name || e->type != TIME_BASE) continue;
        m_axisChoice->Append(wxString::FromUTF8(symbol_display_name(model, sym, 0)));
    }
    // "Time" stands in when no axis symbol is set or it has no name. The search ignores case, and
    // if it fails the first entry is shown. This changes only the display: the stored symbol is
    // left as it is.
    wxString wanted = wxS("Time");
    if (sym_entry(model, st->time_base_symbol) && sym_entry(model, st->time_base_symbol)->name)
        wanted = wxString::FromUTF8(symbol_display_name(model, st->time_base_symbol, 0));
    int found = m_axisChoice->FindString(wanted, false);
    if (found != wxNOT_FOUND)
        m_axisChoice->SetSelection(found);
    else if (!m_axisChoice->IsEmpty())
        m_axisChoice->SetSelection(0);

    double start = settings_time(s, settings_axis_start_byte);
    double end = settings_time(s, settings_axis_end_byte);
    double current = settings_time(s, settings_current_time_byte);
    // The limits cover both the saved times and the axis. Saved times 0 to 100 with an axis from
    // -5 to 50 give -5 to 100.
    double lower = std::min(start, st->range_first_saved);
    double upper = std::max(st->range_last_saved, end);
    // The range must be set before the values, or the fields would clamp them to the old limits.
    // The casts drop fractions, so 12.75 shows as 12, while the slider below gets the full value.
    // Setting values from code sends no spin event, so the handlers are not entered again.
    for (wxSpinCtrl *spin : {m_startSpin, m_currentSpin, m_endSpin})
        spin->SetRange(static_cast<int>(lower), static_cast<int>(upper));
    m_startSpin->SetValue(static_cast<int>(start));
    m_endSpin->SetValue(static_cast<int>(end));
    m_currentSpin->SetValue(static_cast<int>(current));
    // While the slider reports a move its own values are not set back into it; only the other
    // controls follow.
    if (!m_inSliderEvent) m_slider->SetValues(start, end, current, lower, upper);
    // The flags say what is left out, so the boxes show their opposite: 0 ticks both, 0x01 unticks
    // names alone, 0x03 unticks both.
    m_nameCheck->SetValue(!(session_axis_label_options() & label_units_alone));
    m_unitsCheck->SetValue(!(session_axis_label_options() & label_no_units));
}

void wxPelgorTimeAxis::AddKeyInputWindows(std::set<wxWindow *> &windows)
{
    windows.insert(m_startSpin);
    windows.insert(m_currentSpin);
    windows.insert(m_endSpin);
}

// Stores the value as given and does nothing without settings; callers refresh the page
// themselves.
void wxPelgorTimeAxis::StoreTime(uint32_t byte, double value)
{
    tag_model_settings *s = settings_of(m_topWindow ? m_topWindow->GetCurrentModel() : nullptr);
    if (s) set_settings_value<double>(s, byte, value);
}

void wxPelgorTimeAxis::OnAxisVariableChoice(wxCommandEvent &)
{
    int item = m_axisChoice->GetSelection();
    model_hnd model = m_topWindow ? m_topWindow->GetCurrentModel() : nullptr;
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *st = model_state_fields(s);
    if (item == wxNOT_FOUND || !st) return;
    // The entry's text is turned back into a symbol by name. If that gives no time-base symbol,
    // "Time" is used instead.
    uint32_t sym = find_symbol(model, scratch_strdup(m_axisChoice->GetString(item).utf8_str()), 0);
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || e->type != TIME_BASE) sym = find_symbol(model, scratch_strdup("Time"), 0);
    // the first axis chosen starts out over the runs' whole time range
    if (!st->time_base_symbol) {
        // A zero symbol means no axis was chosen yet, so this must run before the new one is
        // stored. A range of 0 to 60 gives start 0, with current and end at 60; later choices
        // leave the times alone.
        set_settings_value<double>(s, settings_axis_start_byte, st->range_start);
        set_settings_value<double>(s, settings_current_time_byte, st->range_end);
        set_settings_value<double>(s, settings_axis_end_byte, st->range_end);
    }
    st->time_base_symbol = sym;
    UpdateControls();
}

void wxPelgorTimeAxis::OnSlider(wxCommandEvent &event)
{
    m_inSliderEvent = true;
    // Indexed by the slider's thumb number: 0 start, 1 current, 2 end. SetValues takes its
    // arguments in another order, with end before current.
    static const uint32_t bytes[] = {settings_axis_start_byte, settings_current_time_byte, settings_axis_end_byte};
    int thumb = event.GetInt();
    // Any other thumb number stores nothing, though the page is still refreshed.
    if (thumb >= 0 && thumb <= 2) StoreTime(bytes[thumb], static_cast<float>(event.GetExtraLong()));
    UpdateControls();
    m_inSliderEvent = false;
}

void wxPelgorTimeAxis::OnResetRange(wxCommandEvent &)
{
    tag_model_settings *s = settings_of(m_topWindow ? m_topWindow->GetCurrentModel() : nullptr);
    tag_model_state_fields *st = model_state_fields(s);
    if (!st) return;
    // Repeated presses alternate between two ranges. With runs over 0 to 100 and saved times 20 to
    // 80, an axis of 5 to 50 goes to 0 to 100, then 20 to 80, then back. The exact comparison
    // works because the stored times were copied from these same fields.
    bool at_runs = settings_time(s, settings_axis_start_byte) == st->range_start &&
                   settings_time(s, settings_axis_end_byte) == st->range_end;
    double start = at_runs ? st->range_first_saved : st->range_start;
    double end = at_runs ? st->range_last_saved : st->range_end;
    set_settings_value<double>(s, settings_axis_start_byte, start);
    set_settings_value<double>(s, settings_axis_end_byte, end);
    // The current time moves to the end of whichever range was picked.
    set_settings_value<double>(s, settings_current_time_byte, end);
    m_slider->ResetThumbs();
    UpdateControls();
}

void wxPelgorTimeAxis::OnStartSpin(wxSpinEvent &)
{
    // Stores a whole number, so a start of 12.75, shown as 12, becomes 13 after one step up. The
    // limits follow the stored value: with saved times from 0, raising a start of -5 to 0 makes 0
    // the lowest choice from then on.
    StoreTime(settings_axis_start_byte, m_startSpin->GetValue());
    UpdateControls();
}

void wxPelgorTimeAxis::OnCurrentSpin(wxSpinEvent &)
{
    // The current time does not take part in the limits, so changing it leaves the range of the
    // fields as it was.
    StoreTime(settings_current_time_byte, m_currentSpin->GetValue());
    UpdateControls();
}

void wxPelgorTimeAxis::OnEndSpin(wxSpinEvent &)
{
    // The upper limit follows in the same way: with saved times up to 100, lowering an end of 120
    // to 100 makes 100 the highest choice.
    StoreTime(settings_axis_end_byte, m_endSpin->GetValue());
    UpdateControls();
}

void wxPelgorTimeAxis::OnShowNameCheck(wxCommandEvent &)
{
    // The flag is the opposite of the tick. It belongs to the session and not to a model, so it is
    // set even when no model is there.
    session_set_axis_label_options(label_units_alone, !m_nameCheck->GetValue());
    UpdateControls();
}

void wxPelgorTimeAxis::OnShowUnitsCheck(wxCommandEvent &)
{
    // Passes the units bit alone, apart from the name flag.
    session_set_axis_label_options(label_no_units, !m_unitsCheck->GetValue());
    UpdateControls();
}
