// Model tests: test simulations per combination of test inputs, the judgement of their
// checks, graph records of the checks, the summary over all constraints and the tool.
#include "engine/analysis/plausor_tests.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include "engine/files/graph_sets.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/run_memory.h"
#include "engine/sim/test_instructions.h"
#include "engine/analysis/custom_graph.h"

namespace {

constexpr uint8_t flag_failed_once = 4;  // set by the interpreter on a failed element
constexpr int plausor_quiet_level = 20;  // test simulations show only their own report

// Shared by the whole file and handed out by reference through plausor_settings, so a caller's
// change takes effect at the next read. The draw choice decides which checks get graphs; the two
// filter values limit which constraints a run over the model tests.
tag_plausor_settings settings;
// Graphs of the latest job. The job functions clear it before they start, so its contents last
// until the next job or tool call.
std::vector<tag_check_graph> last_graphs;

// One report line on the text output channel.
void line(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The text is formatted here first and then passed on through "%s", so a percent sign in a
// variable name or expression is not read as a format. Text beyond 1023 characters is cut.
void line(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    docprintf("%s", text);
    docprint_end_line(0);
}

// Collects what capture receives. It sits at file level because the output callback has no
// argument through which a destination could be passed.
std::string captured;
// Stands in for the output channel's printf while expression_text runs. Pieces are appended in the
// order the writer sends them; a single piece is cut at 2047 characters.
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
    // A null node gives an empty text, so callers can pass on the result of node_child or
    // node_next unchecked.
    if (!node) return "";
    // Both the print function and the indent are put back after the writer returns; otherwise
    // later report lines would go on landing in captured.
    output_printf_fn saved = text_path.output_printf;
    const int32_t indent = text_path.output_indent;
    captured.clear();
    text_path.output_printf = capture;
    write_expression(model, node);
    text_path.output_printf = saved;
    text_path.output_indent = indent;
    std::string text;
    // the writer breaks long expressions over lines: here they run on, one blank apart
    for (char c : captured) {
        if (c != '\n')
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    // Blanks at both ends are trimmed, and a text of blanks alone becomes empty.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The plain relations and their T forms share one text, so the same function serves both. Any
// other code gives an empty string, not null, and can be appended to a label directly.
const char *operator_text(int code)
{
    switch (code) {
    case EQUALS: case TEQUALS: return "=";
    case LT: case TLT: return "<";
    case LE: case TLE: return "<=";
    case GT: case TGT: return ">";
    case GE: case TGE: return ">=";
    default: return "";
    }
}

// Address of the flag byte of the record's element. constraint_bytes holds an address stored as an
// integer, with one byte per element of the constraint. The result is null when the symbol has no
// entry or no bytes, so callers test it before use.
uint8_t *element_flags(model_hnd model, const tag_check_record *r)
{
    const tag_sym_entry *e = sym_entry(model, r->symbol);
    if (!e || !e->constraint_bytes) return nullptr;
    return reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes)) + r->element;
}

// Calls f(time, left, right) for the recorded entries, oldest first. The record's count, not the
// block chain, says where the data ends: with 45 entries the first two blocks give 20 each and the
// third gives 5, its other 15 places being unused. f cannot stop the walk, so a caller that has
// decided must ignore the rest.
template <typename F>
void for_each_entry(const tag_check_record *r, F f)
{
    int left = r->count;
    for (const tag_check_block *b = r->first_block; b && left > 0; b = b->next)
        for (int i = 0; i < check_entries_per_block && left > 0; i++, left--) f(b->times[i], b->left[i], b->right[i]);
}

// Test list entries of the named test input's equations.
void choose_variable(model_hnd model, uint32_t sym, std::vector<uint8_t> *flags)
{
    // An unknown symbol leaves the flags as they are. The flags vector must already have one place
    // per test list entry.
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        // An entry belongs to the equation when its node is the very same node as the equation's
        // first one that is not ignored. The match is by address, so the list must have been built
        // from the equations as they now stand.
        const tag_expr_node *first = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
        for (int32_t i = 0; i < plausor_test_count(); i++)
            if (plausor_test_node(i) == first) (*flags)[i] = 1;
    }
}

using combos = std::vector<std::vector<uint8_t>>;

// Turns a condition into the test simulations it asks for. Each vector in out is one simulation,
// with one flag per test list entry. OR adds the combinations of both sides, AND joins each left
// one with each right one: (A :OR: B) :AND: C gives {A, C} and {B, C}. Returns the size of out, 0
// when the chain ends without a test input, or -1 after an internal error.
int combinations(model_hnd model, const tag_expr_node *n, combos *out)
{
    const size_t count = static_cast<size_t>(plausor_test_count());
    for (;;) {
        if (!n) return 0;
        const int code = expr_node_code(n);
        // Nodes from this code upwards are passed over and the search goes on with the next node
        // in the chain.
        if (code >= NUMBER_EXP) {
            n = node_next(n);
            continue;
        }
        // The sides are collected in lists of their own and then put one after the other, since
        // either side alone is enough for the condition: each alternative gets its own simulation.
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
            // Both sides must hold at once, so the flags of a pair are merged with a bitwise or.
            // Two combinations on the left and three on the right make six simulations.
            for (const auto &x : a)
                for (const auto &y : b) {
                    std::vector<uint8_t> joined(count, 0);
                    for (size_t i = 0; i < count; i++) joined[i] = x[i] | y[i];
                    out->push_back(joined);
                }
            return static_cast<int>(out->size());
        }
        if (code == LEFT_PAREN) return combinations(model, node_child(n), out);
        // An inline test input is itself a node of the test list, so it is found by address and
        // switches on that one entry.
        if (code >= TLT && code <= TGE) {
            std::vector<uint8_t> flags(count, 0);
            for (int32_t i = 0; i < plausor_test_count(); i++)
                if (plausor_test_node(i) == n) flags[i] = 1;
            out->push_back(flags);
            return static_cast<int>(out->size());
        }
        // A variable's name switches on the entries of its equations together: a test input with
        // three equations still makes one combination, not three.
        if (code == NAME || code == VARIABLE) {
            std::vector<uint8_t> flags(count, 0);
            choose_variable(model, n->payload, &flags);
            out->push_back(flags);
            return static_cast<int>(out->size());
        }
        // Reached by leaves that are not names: they carry no test input, so the search moves to
        // the next node.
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
    // The equation's nodes start with its head, and the IMPLIES node follows it. Any other shape
    // gives null, which combinations reads as a condition without test inputs.
    const tag_expr_node *top = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
    const tag_expr_node *body = top ? node_next(top) : nullptr;
    return body && expr_node_code(body) == IMPLIES ? node_child(body) : nullptr;
}

// Label of the left-side curve: the quoted left expression, the operator and, for crossing checks,
// the keywords. A GT check on x with two crossings reads "x" > :CROSSING: :CROSSING:, and mode
// check_once adds :IGNORE: after them. A non-plain check with no crossings to count reads :AT
// LEAST ONCE:. The right expression is labelled separately by report_constraint_checks.
std::string check_label(model_hnd model, const tag_check_record *r, const tag_expr_node *comparison)
{
    std::string label = "\"" + expression_text(model, node_child(comparison)) + "\" " +
                        operator_text(expr_node_code(comparison));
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

// The result replaces whatever out held, because combinations itself only appends.
int test_input_combinations(model_hnd model, const tag_expr_node *condition, combos *out)
{
    out->clear();
    return combinations(model, condition, out);
}

tag_plausor_settings &plausor_settings() { return settings; }

// Judges a crossing check by replaying its entries in time order. The left side must start on the
// side given by direction and then change sides as often as crossings says. With direction 1 and
// one crossing, above then below passes; below first fails. A later return above fails in mode
// check_crossing but is ignored in check_once. Returns 1 when passed; otherwise it prints a
// message, flags the element and returns 0.
int check_crossing_count(model_hnd model, tag_check_record *r)
{
    const int d = r->direction;
    // If the entries run out while this is still undecided, the check counts as failed: too few
    // crossings were seen.
    int passed = -1;  // undecided
    bool first = true;
    int side = 0;
    uint32_t left_crossings = r->crossings;
    for_each_entry(r, [&](float, float left, float right) {
        // A decided result stands, with one exception: a pass in mode check_crossing can still be
        // undone by a further change of side, so its entries go on being read.
        if (passed >= 0 && !(passed == 1 && r->mode == check_crossing)) return;
        // Equal values lie on neither side. Touching the right side and turning back is therefore
        // not a crossing.
        if (left == right) return;
        const int s = left > right ? 1 : 0;
        // Without crossings to count, one entry on the meant side is enough to pass.
        if (r->crossings == 0) {
            if (s == d) passed = 1;
            return;
        }
        // The first unequal entry fixes the starting side, which must be the meant one.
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
    line(GetResourceString(msg_plausor_crossing_failed), element_display_name(model, r->symbol, static_cast<int64_t>(r->element)));
    // constraint_failed reads this flag after the run, so without it a failed crossing check would
    // not count against the constraint.
    if (uint8_t *flags = element_flags(model, r)) *flags |= flag_failed_once;
    return 0;
}

// Partial credit between 0 and 1 for a failed plain check: 1 minus the summed distance on the
// wrong side, divided by the right side's size times the number of entries counted. With direction
// 1 and the pairs (3, 5) and (6, 5), the violation is 2, the scale 5 and the count 2, so the score
// is 1 - 2/10 = 0.8.
double score_failed_check(const tag_check_record *r)
{
    const int d = r->direction;
    double largest = -HUGE_VAL, smallest = HUGE_VAL, violation = 0;
    int counted = 0;
    for_each_entry(r, [&](float, float left, float right) {
        // Entries whose left side is the missing value take no part in the scale, the count or the
        // violation.
        const bool present = left != static_cast<float>(missing_value);
        if (!present) return;
        if (left == right) {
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
    // With no unequal pair there is nothing to hold against the check, and the denominator below
    // would be 0.
    if (counted == 0) return 1;
    // The larger magnitude of the right side's two extremes: a right side from -8 to 2 gives 8.
    const double scale = std::max(largest, std::fabs(smallest));
    // A right side that is 0 throughout would make the denominator 0, so the violation is then
    // averaged over the count alone.
    const double denominator = scale != 0 ? scale * counted : counted;
    // Violations as large as the denominator or larger give 0, so the score cannot turn negative.
    // A NaN violation fails the comparison and gives 0 too.
    return violation < denominator ? 1 - violation / denominator : 0;
}

// Makes the two curves of a check. Series 0 is the left side over the whole run. Series 1 is the
// right side from the first to the last entry where the sides differ: with five entries that agree
// at the first two and the last, it holds the third and fourth. It is empty when the sides agree
// throughout.
tag_check_series build_check_graph_series(model_hnd model, const tag_check_record *r)
{
    // x follows the model's time base when it rescales TIME
    double start = 0, slope = 1;
    if (const tag_model_state_fields *st = model_head(model) ? model_state_fields(settings_of(model)) : nullptr) {
        const tag_sym_entry *e = sym_entry(model, st->time_base_symbol);
        if (e && e->type == TIME_BASE && e->range_min != static_cast<float>(missing_value) &&
            e->range_max != static_cast<float>(missing_value)) {
            // The time base variable keeps its start and slope in the range fields. With start
            // 2000 and slope 0.5, time 10 is drawn at x = 2005. If either is missing, x stays the
            // plain TIME value.
            start = e->range_min;
            slope = e->range_max;
        }
    }
    tag_check_series s;
    std::vector<float> times, lefts, rights;
    for_each_entry(r, [&](float t, float left, float right) {
        times.push_back(static_cast<float>(start + slope * t));
        lefts.push_back(left);
        rights.push_back(right);
    });
    s.x[0] = times;
    s.y[0] = lefts;
    // NaN sides never compare equal, so they count as differing
    size_t first = 0;
    while (first < times.size() && lefts[first] == rights[first]) first++;
    // One past the last differing entry. Entries in between stay in the series even where the
    // sides agree, so the curve has no gaps.
    size_t end = times.size();
    while (end > first && rights[end - 1] == lefts[end - 1]) end--;
    for (size_t i = first; i < end; i++) {
        s.x[1].push_back(times[i]);
        s.y[1].push_back(rights[i]);
    }
    // a lone point left of several gets a partner halfway to the next entry
    if (s.x[1].size() == 1 && times.size() - first > 1 && first + 1 < times.size()) {
        s.x[1].push_back((times[first] + times[first + 1]) / 2);
        s.y[1].push_back(rights[first]);
    }
    return s;
}

namespace {

// Gives back a record the custom graph builder returned.
void release_graph(tag_graph_record *g) { graph_close_output(g); }

// The graph of one check through the custom graph builder, from a definition made in a
// handle block of its own with the check's two series as its supplied data.
void build_check_graph(model_hnd model, tag_check_graph *g, const tag_tool_session &session)
{
    // If the heap cannot be made, the graph keeps its title, labels and series but has no record.
    tag_hblk_head **heap = hblk_heap_create(1024, 1024, 0);
    if (!heap) return;
    // Offsets are kept rather than pointers, since a later allocation in the same heap can move
    // it.
    const uint32_t def_off = hblk_heap_alloc(heap, sizeof(tag_graph_def), 1, 0);
    const uint32_t items[2] = {hblk_heap_alloc(heap, sizeof(tag_graph_item), 1, 0),
                               hblk_heap_alloc(heap, sizeof(tag_graph_item), 1, 0)};
    const uint32_t title = hblk_heap_add_string(heap, g->title.c_str(), 0);
    uint32_t texts[2];
    for (int k = 0; k < 2; k++) texts[k] = hblk_heap_add_string(heap, g->label[k].c_str(), 0);
    if (!def_off || !items[0] || !items[1]) {
        hblk_free(heap);
        return;
    }
    // the heap may have moved while it grew: the records are reached only now
    auto *def = graph_at<tag_graph_def>(heap, def_off);
    def->head.kind = graph_kind_graph;
    def->head.name = def->head.title = title;
    def->x_min = g->x_min;
    def->x_max = g->x_max;
    def->x_div = -1;
    def->first = items[0];
    // The two items are linked in series order, item 0 for the left side and item 1 for the right,
    // matching the order of data below.
    for (int k = 0; k < 2; k++) {
        auto *item = graph_at<tag_graph_item>(heap, items[k]);
        item->name = item->second = texts[k];
        item->dataset_index = -1;
        item->y_min = graph_not_set_min;
        item->y_max = graph_not_set_max;
        item->next = k == 0 ? items[1] : 0;
    }
    tag_graph_series data[2];
    // These point into the vectors of g->series without copying, so the series must not change
    // until the builder returns.
    for (int k = 0; k < 2; k++)
        data[k] = {g->series.x[k].data(), g->series.y[k].data(), static_cast<int32_t>(g->series.x[k].size())};
    // The finished record belongs to g->record, which hands it to release_graph when its last
    // owner goes. A null result leaves the graph without a record.
    if (tag_graph_record *record = build_custom_graph(model, graph_at<tag_graph_def>(heap, def_off), data, heap, session))
        g->record.reset(record, release_graph);
    // The definition is needed only for the build, so its heap goes whether or not a record came
    // back.
    hblk_free(heap);
}

}  // namespace

// Judges the records of the run just made, adds them to totals and, when graphs is not null,
// appends the graphs the draw setting asks for. A passed check adds 1 to checks_passed, a failed
// crossing check nothing and a failed plain check its partial score. It must run before the check
// list is cleared.
void report_constraint_checks(model_hnd model, int keep, tag_plausor_totals *totals,
                              std::vector<tag_check_graph> *graphs, const tag_tool_session &session)
{
    const int draw = settings.draw;
    // The default choice depends on keep: a kept run gets graphs of its passed and failed checks,
    // other runs only those of failed ones.
    const bool all = draw == plausor_draw_all || (draw == plausor_draw_default && keep);
    const bool failed_only = draw == plausor_draw_failed || (draw == plausor_draw_default && !keep);
    for (tag_check_cell *c = plausor_check_list(); c; c = c->next) {
        for (tag_check_record *r = c->record; r; r = r->next) {
            // Symbol 0 marks a record in which no comparison was stored.
            if (!r->symbol) continue;
            bool failed = false;
            if (r->count > 0) {
                if (r->mode != check_plain) {
                    failed = check_crossing_count(model, r) == 0;
                    if (!failed) totals->checks_passed += 1;
                } else {
                    const uint8_t *flags = element_flags(model, r);
                    // The flag belongs to the element, not to a single comparison. When it is set,
                    // each plain record of the element is scored, and one without violations still
                    // gets 1.
                    failed = flags && (*flags & flag_failed_once);
                    totals->checks_passed += failed ? score_failed_check(r) : 1;
                }
                totals->checks_counted += 1;
            }
            // A check that recorded nothing has no x range to show: no graph for it.
            if (!graphs || r->count == 0 || !(all || (failed_only && failed))) continue;
            tag_check_graph g;
            g.title = element_display_name(model, r->symbol, static_cast<int64_t>(r->element));
            const tag_expr_node *comparison = r->node;
            // The node is used now, while the equations the run used are still in place;
            // afterwards the graph holds just the texts.
            g.label[0] = comparison ? check_label(model, r, comparison) : "";
            g.label[1] = comparison ? expression_text(model, node_next(comparison)) : "";
            g.series = build_check_graph_series(model, r);
            // front and back need at least one entry, which the count test above ensures.
            g.x_min = g.series.x[0].front();
            g.x_max = g.series.x[0].back();
            {
                // the graph's labels are printed into memory: the report goes on where it was
                output_channel_keeper report_channel;
                build_check_graph(model, &g, session);
            }
            graphs->push_back(std::move(g));
        }
    }
}

namespace {

// Heads of the equations a model holds itself; anything else was appended by a test.
bool own_equation_head(int code)
{
    switch (code) {
    case AUXILIARY: case LEVEL: case INITIAL: case GAMEF: case ULFUNCTION: case HALFLEV: case CONSTANT:
    case UNCHANGABLE_CONSTANT: case EXG: case DATA_EQ: case REINIT: case TIME_BASE: case EXG_DYNAMIC:
    case LOOKUP: return true;
    default: return false;
    }
}

}  // namespace

// Cuts the equations a test simulation appended from the variables' chains and frees them. It
// relies on order: a variable's own equations come first, and from the first foreign head onwards
// the whole rest of the chain goes.
void remove_test_equations(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->sorted_symbols) return;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        const uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type < 1 || e->type > 25) continue;
        // The address of the link, not the equation, is carried along, so the cut works the same
        // whether it falls at the start of the chain or after an equation.
        uint32_t *link = &e->first_equation;
        while (*link) {
            const tag_expr_node *top = skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, *link)));
            if (!top || !own_equation_head(expr_node_code(top))) break;
            link = &equation_record(model, *link)->next;
        }
        uint32_t eq = *link;
        *link = 0;
        while (eq) {
            // Read before the equation is freed, as the link lies in the record being released.
            const uint32_t next = equation_record(model, eq)->next;
            hblk_heap_free(model_head(model)->equation_heap, eq);
            eq = next;
        }
    }
}

// Makes one simulation with the currently chosen entries and judges it. Mode -1 (chosen inputs)
// and mode 1 keep the run and show it among the display runs; other modes do not. Returns 1 when
// the simulation ran, whatever its checks say, so callers look at constraint_failed for the
// judgement.
int run_plausor_simulation(model_hnd model, int mode, tag_plausor_totals *totals, std::vector<tag_check_graph> *graphs,
                           const tag_tool_session &session)
{
    // The engine's quiet level and the report flag come back however the run ends.
    struct test_run_scope {
        quiet_level_scope quiet{plausor_quiet_level};
        test_run_scope() { run_ctx->plausor_output = 1; }
        ~test_run_scope() { run_ctx->plausor_output = 0; }
    };
    // Held in an optional so that it can be ended before the cleaning up below, while an early
    // exit by exception still restores both values.
    std::optional<test_run_scope> scope(std::in_place);
    // Records left from an earlier run would otherwise be judged together with this one's.
    clear_plausor_check_list();
    ensure_run_session(model, 0);
    const int simulate_mode = mode == -1 ? 1 : mode == 1 ? 2 : 3;
    const int keep = mode == -1 || mode == 1;
    run_ctx->pl_start_time = 3.4028235e38;
    tag_run_request *request = model_run_request(model);
    // Without a run request nothing is simulated, and the result is treated as a refusal.
    const int32_t result =
        request ? simulate(model, request, simulate_mode, session.preferences.run_memory_limit_mb) : simulate_refused;
    // A run that stopped on an error (a floating-point fault) still counts as made; its
    // checks cover only the times before the stop, so it is not judged either.
    const bool ran = result < 2 && message_count(msg_error) == 0 && message_count(msg_box_error) == 0;
    if (!ran)
        line("%s", GetResourceString(run_lacked_memory() ? msg_plausor_simulation_no_memory
                                                         : msg_plausor_simulation_failed));
    else
        report_constraint_checks(model, keep, totals, graphs, session);
    scope.reset();
    // The graphs have copied their series and labels by now, so the records can go. This and the
    // removal of test equations also happen after a failed run, leaving the model ready for the
    // next combination.
    clear_plausor_check_list();
    remove_test_equations(model);
    if (keep && ran && request) {
        const char *name = run_request_text(model, request->run_name);
        if (name && *name) add_display_run(model, display_run_by_rule, change_extension(name, default_run_file_type(), 0), 1, 0);
    }
    return ran ? 1 : 0;
}

namespace {

// 1 when an element of the constraint was flagged failed in the last test simulation.
bool constraint_failed(model_hnd model, uint32_t constraint)
{
    // No entry or no flag bytes means nothing was flagged, which counts as not failed.
    const tag_sym_entry *e = sym_entry(model, constraint);
    if (!e || !e->constraint_bytes) return false;
    const tag_sub_rec *sub = symbol_sub_record(model, constraint);
    // A scalar constraint has no element count but still owns one flag byte.
    const size_t n = sub && sub->element_count ? sub->element_count : 1;
    const auto *flags = reinterpret_cast<const uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes));
    for (size_t i = 0; i < n; i++)
        if (flags[i] & flag_failed_once) return true;
    return false;
}

// One simulation of the constraint with the chosen flags; true when it failed or did not run.
bool run_combination(model_hnd model, uint32_t constraint, int keep, tag_plausor_totals *totals,
                     std::vector<tag_check_graph> *graphs, const tag_tool_session &session)
{
    run_ctx->plausor_current_test = constraint;
    // The run's check records, patterns and element flags stay in scratch memory until
    // the caller frees it: the headless report channel lives there too.
    const bool failed = !run_plausor_simulation(model, keep ? 1 : 3, totals, graphs, session) || constraint_failed(model, constraint);
    // Set back to 0 so that no constraint is marked as being tested between simulations.
    run_ctx->plausor_current_test = 0;
    return failed;
}

// The first filter asks for equality with range_min, the second for range_max of at least its
// value: with a second filter of 3, a constraint at 2 is left out and one at 3 is tested. A
// missing value, in the filter or the constraint, lets that part pass.
bool passes_filters(const tag_sym_entry *e)
{
    const float missing = static_cast<float>(missing_value);
    const float f1 = settings.filter[0], f2 = settings.filter[1];
    if (f1 != missing && e->range_min != missing && e->range_min != f1) return false;
    if (f2 != missing && e->range_max != missing && !(e->range_max >= f2)) return false;
    return true;
}

}  // namespace

// Tests one constraint: one simulation per combination of each equation's condition, each printed
// with its test inputs. Returns the number of simulations that failed or did not run, 0 for an
// unknown symbol. The test list must have been built before, as the flag vectors take their size
// from it.
int run_constraint_tests(model_hnd model, uint32_t constraint, int keep, tag_plausor_totals *totals,
                         std::vector<tag_check_graph> *graphs, const tag_tool_session &session)
{
    const tag_sym_entry *e = sym_entry(model, constraint);
    if (!e) return 0;
    line(GetResourceString(msg_plausor_testing), element_display_name(model, constraint, 0));
    int failures = 0;
    for (uint32_t eq = sym_entry(model, constraint)->first_equation; eq; eq = equation_record(model, eq)->next) {
        combos list;
        const int n = test_input_combinations(model, condition_of(model, eq), &list);
        if (n < 0) continue;
        plausor_clear_choices();
        // A condition without test inputs is still checked, in a single simulation with no entry
        // chosen.
        if (n == 0) {
            if (run_combination(model, constraint, keep, totals, graphs, session)) failures++;
            continue;
        }
        for (const auto &flags : list) {
            line("Test inputs :");
            for (int32_t i = 0; i < plausor_test_count(); i++) {
                // Zero flags are written too, which switches off the entries of the combination
                // before.
                plausor_choose_entry(i, flags[i]);
                if (!flags[i]) continue;
                line("    %s", plausor_entry_text(model, i).c_str());
            }
            if (run_combination(model, constraint, keep, totals, graphs, session)) failures++;
        }
    }
    // Without this the last combination would stay switched on for whatever test simulation comes
    // next.
    plausor_clear_choices();
    return failures;
}

std::string plausor_entry_text(model_hnd model, int32_t entry)
{
    // Outside the list the node is null and the text comes out empty.
    const tag_expr_node *node = plausor_test_node(entry);
    // a test input's own equation shows what it states, under its head
    if (node && expr_node_code(node) == TEST_INPUT) node = node_next(node);
    return expression_text(model, node);
}

// Prints the filters in force, the index and the share of checks passed. The index is
// constraints_passed / ((d + k) * d): 6 passed constraints with 4 dynamic and 2 constant slots
// give 6 / (6 * 4) = 0.25. It stays 0 when the model is not checked or has no dynamic slot.
void print_plausor_summary(model_hnd model, int constraints_passed, const tag_plausor_totals &totals)
{
    double index = 0;
    const tag_model_block *m = model_head(model);
    if (m && m->check_passed && m->slot_types) {
        // D dynamic and K constant value slots
        double d = 0, k = 0;
        const uint64_t n = m->level_slot_count + m->aux_slot_count;
        for (uint64_t i = 0; i < n; i++) {
            const int type = m->slot_types[i];
            if (type == LEVEL || type == AUXILIARY) d++;
            if (type == CONSTANT || type == UNCHANGABLE_CONSTANT) k++;
        }
        if (d > 0) index = constraints_passed / ((d + k) * d);
    }
    const float missing = static_cast<float>(missing_value);
    if (settings.filter[0] != missing) line(GetResourceString(msg_plausor_filter_first), settings.filter[0]);
    if (settings.filter[1] != missing) line(GetResourceString(msg_plausor_filter_second), settings.filter[1]);
    line(GetResourceString(msg_plausor_index), index);
    // Skipped when nothing was counted, which would divide by zero. The passed total can be a
    // fraction because of partial scores: 7.5 of 10 prints as 75 percent.
    if (totals.checks_counted > 0)
        line(GetResourceString(msg_plausor_checks_passed), totals.checks_passed / totals.checks_counted * 100,
             totals.checks_counted);
}

// Tests one constraint, or with symbol 0 those that pass the filters. Returns -1 when refused; for
// a single constraint 1 if it failed, else 0; for the whole model the number of failed
// constraints. A single constraint ignores the filters, keeps its runs and prints no summary.
int run_plausor_tests(model_hnd model, uint32_t constraint, std::vector<tag_check_graph> *graphs,
                      const tag_tool_session &session)
{
    if (constraint) {
        const tag_sym_entry *e = sym_entry(model, constraint);
        if (!e || e->type != CONSTRAINT) {
            report(0, msg_box_error, GetResourceString(msg_plausor_not_constraint),
                   e ? element_display_name(model, constraint, 0) : "");
            return -1;
        }
    }
    // An existing list is used again; it is built only when it has no entries. The builder reports
    // its own errors.
    if (plausor_test_count() == 0 && !build_plausor_test_list(model)) return -1;
    tag_plausor_totals totals;
    if (constraint) return run_constraint_tests(model, constraint, 1, &totals, graphs, session) > 0 ? 1 : 0;
    int failed = 0, tested = 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        const uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != CONSTRAINT || !passes_filters(e)) continue;
        tested++;
        // However many simulations of a constraint fail, it counts once here, while totals goes on
        // adding up single checks across constraints.
        if (run_constraint_tests(model, sym, 0, &totals, graphs, session) > 0) failed++;
        line("--------------");
        line("%s", "");
    }
    line("*****************");
    line(GetResourceString(msg_plausor_summary), tested - failed, failed, tested);
    print_plausor_summary(model, tested - failed, totals);
    return failed;
}

// The return value says that the job is over, not how the tests went; the outcome is in the report
// and in last_graphs. The closing steps run even when the tests were refused.
int constraint_tests_job(model_hnd model, uint32_t sym, const tag_tool_session &session)
{
    last_graphs.clear();
    if (model_head(model)) run_plausor_tests(model, sym, &last_graphs, session);
    plausor_clear_choices();
    set_report_context(nullptr);
    end_report_batch();
    newgui_end_wip_windows(0);
    return 1;
}

// Simulates once with the entries chosen through plausor_choose_entry. It does not build the list,
// as choices refer to entries of the existing one; with an empty list it just closes the report.
// Unlike constraint_tests_job it leaves the choices set.
int run_chosen_test_inputs_job(model_hnd model, const tag_tool_session &session)
{
    last_graphs.clear();
    if (model_head(model) && plausor_test_count() > 0) {
        tag_plausor_totals totals;
        run_plausor_simulation(model, -1, &totals, &last_graphs, session);
    }
    set_report_context(nullptr);
    end_report_batch();
    newgui_end_wip_windows(0);
    return 1;
}

// Runs a job with its lines sent to a report window, or to the messages when no window opens. The
// argument must point to a tag_plausor_job that stays valid, with its preferences, until this
// returns.
int reported_plausor_job(void *argument)
{
    const auto *job = static_cast<const tag_plausor_job *>(argument);
    void *window = open_plausor_report();
    // each line is one line of the window: no line feed of its own
    set_output_destination(512, 512, 0, window ? output_to_gui_window : output_to_messages, window, nullptr);
    const tag_tool_session session{*job->preferences, job->live_state};
    const int result = job->chosen_inputs ? run_chosen_test_inputs_job(job->model, session)
                                          : constraint_tests_job(job->model, job->constraint, session);
    // Output is turned away from the window once the job is done, so later text does not end up in
    // this report.
    set_output_destination(512, 512, 1, output_to_nowhere, nullptr, nullptr);
    return result;
}

// Tests the constraint selected in the workbench. The old graphs are dropped first, so a refused
// call leaves none behind.
void plausor_tool_run(model_hnd model, tool_hnd, const tag_tool_session &session)
{
    last_graphs.clear();
    if (!model_head(model) || !sync_run_name_fields(model, -1)) return;
    const tag_workbench_fields *wb = model_workbench(model);
    const uint32_t sym = wb ? wb->sym_off : 0;
    const tag_sym_entry *e = sym_entry(model, sym);
    // This test has to come before the job, because constraint_tests_job takes symbol 0, which a
    // missing workbench gives here, to mean the whole model.
    if (!e || e->type != CONSTRAINT) {
        report(0, msg_box_error, GetResourceString(msg_plausor_not_constraint),
               e ? element_display_name(model, sym, 0) : "");
        return;
    }
    if (plausor_test_count() == 0 && !build_plausor_test_list(model)) return;
    // a tool runs on the thread that runs it: the tests do too
    constraint_tests_job(model, sym, session);
}

// The reference is to the shared list, which the next job clears; a caller that wants the graphs
// for longer must copy them.
const std::vector<tag_check_graph> &plausor_graphs() { return last_graphs; }
