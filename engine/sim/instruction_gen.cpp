// Instruction generation: expression trees of equation records into instruction blocks of
// the run pool, with the check that every stored block can run on the interpreter's stack.
#include "engine/model/check_state.h"
#include "engine/sim/instruction_gen.h"
#include "engine/runtime/tools_services.h"

#include <cstring>

#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/stateful_objects.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"


// Compiles the equations of a symbol into blocks of words that the interpreter runs on a stack.
// crt_instr takes the symbol's equation records in turn; for each, compile_equation emits a
// header, a target, the words of the expression tree and a zero end word. The words go into one
// growable build buffer in run_ctx, and instr_store_block checks them there before it copies them
// to the run pool. The emitters pass context to each other through instr_gen, and check_state
// holds the pass and the number of the next stateful object. Since there is one buffer, a block
// must be stored before the next is begun.
tag_instr_gen_state instr_gen;

namespace {

// The build buffer starts with room for 200 words and gains another 200 whenever it is full: word
// 201 makes it 400 words long, word 401 makes it 600.
constexpr int64_t build_growth_words = 200;
// Two of the 16 places are kept for the optional start and duration of a model-test function, so a
// function may declare at most 14 arguments of its own.
constexpr int max_call_arguments = 16;
constexpr size_t pqv_work_record_bytes = 32;

// Missing value as the 32-bit literal of an expression node widens it (exact).
constexpr double missing_literal = static_cast<double>(static_cast<float>(missing_value));


// Read the base afresh after anything that emits: growing the buffer may move it. That is why
// positions in a block are kept as word indices and not as pointers.
instruction_word *build_words() { return static_cast<instruction_word *>(run_ctx->build_first); }

// Leaves carry a payload where inner nodes keep their child link.
const tag_expr_node *child_of(const tag_expr_node *n)
{
    return n && expr_node_code(n) < first_leaf_code ? node_child(n) : nullptr;
}
// child_of, next_of and code_of accept null and pass it on, so a chain through a short tree ends
// in null. i_expout then emits nothing for it, and the missing value shows up as a wrong stack
// depth in the block check.
const tag_expr_node *next_of(const tag_expr_node *n) { return n ? node_next(n) : nullptr; }
int code_of(const tag_expr_node *n) { return n ? expr_node_code(n) : 0; }

const char *sym_name(model_hnd model, uint32_t sym)
{
    const char *name = symbol_name_text(model, sym);
    return name ? name : "?";
}

// The language-file text is itself the format string, so a message passed here must take exactly
// one argument, the symbol's name.
void refuse(model_hnd model, int message, uint32_t sym)
{
    report(0, msg_error, GetResourceString(message), sym_name(model, sym));
}

// The model must have a head: it is read without a test.
int64_t value_slot_count(model_hnd model)
{
    const tag_model_block *m = model_head(model);
    return static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
}

// Address of sym's first slot in `vals` (in `rates` with in_rates); null, reported, when the
// symbol has no slot there.
double *slot_address(model_hnd model, uint32_t sym, bool in_rates)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    int64_t slot = e ? e->first_slot : -1;
    // The rates have a place for level slots alone, the values for levels and auxiliaries. With 3
    // levels and 5 auxiliaries, slot 6 is accepted in the values (limit 8) and refused in the
    // rates (limit 3).
    int64_t limit = in_rates ? static_cast<int64_t>(model_head(model)->level_slot_count) : value_slot_count(model);
    double *base = in_rates ? run_ctx->rates : run_ctx->value_vector;
    if (!base || slot < 0 || slot >= limit) {
        refuse(model, msg_no_value_slot, sym);
        return nullptr;
    }
    return base + slot;
}

void emit_op(uint32_t op) { instr_emit_u32(op); }

void emit_number(double value)
{
    emit_op(OP_PUSH_NUMBER);
    instr_emit_f64(value);
}

// A jump distance word to be filled in later; returns its word index.
int64_t emit_distance_placeholder()
{
    // Hands back an index because the buffer may move before the distance is known. A distance
    // counts from the word after itself: with the distance at word 5 and the target at word 9 it
    // is 9 - 5 - 1 = 3. walk_block turns it back into a target with the same sum.
    int64_t at = instr_block_length();
    instr_emit_i64(0);
    return at;
}
// The distance that moves execution from the word at `from` to the word at `to`.
void patch_distance(int64_t at, int64_t to) { build_words()[at].i64 = to - at - 1; }

// The T forms of the comparisons share the opcodes of the plain ones. A code that is no comparison
// gives 0, which is also how an end word looks.
int comparison_opcode(int code)
{
    switch (code) {
    case EQUALS: return OP_EQ;
    case NE: return OP_NE;
    case LT:
    case TLT: return OP_LT;
    case LE:
    case TLE: return OP_LE;
    case GT:
    case TGT: return OP_GT;
    case GE:
    case TGE: return OP_GE;
    default: return 0;
    }
}

// Emits one of three forms: the plain opcode, the plain opcode after OP_WILDCARD_COMPARE, or, for
// a comparison in the conclusion of an IMPLIES, OP_TEST_COMPARE with a recorder. A wildcard takes
// the second form even in a test.
void emit_comparison(model_hnd model, const tag_expr_node *n)
{
    i_expout(model, child_of(n));
    i_expout(model, next_of(n));
    // emit_variable_ref raises this flag while the operands are compiled, in place of emitting
    // words for the wildcard. It has to be cleared here, or the next comparison of the block would
    // count as a wildcard one too.
    bool wildcard = instr_gen.wildcard != 0;
    instr_gen.wildcard = 0;
    if (wildcard) emit_op(OP_WILDCARD_COMPARE);
    if (!instr_gen.test_context || wildcard) {
        emit_op(static_cast<uint32_t>(comparison_opcode(expr_node_code(n))));
        return;
    }
    void *recorder = build_comparison_recorder(n, nullptr);
    if (!recorder) {
        refuse(model, msg_block_refused, instr_gen.variable);
        return;
    }
    emit_op(OP_TEST_COMPARE);
    instr_emit_u32(static_cast<uint32_t>(expr_node_code(n)));
    instr_emit_ptr(recorder);
}

// :CROSSING: and :AT LEAST ONCE: record their comparison over time. A wildcard cannot be
// recorded that way, so such a test is refused rather than compiled into words that the
// interpreter would misread.
void emit_recorded_comparison(model_hnd model, const tag_expr_node *n)
{
    const tag_expr_node *c = next_of(n);
    i_expout(model, child_of(c));
    i_expout(model, next_of(c));
    // The flag is cleared before the refusal as well, so that a refused test leaves no mark on a
    // later comparison.
    bool wildcard = instr_gen.wildcard != 0;
    instr_gen.wildcard = 0;
    void *recorder = !wildcard && c ? build_comparison_recorder(c, n) : nullptr;
    if (!recorder) {
        refuse(model, msg_block_refused, instr_gen.variable);
        return;
    }
    emit_op(OP_TEST_COMPARE);
    instr_emit_u32(static_cast<uint32_t>(code_of(c)));
    instr_emit_ptr(recorder);
}

// The argument goes on the stack, while the lookup is an operand: its number among the model's
// lookups, which is why it is held against lookup_count and not against the value slots. The two
// node kinds that come here keep name and argument on opposite sides, so i_expout passes them in
// opposite order.
void emit_lookup_use(model_hnd model, const tag_expr_node *argument, const tag_expr_node *lookup_name)
{
    i_expout(model, argument);
    uint32_t sym = lookup_name && expr_node_is_leaf(lookup_name) ? lookup_name->payload : 0;
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || (e->type != LOOKUP && e->type != LOOKUPDEF_FUNC)) {
        report(0, msg_box_internal, "TAB_USE");
        return;
    }
    if (e->first_slot < 0 || static_cast<uint64_t>(e->first_slot) >= model_head(model)->lookup_count) {
        refuse(model, msg_no_value_slot, sym);
        return;
    }
    emit_op(OP_APPLY_LOOKUP);
    instr_emit_i64(e->first_slot);
}

// A missing condition counts as true and is compiled as 1.0. walk_block wants exactly one value on
// the stack at OP_IMPLIES_IF, so an IMPLIES cannot stand as an operand inside a larger expression.
void emit_implies(model_hnd model, const tag_expr_node *n)
{
    if (const tag_expr_node *condition = child_of(n))
        i_expout(model, condition);
    else
        emit_number(1.0);
    emit_op(OP_IMPLIES_IF);
    instr_emit_i64(0);
    // Set after the condition is compiled, so that the comparisons of the conclusion are recorded
    // and those of the condition stay plain. It remains set for the rest of the equation;
    // compile_equation clears it for the next one.
    instr_gen.test_context = 1;
    i_expout(model, next_of(n));
    emit_op(OP_IMPLIES_THEN);
}

void emit_time_transition(model_hnd model, const tag_expr_node *n)
{
    if (const tag_expr_node *value = next_of(n))
        i_expout(model, value);
    else
        emit_number(1.0);
    // The record is tied to run_ctx->cur_constraint, which emit_target sets. The target must
    // therefore be emitted before the expression.
    void *record = build_time_transition(n, run_ctx->cur_constraint);
    if (!record) {
        refuse(model, msg_block_refused, instr_gen.variable);
        return;
    }
    emit_op(instr_gen.test_context ? OP_TEST_TIME_TRANSITION : OP_TIME_TRANSITION);
    instr_emit_ptr(record);
}

void emit_test_equals(const tag_expr_node *n)
{
    // The state is read now and compiled in as 1 or 0. A later change to the test list reaches the
    // block only when the equation is compiled again.
    int state = test_list_entry_state(n);
    if (state < 0) {
        report(0, msg_box_internal, "Got a test = node that was not in the test list");
        return;
    }
    emit_number(state ? 1.0 : 0.0);
}

// A pure delay inside an expression: the object is the compiled variable's, so the base
// word is the block's own target, which keeps target - base the element's distance.
void emit_pure_delay(model_hnd model, const tag_expr_node *n)
{
    i_expout(model, child_of(n));
    if (const tag_expr_node *time = next_of(n))
        i_expout(model, time);
    else
        emit_number(1.0);
    if (!instr_gen.target) {
        refuse(model, msg_block_refused, instr_gen.variable);
        return;
    }
    emit_op(OP_PURE_DELAY_CALL);
    instr_emit_u32(static_cast<uint32_t>(check_state.state_counter));
    instr_emit_ptr(instr_gen.target);
}

void emit_binary(model_hnd model, const tag_expr_node *n, uint32_t op)
{
    // The left operand is pushed first and the right one lies on top of it. For OP_SUB, OP_DIV and
    // OP_POW this order decides the result.
    i_expout(model, child_of(n));
    i_expout(model, next_of(n));
    emit_op(op);
}

// The jump forms of IF THEN ELSE, XIDZ and ZIDZ; arguments is the call's argument list.
void emit_if_then_else(model_hnd model, const tag_expr_node *arguments)
{
    // The list nests to the left, ((condition, first), second). With two words for each part,
    // counted from the condition, the false jump is word 2 with its distance in word 3, the first
    // branch is 4 and 5, the jump over the second is 6 with its distance in 7, and the second
    // branch is 8 and 9. The distances become 8 - 3 - 1 = 4 and 10 - 7 - 1 = 2, and one branch
    // alone is run.
    const tag_expr_node *first_two = child_of(arguments);
    i_expout(model, child_of(first_two));
    emit_op(OP_JUMP_IF_FALSE);
    int64_t d1 = emit_distance_placeholder();
    i_expout(model, next_of(first_two));
    emit_op(OP_JUMP);
    int64_t d2 = emit_distance_placeholder();
    patch_distance(d1, d2 + 1);
    i_expout(model, next_of(arguments));
    patch_distance(d2, instr_block_length());
}

void emit_xidz(model_hnd model, const tag_expr_node *arguments)
{
    const tag_expr_node *first_two = child_of(arguments);
    // The divisor is compiled first so that it can be tested before the dividend is worked out.
    // The dividend then lies on top, the reverse of a plain division, hence OP_RDIV. When the test
    // jumps, execution goes on at the third argument.
    i_expout(model, next_of(first_two));
    emit_op(OP_XIDZ_TEST);
    int64_t d1 = emit_distance_placeholder();
    i_expout(model, child_of(first_two));
    emit_op(OP_RDIV);
    emit_op(OP_JUMP);
    int64_t d2 = emit_distance_placeholder();
    patch_distance(d1, d2 + 1);
    i_expout(model, next_of(arguments));
    patch_distance(d2, instr_block_length());
}

void emit_zidz(model_hnd model, const tag_expr_node *arguments)
{
    // There is no third argument to jump to: the jump skips the dividend and the division, and
    // what the test leaves on the stack is the result. The block check needs it to be one value,
    // as the division leaves.
    i_expout(model, next_of(arguments));
    emit_op(OP_ZIDZ_TEST);
    int64_t d = emit_distance_placeholder();
    i_expout(model, child_of(arguments));
    emit_op(OP_RDIV);
    patch_distance(d, instr_block_length());
}

// The block check walks the words once, keeping the stack depth at each word; a forward
// jump records the depth its target must have.
struct tag_block_walk {
    int16_t *depth_at;  // -1 where no jump arrives
    int64_t n_words;
    uint32_t unavailable_op;
};

// Jumps that share a target must bring the same depth. Because a target lies after its jump, a
// single pass from front to back has seen all the jumps to a word by the time it gets there. The
// last permitted target is the end word itself.
bool note_jump(tag_block_walk *w, int64_t target, int depth, int64_t from)
{
    if (target <= from || target >= w->n_words) return false;  // only forward, inside the block
    if (w->depth_at[target] >= 0 && w->depth_at[target] != depth) return false;
    w->depth_at[target] = static_cast<int16_t>(depth);
    return true;
}

int walk_block(tag_block_walk *w, const instruction_word *block, int *max_depth)
{
    // The first word holds a loop count, with that many loop words after it, so the code begins at
    // 1 + n_loops. The -1 that emit_loop_header writes for a bad left side is caught here, and the
    // block is turned away.
    int32_t n_loops = static_cast<int32_t>(block[0].u32[0]);
    if (n_loops < 0 || n_loops > interp_max_loops) return block_malformed;
    int depth = 0;
    bool reachable = true;
    for (int64_t pos = 1 + n_loops; pos < w->n_words;) {
        // Two ways can meet at this word: the one running on from the word before and the jumps
        // recorded for it. Their depths must agree. After an unconditional jump there is no
        // running on, and the recorded depth is taken over.
        if (w->depth_at[pos] >= 0) {
            if (reachable && w->depth_at[pos] != depth) return block_malformed;
            depth = w->depth_at[pos];
            reachable = true;
        }
        if (!reachable) return block_malformed;
        const instruction_word word = block[pos];
        // The end word must be the last one and find exactly one value on the stack. An expression
        // that emitted nothing arrives with depth 0 and is malformed; so is one that left two
        // values.
        if (word.u64 == 0) return depth == 1 && pos == w->n_words - 1 ? block_ok : block_malformed;
        const tag_opcode_info *info = opcode_info(word.u32[0]);
        // The operands may not reach into the end word. In a block of 6 words the end is word 5,
        // so an opcode with one operand fits at word 3 but not at word 4.
        if (!info || pos + info->n_operands >= w->n_words - 1) return block_malformed;
        if (!interp_opcode_available(info->op)) {
            w->unavailable_op = info->op;
            return block_unavailable;
        }
        int pops = info->pops;
        // The second operand is the initial flag that emit_function_call writes. The two phases of
        // a stateful function take different argument lists, so they pop different numbers of
        // values.
        if (info->form == form_stateful) pops = block[pos + 2].u32[0] ? info->pops_initial : info->pops;
        if (depth < pops) return block_malformed;
        // Worked out for any opcode with operands, but it means something for the jump forms
        // alone, whose first operand is a distance.
        int64_t target = info->n_operands ? pos + 1 + block[pos + 1].i64 + 1 : 0;
        switch (info->form) {
        case form_jump:
            if (!note_jump(w, target, depth, pos)) return block_malformed;
            reachable = false;
            break;
        case form_jump_if_false:
            depth -= 1;
            if (!note_jump(w, target, depth, pos)) return block_malformed;
            break;
        // The jump takes the tested value along and running on drops it. With depth 1 after the
        // left side, the jump arrives with 1; running on goes down to 0, and the right side brings
        // it back to 1, so both ways meet at the same depth.
        case form_keep_or_jump:
            if (!note_jump(w, target, depth, pos)) return block_malformed;
            depth -= 1;
            break;
        // The opposite of the form above: the value is dropped on the jump and kept when running
        // on.
        case form_pop_and_jump:
            if (!note_jump(w, target, depth - 1, pos)) return block_malformed;
            break;
        case form_set_and_jump:
            if (!note_jump(w, target, depth, pos)) return block_malformed;
            break;
        case form_implies_if:
            // its zero operand is where a false condition ends the block
            if (depth != 1 || block[pos + 1].u64 != 0) return block_malformed;
            break;
        case form_solve:
            return block_ok;
        default:
            depth += info->pushes - pops;
            break;
        }
        // The maximum is updated before the limit is tested, so the caller also learns the depth
        // that was too much.
        if (depth > *max_depth) *max_depth = depth;
        if (depth > interp_max_depth) return block_too_deep;
        pos += 1 + info->n_operands;
    }
    return block_malformed;  // no end word
}

}  // namespace

// --- build buffer ---

void instr_begin_block()
{
    // The buffer is made once and reused. Setting the cursor back gives up whatever was built
    // before, so a block that is to be kept must have been stored by now.
    if (!run_ctx->build_first) {
        run_ctx->build_first = sized_alloc(build_growth_words * sizeof(instruction_word));
        run_ctx->build_end = build_words() + build_growth_words;
    }
    run_ctx->build_cursor = run_ctx->build_first;
}

void grow_instr_buffer()
{
    auto *cursor = static_cast<instruction_word *>(run_ctx->build_cursor);
    auto *end = static_cast<instruction_word *>(run_ctx->build_end);
    if (cursor > end) report(0, msg_box_internal, "Overgone the equation boundary from crt_instr");
    // The cursor is turned into a count before the reallocation and back into an address after it,
    // because the old addresses no longer hold once the buffer has moved.
    int64_t used = cursor - build_words();
    int64_t words = end - build_words() + build_growth_words;
    run_ctx->build_first = sized_realloc(run_ctx->build_first, static_cast<size_t>(words) * sizeof(instruction_word));
    run_ctx->build_cursor = build_words() + used;
    run_ctx->build_end = build_words() + words;
}

void instr_emit_word(instruction_word word)
{
    if (!run_ctx->build_first) instr_begin_block();
    if (run_ctx->build_cursor >= run_ctx->build_end) grow_instr_buffer();
    auto *cursor = static_cast<instruction_word *>(run_ctx->build_cursor);
    *cursor = word;
    run_ctx->build_cursor = cursor + 1;
}

void instr_emit_u32(uint32_t value)
{
    instruction_word w{};
    w.u32[0] = value;
    instr_emit_word(w);
}

void instr_emit_i64(int64_t value)
{
    instruction_word w;
    w.i64 = value;
    instr_emit_word(w);
}

void instr_emit_f64(double value)
{
    instruction_word w;
    w.f64 = value;
    instr_emit_word(w);
}

// The block carries absolute addresses. The value and rate vectors and the pool records it points
// to must stay where they are for as long as the block is run.
void instr_emit_ptr(const void *address)
{
    instruction_word w;
    w.u64 = reinterpret_cast<uintptr_t>(address);
    instr_emit_word(w);
}

int64_t instr_block_length()
{
    return run_ctx->build_first ? static_cast<instruction_word *>(run_ctx->build_cursor) - build_words() : 0;
}

// Two words, header and end, are the least a block can have; anything shorter, or a null block, is
// malformed without a walk. In that case unavailable_op is left as it was, so the caller should
// set it beforehand, while max_depth is written either way.
int instr_check_block(const instruction_word *block, int64_t n_words, int *max_depth, uint32_t *unavailable_op)
{
    int deepest = 0;
    int result = block_malformed;
    if (block && n_words >= 2) {
        auto *depth_at = static_cast<int16_t *>(sized_alloc(static_cast<size_t>(n_words) * sizeof(int16_t)));
        tag_block_walk walk{depth_at, n_words, 0};
        // The mark for "no jump arrives" is -1 because 0 is a possible stack depth.
        for (int64_t i = 0; i < n_words; i++) walk.depth_at[i] = -1;
        result = walk_block(&walk, block, &deepest);
        sized_free(walk.depth_at);
        if (unavailable_op) *unavailable_op = walk.unavailable_op;
    }
    if (max_depth) *max_depth = deepest;
    return result;
}

// Finished blocks are carved from pieces of this size taken from the run pool, so that
// storing one does not walk the pool's chunks (which a request of 33 bytes or more does
// from the search start on, making a large model's generation quadratic). A block over a
// quarter of a piece gets its own allocation.
static constexpr size_t store_piece_bytes = 65536;

// Zeroed space of bytes (a multiple of 8) in run_ctx->run_pool for a finished block.
static instruction_word *store_space(size_t bytes)
{
    // The limit is 16384 bytes. A larger block leaves the current piece untouched, so small blocks
    // go on filling it.
    if (bytes > store_piece_bytes / 4)
        return static_cast<instruction_word *>(block_pool_alloc(run_ctx->run_pool, bytes, 0));
    // A pool may be freed and another made at its address: the release count tells.
    const bool piece_valid = run_ctx->store_pool == run_ctx->run_pool && run_ctx->store_pool_releases == block_pool_release_count();
    // What is left of the old piece is given up when the next block does not fit. Since larger
    // blocks went their own way above, that is always less than 16384 bytes.
    if (!piece_valid || run_ctx->store_left < bytes) {
        run_ctx->store_next = static_cast<unsigned char *>(block_pool_alloc(run_ctx->run_pool, store_piece_bytes, 0));
        // Forgetting the pool makes the next call ask for a new piece, instead of carving from a
        // null address with the count left from the old piece.
        if (!run_ctx->store_next) {
            run_ctx->store_pool = nullptr;
            return nullptr;
        }
        run_ctx->store_pool = run_ctx->run_pool;
        run_ctx->store_pool_releases = block_pool_release_count();
        run_ctx->store_left = store_piece_bytes;
    }
    auto *space = reinterpret_cast<instruction_word *>(run_ctx->store_next);
    run_ctx->store_next += bytes;
    run_ctx->store_left -= bytes;
    return space;
}

// Returns null when the block is refused or the pool gives no space. errors_before is the error
// count from the start of the equation: if it has risen since, the cause has been reported
// already, and the general refusals here stay silent. A block that is too deep is reported in
// either case.
instruction_word *instr_store_block(model_hnd model, uint32_t sym, int32_t errors_before)
{
    int64_t n = instr_block_length();
    uint32_t unavailable_op = 0;
    int result = instr_check_block(build_words(), n, nullptr, &unavailable_op);
    if (result == block_too_deep) {
        report(0, msg_error, GetResourceString(msg_block_too_deep), sym_name(model, sym), interp_max_depth);
        return nullptr;
    }
    if (result == block_unavailable) {
        if (error_count() == errors_before)
            report(0, msg_error, GetResourceString(msg_function_cannot_be_simulated), sym_name(model, sym),
                   opcode_info(unavailable_op)->name);
        return nullptr;
    }
    if (result != block_ok) {
        if (error_count() == errors_before) refuse(model, msg_block_refused, sym);
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(n) * sizeof(instruction_word);
    instruction_word *copy = store_space(bytes);
    if (!copy) return nullptr;
    std::memcpy(copy, build_words(), bytes);
    return copy;
}

// --- expressions ---

void emit_loop_header(model_hnd model, const tag_expr_node *top)
{
    // The left side must be a plain name, or absent. The -1 for anything else fails the range test
    // on the loop count in walk_block, so such a block is not stored.
    const tag_expr_node *left = child_of(top);
    if (!left || expr_node_code(left) == NAME) {
        instr_emit_i64(0);
        return;
    }
    report(0, msg_error, "%s", GetResourceString(msg_not_plain_name));
    instr_emit_i64(-1);
}

// What is emitted depends on the symbol's type: a test input becomes a constant, a string or
// lookup its number, a wildcard just a flag, and a simulated quantity the address of its value
// slot.
void emit_variable_ref(model_hnd model, const tag_expr_node *name)
{
    uint32_t sym = name->payload;
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) {
        report(0, msg_box_internal, "i_expout unknown name expression %d", expr_node_code(name));
        return;
    }
    switch (e->type) {
    case TEST_INPUT:
        emit_number(test_input_switched_on(sym) ? 1.0 : 0.0);
        return;
    case WILDCARD:
        instr_gen.wildcard = 1;
        return;
    case STRING_VARIABLE:
        if (e->first_slot < 0 || e->first_slot >= static_cast<uint16_t>(model_head(model)->string_slot_count)) {
            refuse(model, msg_no_value_slot, sym);
            return;
        }
        emit_op(OP_PUSH_STRING);
        instr_emit_i64(e->first_slot);
        return;
    case LOOKUP:
        if (e->first_slot < 0 || static_cast<uint64_t>(e->first_slot) >= model_head(model)->lookup_count) {
            refuse(model, msg_no_value_slot, sym);
            return;
        }
        // a bare lookup number outside a lookup argument cannot be run
        if (instr_gen.arg_mode == arg_mode_lookup)
            emit_op(OP_PUSH_LOOKUP);
        else
            refuse(model, msg_lookup_as_value, sym);
        instr_emit_i64(e->first_slot);
        return;
    default:
        break;
    }
    // only simulated quantities have values; a macro or function name never reaches a slot
    if (e->type >= LOOKUP) {
        refuse(model, msg_no_value_slot, sym);
        return;
    }
    double *address = slot_address(model, sym, false);
    if (!address) return;
    if (instr_gen.arg_mode == arg_mode_reference) {
        refuse(model, msg_reference_argument, sym);
        instr_emit_ptr(address);
        return;
    }
    // In a data equation the variables are read through WORD_DATA_READ, except for constants,
    // which are pushed as plain values. Both forms take the address as their operand.
    bool data_read = run_ctx->data_equation_flags[0] && e->type != CONSTANT && e->type != UNCHANGABLE_CONSTANT;
    emit_op(data_read ? static_cast<uint32_t>(WORD_DATA_READ) : static_cast<uint32_t>(OP_PUSH_VALUE));
    instr_emit_ptr(address);
}

void emit_elmcount(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    if (!e || e->type != FVAR || !sub) {
        report(0, msg_box_internal, "Bad elmcount");
        emit_number(1.0);
        return;
    }
    // The element count is compiled in as a number, so nothing is looked up during the run. The
    // 1.0 after a failure above keeps the stack depth right.
    emit_number(static_cast<double>(sub->element_count));
}

void emit_logical(model_hnd model, const tag_expr_node *n)
{
    bool is_and = expr_node_code(n) == AND;
    i_expout(model, child_of(n));
    // In a test both sides are run, so that the comparisons on the right are recorded even when
    // the left side already decides. Otherwise the jump skips the right side and the left value
    // stands as the result.
    if (instr_gen.test_context) {
        i_expout(model, next_of(n));
        emit_op(is_and ? OP_AND : OP_OR);
        return;
    }
    emit_op(is_and ? OP_AND_JUMP : OP_OR_JUMP);
    int64_t d = emit_distance_placeholder();
    i_expout(model, next_of(n));
    patch_distance(d, instr_block_length());
}

// The variable a compare function reads from the reference run, passed as its value slot
// number: the function needs to know which variable it is, not its value now.
void emit_compared_slot(model_hnd model, const tag_expr_node *n)
{
    const int code = n ? expr_node_code(n) : 0;
    const tag_sym_entry *e = (code == NAME || code == VARIABLE) ? sym_entry(model, n->payload) : nullptr;
    double *address = e && e->type < LOOKUP ? slot_address(model, n->payload, false) : nullptr;
    if (!address) {
        // slot_address has reported a missing slot itself, so this speaks up just for a symbol
        // that was not passed to it. The -1.0 fills the argument's place on the stack.
        if (!e || e->type >= LOOKUP) refuse(model, msg_block_refused, instr_gen.variable);
        emit_number(-1.0);
        return;
    }
    // The distance from the start of the value vector is the slot number: a variable in slot 12 is
    // passed as 12.0.
    emit_number(static_cast<double>(address - run_ctx->value_vector));
}

void emit_call_arguments(model_hnd model, uint32_t function_sym, const tag_expr_node *function)
{
    const tag_sym_entry *e = sym_entry(model, function_sym);
    const tag_expr_node *arguments = next_of(function);
    const int kind = e->type;
    // A stateful call carries two argument lists, the running one as child and the initial one as
    // next node, each with its own counts of lookup arguments (p) and reference arguments (r).
    // check_state.order_pass picks the list. A builtin_restriction of 0x21 gives r = 1 from the
    // low three bits for the main block and r = 2 from the next four for the initial block.
    const bool stateful = kind == DELAY_FUNCTION || kind == MEMORY_FUNCTION;
    const tag_expr_node *list = arguments;
    int m = static_cast<int>(e->builtin_arg_count);
    int p = static_cast<int>(e->comment + e->group);
    int r = static_cast<int>(e->builtin_restriction);
    if (stateful && check_state.order_pass != order_pass_initial) {
        list = child_of(arguments);
        p = static_cast<int>(e->group);
        r = e->builtin_restriction & 0x07;
    } else if (stateful) {
        list = next_of(arguments);
        m = static_cast<int32_t>(e->options);
        p = static_cast<int>(e->comment);
        r = (e->builtin_restriction >> 4) & 0x0F;
    }
    if (m < 0 || m + 2 > max_call_arguments) {
        report(0, msg_box_internal, "i_expout unknown name expression %d", expr_node_code(function));
        return;
    }

    // The list nests to the left: each list node holds the earlier arguments as its child
    // and its last argument as its next node, so the array fills from its end.
    const tag_expr_node *collected[max_call_arguments] = {};
    // For three arguments a, b, c the capacity is 5: c goes to place 4, b to 3 and a, which is no
    // list node, to 2. args then starts at place 2 and runs in written order.
    const int capacity = m + 2;
    int count = 0;
    const tag_expr_node *node = list;
    while (node && (expr_node_code(node) == ELIST || expr_node_code(node) == SELIST) && count < capacity) {
        collected[capacity - 1 - count++] = next_of(node);
        node = child_of(node);
    }
    if (node && count < capacity) collected[capacity - 1 - count++] = node;
    const tag_expr_node **args = collected + (capacity - count);
    // An argument that was not written is null and emits nothing, which leaves the stack one value
    // short for the block check to find.
    auto argument = [&](int i) { return i < count ? args[i] : nullptr; };

    // Without lookup or reference arguments the list needs no sorting: i_expout's list case emits
    // the arguments in written order.
    if (kind == FUNCTION && p == 0 && r == 0) {
        i_expout(model, list);
        return;
    }
    const bool compare = e->first_slot == OP_PQV_COMPARE || e->first_slot == OP_PQV_COMPARE_CHECK;
    for (int i = 0; i < m; i++) {
        // Lookups come first, then references, then values: with p = 1, r = 1 and m = 3 the modes
        // are lookup, reference, value. The mode is set again for each argument because a call
        // nested in the one before may have changed it.
        instr_gen.arg_mode = i < p ? arg_mode_lookup : i < p + r ? arg_mode_reference : arg_mode_value;
        if (compare && i == 1 && (kind == PQV_FUNC || kind == PQV_FUNC_CHECK))
            emit_compared_slot(model, argument(i));
        else
            i_expout(model, argument(i));
    }
    // Back to plain values, so that whatever follows the call in the expression is not taken for a
    // lookup or a reference.
    instr_gen.arg_mode = arg_mode_value;
    if (kind == PQV_FUNC || kind == PQV_FUNC_CHECK) {
        // the optional start and duration of a model-test function
        for (int i = m; i < m + 2; i++) {
            if (i < count)
                i_expout(model, argument(i));
            else
                emit_number(missing_literal);
        }
    }
}

void emit_function_call(model_hnd model, const tag_expr_node *function)
{
    uint32_t sym = function->payload;
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) {
        report(0, msg_box_internal, "i_expout unknown name expression %d", expr_node_code(function));
        return;
    }
    // For a function symbol first_slot holds the opcode, not a value slot. The three jump forms
    // leave here before the arguments are compiled, because they must not run all of them.
    const uint32_t c = static_cast<uint32_t>(e->first_slot);
    const tag_expr_node *arguments = next_of(function);
    switch (c) {
    case OP_JUMP_IF_FALSE: emit_if_then_else(model, arguments); return;
    case OP_XIDZ_TEST: emit_xidz(model, arguments); return;
    case OP_ZIDZ_TEST: emit_zidz(model, arguments); return;
    default: break;
    }
    // A memory function without defined values during a run refuses the model, once per
    // call (from the main block). Its arguments are not compiled, so that their own
    // refusals do not bury the reason; a placeholder keeps the block well formed.
    if (e->type == MEMORY_FUNCTION && !state_function_runnable(static_cast<int>(c & 0xFF))) {
        if (check_state.order_pass != order_pass_initial)
            refuse_unrunnable_state_function(model, instr_gen.variable, sym);
        emit_number(missing_literal);
        return;
    }
    emit_call_arguments(model, sym, function);
    // The word is emitted all the same, and walk_block, which finds no entry for the opcode, then
    // turns the block away.
    if (!opcode_info(c))
        report(0, msg_error, GetResourceString(msg_function_cannot_be_simulated), sym_name(model, instr_gen.variable),
               sym_name(model, sym));
    emit_op(c);
    switch (e->type) {
    case PQV_FUNC:
    case PQV_FUNC_CHECK: {
        // the call's phase starts at 0 ("before the start"); the pool does not zero
        void *cache = block_pool_alloc(run_ctx->run_pool, pqv_work_record_bytes, 0);
        memset(cache, 0, pqv_work_record_bytes);
        instr_emit_ptr(cache);
        break;
    }
    case DELAY_FUNCTION:
    case MEMORY_FUNCTION:
        // the base address follows from crt_instr, which knows the variable's slot
        instr_emit_u32(static_cast<uint32_t>(check_state.state_counter));
        // walk_block reads this flag to choose the number of values the call pops. The operands
        // must therefore stay in this order: counter, flag, base address.
        instr_emit_u32(check_state.order_pass == order_pass_initial ? 1 : 0);
        break;
    default:
        break;
    }
}

// Emits the operands before their operator, so that a subexpression has left its value on the
// stack when the operator runs. Calls itself for the subtrees; the context in instr_gen holds
// across those calls until an emitter changes it. A null node emits nothing.
void i_expout(model_hnd model, const tag_expr_node *n)
{
    if (!n) return;
    int code = expr_node_code(n);
    switch (code) {
    case NUMBER: emit_number(static_cast<double>(expr_node_number(n))); return;
    case LITERAL:
        emit_op(OP_PUSH_TEXT);
        // The text is copied into the run pool, so the block does not depend on the expression
        // tree staying in memory.
        instr_emit_ptr(block_pool_strdup(run_ctx->run_pool, expr_node_literal_text(n)));
        return;
    case NAME:
    case VARIABLE:
    case MACROCALL:
    case LOOKUP_MNAME: emit_variable_ref(model, n); return;
    case ELMCOUNT: emit_elmcount(model, n->payload); return;
    case FUNCTION:
    case DELAY_FUNCTION:
    case MEMORY_FUNCTION:
    case PQV_FUNC:
    case PQV_FUNC_CHECK: emit_function_call(model, n); return;
    case LEFT_PAREN: i_expout(model, child_of(n)); return;
    case ELIST:
    case SELIST:
        i_expout(model, child_of(n));
        i_expout(model, next_of(n));
        return;
    case PLUS: emit_binary(model, n, OP_ADD); return;
    case MINUS: emit_binary(model, n, OP_SUB); return;
    case TIMES: emit_binary(model, n, OP_MUL); return;
    case DIVIDE: emit_binary(model, n, OP_DIV); return;
    case EXPON: emit_binary(model, n, OP_POW); return;
    case UMINUS:
        i_expout(model, child_of(n));
        emit_op(OP_NEG);
        return;
    case NOT:
        i_expout(model, child_of(n));
        emit_op(OP_NOT);
        return;
    case AND:
    case OR: emit_logical(model, n); return;
    case EQUALS:
    case NE:
    case LT:
    case LE:
    case GT:
    case GE:
    case TLT:
    case TLE:
    case TGT:
    case TGE: emit_comparison(model, n); return;
    case TAB_USE: emit_lookup_use(model, next_of(n), child_of(n)); return;
    case WITH_LOOKUP: emit_lookup_use(model, child_of(n), next_of(n)); return;
    case IMPLIES: emit_implies(model, n); return;
    case TIME_TRANSITION: emit_time_transition(model, n); return;
    case TEQUALS: emit_test_equals(n); return;
    case PURE_ADELAY: emit_pure_delay(model, n); return;
    case CROSSING:
    case ONCE: emit_recorded_comparison(model, n); return;
    case TEST_INPUT: emit_number(0.0); return;
    default: break;
    }
    if (code < first_leaf_code)
        report(0, msg_box_internal, "Unknown 1-2 expression node %d RLE", code);
    else if (code < NUMBER_EXP)
        report(0, msg_box_internal, "i_expout unknown name expression %d", code);
    else
        report(0, msg_box_internal, "i_expout unknown number node %d", code);
}

// --- equations ---

namespace {

// Equations with any other head are passed over by compile_equation, which leaves their compiled
// form as it was.
bool is_compiled_head(int code)
{
    switch (code) {
    case AUXILIARY:
    case INITIAL:
    case REINIT:
    case GAMEF:
    case ULFUNCTION:
    case HALFLEV:
    case LEVEL:
    case CONSTRAINT:
    case TIME_BASE:
    case DATA_EQ: return true;
    default: return false;
    }
}

// Emits the block's target; false when the variable has no slot for it (reported).
bool emit_target(model_hnd model, uint32_t sym, uint32_t v, int head)
{
    // A constraint has no value slot: its result goes to one cell shared by all constraints.
    // cur_constraint is noted here for the time transitions in the expression that follows.
    if (head == CONSTRAINT) {
        emit_op(OP_BEGIN_CONSTRAINT);
        instr_emit_u32(sym);
        run_ctx->cur_constraint = sym;
        instr_gen.target = &run_ctx->constraint_cell;
        return true;
    }
    // The main block of a level computes its rate, so it writes to the rates; the initial block
    // writes the level's value. The other heads write to the values in both.
    double *target = slot_address(model, v, head == LEVEL);
    instr_gen.target = target;
    if (!target) return false;
    emit_op(run_ctx->data_equation_flags[0] ? OP_SET_DATA_TARGET : OP_SET_TARGET);
    instr_emit_ptr(target);
    return true;
}

// The initial block of a pair; returns the variable's element count when the equation owns
// stateful objects, else -1.
int64_t compile_initial_block(model_hnd model, uint32_t v, const tag_expr_node *top, const tag_expr_node *right,
                              instruction_word **block, int32_t errors)
{
    const int head = expr_node_code(top);
    const int r = code_of(right);
    int64_t owned = -1;
    // This pass makes emit_call_arguments take the initial argument list and makes calls carry the
    // initial flag. It is set back before returning, since the next main block relies on it.
    check_state.order_pass = order_pass_initial;
    instr_begin_block();
    emit_loop_header(model, top);
    double *vals_address = slot_address(model, v, false);
    instr_gen.target = vals_address;
    emit_op(OP_SET_TARGET);
    instr_emit_ptr(vals_address);
    const tag_expr_node *after = next_of(right);
    // The three branches that use this differ in the kind word (2, 1 or 0) but have the same stack
    // layout: three values, with a constant filling the place of an argument the form does not
    // have.
    auto state_call = [&](uint32_t op, uint32_t kind_word) {
        emit_op(op);
        instr_emit_u32(kind_word);
        instr_emit_u32(static_cast<uint32_t>(check_state.state_counter));
        instr_emit_ptr(vals_address);
    };
    // The simple case: the initial expression is the node after the right side. Memory functions,
    // and levels other than INTEG, go to the branches below because they also set up stateful
    // objects.
    if (r != MEMORY_FUNCTION && (head != LEVEL || r == INTEG)) {
        i_expout(model, after);
    } else if (r == DELAY_FUNCTION || r == MEMORY_FUNCTION) {
        // The whole call is compiled a second time, now with its initial arguments. The base
        // address must follow at once, as the last operand of the call.
        i_expout(model, right);
        instr_emit_ptr(vals_address);
    } else if (r == SINTEG) {
        // initial value, minimum, maximum, quantum, special and threshold
        const tag_expr_node *arg = child_of(after);
        i_expout(model, arg);
        arg = next_of(after);
        for (int i = 1; i < 6; i++, arg = next_of(arg)) i_expout(model, arg);
        emit_op(OP_SINTEG_CALL);
        instr_emit_u32(4);
        instr_emit_u32(static_cast<uint32_t>(check_state.state_counter));
        instr_emit_ptr(vals_address);
    } else if (r == MATERIAL_DELAY) {
        emit_number(1.0);
        i_expout(model, child_of(after));
        i_expout(model, next_of(after));
        state_call(OP_STATE_CALL, 2);
    } else if (r == INFORMATION_DELAY) {
        emit_number(1.0);
        i_expout(model, child_of(after));
        emit_number(0.0);
        state_call(OP_STATE_CALL, 1);
    } else {
        i_expout(model, child_of(after));
        i_expout(model, next_of(after));
        emit_number(0.0);
        state_call(OP_STATE_CALL, 0);
    }
    bool owns_objects = head == LEVEL ? r != INTEG : r == MEMORY_FUNCTION;
    if (owns_objects) {
        // One object for each element of a subscripted variable, or a single one when it has no
        // subscript record. crt_instr moves the counter on by this number.
        const tag_sub_rec *sub = symbol_sub_record(model, v);
        owned = sub ? sub->element_count : 1;
    }
    if (live_mode_on()) emit_op(OP_KEEP_IF_HELD);
    instr_emit_i64(0);
    check_state.order_pass = order_pass_aux;
    *block = instr_store_block(model, v, errors);
    return owned;
}

// Compiles one equation record; returns the element count it makes stateful objects for,
// else -1.
int64_t compile_equation(model_hnd model, uint32_t sym, uint32_t eq)
{
    // Taken before anything is emitted, so that the blocks of this equation can tell its own
    // errors from earlier ones.
    const int32_t errors = error_count();
    const tag_expr_node *top = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
    // The context of the previous equation must not leak in: an IMPLIES, for one, leaves
    // test_context set.
    instr_gen.test_context = 0;
    instr_gen.arg_mode = arg_mode_value;
    instr_gen.wildcard = 0;
    instr_gen.target = nullptr;
    uint32_t v = sym;
    // A test input wraps another equation. The variable computed is then the one on the left of
    // the inner equation and not sym.
    if (code_of(top) == TEST_INPUT) {
        top = next_of(top);
        const tag_expr_node *left = child_of(top);
        v = left && expr_node_is_leaf(left) ? left->payload : 0;
    }
    const int head = code_of(top);
    if (!top || !is_compiled_head(head)) return -1;
    instr_gen.variable = v;
    int64_t owned = -1;

    if (head == DATA_EQ) {
        // While this flag is set, targets and reads take their data forms. It is cleared at the
        // end of the function, so that the next equation is compiled normally.
        run_ctx->data_equation_flags[0] = 1;
        refuse(model, msg_data_equation, v);
    }
    instr_begin_block();
    emit_loop_header(model, top);
    const tag_expr_node *right = next_of(top);
    const int r = code_of(right);
    if (emit_target(model, sym, v, head)) {
        const tag_expr_node *main = right;
        if (head == LEVEL)
            main = r == DELAY_FUNCTION ? right : child_of(right);
        else if (r == SIMULTANEOUS || r == ACTIVE_INIT || r == SAMPLE_IF_TRUE)
            main = child_of(right);

        if (head == ULFUNCTION) {
            instr_gen.arg_mode = arg_mode_reference;
            emit_variable_ref(model, child_of(top));
            instr_gen.arg_mode = arg_mode_value;
        }
        i_expout(model, main);
        if (run_ctx->data_equation_flags[0]) instr_emit_u32(WORD_DATA_END);
        if (head == HALFLEV) emit_op(OP_HOLD_IF_FALSE);
        // Completes the stateful call with its base address. For a level it lies in the rates,
        // like the target of this block, so that target and base can be measured against each
        // other; the initial block uses the values for both.
        if (head == LEVEL && r != INTEG && r != SINTEG)
            instr_emit_ptr(slot_address(model, v, true));
        else if (head == AUXILIARY && r == MEMORY_FUNCTION)
            instr_emit_ptr(slot_address(model, v, false));
        if (live_mode_on() && head != LEVEL) emit_op(OP_KEEP_IF_HELD);
        // a gaming value set at a pause replaces the equation's own from that pause on
        if (run_ctx->run_state != 0 && head == GAMEF) emit_op(OP_KEEP_GAME_VALUE);
        instr_emit_i64(0);
        // The main block has to be stored before compile_initial_block starts, because that reuses
        // the build buffer from its first word. A refused block is null and is recorded as such.
        instruction_word *main_block = instr_store_block(model, v, errors);

        bool pair =
            head == LEVEL || r == ACTIVE_INIT || r == SIMULTANEOUS || r == MEMORY_FUNCTION || r == SAMPLE_IF_TRUE;
        if (!pair) {
            set_equation_compiled_form(model, eq, main_block);
        } else {
            // Here the compiled form is an array of two block pointers, main and initial, where
            // other equations have the block itself. Code that reads it must tell the two apart by
            // the same conditions as pair.
            auto **blocks = static_cast<instruction_word **>(block_pool_alloc(run_ctx->run_pool, 2 * sizeof(void *), 0));
            set_equation_compiled_form(model, eq, blocks);
            blocks[0] = main_block;
            owned = compile_initial_block(model, v, top, right, &blocks[1], errors);
        }
    }
    run_ctx->data_equation_flags[0] = 0;
    if (error_count() > errors) dump_node_tree(model, top);
    return owned;
}

}  // namespace

void crt_instr(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    int64_t owned = -1;
    // The counter stands still while the equations of one symbol are compiled, so they all refer
    // to the same first object. With the counter at 10 and a variable of 4 elements, the objects
    // are 10 to 13 and the next variable starts at 14.
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        int64_t n = compile_equation(model, sym, eq);
        if (n >= 0) owned = n;
    }
    // objects of one variable take consecutive counters; the last stateful equation decides
    if (owned >= 0) check_state.state_counter += static_cast<int32_t>(owned);
}
