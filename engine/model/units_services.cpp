// Units lists, their normalising and interning, the units of Time, the preparation of
// units work on a model and the units of a macro entry at one call.
#include "engine/model/units_services.h"

#include <cstring>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

constexpr int initial_list_room = 12;
constexpr int list_growth = 10;
constexpr int msg_time_step_units = 444;
constexpr int8_t expansion_quiet_level = 20;

// Names that mean "no units" unless the model's equivalences say otherwise.
constexpr const char *builtin_dimensionless[] = {"-DIMENSIONLESS", "-DIM", "-DMNL", "-1", "-FRACTION"};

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
        uint32_t sym = units_record_symbols(units_record(model, rec_off))[i];
        units_lists_add(lists, i < n ? side : 1 - side, sym);
    }
}

// The declared units record of a variable, or 0 when it has none.
uint32_t declared_units(model_hnd model, uint32_t sym)
{
    tag_sym_entry *entry = sym_entry(model, sym);
    return entry ? entry->units : 0;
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
        uint32_t rec = declared_units(model, node->payload);
        if (!rec) return false;
        add_record(lists, model, rec, side);
        return true;
    }
    case NUMBER: return true;
    case LEFT_PAREN: return add_expression_units(lists, model, node_child(node), side);
    case TIMES:
        return add_expression_units(lists, model, node_child(node), side) &&
               add_expression_units(lists, model, node_next(node), side);
    case DIVIDE:
        return add_expression_units(lists, model, node_child(node), side) &&
               add_expression_units(lists, model, node_next(node), 1 - side);
    default: return false;
    }
}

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
        if (!ctx->macro || k >= ctx->macro->entries || !ctx->bound || !ctx->binding) return false;
        if (ctx->binding[k] >= 0) {
            uint32_t rec = declared_units(model, ctx->bound[k]);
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
        if (length > 1 && name[length - 1] == '$') {
            // a model variable's units, named in the units name space with a trailing "$"
            char *plain = scratch_strdup(name[0] == '-' ? name + 1 : name);
            plain[strlen(plain) - 1] = '\0';
            uint32_t sym = find_symbol(model, plain, 0);
            uint32_t rec = sym ? declared_units(model, sym) : 0;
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
    if (!node) return 0;
    switch (node->code) {
    case NAME: units_lists_add(lists, side, node->symbol); return 0;
    case TIMES:
    case MINUS:
        if (collect_units_symbols(lists, node->child, side) < 0) return -1;
        return collect_units_symbols(lists, node->next, side);
    case DIVIDE:
        if (collect_units_symbols(lists, node->child, side) < 0) return -1;
        return collect_units_symbols(lists, node->next, 1 - side);
    case LEFT_PAREN: return collect_units_symbols(lists, node->child, side);
    default: report(0, msg_box_internal, "\nBad units node"); return -1;
    }
}

tag_units_lists *normalise_units_lists(tag_units_lists *lists, int drop_dimensionless)
{
    if (drop_dimensionless && GV.dimensionless_unit) {
        lists->n_numerator = remove_value(lists->numerator, lists->n_numerator, GV.dimensionless_unit);
        lists->n_denominator = remove_value(lists->denominator, lists->n_denominator, GV.dimensionless_unit);
    }
    sort_side(lists->numerator, lists->n_numerator);
    sort_side(lists->denominator, lists->n_denominator);
    // Both sides sorted: one merge walk finds the pairs to cancel.
    int i = 0, j = 0, wn = 0, wd = 0;
    while (i < lists->n_numerator || j < lists->n_denominator) {
        if (i < lists->n_numerator && j < lists->n_denominator && lists->numerator[i] == lists->denominator[j]) {
            i++;
            j++;
        } else if (j >= lists->n_denominator || (i < lists->n_numerator && lists->numerator[i] < lists->denominator[j])) {
            lists->numerator[wn++] = lists->numerator[i++];
        } else {
            lists->denominator[wd++] = lists->denominator[j++];
        }
    }
    lists->n_numerator = wn;
    lists->n_denominator = wd;
    return lists;
}

uint32_t units_record_intern(model_hnd model, const tag_units_lists *lists)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->units_block) return 0;
    int n = lists->n_numerator, d = lists->n_denominator;
    for (uint32_t off = units_list_first(model); off; off = units_record(model, off)->next) {
        tag_units_rec *rec = units_record(model, off);
        if (rec->numerator_count != n || rec->denominator_count != d) continue;
        const uint32_t *symbols = units_record_symbols(rec);
        if (memcmp(symbols, lists->numerator, sizeof(uint32_t) * n) == 0 &&
            memcmp(symbols + n, lists->denominator, sizeof(uint32_t) * d) == 0)
            return off;
    }
    tag_hblk_head **block = head->units_block;
    uint32_t off = hblk_append(block, 8 + 4 * static_cast<uint32_t>(n + d), 0);
    uint32_t *words = hblk_ptr(block, 0);
    tag_units_rec *rec = reinterpret_cast<tag_units_rec *>(words + off);
    rec->next = words[units_list_head_word];
    rec->numerator_count = static_cast<int16_t>(n);
    rec->denominator_count = static_cast<int16_t>(d);
    memcpy(units_record_symbols(rec), lists->numerator, sizeof(uint32_t) * n);
    memcpy(units_record_symbols(rec) + n, lists->denominator, sizeof(uint32_t) * d);
    words[units_list_head_word] = off;
    return off;
}

// --- model-wide preparation ---

void set_time_units(model_hnd model)
{
    char name[] = "TIME STEP";
    uint32_t time_step = find_symbol(model, name, 0);
    uint32_t rec_off = declared_units(model, time_step);
    if (!rec_off) return;
    tag_units_rec *rec = units_record(model, rec_off);
    if (rec->numerator_count <= 1 && rec->denominator_count == 0) {
        char time_name[] = "Time";
        uint32_t time = GV.time_symbol ? GV.time_symbol : find_symbol(model, time_name, 0);
        if (tag_sym_entry *entry = sym_entry(model, time)) entry->units = rec_off;
    } else {
        report(0, msg_error, GetResourceString(msg_time_step_units), units_text(model, rec_off));
    }
}

void units_of_all_equations(model_hnd model, int strict)
{
    tag_model_block *head = model_head(model);
    if (!head) return;
    if (strict) GV.units_strict = (head->model_options & model_option_strict_units) != 0;
    GV.dimensionless_unit = 0;
    for (const char *name : builtin_dimensionless) {
        char *text = scratch_strdup(name);
        uint32_t sym = find_symbol(model, text, 0);
        if (sym && sym_entry(model, sym)->type == UNITS) {
            GV.dimensionless_unit = sym;
            break;
        }
    }
    GV.time_unit = 0;
    char time_step_name[] = "TIME STEP";
    uint32_t rec_off = declared_units(model, find_symbol(model, time_step_name, 0));
    if (tag_units_rec *rec = units_record(model, rec_off); rec && rec->numerator_count > 0)
        GV.time_unit = units_record_symbols(rec)[0];
}

uint32_t units_record_for_expansion(const tag_expansion_ctx *ctx, const tag_expr_node *units_nodes)
{
    if (!ctx || !units_nodes || !model_head(ctx->model)) return 0;
    model_hnd model = ctx->model;
    int8_t saved_quiet = engine_preferences.message_quiet_level;
    engine_preferences.message_quiet_level = expansion_quiet_level;
    int32_t errors = GV.message_counts[msg_error] + GV.message_counts[msg_box_internal];
    tag_units_lists lists;
    units_lists_init(&lists);
    uint32_t rec = 0;
    bool determined = collect_call_units(&lists, ctx, units_nodes, 0);
    if (determined && errors == GV.message_counts[msg_error] + GV.message_counts[msg_box_internal]) {
        normalise_units_lists(&lists, 0);
        rec = units_record_intern(model, &lists);
    }
    units_lists_free(&lists);
    engine_preferences.message_quiet_level = saved_quiet;
    return rec;
}
