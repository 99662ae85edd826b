// The checks of built-in function calls (argument counts and argument classes, the
// functions a data equation may not call, the priority of SHIFT IF TRUE's callers), lookup
// use through a name, and the uses walk's treatment of a variable's reference to itself.
#include <gmock/gmock.h>

#include "engine/model/tests/slots_test_model.h"

#include "engine/model/equation_order.h"
#include "engine/model/uses_tables.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

using ReferenceChecks = SlotsModel;

TEST_F(ReferenceChecks, FunctionCallsAreCheckedForCountAndArgumentClasses)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int kind;             // display kind; 0 for a call that must pass
        std::string message;
    } cases[] = {
        {1, {"v = MAX(1, 2, 3) ~~|"}, 21, numbered(461, "MAX", 3, 2)},
        {2, {"v = MAX(Time) ~~|"}, 21, numbered(461, "MAX", 1, 2)},
        // a delay counts its initial arguments too
        {3, {"v = DELAY FIXED(Time, 1) ~~|"}, 21, numbered(461, "DELAY FIXED", 2, 3)},
        {4, {"v = LOOKUP FORWARD(2 * Time, 1) ~~|"}, 20, numbered(454, 1, "LOOKUP FORWARD")},
        {5, {"v = QUEUE AGE AVERAGE(Time + 1, 2) ~~|"}, 20, numbered(455, 1, "QUEUE AGE AVERAGE")},
        {6, {"v = MESSAGE(Time, 1) ~~|"}, 20, numbered(453, 1, "MESSAGE")},
        {7, {"l((0,0),(1,1)) ~~|", "v = MAX(l, 1) ~~|"}, 20, numbered(457, 1, "MAX")},
        {8, {"s :IS: 'a' ~~|", "v = MIN(1, s) ~~|"}, 20, numbered(458, 2, "MIN")},
        {9, {"v = ABS('text') ~~|"}, 20, numbered(456, 1, "ABS")},
        {10, {"c = 3 ~~|", "v = c(Time) ~~|"}, 19, numbered(451, "c")},
        {11, {"v := RANDOM UNIFORM(0, 1, 2) ~~|"}, 21, numbered(2181, "RANDOM UNIFORM")},
        {12, {"v := RAMP(1, 0, 5) ~~|"}, 0, ""},
        {13, {"l((0,0),(1,1)) ~~|", "v = LOOKUP FORWARD(l, Time) + MESSAGE('hi', 0) ~~|"}, 0, ""},
        {14, {"v = DELAY FIXED(Time, 1, 0) ~~|"}, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        std::vector<std::string> lines = c.lines;
        lines.push_back("u = v ~~|");
        ASSERT_TRUE(load(lines));
        check();
        collect_messages();
        if (c.kind == 0) {
            EXPECT_EQ(message_count(msg_error), 0);
            EXPECT_EQ(head()->check_passed, 1);
            continue;
        }
        EXPECT_THAT(messages_of_kind(c.kind), ::testing::Contains(c.message));
        EXPECT_EQ(head()->check_passed, 0);
    }
}

TEST_F(ReferenceChecks, ShiftIfTrueMakesItsCallerAPriorityVariable)
{
    ASSERT_TRUE(load({"x = 1 ~~|", "v = SHIFT IF TRUE(x, 1, 1, 0, 0) ~~|", "w = x ~~|", "u = v + w ~~|"}));
    check();
    EXPECT_NE(head()->model_flags & model_flag_priority, 0);
    EXPECT_NE(entry("v")->flags & sym_flag_priority, 0);
    EXPECT_EQ(entry("w")->flags & sym_flag_priority, 0);
}

TEST_F(ReferenceChecks, ReferenceToItselfIsNoUse)
{
    ASSERT_TRUE(load({"v = INTEG(v * 0.1 + x, 1) ~~|", "x = 2 ~~|", "u = v ~~|"}));
    check();
    const uint32_t *users = nullptr;
    EXPECT_EQ(symbol_users(model, sym("x"), &users), 1u);
    ASSERT_EQ(symbol_users(model, sym("v"), &users), 1u);
    EXPECT_EQ(users[0], sym("u"));
}

}  // namespace
