// Run-time side of model tests: the test list, time patterns, the test-input and check
// functions and the check records of constraint comparisons.
#include "engine/analysis/plausor_runtime.h"

#include <bit>
#include <cmath>
#include <string>
#include <cstring>
#include <algorithm>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/instruction_words.h"

namespace {

// The largest finite float stands for "no further point", so that a comparison of TIME with
// next_time does not move a pattern on.
constexpr float no_more_time = 3.4028235e38f;
const float missing_f32 = static_cast<float>(missing_value);

// --- test list ---

// An entry names its node by the equation's offset in the equation heap and the node's
// byte offset inside that record: compiling a test input appends a record to the heap,
// which may move it, so node addresses are recomputed at each use.
struct tag_test_entry {
    // A zero-based pair of offsets that entry_node turns back into an address. chosen is the
    // user's switch for this test, set by plausor_choose_entry and read by test_input_chosen.
    uint32_t equation;
    uint32_t node;
    uint8_t chosen;
};

// Only the engine job touches the list, one test at a time.
struct {
    // Entries of test input variables come first, then those found inside constraints. selected
    // runs parallel to entries and must be resized with it. While valid is false the count is
    // reported as 0, which also makes the index checks of the accessors refuse every entry.
    std::vector<tag_test_entry> entries;
    std::vector<uint8_t> selected;  // by select_constraint_test_entries
    int32_t n_selected = 0;
    model_hnd model = nullptr;
    bool valid = false;
} tests;

// The result is good only until the equation heap changes, so callers compare or use it at once
// and do not store it. Null when the equation has no record.
const tag_expr_node *entry_node(const tag_test_entry &t)
{
    tag_eq_rec *rec = equation_record(tests.model, t.equation);
    return rec ? reinterpret_cast<const tag_expr_node *>(reinterpret_cast<const uint8_t *>(rec) + t.node) : nullptr;
}

// The node must lie inside the record of eq itself; a copy of it elsewhere would give a
// meaningless offset.
tag_test_entry make_entry(model_hnd model, uint32_t eq, const tag_expr_node *node)
{
    const auto *rec = reinterpret_cast<const uint8_t *>(equation_record(model, eq));
    return {eq, static_cast<uint32_t>(reinterpret_cast<const uint8_t *>(node) - rec), 0};
}

// Head of a list with one cell per comparison, newest first. Each cell points to the first record
// of its comparison, from which the records of the other elements hang by next.
tag_check_cell *check_list = nullptr;

// Relies on the inline test codes being consecutive, from TLT to TGE.
bool is_inline_test(int code) { return code >= TLT && code <= TGE; }

// Collects the inline test inputs under n (see the walk rules: names end a branch, an
// inline test input ends its branch, IMPLIES goes into its children only).
void collect_inline(model_hnd model, const tag_expr_node *n, uint32_t eq, std::vector<tag_test_entry> *out)
{
    for (; n; n = node_next(n)) {
        const int code = expr_node_code(n);
        // The order of these tests matters: the codes are ranges, with the leaves between
        // first_leaf_code and NUMBER_EXP, so the upper range has to be taken out before the leaf
        // test.
        if (code >= NUMBER_EXP) continue;
        if (code >= first_leaf_code) {
            // The return also gives up the siblings that follow the name, while any other leaf is
            // merely stepped over.
            if (code == NAME || code == VARIABLE) return;
            continue;
        }
        if (is_inline_test(code)) {
            out->push_back(make_entry(model, eq, n));
            return;
        }
        if (code == IMPLIES) {
            collect_inline(model, node_child(n), eq, out);
            return;
        }
        collect_inline(model, node_child(n), eq, out);
    }
}

const tag_expr_node *first_node(model_hnd model, uint32_t eq)
{
    return skip_ignored_nodes(static_cast<const tag_expr_node *>(equation_nodes(model, eq)));
}

// Element index from the loop counters of the block being run.
int64_t element_of(const tag_time_pattern *p, const int32_t *subscripts)
{
    if (!p->subscripts || !subscripts) return 0;
    int64_t k = 0;
    for (int d = 0; d < p->subscripts->n_dims && d < 8; d++) k += subscripts[d] * p->subscripts->strides[d];
    return k >= 0 && k < p->n_elements ? k : 0;
}

// Patterns and check records live in scratch memory: the report after the run reads
// them once the run's own pool is gone.
void *run_alloc(size_t n) { return scratch_alloc(n); }

// Moves the pattern to the point at index i (or past the last point).
void enter_point(tag_time_pattern *p, int32_t i)
{
    p->index = i;
    p->current_kind = p->kinds[i];
    p->current_value = p->values[i];
    p->segment_start = p->times[i];
    if (i + 1 < p->count) {
        p->next_time = p->times[i + 1];
        p->segment_length = p->times[i + 1] - p->times[i];
        p->value_step = p->values[i + 1] - p->values[i];
    } else {
        p->next_time = no_more_time;
        p->segment_length = 1;
        p->value_step = 0;
    }
}

// The cache of a test-input or check call site (the engine gives each call 32 bytes).
struct tag_call_cache {
    double base;
    uint32_t phase;
    uint32_t key;
    void *reference;
    uint64_t spare;
};
// The cache is laid over memory reserved by the engine, so a larger struct would run into the next
// call's cache.
static_assert(sizeof(tag_call_cache) == 32);

bool given(double v) { return v != missing_value; }

// A check's phases: 0 before its start, 1 past its start but not yet past s, 2 checking, 3 ended
// once its duration has passed. True while the check is on at this time; otherwise out is
// what the call gives: passed at the moment it ends, else the missing value.
bool check_is_on(tag_call_cache *c, double s, double duration, double passed, double *out)
{
    *out = missing_value;
    // Phase 1 is left only here, once time_plus is past s. Phase 3 is final: later calls give the
    // missing value and not passed again.
    if (c->phase == 0 || (c->phase == 1 && !(run_ctx->time_plus > s)) || c->phase == 3) return false;
    // Only phase 2 can end, so a check is on for at least one evaluation even if its duration is
    // 0. With s = 10 and duration 5 it ends at the first evaluation whose time_plus exceeds 15. A
    // missing duration never ends it.
    if (c->phase == 2 && given(duration) && run_ctx->time_plus > s + duration) {
        c->phase = 3;
        *out = passed;
        return false;
    }
    c->phase = 2;
    return true;
}

// The reference series of a compare call site, read at its first call. It lives in
// scratch memory, which is 4-byte aligned: so is the record.
#pragma pack(push, 4)
struct tag_reference_series {
    // A count of 0 after the first call means that no data was found. index is the point used
    // last, where the next search begins.
    float *times;
    float *values;
    int64_t count;
    int64_t index;
};
#pragma pack(pop)

}  // namespace

// --- test list -----------------------------------------------------------------------

int build_plausor_test_list(model_hnd model)
{
    tests.entries.clear();
    tests.valid = false;
    tests.model = model;
    // only a model ready to simulate can be tested (the check says why not)
    if (!model_head(model) || !check_model_ready(model, 0)) return 0;
    const tag_model_block *m = model_head(model);
    if (!m->sorted_symbols) return 0;
    // Kept apart until all symbols are visited, so that the test input variables lead the list
    // whatever the symbol order.
    std::vector<tag_test_entry> inline_tests;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || (e->type != TEST_INPUT && e->type != CONSTRAINT)) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            // For a test input the top node of the equation is the test; test_input_chosen later
            // finds the variable's first entry by this same node.
            const tag_expr_node *top = first_node(model, eq);
            if (!top) continue;
            if (e->type == TEST_INPUT)
                tests.entries.push_back(make_entry(model, eq, top));
            else
                collect_inline(model, top, eq, &inline_tests);
        }
    }
    tests.entries.insert(tests.entries.end(), inline_tests.begin(), inline_tests.end());
    // Both resets belong together: selected needs one flag per entry, and n_selected describes
    // those flags.
    tests.selected.assign(tests.entries.size(), 0);
    tests.n_selected = 0;
    if (tests.entries.empty()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_plausor_no_tests));
        return 0;
    }
    tests.valid = true;
    return 1;
}

int32_t plausor_test_count() { return tests.valid ? static_cast<int32_t>(tests.entries.size()) : 0; }

const tag_expr_node *plausor_test_node(int32_t entry)
{
    return entry >= 0 && entry < plausor_test_count() ? entry_node(tests.entries[entry]) : nullptr;
}

void plausor_choose_entry(int32_t entry, int chosen)
{
    if (entry >= 0 && entry < plausor_test_count()) tests.entries[entry].chosen = chosen ? 1 : 0;
}

void plausor_clear_choices()
{
    for (tag_test_entry &t : tests.entries) t.chosen = 0;
}

// Does nothing when no valid list is open, so it may be called repeatedly.
void close_plausor_list()
{
    if (!tests.valid) return;
    tests.valid = false;
    tests.entries.clear();
    tests.selected.clear();
    tests.n_selected = 0;
    tests.model = nullptr;
}

namespace {

void select_entry(size_t i)
{
    tests.selected[i] = 1;
    tests.n_selected++;
}

// Follows the same branch rules as collect_inline, except that a name is not merely an end: if it
// is a test input, the entries of all its equations are selected, since the constraint refers to
// that test by name.
void select_walk(model_hnd model, const tag_expr_node *n)
{
    for (; n; n = node_next(n)) {
        const int code = expr_node_code(n);
        if (code >= NUMBER_EXP) continue;
        if (code >= first_leaf_code) {
            if (code != NAME && code != VARIABLE) continue;
            const tag_sym_entry *e = sym_entry(model, n->payload);
            if (e && e->type == TEST_INPUT)
                for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
                    for (size_t i = 0; i < tests.entries.size(); i++)
                        if (tests.entries[i].equation == eq) select_entry(i);
            return;
        }
        if (is_inline_test(code)) {
            // Compares addresses, so the walk has to run over the nodes in the equation heap, not
            // over a copy of them.
            for (size_t i = 0; i < tests.entries.size(); i++)
                if (entry_node(tests.entries[i]) == n) select_entry(i);
            return;
        }
        select_walk(model, node_child(n));
        // The children were walked just above; what follows an IMPLIES node is left out, as it was
        // when the list was built.
        if (code == IMPLIES) return;
    }
}

}  // namespace

// Adds to the selection and does not reset it, so several constraints can be combined;
// plausor_clear_selection starts afresh. A model other than the one the list was built for is
// ignored, since its offsets would mean nothing here.
void select_constraint_test_entries(model_hnd model, const tag_expr_node *node)
{
    if (!tests.valid || model != tests.model) return;
    select_walk(model, node);
}

int32_t plausor_selection_count() { return tests.valid ? tests.n_selected : 0; }

int plausor_entry_selected(int32_t entry)
{
    return entry >= 0 && entry < plausor_test_count() ? tests.selected[entry] : 0;
}

void plausor_clear_selection()
{
    std::fill(tests.selected.begin(), tests.selected.end(), 0);
    tests.n_selected = 0;
}

// Tells whether any equation of the variable is switched on. It finds the entry of the first
// equation, then steps through equations and entries side by side; a chosen inline test does not
// count here.
int test_input_chosen(uint32_t symbol)
{
    if (!tests.valid || !tests.model) return 0;
    const tag_sym_entry *e = sym_entry(tests.model, symbol);
    if (!e || !e->first_equation) return 0;
    const tag_expr_node *first = first_node(tests.model, e->first_equation);
    size_t i = 0;
    while (i < tests.entries.size() && entry_node(tests.entries[i]) != first) i++;
    // the variable's equations own consecutive entries from its first one
    for (uint32_t eq = e->first_equation; eq && i < tests.entries.size(); eq = equation_record(tests.model, eq)->next, i++)
        if (tests.entries[i].equation == eq && tests.entries[i].chosen) return 1;
    return 0;
}

// Gives 0 or 1 for a listed test and -1 for a node that is not in the list or when no list is
// open, so callers must not treat the result as a plain truth value.
int plausor_entry_state(const tag_expr_node *node)
{
    if (!tests.valid) return -1;
    for (const tag_test_entry &t : tests.entries)
        if (entry_node(t) == node) return t.chosen;
    return -1;
}

// --- time patterns -------------------------------------------------------------------

tag_time_pattern *compile_time_transition(const tag_expr_node *node, uint32_t symbol)
{
    model_hnd model = run_ctx->model;
    const tag_sym_entry *e = sym_entry(model, symbol);
    const tag_sub_rec *sub = e && e->subscripts != scalar_sub_rec ? sub_record(model, e->subscripts) : nullptr;
    const int64_t n_elements = sub && sub->element_count > 0 ? sub->element_count : 1;

    // One pattern serves all elements of a subscripted variable: position and points are shared,
    // and only base_values has a place per element.
    auto *p = static_cast<tag_time_pattern *>(run_alloc(sizeof(tag_time_pattern)));
    p->symbol = symbol;
    p->subscripts = sub;
    p->n_elements = n_elements;
    p->base_values = static_cast<float *>(run_alloc(sizeof(float) * static_cast<size_t>(n_elements)));
    p->current_kind = pattern_factor;
    p->current_value = 1;
    p->next_time = no_more_time;
    p->segment_length = 1;
    p->index = -1;
    // Any other expression gets a pattern without points. With factor 1 and no value step,
    // evaluation passes the value through unchanged, and a missing value is replaced by the base
    // value.
    if (!node || expr_node_code(node) != TIME_TRANSITION) return p;

    const char *name = element_display_name(model, symbol, 0);
    std::vector<const tag_expr_node *> children;
    // The arguments are a flat list, first all the times and then the values and marks, which is
    // why their number must be even.
    for (const tag_expr_node *c = node_child(node); c; c = node_next(c)) children.push_back(c);
    if (children.empty() || children.size() % 2 != 0) {
        report(0, msg_error, GetResourceString(msg_pattern_odd), name);
        return nullptr;
    }
    const size_t half = children.size() / 2;
    std::vector<float> times, values;
    std::vector<uint8_t> kinds;
    for (size_t i = 0; i < half; i++) {
        if (expr_node_code(children[i]) != NUMBER) {
            report(0, msg_error, GetResourceString(msg_pattern_time_not_number), name);
            return nullptr;
        }
        float t = expr_node_number(children[i]);
        // Equal times are allowed and make a jump, because evaluation passes straight over a
        // segment of length zero.
        if (!times.empty() && t < times.back()) {
            report(0, msg_error, GetResourceString(msg_pattern_time_decreases), name);
            return nullptr;
        }
        times.push_back(t);
    }
    // Indexed by the state in which reading failed, so the message tells what the bad argument
    // followed.
    static const int state_errors[4] = {msg_pattern_bad_start, msg_pattern_bad_after_value,
                                        msg_pattern_bad_after_mark, msg_pattern_bad_after_star};
    // State 0 is the start, 1 follows a number, 2 follows a mark and 3 follows a star that came
    // right after a number. A number is refused only in state 3.
    int state = 0;
    for (size_t i = half; i < children.size(); i++) {
        const tag_expr_node *c = children[i];
        const int code = expr_node_code(c);
        const tag_expr_node *following = i + 1 < children.size() ? children[i + 1] : nullptr;
        bool ok = true;
        if (code == NUMBER && state != 3) {
            kinds.push_back(pattern_factor);
            values.push_back(expr_node_number(c));
            state = 1;
        } else if ((state == 0 || state == 3) && (code == DASHVAL || code == STARVAL)) {
            // A mark takes the following number as its point's value only when the points
            // still to come leave that number over.
            const size_t points_left = half - kinds.size();
            const bool with_value = following && expr_node_code(following) == NUMBER && children.size() - i > points_left;
            if (code == DASHVAL)
                kinds.push_back(with_value ? pattern_from_base : pattern_base);
            else
                kinds.push_back(with_value ? pattern_to_reference : pattern_reference);
            values.push_back(with_value ? expr_node_number(following) : 0.0f);
            if (with_value) i++;
            state = 2;
        } else if (state == 1 && code == STARVAL) {
            // A star after a number turns that number's point into the start of a blend towards
            // the reference, and adds a point from which the reference itself is used. Times 0 and
            // 10 with values 1 and star thus give, at time 2.5, 0.75 of the changed value plus
            // 0.25 of the reference.
            kinds.back() = pattern_from_reference;
            // The added point copies the number so that value_step is 0 across the blend.
            values.push_back(values.back());
            kinds.push_back(pattern_reference);
            state = 3;
        } else {
            ok = false;
        }
        if (!ok) {
            report(0, msg_error, GetResourceString(state_errors[state]), name);
            return nullptr;
        }
    }
    if (kinds.size() != times.size()) {
        // more values than times: the last one has no point to belong to
        report(0, msg_error, GetResourceString(msg_pattern_odd), name);
        return nullptr;
    }
    const size_t n = times.size();
    p->count = static_cast<int32_t>(n);
    p->times = static_cast<float *>(run_alloc(sizeof(float) * n));
    p->values = static_cast<float *>(run_alloc(sizeof(float) * n));
    p->kinds = static_cast<uint8_t *>(run_alloc(n));
    memcpy(p->times, times.data(), sizeof(float) * n);
    memcpy(p->values, values.data(), sizeof(float) * n);
    memcpy(p->kinds, kinds.data(), n);
    p->current_kind = 0;
    // index is still -1, so point 0 is entered by the first evaluation at or after its time.
    p->next_time = p->times[0];
    p->current_value = p->values[0];
    return p;
}

// Replaces *value by the patterned value at the current TIME. The position only moves forward,
// possibly over several points in one call, so a pattern fits a single run whose TIME does not go
// back.
void eval_time_transition(tag_time_pattern *p, double *value, double reference, const int32_t *subscripts)
{
    const double time = run_ctx->time;
    while (p->index + 1 < p->count && time >= p->next_time) enter_point(p, p->index + 1);
    const int64_t k = element_of(p, subscripts);
    const double b = p->base_values[k];
    // The fraction of the current segment that has passed, 0 at its start and 1 at the next point.
    const double t = (time - p->segment_start) / p->segment_length;
    double x = *value;
    if (x == missing_value) x = b;
    const double v = p->current_value;
    const double r = reference;
    switch (p->current_kind) {
    case pattern_reference: *value = r; break;
    case pattern_to_reference: *value = t * x * v + (1 - t) * r; break;
    case pattern_from_reference: *value = (1 - t) * x * v + t * r; break;
    case pattern_base: *value = b; break;
    case pattern_from_base: *value = t * x * v + (1 - t) * b; break;
    // Interpolates the factor: with times 0, 10, 20 and factors 1, 2, 1, at time 5 the fraction is
    // 0.5 and the value is multiplied by 1.5.
    default: *value = x * (v + t * p->value_step); break;
    }
    // Points that start from the reference or the base keep the value the variable has
    // when the run reaches them.
    if (p->index + 1 < p->count && run_ctx->time_plus > p->next_time) {
        // Looks ahead with time_plus because the reference must be saved at the last evaluation
        // before the point is entered. Several points may fall into this one step, so all of them
        // are examined. Only the element being evaluated is stored.
        for (int32_t i = p->index + 1; i < p->count && p->times[i] < run_ctx->time_plus; i++) {
            const int kind = p->kinds[i];
            if (kind == pattern_to_reference || kind == pattern_base || kind == pattern_from_base)
                p->base_values[k] = static_cast<float>(r);
        }
    }
}

// --- check records -------------------------------------------------------------------

tag_check_record *new_constraint_check_record(const tag_expr_node *comparison, const tag_expr_node *crossing)
{
    auto *r = static_cast<tag_check_record *>(run_alloc(sizeof(tag_check_record)));
    r->node = comparison;
    r->last_time = missing_f32;
    const int code = comparison ? expr_node_code(comparison) : 0;
    if (crossing) {
        r->mode = expr_node_code(crossing) == ONCE ? check_once : check_crossing;
        r->crossings = crossing->payload;
    }
    // direction is 1 when the left side should be the greater one, and 0 for less-than and
    // equality comparisons.
    r->direction = code == GT || code == GE || code == TGT || code == TGE ? 1 : 0;
    auto *cell = static_cast<tag_check_cell *>(run_alloc(sizeof(tag_check_cell)));
    cell->record = r;
    // Put in front, so plausor_check_list gives the latest comparison first.
    cell->next = check_list;
    check_list = cell;
    return r;
}

// Stores both sides of a comparison for the report and leaves the outcome in values[0], where the
// left side was. Each symbol and element has its own record in a chain, created at its first
// evaluation with the settings of the first record.
void record_constraint_check(tag_check_record *first, uint32_t symbol, int64_t element, double *values, int code)
{
    tag_check_record *r = first;
    // A quick way for the common case of an unused record and element 0, whose element field is
    // already right.
    if (r->symbol == 0 && r->count == 0 && element == 0) {
        r->symbol = symbol;
    } else {
        tag_check_record *last = r;
        while (r && !(r->symbol == symbol && r->element == static_cast<uint64_t>(element))) {
            last = r;
            r = r->next;
        }
        if (!r) {
            if (first->symbol == 0 && first->count == 0) {
                r = first;  // the first record serves whichever element comes first
            } else {
                r = static_cast<tag_check_record *>(run_alloc(sizeof(tag_check_record)));
                r->node = first->node;
                r->mode = first->mode;
                r->crossings = first->crossings;
                r->direction = first->direction;
                r->last_time = missing_f32;
                last->next = r;
            }
            r->symbol = symbol;
            r->element = static_cast<uint64_t>(element);
        }
    }
    const float time = static_cast<float>(run_ctx->time);
    // The stored time is a float, so TIME is narrowed before comparing; otherwise rounding could
    // make one and the same time look later and be stored twice.
    if (r->count == 0 || time > r->last_time) {
        // Entries go into fixed-size blocks linked in time order, so a growing record never moves
        // or copies what it holds.
        if (!r->current_block || r->index_in_block == check_entries_per_block) {
            auto *b = static_cast<tag_check_block *>(run_alloc(sizeof(tag_check_block)));
            if (r->current_block)
                r->current_block->next = b;
            else
                r->first_block = b;
            r->current_block = b;
            r->index_in_block = 0;
        }
        r->index_in_block++;
        r->count++;
    }
    // a second evaluation at the same TIME overwrites the entry it made before
    const int i = r->index_in_block - 1;
    const double left = values[0], right = values[1];
    r->current_block->times[i] = time;
    r->current_block->left[i] = static_cast<float>(left);
    r->current_block->right[i] = static_cast<float>(right);
    r->last_time = time;

    double result = left;
    // A check function gives the missing value while it has nothing to check (before its
    // start, in its grace time, after its duration): the comparison then holds whatever
    // the left side is, or x <= a check would fail during every grace time.
    if (r->mode != check_plain || right == missing_value) {
        result = 1;
    } else {
        switch (code) {
        case EQUALS:
        case TEQUALS: result = left == right; break;
        case LT:
        case TLT: result = left < right; break;
        case LE:
        case TLE: result = left <= right; break;
        case GT:
        case TGT: result = left > right; break;
        case GE:
        case TGE: result = left >= right; break;
        default: break;
        }
    }
    // Must come after left and right were recorded, as it overwrites the left side.
    values[0] = result;
}

tag_check_cell *plausor_check_list() { return check_list; }
// Only drops the head; cells and records stay in scratch memory and are not freed here.
void clear_plausor_check_list() { check_list = nullptr; }

// --- test-input and check functions --------------------------------------------------

namespace {

// A function written without a start begins at the common start time of the run context.
double start_of(double start) { return given(start) ? start : run_ctx->pl_start_time; }

// compare: run name, compared slot, multiplier, start, duration.
double eval_compare_input(void *cache_ptr, const double *args, double normal)
{
    auto *c = static_cast<tag_call_cache *>(cache_ptr);
    const double start = start_of(args[3]);
    const double duration = args[4];
    const bool active = c->phase == 1 || (c->phase == 0 && run_ctx->time_plus > start);
    if (!active) return normal;
    // The phase test keeps the first active evaluation from ending at once, so an input shorter
    // than one step still acts once. With phase 2 the normal value comes back for good.
    if (given(duration) && run_ctx->time_plus > start + duration && c->phase != 0) {
        c->phase = 2;
        return normal;
    }
    c->phase = 1;
    // Both compare functions have the run name and slot as their first two arguments, so the whole
    // argument array can be handed on.
    const double v = compare_run_value(cache_ptr, args);
    return v == missing_value ? v : v * args[2];
}

// compare check: run name, compared slot, grace, multiplier, start, duration.
double eval_compare_check(void *cache_ptr, const double *args, double passed)
{
    auto *c = static_cast<tag_call_cache *>(cache_ptr);
    const double start = start_of(args[4]);
    const double duration = args[5];
    // Checking begins at start plus grace, and the duration is counted from there, not from start.
    const double s = start + args[2];
    if (c->phase == 0 && run_ctx->time_plus > start) c->phase = 1;
    if (double out; !check_is_on(c, s, duration, passed, &out)) return out;
    const double v = compare_run_value(cache_ptr, args);
    return v == missing_value ? v : v * args[3];
}

// The changed value at TIME for a function begun at s: args after the basis.
double shaped(int kind, double b, const double *shape, double s)
{
    // Measured with TIME, although the phases are switched by time_plus.
    const double since = run_ctx->time - s;
    switch (kind) {
    case OP_PQV_DECAY: return b * std::exp(-since / shape[0]);
    case OP_PQV_GROW: return b * std::exp(shape[0] * since);
    case OP_PQV_RAMP:
        // Goes linearly from the basis to shape[0] times it over shape[1] time units: basis 100,
        // target 0.5 and length 10 give 80 after 4 units and 50 from 10 on.
        if (since < shape[1]) return b * (1 - since / shape[1] * (1 - shape[0]));
        return b * shape[0];
    case OP_PQV_STEP: return b * shape[0];
    default: return missing_value;
    }
}

}  // namespace

// Gives the value of the compared run at the recorded time nearest to TIME, without interpolation.
// The series is read from the run at the first call and kept in the call's cache; the missing
// value is returned when there is none.
double compare_run_value(void *cache_ptr, const double *args)
{
    auto *c = static_cast<tag_call_cache *>(cache_ptr);
    auto *ref = static_cast<tag_reference_series *>(c->reference);
    if (!ref) {
        ref = static_cast<tag_reference_series *>(run_alloc(sizeof(tag_reference_series)));
        // Stored before the data is looked for, so a failed search is not repeated at every step
        // and its warning appears once.
        c->reference = ref;
        // The pointer travels as the bit pattern of a double, so it has to be taken back bit by
        // bit; a numeric conversion would destroy it.
        const char *run_name = std::bit_cast<const char *>(std::bit_cast<uintptr_t>(args[0]));
        const double slot = args[1];
        model_hnd model = run_ctx->model;
        const tag_model_block *m = model_head(model);
        // Slots run over the levels and then the auxiliaries. A slot outside that range gets an
        // empty name and is handled as having no data.
        const double n_slots = m ? static_cast<double>(m->level_slot_count + m->aux_slot_count) : 0;
        const char *element = slot >= 0 && slot < n_slots ? slot_display_name(model, static_cast<int64_t>(slot)) : "";
        std::string element_name = element ? element : "";
        // Runs loaded here for the comparison are unloaded again; those in use stay.
        keep_loaded_runs();
        const int run = run_name && *run_name ? find_run(run_name) : -1;
        const int64_t size = run >= 0 ? run_series_length(run) : 0;
        if (size > 0 && !element_name.empty()) {
            ref->times = static_cast<float *>(run_alloc(sizeof(float) * static_cast<size_t>(size)));
            ref->values = static_cast<float *>(run_alloc(sizeof(float) * static_cast<size_t>(size)));
            int data_flag = 0;
            // get_run_data takes a writable name, so it gets a copy and element_name stays intact
            // for the message.
            std::string name = element_name;
            const int64_t n = get_run_data(name.data(), nullptr, run, ref->values, ref->times, 0, 0, &data_flag);
            // A count larger than the buffers is treated as no data rather than cut short.
            ref->count = n > 0 && n <= size ? n : 0;
        }
        loaded_runs_unload_all(0);
        if (ref->count == 0) {
            // the test report needs this even while warnings are kept quiet
            every_message_scope every(1);
            report(0, msg_warning, GetResourceString(msg_plausor_no_compare_data), element_name.c_str(),
                   run_name ? run_name : "");
        }
    }
    if (ref->count == 0) return missing_value;
    const double time = run_ctx->time;
    // Starts from the last point used, so a run moving forward needs few steps. The search ends
    // just before TIME and then takes the next point if that is closer: for points 0, 10 and 20,
    // time 14 uses 10, time 16 uses 20, and the tie at 15 stays with 10. Before the first point
    // its value is used, and after the last one the last value.
    int64_t i = ref->index;
    while (i + 1 < ref->count && ref->times[i + 1] <= time) i++;
    while (i > 0 && ref->times[i] >= time) i--;
    if (i + 1 < ref->count && std::fabs(ref->times[i + 1] - time) < std::fabs(ref->times[i] - time)) i++;
    ref->index = i;
    return ref->values[i];
}

double eval_plausor_input_function(int code, void *cache_ptr, const double *args, double normal)
{
    if (code == OP_PQV_COMPARE) return eval_compare_input(cache_ptr, args, normal);
    auto *c = static_cast<tag_call_cache *>(cache_ptr);
    // A ramp has two shape arguments (target and length) and the others one, which shifts the
    // places of start and duration behind them.
    const int n_shape = code == OP_PQV_RAMP ? 2 : 1;
    const double basis = args[0];
    const double *shape = args + 1;
    const double start = start_of(args[1 + n_shape]);
    const double duration = args[2 + n_shape];
    const bool active = c->phase == 1 || (c->phase == 0 && run_ctx->time_plus > start);
    if (!active) {
        // Renewed at every call before the start, so the function works from the basis as it last
        // was before the start and does not follow it afterwards.
        c->base = basis;
        return normal;
    }
    if (given(duration) && run_ctx->time_plus > start + duration && c->phase != 0) {
        c->phase = 2;
        return normal;
    }
    c->phase = 1;
    return shaped(code, c->base, shape, start);
}

// The counterpart of an input function: it gives the value a response is compared with. For start
// 10, grace 2 and duration 5 the basis is frozen at 10, nothing is checked until time_plus passes
// 12, the shape is measured from 12, and the check ends once time_plus passes 17.
double eval_plausor_check_function(int code, void *cache_ptr, const double *args, double passed)
{
    if (code == OP_PQV_COMPARE_CHECK) return eval_compare_check(cache_ptr, args, passed);
    auto *c = static_cast<tag_call_cache *>(cache_ptr);
    const int kind = code - 1;  // each check follows its input function
    const int n_shape = kind == OP_PQV_RAMP ? 2 : 1;
    const double grace = args[0];
    const double basis = args[1];
    const double *shape = args + 2;
    const double start = start_of(args[2 + n_shape]);
    const double duration = args[3 + n_shape];
    const double s = start + grace;
    // The basis is frozen at the start and not after the grace time, so what the model does during
    // the grace time cannot move it.
    if (c->phase == 0) {
        if (run_ctx->time_plus > start)
            c->phase = 1;
        else
            c->base = basis;
    }
    if (double out; !check_is_on(c, s, duration, passed, &out)) return out;
    return shaped(kind, c->base, shape, s);
}

// --- service table -------------------------------------------------------------------

namespace {

int supported(uint32_t op)
{
    switch (op) {
    case OP_TEST_COMPARE:
    case OP_PQV_COMPARE:
    case OP_PQV_COMPARE_CHECK:
    case OP_TEST_TIME_TRANSITION:
    case OP_TIME_TRANSITION:
    case OP_PQV_DECAY:
    case OP_PQV_DECAY_CHECK:
    case OP_PQV_GROW:
    case OP_PQV_GROW_CHECK:
    case OP_PQV_RAMP:
    case OP_PQV_RAMP_CHECK:
    case OP_PQV_STEP:
    case OP_PQV_STEP_CHECK: return 1;
    default: return 0;
    }
}

// The normal value is what the function returns while it is not active; without a target that is
// the missing value.
double pl_function(int code, void *record, double *args, double *target, int64_t)
{
    return eval_plausor_input_function(code, record, args, target ? *target : missing_value);
}

double pl_check(int code, void *record, double *args, int64_t)
{
    // Past its duration a check has nothing to compare with.
    return eval_plausor_check_function(code, record, args, missing_value);
}

void comparison(void *recorder, uint32_t sym, int64_t element, double *values, int code)
{
    record_constraint_check(static_cast<tag_check_record *>(recorder), sym, element, values, code);
}

// In a test comparison the reference is the left side, just below the value.
void test_transition(void *record, double *value, const int32_t *counters)
{
    eval_time_transition(static_cast<tag_time_pattern *>(record), value, value[-1], counters);
}

// Here the reference is the target variable's own value, or the missing value when there is no
// target.
void transition(void *record, double *value, double *target, const int32_t *counters)
{
    eval_time_transition(static_cast<tag_time_pattern *>(record), value, target ? *target : missing_value, counters);
}

void *build_transition(const tag_expr_node *node, uint32_t sym) { return compile_time_transition(node, sym); }

void *build_recorder(const tag_expr_node *comparison, const tag_expr_node *crossing)
{
    return new_constraint_check_record(comparison, crossing);
}

void close_dialog() { close_plausor_list(); }

// *chosen is set to 0 even for an index out of range, so callers may read it without testing the
// result first.
const tag_expr_node *list_entry(int32_t index, int *chosen)
{
    if (chosen) *chosen = 0;
    if (index < 0 || index >= plausor_test_count()) return nullptr;
    if (chosen) *chosen = tests.entries[index].chosen;
    return entry_node(tests.entries[index]);
}

}  // namespace

// Connects these functions to the engine through the table; the small wrappers above adapt their
// argument lists. Only the entries listed are written and the rest of the table is left as it was.
void plausor_services_fill(tag_tools_services *table)
{
    table->opcode_supported = supported;
    table->eval_pl_function = pl_function;
    table->eval_pl_check = pl_check;
    table->record_comparison = comparison;
    table->eval_test_time_transition = test_transition;
    table->eval_time_transition = transition;
    table->test_input_switched_on = test_input_chosen;
    table->build_time_transition = build_transition;
    table->build_comparison_recorder = build_recorder;
    table->test_list_entry_state = plausor_entry_state;
    table->test_list_entry = list_entry;
    table->close_plausor_dialog = close_dialog;
}
