// The parts of a model's settings record (tag_model_settings) that the settings section of
// a model file carries, with the byte positions other areas share, the block of fields
// that only the model files read and write, and the reference-mode sets.
//
// Shared positions in the record (bytes):
//   320   heap block of the record's texts (texts below are word offsets into it, 0 none)
//   328   f64 time-axis start     336  f64 time-axis end     344  f64 current time
//   352   u64 settings-section offset in the file last read or written
//   360   display-run entries, 48 bytes each, name offset in word 10 of an entry
//   1128  16 reference-mode set pointers   1256 i32 set count   1260 i32 current set
//   1316  u32 time-base variable name       1324 u32 date-label text
//   1368  u32 packed units equivalences     1372 u32 Excel alias list
//   1376  u32 display-run count
//   1384  the run request (engine/sim/run_driver.h): run name, data files, sensitivity
//         control file and save list, integration method
//   1440  u32 SIMULATE command text (word 14 of the run request)
//   1544  i32 dates-shown flag              1556 u8 graph-set index
//   1562  u8 opened from a package          1563 u8 package subtype
//   1564  u8 settings-loaded flag           3176 model word list (string list)
//   2048  tag_settings_lines (below), the fields only model files use
//
// Kept blocks A and B hold values the program only reads and writes back; each lives in
// one chunk of the settings heap, made when the first of its lines is read.
//
// Reference-mode set (a sized block): head of 24 bytes (string store handle, name offset,
// slots in use, room), then room + 1 slots of 104 bytes:
//   0 u32 variable  4 8 x u32 elements  36 u32 element count  40 editor fields
//   96 i32 point count  100 u32 points: count times (f32), then count values (f32)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/runtime/yfont.h"

constexpr uint32_t settings_axis_start_byte = 328;
constexpr uint32_t settings_axis_end_byte = 336;
constexpr uint32_t settings_current_time_byte = 344;
constexpr uint32_t settings_section_offset_byte = 352;
constexpr uint32_t settings_display_runs_byte = 360;
constexpr uint32_t display_run_entry_bytes = 48;
constexpr uint32_t display_run_name_word = 10;
constexpr int max_display_runs = 16;
constexpr uint32_t settings_refmode_current_byte = 1260;
constexpr uint32_t settings_time_base_name_byte = 1316;
constexpr uint32_t settings_date_label_byte = 1324;
constexpr uint32_t settings_alias_list_byte = 1372;
constexpr uint32_t settings_dates_shown_byte = 1544;
constexpr uint32_t settings_graph_set_byte = 1556;
constexpr uint32_t settings_package_subtype_byte = 1563;
constexpr uint32_t settings_lines_offset = 2048;

constexpr int max_refmode_sets = 16;
constexpr int fixed_text_short = 150;
constexpr int fixed_text_long = 260;

// Kept block A: the integers of lines 57, 54, 111, 55, 59, 56, 45, 49, 50, 44, 46, 58, 71,
// 110, 82, 86 (line 57 is the block's present flag), then the texts of lines 51, 52, 53
// and of lines 43, 48, 47.
struct tag_kept_block_a {
    int32_t values[16];
    char short_texts[3][fixed_text_short];
    char long_texts[3][fixed_text_long];
};
// Kept block B: the present flag of line 70, the text of line 60, lines 61 to 69.
struct tag_kept_block_b {
    int32_t present;
    char text[fixed_text_short];
    int32_t values[9];
};

#pragma pack(push, 4)
struct tag_settings_lines {
    // texts in the settings heap
    uint32_t workbench_name;   // line 5
    uint32_t kept_text;        // line 120
    uint32_t run_info;         // line 21
    uint32_t payoff_file;      // line 11
    uint32_t payoff_file_2;    // line 100
    uint32_t kalman_params;    // line 107
    uint32_t kalman_payoff;    // line 106
    uint32_t optim_control;    // line 12
    uint32_t optim_control_2;  // line 101
    uint32_t script_second;    // line 28
    uint32_t script_first;     // line 29
    uint32_t based_on_run;     // line 14
    uint32_t setup_text;       // line 17
    uint32_t date_format;      // line 36
    uint32_t confirmed_run;    // the run already confirmed for overwriting
    uint32_t sketch_text;      // the sketch and graph sections as read, written back as they are
    uint32_t kept_block_a;     // chunk of tag_kept_block_a, 0 when the model has none
    uint32_t kept_block_b;
    float based_on_time;       // line 23
    int16_t zoom_percent;      // line 19
    int16_t current_view;
    // line 15 (its fourth value, the integration method, lives in the run request)
    uint8_t payoff_flag, based_on_flag, kalman_option, payoff_number, line15_sixth;
    uint8_t byte_42, byte_72, byte_73, byte_99, timing_flag;  // line 113: timing_flag
    uint8_t base_month, base_day, date_time_unit;              // lines 38, 39, 40
    int32_t base_year;                                         // line 37
    int32_t equation_order;      // line 93
    int32_t equation_text_mode;  // line 94
    int32_t view_zoom_form;      // line 96
    int32_t option_98;
    int32_t separate_working;    // line 95
    int32_t protection;          // line 97
    int32_t reform_option_1;     // line 77
    int32_t reform_option_2;     // line 78
    int32_t line_87, line_92;
    double active_initial_1;     // line 91
    double active_initial_2;     // line 90
    uint8_t byte_102, byte_108;
    uint8_t appearance[5];       // line 103
    uint8_t appearance_set;      // line 104 was read: the defaults are not applied again
    yfont sketch_font;           // line 104
    int32_t colours[5];          // line 104 writes them in the order 2, 4, 3, 5, 1
    int32_t more_colours[4];     // line 109
    yfont second_font;           // line 114
    // line 105: the action after a run of each kind (run_kind_... order: simulation,
    // optimisation, sensitivity, game, live, test), 0 nothing, 1 a message; 6 to 9 kept
    int32_t after_run_actions[10];
    char dictionary[fixed_text_short];  // line 75
    int32_t settings_lock;       // 1: the settings section is not read
    uint32_t folder_text;        // folder of the file being read, only during a read
    uint32_t section_text;       // the section's marker and lines, taken with the model text
                                 // from its one open; kept until the settings are read
    int32_t confirm_live;        // non-zero: the start of live mode asks first; cleared on Yes
    // The follow-up the engine asks of the main window after a run (read and reset there):
    // 1 or 2 an optimization of that variant; else a follow_up_nothing of 1 asks for none.
    int32_t follow_up_optimize;
    uint8_t follow_up_nothing;
    // 1: the working-settings file was there but could not be read whole, so the model
    // holds no working settings of its own to save in its place
    uint8_t working_unread;
};
#pragma pack(pop)
static_assert(settings_lines_offset + sizeof(tag_settings_lines) <= offsetof(tag_model_settings, spell_words));

#pragma pack(push, 4)
struct tag_refmode_slot {
    uint32_t variable;
    uint32_t elements[8];
    uint32_t n_elements;
    uint8_t editor[56];
    int32_t n_points;
    uint32_t points;
};
struct tag_refmode_set {
    tag_hblk_head **store;  // the set's own heap: its name and the points
    uint32_t name;
    int32_t n_used;
    int32_t room;
    int32_t spare;
};
#pragma pack(pop)
static_assert(sizeof(tag_refmode_slot) == 104);
static_assert(offsetof(tag_refmode_slot, n_points) == 96);
static_assert(sizeof(tag_refmode_set) == 24);

inline tag_model_settings *settings_of(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m ? m->settings : nullptr;
}
inline tag_settings_lines *settings_lines(tag_model_settings *s)
{
    return reinterpret_cast<tag_settings_lines *>(reinterpret_cast<unsigned char *>(s) + settings_lines_offset);
}
// A field of the record at a byte position (the shared fields above).
template <typename T>
inline T *settings_field(tag_model_settings *s, uint32_t byte)
{
    return reinterpret_cast<T *>(reinterpret_cast<unsigned char *>(s) + byte);
}

// 8-byte fields of the record, which is only 4-byte aligned: copied, never dereferenced.
template <typename T>
inline T settings_value(tag_model_settings *s, uint32_t byte)
{
    T v;
    memcpy(&v, reinterpret_cast<const unsigned char *>(s) + byte, sizeof v);
    return v;
}
template <typename T>
inline void set_settings_value(tag_model_settings *s, uint32_t byte, T v)
{
    memcpy(reinterpret_cast<unsigned char *>(s) + byte, &v, sizeof v);
}
// The byte position of a field of tag_settings_lines in the record.
#define settings_lines_byte(member) static_cast<uint32_t>(settings_lines_offset + offsetof(tag_settings_lines, member))

// The text at off of the settings heap; null for 0.
const char *settings_heap_text(tag_model_settings *s, uint32_t off);
// Replaces the text whose offset *field holds (an empty or null text frees it and stores
// 0); spare bytes let it grow in place. The heap is made when the record has none.
void set_settings_text(tag_model_settings *s, uint32_t *field, const char *text, uint32_t spare);
// The settings heap, made when the record has none.
tag_hblk_head **settings_heap(tag_model_settings *s);

// The kept blocks, made (zero-filled) on first use when make is set; null otherwise.
tag_kept_block_a *kept_block_a(tag_model_settings *s, int make);
tag_kept_block_b *kept_block_b(tag_model_settings *s, int make);

// Reference-mode sets of the record.
int32_t refmode_set_count(tag_model_settings *s);
tag_refmode_set *refmode_set(tag_model_settings *s, int32_t index);
inline tag_refmode_slot *refmode_slot(tag_refmode_set *set, int32_t index)
{
    return reinterpret_cast<tag_refmode_slot *>(reinterpret_cast<unsigned char *>(set) + sizeof(tag_refmode_set)) +
           index;
}
// A new set with room for slots (plus one spare) and the name, appended to the record and
// made current. Null when the record holds max_refmode_sets already.
tag_refmode_set *new_refmode_set(tag_model_settings *s, const char *name, int32_t room);
// Room for one more slot in set index of the record (the block may move: the record's
// pointer is updated and returned). Null when there is no such set.
tag_refmode_set *refmode_set_make_room(tag_model_settings *s, int32_t index);
// Frees set index with its heap and closes the gap; the current set index stays as it is.
// 0 when there is no such set.
int remove_refmode_set(tag_model_settings *s, int32_t index);
// The times (then values) of a slot's points; null when it has none.
float *refmode_points(tag_refmode_set *set, tag_refmode_slot *slot);
