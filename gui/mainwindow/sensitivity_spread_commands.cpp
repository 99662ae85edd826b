// Simulate > Sensitivity Graph and Sensitivity Statistics: the spread of the workbench
// variable over the simulations of the first sensitivity run shown, as a graph of its
// bounds over time and as the statistics table at FINAL TIME.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <wx/msgdlg.h>

#include "engine/analysis/tool_variable_list.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/output/OldPelgorWorkBenchSetter.h"
#include "gui/output/output_helpers.h"
#include "gui/output/output_windows_list.h"
#include "gui/app_support/sensitivity_output_messages.h"
#include "gui/output/sensitivity_outputs.h"
#include "gui/output/statistics_table.h"
#include "gui/output/tool_graphs.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/wxPelgorTableWindow.h"

namespace {
// The statistics table's percentiles, per mille.
constexpr int32_t spread_percentiles[8] = {50, 250, 500, 750, 950};
constexpr int time_final = 2;
}  // namespace

void wxPelgorTopWindow::BindSensitivitySpreadCommands()
{
    m_menuBar->BindCommandTo(this, id_sens_graph, [this](wxCommandEvent &) { ShowSensitivityGraph(); });
    m_menuBar->BindCommandTo(this, id_sens_statistics, [this](wxCommandEvent &) { ShowSensitivityStatistics(); });
}

// Both commands call this first. It shows the notice itself, so a caller just returns on false.
bool wxPelgorTopWindow::HasSpreadVariable()
{
    if (m_part.model && m_workbenchSymbol && !m_workbench.empty()) return true;
    wxMessageBox(GetMessageText(key_spread_no_variable), GetMessageText(key_notice_caption), wxOK | wxCENTRE, this);
    return false;
}

// Builds the graph window, places it, shows it and only then adds it to the list of output
// windows.
void wxPelgorTopWindow::ShowSensitivityGraph()
{
    if (!HasSpreadVariable()) return;
    wxPelgorGraphWindow *window = CreateSensitivityGraph(this, app_workbench_setter(), m_part.model, m_workbench);
    if (!window) return;
    // The new window is not in this list yet, so the search for a window of the same title cannot
    // find the window being placed.
    std::vector<wxWindow *> listed;
    for (wxPelgorOutputWindow *w : get_output_windows_list()) listed.push_back(w);
    PlaceLikeSameTitledWindow(window, GetRecordedTitle(window), listed, GetRecordedTitle);
    window->Show();
    window->graphWidget->RebuildGraph();
    window->UpdateMenuChecks();
    // Called before the new window is appended, so the list it works from holds only the earlier
    // windows.
    lower_latest_output_windows(nullptr);
    output_window_append(window);
}

void wxPelgorTopWindow::ShowSensitivityStatistics()
{
    if (!HasSpreadVariable()) return;
    std::string title;
    // The engine gives the names as UTF-8 text; they are converted one by one, in the same order,
    // for the table.
    std::vector<wxString> references;
    for (const std::string &r : tool_variable_list(m_part.model, std::string(m_workbench.utf8_str()), tool_list_variable,
                                                   &title, true, true))
        references.push_back(wxString::FromUTF8(r));
    // The percentiles are per mille, so 50 stands for 5 percent and 950 for 95 percent. Five of
    // the array's eight places are given; the language sets the other three to zero.
    wxPelgorTableWindow *window = create_statistics_table(this, app_workbench_setter(), m_part.model, references, m_workbench,
                                                          spread_percentiles, 1, time_final);
    if (!window) return;
    // The same order as for the graph: earlier windows are lowered first, then the table joins the
    // list. When no table was made, neither happens and the windows stay as they were.
    lower_latest_output_windows(nullptr);
    output_window_append(window);
}
