// Holding a double at the 32-bit integer range, and the warning that says so.
#include "engine/runtime/int_clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

// Runs a table of contexts and doubles through clamp_double_to_int. The lower bound is
// -2147483647, one above the smallest int32_t, so row 5's -2147483648.0 is already clamped and
// warned about. NaN lands on that bound too, while an in-range fraction is cut toward zero without
// a warning.
TEST(ClampDoubleToInt, HeldAtTheRangeWithTheWarningOfItsContext)
{
    // The expected warning texts come from these strings, so a failed load ends the test here.
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    // Drops messages delivered earlier, which row 1 would otherwise count as its own.
    take_delivered_messages();
    struct row {
        int n;
        int context;
        double value;
        int32_t result;
        int warning;  // message number, 0 none
    } rows[] = {
        {1, 0, 2147483647.0, 2147483647, 0},
        {2, 0, 2147483647.5, 2147483647, msg_clamped_saving},
        {3, 1, -2147483647.0, -2147483647, 0},
        {4, 1, -2147483647.5, -2147483647, msg_clamped_display},
        {5, 2, -2147483648.0, -2147483647, msg_clamped_time},
        {6, 0, 12.9, 12, 0},
        {7, 0, -12.9, -12, 0},
        {8, 3, 1e12, 2147483647, 0},  // no warning outside the three contexts
        {9, 1, std::numeric_limits<double>::quiet_NaN(), -2147483647, msg_clamped_display},
    };
    setting_scope<intptr_t, set_report_batch> batch(0);
    for (const row &r : rows) {
        batch.set(0);
        EXPECT_EQ(clamp_double_to_int(r.context, r.value), r.result) << "row " << r.n;
        // Taking the messages also empties the list, so each row sees just its own.
        std::vector<tag_delivered_message> seen = take_delivered_messages();
        if (!r.warning) {
            EXPECT_TRUE(seen.empty()) << "row " << r.n;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << "row " << r.n;
        EXPECT_EQ(seen[0].kind, msg_warning) << "row " << r.n;
        // A substring match, so the delivered text may carry more around the resource string.
        EXPECT_NE(seen[0].text.find(GetResourceString(r.warning)), std::string::npos) << "row " << r.n;
        EXPECT_EQ(report_batch(), 0) << "row " << r.n << ": the owner is put back";
    }
    // an owner that is set stays the owner
    batch.set(4711);
    // Out of range in context 0, so it warns as row 2 does, now with a nonzero owner.
    clamp_double_to_int(0, 1e10);
    EXPECT_EQ(report_batch(), 4711);
    take_delivered_messages();
}

}  // namespace
