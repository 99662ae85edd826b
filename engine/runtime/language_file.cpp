// Loading, switching and releasing the language string file, text lookup by number, the
// program's data folder and the list of language files offered to the user.
#include "engine/runtime/language_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/char_tables.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/format_signature.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"

const uint16_t *lower_case_table = builtin_char_tables.lower;
const uint16_t *upper_case_table = builtin_char_tables.upper;
const uint16_t *sort_weight_table = builtin_char_tables.weight;
const uint8_t *char_class_table = builtin_char_tables.cls;

// A corrupt header must not make us allocate gigabytes: real files are well below this.
constexpr uint64_t max_body_bytes = 256u << 20;

// These two show before, or instead of, a loaded file, so they are fixed in the program.
static const char wrong_language_initial[] = "Resource file comes from a different version of Pelgor (002).";
static const char wrong_language_switch[] = "Resource file comes from a different version of Pelgor (001).";

static unsigned char *loaded_block;  // null before loading and after release
static int kept_file = -1;  // file-table index; the first file loaded stays open for resource records

static const tag_language_file_header *loaded_header()
{
    return reinterpret_cast<const tag_language_file_header *>(loaded_block);
}

static const uint32_t *string_offsets(const unsigned char *block)
{
    return reinterpret_cast<const uint32_t *>(block + language_header_bytes);
}

const char *GetResourceString(int32_t n)
{
    const unsigned char *block = loaded_block;
    if (!block || n < 1 || n >= reinterpret_cast<const tag_language_file_header *>(block)->string_count)
        return "";
    return reinterpret_cast<const char *>(block + string_offsets(block)[n]);
}

const char *GetResourceStringAlt(int64_t n)
{
    if (n < 1 || n > INT32_MAX)
        return "";
    return GetResourceString(static_cast<int32_t>(n));
}

int language_header_valid(const tag_language_file_header *header)
{
    return header->magic == language_file_magic &&
           memcmp(header->version, language_file_version, 4) == 0 &&
           header->format == language_file_format;
}

int language_file_accepted(const tag_language_file_header *header)
{
    char name[sizeof header->language_name + 1];
    memcpy(name, header->language_name, sizeof header->language_name);
    name[sizeof header->language_name] = 0;
    return compare_nocase(name, "English") == 0 || header->translation_tag == language_file_magic;
}

const unsigned char *language_file_block() { return loaded_block; }

// --- the data folder ---

static std::string with_slash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// PELGOR_DATA_DIR when set. Else share/pelgor/ in the folder above the executable's (an
// install's bin/../share/pelgor), then in each folder further up (a build tree keeps its
// data in BUILD/share/pelgor and its programs in folders below BUILD): the first that holds
// the language file wins, so no path of the build is compiled in. When none holds it, the
// install's place, where the missing file is then reported.
static std::string data_folder()
{
    const char *env = getenv("PELGOR_DATA_DIR");
    if (env && *env)
        return with_slash(env);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return std::string();
    exe[n] = 0;
    std::string folder(exe);
    folder.erase(folder.rfind('/'));
    std::string installed;
    for (size_t slash; (slash = folder.rfind('/')) != std::string::npos;) {
        folder.erase(slash);
        std::string candidate = folder + "/share/pelgor/";
        if (installed.empty())
            installed = candidate;
        if (access((candidate + language_default_file_name()).c_str(), R_OK) == 0)
            return candidate;
    }
    return installed;
}

static char *copy_folder(char *buffer, size_t size)
{
    if (size == 0)
        return buffer;
    std::string folder = data_folder();
    size_t n = std::min(folder.size(), size - 1);
    memcpy(buffer, folder.data(), n);
    buffer[n] = 0;
    return buffer;
}

char *language_folder(char *buffer, size_t size) { return copy_folder(buffer, size); }
char *shared_data_dir(char *buffer, size_t size) { return copy_folder(buffer, size); }

const char *language_default_file_name()
{
    static const std::string name = [] {
        char text[32];
        snprintf(text, sizeof text, "en%2.2d%2.2d%2.2d%2.2d.yrf", language_file_version[0],
                 language_file_version[1], language_file_version[2], language_file_version[3]);
        return std::string(text);
    }();
    return name.c_str();
}

// --- reading a file ---

static bool read_exact(int file, void *buffer, size_t n)
{
    auto *p = static_cast<unsigned char *>(buffer);
    while (n > 0) {
        int64_t got = file_read(file, p, static_cast<int64_t>(n));
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// Opens folder + name and reads a header that passes the check; -1 otherwise.
static int open_checked(const char *name, tag_language_file_header *header)
{
    std::string path = data_folder() + name;
    int file = file_open(path.c_str(), O_RDONLY);
    if (file < 0)
        return -1;
    if (!read_exact(file, header, sizeof *header) || !language_header_valid(header)) {
        file_close_handle(file);
        return -1;
    }
    return file;
}

// The argument codes of every program text that takes arguments, sorted by number.
struct tag_message_signature {
    int32_t number;
    const char *codes;
};
static const tag_message_signature message_signatures[] = {
#include "engine/runtime/message_signatures.inc"
};

static const char *program_signature(int32_t n)
{
    auto end = std::end(message_signatures);
    auto at = std::lower_bound(std::begin(message_signatures), end, n,
                               [](const tag_message_signature &s, int32_t v) { return s.number < v; });
    return at != end && at->number == n ? at->codes : "";
}

// Name comparison, case folding and the scanners stop at a NUL: a table that gives the
// NUL a class or a case partner, or a character the NUL as its partner, sends them past
// the end of a text. ASCII keeps ASCII partners, since case folding rewrites it byte for
// byte. A character that begins a name but counts as white space is given back to the
// scanner as a trailing blank and read again as the same name, for ever.
static bool char_tables_sound(const unsigned char *tables)
{
    tag_char_tables t;
    memcpy(&t, tables, sizeof t);
    if (t.lower[0] != 0 || t.upper[0] != 0 || t.cls[0] != 0) return false;
    for (int c = 1; c < char_table_entries; c++) {
        if (t.lower[c] == 0 || t.upper[c] == 0) return false;
        if (c < 128 && (t.lower[c] >= 128 || t.upper[c] >= 128)) return false;
        if ((t.cls[c] & char_white) && (t.cls[c] & char_name_begin)) return false;
    }
    return true;
}

// Texts whose conversions differ from the program's text of the same number would make
// printf read arguments that were never passed; they are replaced by their number, so
// the message still shows which one it was. Texts without arguments stay as they are.
// Returns the block (perhaps moved), or null when memory ran out (the block is freed).
static unsigned char *replace_mismatched_texts(unsigned char *block, uint64_t &size)
{
    auto *header = reinterpret_cast<tag_language_file_header *>(block);
    std::vector<int32_t> refused;
    for (int32_t n = 1; n < header->string_count; n++) {
        const char *text = reinterpret_cast<const char *>(block + string_offsets(block)[n]);
        if (!strchr(text, '%')) continue;
        if (format_signature(text) != program_signature(n)) refused.push_back(n);
    }
    if (refused.empty()) return block;
    constexpr size_t slot = 16;  // "(" + up to ten digits + ")" + NUL
    uint64_t grown = size + refused.size() * slot;
    if (grown - language_header_bytes > max_body_bytes) {
        free(block);
        return nullptr;
    }
    auto *bigger = static_cast<unsigned char *>(realloc(block, grown));
    if (!bigger) {
        free(block);
        return nullptr;
    }
    auto *offsets = reinterpret_cast<uint32_t *>(bigger + language_header_bytes);
    for (size_t k = 0; k < refused.size(); k++) {
        uint64_t at = size + k * slot;
        snprintf(reinterpret_cast<char *>(bigger + at), slot, "(%d)", refused[k]);
        offsets[refused[k]] = static_cast<uint32_t>(at);
    }
    size = grown;
    return bigger;
}

// Reads the body behind the header into a new block holding the header copy and the body.
// Null when the counts are implausible, the file is short or an offset points outside
// the string area; every text must end inside the block.
static unsigned char *read_block(int file, const tag_language_file_header &header)
{
    if (header.string_count < 1 || header.resource_count < 0)
        return nullptr;
    uint64_t tables_at = language_header_bytes +
                         4 * (static_cast<uint64_t>(header.string_count) + static_cast<uint64_t>(header.resource_count));
    uint64_t strings_at = tables_at + char_tables_bytes;
    uint64_t size = strings_at + header.string_bytes;
    if (size - language_header_bytes > max_body_bytes || header.string_bytes == 0)
        return nullptr;
    auto *block = static_cast<unsigned char *>(malloc(size));
    if (!block)
        return nullptr;
    memcpy(block, &header, sizeof header);
    bool ok = read_exact(file, block + language_header_bytes, size - language_header_bytes) && block[size - 1] == 0;
    const uint32_t *offsets = string_offsets(block);
    for (int32_t n = 1; ok && n < header.string_count; n++)
        ok = offsets[n] >= strings_at && offsets[n] < size;
    if (ok) ok = char_tables_sound(block + tables_at);
    if (!ok) {
        free(block);
        return nullptr;
    }
    return replace_mismatched_texts(block, size);
}

static void install_block(unsigned char *block)
{
    loaded_block = block;
    const tag_language_file_header *h = loaded_header();
    const unsigned char *tables =
        block + language_header_bytes + 4 * (static_cast<size_t>(h->string_count) + static_cast<size_t>(h->resource_count));
    lower_case_table = reinterpret_cast<const uint16_t *>(tables);
    upper_case_table = reinterpret_cast<const uint16_t *>(tables + 2 * char_table_entries);
    sort_weight_table = reinterpret_cast<const uint16_t *>(tables + 4 * char_table_entries);
    char_class_table = tables + 6 * char_table_entries;
    engine_services.language_installed();
}

static int initial_load()
{
    if (loaded_block)
        return 1;
    tag_language_file_header header;
    int file = open_checked(language_default_file_name(), &header);
    if (file < 0)
        return 0;
    if (!language_file_accepted(&header)) {
        PelgorMessageBox(wrong_language_initial, "Error", box_error);
        file_close_handle(file);
        return 0;
    }
    unsigned char *block = read_block(file, header);
    if (!block) {
        file_close_handle(file);
        return 0;
    }
    kept_file = file;
    reinterpret_cast<tag_language_file_header *>(block)->file_index = static_cast<uint32_t>(file);
    install_block(block);
    return 1;
}

static int switch_file(const char *file_name)
{
    if (!loaded_block)
        return 0;
    std::string name;
    if (file_name && *file_name) {
        name = file_name;
    } else {
        if (!get_profile_string("LangFile", "") || compare_nocase(text_path.line_buffer, language_default_file_name()) == 0)
            return 0;
        name = text_path.line_buffer;
    }
    tag_language_file_header header;
    int file = open_checked(name.c_str(), &header);
    if (file < 0)
        return 0;
    if (header.string_count != loaded_header()->string_count ||
        header.resource_count != loaded_header()->resource_count) {
        file_close_handle(file);
        return 0;
    }
    if (!language_file_accepted(&header)) {
        PelgorMessageBox(wrong_language_switch, "Error", box_error);
        file_close_handle(file);
        return 0;
    }
    unsigned char *block = read_block(file, header);
    file_close_handle(file);
    if (!block)
        return 0;
    reinterpret_cast<tag_language_file_header *>(block)->file_index = loaded_header()->file_index;
    free(loaded_block);
    install_block(block);
    return 1;
}

static int release()
{
    if (kept_file >= 0)
        file_close_handle(kept_file);
    kept_file = -1;
    free(loaded_block);
    loaded_block = nullptr;
    // Back to the built-in tables rather than null: comparisons may still run at exit.
    lower_case_table = builtin_char_tables.lower;
    upper_case_table = builtin_char_tables.upper;
    sort_weight_table = builtin_char_tables.weight;
    char_class_table = builtin_char_tables.cls;
    engine_services.language_released();
    return 1;
}

int LoadResourceStrings(int mode, const char *file_name)
{
    if (mode > 0)
        return release();
    if (mode == 0 && !file_name)
        return initial_load();
    return switch_file(file_name);
}

// --- directory search and the language list ---

struct tag_file_search {
    DIR *dir;
    std::string pattern;
};

static bool next_match(tag_file_search *search, tag_find_data *find_data)
{
    while (dirent *entry = readdir(search->dir)) {
        if (fnmatch(search->pattern.c_str(), entry->d_name, FNM_PERIOD | FNM_CASEFOLD) != 0)
            continue;
        size_t n = std::min(strlen(entry->d_name), sizeof find_data->file_name - 1);
        memcpy(find_data->file_name, entry->d_name, n);
        find_data->file_name[n] = 0;
        return true;
    }
    return false;
}

intptr_t find_first_matching_file(const char *pattern, tag_find_data *find_data)
{
    std::string full = pattern;
    if (full.empty() || full[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd))
            return -1;
        full = with_slash(cwd) + full;
    }
    size_t slash = full.rfind('/');
    auto *search = new tag_file_search{opendir(full.substr(0, slash + 1).c_str()), full.substr(slash + 1)};
    if (!search->dir || !next_match(search, find_data)) {
        find_close(reinterpret_cast<intptr_t>(search));
        return -1;
    }
    return reinterpret_cast<intptr_t>(search);
}

int find_next_matching_file(intptr_t search, tag_find_data *find_data)
{
    return search != -1 && next_match(reinterpret_cast<tag_file_search *>(search), find_data);
}

void find_close(intptr_t search)
{
    if (search == -1)
        return;
    auto *s = reinterpret_cast<tag_file_search *>(search);
    if (s->dir)
        closedir(s->dir);
    delete s;
}

void sort_language_list(tag_language_pair *pairs, int count)
{
    std::stable_sort(pairs, pairs + count, [](const tag_language_pair &a, const tag_language_pair &b) {
        return compare_nocase(a.language_name, b.language_name) < 0;
    });
}

// The accepted language files of the language folder as (language, file) texts.
static std::vector<std::pair<std::string, std::string>> accepted_language_files()
{
    std::vector<std::pair<std::string, std::string>> found;
    tag_find_data data;
    intptr_t search = find_first_matching_file((data_folder() + "*.yrf").c_str(), &data);
    for (bool more = search != -1; more; more = find_next_matching_file(search, &data)) {
        const char *extension = file_extension(data.file_name);
        if (!extension || compare_nocase(extension, "yrf") != 0)
            continue;
        tag_language_file_header header;
        int file = open_checked(data.file_name, &header);
        if (file < 0)
            continue;
        file_close_handle(file);
        if (language_file_accepted(&header)) {
            std::string language(header.language_name, strnlen(header.language_name, sizeof header.language_name));
            found.emplace_back(language, data.file_name);
        }
    }
    find_close(search);
    return found;
}

int choose_language_file(const char *file_name)
{
    std::string chosen;
    bool from_list = !file_name;
    if (from_list) {
        auto files = accepted_language_files();
        if (files.size() < 2) {
            report(0, msg_box_info, "%s", GetResourceString(msg_single_language));
            return 0;
        }
        std::vector<tag_language_pair> pairs;
        for (auto &[language, file] : files)
            pairs.push_back({language.data(), file.data()});
        sort_language_list(pairs.data(), static_cast<int>(pairs.size()));
        std::vector<const char *> names;
        for (const tag_language_pair &pair : pairs)
            names.push_back(pair.language_name);
        int k = choose_one_from_list(GetResourceString(msg_language_chooser_title), names.data(),
                                     static_cast<int>(names.size()), -1);
        if (k < 0 || k >= static_cast<int>(pairs.size()))
            return 0;
        chosen = pairs[static_cast<size_t>(k)].file_name;
    } else {
        chosen = file_name;
    }
    if (read_ini_file(nullptr, nullptr, 0) != 1)
        return 0;
    size_t slash = chosen.rfind('/');
    write_profile_string("LangFile", chosen.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    write_ini_file(1);
    if (!LoadResourceStrings(0, chosen.c_str()))
        return 0;
    if (from_list)
        report(0, msg_box_info, "%s", GetResourceString(msg_language_changed));
    return 1;
}
