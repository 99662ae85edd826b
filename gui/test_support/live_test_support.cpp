// What the live-mode tests of the running program share.
#include "gui/test_support/live_test_support.h"

#include <wx/utils.h>

#include "engine/session/live_requests.h"

namespace program_test {

// Waits for live runs by handling events until 20 checks in a row, about 200 ms, find none in
// progress; any run restarts that count, and 1000 passes end the wait regardless.
void settle_live_runs()
{
    int idle = 0;
    for (int i = 0; i < 1000 && idle < 20; i++) {
        run_pending_events();
        idle = live_run_in_progress() ? 0 : idle + 1;
        wxMilliSleep(10);
    }
    run_pending_events();
}

std::vector<double> inventory_by_hand(double p)
{
    std::vector<double> saved;
    double inventory = 100;
    for (int step = 0; step <= 52 * 4; step++) {
        if (step % 4 == 0) saved.push_back(inventory);
        // The outflow uses the inventory from before the step: with p 50, 100 becomes 100 + 0.25 *
        // (50 - 25) = 106.25.
        inventory += 0.25 * (p - inventory / 4);
    }
    return saved;
}

}  // namespace program_test
