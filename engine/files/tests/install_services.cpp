// The test program installs the session's services at start, as a program does: the
// model-file tests open, run and save models through the whole engine.
#include "engine/session/session.h"

namespace {

[[maybe_unused]] const bool installed = (session_install(), true);

}  // namespace
