// Double to 32-bit integer, held at the range.
#include "engine/runtime/int_clamp.h"

#include <cmath>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {
constexpr double int_limit = 2147483647.0;
constexpr intptr_t own_message_window = -1;
}  // namespace

int32_t clamp_double_to_int(int context, double value)
{
    double held = value;
    // a value that is no number has no place in the range: it is held at the lower limit
    if (value > int_limit) held = int_limit;
    else if (!(value >= -int_limit)) held = -int_limit;
    else return static_cast<int32_t>(std::trunc(value));
    static const int messages[] = {msg_clamped_saving, msg_clamped_display, msg_clamped_time};
    if (context >= 0 && context <= 2) {
        const intptr_t owner = report_batch();
        if (!owner) set_report_batch(own_message_window);
        report(0, msg_warning, "%s", GetResourceString(messages[context]));
        set_report_batch(owner);
    }
    return static_cast<int32_t>(held);
}
