// Language string file compiler: reads the text table and writes the binary language
// file with the program's character tables, the header of named message ids the code
// uses, or the message keys of the toolkit windows. Any malformed or duplicate row fails
// the build.
//
// A row is "number TAB text", "number TAB name TAB text" (the name may be empty) or
// "number TAB name TAB keys TAB text"; the text is always the last column, so a TAB
// inside a text is written \t. '#' starts a comment line; \n, \t and \\ are escapes. A
// name is msg_ plus lower_snake and names one number only.
//
// The keys column gives the message keys under which the toolkit windows ask for the
// row's text, separated by spaces, each "family:key_name=key_number": the family is the
// header gui/app_support/<family>_messages.h that declares the key. A key name is key_ plus
// lower_snake and is given once; a key number belongs to one row, where several names may
// share it (one text shown in several places).
//
//   yrfc messages.tsv out.yrf [resources.yrs ...]
//   yrfc --ids messages.tsv message_ids.h
//   yrfc --keys messages.tsv out_folder family...
// --keys writes out_folder/<family>_messages.h for each family named (the table may use
// no other, and each must have a key) and out_folder/message_key_table.cpp.
// The resource sources (resource_source.h) give the file its dialog templates, menus and
// pictures; their texts are numbers or names of the text table, and a resource number is
// defined once across all of them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/char_tables.h"
#include "engine/runtime/language_file.h"
#include "tools/yrfc/resource_source.h"

// Message numbers stay far below this; a larger one is a typing error in the table.
constexpr long max_message_number = 1000000;
// The same for message keys, whose numbers run higher.
constexpr long max_key_number = 10000000;

static const char *table_name = "";

static bool fail(int line, const char *what)
{
    fprintf(stderr, "%s:%d: %s\n", table_name, line, what);
    return false;
}

// Length of the valid UTF-8 sequence at p (1..4), or 0 when it is not one.
static int utf8_sequence(const unsigned char *p)
{
    if (p[0] < 0x80)
        return 1;
    int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] < 0xE0 ? 2 : 0;
    if (n == 0)
        return 0;
    for (int k = 1; k < n; k++)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    uint32_t cp = n == 2 ? ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu)
                : n == 3 ? ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu)
                         : ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

static bool unescape(const std::string &raw, int line, std::string &out)
{
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size())
            return fail(line, "backslash at the end of the text");
        switch (raw[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return fail(line, "unknown escape (only \\n, \\t and \\\\ are allowed)");
        }
    }
    const auto *p = reinterpret_cast<const unsigned char *>(out.c_str());
    for (size_t i = 0; i < out.size();) {
        int n = utf8_sequence(p + i);
        if (n == 0)
            return fail(line, "text is not valid UTF-8");
        i += static_cast<size_t>(n);
    }
    return true;
}

struct message_key {
    std::string family;
    std::string name;
    long number;
};

struct text_row {
    std::string name;
    std::string text;
    int line;
    std::vector<message_key> keys;
};

static bool lower_snake(const std::string &s)
{
    return !s.empty() && s[0] >= 'a' && s[0] <= 'z' &&
           s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

static bool valid_name(const std::string &name, const char *prefix = "msg_")
{
    size_t n = strlen(prefix);
    return name.size() > n && name.compare(0, n, prefix) == 0 && lower_snake(name);
}

// The names and numbers already given, across the rows read so far.
struct key_owners {
    std::map<std::string, int> names;  // key name -> line
    std::map<long, int> numbers;       // key number -> line
};

// Parses the keys column of a row into row.keys.
static bool read_keys(const std::string &column, int line, key_owners &owners, text_row &row)
{
    const char *bad_entry = "the keys column holds no family:key_name=number entries (write a TAB in a text as \\t)";
    size_t at = 0;
    while (at < column.size()) {
        size_t end = column.find(' ', at);
        if (end == std::string::npos)
            end = column.size();
        std::string entry = column.substr(at, end - at);
        at = end + 1;
        size_t colon = entry.find(':'), equals = entry.find('=');
        if (colon == std::string::npos || equals == std::string::npos || equals < colon)
            return fail(line, bad_entry);
        std::string digits = entry.substr(equals + 1);
        message_key key{entry.substr(0, colon), entry.substr(colon + 1, equals - colon - 1), 0};
        if (!lower_snake(key.family) || !valid_name(key.name, "key_") || digits.empty() || digits.size() > 7 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return fail(line, bad_entry);
        key.number = strtol(digits.c_str(), nullptr, 10);
        if (key.number < 1 || key.number >= max_key_number)
            return fail(line, "message key out of range (1 to 9999999)");
        auto [named, fresh] = owners.names.emplace(key.name, line);
        if (!fresh) {
            fprintf(stderr, "%s:%d: the key %s is already given on line %d\n", table_name, line, key.name.c_str(),
                    named->second);
            return false;
        }
        auto [owner, first] = owners.numbers.emplace(key.number, line);
        if (!first && owner->second != line) {
            fprintf(stderr, "%s:%d: message key %ld already names the text of line %d\n", table_name, line,
                    key.number, owner->second);
            return false;
        }
        row.keys.push_back(std::move(key));
    }
    if (row.keys.empty())
        return fail(line, bad_entry);
    return true;
}

static bool read_table(FILE *f, std::map<long, text_row> &rows)
{
    std::map<std::string, int> names;  // name -> line that gives it
    key_owners keys;
    std::string line_text;
    int line = 0;
    for (;;) {
        line_text.clear();
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n')
            line_text += static_cast<char>(c);
        if (c == EOF && line_text.empty())
            break;
        line++;
        if (!line_text.empty() && line_text.back() == '\r')
            line_text.pop_back();
        if (line_text.empty() || line_text[0] == '#')
            continue;
        if (line_text.find('\0') != std::string::npos)
            return fail(line, "NUL byte in the row");
        size_t tab = line_text.find('\t');
        if (tab == std::string::npos)
            return fail(line, "row without a TAB between number and text");
        if (tab == 0 || tab > 7 || line_text.find_first_not_of("0123456789") != tab)
            return fail(line, "the number before the TAB is not a plain number");
        long number = strtol(line_text.c_str(), nullptr, 10);
        if (number < 1 || number >= max_message_number)
            return fail(line, "message number out of range (1 to 999999)");
        auto found = rows.find(number);
        if (found != rows.end()) {
            fprintf(stderr, "%s:%d: message %ld is already defined on line %d\n", table_name, line,
                    number, found->second.line);
            return false;
        }
        text_row row{std::string(), std::string(), line, {}};
        size_t text_at = tab + 1;
        size_t second_tab = line_text.find('\t', text_at);
        if (second_tab != std::string::npos) {
            row.name = line_text.substr(text_at, second_tab - text_at);
            text_at = second_tab + 1;
            if (!row.name.empty() && !valid_name(row.name))
                return fail(line, "the name column holds no msg_lower_snake name (write a TAB in a text as \\t)");
            size_t keys_end = line_text.find('\t', text_at);
            if (keys_end != std::string::npos) {
                if (!read_keys(line_text.substr(text_at, keys_end - text_at), line, keys, row))
                    return false;
                text_at = keys_end + 1;
            }
            if (line_text.find('\t', text_at) != std::string::npos)
                return fail(line, "TAB inside the text (write it as \\t)");
            auto [named, fresh] = names.emplace(row.name, line);
            if (!row.name.empty() && !fresh) {
                fprintf(stderr, "%s:%d: the name %s is already given on line %d\n", table_name, line,
                        row.name.c_str(), named->second);
                return false;
            }
        }
        if (!unescape(line_text.substr(text_at), line, row.text))
            return false;
        rows.emplace(number, std::move(row));
    }
    if (ferror(f))
        return fail(line, strerror(errno));
    return true;
}

static void put_u32(std::vector<unsigned char> &out, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        out[at + static_cast<size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
}

static void put_u16(std::vector<unsigned char> &out, size_t at, uint16_t v)
{
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The whole file image: header, string offsets, resource offsets, character tables, then
// the string area, which starts with the one empty text that every number without a text
// points at, and last the resource records (4-byte aligned), which the engine reads from
// the file when asked and never loads with the texts.
static std::vector<unsigned char> build_image(const std::map<long, text_row> &rows,
                                              const std::map<long, tag_resource> &resources)
{
    const int32_t string_count = rows.empty() ? 1 : static_cast<int32_t>(rows.rbegin()->first + 1);
    const int32_t resource_count = resources.empty() ? 0 : static_cast<int32_t>(resources.rbegin()->first + 1);
    const size_t tables_at = language_header_bytes + 4 * static_cast<size_t>(string_count + resource_count);
    const size_t strings_at = tables_at + char_tables_bytes;

    std::vector<unsigned char> image(strings_at + 1, 0);  // + the empty text
    for (int32_t n = 0; n < string_count; n++)
        put_u32(image, language_header_bytes + 4 * static_cast<size_t>(n), static_cast<uint32_t>(strings_at));
    for (const auto &[number, row] : rows) {
        put_u32(image, language_header_bytes + 4 * static_cast<size_t>(number), static_cast<uint32_t>(image.size()));
        image.insert(image.end(), row.text.begin(), row.text.end());
        image.push_back(0);
    }

    const tag_char_tables &t = builtin_char_tables;
    for (int c = 0; c < char_table_entries; c++) {
        put_u16(image, tables_at + 2 * static_cast<size_t>(c), t.lower[c]);
        put_u16(image, tables_at + 2 * (char_table_entries + static_cast<size_t>(c)), t.upper[c]);
        put_u16(image, tables_at + 2 * (2 * char_table_entries + static_cast<size_t>(c)), t.weight[c]);
        image[tables_at + 6 * char_table_entries + static_cast<size_t>(c)] = t.cls[c];
    }

    const size_t string_bytes = image.size() - strings_at;
    const size_t resource_slots = language_header_bytes + 4 * static_cast<size_t>(string_count);
    for (const auto &[number, res] : resources) {
        image.resize((image.size() + 3) & ~static_cast<size_t>(3), 0);
        put_u32(image, resource_slots + 4 * static_cast<size_t>(number), static_cast<uint32_t>(image.size()));
        size_t at = image.size();
        image.resize(at + 12, 0);
        put_u32(image, at, res.type);
        put_u32(image, at + 4, static_cast<uint32_t>(res.data.size()));
        put_u32(image, at + 8, language_file_magic);
        image.insert(image.end(), res.data.begin(), res.data.end());
    }

    memcpy(image.data(), language_file_version, 4);
    put_u32(image, 4, language_file_magic);
    put_u32(image, 8, language_file_format);
    put_u32(image, 12, static_cast<uint32_t>(string_bytes));
    put_u32(image, 16, 0);
    put_u32(image, 20, static_cast<uint32_t>(string_count));
    put_u32(image, 24, static_cast<uint32_t>(resource_count));
    memcpy(image.data() + 32, "English", 8);
    return image;
}

// The header of named ids: one constant per named row, in number order.
static std::string build_ids(const std::map<long, text_row> &rows)
{
    std::string out = "// Generated by yrfc from the message table; edit the table, not this file.\n"
                      "#pragma once\n\n";
    for (const auto &[number, row] : rows)
        if (!row.name.empty())
            out += "constexpr int " + row.name + " = " + std::to_string(number) + ";\n";
    return out;
}

// The key headers of the named families and the key table that joins each key to its
// text, into files (path -> content). Constants and rows come in key-number order, so
// the files do not depend on the order of the table's rows.
static bool build_keys(const std::map<long, text_row> &rows, const std::string &folder,
                       const std::vector<std::string> &families, std::map<std::string, std::string> &files)
{
    struct declared {
        const message_key *key;
        const text_row *row;
        long message;
    };
    std::map<std::string, std::map<std::pair<long, std::string>, declared>> by_family;
    for (const std::string &family : families)
        by_family[family];
    std::map<long, long> message_of;  // key number -> message number
    for (const auto &[number, row] : rows)
        for (const message_key &key : row.keys) {
            auto found = by_family.find(key.family);
            if (found == by_family.end()) {
                fprintf(stderr, "%s:%d: the family %s of %s is not one the build knows\n", table_name, row.line,
                        key.family.c_str(), key.name.c_str());
                return false;
            }
            found->second.emplace(std::make_pair(key.number, key.name), declared{&key, &row, number});
            message_of[key.number] = number;
        }
    const std::string notice = "// Generated by yrfc from the message table; edit the table, not this file.\n";
    for (const auto &[family, keys] : by_family) {
        if (keys.empty()) {
            fprintf(stderr, "%s: no key of the table belongs to the family %s\n", table_name, family.c_str());
            return false;
        }
        std::string out = notice + "// The message keys of the " + family + " family, each with the message whose text it shows.\n"
                          "#pragma once\n\n";
        for (const auto &[order, d] : keys) {
            std::string message = d.row->name.empty() ? "message " + std::to_string(d.message) : d.row->name;
            out += "constexpr long " + d.key->name + " = " + std::to_string(d.key->number) + ";  // " + message + "\n";
        }
        files[folder + "/" + family + "_messages.h"] = out;
    }
    std::string table = notice + "// The message key table: which string of the language file the program shows under each\n"
                                 "// of its message keys.\n"
                                 "#include \"gui/app_support/message_maps.h\"\n\n"
                                 "namespace {\n"
                                 "// string number, message key\n"
                                 "const tag_message_key_row rows[] = {\n";
    for (const auto &[key, message] : message_of)
        table += "    {" + std::to_string(message) + ", " + std::to_string(key) + "},\n";
    table += "};\n"
             "}  // namespace\n\n"
             "const tag_message_key_row *message_key_table(size_t *count)\n"
             "{\n"
             "    *count = sizeof rows / sizeof rows[0];\n"
             "    return rows;\n"
             "}\n";
    files[folder + "/message_key_table.cpp"] = table;
    return true;
}

static bool same_content(const char *path, const std::string &bytes)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    std::string old;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        old.append(buf, n);
    fclose(f);
    return old == bytes;
}

// Written under a temporary name and renamed, so a failed build never leaves a
// half-written file that looks current.
static bool write_file(const char *path, const void *bytes, size_t size)
{
    std::string temp = std::string(path) + ".tmp";
    FILE *out = fopen(temp.c_str(), "wb");
    if (!out) {
        fprintf(stderr, "%s: cannot create: %s\n", temp.c_str(), strerror(errno));
        return false;
    }
    bool written = fwrite(bytes, 1, size, out) == size;
    written = fclose(out) == 0 && written;
    if (!written || rename(temp.c_str(), path) != 0) {
        fprintf(stderr, "%s: cannot write: %s\n", path, strerror(errno));
        remove(temp.c_str());
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    bool ids = argc >= 2 && strcmp(argv[1], "--ids") == 0;
    bool keys = argc >= 2 && strcmp(argv[1], "--keys") == 0;
    if (argc < 3 || (ids && argc != 4) || (keys && argc < 5)) {
        fprintf(stderr, "usage: yrfc TEXT_TABLE OUTPUT_FILE [RESOURCE_SOURCE...]\n"
                        "       yrfc --ids TEXT_TABLE HEADER_FILE\n"
                        "       yrfc --keys TEXT_TABLE OUTPUT_FOLDER FAMILY...\n");
        return 2;
    }
    table_name = argv[ids || keys ? 2 : 1];
    const char *output = argv[ids || keys ? 3 : 2];
    FILE *in = fopen(table_name, "rb");
    if (!in) {
        fprintf(stderr, "%s: cannot open: %s\n", table_name, strerror(errno));
        return 1;
    }
    std::map<long, text_row> rows;
    bool ok = read_table(in, rows);
    fclose(in);
    if (!ok)
        return 1;

    if (keys) {
        std::map<std::string, std::string> files;
        if (!build_keys(rows, output, std::vector<std::string>(argv + 4, argv + argc), files))
            return 1;
        // As with the ids, a file left as it was recompiles nothing.
        for (const auto &[path, content] : files)
            if (!same_content(path.c_str(), content) && !write_file(path.c_str(), content.data(), content.size()))
                return 1;
        return 0;
    }
    if (ids) {
        // An unchanged header is left alone, so a change of text alone recompiles nothing.
        std::string header = build_ids(rows);
        if (same_content(output, header))
            return 0;
        return write_file(output, header.data(), header.size()) ? 0 : 1;
    }
    std::map<long, tag_resource> resources;
    if (argc > 3) {
        std::map<std::string, long> names;
        std::map<long, bool> numbers;
        for (const auto &[number, row] : rows) {
            numbers[number] = true;
            if (!row.name.empty()) names[row.name] = number;
        }
        for (int i = 3; i < argc; i++) {
            FILE *source = fopen(argv[i], "rb");
            if (!source) {
                fprintf(stderr, "%s: cannot open: %s\n", argv[i], strerror(errno));
                return 1;
            }
            ok = read_resource_source(source, argv[i], names, numbers, resources);
            fclose(source);
            if (!ok)
                return 1;
        }
    }
    std::vector<unsigned char> image = build_image(rows, resources);
    if (image.size() > UINT32_MAX) {
        fprintf(stderr, "%s: the texts do not fit the file's 32-bit offsets\n", table_name);
        return 1;
    }
    return write_file(output, image.data(), image.size()) ? 0 : 1;
}
