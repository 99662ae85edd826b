/*
 * Keeps the opened symbols in a vector with a marker on the current one. The marker is a signed
 * 64-bit number, so -1 and positions past the end compare correctly with the list's size. A move
 * tests its bounds before it changes the marker, so a refused move leaves it in place.
 */
#include "gui/equations/equation_history.h"

#include <algorithm>

#include <wx/menu.h>

#include "engine/model/display_names.h"

void equation_history::Add(uint32_t symbol)
{
    if (!m_entries.empty() && m_entries.back() == symbol) return;
    if (m_entries.size() >= capacity) m_entries.erase(m_entries.begin());
    m_entries.push_back(symbol);
    m_marker = static_cast<int64_t>(m_entries.size()) - 1;
}

// Both answer as the moves would: a marker left outside the list by Clear moves nowhere.
bool equation_history::CanMoveBack() const
{
    return m_marker >= 1 && m_marker < static_cast<int64_t>(m_entries.size());
}

bool equation_history::CanMoveForward() const
{
    return m_marker >= 0 && m_marker + 1 < static_cast<int64_t>(m_entries.size());
}

uint32_t equation_history::MoveBack()
{
    if (m_marker < 1 || m_marker >= static_cast<int64_t>(m_entries.size())) return 0;
    return m_entries[--m_marker];
}

uint32_t equation_history::MoveForward()
{
    if (m_marker < 0 || m_marker + 1 >= static_cast<int64_t>(m_entries.size())) return 0;
    return m_entries[++m_marker];
}

uint32_t equation_history::EntryAt(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(m_entries.size()) ? m_entries[index] : 0;
}

void equation_history::AppendToMenu(model_hnd model, wxMenu *menu, bool backward) const
{
    if (!model) return;
    auto add = [&](int64_t i) {
        menu->Append(wxID_ANY, wxString::FromUTF8(symbol_display_name(model, m_entries[i], 1)),
                     wxString::Format(wxS("%d"), static_cast<int>(i)));
    };
    const int64_t n = static_cast<int64_t>(m_entries.size());
    if (backward) {
        // After Clear the marker may lie past the end, so std::min makes the walk start at the
        // last entry at most. With marker 3 in a list of 4 the items are 2, 1, 0.
        for (int64_t i = std::min(m_marker, n) - 1; i >= 0; i--) add(i);
    } else {
        for (int64_t i = m_marker + 1; i < n; i++) add(i);
    }
}
