// The sensitivity trace file: a tab-separated text beside the run data file with the
// recorded constants (or the varied parameter) and the final value of every saved series,
// one line per sensitivity simulation.
#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/write_failure.h"
#include "engine/analysis/sensitivity.h"
#include "engine/session/session.h"

namespace {

const char *name_of(int64_t slot) { return slot_display_name(run_ctx->model, slot); }

// The series values of the trace's later columns, as "%g\t" each, and the line's end.
void write_series_values(FILE *f, const double *values)
{
    tag_sens_state *st = sens_state();
    // header_slots lists the constants first and the series after them; values is indexed by slot,
    // not by column.
    const int64_t *series = st->header_slots + st->header->n_constants;
    for (int s = 0; s < st->header->n_series; s++) fprintf(f, "%g\t", values[series[s]]);
    fputc('\n', f);
    // the reason of the first write that failed, before later calls change errno
    if (ferror(f) && st->trace_error == 0) st->trace_error = errno ? errno : EIO;
}

}  // namespace

std::string sensitivity_trace_name(const char *run_name)
{
    std::string name = run_name ? run_name : "";
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // Only a dot after the last slash starts an extension: "out/run.vdf" gives
    // "out/run__sens_trace.tab", while "out.d/run" keeps its whole name. A null name gives
    // "__sens_trace.tab".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + "_" + "_sens_trace.tab";
}

bool open_sensitivity_trace(const char *run_name)
{
    tag_sens_state *st = sens_state();
    std::string name = sensitivity_trace_name(run_name);
    char *path = expand_path(nullptr, name.c_str());
    char *temp = nullptr;
    errno = 0;
    // The lines go to a temporary file, and the final name is replaced only by
    // close_sensitivity_trace.
    st->trace_file = path ? temp_file_open(path, &temp) : nullptr;
    st->trace_error = 0;
    if (!st->trace_file) {
        // Saved at once, since the calls that build the message may change errno.
        int error = errno;
        report(0, msg_error, GetResourceString(msg_sens_trace_unopened), name.c_str(), system_reason(error));
        return false;
    }
    // both names are scratch memory, which the runs free
    st->trace_path = path;
    st->trace_temp = temp;
    return true;
}

void close_sensitivity_trace(bool keep)
{
    tag_sens_state *st = sens_state();
    FILE *f = st->trace_file;
    // Without an open trace there is nothing to do, so a second call has no effect.
    if (!f) return;
    st->trace_file = nullptr;
    errno = 0;
    int error = st->trace_error;
    // A write error noted earlier takes precedence over one found by the flush, so the reported
    // reason is that of the first failure.
    bool written = error == 0 && fflush(f) == 0 && !ferror(f);
    if (written) error = 0;
    else if (error == 0) error = errno;
    // The file is closed whatever happened before, but a failure here sets the reason only if
    // everything had succeeded until then.
    if (fclose(f) != 0 && written) {
        written = false;
        error = errno;
    }
    const std::string path = st->trace_path, temp = st->trace_temp;
    st->trace_path.clear();
    st->trace_temp.clear();
    if (keep && written) {
        // An existing trace is replaced only after every line was written and the file closed
        // without error.
        if (temp_file_replace(temp.c_str(), path.c_str())) return;
        error = errno;
        report_write_failure(msg_error, write_step::commit, error, GetResourceString(msg_sens_trace_subject), path.c_str());
        return;
    }
    // Reached when the trace is not wanted or could not be written. Only the second case is
    // reported.
    temp_file_discard(temp.c_str());
    if (keep) report_write_failure(msg_error, write_step::write, error, GetResourceString(msg_sens_trace_subject), path.c_str());
}

void write_sensitivity_trace_header()
{
    tag_sens_state *st = sens_state();
    FILE *f = st->trace_file;
    if (!f || !st->header) return;
    const tag_sens_header *h = st->header;
    // The univariate method has two leading columns, name and value, because the varied parameter
    // can differ from line to line. Otherwise each constant has its own column.
    if (st->method == sens_univariate) {
        fputs("Parameter\tValue\t", f);
    } else {
        for (int c = 0; c < h->n_constants; c++) fprintf(f, "%s\t", name_of(st->header_slots[c]));
    }
    for (int s = 0; s < h->n_series; s++) fprintf(f, "%s\t", name_of(st->header_slots[h->n_constants + s]));
    fputc('\n', f);
    // the values the base run left
    if (st->method == sens_univariate) {
        // The base run's line leaves the leading cells empty but keeps their tabs, so the series
        // values stay under their headings.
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
    // No line is written while the session's live state is nonzero, nor without a file, header or
    // values.
    if (!f || !st->header || !values || session_live_state() != 0) return;
    if (st->method == sens_univariate) {
        // varied is used by the univariate method only; null gives an empty name and the value 0.
        const tag_sens_param *p = varied;
        fprintf(f, "%s\t%g\t", p ? name_of(p->slot) : "", p ? values[p->slot] : 0.0);
    } else {
        for (int c = 0; c < st->header->n_constants; c++) fprintf(f, "%g\t", values[st->header_slots[c]]);
    }
    write_series_values(f, values);
}
