// Values of data-definition functions taken from a variable of a run data file.
#include "engine/rundata/data_run_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Gives 0 for a null model or name, which callers treat like a symbol that was not found.
// find_symbol takes a writable buffer, so it is handed a copy of the const name.
uint32_t symbol_named(model_hnd model, const char *name)
{
    if (!model || !name) return 0;
    std::string copy(name);
    return find_symbol(model, copy.data(), 0);
}

// The elements one subscript stands for; empty when it names nothing usable.
std::vector<std::string> subscript_elements(model_hnd model, const char *name, int mode, int64_t *count)
{
    std::vector<std::string> out;
    *count = 0;
    uint32_t sym = symbol_named(model, name);
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (e && e->type == FVAR) {
        // a range lists its elements through its equations; this system keeps ranges
        // without elements, so a range gives none
        return out;
    }
    // Mode 0 insists on a known FCONST. Modes 1 and 2 let an unknown name through as one element,
    // so in a fill from a run such a name shows up when its data is read.
    if (mode == 0 && (!e || e->type != FCONST)) return out;
    out.emplace_back(name);
    *count = 1;
    return out;
}

// Value at time t of a series (times ascending): the ends outside, else the nearer point
// (the earlier on a tie).
double value_at(const std::vector<double> &times, const std::vector<double> &values, double t)
{
    // Both vectors must hold at least one point, since front and back are taken unchecked;
    // read_element returns false for an empty series, and callers stop there.
    size_t n = times.size();
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    size_t lo = 0, hi = n - 1;
    // Keeps times[lo] <= t < times[hi]; the end tests above have already dealt with a single
    // point. For times 0, 10, 20 and t = 15, mid is 1, lo becomes 1, and the tie 5 <= 5 picks
    // values[1].
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (times[mid] <= t) lo = mid;
        else hi = mid;
    }
    return t - times[lo] <= times[hi] - t ? values[lo] : values[hi];
}

// An element's series from a loaded run: a dataset's own points, a lookup's points, or
// the saved series (a one-value slot spread over the first and last saved time when
// spread is set).
bool read_element(int run, const char *element, bool lookup, bool spread, tag_data_fill_series *out)
{
    // Sized for the larger of the saved times and the longest lookup, doubled, and at least 2: 101
    // times and 8 lookup points give 202. Only read_run_lookup is told the size, so the buffers
    // must be large enough for the other two calls as well.
    int64_t room = 2 * std::max<int64_t>({run_time_count(run), run_max_lookup_points(run), 1});
    std::vector<float> v(static_cast<size_t>(room)), t(static_cast<size_t>(room));
    int64_t n;
    if (lookup) n = read_run_lookup(element, run, t.data(), v.data(), room);
    else if (run_kind(run) == 'A') n = get_run_values(element, "Time", run, v.data(), t.data(), nullptr, nullptr);
    else n = get_run_series(element, "Time", run, v.data(), t.data(), nullptr, nullptr, nullptr);
    out->times.clear();
    out->values.clear();
    if (n <= 0) return false;
    // A slot with one value becomes a flat line: value 5 over saved times 0 to 100 gives times {0,
    // 100} and values {5, 5}. This relies on get_run_series filling t for the whole saved axis
    // although it returned 1.
    if (n == 1 && spread && !lookup && run_kind(run) != 'A') {
        int64_t saved = run_time_count(run);
        out->times = {t[0], t[static_cast<size_t>(std::max<int64_t>(saved, 1) - 1)]};
        out->values = {v[0], v[0]};
        return true;
    }
    out->times.assign(t.begin(), t.begin() + n);
    out->values.assign(v.begin(), v.begin() + n);
    return true;
}

}  // namespace

int64_t list_run_elements(model_hnd model, model_hnd asking, const tag_var_ref *parsed, std::vector<std::string> *list,
                          int mode)
{
    // Cleared before any test, so each return of 0 leaves an empty list.
    if (list) list->clear();
    if (!parsed || !parsed->name) return 0;
    int n_subs = parsed->subscript_count;
    if (n_subs == 0) {
        if (list && mode != 2) list->emplace_back(parsed->name);
        return 1;
    }
    // The subscript count must equal the variable's dimension count. Mode 2 skips this because it
    // has no run variable to compare with.
    if (mode == 0 || mode == 1) {
        uint32_t sym = symbol_named(model, parsed->name);
        const tag_sub_rec *sub = sym ? symbol_sub_record(model, sym) : nullptr;
        if (!sym || !sub || sub->n_dims != n_subs) return 0;
    }
    model_hnd where = mode == 0 ? model : asking;
    std::vector<std::vector<std::string>> dims;
    int64_t total = 1;
    for (int k = 0; k < n_subs && k < var_ref_max_subscripts; k++) {
        int64_t count = 0;
        dims.push_back(subscript_elements(where, parsed->subscripts[k], mode, &count));
        if (count == 0) return 0;
        // subscript_elements yields at most one element per subscript, so the product stays 1
        // unless ranges start to list theirs.
        total *= count;
    }
    if (mode == 2 || !list) return total;
    std::vector<size_t> at(dims.size(), 0);
    for (int64_t c = 0; c < total; c++) {
        std::string name = std::string(parsed->name) + "[";
        for (size_t d = 0; d < dims.size(); d++) name += (d ? "," : "") + dims[d][at[d]];
        list->push_back(name + "]");
        // Counts like an odometer: the last subscript advances first and carries to the left when
        // it wraps. Lists {a, b} and {x, y} would give v[a,x], v[a,y], v[b,x], v[b,y].
        for (size_t d = dims.size(); d-- > 0;) {
            if (++at[d] < dims[d].size()) break;
            at[d] = 0;
        }
    }
    return total;
}

int fill_data_from_run(model_hnd asking, tag_data_fill_record *record, tag_data_fill_matrix *matrix,
                       const char *run_file, const char *variable, double t, double scale)
{
    // True when both destinations are null or both are set, so exactly one is filled from here on.
    // This refusal gives no message.
    if (!record == !matrix || !variable) return 0;
    std::string text = variable;
    tag_var_ref parsed{};
    if (!scan_var_name(text.data(), &parsed, 0, 0) || parsed.error || !parsed.name || !*parsed.name) {
        report(0, msg_error, GetResourceString(msg_data_name_unreadable), variable);
        return 0;
    }
    bool with_run = run_file && *run_file;
    const char *file_shown = with_run ? run_file : "";
    int run = -1;
    bool lookup = false;
    model_hnd model = asking;
    if (with_run) {
        run = load_run_with_fallback(run_file);
        tag_run_rec *r = run >= 0 ? get_run(run) : nullptr;
        if (!r) {
            report(0, msg_error, GetResourceString(msg_data_run_unloadable), run_file);
            return 0;
        }
        model = run_model_of(r);
        uint32_t sym = symbol_named(model, parsed.name);
        const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
        // The type is copied out before the run is released; after that e is tested for null but
        // not read.
        int type = e ? e->type : 0;
        release_run(r);
        if (!e) {
            report(0, msg_error, GetResourceString(msg_data_run_lacks_variable), parsed.name, run_file);
            return 0;
        }
        if (type > LAST_LEVOFF && type != LOOKUP) {
            report(0, msg_error, GetResourceString(msg_data_run_variable_type), variable, run_file);
            return 0;
        }
        lookup = type == LOOKUP;
    }

    std::vector<std::string> elements;
    if (parsed.subscript_count == 0) {
        elements.emplace_back(parsed.name);
    } else if (list_run_elements(model, asking, &parsed, &elements, with_run ? 1 : 2) == 0) {
        report(0, msg_error, GetResourceString(msg_data_run_subscripts), variable, file_shown);
        return 0;
    }
    // Mode 2 returns its count and leaves the list empty. One blank entry stands for the single
    // combination, so the size test below works for both cases.
    if (!with_run && elements.empty()) elements.resize(1);  // counted only
    // The match must be exact: a 2 x 3 matrix wants 6 elements, and a plain name supplies 1, which
    // is refused.
    int64_t wanted = record ? record->n_elements : matrix->rows * matrix->columns;
    if (static_cast<int64_t>(elements.size()) != wanted) {
        report(0, msg_error, GetResourceString(msg_data_run_element_count), variable, file_shown,
               static_cast<int>(elements.size()), static_cast<int>(wanted));
        return 0;
    }

    if (!with_run) {
        if (matrix) matrix->values.assign(static_cast<size_t>(wanted), t);
        else record->series.assign(static_cast<size_t>(wanted), tag_data_fill_series{{t}, {scale}});
        return 1;
    }
    if (matrix) {
        // If an element fails partway, the cells before it keep their values and the rest stay
        // missing_value.
        matrix->values.assign(static_cast<size_t>(wanted), missing_value);
        for (int64_t k = 0; k < wanted; k++) {
            tag_data_fill_series s;
            // No spreading is needed, because value_at returns a lone point's value for any t.
            if (!read_element(run, elements[static_cast<size_t>(k)].c_str(), lookup, false, &s)) {
                report(0, msg_error, GetResourceString(msg_data_run_no_value), elements[static_cast<size_t>(k)].c_str(),
                       run_file);
                return 0;
            }
            matrix->values[static_cast<size_t>(k)] = value_at(s.times, s.values, t);
        }
        return 1;
    }
    record->series.assign(static_cast<size_t>(wanted), tag_data_fill_series{});
    for (int64_t k = 0; k < wanted; k++) {
        tag_data_fill_series &s = record->series[static_cast<size_t>(k)];
        if (!read_element(run, elements[static_cast<size_t>(k)].c_str(), lookup, true, &s)) {
            report(0, msg_error, GetResourceString(msg_data_run_no_series), elements[static_cast<size_t>(k)].c_str(),
                   run_file);
            return 0;
        }
        // With scale 2 and t 10, time 3 becomes 16. A positive factor keeps the times in order;
        // with zero or a negative scale the times stay as read and t is ignored.
        if (scale > 0)
            for (double &time : s.times) time = static_cast<float>(scale * time + t);
    }
    return 1;
}

int open_data_run_file(model_hnd asking, tag_data_fill_record *record, tag_data_fill_matrix *matrix,
                       const char *run_file, const char *variable, double t, double scale)
{
    if (!run_file || !*run_file) return 0;
    std::string name = run_file;
    if (file_kind_of(run_file, -1) < 0) {
        name.clear();
        // The x layout is tried first and wins when both files exist.
        for (int k : {file_kind_run_data_x, file_kind_run_data}) {
            char *with = change_extension(run_file, k, 1);
            if (with && file_exists(with, 0)) {
                name = with;
                break;
            }
        }
    } else if (!file_exists(run_file, 0)) {
        // A name with a known extension is taken literally; no other extension is tried when that
        // file is missing.
        name.clear();
    }
    if (name.empty()) return 0;
    return fill_data_from_run(asking, record, matrix, name.c_str(), variable, t, scale);
}
