// The settings file: read whole into a table of (key, value) text offsets in a heap handle
// block, looked up and changed there, and written back whole. Comments and keyless lines
// keep their place; of the section headers only one "[pelgor]" line is written.
#include "engine/runtime/settings_file.h"

#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/temp_file.h"

namespace {

constexpr int path_buffer_size = 1025;

constexpr int first_room = 100;
constexpr int room_step = 50;
constexpr const char *settings_name = "pelnil.ini";
constexpr const char *settings_template = "pelgor.ini";

// key 0: a comment or keyless line held in value; value 0: an empty value. An entry
// with neither is not written.
struct tag_ini_entry {
    uint32_t key_off;
    uint32_t value_off;
};

struct tag_ini_table {
    tag_ini_entry *entries;  // sized block
    int n_entries;
    int room;
    tag_hblk_head **texts;   // heap handle block of the key and value texts
};

tag_ini_table table;
char *explicit_path = nullptr;  // from the command line or read_ini_file's path

// What this program changed since the table was read, in order: key and new value (none
// for a removed key). Only these go back into the file, merged with what is on disk then,
// so that programs sharing the file keep each other's changes.
std::vector<std::pair<std::string, std::optional<std::string>>> changes;

void set_explicit_path(const char *path)
{
    char *copy = strdup(path);
    if (!copy) return;
    free(explicit_path);
    explicit_path = copy;
}

void free_table()
{
    sized_free(table.entries);
    hblk_free(table.texts);
    table = tag_ini_table{};
    changes.clear();
}

void create_table()
{
    table.entries = static_cast<tag_ini_entry *>(sized_alloc(first_room * sizeof(tag_ini_entry)));
    table.room = first_room;
    table.n_entries = 0;
    table.texts = hblk_heap_create(0, 0, 0);
}

// An empty or null text is stored as offset 0.
uint32_t store_text(const char *text, size_t length)
{
    if (!text || length == 0) return 0;
    char small[256];
    char *copy = length < sizeof small ? small : static_cast<char *>(malloc(length + 1));
    if (!copy) return 0;
    memcpy(copy, text, length);
    copy[length] = 0;
    uint32_t off = hblk_heap_add_string(table.texts, copy, 0);
    if (copy != small) free(copy);
    return off;
}

void add_entry(uint32_t key_off, uint32_t value_off)
{
    if (table.n_entries == table.room) {
        table.room += room_step;
        table.entries = static_cast<tag_ini_entry *>(
            sized_realloc(table.entries, static_cast<size_t>(table.room) * sizeof(tag_ini_entry)));
    }
    table.entries[table.n_entries++] = tag_ini_entry{key_off, value_off};
}

const char *text_at(uint32_t off) { return off ? hblk_text(table.texts, off) : ""; }

int find_entry(const char *key)
{
    for (int i = 0; i < table.n_entries; i++) {
        uint32_t k = table.entries[i].key_off;
        if (k && compare_nocase(text_at(k), key) == 0) return i;
    }
    return -1;
}

// Adds one line of the file (its line feed already cut).
void add_line(const char *line)
{
    size_t length = strlen(line);
    if (length == 0 || line[0] == '[') return;
    const char *equals = strchr(line, '=');
    if (line[0] == '!' || line[0] == ';' || !equals) {
        add_entry(0, store_text(line, length));
        return;
    }
    // Store the key first: its offset must be taken before the value may grow the block.
    uint32_t key_off = store_text(line, static_cast<size_t>(equals - line));
    uint32_t value_off = store_text(equals + 1, strlen(equals + 1));
    add_entry(key_off, value_off);
}

bool is_name_end(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '"'; }

// Takes a settings file name ending in ".ini" out of the start-up command text and moves
// *command_line behind it. Nothing changes when there is none.
void take_ini_name(const char **command_line)
{
    const char *text = *command_line;
    if (!text) return;
    const char *found = nullptr;
    for (const char *p = text; *p; p++) {
        if (strncasecmp(p, ".ini", 4) == 0 && is_name_end(p[4])) {
            found = p;
            break;
        }
    }
    if (!found) return;
    const char *start = text;
    while (*start == ' ' || *start == '\t') start++;
    const char *end = found + 4;
    bool quoted = *start == '"';
    if (quoted) start++;
    if (end <= start) return;

    char name[path_buffer_size];
    size_t length = static_cast<size_t>(end - start);
    if (length >= sizeof name) length = sizeof name - 1;
    memcpy(name, start, length);
    name[length] = 0;

    const char *rest = end;
    if (quoted && *rest == '"') rest++;
    while (*rest == ' ' || *rest == '\t' || *rest == '\n') rest++;
    *command_line = rest;

    char *full = nullptr;
    join_path(current_directory(), name, nullptr, nullptr, &full);
    set_explicit_path(full ? full : name);
}

}  // namespace

char *engine_ini_path(char *buffer, int ignored)
{
    if (explicit_path) {
        snprintf(buffer, path_buffer_size, "%s", explicit_path);
        return buffer;
    }
    const char *home = getenv("PELGORHOME");
    if (!home || !*home) home = getenv("HOME");
    if (!home || !*home) home = "/tmp";
    snprintf(buffer, path_buffer_size, "%s/.%s", home, settings_name);
    if (!regular_file_exists(buffer)) {
        char source[path_buffer_size];
        language_folder(source, sizeof source);
        size_t used = strlen(source);
        snprintf(source + used, sizeof source - used, "%s", settings_template);
        // A missing template is fine: the caller then starts from an empty file.
        if (regular_file_exists(source)) file_copy_data(source, buffer, -1);
    }
    return buffer;
}

int read_ini_file(const char *path, const char **command_line, int quiet)
{
    if (table.entries) {
        if (quiet != -1) report(0, 10, "read_ini_file");
        return -1;
    }
    create_table();
    if (command_line) take_ini_name(command_line);
    if (path) set_explicit_path(path);

    char name[path_buffer_size];
    engine_ini_path(name, 0);
    if (!push_line_input_file(name, 0, 0, -1)) {
        free_table();
        if (!quiet) report(0, 8, GetResourceString(msg_cannot_open_settings), name);
        return -1;
    }
    int got;
    while ((got = read_line(0)) != 0) {
        char *line = text_path.line_buffer;
        size_t length = strlen(line);
        if (length > 0 && line[length - 1] == '\n') line[length - 1] = 0;
        add_line(line);
    }
    pop_line_input();
    return 1;
}

int get_profile_string(const char *key, const char *dflt)
{
    if (!table.entries) return 0;
    int i = find_entry(key);
    const char *value = i >= 0 && table.entries[i].value_off ? text_at(table.entries[i].value_off) : dflt;
    if (!value) value = "";
    size_t length = strlen(value);
    if (length >= line_buffer_size) length = line_buffer_size - 1;
    memmove(text_path.line_buffer, value, length);
    text_path.line_buffer[length] = 0;
    return length > 0 ? 1 : 0;
}

int write_profile_string(const char *key, const char *value)
{
    if (!table.entries) {
        report(0, 10, "WriteProfileString Error");
        return 0;
    }
    int i = find_entry(key);
    if (!value) {
        if (i >= 0) changes.emplace_back(key, std::nullopt);
        if (i >= 0) {
            hblk_heap_free(table.texts, table.entries[i].key_off);
            if (table.entries[i].value_off) hblk_heap_free(table.texts, table.entries[i].value_off);
            table.entries[i] = tag_ini_entry{0, 0};
        }
        return 0;
    }
    if (i < 0 || strcmp(text_at(table.entries[i].value_off), value) != 0) changes.emplace_back(key, value);
    if (i >= 0) {
        uint32_t old = table.entries[i].value_off;
        uint32_t off = *value ? hblk_heap_replace_string(table.texts, old, value, 0) : 0;
        if (!*value && old) hblk_heap_free(table.texts, old);
        table.entries[i].value_off = off;
    } else {
        uint32_t key_off = store_text(key, strlen(key));
        uint32_t value_off = store_text(value, strlen(value));
        add_entry(key_off, value_off);
    }
    return *value ? 1 : 0;
}

namespace {

// The lines of the settings file on disk, without section headers and empty lines (as
// the reader skips them). False when it exists but cannot be read.
bool read_disk_lines(const char *name, std::vector<std::string> &lines, bool &exists)
{
    exists = access(name, F_OK) == 0;
    if (!exists) return true;
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '[') continue;
        lines.push_back(line);
    }
    return !in.bad();
}

bool line_has_key(const std::string &line, const std::string &key)
{
    if (line.empty() || line[0] == '!' || line[0] == ';') return false;
    size_t equals = line.find('=');
    return equals != std::string::npos && compare_nocase(line.substr(0, equals).c_str(), key.c_str()) == 0;
}

// Applies this program's changes to the lines from disk, as write_profile_string applies
// them to the table.
void merge_changes(std::vector<std::string> &lines)
{
    for (const auto &[key, value] : changes) {
        auto at = lines.begin();
        while (at != lines.end() && !line_has_key(*at, key)) ++at;
        if (!value) {
            if (at != lines.end()) lines.erase(at);
        } else if (at != lines.end()) {
            *at = at->substr(0, at->find('=') + 1) + *value;
        } else {
            lines.push_back(key + "=" + *value);
        }
    }
}

ini_merge_hook merge_hook = nullptr;

}  // namespace

struct tag_ini_disk {
    std::vector<std::string> *lines;
    std::string value;  // the text ini_disk_value last returned
};

void set_ini_merge_hook(ini_merge_hook hook) { merge_hook = hook; }

const char *ini_disk_value(tag_ini_disk *disk, const char *key)
{
    for (const std::string &line : *disk->lines)
        if (line_has_key(line, key)) {
            disk->value = line.substr(line.find('=') + 1);
            return disk->value.c_str();
        }
    return nullptr;
}

std::string ini_file_value(const char *key)
{
    char name[path_buffer_size];
    engine_ini_path(name, 0);
    std::vector<std::string> lines;
    bool exists = false;
    if (!key || !read_disk_lines(name, lines, exists)) return std::string();
    tag_ini_disk disk{&lines, std::string()};
    const char *value = ini_disk_value(&disk, key);
    return value ? value : std::string();
}

void ini_set_disk_value(tag_ini_disk *disk, const char *key, const char *value)
{
    for (std::string &line : *disk->lines)
        if (line_has_key(line, key)) {
            line = line.substr(0, line.find('=') + 1) + value;
            return;
        }
    disk->lines->push_back(std::string(key) + "=" + value);
}

namespace {

// Writes the merged file through a temporary renamed over it. Parallel programs take
// turns through a lock on the folder, so that none merges into a file another is about
// to replace. 1 with lines holding what the file holds now, or 0 with errno set and
// *failed the step that failed (the file then stays as it was).
int write_merged(const char *name, std::vector<std::string> &lines, write_step *failed)
{
    std::string target = replacement_target(name);
    std::string folder = target.substr(0, target.rfind('/') + 1);
    int lock = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0) flock(lock, LOCK_EX);
    struct unlocker {
        int fd;
        ~unlocker()
        {
            if (fd >= 0) close(fd);  // closing releases the lock
        }
    } hold{lock};

    bool exists = false;
    std::vector<std::string> disk;
    errno = 0;
    if (!read_disk_lines(name, disk, exists)) {
        *failed = write_step::read;
        return 0;
    }
    tag_ini_disk view{&disk, std::string()};
    bool hooked = merge_hook && merge_hook(&view);
    if (changes.empty() && !hooked && exists) {
        // nothing changed: the file stays untouched, and a kept table is read from it all
        // the same
        lines = std::move(disk);
        return 1;
    }
    merge_changes(disk);

    std::string text = "[pelgor]\n";
    for (const std::string &line : disk) text += line + "\n";
    if (!replace_file_contents(name, text.data(), text.size(), failed)) return 0;
    lines = std::move(disk);
    return 1;
}

}  // namespace

int write_ini_file(int mode)
{
    if (mode == 0) {
        free_table();
        return 1;
    }
    char name[path_buffer_size];
    engine_ini_path(name, 0);
    std::vector<std::string> lines;
    write_step failed = write_step::write;
    int ok = write_merged(name, lines, &failed);
    int error = errno;
    if (ok && mode == 3 && table.entries) {
        // The kept table holds what the file now holds, others' entries included.
        free_table();
        create_table();
        for (const std::string &line : lines) add_line(line.c_str());
    }
    changes.clear();
    // Free first: a kind 8 report may leave this function by the run's abort point.
    if (mode != 3) free_table();
    if (!ok) report_write_failure(mode == 2 ? 5 : 8, failed, error, GetResourceString(msg_settings_unwritable), name);
    return ok;
}

int ini_table_loaded() { return table.entries != nullptr; }

void free_ini_path()
{
    free(explicit_path);
    explicit_path = nullptr;
}
