// The messages of the steps of a file write that failed.
#include "engine/runtime/write_failure.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"

// Turns a failed step of a file write into one reported message. The subject is formatted first,
// the step picks the message text, and the errno value supplies the reason.
void report_write_failure(int kind, write_step step, int error, const char *subject, ...)
{
    va_list args, again;
    va_start(args, subject);
    // Measuring uses up the first argument list, so the second formatting needs its own copy.
    va_copy(again, args);
    int n = vsnprintf(nullptr, 0, subject, args);
    va_end(args);
    // A failed measurement leaves the subject empty and the report still goes out.
    std::string what(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) vsnprintf(what.data(), what.size() + 1, subject, again);
    va_end(again);
    int message = msg_write_failed_writing;
    switch (step) {
    case write_step::read: message = msg_write_failed_reading; break;
    case write_step::create: message = msg_write_failed_creating; break;
    case write_step::write: message = msg_write_failed_writing; break;
    case write_step::seek: message = msg_write_failed_seeking; break;
    case write_step::commit: message = msg_write_failed_committing; break;
    }
    report(0, kind, GetResourceString(message), what.c_str(), system_reason(error));
}
