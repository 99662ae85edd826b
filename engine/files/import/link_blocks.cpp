// Reading the blocks of live spreadsheet links into cell ranges.
#include "engine/files/import/link_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/files/import/workbook.h"
#include "engine/runtime/gv.h"

namespace {

// Turns three kinds of raw block into a tag_data_range of numbers or of texts. Each reader first
// settles the row and column counts and has size_ok accept them, then builds a filler and feeds it
// cells by row and column; the filler alone decides where a cell is stored and how it is
// converted. A refused block gives null, otherwise the filler's range is handed over. Cells the
// block does not mention keep their starting value: missing_value, or a null pointer in text form.
constexpr size_t xltable_string_limit = 1024;
constexpr uint16_t wk1_smallest_start = 31000;

// Low byte first: bytes 10 27 (hex) give 0x2710 = 10000. Nothing is checked here, so the caller
// must know that at + 1 lies inside the block.
uint16_t u16(const std::string &b, size_t at) { return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
double f64(const std::string &b, size_t at)
{
    // Copied bytewise because a value may start at any offset, aligned or not; the caller has
    // checked that 8 bytes remain.
    double v;
    memcpy(&v, b.data() + at, 8);
    return v;
}

// The range being filled: rows x columns cells, stored transposed when asked.
struct filler {
    std::unique_ptr<tag_data_range> range = std::make_unique<tag_data_range>();
    int64_t rows, columns;
    bool transpose, text;
    filler(int64_t r, int64_t c, bool t, bool x) : rows(r), columns(c), transpose(t), text(x)
    {
        // Text form ignores transpose, here and in at(), so the two must change together.
        range->outer = transpose && !text ? columns : rows;
        range->inner = transpose && !text ? rows : columns;
        if (text) range->texts.assign(static_cast<size_t>(rows * columns), nullptr);
        else range->numbers.assign(static_cast<size_t>(rows * columns), missing_value);
    }
    // In a block of 2 rows by 3 columns, cell (0, 2) goes to 0 * 3 + 2 = 2, or transposed to 2 * 2
    // + 0 = 4. It checks no bounds; number() and cell_text() do that first.
    size_t at(int64_t r, int64_t c) const
    {
        return static_cast<size_t>(transpose && !text ? c * rows + r : r * columns + c);
    }
    void bad(int64_t r, int64_t c)
    {
        // A bad_column of 0 or more means a failure is already held, so later ones are dropped.
        // The position is that in the block, not the transposed one.
        if (range->bad_column >= 0) return;
        range->bad_column = c;
        range->bad_row = r;
    }
    void put_text(int64_t r, int64_t c, const std::string &t)
    {
        // The range's texts are bare pointers, so each string has its own allocation in
        // text_store: they stay valid while that vector grows, and end with the range.
        range->text_store.push_back(std::make_unique<std::string>(t));
        range->texts[at(r, c)] = range->text_store.back().get();
    }
    void number(int64_t r, int64_t c, double v, bool integer)
    {
        if (r < 0 || r >= rows || c < 0 || c >= columns) return;
        if (!text) {
            range->numbers[at(r, c)] = v;
            return;
        }
        char t[32];
        if (integer) snprintf(t, sizeof t, "%d", static_cast<int>(v));
        else snprintf(t, sizeof t, "%g", v);
        put_text(r, c, t);
    }
    // a text cell: kept in text form, read as a number otherwise (the first failure noted)
    void cell_text(int64_t r, int64_t c, const std::string &t, bool plain)
    {
        if (r < 0 || r >= rows || c < 0 || c >= columns) return;
        if (text) {
            put_text(r, c, t);
            return;
        }
        double v = missing_value;
        if (plain) {
            // The plain form must match as a whole, while the strtod branch takes a leading
            // number: "12abc" is missing here but 12 there.
            v = parse_plain_number(t.c_str());
        } else {
            char *end = nullptr;
            double d = strtod(t.c_str(), &end);
            if (end != t.c_str()) v = d;
        }
        if (v == missing_value) bad(r, c);
        range->numbers[at(r, c)] = v;
    }
};

bool size_ok(int64_t rows, int64_t columns)
{
    // The tests for at least 1 come first, so that no negative count reaches the unsigned product.
    return rows >= 1 && columns >= 1 && static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns) <= sheet_cell_limit;
}

}  // namespace

double parse_plain_number(const char *text)
{
    const char *p = text;
    while (*p == ' ') p++;
    const char *start = p;
    if (*p == '+' || *p == '-') p++;
    int digits = 0;
    while (*p >= '0' && *p <= '9') p++, digits++;
    // a decimal point is part of a plain number too
    if (*p == '.') {
        p++;
        while (*p >= '0' && *p <= '9') p++, digits++;
    }
    // A sign or a point alone, such as "-" or ".", is no number; "5." and ".5" both pass.
    if (!digits) return missing_value;
    while (*p == ' ') p++;
    if (*p == 'E' || *p == 'e') {
        // A second pointer looks ahead, and p moves past the exponent only once a digit is found;
        // "1e" and "1e+" give the missing value.
        const char *e = p + 1;
        if (*e == '+' || *e == '-') e++;
        int exponent_digits = 0;
        while (*e >= '0' && *e <= '9') e++, exponent_digits++;
        if (!exponent_digits) return missing_value;
        p = e;
        while (*p == ' ') p++;
    }
    // Anything left over refuses the whole text, as in "12 kg".
    if (*p) return missing_value;
    return strtod(start, nullptr);
}

std::unique_ptr<tag_data_range> read_wk1_block(const std::string &b, bool transpose, bool text_cells)
{
    if (b.size() < 6 || b[0] != 0 || b[1] != 0 || b[2] != 2 || b[5] != 4) return nullptr;
    int64_t low_row = wk1_smallest_start, low_column = wk1_smallest_start, high_row = 0, high_column = 0;
    bool any = false;
    // Run twice with different visitors, so that the pass finding the bounds and the pass filling
    // the range see exactly the same cells.
    auto walk = [&](auto &&visit) {
        for (size_t at = 6; at + 4 <= b.size();) {
            uint16_t type = u16(b, at), n = u16(b, at + 2);
            size_t body = at + 4;
            // An opcode 1 or a record reaching past the block ends the walk; cells met before it
            // still count.
            if (type == 1 || body + n > b.size()) break;
            at = body + n;
            // A cell needs 5 bytes for its format, column and row before any value.
            if (type < 13 || type > 16 || n < 5) continue;
            int64_t column = static_cast<int16_t>(u16(b, body + 1)), row = static_cast<int16_t>(u16(b, body + 3));
            if (row < 0 || column < 0) continue;
            visit(type, body, n, row, column);
        }
    };
    walk([&](uint16_t, size_t, uint16_t, int64_t row, int64_t column) {
        any = true;
        low_row = std::min(low_row, row);
        low_column = std::min(low_column, column);
        high_row = std::max(high_row, row);
        high_column = std::max(high_column, column);
    });
    if (!any || !size_ok(high_row - low_row + 1, high_column - low_column + 1)) return nullptr;
    // The range covers just the used rectangle: with rows 3 to 5 and columns 2 to 4 it is 3 by 3,
    // and sheet cell (4, 2) becomes r = 1, c = 0.
    filler f(high_row - low_row + 1, high_column - low_column + 1, transpose, text_cells);
    walk([&](uint16_t type, size_t body, uint16_t n, int64_t row, int64_t column) {
        int64_t r = row - low_row, c = column - low_column;
        // The lengths are the 5 leading bytes plus the value: 7 for an i16, 13 for an f64. A
        // shorter body leaves its cell at the starting value.
        if (type == 13 && n >= 7) f.number(r, c, static_cast<int16_t>(u16(b, body + 5)), true);
        else if ((type == 14 || type == 16) && n >= 13) f.number(r, c, f64(b, body + 5), false);
        else if (type == 15 && n > 5) {
            // The label stops at a zero byte or at the end of its body, whichever comes first.
            size_t end = body + 5;
            while (end < body + n && b[end]) end++;
            f.cell_text(r, c, b.substr(body + 5, end - body - 5), false);
        }
    });
    // The range is a member of f, not a local, so it has to be moved explicitly.
    return std::move(f.range);
}

std::unique_ptr<tag_data_range> read_xltable_block(const std::string &b, bool transpose, bool text_cells)
{
    if (b.size() < 8 || u16(b, 0) != 16 || u16(b, 2) < 4) return nullptr;
    int64_t rows = u16(b, 4), columns = u16(b, 6);
    if (!size_ok(rows, columns)) return nullptr;
    filler f(rows, columns, transpose, text_cells);
    int64_t cell = 0, total = rows * columns;
    // The first item record follows the table record by that record's own size, which may exceed
    // 4. Should the block end early, the remaining cells keep their starting value.
    for (size_t at = 4 + u16(b, 2); at + 4 <= b.size() && cell < total;) {
        uint16_t type = u16(b, at), size = u16(b, at + 2);
        size_t data = at + 4, end = data + size;
        // A record cut short refuses the whole block, unlike the WK1 reader, which keeps what it
        // has.
        if (end > b.size()) return nullptr;
        at = end;
        // One record may hold many items. The cell number runs on across records: with 3 columns,
        // cell 7 is row 2, column 1.
        while (data < end && cell < total) {
            int64_t r = cell / columns, c = cell % columns;
            switch (type) {
            case 1:
                if (data + 8 > end) return nullptr;
                f.number(r, c, f64(b, data), false);
                data += 8;
                cell++;
                break;
            case 2: {
                size_t n = static_cast<uint8_t>(b[data]);
                if (data + 1 + n > end) return nullptr;
                f.cell_text(r, c, b.substr(data + 1, std::min(n, xltable_string_limit)), true);
                data += 1 + n;
                cell++;
                break;
            }
            case 3:
            case 6:
                if (data + 2 > end) return nullptr;
                // The value is unsigned: FF FF gives 65535, not -1.
                f.number(r, c, u16(b, data), true);
                data += 2;
                cell++;
                break;
            case 4:
                if (data + 2 > end) return nullptr;
                f.bad(r, c);
                data += 2;
                cell++;
                break;
            case 5:
                if (data + 2 > end) return nullptr;
                f.bad(r, c);
                // The count skips that many cells, so 3 blanks at cell 2 put the next item in cell
                // 5; only the first blank is offered as the bad cell.
                cell += u16(b, data);
                data += 2;
                break;
            // An unknown type refuses the block only if it carries data; with size 0 this loop is
            // never entered.
            default: return nullptr;
            }
        }
    }
    return std::move(f.range);
}

std::unique_ptr<tag_data_range> read_tab_text_block(const std::string &b, bool transpose, bool text_cells)
{
    // rows: the first line, then every later line holding more than CRs
    int64_t columns = 1, rows = 1, tabs = 0;
    for (size_t i = 0; i < b.size(); i++) {
        // The widest line sets the columns: two tabs make three. An empty block still gives one
        // row and one column, thus a range with a single unfilled cell.
        if (b[i] == '\t') columns = std::max(columns, ++tabs + 1);
        if (b[i] == '\n') {
            tabs = 0;
            size_t j = i + 1;
            while (j < b.size() && b[j] == '\r') j++;
            if (j < b.size() && b[j] != '\n') rows++;
        }
    }
    if (!size_ok(rows, columns)) return nullptr;
    filler f(rows, columns, transpose, text_cells);
    int64_t r = 0, c = 0;
    size_t i = 0;
    while (i < b.size() && r < rows) {
        while (i < b.size() && (b[i] == ' ' || b[i] == '\r')) i++;
        size_t start = i;
        while (i < b.size() && b[i] != '\t' && b[i] != '\n' && b[i] != '\r') i++;
        std::string field = b.substr(start, i - start);
        if (text_cells) {
            // An empty field stays null in text form, whereas in number form it is passed on and
            // noted as a bad cell.
            if (!field.empty()) f.cell_text(r, c, field, false);
        } else {
            f.cell_text(r, c, field, false);
        }
        while (i < b.size() && b[i] == '\r') i++;
        if (i >= b.size()) break;
        if (b[i] == '\t') {
            c++;
        } else if (b[i] == '\n') {
            size_t j = i + 1;
            while (j < b.size() && b[j] == '\r') j++;
            // The same test as in the counting pass, which keeps r below rows; a final line break
            // starts no row.
            if (j < b.size() && b[j] != '\n') {
                r++;
                c = 0;
            }
        }
        i++;
    }
    return std::move(f.range);
}

int request_link_range(int, const char *) { return 0; }
