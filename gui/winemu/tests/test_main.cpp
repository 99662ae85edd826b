// Test entry for the tests that need no display: the engine's locks and events make the
// test thread the engine's main thread, as in the program.
#include <gtest/gtest.h>

#include "engine/runtime/tests/shared/engine_fixture.h"

int main(int argc, char **argv)
{
    engine_test::start_engine_sync();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
