/*
 * Checks the message counts kept per kind: setting, reading, counting up, taking back, and a
 * scoped keeper that restores them. The counts outlive a test and are shared between threads, so
 * the fixture zeroes them before and after each one.
 */
#include "engine/runtime/message_tally.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class MessageTally : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    void SetUp() override { reset_message_counts(); }
    void TearDown() override { reset_message_counts(); }
};

TEST_F(MessageTally, CountsAreSetReadAndClearedByKindAndKindsOutOfRangeAreNone)
{
    // Every kind gets its own nonzero value, so a read of the wrong kind or an incomplete reset
    // shows.
    for (int kind = 0; kind < n_message_counters; kind++) set_message_count(kind, kind + 1);
    EXPECT_EQ(message_count(msg_error), msg_error + 1);
    EXPECT_EQ(error_count(), msg_error + 1);
    // The return value is the count after adding: msg_warning + 1 from the loop, plus one.
    EXPECT_EQ(count_message(msg_warning), msg_warning + 2);

    set_message_count(-1, 9);
    set_message_count(n_message_counters, 9);
    EXPECT_EQ(message_count(-1), 0);
    EXPECT_EQ(message_count(n_message_counters), 0);
    EXPECT_EQ(count_message(n_message_counters), 0);

    reset_message_counts();
    for (int kind = 0; kind < n_message_counters; kind++) EXPECT_EQ(message_count(kind), 0) << kind;
}

TEST_F(MessageTally, TakingBackAMessageStopsAtNone)
{
    set_message_count(msg_error, 1);
    uncount_message(msg_error);
    EXPECT_EQ(error_count(), 0);
    uncount_message(msg_error);
    EXPECT_EQ(error_count(), 0);
}

// A keeper puts its own thread's counting back but keeps what another thread counted
// meanwhile, and leaves the kinds outside its mask as they became.
TEST_F(MessageTally, AKeeperPutsBackItsOwnCountsAndKeepsAnotherThreadsAndTheKindsOutsideItsMask)
{
    set_message_count(msg_error, 2);
    set_message_count(msg_warning, 1);
    {
        message_count_keeper keeper(message_kind_bit(msg_error));
        // Errors go 2, 0, 1, then 2 with the other thread's; merely restoring the saved 2 would
        // lose that one.
        set_message_count(msg_error, 0);
        count_message(msg_error);
        count_message(msg_warning);
        std::thread other([] { count_message(msg_error); });
        // Joining inside the block makes sure the other thread counts while the keeper lives.
        other.join();
    }
    EXPECT_EQ(error_count(), 3);  // the 2 before and the other thread's 1
    EXPECT_EQ(message_count(msg_warning), 2);
}

}  // namespace
