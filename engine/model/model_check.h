// The model check driver: turns a parsed model into one that can be simulated (kinds,
// references, ranges, uses, value slots, run arrays, constants, lookups, slot kinds and the
// ordering passes), and the state its walks share: the message position, the variable
// under test and the flags the check adds to symbols.
//
// Check state byte (model block byte 258): 0 never checked, 1 structure checked, 2 must be
// checked again. Check passed byte (259): 1 only after a full check ended without error.
// The run arrays (lookup records, lookup data, string table, values, slot kinds) belong to
// the model block; every check frees them first and makes them again once the structure
// is sound.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Symbol flag bits of the check besides those of the ordering (equation_order.h) and of
// the model store (model_block.h: sym_flag_kind_set, sym_flag_supplementary).
constexpr uint16_t sym_flag_seen = 0x0040;             // the symbol took part in this check
constexpr uint16_t sym_flag_generated_range = 0x0400;  // a range the model store made itself
// Cleared on every symbol before the ordering passes: 0x04, 0x08, 0x10, 0x40, 0x80, 0x100.
constexpr uint16_t check_flags_kept = 0xFE23;

// Model flag bits the check reads or writes (model_flag_priority is in equation_order.h).
constexpr uint8_t model_flag_data_file = 0x04;    // a constant or lookup comes from a data file
constexpr uint8_t model_flag_exg_dynamic = 0x08;  // the model has EXG_DYNAMIC equations
constexpr uint8_t model_flag_outside = 0x10;      // set outside the check (re-simulation)

// Check state byte values.
constexpr uint8_t check_state_never = 0;
constexpr uint8_t check_state_structure = 1;
constexpr uint8_t check_state_stale = 2;

// Process-wide state of the walks of one check (one check runs at a time). The uses walk
// (uses_tables) sets current_var and use_flags before it walks a variable's equations.
struct tag_check_walk {
    uint32_t current_var;   // the variable whose equations are walked
    uint16_t use_flags;     // added to the flags of every symbol recorded as used
    uint8_t data_equation;  // on while the right side of a DATA_EQ equation is walked
    int32_t n_lhs_subscripts;  // subscript list of the current equation's left side
    uint32_t lhs_subscripts[8];
    int32_t n_ranges;          // iteration ranges (collect_subscript_ranges)
    uint32_t ranges[8];
};
extern tag_check_walk check_walk;

// Checks model. mode 0 checks the structure only and stops before the run arrays; any
// other mode is a full check. flags 0 lets a failed full check that involves data-file
// constants or lookups mark the model for checking again. No result: callers read the
// check passed byte and the kind-5 counter of report. A model that a simulation is using
// is not touched: message 9300 (kind 5) is reported instead.
void check_model(model_hnd model, int mode, int flags);

// The quiet re-check before a save, a units check or a run: only when the check passed
// byte is 0 and the check state is 2; messages below kind 6 are dropped meanwhile.
void recheck_model(model_hnd model);

// Range words of every time base: Time 0 and 1, others the two arguments of their TIME
// BASE call (numbers or constants). The first bad argument reports 441 (kind 17) and ends
// the walk. Needs the constants' values in run_ctx->value_vector.
void set_time_base_ranges(model_hnd model);

// The message position: the line of equation eq plus 1 (0 for eq 0) and the symbol.
void set_message_position(model_hnd model, uint32_t sym, uint32_t eq);

// Shows the equation that holds node where the user looks for messages: nothing while the
// quiet level is above 10 or the error limit has been reached; the listing line with a
// report window; otherwise the equation written to the log file.
void dump_node_tree(model_hnd model, const tag_expr_node *node);

// The head of an equation: its first node that is neither COMMENT nor :IGNORE:; null when
// none. The left side is its first child, the right side its next node.
const tag_expr_node *equation_head(model_hnd model, uint32_t eq_off);
