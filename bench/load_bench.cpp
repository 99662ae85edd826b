// pelgor-load-bench: how the time of loading, checking, running and saving a model grows
// with its size. It generates models of N levels, N flows and N auxiliaries that read
// lookups, writes each as a model text file, and times each step the way pelgor-cli takes
// it: load (parse the equations), check (the model check after the load; "check" of the
// command line is both), run (the whole run command: open, check, simulate, write the run
// data file) and save (the whole save command: open, write the model file). Each step shows
// the processor time of this process, which other work on the machine barely changes, and
// in brackets the elapsed time. The run's processor time per level (with its flow and
// auxiliary) closes each line, and at the end each size's figure over the first size's:
// a run should grow linearly with the model, so these stay near 1 (`--sizes
// 10000,100000,300000` shows the growth up to large models).
//
// usage: pelgor-load-bench [--sizes N,N,...] [--steps N] [--repeat N]
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "engine/files/files_services.h"
#include "engine/files/run_model_file.h"
#include "engine/files/save_model_as.h"
#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

namespace {

struct tag_options {
    std::vector<int> sizes = {1000, 10000, 100000};
    int steps = 10;
    int repeats = 3;
};

void equation(std::string &text, const std::string &lhs, const std::string &rhs, const char *units)
{
    text += lhs + " = " + rhs + "\n\t~\t" + units + "\n\t~\t\t|\n\n";
}

// N stocks in a chain; each has an inflow driven through a lookup of its own and an
// outflow to the next stock:
//   effect i  = effect table i(stock i / capacity)     (a lookup of five points)
//   flow i    = stock (i-1) * effect i / delay - stock i / delay
//   stock i   = INTEG(flow i, 10 + i mod 7)
// Names are given in an order unlike their sorted order, as modellers write them.
std::string chain_model(int n, int steps)
{
    std::string text = "{UTF-8}\n";
    text.reserve(static_cast<size_t>(n) * 400);
    for (int i = 1; i <= n; i++) {
        std::string k = std::to_string(i), prev = std::to_string(i == 1 ? n : i - 1);
        text += "effect table " + k + "(\n\t[(0,0)-(2,2)],(0,0.2),(0.5,0.6),(1,1),(1.5,1.3),(2,1.5))\n\t~\tDmnl\n\t~\t\t|\n\n";
        equation(text, "stock " + k, "INTEG(flow " + k + ", " + std::to_string(10 + i % 7) + ")", "Widget");
        equation(text, "effect " + k, "effect table " + k + "(stock " + k + " / capacity)", "Dmnl");
        equation(text, "flow " + k, "stock " + prev + " * effect " + k + " / delay - stock " + k + " / delay",
                 "Widget/Month");
    }
    equation(text, "capacity", "20", "Widget");
    equation(text, "delay", "4", "Month");
    equation(text, "INITIAL TIME", "0", "Month");
    equation(text, "FINAL TIME", std::to_string(steps), "Month");
    equation(text, "TIME STEP", "1", "Month");
    equation(text, "SAVEPER", "TIME STEP", "Month");
    return text;
}

// Processor time and elapsed time of one step.
struct tag_clock {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = cpu_seconds();

    static double cpu_seconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

struct tag_step_time {
    double cpu = 0, wall = 0;
};

tag_step_time time_since(const tag_clock &start)
{
    return {tag_clock::cpu_seconds() - start.cpu,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count()};
}

bool parse_options(int argc, char **argv, tag_options *opt)
{
    for (int i = 1; i < argc; i++) {
        if (i + 1 >= argc) return false;
        if (std::strcmp(argv[i], "--repeat") == 0) {
            opt->repeats = std::atoi(argv[++i]);
            if (opt->repeats < 1) return false;
        } else if (std::strcmp(argv[i], "--steps") == 0) {
            opt->steps = std::atoi(argv[++i]);
            if (opt->steps < 1) return false;
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            opt->sizes.clear();
            for (const char *p = argv[++i]; *p;) {
                char *end = nullptr;
                long n = std::strtol(p, &end, 10);
                if (end == p || n < 1 || n > 10000000) return false;
                opt->sizes.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
                if (*end && *end != ',') return false;
            }
        } else {
            return false;
        }
    }
    return !opt->sizes.empty();
}

// One size: every step timed once, the run the fastest of repeats; false when a step failed. run_per_level receives the
// run's processor time per level in microseconds.
bool bench_size(const std::filesystem::path &folder, int n, int steps, int repeats, double *run_per_level)
{
    const std::string path = (folder / ("chain" + std::to_string(n) + ".mdl")).string();
    const std::string out = (folder / ("saved" + std::to_string(n) + ".mdl")).string();
    {
        std::ofstream file(path, std::ios::binary);
        file << chain_model(n, steps);
        if (!file) return false;
    }

    tag_clock start;
    int result = 0;
    model_hnd model = load_model_equations(path.c_str(), &result);
    tag_step_time load = time_since(start);
    if (!model) {
        std::printf("N = %d: the model did not load (%d)\n", n, result);
        return false;
    }

    start = tag_clock();
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    tag_step_time check = time_since(start);
    bool passed = model_head(model)->check_passed == 1 && GV.message_counts[msg_error] == 0;
    if (GV.current_model == model) GV.current_model = nullptr;
    free_model(model, 0);
    if (!passed) {
        std::printf("N = %d: the model did not pass its check\n", n);
        return false;
    }

    // The run is the figure compared across sizes: the fastest of several runs, since one
    // short run of a small model is at the mercy of whatever else the machine does.
    tag_step_time run{};
    for (int r = 0; r < repeats; r++) {
        start = tag_clock();
        char *run_file = nullptr;
        int ran = run_model_file(path.c_str(), "bench", &run_file);
        tag_step_time this_run = time_since(start);
        if (GV.current_model) {
            free_model(GV.current_model, 0);
            GV.current_model = nullptr;
        }
        if (ran != run_model_done) {
            std::printf("N = %d: the run failed (%d)\n", n, ran);
            return false;
        }
        if (r == 0 || this_run.cpu < run.cpu) run = this_run;
    }

    start = tag_clock();
    int saved = save_model_file(path.c_str(), out.c_str());
    tag_step_time save = time_since(start);
    if (!saved) {
        std::printf("N = %d: the save failed\n", n);
        return false;
    }

    auto show = [](const char *step, tag_step_time t) { std::printf("  %s %7.3f s (%7.3f)", step, t.cpu, t.wall); };
    std::printf("N = %6d, %6d equations:", n, 4 * n + 6);
    show("load", load);
    show("check", check);
    show("cli check", {load.cpu + check.cpu, load.wall + check.wall});
    show("run", run);
    show("save", save);
    *run_per_level = run.cpu / n * 1e6;
    std::printf("  run per level %6.2f us\n", *run_per_level);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options opt;
    if (!parse_options(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: pelgor-load-bench [--sizes N,N,...] [--steps N] [--repeat N]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error) /
                                   ("pelgor-load-bench-" + std::to_string(getpid()));
    if (error || !std::filesystem::create_directories(folder, error)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    files_services_install();
    if (!bench_start_engine()) {
        std::filesystem::remove_all(folder, error);
        return 1;
    }
    std::printf("models of N levels, N flows and N auxiliaries with a lookup each; %d steps per run, the fastest of %d runs\n", opt.steps, opt.repeats);
    bool ok = true;
    std::vector<double> per_level(opt.sizes.size(), 0.0);
    for (size_t k = 0; k < opt.sizes.size(); k++) ok = bench_size(folder, opt.sizes[k], opt.steps, opt.repeats, &per_level[k]) && ok;
    if (ok && opt.sizes.size() > 1) {
        std::printf("run time per level over that of N = %d:", opt.sizes[0]);
        for (size_t k = 1; k < opt.sizes.size(); k++)
            std::printf("  N = %d: %.2f", opt.sizes[k], per_level[k] / per_level[0]);
        std::printf("\n");
    }
    engine_end(0);
    std::filesystem::remove_all(folder, error);
    return ok ? 0 : 1;
}
