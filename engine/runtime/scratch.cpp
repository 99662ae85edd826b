// The program-wide scratch memory (see scratch.h for the hold-count rules).
#include "engine/runtime/scratch.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/sync.h"

#include <cstring>

// Scratch requests are cut one after another from a chain of chunks, and the whole chain is given
// back at once. scratch_alloc walks from scratch_search_start, takes the first chunk with room and
// otherwise has scratch_new_chunk extend the chain. scratch_free_all detaches the chain under both
// locks and frees it after releasing them. The three variables here are read and changed under the
// scratch lock, while the counts in GV are changed under the engine lock.
static tag_pool_chunk *scratch_first = nullptr;
static tag_pool_chunk *scratch_search_start = nullptr;
static int n_scratch_chunks = 0;

// Adds a chunk for need bytes; null when the system has no memory. Called under the lock.
static unsigned char *scratch_new_chunk(size_t need, tag_pool_chunk *last)
{
    bool oversize = need > scratch_chunk_bytes;
    size_t data = oversize ? need : scratch_chunk_bytes;
    auto *chunk = static_cast<tag_pool_chunk *>(memory_system_alloc(data + sizeof(tag_pool_chunk)));
    if (!chunk) return nullptr;
    // An oversize chunk is full from the start: with 0 free bytes scratch_alloc passes it, since
    // need is at least 4.
    chunk->free_bytes = oversize ? 0 : scratch_chunk_bytes - need;
    if (!scratch_first) {
        scratch_first = chunk;
        scratch_search_start = chunk;
    } else if (oversize) {
        // In front of the first chunk, out of the searched part of the chain.
        chunk->next = scratch_first;
        scratch_first = chunk;
    } else {
        // last is where the caller's walk ended, so it is the tail. The new chunk's next is not
        // written on this path; the end of the chain relies on zero-filled memory.
        last->next = chunk;
    }
    n_scratch_chunks++;
    return pool_chunk_data(chunk);
}

void *scratch_alloc(size_t n)
{
    if (!lock_with_timeout(&GV.scratch_mutex, 100)) {
        report(0, 9, "%s", GetResourceString(msg_no_scratch_memory));
        return nullptr;
    }
    lock_with_timeout(&GV.counters_mutex, -1);
    // With one job holding freed memory the count is -9999; adding 10000 gives 1, so the memory
    // about to be used counts as held.
    if (GV.hold_count < 0) GV.hold_count += scratch_hold_freed;
    pthread_mutex_unlock(&GV.counters_mutex);

    // Rounds up to a multiple of 4: n = 5 gives (5 + 3) & ~3 = 8. For n close to the largest
    // size_t the sum wraps to a small value, which the need < n test below turns into a failure.
    size_t need = n == 0 ? 4 : (n + 3) & ~size_t{3};
    size_t passed = 0;
    tag_pool_chunk *last = nullptr;
    for (tag_pool_chunk *chunk = scratch_search_start; chunk; chunk = chunk->next, passed++) {
        last = chunk;
        if (chunk->free_bytes < need) continue;
        // The free bytes lie at the chunk's end: with 149000 free, the block starts at offset
        // 1000.
        unsigned char *block = pool_chunk_data(chunk) + (scratch_chunk_bytes - chunk->free_bytes);
        chunk->free_bytes -= need;
        // Small requests that had to pass full chunks move the search past them.
        if (need < 33 * passed) scratch_search_start = chunk;
        pthread_mutex_unlock(&GV.scratch_mutex);
        return block;
    }
    unsigned char *block = need < n ? nullptr : scratch_new_chunk(need, last);
    pthread_mutex_unlock(&GV.scratch_mutex);
    if (!block) report(0, 9, "%s", GetResourceString(msg_no_scratch_memory));
    return block;
}

char *scratch_strdup(const char *text)
{
    if (!text) text = "";
    size_t length = std::strlen(text);
    auto *copy = static_cast<char *>(scratch_alloc(length + 1));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

void scratch_free_all()
{
    if (!lock_with_timeout(&GV.scratch_mutex, 1)) return;
    tag_pool_chunk *chain = nullptr;
    int n_detached = 0;
    lock_with_timeout(&GV.counters_mutex, -1);
    if (GV.hold_count == 0) {
        chain = scratch_first;
        n_detached = n_scratch_chunks;
        scratch_first = nullptr;
        scratch_search_start = nullptr;
        n_scratch_chunks = 0;
        GV.hold_count -= scratch_hold_freed;
    }
    pthread_mutex_unlock(&GV.counters_mutex);
    pthread_mutex_unlock(&GV.scratch_mutex);

    // The shared variables no longer reach this chain, so it is freed without the locks and other
    // threads can allocate meanwhile.
    while (chain) {
        if (n_detached == 0) {
            report(0, 10, "Scratch memory allocation problem - tried to free too many blocks");
            return;
        }
        tag_pool_chunk *next = chain->next;
        memory_system_free(chain);
        chain = next;
        n_detached--;
    }
    if (n_detached != 0) report(0, 10, "Left over blocks in scratch memory");
}

int scratch_chunk_count()
{
    lock_with_timeout(&GV.scratch_mutex, -1);
    int count = n_scratch_chunks;
    pthread_mutex_unlock(&GV.scratch_mutex);
    return count;
}

void change_scratch_hold(int by)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.hold_count += by;
    pthread_mutex_unlock(&GV.counters_mutex);
}

int set_scratch_hold_count(int count)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    const int before = GV.hold_count;
    GV.hold_count = count;
    pthread_mutex_unlock(&GV.counters_mutex);
    return before;
}

void change_job_count(int by)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_job_count += by;
    pthread_mutex_unlock(&GV.counters_mutex);
}

void change_dialog_counts(int by)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.worker_job_count += by;
    GV.hold_count += by;
    GV.open_dialog_count += by;
    pthread_mutex_unlock(&GV.counters_mutex);
}
