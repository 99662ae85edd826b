// Model tests: the test simulations a constraint asks for (one per combination of test
// inputs in its condition), the judgement of the checks each simulation recorded, the
// graph records of the checks to show, the summary of a test over all constraints and the
// model-test tool. The report goes to the text output channel, as the test output window
// would show it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/tool_registry.h"

struct tag_expr_node;
struct tag_graph_record;

// Which checks get a graph after a test simulation: every comparison, the failed ones,
// none, or (default) every one when the run is kept and the failed ones otherwise.
enum { plausor_draw_all = 454, plausor_draw_failed = 455, plausor_draw_none = 456, plausor_draw_default = 457 };

// What the test dialog sets for the next tests.
struct tag_plausor_settings {
    int draw = plausor_draw_default;
    // A constraint is tested in a run over all of them only when its first range number
    // equals filter[0] and its second is at least filter[1]; a missing filter or range
    // number lets it through.
    float filter[2] = {static_cast<float>(missing_value), static_cast<float>(missing_value)};
};
tag_plausor_settings &plausor_settings();

// The two series of a check's graph: left values over every entry; right values from the
// first entry where the sides differ, with the agreeing tail dropped.
struct tag_check_series {
    std::vector<float> x[2];
    std::vector<float> y[2];
};

// A graph of one check: what was handed to the custom graph builder, and the record it
// built (null when it built none).
struct tag_check_graph {
    std::string title;     // the element's display name
    std::string label[2];  // "\"left\" OP [keywords]", then the right side's expression
    tag_check_series series;
    float x_min = 0, x_max = 0;
    std::shared_ptr<tag_graph_record> record;
};

// The combinations of test inputs of a constraint condition: each a chosen flag per test
// list entry. Their number, or -1 (internal error reported) for a node it cannot read.
int test_input_combinations(model_hnd model, const tag_expr_node *condition,
                            std::vector<std::vector<uint8_t>> *out);

// Judges a CROSSING or ONCE record of model: 1 passed; 0 failed (message 260 printed, the
// element flagged failed).
int check_crossing_count(model_hnd model, tag_check_record *record);
// The part of a failed plain comparison that still held, 0 to 1.
double score_failed_check(const tag_check_record *record);
// x is TIME, or start + slope x TIME when model's time base is a TIME_BASE with both.
tag_check_series build_check_graph_series(model_hnd model, const tag_check_record *record);

struct tag_plausor_totals {
    double checks_counted = 0;
    double checks_passed = 0;
};

// Judges every check of the last test simulation, adds to totals and, by the draw choice
// of the settings, appends graph records (graphs may be null: none are made), built as
// custom graphs under session (build_custom_graph).
void report_constraint_checks(model_hnd model, int keep, tag_plausor_totals *totals,
                              std::vector<tag_check_graph> *graphs, const tag_tool_session &session);

// Cuts from every simulated variable the equations a test simulation appended (the
// forcing equations of test inputs) and frees them.
void remove_test_equations(model_hnd model);

// One test simulation of the current model with the chosen entries of the test list and
// its report. mode -1 is the run with inputs chosen by hand (all constraints, run data file
// kept), 1 a test of one constraint (run_ctx->plausor_current_test, run data file kept), any
// other a run over all constraints (no run data file). 1 when it ran, 0 when it failed
// (message 245 printed). session is the caller's: its run_memory_limit_mb preference
// bounds the run's saved values as for simulate (engine/sim/run_driver.h), and the graphs
// are built under it; so for the tests below.
int run_plausor_simulation(model_hnd model, int mode, tag_plausor_totals *totals,
                           std::vector<tag_check_graph> *graphs, const tag_tool_session &session);

// All test simulations of one constraint; the number of simulations in which it failed
// (an element flagged failed) or that did not run.
int run_constraint_tests(model_hnd model, uint32_t constraint, int keep, tag_plausor_totals *totals,
                         std::vector<tag_check_graph> *graphs, const tag_tool_session &session);

// The expression of a test list entry as the report prints it, on one line: for a
// test-input equation the expression under its head. "" outside the list.
std::string plausor_entry_text(model_hnd model, int32_t entry);

// The lines after a run over all constraints: the filters used, the test index and the
// share of checks passed.
void print_plausor_summary(model_hnd model, int constraints_passed, const tag_plausor_totals &totals);

// Tests one constraint (symbol) or, for 0, every constraint that passes the filters,
// followed by message 258 and the summary. The number of constraints that failed, or -1
// when nothing could be tested (no list, or the symbol is no constraint).
int run_plausor_tests(model_hnd model, uint32_t constraint, std::vector<tag_check_graph> *graphs,
                      const tag_tool_session &session);

// The work of the test panel's jobs on model: the tests of one constraint or, for 0, of
// all, after which the chosen flags are cleared; and one test simulation with the entries
// chosen by hand, whose run is kept. Both tell the GUI that the run has ended; the result
// is 1.
int constraint_tests_job(model_hnd model, uint32_t constraint, const tag_tool_session &session);
int run_chosen_test_inputs_job(model_hnd model, const tag_tool_session &session);

// A test job whose report goes to the test report window, each report line a line of the
// window (to the message list when no window opens): the tests of model's constraint (0:
// all) or, with chosen_inputs, the simulation with the inputs chosen by hand. job points
// at a tag_plausor_job that lives until the job ends; the result is the job's.
struct tag_plausor_job {
    model_hnd model = nullptr;
    uint32_t constraint = 0;
    bool chosen_inputs = false;
    // the starter's session, which the job works under: its preferences (never null) and
    // its live state
    tag_engine_preferences *preferences = nullptr;
    int live_state = 0;
};
int reported_plausor_job(void *job);

// The model-test tool: tests the workbench variable when it is a constraint (message 261,
// kind 8, otherwise).
void plausor_tool_run(model_hnd model, tool_hnd tool, const tag_tool_session &session);
// The graphs of the last test run of the tool or of a job.
const std::vector<tag_check_graph> &plausor_graphs();
