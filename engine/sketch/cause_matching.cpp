// Arrows of a stored view matched to the causes of their heads.
#include "engine/sketch/cause_matching.h"

namespace {

constexpr uint8_t flag_primary = 0x01;
constexpr uint8_t flag_always_cause = 0x40;
constexpr uint8_t shape_attached = 0x20;

// Slot 0 holds the number of matches, unmatched causes follow from 1, then a zero, then the
// matched ones. In [0, 5, 7, 0] the terminator is at 3; a list without a zero gives its size.
int terminator_of(const tag_cause_list *causes)
{
    for (int i = 1; i < causes->size(); i++)
        if (causes->symbols[static_cast<size_t>(i)] == 0) return i;
    return causes->size();
}

// Kinds below sketch_kind_variable are turned away before the cast, so callers only get records to
// be read as nodes.
const tag_node_object *node_at(tag_sketch_view *view, int index)
{
    const unsigned char *record = GetSketchObject(view, index);
    if (!record || record[2] < sketch_kind_variable) return nullptr;
    return reinterpret_cast<const tag_node_object *>(record);
}

// Returns 0 for no cause, 1 for a cause and 2 for one used only initially. A match also reorders
// the list, so the order in which arrows are asked about can change the result.
int link_state(tag_sketch_view *view, int tail, tag_cause_list *causes, uint32_t head, int depth)
{
    tag_view_record *v = view_record(view);
    // a chain through comments that leads back into itself has no source
    if (depth > v->object_count) return 0;
    const tag_node_object *node = node_at(view, tail);
    if (!node) return 0;
    if (node->kind == sketch_kind_valve || node->kind == sketch_kind_comment || node->kind >= sketch_first_picture_kind) {
        if (!(node->flags & flag_primary)) return 0;
        if (node->flags & flag_always_cause) return 1;
        // A valve's name is the record right behind it, accepted only when both carry the attached
        // bit.
        const tag_node_object *name = node_at(view, tail + 1);
        bool pair = node->kind == sketch_kind_valve && (node->shape & shape_attached) && name &&
                    name->kind == sketch_kind_variable && (name->shape & shape_attached);
        if (!pair) {
            // Without a name, the node passes only if each arrow into it does; one failure gives
            // 0, and no arrows gives 1. Causes matched before a failure stay matched.
            for (int i = 1; i < v->object_count; i++) {
                const unsigned char *record = GetSketchObject(view, i);
                if (!record || record[2] != sketch_kind_arrow) continue;
                auto *arrow = reinterpret_cast<const tag_arrow_object *>(record);
                if (arrow->to == tail && link_state(view, arrow->from, causes, head, depth + 1) == 0) return 0;
            }
            return 1;
        }
        node = name;
    }
    if (node->kind != sketch_kind_variable) return 0;
    auto symbol = static_cast<uint32_t>(node->reference);
    if (symbol == head) return 1;
    int term = terminator_of(causes);
    for (int i = 1; i < term; i++) {
        if (causes->symbols[static_cast<size_t>(i)] != symbol) continue;
        uint8_t flag = causes->flags[static_cast<size_t>(i)];
        // Both vectors are changed at the same index to stay in step. Matching 5 in [0, 5, 7, 0]
        // leaves [1, 7, 0, 5].
        causes->symbols.erase(causes->symbols.begin() + i);
        causes->flags.erase(causes->flags.begin() + i);
        // the terminator moved down by one: the match goes directly behind it
        causes->symbols.insert(causes->symbols.begin() + term, symbol);
        causes->flags.insert(causes->flags.begin() + term, flag);
        causes->symbols[0]++;
        return (flag & cause_initial_only) ? 2 : 1;
    }
    // A second arrow from a cause already matched is still valid, but gives 1 even if the cause is
    // initial only.
    for (int i = term + 1; i < causes->size(); i++)
        if (causes->symbols[static_cast<size_t>(i)] == symbol) return 1;
    return 0;
}

}  // namespace

// To be called once the causes stand from index 1, and before the first link is asked about: it
// clears the count and closes the unmatched part.
void begin_cause_matching(tag_cause_list *causes)
{
    if (causes->symbols.empty()) {
        causes->symbols.push_back(0);
        causes->flags.push_back(0);
    }
    causes->symbols[0] = 0;
    causes->symbols.push_back(0);
    causes->flags.push_back(0);
}

int unmatched_cause_count(const tag_cause_list *causes) { return terminator_of(causes) - 1; }

int cause_link_state(tag_sketch_view *view, int tail, tag_cause_list *causes, uint32_t head_symbol)
{
    tag_view_record *v = view ? view_record(view) : nullptr;
    if (!v || !v->objects || !v->pool) return 0;
    return link_state(view, tail, causes, head_symbol, 0);
}
