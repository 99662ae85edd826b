// Engine end releases every engine-wide buffer the model-file layer and the layers below
// it keep, so that the engine starts again in the same process and runs a model as well as
// the first time. The engine starts and ends for real here, so each cycle runs in a child
// process of its own and leaves the other tests' engine alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/parse_state.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/report.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Failure bits of one engine cycle, so the child's exit code names what went wrong.
enum : int {
    failed_start = 1,
    failed_run = 2,
    failed_values = 4,
    failed_release = 8,
    failed_leak = 16,
};

// Stock of the growth model at its three saved times, read back from the run file.
bool run_values_right(const std::string &run_file)
{
    int run = find_run(run_file.c_str());
    if (run < 0) return false;
    std::vector<double> values(8), times(8);
    int64_t n = get_run_series_f64("Stock", "Time", run, values.data(), times.data());
    return n == 3 && values[0] == 100.0 && values[2] > 122.1 && values[2] < 122.2;
}

// True when nothing engine-wide that the release frees is still held. (The graph sets are
// not asked for: asking makes a new table. Their heaps would show as leaks.)
bool everything_released()
{
    return !session_model() && !GV.engine_strings && !this_session().model_file_name && !this_session().run_table &&
           this_session().run_table_count == 0 && !this_session().run_name_pool && !this_session().series_cache && !run_ctx->sess_vals &&
           !run_ctx->sess_header_text && !run_ctx->drevlism_start_level_hndl && !run_ctx->matrix_pool && !run_ctx->random_pool &&
           !parse_state.buffers.parse_pool && !sketch_values.cache_pool && !report_window_title() &&
           !GV.file_table;
}

// One engine life: start, open and run the model (loading its run, so that the run table,
// the series of the run and a graph set exist), end.
int engine_cycle(const std::string &model_path)
{
    int failed = 0;
    if (engine_start(0, 1, "-N", 0) != 1) return failed_start;
    set_quiet_messages(1);
    set_report_window_title("Growth run");
    char *run_file = nullptr;
    if (run_model_file(model_path.c_str(), "growth_run", &run_file) != run_model_done || !run_file) {
        failed |= failed_run;
    } else {
        std::string file = run_file;
        if (!run_values_right(file)) failed |= failed_values;
    }
    new_tool_set_entry(0, "tools.ygf", nullptr);
    engine_end(0);
    if (!everything_released()) failed |= failed_release;
#if defined(__SANITIZE_ADDRESS__)
    // Whatever was dropped without being freed is unreachable now.
    if (__lsan_do_recoverable_leak_check()) failed |= failed_leak;
#endif
    return failed;
}

TEST(EngineReleaseDeath, EngineStartsAgainAndRunsAfterItsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    temp_folder home{"release"};
    std::string model = home.file("growth.mdl");
    write_file(model, read_file(files_test::fixture("files_settings.mdl")));
    EXPECT_EXIT(
        {
            setenv("PELGORHOME", home.path().c_str(), 1);
            setenv("PELGORERROR", home.path().c_str(), 1);
            int first = engine_cycle(model);
            int second = engine_cycle(model);
            std::exit(first | second << 5);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
