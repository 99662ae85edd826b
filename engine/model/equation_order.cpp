// Equation ordering: the depth-first search over variables, loop reports and simultaneous
// blocks, and the appending of compiled blocks to the section being built.
#include "engine/model/equation_order.h"

#include <cstring>

#include "engine/model/check_state.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/thread_exit.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/edited_block.h"

thread_local constinit tag_check_state check_state{};

namespace {

// Each variable the search is inside takes a few stack frames; a longer chain of
// dependencies is refused rather than run out of stack.
constexpr int32_t max_order_depth = 10000;

// Loops are reported in the SIMULTANEOUS category, counted as errors.
constexpr int kind_simultaneous = 23;

constexpr int simul_list_step = 100;
constexpr int section_accum_step = 100;

// One trace line per variable on the search path back to where a loop began.
constexpr const char *trace_format = "                                :  %s";

void release_section_accum() { section_accum_clear(1); }
int warning_count() { return message_count(msg_warning); }

bool counts_unchanged()
{
    return error_count() == check_state.order_snapshot[0] && warning_count() == check_state.order_snapshot[1];
}

void take_snapshot()
{
    check_state.order_snapshot[0] = error_count();
    check_state.order_snapshot[1] = warning_count();
}

const tag_expr_node *top_node(model_hnd model, uint32_t eq)
{
    return skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
}

int code_of(const tag_expr_node *n) { return n ? expr_node_code(n) : 0; }

// First child of an inner node; leaves have no child link.
const tag_expr_node *child_of(const tag_expr_node *n)
{
    return n && expr_node_code(n) < first_leaf_code ? node_child(n) : nullptr;
}

// Heads whose right side is an ordinary dependency in the auxiliary, initial and reinitial
// passes (test comparisons only while a test run is built).
bool is_dependency_head(int t)
{
    if (t == AUXILIARY || t == GAMEF) return true;
    return check_state.order_test_mode != 0 && t >= first_test_comparison && t <= last_test_comparison;
}

// Heads whose block the auxiliary-class rows of the append table take.
bool is_appended_head(int t)
{
    if (t == AUXILIARY || t == GAMEF || t == HALFLEV || t == ULFUNCTION || t == TIME_BASE) return true;
    return check_state.order_test_mode != 0 && t >= first_test_comparison && t <= last_test_comparison;
}

bool has_dynamic_and_initial_parts(int r) { return r == ACTIVE_INIT || r == SIMULTANEOUS; }

// The block of an equation for the current pass: a pair's entry, or the single block.
void *equation_block(model_hnd model, uint32_t eq, const tag_expr_node *top, const tag_expr_node *right,
                     int entry)
{
    void *form = equation_compiled_form(model, eq);
    if (!form || !is_pair_equation(top, right)) return form;
    return static_cast<void **>(form)[entry];
}

// Walks the dependencies of one equation of sym for the current pass.
void walk_equation(model_hnd model, uint32_t sym, uint32_t eq)
{
    const tag_expr_node *top = top_node(model, eq);
    if (!top) return;
    const tag_expr_node *right = node_next(top);
    int t = expr_node_code(top);
    int r = code_of(right);
    int pass = check_state.order_pass;

    if (pass == order_pass_data) {
        if (t == DATA_EQ) order_walk_expr(model, right, 0);
        return;
    }
    if (is_dependency_head(t)) {
        if (!has_dynamic_and_initial_parts(r)) order_walk_expr(model, right, 0);
        else if (pass == order_pass_initial) order_walk_expr(model, node_next(right), 0);
        else order_walk_expr(model, child_of(right), 0);
        return;
    }
    switch (t) {
    case HALFLEV:
        // SAMPLE IF TRUE may read its own variable: the value held from before.
        if (pass == order_pass_initial) order_walk_expr(model, right ? node_next(right) : nullptr, 0);
        else order_walk_expr(model, child_of(right), sym);
        break;
    case REINIT:
        if (pass == order_pass_initial || pass == order_pass_reinitial) order_walk_expr(model, right, 0);
        break;
    case A_FUNCTION_OF:
        // the main window's check lists such variables without a message box each
        if (!check_state.continue_after_errors)
            report(0, msg_box_internal, GetResourceString(msg_function_of_equation),
                   symbol_display_name(model, sym, 1));
        break;
    case LEVEL:
        if (pass != order_pass_initial || !right) break;
        // only the initial value counts: a rate reads values computed before it
        if (r == DELAY_FUNCTION) {
            const tag_expr_node *arguments = node_next(right);
            order_walk_expr(model, arguments ? node_next(arguments) : nullptr, 0);
        } else {
            order_walk_expr(model, node_next(right), 0);
        }
        break;
    case INITIAL:
        if (pass == order_pass_initial) order_walk_expr(model, right, 0);
        break;
    default:
        break;
    }
}

// A loop closes at sym, which the search is still inside.
void close_loop(model_hnd model, uint32_t sym)
{
    if (check_state.simul_depth > 0 && simul_list_contains(sym)) {
        check_state.simul_depth++;
        return;
    }
    int n_simultaneous = 0;
    int n_plain = 0;
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *top = top_node(model, eq);
        if (!top) continue;
        const tag_expr_node *right = node_next(top);
        bool simultaneous = expr_node_code(top) == AUXILIARY && code_of(right) == SIMULTANEOUS;
        int mixed = 0;
        if (simultaneous && n_plain) mixed = msg_simultaneous_after_plain;
        if (!simultaneous && n_simultaneous) mixed = msg_plain_after_simultaneous;
        if (mixed) {
            report_order_message(model, GetResourceString(mixed), sym, 0);
            sym_entry(model, sym)->flags &= ~ord_visiting;
            return;
        }
        (simultaneous ? n_simultaneous : n_plain)++;
    }
    if (n_simultaneous > 0) {
        // an allowed loop: sym heads (or joins) the block that will be iterated
        if (check_state.simul_depth == 0) {
            check_state.simul_depth = 1;
            check_state.simul_list = nullptr;
            check_state.simul_count = check_state.simul_capacity = 0;
        } else {
            check_state.simul_depth++;
        }
        simul_list_add(sym);
        return;
    }
    if (check_state.simul_depth > 0)
        report(0, msg_error, GetResourceString(msg_loop_in_simultaneous_block), symbol_display_name(model, sym, 1));
    int message = 0;
    switch (check_state.order_pass) {
    case order_pass_data: message = msg_data_loop; break;
    case order_pass_aux: message = msg_auxiliary_loop; break;
    case order_pass_initial: message = msg_initial_loop; break;
    default: return;  // a reinitial loop is silent
    }
    report_order_message(model, GetResourceString(message), sym, 0);
    sym_entry(model, sym)->flags &= ~ord_visiting;
}

bool has_reinit_equation(model_hnd model, uint32_t sym)
{
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next)
        if (code_of(top_node(model, eq)) == REINIT) return true;
    return false;
}

bool visited_in_pass(int type)
{
    if (type == AUXILIARY || type == TIME_BASE || check_state.order_test_mode != 0) return true;
    if (check_state.order_pass == order_pass_aux) return false;
    return type == LEVEL || type == INITIAL || type == EXG;
}

}  // namespace

void order_variable(model_hnd model, uint32_t sym)
{
    take_snapshot();
    // a simultaneous block never spans two top-level calls
    check_state.simul_depth = 0;
    check_state.simul_count = 0;
    check_state.order_depth = 0;
    order_visit(model, sym);
}

void order_visit(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !visited_in_pass(e->type)) return;
    const int pass = check_state.order_pass;
    if (pass == order_pass_aux && sym == builtin_symbols(model).time) return;
    if (pass == order_pass_reinitial && e->type != AUXILIARY && !has_reinit_equation(model, sym)) return;

    const uint16_t done = pass == order_pass_aux ? ord_done_aux : ord_done_other;
    if (e->flags & done) {
        if (check_state.simul_depth > 0 && simul_list_contains(sym)) check_state.simul_depth++;
        return;
    }
    const int32_t depth_on_entry = check_state.simul_depth;
    if (e->flags & ord_visiting) {
        close_loop(model, sym);
        return;
    }

    if (check_state.order_depth >= max_order_depth) {
        report(0, msg_error, GetResourceString(msg_chain_too_deep), max_order_depth, symbol_display_name(model, sym, 1));
        take_snapshot();  // no trace of ten thousand lines
        return;
    }
    e->flags |= ord_visiting;
    check_state.order_depth++;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        if (!counts_unchanged()) break;
        walk_equation(model, sym, eq);
        if (error_count() == check_state.order_snapshot[0]) continue;
        // a loop was reported further down: this variable is on its path
        check_state.order_depth--;
        report_order_message(model, trace_format, sym, 1);
        e = sym_entry(model, sym);
        if (!(e->flags & ord_visiting)) {
            // the loop began here: the trace ends, and the callers above print no more
            take_snapshot();
            e->flags |= ord_done_aux | ord_done_other;
        } else {
            e->flags &= ~ord_visiting;
        }
        return;
    }

    check_state.order_depth--;
    e = sym_entry(model, sym);
    e->flags = (e->flags & ~ord_visiting) | done;
    if (check_state.simul_depth <= depth_on_entry) {
        if (check_state.order_building == 1) append_equation_blocks(model, sym, 0, nullptr);
        return;
    }
    // part of the open simultaneous block: its blocks go into the iterated block
    if (check_state.simul_count > 0 && check_state.simul_list[0] == sym) {
        emit_simultaneous_block(model);
        check_state.simul_depth = 0;
    } else if (!simul_list_contains(sym)) {
        simul_list_add(sym);
    }
}

void order_walk_expr(model_hnd model, const tag_expr_node *node, uint32_t skip)
{
    // the next links are followed in a loop, the child links by recursion
    for (const tag_expr_node *n = skip_ignored_nodes(node); n;) {
        int code = expr_node_code(n);
        if (code < first_leaf_code) {
            order_walk_expr(model, node_child(n), skip);
            if (!counts_unchanged()) return;
        } else if (code == VARIABLE || code == NAME || code == MACROCALL) {
            // what follows a name is its subscript list, not a dependency
            if (n->payload != skip) order_visit(model, n->payload);
            return;
        } else if (code == PQV_FUNC) {
            return;
        }
        n = node_next(n);
    }
}

void append_equation_blocks(model_hnd model, uint32_t sym, int only_one, const tag_expr_node *top)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    const int pass = check_state.order_pass;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *t_node = top_node(model, eq);
        if (!t_node || (only_one && t_node != top)) continue;
        const tag_expr_node *right = node_next(t_node);
        int t = expr_node_code(t_node);
        void *block = nullptr;
        if (pass == order_pass_data) {
            if (t == DATA_EQ) block = equation_block(model, eq, t_node, right, 0);
        } else if (is_appended_head(t)) {
            block = equation_block(model, eq, t_node, right, pass == order_pass_initial ? 1 : 0);
        } else if (pass == order_pass_initial && t == LEVEL) {
            block = equation_block(model, eq, t_node, right, 1);
        } else if (pass == order_pass_initial && (t == INITIAL || t == REINIT)) {
            block = equation_block(model, eq, t_node, right, 0);
        } else if (pass == order_pass_reinitial && t == REINIT) {
            block = equation_block(model, eq, t_node, right, 0);
        }
        section_append(block);
    }
}

void emit_simultaneous_block(model_hnd model)
{
    if (check_state.order_building != 1) return;
    if (!run_ctx->run_pool) {
        report(0, msg_box_internal, "order89");
        return;
    }
    size_t n_equations = 0;
    for (int32_t i = 0; i < check_state.simul_count; i++)
        for (uint32_t eq = sym_entry(model, check_state.simul_list[i])->first_equation; eq;
             eq = equation_record(model, eq)->next)
            n_equations++;
    auto **members = static_cast<void **>(block_pool_alloc(run_ctx->run_pool, (n_equations + 1) * sizeof(void *), 0));
    size_t filled = 0;
    for (int32_t i = 0; i < check_state.simul_count; i++) {
        uint32_t member = check_state.simul_list[i];
        for (uint32_t eq = sym_entry(model, member)->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *top = top_node(model, eq);
            if (!top) continue;
            int32_t before = check_state.section_accum_count;
            append_equation_blocks(model, member, 1, top);
            if (check_state.section_accum_count > before && filled < n_equations)
                members[filled++] = check_state.section_accum[--check_state.section_accum_count];
        }
    }
    auto *iterated = static_cast<uint64_t *>(block_pool_alloc(run_ctx->run_pool, 4 * sizeof(uint64_t), 0));
    iterated[0] = 0;
    iterated[1] = opcode_simultaneous;
    std::memcpy(&iterated[2], &members, sizeof members);
    iterated[3] = 0;
    section_append(iterated);
}

void section_append(void *block)
{
    // a null would end the section early: an equation without a block adds nothing
    if (!block) return;
    tag_check_state &st = check_state;
    if (!st.section_accum) {
        release_at_thread_exit<release_section_accum>();  // the buffer a thread leaves behind when it ends
    }
    if (st.section_accum_capacity < st.section_accum_count + 2) {
        st.section_accum_capacity += section_accum_step;
        st.section_accum = static_cast<void **>(
            sized_realloc(st.section_accum, static_cast<size_t>(st.section_accum_capacity) * sizeof(void *)));
    }
    st.section_accum[st.section_accum_count++] = block;
}

void section_accum_clear(int release)
{
    check_state.section_accum_count = 0;
    if (!release) return;
    sized_free(check_state.section_accum);
    check_state.section_accum = nullptr;
    check_state.section_accum_capacity = 0;
}

int simul_list_contains(uint32_t sym)
{
    for (int32_t i = 0; i < check_state.simul_count; i++)
        if (check_state.simul_list[i] == sym) return 1;
    return 0;
}

void simul_list_add(uint32_t sym)
{
    tag_check_state &st = check_state;
    if (!st.simul_list || st.simul_count >= st.simul_capacity) {
        int32_t capacity = st.simul_capacity + simul_list_step;
        auto *grown = static_cast<uint32_t *>(scratch_alloc(static_cast<size_t>(capacity) * sizeof(uint32_t)));
        if (st.simul_count > 0) std::memcpy(grown, st.simul_list, static_cast<size_t>(st.simul_count) * sizeof(uint32_t));
        st.simul_list = grown;
        st.simul_capacity = capacity;
    }
    st.simul_list[st.simul_count++] = sym;
}

void report_order_message(model_hnd model, const char *text, uint32_t sym, int trace)
{
    const char *name = symbol_display_name(model, sym, 1);
    tag_sym_entry *e = sym_entry(model, sym);
    uint32_t eq = e ? e->first_equation : 0;
    int32_t line = eq ? static_cast<int32_t>(equation_record(model, eq)->line) : -1;
    text_path.err_symbol = sym;
    text_path.err_line = line + 1;
    report(0, trace ? msg_continuation : kind_simultaneous, text, name);
    // The equation editor marks the variable in its own message list; without an editor
    // the listing shows the equation.
    if (edited_block() == 0 && eq) output_listing_line(model, equation_nodes(model, eq), line);
}

void *equation_compiled_form(model_hnd model, uint32_t eq_off)
{
    tag_eq_rec *rec = equation_record(model, eq_off);
    if (!rec) return nullptr;
    void *form;
    std::memcpy(&form, rec->zero, sizeof form);
    return form;
}

void set_equation_compiled_form(model_hnd model, uint32_t eq_off, void *form)
{
    if (tag_eq_rec *rec = equation_record(model, eq_off)) std::memcpy(rec->zero, &form, sizeof form);
}

bool is_pair_equation(const tag_expr_node *top, const tag_expr_node *right)
{
    if (code_of(top) == LEVEL) return true;
    int r = code_of(right);
    return r == ACTIVE_INIT || r == SIMULTANEOUS || r == SAMPLE_IF_TRUE || r == MEMORY_FUNCTION;
}
