// The Loops tool: a depth-limited search from the workbench variable's users back to it,
// pruned by symbol flags, then checked, sorted, made unique and listed.
#include "engine/analysis/loops.h"
#include "engine/runtime/scratch_record.h"

#include <cstdio>
#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/uses_tables.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/analysis/tool_operations.h"

namespace {

// Scratch flags of the search.
constexpr uint16_t flag_cut_off = 0x0004;
constexpr uint16_t flag_no_loop = 0x0008;
constexpr uint16_t flag_on_path = 0x0010;
// Only read here; clear_search_flags leaves it as it is.
constexpr uint16_t flag_hidden = 0x2000;

#pragma pack(push, 4)
// One path found by the search. The chain through next collects several; path is built from its
// end to its start while the recursion returns.
struct tag_loop_rec {
    tag_loop_path_node *path;
    tag_loop_rec *next;
};
#pragma pack(pop)

// The two sentinels are told apart by address, so the search object must stay in place while
// find_loop_paths runs, and their contents are never used.
struct tag_loop_search {
    model_hnd model;
    uint32_t target;  // the workbench variable
    tag_loop_rec cycle;    // sentinel: met a variable already on the path
    tag_loop_rec cut_off;  // sentinel: the depth limit stopped the search
};

bool is_sentinel(const tag_loop_search *s, const tag_loop_rec *r) { return r == &s->cycle || r == &s->cut_off; }

// Appends chain after the last record of onto's chain... in front: chain first.
tag_loop_rec *merge(tag_loop_rec *chain, tag_loop_rec *collected)
{
    // With something already collected, chain must not be null. Its last record is looked for from
    // the front, so the cost goes with the length of chain, not of collected.
    if (!collected) return chain;
    tag_loop_rec *last = chain;
    while (last->next) last = last->next;
    last->next = collected;
    return chain;
}

// The flags live in the model's own symbol entries and hold for one target only: a flag_no_loop
// left from another workbench variable would prune valid paths. tool_word needs no reset, as it is
// read only together with flag_cut_off.
void clear_search_flags(model_hnd model)
{
    tag_model_block *mb = model_head(model);
    for (int32_t i = 0; i < mb->symbol_count; i++) {
        tag_sym_entry *e = sym_entry(model, mb->sorted_symbols[i]);
        if (e) e->flags &= static_cast<uint16_t>(~(flag_cut_off | flag_no_loop | flag_on_path));
    }
}

tag_loop_rec *find_loop_paths(tag_loop_search *s, uint32_t v, int depth)
{
    if (v == 0) return nullptr;
    // A path ends here with an empty record, and each caller puts its own variable in front while
    // returning. With T used by A, A by B and B by T, the record grows from empty to B, then to A,
    // B. The target is tested before the flags, so it never gets one.
    if (v == s->target) return scratch_record<tag_loop_rec>();
    tag_sym_entry *e = sym_entry(s->model, v);
    const uint32_t *users_at = nullptr;
    uint32_t n_users = symbol_users(s->model, v, &users_at);
    if (!e || e->type == INITIAL || (e->flags & flag_no_loop) || n_users == 0) return nullptr;
    // Not null: null from all users would mark the caller flag_no_loop, although the variable
    // already on the path may still lead to the target by another user.
    if (e->flags & flag_on_path) return &s->cycle;
    // The workbench variable's users have depth 0, so with a limit of 32 a path holds at most 33
    // variables.
    if (depth > loops_depth_limit) return &s->cut_off;
    // tool_word is the depth noted at the cut. With 10 noted, an arrival at depth 12 stops here,
    // while one at depth 7 searches again.
    if ((e->flags & flag_cut_off) && e->tool_word <= depth) return &s->cut_off;

    e->flags |= flag_on_path;
    tag_loop_rec *result = nullptr;
    uint32_t i = 0;
    // Stops at the first answer that is not null, sentinels included; i then stands at the next
    // user, where the second loop goes on.
    for (; i < n_users && !result; i++) {
        // The use table may not grow during the search, but read it afresh all the same.
        symbol_users(s->model, v, &users_at);
        result = find_loop_paths(s, users_at[i], depth + 1);
    }
    e = sym_entry(s->model, v);
    if (!result) {
        // Every user gave null, which depends neither on the depth nor on the current path, so the
        // mark holds for the rest of this search.
        e->flags |= flag_no_loop;
    } else {
        if (result == &s->cut_off) {
            e->tool_word = static_cast<uint16_t>(depth);
            e->flags |= flag_cut_off;
        }
        for (; i < n_users; i++) {
            symbol_users(s->model, v, &users_at);
            tag_loop_rec *more = find_loop_paths(s, users_at[i], depth + 1);
            if (!more || is_sentinel(s, more)) continue;
            // A real path replaces a sentinel; two real chains are joined.
            result = is_sentinel(s, result) ? more : merge(more, result);
        }
        if (!is_sentinel(s, result)) {
            // Each record gets a node of its own, so no two paths share nodes and find_loops can
            // later unlink nodes of one without changing another.
            for (tag_loop_rec *r = result; r; r = r->next) {
                auto *node = scratch_record<tag_loop_path_node>();
                node->sym = v;
                node->next = r->path;
                r->path = node;
            }
        }
    }
    // Taken off on the way out, so that other paths can go through v too.
    sym_entry(s->model, v)->flags &= static_cast<uint16_t>(~flag_on_path);
    return result;
}

// Walks the node and, with siblings, the chain after it, for a name of target outside
// initial values.
bool uses_symbol(const tag_expr_node *n, uint32_t target, bool siblings)
{
    while (n) {
        int code = expr_node_code(n);
        switch (code) {
        case INITIAL: break;
        case INTEG: case ACTIVE_INIT: case MATERIAL_DELAY: case INFORMATION_DELAY: case FIXED_DELAY:
        case SAMPLE_IF_TRUE: case SINTEG: case SIMULTANEOUS:
            // The child chain is the first argument; the other arguments follow the node.
            return uses_symbol(node_child(n), target, true);
        // Only the children of the node after this one are searched. A missing or leaf node there
        // counts as no use, and the rest of the chain is not walked.
        case DELAY_FUNCTION:
        case MEMORY_FUNCTION: {
            const tag_expr_node *f = node_next(n);
            if (f && !expr_node_is_leaf(f)) return uses_symbol(node_child(f), target, true);
            return false;
        }
        case VIGNORE:
            if (uses_symbol(skip_ignored_nodes(node_child(n)), target, true)) return true;
            break;
        case NAME:
        case SNLIST:
            if (n->payload == target) return true;
            break;
        case VARIABLE:
        case MACROCALL:
        case LOOKUP_MNAME:
            if (n->payload == target) return true;
            break;
        default:
            if (code < first_leaf_code && uses_symbol(node_child(n), target, true)) return true;
            break;
        }
        if (!siblings) return false;
        n = node_next(n);
    }
    return false;
}

bool same_path(const tag_loop_path_node *a, const tag_loop_path_node *b)
{
    for (; a && b; a = a->next, b = b->next)
        if (a->sym != b->sym) return false;
    // Both must end together; a path that is only the beginning of the other differs.
    return !a && !b;
}

// Shell sort in place: 5 entries are passed with gaps 2 and 1. Loops of equal length may change
// their order.
void sort_loops_by_length(tag_loop_entry *table, int32_t n)
{
    for (int32_t gap = n / 2; gap > 0; gap /= 2)
        for (int32_t i = gap; i < n; i++)
            for (int32_t j = i - gap; j >= 0 && table[j].length > table[j + gap].length; j -= gap) {
                tag_loop_entry t = table[j];
                table[j] = table[j + gap];
                table[j + gap] = t;
            }
}

void list_loops(model_hnd model, uint32_t target, tool_hnd tool, const tag_loop_entry *table, int32_t count)
{
    int32_t shown = count;
    // Asked only above 50 loops. A refusal lists the first 50, which are the shortest as the table
    // is sorted; the table and the count returned by find_loops stay whole.
    if (count > loops_ask_above && !message_box_printf(GetResourceString(msg_loops_many), count))
        shown = loops_ask_above;
    char title[1025];
    snprintf(title, sizeof title, "%s : %s", symbol_display_name(model, target, 1), tool_name(tool));
    tool_text_destination(title, 512, 512);
    for (int32_t i = 0; i < shown; i++) {
        docprintf(GetResourceString(msg_loops_heading), i + 1, table[i].length);
        docprintf("\n");
        docprintf("  %s\n", symbol_display_name(model, target, 0));
        for (const tag_loop_path_node *p = table[i].path; p; p = p->next)
            docprintf("       %s\n", symbol_display_name(model, p->sym, 0));
    }
}

}  // namespace

int uses_dynamically(model_hnd model, uint32_t user, uint32_t used)
{
    tag_sym_entry *e = sym_entry(model, user);
    // One equation with a use is enough; a user without an entry has no equations and gives 0.
    for (uint32_t eq = e ? e->first_equation : 0; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *root = skip_ignored_nodes(equation_nodes(model, eq));
        if (!root) continue;
        // The root's first child is the left side; the right side follows the root.
        if (expr_node_code(root) == INITIAL) continue;
        if (uses_symbol(node_next(root), used, true)) return 1;
    }
    return 0;
}

tag_loop_entry *find_loops(model_hnd model, tool_hnd tool, int32_t *count)
{
    // Set first, so that each early return leaves 0.
    if (count) *count = 0;
    if (!model_head(model)) return nullptr;
    tag_workbench_fields *wb = model_workbench(model);
    uint32_t target = wb ? wb->sym_off : 0;
    tag_sym_entry *te = sym_entry(model, target);
    if (!te) return nullptr;
    if (te->type != AUXILIARY && te->type != LEVEL) {
        report(0, msg_box_error, "%s", GetResourceString(msg_loops_need_level_or_aux));
        return nullptr;
    }
    const uint32_t *users_at = nullptr;
    uint32_t n_users = symbol_users(model, target, &users_at);
    if (n_users == 0) {
        report(0, msg_box_error, GetResourceString(msg_loops_nothing_uses), symbol_display_name(model, target, 0));
        return nullptr;
    }
    clear_search_flags(model);
    tag_loop_search s{};
    s.model = model;
    s.target = target;

    tag_loop_rec *chain = nullptr;
    for (uint32_t i = 0; i < n_users; i++) {
        symbol_users(model, target, &users_at);
        tag_loop_rec *r = find_loop_paths(&s, users_at[i], 0);
        if (r && !is_sentinel(&s, r)) chain = merge(r, chain);
    }
    clear_search_flags(model);

    // Keep the loops whose every link is a use outside initial values, the closing one
    // (the workbench variable using the last) included.
    int32_t n = 0;
    // A rejected record stays in the chain with a null path, which the copying loop skips.
    // Counting ends at loops_max.
    for (tag_loop_rec *r = chain; r && n < loops_max; r = r->next) {
        // A workbench variable that uses itself directly gives an empty path, which is dropped
        // here.
        bool ok = r->path != nullptr && uses_dynamically(model, r->path->sym, target);
        const tag_loop_path_node *p = r->path;
        // For the path A, B of target T the checks are: A uses T, B uses A, and after the loop T
        // uses B. When all links hold, p ends on the last node.
        for (; ok && p->next; p = p->next) ok = uses_dynamically(model, p->next->sym, p->sym);
        if (ok) ok = uses_dynamically(model, target, p->sym);
        if (!ok) r->path = nullptr;
        else n++;
    }
    if (n == 0) {
        report(0, msg_box_warning, GetResourceString(msg_loops_none), symbol_display_name(model, target, 0));
        return nullptr;
    }
    auto *table = scratch_array<tag_loop_entry>(n);
    bool flatten = macro_internals_shown();
    int32_t k = 0;
    // Same order as the counting loop, so the first n records with a path are exactly those that
    // passed.
    for (tag_loop_rec *r = chain; r && k < n; r = r->next) {
        if (!r->path) continue;
        if (!flatten) {
            // a macro call counts as one variable: what its expansion made goes, the first
            // of the path (the user of the workbench variable) too; the records are packed,
            // so their links are changed through the records, not through their addresses
            auto hidden = [&](const tag_loop_path_node *p) { return (sym_entry(model, p->sym)->flags & flag_hidden) != 0; };
            while (r->path && hidden(r->path)) r->path = r->path->next;
            // After an unlink p stays where it is, so neighbouring hidden variables all go: A, h1,
            // h2, B becomes A, B. The path may be empty by now.
            for (tag_loop_path_node *p = r->path; p && p->next;) {
                if (hidden(p->next)) p->next = p->next->next;
                else p = p->next;
            }
        }
        // Counted after the removal, so sorting and headings use the length as listed, without the
        // workbench variable.
        int32_t length = 0;
        for (tag_loop_path_node *p = r->path; p; p = p->next) length++;
        table[k++] = tag_loop_entry{r->path, length};
    }
    sort_loops_by_length(table, n);
    // Paths that differed only in hidden variables are now equal: A, h1, B and A, h2, B both read
    // A, B. The first of each is kept, in place, so the order by length remains.
    if (!flatten) {
        int32_t kept = 0;
        for (int32_t i = 0; i < n; i++) {
            bool duplicate = false;
            // All kept entries are compared, since equal paths need not be neighbours among loops
            // of one length.
            for (int32_t j = 0; j < kept && !duplicate; j++)
                duplicate = table[j].length == table[i].length && same_path(table[j].path, table[i].path);
            if (!duplicate) table[kept++] = table[i];
        }
        n = kept;
    }
    if (tool) list_loops(model, target, tool, table, n);
    if (count) *count = n;
    return table;
}

// The listing is the tool's whole result; the returned table is not used.
void loops_tool(model_hnd model, tool_hnd tool, const tag_tool_session &) { find_loops(model, tool, nullptr); }
