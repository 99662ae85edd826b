// Run comparison listing: differences between two loaded runs, one variable type at a time,
// with the statistics and the Haar wavelet split of series differences.
#include "engine/rundata/run_comparison.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/run_table.h"

namespace {

// Series this short get no wavelet split: the shares mean nothing over so few points.
constexpr int64_t min_spectrum_points = 16;
// Transform index of the last slow coefficient. haar_forward leaves the mean at 0 and the details
// coarse to fine at 1, 2-3, 4-7, 8-15 and so on, so 1 to 7 are the three coarsest levels and
// describe the series as eight flat pieces. With 32 padded points each piece is 4 points long.
constexpr int slow_band_last = 7;
// Series arrive in single precision, where the missing value is the rounded one. Comparing such an
// element with the double constant could fail, so the float loops below test against this.
constexpr float missing_f32 = static_cast<float>(missing_value);
// Symbol flag: the elements carry their own types in the slot type bytes.
constexpr uint16_t sym_flag_mixed_kinds = 0x0002;

// Accepts both forms of the missing value, because callers pass doubles as well as floats widened
// to double. A double that merely rounds to the same float counts as missing too.
bool is_missing(double v) { return v == missing_value || static_cast<float>(v) == missing_f32; }

// A value a run stored in single precision, as the shortest decimal that reads back as that
// float: 0.04 is stored as 0.0399999991..., whose eighth digit is the storage's, not the
// model's. A value no float holds exactly (a run of doubles, a computed statistic) stays.
double as_stored(double v)
{
    const float f = static_cast<float>(v);
    // NaN fails the equality with itself and infinity fails isfinite, so both come back unchanged,
    // as does a double with more precision than a float.
    if (static_cast<double>(f) != v || !std::isfinite(f)) return v;
    char text[32];
    // Without a format or precision argument to_chars gives the shortest text that restores the
    // float. The last byte of the buffer is held back for the terminator that strtod needs.
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, f);
    if (error != std::errc()) return v;
    *end = '\0';
    return strtod(text, nullptr);
}

// The run's own type bytes take precedence over the model's slot types, since they describe what
// this run stored. A slot outside the run, or a model without types, gives 0.
int slot_type(const tag_run_rec *r, model_hnd model, int64_t slot)
{
    if (slot < 0 || slot >= run_slot_count(r)) return 0;
    if (r->type_bytes) return r->type_bytes[slot];
    const tag_model_block *m = model_head(model);
    return m && m->slot_types ? m->slot_types[slot] : 0;
}

// Types compared point by point over time. Lookups have their own branch in compare_records, and
// the remaining types are compared as one value per element.
bool series_type(int type) { return type == EXG || type == LEVEL || type == AUXILIARY || type == GAMING_VAR; }

bool is_dataset(const tag_run_rec *r) { return r->header.kind == 'A'; }

// What a dataset holds, its series and the time axes they stand on, belongs to the data
// class, so that two datasets are compared at all.
bool dataset_data_symbol(const tag_run_rec *r, const tag_sym_entry *e)
{
    return is_dataset(r) && (e->type == DATA_RAW || e->type == TIME_BASE);
}

// The symbol of run A's model takes part in a comparison of this type.
bool matches_type(const tag_run_rec *r, model_hnd model, const tag_sym_entry *e, int type)
{
    if (e->type == type || (type == CONSTANT && e->type == UNCHANGABLE_CONSTANT)) return true;
    if (type == EXG && (e->type == DATA_RAW || dataset_data_symbol(r, e))) return true;
    // A gaming variable is marked on its elements, not on the symbol, so in that comparison level,
    // auxiliary and data symbols are searched even without the flag.
    bool own_types = (e->flags & sym_flag_mixed_kinds) || type == GAMING_VAR;
    if (!own_types || (e->type != LEVEL && e->type != AUXILIARY && e->type != EXG)) return false;
    const tag_sub_rec *sub = sub_record(model, e->subscripts);
    int64_t n = sub ? sub->element_count : 1;
    // One fitting element admits the whole symbol; compare_records then skips its elements of
    // other types one by one.
    for (int64_t i = 0; i < n; i++)
        if (slot_type(r, model, e->first_slot + i) == type) return true;
    return false;
}

// Folds the close relatives into the compared type in one direction only: an unchangeable constant
// passes as CONSTANT and raw data as EXG, but not the reverse.
bool element_of_type(int element_type, int type)
{
    return element_type == type || (type == CONSTANT && element_type == UNCHANGABLE_CONSTANT) ||
           (type == EXG && element_type == DATA_RAW);
}

// The type of an element for the comparison of this type: a dataset's series and axes
// have no slot types of their own and count as their symbol's type.
int element_type(const tag_run_rec *r, model_hnd model, const tag_sym_entry *e, int64_t slot, int type)
{
    // DATA_RAW is what element_of_type accepts for EXG, so the element passes the same filter as a
    // run's data series.
    if (type == EXG && dataset_data_symbol(r, e)) return DATA_RAW;
    return slot_type(r, model, slot);
}

// One element of a dataset: the times of the axis it stands on (an axis stands on itself)
// and its value at each, the missing value where it has no point. The number of times, 0
// when it has none or its block cannot be read.
int64_t read_dataset_element(tag_run_rec *r, model_hnd model, uint32_t sym, int64_t slot, std::vector<double> &times,
                             std::vector<float> &values)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    // A series names its axis symbol in this field, and 0 there means it has none, which ends in a
    // count of 0.
    uint32_t axis = e->type == TIME_BASE ? sym : static_cast<uint32_t>(e->unused_72);
    // Called twice: with null buffers for the number of times, then, once times has that size, to
    // fill it. The caller's vector is replaced, so whatever axis it held is gone.
    int64_t n = axis ? read_axis_series(r, model, axis, nullptr, nullptr, nullptr) : 0;
    if (n <= 0 || !r->slot_table || slot < 0 || slot >= run_slot_count(r)) return 0;
    times.resize(static_cast<size_t>(n));
    read_axis_series(r, model, axis, times.data(), nullptr, nullptr);
    values.resize(static_cast<size_t>(n));
    if (sym == axis) {
        for (int64_t i = 0; i < n; i++) values[i] = static_cast<float>(times[i]);
        return n;
    }
    // A zero entry means the element has no stored block. It still returns n points, all missing,
    // which differs from the 0 returned when a block fails to read.
    uint64_t entry = r->slot_table[slot];
    std::vector<double> exact(static_cast<size_t>(n), missing_value);
    if (entry && !read_dataset_block(r, entry, n, exact.data())) return 0;
    // The missing value is converted explicitly, so that later tests against missing_f32 find it
    // in the narrowed data.
    for (int64_t i = 0; i < n; i++) values[i] = exact[i] == missing_value ? missing_f32 : static_cast<float>(exact[i]);
    return n;
}

double one_value(const tag_run_rec *r, int64_t slot)
{
    // There are two sources for a single value. Normally the 8 bytes of the slot-table entry are
    // the double itself, not an offset, hence the memcpy. With one_values_from_start set, or no
    // slot table, it is read from the start values in the file, and a failed read yields the
    // missing value.
    double v = missing_value;
    if (r->slot_table && !r->header.one_values_from_start)
        memcpy(&v, &r->slot_table[slot], 8);
    else if (read_start_value(r->header.file_index, r, r->header.start_values_off, slot, &v) <= 0)
        v = missing_value;
    return v;
}

// A lookup's points as the run file stores them.
struct tag_points {
    std::vector<float> x, y;
};

// Every lookup of the run, read from its file; empty when they cannot be read.
std::vector<tag_points> read_lookups(const tag_run_rec *r, model_hnd model)
{
    const tag_run_header *h = &r->header;
    uint64_t n = model_head(model)->lookup_count;
    int file = h->file_index;
    uint32_t size = run_lookup_record_size(h);
    int64_t remaining = file >= 0 && file_seek(file, static_cast<int64_t>(h->lookups_off), 0) >= 0
                            ? rundata_remaining(file)
                            : -1;
    // Bounds the count by what is left in the file before allocating, and divides so that n * size
    // can't overflow. With 1000 bytes left and 64-byte records, at most 15 lookups are accepted.
    if (n == 0 || remaining < 0 || n > static_cast<uint64_t>(remaining) / size) return {};
    std::vector<uint8_t> records(n * size);
    if (!rundata_read_exact(file, records.data(), static_cast<int64_t>(records.size()))) return {};
    tag_hblk_head **block = read_run_header_block(file, 0, h->version);
    if (!block) return {};
    std::vector<tag_points> out(n);
    uint32_t used = (*block)->curind;
    for (uint64_t i = 0; i < n; i++) {
        // Words 0 to 8 are the same in the 52- and the 64-byte records.
        tag_lookup_rec rec{};
        memcpy(&rec, records.data() + i * size, 36);
        uint32_t count = static_cast<uint32_t>(lookup_point_count(&rec));
        // The order of tests matters with unsigned words: off <= used must hold before used - off
        // is formed. With 1000 words used, offset 995 leaves 5, so a lookup of 10 points is
        // refused.
        auto fits = [used, count](uint32_t off) { return off >= hblk_header_words && off <= used && used - off >= count; };
        // A refused lookup keeps its empty entry instead of being dropped, because the vector is
        // indexed by the lookup's slot number.
        if (count == 0 || !fits(rec.x_offset) || !fits(rec.y_offset)) continue;
        const auto *x = reinterpret_cast<const float *>(hblk_ptr(block, rec.x_offset));
        const auto *y = reinterpret_cast<const float *>(hblk_ptr(block, rec.y_offset));
        out[i].x.assign(x, x + count);
        out[i].y.assign(y, y + count);
    }
    // The points were copied into out above, so nothing returned refers to the block any more.
    hblk_free(block);
    return out;
}

int compare_lookup(const std::string &name, const char *label, const tag_points &a, const tag_points &b)
{
    // Lookups are compared exactly, without the tolerances, and points are paired by position, not
    // by x. With 3 points in A and 5 in B, three paired lines are followed by two with only B
    // filled. However many lines are written, the lookup counts as one difference.
    size_t na = a.x.size(), nb = b.x.size();
    bool same_x = na == nb && a.x == b.x;
    if (same_x && a.y == b.y) return 0;
    size_t common = na < nb ? na : nb;
    for (size_t i = 0; i < common; i++) compare_line_points(name.c_str(), label, "(x,y)", a.x[i], a.y[i], b.x[i], b.y[i]);
    for (size_t i = common; i < na; i++)
        compare_line_points(name.c_str(), label, "(x,y)", a.x[i], a.y[i], missing_value, 0);
    for (size_t i = common; i < nb; i++)
        compare_line_points(name.c_str(), label, "(x,y)", missing_value, 0, b.x[i], b.y[i]);
    return 1;
}

// Points up to the last value that is not missing.
int64_t trimmed_count(const float *v, int64_t n)
{
    while (n > 0 && v[n - 1] == missing_f32) n--;
    // Gaps before the last present value stay in, so this is a length, not a count of valid
    // points: 1, missing, 3, missing gives 3.
    return n;
}

// A data series: walk both, skipping missing values, until they part.
int compare_data_series(const std::string &name, const char *label, const float *va, const double *ta, int64_t na,
                        const float *vb, const double *tb, int64_t nb, float rel, float abs)
{
    // Separate indexes let the two series have gaps in different places: the points paired are the
    // next present ones on each side, whatever their positions.
    int64_t i = 0, j = 0;
    for (;;) {
        while (i < na && va[i] == missing_f32) i++;
        while (j < nb && vb[j] == missing_f32) j++;
        bool end_a = i >= na, end_b = j >= nb;
        if (end_a && end_b) return 0;
        // One series ending before the other is a difference in itself. Otherwise both the time
        // and the value must agree, under the same tolerances.
        if (end_a || end_b || compare_significant(ta[i], tb[j], rel, abs) || compare_significant(va[i], vb[j], rel, abs))
            break;
        i++;
        j++;
    }
    // At least one side still has a point here, since both ending returns above. The ended side
    // borrows the other's time, so the smaller of the two is a real time: points at 5 and 6 are
    // listed from time 5.
    double time_a = i < na ? ta[i] : tb[j];
    double time_b = j < nb ? tb[j] : ta[i];
    compare_line_series(name.c_str(), label, "from time", time_a < time_b ? time_a : time_b,
                        i < na ? va[i] : missing_value, j < nb ? vb[j] : missing_value);
    return 1;
}

// Any other series: statistics from the first significant difference on, and for longer
// series without missing values the three shares of the difference.
int compare_plain_series(const std::string &name, const char *label, const float *va, const float *vb,
                         const double *times, int64_t m, float rel, float abs, float *work_d, float *work_b)
{
    // Without a significant point the series counts as equal, and none of the statistics are
    // computed.
    int64_t first = -1;
    for (int64_t k = 0; k < m && first < 0; k++)
        if (compare_significant(va[k], vb[k], rel, abs)) first = k;
    if (first < 0) return 0;

    tag_compare_stats s{};
    s.time = times[first];
    s.a = va[first];
    s.b = vb[first];
    // The magnitude sums cover all m points of both series, also those before the first
    // difference, and give the scale for the percentages. The difference sums take significant
    // points only.
    double abs_sum = 0, abs_count = 0, diff_sum = 0, rel_sum = 0;
    for (int64_t k = 0; k < m; k++) {
        double a = va[k], b = vb[k];
        bool miss_a = a == missing_f32, miss_b = b == missing_f32;
        if (!miss_a) abs_sum += std::fabs(a), abs_count++;
        if (!miss_b) abs_sum += std::fabs(b), abs_count++;
        if (k < first || !compare_significant(a, b, rel, abs)) continue;
        s.n_diff++;
        // A value missing on one side counts as a difference but has no size, so it stays out of
        // the sums and maxima.
        if (miss_a || miss_b) {
            s.n_missing++;
            continue;
        }
        double d = std::fabs(a - b);
        // Relative to the larger magnitude: 4 against 5 gives 1 / 5 = 0.2. Values that differ
        // can't both be zero, so the divisor isn't zero.
        double r = d / std::fmax(std::fabs(a), std::fabs(b));
        diff_sum += d;
        rel_sum += r;
        if (d > s.max_abs) s.max_abs = d;
        if (r > s.max_rel_pct) s.max_rel_pct = r;
    }
    double mean_abs_value = abs_count > 0 ? abs_sum / abs_count : 0;
    // Divided by all m points, not by the number that differ: a single difference of 4 in 20
    // points gives 0.2, and with a mean magnitude of 10 that is 2 percent.
    s.mean_abs = diff_sum / static_cast<double>(m);
    s.mean_abs_pct = 100 * s.mean_abs / mean_abs_value;
    s.mean_rel_pct = 100 * rel_sum / static_cast<double>(m);
    s.max_abs_pct = 100 * s.max_abs / mean_abs_value;
    // Held as a fraction up to here because the loop compares it with r.
    s.max_rel_pct *= 100;

    if (m < min_spectrum_points) {
        // Too short for the shares; the difference is still listed.
        compare_line_stats(name.c_str(), label, "from time", &s);
        return 1;
    }
    // Welford's running means and squared deviations, stopped by the first missing value.
    double mean_a = 0, mean_b = 0, m2_a = 0, m2_b = 0;
    int64_t count = 0;
    for (int64_t k = 0; k < m; k++) {
        double a = va[k], b = vb[k];
        // A gap makes the wavelet split impossible, so the line goes out without the shares. The
        // part of work_d already filled does no harm: the next series overwrites it before use.
        if (a == missing_f32 || b == missing_f32) {
            compare_line_stats(name.c_str(), label, "from time", &s);
            return 1;
        }
        count++;
        double da = a - mean_a, db = b - mean_b;
        mean_a += da / static_cast<double>(count);
        mean_b += db / static_cast<double>(count);
        // Each squared deviation multiplies the distance to the old mean by the distance to the
        // new one, so the means must be updated between the two. For 2 then 4: da is 2, the mean
        // moves to 3, and 2 * 1 = 2 is added.
        m2_a += da * (a - mean_a);
        m2_b += db * (b - mean_b);
        work_d[k] = static_cast<float>(b - a);
    }
    // The larger variance of the two runs is the scale, which gives the same shares whichever run
    // is A.
    double var = (m2_a > m2_b ? m2_a : m2_b) / static_cast<double>(m);
    double bias, slow, fast;
    difference_shares(work_d, work_b, m, var, &bias, &slow, &fast);
    compare_line_spectrum(name.c_str(), label, "from time", &s, bias, slow, fast);
    return 1;
}

// The times are a copy; the descriptor is only pointed to and stays null when the run has no
// usable axis, which makes read_compare_series report 0 points.
struct tag_axis {
    std::vector<double> times;
    const tag_series_descriptor *descriptor = nullptr;
};

tag_axis axis_of(const tag_run_rec *r, int type)
{
    tag_axis axis;
    // Data series use the run's data times when it has them and fall back on the saved times; the
    // other types use the saved times.
    const tag_series_descriptor *d = type == EXG && run_data_axis(r) ? run_data_axis(r) : run_saved_axis(r);
    if (!d || d->count <= 0) return axis;
    axis.descriptor = d;
    axis.times.resize(static_cast<size_t>(d->count));
    copy_axis_f64(r, d, axis.times.data());
    return axis;
}

// The body of compare_runs_of_type; the caller releases the records.
int compare_records(tag_run_rec *ra, tag_run_rec *rb, int reverse, int type, const char *label, float rel, float abs)
{
    model_hnd ma = run_model_of(ra), mb = run_model_of(rb);
    // A result of 0 can therefore also mean that nothing was compared. The loop below walks A's
    // symbols only, so what exists in B alone is found by the reversed call.
    if (!ma || !mb || !model_head(ma)->sorted_symbols) return 0;
    // Columns 5 and 6 always hold run A and run B: the reversed call has them swapped.
    int side_missing_in_b = reverse ? 1 : 2;
    int side_missing_in_a = reverse ? 2 : 1;
    int differences = 0;

    tag_axis axis_a, axis_b;
    int64_t n = 0;
    if (series_type(type)) {
        axis_a = axis_of(ra, type);
        axis_b = axis_of(rb, type);
        int64_t na = static_cast<int64_t>(axis_a.times.size()), nb = static_cast<int64_t>(axis_b.times.size());
        n = na < nb ? na : nb;
        // Values are paired by index, so only the common run of equal times is compared.
        int64_t common = 0;
        while (common < n && axis_a.times[common] == axis_b.times[common]) common++;
        // Data series are exempt since compare_data_series matches their times itself. For the
        // rest, axes 0, 1, 2, 3 and 0, 1, 2.5 share two times: the message names time 1 and n
        // becomes 2.
        if (type != EXG && (common < n || na != nb)) {
            if (!reverse) {
                if (common == 0) {
                    docprintf("%s\n", GetResourceString(msg_axes_differ_at_start));
                } else {
                    docprintf(GetResourceString(msg_axes_differ_after), axis_a.times[common - 1]);
                    docprintf("\n");
                }
                docprintf("%s\n", std::string(59, '-').c_str());
            }
            // The reversed call goes on with n = 0, because absent symbols and differing types can
            // be listed without any common time.
            if (common == 0 && !reverse) return 0;
            n = common;
        }
    }
    // Sized once for the longest comparison. Each element uses m <= n points, and wavelet_size
    // never shrinks as its argument grows, so the buffers fit every padded series.
    int64_t work = wavelet_size(n);
    // read_series_f32 fills up to the run's series size, whatever the axis holds.
    auto room = [](const tag_run_rec *r, const tag_axis &axis) {
        size_t size = r->header.series_size;
        return (size > axis.times.size() ? size : axis.times.size()) + 1;
    };
    std::vector<float> series_a(room(ra, axis_a)), series_b(room(rb, axis_b));
    std::vector<float> work_d(static_cast<size_t>(work)), work_b(static_cast<size_t>(work));
    std::vector<tag_points> lookups_a, lookups_b;
    // The lookups of both files are read when the first lookup symbol needs them, and only once,
    // even if the reading fails.
    bool lookups_read = false;

    int32_t n_symbols = model_head(ma)->symbol_count;
    for (int32_t i = 0; i < n_symbols; i++) {
        uint32_t sym = model_head(ma)->sorted_symbols[i];
        const tag_sym_entry *ea = sym_entry(ma, sym);
        if (!ea || !ea->name || !matches_type(ra, ma, ea, type)) continue;
        // a run's time is no data: a dataset's axis is compared with another dataset's only
        if (ea->type == TIME_BASE && !is_dataset(rb)) continue;
        std::string name = symbol_name_text(ma, sym);
        char *lookup_name = scratch_strdup(name.c_str());
        uint32_t sym_b = find_symbol(mb, lookup_name, 0);
        const tag_sym_entry *eb = sym_entry(mb, sym_b);
        // The entry is looked up again by its symbol number after the name and symbol calls,
        // instead of keeping the pointer taken before them.
        ea = sym_entry(ma, sym);
        if (!eb) {
            compare_line_absent(name.c_str(), label, "missing", side_missing_in_b);
            differences++;
            continue;
        }
        // Under EXG, raw data and data variables count as one class, so a dataset series can be
        // compared with a run's data variable of the same name.
        bool both_data = type == EXG && element_of_type(ea->type, type) && element_of_type(eb->type, type);
        // Reported for the whole symbol only when A's symbol itself has the compared type. A
        // symbol admitted through its elements goes on to the check of each element.
        if (eb->type != ea->type && element_of_type(ea->type, type) && !both_data) {
            compare_line_type(name.c_str(), label, "type");
            differences++;
            continue;
        }
        const tag_sub_rec *sa = sub_record(ma, ea->subscripts);
        const tag_sub_rec *sb = sub_record(mb, eb->subscripts);
        int64_t count_a = sa ? sa->element_count : 1, count_b = sb ? sb->element_count : 1;
        // Both the element total and the number of dimensions must agree: one dimension of 12 and
        // a 3 by 4 array differ although each has 12 elements.
        bool same_shape = count_a == count_b && (sa ? sa->n_dims : 0) == (sb ? sb->n_dims : 0);

        if (type == LOOKUP) {
            if (reverse) continue;
            if (!same_shape) {
                compare_line_type(name.c_str(), label, "dimensions");
                differences++;
                continue;
            }
            if (!lookups_read) {
                lookups_a = read_lookups(ra, ma);
                lookups_b = read_lookups(rb, mb);
                lookups_read = true;
            }
            for (int64_t e = 0; e < count_a; e++) {
                // For a lookup the first slot counts lookup records, not value slots, so it
                // indexes the vectors from read_lookups directly. Indexes past their end, as after
                // a failed read, are passed over without a difference.
                uint64_t la = static_cast<uint64_t>(ea->first_slot + e), lb = static_cast<uint64_t>(eb->first_slot + e);
                if (la >= lookups_a.size() || lb >= lookups_b.size()) continue;
                std::string element = element_display_name(ma, sym, e);
                differences += compare_lookup(element, label, lookups_a[la], lookups_b[lb]);
            }
            continue;
        }
        if (!same_shape) {
            compare_line_type(name.c_str(), label, "dimensions");
            differences++;
            continue;
        }
        for (int64_t e = 0; e < count_a; e++) {
            ea = sym_entry(ma, sym);
            eb = sym_entry(mb, sym_b);
            int64_t slot_a = ea->first_slot + e, slot_b = eb->first_slot + e;
            // In a symbol with mixed types the other elements belong to the comparison of their
            // own type and are skipped here.
            if (!element_of_type(element_type(ra, ma, ea, slot_a, type), type)) continue;
            std::string element = element_display_name(ma, sym, e);
            if (!element_of_type(element_type(rb, mb, eb, slot_b, type), type)) {
                compare_line_type(element.c_str(), label, "type");
                differences++;
                continue;
            }
            // The values were already compared by the forward call; the reversed one is there for
            // absences and mismatches seen from the other run.
            if (reverse) continue;
            if (!series_type(type)) {
                // Both are narrowed to float first, so a run stored in doubles doesn't differ from
                // one in single precision through rounding alone.
                float a = static_cast<float>(one_value(ra, slot_a)), b = static_cast<float>(one_value(rb, slot_b));
                if (a != b && compare_significant(a, b, rel, abs)) {
                    compare_line_value(element.c_str(), label, "value", a, b);
                    differences++;
                }
                continue;
            }
            int64_t got_a = 0, got_b = 0;
            if (type == EXG) {
                // a dataset's element stands on its own axis, a run's on the run's data times
                std::vector<double> times_a = axis_a.times, times_b = axis_b.times;
                std::vector<float> data_a, data_b;
                if (is_dataset(ra))
                    got_a = read_dataset_element(ra, ma, sym, slot_a, times_a, data_a);
                else
                    read_compare_series(&got_a, ra, slot_a, series_a.data(), axis_a.descriptor);
                if (is_dataset(rb))
                    got_b = read_dataset_element(rb, mb, sym_b, slot_b, times_b, data_b);
                else
                    read_compare_series(&got_b, rb, slot_b, series_b.data(), axis_b.descriptor);
                // A failed or empty read leaves a count of 0, in which case that side's arrays
                // aren't read and any point on the other side makes the difference.
                differences += compare_data_series(element, label, is_dataset(ra) ? data_a.data() : series_a.data(),
                                                   times_a.data(), got_a,
                                                   is_dataset(rb) ? data_b.data() : series_b.data(), times_b.data(),
                                                   got_b, rel, abs);
                continue;
            }
            read_compare_series(&got_a, ra, slot_a, series_a.data(), axis_a.descriptor);
            read_compare_series(&got_b, rb, slot_b, series_b.data(), axis_b.descriptor);
            // Trailing missing values are cut so that a run which ends early is compared over the
            // part it has. With 100 and 80 points left and 90 common times, m is 80.
            got_a = trimmed_count(series_a.data(), got_a);
            got_b = trimmed_count(series_b.data(), got_b);
            int64_t m = got_a < got_b ? got_a : got_b;
            if (m > n) m = n;
            if (m == 0) {
                // With m at 0 and common times present, unequal counts mean that exactly one side
                // is empty, and that side gets the mark. Two empty series are equal.
                if (n > 0 && got_a != got_b) {
                    compare_line_absent(element.c_str(), label, "no values", got_a == 0 ? side_missing_in_a : side_missing_in_b);
                    differences++;
                }
                continue;
            }
            // A's times serve both runs, as the axes are equal up to n and m doesn't exceed it.
            differences += compare_plain_series(element, label, series_a.data(), series_b.data(), axis_a.times.data(), m,
                                                rel, abs, work_d.data(), work_b.data());
        }
    }
    return differences;
}

}  // namespace

// The order of these columns is the contract for every compare_line function below: six fixed
// ones, then the statistics, whose titles have consecutive message numbers. No line end is written
// here.
void write_compare_header(const char *name_a, const char *name_b)
{
    docprintf("%s\t%s\t%s\t%s\t%s\t%s", GetResourceString(msg_col_name), GetResourceString(msg_col_type),
              GetResourceString(msg_col_what), GetResourceString(msg_col_time), name_a, name_b);
    for (int k = msg_col_stats_first; k <= msg_col_stats_last; k++) docprintf("\t%s", GetResourceString(k));
}

int compare_significant(double a, double b, float rel_tol, float abs_tol)
{
    bool miss_a = is_missing(a), miss_b = is_missing(b);
    // A value against a missing one is significant whatever the tolerances are.
    if (miss_a != miss_b) return 1;
    if (rel_tol == 0 && abs_tol == 0) return a != b;
    double d = std::fabs(a - b);
    // The difference has to exceed both limits. For 100 and 101 with 0.5 absolute and 0.02
    // relative, 1 passes the first but not 100.5 * 0.02 = 2.01, so it isn't significant. For
    // opposite signs the mean nears zero and the absolute limit decides.
    return d > abs_tol && d > std::fabs((a + b) / 2) * rel_tol ? 1 : 0;
}

int read_compare_series(int64_t *out_count, tag_run_rec *r, int64_t slot, float *values,
                        const tag_series_descriptor *axis)
{
    int64_t n = 0;
    if (axis && axis->count > 0) {
        // The buffer must hold the run's full series size, since the cut to the axis length comes
        // only after the read. The cut keeps the caller's indexes inside its times.
        n = read_series_f32(r, slot, values, nullptr, nullptr, nullptr, 1, nullptr);
        if (n > axis->count) n = axis->count;
    }
    *out_count = n;
    return 1;
}

int compare_runs_of_type(tag_run_rec *a, tag_run_rec *b, int reverse, int type, const char *label, float rel_tol,
                         float abs_tol)
{
    // Both records are released on every path, also when the other one is null and nothing is
    // compared, so the caller must not release them again.
    int n = a && b ? compare_records(a, b, reverse, type, label, rel_tol, abs_tol) : 0;
    if (a) release_run(a);
    if (b) release_run(b);
    return n;
}

void compare_line_type(const char *name, const char *label, const char *what)
{
    docprintf("%s\t%s\t%s\n", name, label, what);
}

void compare_line_value(const char *name, const char *label, const char *what, double a, double b)
{
    // The empty time column keeps the two values under the names of their runs.
    docprintf("%s\t%s\t%s\t\t%.8g\t%.8g\n", name, label, what, as_stored(a), as_stored(b));
}

void compare_line_series(const char *name, const char *label, const char *what, double time, double a, double b)
{
    docprintf("%s\t%s\t%s\t%.8g\t%.8g\t%.8g\n", name, label, what, as_stored(time), as_stored(a), as_stored(b));
}

void compare_line_stats(const char *name, const char *label, const char *what, const tag_compare_stats *s)
{
    docprintf("%s\t%s\t%s\t%.8g\t%.8g\t%.8g\t%d\t%d\t%.8g\t%.3g\t%.3g\t%.8g\t%.3g\t%.3g\n", name, label, what,
              as_stored(s->time), as_stored(s->a), as_stored(s->b), s->n_diff, s->n_missing, s->mean_abs,
              s->mean_abs_pct, s->mean_rel_pct, s->max_abs, s->max_abs_pct, s->max_rel_pct);
}

void compare_line_spectrum(const char *name, const char *label, const char *what, const tag_compare_stats *s,
                           double bias, double slow, double fast)
{
    // The first fourteen columns repeat those of compare_line_stats, so a change to one format
    // must be made in both, and in the header.
    docprintf("%s\t%s\t%s\t%.8g\t%.8g\t%.8g\t%d\t%d\t%.8g\t%.3g\t%.3g\t%.8g\t%.3g\t%.3g\t%.4g\t%.4g\t%.4g\n", name, label,
              what, as_stored(s->time), as_stored(s->a), as_stored(s->b), s->n_diff, s->n_missing, s->mean_abs,
              s->mean_abs_pct, s->mean_rel_pct, s->max_abs, s->max_abs_pct, s->max_rel_pct, bias, slow, fast);
}

void compare_line_points(const char *name, const char *label, const char *what, double xa, double ya, double xb,
                         double yb)
{
    // Only x decides whether a side is present; callers pass the missing value there for a side
    // without a point. With both absent no line is written.
    bool has_a = !is_missing(xa), has_b = !is_missing(xb);
    if (has_a && has_b)
        docprintf("%s\t%s\t%s\t\t(%.8g,%.8g)\t(%.8g,%.8g)\n", name, label, what, as_stored(xa), as_stored(ya),
                  as_stored(xb), as_stored(yb));
    else if (has_a)
        docprintf("%s\t%s\t%s\t\t(%.8g,%.8g)\t\n", name, label, what, as_stored(xa), as_stored(ya));
    else if (has_b)
        docprintf("%s\t%s\t%s\t\t\t(%.8g,%.8g)\n", name, label, what, as_stored(xb), as_stored(yb));
}

void compare_line_absent(const char *name, const char *label, const char *what, int side)
{
    if (side == 1)
        docprintf("%s\t%s\t%s\t\t***\t\n", name, label, what);
    else
        docprintf("%s\t%s\t%s\t\t\t***\n", name, label, what);
}

// The smallest power of two strictly above n, and at least 2: 15 gives 16, 16 gives 32. It is at
// most 2n for n from 1 up, which keeps the padding short enough for mirror_pad to fill from real
// points.
int64_t wavelet_size(int64_t n)
{
    int64_t size = 2;
    while (size <= n) size *= 2;
    return size;
}

// Puts the even positions in the lower half and the odd ones in the upper: 1 2 3 4 becomes 1 3 2
// 4. The odd ones are set aside because the evens are packed over them.
void split_even_odd(float *a, int64_t n)
{
    std::vector<float> odd(static_cast<size_t>(n / 2));
    for (int64_t i = 0; i < n / 2; i++) {
        odd[i] = a[2 * i + 1];
        a[i] = a[2 * i];
    }
    for (int64_t i = 0; i < n / 2; i++) a[n / 2 + i] = odd[i];
}

void merge_even_odd(float *a, int64_t n)
{
    std::vector<float> odd(a + n / 2, a + n);
    // Runs downwards because the values spread to higher indexes: going up, a[2] would be
    // overwritten by a[1] before it was moved itself.
    for (int64_t i = n / 2; i-- > 0;) a[2 * i] = a[i];
    for (int64_t i = 0; i < n / 2; i++) a[2 * i + 1] = odd[i];
}

// Turns each odd value into its difference from the even one before it, or back with a non-zero
// direction. It needs the original even values, so it comes before haar_update going forward and
// after it going back.
void haar_predict(float *a, int64_t n, int direction)
{
    int64_t half = n / 2;
    for (int64_t i = 0; i < half; i++) a[half + i] = direction == 0 ? a[half + i] - a[i] : a[half + i] + a[i];
}

// Adding half the difference makes the even value the mean of its pair: 3 and 7 give detail 4 and
// mean 5. Backwards, 5 - 2 restores 3, and haar_predict then restores 7.
void haar_update(float *a, int64_t n, int direction)
{
    int64_t half = n / 2;
    for (int64_t i = 0; i < half; i++) a[i] = direction == 0 ? a[i] + a[half + i] / 2 : a[i] - a[half + i] / 2;
}

// Each pass halves the length and works on the means of the one before, so n must be a power of
// two. 1 3 5 9 becomes 2 7 | 2 4 and then 4.5 5 2 4, with the overall mean first.
void haar_forward(float *a, int64_t n)
{
    for (int64_t length = n; length >= 2; length /= 2) {
        split_even_odd(a, length);
        haar_predict(a, length, 0);
        haar_update(a, length, 0);
    }
}

// Undoes the passes from the shortest length up, with the steps of each in reverse order.
void haar_inverse(float *a, int64_t n)
{
    for (int64_t length = 2; length <= n; length *= 2) {
        haar_update(a, length, 1);
        haar_predict(a, length, 1);
        merge_even_odd(a, length);
    }
}

// Centres the m values in n and fills both ends by reflection, repeating the edge value, so that
// the padding adds no jump. With m = 5 and n = 8, 1 2 3 4 5 becomes 1 1 2 3 4 5 5 4; an odd
// surplus goes to the right.
void mirror_pad(float *a, int64_t m, int64_t n)
{
    int64_t p = (n - m) / 2;
    // Moved from the end down, as source and target overlap.
    for (int64_t k = m; k-- > 0;) a[p + k] = a[k];
    for (int64_t k = 0; k < p; k++) a[p - 1 - k] = a[p + k];
    for (int64_t k = 0; m + p + k < n; k++) a[m + p + k] = a[m + p - 1 - k];
}

void unpad(float *a, int64_t m, int64_t n)
{
    int64_t p = (n - m) / 2;
    // Ascending order suits this move to lower indexes. What lies beyond m is left over and must
    // not be read as data.
    for (int64_t k = 0; k < m; k++) a[k] = a[p + k];
}

// The array needs room for n values, not just the m that hold data, and n has to be
// wavelet_size(m) here and in the inverse, or the padding won't line up.
void padded_haar_forward(float *a, int64_t m, int64_t n)
{
    mirror_pad(a, m, n);
    haar_forward(a, n);
}

void padded_haar_inverse(float *a, int64_t m, int64_t n)
{
    haar_inverse(a, n);
    unpad(a, m, n);
}

void copy_band(const float *source, float *target, int64_t first, int64_t last, int64_t n)
{
    // Both ends of the band are included, and the rest is zeroed so that the inverse rebuilds that
    // band alone. The source keeps its coefficients for the next band.
    for (int64_t i = 0; i < n; i++) target[i] = i >= first && i <= last ? source[i] : 0.0f;
}

void zero_range(float *a, int64_t first, int64_t last)
{
    for (int64_t i = first; i <= last; i++) a[i] = 0.0f;
}

// Squares are summed in double, so long float series don't lose the small terms.
double band_energy(const float *a, int64_t first, int64_t last)
{
    double sum = 0;
    for (int64_t i = first; i <= last; i++) sum += static_cast<double>(a[i]) * a[i];
    return sum;
}

// Splits the difference into its mean, its slow and its fast part, each as mean square over var.
// The divisor is the runs' variance, not the difference's own power, so the three needn't add up
// to 1. d and work each need wavelet_size(m) elements, and d is left holding coefficients.
void difference_shares(float *d, float *work, int64_t m, double var, double *bias, double *slow, double *fast)
{
    int64_t n = wavelet_size(m);
    // After this d[0] is the mean of the padded difference, mirrored points included. A mean of 2
    // with a variance of 16 gives a bias of 4 / 16 = 0.25.
    padded_haar_forward(d, m, n);
    *bias = static_cast<double>(d[0]) * d[0] / var;
    // The band goes to work because the inverse overwrites its array, while d is needed again for
    // the fast band. The mean at index 0 is left out, as bias already covers it.
    copy_band(d, work, 1, slow_band_last, n);
    padded_haar_inverse(work, m, n);
    *slow = band_energy(work, 0, m - 1) / static_cast<double>(m) / var;
    copy_band(d, work, slow_band_last + 1, n - 1, n);
    padded_haar_inverse(work, m, n);
    *fast = band_energy(work, 0, m - 1) / static_cast<double>(m) / var;
}
