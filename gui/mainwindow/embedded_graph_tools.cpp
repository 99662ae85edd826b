// What the sketch's output objects ask of the main window: running a graph or table tool of
// the analysis tool bar for an object, while the sketch panel is the tool's output target.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include "engine/analysis/tool_registry.h"
#include "engine/runtime/session_record.h"
#include "engine/session/session.h"
#include "gui/mainwindow/wxPelgorToolBar.h"

namespace {
constexpr uint8_t tool_class_graph = 5;
constexpr uint8_t tool_class_table = 6;
}  // namespace

bool wxPelgorTopWindow::RunEmbeddedGraphTool(const wxString &name)
{
    tool_hnd tool = nullptr;
    if (!m_part.model || wxPelgorToolBar::FindAnalysisToolByName(name, &tool) < 0 || !tool) return false;
    // other tools' output would open windows of its own: it is not drawn on the sketch
    const tag_tool_rec *record = tool_record(tool);
    if (!record || (record->tool_class != tool_class_graph && record->tool_class != tool_class_table)) return false;
    MakeShownModelCurrent();
    run_analysis_tool(m_part.model, tool, nullptr, {session_preferences(), session_live_state()});
    return true;
}
