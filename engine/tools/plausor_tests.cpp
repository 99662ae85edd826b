// Model tests: test simulations per combination of test inputs, the judgement of their
// checks, graph records of the checks and the summary over all constraints.
#include "engine/tools/plausor_tests.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/run_driver.h"

namespace {

constexpr uint8_t flag_failed_once = 4;  // set by the interpreter on a failed element

// One report line on the text output channel.
void line(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Text past 1023 characters is cut, since the whole line is formatted into a fixed buffer first.
void line(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in a name or expression is not read
    // as a conversion.
    docprintf("%s", text);
    docprint_end_line(0);
}

std::string captured;
// Takes the place of GV.output_printf while expression_text runs and appends each piece to
// captured. Like vsnprintf, it returns the full formatted length.
int capture(const char *format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    captured += text;
    return n;
}

// The writer's text of an expression, without touching the report channel.
std::string expression_text(model_hnd model, const tag_expr_node *node)
{
    if (!node) return "";
    // The output hook and the indent are global, so both are put back after the write; otherwise
    // later output would still land in captured. The shared buffer also means that calls must not
    // nest.
    output_printf_fn saved = GV.output_printf;
    const int32_t indent = GV.output_indent;
    captured.clear();
    GV.output_printf = capture;
    write_expression(model, node);
    GV.output_printf = saved;
    GV.output_indent = indent;
    std::string text;
    // Line breaks become blanks and blanks at both ends go, so the text fits in a label or a
    // report line. Text of blanks only gives an empty string.
    for (char c : captured) text += c == '\n' ? ' ' : c;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const char *operator_text(int code)
{
    // The T codes of the test comparisons share their sign with the plain ones; a code outside
    // both sets gives empty text.
    switch (code) {
    case EQUALS: case TEQUALS: return "=";
    case LT: case TLT: return "<";
    case LE: case TLE: return "<=";
    case GT: case TGT: return ">";
    case GE: case TGE: return ">=";
    default: return "";
    }
}

// The flag byte of the record's element: constraint_bytes holds an address as an integer, with one
// byte per element. Null when the symbol has no entry or no bytes, so callers must test it.
uint8_t *element_flags(model_hnd model, const tag_check_record *r)
{
    const tag_sym_entry *e = sym_entry(model, r->symbol);
    if (!e || !e->constraint_bytes) return nullptr;
    return reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes)) + r->element;
}

template <typename F>
void for_each_entry(const tag_check_record *r, F f)
{
    // The entries lie in a chain of fixed-size blocks and the last one may be partly filled. The
    // countdown runs across blocks: a count of check_entries_per_block + 1 visits one full block
    // and a single entry of the next.
    int left = r->count;
    for (const tag_check_block *b = r->first_block; b && left > 0; b = b->next)
        for (int i = 0; i < check_entries_per_block && left > 0; i++, left--) f(b->times[i], b->left[i], b->right[i]);
}

// Test list entries of the named test input's equations.
void choose_variable(model_hnd model, uint32_t sym, std::vector<uint8_t> *flags)
{
    // An entry matches by node identity, not by text: its node must be the very first unignored
    // node of one of the symbol's equations. Flags are only set here, so a variable with several
    // equations can choose several entries.
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *first = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
        for (int32_t i = 0; i < plausor_test_count(); i++)
            if (plausor_test_node(i) == first) (*flags)[i] = 1;
    }
}

using combos = std::vector<std::vector<uint8_t>>;

// Walks the condition recursively and appends one flag row per combination to out. OR lists the
// rows of both sides, AND pairs every left row with every right row: sides with 2 and 3 rows give
// 5 under OR and 6 under AND. Nodes that choose nothing are stepped over to their next node; 0
// means the chain ended without a combination, and -1 passes up through all levels.
int combinations(model_hnd model, const tag_expr_node *n, combos *out)
{
    const size_t count = static_cast<size_t>(plausor_test_count());
    for (;;) {
        if (!n) return 0;
        const int code = expr_node_code(n);
        if (code >= NUMBER_EXP) {
            n = node_next(n);
            continue;
        }
        if (code == OR) {
            combos a, b;
            if (combinations(model, node_child(n), &a) < 0) return -1;
            const tag_expr_node *second = node_next(n);  // a binary node's right operand
            if (combinations(model, second, &b) < 0) return -1;
            out->insert(out->end(), a.begin(), a.end());
            out->insert(out->end(), b.begin(), b.end());
            return static_cast<int>(out->size());
        }
        if (code == AND) {
            combos a, b;
            if (combinations(model, node_child(n), &a) < 0) return -1;
            const tag_expr_node *second = node_next(n);  // a binary node's right operand
            if (combinations(model, second, &b) < 0) return -1;
            for (const auto &x : a)
                for (const auto &y : b) {
                    std::vector<uint8_t> joined(count, 0);
                    // A joined row chooses what either side chooses: 1,0,0 with 0,0,1 gives 1,0,1.
                    // An entry named on both sides simply stays chosen.
                    for (size_t i = 0; i < count; i++) joined[i] = x[i] | y[i];
                    out->push_back(joined);
                }
            return static_cast<int>(out->size());
        }
        if (code == LEFT_PAREN) return combinations(model, node_child(n), out);
        if (code >= TLT && code <= TGE) {
            // A test comparison stands in the test list as itself, so the node is looked up
            // directly.
            std::vector<uint8_t> flags(count, 0);
            for (int32_t i = 0; i < plausor_test_count(); i++)
                if (plausor_test_node(i) == n) flags[i] = 1;
            out->push_back(flags);
            return static_cast<int>(out->size());
        }
        if (code == NAME || code == VARIABLE) {
            // A row is added even if no list entry matches the name. An all-zero row leaves the
            // other side of an AND unchanged, whereas no row at all would empty the product.
            std::vector<uint8_t> flags(count, 0);
            choose_variable(model, n->payload, &flags);
            out->push_back(flags);
            return static_cast<int>(out->size());
        }
        // This general skip has to follow the NAME and VARIABLE case, which must add a row before
        // leaves are passed over.
        if (code >= first_leaf_code) {
            n = node_next(n);
            continue;
        }
        report(0, msg_box_internal, "Got somewhere in con_test_add i was afraid of");
        return -1;
    }
}

// The condition of a constraint equation: the first child of the node after its head.
const tag_expr_node *condition_of(model_hnd model, uint32_t eq)
{
    const tag_expr_node *top = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
    const tag_expr_node *body = top ? node_next(top) : nullptr;
    // Null for an equation whose body is not an IMPLIES; the combination count is then 0 and
    // run_constraint_tests makes one simulation without chosen inputs.
    return body && expr_node_code(body) == IMPLIES ? node_child(body) : nullptr;
}

std::string check_label(model_hnd model, const tag_check_record *r, const tag_expr_node *comparison)
{
    std::string label = "\"" + expression_text(model, node_child(comparison)) + "\" " +
                        operator_text(expr_node_code(comparison));
    // A check_once record with two crossings adds " :CROSSING: :CROSSING: :IGNORE:" to the
    // operator; with no crossings the wording is " :AT LEAST ONCE:" whatever the mode.
    if (r->mode != check_plain) {
        if (r->crossings > 0) {
            for (uint32_t i = 0; i < r->crossings; i++) label += " :CROSSING:";
            if (r->mode == check_once) label += " :IGNORE:";
        } else {
            label += " :AT LEAST ONCE:";
        }
    }
    return label;
}

}  // namespace

int test_input_combinations(model_hnd model, const tag_expr_node *condition, combos *out)
{
    // combinations only appends, so rows of an earlier call would otherwise be counted again.
    out->clear();
    return combinations(model, condition, out);
}

int check_crossing_count(tag_check_record *r)
{
    // The side is 1 while left is above right, and direction gives the side wanted at the start.
    // With direction 1 and two crossings, entries above, below, above pass at the third. A further
    // change of side fails a check_crossing record but leaves a check_once record passed. Running
    // out of entries while undecided is a failure.
    const int d = r->direction;
    int passed = -1;  // undecided
    bool first = true;
    int side = 0;
    uint32_t left_crossings = r->crossings;
    for_each_entry(r, [&](float, float left, float right) {
        // The walk cannot be stopped from inside, so decided records ignore the remaining entries.
        // A passed check_crossing record keeps looking, because one more crossing would undo the
        // pass.
        if (passed >= 0 && !(passed == 1 && r->mode == check_crossing)) return;
        // Equal values belong to neither side: touching without passing through is no crossing.
        if (left == right) return;
        const int s = left > right ? 1 : 0;
        // Without crossings a single entry on the wanted side is enough, wherever it occurs.
        if (r->crossings == 0) {
            if (s == d) passed = 1;
            return;
        }
        if (first) {
            first = false;
            side = s;
            if (s != d) passed = 0;
            return;
        }
        if (s == side) return;
        side = s;
        if (passed == 1) {  // CROSSING: one change too many
            passed = 0;
            return;
        }
        if (--left_crossings == 0) passed = 1;
    });
    if (passed == 1) return 1;
    // Reads the model from GV, so GV.current_model must be set before any check is judged;
    // run_plausor_tests does this first.
    model_hnd model = GV.current_model;
    line(GetResourceString(msg_plausor_crossing_failed), element_display_name(model, r->symbol, static_cast<int64_t>(r->element)));
    // constraint_failed looks only at these flags, so a failed crossing check must leave its mark
    // here to count as a failed simulation.
    if (uint8_t *flags = element_flags(model, r)) *flags |= flag_failed_once;
    return 0;
}

double score_failed_check(const tag_check_record *r)
{
    // The summed distance on the wrong side is set against the size of the right values times the
    // entries counted. With direction 1 and entries 8 against 10 and 12 against 10, the violation
    // is 2, the denominator 10 * 2 = 20 and the score 0.9. A violation as large as the denominator
    // or larger gives 0.
    const int d = r->direction;
    double largest = -HUGE_VAL, smallest = HUGE_VAL, violation = 0;
    int counted = 0;
    for_each_entry(r, [&](float, float left, float right) {
        const bool present = left != static_cast<float>(missing_value);
        if (!present) return;
        if (left == right) {
            // Ties are not counted; they widen the range of right values only until the first
            // entry that differs.
            if (counted == 0) {
                largest = std::max(largest, static_cast<double>(right));
                smallest = std::min(smallest, static_cast<double>(right));
            }
            return;
        }
        largest = std::max(largest, static_cast<double>(right));
        smallest = std::min(smallest, static_cast<double>(right));
        counted++;
        const int side = left > right ? 1 : 0;
        if (side != d) violation += std::fabs(static_cast<double>(left) - right);
    });
    // Nothing but ties or missing values means that nothing was violated, and it keeps the
    // denominator from being 0.
    if (counted == 0) return 1;
    const double scale = std::max(largest, std::fabs(smallest));
    // Right values that are all 0 give no scale; the average distance per entry is then used as it
    // is.
    const double denominator = scale != 0 ? scale * counted : counted;
    return violation < denominator ? 1 - violation / denominator : 0;
}

tag_check_series build_check_graph_series(const tag_check_record *r)
{
    tag_check_series s;
    std::vector<float> times, lefts, rights;
    for_each_entry(r, [&](float t, float left, float right) {
        times.push_back(t);
        lefts.push_back(left);
        rights.push_back(right);
    });
    s.x[0] = times;
    s.y[0] = lefts;
    size_t first = 0;
    while (first < times.size() && lefts[first] == rights[first]) first++;
    // Lefts 1,2,3,4 against rights 1,5,6,4 give first 1 and end 3, so the right series holds 5 and
    // 6. If all entries agree, it stays empty.
    size_t end = times.size();
    while (end > first && rights[end - 1] == lefts[end - 1]) end--;
    for (size_t i = first; i < end; i++) {
        s.x[1].push_back(times[i]);
        s.y[1].push_back(rights[i]);
    }
    // a lone point left of several gets a partner halfway to the next entry
    if (s.x[1].size() == 1 && times.size() - first > 1 && first + 1 < times.size()) {
        // The partner repeats the right value, making a short level line: a point at time 1 with
        // the next entry at 2 gets one at 1.5. A lone final entry has no next time and stays
        // single.
        s.x[1].push_back((times[first] + times[first + 1]) / 2);
        s.y[1].push_back(rights[first]);
    }
    return s;
}

void report_constraint_checks(model_hnd model, uint32_t constraint, int draw, int keep, tag_plausor_totals *totals,
                              std::vector<tag_check_graph> *graphs)
{
    // The default choice depends on keep: nonzero shows every check, zero only failed ones. Any
    // other draw value, such as plausor_draw_none, meets neither condition and gives no graphs.
    const bool all = draw == plausor_draw_all || (draw == plausor_draw_default && keep);
    const bool failed_only = draw == plausor_draw_failed || (draw == plausor_draw_default && !keep);
    for (tag_check_cell *c = plausor_check_list(); c; c = c->next) {
        for (tag_check_record *r = c->record; r; r = r->next) {
            if (!r->symbol || (constraint && r->symbol != constraint)) continue;
            bool failed = false;
            // A record without entries is neither judged nor counted, but drawing all still gives
            // it a graph.
            if (r->count > 0) {
                if (r->mode != check_plain) {
                    failed = check_crossing_count(r) == 0;
                    if (!failed) totals->checks_passed += 1;
                } else {
                    const uint8_t *flags = element_flags(model, r);
                    failed = flags && (*flags & flag_failed_once);
                    // A failed plain check earns its partial score, so checks_passed can be
                    // fractional. The flag belongs to the element: a record whose own entries all
                    // held still scores 1 there.
                    totals->checks_passed += failed ? score_failed_check(r) : 1;
                }
                totals->checks_counted += 1;
            }
            if (!graphs || !(all || (failed_only && r->count > 0 && failed))) continue;
            tag_check_graph g;
            g.title = element_display_name(model, r->symbol, static_cast<int64_t>(r->element));
            const tag_expr_node *comparison = r->node;
            g.label[0] = comparison ? check_label(model, r, comparison) : "";
            g.label[1] = comparison ? expression_text(model, node_next(comparison)) : "";
            g.series = build_check_graph_series(r);
            if (!g.series.x[0].empty()) {
                // Takes the first and last time as the range, which relies on entries recorded in
                // ascending time.
                g.x_min = g.series.x[0].front();
                g.x_max = g.series.x[0].back();
            }
            graphs->push_back(std::move(g));
        }
    }
}

namespace {

// One test simulation with the chosen entries; false when it did not run.
bool run_plausor_simulation(model_hnd model, uint32_t constraint, int draw, int keep, tag_plausor_totals *totals,
                            std::vector<tag_check_graph> *graphs)
{
    // Records left from an earlier simulation would otherwise be judged again with the new ones.
    clear_plausor_check_list();
    GV.pl_start_time = 3.4028235e38;
    tag_run_request *request = model_run_request(model);
    const int32_t result = request ? simulate(request, 3) : simulate_refused;
    if (result != simulate_done) {
        line("%s", GetResourceString(msg_plausor_simulation_failed));
        clear_plausor_check_list();
        return false;
    }
    // Judging must come before the list is cleared. The graphs hold copies of the values and
    // outlive the records.
    report_constraint_checks(model, constraint, draw, keep, totals, graphs);
    clear_plausor_check_list();
    return true;
}

// 1 when an element of the constraint was flagged failed in the last test simulation
// (the other constraints run beside it and do not count).
bool constraint_failed(model_hnd model, uint32_t constraint)
{
    const tag_sym_entry *e = sym_entry(model, constraint);
    if (!e || !e->constraint_bytes) return false;
    const tag_sub_rec *sub = symbol_sub_record(model, constraint);
    // A constraint without a sub record or with an element count of 0 still has one flag byte to
    // look at.
    const size_t n = sub && sub->element_count ? sub->element_count : 1;
    const auto *flags = reinterpret_cast<const uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes));
    for (size_t i = 0; i < n; i++)
        if (flags[i] & flag_failed_once) return true;
    return false;
}

}  // namespace

int run_constraint_tests(model_hnd model, uint32_t constraint, int draw, int keep, tag_plausor_totals *totals,
                         std::vector<tag_check_graph> *graphs)
{
    const tag_sym_entry *e = sym_entry(model, constraint);
    if (!e) return 0;
    line(GetResourceString(msg_plausor_testing), element_display_name(model, constraint, 0));
    int failures = 0;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        combos list;
        const int n = test_input_combinations(model, condition_of(model, eq), &list);
        // An unreadable condition was already reported; its equation is left out and adds no
        // failure.
        if (n < 0) continue;
        if (n == 0) list.push_back(std::vector<uint8_t>(static_cast<size_t>(plausor_test_count()), 0));
        for (const auto &flags : list) {
            plausor_clear_choices();
            line("Test inputs :");
            for (int32_t i = 0; i < plausor_test_count(); i++) {
                // Every entry is set, chosen or not, so the choices match this row exactly.
                plausor_choose_entry(i, flags[i]);
                if (!flags[i]) continue;
                const tag_expr_node *node = plausor_test_node(i);
                // a test input's own equation shows what it states, under its head
                if (node && expr_node_code(node) == TEST_INPUT) node = node_next(node);
                line("    %s", expression_text(model, node).c_str());
            }
            // A simulation that did not run counts as a failure at once, without looking at the
            // flags.
            if (!run_plausor_simulation(model, constraint, draw, keep, totals, graphs) ||
                constraint_failed(model, constraint))
                failures++;
        }
    }
    plausor_clear_choices();
    return failures;
}

int run_plausor_tests(model_hnd model, uint32_t constraint, int draw, std::vector<tag_check_graph> *graphs)
{
    GV.current_model = model;
    if (constraint) {
        const tag_sym_entry *e = sym_entry(model, constraint);
        if (!e || e->type != CONSTRAINT) {
            report(0, msg_box_error, GetResourceString(msg_plausor_not_constraint),
                   e ? element_display_name(model, constraint, 0) : "");
            return -1;
        }
    }
    if (plausor_test_count() == 0 && !build_plausor_test_list(model)) return -1;
    tag_plausor_totals totals;
    int failed = 0, tested = 0;
    const tag_model_block *m = model_head(model);
    for (int32_t i = 0; i < m->symbol_count; i++) {
        const uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != CONSTRAINT || (constraint && sym != constraint)) continue;
        tested++;
        // Testing a single constraint passes keep, so the default draw choice shows all its
        // checks. A constraint counts once in failed, however many of its simulations failed.
        if (run_constraint_tests(model, sym, draw, constraint != 0, &totals, graphs) > 0) failed++;
        if (!constraint) {
            line("--------------");
            line("%s", "");
        }
    }
    if (!constraint) {
        line("*****************");
        line(GetResourceString(msg_plausor_summary), tested - failed, failed, tested);
        if (totals.checks_counted > 0)
            line(GetResourceString(msg_plausor_checks_passed), totals.checks_passed / totals.checks_counted * 100,
                 totals.checks_counted);
    }
    return failed;
}
