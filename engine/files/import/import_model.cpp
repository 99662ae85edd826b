// The import model's life, its time axes with their tolerance-based merging of times, and
// the data series of its variables.
#include "engine/files/import/import_model.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/runtime/message_ids.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_tally.h"

float import_tolerance_setting = 0;

tag_import_model *new_import_model(const char *source, float tolerance_setting)
{
    auto *im = new tag_import_model;
    im->model = new_model(source, 0, 0);
    cache_builtin_symbols(im->model);
    im->tolerance_setting = tolerance_setting;
    im->time_tolerance = tolerance_setting > 0 ? tolerance_setting : 0;
    char time_name[] = "Time";
    im->default_time_axis = find_symbol(im->model, time_name, 0);
    make_time_axis(im, im->default_time_axis);
    im->current_time_axis = im->default_time_axis;
    set_message_count(msg_error, 0);
    return im;
}

void free_import_model(tag_import_model *im)
{
    if (!im) return;
    if (text_path.input_kind != 0) pop_line_input();
    free_model(im->model, 0);
    delete im;
}

int make_time_axis(tag_import_model *im, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(im->model, sym);
    if (!e) return 0;
    if (im->axes.count(sym)) return 1;
    e->type = TIME_BASE;
    e->range_min = 0.0f;
    e->range_max = 1.0f;
    im->axes.emplace(sym, tag_time_axis{});
    return 1;
}

tag_time_axis *import_time_axis(tag_import_model *im, uint32_t sym)
{
    auto it = im->axes.find(sym);
    return it == im->axes.end() ? nullptr : &it->second;
}

uint32_t import_symbol(tag_import_model *im, const char *name)
{
    // add_symbol folds the name in place and keeps its own copy: this one goes at once
    // instead of staying in scratch memory for every name the import enters
    std::string copy = name ? name : "";
    return add_symbol(im->model, copy.data(), 0, 0);
}

const char *import_display_name(tag_import_model *im, uint32_t sym)
{
    const char *name = symbol_display_name(im->model, sym, 1);
    return name ? name : "";
}

tag_data_series *find_data_series(tag_import_model *im, int n, const uint32_t *elements)
{
    uint32_t var = im->current_data_variable;
    // an element that makes no name (a lone "_") has no symbol to place the series by
    for (int i = 0; i < n; i++)
        if (!elements[i]) {
            report(0, msg_error, GetResourceString(msg_import_nameless_element), import_display_name(im, var));
            return nullptr;
        }
    tag_data_variable &v = im->variables[var];
    if (v.time_axis && v.time_axis != im->current_time_axis) {
        report(0, msg_error, GetResourceString(msg_import_two_axes), import_display_name(im, var),
               import_display_name(im, v.time_axis), import_display_name(im, im->current_time_axis));
        return nullptr;
    }
    v.time_axis = im->current_time_axis;
    sym_entry(im->model, var)->type = DATA_RAW;

    std::string key(reinterpret_cast<const char *>(elements), sizeof(uint32_t) * static_cast<size_t>(n));
    if (!v.series.empty()) {
        // every series of a variable has the same count, so the newest one stands for all
        int32_t count = v.series.back()->n_elements;
        if (count != n) {
            report(0, msg_error, GetResourceString(msg_import_two_counts), import_display_name(im, var), count, n);
            return nullptr;
        }
        if (im->merge_series) {
            auto it = v.by_elements.find(key);
            if (it != v.by_elements.end()) return v.series[it->second].get();
        }
    }
    auto s = std::make_unique<tag_data_series>();
    s->n_elements = n;
    std::memset(s->elements, 0, sizeof s->elements);
    if (n > 0) std::memcpy(s->elements, elements, sizeof(uint32_t) * static_cast<size_t>(n));
    v.series.push_back(std::move(s));
    if (im->merge_series) v.by_elements[key] = v.series.size() - 1;
    return v.series.back().get();
}

void add_data_point(tag_data_series *series, double value, uint32_t index) { series->points.push_back({value, index}); }

uint32_t time_axis_index(tag_import_model *im, double time, int exact)
{
    tag_time_axis *axis = import_time_axis(im, im->current_time_axis);
    if (!axis) return 0;
    std::vector<double> &t = axis->times;
    double tolerance = exact ? 0 : im->time_tolerance;
    double low = time - tolerance, high = time + tolerance;

    int64_t first = 0, last = static_cast<int64_t>(t.size()) - 1;
    while (first <= last) {
        int64_t middle = (first + last) / 2;
        if (t[middle] > high) last = middle - 1;
        else if (low > t[middle]) first = middle + 1;
        else return axis->point_index[middle];
    }

    uint32_t n = static_cast<uint32_t>(t.size());
    t.insert(t.begin() + first, time);
    axis->point_index.insert(axis->point_index.begin() + first, n);

    // The tolerance follows the spacing of the data: a fortieth of the first span, then
    // never more than 0.4 of a gap next to a new time, nor a quarter of the mean spacing.
    // The factors are the single-precision constants older datasets were read with.
    if (im->tolerance_setting <= 0 && n > 0) {
        const double f_first = static_cast<double>(0.025f), f_gap = static_cast<double>(0.4f),
                     f_mean = static_cast<double>(0.25f);
        double span = t.back() - t.front();
        double &tol = im->time_tolerance;
        if (tol == 0) {
            tol = span * f_first;
        } else {
            if (first > 0 && tol > f_gap * (time - t[first - 1])) tol = f_gap * (time - t[first - 1]);
            if (first + 1 < static_cast<int64_t>(t.size()) && tol > f_gap * (t[first + 1] - time))
                tol = f_gap * (t[first + 1] - time);
            if (tol > f_mean * span / static_cast<double>(static_cast<float>(n))) tol = f_mean * span / static_cast<float>(n);
        }
    }
    return n;
}
