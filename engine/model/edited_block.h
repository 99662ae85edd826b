// The block of the equation the classic equation editor has open, which the model store reads
// to tell an equation being edited from one being parsed: an edited equation may not make new
// names, marks its own error position and writes no listing line. The one way to read and
// set it; the editor's calls take its slot (engine/session/equation_edit_slot.h).
#pragma once

#include <cstdint>

// The block's handle value; 0 when no block is open, -1 while an equation is only checked.
intptr_t edited_block();
// Sets the handle value; returns the one before.
intptr_t set_edited_block(intptr_t block);
// The address of the handle value, for the editor's calls that take the slot.
intptr_t *edited_block_slot();

// Lends a block to the model store for its life: the block before comes back when it ends.
class edited_block_scope {
public:
    explicit edited_block_scope(intptr_t block) : before_(set_edited_block(block)) {}
    ~edited_block_scope() { set_edited_block(before_); }
    edited_block_scope(const edited_block_scope &) = delete;
    edited_block_scope &operator=(const edited_block_scope &) = delete;

private:
    intptr_t before_;
};
