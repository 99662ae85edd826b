// The in-place name editor: placement, keys and focus, and the commit that makes a new
// variable word, gives a valve its flow word or renames a word's variable.
#include "gui/sketch/wxPelgorPopTextCtrl.h"

#include <algorithm>

#include <wx/msgdlg.h>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/game_values.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
constexpr int min_width = 60;
// The run's values are its own from this state on; before it the run buffers hold the
// values the next run starts from.
constexpr uint8_t sim_state_running = 4;
constexpr int slider_value_request = 2;  // the live request of a slider set at once

// Node codes the word tools give a new variable.
constexpr uint8_t node_constant = 23;
constexpr uint8_t node_level = 8;
constexpr uint8_t node_lookup = 26;
constexpr uint8_t node_rate = 18;
// The value slot of the constant whose word is object; -1 for any other record.
int64_t constant_word_slot(tag_model_window_part *part, int object)
{
    const tag_node_object *record = part ? GetSketchNode(part_view(part), object) : nullptr;
    if (!record || record->kind != sketch_kind_variable || !record->reference) return -1;
    const tag_sym_entry *e = sym_entry(part->model, static_cast<uint32_t>(record->reference));
    // the model's own count: before the first run the engine has none
    const tag_model_block *head = model_head(part->model);
    if (!e || !head || e->type != CONSTANT || e->first_slot < 0 ||
        e->first_slot >= static_cast<int64_t>(head->level_slot_count + head->aux_slot_count))
        return -1;
    return e->first_slot;
}

// The values a constant typed during the set-up goes into; null when there are none.
double *constant_values()
{
    return run_ctx->simulation_state < sim_state_running ? run_ctx->sess_vals : run_ctx->value_vector;
}
}  // namespace

wxPelgorPopTextCtrl::wxPelgorPopTextCtrl(wxPelgorSketchPanel *panel, int mode, int object,
                                         const wxPoint &window_point, const wxString &description, int tool)
    : m_panel(panel), m_object(object), m_tool(tool), m_mode(mode), m_description(description)
{
    tag_model_window_part *part = panel->GetHost() ? panel->GetHost()->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (mode == 0 && object) {
        uint32_t sym = word_symbol(view, panel->GetPairWordIndex(object));
        if (sym) m_initialText = wxString::FromUTF8(symbol_name_text(part->model, sym));
    }
    if (mode == slider_value_mode) {
        const double value = panel->GetLiveSketch().GetValue(object);
        if (value != missing_value) m_initialText = wxString::FromCDouble(value);
    }
    if (mode == gaming_value_mode) {
        // the value the held game has now
        const tag_sym_entry *e = part ? sym_entry(part->model, gaming_word_symbol(part->model, GetSketchNode(view, object)))
                                      : nullptr;
        if (e && run_ctx->value_vector && e->first_slot >= 0 && e->first_slot < run_ctx->n_slots)
            m_initialText = wxString::FromCDouble(run_ctx->value_vector[e->first_slot]);
    }
    if (mode == constant_value_mode) {
        const int64_t slot = constant_word_slot(part, object);
        const double *values = constant_values();
        if (slot >= 0 && values) m_initialText = wxString::FromCDouble(values[slot]);
    }
    Create(panel, wxID_ANY, m_initialText, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    wxSize size = GetSize();
    SetSize(window_point.x - size.x / 2, window_point.y - size.y / 2, size.x, size.y);
    FitToText();
    SelectAll();
    Bind(wxEVT_KEY_DOWN, &wxPelgorPopTextCtrl::OnEditorKey, this);
    Bind(wxEVT_TEXT, &wxPelgorPopTextCtrl::OnEditorText, this);
    Bind(wxEVT_TEXT_ENTER, &wxPelgorPopTextCtrl::OnEditorEnter, this);
    Bind(wxEVT_KILL_FOCUS, &wxPelgorPopTextCtrl::LostFocus, this);
}

void wxPelgorPopTextCtrl::FitToText()
{
    int text_width = 0, text_height = 0;
    GetTextExtent(GetValue() + wxS("MM"), &text_width, &text_height);
    int width = std::max(min_width, text_width + GetMargins().x + 10);
    wxRect r = GetRect();
    int old = r.width;
    SetSize(r.x - (width - old) / 2, r.y, width, -1);
}

void wxPelgorPopTextCtrl::OnEditorKey(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) Finished();
    else event.Skip();
}

void wxPelgorPopTextCtrl::OnEditorText(wxCommandEvent &event)
{
    FitToText();
    event.Skip();
}

void wxPelgorPopTextCtrl::OnEditorEnter(wxCommandEvent &)
{
    CommitName(false);
}

void wxPelgorPopTextCtrl::LostFocus(wxFocusEvent &event)
{
    if (m_ignoreFocusLoss) {
        event.Skip();
        return;
    }
    CommitName(true);
}

void wxPelgorPopTextCtrl::CommitGamingValue()
{
    double value;
    wxString text = GetValue();
    text.Trim(false).Trim(true);
    wxPelgorSketchHost *host = m_panel->GetHost();
    tag_model_window_part *part = host ? host->GetSketchSpecific() : nullptr;
    const uint32_t sym = part ? gaming_word_symbol(part->model, GetSketchNode(part_view(part), m_object)) : 0;
    const tag_sym_entry *e = sym ? sym_entry(part->model, sym) : nullptr;
    const bool stored = e && text.ToCDouble(&value) && set_gaming_value(e->first_slot, value) == 1;
    Finished();
    if (stored) host->GamingValueChanged();
}

void wxPelgorPopTextCtrl::CommitConstantValue()
{
    double value;
    wxString text = GetValue();
    text.Trim(false).Trim(true);
    wxPelgorSketchHost *host = m_panel->GetHost();
    const int64_t slot = constant_word_slot(host ? host->GetSketchSpecific() : nullptr, m_object);
    const bool read = slot >= 0 && text.ToCDouble(&value);
    Finished();
    if (!read) return;
    if (double *values = constant_values()) values[slot] = value;
    // the launch writes it again, after anything else typed for the same constant
    const long long key = slot;
    host->SetPendingConstantValue(key, value);
}

void wxPelgorPopTextCtrl::CommitSliderValue()
{
    double value = 0;
    wxString text = GetValue();
    text.Trim(false).Trim(true);
    const bool read = !text.empty() && text.ToCDouble(&value);
    // the slider may have gone (the live mode ended) while the text was typed
    const bool changed = read && m_panel->GetLiveSketch().SetValue(m_object, value);
    Finished();
    if (!read) return;
    if (changed) {
        m_panel->RefreshLiveSlider(m_object);
        if (wxPelgorSketchHost *host = m_panel->GetHost()) host->RequestLiveRunFromSketch(slider_value_request);
    }
    m_panel->ResetVirtualSize();
}

void wxPelgorPopTextCtrl::CommitName(bool from_focus_loss)
{
    if (m_closing) return;
    if (m_mode == slider_value_mode) {
        CommitSliderValue();
        return;
    }
    if (m_mode == gaming_value_mode) {
        CommitGamingValue();
        return;
    }
    if (m_mode == constant_value_mode) {
        CommitConstantValue();
        return;
    }
    wxString text = GetValue();
    text.Trim(false).Trim(true);
    wxPelgorSketchHost *host = m_panel->GetHost();
    tag_model_window_part *part = host ? host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!part || !view) {
        Finished();
        return;
    }
    uint32_t old_sym = 0;
    bool on_valve = false;
    if (m_object) {
        const tag_node_object *record = GetSketchNode(view, m_object);
        if (!record) return;  // the object went away: stay open until Escape
        if (record->kind == sketch_kind_valve) {
            int word = m_panel->GetPairWordIndex(m_object);
            if (word != m_object) old_sym = word_symbol(view, word);
            else on_valve = true;
        } else if (record->kind == sketch_kind_variable) {
            old_sym = static_cast<uint32_t>(record->reference);
        } else {
            // neither a word nor a valve: nothing this editor can name
            Finished();
            return;
        }
    }
    wxString message;
    uint32_t sym = host->ValidateVariableName(text, old_sym, &message);
    if (!sym && !message.empty()) {
        m_ignoreFocusLoss = true;
        wxMessageBox(message, wxS("Message"), wxOK | wxCENTRE);
        m_ignoreFocusLoss = false;
        if (from_focus_loss) Finished();
        return;
    }
    if (!sym) {
        Finished();
        if (!from_focus_loss) m_panel->ResetVirtualSize();
        return;
    }
    if (sym == old_sym) {
        int word = m_panel->GetPairWordIndex(m_object);
        m_panel->AutoSizeWord(word, true, true);
        m_panel->InvalidateObjectCaches(word);
        host->SetWorkBenchVar(wxString::FromUTF8(symbol_name_text(part->model, sym)), false);
        m_ignoreFocusLoss = true;
        host->URPoint(m_description, 1, -1);
    } else {
        host->SetWorkBenchVar(wxString::FromUTF8(symbol_name_text(part->model, sym)), true);
        m_panel->InvalidateObjectCaches(m_object);
        if (on_valve) {
            m_object = m_panel->AttachWordToValve(m_object, sym);
            // drawn as a flow, as a view read from a file marks its valves' words: a level's
            // starting equation lists its flows by this mark
            tag_sym_entry *entry = sym_entry(part->model, sym);
            if (entry && entry->sketch_byte == 0) entry->sketch_byte = node_rate;
        } else {
            int shape = 8;
            uint8_t type = 0;
            switch (m_tool) {
            case sketch_tool_variable: type = node_constant; break;
            case sketch_tool_stock: shape = 3; type = node_level; break;
            case sketch_tool_lookup: type = node_lookup; break;
            case sketch_tool_flow: type = node_rate; break;
            default: break;  // the variable keeps the type the engine gave it
            }
            if (type)
                if (tag_sym_entry *entry = sym_entry(part->model, sym)) entry->type = entry->sketch_byte = type;
            wxRect r = GetRect();
            wxPoint p = m_panel->DeviceToLogical(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
            int x = m_panel->ClampSketchCoordinate(p.x), y = m_panel->ClampSketchCoordinate(p.y);
            int index = new_word_record(view, sketch_kind_variable, x, y, sym, shape, 0x03, 0, wxPelgorSketchPanel::ShadowColour());
            if (tag_node_object *record = GetSketchNode(part_view(part), index)) record->label_position = -1;
            if (index) m_object = index;
        }
        bool keep_larger = m_tool == sketch_tool_variable || m_tool == sketch_tool_lookup || m_tool == sketch_tool_flow;
        m_panel->AutoSizeWord(m_object, keep_larger, true);
        m_panel->RefreshGeometry();
        m_ignoreFocusLoss = true;
        host->URPoint(m_description, 1, -1);
    }
    Finished();
    m_panel->ResetVirtualSize();
}

void wxPelgorPopTextCtrl::Finished()
{
    m_ignoreFocusLoss = true;
    if (m_closing) return;
    m_closing = true;
    if (m_panel->GetNameEditor() == this) m_panel->NameEditorClosed();
    wxPelgorSketchPanel *panel = m_panel;
    CallAfter([this, panel]() {
        Destroy();
        panel->Refresh();
        panel->Update();
        // a name editor opened meanwhile keeps the focus (taking it would commit it)
        if (!panel->GetNameEditor()) panel->SetFocus();
    });
}
