// The sensitivity-to-all measures, the bar scale and the report text: pure functions over
// series the caller has read, so the results window and pelgor-cli compute them the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The measures, in the order their numbers are stored in tool options.
enum sens_measure : int {
    sens_mean_absolute_change = 0,
    sens_sum_of_squared_changes = 1,
    sens_sum_of_squared_deviations = 2,
    sens_percent_change_of_total = 3,
    sens_percent_change_at_end = 4,
    sens_sum_of_changes = 5,
    sens_change_at_end = 6,
    sens_sum_of_ratios = 7,
    sens_ratio_at_end = 8,
};
constexpr int sens_measure_count = 9;

// The measure of one changed run against the base over n saved times. run null: the run
// does not exist and contributes no values (0, or -100 for the per-cent measures when the
// base sum is not 0). The final-time measures use the last time only when it is not the
// first. A zero base sum gives an infinite per-cent measure, or NaN when the run's sum is
// 0 too. A measure number outside 0 to 8 gives 0.
double sens_report_measure(int measure, const double *base, const double *run, int64_t n);

// The bar scale: the largest finite-or-infinite magnitude among the values (NaN passed
// over); 100 when that is 0 or there are none.
double sens_report_scale(const std::vector<double> &values);

// A payoff line split at its last "/": the name and the weight text, both trimmed; a line
// without "/" gives the whole trimmed line as both.
void sens_report_split_payoff(const std::string &line, std::string *name, std::string *weight);
// The change in payoff of one run: the sum over terms of weight x sum over t of (run[t] -
// base[t]). The caller gives each term's series (n values each) and weight.
struct tag_sens_payoff_term {
    const double *base;
    const double *run;
    double weight;
};
double sens_report_payoff_change(const std::vector<tag_sens_payoff_term> &terms, int64_t n);

// One line of the report's table.
struct tag_sens_report_row {
    std::string constant;
    double default_value;
    double minus_value;
    double plus_value;
    double minus_change;        // change in payoff of the -10 % run
    double plus_change;
};
// The report text (lines ended by a line feed, fields by a TAB, numbers "%g"), payoff
// lines and rows in the order given.
std::string sens_report_text(const std::vector<std::string> &payoff_lines, const std::vector<tag_sens_report_row> &rows);

// The rows of a loaded sensitivity-to-all run (a run table index), in entry order, with
// the changes in payoff from its payoff lines; the payoff lines in the order the results
// window keeps them (the reverse of the run's). 0, or -1 when the run has no entry section
// or its series cannot be read (reported).
int sens_report_rows(int run, std::vector<tag_sens_report_row> *rows, std::vector<std::string> *payoff_lines);
