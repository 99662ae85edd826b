// Macro expansion: after a model text is parsed, every macro call becomes a set of new
// variables named after the calling variable, each with a copy of a body equation in which
// the macro's names are replaced by the call's arguments; every WITH LOOKUP becomes a
// lookup variable of its own. Library definitions are parsed in first when needed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/edited_block.h"
#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/parse_driver.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/store_equation.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"

namespace {

// Rewrites the equations of a parsed model so that macro calls and WITH LOOKUP forms refer to
// newly made symbols. expand_macros walks the symbols; expand_in_tree finds the forms in each
// equation, innermost first, and hands them to expand_macro_call or expand_with_lookup, which
// count nodes, allocate a record and copy into it. Records that still hold such forms wait in
// pending until none is left. tag_expansion_ctx carries the current equation, the bindings and a
// log of changes; after any error take_back undoes the whole pass from that log, otherwise commit
// frees what was kept for it.
constexpr uint16_t flag_lookup_caller = 0x0001;  // the variable's equation holds a WITH LOOKUP
constexpr uint16_t flag_placeholder = sym_flag_placeholder_eq;
constexpr uint16_t flag_expanded = sym_flag_redefine;  // its equations come from expansion
constexpr uint16_t flag_made = sym_flag_delete;        // made by expansion

// Byte limits for the two parts of a local name. With "#", ">", up to three digits and the closing
// "#", a two-part name takes at most 1 + 512 + 1 + 3 + 341 + 1 = 859 bytes.
constexpr int local_name_base_max = 512;
constexpr int local_name_part_max = 341;

// One entry of the change log. The old value must be noted before it is overwritten, and the order
// of entries matters, as take_back reads them from last to first.
enum change_kind : uint8_t {
    change_symbol_made,   // a: symbol
    change_payload,       // a: record, b: node index, c: old payload
    change_link,          // a: symbol, b: record linked, c: record it was linked behind (0 = first)
    change_flags,         // a: symbol, b: old flags
    change_units,         // a: symbol, b: old units record
    change_placeholder,   // a: symbol, b: range-placeholder record taken off its chain
};


void note(tag_expansion_ctx *ctx, uint8_t kind, uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    ctx->changes.push_back({kind, a, b, c});
}

tag_hblk_head **heap_of(model_hnd model) { return model_head(model)->equation_heap; }

// Index 0 is the top node of the calling equation. Passes hold on to indexes and ask for the
// pointer at each use, so nothing depends on where the record lies after an allocation.
tag_expr_node *node_at(tag_expansion_ctx *ctx, int32_t index)
{
    return equation_nodes(ctx->model, ctx->eq_off) + index;
}

// Leaf codes are turned away before child is read, and an offset of 0 means no child. Links are
// relative to the node that holds them, so a tree can be copied to another record without
// rebasing.
int32_t child_index(tag_expansion_ctx *ctx, int32_t i)
{
    const tag_expr_node *n = node_at(ctx, i);
    return expr_node_code(n) < first_leaf_code && n->child ? i + n->child : -1;
}
int32_t next_index(tag_expansion_ctx *ctx, int32_t i)
{
    const tag_expr_node *n = node_at(ctx, i);
    return n->next ? i + n->next : -1;
}
// The first node from i on that is not a comment or ignored node; -1 when none.
int32_t real_index(tag_expansion_ctx *ctx, int32_t i)
{
    while (i >= 0) {
        int code = expr_node_code(node_at(ctx, i));
        if (code != COMMENT && code != VIGNORE) return i;
        i = next_index(ctx, i);
    }
    return -1;
}

// The pointer forms of the two links serve trees outside the calling equation, such as macro
// bodies, where node_at does not reach.
const tag_expr_node *raw_child(const tag_expr_node *n)
{
    return expr_node_code(n) < first_leaf_code && n->child ? n + n->child : nullptr;
}
const tag_expr_node *raw_next(const tag_expr_node *n) { return n->next ? n + n->next : nullptr; }

// Nodes of the tree from n, siblings included, as they stand; literal text bytes added.
int32_t count_plain(const tag_expr_node *n, uint32_t *literal_bytes)
{
    // Must agree with what copy_tree writes without substitution: the record is sized from this
    // count, and its literal texts begin right behind the counted nodes.
    int32_t count = 0;
    for (; n; n = raw_next(n)) {
        ++count;
        if (expr_node_code(n) == LITERAL) *literal_bytes += std::strlen(expr_node_literal_text(n)) + 1;
        if (const tag_expr_node *c = raw_child(n)) count += count_plain(c, literal_bytes);
    }
    return count;
}

bool substitutes(const tag_expansion_ctx *ctx, const tag_expr_node *n)
{
    // In a macro body the payload of a NAME below entries is an entry number. In the caller's
    // equations a payload is a symbol, so substitution has to be off while argument nodes are
    // copied, or a symbol could be taken for an entry.
    return ctx->substitute && expr_node_code(n) == NAME && n->payload < ctx->macro->entries;
}

// The argument node bound to entry k, in the calling equation.
const tag_expr_node *argument_node(tag_expansion_ctx *ctx, uint32_t k)
{
    // bound[k] is a node index only for entries whose binding is -1, and only while eq_off still
    // names the calling equation.
    return equation_nodes(ctx->model, ctx->eq_off) + ctx->bound[k];
}

// --- writing nodes into the record being filled ---

int32_t put_node(tag_expansion_ctx *ctx, int code, uint32_t payload)
{
    // Takes the next node of the record. Room for it comes from the count made before the record
    // was allocated, so the copy must not write more nodes than were counted.
    int32_t d = ctx->dest_used++;
    tag_expr_node *n = ctx->dest + d;
    n->code = static_cast<uint16_t>(code);
    n->payload = payload;
    return d;
}

void link_next(tag_expansion_ctx *ctx, int32_t from, int32_t to)
{
    // A negative from means that the node starts its chain and has no predecessor.
    if (from < 0) return;
    // next has 16 bits, so a sibling more than 32767 nodes ahead cannot be linked. The copy runs
    // on and the caller looks at the flag when it is done.
    if (to - from > INT16_MAX) ctx->link_overflow = 1;
    ctx->dest[from].next = static_cast<int16_t>(to - from);
}

int32_t copy_tree(tag_expansion_ctx *ctx, const tag_expr_node *n, bool substitute, int32_t except_pos);

// The replacement of a body name bound to entry k; returns the first node written.
int32_t put_substitute(tag_expansion_ctx *ctx, uint32_t k)
{
    // The binding selects the form: 0 is a plain symbol, a positive number a symbol that takes
    // that many of the call's subscripts, and -1 an argument of the call. With two subscripts the
    // result is a VARIABLE followed by two NAME nodes, the 1 + binding nodes that
    // count_expansion_nodes allows for.
    int32_t binding = ctx->binding[k];
    if (binding == 0) return put_node(ctx, NAME, ctx->bound[k]);
    if (binding > 0) {
        int32_t first = put_node(ctx, VARIABLE, ctx->bound[k]);
        int32_t prev = first;
        for (int32_t s = 0; s < binding && s < ctx->n_subscripts; ++s) {
            int32_t d = put_node(ctx, NAME, ctx->subscripts[s]);
            link_next(ctx, prev, d);
            prev = d;
        }
        return first;
    }
    const tag_expr_node *arg = argument_node(ctx, k);
    // A lone name or variable needs no parentheses. copy_tree follows its siblings too, so the
    // subscripts of a variable come along.
    int code = expr_node_code(arg);
    if (code == NAME || code == VARIABLE) return copy_tree(ctx, arg, false, 0);
    // Any other argument keeps its precedence inside parentheses: (a+b)*DEL.
    int32_t paren = put_node(ctx, LEFT_PAREN, 0);
    int32_t inner = copy_tree(ctx, arg, false, 0);
    // The child link is the distance from the parenthesis to the copied argument, like every link
    // in the record.
    ctx->dest[paren].child = inner - paren;
    return paren;
}

// Copies the tree from n (siblings included). With except_pos, the child of the first
// inner node reached (the equation's top node) is wrapped in an EXCEPT node whose second
// operand is a copy of the calling equation's exception list.
int32_t copy_tree(tag_expansion_ctx *ctx, const tag_expr_node *n, bool substitute, int32_t except_pos)
{
    int32_t first = -1;
    int32_t prev = -1;
    // put_substitute comes back into this method with substitution off, so the setting is put back
    // at the end for the rest of the body.
    uint8_t saved = ctx->substitute;
    ctx->substitute = substitute;
    for (; n; n = raw_next(n)) {
        int32_t d;
        if (substitutes(ctx, n)) {
            d = put_substitute(ctx, n->payload);
            link_next(ctx, prev, d);
            if (first < 0) first = d;
            break;  // a substituted name ends the chain it stands in
        }
        int code = expr_node_code(n);
        d = put_node(ctx, code, 0);
        link_next(ctx, prev, d);
        if (first < 0) first = d;
        if (code < first_leaf_code) {
            if (const tag_expr_node *c = raw_child(n)) {
                // The new EXCEPT node takes the left side as its child and the exception list as
                // its next node. copy_equations adds one node plus the size of the list to its
                // count for this.
                if (except_pos > 0) {
                    int32_t ex = put_node(ctx, EXCEPT, 0);
                    ctx->dest[d].child = ex - d;
                    int32_t left = copy_tree(ctx, c, substitute, 0);
                    ctx->dest[ex].child = left - ex;
                    // The list belongs to the calling equation, not to the macro body, hence no
                    // substitution.
                    int32_t list = copy_tree(ctx, equation_nodes(ctx->model, ctx->eq_off) + except_pos, false, 0);
                    link_next(ctx, ex, list);
                } else {
                    int32_t c_off = copy_tree(ctx, c, substitute, 0);
                    ctx->dest[d].child = c_off - d;
                }
            }
            // Cleared after the first inner node, so that no later sibling is wrapped as well.
            except_pos = 0;
        } else if (code == LITERAL) {
            const char *text = expr_node_literal_text(n);
            size_t len = std::strlen(text) + 1;
            std::memcpy(ctx->literal_cursor, text, len);
            // The offset is counted from the node itself to its text behind the node array, so the
            // record can be moved as a whole.
            expr_node_set_literal_offset(ctx->dest + d,
                                         ctx->literal_cursor - reinterpret_cast<char *>(ctx->dest + d));
            ctx->literal_cursor += len;
        } else {
            ctx->dest[d].payload = n->payload;
            ctx->dest[d].payload_high = n->payload_high;
        }
        prev = d;
    }
    ctx->substitute = saved;
    return first;
}

// --- symbols ---

bool name_taken(model_hnd model, const char *name)
{
    return find_symbol(model, scratch_strdup(name), 0) != 0;
}

// The symbol of name, made when new; *made tells which (a made one is noted for take-back).
uint32_t make_symbol(tag_expansion_ctx *ctx, const char *name, bool *made)
{
    *made = !name_taken(ctx->model, name);
    own_names_scope own(1);
    // The name had to be looked up above, before this call; afterwards it would be found whether
    // it was new or not.
    uint32_t sym = add_symbol(ctx->model, scratch_strdup(name), 0, 1);
    if (sym && *made) note(ctx, change_symbol_made, sym);
    return sym;
}

void set_flags(tag_expansion_ctx *ctx, uint32_t sym, uint16_t add)
{
    tag_sym_entry *e = sym_entry(ctx->model, sym);
    // Flags that are already set leave no log entry.
    if ((e->flags & add) == add) return;
    note(ctx, change_flags, sym, e->flags);
    e->flags |= add;
}

void set_payload(tag_expansion_ctx *ctx, int32_t index, uint32_t payload)
{
    tag_expr_node *n = node_at(ctx, index);
    // Logged with the record offset and the node index rather than a pointer, so that take_back
    // can find the node again later.
    note(ctx, change_payload, ctx->eq_off, static_cast<uint32_t>(index), n->payload);
    n->payload = payload;
}

// Cuts text at max bytes without splitting a UTF-8 character; a scratch text.
std::string cut_name(const char *text, size_t max)
{
    std::string s = text ? text : "";
    if (s.size() <= max) return s;
    // Steps back while the first byte cut off is a continuation byte. If a two-byte character
    // occupies bytes 511 and 512 and max is 512, n goes back to 511 and the character is dropped
    // whole.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// A new equation record of count nodes and literal_bytes of texts, linked at the end of
// target's equations (a range placeholder dropped first); its offset, or 0.
uint32_t new_target_record(tag_expansion_ctx *ctx, uint32_t target, int32_t count, uint32_t literal_bytes)
{
    model_hnd model = ctx->model;
    // The first node is counted within the 32 bytes and each further one adds 12: three nodes and
    // 5 bytes of text give 2 * 12 + 32 + 5 = 61. count must be at least 1. The sum is made in 64
    // bits so that it cannot wrap before it is compared with the limit.
    uint64_t bytes = (static_cast<uint64_t>(count) - 1) * 12 + 32 + literal_bytes;
    if (bytes >= max_equation_record_bytes) {
        report(0, msg_error, GetResourceString(msg_equation_too_large), symbol_display_name(model, target, 0));
        return 0;
    }
    tag_sym_entry *t = sym_entry(model, target);
    // The flag alone is not enough: the first equation is taken off only when its top node is an
    // FVAR.
    if ((t->flags & flag_placeholder) && t->first_equation) {
        const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, t->first_equation));
        if (top && expr_node_code(top) == FVAR) {
            uint32_t placeholder = t->first_equation;
            // Flags are noted before the placeholder, so that going backwards take_back first
            // links the record in again and then restores the flag. The record itself is freed
            // only by commit.
            note(ctx, change_flags, target, t->flags);
            note(ctx, change_placeholder, target, placeholder);
            t->first_equation = equation_record(model, placeholder)->next;
            equation_record(model, placeholder)->next = 0;
            t->flags &= ~flag_placeholder;
        }
    }
    // The new record carries the line of the calling equation, as it has no line of its own in the
    // model text.
    uint32_t line = equation_record(model, ctx->eq_off)->line;
    uint32_t rec = hblk_heap_alloc(heap_of(model), static_cast<uint32_t>(bytes), 1, 0);
    if (!rec) return 0;
    equation_record(model, rec)->line = line;
    // Looked up again because an allocation came between.
    t = sym_entry(model, target);
    uint32_t last = 0;
    // Appending keeps the equations of the target in the order of the calls that made them.
    for (uint32_t r = t->first_equation; r; r = equation_record(model, r)->next) last = r;
    note(ctx, change_link, target, rec, last);
    if (last)
        equation_record(model, last)->next = rec;
    else
        t->first_equation = rec;
    // Marks the target as filled by expansion, which lets copy_equations add further equations to
    // it; a variable with an equation and without this mark is refused there.
    set_flags(ctx, target, flag_expanded);
    // expand_symbol leaves these records out; those that need more work are reached through
    // pending.
    ctx->made_records.insert(rec);
    return rec;
}

void queue_if_needed(tag_expansion_ctx *ctx, uint32_t rec, uint32_t target)
{
    // A macro body may itself call macros or hold a WITH LOOKUP, so its copy is checked as soon as
    // it is written.
    if (tree_needs_expansion(ctx->model, equation_nodes(ctx->model, rec))) ctx->pending.push_back({rec, target});
}

// Binds entries first .. first + count - 1 to the arguments of list, last first. 0 when
// every entry got one, 1 too few arguments, 2 arguments left over.
int bind_list(tag_expansion_ctx *ctx, int32_t list, uint32_t first, uint32_t count)
{
    // An ELIST node has the last argument as its next node and the arguments before it as its
    // child. For (a,b,c) bound to entries 1 to 3, entry 3 gets c, then entry 2 gets b, and the
    // remaining a is no list node and goes to entry 1. The unsigned k is compared before it is
    // lowered, so the loop also ends properly for a count of 0.
    for (uint32_t k = first + count; k-- > first;) {
        if (list < 0) return 1;
        if (expr_node_code(node_at(ctx, list)) == ELIST) {
            const int32_t argument = real_index(ctx, next_index(ctx, list));
            if (argument < 0) return 1;  // a list node without its argument: one is missing
            ctx->bound[k] = static_cast<uint32_t>(argument);
            list = real_index(ctx, child_index(ctx, list));
        } else {
            ctx->bound[k] = static_cast<uint32_t>(list);
            list = -1;
        }
        // -1 says that bound[k] is a node index and not a symbol.
        ctx->binding[k] = -1;
    }
    return list >= 0 ? 2 : 0;
}

// Binds inputs and outputs to the call's arguments; the message number of a mismatch, 0.
int bind_arguments(tag_expansion_ctx *ctx, int32_t name_index)
{
    // Entry 0 is the result of the macro, the inputs start at 1, the outputs follow them, and the
    // locals take the remaining entries.
    const tag_macro_header *m = ctx->macro;
    int32_t args = name_index >= 0 ? real_index(ctx, next_index(ctx, name_index)) : -1;
    int32_t outputs = -1;
    // A COLON node separates the two lists: the inputs are its child, the outputs its next node.
    bool colon = args >= 0 && expr_node_code(node_at(ctx, args)) == COLON;
    if (colon) {
        outputs = real_index(ctx, next_index(ctx, args));
        args = real_index(ctx, child_index(ctx, args));
    }
    int r = bind_list(ctx, args, 1, m->inputs);
    if (r == 1) return msg_too_few_inputs;
    if (r == 2) return msg_too_many_inputs;
    // Without a colon the call names no outputs, which is right only for a macro that has none.
    if (!colon) return m->outputs ? msg_outputs_missing : 0;
    r = bind_list(ctx, outputs, m->inputs + 1, m->outputs);
    if (r == 1) return msg_too_few_outputs;
    if (r == 2) return msg_too_many_outputs;
    return 0;
}

// Gives the locals of the instance their symbols; the message number of a failure, 0.
int bind_locals(tag_expansion_ctx *ctx, const char *instance)
{
    model_hnd model = ctx->model;
    tag_macro_header *m = ctx->macro;
    uint32_t result = ctx->bound[0];
    // Starts behind the outputs, where the locals begin.
    for (uint32_t k = m->inputs + m->outputs + 1; k < m->entries; ++k) {
        const tag_macro_entry *e = macro_record_entry(m, k);
        const char *name = pool_text(model_head(model)->name_pool, e->name);
        // A defined entry gets a symbol of its own for this call; any other one refers to a
        // variable the model already has.
        if (e->defined) {
            bool made = false;
            // ctx->symbol is the instance at this point, so the name is built from the instance
            // and not from the calling variable.
            uint32_t sym = make_symbol(ctx, macro_local_name(ctx, 0, name), &made);
            if (!sym) return -1;
            tag_sym_entry *s = sym_entry(model, sym);
            if (made) {
                // These fields need no log entry, since take_back removes the symbol as a whole.
                // The group ties the local to the result symbol of its instance.
                s->flags |= flag_made | e->data_modes;
                s->group = result;
            }
            ctx->bound[k] = sym;
            // A local varies over the same subscripts as the call, so each mention of it in the
            // body receives them.
            ctx->binding[k] = ctx->binding[0];
            continue;
        }
        // A model variable written with a trailing "$".
        std::string plain = name;
        while (!plain.empty() && (plain.back() == '$' || plain.back() == ' ')) plain.pop_back();
        uint32_t sym = find_symbol(model, scratch_strdup(plain.c_str()), 0);
        if (!sym) {
            report(0, msg_error, GetResourceString(msg_no_such_variable), name, instance);
            return msg_no_such_variable;
        }
        // A subscripted variable is refused because binding 0 replaces the name by a single NAME
        // node, with no room for subscripts.
        uint32_t sub = sym_entry(model, sym)->subscripts;
        if (sub && sub != scalar_sub_rec) {
            report(0, msg_error, GetResourceString(msg_subscripted_variable), name, instance);
            return msg_subscripted_variable;
        }
        ctx->bound[k] = sym;
        ctx->binding[k] = 0;
    }
    return 0;
}

// The units record of an entry's units nodes at this call, with the bindings applied.
uint32_t entry_units(tag_expansion_ctx *ctx, uint32_t units_nodes)
{
    // The units are worked out silently: what they cannot settle is no expansion error.
    message_count_keeper keep(message_kind_bit(msg_error));
    // A counted error would matter here, as expand_macros compares error counts to decide whether
    // the whole pass is taken back.
    return units_record_for_expansion(ctx, equation_nodes(ctx->model, units_nodes));
}

// Gives every entry with a body equation its copy at the symbol it is bound to.
void copy_equations(tag_expansion_ctx *ctx)
{
    model_hnd model = ctx->model;
    tag_macro_header *m = ctx->macro;
    for (uint32_t k = 0; k < m->entries; ++k) {
        const tag_macro_entry *e = macro_record_entry(m, k);
        if (!e->equation) continue;
        uint32_t target = ctx->bound[k];
        // For an argument the equation goes to the variable the caller wrote there, which is how
        // an output gets its equation. An argument that is an expression has no variable to
        // receive one, and the entry is passed over.
        if (ctx->binding[k] < 0) {
            const tag_expr_node *arg = argument_node(ctx, k);
            int code = expr_node_code(arg);
            target = code == NAME || code == VARIABLE ? arg->payload : 0;
        }
        if (!target) continue;
        const tag_sym_entry *t = sym_entry(model, target);
        // An equation from the model text is not replaced or added to. Equations that came from
        // expansion may be joined by more.
        if (t->first_equation && !(t->flags & flag_expanded)) {
            report(0, msg_error, GetResourceString(msg_has_equation), symbol_display_name(model, target, 0));
            continue;
        }
        uint32_t literal_bytes = 0;
        // Has to be set before counting, because both the count and the copy below decide by it
        // which names are replaced.
        ctx->substitute = 1;
        int32_t count = count_expansion_nodes(ctx, equation_nodes(model, e->equation), &literal_bytes);
        // Room for the EXCEPT node that copy_tree puts in and for the copy of the exception list.
        if (ctx->except_pos > 0) count += 1 + count_plain(node_at(ctx, ctx->except_pos), &literal_bytes);
        uint32_t rec = new_target_record(ctx, target, count, literal_bytes);
        if (!rec) continue;
        // Taken only after new_target_record has allocated; the literal texts start behind all
        // counted nodes.
        ctx->dest = equation_nodes(model, rec);
        ctx->dest_used = 0;
        ctx->literal_cursor = reinterpret_cast<char *>(ctx->dest + count);
        copy_expansion_nodes(ctx, equation_nodes(model, e->equation), ctx->except_pos);
        if (ctx->link_overflow) {
            report(0, msg_box_internal, "macroexp");
            continue;
        }
        if (e->units_nodes) {
            if (uint32_t units = entry_units(ctx, e->units_nodes)) {
                // The old units record is noted and not freed, so that take_back can put it back.
                note(ctx, change_units, target, sym_entry(model, target)->units);
                sym_entry(model, target)->units = units;
            }
        }
        queue_if_needed(ctx, rec, target);
    }
}

// Walks every equation of sym that the pass did not make itself.
void expand_symbol(tag_expansion_ctx *ctx, uint32_t sym)
{
    model_hnd model = ctx->model;
    // The records are gathered first because expansion can append to this same chain while it is
    // being worked through.
    std::vector<uint32_t> records;
    for (uint32_t r = sym_entry(model, sym)->first_equation; r; r = equation_record(model, r)->next)
        if (!ctx->made_records.count(r)) records.push_back(r);
    for (uint32_t r : records) {
        if (!tree_needs_expansion(model, equation_nodes(model, r))) continue;
        ctx->eq_off = r;
        ctx->symbol = sym;
        // Tells expand_in_tree that this is not a copy written by the pass, so a payload already
        // present does not stop the expansion.
        ctx->new_record = 0;
        text_path.docprint_line_tag = sym;
        expand_in_tree(ctx, 0);
    }
}

// --- the library ---

void free_chain(model_hnd model, uint32_t rec)
{
    while (rec) {
        // The link is read before its record is freed.
        uint32_t next = equation_record(model, rec)->next;
        hblk_heap_free(heap_of(model), rec);
        rec = next;
    }
}

// Frees what a failed library load left of the definition of sym.
void drop_definition(model_hnd model, uint32_t sym)
{
    tag_sym_entry *s = sym_entry(model, sym);
    free_chain(model, s->first_equation);
    tag_macro_header *rec = nullptr;
    // For a macro symbol the units field holds the offset of its macro record. If it is still 0,
    // the entries may be in the parser's buffer, which is used only when it belongs to this very
    // symbol.
    uint32_t rec_off = s->units;
    if (rec_off)
        rec = reinterpret_cast<tag_macro_header *>(hblk_ptr(heap_of(model), rec_off));
    else if (auto *buffer = static_cast<tag_macro_header *>(parse_state.buffers.macro_buffer); buffer && buffer->name == sym)
        rec = buffer;
    for (uint32_t k = 0; rec && k < rec->entries; ++k) {
        tag_macro_entry *e = macro_record_entry(rec, k);
        free_chain(model, e->equation);
        free_chain(model, e->units_nodes);
        // Cleared so that neither the record nor the parser's buffer goes on naming freed
        // equations.
        e->equation = e->units_nodes = 0;
    }
    if (rec_off) hblk_heap_free(heap_of(model), rec_off);
    s = sym_entry(model, sym);
    s->units = 0;
    s->first_equation = 0;
}

// Parses the library definition of the macro symbol sym; 0, or -1 when it fails.
int load_library_macro(model_hnd model, uint32_t sym)
{
    const char *const *lines = nullptr;
    // For a library macro first_slot holds the number under which the library finds its lines.
    int n = macro_library_lines(static_cast<int>(static_cast<uint32_t>(sym_entry(model, sym)->first_slot)), &lines);
    int code = 0;
    if (n > 0) {
        // The parser and scanner are brought to a neutral state first, as they may still carry
        // settings from the text parsed before.
        reset_parse_pool();
        reset_scanner(0);
        parse_state.scan_mode = 0;
        parse_state.units_mode = 0;
        parse_state.tab_state = 0;
        parse_state.in_macro = 0;
        if (push_line_input_lines(const_cast<char **>(lines), n, 0)) {
            // Remembered so that the input is popped below only while it is still the current
            // kind.
            int32_t kind = text_path.input_kind;
            read_line(1);
            code = parse_one_item();
            // The first item has to be the macro header. After it items are read until one is
            // neither an equation nor a comment nor a group line, which for a good definition is
            // the end of the macro.
            if (code == parse_macro_header) {
                for (;;) {
                    reset_parse_pool();
                    code = parse_one_item();
                    if (code == parse_item_then_comment) {
                        parse_comment_section(model);
                        continue;
                    }
                    if (code != parse_item_done && code != parse_group_line) break;
                }
            }
            if (text_path.input_kind == kind) pop_line_input();
        }
    }
    // The closing item alone is not enough: the parser must have left the macro, and the symbol
    // must have an equation.
    if (code == parse_end_of_macro && !parse_state.in_macro && sym_entry(model, sym)->first_equation) return 0;

    parse_state.in_macro = 0;
    report(0, msg_error, GetResourceString(msg_library_failed), symbol_display_name(model, sym, 0));
    // The library lines are shown with the message.
    for (int i = 0; i < n; ++i) report(0, msg_continuation, "%s", lines[i]);
    drop_definition(model, sym);
    return -1;
}

// Loads the definitions of the library macros the model names; 0, or -1 on a failure.
int load_library_macros(model_hnd model)
{
    // State 4 stands while definitions are being loaded, and expand_macros reports an internal
    // error if it is entered in that state. State 2 comes back afterwards even on failure, so the
    // next call tries to load again.
    model_head(model)->macro_state = 4;
    // The caller's line buffer and cursor are put back afterwards.
    char saved_line[sizeof text_path.line_buffer];
    std::memcpy(saved_line, text_path.line_buffer, sizeof saved_line);
    // Gives a position as an offset into the line buffer, or -1 when it points elsewhere; such a
    // pointer is not put back below.
    auto offset_of = [](const char *p) -> ptrdiff_t {
        return p >= text_path.line_buffer && p < text_path.line_buffer + sizeof text_path.line_buffer ? p - text_path.line_buffer : -1;
    };
    ptrdiff_t cursor = offset_of(text_path.cursor), current = offset_of(text_path.current_line);
    int32_t scan_mode = parse_state.scan_mode;

    int result = 0;
    int32_t n = model_head(model)->symbol_count;
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < n && result == 0; ++i, sym = next_symbol_off(sym)) {
        const tag_sym_entry *e = sym_entry(model, sym);
        // A macro that already has an equation is defined and is not loaded again.
        if (e->type == MACRO && (e->flags & sym_flag_library_macro) && !e->first_equation)
            result = load_library_macro(model, sym);
    }

    std::memcpy(text_path.line_buffer, saved_line, sizeof saved_line);
    if (cursor >= 0) text_path.cursor = text_path.line_buffer + cursor;
    if (current >= 0) text_path.current_line = text_path.line_buffer + current;
    parse_state.scan_mode = scan_mode;
    model_head(model)->macro_state = 2;
    return result;
}

// --- end of a pass ---

void commit(tag_expansion_ctx *ctx)
{
    // The placeholder records were only unlinked during the pass, because take_back would have
    // needed them.
    for (const auto &c : ctx->changes)
        if (c.kind == change_placeholder) hblk_heap_free(heap_of(ctx->model), c.b);
}

// Takes back everything the pass changed: records, links, payloads, flags, units, and the
// symbols it made (emptied through the symbol table's purge, with every other symbol's
// marks kept out of it).
void take_back(tag_expansion_ctx *ctx)
{
    model_hnd model = ctx->model;
    std::vector<uint32_t> made;
    // Going backwards restores the oldest value last, so a field changed several times ends with
    // the value it had before the pass.
    for (auto it = ctx->changes.rbegin(); it != ctx->changes.rend(); ++it) {
        switch (it->kind) {
        case change_symbol_made:
            // Only collected here: the records linked to these symbols come off first, as their
            // entries lie further back in the log or ahead of it.
            made.push_back(it->a);
            break;
        case change_payload:
            (equation_nodes(model, it->a) + it->b)->payload = it->c;
            break;
        case change_link:
            // Cutting the chain here is right only in reverse order: anything appended later is
            // already gone, so the record is the last of its chain.
            if (it->c)
                equation_record(model, it->c)->next = 0;
            else
                sym_entry(model, it->a)->first_equation = 0;
            hblk_heap_free(heap_of(model), it->b);
            break;
        case change_flags:
            sym_entry(model, it->a)->flags = static_cast<uint16_t>(it->b);
            break;
        case change_units:
            sym_entry(model, it->a)->units = it->b;
            break;
        case change_placeholder: {
            tag_sym_entry *s = sym_entry(model, it->a);
            // The placeholder goes back to the front, where it was taken from.
            equation_record(model, it->b)->next = s->first_equation;
            s->first_equation = it->b;
            break;
        }
        }
    }
    if (made.empty()) return;

    constexpr uint16_t marks = flag_made | flag_expanded;
    std::vector<std::pair<uint32_t, uint16_t>> kept;
    int32_t n = model_head(model)->symbol_count;
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < n; ++i, sym = next_symbol_off(sym)) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (e->flags & marks) {
            // This also catches the made symbols, since they carry flag_made. They get the mark
            // again in the next loop.
            kept.push_back({sym, e->flags});
            e->flags &= ~marks;
        }
    }
    for (uint32_t s : made) {
        tag_sym_entry *e = sym_entry(model, s);
        free_chain(model, e->first_equation);
        e->first_equation = 0;
        e->flags = flag_made;
    }
    // The state is carried over the purge unchanged; expand_macros sets the final one.
    uint8_t state = model_head(model)->macro_state;
    purge_marked_symbols(model);
    model_head(model)->macro_state = state;
    for (const auto &[s, flags] : kept) {
        tag_sym_entry *e = sym_entry(model, s);
        // An entry without a name was emptied by the purge and must not receive its old marks
        // again.
        if (e->name) e->flags = flags;
    }
}

}  // namespace

int tree_needs_expansion(model_hnd model, const tag_expr_node *node)
{
    // Looks at the codes only, so a form that is already expanded counts too. Queuing such a
    // record does no harm, as expand_in_tree stops at forms whose payload is filled.
    for (const tag_expr_node *n = node; n; n = raw_next(n)) {
        int code = expr_node_code(n);
        if (code == WITH_LOOKUP || code == MACROCALL) return 1;
        if (const tag_expr_node *c = raw_child(n); c && tree_needs_expansion(model, c)) return 1;
    }
    return 0;
}

void expand_in_tree(tag_expansion_ctx *ctx, int32_t i)
{
    while (i >= 0) {
        const tag_expr_node *n = node_at(ctx, i);
        int code = expr_node_code(n);
        if (code == WITH_LOOKUP) {
            int32_t definition = real_index(ctx, next_index(ctx, i));
            // The input expression is the child of the form and may hold calls of its own, so it
            // is expanded first. The next node is the definition, an operand and not a sibling,
            // which is why this branch returns instead of going on.
            if (int32_t c = child_index(ctx, i); c >= 0) expand_in_tree(ctx, c);
            if (definition < 0 || expr_node_code(node_at(ctx, definition)) != LOOKUP_MNAME) return;
            // A copy of a form this pass expanded already keeps its lookup variable.
            if (ctx->new_record && node_at(ctx, definition)->payload) return;
            expand_with_lookup(ctx, definition);
            return;
        }
        if (code < first_leaf_code) {
            int32_t next = next_index(ctx, i);
            if (int32_t c = child_index(ctx, i); c >= 0) expand_in_tree(ctx, c);
            i = next;
            continue;
        }
        if (code == MACROCALL) {
            // Arguments first, so that nested calls are expanded inside out. A call copied
            // from an argument this pass expanded already names its instance.
            if (ctx->new_record && n->payload) return;
            // The nodes after a call are the macro's name and then its arguments, so here too
            // nothing is left to walk once the call is done.
            int32_t name = real_index(ctx, next_index(ctx, i));
            int32_t args = name >= 0 ? real_index(ctx, next_index(ctx, name)) : -1;
            if (args >= 0) expand_in_tree(ctx, args);
            expand_macro_call(ctx, i);
            return;
        }
        i = next_index(ctx, i);
    }
}

char *macro_local_name(tag_expansion_ctx *ctx, uint32_t symbol, const char *text)
{
    model_hnd model = ctx->model;
    std::string base = symbol_display_name(model, ctx->symbol, 2);
    // With neither a symbol nor a text the name has one part, which expand_with_lookup uses for
    // its lookup variable.
    if (!symbol && !text) return scratch_strdup(("#" + base + "#").c_str());
    base = "#" + cut_name(base.c_str(), local_name_base_max) + ">";
    std::string part = cut_name(symbol ? symbol_display_name(model, symbol, 2) : text, local_name_part_max);
    std::string name = base + part + "#";
    // With base X and part RATE the first choice is "#X>RATE#", then "#X>001RATE#", up to 999. If
    // that one is taken too it is returned all the same, so a caller that needs a new name must
    // check, as expand_macro_call does.
    for (int i = 1; i <= 999 && name_taken(model, name.c_str()); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%3.3d", i);
        name = base + number + part + "#";
    }
    return scratch_strdup(name.c_str());
}

void collect_call_subscripts(tag_expansion_ctx *ctx, int32_t left)
{
    // Both are cleared first, so a scalar left side leaves no subscripts from the call before.
    ctx->except_pos = 0;
    ctx->n_subscripts = 0;
    left = real_index(ctx, left);
    if (left >= 0 && expr_node_code(node_at(ctx, left)) == EXCEPT) {
        int32_t list = real_index(ctx, next_index(ctx, left));
        // 0 can stand for no exception list because index 0 is the top node.
        ctx->except_pos = list > 0 ? list : 0;
        left = real_index(ctx, child_index(ctx, left));
    }
    if (left < 0 || expr_node_code(node_at(ctx, left)) != VARIABLE) return;
    // At most 8 subscripts are kept. Nodes other than names and name lists are stepped over
    // without being counted.
    for (int32_t s = real_index(ctx, next_index(ctx, left)); s >= 0 && ctx->n_subscripts < 8;
         s = real_index(ctx, next_index(ctx, s))) {
        const tag_expr_node *n = node_at(ctx, s);
        if (expr_node_code(n) == NAME || expr_node_code(n) == SNLIST) ctx->subscripts[ctx->n_subscripts++] = n->payload;
    }
}

int32_t count_expansion_nodes(tag_expansion_ctx *ctx, const tag_expr_node *node, uint32_t *literal_bytes)
{
    int32_t count = 0;
    for (const tag_expr_node *n = node; n; n = raw_next(n)) {
        if (substitutes(ctx, n)) {
            int32_t binding = ctx->binding[n->payload];
            // Returns at once, just as copy_tree ends the chain at a replaced name; counting the
            // siblings would no longer match the copy.
            if (binding >= 0) return count + 1 + binding;
            // The extra node is the parenthesis around the argument. A lone name does without it,
            // and the spare node then stays unused ahead of the literal texts.
            return count + 1 + count_plain(argument_node(ctx, n->payload), literal_bytes);
        }
        ++count;
        if (expr_node_code(n) == LITERAL) *literal_bytes += std::strlen(expr_node_literal_text(n)) + 1;
        if (const tag_expr_node *c = raw_child(n)) count += count_expansion_nodes(ctx, c, literal_bytes);
    }
    return count;
}

int32_t copy_expansion_nodes(tag_expansion_ctx *ctx, const tag_expr_node *node, int32_t except_pos)
{
    // Uses the substitute setting of the context, which must be the same as when the nodes were
    // counted.
    return copy_tree(ctx, node, ctx->substitute != 0, except_pos);
}

int expand_macro_call(tag_expansion_ctx *ctx, int32_t call)
{
    model_hnd model = ctx->model;
    int errors = error_count();
    // Records that the pass met something to expand; expand_macros turns this into the finished
    // state.
    model_head(model)->macro_state = 1;

    int32_t name = real_index(ctx, next_index(ctx, call));
    uint32_t macro = name >= 0 ? node_at(ctx, name)->payload : 0;
    const tag_sym_entry *ms = sym_entry(model, macro);
    // The symbol must be a macro whose record is stored, as everything below reads from that
    // record.
    if (!ms || ms->type != MACRO || !ms->units) {
        report(0, msg_box_internal, "macroexp");
        return 0;
    }
    const auto *source = reinterpret_cast<const tag_macro_header *>(hblk_ptr(heap_of(model), ms->units));
    uint32_t bytes = macro_record_bytes(source->entries);
    // The scratch copy stays in place while new equations are allocated in the heap that holds the
    // original.
    ctx->macro = static_cast<tag_macro_header *>(scratch_alloc(bytes));
    std::memcpy(ctx->macro, source, bytes);
    uint32_t entries = ctx->macro->entries;
    // For each entry bound holds a symbol or a node index, and binding tells which of the two it
    // is.
    ctx->bound = static_cast<uint32_t *>(scratch_alloc(entries * sizeof(uint32_t)));
    ctx->binding = static_cast<int32_t *>(scratch_alloc(entries * sizeof(int32_t)));
    ctx->link_overflow = 0;

    const char *instance = macro_local_name(ctx, macro, nullptr);
    // Still taken means that all numbered names are used up.
    if (name_taken(model, instance)) {
        report(0, msg_error, GetResourceString(msg_no_free_name), instance);
        return -1;
    }
    set_output_destination(256, 130, 0, output_to_messages, nullptr, nullptr);
    bool made = false;
    uint32_t result = make_symbol(ctx, instance, &made);
    if (!result) return 0;
    tag_sym_entry *r = sym_entry(model, result);
    r->flags |= flag_made;
    r->group = result;
    ctx->bound[0] = result;
    // The call now names its instance. A copy of the call keeps this payload, by which
    // expand_in_tree knows that it was expanded.
    set_payload(ctx, call, result);
    uint32_t caller = ctx->symbol;
    // While the entries are bound, the instance stands in for the caller so that the locals are
    // named after it. Every way out of the binding passes the line that restores the caller.
    ctx->symbol = result;

    int32_t top = real_index(ctx, 0);
    // The left side of the calling equation supplies the subscripts, so this must come before the
    // locals are bound: they copy binding[0].
    collect_call_subscripts(ctx, top >= 0 ? child_index(ctx, top) : -1);
    ctx->binding[0] = ctx->n_subscripts;

    int status = 1;
    if (int msg = bind_arguments(ctx, name)) {
        report(0, msg_error, GetResourceString(msg), instance);
        status = 0;
    } else if (error_count() != errors) {
        report(0, msg_error, GetResourceString(msg_argument_errors), instance);
        status = 0;
    } else if (bind_locals(ctx, instance)) {
        status = 0;
    }
    ctx->symbol = caller;
    if (!status) return 0;

    copy_equations(ctx);
    reset_parse_pool();
    return 1;
}

int expand_with_lookup(tag_expansion_ctx *ctx, int32_t definition)
{
    model_hnd model = ctx->model;
    int errors = error_count();
    model_head(model)->macro_state = 1;

    bool made = false;
    // The name is made from the caller alone and carries no number. A variable with several WITH
    // LOOKUP equations thus gets one lookup variable, to which each of them adds a record.
    uint32_t lookup = make_symbol(ctx, macro_local_name(ctx, 0, nullptr), &made);
    if (!lookup) return 0;
    set_payload(ctx, definition, lookup);
    const tag_sym_entry *caller = sym_entry(model, ctx->symbol);
    // The lookup variable refers to the same units and comment as its caller.
    uint32_t units = caller->units, comment = caller->comment;
    tag_sym_entry *l = sym_entry(model, lookup);
    l->flags |= flag_made;
    l->units = units;
    l->comment = comment;
    set_flags(ctx, ctx->symbol, flag_lookup_caller);

    // LOOKUP(left side with the lookup variable for the variable; the points).
    int32_t top = real_index(ctx, 0);
    int32_t left = top >= 0 ? child_index(ctx, top) : -1;
    int32_t points = real_index(ctx, next_index(ctx, definition));
    uint32_t literal_bytes = 0;
    // Starts at 1 for the LOOKUP node at the head.
    int32_t count = 1;
    if (left >= 0) count += count_plain(node_at(ctx, left), &literal_bytes);
    if (points >= 0) count += count_plain(node_at(ctx, points), &literal_bytes);
    ctx->link_overflow = 0;
    uint32_t rec = new_target_record(ctx, lookup, count, literal_bytes);
    if (!rec) return 0;

    ctx->dest = equation_nodes(model, rec);
    ctx->dest_used = 0;
    ctx->literal_cursor = reinterpret_cast<char *>(ctx->dest + count);
    int32_t head = put_node(ctx, LOOKUP, 0);
    if (left >= 0) {
        int32_t copy = copy_tree(ctx, node_at(ctx, left), false, 0);
        ctx->dest[head].child = copy - head;
        // In the copied left side only the variable is exchanged; its subscripts and an exception
        // list stay as they were. Under an EXCEPT node the variable is its child.
        tag_expr_node *v = skip_ignored_nodes(ctx->dest + copy);
        if (v && expr_node_code(v) == EXCEPT) v = node_child(v);
        if (v) v->payload = lookup;
    }
    if (points >= 0) link_next(ctx, head, copy_tree(ctx, node_at(ctx, points), false, 0));
    if (ctx->link_overflow) report(0, msg_box_internal, "macroexp");
    return error_count() == errors ? 1 : 0;
}

int expand_macros(model_hnd model)
{
    if (!model_head(model)) return 0;
    bind_parse_model(model);
    set_time_units(model);
    // State 0 means nothing to expand, 2 that library definitions must be loaded first, 4 that
    // loading is under way, and 3 that a pass has finished. State 1 is left by a pass that was
    // taken back.
    uint8_t state = model_head(model)->macro_state;
    if (state == 0) return 0;
    if (state == 2) {
        if (load_library_macros(model) < 0) return -1;
    } else if (state == 3 || state == 4) {
        report(0, msg_box_internal, "macroexp");
    }

    // Counted from here, so errors reported earlier do not cause the pass to be taken back.
    int errors = error_count();
    // Stays 0 unless a form is expanded, so at the end a nonzero state shows that the pass did
    // something.
    model_head(model)->macro_state = 0;
    units_of_all_equations(model, 0);
    reset_parse_pool();

    tag_expansion_ctx ctx{};
    ctx.model = model;
    std::vector<uint32_t> queued;
    // Read once, so the walk does not run on into symbols the pass adds; their equations are
    // reached through pending.
    int32_t n = model_head(model)->symbol_count;
    uint32_t sym = first_symbol_off;
    for (int32_t i = 0; i < n; ++i, sym = next_symbol_off(sym)) {
        uint8_t type = sym_entry(model, sym)->type;
        if (type == GROUP) continue;
        if (type == sym_type_emptied) {
            queued.push_back(sym);
            continue;
        }
        expand_symbol(&ctx, sym);
    }
    // Equations the pass made (nested calls of macro bodies), and queued placeholders that
    // have received equations meanwhile, until neither yields more.
    for (bool served = true; served;) {
        // Runs by index and takes a copy of each entry, because expanding one can append to
        // pending and move its storage.
        for (size_t p = 0; p < ctx.pending.size(); ++p) {
            auto [rec, target] = ctx.pending[p];
            ctx.eq_off = rec;
            ctx.symbol = target;
            ctx.new_record = 1;
            expand_in_tree(&ctx, 0);
        }
        ctx.pending.clear();
        served = false;
        // After an erase q already stands at the next symbol, so it advances only when nothing was
        // removed.
        for (size_t q = 0; q < queued.size();) {
            if (sym_entry(model, queued[q])->first_equation) {
                expand_symbol(&ctx, queued[q]);
                queued.erase(queued.begin() + static_cast<ptrdiff_t>(q));
                served = true;
            } else {
                ++q;
            }
        }
        if (!ctx.pending.empty()) served = true;
    }

    // One error anywhere undoes the whole pass. State 1 is left so that a later call expands
    // again.
    if (error_count() != errors) {
        take_back(&ctx);
        model_head(model)->macro_state = 1;
    } else {
        commit(&ctx);
        if (model_head(model)->macro_state != 0) model_head(model)->macro_state = 3;
    }
    // A pass that was taken back also returns 0; -1 is kept for library definitions that failed to
    // load.
    return 0;
}
