#include "gui/mainwindow/pane_beside.h"

#include <algorithm>

namespace {

constexpr int gap = 8;  // between the object and the pane

wxPoint held_inside(const wxRect &area, const wxSize &size, wxPoint at)
{
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    return at;
}

}  // namespace

wxPoint place_pane_beside(const wxRect &area, const wxSize &size, const wxPoint &preferred, const wxRect &avoid)
{
    const wxPoint asked = held_inside(area, size, preferred);
    if (avoid.IsEmpty() || !wxRect(asked, size).Intersects(avoid)) return asked;
    const wxPoint sides[] = {
        {avoid.GetRight() + 1 + gap, asked.y},
        {avoid.x - gap - size.x, asked.y},
        {asked.x, avoid.GetBottom() + 1 + gap},
        {asked.x, avoid.y - gap - size.y},
    };
    for (wxPoint side : sides) {
        // along the side the pane may slide to stay inside; across it, it may not
        const bool horizontal = side.y == asked.y;
        wxPoint at = held_inside(area, size, side);
        if (horizontal ? at.x != side.x : at.y != side.y) continue;
        if (!wxRect(at, size).Intersects(avoid)) return at;
    }
    return asked;
}
