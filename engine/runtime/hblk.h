// Handle blocks: growable blocks of 32-bit words reached through handles that never move,
// addressed inside only by word offsets; and the handle table whose slots are the handles.
//
// Header (the first five words of every block, part of its words):
//   word 0  flags   byte 2: heap kind (0 plain, 'C' heap, 'H' segmented heap)
//                   byte 3: 1 for a segmented block
//   word 1  magic   0xBF4C37A1
//   word 2  size    capacity in words, header included
//   word 3  curind  plain: words in use (5 when empty); heap: equal to size
//   word 4  growth  words added beyond a request when the block grows (500 by default)
//
// Heap block (offsets in words):
//   word 5          free-list head: offset of the first free chunk, 0 when none
//   word k - 1      size in bytes of the chunk at offset k
//   word k          while free: offset of the next free chunk (0 at the end)
//   word size - 1   end sentinel: a free chunk of size 0, always last in the list
// A new heap block of S words holds one free chunk at 7 of (S - 9) x 4 bytes. A chunk
// handed out by a split records the rounded request as its size and has one word of
// slack behind its data. Segmented blocks group words in segments of 16384.
//
// A pointer into a block is valid only until the next call that may grow the block: take
// it again from the handle (hblk_ptr) after any append or heap allocation.
//
// In front of the header, outside the block's words (never copied with them, never stored),
// each block has a side record for what only this process needs (tag_hblk_side).
#pragma once

#include <cstddef>
#include <cstdint>

struct tag_hblk_head {
    uint32_t flags;
    uint32_t magic;
    uint32_t size;
    uint32_t curind;
    uint32_t growth;
};
static_assert(sizeof(tag_hblk_head) == 20);
typedef tag_hblk_head hblk_head;

// Number of request-size classes a heap keeps a start link for (thresholds in hblk_heap.cpp).
constexpr int hblk_fit_classes = 14;

// The side record in front of a block's header. For a heap: a link word of the free list
// (the list head, or a free chunk whose next-word it is) from which the first-fit walk may
// start for a request of at least below_max bytes, because no free chunk before the one it
// links to is larger than below_max; 0 when not known (the walk starts at the list head).
// Each fit class c keeps one more such pair, class_link[c] with class_max[c] in the class's
// range of sizes, so that requests smaller than below_max need not walk past every leftover
// from the head either.
// Only the heap functions change a heap's free list, and each keeps these true or clears them.
// Bit c of class_links_set is set whenever class_link[c] may be non-zero (a clear bit means
// 0), so that the fix-up after each allocation looks only at the links there are.
// capacity_words is the room the memory has for the block's words: growing within it moves
// nothing (the block's size, which files store, is still exactly what was asked for).
// While grows_ahead is set (hblk_grow_ahead), the pages of the memory up to present_words
// were made present ahead of the block's growth; present_words is 0 otherwise.
// The size stays a multiple of 16 so that the header keeps the memory's alignment.
struct tag_hblk_side {
    uint32_t start_link;
    uint32_t below_max;
    uint32_t capacity_words;
    uint32_t class_links_set;
    uint32_t class_link[hblk_fit_classes];
    uint32_t class_max[hblk_fit_classes];
    uint32_t grows_ahead;
    uint32_t present_words;
    uint32_t unused[2];
};
static_assert(sizeof(tag_hblk_side) % 16 == 0);

// One slot of the handle table: the block's current address, null when it owns none.
typedef tag_hblk_head *tag_yhndl_ptr;

constexpr uint32_t hblk_magic = 0xBF4C37A1u;
constexpr uint32_t hblk_header_words = 5;
constexpr uint32_t hblk_default_growth = 500;
constexpr uint32_t hblk_max_growth_words = 64000;
constexpr uint32_t hblk_segment_words = 16384;
constexpr uint32_t hblk_max_heap_request = 120000000;  // bytes of one heap chunk
constexpr uint32_t hblk_max_heap_words = 0x10000000;
constexpr uint8_t hblk_kind_heap = 'C';
constexpr uint8_t hblk_kind_segmented_heap = 'H';

inline uint8_t hblk_kind(const tag_hblk_head *head) { return (head->flags >> 16) & 0xff; }
inline bool hblk_is_segmented(const tag_hblk_head *head) { return (head->flags >> 24) == 1; }

// Offset-to-address helpers. Valid until the block next grows.
inline uint32_t *hblk_ptr(tag_hblk_head **h, uint32_t off)
{
    return reinterpret_cast<uint32_t *>(*h) + off;
}
inline unsigned char *hblk_bytes(tag_hblk_head **h, uint32_t off)
{
    return reinterpret_cast<unsigned char *>(hblk_ptr(h, off));
}
inline char *hblk_text(tag_hblk_head **h, uint32_t off)
{
    return reinterpret_cast<char *>(hblk_ptr(h, off));
}
// The side record of a block made by hblk_create (every block of a handle is).
inline tag_hblk_side *hblk_side(tag_hblk_head **h) { return reinterpret_cast<tag_hblk_side *>(*h) - 1; }
// Size in bytes of the heap chunk at off (the word in front of it).
inline uint32_t hblk_chunk_size(tag_hblk_head **h, uint32_t off) { return hblk_ptr(h, off)[-1]; }

// --- handle table ---
// Any thread may make and release handles (the table has its own lock); a block itself
// belongs to whoever made it, and two threads that share one agree on a lock of their own.
// A free slot; null (after a fatal report) when no page can be had.
tag_hblk_head **handle_new();
// Clears the slot and frees it, in constant time; an address that is no slot of the table,
// or a slot already released, is ignored.
void handle_release(tag_hblk_head **handle);
// Frees every page and empties the table (engine end; outstanding handles die with it).
void handle_table_free_all();

// --- plain blocks ---
tag_hblk_head **hblk_create(uint32_t initial_bytes, uint32_t growth_bytes, int segmented);
void hblk_free(tag_hblk_head **h);
void hblk_release(tag_hblk_head **h);
// An identical copy, header included; null for a null handle.
tag_hblk_head **hblk_copy(tag_hblk_head **h);
// Word offset of `bytes` zeroed bytes reserved at the end; 0 for 0 bytes or a null handle.
uint32_t hblk_append(tag_hblk_head **h, uint32_t bytes, int segmented);
uint32_t hblk_add_string(tag_hblk_head **h, const char *text);
// words > 0: words becomes curind (words behind it up to the old curind are zeroed);
// 0: only returns curind.
uint32_t hblk_set_used(tag_hblk_head **h, uint32_t words);

// Reallocates the block to total words (header included), zeroing new words and setting
// size; false when out of memory, the block unchanged. Shared by plain and heap blocks.
bool hblk_resize(tag_hblk_head **h, uint32_t total);
// For a block about to grow by many small steps (a model's blocks while its text is read):
// with on, each growth also makes the memory's next pages present (up to 64 KB past the
// block's end, within the room it has), one system call in place of a page fault for
// each page. With off, the pages made present past the block's end are given back, so
// that the block holds no more memory than without; the block's words never change.
void hblk_grow_ahead(tag_hblk_head **h, bool on);

// --- heap blocks ---
tag_hblk_head **hblk_heap_create(uint32_t initial_bytes, uint32_t growth_bytes, int segmented);
// Word offset of a zeroed chunk of at least `bytes`, or 0. With may_grow 0 the block grows
// at most to the end of segment `segment`, and running out of memory returns 0 quietly.
uint32_t hblk_heap_alloc(tag_hblk_head **h, uint32_t bytes, int may_grow, uint32_t segment);
void hblk_heap_free(tag_hblk_head **h, uint32_t off);
// 0 for a null or empty text.
uint32_t hblk_heap_add_string(tag_hblk_head **h, const char *text, uint32_t extra_bytes);
uint32_t hblk_heap_replace_string(tag_hblk_head **h, uint32_t off, const char *text,
                                  uint32_t extra_bytes);
// Allocates from the first heap block of blocks[start..count-1] that has room within its
// segment `*round`, creating blocks whose slot is null; then round by round further.
// Stores the block's index in *block_index and *start.
uint32_t hblk_multi_alloc(tag_hblk_head ***blocks, int32_t count, uint32_t bytes,
                          int32_t *block_index, int32_t *start, int32_t *round);
