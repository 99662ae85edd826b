// Where a model's display runs and model-state fields sit in its settings record, so the
// model-file code that reads and writes the record needs no part of the session that keeps them.
//
// Settings record (bytes):
//   328  f64 shown start   336 f64 shown end   344 f64 value time
//   360  16 entries of tag_display_run_entry (48 bytes each)
//   1376 u32 entry count
//   1664 tag_model_state_fields (below)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/files/settings_record.h"

#pragma pack(push, 4)
struct tag_display_run_entry {
    double first_saved;
    double start;
    double last_saved;
    double end;
    double step;
    uint32_t name;      // text in the settings heap
    int16_t run_index;  // index in the table of loaded runs
    int16_t serial;     // the loaded run's serial when the entry was made
};
// Derived state of a model that the display-run list and the current-model operations keep.
struct tag_model_state_fields {
    void *sketch_window;        // the classic window that shows the model, or null
    uint8_t ownership;          // 0 window's, 2 the engine's empty model, 3 engine-owned
    uint8_t values_reset;       // the sketch value caches were dropped for this model
    uint8_t range_invalid;      // the list range had to fall back to 0 to 100
    uint8_t spare;
    uint32_t time_base_symbol;
    int32_t selected_count;     // the first entries form the selected block
    double range_start;
    double range_first_saved;
    double range_end;
    double range_last_saved;
    double range_step;
};
#pragma pack(pop)
static_assert(sizeof(tag_display_run_entry) == display_run_entry_bytes);
static_assert(offsetof(tag_display_run_entry, name) == display_run_name_word * 4);

constexpr uint32_t settings_state_fields_byte = 1664;
static_assert(settings_state_fields_byte + sizeof(tag_model_state_fields) <= settings_lines_offset);

// Modes of set_display_runs.
constexpr int display_runs_recompute = 0;
constexpr int display_runs_front = 1;
constexpr int display_runs_toggle = 2;
constexpr int display_runs_remove = -1;
constexpr int display_runs_remove_silent = -5;

// Positions of add_display_run.
constexpr int display_run_first = 1;
constexpr int display_run_by_rule = 0;
constexpr int display_run_if_new = -1;
constexpr int display_run_last = -2;

inline tag_display_run_entry *display_run_entry(tag_model_settings *s, int index)
{
    return settings_field<tag_display_run_entry>(s, settings_display_runs_byte) + index;
}
inline tag_model_state_fields *model_state_fields(tag_model_settings *s)
{
    return s ? settings_field<tag_model_state_fields>(s, settings_state_fields_byte) : nullptr;
}
// The number of entries in the list, at most max_display_runs.
inline int display_run_count(tag_model_settings *s)
{
    if (!s) return 0;
    return std::min<int>(static_cast<int>(s->display_run_count), max_display_runs);
}
