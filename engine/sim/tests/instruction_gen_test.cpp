// Instruction generation: short equations and the listings they compile to, the pairs of
// levels and initial forms, the refusals (data equations, lookups used as values, blocks
// too deep for the interpreter's stack, calls this program cannot run), the block check on
// hand-made blocks, and the growth of the build buffer.
#include <string>
#include <vector>

#include "engine/model/check_state.h"
#include "engine/sim/tests/compiled_model.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/live_state.h"

namespace {

// Adds nothing to CompiledModel except the suite's own name. GoogleTest makes a fresh fixture for
// each test, so a test loads its own equations before it compiles.
class InstructionGen : public CompiledModel {};

// Positions in a listing count words, not instructions: word 0 is the loop count, and an opcode
// with one operand takes two words. A jump distance counts from the word after its operand, so
// JUMP_IF_FALSE at 8 with +4 goes to 8 + 2 + 4 = 14.
TEST_F(InstructionGen, EquationsCompileToTheirListings)
{
    // tab is the one lookup loaded, so both k and a name it as lookup 0. y is a constant but is
    // still pushed from vals[y], not folded into the equations as the number 3.
    ASSERT_TRUE(load({"y = 3 ~~|", "tab((0,0),(1,1)) ~~|", "x = y + 1 ~~|", "z = IF THEN ELSE(y > 1, y, 2) ~~|",
                      "v = XIDZ(y, y - 1, 7) ~~|", "w = ZIDZ(y, y) ~~|",
                      "q = IF THEN ELSE(y > 0 :AND: y < 5, 1, 0) ~~|", "o = IF THEN ELSE(y > 0 :OR: y < 5, 1, 0) ~~|",
                      "k = LOOKUP AREA(tab, 1, y) ~~|", "a = tab(y) ~~|", "m = MAX(y, 2) + ABS(-y) ~~|",
                      "g = MESSAGE('hello', y) ~~|", "r = RANDOM 0 1() ~~|", "u = y ^ 2 / (1 - y) ~~|"}));
    // XIDZ and ZIDZ compile the denominator first, so that it can be tested before the numerator
    // is computed; this is why they divide with RDIV. For v with y = 3, the stack gets 3 - 1 = 2,
    // then 3, and RDIV gives 3 / 2 = 1.5. The ZIDZ jump lands on END, so the test itself has to
    // leave the one value that the block stores.
    const struct {
        const char *name;
        const char *expected;
    } rows[] = {
        {"x", "0: loops 0\n1: SET_TARGET vals[x]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 1\n7: ADD\n8: END\n"},
        // d1 = length of the true value + 2, d2 = length of the false value
        {"z", "0: loops 0\n1: SET_TARGET vals[z]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 1\n7: GT\n"
              "8: JUMP_IF_FALSE +4 (to 14)\n10: PUSH_VALUE vals[y]\n12: JUMP +2 (to 16)\n14: PUSH_NUMBER 2\n16: END\n"},
        {"v", "0: loops 0\n1: SET_TARGET vals[v]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 1\n7: SUB\n"
              "8: XIDZ_TEST +5 (to 15)\n10: PUSH_VALUE vals[y]\n12: RDIV\n13: JUMP +2 (to 17)\n15: PUSH_NUMBER 7\n"
              "17: END\n"},
        {"w", "0: loops 0\n1: SET_TARGET vals[w]\n3: PUSH_VALUE vals[y]\n5: ZIDZ_TEST +3 (to 10)\n"
              "7: PUSH_VALUE vals[y]\n9: RDIV\n10: END\n"},
        {"q", "0: loops 0\n1: SET_TARGET vals[q]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 0\n7: GT\n"
              "8: AND_JUMP +5 (to 15)\n10: PUSH_VALUE vals[y]\n12: PUSH_NUMBER 5\n14: LT\n"
              "15: JUMP_IF_FALSE +4 (to 21)\n17: PUSH_NUMBER 1\n19: JUMP +2 (to 23)\n21: PUSH_NUMBER 0\n23: END\n"},
        {"o", "0: loops 0\n1: SET_TARGET vals[o]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 0\n7: GT\n"
              "8: OR_JUMP +5 (to 15)\n10: PUSH_VALUE vals[y]\n12: PUSH_NUMBER 5\n14: LT\n"
              "15: JUMP_IF_FALSE +4 (to 21)\n17: PUSH_NUMBER 1\n19: JUMP +2 (to 23)\n21: PUSH_NUMBER 0\n23: END\n"},
        // one lookup argument: the lookup goes by record, the others by value
        {"k", "0: loops 0\n1: SET_TARGET vals[k]\n3: PUSH_LOOKUP lookup 0\n5: PUSH_NUMBER 1\n7: PUSH_VALUE vals[y]\n"
              "9: LOOKUP AREA\n10: END\n"},
        {"a", "0: loops 0\n1: SET_TARGET vals[a]\n3: PUSH_VALUE vals[y]\n5: APPLY_LOOKUP lookup 0\n7: END\n"},
        {"m", "0: loops 0\n1: SET_TARGET vals[m]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 2\n7: MAX\n"
              "8: PUSH_VALUE vals[y]\n10: NEG\n11: ABS\n12: ADD\n13: END\n"},
        {"g", "0: loops 0\n1: SET_TARGET vals[g]\n3: PUSH_TEXT \"hello\"\n5: PUSH_VALUE vals[y]\n7: MESSAGE\n8: END\n"},
        {"r", "0: loops 0\n1: SET_TARGET vals[r]\n3: RANDOM 0 1\n4: END\n"},
        {"u", "0: loops 0\n1: SET_TARGET vals[u]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 2\n7: POW\n"
              "8: PUSH_NUMBER 1\n10: PUSH_VALUE vals[y]\n12: SUB\n13: DIV\n14: END\n"},
    };
    for (const auto &r : rows) EXPECT_EQ(listing(compile(r.name)), r.expected) << r.name;
    // Checked after the loop, because a listing can match even when its equation also raised an
    // error.
    EXPECT_EQ(errors(), 0);
}

// One crt_instr call builds both blocks of a pair; block_of then fetches the main one with 0 and
// the initial one with 1. Only the level L writes to rates; c and d write to vals in both blocks.
TEST_F(InstructionGen, PairsGetAMainAndAnInitialBlock)
{
    // Three ways to get a pair: a level, a sampled value and an active initial. In c the condition
    // stays on the stack under the new value until HOLD_IF_FALSE reduces the two to the one value
    // to store.
    ASSERT_TRUE(load({"y = 3 ~~|", "L = INTEG(y * 2, 5) ~~|", "c = SAMPLE IF TRUE(y > 0, y, 5) ~~|",
                      "d = ACTIVE INITIAL(y * 2, 3) ~~|"}));
    const struct {
        const char *name;
        const char *main;
        const char *initial;
    } rows[] = {
        // a level's rate goes to the rate vector, its initial value to its value
        {"L", "0: loops 0\n1: SET_TARGET rates[L]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 2\n7: MUL\n8: END\n",
         "0: loops 0\n1: SET_TARGET vals[L]\n3: PUSH_NUMBER 5\n5: END\n"},
        {"c", "0: loops 0\n1: SET_TARGET vals[c]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 0\n7: GT\n"
              "8: PUSH_VALUE vals[y]\n10: HOLD_IF_FALSE\n11: END\n",
         "0: loops 0\n1: SET_TARGET vals[c]\n3: PUSH_NUMBER 5\n5: END\n"},
        {"d", "0: loops 0\n1: SET_TARGET vals[d]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 2\n7: MUL\n8: END\n",
         "0: loops 0\n1: SET_TARGET vals[d]\n3: PUSH_NUMBER 3\n5: END\n"},
    };
    for (const auto &r : rows) {
        crt_instr(model, sym(r.name));
        EXPECT_EQ(listing(block_of(r.name, 0)), r.main) << r.name;
        EXPECT_EQ(listing(block_of(r.name, 1)), r.initial) << r.name;
    }
    EXPECT_EQ(check_state.state_counter, 0);  // INTEG levels and plain pairs own no stateful object
    // The pass is left at aux after the last initial block, so generating a pair does not leave
    // the state in another pass for whatever is compiled next.
    EXPECT_EQ(check_state.order_pass, order_pass_aux);
}

// KEEP_IF_HELD comes after the value is computed and just before END, so it takes one word: the
// END of x moves from 8 to 9. The rate block of L has none, while the initial block, which writes
// vals[L], does.
TEST_F(InstructionGen, LiveModeKeepsHeldValuesInEveryBlockButTheRates)
{
    ASSERT_TRUE(load({"y = 3 ~~|", "x = y + 1 ~~|", "L = INTEG(y, 5) ~~|"}));
    // Must come before the compile calls, since the extra word is put in when a block is
    // generated.
    set_live_state(live_starting);
    EXPECT_EQ(listing(compile("x")),
              "0: loops 0\n1: SET_TARGET vals[x]\n3: PUSH_VALUE vals[y]\n5: PUSH_NUMBER 1\n7: ADD\n8: KEEP_IF_HELD\n"
              "9: END\n");
    crt_instr(model, sym("L"));
    EXPECT_EQ(listing(block_of("L", 0)), "0: loops 0\n1: SET_TARGET rates[L]\n3: PUSH_VALUE vals[y]\n5: END\n");
    EXPECT_EQ(listing(block_of("L", 1)),
              "0: loops 0\n1: SET_TARGET vals[L]\n3: PUSH_NUMBER 5\n5: KEEP_IF_HELD\n6: END\n");
}

// The call takes four words: the opcode, the object's number, a flag that is 0 in the main block
// and 1 in the initial one, and the target's base. The main block passes only the input y; the
// delay time 2 and the initial value 7 are passed only in the initial block.
TEST_F(InstructionGen, StatefulCallsCarryCounterFlagAndBaseAndAdvanceTheCounter)
{
    ASSERT_TRUE(load({"y = 3 ~~|", "f = DELAY FIXED(y, 2, 7) ~~|"}));
    // Starting at 4 keeps the object's number apart from the 0 and 1 of the flag in the listings.
    model_test::set_state_counter(4);
    crt_instr(model, sym("f"));
    collect_messages();
    // Both blocks name object 4, so the counter goes up once for the pair, not once for each
    // block.
    EXPECT_EQ(check_state.state_counter, 5);  // one unsubscripted variable: one object
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(listing(block_of("f", 0)),
              "0: loops 0\n1: SET_TARGET rates[f]\n3: PUSH_VALUE vals[y]\n5: DELAY FIXED 4 0 rates[f]\n9: END\n");
    EXPECT_EQ(listing(block_of("f", 1)), "0: loops 0\n1: SET_TARGET vals[f]\n3: PUSH_NUMBER 2\n5: PUSH_NUMBER 7\n"
                                         "7: DELAY FIXED 4 1 vals[f]\n11: END\n");
}

TEST_F(InstructionGen, EquationsThatCannotRunAreRefused)
{
    // The := makes d a data equation, unlike the plain = of y.
    ASSERT_TRUE(load({"y = 3 ~~|", "d := y * 2 ~~|"}));
    compile("d");
    EXPECT_TRUE(has_message(9462, msg_error));
    EXPECT_EQ(run_ctx->data_equation_flags[0], 0);
}

TEST_F(InstructionGen, CallsThatCannotBeSimulatedAreRefused)
{
    ASSERT_TRUE(load({"y = 3 ~~|", "qa = QUEUE AGE OLDEST(y) ~~|", "s = SHIFT IF TRUE(y, 1, 1, 1, 1) ~~|"}));
    compile("qa");  // a reference argument
    EXPECT_TRUE(has_message(718, msg_error));
    // Drops the messages from qa, so the next check sees only what compiling s raises.
    reset_messages();
    compile("s");  // a function the interpreter has no entry for
    EXPECT_TRUE(has_message(9463, msg_error));
}

TEST_F(InstructionGen, BlocksDeeperThanTheStackAreRefused)
{
    // the stack holds 99 values: 98 pending ones and the innermost y fit, one more does not
    auto nested = [](const char *name, int depth) {
        // Builds right-nested sums: depth 2 gives "1 + (1 + (y))". No ADD can run before the
        // innermost y is pushed, so depth n needs n + 1 stack values: 99 for 98, and 100 for 99.
        std::string text = std::string(name) + " = ";
        for (int i = 0; i < depth; i++) text += "1 + (";
        text += "y" + std::string(depth, ')') + " ~~|";
        return text;
    };
    ASSERT_TRUE(load({"y = 3 ~~|", nested("fits", 98), nested("deep", 99)}));
    const instruction_word *fits = compile("fits");
    ASSERT_NE(fits, nullptr);
    int depth = 0;
    // The length is the loop word, two words for SET_TARGET, 99 pushes of two words, 98 ADDs and
    // END: 1 + 2 + 198 + 98 + 1 = 300.
    EXPECT_EQ(instr_check_block(fits, 1 + 2 + 99 * 2 + 98 + 1, &depth, nullptr), block_ok);
    EXPECT_EQ(depth, interp_max_depth);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(compile("deep"), nullptr);
    EXPECT_TRUE(has_message(9460, msg_error));
}

TEST_F(InstructionGen, BlockCheckRefusesWhatTheInterpreterCannotRun)
{
    // The braces zero the whole word before the code goes into its first 32 bits, so no stray bits
    // are left in the other half.
    auto op = [](uint32_t code) {
        instruction_word w{};
        w.u32[0] = code;
        return w;
    };
    auto num = [](double v) {
        instruction_word w;
        w.f64 = v;
        return w;
    };
    auto dist = [](int64_t d) {
        instruction_word w;
        w.i64 = d;
        return w;
    };
    static double cell;
    instruction_word target;
    target.ptr = &cell;
    // Serves both as the first word, meaning no loops, and as the closing END.
    const instruction_word zero{};
    // In row 9 the false branch jumps from word 7 by 4 to the END at 11 with an empty stack, while
    // the true branch arrives there with one value. Row 10 pushes a number on both sides, so both
    // reach word 13 with one. In row 7 the target is 7 + 5 = 12 in a block of 8 words, and row 11
    // stops before the operand of its last push.
    const struct {
        int row;
        std::vector<instruction_word> words;
        int expected;
    } rows[] = {
        {1, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), zero}, block_ok},
        {2, {zero, op(OP_SET_TARGET), target, op(OP_ADD), zero}, block_malformed},  // pops an empty stack
        {3, {zero, op(OP_SET_TARGET), target, zero}, block_malformed},              // stores nothing
        {4, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_PUSH_NUMBER), num(2), zero},
         block_malformed},  // two values left
        {5, {zero, op(OP_SET_TARGET), target, op(WORD_DATA_READ), target, zero}, block_malformed},
        {6, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_JUMP), dist(-3), zero},
         block_malformed},  // backward jump
        {7, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_JUMP), dist(5), zero},
         block_malformed},  // past the end
        {8, {op(9), op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), zero}, block_malformed},  // 9 loops
        // the branches of a conditional must meet with the same depth
        {9, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_JUMP_IF_FALSE), dist(4),
             op(OP_PUSH_NUMBER), num(2), op(OP_JUMP), dist(0), zero},
         block_malformed},
        {10, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_JUMP_IF_FALSE), dist(4),
              op(OP_PUSH_NUMBER), num(2), op(OP_JUMP), dist(2), op(OP_PUSH_NUMBER), num(3), zero},
         block_ok},
        {11, {zero, op(OP_SET_TARGET), target, op(OP_PUSH_NUMBER), num(1), op(OP_PUSH_NUMBER)}, block_malformed},
    };
    for (const auto &r : rows)
        EXPECT_EQ(instr_check_block(r.words.data(), static_cast<int64_t>(r.words.size()), nullptr, nullptr),
                  r.expected)
            << "row " << r.row;
}

TEST_F(InstructionGen, BlocksAreStoredInTheRunPoolOfTheirOwnRun)
{
    // Blocks share pieces of the run pool; a pool freed and made again (chunks below the
    // heap's own mapping size, so that the heap hands out the same addresses again) must not
    // receive blocks in the piece of the old one.
    constexpr size_t chunk = 100000;
    ASSERT_TRUE(load({"y = 3 ~~|", "x = y + 1 ~~|", "z = y * 2 ~~|"}));
    auto in_run_pool = [](const void *p) {  // in the part of a chunk handed out
        const auto *byte = static_cast<const unsigned char *>(p);
        for (tag_pool_chunk *chunk = run_ctx->run_pool->first; chunk; chunk = chunk->next) {
            const unsigned char *data = pool_chunk_data(chunk);
            // With a chunk size of 100000 and 99900 bytes free, only the first 100 bytes count as
            // handed out. A pointer into the free rest of a chunk is therefore not accepted.
            const unsigned char *used_end = data + (run_ctx->run_pool->chunk_size - chunk->free_bytes);
            if (byte >= data && byte < used_end) return true;
        }
        return false;
    };
    free_block_pool(run_ctx->run_pool);
    run_ctx->run_pool = create_block_pool(chunk);
    // Kept as a string because the block itself goes away with the pool. Listings show names, not
    // addresses, so they can be compared between pools.
    const std::string x_listing = listing(compile("x"));
    ASSERT_TRUE(in_run_pool(block_of("x")));
    for (int run = 0; run < 3; run++) {
        // Freeing before creating is what lets the heap give the new pool the old addresses. Both
        // x and z are then compiled, to cover the first block in the new pool and one that follows
        // it.
        free_block_pool(run_ctx->run_pool);
        run_ctx->run_pool = create_block_pool(chunk);
        const instruction_word *x = compile("x");
        const instruction_word *z = compile("z");
        EXPECT_TRUE(in_run_pool(x) && in_run_pool(z)) << "run " << run;
        EXPECT_EQ(listing(x), x_listing) << "run " << run;
        EXPECT_NE(x, z);
    }
}

TEST_F(InstructionGen, BuildBufferGrowsKeepingItsWords)
{
    instr_begin_block();
    for (int i = 0; i < 1000; i++) instr_emit_i64(i);
    ASSERT_EQ(instr_block_length(), 1000);
    // Taken after the last emit, because a buffer that grows may move and leave an earlier pointer
    // stale.
    const auto *words = static_cast<const instruction_word *>(run_ctx->build_first);
    for (int i = 0; i < 1000; i++) ASSERT_EQ(words[i].i64, i) << i;
    // Beginning another block drops the 1000 words: the length counts from 0 again.
    instr_begin_block();
    EXPECT_EQ(instr_block_length(), 0);
}

}  // namespace
