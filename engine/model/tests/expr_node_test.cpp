#include "engine/model/expr_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/runtime/hblk.h"

namespace {

tag_expr_node node(int code, int next, int32_t child = 0)
{
    tag_expr_node n{};
    n.code = static_cast<uint16_t>(code);
    n.next = static_cast<int16_t>(next);
    n.child = child;
    return n;
}

}  // namespace

TEST(ExprNodeLayout, FieldsLieAtTheirByteOffsets)
{
    tag_expr_node n = node(LEVEL, -2, 0x01020304);
    uint8_t bytes[12];
    std::memcpy(bytes, &n, 12);
    const uint8_t expected[12] = {8, 0, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);

    tag_expr_node number = node(NUMBER, 0);
    expr_node_set_number(&number, 1.0f);
    std::memcpy(bytes, &number, 12);
    const uint8_t one[8] = {0, 0, 0x80, 0x3F, 0, 0, 0, 0};  // 0x3F800000, high word 0
    EXPECT_EQ(std::memcmp(bytes + 4, one, 8), 0);
    EXPECT_EQ(expr_node_number(&number), 1.0f);
}

TEST(ExprNodeLayout, LiteralOffsetIsSixtyFourBitsFromTheNode)
{
    // Two nodes, then the text: the offset of node 1 is 12 bytes.
    alignas(4) char record[24 + 8] = {};
    auto *nodes = reinterpret_cast<tag_expr_node *>(record);
    nodes[0] = node(LITERAL, 0);
    expr_node_set_literal_offset(&nodes[0], 24);
    std::strcpy(record + 24, "abc");
    EXPECT_STREQ(expr_node_literal_text(&nodes[0]), "abc");
    int64_t stored;
    std::memcpy(&stored, record + 4, 8);
    EXPECT_EQ(stored, 24);

    expr_node_set_literal_offset(&nodes[1], int64_t{1} << 33);
    EXPECT_EQ(expr_node_literal_offset(&nodes[1]), int64_t{1} << 33);
    EXPECT_EQ(nodes[1].payload_high, 2u);
}

// Chain of the shape the parser lays out, with comment and ignored nodes sprinkled in:
//   0 COMMENT  -> 1
//   1 LEVEL    child 2, next 5
//   2 VIGNORE  -> 3
//   3 NAME     next 4
//   4 COMMENT  (end of the child chain)
//   5 COMMENT  -> 6
//   6 INTEG    child 7, next 0
//   7 NUMBER   next 8
//   8 NAME
TEST(ExprNodeAccessors, SkipCommentAndIgnoredNodes)
{
    std::vector<tag_expr_node> n = {
        node(COMMENT, 1), node(LEVEL, 4, 1), node(VIGNORE, 1), node(NAME, 1), node(COMMENT, 0),
        node(COMMENT, 1), node(INTEG, 0, 1), node(NUMBER, 1), node(NAME, 0),
    };
    tag_expr_node *top = skip_ignored_nodes(&n[0]);
    EXPECT_EQ(top, &n[1]);
    EXPECT_EQ(node_child(&n[0]), &n[3]);   // the accessor itself skips the leading comment
    EXPECT_EQ(node_next(&n[0]), &n[6]);
    EXPECT_EQ(node_next(&n[3]), nullptr);  // the chain ends with a comment node
    EXPECT_EQ(node_child(&n[6]), &n[7]);
    EXPECT_EQ(node_next(&n[7]), &n[8]);
    EXPECT_EQ(node_next(&n[8]), nullptr);
    EXPECT_EQ(node_child(&n[3]), nullptr);  // leaf: payload 0 reads as no child
}

TEST(ExprNodeAccessors, ChainOfOnlyIgnoredNodesGivesNull)
{
    std::vector<tag_expr_node> n = {node(COMMENT, 1), node(VIGNORE, 1), node(COMMENT, 0)};
    EXPECT_EQ(skip_ignored_nodes(&n[0]), nullptr);
    EXPECT_EQ(node_child(&n[0]), nullptr);
    EXPECT_EQ(node_next(&n[0]), nullptr);
    EXPECT_EQ(first_non_comment(&n[0]), &n[1]);

    tag_expr_node *none = nullptr;
    EXPECT_EQ(skip_ignored_nodes(none), nullptr);
    EXPECT_EQ(node_child(none), nullptr);
    EXPECT_EQ(node_next(none), nullptr);
    EXPECT_EQ(first_non_comment(none), nullptr);
}

TEST(ExprNodeAccessors, FirstNonCommentKeepsLeadingIgnoredNode)
{
    std::vector<tag_expr_node> n = {node(VIGNORE, 1), node(AUXILIARY, 0)};
    EXPECT_EQ(first_non_comment(&n[0]), &n[0]);
    EXPECT_EQ(skip_ignored_nodes(&n[0]), &n[1]);
    std::vector<tag_expr_node> comments = {node(COMMENT, 0)};
    EXPECT_EQ(first_non_comment(&comments[0]), nullptr);
}

TEST(ExprNodeAccessors, BackwardLinksAreFollowed)
{
    // Links are signed; a copied run may point back.
    std::vector<tag_expr_node> n = {node(NAME, 0), node(COMMENT, -1), node(PLUS, -1, 1), node(NUMBER, 0)};
    EXPECT_EQ(node_next(&n[2]), &n[0]);
    EXPECT_EQ(node_child(&n[2]), &n[3]);
}

// A model block with the equation-heap handle at byte 56 and symbols at word 68 (and 90),
// and an equation heap with records at words 8 and 40.
class FunctionOfEquation : public ::testing::Test {
protected:
    std::vector<uint32_t> model_words = std::vector<uint32_t>(200);
    std::vector<uint32_t> heap_words = std::vector<uint32_t>(100);
    tag_hblk_head *model_slot = reinterpret_cast<tag_hblk_head *>(model_words.data());
    tag_hblk_head *heap_slot = reinterpret_cast<tag_hblk_head *>(heap_words.data());
    tag_hblk_head **model = &model_slot;
    static constexpr uint32_t sym = 68;
    static constexpr uint32_t other_sym = 90;

    void SetUp() override
    {
        tag_hblk_head **heap = &heap_slot;
        std::memcpy(reinterpret_cast<char *>(model_words.data()) + 56, &heap, sizeof heap);
        model_slot->curind = static_cast<uint32_t>(model_words.size());  // every word in use
    }
    void give_equation(uint32_t symbol, uint32_t record, std::initializer_list<tag_expr_node> nodes)
    {
        model_words[symbol + 1] = record;
        auto *first = reinterpret_cast<tag_expr_node *>(reinterpret_cast<char *>(&heap_words[record]) + 20);
        for (const tag_expr_node &n : nodes) *first++ = n;
    }
};

TEST_F(FunctionOfEquation, ResultByFirstRealNode)
{
    EXPECT_EQ(is_function_of_equation(model, 0), 1);
    EXPECT_EQ(is_function_of_equation(model, sym), 1);  // no equation

    give_equation(sym, 8, {node(COMMENT, 1), node(A_FUNCTION_OF, 0, 1), node(NAME, 0)});
    EXPECT_EQ(is_function_of_equation(model, sym), 1);

    give_equation(other_sym, 40, {node(VIGNORE, 1), node(AUXILIARY, 0, 1), node(NAME, 0)});
    EXPECT_EQ(is_function_of_equation(model, other_sym), 0);

    give_equation(other_sym, 40, {node(COMMENT, 1), node(VIGNORE, 0)});  // no real node
    EXPECT_EQ(is_function_of_equation(model, other_sym), 1);
}
