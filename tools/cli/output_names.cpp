// Refuses an output file that is one of the command's inputs.
#include "tools/cli/output_names.h"

#include <sys/stat.h>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

bool output_is_an_input(const char *out, std::initializer_list<const char *> inputs)
{
    struct stat written {};
    if (!out || !*out || stat(out, &written) != 0) return false;
    // a device (/dev/stdout) is written where it is and reads nothing back
    if (!S_ISREG(written.st_mode)) return false;
    for (const char *input : inputs) {
        struct stat read {};
        if (!input || !*input || stat(input, &read) != 0) continue;
        if (read.st_dev == written.st_dev && read.st_ino == written.st_ino) {
            report(0, msg_error, GetResourceString(msg_output_is_input), out, input);
            return true;
        }
    }
    return false;
}
