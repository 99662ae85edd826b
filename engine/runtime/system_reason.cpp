// The text of an errno value for messages.
#include "engine/runtime/system_reason.h"

#include <cstring>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"

const char *system_reason(int error)
{
    if (error == 0) return GetResourceString(msg_no_system_reason);
    // runs write their files on worker threads: each thread keeps its own text
    thread_local char text[256];
    return strerror_r(error, text, sizeof text);
}
