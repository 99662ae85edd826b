// Storing parsed equations: from the grammar's tree of 24-byte parse nodes to one equation
// record of 12-byte expression nodes in the model, with the variable's type, group, data
// modes, units and range.
#include "engine/model/store_equation.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/stored_text.h"
#include "engine/model/display_names.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/model/parse_session.h"

namespace {

constexpr int code_data_mode_conflict = 1044;
constexpr int code_odd_lookup = 1029;
constexpr uint16_t data_mode_mask = 0x4c00;

bool is_inner(const tag_parse_node *n) { return n->code < first_leaf_code; }

// Steps over COMMENT and :IGNORE: nodes, as every reader of the tree does.
tag_parse_node *skip_ignored(tag_parse_node *n)
{
    while (n && (n->code == COMMENT || n->code == VIGNORE)) n = n->next;
    return n;
}
tag_parse_node *first_child(tag_parse_node *n) { return n && is_inner(n) ? skip_ignored(n->child) : nullptr; }

bool is_list_item(const tag_parse_node *n)
{
    if (!n) return false;
    switch (n->code) {
    case NAME:
    case SNLIST:
    case NUMBER:
    case DASHVAL:
    case STARVAL:
    case NAMERANGE:
    case NAMEMAP:
    case SEMICOLON:
        return true;
    default:
        return false;
    }
}

inline bool is_literal_call(int code)
{
    return code == DATADEF_FUNC || code == CONSTDEF_FUNC || code == LOOKUPDEF_FUNC || code == SUBDEF_FUNC;
}

// --- tree normalisation ---

tag_parse_node *reverse_plain(tag_parse_node *head)
{
    tag_parse_node *done = nullptr;
    while (head) {
        tag_parse_node *rest = head->next;
        head->next = done;
        done = head;
        head = rest;
    }
    return done;
}

// Reverses a chain of list items; the rows of a table (SEMICOLON) and the names of a
// mapping (behind the first child of NAMEMAP) are lists of their own and turn too.
tag_parse_node *reverse_list(tag_parse_node *head)
{
    for (tag_parse_node *n = head; n; n = n->next) {
        if (n->code == SEMICOLON) n->child = reverse_plain(n->child);
        else if (n->code == NAMEMAP && n->child) n->child->next = reverse_plain(n->child->next);
    }
    return reverse_plain(head);
}

void normalise_chain(model_hnd model, tag_parse_node *n);

// Nesting the tree walks below (normalise_chain, copy_chain) may recurse to.
// A left-leaning sum of 16,384 terms is already too wide to store, and the grammar's stack
// stops bracket nesting at 10,000, so no storable equation comes near; anything deeper is
// refused before a walk could run off the stack.
constexpr size_t max_tree_depth = 20000;

// True when the tree nests deeper than max_tree_depth. Walks with its own stack, since the
// point is to find trees too deep for recursion.
bool tree_too_deep(tag_parse_node *tree)
{
    // Each level of nesting is a node of its own, and the item's tree holds only nodes its
    // parse made: an item of fewer nodes than the limit (nearly every one) needs no walk.
    if (parse_state.buffers.nodes_made <= max_tree_depth) return false;
    // Every stored equation passes here: the stack keeps its memory from one to the next
    // instead of taking and giving back a block for each.
    thread_local std::vector<std::pair<tag_parse_node *, size_t>> pending;
    pending.clear();
    if (tree) pending.push_back({tree, 1});
    while (!pending.empty()) {
        auto [n, depth] = pending.back();
        pending.pop_back();
        if (depth > max_tree_depth) return true;
        for (; n; n = n->next) {
            if (is_inner(n) && n->child) pending.push_back({n->child, depth + 1});
            // A delay call's arguments are walked as a level of their own.
            if ((n->code == DELAY_FUNCTION || n->code == MEMORY_FUNCTION) && n->next) {
                pending.push_back({n->next, depth + 1});
                break;
            }
        }
    }
    return false;
}

// Delay- and memory-kind calls keep their dynamic arguments under the PURE_DELAY node and
// the k further arguments (the built-in's extra count) behind it.
void rearrange_delay_call(model_hnd model, tag_parse_node *call)
{
    tag_parse_node *a = call->next;
    if (!a) return;
    normalise_chain(model, a);
    tag_sym_entry *fn = sym_entry(model, call->symbol);
    int k = fn ? static_cast<int>(fn->options) : 0;
    tag_parse_node *n = a;
    for (int i = 0; i < k && n && (n->code == ELIST || n->code == PURE_DELAY); i++) n = first_child(n);
    if (!n || n == a || (n->code != ELIST && n->code != SELIST)) return;
    tag_parse_node *m = skip_ignored(n->next);
    if (!m) return;
    a->next = a->child;
    a->child = n->child;
    n->code = m->code;
    n->next = m->next;
    n->child = m->child;
}

// Normalises n and its next chain.
void normalise_chain(model_hnd model, tag_parse_node *n)
{
    while (n) {
        if (n->code == DELAY_FUNCTION || n->code == MEMORY_FUNCTION) {
            rearrange_delay_call(model, n);
            return;
        }
        if (is_inner(n) && n->child) {
            if (is_list_item(n->child)) n->child = reverse_list(n->child);
            else normalise_chain(model, n->child);
        }
        if (is_list_item(n->next)) {
            n->next = reverse_list(n->next);
            return;
        }
        n = n->next;
    }
}

// --- copying ---

// An equation's nodes and literal texts, copied before its record is taken: the copy tells
// the record's size, so the tree is walked once for both. A LITERAL node's 8 bytes hold the
// index of its text in texts until the copy is placed in its record.
struct tag_tree_copy {
    std::vector<tag_expr_node> nodes;
    std::vector<char> texts;
    std::vector<uint32_t> literal_nodes;  // indices of the LITERAL nodes
    uint32_t unwritten_empties = 0;       // literal lists left out: their empty text keeps its byte
    bool too_wide = false;                // a next link would not fit the node's 16 bits

    // The record's bytes: the header, the nodes and the texts.
    uint64_t record_bytes() const
    {
        return (static_cast<uint64_t>(nodes.size()) - 1) * 12 + 32 + texts.size() + unwritten_empties;
    }
};

// The arguments of a call, in order (the grammar nests them as ELIST(ELIST(a, b), c)).
void flatten_arguments(tag_parse_node *args, std::vector<tag_parse_node *> &out)
{
    args = skip_ignored(args);
    if (!args) return;
    if (args->code == ELIST) {
        flatten_arguments(args->child, out);
        if (tag_parse_node *e = skip_ignored(args->next)) out.push_back(e);
    } else {
        out.push_back(args);
    }
}

// The LITERAL nodes in front of the arguments of a literal-argument call, its code
// checked already.
[[gnu::noinline]] uint32_t literal_call_list_length(const tag_parse_node *call)
{
    std::vector<tag_parse_node *> args;
    flatten_arguments(call->next, args);
    return args.size() > 1 ? static_cast<uint32_t>(args.size()) : 0;
}

// LITERAL nodes written in front of the arguments of a literal-argument call: one per
// argument, none for a single argument. The copy asks it of every node, and almost none
// is such a call: that answer takes no call.
inline uint32_t literal_list_length(const tag_parse_node *call)
{
    return is_literal_call(call->code) ? literal_call_list_length(call) : 0;
}

void set_text_index(tag_tree_copy &copy, uint32_t node, uint32_t text)
{
    expr_node_set_literal_offset(&copy.nodes[node], text);
    copy.literal_nodes.push_back(node);
}

uint32_t copy_text(tag_tree_copy &copy, const char *text)
{
    auto at = static_cast<uint32_t>(copy.texts.size());
    if (!text) text = "";
    copy.texts.insert(copy.texts.end(), text, text + strlen(text) + 1);
    return at;
}

constexpr uint32_t no_node = UINT32_MAX;

uint32_t copy_chain(tag_tree_copy &copy, const tag_parse_node *tree, bool literal_lists);

// The copied argument nodes of a call, in order, from the copy of its ELIST nesting.
void flatten_copied(tag_expr_node *n, std::vector<tag_expr_node *> &out)
{
    n = skip_ignored_nodes(n);
    if (!n) return;
    if (expr_node_code(n) == ELIST) {
        flatten_copied(node_child(n), out);
        if (tag_expr_node *e = node_next(n)) out.push_back(e);
    } else {
        out.push_back(n);
    }
}

// Copies n; false when its next chain is copied already (through a literal list).
bool copy_one(tag_tree_copy &copy, const tag_parse_node *n, bool literal_lists)
{
    auto at = static_cast<uint32_t>(copy.nodes.size());
    copy.nodes.push_back(tag_expr_node{});
    copy.nodes[at].code = static_cast<uint16_t>(n->code);
    if (is_inner(n)) {
        if (n->child) {
            uint32_t child = copy_chain(copy, n->child, literal_lists);
            copy.nodes[at].child = static_cast<int32_t>(child - at);
        }
    } else if (n->code == LITERAL) {
        set_text_index(copy, at, copy_text(copy, n->text));
    } else {
        copy.nodes[at].payload = n->symbol;
    }

    uint32_t list = literal_list_length(n);
    if (list && !literal_lists) copy.unwritten_empties++;
    if (!list || !literal_lists) return true;
    // The call's next chain runs through its LITERAL list into the arguments.
    copy.nodes[at].next = 1;
    auto first_literal = static_cast<uint32_t>(copy.nodes.size());
    for (uint32_t i = 0; i < list; i++) {
        tag_expr_node lit{};
        lit.code = LITERAL;
        lit.next = 1;
        copy.nodes.push_back(lit);
    }
    uint32_t args = copy_chain(copy, n->next, literal_lists);
    auto empty = static_cast<uint32_t>(copy.texts.size());
    copy.texts.push_back('\0');
    std::vector<tag_expr_node *> copied;
    if (args != no_node) flatten_copied(&copy.nodes[args], copied);
    for (uint32_t i = 0; i < list; i++) {
        bool is_literal = i < copied.size() && expr_node_code(copied[i]) == LITERAL;
        auto text = static_cast<uint32_t>(is_literal ? expr_node_literal_offset(copied[i]) : empty);
        set_text_index(copy, first_literal + i, text);
    }
    return false;
}

// Copies the chain from tree; the index of its first node, or no_node for none.
uint32_t copy_chain(tag_tree_copy &copy, const tag_parse_node *tree, bool literal_lists)
{
    uint32_t first = no_node;
    uint32_t previous = no_node;
    for (const tag_parse_node *n = tree; n; n = n->next) {
        auto at = static_cast<uint32_t>(copy.nodes.size());
        if (previous != no_node) {
            if (at - previous > INT16_MAX) copy.too_wide = true;
            copy.nodes[previous].next = static_cast<int16_t>(at - previous);
        }
        if (first == no_node) first = at;
        previous = at;
        if (!copy_one(copy, n, literal_lists)) break;
    }
    return first;
}

// The copy of tree, in a buffer that keeps its memory from one equation to the next.
tag_tree_copy &copy_tree(const tag_parse_node *tree, bool literal_lists)
{
    thread_local tag_tree_copy copy;
    // a rare huge equation (a lookup of a million points) does not keep its memory for the
    // thread's life: what ordinary ones need is kept, the rest given back
    constexpr size_t kept_nodes = size_t{1} << 16;
    if (copy.nodes.capacity() > kept_nodes || copy.texts.capacity() > 16 * kept_nodes) copy = tag_tree_copy{};
    copy.nodes.clear();
    copy.texts.clear();
    copy.literal_nodes.clear();
    copy.unwritten_empties = 0;
    copy.too_wide = false;
    copy_chain(copy, tree, literal_lists);
    return copy;
}

// Writes the copy at parse_state.node_cursor, its texts right behind the nodes from
// parse_state.literal_cursor, and moves both on; the first node written, or null for none.
tag_expr_node *place_copy(tag_tree_copy &copy)
{
    tag_expr_node *first = parse_state.node_cursor;
    char *texts = parse_state.literal_cursor;
    for (uint32_t at : copy.literal_nodes) {
        int64_t text = expr_node_literal_offset(&copy.nodes[at]);
        expr_node_set_literal_offset(&copy.nodes[at], texts + text - reinterpret_cast<char *>(first + at));
    }
    if (!copy.nodes.empty()) memcpy(first, copy.nodes.data(), copy.nodes.size() * sizeof(tag_expr_node));
    if (!copy.texts.empty()) memcpy(texts, copy.texts.data(), copy.texts.size());
    parse_state.node_cursor += copy.nodes.size();
    parse_state.literal_cursor += copy.texts.size();
    return copy.nodes.empty() ? nullptr : first;
}

tag_expr_node *copy_checked(model_hnd model, const tag_parse_node *tree, bool literal_lists)
{
    if (!tree) {
        uint32_t sym = text_path.docprint_line_tag;
        report(0, msg_error, "Working on equation for %s", sym ? symbol_display_name(model, sym, 0) : "?");
        report(0, msg_box_internal, "copy_node called with a NULL node");
        return nullptr;
    }
    return place_copy(copy_tree(tree, literal_lists));
}

// --- the variable's attributes ---

uint32_t symbol_group(model_hnd model, uint32_t sym) { return sym_entry(model, sym)->group; }

void settle_group(model_hnd model, uint32_t var)
{
    tag_model_block *mb = model_head(model);
    uint32_t group = symbol_group(model, var);
    uint32_t current = current_group();
    if (!group || !current || group == mb->root_group || group == current) {
        if (current) sym_entry(model, var)->group = current;
        return;
    }
    report(0, msg_warning, GetResourceString(msg_group_conflict), symbol_display_name(model, var, 0),
           symbol_display_name(model, group, 0), symbol_display_name(model, current, 0));
}

void settle_type(model_hnd model, uint32_t var, int top_code)
{
    tag_sym_entry *e = sym_entry(model, var);
    if (top_code == EXG || top_code == DATA_EQ || top_code == EXG_DYNAMIC) {
        if (e->type == EXG && (e->flags & data_mode_mask) != (parse_state.data_flags & data_mode_mask)) {
            report(0, msg_error, GetResourceString(msg_data_mode_conflict), symbol_display_name(model, var, 0));
            e = sym_entry(model, var);
            parse_state.syntax_error_code = parse_state.reported_error_code = code_data_mode_conflict;
        } else {
            e->flags = static_cast<uint16_t>((e->flags & ~data_mode_mask) | (parse_state.data_flags & data_mode_mask));
        }
        e->type = EXG;
    } else if (top_code == FVAR || top_code == EQUIVALENCE) {
        e->type = FVAR;
    } else {
        e->type = 0;
    }
    e->flags &= static_cast<uint16_t>(~sym_flag_kind_set);
}

// A subscript range first met inside brackets holds a two-node placeholder equation until
// its definition comes; the definition replaces it.
void drop_range_placeholder(model_hnd model, uint32_t var)
{
    tag_sym_entry *e = sym_entry(model, var);
    bool marked = (e->flags & sym_flag_placeholder_eq) ||
                  ((e->flags & sym_flag_range_placeholder) && e->type == FVAR);
    if (!marked || !e->first_equation) return;
    tag_expr_node *node = equation_nodes(model, e->first_equation);
    if (!node || expr_node_code(node) != FVAR) return;
    tag_model_block *mb = model_head(model);
    uint32_t old = e->first_equation;
    uint32_t next = equation_record(model, old)->next;
    hblk_heap_free(mb->equation_heap, old);
    e = sym_entry(model, var);
    e->first_equation = next;
    e->flags &= static_cast<uint16_t>(~(sym_flag_placeholder_eq | sym_flag_range_placeholder));
}

void link_equation(model_hnd model, uint32_t var, uint32_t rec)
{
    tag_sym_entry *e = sym_entry(model, var);
    if (!e->first_equation) {
        e->first_equation = rec;
        e->flags &= static_cast<uint16_t>(~sym_flag_redefine);
        return;
    }
    uint32_t last = e->first_equation;
    while (equation_record(model, last)->next) last = equation_record(model, last)->next;
    equation_record(model, last)->next = rec;
}

void build_input_list(tag_parse_node *top, uint32_t var)
{
    std::vector<uint32_t> inputs{var};
    for (tag_parse_node *n = skip_ignored(top->next); n; n = skip_ignored(n->next))
        if (n->code != NUMBER) inputs.push_back(n->symbol);
    if (parse_state.buffers.input_list) sized_free(parse_state.buffers.input_list);
    else hold_parse_buffers();
    parse_state.buffers.input_list = static_cast<uint32_t *>(sized_alloc((inputs.size() + 1) * sizeof(uint32_t)));
    memcpy(parse_state.buffers.input_list, inputs.data(), inputs.size() * sizeof(uint32_t));
    parse_state.extra_equations_mode = 1;
}

// Units inside a macro: the entry keeps a node copy of the expression in a record of its own.
uint32_t copy_units_nodes(model_hnd model, tag_parse_node *units)
{
    tag_tree_copy &copy = copy_tree(units, false);
    uint32_t rec = hblk_heap_alloc(model_head(model)->equation_heap, static_cast<uint32_t>(copy.record_bytes()), 1, 0);
    if (!rec) return 0;
    parse_state.node_cursor = equation_nodes(model, rec);
    parse_state.literal_cursor = reinterpret_cast<char *>(parse_state.node_cursor + copy.nodes.size());
    place_copy(copy);
    return rec;
}

void settle_units(model_hnd model, uint32_t var, tag_parse_node *units, const float range[3], bool in_macro)
{
    tag_macro_entry *entry = in_macro ? macro_entry(var) : nullptr;
    if (in_macro && !entry) return;
    if (!in_macro) {
        tag_sym_entry *e = sym_entry(model, var);
        if (!e->units && !e->units_text) {
            e->range_min = range[0];
            e->range_max = range[1];
            e->range_step = range[2];
        }
    }
    uint32_t units_start = parse_state.token_log_units_start;
    if (!units) {
        if (in_macro) {
            if (units_start && !entry->units_text) entry->units_text = store_equation_text(model, units_start, 1);
            return;
        }
        tag_sym_entry *e = sym_entry(model, var);
        if (units_start && !e->units && !e->units_text) {
            uint32_t text = store_equation_text(model, units_start, 1);
            sym_entry(model, var)->units_text = text;
        }
        return;
    }
    if (in_macro) {
        uint32_t text = units_start ? store_equation_text(model, units_start, 1) : 0;
        uint32_t nodes = copy_units_nodes(model, units);
        entry = macro_entry(var);
        entry->units_text = text;
        entry->units_nodes = nodes;
        entry->range_min = range[0];
        entry->range_max = range[1];
        return;
    }
    if (sym_entry(model, var)->units) {
        if (session_preferences().verbose_messages)
            report(0, msg_warning, GetResourceString(msg_units_twice), symbol_display_name(model, var, 0));
        return;
    }
    uint32_t text = units_start ? store_equation_text(model, units_start, 1) : 0;
    uint32_t record = units_from_expression(model, units);
    tag_sym_entry *e = sym_entry(model, var);
    e->units_text = text;
    e->units = record;
}

}  // namespace

int store_parsed_equation(tag_parse_node *first, tag_parse_node *top, tag_parse_node *units, const float range[3])
{
    model_hnd model = parse_state.model;
    if (!model_head(model)) return -1;

    // Comments written in front of the equation are stored with it: the chain that stood
    // before the root now leads to the equation node.
    tag_parse_node *tree = top;
    if (first && first->code == COMMENT) {
        tag_parse_node *last = first;
        while (last->next && last->next->code == COMMENT) last = last->next;
        last->next = top;
        tree = first;
    }
    top = skip_ignored(top);
    if (!top || top->code == 0) {
        report(0, msg_box_internal, "A - node without a first expression RLE");
        return -1;
    }

    bool in_macro = parse_state.in_macro != 0;
    bool header = top->code == MACRO;
    uint32_t var;
    if (top->code == FVAR || top->code == EQUIVALENCE) {
        var = top->symbol;
        parse_state.subscript_change = 2;
    } else if (header) {
        var = macro_name_symbol();
        if (top->symbol != var) {
            report(0, msg_box_internal, "The MACRO name is not the first list entry");
            return -1;
        }
        if (var && sym_entry(model, var)->first_equation) {
            report(0, msg_error, GetResourceString(msg_macro_defined_twice), symbol_display_name(model, var, 0));
            return -1;
        }
    } else {
        tag_parse_node *left = first_child(top);
        if (left && left->code == EXCEPT) left = first_child(left);
        var = left ? left->symbol : 0;
    }
    if (!in_macro && var && sym_entry(model, var)->type == TIME_BASE) {
        report(0, msg_error, "%s", GetResourceString(msg_time_equation));
        return -1;
    }
    text_path.docprint_line_tag = var;

    if (top->code == A_FUNCTION_OF) build_input_list(top, var);

    bool body = in_macro && !header;
    if (body) {
        note_macro_entry_defined(static_cast<int>(var));
        note_macro_call_outputs(tree);
        if (tag_macro_entry *entry = macro_entry(var)) entry->data_modes = parse_state.data_flags;
    } else {
        if (!var) {
            report(0, msg_box_internal, "Got a zero symbol in nodelist");
            return -1;
        }
        settle_group(model, var);
        settle_type(model, var, top->code);
    }

    if (tree_too_deep(tree)) {
        report(0, msg_error, GetResourceString(msg_equation_too_large),
               body ? "?" : symbol_display_name(model, var, 0));
        return -1;
    }
    normalise_chain(model, tree);

    tag_tree_copy &copy = copy_tree(tree, true);
    uint64_t bytes = copy.record_bytes();
    if (bytes >= max_equation_record_bytes || copy.too_wide) {
        report(0, msg_error, GetResourceString(msg_equation_too_large),
               body ? "?" : symbol_display_name(model, var, 0));
        return -1;
    }

    if (!in_macro) drop_range_placeholder(model, var);

    tag_model_block *mb = model_head(model);
    uint32_t rec = hblk_heap_alloc(mb->equation_heap, static_cast<uint32_t>(bytes), 1, 0);
    if (!rec) return -1;
    uint32_t text = store_equation_text(model, 0, 0);
    tag_eq_rec *record = equation_record(model, rec);
    record->text = text;
    record->line = text_path.input_kind == 1 ? static_cast<uint32_t>(parse_state.equation_line) : 0;

    if (header) {
        tag_sym_entry *e = sym_entry(model, var);
        e->first_equation = rec;
        e->type = MACRO;
    } else if (body) {
        if (tag_macro_entry *entry = macro_entry(var)) entry->equation = rec;
    } else {
        link_equation(model, var, rec);
    }

    parse_state.node_cursor = equation_nodes(model, rec);
    parse_state.literal_cursor = reinterpret_cast<char *>(parse_state.node_cursor + copy.nodes.size());
    place_copy(copy);

    settle_units(model, var, units, range, in_macro);
    return 0;
}

tag_expr_node *copy_node(model_hnd model, const tag_parse_node *tree) { return copy_checked(model, tree, false); }

tag_expr_node *copy_node_with_literal_list(model_hnd model, const tag_parse_node *tree)
{
    return copy_checked(model, tree, true);
}

int pair_lookup_numbers(tag_parse_node *list)
{
    // The grammar's chain starts with the number written last.
    std::vector<tag_parse_node *> numbers;
    for (tag_parse_node *n = skip_ignored(list); n; n = skip_ignored(n->next))
        if (n->code == NUMBER) numbers.push_back(n);
    size_t count = numbers.size();
    if (count % 2) return code_odd_lookup;
    std::vector<float> values(count);
    for (size_t i = 0; i < count; i++) values[i] = numbers[count - 1 - i]->number;
    for (size_t i = 0; i < count / 2; i++) {
        numbers[count - 1 - 2 * i]->number = values[i];
        numbers[count - 2 - 2 * i]->number = values[count / 2 + i];
    }
    return 0;
}

int tree_has_dimension_marker(const tag_parse_node *tree)
{
    for (const tag_parse_node *n = tree; n; n = n->next) {
        if (n->code == SNLIST) return 1;
        if (is_inner(n) && tree_has_dimension_marker(n->child)) return 1;
    }
    return 0;
}

void set_data_equals_token()
{
    unsigned char *log = reinterpret_cast<unsigned char *>(parse_state.buffers.token_log);
    if (!log) return;
    unsigned char *limit = log + parse_state.token_log_length;
    for (unsigned char *p = log; p < limit;) {
        if (*p == EQUALS) {
            *p = DATA_EQ;
            return;
        }
        // The parts of the log are separated by 0 bytes, which step as one byte here.
        int step = *p ? stored_token_length(p) : 1;
        p += step ? step : 1;
    }
}
