// Output records: made busy with an empty store; the paint lock is recursive, refused once
// busy is clear unless forced, and keeps other threads out while held; a closing release
// clears busy.
#include "gui/classic/outputs/output_record.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

struct text_part {
    int32_t top, bottom;
};

TEST(OutputRecord, NewRecordIsBusyWithAZeroedPartOfItsKind)
{
    classic_window_rec *r = new_output_record(sizeof(text_part), output_kind_table);
    EXPECT_EQ(r->self, r);
    EXPECT_NE(r->store, nullptr);
    EXPECT_EQ(r->kind, output_kind_table);
    EXPECT_EQ(r->busy, 1);
    auto *part = static_cast<text_part *>(output_record_extra(r));
    EXPECT_EQ(part->top, 0);
    EXPECT_EQ(part->bottom, 0);
    free_output_record(r);
    free_output_record(nullptr);
}

TEST(OutputRecord, LockIsRecursiveAndKeepsOtherThreadsOut)
{
    classic_window_rec *r = new_output_record(0, 0);
    ASSERT_EQ(lock_window_paint(r, 100, 0), 1);
    EXPECT_EQ(lock_window_paint(r, 100, 0), 1);  // the same thread again
    int other = -1;
    std::thread([&] { other = lock_window_paint(r, 50, 0); }).join();
    EXPECT_EQ(other, 0);
    unlock_window_paint(r);
    unlock_window_paint(r);
    std::thread([&] {
        other = lock_window_paint(r, 50, 0);
        if (other) unlock_window_paint(r);
    }).join();
    EXPECT_EQ(other, 1);
    free_output_record(r);
}

TEST(OutputRecord, ReleaseWithUnlockClearsBusyAndTheLockIsThenRefused)
{
    classic_window_rec *r = new_output_record(0, 0);
    EXPECT_EQ(release_output_record(r, 0), 1);  // a producer hands it back: still busy
    EXPECT_EQ(r->busy, 1);
    EXPECT_EQ(release_output_record(r, 1), 1);
    EXPECT_EQ(r->busy, 0);
    EXPECT_EQ(lock_window_paint(r, 10, 0), 0);
    ASSERT_EQ(lock_window_paint(r, 10, 1), 1);  // forced
    unlock_window_paint(r);
    free_output_record(r);
}

}  // namespace
