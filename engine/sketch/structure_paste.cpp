// Copy and paste of sketch structure between views and models.
#include "engine/sketch/structure_paste.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/reparse.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_edit.h"

namespace {

// The one kept structure of the program. Its model is owned here until release_kept_structure
// frees it, and a null model means nothing is kept.
tag_kept_structure kept;

// These bits are tested in byte 3 of an object record; byte 2 holds the object's kind, and a kind
// of 0 marks an entry to pass over.
constexpr uint8_t object_selected = 0x01;
constexpr uint8_t object_background = 0x02;

// Objects of the kept view that a paste takes, in index order.
std::vector<int> taken_objects(tag_sketch_view *view, int take_all)
{
    // Both paste_sketch_structure and paste_sketch_objects call this on the kept view, and the
    // kept model is not altered in between, so they work from the same list.
    std::vector<int> taken;
    int n = view_record(view)->object_count;
    auto takes = [&](int i) {
        unsigned char *o = view_object(view, i);
        if (!o || o[2] == 0 || (o[3] & object_background)) return false;
        // borrowed data is gone in the kept copy: such objects have nothing to paste
        if (o[2] > sketch_last_owned_kind) return false;
        return take_all || (o[3] & object_selected);
    };
    // Index 0 is never an object, here or in the other loops over a view.
    for (int i = 1; i < n; i++) {
        unsigned char *o = view_object(view, i);
        if (!o) continue;
        if (o[2] == sketch_kind_arrow) {
            auto *a = reinterpret_cast<tag_arrow_object *>(o);
            // An arrow's own selection bit is not looked at: it comes along exactly when both its
            // ends are taken. With objects 2 and 5 selected, an arrow from 2 to 5 is taken even if
            // unselected, while a selected arrow from 2 to an unselected 7 is not.
            if ((o[3] & object_background) || !takes(a->from) || !takes(a->to)) continue;
            taken.push_back(i);
        } else if (takes(i)) {
            taken.push_back(i);
        }
    }
    return taken;
}

// The search relies on the map being sorted by source. The pointer goes into the vector, so a
// later map_insert can invalidate it; look the entry up again after anything that may insert.
tag_symbol_map_entry *map_entry(tag_symbol_map &map, uint32_t source)
{
    auto at = std::lower_bound(map.begin(), map.end(), source,
                               [](const tag_symbol_map_entry &e, uint32_t s) { return e.source < s; });
    return at != map.end() && at->source == source ? &*at : nullptr;
}

const tag_symbol_map_entry *map_entry_const(const tag_symbol_map &map, uint32_t source)
{
    auto at = std::lower_bound(map.begin(), map.end(), source,
                               [](const tag_symbol_map_entry &e, uint32_t s) { return e.source < s; });
    return at != map.end() && at->source == source ? &*at : nullptr;
}

// Inserts at the sorted position, which the binary searches depend on. A source already present
// keeps its first target and false comes back. New entries start as not created and parseable;
// callers that made the target symbol set created themselves.
bool map_insert(tag_symbol_map &map, uint32_t source, uint32_t target)
{
    auto at = std::lower_bound(map.begin(), map.end(), source,
                               [](const tag_symbol_map_entry &e, uint32_t s) { return e.source < s; });
    if (at != map.end() && at->source == source) return false;
    map.insert(at, tag_symbol_map_entry{source, target, false, true});
    return true;
}

// The symbol's number, or 0 when there is none. The name is copied first because the symbol
// functions are handed a writable buffer, which a const string cannot give.
uint32_t symbol_named(model_hnd model, const std::string &name, bool create)
{
    std::string text = name;
    return create ? add_symbol(model, text.data(), 0, 0) : find_symbol(model, text.data(), 0);
}

// Token codes whose code byte is followed by a 4-byte symbol number. That number means something
// in its own model only, so translate_tokens has to replace it.
bool token_has_symbol(int code) { return code == 135 || (code >= 143 && code <= 149) || (code >= 159 && code <= 163); }

// Takes the type of a symbol, not the code of a token: translate_tokens passes it se->type. A name
// of one of these types that finds no target does not clear the owner's parse flag.
bool function_reference(int code)
{
    switch (code) {
    case 131: case 137: case 143: case 144: case 145: case 146: case 147: case 148: case 159: case 160: case 161:
    case 162: case 163:
        return true;
    default:
        return false;
    }
}

// State of one paste. Source is the kept duplicate and target the model pasted into, so a symbol
// number from one must never be used in the other without going through map. Both map and to_copy
// can grow while definitions are being copied.
struct tag_paste {
    model_hnd source, target;
    tag_symbol_map map;
    std::vector<uint32_t> to_copy;  // created targets whose definitions are still to copy
};

// Writes the number in the machine's own byte order, matching the memcpy that reads symbols out of
// the token string.
void put_u32(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 4); }

// The source token string p translated for the target model. units: every symbol names a
// unit, resolved by name in the target.
std::string translate_tokens(tag_paste &ps, const unsigned char *p, uint32_t owner, bool units)
{
    // The result carries no terminating zero; store_tokens adds it. It can hold zero bytes inside
    // symbol numbers and after names, so its length has to come from size(), not from strlen.
    std::string out;
    for (;;) {
        int length = stored_token_length(p);
        if (length <= 0) break;
        int code = *p;
        // A length of 5 is the code byte plus the 4 bytes of the symbol number, the least that the
        // read below needs.
        if (token_has_symbol(code) && length >= 5) {
            uint32_t sym;
            std::memcpy(&sym, p + 1, 4);
            const char *name = symbol_name_text(ps.source, sym);
            if (units) {
                uint32_t t = name ? symbol_named(ps.target, name, true) : 0;
                // A symbol without a type, such as one just created, becomes a unit; one that has
                // a type already keeps it.
                if (t && sym_entry(ps.target, t)->type == 0) sym_entry(ps.target, t)->type = UNITS;
                out += static_cast<char>(code);
                put_u32(out, t);
                p += length;
                continue;
            }
            uint32_t t = map_find(ps.map, sym);
            tag_sym_entry *se = sym_entry(ps.source, sym);
            if (!t && code == NAME && se && name && (se->type == LOOKUP || se->type == FVAR)) {
                // a lookup or function the copied equation uses comes along
                uint32_t same = symbol_named(ps.target, name, false);
                // A symbol of the same name and type is reused as it stands. Its entry stays not
                // created, so its definition is neither overwritten nor reparsed.
                if (same && sym_entry(ps.target, same)->type == se->type) {
                    t = same;
                    map_insert(ps.map, sym, t);
                } else {
                    // The name is free, or taken by something of another type, in which case the
                    // copy gets a numbered name. Queueing the source symbol lets the loop in
                    // paste_sketch_structure copy its definition later in the same paste.
                    std::string fresh = unique_paste_name(ps.target, name);
                    t = fresh.empty() ? 0 : symbol_named(ps.target, fresh, true);
                    if (t) {
                        map_insert(ps.map, sym, t);
                        tag_symbol_map_entry *e = map_entry(ps.map, sym);
                        e->created = true;
                        ps.to_copy.push_back(sym);
                    }
                }
            }
            if (t) {
                out += static_cast<char>(code);
                put_u32(out, t);
            } else {
                // With no target symbol the reference is kept as text: code 187, the name and a
                // zero byte. A plain variable missing this way also clears the owner's parse flag,
                // so copy_definition puts a function-of equation in front and the text is not
                // reparsed.
                tag_symbol_map_entry *entry = map_entry(ps.map, owner);
                if (code == NAME && !function_reference(se ? se->type : 0) && entry) entry->parse = false;
                out += static_cast<char>(187);
                out += name ? name : "";
                out += '\0';
            }
            p += length;
            continue;
        }
        // These tokens are reported and left out of the result; translation goes on with the token
        // after them.
        if (code == 154 || code == 156) {
            report(0, msg_box_internal, units ? "r-macro2" : "replicate-macro");
            p += length;
            continue;
        }
        if (units && code == COMMENT) {
            p += length;
            continue;
        }
        // Any other token holds nothing tied to the source model and is copied byte for byte.
        out.append(reinterpret_cast<const char *>(p), static_cast<size_t>(length));
        p += length;
    }
    return out;
}

// Puts the tokens and a closing zero into the model's text pool and returns their offset. An
// offset of 0 means the allocation failed.
uint32_t store_tokens(model_hnd model, const std::string &tokens)
{
    tag_hblk_head **pool = model_head(model)->text_pool;
    uint32_t off = hblk_heap_alloc(pool, static_cast<uint32_t>(tokens.size()) + 1, 1, 0);
    if (!off) return 0;
    unsigned char *to = hblk_bytes(pool, off);
    std::memcpy(to, tokens.data(), tokens.size());
    to[tokens.size()] = 0;
    return off;
}

// Adds the record at the end of the symbol's list, so equations keep the order they had in the
// source. Only the text is filled in here; reading it is left to reparse_symbol_equations.
void append_text_equation(model_hnd model, uint32_t sym, uint32_t text)
{
    uint32_t rec = hblk_heap_alloc(model_head(model)->equation_heap, equation_record_header_bytes + 12, 1, 0);
    if (!rec) return;
    equation_record(model, rec)->text = text;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e->first_equation) {
        e->first_equation = rec;
        return;
    }
    uint32_t last = e->first_equation;
    while (equation_record(model, last)->next) last = equation_record(model, last)->next;
    equation_record(model, last)->next = rec;
}

// Copies the definition of a created target: type, ranges, units and equations.
void copy_definition(tag_paste &ps, uint32_t source)
{
    // Only the target number is taken from this pointer, since translating the equations may
    // insert lookups into the map and move its entries.
    const tag_symbol_map_entry *found = map_entry(ps.map, source);
    if (!found) return;
    uint32_t target = found->target;
    tag_sym_entry *se = sym_entry(ps.source, source);
    tag_sym_entry *te = sym_entry(ps.target, target);
    te->group = model_head(ps.target)->root_group;
    te->range_min = se->range_min;
    te->range_max = se->range_max;
    te->range_step = se->range_step;
    // A type the target symbol already has is kept.
    if (!te->type) te->type = se->type;
    // the inputs that came along, taken before the equations map the lookups they use
    tag_cause_list inputs;
    // Slot 0 of a cause list is the variable itself and its inputs start at 1, which is why the
    // translated list begins with the target and the loop skips 0. Inputs without a target are
    // dropped.
    list_variable_causes_unsorted(ps.source, source, &inputs);
    tag_cause_list translated;
    translated.symbols.assign(1, target);
    translated.flags.assign(1, 0);
    for (int i = 1; i < inputs.size(); i++)
        if (uint32_t t = map_find(ps.map, inputs.symbols[i])) {
            translated.symbols.push_back(t);
            translated.flags.push_back(inputs.flags[i]);
        }
    // Texts are gathered before any is attached, because translating any one of them can clear the
    // parse flag that decides what has to come first in the target's list.
    std::vector<std::string> texts;
    for (uint32_t eq = se->first_equation; eq; eq = equation_record(ps.source, eq)->next) {
        const tag_expr_node *head = first_non_comment(equation_nodes(ps.source, eq));
        // A function-of equation is not carried over as text; when one is needed it is built below
        // from the translated inputs.
        if (head && expr_node_code(head) == A_FUNCTION_OF) continue;
        uint32_t text = equation_record(ps.source, eq)->text;
        // An equation without stored text cannot be translated, so the variable is treated as not
        // parseable.
        if (!text) {
            map_entry(ps.map, source)->parse = false;
            continue;
        }
        texts.push_back(translate_tokens(ps, hblk_bytes(model_head(ps.source)->text_pool, text), source, false));
    }
    se = sym_entry(ps.source, source);
    std::string units;
    if (se->units_text) units = translate_tokens(ps, hblk_bytes(model_head(ps.source)->text_pool, se->units_text), 0, true);
    // Looked up afresh: the translations above may have grown the map, and may have cleared this
    // entry's parse flag.
    const tag_symbol_map_entry *entry = map_entry(ps.map, source);
    target = entry->target;
    // A variable with a missing input gets a function-of equation naming the inputs that did come
    // along, and its copied texts follow that equation unread. For y = a * b with only a pasted, y
    // becomes a function of a, with the original text kept behind it.
    if (!entry->parse) {
        translated.symbols[0] = target;
        free_symbol_equations(ps.target, target);
        make_function_of_equation(ps.target, target, translated, nullptr);
    }
    for (const std::string &t : texts)
        if (uint32_t off = store_tokens(ps.target, t)) append_text_equation(ps.target, target, off);
    if (!units.empty()) sym_entry(ps.target, target)->units_text = store_tokens(ps.target, units);
}

}  // namespace

// Hands out the object itself, so a caller can set take_all on it directly.
tag_kept_structure &kept_structure() { return kept; }

// May be called with nothing kept. The reset also clears take_all, and copy_sketch_structure calls
// this, so take_all has to be set after a copy, not before it.
void release_kept_structure()
{
    if (kept.model) free_model(kept.model, 0);
    kept = tag_kept_structure{};
}

// The target symbol, or 0 when the source is not mapped; callers use the 0 as a plain "not mapped"
// test.
uint32_t map_find(const tag_symbol_map &map, uint32_t source)
{
    auto at = std::lower_bound(map.begin(), map.end(), source,
                               [](const tag_symbol_map_entry &e, uint32_t s) { return e.source < s; });
    return at != map.end() && at->source == source ? at->target : 0;
}

std::string unique_paste_name(model_hnd model, const char *name, const std::string &prefix,
                              const std::string &suffix)
{
    // A free name is returned untouched, even when a prefix or suffix was given.
    if (!symbol_named(model, name, false)) return name;
    std::string base = name;
    // The size test keeps a lone quote character from counting as a quoted name. For a taken "a b"
    // with its quotes, the first try is "a b 0" with the digit inside them.
    bool quoted = base.size() >= 2 && base.front() == '"' && base.back() == '"';
    if (quoted) base = base.substr(1, base.size() - 2);
    base = prefix + base + suffix;
    // a quoted name stays quoted, with the addition inside the quotes
    auto named = [quoted](const std::string &text) { return quoted ? "\"" + text + "\"" : text; };
    std::vector<std::string> tries;
    // Without a prefix or suffix the base is the very name just found taken, so the tries start
    // with the digits. With prefix "my " and name x they run my x, my x 0 to my x 9, then my x A
    // to my x Z.
    if (!prefix.empty() || !suffix.empty()) tries.push_back(named(base));
    for (int d = 0; d <= 9; d++) tries.push_back(named(base + " " + std::to_string(d)));
    for (char c = 'A'; c <= 'Z'; c++) tries.push_back(named(base + " " + c));
    for (const std::string &t : tries)
        if (!symbol_named(model, t, false)) return t;
    report(0, msg_box_error, GetResourceString(msg_no_unique_paste_name), name);
    return std::string();
}

int copy_sketch_structure(tag_sketch_edit *edit, int view_index)
{
    model_hnd model = sketch_edit_model(edit);
    tag_sketch_view *view = model ? sketch_view_at(model, view_index) : nullptr;
    if (!view) return 0;
    bool any = false;
    for (int i = 1; i < view_record(view)->object_count && !any; i++) {
        unsigned char *o = view_object(view, i);
        any = o && o[2] && (o[3] & object_selected);
    }
    if (!any) return 0;
    // Done only once a selection is certain: a copy with nothing selected returns earlier and
    // leaves the previous kept structure in place, whereas a failed duplicate loses it.
    release_kept_structure();
    // The whole model is duplicated, so later edits to the original do not change what is pasted,
    // and the view index stays valid for the duplicate.
    kept.model = duplicate_model(model, 0);
    if (!kept.model) {
        report(0, msg_box_error, "%s", GetResourceString(msg_cannot_keep_structure));
        return 0;
    }
    kept.view_index = view_index;
    return 1;
}

int paste_names_taken(model_hnd target)
{
    tag_sketch_view *source_view = kept.model ? sketch_view_at(kept.model, kept.view_index) : nullptr;
    if (!source_view || !target) return 0;
    for (int i : taken_objects(source_view, kept.take_all)) {
        uint32_t s = word_symbol(source_view, i);
        // Shadows are passed over because they link to a variable by name and never need a new
        // one.
        if (!s || !(sketch_node(source_view, i)->flags & node_flag_primary)) continue;
        const char *name = symbol_name_text(kept.model, s);
        if (name && symbol_named(target, name, false)) return 1;
    }
    return 0;
}

int paste_sketch_structure(tag_sketch_edit *edit, const tag_paste_naming *naming)
{
    model_hnd target = sketch_edit_model(edit);
    if (!kept.model || !target || !edit || !edit->view) return 0;
    tag_sketch_view *source_view = sketch_view_at(kept.model, kept.view_index);
    if (!source_view) return 0;
    // Stands in for a null naming; its default mode is paste_numbered.
    tag_paste_naming numbered;
    if (!naming) naming = &numbered;
    std::vector<int> taken = taken_objects(source_view, kept.take_all);
    tag_paste ps{kept.model, target, {}, {}};

    // primary words first, each a new variable; then shadows, by name
    for (int pass = 0; pass < 2; pass++)
        for (int i : taken) {
            // Objects that are not variable words give 0 here and are left to
            // paste_sketch_objects.
            uint32_t s = word_symbol(source_view, i);
            // This test is why primary words go first. If the target has an x and both x and its
            // shadow are pasted, the first pass maps x to the new "x 0" and the shadow then
            // follows it. In the other order the shadow would map x to the target's own x and no
            // new variable would be made.
            if (!s || map_find(ps.map, s)) continue;
            bool primary = sketch_node(source_view, i)->flags & node_flag_primary;
            if (primary != (pass == 0)) continue;
            const char *name = symbol_name_text(kept.model, s);
            if (!name) continue;
            uint32_t t;
            // as shadows, a variable the target has already keeps it: the word shows it
            if (primary && naming->mode == paste_as_shadows) {
                if (uint32_t existing = symbol_named(target, name, false)) {
                    // The entry stays not created, so no definition is copied and
                    // paste_sketch_objects turns the word into a shadow.
                    map_insert(ps.map, s, existing);
                    continue;
                }
            }
            if (primary) {
                std::string fresh = naming->mode == paste_renamed
                                        ? unique_paste_name(target, name, naming->prefix, naming->suffix)
                                        : unique_paste_name(target, name);
                // unique_paste_name has already reported that no name is free.
                if (fresh.empty()) return 0;
                t = symbol_named(target, fresh, true);
                if (!t) return 0;
                map_insert(ps.map, s, t);
                map_entry(ps.map, s)->created = true;
                ps.to_copy.push_back(s);
            } else {
                // A shadow's entry is left as not created, so even a symbol first added here gets
                // no definition from the source.
                t = symbol_named(target, name, true);
                if (!t) return 0;
                map_insert(ps.map, s, t);
            }
        }
    // every input of a created variable that came along is mapped; the others clear the
    // parse flag
    for (uint32_t s : ps.to_copy) {
        // Has to run after both passes, when all pasted words are mapped, and before
        // copy_definition, which acts on the parse flag.
        tag_cause_list inputs;
        list_variable_causes_unsorted(kept.model, s, &inputs);
        for (int i = 1; i < inputs.size(); i++) {
            // lookups and functions are brought along with the equations that use them
            tag_sym_entry *input = sym_entry(kept.model, inputs.symbols[i]);
            bool brought = input && (input->type == LOOKUP || input->type == FVAR);
            if (!brought && !map_find(ps.map, inputs.symbols[i])) map_entry(ps.map, s)->parse = false;
        }
    }
    // definitions; a lookup met on the way joins the list and is copied in this pass
    for (size_t k = 0; k < ps.to_copy.size(); k++) copy_definition(ps, ps.to_copy[k]);
    // Reparsing waits until all definitions are in place, as one pasted equation may use another
    // pasted variable. Reused symbols and those given a function-of equation are left out.
    for (const tag_symbol_map_entry &e : ps.map)
        if (e.created && e.parse) reparse_symbol_equations(target, e.target);
    // The target gained variables and equations, so an earlier check result no longer holds.
    model_head(target)->check_passed = 0;
    model_head(target)->check_state = check_state_stale;
    return paste_sketch_objects(edit, &ps.map);
}

// With a null map words are matched by name alone. The map's created flags decide which words stay
// primary, so without a map the flags are carried over unchanged.
int paste_sketch_objects(tag_sketch_edit *edit, const tag_symbol_map *map)
{
    model_hnd target = sketch_edit_model(edit);
    if (!kept.model || !edit || !edit->view) return 0;
    tag_sketch_view *source_view = sketch_view_at(kept.model, kept.view_index);
    tag_sketch_view *view = edit->view;
    if (!source_view) return 0;
    std::vector<int> taken = taken_objects(source_view, kept.take_all);
    // Both tables are indexed by the object's number in the kept view: its new number, with 0 for
    // not placed, and the target symbol its word will show.
    std::vector<int> number(view_record(source_view)->object_count, 0);
    std::vector<uint32_t> symbol(number.size(), 0);
    int next = view_record(view)->object_count;
    if (next < 1) next = 1;
    // Objects first, arrows after: a flow drawn with the tool has its pipes before its valve,
    // and an arrow goes only where both its ends go.
    std::vector<bool> kept_object(number.size(), false);
    // Settles which objects go before the view is touched, so stopping at the message leaves the
    // view's objects as they were.
    for (int i : taken) {
        if (view_object(source_view, i)[2] == sketch_kind_arrow) continue;
        if (uint32_t s = word_symbol(source_view, i)) {
            uint32_t t = map ? map_find(*map, s) : 0;
            const char *name = symbol_name_text(kept.model, s);
            if (!t && name) t = symbol_named(target, name, false);
            if (!t) {
                // A zero answer stops the paste; otherwise just this word is left out, along with
                // any arrow that ends on it.
                if (!message_box_printf(GetResourceString(msg_paste_variable_missing), name ? name : "")) return 0;
                continue;
            }
            symbol[i] = t;
        }
        kept_object[i] = true;
    }
    std::vector<int> placed;
    // Numbers are given in the kept order, arrows included, which keeps neighbours such as a valve
    // and its flow word together. Objects 3, 5 and 6 pasted into a view whose count is 10 become
    // 10, 11 and 12.
    for (int i : taken) {
        unsigned char *o = view_object(source_view, i);
        if (o[2] == sketch_kind_arrow) {
            auto *a = reinterpret_cast<tag_arrow_object *>(o);
            if (a->from >= kept_object.size() || a->to >= kept_object.size() || !kept_object[a->from] ||
                !kept_object[a->to])
                continue;
        } else if (!kept_object[i]) {
            continue;
        }
        number[i] = next++;
        placed.push_back(i);
    }
    if (placed.empty()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_nothing_to_paste));
        return 0;
    }
    // The table grows once, up to the last number handed out. In the example above that is 13 - 10
    // = 3 entries.
    if (!grow_object_table(view, next - view_record(view)->object_count)) return 0;
    for (int i : placed) {
        unsigned char *o = view_object(source_view, i);
        if (o[2] == sketch_kind_arrow) {
            // Works on a copy of the header so the kept arrow keeps its own ends and can be pasted
            // again. An arrow may be added before its ends, which is why all numbers are fixed
            // before this loop.
            tag_arrow_object header = *reinterpret_cast<tag_arrow_object *>(o);
            auto *a = reinterpret_cast<tag_arrow_object *>(o);
            header.from = static_cast<uint16_t>(number[a->from]);
            header.to = static_cast<uint16_t>(number[a->to]);
            header.spare_3 = 0;
            yfont font{};
            arrow_font(a, &font);
            add_arrow_object(view, &header, arrow_points(a), &font, arrow_colour(a), arrow_name(a), number[i]);
            continue;
        }
        tag_node_object record{};
        auto *node = reinterpret_cast<tag_node_object *>(o);
        // The record's length depends on extras, so only the bytes it really has are read; the
        // rest of the local record stays zero.
        std::memcpy(&record, node, node_record_bytes(node->extras));
        record.spare_3 = 0;
        if (record.kind == sketch_kind_variable) {
            // The source symbol number is meaningless in the target model and is replaced by the
            // one settled in the first loop.
            record.reference = symbol[i];
            // a word of a variable the paste did not make is a shadow of the target's own
            const tag_symbol_map_entry *entry = map ? map_entry_const(*map, word_symbol(source_view, i)) : nullptr;
            if (entry && !entry->created) record.flags &= static_cast<uint8_t>(~node_flag_primary);
            if ((record.shape & 0x1F) == 8) record.width = record.height = 0;
        }
        void *data = nullptr;
        if (record.kind >= sketch_first_picture_kind) {
            // the new object owns a copy; the kept structure keeps its own
            data = copy_object_data(node);
            // For picture kinds the bytes from reference on hold a pointer. It must be replaced by
            // the copy's, or the pasted object and the kept one would share the same data.
            memcpy(&record.reference, &data, sizeof data);
            set_view_picture_flag(view, 1);
        }
        // A successful add hands the data to the new object; when it fails the data still belongs
        // here and is released.
        if (!add_node_object(view, &record, node_object_text(node), number[i])) sized_free(data);
    }
    // a valve keeps its attached flag only with its flow word after it, and the other way round
    for (int i : placed) {
        tag_node_object *n = sketch_node(view, number[i]);
        if (!n || !(n->shape & node_shape_attached)) continue;
        tag_node_object *after = sketch_node(view, number[i] + 1);
        tag_node_object *before = sketch_node(view, number[i] - 1);
        bool ok = n->kind == sketch_kind_valve
                      ? after && after->kind == sketch_kind_variable && (after->shape & node_shape_attached)
                      : before && before->kind == sketch_kind_valve && (before->shape & node_shape_attached);
        if (!ok) n->shape &= static_cast<uint8_t>(~node_shape_attached);
    }
    return 1;
}
