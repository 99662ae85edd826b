// Compiles the resource source (dialog templates, menus, bitmaps, icons, cursors) into the
// records of the language file. Every number is range-checked here, so the window layer
// never meets a record the compiler would not write.
#include "tools/yrfc/resource_source.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

// File-wide state behind the error messages. The pointer is kept rather than a copy, so the name
// passed to read_resource_source must stay valid for the whole call.
const char *source_name = "";
// Advanced by tag_reader::next alone, so a message names the last line read, which for a missing
// "end" is the last line of the file.
int line_number = 0;

// Returns false in every case, so that a caller can report and give up in one statement: return
// fail(...).
bool fail(const std::string &what)
{
    fprintf(stderr, "%s:%d: %s\n", source_name, line_number, what.c_str());
    return false;
}

// The class codes of dialog controls, by position.
const char *const class_names[] = {
    "",           "Button",        "Edit",           "Static",          "Listbox",
    "Combobox",   "Scrollbar",     "pelgor_sketchshape", "pelgor_scaler", "pelgor_lookup",
    "Pelgor_longlist", "pelgor_ctext", "Pelgor_colorbutton", "pelgor_font", "pelgor_choice_toolset",
    "pelgor_active_toolset", "Bitmap", "pelgor_divider", "spellcheck_example_window", "Unknown",
};

struct tag_flag_name {
    const char *name;
    uint32_t value;
};
// One table serves dialogs, controls and menu entries, so several names share a value: "defpush",
// "centre" and "notify" are all 1, and the meaning depends on where the flag is used. parse_flags
// does not check that a name suits its place.
const tag_flag_name flag_names[] = {
    {"popup", 0x80000000u},      {"child", 0x40000000u},     {"visible", 0x10000000u},
    {"disabled", 0x08000000u},   {"caption", 0x00C00000u},   {"border", 0x00800000u},
    {"sysmenu", 0x00080000u},    {"group", 0x00020000u},     {"tabstop", 0x00010000u},
    {"modalframe", 0x00000080u}, {"defpush", 0x00000001u},   {"checkbox", 0x00000003u},
    {"groupbox", 0x00000007u},   {"bitmap", 0x0000000Eu},    {"centre", 0x00000001u},
    {"autohscroll", 0x00000080u}, {"multiline", 0x00000004u}, {"notify", 0x00000001u},
    {"vscroll", 0x00200000u},    {"dropdownlist", 0x00000003u},
    // menu entries
    {"grayed", 1u}, {"checked", 8u}, {"menupopup", 16u}, {"menuseparator", 2048u},
};

// Base 0 lets the source write 16 as 0x10, but also makes 010 mean 8. On failure *value is left
// untouched, so a caller's default survives.
bool parse_long(const std::string &word, long low, long high, long *value)
{
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so a leftover error would
    // otherwise reject a good number.
    errno = 0;
    char *end = nullptr;
    long v = strtol(word.c_str(), &end, 0);
    // *end must be the terminator: "12px" stops at 'p' and is refused rather than read as 12.
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *value = v;
    return true;
}

// Joins names and plain numbers separated by '|': "popup|caption|0x40" gives 0x80000000 |
// 0x00C00000 | 0x40 = 0x80C00040. The result starts from 0, so a caller's default is replaced, not
// extended. Empty text yields 0, while an empty part between two bars is an error.
bool parse_flags(const std::string &text, uint32_t *value)
{
    *value = 0;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '|')) {
        bool found = false;
        for (const tag_flag_name &f : flag_names)
            if (part == f.name) {
                *value |= f.value;
                found = true;
            }
        // A part that is no known name may still be a number, which gives access to bits the table
        // has no name for.
        long number = 0;
        if (!found && !parse_long(part, 0, 0xFFFFFFFFL, &number)) return fail("unknown flag " + part);
        if (!found) *value |= static_cast<uint32_t>(number);
    }
    return true;
}

// Borrows the file and both maps; it closes and frees nothing, so they must outlive it. In numbers
// just the presence of a key counts, the bool is not looked at.
struct tag_reader {
    FILE *f;
    const std::map<std::string, long> *names;
    const std::map<long, bool> *numbers;

    // The next non-blank, non-comment line split into words; false at the end.
    bool next(std::vector<std::string> *words, std::string *raw)
    {
        for (;;) {
            std::string text;
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') text += static_cast<char>(c);
            // A last line without a newline still has text and is processed; the end is reported
            // on the following call.
            if (c == EOF && text.empty()) return false;
            // Counted before blank lines and comments are skipped, so that messages agree with the
            // line numbers of an editor.
            line_number++;
            // Lines ending in CR LF would otherwise carry the CR into raw and make each pixel row
            // one character too wide.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            size_t first = text.find_first_not_of(" \t");
            // a comment is '#' and a blank; '#' next to other characters is a row of pixels
            if (first == std::string::npos) continue;
            if (text[first] == '#' && (first + 1 == text.size() || text[first + 1] == ' ' || text[first + 1] == '\t'))
                continue;
            words->clear();
            std::stringstream split(text);
            std::string word;
            while (split >> word) words->push_back(word);
            // Indentation is dropped but trailing blanks stay, so a pixel row has to end with its
            // last pixel.
            if (raw) *raw = text.substr(first);
            return true;
        }
    }

    // A text reference: a number of the table or a name; limit is the field's maximum.
    bool text(const std::string &word, long limit, long *number)
    {
        long n = 0;
        // The prefix alone decides how the word is read. A name is turned into its number here and
        // then passes the same table and limit checks as a number written directly.
        if (word.compare(0, 4, "msg_") == 0) {
            auto found = names->find(word);
            if (found == names->end()) return fail("no text is named " + word);
            n = found->second;
        } else if (!parse_long(word, 0, 999999, &n)) {
            return fail("the text " + word + " is neither a number nor a msg_ name");
        }
        // 0 stands for "no text" and needs no entry in the table.
        if (n != 0 && numbers->find(n) == numbers->end())
            return fail("text " + std::to_string(n) + " is not in the text table");
        // The limit depends on the record: text 70000 can be used in a menu, whose field has 32
        // bits, but not in a dialog, whose field has 16.
        if (n > limit) return fail("text " + std::to_string(n) + " does not fit the record's field");
        *number = n;
        return true;
    }
};

// Low byte first. Negative values come out in two's complement, so a position of -2 is written as
// FE FF.
void put16(std::vector<unsigned char> &out, long v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char> &out, uint32_t v)
{
    for (int k = 0; k < 4; k++) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// key=value options after the positional words.
bool options(const std::vector<std::string> &words, size_t from, std::map<std::string, std::string> *out,
             std::initializer_list<const char *> allowed)
{
    // The first '=' splits the word, so a value may itself contain '='. It cannot contain blanks,
    // since the line was already split at them. If a key is repeated, the last value wins.
    for (size_t i = from; i < words.size(); i++) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos) return fail("expected key=value, found " + words[i]);
        std::string key = words[i].substr(0, eq);
        bool ok = false;
        for (const char *a : allowed) ok = ok || key == a;
        if (!ok) return fail("unknown option " + key);
        (*out)[key] = words[i].substr(eq + 1);
    }
    return true;
}

// Writes a 16-byte head (style 4, box 8, caption 2, count 2) followed by 20 bytes for each
// control, so a dialog with two controls takes 16 + 40 = 56 bytes.
bool read_dialog(tag_reader &r, const std::vector<std::string> &head, std::vector<unsigned char> &data)
{
    long box[4];
    // Six words are the kind, the number and the four box values; options start at index 6.
    if (head.size() < 6) return fail("dialog NUMBER X Y WIDTH HEIGHT caption=TEXT style=FLAGS");
    for (int k = 0; k < 4; k++)
        if (!parse_long(head[2 + k], -32768, 32767, &box[k])) return fail("dialog position or size out of range");
    std::map<std::string, std::string> opt;
    if (!options(head, 6, &opt, {"caption", "style"})) return false;
    long caption = 0;
    uint32_t style = 0;
    if (opt.count("caption") && !r.text(opt["caption"], 65535, &caption)) return false;
    if (opt.count("style") && !parse_flags(opt["style"], &style)) return false;
    // Controls are gathered apart because their count stands in the head before them and is known
    // only at "end".
    std::vector<unsigned char> controls;
    long count = 0;
    std::vector<std::string> words;
    for (;;) {
        if (!r.next(&words, nullptr)) return fail("dialog without end");
        if (words[0] == "end") break;
        if (words.size() < 6) return fail("CLASS ID X Y WIDTH HEIGHT [text=TEXT] [style=FLAGS]");
        int code = -1;
        // The position in class_names is the code stored in the record, so reordering the table
        // would change the output. Code 0 has an empty name, which a split line cannot contain,
        // hence the "-" spelling. Case matters.
        for (int k = 0; k < static_cast<int>(sizeof class_names / sizeof class_names[0]); k++)
            if (words[0] == class_names[k] || (k == 0 && words[0] == "-")) code = k;
        if (code < 0) return fail("unknown control class " + words[0]);
        long id = 0, place[4];
        if (!parse_long(words[1], -2147483647L - 1, 2147483647L, &id)) return fail("control id out of range");
        for (int k = 0; k < 4; k++)
            if (!parse_long(words[2 + k], -32768, 32767, &place[k])) return fail("control position or size out of range");
        std::map<std::string, std::string> copt;
        if (!options(words, 6, &copt, {"text", "style"})) return false;
        long text = 0;
        // Applies only when no style is given. A control with style=tabstop gets 0x00010000 alone
        // and must name child and visible itself if it wants them.
        uint32_t cstyle = 0x50000000u;  // child, visible
        if (copt.count("text") && !r.text(copt["text"], 65535, &text)) return false;
        if (copt.count("style") && !parse_flags(copt["style"], &cstyle)) return false;
        // The count goes into a 16-bit field; this limit keeps it positive even when that field is
        // read as signed.
        if (++count > 32767) return fail("too many controls");
        put32(controls, cstyle);
        put32(controls, static_cast<uint32_t>(id));
        for (long v : place) put16(controls, v);
        put16(controls, text);
        controls.push_back(static_cast<unsigned char>(code));
        // A zero byte after the one-byte class code rounds the control record up to 20 bytes.
        controls.push_back(0);
    }
    put32(data, style);
    for (long v : box) put16(data, v);
    put16(data, caption);
    put16(data, count);
    data.insert(data.end(), controls.begin(), controls.end());
    return true;
}

// The id has two uses: for an item it is the command number, for an entry with flag 16 it is the
// number of entries directly inside.
struct tag_menu_entry {
    uint32_t text, id, flags;
};

// Entries of one menu level up to its "end"; *count the entries directly inside.
bool read_menu_level(tag_reader &r, std::vector<tag_menu_entry> &entries, int depth, uint32_t *count)
{
    // The top level has depth 0, so seven levels are accepted. The limit also bounds the
    // recursion.
    constexpr int max_depth = 6;
    if (depth > max_depth) return fail("menus nested too deep");
    *count = 0;
    std::vector<std::string> words;
    for (;;) {
        if (!r.next(&words, nullptr)) return fail("menu without end");
        if (words[0] == "end") return true;
        // A pop-up counts once here; what it holds is counted by the nested call in its own
        // counter.
        ++*count;
        if (words[0] == "separator") {
            entries.push_back({0, 0, 2048});
        } else if (words[0] == "item" && words.size() >= 3) {
            long text = 0, id = 0;
            if (!r.text(words[1], 0xFFFFFFFFL, &text)) return false;
            if (!parse_long(words[2], 0, 0xFFFFFFFFL, &id)) return fail("menu id out of range");
            std::map<std::string, std::string> opt;
            uint32_t flags = 0;
            if (!options(words, 3, &opt, {"flags"})) return false;
            if (opt.count("flags") && !parse_flags(opt["flags"], &flags)) return false;
            // Flag 16 marks the entries whose id is a child count. On an item, the command number
            // would be taken for one.
            if (flags & 16) return fail("an item cannot carry the pop-up flag");
            entries.push_back({static_cast<uint32_t>(text), static_cast<uint32_t>(id), flags});
        } else if (words[0] == "popup" && words.size() >= 2) {
            long text = 0;
            if (!r.text(words[1], 0xFFFFFFFFL, &text)) return false;
            std::map<std::string, std::string> opt;
            uint32_t flags = 0;
            if (!options(words, 2, &opt, {"flags"})) return false;
            if (opt.count("flags") && !parse_flags(opt["flags"], &flags)) return false;
            // An index, not a reference: the nested call appends to the same vector, which may
            // move its elements.
            size_t at = entries.size();
            entries.push_back({static_cast<uint32_t>(text), 0, flags | 16});
            uint32_t inside = 0;
            if (!read_menu_level(r, entries, depth + 1, &inside)) return false;
            // Children follow their parent directly, so the count is filled in once they have been
            // read. It covers one level: two items and a nested pop-up with five items give 3.
            entries[at].id = inside;
        } else {
            return fail("item TEXT ID [flags=FLAGS], separator, popup TEXT or end");
        }
    }
}

bool read_menu(tag_reader &r, std::vector<unsigned char> &data)
{
    // Entry 0 is an unnamed root whose id receives the number of top-level entries, in the same
    // way as for a pop-up.
    std::vector<tag_menu_entry> entries(1, {0, 0, 0});
    uint32_t count = 0;
    if (!read_menu_level(r, entries, 0, &count)) return false;
    entries[0].id = count;
    // The entries start after 20 zero bytes and take 12 bytes each. A menu with one pop-up of two
    // items has four entries, the root included: 20 + 48 = 68 bytes.
    data.assign(20, 0);
    for (const tag_menu_entry &e : entries) {
        put32(data, e.text);
        put32(data, e.id);
        put32(data, e.flags);
    }
    return true;
}

// Rows are kept top first, as in the source; the writers below turn them over.
struct tag_pixel_art {
    std::map<char, long> colours;  // -1: transparent
    std::vector<std::string> rows;
};

// max_side: the longest side a picture of its kind may have.
bool read_pixels(tag_reader &r, bool transparent_allowed, size_t max_side, tag_pixel_art *art)
{
    std::vector<std::string> words;
    std::string raw;
    for (;;) {
        if (!r.next(&words, &raw)) return fail("picture without end");
        if (words[0] == "end") break;
        if (words[0] == "colour") {
            // Stays -1 for "none", which no six-digit colour can produce, so the sign alone tells
            // transparent from opaque.
            long rgb = -1;
            if (words.size() != 3 || words[1].size() != 1) return fail("colour C RRGGBB");
            if (words[2] == "none") {
                if (!transparent_allowed) return fail("only icons have transparent pixels");
            } else if (words[2].size() != 6 || !parse_long("0x" + words[2], 0, 0xFFFFFF, &rgb)) {
                return fail("colour RRGGBB must be six hex digits");
            }
            // Giving a character a second colour replaces the first, also for rows already read,
            // because colours are looked up when the picture is written.
            art->colours[words[1][0]] = rgb;
            continue;
        }
        if (words.size() != 1) return fail("a row of pixels holds no blanks");
        // The writers take the width from rows[0] and index the other rows by it, so they depend
        // on this check.
        if (!art->rows.empty() && raw.size() != art->rows[0].size()) return fail("rows of unequal width");
        // A colour must be given before the first row that uses it. This is also what lets the
        // writers call colours.at without it throwing.
        for (char c : raw)
            if (!art->colours.count(c)) return fail(std::string("no colour is given for '") + c + "'");
        art->rows.push_back(raw);
    }
    if (art->rows.empty()) return fail("a picture needs rows");
    if (art->rows.size() > max_side || art->rows[0].size() > max_side)
        return fail("the picture is larger than its kind allows (bitmaps 1024 pixels, icons 256)");
    return true;
}

// 40-byte bitmap header.
void put_dib_header(std::vector<unsigned char> &out, uint32_t width, uint32_t height, uint32_t bits, uint32_t colours)
{
    put32(out, 40);
    put32(out, width);
    // A positive height means that the rows are stored bottom first, which is the order the row
    // writers use.
    put32(out, height);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Number of palette entries after the header: 2 for the cursor, 0 for 24-bit pictures, which
    // have no palette.
    put32(out, colours);
    put32(out, 0);
}

// Rows are padded to a multiple of four bytes. At 24 bits a width of 5 needs 15 bytes: (120 + 31)
// / 32 = 4 units, so 16 bytes.
uint32_t row_bytes(uint32_t width, uint32_t bits) { return ((width * bits + 31) / 32) * 4; }

// 24-bit rows, bottom first.
void put_rgb_rows(std::vector<unsigned char> &out, const tag_pixel_art &art)
{
    uint32_t width = static_cast<uint32_t>(art.rows[0].size());
    // The decrement sits in the condition because y is unsigned: a test for y >= 0 would hold
    // forever.
    for (size_t y = art.rows.size(); y-- > 0;) {
        size_t start = out.size();
        for (char c : art.rows[y]) {
            long rgb = art.colours.at(c);
            if (rgb < 0) rgb = 0xFFFFFF;
            // Bytes go out as blue, green, red: FF8000 becomes 00 80 FF.
            out.push_back(static_cast<unsigned char>(rgb & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((rgb >> 16) & 0xFF));
        }
        // Fills the row up with zeros. Measured from start because out already holds the header
        // and earlier rows.
        out.resize(start + row_bytes(width, 24), 0);
    }
}

// 1-bit rows, bottom first: bit set where set_of(character) holds.
template <class Pred> void put_bit_rows(std::vector<unsigned char> &out, const std::vector<std::string> &rows, Pred set_of)
{
    uint32_t width = static_cast<uint32_t>(rows[0].size());
    for (size_t y = rows.size(); y-- > 0;) {
        std::vector<unsigned char> row(row_bytes(width, 1), 0);
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte
        // 1.
        for (uint32_t x = 0; x < width; x++)
            if (set_of(rows[y][x])) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Writes a directory with a single picture, then the picture. What a and b hold depends on the
// type: planes and bits per pixel for an icon (1), the hot spot for a cursor (2).
void put_group(std::vector<unsigned char> &data, uint16_t type, uint32_t width, uint32_t height, uint16_t a, uint16_t b,
               const std::vector<unsigned char> &image)
{
    put16(data, 0);
    put16(data, type);
    put16(data, 1);
    // A side of 256 does not fit in a byte and is written as 0. read_pixels refuses longer icons,
    // so no other size ends up as 0.
    data.push_back(static_cast<unsigned char>(width == 256 ? 0 : width));
    data.push_back(static_cast<unsigned char>(height == 256 ? 0 : height));
    data.push_back(type == 2 ? 2 : 0);
    data.push_back(0);
    put16(data, a);
    put16(data, b);
    put32(data, static_cast<uint32_t>(image.size()));
    // The picture begins after the 6-byte head and one 16-byte entry, at 22. The offset counts
    // from the start of data, so data must be empty on entry.
    put32(data, 6 + 16);
    data.insert(data.end(), image.begin(), image.end());
}

bool read_bitmap(tag_reader &r, std::vector<unsigned char> &data)
{
    tag_pixel_art art;
    if (!read_pixels(r, false, 1024, &art)) return false;
    uint32_t width = static_cast<uint32_t>(art.rows[0].size()), height = static_cast<uint32_t>(art.rows.size());
    put_dib_header(data, width, height, 24, 0);
    put_rgb_rows(data, art);
    return true;
}

bool read_icon(tag_reader &r, std::vector<unsigned char> &data)
{
    tag_pixel_art art;
    if (!read_pixels(r, true, 256, &art)) return false;
    uint32_t width = static_cast<uint32_t>(art.rows[0].size()), height = static_cast<uint32_t>(art.rows.size());
    std::vector<unsigned char> image;
    // The height covers the colour rows and the mask rows together, hence doubled. A 16 x 16 icon
    // has 40 + 768 + 64 = 872 bytes here, and 894 with its directory.
    put_dib_header(image, width, 2 * height, 24, 0);
    put_rgb_rows(image, art);
    put_bit_rows(image, art.rows, [&](char c) { return art.colours.at(c) < 0; });
    put_group(data, 1, width, height, 1, 24, image);
    return true;
}

bool read_cursor(tag_reader &r, const std::vector<std::string> &head, std::vector<unsigned char> &data)
{
    constexpr long side = 32;
    long hot_x = 0, hot_y = 0;
    // The hot spot counts from 0, so 31 is the largest value on either axis.
    if (head.size() != 5 || head[2] != "hot" || !parse_long(head[3], 0, side - 1, &hot_x) ||
        !parse_long(head[4], 0, side - 1, &hot_y))
        return fail("cursor NUMBER hot X Y (the hot spot inside 32 x 32)");
    std::vector<std::string> rows, words;
    std::string raw;
    for (;;) {
        if (!r.next(&words, &raw)) return fail("cursor without end");
        if (words[0] == "end") break;
        if (raw.size() != side || raw.find_first_not_of("#o.~") != std::string::npos)
            return fail("a cursor row is 32 of '#', 'o', '.', '~'");
        rows.push_back(raw);
    }
    if (rows.size() != side) return fail("a cursor has 32 rows");
    std::vector<unsigned char> image;
    put_dib_header(image, side, 2 * side, 1, 2);
    // The two palette entries, black for bit 0 and white for bit 1. They have to stand between the
    // header and the rows.
    put32(image, 0x000000);
    put32(image, 0xFFFFFF);
    // colour plane: white and inverted pixels; mask plane: transparent and inverted ones
    put_bit_rows(image, rows, [](char c) { return c == 'o' || c == '~'; });
    // '#' sets a bit in neither plane and so is black, while '~' sets one in both. Each plane
    // takes 32 rows of 4 bytes.
    put_bit_rows(image, rows, [](char c) { return c == '.' || c == '~'; });
    put_group(data, 2, side, side, static_cast<uint16_t>(hot_x), static_cast<uint16_t>(hot_y), image);
    return true;
}

}  // namespace

// Stops at the first error, after its message has been printed; resources completed before it stay
// in the map. The map is added to, not cleared, and f is left open.
bool read_resource_source(FILE *f, const char *file_name, const std::map<std::string, long> &names,
                          const std::map<long, bool> &numbers, std::map<long, tag_resource> &resources)
{
    source_name = file_name;
    line_number = 0;
    tag_reader r{f, &names, &numbers};
    std::vector<std::string> head;
    // Resource numbers index the offset table, which the loader sizes from the header.
    constexpr long max_resource_number = 65535;
    while (r.next(&head, nullptr)) {
        long number = 0;
        if (head.size() < 2 || !parse_long(head[1], 0, max_resource_number, &number))
            return fail("KIND NUMBER (a number from 0 to 65535)");
        // All kinds share one set of numbers: an icon 5 after a dialog 5 is refused.
        if (resources.count(number))
            return fail("resource " + std::to_string(number) + " is already defined on line " +
                        std::to_string(resources[number].line));
        // Taken before the body is read, so it holds the line that opens the resource, the one the
        // duplicate message quotes.
        tag_resource res{0, {}, line_number};
        bool ok = false;
        if (head[0] == "dialog") {
            res.type = resource_type_dialog;
            ok = read_dialog(r, head, res.data);
        } else if (head[0] == "menu") {
            res.type = resource_type_menu;
            ok = head.size() == 2 ? read_menu(r, res.data) : fail("menu NUMBER");
        } else if (head[0] == "bitmap") {
            res.type = resource_type_bitmap;
            ok = head.size() == 2 ? read_bitmap(r, res.data) : fail("bitmap NUMBER");
        } else if (head[0] == "icon") {
            res.type = resource_type_icon;
            ok = head.size() == 2 ? read_icon(r, res.data) : fail("icon NUMBER");
        } else if (head[0] == "cursor") {
            res.type = resource_type_cursor;
            ok = read_cursor(r, head, res.data);
        } else {
            return fail("unknown resource kind " + head[0]);
        }
        // The reader has already printed the reason. The half-built record is dropped and does not
        // reach the map.
        if (!ok) return false;
        resources.emplace(number, std::move(res));
    }
    // next reports a read error and the end of the file alike, so the two are told apart here.
    if (ferror(f)) return fail(strerror(errno));
    return true;
}
