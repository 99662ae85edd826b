// Tree Diagram records: causes and uses trees to a depth, repeated variables in
// parentheses, variables hidden by the kind filters spliced out, the two-sided tree and
// the line widths taken from arrow thickness codes.
#include "engine/analysis/tests/tree_test_support.h"

namespace {

class TreeDiagram : public TreeModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        ASSERT_TRUE(load({"stock = INTEG(flow - drain, 10) ~~|", "flow = stock * growth rate ~~|",
                          "crowding = stock / capacity ~~|", "drain = crowding * stock / 5 ~~|",
                          "growth rate = 0.1 ~~|", "capacity = 100 ~~|"}));
    }
};

TEST_F(TreeDiagram, CausesAndUsesToADepth)
{
    workbench("drain");
    struct row {
        int n, type, depth;
        const char *expected;
    };
    const row rows[] = {
        // Depth 1: the variable and its direct causes; a level sorts first.
        {1, 0, 1, "drain[stock crowding]"},
        // Depth 2: stock's causes are flow and drain, drain already shown: "(drain)";
        // crowding's stock is a repeat too.
        {2, 0, 2, "drain[stock[(drain) flow] crowding[(stock) capacity]]"},
        {3, 1, 1, "drain[stock]"},
        {4, 1, 2, "drain[stock[crowding (drain) flow]]"},
    };
    for (const row &r : rows) EXPECT_EQ(build(settings(r.type, r.depth)), r.expected) << r.n;
    EXPECT_EQ(out->kind, tree_kind_uses);
    EXPECT_STREQ(hblk_text(out->block, out->title), "drain: Tree");
}

TEST_F(TreeDiagram, HiddenKindsAreSplicedOut)
{
    workbench("drain");
    tag_tree_settings s = settings(0, 2);
    s.filters[1] = 0;  // auxiliaries
    // crowding goes and its causes move up with a tick: capacity, and stock, which the sort
    // makes one with the stock already there; stock's own causes are auxiliaries without
    // causes of their own below the depth, so they go.
    EXPECT_EQ(build(s), "drain[stock ~capacity]");
}

TEST_F(TreeDiagram, TwoSidedTreeAndLineStyles)
{
    workbench("flow");
    tag_tree_settings s = settings(2, 1);
    s.uses_depth = 1;
    EXPECT_EQ(build(s), "[flow[stock growth rate] flow[stock]]");
    EXPECT_EQ(out->kind, tree_kind_both);
    // Without sketch arrows every line is the default one.
    const tag_tree_node_rec *side = tree_node(out, tree_node(out, out->root)->child);
    const tag_tree_node_rec *leaf = tree_node(out, side->child);
    EXPECT_EQ(leaf->colour, -1);
    EXPECT_EQ(leaf->line_width, 1);
    struct row {
        int code, width;
    };
    for (row r : {row{0, 1}, row{12, 2}, row{21, 2}, row{3, -3}, row{10, -10}, row{19, 9}, row{20, 1}})
        EXPECT_EQ(arrow_width_code(r.code), r.width) << r.code;
}

TEST_F(TreeDiagram, TheToolKeepsItsLatestTree)
{
    workbench("stock");
    tool_hnd t = tool("Tree Diagram");
    run_analysis_tool(session_model(), t, nullptr, {session_preferences(), session_live_state()});
    auto *first = static_cast<tag_tree_output *>(tool_record(t)->output);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ready, 1);
    run_analysis_tool(session_model(), t, nullptr, {session_preferences(), session_live_state()});  // the first tree is freed (checked under the sanitizers)
    EXPECT_NE(tool_record(t)->output, nullptr);
}

}  // namespace
