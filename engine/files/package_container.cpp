// Writing packaged models from a publish settings record, opening model packages as
// file-table members, and closing the open package.
#include "engine/files/package_container.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_section.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_reader.h"

namespace {

constexpr uint8_t signature[8] = {0xF2, 0x3D, 0xA7, 0xE1, 0x4C, 0x79, 0xEF, 0x19};
// Fixed values of the format: they must stay the same for reading and writing.
constexpr uint8_t program_key[4] = {0x5A, 0xC3, 0x17, 0x8E};
constexpr uint8_t option_clear = 0x3C;
constexpr uint8_t option_set = 0xA5;
constexpr uint8_t marker_a = 0x6B;
constexpr uint8_t marker_b = 0x4D;
constexpr uint8_t format_marker = 0x52;
constexpr uint8_t password_check[4] = {0x9E, 0x37, 0x79, 0xB9};
constexpr uint32_t password_hash_start = 0x2F6B1D53;
constexpr uint8_t password_filler[4] = {0x11, 0x22, 0x33, 0x44};
constexpr uint8_t tail_filler[3] = {0x70, 0x6B, 0x67};

constexpr int kind_ymfx = 40;
constexpr int kind_ycd = 11;
constexpr int kind_ycf = 19;

// Which option bytes each publish option owns.
constexpr uint16_t option_bytes[6] = {
    (1 << 0) | (1 << 6) | (1 << 7), 1 << 4, 1 << 1, 1 << 2, (1 << 3) | (1 << 5) | (1 << 8), 1 << 9,
};

// The open package: its kind letter, directory byte 24 and the paths of its members
// (member 1 is the model). The descriptor lives in the file table's head.
struct tag_open_package {
    uint8_t kind;
    uint8_t byte_24;
    std::vector<std::string> members;
};
tag_open_package open_state;

void scramble(uint8_t *data, size_t n, const uint8_t key[4])
{
    for (size_t i = 0; i < n; i++) data[i] ^= key[i % 4];
}

uint16_t swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }

const char *text_of(int number) { return GetResourceString(number); }

std::string formatted(int number, const char *argument)
{
    char buffer[2048];
    snprintf(buffer, sizeof buffer, text_of(number), argument ? argument : "");
    return buffer;
}

bool extension_is(const char *name, int kind) { return file_kind_of(name, -1) == kind; }

std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name of a member as stored: a name below the base folder becomes relative to it.
std::string stored_name(const char *name, const std::string &base)
{
    if (name[0] == '/' && !base.empty() && strncmp(name, base.c_str(), base.size()) == 0) return name + base.size();
    return name;
}

uint32_t modification_time(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return static_cast<uint32_t>(time(nullptr));
    return static_cast<uint32_t>(st.st_mtime);
}

void random_key(uint8_t key[4])
{
    std::random_device device;
    uint32_t value = device();
    memcpy(key, &value, 4);
}

// Turns the entry at index into a member written scrambled with key from the file's
// current end on; the position restarts at 0.
void begin_member(int index, int64_t offset, const uint8_t key[4])
{
    file_begin_member(index, offset, key);
    file_seek(index, 0, 0);
}

// The bytes of a text or binary model member: an existing binary model is copied, a text
// model is loaded, checked and exported in binary form. 1 on success.
int write_model_member(int index, const char *source, const tag_engine_preferences &preferences)
{
    int kind = file_kind_of(source, -1);
    int probe = open_run_file(source, nullptr, -1, -1, kind);
    if (probe >= 0) {
        file_close_handle(probe);
        return file_copy_data(source, nullptr, index) == 1;
    }
    if (kind != file_kind_model_text) return 0;
    model_hnd model = load_model_text(source, 0, nullptr, 0, nullptr, preferences);
    if (!model) return 0;
    std::string folder = folder_of(source);
    read_model_settings(model, folder.c_str(), path_basename(source), 1, 0);
    check_model(model, 1, 1);
    // The extended writer keeps every value at full precision.
    const char *export_path = change_extension(source, kind_ymfx, 1);
    int result = export_run_file(model, index, export_path, 3);
    free_model(model, 0);
    return result >= 0;
}

void forget_members()
{
    for (const std::string &member : open_state.members) {
        int position = find_registered_file(member.c_str(), nullptr);
        if (position >= 0) unregister_file(position);
    }
    open_state.members.clear();
    open_state.kind = 0;
}

char *refuse(int number, const char *path, int descriptor, const char *argument = nullptr)
{
    return report_package_error(formatted(number, argument).c_str(), path, descriptor);
}

// The member key of a package being written: the password key for a protected package
// (held in the password field until now, which then takes its check form), else the
// directory key.
void take_member_key(const tag_package_header *header, tag_package_dir *dir, uint8_t key[4])
{
    memcpy(key, header->key, 4);
    if (!dir->is_protected) return;
    memcpy(key, dir->password, 4);
    for (int i = 0; i < 4; i++) dir->password[i] = static_cast<uint8_t>(key[i] ^ password_check[i]);
}

// Writes the header and the directory, scrambled, over the space reserved at the start
// and leaves the entry a plain real file again. 1 when both were written whole.
int write_head(int index, const tag_package_header *header, const tag_package_dir *dir)
{
    int64_t head_length = header->head_length;
    begin_member(index, 0, program_key);
    int ok = file_write(index, header, sizeof *header) == static_cast<int64_t>(sizeof *header);
    file_set_member_key(index, header->key);  // the directory starts at byte 20: same key phase
    ok = file_write(index, dir, head_length - 20) == head_length - 20 && ok;
    file_end_member(index);
    return ok;
}

// The first free temporary name in folder ("" when all 1000 are taken). A name that a
// registered file (a member of the open package) holds counts as taken.
// The file is created here, exclusively: a program rewriting a package in the same folder
// at the same moment takes another name. *index receives it.
std::string free_temporary_name(const std::string &folder, int *index)
{
    for (int i = 0; i < 1000; i++) {
        char name[4096 + 16];
        snprintf(name, sizeof name, "%stemp%3.3d.tmp", folder.c_str(), i);
        if (file_exists(name, 0)) continue;
        *index = file_create_new(name);
        if (*index >= 0) return name;
    }
    return "";
}

bool carries_byte_order(const char *name)
{
    int kind = file_kind_of(name, -1);
    return kind == file_kind_run_data || kind == file_kind_run_data_x || kind == file_kind_binary_model ||
           kind == kind_ymfx || kind == file_kind_model_text;
}

int copy_blocks(int in, int out)
{
    uint8_t block[512];
    int64_t got;
    while ((got = file_read(in, block, sizeof block)) > 0)
        if (file_write(out, block, got) != got) return 0;
    return got == 0;
}

// Copies one member of the open package into the member being written at out, in this
// machine's byte order. A member of a run data or model kind that holds a run data or
// binary model file of the other byte order goes through the run data layer's converting
// copy; anything else has no byte order (a text model, an empty member, a file already in
// this order) and is copied as it stands. 1 on success.
int copy_member_native(int out, const char *member_path)
{
    // Only a member of the open package: a name that is not registered would be read
    // from the disk instead.
    if (file_exists(member_path, 0) != 3) return 0;
    int in = file_open(member_path, O_RDONLY);
    if (in < 0) return 0;
    if (carries_byte_order(member_path)) {
        tag_run_header h;
        bool foreign = file_read(in, &h, run_header_bytes) == run_header_bytes && run_header_magic_ok(&h) &&
                       h.format != run_format_code;
        if (foreign) {
            if (file_seek(in, 0, 0) != 0) {
                file_close_handle(in);
                return 0;
            }
            // The members this system writes carry the 320-byte header under every
            // extension; without a path the converting copy reads that header. It closes
            // the input on every path.
            return convert_foreign_run_file(out, &h, in, nullptr) >= 0;
        }
    }
    int ok = file_seek(in, 0, 0) == 0 && copy_blocks(in, out);
    file_close_handle(in);
    return ok;
}

// Rewrites the open package (old_descriptor) in this machine's byte order: a temporary
// file in the package folder is filled and then renamed over the package in one step, so
// the package is either the old file or the whole new one. On success the old package has
// been closed; on failure it stays open and unchanged and no temporary file is left.
int rewrite_package_native(const char *package_path, const char *folder, int old_descriptor,
                           tag_package_header *header, tag_package_dir *dir)
{
    if (dir->magic != package_magic || old_descriptor < 0 || old_descriptor != file_table_package_descriptor())
        return -1;
    int index = -1;
    std::string temp = free_temporary_name(folder ? folder : "", &index);
    if (temp.empty()) return -1;
    int64_t head_length = header->head_length;
    bool ok = file_write(index, header, sizeof *header) == static_cast<int64_t>(sizeof *header) &&
              file_write(index, dir, head_length - 20) == head_length - 20;

    uint8_t member_key[4];
    take_member_key(header, dir, member_key);
    int count = header->count;
    tag_package_entry *entries = package_entries(dir);
    const char *names = package_names(dir, count);
    int64_t offset = head_length;
    for (int i = 0; i < count && ok; i++) {
        begin_member(index, offset, member_key);
        char *member_path = expand_path(folder, names + entries[i].name_offset);
        ok = member_path && copy_member_native(index, member_path);
        entries[i].data_offset = static_cast<int32_t>(offset);
        entries[i].length = static_cast<int32_t>(file_member_size(index));
        offset += file_member_size(index);
        if (offset > INT32_MAX) ok = false;  // offsets are signed 32-bit fields
    }
    if (ok) {
        ok = write_head(index, header, dir);
    } else {
        file_end_member(index);
    }
    // The rewritten package keeps the permissions of the file it replaces.
    struct stat st;
    if (ok && fstat(old_descriptor, &st) == 0) ok = fchmod(file_descriptor(index), st.st_mode & 07777) == 0;
    if (ok) ok = fsync(file_descriptor(index)) == 0;
    ok = file_close_handle(index) && ok;
    if (!ok) {
        file_delete(temp.c_str(), 1);
        return -1;
    }
    close_package(0);
    if (!file_rename(temp.c_str(), package_path)) {
        file_delete(temp.c_str(), 1);
        return -1;
    }
    return index;
}

}  // namespace

void package_password_key(const char *password, uint8_t key[4])
{
    uint32_t h = password_hash_start;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(password ? password : ""); *c; c++) {
        h = (h << 4) + *c;
        uint32_t high = h & 0xF0000000u;
        if (high) h ^= high >> 24;
        h &= ~high;
    }
    for (int i = 0; i < 4; i++) key[i] = static_cast<uint8_t>(h >> (8 * i));
}

int package_member_name_confined(const char *name)
{
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || name[0] == '%' || name[0] == '~') return 0;
    const char *part = name;
    for (const char *c = name;; c++) {
        if (*c == '/' || *c == '\\' || *c == 0) {
            if (c - part == 2 && part[0] == '.' && part[1] == '.') return 0;
            if (*c == 0) break;
            part = c + 1;
        }
    }
    return 1;
}

char *report_package_error(const char *text, const char *path, int descriptor)
{
    if (descriptor >= 0) {
        if (file_table_package_descriptor() == descriptor) file_table_set_package_descriptor(-1);
        forget_members();
        close(descriptor);
    }
    report(0, msg_box_error, text_of(msg_package_error), path ? path : "", text ? text : "");
    return nullptr;
}

int close_package(int archive_only)
{
    if (open_state.members.empty() && file_table_package_descriptor() < 0) return 1;
    if (archive_only && open_state.kind != 'a') return 0;
    // Headless no model window shows the model member, so none has to be asked to close.
    forget_members();
    int descriptor = file_table_package_descriptor();  // -1 as well while there is no table
    if (descriptor >= 0) {
        close(descriptor);
        file_table_set_package_descriptor(-1);
    }
    return 1;
}

int package_subtype() { return open_state.byte_24; }

namespace {

// open_package; may_convert is cleared for the opening after a byte-order conversion, so
// that a package still not in this machine's order is refused instead of rewritten again.
char *open_package_at(const char *path, const char *password, int *restriction, const void *key, bool may_convert)
{
    if (!close_package(0)) return nullptr;
    char *expanded = path ? expand_path(nullptr, path) : nullptr;
    std::string package_path = expanded ? expanded : (path ? path : "");
    int fd = expanded ? open(expanded, O_RDONLY) : -1;
    if (fd < 0) {
        report_package_error(formatted(msg_cannot_open_file, package_path.c_str()).c_str(), package_path.c_str(), -1);
        return nullptr;
    }
    const char *where = package_path.c_str();

    tag_package_header header;
    if (read_all(fd, &header, sizeof header) != static_cast<int64_t>(sizeof header)) return refuse(msg_package_too_short, where, fd);
    scramble(reinterpret_cast<uint8_t *>(&header), sizeof header, program_key);
    if (memcmp(header.signature, signature, sizeof signature) != 0) return refuse(msg_not_package, where, fd);
    bool converted = header.byte_order != package_byte_order;
    if (converted) {
        header.head_length = swap16(header.head_length);
        header.count = swap16(header.count);
        header.byte_order = swap16(header.byte_order);
        header.version = swap16(header.version);
        if (header.byte_order != package_byte_order) return refuse(msg_package_damaged, where, fd);
    }
    if (header.version != package_version) return refuse(msg_package_other_version, where, fd);
    // Two members at least: the description and the model.
    int count = header.count;
    int64_t directory_bytes = static_cast<int64_t>(header.head_length) - 20;
    if (count < 2 || directory_bytes < static_cast<int64_t>(sizeof(tag_package_dir)) + 20 * count)
        return refuse(msg_package_damaged, where, fd);

    // One spare NUL so that a name running to the end of the area still ends.
    std::vector<uint8_t> bytes(static_cast<size_t>(directory_bytes) + 1, 0);
    if (read_all(fd, bytes.data(), directory_bytes) != directory_bytes) return refuse(msg_package_directory_short, where, fd);
    scramble(bytes.data(), static_cast<size_t>(directory_bytes), header.key);
    auto *dir = reinterpret_cast<tag_package_dir *>(bytes.data());
    if (converted) dir->magic = swap32(dir->magic);
    if (dir->options[0] != (0 ^ option_set)) return refuse(msg_package_not_openable, where, fd);
    if (dir->kind != 'm') return refuse(msg_not_model_package, where, fd);
    if (dir->magic != package_magic) return refuse(msg_package_directory_damaged, where, fd);
    if (converted && !may_convert) return refuse(msg_package_byte_order, where, fd);

    uint8_t member_key[4];
    memcpy(member_key, header.key, 4);
    if (dir->is_protected) {
        if (key) {
            memcpy(member_key, key, 4);
        } else {
            const char *given = password;
            if (!given || !*given) given = prompt_text_line(text_of(msg_password_title), "");
            if (!given || !*given) {
                close(fd);
                return nullptr;
            }
            package_password_key(given, member_key);
        }
        for (int i = 0; i < 4; i++)
            if ((dir->password[i] ^ member_key[i]) != password_check[i]) return refuse(msg_package_wrong_password, where, fd);
    }

    struct stat st;
    int64_t file_size = fstat(fd, &st) == 0 ? st.st_size : 0;
    tag_package_entry *entries = package_entries(dir);
    const char *names = package_names(dir, count);
    int64_t names_bytes = directory_bytes - static_cast<int64_t>(sizeof(tag_package_dir)) - 20 * count;
    std::string folder = folder_of(package_path);
    std::vector<std::string> paths;
    for (int i = 0; i < count; i++) {
        tag_package_entry &e = entries[i];
        if (converted) {
            e.data_offset = static_cast<int32_t>(swap32(static_cast<uint32_t>(e.data_offset)));
            e.length = static_cast<int32_t>(swap32(static_cast<uint32_t>(e.length)));
            e.name_offset = static_cast<int32_t>(swap32(static_cast<uint32_t>(e.name_offset)));
            e.time_stamp = swap32(e.time_stamp);
        }
        if (e.name_offset < 0 || e.name_offset >= names_bytes || e.data_offset < header.head_length || e.length < 0 ||
            static_cast<int64_t>(e.data_offset) + e.length > file_size)
            return refuse(msg_package_damaged, where, fd);
        const char *name = names + e.name_offset;
        if (!package_member_name_confined(name)) return refuse(msg_member_outside, where, fd, name);
        char *member_path = expand_path(folder.c_str(), name);
        if (!member_path) return refuse(msg_package_damaged, where, fd);
        paths.push_back(member_path);
    }
    for (int i = 0; i < count; i++) {
        uint32_t record = register_file(paths[i].c_str(), 0);
        tag_file_head head{};
        head.kind = file_entry_member;
        head.member_offset = entries[i].data_offset;
        head.size = entries[i].length;
        head.reserved = entries[i].time_stamp;
        memcpy(head.mask, member_key, 4);
        file_record_set_head(record, &head);
        open_state.members.push_back(paths[i]);
    }
    open_state.kind = dir->kind;
    file_table_set_package_descriptor(fd);
    if (restriction) {
        *restriction = dir->format_marker != format_marker ? 5
                       : dir->restrict_b != marker_b       ? 3
                       : dir->restrict_a != marker_a       ? 1
                                                           : 0;
    }
    if (converted) {
        // Rewritten in this machine's order and opened again with the key already known,
        // so that no second password question is asked.
        if (dir->is_protected) memcpy(dir->password, member_key, 4);
        std::string folder = folder_of(package_path);
        if (rewrite_package_native(where, folder.c_str(), fd, &header, dir) < 0) {
            // A failed rewrite leaves the package open unless it got as far as closing it.
            int still_open = file_table_package_descriptor() == fd ? fd : -1;
            return refuse(msg_package_byte_order, where, still_open);
        }
        return open_package_at(package_path.c_str(), nullptr, restriction, member_key, false);
    }
    if (dir->flags & package_flag_required) {
        for (int i = 0; i < count; i++) {
            if (entries[i].flags != package_flag_required) continue;
            const char *name = names + entries[i].name_offset;
            if (*name) report(0, msg_box_error, text_of(msg_required_member), where, name);
            break;
        }
    }
    open_state.byte_24 = dir->byte_24;
    return scratch_strdup(paths[1].c_str());
}

}  // namespace

char *open_package(const char *path, const char *password, int *restriction, const void *key)
{
    return open_package_at(path, password, restriction, key, true);
}

tag_package_dir *build_package_header(const tag_publish_settings *record, tag_package_header *header)
{
    int listed = publish_settings_file_count(record);
    const char *main_file = publish_settings_file(record, 1);
    if (listed < 2 || !main_file) {
        report(0, msg_box_error, text_of(msg_main_not_model), main_file ? main_file : "");
        return nullptr;
    }
    memset(header, 0, sizeof *header);
    memcpy(header->signature, signature, sizeof signature);
    random_key(header->key);
    header->byte_order = package_byte_order;
    header->version = package_version;

    char settings_path[4096] = "";
    if (record->include_settings) engine_ini_path(settings_path, 0);
    std::vector<std::string> names;
    std::vector<uint8_t> flags;
    for (int i = 0; i < listed; i++) {
        const char *name = publish_settings_file(record, i);
        bool marked = name[0] == '>';
        names.push_back(marked ? name + 1 : name);
        flags.push_back(marked || (i == 1 && record->kind == publish_kind_data) ? package_flag_marked : 0);
    }
    if (record->include_settings && settings_path[0]) {
        names.push_back(settings_path);
        flags.push_back(package_flag_settings);
    }
    // Members from 2 on are resolved against the main file's folder when written and
    // against the package's folder when opened: a name that leaves it cannot be opened.
    char *main_path = expand_path(nullptr, names[1].c_str());
    std::string base = folder_of(main_path ? main_path : names[1]);
    for (size_t i = 2; i < names.size(); i++) {
        if (flags[i] & package_flag_settings) continue;
        std::string kept = stored_name(names[i].c_str(), base);
        if (!package_member_name_confined(kept.c_str())) {
            report(0, msg_box_error, text_of(msg_member_outside), names[i].c_str());
            return nullptr;
        }
    }

    int count = static_cast<int>(names.size());
    size_t names_bytes = 0;
    for (const std::string &n : names) names_bytes += n.size() + 1;
    size_t head_length = package_fixed_head + 20 * static_cast<size_t>(count) + names_bytes;
    header->head_length = static_cast<uint16_t>(head_length);
    header->count = static_cast<uint16_t>(count);
    auto *dir = static_cast<tag_package_dir *>(sized_alloc(head_length - 20 + 1));
    tag_package_entry *entries = package_entries(dir);
    char *area = package_names(dir, count);
    size_t at = 0;
    for (int i = 0; i < count; i++) {
        entries[i].name_offset = static_cast<int32_t>(at);
        entries[i].flags = flags[i];
        if (flags[i] & package_flag_marked) dir->flags |= package_flag_marked;
        if (flags[i] & package_flag_settings) dir->flags |= package_flag_settings;
        memcpy(area + at, names[i].c_str(), names[i].size() + 1);
        at += names[i].size() + 1;
    }

    const char *main_name = names[1].c_str();
    if (record->kind == publish_kind_model) {
        dir->kind = 'm';
        if (!extension_is(main_name, file_kind_model_text) && !extension_is(main_name, kind_ymfx)) {
            report(0, msg_box_error, text_of(msg_main_not_model), main_name);
            sized_free(dir);
            return nullptr;
        }
    } else if (record->kind == publish_kind_archive) {
        dir->kind = 'a';
        if (!extension_is(main_name, kind_ycd) && !extension_is(main_name, kind_ycf)) {
            report(0, msg_box_error, text_of(msg_main_not_archive), main_name);
            sized_free(dir);
            return nullptr;
        }
    } else {
        dir->kind = 'd';
    }

    const int32_t options[6] = {record->option_1, record->option_2, record->option_3,
                                record->option_4, record->option_5, record->option_6};
    for (int i = 0; i < 10; i++) dir->options[i] = static_cast<uint8_t>(i ^ option_clear);
    for (int o = 0; o < 6; o++)
        for (int i = 0; i < 10; i++)
            if (options[o] && (option_bytes[o] & (1 << i))) dir->options[i] = static_cast<uint8_t>(i ^ option_set);
    dir->magic = package_magic;
    dir->restrict_a = record->restrict_a ? 0 : marker_a;
    dir->restrict_b = record->restrict_b ? 0 : marker_b;
    dir->format_marker = format_marker;
    if (record->use_password && record->password && record->password[0]) {
        dir->is_protected = 1;
        package_password_key(record->password, dir->password);
    } else {
        memcpy(dir->password, password_filler, 4);
    }
    dir->byte_24 = 0;
    memcpy(dir->filler, tail_filler, 3);
    return dir;
}

int check_and_write_package(const tag_publish_settings *record, tag_package_header *header, tag_package_dir *dir,
                            const tag_engine_preferences &preferences)
{
    int count = header->count;
    const char *names = package_names(dir, count);
    tag_package_entry *entries = package_entries(dir);
    char *main_path = expand_path(nullptr, names + entries[1].name_offset);
    if (!main_path || file_exists(main_path, 1) != 1) {
        report(0, msg_box_error, text_of(msg_main_missing), main_path ? main_path : names + entries[1].name_offset);
        return 0;
    }
    std::string base = folder_of(main_path);
    for (int i = 1; i < count; i++) {
        const char *name = names + entries[i].name_offset;
        char *path = expand_path(i == 1 ? nullptr : base.c_str(), name);
        int exists = path ? file_exists(path, 0) : 0;
        if (exists == 2 || exists == 3) {
            report(0, msg_box_error, text_of(msg_not_disk_file), path);
            return 0;
        }
        if (exists != 1) {
            report(0, msg_box_error, text_of(msg_member_missing), path ? path : name);
            return 0;
        }
    }
    char *package_path = expand_path(nullptr, names + entries[0].name_offset);
    if (!package_path) return 0;
    if (file_exists(package_path, 0) && !message_box_printf(text_of(msg_replace_package), package_path)) return 0;
    return write_package(package_path, base.c_str(), -1, header, dir, record->description, preferences) >= 0 ? 1 : 0;
}

int write_package(const char *package_path, const char *base_folder, int old_descriptor, tag_package_header *header,
                  tag_package_dir *dir, const char *description, const tag_engine_preferences &preferences)
{
    if (old_descriptor != -1) return rewrite_package_native(package_path, base_folder, old_descriptor, header, dir);
    int index = file_create(package_path, 0, 0);
    if (index < 0) {
        report(0, msg_box_error, text_of(msg_cannot_create_package), package_path);
        return -1;
    }
    int64_t head_length = header->head_length;
    file_write(index, header, sizeof *header);
    file_write(index, dir, head_length - 20);

    uint8_t member_key[4];
    take_member_key(header, dir, member_key);

    int count = header->count;
    tag_package_entry *entries = package_entries(dir);
    char *names = package_names(dir, count);
    int64_t offset = head_length;
    for (int i = 0; i < count; i++) {
        begin_member(index, offset, member_key);
        entries[i].data_offset = static_cast<int32_t>(offset);
        const char *name = names + entries[i].name_offset;
        char *source = expand_path(i <= 1 || (entries[i].flags & package_flag_settings) ? nullptr : base_folder, name);
        entries[i].time_stamp = i == 0 ? static_cast<uint32_t>(time(nullptr)) : modification_time(source);
        int ok = 1;
        if (i == 0) {
            size_t n = description ? strlen(description) : 0;
            ok = file_write(index, description ? description : "", static_cast<int64_t>(n)) == static_cast<int64_t>(n);
        } else if (!source) {
            ok = 0;
        } else {
            int kind = file_kind_of(source, -1);
            if (kind == file_kind_model_text || kind == file_kind_binary_model || kind == kind_ymfx)
                ok = write_model_member(index, source, preferences);
            else
                ok = file_copy_data(source, nullptr, index) == 1;
        }
        if (!ok) report(0, msg_box_error, text_of(msg_cannot_pack), source ? source : name);
        entries[i].length = static_cast<int32_t>(file_member_size(index));
        offset += entries[i].length;
    }

    // The description, the main file and the settings file are opened by their base
    // names, the further files relative to the main file's folder; names only get shorter,
    // so the names area and the offsets keep their size.
    std::string base = base_folder ? base_folder : "";
    for (int i = 0; i < count; i++) {
        char *name = names + entries[i].name_offset;
        size_t length = strlen(name);
        std::string kept;
        if (i <= 1 || (entries[i].flags & 0x0F)) {
            const char *slash = strrchr(name, '/');
            kept = slash ? slash + 1 : name;
        } else {
            kept = stored_name(name, base);
        }
        memcpy(name, kept.c_str(), kept.size());
        memset(name + kept.size(), 0, length - kept.size() + 1);
    }

    write_head(index, header, dir);
    file_close_handle(index);
    return index;
}

int publish_package(const tag_publish_settings *record, const tag_engine_preferences &preferences)
{
    if (!record) return 0;
    tag_package_header header;
    tag_package_dir *dir = build_package_header(record, &header);
    if (!dir) return 0;
    int result = check_and_write_package(record, &header, dir, preferences);
    sized_free(dir);
    return result;
}

int publish_from_settings_file(const char *path, const tag_engine_preferences &preferences)
{
    tag_publish_settings *record = read_publish_settings(path);
    if (!record) {
        report(0, msg_box_error, text_of(msg_cannot_read_publish_settings), path ? path : "");
        return 0;
    }
    return publish_package(record, preferences);
}
