// Sheet imports by format: the import grid (the cell texts of a text, WK1, XLS or XLSX
// sheet), the format that says where names, times and subscripts are, format files,
// names files and substitution files, and the entry of the grid's values into an import
// model.
//
// Format file: one value per line, 26 lines, then the substitution entries up to the first
// empty line:
//   1 time name   2 rows to skip   3 columns to skip   4 names file
//   5 time start  6 time step      7 empty value (an empty line: none)
//   8-11 first row, first column, last row, last column (0-based)
//   12 time index  13 name index  14-21 subscript indexes 1 to 8 (-1 none)
//   22 use range  23 time mode  24 by columns  25 flags  26 combine series
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/import/cell_growth.h"
#include "engine/files/import/import_model.h"

// One row of the grid. The texts as read lie back to back in one pool per row (a cell
// costs 8 bytes besides its text); a substitution keeps the new text beside it. A row holds
// cells only up to the last one set: a sheet that names one far cell costs that row alone,
// not every row of its width (the grid's row_span says how far its rows reach).
struct tag_grid_row {
    // what a cell's lookup reads first, together at the front
    std::vector<uint32_t> length;   // per cell: its length; absent_cell where the sheet has none
    std::vector<uint32_t> offset;   // per cell: where its text starts in pool
    std::string pool;
    std::vector<std::pair<uint32_t, std::string>> substituted;  // current texts that differ

    static constexpr uint32_t absent_cell = UINT32_MAX;
    size_t size() const { return length.size(); }
    bool has(size_t c) const { return c < length.size() && length[c] != absent_cell; }
    std::string_view read(size_t c) const
    {
        return has(c) ? std::string_view(pool.data() + offset[c], length[c]) : std::string_view();
    }
    std::string_view current(size_t c) const
    {
        for (const auto &s : substituted)
            if (s.first == c) return s.second;
        return read(c);
    }
    // width: how far the row reaches when known, which it grows towards but never past
    void set(size_t c, std::string_view text, size_t width)
    {
        grow_to_cell(offset, c, width, uint32_t{0});
        grow_to_cell(length, c, width, absent_cell);
        offset[c] = static_cast<uint32_t>(pool.size());
        length[c] = static_cast<uint32_t>(text.size());
        pool.append(text);
    }
};

constexpr uint8_t grid_flag_names_file = 1;
constexpr uint8_t grid_flag_strip_quotes = 2;

struct tag_import_grid {
    std::vector<std::unique_ptr<tag_grid_row>> rows;  // null where the sheet has no row
    std::string source_text;  // names the data source for the layout dialog
    std::string time_name = "Time";
    std::string skip_rows, skip_columns, names_file;
    std::vector<std::string> substitutions;
    std::vector<std::pair<std::string, int32_t>> file_names;
    std::vector<double> times;
    std::vector<uint8_t> time_valid;
    double time_start = 0, time_step = 1, empty_value;
    std::vector<int32_t> skip_row_list, skip_column_list;
    int32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
    int32_t time_index = 0, name_index = 0;
    int32_t subscript_index[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t column_count = 0;
    // Cells every row reaches, set or not: a WK1 sheet's rows all reach its widest, so a
    // cell a row lacks takes the empty value; other rows end at their last cell.
    int32_t row_span = 0;
    int32_t time_count = 0;
    uint8_t use_range = 0, time_mode = 0, by_columns = 0, changed = 0, flags = grid_flag_strip_quotes;
    int32_t combine_series = 0;
    tag_import_grid();

    // The row, made empty when new (never more rows than the limit).
    tag_grid_row *row(int64_t r);
    // How many cells row r reaches: its own, or row_span when that is more; 0 for no row.
    size_t row_reach(int64_t r) const;
    void set_cell(int64_t r, int64_t c, std::string_view text, bool keep_first);
};

// The grid's defaults once its cells are read: last row and column from its size.
void set_grid_defaults(tag_import_grid *g, int by_columns);

int read_format_file(tag_import_grid *g, const char *path);
int write_format_file(tag_import_grid *g, const char *path);
int read_names_file(tag_import_grid *g);
int apply_substitution_file(tag_import_grid *g, const std::string &entry, int check_only);
// Enters the grid's values into the import model as data series.
void import_by_format(tag_import_model *im, tag_import_grid *g);

// Reads the cells of a sheet into the grid: mode 0 a delimited text file (the current line
// input), 1 a WK1 file, 3 an XLS or XLSX workbook (the sheet named in *sheet, which
// receives the name chosen). 1, or -1 after a message.
int read_sheet_grid(tag_import_grid *g, int mode, const char *source, std::string *sheet);
