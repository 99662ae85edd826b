// Reading one XLSX worksheet while it inflates: a small tag scanner and the fixed shape
// of a worksheet (worksheet, dimension, sheetData, row, c, v); everything else is skipped.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/import/workbook.h"

namespace {

constexpr size_t tag_text_limit = 4096;
constexpr int max_attributes = 19;
constexpr int64_t column_limit = int64_t{1} << 24;
constexpr uint64_t row_limit = uint64_t{1} << 32;

enum closing_kind { tag_opening = 0, tag_self_closing = 1, tag_closing = 2 };

struct tag_xml_tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    int closing = tag_opening;
    bool instruction = false;
    const char *attribute(const char *n) const
    {
        for (const auto &a : attributes)
            if (strcasecmp(a.first.c_str(), n) == 0) return a.second.c_str();
        return nullptr;
    }
    bool is(const char *n) const { return strcasecmp(name.c_str(), n) == 0; }
};

bool white(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct scanner {
    tag_workbook *wb;
    int pending = -2;  // a byte read ahead, -2 none
    int get()
    {
        if (pending != -2) {
            int c = pending;
            pending = -2;
            return c;
        }
        return zip_member_getc(wb->file, &wb->stream);
    }
    void unget(int c) { pending = c; }
    int skip_white()
    {
        int c;
        do c = get();
        while (white(c));
        return c;
    }

    // The next tag: the attribute count, or -1 at the end of the member or for a
    // malformed tag.
    int next_tag(tag_xml_tag &t)
    {
        t.name.clear();
        t.attributes.clear();
        t.closing = tag_opening;
        t.instruction = false;
        size_t used = 0;
        int c = skip_white();
        if (c != '<') return -1;
        c = get();
        if (c == '?') t.instruction = true;
        else if (c == '/') t.closing = tag_closing;
        else unget(c);
        for (;;) {
            c = get();
            if (c < 0) return -1;
            if (white(c) || c == '>' || c == '/' || c == '?') break;
            if (used++ < tag_text_limit) t.name.push_back(static_cast<char>(c));
            if (t.is("v")) {
                // an empty value element carries no value: read as a tag of its own name
                c = skip_white();
                if (c == '/') {
                    t.name.assign(1, 'A');
                    break;
                }
                unget(c);
            }
        }
        while (c >= 0 && c != '?' && c != '/' && c != '>') {
            if (white(c)) c = skip_white();
            if (c < 0 || c == '?' || c == '/' || c == '>') break;
            std::string name, value;
            while (c >= 0 && !white(c) && c != '=') {
                if (used++ < tag_text_limit) name.push_back(static_cast<char>(c));
                c = get();
            }
            if (white(c)) c = skip_white();
            if (c != '=') return -1;
            c = skip_white();
            if (c != '"') return -1;
            while ((c = get()) != '"') {
                if (c < 0) return -1;
                if (used++ < tag_text_limit) value.push_back(static_cast<char>(c));
            }
            if (static_cast<int>(t.attributes.size()) < max_attributes) t.attributes.emplace_back(name, value);
            c = skip_white();
        }
        if (c == '/') {
            t.closing = t.is("row") ? tag_closing : tag_self_closing;
            c = get();
        } else if (c == '?') {
            if (!t.instruction) return -1;
            c = get();
        }
        if (c != '>') return -1;
        return static_cast<int>(t.attributes.size());
    }

    // The text of an inline string whose opening tag ("is") was just read: its "t" element,
    // or the "t" of each run (rich text) joined; phonetic hints and run properties are not
    // text of the cell. 1, or -1 for a malformed or broken part.
    int read_inline_string(std::string &text)
    {
        text.clear();
        tag_xml_tag t;
        std::string piece;
        for (;;) {
            if (next_tag(t) < 0) return -1;
            if (t.closing == tag_closing && t.is("is")) return 1;
            if (t.closing != tag_opening || t.is("r")) continue;  // a run's own tags, an empty element
            if (read_content(piece) < 0) return -1;
            if (t.is("t") && text.size() < tag_text_limit - 1) text += piece.substr(0, tag_text_limit - 1 - text.size());
        }
    }

    // The rest of the element whose opening tag was just read, its character data into
    // text (at most 4095 bytes). The length; 0 at the end of the member; -1 for a broken
    // entity. Quotes count only inside nested tags, where they enclose attribute values.
    int read_content(std::string &text)
    {
        text.clear();
        int depth = 1;
        bool in_tag = false, quoted = false;
        for (;;) {
            int c = get();
            if (c < 0) return 0;
            if (in_tag && c == '"') {
                quoted = !quoted;
                continue;
            }
            if (quoted) continue;
            if (c == '<') {
                int n = get();
                if (n < 0) return 0;
                depth += n == '/' ? -1 : 1;
                in_tag = true;
                continue;
            }
            if (in_tag) {
                if (c == '>') {
                    in_tag = false;
                    if (depth == 0) return static_cast<int>(text.size());
                } else if (c == '/') {
                    depth--;
                }
                continue;
            }
            if (c == '&') {
                int first = get();
                char decoded = first == 'l' ? '<' : first == 'g' ? '>' : first == 'a' ? '&' : first == 'q' ? '"' : ' ';
                for (int k = first; k != ';'; k = get())
                    if (k < 0) return -1;
                c = decoded;
            }
            if (text.size() < tag_text_limit - 1) text.push_back(static_cast<char>(c));
        }
    }
};

// Column letters at the start of a cell reference: A is 1, AB is 28; 0 when none.
int64_t column_of(const char *ref)
{
    int64_t c = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ref++) {
        c = c * 26 + (*ref - 64);
        if (c > column_limit) return column_limit + 1;
    }
    return c;
}

uint64_t number_of(const char *text)
{
    uint64_t n = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        n = n * 10 + static_cast<uint64_t>(*text - '0');
        if (n > row_limit) return row_limit + 1;
    }
    return n;
}

}  // namespace

int read_xlsx_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, tag_sheet_data *table)
{
    if (!sheet || sheet->number >= wb->sheet_members.size() ||
        !open_zip_member(wb->file, &wb->stream, &wb->sheet_members[sheet->number]))
        return report_sheet_error(wb, "ECSL1");
    scanner s{wb};
    tag_xml_tag t;
    std::string content;
    // The root, after an XML declaration when the member has one.
    if (s.next_tag(t) < 0) return report_sheet_error(wb, "Cannot find correct sheet identifiers.");
    if (t.instruction && s.next_tag(t) < 0) return report_sheet_error(wb, "Cannot find correct sheet identifiers.");
    if (t.name != "worksheet") return report_sheet_error(wb, "No data found on that sheet (chart?)");

    for (;;) {
        if (s.next_tag(t) < 0) return report_sheet_error(wb, "Dimensions missing from worksheet (01)");
        if (t.is("dimension")) break;
        if (t.closing == tag_opening && s.read_content(content) < 0)
            return report_sheet_error(wb, "Dimensions missing from worksheet (03)");
    }
    const char *ref = t.attribute("ref");
    uint64_t rows = 0, columns = 0;
    if (ref) {
        if (const char *colon = strchr(ref, ':')) {
            int64_t c = column_of(colon + 1);
            const char *digits = colon + 1;
            while (*digits >= 'A' && *digits <= 'Z') digits++;
            columns = static_cast<uint64_t>(c);
            rows = number_of(digits);
        } else if (strlen(ref) >= 2) {
            rows = columns = 1;
            table->single_cell = true;
        }
    }
    if (rows == 0 || columns == 0) return report_sheet_error(wb, "Dimensions missing from worksheet (04)");
    if (rows > sheet_cell_limit || columns > sheet_cell_limit || rows * columns > sheet_cell_limit)
        return report_sheet_error(wb, "Dimensions too large for memory (05)");
    table->n_rows = rows;
    table->n_columns = columns;

    for (;;) {
        if (s.next_tag(t) < 0) return report_sheet_error(wb, "ECD1");
        if (t.is("sheetData")) break;
        if (t.closing == tag_opening && s.read_content(content) < 0) return report_sheet_error(wb, "ECD2");
    }
    if (t.closing != tag_opening) return 1;  // an empty sheet

    // rows
    for (;;) {
        if (s.next_tag(t) < 0) return report_sheet_error(wb, "ECD3");
        if (t.closing == tag_closing && t.is("sheetData")) break;
        if (!t.is("row")) {
            if (t.closing == tag_opening && s.read_content(content) < 0) return report_sheet_error(wb, "ECE3");
            continue;
        }
        if (t.closing == tag_closing && t.attributes.empty()) continue;  // a row's end tag
        const char *r = t.attribute("r");
        uint64_t row_number = r ? number_of(r) : 0;
        bool outside = row_number == 0 || row_number > rows;
        if (outside && !table->single_cell) return report_sheet_error(wb, "ECD4");
        uint64_t row = row_number - 1;
        if (!outside) table->row(row);
        if (t.closing != tag_opening) continue;  // a self-closing row holds no cells

        // cells of the row
        for (;;) {
            if (s.next_tag(t) < 0) return report_sheet_error(wb, "ECD5");
            if (t.closing == tag_closing) break;  // the row's end
            if (!t.is("c")) {
                if (t.closing == tag_opening && s.read_content(content) < 0)
                    return report_sheet_error(wb, "ECE2");
                continue;
            }
            if (t.closing != tag_opening) continue;  // an empty styled cell
            const char *cell_ref = t.attribute("r");
            const char *type = t.attribute("t");
            bool shared = type && strcmp(type, "s") == 0;
            bool inline_string = type && strcmp(type, "inlineStr") == 0;
            int64_t column = cell_ref ? column_of(cell_ref) - 1 : -1;
            if (cell_ref && (column < 0 || static_cast<uint64_t>(column) >= columns) && !table->single_cell)
                return report_sheet_error(wb, "ECD6");
            // values of the cell
            for (;;) {
                if (s.next_tag(t) < 0) return report_sheet_error(wb, "ECD7");
                if (t.closing == tag_closing) break;  // the cell's end
                if (t.closing != tag_opening) continue;
                std::string value;
                if (inline_string && t.is("is")) {
                    if (s.read_inline_string(value) < 0)
                        return report_sheet_error(wb, "an inline text of a cell is not well formed");
                } else if (!t.is("v")) {
                    if (s.read_content(content) < 0) return report_sheet_error(wb, "ECE1");
                    continue;
                } else if (s.read_content(content) < 0) {
                    return report_sheet_error(wb, "ECD8");
                } else {
                    value = content;
                }
                if (shared) {
                    char *end = nullptr;
                    long k = strtol(content.c_str(), &end, 10);
                    value = end != content.c_str() && k >= 0 && static_cast<size_t>(k) < wb->shared_strings.size()
                                ? wb->shared_strings[static_cast<size_t>(k)]
                                : std::string();
                }
                if (cell_ref && !outside) table->store(row, static_cast<uint64_t>(column), value);
                else if (cell_ref && table->single_cell) table->store(rows, 0, value);  // only the single value
            }
        }
    }
    // the rest of the member, so that its length and CRC are checked too
    while (zip_member_getc(wb->file, &wb->stream) >= 0) {}
    if (wb->stream.error) return report_sheet_error(wb, "ECD3");
    close_zip_member(&wb->stream);
    return 1;
}
