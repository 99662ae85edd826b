// Slot kinds and single definitions: the slot kind byte of every variable's value slot,
// and message 492 for a variable without subscripts that has more than one equation.
#include "engine/model/slot_kinds.h"

#include <cstring>

#include "engine/model/check_state.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

bool has_slot_kind(int kind)
{
    switch (kind) {
    case CONSTANT: case UNCHANGABLE_CONSTANT: case AUXILIARY: case LEVEL: case LOOKUP: case EXG: case INITIAL:
    case TIME_BASE:
        return true;
    default:
        return false;
    }
}

// The largest element count of the model's subscript records, at least 1.
uint32_t largest_element_count(model_hnd model)
{
    uint32_t largest = 1;
    for (uint32_t off = scalar_sub_rec; off;) {
        const tag_sub_rec *rec = sub_record(model, off);
        if (!rec) break;
        largest = rec->element_count > largest ? rec->element_count : largest;
        off = rec->next;
    }
    return largest;
}

// Writes kind into the slot kind bytes of slots first .. first + count - 1 when they are
// the model's slots; a slot outside them is an internal fault.
void set_slot_kinds(model_hnd model, int64_t first, uint32_t count, int kind)
{
    tag_model_block *m = model_head(model);
    auto n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    if (!m->slot_types || first < 0 || first + count > n_slots) {
        report(0, msg_box_internal, "SLOTKIND %lld", static_cast<long long>(first));
        return;
    }
    memset(m->slot_types + first, kind, count);
}

void report_second_equation(model_hnd model, uint32_t sym)
{
    set_message_position(model, sym, sym_entry(model, sym)->first_equation);
    report(0, msg_error, GetResourceString(msg_more_than_one_equation), symbol_display_name(model, sym, 1));
    sym_entry(model, sym)->flags &= static_cast<uint16_t>(~sym_flag_kind_set);
    show_symbol_equations(model, sym);
}

}  // namespace

void check_element_coverage(model_hnd model)
{
    uint32_t largest = largest_element_count(model);
    check_state.slot_scratch = static_cast<uint8_t *>(scratch_alloc(largest));
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || !has_slot_kind(e->type)) continue;
        if (!e->subscripts) e->subscripts = scalar_sub_rec;
        int kind = e->type;
        // a lookup's value-slot word is its lookup number: it has no value slot
        bool has_slot = kind != LOOKUP;
        const tag_expr_node *head = e->first_equation ? equation_head(model, e->first_equation) : nullptr;
        if (!head || expr_node_code(head) == A_FUNCTION_OF) {
            if (has_slot) set_slot_kinds(model, e->first_slot, sub_record(model, e->subscripts)->element_count, kind);
            continue;
        }
        if (equation_record(model, e->first_equation)->next) report_second_equation(model, sym);
        if (!has_slot) continue;
        int slot_kind = kind;
        if (kind == EXG) slot_kind = expr_node_code(head) & 0xFF;
        if (kind == AUXILIARY && expr_node_code(head) == GAMEF) slot_kind = GAMING_VAR;
        set_slot_kinds(model, sym_entry(model, sym)->first_slot, 1, slot_kind);
    }
}
