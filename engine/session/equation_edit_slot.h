// The slot of the block the classic equation editor edits: the session holds the handle of the
// one edit block open at a time, so that a reparse or a new model (the model store's owner)
// sees the block the editor (the main thread) has open. The editor's calls take the slot
// (engine/edit: build_edit_block, edit_block_of, edit_block_free and those after them).
#pragma once

#include <cstdint>

// The slot of the edit block's handle: 0 when no block is open, -1 while an equation is only
// checked. For the main thread.
intptr_t *session_equation_edit_slot();
