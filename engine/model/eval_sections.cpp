// Evaluation sections: the compile step before a run and the ordering passes that arrange
// the compiled blocks into the nine sections.
#include "engine/model/eval_sections.h"

#include <cstring>

#include "engine/model/check_state.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/message_tally.h"

namespace {


// Byte 266 of the model block: every auxiliary is also computed at initialisation.
constexpr size_t initial_aux_option_byte = 266;

constexpr uint16_t order_bits = ord_done_aux | ord_done_other | ord_visiting;


uint8_t initial_aux_option(model_hnd model)
{
    return reinterpret_cast<const uint8_t *>(model_head(model))[initial_aux_option_byte];
}

// Calls f(sym) for every named symbol in the stored order of the symbol list.
template <typename F>
void for_each_symbol(model_hnd model, F f)
{
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (e && e->name && e->type != sym_type_emptied) f(sym, e);
    }
}

void clear_flags(model_hnd model, uint16_t bits)
{
    for_each_symbol(model, [&](uint32_t, tag_sym_entry *e) { e->flags &= ~bits; });
}

// True when one of sym's value slots has the kind code in the slot kind bytes.
bool has_element_kind(model_hnd model, uint32_t sym, int code)
{
    tag_model_block *m = model_head(model);
    tag_sym_entry *e = sym_entry(model, sym);
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    if (!m->slot_types || !e || !sub || e->first_slot < 0) return false;
    uint64_t n_slots = m->level_slot_count + m->aux_slot_count;
    for (uint64_t i = 0; i < sub->element_count; i++) {
        uint64_t slot = static_cast<uint64_t>(e->first_slot) + i;
        if (slot >= n_slots) return false;
        if (m->slot_types[slot] == code) return true;
    }
    return false;
}

const tag_expr_node *top_node(model_hnd model, uint32_t eq)
{
    return skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
}

int right_code(const tag_expr_node *top)
{
    const tag_expr_node *right = top ? node_next(top) : nullptr;
    return right ? expr_node_code(right) : 0;
}

// Entry i of an equation's compiled pair.
void *pair_entry(model_hnd model, uint32_t eq, int i)
{
    void *form = equation_compiled_form(model, eq);
    return form ? static_cast<void **>(form)[i] : nullptr;
}

bool has_equation(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e && e->first_equation != 0;
}

bool is_constant(model_hnd model, uint32_t sym)
{
    int type = sym_entry(model, sym)->type;
    return type == CONSTANT || type == UNCHANGABLE_CONSTANT;
}

// Copies the accumulated pointers into a zero-filled section array of count + spare
// entries and empties the accumulator.
void finish_section(int index, int spare)
{
    size_t n = static_cast<size_t>(check_state.section_accum_count);
    auto **section = static_cast<void **>(block_pool_alloc(run_ctx->run_pool, (n + spare) * sizeof(void *), 0));
    if (n) std::memcpy(section, check_state.section_accum, n * sizeof(void *));
    run_ctx->section_list[index] = section;
    section_accum_clear(0);
}

// The data pass starts from data variables and from mixed variables with data elements.
bool starts_data_pass(model_hnd model, uint32_t sym, const tag_sym_entry *e)
{
    if (e->type == EXG) return true;
    return (e->type == LEVEL || e->type == AUXILIARY) && (e->flags & sym_flag_mixed_kinds) &&
           has_element_kind(model, sym, DATA_EQ);
}

// Test mode 1 runs every constraint; 2 and above the one being tested.
bool tested_constraint(int test_mode, uint32_t sym)
{
    return test_mode == 1 || sym == run_ctx->plausor_current_test;
}

bool starts_aux_pass(model_hnd model, uint32_t sym, const tag_sym_entry *e)
{
    int type = e->type;
    if (type == AUXILIARY || (type == TIME_BASE && sym != builtin_symbols(model).time)) return true;
    return check_state.order_test_mode != 0 && (type == LEVEL || type == EXG || type == CONSTANT ||
                                       type == UNCHANGABLE_CONSTANT || type == INITIAL);
}

bool starts_initial_pass(model_hnd model, uint32_t sym, const tag_sym_entry *e)
{
    int type = e->type;
    if (sym != builtin_symbols(model).time &&
        (type == LEVEL || type == INITIAL || (type == AUXILIARY && initial_aux_option(model))))
        return true;
    return type == AUXILIARY && (e->flags & sym_flag_mixed_kinds) && has_element_kind(model, sym, INITIAL);
}

// An auxiliary with a memory function, or defined by SAMPLE IF TRUE, has an initial block
// that must run even when nothing reads it at initialisation: without it SAMPLE IF TRUE
// would hold the missing value instead of its initial value until its condition is first
// true.
bool has_own_initial_block(model_hnd model, const tag_sym_entry *e)
{
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *top = top_node(model, eq);
        if (!top) continue;
        if (expr_node_code(top) == AUXILIARY && right_code(top) == MEMORY_FUNCTION) return true;
        if (expr_node_code(top) == HALFLEV) return true;
    }
    return false;
}

// One sweep of a pass: the priority variables first when the model has them, then all.
template <typename F>
void order_sweep(model_hnd model, F starts)
{
    if (model_head(model)->model_flags & model_flag_priority)
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if ((e->flags & sym_flag_priority) && starts(sym, e)) order_variable(model, sym);
        });
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (starts(sym, e)) order_variable(model, sym);
    });
}

// Appends entry 0 of the LEVEL equations whose right side is (or is not) INTEG or SINTEG.
void append_level_blocks(model_hnd model, uint32_t sym, bool integrated)
{
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *top = top_node(model, eq);
        if (!top || expr_node_code(top) != LEVEL) continue;
        int r = right_code(top);
        if ((r == INTEG || r == SINTEG) == integrated) section_append(pair_entry(model, eq, 0));
    }
}

void data_pass(model_hnd model)
{
    check_state.order_pass = order_pass_data;
    if (model_head(model)->model_flags & model_flag_priority)
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            int type = e->type;
            if ((e->flags & sym_flag_priority) && (e->flags & sym_flag_mixed_kinds) &&
                (type == LEVEL || type == AUXILIARY || type == EXG) && has_element_kind(model, sym, DATA_EQ))
                order_variable(model, sym);
        });
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (starts_data_pass(model, sym, e)) order_variable(model, sym);
    });
    finish_section(section_data, 2);
}

void rate_and_stateful_sections(model_hnd model)
{
    clear_flags(model, order_bits);
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (e->type == LEVEL || sym == builtin_symbols(model).time) append_level_blocks(model, sym, true);
    });
    finish_section(section_rate, 1);

    if (model_head(model)->memory_slot_count == 0) return;  // section 2 stays null
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (e->type != LEVEL) return;
        e->flags &= ~order_bits;
        append_level_blocks(model, sym, false);
    });
    finish_section(section_stateful, 1);
}

void aux_pass(model_hnd model, int test_mode)
{
    check_state.order_pass = order_pass_aux;
    uint32_t time_step = builtin_symbols(model).time_step;
    if (tag_sym_entry *e = sym_entry(model, time_step); e && (e->type == AUXILIARY || e->type == TIME_BASE))
        order_variable(model, time_step);
    finish_section(section_time_step, 2);

    // what section 3 holds is done in this pass and is not repeated
    order_sweep(model, [&](uint32_t sym, const tag_sym_entry *e) { return starts_aux_pass(model, sym, e); });
    if (test_mode != 0)
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if (e->type != CONSTRAINT || !tested_constraint(test_mode, sym)) return;
            for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
                section_append(equation_compiled_form(model, eq));
        });
    finish_section(section_auxiliary, 2);
}

// Orders sym at initialisation unless it is a constant; true when it has an equation.
bool order_control_variable(model_hnd model, uint32_t sym)
{
    if (!has_equation(model, sym)) return false;
    if (!is_constant(model, sym)) order_variable(model, sym);
    return true;
}

void initial_pass(model_hnd model)
{
    // the done bits stay set across the three parts: each variable lands in one section
    check_state.order_pass = order_pass_initial;
    if (order_control_variable(model, builtin_symbols(model).initial_time)) {
        if (has_equation(model, builtin_symbols(model).time)) {
            section_append(pair_entry(model, sym_entry(model, builtin_symbols(model).time)->first_equation, 1));
            // Time now stands in section 7: an initial value that reads Time must not
            // append its block a second time
            sym_entry(model, builtin_symbols(model).time)->flags |= ord_done_other;
        }
        finish_section(section_initial_time, 2);
    } else {
        report(0, msg_error, "%s", GetResourceString(msg_no_initial_time_equation));
    }
    if (order_control_variable(model, builtin_symbols(model).time_step))
        finish_section(section_initial_time_step, 2);
    else
        report(0, msg_error, "%s", GetResourceString(msg_no_time_step_equation));

    order_sweep(model, [&](uint32_t sym, const tag_sym_entry *e) { return starts_initial_pass(model, sym, e); });
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (e->type == AUXILIARY && !starts_initial_pass(model, sym, e) && has_own_initial_block(model, e))
            order_variable(model, sym);
    });
    finish_section(section_initial, 1);
}

void reinitial_pass(model_hnd model)
{
    check_state.order_pass = order_pass_reinitial;
    order_sweep(model, [&](uint32_t sym, const tag_sym_entry *e) { return starts_initial_pass(model, sym, e); });
    finish_section(section_reinitial, 1);
}

}  // namespace

void build_sections(model_hnd model, int test_mode)
{
    for (void **&section : run_ctx->section_list) section = nullptr;
    if (!model_head(model)) return;
    check_state.order_test_mode = test_mode;
    check_state.state_counter = 0;
    check_state.order_pass = order_pass_aux;
    cache_builtin_symbols(model);
    // The first equation tells whether this program has an instruction generator at all.
    bool generated = true;
    auto generate = [&](uint32_t sym) {
        if (generated) generated = engine_services.generate_instructions(model, sym) != 0;
    };
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        int type = e->type;
        if (type == AUXILIARY || type == LEVEL || type == INITIAL || type == TIME_BASE || type == EXG)
            generate(sym);
    });
    if (!generated) {
        report(0, msg_error, "%s", GetResourceString(msg_no_instruction_generator));
        return;
    }
    if (test_mode != 0) {
        // The chosen test inputs first: each appends a forcing equation to the variable it
        // tests, which the ordering then places after that variable's own equations.
        int chosen = 0;
        for (int32_t i = 0; const tag_expr_node *node = tools_services.test_list_entry(i, &chosen); i++)
            if (chosen) engine_services.generate_test_input(model, node, i);
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if (e->type != CONSTRAINT) return;
            e->constraint_bytes = 0;  // a constraint left out keeps no flags of an earlier run
            if (!tested_constraint(test_mode, sym)) return;
            generate(sym);
            // the test runner marks each element of the constraint here
            const tag_sub_rec *sub = symbol_sub_record(model, sym);
            size_t n = sub && sub->element_count ? sub->element_count : 1;
            void *bytes = scratch_alloc(n);
            std::memset(bytes, 0, n);
            sym_entry(model, sym)->constraint_bytes = reinterpret_cast<uintptr_t>(bytes);
        });
    }
    if (error_count() != 0) return;
    arrange_sections(model, test_mode);
}

void arrange_sections(model_hnd model, int test_mode)
{
    for (void **&section : run_ctx->section_list) section = nullptr;
    if (!model_head(model)) return;
    if (!run_ctx->run_pool) {
        report(0, msg_box_internal, "sections0");
        return;
    }
    check_state.order_test_mode = test_mode;
    cache_builtin_symbols(model);
    check_state.order_building = 1;
    section_accum_clear(0);
    clear_flags(model, order_bits | 0x0080);

    data_pass(model);
    rate_and_stateful_sections(model);
    aux_pass(model, test_mode);
    initial_pass(model);
    reinitial_pass(model);

    section_accum_clear(1);
    check_state.order_building = 0;
}

int section_length(const void *const *section)
{
    int n = 0;
    if (section)
        while (section[n]) n++;
    return n;
}
