// The tooltip query answer of the classic sketch.
#include "gui/classic/main/sketch_tooltip.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "engine/files/selected_slot.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/number_format.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_tooltip.h"
#include "engine/sketch/sketch_view.h"

namespace {

constexpr int8_t live_running = 2;
constexpr int last_graph_type = 21;  // types below 22 change over a run

// The window's tooltip value record, made on first use and kept until the window closes.
tag_tooltip_value *value_record(tag_sketch_state *s)
{
    // The record is zeroed when allocated and then reused, so each later query on the same window
    // overwrites what the earlier one stored. Null comes back when the allocation fails, and the
    // caller has to test for it.
    if (!s->owned_block) s->owned_block = calloc(1, sizeof(tag_tooltip_value));
    return static_cast<tag_tooltip_value *>(s->owned_block);
}

// The suffix and value of a subscripted constant's chosen element.
void element_parts(model_hnd model, uint32_t symbol, tag_sym_entry *entry, int64_t slot, std::string *suffix, std::string *value)
{
    // A scalar symbol leaves both strings as they were, so its tooltip consists of comment and
    // units alone.
    if (!entry->subscripts || entry->subscripts == scalar_sub_rec) return;
    *suffix = element_suffix(slot_display_name(model, slot), symbol_name_text(model, symbol));
    // The value vector can be missing and the slot can be negative; the suffix is then still set
    // while the value stays empty.
    double *values = sketch_value_vector();
    if (values && slot >= 0) *value = format_number_short(1, nullptr, values[slot]);
}

}  // namespace

int sketch_tooltip_text(classic_window_rec *record, tag_tooltip_query *query)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !query || query->object <= 0) return 0;
    query->text = nullptr;
    query->above = 0;
    query->wrap = 0;
    query->owner_drawn = 0;
    const tag_node_object *n = sketch_node(sketch_state_view(s), query->object);
    if (!n || n->kind != sketch_kind_variable || !s->model) return 0;
    const uint32_t symbol = static_cast<uint32_t>(n->reference);
    tag_sym_entry *entry = sym_entry(s->model, symbol);
    if (!entry) return 0;
    // The multiplication runs in 64 bits before the scroll offset comes off. With x 200, width 40,
    // zoom 150 and scroll_x 30 the result is 160 * 150 / 100 - 30 = 210.
    query->x = (int64_t{n->x} - n->width) * s->zoom / 100 - s->scroll_x;
    query->y = (int64_t{n->y} + n->height) * s->zoom / 100 - s->scroll_y;

    std::string suffix, value;
    // Outside this state, or in a window that shows a model other than the session's, suffix and
    // value stay empty and the text rests on comment and units.
    if (session_live_state() == live_running && s->model == session_model()) {
        int64_t slot = 0;
        const int type = selected_value_slot(s->model, symbol, &slot, nullptr);
        // A type from 0 to 21 hands over the record instead of text. A negative type passes both
        // tests and falls through to the plain text.
        if (type >= 0 && type <= last_graph_type) {
            tag_tooltip_value *owner = value_record(s);
            if (!owner) return 0;
            *owner = {s->model, symbol, slot};
            query->owner = owner;
            query->owner_drawn = 1;
            return 1;
        }
        if (type == CONSTANT) element_parts(s->model, symbol, entry, slot, &suffix, &value);
    }
    const std::string text = assemble_tooltip_text(suffix, value, symbol_comment_text(s->model, symbol),
                                                   symbol_units_text(s->model, symbol));
    if (text.empty()) return 0;
    // The local string dies on return, so the query gets a scratch copy that outlives this call.
    char *copy = scratch_strdup(text.c_str());
    if (!copy) return 0;
    query->text = copy;
    query->wrap = 1;
    return 1;
}
