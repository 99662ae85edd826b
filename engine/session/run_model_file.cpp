// Running a model file end to end: open, run through the simulate command, classify the end.
#include "engine/session/run_model_file.h"
#include "engine/runtime/session_record.h"

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/run_memory.h"
#include "engine/runtime/message_tally.h"

namespace {

constexpr uint32_t run_name_spare = 10;

// The full path of the run data file the current model's run request names; null when
// the request has no name.
char *run_file_of_request()
{
    model_hnd model = current_model();
    tag_run_request *request = model_run_request(model);
    const char *name = request ? run_request_text(model, request->run_name) : nullptr;
    if (!name || !*name) return nullptr;
    return expand_path(nullptr, change_extension(name, file_kind_run_data_x, 1));
}

}  // namespace

int run_model_file(const char *path, const char *run_name, char **run_file, const char *data_runs,
                   const char *save_list, const char *sens_control)
{
    *run_file = nullptr;
    std::string open_path = path ? path : "";
    model_hnd model = open_model_file(1, 0, open_path.data(), session_preferences());
    if (!model) return run_model_unopened;
    make_current_model(model);
    // opening a model with errors said so: the run's readiness check would only repeat it
    if (message_count(msg_error) != 0) return run_model_refused;

    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return run_model_refused;
    char *name = run_name && *run_name ? scratch_strdup(run_name) : current_run_name(s);

    // Message boxes (why a file cannot be written, where the run stopped) are the only
    // word a batch user gets: they are shown while the model runs. Without windows a
    // question is answered Yes all the same.
    int was_quiet = get_quiet_messages();
    set_quiet_messages(0);
    // an existing run data file of that name is replaced unasked, so the run's own
    // confirmation finds the name free
    int confirmed = confirm_run_output_file(model, &name, 1);
    int ran = 0;
    clear_run_lacked_memory();
    uint32_t written_before = run_results_written();
    if (confirmed >= 0) {
        set_settings_text(s, &request->run_name, name, run_name_spare);
        if (data_runs) set_settings_text(s, &request->data_runs, data_runs, 0);
        if (sens_control && *sens_control) {
            set_settings_text(s, &request->sens_control, sens_control, 0);
            if (save_list && *save_list) set_settings_text(s, &request->sens_save_list, save_list, 0);
            request->sensitivity_mode = 1;
        } else if (save_list && *save_list) {
            set_settings_text(s, &request->save_list, save_list, 0);
        }
        ran = run_simulation_command(sim_command_simulate, 0, 0);
    }
    set_quiet_messages(was_quiet);
    // counted during the run body only: the run resets the count after its preparation
    int run_errors = message_count(msg_error);

    // A refused run may leave an older file of that name; a stopped one may have written
    // part: neither is offered as this run's results.
    if (!ran) return run_lacked_memory() ? run_model_no_memory : run_model_refused;
    // The run's own count, not the file found under its name: other programs may replace
    // that file at any time, and one that did must not make this run look empty.
    if (run_results_written() == written_before) return run_model_nothing_saved;
    char *file = run_file_of_request();
    if (!file) return run_model_nothing_saved;
    *run_file = file;
    return run_errors > 0 ? run_model_failed : run_model_done;
}
