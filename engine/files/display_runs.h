// The display runs of a model: at most 16 loaded runs that graphs, tables and sketch values
// show and compare, kept in the model's settings record with their combined time range,
// and the model-state fields of the record that go with them.
//
// Settings record (bytes):
//   328  f64 shown start   336 f64 shown end   344 f64 value time
//   360  16 entries of tag_display_run_entry (48 bytes each)
//   1376 u32 entry count
//   1664 tag_model_state_fields (below)
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"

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
int display_run_count(tag_model_settings *s);

// Engine preference: new runs go first in the list (on at engine start, off in live mode).
extern uint8_t new_runs_first;

// Adds the run data file run_name (".ydfx" added without a known extension; relative to the
// model's folder) to the model's list. position: 1 or more first; 0 by the rules; -1 only
// when no entry of that name exists; -2 as 0 without new_runs_first. quiet suppresses every
// message. 1 added; 0 not (full list 1921, run not found 1922, no saved points 1923, a kind
// that cannot be shown 1924, each kind 8; lock time-out without a message). A same-name
// entry is replaced at its place; when the new run is refused it stays removed.
int add_display_run(model_hnd model, int position, const char *run_name, int quiet, int keep_caches);

// mode 0 recomputes the range; 1 moves the named entries (exact names) to the front as the
// selected block; 2 toggles each in or out of the selected block; above 2 as 1 but gives 0
// at the first name not found; negative removes them (names compared without case) and
// unloads their runs, -1 to -4 reporting "Lost the run %s", -5 and below silent (-5 gives
// 1 without recomputing). 1, or 0 when nothing was done (null model, count 0 for mode 0).
int set_display_runs(model_hnd model, int mode, const char *const *names, int count);

// Re-attaches entries to loaded runs (loading files again); drops those that cannot be found.
void relink_display_runs(tag_model_settings *settings);
// Rewrites the names relative to the current model folder (after a save elsewhere).
void rebase_display_run_names(tag_model_settings *settings);
// Fills names (scratch texts, relative to the model folder) and kinds (the loaded runs'
// kind letters), each with room for 16, for the current model. The entry count; 0 with
// message 1927 (kind 7, unless quiet) when the list is empty.
int collect_display_run_names(int quiet, const char **names, char *kinds);
