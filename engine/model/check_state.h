// The model check's and the equation ordering's own state: each thread's own record. A check
// (check_steps) and a run's section build (build_sections, then the instruction compiler it
// drives) set every field they read before they read it, on the thread that does the work,
// so a check on a worker and one on the main thread never meet here. Constant-initialised,
// so reaching it costs no call.
//
// Memory: slot_scratch and simul_list are scratch memory (engine/runtime/scratch.h), freed
// with it; section_accum is the record's own, freed when the sections are arranged
// (section_accum_clear) and, should a thread end with it held, when that thread ends.
#pragma once

#include <cstdint>

struct tag_check_state {
    uint8_t *slot_scratch;  // one byte per element or slot of the check
    // the check does not stop early on errors: set around a check by the one who asks for it,
    // on the thread that checks; no program sets it yet (tests only), so every check stops early
    uint8_t continue_after_errors;

    // the ordering and the sections it builds
    int32_t order_pass;         // -1 data, 0 auxiliary, 1 initial, 2 reinitial
    int32_t order_building;     // 1 while build_sections appends compiled blocks
    int32_t order_test_mode;    // test mode of build_sections; 0 for an ordinary run
    int32_t order_snapshot[2];  // error and kind-3 counts when order_variable began
    int32_t simul_depth;        // 0: no simultaneous block open, else 1 + back references
    int32_t order_depth;        // variables the search is inside (bounded: the stack)
    uint32_t *simul_list;       // members of the open block (scratch), simul_count used
    int32_t simul_count, simul_capacity;
    void **section_accum;       // the section being built (sized block)
    int32_t section_accum_count, section_accum_capacity;
    int32_t state_counter;      // next stateful object while the sections are built
};
extern thread_local constinit tag_check_state check_state;
