// Run-time side of model tests: the test list that says which test inputs a test
// simulation switches on, the time patterns of test inputs, the test-input and check
// functions of the equation language (with the reference run of the compare functions),
// and the check records that keep every comparison a constraint makes so that the
// judgement after the run can read them back.
//
// Check record entries are kept in blocks of 20: 20 times, then 20 left-side values, then
// 20 right-side values (all f32), then the link to the next block.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Point kinds of a time pattern: how the segment from a point to the next one moves
// between the test value (x times the point's value) and the reference or base value.
enum {
    pattern_reference = 0,        // the reference value
    pattern_to_reference = 1,     // from the test value towards the reference
    pattern_from_reference = 2,   // from the reference towards the test value
    pattern_base = 3,             // the stored base value
    pattern_from_base = 4,        // from the base value towards the test value
    pattern_factor = 5,           // x times the linear factor between the points
};

// These records live in scratch memory, which is 4-byte aligned: so are they.
#pragma pack(push, 4)
struct tag_time_pattern {
    uint32_t symbol;
    float *base_values;  // one per element of the variable
    float *times;
    float *values;
    uint8_t *kinds;
    uint32_t current_kind;
    float segment_start;
    float next_time;       // 3.4028235e38 after the last point
    float segment_length;  // 1 after the last point
    float value_step;      // 0 after the last point
    float current_value;
    int32_t index;  // -1 before the first point
    int32_t count;
    int64_t n_elements;
    const tag_sub_rec *subscripts;  // null for a scalar
};

constexpr int check_entries_per_block = 20;

struct tag_check_block {
    float times[check_entries_per_block];
    float left[check_entries_per_block];
    float right[check_entries_per_block];
    tag_check_block *next;
};

enum { check_plain = 0, check_crossing = 1, check_once = 2 };

struct tag_check_record {
    uint32_t symbol;  // 0 until the first entry
    uint64_t element;
    const tag_expr_node *node;  // the comparison node; valid while the model is unchanged
    tag_check_record *next;     // the same comparison's next element
    tag_check_block *first_block, *current_block;
    float last_time;  // the missing value before the first entry
    int32_t count;
    int32_t index_in_block;
    uint32_t crossings;
    uint8_t mode;       // check_plain, check_crossing or check_once
    uint8_t direction;  // 1 when the left side is meant to be above (GT, GE)
};

struct tag_check_cell {
    tag_check_record *record;
    tag_check_cell *next;
};
#pragma pack(pop)

// --- the test list -------------------------------------------------------------------

// Rebuilds the test list of the model (the current model): the equations of every
// test-input variable, then the inline test inputs of every constraint. 1 when built; 0
// when the model is not ready to simulate (as check_model_ready reports) or, with message
// 243, holds no test; the list is then empty.
int build_plausor_test_list(model_hnd model);
// Number of entries; 0 while the list is invalid.
int32_t plausor_test_count();
// The node of an entry, or null outside the list.
const tag_expr_node *plausor_test_node(int32_t entry);
// Switches an entry on or off for the next test simulation (ignored outside the list).
void plausor_choose_entry(int32_t entry, int chosen);
void plausor_clear_choices();
// Makes the list invalid (it is rebuilt before the next test); nothing when it already is.
void close_plausor_list();

// Selects the test entries a constraint expression uses (walked from node): an inline
// test input its own entry, a test-input variable's name every entry of that variable.
// The count grows by one per selection; the flags stay until cleared or the list goes.
void select_constraint_test_entries(model_hnd model, const tag_expr_node *node);
int32_t plausor_selection_count();
int plausor_entry_selected(int32_t entry);
void plausor_clear_selection();

// 1 when any test entry of the variable's equations is chosen, else 0.
int test_input_chosen(uint32_t symbol);
// The chosen flag of the entry whose node is node; -1 when no entry has that node.
int plausor_entry_state(const tag_expr_node *node);

// --- run-time functions --------------------------------------------------------------

// The time pattern of a test input; null after a reported error (messages 246 to 252).
// Records live in scratch memory.
tag_time_pattern *compile_time_transition(const tag_expr_node *node, uint32_t symbol);
// Applies the pattern at TIME to one element: *value is x on entry and the result on
// return; reference is r.
void eval_time_transition(tag_time_pattern *record, double *value, double reference, const int32_t *subscripts);

// The first check record of a comparison (node), put at the head of the check list. For a
// CROSSING or ONCE node, crossing is that node and comparison the relation after it.
tag_check_record *new_constraint_check_record(const tag_expr_node *comparison, const tag_expr_node *crossing);
// Records the pair at TIME and compares; values[0] (left) becomes 1 or 0, values[1] is
// the right side. A missing right side (nothing to check) holds.
void record_constraint_check(tag_check_record *record, uint32_t symbol, int64_t element, double *values,
                             int node_code);

// Values of the test-input (codes 107, 109, 111, 113, 115) and check (108 ... 116)
// functions; args holds the call's arguments, start and duration last (missing when not
// given). normal is the value the variable has without the function.
double eval_plausor_input_function(int code, void *cache, const double *args, double normal);
double eval_plausor_check_function(int code, void *cache, const double *args, double passed);

// The reference run's value at TIME for a compare call site (args: the run name's text
// address, then the compared value slot): read on the first call, the saved time nearest
// TIME afterwards. The missing value, after message 259 once, when the run lacks it.
double compare_run_value(void *cache, const double *args);

// The check list, newest record first; empty before each test simulation.
tag_check_cell *plausor_check_list();
void clear_plausor_check_list();

// Fills the tools service table's model-test entries.
struct tag_tools_services;
void plausor_services_fill(tag_tools_services *table);
