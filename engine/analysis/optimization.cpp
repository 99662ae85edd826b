// An optimization run: its files read, the search over the set-up run's simulations, the
// report of what it found and the run with the best values.
#include "engine/analysis/optimization.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/sim/run_driver.h"
#include "engine/analysis/optimization_control.h"
#include "engine/analysis/optimization_search.h"
#include "engine/analysis/payoff_definition.h"
#include "engine/analysis/payoff_evaluation.h"

namespace {

// The simulations of the search say nothing; their faults are counted instead.
constexpr int8_t quiet_while_searching = 20;
constexpr int progress_first_line = 1;

struct optim_files {
    std::string payoff;
    std::string control;
};

// The two names of the variant; false (reported) when either is missing.
bool variant_files(int variant, optim_files *files)
{
    tag_model_settings *s = settings_of(run_ctx->model);
    if (!s) return false;
    tag_settings_lines *lines = settings_lines(s);
    const char *payoff = settings_heap_text(s, variant == 2 ? lines->payoff_file_2 : lines->payoff_file);
    const char *control = settings_heap_text(s, variant == 2 ? lines->optim_control_2 : lines->optim_control);
    if (!payoff || !*payoff || !control || !*control) {
        report(0, msg_error, "%s", GetResourceString(msg_optim_files_missing));
        return false;
    }
    files->payoff = expand_path(nullptr, payoff);
    files->control = control;
    return true;
}

// The payoff elements for the set-up run, in its pool; false (reported) when there are
// none or one cannot be computed.
bool read_payoff(const std::string &path)
{
    tag_payoff_state *state = payoff_state();
    state->pool = run_ctx->run_pool;
    state->save_times = nullptr;
    state->n_save_times = 0;
    // calibration data comes from the model's data variables, which the run reads from its
    // data files, and from other variables
    return read_payoff_definition(nullptr, nullptr, 0, 0, path.c_str()) > 0 && payoff_distributions_supported();
}

// The outcome is written by the optimization's thread and read by the windows' thread.
std::mutex outcome_lock;
tag_optim_outcome last_outcome;

void set_outcome(const tag_optim_outcome &outcome)
{
    std::lock_guard<std::mutex> hold(outcome_lock);
    last_outcome = outcome;
}

}  // namespace

tag_optim_outcome optimization_last_outcome()
{
    std::lock_guard<std::mutex> hold(outcome_lock);
    return last_outcome;
}

int32_t run_optimization(int variant, int32_t mode, const char *run_name)
{
    set_outcome({});
    optim_files files;
    if (!variant_files(variant, &files)) return -1;
    std::vector<tag_optim_parameter> parameters = read_optimization_control(run_ctx->model, files.control.c_str());
    double *values = run_ctx->value_vector;
    if (parameters.empty() || !values) return -1;
    if (!read_payoff(files.payoff)) {
        free_payoff_state();
        return -1;
    }

    std::vector<double> start;
    std::vector<tag_optim_bound> bounds;
    for (const tag_optim_parameter &p : parameters) {
        start.push_back(values[p.slot]);
        bounds.push_back({p.low, p.high});
    }
    int faulted = 0;
    double best = std::numeric_limits<double>::quiet_NaN();
    auto evaluate = [&](const std::vector<double> &x, double *payoff) {
        if (get_stop_request() != stop_none) return false;
        for (size_t i = 0; i < parameters.size(); i++) values[parameters[i].slot] = x[i];
        payoff_begin();
        int32_t r = simulate_once('T');
        if (r < 0) return false;  // stopped inside the simulation
        if (r == 1) faulted++;
        *payoff = r == 1 ? std::numeric_limits<double>::quiet_NaN() : payoff_end();
        if (std::isfinite(*payoff) && !(*payoff <= best)) best = *payoff;
        return true;
    };
    // the progress line after each simulation, from the counts the search keeps
    int simulations = 0;
    auto counted = [&](const std::vector<double> &x, double *payoff) {
        if (!evaluate(x, payoff)) return false;
        simulations++;
        if (std::isfinite(best)) progress_printf(progress_first_line, GetResourceString(msg_optim_progress), simulations, best);
        return true;
    };
    tag_optim_search found;
    {
        quiet_level_scope quiet(quiet_while_searching);
        found = optim_maximise(start, bounds, optim_max_simulations, optim_tolerance, counted);
    }
    free_payoff_state();
    // the run below goes to its end unless stopped again
    set_stop_request(stop_none);

    if (faulted) report(0, msg_warning, GetResourceString(msg_optim_faulted), faulted);
    set_outcome({std::isfinite(found.payoff), found.evaluations, found.payoff});
    if (!std::isfinite(found.payoff)) {
        for (size_t i = 0; i < parameters.size(); i++) values[parameters[i].slot] = start[i];
        report(0, msg_error, "%s", GetResourceString(msg_optim_no_payoff));
        return -1;
    }
    for (size_t i = 0; i < parameters.size(); i++) values[parameters[i].slot] = found.best[i];
    if (found.stopped) report(0, msg_warning, GetResourceString(msg_optim_stopped), found.evaluations);
    report(subkind_result, msg_info, GetResourceString(msg_optim_result), found.evaluations, found.payoff);
    for (size_t i = 0; i < parameters.size(); i++)
        report(subkind_result, msg_info, GetResourceString(msg_optim_value), parameters[i].name.c_str(), found.best[i]);
    return run_body(mode, run_name, nullptr);
}
