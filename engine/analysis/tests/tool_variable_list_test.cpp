// The variable lists of tool outputs: causes and uses one level deep after the variable
// itself, the variable alone, all variables in name order, the selection fallback, the
// titles, and the display-run count without runs.
#include "engine/analysis/tool_variable_list.h"

#include <algorithm>
#include <set>

#include "engine/analysis/tests/tool_test_support.h"

namespace {

// Asks tool_variable_list for the names a tool would show for a variable in one small model and
// compares names, order and title. SetUp loads the model anew for each test, with a level that has
// many causes (stock), one whose rate and start value differ (lvl) and an INITIAL variable (once).
// The mode picks causes, uses, the variable, the whole model or the selection; the two flags and
// the optional kind filter then narrow causes and uses. The last test calls the name comparison by
// itself and needs no model.
class ToolVariableList : public ToolModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        ASSERT_TRUE(load({"x = alpha + Beta * c ~~|", "alpha = 1 ~~|", "Beta = 2 ~~|", "c = 3 ~~|", "y = x * 2 ~~|",
                          "z = x + alpha ~~|", "stock = INTEG(y - z + alpha + Beta + c + x + rate1 + rate2, 0) ~~|",
                          "rate1 = 1 ~~|", "rate2 = 2 ~~|", "lvl = INTEG(inflow, start) ~~|", "inflow = 1 ~~|",
                          "start = 2 ~~|", "once = INITIAL(start) ~~|"}));
    }
    std::vector<std::string> list(const std::string &reference, int mode, std::string *title)
    {
        // Both flags are on, so the initial and the dynamic side of a level are listed together.
        return tool_variable_list(model, reference, mode, title, true, true);
    }
};

TEST_F(ToolVariableList, CausesUsesAndTheVariableWithTitles)
{
    struct row {
        const char *reference;
        int mode;
        std::vector<std::string> expect;
        const char *title;
    };
    // Causes come in the order the equation names them, after the variable itself. Mode 17 is none
    // of the listed modes and gives the variable alone, as tool_list_variable does. The constant c
    // has no causes, so its list is just its head.
    const std::vector<row> cases = {
        {"x", tool_list_causes, {"x", "alpha", "Beta", "c"}, "Causes for x"},
        {"alpha", tool_list_uses, {"alpha", "x", "z", "stock"}, "Uses of alpha"},
        {"x", tool_list_variable, {"x"}, "x"},
        {"x", 17, {"x"}, "x"},
        {"c", tool_list_causes, {"c"}, "Causes for c"},
        {"stock", tool_list_causes, {"stock", "y", "z", "alpha", "Beta", "c", "x", "rate1", "rate2"},
         "Causes for stock"},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const row &c = cases[i];
        SCOPED_TRACE(i + 1);
        // A value no case expects, so a title that was not set shows up as a failure.
        std::string title = "unchanged";
        std::vector<std::string> got = list(c.reference, c.mode, &title);
        // uses come in the order of the use list: compare them as a set after the head
        if (c.mode == tool_list_uses && got.size() == c.expect.size()) {
            // The first element stays out of the sort because the variable must lead the list. The
            // size check above ensures that there is a first element to step over.
            std::sort(got.begin() + 1, got.end());
            std::vector<std::string> want = c.expect;
            std::sort(want.begin() + 1, want.end());
            EXPECT_EQ(got, want) << "row " << i + 1;
        } else {
            EXPECT_EQ(got, c.expect) << "row " << i + 1;
        }
        EXPECT_EQ(title, c.title) << "row " << i + 1;
    }
}

TEST_F(ToolVariableList, LevelSidesFollowTheFlags)
{
    std::string title;
    struct row {
        const char *reference;
        bool initial, dynamic;
        std::vector<std::string> expect;
    };
    // For INTEG(inflow, start) the dynamic side is inflow and the initial side is start; with both
    // flags the dynamic one comes first. INITIAL(start) has its cause on the initial side.
    const std::vector<row> cases = {
        {"lvl", false, true, {"lvl", "inflow"}},
        {"lvl", true, false, {"lvl", "start"}},
        {"lvl", true, true, {"lvl", "inflow", "start"}},
        {"once", true, false, {"once", "start"}},
    };
    for (size_t i = 0; i < cases.size(); i++)
        EXPECT_EQ(tool_variable_list(model, cases[i].reference, tool_list_causes, &title, cases[i].initial,
                                     cases[i].dynamic),
                  cases[i].expect)
            << "row " << i + 1;
}

TEST_F(ToolVariableList, TheToolsKindFilterChoosesTheKindsListed)
{
    std::string title;
    // The filter has one byte per kind of variable. Position 4 stands for constants: z has the
    // causes x and alpha, and with that byte 0 the constant alpha drops out.
    const uint8_t no_constants[9] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    EXPECT_EQ(tool_variable_list(model, "z", tool_list_causes, &title, true, true, no_constants),
              (std::vector<std::string>{"z", "x"}));
    // Position 0 stands for levels, so of x, z and stock just the level stock remains. The head
    // alpha stays although it is a constant: the filter does not apply to the variable asked
    // about.
    const uint8_t levels_only[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tool_variable_list(model, "alpha", tool_list_uses, &title, true, true, levels_only),
              (std::vector<std::string>{"alpha", "stock"}));
}

TEST_F(ToolVariableList, AllVariablesInNameOrderIgnoringCase)
{
    std::string title;
    std::vector<std::string> got = list("x", tool_list_all, &title);
    EXPECT_EQ(title, "All Variables");
    std::vector<std::string> ours;
    // The model also holds variables this check does not name, such as rate1 and the control
    // variables added by load, so the known names are picked out before the order is compared.
    for (const std::string &n : got)
        if (n == "alpha" || n == "Beta" || n == "c" || n == "x" || n == "y" || n == "z" || n == "stock")
            ours.push_back(n);
    EXPECT_EQ(ours, (std::vector<std::string>{"alpha", "Beta", "c", "stock", "x", "y", "z"}));
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), compare_var_names_no_case));
    std::set<std::string> once(got.begin(), got.end());
    // The set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(once.size(), got.size());
}

TEST_F(ToolVariableList, NothingSelectedGivesTheVariableAndItsName)
{
    std::string title = "unchanged";
    // With no selection the mode falls back to the variable itself, and the title is its name.
    EXPECT_EQ(list("y", tool_list_selected, &title), (std::vector<std::string>{"y"}));
    EXPECT_EQ(title, "y");
}

TEST_F(ToolVariableList, EmptyReferenceOrNoModelLeavesTitleAlone)
{
    std::string title = "unchanged";
    // An empty reference and a null model both return an empty list before the title is written,
    // so callers keep the title they had.
    EXPECT_TRUE(list("", tool_list_causes, &title).empty());
    EXPECT_TRUE(tool_variable_list(nullptr, "x", tool_list_causes, &title, true, true).empty());
    EXPECT_EQ(title, "unchanged");
    std::string unknown;
    EXPECT_EQ(list("nothing", tool_list_causes, &unknown), (std::vector<std::string>{"nothing"}))
        << "a name that is no symbol stands alone, without causes";
}

TEST_F(ToolVariableList, NoDisplayRunsCountsZero)
{
    // No run has been loaded here, and a null model counts as 0 as well.
    EXPECT_EQ(count_marked_runs(model), 0);
    EXPECT_EQ(count_marked_runs(nullptr), 0);
}

TEST(ToolVariableNames, CompareIgnoresCaseAndSubscripts)
{
    // By character code "B" sorts before "a", so a plain comparison would give the opposite
    // answer.
    EXPECT_TRUE(compare_var_names_no_case("apple", "Banana"));
    EXPECT_FALSE(compare_var_names_no_case("Banana", "apple"));
    // Compared in full, "x[a]" would come before "X[b]". False here shows that the comparison
    // stops at the subscript, where both names are x.
    EXPECT_FALSE(compare_var_names_no_case("x[a]", "X[b]"));
    EXPECT_TRUE(compare_var_names_no_case("", "a"));
}

}  // namespace
