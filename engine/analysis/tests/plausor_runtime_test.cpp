// Model tests at run time: the check records a constraint leaves, the time patterns and
// the test-input and check functions, on small models run for real.
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/session.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/tools_layer.h"
#include "engine/sim/instruction_words.h"
#include "engine/runtime/memory.h"
#include "engine/model/node_codes.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include <algorithm>

namespace {

class PlausorRuntime : public RunModel {
protected:
    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
    void SetUp() override
    {
        RunModel::SetUp();
        saved_tables = std::make_unique<engine_test::saved_service_tables>();
        tools_services_install();
        clear_plausor_check_list();
    }
    void TearDown() override
    {
        clear_plausor_check_list();
        close_plausor_list();
        saved_tables.reset();
        RunModel::TearDown();
    }
    bool load(std::vector<std::string> lines, double final_time = 10)
    {
        bool ok = run_test::parse_and_check_lines(model, std::move(lines), final_time);
        session_use_model(model);
        return ok;
    }
    // A test simulation: the constraints are compiled and run with the auxiliaries.
    int test_run()
    {
        run_ctx->integration = 0;
        run_setup(model, 1, nullptr, nullptr, model_run_request(model));
        if (session_message_count(msg_error) != 0) return -100;
        bind_lookup_records();
        run_ctx->time_step = *run_ctx->time_step_ptr;
        run_ctx->initial_time = *run_ctx->initial_time_ptr;
        run_ctx->final_time = *run_ctx->final_time_ptr;
        run_ctx->saveper = *run_ctx->saveper_ptr;
        return run_test::run_under_trap();
    }
    struct entry {
        float time, left, right;
    };
    static std::vector<entry> entries(const tag_check_record *r)
    {
        std::vector<entry> out;
        int left = r->count;
        for (const tag_check_block *b = r->first_block; b && left > 0; b = b->next)
            for (int i = 0; i < check_entries_per_block && left > 0; i++, left--)
                out.push_back({b->times[i], b->left[i], b->right[i]});
        return out;
    }
    // The records that hold entries (every comparison gets one when compiled).
    static std::vector<tag_check_record *> records()
    {
        std::vector<tag_check_record *> out;
        for (tag_check_cell *c = plausor_check_list(); c; c = c->next)
            for (tag_check_record *r = c->record; r; r = r->next)
                if (r->count > 0) out.push_back(r);
        return out;
    }
};

// a = TIME against a bound: each TIME leaves one entry (TIME, a, bound); the interpreter
// reports the first failure. 26 entries take two blocks of 20.
TEST_F(PlausorRuntime, ConstraintComparisonsAreRecordedAndJudgedAtEveryTime)
{
    const struct {
        int row;
        const char *constraint;
        float bound;
        bool fails;
    } cases[] = {
        {1, "c :THE CONDITION: :IMPLIES: a < 100 ~~|", 100, false},
        {2, "c :THE CONDITION: :IMPLIES: a < 5 ~~|", 5, true},
    };
    for (const auto &k : cases) {
        reload_model();
        clear_plausor_check_list();
        ASSERT_TRUE(load({"a = TIME ~~|", k.constraint}, 25)) << k.row;
        EXPECT_EQ(test_run(), 0) << k.row;
        std::vector<tag_check_record *> rs = records();
        ASSERT_EQ(rs.size(), 1u) << k.row;
        EXPECT_EQ(rs[0]->symbol, model_test::find_name(model, "c")) << k.row;
        EXPECT_EQ(rs[0]->mode, check_plain) << k.row;
        std::vector<entry> es = entries(rs[0]);
        ASSERT_EQ(es.size(), 26u) << k.row;
        for (size_t t = 0; t < es.size(); t++) {
            EXPECT_EQ(es[t].time, static_cast<float>(t)) << k.row;
            EXPECT_EQ(es[t].left, static_cast<float>(t)) << k.row;
            EXPECT_EQ(es[t].right, k.bound) << k.row;
        }
        std::vector<std::string> lines = texts_of_kind(msg_info);
        bool failed_at_5 = false;
        for (const std::string &l : lines) failed_at_5 |= l == "c: the consequence failed at time 5";
        EXPECT_EQ(failed_at_5, k.fails) << k.row;
        EXPECT_EQ(session_message_count(2) != 0, k.fails) << k.row;
    }
}

// The step check (grace 1, basis 100, multiplier 2, start 5) expects nothing up to TIME 5
// and 200 from TIME 6 on; b reaching 200 at 6 holds, b reaching only 150 fails there. An
// expectation of nothing never fails, so b <= the check holds up to TIME 5 and fails at 6
// only when b passes 200.
TEST_F(PlausorRuntime, StepCheckExpectsTheStepAfterItsGrace)
{
    const struct {
        int row;
        const char *b;
        const char *relation;
        int direction;
        bool fails;
    } cases[] = {
        {1, "b = IF THEN ELSE(TIME >= 6, 200, 100) ~~|", ">=", 1, false},
        {2, "b = IF THEN ELSE(TIME >= 6, 150, 100) ~~|", ">=", 1, true},
        {3, "b = IF THEN ELSE(TIME >= 6, 200, 100) ~~|", "<=", 0, false},
        {4, "b = IF THEN ELSE(TIME >= 6, 250, 100) ~~|", "<=", 0, true},
    };
    for (const auto &k : cases) {
        reload_model();
        clear_plausor_check_list();
        ASSERT_TRUE(load({k.b, std::string("c :THE CONDITION: :IMPLIES: b ") + k.relation +
                                   " PQV STEP CHECK(1, 100, 2, 5) ~~|"}))
            << k.row;
        EXPECT_EQ(test_run(), 0) << k.row;
        std::vector<tag_check_record *> rs = records();
        ASSERT_EQ(rs.size(), 1u) << k.row;
        std::vector<entry> es = entries(rs[0]);
        ASSERT_EQ(es.size(), 11u) << k.row;
        for (size_t t = 0; t <= 5; t++) EXPECT_EQ(es[t].right, static_cast<float>(missing_value)) << k.row << " " << t;
        for (size_t t = 6; t <= 10; t++) EXPECT_EQ(es[t].right, 200.0f) << k.row << " " << t;
        const int direction = rs[0]->direction;
        EXPECT_EQ(direction, k.direction) << k.row;
        std::vector<std::string> failures;
        for (const std::string &l : texts_of_kind(msg_info))
            if (l.find("consequence failed") != std::string::npos) failures.push_back(l);
        EXPECT_EQ(failures, k.fails ? std::vector<std::string>{"c: the consequence failed at time 6"}
                                    : std::vector<std::string>{})
            << k.row;
    }
}

// Times 0 and 10 with the numbers 1 and 2: the factor rises from 1 to 2 over the segment
// and stays 2 after it, so 3 times the pattern is 3 + 0.3 TIME, then 6.
TEST_F(PlausorRuntime, TimePatternRisesLinearlyBetweenItsPoints)
{
    ASSERT_TRUE(load({"a = 1 ~~|", "c :THE CONDITION: :IMPLIES: a = TIME TRANSITION(0, 10, 1, 2) * 3 ~~|"}, 12));
    EXPECT_EQ(test_run(), 0);
    std::vector<tag_check_record *> rs = records();
    ASSERT_EQ(rs.size(), 1u);
    std::vector<entry> es = entries(rs[0]);
    ASSERT_EQ(es.size(), 13u);
    for (size_t t = 0; t < es.size(); t++) {
        const double expected = t < 10 ? 3 + 0.3 * static_cast<double>(t) : 6;
        EXPECT_NEAR(es[t].right, expected, 1e-5) << "time " << t;
        EXPECT_EQ(es[t].left, 1.0f);
    }
}

TEST_F(PlausorRuntime, MalformedTimePatternsAreRefusedWithTheirMessage)
{
    const struct {
        int row;
        const char *pattern;
        int message;
    } cases[] = {
        {1, "TIME TRANSITION(0, 10, 1)", msg_pattern_odd},
        {2, "TIME TRANSITION(5, 1, 1, 2)", msg_pattern_time_decreases},
        {3, "TIME TRANSITION(0, 1, 1, -)", msg_pattern_bad_after_value},
        {4, "TIME TRANSITION(0, 1, *, *)", msg_pattern_bad_after_mark},
        {5, "TIME TRANSITION(0, 1, 2, 1, *, 3)", msg_pattern_bad_after_star},
    };
    for (const auto &k : cases) {
        reload_model();
        clear_plausor_check_list();
        ASSERT_TRUE(load({"a = 1 ~~|", std::string("pat :THE CONDITION: :IMPLIES: a < ") + k.pattern + " ~~|"}))
            << k.row;
        EXPECT_NE(test_run(), 0) << k.row;
        const std::string wanted = numbered(k.message, "pat");
        bool found = false;
        for (const std::string &l : texts_of_kind(msg_error)) found |= l == wanted;
        EXPECT_TRUE(found) << k.row << ": " << wanted;
    }
}

// A test input switches on only for the run whose list chooses it, and then drives its
// variable: a > 10 lifts a = TIME (at most 10) to 10 x 1.01 = 10.1 at every TIME, so c
// fails from TIME 0 and d's condition a < 1 never holds. Closing the list (as the model
// does when variables change) switches every test input off again.
TEST_F(PlausorRuntime, ChosenTestInputsSwitchOnTheirConstraint)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "boost :TEST INPUT: a > 10 ~~|",
                      "c :THE CONDITION: boost :IMPLIES: a < 5 ~~|",
                      "d :THE CONDITION: a < 1 :IMPLIES: a < 3 ~~|"}));
    ASSERT_EQ(build_plausor_test_list(model), 1);
    ASSERT_EQ(plausor_test_count(), 2);  // boost's equation, then d's inline test input
    const uint32_t boost = model_test::find_name(model, "boost");
    EXPECT_EQ(test_input_chosen(boost), 0);
    EXPECT_EQ(plausor_entry_state(plausor_test_node(1)), 0);

    EXPECT_EQ(test_run(), 0);
    EXPECT_EQ(records().size(), 1u);  // d compares; c's condition is off, nothing recorded
    end_run();

    clear_plausor_check_list();
    plausor_choose_entry(0, 1);
    EXPECT_EQ(test_input_chosen(boost), 1);
    EXPECT_EQ(test_run(), 0);
    std::vector<tag_check_record *> rs = records();
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0]->symbol, model_test::find_name(model, "c"));
    std::vector<entry> es = entries(rs[0]);
    ASSERT_EQ(es.size(), 11u);
    for (const entry &x : es) {
        EXPECT_FLOAT_EQ(x.left, 10.1f) << x.time;
        EXPECT_EQ(x.right, 5.0f) << x.time;
    }
    bool c_failed = false;
    for (const std::string &l : texts_of_kind(msg_info)) c_failed |= l == "c: the consequence failed at time 0";
    EXPECT_TRUE(c_failed);

    close_plausor_dialog();
    EXPECT_EQ(plausor_test_count(), 0);
    EXPECT_EQ(test_input_chosen(boost), 0);
    EXPECT_EQ(plausor_entry_state(nullptr), -1);
}

TEST_F(PlausorRuntime, AModelWithoutTestsOrNotReadyHasNoList)
{
    ASSERT_TRUE(load({"a = TIME ~~|"}));
    int quiet = get_quiet_messages();
    set_quiet_messages(1);
    const int32_t boxes = session_message_count(msg_box_error);
    EXPECT_EQ(build_plausor_test_list(model), 0);
    EXPECT_EQ(session_message_count(msg_box_error), boxes + 1);  // message 243
    EXPECT_EQ(plausor_test_count(), 0);
    // a model that does not pass its check is not tested
    reload_model();
    EXPECT_FALSE(load({"a = MIN(TIME) ~~|", "up :TEST INPUT: a > 1 ~~|"}));
    EXPECT_EQ(build_plausor_test_list(model), 0);
    EXPECT_EQ(plausor_test_count(), 0);
    set_quiet_messages(quiet);
}

// The test-input functions against the worked values, with a time step of 1: step
// (basis 100, x2, start 5) is the normal value to TIME 4 and 200 from 5; with a duration
// of 3 it gives the normal value back once TIME + 0.5 passes 8; ramp (x3 over 4 from 2)
// climbs 50 a step to 300; decay and grow by e per unit time.
TEST_F(PlausorRuntime, TestInputFunctionsFollowTheirShapes)
{
    const double m = missing_value;
    const double e = std::exp(1.0);
    const struct {
        int row;
        int code;
        std::vector<double> args;
        std::vector<double> by_time;  // TIME 0, 1, ...
    } cases[] = {
        {1, OP_PQV_STEP, {100, 2, 5, m}, {7, 7, 7, 7, 7, 200, 200, 200, 200, 200}},
        {2, OP_PQV_STEP, {100, 2, 5, 3}, {7, 7, 7, 7, 7, 200, 200, 200, 7, 7}},
        {3, OP_PQV_RAMP, {100, 3, 4, 2, m}, {7, 7, 100, 150, 200, 250, 300, 300, 300, 300}},
        {4, OP_PQV_DECAY, {100, 1, 2, m}, {7, 7, 100, 100 / e, 100 / e / e}},
        {5, OP_PQV_GROW, {100, 1, 2, m}, {7, 7, 100, 100 * e, 100 * e * e}},
    };
    for (const auto &k : cases) {
        alignas(8) unsigned char cache[32] = {};
        run_ctx->time_step = 1;
        for (size_t t = 0; t < k.by_time.size(); t++) {
            run_ctx->time = static_cast<double>(t);
            run_ctx->time_plus = run_ctx->time + 0.5;
            std::vector<double> args = k.args;
            // the basis stored before the start is what the function changes
            EXPECT_NEAR(eval_plausor_input_function(k.code, cache, args.data(), 7), k.by_time[t], 1e-9)
                << k.row << " time " << t;
        }
    }
    run_ctx->time = run_ctx->time_plus = run_ctx->time_step = 0;
}

// A second evaluation at the same TIME replaces the entry; the comparison's elements
// get records of their own.
TEST_F(PlausorRuntime, SameTimeOverwritesAndElementsGetTheirOwnRecords)
{
    ASSERT_TRUE(load({"a = 1 ~~|"}));
    tag_check_record *r = new_constraint_check_record(nullptr, nullptr);
    run_ctx->time = 2;
    double first[2] = {1, 5}, second[2] = {7, 5}, other[2] = {3, 3};
    record_constraint_check(r, 9, 0, first, LT);
    EXPECT_EQ(first[0], 1);
    record_constraint_check(r, 9, 0, second, LT);
    EXPECT_EQ(second[0], 0);
    record_constraint_check(r, 9, 1, other, LE);
    EXPECT_EQ(other[0], 1);
    std::vector<entry> es = entries(r);
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].left, 7.0f);
    // packed fields are compared by value, never bound by reference
    const tag_check_record *next = r->next;
    ASSERT_NE(next, nullptr);
    uint64_t element = next->element;
    int32_t count = next->count;
    EXPECT_EQ(element, 1u);
    EXPECT_EQ(count, 1);
    run_ctx->time = 0;
}

// The compare functions read the reference run: a run where y = 2 TIME is kept, then
// the check x <= 0.5 y(ref) expects TIME at every TIME, and the test input x = 3 y(ref)
// from TIME 2 (start 2) makes x 6 TIME from there. A variable the run does not hold gives
// message 259 once and nothing to compare with.
TEST_F(PlausorRuntime, CompareFunctionsReadTheReferenceRun)
{
    test_support::temp_folder folder{"plausor_compare"};
    const std::string ref = folder.file("ref");
    const std::string quoted = "'" + ref + ".ydfx'";
    ASSERT_TRUE(load({"x = TIME ~~|", "y = 2 * TIME ~~|", "triple :TEST INPUT: x = PQV COMPARE(" + quoted + ", y, 3, 2) ~~|",
                      "check :THE CONDITION: :IMPLIES: x <= PQV COMPARE CHECK(" + quoted + ", y, 0, 0.5, 0) ~~|",
                      "forced :THE CONDITION: triple :IMPLIES: x < 1000 ~~|"}));
    model_run_request(model)->run_name = hblk_heap_add_string(model_head(model)->settings->heap, ref.c_str(), 0);
    ASSERT_EQ(simulate(model, model_run_request(model), 0, 0), simulate_done);

    ASSERT_EQ(build_plausor_test_list(model), 1);
    plausor_choose_entry(0, 1);
    EXPECT_EQ(test_run(), 0);
    const uint32_t check = model_test::find_name(model, "check"), forced = model_test::find_name(model, "forced");
    int seen = 0;
    for (tag_check_record *r : records()) {
        std::vector<entry> es = entries(r);
        ASSERT_EQ(es.size(), 11u);
        for (size_t t = 0; t < es.size(); t++) {
            const float x = t < 2 ? static_cast<float>(t) : 6.0f * static_cast<float>(t);
            if (r->symbol == check) {
                EXPECT_FLOAT_EQ(es[t].right, 0.5f * 2.0f * static_cast<float>(t)) << t;
            }
            if (r->symbol == forced) {
                EXPECT_FLOAT_EQ(es[t].left, x) << t;
            }
        }
        seen++;
    }
    EXPECT_EQ(seen, 2);
    end_run();
    loaded_runs_unload_all(1);

    reload_model();
    clear_plausor_check_list();
    ASSERT_TRUE(load({"z = TIME ~~|", "up :TEST INPUT: z > 100 ~~|",
                      "check :THE CONDITION: :IMPLIES: z <= PQV COMPARE CHECK(" + quoted + ", z, 0, 1, 0) ~~|"}));
    EXPECT_EQ(test_run(), 0);
    const std::vector<std::string> warnings = texts_of_kind(msg_warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), numbered(msg_plausor_no_compare_data, "z", (ref + ".ydfx").c_str())), 1);
    std::vector<tag_check_record *> rs = records();
    ASSERT_EQ(rs.size(), 1u);
    for (const entry &e : entries(rs[0])) EXPECT_EQ(e.right, static_cast<float>(missing_value));
    // nothing to compare with is nothing that fails
    const std::vector<std::string> notes = texts_of_kind(msg_info);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "check: the consequence failed at time 0"), 0);
    loaded_runs_unload_all(1);
}

// A test input holds a level too: s = INTEG(1, 0) rises by 1 a step; s < 3 moves it to
// 3 x 0.99 = 2.97 whenever it reaches 3, after which the rate lifts it to 3.97 and the
// test holds it at 2.97 again: 0, 1, 2, 2.97, 2.97, ...
TEST_F(PlausorRuntime, TestInputsHoldALevel)
{
    ASSERT_TRUE(load({"s = INTEG(1, 0) ~~|", "cap :TEST INPUT: s < 3 ~~|", "c :THE CONDITION: cap :IMPLIES: s < 3 ~~|"}, 6));
    ASSERT_EQ(build_plausor_test_list(model), 1);
    plausor_choose_entry(0, 1);
    EXPECT_EQ(test_run(), 0);
    std::vector<tag_check_record *> rs = records();
    ASSERT_EQ(rs.size(), 1u);
    std::vector<entry> es = entries(rs[0]);
    const float expected[] = {0, 1, 2, 2.97f, 2.97f, 2.97f, 2.97f};
    ASSERT_EQ(es.size(), 7u);
    for (size_t t = 0; t < es.size(); t++) EXPECT_FLOAT_EQ(es[t].left, expected[t]) << t;
}

// A test input may set its variable by a time pattern: times 0 and 10 with the numbers 1
// and 2, times 3, give 3 x (1 + TIME / 10) up to TIME 10 and 6 after it.
TEST_F(PlausorRuntime, ATestInputFollowsItsTimePattern)
{
    ASSERT_TRUE(load({"x = 100 + 0 * TIME ~~|", "shape :TEST INPUT: x = TIME TRANSITION(0, 10, 1, 2) * 3 ~~|",
                      "c :THE CONDITION: shape :IMPLIES: x < 1000 ~~|"},
                     12));
    ASSERT_EQ(build_plausor_test_list(model), 1);
    plausor_choose_entry(0, 1);
    EXPECT_EQ(test_run(), 0);
    std::vector<tag_check_record *> rs = records();
    ASSERT_EQ(rs.size(), 1u);
    std::vector<entry> es = entries(rs[0]);
    ASSERT_EQ(es.size(), 13u);
    for (size_t t = 0; t < es.size(); t++)
        EXPECT_NEAR(es[t].left, t < 10 ? 3 + 0.3 * static_cast<double>(t) : 6, 1e-5) << t;
}

}  // namespace
