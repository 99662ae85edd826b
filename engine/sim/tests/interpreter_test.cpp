// The interpreter and the section entry points: compiled equations evaluated against
// values worked out by hand, hand-made blocks for the opcodes whose edges the compiler
// cannot reach (short circuits, NaN, test forcing, unrecognized words, loop headers,
// constraints, simultaneous blocks), and the sections of a small model with slider holds.
#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <vector>

#include "engine/model/eval_sections.h"
#include "engine/sim/section_entry.h"
#include "engine/sim/tests/compiled_model.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

class Interpreter : public CompiledModel {
protected:
    // A block made by hand: header (no loops) and SET_TARGET of cell, then what is added.
    struct hand_block {
        std::vector<instruction_word> words;
        explicit hand_block(double *cell, uint32_t n_loops = 0) : words{word_u32(n_loops)}
        {
            op(OP_SET_TARGET).ptr(cell);
        }
        hand_block &op(uint32_t code)
        {
            words.push_back(word_u32(code));
            return *this;
        }
        hand_block &num(double v)
        {
            instruction_word w;
            w.f64 = v;
            words.push_back(w);
            return *this;
        }
        hand_block &push(double v) { return op(OP_PUSH_NUMBER).num(v); }
        hand_block &value(const double *cell) { return op(OP_PUSH_VALUE).ptr(cell); }
        hand_block &dist(int64_t d)
        {
            instruction_word w;
            w.i64 = d;
            words.push_back(w);
            return *this;
        }
        hand_block &ptr(const void *p)
        {
            instruction_word w;
            w.ptr = const_cast<void *>(p);
            words.push_back(w);
            return *this;
        }
        const instruction_word *end()
        {
            words.push_back(instruction_word{});
            return words.data();
        }
        static instruction_word word_u32(uint32_t v)
        {
            instruction_word w{};
            w.u32[0] = v;
            return w;
        }
    };

    void set_time(double time, double step)
    {
        run_ctx->time = time;
        run_ctx->time_step = step;
        run_ctx->time_plus = time + step / 2;
        run_ctx->time_minus = time - step / 2;
    }

    // Blocks with the values they must store.
    struct expected_blocks {
        std::vector<hand_block> blocks;
        std::vector<double> values;
        void add(hand_block block, double value)
        {
            blocks.push_back(std::move(block));
            values.push_back(value);
        }
        size_t size() const { return blocks.size(); }
    };
    void expect_derived_as_words(expected_blocks &blocks, double *out)
    {
        expect_derived_as_words(blocks.blocks, out, blocks.values);
    }
    // Runs the blocks as the auxiliary section, in its derived form and from its words, and
    // expects each target out[i] to hold expected[i] to the bit both ways, and the last
    // block's target to be the current one after the derived run.
    void expect_derived_as_words(std::vector<hand_block> &blocks, double *out, const std::vector<double> &expected)
    {
        std::vector<void *> list;
        for (hand_block &block : blocks) list.push_back(const_cast<instruction_word *>(block.end()));
        list.push_back(nullptr);
        run_ctx->section_list[section_auxiliary] = reinterpret_cast<void **>(list.data());
        interp_derive_sections();
        ASSERT_EQ(run_ctx->derived_from[section_auxiliary], list.data()) << "the section runs in its derived form";
        for (bool derived : {true, false}) {
            std::fill(out, out + expected.size(), -1);
            if (derived) eval_aux_section();
            else run_instruction_list(list.data());
            for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(out[i], expected[i]) << "derived " << derived << ", block " << i;
            if (derived) {
                EXPECT_EQ(run_ctx->cur_target, &out[expected.size() - 1]) << "each block sets its target";
            }
        }
        interp_forget_derived_sections();
        run_ctx->section_list[section_auxiliary] = nullptr;
    }
    // Runs the blocks as the auxiliary section, derived and from its words, and expects each
    // target out[i] to hold the same bits both ways, the same flags raised, and the last
    // block's target to be the current one.
    void expect_same_bits_and_flags(std::vector<hand_block> &blocks, std::vector<double> &out, const char *what)
    {
        std::vector<void *> list;
        for (hand_block &block : blocks) list.push_back(const_cast<instruction_word *>(block.end()));
        list.push_back(nullptr);
        run_ctx->section_list[section_auxiliary] = reinterpret_cast<void **>(list.data());
        interp_derive_sections();
        ASSERT_EQ(run_ctx->derived_from[section_auxiliary], list.data()) << what;
        std::vector<uint64_t> bits[2];
        int flags[2];
        for (bool derived : {true, false}) {
            std::fill(out.begin(), out.end(), -1);
            std::feclearexcept(FE_ALL_EXCEPT);
            if (derived) eval_aux_section();
            else run_instruction_list(list.data());
            flags[derived] = std::fetestexcept(FE_ALL_EXCEPT);
            for (double v : out) bits[derived].push_back(std::bit_cast<uint64_t>(v));
            EXPECT_EQ(run_ctx->cur_target, &out[blocks.size() - 1]) << what;
        }
        for (size_t i = 0; i < blocks.size(); i++) EXPECT_EQ(bits[1][i], bits[0][i]) << what << ", block " << i;
        EXPECT_EQ(flags[1], flags[0]) << what;
        interp_forget_derived_sections();
        run_ctx->section_list[section_auxiliary] = nullptr;
    }
};

TEST_F(Interpreter, CompiledEquationsGiveHandWorkedValues)
{
    const double nan = std::nan("");
    const struct {
        const char *equation;
        double expected;
    } rows[] = {
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 / 4 - y", -0.5},
        {"y ^ 2", 9},
        {"POWER(2, -2)", 0.25},
        {"IF THEN ELSE(y > 2, 10, 20)", 10},
        {"IF THEN ELSE(y < 2, 10, 20)", 20},
        {"IF THEN ELSE(y > 0 :AND: y < 5, 1, 0)", 1},
        {"IF THEN ELSE(y < 0 :OR: y > 5, 1, 0)", 0},
        {"IF THEN ELSE(:NOT: (y = 3), 1, 0)", 0},
        {"IF THEN ELSE(y <> 3, 1, 0)", 0},
        // the 32-bit literals 1e-6 and -1e-6 lie within the zero band; 1.0001e-6 does not
        {"XIDZ(1, 1e-6, 9)", 9},
        {"XIDZ(1, -1e-6, 9)", 9},
        {"XIDZ(3, 1.0001e-6, 9)", 3.0 / static_cast<double>(1.0001e-6f)},
        {"ZIDZ(5, 0)", 0},
        {"ZIDZ(5, -1e-7)", 0},
        {"ZIDZ(6, y)", 2},
        {"INTEGER(2e9)", 2e9},
        {"INTEGER(2e9 + 0.5)", missing_value},
        {"INTEGER(-3.7)", -3},
        {"MAX(1, SQRT(-1))", 1},
        {"MIN(y, 2) + MAX(y, 2)", 5},
        {"LOG(8, 2)", 3},
        {"ABS(-y) + SQRT(16)", 7},
        {"SIN(0) + COS(0) + EXP(0) + LN(1)", 2},
        {"MODULO(-7, 3)", -1},
        {"QUANTUM(7.5, 2)", 6},
        {"tab(0.5)", 1},
        {"LOOKUP AREA(tab, 0, 1)", 1},
        {"STEP(5, 10) + PULSE(10, 0)", 6},
        {"RAMP(2, 5, 3)", 0},
        {"TIME BASE(1, 2)", 21},
        {"MAX(SQRT(-1), 1)", nan},
        // calls of several arguments above pending operands, which must stay where they are
        {"100 - LOOKUP AREA(tab, 0, 1) * 2", 98},
        {"y - (STEP(5, 10) - LOG(8, 2))", 1},
        {"y * (1 + RAMP(2, 5, 30) / MODULO(7, 5))", 18},
    };
    std::vector<std::string> text = {"y = 3 ~~|", "tab((0,0),(1,2)) ~~|"};
    for (size_t i = 0; i < std::size(rows); i++)
        text.push_back("e" + std::to_string(i) + " = " + rows[i].equation + " ~~|");
    ASSERT_TRUE(load(text));
    set_time(10, 1);
    for (size_t i = 0; i < std::size(rows); i++) {
        std::string name = "e" + std::to_string(i);
        double got = evaluate(name.c_str());
        if (std::isnan(rows[i].expected))
            EXPECT_TRUE(std::isnan(got)) << rows[i].equation;
        else
            EXPECT_EQ(got, rows[i].expected) << rows[i].equation;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(Interpreter, AbsKeepsNegativeZero)
{
    ASSERT_TRUE(load({"n = ABS(-0) ~~|"}));
    double got = evaluate("n");
    EXPECT_EQ(got, 0.0);
    EXPECT_TRUE(std::signbit(got));
}

TEST_F(Interpreter, HandMadeBlocksShowTheOpcodeEdges)
{
    const double nan = std::nan("");
    double cell = 0;
    // short circuit: AND over 0 keeps that 0 and never divides by zero; OR keeps the 5
    auto and_zero = hand_block(&cell).push(0).op(OP_AND_JUMP).dist(5).push(1).push(0).op(OP_DIV);
    auto or_five = hand_block(&cell).push(5).op(OP_OR_JUMP).dist(2).push(0);
    const struct {
        int row;
        hand_block block;
        double expected;
    } rows[] = {
        {1, hand_block(&cell).push(42), 42},
        {2, and_zero, 0},
        {3, or_five, 5},
        {4, hand_block(&cell).push(3).push(4).op(OP_AND), 3},  // test-context forms
        {5, hand_block(&cell).push(0).push(0).op(OP_OR), 0},
        {6, hand_block(&cell).push(0).push(7).op(OP_OR), 1},
        {7, hand_block(&cell).push(1).push(nan).op(OP_EQ), 0},
        {8, hand_block(&cell).push(1).push(nan).op(OP_NE), 1},
        {9, hand_block(&cell).push(nan).push(1).op(OP_GE), 0},
        {10, hand_block(&cell).push(nan).op(OP_JUMP_IF_FALSE).dist(4).push(1).op(OP_JUMP).dist(2).push(2), 1},
        {11, hand_block(&cell).push(6).push(3).op(OP_RDIV), 0.5},
    };
    for (auto r : rows) {
        cell = -1;
        std::feclearexcept(FE_ALL_EXCEPT);
        run_instructions(r.block.end());
        EXPECT_EQ(cell, r.expected) << "row " << r.row;
        EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "row " << r.row;
    }
}

TEST_F(Interpreter, DerivedSectionsGiveTheValuesOfTheWordsToTheBit)
{
    // Blocks whose runs of words the derived form fuses (whole short blocks, two pushes and
    // an operation, a push and an operation, with and without the end word), and a jump that
    // lands on the ADD of a push-and-add pair. Values that no float holds exactly.
    double a = 0.1, b = 0.7, c = 3.3, yes = 1, no = 0;
    double cell[8];
    auto branch = [&](double *target, const double *condition) {
        return hand_block(target).value(&a).value(condition).op(OP_JUMP_IF_FALSE).dist(4).value(&b).op(OP_JUMP)
            .dist(2).value(&c).op(OP_ADD);
    };
    std::vector<hand_block> blocks = {
        hand_block(&cell[0]).value(&a).value(&b).op(OP_SUB),
        hand_block(&cell[1]).value(&a).value(&b).op(OP_DIV).value(&c).op(OP_DIV),
        hand_block(&cell[2]).value(&a).value(&b).value(&c).op(OP_MUL).op(OP_SUB),
        hand_block(&cell[3]).value(&a).value(&b).op(OP_ADD).value(&c).op(OP_MUL).push(0.3).op(OP_SUB),
        hand_block(&cell[4]).push(2.5).value(&c).op(OP_ADD).push(1.1).op(OP_DIV),
        branch(&cell[5], &yes),
        branch(&cell[6], &no),
        hand_block(&cell[7]).value(&c).value(&a).op(OP_MUL),
    };
    const double expected[8] = {a - b, a / b / c, a - b * c, (a + b) * c - 0.3, (2.5 + c) / 1.1, a + b, a + c, c * a};
    std::vector<void *> list;
    for (hand_block &block : blocks) list.push_back(const_cast<instruction_word *>(block.end()));
    list.push_back(nullptr);

    run_ctx->section_list[section_auxiliary] = reinterpret_cast<void **>(list.data());
    interp_derive_sections();
    EXPECT_EQ(run_ctx->derived_from[section_auxiliary], list.data()) << "the section runs in its derived form";
    std::fill(std::begin(cell), std::end(cell), -1);
    eval_aux_section();
    for (int i = 0; i < 8; i++) EXPECT_EQ(cell[i], expected[i]) << "derived, block " << i;

    std::fill(std::begin(cell), std::end(cell), -1);
    run_instruction_list(list.data());
    for (int i = 0; i < 8; i++) EXPECT_EQ(cell[i], expected[i]) << "words, block " << i;

    // sections built anew are run from their words until derived again
    std::vector<void *> again = list;
    run_ctx->section_list[section_auxiliary] = reinterpret_cast<void **>(again.data());
    std::fill(std::begin(cell), std::end(cell), -1);
    eval_aux_section();
    EXPECT_EQ(cell[7], c * a);
    interp_forget_derived_sections();
}

TEST_F(Interpreter, RunsOfBlocksOfOneShapeGiveTheValuesOfTheWordsToTheBit)
{
    // Runs the derived form makes one loop of: six "t = a - b" whose slots step evenly
    // (b the same for all), five "t = a * b + c / d" whose a slots do not step evenly, four
    // "t = (a + b) / c", and a block of the first shape too short a run to stand alone.
    // Values that no float holds exactly; the run's targets and operands in one array.
    std::vector<double> v(64);
    for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 3;
    double *out = v.data() + 40;
    std::vector<hand_block> blocks;
    std::vector<double> expected;
    for (int i = 0; i < 6; i++) {
        blocks.push_back(hand_block(&out[i]).value(&v[i]).value(&v[30]).op(OP_SUB));
        expected.push_back(v[i] - v[30]);
    }
    const int uneven[5] = {7, 3, 12, 5, 9};
    for (int i = 0; i < 5; i++) {
        double *a = &v[uneven[i]], *b = &v[31], *c = &v[14 + i], *d = &v[32];
        blocks.push_back(hand_block(&out[6 + i]).value(a).value(b).op(OP_MUL).value(c).value(d).op(OP_DIV).op(OP_ADD));
        expected.push_back(*a * *b + *c / *d);
    }
    for (int i = 0; i < 4; i++) {
        double *a = &v[20 + 2 * i], *b = &v[21 + 2 * i], *c = &v[33];
        blocks.push_back(hand_block(&out[11 + i]).value(a).value(b).op(OP_ADD).value(c).op(OP_DIV));
        expected.push_back((*a + *b) / *c);
    }
    blocks.push_back(hand_block(&out[15]).value(&v[6]).value(&v[30]).op(OP_SUB));
    expected.push_back(v[6] - v[30]);
    expect_derived_as_words(blocks, out, expected);
}

TEST_F(Interpreter, LongRunsGiveTheValuesAndTheFlagsOfTheWords)
{
    // Runs of 22 blocks (not a whole number of fours), which run four at a time: "t = a o b"
    // for each operation with a stepping and b the same for all or stepping too, and blocks
    // of the other shapes whose slots come from lists, "t = (a - b) / c", "t = a * b + c / d",
    // "t = (a + b) / (c * d)" and "t = a / 3". Among the values an infinity and a NaN, whose
    // results are not finite without an exception, and quotients and products too small or
    // too large for a double.
    constexpr int n = 22;
    std::vector<double> v(4 * n), out(n);
    auto fill = [&] {
        for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 3;
        v[5] = INFINITY;
        v[13] = std::nan("");
        v[17] = 1e-300;
        v[n + 17] = 1e300;
    };
    auto listed = [&](int i, int k) { return &v[(7 * i + 3 * k) % (4 * n)]; };  // uneven slots
    for (uint32_t op : {OP_ADD, OP_SUB, OP_MUL, OP_DIV}) {
        for (bool b_steps : {false, true}) {
            fill();
            std::vector<hand_block> blocks;
            for (int i = 0; i < n; i++) blocks.push_back(hand_block(&out[i]).value(&v[i]).value(&v[b_steps ? n + i : n]).op(op));
            expect_same_bits_and_flags(blocks, out, b_steps ? "t = a o b k" : "t = a o b");
        }
    }
    fill();
    std::vector<hand_block> blocks;
    for (int i = 0; i < n; i++)
        blocks.push_back(hand_block(&out[i]).value(listed(i, 1)).value(&v[n + i]).op(OP_SUB).value(listed(i, 2)).op(OP_DIV));
    expect_same_bits_and_flags(blocks, out, "t = (a - b) / c");
    blocks.clear();
    for (int i = 0; i < n; i++)
        blocks.push_back(hand_block(&out[i]).value(listed(i, 1)).value(&v[n]).op(OP_MUL).value(&v[i]).value(listed(i, 4))
                             .op(OP_DIV).op(OP_ADD));
    expect_same_bits_and_flags(blocks, out, "t = a * b + c / d");
    blocks.clear();
    // a divisor that overflows (1e300 * 1e300) and a quotient by it that is 0
    for (int i = 0; i < n; i++)
        blocks.push_back(hand_block(&out[i]).value(listed(i, 1)).value(&v[i]).op(OP_ADD).value(&v[n + i]).value(&v[n + 17])
                             .op(OP_MUL).op(OP_DIV));
    expect_same_bits_and_flags(blocks, out, "t = (a + b) / (c * d)");
    blocks.clear();
    for (int i = 0; i < n; i++) blocks.push_back(hand_block(&out[i]).value(&v[i]).push(3).op(OP_DIV));
    expect_same_bits_and_flags(blocks, out, "t = a / 3");
}

TEST_F(Interpreter, RunsOfCopiesAndOfDivisionsByANumberAndPairsEndingABlockGiveTheValuesOfTheWordsToTheBit)
{
    // Five copies "t = a" whose slots step evenly and four whose a slots do not; five
    // "t = a / 3" and then four "t = a / 7", which must not take the first run's number;
    // four "t = a * 0.3"; and blocks too few for a run that end in two pushes and two
    // operations, "t = a - b * c" and "t = a + b / c", with one that jumps to its end word
    // past such a pair, so that the pair runs in its words. Values no float holds exactly.
    std::vector<double> v(64);
    for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 7;
    std::vector<double> out(40);
    expected_blocks blocks;
    for (int i = 0; i < 5; i++) blocks.add(hand_block(&out[blocks.size()]).value(&v[i]), v[i]);
    const int uneven[4] = {9, 2, 17, 5};
    for (int a : uneven) blocks.add(hand_block(&out[blocks.size()]).value(&v[a]), v[a]);
    for (int i = 0; i < 5; i++) blocks.add(hand_block(&out[blocks.size()]).value(&v[20 + i]).push(3).op(OP_DIV), v[20 + i] / 3);
    for (int i = 0; i < 4; i++) blocks.add(hand_block(&out[blocks.size()]).value(&v[30 + i]).push(7).op(OP_DIV), v[30 + i] / 7);
    for (int i = 0; i < 4; i++)
        blocks.add(hand_block(&out[blocks.size()]).value(&v[40 + i]).push(0.3).op(OP_MUL), v[40 + i] * 0.3);
    blocks.add(hand_block(&out[blocks.size()]).value(&v[50]).value(&v[51]).value(&v[52]).op(OP_MUL).op(OP_SUB),
        v[50] - v[51] * v[52]);
    blocks.add(hand_block(&out[blocks.size()]).value(&v[53]).value(&v[54]).value(&v[55]).op(OP_DIV).op(OP_ADD),
        v[53] + v[54] / v[55]);
    double no = 0;
    // IF no THEN a ELSE b + c / d: the jump lands on the end word after the pair
    blocks.add(hand_block(&out[blocks.size()]).value(&no).op(OP_JUMP_IF_FALSE).dist(4).value(&v[56]).op(OP_JUMP).dist(8)
            .value(&v[57]).value(&v[58]).value(&v[59]).op(OP_DIV).op(OP_ADD),
        v[57] + v[58] / v[59]);
    expect_derived_as_words(blocks, out.data());
}

TEST_F(Interpreter, RunsWhoseBlocksAllReadTheSameSlotsGiveTheValuesOfTheWordsToTheBit)
{
    // Five "t = a / 3" and five "t = (a - b) / c" whose blocks all read the same slots, so
    // that each run computes one value; then four "t = a * 1.1" all reading a slot the
    // third of them writes, so that the fourth must take what the third stored. Values no
    // float holds exactly.
    std::vector<double> v = {0.1 + 1.0 / 3, 0.7, 1.0 / 7};  // beside the targets, as a model's slots lie
    const double &a = v[0], &b = v[1], &c = v[2];
    std::vector<double> out(14);
    expected_blocks blocks;
    for (int i = 0; i < 5; i++) blocks.add(hand_block(&out[blocks.size()]).value(&a).push(3).op(OP_DIV), a / 3);
    for (int i = 0; i < 5; i++)
        blocks.add(hand_block(&out[blocks.size()]).value(&a).value(&b).op(OP_SUB).value(&c).op(OP_DIV), (a - b) / c);
    const double start = -1;  // every run of the section starts from it (expect_derived_as_words)
    double *written = &out[blocks.size() + 2];
    for (int i = 0; i < 4; i++)
        blocks.add(hand_block(&out[blocks.size()]).value(written).push(1.1).op(OP_MUL), i < 3 ? start * 1.1 : start * 1.1 * 1.1);
    expect_derived_as_words(blocks, out.data());
}

TEST_F(Interpreter, WholeBlocksOfTwoPairsGiveTheValuesOfTheWordsToTheBit)
{
    // Blocks "t = (a o1 b) o3 (c o2 d)" one after the other, each of other operations than
    // the last, so that no run takes them and each is one handler of its own: every one of
    // the four operations in each place, with the order of the operands mattering in all.
    // Values that no float holds exactly.
    struct ops_case {
        uint32_t o1, o2, o3;
        double (*value)(double, double, double, double);
    };
    const ops_case cases[] = {
        {OP_MUL, OP_DIV, OP_ADD, [](double a, double b, double c, double d) { return a * b + c / d; }},
        {OP_SUB, OP_ADD, OP_DIV, [](double a, double b, double c, double d) { return (a - b) / (c + d); }},
        {OP_DIV, OP_SUB, OP_SUB, [](double a, double b, double c, double d) { return a / b - (c - d); }},
        {OP_ADD, OP_MUL, OP_MUL, [](double a, double b, double c, double d) { return (a + b) * (c * d); }},
        {OP_DIV, OP_DIV, OP_DIV, [](double a, double b, double c, double d) { return a / b / (c / d); }},
    };
    std::vector<double> v(32);
    for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 3;
    std::vector<double> out(std::size(cases));
    std::vector<hand_block> blocks;
    std::vector<double> expected;
    for (size_t i = 0; i < std::size(cases); i++) {
        const ops_case &c = cases[i];
        const double *a = &v[4 * i], *b = &v[4 * i + 1], *cc = &v[4 * i + 2], *d = &v[4 * i + 3];
        blocks.push_back(hand_block(&out[i]).value(a).value(b).op(c.o1).value(cc).value(d).op(c.o2).op(c.o3));
        expected.push_back(c.value(*a, *b, *cc, *d));
    }
    expect_derived_as_words(blocks, out.data(), expected);
}

TEST_F(Interpreter, RunsOfDividingPairsGiveTheValuesOfTheWordsToTheBit)
{
    // Rounds of "t = a / b" then "t = (a o1 b) o3 (c / d)", the second taking on the first's
    // target as the ring's inflows take on its outflows: five rounds of "* +" with uneven
    // slots, then four of "- /"; then four rounds whose divisions read a target an earlier
    // round writes, which must divide what that round stored. Values no float holds exactly.
    std::vector<double> v(64);
    for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 3;
    std::vector<double> out(26);
    expected_blocks blocks;
    auto add = [&](hand_block block, double value) {
        out[blocks.size()] = value;  // the value a later block reads, as the words store it
        blocks.add(std::move(block), value);
    };
    const int uneven[5] = {7, 3, 12, 5, 9};
    for (int i = 0; i < 5; i++) {
        double *q = &out[blocks.size()];
        add(hand_block(q).value(&v[uneven[i]]).value(&v[30]).op(OP_DIV), v[uneven[i]] / v[30]);
        add(hand_block(&out[blocks.size()]).value(q).value(&v[31]).op(OP_MUL).value(&v[14 + i]).value(&v[32])
                .op(OP_DIV).op(OP_ADD),
            *q * v[31] + v[14 + i] / v[32]);
    }
    for (int i = 0; i < 4; i++) {
        double *q = &out[blocks.size()];
        add(hand_block(q).value(&v[40 + i]).value(&v[20 + i]).op(OP_DIV), v[40 + i] / v[20 + i]);
        add(hand_block(&out[blocks.size()]).value(&v[50 + i]).value(q).op(OP_SUB).value(&v[33]).value(&v[25 + i])
                .op(OP_DIV).op(OP_DIV),
            (v[50 + i] - *q) / (v[33] / v[25 + i]));
    }
    for (int i = 0; i < 4; i++) {
        double *q = &out[blocks.size()];
        const double *c = i == 0 ? &v[34] : q - 1;  // the last round's second target
        add(hand_block(q).value(&v[44 + i]).value(&v[35]).op(OP_DIV), v[44 + i] / v[35]);
        add(hand_block(&out[blocks.size()]).value(q).value(&v[36]).op(OP_ADD).value(c).value(&v[37]).op(OP_DIV)
                .op(OP_MUL),
            (*q + v[36]) * (*c / v[37]));
    }
    expect_derived_as_words(blocks, out.data());
}

TEST_F(Interpreter, LongRunsOfDividingPairsGiveTheValuesAndTheFlagsOfTheWords)
{
    // Runs of 18 rounds (not a whole number of fours) of "t1 = a / b" then a second block,
    // which run four rounds at a time: the ring's "t = t1 * p + c / d" with uneven first
    // slots, "t = (a - t1) / (c / d)" whose second reads its own quotient as b, and
    // "t = t' * p + c / d" whose second reads the last round's second target t', which must
    // read what that round stored. Among the values an infinity and a NaN, whose results are
    // not finite without an exception, a quotient too small for a double and a divisor that
    // overflows under a quotient that is 0.
    constexpr int n = 18;
    std::vector<double> v(4 * n), out(2 * n);
    for (size_t i = 0; i < v.size(); i++) v[i] = 0.1 * static_cast<double>(i + 1) + 1.0 / 3;
    v[5] = INFINITY;
    v[13] = std::nan("");
    v[17] = 1e-308;
    v[2 * n + 9] = 1e300;
    v[3 * n] = 1e-10;
    auto uneven = [&](int i) { return (7 * i) % n; };  // a slot of out or of v for each round, in no even order
    std::vector<hand_block> blocks;
    for (int i = 0; i < n; i++) {
        double *q = &out[uneven(i)];
        blocks.push_back(hand_block(q).value(&v[uneven(i) + n]).value(&v[3 * n + 1]).op(OP_DIV));
        blocks.push_back(hand_block(&out[n + i]).value(q).value(&v[3 * n + 2]).op(OP_MUL).value(&v[i]).value(&v[3 * n + 3])
                             .op(OP_DIV).op(OP_ADD));
    }
    expect_same_bits_and_flags(blocks, out, "t = t1 * p + c / d");
    blocks.clear();
    for (int i = 0; i < n; i++) {
        double *q = &out[i];
        blocks.push_back(hand_block(q).value(&v[i]).value(&v[n + uneven(i)]).op(OP_DIV));
        blocks.push_back(hand_block(&out[n + i]).value(&v[2 * n + uneven(i)]).value(q).op(OP_SUB)
                             .value(&v[2 * n + 6 + i % 6]).value(&v[3 * n]).op(OP_DIV).op(OP_DIV));
    }
    expect_same_bits_and_flags(blocks, out, "t = (a - t1) / (c / d)");
    blocks.clear();
    for (int i = 0; i < n; i++) {
        double *q = &out[uneven(i)];
        const double *last = i == 0 ? &v[3 * n + 4] : &out[n + i - 1];
        blocks.push_back(hand_block(q).value(&v[uneven(i) + n]).value(&v[3 * n + 1]).op(OP_DIV));
        blocks.push_back(hand_block(&out[n + i]).value(last).value(&v[3 * n + 2]).op(OP_MUL).value(&v[i]).value(&v[3 * n + 3])
                             .op(OP_DIV).op(OP_ADD));
    }
    expect_same_bits_and_flags(blocks, out, "t = t' * p + c / d");
}

TEST_F(Interpreter, DerivedSectionsKeepBlocksTheStreamCannotHoldInPlace)
{
    // A section mixing blocks the derived form runs in word form (loops, a null target, a
    // simultaneous block) with blocks that jump to their end word past a sequence it would
    // otherwise fuse, and an IMPLIES that ends at its zero word: every block runs, in order,
    // as the words alone would run them.
    ASSERT_TRUE(load({"p = 0 ~~|", "q = 0 ~~|", "r = 0 ~~|"}));
    uint8_t flags = 0;
    sym_entry(model, sym("p"))->constraint_bytes = reinterpret_cast<uintptr_t>(&flags);
    double a = 0.1, b = 0.7, yes = 1, no = 0;
    double cell[6];
    hand_block counted(&cell[0], 1);  // one loop of 3 rounds adding 1
    counted.words.insert(counted.words.begin() + 1, hand_block::word_u32(3));
    counted.op(OP_PUSH_VALUE).ptr(&cell[0]).push(1).op(OP_ADD);
    auto member_p = hand_block(&value("p")).op(OP_PUSH_VALUE).ptr(&value("q")).push(2).op(OP_DIV).push(1).op(OP_ADD);
    auto member_q = hand_block(&value("q")).op(OP_PUSH_VALUE).ptr(&value("p")).push(2).op(OP_DIV).push(1).op(OP_ADD);
    const void *members[] = {member_p.end(), member_q.end(), nullptr};
    hand_block solve(&value("r"));
    solve.words.resize(1);
    solve.op(OP_SOLVE).ptr(members);
    // IF condition THEN a ELSE 2.5 * b: the jump lands on the end word after "PUSH_VALUE b, MUL"
    auto choice = [&](double *target, const double *condition) {
        return hand_block(target).value(condition).op(OP_JUMP_IF_FALSE).dist(4).value(&a).op(OP_JUMP).dist(5)
            .push(2.5).value(&b).op(OP_MUL);
    };
    auto constraint = [&](double condition) {
        hand_block block(nullptr);
        block.words.resize(1);
        block.op(OP_BEGIN_CONSTRAINT).words.push_back(hand_block::word_u32(sym("p")));
        block.push(condition).op(OP_IMPLIES_IF).dist(0).push(1).op(OP_IMPLIES_THEN);
        return block;
    };
    std::vector<hand_block> blocks = {
        counted,
        hand_block(nullptr).push(1),
        solve,
        choice(&cell[1], &yes),
        choice(&cell[2], &no),
        constraint(0),
        hand_block(&cell[3]).op(OP_PUSH_VALUE).ptr(&run_ctx->constraint_cell),
        constraint(3),
        hand_block(&cell[4]).op(OP_PUSH_VALUE).ptr(&run_ctx->constraint_cell),
        hand_block(&cell[5]).value(&a).value(&b).op(OP_SUB),
    };
    const double expected[6] = {-1 + 3, a, 2.5 * b, 0, 3, a - b};
    std::vector<void *> list;
    for (hand_block &block : blocks) list.push_back(const_cast<instruction_word *>(block.end()));
    list.push_back(nullptr);
    run_ctx->section_list[section_auxiliary] = reinterpret_cast<void **>(list.data());

    for (bool derived : {true, false}) {
        if (derived) interp_derive_sections();
        else interp_forget_derived_sections();
        ASSERT_EQ(run_ctx->derived_from[section_auxiliary] == list.data(), derived);
        std::fill(std::begin(cell), std::end(cell), -1);
        value("p") = value("q") = 0;
        value("r") = 5;
        eval_aux_section();
        for (int i = 0; i < 6; i++) EXPECT_EQ(cell[i], expected[i]) << "derived " << derived << ", cell " << i;
        EXPECT_NEAR(value("p"), 2.0, 0.01) << "derived " << derived;
        EXPECT_EQ(value("r"), 5) << "derived " << derived;
        collect_messages();
        EXPECT_EQ(messages_of_kind(msg_box_internal).size(), 1u) << "the null target is reported";
        delivered.clear();
    }
    run_ctx->section_list[section_auxiliary] = nullptr;
}

TEST_F(Interpreter, TestInputsForceTheCurrentValue)
{
    double cell = 0;
    const struct {
        uint32_t op;
        double current, t, expected;
    } rows[] = {
        {OP_TEST_LT, 5, 10, 5},      {OP_TEST_LT, 20, 10, 9.9},  {OP_TEST_LT, -5, -10, -10.1},
        {OP_TEST_LT, 1, 0, -0.001},  {OP_TEST_GT, 20, 10, 20},   {OP_TEST_GT, -20, -10, -9.9},
        {OP_TEST_GT, -1, 0, 0.001},  {OP_TEST_LE, 4, 3, 3},      {OP_TEST_LE, 2, 3, 2},
        {OP_TEST_GE, 4, 3, 4},       {OP_TEST_GE, 2, 3, 3},
    };
    for (const auto &r : rows) {
        cell = r.current;
        run_instructions(hand_block(&cell).push(r.t).op(r.op).end());
        EXPECT_DOUBLE_EQ(cell, r.expected) << r.op << " " << r.current << " " << r.t;
    }
}

TEST_F(Interpreter, HoldAndKeepUseTheStoredValue)
{
    ASSERT_TRUE(load({"p = 1 ~~|", "q = 2 ~~|"}));
    value("p") = 7;
    run_instructions(hand_block(&value("p")).push(0).push(9).op(OP_HOLD_IF_FALSE).end());
    EXPECT_EQ(value("p"), 7);
    run_instructions(hand_block(&value("p")).push(1).push(9).op(OP_HOLD_IF_FALSE).end());
    EXPECT_EQ(value("p"), 9);

    std::vector<uint8_t> held(run_ctx->n_slots, 0);
    held[slot("q")] = 1;
    run_ctx->held_levels = held.data();
    run_ctx->slider_mode = 1;
    value("q") = 2;
    run_instructions(hand_block(&value("q")).push(5).op(OP_KEEP_IF_HELD).end());
    EXPECT_EQ(value("q"), 2);
    run_instructions(hand_block(&value("p")).push(5).op(OP_KEEP_IF_HELD).end());
    EXPECT_EQ(value("p"), 5);
}

TEST_F(Interpreter, UnrecognizedWordsStopTheRunAndTheBlockStillStores)
{
    ASSERT_TRUE(load({"p = 1 ~~|"}));
    run_instructions(hand_block(&value("p")).push(4).op(WORD_DATA_READ).end());
    collect_messages();
    EXPECT_EQ(value("p"), 4);
    EXPECT_EQ(get_stop_request(), stop_at_once);
    ASSERT_EQ(errors(), 1);
    EXPECT_NE(delivered.back().text.find("Unrecognized interpreter command : See Equation for p"), std::string::npos);
}

TEST_F(Interpreter, LoopHeaderRunsTheBodyPerCombinationAndIsRefusedBeyondEight)
{
    double cell = 0;
    // header: 2 loops of bounds 2 and 3; the body adds 1 each time
    hand_block counted(&cell, 2);
    counted.words.insert(counted.words.begin() + 1, {hand_block::word_u32(2), hand_block::word_u32(3)});
    counted.op(OP_PUSH_VALUE).ptr(&cell).push(1).op(OP_ADD);
    run_instructions(counted.end());
    EXPECT_EQ(cell, 6);

    cell = 0;
    run_instructions(hand_block(&cell).op(OP_PUSH_VALUE).ptr(&cell).push(1).op(OP_ADD).end());
    EXPECT_EQ(cell, 1);

    cell = 0;
    run_instructions(hand_block(&cell, 9).push(1).end());
    collect_messages();
    EXPECT_EQ(cell, 0);
    EXPECT_TRUE(has_message(9466, msg_error));

    run_instructions(hand_block(nullptr).push(1).end());  // a null target: reported, nothing stored
    collect_messages();
    EXPECT_EQ(delivered.back().kind, msg_box_internal);
}

TEST_F(Interpreter, ConstraintReportsOnChangesOnly)
{
    ASSERT_TRUE(load({"p = 1 ~~|"}));
    uint8_t flags = 0;
    sym_entry(model, sym("p"))->constraint_bytes = reinterpret_cast<uintptr_t>(&flags);
    auto constraint = [&](double condition, double consequence) {
        hand_block b(nullptr);
        b.words.resize(1);  // constraint blocks begin with their own target opcode
        b.op(OP_BEGIN_CONSTRAINT).words.push_back(hand_block::word_u32(sym("p")));
        b.push(condition).op(OP_IMPLIES_IF).dist(0).push(consequence).op(OP_IMPLIES_THEN);
        run_instructions(b.end());
        collect_messages();
    };
    const struct {
        double time, condition, consequence;
        size_t lines;  // report lines so far
        double stored;
    } steps[] = {
        {0, 1, 1, 1, 1},  // 732: the condition holds
        {1, 1, 1, 1, 1},
        {3, 1, 0, 2, 1},  // 734: the consequence fails
        {4, 1, 0, 2, 1},
        {6, 1, 1, 3, 1},  // 735: it holds again
        {7, 0, 1, 4, 0},  // 733: the condition ends; the block ends at the zero word
        {8, 0, 0, 4, 0},
    };
    for (const auto &s : steps) {
        run_ctx->time = s.time;
        constraint(s.condition, s.consequence);
        EXPECT_EQ(messages_of_kind(msg_info).size(), s.lines) << "time " << s.time;
        EXPECT_EQ(run_ctx->constraint_cell, s.stored) << "time " << s.time;
    }
    EXPECT_EQ(message_count(2), 2);
    EXPECT_EQ(flags & 4, 4);  // failed at least once
    std::vector<std::string> lines = messages_of_kind(msg_info);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("p"), std::string::npos);
    EXPECT_NE(lines[1].find("3"), std::string::npos);
}

TEST_F(Interpreter, SimultaneousBlockIteratesItsMembersAndStoresNothingItself)
{
    ASSERT_TRUE(load({"p = 0 ~~|", "q = 0 ~~|", "r = 0 ~~|"}));
    value("p") = value("q") = 0;
    value("r") = 5;
    // p = q / 2 + 1 and q = p / 2 + 1 meet at p = q = 2
    auto member_p = hand_block(&value("p")).op(OP_PUSH_VALUE).ptr(&value("q")).push(2).op(OP_DIV).push(1).op(OP_ADD);
    auto member_q = hand_block(&value("q")).op(OP_PUSH_VALUE).ptr(&value("p")).push(2).op(OP_DIV).push(1).op(OP_ADD);
    const void *members[] = {member_p.end(), member_q.end(), nullptr};
    hand_block solve(&value("r"));
    solve.words.resize(1);
    solve.op(OP_SOLVE).ptr(members);
    run_instructions(solve.end());
    EXPECT_NEAR(value("p"), 2.0, 0.01);
    EXPECT_NEAR(value("q"), 2.0, 0.01);
    EXPECT_EQ(value("r"), 5);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Interpreter, SectionsComputeAWorkedModelAndRatesHonourSliderHolds)
{
    ASSERT_TRUE(load({"y = 3 ~~|", "x = y + 1 ~~|", "L = INTEG(x * 2, 5) ~~|", "M = INTEG(1, y) ~~|"}));
    build_sections(model, 0);
    ASSERT_EQ(errors(), 0);
    eval_initial_time_section();
    eval_initial_time_step_section();
    eval_initial_section();
    eval_time_step_section();
    eval_aux_section();
    eval_stateful_level_section();  // no stateful levels: nothing to run
    EXPECT_EQ(value("Time"), 0);
    EXPECT_EQ(value("L"), 5);
    EXPECT_EQ(value("M"), 3);
    EXPECT_EQ(value("x"), 4);
    eval_rate_section();
    EXPECT_EQ(run_ctx->rates[slot("L")], 8);
    EXPECT_EQ(run_ctx->rates[slot("M")], 1);
    EXPECT_EQ(run_ctx->rate_dest, 0);

    // held bytes: whatever the rate block computed, a held level's rate is 0
    std::vector<uint8_t> held(run_ctx->n_slots, 0);
    held[slot("L")] = 1;
    run_ctx->held_levels = held.data();
    run_ctx->slider_mode = 2;
    eval_rate_section();
    EXPECT_EQ(run_ctx->rates[slot("L")], 0);
    EXPECT_EQ(run_ctx->rates[slot("M")], 1);

    // slider table: entry 0 holds the count, entries 1.. a slot and a kind each
    alignas(8) unsigned char table[3][64] = {};
    int32_t count = 3, kind = 1;
    int64_t slot_m = slot("M"), slot_l = slot("L");
    std::memcpy(table[0] + 16, &count, 4);
    std::memcpy(table[1] + 32, &slot_m, 8);
    std::memcpy(table[1] + 40, &kind, 4);
    std::memcpy(table[2] + 32, &slot_l, 8);  // kind 0: not held
    run_ctx->slider_table = table;
    run_ctx->slider_mode = 1;
    eval_rate_section();
    EXPECT_EQ(run_ctx->rates[slot("L")], 8);
    EXPECT_EQ(run_ctx->rates[slot("M")], 0);
}

TEST_F(Interpreter, CurrentVariableIsCountedFromTheVectorBeingWritten)
{
    ASSERT_TRUE(load({"y = 3 ~~|", "L = INTEG(y, 5) ~~|"}));
    run_ctx->cur_target = run_ctx->rates + slot("L");
    run_ctx->rate_dest = 1;
    note_current_variable();
    EXPECT_EQ(run_ctx->cur_slot, slot("L"));
    run_ctx->cur_target = &value("y");
    run_ctx->rate_dest = 0;
    note_current_variable();
    EXPECT_EQ(run_ctx->cur_slot, slot("y"));
}

}  // namespace
