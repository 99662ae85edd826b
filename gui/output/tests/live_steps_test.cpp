// A live run's steps on their way to the graphs: the splice of collected steps into a
// series (step windows, the final cut, the cursor value) and the collection of steps into
// the live-data records of a real model (missing values, one request for many steps, the
// final step, a new run's start).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/output/live_steps.h"

namespace {

const double M = missing_value;

SimDataVar steps(std::vector<double> x, std::vector<double> y)
{
    SimDataVar var;
    var.x = std::move(x);
    var.y = std::move(y);
    return var;
}

TEST(LiveSteps, StepWindowsSpliceOverTheOldPoints)
{
    // an old run saved at 0..4 (values 10..14); steps of a new run come in
    struct Row {
        int row;
        std::vector<double> x, y;  // collected steps
        bool finalStep;
        std::vector<double> wantX, wantV;
    } rows[] = {
        // as many old points in the window as steps: overwritten in place
        {1, {1, 2}, {21, 22}, false, {0, 1, 2, 3, 4}, {10, 21, 22, 13, 14}},
        // the first steps of a run
        {2, {0}, {20}, false, {0, 1, 2, 3, 4}, {20, 11, 12, 13, 14}},
        // a run that ends earlier: with the final step the old tail goes from every vector
        {3, {2, 3}, {22, 23}, true, {0, 1, 2, 3}, {10, 11, 22, 23}},
        // without it the tail stays
        {4, {2, 3}, {22, 23}, false, {0, 1, 2, 3, 4}, {10, 11, 22, 23, 14}},
        // steps past the end are added
        {5, {4, 5, 6}, {24, 25, 26}, false, {0, 1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 24, 25, 26}},
        // finer steps than the old points: the difference is inserted
        {6, {1, 1.5, 2}, {21, 21.5, 22}, false, {0, 1, 1.5, 2, 3, 4}, {10, 21, 21.5, 22, 13, 14}},
        // coarser steps: the surplus is erased
        {7, {1, 3}, {21, 23}, false, {0, 1, 3, 4}, {10, 21, 23, 14}},
        // into an empty series (a graph built before the first run)
        {8, {0, 1}, {20, 21}, true, {0, 1}, {20, 21}},
    };
    for (const Row &r : rows) {
        for (bool widget : {true, false}) {
            GraphSeries s;
            if (r.row != 8) {
                s.x = {0, 1, 2, 3, 4};
                s.y = s.baseY = {10, 11, 12, 13, 14};
            }
            ApplyStepsToSeries(s, steps(r.x, r.y), widget, r.finalStep, 0.125);
            const std::vector<double> &v = widget ? s.baseY : s.y;
            const std::vector<double> &w = widget ? s.y : s.baseY;
            EXPECT_EQ(s.x, r.wantX) << "row " << r.row << (widget ? " widget" : " flash");
            EXPECT_EQ(v, r.wantV) << "row " << r.row << (widget ? " widget" : " flash");
            // the vector kept in step keeps the length
            EXPECT_EQ(w.size(), s.x.size()) << "row " << r.row;
        }
    }
}

TEST(LiveSteps, NoStepsLeaveTheSeriesAndTheCursorFollowsInsideTheWindow)
{
    GraphSeries s;
    s.x = {0, 1, 2, 3};
    s.y = s.baseY = {10, 11, 12, 13};
    s.cachedTime = 3;
    s.cachedValue = 13;
    GraphSeries before = s;
    ApplyStepsToSeries(s, SimDataVar(), true, true, 0.5);
    EXPECT_EQ(s.x, before.x);
    EXPECT_EQ(s.baseY, before.baseY);

    struct Row {
        int row;
        double cursor;
        std::vector<double> x, y;
        double want;
    } rows[] = {
        {1, 3, {0, 1}, {20, 21}, 13},                // outside the window: unchanged
        {2, 1, {0, 1, 2}, {20, 21, 22}, 21},         // on a step
        {3, 1.2, {0, 1, 2}, {20, 21, 22}, 21},       // nearest step within the tolerance
        {4, 1.5, {0, 1, 2}, {20, 21, 22}, 21},       // equally near: the first found
        {5, 1.5, {1, 2}, {21, 22}, 21},
    };
    for (const Row &r : rows) {
        GraphSeries c = before;
        c.cachedTime = r.cursor;
        ApplyStepsToSeries(c, steps(r.x, r.y), true, false, 0.5);
        EXPECT_EQ(c.cachedValue, r.want) << "row " << r.row;
    }
    // inside the window but farther than the tolerance from every step
    GraphSeries c = before;
    c.cachedTime = 1.5;
    ApplyStepsToSeries(c, steps({0, 3}, {20, 23}), true, false, 0.25);
    EXPECT_EQ(c.cachedValue, M);
}

TEST(LiveSteps, ASpliceTellsWhetherTheSeriesChanged)
{
    // an old run saved at 0..4 (values 10..14) and the cursor at 1 (value 11)
    struct Row {
        int row;
        std::vector<double> x, y;
        bool finalStep;
        bool want;
    } rows[] = {
        {1, {1, 2}, {11, 12}, false, false},         // the same steps again: no change
        {2, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}, true, false},  // the whole run again
        {3, {2, 3}, {12, 13.5}, false, true},         // one value differs
        {4, {2, 3}, {12, 13}, true, true},            // the final step cuts the tail
        {5, {1, 1.5, 2}, {11, 11.5, 12}, false, true},  // a point more
        {6, {1, 3}, {11, 13}, false, true},           // a point less
        {7, {0}, {20}, false, true},                  // a value outside the cursor's window
        {8, {1}, {21}, false, true},                  // the value at the cursor
    };
    for (const Row &r : rows)
        for (bool widget : {true, false}) {
            GraphSeries s;
            s.x = {0, 1, 2, 3, 4};
            s.y = s.baseY = {10, 11, 12, 13, 14};
            s.cachedTime = 1;
            s.cachedValue = 11;
            EXPECT_EQ(ApplyStepsToSeries(s, steps(r.x, r.y), widget, r.finalStep, 0.125), r.want)
                << "row " << r.row << (widget ? " widget" : " flash");
        }
    // no steps, and a series shorter in its values than in its times (filled out: a change)
    GraphSeries s;
    s.x = {0, 1};
    s.y = {10};
    EXPECT_FALSE(ApplyStepsToSeries(s, SimDataVar(), false, true, 0.125));
    EXPECT_TRUE(ApplyStepsToSeries(s, steps({0}, {10}), false, false, 0.125));
}

const char *model_text = R"({UTF-8}
stock = INTEG(inflow, 10)
	~	widgets
	~		|
inflow = 2
	~	widgets/Month
	~		|
INITIAL TIME = 0
	~	Month
	~		|
FINAL TIME = 4
	~	Month
	~		|
TIME STEP = 1
	~	Month
	~		|
SAVEPER = 1
	~	Month
	~		|
)";

class LiveStepCollection : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session_install();
        preferences.begin();
        started = engine_start(0, 1, "-N", 0) > 0;
        preferences.end();
    }
    void SetUp() override
    {
        preferences.use();
        ASSERT_TRUE(started);
        std::string path = temp.file("m.mdl");
        std::ofstream(path) << model_text;
        model = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_TRUE(model);
        ASSERT_TRUE(var_slot_from_name(model, "stock", nullptr, &slot, 0, 0));
        PrepareLiveData(this, model);
        ASSERT_TRUE(RegisterLiveSeries(this, model, wxS("stock"), nullptr, 0));
        ApplyLiveSteps(nullptr, nullptr, nullptr);  // no request left from another test
    }
    void TearDown() override { ForgetLiveData(this); }
    bool step(double time, double value, bool initial = false, bool final = false)
    {
        values.assign(static_cast<size_t>(slot) + 1, 0.0);
        values[static_cast<size_t>(slot)] = value;
        return CollectLiveStep(model, values.data(), initial, final, time, 0.5);
    }
    const SimDataVar &stock()
    {
        data = LiveDataOf(this);
        return data.vars.at(wxS("stock"));
    }

    static bool started;
    static inline suite_preferences preferences;
    test_support::temp_folder temp{"live_steps"};
    model_hnd model = nullptr;
    int64_t slot = 0;
    std::vector<double> values;
    SimData data;
};
bool LiveStepCollection::started = false;

TEST_F(LiveStepCollection, StepsGatherUntilAppliedWithOneRequest)
{
    // a missing value is no step and asks for nothing
    EXPECT_FALSE(step(0, M, true));
    EXPECT_TRUE(stock().x.empty());
    EXPECT_FALSE(LiveStepsPending());
    // two steps before the main thread applies them: one request shows both
    EXPECT_TRUE(step(1, 12));
    EXPECT_FALSE(step(2, 14));
    EXPECT_TRUE(LiveStepsPending());
    EXPECT_EQ(stock().x, (std::vector<double>{1, 2}));
    EXPECT_EQ(stock().y, (std::vector<double>{12, 14}));
    EXPECT_EQ(data.minX, 0);  // the time of a step without values counts
    EXPECT_EQ(data.maxX, 2);
    EXPECT_FALSE(data.finalStep);
    bool final = true;
    ApplyLiveSteps(this, nullptr, &final);
    EXPECT_FALSE(final);
    EXPECT_FALSE(LiveStepsPending());
    EXPECT_TRUE(stock().x.empty());
    EXPECT_EQ(stock().lastX, 2);
    EXPECT_EQ(stock().lastY, 14);
    // the step at FINAL TIME is told to the apply, once
    EXPECT_TRUE(step(4, 18, false, true));
    EXPECT_TRUE(LiveDataOf(this).finalStep);
    ApplyLiveSteps(this, nullptr, &final);
    EXPECT_TRUE(final);
    EXPECT_FALSE(LiveDataOf(this).finalStep);
}

TEST_F(LiveStepCollection, ANewRunDropsStepsNeverAppliedAndOtherModelsGetNone)
{
    step(0, 10, true);
    step(1, 12);
    ApplyLiveSteps(nullptr, nullptr, nullptr);  // the request ends elsewhere: the steps wait
    EXPECT_TRUE(step(0, 30, true));
    EXPECT_EQ(stock().x, std::vector<double>{0});
    EXPECT_EQ(stock().y, std::vector<double>{30});
    // a record of another model is left alone
    int other = 0;
    PrepareLiveData(&other, nullptr);
    RegisterFlashSeries(&other, wxS("stock"), slot, 1, 0);
    step(1, 32);
    EXPECT_TRUE(LiveDataOf(&other).vars.at(wxS("stock")).x.empty());
    ForgetLiveData(&other);
}

}  // namespace
