// The report's rows of a loaded sensitivity-to-all run: each constant's two simulations
// read back and their changes in payoff worked out from the run's payoff lines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/analysis/sens_report.h"
#include "engine/analysis/sensitivity_to_all.h"

namespace {

struct payoff_series {
    std::vector<double> base;
    double weight;
    std::string name;
};

// The weight text as a number, else the run's value of the constant it names; false when
// it is neither.
bool weight_value(const std::string &text, int run, double *out)
{
    char *end = nullptr;
    double v = strtod(text.c_str(), &end);
    if (end != text.c_str() && !*end) {
        *out = v;
        return true;
    }
    return get_run_constant_f64(text.c_str(), run, out) == 1;
}

double payoff_change(int run, int run_number, const std::vector<payoff_series> &terms, int64_t n)
{
    if (run_number < 0) return NAN;
    std::vector<std::vector<double>> runs;
    std::vector<tag_sens_payoff_term> parts;
    runs.reserve(terms.size());
    for (const payoff_series &t : terms) {
        runs.emplace_back(static_cast<size_t>(n > 0 ? n : 1));
        if (get_sensitivity_series(run, run_number, t.name.c_str(), runs.back().data(), n) != n) continue;
        parts.push_back({t.base.data(), runs.back().data(), t.weight});
    }
    return sens_report_payoff_change(parts, n);
}

}  // namespace

int sens_report_rows(int run, std::vector<tag_sens_report_row> *rows, std::vector<std::string> *payoff_lines)
{
    rows->clear();
    payoff_lines->clear();
    tag_sens_to_all_table table;
    if (read_sensitivity_to_all(run, &table) < 0) return -1;
    int64_t n = table.n_saves;
    // the results window keeps the lines in the reverse of the run's order
    payoff_lines->assign(table.payoff_lines.rbegin(), table.payoff_lines.rend());
    std::vector<payoff_series> terms;
    for (const std::string &line : *payoff_lines) {
        payoff_series t;
        std::string weight;
        sens_report_split_payoff(line, &t.name, &weight);
        if (line.find('/') == std::string::npos || !weight_value(weight, run, &t.weight)) continue;
        t.base.resize(static_cast<size_t>(n > 0 ? n : 1));
        if (get_sensitivity_series(run, 0, t.name.c_str(), t.base.data(), n) != n) continue;
        terms.push_back(std::move(t));
    }

    tag_run_rec *r = get_run(run);
    if (!r) return -1;
    model_hnd model = run_model_of(r);
    // each constant's runs by direction, in entry order of the constants
    std::vector<int64_t> order;
    std::map<int64_t, tag_sens_report_row> by_slot;
    std::map<int64_t, int32_t> minus_run, plus_run;
    for (size_t i = 1; i < table.entries.size(); i++) {
        const tag_sens_entry &e = table.entries[i];
        if (!by_slot.count(e.slot)) {
            order.push_back(e.slot);
            const char *name = slot_display_name(model, e.slot);
            by_slot[e.slot] = {name ? name : "", e.default_value, sens_to_all_value(e.default_value, -1),
                               sens_to_all_value(e.default_value, 1), NAN, NAN};
            minus_run[e.slot] = plus_run[e.slot] = -1;
        }
        tag_sens_report_row &row = by_slot[e.slot];
        if (e.direction < 0) {
            row.minus_value = e.value;
            minus_run[e.slot] = e.run_number;
        } else {
            row.plus_value = e.value;
            plus_run[e.slot] = e.run_number;
        }
    }
    release_run(r);
    for (int64_t slot : order) {
        tag_sens_report_row row = by_slot[slot];
        row.minus_change = payoff_change(run, minus_run[slot], terms, n);
        row.plus_change = payoff_change(run, plus_run[slot], terms, n);
        rows->push_back(row);
    }
    return 0;
}
