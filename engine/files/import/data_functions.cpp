// Series and constants of the data-definition functions read from spreadsheets.
#include "engine/files/import/data_functions.h"

#include <algorithm>

#include "engine/files/import/data_sources.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/gui_services.h"
#include "engine/files/settings_record.h"

#include <filesystem>
#include <strings.h>

namespace {

// Cells read in the first attempt at a time axis whose length is unknown; data that comes near the
// end of a chunk makes read_spreadsheet_series read again with chunk_growth more.
constexpr int64_t first_chunk = 500;
constexpr int64_t chunk_growth = 5000;
constexpr int64_t xls_columns = 256;
constexpr int64_t xlsx_columns = 16384;

// Borrowed pointers for messages: they stay valid no longer than the caller's strings.
struct source_names {
    const char *file, *sheet;
};

void range_unreadable(const std::string &range, source_names s)
{
    report(0, msg_error, GetResourceString(msg_range_unreadable), range.c_str(), s.file, s.sheet);
}

}  // namespace

// The existence check comes first so that a missing file gets its own message; a null file is
// reported with an empty name.
int open_data_function_source(const char *file, const char *sheet)
{
    if (!file || !regular_file_exists(file)) {
        report(0, msg_error, GetResourceString(msg_data_file_missing), file ? file : "");
        return -1;
    }
    return find_or_open_data_source(file, sheet, false);
}

// Finds the length of the time axis first, then reads a block of values of that length. Both reads
// pass vertical as the transpose argument, so in either layout outer counts the elements and inner
// the time points, and the code after the reads needs no second case.
int read_spreadsheet_series(const char *file, const char *sheet, const char *time_arg, const char *first_cell,
                            tag_series_request *request)
{
    int source = open_data_function_source(file, sheet);
    if (source < 0) return 0;
    source_names names{file, sheet ? sheet : ""};
    int kind = data_source_kind(file, 0);
    int64_t time_row, time_column, r, c;
    parse_cell_ref(time_arg, &time_row, &time_column, kind);
    parse_cell_ref(first_cell, &r, &c, kind);
    bool horizontal = time_row > 0, vertical = !horizontal && time_column > 0;
    bool named = !horizontal && !vertical;
    // A row or column of times says nothing about where the values start, so the first cell must
    // then give both its row and its column.
    if (!named && (r < 1 || c < 1)) {
        report(0, msg_error, GetResourceString(msg_first_cell_incomplete), first_cell);
        return 0;
    }
    // When the times come from a defined name, the values must too; a plain cell reference would
    // leave the two ranges without a common direction.
    if (named && r >= 1 && c >= 1) {
        report(0, msg_error, GetResourceString(msg_time_not_line), time_arg);
        return 0;
    }
    // A kind 0 sheet is read to its last column at once: from column 2 that is 255 cells, ending
    // at column 256. A defined name has its own extent, so the chunk plays no part there.
    int64_t chunk = c < 1 ? 1 : horizontal && kind == 0 ? xls_columns + 1 - c : first_chunk;
    std::unique_ptr<tag_data_range> times;
    std::string range;
    int64_t count = 0;
    // Each turn reads the axis again from its first cell with a longer range, until enough empty
    // cells follow the last time.
    for (;;) {
        range = named        ? std::string(time_arg)
                : horizontal ? make_range_text(nullptr, time_row, c, time_row, c + chunk - 1, 2, false)
                             : make_range_text(nullptr, r, time_column, r + chunk - 1, time_column, 2, false);
        times = read_data_source_range(source, range.c_str(), vertical);
        if (!times) {
            range_unreadable(range, names);
            return 0;
        }
        if (named) {
            // A name does not tell its direction. Several lines of one cell are a column, which is
            // read again transposed so that outer becomes 1; a block wider than one cell both ways
            // is refused.
            if (times->outer != 1 && times->inner == 1) {
                vertical = true;  // a column: read it as one row
                times = read_data_source_range(source, range.c_str(), true);
            } else if (times->outer != 1) {
                report(0, msg_error, GetResourceString(msg_time_range_shape), time_arg);
                return 0;
            }
            horizontal = !vertical;
        }
        // Empty cells behind the last time are cut off, while gaps between times stay in count and
        // are dropped further down.
        count = times->inner;
        while (count > 0 && times->numbers[static_cast<size_t>(count - 1)] == missing_value) count--;
        // More than ten empty cells at the end of the chunk mean that the axis has ended: with 500
        // cells, 489 times stop the loop, and 490 cause another read of 5500.
        if (named || count < chunk - 10) break;
        if (vertical) {
            chunk += chunk_growth;
        } else if (kind == 0 || chunk >= xlsx_columns + 1 - c) {
            break;
        } else {
            // Growth stops at the last column: from column 2 the chunks are 500, 5500, 10500,
            // 15500 and then 16383, after which the test above ends the loop.
            chunk = std::min(chunk + chunk_growth, xlsx_columns + 1 - c);
        }
    }

    int64_t n = request->n_elements;
    std::string values_range = named        ? std::string(first_cell)
                               : horizontal ? make_range_text(nullptr, r, c, r + n - 1, c + count - 1, 2, false)
                                            : make_range_text(nullptr, r, c, r + count - 1, c + n - 1, 2, false);
    std::unique_ptr<tag_data_range> values = read_data_source_range(source, values_range.c_str(), vertical);
    // An axis without a single time is reported like an unreadable block, and count is above 0
    // from here on.
    if (!values || count == 0) {
        range_unreadable(values_range, names);
        return 0;
    }
    // A named block may have more lines than the variable has elements; the surplus is ignored.
    if (values->outer < n) {
        report(0, msg_error, GetResourceString(msg_too_few_rows), request->variable.c_str(), names.file, names.sheet);
        return 0;
    }
    if (named && values->inner != count) {
        report(0, msg_error, GetResourceString(msg_ranges_differ), time_arg, first_cell, names.file, names.sheet);
        return 0;
    }
    // points without a time are dropped with their values
    request->times.clear();
    std::vector<int64_t> kept;
    for (int64_t i = 0; i < count; i++)
        if (times->numbers[static_cast<size_t>(i)] != missing_value) {
            // kept holds positions in the sheet's line, so the values can be picked by the same
            // positions: times 0, missing, 2 give kept 0 and 2.
            kept.push_back(i);
            request->times.push_back(times->numbers[static_cast<size_t>(i)]);
        }
    if (kept.empty()) {
        report(0, msg_error, GetResourceString(msg_no_time_points), names.file, names.sheet);
        return 0;
    }
    request->count = static_cast<int64_t>(kept.size());
    // Prefilled with missing_value, so a point that lies beyond the width of the block read stays
    // missing.
    request->values.assign(static_cast<size_t>(n * request->count), missing_value);
    // The source is strided by the block's width, the target by the kept count. With a width of 3
    // and kept 0 and 2, the second value of element 1 moves from index 5 to index 3.
    for (int64_t k = 0; k < n; k++)
        for (size_t j = 0; j < kept.size(); j++)
            if (kept[j] < values->inner)
                request->values[static_cast<size_t>(k * request->count) + j] =
                    values->numbers[static_cast<size_t>(k * values->inner + kept[j])];
    return 1;
}

int read_spreadsheet_constants(const char *file, const char *sheet, const char *first_cell,
                               tag_constants_request *request)
{
    std::string cell = first_cell ? first_cell : "";
    // The star is a suffix of the argument, not part of the reference or name, so it must go
    // before the text is parsed or used as a range.
    bool transpose = !cell.empty() && cell.back() == '*';
    if (transpose) cell.pop_back();
    int source = open_data_function_source(file, sheet);
    if (source < 0) return 0;
    source_names names{file, sheet ? sheet : ""};
    int64_t r, c;
    parse_cell_ref(cell.c_str(), &r, &c, data_source_kind(file, 0));
    int64_t rows = request->rows, columns = request->columns;
    std::string range = cell;
    // A transposed block swaps its extents in the sheet: 2 rows by 3 columns from B2 is B2:D3, and
    // from B2* it is B2:C4. Anything that is not a full reference is passed on as a name.
    if (r >= 1 && c >= 1)
        range = transpose ? make_range_text(nullptr, r, c, r + columns - 1, c + rows - 1, 2, false)
                          : make_range_text(nullptr, r, c, r + rows - 1, c + columns - 1, 2, false);
    std::unique_ptr<tag_data_range> block = read_data_source_range(source, range.c_str(), transpose);
    if (!block) {
        range_unreadable(range, names);
        return 0;
    }
    // A name can cover any shape, so the size is checked before the loop below indexes the numbers
    // by rows and columns.
    if (block->outer != rows || block->inner != columns) {
        report(0, msg_error, GetResourceString(msg_constants_size), request->variable.c_str());
        report(0, msg_continuation, GetResourceString(msg_constants_size_detail), names.file,
               static_cast<int>(block->outer), static_cast<int>(block->inner), static_cast<int>(rows),
               static_cast<int>(columns));
        return 0;
    }
    // Filled before the cells are checked, so after a return of 0 the request may hold missing
    // values; callers must go by the result.
    request->values = block->numbers;
    for (int64_t o = 0; o < rows; o++)
        for (int64_t i = 0; i < columns; i++) {
            if (block->numbers[static_cast<size_t>(o * columns + i)] != missing_value) continue;
            // The sheet address of a named block is not known here, so the message gives offsets
            // within the block, counted from 0.
            if (r < 1 || c < 1) {
                report(0, msg_error, GetResourceString(msg_cell_not_number_at), static_cast<int>(o),
                       static_cast<int>(i), cell.c_str(), names.file);
            } else {
                // Undoes the transposition to name the real cell: for B2* with o = 1 and i = 2 it
                // is row 4, column 3, thus C4.
                int64_t row = transpose ? r + i : r + o, column = transpose ? c + o : c + i;
                std::string name = column_letters(column) + std::to_string(row);
                report(0, msg_error, GetResourceString(msg_cell_not_number), name.c_str(), names.file, names.sheet);
            }
            return 0;
        }
    return 1;
}

namespace {

// The list is a run of zero-terminated texts closed by an empty one, and offset 0 means no list.
// The entries are copied out, so they survive later changes to the heap.
std::vector<std::string> alias_entries(tag_model_settings *s)
{
    std::vector<std::string> out;
    uint32_t off = *settings_field<uint32_t>(s, settings_alias_list_byte);
    if (!off || !s->heap) return out;
    tag_hblk_head **heap = s->heap;
    // The heap's size counts units of four bytes; the scan stops at that end even if the closing
    // empty text is absent.
    uint32_t limit = ((*heap)->size) * 4;
    const char *p = hblk_text(heap, off);
    const char *end = reinterpret_cast<const char *>(*heap) + limit;
    while (p < end && *p) {
        size_t n = strnlen(p, static_cast<size_t>(end - p));
        out.emplace_back(p, n);
        p += n + 1;
    }
    return out;
}

bool alias_matches(const std::string &entry, const char *name)
{
    size_t n = strlen(name);
    // The equals sign must follow the name directly, so "?data" does not match "?data2=x.xls".
    // Case is ignored.
    return entry.size() > n && entry[n] == '=' && strncasecmp(entry.c_str(), name, n) == 0;
}

}  // namespace

void set_excel_alias(model_hnd model, const char *name, const char *file)
{
    tag_model_settings *s = settings_of(model);
    if (!s || !name) return;
    std::vector<std::string> entries = alias_entries(s);
    std::vector<std::string> kept;
    for (const std::string &e : entries)
        if (!alias_matches(e, name)) kept.push_back(e);
    if (file && *file) kept.push_back(std::string(name) + "=" + file);
    tag_hblk_head **heap = settings_heap(s);
    uint32_t *field = settings_field<uint32_t>(s, settings_alias_list_byte);
    // One byte for the closing empty text, plus each entry with its terminator: "?a=b.xls" alone
    // needs 10.
    size_t total = 1;
    for (const std::string &e : kept) total += e.size() + 1;
    uint32_t off = hblk_heap_alloc(heap, static_cast<uint32_t>(total), 1, 0);
    // The old list is still in place at this point, so a failed allocation loses no alias.
    if (!off) return;
    char *out = hblk_text(heap, off);
    for (const std::string &e : kept) {
        memcpy(out, e.c_str(), e.size() + 1);
        out += e.size() + 1;
    }
    *out = 0;
    // Fetched again because the allocation came in between. The old list is freed only after the
    // new one is complete.
    field = settings_field<uint32_t>(s, settings_alias_list_byte);
    if (*field) hblk_heap_free(heap, *field);
    *field = off;
}

const char *excel_alias_file(model_hnd model, const char *name)
{
    tag_model_settings *s = settings_of(model);
    if (!s || !name) return nullptr;
    // The entries are temporary, so the part behind the equals sign is copied to scratch memory
    // before it is returned.
    for (const std::string &e : alias_entries(s))
        if (alias_matches(e, name)) return scratch_strdup(e.c_str() + strlen(name) + 1);
    return nullptr;
}

int open_data_source(model_hnd model, const char *folder, const char *file_argument, const char *sheet, int quiet)
{
    std::string argument = file_argument ? file_argument : "";
    std::string path;
    if (!argument.empty() && argument[0] != '?') {
        std::filesystem::path p(argument);
        if (p.is_relative() && folder && *folder) p = std::filesystem::path(folder) / p;
        path = p.string();
    } else {
        // In quiet mode an alias ends here, before the remembered file is looked up.
        if (quiet) return -1;
        // The list splits alias from file at the equals sign, so an alias cannot contain one.
        if (argument.find('=') != std::string::npos) {
            report(0, msg_error, GetResourceString(msg_alias_with_equals), argument.c_str());
            return -1;
        }
        // An empty argument shares the alias "?", whose title text is then empty.
        if (argument.empty()) argument = "?";
        const char *remembered = excel_alias_file(model, argument.c_str());
        if (remembered && regular_file_exists(remembered)) {
            path = remembered;
        } else {
            char title[512];
            snprintf(title, sizeof title, GetResourceString(msg_alias_choose), argument.c_str() + 1);
            // Asks again until the chosen file exists; cancelling returns without touching the
            // remembered alias.
            for (;;) {
                char *chosen = prompt_file_name(title, "", 0, 2048, 0, 0, 0, 0, "xls");
                if (!chosen || !*chosen) return -1;
                if (regular_file_exists(chosen)) {
                    path = chosen;
                    break;
                }
            }
            set_excel_alias(model, argument.c_str(), path.c_str());
        }
    }
    return open_data_function_source(path.c_str(), sheet);
}
