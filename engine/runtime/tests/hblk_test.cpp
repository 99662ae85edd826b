// The handle table, plain and heap handle blocks, and the block dumper.
#include "engine/runtime/abort.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/hblk_dump.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct HblkTest : ::testing::Test {
    std::vector<tag_hblk_head **> blocks;
    tag_hblk_head **keep(tag_hblk_head **h)
    {
        blocks.push_back(h);
        return h;
    }
    void TearDown() override
    {
        memory_fail_nth_allocation(0);
        for (auto *h : blocks) hblk_free(h);
    }
};

int internal_errors() { return message_count(10); }

std::string dump(tag_hblk_head **h, uint32_t first = 0, uint32_t n = 0)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    hblk_dump(out, h, first, n);
    std::fclose(out);
    std::string result(text, length);
    std::free(text);
    return result;
}

// Checks the free list of a heap block: ascending, chunks ending before the next size
// word, ending with the sentinel. Returns "" or what is wrong.
std::string heap_check(tag_hblk_head **h)
{
    const uint32_t *w = hblk_ptr(h, 0);
    uint32_t size = (*h)->size;
    if ((*h)->curind != size) return "curind differs from size";
    uint32_t link = 5;
    for (uint32_t off = w[5]; off != 0; link = off, off = w[off]) {
        if (off <= link || off >= size) return "bad link " + std::to_string(off);
        if (off == size - 1) return w[off - 1] == 0 && w[off] == 0 ? "" : "bad sentinel";
        if (w[off - 1] == 0) return "empty chunk at " + std::to_string(off);
        if (off + w[off - 1] / 4 > w[off] - 1) return "chunk " + std::to_string(off) + " overlaps the next";
    }
    return "no sentinel";
}

std::vector<uint32_t> free_list(tag_hblk_head **h)
{
    std::vector<uint32_t> list;
    const uint32_t *w = hblk_ptr(h, 0);
    for (uint32_t off = w[5]; off != 0; off = w[off]) {
        list.push_back(off);
        list.push_back(w[off - 1]);
    }
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Handle table

// Released slots are handed out again before a new page is taken, each once: a second
// release, an address beside the table and an address between two slots change nothing.
TEST_F(HblkTest, ReleasedSlotsAreReusedOnceAndStrangersIgnored)
{
    static tag_hblk_head marker{};
    std::vector<tag_hblk_head **> handles;
    for (int i = 0; i < 120; i++) {  // more than two pages
        handles.push_back(handle_new());
        *handles.back() = &marker;  // in use
    }
    std::set<tag_hblk_head **> distinct(handles.begin(), handles.end());
    EXPECT_EQ(distinct.size(), handles.size());

    handle_release(handles[10]);
    handle_release(handles[100]);
    handle_release(handles[100]);  // twice: still one free slot
    EXPECT_EQ(*handles[10], nullptr);
    std::set<tag_hblk_head **> again{handle_new(), handle_new()};
    EXPECT_EQ(again, (std::set<tag_hblk_head **>{handles[10], handles[100]}));
    for (auto *h : again) *h = &marker;
    tag_hblk_head **fresh = handle_new();
    EXPECT_FALSE(distinct.count(fresh));
    handle_release(fresh);

    tag_hblk_head *outside = &marker;
    handle_release(&outside);  // no slot of the table
    EXPECT_EQ(outside, &marker);
    auto *between = reinterpret_cast<tag_hblk_head **>(reinterpret_cast<char *>(handles[20]) + 4);
    handle_release(between);
    EXPECT_EQ(*handles[20], &marker);
    EXPECT_EQ(*handles[21], &marker);
    for (auto *h : handles) handle_release(h);
}

// Workers make, fill and free blocks all at once while another thread reads blocks made
// before: no slot is handed to two owners, and no block loses its words. With the table
// unlocked this fails, and ThreadSanitizer reports the race on the table.
TEST_F(HblkTest, ThreadsMakeAndReleaseHandlesWhileAnotherReads)
{
    constexpr int workers = 4, rounds = 3000, live = 8, kept_blocks = 60;
    std::vector<tag_hblk_head **> kept;
    for (int i = 0; i < kept_blocks; i++) {
        tag_hblk_head **h = keep(hblk_create(0, 0, 0));
        *hblk_ptr(h, hblk_append(h, 4, 0)) = 0x5EED0000u + i;
        kept.push_back(h);
    }
    std::atomic<int> running{workers};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; w++)
        threads.emplace_back([&, w] {
            tag_hblk_head **mine[live] = {};
            uint32_t value[live] = {};
            for (int i = 0; i < rounds; i++) {
                int k = i % live;
                if (mine[k]) {
                    if (*hblk_ptr(mine[k], 5) != value[k]) faults++;
                    hblk_free(mine[k]);
                }
                mine[k] = hblk_create(4, 0, 0);
                value[k] = static_cast<uint32_t>(w) << 16 | static_cast<uint32_t>(i);
                *hblk_ptr(mine[k], hblk_append(mine[k], 4, 0)) = value[k];
            }
            for (int k = 0; k < live; k++) {
                if (*hblk_ptr(mine[k], 5) != value[k]) faults++;
                hblk_free(mine[k]);
            }
            running--;
        });
    threads.emplace_back([&] {
        do {
            for (int i = 0; i < kept_blocks; i++)
                if (*kept[i] == nullptr || *hblk_ptr(kept[i], 5) != 0x5EED0000u + i) faults++;
        } while (running > 0);
    });
    for (auto &t : threads) t.join();
    EXPECT_EQ(faults, 0);
}

// ---------------------------------------------------------------------------------------
// Plain blocks

TEST_F(HblkTest, CreateSizesAndGrowth)
{
    struct {
        int row;
        uint32_t initial, growth;
        int segmented;
        uint32_t size, words_growth, flags;
    } cases[] = {
        {1, 0, 0, 0, 505, 500, 0},  {2, 1, 64001, 0, 6, 500, 0},      {3, 100, 8, 1, 30, 2, 1u << 24},
        {4, 4, 64000, 0, 6, 16000, 0}, {5, 5, 1, 0, 7, 1, 0},
    };
    for (const auto &c : cases) {
        tag_hblk_head **h = keep(hblk_create(c.initial, c.growth, c.segmented));
        EXPECT_EQ((*h)->size, c.size) << c.row;
        EXPECT_EQ((*h)->curind, hblk_header_words) << c.row;
        EXPECT_EQ((*h)->growth, c.words_growth) << c.row;
        EXPECT_EQ((*h)->flags, c.flags) << c.row;
        EXPECT_EQ((*h)->magic, hblk_magic) << c.row;
        EXPECT_EQ(hblk_set_used(h, 0), hblk_header_words) << c.row;
    }
}

TEST_F(HblkTest, AppendGrowsByTheGrowthStepAndKeepsData)
{
    tag_hblk_head **h = keep(hblk_create(8, 8, 0));  // 7 words, grows by 2
    EXPECT_EQ(hblk_append(h, 8, 0), 5u);
    *hblk_ptr(h, 5) = 0xCAFE;
    EXPECT_EQ(hblk_append(h, 1, 0), 7u);
    EXPECT_EQ((*h)->size, 10u);  // 7 used + 1 requested + 2 growth
    EXPECT_EQ((*h)->curind, 8u);
    EXPECT_EQ(*hblk_ptr(h, 5), 0xCAFEu);
    EXPECT_EQ(*hblk_ptr(h, 8), 0u);
    EXPECT_EQ(*hblk_ptr(h, 9), 0u);
    EXPECT_EQ(hblk_append(h, 0, 0), 0u);
    EXPECT_EQ(hblk_append(nullptr, 4, 0), 0u);

    uint32_t text = hblk_add_string(h, "growth");
    EXPECT_STREQ(hblk_text(h, text), "growth");
    EXPECT_STREQ(hblk_text(h, hblk_add_string(h, nullptr)), "");
}

// A block that grows ahead makes pages present past its end and gives them back at the
// end: it must hold word for word what a block grown alike without it holds, before and
// after, and read zeros where it grows on. Each block grows past several megabytes, so
// that the memory is the system's own pages and the giving back reaches whole pages.
TEST_F(HblkTest, GrowingAheadChangesNoWord)
{
    auto same_words = [](tag_hblk_head **a, tag_hblk_head **b) {
        return (*a)->size == (*b)->size && (*a)->curind == (*b)->curind &&
               std::memcmp(*a, *b, size_t{(*a)->size} * 4) == 0;
    };
    tag_hblk_head **plain = keep(hblk_create(0, 0, 1));
    tag_hblk_head **plain_twin = keep(hblk_create(0, 0, 1));
    tag_hblk_head **heap = keep(hblk_heap_create(0, 0, 1));
    tag_hblk_head **heap_twin = keep(hblk_heap_create(0, 0, 1));
    hblk_grow_ahead(plain, true);
    hblk_grow_ahead(heap, true);
    for (uint32_t i = 0; i < 60000; i++) {
        uint32_t bytes = 36 + i % 7 * 8;  // entries and records of mixed sizes
        for (tag_hblk_head **h : {plain, plain_twin}) {
            uint32_t off = hblk_append(h, bytes, 1);
            ASSERT_NE(off, 0u);
            for (uint32_t w = 0; w < bytes / 4; w++) hblk_ptr(h, off)[w] = i * 16 + w + 1;
        }
        std::string text = "text " + std::to_string(i);
        for (tag_hblk_head **h : {heap, heap_twin}) {
            uint32_t off = hblk_heap_add_string(h, text.c_str(), 0);
            ASSERT_NE(off, 0u);
            if (i % 1000 == 999) hblk_heap_free(h, off);  // a free forgets the start links
        }
    }
    ASSERT_GT((*plain)->size, 1u << 19);
    ASSERT_GT((*heap)->size, 1u << 18);
    // the pages made present ahead are still known, so that they can be given back
    EXPECT_GT(hblk_side(plain)->present_words, (*plain)->size);
    EXPECT_GT(hblk_side(heap)->present_words, (*heap)->size);
    EXPECT_TRUE(same_words(plain, plain_twin));
    EXPECT_TRUE(same_words(heap, heap_twin));

    hblk_grow_ahead(plain, false);
    hblk_grow_ahead(heap, false);
    EXPECT_TRUE(same_words(plain, plain_twin));
    EXPECT_TRUE(same_words(heap, heap_twin));
    // where the block grows on, over the pages given back, its new words read as zeros
    for (int i = 0; i < 20000; i++) {
        for (tag_hblk_head **h : {plain, plain_twin}) ASSERT_NE(hblk_append(h, 40, 1), 0u);
        for (tag_hblk_head **h : {heap, heap_twin}) ASSERT_NE(hblk_heap_alloc(h, 40, 1, 0), 0u);
    }
    EXPECT_TRUE(same_words(plain, plain_twin));
    EXPECT_TRUE(same_words(heap, heap_twin));
    EXPECT_EQ(internal_errors(), 0);
}

TEST_F(HblkTest, SegmentedAppendNeverCrossesASegment)
{
    struct {
        int row;
        uint32_t curind, bytes, expected;
    } cases[] = {
        {1, 16380, 16, 16384},  // would end on the boundary
        {2, 16379, 16, 16379},  // ends in the last word of the segment
        {3, 16383, 1, 16384},
        {4, 100, 4, 100},
    };
    for (const auto &c : cases) {
        tag_hblk_head **h = keep(hblk_create(16390 * 4, 0, 1));
        hblk_set_used(h, c.curind);
        EXPECT_EQ(hblk_append(h, c.bytes, 1), c.expected) << c.row;
        EXPECT_EQ((*h)->curind, c.expected + (c.bytes + 3) / 4) << c.row;
    }
}

TEST_F(HblkTest, AppendReportsKindMismatchesAndCarriesOn)
{
    tag_hblk_head **plain = keep(hblk_create(0, 0, 0));
    int before = internal_errors();
    EXPECT_EQ(hblk_append(plain, 4, 1), 5u);  // segmented asked of a plain block
    EXPECT_EQ(internal_errors(), before + 1);

    tag_hblk_head **heap = keep(hblk_heap_create(0, 0, 0));
    hblk_append(heap, 4, 0);
    EXPECT_EQ(internal_errors(), before + 2);

    // A reservation larger than a segment could never be placed.
    fatal_abort_scope armed;
    tag_hblk_head **segmented = keep(hblk_create(0, 0, 1));
    EXPECT_THROW(hblk_append(segmented, hblk_segment_words * 4, 1), fatal_error);
}

TEST_F(HblkTest, SetUsedZeroesTheWordsGivenBack)
{
    tag_hblk_head **h = keep(hblk_create(0, 0, 0));
    uint32_t off = hblk_append(h, 12, 0);
    for (uint32_t i = 0; i < 3; i++) *hblk_ptr(h, off + i) = 9;
    EXPECT_EQ(hblk_set_used(h, 6), 6u);
    EXPECT_EQ(*hblk_ptr(h, 5), 9u);
    EXPECT_EQ(*hblk_ptr(h, 6), 0u);
    EXPECT_EQ(*hblk_ptr(h, 7), 0u);
    EXPECT_EQ(hblk_set_used(h, 0), 6u);
}

TEST_F(HblkTest, CopyIsWordForWord)
{
    tag_hblk_head **h = keep(hblk_create(40, 12, 1));
    hblk_add_string(h, "abc");
    tag_hblk_head **copy = keep(hblk_copy(h));
    ASSERT_NE(copy, h);
    EXPECT_EQ(std::memcmp(*copy, *h, (*h)->size * 4), 0);
    EXPECT_EQ(hblk_copy(nullptr), nullptr);

    tag_hblk_head **heap = keep(hblk_heap_create(0, 0, 1));
    hblk_heap_add_string(heap, "text", 0);
    tag_hblk_head **heap_copy = keep(hblk_copy(heap));
    EXPECT_EQ(std::memcmp(*heap_copy, *heap, (*heap)->size * 4), 0);
}

TEST_F(HblkTest, FailedAllocationIsFatalAndLeavesBlocksIntact)
{
    fatal_abort_scope armed;
    tag_hblk_head **spare = handle_new();
    handle_release(spare);
    memory_fail_nth_allocation(1);
    EXPECT_THROW(hblk_create(0, 0, 0), fatal_error);
    EXPECT_EQ(handle_new(), spare);  // the slot went back

    tag_hblk_head **h = keep(hblk_create(8, 0, 0));
    hblk_add_string(h, "1234567");
    memory_fail_nth_allocation(1);
    EXPECT_THROW(hblk_append(h, 4000, 0), fatal_error);
    EXPECT_EQ((*h)->size, 7u);
    EXPECT_STREQ(hblk_text(h, 5), "1234567");
}

// ---------------------------------------------------------------------------------------
// Heap blocks

TEST_F(HblkTest, NewHeapBlockHasOneChunkAndSplitsOnDemand)
{
    tag_hblk_head **h = keep(hblk_heap_create(0, 0, 0));
    EXPECT_EQ((*h)->size, 505u);
    EXPECT_EQ((*h)->curind, 505u);
    EXPECT_EQ(hblk_kind(*h), hblk_kind_heap);
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{7, 1984, 504, 0}));

    EXPECT_EQ(hblk_heap_alloc(h, 1, 1, 0), 7u);
    EXPECT_EQ(hblk_chunk_size(h, 7), 4u);
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{10, 1972, 504, 0}));

    // A chunk exactly the size of the request is passed over; one slightly larger is
    // taken whole.
    tag_hblk_head **g = keep(hblk_heap_create(0, 0, 0));
    EXPECT_EQ(hblk_heap_alloc(g, 1984, 1, 0), 7u);
    EXPECT_GT((*g)->size, 505u);  // served only after the chunk grew
    EXPECT_EQ(heap_check(g), "");
    tag_hblk_head **k = keep(hblk_heap_create(0, 0, 0));
    EXPECT_EQ(hblk_heap_alloc(k, 1970, 1, 0), 7u);
    EXPECT_EQ(hblk_chunk_size(k, 7), 1984u);
    EXPECT_EQ(free_list(k), (std::vector<uint32_t>{504, 0}));

    tag_hblk_head **s = keep(hblk_heap_create(0, 0, 1));
    EXPECT_EQ(hblk_kind(*s), hblk_kind_segmented_heap);
    EXPECT_TRUE(hblk_is_segmented(*s));
    EXPECT_EQ(hblk_heap_alloc(h, 0, 1, 0), 0u);
}

TEST_F(HblkTest, HeapGrowsByExtendingTheLastChunkOrTheSentinel)
{
    tag_hblk_head **h = keep(hblk_heap_create(40, 8, 0));  // 15 words, grows by 2
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{7, 24, 14, 0}));
    EXPECT_EQ(hblk_heap_alloc(h, 100, 1, 0), 7u);  // the last chunk grows to 136 bytes
    EXPECT_EQ((*h)->size, 43u);
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{34, 28, 42, 0}));
    EXPECT_EQ(heap_check(h), "");

    tag_hblk_head **g = keep(hblk_heap_create(40, 8, 0));
    EXPECT_EQ(hblk_heap_alloc(g, 20, 1, 0), 7u);    // whole chunk: nothing left free
    EXPECT_EQ(hblk_heap_alloc(g, 100, 1, 0), 14u);  // the old sentinel becomes the chunk
    EXPECT_EQ((*g)->size, 43u);
    EXPECT_EQ(hblk_chunk_size(g, 14), 108u);
    EXPECT_EQ(heap_check(g), "");
}

TEST_F(HblkTest, HeapGrowthIntoANewSegmentStartsAChunkThere)
{
    tag_hblk_head **h = keep(hblk_heap_create(16370 * 4, 0, 1));  // 16375 words
    EXPECT_EQ(hblk_heap_alloc(h, 65440, 1, 0), 7u);                   // most of segment 0
    // The free chunk at the end of segment 0 is too small; the block grows into segment 1,
    // where a chunk begins right behind the size word on the segment's first word.
    EXPECT_EQ(hblk_heap_alloc(h, 400, 1, 0), 16385u);
    EXPECT_EQ((*h)->size, 16375u + 101 + 500 + 4);
    EXPECT_EQ(hblk_chunk_size(h, 16369), (16384u - 16369) * 4);
    EXPECT_EQ(heap_check(h), "");
}

TEST_F(HblkTest, HeapStartLinkFindsTheChunksAWalkFromTheHeadFinds)
{
    // Two segmented heaps take the same requests and frees; before each step one of them
    // forgets its side record, so that every walk starts at the list head. Leftovers at the
    // ends of segments, small requests that fit them, frees and merges: the chunks handed out
    // and the whole blocks must be the same word for word.
    tag_hblk_head **fast = keep(hblk_heap_create(0, 0, 1));
    tag_hblk_head **slow = keep(hblk_heap_create(0, 0, 1));
    std::vector<uint32_t> live;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    for (int step = 0; step < 20000; step++) {
        *hblk_side(slow) = tag_hblk_side{};
        uint32_t r = next();
        if (r % 10 == 0 && !live.empty()) {
            size_t k = next() % live.size();
            hblk_heap_free(fast, live[k]);
            hblk_heap_free(slow, live[k]);
            live[k] = live.back();
            live.pop_back();
            continue;
        }
        // mostly equation-sized requests, some small enough for the leftovers, a few large
        uint32_t bytes = r % 7 == 0 ? 8 + next() % 40 : r % 53 == 0 ? 2000 + next() % 9000 : 60 + next() % 400;
        uint32_t a = hblk_heap_alloc(fast, bytes, 1, 0);
        uint32_t b = hblk_heap_alloc(slow, bytes, 1, 0);
        ASSERT_EQ(a, b) << "step " << step;
        ASSERT_NE(a, 0u);
        live.push_back(a);
    }
    ASSERT_EQ((*fast)->size, (*slow)->size);
    EXPECT_EQ(std::memcmp(*fast, *slow, size_t{(*fast)->size} * 4), 0);
    EXPECT_EQ(heap_check(fast), "");
    EXPECT_GT((*fast)->size, 8 * hblk_segment_words) << "the requests filled several segments";
}

TEST_F(HblkTest, HeapStartLinksOfSmallRequestsFindWhatAWalkFromTheHeadFinds)
{
    // Without frees the start links live long: large requests leave leftovers of every size
    // at the ends of segments and move the start link past them, then small requests of
    // sizes on and around the class bounds fill them. Each request must get the chunk a
    // walk from the head gets, for a heap that grows freely and for one held to a segment.
    for (int may_grow : {1, 0}) {
        SCOPED_TRACE(may_grow);
        tag_hblk_head **fast = keep(hblk_heap_create(0, 0, 1));
        tag_hblk_head **slow = keep(hblk_heap_create(0, 0, 1));
        uint32_t seed = 777;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
        const uint32_t small[] = {7, 8, 11, 12, 13, 15, 16, 23, 24, 47, 48, 63, 64, 80, 95, 96, 104, 152};
        uint32_t segment = 0;
        for (int step = 0; step < 30000; step++) {
            *hblk_side(slow) = tag_hblk_side{};
            uint32_t r = next();
            uint32_t bytes = r % 3 == 0 ? small[next() % std::size(small)] : 100 + next() % 700;
            uint32_t a = hblk_heap_alloc(fast, bytes, may_grow, segment);
            uint32_t b = hblk_heap_alloc(slow, bytes, may_grow, segment);
            ASSERT_EQ(a, b) << "step " << step;
            if (a == 0) segment++;  // held to a segment: the next requests may go one further
        }
        ASSERT_EQ((*fast)->size, (*slow)->size);
        EXPECT_EQ(std::memcmp(*fast, *slow, size_t{(*fast)->size} * 4), 0);
        EXPECT_EQ(heap_check(fast), "");
        EXPECT_GT((*fast)->size, 20 * hblk_segment_words) << "the requests filled many segments";
    }
}

TEST_F(HblkTest, HeapLimitedToASegmentStaysConsistent)
{
    // A block ending in segment 0 may grow only up to the end of segment 1: the block is
    // cut there and must not run into segment 2.
    tag_hblk_head **h = keep(hblk_heap_create(15995 * 4, 0, 1));  // 16000 words
    hblk_heap_alloc(h, 60000, 1, 0);                                // leaves about 3900 bytes free
    EXPECT_EQ(hblk_heap_alloc(h, 70000, 0, 1), 0u);                 // cannot fit in segment 1
    EXPECT_LE((*h)->size, 2 * hblk_segment_words);
    EXPECT_EQ(heap_check(h), "");
    EXPECT_EQ(hblk_heap_alloc(h, 60000, 0, 1), 16385u);
    EXPECT_EQ(heap_check(h), "");
    EXPECT_EQ(hblk_heap_alloc(h, 60000, 0, 0), 0u);  // segment 0 is full
}

TEST_F(HblkTest, FreeMergesWithNeighboursInEitherOrder)
{
    // Three chunks without slack side by side fill a 505-word block: 7 (8 bytes),
    // 10 (8 bytes), 13 (1960 bytes).
    uint32_t orders[2][3] = {{7, 10, 13}, {13, 10, 7}};
    for (int row = 0; row < 2; row++) {
        tag_hblk_head **h = keep(hblk_heap_create(0, 0, 0));
        uint32_t *w = hblk_ptr(h, 0);
        w[5] = 504;
        w[6] = 8;
        w[9] = 8;
        w[12] = 1960;
        for (uint32_t off : orders[row]) hblk_heap_free(h, off);
        EXPECT_EQ(free_list(h), (std::vector<uint32_t>{7, 1984, 504, 0})) << row;
    }
}

TEST_F(HblkTest, FreeingSplitChunksGivesTheirSlackBack)
{
    // A chunk split off a larger one leaves a slack word behind its data; freeing it must
    // join it to its free neighbours again, or every round of requests loses two words.
    tag_hblk_head **h = keep(hblk_heap_create(0, 0, 0));
    uint32_t a = hblk_heap_alloc(h, 1, 1, 0);
    hblk_heap_free(h, a);
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{7, 1984, 504, 0}));

    uint32_t sizes[] = {5, 13, 1, 40, 8};
    for (int round = 0; round < 200; round++) {
        uint32_t live[std::size(sizes)];
        for (size_t i = 0; i < std::size(sizes); i++) live[i] = hblk_heap_alloc(h, sizes[i] + round % 7, 1, 0);
        for (size_t i = 0; i < std::size(sizes); i++) hblk_heap_free(h, live[(i * 3) % std::size(sizes)]);
    }
    EXPECT_EQ((*h)->size, 505u);
    EXPECT_EQ(free_list(h), (std::vector<uint32_t>{7, 1984, 504, 0}));
    EXPECT_EQ(heap_check(h), "");
}

TEST_F(HblkTest, FreeingTwiceChangesNothing)
{
    tag_hblk_head **h = keep(hblk_heap_create(0, 0, 0));
    uint32_t a = hblk_heap_alloc(h, 40, 1, 0);
    hblk_heap_alloc(h, 40, 1, 0);
    hblk_heap_free(h, a);
    std::vector<uint32_t> after_free = free_list(h);
    hblk_heap_free(h, a);
    hblk_heap_free(h, 3);  // no chunk offset at all
    EXPECT_EQ(free_list(h), after_free);

    int before = internal_errors();
    tag_hblk_head **plain = keep(hblk_create(0, 0, 0));
    hblk_heap_free(plain, 7);  // not a heap block: reported every time
    hblk_heap_free(plain, 7);
    EXPECT_EQ(internal_errors(), before + 2);
}

// A chunk freed twice is reported the first time in the program's life only, so the check
// runs in a fresh process.
TEST(HblkHeapDeathTest, FreeingTwiceIsReportedOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tag_hblk_head **h = hblk_heap_create(0, 0, 0);
            uint32_t a = hblk_heap_alloc(h, 40, 1, 0);
            hblk_heap_alloc(h, 40, 1, 0);
            hblk_heap_free(h, a);
            int before = internal_errors();
            hblk_heap_free(h, a);
            int failed = internal_errors() == before + 1 ? 0 : 1;
            hblk_heap_free(h, a);
            hblk_heap_free(h, 3);
            if (internal_errors() != before + 1) failed |= 2;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HblkTest, HeapStrings)
{
    tag_hblk_head **h = keep(hblk_heap_create(0, 0, 0));
    EXPECT_EQ(hblk_heap_add_string(h, "", 0), 0u);
    EXPECT_EQ(hblk_heap_add_string(h, nullptr, 0), 0u);
    uint32_t four = hblk_heap_add_string(h, "abcd", 0);  // its zero lands in the slack word
    uint32_t next = hblk_heap_add_string(h, "xy", 0);
    EXPECT_STREQ(hblk_text(h, four), "abcd");
    EXPECT_STREQ(hblk_text(h, next), "xy");

    uint32_t same = hblk_heap_replace_string(h, four, "abc", 0);
    EXPECT_EQ(same, four);
    EXPECT_STREQ(hblk_text(h, same), "abc");
    uint32_t moved = hblk_heap_replace_string(h, same, "a longer text", 0);
    EXPECT_NE(moved, four);
    EXPECT_STREQ(hblk_text(h, moved), "a longer text");
    EXPECT_STREQ(hblk_text(h, next), "xy");
    EXPECT_EQ(hblk_heap_replace_string(h, moved, "", 0), 0u);
    uint32_t fresh = hblk_heap_replace_string(h, 0, "new", 4);
    EXPECT_GE(hblk_chunk_size(h, fresh), 7u);
    EXPECT_EQ(heap_check(h), "");
}

TEST_F(HblkTest, HeapAllocationFailureKeepsTheBlock)
{
    fatal_abort_scope armed;
    tag_hblk_head **h = keep(hblk_heap_create(40, 8, 0));
    hblk_heap_add_string(h, "kept", 0);
    std::string before = dump(h, 0, 15);
    memory_fail_nth_allocation(1);
    EXPECT_EQ(hblk_heap_alloc(h, 100, 0, 0), 0u);  // may not grow: quiet
    EXPECT_EQ(dump(h, 0, 15), before);
    memory_fail_nth_allocation(1);
    EXPECT_THROW(hblk_heap_alloc(h, 100, 1, 0), fatal_error);
    EXPECT_EQ(dump(h, 0, 15), before);
    EXPECT_THROW(hblk_heap_alloc(h, hblk_max_heap_request + 1, 1, 0), fatal_error);
}

TEST_F(HblkTest, MultiAllocFillsBlocksSegmentBySegment)
{
    tag_hblk_head **array[3] = {};
    int32_t index = -1, start = 0, round = 0;
    EXPECT_EQ(hblk_multi_alloc(array, 3, 100, &index, &start, &round), 7u);
    EXPECT_EQ(index, 0);
    ASSERT_NE(array[0], nullptr);
    EXPECT_EQ(array[1], nullptr);

    int32_t last_index = 0;
    while (round == 0) {
        ASSERT_NE(hblk_multi_alloc(array, 3, 4000, &index, &start, &round), 0u);
        if (round == 0) {
            EXPECT_GE(index, last_index);
            last_index = index;
        }
    }
    EXPECT_EQ(index, 0);  // round 1 starts again at the first block
    for (auto *h : array) {
        ASSERT_NE(h, nullptr);
        keep(h);
        EXPECT_EQ(heap_check(h), "");
    }
    EXPECT_LE((*array[1])->size, hblk_segment_words);
    EXPECT_LE((*array[2])->size, hblk_segment_words);

    fatal_abort_scope armed;
    int32_t no_round = 0, no_start = 0;
    EXPECT_THROW(hblk_multi_alloc(nullptr, 0, 10, &index, &no_start, &no_round), fatal_error);
}

TEST_F(HblkTest, DumpShowsHeaderFreeListAndWords)
{
    tag_hblk_head **h = keep(hblk_heap_create(40, 8, 0));
    std::string text = dump(h, 0, 9);
    EXPECT_EQ(text,
              "handle block: kind heap magic ok size 15 curind 15 growth 2\n"
              "free: 7(24) 14(0)\n"
              "       0: 00430000 bf4c37a1 0000000f 0000000f 00000002 00000007 00000018 0000000e\n"
              "       8: 00000000\n");
    EXPECT_EQ(dump(nullptr), "handle block: none\n");
}
