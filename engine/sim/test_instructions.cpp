// Plausor test instructions: forcing blocks of test inputs, the wildcard comparison and
// the test report window.
#include "engine/sim/test_instructions.h"
#include "engine/runtime/gui_services.h"

#include <cstring>

#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/instruction_gen.h"
#include "engine/sim/instruction_words.h"

namespace {

// Failed model tests count as warnings of kind 2.
constexpr int warning_count_kind = 2;

// The message of a violated wildcard comparison (wildcard c t with value v), else 0.
int violation(int c, double v, double t)
{
    switch (c) {
    case OP_EQ: return v != t ? msg_test_not_equal : 0;
    case OP_GE: return t > v ? msg_test_below : 0;
    case OP_GT: return t >= v ? msg_test_not_above : 0;
    case OP_LE: return v > t ? msg_test_above : 0;
    case OP_LT: return v >= t ? msg_test_not_below : 0;
    case OP_NE: return v == t ? msg_test_equal : 0;
    default: return 0;
    }
}

bool wildcard_kind(int type) { return type == EXG || type == AUXILIARY || type == LEVEL || type == TIME_BASE; }

// Links a new record after the last equation of sym (or as its first).
void link_equation(model_hnd model, uint32_t sym, uint32_t eq)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e->first_equation) {
        e->first_equation = eq;
        return;
    }
    uint32_t last = e->first_equation;
    while (equation_record(model, last)->next) last = equation_record(model, last)->next;
    equation_record(model, last)->next = eq;
}

}  // namespace

// The count is used as a memory size in crt_test_instr, so it has to include comment and ignored
// nodes; leaving them out would cut the tail off the copy. A comparison with a name as child and a
// constant as next gives 1 + 1 + 1 = 3.
int32_t count_tree_nodes(const tag_expr_node *node)
{
    int32_t n = 0;
    // The next links are walked in a loop, so long sibling lists cost no stack.
    for (; node; node = node->next ? node + node->next : nullptr) {
        n++;
        // Only codes below first_leaf_code have their child link followed; a leaf counts as one
        // node whatever its fields hold.
        if (expr_node_code(node) < first_leaf_code && node->child) n += count_tree_nodes(node + node->child);
    }
    return n;
}

void crt_test_instr(model_hnd model, const tag_expr_node *node, int32_t index)
{
    (void)index;
    const tag_expr_node *s = skip_ignored_nodes(node);
    if (s && expr_node_code(s) == TEST_INPUT) s = node_next(s);
    const tag_expr_node *name = s ? node_child(s) : nullptr;
    uint32_t y = name && expr_node_code(name) == NAME ? name->payload : 0;
    const tag_sym_entry *e = sym_entry(model, y);
    int64_t n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
    // A forcing block writes through a fixed slot address, so the slot must lie in the level and
    // auxiliary range. With 3 level and 5 auxiliary slots, 0 to 7 pass.
    if (!e || e->type >= LOOKUP || e->first_slot < 0 || e->first_slot >= n_slots || !run_ctx->value_vector) {
        report(0, msg_box_internal, "Invalid Plausor equation");
        return;
    }
    // The generator keeps these settings between calls, so all of them are set before the first
    // word is emitted.
    instr_gen.variable = y;
    run_ctx->cur_constraint = y;
    instr_gen.test_context = 0;
    instr_gen.arg_mode = arg_mode_value;
    instr_gen.wildcard = 0;
    // Taken before anything is emitted, so that instr_store_block can tell errors of this block
    // from earlier ones.
    const int32_t errors = message_count(msg_error);

    instr_begin_block();
    emit_loop_header(model, s);
    // The address of the slot itself goes into the block, which ties the block to the current
    // value vector.
    instr_emit_u32(OP_SET_TARGET);
    instr_emit_ptr(run_ctx->value_vector + e->first_slot);
    i_expout(model, node_next(s));
    switch (expr_node_code(s)) {
    case TLT: instr_emit_u32(OP_TEST_LT); break;
    case TLE: instr_emit_u32(OP_TEST_LE); break;
    case TGT: instr_emit_u32(OP_TEST_GT); break;
    case TGE: instr_emit_u32(OP_TEST_GE); break;
    case TEQUALS: break;  // the test value itself is forced
    default: report(0, msg_box_internal, "Unknown node type in crt_test_instr"); break;
    }
    instr_emit_i64(0);
    instruction_word *block = instr_store_block(model, y, errors);
    // Without a stored block no record is made, and the variable keeps just the equations it had.
    if (!block) return;

    // The nodes are copied aside first: the heap may move when the new record is made.
    int32_t n = count_tree_nodes(s);
    auto *nodes = static_cast<tag_expr_node *>(block_pool_alloc(run_ctx->run_pool, sizeof(tag_expr_node) * n, 0));
    memcpy(nodes, s, sizeof(tag_expr_node) * n);
    // Three nodes of 12 bytes after the 20-byte head make 56 bytes.
    uint32_t bytes = static_cast<uint32_t>(sizeof(tag_eq_rec) + sizeof(tag_expr_node) * n);
    uint32_t eq = hblk_heap_alloc(model_head(model)->equation_heap, bytes, 1, 0);
    if (!eq) return;
    // The record is looked up after the allocation, because an address taken before it could be
    // stale. Clearing the head also sets the next link to 0, which link_equation relies on.
    tag_eq_rec *rec = equation_record(model, eq);
    memset(rec, 0, sizeof *rec);
    // Node links are offsets relative to the node holding them, so the copied tree stays valid at
    // its new place.
    memcpy(reinterpret_cast<uint8_t *>(rec) + sizeof(tag_eq_rec), nodes, sizeof(tag_expr_node) * n);
    link_equation(model, y, eq);
    set_equation_compiled_form(model, eq, block);
}

int wildcard_compare(double *top, int comparison_opcode)
{
    model_hnd model = run_ctx->model;
    const tag_model_block *m = model_head(model);
    // With no sorted model or no values there is nothing to violate the test, and it counts as
    // passed.
    if (!m || !m->sorted_symbols || !run_ctx->value_vector) return 1;
    const double t = *top;
    int violations = 0;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !wildcard_kind(e->type)) continue;
        const tag_sub_rec *sub = sub_record(model, e->subscripts);
        int64_t n = sub ? sub->element_count : 1;
        int64_t first = e->first_slot;
        for (int64_t k = 0; k < n; k++) {
            // Slots of a variable are consecutive, so the first one out of range ends this
            // variable, and the loop goes on with the next symbol.
            if (first + k < 0 || first + k >= run_ctx->n_slots) break;
            int message = violation(comparison_opcode, run_ctx->value_vector[first + k], t);
            if (!message) continue;
            violations++;
            // Only the printed numbers are narrowed to float; the comparison above works on the
            // doubles.
            report(0, msg_info, GetResourceString(message), element_display_name(model, sym, k),
                   static_cast<double>(static_cast<float>(t)), static_cast<double>(static_cast<float>(run_ctx->time)));
        }
    }
    if (violations == 0) return 1;
    // One failed comparison counts once, however many elements were reported.
    count_message(warning_count_kind);
    return 0;
}

void *open_plausor_report()
{
    void *window = open_text_window(GetResourceString(msg_test_report_title), -1, -1, -1, -1, 0,
                                    GetResourceString(msg_test_report_title));
    // On failure the earlier report window and report context stay as they were.
    if (!window) return nullptr;
    run_ctx->test_report_window = window;
    set_report_context(window);
    return window;
}
