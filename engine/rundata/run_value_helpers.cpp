// Run value helpers: all values of a loaded run at one time, and writing value blocks.
#include "engine/rundata/run_value_helpers.h"

#include <pthread.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"

namespace {

// Picks one saved time of a run and collects the value of every slot there, and writes value
// arrays back in the run's own width. run_values_at_time takes the shared run lock and the run,
// lets fill_values do the work, then gives both back in reverse order. fill_values needs the
// complete time axis first, because the index time_index finds in it is used for every slot's
// series.
constexpr int run_data_lock_ms = 500;
constexpr double float_max = 3.4028234663852886e38;

// Index of the saved time nearest to time; -1 when time lies outside the run.
int64_t time_index(const std::vector<double> &t, double time, int mode)
{
    int64_t n = static_cast<int64_t>(t.size());
    if (n == 0) return -1;
    // Half the average spacing, roughly: saved times 0 to 10 in steps of 1 give 10 / 22, about
    // 0.45, so 10.4 still counts as the last time and 10.5 does not.
    double tolerance = (t[n - 1] - t[0]) / (2.0 * n);
    int64_t i = 0;
    while (i < n && !(t[i] > time)) i++;
    if (i == n) return time - t[n - 1] <= tolerance ? n - 1 : -1;
    // An early time is refused in mode 0 alone; the other modes take the first saved time however
    // early it is.
    if (i == 0) return mode == 0 && t[0] - time > tolerance ? -1 : 0;
    // A tie goes to the later time: 2.5 between 2 and 3 gives the index of 3.
    return time - t[i - 1] < t[i] - time ? i - 1 : i;
}

int64_t fill_values(model_hnd values_model, tag_run_rec *r, double *values, int mode, double time)
{
    std::vector<double> t(static_cast<size_t>(r->header.n_saved));
    const tag_series_descriptor *axis = run_saved_axis(r);
    if (!axis || copy_axis_f64(r, axis, t.data()) != static_cast<int64_t>(t.size())) return 0;
    int64_t index = time_index(t, time, mode);
    if (index < 0) return 0;
    if (mode == 1) this_session().last_time_index = static_cast<int32_t>(index + 1);

    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    int64_t n = mode == 0 ? static_cast<int64_t>(m->level_slot_count) : run_slot_count(r);
    tag_model_block *current = model_head(values_model);
    const uint8_t *model_types = current ? current->slot_types : nullptr;
    int64_t model_slots = current ? static_cast<int64_t>(current->level_slot_count + current->aux_slot_count) : 0;
    std::vector<double> series(t.size());
    for (int64_t s = 0; s < n; s++) {
        int type = r->type_bytes ? int{r->type_bytes[s]} : int{AUXILIARY};
        // These types take the run model's stored value, whatever the time. Without a value_vector
        // they fall through to the saved series.
        if (mode != 2 && type >= INITIAL && type <= LAST_LEVOFF) {
            if (model_types && s < model_slots && model_types[s] != type)
                report(0, msg_error, GetResourceString(msg_type_differs), slot_display_name(model, s),
                       static_cast<double>(static_cast<float>(t[index])));
            if (m->value_vector) {
                values[s] = m->value_vector[s];
                continue;
            }
        }
        int64_t got = read_slot_saved_f64(r, s, series.data());
        // A series that ends before the chosen time gives the missing value: 3 values cover
        // indexes 0 to 2, so index 3 has none.
        values[s] = got > index ? series[index] : missing_value;
    }
    return n;
}

}  // namespace

int64_t run_values_at_time(model_hnd model, int run, double *values, int mode, double time)
{
    if (!lock_with_timeout(&GV.run_values_mutex, run_data_lock_ms)) return 0;
    tag_run_rec *r = get_run(run);
    int64_t n = r ? fill_values(model, r, values, mode, time) : 0;
    release_run(r);
    pthread_mutex_unlock(&GV.run_values_mutex);
    return n;
}

int64_t write_value_block(int file, const tag_run_rec *run, int64_t count, int64_t offset, const double *values)
{
    if (!run || !run_version_known(run->header.version) || count < 0) return 0;
    if (file_seek(file, offset, 0) < 0) return 0;
    if (run_element_width(&run->header) == 8) return file_write(file, values, count * 8);
    std::vector<float> narrow(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; i++) {
        double v = values[i];
        // Clamping comes before the cast because a double beyond the float range has no defined
        // conversion: 1e39 becomes float_max. A NaN fails both comparisons and stays a NaN.
        narrow[i] = static_cast<float>(v > float_max ? float_max : v < -float_max ? -float_max : v);
    }
    return file_write(file, narrow.data(), count * 4);
}

int is_nan(double x) { return std::isnan(x) ? 1 : 0; }

int value_is_nan(double x) { return is_nan(x); }
