// The import layout as the data import dialog shows it: one text per field, converted to
// and from the import grid's layout fields, and the layout file written from those texts.
// One writer (write_format_file) serves the dialog and the engine, so a loaded file's
// subscript indexes and substitutions survive a save from the dialog.
#pragma once

#include <cstdint>
#include <string>

struct tag_import_grid;

// Bounds and indexes are shown counted from 1; numbers as "%g".
struct tag_import_layout_fields {
    std::string time_name, skip_rows, skip_columns, names_file;
    std::string time_first, time_step, text_cell_value;
    std::string first_row, first_column, last_row, last_column, time_index, names_index;
    bool whole_table = true;   // the inverse of use_range
    int time_source = 0;       // time_mode: 0 by name, 1 by index, 2 computed
    bool by_columns = false;   // each column is a variable
    int names_source = 0;      // 0 the names index, 1 the names file
    bool strip_quotes = false;
    bool combine = false;
};

// The 0-based index of a 1-based text: n - 1 when the whole text (blanks before it and a
// sign allowed) is a decimal integer n >= 1, else 0. So "0", "-3", "2.5" and "" give 0.
int32_t import_layout_index(const std::string &text);
// The number of a text that is wholly one floating-point number (blanks at the ends
// allowed), else missing_value; "" gives missing_value.
double import_layout_number(const std::string &text);

// The fields the grid's layout shows.
tag_import_layout_fields import_layout_fields_of(const tag_import_grid &grid);
// Stores the fields into the grid's layout. Subscript indexes and substitutions have no
// field and stay as they are; flags keep only the names-file and strip-quotes bits.
void apply_import_layout_fields(tag_import_grid *grid, const tag_import_layout_fields &fields);

// Copies the layout of from (every field a layout file holds) into to; cells stay.
void copy_import_layout(const tag_import_grid &from, tag_import_grid *to);
// Writes the layout file of grid's layout with fields applied over a copy of it; grid
// itself is not changed. 1 when written, 0 when the file cannot be written.
int save_import_layout_fields(const tag_import_grid &grid, const tag_import_layout_fields &fields, const char *path);

// 1 when the file at path is a PublishSettings file (it shares the layout files' extension
// and must not be read as a layout), else 0.
int import_layout_file_is_publish_settings(const char *path);
