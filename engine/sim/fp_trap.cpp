// The run's floating-point trap, abort_run, the failure of a run and the run-error status.
#include "engine/sim/fp_trap.h"

#include <signal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/eval_sections.h"
#include "engine/model/fp_control.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_format.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/instruction_words.h"
#include "engine/sim/save_values.h"
#include "engine/model/model_services.h"
#include "engine/runtime/live_state.h"

namespace {

// The armed points of this thread; the trap only ever jumps within its own thread.
thread_local tag_abort_point *run_point = nullptr;
thread_local tag_abort_point *save_point = nullptr;

// What the trap noted for the landing to report.
thread_local bool trap_pending = false;
thread_local int64_t trap_slot = 0;

struct sigaction replaced_action;
bool trap_installed = false;

char status_text[600];
bool status_shown = false;
// The variable a failed re-run at a non-zero level makes the workbench variable; the
// window road sets it on its main thread, where the windows showing it live.
char status_variable[200];

// Codes of the toolkit GUI's notice besides a value slot.
constexpr int64_t fp_notice_none = -1;
constexpr int64_t fp_notice_in_save = -2;
constexpr int64_t fp_notice_with_text = -3;
// Whether the toolkit GUI was told of an error it still shows.
bool notice_posted = false;

void arm(tag_abort_point **top, tag_abort_point *point)
{
    point->outer = *top;
    *top = point;
}

void disarm(tag_abort_point **top, tag_abort_point *point)
{
    if (*top == point) *top = point->outer;
}

// The slot named by run errors: brought up to date from the interpreter's current target
// while an equation is being computed; 0 while the integration itself runs or when the
// target lies in neither vector it may name (after a rate section it still points into
// the rates, which no longer name the variable).
int64_t current_error_slot()
{
    if (run_ctx->cur_slot == 0) return 0;
    auto within = [](const double *target, const double *base, int64_t n) {
        auto t = reinterpret_cast<uintptr_t>(target), b = reinterpret_cast<uintptr_t>(base);
        return base && t >= b && t < b + static_cast<uintptr_t>(n) * sizeof(double);
    };
    tag_model_block *head = model_head(run_ctx->model);
    int64_t n_levels = head ? static_cast<int64_t>(head->level_slot_count) : 0;
    bool known = run_ctx->rate_dest ? within(run_ctx->cur_target, run_ctx->rates, n_levels)
                              : within(run_ctx->cur_target, run_ctx->value_vector, run_ctx->n_slots);
    if (known) note_current_variable();
    if (!known || run_ctx->cur_slot < 0 || run_ctx->cur_slot >= run_ctx->n_slots) run_ctx->cur_slot = 0;
    return run_ctx->cur_slot;
}

// The SIGFPE handler a run replaced, for a signal on a thread that armed no point.
void pass_to_replaced_handler(int signal_number)
{
    if (!(replaced_action.sa_flags & SA_SIGINFO) && replaced_action.sa_handler != SIG_DFL &&
        replaced_action.sa_handler != SIG_IGN && replaced_action.sa_handler) {
        replaced_action.sa_handler(signal_number);
        return;
    }
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
}

}  // namespace

void fp_arm_run_point(tag_abort_point *point) { arm(&run_point, point); }
void fp_disarm_run_point(tag_abort_point *point) { disarm(&run_point, point); }
void fp_arm_save_point(tag_abort_point *point) { arm(&save_point, point); }
void fp_disarm_save_point(tag_abort_point *point) { disarm(&save_point, point); }

void fp_jump_to_run_point()
{
    tag_abort_point *target = run_point;
    if (!target) {
        report(0, msg_box_fatal, "%s", "run abort point missing");
        std::abort();  // only reached when no fatal abort point is armed either
    }
    run_point = target->outer;
    siglongjmp(target->env, 255);
}

void fp_trap_install()
{
    if (trap_installed) return;
    struct sigaction action {};
    action.sa_handler = fp_trap;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGFPE, &action, &replaced_action) == 0) trap_installed = true;
}

void fp_trap_restore()
{
    if (!trap_installed) return;
    sigaction(SIGFPE, &replaced_action, nullptr);
    trap_installed = false;
}

void fp_trap(int signal_number)
{
    fp_clear_exception_flags();
    fp_mask_exceptions();
    tag_abort_point **top = run_ctx->fp_in_save && save_point ? &save_point : &run_point;
    tag_abort_point *target = *top;
    if (!target) {
        pass_to_replaced_handler(signal_number);
        return;
    }
    // The report itself waits for the landing: formatting and delivering messages is no
    // work for a signal context.
    trap_slot = current_error_slot();
    trap_pending = true;
    *top = target->outer;
    siglongjmp(target->env, 255);
}

void abort_run()
{
    if (!run_point) {
        // No run on this thread: nothing to return to but the program's abort point.
        report(0, msg_box_internal, "%s", "abort_run outside a run");
        if (fatal_abort_armed()) throw fatal_error();
        std::abort();
    }
    fp_trap(SIGFPE);
    std::abort();  // fp_trap jumps away when a run point is armed
}

void fp_report_trap()
{
    if (!trap_pending) return;
    trap_pending = false;
    const char *name = slot_display_name(run_ctx->model, trap_slot);
    report(0, msg_info, "%s", "");
    report(0, msg_info, "ERROR: Floating point error computing : %s", name);
    name = slot_display_name(run_ctx->model, trap_slot);
    report(0, msg_info, "ERROR: Check causes and uses of %s for division by zero or overflow", name);
    report(0, msg_info, "%s", "");
}

namespace {

// Calls visit with every value slot the block stores: its own target, or the targets of
// the member blocks of a simultaneous loop. Slots outside the value vector are skipped.
template <typename Visit>
void for_each_target(const instruction_word *block, Visit visit)
{
    const uint32_t n_loops = block[0].u32[0];
    if (n_loops > static_cast<uint32_t>(interp_max_loops)) return;
    const instruction_word *body = block + 1 + n_loops;
    if (body[0].u32[0] == OP_SOLVE) {
        for (void *const *member = static_cast<void *const *>(body[1].ptr); member && *member; ++member)
            for_each_target(static_cast<const instruction_word *>(*member), visit);
        return;
    }
    if (body[0].u32[0] != OP_SET_TARGET) return;
    const auto *target = static_cast<const double *>(body[1].ptr);
    const double *vals = run_ctx->value_vector;
    if (target >= vals && target < vals + run_ctx->n_slots) visit(target - vals);
}

// The pass that computes the auxiliaries of a time (the TIME STEP section, then the
// auxiliary section) stopped at the faulting equation: what it computed before that
// equation belongs to this time and stays; the faulting variable and what follows still
// hold values of the time before, which must never be saved as this time's, so they become
// missing. A fault in any other section leaves the pass of its time complete. Control
// variables not reached keep the values the run was using (a computed FINAL TIME is as
// complete as a constant one); only a faulting one goes. So do the variables of the
// initial sections when the pass is the initial time's: those sections ran just before it
// at the same TIME, so what they computed is this time's value.
void forget_unreached_auxiliaries(double *vals)
{
    static_assert(section_time_step + 1 == section_auxiliary);
    const int section = run_ctx->cur_section - 1;
    if (section != section_time_step && section != section_auxiliary) return;
    const double *faulting = run_ctx->cur_target;
    const double *controls[] = {run_ctx->time_step_ptr, run_ctx->final_time_ptr, run_ctx->initial_time_ptr, run_ctx->saveper_ptr};
    std::vector<bool> computed_at_this_time(static_cast<size_t>(run_ctx->n_slots));
    auto note_computed = [&](int64_t slot) { computed_at_this_time[static_cast<size_t>(slot)] = true; };
    if (run_ctx->initial_pass)
        for (int s : {section_initial_time, section_initial_time_step, section_initial})
            for (void *const *blocks = run_ctx->section_list[s]; blocks && *blocks; ++blocks)
                for_each_target(static_cast<const instruction_word *>(*blocks), note_computed);
    auto forget = [&](int64_t slot) {
        double *v = vals + slot;
        bool kept = computed_at_this_time[static_cast<size_t>(slot)] ||
                    std::find(std::begin(controls), std::end(controls), v) != std::end(controls);
        if (v == faulting || !kept) *v = missing_value;
    };
    bool reached = false;
    for (int s = section; s <= section_auxiliary; s++) {  // the TIME STEP section runs first
        void *const *blocks = run_ctx->section_list[s];
        for (; blocks && *blocks; ++blocks) {
            const auto *block = static_cast<const instruction_word *>(*blocks);
            if (!reached)
                for_each_target(block, [&](int64_t slot) { reached = reached || vals + slot == faulting; });
            if (reached) for_each_target(block, forget);
        }
        // a faulting target this section does not list (none is expected): nothing of it
        // is known to be complete
        if (!reached && s == section) {
            for (blocks = run_ctx->section_list[s]; blocks && *blocks; ++blocks)
                for_each_target(static_cast<const instruction_word *>(*blocks), forget);
            reached = true;
        }
    }
}

std::string format_text(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string format_text(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_va(format, args);
    va_end(args);
    return text;
}

// Tells the toolkit GUI what failed, as the status line names it: the save, the variable
// being computed, or the level that ran away. Before fp_in_save is cleared.
void post_run_error_notice()
{
    if (!toolkit_gui_active() || on_worker_ctx()) return;
    if (run_ctx->fp_in_save) newgui_report_floating_point_error(fp_notice_in_save, nullptr, run_ctx->time);
    else if (current_error_slot() != 0) newgui_report_floating_point_error(run_ctx->cur_slot, nullptr, run_ctx->time);
    else newgui_report_floating_point_error(fp_notice_with_text, find_runaway_level(), run_ctx->time);
    notice_posted = true;
}

}  // namespace

void clear_run_error_notice()
{
    if (!notice_posted) return;
    notice_posted = false;
    if (toolkit_gui_active()) newgui_report_floating_point_error(fp_notice_none, nullptr, 0);
}

int run_failure(int saves_values)
{
    fp_trap_restore();
    run_ctx->simulation_state = 4;
    int result = 0;
    bool announced = false;
    if (run_ctx->sim_command_kind == 5) {
        run_ctx->live_fail_time = missing_value;
        run_ctx->sim_command_kind = 1;
        set_live_state(live_off);
        if (toolkit_gui_active()) {
            PelgorMessageBox(GetResourceString(msg_live_failed), GetResourceString(msg_caption_information), 16);
            result = -1;
        }
        report(0, msg_error, "%s", GetResourceString(msg_live_failed));
        announced = true;
    }

    bool failed_computing = false;
    post_run_error_notice();
    // what failed, for the message list and for the box: the variable and the time
    std::string reason;
    if (run_ctx->fp_in_save) {
        reason = GetResourceString(msg_failed_in_save);
        run_ctx->fp_in_save = 0;
    } else if (current_error_slot() != 0) {
        failed_computing = true;
        reason = format_text(GetResourceString(msg_failed_computing), slot_display_name(run_ctx->model, run_ctx->cur_slot),
                             run_ctx->time);
    } else {
        reason = format_text(GetResourceString(msg_failed_integrating), find_runaway_level(), run_ctx->time);
    }
    report(0, msg_error, "%s", reason.c_str());
    report(0, msg_info, "%s", GetResourceString(msg_values_kept));
    run_ctx->live_fail_time = missing_value;

    double *vals = run_ctx->value_vector;
    for (int64_t s = 0; vals && s < run_ctx->n_slots; s++)
        if (!std::isfinite(vals[s])) vals[s] = missing_value;

    // A box without an armed writer's abort point: the report returns.
    if (!announced) report(0, msg_box_error, GetResourceString(msg_stopped_because), run_ctx->time, reason.c_str());

    if (saves_values && vals && run_ctx->last_saved && vals[0] != run_ctx->last_saved[0]) {
        if (failed_computing) forget_unreached_auxiliaries(vals);
        save_step(1);
    }
    run_ctx->initial_pass = 0;
    return result;
}

const char *find_runaway_level()
{
    tag_model_block *head = model_head(run_ctx->model);
    const double *vals = run_ctx->value_vector;
    if (head && vals && run_ctx->rates) {
        int64_t n_levels = static_cast<int64_t>(head->level_slot_count);
        if (n_levels > run_ctx->n_slots) n_levels = run_ctx->n_slots;
        const double half_max = 0.5 * FLT_MAX;
        for (int64_t i = 0; i < n_levels; i++) {
            if (run_ctx->rates[i] == 0.0) continue;
            double v = std::fabs(vals[i]);
            double r = std::fabs(run_ctx->rates[i]);
            if (run_ctx->time_step < 1) r *= run_ctx->time_step;  // the change per step
            bool culprit;
            if (run_ctx->last_saved && vals[i] == run_ctx->last_saved[i]) {
                if (run_ctx->time_step > 1) v /= run_ctx->time_step;
                culprit = r >= 0.0001 * v;
            } else {
                culprit = v > half_max || r > half_max;
            }
            if (culprit) return slot_display_name(run_ctx->model, i);
        }
    }
    return GetResourceString(msg_runaway_none);
}

void run_error_status(int mode)
{
    if (mode == 0) {
        status_shown = false;
        status_text[0] = '\0';
        status_variable[0] = '\0';
        clear_run_error_notice();
        return;
    }
    post_run_error_notice();
    status_variable[0] = '\0';
    if (run_ctx->fp_in_save) {
        std::snprintf(status_text, sizeof status_text, "%s", GetResourceString(msg_status_save));
        run_ctx->fp_in_save = 0;
    } else if (current_error_slot() != 0) {
        const char *name = slot_display_name(run_ctx->model, run_ctx->cur_slot);
        std::snprintf(status_text, sizeof status_text, GetResourceString(msg_failed_computing), name, run_ctx->time);
        if (mode == 2) std::snprintf(status_variable, sizeof status_variable, "%s", name);
    } else {
        std::snprintf(status_text, sizeof status_text, GetResourceString(msg_status_runaway), find_runaway_level(),
                      run_ctx->time);
    }
    status_shown = true;
}

const char *run_error_text() { return status_shown ? status_text : ""; }
const char *run_error_variable() { return status_shown ? status_variable : ""; }
