// Hiding and showing views, linking a hidden view to a shown one, and putting the views in
// a new order, keeping every link number and comment link pointing at the same view.
#include "engine/sketch/view_links.h"

#include <algorithm>
#include <cstring>

#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_view_list.h"

namespace {

// Link bytes whose high byte is at or above this are markers, never a view number.
constexpr int link_marker_high = 251;
constexpr int link_shift = 2;

int view_count(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m ? m->sketch_view_count : 0;
}

tag_view_record *record_at(model_hnd model, int index)
{
    if (index < 0 || index >= view_count(model)) return nullptr;
    tag_sketch_view *view = sketch_view_at(model, index);
    return view ? view_record(view) : nullptr;
}

bool named(const tag_view_record *v) { return v && v->name[0] != 0; }
bool hidden(const tag_view_record *v) { return named(v) && (v->option & view_flag_hidden); }
// A shown view whose low two bits are clear carries a link number.
bool linked(const tag_view_record *v) { return named(v) && (v->option & 0x03) == 0; }
int link_number(const tag_view_record *v) { return v->option >> link_shift; }
void set_link_number(tag_view_record *v, int n) { v->option = static_cast<uint8_t>(n << link_shift); }

// The place of the hidden view at index among the hidden views, or -1.
int hidden_place(model_hnd model, int index)
{
    if (!hidden(record_at(model, index))) return -1;
    int place = 0;
    for (int i = 0; i < index; i++)
        if (hidden(record_at(model, i))) place++;
    return place;
}

// Drops links to hidden place k and moves links to later places down one.
void forget_hidden_place(model_hnd model, int k)
{
    for (int i = 0; i < view_count(model); i++) {
        tag_view_record *v = record_at(model, i);
        if (!linked(v)) continue;
        if (link_number(v) == k) v->option = view_flag_unlinked;
        else if (link_number(v) > k) set_link_number(v, link_number(v) - 1);
    }
}

}  // namespace

bool view_is_hidden(model_hnd model, int index)
{
    return hidden(record_at(model, index));
}

std::vector<int> hidden_views(model_hnd model)
{
    std::vector<int> out;
    for (int i = 0; i < view_count(model); i++)
        if (hidden(record_at(model, i))) out.push_back(i);
    return out;
}

int view_link_value(model_hnd model, int index)
{
    tag_view_record *v = record_at(model, index);
    if (hidden(v)) return -1 - hidden_place(model, index);
    if (!linked(v)) return 0;
    std::vector<int> places = hidden_views(model);
    int n = link_number(v);
    return n < static_cast<int>(places.size()) ? places[static_cast<size_t>(n)] + 1 : 0;
}

int sketch_view_hide(model_hnd model, int index)
{
    tag_view_record *v = record_at(model, index);
    if (!named(v) || hidden(v)) return 0;
    int below = 0;
    bool any_above = false;
    for (int i = 0; i < view_count(model); i++) {
        if (i == index || !hidden(record_at(model, i))) continue;
        if (i < index) below++;
        else any_above = true;
    }
    v->option = view_flags_hidden_value;
    // the new hidden view takes place `below`: views linked to it or a later place keep
    // their hidden view
    if (any_above)
        for (int i = 0; i < view_count(model); i++) {
            tag_view_record *other = record_at(model, i);
            if (linked(other) && link_number(other) >= below) set_link_number(other, link_number(other) + 1);
        }
    return 1;
}

int sketch_view_show(model_hnd model, int index)
{
    tag_view_record *v = record_at(model, index);
    int k = hidden_place(model, index);
    if (k < 0) return 0;
    v->option = view_flag_unlinked;
    forget_hidden_place(model, k);
    return 1;
}

int sketch_view_link(model_hnd model, int index, int target)
{
    tag_view_record *v = record_at(model, index);
    if (!named(v) || target == index) return 0;
    if (target >= 0 && !hidden(record_at(model, target))) return 0;
    const uint8_t before = v->option;
    int changed = sketch_view_show(model, index);
    if (target < 0) {
        v->option = view_flag_unlinked;
    } else {
        // placed after the view itself left the hidden views
        set_link_number(v, hidden_place(model, target));
    }
    return changed || v->option != before;
}

int apply_view_order(model_hnd model, const std::vector<int> &order)
{
    tag_model_block *m = model_head(model);
    const int count = view_count(model);
    if (!m || static_cast<int>(order.size()) != count) return 0;
    std::vector<int> new_place(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; i++) {
        int old = order[static_cast<size_t>(i)];
        if (old < 0 || old >= count || new_place[static_cast<size_t>(old)] >= 0) return 0;
        new_place[static_cast<size_t>(old)] = i;
    }
    // the hidden view each linked view shows, by its old index, before the places change
    std::vector<int> linked_to(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; i++) linked_to[static_cast<size_t>(i)] = view_link_value(model, i) - 1;

    // comment links name a view by its index + 1
    remap_view_links(model, [&](int n) {
        if (n <= count) return new_place[static_cast<size_t>(n - 1)] + 1;
        return n == count + 1 ? n : 0;  // one past the last view stays as it was
    });

    std::vector<tag_sketch_view> moved(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) moved[static_cast<size_t>(i)] = m->sketch_views[order[static_cast<size_t>(i)]];
    memcpy(m->sketch_views, moved.data(), sizeof(tag_sketch_view) * static_cast<size_t>(count));

    for (int old = 0; old < count; old++) {
        int target = linked_to[static_cast<size_t>(old)];
        if (target < 0) continue;
        int at = new_place[static_cast<size_t>(old)];
        set_link_number(record_at(model, at), hidden_place(model, new_place[static_cast<size_t>(target)]));
    }
    return 1;
}
