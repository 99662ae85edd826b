/*
 * Checks wildcard matching, the building of element names for subscripted variables, the
 * conversion of output lines into list records, and the filter by variable kind. The tests are
 * independent and need no fixture. Those that build names or records finish with scratch_free_all,
 * so results are compared before it and their pointers must not be used afterwards.
 */
#include "engine/runtime/var_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"

// Matching ignores case and must cover the whole text. Row 19 shows the limit of the search: "*"
// settles on the first "ab", "?" takes "z", and "C" then fails against "a"; the later "abqc",
// which would fit, is not tried.
TEST(VarList, WildcardMatch)
{
    struct {
        int row;
        const char *text;
        const char *pattern;
        int expected;
    } const cases[] = {
        {1, "Population", "POP*", 1},
        {2, "pop", "POP*", 1},
        {3, "pop", "P?P", 1},
        {4, "poop", "P?P", 0},
        {5, "box", "*X", 1},
        {6, "boxes", "*X", 0},
        {7, "A", "A*?", 1},          // a "?" after "*" may match nothing
        {8, "birth rate", "*RATE", 1},
        {9, "rate of birth", "*RATE", 0},
        {10, "stock", "STOCK", 1},
        {11, "stocks", "STOCK", 0},
        {12, "stoc", "STOCK", 0},
        {13, "", "*", 1},
        {14, "", "", 1},
        {15, "x", "", 0},
        {16, "growth rate", "G*H*E", 1},
        {17, "a-b-c", "*-C", 1},      // the first "-" fails at the end, the search moves on
        {18, "xaby", "*AB?", 1},
        // After a "*", the first place that matches up to the next wildcard is kept.
        {19, "xabzabqc", "*AB?C", 0},
        {20, "\xc3\xa9t\xc3\xa9", "?T?", 1},   // "?" takes a whole UTF-8 character
        {21, "\xc3\xa9t\xc3\xa9", "\xc3\xa9T*", 1},  // multi-byte literal
        {22, "\xc3\xa9t\xc3\xa8", "*T\xc3\xa9", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(wildcard_match(c.text, c.pattern), c.expected);
    }
}

// Names come out like nested loops with the first dimension outermost. For sizes 3 and 2, the name
// at index i * 2 + j joins element i of the first with element j of the second, so index 3 is
// v[a2,b2].
TEST(VarList, ElementNamesCombineLastDimensionFastest)
{
    const char *a[] = {"a1", "a2", "a3"};
    const char *b[] = {"b1", "b2"};
    tag_dim_elements dims[] = {{a, 3}, {b, 2}};
    char **names = nullptr;
    ASSERT_EQ(var_element_names("v", dims, 2, &names), 6);
    std::vector<std::string> got(names, names + 6);
    EXPECT_EQ(got, (std::vector<std::string>{"v[a1,b1]", "v[a1,b2]", "v[a2,b1]", "v[a2,b2]", "v[a3,b1]",
                                             "v[a3,b2]"}));

    // Element names of very different lengths still fit the text area.
    const char *c[] = {"x", "a much longer element name"};
    tag_dim_elements uneven[] = {{c, 2}, {c, 2}};
    ASSERT_EQ(var_element_names("stock", uneven, 2, &names), 4);
    EXPECT_STREQ(names[3], "stock[a much longer element name,a much longer element name]");
    EXPECT_STREQ(names[1], "stock[x,a much longer element name]");

    // Without dimensions the variable itself is the one element, written without brackets.
    ASSERT_EQ(var_element_names("plain", nullptr, 0, &names), 1);
    EXPECT_STREQ(names[0], "plain");

    // One empty dimension makes the product 0. names still points to the previous result, so the
    // null below proves the call resets it.
    tag_dim_elements empty[] = {{a, 3}, {b, 0}};
    EXPECT_EQ(var_element_names("v", empty, 2, &names), 0);
    EXPECT_EQ(names, nullptr);
    scratch_free_all();
}

TEST(VarList, LinesBecomeListRecords)
{
    // Writable arrays, as the nodes take a non-const text.
    char first[] = "stock[a]";
    char second[] = "flow";
    tag_var_node *one = var_node_new(40, first);
    tag_var_node *two = var_node_new(88, second);
    one->next = two;
    // The records are converted in place: the same head comes back and the links stay.
    ASSERT_EQ(var_list_from_lines(one), one);
    for (tag_var_node *node : {one, two}) {
        ASSERT_EQ(node->n_elements, 1u);
        // Compares addresses: the one element name is the node's own text, not a copy.
        EXPECT_EQ(node->element_names[0], node->text);
        EXPECT_EQ(node->children, nullptr);
        EXPECT_EQ(node->repeated, 0);
    }
    EXPECT_EQ(two->sym_off, 88u);
    EXPECT_EQ(var_list_from_lines(nullptr), nullptr);
    scratch_free_all();
}

TEST(VarList, KindFilter)
{
    // All zero means that no kind is chosen.
    uint8_t kinds[var_kind_count] = {};

    // Subscript elements and ranges are always listed; unknown types never.
    for (int type : {0, 131, 132}) EXPECT_EQ(var_type_listed(type, kinds), 1) << type;
    for (int type : {8, 17, 5, 26, 27, 99}) EXPECT_EQ(var_type_listed(type, kinds), 0) << type;
    // Even with every kind chosen, a type without an option stays out.
    EXPECT_EQ(var_type_listed(99, every_var_kind), 0);

    // Maps the index in the kinds array to the types it lets through; options 1 and 4 each cover
    // two types.
    struct {
        int option;
        std::vector<int> types;
    } const options[] = {{0, {8}}, {1, {15, 17}}, {2, {5}}, {3, {22}}, {4, {23, 24}},
                         {5, {26}}, {6, {28}}, {7, {29}}};
    for (const auto &o : options) {
        // Clears the option of the round before, so that exactly one is on.
        memset(kinds, 0, sizeof kinds);
        kinds[o.option] = 1;
        for (int type : {5, 8, 15, 17, 22, 23, 24, 26, 28, 29}) {
            // Checks refusals as well as hits: option 4 must list 23 and 24 and turn down the
            // other eight types.
            bool expected = std::find(o.types.begin(), o.types.end(), type) != o.types.end();
            EXPECT_EQ(var_type_listed(type, kinds), expected ? 1 : 0) << "option " << o.option << " type " << type;
        }
    }
}
