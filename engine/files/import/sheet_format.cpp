// Sheet imports by format: reading sheets into the grid, format, names and substitution
// files, and the entry of the grid's values.
#include "engine/files/import/sheet_format.h"

#include <fcntl.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "engine/files/import/text_data_readers.h"
#include "engine/files/import/workbook.h"
#include "engine/model/builtin_table.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/message_tally.h"

namespace {

// Label records carry a 16-bit length, so one label could claim up to 65535 bytes; read_wk1_grid
// keeps at most this many of them.
constexpr size_t wk1_label_limit = 1024;
// 2^26, or 67,108,864 cells. read_text_grid holds the running sum of its fields against it,
// read_wk1_grid the product of the sheet's extents, both before the cells concerned are stored.
constexpr uint64_t grid_cell_limit = uint64_t{1} << 26;
constexpr size_t name_report_limit = 60;

// Only space and tab count as blank here; any other byte makes a cell visible text to
// has_visible_text.
bool blank(char c) { return c == ' ' || c == '\t'; }

// A cell's text as a message shows it: its first name_report_limit bytes (not splitting a
// character) and "..." when there is more, so that a cell of a megabyte says a line.
std::string shown_cell(std::string_view text)
{
    if (text.size() <= name_report_limit) return std::string(text);
    // Room is left for the dots: a text of 61 bytes is cut to 57 plus "...", 60 in all. The cut
    // then moves back while the first byte dropped is a UTF-8 continuation byte, so it falls in
    // front of a whole character.
    size_t n = name_report_limit - 3;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
    return std::string(text.substr(0, n)) + "...";
}

// The import ends as every allocation of the engine that the system refuses ends it: with
// the message of the engine's allocator, naming the bytes (kind 9, which does not return
// where an abort point is armed).
void report_no_memory(size_t bytes)
{
    report(0, msg_box_fatal, GetResourceString(msg_no_memory_block), static_cast<unsigned long>(bytes));
}

std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) a++;
    while (b > a && blank(s[b - 1])) b--;
    return s.substr(a, b - a);
}

// A line of input without its line end; false at the end of the input.
bool input_line(std::string &line)
{
    if (read_nonblank_line(0, 0) == 0) return false;
    // The line is copied out of the shared text_path, so the caller's string stays good when the
    // next line is read.
    line = text_path.cursor;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

// Skip lists: "1,3-5" (1-based) as sorted 0-based indexes.
std::vector<int32_t> make_skip_list(const std::string &text)
{
    // The text "1,3-5" gives 0, 2, 3, 4. Characters that start no number are stepped over one at a
    // time, which is how commas pass and why the loop ends on any text.
    std::vector<int32_t> out;
    const char *p = text.c_str();
    while (*p) {
        char *end = nullptr;
        long a = strtol(p, &end, 10);
        if (end == p) {
            p++;
            continue;
        }
        long b = a;
        p = end;
        if (*p == '-') {
            b = strtol(p + 1, &end, 10);
            // A range left open, as in "4-", stands for its first number alone.
            if (end == p + 1) b = a;
            p = end;
        }
        // Numbers below 1 are dropped, a reversed range such as "5-3" adds nothing, and one range
        // adds at most a million entries however large its end is.
        for (long k = std::max(1L, a); k <= b && k - a < 1000000; k++) out.push_back(static_cast<int32_t>(k - 1));
    }
    // skipped() does a binary search, so the list has to be sorted whatever order the numbers were
    // typed in. Duplicates do no harm there.
    std::sort(out.begin(), out.end());
    return out;
}

bool skipped(const std::vector<int32_t> &list, int64_t i) { return std::binary_search(list.begin(), list.end(), i); }

// The current text of a cell; nullopt where the grid has none.
std::optional<std::string_view> cell_text(tag_import_grid *g, int64_t r, int64_t c)
{
    // A row that was never made and a cell its row does not have both give nullopt. Callers rely
    // on that to tell a missing cell from one holding empty text.
    if (r < 0 || static_cast<size_t>(r) >= g->rows.size() || !g->rows[r]) return std::nullopt;
    tag_grid_row *row = g->rows[r].get();
    if (c < 0 || !row->has(static_cast<size_t>(c))) return std::nullopt;
    return row->current(static_cast<size_t>(c));
}

// The text a cell stands for: its enclosing quotes stripped when the format says so.
std::string grid_cell_text(tag_import_grid *g, std::optional<std::string_view> text)
{
    if (!text) return "";
    std::string copy(*text);
    // Stripping works on the local copy, so the grid's own text keeps its quotes. A single
    // character cannot hold a pair of quotes and is left alone.
    if ((g->flags & grid_flag_strip_quotes) && copy.size() >= 2) return strip_enclosing_quotes(copy.data());
    return copy;
}

bool number_of(std::string_view text, double *out)
{
    // A view has no terminating zero, which strtod needs, hence the copy; only the first 127 bytes
    // take part.
    char buffer[128];
    size_t n = std::min(text.size(), sizeof buffer - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    char *end = nullptr;
    double v = strtod(buffer, &end);
    // A number at the start is enough: "12 kg" reads as 12. Text with no leading number fails, and
    // so does a number equal to missing_value, which could not be told from no value at all.
    if (end == buffer || v == missing_value) return false;
    *out = v;
    return true;
}

bool has_visible_text(std::string_view text)
{
    for (char c : text)
        if (!blank(c)) return true;
    return false;
}

bool is_index_of_names(tag_import_grid *g, int64_t i)
{
    // The row or column holding the names, and those holding subscripts, cross the time direction.
    // They must get no time, or their texts would be read as times and data. Negative subscript
    // entries are unused.
    if (i == g->name_index) return true;
    for (int32_t s : g->subscript_index)
        if (s >= 0 && s == i) return true;
    return false;
}

// Times of the grid's columns (variables in rows) or rows (variables in columns).
int setup_time_axis(tag_import_model *im, tag_import_grid *g, uint32_t time_var, int64_t index)
{
    // The axis is made only when it differs from the current one. The index is -1 for the call
    // that precedes the series, and the row or column of the time variable when import_by_format
    // meets one among the series.
    if (time_var != im->current_time_axis) {
        make_time_axis(im, time_var);
        im->current_time_axis = time_var;
    }
    // Times run across the series: with variables in rows each column has a time, with variables
    // in columns each row has one. The vectors times and time_valid are indexed by that column or
    // row.
    bool rows = !g->by_columns;
    int64_t first = rows ? g->first_column : g->first_row, last = rows ? g->last_column : g->last_row;
    const std::vector<int32_t> &skip = rows ? g->skip_column_list : g->skip_row_list;
    if (g->time_mode == 2) {
        // The count k advances only on positions that are kept, so skipped ones leave no gap in
        // time. With start 10, step 5, names in column 0 and column 2 skipped, columns 1, 3 and 4
        // get 10, 15 and 20.
        int64_t k = 0;
        for (int64_t i = first; i <= last && i < g->time_count; i++) {
            if (skipped(skip, i) || is_index_of_names(g, i)) continue;
            g->time_valid[static_cast<size_t>(i)] = 1;
            g->times[static_cast<size_t>(i)] = g->time_start + static_cast<double>(k++) * g->time_step;
        }
        return 1;
    }
    if (index >= 0) {
        if (g->time_mode != 0) return 1;
        g->time_index = static_cast<int32_t>(index);
        // The times of the former time row or column are forgotten, so the series that follow use
        // the new ones only. A position without a readable time in the new one gets no data.
        std::fill(g->time_valid.begin(), g->time_valid.end(), 0);
    } else if (g->time_mode == 0) {
        // The time row is looked for by its name among the name cells, ignoring case; the first
        // match outside the skip list wins.
        bool found = false;
        if (rows) {
            for (int64_t r = g->first_row; r <= g->last_row && !found; r++) {
                if (skipped(g->skip_row_list, r)) continue;
                auto t = cell_text(g, r, g->name_index);
                if (t && strcasecmp(grid_cell_text(g, t).c_str(), g->time_name.c_str()) == 0) {
                    g->time_index = static_cast<int32_t>(r);
                    found = true;
                }
            }
            if (!found) {
                report(0, msg_error, GetResourceString(msg_grid_time_row_missing), g->time_name.c_str());
                return 0;
            }
        } else {
            for (int64_t c = g->first_column; c <= g->last_column && !found; c++) {
                if (skipped(g->skip_column_list, c)) continue;
                auto t = cell_text(g, g->name_index, c);
                // A missing cell inside the reach of the name row is just a hole and the search
                // goes on. Past the reach no name can follow, so the time column is reported as
                // missing.
                if (!t && c >= static_cast<int64_t>(g->row_reach(g->name_index))) {
                    report(0, msg_error, GetResourceString(msg_grid_time_column_missing), g->time_name.c_str());
                    return 0;
                }
                if (t && strcasecmp(grid_cell_text(g, t).c_str(), g->time_name.c_str()) == 0) {
                    g->time_index = static_cast<int32_t>(c);
                    found = true;
                }
            }
            if (!found) return 1;  // the time column lies beyond the range: no column has a time
        }
    }
    // The bound time_count is needed besides last: import_by_format cuts last_row to the sheet but
    // takes last_column as the format gives it, and the time vectors hold time_count entries.
    for (int64_t i = first; i <= last && i < g->time_count; i++) {
        if (skipped(skip, i) || is_index_of_names(g, i)) continue;
        auto t = rows ? cell_text(g, g->time_index, i) : cell_text(g, i, g->time_index);
        if (!t) continue;
        double v;
        if (number_of(*t, &v)) {
            g->time_valid[static_cast<size_t>(i)] = 1;
            g->times[static_cast<size_t>(i)] = v;
            if (index < 0) time_axis_index(im, v, 1);
        } else if (has_visible_text(*t)) {
            report(0, msg_error, GetResourceString(msg_grid_bad_time), shown_cell(*t).c_str(),
                   static_cast<int>(rows ? g->time_index + 1 : i + 1), static_cast<int>(rows ? i + 1 : g->time_index + 1));
        }
    }
    return 1;
}

// The data variable a name cell names, with its elements; 0 after a message.
uint32_t resolve_data_variable(tag_import_model *im, const std::string &name_text, const std::vector<std::string> &subs,
                               int *n_elements, uint32_t *elements, bool *is_axis)
{
    std::string text = name_text;
    *is_axis = false;
    *n_elements = 0;
    // Names with characters beyond letters, digits, blanks, underscores and bytes from 0x80 up are
    // quoted so that scan_var_name takes them as one name: price/unit becomes "price/unit", with
    // inner quotes escaped by a backslash. A name that is already quoted or has a bracket is left
    // as typed, so sales[east] still yields its subscript.
    if (!text.empty() && text[0] != '"' && text[0] != '[' && text.find('[') == std::string::npos) {
        bool plain = isalpha(static_cast<unsigned char>(text[0])) || static_cast<unsigned char>(text[0]) >= 0x80 || text[0] == '_';
        for (char c : text)
            plain = plain && (isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || static_cast<unsigned char>(c) >= 0x80);
        if (!plain) {
            std::string quoted = "\"";
            for (char c : text) {
                if (c == '"') quoted += '\\';
                quoted += c;
            }
            text = quoted + "\"";
        }
    }
    // scanned in copies of the function's own (the reference points into them): a name cell
    // of a megabyte leaves nothing behind in scratch memory for every row
    std::string copy = text;
    tag_var_ref ref = {};
    std::string axis_name;
    if (!scan_var_name(copy.data(), &ref, 0, 0) || ref.error || !ref.name || !*ref.name) {
        const char *p = text.c_str();
        while (blank(*p)) p++;
        tag_var_ref inner = {};
        std::string after = *p == '<' ? std::string(p + 1) : std::string();
        if (*p == '<' && scan_var_name(after.data(), &inner, 0, 0) && inner.name && inner.subscript_count == 0 &&
            inner.terminator == '>') {
            axis_name = inner.name;
            *is_axis = true;
        } else {
            report(0, msg_error, GetResourceString(msg_grid_bad_name), shown_cell(text).c_str());
            return 0;
        }
    }
    const char *name = *is_axis ? axis_name.c_str() : ref.name;
    // Names that add_builtin_name recognises are refused, so sheet data cannot be imported under
    // them.
    if (add_builtin_name(im->model, name, nullptr)) {
        report(0, msg_error, GetResourceString(msg_grid_reserved_name), name);
        return 0;
    }
    // Clears the element count too, so that a failure after some elements were stored leaves none
    // for the caller.
    auto no_variable = [&] {
        report(0, msg_error, GetResourceString(msg_grid_no_variable), shown_cell(text).c_str());
        *n_elements = 0;
        return 0u;
    };
    uint32_t var = import_symbol(im, name);
    if (!var) return no_variable();
    if (*is_axis) {
        make_time_axis(im, var);
        return var;
    }
    // Subscripts written in the name itself win, and the subscript cells are then ignored.
    // Otherwise each cell that is not blank gives one element, in the order of subscript_index, so
    // a blank cell shortens the list instead of leaving a gap.
    if (ref.subscript_count > 0) {
        for (int i = 0; i < ref.subscript_count; i++) elements[(*n_elements)++] = import_symbol(im, ref.subscripts[i]);
    } else {
        for (const std::string &s : subs)
            if (!trim(s).empty() && *n_elements < import_max_elements) elements[(*n_elements)++] = import_symbol(im, trim(s).c_str());
    }
    // an element that makes no name (a lone "_") has no symbol to place its values by
    for (int i = 0; i < *n_elements; i++)
        if (!elements[i]) return no_variable();
    // A variable already known as a time axis is handled as one even when its name cell looks like
    // any other, so the caller takes its row or column as times and not as data.
    if (import_time_axis(im, var)) *is_axis = true;
    return var;
}

// Enters one cell at one time, in three cases. A number becomes a point; other visible text gives
// a warning and no point; a blank or missing cell becomes empty_value if the format sets one. With
// an empty value of 0, a blank cell enters 0 while "n/a" enters nothing.
void enter_value(tag_import_model *im, tag_import_grid *g, tag_data_series *s, std::optional<std::string_view> t,
                 double time, int64_t r, int64_t c)
{
    double v;
    if (t && number_of(*t, &v)) {
        add_data_point(s, v, time_axis_index(im, time, 0));
    } else if (t && has_visible_text(*t)) {
        report(0, msg_warning, GetResourceString(msg_grid_bad_value), shown_cell(*t).c_str(), static_cast<int>(r + 1),
               static_cast<int>(c + 1));
    } else if (g->empty_value != missing_value) {
        add_data_point(s, g->empty_value, time_axis_index(im, time, 0));
    }
}

// The fields of a line as views into it: split at the delimiter outside double quotes
// (which stay in the field), leading blanks dropped, and trailing ones too but for the
// last field.
void split_text_fields(std::string_view line, char delimiter, std::vector<std::string_view> &fields)
{
    fields.clear();
    bool quoted = false;
    size_t start = 0;
    // The loop runs one step past the last byte so that the end of the line closes the last field;
    // an empty line therefore gives one empty field. In a comma-separated line, a, "b,c" ,d gives
    // a, then "b,c" with its quotes, then d. After an unclosed quote the rest of the line is one
    // field.
    for (size_t i = 0; i <= line.size(); i++) {
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        if (i < line.size() && (line[i] != delimiter || quoted)) continue;
        fields.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    for (size_t c = 0; c < fields.size(); c++) {
        std::string_view &f = fields[c];
        while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
        if (c + 1 < fields.size())
            while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    }
}

// The cells go from the line input's buffer into the row's pool, made once at the line's
// length: the grid holds each byte of the file once, and no line is copied on its way.
int read_text_grid(tag_import_grid *g, const char *source)
{
    // The line input must already be open on the sheet: source serves here only for its extension
    // and for messages. This function closes the input on each of its ways out.
    const char *ext = file_extension(source);
    char delimiter = ext && strcasecmp(ext, "csv") == 0 ? ',' : '\t';
    const int read_errors = read_errors_said();
    int64_t r = 0;
    uint64_t cells = 0;
    std::vector<std::string_view> fields;
    while (read_nonblank_line(0, 0) != 0) {
        std::string_view line = text_path.cursor;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        try {
            split_text_fields(line, delimiter, fields);
            cells += fields.size();
            // Checked before the line's cells are stored. With 1000 fields a line, the 67,109th
            // line passes the limit and ends the import.
            if (cells > grid_cell_limit) {
                report(0, msg_box_error, GetResourceString(msg_workbook_error), source, "Dimensions too large for memory (05)");
                pop_line_input();
                return -1;
            }
            tag_grid_row *row = g->row(r);
            // The fields together are no longer than the line, so one reservation covers what they
            // add to the pool. They are views into text_path and must be stored before the next
            // line is read.
            row->pool.reserve(row->pool.size() + line.size());
            for (size_t c = 0; c < fields.size(); c++) row->set(c, fields[c], fields.size());
        } catch (const std::bad_alloc &) {
            // The input is closed first because the report may not return.
            pop_line_input();
            report_no_memory(line.size());
            return -1;
        }
        // The widest line sets the sheet's width. Shorter rows stay short, and row_reach tells how
        // far each one goes.
        g->column_count = std::max<int32_t>(g->column_count, static_cast<int32_t>(fields.size()));
        r++;
    }
    pop_line_input();
    // a sheet whose read failed (said) is cut where it failed: none of it is imported
    return read_errors_said() == read_errors ? 1 : -1;
}

int read_wk1_grid(tag_import_grid *g, const char *source)
{
    int file = file_open(source, O_RDONLY);
    if (file < 0) {
        report(0, msg_box_error, GetResourceString(msg_sheet_cannot_open), source);
        return -1;
    }
    int64_t length = file_seek(file, 0, 2);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(length, 0)));
    // At least the six header bytes must be there and the file must be under 1 GiB. A failed seek
    // or a short read ends in the same message as a wrong header.
    bool read = length >= 6 && length < (int64_t{1} << 30) && file_seek(file, 0, 0) == 0 &&
                file_read(file, bytes.data(), length) == length;
    file_close_handle(file);
    if (!read || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 2 || bytes[5] != 4) {
        report(0, msg_box_error, GetResourceString(msg_not_a_wk1_file), source);
        return -1;
    }
    // Two-byte values are stored low byte first, so they are put together by hand, whatever the
    // machine's own order.
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    // The records are walked twice. The first pass only finds the largest row and column, so an
    // oversized sheet is refused before any cell is stored; the second pass stores the texts.
    for (int pass = 0; pass < 2; pass++) {
        int64_t max_row = -1, max_column = -1;
        // Each record is a two-byte type, a two-byte length and a body of that length. Moving on
        // to the next record before looking at this one lets every continue below advance.
        for (size_t at = 6; at + 4 <= bytes.size();) {
            uint16_t type = u16(at), n = u16(at + 2);
            size_t body = at + 4;
            at = body + n;
            // Type 1 ends the sheet. A record reaching past the end of the file ends it too, so no
            // read of a body goes beyond the buffer.
            if (type == 1 || at > bytes.size()) break;
            // Only types 13 to 16 are read as cells. Their column and row lie in body bytes 1 to
            // 4, hence the minimum of five bytes; the value starts at byte 5.
            if (type < 13 || type > 16 || n < 5) continue;
            int64_t column = static_cast<int16_t>(u16(body + 1)), row = static_cast<int16_t>(u16(body + 3));
            if (row < 0 || column < 0) continue;  // rows and columns are never negative in a sound file
            if (pass == 0) {
                max_row = std::max(max_row, row);
                max_column = std::max(max_column, column);
                continue;
            }
            std::string text;
            // Each kind needs its own length: 5 + 2 bytes for an integer, 5 + 8 for a double. A
            // shorter record is skipped. Numbers are stored as text since the grid holds texts;
            // number_of turns them back.
            if (type == 13 && n >= 7) {
                text = std::to_string(static_cast<int16_t>(u16(body + 5)));
            } else if ((type == 14 || type == 16) && n >= 13) {
                double v;
                // The eight bytes may start at any address, so they are copied rather than read
                // through a double pointer.
                memcpy(&v, &bytes[body + 5], 8);
                char buffer[64];
                snprintf(buffer, sizeof buffer, "%g", v);
                text = buffer;
            } else if (type == 15 && n > 6) {
                // the alignment character, then the text up to its terminator, cut when overlong
                size_t start = body + 6, end = std::min<size_t>(body + n, start + wk1_label_limit);
                size_t stop = start;
                while (stop < end && bytes[stop]) stop++;
                text.assign(reinterpret_cast<const char *>(&bytes[start]), stop - start);
            } else {
                continue;
            }
            g->set_cell(row, column, text, false);
        }
        if (pass == 0) {
            // A few cells can span a huge sheet: one in row 32767 and one in column 32767 make
            // 2^30 cells. With no cells both extents are -1, the product is 0 and the sheet passes
            // as empty.
            if (static_cast<uint64_t>(max_row + 1) * static_cast<uint64_t>(max_column + 1) > grid_cell_limit) {
                report(0, msg_box_error, GetResourceString(msg_workbook_error), source, "Dimensions too large for memory (05)");
                return -1;
            }
            g->column_count = static_cast<int32_t>(max_column + 1);
            // With the span set, row_reach counts each row as full width, so cells missing at the
            // end of a row are taken as empty ones, not as lying past its end. The rows are all
            // made for the same reason.
            g->row_span = g->column_count;
            for (int64_t r = 0; r <= max_row; r++) g->row(r);
        }
    }
    return 1;
}

int read_workbook_grid(tag_import_grid *g, const char *source, std::string *sheet)
{
    tag_workbook *wb = open_workbook_file(source);
    if (!wb) return -1;
    std::string name = sheet ? *sheet : "";
    if (!select_workbook_sheet(wb, &name)) return -1;
    // The caller learns which sheet was chosen; for a workbook of the plain kind the name is
    // emptied.
    if (sheet) *sheet = wb->plain_kind ? "" : name;
    // the cells go straight into the grid: the sheet is held once, as the grid's texts
    tag_sheet_data *t = read_workbook_sheet(wb, &wb->sheets[static_cast<size_t>(wb->current_sheet)], true,
                                            [g](uint64_t r, uint64_t c, std::string_view text, bool keep_first) {
                                                g->set_cell(static_cast<int64_t>(r), static_cast<int64_t>(c), text, keep_first);
                                            });
    if (!t) {
        free_workbook(wb);
        return -1;
    }
    // Taken before the workbook is freed, since t was obtained from it.
    g->column_count = static_cast<int32_t>(t->n_columns);
    free_workbook(wb);
    return 1;
}

}  // namespace

// Until a format sets an empty value, blank cells enter no points.
tag_import_grid::tag_import_grid() : empty_value(missing_value) {}

// Makes the row on first use. Rows jumped over stay null, which is why readers of rows test the
// pointer. Each row is held through its own pointer, so the result stays valid when a later call
// enlarges the vector.
tag_grid_row *tag_import_grid::row(int64_t r)
{
    if (r < 0) return nullptr;
    if (static_cast<size_t>(r) >= rows.size()) rows.resize(static_cast<size_t>(r) + 1);
    if (!rows[r]) rows[r] = std::make_unique<tag_grid_row>();
    return rows[r].get();
}

// The number of columns a row counts as having: its own cells or the sheet's row_span, whichever
// is more, and 0 for a row never made. A missing cell below this is a hole; at or above it the row
// has ended.
size_t tag_import_grid::row_reach(int64_t r) const
{
    if (r < 0 || static_cast<size_t>(r) >= rows.size() || !rows[r]) return 0;
    return std::max(rows[r]->size(), static_cast<size_t>(std::max(row_span, 0)));
}

// With keep_first a cell already present keeps its text, otherwise the later text replaces it. A
// negative row is ignored; the column must not be negative, as it is cast to an unsigned index.
void tag_import_grid::set_cell(int64_t r, int64_t c, std::string_view text, bool keep_first)
{
    tag_grid_row *row_p = row(r);
    if (!row_p || (keep_first && row_p->has(static_cast<size_t>(c)))) return;
    row_p->set(static_cast<size_t>(c), text, static_cast<size_t>(std::max(row_span, 0)));
}

// Must follow the reading of the sheet, whose size it takes. An empty grid gets a last row of -1,
// so loops over its rows do not run.
void set_grid_defaults(tag_import_grid *g, int by_columns)
{
    g->last_row = static_cast<int32_t>(g->rows.size()) - 1;
    g->last_column = g->column_count - 1;
    g->by_columns = static_cast<uint8_t>(by_columns);
}

// Mode 0 reads from the line input the caller has opened, while the other modes open source
// themselves. The result is 1, or -1 after a failure; sheet matters to workbooks only.
int read_sheet_grid(tag_import_grid *g, int mode, const char *source, std::string *sheet)
{
    if (mode == 0) return read_text_grid(g, source);
    if (mode == 1) return read_wk1_grid(g, source);
    return read_workbook_grid(g, source, sheet);
}

// Reads 26 lines by position and then the substitutions; write_format_file writes the same order,
// so a change to either must be made in both. On a read error the result is 0, but the fields read
// up to then have already been changed.
int read_format_file(tag_import_grid *g, const char *path)
{
    const int read_errors = read_errors_said();
    if (!push_line_input_file(path, 0, 0, -1)) return 0;
    std::string line;
    auto int_field = [&](int32_t *v) {
        char *end = nullptr;
        long n = strtol(line.c_str(), &end, 10);
        // A line without a number leaves the field at its former value.
        if (end != line.c_str()) *v = static_cast<int32_t>(n);
    };
    auto byte_field = [&](uint8_t *v) {
        int32_t n = *v;
        int_field(&n);
        *v = static_cast<uint8_t>(n & 0xFF);
    };
    auto float_field = [&](double *v) {
        // A blank line means no value, as write_format_file writes it, whereas text that is no
        // number keeps the former value.
        if (trim(line).empty()) {
            *v = missing_value;
            return;
        }
        char *end = nullptr;
        double d = strtod(line.c_str(), &end);
        if (end != line.c_str()) *v = d;
    };
    for (int k = 1; k <= 26; k++) {
        // A short file is accepted: its missing lines count as empty, which clears the text
        // fields, sets the three float fields to missing_value and leaves the integers as they
        // were.
        if (!input_line(line)) line.clear();
        switch (k) {
        case 1: g->time_name = line; break;
        case 2: g->skip_rows = line; break;
        case 3: g->skip_columns = line; break;
        case 4: g->names_file = line; break;
        case 5: float_field(&g->time_start); break;
        case 6: float_field(&g->time_step); break;
        case 7: float_field(&g->empty_value); break;
        case 8: int_field(&g->first_row); break;
        case 9: int_field(&g->first_column); break;
        case 10: int_field(&g->last_row); break;
        case 11: int_field(&g->last_column); break;
        case 12: int_field(&g->time_index); break;
        case 13: int_field(&g->name_index); break;
        case 22: byte_field(&g->use_range); break;
        case 23: byte_field(&g->time_mode); break;
        case 24: byte_field(&g->by_columns); break;
        case 25: byte_field(&g->flags); break;
        case 26: int_field(&g->combine_series); break;
        default: int_field(&g->subscript_index[k - 14]); break;
        }
    }
    g->substitutions.clear();
    while (input_line(line) && !line.empty()) g->substitutions.push_back(line);
    pop_line_input();
    return read_errors_said() == read_errors ? 1 : 0;
}

int write_format_file(tag_import_grid *g, const char *path)
{
    FILE *out = fopen(path, "w");
    if (!out) return 0;
    auto number = [&](double v) {
        // A missing value becomes an empty line rather than no line, so the lines after it keep
        // their positions.
        if (v != missing_value) fprintf(out, "%g", v);
        fputc('\n', out);
    };
    fprintf(out, "%s\n%s\n%s\n%s\n", g->time_name.c_str(), g->skip_rows.c_str(), g->skip_columns.c_str(),
            g->names_file.c_str());
    number(g->time_start);
    number(g->time_step);
    number(g->empty_value);
    fprintf(out, "%d\n%d\n%d\n%d\n%d\n%d\n", g->first_row, g->first_column, g->last_row, g->last_column, g->time_index,
            g->name_index);
    for (int32_t s : g->subscript_index) fprintf(out, "%d\n", s);
    fprintf(out, "%d\n%d\n%d\n%d\n%d\n", g->use_range, g->time_mode, g->by_columns, g->flags, g->combine_series);
    for (const std::string &s : g->substitutions) fprintf(out, "%s\n", s.c_str());
    bool ok = !ferror(out);
    // Closing flushes what is still buffered and can fail itself, so both results count. The call
    // stands first in the condition so that the file is closed even after a write error. The grid
    // stays marked as changed unless both succeed.
    ok = fclose(out) == 0 && ok;
    if (ok) g->changed = 0;
    return ok ? 1 : 0;
}

// Fills file_names with pairs of a name and a 0-based row or column. Faulty lines are reported and
// the reading goes on, so one run shows them all; the result is then 0, with the good lines kept.
int read_names_file(tag_import_grid *g)
{
    if (!push_line_input_file(g->names_file.c_str(), 0, 0, -1)) {
        report(0, msg_error, GetResourceString(msg_names_file_unreadable), g->names_file.c_str());
        return 0;
    }
    g->file_names.clear();
    bool ok = true;
    std::string line;
    while (input_line(line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (!trim(line).empty()) {
                report(0, msg_error, GetResourceString(msg_names_file_no_equals), line.c_str(), g->names_file.c_str());
                ok = false;
            }
            continue;
        }
        std::string key = trim(line.substr(0, eq));
        for (char &c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // The prefix and the # are both optional: row#3=Net sales, COL3=Net sales and 3=Net sales
        // each give "Net sales" for index 2. Whether that is a row or a column follows from the
        // grid's by_columns, not from the prefix.
        if (key.rfind("ROW", 0) == 0 || key.rfind("COL", 0) == 0) key = key.substr(3);
        if (!key.empty() && key[0] == '#') key = key.substr(1);
        char *end = nullptr;
        long n = strtol(key.c_str(), &end, 10);
        if (end != key.c_str() && n >= 1 && n < INT32_MAX) {
            // The name is kept exactly as typed after the equals sign; only the key was trimmed
            // and put in capitals.
            g->file_names.emplace_back(line.substr(eq + 1), static_cast<int32_t>(n - 1));
        } else if (!key.empty()) {
            report(0, msg_error, GetResourceString(msg_names_file_bad_key), line.c_str(), g->names_file.c_str());
            ok = false;
        }
    }
    pop_line_input();
    return ok ? 1 : 0;
}

// An entry reads ROW#3=path or COL#3=path, numbered from 1, in either case of letters. With
// check_only the result tells whether the entry has that form, and the file is not opened.
int apply_substitution_file(tag_import_grid *g, const std::string &entry, int check_only)
{
    size_t eq = entry.find('=');
    if (eq == std::string::npos) return 0;
    std::string key = entry.substr(0, eq);
    for (char &c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    bool row = key.rfind("ROW#", 0) == 0;
    if (!row && key.rfind("COL#", 0) != 0) return 0;
    char *end = nullptr;
    long n = strtol(key.c_str() + 4, &end, 10);
    if (end == key.c_str() + 4 || n < 1) return 0;
    if (check_only) return 1;
    // Taken from the entry itself, not from the capitalised key, so the path keeps its case.
    std::string path = entry.substr(eq + 1);
    if (!push_line_input_file(path.c_str(), 0, 0, -1)) {
        report_input_not_opened(msg_error, msg_import_cannot_open, msg_import_not_opened, path.c_str());
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    bool ok = true;
    std::string line;
    while (input_line(line)) {
        size_t e = line.find('=');
        if (e != std::string::npos) {
            pairs.emplace_back(line.substr(0, e), line.substr(e + 1));
        } else if (!trim(line).empty()) {
            report(0, msg_error, GetResourceString(msg_substitution_no_equals), line.c_str(), path.c_str());
            ok = false;
        }
    }
    pop_line_input();
    auto apply = [&](tag_grid_row *r, size_t c) {
        if (!r || !r->has(c)) return;
        // Pairs are matched against the text as read, not against an earlier substitution, so
        // replacements do not chain: with a=b and b=c, a cell a becomes b. The first matching pair
        // wins, and case is ignored.
        std::string read(r->read(c));
        for (const auto &p : pairs)
            if (strcasecmp(p.first.c_str(), read.c_str()) == 0) {
                // A cell has at most one substitution: a later file that matches it overwrites the
                // earlier one.
                for (auto &s : r->substituted)
                    if (s.first == c) {
                        s.second = p.second;
                        return;
                    }
                r->substituted.emplace_back(static_cast<uint32_t>(c), p.second);
                return;
            }
    };
    // A number beyond the sheet changes nothing and is no error. Pairs from good lines are applied
    // even when a faulty line makes the result 0.
    if (row) {
        if (static_cast<size_t>(n - 1) < g->rows.size() && g->rows[n - 1])
            for (size_t c = 0; c < g->rows[n - 1]->size(); c++) apply(g->rows[n - 1].get(), c);
    } else {
        for (auto &r : g->rows) apply(r.get(), static_cast<size_t>(n - 1));
    }
    return ok ? 1 : 0;
}

// Works in a fixed order: range, skip lists, time vectors, time axis, then one series for each row
// or column. Here o runs over the series and i over the times within one. The grid must have been
// read and its format set beforehand.
void import_by_format(tag_import_model *im, tag_import_grid *g)
{
    int64_t n_rows = static_cast<int64_t>(g->rows.size());
    if (!g->use_range) {
        g->first_row = 0;
        g->first_column = 0;
        g->last_row = static_cast<int32_t>(n_rows - 1);
        g->last_column = g->column_count - 1;
    } else {
        // a range reaching past the sheet's edges is cut to them: no cell lies before the first
        g->first_row = std::max(g->first_row, 0);
        g->first_column = std::max(g->first_column, 0);
        if (g->last_row > n_rows - 1) g->last_row = static_cast<int32_t>(n_rows - 1);
    }
    // These lists and the time vectors below must be ready before setup_time_axis, which reads the
    // first and writes the second.
    g->skip_row_list = make_skip_list(g->skip_rows);
    g->skip_column_list = make_skip_list(g->skip_columns);
    g->time_count = g->by_columns ? static_cast<int32_t>(n_rows) : g->column_count;
    g->times.assign(static_cast<size_t>(std::max(g->time_count, 0)), 0);
    g->time_valid.assign(static_cast<size_t>(std::max(g->time_count, 0)), 0);
    im->merge_series = g->combine_series;
    im->current_time_axis = im->default_time_axis;
    uint32_t time_var = import_symbol(im, g->time_name.empty() ? "Time" : g->time_name.c_str());
    // The error count matters besides the result: setup_time_axis reports an unreadable time yet
    // returns 1, and such an error stops the import before any data is entered.
    if (!time_var || !setup_time_axis(im, g, time_var, -1) || message_count(msg_error) != 0) return;

    int64_t outer_first = g->by_columns ? g->first_column : g->first_row;
    int64_t outer_last = g->by_columns ? g->last_column : g->last_row;
    size_t name_bytes = 0;  // the name cell at hand, whose copies a failed allocation was for
    try {
    for (int64_t o = outer_first; o <= outer_last; o++) {
        int64_t r = g->by_columns ? g->name_index : o, c = g->by_columns ? o : g->name_index;
        if (skipped(g->by_columns ? g->skip_column_list : g->skip_row_list, o)) continue;
        if (!g->by_columns && (o >= n_rows || !g->rows[o])) continue;
        std::string name;
        bool from_file = g->flags & grid_flag_names_file;
        if (from_file) {
            // The first entry for this row or column gives its name. One that the names file does
            // not list stays without a name and is passed over below.
            for (const auto &f : g->file_names)
                if (f.second == o) {
                    name = f.first;
                    break;
                }
        } else {
            auto t = cell_text(g, r, c);
            if (!t && g->by_columns && c >= static_cast<int64_t>(g->row_reach(r))) break;  // past the end of the name row
            name_bytes = t ? t->size() : 0;
            name = grid_cell_text(g, t);
        }
        if (!has_visible_text(name)) {
            if (!g->by_columns) report(0, msg_warning, GetResourceString(msg_grid_row_no_name), static_cast<int>(o + 1));
            continue;
        }
        std::vector<std::string> subs;
        bool ended = false;
        // The subscript rows or columns end at the first negative entry; later ones are not looked
        // at.
        for (int32_t s : g->subscript_index) {
            if (s < 0) break;
            if (g->by_columns && (s >= n_rows || !g->rows[s])) {
                report(0, msg_error, GetResourceString(msg_grid_subscript_row_missing), static_cast<int>(s + 1));
                // The break leaves only the inner loop, so the flag carries the decision to end
                // the whole import.
                ended = true;
                break;
            }
            subs.push_back(grid_cell_text(g, g->by_columns ? cell_text(g, s, o) : cell_text(g, o, s)));
        }
        if (ended) return;
        int n = 0;
        uint32_t elements[import_max_elements];
        bool is_axis = false;
        uint32_t var = resolve_data_variable(im, name, subs, &n, elements, &is_axis);
        if (!var) {
            if (g->by_columns) report(0, msg_warning, GetResourceString(msg_grid_column_no_variable), static_cast<int>(o + 1));
            continue;
        }
        if (is_axis) {
            // A time variable among the series replaces the times for what comes after it: with
            // time rows 0 and 5, rows 1 to 4 use the times of row 0 and rows from 6 on those of
            // row 5. This works only where times are read by name; the other modes report an
            // error.
            if (g->time_mode == 0) {
                setup_time_axis(im, g, var, o);
            } else {
                report(0, msg_error,
                       GetResourceString(g->by_columns ? msg_grid_time_column_mode : msg_grid_time_row_mode),
                       shown_cell(import_display_name(im, var)).c_str(), static_cast<int>(r + 1), static_cast<int>(c + 1));
            }
            continue;
        }
        // Must be set before find_data_series, which is given only the elements.
        im->current_data_variable = var;
        tag_data_series *series = find_data_series(im, n, elements);
        if (!series) continue;
        int64_t inner_first = g->by_columns ? g->first_row : g->first_column;
        int64_t inner_last = g->by_columns ? g->last_row : g->last_column;
        for (int64_t i = inner_first; i <= inner_last && i < g->time_count; i++) {
            if (skipped(g->by_columns ? g->skip_row_list : g->skip_column_list, i) || !g->time_valid[static_cast<size_t>(i)])
                continue;
            int64_t cr = g->by_columns ? i : o, cc = g->by_columns ? o : i;
            // With variables in rows, nothing follows once the row has ended, so the loop stops.
            // With variables in columns each time lies in a row of its own length, so only that
            // row is passed over. Either way empty_value fills holes within a row's reach, not the
            // space beyond it.
            if (!g->by_columns && cc >= static_cast<int64_t>(g->row_reach(o))) break;
            if (g->by_columns && cc >= static_cast<int64_t>(g->row_reach(cr))) continue;
            enter_value(im, g, series, cell_text(g, cr, cc), g->times[static_cast<size_t>(i)], cr, cc);
        }
    }
    } catch (const std::bad_alloc &) {
        report_no_memory(name_bytes);
    }
}
