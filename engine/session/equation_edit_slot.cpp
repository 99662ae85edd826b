// The slot of the classic equation editor's block (equation_edit_slot.h).
#include "engine/session/equation_edit_slot.h"

#include "engine/runtime/session_record.h"
#include "engine/model/edited_block.h"

intptr_t *session_equation_edit_slot() { return edited_block_slot(); }
