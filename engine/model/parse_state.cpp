// Each thread's parse record, and the release of the buffers it holds.
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"

#include "engine/runtime/memory.h"
#include "engine/runtime/thread_exit.h"

// Holds one parse record per thread and frees its reusable buffers, either on request or at thread
// exit through the hook that hold_parse_buffers registers.
[[gnu::tls_model("initial-exec")]] thread_local constinit tag_parse_state parse_state{};

void bind_parse_model(tag_hblk_head **model)
{
    parse_state.model = model;
}

void release_parse_buffers()
{
    tag_parse_buffers &b = parse_state.buffers;
    if (b.parse_pool) free_block_pool(b.parse_pool);
    sized_free(b.token_log);
    sized_free(b.macro_buffer);
    sized_free(b.input_list);
    // Nulls the pointers and zeroes the capacity and node count together, so no stale value
    // outlives the freed memory.
    b = tag_parse_buffers{};
    token_log_clear();
    parse_state.macro_record = nullptr;
}

void hold_parse_buffers() { release_at_thread_exit<release_parse_buffers>(); }
