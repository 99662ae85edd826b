// The counts of a model's variables by kind, without Time and the four time settings every
// model carries.
#include <gtest/gtest.h>

#include "engine/model/tests/slots_test_model.h"
#include "engine/model/variable_counts.h"

namespace {

using VariableCounts = SlotsModel;

TEST_F(VariableCounts, CountsWhatTheModellerWrote)
{
    // Each of the ten definitions belongs to exactly one count: 1 level, 4 auxiliaries, 2
    // constants, 1 initial, 1 data variable and 1 lookup add up to 10.
    ASSERT_TRUE(load({"Stock = INTEG(inflow - outflow, 10) ~~|",
                      "inflow = rate * Stock ~~|",
                      "outflow = Stock / 2 ~~|",
                      "effect = WITH LOOKUP(Stock, ((0,0),(10,1))) ~~|",
                      "rate = 0.1 ~~|",
                      "size = 3 ~~|",
                      "curve((0,0),(1,1)) ~~|",
                      "start = INITIAL(Stock) ~~|",
                      "pressure := 3 ~~|",
                      "report = effect + curve(size) + start + pressure ~~|"}));
    check();
    // The counts are compared only on a model that passed its check; a refused line would
    // otherwise show up as a puzzling wrong number.
    ASSERT_TRUE(head()->check_passed);
    const tag_variable_counts n = count_model_variables(model);
    EXPECT_EQ(n.n_levels, 1);
    EXPECT_EQ(n.n_auxiliaries, 4) << "inflow, outflow, effect and report; SAVEPER is no modeller's";
    EXPECT_EQ(n.n_constants, 2) << "rate and size; INITIAL TIME, FINAL TIME and TIME STEP are the model's clock";
    EXPECT_EQ(n.n_initials, 1);
    EXPECT_EQ(n.n_data, 1);
    EXPECT_EQ(n.n_lookups, 1) << "curve; the lookup of effect is effect's own";
}

TEST_F(VariableCounts, AModelOfTimeSettingsOnlyHoldsNone)
{
    // With no lines given, the model holds just its time settings, and none of them may be
    // counted.
    ASSERT_TRUE(load({}));
    check();
    const tag_variable_counts n = count_model_variables(model);
    // One sum covers the six kinds, so a failure here does not tell which of them was off.
    EXPECT_EQ(n.n_levels + n.n_auxiliaries + n.n_constants + n.n_initials + n.n_data + n.n_lookups, 0);
    // A null model is a permitted argument and counts as empty.
    const tag_variable_counts none = count_model_variables(nullptr);
    EXPECT_EQ(none.n_levels + none.n_auxiliaries + none.n_constants, 0);
}

}  // namespace
