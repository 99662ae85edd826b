// Storing parsed equations: records, links, types, groups, data modes, lookups in pairs,
// list order and literal-argument lists, from parse trees built by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/store_equation.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/parse_session.h"

namespace {

// Builds parse trees by hand, stores them through store_parsed_equation and reads the resulting
// records back from the model. Each test takes symbols from sym, joins nodes with name, numbers or
// the node_ functions, passes the top node to store, then follows first_equation of the variable's
// symbol to its records. Tree building and storing share the global parse_state, which the
// fixture's parse scope sets up for a fresh model per test. A test that stores several equations
// calls reset_parse_pool between them. The three missing_value entries here stand for an equation
// without a range.
const float no_range[3] = {static_cast<float>(missing_value), static_cast<float>(missing_value),
                           static_cast<float>(missing_value)};

class StoreEquation : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // Made only once the model exists, because the scope makes that model the current one;
    // optional allows this late start and an early end.
    std::optional<model_test::parse_scope> parse;

    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        // the current model, its root group and a cleared parse state
        parse.emplace(model);
    }
    void TearDown() override
    {
        // The scope was opened on this model, so it ends before the model is freed.
        parse.reset();
        free_model(model, 0);
    }

    // Adds the name on first use and gives the same symbol afterwards, so tests can call it again
    // to look a variable up. The copy is needed because the symbol table takes a writable buffer.
    uint32_t sym(const char *name)
    {
        std::string writable = name;
        return add_symbol(model, writable.data(), 0, 0);
    }
    // The new node goes in front of next, so the outermost call is the head of the chain.
    tag_parse_node *name(const char *text, tag_parse_node *next = nullptr) { return node_leaf(NAME, sym(text), next); }
    // A number chain written first to last, built last-first as the grammar builds it.
    tag_parse_node *numbers(std::vector<float> values)
    {
        tag_parse_node *chain = nullptr;
        // Each value becomes the new head: {1, 2, 3} gives 3 -> 2 -> 1.
        for (float v : values) chain = node_number(v, chain);
        return chain;
    }
    int store(tag_parse_node *top) { return store_parsed_equation(static_cast<tag_parse_node *>(parse_state.buffers.parse_root_node), top, nullptr, no_range); }

    // The nodes of a record in storage order: code and, for leaves, the payload.
    std::vector<std::pair<int, uint32_t>> nodes(uint32_t rec, int count)
    {
        std::vector<std::pair<int, uint32_t>> out;
        tag_expr_node *n = equation_nodes(model, rec);
        for (int i = 0; i < count; i++, n++) out.push_back({expr_node_code(n), expr_node_is_leaf(n) ? n->payload : 0});
        return out;
    }
};

TEST_F(StoreEquation, EquationsOfOneVariableAreLinkedInOrder)
{
    ASSERT_EQ(store(node_new(CONSTANT, name("x"), node_number(3, nullptr))), 0);
    // Drops the first tree's nodes. The 3 is read back after this, so the record must hold its own
    // copy of the tree.
    reset_parse_pool();
    ASSERT_EQ(store(node_new(CONSTANT, name("x"), node_number(4, nullptr))), 0);

    tag_sym_entry *x = sym_entry(model, sym("x"));
    uint32_t first = x->first_equation;
    ASSERT_NE(first, 0u);
    uint32_t second = equation_record(model, first)->next;
    ASSERT_NE(second, 0u);
    EXPECT_EQ(equation_record(model, second)->next, 0u);
    EXPECT_EQ(expr_node_number(node_next(equation_nodes(model, first))), 3.0f);
    EXPECT_EQ(expr_node_number(node_next(equation_nodes(model, second))), 4.0f);
    EXPECT_EQ(x->type, 0) << "the model check sets the real type";
}

TEST_F(StoreEquation, EquationForTimeIsRefused)
{
    uint32_t time = sym("Time");
    ASSERT_EQ(sym_entry(model, time)->type, TIME_BASE);
    uint32_t before = sym_entry(model, time)->first_equation;
    // Counts are compared with a value taken just before the call, so earlier messages do not
    // matter.
    int errors = message_count(msg_error);
    EXPECT_EQ(store(node_new(CONSTANT, node_leaf(NAME, time, nullptr), node_number(1, nullptr))), -1);
    EXPECT_EQ(message_count(msg_error), errors + 1);
    EXPECT_EQ(sym_entry(model, time)->first_equation, before);
}

TEST_F(StoreEquation, ConflictingDataModesGiveCode1044)
{
    parse->set_data_flags(0x0800);  // :HOLD BACKWARD:
    ASSERT_EQ(store(node_new(EXG, name("d"), nullptr)), 0);
    EXPECT_EQ(sym_entry(model, sym("d"))->type, EXG);
    // The mask covers both mode bits used here, 0x0800 and 0x4000. After the conflict below,
    // merged modes would read 0x4800 and a replaced one 0x4000; only 0x0800 shows that the second
    // was refused.
    EXPECT_EQ(sym_entry(model, sym("d"))->flags & 0x4c00, 0x0800);

    reset_parse_pool();
    parse->set_data_flags(0x4000);  // :RAW:
    int errors = message_count(msg_error);
    store(node_new(EXG, name("d"), nullptr));
    EXPECT_EQ(message_count(msg_error), errors + 1);
    EXPECT_EQ(parse_state.reported_error_code, 1044);
    EXPECT_EQ(sym_entry(model, sym("d"))->flags & 0x4c00, 0x0800) << "the first mode stays";
}

TEST_F(StoreEquation, GroupsJoinOnlyFromTheRootGroup)
{
    // No group has been set yet, so the first store puts v into the root group; the later stores
    // run with .sales and then .costs as the current group.
    uint32_t root = model_head(model)->root_group;
    uint32_t sales = sym(".sales");
    uint32_t costs = sym(".costs");
    ASSERT_EQ(store(node_new(CONSTANT, name("v"), node_number(1, nullptr))), 0);
    EXPECT_EQ(sym_entry(model, sym("v"))->group, root);

    set_current_group(sales);
    reset_parse_pool();
    store(node_new(CONSTANT, name("v"), node_number(2, nullptr)));
    EXPECT_EQ(sym_entry(model, sym("v"))->group, sales) << "a root-group variable moves";

    set_current_group(costs);
    reset_parse_pool();
    int warnings = message_count(msg_warning);
    store(node_new(CONSTANT, name("v"), node_number(3, nullptr)));
    EXPECT_EQ(sym_entry(model, sym("v"))->group, sales) << "another group keeps it";
    EXPECT_EQ(message_count(msg_warning), warnings + 1);
}

TEST_F(StoreEquation, LookupNumbersBecomePairsInSourceOrder)
{
    // Five numbers cannot be split into equal halves of x and y values, so pairing returns an
    // error code instead of 0.
    tag_parse_node *odd = numbers({1, 2, 3, 4, 5});
    EXPECT_EQ(pair_lookup_numbers(odd), 1029);

    // The first half holds the x values and the second half the y values, so 1 pairs with 10, 2
    // with 20 and 3 with 30. The chain arrives reversed, from 30 down to 1. Pairing relinks or
    // rewrites it in place, as the same head pointer is stored afterwards.
    tag_parse_node *list = numbers({1, 2, 3, 10, 20, 30});
    ASSERT_EQ(pair_lookup_numbers(list), 0);
    ASSERT_EQ(store(node_new(LOOKUP, name("t"), list)), 0);
    tag_expr_node *n = node_next(equation_nodes(model, sym_entry(model, sym("t"))->first_equation));
    std::vector<float> got;
    for (; n; n = node_next(n)) got.push_back(expr_node_number(n));
    EXPECT_EQ(got, (std::vector<float>{1, 10, 2, 20, 3, 30}));
}

TEST_F(StoreEquation, RangeDefinitionListsAreInSourceOrder)
{
    // Cleared first, so that the 2 expected below cannot be left over from earlier.
    parse->set_subscript_change(0);
    uint32_t region = sym("region");
    tag_parse_node *elements = name("c", name("b", name("a")));  // written a, b, c
    ASSERT_EQ(store(node_leaf(FVAR, region, elements)), 0);
    EXPECT_EQ(sym_entry(model, region)->type, FVAR);
    EXPECT_EQ(parse_state.subscript_change, 2);
    // Four nodes: the range itself and its three elements. The chain ran c, b, a, so storing has
    // to reverse it.
    auto got = nodes(sym_entry(model, region)->first_equation, 4);
    EXPECT_EQ(got, (std::vector<std::pair<int, uint32_t>>{{FVAR, region}, {NAME, sym("a")}, {NAME, sym("b")}, {NAME, sym("c")}}));
}

TEST_F(StoreEquation, LiteralArgumentCallsGetALiteralList)
{
    // k = GET CONSTANTS('file', 'B2', other)
    uint32_t fn = sym("get constants");
    // Lists of more than two arguments nest to the left: the inner ELIST holds the two literals,
    // the outer one adds the name.
    tag_parse_node *args = node_new(ELIST, node_new(ELIST, node_literal("file", nullptr), node_literal("B2", nullptr)), name("other"));
    ASSERT_EQ(store(node_new(CONSTANT, name("k"), node_leaf(CONSTDEF_FUNC, fn, args))), 0);

    tag_expr_node *top = equation_nodes(model, sym_entry(model, sym("k"))->first_equation);
    tag_expr_node *call = node_next(top);
    ASSERT_EQ(expr_node_code(call), CONSTDEF_FUNC);
    std::vector<std::string> texts;
    // The literal list lies directly behind the call in storage, so it is reached by stepping, not
    // through node links.
    tag_expr_node *n = call + 1;
    for (int i = 0; i < 3; i++, n++) {
        ASSERT_EQ(expr_node_code(n), LITERAL);
        texts.push_back(expr_node_literal_text(n));
    }
    // There is one entry per argument: other is not a literal, so it gets an empty text that keeps
    // the positions aligned.
    EXPECT_EQ(texts, (std::vector<std::string>{"file", "B2", ""}));
    EXPECT_EQ(expr_node_code(n), ELIST) << "the arguments follow the list";
}

}  // namespace
