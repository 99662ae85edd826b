// Keyed delimited table writer: the output file, the field writers, the row tree
// (left-leaning red-black insertion) and the four table layouts.
#include "engine/runtime/keyed_table.h"

#include <cmath>
#include <cstring>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/run_flags.h"

// Gathers series into a balanced tree of rows and writes them as delimited text.
// table_add_key_value finds or makes the row of a key, appends the series to that row's list and
// ties it to a value name by column index. table_write then walks the tree and gives each row to
// write_row, which forms the lines the table's layout asks for. Each field starts with
// begin_field, which uses the writer's at_line_start flag to decide on a delimiter. A writer must
// be initialised, given a path and opened before a field is written, as its file is null until
// then.
constexpr int file_kind_tab = 5;
constexpr int file_kind_txt = 12;
constexpr int file_kind_csv = 36;

// ---- the writer ----

void table_writer_init(tag_table_writer *writer)
{
    memset(writer, 0, sizeof *writer);
    strcpy(writer->mode, "w");
    writer->delimiter = '\t';
    writer->at_line_start = 1;
}

int table_writer_set_path(tag_table_writer *writer, const char *path)
{
    // The delimiter decides the extension, so a caller that wants another delimiter has to set it
    // before this call.
    int kind = writer->delimiter == '\t' ? file_kind_tab : writer->delimiter == ',' ? file_kind_csv : file_kind_txt;
    // Cleared ahead of the checks, so a refused path leaves the writer with an empty path and not
    // with its previous one.
    writer->path[0] = '\0';
    const char *named = path ? change_extension(path, kind, 1) : nullptr;
    // The comparison leaves room for the closing NUL: 4095 characters still fit the 4096 bytes,
    // 4096 do not.
    if (!named || strlen(named) >= sizeof writer->path) return 0;
    strcpy(writer->path, named);
    return writer->path[0] != '\0';
}

int table_writer_open(tag_table_writer *writer)
{
    // Opening again would overwrite the FILE pointer and leave the first file without anyone to
    // close it.
    if (writer->is_open) return 0;
    writer->file = file_fopen(writer->path, writer->mode);
    if (!writer->file) return -1;
    writer->is_open = 1;
    // The writer may have been closed in the middle of a line, and the first field of the new file
    // must not begin with a delimiter.
    writer->at_line_start = 1;
    return 1;
}

int table_writer_close(tag_table_writer *writer)
{
    if (!writer->is_open) return 0;
    fclose(writer->file);
    writer->file = nullptr;
    writer->is_open = 0;
    return 1;
}

// ---- field writers ----

static void begin_field(tag_table_writer *writer)
{
    // The delimiter goes in front of a field, so a line has none at its end: for a, b and c the
    // flag is set only at a, which gives two delimiters for three fields.
    if (!writer->at_line_start) fputc(writer->delimiter, writer->file);
    writer->at_line_start = 0;
}

static void put_quoted(FILE *file, const char *text)
{
    fputc('"', file);
    for (const char *p = text; *p; p++) {
        // A quote in the text is written twice, so that a reader does not take it for the end of
        // the field: a"b comes out as "a""b".
        if (*p == '"') fputc('"', file);
        fputc(*p, file);
    }
    fputc('"', file);
}

void table_write_text(tag_table_writer *writer, const char *text, int quote)
{
    begin_field(writer);
    // The quote argument only has an effect with a comma delimiter; with a tab the text goes out
    // unchanged.
    if (quote && writer->delimiter == ',')
        put_quoted(writer->file, text);
    else
        fputs(text, writer->file);
}

// A text that is always quoted, whatever the delimiter.
static void write_quoted_field(tag_table_writer *writer, const char *text)
{
    begin_field(writer);
    put_quoted(writer->file, text);
}

void table_write_int(tag_table_writer *writer, int32_t value)
{
    begin_field(writer);
    fprintf(writer->file, "%d", value);
}

// With a decimal comma: "%g", separators swapped, quoted when the delimiter is a comma.
static void write_decimal_comma(tag_table_writer *writer, double value)
{
    char text[64];
    // "%g" keeps six significant digits, so the result is far shorter than the buffer: 1234567
    // gives 1.23457e+06.
    snprintf(text, sizeof text, "%g", value);
    swap_decimal_separators(text);
    // Without quotes the decimal comma would be read as a delimiter, and 1,5 would become two
    // fields.
    if (writer->delimiter == ',')
        put_quoted(writer->file, text);
    else
        fputs(text, writer->file);
}

void table_write_float(tag_table_writer *writer, float value)
{
    begin_field(writer);
    // The field has already begun, so a missing value still takes up its column. The constant is
    // narrowed to float because the value is one: compared as a double, it could differ from its
    // own float form.
    if (value == (float)missing_value) return;
    if (writer->decimal_comma)
        write_decimal_comma(writer, value);
    else
        fprintf(writer->file, "%g", value);
}

void table_write_double(tag_table_writer *writer, double value)
{
    begin_field(writer);
    if (value == missing_value) return;
    if (writer->decimal_comma)
        write_decimal_comma(writer, value);
    else
        fputs(format_double_17(value), writer->file);
}

void table_write_empty(tag_table_writer *writer, int32_t n)
{
    // Beginning a field and writing nothing in it leaves it empty. At line start the first one
    // puts out no character, so n = 3 gives two delimiters there and three elsewhere.
    for (int32_t i = 0; i < n; i++) begin_field(writer);
}

void table_write_line_end(tag_table_writer *writer)
{
    fputc('\n', writer->file);
    writer->at_line_start = 1;
}

// ---- header helpers ----

void table_write_value_names(tag_table_writer *writer, const tag_keyed_table *table)
{
    for (int32_t i = 0; i < table->n_value_names; i++) table_write_text(writer, table->value_names[i], 1);
}

// The element of the key's subscript that goes to output column, or null.
static const char *element_for_column(const tag_table_key *key, int32_t column)
{
    // Columns count from 0, so a subscript marked -1 is never found. With key_column {1, -1, 0},
    // column 0 gives element[2], column 1 gives element[0], and element[1] is not written.
    for (int32_t s = 0; s < key->n_subscripts; s++)
        if (key->key_column[s] == column) return key->element[s];
    return nullptr;
}

void table_write_key_header(tag_table_writer *writer, const char *name, const tag_table_key *key,
                            int32_t n_key_columns)
{
    table_write_text(writer, name, 1);
    for (int32_t c = 0; c < n_key_columns; c++) {
        const char *element = element_for_column(key, c);
        table_write_text(writer, element ? element : "", 1);
    }
}

void table_write_numbered_headers(tag_table_writer *writer, const char *text, int32_t n)
{
    for (int32_t i = 1; i <= n; i++) {
        begin_field(writer);
        fprintf(writer->file, "%s %d", text, i);
    }
}

// The name opened for one more subscript: its closing bracket becomes a comma, or "["
// is added when it has none.
static void put_open_name(FILE *file, const char *name)
{
    size_t length = strlen(name);
    // The length is tested first because an empty name has no last character. x[a] becomes "x[a,"
    // and x becomes "x["; the caller adds the index and the closing bracket.
    if (length > 0 && name[length - 1] == ']')
        fprintf(file, "%.*s,", (int)(length - 1), name);
    else
        fprintf(file, "%s[", name);
}

void table_write_index_headers(tag_table_writer *writer, const char *name, char marker, int32_t first,
                               int32_t last, int style)
{
    for (int32_t i = first; i <= last; i++) {
        begin_field(writer);
        // For the name x[a], marker t and index 3, style 0 gives x[a,t3] and any other style gives
        // t3 x[a].
        if (style == 0) {
            put_open_name(writer->file, name);
            fprintf(writer->file, "%c%d]", marker, i);
        } else {
            fprintf(writer->file, "%c%d %s", marker, i, name);
        }
    }
}

void table_write_value_header(tag_table_writer *writer, const char *name, char marker, double value,
                              int style)
{
    begin_field(writer);
    if (style == 0) {
        put_open_name(writer->file, name);
        fprintf(writer->file, "%c%.1f]", marker, value);
    } else {
        fprintf(writer->file, "%c%.1f %s", marker, value, name);
    }
}

// ---- the table ----

// Pool blocks are only 4-byte aligned (a text before may end anywhere on a 4-byte step);
// records with pointers and doubles need 8.
static void *pool_alloc_aligned(BlockPool *pool, size_t n)
{
    // The four spare bytes let the start move up without losing room at the end: a block at
    // address 20 is returned as 24, one at 24 stays, and n bytes fit in both cases.
    auto *block = static_cast<unsigned char *>(block_pool_alloc(pool, n + 4, 0));
    return reinterpret_cast<uintptr_t>(block) % 8 ? block + 4 : block;
}

void table_init(tag_keyed_table *table, int32_t layout)
{
    memset(table, 0, sizeof *table);
    table->pool = create_block_pool(0);
    table->layout = layout;
    table->next_row_number = 1;
}

void table_free(tag_keyed_table *table)
{
    // The name texts lie in the pool and go with it; the two arrays that point to them were
    // allocated outside it and need their own release.
    free_block_pool(table->pool);
    sized_free(table->value_names);
    sized_free(table->second_names);
    memset(table, 0, sizeof *table);
}

static int compare_keys(const tag_table_key *a, const tag_table_key *b)
{
    // Keys are ordered by number of subscripts, then by dimensions, then by element texts.
    // key_column takes no part, so keys that differ only there share a row, which keeps the
    // columns of the key that made it.
    if (a->n_subscripts != b->n_subscripts) return a->n_subscripts < b->n_subscripts ? -1 : 1;
    for (int32_t s = 0; s < a->n_subscripts; s++)
        if (a->range_off[s] != b->range_off[s]) return a->range_off[s] < b->range_off[s] ? -1 : 1;
    // A loop of its own, so that a difference in a later dimension outweighs one in an earlier
    // element. Texts compare byte by byte: a10 is smaller than a2, and as rows come out
    // descending, a2 is written first.
    for (int32_t s = 0; s < a->n_subscripts; s++) {
        int order = strcmp(a->element[s], b->element[s]);
        if (order != 0) return order;
    }
    return 0;
}

static bool is_red(const tag_table_row *row)
{
    // A missing child counts as black, which lets insert_row test children without checking for
    // null first.
    return row && row->red;
}

static tag_table_row *rotate_first(tag_table_row *row)  // the right child rises
{
    // The right child must exist; insert_row makes sure by testing that it is red. The caller has
    // to put the returned row in the place of the old one, or the subtree is lost.
    tag_table_row *up = row->right;
    // The subtree that changes parent holds keys between the two rows, so it belongs on the
    // smaller side of the row that sinks.
    row->right = up->left;
    up->left = row;
    // The risen row takes over the colour and the sunken one turns red, so the number of black
    // rows on each path stays the same.
    up->red = row->red;
    row->red = 1;
    return up;
}

static tag_table_row *rotate_second(tag_table_row *row)  // the left child rises
{
    tag_table_row *up = row->left;
    row->left = up->right;
    up->right = row;
    up->red = row->red;
    row->red = 1;
    return up;
}

static void flip_colours(tag_table_row *row)
{
    // Called with two red children: they turn black and the row turns red, which passes the red up
    // to the parent without changing the black count of a path.
    row->red = !row->red;
    row->left->red = !row->left->red;
    row->right->red = !row->right->red;
}

// Carries the arguments down the recursion and the result back. The row needs the found field
// because insert_row returns the top of the subtree, which may be another row.
struct row_insert {
    tag_keyed_table *table;
    const tag_table_key *key;
    const char *name;
    tag_table_row *found;
};

// Left-leaning red-black insertion; a larger key goes into the first (left) subtree.
static tag_table_row *insert_row(tag_table_row *row, row_insert *ins)
{
    if (!row) {
        tag_keyed_table *table = ins->table;
        row = static_cast<tag_table_row *>(pool_alloc_aligned(table->pool, sizeof(tag_table_row)));
        row->red = 1;
        // The copied key still points to the caller's element texts; the loop below replaces them
        // with pool copies, so that the row does not depend on the caller's memory.
        row->key = *ins->key;
        for (int32_t s = 0; s < row->key.n_subscripts; s++)
            row->key.element[s] = block_pool_strdup(table->pool, ins->key->element[s]);
        row->name = block_pool_strdup(table->pool, ins->name);
        // Numbers follow the order in which rows are made, not the key order in which they are
        // written.
        row->row_number = table->next_row_number++;
        ins->found = row;
        return row;
    }
    // An equal key makes no row: the existing one is reported and keeps its name and number.
    int order = compare_keys(ins->key, &row->key);
    if (order > 0)
        row->left = insert_row(row->left, ins);
    else if (order < 0)
        row->right = insert_row(row->right, ins);
    else
        ins->found = row;

    // Each level is repaired on the way back up, and the order matters because one step can set up
    // the next. Adding A, B, C in ascending order gives a chain of two reds to the left of A; the
    // second step raises B above C and A, both red, and the third turns them black and B red.
    if (is_red(row->right) && !is_red(row->left)) row = rotate_first(row);
    if (is_red(row->left) && is_red(row->left->left)) row = rotate_second(row);
    if (is_red(row->left) && is_red(row->right)) flip_colours(row);
    return row;
}

static int32_t add_value_name(tag_keyed_table *table, const char *name, const char *second)
{
    // Only the latest pair is compared, so the order of adding decides the columns: the names A,
    // A, B, A get columns 0, 0, 1 and 2.
    int32_t last = table->n_value_names - 1;
    if (last >= 0 && strcmp(table->value_names[last], name) == 0 && strcmp(table->second_names[last], second) == 0)
        return last;
    if (table->n_value_names == table->value_name_capacity) {
        // Both arrays share one capacity and must grow together: 16, then 32, then 64.
        int32_t capacity = table->value_name_capacity ? table->value_name_capacity * 2 : 16;
        table->value_names = static_cast<char **>(sized_realloc(table->value_names, capacity * sizeof(char *)));
        table->second_names = static_cast<char **>(sized_realloc(table->second_names, capacity * sizeof(char *)));
        table->value_name_capacity = capacity;
    }
    table->value_names[table->n_value_names] = block_pool_strdup(table->pool, name);
    table->second_names[table->n_value_names] = block_pool_strdup(table->pool, second);
    return table->n_value_names++;
}

static double *copy_points(BlockPool *pool, const double *points, int32_t n)
{
    if (!points || n <= 0) return nullptr;
    double *copy = static_cast<double *>(pool_alloc_aligned(pool, n * sizeof(double)));
    memcpy(copy, points, n * sizeof(double));
    return copy;
}

int32_t table_add_key_value(tag_keyed_table *table, int kind, const tag_table_key *key,
                            const char *row_name, const char *value_name, const char *second_name,
                            const double *times, const double *values, const char *text,
                            int32_t n_points)
{
    // Tested before anything is added, so a refused key leaves the table as it was.
    if (key->n_subscripts < 0 || key->n_subscripts > table_max_subscripts) return -1;
    int32_t column = add_value_name(table, value_name ? value_name : "", second_name ? second_name : "");

    row_insert ins = {table, key, row_name ? row_name : "", nullptr};
    table->root = insert_row(table->root, &ins);
    // The repairs can leave the top row red. Turning it black adds one to every path alike, so the
    // balance holds.
    table->root->red = 0;
    tag_table_row *row = ins.found;

    tag_table_value *value = static_cast<tag_table_value *>(pool_alloc_aligned(table->pool, sizeof(tag_table_value)));
    value->column = column;
    // A negative count is held at 0, so that the loops over points do not run.
    value->n_points = n_points > 0 ? n_points : 0;
    value->times = copy_points(table->pool, times, value->n_points);
    value->values = copy_points(table->pool, values, value->n_points);
    if (kind == 27 && text) value->text = block_pool_strdup(table->pool, text);
    // Appending keeps the order of adding, which matters later: layout 1 takes its lines from the
    // first record, and value_for_column lets the last one win.
    if (row->last_value)
        row->last_value->next = value;
    else
        row->first_value = value;
    row->last_value = value;

    table->last_row_number = row->row_number;
    return row->row_number;
}

// ---- writing ----

struct write_context {
    tag_table_writer *writer;
    const tag_keyed_table *table;
    int32_t number;
    int32_t n_key_columns;
    int with_prefix;
    const char *prefix_text;
};

static void write_key_columns(const write_context *wc, const tag_table_row *row, double time)
{
    tag_table_writer *writer = wc->writer;
    if (wc->with_prefix) table_write_text(writer, wc->prefix_text ? wc->prefix_text : "", 1);
    for (int32_t c = 0; c < wc->n_key_columns; c++) {
        const char *element = element_for_column(&row->key, c);
        table_write_text(writer, element ? element : "", 1);
    }
    table_write_text(writer, row->name, 0);
    // A negative number leaves the field out altogether, not empty. With a prefix, two key columns
    // and number 3 a line starts with six fields, time included; with -1 it starts with five.
    if (wc->number >= 0) table_write_int(writer, wc->number);
    table_write_double(writer, time);
}

// The row's series for a value name: the last one added when there are several.
static tag_table_value *value_for_column(const tag_table_row *row, int32_t column)
{
    tag_table_value *found = nullptr;
    for (tag_table_value *value = row->first_value; value; value = value->next)
        if (value->column == column) found = value;
    return found;
}

static double value_at(const tag_table_value *value, int32_t point)
{
    // A value name without a record in this row, or with fewer points than asked for, gives a
    // missing value and so an empty field that keeps the columns aligned.
    if (!value || !value->values || point < 0 || point >= value->n_points) return missing_value;
    return value->values[point];
}

static void write_row(const write_context *wc, tag_table_row *row)
{
    tag_table_writer *writer = wc->writer;
    int32_t n_names = wc->table->n_value_names;
    switch (wc->table->layout) {
    case 0:
        write_key_columns(wc, row, missing_value);
        for (int32_t c = 0; c < n_names; c++) table_write_double(writer, value_at(value_for_column(row, c), 0));
        table_write_line_end(writer);
        break;
    case 1: {
        const tag_table_value *first = row->first_value;
        // The first record alone sets the number of lines and their times; the other series are
        // read by point index, whatever their own times are.
        int32_t n_points = first ? first->n_points : 0;
        for (int32_t p = 0; p < n_points; p++) {
            write_key_columns(wc, row, first->times ? first->times[p] : missing_value);
            for (int32_t c = 0; c < n_names; c++) table_write_double(writer, value_at(value_for_column(row, c), p));
            table_write_line_end(writer);
        }
        break;
    }
    case 2: {
        // The cursors lie in the records, so they are reset here and a table can be written more
        // than once. Two writes of the same table must not overlap.
        for (tag_table_value *value = row->first_value; value; value = value->next) value->read_pos = 0;
        for (;;) {
            // The smallest time not yet written among the series with points left.
            bool any = false;
            double time = 0;
            for (int32_t c = 0; c < n_names; c++) {
                tag_table_value *value = value_for_column(row, c);
                if (!value || !value->times) continue;
                // A time that is not a number can never be the smallest: skip it, or
                // the walk would never move on.
                while (value->read_pos < value->n_points && std::isnan(value->times[value->read_pos]))
                    value->read_pos++;
                if (value->read_pos >= value->n_points) continue;
                double t = value->times[value->read_pos];
                // The any flag marks the first candidate, so no special starting time is needed.
                // Only the time at each cursor is looked at, so lines ascend only if each series
                // has its times in ascending order.
                if (!any || t < time) time = t;
                any = true;
            }
            if (!any) break;
            write_key_columns(wc, row, time);
            for (int32_t c = 0; c < n_names; c++) {
                tag_table_value *value = value_for_column(row, c);
                // The exact comparison works because time was copied from one of these cursors; at
                // least one series therefore matches and moves on, and the loop ends. Series at 0,
                // 1, 2 and at 1, 1.5 give lines at 0, 1, 1.5 and 2, with the second empty at 0 and
                // 2. A time repeated within a series gives a line for each point.
                if (value && value->times && value->read_pos < value->n_points &&
                    value->times[value->read_pos] == time) {
                    table_write_double(writer, value->values[value->read_pos]);
                    value->read_pos++;
                } else {
                    table_write_empty(writer, 1);
                }
            }
            table_write_line_end(writer);
        }
        break;
    }
    case 3:
        write_key_columns(wc, row, missing_value);
        for (int32_t c = 0; c < n_names; c++) {
            const tag_table_value *value = value_for_column(row, c);
            // A record without text and a value name without a record both give an empty pair of
            // quotes.
            write_quoted_field(writer, value && value->text ? value->text : "");
        }
        table_write_line_end(writer);
        break;
    default:
        break;
    }
}

// In order: the larger keys of the first subtree first, so rows come out descending.
static void write_rows(const write_context *wc, tag_table_row *row)
{
    while (row) {
        // Only the left side recurses and the loop follows the right, so the depth stays within
        // the height of the balanced tree.
        write_rows(wc, row->left);
        write_row(wc, row);
        row = row->right;
    }
}

void table_write(tag_table_writer *writer, int32_t number, int32_t n_key_columns,
                 const tag_keyed_table *table, int with_prefix, const char *prefix_text)
{
    // Writes row lines only, so headers have to be written before this call. A table without rows
    // writes nothing.
    write_context wc = {writer, table, number, n_key_columns, with_prefix, prefix_text};
    write_rows(&wc, table->root);
}
