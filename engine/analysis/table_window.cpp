// The classic table window's row store, cell texts, view following and export.
#include "engine/analysis/table_window.h"


#include <cerrno>
#include <cstring>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/runtime/write_failure.h"

namespace {

// open_table_window falls back to these two widths when the caller passes 0; a nonzero width is
// taken as given.
constexpr int default_label_chars = 30;
constexpr int default_value_chars = 14;
// Without a screen the table is measured in a fixed cell: a line of 16 pixels, "0" 8 wide.
constexpr int headless_line_height = 16;
// Used as a pair when either requested dimension is below 1. With 16-pixel lines, a height of 600
// gives 37 visible rows.
constexpr int headless_width = 800;
constexpr int headless_height = 600;
constexpr int cell_text_max = 79;
// Applies to cells of kind 2 alone, whose text is cut to this length before the general
// cell_text_max limit.
constexpr int inline_text_max = 7;

// Both marks are exchanged in one pass, so a replaced character is never turned back: "1,234.5"
// becomes "1.234,5". Two successive replacements would merge the marks.
void swap_point_and_comma(std::string &text)
{
    for (char &c : text)
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
}

// The constant is narrowed to float first so that both sides have the same precision, since the
// test is for exact equality.
bool is_missing(float v) { return v == static_cast<float>(missing_value); }

// Turns an untyped record into a table, or null when the pointer is null or its kind differs. The
// kind is read through the cast, so a non-null pointer must refer to a live record that can be
// read this way.
tag_table_window *as_table(void *record)
{
    auto *t = static_cast<tag_table_window *>(record);
    return t && t->kind == table_window_kind ? t : nullptr;
}

// Keeps the newest row in view while the view shows the follow row.
void follow_new_row(tag_table_window *t)
{
    // In a transposed table rows run across the screen, so the fit is counted in columns, and one
    // row fewer is scrolled.
    int32_t n = static_cast<int32_t>(t->rows.size());
    int32_t fit = t->transposed ? t->visible_columns : t->visible_rows;
    int32_t rows = t->transposed ? n - 1 : n;
    // The follow row is the limit of the scrolling. With room for 10 rows and follow_row 8, the
    // 15th row moves top to 5 and the 18th to 8; after that top stays put, so the follow row is
    // not pushed out of view.
    if (rows <= fit || t->top >= t->follow_row) return;
    if (t->top == rows - fit - 1)
        t->top++;
    else
        t->top = rows - fit;
    if (t->top < 0) t->top = 0;
}

}  // namespace

// The first export option is a flag: any nonzero value selects the decimal comma.
bool table_decimal_comma(const tag_engine_preferences &preferences) { return preferences.xls_options[0] != 0; }

tag_table_window *open_table_window(const char *title, int x, int y, int width, int height, const yfont *font,
                                    int label_width, int value_width, int transposed)
{
    auto *t = new tag_table_window{};
    t->kind = table_window_kind;
    t->title = title ? title : "";
    // The requested placement is stored before width and height are replaced by fallbacks below,
    // so the record keeps what the caller asked for, even zeros.
    t->place_x = x, t->place_y = y, t->place_width = width, t->place_height = height;
    // The font comes from the caller, else from the engine's default, else only a size of 10 is
    // set.
    if (font) {
        t->font = *font;
    } else if (const yfont *d = engine_default_font(0)) {
        t->font = *d;
    } else {
        t->font.size = 10;
    }
    if (t->font.colour == -1) t->font.colour = 0;  // the default window-text colour
    if (width < 1 || height < 1) {
        width = headless_width;
        height = headless_height;
    }
    t->row_height = headless_line_height;
    t->label_width = label_width != 0 ? label_width : default_label_chars;
    t->value_width = value_width != 0 ? value_width : default_value_chars;
    t->transposed = transposed ? 1 : 0;
    t->visible_rows = height / t->row_height;
    t->visible_columns = t->value_width > 0 ? (width - t->label_width) / t->value_width : 0;
    // A label wider than the window can make the division negative; the count is held at zero.
    if (t->visible_columns < 0) t->visible_columns = 0;
    t->rows.reserve(50);
    return t;
}

// The caller gives up ownership here. Null or a record of another kind is left alone, because
// as_table then yields null and deleting null does nothing.
void destroy_table_window(tag_table_window *table) { delete as_table(table); }

// Appends one row and returns the new row count, or 0 when record is not a table. The cells come
// from texts if given, else from values and indexes, else from tabs in the label when
// split_at_tabs is set. Strings are copied into the row, so the caller keeps its own buffers.
int32_t add_table_row(void *record, const char *label, const char *const *texts, const float *values,
                      const int32_t *indexes, int32_t count, int short_form, const char *format, int mode,
                      int colour)
{
    tag_table_window *t = as_table(record);
    if (!t) return 0;
    tag_table_row row{};
    row.label = label ? label : "";
    // A colour of 0 means the table's current row colour; the result is kept in eight bits.
    row.colour = static_cast<uint8_t>(colour ? colour : t->row_colour);
    if (count < 0) count = 0;

    // The part before the first tab stays as the label and each later part becomes a text cell,
    // empty ones included: "Year\t1\t\t3" gives label "Year" and cells "1", "" and "3". Without a
    // tab the row has no cells.
    if (!texts && !values && !indexes && t->split_at_tabs) {
        size_t tab = row.label.find('\t');
        if (tab != std::string::npos) {
            std::string rest = row.label.substr(tab + 1);
            row.label.resize(tab);
            row.has_cells = true;
            for (size_t from = 0;;) {
                size_t to = rest.find('\t', from);
                tag_table_cell c{};
                c.kind = 4;
                c.text = rest.substr(from, to == std::string::npos ? std::string::npos : to - from);
                row.cells.push_back(std::move(c));
                if (to == std::string::npos) break;
                from = to + 1;
            }
        }
    } else if (texts) {
        row.has_cells = true;
        size_t total = 0;
        for (int32_t i = 0; i < count; i++) {
            const char *text = texts[i] ? texts[i] : "";
            total += strlen(text) + 1;
            // The limit counts each text plus its terminator. The text that passes it and all
            // after it are dropped, so the row may hold fewer than count cells.
            if (total > table_texts_max_bytes) break;
            tag_table_cell c{};
            c.kind = 4;
            c.text = text;
            row.cells.push_back(std::move(c));
        }
    } else if (values || indexes) {
        row.has_cells = true;
        // A non-empty format wins over short_form; it is stored once on the row, and
        // table_cell_text reads it from there.
        uint8_t kind = format && *format ? 5 : short_form ? 1 : 0;
        if (kind == 5) row.format = format;
        for (int32_t i = 0; i < count; i++) {
            tag_table_cell c{};
            c.kind = kind;
            // Here indexes are integers to show, with -1 meaning the value in the same slot:
            // indexes {4, -1} and values {0.5, 2.5} show 4 and 2.5.
            if (mode != 1 && indexes && values) {
                if (indexes[i] != -1) {
                    c.kind = 3;
                    c.index = indexes[i];
                } else {
                    c.value = values[i];
                }
            } else {
                // Here indexes select from values: {2, -1} over {1, 3, 7} shows 7 and "--".
                // Without indexes the slot's own position is used, and a missing value also
                // becomes "--".
                int32_t at = indexes ? indexes[i] : i;
                float v = at >= 0 && values ? values[at] : static_cast<float>(missing_value);
                if (at == -1 || is_missing(v)) {
                    c.kind = 2;
                    c.text = "--";
                } else {
                    c.value = v;
                }
            }
            row.cells.push_back(std::move(c));
        }
    }
    // Counted before the row is moved into the table, as its cells are gone from the local
    // afterwards.
    int32_t n_cells = static_cast<int32_t>(row.cells.size());
    t->rows.push_back(std::move(row));
    follow_new_row(t);
    if (n_cells > t->max_cells) t->max_cells = n_cells;
    return static_cast<int32_t>(t->rows.size());
}

// Makes the newest row the limit for follow_new_row. On an empty table this stores -1, which stops
// the view from following.
void set_table_follow_row(void *record)
{
    if (!record) return;
    if (tag_table_window *t = as_table(record))
        t->follow_row = static_cast<int32_t>(t->rows.size()) - 1;
}

// Formats one cell by its kind. Plain numbers (kind 0) return early, with the comma applied in
// either orientation; other kinds are cut to cell_text_max, and kinds 2 to 4 get the swap only
// when transposed.
std::string table_cell_text(const tag_table_row &row, const tag_table_cell &cell, bool transposed, bool decimal_comma)
{
    char buffer[64];
    std::string text;
    switch (cell.kind) {
    case 0:
        snprintf(buffer, sizeof buffer, "%g", static_cast<double>(cell.value));
        text = buffer;
        if (decimal_comma) swap_point_and_comma(text);
        return text;
    case 1: text = format_number_short(0, nullptr, cell.value); break;
    case 2: text = cell.text.substr(0, inline_text_max); break;
    case 3:
        snprintf(buffer, sizeof buffer, "%d", cell.index);
        text = buffer;
        break;
    case 4: text = cell.text; break;
    case 5: text = format_number(row.format.c_str(), 2, cell.value); break;
    default: break;
    }
    if (text.size() > cell_text_max) text.resize(cell_text_max);
    if (transposed && cell.kind >= 2 && cell.kind <= 4 && decimal_comma) swap_point_and_comma(text);
    return text;
}

// Splits a label at tabs and always returns at least one field, so callers may take element 0 even
// for an empty label.
std::vector<std::string> table_label_fields(const std::string &label)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (bool first = true;; first = false) {
        // A field after the first may open with a three-character mark, a backslash pair around
        // one character from '0' to ';', which is skipped: "Name\t\5\12" gives "Name" and "12".
        if (!first && from + 2 < label.size() && label[from] == '\\' && label[from + 1] >= '0' &&
            label[from + 1] <= ';' && label[from + 2] == '\\')
            from += 3;
        size_t to = label.find('\t', from);
        fields.push_back(label.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return fields;
}

// Builds the text with a tab after every field, the last included, and a newline after each line.
// A transposed table has the first label fields as its heading line, then one line per cell
// position.
std::string table_export_text(const tag_table_window *t, bool decimal_comma)
{
    std::string out;
    if (!t || t->rows.empty()) return out;
    auto field = [&out](const std::string &text) {
        out += text;
        out += '\t';
    };
    if (!t->transposed) {
        for (const tag_table_row &row : t->rows) {
            for (const std::string &f : table_label_fields(row.label)) field(f);
            for (const tag_table_cell &c : row.cells) field(table_cell_text(row, c, false, decimal_comma));
            out += '\n';
        }
        return out;
    }
    for (const tag_table_row &row : t->rows) field(table_label_fields(row.label)[0]);
    out += '\n';
    for (int32_t v = 0; v < t->max_cells; v++) {
        bool any = false;
        for (const tag_table_row &row : t->rows) {
            if (row.has_cells) {
                if (v < static_cast<int32_t>(row.cells.size())) {
                    field(table_cell_text(row, row.cells[v], true, decimal_comma));
                    any = true;
                } else {
                    // An empty field holds the place of a short row, so later rows stay under
                    // their own headings.
                    field("");
                }
            } else {
                // A row without cells supplies its further label fields instead; position v takes
                // field v + 1 because field 0 is already in the heading.
                std::vector<std::string> fields = table_label_fields(row.label);
                if (static_cast<size_t>(v) + 1 < fields.size()) {
                    field(fields[v + 1]);
                    any = true;
                } else {
                    field("");
                }
            }
        }
        out += '\n';
        // The first line to which no row contributes is still written, then the loop ends.
        if (!any) break;
    }
    return out;
}

// Returns 1 on success and also for a null or empty table, in which case no file is touched; 0
// follows a reported failure.
int export_table(const tag_table_window *table, const char *path, bool decimal_comma)
{
    if (!table || table->rows.empty()) return 1;
    std::string text = table_export_text(table, decimal_comma);
    write_step failed = write_step::create;
    errno = ENOENT;  // a missing name names no file to make
    if (path && *path && replace_file_contents(path, text.data(), text.size(), &failed)) return 1;
    // Saved at once, because the calls that build the report could change errno.
    int error = errno;
    report_write_failure(msg_box_error, failed, error, GetResourceString(msg_table_export_failed), path ? path : "");
    return 0;
}

// Adds each line of the text output as a label-only row, so split_at_tabs decides whether its tabs
// make cells. Returns the number of lines taken, 0 when the record is not a table; the output list
// itself is only read.
int32_t table_take_output_lines(tag_table_window *table)
{
    int32_t n = 0;
    if (!as_table(table)) return 0;
    for (tag_var_node *line = output_lines(); line; line = line->next) {
        add_table_row(table, line->text, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
        n++;
    }
    return n;
}
