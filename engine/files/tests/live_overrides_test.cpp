// The user's live overrides reach the runs' test-input table only when a run syncs them,
// and only the ones that drive something.
#include <gtest/gtest.h>

#include "engine/files/live_overrides.h"
#include "engine/model/node_codes.h"
#include "engine/sim/test_inputs.h"

namespace {

class LiveOverrides : public ::testing::Test {
protected:
    void TearDown() override
    {
        live_overrides_clear();
        clear_test_inputs();
    }
    static tag_test_input_entry entry(int64_t slot, uint32_t function, double p0)
    {
        tag_test_input_entry e{};
        e.slot = slot;
        e.symbol = 9;
        e.function = function;
        e.p[0] = p0;
        return e;
    }
    const uint8_t types[4] = {AUXILIARY, CONSTANT, CONSTANT, AUXILIARY};
};

TEST_F(LiveOverrides, ARunSeesTheEditsOnlyFromItsSync)
{
    live_override_set(entry(1, test_input_step, 5));
    live_override_set(entry(2, 0, 6));  // chosen "no override": kept, drives nothing
    EXPECT_EQ(test_input_table(), nullptr) << "nothing reaches the table before a run syncs";
    EXPECT_EQ(live_overrides_in_force(), 1);

    ASSERT_EQ(live_overrides_sync(4, types), 1);
    ASSERT_NE(test_input_table(), nullptr);
    EXPECT_EQ(test_input_table()->count, 2) << "only the step";
    EXPECT_EQ(test_input_entry(1)->slot, 1);
    EXPECT_EQ(test_input_entry(1)->p[0], 5);
    EXPECT_TRUE(test_input_marks().flags & test_inputs_in_force);

    tag_test_input_entry kept{};
    ASSERT_TRUE(live_override_get(2, &kept));
    EXPECT_EQ(kept.p[0], 6) << "its numbers stay for when a kind is chosen again";
    EXPECT_FALSE(live_override_get(3, &kept));

    // an edit during a run waits for the next one
    live_override_set(entry(1, test_input_ramp, 7));
    EXPECT_EQ(test_input_entry(1)->function, test_input_step);
    ASSERT_EQ(live_overrides_sync(4, types), 1);
    EXPECT_EQ(test_input_entry(1)->function, test_input_ramp);

    // a slot past the model's slots never reaches the table
    live_overrides_clear();
    live_override_set(entry(9, test_input_step, 1));
    ASSERT_EQ(live_overrides_sync(4, types), 1);
    EXPECT_EQ(test_input_table(), nullptr);
    EXPECT_FALSE(test_input_marks().flags & test_inputs_in_force);
}

}  // namespace
