// Building the range table of a model check: a record for every subscript range with its
// mapping targets, shared records for equivalent ranges, and the checks of equivalences
// and mappings. Range definitions expand to no elements, so every record counts none.
#include "engine/model/subscript_ranges.h"

#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

// Cleared together with the other range_order_bits when a build starts, then set once
// process_range has a record. In the second sweep it tells a definition already recorded by this
// build from one that has none.
constexpr uint16_t sym_range_done = 0x04;        // range record allocated in this check
constexpr uint16_t range_order_bits = 0x04 | 0x08 | 0x10;
constexpr int range_message_kind = 16;

// Only the symbol's first equation counts as its range definition. The result is null for an
// unknown symbol or one without an equation, so callers test it before they read a node code.
tag_expr_node *first_head(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->first_equation) return nullptr;
    return skip_ignored_nodes(equation_nodes(model, e->first_equation));
}

// The range a mapping target names: a NAME, or the first name of an explicit mapping.
uint32_t mapping_target_symbol(const tag_expr_node *target)
{
    if (expr_node_code(target) == NAME) return target->payload;
    if (expr_node_code(target) == NAMEMAP) {
        const tag_expr_node *name = node_child(target);
        if (name && expr_node_code(name) == NAME) return name->payload;
    }
    // 0 covers any other node as well as a NAMEMAP whose first child is not a NAME. Counting,
    // filling and checking all skip such a target, so it takes no slot in the record.
    return 0;
}

// The element list and the first mapping target of a definition whose head is FVAR.
void split_definition(const tag_expr_node *head, const tag_expr_node **list, const tag_expr_node **targets)
{
    // The right side follows the head as its sibling. For FVAR, MAP(a, b), T1, T2 the list starts
    // at a, the child of MAP, and the targets start at T1, the sibling of MAP. Without a MAP the
    // right side itself is the list and there are no targets; with no right side both are null.
    const tag_expr_node *rhs = node_next(head);
    *list = rhs;
    *targets = nullptr;
    if (rhs && expr_node_code(rhs) == MAP) {
        *list = node_child(rhs);
        *targets = node_next(rhs);
    }
}

// Must apply the same test as the loop in process_range that stores the targets, because the
// record is sized from this count.
uint32_t count_mapping_targets(const tag_expr_node *t)
{
    uint32_t m = 0;
    for (; t; t = node_next(t))
        if (mapping_target_symbol(t)) m++;
    return m;
}

uint8_t symbol_kind(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    return e ? e->type : 0;
}

// The size is three header words plus n + m items. With n = 0 and m = 2 it is (2 - 1) * 4 + 16 =
// 20 bytes. With n = m = 0 the unsigned subtraction wraps and the sum still comes out as 12, the
// header alone. The append may move the table, so record pointers taken earlier must be looked up
// again. Returns 0 when the append fails.
uint32_t new_range_record(model_hnd model, uint32_t n, uint32_t m)
{
    tag_hblk_head **table = model_head(model)->range_block;
    uint32_t off = hblk_append(table, (n + m - 1) * 4 + 16, 0);
    if (off) *hblk_bytes(table, hblk_header_words) = 1;
    return off;
}

// One range of a sweep: the equivalence check, or the record of a definition.
void process_range(model_hnd model, uint32_t sym)
{
    tag_expr_node *head = first_head(model, sym);
    if (!head) return;
    int code = expr_node_code(head);
    // An equivalence is only checked here and gets no record; share_equivalent_records gives it
    // one after the sweeps, when the ranges it may name have theirs.
    if (code == EQUIVALENCE) {
        const tag_expr_node *target = node_next(head);
        if (!target || expr_node_code(target) != NAME || symbol_kind(model, target->payload) != FVAR) {
            set_message_position(model, sym, sym_entry(model, sym)->first_equation);
            report(0, range_message_kind, "%s", GetResourceString(msg_equivalence_not_range));
            dump_node_tree(model, head);
        }
        return;
    }
    if (code != FVAR) return;

    const tag_expr_node *list, *targets;
    split_definition(head, &list, &targets);
    // This first expansion has no output array and only counts, so that the record can be sized
    // before the second expansion fills it.
    uint32_t n = static_cast<uint32_t>(expand_range_elements(model, sym, list, nullptr, 0, nullptr, 0));
    uint32_t m = count_mapping_targets(targets);
    tag_sym_entry *e = sym_entry(model, sym);
    // A definition met again in the second sweep refills its record instead of appending another.
    // The record keeps its first size, so n + m must not grow between sweeps; this holds because
    // the expansion gives 0 and the targets come from the same nodes.
    if (!(e->flags & sym_range_done) || !e->range_record) {
        uint32_t off = new_range_record(model, n, m);
        if (!off) return;
        e = sym_entry(model, sym);
        e->range_record = off;
        e->flags |= sym_range_done;
    }
    tag_range_rec *rec = range_record_at(model, e->range_record);
    rec->family = sym;
    rec->n_maps = m;
    rec->n_elements = static_cast<uint32_t>(expand_range_elements(model, sym, list, nullptr, 0, rec->items, 0));
    // Targets start right behind the elements: with n_elements 0 and two targets they land in
    // items[0] and items[1].
    uint32_t *slot = rec->items + rec->n_elements;
    for (const tag_expr_node *t = targets; t; t = node_next(t))
        if (uint32_t target = mapping_target_symbol(t)) *slot++ = target;
}

// Equivalent ranges share the record of the range they name; a chain of equivalences ends
// at the range that has its own record. One that names no range, or only ranges that
// never reach a record (a cycle), gets an empty record of its own.
void share_equivalent_records(model_hnd model, const uint32_t *syms, int32_t count)
{
    bool changed = true;
    // A record moves one link along a chain whenever its target is already served. For A = B, B =
    // C with C defined and the order A, B, C, pass 0 serves B, pass 1 serves A and pass 2 changes
    // nothing and ends the loop. A cycle never causes a change, so it cannot keep the loop
    // running.
    for (int32_t pass = 0; changed && pass <= count; pass++) {
        changed = false;
        for (int32_t i = 0; i < count; i++) {
            prefetch_symbol_in_list(model, syms, count, i, false);
            tag_sym_entry *e = sym_entry(model, syms[i]);
            if (!e || e->type != FVAR || e->range_record) continue;
            tag_expr_node *head = first_head(model, syms[i]);
            if (!head || expr_node_code(head) != EQUIVALENCE) continue;
            const tag_expr_node *target = node_next(head);
            if (!target || expr_node_code(target) != NAME) continue;
            tag_sym_entry *t = sym_entry(model, target->payload);
            if (!t || t->type != FVAR || !t->range_record || target->payload == syms[i]) continue;
            // Copying the offset, not the record, is what lets same_family recognise equivalent
            // ranges by comparing two words.
            e->range_record = t->range_record;
            changed = true;
        }
    }
    for (int32_t i = 0; i < count; i++) {
        prefetch_symbol_in_list(model, syms, count, i, false);
        tag_sym_entry *e = sym_entry(model, syms[i]);
        if (!e || e->type != FVAR || e->range_record) continue;
        tag_expr_node *head = first_head(model, syms[i]);
        if (!head || expr_node_code(head) != EQUIVALENCE) continue;
        // Nothing is passed on in this loop, so each range of a cycle gets a separate record and
        // becomes its own family. If an append fails, the remaining ones stay without a record.
        uint32_t off = new_range_record(model, 0, 1);  // 16 bytes
        if (!off) return;
        e = sym_entry(model, syms[i]);
        e->range_record = off;
        range_record_at(model, off)->family = syms[i];
    }
}

// Both symbols must exist, as their entries are read without a test; the caller has already found
// both to be of kind FVAR. Two ranges without records both hold 0 and do not count as one family.
bool same_family(model_hnd model, uint32_t a, uint32_t b)
{
    if (a == b) return true;
    uint32_t ra = sym_entry(model, a)->range_record, rb = sym_entry(model, b)->range_record;
    return ra && ra == rb;
}

char *display_form(model_hnd model, uint32_t sym)
{
    return format_display_name(symbol_name_text(model, sym), symbol_kind(model, sym), 0, 1);
}

// An explicit mapping "(target: name, ...)": the listed names must be elements or ranges of
// the target's family, as many as the range has elements.
void check_explicit_mapping(model_hnd model, uint32_t range, uint32_t n_elements, const tag_expr_node *mapping,
                            uint32_t target)
{
    uint32_t listed = 0;
    // The first child is the target itself, so the listed names begin at its sibling.
    for (const tag_expr_node *name = node_next(node_child(mapping)); name; name = node_next(name)) {
        if (expr_node_code(name) != NAME) continue;
        // Counted before the name is checked, so an unknown or wrong-family name does not cause a
        // count message as well.
        listed++;
        uint32_t sym = name->payload;
        uint8_t kind = symbol_kind(model, sym);
        if (kind != FCONST && kind != FVAR) {
            report(0, range_message_kind, GetResourceString(msg_mapping_unknown_name), display_form(model, sym));
        } else if (kind == FVAR && !same_family(model, sym, target)) {
            report(0, range_message_kind, GetResourceString(msg_mapping_wrong_family), display_form(model, sym),
                   display_form(model, target));
        }
    }
    if (listed != n_elements)
        report(0, range_message_kind, GetResourceString(msg_mapping_count), symbol_display_name(model, range, 1),
               static_cast<int>(n_elements), static_cast<int>(listed));
}

// An equivalence leaves at the head test although it may share a record with mappings, so those
// mappings are reported only for the range that defines them.
void check_mappings(model_hnd model, uint32_t range)
{
    tag_expr_node *head = first_head(model, range);
    tag_range_rec *rec = symbol_range_record(model, range);
    if (!head || expr_node_code(head) != FVAR || !rec || rec->n_maps == 0) return;
    uint32_t n_elements = rec->n_elements;
    const tag_expr_node *list, *targets;
    split_definition(head, &list, &targets);
    set_message_position(model, range, sym_entry(model, range)->first_equation);
    for (const tag_expr_node *t = targets; t; t = node_next(t)) {
        uint32_t target = mapping_target_symbol(t);
        if (!target) continue;
        if (symbol_kind(model, target) != FVAR) {
            report(0, range_message_kind, GetResourceString(msg_mapping_not_range), symbol_display_name(model, range, 1));
            continue;  // the listed names cannot be matched against a family that is no range
        }
        if (expr_node_code(t) == NAMEMAP) check_explicit_mapping(model, range, n_elements, t, target);
    }
}

}  // namespace

// Offsets below the block header, 0 among them, give null, which lets a symbol's range_record be
// passed in without a test.
tag_range_rec *range_record_at(model_hnd model, uint32_t off)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->range_block || off < hblk_header_words) return nullptr;
    return reinterpret_cast<tag_range_rec *>(hblk_ptr(m->range_block, off));
}

tag_range_rec *symbol_range_record(model_hnd model, uint32_t range_sym)
{
    tag_sym_entry *e = sym_entry(model, range_sym);
    if (!e || (e->type != FVAR && e->type != FCONST)) return nullptr;
    return range_record_at(model, e->range_record);
}

void build_subscript_ranges(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    hblk_release(m->range_block);
    // Cleared before the new table is made: if that fails, range_record_at returns null even for
    // symbols that still hold old offsets.
    m->range_block = nullptr;
    tag_hblk_head **table = hblk_create(16, 0, 0);
    if (!table) return;
    m = model_head(model);
    m->range_block = table;
    hblk_append(table, 4, 0);

    // The ordered list may change under the walks of later steps; sweep a copy of it.
    int32_t count = m->symbol_count;
    uint32_t *syms = static_cast<uint32_t *>(scratch_alloc(sizeof(uint32_t) * (count > 0 ? count : 1)));
    if (count > 0) std::memcpy(syms, m->sorted_symbols, sizeof(uint32_t) * count);

    // A second sweep is needed only when some range is flagged as generated; the first then leaves
    // those out, so they are processed after the others.
    int n_sweeps = 1;
    for (int32_t i = 0; i < count; i++) {
        prefetch_symbol_in_list(model, syms, count, i, false);
        tag_sym_entry *e = sym_entry(model, syms[i]);
        if (!e || !e->name) continue;
        if (e->type == FCONST) e->type = 0;
        if (e->type != FVAR) continue;
        e->flags &= static_cast<uint16_t>(~range_order_bits);
        e->range_record = 0;  // offsets into the table of the previous check
        if (e->flags & sym_flag_generated_range) n_sweeps = 2;
    }

    for (int sweep = 0; sweep < n_sweeps; sweep++) {
        for (int32_t i = 0; i < count; i++) {
            prefetch_symbol_in_list(model, syms, count, i, false);
            tag_sym_entry *e = sym_entry(model, syms[i]);
            if (!e || !e->name || e->type != FVAR) continue;
            // The second sweep takes the generated ranges and repeats the definitions that got a
            // record in the first. An equivalence never has sym_range_done set, so it is processed
            // in one sweep only and its fault is not reported twice.
            if (n_sweeps == 2) {
                bool generated = e->flags & sym_flag_generated_range;
                if (sweep == 0 && generated) continue;
                if (sweep == 1 && !generated && !(e->flags & sym_range_done)) continue;
            }
            process_range(model, syms[i]);
        }
    }

    // Has to follow all sweeps, since it copies the offsets they store, and precede
    // check_mappings, which compares families through the shared offsets.
    share_equivalent_records(model, syms, count);
    for (int32_t i = 0; i < count; i++) {
        prefetch_symbol_in_list(model, syms, count, i, false);
        tag_sym_entry *e = sym_entry(model, syms[i]);
        if (e && e->name && e->type == FVAR) check_mappings(model, syms[i]);
    }
}

// process_range calls this once to count and once to fill, so both calls must return the same
// number for the same list.
int expand_range_elements(model_hnd model, uint32_t range_sym, const tag_expr_node *list, char *buffer, int count,
                          uint32_t *elements, int flag)
{
    return 0;
}

uint32_t subscript_element_of(model_hnd model, uint64_t sym_or_payload, int flag, int64_t unused1, int64_t unused2,
                              int64_t unused3)
{
    return 0;
}
