// libFuzzer target of the binary model reader (seeds: binary models written by
// "pelgor-cli save MODEL OUT.ymfx", and the inputs that once crashed it). What loads is
// checked as "pelgor-cli check" checks it and, when it passes, run as "pelgor-cli run"
// runs it, into a run data file of the private folder; only models whose run takes few
// steps are run, so that every input ends quickly.
#include <cmath>

#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/report.h"
#include "engine/sim/builtin_functions.h"
#include "engine/session/run_model_file.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr double max_run_steps = 200;

// The value of a control variable that is a constant, after the check put the constants
// into the value vector; NaN for any other.
double control_constant(model_hnd model, const char *name)
{
    std::string text = name;
    int64_t slot = -1;
    int type = var_slot_from_name(model, text.data(), nullptr, &slot, 0, 0);
    if (type != CONSTANT && type != UNCHANGABLE_CONSTANT) return NAN;
    const double *value = value_slot_by_name(name);
    return value ? *value : NAN;
}

// Opens and checks the model as the check command does; true when it passed and its run
// from INITIAL TIME to FINAL TIME takes at most max_run_steps of TIME STEP.
bool checks_with_a_short_run(const std::string &path)
{
    std::string copy = path;
    model_hnd model = session_open_model(copy.c_str(), 0);
    fuzz::restore_directory();
    if (!model) return false;
    bool short_run = false;
    if (session_message_count(msg_error) == 0) {
        cache_builtin_symbols(model);
        if (session_check_model(model, 1) == 1) {
            double initial = control_constant(model, "INITIAL TIME");
            double final_time = control_constant(model, "FINAL TIME");
            double step = control_constant(model, "TIME STEP");
            double steps = (final_time - initial) / step;
            short_run = std::isfinite(steps) && step > 0 && steps >= 0 && steps <= max_run_steps;
        }
    }
    session_forget_model(model);
    free_model(model, 0);
    session_clear_message_counts();
    return short_run;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.ymfx");
    if (checks_with_a_short_run(path)) {
        char *run_file = nullptr;
        std::string run_name = fuzz::folder() + "/run.ydfx";
        session_run(path.c_str(), run_name.c_str(), &run_file);
        session_close_current();
        session_clear_message_counts();
    }
    fuzz::restore_directory();
    return fuzz::input_done();
}
