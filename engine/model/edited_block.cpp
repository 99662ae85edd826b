// The block of the equation being edited, kept in the session.
#include "engine/model/edited_block.h"

#include "engine/runtime/gv.h"

intptr_t edited_block() { return this_session().seq_blk; }

intptr_t set_edited_block(intptr_t block)
{
    intptr_t before = this_session().seq_blk;
    this_session().seq_blk = block;
    return before;
}

intptr_t *edited_block_slot() { return &this_session().seq_blk; }
