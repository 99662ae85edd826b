// Model tests over whole constraints: combinations of test inputs, the judgement of
// CROSSING and ONCE checks, the score of a failed comparison, graph series, and test
// simulations of a small model with their report.
#include <string>
#include <vector>

#include <algorithm>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/tools/plausor_tests.h"
#include "engine/tools/tools_layer.h"

namespace {

class PlausorTests : public RunModel {
protected:
    tag_tools_services saved_tools{};
    int quiet = 0;
    void SetUp() override
    {
        RunModel::SetUp();
        saved_tools = tools_services;
        tools_services_install();
        quiet = get_quiet_messages();
        set_quiet_messages(1);
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    }
    void TearDown() override
    {
        clear_plausor_check_list();
        close_plausor_list();
        set_quiet_messages(quiet);
        services_install(saved_tools);
        RunModel::TearDown();
    }
    bool load(std::vector<std::string> lines, double final_time = 10)
    {
        bool ok = run_test::parse_and_check_lines(model, std::move(lines), final_time);
        GV.current_model = model;
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
        return ok;
    }
    std::vector<std::string> report_lines()
    {
        std::vector<std::string> out;
        const char *text = join_lines(1);
        std::string all = text ? text : "";
        size_t at = 0;
        while (at <= all.size() && !all.empty()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            out.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    // A message text filled like printf, as the report prints it.
    template <typename... Args>
    static std::string text(int number, Args... args)
    {
        char buffer[512];
        snprintf(buffer, sizeof buffer, GetResourceString(number), args...);
        return buffer;
    }
    const tag_expr_node *condition(const char *constraint)
    {
        const tag_sym_entry *e = sym_entry(model, model_test::find_name(model, constraint));
        const tag_expr_node *top = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, e->first_equation)));
        return node_child(node_next(top));
    }
};

TEST_F(PlausorTests, ConditionsGiveOneSimulationPerCombination)
{
    ASSERT_TRUE(load({"x = TIME ~~|", "a :TEST INPUT: x > 1 ~~|", "b :TEST INPUT: x > 2 ~~|",
                      "c :TEST INPUT: x > 3 ~~|", "d :TEST INPUT: x > 4 ~~|",
                      "both :THE CONDITION: a :AND: b :IMPLIES: x < 100 ~~|",
                      "either :THE CONDITION: a :OR: b :IMPLIES: x < 100 ~~|",
                      "four :THE CONDITION: (a :OR: b) :AND: (c :OR: d) :IMPLIES: x < 100 ~~|",
                      "plain :THE CONDITION: :IMPLIES: x < 100 ~~|"}));
    ASSERT_EQ(build_plausor_test_list(model), 1);
    ASSERT_EQ(plausor_test_count(), 4);  // a, b, c, d in symbol order
    const struct {
        int row;
        const char *constraint;
        std::vector<std::vector<uint8_t>> expected;
    } cases[] = {
        {1, "both", {{1, 1, 0, 0}}},
        {2, "either", {{1, 0, 0, 0}, {0, 1, 0, 0}}},
        {3, "four", {{1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}}},
        {4, "plain", {}},
    };
    for (const auto &k : cases) {
        std::vector<std::vector<uint8_t>> got;
        EXPECT_EQ(test_input_combinations(model, condition(k.constraint), &got), static_cast<int>(k.expected.size()))
            << k.row;
        EXPECT_EQ(got, k.expected) << k.row;
    }
}

// Sides (1: left above right) fed one per TIME into a record of a GT comparison.
TEST_F(PlausorTests, CrossingAndOnceAreJudgedOverTheSidesInOrder)
{
    ASSERT_TRUE(load({"x = TIME ~~|", "k :THE CONDITION: :IMPLIES: x > 1 ~~|"}));
    const uint32_t k_sym = model_test::find_name(model, "k");
    const struct {
        int row;
        int code;  // CROSSING or ONCE
        uint32_t n;
        std::vector<int> sides;
        int passes;
    } cases[] = {
        {1, CROSSING, 2, {1, 0, 1}, 1},
        {2, CROSSING, 2, {1, 1, 0, 0, 1}, 1},
        {3, CROSSING, 2, {1, 0, 1, 0}, 0},  // a third change
        {4, CROSSING, 2, {1, 0}, 0},        // crossings left at the end
        {5, CROSSING, 2, {0, 1, 0}, 0},     // starts on the wrong side
        {6, ONCE, 1, {1, 0, 1, 0}, 1},
        {7, ONCE, 0, {0, 0, 1}, 1},
        {8, ONCE, 0, {0, 0}, 0},
    };
    tag_expr_node comparison{};
    comparison.code = GT;
    for (const auto &k : cases) {
        tag_expr_node crossing{};
        crossing.code = static_cast<uint16_t>(k.code);
        crossing.payload = k.n;
        clear_plausor_check_list();
        tag_check_record *r = new_constraint_check_record(&comparison, &crossing);
        for (size_t t = 0; t < k.sides.size(); t++) {
            GV.time = static_cast<double>(t);
            double values[2] = {k.sides[t] ? 2.0 : 0.0, 1.0};
            record_constraint_check(r, k_sym, 0, values, GT);
            EXPECT_EQ(values[0], 1.0) << k.row;  // judged after the run
        }
        EXPECT_EQ(check_crossing_count(r), k.passes) << k.row;
    }
    GV.time = 0;
    std::vector<std::string> lines = report_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), text(msg_plausor_crossing_failed, "k")), 4);
}

// Left 1 below a right of 10 on five entries and 1 above it on five: 1 - 5 / 100.
TEST_F(PlausorTests, AFailedComparisonScoresTheShareThatHeld)
{
    ASSERT_TRUE(load({"x = TIME ~~|"}));
    tag_expr_node comparison{};
    comparison.code = LT;
    tag_check_record *r = new_constraint_check_record(&comparison, nullptr);
    for (int t = 0; t < 10; t++) {
        GV.time = t;
        double values[2] = {t % 2 ? 11.0 : 9.0, 10.0};
        record_constraint_check(r, 1, 0, values, LT);
    }
    GV.time = 0;
    EXPECT_NEAR(score_failed_check(r), 0.95, 1e-12);

    // the right series starts where the sides first differ and drops the agreeing tail
    tag_check_record *g = new_constraint_check_record(&comparison, nullptr);
    const double pairs[][2] = {{1, 1}, {2, 3}, {4, 5}, {6, 6}, {7, 7}};
    for (int t = 0; t < 5; t++) {
        GV.time = t;
        double values[2] = {pairs[t][0], pairs[t][1]};
        record_constraint_check(g, 1, 0, values, LT);
    }
    GV.time = 0;
    tag_check_series s = build_check_graph_series(g);
    EXPECT_EQ(s.x[0], (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.y[0], (std::vector<float>{1, 2, 4, 6, 7}));
    EXPECT_EQ(s.x[1], (std::vector<float>{1, 2}));
    EXPECT_EQ(s.y[1], (std::vector<float>{3, 5}));
}

// Two constraints on a = TIME over 0 to 10: a < 100 holds, a < 5 fails from TIME 5. The
// report names each, the summary counts 1 passed, 1 failed, 2 tested, and the failed
// check's graph holds its values at the times it failed.
TEST_F(PlausorTests, TestOfAllConstraintsReportsAndDrawsTheFailedOne)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "boost :TEST INPUT: a > 1 ~~|", "holds :THE CONDITION: :IMPLIES: a < 100 ~~|",
                      "fails :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    std::vector<tag_check_graph> graphs;
    EXPECT_EQ(run_plausor_tests(model, 0, plausor_draw_default, &graphs), 1);
    std::vector<std::string> lines = report_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), text(msg_plausor_testing, "holds")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), text(msg_plausor_testing, "fails")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), text(msg_plausor_summary, 1, 1, 2)), lines.end());
    // fails: a = TIME against 5 is off by 1 to 5 on TIME 6 to 10 of ten differing
    // entries, scale 5: 1 - 15 / 50 = 0.7; with holds (1) 1.7 of 2 checks passed
    EXPECT_NE(std::find(lines.begin(), lines.end(), text(msg_plausor_checks_passed, 85.0, 2.0)), lines.end());
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0].title, "fails");
    EXPECT_EQ(graphs[0].label[0], "\"a\" <");
    EXPECT_EQ(graphs[0].label[1], "5");
    EXPECT_EQ(graphs[0].x_min, 0);
    EXPECT_EQ(graphs[0].x_max, 10);
    EXPECT_EQ(graphs[0].series.y[0].size(), 11u);
    EXPECT_EQ(graphs[0].series.y[0][7], 7.0f);
    EXPECT_EQ(graphs[0].series.y[1].front(), 5.0f);
}

TEST_F(PlausorTests, OnlyAConstraintCanBeTestedAlone)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "c :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    const int32_t boxes = GV.message_counts[msg_box_error];
    EXPECT_EQ(run_plausor_tests(model, model_test::find_name(model, "a"), plausor_draw_none, nullptr), -1);
    EXPECT_EQ(GV.message_counts[msg_box_error], boxes + 1);
    EXPECT_TRUE(report_lines().empty());  // nothing was simulated
    // a model without test inputs or inline tests has nothing to test
    reload_model();
    ASSERT_TRUE(load({"a = TIME ~~|", "c :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    EXPECT_EQ(run_plausor_tests(model, 0, plausor_draw_none, nullptr), -1);
    EXPECT_EQ(GV.message_counts[msg_box_error], boxes + 1);
    EXPECT_TRUE(report_lines().empty());
}

}  // namespace
