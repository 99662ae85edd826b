// Recording undo points after changes and bringing them back: undo, redo and the return
// to the current point; the Edit menu names the step.
#include <set>

#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
void apply_geometry(tag_sketch_view *view, const std::map<uint64_t, std::vector<wxPoint>> &geometry)
{
    for (const auto &[index, values] : geometry) {
        unsigned char *record = GetSketchObject(view, static_cast<int>(index));
        if (!record || values.empty()) continue;
        if (record[2] >= sketch_kind_variable && values.size() == 2) {
            auto *node = reinterpret_cast<tag_node_object *>(record);
            node->x = static_cast<int16_t>(values[0].x);
            node->y = static_cast<int16_t>(values[0].y);
            node->width = static_cast<uint16_t>(values[1].x);
            node->height = static_cast<uint16_t>(values[1].y);
        } else if (record[2] == sketch_kind_arrow) {
            auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
            tag_arrow_point *p = arrow_points(arrow);
            for (int k = 0; k < arrow->n_points && k < static_cast<int>(values.size()); k++)
                p[k] = tag_arrow_point{static_cast<int16_t>(values[static_cast<size_t>(k)].x),
                                       static_cast<int16_t>(values[static_cast<size_t>(k)].y)};
        }
    }
}
}  // namespace

void wxPelgorTopWindow::LoadFromUR(int index, int view, bool view_changed, bool reselect)
{
    if (index < 0 || index >= m_undo.Count()) return;
    UndoPoint point = *m_undo.At(index);
    wxPelgorSketchPanel *panel = m_sketchWindow ? m_sketchWindow->GetSketchPanel() : nullptr;
    if (reselect && panel) {
        panel->SelectionClear();
        panel->SelectionChanged(true);
    }
    if (panel) panel->ResetToolState();
    if (point.m_kind == undo_kind_model && point.m_modelSnapshot) {
        model_hnd old = m_part.model;
        model_hnd fresh = duplicate_model(point.m_modelSnapshot, 0);
        if (!fresh) return;
        tag_model_block *from = model_head(old), *to = model_head(fresh);
        // the settings record and the analysis-tool entry belong to the window's model
        to->settings = from->settings;
        from->settings = nullptr;
        if (to->settings) to->settings->owner = fresh;
        to->tool_entry = from->tool_entry;
        from->tool_entry = 0;
        session_replace_model(old, fresh);
        m_part.model = fresh;
        free_model(old, 0);
        if (view >= model_head(fresh)->sketch_view_count)
            view = static_cast<int>(m_undo.At(index > 0 ? index - 1 : 0)->m_view);
        // the view the point was recorded on comes back as it was shown then; the
        // equations would give back a word the user removed from it alone
        ShowView(view, reselect, view == point.m_view);
    } else if (point.m_kind == undo_kind_geometry) {
        LoadFromUR(index - 1, static_cast<int>(point.m_view), view_changed, true);
        apply_geometry(part_view(&m_part), point.m_geometry);
        refresh_working_geometry(&m_part);
        if (view != point.m_view) ShowView(view, reselect);
    }
    m_undo.m_lastUndoKind = undo_kind_model;
    RefreshSubscriptsPanel();
    UpdateUndoRedoControls();
    UpdateTitle();
    if (panel) {
        panel->ClearDrawingCaches();
        panel->ResetVirtualSize();
        panel->Refresh();
    }
}

void wxPelgorTopWindow::ShowView(int view, bool clear_selection, bool as_shown)
{
    load_working_view(&m_part, m_part.model, view, as_shown);
    m_part.sketch_ready = true;
    // the load gave a cause a word and an equation: the model differs from its file
    if (m_part.load_changed_model) {
        m_undo.m_savedUndoPoint = -2;
        UpdateTitle();
    }
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    if (clear_selection) panel->SelectionClear();
    panel->ClearDrawingCaches();
    m_sketchWindow->ReloadViewList();
    panel->ResetVirtualSize();
    panel->CreateEmbeddedGraphs(0, -1);
}

void wxPelgorTopWindow::OnUndo(wxCommandEvent &)
{
    if (PassEditCommandToEditor(id_undo)) return;
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_undo_in_run), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    if (!m_sketchWindow || !m_part.model) return;
    if (m_undo.m_currentUndoPoint - 1 < 0) {
        wxMessageBox(GetMessageText(key_nothing_to_undo), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    int view = static_cast<int>(m_undo.Current()->m_view);
    // the sketch goes back to where the undone step found it on screen
    wxPoint shift = ScrollShiftOfStep(*m_undo.Current(), 1);
    m_undo.m_currentUndoPoint--;
    RestoreKeepingWhatIsSeen(m_undo.m_currentUndoPoint, view, true, shift);
    ReloadEquationEditor();
    RefreshFloatingPanels();
}

void wxPelgorTopWindow::OnRedo(wxCommandEvent &)
{
    if (PassEditCommandToEditor(id_redo)) return;
    if (IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_redo_in_run), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    if (!m_sketchWindow || !m_part.model) return;
    if (m_undo.m_currentUndoPoint + 1 >= m_undo.Count()) {
        wxMessageBox(GetMessageText(key_nothing_to_redo), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    m_undo.m_currentUndoPoint++;
    int view = static_cast<int>(m_undo.Current()->m_view);
    RestoreKeepingWhatIsSeen(m_undo.m_currentUndoPoint, view, true, ScrollShiftOfStep(*m_undo.Current(), -1));
    ReloadEquationEditor();
    RefreshFloatingPanels();
}

void wxPelgorTopWindow::ReloadCurrentURPoint()
{
    if (!m_part.model || m_undo.m_currentUndoPoint < 0) return;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    wxPoint shift = panel && m_undo.Current()->m_view == m_part.view_index ? panel->TakePendingScroll() : wxPoint();
    RestoreKeepingWhatIsSeen(m_undo.m_currentUndoPoint, m_part.view_index, false, shift);
    ReloadEquationEditor();
}

wxPoint wxPelgorTopWindow::ScrollShiftOfStep(const UndoPoint &point, int sign)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel) return wxPoint();
    wxPoint pending = panel->TakePendingScroll();
    if (point.m_view != m_part.view_index) return wxPoint();
    return pending + point.m_scrollDisplacement * sign;
}

void wxPelgorTopWindow::RestoreKeepingWhatIsSeen(int index, int view, bool reselect, const wxPoint &shift)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    bool same_view = view == m_part.view_index;
    wxString workbench = m_workbench;
    int level = m_part.hide_level;
    wxPoint anchor = panel ? panel->GetScrollAnchor() : wxPoint();
    std::set<int> selection;
    if (panel) selection = panel->GetSelection();
    model_hnd before = m_part.model;
    LoadFromUR(index, view, !same_view, reselect);
    // the settings record moved over to the restored model; the step's settings follow
    // it (a model that could not be restored keeps its settings as well)
    if (m_part.model != before) {
        const UndoPoint *shown = m_undo.At(m_undo.m_settingsPoint);
        settings_snapshot_restore(m_part.model, m_undo.At(index)->m_settings, shown ? &shown->m_settings : nullptr);
        m_undo.m_settingsPoint = index;
        RefreshRunNameFromModel();
    }
    if (same_view) m_part.hide_level = level;
    SetWorkBenchVar(workbench, false);
    if (!panel) return;
    // a selection kept through the restore (a geometry point starts from the model point
    // before it, which empties it) loses the objects that are no more
    if (!reselect) {
        panel->ClearSelectionSet();
        for (int i : selection)
            if (GetSketchObject(part_view(&m_part), i)) panel->SelectionAdd(i, false);
        panel->SelectionChanged(true);
    }
    // the origin moves of the restore itself are no edit of the user's
    panel->TakePendingScroll();
    if (same_view) panel->ScrollToAnchor(anchor + shift);
    panel->Refresh();
}

int wxPelgorTopWindow::GetCurrentUndoObjectIndex()
{
    const UndoPoint *point = m_undo.Current();
    return point && point->m_flags > 0 ? point->m_flags : -1;
}

void wxPelgorTopWindow::UndoLastStep()
{
    wxCommandEvent event(wxEVT_MENU, 0);
    OnUndo(event);
}
