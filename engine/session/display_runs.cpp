// The display-run list of a model: adding, removing, reordering and re-attaching entries,
// and the combined time range with its effect on the shown time window.
#include "engine/session/display_runs.h"
#include "engine/runtime/gui_services.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/names.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/value_caches.h"
#include "engine/runtime/live_state.h"

namespace {

// Keeps a model's list of shown runs in its settings block, together with the size of the selected
// block at the front of the list, the combined time range and the shown time window. Adding loads
// the run, inserts its entry, works out the entry's range and then calls set_display_runs to
// combine all ranges and clamp the window. List changes made by these two run under the value
// cache lock, which is released before the windows are refreshed. An entry refers to its run by
// table index and serial, so a reused index can be noticed and the run found again by name.
constexpr uint32_t name_spare = 10;
constexpr double float_max = 3.4028235e38;
constexpr double default_end = 100;
constexpr int8_t quiet_level = 20;

// Gives an empty text for an entry without a name, so callers may compare it directly.
const char *entry_name(tag_model_settings *s, int i)
{
    const char *name = settings_heap_text(s, display_run_entry(s, i)->name);
    return name ? name : "";
}

// Returns 0 when the index holds no run. The record got from get_run has to be given back with
// release_run.
uint16_t serial_of_run(int index)
{
    tag_run_rec *r = get_run(index);
    if (!r) return 0;
    uint16_t serial = run_serial_of(r);
    release_run(r);
    return serial;
}

// The test for 0 comes first because strchr also finds the terminating NUL and would accept a run
// without a kind.
bool showable_kind(char kind) { return kind && strchr("RrPpSsA", kind); }

// The run's title, the text stored in its header; empty when it has none.
std::string run_title(int index)
{
    tag_run_rec *r = get_run(index);
    if (!r) return "";
    // strnlen bounds the read, as a title may fill the whole header field without a NUL.
    std::string title(r->header.text, strnlen(r->header.text, sizeof r->header.text));
    release_run(r);
    while (!title.empty() && strchr(" \t", title.back())) title.pop_back();
    return title;
}

// "Loaded FILE: TITLE", the file by the name its entry is listed under (the name given,
// with the run-file extension it may lack), the title only when the run has one.
void report_run_loaded(const char *name, int run)
{
    const std::string title = run_title(run);
    if (title.empty()) report(0, msg_info, GetResourceString(msg_run_loaded_untitled), name);
    else report(0, msg_info, GetResourceString(msg_run_loaded), name, title.c_str());
}

// Removes entry i: its name freed, later entries move up, the selected block shrinks when
// the entry lay in it.
void remove_entry(tag_model_settings *s, int i)
{
    tag_display_run_entry *e = display_run_entry(s, i);
    // The name is freed while its offset is still in the entry; the move below overwrites it.
    if (e->name) hblk_heap_free(settings_heap(s), e->name);
    int n = display_run_count(s);
    // With four entries and i = 1, entries 2 and 3 move to 1 and 2, and slot 3 is cleared.
    memmove(e, e + 1, sizeof *e * static_cast<size_t>(n - i - 1));
    memset(display_run_entry(s, n - 1), 0, sizeof *e);
    s->display_run_count = static_cast<uint32_t>(n - 1);
    tag_model_state_fields *f = model_state_fields(s);
    if (i < f->selected_count) f->selected_count--;
}

// Moves entry from to index to, the entries between shifting by one.
void move_entry(tag_model_settings *s, int from, int to)
{
    if (from == to) return;
    // The entry is copied out first because the shift overwrites its slot. From 3 to 1, entries 1
    // and 2 move to 2 and 3 and the copy lands at 1.
    tag_display_run_entry keep = *display_run_entry(s, from);
    if (from < to) memmove(display_run_entry(s, from), display_run_entry(s, from + 1), sizeof keep * (to - from));
    else memmove(display_run_entry(s, to + 1), display_run_entry(s, to), sizeof keep * (from - to));
    *display_run_entry(s, to) = keep;
}

int find_entry(tag_model_settings *s, const char *name, bool exact)
{
    for (int i = 0; i < display_run_count(s); i++) {
        const char *have = entry_name(s, i);
        if (exact ? strcmp(have, name) == 0 : compare_nocase(have, name) == 0) return i;
    }
    return -1;
}

char *with_run_extension(const char *name)
{
    return file_kind_of(name, -1) < 0 ? change_extension(name, file_kind_run_data_x, 1) : scratch_strdup(name);
}

// The time range of a loaded run, as an entry keeps it.
void entry_range(model_hnd model, tag_model_settings *s, int run, const char *resolved, tag_display_run_entry *e)
{
    int64_t points = run_time_count(run);
    // At least one element, so the buffers are never empty. The dataset branch below uses the same
    // two for one variable after another.
    std::vector<float> values(static_cast<size_t>(std::max<int64_t>(points, 1)));
    std::vector<float> times(values.size());
    double start = 0, end = 0, step = 0;
    if (run_kind(run) != 'A') {
        double first = 0, last = 0;
        int64_t n = get_run_series("Time", "Time", run, values.data(), times.data(), &first, &last, nullptr);
        start = first;
        end = last;
        float saveper = 0;
        // Without this constant step stays 0 and is derived from the number of points at the end.
        if (get_run_constant("SAVEPER", run, &saveper)) step = saveper;
        e->start = start;
        e->end = end;
        e->first_saved = start;
        e->last_saved = end;
        // The values saved for Time can only widen the saved range beyond the range reported for
        // the series, never narrow it.
        if (n > 0) {
            e->first_saved = std::min<double>(e->first_saved, values[0]);
            e->last_saved = std::max<double>(e->last_saved, values[static_cast<size_t>(n - 1)]);
        }
    } else {
        // Starts with an inverted range, so that the first time base found replaces both ends.
        start = float_max;
        end = -float_max;
        tag_run_rec *r = get_run(run);
        model_hnd run_model = r ? run_model_of(r) : nullptr;
        std::vector<std::string> names;
        if (tag_model_block *rm = model_head(run_model)) {
            for (int32_t i = 0; i < rm->symbol_count; i++) {
                uint32_t sym = rm->sorted_symbols[i];
                tag_sym_entry *entry = sym_entry(run_model, sym);
                const char *name = symbol_name_text(run_model, sym);
                if (!entry || !name || !*name || entry->type == GROUP || entry->type == TIME_BASE) continue;
                if (strcmp(name, "Time") == 0) continue;
                // The names are copied because they are used after the run has been released.
                names.emplace_back(name);
            }
        }
        if (r) release_run(r);
        for (std::string &name : names) {
            // Looked up in the model that shows the run, not in the run's own: the shown model
            // decides which variables are time bases.
            uint32_t sym = find_symbol(model, name.data(), 0);
            tag_sym_entry *entry = sym_entry(model, sym);
            // only the model's time bases give a dataset its range; its other variables are
            // the data themselves, which every import writes, so they pass without a word
            if (!entry || entry->type != TIME_BASE) continue;
            double first = 0, last = 0;
            int64_t n = get_run_values(name.c_str(), "Time", run, values.data(), times.data(), &first, &last);
            float scale = entry->range_max, offset = entry->range_min;
            // A time base without values or with scale 0 is passed over; the latter would divide
            // by zero.
            if (n <= 0 || scale == 0) continue;
            auto [lo, hi] = std::minmax_element(values.begin(), values.begin() + n);
            // Stored values are turned back into model time. With scale 12 and offset 0, values
            // from 24 to 60 give the range 2 to 5.
            start = std::min(start, static_cast<double>(static_cast<float>((*lo - offset) / scale)));
            end = std::max(end, static_cast<double>(static_cast<float>((*hi - offset) / scale)));
        }
        if (!(start < end)) {
            start = 0;
            end = default_end;
            model_state_fields(s)->range_invalid = 1;
        }
        e->start = e->first_saved = start;
        e->end = e->last_saved = end;
    }
    // A saved step comes first, then the span divided by the gaps: 0 to 50 with 101 points gives
    // 0.5. The checks before the division keep the step above zero.
    if (step > 0) e->step = step;
    else if (points > 1 && e->end > e->start) e->step = (e->end - e->start) / static_cast<double>(points - 1);
    else e->step = 1;
}

// Shown window after an entry was added: the first entry shows the whole range; later
// ones widen the window where they reach past it.
void widen_window(tag_model_settings *s, int position, const tag_display_run_entry *e, double old_start,
                  double old_end)
{
    tag_model_state_fields *f = model_state_fields(s);
    double shown_start = settings_value<double>(s, settings_axis_start_byte);
    double shown_end = settings_value<double>(s, settings_axis_end_byte);
    double value_time = settings_value<double>(s, settings_current_time_byte);
    // A lone entry added at position 0 leaves a window that has a positive width as it is, apart
    // from the widening below.
    if (display_run_count(s) == 1 && (position != 0 || !(shown_start < shown_end))) {
        shown_start = f->range_start;
        shown_end = value_time = f->range_end;
        if (f->range_invalid) value_time = shown_start;
    } else {
        if (old_start > e->start) shown_start = e->start;
        if (e->end > old_end) {
            // Compared before shown_end changes. With an old range, window end and current time of
            // 100, a run to 150 takes both to 150; a current time of 60 stays.
            bool together = shown_end == value_time;
            shown_end = e->end;
            if (together) value_time = f->range_invalid ? shown_start : shown_end;
        }
    }
    set_settings_value<double>(s, settings_axis_start_byte, shown_start);
    set_settings_value<double>(s, settings_axis_end_byte, shown_end);
    set_settings_value<double>(s, settings_current_time_byte, value_time);
}

// Unlocks at the end of the scope, or earlier through release. held is false after a wait that
// timed out and after a release, so the mutex is unlocked once at most.
struct lock_guard {
    pthread_mutex_t *mutex;
    bool held;
    void release()
    {
        if (held) pthread_mutex_unlock(mutex);
        held = false;
    }
    ~lock_guard() { release(); }
};

}  // namespace

// Returns 1 when the entry was added, otherwise 0. A run already listed is replaced, except with
// display_run_if_new, where the list stays as it is. quiet silences the messages but changes no
// result.
int add_display_run(model_hnd model, int position, const char *run_name, int quiet, int keep_caches)
{
    tag_model_settings *s = settings_of(model);
    if (!s || !run_name) return 0;
    lock_guard lock{value_cache_lock(), lock_with_timeout(value_cache_lock(), value_cache_lock_ms) == 1};
    if (!lock.held) return 0;
    tag_model_state_fields *f = model_state_fields(s);
    // Cleared before the range is worked out; entry_range sets it again for a dataset without a
    // usable range.
    f->range_invalid = 0;
    std::string given = run_name;
    while (!given.empty() && strchr(" \t\n\r", given.back())) given.pop_back();

    if (display_run_count(s) >= max_display_runs) {
        if (!quiet) report(0, msg_box_error, GetResourceString(msg_list_full), max_display_runs);
        return 0;
    }
    const char *folder = settings_heap_text(s, settings_lines(s)->folder_text);
    char *full = nullptr;
    char *resolved = join_path(folder && *folder ? folder : nullptr, given.c_str(), nullptr, nullptr, &full);
    if (!resolved || !full) return 0;
    // Both forms get the extension, so that the name stored in the entry and the path used for
    // loading mean the same file.
    char *name = with_run_extension(resolved);
    full = with_run_extension(full);

    int replaced = -1;
    if (int i = find_entry(s, name, false); i >= 0) {
        if (position == display_run_if_new) return 0;
        // Copied because remove_entry overwrites the slot, and the run index and serial are still
        // needed.
        tag_display_run_entry old = *display_run_entry(s, i);
        remove_entry(s, i);
        // Unloads only if the table index still holds the run this entry was made for. The cast
        // matches the signed field: serial 40000 is kept as -25536.
        if (old.serial == static_cast<int16_t>(serial_of_run(old.run_index))) unload_run(old.run_index);
        replaced = i;
    }

    int run;
    {
        // Loading a run checks the run's own model copy, which resets the message counts:
        // the caller's counts (an error of the run just made) are kept, and what other
        // threads count meanwhile survives. quiet covers the
        // loader's messages too, so that a missing run named in a model file is no error,
        // even while a batch caller asks to see every message.
        message_count_keeper keep;
        // Being optional, the two scopes open only for a quiet call. They close at the end of the
        // block, right after the load.
        std::optional<quiet_level_scope> hush;
        std::optional<every_message_scope> not_every;
        if (quiet) {
            hush.emplace(quiet_level);
            not_every.emplace(0);
        }
        run = find_run(full);
    }
    // Serves only as a flag: null means that the run can be shown. The order of the tests matters,
    // since the later ones need a valid run index.
    const char *problem = nullptr;
    if (run < 0) {
        if (!quiet) report(0, msg_box_error, GetResourceString(msg_run_not_found), name, full);
        problem = "";
    } else if (run_time_count(run) == 0) {
        if (!quiet) report(0, msg_box_error, GetResourceString(msg_run_empty), name);
        problem = "";
    } else if (!showable_kind(run_kind(run))) {
        if (!quiet) report(0, msg_box_error, GetResourceString(msg_run_kind), run_kind(run), resolved);
        problem = "";
    }
    if (problem) {
        if (run >= 0) unload_run(run);
        // An entry being replaced has already been removed by now, so the display values are reset
        // on this path too.
        reset_display_values(-1, values_live, 0);
        return 0;
    }
    if (!quiet && !session_preferences().toolkit_gui) report_run_loaded(name, run);

    int n = display_run_count(s);
    int index = n;
    // A forced front position wins, then the place of the replaced entry, then the preference,
    // then the end. The preference counts from 1: a value of 3 with one entry listed gives min(1,
    // 2) = 1, the end.
    if (position >= display_run_first) index = 0;
    else if (replaced >= 0) index = replaced;
    else if (session_preferences().new_run_position && position != display_run_last)
        index = std::min(n, session_preferences().new_run_position - 1);
    // Room for one more entry is certain, because a full list was turned away above.
    memmove(display_run_entry(s, index + 1), display_run_entry(s, index), sizeof(tag_display_run_entry) * (n - index));
    s->display_run_count = static_cast<uint32_t>(n + 1);
    // Adding an entry ends the selection.
    f->selected_count = 0;
    tag_display_run_entry *e = display_run_entry(s, index);
    memset(e, 0, sizeof *e);
    e->run_index = static_cast<int16_t>(run);
    uint32_t name_off = hblk_heap_add_string(settings_heap(s), name, 0);
    // Fetched again after the heap call, so the writes below do not rely on a pointer taken before
    // it.
    e = display_run_entry(s, index);
    e->name = name_off;
    e->serial = static_cast<int16_t>(serial_of_run(run));

    // True when the run shown at this moment was reloaded into its old place. In live mode its
    // cached values are then left alone.
    bool same_in_place = keep_caches && replaced >= 0 && replaced == index &&
                         sketch_values.current_display_run == replaced;
    if (!(live_mode_on() && same_in_place)) reset_display_values(-1, values_live, 0);
    // Has to come before set_display_runs below, which takes the same lock itself.
    lock.release();

    // Filled apart from the entry, so only the times and the step are copied over; name, run index
    // and serial stay.
    tag_display_run_entry range{};
    {
        message_count_keeper keep;
        entry_range(model, s, run, resolved, &range);
    }
    e = display_run_entry(s, index);
    e->first_saved = range.first_saved;
    e->start = range.start;
    e->last_saved = range.last_saved;
    e->end = range.end;
    e->step = range.step;

    // Read before the recompute replaces them: widen_window needs the old range to tell whether
    // the new run reaches past it.
    double old_start = f->range_start, old_end = f->range_end;
    bool invalid = f->range_invalid;
    set_display_runs(model, display_runs_recompute, nullptr, 0);
    if (invalid) f->range_invalid = 1;
    // Comes after the recompute, which clamps the window to the combined range and would otherwise
    // work on the widened one.
    widen_window(s, position, display_run_entry(s, index), old_start, old_end);
    refresh_control_panel(0);

    if (live_mode_on() && keep_caches) {
        if (!same_in_place) reset_display_values(index, values_live, 0);
        refresh_datasets_list();
    } else if (!live_mode_on()) {
        refresh_sketch_values();
    }
    return 1;
}

// Negative modes remove the named entries and unload their runs, modes from display_runs_front up
// reorder, and display_runs_recompute only renews range and window. Returns 0 for unusable
// arguments, when the lock is not got, or when a reorder other than a toggle misses a name.
int set_display_runs(model_hnd model, int mode, const char *const *names, int count)
{
    tag_model_settings *s = settings_of(model);
    if (!s || (count == 0 && mode != display_runs_recompute) || (count > 0 && !names)) return 0;
    tag_model_state_fields *f = model_state_fields(s);
    lock_guard lock{value_cache_lock(), lock_with_timeout(value_cache_lock(), value_cache_lock_ms) == 1};
    if (!lock.held) return 0;

    if (mode < 0) {
        for (int k = 0; k < count; k++) {
            int i = find_entry(s, names[k], false);
            if (i < 0) {
                if (mode > display_runs_remove_silent) report(0, msg_box_internal, "Lost the run %s", names[k]);
                continue;
            }
            // Read before the removal, after which index i belongs to the next entry.
            int run = display_run_entry(s, i)->run_index;
            remove_entry(s, i);
            unload_run(run);
        }
        // Leaves before the range and window are renewed, and refreshes no window.
        if (mode == display_runs_remove_silent) return 1;
    } else if (mode >= display_runs_front) {
        for (int k = 0; k < count; k++) {
            // Reordering matches upper and lower case exactly, while removal ignores case.
            int i = find_entry(s, names[k], true);
            if (i < 0) {
                // Names handled before the missing one keep their new places.
                if (mode > display_runs_toggle) return 0;
                report(0, msg_box_internal, "Lost the run %s", names[k]);
                continue;
            }
            if (mode != display_runs_toggle) {
                // Each name goes to its own position in the given order: A B C with the names C, B
                // becomes C B A, with two selected.
                move_entry(s, i, std::min(k, display_run_count(s) - 1));
            } else if (i >= f->selected_count) {
                // An unselected entry joins the end of the selected block. With A B C D and two
                // selected, toggling D gives A B D C and three selected.
                move_entry(s, i, f->selected_count);
                f->selected_count++;
            } else {
                // A selected entry moves to the last place of the block, which then shrinks past
                // it. Toggling A in A B D C with three selected gives B D A C and two.
                move_entry(s, i, f->selected_count - 1);
                f->selected_count--;
            }
        }
        if (mode != display_runs_toggle) f->selected_count = std::min(count, display_run_count(s));
    }

    int n = display_run_count(s);
    // Also taken after a removal, since the removed run may have set one end of the range.
    if (mode <= display_runs_recompute) {
        f->range_start = f->range_first_saved = float_max;
        f->range_end = f->range_last_saved = -float_max;
        for (int i = 0; i < n; i++) {
            tag_display_run_entry *e = display_run_entry(s, i);
            // by value: the records are packed, and std::min/max would bind references to
            // misaligned doubles
            double start = e->start, first_saved = e->first_saved, end = e->end, last_saved = e->last_saved;
            f->range_start = std::min(double{f->range_start}, start);
            f->range_first_saved = std::min(double{f->range_first_saved}, first_saved);
            f->range_end = std::max(double{f->range_end}, end);
            f->range_last_saved = std::max(double{f->range_last_saved}, last_saved);
        }
        if (n > 0) f->range_step = display_run_entry(s, 0)->step;
        // Holds for an empty list, whose extremes are still inverted, as well as for a range
        // without width.
        if (!(f->range_start < f->range_end)) {
            f->range_start = f->range_first_saved = 0;
            f->range_end = f->range_last_saved = default_end;
            f->range_step = 1;
            f->range_invalid = 1;
        }
    } else if (n > 0) {
        // Reordering leaves the combined range alone, but the step follows whichever entry is now
        // first.
        f->range_step = display_run_entry(s, 0)->step;
    }

    double shown_start = settings_value<double>(s, settings_axis_start_byte);
    double shown_end = settings_value<double>(s, settings_axis_end_byte);
    double value_time = settings_value<double>(s, settings_current_time_byte);
    // An end outside the range, or at its very start, goes to the range's end. For 0 to 100, an
    // end of 150 or of 0 becomes 100, and a start of 100 becomes 0.
    if (shown_end > f->range_end || !(shown_end > f->range_start)) shown_end = f->range_end;
    if (value_time > f->range_end || !(value_time > f->range_start)) value_time = f->range_end;
    if (shown_start < f->range_start || !(shown_start < f->range_end)) shown_start = f->range_start;
    set_settings_value<double>(s, settings_axis_start_byte, shown_start);
    set_settings_value<double>(s, settings_axis_end_byte, shown_end);
    set_settings_value<double>(s, settings_current_time_byte, value_time);
    lock.release();

    // The pages and the title belong to the current model; for another model only its settings
    // change.
    if (model == current_model()) {
        std::vector<const char *> list;
        for (int i = 0; i < n; i++) list.push_back(scratch_strdup(entry_name(s, i)));
        fill_datasets_page(list.data(), n, f->selected_count);
        refresh_control_panel(0);
        update_main_window_title(nullptr);
        if (count > 0) refresh_sketch_values();
    }
    return 1;
}

void relink_display_runs(tag_model_settings *s)
{
    // With an empty run table the entries are left as they are, not removed.
    if (!s || run_table_count() == 0) return;
    // i advances only past an entry that stays, because a removal brings the next entry to the
    // same index.
    for (int i = 0; i < display_run_count(s);) {
        tag_display_run_entry *e = display_run_entry(s, i);
        tag_run_rec *r = get_run(e->run_index);
        bool same = false;
        if (r) {
            // The index alone is not enough, as another run may have taken it; the serial must
            // match too.
            same = run_serial_of(r) == static_cast<uint16_t>(e->serial) && r->header.kind != 0;
            release_run(r);
        }
        if (same) {
            i++;
            continue;
        }
        // The stored name is the second way to the run. An entry that cannot be found by it either
        // is dropped.
        int run = find_run(with_run_extension(entry_name(s, i)));
        if (run >= 0) {
            e = display_run_entry(s, i);
            e->run_index = static_cast<int16_t>(run);
            e->serial = static_cast<int16_t>(serial_of_run(run));
            i++;
        } else {
            remove_entry(s, i);
        }
    }
}

void rebase_display_run_names(tag_model_settings *s)
{
    if (display_run_count(s) == 0) return;
    for (int i = 0; i < display_run_count(s); i++) {
        tag_run_rec *r = get_run(display_run_entry(s, i)->run_index);
        if (!r) continue;
        // Copied before the release, since the path is read from the run record.
        std::string path = run_path_of(r) ? run_path_of(r) : "";
        release_run(r);
        char *name = join_path(nullptr, path.c_str(), nullptr, nullptr, nullptr);
        if (name) set_settings_text(s, &display_run_entry(s, i)->name, name, name_spare);
    }
    // Refills the list page with the new names; with count 0 it does not redraw the sketch values.
    set_display_runs(current_model(), display_runs_recompute, nullptr, 0);
    refresh_datasets_list();
}

int collect_display_run_names(model_hnd model, int quiet, const char **names, char *kinds)
{
    tag_model_settings *s = settings_of(model);
    int n = display_run_count(s);
    if (n == 0) {
        if (!quiet) report(0, msg_box_warning, "%s", GetResourceString(msg_no_runs));
        return 0;
    }
    // Either array may be null. One that is given needs room for every listed run. The names are
    // scratch copies, independent of the settings.
    for (int i = 0; i < n; i++) {
        if (names) names[i] = scratch_strdup(path_is_below(nullptr, entry_name(s, i)));
        if (kinds) kinds[i] = run_kind(display_run_entry(s, i)->run_index);
    }
    return n;
}
