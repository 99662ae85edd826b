// Recording undo points: the history list and the main window's recording entry points.
#include "gui/mainwindow/undo_points.h"

#include <wx/aui/auibar.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "engine/sketch/sketch_view.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"

namespace {
// Takes a handle, so both the handle and the block it points to may be null, and either counts as
// 0 bytes. The size field counts four-byte units: a size of 250 gives 1000 bytes.
size_t block_bytes(tag_hblk_head **h) { return h && *h ? static_cast<size_t>((*h)->size) * 4 : 0; }

// Geometry of the shown view: position and size of words, points of arrows.
void capture_geometry(tag_sketch_view *view, std::map<uint64_t, std::vector<wxPoint>> &geometry)
{
    // Without a view the count is 0 and nothing is captured. Slot 0 is skipped, so the map keys
    // are the record indices from 1 up.
    int count = view ? view_record(view)->object_count : 0;
    for (int i = 1; i < count; i++) {
        std::vector<wxPoint> &out = geometry[static_cast<uint64_t>(i)];
        out.clear();
        unsigned char *record = GetSketchObject(view, i);
        if (!record) continue;
        if (record[2] >= sketch_kind_variable) {
            auto *node = reinterpret_cast<tag_node_object *>(record);
            // A word takes two entries, position first and then width and height packed into a
            // wxPoint. An arrow has one entry per point, so the list can only be read together
            // with the kind of its record.
            out.emplace_back(node->x, node->y);
            out.emplace_back(node->width, node->height);
        } else if (record[2] == sketch_kind_arrow) {
            auto *arrow = reinterpret_cast<tag_arrow_object *>(record);
            const tag_arrow_point *p = arrow_points(arrow);
            for (int k = 0; k < arrow->n_points; k++) out.emplace_back(p[k].x, p[k].y);
        }
    }
}
}  // namespace

size_t model_memory_bytes(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return 0;
    // The model handle is itself a block and is counted with the heaps and pools hanging off its
    // head. The views are added one by one below, each with its pool and its own record.
    size_t total = block_bytes(model) + block_bytes(m->equation_heap) + block_bytes(m->text_pool) +
                   block_bytes(m->comment_pool) + block_bytes(m->name_pool) + block_bytes(m->record_pool) +
                   block_bytes(m->units_block);
    for (int i = 0; i < m->sketch_view_count; i++) {
        tag_view_record *v = view_record(sketch_view_at(model, i));
        total += block_bytes(v->pool) + static_cast<size_t>(v->capacity) * 4;
    }
    return total;
}

void UndoPointList::Clear()
{
    // The list owns the model copies through plain pointers, so each place that removes points
    // frees the copy before the point goes.
    for (UndoPoint &point : m_undoPoints)
        if (point.m_modelSnapshot) free_model(point.m_modelSnapshot, 0);
    m_undoPoints.clear();
    // -1 stands for an empty history. The first Append raises it to 0, which matches the saved
    // marks set below, so the first point counts as saved.
    m_currentUndoPoint = -1;
    m_savedUndoPoint = 0;
    m_autoSaveUndoPoint = 0;
    m_lastUndoKind = undo_kind_model;
    m_settingsPoint = -1;
}

void UndoPointList::DropRedoPoints()
{
    // With five points and the current one at 2, points 4 and 3 are freed from the back and three
    // remain.
    while (m_currentUndoPoint + 1 < Count()) {
        if (m_undoPoints.back().m_modelSnapshot) free_model(m_undoPoints.back().m_modelSnapshot, 0);
        m_undoPoints.pop_back();
    }
    if (m_settingsPoint >= Count()) m_settingsPoint = -1;
}

// Takes over the point and its model copy. The current point must be the last one, as after
// DropRedoPoints, or the raised index would not land on the new point.
void UndoPointList::Append(UndoPoint &&point)
{
    m_lastUndoKind = point.m_kind;
    m_undoPoints.push_back(std::move(point));
    // The copy now belongs to the list; the caller's point must not keep a second pointer to it.
    point.m_modelSnapshot = nullptr;
    m_currentUndoPoint++;
    m_settingsPoint = m_currentUndoPoint;
    TrimToBudget();
}

void UndoPointList::TrimToBudget()
{
    size_t total = 0;
    for (const UndoPoint &point : m_undoPoints) total += point.m_bytes;
    // the current point and everything after it stay; a geometry point needs the model
    // copy in front of it, so the oldest points go up to the next model copy
    while (total > undo_memory_budget && m_currentUndoPoint > 0) {
        // For kinds model, geometry, geometry, model, geometry with the current point at 4, cut
        // stops at 3: the first three go and the current index becomes 1.
        size_t cut = 1;
        while (cut < m_undoPoints.size() && m_undoPoints[cut].m_kind != undo_kind_model) cut++;
        // Cutting would take the current point as well, so the history stays over budget instead.
        if (static_cast<int>(cut) > m_currentUndoPoint) break;
        for (size_t i = 0; i < cut; i++) {
            total -= m_undoPoints[i].m_bytes;
            if (m_undoPoints[i].m_modelSnapshot) free_model(m_undoPoints[i].m_modelSnapshot, 0);
        }
        m_undoPoints.erase(m_undoPoints.begin(), m_undoPoints.begin() + static_cast<long>(cut));
        int n = static_cast<int>(cut);
        m_currentUndoPoint -= n;
        m_settingsPoint = m_settingsPoint >= n ? m_settingsPoint - n : -1;
        // a saved state that left the history can no longer be reached: modified
        m_savedUndoPoint = m_savedUndoPoint >= n ? m_savedUndoPoint - n : -2;
        m_autoSaveUndoPoint = m_autoSaveUndoPoint >= n ? m_autoSaveUndoPoint - n : -2;
    }
}

void UndoPointList::MarkSaved()
{
    m_savedUndoPoint = m_currentUndoPoint;
    m_autoSaveUndoPoint = m_currentUndoPoint;
    // The next key move then starts a point of its own instead of being merged into the saved one,
    // which would change the saved state unnoticed.
    m_lastUndoKind = undo_kind_model;
}

// Gives null outside the list. The pointer leads into the container, so it must not be kept across
// Append or a drop of points.
UndoPoint *UndoPointList::At(int index)
{
    if (index < 0 || index >= Count()) return nullptr;
    return &m_undoPoints[static_cast<size_t>(index)];
}

// Records the state after an edit; the state before it is what the preceding point holds. A model
// point keeps a whole copy, a geometry point only positions and sizes, and both keep the settings.
void wxPelgorTopWindow::URPoint(const wxString &description, int kind, int flags)
{
    // Comes first so that the merge below finds the current point at the back of the list.
    m_undo.DropRedoPoints();
    if (!m_part.model) return;
    UndoPoint point;
    point.m_description = description;
    point.m_view = m_part.view_index;
    point.m_kind = kind;
    point.m_flags = flags;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    point.m_scrollDisplacement = panel ? panel->TakePendingScroll() : wxPoint();
    point.m_settings = settings_snapshot_take(m_part.model);
    point.m_bytes = settings_snapshot_bytes(point.m_settings);
    if (kind == undo_kind_model) {
        point.m_modelSnapshot = duplicate_model(m_part.model, 0);
        point.m_bytes += model_memory_bytes(point.m_modelSnapshot);
    } else if (kind == undo_kind_geometry) {
        if (m_undo.m_lastUndoKind == undo_kind_geometry && m_undo.Count() > 0) {
            // key moves one after another are one step
            UndoPoint &last = m_undo.m_undoPoints.back();
            capture_geometry(part_view(&m_part), last.m_geometry);
            last.m_scrollDisplacement += point.m_scrollDisplacement;
            // Replaced, not added: the new settings take the place of the old ones in the same
            // point.
            last.m_bytes = point.m_bytes;
            last.m_settings = std::move(point.m_settings);
            m_undo.m_settingsPoint = m_undo.m_currentUndoPoint;
            UpdateUndoRedoControls();
            return;
        }
        capture_geometry(part_view(&m_part), point.m_geometry);
    } else {
        // a fault of the recorder: the point is kept, with nothing to restore
        wxLogError(GetMessageText(key_undo_bad_kind), wxS("URPoint"), kind);
    }
    // the edit changed the view: its arrows are laid out again
    refresh_working_geometry(&m_part);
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

// The order matters: the first point is recorded into an empty list, and only then can it be
// marked as the saved state.
void wxPelgorTopWindow::StartUndoHistory()
{
    m_undo.Clear();
    URPoint(GetMessageText(key_undo_initial), undo_kind_model, -1);
    m_undo.MarkSaved();
    UpdateTitle();
}

void wxPelgorTopWindow::UpdateUndoRedoControls()
{
    wxMenuBar *bar = GetMenuBar();
    wxMenuItem *undo = bar ? bar->FindItem(id_undo) : nullptr;
    wxMenuItem *redo = bar ? bar->FindItem(id_redo) : nullptr;
    // Point 0 is the starting state with nothing before it, so undo needs an index of at least 1.
    // With three points and the current one at 1, undo names point 1, the step to be taken back,
    // and redo names point 2.
    bool can_undo = m_undo.m_currentUndoPoint >= 1;
    bool can_redo = m_undo.m_currentUndoPoint + 1 < m_undo.Count();
    // the items name the step; whether they are offered the rules decide with the tools
    if (undo)
        undo->SetItemLabel(can_undo ? wxString::Format(GetMessageText(key_undo_named), m_undo.Current()->m_description)
                                    : GetMessageText(key_undo));
    if (redo)
        redo->SetItemLabel(can_redo ? wxString::Format(GetMessageText(key_redo_named),
                                                       m_undo.At(m_undo.m_currentUndoPoint + 1)->m_description)
                                    : GetMessageText(key_redo));
    UpdateMenus();
}
