// The row and column views of an import grid.
#include "gui/classic/dialogs/import_grid_listing.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/import/sheet_format.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"

namespace {

// Turns cells of an import grid into numbered text lines, along one row or down one column, with
// one formatter shared by both walks. Index 6 prints as "007| ", and a null row, a negative cell
// or empty text prints as "--".
std::string cell_line(int number, const tag_grid_row *row, int cell)
{
    std::string text;
    if (row && cell >= 0) text = std::string(row->current(static_cast<size_t>(cell)));
    char head[16];
    snprintf(head, sizeof head, "%3.3d| ", number);
    return head + (text.empty() ? std::string("--") : text);
}

}  // namespace

std::vector<std::string> grid_row_lines(const tag_import_grid &grid, int row)
{
    std::vector<std::string> lines;
    // The pointer test comes last because it indexes the vector, which needs a row already known
    // to lie inside it.
    if (row < 0 || static_cast<size_t>(row) >= grid.rows.size() || !grid.rows[row]) return lines;
    const tag_grid_row *r = grid.rows[row].get();
    for (size_t c = 0; c < grid.row_reach(row); c++) lines.push_back(cell_line(static_cast<int>(c) + 1, r, static_cast<int>(c)));
    return lines;
}

std::vector<std::string> grid_column_lines(const tag_import_grid &grid, int column)
{
    std::vector<std::string> lines;
    const size_t shown = std::min<size_t>(grid.rows.size(), grid_column_view_rows);
    for (size_t r = 0; r < shown; r++) lines.push_back(cell_line(static_cast<int>(r) + 1, grid.rows[r].get(), column));
    // Exactly 100 rows give 100 lines and no notice; 101 rows give 100 lines and the notice.
    if (grid.rows.size() > shown) lines.emplace_back(GetResourceString(msg_fmtdlg_suppressed));
    return lines;
}
