// The strip of a sketch beside its drawing.
#include "gui/winemu/drawing_strip.h"

#include <algorithm>

// Cuts the sketch into four overlapping strips around the visible part of the drawing and returns
// the largest that is wide enough. For a sketch of 1000 x 600 at the origin, a drawing of 400 x
// 300 at (100, 100), gap 6 and minimum 200, the right strip starts at 506 and is 494 wide; the one
// below is only 194 high and drops out.
wxRect free_area_beside_drawing(const wxRect &sketch, const wxRect &drawing, int minimum, int gap)
{
    const wxRect seen = drawing.Intersect(sketch);
    if (sketch.IsEmpty() || seen.IsEmpty()) return sketch;
    const int right = seen.GetRight() + 1 + gap, bottom = seen.GetBottom() + 1 + gap;
    const int left = seen.x - gap, top = seen.y - gap;
    const struct {
        wxRect strip;
        int narrow;
    } strips[] = {
        {wxRect(right, sketch.y, sketch.GetRight() + 1 - right, sketch.height), sketch.GetRight() + 1 - right},
        {wxRect(sketch.x, bottom, sketch.width, sketch.GetBottom() + 1 - bottom), sketch.GetBottom() + 1 - bottom},
        {wxRect(sketch.x, sketch.y, left - sketch.x, sketch.height), left - sketch.x},
        {wxRect(sketch.x, sketch.y, sketch.width, top - sketch.y), top - sketch.y},
    };
    wxRect best;
    long best_area = 0;
    for (const auto &s : strips) {
        // The floor of 1 drops strips of no or negative extent even when minimum is 0.
        if (s.narrow < std::max(minimum, 1)) continue;
        const long area = static_cast<long>(s.strip.width) * s.strip.height;
        // On equal areas the earlier strip stays, so the table's order is the preference.
        if (area > best_area) {
            best = s.strip;
            best_area = area;
        }
    }
    if (best_area > 0) return best;
    if (sketch.width >= sketch.height)
        return wxRect(sketch.GetRight() + 1 - sketch.width / 3, sketch.y, sketch.width / 3, sketch.height);
    return wxRect(sketch.x, sketch.GetBottom() + 1 - sketch.height / 3, sketch.width, sketch.height / 3);
}
