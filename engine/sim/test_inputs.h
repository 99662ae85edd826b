// Test inputs of the live mode: one entry per overridden value slot, each replacing the
// slot's value by a function of time (or by a slider), and the per-slot marks that say
// which slots the current view shows and which a test input drives.
//
// Table (run_ctx->slider_table while a live run is made; records of 64 bytes, record 0 the head):
//   head    16  i32 count (records, the head included)   20  i32 capacity (records)
//           24  i32 current entry (the one an editor works on)
//   entry    0  f64 p0, p1, p2, p3 (meaning by function below)
//           32  i64 slot driven        40  u32 function (0: no override)   44  u32 symbol
//
// Functions (T TIME, T+ / T- half a step on, T0 INITIAL TIME):
//   632 decay    p0 * exp(-(T - p2) * p3 / 100) from T = p2, p0 before
//   637 growth   p0 * exp((T - p2) * p3 / 100) from T = p2, p0 before
//   644 pulse    p1 while p2 < T+ < p2 + p3, else p0
//   645 train    n = whole periods p2 in T+ - T0: p0 in the first; then p1 while
//                p3 > (T- - T0) - n * p2, else p0
//   646 ramp     p0 + f (p1 - p0); f 0 before p2, (T - p2) / (p3 - p2) up to p3, 1 after
//   647 sine     from p2: p0 + (p1 - p0) / 2 (1 + sin((T - p2) 2 pi / p3)) at f32
//                precision; (p0 + p1) / 2 before
//   648 slider   the slot's value in the override copy (the value the user set), else its
//                value now, else (p0 + p1) / 2 (a slot with no value yet)
//   649 square   from T+ = p2: n = whole periods p3 in T+ - p2, r = (T - p2) - n p3: p0 when
//                r / p3 >= 0.5, else p1; (p0 + p1) / 2 before
//   650 step     p1 from T = p2, p0 before
// A period, ramp width or pulse length of 0 never divides: a ramp of width 0 jumps at p2,
// a train or square wave of period 0 keeps its value before the start (no fault is raised
// inside a run's floating-point trap).
#pragma once

#include <cstdint>

constexpr uint32_t test_input_decay = 632;
constexpr uint32_t test_input_growth = 637;
constexpr uint32_t test_input_pulse = 644;
constexpr uint32_t test_input_train = 645;
constexpr uint32_t test_input_ramp = 646;
constexpr uint32_t test_input_sine = 647;
constexpr uint32_t test_input_slider = 648;
constexpr uint32_t test_input_square = 649;
constexpr uint32_t test_input_step = 650;

struct tag_test_input_entry {
    double p[4];
    int64_t slot;
    uint32_t function;
    uint32_t symbol;
    uint8_t spare[16];
};
static_assert(sizeof(tag_test_input_entry) == 64);

struct tag_test_input_head {
    uint8_t spare[16];
    int32_t count;
    int32_t capacity;
    int32_t current;
    uint8_t spare_2[36];
};
static_assert(sizeof(tag_test_input_head) == 64);

// The times a test input is evaluated at.
struct tag_test_time {
    double time, time_plus, time_minus, initial_time;
};

// The value of one entry at the given times; current is the slot's value now (taken by
// unknown functions), held the value set for a slider.
double test_input_value(const tag_test_input_entry *entry, const tag_test_time &t, double current, double held);

// The table (null until the first entry is added) and its entries 1 .. count-1.
tag_test_input_head *test_input_table();
tag_test_input_entry *test_input_entry(int32_t index);
// The entry that drives slot (made with function 0 when there is none; the table grows by
// 100 records); it becomes the current entry. Null only when memory ran out.
tag_test_input_entry *find_or_add_test_input(uint32_t symbol, int64_t slot);
// Forgets every entry and the marks (the test inputs are cleared).
void clear_test_inputs();

// Per-slot marks, rebuilt by rebuild_test_input_marks for n_slots slots: shown[s] is 1 when
// the slot is not on the current view, 0 when it is, 2 when a test input drives it; the
// retyped table gives driven slots CONSTANT (slider) or AUXILIARY (other functions).
struct tag_test_input_marks {
    int64_t n_slots;
    uint8_t *shown;
    uint8_t *driven;
    uint8_t *retyped;    // null while nothing is driven
    double *override_copy;  // the values the sliders and apply_test_inputs keep
    uint32_t flags;      // test_inputs_in_force, test_inputs_made
};
constexpr uint32_t test_inputs_in_force = 1;
constexpr uint32_t test_inputs_made = 2;

const tag_test_input_marks &test_input_marks();
// Rebuilds the marks for a model of n_slots slots whose types are types: shown_slots (n
// bytes, non-zero when the view shows the slot; null: none shown) gives the shown marks,
// the table the driven ones. 1, or 0 when memory ran out (the marks then drive nothing).
int rebuild_test_input_marks(int64_t n_slots, const uint8_t *types, const uint8_t *shown_slots);

// Writes every active entry's value into values (n_slots) and the override copy. mode 1
// first takes TIME from values[0] and the half steps from run_ctx->time_step; a mode above 1 first
// copies values into the override copy; mode 0 does neither. Called on the run's thread
// between steps.
void apply_test_inputs(int mode);
