// Storage of the engine's process-wide record and of the session the threads start in.
#include "engine/runtime/gv.h"

tag_global_vars GV;

namespace {
// The session of a program that has not installed its own yet (and of a test program).
tag_session start_session;
}  // namespace

tag_session *installed_session = &start_session;
thread_local constinit tag_session *thread_session = nullptr;
