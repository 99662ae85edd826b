// The variables page's filter on a real model text: types, the unplaced box, groups, names
// starting with "#", the history list and the item picked for a typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/model_block.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/output/variable_list_filter.h"

namespace {

// Two groups; Stock and Flow on the one view, the rest unplaced.
const char *model_text = R"({UTF-8}
********************************************************
	.Stocks
********************************************************~
		|

Stock = INTEG(Flow, 100)
	~	widgets
	~		|

Flow = Rate * Stock
	~	widgets/Month
	~		|

********************************************************
	.Inputs
********************************************************~
		|

Rate = 0.1
	~	1/Month
	~		|

start value = INITIAL(Stock)
	~	widgets
	~		|

effect((0,0),(1,2))
	~	Dmnl
	~		|

INITIAL TIME = 0
	~	Month
	~		|

FINAL TIME = 10
	~	Month
	~		|

TIME STEP = 1
	~	Month
	~		|

SAVEPER = TIME STEP
	~	Month
	~		|

\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Main
$192-192-192,0,Helvetica|12||0-0-0|128-0-0|0-128-0|0-0-128|64-64-64|96,96,100,0
10,1,Stock,300,200,80,40,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,Flow,400,230,40,11,8,3,0,0,-1,0,0,0,0,0,0,0,0,0
///---\\\
:L<%^E!@
)";

using names = std::vector<wxString>;

std::string joined(const names &list)
{
    std::string out;
    for (const wxString &name : list) out += std::string(name.utf8_str()) + "|";
    return out;
}

class VariableListFilter : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session_install();
        preferences.begin();
        started = engine_start(0, 1, "-N", 0) > 0;
        preferences.end();
    }
    void SetUp() override
    {
        preferences.use();
        ASSERT_TRUE(started);
        std::ofstream(temp.file("m.mdl")) << model_text;
        std::string path = temp.file("m.mdl");
        model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
    }
    static bool started;
    static inline suite_preferences preferences;
    test_support::temp_folder temp{"variable_filter"};
    model_hnd model = nullptr;
};
bool VariableListFilter::started = false;

tag_variable_filter only(std::initializer_list<variable_box> boxes)
{
    tag_variable_filter f;
    for (bool &on : f.on) on = false;
    for (variable_box b : boxes) f.on[b] = true;
    return f;
}

TEST_F(VariableListFilter, TypesNamesGroupsAndPlacement)
{
    tag_variable_filter all;
    tag_variable_filter text_rate = all;
    text_rate.text = wxS("RAT");
    tag_variable_filter inputs = all;
    inputs.group = wxS(".inputs");  // group names keep their dot
    tag_variable_filter stocks = all;
    stocks.group = wxS(".STOCKS");
    struct row {
        int n;
        tag_variable_filter filter;
        names expected;
    } rows[] = {
        // symbol-list order (by name); the time names are constants and auxiliaries too
        {1, only({box_levels}), {wxS("Stock")}},
        {2, only({box_constants}), {wxS("FINAL TIME"), wxS("INITIAL TIME"), wxS("Rate"), wxS("TIME STEP")}},
        {3, only({box_lookups}), {wxS("effect")}},
        {4, only({box_initials}), {wxS("start value")}},
        {5, text_rate, {wxS("Rate")}},
        // a group filter keeps the variables of no group (Time)
        {6, inputs,
         {wxS("effect"), wxS("FINAL TIME"), wxS("INITIAL TIME"), wxS("Rate"), wxS("SAVEPER"), wxS("start value"),
          wxS("Time"), wxS("TIME STEP")}},
        {7, stocks, {wxS("Flow"), wxS("Stock"), wxS("Time")}},
        // not on any view: every listed type except those two that the view shows
        {8, only({box_unplaced}),
         {wxS("effect"), wxS("FINAL TIME"), wxS("INITIAL TIME"), wxS("Rate"), wxS("SAVEPER"), wxS("start value"),
          wxS("TIME STEP")}},
        {9, only({}), {}},
    };
    for (const row &r : rows) {
        // symbol-list order ignores case, so compare sorted
        names got = filter_variable_names(model, 0, r.filter, {}), expected = r.expected;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(joined(got), joined(expected)) << "row " << r.n;
    }
}

TEST_F(VariableListFilter, HistoryListsEveryEntryInOrder)
{
    tag_variable_filter all;
    names history = {wxS("Stock"), wxS("Rate"), wxS("Stock"), wxS("nothing such"), wxS("Flow[a]")};
    EXPECT_EQ(joined(filter_variable_names(model, 2, all, history)), "Stock|Rate|Stock|Flow|");
    EXPECT_TRUE(filter_variable_names(nullptr, 0, all, {}).empty());
}

TEST(VariableListPick, ExactThenPrefixIgnoringCase)
{
    names items = {wxS("rate of flow"), wxS("Rate"), wxS("stock")};
    struct row {
        int n;
        const wchar_t *text;
        int expected;
    } rows[] = {{1, L"RATE", 1}, {2, L"ra", 0}, {3, L"", 0}, {4, L"st", 2}, {5, L"zz", -1}};
    for (const row &r : rows) EXPECT_EQ(variable_list_pick(items, wxString(r.text)), r.expected) << "row " << r.n;
    EXPECT_EQ(variable_list_pick({}, wxS("")), -1);
}
}  // namespace
