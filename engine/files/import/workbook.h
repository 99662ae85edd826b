// Workbooks: the record that the XLSX and XLS readers fill and their callers share, the
// choice of a sheet, and the sheet tables the cells are read into. A table always starts
// at cell A1 (row 0 is sheet row 1, column 0 is column A); a row exists once the sheet
// holds something for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/import/cell_growth.h"
#include "engine/files/import/zip_reader.h"
#include "engine/runtime/gv.h"

// Rows times columns of a table above this is refused: a hostile dimension must not
// allocate without bound.
constexpr uint64_t sheet_cell_limit = uint64_t{1} << 25;

struct tag_sheet_entry {
    std::string name;
    uint32_t start = 0;   // XLS: stream offset of the sheet's BOF record
    uint32_t number = 0;  // position in the workbook's sheet list
};

struct tag_defined_name {
    std::string name;
    std::string sheet;       // XLSX: the sheet's name
    uint32_t sheet_ref = 0;  // XLS: index into the REF table
    int64_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;  // 0-based
};

struct tag_relationship {
    std::string target, type;
    int64_t number = -1;
};

// One row of a sheet table: numbers (the missing value where a cell has none) or texts.
// A row holds cells up to the last one set, not to the sheet's width: a sheet that claims a
// wide range but fills a cell here and there costs only what it fills.
struct tag_sheet_row {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<uint8_t> has_text;

    double number_at(size_t c) const { return c < numbers.size() ? numbers[c] : missing_value; }
    bool has_text_at(size_t c) const { return c < has_text.size() && has_text[c]; }
    // width: the sheet's, which the row grows towards but never past
    void set_number(size_t c, double v, size_t width)
    {
        grow_to_cell(numbers, c, width, missing_value);
        numbers[c] = v;
    }
    void set_text(size_t c, std::string text, size_t width)
    {
        grow_to_cell(texts, c, width, std::string());
        grow_to_cell(has_text, c, width, uint8_t{0});
        texts[c] = std::move(text);
        has_text[c] = 1;
    }
};

struct tag_workbook;

struct tag_sheet_data {
    tag_workbook *workbook = nullptr;
    std::string sheet_name;
    uint32_t sheet_number = 0;
    uint64_t n_rows = 0, n_columns = 0;
    bool single_cell = false;   // the sheet's dimension names one cell
    double single_value = 0;
    bool text_cells = false;    // texts, not numbers
    std::vector<std::unique_ptr<tag_sheet_row>> rows;  // up to the last row met; null where none
    // When set, cells go to the sink as texts instead of into rows (the sheet import's
    // grid); keep_first asks to keep a text the position holds already.
    std::function<void(uint64_t row, uint64_t column, std::string_view text, bool keep_first)> sink;

    // The row, made when new. Null outside the table.
    tag_sheet_row *row(uint64_t r);
    // A cell of the table by number or text; missing value or null outside or absent.
    double number(uint64_t r, uint64_t c) const;
    const std::string *text(uint64_t r, uint64_t c) const;
    // Stores a cell's text (text form) or number (number form); outside the table nothing.
    void store(uint64_t r, uint64_t c, const std::string &value);
};

struct tag_xls_state;

struct tag_workbook {
    std::string file_name;
    int file = -1;
    bool xlsx = false;
    uint8_t plain_kind = 0;     // 0 container, 1 plain BIFF stream, 2 text file
    std::vector<std::string> shared_strings;
    std::vector<tag_zip_entry> sheet_members;  // XLSX: in sheet order
    tag_zip_stream stream;
    std::vector<tag_sheet_entry> sheets;
    int current_sheet = -1;
    std::vector<tag_relationship> relationships;
    std::vector<tag_defined_name> names;       // newest first
    std::vector<std::unique_ptr<tag_sheet_data>> tables;
    std::unique_ptr<tag_xls_state> xls;        // XLS readers' state
    tag_workbook();
    ~tag_workbook();
};

// Frees the workbook (closing its file when it holds one). Null is ignored.
void free_workbook(tag_workbook *wb);

// Message 161 (kind 8) with the file and code, unless quiet; frees wb unless keep. Null.
// A reader's short code is said in words, the code following in brackets; other texts
// are shown as they are (so for report_sheet_error).
tag_workbook *report_workbook_open_error(tag_workbook *wb, const char *file_name, const char *code, bool keep = false);
// Message 161 (kind 5) with the file and text; ends an open member. 0.
int report_sheet_error(tag_workbook *wb, const char *text);

// Chooses the sheet named in *name (any case; else a number n > 0 for the n-th sheet).
// Without a name a single sheet is taken; several sheets are offered for a choice, and
// headless they are refused with a message that lists them. *name receives the chosen
// name. The workbook, or null after it was freed (message 163 for an unknown name).
tag_workbook *select_workbook_sheet(tag_workbook *wb, std::string *name);

// Reads a sheet into a new table kept with the workbook (text_cells: texts, else numbers).
// Null after a reported error (the partial table is dropped).
// With a sink the cells go there (as texts) and the table keeps only its size.
tag_sheet_data *read_workbook_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, bool text_cells,
                                    std::function<void(uint64_t, uint64_t, std::string_view, bool)> sink = nullptr);

// The XLSX workbook in the open file: its directory, shared strings, relationships, sheets
// and defined names. wb null makes a new record. The workbook, or null after message 161.
tag_workbook *open_xlsx_workbook(tag_workbook *wb, int file, const char *file_name);
// The XLSX body of read_workbook_sheet. 1, or 0 after a reported error.
int read_xlsx_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, tag_sheet_data *table);
// Bounds and sheet of a defined name's reference text ('Data 1'!$B$2:$D$40).
void parse_defined_name_ref(const char *text, tag_defined_name *out);

// Opens a workbook file by its contents: XLSX (zip), XLS (compound document) or a plain
// BIFF2 to BIFF4 stream. Null after a reported error.
tag_workbook *open_workbook_file(const char *path);
