// The engine's layers and the XMILE formats are installed before the first test runs, as
// pelgor-cli installs them at start.
#include "engine/session/session.h"
#include "formats/xmile/xmile_formats.h"

namespace {
[[maybe_unused]] const bool installed = (session_install(), xmile_formats_install(), true);
}  // namespace
