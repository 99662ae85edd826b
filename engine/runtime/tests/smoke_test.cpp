/*
 * Checks that a kind 8 report throws only inside a run_abort_scope.
 */
#include "engine/runtime/abort.h"
#include "engine/runtime/report.h"
#include <gtest/gtest.h>

TEST(AbortPoints, KindEightReturnsWhenNothingIsArmed)
{
    // Must precede `armed`, or this would throw too.
    report(0, 8, "outside a run");
    run_abort_scope armed;
    EXPECT_THROW(report(0, 8, "inside a run"), run_abort_error);
}
