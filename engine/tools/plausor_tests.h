// Model tests: the test simulations a constraint asks for (one per combination of test
// inputs in its condition), the judgement of the checks each simulation recorded, the
// graph records of the checks to show, and the summary of a test over all constraints.
// The report goes to the text output channel, as the test output window would show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/tools/plausor_runtime.h"

struct tag_expr_node;

// Which checks get a graph after a test simulation.
enum { plausor_draw_all = 454, plausor_draw_failed = 455, plausor_draw_none = 456, plausor_draw_default = 457 };

// The two series of a check's graph: left values over every entry; right values from the
// first entry where the sides differ, with the agreeing tail dropped.
struct tag_check_series {
    std::vector<float> x[2];
    std::vector<float> y[2];
};

// A graph of one check, as the graph tool would be handed it.
struct tag_check_graph {
    std::string title;     // the element's display name
    std::string label[2];  // "\"left\" OP [keywords]", then the right side's expression
    tag_check_series series;
    float x_min = 0, x_max = 0;
};

// The combinations of test inputs of a constraint condition: each a chosen flag per test
// list entry. Their number, or -1 (internal error reported) for a node it cannot read.
int test_input_combinations(model_hnd model, const tag_expr_node *condition,
                            std::vector<std::vector<uint8_t>> *out);

// Judges a CROSSING or ONCE record: 1 passed; 0 failed (message 260 printed, the element
// flagged failed).
int check_crossing_count(tag_check_record *record);
// The part of a failed plain comparison that still held, 0 to 1.
double score_failed_check(const tag_check_record *record);
tag_check_series build_check_graph_series(const tag_check_record *record);

struct tag_plausor_totals {
    double checks_counted = 0;
    double checks_passed = 0;
};

// Judges every check of the last test simulation that belongs to the constraint (0: to
// any), adds to totals and, by the draw choice, appends graph records.
void report_constraint_checks(model_hnd model, uint32_t constraint, int draw, int keep, tag_plausor_totals *totals,
                              std::vector<tag_check_graph> *graphs);

// All test simulations of one constraint; the number of simulations in which it failed
// (an element flagged failed) or that did not run.
int run_constraint_tests(model_hnd model, uint32_t constraint, int draw, int keep, tag_plausor_totals *totals,
                         std::vector<tag_check_graph> *graphs);

// Tests one constraint (symbol) or, for 0, every constraint followed by message 258 and
// the summary. The number of constraints that failed, or -1 when nothing could be tested
// (no list, or the symbol is no constraint).
int run_plausor_tests(model_hnd model, uint32_t constraint, int draw, std::vector<tag_check_graph> *graphs);
