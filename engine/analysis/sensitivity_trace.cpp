// The sensitivity trace file: a tab-separated text beside the run data file with the
// recorded constants (or the varied parameter) and the final value of every saved series,
// one line per sensitivity simulation.
#include <cstdio>
#include <string>

#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/sensitivity.h"
#include "engine/session/session.h"

namespace {

const char *name_of(int64_t slot) { return slot_display_name(run_ctx->model, slot); }

// The series values of the trace's later columns, as "%g\t" each, and the line's end.
void write_series_values(FILE *f, const double *values)
{
    tag_sens_state *st = sens_state();
    const int64_t *series = st->header_slots + st->header->n_constants;
    for (int s = 0; s < st->header->n_series; s++) fprintf(f, "%g\t", values[series[s]]);
    fputc('\n', f);
}

}  // namespace

std::string sensitivity_trace_name(const char *run_name)
{
    std::string name = run_name ? run_name : "";
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + "_" + "_sens_trace.tab";
}

bool open_sensitivity_trace(const char *run_name)
{
    tag_sens_state *st = sens_state();
    std::string name = sensitivity_trace_name(run_name);
    st->trace_file = file_fopen(name.c_str(), "w");
    if (!st->trace_file) report(0, msg_error, GetResourceString(msg_sens_trace_unopened), name.c_str());
    return st->trace_file != nullptr;
}

void write_sensitivity_trace_header()
{
    tag_sens_state *st = sens_state();
    FILE *f = st->trace_file;
    if (!f || !st->header) return;
    const tag_sens_header *h = st->header;
    if (st->method == sens_univariate) {
        fputs("Parameter\tValue\t", f);
    } else {
        for (int c = 0; c < h->n_constants; c++) fprintf(f, "%s\t", name_of(st->header_slots[c]));
    }
    for (int s = 0; s < h->n_series; s++) fprintf(f, "%s\t", name_of(st->header_slots[h->n_constants + s]));
    fputc('\n', f);
    // the values the base run left
    if (st->method == sens_univariate) {
        fputs("\t\t", f);
    } else {
        for (int c = 0; c < h->n_constants; c++) fputc('\t', f);
    }
    write_series_values(f, experiment_values(run_ctx->model));
}

void write_sensitivity_trace_line(const double *values, const tag_sens_param *varied)
{
    tag_sens_state *st = sens_state();
    FILE *f = st->trace_file;
    if (!f || !st->header || !values || session_live_state() != 0) return;
    if (st->method == sens_univariate) {
        const tag_sens_param *p = varied;
        fprintf(f, "%s\t%g\t", p ? name_of(p->slot) : "", p ? values[p->slot] : 0.0);
    } else {
        for (int c = 0; c < st->header->n_constants; c++) fprintf(f, "%g\t", values[st->header_slots[c]]);
    }
    write_series_values(f, values);
}
