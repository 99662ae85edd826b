// How a sheet row's cells grow: up to the cell being set, by doubling as vectors do, but
// never past the row's known width, so a row that fills its width takes no more room than
// one made that wide at once, and a row that fills only its first cells takes no more.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

constexpr size_t first_cell_room = 8;

// Makes cells reach cell c (new ones filled with fill). width is the row's width when known
// (0 or less than c + 1 when not).
template <class T> void grow_to_cell(std::vector<T> &cells, size_t c, size_t width, const T &fill)
{
    if (c < cells.size()) return;
    if (c >= cells.capacity()) {
        // a first room of a few cells: a narrow sheet's rows are made once, at their width
        size_t room = std::max({c + 1, 2 * cells.capacity(), first_cell_room});
        if (width > c) room = std::min(room, width);
        cells.reserve(room);
    }
    cells.resize(c + 1, fill);
}
