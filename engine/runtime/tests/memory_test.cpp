// Sized blocks, block pools, heap pools and scratch memory.
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

bool all_zero(const void *p, size_t n)
{
    const auto *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++)
        if (b[i] != 0) return false;
    return true;
}

int internal_errors() { return message_count(10); }

// Makes sure no injected failure is left over for the next test.
struct MemoryTest : ::testing::Test {
    void TearDown() override { memory_fail_nth_allocation(0); }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Sized blocks

TEST_F(MemoryTest, SizedAllocRoundsToEightAndZeroes)
{
    struct {
        int row;
        size_t request;
        uint64_t stored;
    } cases[] = {{1, 0, 0}, {2, 1, 8}, {3, 8, 8}, {4, 9, 16}, {5, 1000, 1000}};
    for (const auto &c : cases) {
        void *p = sized_alloc(c.request);
        ASSERT_NE(p, nullptr) << c.row;
        EXPECT_EQ(sized_length(p), c.stored) << c.row;
        EXPECT_TRUE(all_zero(p, c.stored)) << c.row;
        sized_free(p);
    }
    void *exact = sized_alloc_nofail(13);
    EXPECT_EQ(sized_length(exact), 13u);
    sized_free(exact);
    sized_free(nullptr);
}

TEST_F(MemoryTest, SizedReallocZeroesGrowthAndKeepsContents)
{
    auto *p = static_cast<unsigned char *>(sized_realloc(nullptr, 5));
    EXPECT_EQ(sized_length(p), 8u);
    std::memset(p, 0xAB, 8);
    p = static_cast<unsigned char *>(sized_realloc(p, 4000));
    EXPECT_EQ(sized_length(p), 4000u);
    EXPECT_EQ(p[7], 0xAB);
    EXPECT_TRUE(all_zero(p + 8, 4000 - 8));
    p = static_cast<unsigned char *>(sized_realloc(p, 3));
    EXPECT_EQ(sized_length(p), 8u);
    EXPECT_EQ(p[0], 0xAB);
    sized_free(p);

    // A block of exact odd length keeps all its bytes when it grows.
    auto *q = static_cast<unsigned char *>(sized_alloc_nofail(13));
    std::memset(q, 0x5A, 13);
    q = static_cast<unsigned char *>(sized_realloc(q, 24));
    for (int i = 0; i < 13; i++) EXPECT_EQ(q[i], 0x5A) << i;
    EXPECT_TRUE(all_zero(q + 13, 11));
    sized_free(q);
}

TEST_F(MemoryTest, SizedCopies)
{
    uint32_t record[5] = {20, 1, 2, 3, 4};
    auto *copy = static_cast<uint32_t *>(sized_copy(record));
    EXPECT_EQ(sized_length(copy), 24u);
    EXPECT_EQ(std::memcmp(copy, record, 20), 0);
    sized_free(copy);

    std::vector<unsigned char> source(40000);
    for (size_t i = 0; i < source.size(); i++) source[i] = static_cast<unsigned char>(i * 7);
    auto *chunked = sized_copy_chunked(source.data(), source.size());
    EXPECT_EQ(std::memcmp(chunked, source.data(), source.size()), 0);
    sized_free(chunked);
    EXPECT_EQ(sized_copy_chunked(nullptr, 10), nullptr);
}

TEST_F(MemoryTest, LockedRecordReleasesItsMutex)
{
    auto *record = static_cast<tag_locked_record_head *>(sized_alloc(sizeof(tag_locked_record_head) + 32));
    ASSERT_EQ(init_recursive_mutex(&record->mutex), 1);
    record->has_mutex = 1;
    free_locked_record(record);
    free_locked_record(nullptr);
}

TEST_F(MemoryTest, OutOfMemoryIsFatalExceptWhereFailureIsAllowed)
{
    fatal_abort_scope armed;
    memory_fail_nth_allocation(1);
    EXPECT_THROW(sized_alloc(16), fatal_error);

    memory_fail_nth_allocation(1);
    EXPECT_EQ(sized_alloc_nofail(16), nullptr);

    void *p = sized_alloc(8);
    std::memset(p, 7, 8);
    memory_fail_nth_allocation(1);
    EXPECT_THROW(sized_realloc(p, 1 << 20), fatal_error);
    EXPECT_EQ(static_cast<unsigned char *>(p)[7], 7);  // the old block is untouched
    sized_free(p);

    memory_fail_nth_allocation(1);
    EXPECT_THROW(create_block_pool(0), fatal_error);

    BlockPool *pool = create_block_pool(64);
    block_pool_alloc(pool, 60, 0);
    memory_fail_nth_allocation(1);
    EXPECT_EQ(block_pool_alloc(pool, 60, 1), nullptr);
    memory_fail_nth_allocation(1);
    EXPECT_THROW(block_pool_alloc(pool, 60, 0), fatal_error);
    EXPECT_NE(block_pool_alloc(pool, 60, 0), nullptr);  // the pool still works
    free_block_pool(pool);
}

// ---------------------------------------------------------------------------------------
// Block pools

TEST_F(MemoryTest, BlockPoolBumpsInEights)
{
    BlockPool *pool = create_block_pool(0);
    EXPECT_EQ(pool->chunk_size, default_pool_chunk);
    EXPECT_EQ(pool->first->free_bytes, default_pool_chunk - sizeof(BlockPool));
    auto *a = static_cast<unsigned char *>(block_pool_alloc(pool, 0, 0));
    auto *b = static_cast<unsigned char *>(block_pool_alloc(pool, 5, 0));
    auto *c = static_cast<unsigned char *>(block_pool_alloc(pool, 1, 0));
    EXPECT_EQ(a, reinterpret_cast<unsigned char *>(pool) + sizeof(BlockPool));
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(c - b, 8);
    EXPECT_STREQ(block_pool_strdup(pool, "abc"), "abc");
    EXPECT_STREQ(block_pool_strdup(pool, nullptr), "");
    free_block_pool(pool);
    free_block_pool(nullptr);
}

TEST_F(MemoryTest, BlockPoolOversizeRequestGetsItsOwnChunk)
{
    BlockPool *pool = create_block_pool(0);
    auto *small = static_cast<unsigned char *>(block_pool_alloc(pool, 8, 0));
    tag_pool_chunk *start = pool->search_start;
    auto *big = static_cast<unsigned char *>(block_pool_alloc(pool, 150001, 0));
    EXPECT_EQ(pool->search_start, start);
    ASSERT_NE(pool->first->next, nullptr);
    EXPECT_EQ(big, pool_chunk_data(pool->first->next));
    EXPECT_EQ(pool->first->next->free_bytes, 0u);
    EXPECT_TRUE(all_zero(big, 150001));
    // Smaller requests go on in the first chunk.
    EXPECT_EQ(static_cast<unsigned char *>(block_pool_alloc(pool, 8, 0)), small + 8);
    free_block_pool(pool);
}

TEST_F(MemoryTest, BlockPoolGrowsAndMovesSearchForSmallRequests)
{
    BlockPool *pool = create_block_pool(62);  // rounded to 64; 40 bytes left after the header
    EXPECT_EQ(pool->chunk_size, 64u);
    block_pool_alloc(pool, 40, 0);
    EXPECT_EQ(pool->first->free_bytes, 0u);
    // A new chunk is linked, but only a later small request moves the search to it.
    auto *large = static_cast<unsigned char *>(block_pool_alloc(pool, 48, 0));
    tag_pool_chunk *second = pool->first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(large, pool_chunk_data(second));
    EXPECT_EQ(pool->search_start, pool->first);
    auto *small = static_cast<unsigned char *>(block_pool_alloc(pool, 16, 0));
    EXPECT_EQ(small, large + 48);
    EXPECT_EQ(pool->search_start, second);
    free_block_pool(pool);
}

namespace {

// Where a block lies: the place of its chunk in the chain and its offset in the data area.
struct tag_place {
    size_t chunk;
    size_t offset;
    bool operator==(const tag_place &) const = default;
};

// The block pool's rule, written out plainly: the first chunk from the search start that
// has room, the search start moved by small requests only, a new chunk behind the last.
struct tag_reference_pool {
    size_t chunk_size;
    std::vector<size_t> free;  // per chunk
    size_t search = 0;

    explicit tag_reference_pool(size_t size) : chunk_size(size), free{size - sizeof(BlockPool)} {}
    tag_place alloc(size_t n)
    {
        size_t need = n == 0 ? 8 : (n + 7) & ~size_t{7};
        for (size_t c = search; c < free.size(); c++) {
            if (free[c] < need) continue;
            if (need < 33) search = c;
            tag_place at{c, chunk_size - free[c]};
            free[c] -= need;
            return at;
        }
        free.push_back(need <= chunk_size ? chunk_size - need : 0);
        return {free.size() - 1, 0};
    }
};

// The place of p in pool's chain; chunk = SIZE_MAX when p lies in none.
tag_place place_of(BlockPool *pool, const void *p)
{
    const auto *address = static_cast<const unsigned char *>(p);
    size_t k = 0;
    for (tag_pool_chunk *chunk = pool->first; chunk; chunk = chunk->next, k++) {
        const unsigned char *data = pool_chunk_data(chunk);
        // an oversize block starts its chunk, so the chunk size tells every block's chunk
        if (address >= data && address < data + pool->chunk_size) return {k, size_t(address - data)};
    }
    return {SIZE_MAX, 0};
}

}  // namespace

// Requests of every kind mixed, many chunks deep: each block lies where the plain rule puts
// it, also after a reset starts the pool over. The second row's requests above 1 MB are
// sizes the pool keeps no place for.
TEST_F(MemoryTest, BlockPoolPlacesEveryBlockByTheFirstChunkWithRoom)
{
    constexpr size_t mb = 1 << 20;
    const struct {
        int row;
        size_t chunk_size;
        int requests;
        std::function<size_t(uint32_t)> size;
    } rows[] = {
        // small ones move the search start; the medium ones, mostly a few sizes over and
        // over, leave full chunks behind it; a few fill a chunk or need their own
        {1, 256, 4000,
         [](uint32_t r) { return r % 10 < 3 ? r % 33 : r % 10 < 8 ? 40 + 8 * (r % 4) : r % 10 < 9 ? 33 + r % 200 : 250 + r % 20; }},
        {2, 3 * mb, 120,
         [](uint32_t r) { return r % 4 == 0 ? r % 33 : r % 4 == 1 ? 600000 + r % 9 : r % 4 == 2 ? mb + 8 + 8 * (r % 3) : 3 * mb - 8 + 8 * (r % 3); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        BlockPool *pool = create_block_pool(row.chunk_size);
        uint32_t seed = 12345;
        for (int pass = 1; pass <= 2; pass++) {
            tag_reference_pool reference(row.chunk_size);
            for (int i = 0; i < row.requests; i++) {
                seed = seed * 1103515245u + 12345u;
                size_t n = row.size((seed >> 8) & 0xFFFF);
                void *block = block_pool_alloc(pool, n, 0);
                ASSERT_EQ(place_of(pool, block), reference.alloc(n)) << "pass " << pass << ", request " << i << " of " << n;
                ASSERT_TRUE(all_zero(block, std::min<size_t>(n, 4096)));
                std::memset(block, 0xAB, std::min<size_t>(n, 4096));
            }
            block_pool_reset(pool);
        }
        free_block_pool(pool);
    }
}

// The chunk a request cannot find room for is not linked when memory runs out for it or
// for the pool's bookkeeping of its chunks; the pool goes on as if it was never asked.
TEST_F(MemoryTest, BlockPoolRefusedChunkLeavesThePoolAsItWas)
{
    for (int nth = 1;; nth++) {
        SCOPED_TRACE(nth);
        BlockPool *pool = create_block_pool(64);
        block_pool_alloc(pool, 40, 0);
        memory_fail_nth_allocation(nth);
        void *refused = block_pool_alloc(pool, 48, 1);
        memory_fail_nth_allocation(0);
        if (!refused) {
            EXPECT_EQ(pool->first->next, nullptr);
        }
        auto *block = static_cast<unsigned char *>(refused ? refused : block_pool_alloc(pool, 48, 1));
        ASSERT_NE(pool->first->next, nullptr);
        EXPECT_EQ(block, pool_chunk_data(pool->first->next));
        EXPECT_EQ(static_cast<unsigned char *>(block_pool_alloc(pool, 16, 1)), block + 48);
        free_block_pool(pool);
        if (refused) break;
    }
}

// ---------------------------------------------------------------------------------------
// Heap pools

namespace {

std::vector<uint64_t> free_sizes(HeapPool *pool)
{
    std::vector<uint64_t> sizes;
    for (auto *b = static_cast<uint64_t *>(pool->first_arena.first_free); b; b = reinterpret_cast<uint64_t **>(b)[2])
        sizes.push_back(b[1]);
    return sizes;
}

uint64_t block_length(void *p) { return static_cast<uint64_t *>(p)[-1]; }

}  // namespace

TEST_F(MemoryTest, HeapPoolCarvesFromTheEndOrTakesACloseFitWhole)
{
    HeapPool *pool = create_heap_pool(10);
    EXPECT_EQ(pool->first_arena.size, 150000u);
    EXPECT_EQ(pool->first_arena.pool, pool);
    EXPECT_EQ(free_sizes(pool), std::vector<uint64_t>{150000});

    auto *a = static_cast<unsigned char *>(heap_pool_alloc(pool, 100));
    EXPECT_EQ(block_length(a), 112u);
    auto *space = reinterpret_cast<unsigned char *>(&pool->first_arena + 1);
    EXPECT_EQ(a + 104, space + 150000);  // at the very end of the arena
    EXPECT_TRUE(all_zero(a, 104));
    EXPECT_EQ(free_sizes(pool), std::vector<uint64_t>{150000 - 112});

    // 44 bytes more than needed is still taken whole.
    void *b = heap_pool_alloc(pool, 150000 - 112 - 44 - 8);
    EXPECT_EQ(block_length(b), 150000u - 112);
    EXPECT_TRUE(free_sizes(pool).empty());

    // A freed block comes back zeroed.
    std::memset(a, 0x77, 104);
    heap_pool_free(pool, a);
    EXPECT_EQ(heap_pool_alloc(pool, 100), a);
    EXPECT_TRUE(all_zero(a, 104));
    free_block_pool(&pool->pool);
}

TEST_F(MemoryTest, HeapPoolMergesNeighboursInEitherOrder)
{
    for (int row = 0; row < 2; row++) {
        HeapPool *pool = create_heap_pool(0);
        heap_pool_alloc(pool, 40);            // at the end
        void *b = heap_pool_alloc(pool, 40);  // below it
        void *c = heap_pool_alloc(pool, 40);  // below b
        heap_pool_alloc(pool, 40);            // keeps c away from the big free block
        heap_pool_free(pool, row == 0 ? b : c);
        heap_pool_free(pool, row == 0 ? c : b);
        std::vector<uint64_t> expected{150000 - 4 * 48, 96};
        EXPECT_EQ(free_sizes(pool), expected) << row;
        free_block_pool(&pool->pool);
    }
}

TEST_F(MemoryTest, HeapPoolIgnoresForeignAddressesAndAddsArenas)
{
    HeapPool *pool = create_heap_pool(0);
    uint64_t local[4] = {};
    heap_pool_free(pool, &local[2]);
    EXPECT_EQ(free_sizes(pool), std::vector<uint64_t>{150000});

    // Two requests that cannot share one arena, then one larger than an arena.
    void *first = heap_pool_alloc(pool, 100000);
    void *second = heap_pool_alloc(pool, 100000);
    void *huge = heap_pool_alloc(pool, 300000);
    tag_pool_chunk *chunk = pool->pool.first->next;
    ASSERT_NE(chunk, nullptr);
    auto *arena = reinterpret_cast<tag_heap_arena *>(pool_chunk_data(chunk) + sizeof(BlockPool));
    EXPECT_EQ(arena->size, 150000u);
    EXPECT_GT(static_cast<void *>(second), static_cast<void *>(arena));
    ASSERT_NE(chunk->next, nullptr);
    auto *big_arena = reinterpret_cast<tag_heap_arena *>(pool_chunk_data(chunk->next) + sizeof(BlockPool));
    EXPECT_EQ(big_arena->size, 2u * 300008);

    // Freeing into the later arenas works through the same call.
    heap_pool_free(pool, huge);
    heap_pool_free(pool, second);
    heap_pool_free(pool, first);
    EXPECT_EQ(free_sizes(pool), std::vector<uint64_t>{150000});
    free_block_pool(&pool->pool);
}

TEST_F(MemoryTest, HeapPoolReallocCopiesTheSmallerLength)
{
    HeapPool *pool = create_heap_pool(0);
    auto *p = static_cast<unsigned char *>(heap_pool_alloc(pool, 16));
    std::memset(p, 0x33, 16);
    auto *grown = static_cast<unsigned char *>(heap_pool_realloc(pool, p, 64));
    EXPECT_EQ(grown[15], 0x33);
    EXPECT_TRUE(all_zero(grown + 16, 48));
    auto *shrunk = static_cast<unsigned char *>(heap_pool_realloc(pool, grown, 4));
    EXPECT_EQ(shrunk[3], 0x33);
    EXPECT_NE(heap_pool_realloc(pool, nullptr, 8), nullptr);
    free_block_pool(&pool->pool);
}

// ---------------------------------------------------------------------------------------
// Scratch memory

namespace {

struct ScratchTest : MemoryTest {
    setting_scope<int, set_scratch_hold_count> holders{0};  // no job holds scratch memory

    static void SetUpTestSuite()
    {
        init_recursive_mutex(&GV.scratch_mutex);
        init_recursive_mutex(&GV.counters_mutex);
    }
    void SetUp() override
    {
        scratch_free_all();
        holders.set(0);  // and nothing was freed before this test
    }
};

}  // namespace

TEST_F(ScratchTest, AllocatesZeroedInFoursAndCopiesTexts)
{
    auto *a = static_cast<unsigned char *>(scratch_alloc(0));
    auto *b = static_cast<unsigned char *>(scratch_alloc(5));
    auto *c = static_cast<unsigned char *>(scratch_alloc(1));
    EXPECT_EQ(b - a, 4);
    EXPECT_EQ(c - b, 8);
    EXPECT_TRUE(all_zero(a, 16));
    EXPECT_STREQ(scratch_strdup("label"), "label");
    EXPECT_STREQ(scratch_strdup(nullptr), "");
    EXPECT_EQ(scratch_chunk_count(), 1);
}

TEST_F(ScratchTest, LargeRequestsStayOutOfTheSearchedChain)
{
    auto *small = static_cast<unsigned char *>(scratch_alloc(8));
    void *big = scratch_alloc(scratch_chunk_bytes + 1);
    EXPECT_TRUE(all_zero(big, scratch_chunk_bytes + 1));
    EXPECT_EQ(scratch_chunk_count(), 2);
    EXPECT_EQ(static_cast<unsigned char *>(scratch_alloc(8)), small + 8);
    // Filling the first chunk links a second ordinary one.
    scratch_alloc(scratch_chunk_bytes - 100);
    scratch_alloc(200);
    EXPECT_EQ(scratch_chunk_count(), 3);
}

TEST_F(ScratchTest, HoldCountDecidesWhetherFreeAllFrees)
{
    scratch_alloc(10);
    change_scratch_hold(1);  // a worker job is running
    scratch_free_all();
    EXPECT_EQ(scratch_chunk_count(), 1);
    EXPECT_EQ(GV.hold_count, 1);

    change_scratch_hold(-1);  // the job ended
    int errors = internal_errors();
    scratch_free_all();
    EXPECT_EQ(scratch_chunk_count(), 0);
    EXPECT_EQ(GV.hold_count, -scratch_hold_freed);
    scratch_free_all();  // nothing allocated since: nothing to do, nothing reported
    EXPECT_EQ(GV.hold_count, -scratch_hold_freed);
    EXPECT_EQ(internal_errors(), errors);

    // A job started after the free raises the count from -10000; the next
    // allocation brings it back to the count of running jobs.
    change_scratch_hold(1);
    scratch_alloc(4);
    EXPECT_EQ(GV.hold_count, 1);
}

TEST_F(ScratchTest, BusyLockIsFatalForAllocAndSkipsFreeAll)
{
    scratch_alloc(4);
    std::atomic<int> stage{0};
    std::thread holder([&] {
        pthread_mutex_lock(&GV.scratch_mutex);
        stage = 1;
        while (stage != 2) std::this_thread::yield();
        pthread_mutex_unlock(&GV.scratch_mutex);
    });
    while (stage != 1) std::this_thread::yield();
    scratch_free_all();  // returns at once without freeing
    EXPECT_EQ(GV.hold_count, 0);
    {
        fatal_abort_scope armed;
        EXPECT_THROW(scratch_alloc(4), fatal_error);
    }
    stage = 2;
    holder.join();
    EXPECT_EQ(scratch_chunk_count(), 1);
}

TEST_F(ScratchTest, ThreadsGetDisjointBlocks)
{
    constexpr int n_threads = 4, n_blocks = 2000;
    std::vector<std::vector<unsigned char *>> blocks(n_threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < n_threads; t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < n_blocks; i++) {
                auto *p = static_cast<unsigned char *>(scratch_alloc(100));
                std::memset(p, t + 1, 100);
                blocks[t].push_back(p);
            }
        });
    }
    for (auto &thread : threads) thread.join();
    for (int t = 0; t < n_threads; t++)
        for (unsigned char *p : blocks[t])
            for (int i = 0; i < 100; i++) ASSERT_EQ(p[i], t + 1);
}

// Freeing the handle table takes every handle of the process with it, also those that
// other tests keep (the file table's registry): it runs in a child of its own.
TEST_F(ScratchTest, EngineEndFreesRunBufferAndHandleTable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_run_time_buffer(sized_alloc(64));
            free_engine_memory();
            std::exit(run_time_buffer() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
