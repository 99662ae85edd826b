// Import layout fields: the dialog's texts to and from the import grid's layout.
#include "engine/files/import/import_layout_fields.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "engine/files/import/sheet_format.h"
#include "engine/runtime/gv.h"

namespace {

// Converts between a grid's layout and the texts a dialog shows, and saves or recognises layout
// files. Zero-based indexes in the grid become texts counted from 1, and missing_value becomes an
// empty text; the two parsing functions undo this and replace unusable text with a default instead
// of reporting an error. Saving applies the fields to a copy of the layout, which
// write_format_file then writes.
bool only_blanks(const char *p)
{
    while (*p == ' ' || *p == '\t') p++;
    return *p == 0;
}

std::string index_text(int32_t index)
{
    // Widens before adding 1, since INT32_MAX + 1 would overflow in 32 bits. Index 0 gives "1" and
    // 4 gives "5".
    return std::to_string(static_cast<int64_t>(index) + 1);
}

std::string number_text(double value)
{
    if (value == missing_value) return std::string();
    char buffer[64];
    // Six significant digits are kept: 0.1234567 shows as "0.123457", and that shorter number is
    // what a later apply stores.
    snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

int32_t import_layout_index(const std::string &text)
{
    const char *start = text.c_str();
    char *end = nullptr;
    errno = 0;
    long long n = strtoll(start, &end, 10);
    // the whole text must be the integer: "2.5" or "3x" fall back to the default
    if (end == start || *end != 0 || errno == ERANGE) return 0;
    // The upper bound keeps n - 1 within int32_t: "3" gives 2, while "0" and "2147483648" give 0,
    // the same index as "1".
    if (n < 1 || n > INT32_MAX) return 0;
    return static_cast<int32_t>(n - 1);
}

double import_layout_number(const std::string &text)
{
    const char *start = text.c_str();
    char *end = nullptr;
    double value = strtod(start, &end);
    // Trailing blanks pass here, unlike in import_layout_index: "2.5 " gives 2.5, while "2.5 x"
    // and a blank text give missing_value.
    if (end == start || !only_blanks(end)) return missing_value;
    return value;
}

tag_import_layout_fields import_layout_fields_of(const tag_import_grid &grid)
{
    tag_import_layout_fields f;
    f.time_name = grid.time_name;
    f.skip_rows = grid.skip_rows;
    f.skip_columns = grid.skip_columns;
    f.names_file = grid.names_file;
    f.time_first = number_text(grid.time_start);
    f.time_step = number_text(grid.time_step);
    f.text_cell_value = number_text(grid.empty_value);
    f.first_row = index_text(grid.first_row);
    f.first_column = index_text(grid.first_column);
    f.last_row = index_text(grid.last_row);
    f.last_column = index_text(grid.last_column);
    f.time_index = index_text(grid.time_index);
    f.names_index = index_text(grid.name_index);
    f.whole_table = grid.use_range == 0;
    f.time_source = grid.time_mode;
    f.by_columns = grid.by_columns != 0;
    f.names_source = (grid.flags & grid_flag_names_file) ? 1 : 0;
    f.strip_quotes = (grid.flags & grid_flag_strip_quotes) != 0;
    f.combine = grid.combine_series != 0;
    return f;
}

// Unusable texts overwrite too: a bad bound becomes 0 and a bad number missing_value; the grid's
// previous value is not kept.
void apply_import_layout_fields(tag_import_grid *grid, const tag_import_layout_fields &f)
{
    grid->time_name = f.time_name;
    grid->skip_rows = f.skip_rows;
    grid->skip_columns = f.skip_columns;
    grid->names_file = f.names_file;
    grid->time_start = import_layout_number(f.time_first);
    grid->time_step = import_layout_number(f.time_step);
    grid->empty_value = import_layout_number(f.text_cell_value);
    grid->first_row = import_layout_index(f.first_row);
    grid->first_column = import_layout_index(f.first_column);
    grid->last_row = import_layout_index(f.last_row);
    grid->last_column = import_layout_index(f.last_column);
    grid->time_index = import_layout_index(f.time_index);
    grid->name_index = import_layout_index(f.names_index);
    grid->use_range = f.whole_table ? 0 : 1;
    grid->time_mode = static_cast<uint8_t>(f.time_source);
    grid->by_columns = f.by_columns ? 1 : 0;
    grid->flags = static_cast<uint8_t>((f.names_source == 1 ? grid_flag_names_file : 0) |
                                       (f.strip_quotes ? grid_flag_strip_quotes : 0));
    grid->combine_series = f.combine ? 1 : 0;
}

// Copies field by field, so a layout field added to tag_import_grid has to be added here as well,
// or saving from the dialog would write its default.
void copy_import_layout(const tag_import_grid &from, tag_import_grid *to)
{
    to->time_name = from.time_name;
    to->skip_rows = from.skip_rows;
    to->skip_columns = from.skip_columns;
    to->names_file = from.names_file;
    to->substitutions = from.substitutions;
    to->time_start = from.time_start;
    to->time_step = from.time_step;
    to->empty_value = from.empty_value;
    to->first_row = from.first_row;
    to->first_column = from.first_column;
    to->last_row = from.last_row;
    to->last_column = from.last_column;
    to->time_index = from.time_index;
    to->name_index = from.name_index;
    for (int k = 0; k < 8; k++) to->subscript_index[k] = from.subscript_index[k];
    to->use_range = from.use_range;
    to->time_mode = from.time_mode;
    to->by_columns = from.by_columns;
    to->flags = from.flags;
    to->combine_series = from.combine_series;
}

int save_import_layout_fields(const tag_import_grid &grid, const tag_import_layout_fields &fields, const char *path)
{
    tag_import_grid copy;
    // The copy comes first: it brings in the subscript indexes and substitutions, which no dialog
    // field holds. In the other order it would overwrite the edited values with the grid's.
    copy_import_layout(grid, &copy);
    apply_import_layout_fields(&copy, fields);
    return write_format_file(&copy, path);
}

int import_layout_file_is_publish_settings(const char *path)
{
    FILE *in = fopen(path, "rb");
    if (!in) return 0;
    // Reads at most 19 bytes into 20 zeroed ones, so the text stays terminated even for a short
    // file; 3 mark bytes and the 15 letters compared need 18.
    char head[20] = {};
    size_t n = fread(head, 1, sizeof head - 1, in);
    fclose(in);
    const char *p = head;
    // a file written with a byte-order mark counts the same
    if (n >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    return strncasecmp(p, "PublishSettings", 15) == 0 ? 1 : 0;
}
