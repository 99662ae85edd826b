// Evaluation sections: compiling every equation of the current model before a run and
// arranging the compiled blocks into the nine sections of run_ctx->section_list that the run's
// entry points execute.
//
// Each section is a null-terminated array of block pointers from run_ctx->run_pool (count + 2
// entries for sections 0, 3, 4, 7 and 8, count + 1 for the others; the rest zero):
//   0 data        data equations in dependency order (read by the external-data cache)
//   1 rate        the rate block of every INTEG or SINTEG level, Time included, list order
//   2 stateful    dynamic blocks of the other levels; null without stateful slots
//   3 TIME STEP   TIME STEP and the auxiliaries it reads, when it is computed
//   4 auxiliary   every other auxiliary in dependency order (test runs: then the tests)
//   5 initial     initial values and what they read
//   6 reinitial   variables with REINITIAL equations not already in section 5 (not run)
//   7 INITIAL TIME  what INITIAL TIME reads, its block, then Time's initial block
//   8 TIME STEP at initialisation
// Sections 7 and 8 stay null when INITIAL TIME or TIME STEP has no equation.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

enum section_index {
    section_data = 0,
    section_rate = 1,
    section_stateful = 2,
    section_time_step = 3,
    section_auxiliary = 4,
    section_initial = 5,
    section_reinitial = 6,
    section_initial_time = 7,
    section_initial_time_step = 8,
    n_sections = 9,
};

// Compiles every equation of model and builds the sections; needs run_ctx->run_pool. A test run
// (test mode 1 to 3) also compiles the chosen test inputs of the test list and the
// constraints: all of them in mode 1, only run_ctx->plausor_current_test in modes 2 and 3. No result: errors are reported and counted, and the caller
// starts no run while the error count is not 0. A compilation error stops the build
// before any section exists (all nine are null then), and so does a program without an
// instruction generator (message 9340).
void build_sections(model_hnd model, int test_mode);

// The arranging part of build_sections, on equations that already carry their compiled
// blocks: the ordering passes and the nine section arrays.
void arrange_sections(model_hnd model, int test_mode);

// Number of blocks in a section (0 for a null section).
int section_length(const void *const *section);
