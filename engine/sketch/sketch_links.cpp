// Linking and unlinking the variables that sketch arrows join.
#include "engine/sketch/sketch_links.h"

#include <algorithm>

#include "engine/model/display_names.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"

namespace {

// Objects on the walk's current path: a ring of relaying comments must not loop forever.
using tag_path = std::vector<int>;

// A linear search; the path holds only the relaying objects between the start and the current one.
bool on_path(const tag_path &path, int object) { return std::find(path.begin(), path.end(), object) != path.end(); }

// Follows arrows forward from object until each branch ends at a word. A variable reached along
// two routes is listed and counted twice, unlike in causes_walk, which keeps its list free of
// duplicates.
int effects_walk(tag_sketch_view *view, int object, std::vector<uint32_t> *list, std::vector<int> *flags, int target,
                 int flag, int &work_flag, tag_path &path)
{
    unsigned char *raw = view_object(view, object);
    if (!raw) return 0;
    int kind = raw[2];
    if (kind < sketch_kind_valve) {
        uint32_t sym = word_symbol(view, object);
        if (!sym) return 0;
        if (list) {
            list->push_back(sym);
            // Pushed together with the symbol, so flags[i] belongs to list[i]; flags is ignored
            // when no list is given.
            if (flags) flags->push_back(flag == -1 ? work_flag : flag);
        }
        return 1;
    }
    tag_node_object *node = reinterpret_cast<tag_node_object *>(raw);
    // Valves lie below this range of kinds, so the no-relay flag does not stop a walk at them.
    if (kind >= sketch_kind_comment && (node->flags & node_flag_no_relay)) return 0;
    // A loop adds nothing instead of failing. Since objects leave the path when their walk ends, a
    // second branch may still pass through the same object.
    if (on_path(path, object)) return 0;
    if (node->shape & node_shape_attached)
        return effects_walk(view, object + 1, list, flags, target, flag, work_flag, path);
    path.push_back(object);
    int count = 0;
    int n = view_record(view)->object_count;
    for (int i = 1; i < n && count >= 0; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a || a->from != object) continue;
        // Tested on the arrow's head before going deeper, so a link that would feed its own
        // relaying source is refused. If the target is a variable the walk goes on, and a target
        // of 0 switches the test off.
        if (target && a->to == target && view_object_kind(view, target) != sketch_kind_variable) {
            count = -1;
            break;
        }
        // Shared by the whole walk, so the last arrow before the word decides: a flagged arrow
        // followed by an unflagged one yields 0.
        work_flag = (a->route & arrow_route_link_flag) ? 1 : 0;
        int r = effects_walk(view, a->to, list, flags, target, flag, work_flag, path);
        // A refusal from any depth replaces the count and ends the loops on the way back up.
        count = r < 0 ? -1 : count + r;
    }
    path.pop_back();
    return count;
}

// The mirror of effects_walk: it follows arrows from head to tail, and has neither target nor
// flag, so its result is never negative.
int causes_walk(tag_sketch_view *view, int object, std::vector<uint32_t> *list, int remove, tag_path &path)
{
    unsigned char *raw = view_object(view, object);
    if (!raw) return 0;
    int kind = raw[2];
    if (kind < sketch_kind_valve) {
        uint32_t sym = word_symbol(view, object);
        if (!sym) return 0;
        auto at = std::find(list->begin(), list->end(), sym);
        // The count rises for a word that is found, whether or not the list changed.
        if (remove) {
            if (at != list->end()) list->erase(at);
        } else if (at == list->end()) {
            list->push_back(sym);
        }
        return 1;
    }
    tag_node_object *node = reinterpret_cast<tag_node_object *>(raw);
    if (on_path(path, object)) return 0;
    if (node->shape & node_shape_attached) return causes_walk(view, object + 1, list, remove, path);
    if (kind == sketch_kind_comment && (node->flags & node_flag_no_relay)) return 0;
    path.push_back(object);
    int count = 0;
    int n = view_record(view)->object_count;
    for (int i = 1; i < n; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        // An arrow with from 0 has no source to follow; unlink_sketch_arrow uses this to hide an
        // arrow from the walk.
        if (a && a->from && a->to == object) count += causes_walk(view, a->from, list, remove, path);
    }
    path.pop_back();
    return count;
}

// Asks the equation itself, not the sketch, so a use counts even when no arrow shows it.
bool equation_uses(model_hnd model, uint32_t effect, uint32_t cause)
{
    tag_cause_list causes;
    list_variable_causes_unsorted(model, effect, &causes);
    return causes.find(cause) > 0;
}

}  // namespace

int collect_link_effects(tag_sketch_view *view, int object, std::vector<uint32_t> *list, std::vector<int> *flags,
                         int target, int flag)
{
    // Stays 0 when object is itself a word, because no arrow is followed; with flag -1 such a word
    // gets link flag 0.
    int work_flag = 0;
    tag_path path;
    return effects_walk(view, object, list, flags, target, flag, work_flag, path);
}

int collect_link_causes(tag_sketch_view *view, int object, std::vector<uint32_t> *list, int remove)
{
    tag_path path;
    // The walk needs a list to work on, so a caller who wants only the count may pass null.
    std::vector<uint32_t> scratch;
    return causes_walk(view, object, list ? list : &scratch, remove, path);
}

int link_sketch_objects(tag_sketch_edit *edit, int from_object, int to_object, int flag)
{
    if (!edit || !edit->view) return 0;
    tag_sketch_view *view = edit->view;
    model_hnd model = sketch_edit_model(edit);
    // A trial walk without lists: a refusal or an empty side is known before anything is collected
    // or changed.
    int n = collect_link_effects(view, to_object, nullptr, nullptr, from_object, flag);
    if (n < 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_link_feeds_source));
        return -1;
    }
    if (n == 0) return 0;
    std::vector<uint32_t> effects, causes;
    std::vector<int> flags;
    collect_link_effects(view, to_object, &effects, &flags, from_object, flag);
    int m = collect_link_causes(view, from_object, &causes, 0);
    if (m == 0 || causes.empty()) return 0;

    // All pairs are checked before the first equation is edited, so a declined question leaves
    // every equation as it was.
    for (uint32_t e : effects)
        for (uint32_t c : causes) {
            if (!equation_uses(model, e, c)) continue;
            // Only the first used pair raises the question; a yes is kept in edit as 1 and
            // silences it for later pairs and calls with the same edit. A negative value asks
            // nothing and deletes the arrows already drawn for the pair.
            if (edit->link_answer == 0) {
                if (!message_box_printf(GetResourceString(msg_link_already_used), symbol_display_name(model, e, 0),
                                        symbol_display_name(model, c, 0)))
                    return -1;
                edit->link_answer = 1;
            } else if (edit->link_answer < 0) {
                erase_duplicate_arrows(edit, c, e);
            }
        }
    for (size_t i = 0; i < effects.size(); i++)
        for (uint32_t c : causes) build_a_function_of_eq(edit, effects[i], change_add, c, flags[i], nullptr);
    return n * m;
}

void erase_duplicate_arrows(tag_sketch_edit *edit, uint32_t cause, uint32_t effect)
{
    if (!edit || !edit->view) return;
    tag_sketch_view *view = edit->view;
    int n = view_record(view)->object_count;
    for (int i = 1; i < n; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a || !a->from || !a->to) continue;
        // Kind 0 marks the record as deleted without moving others, so object numbers and n stay
        // valid during the loop.
        if (word_symbol(view, a->from) == cause && word_symbol(view, a->to) == effect) a->kind = 0;
    }
}

void unlink_sketch_arrow(tag_sketch_edit *edit, int arrow, int keep)
{
    if (!edit || !edit->view) return;
    tag_sketch_view *view = edit->view;
    tag_arrow_object *a = sketch_arrow(view, arrow);
    if (!a) return;
    model_hnd model = sketch_edit_model(edit);
    // cleared, so that the walks do not pass through the arrow itself
    const uint16_t tail = a->from, head = a->to;
    const uint8_t route = a->route;
    // With from at 0 the scan below also passes over this arrow, so its own causes do not count as
    // still brought by another.
    a->from = a->to = 0;
    a->route = 0;

    std::vector<uint32_t> effects, causes;
    std::vector<int> flags;
    // Target 0 rules out a refusal, so the walk always completes.
    collect_link_effects(view, head, &effects, &flags, 0, -1);
    collect_link_causes(view, tail, &causes, 0);
    int n = view_record(view)->object_count;
    for (uint32_t e : effects) {
        // A fresh copy for each effect, as each may have different arrows left. If this arrow
        // brings A and B and another brings B to the same effect, only A remains to be taken out.
        std::vector<uint32_t> left = causes;
        int word = find_variable_word(view, e);
        if (!word) {
            report(0, msg_box_internal, "N279");
            continue;
        }
        // A flow's arrows may end at its valve, numbered one below the word, so those must count
        // as arrows into the flow too.
        tag_node_object *valve = sketch_node(view, word - 1);
        bool named_valve = valve && valve->kind == sketch_kind_valve && (valve->shape & node_shape_attached);
        for (int i = 1; i < n; i++) {
            tag_arrow_object *b = sketch_arrow(view, i);
            if (!b || !b->from) continue;
            if (b->to == word || (named_valve && b->to == word - 1)) collect_link_causes(view, b->from, &left, 1);
        }
        // a cause the equation does not use has nothing to take out: rewriting would turn
        // a working equation into a placeholder for an arrow that stood for nothing
        for (uint32_t c : left)
            if (equation_uses(model, e, c)) build_a_function_of_eq(edit, e, change_remove, c, 0, nullptr);
    }
    // Looked up again after the equation edits instead of relying on the pointer taken before
    // them.
    a = sketch_arrow(view, arrow);
    if (!a) return;
    if (keep) {
        // Puts back the ends and route cleared above; without this a kept arrow would stay
        // detached.
        a->from = tail;
        a->to = head;
        a->route = route;
    } else {
        a->kind = 0;
    }
}

int find_sketch_link_style(model_hnd model, uint32_t from_sym, uint32_t to_sym, int *line_style, int32_t *colour,
                           int *polarity)
{
    // A null model skips the loop and gives 0. Views and objects are tried in ascending order and
    // the first match wins; the outputs are written only then, and each may be null.
    for (int v = 0; model && v < model_head(model)->sketch_view_count; v++) {
        tag_sketch_view *view = sketch_view_at(model, v);
        auto word_of = [&](int object) {
            tag_node_object *node = sketch_node(view, object);
            // Steps from a valve to the word numbered after it, so an arrow ending at the valve
            // matches the flow's symbol.
            if (node && node->kind == sketch_kind_valve && (node->shape & node_shape_attached)) object++;
            return word_symbol(view, object);
        };
        for (int i = 1; i < view_record(view)->object_count; i++) {
            tag_arrow_object *a = sketch_arrow(view, i);
            if (!a || word_of(a->from) != from_sym || word_of(a->to) != to_sym) continue;
            if (line_style) *line_style = a->byte11;
            if (colour) *colour = (a->extras & arrow_extras_colour) ? arrow_colour(a) : view_record(view)->colours[1];
            // A name_flag of 1 means that the character comes from the label, read as unsigned so
            // that it is never negative, with 0 for a missing label; any other name_flag is itself
            // the answer.
            if (polarity) {
                const char *label = arrow_name(a);
                *polarity = a->name_flag == 1 ? (label ? static_cast<unsigned char>(label[0]) : 0) : a->name_flag;
            }
            return 1;
        }
    }
    return 0;
}
