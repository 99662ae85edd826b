// The Loops tool on small models: the loops listed shortest first with their variables,
// uses only inside initial values starting or closing no loop, and the refusals.
#include "engine/analysis/loops.h"

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/tests/tool_test_support.h"

namespace {

class Loops : public ToolModel {};

// x lies on two loops: through r (length 1) and through a, b and d (length 3). p uses x
// only in its initial value, so the way through p is no loop.
const std::vector<std::string> two_loops = {
    "x = INTEG(r - d, 1) ~~|", "r = x * k + p ~~|", "k = 0.1 ~~|", "a = x * 2 ~~|",
    "b = a + 1 ~~|",           "d = b / 10 ~~|",    "p = INTEG(0, x) ~~|"};

TEST_F(Loops, TwoLoopsShortestFirst)
{
    ASSERT_TRUE(load(two_loops));
    workbench("x");
    std::string text = run(tool("Loops"));
    EXPECT_EQ(text, "Loop Number 1 of length 1\n"
                    "  x\n"
                    "       r\n"
                    "Loop Number 2 of length 3\n"
                    "  x\n"
                    "       a\n"
                    "       b\n"
                    "       d");
    int32_t count = 0;
    ASSERT_NE(find_loops(session_model(), nullptr, &count), nullptr);
    EXPECT_EQ(count, 2);
}

TEST_F(Loops, AUseOnlyInAnInitialValueClosesNoLoop)
{
    // x takes b only as its initial value: x, a, lvl, b and back is no feedback loop.
    ASSERT_TRUE(load({"x = INTEG(1, b) ~~|", "a = x * 2 ~~|", "lvl = INTEG(a, 0) ~~|", "b = lvl ~~|"}));
    reset_messages();
    workbench("x");
    int32_t count = -1;
    EXPECT_EQ(find_loops(session_model(), nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
    collect_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, msg_box_warning);
}

TEST_F(Loops, RefusalsAndLimits)
{
    ASSERT_TRUE(load(two_loops));
    struct row {
        int n;
        const char *variable;
        int kind;
    };
    // Constants lie on no loop: message 766.
    for (row r : {row{1, "k", msg_box_error}, row{2, "FINAL TIME", msg_box_error}}) {
        reset_messages();
        workbench(r.variable);
        EXPECT_EQ(find_loops(session_model(), nullptr, nullptr), nullptr) << r.n;
        collect_messages();
        ASSERT_EQ(delivered.size(), 1u) << r.n;
        EXPECT_EQ(delivered[0].kind, r.kind) << r.n;
    }
}

TEST_F(Loops, NothingUsesTheVariableAndLongChains)
{
    // A chain of 40 auxiliaries closes a loop through level x: longer than the depth limit.
    std::vector<std::string> lines = {"x = INTEG(v39, 1) ~~|", "v0 = x ~~|", "free = x ~~|"};
    for (int i = 1; i < 40; i++) lines.push_back("v" + std::to_string(i) + " = v" + std::to_string(i - 1) + " ~~|");
    ASSERT_TRUE(load(lines));
    reset_messages();
    workbench("free");
    EXPECT_EQ(find_loops(session_model(), nullptr, nullptr), nullptr);
    collect_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, msg_box_error);
    reset_messages();
    workbench("x");
    EXPECT_EQ(find_loops(session_model(), nullptr, nullptr), nullptr);
    collect_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, msg_box_warning);
}

}  // namespace
