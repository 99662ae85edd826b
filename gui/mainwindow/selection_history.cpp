// The selection history of workbench variables with its docking pane, and what the control
// panel's pages ask the window for: the toggle of a display run, a view by name and the
// window's model made the engine's current one.
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/gv.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/display_run_toggle.h"
#include "gui/output/wxPelgorVariableList.h"

void wxPelgorTopWindow::RecordSelectionHistory()
{
    // letter case counts: a differently written subscript is another entry
    if (m_workbench.empty() || m_selectionHistoryPaused) return;
    if (!m_workbenchHistory.empty() && m_workbenchHistory.back() == m_workbench) return;
    m_workbenchHistory.push_back(m_workbench);
    m_workbenchHistoryPos = static_cast<int>(m_workbenchHistory.size()) - 1;
    if (m_variableListPane) m_variableListPane->UpdateControls(true);
}

wxString wxPelgorTopWindow::GetWorkbenchHistoryVar(int index)
{
    if (index < 0 || index >= static_cast<int>(m_workbenchHistory.size())) return wxString();
    return m_workbenchHistory[static_cast<size_t>(index)];
}

void wxPelgorTopWindow::OnSelectionHistoryClear()
{
    m_workbenchHistory.clear();
    m_workbenchHistoryPos = -1;
}

void wxPelgorTopWindow::OnShowVariableList(wxCommandEvent &)
{
    CreateSelectionHistoryPane();
    if (!m_variableListPane) return;
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_variableListPane);
    if (pane.IsOk() && !pane.IsShown()) {
        pane.Show();
        m_auiManager.Update();
    }
}

void wxPelgorTopWindow::CreateSelectionHistoryPane()
{
    if (m_variableListPane || !m_part.model) return;
    m_variableListPane = new wxPelgorVariableList(this, 2, this, wxID_ANY, wxString(), wxDefaultPosition,
                                                  wxSize(400, 300), wxTAB_TRAVERSAL);
    const wxString &name = GetMessageText(key_variable_list);
    wxAuiPaneInfo info;
    // the dock would give the pane a third of the window at most, and the page's kinds box
    // keeps its width: the list, which gives way, was left a sliver
    const wxSize room = m_variableListPane->GetBestSize();
    // closing hides the pane, so its filters and the window's pointer stay good
    info.Name(name).Caption(wxStripMenuCodes(name)).Show().CloseButton(true).DestroyOnClose(false)
        .LeftDockable(true).RightDockable(true).TopDockable(false).BottomDockable(false).Right().Position(1)
        .BestSize(room).MinSize(wxSize(room.x, -1));
    m_auiManager.AddPane(m_variableListPane, info);
    m_auiManager.Update();
    m_variableListPane->UpdateControls(true);
    UpdateKeyInputWindows();
}

wxString wxPelgorTopWindow::GetModelFolder()
{
    return m_modelPath.empty() ? wxString() : wxFileName(m_modelPath).GetPath();
}

bool wxPelgorTopWindow::ToggleDisplayRun(const wxString &name)
{
    if (!m_part.model) return false;
    // a run reads the display runs while it goes on
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return false;
    }
    // a bare file name is found in the model's folder by the engine
    return toggle_display_run(m_part.model, name) != toggle_failed;
}

void wxPelgorTopWindow::ShowViewByName(const wxString &name)
{
    model_hnd model = m_part.model;
    int count = model && model_head(model) ? model_head(model)->sketch_view_count : 0;
    for (int v = 0; v < count; v++) {
        tag_sketch_view *view = sketch_view_at(model, v);
        if (view && wxString::FromUTF8(view_record(view)->name) == name) {
            SwitchToView(v);
            return;
        }
    }
}

void wxPelgorTopWindow::MakeModelCurrent()
{
    // an open on a worker builds its model as the current one: it is not switched under it
    if (!m_part.model || session_model() == m_part.model || model_open_in_progress()) return;
    // the path as the name too: relative names (its runs among them) resolve in the folder of
    // this window's model, not in that of the model made current before it
    const wxScopedCharBuffer text = m_modelPath.utf8_str();
    const char *path = m_modelPath.empty() ? nullptr : text.data();
    set_current_model(m_part.model, this, 0, path, path);
}
