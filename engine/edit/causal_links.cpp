// Comparing an edited variable's causes before and after the edit.
#include "engine/edit/causal_links.h"

#include <string>

#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/session/equation_editor_opened.h"

namespace {

// Works out which causes an edited variable gained or lost, by matching the uses list kept in its
// edit block against the causes the model lists for it now. update_causal_links fills the caller's
// two lists and, unless only the ignore list is wanted, passes them on to be reported. Changes
// that matter to the sketch alone set the model's refresh mark instead of entering a list. The
// block must still hold its old uses list at the call, as the comparison has no other source for
// the earlier causes.
void mark_sketch_stale(model_hnd model)
{
    // keep 2 (a renamed name): it refreshes the sketch as well
    if (!model_head(model)->sketch_refresh) model_head(model)->sketch_refresh = 1;
}

// Leaves text untouched when there are no names, so the caller can take an empty text to mean
// nothing to report.
void append_names(std::string &text, model_hnd model, int message, const uint32_t *symbols, int count)
{
    if (count <= 0) return;
    text += GetResourceString(message);
    for (int i = 0; i < count; i++) {
        if (i) text += ", ";
        text += symbol_display_name(model, symbols[i], 0);
    }
    text += "\n";
}

}  // namespace

int report_link_changes(model_hnd model, const uint32_t *removed, int n_removed, const uint32_t *added, int n_added,
                        bool as_rows)
{
    std::string text;
    append_names(text, model, msg_causes_removed, removed, n_removed);
    // As rows, the removed part goes out here and text is emptied, so the added part becomes a
    // message of its own. Otherwise both parts gather in one text.
    if (as_rows && !text.empty()) {
        report(0, msg_error, "%s", text.c_str());
        text.clear();
    }
    append_names(text, model, msg_causes_added, added, n_added);
    // a change of causes is no error: the box tells it, and the next write-back takes it
    if (!text.empty()) report(0, as_rows ? msg_error : msg_box_info, "%s", text.c_str());
    return 0;
}

int update_causal_links(model_hnd model, int ignore_list, intptr_t *slot, tag_link_changes *changes, bool as_rows)
{
    // Cleared before the early returns, so a caller reusing the struct never sees the lists of a
    // previous call.
    changes->removed.clear();
    changes->added.clear();
    auto **block = slot && *slot > 0 ? reinterpret_cast<tag_hblk_head **>(*slot) : nullptr;
    const tag_seq_head *head = seq_head(block);
    if (!head) return 0;
    uint32_t sym = head->symbol;
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    if (e->type == FVAR) mark_sketch_stale(model);

    tag_cause_list now;
    if (ignore_list)
        list_variable_causes(model, sym, &now, 1, 0);
    else
        list_variable_causes_unsorted(model, sym, &now);

    // Matched as sets: reordering the terms of an equation changes no cause.
    std::vector<bool> matched(now.size(), false);
    const uint8_t *old_flags = hblk_bytes(block, head->use_flags);
    // Entry 0 is passed over in both lists. With old uses a, b and present causes b, c, this loop
    // matches b and lists a as removed; the loop over the present causes then finds c unmatched
    // and lists it as added.
    for (uint32_t i = 1; i < head->uses_count; i++) {
        uint32_t cause = seq_word(block, head->uses, i);
        int at = cause ? now.find(cause) : -1;
        if (at <= 0) {
            if (cause) changes->removed.push_back(cause);
            continue;
        }
        matched[at] = true;
        bool was_initial = old_flags && (old_flags[i] & seq_use_initial);
        bool is_initial = now.flags[at] & cause_initial_only;
        // Such a cause is in both lists and so is neither removed nor added; the sketch mark is
        // the only trace of the move.
        if (was_initial != is_initial) mark_sketch_stale(model);
    }
    if (ignore_list) return 0;

    for (int i = 1; i < now.size(); i++) {
        const tag_sym_entry *c = sym_entry(model, now.symbols[i]);
        if (!matched[i] && c && c->type != LOOKUP) changes->added.push_back(now.symbols[i]);
    }
    if (!session_equation_editor_opened()) {
        // Before any editor opened, the uses list left out references only in initial
        // values; those still being there is no change.
        tag_cause_list all;
        list_variable_causes_unsorted(model, sym, &all);
        std::erase_if(changes->removed, [&](uint32_t s) { return all.find(s) > 0; });
    }
    if (changes->removed.empty() && changes->added.empty()) return 1;

    report_link_changes(model, changes->removed.data(), static_cast<int>(changes->removed.size()),
                        changes->added.data(), static_cast<int>(changes->added.size()), as_rows);
    report(0, as_rows ? msg_error : msg_info, "%s", GetResourceString(msg_causes_changed));
    return 0;
}
