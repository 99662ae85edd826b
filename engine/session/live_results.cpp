// The main thread's handling of the live flag word: the run that requests arriving during
// a run still need.
#include "engine/session/live_requests.h"

#include <pthread.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/sync.h"
#include "engine/session/value_caches.h"
#include "engine/runtime/live_state.h"

namespace {
constexpr int message_live_results = 1026;
constexpr int results_try_ms = 5;
void (*classic_live_display)(int ended, int ask_save, int full) = nullptr;
}  // namespace

void set_classic_live_display(void (*show)(int ended, int ask_save, int full)) { classic_live_display = show; }

uint32_t handle_live_results()
{
    uint32_t found = live_flags();
    if (found & live_free_pools) {
        // Only the pools bit leaves the word here; bits that came with it stay for the steps
        // below, while a word of 32 alone ends the call.
        take_live_flags(found & ~live_free_pools);
        free_retired_value_pools();
        found &= ~live_free_pools;
        if (!found) return live_free_pools;
    }
    if (found & live_skip_once) {
        // The other bits stay in the word, so this call acts on none of them and the next one
        // does.
        take_live_flags(found & ~live_skip_once);
        return found;
    }
    bool full = found & live_run_done;
    // A waiting stop outranks a waiting request, and the chosen waiting bit stays in the word.
    // With 22 found (done 2, slider 4, request 16) the mode is 1 and the word becomes 16; a busy
    // lock adds 2, leaving 18 for the next call.
    int32_t mode = found & live_stop_waiting ? live_code_stop : found & live_request_waiting ? 1 : 0;
    bool again = found & (live_stop_waiting | live_request_waiting) ? true : (found & live_slider_moved) != 0;
    uint32_t rest = found & live_stop_waiting ? live_stop_waiting : found & live_request_waiting ? live_request_waiting : 0;
    take_live_flags(rest);
    if (!lock_with_timeout(&GV.run_values_mutex, results_try_ms)) {
        add_live_flags(full ? live_run_done : live_run_failed);
        post_main_frame_message(message_live_results, 0);
        return found;
    }
    // the classic model window shows the results while the lock keeps the run off them
    if (!session_preferences().toolkit_gui && live_mode_on() && classic_live_display) {
        bool ended = found & (live_start_failed | live_stopped);
        classic_live_display(ended ? 1 : 0, (found & live_stopped) ? 1 : 0, full ? 1 : 0);
    }
    pthread_mutex_unlock(&GV.run_values_mutex);
    // With the live mode off a waiting run is dropped, but a waiting stop still goes through.
    if (!live_mode_on() && mode != live_code_stop) again = false;
    if (again) request_simulation(mode, nullptr, nullptr, -1);
    return found;
}
