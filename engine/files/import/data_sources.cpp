// The spreadsheet cache, the data-source registry, range reads and cell reference texts.
#include "engine/files/import/data_sources.h"

#include <fcntl.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/message_ids.h"
#include "engine/files/import/xls_reader.h"
#include "engine/files/text_helpers.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

namespace {

// The record owns the workbook, and through it every table read from the file. A record whose
// opened stays false remembers a failed open: later requests for that name return null without
// another try or message.
struct tag_cached_file {
    std::string name;
    bool opened = false;  // the open completed
    std::unique_ptr<tag_workbook> wb;
};

// A null table marks a free entry whose index may be given out again. The table belongs to the
// cached workbook, so the entry must be released before that workbook is freed.
struct tag_data_source {
    tag_sheet_data *table = nullptr;
    bool text_cells = false;
    std::string file, sheet;
};

// Process-wide: the data functions read on the engine thread that prepares a run and
// close everything when it ends.
struct tag_data_cache {
    std::vector<std::unique_ptr<tag_cached_file>> files;  // newest first
    std::vector<tag_data_source> sources;
};

tag_data_cache &cache()
{
    static tag_data_cache c;
    return c;
}

bool has_digit(const char *text)
{
    for (; *text; text++)
        if (*text >= '0' && *text <= '9') return true;
    return false;
}

// A delimited text file as a table: a row per non-blank line (number form: only lines with
// a digit), as many columns as the widest line.
tag_sheet_data *read_text_table(tag_workbook *wb, const char *path, const char *sheet, bool text_cells)
{
    // A sheet of ";" selects the semicolon, while "Sheet1" starts with a letter and leaves the
    // choice to the extension: comma for csv, tab for the rest.
    char delimiter = sheet && *sheet && !isalnum(static_cast<unsigned char>(*sheet)) ? *sheet : 0;
    if (!delimiter) {
        const char *ext = file_extension(path);
        delimiter = ext && strcasecmp(ext, "csv") == 0 ? ',' : '\t';
    }
    if (!push_line_input_file(path, 0, 0, -1)) return nullptr;
    std::vector<std::vector<std::string>> lines;
    size_t widest = 0;
    while (read_nonblank_line(1, 0) != 0) {
        std::string line = text_path.cursor;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        int count = 0;
        char **fields = split_outside_quotes(line.data(), delimiter, &count);
        std::vector<std::string> row;
        // The fields are copied because line, the buffer they are split from, ends with each pass.
        for (int i = 0; i < count; i++) row.emplace_back(fields[i]);
        widest = std::max(widest, row.size());
        lines.push_back(std::move(row));
        // Leaving the loop here does not give a shortened table: the same size test after the loop
        // then returns null. The break only stops reading a file that is already too large.
        if (lines.size() * std::max<size_t>(widest, 1) > sheet_cell_limit) break;
    }
    // The input pushed above is popped before any return that follows, so the line input stack
    // stays balanced.
    pop_line_input();
    if (lines.empty() || widest == 0 || lines.size() * widest > sheet_cell_limit) return nullptr;
    auto table = std::make_unique<tag_sheet_data>();
    table->workbook = wb;
    table->text_cells = text_cells;
    table->n_rows = lines.size();
    table->n_columns = widest;
    table->rows.resize(lines.size());
    for (size_t r = 0; r < lines.size(); r++) {
        std::string joined;
        for (const std::string &f : lines[r]) joined += f;
        // A skipped line still takes up its row number. With a heading on the first line, the
        // first line of figures stays at row index 1.
        if (!text_cells && !has_digit(joined.c_str())) continue;
        tag_sheet_row *row = table->row(r);
        for (size_t c = 0; c < lines[r].size(); c++) {
            if (text_cells) {
                row->set_text(c, lines[r][c], widest);
            } else {
                char *end = nullptr;
                double v = strtod(lines[r][c].c_str(), &end);
                // strtod stops at the first character that does not fit, so "12 kg" stores 12,
                // while "kg" leaves the cell unset.
                if (end != lines[r][c].c_str()) row->set_number(c, v, widest);
            }
        }
    }
    // The tables are held by unique_ptr, so inserting at the front shifts the owners but leaves
    // table addresses handed out earlier valid.
    wb->tables.insert(wb->tables.begin(), std::move(table));
    return wb->tables.front().get();
}

// text_cells is part of the key: one sheet can be held twice, once as numbers and once as texts. A
// null sheet matches an empty sheet name.
tag_sheet_data *find_table(tag_workbook *wb, const char *sheet, bool text_cells)
{
    for (const auto &t : wb->tables)
        if (t->text_cells == text_cells && compare_nocase(t->sheet_name.c_str(), sheet ? sheet : "") == 0) return t.get();
    return nullptr;
}

}  // namespace

tag_sheet_data *open_cached_sheet(const char *file, const char *sheet, bool text_cells)
{
    tag_data_cache &c = cache();
    for (auto &f : c.files) {
        if (f->name != file) continue;
        tag_workbook *wb = f->wb.get();
        if (!f->opened || !wb) return nullptr;
        // Plain files have no sheets to choose from, so a table already read is matched on
        // text_cells alone.
        if (wb->plain_kind != 0) {
            for (const auto &t : wb->tables)
                if (t->text_cells == text_cells) return t.get();
            if (wb->plain_kind == 2) return read_text_table(wb, file, sheet, text_cells);
            return read_workbook_sheet(wb, &wb->sheets[0], text_cells);
        }
        if (tag_sheet_data *t = find_table(wb, sheet, text_cells)) return t;
        for (const tag_sheet_entry &s : wb->sheets)
            if (compare_nocase(s.name.c_str(), sheet ? sheet : "") == 0) return read_workbook_sheet(wb, &s, text_cells);
        report(0, msg_error, GetResourceString(msg_sheet_not_in_workbook), sheet ? sheet : "", file);
        return nullptr;
    }
    const char *ext = file_extension(file);
    // This test comes before a record is made, so the message is repeated on every request for
    // such a file.
    if (ext && strcasecmp(ext, "xlsb") == 0) {
        report(0, msg_error, "Unrecognized file type : %s", file);
        return nullptr;
    }
    auto record = std::make_unique<tag_cached_file>();
    record->name = file;
    tag_cached_file *f = record.get();
    // The record goes into the cache before the file is opened, which is how a failure below is
    // remembered. f stays valid after the move because the record itself does not move.
    c.files.insert(c.files.begin(), std::move(record));
    bool workbook_kind = ext && (strcasecmp(ext, "xls") == 0 || strcasecmp(ext, "xlsx") == 0 || strcasecmp(ext, "xlsm") == 0);
    if (!workbook_kind) {
        f->wb = std::make_unique<tag_workbook>();
        f->wb->file_name = file;
        f->wb->plain_kind = 2;
        tag_sheet_data *t = read_text_table(f->wb.get(), file, sheet, text_cells);
        f->opened = t != nullptr;
        return t;
    }
    if (!regular_file_exists(file)) {
        report(0, msg_error, GetResourceString(msg_data_file_unreadable), file);
        return nullptr;
    }
    tag_workbook *wb = open_workbook_file(file);
    if (!wb) return nullptr;
    f->wb.reset(wb);
    f->opened = true;
    // The second call finds the record just marked opened and picks the sheet there. It cannot
    // recurse again, since a matching name always returns from the loop.
    return open_cached_sheet(file, sheet, text_cells);
}

std::unique_ptr<tag_data_range> read_sheet_range(tag_sheet_data *table, const char *text, bool transpose)
{
    if (!table || !text) return nullptr;
    long r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    // "2,1,5,3" gives first row 1 and first column 0 after the decrements, with r2 = 5 and c2 = 3
    // left as ends one past the last cell. A defined name fails to scan, leaves r1 negative and
    // goes to the name search.
    sscanf(text, "%ld,%ld,%ld,%ld", &r1, &c1, &r2, &c2);
    r1--;
    c1--;
    if (r1 < 0 || c1 < 0) {
        tag_workbook *wb = table->workbook;
        if (!wb) return nullptr;
        for (const tag_defined_name &d : wb->names) {
            if (compare_nocase(d.name.c_str(), text) != 0) continue;
            bool ours = wb->xlsx ? compare_nocase(d.sheet.c_str(), table->sheet_name.c_str()) == 0
                                 : wb->xls && d.sheet_ref < wb->xls->refs.size();
            if (!ours) continue;
            r1 = static_cast<long>(d.first_row);
            c1 = static_cast<long>(d.first_column);
            // Stored name bounds are zero-based and inclusive; adding 1 gives the same one-past
            // ends as the scanned numbers.
            r2 = static_cast<long>(d.last_row) + 1;
            c2 = static_cast<long>(d.last_column) + 1;
            break;
        }
    }
    if (r1 < 0 || c1 < 0) return nullptr;
    // An end that is absent or beyond the table becomes the table's last column, and likewise for
    // rows. "2,1" alone therefore reads from the second row to the end of the table.
    int64_t last_column = c2 >= 0 && static_cast<uint64_t>(c2) < table->n_columns ? c2 - 1 : static_cast<int64_t>(table->n_columns) - 1;
    int64_t last_row = r2 >= 0 && static_cast<uint64_t>(r2) < table->n_rows ? r2 - 1 : static_cast<int64_t>(table->n_rows) - 1;
    int64_t rows = last_row - r1 + 1, columns = last_column - c1 + 1;
    // A single-cell table yields one value whatever position was asked for.
    if (table->single_cell) rows = columns = 1;
    if (rows < 1 || columns < 1) return nullptr;
    auto range = std::make_unique<tag_data_range>();
    if (table->text_cells) {
        range->outer = rows;
        range->inner = columns;
        range->texts.resize(static_cast<size_t>(rows * columns));
        for (int64_t r = 0; r < rows; r++)
            for (int64_t c = 0; c < columns; c++)
                range->texts[static_cast<size_t>(r * columns + c)] = table->text(static_cast<uint64_t>(r1 + r), static_cast<uint64_t>(c1 + c));
        return range;
    }
    range->outer = transpose ? columns : rows;
    range->inner = transpose ? rows : columns;
    range->numbers.resize(static_cast<size_t>(rows * columns));
    for (int64_t r = 0; r < rows; r++)
        for (int64_t c = 0; c < columns; c++) {
            double v = table->single_cell ? table->single_value : table->number(static_cast<uint64_t>(r1 + r), static_cast<uint64_t>(c1 + c));
            // For 2 rows by 3 columns, the cell at row 0, column 2 goes to 0 x 3 + 2 = 2, or
            // transposed to 2 x 2 + 0 = 4, which is entry (2, 0) of the 3 x 2 result.
            range->numbers[static_cast<size_t>(transpose ? c * rows + r : r * columns + c)] = v;
        }
    return range;
}

// Registry entries hold plain pointers to these tables, so they must be released first, as
// close_cached_workbooks does with force.
int free_cached_workbooks()
{
    int tables = 0;
    for (auto &f : cache().files)
        if (f->wb) tables += static_cast<int>(f->wb->tables.size());
    cache().files.clear();
    return tables;
}

int find_or_open_data_source(const char *file, const char *sheet, bool text_cells)
{
    tag_data_cache &c = cache();
    for (size_t i = 0; i < c.sources.size(); i++) {
        const tag_data_source &s = c.sources[i];
        if (s.table && s.text_cells == text_cells && compare_nocase(s.file.c_str(), file) == 0 &&
            compare_nocase(s.sheet.c_str(), sheet ? sheet : "") == 0)
            return static_cast<int>(i);
    }
    // The table is opened before an entry is chosen, so a failure leaves the registry unchanged.
    tag_sheet_data *table = open_cached_sheet(file, sheet, text_cells);
    if (!table) return -1;
    size_t i = 0;
    while (i < c.sources.size() && c.sources[i].table) i++;
    // The first free entry is reused and the others keep their indexes: with 0 and 2 in use, the
    // new source becomes 1.
    if (i == c.sources.size()) c.sources.emplace_back();
    c.sources[i] = {table, text_cells, file, sheet ? sheet : ""};
    return static_cast<int>(i);
}

std::unique_ptr<tag_data_range> read_data_source_range(int index, const char *range, bool transpose)
{
    tag_data_cache &c = cache();
    if (index < 0 || static_cast<size_t>(index) >= c.sources.size() || !c.sources[static_cast<size_t>(index)].table)
        return nullptr;
    return read_sheet_range(c.sources[static_cast<size_t>(index)].table, range, transpose);
}

// The text belongs to the registry entry, so copy it if it must outlast a release or the adding of
// a source.
const char *data_source_file(int index)
{
    tag_data_cache &c = cache();
    if (index < 0 || static_cast<size_t>(index) >= c.sources.size()) return nullptr;
    return c.sources[static_cast<size_t>(index)].file.c_str();
}

int release_data_source(int index, int force)
{
    tag_data_cache &c = cache();
    if (index < 0 || static_cast<size_t>(index) >= c.sources.size()) return 0;
    tag_data_source &s = c.sources[static_cast<size_t>(index)];
    if (s.table) {
        if (!force) return 0;
        // Only the registry's hold on the table ends; the workbook stays cached for the next open.
        s = tag_data_source{};
    }
    bool used = false;
    for (const tag_data_source &e : c.sources) used = used || e.table;
    // The list is cleared only when no entry is in use, because shortening it earlier would upset
    // indexes callers still hold.
    if (!used) c.sources.clear();
    return 1;
}

int close_cached_workbooks(int force)
{
    int sum = 0;
    // Releasing the last used entry empties the registry, so any lower indexes still to come are
    // out of range and add 0.
    for (int i = static_cast<int>(cache().sources.size()) - 1; i >= 0; i--) sum += release_data_source(i, force);
    if (force) free_cached_workbooks();
    return sum;
}

std::string column_letters(int64_t column)
{
    std::string letters;
    // There is no zero digit, hence the column - 1 in both steps: 28 gives B from 27 % 26 = 1,
    // then 27 / 26 = 1 gives A, making "AB". Zero or less gives an empty text.
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

std::string make_range_text(const char *sheet, int64_t r1, int64_t c1, int64_t r2, int64_t c2, int form, bool link)
{
    // An end before the start, such as -1 for none, shrinks the range to the single first row or
    // column.
    if (r2 <= r1) r2 = r1;
    if (c2 < c1) c2 = c1;
    char text[256];
    // This is the number form that read_sheet_range scans.
    if (form == 2) {
        snprintf(text, sizeof text, "%lld,%lld,%lld,%lld", static_cast<long long>(r1), static_cast<long long>(c1),
                 static_cast<long long>(r2), static_cast<long long>(c2));
        return text;
    }
    if (form == 0 && !link) {
        snprintf(text, sizeof text, "R%lldC%lld:R%lldC%lld", static_cast<long long>(r1), static_cast<long long>(c1),
                 static_cast<long long>(r2), static_cast<long long>(c2));
        return text;
    }
    std::string out;
    if (form == 1 && sheet && *sheet) out = std::string(sheet) + ":";
    // Rows 2 to 4 of columns 2 to 4 give "B2..D4", or "B2:D4" for a link.
    out += column_letters(c1) + std::to_string(r1) + (link ? ":" : "..") + column_letters(c2) + std::to_string(r2);
    return out;
}

void parse_cell_ref(const char *text, int64_t *row, int64_t *column, int kind)
{
    *row = *column = -1;
    const char *p = text ? text : "";
    while (*p == ' ') p++;
    const char *letters = p;
    while (isalpha(static_cast<unsigned char>(*p))) p++;
    size_t n_letters = static_cast<size_t>(p - letters);
    const char *digits = p;
    while (*p >= '0' && *p <= '9') p++;
    size_t n_digits = static_cast<size_t>(p - digits);
    while (*p == ' ') p++;
    // Anything left over voids the whole reference: "B2:D4" stops at the colon and gives -1 for
    // both parts.
    if (*p) n_letters = n_digits = 0;
    if (n_letters >= 8) return;
    int64_t c = 0;
    // This reverses column_letters: "AA" is 1 x 26 + 1 = 27.
    for (size_t i = 0; i < n_letters; i++) c = c * 26 + (toupper(static_cast<unsigned char>(letters[i])) - 'A' + 1);
    int64_t r = -1;
    // Twelve or more digits count as no row, which leaves -1 while the column is still returned.
    if (n_digits > 0 && n_digits < 12) r = strtoll(digits, nullptr, 10);
    if (n_letters == 0) c = -1;
    // Past a limit both parts stay -1, not just the one too large: for kind 0, "IV1" is column 256
    // and passes, "IW1" is 257 and does not.
    if (kind == 0 && (c >= 257 || r >= 65537)) return;
    if (kind == 1 && c >= 16385) return;
    *row = r;
    *column = c;
}

int data_source_kind(const char *file, int mode)
{
    if (!file || mode == 1) return 0;
    const char *ext = file_extension(file);
    if (!ext || !*ext) return 0;
    // The exact match must come first, since "xls" also passes the three-character test below.
    if (strcasecmp(ext, "xls") == 0) return 0;
    if (strncasecmp(ext, "xls", 3) == 0) return 1;
    return 3;
}
