// The sensitivity-to-all measures, scale and report text.
#include "engine/analysis/sens_report.h"

#include <cmath>
#include <cstdio>

namespace {

// Cuts spaces, tabs and line ends from both ends and leaves inner blanks: " a b\t" gives "a b".
// Text of blanks alone gives an empty string.
std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// "%g" keeps six significant digits, so 1234567 prints as 1.23457e+06. A NaN, which
// sens_report_rows gives for the change of a simulation the run lacks, prints as text and does not
// stop the table.
std::string number(double v)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

// The base b is read without a null test and must hold n values; the changed run m may be null. M
// gathers the result, Sb and Sm the base and run sums.
double sens_report_measure(int measure, const double *b, const double *m, int64_t n)
{
    if (measure < 0 || measure >= sens_measure_count) return 0;
    double M = 0, Sb = 0, Sm = 0;
    int64_t last = n - 1;
    bool has_end = n > 1;  // the last time counts only when it is not the first
    switch (measure) {
    case sens_mean_absolute_change:
        if (m)
            for (int64_t t = 0; t < n; t++) M += std::fabs(m[t] - b[t]);
        return n < 1 ? 0 : M / static_cast<double>(n);
    case sens_sum_of_squared_changes:
        if (m)
            for (int64_t t = 0; t < n; t++) M += (m[t] - b[t]) * (m[t] - b[t]);
        return M;
    case sens_sum_of_squared_deviations: {
        if (!m || n < 1) return 0;
        // The base plays no part here: the run is measured against its own mean, which needs a
        // first pass. Values 1, 2, 3 have mean 2 and give 1 + 0 + 1 = 2.
        for (int64_t t = 0; t < n; t++) Sm += m[t];
        double mean = Sm / static_cast<double>(n);
        for (int64_t t = 0; t < n; t++) M += (m[t] - mean) * (m[t] - mean);
        return M;
    }
    case sens_percent_change_of_total:
        // The totals are compared, not the single times: base 10, 10 and run 12, 13 give (25 / 20
        // - 1) * 100 = 25.
        for (int64_t t = 0; t < n; t++) {
            Sb += b[t];
            if (m) Sm += m[t];
        }
        return (Sm / Sb - 1) * 100;
    case sens_percent_change_at_end:
        if (has_end) {
            Sb += b[last];
            if (m) Sm += m[last];
        }
        return (Sm / Sb - 1) * 100;
    case sens_sum_of_changes:
        if (m)
            for (int64_t t = 0; t < n; t++) M += m[t] - b[t];
        return M;
    case sens_change_at_end:
        if (m && has_end) M += m[last] - b[last];
        return M;
    case sens_sum_of_ratios:
        // Times where the base is 0 are left out, and the sum is not averaged: base 2, 0, 4 and
        // run 3, 5, 4 give 1.5 + 1 = 2.5.
        if (m)
            for (int64_t t = 0; t < n; t++)
                if (b[t] != 0) M += m[t] / b[t];
        return M;
    case sens_ratio_at_end:
        if (m && has_end && b[last] != 0) M += m[last] / b[last];
        return M;
    }
    return 0;
}

double sens_report_scale(const std::vector<double> &values)
{
    // Signs are dropped, so -7 and 3 give 7. The fallback of 100 keeps the result above 0 for a
    // caller that divides by it.
    double top = 0;
    for (double v : values)
        if (!std::isnan(v) && std::fabs(v) > top) top = std::fabs(v);
    return top == 0 ? 100 : top;
}

void sens_report_split_payoff(const std::string &line, std::string *name, std::string *weight)
{
    // Searching from the end lets the name itself hold a "/": "a/b/2" gives the name "a/b" and the
    // weight "2".
    size_t slash = line.rfind('/');
    if (slash == std::string::npos) {
        *name = *weight = trimmed(line);
        return;
    }
    *name = trimmed(line.substr(0, slash));
    *weight = trimmed(line.substr(slash + 1));
}

double sens_report_payoff_change(const std::vector<tag_sens_payoff_term> &terms, int64_t n)
{
    double total = 0;
    for (const tag_sens_payoff_term &term : terms) {
        // A term without both series adds nothing; the other terms still count.
        if (!term.base || !term.run) continue;
        double sum = 0;
        for (int64_t t = 0; t < n; t++) sum += term.run[t] - term.base[t];
        total += term.weight * sum;
    }
    return total;
}

std::string sens_report_text(const std::vector<std::string> &payoff_lines, const std::vector<tag_sens_report_row> &rows)
{
    std::string out = "Sensitivity to all report\n\nPayoff parameter\tWeight used\n";
    for (const std::string &line : payoff_lines) {
        std::string name, weight;
        sens_report_split_payoff(line, &name, &weight);
        out += name + "\t" + weight + "\n";
    }
    out += "\nConstants are changed by \u00b110 % (or if constant = 0, by \u00b10.1)\n";
    out += "Constant\tDefault value\t-10% value\t+10% value\tChange in payoff -10%\tChange in payoff +10%\n";
    for (const tag_sens_report_row &row : rows)
        out += row.constant + "\t" + number(row.default_value) + "\t" + number(row.minus_value) + "\t" +
               number(row.plus_value) + "\t" + number(row.minus_change) + "\t" + number(row.plus_change) + "\n";
    return out;
}
