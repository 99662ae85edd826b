// The test-input table of the live mode, its per-slot marks, and the values the test
// inputs give a run between steps.
#include "engine/sim/test_inputs.h"

#include <cmath>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/sim/engine_state.h"

namespace {

constexpr int32_t table_growth = 100;
constexpr double pi_as_kept = 3.14159265358979;

tag_test_input_head *table = nullptr;
tag_test_input_marks marks = {0, nullptr, nullptr, nullptr, nullptr, 0};

// The head occupies the place of entry 0, so inputs are numbered from 1 and both count and
// capacity include the head.
tag_test_input_entry *entries() { return reinterpret_cast<tag_test_input_entry *>(table); }

// Rounds down, not towards zero: half a period before the start gives -1, not 0.
double whole_periods(double span, double period) { return std::floor(span / period); }

void free_marks()
{
    sized_free(marks.shown);
    sized_free(marks.driven);
    sized_free(marks.retyped);
    sized_free(marks.override_copy);
    marks = {0, nullptr, nullptr, nullptr, nullptr, 0};
}

}  // namespace

double test_input_value(const tag_test_input_entry *e, const tag_test_time &t, double current, double held)
{
    const double p0 = e->p[0], p1 = e->p[1], p2 = e->p[2], p3 = e->p[3];
    switch (e->function) {
    // p3 is a percentage per time unit. With p0 = 50, p2 = 10 and p3 = 5, time 30 gives 50 *
    // exp(-1), about 18.4.
    case test_input_decay: return t.time >= p2 ? p0 * std::exp(-(t.time - p2) * p3 / 100) : p0;
    case test_input_growth: return t.time >= p2 ? p0 * std::exp((t.time - p2) * p3 / 100) : p0;
    // Both ends are exclusive and tested against time_plus: with p2 = 10 and p3 = 2, a time_plus
    // of 11 gives p1, while 10 and 12 give p0.
    case test_input_pulse: return p2 < t.time_plus && t.time_plus < p2 + p3 ? p1 : p0;
    case test_input_train: {
        if (!(p2 > 0)) return p0;
        // Periods count from the initial time, and the first one has no pulse. With a start at 0,
        // p2 = 5 and p3 = 1, time_plus 5.5 and time_minus 4.5 give n = 1 and -0.5, below 1, so p1;
        // two time units later it is 1.5, so p0.
        double n = whole_periods(t.time_plus - t.initial_time, p2);
        if (n <= 0) return p0;
        return p3 > (t.time_minus - t.initial_time) - n * p2 ? p1 : p0;
    }
    case test_input_ramp: {
        if (t.time < p2) return p0;
        if (t.time >= p3) return p1;
        // The two returns above leave only p2 <= time < p3, so the divisor is positive. From 10 to
        // 30 between times 5 and 15, time 10 gives 20.
        return p0 + (t.time - p2) / (p3 - p2) * (p1 - p0);
    }
    case test_input_sine: {
        if (t.time < p2 || p3 == 0) return (p0 + p1) / 2;
        // Starts at the midpoint at p2 and reaches p1 a quarter period later.
        double v = p0 + (p1 - p0) / 2 * (1 + std::sin((t.time - p2) * 2 * pi_as_kept / p3));
        return static_cast<float>(v);
    }
    case test_input_slider:
        if (held != missing_value) return held;
        // an INITIAL value has none before its equation ran, and a held missing value would
        // leave every variable that starts from it without values: the slider's sketch
        // control starts such a slot in the middle of the range, and so does the run
        return current != missing_value ? current : (p0 + p1) / 2;
    case test_input_square: {
        if (t.time_plus < p2 || !(p3 > 0)) return (p0 + p1) / 2;
        double n = whole_periods(t.time_plus - p2, p3);
        // n comes from time_plus but r from time, so r can be negative just before a new period.
        // With p2 = 0 and p3 = 4, time 3 and time_plus 3.5 give 0.75, so p0; time 3.5 and
        // time_plus 4 give n = 1 and r = -0.5, so p1 already.
        double r = (t.time - p2) - n * p3;
        return r / p3 >= 0.5 ? p0 : p1;
    }
    case test_input_step: return t.time >= p2 ? p1 : p0;
    default: return current;
    }
}

tag_test_input_head *test_input_table() { return table; }

tag_test_input_entry *test_input_entry(int32_t index)
{
    if (!table || index < 1 || index >= table->count) return nullptr;
    return entries() + index;
}

tag_test_input_entry *find_or_add_test_input(uint32_t symbol, int64_t slot)
{
    if (table) {
        // A slot has at most one entry; one that is found keeps its symbol and settings.
        for (int32_t i = 1; i < table->count; i++)
            if (entries()[i].slot == slot) {
                table->current = i;
                return entries() + i;
            }
    }
    if (!table || table->count >= table->capacity) {
        // A new table gets a capacity of 101, room for 100 inputs. Growing may move the table, so
        // entry pointers from earlier calls must not be kept across this one.
        int32_t capacity = (table ? table->capacity : 1) + table_growth;
        auto *grown = static_cast<tag_test_input_head *>(sized_realloc(table, size_t(capacity) * sizeof(tag_test_input_entry)));
        if (!grown) return nullptr;
        if (!table) grown->count = 1;
        grown->capacity = capacity;
        table = grown;
    }
    int32_t index = table->count++;
    tag_test_input_entry *e = entries() + index;
    // Zeroing leaves function at 0, and such an entry is passed over by the marks and by
    // apply_test_inputs until a function is set.
    std::memset(e, 0, sizeof *e);
    e->slot = slot;
    e->symbol = symbol;
    table->current = index;
    return e;
}

void clear_test_inputs()
{
    sized_free(table);
    table = nullptr;
    free_marks();
}

const tag_test_input_marks &test_input_marks() { return marks; }

int rebuild_test_input_marks(int64_t n_slots, const uint8_t *types, const uint8_t *shown_slots)
{
    // With an unchanged slot count the arrays stay, and with them the held values in
    // override_copy.
    if (marks.n_slots != n_slots) free_marks();
    size_t n = static_cast<size_t>(n_slots > 0 ? n_slots : 1);
    if (!marks.shown) {
        marks.shown = static_cast<uint8_t *>(sized_alloc(n));
        marks.driven = static_cast<uint8_t *>(sized_alloc(n));
        marks.override_copy = static_cast<double *>(sized_alloc(n * sizeof(double)));
        if (!marks.shown || !marks.driven || !marks.override_copy) {
            free_marks();
            return 0;
        }
        for (size_t s = 0; s < n; s++) marks.override_copy[s] = missing_value;
        marks.n_slots = n_slots;
        marks.flags = test_inputs_made;
    }
    // Slots named in shown_slots get 0 and the others 1; a null list gives 1 throughout. The loop
    // below then puts 2 on driven slots.
    for (int64_t s = 0; s < n_slots; s++) marks.shown[s] = shown_slots && shown_slots[s] ? 0 : 1;
    std::memset(marks.driven, 0, n);
    bool any = false;
    for (int32_t i = 1; table && i < table->count; i++) {
        const tag_test_input_entry &e = entries()[i];
        if (e.function == 0 || e.slot < 0 || e.slot >= n_slots) continue;
        // The type copy is made only once an input in force turns up, and starts equal to types so
        // that undriven slots keep their own type.
        if (!marks.retyped) {
            marks.retyped = static_cast<uint8_t *>(sized_alloc(n));
            if (!marks.retyped) {
                free_marks();
                return 0;
            }
            std::memcpy(marks.retyped, types, n);
        }
        marks.shown[e.slot] = marks.driven[e.slot] = 2;
        marks.retyped[e.slot] = e.function == test_input_slider ? CONSTANT : AUXILIARY;
        any = true;
    }
    if (any) {
        marks.flags |= test_inputs_in_force;
    } else {
        marks.flags &= ~test_inputs_in_force;
        sized_free(marks.retyped);
        marks.retyped = nullptr;
    }
    return 1;
}

void apply_test_inputs(int mode)
{
    double *values = run_ctx->value_vector;
    if (!table || !values) return;
    // Mode 1 takes the time from slot 0, since the run's own time fields are set here. A mode
    // above 1 copies the current values first, so each slider then holds the value its slot has
    // now.
    if (mode == 1) {
        run_ctx->time = values[0];
        run_ctx->time_plus = run_ctx->time + run_ctx->time_step;
        run_ctx->time_minus = run_ctx->time - run_ctx->time_step;
    } else if (mode > 1 && marks.override_copy) {
        std::memcpy(marks.override_copy, values, size_t(marks.n_slots) * sizeof(double));
    }
    const tag_test_time t = {run_ctx->time, run_ctx->time_plus, run_ctx->time_minus, run_ctx->initial_time};
    for (int32_t i = 1; i < table->count; i++) {
        const tag_test_input_entry *e = entries() + i;
        if (e->function == 0 || e->slot < 0 || e->slot >= run_ctx->n_slots) continue;
        bool kept = marks.override_copy && e->slot < marks.n_slots;
        double held = kept ? marks.override_copy[e->slot] : missing_value;
        double v = test_input_value(e, t, values[e->slot], held);
        // Outside mode 0 decay and growth start from p0, whatever the time.
        if (mode != 0 && (e->function == test_input_decay || e->function == test_input_growth)) v = e->p[0];
        // A slider's held value is left as it is, so its own output cannot replace it.
        if (kept && e->function != test_input_slider) marks.override_copy[e->slot] = v;
        values[e->slot] = v;
    }
}
