// The place of a new output window among the open ones.
#include "gui/output/output_placement.h"

#include <algorithm>
#include <cstdlib>

namespace {
bool overlaps_an_open_window(const wxRect &r, const std::vector<wxRect> &open)
{
    for (const wxRect &o : open)
        if (o.Intersects(r)) return true;
    return false;
}

bool near_an_open_corner(const wxPoint &p, const std::vector<wxRect> &open, int step)
{
    for (const wxRect &o : open)
        if (std::abs(o.x - p.x) < step && std::abs(o.y - p.y) < step) return true;
    return false;
}

// Beside an open window, where the window covers none: right of it or below it, or, with
// BEFORE, left of it or above it; the candidate highest up, then furthest left. false when
// there is none.
bool free_place_beside(const wxRect &window, const wxRect &free, const std::vector<wxRect> &open, int gap,
                       bool before, wxPoint *found)
{
    const wxSize size = window.GetSize();
    bool any = false;
    for (const wxRect &o : open) {
        const wxPoint across = before ? wxPoint(o.x - gap - size.x, o.y) : wxPoint(o.GetRight() + 1 + gap, o.y);
        const wxPoint down = before ? wxPoint(o.x, o.y - gap - size.y) : wxPoint(o.x, o.GetBottom() + 1 + gap);
        for (const wxPoint &p : {across, down}) {
            wxRect r(p, size);
            if (!free.Contains(r) || overlaps_an_open_window(r, open)) continue;
            if (!any || p.y < found->y || (p.y == found->y && p.x < found->x)) *found = p;
            any = true;
        }
    }
    return any;
}
}  // namespace

wxPoint place_output_window(const wxRect &window, const wxRect &main, const wxRect &free,
                            const std::vector<wxRect> &open, int step, int gap)
{
    wxPoint p = window.GetTopLeft();
    if (free.IsEmpty()) return p;
    // over the menu bar or a tool bar the window would hide the commands that made it
    if (main.Contains(p)) {
        if (p.y < free.y) p.y = free.y;
        if (p.x < free.x) p.x = free.x;
    }
    if (!overlaps_an_open_window(wxRect(p, window.GetSize()), open)) return p;
    wxPoint beside;
    // right or below first; an open window at the far side of the free area leaves room
    // only left of it or above it
    if (free_place_beside(window, free, open, gap, false, &beside) ||
        free_place_beside(window, free, open, gap, true, &beside))
        return beside;
    if (step < 1) return p;
    int restarts = 0;
    for (size_t moves = 0; moves <= open.size() && near_an_open_corner(p, open, step); moves++) {
        p += wxPoint(step, step);
        if (p.y + step <= free.GetBottom() && p.x + step <= free.GetRight()) continue;
        restarts++;
        p = wxPoint(free.x + restarts * step, free.y);
        if (p.x + step > free.GetRight()) break;  // the free area is full of corners: leave it here
    }
    return p;
}

wxSize fit_to_free_area(const wxSize &wanted, const wxRect &free, int across, int gap)
{
    if (free.IsEmpty() || across < 1) return wanted;
    if (free.height > free.width) {
        const int share = (free.height - (across - 1) * gap) / across;
        return wxSize(std::max(1, std::min(wanted.x, free.width)), std::max(1, std::min(wanted.y, share)));
    }
    const int share = (free.width - (across - 1) * gap) / across;
    return wxSize(std::max(1, std::min(wanted.x, share)), std::max(1, std::min(wanted.y, free.height)));
}
