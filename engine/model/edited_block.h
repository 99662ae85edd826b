// What the model store reads of the classic equation editors: the block of the equation the
// editor has open, which tells an equation being edited from one being parsed (an edited
// equation may not make new names, marks its own error position and writes no listing line),
// how an edited equation's unknown names are treated, whether it may make new ones, and a
// name the editor renamed. The one way to read and set them;
// the editor's calls take the block's slot (engine/session/equation_edit_slot.h).
#pragma once

#include <cstdint>

#include "engine/runtime/session_record.h"
#include "engine/runtime/setting_scope.h"

// The block's handle value; 0 when no block is open, -1 while an equation is only checked.
intptr_t edited_block();
// Sets the handle value; returns the one before.
intptr_t set_edited_block(intptr_t block);
// The address of the handle value, for the editor's calls that take the slot.
intptr_t *edited_block_slot();

// How the symbol table treats names not in the model while an editor works: 0 created as
// usual; 1 not created, marked unknown silently; 2 not created, reported; 3 created. A mode
// outside 0..3 is 0.
// Setting it returns the mode before.
int set_unknown_name_mode(int mode);
int get_unknown_name_mode();

// Whether an edited equation may make new names after all (the editor's new-names scope,
// engine/session/session.h); setting it returns the value before.
uint8_t new_names_allowed();
uint8_t set_new_names_allowed(uint8_t allowed);

// Whether the calling thread makes names of the model's own: the variables a macro call or
// a WITH LOOKUP expands to, which every check makes again, so no refusal of new names while
// an equation is edited or checked is for them. The thread's own, as a check on a worker
// expands while the main thread has the editor open; setting it returns the value before.
uint8_t making_own_names();
uint8_t set_making_own_names(uint8_t making);
using own_names_scope = setting_scope<uint8_t, set_making_own_names>;

// A name the editor renamed and its new name, which the symbol table takes in its place;
// null and null for none.
void set_renamed_name(const char *old_name, const char *new_name);
// The new name when name is the renamed one (compared as variable names are), else null.
// Every name the symbol table looks up asks, and there is rarely a renamed name: that
// much is inline.
const char *renamed_name_compared(const char *name);
inline const char *renamed_name(const char *name)
{
    const tag_session &session = this_session();
    if (!session.name_substitution_old || !session.name_substitution_new) return nullptr;
    return renamed_name_compared(name);
}

// Lends a block to the model store for its life: the block before comes back when it ends.
using edited_block_scope = setting_scope<intptr_t, set_edited_block>;
