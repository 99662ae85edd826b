// Opening an edit, moving between its equations, and showing the current one.
#include "engine/edit/equation_edit_open.h"

#include <cstring>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/model/edited_block.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/equation_editor_opened.h"

namespace {

// A history entry: the next entry, then the symbol.
struct tag_history_entry {
    // Entries are pushed on the front, so following next runs from the newest to the oldest, and
    // null ends the list.
    tag_history_entry *next;
    uint32_t symbol;
};

}  // namespace


bool variable_is_editable(model_hnd model, uint32_t symbol)
{
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!e || (e->flags & (sym_flag_redefine | sym_flag_delete))) return false;
    switch (e->type) {
    case LEVEL: case AUXILIARY: case EXG: case CONSTANT: case UNCHANGABLE_CONSTANT: case INITIAL:
    case LOOKUP: case FVAR: case STRING_VARIABLE: case TEST_INPUT: case CONSTRAINT:
        return true;
    case TIME_BASE:
        // Both tests are needed: the model's own time symbol is refused by number, any other
        // TIME_BASE by the exact spelling "Time".
        return symbol != model_time_symbol(model) && std::strcmp(symbol_name_text(model, symbol), "Time") != 0;
    case 0:
        return e->name != 0;
    default:
        return false;
    }
}

int build_edit_block(model_hnd model, uint64_t owner_window, uint32_t symbol, int32_t current, intptr_t *slot)
{
    // The refusal comes before any allocation or change to the slot, so an edit already open goes
    // on undisturbed. Symbol 0 skips it, which is how an editor without a variable opens.
    if (symbol && !variable_is_editable(model, symbol)) {
        const char *name = sym_entry(model, symbol) ? symbol_display_name(model, symbol, 0) : "";
        report(0, msg_box_error, GetResourceString(msg_cannot_edit_variable), name);
        return 0;
    }
    tag_hblk_head **block = edit_block_create();
    if (!block) return 0;  // out of memory: the old block stays

    // The header is put together in this local copy because the loader writes its offsets and
    // counts there; it goes into the block as the last step.
    tag_seq_head head{};
    head.fresh = 1;
    if (tag_seq_head *old = seq_head(edit_block_of(slot))) {
        head.history = old->history;
        old->history = nullptr;  // edit_block_free would free it with the old block
        // Going from B to C with history A leaves B, A. If the entry can't be allocated, only B is
        // missing and the older history survives.
        if (old->symbol && !old->no_history_push) {
            auto *entry = static_cast<tag_history_entry *>(sized_alloc(sizeof(tag_history_entry)));
            if (entry) {
                entry->next = static_cast<tag_history_entry *>(head.history);
                entry->symbol = old->symbol;
                head.history = entry;
            }
        }
        head.fresh = old->fresh;
        head.jump_origin = old->jump_origin;
        head.rewritten = old->rewritten;
        head.select_on_load = old->select_on_load;
        // An old block's window wins over the argument; select_equation_slot passes 0 and relies
        // on this to keep the window.
        owner_window = old->owner_window;
        // Everything needed from old has to be read before this call, since old points into the
        // block being freed.
        edit_block_free(slot);
    }
    head.owner_window = owner_window;
    head.model = model;
    head.current_equation = current;
    session_set_equation_editor_opened(1);

    *slot = reinterpret_cast<intptr_t>(block);
    if (symbol) {
        // The slot must already hold the new block, since the loader fills the block it finds
        // there.
        load_variable_into_edit_block(model, symbol, &head, slot);
        if (tag_workbench_fields *bench = model_workbench(model)) {
            bench->sym_off = symbol;
            bench->n_selection = 0;
        }
    }
    *seq_head(block) = head;
    return 1;
}

std::vector<uint32_t> edit_block_history(intptr_t *slot)
{
    std::vector<uint32_t> out;
    const tag_seq_head *head = seq_head(edit_block_of(slot));
    for (auto *e = head ? static_cast<const tag_history_entry *>(head->history) : nullptr; e; e = e->next)
        out.push_back(e->symbol);
    return out;
}

int show_equation_in_editor(intptr_t *slot, tag_shown_equation *shown)
{
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    if (!head) return 0;
    if (head->current_equation < 0 || static_cast<uint32_t>(head->current_equation) >= head->neq)
        head->current_equation = 0;
    // equations is the offset of an array of text offsets within the block, and offset 0 marks an
    // equation without text.
    uint32_t text_off = seq_word(block, head->equations, head->current_equation);
    std::string text = text_off ? seq_text(block, text_off) : "Error";
    *shown = {};
    {
        // load_equation_into_editor records the sub-type in whichever block edited_block() holds,
        // so this slot is lent to it for the call.
        edited_block_scope lend(*slot);
        shown->subtype = load_equation_into_editor(seq_head(block), text.c_str(), 0, &shown->parts, &shown->level);
    }
    shown->caret = text_off ? text.size() : 0;

    head = seq_head(block);
    model_hnd model = head->model;
    shown->title = GetResourceString(msg_edit_title);
    if (head->symbol && sym_entry(model, head->symbol)) shown->title += symbol_display_name(model, head->symbol, 0);
    // Counts from one for the reader: index 1 of 3 equations gives " (2/3)".
    if (head->neq > 1)
        shown->title += " (" + std::to_string(head->current_equation + 1) + "/" + std::to_string(head->neq) + ")";
    if (shown->title.size() > 1024) shown->title.resize(1024);
    head->text_changed &= static_cast<uint8_t>(~1u);
    return 1;
}

int select_equation_slot(int mode, uint32_t command, model_hnd model, uint32_t symbol, int32_t index,
                         intptr_t *slot, tag_shown_equation *shown)
{
    if (mode == 1) {
        if (!build_edit_block(model, 0, symbol, index, slot)) return 0;
        if (shown) show_equation_in_editor(slot, shown);
        return 1;
    }
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    if (!head) return 0;
    // For example 0x000104B1 splits into control 0x04B1, which is 1201 (eq_command_pick), and
    // notification 1.
    int control = static_cast<int>(command & 0xFFFF), notification = static_cast<int>(command >> 16);
    if (control == eq_command_pick && notification != 1) return 1;
    bool add = control == eq_command_new;
    int64_t target = add ? head->neq
                   : control == eq_command_pick ? index
                   : control == eq_command_next ? head->current_equation + 1
                                                : head->current_equation - 1;
    // A target past the last equation joins those before the first in the return below: with 3
    // equations, next from index 2 gives 3 and changes nothing. Adding is exempt because its
    // target is meant to equal neq.
    if (!add && target >= static_cast<int64_t>(head->neq)) target = -1;
    if (target < 0) return 1;

    if (add) {
        // a new array with room for one more; the old one stays behind, unused
        uint32_t n = head->neq + 1;
        uint32_t array = hblk_append(block, 4 * n, 0);
        if (!array) return 0;
        // Appending can move the block's memory, so the header pointer is fetched again through
        // the handle.
        head = seq_head(block);
        // The old array is still reached through head->equations, so neq and equations change only
        // after the copy.
        for (uint32_t i = 0; i + 1 < n; i++) hblk_ptr(block, array)[i] = seq_word(block, head->equations, i);
        head->neq = n;
        head->equations = array;
        target = n - 1;
    }
    // An equation just added, or an earlier one that has no text yet, receives its starting text
    // when it becomes current.
    if (!seq_word(block, head->equations, target)) {
        tag_seq_head copy = *head;
        std::vector<uint32_t> uses(copy.uses_count + 1, 0);
        for (uint32_t i = 0; i < copy.uses_count; i++) uses[i] = seq_word(block, copy.uses, i);
        std::vector<uint8_t> flags(copy.uses_count + 1, 0);
        if (copy.use_flags) std::memcpy(flags.data(), hblk_bytes(block, copy.use_flags), copy.uses_count);
        const char *start = copy.symbol ? default_equation_text(copy.model, &copy, uses.data(), flags.data()) : "";
        uint32_t text = hblk_add_string(block, start);
        if (!text) return 0;
        hblk_ptr(block, seq_head(block)->equations)[target] = text;
    }
    head = seq_head(block);
    head->current_equation = static_cast<int32_t>(target);
    if (shown) show_equation_in_editor(slot, shown);
    return 1;
}
