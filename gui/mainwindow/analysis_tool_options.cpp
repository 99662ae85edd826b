// The analysis tool bar's tool options and toolbar editor, and the main window's Trovent
// windows.
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/msgdlg.h>

#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/session/model_state.h"
#include "engine/runtime/gv.h"
#include "engine/analysis/tool_set_file.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorRunsCompareOptions.h"
#include "gui/sens_to_all/wxPelgorSensToAllToolSettings.h"
#include "gui/tool_windows/wxPelgorTableOptions.h"
#include "gui/tool_windows/wxPelgorToolBarEditor.h"
#include "gui/tool_windows/tree_tool_options.h"
#include "gui/tool_windows/wxPelgorTroventTreePane.h"
#include "gui/app_support/run_mode.h"

namespace {
// Edits the tools of the analysis tool bar and opens and closes the tool windows. An accepted
// options dialog changes the tool itself, after which the tool set is written to its file and the
// button relabelled. The toolbar editor instead rebuilds the bar through a callback. Both work on
// tool set 0, which the Trovent window also receives.
constexpr int tool_table_number = 6, tool_runs_compare_number = 8, tool_sens_to_all_number = 17;
const wxSize trovent_size(300, 200);

// After an options OK: a set that has a file keeps it current at once (written beside,
// then renamed); one without waits for the editor's Save.
void write_changed_tool_set()
{
    tag_tool_set *set = tool_table(0);
    set->title_differs = 1;  // the table's unsaved-changes mark
    const char *file = tool_set_file_name(0);
    // Without a file name or slots the unsaved mark set above stays.
    if (!*file || !set->slots) return;
    std::vector<tag_tool_set_entry> entries;
    // Empty slots are left out, so the entries close up: a set of 2 rows of 3 with one empty slot
    // gives 5 entries.
    for (int slot = 0; slot < set->rows * set->per_row; slot++)
        if (set->slots[slot]) entries.push_back({set->slots[slot], -1});
    std::string path = file;
    // A failed write keeps the unsaved mark, so the change still counts as not saved.
    if (write_tool_set_file(path.c_str(), entries.data(), static_cast<int>(entries.size())) > 0)
        set->title_differs = 0;
}
}  // namespace

void wxPelgorToolBar::OnToolRightClickWorkerFunction(wxCommandEvent &event)
{
    wxAuiToolBarItem *item = FindTool(event.GetId());
    // A menu entry's id names no tool, so the tool that was last right-clicked is used.
    if (!item) item = FindTool(m_lastRightClickedToolId);
    if (!item) return;
    int slot = GetItemSlot(item);
    tool_hnd tool = ToolOfSlot(slot);
    if (!tool) return;
    // A bar without an owning main window uses its own parent for the dialogs.
    wxWindow *parent = m_owner ? static_cast<wxWindow *>(m_owner) : GetParent();
    int number = tool_record(tool)->tool_class;
    int result = wxID_CANCEL;
    if (number == tool_table_number) {
        wxPelgorTableOptions dialog(tool, parent);
        result = dialog.ShowModal();
    } else if (number == tool_runs_compare_number) {
        wxPelgorRunsCompareOptions dialog(tool, parent);
        result = dialog.ShowModal();
    } else if (number == tool_sens_to_all_number) {
        wxPelgorSensToAllToolSettings dialog(tool, parent);
        result = dialog.ShowModal();
    } else {
        // a tree tool keeps options that no dialog sets: the box says which
        wxString text = tree_tool_options_text(tool);
        if (text.empty()) text = GetMessageText(key_tw_no_options);
        wxMessageBox(text, GetMessageText(key_tw_message), wxOK | wxCENTRE, parent);
        return;
    }
    // Cancel leaves the file and the button as they were.
    if (result != wxID_OK) return;
    write_changed_tool_set();
    // the button shows the new name; the slots are unchanged
    SetToolLabel(item->GetId(), wxString::FromUTF8(tool_name(tool)));
    item->SetShortHelp(wxString::FromUTF8(tool_name(tool)));
    item->SetLongHelp(wxString::FromUTF8(tool_name(tool)));
    // The new label can change the button's width, so the bar must be laid out again before it is
    // redrawn.
    Realize();
    Refresh();
}

void wxPelgorToolBar::OpenToolbarEditor()
{
    wxWindow *parent = m_owner ? static_cast<wxWindow *>(m_owner) : GetParent();
    // The editor calls this to show its changes. The owner's rebuild also refreshes the tool
    // states and the pane size; a bar without an owner rebuilds only itself. False means the set
    // is not reloaded.
    wxPelgorToolBarEditor editor(parent, m_toolSetSelector, [this]() {
        if (m_owner)
            m_owner->RebuildAnalysisToolBar(false);
        else
            RebuildFromToolSet(false);
    });
    if (editor.ShowModal() != wxID_OK || !m_manager) return;
    wxAuiPaneInfo &pane = m_manager->GetPane(this);
    // GetPane returns an invalid pane, not null, for a window the manager does not know.
    if (!pane.IsOk()) return;
    // The number of tools may have changed, so the pane gets the size hint for its docking side;
    // Update then applies it.
    pane.BestSize(GetHintSize(pane.dock_direction));
    m_manager->Update();
}

void wxPelgorTopWindow::OpenTroventTree(int slot)
{
    model_hnd model = m_part.model;
    if (!model) return;
    // Unlike OnAnalysisTool, this has no exception for live mode.
    if (m_runMode != run_mode_idle) {
        wxMessageBox(GetMessageText(key_tw_run_holds_model), GetMessageText(key_tw_message), wxOK | wxCENTRE, this);
        return;
    }
    // The engine works on the session's model, so this window's model becomes current first. A
    // model without a path passes null. The converted path text lives until the call ends.
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr,
                          m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
    if (m_workbenchSymbol) set_workbench(model, m_workbenchSymbol);
    auto *pane = new wxPelgorTroventTreePane(model, this, trovent_size, tool_table(0), slot);
    // Listing the window lets ClosewxPelgorOutputToolWindow find it and destroy it later.
    output_window_append(pane);
    pane->Show();
}

void wxPelgorTopWindow::ClosewxPelgorOutputToolWindow(wxPelgorOutputToolWindow *window)
{
    // Taken off the list before it is destroyed, so the list keeps no dead pointer. A second call
    // for the same window finds nothing and destroys nothing.
    bool listed = output_window_erase(window);
    wxASSERT_MSG(listed, "ClosewxPelgorOutputToolWindow");
    if (listed) window->Destroy();
}
