// The classic table window's rows without the window: a growing list of rows, each a
// label (tab-separated fields, the first the name field) and an optional array of cells,
// the texts the cells show, the view that follows the newest row, and the export of the
// whole table as tab-separated text. The Runs Compare and Table tools fill it; text output
// routed to it becomes rows.
//
// Cell kinds:  0 f32 "%g" (decimal comma swaps "." and ",")   1 f32 short number form
//              2 inline text of at most 7 characters ("--" for a missing value)
//              3 i32 "%d"   4 text stored with the row   5 f32 through the row's format
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runtime/yfont.h"

struct tag_engine_preferences;

constexpr uint8_t table_window_kind = ',';
constexpr int table_texts_max_bytes = 64000;

struct tag_table_cell {
    uint8_t kind;
    float value;
    int32_t index;
    std::string text;  // kinds 2 and 4
};

struct tag_table_row {
    std::string label;
    std::vector<tag_table_cell> cells;
    bool has_cells;
    std::string format;  // kind-5 cells
    uint8_t colour;      // 0 the font's colour, n entry (n - 1) mod 12 of the series colours
};

struct tag_table_window {
    uint8_t kind;  // table_window_kind
    std::string title;
    yfont font;
    int32_t label_width, value_width;  // pixels
    int32_t row_height;
    uint8_t transposed;
    uint8_t split_at_tabs;  // text lines become rows with a text cell per tab field
    uint8_t row_colour;     // used for rows added with colour 0
    std::vector<tag_table_row> rows;
    int32_t follow_row;
    int32_t top;            // first scrolled row; row 0 is always shown first
    int32_t visible_rows;   // rows that fit (normal layout)
    int32_t visible_columns;  // value columns that fit (transposed layout)
    int32_t max_cells;
    // where the window is to stand (its corner in the container and the size inside its
    // frame), as asked; -1 leaves the place, a size below 1 the size, to the window layer
    int32_t place_x, place_y, place_width, place_height;
};

// A new table record (null font: the program's default font). A label or value width of
// 0 becomes 30 or 14; a size below 1 gives the default size. No window is made here: the
// window layer shows the record. Free with destroy_table_window.
tag_table_window *open_table_window(const char *title, int x, int y, int width, int height, const yfont *font,
                                    int label_width, int value_width, int transposed);
void destroy_table_window(tag_table_window *table);

// Appends a row: texts (count of them) make kind-4 cells; else values, through indexes
// when given, make cells of kind 5 (format given), 1 (short_form) or 0, and -1 indexes
// or missing values "--" cells; with mode not 1 an index other than -1 shows itself.
// Without texts, values and indexes the label is split at tabs while splitting is on.
// Texts beyond 64000 bytes in all are dropped. The new row count; 0 for a null record
// or one that is no table.
int32_t add_table_row(void *record, const char *label, const char *const *texts, const float *values,
                      const int32_t *indexes, int32_t count, int short_form, const char *format, int mode,
                      int colour);

// Records the table's current last row as the row the view follows; for anything that
// is no table record the follow row becomes 0 (a null record is left alone).
void set_table_follow_row(void *record);

// Whether the tables of a session with these preferences write a decimal comma (the
// first of the spreadsheet options).
bool table_decimal_comma(const tag_engine_preferences &preferences);

// The text a cell shows (at most 79 characters), as the export writes it; with
// decimal_comma (the caller's table_decimal_comma) kind 0 swaps "." and ",", and so do
// kinds 2 to 4 when transposed.
std::string table_cell_text(const tag_table_row &row, const tag_table_cell &cell, bool transposed,
                            bool decimal_comma);

// Splits a label at its tabs, dropping a colour escape ("\0\" to "\;\") behind a tab.
std::vector<std::string> table_label_fields(const std::string &label);

// The whole table as export text: one line per table line, every field followed by a
// tab, lines ended by a line feed, the cells as table_cell_text writes them with
// decimal_comma. Empty for a table without rows.
std::string table_export_text(const tag_table_window *table, bool decimal_comma);

// Writes the export text (with decimal_comma) to path (replacing it). 1 written (or nothing
// to write), 0 with message 1599 (kind 8) when the file cannot be opened or written.
int export_table(const tag_table_window *table, const char *path, bool decimal_comma);

// Adds the lines the text output channel kept in memory as rows (split at tabs while
// splitting is on); the number of rows added.
int32_t table_take_output_lines(tag_table_window *table);
