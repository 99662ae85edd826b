// One point of a lookup, as the lookup editor, its graph and the main window's pending
// lookup changes hold it: x then y, 32-bit floats, ordered by x alone.
#pragma once

#include <algorithm>
#include <vector>

struct lookupPt {
    float x = 0;
    float y = 0;
    bool operator<(const lookupPt &other) const { return x < other.x; }
};

// Points with equal x keep their order.
inline void sort_lookup_points_by_x(std::vector<lookupPt> &points) { std::stable_sort(points.begin(), points.end()); }
