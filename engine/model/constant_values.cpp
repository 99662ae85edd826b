// Filling the run arrays that a model check can fill without simulating: constant values,
// lookup points with their records and range-warning chains, and the string table.
#include "engine/model/constant_values.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/uses_tables.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/message_tally.h"

namespace {

constexpr uint16_t sym_mixed_kinds = 0x0002;
constexpr int lookup_settings_word = 37;             // settings record word the lookup step clears


int64_t n_value_slots(model_hnd model)
{
    const tag_model_block *m = model_head(model);
    return static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
}

bool takes_constant_equations(const tag_sym_entry *e, int mode)
{
    switch (e->type) {
    case CONSTANT: case LOOKUP:
        return true;
    case UNCHANGABLE_CONSTANT:
        return mode == 1;
    case AUXILIARY: case EXG: case INITIAL: case LEVEL:
        return e->flags & sym_mixed_kinds;
    default:
        return false;
    }
}

// The numbers of a point list, after an optional range node: counted, or copied into the
// lookup data with x values from word d and y values from word d + n (at most 2n numbers).
int count_numbers(const tag_expr_node *n)
{
    if (n && expr_node_code(n) == ELIST) n = node_next(n);
    int c = 0;
    for (; n; n = node_next(n))
        if (expr_node_code(n) == NUMBER) c++;
    return c;
}

int copy_points(const tag_expr_node *n, float *data, uint32_t d, int points)
{
    if (n && expr_node_code(n) == ELIST) n = node_next(n);
    int k = 0;
    for (; n && k < 2 * points; n = node_next(n)) {
        if (expr_node_code(n) != NUMBER) continue;
        uint32_t word = k % 2 == 0 ? d + k / 2 : d + points + (k - 1) / 2;
        data[word] = expr_node_number(n);
        k++;
    }
    return k;
}

// A lookup equation's right side, or null when it has none or reads its points from data.
const tag_expr_node *point_list(const tag_expr_node *head)
{
    const tag_expr_node *rhs = head ? node_next(head) : nullptr;
    return rhs && expr_node_code(rhs) != LOOKUPDEF_FUNC ? rhs : nullptr;
}

// One constant equation: its number into values[slot], or the messages of the forms that
// do not give one value. Returns 1 for a constant read from a data file.
int set_one_constant(model_hnd model, uint32_t sym, uint32_t eq, double *values, bool writable)
{
    const tag_expr_node *head = equation_head(model, eq);
    const tag_expr_node *rhs = head ? node_next(head) : nullptr;
    if (!rhs) return 0;
    int64_t slot = sym_entry(model, sym)->first_slot;
    bool in_range = writable && values && slot >= 0 && slot < n_value_slots(model);
    switch (expr_node_code(rhs)) {
    case NUMBER:
        if (in_range) values[slot] = expr_node_number(rhs);
        if (node_next(rhs)) {
            report(0, msg_error, GetResourceString(msg_constant_extra_numbers), slot_display_name(model, slot));
            dump_node_tree(model, head);
        }
        return 0;
    case CONSTDEF_FUNC:
        return 1;
    case SEMICOLON: {
        const tag_expr_node *first = node_child(rhs);
        if (first && expr_node_code(first) == NUMBER && in_range) values[slot] = expr_node_number(first);
        int in_row = 0, rows = 0;
        for (const tag_expr_node *n = first; n; n = node_next(n)) in_row++;
        for (const tag_expr_node *row = rhs; row; row = node_next(row))
            if (expr_node_code(row) == SEMICOLON) rows++;
        // One number in one row is exactly the one value a variable has.
        if (in_row > 1) {
            report(0, msg_error, GetResourceString(msg_constant_row_length), in_row, 1, symbol_display_name(model, sym, 1));
            dump_node_tree(model, head);
        }
        if (rows > 1) {
            report(0, msg_error, GetResourceString(msg_constant_row_count), rows, 1, symbol_display_name(model, sym, 1));
            dump_node_tree(model, head);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The block of rec's chain whose first slot is first, or a free one (first slot 0), the
// first in chain order; null when none.
tag_lookup_warn_block *walk_for_block(model_hnd model, tag_lookup_rec *rec, int64_t first)
{
    tag_hblk_head **uses = model_head(model)->uses_block;
    for (tag_lookup_warn_block *b = &rec->warn; b;) {
        if (b->first_slot == first || b->first_slot == 0) return b;
        b = b->next ? reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(uses, b->next)) : nullptr;
    }
    return nullptr;
}

// Step 7 of the lookup tables: for every lookup element, one warning block per variable
// that uses the lookup, covering that variable's value slots.
//
// A user's block is found by its first slot in a map of the blocks made for the element
// so far, not by a walk of the chain, which for a lookup of many users would take time in
// the square of their number. The blocks behind the element's own one are all made here
// with their user's first slot, so none is free unless a user starts at slot 0; from such
// a user on (none in a sound model) the chain is walked.
void build_warning_chains(model_hnd model)
{
    std::unordered_map<int64_t, uint32_t> made;  // first slot -> offset of its block
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != LOOKUP) continue;
        int64_t n_elements = sub_record(model, e->subscripts)->element_count;
        for (int64_t element = 0; element < n_elements; element++) {
            int64_t index = sym_entry(model, sym)->first_slot + element;
            tag_lookup_rec *rec = model_lookup_record(model, index);
            if (!rec) continue;
            rec->warn.first_slot = 0;
            rec->warn.next = 0;
            made.clear();
            bool walk = false;
            const uint32_t *users;
            uint32_t n_users = symbol_users(model, sym, &users);
            for (uint32_t u = 0; u < n_users; u++) {
                uint32_t user = users[u];
                if (!user) continue;
                const tag_sym_entry *ue = sym_entry(model, user);
                int64_t first = ue->first_slot;
                int64_t count = sub_record(model, ue->subscripts)->element_count;
                tag_hblk_head **uses = model_head(model)->uses_block;
                tag_lookup_warn_block *block = nullptr;
                walk = walk || first == 0;
                if (walk) {
                    block = walk_for_block(model, rec, first);
                } else if (rec->warn.first_slot == first || rec->warn.first_slot == 0) {
                    block = &rec->warn;
                } else if (auto found = made.find(first); found != made.end()) {
                    block = reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(uses, found->second));
                }
                if (!block) {
                    uint32_t off = hblk_append(uses, sizeof(tag_lookup_warn_block), 0);
                    if (!off) return;
                    uses = model_head(model)->uses_block;
                    rec = model_lookup_record(model, index);
                    users = nullptr;
                    symbol_users(model, sym, &users);  // the table may have moved
                    block = reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(uses, off));
                    block->next = rec->warn.next;
                    rec->warn.next = off;
                    made.emplace(first, off);
                }
                block->first_slot = first;
                block->n_slots = count;
            }
        }
    }
}

}  // namespace

void clear_chained_range_flags(const tag_lookup_rec *recs, uint64_t n, uint32_t *uses_words, uint32_t n_words)
{
    constexpr uint32_t block_words = sizeof(tag_lookup_warn_block) / 4;
    uint64_t links_left = n_words / block_words;
    for (uint64_t i = 0; i < n; i++) {
        for (uint32_t next = recs[i].warn.next; next; links_left--) {
            if (links_left == 0 || next < hblk_header_words || next > n_words - block_words) break;
            auto *block = reinterpret_cast<tag_lookup_warn_block *>(uses_words + next);
            block->flags = 0;
            next = block->next;
        }
    }
}

tag_lookup_rec *model_lookup_record(model_hnd model, int64_t i)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->lookup_records || i < 0 || static_cast<uint64_t>(i) >= m->lookup_count) return nullptr;
    return static_cast<tag_lookup_rec *>(m->lookup_records) + i;
}

void set_constant_values(model_hnd model, double *values, int mode, int flags)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    int errors_before = error_count();
    if (mode == 1) {
        m->model_flags &= static_cast<uint8_t>(~model_flag_data_file);
        values = run_ctx->value_vector;
    }
    int data_constants = 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || !takes_constant_equations(e, mode)) continue;
        // A lookup's number is no value slot: its constant equations are only checked.
        bool writable = e->type != LOOKUP;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *head = equation_head(model, eq);
            if (!head || (expr_node_code(head) != CONSTANT && expr_node_code(head) != UNCHANGABLE_CONSTANT)) continue;
            const tag_expr_node *rhs = node_next(head);
            bool from_data = rhs && expr_node_code(rhs) == CONSTDEF_FUNC;
            if (mode == 0 && !from_data) continue;
            set_message_position(model, sym, eq);
            if (mode == 0) {
                data_constants++;
                continue;  // the external-data loader fills these
            }
            if (set_one_constant(model, sym, eq, values, writable)) {
                // the value stays missing until the check loads the external data
                data_constants++;
                model_head(model)->model_flags |= model_flag_data_file;
            }
        }
    }
    if (mode == 0) {
        if (data_constants > 0) load_external_data(model, values, 0, 1);
        if (error_count() > errors_before) {
            report(0, msg_info, "%s", GetResourceString(msg_constants_reread_errors));
            set_message_count(msg_error, errors_before);
        }
    } else if (data_constants > 1) {
        report(0, msg_info, "%s", GetResourceString(msg_several_data_constants));
    }
}

void build_lookup_tables(model_hnd model, int flags)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    if (m->settings) reinterpret_cast<uint32_t *>(m->settings)[lookup_settings_word] = 0;

    uint32_t next_word = lookup_data_first_word;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != LOOKUP) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *head = equation_head(model, eq);
            const tag_expr_node *points = point_list(head);
            if (!points) continue;
            set_message_position(model, sym, eq);
            int c = count_numbers(points);
            if (c < 4) {
                report(0, msg_error, GetResourceString(msg_lookup_too_few_points), symbol_display_name(model, sym, 1), c);
                dump_node_tree(model, head);
            } else if (c % 2) {
                report(0, msg_error, GetResourceString(msg_lookup_odd_count), symbol_display_name(model, sym, 1));
                dump_node_tree(model, head);
            } else if (tag_lookup_rec *rec = model_lookup_record(model, sym_entry(model, sym)->first_slot)) {
                uint32_t n = static_cast<uint32_t>(c / 2);
                set_lookup_point_count(rec, static_cast<int32_t>(n));
                rec->x_offset = next_word;
                rec->y_offset = next_word + n;
                next_word += 2 * n;
            }
        }
    }

    m = model_head(model);
    hblk_release(m->run_structure);
    m->run_structure = nullptr;
    tag_hblk_head **block = hblk_create(next_word * 4, 0, 0);
    if (!block) return;
    m = model_head(model);
    m->run_structure = block;
    if (error_count() != 0) return;
    if (next_word > lookup_data_first_word) hblk_append(block, (next_word - lookup_data_first_word) * 4, 0);

    // The same walk as above, so each equation's points land where its record points
    // (when a lookup has several equations, the last one's; the check refuses that anyway).
    bool pending_data = false;
    uint32_t d = lookup_data_first_word;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != LOOKUP) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *points = point_list(equation_head(model, eq));
            if (!points) {
                pending_data = true;
                continue;
            }
            int c = count_numbers(points);
            if (c < 4 || c % 2 || !model_lookup_record(model, sym_entry(model, sym)->first_slot)) continue;
            int n = c / 2;
            float *data = reinterpret_cast<float *>(hblk_ptr(block, 0));
            int read = copy_points(points, data, d, n);
            if (read < 2 * n) n = read / 2;
            sort_lookup_points(data + d, data + d + c / 2, n);
            d += 2 * static_cast<uint32_t>(c / 2);
        }
    }

    build_warning_chains(model);
    run_ctx->lookup_block = model_head(model)->run_structure;
    // lookups given no points keep none; those of data-definition functions are read now
    if (pending_data) load_external_data(model, nullptr, 2, flags == 0 ? 1 : 0);
}

void build_string_table(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || m->string_slot_count == 0) return;
    hblk_release(m->run_heap);
    m->run_heap = nullptr;
    int32_t n_strings = static_cast<uint16_t>(m->string_slot_count);
    tag_hblk_head **heap = hblk_heap_create(0, 0, 0);
    if (!heap) return;
    model_head(model)->run_heap = heap;
    uint32_t table = hblk_heap_alloc(heap, static_cast<uint32_t>(n_strings) * 4, 1, 0);
    if (!table) return;
    uint32_t *kept = static_cast<uint32_t *>(sized_alloc(static_cast<size_t>(n_strings) * 4));

    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != STRING_VARIABLE) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *head = equation_head(model, eq);
            if (!head) continue;
            set_message_position(model, sym, eq);
            const tag_expr_node *left = node_child(head);
            const tag_expr_node *rhs = node_next(head);
            if (left && node_next(left)) {
                report(0, msg_error, "%s", GetResourceString(msg_string_extra_subscripts));
                dump_node_tree(model, head);
            } else if (!rhs || expr_node_code(rhs) != LITERAL) {
                report(0, msg_error, "%s", GetResourceString(msg_string_needs_quote));
                dump_node_tree(model, head);
            } else {
                int64_t slot = sym_entry(model, sym)->first_slot;
                uint32_t off = hblk_heap_add_string(heap, expr_node_literal_text(rhs), 0);
                if (slot >= 0 && slot < n_strings) kept[slot] = off;
            }
        }
    }
    std::memcpy(hblk_ptr(heap, table), kept, static_cast<size_t>(n_strings) * 4);
    sized_free(kept);
}

void sort_lookup_points(float *x, float *y, int n)
{
    bool ordered = true;
    for (int i = 1; i < n && ordered; i++) ordered = !(x[i - 1] > x[i]);
    if (ordered) return;
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; i++) {
            for (int j = i - gap; j >= 0 && x[j] > x[j + gap]; j -= gap) {
                std::swap(x[j], x[j + gap]);
                std::swap(y[j], y[j + gap]);
            }
        }
    }
}
