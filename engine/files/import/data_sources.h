// The spreadsheet cache behind the data-definition functions: workbooks and delimited text
// files kept open with the sheets read from them, a registry of (file, sheet) sources the
// functions address by index, rectangles of cells read by numbers or defined names, and
// the text forms of cell references.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/import/workbook.h"

// A rectangle of cells: outer x inner entries, entry (o, i) at o x inner + i; numbers (the
// missing value where a cell has none) or texts (null where none).
struct tag_data_range {
    std::vector<double> numbers;
    std::vector<const std::string *> texts;
    std::vector<std::unique_ptr<std::string>> text_store;  // texts the range owns itself
    int64_t outer = 0, inner = 0;
    int64_t bad_column = -1, bad_row = -1;
};

// The table of the sheet of file (opened and read once, then kept); for a delimited text
// file the sheet name's first character is the delimiter. Null after a message.
tag_sheet_data *open_cached_sheet(const char *file, const char *sheet, bool text_cells);
// Cells of the table by "r1,c1,r2,c2" (1-based, cut to the table) or by a defined name of
// the sheet. Null when the range is empty or names nothing (no message).
std::unique_ptr<tag_data_range> read_sheet_range(tag_sheet_data *table, const char *range, bool transpose);
// Frees the whole cache; the number of sheet tables it held.
int free_cached_workbooks();

// The registry index of (file, sheet), opened when new; -1 after a message.
int find_or_open_data_source(const char *file, const char *sheet, bool text_cells);
std::unique_ptr<tag_data_range> read_data_source_range(int index, const char *range, bool transpose);
// Drops the entry's table when force is set (kept otherwise: 0); the registry is emptied
// when no entry is in use. 1, or 0 for a bad index.
int release_data_source(int index, int force);
// Releases every source (last to first) and with force the whole cache; the sum of the
// releases.
int close_cached_workbooks(int force);
// The data source file name of a registry index, null when none.
const char *data_source_file(int index);

// "%d,%d,%d,%d" (form 2), the row-column form (form 0 without link) or the cell form
// ("B2..D4", with "Sheet:" before it in form 1), all 1-based.
std::string make_range_text(const char *sheet, int64_t r1, int64_t c1, int64_t r2, int64_t c2, int form, bool link);
// 1-based row and column of a reference such as B2 (-1 for a part that is absent); kind 0
// limits to XLS sheets (256 columns, 65536 rows), kind 1 to XLSX sheets (16384 columns).
void parse_cell_ref(const char *text, int64_t *row, int64_t *column, int kind);
// 0 for "xls", 1 for a longer extension starting with "xls", 3 for any other; 0 with no
// extension or mode 1.
int data_source_kind(const char *file, int mode);
// Bijective base-26 column letters: 1 A, 27 AA.
std::string column_letters(int64_t column);
