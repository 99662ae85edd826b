// The two views of an import grid that the import layout dialog shows: the cells of one
// row, and the cells of one column down the first rows of the grid.
#pragma once

#include <string>
#include <vector>

struct tag_import_grid;

// The column view shows at most this many rows, then the suppression line.
constexpr int grid_column_view_rows = 100;

// One line per cell of row (0-based): "%3.3d| %s" with the 1-based column number and the
// cell's current text, "%3.3d| --" for a cell without text. No lines for a row the grid
// lacks.
std::vector<std::string> grid_row_lines(const tag_import_grid &grid, int row);
// One line per row of the first grid_column_view_rows rows, the same way with the 1-based
// row number and the cell of column (0-based): "--" where the row, its cell or its text
// is missing. A longer grid ends with the line "Further values suppressed".
std::vector<std::string> grid_column_lines(const tag_import_grid &grid, int column);
