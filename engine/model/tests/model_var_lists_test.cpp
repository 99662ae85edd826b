// Variable lists and trees from a parsed model: element names of subscripted variables,
// typed references, causes and uses trees with pass-through variables, sorting by value
// slot, filtering by kind, units listings and tool variable lists.
#include "engine/model/model_var_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// A causes walk that follows the rate and the initial arguments too.
constexpr tag_causes_walk every_argument{true, true, false};

class VarLists : public ::testing::Test {
protected:
    // no editor block, no new names, names shown as stored
    model_test::parse_scope at_rest;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        // names as stored: no capitals by type, blanks as blanks
        set_preference(&tag_engine_preferences::capitalise_names_by_type, 0);
        set_preference(&tag_engine_preferences::Show_underbar, 0);
        model = new_model(nullptr, 0, 0);
        engine_test::use_model(model);
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (pop_line_input()) {
        }
        engine_test::use_model(nullptr);
        free_model(model, 0);
    }

    // Parses the equations of text (lines separated by line feeds) into the model.
    void parse(const std::string &text)
    {
        input.emplace(text);
        ASSERT_EQ(input->parse(model), 0);
    }
    uint32_t sym(const char *name) const
    {
        std::string text = name;
        uint32_t s = find_symbol(model, text.data(), 0);
        EXPECT_NE(s, 0u) << name;
        return s;
    }
    static std::vector<std::string> names_of(char **names, int32_t n)
    {
        return std::vector<std::string>(names, names + (n > 0 ? n : 0));
    }
    // The variable names of a level of records, "*" marking a repeated one.
    std::vector<std::string> level(const tag_var_node *first) const
    {
        std::vector<std::string> out;
        for (const tag_var_node *n = first; n; n = n->next)
            out.push_back(std::string(symbol_name_text(model, n->sym_off)) + (n->repeated ? "*" : ""));
        return out;
    }
    // What the model check settles for subscripted_model: types and subscript records.
    void check_subscripts()
    {
        for (const char *r : {"r", "s"}) sym_entry(model, sym(r))->type = FVAR;
        for (const char *e : {"a1", "a2", "a3", "b1", "b2"}) sym_entry(model, sym(e))->type = FCONST;
        give_dimensions(sym("v"), {sym("r"), sym("s")}, 6);
        give_dimensions(sym("w"), {sym("r")}, 3);
        sym_entry(model, sym("v"))->type = AUXILIARY;
        sym_entry(model, sym("w"))->type = AUXILIARY;
    }
    void give_dimensions(uint32_t s, const std::vector<uint32_t> &ranges, uint32_t count)
    {
        uint32_t off = hblk_append(model_head(model)->record_pool, sizeof(tag_sub_rec), 0);
        tag_sub_rec *rec = sub_record(model, off);
        rec->element_count = count;
        rec->n_dims = static_cast<int16_t>(ranges.size());
        for (size_t d = 0; d < ranges.size(); d++) rec->ranges[d] = ranges[d];
        sym_entry(model, s)->subscripts = off;
    }
    tag_var_node *chain(const std::vector<tag_var_node *> &records)
    {
        for (size_t i = 0; i + 1 < records.size(); i++) records[i]->next = records[i + 1];
        if (!records.empty()) records.back()->next = nullptr;
        return records.empty() ? nullptr : records.front();
    }

    model_hnd model = nullptr;
    std::optional<model_test::text_lines> input;
};

const char *subscripted_model =
    "r: a1, a2, a3 ~~|\n"
    "s: b1, b2 ~~|\n"
    "v[r,s] = 1 ~~|\n"
    "w[r] = v[r,b1] ~~|\n";

TEST_F(VarLists, ElementNamesFollowModeAndSelection)
{
    parse(subscripted_model);
    check_subscripts();
    uint32_t v = sym("v");
    char **names = nullptr;

    int32_t n = expand_subscript_elements(model, v, &names, 1);
    EXPECT_EQ(names_of(names, n), (std::vector<std::string>{"v[a1,b1]", "v[a1,b2]", "v[a2,b1]", "v[a2,b2]",
                                                            "v[a3,b1]", "v[a3,b2]"}));

    // mode 0 shows only elements chosen for display
    sym_entry(model, sym("a1"))->flags |= sym_flag_element_selected;
    sym_entry(model, sym("a3"))->flags |= sym_flag_element_selected;
    sym_entry(model, sym("b2"))->flags |= sym_flag_element_selected;
    n = expand_subscript_elements(model, v, &names, 0);
    EXPECT_EQ(names_of(names, n), (std::vector<std::string>{"v[a1,b2]", "v[a3,b2]"}));

    // a selected element stands alone, except in mode 2
    tag_workbench_fields *wb = model_workbench(model);
    ASSERT_NE(wb, nullptr);
    wb->sym_off = v;
    wb->selection[0] = sym("a2");
    wb->n_selection = 1;
    n = expand_subscript_elements(model, v, &names, 1);
    EXPECT_EQ(names_of(names, n), (std::vector<std::string>{"v[a2,b1]", "v[a2,b2]"}));
    n = expand_subscript_elements(model, v, &names, 2);
    EXPECT_EQ(n, 6);

    // no element passes the mode 0 filter in the first dimension: nothing
    sym_entry(model, sym("a2"))->flags &= ~sym_flag_element_selected;
    n = expand_subscript_elements(model, v, &names, 0);
    EXPECT_EQ(n, 0);

    n = expand_subscript_elements(model, sym("Time"), &names, 0);
    EXPECT_EQ(names_of(names, n), (std::vector<std::string>{"Time"}));
}

TEST_F(VarLists, TypedReferencesExpandAndLeaveTheWorkbenchAlone)
{
    parse(subscripted_model);
    check_subscripts();
    tag_workbench_fields *wb = model_workbench(model);
    wb->sym_off = sym("w");
    wb->n_selection = 0;
    char **names = nullptr;

    struct row {
        const char *text;
        int mode;
        std::vector<std::string> expected;
    } rows[] = {
        {"v[a2,s]", 1, {"v[a2,b1]", "v[a2,b2]"}},
        {"v[r,b2]", 1, {"v[a1,b2]", "v[a2,b2]", "v[a3,b2]"}},
        {"v[a2]", 1, {"v[a2]"}},            // wrong number of subscripts
        {"v[a2,zz]", 1, {"v[a2,zz]"}},      // not an element or range
        {"nothing[a1]", 1, {"nothing[a1]"}},
        {"w", 2, {"w[a1]", "w[a2]", "w[a3]"}},
        {"w", 1, {"w"}},                    // without subscripts only mode 2 expands
        {"[[", 1, {"[["}},                  // cannot be split
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        int32_t n = expand_variable_reference(model, nullptr, rows[i].text, &names, rows[i].mode);
        EXPECT_EQ(names_of(names, n), rows[i].expected) << "row " << i;
        EXPECT_EQ(model_workbench(model)->sym_off, sym("w")) << "row " << i;
        EXPECT_EQ(model_workbench(model)->n_selection, 0) << "row " << i;
    }
}

TEST_F(VarLists, CausesSkipTheRootAndPassThroughHiddenVariables)
{
    parse("x = x + y + z + y ~~|\n"
          "y = p * q ~~|\n"
          "z = 2 ~~|\n"
          "p = 1 ~~|\n"
          "q = 3 ~~|\n");
    tag_var_node *root = var_node_new(sym("x"), nullptr);
    build_causes_level(model, root, 1, every_argument);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"y", "z", "y*"}));

    // a pass-through variable is replaced by its own causes, appended at the end
    sym_entry(model, sym("y"))->flags |= sym_flag_pass_through;
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    root = var_node_new(sym("x"), nullptr);
    build_causes_level(model, root, 1, every_argument);
    // each of the two records of y is replaced; the second time its causes are repeated
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"z", "p", "q", "p*", "q*"}));

    // with the macro's internals shown, the call stands for its outputs
    constexpr tag_causes_walk with_internals{true, true, true};
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    root = var_node_new(sym("x"), nullptr);
    build_causes_level(model, root, 1, with_internals);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"y", "z", "y*"}));

    // depth 2 expands the children that are not repeated
    build_causes_level(model, root, 2, with_internals);
    EXPECT_EQ(level(root->children->children), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(root->children->next->next->children, nullptr);
}

TEST_F(VarLists, CausesOfStockFollowTheArgumentOptions)
{
    parse("s = INTEG(inflow, start) ~~|\n"
          "inflow = 1 ~~|\n"
          "start = 5 ~~|\n");
    struct row {
        uint8_t rates, initials;
        std::vector<std::string> expected;
    } rows[] = {{1, 1, {"inflow", "start"}}, {1, 0, {"inflow"}}, {0, 1, {"start"}}, {0, 0, {}}};
    for (size_t i = 0; i < std::size(rows); i++) {
        clear_symbol_flags(model, sym_flag_in_tree);
        tag_var_node *root = var_node_new(sym("s"), nullptr);
        build_causes_level(model, root, 1, tag_causes_walk{rows[i].rates != 0, rows[i].initials != 0, false});
        EXPECT_EQ(level(root->children), rows[i].expected) << "row " << i;
    }
}

TEST_F(VarLists, UsesComeFromTheUseListsAndPassThroughHiddenUsers)
{
    parse("a = 1 ~~|\nb = a ~~|\nh = a ~~|\nc = h ~~|\nd = h ~~|\n");
    // the use lists a model check leaves: a count followed by symbol offsets
    tag_model_block *mb = model_head(model);
    mb->uses_block = hblk_create(0, 0, 0);
    auto give_users = [&](uint32_t s, std::vector<uint32_t> users) {
        uint32_t off = hblk_append(model_head(model)->uses_block, 4 * (users.size() + 1), 0);
        uint32_t *p = hblk_ptr(model_head(model)->uses_block, off);
        p[0] = static_cast<uint32_t>(users.size());
        for (size_t i = 0; i < users.size(); i++) p[i + 1] = users[i];
        sym_entry(model, s)->uses = off;
    };
    give_users(sym("a"), {sym("b"), 0, sym("h")});
    give_users(sym("h"), {sym("c"), sym("d")});

    tag_var_node *root = var_node_new(sym("a"), nullptr);
    build_uses_level(model, root, 1, false);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"b", "h"}));

    sym_entry(model, sym("h"))->flags |= sym_flag_pass_through;
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    root = var_node_new(sym("a"), nullptr);
    build_uses_level(model, root, 1, false);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"b", "c", "d"}));

    // a hidden user without users of its own just goes
    give_users(sym("h"), {});
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    root = var_node_new(sym("a"), nullptr);
    build_uses_level(model, root, 1, false);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"b"}));

    // a corrupt count is no list
    hblk_ptr(model_head(model)->uses_block, static_cast<uint32_t>(sym_entry(model, sym("a"))->uses))[0] = 1000000;
    root = var_node_new(sym("a"), nullptr);
    build_uses_level(model, root, 1, false);
    EXPECT_EQ(root->children, nullptr);
}

TEST_F(VarLists, SortOrdersBySlotWithStringsThenLookupsLast)
{
    parse("a = 1 ~~|\nb = 2 ~~|\nc = 3 ~~|\nt = 4 ~~|\nL((0,0),(1,1)) ~~|\n");
    auto set = [&](const char *name, int type, int64_t slot) {
        sym_entry(model, sym(name))->type = static_cast<uint8_t>(type);
        sym_entry(model, sym(name))->first_slot = slot;
    };
    set("a", AUXILIARY, 7);
    set("b", AUXILIARY, 3);
    set("c", CONSTANT, 5);
    set("t", STRING_VARIABLE, 1);
    set("L", LOOKUP, 0);

    tag_var_node *one = var_node_new(sym("a"), nullptr);
    EXPECT_EQ(sort_var_list(model, one, nullptr), one);

    tag_var_node *list = chain({var_node_new(sym("L"), nullptr), var_node_new(sym("a"), nullptr),
                                var_node_new(sym("t"), nullptr), var_node_new(sym("b"), nullptr),
                                var_node_new(sym("c"), nullptr)});
    EXPECT_EQ(level(sort_var_list(model, list, nullptr)), (std::vector<std::string>{"b", "c", "a", "t", "L"}));

    // the same slot twice becomes one record; a later repeated record gives way
    tag_var_node *b2 = var_node_new(sym("b"), nullptr);
    b2->repeated = 1;
    list = chain({var_node_new(sym("b"), nullptr), var_node_new(sym("a"), nullptr), b2});
    EXPECT_EQ(level(sort_var_list(model, list, nullptr)), (std::vector<std::string>{"b", "a"}));

    // an exclude list ending with an auxiliary drops the others in it, lookups stay
    list = chain({var_node_new(sym("a"), nullptr), var_node_new(sym("b"), nullptr), var_node_new(sym("L"), nullptr)});
    tag_var_node *exclude = var_node_new(sym("a"), nullptr);
    EXPECT_EQ(level(sort_var_list(model, list, exclude)), (std::vector<std::string>{"b", "L"}));
    list = chain({var_node_new(sym("a"), nullptr), var_node_new(sym("L"), nullptr)});
    exclude = var_node_new(sym("L"), nullptr);
    EXPECT_EQ(level(sort_var_list(model, list, exclude)), (std::vector<std::string>{"a"}));
    exclude = var_node_new(sym("a"), nullptr);
    tag_var_node *pair = chain({var_node_new(sym("a"), nullptr), var_node_new(sym("a"), nullptr)});
    EXPECT_EQ(sort_var_list(model, pair, exclude), nullptr);

    // names that cannot be resolved leave the list as it came
    char t1[] = "unknown one", t2[] = "unknown two";
    tag_var_node *first = var_node_new(0, t1);
    tag_var_node *second = var_node_new(0, t2);
    list = chain({first, second});
    EXPECT_EQ(sort_var_list(model, list, nullptr), first);
    EXPECT_EQ(first->next, second);
}

TEST_F(VarLists, FlattenSplicesChildrenOfUnlistedRecords)
{
    parse("x = y + L(1) ~~|\ny = 1 ~~|\nL((0,0),(1,1)) ~~|\nk = 2 ~~|\n");
    uint8_t kinds[var_kind_count] = {1, 1, 1, 1, 1, 0, 1, 1, 1};  // lookups not listed
    uint32_t lookup = sym("L");
    sym_entry(model, lookup)->type = LOOKUP;  // as the model check settles it
    // root -> [L -> [k, L2 -> [y]], x]
    tag_var_node *root = var_node_new(0, nullptr);
    tag_var_node *l1 = var_node_new(lookup, nullptr);
    tag_var_node *l2 = var_node_new(lookup, nullptr);
    tag_var_node *x = var_node_new(sym("x"), nullptr);
    root->children = chain({l1, x});
    l1->children = chain({var_node_new(sym("k"), nullptr), l2});
    l2->children = var_node_new(sym("y"), nullptr);
    flatten_var_tree(model, root, kinds);
    EXPECT_EQ(level(root->children), (std::vector<std::string>{"k", "y", "x"}));
    EXPECT_TRUE(root->children->spliced);
    EXPECT_FALSE(x->spliced);
}

TEST_F(VarLists, EquationUnitsListEachVariableOnce)
{
    parse("c = a + b * a ~ Widgets ~|\na = 1 ~ Widgets ~|\nb = 2 ~ Dmnl ~|\n");
    set_output_destination(256, 256, 0, output_to_memory, nullptr, nullptr);
    uint32_t c = sym("c");
    list_equation_units(model, equation_nodes(model, sym_entry(model, c)->first_equation));
    std::vector<std::string> out;
    for (tag_var_node *line = output_lines(); line; line = line->next) out.push_back(line->text);
    EXPECT_EQ(out, (std::vector<std::string>{"c  -->  Widgets", "a  -->  Widgets", "b  -->  Dmnl"}));
}

TEST_F(VarLists, ToolListOfAllVariablesAndTheWorkbenchFallback)
{
    parse(subscripted_model);
    check_subscripts();
    tag_var_node *root = nullptr;
    const char *title = nullptr;
    const uint8_t kinds[var_kind_count] = {1, 0, 1, 1, 0, 1, 1, 1, 1};  // no auxiliaries, no constants
    int32_t n = list_tool_variables(model, &root, 3, &title, kinds);
    std::vector<std::string> texts;
    for (tag_var_node *r = root; r; r = r->next) {
        ASSERT_EQ(r->n_elements, 1u);
        texts.push_back(r->element_names[0]);
    }
    // the ranges and their elements, in name order
    EXPECT_EQ(n, static_cast<int32_t>(texts.size()));
    EXPECT_EQ(texts, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "r", "s"}));
    EXPECT_STREQ(title, GetResourceString(msg_title_all_variables));

    // no sketch view: the view modes fall back to the workbench variable
    model_workbench(model)->sym_off = sym("w");
    root = nullptr;
    EXPECT_EQ(list_tool_variables(model, &root, 4, &title, kinds), 0);
    EXPECT_EQ(root->sym_off, sym("w"));
    EXPECT_EQ(root->n_elements, 0u);  // mode 0: no element chosen for display

    char *buffer = nullptr, *first = nullptr;
    char **pair = nullptr;
    ASSERT_EQ(variable_name_pair(model, nullptr, &buffer, &first, &pair), 1);
    EXPECT_EQ(first, buffer + 1);
    EXPECT_EQ(first[0], 0);
    EXPECT_STREQ(pair[0], "w");
    EXPECT_STREQ(pair[1], "w");
    EXPECT_NE(pair[0], pair[1]);
    take_delivered_messages();
    EXPECT_EQ(variable_name_pair(model, "no such thing", &buffer, &first, &pair), 0);
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 8);
}

}  // namespace
