// Live overrides on the sketch: a variable whose value a test input of time replaces shows
// its behaviour inside its word in place of a slider, until its override or every override
// goes.
#include "gui/sketch/wxPelgorSketchPanel.h"

#include "engine/files/live_overrides.h"
#include "gui/sketch/sketch_records.h"
#include "gui/app_support/run_mode.h"

void wxPelgorSketchPanel::ApplyDrevlinOverride(int index)
{
    tag_model_window_part *part = m_host && m_host->GetRunMode() == run_mode_live ? m_host->GetSketchSpecific() : nullptr;
    tag_sketch_view *view = part_view(part);
    const tag_node_object *word = view ? GetSketchNode(view, index) : nullptr;
    if (!word || word->kind != sketch_kind_variable) return;
    if (override_shows_behaviour(live_override_function_of(part->model, word_symbol(view, index)))) m_live.Remove(index);
    // no override, or one of the slider kind: the word's slider comes back (the slider kind
    // makes its own slider from the entry's range here)
    else m_live.Build(part, index);
    UpdateFlashGraph(index);
    // the live dataset keeps a series once it is asked for: asking now fills the new graph
    // and makes the next runs save it
    ApplyLiveResults();
    Refresh();
}

void wxPelgorSketchPanel::OnDrevlinOverridesReset()
{
    m_flashGraphs.clear();
    m_live.Clear();
    // the sliders of the view are made anew, and with them the flash graphs
    UpdateDrevlinSliders();
}
