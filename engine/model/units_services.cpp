// Units lists, their normalising and interning, the units of Time, the preparation of
// units work on a model and the units of a macro entry at one call.
#include "engine/model/units_services.h"

#include <cstring>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_equivalences.h"
#include "engine/model/units_records.h"
#include "engine/model/units_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/message_tally.h"

// Turns units expressions into sorted, cancelled lists of unit symbols and stores each distinct
// pair of lists once per model, so that equal units share one record offset. A walk over the nodes
// fills a tag_units_lists, normalising sorts and cancels it, and interning finds or makes the
// record. The thread's units_state carries the dimensionless unit that normalising can drop, so
// units_of_all_equations has to run before lists are normalised with dropping on. Macro calls take
// the same path through units_record_for_expansion, with call arguments put in place of the
// macro's unit entries.
thread_local constinit tag_units_state units_state{};

namespace {

constexpr int initial_list_room = 12;
constexpr int list_growth = 10;
constexpr int8_t expansion_quiet_level = 20;

// Names that mean "no units" unless the model's equivalences say otherwise.
constexpr const char *builtin_dimensionless[] = {"-DIMENSIONLESS", "-DIM", "-DMNL", "-1", "-FRACTION"};

// Sorts in place and ascending by symbol offset, not by name. The gap halves down to 1, so 5
// entries are passed with gaps 2 and 1; with 0 or 1 entries the first gap is 0 and nothing is
// touched.
void sort_side(uint32_t *list, int n)
{
    // a shell sort: the lists are short and mostly in order already
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; i++)
            for (int j = i - gap; j >= 0 && list[j] > list[j + gap]; j -= gap) {
                uint32_t t = list[j];
                list[j] = list[j + gap];
                list[j + gap] = t;
            }
}

// Drops every occurrence of value in place and returns the new count. The write index never passes
// the read index, so no entry is overwritten before it is read, and the survivors keep their
// order.
int remove_value(uint32_t *list, int n, uint32_t value)
{
    int w = 0;
    for (int r = 0; r < n; r++)
        if (list[r] != value) list[w++] = list[r];
    return w;
}

// Adds the symbols of a units record, numerator to side and denominator to the other.
void add_record(tag_units_lists *lists, model_hnd model, uint32_t rec_off, int side)
{
    tag_units_rec *rec = units_record(model, rec_off);
    int n = rec->numerator_count, d = rec->denominator_count;
    for (int i = 0; i < n + d; i++) {
        // A record holds its numerator symbols first and its denominator symbols straight after,
        // so the index alone tells the side. A record of 1 over 2 symbols added to side 1 puts the
        // first symbol in the denominator and the other two in the numerator.
        uint32_t sym = units_record_symbols(units_record(model, rec_off))[i];
        units_lists_add(lists, i < n ? side : 1 - side, sym);
    }
}

// The declared units record of a variable, or 0 when it has none.
uint32_t declared_record(model_hnd model, uint32_t sym)
{
    tag_sym_entry *entry = sym_entry(model, sym);
    // a macro's units word holds its macro record, no units record
    return entry && entry->type != MACRO ? entry->units : 0;
}

// Adds the units of an argument expression; false when they cannot be determined. Only
// the forms whose units follow from names alone are known here: names, numbers,
// parentheses, products and quotients.
bool add_expression_units(tag_units_lists *lists, model_hnd model, const tag_expr_node *node, int side)
{
    node = skip_ignored_nodes(node);
    if (!node) return false;
    switch (expr_node_code(node)) {
    case NAME:
    case VARIABLE: {
        uint32_t rec = declared_record(model, node->payload);
        if (!rec) return false;
        add_record(lists, model, rec, side);
        return true;
    }
    // A number adds no symbol yet counts as determined, so 2 * x has the units of x.
    case NUMBER: return true;
    case LEFT_PAREN: return add_expression_units(lists, model, node_child(node), side);
    // An operator's left operand is its child and its right operand is its next node. When the
    // right one fails, the symbols of the left one are already in the lists, so lists left by a
    // false result must not be used.
    case TIMES:
        return add_expression_units(lists, model, node_child(node), side) &&
               add_expression_units(lists, model, node_next(node), side);
    case DIVIDE:
        return add_expression_units(lists, model, node_child(node), side) &&
               add_expression_units(lists, model, node_next(node), 1 - side);
    default: return false;
    }
}

// Walks the macro entry's own units expression, where a NAME is a unit, unlike
// add_expression_units, where a NAME is a variable whose declared units are looked up. A missing
// node makes the result undetermined, not dimensionless.
bool collect_call_units(tag_units_lists *lists, const tag_expansion_ctx *ctx, const tag_expr_node *node, int side)
{
    node = skip_ignored_nodes(node);
    if (!node) return false;
    model_hnd model = ctx->model;
    switch (expr_node_code(node)) {
    case TIMES:
        return collect_call_units(lists, ctx, node_child(node), side) &&
               collect_call_units(lists, ctx, node_next(node), side);
    case DIVIDE:
        return collect_call_units(lists, ctx, node_child(node), side) &&
               collect_call_units(lists, ctx, node_next(node), 1 - side);
    case LEFT_PAREN: return collect_call_units(lists, ctx, node_child(node), side);
    case MACROUNIT: {
        uint32_t k = node->payload;
        // The entry number indexes both bound and binding, so it is checked against the macro's
        // entry count before either is read.
        if (!ctx->macro || k >= ctx->macro->entries || !ctx->bound || !ctx->binding) return false;
        // The sign of binding[k] says how to read bound[k]: from 0 up it is a symbol offset, below
        // 0 it is the position of the argument's node within the nodes of the calling equation.
        if (ctx->binding[k] >= 0) {
            uint32_t rec = declared_record(model, ctx->bound[k]);
            if (!rec) return false;
            add_record(lists, model, rec, side);
            return true;
        }
        const tag_expr_node *argument = equation_nodes(model, ctx->eq_off);
        return argument && add_expression_units(lists, model, argument + ctx->bound[k], side);
    }
    case NAME: {
        const char *name = symbol_name_text(model, node->payload);
        size_t length = name ? strlen(name) : 0;
        // A lone "$" fails the length test and is added as an ordinary unit symbol.
        if (length > 1 && name[length - 1] == '$') {
            // a model variable's units, named in the units name space with a trailing "$"
            char *plain = scratch_strdup(name[0] == '-' ? name + 1 : name);
            // The copy is cut, not the symbol's own name: "-Sales$" skips its leading "-" and
            // loses its "$", so "Sales" is looked up.
            plain[strlen(plain) - 1] = '\0';
            uint32_t sym = find_symbol(model, plain, 0);
            uint32_t rec = sym ? declared_record(model, sym) : 0;
            if (!rec) return false;
            add_record(lists, model, rec, side);
            return true;
        }
        units_lists_add(lists, side, node->payload);
        return true;
    }
    default: report(0, msg_box_internal, "\nBad units node"); return false;
    }
}

}  // namespace

// --- lists ---

void units_lists_init(tag_units_lists *lists)
{
    lists->capacity = initial_list_room;
    lists->numerator = static_cast<uint32_t *>(sized_alloc(sizeof(uint32_t) * initial_list_room));
    lists->denominator = static_cast<uint32_t *>(sized_alloc(sizeof(uint32_t) * initial_list_room));
    lists->n_numerator = lists->n_denominator = 0;
}

void units_lists_free(tag_units_lists *lists)
{
    sized_free(lists->numerator);
    sized_free(lists->denominator);
    lists->numerator = lists->denominator = nullptr;
    lists->n_numerator = lists->n_denominator = lists->capacity = 0;
}

void units_lists_add(tag_units_lists *lists, int side, uint32_t sym)
{
    int32_t *count = side ? &lists->n_denominator : &lists->n_numerator;
    // One capacity serves both sides, so both arrays grow even when only one is full: a 13th
    // numerator symbol takes both from 12 to 22. Pointers to either array taken before a call may
    // be stale after it.
    if (*count >= lists->capacity) {
        int32_t longer = lists->n_numerator > lists->n_denominator ? lists->n_numerator : lists->n_denominator;
        int32_t room = longer + list_growth;
        lists->numerator = static_cast<uint32_t *>(sized_realloc(lists->numerator, sizeof(uint32_t) * room));
        lists->denominator = static_cast<uint32_t *>(sized_realloc(lists->denominator, sizeof(uint32_t) * room));
        lists->capacity = room;
    }
    (side ? lists->denominator : lists->numerator)[(*count)++] = sym;
}

int collect_units_symbols(tag_units_lists *lists, const tag_parse_node *node, int side)
{
    while (node && (node->code == COMMENT || node->code == VIGNORE)) node = node->next;
    // An empty expression is a success that adds nothing.
    if (!node) return 0;
    switch (node->code) {
    case NAME: units_lists_add(lists, side, node->symbol); return 0;
    case TIMES:
    case MINUS:
        if (collect_units_symbols(lists, node->child, side) < 0) return -1;
        return collect_units_symbols(lists, node->next, side);
    case DIVIDE:
        if (collect_units_symbols(lists, node->child, side) < 0) return -1;
        // The side flips at each nested quotient: a / (b / c) puts a and c in the numerator and b
        // in the denominator.
        return collect_units_symbols(lists, node->next, 1 - side);
    case LEFT_PAREN: return collect_units_symbols(lists, node->child, side);
    default: report(0, msg_box_internal, "\nBad units node"); return -1;
    }
}

void normalise_unit_symbols(uint32_t *numerator, int32_t *n_numerator, uint32_t *denominator,
                            int32_t *n_denominator, int drop_dimensionless)
{
    if (drop_dimensionless && units_state.dimensionless_unit) {
        *n_numerator = remove_value(numerator, *n_numerator, units_state.dimensionless_unit);
        *n_denominator = remove_value(denominator, *n_denominator, units_state.dimensionless_unit);
    }
    // Sorting is needed twice over: the merge below finds pairs only in ordered lists, and
    // interning compares symbols position by position.
    sort_side(numerator, *n_numerator);
    sort_side(denominator, *n_denominator);
    // Both sides sorted: one merge walk finds the pairs to cancel.
    int i = 0, j = 0, wn = 0, wd = 0;
    // With numerator {3, 5, 5} and denominator {5, 8}, the 3 is kept, one 5 cancels against the
    // other side's 5, the second 5 stays because it is below 8, and the result is {3, 5} over {8}.
    // Writing in place works because neither write index can overtake its read index.
    while (i < *n_numerator || j < *n_denominator) {
        if (i < *n_numerator && j < *n_denominator && numerator[i] == denominator[j]) {
            i++;
            j++;
        } else if (j >= *n_denominator || (i < *n_numerator && numerator[i] < denominator[j])) {
            numerator[wn++] = numerator[i++];
        } else {
            denominator[wd++] = denominator[j++];
        }
    }
    *n_numerator = wn;
    *n_denominator = wd;
}

tag_units_lists *normalise_units_lists(tag_units_lists *lists, int drop_dimensionless)
{
    normalise_unit_symbols(lists->numerator, &lists->n_numerator, lists->denominator, &lists->n_denominator,
                           drop_dimensionless);
    return lists;
}

uint32_t units_record_intern(model_hnd model, const tag_units_lists *lists)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->units_block) return 0;
    int n = lists->n_numerator, d = lists->n_denominator;
    // The comparison depends on order, so lists that have not been normalised could give the same
    // units a second record.
    for (uint32_t off = units_list_first(model); off; off = units_record(model, off)->next) {
        tag_units_rec *rec = units_record(model, off);
        if (rec->numerator_count != n || rec->denominator_count != d) continue;
        const uint32_t *symbols = units_record_symbols(rec);
        // An empty list may be a null pointer, which memcmp must not be given.
        if ((n == 0 || memcmp(symbols, lists->numerator, sizeof(uint32_t) * n) == 0) &&
            (d == 0 || memcmp(symbols + n, lists->denominator, sizeof(uint32_t) * d) == 0))
            return off;
    }
    tag_hblk_head **block = head->units_block;
    // The 8 fixed bytes are the link word and the two 16-bit counts; 2 symbols over 2 take 24
    // bytes. The base pointer is fetched after the append, and off counts words from it.
    uint32_t off = hblk_append(block, 8 + 4 * static_cast<uint32_t>(n + d), 0);
    uint32_t *words = hblk_ptr(block, 0);
    tag_units_rec *rec = reinterpret_cast<tag_units_rec *>(words + off);
    // The new record takes over the old list head here, before the head word is pointed at it
    // below; the other order would lose the rest of the list.
    rec->next = words[units_list_head_word];
    rec->numerator_count = static_cast<int16_t>(n);
    rec->denominator_count = static_cast<int16_t>(d);
    if (n > 0) memcpy(units_record_symbols(rec), lists->numerator, sizeof(uint32_t) * n);
    if (d > 0) memcpy(units_record_symbols(rec) + n, lists->denominator, sizeof(uint32_t) * d);
    words[units_list_head_word] = off;
    return off;
}

// --- model-wide preparation ---

void set_time_units(model_hnd model)
{
    char name[] = "TIME STEP";
    uint32_t time_step = find_symbol(model, name, 0);
    uint32_t rec_off = declared_record(model, time_step);
    if (!rec_off) return;
    tag_units_rec *rec = units_record(model, rec_off);
    if (rec->numerator_count <= 1 && rec->denominator_count == 0) {
        uint32_t time = model_time_symbol(model);
        // Time shares TIME STEP's record by offset; no second record is made.
        if (tag_sym_entry *entry = sym_entry(model, time)) entry->units = rec_off;
    } else {
        report(0, msg_error, GetResourceString(msg_time_step_units), units_text(model, rec_off));
    }
}

void units_of_all_equations(model_hnd model, int allow_strict)
{
    tag_model_block *head = model_head(model);
    if (!head) return;
    units_state.units_strict = allow_strict && (head->model_options & model_option_strict_units) ? 1 : 0;

    // Every unit stands for itself until an equivalence line says otherwise.
    for (int32_t i = 0; head->sorted_symbols && i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        if (tag_sym_entry *entry = sym_entry(model, sym); entry && entry->name && entry->type == UNITS)
            entry->units = sym;
    }

    units_state.dimensionless_unit = 0;
    const char *packed = packed_units_equivalences(model);
    // The packed text is a run of classes, each a series of NUL-ended names closed by an empty
    // string; an empty string where a class should start ends the walk.
    for (const char *line = packed; line && *line;) {
        // The class is applied before the scan below, which moves line to the end of the class.
        uint32_t representative = apply_units_equivalence(model, line);
        bool names_dimensionless = false;
        for (; *line; line += strlen(line) + 1)
            if (compare_nocase(line[0] == '-' ? line + 1 : line, "Dimensionless") == 0) names_dimensionless = true;
        line++;  // the NUL that ends the class
        // If several classes name it, the last one that has a representative wins.
        if (names_dimensionless && representative) units_state.dimensionless_unit = representative;
    }
    if (!units_state.dimensionless_unit) {
        // The five names with their NULs take 39 bytes and the closing NUL makes 40; a longer list
        // of names must still fit the 64.
        char builtin_class[64];
        size_t used = 0;
        for (const char *name : builtin_dimensionless) {
            memcpy(builtin_class + used, name, strlen(name) + 1);
            used += strlen(name) + 1;
        }
        builtin_class[used] = '\0';
        units_state.dimensionless_unit = apply_units_equivalence(model, builtin_class);
    }

    units_state.time_unit = 0;
    char time_step_name[] = "TIME STEP";
    uint32_t rec_off = declared_record(model, find_symbol(model, time_step_name, 0));
    // This comes after the equivalences, because the representative is read from the words they
    // have set.
    if (tag_units_rec *rec = units_record(model, rec_off); rec && rec->numerator_count > 0)
        units_state.time_unit = unit_representative(model, units_record_symbols(rec)[0]);
}

uint32_t unit_representative(model_hnd model, uint32_t unit_sym)
{
    tag_model_block *head = model_head(model);
    tag_sym_entry *entry = sym_entry(model, unit_sym);
    if (!entry || entry->type != UNITS) return unit_sym;
    // For a UNITS symbol this word holds another symbol's offset, where for a variable it holds a
    // units record's offset.
    uint32_t rep = entry->units;
    // A record offset left by an older layout, or a stale word, is no representative.
    if (!rep || rep == unit_sym || rep < first_symbol_off || rep + sym_entry_words > head->head.curind) return unit_sym;
    tag_sym_entry *rep_entry = sym_entry(model, rep);
    // Only one step is followed, so the word must name the class's representative directly and not
    // another member.
    return rep_entry->name && rep_entry->type == UNITS ? rep : unit_sym;
}

uint32_t units_record_for_expansion(const tag_expansion_ctx *ctx, const tag_expr_node *units_nodes)
{
    if (!ctx || !units_nodes || !model_head(ctx->model)) return 0;
    model_hnd model = ctx->model;
    quiet_level_scope quiet(expansion_quiet_level);
    // The error counts are taken before the walk and compared after it, so an error counted on the
    // way gives 0 even if the walk itself succeeds.
    int32_t errors = message_count(msg_error) + message_count(msg_box_internal);
    tag_units_lists lists;
    units_lists_init(&lists);
    uint32_t rec = 0;
    bool determined = collect_call_units(&lists, ctx, units_nodes, 0);
    if (determined && errors == message_count(msg_error) + message_count(msg_box_internal)) {
        // Dimensionless symbols are kept here; only matching pairs cancel. Units that cancel
        // completely still get a record, with both counts 0, which differs from the 0 returned for
        // undetermined units.
        normalise_units_lists(&lists, 0);
        rec = units_record_intern(model, &lists);
    }
    // The lists can go on every path, since interning copies the symbols into the model's block.
    units_lists_free(&lists);
    return rec;
}
