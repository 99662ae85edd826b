// The engine's heap allocators: sized blocks (heap blocks that know their length), block
// pools (bump allocation in large chunks, freed as a whole) and heap pools (block pools
// whose arenas keep free lists). All hand out zero-filled memory; running out of memory
// is a fatal message (kind 9), except where a function says it may return null.
//
// Sized block:   offset -8  u64 usable length in bytes | offset 0 the caller's bytes
//
// Pool chunk:    0  u64 free bytes | 8  next chunk (null at the end) | 16 data area
// Block pool:    the pool header (BlockPool) lies at the start of the first chunk's data
//                area; blocks are taken from the data area in order and never freed alone.
//                A request larger than the chunk size gets a chunk of exactly its size.
//                The first chunk's allocation holds, behind its data area, the pool's
//                search index (memory.cpp), which finds the chunk a request goes to
//                without walking the chain.
//
// Heap pool:     a block pool whose chunks hold one arena each. The arena header lies
//                behind the pool header in the first chunk and at the same distance from
//                the data start in every other chunk:
//                  data+0   24 bytes  pool header (first chunk only; empty elsewhere)
//                  data+24  24 bytes  tag_heap_arena: size, owning pool, first free block
//                  data+48  arena size bytes of block space
//                Block in use: u64 length (header included), then the caller's bytes.
//                Free block:   u32 magic (in an 8-byte word), u64 size, next free block;
//                free lists run in ascending address order.
#pragma once

#include <pthread.h>
#include <cstddef>
#include <cstdint>
#include <memory>

constexpr uint32_t memory_magic = 0xBF4C37A1u;
constexpr size_t default_pool_chunk = 150000;

struct tag_pool_chunk {
    uint64_t free_bytes;
    tag_pool_chunk *next;
};
static_assert(sizeof(tag_pool_chunk) == 16);

inline unsigned char *pool_chunk_data(tag_pool_chunk *chunk)
{
    return reinterpret_cast<unsigned char *>(chunk + 1);
}

struct BlockPool {
    tag_pool_chunk *first;
    tag_pool_chunk *search_start;  // where searches begin
    uint64_t chunk_size;           // bytes of a chunk's data area
};
static_assert(sizeof(BlockPool) == 24);

struct tag_heap_arena {
    uint64_t size;     // bytes of block space behind this header
    void *pool;        // owning HeapPool
    void *first_free;  // first free block, null when none
};
static_assert(sizeof(tag_heap_arena) == 24);

// A heap pool is identified by its block pool header, which its first arena follows.
struct HeapPool {
    BlockPool pool;
    tag_heap_arena first_arena;
};

// Head of every engine output-window record (text, graph and other output records): the
// record's own recursive mutex and whether it was created.
struct tag_locked_record_head {
    pthread_mutex_t mutex;
    uint8_t has_mutex;
};

// --- sized blocks ---
// Rounds n up to a multiple of 8 (0 stays 0).
void *sized_alloc(size_t n);
// Exact length n; null when the memory is not there (no message).
void *sized_alloc_nofail(size_t n);
// Null p acts as sized_alloc. Growing zeroes the new bytes; shrinking keeps the contents.
void *sized_realloc(void *p, size_t n);
void sized_free(void *p);
// Owns an array in a sized block: freed with it.
struct sized_deleter {
    void operator()(void *p) const { sized_free(p); }
};
template <typename T> using sized_ptr = std::unique_ptr<T[], sized_deleter>;
// The usable length in the block's header.
uint64_t sized_length(const void *p);
// Copies a record whose first u32 is its own length in bytes; null gives null.
void *sized_copy(const void *record);
// Copies n bytes of source into a new sized block; null source gives null.
void *sized_copy_chunked(const void *source, size_t n);
// Releases the record's mutex when it has one, then frees the record. Null is ignored.
void free_locked_record(void *record);

// --- block pools ---
// chunk_size 0 means 150000; rounded up to a multiple of 4.
BlockPool *create_block_pool(size_t chunk_size);
// n is rounded up to a multiple of 4 (0 gives 4). With may_fail set, running out of
// memory returns null; otherwise it is fatal.
void *block_pool_alloc(BlockPool *pool, size_t n, int may_fail);
// Empties pool for reuse as create_block_pool would make it, without giving its first
// chunk back: later chunks are freed and what the first held is zeroed.
void block_pool_reset(BlockPool *pool);
char *block_pool_strdup(BlockPool *pool, const char *text);
void free_block_pool(BlockPool *pool);
// How many times any pool of the process was freed or reset. A holder of space carved
// from a pool that sees this count unchanged knows its pool is still there (a new pool may
// lie at the address of a freed one, so the address alone does not tell).
uint64_t block_pool_release_count();

// --- heap pools ---
HeapPool *create_heap_pool(size_t arena_size);
void *heap_pool_alloc(HeapPool *pool, size_t n);
tag_heap_arena *heap_pool_add_arena(HeapPool *pool, size_t size);
// An address in no arena of the pool is ignored.
void heap_pool_free(HeapPool *pool, void *block);
void *heap_pool_realloc(HeapPool *pool, void *block, size_t n);
// A heap pool is freed as the block pool it is: free_block_pool(&pool->pool).

// The engine's string heap (GV.engine_strings), made on first use: a program or test that
// reaches it before the engine starts gets the heap the start then keeps.
struct tag_hblk_head;
tag_hblk_head **engine_string_heap();

// The buffer of a run's time values, which free_engine_memory frees (no program makes one
// yet); setting it returns the buffer before, still the caller's.
void *run_time_buffer();
void *set_run_time_buffer(void *buffer);

// Frees what the engine holds until its end: the handle table's pages, the settings-file
// path and the run buffer (the scanner's buffer goes with the model layer's end function).
// Called once at engine end.
void free_engine_memory();

// --- system allocation, used by every engine allocator ---
// calloc/realloc/free through one place so that tests can make the Nth call fail.
void *memory_system_alloc(size_t n);
// Zero-filled n bytes at a multiple of alignment (a power of two that divides n).
void *memory_system_alloc_aligned(size_t alignment, size_t n);
void *memory_system_realloc(void *p, size_t n);
void memory_system_free(void *p);
// Makes the pages wholly inside [begin, begin + bytes), memory the caller owns, present
// and writable in one call, their contents unchanged: the page faults of the first
// writes, one for each page, are what it saves. Does nothing where the system cannot.
void memory_system_prefault(void *begin, size_t bytes);
// Gives the pages wholly inside [begin, begin + bytes) back to the system: memory the
// caller owns and will read again only as zeros (the pages come back zeroed when touched).
void memory_system_release_pages(void *begin, size_t bytes);
// Test hook: the nth system allocation from now on (1 = the next) returns null; 0 = never.
void memory_fail_nth_allocation(int n);
