// Hit testing of sketch objects, resize handles, arrow points and arrowheads.
#include "engine/sketch/sketch_hit_test.h"

#include <cmath>
#include <cstdlib>

#include "engine/sketch/arrow_geometry.h"

namespace {

// Tested in spare_3 of nodes and arrows alike, so one bit marks a background object of either
// sort.
constexpr uint8_t state_background = 0x02;
// A bit of an arrow's route. It takes the arrow out of the arrowhead pass only; its points can
// still be hit.
constexpr uint8_t arrow_no_head = 0x20;
// The extra reach of a hit to the right and below an object's box.
constexpr int hit_margin = 3;
// Compared with <=, while point_reach is compared with <, so both accept offsets of up to 3 units.
constexpr int handle_reach = 3;
constexpr int point_reach = 4;
constexpr int head_reach = 29;
constexpr int action_arrow = 4;
constexpr int action_delete = 8;
constexpr int action_pointer_handles = 9;

// The handle of node under (x, y), or handle_none.
int handle_at(const tag_node_object *node, int x, int y)
{
    // Only the inner edges of a handle are tested here. The caller has already limited the point
    // to the box plus hit_margin, and that closes the outer sides; a call without that check would
    // accept points far outside the object.
    const int right = node->x + node->width;
    const int top = node->y - node->height, bottom = node->y + node->height;
    // Only the low five bits choose the case, so higher bits of shape have no effect on which
    // handle is offered.
    switch (node->shape & 0x1F) {
    // With x 100, y 50 and height 10 the bottom is 60, so the handle covers x from 97 to 103 and y
    // from 57 up to the caller's limit of 63.
    case 2: case 4: case 5: case 6: case 11:
        return abs(x - node->x) <= handle_reach && y >= bottom - handle_reach ? handle_round_bottom : handle_none;
    case 3: case 8:
        return x >= right - handle_reach && y >= bottom - handle_reach ? handle_box_corner : handle_none;
    case 9:
        return x >= right - handle_reach && y >= bottom - handle_reach ? handle_shape9_corner : handle_none;
    case 10:
        return x >= right - handle_reach && y <= top + handle_reach ? handle_top_right : handle_none;
    default: return handle_none;
    }
}

// A flow name placed straight above or below its valve, which keeps the name's size.
bool name_above_or_below_valve(tag_sketch_view *view, int number, const tag_node_object *node)
{
    if (node->kind != sketch_kind_variable || !(node->shape & node_shape_attached)) return false;
    // Relies on the numbering rule that a valve comes directly before the name attached to it.
    const tag_node_object *valve = sketch_node(view, number - 1);
    if (!valve || valve->kind != sketch_kind_valve) return false;
    // Width and height are half extents. For a valve at (100, 100) with width 10 and height 8, a
    // name at (105, 120) qualifies (5 <= 10, 20 > 8), while one at (130, 100) beside it does not.
    return abs(node->x - valve->x) <= valve->width && abs(node->y - valve->y) > valve->height;
}

// 1 when (x, y) lies in the arrowhead with tip (tx, ty) and base (bx, by), with a
// twentieth of slack on each side.
bool inside_head(int x, int y, int tx, int ty, double bx, double by)
{
    // Half the width for each unit of length. The vector (nx, ny) is the line from base to tip
    // turned by a right angle and just as long, so r times it reaches from the base's middle to a
    // corner.
    const double r = static_cast<double>(arrowhead_width) / arrowhead_length / 2;
    const double nx = -(ty - by), ny = tx - bx;
    const long c1x = static_cast<long>(bx + r * nx), c1y = static_cast<long>(by + r * ny);
    const long c2x = static_cast<long>(bx - r * nx), c2y = static_cast<long>(by - r * ny);
    const long v0x = c1x - tx, v0y = c1y - ty, v1x = c2x - tx, v1y = c2y - ty;
    const long px = x - tx, py = y - ty;
    // d is twice the signed area of the triangle; w1 and w2 are the point's weights towards the
    // two base corners, scaled by d. Keeping that scale avoids a division.
    long d = v0x * v1y - v0y * v1x;
    long w1 = px * v1y - py * v1x;
    long w2 = v0x * py - v0y * px;
    // Corners are cut to whole units, so a tiny head can collapse to a line. Without this exit the
    // last test would compare against zero and accept the tip itself.
    if (d == 0) return false;
    // The sign of d depends on which way round the corners run; flipping all three lets one set of
    // comparisons serve arrows in every direction.
    if (d < 0) {
        d = -d;
        w1 = -w1;
        w2 = -w2;
    }
    // For d = 200 a weight of -10 still passes (-200 >= -200) and -11 fails; the sum may reach 210
    // (4200 <= 4201) but not 211.
    return 20 * w1 >= -d && 20 * w2 >= -d && 20 * (w1 + w2) <= 21 * d + 1;
}

}  // namespace

int hit_test_sketch_objects(tag_sketch_window *w, int mode, int x, int y, int include_background)
{
    tag_sketch_view *view = sketch_window_view(w);
    int count = view ? view_record(view)->object_count : 0;
    // Stops at 1 because 0 in current_object means that nothing was hit.
    for (int i = count - 1; i >= 1; i--) {
        const tag_node_object *node = sketch_node(view, i);
        if (!node) continue;
        bool background = (node->spare_3 & state_background) != 0;
        if (background && !include_background) continue;
        const int left = node->x - node->width, right = node->x + node->width;
        const int top = node->y - node->height, bottom = node->y + node->height;
        if (x < left || x > right + hit_margin || y < top || y > bottom + hit_margin) continue;
        // Valves and background objects get no handle even when highlighted; they can still be hit
        // by their box below.
        bool handles = mode != hit_plain && node->kind != sketch_kind_valve && !background &&
                       (i == w->highlighted_object || w->action_code == action_pointer_handles);
        int handle = handles ? handle_at(node, x, y) : handle_none;
        if (handle != handle_none) {
            // Set in both handle modes; only the kind and position are held back in mode 2.
            w->current_object = i;
            if (mode == hit_with_handles) {
                // The name check replaces the kind alone, so the position still comes from the
                // handle that was found.
                w->handle_kind = name_above_or_below_valve(view, i, node) ? handle_fixed_name : handle;
                w->handle_x = handle == handle_round_bottom ? node->x : right;
                w->handle_y = handle == handle_top_right ? top : bottom;
            }
            return -1;
        }
        if (x <= right && y <= bottom) {
            w->current_object = i;
            if (mode != hit_handles_unrecorded) w->handle_kind = handle_none;
            return 1;
        }
    }
    w->current_object = 0;
    if (mode != hit_handles_unrecorded) w->handle_kind = handle_none;
    return 0;
}

int hit_test_sketch_arrows(tag_sketch_window *w, int x, int y)
{
    w->current_object = 0;
    tag_sketch_view *view = sketch_window_view(w);
    int count = view ? view_record(view)->object_count : 0;
    // the Delete tool takes an arrow by its points as well as by its head: a user clicks an
    // arrow on its line, most often at the middle point that bends it
    if (w->action_code == action_arrow || w->action_code == action_pointer_handles || w->action_code == action_delete) {
        // The lowest number wins here, unlike the object test. This pass finishes before any head
        // is tried, so a point of one arrow beats the head of another under the same position.
        for (int i = 1; i < count; i++) {
            tag_arrow_object *arrow = sketch_arrow(view, i);
            if (!arrow || !arrow->from || (arrow->spare_3 & state_background)) continue;
            const tag_arrow_point *points = arrow_points(arrow);
            for (int p = 0; p < arrow->n_points; p++) {
                if (abs(x - points[p].x) < point_reach && abs(y - points[p].y) < point_reach) {
                    w->current_object = i;
                    w->hit_point = p;
                    return 1;
                }
            }
        }
    }
    for (int i = 1; i < count; i++) {
        tag_arrow_object *arrow = sketch_arrow(view, i);
        if (!arrow || (arrow->route & arrow_no_head)) continue;
        tag_arrow_geometry g;
        if (compute_arrow_geometry(&w->edit, i, &g) != 1) continue;
        // A cheap rejection around the base before the exact triangle test.
        if (std::fabs(x - g.base_x) > head_reach || std::fabs(y - g.base_y) > head_reach) continue;
        if (!inside_head(x, y, g.end_x, g.end_y, g.base_x, g.base_y)) continue;
        w->current_object = i;
        w->hit_point = -1;
        return 2;
    }
    return 0;
}
