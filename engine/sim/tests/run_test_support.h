// Shared by the run tests and the simulation benchmark: the model check that makes a parsed
// model current, a run set up the way simulate prepares one, its initialisation and time
// loop under the run's floating-point trap, and a variable's value in the run.
#pragma once

#include <csetjmp>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/fp_control.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/time_loop.h"
#include "engine/runtime/message_tally.h"

namespace run_test {

// The model check as the main window runs it, the model made current; true when the
// model passed with no error reported.
inline bool check_loaded_model(model_hnd model)
{
    cache_builtin_symbols(model);
    check_model(model, 1, 1);
    engine_test::use_model(model);
    return model_head(model)->check_passed == 1 && message_count(msg_error) == 0;
}

// Parses the lines (each a whole item) with the four control variables (SAVEPER 1) and
// checks the model; true when it passed. The model becomes current.
inline bool parse_and_check_lines(model_hnd model, std::vector<std::string> text, double final_time = 4)
{
    model_test::add_control_lines(text, std::to_string(final_time), "1");
    if (model_test::parse_lines(model, std::move(text)) != 0) return false;
    return check_loaded_model(model);
}

// Sets up a run of the current model (saving what save_list names, when given) and takes
// its times as simulate does; false when the set-up was refused (the run then still has to
// be ended).
inline bool prepare_run(model_hnd model, int integration, const char *save_list = nullptr)
{
    run_ctx->integration = static_cast<uint8_t>(integration);
    run_setup(model, 0, save_list, nullptr, model_run_request(model));
    if (message_count(msg_error) != 0) return false;
    bind_lookup_records();
    run_ctx->time_step = *run_ctx->time_step_ptr;
    run_ctx->initial_time = *run_ctx->initial_time_ptr;
    run_ctx->final_time = *run_ctx->final_time_ptr;
    run_ctx->saveper = *run_ctx->saveper_ptr;
    return true;
}

// The initialisation and time loop as the run body makes them, inside the trap's jump
// point. Holds nothing with a destructor: the trap jumps into it.
inline int trapped_run()
{
    tag_abort_point point;
    int r;
    fp_arm_run_point(&point);
    run_ctx->simulation_state = 5;
    if (sigsetjmp(point.env, 1) == 0) {
        r = initialise_run('R');
    } else {
        fp_report_trap();
        r = run_failure(1);
    }
    fp_disarm_run_point(&point);
    run_ctx->simulation_state = 4;
    return r;
}

// A prepared run's initialisation and time loop with the run's floating-point exceptions
// and trap in place, without writing results; the saved-value chain stays for reading.
inline int run_under_trap()
{
    fp_run_scope exceptions;
    fp_trap_install();
    int r = trapped_run();
    fp_trap_restore();
    return r;
}

// The value of a variable in the run's value vector; null when there is no such name.
inline double *value_of(model_hnd model, const char *name)
{
    uint32_t s = model_test::find_name(model, name);
    return s ? run_ctx->value_vector + sym_entry(model, s)->first_slot : nullptr;
}

}  // namespace run_test
