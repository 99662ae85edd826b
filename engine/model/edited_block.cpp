// The block of the equation being edited, kept in the session.
#include "engine/model/edited_block.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"

intptr_t edited_block() { return this_session().seq_blk; }

intptr_t set_edited_block(intptr_t block)
{
    intptr_t before = this_session().seq_blk;
    this_session().seq_blk = block;
    return before;
}

// A write through this address changes what edited_block() returns, without handing back the value
// before.
intptr_t *edited_block_slot() { return &this_session().seq_blk; }

int set_unknown_name_mode(int mode)
{
    const int before = this_session().unknown_name_mode;
    // The range is tested on the int, before the cast: 257 gives 0, where narrowing first would
    // make it 1.
    this_session().unknown_name_mode = static_cast<uint8_t>(mode >= 0 && mode <= 3 ? mode : 0);
    return before;
}

int get_unknown_name_mode() { return this_session().unknown_name_mode; }

uint8_t new_names_allowed() { return this_session().allow_new_names; }

uint8_t set_new_names_allowed(uint8_t allowed)
{
    const uint8_t before = this_session().allow_new_names;
    this_session().allow_new_names = allowed;
    return before;
}

namespace {
// Kept per thread and outside the session record, starting at 0 in each new thread.
thread_local uint8_t own_names = 0;
}

uint8_t making_own_names() { return own_names; }

uint8_t set_making_own_names(uint8_t making)
{
    const uint8_t before = own_names;
    own_names = making;
    return before;
}

void set_renamed_name(const char *old_name, const char *new_name)
{
    // The pointers are kept, not copies of the text, so both strings must stay alive until the
    // names are set again or cleared with nulls.
    this_session().name_substitution_old = old_name;
    this_session().name_substitution_new = new_name;
}

const char *renamed_name_compared(const char *name)
{
    const tag_session &session = this_session();
    // Called through renamed_name, which has checked that both names are set.
    return compare_nocase(name, session.name_substitution_old) == 0 ? session.name_substitution_new : nullptr;
}
