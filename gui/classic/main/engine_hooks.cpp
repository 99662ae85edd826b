// Idle work and the autosave timer of the classic windows.
#include "gui/classic/main/engine_hooks.h"

#include "gui/classic/main/classic_live_link.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/wip_window.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

namespace {
constexpr uint32_t autosave_timer = 1;
constexpr uint32_t minute_ms = 60000;
int autosave_counter = 0;  // minutes since the last automatic save
}  // namespace

int engine_idle_work()
{
    winemu::PelgorServeRequestSlots();
    // progress codes a worker queued arrive with the same announcement
    process_wip_queue();
    // live results reach the classic windows here, on the main thread (the toolkit takes its own)
    if (!session_preferences().toolkit_gui) serve_classic_live_results();
    return 0;
}

void engine_idle_hook()
{
    engine_idle_work();
    scratch_free_all();  // frees nothing while a worker job holds the memory
}

void restart_autosave_timer()
{
    int autosave_minutes = session_preferences().autobackup_minutes;
    if (session_preferences().toolkit_gui) return;
    winemu::PelgorHandle window = classic_main_window();
    if (!window) return;
    winemu::PelgorKillTimer(window, autosave_timer);
    if (autosave_minutes != 0) winemu::PelgorSetTimer(window, autosave_timer, minute_ms, nullptr);
}

int autosave_minute()
{
    int minutes = session_preferences().autobackup_minutes;
    if (minutes <= 0) return autosave_counter = 0;
    if (autosave_counter < minutes) autosave_counter++;
    // a run keeps the count where it is: the save follows at the first quiet minute
    if (autosave_counter >= minutes && run_ctx->simulation_state == 0) {
        save_all_changed_models();
        autosave_counter = 0;
    }
    return autosave_counter;
}
