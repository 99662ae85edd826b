// pelgor-sens-bench: what one sensitivity simulation costs against a plain run of the same
// model. It generates a ring of stocks (each drains into the next at a rate set by one
// constant), runs it plainly, runs it once more with the same set-up and no time to
// simulate (so that opening, checking, setting up and writing can be taken off), and then
// makes a sensitivity run that varies the constant over the simulations, recording every
// level. It prints the time of a plain simulation, the time per sensitivity simulation
// (the simulations' loop timed alone) and their ratio; the target is at most 1.10, which
// holds when the simulations reuse the compiled sections.
//
// usage: pelgor-sens-bench [--levels N] [--simulations N] [--repeat N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_engine.h"
#include "engine/files/files_services.h"
#include "engine/files/run_model_file.h"
#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/sim_services.h"
#include "engine/tools/sensitivity.h"
#include "engine/tools/tools_layer.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct tag_options {
    int levels = 1000;
    int simulations = 200;
    int repeat = 3;
};

void equation(std::string &text, const std::string &lhs, const std::string &rhs)
{
    text += lhs + "= " + rhs + "\n\t~\t\n\t~\t\t|\n\n";
}

// A ring of n stocks; final time 0 leaves nothing to simulate.
std::string ring_model(int n, int final_time)
{
    std::string text = "{UTF-8}\n";
    for (int i = 0; i < n; i++) {
        std::string s = "s" + std::to_string(i), prev = "out" + std::to_string((i + n - 1) % n);
        equation(text, s, "INTEG (" + prev + " - out" + std::to_string(i) + ", " + std::to_string(10 + i % 7) + ")");
        equation(text, "out" + std::to_string(i), s + " / residence");
    }
    equation(text, "residence", "5");
    equation(text, "INITIAL TIME", "0");
    equation(text, "FINAL TIME", std::to_string(final_time));
    equation(text, "TIME STEP", "0.25");
    equation(text, "SAVEPER", "1");
    return text;
}

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The simulations' loop alone, timed around the real entry.
double loop_seconds = 0;
int32_t loop_records = 0;
int timed_run_sensitivity(int file)
{
    auto start = clock_type::now();
    int r = run_sensitivity(file);
    loop_seconds = seconds_since(start);
    loop_records = sens_state()->simulation_index;
    return r;
}

// Seconds of one run_model_file, or a negative value when the run failed.
double timed_run(const std::string &model, const char *list, const char *control)
{
    char *run_file = nullptr;
    auto start = clock_type::now();
    int outcome = run_model_file(model.c_str(), "bench", &run_file, nullptr, list, control);
    double elapsed = seconds_since(start);
    if (GV.current_model) {
        model_hnd m = GV.current_model;
        GV.current_model = nullptr;
        free_model(m, 0);
    }
    return outcome == run_model_done ? elapsed : -1;
}

bool parse(int argc, char **argv, tag_options *o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        int v = atoi(argv[i + 1]);
        if (v <= 0) return false;
        if (!strcmp(argv[i], "--levels")) o->levels = v;
        else if (!strcmp(argv[i], "--simulations")) o->simulations = v;
        else if (!strcmp(argv[i], "--repeat")) o->repeat = v;
        else return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options o;
    if (!parse(argc, argv, &o)) {
        fprintf(stderr, "usage: pelgor-sens-bench [--levels N] [--simulations N] [--repeat N]\n");
        return 2;
    }
    fs::path folder = fs::temp_directory_path() / ("pelgor_sens_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const int final_time = 100;
    std::ofstream((folder / "ring.mdl").string()) << ring_model(o.levels, final_time);
    std::ofstream((folder / "empty.mdl").string()) << ring_model(o.levels, 0);
    std::ofstream((folder / "levels.lst").string()) << "*LEVEL\n";
    std::ofstream((folder / "vary.ysc").string())
        << o.simulations << ",M\nresidence=RANDOM_UNIFORM(4,6)\n";

    sim_services_install();
    files_services_install();
    tools_services_install();
    tag_tools_services timed = tools_services;
    timed.run_sensitivity = timed_run_sensitivity;
    services_install(timed);
    if (!bench_start_engine()) return 1;

    std::string ring = (folder / "ring.mdl").string(), empty = (folder / "empty.mdl").string();
    std::string list = (folder / "levels.lst").string(), control = (folder / "vary.ysc").string();
    double plain = 1e30, setup = 1e30, per_simulation = 1e30;
    bool ok = true;
    for (int r = 0; r < o.repeat && ok; r++) {
        double p = timed_run(ring, nullptr, nullptr), e = timed_run(empty, nullptr, nullptr);
        double s = timed_run(ring, list.c_str(), control.c_str());
        ok = p >= 0 && e >= 0 && s >= 0 && loop_records == o.simulations;
        plain = std::min(plain, p);
        setup = std::min(setup, e);
        if (loop_records > 0) per_simulation = std::min(per_simulation, loop_seconds / loop_records);
    }
    engine_end(0);
    fs::remove_all(folder);
    if (!ok) {
        fprintf(stderr, "a run failed\n");
        return 1;
    }
    double simulation = plain - setup;
    printf("ring of %d levels, %d steps, %d sensitivity simulations (best of %d)\n", o.levels, final_time * 4,
           o.simulations, o.repeat);
    printf("plain run %.2f ms (set-up and writing %.2f ms, simulation %.2f ms)\n", plain * 1e3, setup * 1e3,
           simulation * 1e3);
    printf("per sensitivity simulation %.2f ms: %.3f times a plain simulation (target <= 1.10)\n",
           per_simulation * 1e3, per_simulation / simulation);
    return 0;
}
