// The sketch panel's flash graphs: a small behaviour graph for every variable word of the
// shown view (but constants, lookups and Time) over every display run, read once when
// built and registered so that the live run's series follow each re-simulation.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include <string>

#include "engine/files/display_runs.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/tools/tool_variable_list.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/live_registry.h"
#include "gui/sketch/sketch_records.h"

namespace {

// The model's time base: the settings' time-base variable, else Time.
wxString time_base_name(tag_model_settings *settings)
{
    uint32_t off = settings ? settings_value<uint32_t>(settings, settings_time_base_name_byte) : 0;
    const char *text = off ? settings_heap_text(settings, off) : nullptr;
    return text && *text ? wxString::FromUTF8(text) : wxString(wxS("Time"));
}

// Whether a word of variable sym gets a flash graph: constants have their sliders instead,
// lookups and Time have no behaviour of their own.
bool graphed_symbol(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || e->type == CONSTANT || e->type == UNCHANGABLE_CONSTANT || e->type == LOOKUP) return false;
    const char *name = symbol_display_name(model, sym, 0);
    return !(name && wxString::FromUTF8(name).IsSameAs(wxS("Time"), false));
}

}  // namespace

void wxPelgorSketchPanel::RebuildFlashGraphs()
{
    m_flashGraphs.clear();
    tag_model_window_part *part = m_host ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    if (!view || !part->model) return;
    model_hnd model = part->model;
    tag_model_settings *settings = GetModelSettingsRecord(model);
    const wxString timeBase = time_base_name(settings);
    const int runs = settings ? display_run_count(settings) : 0;
    const int liveRun = EmbeddingLiveRun();
    for (int i = 1; i < part_next_index(part); i++) {
        const tag_node_object *word = GetSketchNode(view, i);
        if (!word || word->kind != sketch_kind_variable) continue;
        uint32_t sym = word_symbol(view, i);
        if (!graphed_symbol(model, sym)) continue;
        // a slider override's slider takes the place of the graph
        auto slider = m_live.GetSliders().find(i);
        if (slider != m_live.GetSliders().end() && slider->second.from_override) continue;
        // a subscripted variable shows its first element
        const char *name = symbol_display_name(model, sym, 1);
        std::string unused;
        std::vector<std::string> references =
            tool_variable_list(model, name ? name : "", tool_list_variable, &unused, true, true);
        if (references.empty()) continue;
        const wxString reference = wxString::FromUTF8(references.front().c_str());
        int64_t slot = 0;
        if (!var_slot_from_name(model, references.front().c_str(), nullptr, &slot, 0, 0) || slot <= 0) continue;
        FlashGraph graph;
        for (int r = 0; r < runs; r++) {
            GraphSeries s = GetVarData(display_run_entry(settings, r)->run_index, reference, false, timeBase, true);
            s.baseY = s.y;
            s.paletteIndex = r;
            s.varReference = reference;
            s.timeBaseName = timeBase;
            graph.series.push_back(std::move(s));
            if (r == liveRun) RegisterFlashSeries(this, reference, slot, i, r);
        }
        if (runs == 0) {
            GraphSeries empty;
            empty.varReference = reference;
            empty.timeBaseName = timeBase;
            graph.series.push_back(empty);
            RegisterFlashSeries(this, reference, slot, i, 0);
        }
        FinishFlashGraphRanges(graph);
        m_flashGraphs[i] = std::move(graph);
    }
}

void wxPelgorSketchPanel::drawWordFlashGraph(wxDC &dc, const tag_node_object *word, int index)
{
    auto found = m_flashGraphs.find(index);
    if (found == m_flashGraphs.end()) return;
    // behind the word's text, which keeps its colours
    static const wxFont label_font(wxFontInfo(7));
    const wxColour text = dc.GetTextForeground();
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    const wxFont font = dc.GetFont();
    drawFlashGraph(dc, found->second, word, false, this, m_host && m_host->GetRunMode() == 1, &label_font);
    dc.SetTextForeground(text);
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SetFont(font);
}
