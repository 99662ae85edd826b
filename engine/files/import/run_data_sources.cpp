// Data-file lists, data-source ids and the data series of the running model.
#include "engine/files/import/run_data_sources.h"

#include <strings.h>

#include <filesystem>
#include <string>

#include "engine/files/import/data_snapshot_cache.h"
#include "engine/files/import/data_sources.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/rundata/loaded_runs.h"

namespace {

// Holds the state behind the data series of one simulation run: the named sources with their byte
// ids, the series set, and a list of entries pointing into that set. setup_run_data_series turns a
// comma-separated list into loaded runs and fills the set; reset_run_data_series and
// update_run_data_series then put values into the caller's array, with a cache that can replay
// them; end_run_data_series drops everything. Pointers handed out refer to this state, so they
// must not be used after the next setup or end.
constexpr size_t max_sources = 255;  // ids are bytes

// Process-wide, like the engine state they stand for: one simulation runs at a time and
// its worker thread alone touches them between run setup and run end.
struct tag_run_data {
    std::vector<std::string> source_names{"dummy"};  // id 0 is no source
    tag_data_series_set set;
    // Each entry points into the map and values of an element of set, so the list has to be
    // cleared or rebuilt whenever set is replaced.
    std::vector<tag_data_series_entry> entries;
};

tag_run_data &run_data()
{
    static tag_run_data d;
    return d;
}

std::string full_run_name(const char *folder, const char *name)
{
    // Ids and run lookups both take their names from here, so one list entry gives the same path
    // in both. An absolute name ignores the folder.
    std::filesystem::path p(name);
    if (p.is_relative() && folder && *folder) p = std::filesystem::path(folder) / p;
    return change_extension(p.string().c_str(), file_kind_run_data_x, 0);
}

std::string trimmed(const std::string &s)
{
    // Blanks inside are kept: " a b " has a = 1 and b = 3, giving "a b". A text of blanks only
    // gives an empty string.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

uint8_t data_source_id(const char *folder, const char *file_name)
{
    std::string full = full_run_name(folder, file_name);
    std::vector<std::string> &names = run_data().source_names;
    // Starts at 1 to pass over the placeholder; names differing only in case share an id.
    for (size_t i = 1; i < names.size(); i++)
        if (strcasecmp(names[i].c_str(), full.c_str()) == 0) return static_cast<uint8_t>(i);
    // With the placeholder and 255 names the list is full, and a new name gets 0, no source. This
    // also keeps the cast below within a byte.
    if (names.size() > max_sources) return 0;
    names.push_back(full);
    return static_cast<uint8_t>(names.size() - 1);
}

const char *data_source_name(uint8_t id)
{
    const std::vector<std::string> &names = run_data().source_names;
    // Id 0 gives the placeholder name, an id not handed out gives null. The pointer holds only
    // until the list changes.
    return id < names.size() ? names[id].c_str() : nullptr;
}

// Keeps the placeholder at index 0, so the next name gets id 1 again; ids given out earlier no
// longer hold.
void free_data_source_set() { run_data().source_names.assign(1, "dummy"); }

int parse_data_run_list(const char *list, const char *folder, std::vector<int> *runs, std::vector<uint8_t> *ids,
                        int64_t *longest)
{
    runs->clear();
    ids->clear();
    *longest = 0;
    if (!list) return 0;
    std::string text = list, entry;
    std::vector<std::string> entries;
    for (size_t start = 0;;) {
        size_t comma = text.find(',', start);
        // Empty entries are skipped, so "a,,b" gives two.
        entry = trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!entry.empty()) entries.push_back(entry);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Walked from the back: "a,b,c" fills runs and ids in the order c, b, a.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        std::string full = full_run_name(folder, e->c_str());
        // a run file that cannot be opened says so itself; a file of another kind is named here
        int kind = file_kind_of(full.c_str(), -1);
        // The message alone does not end the loop; find_run decides whether the entry counts.
        if (kind != file_kind_run_data && kind != file_kind_run_data_x)
            report(0, msg_error, GetResourceString(msg_data_run_not_run_file), e->c_str());
        int run = find_run(full.c_str());
        if (run < 0) {
            // One failing entry empties both lists, so the caller never gets part of them. Source
            // ids already registered stay.
            runs->clear();
            ids->clear();
            return 0;
        }
        int64_t n = run_time_count(run);
        if (n <= 0) {
            report(0, msg_error, GetResourceString(msg_data_run_empty), e->c_str());
            runs->clear();
            ids->clear();
            return 0;
        }
        if (n > *longest) *longest = n;
        runs->push_back(run);
        // Kept parallel to runs: ids[i] is the source of runs[i].
        ids->push_back(data_source_id(folder, e->c_str()));
    }
    return static_cast<int>(runs->size());
}

int setup_run_data_series(model_hnd model, const char *data_runs, const char *folder)
{
    tag_run_data &d = run_data();
    d.set = tag_data_series_set{};
    d.entries.clear();
    free_data_cache();
    std::vector<int> runs;
    std::vector<uint8_t> ids;
    int64_t longest = 0;
    // A null or empty list is no error and sets the series up with no runs; a list that yields
    // none fails.
    if (data_runs && *data_runs && parse_data_run_list(data_runs, folder, &runs, &ids, &longest) == 0) return 0;
    int ok = setup_data_series(&d.set, model, runs.data(), ids.data(), static_cast<int>(runs.size()), 0);
    // Closed before the result is tested, so that a failed setup leaves no workbook open either.
    close_cached_workbooks(1);
    if (!ok) return 0;
    // Taken only now that the set is filled, since growing its vectors later would leave these
    // pointers dangling. Elements without values get no entry.
    for (const tag_data_element &e : d.set.elements)
        if (!e.values.empty()) d.entries.push_back({e.slot, e.map.data(), e.values.data()});
    return 1;
}

void reset_run_data_series(double *values, double time)
{
    // The cache is rewound only when data is recomputed; the series themselves are reset either
    // way.
    if (run_ctx->recompute_data) data_cache_rewind();
    reset_data_series(&run_data().set, values, time, nullptr);
}

void update_run_data_series(double *values, double time, double time_plus_half, double time_minus_half,
                            model_hnd model)
{
    // A replayed step is finished here; otherwise the values are computed and then recorded, in
    // that order, so that the cache receives the new ones.
    if (data_cache_replay(values, time)) return;
    update_data_values(&run_data().set, values, time, time_plus_half, time_minus_half, nullptr, model);
    data_cache_record(&run_data().set, values, time);
}

void run_data_series_output(const tag_data_series_entry **entries, int32_t *n_entries, const double **times,
                            int64_t *n_times)
{
    // Lends pointers without copying; an empty list gives null with a count of 0.
    tag_run_data &d = run_data();
    *entries = d.entries.empty() ? nullptr : d.entries.data();
    *n_entries = static_cast<int32_t>(d.entries.size());
    *times = d.set.times.empty() ? nullptr : d.set.times.data();
    *n_times = static_cast<int64_t>(d.set.times.size());
}

void end_run_data_series()
{
    tag_run_data &d = run_data();
    d.set = tag_data_series_set{};
    d.entries.clear();
    free_data_cache();
    // Setup does not do this, so source ids last until the run ends.
    free_data_source_set();
    close_cached_workbooks(1);
}

// The address stays the same for the whole process, but setup and end replace the contents.
tag_data_series_set *run_data_series_set() { return &run_data().set; }
