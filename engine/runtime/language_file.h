// The language string file: its on-disk layout, the loaded block, text lookup by number
// and the four character tables that name comparison and scanning read.
//
// File layout (little-endian):
//   offset 0    224 bytes  tag_language_file_header
//   224         4 x string_count    u32 string offsets (file offsets; entry 0 unused)
//   ...         4 x resource_count  u32 resource record offsets (0 = none)
//   ...         9968 bytes  character tables: lower u16[1424], upper u16[1424],
//                           sort weight u16[1424], class u8[1424]
//   ...         string_bytes bytes  NUL-terminated UTF-8 texts
//   anywhere after: resource records (12-byte tag_resource_record_header + data)
// The loaded block holds the header and the body exactly as in the file, so text n is
// at block start + string offset n.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t language_file_magic = 0xBF4C37A1u;
constexpr uint32_t language_file_format = 101;
constexpr uint8_t language_file_version[4] = {9, 4, 0, 0};
constexpr int language_header_bytes = 224;
constexpr int char_table_entries = 1424;  // code points U+0000 to U+058F
constexpr int char_tables_bytes = char_table_entries * 7;  // three u16 tables and one u8

// Class bits of char_class_table.
constexpr uint8_t char_letter = 0x03;  // either bit: a letter
constexpr uint8_t char_digit = 0x04;
constexpr uint8_t char_white = 0x08;
constexpr uint8_t char_name_begin = 0x10;
constexpr uint8_t char_name_continue = 0x20;

struct tag_language_file_header {
    uint8_t version[4];         // major, minor, patch, build
    uint32_t magic;             // language_file_magic
    uint32_t format;            // language_file_format
    uint32_t string_bytes;      // size of the string area
    uint32_t file_index;        // loaded copy: file-table index of the kept file
    int32_t string_count;       // slots of the string offset table, slot 0 included
    int32_t resource_count;     // slots of the resource offset table
    uint8_t reserved_28[4];
    char language_name[28];     // NUL-terminated UTF-8
    uint8_t reserved_60[100];
    uint32_t translation_tag;   // language_file_magic in an accepted translation
    uint8_t reserved_164[60];
};
static_assert(sizeof(tag_language_file_header) == language_header_bytes);

struct tag_resource_record_header {
    uint32_t kind;
    uint32_t length;  // data bytes after this header
    uint32_t magic;   // language_file_magic
};
static_assert(sizeof(tag_resource_record_header) == 12);

// One (language name, file name) pair of the language list.
struct tag_language_pair {
    char *language_name;
    char *file_name;
};

// The four table pointers into the loaded block. Before the first load and after release
// they point at the program's built-in tables (the same ones the compiler writes), so
// that name comparison never reads through a null pointer.
extern const uint16_t *lower_case_table;
extern const uint16_t *upper_case_table;
extern const uint16_t *sort_weight_table;
extern const uint8_t *char_class_table;

// Text n of the loaded file. Never null: an empty text for n < 1, n past the table and
// when no file is loaded. Valid until the file is switched or released. Takes no lock.
const char *GetResourceString(int32_t n);
const char *GetResourceStringAlt(int64_t n);

// mode > 0: release (returns 1). mode 0 without a name: initial load of the default
// file (1 at once when loaded). Otherwise: switch to file_name, or to the "LangFile"
// setting when file_name is null. Returns 1 on success, 0 on failure; a failed switch
// keeps the loaded file and its texts.
int LoadResourceStrings(int mode, const char *file_name);

// Loads and stores a language file: file_name, or the user's pick among the accepted
// files of the language folder when null. 1 when stored and loaded, else 0.
int choose_language_file(const char *file_name);

// 1 when the header's language is "English" (any case) or it carries the translation tag.
int language_file_accepted(const tag_language_file_header *header);

// Header check shared by every reader: magic, version bytes and format. 1 when good.
int language_header_valid(const tag_language_file_header *header);

// The program's data folder, with a trailing "/": PELGOR_DATA_DIR when set, else
// <executable folder>/../share/pelgor/ or the nearest share/pelgor/ further up (the build
// tree's) that holds the language file. Copied into buffer (size bytes, always
// terminated); returns buffer.
char *language_folder(char *buffer, size_t size);
char *shared_data_dir(char *buffer, size_t size);

// Default file name from the version: "en09040000.yrf".
const char *language_default_file_name();

// Sorts pairs ascending by language name, without regard to case.
void sort_language_list(tag_language_pair *pairs, int count);

// Starts a directory search for pattern (joined to the language folder unless absolute).
// Fills found_name (size bytes) with the first match and returns a search handle, or -1
// when nothing matches. find_next_matching_file gives the following names (1 while one
// was found, 0 at the end); find_close ends the search.
struct tag_find_data {
    char file_name[1024];
};
intptr_t find_first_matching_file(const char *pattern, tag_find_data *find_data);
int find_next_matching_file(intptr_t search, tag_find_data *find_data);
void find_close(intptr_t search);

// The loaded block (header, offset tables, character tables, texts), null when no file
// is loaded; the file-table index of the open file is in its header's file_index. Valid
// until the file is switched or released. The window layer finds its resources with it.
const unsigned char *language_file_block();
