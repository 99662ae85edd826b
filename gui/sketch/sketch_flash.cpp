// The sketch panel's flash graphs: a small behaviour graph for every variable word of the
// shown view (but lookups, Time and constants that neither the model's options nor a test
// input ask for) over every display run, read once when built and registered so that the
// live run's series follow each re-simulation.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include <string>

#include "engine/files/live_overrides.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/session/display_runs.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/analysis/tool_variable_list.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/run_mode.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/live_registry.h"
#include "gui/output/model_texts.h"
#include "gui/sketch/live_options.h"
#include "gui/sketch/sketch_records.h"

namespace {

// The model's display options ask for graphs of constants too.
bool graphs_constants(model_hnd model)
{
    const tag_model_block *head = model_head(model);
    return head && (head->byte_269 & display_option_live_constants);
}

// Whether a word of variable sym gets a flash graph: constants have their sliders instead
// unless constants asks for them or a test input of time drives them, lookups and Time
// have no behaviour of their own.
bool graphed_symbol(model_hnd model, uint32_t sym, bool constants)
{
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || e->type == UNCHANGABLE_CONSTANT || e->type == LOOKUP) return false;
    if (e->type == CONSTANT && !constants && !override_shows_behaviour(live_override_function_of(model, sym)))
        return false;
    const char *name = symbol_display_name(model, sym, 0);
    return !(name && wxString::FromUTF8(name).IsSameAs(wxS("Time"), false));
}

// What every flash graph of one build reads: the model, its settings, the time base, the
// number of display runs and the one the live run writes.
struct flash_context {
    model_hnd model = nullptr;
    tag_model_settings *settings = nullptr;
    wxString timeBase;
    int runs = 0;
    int liveRun = -1;
    bool constants = false;
};

flash_context make_flash_context(model_hnd model, int liveRun)
{
    flash_context c;
    c.model = model;
    c.settings = GetModelSettingsRecord(model);
    c.timeBase = time_base_name(c.settings);
    c.runs = c.settings ? display_run_count(c.settings) : 0;
    c.liveRun = liveRun;
    c.constants = graphs_constants(model);
    return c;
}

// The flash graph of the word of sym at object index over every display run, its live
// run's series registered for owner; false (graph untouched) when the variable has no value.
bool build_flash_graph(const void *owner, const flash_context &c, uint32_t sym, int index, FlashGraph &graph)
{
    // a subscripted variable shows its first element
    const char *name = symbol_display_name(c.model, sym, 1);
    std::string unused;
    std::vector<std::string> references =
        tool_variable_list(c.model, name ? name : "", tool_list_variable, &unused, true, true);
    if (references.empty()) return false;
    const wxString reference = wxString::FromUTF8(references.front().c_str());
    int64_t slot = 0;
    if (!var_slot_from_name(c.model, references.front().c_str(), nullptr, &slot, 0, 0) || slot <= 0) return false;
    for (int r = 0; r < c.runs; r++) {
        GraphSeries s = GetVarData(display_run_entry(c.settings, r)->run_index, reference, false, c.timeBase, true);
        s.baseY = s.y;
        s.paletteIndex = r;
        s.varReference = reference;
        s.timeBaseName = c.timeBase;
        graph.series.push_back(std::move(s));
        if (r == c.liveRun) RegisterFlashSeries(owner, reference, slot, index, r);
    }
    if (c.runs == 0) {
        GraphSeries empty;
        empty.varReference = reference;
        empty.timeBaseName = c.timeBase;
        graph.series.push_back(empty);
        RegisterFlashSeries(owner, reference, slot, index, 0);
    }
    FinishFlashGraphRanges(graph);
    return true;
}

}  // namespace

void wxPelgorSketchPanel::RebuildFlashGraphs()
{
    m_flashGraphs.clear();
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view || !part->model) return;
    const flash_context c = make_flash_context(part->model, EmbeddingLiveRun());
    for (int i = 1; i < part_next_index(part); i++) {
        const tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable) continue;
        uint32_t sym = word_symbol(view, i);
        if (!graphed_symbol(c.model, sym, c.constants) || HasOverrideSlider(i)) continue;
        FlashGraph graph;
        if (build_flash_graph(this, c, sym, i, graph)) m_flashGraphs[i] = std::move(graph);
    }
}

void wxPelgorSketchPanel::UpdateFlashGraph(int index)
{
    EraseFlashGraph(index);
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    const tag_node_object *word = view ? GetSketchNode(view, index) : nullptr;
    if (!word || word->kind != sketch_kind_variable || !part->model) return;
    if (m_host->GetRunMode() != run_mode_live && !m_host->ShowsBehaviour()) return;
    const flash_context c = make_flash_context(part->model, EmbeddingLiveRun());
    uint32_t sym = word_symbol(view, index);
    if (!graphed_symbol(c.model, sym, c.constants) || HasOverrideSlider(index)) return;
    FlashGraph graph;
    if (build_flash_graph(this, c, sym, index, graph)) m_flashGraphs[index] = std::move(graph);
}

// A slider override's slider takes the place of the word's graph.
bool wxPelgorSketchPanel::HasOverrideSlider(int index) const
{
    auto slider = m_live.GetSliders().find(index);
    return slider != m_live.GetSliders().end() && slider->second.from_override;
}

bool wxPelgorSketchPanel::drawWordFlashGraph(wxDC &dc, const tag_node_object *word, int index)
{
    auto found = m_flashGraphs.find(index);
    if (found == m_flashGraphs.end()) return false;
    // behind the word's text, which keeps its colours
    static const wxFont label_font(wxFontInfo(7));
    const wxColour text = dc.GetTextForeground();
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    const wxFont font = dc.GetFont();
    // in live mode the model's display options may ask for the values at the graph's ends
    tag_model_window_part *part = m_host && m_host->GetRunMode() == run_mode_live ? m_host->GetSketchSpecific() : nullptr;
    const tag_model_block *head = part ? model_head(part->model) : nullptr;
    const bool labels = head && (head->byte_269 & display_option_live_values);
    drawFlashGraph(dc, found->second, word, false, this, labels, &label_font);
    set_text_foreground_if_changed(dc, text);
    set_pen_if_changed(dc, pen);
    set_brush_if_changed(dc, brush);
    set_font_if_changed(dc, font);
    return !found->second.series.empty();
}
