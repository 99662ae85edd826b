// The workbench variable set from text, its text form, and the variable picker's lists.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/session/workbench.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

// Loads a small model into a session and drives the workbench through it: a variable is set from
// text, read back as text, and variables are listed by range, group, wildcard or category. The
// fixture writes and loads the model afresh for every test and then adds the subscripts by hand.
// Listing calls leave their result in the engine, and shown() reads it afterwards, so it has to
// follow the call under test. Tests that must show that nothing changed first set "flow" and
// compare the text form at the end.
const char *model_text =
    "{UTF-8}\n"
    "region= 1\n\t~\t\n\t~\t\t|\n\n"
    "sub region= 1\n\t~\t\n\t~\t\t|\n\n"
    "north= 1\n\t~\t\n\t~\t\t|\n\n"
    "sales= 1\n\t~\t\n\t~\t\t|\n\n"
    "local sales= 2\n\t~\t\n\t~\t\t|\n\n"
    "Stock= INTEG(flow, 1)\n\t~\t\n\t~\t\t|\n\n"
    "flow= 2\n\t~\t\n\t~\t\t|\n\n"
    "Stock average= Stock\n\t~\t\n\t~\t\t|\n\n"
    "********************************************************\n\t.Control\n"
    "********************************************************~\n\t\t\n\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n";

class Workbench : public session_test::session_fixture {
protected:
    temp_folder folder{"wbench"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    void SetUp() override
    {
        session_fixture::SetUp();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the classic road: the engine keeps the workbench variable
        std::string path = folder.file("w.mdl");
        write_file(path, model_text);
        model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        use(model);
        // the equation language here keeps variables scalar: give two of them one
        // subscript dimension by hand (region and its subrange sub region)
        subscript(sym("sales"), sym("region"));
        subscript(sym("local sales"), sym("sub region"));
        // north was loaded as a variable with an equation; its type is overwritten here, and the
        // text tests then use it between brackets, as in sales[north].
        sym_entry(model, sym("north"))->type = 0;
        // Messages from the load are taken and dropped, so that a test that checks delivered
        // messages does not find them among its own.
        take_delivered_messages();
    }
    // Makes range a range symbol and gives var a subscript record with one dimension and one
    // element. The record is appended to the model's pool first and reached through hblk_ptr
    // afterwards; the symbol keeps the pool's index, not the pointer.
    void subscript(uint32_t var, uint32_t range)
    {
        sym_entry(model, range)->type = FVAR;
        sym_entry(model, range)->range_record = 0;
        tag_hblk_head **pool = model_head(model)->record_pool;
        uint32_t rec = hblk_append(pool, sub_rec_bytes, 0);
        auto *s = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, rec));
        s->n_dims = 1;
        s->element_count = 1;
        s->ranges[0] = range;
        sym_entry(model, var)->subscripts = rec;
    }
    void TearDown() override
    {
        // The wildcard test leaves the filter at 2 when its loop ends. Resetting it here also
        // covers a test that an ASSERT cut short.
        set_preference(&tag_engine_preferences::variable_list_filter, 0);
        session_fixture::TearDown();
    }
    uint32_t sym(const char *name)
    {
        // The copy gives find_symbol a writable buffer, which a string literal could not.
        std::string n = name;
        return find_symbol(model, n.data(), 0);
    }
    // Returns the last listing as a set, so the tests do not depend on its order. A name listed
    // twice would not show here; only the counts returned by the listing calls could reveal it.
    static std::set<std::string> shown()
    {
        char **names = nullptr;
        int n = shown_variable_names(&names);
        return std::set<std::string>(names, names + n);
    }
    // Returns the engine's result unchanged: 1 for a variable that was set, but the number of
    // variables when the text names a group, as "control" gives 4.
    int set(const char *text, int mode = 0, int normalise = 1)
    {
        return set_workbench_variable_from_text(text, 0, -1, mode, 1, normalise, nullptr);
    }
};

TEST_F(Workbench, TextSetsTheVariable)
{
    // the element typed after a name does not become the selection: its whole range does
    struct {
        const char *text;
        int normalise;
        const char *expected;
    } cases[] = {{"Stock", 1, "Stock"},
                 {"(flow)", 1, "flow"},
                 {"<Stock average>", 1, "Stock average"},
                 {"stock_average", 0, "Stock average"},
                 {"sales[north]", 1, "sales[region]"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Checking the text form proves which symbol was found: "stock_average" has to come back
        // in the model's own spelling, "Stock average", even with normalise 0.
        ASSERT_EQ(set(cases[i].text, 0, cases[i].normalise), 1) << i;
        EXPECT_STREQ(format_workbench_variable(0), cases[i].expected) << i;
    }
}

TEST_F(Workbench, UnknownOrEmptyTextChangesNothing)
{
    ASSERT_EQ(set("flow"), 1);
    // An unknown name returns 1 and empty text 0, yet neither may change the variable, so the
    // result alone proves nothing and the text form is compared at the end.
    EXPECT_EQ(set("no such thing"), 1);
    EXPECT_EQ(set(""), 0);
    EXPECT_EQ(set("()"), 0);
    EXPECT_EQ(set("region"), 1) << "a range with mode 0 is not a variable";
    EXPECT_STREQ(format_workbench_variable(0), "flow");
}

TEST_F(Workbench, RangeAndGroupListTheirVariables)
{
    ASSERT_EQ(set("flow"), 1);
    // Mode 1 accepts the range name that mode 0 does not take as a variable, and lists what is
    // subscripted by it.
    EXPECT_EQ(set("region", 1), 1);
    EXPECT_EQ(shown(), std::set<std::string>{"sales"}) << "a variable of a subrange of another family is not listed";
    int n = set("control");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(shown(), (std::set<std::string>{"INITIAL TIME", "FINAL TIME", "SAVEPER", "TIME STEP"}));
    EXPECT_STREQ(format_workbench_variable(0), "flow") << "listing leaves the workbench variable";
}

TEST_F(Workbench, WildcardAndCategoryLists)
{
    // Matching ignores case, and the star also stands for no characters at all, so "Stock" itself
    // counts along with "Stock average".
    EXPECT_EQ(find_variables_matching(model, "stock*", 0, 0), 2);
    EXPECT_EQ(shown(), (std::set<std::string>{"Stock", "Stock average"}));
    EXPECT_EQ(find_variables_matching(model, "?low", 0, 0), 1);
    files_test::loud loud;
    // With no match both calls return 0; the last argument decides whether message 1946 is
    // delivered (0) or nothing is (1).
    EXPECT_EQ(find_variables_matching(model, "zz*", 0, 0), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1946));
    EXPECT_EQ(find_variables_matching(model, "zz*", 0, 1), 0);
    EXPECT_TRUE(take_delivered_messages().empty());

    EXPECT_EQ(list_variables_of_category(model, 1), 1);  // levels
    EXPECT_EQ(shown(), std::set<std::string>{"Stock"});

    // a redefined symbol is left out only by filter 2; a deleted one by 0 and 2
    sym_entry(model, sym("flow"))->flags |= sym_flag_redefine;
    sym_entry(model, sym("Stock average"))->flags |= sym_flag_delete;
    // Filter 0 lists flow but not Stock average, filter 1 lists both and filter 2 neither.
    for (int filter : {0, 1, 2}) {
        set_preference(&tag_engine_preferences::variable_list_filter, static_cast<uint8_t>(filter));
        find_variables_matching(model, "*o*", 0, 1);
        std::set<std::string> names = shown();
        EXPECT_EQ(names.count("flow"), filter == 2 ? 0u : 1u) << filter;
        EXPECT_EQ(names.count("Stock average"), filter == 1 ? 1u : 0u) << filter;
    }
}

}  // namespace
