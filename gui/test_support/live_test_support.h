// What the live-mode tests of the running program share: waiting for the live worker, a
// start over the run file an earlier live mode left, and the inventory fixture's values
// worked out by hand.
#pragma once

#include <vector>

#include "gui/app/tests/native_windows.h"
#include "gui/test_support/program_test_support.h"

namespace program_test {

// Lets the live worker finish what it was asked, handling its messages meanwhile: a request
// that came during a run is asked again once the run's results are handled, so the worker
// must stay idle a while.
void settle_live_runs();

// Starts live mode through start (its command), answering Yes when the start asks whether
// to replace the run file: a live mode under the same run name left its last run on disk.
template <typename Start>
void start_live_over_run_file(Start start)
{
    dialog_answers replace({native_windows::response_yes});
    start();
}

// Stops live mode through stop (its command), answering No when the stop asks whether the
// model keeps the values the sliders set: the model keeps its own.
template <typename Stop>
void stop_live_keeping_the_model(Stop stop)
{
    dialog_answers model_values({native_windows::response_no});
    stop();
}

// Inventory of the fixture gui_inventory.mdl by Euler steps of a quarter week: production p
// in, Inventory / 4 out, from 100; the values saved each week up to 52.
std::vector<double> inventory_by_hand(double p);

}  // namespace program_test
