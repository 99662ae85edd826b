// The classic road's side of the live mode: worker start and end, results at idle.
#include "gui/classic/main/classic_live_link.h"


#include <algorithm>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/outputs/strip_graph_window.h"
#include "engine/model/model_block.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/sync.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/session/workbench.h"
#include "engine/sim/fp_trap.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

constexpr int live_mode_rerun = 1;
constexpr int code_rerun = 2;
constexpr int worker_end_ms = 10000;
constexpr int idle_lock_ms = 2000;
constexpr uint32_t request_flush_live_runs = 61660;  // a kind of ours, naming the work

// The error text the model windows' status lines show and the variable it made the
// workbench variable, "" when none.
std::string shown_error, shown_variable;

// A failed re-run names its cause in the status line of the model windows, and a failure
// at a non-zero level makes the failing variable the workbench variable; the next good
// run takes the text away and gives the line back the mode's own text. The results of an
// earlier run can be shown while the worker sets the error, so both are compared: the
// failed run's own results, which follow, show them whole.
void show_run_error()
{
    const std::string text = run_error_text(), variable = run_error_variable();
    if (text == shown_error && variable == shown_variable) return;
    shown_error = text;
    shown_variable = variable;
    for (classic_window_rec *r : classic_model_windows())
        if (tag_sketch_state *s = model_window_state(r); s && s->model == session_model())
            sketch_window_status(model_frame(r), 2, text.empty() ? nullptr : text.c_str());
    if (text.empty()) {
        set_window_status_text(classic_run_status_text());
        return;
    }
    if (!variable.empty()) set_workbench_variable_from_text(variable.c_str(), 0, -1, -1, 1, 1, nullptr);
}

// Under the results lock on the main thread: the sliders take the values the run left and
// the sketch shows the new results; after a whole run the outputs over the sketch's
// input/output objects are made again from it.
void show_results(int ended, int, int full)
{
    if (ended) {
        // leaving the mode gives the status line the next mode's text
        shown_error.clear();
        shown_variable.clear();
        return;
    }
    for (classic_window_rec *r : classic_model_windows()) {
        tag_sketch_state *s = model_window_state(r);
        if (!s || s->model != session_model()) continue;
        if (full && io_control_state(r) != 0) update_sketch_sliders(r, io_keep_live);
        follow_slider_types(r);
        refresh_slider_values(r);
        if (s->sketch_child) PelgorInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 0);
    }
    // open strip graphs follow the live run too
    refresh_open_strip_graphs();
    show_run_error();
}

}  // namespace

void classic_request_simulation(int mode)
{
    if (session_live_state() == 0) return;
    request_simulation(mode == live_mode_rerun ? code_rerun : mode, nullptr, nullptr, -1);
}

void classic_post_frame_message(int message, intptr_t parameter)
{
    if (PelgorHandle main = classic_main_window())
        PostMessageEmulation(main, static_cast<uint32_t>(message), static_cast<uint64_t>(parameter), 0);
}

void install_classic_live_display() { set_classic_live_display(show_results); }

int start_classic_live_worker()
{
    if (session_live_state() == 2) return 1;
    if (live_worker_running()) return 0;  // one left from the last live mode would serve beside this one
    // the run buffers are made anew from the model's values: the values set on the set-up
    // sliders go over to them, so the first live run starts from what the user set
    model_hnd model = session_model();
    const tag_model_block *head = model_head(model);
    const uint64_t n = head ? head->level_slot_count + head->aux_slot_count : 0;
    std::vector<double> set_up;
    if (run_ctx->sess_vals && n > 0) set_up.assign(run_ctx->sess_vals, run_ctx->sess_vals + n);
    if (!prepare_simulation(-1, 0)) return 0;
    head = model_head(model);
    if (!set_up.empty() && run_ctx->sess_vals && head && head->level_slot_count + head->aux_slot_count == n)
        std::copy(set_up.begin(), set_up.end(), run_ctx->sess_vals);
    request_simulation(live_code_start, nullptr, nullptr, -1);
    return session_live_state() == 2 ? 1 : 0;
}

void stop_classic_live_worker()
{
    if (session_live_state() == 0 && !live_worker_running()) return;
    end_live_worker(worker_end_ms);
    // the last live runs, kept in memory, go to disk where the windows reading them live
    run_on_main_thread(request_flush_live_runs, flush_live_run_files);
    // the stopped worker leaves the state of a run under way: the engine is idle again
    if (session_live_state() == 0 && session_lock_run_values(idle_lock_ms)) {
        run_ctx->simulation_state = 0;
        session_unlock_run_values();
    }
}

void serve_classic_live_results()
{
    if (session_live_state() != 0 || live_flags() != 0) handle_live_results();
}
