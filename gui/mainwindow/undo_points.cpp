// Recording undo points: the history list and the main window's recording entry points.
#include "gui/mainwindow/undo_points.h"

#include <wx/log.h>
#include <wx/menu.h>

#include "gui/app/gui_messages.h"
#include "gui/app/gui_text.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void UndoPointList::Clear()
{
    for (UndoPoint &point : m_undoPoints)
        if (point.m_modelSnapshot) free_model(point.m_modelSnapshot, 0);
    m_undoPoints.clear();
    m_currentUndoPoint = -1;
    m_savedUndoPoint = 0;
    m_autoSaveUndoPoint = 0;
    m_lastUndoKind = undo_kind_model;
}

void UndoPointList::DropRedoPoints()
{
    while (m_currentUndoPoint + 1 < Count()) {
        if (m_undoPoints.back().m_modelSnapshot) free_model(m_undoPoints.back().m_modelSnapshot, 0);
        m_undoPoints.pop_back();
    }
}

void UndoPointList::Append(UndoPoint &&point)
{
    m_lastUndoKind = point.m_kind;
    m_undoPoints.push_back(std::move(point));
    point.m_modelSnapshot = nullptr;
    m_currentUndoPoint++;
}

void UndoPointList::MarkSaved()
{
    m_savedUndoPoint = m_currentUndoPoint;
    m_autoSaveUndoPoint = m_currentUndoPoint;
    m_lastUndoKind = undo_kind_model;
}

UndoPoint *UndoPointList::At(int index)
{
    if (index < 0 || index >= Count()) return nullptr;
    return &m_undoPoints[static_cast<size_t>(index)];
}

void wxPelgorTopWindow::URPoint(const wxString &description, int kind, int flags)
{
    m_undo.DropRedoPoints();
    if (!m_part.model) return;
    UndoPoint point;
    point.m_description = description;
    point.m_view = m_part.view_index;
    point.m_kind = kind;
    point.m_flags = flags;
    if (kind == undo_kind_model) {
        point.m_modelSnapshot = duplicate_model(m_part.model, 0);
    } else {
        // Geometry points come with keyboard moves on the sketch; until then any other
        // kind is a fault of the recorder. The point is kept, with nothing to restore.
        wxLogError(GetMessageText(key_undo_bad_kind), wxS("URPoint"), kind);
    }
    // the working copy of the view is read again from the changed model
    load_working_view(&m_part, m_part.model, m_part.view_index);
    m_undo.Append(std::move(point));
    UpdateUndoRedoControls();
    UpdateTitle();
}

void wxPelgorTopWindow::ClearUndoPoints()
{
    m_undo.Clear();
}

void wxPelgorTopWindow::RecordEngineUndoPoint()
{
    URPoint(GetMessageText(key_undo_engine_change), undo_kind_model, -1);
}

void wxPelgorTopWindow::StartUndoHistory()
{
    m_undo.Clear();
    URPoint(GetMessageText(key_undo_initial), undo_kind_model, -1);
    m_undo.MarkSaved();
    UpdateTitle();
}

void wxPelgorTopWindow::UpdateUndoRedoControls()
{
    // The Undo and Redo commands come with editing on the sketch; until then their menu
    // items stay disabled and nothing here changes.
}
