// Packaged models and archives: one file holding a model with the files it needs. The
// writer builds a package from a publish settings record; the reader opens a model package
// by registering every member in the file table, so that the engine reads members by
// their paths as it reads real files. At most one package is open at a time.
//
// File (all numbers in the writer's byte order, little-endian here):
//   header     20 bytes, scrambled with the program key
//   directory  head_length - 20 bytes, scrambled with the directory key
//   members    one after the other in entry order, each scrambled with the member key
//              (the password key when protected, else the directory key), the key phase
//              restarting at each member's first byte
//
// Header:
//   0   8  signature F2 3D A7 E1 4C 79 EF 19
//   8   u16 head length = 48 + 20 x count + bytes of the names (each with its NUL)
//   10  u16 member count
//   12  4  directory key (random per package)
//   16  u16 byte-order word 17
//   18  u16 format version 1285
// Directory:
//   0   u32 magic 219928670
//   4   u8 flags: 1 settings file packed, 16 a member is marked (or data package),
//          8 a required member is named
//   5   u8 restriction byte A: marker when option A is off, 0 when on
//   6   u8 restriction byte B: marker when option B is off, 0 when on
//   7   u8 format marker
//   8   u8 kind letter 'm' model package, 'a' archive, 'd' data package
//   9   u8 1 when protected by a password
//   10  4  password field: password key XOR check value when protected, else filler
//   14  10 option bytes (clear value i ^ option_clear, set value i ^ option_set)
//   24  u8 kept program-wide after opening
//   25  3  filler
//   28  count x entry (20 bytes), then the names area
// Entry:
//   0 i32 data offset from the file start, 4 i32 length, 8 i32 name offset in the names
//   area, 12 u32 time stamp (seconds since 1970), 16 u8 0, 17 u8 flags (1 settings file,
//   16 marked), 18 2 bytes 0
// Members: 0 the description (named after the package), 1 the main file, then the further
// files, last the settings file when packed.
#pragma once

#include <cstdint>

#include "engine/files/publish_settings.h"

struct tag_engine_preferences;

struct tag_package_header {
    uint8_t signature[8];
    uint16_t head_length;
    uint16_t count;
    uint8_t key[4];
    uint16_t byte_order;
    uint16_t version;
};
static_assert(sizeof(tag_package_header) == 20);

struct tag_package_entry {
    int32_t data_offset;
    int32_t length;
    int32_t name_offset;
    uint32_t time_stamp;
    uint8_t zero;
    uint8_t flags;
    uint8_t pad[2];
};
static_assert(sizeof(tag_package_entry) == 20);

// The fixed part of the directory; the entries and the names follow it.
struct tag_package_dir {
    uint32_t magic;
    uint8_t flags;
    uint8_t restrict_a;
    uint8_t restrict_b;
    uint8_t format_marker;
    uint8_t kind;
    uint8_t is_protected;
    uint8_t password[4];
    uint8_t options[10];
    uint8_t byte_24;
    uint8_t filler[3];
};
static_assert(sizeof(tag_package_dir) == 28);

constexpr uint32_t package_magic = 219928670;
constexpr uint16_t package_byte_order = 17;
constexpr uint16_t package_version = 1285;
constexpr int package_fixed_head = 48;  // header and the fixed part of the directory

constexpr uint8_t package_flag_settings = 1;
constexpr uint8_t package_flag_required = 8;
constexpr uint8_t package_flag_marked = 16;

// The directory in memory: the fixed part, the entries and the names, unscrambled.
inline tag_package_entry *package_entries(tag_package_dir *dir) { return reinterpret_cast<tag_package_entry *>(dir + 1); }
inline char *package_names(tag_package_dir *dir, int count)
{
    return reinterpret_cast<char *>(package_entries(dir) + count);
}

// Opens the model package at path (closing the one open before). password may be null:
// a protected package then asks for it; key is a password key already known, or null.
// *restriction (when given) receives the restriction level: 5 wrong format marker, 3
// option B, 1 option A, 0 none. The full path of the model member (scratch text), or
// null: reported as message 559 with the reason, except when the previous package could
// not be closed or no password was given. A package written in the other byte order is
// first rewritten in this machine's order (see write_package) and then opened; when that
// fails the reason is message 579 and the package file is unchanged.
char *open_package(const char *path, const char *password, int *restriction, const void *key);
// Closes the open package: 1 when nothing was open or it was closed; 0 when archive_only
// is set and the open package is no archive.
int close_package(int archive_only);
// The directory's byte 24 of the package opened last.
int package_subtype();

// Builds the header and directory and writes the package: 1 on success, 0 otherwise
// (reported; a No to the replace question is silent). A model text member is read under the
// caller's preferences (load_model_text), to be packed in binary form.
int publish_package(const tag_publish_settings *record, const tag_engine_preferences &preferences);
// The same from a PublishSettings file; 0 (message 9761) when it cannot be read.
int publish_from_settings_file(const char *path, const tag_engine_preferences &preferences);

// Fills *header and returns the directory (sized memory, the caller frees it with
// sized_free), or null after message 583, 584 or 9760.
tag_package_dir *build_package_header(const tag_publish_settings *record, tag_package_header *header);
// Checks that every file to pack exists, asks before replacing the package and writes it.
int check_and_write_package(const tag_publish_settings *record, tag_package_header *header, tag_package_dir *dir,
                            const tag_engine_preferences &preferences);
// old_descriptor -1: writes a new package from files; the directory is completed in place
// (offsets, lengths, time stamps); model text members are read under preferences. The
// file-table index used, or -1 (message 560).
// Otherwise rewrites the open package, whose descriptor old_descriptor is and whose header
// and directory (already in this machine's order, the password field holding the password
// key) are given, in this machine's byte order; base_folder is the package folder. Members
// of run data and model kinds that are of the other byte order are converted, every
// other member is copied as it stands; names and time stamps are kept. The package file
// is replaced in one rename, and on success the old package has been closed. -1 without a
// message of its own when the directory is not a package's, a member cannot be read or
// converted, or the new file cannot be written or renamed: the package file is then
// unchanged and no temporary file is left.
int write_package(const char *package_path, const char *base_folder, int old_descriptor, tag_package_header *header,
                  tag_package_dir *dir, const char *description, const tag_engine_preferences &preferences);

// The 4-byte key of a password.
void package_password_key(const char *password, uint8_t key[4]);

// Message 559 with the package path and text; with a valid descriptor the package state
// is dropped and the descriptor closed. Always null.
char *report_package_error(const char *text, const char *path, int descriptor);

// 1 when a member name stays inside the package folder: not empty, not absolute, and no
// part of it is "..".
int package_member_name_confined(const char *name);
