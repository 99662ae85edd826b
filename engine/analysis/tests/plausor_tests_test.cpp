// Model tests over whole constraints: combinations of test inputs, the judgement of
// CROSSING and ONCE checks, the score of a failed comparison, graph series, and test
// simulations of a small model with their report.
#include <string>
#include <vector>

#include <algorithm>

#include "engine/files/settings_record.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include <filesystem>
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/live_state.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/plausor_tests.h"
#include "engine/analysis/tools_layer.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// The tests run under the test program's session, outside live mode, as the tool runs.
tag_tool_session program_session() { return {session_preferences(), live_off}; }

class PlausorTests : public RunModel {
protected:
    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
    int quiet = 0;
    int8_t quiet_level = 0;
    void SetUp() override
    {
        RunModel::SetUp();
        saved_tables = std::make_unique<engine_test::saved_service_tables>();
        tools_services_install();
        quiet = get_quiet_messages();
        quiet_level = session_preferences().message_quiet_level;
        set_quiet_messages(1);
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    }
    void TearDown() override
    {
        clear_plausor_check_list();
        close_plausor_list();
        plausor_settings() = tag_plausor_settings{};
        // a test simulation makes the run session of its model: it goes with the model
        reset_run_buffers();
        set_quiet_messages(quiet);
        set_preference(&tag_engine_preferences::message_quiet_level, quiet_level);
        saved_tables.reset();
        RunModel::TearDown();
    }
    bool load(std::vector<std::string> lines, double final_time = 10)
    {
        bool ok = run_test::parse_and_check_lines(model, std::move(lines), final_time);
        session_use_model(model);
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
    int equation_count(const char *name)
    {
        int n = 0;
        for (uint32_t eq = sym_entry(model, model_test::find_name(model, name))->first_equation; eq;
             eq = equation_record(model, eq)->next)
            n++;
        return n;
    }
    bool has_line(const std::string &wanted)
    {
        std::vector<std::string> lines = report_lines();
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    }
    const tag_check_graph *graph_of(const std::vector<tag_check_graph> &graphs, const char *title)
    {
        for (const tag_check_graph &g : graphs)
            if (g.title == title) return &g;
        return nullptr;
    }
    void name_run(const std::string &path)
    {
        model_run_request(model)->run_name = hblk_heap_add_string(model_head(model)->settings->heap, path.c_str(), 0);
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
    // the panel's selection: every test input a constraint names, counted per selection
    const tag_expr_node *either = condition("either");
    select_constraint_test_entries(model, either);
    EXPECT_EQ(plausor_selection_count(), 2);
    EXPECT_EQ(plausor_entry_selected(0) + plausor_entry_selected(1), 2);
    select_constraint_test_entries(model, condition("plain"));
    EXPECT_EQ(plausor_selection_count(), 2);
    plausor_clear_selection();
    select_constraint_test_entries(model, condition("four"));
    EXPECT_EQ(plausor_selection_count(), 4);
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
            run_ctx->time = static_cast<double>(t);
            double values[2] = {k.sides[t] ? 2.0 : 0.0, 1.0};
            record_constraint_check(r, k_sym, 0, values, GT);
            EXPECT_EQ(values[0], 1.0) << k.row;  // judged after the run
        }
        EXPECT_EQ(check_crossing_count(model, r), k.passes) << k.row;
    }
    run_ctx->time = 0;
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
        run_ctx->time = t;
        double values[2] = {t % 2 ? 11.0 : 9.0, 10.0};
        record_constraint_check(r, 1, 0, values, LT);
    }
    run_ctx->time = 0;
    EXPECT_NEAR(score_failed_check(r), 0.95, 1e-12);

    // the right series starts where the sides first differ and drops the agreeing tail
    tag_check_record *g = new_constraint_check_record(&comparison, nullptr);
    const double pairs[][2] = {{1, 1}, {2, 3}, {4, 5}, {6, 6}, {7, 7}};
    for (int t = 0; t < 5; t++) {
        run_ctx->time = t;
        double values[2] = {pairs[t][0], pairs[t][1]};
        record_constraint_check(g, 1, 0, values, LT);
    }
    run_ctx->time = 0;
    tag_check_series s = build_check_graph_series(model, g);
    EXPECT_EQ(s.x[0], (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.y[0], (std::vector<float>{1, 2, 4, 6, 7}));
    EXPECT_EQ(s.x[1], (std::vector<float>{1, 2}));
    EXPECT_EQ(s.y[1], (std::vector<float>{3, 5}));
}

// Graph x values follow a time base that rescales TIME: start 100, slope 2. A lone
// differing point gets a partner halfway to the next entry.
TEST_F(PlausorTests, GraphSeriesFollowTheTimeBase)
{
    ASSERT_TRUE(load({"x = TIME ~~|", "tb = TIME BASE(100, 2) ~~|"}));
    tag_model_state_fields *st = model_state_fields(settings_of(model));
    ASSERT_NE(st, nullptr);
    st->time_base_symbol = model_test::find_name(model, "tb");
    tag_expr_node comparison{};
    comparison.code = LT;
    tag_check_record *r = new_constraint_check_record(&comparison, nullptr);
    const double pairs[][2] = {{1, 1}, {2, 3}, {4, 4}};
    for (int t = 0; t < 3; t++) {
        run_ctx->time = t;
        double values[2] = {pairs[t][0], pairs[t][1]};
        record_constraint_check(r, 1, 0, values, LT);
    }
    run_ctx->time = 0;
    tag_check_series s = build_check_graph_series(model, r);
    EXPECT_EQ(s.x[0], (std::vector<float>{100, 102, 104}));
    EXPECT_EQ(s.x[1], (std::vector<float>{102, 103}));
    EXPECT_EQ(s.y[1], (std::vector<float>{3, 3}));
    st->time_base_symbol = 0;
}

// Two constraints on a = TIME over 0 to 10: a < 100 holds, a < 5 fails from TIME 5. The
// report names each, the summary counts 1 passed, 1 failed, 2 tested, and the failed
// check's graph holds its values at the times it failed.
TEST_F(PlausorTests, TestOfAllConstraintsReportsAndDrawsTheFailedOne)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "boost :TEST INPUT: a > 1 ~~|", "holds :THE CONDITION: :IMPLIES: a < 100 ~~|",
                      "fails :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    std::vector<tag_check_graph> graphs;
    EXPECT_EQ(run_plausor_tests(model, 0, &graphs, program_session()), 1);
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

TEST_F(PlausorTests, AModelIsTestedWhicheverModelIsCurrent)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "boost :TEST INPUT: a > 1 ~~|", "fails :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    session_use_model(nullptr);
    EXPECT_EQ(build_plausor_test_list(model), 1);
    session_use_model(nullptr);
    EXPECT_EQ(run_plausor_tests(model, 0, nullptr, program_session()), 1);
}

TEST_F(PlausorTests, OnlyAConstraintCanBeTestedAlone)
{
    ASSERT_TRUE(load({"a = TIME ~~|", "c :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    const int32_t boxes = session_message_count(msg_box_error);
    EXPECT_EQ(run_plausor_tests(model, model_test::find_name(model, "a"), nullptr, program_session()), -1);
    EXPECT_EQ(session_message_count(msg_box_error), boxes + 1);
    EXPECT_TRUE(report_lines().empty());  // nothing was simulated
    // a model without test inputs or inline tests has nothing to test
    reload_model();
    ASSERT_TRUE(load({"a = TIME ~~|", "c :THE CONDITION: :IMPLIES: a < 5 ~~|"}));
    EXPECT_EQ(run_plausor_tests(model, 0, nullptr, program_session()), -1);
    EXPECT_EQ(session_message_count(msg_box_error), boxes + 1);
    EXPECT_TRUE(report_lines().empty());
}

// A test input forces its variable in the simulation that chooses it: x < 10 on an
// auxiliary computing 20 holds it at 20 x 0.99 = 9.9, x = 7 at 7, and the inline x > 30
// at 30 x 1.01 = 30.3; without a test input x stays 20 and x < 10 fails. Four constraints
// of which one failed: 3, 1 and 4; D = 1 auxiliary, K = 4 constants, so the index is
// 3 / ((1 + 4) x 1) = 0.6; the failed check held nowhere (score 0): 3 of 4 checks.
TEST_F(PlausorTests, TestInputsDriveTheirVariableAndLeaveTheModelAsItWas)
{
    ASSERT_TRUE(load({"x = 20 + 0 * TIME ~~|", "lower :TEST INPUT: x < 10 ~~|", "seven :TEST INPUT: x = 7 ~~|",
                      "high :THE CONDITION: x > 30 :IMPLIES: x > 30 ~~|",
                      "low :THE CONDITION: lower :IMPLIES: x < 10 ~~|",
                      "plain :THE CONDITION: :IMPLIES: x < 10 ~~|",
                      "fixed :THE CONDITION: seven :IMPLIES: x = 7 ~~|"}));
    plausor_settings().draw = plausor_draw_all;
    std::vector<tag_check_graph> graphs;
    reset_messages();
    set_preference(&tag_engine_preferences::message_quiet_level, 0);
    EXPECT_EQ(run_plausor_tests(model, 0, &graphs, program_session()), 1);
    // the test simulations keep the engine's notes to themselves; the level is put back
    EXPECT_EQ(session_preferences().message_quiet_level, 0);
    EXPECT_TRUE(texts_of_kind(msg_info).empty());

    const struct {
        int row;
        const char *constraint;
        float x;
        const char *label;
        const char *right;
    } cases[] = {
        {1, "high", 30.3f, "\"x\" >", "30"},
        {2, "low", 9.9f, "\"x\" <", "10"},
        {3, "plain", 20.0f, "\"x\" <", "10"},
        {4, "fixed", 7.0f, "\"x\" =", "7"},
    };
    ASSERT_EQ(graphs.size(), 4u);
    for (const auto &k : cases) {
        const tag_check_graph *g = graph_of(graphs, k.constraint);
        ASSERT_NE(g, nullptr) << k.row;
        EXPECT_EQ(g->label[0], k.label) << k.row;
        EXPECT_EQ(g->label[1], k.right) << k.row;
        ASSERT_EQ(g->series.y[0].size(), 11u) << k.row;
        for (float v : g->series.y[0]) EXPECT_FLOAT_EQ(v, k.x) << k.row;
        // handed on to the custom graph builder: one record with both series
        ASSERT_NE(g->record, nullptr) << k.row;
        EXPECT_EQ(g->record->title, k.constraint) << k.row;
        EXPECT_EQ(g->record->labels, (std::vector<std::string>{g->label[0], g->label[1]})) << k.row;
        EXPECT_EQ(g->record->points.size(), 2u) << k.row;
    }
    EXPECT_TRUE(has_line("Test inputs :"));
    EXPECT_TRUE(has_line("    x < 10"));
    EXPECT_TRUE(has_line("    x = 7"));
    EXPECT_TRUE(has_line("    x > 30"));
    EXPECT_TRUE(has_line("plain: the consequence failed at time 0"));
    EXPECT_TRUE(has_line(text(msg_plausor_summary, 3, 1, 4)));
    EXPECT_TRUE(has_line(text(msg_plausor_index, 0.6)));
    EXPECT_TRUE(has_line(text(msg_plausor_checks_passed, 75.0, 4.0)));
    EXPECT_FALSE(has_line(text(msg_plausor_filter_first, 0.0)));

    // the forcing equations are gone again: x has its own equation and computes 20
    EXPECT_EQ(equation_count("x"), 1);
    EXPECT_EQ(simulate(model, model_run_request(model), 3, 0), simulate_done);
    graphs.clear();
    plausor_settings().draw = plausor_draw_all;
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    EXPECT_EQ(run_plausor_tests(model, 0, &graphs, program_session()), 1);  // the list is reused
    const tag_check_graph *plain = graph_of(graphs, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->series.y[0].front(), 20.0f);
}

// The filters pick constraints by their range numbers: the first must equal filter 1, the
// second be at least filter 2; a constraint without a range is always tested.
TEST_F(PlausorTests, FiltersChooseConstraintsByTheirRange)
{
    ASSERT_TRUE(load({"x = TIME ~~|", "up :TEST INPUT: x > 1000 ~~|", "f_a :THE CONDITION: :IMPLIES: x < 100 ~ [1, 5] ~|",
                      "f_b :THE CONDITION: :IMPLIES: x < 100 ~ [2, 5] ~|",
                      "f_c :THE CONDITION: :IMPLIES: x < 100 ~ [1, 3] ~|",
                      "f_d :THE CONDITION: :IMPLIES: x < 1 ~~|"}));
    plausor_settings().filter[0] = 1;
    plausor_settings().filter[1] = 4;
    EXPECT_EQ(run_plausor_tests(model, 0, nullptr, program_session()), 1);
    for (const char *tested : {"f a", "f d"}) EXPECT_TRUE(has_line(text(msg_plausor_testing, tested))) << tested;
    for (const char *left : {"f b", "f c"}) EXPECT_FALSE(has_line(text(msg_plausor_testing, left))) << left;
    EXPECT_TRUE(has_line(text(msg_plausor_summary, 1, 1, 2)));
    EXPECT_TRUE(has_line(text(msg_plausor_filter_first, 1.0)));
    EXPECT_TRUE(has_line(text(msg_plausor_filter_second, 4.0)));
}

// A test of one constraint keeps its run (a run data file and a display run) and, by
// default, draws every check, also one that held.
TEST_F(PlausorTests, ATestOfOneConstraintKeepsItsRunAndDrawsEveryCheck)
{
    test_support::temp_folder folder{"plausor"};
    ASSERT_TRUE(load({"x = TIME ~~|", "up :TEST INPUT: x > 1000 ~~|", "holds :THE CONDITION: :IMPLIES: x < 100 ~~|",
                      "other :THE CONDITION: :IMPLIES: x < 1 ~~|"}));
    name_run(folder.file("kept"));
    std::vector<tag_check_graph> graphs;
    EXPECT_EQ(run_plausor_tests(model, model_test::find_name(model, "holds"), &graphs, program_session()), 0);
    ASSERT_EQ(graphs.size(), 1u);  // only the constraint tested was compiled
    EXPECT_EQ(graphs[0].title, "holds");
    EXPECT_EQ(graphs[0].series.y[1], std::vector<float>(11, 100.0f));  // the sides differ everywhere
    EXPECT_TRUE(std::filesystem::exists(folder.file("kept.ydfx")));
    EXPECT_EQ(display_run_count(model_head(model)->settings), 1);
    EXPECT_FALSE(has_line(text(msg_plausor_summary, 1, 0, 1)));  // no summary for one constraint
    loaded_runs_unload_all(1);
}

// The model-test tool tests the workbench variable when it is a constraint.
TEST_F(PlausorTests, TheToolTestsTheWorkbenchConstraint)
{
    test_support::temp_folder folder{"plausor_tool"};
    ASSERT_TRUE(load({"x = TIME ~~|", "up :TEST INPUT: x > 1000 ~~|", "c :THE CONDITION: :IMPLIES: x < 5 ~~|"}));
    name_run(folder.file("tool"));
    const tag_tool_type type{"Plausor tests", 0, tool_kind_plausor};
    tool_hnd tool = tool_new(&type, nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool_record(tool)->icon, int64_t{80} | (int64_t{45} << 16));
    EXPECT_EQ(register_tool(0, nullptr, nullptr, nullptr, tool_kind_plausor), 0);  // no settings

    set_workbench(model, model_test::find_name(model, "x"));
    const int32_t boxes = session_message_count(msg_box_error);
    tag_tool_output out{};
    EXPECT_EQ(run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()}), 1);
    EXPECT_EQ(session_message_count(msg_box_error), boxes + 1);  // message 261: x is no constraint
    EXPECT_TRUE(plausor_graphs().empty());

    set_workbench(model, model_test::find_name(model, "c"));
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    EXPECT_EQ(run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()}), 1);
    EXPECT_TRUE(has_line(text(msg_plausor_testing, "c")));
    EXPECT_TRUE(has_line("c: the consequence failed at time 5"));
    ASSERT_EQ(plausor_graphs().size(), 1u);
    tool_free(tool);
    loaded_runs_unload_all(1);
}

// The run with inputs chosen by hand runs every constraint under them and keeps its run;
// a job over all constraints clears the choices afterwards.
TEST_F(PlausorTests, JobsRunChosenInputsAndAllConstraints)
{
    test_support::temp_folder folder{"plausor_jobs"};
    ASSERT_TRUE(load({"x = 20 + 0 * TIME ~~|", "lower :TEST INPUT: x < 10 ~~|",
                      "guarded :THE CONDITION: lower :IMPLIES: x < 10 ~~|", "open :THE CONDITION: :IMPLIES: x < 15 ~~|"}));
    name_run(folder.file("chosen"));
    ASSERT_EQ(build_plausor_test_list(model), 1);
    plausor_choose_entry(0, 1);
    EXPECT_EQ(run_chosen_test_inputs_job(model, program_session()), 1);
    ASSERT_EQ(plausor_graphs().size(), 2u);  // kept: every check drawn
    for (const tag_check_graph &g : plausor_graphs()) EXPECT_FLOAT_EQ(g.series.y[0].front(), 9.9f) << g.title;
    EXPECT_TRUE(std::filesystem::exists(folder.file("chosen.ydfx")));
    EXPECT_EQ(test_input_chosen(model_test::find_name(model, "lower")), 1);

    EXPECT_EQ(constraint_tests_job(model, 0, program_session()), 1);
    EXPECT_TRUE(has_line(text(msg_plausor_summary, 1, 1, 2)));  // open fails without the input
    EXPECT_EQ(test_input_chosen(model_test::find_name(model, "lower")), 0);
    loaded_runs_unload_all(1);
}

// A test simulation that cannot be set up (its time pattern has a time without a value),
// or that stops on a division by zero at TIME 3, is not judged: message 245, and the
// constraint counts as failed.
TEST_F(PlausorTests, AFailedSimulationIsReportedAndNotJudged)
{
    const char *constraints[] = {"c :THE CONDITION: :IMPLIES: x < TIME TRANSITION(0, 10, 1) ~~|",
                                 "c :THE CONDITION: :IMPLIES: 1 / (3 - x) < 100 ~~|"};
    for (const char *c : constraints) {
        reload_model();
        ASSERT_TRUE(load({"x = TIME ~~|", "up :TEST INPUT: x > 1000 ~~|", c})) << c;
        std::vector<tag_check_graph> graphs;
        EXPECT_EQ(run_plausor_tests(model, 0, &graphs, program_session()), 1) << c;
        EXPECT_TRUE(has_line(text(msg_plausor_simulation_failed))) << c;
        EXPECT_TRUE(has_line(text(msg_plausor_summary, 0, 1, 1))) << c;
        EXPECT_TRUE(graphs.empty()) << c;
        for (const std::string &l : report_lines()) EXPECT_EQ(l.find("checks passed"), std::string::npos) << l;
    }
}

// Which checks of a run over all constraints get a graph, by the report choice.
TEST_F(PlausorTests, TheReportChoiceDecidesWhichChecksAreDrawn)
{
    ASSERT_TRUE(load({"x = TIME ~~|", "up :TEST INPUT: x > 1000 ~~|", "holds :THE CONDITION: :IMPLIES: x < 100 ~~|",
                      "fails :THE CONDITION: :IMPLIES: x < 5 ~~|"}));
    const struct {
        int row;
        int draw;
        std::vector<std::string> titles;
    } cases[] = {
        {1, plausor_draw_all, {"fails", "holds"}},
        {2, plausor_draw_failed, {"fails"}},
        {3, plausor_draw_none, {}},
        {4, plausor_draw_default, {"fails"}},
    };
    for (const auto &k : cases) {
        plausor_settings().draw = k.draw;
        std::vector<tag_check_graph> graphs;
        EXPECT_EQ(run_plausor_tests(model, 0, &graphs, program_session()), 1) << k.row;
        std::vector<std::string> titles;
        for (const tag_check_graph &g : graphs) titles.push_back(g.title);
        EXPECT_EQ(titles, k.titles) << k.row;
    }
}

}  // namespace
