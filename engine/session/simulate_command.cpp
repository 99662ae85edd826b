// Simulation commands: readiness check, run name, command text, the run and its end.
#include "engine/session/simulate_command.h"
#include "engine/runtime/scratch_record.h"
#include "engine/files/model_file_open.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/gui_services.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_nodes.h"
#include "engine/rundata/run_buffers.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/run_driver.h"
#include "engine/sketch/function_of.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr int run_kind_plain = 1;
constexpr int run_kind_test = 4;
constexpr int run_kind_live = 5;
// Added to worker_job_count for the length of a run. engine_job_running answers 1 for a count
// above 0, so the run shows as a job under way. What is added at the start must be taken off again
// by the same amount.
constexpr int job_count_of_a_run = 1000;
constexpr uint32_t command_text_spare = 20;
constexpr uint32_t run_name_spare = 10;

// Adds to both counts under one lock, so a thread that takes counters_mutex never sees one changed
// without the other. Negative arguments give back: (1, 1000) at the start of a run is undone by
// (-1, -1000) at its end.
void change_run_counts(int holders, int jobs)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.hold_count += holders;
    GV.worker_job_count += jobs;
    pthread_mutex_unlock(&GV.counters_mutex);
}

// The arguments of run_simulation_command in one record, since a worker receives a single pointer.
struct tag_command_args {
    int32_t command;
    int32_t run_buffer_flag;
    int32_t no_cleanup;
};

// Runs on the worker thread started by start_simulation_command. The progress windows are closed
// here, after the command has returned, whatever its result was; a command run without a thread
// does not pass this way.
int simulation_worker(void *argument)
{
    auto *args = static_cast<tag_command_args *>(argument);
    int result = run_simulation_command(args->command, args->run_buffer_flag, args->no_cleanup);
    if (session_preferences().toolkit_gui) {
        newgui_end_wip_windows(0);
        newgui_post_sim_control_after();
    }
    return result;
}

// The names of symbols, joined by ", ".
std::string joined_names(model_hnd model, const std::vector<uint32_t> &symbols)
{
    // The separator goes in front of each name but the first, so an empty list gives an empty
    // string and two symbols a and b give "a, b".
    std::string names;
    for (uint32_t sym : symbols) {
        if (!names.empty()) names += ", ";
        names += symbol_display_name(model, sym, 1);
    }
    return names;
}

}  // namespace

int run_kind_code(int command)
{
    switch (command) {
    case sim_command_simulate:
    case sim_command_optimize:
    case sim_command_optimize_2:
    case sim_command_sensitivity:
    case sim_command_sensitivity_2: return run_kind_plain;
    case sim_command_model_test: return run_kind_test;
    case sim_command_live: return run_kind_live;
    default: return 0;
    }
}

char *simulate_command_line(int echo)
{
    model_hnd model = current_model();
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return nullptr;
    const char *name_text = settings_heap_text(s, request->run_name);
    // A copy, so the heap writes further down cannot disturb the name. A run without a stored name
    // gives an empty one, and the text is then "sim  " alone at quiet level 0.
    std::string name = name_text ? name_text : "";
    if (echo) report(subkind_command, msg_info, "%s>%s|%s", "SIMULATE", "RUNNAME", name.c_str());
    std::string text = "sim  " + name;
    if (message_quiet_level() != 0) text += " -w ";
    // The field holds the text's place in the settings heap. Zero means none is stored yet, so the
    // text is added; otherwise the old string is replaced and the field takes the place returned.
    uint32_t *field = settings_field<uint32_t>(s, settings_command_text_byte);
    tag_hblk_head **heap = settings_heap(s);
    *field = *field ? hblk_heap_replace_string(heap, *field, text.c_str(), command_text_spare)
                    : hblk_heap_add_string(heap, text.c_str(), command_text_spare);
    // text ends with this function, so the caller gets a scratch copy.
    return scratch_strdup(text.c_str());
}

int check_model_ready(model_hnd model, int errors_allowed)
{
    if (!model_head(model)) return 0;
    recheck_model(model);
    // The head is fetched again after the recheck, so the flag read is the one the recheck left.
    if (model_head(model)->check_passed) return 1;
    if (!view_change_check_installed()) {
        // the refusal names the variables whose causes the sketch changed, each waiting for
        // its equation to be kept or changed; else the first error, and where it is
        const std::vector<uint32_t> review = variables_to_review(model);
        const tag_first_model_error first = first_model_error(model);
        if (!review.empty())
            report(0, msg_box_error, GetResourceString(review.size() == 1 ? msg_causes_changed_one : msg_causes_changed_many),
                   joined_names(model, review).c_str());
        else if (!first.variable.empty())
            report(0, msg_box_error, GetResourceString(msg_not_simulated_first_error), first.variable.c_str());
        else if (!first.text.empty())
            report(0, msg_box_error, GetResourceString(msg_not_simulated_first_text), first.text.c_str());
        else
            report(0, msg_box_error, "%s", GetResourceString(msg_model_errors_not_simulated));
    } else if (message_box_printf("%s", GetResourceString(msg_show_errors))) {
        if (session_preferences().toolkit_gui) {
            newgui_end_wip_windows(0);
            newgui_show_model_errors();
        }
        // A user who chooses to see the errors ends the command, even with errors_allowed.
        return 0;
    }
    // Reached after one of the refusal messages, or when the question was answered with no.
    return errors_allowed ? 1 : 0;
}

int start_checked_game()
{
    model_hnd model = current_model();
    if (!check_model_ready(model, 0)) return 0;
    return start_game(model, session_preferences().run_memory_limit_mb) == 1 ? 1 : 0;
}

int prepare_simulation_command(int command, int *status, int *sim_result, int flags, int run_buffer_flag)
{
    (void)flags;
    save_all_changed_models();
    // A refusal here comes before simulation_state is touched, so there is nothing to put back;
    // the later ones go through refuse.
    if (!check_model_ready(current_model(), 0)) return -1;
    int kind = run_kind_code(command);
    run_ctx->sim_command_kind = static_cast<uint8_t>(kind);

    // Kept for refuse: a state of 2 returns to 2, any other to 0. run_simulation_command asks
    // about saving changes after a refusal only when it finds 0.
    uint8_t remembered = run_ctx->simulation_state;
    run_ctx->simulation_state = 1;
    auto refuse = [&]() {
        run_ctx->simulation_state = remembered == 2 ? 2 : 0;
        return -1;
    };
    model_hnd model = current_model();
    if (!ensure_run_session(model, run_buffer_flag)) return refuse();

    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return refuse();
    // Both variants are written for each command, so none is left from the one before. Command 663
    // gives sensitivity 2 and optimize 0, 534 gives 0 and 1, and a plain 501 gives 0 and 0.
    request->sensitivity_variant = command == sim_command_sensitivity_2 ? 2 : command == sim_command_sensitivity ? 1 : 0;
    request->optimize_variant = command == sim_command_optimize_2 ? 2 : command == sim_command_optimize ? 1 : 0;
    char *name = current_run_name(s);
    // The name is passed by address because the confirmation may put another in its place; what is
    // stored next is the name after it.
    if (confirm_run_output_file(model, &name, !session_asks_before_replacing_run()) < 0) return refuse();
    // Must come before simulate_command_line, which reads the run name back from the request.
    set_settings_text(s, &request->run_name, change_extension(name, file_kind_none, 1), run_name_spare);
    char *command_line = simulate_command_line(1);

    // Live mode that is already on does not stop here: the command goes on to simulate below.
    if (kind == run_kind_live && !live_mode_on()) {
        if (!start_live_mode(1)) return refuse();
        *sim_result = 1;
        return 0;
    }
    // A model test leaves before the report batch is opened and the counts are raised, so its
    // caller has neither to undo.
    if (kind == run_kind_test) return 1;

    *status = 0;
    set_report_batch(-1);
    set_report_window_title(command_line);
    // Raised only after the last possible refusal, so no refusal has to give the counts back. From
    // here on the caller must do it.
    change_run_counts(1, job_count_of_a_run);
    const int32_t start_ms = run_clock_ms();
    *sim_result = simulate(model, model_run_request(model), 0, session_preferences().run_memory_limit_mb);
    // the model asks for each run's duration on the report
    s = settings_of(model);
    // The settings are looked up anew after the run and may be null. A refused run has no duration
    // worth reporting.
    if (s && settings_lines(s)->timing_flag && *sim_result != simulate_refused) report_run_time(start_ms);
    return 1;
}

// Closes what prepare_simulation_command opened, first the counts and then the report, before it
// looks at the result. The return value is 1 for a run neither stopped nor failed, even when no
// file was found to show; run_simulation_command ignores it and judges by sim_result.
int finish_simulation_command(int command, int sim_result, int run_buffer_flag)
{
    (void)command;
    (void)run_buffer_flag;
    change_run_counts(-1, -job_count_of_a_run);
    // With the toolkit GUI the failure goes into the report, so it must precede end_report_batch;
    // without it a message box follows once the batch is closed.
    if (sim_result > 1 && session_preferences().toolkit_gui)
        report(0, msg_error, "%s", GetResourceString(msg_simulation_failed));
    if (get_sim_mode() >= 1) report(0, msg_info, "%s", "");
    else set_report_context(nullptr);
    end_report_batch();
    if (sim_result == simulate_stopped) return 0;
    if (sim_result > 1) {
        if (!session_preferences().toolkit_gui) report(0, msg_box_error, "%s", GetResourceString(msg_simulation_failed));
        return 0;
    }
    model_hnd model = current_model();
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    const char *name = s && request ? settings_heap_text(s, request->run_name) : nullptr;
    // a run that saved no time wrote no file (and said so): there is nothing to show
    std::string run_file = name ? change_extension(name, file_kind_run_data_x, 1) : "";
    if (!run_file.empty() && regular_file_exists(expand_path(nullptr, run_file.c_str())))
        add_display_run(model, 1, run_file.c_str(), 0, 0);
    reset_parse_pool();
    return 1;
}

int run_simulation_command(int command, int run_buffer_flag, int no_cleanup)
{
    // Cleared before anything can return, so an early exit never leaves the flag of an earlier
    // run.
    run_ctx->run_finished = 0;
    if (!settings_of(current_model())) return 0;
    int status = 0, sim_result = 0;
    int prepared = prepare_simulation_command(command, &status, &sim_result, 0, run_buffer_flag);
    if (prepared < 1) {
        if (run_ctx->simulation_state == 0) query_save_changes(0);
        set_report_context(nullptr);
        end_report_batch();
    } else if (live_mode_on() && sim_result <= 1) {
        // Only the hold is given back. The 1000 jobs of a run made in live mode stay counted, so
        // engine_job_running still answers 1 after this return.
        change_run_counts(-1, 0);
        return 1;
    } else if (run_kind_code(command) == run_kind_test) {
        // Returns ahead of the clean-up at the end, so the run buffers are not reset here while
        // the dialog is open.
        open_plausor_dialog();
        run_ctx->simulation_state = 0;
        return 1;
    } else {
        finish_simulation_command(command, sim_result, run_buffer_flag);
        if (run_ctx->run_state == 0 && !no_cleanup) query_save_changes(0);
    }
    // only a finished run counts: a refused, failed or stopped run (its results perhaps
    // unwritten) is no success
    if (prepared >= 0 && sim_result == simulate_done) {
        // Optimisation and sensitivity commands have the plain kind too, so they also set
        // run_finished and run_end_time.
        if (run_kind_code(command) == run_kind_plain) {
            close_data_workbooks(1);
            // a floating-point error also ends a run "done", with its values up to the error
            run_ctx->run_finished = prepared > 0 && message_count(msg_error) == 0 ? 1 : 0;
            // Set even when counted errors left run_finished at 0: it tells where the run ended,
            // not that it went well.
            run_ctx->run_end_time = run_ctx->time;
        }
        return 1;
    }
    free_sensitivity_save_list();
    reset_run_buffers();
    return 0;
}

int start_simulation_command(int command, int run_buffer_flag, int no_cleanup, int in_thread)
{
    if (!in_thread) return run_simulation_command(command, run_buffer_flag, no_cleanup);
    // A scratch record and not a local, because the worker may read it after this function has
    // returned.
    auto *args = scratch_record<tag_command_args>();
    if (!args) return 0;  // reported
    args->command = command;
    args->run_buffer_flag = run_buffer_flag;
    args->no_cleanup = no_cleanup;
    return run_in_thread(simulation_worker, args, 0);
}
