// Level linearisation trace on a small model worked out by hand: rate a = -0.5 a,
// rate b = a, rate c = c x c, TIME STEP 1.
#include "engine/sim/linearisation_trace.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sim/tests/run_test_model.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/live_state.h"

namespace {

// The tests drive trace_start, trace_level_matrix, trace_record and trace_close by hand at one
// fixed state (a = 1, b = 0, c = 0, TIME 3), so each matrix entry can be worked out from the three
// rate equations.
class LinearisationTrace : public RunModel {
protected:
    test_support::temp_folder folder{"trace"};
    std::string run_name;

    void SetUp() override
    {
        RunModel::SetUp();
        ASSERT_TRUE(load_lines({"a = INTEG(-0.5 * a, 1) ~~|", "b = INTEG(a, 0) ~~|", "c = INTEG(c * c, 0) ~~|",
                                "INITIAL TIME = 0 ~~|", "FINAL TIME = 10 ~~|", "TIME STEP = 1 ~~|",
                                "SAVEPER = 1 ~~|"}));
        ASSERT_TRUE(set_up(0));
        run_name = folder.file("trace_run");
        // run_ctx gets a pointer into the buffer of run_name, so that string must stay unchanged
        // while the trace is in use; TearDown clears the pointer before the fixture's members are
        // destroyed.
        run_ctx->run_name = run_name.data();
        reinterpret_cast<uint8_t *>(model_head(model)->settings)[settings_trace_switch_byte] = 1;
        *value_of("a") = 1;
        *value_of("b") = 0;
        *value_of("c") = 0;
        run_ctx->time = 3;
    }
    void TearDown() override
    {
        trace_release();
        run_ctx->run_name = nullptr;
        // RewrittenEachRunAndOffInLiveMode leaves the state at live_starting; without this reset
        // it would carry over into the next test.
        set_live_state(live_off);
        RunModel::TearDown();
    }
    int64_t level(const char *name)
    {
        // Slots of levels count from 1, matrix rows and columns from 0. The result therefore
        // indexes a->rows and the "Level[n]" lines, while run_ctx->rates takes the result plus 1.
        return sym_entry(model, model_test::find_name(model, name))->first_slot - 1;
    }
    std::vector<std::string> file_lines()
    {
        // A file that does not exist gives an empty vector, so the size checks report it. The
        // tests read only after trace_close.
        std::ifstream in(run_name + ".tab");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(LinearisationTrace, MatrixOfTwoLinearLevelsAndAZeroLevel)
{
    ASSERT_EQ(trace_start(), 1);
    tag_matrix *a = trace_level_matrix();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->n_rows, 3);
    trace_record(a, trace_target_matrix(), 1, 1);
    int64_t la = level("a"), lb = level("b"), lc = level("c");
    // Entry [i][j] is the change in the rate of level i per unit of level j: rate a = -0.5 a puts
    // -0.5 in row a, column a, and rate b = a puts 1 in row b, column a.
    EXPECT_EQ(a->rows[la][la], -0.5);
    EXPECT_EQ(a->rows[la][lb], 0.0);
    EXPECT_EQ(a->rows[lb][la], 1.0);
    EXPECT_EQ(a->rows[lb][lb], 0.0);
    // c at 0 moves by 0.0001: (0.0001^2 - 0) / 0.0001, rounded to a 32-bit float
    EXPECT_EQ(a->rows[lc][lc], static_cast<double>(static_cast<float>(0.0001)));
    // The entries come from moving a level a little and computing the rates again, so both levels
    // and rates must hold their old numbers afterwards, or the trace would alter the run it
    // observes.
    EXPECT_EQ(*value_of("a"), 1.0) << "values are put back";
    EXPECT_EQ(*value_of("c"), 0.0);
    EXPECT_EQ(run_ctx->rates[la + 1], -0.5) << "rates are put back";
    trace_close();

    std::vector<std::string> lines = file_lines();
    // Three level names, an empty line, the time header and 3 x 3 entries, one to a line: 14
    // lines.
    ASSERT_EQ(lines.size(), 3u + 1 + 1 + 9);
    EXPECT_EQ(lines[la], "Level[" + std::to_string(la) + "] : a");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Vals at time : 3.000000");
    EXPECT_EQ(lines[5 + la * 3 + la], "-0.500000");
    EXPECT_EQ(lines[5 + lb * 3 + la], "1.000000");
    EXPECT_EQ(lines[5 + lc * 3 + lc], "0.000100");
}

TEST_F(LinearisationTrace, WithoutWriteGivesTheTransitionMatrix)
{
    trace_start();
    tag_matrix *a = trace_level_matrix();
    // With 0 as the last argument nothing is written, and the matrix becomes the identity plus the
    // rate matrix times TIME STEP 1: 1 - 0.5 = 0.5 for a on itself, 1 + 0 = 1 for b on itself, 0 +
    // 1 = 1 for b on a.
    trace_record(a, trace_target_matrix(), 1, 0);
    int64_t la = level("a"), lb = level("b");
    EXPECT_EQ(a->rows[la][la], 0.5);
    EXPECT_EQ(a->rows[lb][lb], 1.0);
    EXPECT_EQ(a->rows[lb][la], 1.0);
    trace_close();
    EXPECT_EQ(file_lines().size(), 4u) << "only the level list";
}

TEST_F(LinearisationTrace, RewrittenEachRunAndOffInLiveMode)
{
    trace_start();
    trace_record(trace_level_matrix(), trace_target_matrix(), 1, 1);
    trace_close();
    trace_start();
    trace_close();
    EXPECT_EQ(file_lines().size(), 4u) << "the second run starts the file anew";

    // The file of the runs above has to go first, or the last check could not tell whether the
    // live start created one.
    std::filesystem::remove(run_name + ".tab");
    set_live_state(live_starting);
    trace_start();
    EXPECT_EQ(trace_level_matrix(), nullptr);
    trace_close();
    EXPECT_FALSE(std::filesystem::exists(run_name + ".tab"));
}

// A whole run with the trace switched on: one record at the start of every pass (TIME 0
// and 1 up to FINAL TIME 2), the file closed when the run ends.
class LinearisationTraceRun : public RunModel {
protected:
    test_support::temp_folder folder{"trace_run"};
};

TEST_F(LinearisationTraceRun, SimulateWritesARecordEveryStep)
{
    std::string name = folder.file("traced");
    ASSERT_TRUE(run_test::parse_and_check_lines(model, {"a = INTEG(-0.5 * a, 1) ~~|", "b = INTEG(a, 0) ~~|"}, 2));
    reinterpret_cast<uint8_t *>(model_head(model)->settings)[settings_trace_switch_byte] = 1;
    tag_run_request *request = model_run_request(model);
    // The request takes the name as a string added to the settings' heap, unlike run_ctx->run_name
    // in the fixture above, which points straight into a std::string.
    request->run_name = hblk_heap_add_string(model_head(model)->settings->heap, name.c_str(), 0);
    EXPECT_EQ(simulate(model, request, 0, 0), simulate_done);
    EXPECT_EQ(trace_level_matrix(), nullptr) << "the run's end forgets the matrices";

    std::ifstream in(name + ".tab");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Row a, then row b. Both rates are linear, so the entries do not depend on the values of a
    // and b, and the records at TIME 0 and 1 are equal.
    const std::vector<std::string> record = {"-0.500000", "0.000000", "1.000000", "0.000000"};
    std::vector<std::string> expected = {"Level[0] : a", "Level[1] : b", "", "Vals at time : 0.000000"};
    expected.insert(expected.end(), record.begin(), record.end());
    expected.push_back("Vals at time : 1.000000");
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(lines, expected);
}

}  // namespace
