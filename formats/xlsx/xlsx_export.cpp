// The export workbooks and the package they are saved as. Each sheet deflates the XML of
// its rows as they come, so a large table is only ever held compressed; saving puts the
// parts around them and writes the zip container to a temporary that replaces the target.
#include "formats/xlsx/xlsx_export.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/temp_file.h"
#include "formats/xlsx/xlsx_zip_writer.h"

namespace {

// Column numbers have no zero digit, so 1 is taken off before each division by 26; a plain base 26
// would go wrong at Z. Column 27 starts with c = 28: 27 % 26 gives B, 27 / 26 leaves c = 1, which
// gives A in front, so "AB". Column 25 gives "Z" in one step.
std::string column_letters(uint32_t column)  // 0 gives "A"
{
    std::string s;
    for (uint32_t c = column + 1; c > 0; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

// XML text with the markup characters escaped; control characters XML cannot carry are
// dropped, everything else (UTF-8 included) passes unchanged.
void append_escaped(std::string &out, const std::string &text)
{
    for (unsigned char ch : text) {
        // The quote is escaped too because the same function fills attribute values, such as the
        // sheet names in save.
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (ch >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r') out += char(ch);
        }
    }
}

// One worksheet of the package: its name and its rows so far, deflated.
struct kit_sheet {
    std::string name;
    deflate_part rows;
    uint32_t row = 0;      // current row number, 0 before the first
    uint32_t column = 0;   // cells added to the current row
    // The sheet's extent for sheet_head: the highest row number and the largest cell count of a
    // row, both counted from 1. Cells left empty count as well.
    uint32_t last_row = 0, last_column = 0;
    bool row_open = false;
    std::string letters;   // the letters of column letters_of, kept as cells go right
    // Must name the column that letters spells; the constructor's "A" agrees with the 0 here, so
    // the first cell needs no conversion.
    uint32_t letters_of = 0;
    std::string cell;      // one cell's XML while it is made

    kit_sheet() { letters = "A"; }
    // The start of a cell element at the next position into cell.
    void open_cell(const char *type)
    {
        if (letters_of != column) {
            letters = column_letters(column);
            letters_of = column;
        }
        cell = "<c r=\"";
        cell += letters;
        // A 32-bit row number has at most 10 digits, so the conversion cannot run out of room.
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
        cell.append(digits, end);
        cell += '"';
        // Null writes no type, which the format reads as a number; text cells pass "s", meaning
        // that the value is an index into the shared strings.
        if (type) {
            cell += " t=\"";
            cell += type;
            cell += '"';
        }
        cell += '>';
    }
};

struct kit_workbook {
    std::string author;
    // Held by pointer so that a sheet handed out by add_sheet keeps its address when the vector
    // grows.
    std::vector<std::unique_ptr<kit_sheet>> sheets;
    std::vector<std::string> strings;
    // Maps a text to its position in strings. The two grow together, and entries are not moved or
    // removed, since cells already compressed refer to these positions.
    std::map<std::string, uint32_t> string_index;

    // The order of the calls is the order of the sheets in the file: the first one added becomes
    // sheet1.xml.
    kit_sheet *add_sheet(const char *name)
    {
        sheets.push_back(std::make_unique<kit_sheet>());
        sheets.back()->name = name;
        return sheets.back().get();
    }
    // Does nothing when no row is open, so begin_row can call it unconditionally and a repeated
    // end is harmless.
    void end_row(kit_sheet *s)
    {
        if (!s->row_open) return;
        s->rows.append("</row>", 6);
        s->row_open = false;
    }
    // Closes a row left open before starting the next, because row elements cannot nest. Row
    // numbers start at 1, and a row that gets no cells still takes its number.
    void begin_row(kit_sheet *s)
    {
        end_row(s);
        s->row++;
        s->column = 0;
        s->row_open = true;
        s->rows.append("<row r=\"" + std::to_string(s->row) + "\">");
        if (s->row > s->last_row) s->last_row = s->row;
    }
    // Runs for skipped cells too, which keeps later ones in their column: a text, a NaN and a 5 in
    // row 3 give cells A3 and C3, with no B3, and a last_column of 3.
    void advance(kit_sheet *s)
    {
        s->column++;
        if (s->column > s->last_column) s->last_column = s->column;
    }
    // NaN and infinities have no numeric form in a cell, so they write nothing and only move the
    // position on.
    void number(kit_sheet *s, double value)
    {
        // a cell outside a row would have no row to stand in
        if (s->row_open && std::isfinite(value)) {
            // the shortest text that reads back as the same double
            char buf[40];
            // The shortest form of a double takes at most 24 characters, so buf is large enough;
            // to_chars also ignores the locale, so the decimal sign stays a point.
            auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
            s->open_cell(nullptr);
            s->cell += "<v>";
            s->cell.append(buf, end);
            s->cell += "</v></c>";
            s->rows.append(s->cell);
        }
        advance(s);
    }
    void text(kit_sheet *s, const std::string &value)
    {
        if (s->row_open && !value.empty()) {
            // The format keeps formulas without their equals sign: "=A1<5" becomes <f>A1&lt;5</f>.
            // No result is stored beside it, so the program that opens the file has to calculate
            // it.
            if (value[0] == '=') {
                s->open_cell(nullptr);
                s->cell += "<f>";
                append_escaped(s->cell, value.substr(1));
                s->cell += "</f></c>";
            } else {
                // The index offered is the one a new text would get; emplace ignores it when the
                // text is known. Adding "a", "b", "a" yields 0, 1, 0 and leaves two strings.
                auto [it, added] = string_index.emplace(value, uint32_t(strings.size()));
                if (added) strings.push_back(value);
                s->open_cell("s");
                s->cell += "<v>" + std::to_string(it->second) + "</v></c>";
            }
            s->rows.append(s->cell);
        }
        advance(s);
    }
    int save(const char *path);
};

const char xml_declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char main_ns[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char rel_ns[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char pkg_rel_ns[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// The XML of a sheet before its rows: it names the sheet's extent, known only now.
std::string sheet_head(const kit_sheet &s)
{
    std::string ref = "A1";
    // last_column is a count while column_letters takes an index from 0, hence the 1 taken off: 3
    // rows with at most 5 cells give "A1:E3". A sheet without cells keeps "A1".
    if (s.last_row > 0 && s.last_column > 0)
        ref += ":" + column_letters(s.last_column - 1) + std::to_string(s.last_row);
    std::string x = xml_declaration;
    x += std::string("<worksheet xmlns=\"") + main_ns + "\" xmlns:r=\"" + rel_ns + "\">";
    x += "<dimension ref=\"" + ref + "\"/>";
    // The schema fixes the order of these elements: cols has to come after dimension and before
    // sheetData.
    x += "<cols><col min=\"1\" max=\"4\" width=\"20\" customWidth=\"1\"/></cols>";
    x += "<sheetData>";
    return x;
}

// Finishes the parts in memory first and touches the disk only when all of them compressed. Works
// once per workbook, since it ends the rows' deflate streams and the container writer frees their
// bytes. Returns 0 with errno set when compression or the container fails.
int kit_workbook::save(const char *path)
{
    // every part of the package, the small ones made whole here
    std::vector<std::unique_ptr<deflate_part>> owned;
    // Holds plain pointers to parts in owned and in the sheets; both must outlive
    // zip_write_container. Since owned stores pointers, its growth does not move the parts.
    std::vector<zip_member_parts> m;
    bool packed = true;
    auto whole = [&](const char *name, const std::string &text) {
        owned.push_back(std::make_unique<deflate_part>());
        owned.back()->append(text);
        // finish stands left of && so that it runs even after an earlier part failed; packed stays
        // false from the first failure on.
        packed = owned.back()->finish(true) && packed;
        m.push_back({name, {owned.back().get()}});
    };

    // Gives the content type of the package's parts: the two defaults go by extension, and the
    // overrides name the parts whose type is more specific than plain XML.
    std::string types = std::string(xml_declaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    // Numbers from 1, matching the member names given to the sheets at the end of save.
    for (size_t i = 1; i <= sheets.size(); i++)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    // a workbook without texts has no string table: some readers refuse an empty one
    if (!strings.empty())
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    types += "</Types>";
    whole("[Content_Types].xml", types);

    whole("_rels/.rels", std::string(xml_declaration) + "<Relationships xmlns=\"" + pkg_rel_ns + "\">" +
                 "<Relationship Id=\"rId1\" Type=\"" + rel_ns + "/officeDocument\" Target=\"xl/workbook.xml\"/>" +
                 "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>" +
                 "</Relationships>");

    std::string core = std::string(xml_declaration) +
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>";
    // The author is the target path, which may hold markup characters such as &.
    append_escaped(core, author);
    core += "</dc:creator></cp:coreProperties>";
    whole("docProps/core.xml", core);

    std::string book = std::string(xml_declaration) + "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns + "\"><sheets>";
    std::string rels = std::string(xml_declaration) + "<Relationships xmlns=\"" + pkg_rel_ns + "\">";
    // The workbook names a sheet by relationship id and the relationships lead from that id to its
    // file, so both texts are built in one loop from the same number.
    for (size_t i = 1; i <= sheets.size(); i++) {
        std::string n = std::to_string(i);
        book += "<sheet name=\"";
        append_escaped(book, sheets[i - 1]->name);
        book += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel_ns + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    // Ids after those of the sheets: with seven sheets these are rId8 for the styles and rId9 for
    // the strings; with one sheet, rId2 and rId3.
    std::string next = std::to_string(sheets.size() + 1), after = std::to_string(sheets.size() + 2);
    rels += "<Relationship Id=\"rId" + next + "\" Type=\"" + rel_ns + "/styles\" Target=\"styles.xml\"/>";
    // The same test guards the content type above and the part below; the three must agree, or the
    // package would name a part it does not hold.
    if (!strings.empty()) rels += "<Relationship Id=\"rId" + after + "\" Type=\"" + rel_ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    book += "</sheets></workbook>";
    whole("xl/workbook.xml", book);
    whole("xl/_rels/workbook.xml.rels", rels);

    // Cells carry no style number and so use entry 0 of cellXfs. The second fill is there because
    // spreadsheet programs reserve the first two for "none" and "gray125".
    whole("xl/styles.xml", std::string(xml_declaration) + "<styleSheet xmlns=\"" + main_ns + "\">" +
                 "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                 "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                 "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                 "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                 "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                 "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                 "</styleSheet>");

    // Compressed entry by entry instead of through whole, so that the table's XML is not built up
    // in memory first.
    if (!strings.empty()) {
        owned.push_back(std::make_unique<deflate_part>());
        deflate_part &shared = *owned.back();
        shared.append(std::string(xml_declaration) + "<sst xmlns=\"" + main_ns + "\" count=\"" +
                      std::to_string(strings.size()) + "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">");
        std::string entry;
        // Must follow the order of strings, as a cell finds its text by position alone.
        for (const std::string &s : strings) {
            // Without the preserve attribute, readers may strip blanks at the start or end of a
            // text.
            entry = "<si><t xml:space=\"preserve\">";
            append_escaped(entry, s);
            entry += "</t></si>";
            shared.append(entry);
        }
        shared.append("</sst>");
        packed = shared.finish(true) && packed;
        m.push_back({"xl/sharedStrings.xml", {&shared}});
    }

    for (size_t i = 1; i <= sheets.size(); i++) {
        kit_sheet &s = *sheets[i - 1];
        owned.push_back(std::make_unique<deflate_part>());
        deflate_part &head = *owned.back();
        // Made only now because the extent is final once no more rows can come; the part goes in
        // front of rows that were compressed earlier.
        head.append(sheet_head(s));
        // Ends without a final block, since a decompressor would stop there and not reach the rows
        // that follow.
        packed = head.finish(false) && packed;
        // Closes a row whose end_row was not called; otherwise the sheet would be malformed XML.
        s.rows.append(std::string(s.row_open ? "</row>" : "") + "</sheetData></worksheet>");
        packed = s.rows.finish(true) && packed;
        // The order in the braces is the order of the bytes in the member: head first, then rows.
        m.push_back({"xl/worksheets/sheet" + std::to_string(i) + ".xml", {&head, &s.rows}});
    }
    // Tested before the replacement is opened, so a compression failure leaves the target alone.
    // The error number is set here because zlib reports through return codes.
    if (!packed) {
        errno = ENOMEM;
        return 0;
    }

    tag_replacement r;
    if (!replacement_open(&r, path, false)) return 0;
    if (!zip_write_container(r.fd, m)) {
        // Kept across the abort, whose own system calls may change errno before the caller reads
        // it.
        int error = errno;
        replacement_abort(&r);
        errno = error;
        return 0;
    }
    return replacement_commit(&r);
}

// Sheet slots: 0 is the single sheet, 1 to 7 the sheets of the seven-sheet layout.
enum { slot_single, slot_constants, slot_levels, slot_data, slot_game, slot_aux, slot_other, slot_strings, slot_count };

// kit is null once the workbook has been saved, and that is the mark live_workbook tests. The
// slots point into kit and are dead from then on, so they may be used only after that test.
struct export_workbook {
    std::unique_ptr<kit_workbook> kit;
    // Slots of the layout not chosen stay null; the constructor and route make the same test of
    // multi_sheet, so route does not meet them.
    kit_sheet *slots[slot_count] = {};
    std::string path;
    int multi_sheet = 0;

    export_workbook(const char *p, int flag) : kit(std::make_unique<kit_workbook>()), path(p), multi_sheet(flag)
    {
        kit->author = path;
        if (multi_sheet == 1) {
            // Sets the order of the sheets in the file apart from the slot numbers: "Strings" is
            // slot 7 but comes first.
            static const struct { int slot; const char *name; } order[] = {
                {slot_strings, "Strings"}, {slot_constants, "Constants"}, {slot_data, "Data"}, {slot_game, "Game"},
                {slot_levels, "Levels"},   {slot_aux, "Aux"},             {slot_other, "Other"}};
            for (const auto &o : order) slots[o.slot] = kit->add_sheet(o.name);
        } else {
            slots[slot_single] = kit->add_sheet("Pelgor Output");
        }
    }

    // The sheet of one variable kind in the seven-sheet layout.
    int destination(int kind) const
    {
        switch (kind) {
        case 22: case 23: case 24: return slot_constants;
        case 8: return slot_levels;
        case 5: case 6: case 11: case 12: return slot_data;
        case 19: return slot_game;
        case 17: return slot_aux;
        case 27: return slot_strings;
        // A kind without a case of its own lands on "Other", so a new kind still gets exported.
        default: return slot_other;
        }
    }

    // Applies op to each sheet the kind routes to.
    template <class F> void route(int kind, F op)
    {
        // Each sheet counts its own rows, so a row on one leaves no gap on the others. A row's
        // begin, cells and end need the same kind: after a begin with kind 8, a cell of kind 19
        // goes to "Game", where it writes nothing if no row is open.
        if (multi_sheet != 1) {
            op(slots[slot_single]);
        } else if (kind == -1) {
            op(slots[slot_data]);
        } else if (kind == 0) {
            for (int s : {slot_game, slot_levels, slot_aux, slot_other}) op(slots[s]);
        } else {
            op(slots[destination(kind)]);
        }
    }
};

// Lives until exit, so indexes stay valid for the whole run.
std::vector<std::unique_ptr<export_workbook>> xlsx_workbooks;

// The workbook of an index that can still take calls, or null.
export_workbook *live_workbook(int index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || size_t(index) >= xlsx_workbooks.size()) return nullptr;
    export_workbook *wb = xlsx_workbooks[size_t(index)].get();
    return wb->kit ? wb : nullptr;
}

}  // namespace

int xlsx_create_workbook(const char *path, int multi_sheet)
{
    // A std::string cannot be made from a null pointer, so a null path is stored as an empty one.
    xlsx_workbooks.push_back(std::make_unique<export_workbook>(path ? path : "", multi_sheet));
    return int(xlsx_workbooks.size() - 1);
}

int xlsx_save_workbook(int index)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    int saved = wb->kit->save(wb->path.c_str());
    // the contents go either way: a failed save is not retried with the same rows
    wb->kit.reset();
    return saved ? 1 : 0;
}

int xlsx_begin_row(int index, int kind)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    wb->route(kind, [&](kit_sheet *s) { wb->kit->begin_row(s); });
    return 1;
}

int xlsx_end_row(int index, int kind)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    wb->route(kind, [&](kit_sheet *s) { wb->kit->end_row(s); });
    return 1;
}

int xlsx_add_number_cell(int index, const double *value, int kind, int)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    // NaN stands for a null value: number leaves that cell empty but still moves to the next
    // column.
    double v = value ? *value : NAN;
    wb->route(kind, [&](kit_sheet *s) { wb->kit->number(s, v); });
    return 1;
}

int xlsx_add_text_cell(int index, const char *text, int kind, int)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    std::string t = text ? text : "";
    // With kind 0 the text goes to four sheets, yet they share one entry in the string table.
    wb->route(kind, [&](kit_sheet *s) { wb->kit->text(s, t); });
    return 1;
}
