// A lookup's range and points read in one go (scan_lookup_body): real model text through
// the driver stores the text as typed and the tree the tokens one by one make, which a
// twin of each text shows: the same lookup with its ")" on the next line, which the
// one-go read declines. Forms it declines store what they say too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/text_path.h"
#include "engine/model/tests/model_test_support.h"

namespace {

class LookupBody : public ::testing::Test {
protected:
    model_hnd model = nullptr;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { model = new_model(nullptr, 1, 0); }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        free_model(model, 0);
    }

    // Parses the lines into a new model: the driver's result.
    int parse(const std::vector<std::string> &lines)
    {
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        model_test::text_lines text(lines);
        return text.parse(model);
    }
    uint32_t first_equation(const char *name)
    {
        std::string writable = name;
        uint32_t sym = find_symbol(model, writable.data(), 0);
        return sym ? sym_entry(model, sym)->first_equation : 0;
    }
    // Every node of the tree from n as code:payload, children in brackets, as stored.
    static std::string dump(const tag_expr_node *n)
    {
        std::string s = std::to_string(n->code);
        if (expr_node_is_leaf(n)) s += ":" + std::to_string(n->payload);
        else if (n->child) s += "(" + dump(n + n->child) + ")";
        if (n->next) s += "," + dump(n + n->next);
        return s;
    }
    // The NUMBER leaves of the tree from n, child before next.
    static std::string numbers(const tag_expr_node *n)
    {
        std::string s;
        if (expr_node_code(n) == NUMBER) {
            char text[32];
            snprintf(text, sizeof text, "%g ", expr_node_number(n));
            s = text;
        } else if (!expr_node_is_leaf(n) && n->child) {
            s = numbers(n + n->child);
        }
        return n->next ? s + numbers(n + n->next) : s;
    }
};

struct lookup_case {
    int row;
    const char *line;     // the lookup's line, a blank before its last ")"; " ~ Dmnl ~|" ends the item
    const char *text;     // its stored text (numbers as the floats print); null: as typed
    const char *numbers;  // its numbers as stored: the corners, then each point; null: a parse error
};

TEST_F(LookupBody, StoresTheTextAsTypedAndTheTreeOfItsTokens)
{
    const lookup_case cases[] = {
        // read in one go
        {1, "t([(0,-1)-(2,+3)],(0,-1),( 1.5 , 2 ),(2,3) )", nullptr, "0 -1 2 3 0 -1 1.5 2 2 3 "},
        {2, "t(\t[ ( 0 , 1 ) -   ( 10 , 20 ) ] ,\t(0,1) ,  (10,20)  )", nullptr, "0 1 10 20 0 1 10 20 "},
        {3, "t([(-0,0)-(.5,1.)],(-0,0),(.5,1.) )", "t([(-0,0)-(0.5,1)],(-0,0),(0.5,1) )", "-0 0 0.5 1 -0 0 0.5 1 "},
        {4, "t([(0,0)-(16777216,1)],(0.00000000001,0),(123456789012,1) )",
         "t([(0,0)-(16777216,1)],(1e-11,0),(1.2345679e+11,1) )", "0 0 1.67772e+07 1 1e-11 0 1.23457e+11 1 "},
        {5, "t([(0,1)-(1,2)],(0,1),(1,2) ) {after}", nullptr, "0 1 1 2 0 1 1 2 "},
        {6, "t( [(0,1)-(1,2)],(0,1),(1,2) )", nullptr, "0 1 1 2 0 1 1 2 "},
        // declined: taken token by token
        {7, "t([(0,0)-(1e1,1)],(0,0),(1E1,1) )", "t([(0,0)-(10,1)],(0,0),(10,1) )", "0 0 10 1 0 0 10 1 "},
        {8, "t([(0,0)-(1,1)],(0,0){inside},(1,1) )", nullptr, "0 0 1 1 0 0 1 1 "},
        {9, "t([(0,0)-(1,1),(0,1)],(0,0),(1,1) )", nullptr, "0 0 1 1 0 1 0 0 1 1 "},
        {10, "t([(0,0)-(1,1)] , (0,0) , (1,1) , )", nullptr, nullptr},
        {11, "t([(0,0)->(1,1)],(0,0),(1,1) )", nullptr, nullptr},
    };
    for (const lookup_case &c : cases) {
        SCOPED_TRACE(c.row);
        const std::string line = c.line;
        const int result = parse({line + " ~ Dmnl ~|"});
        // the twin: the line ends at the blank before the lookup's last ")", so that every
        // offset in the stored text stays where it was
        const size_t close = line.rfind(" )");
        ASSERT_NE(close, std::string::npos);
        const std::vector<std::string> twin = {line.substr(0, close), line.substr(close + 1) + " ~ Dmnl ~|"};
        if (!c.numbers) {
            EXPECT_NE(result, 0);
            EXPECT_EQ(parse(twin), result);
            continue;
        }
        ASSERT_EQ(result, 0);
        uint32_t eq = first_equation("t");
        ASSERT_NE(eq, 0u);
        EXPECT_EQ(equation_record_text(model, eq), c.text ? c.text : c.line);
        EXPECT_EQ(numbers(equation_nodes(model, eq)), c.numbers);
        const std::string tree = dump(equation_nodes(model, eq));

        ASSERT_EQ(parse(twin), 0);
        eq = first_equation("t");
        ASSERT_NE(eq, 0u);
        EXPECT_EQ(dump(equation_nodes(model, eq)), tree);
    }
}

// What follows the lookup's ")" on its line is read on from where the points ended: the
// units and the next item on the same line.
TEST_F(LookupBody, TheLineReadsOnBehindThePoints)
{
    ASSERT_EQ(parse({"t([(0,0)-(1,1)],(0,0),(1,1)) ~ Widget ~| u = t(0.5) ~ Widget ~|"}), 0);
    const uint32_t eq = first_equation("u");
    ASSERT_NE(eq, 0u);
    EXPECT_EQ(equation_record_text(model, eq), "u = t(0.5)");
    std::string unit = "-Widget";
    EXPECT_NE(find_symbol(model, unit.data(), 0), 0u);
}

}  // namespace
