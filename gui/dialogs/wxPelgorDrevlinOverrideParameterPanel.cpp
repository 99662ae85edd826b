// The live override editor of one element of a sketch object's variable.
#include "gui/dialogs/wxPelgorDrevlinOverrideParameterPanel.h"

#include <pthread.h>

#include <algorithm>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/live_overrides.h"
#include "engine/files/live_sliders.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"
#include "engine/runtime/sync.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/override_messages.h"

namespace {

constexpr int grid_rows = 7;
constexpr int grid_gap = 2;
constexpr int row_border = 2;
constexpr int box_border = 4;
constexpr int parameter_rows = 4;
constexpr int live_dataset = 0;
constexpr int series_lock_ms = 200;

wxString number_text(double v) { return wxString::FromUTF8(format_override_number(v)); }

bool is_passed_key(int code)
{
    if (code == WXK_BACK || code == ',' || code == '-' || code == '.' || (code >= '0' && code <= '9') || code == 'E' ||
        code == 'e' || code == WXK_DELETE)
        return true;
    if (code >= WXK_LEFT && code <= WXK_DOWN) return true;
    if ((code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) || code == WXK_NUMPAD_ENTER) return true;
    if ((code >= WXK_NUMPAD_LEFT && code <= WXK_NUMPAD_DOWN) || code == WXK_NUMPAD_DELETE) return true;
    return code == WXK_NUMPAD_MULTIPLY || code == WXK_NUMPAD_ADD || code == WXK_NUMPAD_SUBTRACT ||
           code == WXK_NUMPAD_DECIMAL || code == WXK_NUMPAD_DIVIDE;
}

// The variable of object index if its equation can be overridden: a variable word that is
// neither TIME nor a lookup.
uint32_t overridable_symbol(model_hnd model, tag_sketch_view *view, int index)
{
    if (!model || !view || index <= 0) return 0;
    tag_node_object *record = sketch_node(view, index);
    if (!record || record->kind != sketch_kind_variable) return 0;
    uint32_t symbol = word_symbol(view, index);
    tag_sym_entry *e = symbol ? sym_entry(model, symbol) : nullptr;
    if (!e || e->type == LOOKUP || e->first_slot < 0) return 0;
    const char *name = symbol_name_text(model, symbol);
    if (!name || compare_nocase(name, "Time") == 0) return 0;
    return symbol;
}

}  // namespace

wxPelgorDrevlinOverrideParameterPanel::wxPelgorDrevlinOverrideParameterPanel(wxWindow *parent,
                                                                             wxPelgorDrevlinOverrideHost *host,
                                                                             bool applies, const wxPoint &pos)
    : m_host(host), m_applies(applies)
{
    Create(parent, wxID_ANY, pos, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    Freeze();
    model_hnd model = m_host ? m_host->GetOverrideModel() : nullptr;
    char time_name[] = "Time";
    if (uint32_t time = model ? find_symbol(model, time_name, 0) : 0) m_timeUnits = get_wxstring_units(model, time, false);
    CreateControls();
    Thaw();
}

void wxPelgorDrevlinOverrideParameterPanel::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    m_box = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_ovr_box_none));
    wxWindow *box = m_box->GetStaticBox();
    m_grid = new wxFlexGridSizer(grid_rows, 2, grid_gap, grid_gap);
    m_grid->AddGrowableCol(1);
    m_elementLabel = new wxStaticText(box, wxID_ANY, GetMessageText(key_ovr_element_label));
    m_elementChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                   wxS("choice"));
    m_elementChoice->SetName(GetMessageText(key_ovr_element_label));
    m_kindLabel = new wxStaticText(box, wxID_ANY, GetMessageText(key_ovr_kind_label));
    wxArrayString items;
    for (int i = 0; i < n_override_kinds; i++) items.Add(GetMessageText(override_kind(i).item_message));
    m_kindChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                                wxS("choice"));
    m_kindChoice->SetName(GetMessageText(key_ovr_kind_label));
    // both choices as wide as the longest kind's name, with room for the arrow
    int widest = 0;
    for (const wxString &item : items) widest = std::max(widest, GetTextExtent(item).x);
    const wxSize choice_size(widest + GetCharHeight() * 3, m_kindChoice->GetBestSize().y);
    m_kindChoice->SetMinSize(choice_size);
    m_elementChoice->SetMinSize(choice_size);
    for (int f = 0; f < n_override_fields; f++) {
        m_labels[f] = new wxStaticText(box, wxID_ANY, wxString());
        m_fields[f] = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                     wxDefaultValidator, wxS("text"));
        m_labels[f]->Hide();
        m_fields[f]->Hide();
    }
    m_messageLine = new wxStaticText(box, wxID_ANY, wxString());
    m_messageLine->Hide();

    m_box->Add(m_grid, 1, wxEXPAND | wxALL, box_border);
    top->Add(m_box, 999, wxEXPAND | wxALL, box_border);
    SetSizer(top);
    ShowOverrideRows(0, false);
    UpdateRowLabels();
    UpdateKindControls();
    m_elementChoice->Disable();

    m_kindChoice->Bind(wxEVT_CHOICE, &wxPelgorDrevlinOverrideParameterPanel::OnKindChoice, this);
    m_elementChoice->Bind(wxEVT_CHOICE, &wxPelgorDrevlinOverrideParameterPanel::OnElementChoice, this);
    for (wxTextCtrl *field : m_fields) {
        field->Bind(wxEVT_CHAR, &wxPelgorDrevlinOverrideParameterPanel::OnFieldCharHook, this);
        field->Bind(wxEVT_TEXT, &wxPelgorDrevlinOverrideParameterPanel::OnParameterText, this);
        field->Bind(wxEVT_TEXT_ENTER, &wxPelgorDrevlinOverrideParameterPanel::OnParameterText, this);
        field->Bind(wxEVT_KILL_FOCUS, &wxPelgorDrevlinOverrideParameterPanel::OnFieldKillFocus, this);
    }
    top->SetSizeHints(this);
}

int wxPelgorDrevlinOverrideParameterPanel::GetKindItem() const { return m_kindChoice->GetSelection(); }

wxString wxPelgorDrevlinOverrideParameterPanel::GetMessageLine() const { return m_messageLine->GetLabel(); }

wxTextCtrl *wxPelgorDrevlinOverrideParameterPanel::GetField(int item, int row) const
{
    if (item < 1 || item >= n_override_kinds || row < 0 || row >= override_kind(item).n_rows) return nullptr;
    return m_fields[override_first_field(item) + row];
}

bool wxPelgorDrevlinOverrideParameterPanel::GetEntry(tag_test_input_entry *out) const
{
    if (!m_symbol) return false;
    *out = m_entry;
    return true;
}

tag_override_basis wxPelgorDrevlinOverrideParameterPanel::Basis() const
{
    tag_override_basis b = {run_ctx->initial_time, run_ctx->final_time, run_ctx->time_step, run_ctx->initial_time, run_ctx->final_time, false, 0, 0, 1};
    if (!m_symbol || m_slot < 0) return b;
    if (session_lock_run_values(series_lock_ms)) {
        float *times = nullptr, *values = nullptr;
        int32_t count = get_var_series(m_slot, &times, &values, -1, live_dataset, nullptr);
        if (count > 0 && times && values) {
            b.has_series = true;
            b.v = values[0];
            b.start = times[0];
            b.end = times[count - 1];
        }
        session_unlock_run_values();
    }
    model_hnd model = m_host ? m_host->GetOverrideModel() : nullptr;
    tag_sym_entry *e = model ? sym_entry(model, m_symbol) : nullptr;
    double now = run_ctx->sess_vals ? run_ctx->sess_vals[m_slot] : b.v;
    tag_slider_range range;
    if (e && default_slider_range(now, e->range_min, e->range_max, e->range_step, &range)) {
        b.slider_min = range.minimum;
        b.slider_max = range.maximum;
    }
    return b;
}

void wxPelgorDrevlinOverrideParameterPanel::PopulateFromSketchObject(int index, bool from_element_choice)
{
    model_hnd model = m_host ? m_host->GetOverrideModel() : nullptr;
    tag_sketch_view *view = m_host ? m_host->GetOverrideView() : nullptr;
    if (!from_element_choice) {
        if (index == 0 && m_host) index = m_host->GetOverrideCurrentObject();
        m_object = index > 0 ? index : -1;
        for (bool &shown : m_defaultsShown) shown = false;
    }
    const uint32_t symbol = overridable_symbol(model, view, m_object);
    if (!symbol) {
        m_symbol = 0;
        m_slot = -1;
        m_box->GetStaticBox()->SetLabel(GetMessageText(key_ovr_box_none));
        m_elementChoice->Clear();
        m_elementChoice->Disable();
        UpdateRowLabels();
        UpdateKindControls();
        Layout();
        return;
    }
    tag_sym_entry *e = sym_entry(model, symbol);
    if (!from_element_choice || symbol != m_symbol) {
        m_symbol = symbol;
        m_firstSlot = e->first_slot;
        m_variableUnits = get_wxstring_units(model, symbol, false);
        char **names = nullptr;
        int32_t n = expand_subscript_elements(model, symbol, &names, 1);
        m_elementChoice->Clear();
        for (int32_t k = 0; k < n && names; k++) m_elementChoice->Append(wxString::FromUTF8(names[k]));
        if (m_elementChoice->IsEmpty()) m_elementChoice->Append(wxString::FromUTF8(symbol_name_text(model, symbol)));
        m_elementChoice->SetSelection(0);
        m_elementChoice->Enable(m_elementChoice->GetCount() > 1);
    }
    const int element = std::max(0, m_elementChoice->GetSelection());
    m_slot = m_firstSlot + element;
    m_variableText = m_elementChoice->GetString(static_cast<unsigned>(element));
    if (!live_override_get(m_slot, &m_entry)) {
        m_entry = tag_test_input_entry{};
        m_entry.slot = m_slot;
        m_entry.symbol = m_symbol;
    }
    m_box->GetStaticBox()->SetLabel(GetMessageText(key_ovr_box_title) + wxS(": ") + m_variableText);
    ShowOverrideRows(override_item_of_function(m_entry.function), true);
    UpdateRowLabels();
    UpdateKindControls();
    Layout();
}

void wxPelgorDrevlinOverrideParameterPanel::ShowOverrideRows(int item, bool from_entry)
{
    m_grid->Clear(false);
    for (int f = 0; f < n_override_fields; f++) {
        m_fields[f]->Hide();
        m_labels[f]->Hide();
    }
    m_messageLine->Hide();
    const wxSizerFlags row_flags = wxSizerFlags().CenterVertical().Border(wxALL, row_border);
    const wxSizerFlags choice_flags = wxSizerFlags().Expand().CenterVertical();
    m_grid->Add(m_elementLabel, row_flags);
    m_grid->Add(m_elementChoice, choice_flags);
    m_grid->Add(m_kindLabel, row_flags);
    m_grid->Add(m_kindChoice, choice_flags);

    const tag_override_kind &kind = override_kind(item);
    const int first = override_first_field(item);
    double defaults[4] = {0, 0, 0, 0};
    const bool fill_defaults = !(from_entry && m_symbol) && item > 0 && !m_defaultsShown[item];
    if (fill_defaults) {
        override_defaults(item, Basis(), defaults);
        m_defaultsShown[item] = true;
    }
    m_showing = true;
    for (int r = 0; r < kind.n_rows; r++) {
        wxTextCtrl *field = m_fields[first + r];
        m_labels[first + r]->Show();
        field->Show();
        m_grid->Add(m_labels[first + r], row_flags);
        m_grid->Add(field, wxSizerFlags(row_flags).Expand());
        if (from_entry && m_symbol) field->ChangeValue(number_text(m_entry.p[kind.rows[r].entry]));
        else if (fill_defaults) field->ChangeValue(number_text(defaults[r]));
    }
    m_showing = false;
    // empty rows as tall as a field's, so the panel keeps its size whatever the kind
    const int row_height = m_fields[0]->GetBestSize().y + 2 * row_border;
    for (int r = kind.n_rows; r < parameter_rows; r++) {
        m_grid->Add(0, row_height);
        m_grid->Add(0, row_height);
    }
    m_messageLine->Show();
    m_grid->Add(m_messageLine, row_flags);
    m_grid->AddSpacer(0);
    m_kindChoice->SetSelection(item);
}

wxString wxPelgorDrevlinOverrideParameterPanel::RowLabel(const tag_override_row &row) const
{
    wxString text = GetMessageText(row.message);
    switch (row.label) {
    case override_label::value:
    case override_label::time: {
        const wxString &units = row.label == override_label::value ? m_variableUnits : m_timeUnits;
        // the texts end in " (" that the units close; without units there is nothing to close
        if (units.empty()) return text.BeforeLast('(').Trim() + wxS(" :");
        return text + units + wxS(") :");
    }
    case override_label::plain: return m_variableUnits.empty() ? text + wxS(" :") : text + wxS(" (") + m_variableUnits + wxS(") :");
    case override_label::rate: return text + wxS(" (%/") + m_timeUnits + wxS(")");
    }
    return text;
}

void wxPelgorDrevlinOverrideParameterPanel::UpdateRowLabels()
{
    m_messageLine->SetLabel(wxString());
    for (int item = 1; item < n_override_kinds; item++) {
        const tag_override_kind &kind = override_kind(item);
        for (int r = 0; r < kind.n_rows; r++) m_labels[override_first_field(item) + r]->SetLabel(RowLabel(kind.rows[r]));
    }
    // every label as large as the largest, so the panel keeps its width whatever the kind
    wxSize common(GetTextExtent(m_kindLabel->GetLabel()).x, 0);
    for (wxStaticText *label : m_labels) {
        const wxSize size = GetTextExtent(label->GetLabel());
        common.x = std::max(common.x, size.x);
        common.y = std::max(common.y, size.y);
    }
    for (wxStaticText *label : m_labels) label->SetMinSize(common);
    m_kindLabel->SetMinSize(wxSize(common.x, -1));
}

void wxPelgorDrevlinOverrideParameterPanel::UpdateKindControls()
{
    const bool on = m_symbol != 0;
    if (!on) ShowOverrideRows(0, false);
    m_kindLabel->Enable(on);
    m_kindChoice->Enable(on);
}

bool wxPelgorDrevlinOverrideParameterPanel::ReadOverrideFields()
{
    const int item = m_kindChoice->GetSelection();
    if (!m_symbol || item < 0) return false;
    const tag_override_kind &kind = override_kind(item);
    m_entry.function = kind.function;
    const int first = override_first_field(item);
    for (int r = 0; r < kind.n_rows; r++) {
        double v = 0;
        // a text that is no number leaves the number in use
        if (read_override_number(std::string(m_fields[first + r]->GetValue().utf8_str()), &v)) m_entry.p[kind.rows[r].entry] = v;
    }
    live_override_set(m_entry);
    return true;
}

void wxPelgorDrevlinOverrideParameterPanel::ValidateOverride()
{
    const long message = override_check(m_entry.function, m_entry.p, run_ctx->initial_time, run_ctx->final_time);
    m_messageLine->SetLabel(message ? GetMessageText(message) : wxString());
}

void wxPelgorDrevlinOverrideParameterPanel::ApplyOverride()
{
    if (!m_applies || !m_symbol) return;
    ReadOverrideFields();
    if (m_entry.function == 0) m_messageLine->SetLabel(wxString());
    else ValidateOverride();
    Layout();
    if (m_host) m_host->OverrideApplied(m_object);
}

void wxPelgorDrevlinOverrideParameterPanel::OnKindChoice(wxCommandEvent &)
{
    ShowOverrideRows(m_kindChoice->GetSelection(), false);
    m_grid->Layout();
    Layout();
    Refresh();
    ApplyOverride();
}

void wxPelgorDrevlinOverrideParameterPanel::OnElementChoice(wxCommandEvent &)
{
    if (m_symbol) PopulateFromSketchObject(m_object, true);
}

void wxPelgorDrevlinOverrideParameterPanel::OnParameterText(wxCommandEvent &)
{
    if (!m_showing) ApplyOverride();
}

void wxPelgorDrevlinOverrideParameterPanel::OnFieldCharHook(wxKeyEvent &event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_TAB || code == WXK_NUMPAD_TAB) {
        if (auto *field = dynamic_cast<wxWindow *>(event.GetEventObject()))
            field->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    if (is_passed_key(code)) event.Skip();
}

void wxPelgorDrevlinOverrideParameterPanel::OnFieldKillFocus(wxFocusEvent &event)
{
    event.Skip();
    const int item = m_kindChoice->GetSelection();
    if (!m_symbol || item < 1) return;
    const tag_override_kind &kind = override_kind(item);
    const int first = override_first_field(item);
    for (int r = 0; r < kind.n_rows; r++) {
        if (m_fields[first + r] != event.GetEventObject()) continue;
        double v = 0;
        // a field left with no readable number shows again the number the override uses
        if (!read_override_number(std::string(m_fields[first + r]->GetValue().utf8_str()), &v)) {
            m_showing = true;
            m_fields[first + r]->ChangeValue(number_text(m_entry.p[kind.rows[r].entry]));
            m_showing = false;
        }
    }
}
