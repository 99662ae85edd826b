// Stateful objects: the memory that delay, queue, conveyor, SINTEG and memory functions
// keep between time steps, one object per stateful index, and the three calls through
// which compiled equations reach them (create in the initial block, advance in the
// dynamic block, and the clamp object of a SINTEG level). The integration step publishes
// each object's output into its value slot (publish_state_objects, integration.h).
//
// Object (80 bytes for one entry, 16 more for every further entry; run data files store
// the first 64 bytes and the entries as they are):
//   0   f64 p0        first parameter (fixed delay time, release time, area, minimum ...)
//   8   f64 p1        second parameter; for the delays the initial output
//   16  f64 p2        third parameter; for most families the current output
//   24  4 bytes       not used
//   28  u64 slot      value slot the object produces (unaligned)
//   36  u16 code      function code (state_code below)
//   38  u16 mark      DELAY PROFILE: 1 once its first call has spread the initial outflow
//   40  i64 count     entries in use (DELAY N and SMOOTH N: the order)
//   48  i64 capacity  entries allocated, at least 1
//   56  i64 started   0 until the first release; -1 when the output never comes from one
//   64  entries       capacity x {f64 a, f64 b}; entry 0's a and b are also called p3, p4
//
// run_ctx->state_objs holds one pointer per stateful index (the model's stateful-slot count),
// null until its object is created; it and the objects come from the heap pool
// run_ctx->state_pool, made by the first creation of a run and freed by free_state_objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/model_block.h"

struct tag_state_entry {
    double a;  // time, age, position or attribute
    double b;  // quantity, value or stage content
};

#pragma pack(push, 4)
struct tag_state_obj {
    double p0;
    double p1;
    double p2;
    uint32_t unused_24;
    int64_t slot;
    uint16_t code;
    uint16_t mark;
    int64_t count;
    int64_t capacity;
    int64_t started;
    tag_state_entry first_entry;
};
#pragma pack(pop)
static_assert(offsetof(tag_state_obj, slot) == 28);
static_assert(offsetof(tag_state_obj, code) == 36);
static_assert(offsetof(tag_state_obj, count) == 40);
static_assert(offsetof(tag_state_obj, capacity) == 48);
static_assert(offsetof(tag_state_obj, started) == 56);
static_assert(offsetof(tag_state_obj, first_entry) == 64);
static_assert(sizeof(tag_state_obj) == 80);

// The entries of an object (entry i at byte 64 + 16 i).
inline tag_state_entry *state_entries(tag_state_obj *obj)
{
    return reinterpret_cast<tag_state_entry *>(reinterpret_cast<unsigned char *>(obj) + offsetof(tag_state_obj, first_entry));
}
inline size_t state_obj_bytes(int64_t capacity) { return sizeof(tag_state_obj) + 16 * static_cast<size_t>(capacity - 1); }

// Function codes of the objects (the low byte of the function code; the interpreter's
// opcode of the call). Codes 0 to 2 come from the kind word of a delay-form level.
enum state_code : uint16_t {
    state_fixed_pipeline = 0,      // values with a fixed delay time, like DELAY FIXED
    state_info_pipeline = 1,       // values with the delay time of each call, like DELAY INFORMATION
    state_material_pipeline = 2,   // quantities queued as given (not times TIME STEP)
    state_sinteg_clamp = 4,
    state_delay_material = 130,
    state_delay_information = 131,
    state_delay_fixed = 132,
    state_queue_fifo = 133,
    state_queue_fifo_attrib = 134,
    state_delay_n = 135,
    state_delay_profile = 136,
    state_smooth_n = 145,
    state_delay_conveyor = 154,
    state_delay_batch = 157,
    state_memory_159 = 159,
    state_depreciate_schedule = 160,
    state_depreciate_straightline = 161,
    state_net_present_value = 162,
};

// Limits of an entry list: growth past max_state_entries stops the run (722); the growth
// that crosses large_state_entries warns once (723).
constexpr int64_t max_state_entries = 20000000;
constexpr int64_t large_state_entries = 5000000;

// A count of entries from an f64 (an order, a number of periods): NaN and values below lo
// give lo, values above hi give hi + 1, which callers take as "too many".
int64_t state_whole_count(double v, int64_t lo, int64_t hi);

// --- the calls of compiled equations ---

// Initial block: creates the object of index (or zeroes the existing one, keeping its
// capacity) for value slot `slot` and returns the initial output. a and b are lookup
// records for the functions that take profiles (schedule and initial-quantity values for
// DEPRECIATE BY SCHEDULE), else null; x, y, z are the initial arguments as the
// interpreter orders them. An index outside the model's stateful-slot count is reported
// as an internal error and gives 0.
double create_state_object(int code, int64_t index, int64_t slot, void *a, void *b, double x, double y, double z);

// Initial block of a SINTEG level: the clamp object (minimum, maximum, quantum, special
// value and its threshold, applied when the level is published); returns inival.
double create_sinteg_state(int code, int64_t index, int64_t slot, double inival, double min, double max,
                           double quantum, double special, double threshold);

// Dynamic block: feeds the current inputs into the object of index. Returns 0: outputs
// reach the value slot only through publishing. An index without an object reports the
// internal code "SPL1144" and returns 0. The memory functions, whose values during a run
// are not defined, report 9521 and end the run (the model check refuses them first).
double advance_state(int64_t index, void *pointer, double v, double w, double x, double y);

// Makes room in the entry list of index: grows the object when count has reached the
// capacity or minimum is above it (to minimum when given, else by max(5, count / 10));
// then, unless position is -1, inserts {t, 0} at position. Returns the object, which may
// have moved. Past max_state_entries the run ends (722, through abort_run).
tag_state_obj *grow_state_entries(model_hnd model, int64_t index, int64_t position, int64_t minimum, double t);

// --- the table ---

// The object of index; null when it was never created or the index is out of range.
tag_state_obj *state_object(int64_t index);
// The model's stateful-slot count (0 without a current model).
int64_t state_object_count();
// Frees every object and the pool, and clears run_ctx->state_objs and run_ctx->state_pool. Called at
// the end of a run.
void free_state_objects();

// 1 when the function of this code has defined values at every step of a run; 0 for the
// memory functions DEPRECIATE BY SCHEDULE, DEPRECIATE STRAIGHTLINE and NET PRESENT VALUE.
int state_function_runnable(int code);

// For the model check: when the built-in function symbol function_sym is one that cannot
// be simulated (state_function_runnable), reports 9520 as an error naming the variable
// and the function and returns -1; otherwise returns 0 and reports nothing.
int refuse_unrunnable_state_function(model_hnd model, uint32_t variable, uint32_t function_sym);

// The display name of the variable that owns an object's value slot (static buffer of the
// model's display-name helpers: valid until the next such call).
const char *state_slot_name(const tag_state_obj *obj);
