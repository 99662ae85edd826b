// Reading series, one-value slots, lookups and values at a time out of loaded runs.
#include "engine/rundata/run_series.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/value_arrays.h"

namespace {

// The largest finite float, kept as a double so that range tests happen before a value is cast
// down.
constexpr double float_max = 3.4028234663852886e38;
// Tests on narrowed values compare with this constant and not with missing_value, because the cast
// may round.
constexpr float missing_f32 = static_cast<float>(missing_value);

// Releases a record when the reader leaves, whichever way.
struct run_hold {
    // Null when the run could not be taken, so a user of the hold tests r before reading through
    // it. align_two_runs holds both runs while the readers it calls take the same indexes again,
    // so holds on one run must be able to nest.
    tag_run_rec *r;
    explicit run_hold(int index) : r(get_run(index)) {}
    ~run_hold() { release_run(r); }
    run_hold(const run_hold &) = delete;
    run_hold &operator=(const run_hold &) = delete;
};

// Kinds whose slots carry values over the saved times. Kind 'A' is left out on purpose: it is read
// by get_run_values, which has its own layout and its own time base.
bool series_kind(char kind)
{
    return kind == 'R' || kind == 'S' || kind == 'P' || kind == 'r' || kind == 's' || kind == 'p';
}
// Relies on the order of the node codes: whatever lies between INITIAL and LAST_LEVOFF counts as
// having one value per run. A code added inside that range changes how its slots are read here.
bool one_value_type(int type) { return type >= INITIAL && type <= LAST_LEVOFF; }
bool data_type(int type) { return type == EXG || type == EXG_DYNAMIC || type == DATA_EQ; }
// A null axis means Time, so callers may leave the axis out and no rescaling takes place.
bool is_time_axis(const char *axis) { return !axis || compare_nocase(axis, "Time") == 0; }

// Casts one value down for the f32 readers. NaN becomes missing silently; 1e39 or an infinity
// becomes missing and sets the flag. The flag is never cleared here, so a caller starts it at 0
// and passes the same one for a whole series.
float narrow(double v, int *overflow)
{
    if (std::isnan(v)) return missing_f32;
    if (v > float_max || v < -float_max) {
        // The missing value may itself lie outside the float range; it is not an overflow and must
        // not raise the warning.
        if (v != missing_value && overflow) *overflow = 1;
        return missing_f32;
    }
    return static_cast<float>(v);
}

// Called once after a series is read, so a thousand values out of range give one warning.
void report_overflow(int overflow)
{
    if (overflow) report(0, msg_warning, "%s", GetResourceString(msg_single_precision_range));
}

// The length is found by seeking to the end, so the old position is put back for callers that are
// in the middle of a block.
int64_t file_length_of(int file)
{
    int64_t here = file_seek(file, 0, 1);
    int64_t end = file_seek(file, 0, 2);
    if (here >= 0) file_seek(file, here, 0);
    return end;
}

int slot_type_of(const tag_run_rec *r, int64_t slot)
{
    // 0 stands for "no such slot" and callers test for it. A run without a type table reports
    // AUXILIARY for each slot in range.
    if (slot < 0 || slot >= run_slot_count(r)) return 0;
    return r->type_bytes ? int{r->type_bytes[slot]} : int{AUXILIARY};
}

// A data variable's slot-table entry is the position of its data-series block, or, when
// the run kept no own points for it, its value at the last save.
bool entry_is_position(const tag_run_rec *r, uint64_t entry, int64_t file_length)
{
    // Positions start behind the slot table, which has 8 bytes per slot. With value_area_off 1000
    // and 50 slots the limit is 1400: entry 1400 is a position, 1399 is not. The bits of the
    // double 1.0 read as an integer of about 4.6e18, far beyond a file's length, so such an entry
    // is taken as a value.
    uint64_t value_part = r->header.value_area_off + static_cast<uint64_t>(run_slot_count(r)) * 8;
    return entry >= value_part && entry < static_cast<uint64_t>(file_length);
}

// The value of a one-value slot: its slot-table entry, or the start-value table.
bool one_value_of(const tag_run_rec *r, int64_t slot, double *out)
{
    // The entry holds the bits of a double, not a position, so it is copied bytewise and not
    // converted. Runs without a slot table, or with one_values_from_start set, keep these values
    // in the start-value table instead.
    if (r->slot_table && !r->header.one_values_from_start) {
        memcpy(out, &r->slot_table[slot], 8);
        return true;
    }
    return read_start_value(r->header.file_index, r, r->header.start_values_off, slot, out) > 0;
}

// The symbol of an axis name in the run's model, else in the current model; it must be a
// time base there. Its offset and scale; false when neither model has it.
bool axis_scale(model_hnd run_model, const char *axis, double *offset, double *scale)
{
    // The run's own model comes first, so its definition of the axis wins over the current
    // model's. get_run_values passes null as run model to have the current model alone decide.
    for (model_hnd model : {run_model, current_model()}) {
        if (!model) continue;
        // The lookup works on a scratch copy, made anew for each model, so the caller's const name
        // stays untouched.
        char *name = scratch_strdup(axis);
        tag_sym_entry *e = sym_entry(model, find_symbol(model, name, 0));
        // For a time base the two range fields hold the conversion: axis value = scale * time +
        // offset.
        if (e && e->type == TIME_BASE) {
            *offset = e->range_min;
            *scale = e->range_max;
            return true;
        }
    }
    return false;
}

// The data-series block of a data variable at entry: count c, a mask over the N data
// times, c values. Missing values fill the cleared places when keep_missing is set.
int64_t read_data_series(tag_run_rec *r, uint64_t entry, float *values, float *times, double *first, double *last,
                         int keep_missing, int *overflow)
{
    // Returns the number of points put out, or 0 on a bad block. With values null it only answers
    // whether some stored value differs from zero, as 1 or 0.
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    int64_t big_n = h->n_data_times, c = 0;
    const tag_series_descriptor *axis = run_data_axis(r);
    // The mask has one bit per data time, so an axis of another length than the header's N could
    // not be matched to it.
    if (!axis || axis->count != big_n || big_n <= 0) return 0;
    // The count is bounded by N before it sizes a buffer or a read.
    if (file_seek(file, static_cast<int64_t>(entry), 0) < 0 || !read_value_count(file, h, &c) || c < 0 || c > big_n)
        return 0;
    int64_t mask_bytes = run_mask_bytes(big_n);
    std::vector<uint8_t> mask(static_cast<size_t>(mask_bytes));
    if (!rundata_read_exact(file, mask.data(), mask_bytes)) return 0;
    int64_t taken = 0;
    // The copy loop below takes one stored value per set bit, so the number of set bits must equal
    // c, or it would run past the values read.
    for (int64_t i = 0; i < big_n; i++)
        if (mask[i / 8] & (1u << (i % 8))) taken++;
    if (taken != c) return 0;
    std::vector<float> stored(static_cast<size_t>(c > 0 ? c : 1));
    // No seek here: the values follow the mask directly, and the file already stands there after
    // the count and the mask.
    if (c > 0 && read_run_floats(file, r, c, 0, stored.data(), 2, 0, overflow) <= 0) return 0;
    std::vector<double> axis_values(static_cast<size_t>(big_n));
    copy_axis_f64(r, axis, axis_values.data());
    if (!values) {
        for (int64_t i = 0; i < c; i++)
            if (stored[i] != 0) return 1;
        return 0;
    }
    int64_t count = 0, k = 0;
    // With N = 5, bits 1, 2 and 4 set and stored values 7, 8, 9, the result is 7, 8, 9 at the data
    // times 1, 2 and 4. With keep_missing it is missing, 7, 8, missing, 9 over all five times.
    for (int64_t i = 0; i < big_n; i++) {
        bool set = mask[i / 8] & (1u << (i % 8));
        // A block without a single value gives no points even with keep_missing, rather than a
        // series made of missing values.
        if (!set && (!keep_missing || c == 0)) continue;
        values[count] = set ? stored[k++] : missing_f32;
        if (times) times[count] = static_cast<float>(axis_values[i]);
        count++;
    }
    // These are the ends of the whole data axis, not the times of the first and last point kept.
    if (first) *first = axis->first;
    if (last) *last = axis->last;
    return count;
}

}  // namespace

int64_t read_run_floats(int file, const tag_run_rec *r, int64_t n, uint64_t position, float *out, int mode, int seek,
                        int *overflow)
{
    // Returns the bytes taken from the file, 4 or 8 per value, or 0 on failure; callers test for >
    // 0 and do not use it as a count of values. After a short read out may already be partly
    // overwritten.
    if (n <= 0) return 0;
    // Without seek the position is ignored and reading goes on where the file stands. A position
    // above INT64_MAX would turn negative in the cast, so it is refused.
    if (seek && (position > INT64_MAX || file_seek(file, static_cast<int64_t>(position), 0) < 0)) return 0;
    int width = run_element_width(&r->header);
    // Mode 3 marks data stored as f32 whatever the run's element width, as the lookup points are.
    // Otherwise 8-byte values go through a temporary buffer and are narrowed one by one.
    if (mode == 3 || width == 4) return file_read(file, out, n * 4) == n * 4 ? n * 4 : 0;
    std::unique_ptr<double[]> wide(new double[static_cast<size_t>(n)]);
    if (file_read(file, wide.get(), n * 8) != n * 8) return 0;
    for (int64_t i = 0; i < n; i++) out[i] = narrow(wide[i], overflow);
    return n * 8;
}

int64_t read_run_doubles(int file, const tag_run_rec *r, int64_t n, uint64_t position, double *out)
{
    // Unlike read_run_floats this one seeks on each call, so the order of calls does not matter.
    // It also refuses a version it does not know, since the element width follows from the header.
    if (!run_version_known(r->header.version) || n <= 0 || position > INT64_MAX) return 0;
    if (file_seek(file, static_cast<int64_t>(position), 0) < 0) return 0;
    if (run_element_width(&r->header) == 8) return file_read(file, out, n * 8) == n * 8 ? n * 8 : 0;
    std::unique_ptr<float[]> narrow_values(new float[static_cast<size_t>(n)]);
    if (file_read(file, narrow_values.get(), n * 4) != n * 4) return 0;
    for (int64_t i = 0; i < n; i++) out[i] = narrow_values[i];
    return n * 4;
}

int64_t read_start_value(int file, const tag_run_rec *r, uint64_t table_position, int64_t slot, double *out)
{
    // A negative slot would wrap to a huge offset in the unsigned sum below. Slot 3 in a run with
    // 8-byte elements lies 24 bytes into the table.
    if (slot < 0) return 0;
    return read_run_doubles(file, r, 1, table_position + static_cast<uint64_t>(slot) * run_element_width(&r->header),
                            out);
}

int run_element_type(const tag_run_rec *r, model_hnd model, const char *name, int64_t *out_slot)
{
    int64_t slot = -1;
    uint32_t sym = find_run_element(model, name, &slot);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    if (out_slot) *out_slot = slot;
    // Types from LOOKUP up are taken from the model's symbol. For a lookup the number in out_slot
    // is its index among the lookups, not a slot, so the slot-type table must not be asked about
    // it. Lower types come from the run's own table.
    if (e->type >= LOOKUP) return e->type;
    return slot_type_of(r, slot);
}

// Walks the descriptor chain from the newest entry to the first one with symbol 0. After
// read_axis_series has cached a variable with symbol 12, the chain reads 12, saved axis, data
// axis, and the walk skips the first. Link 0 ends the chain.
const tag_series_descriptor *run_saved_axis(const tag_run_rec *r)
{
    // Axis variables cached later stand before it in the chain; the time axes carry no symbol.
    for (uint64_t off = run_newest_descriptor(r); off;) {
        const tag_series_descriptor *d = run_descriptor(r, off);
        if (d->symbol == 0) return d;
        off = d->link;
    }
    return nullptr;
}

const tag_series_descriptor *run_data_axis(const tag_run_rec *r)
{
    const tag_series_descriptor *saved = run_saved_axis(r);
    // The data axis is the descriptor linked right behind the saved one. It counts only when the
    // header says that the run has data times.
    if (!saved || !saved->link || r->header.n_data_times == 0) return nullptr;
    return run_descriptor(r, saved->link);
}

int64_t copy_axis_f64(const tag_run_rec *r, const tag_series_descriptor *d, double *out)
{
    // out needs room for d->count doubles; a null or empty descriptor copies nothing and gives 0.
    if (!d || d->count <= 0) return 0;
    memcpy(out, hblk_ptr(run_heap_of(r), static_cast<uint32_t>(d->values_off)), static_cast<size_t>(d->count) * 8);
    return d->count;
}

int64_t read_series_f32(tag_run_rec *r, int64_t slot, float *values, float *times, double *first, double *last,
                        int keep_missing, int *data_flag)
{
    // Reads one slot in one of three layouts: a data variable's own block, rows of a column map,
    // or a block found through the slot table. With values null it tells whether the slot has a
    // value that is neither zero nor missing. Otherwise values needs room for n_saved floats even
    // if fewer are returned, because the saved layouts are read whole before missing points are
    // dropped.
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    if (file < 0 || slot < 0 || slot >= run_slot_count(r)) return 0;
    int64_t saved = h->n_saved;
    int64_t file_length = file_length_of(file);
    int type = slot_type_of(r, slot);
    int overflow = 0;
    std::vector<float> probe;
    float *out = values;
    if (!out) {
        // A probe has no caller's buffer, so the values go to a private one, of at least one
        // element.
        probe.resize(static_cast<size_t>(h->series_size > 0 ? h->series_size : 1));
        out = probe.data();
    }
    int64_t count = 0;

    if (r->slot_table && data_type(type)) {
        uint64_t entry = r->slot_table[slot];
        // The entry is then the variable's single value and there is no series to read.
        // get_run_series tests for this itself before it calls here.
        if (!entry_is_position(r, entry, file_length)) return 0;
        // Set but never cleared here; get_run_series clears it first.
        if (data_flag) *data_flag = 1;
        count = read_data_series(r, entry, values, times, first, last, keep_missing, &overflow);
        report_overflow(overflow);
        return count;
    }
    const tag_series_descriptor *axis = run_saved_axis(r);
    // Without the saved axis the values would have no times to stand at.
    if (!axis || saved <= 0) return 0;

    if (r->column_map) {
        uint64_t column = column_of_slot(r, slot);
        // Columns are numbered from 1, and 0 means that the run did not save this slot.
        if (!column) return 0;
        uint64_t width = static_cast<uint64_t>(run_element_width(h));
        uint64_t row = column_map_row_length(r);
        for (int64_t i = 0; i < saved; i++) {
            // A row holds one save of each column. With rows of 10 elements, 4 bytes wide, column
            // 3 of save 2 lies (2 * 10 + 3 - 1) * 4 = 88 bytes after the first row.
            uint64_t at = column_map_first_row(r) + (i * row + column - 1) * width;
            // A failed read ends the series at the saves read so far instead of discarding it.
            if (read_run_floats(file, r, 1, at, out + i, 2, 1, &overflow) <= 0) break;
            count = i + 1;
        }
    } else {
        // This branch relies on a run without a column map having a slot table. Entry 0 marks a
        // slot without stored values.
        uint64_t entry = r->slot_table[slot];
        if (entry == 0) return 0;
        if (h->one_values_from_start) {
            // The stored values stand as they are: no mask expansion.
            int64_t c = 0;
            if (file_seek(file, static_cast<int64_t>(entry), 0) < 0 || !read_value_count(file, h, &c) || c < 0 ||
                c > saved)
                return 0;
            // A relative seek: the file stands just behind the count, and the mask has one bit per
            // save. The values read next start where the mask ends.
            if (file_seek(file, run_mask_bytes(saved), 1) < 0) return 0;
            if (c > 0 && read_run_floats(file, r, c, 0, out, 2, 0, &overflow) <= 0) return 0;
            count = c;
        } else {
            std::vector<double> expanded(static_cast<size_t>(saved));
            // read_slot_values expands the block to one value per save, so the index into the
            // result is also the index into the saved axis.
            if (!read_slot_values(file, h, file_length, entry, slot, expanded.data())) return 0;
            for (int64_t i = 0; i < saved; i++) out[i] = narrow(expanded[i], &overflow);
            count = saved;
        }
    }
    report_overflow(overflow);
    // The probe ends here, before times and the axis ends are touched.
    if (!values) {
        for (int64_t i = 0; i < count; i++)
            if (out[i] != 0 && out[i] != missing_f32) return 1;
        return 0;
    }

    std::vector<double> axis_values(static_cast<size_t>(axis->count > 0 ? axis->count : 1));
    copy_axis_f64(r, axis, axis_values.data());
    // Missing points are squeezed out in place; kept never passes i, so no value is overwritten
    // before it is read. Values 1, missing, 3 at times 0, 1, 2 become 1, 3 at times 0, 2, and 2 is
    // returned.
    int64_t kept = 0;
    for (int64_t i = 0; i < count; i++) {
        if (!keep_missing && values[i] == missing_f32) continue;
        values[kept] = values[i];
        // The time is taken by the original index i, not by kept, or the points after a gap would
        // move to earlier times.
        if (times) times[kept] = i < axis->count ? static_cast<float>(axis_values[i]) : missing_f32;
        kept++;
    }
    if (first) *first = axis->first;
    if (last) *last = axis->last;
    return kept;
}

int64_t read_slot_series(int run, int64_t slot, float *values, int64_t max)
{
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    // An unheld run, a kind without series or a slot out of range gives 0, with values untouched.
    if (!r || !series_kind(r->header.kind) || max <= 0 || slot < 0 || slot >= run_slot_count(r)) return 0;
    int type = slot_type_of(r, slot);
    int overflow = 0;
    if (one_value_type(type)) {
        double v = 0;
        if (!one_value_of(r, slot, &v)) return 0;
        float f = narrow(v, &overflow);
        // The single value is repeated to fill the caller's array, so the return value is max
        // here, whatever the number of saves.
        for (int64_t i = 0; i < max; i++) values[i] = f;
        report_overflow(overflow);
        return max;
    }
    int64_t saved = r->header.n_saved;
    std::vector<float> all(static_cast<size_t>(r->header.series_size > 0 ? r->header.series_size : 1));
    // Missing points are kept, so index i stays the i-th save, or the i-th data time for a data
    // variable with its own points.
    int64_t n = read_series_f32(r, slot, all.data(), nullptr, nullptr, nullptr, 1, nullptr);
    if (n <= 0) return 0;
    if (n > saved && !data_type(type)) n = saved;
    if (n > max) n = max;
    memcpy(values, all.data(), static_cast<size_t>(n) * 4);
    return n;
}

int64_t read_slot_saved_f64(tag_run_rec *r, int64_t slot, double *out)
{
    // Fills out with one value per save. Returns n_saved, 0 when the slot has nothing in the run,
    // or -1 when a stored value could not be read. It takes a record and not an index, so the
    // caller must hold the run throughout.
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    int64_t saved = h->n_saved;
    if (file < 0 || slot < 0 || slot >= run_slot_count(r) || saved <= 0) return 0;
    int64_t file_length = file_length_of(file);
    int type = slot_type_of(r, slot);
    double one = 0;
    bool as_one_value = false;
    if (one_value_type(type)) {
        if (!one_value_of(r, slot, &one)) return -1;
        as_one_value = true;
    } else if (r->slot_table && data_type(type)) {
        uint64_t entry = r->slot_table[slot];
        if (!entry_is_position(r, entry, file_length)) {
            memcpy(&one, &entry, 8);
            as_one_value = true;
        } else {
            // Points of the data time axis stand at the saved time they fall on.
            int64_t big_n = h->n_data_times;
            std::vector<float> v(static_cast<size_t>(big_n > 0 ? big_n : 1)), t(v.size());
            // Cleared mask places are left out, so the n points are those that carry a stored
            // value.
            int64_t n = read_data_series(r, entry, v.data(), t.data(), nullptr, nullptr, 0, nullptr);
            std::vector<double> axis(static_cast<size_t>(saved));
            copy_axis_f64(r, run_saved_axis(r), axis.data());
            double tolerance = -1;  // half the smallest saved step
            // Saved times 0, 1, 2, 4 give halves 0.5, 0.5 and 1, hence a tolerance of 0.5. A point
            // at 1.4 then lands on 1, while one at 3 is too far from both 2 and 4 and is dropped.
            // Repeated times give a half of 0 and are ignored.
            for (int64_t i = 1; i < saved; i++) {
                double half = (axis[i] - axis[i - 1]) / 2;
                if (half > 0 && (tolerance < 0 || half < tolerance)) tolerance = half;
            }
            // With a single saved time there is no step, and just the small relative term in the
            // test below remains.
            if (tolerance < 0) tolerance = 0;
            for (int64_t i = 0; i < saved; i++) {
                out[i] = missing_value;
                // When several points lie within reach of one saved time, the last one wins:
                // points at 0.8 and 1.2 both match time 1, and the value at 1.2 stays. The
                // relative term absorbs the rounding of t, which went through f32.
                for (int64_t p = 0; p < n; p++)
                    if (std::fabs(t[p] - axis[i]) <= tolerance + 1e-6 * std::fabs(axis[i])) out[i] = v[p];
            }
            return saved;
        }
    }
    if (as_one_value) {
        for (int64_t i = 0; i < saved; i++) out[i] = one;
        return saved;
    }
    if (r->column_map) {
        uint64_t column = column_of_slot(r, slot);
        if (!column) return 0;
        uint64_t width = static_cast<uint64_t>(run_element_width(h));
        // The values of a column lie a whole row apart, so each needs its own seek. One failed
        // read fails the whole series, unlike in read_series_f32.
        for (int64_t i = 0; i < saved; i++)
            if (read_run_doubles(file, r, 1,
                                 column_map_first_row(r) + (i * column_map_row_length(r) + column - 1) * width,
                                 out + i) <= 0)
                return -1;
        return saved;
    }
    uint64_t entry = r->slot_table[slot];
    if (entry == 0) return 0;
    return read_slot_values(file, h, file_length, entry, slot, out) ? saved : -1;
}

int64_t get_run_series(const char *name, const char *axis, int run, float *values, float *times, double *first,
                       double *last, int *data_flag)
{
    // Cleared before the first return, so the flag is valid for the caller even when nothing is
    // read.
    if (data_flag) *data_flag = 0;
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    if (!r || !series_kind(r->header.kind)) return 0;
    model_hnd model = run_model_of(r);
    int64_t count = 0;
    // A null name asks for the data time axis itself, which is put into both arrays.
    if (!name) {
        const tag_series_descriptor *d = run_data_axis(r);
        if (!d) return 0;
        std::vector<double> v(static_cast<size_t>(d->count));
        count = copy_axis_f64(r, d, v.data());
        for (int64_t i = 0; i < count; i++) values[i] = times[i] = static_cast<float>(v[i]);
        if (first) *first = d->first;
        if (last) *last = d->last;
    } else {
        int64_t slot = -1;
        uint32_t sym = find_run_element(model, name, &slot);
        tag_sym_entry *e = sym_entry(model, sym);
        // Symbols from LOOKUP to CONSTRAINT have no series; get_run_data tries the name as a
        // lookup after this 0.
        if (!e || (e->type >= LOOKUP && e->type <= CONSTRAINT)) return 0;
        int type = slot_type_of(r, slot);
        // Type 0 means a slot outside the run. The test also keeps the slot table lookups below
        // within range.
        if (type == 0 || type >= LOOKUP) return 0;
        double one = 0;
        bool as_one_value = one_value_type(type);
        if (r->slot_table && data_type(type) &&
            !entry_is_position(r, r->slot_table[slot], file_length_of(r->header.file_index))) {
            // A data variable without points of its own keeps its value at the last save.
            memcpy(&one, &r->slot_table[slot], 8);
            as_one_value = true;
        } else if (as_one_value && !one_value_of(r, slot, &one)) {
            return 0;
        }
        if (!as_one_value) {
            // Missing points are dropped here, so the count can be smaller than the number of
            // saves and the points need not be evenly spaced.
            count = read_series_f32(r, slot, values, times, first, last, 0, data_flag);
        } else {
            int overflow = 0;
            values[0] = narrow(one, &overflow);
            report_overflow(overflow);
            const tag_series_descriptor *d = run_saved_axis(r);
            if (d) {
                std::vector<double> v(static_cast<size_t>(d->count > 0 ? d->count : 1));
                int64_t n = copy_axis_f64(r, d, v.data());
                // The count returned is 1, yet times receives the whole saved axis, so the
                // caller's times needs room for d->count floats and not just one.
                for (int64_t i = 0; i < n; i++) times[i] = static_cast<float>(v[i]);
                if (first) *first = d->first;
                if (last) *last = d->last;
            }
            count = 1;
        }
    }
    if (count > 0 && !is_time_axis(axis)) {
        // Times were read in the units of Time and are converted last. With offset 10 and scale 2,
        // time 3 becomes 16. An axis that neither model knows gives 0, although the arrays have
        // been filled by then.
        double offset = 0, scale = 1;
        if (!axis_scale(model, axis, &offset, &scale)) return 0;
        for (int64_t i = 0; i < count; i++) times[i] = static_cast<float>(scale * times[i] + offset);
        if (first) *first = scale * *first + offset;
        if (last) *last = scale * *last + offset;
    }
    return count;
}

namespace {
// Puts the stored values (and times) of a saved series over the f32 ones get_run_series
// read for it: a file of this version stores f64, and a value narrowed to f32 and then
// written to six digits can differ in the last digit from the stored value written the
// same way. The kept points are those get_run_series keeps; when they cannot be matched
// one to one, the f32 values stay.
void put_stored_values(const char *name, const char *axis, int run, int64_t count, double *values, double *times)
{
    // Runs after get_run_series has released its hold, so the run is taken again and may be gone.
    // Each early return leaves the f32 values in place, which is a valid result.
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    // With one_values_from_start the stored values are not expanded over the saves, so they could
    // not be matched to times the way it is done below.
    if (!r || r->header.one_values_from_start) return;
    model_hnd model = run_model_of(r);
    int64_t slot = -1;
    int64_t saved = r->header.n_saved;
    const tag_series_descriptor *d = run_saved_axis(r);
    if (!find_run_element(model, name, &slot) || saved <= 0 || !d || d->count < saved) return;
    std::vector<double> stored(static_cast<size_t>(saved)), axis_values(static_cast<size_t>(d->count));
    if (read_slot_saved_f64(r, slot, stored.data()) != saved) return;
    copy_axis_f64(r, d, axis_values.data());
    double offset = 0, scale = 1;
    if (!is_time_axis(axis) && !axis_scale(model, axis, &offset, &scale)) return;
    std::vector<double> kept, kept_times;
    for (int64_t i = 0; i < saved; i++) {
        // The test is made on the narrowed value, as in the f32 pass: a stored 1e39 became missing
        // there and must be dropped here too, or the two counts would differ. No flag is passed,
        // since the first read has already reported the overflow.
        if (narrow(stored[i], nullptr) == missing_f32) continue;  // dropped by get_run_series too
        kept.push_back(stored[i]);
        kept_times.push_back(scale * axis_values[i] + offset);
    }
    // Equal counts are the proof that both passes kept the same points: 5 saves with one missing
    // give 4 in each, and all 4 are replaced.
    if (static_cast<int64_t>(kept.size()) == count) {
        std::copy(kept.begin(), kept.end(), values);
        std::copy(kept_times.begin(), kept_times.end(), times);
    } else if (count == 1 && !kept.empty() && std::all_of(kept.begin(), kept.end(), [&](double v) { return v == kept[0]; })) {
        values[0] = kept[0];  // a one-value slot, repeated over the saved times
    }
}
}  // namespace

int64_t get_run_series_f64(const char *name, const char *axis, int run, double *values, double *times)
{
    // The caller's arrays need room for run_time_count entries. The values are widened from f32,
    // so a stored 0.1 comes back as about 0.100000001; get_run_series_stored gives the stored
    // digits.
    int64_t n = run_time_count(run);
    if (n <= 0) return 0;
    std::vector<float> v(static_cast<size_t>(n)), t(static_cast<size_t>(n));
    int64_t count = get_run_series(name, axis, run, v.data(), t.data(), nullptr, nullptr, nullptr);
    for (int64_t i = 0; i < count; i++) {
        values[i] = v[i];
        times[i] = t[i];
    }
    return count;
}

int64_t get_run_series_stored(const char *name, const char *axis, int run, double *values, double *times)
{
    // Sized by the larger of the two lengths, since the result may lie on the data times or on the
    // saved ones.
    int64_t n = std::max(run_time_count(run), run_series_length(run));
    if (n <= 0) return 0;
    std::vector<float> v(static_cast<size_t>(n)), t(static_cast<size_t>(n));
    int data_flag = 0;
    // The f32 pass decides which points there are and how many; the stored values are laid over
    // its result afterwards.
    int64_t count = get_run_series(name, axis, run, v.data(), t.data(), nullptr, nullptr, &data_flag);
    for (int64_t i = 0; i < count; i++) {
        values[i] = v[i];
        times[i] = t[i];
    }
    // a data variable's own points are read as f32 (the data axis is not the saved one)
    if (count > 0 && name && !data_flag) put_stored_values(name, axis, run, count, values, times);
    return count;
}

int64_t get_run_values(const char *name, const char *axis, int run, float *values, float *times, double *first,
                       double *last)
{
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    // Kind 'A' runs alone are read here, and only through a slot table.
    if (!r || r->header.kind != 'A' || !r->slot_table || !name) return 0;
    model_hnd model = run_model_of(r);
    int64_t slot = -1;
    if (!find_run_element(model, name, &slot) || slot < 0 || slot >= run_slot_count(r)) return 0;
    uint64_t entry = r->slot_table[slot];
    if (entry == 0) return 0;
    // A dataset's values stand on the run's time base.
    char time_name[] = "Time";
    uint32_t base = find_symbol(model, time_name, 0);
    double min = 0, max = 0;
    // Called once without a buffer for the length, then again to fill it. The first call caches
    // the series in the run's heap, so the second is answered from the descriptor chain.
    int64_t m = base ? read_axis_series(r, model, base, nullptr, &min, &max) : 0;
    if (m <= 0) return 0;
    std::vector<double> axis_values(static_cast<size_t>(m));
    read_axis_series(r, model, base, axis_values.data(), &min, &max);

    const tag_run_header *h = &r->header;
    int file = h->file_index;
    int64_t n = 0;
    int64_t mask_bytes = run_mask_bytes(h->series_size);
    // This seek must come after the axis has been read, because read_axis_series moves the file
    // position.
    if (file_seek(file, static_cast<int64_t>(entry), 0) < 0 || !read_value_count(file, h, &n) || n < 0 ||
        n > h->series_size)
        return 0;
    // The mask goes into the record's own bitmap, which each such read overwrites; it is valid for
    // the loop below while the run is held.
    if (!rundata_read_exact(file, r->bitmap, mask_bytes)) return 0;
    int overflow = 0;
    if (n > 0 && read_run_floats(file, r, n, 0, values, 2, 0, &overflow) <= 0) return 0;
    report_overflow(overflow);
    int64_t kept = 0;
    // Each set bit gives the time of the next stored value: bits 0 and 3 over the axis 10, 20, 30,
    // 40 give the times 10 and 40.
    for (int64_t i = 0; i < m && i < h->series_size; i++)
        if (r->bitmap[i / 8] & (1u << (i % 8))) {
            // kept goes on counting past n without writing, so the message below can tell the real
            // number of set bits.
            if (kept < n) times[kept] = static_cast<float>(axis_values[i]);
            kept++;
        }
    if (kept != n) report(0, msg_box_internal, "Got %d != %d in expand_act", static_cast<int>(kept), static_cast<int>(n));
    if (first) *first = min;
    if (last) *last = max;
    if (!is_time_axis(axis)) {
        double a = 0, b = 1, c = 0, d = 1;
        // The times are in the current model's Time units, so that scale is undone before the
        // other is applied; a zero scale could not be undone. With Time offset 100 and scale 2,
        // time 110 is 5, which becomes 16 on an axis with offset 1 and scale 3.
        if (!axis_scale(nullptr, "Time", &a, &b) || !axis_scale(nullptr, axis, &c, &d) || b == 0) return 0;
        for (int64_t i = 0; i < n; i++) times[i] = static_cast<float>((times[i] - a) / b * d + c);
        if (first) *first = (*first - a) / b * d + c;
        if (last) *last = (*last - a) / b * d + c;
    }
    return n;
}

int get_run_constant_f64(const char *name, int run, double *out)
{
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    if (!r || r->header.kind == 'A') return 0;
    model_hnd model = run_model_of(r);
    int64_t slot = -1;
    uint32_t sym = find_run_element(model, name, &slot);
    tag_sym_entry *e = sym_entry(model, sym);
    // Refused before the slot type is looked at: for a lookup the number found is an index among
    // lookups, and the type table would answer for an unrelated slot.
    if (!e || e->type == LOOKUP || e->type == STRING_VARIABLE) return 0;
    int type = slot_type_of(r, slot);
    // Narrower than one_value_type: other types in its range give 0 here and are read through
    // get_run_series.
    if (type != INITIAL && type != CONSTANT && type != UNCHANGABLE_CONSTANT) return 0;
    double v = 0;
    if (!one_value_of(r, slot, &v)) return 0;
    *out = v;
    return 1;
}

int get_run_constant(const char *name, int run, float *out)
{
    double v = 0;
    // out stays untouched on failure. A constant beyond the float range still returns 1, with out
    // set to missing and a warning reported.
    if (!get_run_constant_f64(name, run, &v)) return 0;
    int overflow = 0;
    *out = narrow(v, &overflow);
    report_overflow(overflow);
    return 1;
}

int64_t get_run_data(const char *name, const char *axis, int run, float *values, float *times, int pass1, int pass2,
                     int *data_flag)
{
    char kind = run_kind(run);
    // A name without points as a series is tried as a lookup, and its x values then go into times
    // and its y values into values. Room 0 sets no limit, so both arrays must hold the lookup's
    // full length.
    if (series_kind(kind)) {
        int64_t n = get_run_series(name, axis, run, values, times, nullptr, nullptr, data_flag);
        if (n > 0) return n;
        return read_run_lookup(name, run, times, values, 0);
    }
    if (kind == 'A') {
        if (data_flag) *data_flag = 1;
        return get_run_values(name, axis, run, values, times, nullptr, nullptr);
    }
    return 0;
}

int64_t read_run_lookup(const char *name, int run, float *x, float *y, int64_t room)
{
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    if (!r || !name) return 0;
    model_hnd model = run_model_of(r);
    int64_t index = -1;
    if (run_element_type(r, model, name, &index) != LOOKUP) return 0;
    // The index counts lookups in the run's model, and the file has one record for each, so the
    // model's count bounds it.
    uint64_t n_lookups = model_head(model)->lookup_count;
    if (index < 0 || static_cast<uint64_t>(index) >= n_lookups) return 0;
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    uint32_t record_size = run_lookup_record_size(h);
    uint8_t record[lookup_record_size_x] = {};
    // The section starts with fixed-size records, followed by one pool of floats that they all
    // point into.
    uint64_t at = h->lookups_off + static_cast<uint64_t>(index) * record_size;
    if (file_seek(file, static_cast<int64_t>(at), 0) < 0 || !rundata_read_exact(file, record, record_size)) return 0;
    int32_t count;
    uint32_t x_offset, y_offset;
    memcpy(&x_offset, record + 20, 4);
    memcpy(&y_offset, record + 24, 4);
    memcpy(&count, record + 32, 4);
    // The number of points is the magnitude of the count. Widening before the sign change keeps
    // the smallest int32 value from overflowing.
    int64_t n = count < 0 ? -int64_t{count} : count;
    if (room > 0 && n > room) n = room;
    if (n == 0) return 0;
    // The offsets in a record count floats from the start of the pool. With lookups_off 2000 and 3
    // records of 40 bytes the pool starts at 2120, and x offset 5 means byte 2140.
    uint64_t data = h->lookups_off + n_lookups * record_size;
    int64_t file_length = file_length_of(file);
    auto fits = [&](uint32_t off) {
        return data + uint64_t{off} * 4 + static_cast<uint64_t>(n) * 4 <= static_cast<uint64_t>(file_length);
    };
    // Both ranges are checked against the file's length before x is written, so a bad y offset
    // leaves both arrays untouched.
    if (!fits(x_offset) || !fits(y_offset)) return 0;
    // Mode 3, as lookup points are f32 even in a run with 8-byte elements.
    if (read_run_floats(file, r, n, data + uint64_t{x_offset} * 4, x, 3, 1) <= 0) return 0;
    if (read_run_floats(file, r, n, data + uint64_t{y_offset} * 4, y, 3, 1) <= 0) return 0;
    return n;
}

int run_value_at_time(const char *name, const char *axis, int run, double *out, const double *time, int mode)
{
    *out = missing_value;
    char kind = run_kind(run);
    int64_t size = run_time_count(run);
    if (size <= 0) size = 1;
    std::vector<float> v(static_cast<size_t>(size)), t(static_cast<size_t>(size));
    int64_t n = 0;
    if (series_kind(kind)) {
        double one = 0;
        // A constant has the same value at any time, so it is returned at once, in full double
        // precision and without looking at time or axis.
        if (get_run_constant_f64(name, run, &one)) {
            *out = one;
            return 1;
        }
        n = get_run_series(name, axis, run, v.data(), t.data(), nullptr, nullptr, nullptr);
    } else if (kind == 'A') {
        n = get_run_values(name, axis, run, v.data(), t.data(), nullptr, nullptr);
    }
    if (n <= 0) return 0;
    // Without a time, or with a missing one, the last point answers.
    if (!time || *time == missing_value || (n == 1 && mode >= 0)) {
        *out = v[n - 1];
        return 1;
    }
    double at = *time;
    // After the search t[i - 1] <= at < t[i]. i == n means at or after the last point, and i == 0
    // before the first.
    int64_t i = 0;
    while (i < n && t[i] <= at) i++;
    // About half the average step, as the reach beyond either end. Five points at times 0 to 4
    // give 4 / 10 = 0.4.
    double span = n > 1 ? (double{t[n - 1]} - t[0]) / (2.0 * n) : 0;
    if (i == n) {
        // With that reach, time 4.3 still gets the last value, while 4.5 returns 1 with out left
        // at missing_value. The return value tells that a series exists, not that out holds a
        // number.
        if (n > 1 && at - t[n - 1] > span) return 1;
        *out = v[n - 1];
    } else if (i == 0) {
        // The same reach before the first point: -0.3 gets the first value, -0.5 stays missing.
        if (n > 1 && t[0] - at > span) return 1;
        *out = v[0];
    } else if (mode < 1) {
        // A tie takes the later point.
        *out = at - t[i - 1] < t[i] - at ? v[i - 1] : v[i];
    } else if (v[i - 1] == static_cast<float>(missing_value) || v[i] == static_cast<float>(missing_value)) {
        *out = missing_value;
    } else {
        // Linear between the neighbours, whose times differ, so the divisor is positive. Points
        // (1, 10) and (3, 20) at time 2 give f = 0.5 and 15. A mode below 1 would have returned
        // one of the two stored values instead.
        double f = (at - t[i - 1]) / (double{t[i]} - t[i - 1]);
        *out = v[i - 1] + f * (double{v[i]} - v[i - 1]);
    }
    return 1;
}

int run_value_at_time_f32(const char *name, const char *axis, int run, float *out, const float *time, int mode)
{
    // A null time is passed on as null, because it asks for the last value and is not the same as
    // time 0.
    double t = time ? *time : 0, v = 0;
    int got = run_value_at_time(name, axis, run, &v, time ? &t : nullptr, mode);
    *out = v == missing_value ? missing_f32 : static_cast<float>(v);
    return got;
}

int64_t align_two_runs(model_hnd model, const char *name_a, int run_a, float *values_a, const char *name_b, int run_b,
                       float *values_b, float *out_min, float *out_max)
{
    int64_t size_a = run_time_count(run_a), size_b = run_time_count(run_b);
    // With either array null this is a size query: the larger time count is enough room for both
    // arrays.
    if (!values_a || !values_b) return size_a > size_b ? size_a : size_b;
    run_hold hold_a(run_a);
    run_hold hold_b(run_b);
    if (!hold_a.r || !hold_b.r) return 0;
    auto read = [](const char *name, int run, float *values, std::vector<float> &times) {
        times.resize(static_cast<size_t>(run_time_count(run) > 0 ? run_time_count(run) : 1));
        return series_kind(run_kind(run)) ? get_run_series(name, "Time", run, values, times.data(), nullptr, nullptr,
                                                           nullptr)
                                          : get_run_values(name, "Time", run, values, times.data(), nullptr, nullptr);
    };
    std::vector<float> times_a, times_b;
    int64_t n_a = read(name_a, run_a, values_a, times_a);
    int64_t n_b = read(name_b, run_b, values_b, times_b);
    if (n_a <= 0 || n_b <= 0) return 0;
    // Half the smallest step of either series, so that a point cannot match two neighbours equally
    // well. Series at 0, 1, 2 and at 0, 0.5, 1 give 0.25. Two series of one point each have no
    // step, and the tolerance stays so large that ordinary times pair.
    double tolerance = float_max;
    for (const auto &[t, n] : {std::pair{&times_a, n_a}, std::pair{&times_b, n_b}})
        for (int64_t i = 1; i < n; i++)
            if ((*t)[i] - (*t)[i - 1] < tolerance) tolerance = (*t)[i] - (*t)[i - 1];
    tolerance /= 2;
    double start = -float_max, end = float_max;
    if (model) {
        char initial[] = "INITIAL TIME", final_name[] = "FINAL TIME";
        tag_model_block *m = model_head(model);
        auto value_of = [&](char *name, double fallback) {
            tag_sym_entry *e = sym_entry(model, find_symbol(model, name, 0));
            // A missing symbol or value vector leaves that side of the window open.
            return e && m->value_vector ? m->value_vector[e->first_slot] : fallback;
        };
        start = value_of(initial, start);
        end = value_of(final_name, end);
    }
    int64_t i = 0, j = 0, pairs = 0;
    float low = static_cast<float>(float_max), high = static_cast<float>(-float_max);
    // Both series are walked in time order, and the earlier point is skipped until two lie within
    // the tolerance. With a at 0, 1 and b at 0, 0.5, 1, the pairs are (0, 0) and (1, 1), and b's
    // 0.5 is passed over. Both series must ascend in time.
    while (i < n_a && j < n_b) {
        // The window is widened by the tolerance: with start 10 and tolerance 0.25, time 9.8 stays
        // and 9.75 goes.
        if (times_a[i] + tolerance <= start || times_a[i] - tolerance >= end) {
            i++;
            continue;
        }
        if (times_b[j] + tolerance <= start || times_b[j] - tolerance >= end) {
            j++;
            continue;
        }
        if (times_b[j] > times_a[i] + tolerance) {
            i++;
        } else if (times_a[i] > times_b[j] + tolerance) {
            j++;
        } else {
            // Pairs are packed to the front of the callers' arrays; pairs never passes i or j, so
            // no unread value is lost.
            values_a[pairs] = values_a[i];
            values_b[pairs] = values_b[j];
            if (values_b[pairs] < low) low = values_b[pairs];
            if (values_b[pairs] > high) high = values_b[pairs];
            pairs++;
            i++;
            j++;
        }
    }
    // The range covers the paired values of the second run alone. Without pairs low stays above
    // high, which marks an empty range.
    if (out_min) *out_min = low;
    if (out_max) *out_max = high;
    return pairs;
}

int64_t read_axis_series(tag_run_rec *r, model_hnd model, uint32_t sym, double *out, double *out_min, double *out_max)
{
    // Values read earlier are found in the chain by symbol and copied without touching the file.
    // sym must not be 0, since the time axes carry that number and one of them would match.
    for (uint64_t off = run_newest_descriptor(r); off;) {
        const tag_series_descriptor *d = run_descriptor(r, off);
        if (d->symbol == sym) {
            if (out) copy_axis_f64(r, d, out);
            if (out_min) *out_min = d->first;
            if (out_max) *out_max = d->last;
            return d->count;
        }
        off = d->link;
    }
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    int64_t slot = e->first_slot;
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    std::vector<double> values;
    if (r->slot_table) {
        if (slot < 0 || slot >= run_slot_count(r)) return 0;
        uint64_t entry = r->slot_table[slot];
        int64_t c = 0;
        int64_t series = h->series_size;
        if (!entry || file_seek(file, static_cast<int64_t>(entry), 0) < 0 || !read_value_count(file, h, &c) ||
            c < 0 || c > series)
            return 0;
        // The values lie behind the count and a mask of n_saved bits. The position is computed in
        // full because read_run_doubles seeks by itself.
        uint64_t at = entry + run_count_width(h) + run_mask_bytes(h->n_saved);
        values.resize(static_cast<size_t>(c));
        if (c > 0 && read_run_doubles(file, r, c, at, values.data()) <= 0) return 0;
    } else {
        uint64_t column = column_of_slot(r, slot);
        if (!column) return 0;
        uint64_t width = static_cast<uint64_t>(run_element_width(h));
        // In a column map the variable has one value per row, and N rows are read.
        values.resize(h->n_data_times);
        for (uint64_t i = 0; i < h->n_data_times; i++)
            if (read_run_doubles(file, r, 1, column_map_first_row(r) + (i * column_map_row_length(r) + column - 1) * width,
                                 &values[i]) <= 0)
                return 0;
    }
    // For a cached variable first and last hold its smallest and largest value, found by scanning,
    // so the values need not ascend. An empty series leaves low above high.
    double low = float_max, high = -float_max;
    if (!values.empty()) low = high = values[0];
    for (double v : values) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
    tag_hblk_head **heap = run_heap_of(r);
    int64_t n = static_cast<int64_t>(values.size());
    // At least 8 bytes are asked for, so that an empty series gets an offset too; 0 means that the
    // allocation failed.
    uint32_t values_off = hblk_heap_alloc(heap, static_cast<uint32_t>(n > 0 ? n * 8 : 8), 1, 0);
    uint32_t off = hblk_heap_alloc(heap, sizeof(tag_series_descriptor), 1, 0);
    if (!values_off || !off) return 0;
    if (n > 0) memcpy(hblk_ptr(heap, values_off), values.data(), static_cast<size_t>(n) * 8);
    tag_series_descriptor d{};
    d.values_off = values_off;
    d.first = low;
    d.last = high;
    // The new descriptor goes in front of the old head. Its non-zero symbol is what lets
    // run_saved_axis step over it.
    d.link = run_newest_descriptor(r);
    d.symbol = sym;
    d.count = n;
    memcpy(hblk_ptr(heap, off), &d, sizeof d);
    uint64_t newest = off;
    // The header's newest offset is written last, when the descriptor and its values are complete.
    // Byte 196 must be the field that run_newest_descriptor reads; a change to the header layout
    // has to be carried over here.
    memcpy(reinterpret_cast<uint8_t *>(&r->header) + 196, &newest, 8);
    if (out) memcpy(out, values.data(), static_cast<size_t>(n) * 8);
    if (out_min) *out_min = low;
    if (out_max) *out_max = high;
    return n;
}

int find_changed_levels(int run, tag_level_list_node *list, float relative, float absolute)
{
    run_hold hold(run);
    tag_run_rec *r = hold.r;
    if (!r) {
        report(0, msg_box_error, "%s", GetResourceString(msg_run_not_taken));
        return 0;
    }
    if (!series_kind(r->header.kind)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_series_run));
        return 0;
    }
    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    int64_t file_length = file_length_of(file);
    // The caller supplies the first node, and later ones come from scratch memory, so the list
    // lives no longer than the scratch does.
    tag_level_list_node *node = list;
    bool filled = false;
    int found = 0;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != LEVEL) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        // A variable without subscripts counts as one element; the elements of a subscripted one
        // lie in consecutive slots from first_slot.
        int64_t elements = sub && sub->element_count > 0 ? sub->element_count : 1;
        for (int64_t k = 0; k < elements; k++) {
            int64_t slot = sym_entry(model, sym)->first_slot + k;
            // The run's own type table decides, since a level of the model may be stored as
            // something else in this run. Two saves are needed for a comparison.
            if (slot_type_of(r, slot) != LEVEL || h->n_saved < 2) continue;
            double a = 0, b = 0;
            if (r->slot_table) {
                uint64_t entry = r->slot_table[slot];
                if (!entry || entry >= static_cast<uint64_t>(file_length)) continue;
                std::vector<double> series(static_cast<size_t>(h->n_saved));
                // The whole series is expanded although two values are used, because
                // read_slot_values works on complete blocks. A slot that cannot be read is skipped
                // without a message.
                if (!read_slot_values(file, h, file_length, entry, slot, series.data())) continue;
                a = series[0];
                b = series[1];
            } else {
                uint64_t column = column_of_slot(r, slot);
                if (!column) continue;
                uint64_t width = static_cast<uint64_t>(run_element_width(h));
                uint64_t row = column_map_row_length(r);
                // Row 0 and row 1 of the slot's column are the first and the second save.
                if (read_run_doubles(file, r, 1, column_map_first_row(r) + (column - 1) * width, &a) <= 0 ||
                    read_run_doubles(file, r, 1, column_map_first_row(r) + (row + column - 1) * width, &b) <= 0)
                    continue;
            }
            double d = std::fabs(a - b);
            // With both limits 0 the smallest difference counts; otherwise both must be exceeded.
            // For 100 and 103 the difference is 3 and the mean 101.5: limits 1 and 0.02 list it,
            // as 3 > 1 and 3 > 2.03, while a relative limit of 0.05 asks for more than 5.075 and
            // does not.
            bool listed = (relative == 0 && absolute == 0) ? a != b
                                                            : d > absolute && d > std::fabs((a + b) / 2) * relative;
            if (!listed) continue;
            // The first find fills the caller's node and each later one appends a new node, so the
            // list never ends in an empty node.
            if (filled) {
                auto *next = scratch_record<tag_level_list_node>();
                node->next = next;
                node = next;
            }
            node->next = nullptr;
            node->symbol = sym;
            node->names = scratch_array<char *>(1);
            node->names[0] = scratch_strdup(element_display_name(model, sym, k));
            node->n_names = 1;
            filled = true;
            found++;
        }
    }
    // Nothing found leaves the caller's node as it was, so the return value must be tested before
    // the list is read.
    if (!found) report(0, msg_box_info, "%s", GetResourceString(msg_no_changed_levels));
    return found ? 1 : 0;
}
