// Where the engine's messages go, as the program's message writers read it to pick their
// window: the target (set through session_message_scope, session.h), the report batch a run's
// or a window's messages form, the window a run's messages go to (set_report_context,
// engine/runtime/report.h) and the mode of each kind (set_message_kind_mode). Readers only: each
// piece keeps the one writer it has.
#pragma once

#include <cstdint>

// Where messages go now (message_target_*): read by every thread that reports.
int32_t session_message_target();
// The open report batch, 0 when none.
intptr_t session_report_batch();
// The window a run's messages go to: null for none, -1 cast to a pointer while message output
// is off.
void *session_report_context();
// The mode of kind (message_mode_*, engine/runtime/report.h); message_mode_normal for a kind
// out of range. A caller that sets a mode for a while keeps this one to put back.
int32_t session_message_mode(int kind);
