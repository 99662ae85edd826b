// The sketch value caches: what each mode of reset_display_values leaves, and that
// replaced pools are retired rather than freed until the main thread frees them.
#include "engine/files/tests/files_test_support.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/session/value_caches.h"
#include "engine/runtime/live_state.h"

namespace {

class ValueCaches : public session_test::session_fixture {
protected:
    void TearDown() override
    {
        reset_display_values(-1, values_drop, 1);
        free_retired_value_pools();
        sketch_values.deferred_work = 0;
        set_live_state(live_off);
        session_fixture::TearDown();
    }
    static int retired_count()
    {
        int n = 0;
        for (tag_retired_pool *p = sketch_values.retired; p; p = p->next) n++;
        return n;
    }
};

TEST_F(ValueCaches, StoredModeMakesCachesAndDropModeClearsThem)
{
    ASSERT_EQ(live_state(), live_off);
    // live mode asked for while no live run goes on and no caches exist: nothing to do
    EXPECT_EQ(reset_display_values(0, values_live, 1), 0);
    EXPECT_EQ(sketch_values.cache_pool, nullptr);

    EXPECT_EQ(reset_display_values(3, values_stored, 1), 1);
    EXPECT_NE(sketch_values.cache_pool, nullptr);
    EXPECT_NE(sketch_values.cache_table, nullptr);
    EXPECT_EQ(sketch_values.live_pool, nullptr);
    EXPECT_EQ(sketch_values.current_display_run, 3);
    EXPECT_EQ(sketch_values.current_loaded_run, -1);  // no display run 3 exists

    // live asked for with caches present but no live run: treated as stored
    EXPECT_EQ(reset_display_values(1, values_live, 1), 1);
    EXPECT_EQ(sketch_values.live_pool, nullptr);
    EXPECT_EQ(sketch_values.current_display_run, 1);

    EXPECT_EQ(reset_display_values(1, values_drop, 1), 0);
    EXPECT_EQ(sketch_values.cache_pool, nullptr);
    EXPECT_EQ(sketch_values.cache_table, nullptr);
    EXPECT_EQ(sketch_values.live_table, nullptr);
    EXPECT_EQ(sketch_values.retired, nullptr);  // stored and drop modes free at once
}

TEST_F(ValueCaches, LiveModeRetiresReplacedPoolsUntilTheyAreFreed)
{
    set_live_state(live_starting);
    ASSERT_EQ(reset_display_values(-1, values_live, 1), 1);
    EXPECT_NE(sketch_values.live_pool, nullptr);
    EXPECT_NE(sketch_values.live_table, nullptr);
    EXPECT_EQ(retired_count(), 0);

    // a second live reset may race readers of the old pools: both are retired
    BlockPool *old_cache = sketch_values.cache_pool;
    BlockPool *old_live = sketch_values.live_pool;
    ASSERT_EQ(reset_display_values(-1, values_live, 0), 1);
    EXPECT_NE(sketch_values.cache_pool, old_cache);
    EXPECT_EQ(retired_count(), 2);
    EXPECT_NE(sketch_values.deferred_work & deferred_free_pools, 0u);
    EXPECT_NE(sketch_values.deferred_work & deferred_values_changed, 0u);  // not quiet
    bool found_cache = false, found_live = false;
    for (tag_retired_pool *p = sketch_values.retired; p; p = p->next) {
        found_cache |= p->pool == old_cache;
        found_live |= p->pool == old_live;
    }
    EXPECT_TRUE(found_cache);
    EXPECT_TRUE(found_live);

    free_retired_value_pools();
    EXPECT_EQ(sketch_values.retired, nullptr);
    EXPECT_NE(sketch_values.cache_pool, nullptr);  // the current pools stay

    // a stored reset retires the live pools and frees them with the rest at once
    set_live_state(live_off);
    ASSERT_EQ(reset_display_values(-1, values_stored, 1), 1);
    EXPECT_EQ(sketch_values.live_pool, nullptr);
    EXPECT_EQ(sketch_values.retired, nullptr);
}

TEST_F(ValueCaches, HeldLockMeansNothingIsDone)
{
    ASSERT_EQ(reset_display_values(0, values_stored, 1), 1);
    BlockPool *pool = sketch_values.cache_pool;
    int held = 0;
    pthread_t other;
    pthread_mutex_t *lock = value_cache_lock();
    ASSERT_EQ(pthread_mutex_lock(lock), 0);
    auto attempt = [](void *arg) -> void * {
        *static_cast<int *>(arg) = reset_display_values(2, values_stored, 1);
        return nullptr;
    };
    held = -1;
    ASSERT_EQ(pthread_create(&other, nullptr, attempt, &held), 0);
    pthread_join(other, nullptr);
    pthread_mutex_unlock(lock);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(sketch_values.cache_pool, pool);
    EXPECT_EQ(sketch_values.current_display_run, 0);
}

}  // namespace
