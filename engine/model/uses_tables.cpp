// Building the uses tables of a model check, with the warnings about used supplementary and
// unused variables and the removal of unused generated ranges and bare data symbols; and
// numbering the value slots.
#include "engine/model/uses_tables.h"

#include "engine/model/display_names.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/reference_checks.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/edited_block.h"

#include <unordered_set>

namespace {

constexpr int unused_warning_kind = 2;
constexpr int point_quiet_level = 10;   // from this message-damping level on, no pointing
constexpr int unused_warning_setting_word = 1115;  // settings record word: non-zero turns 491 off


uint32_t first_equation(model_hnd model, uint32_t sym) { return sym_entry(model, sym)->first_equation; }

bool is_control_symbol(model_hnd model, uint32_t sym)
{
    const tag_builtin_symbols &control = builtin_symbols(model);
    return sym == control.time || sym == control.initial_time || sym == control.final_time || sym == control.time_step ||
           sym == control.saveper;
}

bool records_uses(uint8_t kind)
{
    switch (kind) {
    case CONSTANT: case UNCHANGABLE_CONSTANT: case AUXILIARY: case LEVEL: case LOOKUP: case EXG:
    case INITIAL: case CONSTRAINT: case TEST_INPUT: case TIME_BASE:
        return true;
    default:
        return false;
    }
}

// Kinds whose variables should be used by some equation.
bool warns_unused(uint8_t kind)
{
    switch (kind) {
    case AUXILIARY: case LEVEL: case INITIAL: case CONSTANT: case UNCHANGABLE_CONSTANT: case EXG: case LOOKUP:
    case FVAR:
        return true;
    default:
        return false;
    }
}

// Shows the user which equation a warning is about: the listing line (the equation editor
// marks it itself while its block exists).
void point_at_equation(model_hnd model, uint32_t eq)
{
    if (!eq || edited_block()) return;
    output_listing_line(model, equation_nodes(model, eq), static_cast<int32_t>(equation_record(model, eq)->line));
}

// Records, on every symbol an equation of sym references, that sym uses it.
void walk_equations(model_hnd model, uint32_t sym)
{
    sym_entry(model, sym)->flags &= static_cast<uint16_t>(~sym_flag_priority);
    check_walk.current_var = sym;
    check_walk.use_flags = 0;
    for (uint32_t eq = first_equation(model, sym); eq; eq = equation_record(model, eq)->next) {
        set_message_position(model, sym, eq);
        int errors = error_count();
        const tag_expr_node *head = equation_head(model, eq);
        if (!head) continue;
        // Left sides carry no subscripts: any other form than a plain name was refused
        // (446) when the left sides were checked, and is not reported again here.
        check_walk.n_lhs_subscripts = 0;
        record_uses_expr(model, head);
        if (error_count() > errors) dump_node_tree(model, head);
    }
}

// Turns a symbol's chain of user records (newest first) into a counted array in the uses
// table, oldest user first. Returns the array's offset, 0 when out of memory.
uint32_t make_user_array(model_hnd model, const tag_user_rec *chain)
{
    uint32_t c = 0;
    for (const tag_user_rec *r = chain; r; r = r->next) c++;
    tag_hblk_head **table = model_head(model)->uses_block;
    uint32_t off = hblk_append(table, (c + 1) * 4, 0);
    if (!off) return 0;
    uint32_t *words = hblk_ptr(table, off);
    words[0] = c;
    uint32_t i = c;
    for (const tag_user_rec *r = chain; r; r = r->next) words[i--] = r->user;
    return off;
}

// Deletes the symbols made REMNANT. Purging also frees the equations of symbols marked for
// redefinition and empties those marked for deletion, which is how macro expansion marks
// what it made, and sends the macro state back to "expand again": in the middle of a check
// that would throw away the expanded model, so the marks and the state are kept across it.
void purge_remnants(model_hnd model)
{
    constexpr uint16_t purge_marks = sym_flag_redefine | sym_flag_delete;
    tag_model_block *m = model_head(model);
    int32_t count = m->symbol_count;
    struct kept_marks {
        uint32_t sym;
        uint16_t marks;
    };
    kept_marks *kept = new kept_marks[count > 0 ? count : 1];
    int32_t n_kept = 0;
    for (int32_t i = 0; i < count; i++) {
        tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        if (!e || e->type == REMNANT || !(e->flags & purge_marks)) continue;
        kept[n_kept++] = {m->sorted_symbols[i], static_cast<uint16_t>(e->flags & purge_marks)};
        e->flags &= static_cast<uint16_t>(~purge_marks);
    }
    uint8_t macro_state = m->macro_state;
    purge_marked_symbols(model);
    m = model_head(model);
    m->macro_state = macro_state;
    for (int32_t i = 0; i < n_kept; i++) sym_entry(model, kept[i].sym)->flags |= kept[i].marks;
    delete[] kept;
}

// Numbers the string variables; returns the count (16-bit, as the model stores it).
uint16_t number_string_variables(model_hnd model)
{
    tag_model_block *m = model_head(model);
    uint16_t counter = 0;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        if (!e || !e->name || e->type != STRING_VARIABLE) continue;
        e->first_slot = counter;
        counter = static_cast<uint16_t>(counter + sub_record(model, e->subscripts)->element_count);
    }
    return counter;
}

bool in_aux_block(model_hnd model, uint32_t sym, uint8_t kind)
{
    switch (kind) {
    case AUXILIARY: case INITIAL: case EXG: case CONSTANT: case UNCHANGABLE_CONSTANT:
        return true;
    case TIME_BASE:
        return sym != builtin_symbols(model).time;
    default:
        return false;
    }
}

const tag_expr_node *right_side(const tag_expr_node *head) { return head ? node_next(head) : nullptr; }

void collect_names(const tag_expr_node *n, std::unordered_set<uint32_t> &names)
{
    for (; n; n = node_next(n)) {
        if (expr_node_code(n) == NAME) names.insert(n->payload);
        else if (!expr_node_is_leaf(n)) collect_names(node_child(n), names);  // a leaf's child word is its payload
    }
}

// The names that subscript range definitions, mappings and equivalences list: the elements
// (and sub-ranges) of the ranges.
std::unordered_set<uint32_t> range_listed_names(model_hnd model)
{
    std::unordered_set<uint32_t> names;
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        const tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        if (!e || !e->name || e->type != FVAR) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
            collect_names(equation_nodes(model, eq), names);
    }
    return names;
}

}  // namespace

uint32_t symbol_users(model_hnd model, uint32_t sym, const uint32_t **users)
{
    *users = nullptr;
    tag_model_block *m = model_head(model);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!m || !e || !m->uses_block || e->uses < hblk_header_words || e->uses >= m->uses_block[0]->curind) return 0;
    const uint32_t *words = hblk_ptr(m->uses_block, static_cast<uint32_t>(e->uses));
    *users = words + 1;
    return words[0];
}

void build_uses_tables(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    hblk_release(m->uses_block);
    m->uses_block = nullptr;
    tag_hblk_head **table = hblk_create(400, 400, 0);
    if (!table) return;
    m = model_head(model);
    m->uses_block = table;
    for (int32_t i = 0; i < m->symbol_count; i++)
        if (tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i])) e->uses = 0;

    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (e && e->name && records_uses(e->type)) walk_equations(model, sym);
    }

    bool remnants = false;
    std::unordered_set<uint32_t> listed = range_listed_names(model);
    const tag_model_settings *settings = model_head(model)->settings;
    bool unused_warning_off =
        settings && reinterpret_cast<const uint32_t *>(settings)[unused_warning_setting_word] != 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        uint8_t kind = e->type;
        if (kind == UNITS || kind == GROUP || kind == COMMENTSYM || kind == WILDCARD) continue;

        if (e->uses) {
            const auto *chain = reinterpret_cast<const tag_user_rec *>(e->uses);
            uint32_t off = make_user_array(model, chain);
            e = sym_entry(model, sym);
            e->uses = off;
            if ((e->flags & sym_flag_supplementary) && error_count() == 0) {
                set_message_position(model, sym, e->first_equation);
                report(0, unused_warning_kind, GetResourceString(msg_supplementary_used), symbol_display_name(model, sym, 1));
                if (message_quiet_level() < point_quiet_level)
                    point_at_equation(model, first_equation(model, sym));
            }
            continue;
        }
        if (is_control_symbol(model, sym)) continue;
        if (kind == FVAR && (e->flags & sym_flag_generated_range)) {
            if (e->first_equation) hblk_heap_free(model_head(model)->equation_heap, e->first_equation);
            e = sym_entry(model, sym);
            e->first_equation = 0;
            e->type = REMNANT;
            remnants = true;
        } else if (kind == EXG && !e->first_equation && listed.count(sym)) {
            // An element named only by its range's definition is no data variable; it stays,
            // for the definition that names it is written back with the model.
            e->type = FCONST;
        } else if (kind == EXG && !e->first_equation) {
            e->type = REMNANT;
            remnants = true;
        } else if ((e->flags & sym_flag_seen) && !(e->flags & sym_flag_supplementary) && warns_unused(kind) &&
                   (kind != FVAR || !symbol_range_record(model, sym) || symbol_range_record(model, sym)->family == sym) &&
                   error_count() == 0 && !unused_warning_off) {
            set_message_position(model, sym, e->first_equation);
            report(0, unused_warning_kind, GetResourceString(msg_not_used), symbol_display_name(model, sym, 1));
            if (get_sim_mode() == 0) point_at_equation(model, first_equation(model, sym));
        }
    }
    if (remnants) purge_remnants(model);
}

void assign_value_slots(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    int64_t level = 1, aux = 0, lookup = 0, stateful = 0, range = 0;
    bool sample_levels = false;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || sym == builtin_symbols(model).time) continue;
        int64_t n = sub_record(model, e->subscripts)->element_count;
        uint8_t kind = e->type;
        if (kind == LEVEL) {
            e->first_slot = level;
            level += n;
            for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
                const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
                const tag_expr_node *rhs = right_side(head);
                if (!head) continue;
                if (expr_node_code(head) == HALFLEV) {
                    sample_levels = true;
                    break;
                }
                if (expr_node_code(head) == LEVEL && (!rhs || expr_node_code(rhs) != INTEG)) {
                    stateful += n;
                    break;
                }
            }
        } else if (in_aux_block(model, sym, kind) || kind == 0) {
            e->first_slot = aux;
            aux += n;
            for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
                const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
                const tag_expr_node *rhs = right_side(head);
                if (head && expr_node_code(head) == AUXILIARY && rhs && expr_node_code(rhs) == MEMORY_FUNCTION)
                    stateful += n;
            }
        } else if (kind == LOOKUP) {
            e->first_slot = lookup;
            lookup += n;
        } else if (kind == FVAR) {
            e->first_slot = range;
            const tag_range_rec *rec = symbol_range_record(model, sym);
            range += (rec ? rec->n_maps : 0) + 1;
        }
    }
    uint16_t strings = number_string_variables(model);

    // The auxiliary block starts behind the levels. A symbol still of kind 0 (it has no
    // equation and its slot is never computed) moves along with it, so that its number
    // never names a level's slot.
    for (int32_t i = 0; i < m->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || sym == builtin_symbols(model).time) continue;
        if (in_aux_block(model, sym, e->type) || e->type == 0) e->first_slot += level;
        if (sample_levels && e->type == LEVEL) {
            for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
                const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
                if (head && expr_node_code(head) == HALFLEV) {
                    e->type = AUXILIARY;  // keeps its level slot
                    break;
                }
            }
        }
    }
    m->level_slot_count = static_cast<uint64_t>(level);
    m->aux_slot_count = static_cast<uint64_t>(aux);
    m->lookup_count = static_cast<uint64_t>(lookup);
    m->memory_slot_count = static_cast<uint64_t>(stateful);
    m->string_slot_count = static_cast<int16_t>(strings);
}

void assign_string_slots(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    m->string_slot_count = static_cast<int16_t>(number_string_variables(model));
}
