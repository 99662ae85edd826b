// Loops and trees of a model that calls a macro: with the macro's insides hidden (the
// default) the call counts as one variable and the variables its expansion makes are not
// listed; shown, they are variables of their own.
#include "engine/analysis/loops.h"
#include "engine/runtime/tests/shared/set_preference.h"

#include "engine/analysis/tests/tree_test_support.h"

namespace {

class MacroInternals : public TreeModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        // SMOOTH is a library macro: its expansion makes the level #perceived population>SMOOTH#
        ASSERT_TRUE(load({"Population = INTEG(births, 100) ~~|", "births = perceived population * 0.03 ~~|",
                          "perceived population = SMOOTH(Population, 3) ~~|"}));
    }
    // The tree of variable, of type to depth.
    std::string tree(const char *variable, int type, int depth)
    {
        workbench(variable);
        return build(settings(type, depth));
    }
};

TEST_F(MacroInternals, HiddenByDefaultTheCallIsOneVariable)
{
    workbench("Population");
    EXPECT_EQ(run(tool("Loops")), "Loop Number 1 of length 2\n"
                                  "  Population\n"
                                  "       perceived population\n"
                                  "       births");
    struct row {
        int n;
        const char *variable;
        int type, depth;
        const char *expected;
    };
    const row rows[] = {
        {1, "perceived population", 0, 1, "perceived population[Population]"},
        {2, "Population", 1, 1, "Population[perceived population]"},
        {3, "births", 0, 2, "births[perceived population[Population]]"},
        {4, "Population", 1, 2, "Population[perceived population[births]]"},
    };
    for (const row &r : rows) EXPECT_EQ(tree(r.variable, r.type, r.depth), r.expected) << r.n;
}

TEST_F(MacroInternals, ShownTheExpansionsVariablesAreListed)
{
    set_preference(&tag_engine_preferences::show_macro_internals, 1);
    workbench("Population");
    std::string loops = run(tool("Loops"));
    EXPECT_NE(loops.find("#perceived population>SMOOTH#"), std::string::npos) << loops;
    EXPECT_NE(tree("perceived population", 0, 1).find("#perceived population>SMOOTH#"), std::string::npos);
    EXPECT_NE(tree("Population", 1, 1).find("#perceived population>SMOOTH#"), std::string::npos);
}

}  // namespace
