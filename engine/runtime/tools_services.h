// The analysis tools' services to the engine: model tests, the sensitivity trace, the
// functions the tools compile into equations, live mode and the model-test dialog. Without
// the tools the headless entries (service_tables.cpp) stand: the instruction generator
// refuses the opcodes that need them, nothing is traced and live mode is refused.
#pragma once

#include "engine/runtime/services.h"

#include <cstdint>

struct tag_engine_preferences;
struct tag_expr_node;
struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

struct tag_tools_services {
    // 1 when the tools evaluate opcode op (the model-test and tool-function opcodes); the
    // instruction generator refuses an equation that needs one they do not. Headless: 0.
    int (*opcode_supported)(uint32_t op);
    double (*eval_pl_function)(int code, void *record, double *args, double *target, int64_t element);
    double (*eval_pl_check)(int code, void *record, double *args, int64_t element);
    void (*record_comparison)(void *recorder, uint32_t constraint_sym, int64_t element, double *values,
                              int node_code);
    void (*eval_test_time_transition)(void *record, double *value, const int32_t *loop_counters);
    void (*eval_time_transition)(void *record, double *value, double *target, const int32_t *loop_counters);
    // Compile-time parts of model tests. Headless: switched off (0), no records (null),
    // the "test =" node not listed (-1).
    int (*test_input_switched_on)(uint32_t sym);
    void *(*build_time_transition)(const tag_expr_node *node, uint32_t constraint_sym);
    void *(*build_comparison_recorder)(const tag_expr_node *comparison, const tag_expr_node *node);
    int (*test_list_entry_state)(const tag_expr_node *node);
    // The node of test list entry index (its address recomputed now: the equation heap may
    // have moved since the list was built) and, in *chosen, whether it is switched on; null
    // past the end of the list. Headless: no list (null).
    const tag_expr_node *(*test_list_entry)(int32_t index, int *chosen);
    // The slots whose sensitivity is traced (their count; *slots set). Headless: 0.
    int32_t (*analysis_trace_targets)(const int64_t **slots);
    // Starts live mode; 1 when started. Headless: reports that live mode is missing, 0.
    int (*start_live_mode)(int mode);
    // Reads the save list name into save_flags (one byte per value slot: the slot's type
    // when it is to be saved, left as it is otherwise); reports what it cannot read.
    // Headless: refuses every save list (message 9482, kind 5), so the run does not go on
    // with the wrong slots saved.
    void (*read_save_list)(const char *name, uint8_t *save_flags);
    // Reads a sensitivity control file into the tools' sensitivity state and marks each
    // parameter's slot in save_flags (35). Headless: refused as a save list is (9482).
    void (*read_sensitivity_control)(const char *name, uint8_t *save_flags);
    // The sensitivity header of the run being set up, which the run data writer fills (N
    // at byte 4); null when the run makes no sensitivity simulations. Headless: null.
    uint8_t *(*sensitivity_header)();
    // The sensitivity simulations after the base run, on its run data file left open (kind
    // 'S'): the file is committed when written whole and closed. 1, or -1 when the
    // simulations failed, stopped or could not be written. Headless: the file is closed
    // unwritten (the previous one stays), -1.
    int (*run_sensitivity)(int file);
    // At every save time of a simulation in mode 'S'. Headless: nothing.
    void (*record_sensitivity_values)();
    // The optimization of a set-up run (variant 1 or 2), then the run itself with the
    // values found: run_body's result, -1 without a run. Headless: refused (message, -1).
    int32_t (*run_optimization)(int variant, int32_t mode, const char *run_name);
    // At the initial time and after every step of a simulation in mode 'T' (at_save: a
    // save time). Headless: nothing.
    void (*payoff_step)(int at_save);
    // Headless: nothing.
    void (*free_sensitivity_save_list)();
    void (*open_plausor_dialog)();
    void (*close_plausor_dialog)();
    // Builds and opens the graph of a custom graph definition of the model's set (forced:
    // also outside the WIP-only output mode) under the caller's session: its preferences
    // (the graph settles its one-shot zoom there) and its live state (0: no live run). The
    // output record, or null when nothing was shown. Headless: null.
    void *(*open_custom_graph_window)(model_hnd model, void *definition, int forced, tag_hblk_head **heap,
                                      tag_engine_preferences &preferences, int live_state);
    // Builds the table of a custom table definition of the model's set under the caller's
    // preferences; the table record, or null when nothing was shown. Headless: null.
    void *(*open_custom_table_window)(model_hnd model, void *definition, tag_hblk_head **heap,
                                      const tag_engine_preferences &preferences);
};

extern tag_tools_services tools_services;
const tag_tools_services &tools_services_headless();
void services_install(const tag_tools_services &table);
template <> inline tag_tools_services &services_active<tag_tools_services>() { return tools_services; }

inline int32_t analysis_trace_targets(const int64_t **slots) { return tools_services.analysis_trace_targets(slots); }
inline int test_input_switched_on(uint32_t sym) { return tools_services.test_input_switched_on(sym); }
inline void *build_time_transition(const tag_expr_node *node, uint32_t constraint_sym)
{
    return tools_services.build_time_transition(node, constraint_sym);
}
inline void *build_comparison_recorder(const tag_expr_node *comparison, const tag_expr_node *node)
{
    return tools_services.build_comparison_recorder(comparison, node);
}
inline int test_list_entry_state(const tag_expr_node *node) { return tools_services.test_list_entry_state(node); }
inline int start_live_mode(int mode) { return tools_services.start_live_mode(mode); }
inline void read_save_list(const char *name, uint8_t *save_flags) { tools_services.read_save_list(name, save_flags); }
inline void free_sensitivity_save_list() { tools_services.free_sensitivity_save_list(); }
inline void open_plausor_dialog() { tools_services.open_plausor_dialog(); }
inline void close_plausor_dialog() { tools_services.close_plausor_dialog(); }
inline void *open_custom_graph_window(model_hnd model, void *definition, int forced, tag_hblk_head **heap,
                                      tag_engine_preferences &preferences, int live_state)
{
    return tools_services.open_custom_graph_window(model, definition, forced, heap, preferences, live_state);
}
inline void *open_custom_table_window(model_hnd model, void *definition, tag_hblk_head **heap,
                                      const tag_engine_preferences &preferences)
{
    return tools_services.open_custom_table_window(model, definition, heap, preferences);
}
