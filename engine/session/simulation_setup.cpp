// Pre-run preparation and the run-name fields in the toolkit GUI.
#include "engine/session/simulation_setup.h"

#include "engine/files/classic_run_fields.h"
#include "engine/files/settings_record.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/simulate_command.h"

namespace {
constexpr uint8_t engine_empty_model = 2;
}

int begin_setup_keep(int mode, int keep, int quiet)
{
    model_hnd model = current_model();
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *state = model_state_fields(s);
    if (!model_head(model) || !s || (state && state->ownership == engine_empty_model)) return 0;
    // the classic road runs from its toolbar, whose run name goes into the model first
    bool classic = !session_preferences().toolkit_gui;
    if (classic && !classic_run_fields()) return 0;
    if (classic && mode <= 0 && !sync_run_name_fields(model, 0)) return 0;
    drop_stale_run_buffers(model);
    if (mode > 0 && run_ctx->sess_vals) return 1;
    int was_quiet = get_quiet_messages();
    if (quiet) set_quiet_messages(1);
    reset_run_buffers();
    int ready = mode > 0 || check_model_ready(model, 0);
    if (ready) ready = begin_run_session(model, 1);
    if (!ready) reset_run_buffers();
    if (quiet) set_quiet_messages(was_quiet);
    return ready ? 1 : 0;
}

int sync_run_name_fields(model_hnd model, int direction)
{
    // the toolkit GUI keeps the run name in its own box
    if (session_preferences().toolkit_gui) return 1;
    return classic_sync_run_name_fields(model, direction);
}

int engine_job_running()
{
    lock_with_timeout(&GV.counters_mutex, -1);
    int jobs = GV.worker_job_count;
    pthread_mutex_unlock(&GV.counters_mutex);
    // with no job left every handed one has left its give-back (before it was counted
    // out): the main thread takes it now, where it learns that its jobs are done
    if (jobs == 0) collect_handed_text();
    return jobs > 0 ? 1 : 0;
}
