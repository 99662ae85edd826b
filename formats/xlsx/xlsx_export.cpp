// The export workbooks and the package writer under them. Each sheet keeps the XML of
// its rows as they come; saving adds the parts around them, deflates every part and
// writes the zip container in one pass to a temporary that replaces the target.
#include "formats/xlsx/xlsx_export.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "engine/files/import/zip_format.h"
#include "engine/runtime/temp_file.h"

namespace {

// One worksheet of the package: its name and the XML of its rows so far.
struct kit_sheet {
    std::string name;
    std::string rows;
    uint32_t row = 0;      // current row number, 0 before the first
    uint32_t column = 0;   // cells added to the current row
    uint32_t last_row = 0, last_column = 0;
    bool row_open = false;
};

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

struct kit_workbook {
    std::string author;
    std::vector<std::unique_ptr<kit_sheet>> sheets;
    std::vector<std::string> strings;
    std::map<std::string, uint32_t> string_index;

    kit_sheet *add_sheet(const char *name)
    {
        sheets.push_back(std::make_unique<kit_sheet>());
        sheets.back()->name = name;
        return sheets.back().get();
    }
    void end_row(kit_sheet *s)
    {
        if (!s->row_open) return;
        s->rows += "</row>";
        s->row_open = false;
    }
    void begin_row(kit_sheet *s)
    {
        end_row(s);
        s->row++;
        s->column = 0;
        s->row_open = true;
        s->rows += "<row r=\"" + std::to_string(s->row) + "\">";
        if (s->row > s->last_row) s->last_row = s->row;
    }
    // The start of a cell element at the next position; advances the column.
    void open_cell(kit_sheet *s, const char *type)
    {
        s->rows += "<c r=\"" + column_letters(s->column) + std::to_string(s->row) + "\"";
        if (type) s->rows += std::string(" t=\"") + type + "\"";
        s->rows += ">";
    }
    void advance(kit_sheet *s)
    {
        s->column++;
        if (s->column > s->last_column) s->last_column = s->column;
    }
    void number(kit_sheet *s, double value)
    {
        // a cell outside a row would have no row to stand in
        if (s->row_open && std::isfinite(value)) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", value);
            open_cell(s, nullptr);
            s->rows += std::string("<v>") + buf + "</v></c>";
        }
        advance(s);
    }
    void text(kit_sheet *s, const std::string &value)
    {
        if (s->row_open && !value.empty()) {
            if (value[0] == '=') {
                open_cell(s, nullptr);
                s->rows += "<f>";
                append_escaped(s->rows, value.substr(1));
                s->rows += "</f></c>";
            } else {
                auto [it, added] = string_index.emplace(value, uint32_t(strings.size()));
                if (added) strings.push_back(value);
                open_cell(s, "s");
                s->rows += "<v>" + std::to_string(it->second) + "</v></c>";
            }
        }
        advance(s);
    }
    int save(const char *path);
};

const char xml_declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char main_ns[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char rel_ns[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char pkg_rel_ns[] = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string sheet_xml(const kit_sheet &s)
{
    std::string ref = "A1";
    if (s.last_row > 0 && s.last_column > 0)
        ref += ":" + column_letters(s.last_column - 1) + std::to_string(s.last_row);
    std::string x = xml_declaration;
    x += std::string("<worksheet xmlns=\"") + main_ns + "\" xmlns:r=\"" + rel_ns + "\">";
    x += "<dimension ref=\"" + ref + "\"/>";
    x += "<cols><col min=\"1\" max=\"4\" width=\"20\" customWidth=\"1\"/></cols>";
    x += "<sheetData>" + s.rows + (s.row_open ? "</row>" : "") + "</sheetData></worksheet>";
    return x;
}

struct zip_member {
    std::string name;
    std::string data;
};

// Writes all of data to fd. 1, or 0 with errno set.
int write_all(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += size_t(n);
    }
    return 1;
}

// The members as one zip container, each deflated. Empty after a compression failure.
std::string zip_container(const std::vector<zip_member> &members)
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    uint16_t dos_time = uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    uint16_t dos_date = uint16_t((t.tm_year < 80 ? 0 : t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);

    std::string out, directory;
    for (const zip_member &m : members) {
        uLongf bound = compressBound(uLong(m.data.size())) + 64;
        std::string packed(bound, '\0');
        z_stream z{};
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m.data.data()));
        z.avail_in = uInt(m.data.size());
        z.next_out = reinterpret_cast<Bytef *>(packed.data());
        z.avail_out = uInt(packed.size());
        int rc = deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        deflateEnd(&z);
        if (rc != Z_STREAM_END) return {};
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(m.data.data()), uInt(m.data.size())));

        uint8_t local[zip_local_header_bytes] = {};
        zip_put32(local, zip_local_signature);
        zip_put16(local + 4, 20);
        zip_put16(local + 8, zip_method_deflate);
        zip_put16(local + 10, dos_time);
        zip_put16(local + 12, dos_date);
        zip_put32(local + 14, crc);
        zip_put32(local + 18, uint32_t(packed.size()));
        zip_put32(local + 22, uint32_t(m.data.size()));
        zip_put16(local + zip_local_name_length, uint16_t(m.name.size()));

        uint8_t central[zip_central_header_bytes] = {};
        zip_put32(central, zip_central_signature);
        zip_put16(central + 4, 20);
        zip_put16(central + 6, 20);
        zip_put16(central + zip_central_method, zip_method_deflate);
        zip_put16(central + 12, dos_time);
        zip_put16(central + 14, dos_date);
        zip_put32(central + zip_central_crc, crc);
        zip_put32(central + zip_central_compressed, uint32_t(packed.size()));
        zip_put32(central + zip_central_uncompressed, uint32_t(m.data.size()));
        zip_put16(central + zip_central_name_length, uint16_t(m.name.size()));
        zip_put32(central + zip_central_local_offset, uint32_t(out.size()));

        out.append(reinterpret_cast<char *>(local), sizeof local);
        out += m.name;
        out += packed;
        directory.append(reinterpret_cast<char *>(central), sizeof central);
        directory += m.name;
    }
    uint8_t end[zip_end_record_bytes] = {};
    zip_put32(end, zip_end_signature);
    zip_put16(end + zip_end_disk_entries, uint16_t(members.size()));
    zip_put16(end + zip_end_total_entries, uint16_t(members.size()));
    zip_put32(end + zip_end_directory_size, uint32_t(directory.size()));
    zip_put32(end + zip_end_directory_offset, uint32_t(out.size()));
    out += directory;
    out.append(reinterpret_cast<char *>(end), sizeof end);
    return out;
}

int kit_workbook::save(const char *path)
{
    std::vector<zip_member> m;
    std::string types = std::string(xml_declaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    for (size_t i = 1; i <= sheets.size(); i++)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    // a workbook without texts has no string table: some readers refuse an empty one
    if (!strings.empty())
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    types += "</Types>";
    m.push_back({"[Content_Types].xml", types});

    m.push_back({"_rels/.rels", std::string(xml_declaration) + "<Relationships xmlns=\"" + pkg_rel_ns + "\">" +
                 "<Relationship Id=\"rId1\" Type=\"" + rel_ns + "/officeDocument\" Target=\"xl/workbook.xml\"/>" +
                 "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>" +
                 "</Relationships>"});

    std::string core = std::string(xml_declaration) +
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>";
    append_escaped(core, author);
    core += "</dc:creator></cp:coreProperties>";
    m.push_back({"docProps/core.xml", core});

    std::string book = std::string(xml_declaration) + "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns + "\"><sheets>";
    std::string rels = std::string(xml_declaration) + "<Relationships xmlns=\"" + pkg_rel_ns + "\">";
    for (size_t i = 1; i <= sheets.size(); i++) {
        std::string n = std::to_string(i);
        book += "<sheet name=\"";
        append_escaped(book, sheets[i - 1]->name);
        book += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel_ns + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    std::string next = std::to_string(sheets.size() + 1), after = std::to_string(sheets.size() + 2);
    rels += "<Relationship Id=\"rId" + next + "\" Type=\"" + rel_ns + "/styles\" Target=\"styles.xml\"/>";
    if (!strings.empty()) rels += "<Relationship Id=\"rId" + after + "\" Type=\"" + rel_ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    book += "</sheets></workbook>";
    m.push_back({"xl/workbook.xml", book});
    m.push_back({"xl/_rels/workbook.xml.rels", rels});

    m.push_back({"xl/styles.xml", std::string(xml_declaration) + "<styleSheet xmlns=\"" + main_ns + "\">" +
                 "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                 "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                 "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                 "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                 "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                 "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                 "</styleSheet>"});

    std::string shared = std::string(xml_declaration) + "<sst xmlns=\"" + main_ns + "\" count=\"" +
                         std::to_string(strings.size()) + "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">";
    for (const std::string &s : strings) {
        shared += "<si><t xml:space=\"preserve\">";
        append_escaped(shared, s);
        shared += "</t></si>";
    }
    shared += "</sst>";
    if (!strings.empty()) m.push_back({"xl/sharedStrings.xml", shared});

    for (size_t i = 1; i <= sheets.size(); i++)
        m.push_back({"xl/worksheets/sheet" + std::to_string(i) + ".xml", sheet_xml(*sheets[i - 1])});

    std::string zip = zip_container(m);
    if (zip.empty()) return 0;
    tag_replacement r;
    if (!replacement_open(&r, path, false)) return 0;
    if (!write_all(r.fd, zip)) {
        replacement_abort(&r);
        return 0;
    }
    return replacement_commit(&r);
}

// Sheet slots: 0 is the single sheet, 1 to 7 the sheets of the seven-sheet layout.
enum { slot_single, slot_constants, slot_levels, slot_data, slot_game, slot_aux, slot_other, slot_strings, slot_count };

struct export_workbook {
    std::unique_ptr<kit_workbook> kit;
    kit_sheet *slots[slot_count] = {};
    std::string path;
    int multi_sheet = 0;

    export_workbook(const char *p, int flag) : kit(std::make_unique<kit_workbook>()), path(p), multi_sheet(flag)
    {
        kit->author = path;
        if (multi_sheet == 1) {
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
        default: return slot_other;
        }
    }

    // Applies op to each sheet the kind routes to.
    template <class F> void route(int kind, F op)
    {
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
    if (index < 0 || size_t(index) >= xlsx_workbooks.size()) return nullptr;
    export_workbook *wb = xlsx_workbooks[size_t(index)].get();
    return wb->kit ? wb : nullptr;
}

}  // namespace

int xlsx_create_workbook(const char *path, int multi_sheet)
{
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
    double v = value ? *value : NAN;
    wb->route(kind, [&](kit_sheet *s) { wb->kit->number(s, v); });
    return 1;
}

int xlsx_add_text_cell(int index, const char *text, int kind, int)
{
    export_workbook *wb = live_workbook(index);
    if (!wb) return 0;
    std::string t = text ? text : "";
    wb->route(kind, [&](kit_sheet *s) { wb->kit->text(s, t); });
    return 1;
}
