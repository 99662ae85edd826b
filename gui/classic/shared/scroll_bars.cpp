// Scaling of scroll ranges to the emulated bar's limit.
#include "gui/classic/shared/scroll_bars.h"

#include <algorithm>

#include "gui/classic/shared/main_thread_call.h"
#include "gui/winemu/scrolling.h"

using namespace winemu;

namespace {

// Converts between item positions and the smaller units a scroll bar can hold. Setting divides by
// scale_factor on the main thread and reading a message multiplies by it, so both need the same
// maximum to agree.
constexpr uint32_t request_scroll_range = 25;

// A maximum of 32000 gives 1, while 100000 gives 100000 / 32000 + 1 = 4 and a bar that runs to
// 25000. Positions read back are then multiples of 4.
int32_t scale_factor(int32_t maximum) { return maximum <= scroll_bar_limit ? 1 : maximum / scroll_bar_limit + 1; }

int32_t set_on_main_thread(PelgorHandle window, int32_t bar, int32_t minimum, int32_t maximum, int32_t page,
                           int32_t position)
{
    // a page wider than the range starts at the range's start
    if (page > 0 && position + page - minimum > maximum) position = std::max(minimum, minimum + maximum - page);
    const int32_t factor = scale_factor(maximum);
    int32_t shown = position / factor;
    // A negative page is how set_scroll_position asks for the position alone; range and page stay
    // untouched.
    if (page < 0) {
        PelgorSetScrollPos(window, bar, shown, 1);
        return 1;
    }
    if (page >= maximum) shown = 0;
    PelgorSetScrollInfo(window, bar, shown, page / factor, minimum / factor, maximum / factor, 1);
    return position;
}

}  // namespace

int32_t set_scroll_range(PelgorHandle window, int32_t bar, int32_t minimum, int32_t maximum, int32_t page,
                         int32_t position)
{
    return run_on_main_thread(request_scroll_range,
                              [=] { return set_on_main_thread(window, bar, minimum, maximum, page, position); });
}

int set_scroll_position(PelgorHandle window, int32_t bar, int32_t position, int32_t maximum)
{
    return set_scroll_range(window, bar, -1, maximum, -1, position);
}

int32_t scroll_position_from_message(uint64_t wparam, int64_t, int32_t maximum)
{
    const int32_t position = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
    return maximum <= scroll_bar_limit ? position : position * scale_factor(maximum);
}
