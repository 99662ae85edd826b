// The equation writer's own modes: each thread's own record, as each thread writes through
// its own text path (engine/runtime/text_path.h). A writer that changes one puts it back
// when it is done; a thread starts with them all 0 (stored text first, comments not written).
// Constant-initialised, so reaching it costs no call.
#pragma once

#include <cstdint>

struct tag_writer_state {
    uint8_t writing_macro;       // names in nodes are macro entry indexes meanwhile
    uint8_t suppress_comments;   // write_expression leaves COMMENT nodes out; no program sets it yet (stays 0)
    uint8_t equation_text_mode;  // model file writer: 0 stored text first, 1 and 2 nodes first
    const char *comment_source;  // base of the texts of COMMENT nodes; null: none written (no program sets it yet)
};
extern thread_local constinit tag_writer_state writer_state;
