// Opening XLSX workbooks: the zip directory, the shared strings, the workbook's
// relationships, its sheets in workbook order and its defined names.
#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/files/import/workbook.h"

namespace {

// The workbook parts are small; anything beyond this is not a workbook part but a trap.
constexpr uint64_t part_limit = uint64_t{64} << 20;

// Null compares unequal to everything, even to another null, so a missing name or attribute can be
// passed in untested.
bool same(const char *a, const char *b) { return a && b && strcasecmp(a, b) == 0; }

// Looks at direct children only and returns the first match. A null parent yields null, so lookups
// can be nested without testing each step.
const tinyxml2::XMLElement *child(const tinyxml2::XMLElement *e, const char *name)
{
    for (const tinyxml2::XMLElement *c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        if (same(c->Name(), name)) return c;
    return nullptr;
}

// An attribute by name in any letter case ("r:id" also matches a prefix-less "id").
const char *attribute(const tinyxml2::XMLElement *e, const char *name)
{
    // Unlike child, this needs a non-null element. The returned text belongs to the XML document,
    // so whatever must outlive the document has to be copied.
    for (const tinyxml2::XMLAttribute *a = e->FirstAttribute(); a; a = a->Next())
        if (same(a->Name(), name)) return a->Value();
    return nullptr;
}

std::string text_of(const tinyxml2::XMLElement *e)
{
    // GetText returns null for an element without text; that becomes an empty string here, as does
    // a null element.
    const char *t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

// The text of one shared-string entry: its own "t" element, else the runs' texts joined
// (rich text); phonetic hints are not text of the cell.
std::string shared_string_text(const tinyxml2::XMLElement *si)
{
    // An entry with its own "t" never reaches the run loop below. If "t" elements are nested, the
    // innermost one supplies the text.
    if (const tinyxml2::XMLElement *t = child(si, "t")) {
        while (const tinyxml2::XMLElement *deeper = child(t, "t")) t = deeper;
        return text_of(t);
    }
    std::string text;
    // Runs are joined in file order with nothing between them: runs "ab" and "cd" give "abcd". A
    // run without a "t" adds nothing.
    for (const tinyxml2::XMLElement *r = si->FirstChildElement(); r; r = r->NextSiblingElement())
        if (same(r->Name(), "r")) text += text_of(child(r, "t"));
    return text;
}

// Inflates the whole member into memory, then parses it. A member that is too large, damaged or
// not well-formed XML gives false, and the callers turn that into their own 0. It reads through
// wb->stream, so a member still open on that stream is closed by the call.
bool load_part(tag_workbook *wb, const tag_zip_entry &e, tinyxml2::XMLDocument &doc)
{
    std::string bytes;
    if (!zip_read_member(wb->file, &wb->stream, &e, part_limit, bytes)) return false;
    return doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
}

// 1 when the part is a shared-string table (also an empty one), else 0.
int parse_shared_strings(tag_workbook *wb, const tag_zip_entry &e)
{
    tinyxml2::XMLDocument doc;
    if (!load_part(wb, e, doc)) return 0;
    const tinyxml2::XMLElement *root = doc.RootElement();
    if (!root || !same(root->Name(), "sst")) return 0;
    // Each child element adds exactly one string, even an empty one, so a string's index in the
    // vector stays equal to its position in the table.
    for (const tinyxml2::XMLElement *si = root->FirstChildElement(); si; si = si->NextSiblingElement())
        wb->shared_strings.push_back(shared_string_text(si));
    // an empty table is a table: a workbook whose texts are all inline writes one
    return 1;
}

// Returns the number of relationships now held, so a table without entries counts as a failure for
// the caller. It must run before parse_workbook, which resolves sheet ids against this list.
int parse_relationships(tag_workbook *wb, const tag_zip_entry &e)
{
    tinyxml2::XMLDocument doc;
    if (!load_part(wb, e, doc)) return 0;
    const tinyxml2::XMLElement *root = doc.RootElement();
    if (!root || !same(root->Name(), "Relationships")) return 0;
    for (const tinyxml2::XMLElement *r = root->FirstChildElement(); r; r = r->NextSiblingElement()) {
        tag_relationship rel;
        const char *id = attribute(r, "Id");
        // Only the digits after a three-character prefix are kept: "rId12" gives 12. An id of
        // three characters or fewer leaves the number at its default.
        if (id && strlen(id) > 3) rel.number = strtol(id + 3, nullptr, 10);
        const char *target = attribute(r, "Target"), *type = attribute(r, "Type");
        rel.target = target ? target : "";
        rel.type = type ? type : "";
        wb->relationships.push_back(std::move(rel));
    }
    return static_cast<int>(wb->relationships.size());
}

// The member name a relationship target stands for: relative to "xl/", or absolute from
// the container's root when it begins with "/".
std::string member_of_target(const std::string &target)
{
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // gives the same name, because zip member names carry no leading slash.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

const tag_relationship *relationship_by_id(const tag_workbook *wb, const char *id)
{
    // The number is taken from the id just as parse_relationships does it, so the two must change
    // together. If several relationships share a number, the first one is used.
    if (!id || strlen(id) <= 3) return nullptr;
    long n = strtol(id + 3, nullptr, 10);
    for (const tag_relationship &r : wb->relationships)
        if (r.number == n) return &r;
    return nullptr;
}

// Lists the sheets in workbook order and moves sheet_members into the same order, so that index k
// means the same sheet in both. It then reads the defined names. The result is the sheet count, so
// a workbook without sheets fails.
int parse_workbook(tag_workbook *wb, const tag_zip_entry &e)
{
    tinyxml2::XMLDocument doc;
    if (!load_part(wb, e, doc)) return 0;
    const tinyxml2::XMLElement *root = doc.RootElement();
    if (!root || !same(root->Name(), "workbook")) return 0;
    // The reordering is done on a copy because the loop below searches wb->sheet_members while it
    // swaps.
    std::vector<tag_zip_entry> ordered = wb->sheet_members;
    uint32_t k = 0;
    const tinyxml2::XMLElement *sheets = child(root, "sheets");
    for (const tinyxml2::XMLElement *s = sheets ? sheets->FirstChildElement() : nullptr; s;
         s = s->NextSiblingElement(), k++) {
        tag_sheet_entry entry;
        const char *name = attribute(s, "name");
        entry.name = name ? name : "";
        entry.number = k;
        wb->sheets.push_back(entry);
        // The sheet's own relationship names its member, whatever order the ids have.
        if (const tag_relationship *rel = relationship_by_id(wb, attribute(s, "r:id"))) {
            std::string member = member_of_target(rel->target);
            for (const tag_zip_entry &m : wb->sheet_members)
                if (same(m.name.c_str(), member.c_str()) && k < ordered.size()) {
                    // Swapping instead of overwriting keeps every member in the list exactly once.
                    // With members {A, B} and a first sheet that points to B, k = 0 swaps them to
                    // {B, A}; the second sheet then finds A already at index 1.
                    auto at = std::find_if(ordered.begin(), ordered.end(),
                                           [&](const tag_zip_entry &o) { return o.name == m.name; });
                    if (at != ordered.end()) std::iter_swap(ordered.begin() + k, at);
                }
        }
    }
    wb->sheet_members = ordered;
    const tinyxml2::XMLElement *defined = child(root, "definedNames");
    for (const tinyxml2::XMLElement *d = defined ? defined->FirstChildElement() : nullptr; d; d = d->NextSiblingElement()) {
        tag_defined_name name;
        const char *n = attribute(d, "name");
        name.name = n ? n : "";
        parse_defined_name_ref(text_of(d).c_str(), &name);
        // Inserting at the front leaves the names in the reverse of their file order.
        wb->names.insert(wb->names.begin(), name);
    }
    return static_cast<int>(wb->sheets.size());
}

bool starts_nocase(const std::string &text, const char *prefix)
{
    return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

}  // namespace

// Splits a reference such as Sheet1!$A$1:$B$2 into a sheet name and zero-based bounds. Without a
// "!" the whole text is taken as the sheet, and the coordinates in out are touched only when a "$"
// follows the "!".
void parse_defined_name_ref(const char *text, tag_defined_name *out)
{
    std::string copy = text ? text : "";
    size_t bang = copy.find('!');
    std::string sheet = bang == std::string::npos ? copy : copy.substr(0, bang);
    if (bang != std::string::npos && bang + 1 < copy.size() && copy[bang + 1] == '$') {
        const char *p = copy.c_str() + bang + 1;
        // Reads one corner with p on its "$" and leaves p after the row digits. Letters count in
        // base 26 with A as 1, so "$AB$12" gives column 1 * 26 + 2 = 28 and row 12. The limits on
        // c and r stop the accumulation long before 64 bits could overflow.
        auto cell = [&](int64_t *row, int64_t *column) {
            int64_t c = 0, r = 0;
            p++;  // the "$"
            while (*p >= 'A' && *p <= 'Z' && c < (int64_t{1} << 30)) c = c * 26 + (*p++ - 64);
            while (*p && *p != '$' && *p != ':') p++;
            if (*p == '$') p++;
            while (*p >= '0' && *p <= '9' && r < (int64_t{1} << 40)) r = r * 10 + (*p++ - '0');
            *row = r;
            *column = c;
        };
        cell(&out->first_row, &out->first_column);
        while (*p && *p != ':') p++;
        // A second corner is read only when "$" follows the colon. A single cell repeats its first
        // corner as the last, and any other text after a colon leaves the last corner at 0.
        if (*p == ':' && p[1] == '$') {
            p++;
            cell(&out->last_row, &out->last_column);
        } else if (*p != ':') {
            out->last_row = out->first_row;
            out->last_column = out->first_column;
        } else {
            out->last_row = out->last_column = 0;
        }
        // From one-based to zero-based: $B$3 ends as row 2, column 1. A part that was not found
        // was 0 and becomes -1, so $A:$C has columns 0 to 2 and both rows -1.
        out->first_row--;
        out->first_column--;
        out->last_row--;
        out->last_column--;
    }
    // Drops the first and last characters of a quoted name, so 'My Sheet' becomes My Sheet.
    if (sheet.size() >= 2 && (sheet[0] == '\'' || sheet[0] == '"')) sheet = sheet.substr(1, sheet.size() - 2);
    out->sheet = sheet;
}

// Fills wb, or a new workbook when wb is null. The steps depend on each other: the directory finds
// the parts, the relationships give the members a first order, and parse_workbook settles the
// final one.
tag_workbook *open_xlsx_workbook(tag_workbook *wb, int file, const char *file_name)
{
    if (!wb) wb = new tag_workbook;
    wb->file_name = file_name ? file_name : "";
    wb->file = file;
    // the caller closes the file when the open fails
    auto fail = [&](const char *code) {
        // The workbook must not keep a descriptor that the caller is about to close.
        wb->file = -1;
        return report_workbook_open_error(wb, file_name, code);
    };
    std::vector<tag_zip_entry> entries;
    const char *code = nullptr;
    if (!zip_read_directory(file, entries, &code)) return fail(code);
    // These point into entries, which therefore must not be changed until the last part has been
    // parsed.
    const tag_zip_entry *workbook = nullptr, *rels = nullptr, *strings = nullptr;
    for (const tag_zip_entry &e : entries) {
        if (same(e.name.c_str(), "xl/_rels/workbook.xml.rels")) rels = &e;
        else if (same(e.name.c_str(), "xl/sharedStrings.xml")) strings = &e;
        else if (same(e.name.c_str(), "xl/workbook.xml")) workbook = &e;
        else if (starts_nocase(e.name, "xl/worksheets/sheet") || starts_nocase(e.name, "xl/chartsheets/sheet"))
            wb->sheet_members.push_back(e);
    }
    // The shared strings and the relationships may be absent, but when present they must parse.
    // The workbook part and at least one sheet member are required.
    if (!workbook || wb->sheet_members.empty()) return fail("incomplete");
    if (strings && !parse_shared_strings(wb, *strings)) return fail("sst");
    if (rels && !parse_relationships(wb, *rels)) return fail("relationships");

    // Members in the order of their relationship numbers; parse_workbook refines it by
    // each sheet's own relationship.
    for (tag_zip_entry &m : wb->sheet_members)
        for (const tag_relationship &r : wb->relationships)
            if (same(member_of_target(r.target).c_str(), m.name.c_str())) {
                // Relationship numbers start at 1 and slots at 0, so number 3 asks for slot 2.
                m.order = static_cast<int32_t>(r.number - 1);
                break;
            }
    // Puts into each slot i the member whose order is i, searching from i onwards so that filled
    // slots stay put. Orders {1, 0} are swapped at i = 0. A slot that no member asks for keeps
    // what it has.
    for (size_t i = 0; i < wb->sheet_members.size(); i++)
        for (size_t j = i; j < wb->sheet_members.size(); j++)
            if (wb->sheet_members[j].order == static_cast<int32_t>(i)) {
                std::swap(wb->sheet_members[i], wb->sheet_members[j]);
                break;
            }
    if (!parse_workbook(wb, *workbook)) return fail("workbook directory");
    wb->xlsx = true;
    return wb;
}
