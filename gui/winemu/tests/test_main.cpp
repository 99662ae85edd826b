// Test entry for the tests that need no display: the test thread is the engine's main
// thread, as in the program.
#include <gtest/gtest.h>
#include <pthread.h>

#include "engine/runtime/gv.h"

int main(int argc, char **argv)
{
    GV.main_thread = pthread_self();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
