// The main window's analysis tool bar: its pane, its rebuilds, the docking commands of
// the tool bars' menus, and running a tool for the window's model.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <set>

#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/run_mode.h"
#include "gui/mainwindow/analysis_tool_options.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Tool numbers with an action of their own.
constexpr int tool_equations = 15;
constexpr int tool_sensitivity_to_all = 17;
constexpr int tool_tree = 1;

std::function<void(tag_hblk_head **)> tool_hook;
}  // namespace

void wxPelgorTopWindow::SetAnalysisToolHookForTest(std::function<void(tag_hblk_head **)> hook)
{
    tool_hook = std::move(hook);
}

void wxPelgorTopWindow::CreateAnalysisToolBar()
{
    m_analysisToolBar = new wxPelgorToolBar(this, &m_auiManager, 0, this, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_VERTICAL |
                                                               wxAUI_TB_GRIPPER | toolbar_label_style());
    m_analysisToolBar->SetName(GetMessageText(key_analysis_toolbar));
    m_analysisToolBar->RebuildFromToolSet(true);
    const wxString &name = GetMessageText(key_analysis_toolbar);
    m_auiManager.AddPane(m_analysisToolBar, wxAuiPaneInfo().Name(name).Caption(name).ToolbarPane().Left().Row(1)
                                                .TopDockable(true).BottomDockable(true).CloseButton(false));
    m_menuBar->BindCommandTo(this, id_toolbar_analysis, [this](wxCommandEvent &) {
        wxAuiPaneInfo &pane = m_auiManager.GetPane(m_analysisToolBar);
        if (!pane.IsOk()) return;
        pane.Show(!pane.IsShown());
        m_auiManager.Update();
    });
    for (int id = id_dock_analysis_top; id <= id_dock_analysis_bottom; id++)
        m_menuBar->BindCommandTo(this, id, [this](wxCommandEvent &event) {
            DockToolBar(m_analysisToolBar, event.GetId());
        });
}

void wxPelgorTopWindow::RebuildAnalysisToolBar(bool reload)
{
    if (!m_analysisToolBar) return;
    m_analysisToolBar->RebuildFromToolSet(reload);
    m_analysisToolBar->UpdateToolStates(conditions_now(GetMenuState()));
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_analysisToolBar);
    if (!pane.IsOk()) return;
    pane.best_size = m_analysisToolBar->GetHintSize(pane.dock_direction);
    m_auiManager.Update();
}

void wxPelgorTopWindow::DockToolBar(wxAuiToolBar *bar, int command)
{
    wxAuiPaneInfo &pane = m_auiManager.GetPane(bar);
    if (!pane.IsOk()) return;
    // the commands come in fours per bar: top, left, right, bottom
    switch ((command - id_dock_sketch_top) % 4) {
    case 0: pane.Top(); break;
    case 1: pane.Left(); break;
    case 2: pane.Right(); break;
    default: pane.Bottom(); break;
    }
    bar->SetWindowStyleFlag((bar->GetWindowStyleFlag() & ~(wxAUI_TB_VERTICAL | wxAUI_TB_HORIZONTAL)) |
                            (pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT
                                 ? wxAUI_TB_VERTICAL
                                 : wxAUI_TB_HORIZONTAL));
    bar->Realize();
    pane.best_size = bar->GetHintSize(pane.dock_direction);
    m_auiManager.Update();
}

void wxPelgorTopWindow::ClickAnalysisTool(int position)
{
    if (!m_analysisToolBar) return;
    // a key clicks between two idle updates: the tool's state is taken from the table now
    m_analysisToolBar->UpdateToolStates(ConditionsNow());
    m_analysisToolBar->ClickTool(position);
}

namespace {
// The engine's tools read the sketch selection from the selected bit of the shown view's
// objects (which the panel also sets as it paints) and the shown view from the settings:
// both follow the panel for the time of one run.
class engine_selection_copy {
public:
    engine_selection_copy(tag_model_window_part *part, wxPelgorSketchPanel *panel)
    {
        tag_model_settings *settings = model_head(part->model)->settings;
        tag_sketch_view *view = part_view(part);
        if (!settings || !view || !panel) return;
        m_settings = settings;
        m_savedView = settings_lines(settings)->current_view;
        settings_lines(settings)->current_view = static_cast<int16_t>(part->view_index);
        const std::set<int> &selection = panel->GetSelection();
        for (int i = 1; i < part_next_index(part); i++)
            if (unsigned char *record = GetSketchObject(view, i))
                record[3] = static_cast<unsigned char>((record[3] & ~object_selected) |
                                                       (selection.count(i) ? object_selected : 0));
    }
    ~engine_selection_copy()
    {
        if (m_settings) settings_lines(m_settings)->current_view = m_savedView;
    }

private:
    static constexpr unsigned char object_selected = 0x01;
    tag_model_settings *m_settings = nullptr;
    int16_t m_savedView = 0;
};
}  // namespace

void wxPelgorTopWindow::OnAnalysisTool(tag_tool_set *, tag_hblk_head **tool, int slot)
{
    model_hnd model = m_part.model;
    tag_tool_rec *record = tool_record(tool);
    // a tree tool opens a window of its own, which tells when a run holds the model
    if (record && record->tool_class == tool_tree && !tool_hook) {
        OpenTroventTree(slot);
        return;
    }
    // in live mode the tools show the live run, whose graphs and tables then follow it
    if (!model || !record || (m_runMode != run_mode_idle && !IsLiveSimulationOn())) return;
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr,
                          m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
    // the tools read the workbench variable from the engine's copy
    if (m_workbenchSymbol) set_workbench(model, m_workbenchSymbol);
    engine_selection_copy selection(&m_part, GetSketchPanel());
    if (tool_hook) {
        tool_hook(tool);
        return;
    }
    // the sensitivity-to-all tool opens the results window of the run shown first
    if (record->tool_class == tool_sensitivity_to_all) {
        OpenSensToAllTool(tool);
        return;
    }
    // the equation tool opens the editor, which the tool bar does not offer
    if (record->tool_class == tool_equations) return;
    run_analysis_tool(model, tool, nullptr, {session_preferences(), session_live_state()});
}
