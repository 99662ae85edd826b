// The system's reason for a failed file operation, as the end of a message that names the
// file ("... %s: %s"): a full disk, a read-only folder or a missing folder each say so.
#pragma once

// The text of errno value `error` (safe on any thread), or a text saying the system gave
// no reason when it is 0 (a short write that set none), never "Success".
const char *system_reason(int error);
