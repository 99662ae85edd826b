// Installs the session's entries of the engine's service table over those of the layers
// below it, which reach the current model and the display runs only through the table.
#include "engine/session/session.h"

#include "engine/files/files_services.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_services.h"
#include "engine/session/display_runs.h"
#include "engine/session/live_requests.h"
#include "engine/session/model_state.h"

namespace {

// A live worker's last run may take a while on a slow model.
constexpr int live_worker_end_ms = 30000;

// The live worker runs on the run state and the model: it ends first. The session's
// globals go before the model layer's tables they use.
void end_layers()
{
    end_live_worker(live_worker_end_ms);
    release_engine_globals();
    model_layer_end();
}

}  // namespace

void session_install()
{
    files_services_install();
    install_tool_entry_services();
    tag_engine_services table = engine_services;
    table.end_layers = end_layers;
    table.add_display_run = add_display_run;
    table.set_current_model = set_current_model;
    table.refresh_model_state = refresh_model_state;
    table.new_tool_set_entry = new_tool_set_entry;
    table.rebase_display_run_names = rebase_display_run_names;
    services_install(table);
}
