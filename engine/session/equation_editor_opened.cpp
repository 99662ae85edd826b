// The session's record of whether an equation editor has opened.
#include "engine/session/equation_editor_opened.h"

#include "engine/runtime/session_record.h"

uint8_t session_equation_editor_opened() { return this_session().equation_editor_opened; }

uint8_t session_set_equation_editor_opened(uint8_t opened)
{
    const uint8_t before = this_session().equation_editor_opened;
    this_session().equation_editor_opened = opened;
    return before;
}
