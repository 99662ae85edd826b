// What the sketch's output objects ask of the main window: running a graph tool of the
// analysis tool bar for an object (the sketch panel is then the tool's output target), and
// the workbench variable picked in an embedded graph.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include "engine/tools/tool_registry.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/output/SetWorkBenchVarCallbackClass.h"

namespace {

constexpr uint8_t tool_class_graph = 5;

// A variable picked in an embedded graph becomes the main window's workbench variable.
class embedded_workbench_setter : public SetWorkBenchVarCallbackClass {
public:
    void SetWorkBenchVar(const wxString &variable) override
    {
        if (wxPelgorTopWindow *main = wxGetApp().GetMainTopWindow(false)) main->SetWorkBenchVar(variable, true);
    }
};
embedded_workbench_setter workbench_setter;

}  // namespace

bool wxPelgorTopWindow::RunEmbeddedGraphTool(const wxString &name)
{
    tool_hnd tool = nullptr;
    if (!m_part.model || wxPelgorToolBar::FindAnalysisToolByName(name, &tool) < 0 || !tool) return false;
    // other tools' output still opens windows of its own: it is not drawn on the sketch
    const tag_tool_rec *record = tool_record(tool);
    if (!record || record->tool_class != tool_class_graph) return false;
    MakeShownModelCurrent();
    run_analysis_tool(tool, nullptr);
    return true;
}

SetWorkBenchVarCallbackClass *wxPelgorTopWindow::GetWorkBenchCallback() { return &workbench_setter; }
