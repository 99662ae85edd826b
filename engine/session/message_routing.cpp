// Where the engine's messages go (message_routing.h).
#include "engine/session/message_routing.h"

#include "engine/runtime/report.h"
#include "engine/runtime/session_record.h"

// Thin readers that keep no state: three forward to the report layer, the fourth indexes the
// session's mode table after a range check.
int32_t session_message_target() { return message_target(); }

intptr_t session_report_batch() { return report_batch(); }

void *session_report_context() { return report_context(); }

int32_t session_message_mode(int kind)
{
    return kind >= 0 && kind < n_message_counters ? this_session().message_modes[kind] : message_mode_normal;
}
