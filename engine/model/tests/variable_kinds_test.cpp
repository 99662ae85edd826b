// Variable kinds inferred from equation heads, and the refusals of the kind and reference
// checks: incompatible equations, SAMPLE IF TRUE mixed with other forms, placeholders, ranges
// used as values or defined twice, operands of a kind that does not fit, data equations
// that use computed variables, and references that are not plain names.
#include <gmock/gmock.h>

#include "engine/model/tests/slots_test_model.h"

#include "engine/model/equation_order.h"
#include "engine/model/variable_kinds.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

using VariableKinds = SlotsModel;

TEST_F(VariableKinds, KindFollowsFromTheEquations)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int kind;
        bool mixed;
    } cases[] = {
        {1, {"v = INTEG(1, 0) ~~|"}, LEVEL, false},
        {2, {"v = Time * 2 ~~|"}, AUXILIARY, false},
        {3, {"v = 3 ~~|"}, CONSTANT, false},
        {4, {"v((0,0),(1,1)) ~~|"}, LOOKUP, false},
        {5, {"v := 3 ~~|"}, EXG, false},
        {6, {"v = INITIAL(Time) ~~|"}, INITIAL, false},
        {7, {"v = GAME(1) ~~|"}, AUXILIARY, false},
        {8, {"w = v ~~|"}, EXG, false},  // used, never defined: data
        // two equations of compatible kinds
        {9, {"v = INTEG(1, 0) ~~|", "v = 2 ~~|"}, LEVEL, true},
        {10, {"v = Time ~~|", "v = INITIAL(3) ~~|"}, AUXILIARY, true},
        {11, {"v = 3 ~~|", "v := 4 ~~|"}, EXG, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        std::vector<std::string> lines = c.lines;
        lines.push_back("u = v ~~|");
        ASSERT_TRUE(load(lines));
        check();
        EXPECT_EQ(entry("v")->type, c.kind);
        EXPECT_EQ((entry("v")->flags & sym_flag_mixed_kinds) != 0, c.mixed);
    }
}

TEST_F(VariableKinds, RefusedEquationsAreReportedWithTheirKind)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int kind;             // display kind of the message
        std::string message;  // as delivered
    } cases[] = {
        {1, {"v = INTEG(1, 0) ~~|", "v = Time ~~|"}, msg_error, numbered(472, "v", "LEVEL", "AUXILIARY")},
        {2, {"v = Time ~~|", "v = INTEG(1, 0) ~~|"}, msg_error, numbered(472, "v", "AUXILIARY", "LEVEL")},
        {3, {"v((0,0),(1,1)) ~~|", "v = 3 ~~|"}, msg_error, numbered(472, "v", "LOOKUP", "CONSTANT")},
        {4, {"v = SAMPLE IF TRUE(Time > 1, Time, 0) ~~|", "v = 3 ~~|"}, msg_error, numbered(469, "SAMPLE IF TRUE")},
        {5, {"v = A FUNCTION OF(Time) ~~|"}, msg_error, numbered(470, "v")},
        {6, {"r : a, b ~~|", "v = r ~~|"}, 16, numbered(468, "r")},
        {7, {"l((0,0),(1,1)) ~~|", "v = l * 2 ~~|"}, msg_error, numbered(452, "l")},
        {8, {"s :IS: 'text' ~~|", "v = s ~~|"}, msg_error, numbered(452, "s")},
        {9, {"a = Time ~~|", "v := a * 2 ~~|"}, 18, numbered(464, "a")},
        {10, {"v = x[y] ~~|"}, msg_error, numbered(446)},
        {11, {"x[r] = 1 ~~|", "r : p, q ~~|", "v = 1 ~~|"}, msg_error, numbered(446)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        std::vector<std::string> lines = c.lines;
        lines.push_back("u = v ~~|");
        ASSERT_TRUE(load(lines));
        check();
        collect_messages();
        EXPECT_THAT(messages_of_kind(c.kind), ::testing::Contains(c.message));
        EXPECT_GT(message_count(msg_error), 0);
        EXPECT_EQ(head()->check_passed, 0);
    }
}

TEST_F(VariableKinds, LookupsAndTestInputsFitTheirOperators)
{
    ASSERT_TRUE(load({"l((0,0),(1,1)) ~~|", "v = l(Time) + LOOKUP FORWARD(l, 0.5) ~~|", "u = v ~~|"}));
    check();
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->check_passed, 1);
}

TEST_F(VariableKinds, KindAfterARefusedEquationIsTheOneBefore)
{
    ASSERT_TRUE(load({"v = INTEG(1, 0) ~~|", "v = Time ~~|", "v = 3 ~~|", "u = v ~~|"}));
    infer_variable_kinds(model);
    EXPECT_EQ(entry("v")->type, LEVEL);
    EXPECT_EQ(message_count(msg_error), 1);  // the walk stops at the refused equation
}

}  // namespace
