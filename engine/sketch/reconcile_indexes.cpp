// Words by variable and object boxes by place, for a view reconcile.
#include "engine/sketch/reconcile_indexes.h"

#include <cstdlib>

#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"

namespace {

// Cells of 64 sketch units: a word covers a few; an object over more than 32 in a
// direction (a long comment, a picture) is kept apart rather than entered in each.
constexpr int cell_shift = 6;
constexpr int64_t large_span = 32;
constexpr int free_gap = 4;

int64_t cell_of(int64_t at) { return at >> cell_shift; }  // floors negative places too
int64_t cell_key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }

}  // namespace

void word_index_build(tag_word_index *index, tag_sketch_view *view)
{
    index->by_symbol.clear();
    for (int i = 1; i < view_record(view)->object_count; i++) word_index_add(index, view, i);
}

void word_index_add(tag_word_index *index, tag_sketch_view *view, int number)
{
    const tag_node_object *node = sketch_node(view, number);
    if (!node || node->kind != sketch_kind_variable) return;
    const auto sym = static_cast<uint32_t>(node->reference);
    if (!sym) return;
    if (node->flags & node_flag_primary) {
        tag_word_index::tag_words &words = index->by_symbol[sym];
        if (!words.first_primary) words.first_primary = number;
    } else if (node->reference == sym) {
        // a shadow is matched on its whole reference, a primary word on its symbol's bits
        index->by_symbol[sym].last_shadow = number;
    }
}

int word_index_cause_word(const tag_word_index *index, uint32_t cause, bool hidden)
{
    auto found = index->by_symbol.find(cause);
    if (found == index->by_symbol.end()) return 0;
    if (hidden && found->second.last_shadow) return found->second.last_shadow;
    return found->second.first_primary;
}

void place_index_build(tag_place_index *index, tag_sketch_view *view)
{
    index->cells.clear();
    index->large.clear();
    for (int i = 1; i < view_record(view)->object_count; i++) place_index_add(index, view, i);
}

void place_index_add(tag_place_index *index, tag_sketch_view *view, int number)
{
    const tag_node_object *node = sketch_node(view, number);
    if (!node || node->kind < sketch_kind_variable) return;
    const int64_t x0 = cell_of(int64_t{node->x} - node->width), x1 = cell_of(int64_t{node->x} + node->width);
    const int64_t y0 = cell_of(int64_t{node->y} - node->height), y1 = cell_of(int64_t{node->y} + node->height);
    if (x1 - x0 > large_span || y1 - y0 > large_span) {
        index->large.push_back(number);
        return;
    }
    for (int64_t cx = x0; cx <= x1; cx++)
        for (int64_t cy = y0; cy <= y1; cy++) index->cells[cell_key(cx, cy)].push_back(number);
}

bool place_index_taken(const tag_place_index *index, tag_sketch_view *view, int skip, int x, int y, int w, int h)
{
    // the test of the walk over every object, on the objects whose cells the place meets
    auto touches = [&](int i) {
        const tag_node_object *other = i == skip ? nullptr : sketch_node(view, i);
        if (!other || other->kind < sketch_kind_variable) return false;
        return std::abs(other->x - x) < other->width + w + free_gap &&
               std::abs(other->y - y) < other->height + h + free_gap;
    };
    for (int i : index->large)
        if (touches(i)) return true;
    const int64_t x0 = cell_of(int64_t{x} - w - free_gap), x1 = cell_of(int64_t{x} + w + free_gap);
    const int64_t y0 = cell_of(int64_t{y} - h - free_gap), y1 = cell_of(int64_t{y} + h + free_gap);
    for (int64_t cx = x0; cx <= x1; cx++)
        for (int64_t cy = y0; cy <= y1; cy++) {
            auto found = index->cells.find(cell_key(cx, cy));
            if (found == index->cells.end()) continue;
            for (int i : found->second)
                if (touches(i)) return true;
        }
    return false;
}
