// The back-and-forward list of the variables opened in the equation editor: at most 20
// symbol offsets and a marker on the one shown. The main window keeps one; the name panel
// steps through it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

class wxMenu;

class equation_history {
public:
    static constexpr size_t capacity = 20;
    // Appends symbol unless it is already the last entry; the oldest entry goes when the
    // list is full. Entries after the marker stay; the marker moves to the new last entry.
    void Add(uint32_t symbol);
    bool CanMoveBack() const;
    bool CanMoveForward() const;
    // One step back or forward: the entry there, or 0 (and no move) past either end.
    uint32_t MoveBack();
    uint32_t MoveForward();
    // The entry at index; 0 outside the list.
    uint32_t EntryAt(int64_t index) const;
    void SetCurrentMarker(int64_t index) { m_marker = index; }
    int64_t GetCurrentMarker() const { return m_marker; }
    // Empties the list; the marker keeps its value.
    void Clear() { m_entries.clear(); }
    const std::vector<uint32_t> &Entries() const { return m_entries; }
    // Appends one item per entry before the marker (backward, nearest first) or after it,
    // each with a new id, the variable's display name as label and the entry's index in
    // decimal as help string. Nothing without a model.
    void AppendToMenu(model_hnd model, wxMenu *menu, bool backward) const;

private:
    std::vector<uint32_t> m_entries;
    int64_t m_marker = -1;  // -1 while nothing is marked
};
