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

void set_unknown_name_mode(int mode) { this_session().unknown_name_mode = static_cast<uint8_t>(mode >= 0 && mode <= 3 ? mode : 0); }

int get_unknown_name_mode() { return this_session().unknown_name_mode; }
