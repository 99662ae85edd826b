// A model that calls a memory function whose values during a run are not defined is
// refused when its equations are compiled, naming the variable and the function once,
// before any value is computed or written; the stateful functions that can run still run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/message_ids.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/sim/tests/run_test_support.h"

namespace {

using UnrunnableFunctions = RunModel;

TEST_F(UnrunnableFunctions, RunIsRefusedNamingVariableAndFunction)
{
    struct row {
        int id;
        const char *equation;
        const char *function;  // null: the run is made
    };
    const row rows[] = {
        {1, "v = DEPRECIATE STRAIGHTLINE(x, 2, 1, 0) ~~|", "DEPRECIATE STRAIGHTLINE"},
        {2, "v = DEPRECIATE BY SCHEDULE(x, sched, initq, 2, 0) ~~|", "DEPRECIATE BY SCHEDULE"},
        {3, "v = NET PRESENT VALUE(x, 0.1, 1, 0, 0) ~~|", "NET PRESENT VALUE"},
        {4, "v = DELAY FIXED(x, 2, 0) ~~|", nullptr},
    };
    const std::string results = testing::TempDir() + "unrunnable_function_run";
    for (const row &r : rows) {
        SCOPED_TRACE(r.id);
        reload_model();
        std::filesystem::remove(results + ".ydfx");
        ASSERT_TRUE(run_test::parse_and_check_lines(model, {r.equation, "x = Time ~~|", "sched = 1 ~~|", "initq = 0 ~~|"}));
        reset_messages();
        tag_run_request *request = model_run_request(model);
        request->run_name = hblk_heap_add_string(model_head(model)->settings->heap, results.c_str(), 0);
        int result = simulate(model, request, 0, 0);
        std::vector<std::string> errors = texts_of_kind(msg_error);
        if (!r.function) {
            EXPECT_EQ(result, simulate_done);
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_TRUE(std::filesystem::exists(results + ".ydfx"));
            continue;
        }
        EXPECT_EQ(result, simulate_refused);
        // once, though the call is compiled into a main and an initial block
        EXPECT_EQ(errors, std::vector<std::string>{numbered(msg_function_not_runnable, "v", r.function)});
        EXPECT_FALSE(std::filesystem::exists(results + ".ydfx")) << "no values are written";
    }
    std::filesystem::remove(results + ".ydfx");
}

}  // namespace
