// Which equation of a variable applies to its elements and what it uses; and values,
// lookups and texts assigned to variables from lines of text.
#include "engine/analysis/var_uses.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/variable_kinds.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/game_values.h"

namespace {

// Answers two kinds of request about a variable written as text. document_variable_uses finds the
// first equation whose left side covers the named element, then list_uses_of picks the initial or
// dynamic part of its right side and c_expout writes the names found there. assign_from_text
// splits a line into name and value and stores the value in the run session, with a helper for
// each of lookups and strings. The matching functions leave the subscripts they last read in a
// record per thread, which subscript_scratch hands out.
constexpr int max_elements = 8;
constexpr uint32_t string_offsets_byte = 28;

// A subscripted name is stored as its name node followed by one NAME sibling per
// subscript; an exception list likewise, with a name node of symbol 0 in front. The
// exception lists follow the EXCEPT node: the last one as a sibling of an ELIST whose
// children are the lists before it (with one list, no ELIST).
const tag_expr_node *after_subscripts(const tag_expr_node *name_node)
{
    // Steps over the subscripts to the first sibling that is not a NAME: the start of the next
    // list, or null at the end.
    const tag_expr_node *n = name_node ? node_next(name_node) : nullptr;
    while (n && expr_node_code(n) == NAME) n = node_next(n);
    return n;
}

// The subscripts written after a name node: 0 for a plain name, -1 for no name node.
int left_subscripts(const tag_expr_node *name_node, uint32_t *subscripts)
{
    if (!name_node) return -1;
    int code = expr_node_code(name_node);
    if (code == NAME) return 0;
    if (code != VARIABLE) return -1;
    int count = 0;
    for (const tag_expr_node *n = node_next(name_node); n && expr_node_code(n) == NAME; n = node_next(n)) {
        // The callers' arrays hold max_elements entries; further subscripts are ignored.
        if (count == max_elements) break;
        subscripts[count++] = n->payload;
    }
    return count;
}

void c_expout_name(model_hnd model, const tag_expr_node *n)
{
    uint32_t sym = n->payload;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    // Set first: the line written below carries the symbol as its tag.
    text_path.docprint_line_tag = sym;
    // A subscript element is written with its position counted from 1: a first_slot of 0 prints as
    // 1.
    if (e->type == FCONST) {
        report(0, msg_info, "%s = %d ", symbol_display_name(model, sym, 0),
               static_cast<int>(static_cast<int32_t>(e->first_slot)) + 1);
    } else if (e->type == FVAR) {
        report(0, msg_info, "%s = ? need to report this somehow", symbol_display_name(model, sym, 0));
    } else {
        docprintf("%s\n", symbol_display_name(model, sym, 0));
    }
}

void list_uses_of(model_hnd model, uint32_t eq, int32_t initial_flag, int32_t dynamic_flag)
{
    const tag_expr_node *root = skip_ignored_nodes(equation_nodes(model, eq));
    if (!root) return;
    const tag_expr_node *rhs = node_next(root);
    int type = expr_node_code(root);
    int rhs_code = rhs ? expr_node_code(rhs) : 0;
    // These kinds keep a dynamic and an initial part apart on the right side. An auxiliary does so
    // only when its right side is one of the three functions tested here.
    bool dynamic_kind = type == LEVEL || type == HALFLEV ||
                        (type == AUXILIARY && (rhs_code == ACTIVE_INIT || rhs_code == MEMORY_FUNCTION ||
                                               rhs_code == SIMULTANEOUS));
    if (dynamic_kind) {
        // For these two functions the parts hang on the node after the function's own node.
        if (rhs && (rhs_code == DELAY_FUNCTION || rhs_code == MEMORY_FUNCTION)) rhs = node_next(rhs);
        if (!rhs) return;
        // The function's child chain is the dynamic part; the arguments after it follow it.
        if (expr_node_is_leaf(rhs)) {
            if (dynamic_flag) c_expout(model, rhs);
            return;
        }
        if (dynamic_flag) c_expout(model, node_child(rhs));
        // Tested first because c_expout reports a null node as an internal error. For a level with
        // rate a - b and starting value c, the dynamic flag lists a and b, and this line lists c.
        if (initial_flag && node_next(rhs)) c_expout(model, node_next(rhs));
    } else if (type == INITIAL || type == REINIT) {
        if (initial_flag && rhs) c_expout(model, rhs);
    } else if (type == A_FUNCTION_OF) {
        // Both flags are ignored here: each named argument is listed with all its elements, one
        // per line.
        for (const tag_expr_node *n = rhs; n; n = node_next(n)) {
            if (expr_node_code(n) == NUMBER || !expr_node_is_leaf(n)) continue;
            char **names = nullptr;
            int32_t count = expand_subscript_elements(model, n->payload, &names, 1);
            for (int32_t i = 0; i < count; i++) docprintf("%s\n", names[i]);
        }
    } else if (type != EXG && rhs) {
        // Any other equation type has one undivided right side, listed whatever the flags say; EXG
        // lists nothing.
        c_expout(model, rhs);
    }
}

// A number, or the current value of the variable a word names; false when neither.
bool value_of_text(const char *text, double *value)
{
    while (*text == ' ' || *text == '\t') text++;
    // A text that starts with a letter is looked up as a name and not read as a number, so "inf"
    // means a variable called inf.
    if (isalpha(static_cast<unsigned char>(*text)) || *text == '"') {
        std::string name = text;
        while (!name.empty() && isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        double *v = value_slot_by_name(name.c_str());
        if (!v) return false;
        *value = *v;
        return true;
    }
    return sscanf(text, "%lf", value) == 1;
}

// Guards lookups and strings only. Numbers have a test of their own in assign_from_text, which
// also admits gaming variables while run_state is not 0.
bool may_change_values() { return run_ctx->simulation_state < 5 && run_ctx->run_state == 0; }

int assign_lookup(tag_lookup_rec *rec, const char *value)
{
    // The points are gathered before the record is touched, so a text without a readable pair
    // leaves the lookup as it was.
    std::vector<float> xs, ys;
    const char *p = strchr(value, '(');
    while (p) {
        float x, y;
        if (sscanf(p + 1, "%g,%g", &x, &y) == 2) {
            xs.push_back(x);
            ys.push_back(y);
        }
        // The next pair is sought after the comma that follows this closing parenthesis. In
        // "([(0,0)-(10,10)],(0,1),(5,3))" the first "(" gives no pair, the next comma found is the
        // one inside (10,10), and the scan resumes at (0,1): the range is skipped and two points
        // are stored.
        const char *close = strchr(p, ')');
        const char *comma = close ? strchr(close, ',') : nullptr;
        p = comma ? strchr(comma, '(') : nullptr;
    }
    if (xs.empty() || !run_ctx->sess_lookup_block) return 0;
    int32_t n = static_cast<int32_t>(xs.size());
    // The present arrays are reused when the new points fit the current count; otherwise new
    // arrays are appended to the block.
    if (lookup_point_count(rec) < n) {
        uint32_t x_off = hblk_append(run_ctx->sess_lookup_block, static_cast<uint32_t>(n) * 4, 0);
        uint32_t y_off = x_off ? hblk_append(run_ctx->sess_lookup_block, static_cast<uint32_t>(n) * 4, 0) : 0;
        // Both arrays must exist before the record is changed, so a failed append leaves the old
        // lookup whole.
        if (!y_off) return 0;
        rec->x_offset = x_off;
        rec->y_offset = y_off;
    }
    set_lookup_point_count(rec, n);
    memcpy(hblk_ptr(run_ctx->sess_lookup_block, rec->x_offset), xs.data(), xs.size() * 4);
    memcpy(hblk_ptr(run_ctx->sess_lookup_block, rec->y_offset), ys.data(), ys.size() * 4);
    return 1;
}

int assign_string(model_hnd model, int64_t slot, const char *value)
{
    tag_hblk_head **block = run_ctx->sess_text_block;
    if (!block || slot < 0) return 0;
    while (*value == ' ' || *value == '\t') value++;
    // An empty text is stored as one blank.
    if (!*value) value = " ";
    // Offsets into the block count 4-byte words, so byte 28 is word 7.
    uint32_t table_off = string_offsets_byte / 4;
    // The table holds one 4-byte offset per string slot, so its size in bytes divided by 4 bounds
    // the slot.
    if (slot >= static_cast<int64_t>(hblk_chunk_size(block, table_off) / 4)) return 0;
    uint32_t old = hblk_ptr(block, table_off)[slot];
    uint32_t off = hblk_heap_replace_string(block, old, value, 0);
    if (!off) return 0;
    // The replaced text may have a new offset, so the table entry is rewritten; on failure above
    // it keeps the old one.
    hblk_ptr(block, table_off)[slot] = off;
    alloc_run_buffers(model, 0, 1);
    return 1;
}

// What equation_matches_element read last on this thread.
thread_local tag_subscript_scratch last_match;

}  // namespace

// The record belongs to the calling thread and is overwritten by the next match, so read it before
// matching again.
tag_subscript_scratch *subscript_scratch() { return &last_match; }

int equation_matches_element(model_hnd model, const tag_expr_node *name_node, const uint32_t *elements, int n)
{
    uint32_t subscripts[max_elements] = {};
    int count = left_subscripts(name_node, subscripts);
    if (count < 0) return 0;
    last_match.n = count;
    for (int i = 0; i < count; i++) {
        last_match.subscripts[i] = subscripts[i];
        // -1 stays where the subscript is the element itself or was not tested.
        last_match.positions[i] = -1;
    }
    // A text with fewer subscripts than the left side is not tested beyond them.
    for (int i = 0; i < count && i < n; i++) {
        if (subscripts[i] == elements[i]) continue;
        // A subscript that differs from the element has to be a range containing it. For a left
        // side x[r,b] and the text x[a,b], the place of a in range r is recorded and the second
        // position stays -1.
        int32_t at = range_element_position(model, subscripts[i], elements[i]);
        if (at < 0) return 0;
        last_match.positions[i] = at;
    }
    return 1;
}

int except_list_matches_element(model_hnd model, const tag_expr_node *list, const uint32_t *elements, int n)
{
    if (!list) return 0;
    // A single exception list stands without an ELIST and is compared like a left side.
    if (expr_node_code(list) != ELIST) return equation_matches_element(model, list, elements, n);
    // The subscripts of a list are siblings of its name node, so the step to the next list has to
    // pass over them.
    for (const tag_expr_node *l = node_child(list); l; l = after_subscripts(l))
        if (except_list_matches_element(model, l, elements, n)) return 1;
    return 0;
}

int32_t document_variable_uses(model_hnd model, const char *text, int32_t initial_flag, int32_t dynamic_flag)
{
    // An initial_flag of -1 asks only for the index of the equation that applies, with -1 for
    // none. Otherwise the uses are written and the result is 1, or 0 on failure.
    if (!text || !*text || !model_head(model)) return initial_flag == -1 ? -1 : 0;
    // The scan takes writable text, so it works on a copy of the caller's.
    std::string copy = text;
    tag_var_ref ref{};
    if (!scan_var_name(copy.data(), &ref, 0, 0) || !ref.name || !*ref.name) return initial_flag == -1 ? -1 : 0;
    std::string name = ref.name;
    uint32_t sym = find_symbol(model, name.data(), 0);
    if (!sym) return initial_flag == -1 ? -1 : 0;
    uint32_t elements[max_elements] = {};
    int n = ref.subscript_count < max_elements ? ref.subscript_count : max_elements;
    for (int i = 0; i < n; i++) {
        std::string element = ref.subscripts[i] ? ref.subscripts[i] : "";
        elements[i] = find_symbol(model, element.data(), 0);
    }

    int32_t index = 0, applies = -1;
    uint32_t applying = 0;
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next, index++) {
        const tag_expr_node *root = skip_ignored_nodes(equation_nodes(model, eq));
        // The loop header still advances index, so the result counts every equation in the
        // variable's chain.
        if (!root) continue;
        bool ok;
        if (expr_node_code(root) == A_FUNCTION_OF) {
            ok = true;
        } else {
            const tag_expr_node *lhs = expr_node_is_leaf(root) ? nullptr : node_child(root);
            if (lhs && expr_node_code(lhs) == EXCEPT) {
                const tag_expr_node *name_node = node_child(lhs);
                ok = name_node != nullptr;
                // The exception lists follow the EXCEPT node.
                for (const tag_expr_node *l = node_next(lhs); ok && l; l = after_subscripts(l))
                    if (except_list_matches_element(model, l, elements, n)) ok = false;
                // The left side is matched after the exceptions so that, for the equation chosen,
                // the thread's record holds the subscripts of the left side and not those of an
                // exception. With x[r] except [a], element a is refused above and another element
                // of r passes here.
                ok = ok && equation_matches_element(model, name_node, elements, n);
            } else {
                ok = lhs && equation_matches_element(model, lhs, elements, n);
            }
        }
        if (ok) {
            applies = index;
            applying = eq;
            // The first equation that applies wins; later ones are not looked at.
            break;
        }
    }
    if (initial_flag == -1) return applies;
    if (applies < 0) {
        report(0, msg_error, GetResourceString(msg_no_equation_applies), symbol_display_name(model, sym, 0));
        return 0;
    }
    list_uses_of(model, applying, initial_flag, dynamic_flag);
    return 1;
}

void c_expout(model_hnd model, const tag_expr_node *node)
{
    if (!node) {
        report(0, msg_box_internal, "Got a 0 node in c_expout RLE");
        return;
    }
    for (const tag_expr_node *n = node; n;) {
        int code = expr_node_code(n);
        // Codes below first_leaf_code are inner nodes: the children are walked by recursion, the
        // siblings by this loop.
        if (code < first_leaf_code) {
            if (code == TAB_USE) {
                // Only the name of the lookup used is written, and only when the first child is a
                // leaf.
                const tag_expr_node *c = node_child(n);
                if (c && expr_node_is_leaf(c)) c_expout_name(model, c);
            } else if (const tag_expr_node *c = node_child(n)) {
                c_expout(model, c);
            }
            n = node_next(n);
            continue;
        }
        switch (code) {
        case NAME:
        case VARIABLE:
        case LOOKUP_MNAME:
            c_expout_name(model, n);
            // The siblings after a name are its subscripts, which are not uses, so the chain ends
            // here.
            return;
        case MACROCALL:
            if (macro_internals_shown() && model_head(model)->macro_state >= 3) {
                c_expout_name(model, n);
                return;
            }
            // With macro internals hidden, the call node and the sibling after it are passed over
            // without being written.
            n = node_next(n);
            n = n ? node_next(n) : nullptr;
            continue;
        case VFUNCTION:
        case VSFUNCTION: return;
        case NUMBER:
        case LITERAL: n = node_next(n); continue;
        default:
            // An unknown leaf from NUMBER_EXP upwards is reported and ends the chain; lower ones
            // are skipped.
            if (code >= NUMBER_EXP) {
                report(0, msg_box_internal, " - c_expout unknown number node %d", code);
                return;
            }
            n = node_next(n);
            continue;
        }
    }
}

int assign_from_text(model_hnd model, const char **textp, int live_state)
{
    const char *text = textp ? *textp : nullptr;
    if (!text || !*text || !model_head(model)) return 0;

    // The name, quoted or not, ends at the first separator after it.
    const char *scan = text;
    // Passing over the quoted part keeps separators inside it from counting: "a=b"=3, with the
    // quotes, names the variable "a=b" and gives it 3. A backslash hides the character after it.
    if (*text == '"') {
        const char *p = text + 1;
        while (*p && *p != '"') p += *p == '\\' && p[1] ? 2 : 1;
        if (*p == '"') scan = p + 1;
    }
    // An equals sign takes precedence over a parenthesis, and both over the :is: form.
    const char *equals = strchr(scan, '=');
    const char *paren = equals ? nullptr : strchr(scan, '(');
    const char *is = nullptr;
    if (!equals && !paren)
        for (const char *p = strchr(scan, ':'); p && !is; p = strchr(p + 1, ':'))
            if (strncasecmp(p + 1, "is:", 3) == 0) is = p;
    const char *separator = equals ? equals : paren ? paren : is;
    if (!separator) return 0;
    std::string name(text, separator - text);
    while (!name.empty() && isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    // A lookup value keeps its opening parenthesis, where assign_lookup starts; the 4 skips the
    // characters of ":is:".
    const char *value = equals ? equals + 1 : paren ? paren : is + 4;
    *textp = value + strlen(value);

    // The caller's pointer is already at the end of the text, so a line with a separator is used
    // up even when the assignment fails.
    if (!ensure_run_session(model, 0)) return 0;
    int64_t slot = -1;
    int type = var_slot_from_name(model, name.c_str(), nullptr, &slot, 0, 0);
    if (type == 0 || slot < 0) return 0;

    int stored = 0;
    // The separator has to suit the variable: :is: for a string, a parenthesis for a lookup, an
    // equals sign for a number. Any other pairing stores nothing and returns 0.
    if (type == STRING_VARIABLE && is) {
        if (may_change_values()) stored = assign_string(model, slot, value);
    } else if (type == LOOKUP && paren) {
        if (may_change_values() && run_ctx->sess_lookup_recs) {
            auto *rec = static_cast<tag_lookup_rec *>(run_ctx->sess_lookup_recs) + slot;
            stored = assign_lookup(rec, value);
        }
    } else if (equals && is_changeable_type(model, type) &&
               (run_ctx->simulation_state <= 4 || (type == GAMING_VAR && run_ctx->run_state != 0))) {
        double v;
        // Set before the store below, so that in these states the number goes into the session's
        // own values.
        if (run_ctx->simulation_state < 4) run_ctx->value_vector = run_ctx->sess_vals;
        if (value_of_text(value, &v)) {
            // While run_state is not 0, a gaming variable is set through set_gaming_value, whose
            // result decides whether the value counts as stored.
            if (type == GAMING_VAR && run_ctx->run_state != 0) {
                stored = set_gaming_value(slot, v);
            } else if (run_ctx->value_vector) {
                run_ctx->value_vector[slot] = v;
                stored = 1;
            }
        }
    }
    // A value changed under the live mode asks for a re-simulation that shows it.
    if (stored && live_state != 0) request_simulation(1);
    return stored;
}
