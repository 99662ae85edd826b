// Constants changed outside their equations, and their values written back as equations.
#include "engine/edit/constant_writes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/number_format.h"
#include "engine/session/equation_editor_opened.h"

namespace {

// The shortest "%g" text that reads back as value; a value that is a 32-bit float (as an
// equation's number is held) as short as it reads back as that float.
std::string number_text(double value)
{
    const bool single = static_cast<double>(static_cast<float>(value)) == value;
    // an exponent only where "%g" needs one at every precision (20, not 2e+01)
    const double size = std::fabs(value);
    const bool plain = size == 0 || (size >= 1e-4 && size < 1e15);
    char text[40];
    for (int digits = 1; digits <= 17; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        double read = std::strtod(text, nullptr);
        bool same = single ? static_cast<float>(read) == static_cast<float>(value) : read == value;
        if (same && (!plain || !std::strchr(text, 'e'))) break;
    }
    return text;
}

}  // namespace

std::vector<tag_constant_change> changed_constants(model_hnd model, const double *values, const double *base)
{
    std::vector<tag_constant_change> changes;
    const tag_model_block *m = model_head(model);
    if (!m || !values || !base) return changes;
    const int64_t n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != CONSTANT || (e->subscripts != 0 && e->subscripts != scalar_sub_rec)) continue;
        if (e->first_slot < 0 || e->first_slot >= n_slots) continue;
        const double before = base[e->first_slot], after = values[e->first_slot];
        if (!std::isfinite(before) || !std::isfinite(after) || after == missing_value || before == missing_value)
            continue;
        // an equation holds its number as a 32-bit float: one the slider gave back is no change
        if (static_cast<float>(before) == static_cast<float>(after)) continue;
        changes.push_back({sym, before, after});
    }
    return changes;
}

std::string constant_change_text(model_hnd model, const tag_constant_change &change)
{
    // shown as the tools show values (a slider's 0.076666666666667 reads 0.0766667); the
    // equation written keeps every digit
    return std::string(symbol_display_name(model, change.sym, 1)) + " " + format_number(nullptr, 1, change.before) +
           " \u2192 " + format_number(nullptr, 1, change.after);
}

int write_constant_values(model_hnd model, const std::vector<tag_constant_change> &changes)
{
    int written = 0;
    // opening a variable makes it the workbench variable: the user's stays
    tag_workbench_fields *bench = model_workbench(model);
    const tag_workbench_fields kept_bench = bench ? *bench : tag_workbench_fields{};
    const uint8_t kept_opened = session_equation_editor_opened();
    for (const tag_constant_change &change : changes) {
        intptr_t slot = 0;
        if (!build_edit_block(model, 0, change.sym, 0, &slot)) continue;
        tag_hblk_head **block = edit_block_of(&slot);
        tag_seq_head *head = seq_head(block);
        const std::string text =
            std::string(symbol_display_name(model, change.sym, 0)) + " = " + number_text(change.after);
        const uint32_t off = head && head->neq > 0 ? hblk_add_string(block, text.c_str()) : 0;
        if (off) {
            head = seq_head(block);
            hblk_ptr(block, head->equations)[0] = off;
            head->text_changed = 2;
            if (apply_edit_block(model, &slot, 2, tag_edited_settings{}, nullptr) < first_parse_error) written++;
        }
        edit_block_free(&slot);
    }
    if ((bench = model_workbench(model))) *bench = kept_bench;
    session_set_equation_editor_opened(kept_opened);
    return written;
}
