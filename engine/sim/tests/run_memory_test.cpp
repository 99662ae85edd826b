// The memory bound of a run's saved values: how many saves a run makes, the size texts of
// its message, and the save step stopping a run at the limit when FINAL TIME moves.
#include "engine/sim/run_memory.h"

#include <cmath>

#include "engine/runtime/message_ids.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

TEST(RunMemory, SaveCounts)
{
    struct row {
        int n;
        double time, final_time, saveper, time_step, expected;
    } rows[] = {
        {1, 0, 100, 1, 1, 101},
        {2, 0, 100, 10, 1, 11},
        {3, 0, 100, 0.25, 1, 101},  // at most one save a step
        {4, 5, 5, 1, 1, 1},         // FINAL TIME on INITIAL TIME: the first save only
        {5, 10, 0, 1, 1, 1},
        {6, 0, 2147483648.0, 1, 1, 2147483649.0},
        {7, 0, HUGE_VAL, 1, 1, HUGE_VAL},
        {8, 0, 100, 0, 0, HUGE_VAL},  // neither SAVEPER nor TIME STEP moves on
        {9, 0, NAN, 1, 1, HUGE_VAL},
    };
    for (const row &r : rows)
        EXPECT_EQ(run_save_count(r.time, r.final_time, r.saveper, r.time_step), r.expected) << "row " << r.n;
}

TEST(RunMemory, SizeTexts)
{
    struct row {
        double bytes;
        const char *text;
    } rows[] = {{0, "0 bytes"},         {1023, "1023 bytes"},      {1024, "1.0 kB"},
                {7.3 * 1048576, "7.3 MB"}, {150.0 * 1073741824, "150 GB"}, {1e30, "888178419700125 PB"}};
    for (const row &r : rows) EXPECT_EQ(memory_size_text(r.bytes), r.text) << r.bytes;
}

// A FINAL TIME that moves with TIME escapes the estimate: the save step's account stops the
// run at the limit with the out-of-memory message, and the run counts as lacking memory.
using RunMemoryRun = RunModel;

TEST_F(RunMemoryRun, SaveStepStopsAtTheLimit)
{
    ASSERT_TRUE(load_lines({"stock = INTEG(1, 0) ~~|", "INITIAL TIME = 0 ~~|", "FINAL TIME = Time + 10 ~~|",
                            "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|"}));
    // the limit simulate is given, which the run's set-up here does not set
    run_ctx->memory_limit_mb = 1;
    int r = run(0);
    run_ctx->memory_limit_mb = 0;
    EXPECT_LT(r, 0);
    EXPECT_TRUE(run_lacked_memory());
    EXPECT_EQ(texts_of_kind(msg_box_error), std::vector<std::string>{numbered(msg_out_of_memory)});
    EXPECT_EQ(run_ctx->save_head, nullptr) << "the saved values are given back";
}

}  // namespace
