// The main window's linear history of its model: undo points and the index of the point
// that describes what is shown now. The model counts as modified while that index differs
// from the index at the last save or open.
//
// Every point also keeps the settings a model file carries (engine/files/settings_snapshot.h).
// A step back or forward puts back the settings that step changed: each carried setting
// that differs between the point left and the point reached gets its value at the point
// reached; one the step did not change keeps its present value (a run name typed since
// stays when an equation edit is undone). The reference-mode sets are carried too. The
// window's own settings (loaded runs, the time axis, workbench, zoom, word lists) are
// never part of a step.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/files/settings_snapshot.h"
#include "engine/model/model_block.h"

enum { undo_kind_model = 1, undo_kind_geometry = 2 };
// Model copies beyond this many bytes in all drop the oldest points first, so long
// sessions on large models never run out of memory.
constexpr size_t undo_memory_budget = size_t(256) << 20;

// One entry of the history. A model point (kind 1) owns m_modelSnapshot; the list frees it
// when the point is dropped, so a copy of a point never frees it.
struct UndoPoint {
    wxString m_description;
    int64_t m_view = 0;
    wxPoint m_scrollDisplacement;
    int32_t m_kind = undo_kind_model;
    model_hnd m_modelSnapshot = nullptr;
    int32_t m_flags = -1;
    // kind 2: per object index of the view, the captured coordinate pairs
    std::map<uint64_t, std::vector<wxPoint>> m_geometry;
    tag_settings_snapshot m_settings;  // the carried settings after the step
    size_t m_bytes = 0;  // what the model copy and the settings take, for the budget
};

// The list with its indices. Only the GUI thread touches it.
class UndoPointList {
public:
    UndoPointList() = default;
    UndoPointList(const UndoPointList &) = delete;
    UndoPointList &operator=(const UndoPointList &) = delete;
    ~UndoPointList() { Clear(); }

    // Frees every snapshot and empties the list: index -1, last kind 1, nothing saved.
    void Clear();
    // Removes the points after the current one (the redo points), freeing their snapshots.
    void DropRedoPoints();
    // Appends point after the current one (call DropRedoPoints first) and makes it
    // current; the list owns its snapshot from now on. The oldest points go while the
    // copies exceed the memory budget; the first point kept is always a model copy.
    void Append(UndoPoint &&point);
    // The model as shown now is the saved one (a save or an open): saved and autosave
    // indices become the current index, and a following geometry point starts afresh.
    void MarkSaved();
    void MarkAutoSaved() { m_autoSaveUndoPoint = m_currentUndoPoint; }

    bool IsModified() const { return m_currentUndoPoint != m_savedUndoPoint; }
    // Points recorded since the last save or autosave.
    int ChangesSinceAutoSave() const { return m_currentUndoPoint - m_autoSaveUndoPoint; }
    int Count() const { return static_cast<int>(m_undoPoints.size()); }
    // The point at index, or null outside the list.
    UndoPoint *At(int index);
    UndoPoint *Current() { return At(m_currentUndoPoint); }

    std::vector<UndoPoint> m_undoPoints;
    int32_t m_currentUndoPoint = -1;
    int32_t m_savedUndoPoint = 0;
    int32_t m_autoSaveUndoPoint = 0;
    int32_t m_lastUndoKind = undo_kind_model;
    // The point whose settings the window's record holds (the one recorded or restored
    // last), -1 when that point left the list: the next restore then puts back all.
    int32_t m_settingsPoint = -1;

private:
    void TrimToBudget();
};

// The bytes a copy of the model takes (its blocks and views), for the budget.
size_t model_memory_bytes(model_hnd model);
