// Data-definition functions: gathering a call's arguments, reading its series, constants
// or lookup points, and loading them into a checked model.
#include "engine/files/import/external_data.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/import/data_functions.h"
#include "engine/files/import/data_sources.h"
#include "engine/model/constant_values.h"
#include "engine/model/display_names.h"
#include "engine/model/equation_order.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/message_tally.h"

namespace {

// Function codes of the rows that read run data files; every other code reads cells.
constexpr int code_run_constants = 174;
constexpr int code_run_data = 175;
constexpr int code_run_lookups = 176;
// Lets a constant, level or auxiliary through the type test of check_data_function_equations,
// which otherwise takes only EXG and EXG_DYNAMIC symbols.
constexpr uint16_t sym_flag_data_keyword = 0x02;
// Upper bound on the argument count call_of takes from a function's symbol, whatever that record
// holds.
constexpr int max_arguments = 16;

// What a call's function symbol says about it. The zeros stand for a call whose function has no
// symbol: the two readers then stop at their argument-count test, and the checker stops on an
// empty argument list.
struct call_info {
    uint32_t fsym = 0;
    int code = 0, n_args = 0, n_strings = 0;
};

// The call node's payload is the symbol of the function called, and that symbol's ordinary fields
// are reused: the low byte of first_slot is the function code and the low four bits of comment are
// the number of leading text arguments. A first_slot of 0x1AF gives code 0xAF, that is 175, the
// run data function; a comment of 0x32 gives two texts.
call_info call_of(model_hnd model, const tag_expr_node *call)
{
    call_info c;
    c.fsym = call ? call->payload : 0;
    const tag_sym_entry *f = c.fsym ? sym_entry(model, c.fsym) : nullptr;
    if (!f) return c;
    c.code = static_cast<int>(f->first_slot & 0xFF);
    c.n_args = std::min<int>(f->builtin_arg_count, max_arguments);
    c.n_strings = f->comment & 0x0F;
    return c;
}

// Flattens nested ELIST nodes into the order written, by going down the child before the next
// node. An ELIST with child A, followed by an ELIST with child B and next C, yields A, B, C. A
// node that is not an ELIST adds only itself; its siblings are not followed.
void gather(const tag_expr_node *n, std::vector<const tag_expr_node *> *out)
{
    n = skip_ignored_nodes(n);
    if (!n) return;
    if (expr_node_code(n) == ELIST) {
        gather(node_child(n), out);
        gather(node_next(n), out);
        return;
    }
    out->push_back(n);
}

// The text of a string variable: the literal of its equation.
bool string_variable_text(model_hnd model, uint32_t sym, std::string *out)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || e->type != STRING_VARIABLE) return false;
    // Only the symbol's first equation is looked at. The right side is the node after the
    // equation's head, and it must be a bare literal; out is left untouched on any failure.
    const tag_expr_node *head = equation_head(model, e->first_equation);
    const tag_expr_node *rhs = head ? node_next(head) : nullptr;
    if (!rhs || expr_node_code(rhs) != LITERAL) return false;
    *out = expr_node_literal_text(rhs);
    return true;
}

// A file argument resolved against the model's folder.
std::string model_relative(const std::string &file)
{
    std::filesystem::path p(file);
    const char *folder = model_directory();
    // An absolute path passes unchanged, and so does a relative one when the model has no folder.
    // With folder /m, runs/a becomes /m/runs/a.
    if (p.is_relative() && folder && *folder) p = std::filesystem::path(folder) / p;
    return p.string();
}

int64_t element_count(model_hnd model, uint32_t sym)
{
    // A symbol without a subscript record counts as one element, so the callers' loops over
    // elements handle plain and subscripted variables alike.
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    return sub && sub->element_count > 0 ? sub->element_count : 1;
}

// A file argument that names no file: message 917.
int report_missing_file(const std::string &path)
{
    report(0, msg_error, GetResourceString(msg_data_file_missing), path.c_str());
    // The 0 is the failure result of the readers, which return this call's value directly.
    return 0;
}

// The spreadsheet file a call names (an alias asks for it unless quiet); empty after a
// message.
std::string spreadsheet_path(model_hnd model, const std::vector<tag_data_argument> &args, int quiet)
{
    // The error count before the call tells whether open_data_source has already reported its own
    // failure. The general message is added only when the count did not move, so one failure gives
    // one message. Both readers below use the same test around open_data_run_file.
    int errors = message_count(msg_error);
    int source = open_data_source(model, model_directory(), args[0].text.c_str(), args[1].text.c_str(), quiet);
    const char *file = source >= 0 ? data_source_file(source) : nullptr;
    // an alias whose file was not chosen leaves the data unread: that is an error too
    if (!file && message_count(msg_error) == errors) report_missing_file(args[0].text);
    return file ? file : "";
}


}  // namespace

// On failure out keeps the arguments gathered before the bad one, so callers must go by the result
// and not by the size of out. Asking for no arguments succeeds with an empty list.
bool collect_function_arguments(model_hnd model, const tag_expr_node *call, int n_args, int n_strings,
                                std::vector<tag_data_argument> *out)
{
    out->clear();
    // A call of several arguments is stored with a list of their literal texts in front of
    // the arguments themselves; the arguments follow it.
    const tag_expr_node *first = call ? node_next(call) : nullptr;
    const tag_expr_node *after = first;
    while (after && expr_node_code(after) == LITERAL) after = node_next(after);
    // When literals are all there is, the loop runs off the end and first stays on the first of
    // them: a lone literal is then the argument itself and not part of a leading list.
    if (after) first = after;
    std::vector<const tag_expr_node *> nodes;
    gather(first, &nodes);
    // Surplus arguments are ignored and only a shortage is an error. The message gives the 1-based
    // position of the first one missing: two found where four are needed names argument 3.
    if (static_cast<int>(nodes.size()) < n_args) {
        report(0, msg_error, GetResourceString(msg_argument_missing), static_cast<int>(nodes.size()) + 1);
        return false;
    }
    for (int k = 0; k < n_args; k++) {
        const tag_expr_node *n = nodes[static_cast<size_t>(k)];
        int code = expr_node_code(n);
        tag_data_argument a;
        if (k < n_strings) {
            a.is_text = true;
            // A text may be a literal or the name of a string variable. string_variable_text fills
            // a.text as part of the second test, which is why that branch has an empty body; a
            // name that fails the test falls to the next branch and is reported by its display
            // name.
            if (code == LITERAL) {
                a.text = expr_node_literal_text(n);
            } else if ((code == NAME || code == VARIABLE) && string_variable_text(model, n->payload, &a.text)) {
            } else if (code == NAME || code == VARIABLE) {
                report(0, msg_error, GetResourceString(msg_data_argument_not_string),
                       symbol_display_name(model, n->payload, 1));
                return false;
            } else {
                report(0, msg_error, GetResourceString(msg_argument_missing), k + 1);
                return false;
            }
        } else {
            // Only a number node passes. A name is refused here even if it is a constant, since
            // nothing is evaluated while arguments are gathered.
            if (code != NUMBER) {
                report(0, msg_error, GetResourceString(msg_argument_not_number), k + 1);
                return false;
            }
            a.number = expr_node_number(n);
        }
        out->push_back(std::move(a));
    }
    return true;
}

// Two routes share one result shape: run data and lookup codes hand the whole read to
// open_data_run_file, while the other codes read a block of cells and split it by element.
int get_data_function_series(model_hnd model, const tag_expr_node *call, const char *variable, int64_t n_elements,
                             int lookup, int quiet, std::vector<tag_data_fill_series> *out)
{
    out->clear();
    // lookup selects which node code is accepted; a call of the other sort gives 0 without a
    // message.
    if (!call || expr_node_code(call) != (lookup ? LOOKUPDEF_FUNC : DATADEF_FUNC)) return 0;
    call_info c = call_of(model, call);
    std::vector<tag_data_argument> args;
    // Both routes index args up to 3, so fewer than four declared arguments must stop here.
    if (c.n_args < 4 || !collect_function_arguments(model, call, c.n_args, c.n_strings, &args)) return 0;
    if (c.code == code_run_data || c.code == code_run_lookups) {
        std::string path = model_relative(args[0].text);
        tag_data_fill_record record;
        record.n_elements = n_elements;
        int errors = message_count(msg_error);
        // The run file route takes its third and fourth arguments as numbers, whereas the
        // spreadsheet route below takes all four as texts. Which form args holds follows from the
        // function's n_strings.
        if (!open_data_run_file(model, &record, nullptr, path.c_str(), args[1].text.c_str(), args[2].number,
                                args[3].number))
            return message_count(msg_error) == errors ? report_missing_file(path) : 0;
        *out = std::move(record.series);
        return 1;
    }
    std::string path = spreadsheet_path(model, args, quiet);
    if (path.empty()) return 0;
    tag_series_request request;
    request.variable = variable ? variable : "";
    request.n_elements = n_elements;
    if (!read_spreadsheet_series(path.c_str(), args[1].text.c_str(), args[2].text.c_str(), args[3].text.c_str(),
                                 &request))
        return 0;
    // Each element gets an entry even if all its cells turn out empty, so callers can index the
    // result by element number.
    out->resize(static_cast<size_t>(n_elements));
    for (int64_t k = 0; k < n_elements; k++) {
        tag_data_fill_series &s = (*out)[static_cast<size_t>(k)];
        // The values lie element after element, count to each, while the times are shared by all.
        // With a count of 5, element 2 starts at value 10, and its value i belongs to times[i].
        // Skipping empty cells can therefore leave the elements with series of different lengths.
        auto first = request.values.begin() + k * request.count;
        for (int64_t i = 0; i < request.count; i++) {
            // a cell without a number is no point of the series
            if (first[i] == missing_value) continue;
            s.times.push_back(request.times[static_cast<size_t>(i)]);
            s.values.push_back(first[i]);
        }
    }
    return 1;
}

int get_data_function_constants(model_hnd model, const tag_expr_node *call, const char *variable, int64_t rows,
                                int64_t columns, int quiet, std::vector<double> *out)
{
    out->clear();
    if (!call || expr_node_code(call) != CONSTDEF_FUNC) return 0;
    call_info c = call_of(model, call);
    std::vector<tag_data_argument> args;
    // Three arguments suffice here, since args[2] is the highest one used.
    if (c.n_args < 3 || !collect_function_arguments(model, call, c.n_args, c.n_strings, &args)) return 0;
    if (c.code == code_run_constants) {
        std::string path = model_relative(args[0].text);
        tag_data_fill_matrix matrix;
        matrix.rows = rows;
        matrix.columns = columns;
        int errors = message_count(msg_error);
        // The same reader as for series, with the matrix given in place of the fill record. These
        // functions have no fourth argument to pass, hence the closing 0.
        if (!open_data_run_file(model, nullptr, &matrix, path.c_str(), args[1].text.c_str(), args[2].number, 0))
            return message_count(msg_error) == errors ? report_missing_file(path) : 0;
        *out = std::move(matrix.values);
        return 1;
    }
    std::string path = spreadsheet_path(model, args, quiet);
    if (path.empty()) return 0;
    tag_constants_request request;
    request.variable = variable ? variable : "";
    request.rows = rows;
    request.columns = columns;
    if (!read_spreadsheet_constants(path.c_str(), args[1].text.c_str(), args[2].text.c_str(), &request)) return 0;
    *out = std::move(request.values);
    return 1;
}

// Walks the symbol's equations, linked by offset with 0 as the end, and returns the first match;
// later equations with the same node code are not reached. eq_out is written only on a match, so
// callers set it to 0 beforehand.
const tag_expr_node *data_definition_call(model_hnd model, uint32_t sym, int code, uint32_t *eq_out)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    for (uint32_t eq = e ? e->first_equation : 0; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *head = equation_head(model, eq);
        const tag_expr_node *rhs = head ? skip_ignored_nodes(node_next(head)) : nullptr;
        if (!rhs || expr_node_code(rhs) != code) continue;
        if (eq_out) *eq_out = eq;
        return rhs;
    }
    return nullptr;
}

int check_data_function_equations(model_hnd model)
{
    int errors = message_count(msg_error);
    // A faulty equation is reported and passed over, so one run of the check covers every data
    // variable. The verdict comes from comparing error counts at the end.
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        bool data = e->type == EXG || e->type == EXG_DYNAMIC ||
                    ((e->type == CONSTANT || e->type == LEVEL || e->type == AUXILIARY) && (e->flags & sym_flag_data_keyword));
        if (!data) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_expr_node *head = equation_head(model, eq);
            const tag_expr_node *rhs = head ? skip_ignored_nodes(node_next(head)) : nullptr;
            if (!rhs || expr_node_code(rhs) != DATADEF_FUNC) continue;
            // Set before any check that can report, so that the messages are tied to this variable
            // and equation.
            set_message_position(model, sym, eq);
            call_info c = call_of(model, rhs);
            // a spreadsheet gives one block of cells: the left side may span one range
            const tag_expr_node *left = node_child(head);
            int ranges = 0;
            // The subscripts are the nodes after the first child of the head, and only names of
            // type FVAR count as ranges. Two such names give 2 and are refused for a spreadsheet
            // function; one such name beside a name of another type gives 1 and passes.
            for (const tag_expr_node *s = left ? node_next(left) : nullptr; s; s = node_next(s))
                if ((expr_node_code(s) == NAME || expr_node_code(s) == VARIABLE) && sym_entry(model, s->payload) &&
                    sym_entry(model, s->payload)->type == FVAR)
                    ranges++;
            if (ranges > 1 && c.code != code_run_data) {
                report(0, msg_error, "%s", GetResourceString(msg_data_definition_range));
                report(0, msg_continuation, GetResourceString(msg_data_definition_range_variable),
                       symbol_display_name(model, sym, 1));
                dump_node_tree(model, head);
                continue;
            }
            std::vector<tag_data_argument> args;
            // The empty test covers a call whose function gave no argument count: gathering then
            // succeeds with nothing, and args[0] below would not exist.
            if (!collect_function_arguments(model, rhs, c.n_args, c.n_strings, &args) || args.empty()) continue;
            // the file must be there (an alias is chosen when the run reads it)
            const std::string &file = args[0].text;
            if (!file.empty() && file[0] == '?') continue;
            std::string path = model_relative(file);
            bool found = regular_file_exists(path.c_str());
            // A run data file may be named without a known extension. Only then are the two run
            // data extensions tried in turn, and either file being there is enough.
            if (!found && c.code == code_run_data && file_kind_of(path.c_str(), -1) < 0)
                for (int k : {file_kind_run_data_x, file_kind_run_data})
                    found = found || regular_file_exists(change_extension(path.c_str(), k, 1));
            if (!found) report_missing_file(path);
        }
    }
    return message_count(msg_error) == errors ? 1 : 0;
}

int import_load_external_data(model_hnd model, double *values, int mode, int)
{
    tag_model_block *m = model_head(model);
    if (!m) return 0;
    int errors = message_count(msg_error);
    // Checking needs neither the value vector nor the symbol loop below, so this mode leaves
    // early.
    if (mode == 1) return check_data_function_equations(model);
    if (!values) values = m->value_vector;
    // Levels and auxiliaries together bound the slots that constants may be written to.
    int64_t n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        if (mode == 0) {
            bool takes = e->type == CONSTANT || e->type == UNCHANGABLE_CONSTANT ||
                         ((e->type == AUXILIARY || e->type == EXG || e->type == INITIAL || e->type == LEVEL) &&
                          (e->flags & sym_flag_mixed_kinds));
            uint32_t eq = 0;
            const tag_expr_node *call = takes ? data_definition_call(model, sym, CONSTDEF_FUNC, &eq) : nullptr;
            if (!call) continue;
            set_message_position(model, sym, eq);
            int64_t n = element_count(model, sym);
            std::vector<double> read;
            std::string name = symbol_display_name(model, sym, 1);
            // The elements are read as one row of n columns, so read[k] is the value of element k.
            // After a failure the slots keep what they held and the loop goes on; the error count
            // makes the final result 0.
            if (!get_data_function_constants(model, call, name.c_str(), 1, n, 0, &read)) continue;
            int64_t first = sym_entry(model, sym)->first_slot;
            // Each slot is tested against the vector's range before it is written. With first at
            // 98, four elements and 100 slots, only elements 0 and 1 are stored.
            for (int64_t k = 0; k < n && values; k++)
                if (first + k >= 0 && first + k < n_slots) values[first + k] = read[static_cast<size_t>(k)];
        } else if (mode == 2) {
            uint32_t eq = 0;
            const tag_expr_node *call = e->type == LOOKUP ? data_definition_call(model, sym, LOOKUPDEF_FUNC, &eq) : nullptr;
            if (!call) continue;
            set_message_position(model, sym, eq);
            int64_t n = element_count(model, sym);
            std::vector<tag_data_fill_series> series;
            std::string name = symbol_display_name(model, sym, 1);
            if (!get_data_function_series(model, call, name.c_str(), n, 1, 0, &series)) continue;
            for (int64_t k = 0; k < n; k++) {
                tag_data_fill_series &s = series[static_cast<size_t>(k)];
                int64_t index = sym_entry(model, sym)->first_slot + k;
                uint32_t points = static_cast<uint32_t>(s.times.size());
                tag_hblk_head **block = model_head(model)->run_structure;
                // An element without a lookup record or without points is passed over, and its
                // record stays as it was.
                if (!model_lookup_record(model, index) || !block || points == 0) continue;
                // Room for two floats a point, all x values first and then all y values: 12 points
                // take 96 bytes, with y starting at byte 48.
                uint32_t off = hblk_append(block, points * 8, 0);
                if (!off) return 0;
                // The pointers are worked out after the append, from the offset it returned, and
                // are used only until the next append.
                float *x = reinterpret_cast<float *>(hblk_ptr(block, off));
                float *y = x + points;
                for (uint32_t p = 0; p < points; p++) {
                    x[p] = static_cast<float>(s.times[p]);
                    y[p] = static_cast<float>(s.values[p]);
                }
                // The points are put in order in place before the record is set to refer to them.
                sort_lookup_points(x, y, static_cast<int>(points));
                tag_lookup_rec *rec = model_lookup_record(model, index);
                set_lookup_point_count(rec, static_cast<int32_t>(points));
                // Offsets count floats, not bytes, as y being x + points shows. With off at 100
                // and 12 points, x_offset is 100 and y_offset is 112.
                rec->x_offset = off;
                rec->y_offset = off + points;
            }
            // The run context holds its own copy of this block pointer, so it is set again after
            // each lookup's points have been appended.
            run_ctx->lookup_block = model_head(model)->run_structure;
        }
    }
    // Closed once after the loop and not after each symbol, so that calls naming the same workbook
    // can share it.
    close_cached_workbooks(0);
    return message_count(msg_error) == errors ? 1 : 0;
}
