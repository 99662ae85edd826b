// The page grid of a printed sketch.
#include "engine/sketch/sketch_page_grid.h"

namespace {

constexpr int32_t fallback_tenths_across = 72, fallback_tenths_down = 97;

int32_t floor_multiple(int32_t value, int32_t page)
{
    int32_t q = value / page;
    if (value % page != 0 && value < 0) q--;
    return q * page;
}

}  // namespace

int32_t page_grid_side(int32_t printable, int32_t printer_ppi, int32_t screen_ppi, int vertical)
{
    if (printable < 1 || printer_ppi <= 0 || screen_ppi <= 0)
        return screen_ppi * (vertical ? fallback_tenths_down : fallback_tenths_across) / 10;
    return static_cast<int32_t>(int64_t{printable - printer_ppi} * screen_ppi / printer_ppi);
}

int32_t first_page_break(int32_t origin, int32_t page)
{
    int32_t at = (origin / page) * page - origin;
    // a window scrolled into the page grid has the first line a page further on
    if (at < 0) at += page;
    return at;
}

void page_aligned_span(int32_t min, int32_t max, int32_t page, int32_t *from, int32_t *to)
{
    *from = floor_multiple(min, page);
    *to = max > 0 ? (max / page + 1) * page : (max / page) * page;
}
