// Causes of a variable and the A FUNCTION OF rewrite, on small models.
#include "engine/sketch/function_of.h"

#include <gtest/gtest.h>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations =
    "a = 1 ~~|\n"
    "b = 2 ~~|\n"
    "q = 3 ~~|\n"
    "c = a - b ~~|\n"
    "d = -a + b ~~|\n"
    "x = INTEG(a - (b - q), c) ~~|\n"
    "f = A FUNCTION OF(a, -b) ~~|\n"
    "g = A FUNCTION OF(2.5, a) ~~|\n"
    "k = a * (q - -b) ~~|\n";

std::string listed(model_file &m, const tag_cause_list &list)
{
    std::string out;
    for (int i = 1; i < list.size(); i++) {
        out += symbol_name_text(m.model, list.symbols[i]);
        out += ":" + std::to_string(list.flags[i]) + " ";
    }
    return out;
}

TEST(Causes, ListedWithNegationAndInitialFlags)
{
    model_file m(equations, "");
    ASSERT_NE(m.model, nullptr);
    struct row {
        const char *name;
        int drop_initial;
        const char *causes;
    } rows[] = {
        {"c", 0, "a:0 b:1 "},
        {"d", 0, "a:1 b:0 "},
        {"x", 0, "a:0 b:1 c:2 q:0 "},  // q is subtracted twice
        {"x", 1, "a:0 b:1 q:0 "},
        {"f", 0, "a:0 b:1 "},
        {"k", 0, "a:0 b:0 q:0 "},      // minus a negated b: plain again
        {"a", 0, ""},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        tag_cause_list list;
        int n = list_variable_causes(m.model, m.sym(rows[i].name), &list, 0, rows[i].drop_initial);
        EXPECT_EQ(listed(m, list), rows[i].causes) << "row " << i;
        EXPECT_EQ(n, list.size()) << "row " << i;
        EXPECT_EQ(list.symbols[0], m.sym(rows[i].name)) << "row " << i;
    }
    tag_cause_list list;
    list_variable_causes(m.model, m.sym("g"), &list, 0, 0);
    ASSERT_TRUE(list.has_number);
    float number;
    memcpy(&number, &list.number_bits, 4);
    EXPECT_EQ(number, 2.5f);
}

TEST(FunctionOf, RewritesKeepTheOldEquationsAsText)
{
    struct row {
        const char *name;
        int change;
        const char *other;
        int flag;
        int result;
        const char *written;
    } rows[] = {
        // removing a cause the equation uses: A FUNCTION OF the rest, old text after it
        {"c", change_remove, "b", 0, 1, "c = A FUNCTION OF( a) ~~| c = a - b ~ ~ |"},
        // adding one, negated: written with a minus sign
        {"c", change_add, "q", cause_negated, 1, "c = A FUNCTION OF( a,-b,-q) ~~| c = a - b ~ ~ |"},
        // the number argument of an earlier A FUNCTION OF stays first
        {"g", change_add, "b", 0, 1, "g = A FUNCTION OF( 2.5,a,b) ~ ~ |"},
        {"f", change_remove, "b", 0, 1, "f = A FUNCTION OF( a) ~ ~ |"},
        // removing with keep: the equation still uses b, so it cannot stay
        {"d", change_remove_keep, "b", 0, 1, "d = A FUNCTION OF( -a) ~~| d = -a + b ~ ~ |"},
        // adding a cause the equation already uses is refused: it stays as written
        {"d", change_add_keep, "b", 0, 0, "d = -a + b ~ ~ |"},
        // refused: the variable from its own causes
        {"c", change_remove, "c", 0, 0, "c = a - b ~ ~ |"},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        model_file m(equations, "");
        ASSERT_NE(m.model, nullptr);
        EXPECT_EQ(build_a_function_of_eq(&m.edit, m.sym(rows[i].name), rows[i].change, m.sym(rows[i].other),
                                         rows[i].flag, nullptr),
                  rows[i].result)
            << "row " << i;
        EXPECT_EQ(m.equations(rows[i].name), rows[i].written) << "row " << i;
    }
}

TEST(FunctionOf, RefusalsLeaveTheEquation)
{
    model_file m(equations, "");
    ASSERT_NE(m.model, nullptr);
    // with an edit record a cause already there is refused
    EXPECT_EQ(build_a_function_of_eq(&m.edit, m.sym("c"), change_add, m.sym("a"), 0, nullptr), 0);
    EXPECT_EQ(m.equations("c"), "c = a - b ~ ~ |");
    EXPECT_EQ(build_a_function_of_eq(&m.edit, 0, change_rebuild, 0, 0, nullptr), 0);
    EXPECT_EQ(build_a_function_of_eq(&m.edit, m.sym("c"), change_add, 0, 0, nullptr), 0);
    EXPECT_EQ(m.equations("c"), "c = a - b ~ ~ |");
    take_delivered_messages();
}

TEST(FunctionOf, NewSketchVariable)
{
    model_file m(equations, "");
    ASSERT_NE(m.model, nullptr);
    uint32_t s = add_sketch_variable(&m.edit, "new one");
    ASSERT_NE(s, 0u);
    EXPECT_EQ(m.equations("new one"), "new one = A FUNCTION OF( ) ~ ~ |");
    const tag_expr_node *head = equation_nodes(m.model, sym_entry(m.model, s)->first_equation);
    EXPECT_EQ(expr_node_code(head), A_FUNCTION_OF);
    EXPECT_EQ(head->next, 0);
    EXPECT_EQ(add_sketch_variable(&m.edit, "a"), 0u);  // taken by a variable with an equation
}

}  // namespace
