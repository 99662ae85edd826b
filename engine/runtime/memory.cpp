// Sized blocks, block pools and heap pools (layouts in memory.h), the one place where the
// engine asks the system for memory, and the release of engine-lifetime memory at the end.
#include "engine/runtime/memory.h"

#include "engine/runtime/file_table.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------
// System allocation

static std::atomic<int> fail_countdown{0};

void memory_fail_nth_allocation(int n) { fail_countdown.store(n); }

// True when the test hook says this call must fail.
static bool injected_failure()
{
    int left = fail_countdown.load();
    while (left > 0) {
        if (fail_countdown.compare_exchange_strong(left, left - 1)) return left == 1;
    }
    return false;
}

void *memory_system_alloc(size_t n)
{
    if (injected_failure()) return nullptr;
    return std::calloc(1, n == 0 ? 1 : n);
}

void *memory_system_alloc_aligned(size_t alignment, size_t n)
{
    if (injected_failure()) return nullptr;
    void *p = std::aligned_alloc(alignment, n);
    if (p) std::memset(p, 0, n);
    return p;
}

void *memory_system_realloc(void *p, size_t n)
{
    if (injected_failure()) return nullptr;
    return std::realloc(p, n == 0 ? 1 : n);
}

void memory_system_free(void *p) { std::free(p); }

static uintptr_t page_bytes() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

void memory_system_prefault(void *begin, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    uintptr_t page = page_bytes();
    uintptr_t from = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void memory_system_release_pages(void *begin, size_t bytes)
{
    uintptr_t page = page_bytes();
    uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}

// ---------------------------------------------------------------------------------------
// Sized blocks

constexpr size_t sized_header = 8;
// Requests this close to the top of the address space cannot be rounded and headed.
constexpr size_t sized_max_request = SIZE_MAX - 64;

static uint64_t *sized_head(const void *p)
{
    return reinterpret_cast<uint64_t *>(const_cast<void *>(p)) - 1;
}

static size_t round_up_8(size_t n) { return (n + 7) & ~size_t{7}; }

// n = 0 gives 4, as the pools' signed rounding always did.
// Pool blocks are handed out in steps of 8 so that every block is aligned for the 64-bit
// values and pointers the run structures keep in them, whatever was asked before it.
static size_t round_up_8_min_8(size_t n) { return n == 0 ? 8 : (n + 7) & ~size_t{7}; }

static void *sized_make(size_t length)
{
    auto *head = static_cast<uint64_t *>(memory_system_alloc(length + sized_header));
    if (!head) return nullptr;
    *head = length;
    return head + 1;
}

void *sized_alloc(size_t n)
{
    size_t rounded = n > sized_max_request ? 0 : round_up_8(n);
    void *p = n > sized_max_request ? nullptr : sized_make(rounded);
    if (!p) report(0, 9, GetResourceString(msg_no_memory_block), static_cast<unsigned long>(rounded));
    return p;
}

void *sized_alloc_nofail(size_t n)
{
    if (n > sized_max_request) return nullptr;
    return sized_make(n);
}

void *sized_realloc(void *p, size_t n)
{
    if (!p) return sized_alloc(n);
    size_t rounded = n > sized_max_request ? 0 : round_up_8(n);
    uint64_t *head = sized_head(p);
    uint64_t old = *head;
    void *moved = n > sized_max_request ? nullptr
                                        : memory_system_realloc(head, rounded + sized_header);
    if (!moved) {
        report(0, 9, GetResourceString(msg_no_memory_resize), static_cast<unsigned long>(rounded));
        return nullptr;
    }
    head = static_cast<uint64_t *>(moved);
    // Zero from the exact old length: a block made by sized_alloc_nofail may end
    // anywhere, and its last bytes are still the caller's.
    if (rounded > old) std::memset(reinterpret_cast<unsigned char *>(head + 1) + old, 0, rounded - old);
    *head = rounded;
    return head + 1;
}

void sized_free(void *p)
{
    if (!p) return;
#ifndef NDEBUG
    std::memset(p, 0xDD, *sized_head(p));  // make use after free show
#endif
    memory_system_free(sized_head(p));
}

uint64_t sized_length(const void *p) { return *sized_head(p); }

void *sized_copy(const void *record)
{
    if (!record) return nullptr;
    uint32_t length;
    std::memcpy(&length, record, sizeof length);
    void *copy = sized_alloc(length);
    if (copy) std::memcpy(copy, record, length);
    return copy;
}

void *sized_copy_chunked(const void *source, size_t n)
{
    if (!source) return nullptr;
    auto *copy = static_cast<unsigned char *>(sized_alloc(n));
    if (!copy) return nullptr;
    const auto *from = static_cast<const unsigned char *>(source);
    constexpr size_t step = 16384;
    for (size_t done = 0; done < n; done += step) std::memcpy(copy + done, from + done, std::min(step, n - done));
    return copy;
}

void free_locked_record(void *record)
{
    if (!record) return;
    auto *head = static_cast<tag_locked_record_head *>(record);
    if (head->has_mutex) destroy_mutex(&head->mutex);
    sized_free(record);
}

// ---------------------------------------------------------------------------------------
// Block pools

static std::atomic<uint64_t> pool_releases{0};

uint64_t block_pool_release_count() { return pool_releases.load(std::memory_order_relaxed); }

static tag_pool_chunk *new_chunk(size_t data_bytes, size_t free_bytes)
{
    auto *chunk = static_cast<tag_pool_chunk *>(memory_system_alloc(data_bytes + sizeof(tag_pool_chunk)));
    if (chunk) chunk->free_bytes = free_bytes;
    return chunk;
}

// The search index of a pool lies behind the data area of its first chunk, out of reach
// of the blocks, so that the header keeps its three fields.
//
// A pool hands out the first chunk from the search start that has room, so a walk over
// the chain would pass every nearly full chunk for every request the search start does
// not follow, and a pool filled by such requests alone (saved values) would take time in
// the square of its chunks. The index makes the same choice without the walk: for every
// request size it keeps the chunk where the last search for that size stopped. Free
// counts only fall and the search start only moves ahead, so no chunk in front of that
// place (and behind the search start) can have room for the size later: each size's
// search moves through the chain once in all.
//
// The sizes it keeps go up to 1 MB, so that a pool of large chunks keeps a table of at most
// half a megabyte. Larger requests search from the search start: each takes more than a
// megabyte, so the chunks they pass stay few beside the memory they take.
constexpr size_t resume_max_request = 1 << 20;

struct tag_pool_index {
    tag_pool_chunk **chunks;  // the chain in order; null while the pool has one chunk
    uint32_t *resume;         // per request size / 8: where its next search starts
    uint64_t n_chunks;
    uint64_t capacity;        // entries of chunks
    uint64_t search_at;       // place of search_start in chunks
};

static tag_pool_index *pool_index(BlockPool *pool)
{
    return reinterpret_cast<tag_pool_index *>(reinterpret_cast<unsigned char *>(pool) + pool->chunk_size);
}

static void release_index(tag_pool_index *index)
{
    memory_system_free(index->chunks);
    memory_system_free(index->resume);
    *index = tag_pool_index{nullptr, nullptr, 1, 0, 0};
}

// Makes room for one more chunk in the index; false when the memory is not there (the
// index is then as it was).
static bool index_reserve(BlockPool *pool, tag_pool_index *index)
{
    if (!index->resume) {
        const size_t entries = std::min<size_t>(pool->chunk_size, resume_max_request) / 8 + 1;
        index->resume = static_cast<uint32_t *>(memory_system_alloc(entries * sizeof(uint32_t)));
        if (!index->resume) return false;
    }
    if (index->n_chunks < index->capacity) return true;
    uint64_t capacity = index->capacity ? 2 * index->capacity : 16;
    auto *chunks = static_cast<tag_pool_chunk **>(memory_system_realloc(index->chunks, capacity * sizeof(tag_pool_chunk *)));
    if (!chunks) return false;
    if (!index->chunks) chunks[0] = pool->first;
    index->chunks = chunks;
    index->capacity = capacity;
    return true;
}

BlockPool *create_block_pool(size_t chunk_size)
{
    if (chunk_size == 0) chunk_size = default_pool_chunk;
    chunk_size = (chunk_size + 7) & ~size_t{7};
    // The first chunk must at least hold the pool header.
    chunk_size = std::max(chunk_size, sizeof(BlockPool));
    auto *chunk = static_cast<tag_pool_chunk *>(
        memory_system_alloc(sizeof(tag_pool_chunk) + chunk_size + sizeof(tag_pool_index)));
    if (!chunk) {
        report(0, 9, "%s", GetResourceString(msg_no_memory_pool));
        return nullptr;
    }
    chunk->free_bytes = chunk_size - sizeof(BlockPool);
    auto *pool = reinterpret_cast<BlockPool *>(pool_chunk_data(chunk));
    pool->first = chunk;
    pool->search_start = chunk;
    pool->chunk_size = chunk_size;
    release_index(pool_index(pool));
    return pool;
}

void *block_pool_alloc(BlockPool *pool, size_t n, int may_fail)
{
    size_t need = round_up_8_min_8(n);
    tag_pool_index *index = pool_index(pool);
    // A request larger than a chunk fits in none; it goes behind the last.
    const bool kept = need <= pool->chunk_size && need <= resume_max_request;
    uint32_t *resume = index->resume && kept ? &index->resume[need / 8] : nullptr;
    if (need <= pool->chunk_size) {
        uint64_t start = resume ? std::max<uint64_t>(index->search_at, *resume) : index->search_at;
        for (uint64_t at = start; at < index->n_chunks; at++) {
            tag_pool_chunk *chunk = index->chunks ? index->chunks[at] : pool->first;
            if (chunk->free_bytes < need) continue;
            if (resume) *resume = static_cast<uint32_t>(at);
            if (need < 33) {  // small requests: skip the full chunks ahead
                pool->search_start = chunk;
                index->search_at = at;
            }
            unsigned char *block = pool_chunk_data(chunk) + (pool->chunk_size - chunk->free_bytes);
            chunk->free_bytes -= need;
            return block;
        }
    }
    tag_pool_chunk *chunk = need <= pool->chunk_size ? new_chunk(pool->chunk_size, pool->chunk_size - need)
                                                    : new_chunk(need, 0);
    if (chunk && !index_reserve(pool, index)) {
        memory_system_free(chunk);
        chunk = nullptr;
    }
    if (!chunk) {
        if (may_fail) return nullptr;
        report(0, 9, "%s", GetResourceString(msg_no_memory_pool_chunk));
        return nullptr;
    }
    tag_pool_chunk *last = index->chunks[index->n_chunks - 1];
    if (!last || last->next) {
        report(0, 10, "BLKN1013%s", GetResourceString(msg_internal_inconsistency));
        memory_system_free(chunk);
        return nullptr;
    }
    last->next = chunk;
    if (kept) index->resume[need / 8] = static_cast<uint32_t>(index->n_chunks);
    index->chunks[index->n_chunks++] = chunk;
    return pool_chunk_data(chunk);
}

void block_pool_reset(BlockPool *pool)
{
    if (!pool) return;
    pool_releases.fetch_add(1, std::memory_order_relaxed);
    tag_pool_chunk *first = pool->first;
    for (tag_pool_chunk *chunk = first->next; chunk;) {
        tag_pool_chunk *next = chunk->next;
        memory_system_free(chunk);
        chunk = next;
    }
    first->next = nullptr;
    const size_t room = pool->chunk_size - sizeof(BlockPool);
    std::memset(pool_chunk_data(first) + sizeof(BlockPool), 0, room - first->free_bytes);
    first->free_bytes = room;
    pool->search_start = first;
    release_index(pool_index(pool));
}

char *block_pool_strdup(BlockPool *pool, const char *text)
{
    if (!text) text = "";
    size_t length = std::strlen(text);
    auto *copy = static_cast<char *>(block_pool_alloc(pool, length + 1, 0));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

void free_block_pool(BlockPool *pool)
{
    if (!pool) return;
    pool_releases.fetch_add(1, std::memory_order_relaxed);
    release_index(pool_index(pool));
    bool header_freed = false;
    tag_pool_chunk *chunk = pool->first;  // read before the header's chunk goes
    while (chunk) {
        tag_pool_chunk *next = chunk->next;
        if (pool_chunk_data(chunk) == reinterpret_cast<unsigned char *>(pool)) header_freed = true;
        memory_system_free(chunk);
        chunk = next;
    }
    if (!header_freed) report(0, 10, "BLK1032%s", GetResourceString(msg_internal_inconsistency));
}

// ---------------------------------------------------------------------------------------
// Heap pools
//
// Block lengths are kept multiples of 8 so that the caller's bytes, and the 64-bit fields
// of free blocks, stay 8-byte aligned.

constexpr size_t heap_min_arena = 150000;
constexpr size_t heap_chunk_extra = 150040;
constexpr size_t heap_min_block = 24;
constexpr size_t heap_whole_slack = 44;  // a fit at most this much larger is taken whole

struct tag_heap_free_block {
    uint32_t magic;
    uint32_t unused;
    uint64_t size;
    tag_heap_free_block *next;
};
static_assert(sizeof(tag_heap_free_block) == heap_min_block);

static tag_heap_arena *chunk_arena(tag_pool_chunk *chunk)
{
    return reinterpret_cast<tag_heap_arena *>(pool_chunk_data(chunk) + sizeof(BlockPool));
}

static unsigned char *arena_space(tag_heap_arena *arena) { return reinterpret_cast<unsigned char *>(arena + 1); }

static void arena_init(tag_heap_arena *arena, HeapPool *pool, size_t size)
{
    arena->size = size;
    arena->pool = pool;
    auto *block = reinterpret_cast<tag_heap_free_block *>(arena_space(arena));
    block->magic = memory_magic;
    block->size = size;
    block->next = nullptr;
    arena->first_free = block;
}

HeapPool *create_heap_pool(size_t arena_size)
{
    size_t size = round_up_8(std::max(arena_size, heap_min_arena));
    BlockPool *blocks = create_block_pool(size + heap_chunk_extra);
    if (!blocks) return nullptr;
    auto *arena = static_cast<tag_heap_arena *>(block_pool_alloc(blocks, size + sizeof(tag_heap_arena), 0));
    auto *pool = reinterpret_cast<HeapPool *>(blocks);
    arena_init(arena, pool, size);
    return pool;
}

tag_heap_arena *heap_pool_add_arena(HeapPool *pool, size_t size)
{
    size = round_up_8(std::max(size, static_cast<size_t>(pool->first_arena.size)));
    // The empty space in front keeps the arena header at the same place as in the
    // first chunk, which holds the pool header there.
    auto *start = static_cast<unsigned char *>(
        block_pool_alloc(&pool->pool, size + sizeof(tag_heap_arena) + sizeof(BlockPool), 0));
    if (!start) return nullptr;
    auto *arena = reinterpret_cast<tag_heap_arena *>(start + sizeof(BlockPool));
    arena_init(arena, pool, size);
    return arena;
}

// Carves length bytes from the end of a free block that is larger than that.
static void *carve_from_end(tag_heap_free_block *block, size_t length)
{
    block->size -= length;
    auto *used = reinterpret_cast<uint64_t *>(reinterpret_cast<unsigned char *>(block) + block->size);
    std::memset(used, 0, length);
    *used = length;
    return used + 1;
}

void *heap_pool_alloc(HeapPool *pool, size_t n)
{
    size_t length = std::max(round_up_8(n) + 8, heap_min_block);
    for (tag_pool_chunk *chunk = pool->pool.first; chunk; chunk = chunk->next) {
        tag_heap_arena *arena = chunk_arena(chunk);
        tag_heap_free_block *previous = nullptr;
        for (auto *block = static_cast<tag_heap_free_block *>(arena->first_free); block;
             previous = block, block = block->next) {
            if (block->size < length) continue;
            if (block->size > length + heap_whole_slack) return carve_from_end(block, length);
            if (previous) previous->next = block->next;
            else arena->first_free = block->next;
            uint64_t whole = block->size;
            std::memset(block, 0, whole);
            auto *used = reinterpret_cast<uint64_t *>(block);
            *used = whole;
            return used + 1;
        }
    }
    size_t size = length + heap_min_block < pool->first_arena.size ? pool->first_arena.size : 2 * length;
    tag_heap_arena *arena = heap_pool_add_arena(pool, size);
    if (!arena) return nullptr;
    return carve_from_end(static_cast<tag_heap_free_block *>(arena->first_free), length);
}

void heap_pool_free(HeapPool *pool, void *p)
{
    if (!p) return;
    auto *address = static_cast<unsigned char *>(p);
    tag_heap_arena *arena = nullptr;
    for (tag_pool_chunk *chunk = pool->pool.first; chunk; chunk = chunk->next) {
        tag_heap_arena *candidate = chunk_arena(chunk);
        unsigned char *space = arena_space(candidate);
        if (address > space && address < space + candidate->size) {
            arena = candidate;
            break;
        }
    }
    if (!arena) return;

    auto *block = reinterpret_cast<tag_heap_free_block *>(address - 8);
    uint64_t length = *reinterpret_cast<uint64_t *>(block);
    block->magic = memory_magic;
    block->unused = 0;
    block->size = length;

    auto *head = static_cast<tag_heap_free_block *>(arena->first_free);
    tag_heap_free_block *previous = nullptr;
    if (!head || head > block) {
        block->next = head;
        arena->first_free = block;
    } else {
        previous = head;
        while (previous->next && previous->next < block) previous = previous->next;
        block->next = previous->next;
        previous->next = block;
    }
    auto end_of = [](tag_heap_free_block *b) { return reinterpret_cast<unsigned char *>(b) + b->size; };
    if (block->next && end_of(block) >= reinterpret_cast<unsigned char *>(block->next)) {
        block->size += block->next->size;
        block->next = block->next->next;
    }
    if (previous && end_of(previous) >= reinterpret_cast<unsigned char *>(block)) {
        previous->size += block->size;
        previous->next = block->next;
    }
}

void *heap_pool_realloc(HeapPool *pool, void *p, size_t n)
{
    void *fresh = heap_pool_alloc(pool, n);
    if (p && fresh) {
        uint64_t content = reinterpret_cast<uint64_t *>(p)[-1] - 8;
        std::memcpy(fresh, p, std::min<uint64_t>(n, content));
        heap_pool_free(pool, p);
    }
    return fresh;
}

// ---------------------------------------------------------------------------------------
// The engine's string heap

tag_hblk_head **engine_string_heap()
{
    if (!GV.engine_strings) GV.engine_strings = hblk_heap_create(0, 0, 0);
    return GV.engine_strings;
}

// ---------------------------------------------------------------------------------------
// Engine end

void free_engine_memory()
{
    // The handle table goes whole, but the blocks behind its handles are freed one by one:
    // the engine's string heap and the file table with its registry.
    close_file_table();
    hblk_free(GV.engine_strings);
    handle_table_free_all();
    // Every handle went with the table: the engine's own string heap and its texts too.
    GV.engine_strings = nullptr;
    GV.program_folder = 0;
    session_preferences().struxel_path = 0;
    session_preferences().io_object_tool = session_preferences().lumadoc_path = 0;
    session_preferences().model_folder = 0;
    session_preferences().backup_folder = 0;
    // The equation scanner's input buffer belongs to the model layer, whose end function
    // engine_end runs just before this (engine_services.end_layers).
    free_ini_path();
    sized_free(set_run_time_buffer(nullptr));
}

void *run_time_buffer() { return this_session().run_time_buffer; }

void *set_run_time_buffer(void *buffer)
{
    void *before = this_session().run_time_buffer;
    this_session().run_time_buffer = buffer;
    return before;
}
