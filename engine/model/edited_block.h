// What the model store reads of the classic equation editors: the block of the equation the
// editor has open, which tells an equation being edited from one being parsed (an edited
// equation may not make new names, marks its own error position and writes no listing line),
// and how an edited equation's unknown names are treated. The one way to read and set them;
// the editor's calls take the block's slot (engine/session/equation_edit_slot.h).
#pragma once

#include <cstdint>

// The block's handle value; 0 when no block is open, -1 while an equation is only checked.
intptr_t edited_block();
// Sets the handle value; returns the one before.
intptr_t set_edited_block(intptr_t block);
// The address of the handle value, for the editor's calls that take the slot.
intptr_t *edited_block_slot();

// How the symbol table treats names not in the model while an editor works: 0 created as
// usual; 1 not created, marked unknown silently; 2 not created, reported; 3 created. A mode
// outside 0..3 is 0.
void set_unknown_name_mode(int mode);
int get_unknown_name_mode();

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
