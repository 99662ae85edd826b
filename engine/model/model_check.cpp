// The model check driver: the steps from a parsed model to one whose kinds, references,
// slots, run arrays, constants, lookups, slot kinds and evaluation order are settled, with
// the message position and equation dump that every step reports with.
#include "engine/model/model_check.h"

#include <algorithm>

#include "engine/model/check_state.h"
#include "engine/model/constant_values.h"
#include "engine/model/display_names.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/reference_checks.h"
#include "engine/model/slot_kinds.h"
#include "engine/model/parse_driver.h"
#include "engine/model/stored_text.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/model/uses_tables.h"
#include "engine/model/variable_kinds.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/model/edited_block.h"
#include "engine/model/parse_session.h"

tag_check_walk check_walk;

namespace {

constexpr int kind_time_base = 17;
constexpr int kind_error_note = 4;
constexpr int kind_syntax = 22;

constexpr int check_output_limit = 128;
constexpr int silent_quiet_level = 20;
constexpr int dump_quiet_level = 10;  // above it no equation is shown
constexpr uint8_t macros_expanded = 3;

// Simulation states in which a run prepares or uses the model's arrays: the main context's
// model is the one whose arrays a run there works on.
bool simulation_uses(model_hnd model)
{
    if (model != main_run_ctx.model) return false;
    uint8_t s = run_ctx->simulation_state;
    return s == 1 || (s >= 4 && s <= 7);
}


// The symbols of the ordered list, emptied entries skipped, for loops that add no symbol.
template <typename F>
void for_each_symbol(model_hnd model, F visit)
{
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (e && e->name) visit(sym, e);
    }
}

bool keeps_kind(int kind)
{
    switch (kind) {
    case FUNCTION: case VFUNCTION: case VSFUNCTION: case DELAY_FUNCTION: case MEMORY_FUNCTION: case DATADEF_FUNC:
    case CONSTDEF_FUNC: case LOOKUPDEF_FUNC: case SUBDEF_FUNC: case PQV_FUNC: case PQV_FUNC_CHECK: case MACRO:
    case COMMENTSYM: case GROUP: case WILDCARD: case UNITS: case OPTION: case REMNANT:
        return true;
    default:
        return false;
    }
}

// Kinds whose equations the reference steps check.
bool is_checked_kind(int kind)
{
    switch (kind) {
    case AUXILIARY: case LEVEL: case CONSTANT: case UNCHANGABLE_CONSTANT: case EXG: case INITIAL: case LOOKUP:
    case CONSTRAINT: case TEST_INPUT: case TIME_BASE: case STRING_VARIABLE:
        return true;
    default:
        return false;
    }
}

bool head_is(model_hnd model, uint32_t eq, int code)
{
    const tag_expr_node *head = equation_head(model, eq);
    return head && expr_node_code(head) == code;
}

// True when one of sym's slot kind bytes is kind.
bool has_slot_kind(model_hnd model, uint32_t sym, int kind)
{
    const tag_model_block *m = model_head(model);
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!m->slot_types || !e->subscripts) return false;
    int64_t n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    int64_t first = e->first_slot;
    int64_t last = first + sub_record(model, e->subscripts)->element_count;
    for (int64_t s = std::max<int64_t>(first, 0); s < last && s < n_slots; s++)
        if (m->slot_types[s] == kind) return true;
    return false;
}

void free_run_arrays(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (run_ctx->value_vector == m->value_vector) run_ctx->value_vector = nullptr;
    if (run_ctx->lookup_records == m->lookup_records) run_ctx->lookup_records = nullptr;
    sized_free(m->value_vector);
    sized_free(m->slot_types);
    sized_free(m->lookup_records);
    if (m->run_structure) hblk_free(m->run_structure);
    hblk_release(m->run_heap);
    m = model_head(model);
    m->value_vector = nullptr;
    m->slot_types = nullptr;
    m->lookup_records = nullptr;
    m->run_structure = nullptr;
    m->run_heap = nullptr;
}

// Every subscript record behind the scalar one expands to no elements until ranges do.
// The scalar one is one element, whatever a loaded file says it is.
void clear_subscript_records(model_hnd model)
{
    tag_sub_rec *scalar = sub_record(model, scalar_sub_rec);
    if (scalar) scalar->element_count = 1;
    for (uint32_t off = scalar ? scalar->next : 0; off;) {
        tag_sub_rec *rec = sub_record(model, off);
        if (!rec) break;
        rec->element_count = 0;
        rec->spare = 0;
        off = rec->next;
    }
}

void reset_kinds(model_hnd model)
{
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (keeps_kind(e->type) || sym == builtin_symbols(model).time) return;
        e->type = 0;
        e->subscripts = 0;
        e->flags = static_cast<uint16_t>((e->flags & ~sym_flag_kind_set) | sym_flag_seen);
    });
}

void settle_data_variables(model_hnd model)
{
    for_each_symbol(model, [&](uint32_t, tag_sym_entry *e) {
        if (e->type == DATA_EQ || e->type == EXG_DYNAMIC || (e->type == 0 && !e->first_equation)) e->type = EXG;
    });
}

// Steps 9 to 11: left sides, right sides, then the inputs of A FUNCTION OF placeholders.
void check_references(model_hnd model)
{
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!e->first_equation || !is_checked_kind(e->type)) return;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            if (head_is(model, eq, A_FUNCTION_OF)) continue;
            set_message_position(model, sym, eq);
            check_equation_refs(model, eq, 1);
        }
    });
    bool function_of_seen = false;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!e->first_equation || !is_checked_kind(e->type)) return;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            if (head_is(model, eq, A_FUNCTION_OF)) {
                function_of_seen = true;
                break;
            }
            set_message_position(model, sym, eq);
            check_equation_refs(model, eq, 0);
        }
    });
    if (!function_of_seen) return;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (!e->first_equation || e->subscripts || !is_checked_kind(e->type)) return;
        if (!head_is(model, e->first_equation, A_FUNCTION_OF)) return;
        set_message_position(model, sym, e->first_equation);
        check_reference(model, node_child(equation_head(model, e->first_equation)), 0);
    });
}

// An equation kept as written because it did not parse: each is reported with its
// variable and line. True when there was one: the model cannot be simulated until it is
// corrected, and the steps after this one would take its variable for a data variable.
bool report_unparsed_equations(model_hnd model)
{
    bool any = false;
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            if (!equation_kept_as_written(model, eq)) continue;
            set_message_position(model, sym, eq);
            // a syntax error at its variable and line, counted with the errors: such a model
            // cannot run
            // why it did not parse, as the parser said when the file was read
            const char *reason = code_text_1000(unparsed_equation_code(model, eq));
            if (reason && *reason)
                report(0, kind_syntax, GetResourceString(msg_equation_not_parsed_because),
                       symbol_display_name(model, sym, 1), static_cast<int>(text_path.err_line), reason);
            else
                report(0, kind_syntax, GetResourceString(msg_equation_not_parsed), symbol_display_name(model, sym, 1),
                       static_cast<int>(text_path.err_line));
            count_message(msg_error);
            any = true;
        }
    });
    return any;
}

// Step 17: a variable without equation takes its values from data; the user is pointed at
// an equation that reads it.
void report_data_variables(model_hnd model)
{
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (e->type != EXG || e->first_equation) return;
        set_message_position(model, sym, 0);
        report(0, kind_error_note, GetResourceString(msg_becomes_data), symbol_display_name(model, sym, 1));
        if (edited_block()) return;  // the equation editor marks the position itself
        const uint32_t *users = nullptr;
        if (!symbol_users(model, sym, &users) || !users) return;
        uint32_t eq = sym_entry(model, users[0])->first_equation;
        if (!eq) return;
        set_message_position(model, users[0], eq);
        output_listing_line(model, equation_nodes(model, eq), static_cast<int32_t>(equation_record(model, eq)->line));
    });
}

// Step 18: values (all missing), slot kinds and lookup records.
void allocate_run_arrays(model_hnd model)
{
    tag_model_block *m = model_head(model);
    size_t n_slots = m->level_slot_count + m->aux_slot_count;
    auto *kinds = static_cast<uint8_t *>(sized_alloc(std::max<size_t>(n_slots, 1)));
    auto *values = static_cast<double *>(sized_alloc(std::max<size_t>(n_slots, 1) * sizeof(double)));
    std::fill(values, values + n_slots, missing_value);
    void *lookups = sized_alloc(std::max<size_t>(m->lookup_count, 1) * 64);
    m = model_head(model);
    m->slot_types = kinds;
    m->value_vector = values;
    m->lookup_records = lookups;
    m->arrays_serial = ++this_session().run_arrays_made;
    run_ctx->model = model;
    run_ctx->value_vector = values;
    run_ctx->lookup_records = lookups;
}

// One ordering pass: with priorities, the priority symbols that qualify first.
template <typename F>
void ordering_pass(model_hnd model, int32_t pass, F qualifies)
{
    check_state.order_pass = pass;
    if (model_head(model)->model_flags & model_flag_priority)
        for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
            if ((e->flags & sym_flag_priority) && qualifies(sym, e)) order_variable(model, sym);
        });
    for_each_symbol(model, [&](uint32_t sym, tag_sym_entry *e) {
        if (qualifies(sym, e)) order_variable(model, sym);
    });
}

void order_model(model_hnd model)
{
    ordering_pass(model, order_pass_data, [&](uint32_t sym, tag_sym_entry *e) {
        return (e->type == AUXILIARY || e->type == LEVEL || e->type == EXG) && (e->flags & sym_flag_mixed_kinds) &&
               has_slot_kind(model, sym, DATA_EQ);
    });
    ordering_pass(model, order_pass_aux, [&](uint32_t sym, tag_sym_entry *e) {
        if (e->type != AUXILIARY) return false;
        set_message_position(model, sym, e->first_equation);
        return true;
    });
    bool initial_auxiliaries = model_head(model)->check_bytes_264[2] != 0;  // byte 266
    // INITIAL TIME and TIME STEP first, as the run's section builder orders them: there
    // Time takes its start from INITIAL TIME, so an INITIAL TIME that reads Time is a loop
    // the check must find before a run does.
    check_state.order_pass = order_pass_initial;
    for (uint32_t control : {builtin_symbols(model).initial_time, builtin_symbols(model).time_step}) {
        tag_sym_entry *e = control ? sym_entry(model, control) : nullptr;
        if (e && e->first_equation && e->type != CONSTANT && e->type != UNCHANGABLE_CONSTANT)
            order_variable(model, control);
    }
    ordering_pass(model, order_pass_initial, [&](uint32_t sym, tag_sym_entry *e) {
        if (sym == builtin_symbols(model).time) return false;
        if (e->type == LEVEL || e->type == INITIAL) return true;
        if (e->type != AUXILIARY) return false;
        return initial_auxiliaries || ((e->flags & sym_flag_mixed_kinds) && has_slot_kind(model, sym, INITIAL));
    });
}

// Steps 2 to 29; returns at the first stop.
void check_steps(model_hnd model, int mode, int flags)
{
    free_run_arrays(model);
    reset_message_counts();
    set_message_limits({check_output_limit, check_output_limit});
    tag_model_block *m = model_head(model);
    m->check_passed = 0;
    if (m->check_state != check_state_never) m->check_state = check_state_stale;
    clear_subscript_records(model);
    cache_builtin_symbols(model);
    reset_kinds(model);

    set_time_units_from_step(model);
    infer_variable_kinds(model);
    build_subscript_ranges(model);
    settle_data_variables(model);
    if (report_unparsed_equations(model)) return;
    check_references(model);

    check_state.order_snapshot[0] = check_state.order_snapshot[1] = 0;
    set_message_count(msg_warning, 0);
    check_walk = tag_check_walk{};
    build_uses_tables(model);
    assign_value_slots(model);

    bool keep_going = check_state.continue_after_errors != 0;
    uint8_t macro_state = model_head(model)->macro_state;
    if (!keep_going && (mode == 0 || (macro_state != 0 && macro_state != macros_expanded) || error_count() != 0))
        return;
    model_head(model)->check_state = check_state_structure;
    report_data_variables(model);
    allocate_run_arrays(model);
    if (model_head(model)->string_slot_count != 0) build_string_table(model);
    if (!session_preferences().keep_checked_model) make_current_model(model);
    set_constant_values(model, nullptr, 1, flags);
    build_lookup_tables(model, flags);
    uint8_t from_data = model_head(model)->model_flags;
    if (from_data & model_flag_data_file) load_external_data(model, nullptr, 0, flags == 0 ? 1 : 0);
    if (from_data & model_flag_exg_dynamic) load_external_data(model, nullptr, 1, flags == 0 ? 1 : 0);
    set_time_base_ranges(model);

    if (!keep_going && error_count() != 0) {
        if (flags == 0 && (model_head(model)->model_flags & (model_flag_data_file | model_flag_outside)))
            model_head(model)->check_state = check_state_stale;
        return;
    }
    check_element_coverage(model);
    for_each_symbol(model, [](uint32_t, tag_sym_entry *e) { e->flags &= check_flags_kept; });
    check_state.order_building = 0;
    m = model_head(model);
    check_state.slot_scratch =
        static_cast<uint8_t *>(scratch_alloc(std::max<size_t>(m->level_slot_count + m->aux_slot_count, 1)));
    order_model(model);
    if (error_count() == 0) model_head(model)->check_passed = 1;
}

// A NUMBER's value, or the current value of a constant a NAME refers to; false otherwise.
bool time_base_argument(model_hnd model, const tag_expr_node *n, float *out)
{
    if (!n) return false;
    if (expr_node_code(n) == NUMBER) {
        *out = expr_node_number(n);
        return true;
    }
    if (expr_node_code(n) != NAME) return false;
    const tag_sym_entry *e = sym_entry(model, n->payload);
    if (!e || (e->type != CONSTANT && e->type != UNCHANGABLE_CONSTANT) || !run_ctx->value_vector) return false;
    *out = static_cast<float>(run_ctx->value_vector[e->first_slot]);
    return true;
}

}  // namespace

void set_message_position(model_hnd model, uint32_t sym, uint32_t eq)
{
    const tag_eq_rec *rec = eq ? equation_record(model, eq) : nullptr;
    text_path.err_line = rec ? static_cast<int64_t>(rec->line) + 1 : 0;
    text_path.err_symbol = sym;
}

const tag_expr_node *equation_head(model_hnd model, uint32_t eq_off)
{
    return eq_off ? skip_ignored_nodes(equation_nodes(model, eq_off)) : nullptr;
}

void dump_node_tree(model_hnd model, const tag_expr_node *node)
{
    if (!node || message_quiet_level() > dump_quiet_level) return;
    int limit = message_limits().errors;
    if (limit != 0 && message_count(4) + error_count() >= limit) return;
    if (report_context()) {
        output_listing_line(model, const_cast<tag_expr_node *>(node), static_cast<int32_t>(text_path.err_line));
        return;
    }
    if (equation_editor_window()) return;  // the editor selects the equation at the message position
    log_file_control(log_append);
    if (GV.log_file) {
        output_printf_fn saved_printf = text_path.output_printf;
        int32_t saved_indent = text_path.output_indent;
        text_path.output_indent = 0;
        text_path.output_printf = log_printf_wrapped;
        write_expression(model, node);
        log_printf_wrapped("\n");
        text_path.output_printf = saved_printf;
        text_path.output_indent = saved_indent;
    }
    log_file_control(log_release);
}

void check_model(model_hnd model, int mode, int flags)
{
    if (!model_head(model)) return;
    if (simulation_uses(model)) {
        // freeing the run arrays under a running simulation would pull its values away
        report(0, msg_error, "%s", GetResourceString(msg_model_in_simulation));
        return;
    }
    set_parse_model(model);
    check_steps(model, mode, flags);
    // cleared rather than put back: the limits are for the check's own messages, and
    // none hold outside a piece of work that sets its own
    set_message_limits({});
}

void recheck_model(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || m->check_passed != 0 || m->check_state != check_state_stale) return;
    // silent even while a batch caller asks to see every message: the check that made the
    // model stale has shown its messages already
    quiet_level_scope quiet(silent_quiet_level);
    every_message_scope not_every(0);
    cache_builtin_symbols(model);
    model_head(model)->check_state = check_state_stale;
    purge_marked_symbols(model);
    set_message_count(msg_error, 0);
    expand_macros(model);
    check_model(model, 1, 1);
}

void set_time_base_ranges(model_hnd model)
{
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != TIME_BASE) continue;
        if (sym == builtin_symbols(model).time) {
            e->range_min = 0.0f;
            e->range_max = 1.0f;
            continue;
        }
        const tag_expr_node *head = equation_head(model, e->first_equation);
        const tag_expr_node *call = head ? node_next(head) : nullptr;
        const tag_expr_node *args = call ? node_next(call) : nullptr;
        const tag_expr_node *first = args && expr_node_code(args) < first_leaf_code ? node_child(args) : nullptr;
        const tag_expr_node *second = args ? node_next(args) : nullptr;
        float offset = 0.0f;
        float scale = 0.0f;
        if (!time_base_argument(model, first, &offset) || !time_base_argument(model, second, &scale)) {
            set_message_position(model, sym, e->first_equation);
            report(0, kind_time_base, GetResourceString(msg_time_base_argument), symbol_display_name(model, sym, 1));
            dump_node_tree(model, head);
            return;
        }
        e = sym_entry(model, sym);
        e->range_min = offset;
        e->range_max = scale;
    }
}
