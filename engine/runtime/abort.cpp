// Thread-local arming of the kind 8 and kind 9 abort points.
#include "engine/runtime/abort.h"

// Depths rather than flags let scopes nest: with two alive, ending the inner one takes 2 to 1 and
// the thread stays armed.
static thread_local int run_abort_depth = 0;
static thread_local int fatal_abort_depth = 0;

bool run_abort_armed() { return run_abort_depth > 0; }
bool fatal_abort_armed() { return fatal_abort_depth > 0; }

run_abort_scope::run_abort_scope() { ++run_abort_depth; }
run_abort_scope::~run_abort_scope() { --run_abort_depth; }

fatal_abort_scope::fatal_abort_scope() { ++fatal_abort_depth; }
fatal_abort_scope::~fatal_abort_scope() { --fatal_abort_depth; }
