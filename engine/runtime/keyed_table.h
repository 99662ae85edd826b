// Writer of keyed tables of series as delimited text: rows keyed by the subscript
// elements of a variable, one value column per named series, collected in a balanced
// tree and written in one of four layouts; and the delimited field writers it uses.
//
// Layouts of table_write (every line may start with a prefix field):
//   0  one line per row: key columns (empty time), then one value per value name
//   1  one line per point of the row's first value record: key columns with that time,
//      then each value name's value at that point
//   2  merged times: one line per distinct time of the row's value records, ascending;
//      a value name whose record has a point at exactly that time gives its value
//   3  texts: key columns (empty time), then each value name's text, quoted
// Key columns: per key column the element text of the subscript that goes there (or an
// empty field), the row's name text, the number when it is >= 0, then the time.
#pragma once

#include <cstdint>
#include <cstdio>

struct BlockPool;

constexpr int table_max_subscripts = 8;

struct tag_table_writer {
    FILE *file;
    char path[4096];
    char mode[8];           // fopen mode, "w" by default
    uint8_t is_open;
    char delimiter;         // tab by default
    uint8_t at_line_start;  // the next field writes no delimiter in front
    uint8_t decimal_comma;  // values are written with a decimal comma
};

// A row key: its subscripts in order, each with its dimension (range) symbol, element
// text and the output key column it goes to (-1 for none).
struct tag_table_key {
    int32_t n_subscripts;
    uint32_t range_off[table_max_subscripts];
    const char *element[table_max_subscripts];
    int32_t key_column[table_max_subscripts];
};

// One series of a row: the value name it belongs to and its points (or its text).
struct tag_table_value {
    tag_table_value *next;
    int32_t column;     // index into the table's value names
    double *times;
    double *values;
    char *text;
    int32_t n_points;
    int32_t read_pos;   // cursor of the merged-times layout
};

struct tag_table_row {
    tag_table_row *left;   // larger keys
    tag_table_row *right;  // smaller keys
    uint8_t red;
    tag_table_key key;
    char *name;            // the name text of the row's first value
    int32_t row_number;
    tag_table_value *first_value;
    tag_table_value *last_value;
};

struct tag_keyed_table {
    BlockPool *pool;  // rows, values and texts; freed as a whole
    char **value_names;
    char **second_names;
    int32_t n_value_names;
    int32_t value_name_capacity;
    int32_t layout;
    tag_table_row *root;
    int32_t next_row_number;
    int32_t last_row_number;
};

void table_writer_init(tag_table_writer *writer);
// Sets the path with the extension of the delimiter's kind ("tab", "csv", else "txt").
// 1 when the resulting path is not empty, else 0 (a path that does not fit also gives 0).
int table_writer_set_path(tag_table_writer *writer, const char *path);
// 1 when opened, 0 when already open; -1 when the file cannot be opened (the caller,
// who knows what the table is for, reports it).
int table_writer_open(tag_table_writer *writer);
// 1 when closed, 0 when it was not open.
int table_writer_close(tag_table_writer *writer);

// An empty table of the given layout (0 to 3); table_free releases everything.
void table_init(tag_keyed_table *table, int32_t layout);
void table_free(tag_keyed_table *table);

// Adds one series to the row of key (made when new): the pair (value_name, second_name)
// becomes a value name unless it equals the last one; the series' points are copied.
// Kind 27 (a string variable) also keeps a copy of text. row_name names a new row.
// Returns the row number, or -1 for a key of more than 8 subscripts.
int32_t table_add_key_value(tag_keyed_table *table, int kind, const tag_table_key *key,
                            const char *row_name, const char *value_name, const char *second_name,
                            const double *times, const double *values, const char *text,
                            int32_t n_points);

// Writes every row in descending key order in the table's layout. number >= 0 is written
// as a field behind the row name; n_key_columns key columns lead each line; with_prefix
// writes prefix_text as the first field of every line.
void table_write(tag_table_writer *writer, int32_t number, int32_t n_key_columns,
                 const tag_keyed_table *table, int with_prefix, const char *prefix_text);

// Field writers: each writes the delimiter first unless at line start. A missing value
// gives an empty field. Quoting doubles quotes inside the text.
void table_write_text(tag_table_writer *writer, const char *text, int quote);
void table_write_int(tag_table_writer *writer, int32_t value);
void table_write_float(tag_table_writer *writer, float value);
void table_write_double(tag_table_writer *writer, double value);
void table_write_empty(tag_table_writer *writer, int32_t n);
void table_write_line_end(tag_table_writer *writer);

// Header helpers.
void table_write_value_names(tag_table_writer *writer, const tag_keyed_table *table);
// name, then per key column the element of the subscript that goes there (empty if none).
void table_write_key_header(tag_table_writer *writer, const char *name, const tag_table_key *key,
                            int32_t n_key_columns);
// "text 1" .. "text n".
void table_write_numbered_headers(tag_table_writer *writer, const char *text, int32_t n);
// One header per index first..last: style 0 "name[marker index]" (a closing bracket of
// name becomes a comma, else "[" is added); style 1 "marker index name".
void table_write_index_headers(tag_table_writer *writer, const char *name, char marker, int32_t first,
                               int32_t last, int style);
// The same for one value, printed "%.1f".
void table_write_value_header(tag_table_writer *writer, const char *name, char marker, double value,
                              int style);
