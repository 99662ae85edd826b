// Scaling of scroll ranges to the emulated bar's limit.
#include "engine/classic/scroll_bars.h"

#include <algorithm>

#include "winemu/request_slots.h"
#include "winemu/scrolling.h"

using namespace winemu;

namespace {

// Sets scroll bars whose ranges may exceed what the bar can hold, by dividing range, page and
// position by a common factor. Callers keep using unscaled values, and
// scroll_position_from_message multiplies a thumb position back. The bar is touched only on the
// main thread; other threads pack the arguments into a request that serve_scroll_request unpacks
// in the same order.
constexpr uint32_t request_scroll_range = 25;

// Adding 1 keeps the scaled maximum within the limit: a maximum two and a half times the limit
// gives factor 3.
int32_t scale_factor(int32_t maximum) { return maximum <= scroll_bar_limit ? 1 : maximum / scroll_bar_limit + 1; }

int32_t set_on_main_thread(PelgorHandle window, int32_t bar, int32_t minimum, int32_t maximum, int32_t page,
                           int32_t position)
{
    // a page wider than the range starts at the range's start
    if (page > 0 && position + page - minimum > maximum) position = std::max(minimum, minimum + maximum - page);
    const int32_t factor = scale_factor(maximum);
    int32_t shown = position / factor;
    // A negative page means that only the position moves; the range and the page stay as set.
    if (page < 0) {
        PelgorSetScrollPos(window, bar, shown, 1);
        return 1;
    }
    if (page >= maximum) shown = 0;
    PelgorSetScrollInfo(window, bar, shown, page / factor, minimum / factor, maximum / factor, 1);
    // The unscaled position after the page correction: for 0 to 1000 with page 200, asking for 900
    // returns 800.
    return position;
}

int64_t serve_scroll_request(PelgorGuiRequest *r)
{
    auto value = [r](int i) { return static_cast<int32_t>(static_cast<int64_t>(r->args[i])); };
    return set_on_main_thread(reinterpret_cast<PelgorHandle>(r->args[0]), value(1), value(2), value(3), value(4),
                              value(5));
}

// Sign extension lets negative values such as the page of -1 survive the trip through the unsigned
// slots.
uint64_t word(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

}  // namespace

int32_t set_scroll_range(PelgorHandle window, int32_t bar, int32_t minimum, int32_t maximum, int32_t page,
                         int32_t position)
{
    if (on_gui_thread()) return set_on_main_thread(window, bar, minimum, maximum, page, position);
    PelgorGuiRequest request;
    request.kind = request_scroll_range;
    request.call = serve_scroll_request;
    request.args[0] = reinterpret_cast<uint64_t>(window);
    request.args[1] = word(bar);
    request.args[2] = word(minimum);
    request.args[3] = word(maximum);
    request.args[4] = word(page);
    request.args[5] = word(position);
    return static_cast<int32_t>(MarshalGuiCall(&request));
}

int set_scroll_position(PelgorHandle window, int32_t bar, int32_t position, int32_t maximum)
{
    // The minimum of -1 is not used on this path, because the negative page returns before the
    // range is set.
    return set_scroll_range(window, bar, -1, maximum, -1, position);
}

int32_t scroll_position_from_message(uint64_t wparam, int64_t, int32_t maximum)
{
    const int32_t position = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
    // The maximum must be the one the bar was set with, or the factors differ. Scaling loses the
    // remainder: with factor 3, position 1000 is shown as 333 and reads back as 999.
    return maximum <= scroll_bar_limit ? position : position * scale_factor(maximum);
}
