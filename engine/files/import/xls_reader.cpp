// XLS workbooks: compound documents and plain BIFF streams, their globals and sheet cells.
#include "engine/files/import/xls_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/code_pages.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"

namespace {

// The reader handles this one sector size; open_compound turns down a header that gives another
// power of two than 9.
constexpr uint32_t sector_bytes = 512;
// The header's own table of SAT sectors fills it to the end: 76 + 109 * 4 = 512.
constexpr uint32_t header_entries = 109;
constexpr uint32_t entries_per_sector = sector_bytes / 4;
// One GiB, checked before a plain stream is given memory, because its whole length is read at
// once.
constexpr uint64_t plain_stream_limit = uint64_t{1} << 30;

// Record types.
constexpr uint16_t rec_dimensions = 0x0000, rec_integer = 0x0002, rec_number = 0x0003, rec_label = 0x0004,
                   rec_boolerr = 0x0005, rec_formula = 0x0006, rec_eof = 0x000A, rec_externsheet = 0x0017,
                   rec_name = 0x0018, rec_name_biff3 = 0x0218, rec_continue = 0x003C, rec_codepage = 0x0042,
                   rec_rk = 0x007E, rec_boundsheet = 0x0085, rec_mulrk = 0x00BD, rec_sst = 0x00FC,
                   rec_labelsst = 0x00FD;
// Clears the bits in which later BIFF versions number the same record differently, so one constant
// serves them all: 0x0203 & 0x09FF gives 0x0003 (NUMBER), 0x0406 gives 0x0006 (FORMULA) and 0x027E
// gives 0x007E (RK).
constexpr uint16_t sheet_type_mask = 0x09FF;

uint16_t u16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to uint32_t before its shift. As an int, a byte of 0x80 or more shifted
// by 24 would run into the sign bit.
uint32_t u32(const uint8_t *p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | uint32_t{p[3]} << 24; }

// Picks the sequence length from the size of the code point, then puts six bits into each trailing
// byte. For example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void append_utf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Records of a stream in memory: the current record's body and what is left of it.
struct biff_cursor {
    const std::vector<uint8_t> &s;
    size_t next = 0;         // offset of the next record header
    uint16_t type = 0;
    size_t at = 0, left = 0;  // current body position and bytes left in the body

    // Loads the next record's header and sets next past its body at once, so a caller may leave a
    // body half read and still land on the following record. When the header or body would cross
    // the end of the stream it returns false with next, at and left unchanged, though type may
    // already be the new one.
    bool next_record()
    {
        if (next + 4 > s.size()) return false;
        type = u16(&s[next]);
        size_t length = u16(&s[next + 2]);
        if (next + 4 + length > s.size()) return false;
        at = next + 4;
        left = length;
        next = at + length;
        return true;
    }
    // Takes all n bytes or none: on false the position stays where it was. A null out skips the
    // bytes. It never crosses into another record; continue_if_empty and its callers do that.
    bool take(void *out, size_t n)
    {
        if (n > left) return false;
        if (out) memcpy(out, &s[at], n);
        at += n;
        left -= n;
        return true;
    }
    bool take16(uint16_t *v)
    {
        uint8_t b[2];
        if (!take(b, 2)) return false;
        *v = u16(b);
        return true;
    }
    bool take32(uint32_t *v)
    {
        uint8_t b[4];
        if (!take(b, 4)) return false;
        *v = u32(b);
        return true;
    }
    bool take8(uint8_t *v) { return take(v, 1); }
    // Moves on to a CONTINUE record when the body is used up.
    bool continue_if_empty()
    {
        if (left > 0) return true;
        // The record is consumed even when it turns out not to be a CONTINUE, so after false the
        // cursor already stands on that other record. A CONTINUE with an empty body gives true
        // with left still 0, and callers must allow for that.
        return next_record() && type == rec_continue;
    }
    // Skips n bytes, following CONTINUE records.
    bool skip_across(uint64_t n)
    {
        // Passing an empty CONTINUE moves n by 0 but next by 4, so the loop still comes to an end
        // at the end of the stream.
        while (n > 0) {
            if (!continue_if_empty()) return false;
            size_t k = static_cast<size_t>(std::min<uint64_t>(n, left));
            take(nullptr, k);
            n -= k;
        }
        return true;
    }
};

// A BIFF string at the cursor: the count from given (when not 0) or a u16 / u8 field.
// Before BIFF8 the raw bytes (in the sheet's code page); BIFF8 strings as UTF-8. false when
// the string runs past its records or the stream.
bool read_biff_string(biff_cursor &c, uint32_t version, bool length16, uint32_t given, std::string &out)
{
    out.clear();
    if (!c.continue_if_empty()) return false;
    uint32_t count = given;
    if (!count) {
        if (length16) {
            uint16_t n;
            if (!c.take16(&n)) return false;
            count = n;
        } else {
            uint8_t n;
            if (!c.take8(&n)) return false;
            count = n;
        }
    }
    // a string cannot hold more characters than the stream has bytes left
    if (count > c.s.size() - c.at + c.left) return false;
    // The older strings have no options byte and may be split at any byte, so the pieces are
    // simply joined. Conversion from the code page is left to the caller, which knows which page
    // applies.
    if (version < 6) {
        while (count > 0) {
            if (!c.continue_if_empty()) return false;
            size_t k = std::min<size_t>(count, c.left);
            out.append(reinterpret_cast<const char *>(&c.s[c.at]), k);
            c.take(nullptr, k);
            count -= static_cast<uint32_t>(k);
        }
        return true;
    }
    uint8_t options;
    if (!c.take8(&options)) return false;
    // The sizes of the formatting runs and of the extension block stand before the characters, but
    // their data follows them. Both are kept here and skipped at the end, or the next string of a
    // shared string table would start in the wrong place.
    uint16_t runs = 0;
    uint32_t extension = 0;
    if ((options & 0x08) && !c.take16(&runs)) return false;
    if ((options & 0x04) && !c.take32(&extension)) return false;
    bool wide = options & 0x01;
    // Lives outside the record loop, so a surrogate pair whose halves lie in two records is still
    // joined.
    uint32_t pending_high = 0;
    while (count > 0) {
        if (c.left == 0) {
            // the characters go on in a CONTINUE record, which gives their width anew
            if (!c.next_record() || c.type != rec_continue || !c.take8(&options)) return false;
            wide = options & 0x01;
        }
        size_t width = wide ? 2 : 1;
        size_t k = std::min<size_t>(count, c.left / width);
        // Reached when a record has less than one whole character left, such as a single byte of a
        // two-byte one. Without this return the loop would take nothing and never finish.
        if (k == 0) return false;
        for (size_t i = 0; i < k; i++) {
            uint32_t unit = wide ? u16(&c.s[c.at + 2 * i]) : c.s[c.at + i];
            if (unit >= 0xD800 && unit < 0xDC00) {
                pending_high = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit < 0xE000 && pending_high) {
                // Joins the two halves: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                append_utf8(out, 0x10000 + ((pending_high - 0xD800) << 10) + (unit - 0xDC00));
                pending_high = 0;
                continue;
            }
            pending_high = 0;
            append_utf8(out, unit);
        }
        c.take(nullptr, k * width);
        count -= static_cast<uint32_t>(k);
    }
    // A formatting run takes 4 bytes. This data may itself spill into CONTINUE records, which
    // unlike split characters do not begin with a new options byte, so plain skipping is enough.
    return c.skip_across(uint64_t{runs} * 4 + extension);
}

// Fills strings in file order, since cells refer to them by index. The strings lie back to back
// and may cross CONTINUE records, so one unreadable string makes the start of the next unknown and
// the whole read fails.
bool read_sst(biff_cursor &c, uint32_t version, std::vector<std::string> &strings)
{
    uint32_t total, unique;
    // Only unique counts the strings stored here; total is read to get past its field.
    if (!c.take32(&total) || !c.take32(&unique)) return false;
    // every string takes at least 3 bytes: more than the stream holds is a lie
    if (uint64_t{unique} * 3 > c.s.size() - c.at + c.left) return false;
    strings.clear();
    strings.reserve(unique);
    std::string text;
    for (uint32_t i = 0; i < unique; i++) {
        if (!read_biff_string(c, version, true, 0, text)) return false;
        strings.push_back(text);
    }
    return true;
}

// Walks the stream up to the end of the globals and fills the sheets, shared strings, names and
// external references. A bad sheet name or string table sets its flag and stops the walk, which
// open_compound reports as an error; other records that are too short are passed over.
void read_globals(tag_workbook *wb, bool *bad_names, bool *bad_strings)
{
    tag_xls_state &x = *wb->xls;
    biff_cursor c{x.stream};
    bool version_set = false;
    bool in_globals = false;
    bool have_sst = false;
    while (c.next_record()) {
        // Matches a BOF record of any version by its low byte. The high byte tells the version, as
        // used below.
        if ((c.type & 0xFF) == 0x09) {
            uint16_t version = 0, kind = 0;
            c.take16(&version);
            c.take16(&kind);
            if (!version_set) {
                uint32_t high = c.type >> 8;
                // High bytes 0, 2 and 4 are themselves the version. BIFF5 and BIFF8 share the high
                // byte 8, and the version field in the body parts them: 0x0600 gives 6, anything
                // else 5. Only the first BOF decides, so later substreams cannot change it.
                x.biff_version = high > 4 ? (version >> 8 == 6 ? 6u : 5u) : high;
                version_set = true;
            }
            // Kind 5 marks the workbook globals. Records of other substreams are passed over until
            // such a BOF comes.
            in_globals = kind == 5;
            continue;
        }
        if ((c.type & 0xFF) == rec_eof) {
            // The EOF of the globals ends the walk; the sheets behind it are read later by
            // read_xls_sheet from their own offsets.
            if (in_globals) break;
            continue;
        }
        if (!in_globals) continue;
        if (c.type == rec_boundsheet) {
            uint32_t start;
            uint8_t visibility, type;
            if (!c.take32(&start) || !c.take8(&visibility) || !c.take8(&type)) continue;
            std::string name;
            if (!read_biff_string(c, x.biff_version, false, 0, name)) {
                *bad_names = true;
                return;
            }
            // Only worksheets are kept. Charts, macro sheets and the like get no entry, so number
            // below counts worksheets and not BOUNDSHEET records.
            if (type != 0) continue;
            tag_sheet_entry e;
            e.name = x.biff_version < 6 ? codepage_to_utf8(1252, name) : name;
            e.start = start;
            e.number = static_cast<uint32_t>(wb->sheets.size());
            wb->sheets.push_back(e);
        } else if (c.type == rec_sst && !have_sst) {
            if (!read_sst(c, x.biff_version, wb->shared_strings)) {
                *bad_strings = true;
                return;
            }
            have_sst = true;
        } else if (c.type == rec_externsheet) {
            uint16_t n;
            // The whole table must fit into this record before the old one is cleared, which is
            // why the takes in the loop need no check of their own.
            if (!c.take16(&n) || uint64_t{n} * 6 > c.left) continue;
            x.refs.clear();
            for (uint16_t i = 0; i < n; i++) {
                tag_xls_state::ref r{};
                c.take16(&r.book);
                c.take16(&r.first_sheet);
                c.take16(&r.last_sheet);
                x.refs.push_back(r);
            }
        } else if (c.type == rec_name || c.type == rec_name_biff3) {
            tag_defined_name d;
            if (x.biff_version == 6) {
                uint8_t head[14];
                if (!c.take(head, sizeof head)) continue;
                std::string name;
                // The length of the name is the byte at offset 3 of the fixed head, so it is
                // handed over and not read from the string.
                if (!read_biff_string(c, 6, false, head[3], name)) continue;
                d.name = name;
                uint8_t token;
                // Each token 0x3B is followed by five u16 values: the reference, two rows and two
                // columns. When several follow one another, the last one read stays in d.
                while (c.left > 0 && c.take8(&token) && token == 0x3B) {
                    uint16_t ref, r1, r2, c1, c2;
                    if (!c.take16(&ref) || !c.take16(&r1) || !c.take16(&r2) || !c.take16(&c1) || !c.take16(&c2)) break;
                    d.sheet_ref = ref;
                    d.first_row = r1;
                    d.last_row = r2;
                    // Only the low byte is the column; the bits above it are not part of the
                    // number. A field of 0xC003 means column 3.
                    d.first_column = c1 & 0xFF;
                    d.last_column = c2 & 0xFF;
                }
            }
            // Inserting at the front leaves the names in the reverse of their file order.
            wb->names.insert(wb->names.begin(), d);
        }
    }
}

// The sectors of a chain from start, checked: every sector inside the file and the SAT,
// no sector twice. false for a broken chain.
bool follow_chain(const std::vector<int32_t> &sat, int32_t start, uint32_t n_file_sectors, std::vector<uint32_t> &out)
{
    out.clear();
    std::vector<uint8_t> seen(sat.size(), 0);
    // A negative entry ends the chain, so a negative start gives an empty chain and true. With
    // sat[3] = 4 and sat[4] = -2, a start of 3 yields sectors 3 and 4.
    for (int32_t s = start; s >= 0; s = sat[static_cast<size_t>(s)]) {
        // The range tests must come first, because seen has just sat.size() entries. The visited
        // mark is what stops a chain that loops back on itself.
        if (static_cast<uint32_t>(s) >= sat.size() || static_cast<uint32_t>(s) >= n_file_sectors || seen[static_cast<size_t>(s)])
            return false;
        seen[static_cast<size_t>(s)] = 1;
        out.push_back(static_cast<uint32_t>(s));
    }
    return true;
}

bool read_sector(int file, uint32_t sector, uint8_t *out)
{
    // The header takes the place of one sector ahead of sector 0, so sector 3 lies at 512 + 3 *
    // 512 = 2048. The sum is made in 64 bits.
    int64_t at = int64_t{sector_bytes} + int64_t{sector} * sector_bytes;
    return file_seek(file, at, 0) == at && file_read(file, out, sector_bytes) == sector_bytes;
}

bool read_chain(int file, const std::vector<uint32_t> &chain, uint64_t size, std::vector<uint8_t> &out)
{
    out.assign(chain.size() * sector_bytes, 0);
    for (size_t i = 0; i < chain.size(); i++)
        if (!read_sector(file, chain[i], &out[i * sector_bytes])) return false;
    // The chain covers whole sectors, and the stream may end within the last one. A size above the
    // chain's length leaves the data as it is, which the directory read uses by passing
    // UINT64_MAX.
    if (size < out.size()) out.resize(static_cast<size_t>(size));
    return true;
}

// Gathers the SAT sector numbers, loads the SAT, follows it to the directory, finds the workbook
// stream there and reads it, then has read_globals parse it. Each step relies on the one before,
// and each failure is reported with its own code.
tag_workbook *open_compound(int file, const char *path, const uint8_t *header)
{
    auto fail = [&](tag_workbook *wb, const char *code) { return report_workbook_open_error(wb, path, code); };
    if (u16(header + 28) != 0xFFFE) return fail(nullptr, "endian");
    if (u16(header + 30) != 9) return fail(nullptr, "sector size");
    int64_t length = file_seek(file, 0, 2);
    if (length < sector_bytes) return fail(nullptr, "satr2");
    // Counts whole sectors behind the header, rounding down. This is the upper bound for every
    // sector number taken from the file.
    uint32_t n_file_sectors = static_cast<uint32_t>((length - sector_bytes) / sector_bytes);
    uint32_t n_sat_sectors = u32(header + 44);
    if (n_sat_sectors > n_file_sectors) return fail(nullptr, "msat");

    std::vector<uint32_t> sat_sectors;
    for (uint32_t i = 0; i < header_entries; i++) {
        int32_t s = static_cast<int32_t>(u32(header + 76 + 4 * i));
        if (s < 0) break;
        sat_sectors.push_back(static_cast<uint32_t>(s));
    }
    int32_t extension = static_cast<int32_t>(u32(header + 68));
    // An extension is accepted only when all 109 header entries are in use.
    if (extension >= 0 && sat_sectors.size() < header_entries) return fail(nullptr, "msat109");
    std::vector<uint8_t> seen(n_file_sectors, 0);
    uint8_t buffer[sector_bytes];
    while (extension >= 0) {
        if (static_cast<uint32_t>(extension) >= n_file_sectors || seen[static_cast<size_t>(extension)])
            return fail(nullptr, "msat2");
        seen[static_cast<size_t>(extension)] = 1;
        if (!read_sector(file, static_cast<uint32_t>(extension), buffer)) return fail(nullptr, "msatr2");
        uint32_t k = 0;
        for (; k < entries_per_sector - 1; k++) {
            int32_t s = static_cast<int32_t>(u32(buffer + 4 * k));
            if (s < 0) break;
            sat_sectors.push_back(static_cast<uint32_t>(s));
        }
        // Of the 128 entries in an extension sector 127 are SAT sectors and the last is the link.
        // A negative entry before it ends both the list and the walk.
        extension = k == entries_per_sector - 1 ? static_cast<int32_t>(u32(buffer + 4 * k)) : -1;
    }
    // Checked before the SAT is read, so the memory reserved below stays in proportion to the
    // file's real size.
    if (sat_sectors.size() > n_sat_sectors || sat_sectors.size() > n_file_sectors) return fail(nullptr, "msat");
    std::vector<int32_t> sat;
    sat.reserve(sat_sectors.size() * entries_per_sector);
    for (uint32_t s : sat_sectors) {
        if (s >= n_file_sectors || !read_sector(file, s, buffer)) return fail(nullptr, "satr2");
        // The order of sat_sectors matters: entry k of the i-th SAT sector describes sector i *
        // 128 + k, so entry 2 of the second one is sector 130.
        for (uint32_t k = 0; k < entries_per_sector; k++) sat.push_back(static_cast<int32_t>(u32(buffer + 4 * k)));
    }

    std::vector<uint32_t> chain;
    std::vector<uint8_t> directory;
    if (!follow_chain(sat, static_cast<int32_t>(u32(header + 48)), n_file_sectors, chain) ||
        !read_chain(file, chain, UINT64_MAX, directory))
        return fail(nullptr, "fdir1");
    // Compares a UTF-16LE name with an ASCII one, case included. The zero unit at the end must
    // match too, so a longer name that merely begins with the same letters is not taken.
    auto named = [](const uint8_t *entry, const char *name) {
        size_t n = strlen(name);
        for (size_t i = 0; i < n; i++)
            if (entry[2 * i] != name[i] || entry[2 * i + 1] != 0) return false;
        return entry[2 * n] == 0 && entry[2 * n + 1] == 0;
    };
    auto *wb = new tag_workbook;
    wb->file_name = path;
    wb->xls = std::make_unique<tag_xls_state>();
    bool found = false;
    // Steps through whole 128-byte entries and stops at the first that matches.
    for (size_t at = 0; at + 128 <= directory.size() && !found; at += 128) {
        const uint8_t *e = &directory[at];
        if (!named(e, "Workbook") && !named(e, "Book")) continue;
        found = true;
        uint32_t size = u32(e + 120);
        // A chain too short for the stated size is refused, as read_chain would otherwise return
        // fewer bytes than the directory promises.
        if (!follow_chain(sat, static_cast<int32_t>(u32(e + 116)), n_file_sectors, chain) ||
            uint64_t{size} > uint64_t{chain.size()} * sector_bytes || !read_chain(file, chain, size, wb->xls->stream))
            return fail(wb, "chain");
    }
    if (!found) return fail(wb, GetResourceString(msg_sheet_error_162));
    bool bad_names = false, bad_strings = false;
    read_globals(wb, &bad_names, &bad_strings);
    if (bad_names) return fail(wb, "ws names");
    if (bad_strings) return fail(wb, "stringst");
    if (wb->sheets.empty()) return fail(wb, GetResourceString(msg_sheet_error_162));
    wb->xls->attribute_size = 2;
    return wb;
}

// Stores a cell value unless the position holds one already (force: always).
void store_number(tag_sheet_data *t, uint32_t r, uint32_t c, double v, bool force)
{
    // Positions outside the table are dropped here, so MULRK cells can be passed in without a
    // check by the caller.
    if (r >= t->n_rows || c >= t->n_columns) return;
    if (t->sink) {
        // A sink takes the value as text in place of the table, and its last argument carries the
        // same rule: true asks it to keep a value already there.
        char text[64];
        snprintf(text, sizeof text, "%g", v);
        t->sink(r, c, text, !force);
        return;
    }
    tag_sheet_row *row = t->row(r);
    if (t->text_cells) {
        if (row->has_text_at(c) && !force) return;
        char text[64];
        snprintf(text, sizeof text, "%g", v);
        row->set_text(c, text, t->n_columns);
    } else if (force || row->number_at(c) == missing_value) {
        // In a numeric table missing_value marks a free position.
        row->set_number(c, v, t->n_columns);
    }
}

// Text goes only into a table with text cells; in a numeric one it is dropped. The first value at
// a position stays.
void store_text(tag_sheet_data *t, uint32_t r, uint32_t c, const std::string &text)
{
    if (!t->text_cells || r >= t->n_rows || c >= t->n_columns) return;
    if (t->sink) {
        t->sink(r, c, text, true);
        return;
    }
    tag_sheet_row *row = t->row(r);
    if (row->has_text_at(c)) return;
    row->set_text(c, text, t->n_columns);
}

}  // namespace

// Bit 1 chooses the integer form and bit 0 the division by 100. 0xC0E7 has both set: 0xC0E7 >> 2 =
// 12345, so the result is 123.45. 0x3FF00000 has neither and is the upper half of the double 1.0.
double decode_rk_number(uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        // The shift is done on the signed value so that negative integers keep their sign.
        v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
        memcpy(&v, &bits, 8);
    }
    return rk & 0x01 ? v / 100 : v;
}

tag_workbook *open_xls_file(int file, const char *path, const uint8_t *head, int64_t n)
{
    static const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (n >= 8 && memcmp(head, signature, 8) == 0) {
        uint8_t header[sector_bytes];
        if (file_seek(file, 0, 0) != 0 || file_read(file, header, sector_bytes) != sector_bytes)
            return report_workbook_open_error(nullptr, path, "satr2");
        tag_workbook *wb = open_compound(file, path, header);
        // The handle is stored only after a successful open; open_compound works with the one it
        // is passed.
        if (wb) wb->file = file;
        return wb;
    }
    // A plain BIFF2 to BIFF4 stream: a BOF record at offset 0.
    if (n >= 4 && head[0] == 0x09 && (head[1] == 0 || head[1] == 2 || head[1] == 4)) {
        int64_t length = file_seek(file, 0, 2);
        if (length < 0 || static_cast<uint64_t>(length) > plain_stream_limit) {
            report(0, msg_error, GetResourceString(msg_not_a_workbook), path);
            return nullptr;
        }
        auto *wb = new tag_workbook;
        wb->file_name = path;
        wb->plain_kind = 1;
        wb->xls = std::make_unique<tag_xls_state>();
        wb->xls->stream.resize(static_cast<size_t>(length));
        if (file_seek(file, 0, 0) != 0 || file_read(file, wb->xls->stream.data(), length) != length) {
            delete wb;
            report(0, msg_error, GetResourceString(msg_not_a_workbook), path);
            return nullptr;
        }
        wb->xls->biff_version = head[1];
        // BIFF2 cells carry three attribute bytes before the value, the later versions two.
        wb->xls->attribute_size = head[1] == 0 ? 3 : 2;
        // These older streams hold a single sheet and no sheet list, so one default entry stands
        // for it.
        wb->sheets.push_back(tag_sheet_entry{});
        wb->file = file;
        return wb;
    }
    report(0, msg_error, GetResourceString(msg_not_a_workbook), path);
    return nullptr;
}

// Goes through the sheet's records twice: first for the DIMENSIONS record, which sets the table's
// size, then for the cells, whose storing depends on that size.
int read_xls_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, tag_sheet_data *table)
{
    tag_xls_state &x = *wb->xls;
    uint32_t start = sheet ? sheet->start : 0;
    if (start >= x.stream.size()) return report_sheet_error(wb, "Dimensions missing from worksheet (05)");
    biff_cursor c{x.stream, start};
    // the sheet's size from its DIMENSIONS record
    bool sized = false;
    bool first = true;
    while (c.next_record()) {
        uint16_t type = c.type & sheet_type_mask;
        if (first) {
            first = false;
            if ((c.type & 0xFF) == 0x09) continue;  // the sheet's BOF
        }
        if (type == rec_eof) break;
        if (type != rec_dimensions) continue;
        uint32_t r0 = 0, rows = 0;
        uint16_t c0 = 0, columns = 0;
        // BIFF8 has 32-bit row numbers, the earlier versions 16-bit ones; the columns are 16-bit
        // in both.
        if (x.biff_version == 6) {
            if (!c.take32(&r0) || !c.take32(&rows) || !c.take16(&c0) || !c.take16(&columns)) break;
        } else {
            uint16_t a, b;
            if (!c.take16(&a) || !c.take16(&b) || !c.take16(&c0) || !c.take16(&columns)) break;
            r0 = a;
            rows = b;
        }
        // The product is made in 64 bits, so large counts cannot wrap round to a small one and
        // pass.
        if (rows > sheet_cell_limit || columns > sheet_cell_limit || uint64_t{rows} * columns > sheet_cell_limit)
            return report_sheet_error(wb, "Dimensions too large for memory (05)");
        table->n_rows = rows;
        table->n_columns = columns;
            sized = true;
        break;
    }
    if (!sized) return report_sheet_error(wb, "Dimensions missing from worksheet (05)");

    int code_page = code_page_utf8;
    // Back to the start for the cells. Setting next is enough, as next_record renews the rest of
    // the cursor.
    c.next = start;
    first = true;
    uint32_t attr = x.attribute_size;
    while (c.next_record()) {
        uint16_t type = c.type & sheet_type_mask;
        if (first) {
            first = false;
            if ((c.type & 0xFF) == 0x09) continue;
        }
        if (type == rec_eof) break;
        if (type == rec_codepage) {
            uint16_t cp;
            // Code page 1200 is UTF-16, whose strings read_biff_string has already turned into
            // UTF-8. A page applies to the texts that come after its record.
            if (c.take16(&cp)) code_page = cp == 1200 ? code_page_utf8 : cp;
            continue;
        }
        if (type == rec_sst) {
            // Used only when the globals brought no strings, so a table already loaded is not
            // replaced.
            if (wb->shared_strings.empty()) read_sst(c, x.biff_version, wb->shared_strings);
            continue;
        }
        if (type == rec_mulrk) {
            uint16_t row, column;
            if (!c.take16(&row) || !c.take16(&column) || c.left < 2) continue;
            // What is left holds 6 bytes per cell and a closing u16, the last column. With 20
            // bytes left there are (20 - 2) / 6 = 3 cells, in column, column + 1 and column + 2.
            size_t n = (c.left - 2) / 6;
            for (size_t i = 0; i < n; i++) {
                uint16_t xf = 0;
                uint32_t rk = 0;
                c.take16(&xf);
                c.take32(&rk);
                // Forced, so unlike the single-cell records below these values replace one already
                // stored.
                store_number(table, row, static_cast<uint32_t>(column + i), decode_rk_number(rk), true);
            }
            continue;
        }
        bool cell = type == rec_integer || type == rec_number || type == rec_label || type == rec_boolerr ||
                    type == rec_formula || type == rec_rk || type == rec_labelsst;
        if (!cell) continue;
        uint16_t row, column;
        // Every cell record begins with its row, column and attribute bytes; skipping the
        // attributes puts the cursor on the value.
        if (!c.take16(&row) || !c.take16(&column) || !c.take(nullptr, attr)) continue;
        // cells outside the sheet's size are read past, never stored
        bool inside = row < table->n_rows && column < table->n_columns;
        if (inside && !table->sink) table->row(row);
        switch (type) {
        case rec_integer: {
            uint16_t v;
            if (c.take16(&v) && inside) store_number(table, row, column, v, false);
            break;
        }
        case rec_boolerr: {
            uint8_t v;
            if (c.take8(&v) && inside) store_number(table, row, column, v, false);
            break;
        }
        case rec_number:
        case rec_formula: {
            uint8_t b[8];
            double v;
            if (!c.take(b, 8)) break;
            memcpy(&v, b, 8);
            // A formula result that is not a number has FF FF in its top two bytes, which makes
            // the double a NaN, so this test parts the two cases.
            if (inside && std::isfinite(v)) {
                store_number(table, row, column, v, false);
            } else if (inside && type == rec_formula && table->sink) {
                // the sheet import takes a formula's logical and text results as texts
                std::string text;
                // Byte 0 then tells the kind of result: 1 is a logical value held in byte 2, and 0
                // a text held in a record of its own behind the formula.
                if (b[6] == 0xFF && b[7] == 0xFF && b[0] == 1) {
                    text = b[2] ? "1" : "0";
                } else if (b[6] == 0xFF && b[7] == 0xFF && b[0] == 0) {
                    // A second cursor looks ahead, so that when no text record follows, c has not
                    // moved and the main loop still sees those records.
                    biff_cursor after{x.stream, c.next};
                    bool more = after.next_record();
                    if (more && (after.type & sheet_type_mask) == 0x04BC) more = after.next_record();
                    if (more && (after.type & 0xFF) == 0x07) {
                        if (read_biff_string(after, x.biff_version, x.biff_version != 0, 0, text)) {
                            if (text.size() > 1023) text.resize(1023);
                            if (x.biff_version < 6) text = codepage_to_utf8(code_page, text);
                        }
                        // Continues behind the text record and any CONTINUE records it used.
                        c.next = after.next;
                    }
                }
                // Other kinds of result, such as errors, arrive here with the text still empty.
                table->sink(row, column, text, true);
            }
            break;
        }
        case rec_rk: {
            uint32_t rk;
            if (c.take32(&rk) && inside) store_number(table, row, column, decode_rk_number(rk), false);
            break;
        }
        case rec_label: {
            std::string text;
            // BIFF2 labels have a one-byte length, those of later versions a two-byte one.
            bool ok = x.biff_version == 6 ? read_biff_string(c, 6, true, 0, text)
                                           : read_biff_string(c, x.biff_version, x.biff_version != 0, 0, text);
            if (ok && x.biff_version < 6) text = codepage_to_utf8(code_page, text);
            if (ok && inside) store_text(table, row, column, text);
            break;
        }
        case rec_labelsst: {
            uint32_t k;
            if (!c.take32(&k) || !inside) break;
            // An index beyond the table shows up as the text "error" in a sink, and leaves the
            // cell unset in a table.
            if (k >= wb->shared_strings.size()) {
                if (table->sink) table->sink(row, column, "error", true);
                break;
            }
            std::string text = wb->shared_strings[k].substr(0, 1022);
            if (x.biff_version < 6) text = codepage_to_utf8(code_page, text);
            store_text(table, row, column, text);
            break;
        }
        default: break;
        }
    }
    return 1;
}
