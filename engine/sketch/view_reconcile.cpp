// A stored view reconciled with the equations while a model window loads it.
#include "engine/sketch/view_reconcile.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/model/kept_syntax_errors.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gui_services.h"
#include "engine/sketch/cause_matching.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/reconcile_indexes.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"

namespace {

constexpr uint8_t state_selected = 0x01;
constexpr uint8_t flag_keeps_links = 0x02;  // links from it to a valve or comment stay
constexpr int shape_box = 3;
constexpr uint8_t new_link_display = 64;
constexpr int max_symbol_type = 30;

struct reconcile_state {
    model_hnd model;
    tag_sketch_view *view;
    tag_sketch_edit edit;
    int options;
    int32_t shadow_colour;
    int raised_layer;
    uint8_t model_options;
    std::map<int, tag_cause_list> causes;  // by primary word index
    tag_view_reconcile done;
    // Made when the first missing cause is met, and kept up to date with the words added:
    // a walk over every object for every cause made a large view's load quadratic.
    bool indexed = false;
    tag_word_index words;
    tag_place_index places;
};

int object_count(tag_sketch_view *view) { return view_record(view)->object_count; }

// A layer byte outside the layers (bit 5 aside) is cut to its low five bits, at most 17.
uint8_t cut_layer(uint8_t layer)
{
    if ((layer & ~layer_kept_bit) <= layer_max) return layer;
    int cut = layer & 0x1F;
    return static_cast<uint8_t>(cut > layer_max ? layer_max : cut);
}

bool word_symbol_usable(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || e->type > max_symbol_type || !e->name) return false;
    return !(e->flags & (sym_flag_redefine | sym_flag_delete));
}

bool lookups_hidden(const reconcile_state &s, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(s.model, sym);
    return (s.model_options & model_option_hide_lookups) && e && e->type == LOOKUP;
}

void settle_node(reconcile_state &s, int i)
{
    tag_node_object *node = sketch_node(s.view, i);
    if (!(s.options & reconcile_keep_selection)) node->spare_3 = 0;
    // the option-hidden bit is worked out afresh below; one left from an earlier load
    // must not look like a layer out of range
    node->option7 = cut_layer(static_cast<uint8_t>(node->option7 & ~layer_hidden_by_option));
    if (node->kind != sketch_kind_variable) return;
    auto sym = static_cast<uint32_t>(node->reference);
    if (!word_symbol_usable(s.model, sym)) {
        node->kind = 0;
        s.done.dropped_words++;
        return;
    }
    tag_sym_entry *e = sym_entry(s.model, sym);
    if (e->sketch_byte == 0) {
        if (node->shape & node_shape_attached) e->sketch_byte = RATE;
        else if ((node->shape & 0x1F) == shape_box) e->sketch_byte = LEVEL;
    }
    if (node->flags & node_flag_primary) {
        tag_cause_list &list = s.causes[i];
        list_variable_causes(s.model, sym, &list, 0, 0);
        begin_cause_matching(&list);
    }
    if (lookups_hidden(s, sym)) node->option7 |= layer_hidden_by_option;
    if ((s.model_options & model_option_hide_shadows) && !(node->flags & node_flag_primary))
        node->option7 |= layer_hidden_by_option;
}

// A valve keeps its attached flag only when its flow word follows; a lone half loses it.
void settle_pairs(reconcile_state &s)
{
    for (int i = 1; i < object_count(s.view); i++) {
        tag_node_object *node = sketch_node(s.view, i);
        if (!node || !(node->shape & node_shape_attached)) continue;
        tag_node_object *name = node->kind == sketch_kind_valve ? sketch_node(s.view, i + 1) : nullptr;
        if (name && name->kind == sketch_kind_variable && name->reference && (name->shape & node_shape_attached)) {
            i++;
            continue;
        }
        node->shape &= static_cast<uint8_t>(~node_shape_attached);
    }
}

// False when an equation of the variable did not parse and is kept as the file wrote it.
bool parsed_equations(model_hnd model, uint32_t sym)
{
    return !sym || !kept_syntax_error_of(model, sym, nullptr);
}

void drop_arrow(reconcile_state &s, tag_arrow_object *arrow)
{
    arrow->kind = 0;
    s.done.dropped_arrows++;
}

void settle_arrow(reconcile_state &s, int i)
{
    tag_arrow_object *arrow = sketch_arrow(s.view, i);
    if (!(s.options & reconcile_keep_selection)) arrow->spare_3 = 0;
    const tag_node_object *tail = arrow->from ? sketch_node(s.view, arrow->from) : nullptr;
    int head_index = arrow->to;
    const tag_node_object *head = head_index ? sketch_node(s.view, head_index) : nullptr;
    if (head && head->kind == sketch_kind_valve && (head->shape & node_shape_attached)) head = sketch_node(s.view, ++head_index);
    bool tail_ok = tail && (tail->kind == sketch_kind_variable || tail->kind == sketch_kind_valve ||
                            tail->kind == sketch_kind_comment);
    if (!tail_ok || !head || !(head->flags & node_flag_primary)) {
        drop_arrow(s, arrow);
        return;
    }
    const bool head_hidden = head->option7 & layer_hidden_by_option;
    int state = 1;
    if (head->kind == sketch_kind_variable && !parsed_equations(s.model, static_cast<uint32_t>(head->reference))) {
        // the causes of an equation kept as written are unknown: its arrows stay as stored
    } else if (head->kind == sketch_kind_variable) {
        auto found = s.causes.find(head_index);
        if (found == s.causes.end()) {
            drop_arrow(s, arrow);
            return;
        }
        // a failed test may have matched causes along a chain: they are not matched
        tag_cause_list before = found->second;
        state = cause_link_state(s.view, arrow->from, &found->second, static_cast<uint32_t>(head->reference));
        if (state == 0) {
            found->second = before;
            drop_arrow(s, arrow);
            return;
        }
    } else if (!(tail->flags & flag_keeps_links)) {
        drop_arrow(s, arrow);
        return;
    }
    arrow = sketch_arrow(s.view, i);
    arrow->byte15 = static_cast<int8_t>((arrow->byte15 & ~1) | (state == 2 ? 1 : 0));
    uint8_t layer = cut_layer(static_cast<uint8_t>(arrow->byte9 & ~layer_hidden_by_option));
    if ((state == 2 && (s.model_options & model_option_hide_initial_links)) || head_hidden)
        layer |= layer_hidden_by_option;
    arrow->byte9 = layer;
}

// Moves a word the reconcile added for a cause of fed to the nearest free place, as a
// user would lay out the causes: the row under the fed word, two lines below it so that
// the arrow shows, first (middle, then right and left), then the rows below that. Without
// the search every missing cause landed on one point, words and arrowheads drawn over
// each other. The word stays where it is when no place is free.
void give_free_place(reconcile_state &s, int word, int fed, int line_height)
{
    constexpr int gap = 8, rings = 40, limit = 32000;
    const tag_node_object *node = sketch_node(s.view, word);
    const tag_node_object *target = sketch_node(s.view, fed);
    const int w = std::max<int>(node->width, 1), h = std::max<int>(node->height, 1);
    const int base_x = target->x, base_y = target->y + target->height + 2 * line_height + h;
    const int step_x = 2 * w + gap, step_y = 2 * h + gap;
    auto free_at = [&](int row, int column) {
        const int x = base_x + column * step_x, y = base_y + row * step_y;
        if (std::abs(x) + w > limit || std::abs(y) + h > limit) return false;
        if (place_index_taken(&s.places, s.view, word, x, y, w, h)) return false;
        tag_node_object *moved = sketch_node(s.view, word);
        moved->x = static_cast<int16_t>(x);
        moved->y = static_cast<int16_t>(y);
        return true;
    };
    // A ring is its two outer columns, row by row, then its bottom row; the columns in the
    // order 0, +1, -1, +2, -2 ...: the nearest first.
    for (int ring = 0; ring <= rings; ring++) {
        for (int row = 0; row < ring; row++)
            if (free_at(row, ring) || free_at(row, -ring)) return;
        if (free_at(ring, 0)) return;
        for (int column = 1; column <= ring; column++)
            if (free_at(ring, column) || free_at(ring, -column)) return;
    }
}

void mark_new(reconcile_state &s, unsigned char *record, uint8_t *layer, bool hidden)
{
    if (s.options & reconcile_select_new) record[3] |= state_selected;
    if (s.options & reconcile_raise_new) *layer = static_cast<uint8_t>(s.raised_layer);
    if (hidden) *layer |= layer_hidden_by_option;
}

// Gives the primary word fed every cause of its list that no arrow matched.
int add_missing_links(reconcile_state &s, int fed, tag_cause_list &list)
{
    uint32_t fed_sym = word_symbol(s.view, fed);
    int term = unmatched_cause_count(&list) + 1;
    int line_width = 0, line_height = 0;
    measure_sketch_text(&view_record(s.view)->font, "n", &line_width, &line_height);
    for (int k = 1; k < term; k++) {
        uint32_t cause = list.symbols[static_cast<size_t>(k)];
        const bool initial_only = list.flags[static_cast<size_t>(k)] & cause_initial_only;
        // a variable that feeds itself needs no arrow: matching never counts its own word
        if (cause == fed_sym || !word_symbol_usable(s.model, cause)) continue;
        const bool hidden_lookup = lookups_hidden(s, cause);
        const bool hidden = hidden_lookup || (initial_only && (s.model_options & model_option_hide_initial_links));
        if (!s.indexed) {
            word_index_build(&s.words, s.view);
            place_index_build(&s.places, s.view);
            s.indexed = true;
        }
        int from = word_index_cause_word(&s.words, cause, hidden);
        if (!from) {
            const tag_node_object *f = sketch_node(s.view, fed);
            int x = f->x, y = f->y + f->height + line_height;
            tag_sym_entry *e = sym_entry(s.model, cause);
            int flags = flag_keeps_links;
            if (!e->first_equation) {
                if (!build_a_function_of_eq(&s.edit, cause, change_rebuild, 0, 0, nullptr)) continue;
                flags |= node_flag_primary;
                s.done.primary_created = true;
            }
            from = new_word_record(s.view, sketch_kind_variable, x, y, cause, -1, flags, 0, s.shadow_colour);
            if (!from) return 0;
            tag_node_object *word = sketch_node(s.view, from);
            mark_new(s, reinterpret_cast<unsigned char *>(word), &word->option7, hidden_lookup);
            move_sketch_object(&s.edit, from, 0, 0, 0, 1);
            give_free_place(s, from, fed, line_height);
            move_sketch_object(&s.edit, from, 0, 0, 0, 0);
            word_index_add(&s.words, s.view, from);
            place_index_add(&s.places, s.view, from);
            s.done.added_words++;
        }
        int arrow_index = new_arrow_record(&s.edit, from, fed, nullptr, 0, nullptr, initial_only);
        if (!arrow_index) return 0;
        tag_arrow_object *arrow = sketch_arrow(s.view, arrow_index);
        arrow->name_flag = 0;
        arrow->byte11 = 0;
        arrow->byte14 = new_link_display;
        mark_new(s, reinterpret_cast<unsigned char *>(arrow), &arrow->byte9, hidden);
        s.done.added_arrows++;
    }
    return 1;
}

}  // namespace

int reconcile_sketch_view(model_hnd model, tag_sketch_view *view, int layer, int options, tag_view_reconcile *done,
                          int32_t shadow_colour)
{
    if (!model_head(model) || !view || !view_record(view)->objects || !view_record(view)->pool) return -1;
    reconcile_state s{};
    s.model = model;
    s.view = view;
    s.edit.model = model;
    s.edit.view = view;
    s.options = options;
    s.shadow_colour = shadow_colour;
    s.raised_layer = layer + 1 > layer_max ? layer_max : layer + 1;
    s.model_options = model_head(model)->model_options;

    const int stored = object_count(view);
    for (int i = 1; i < stored; i++)
        if (sketch_node(view, i)) settle_node(s, i);
    settle_pairs(s);
    for (int i = 1; i < stored; i++)
        if (sketch_arrow(view, i)) settle_arrow(s, i);
    if (!(options & reconcile_no_new_links))
        for (auto &[fed, list] : s.causes)
            if (word_symbol(view, fed) && !add_missing_links(s, fed, list)) break;  // the view is full

    // arrows at dropped words go with them, and a saved view numbers its objects without gaps
    if (s.done.dropped_words || s.done.dropped_arrows) renumber_view_objects(view, model);
    if (done) *done = s.done;
    return s.done.primary_created ? 1 : 0;
}

int16_t loaded_view_zoom(int16_t stored)
{
    constexpr int16_t largest_percent = 2000;
    if (stored <= 0) return 0;
    if (stored < view_zoom_fit || stored > largest_percent) return view_zoom_fit;
    return stored;
}
