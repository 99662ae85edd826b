// pelgor-load-bench: how the time of loading, checking, running and saving a model grows
// with its size. It generates models of N levels, N flows and N auxiliaries that read
// lookups, writes each as a model text file, and times each step the way pelgor-cli takes
// it: load (parse the equations), check (the model check after the load; "check" of the
// command line is both), run (the whole run command: open, check, simulate, write the run
// data file) and save (the whole save command: open, write the model file). Each step shows
// the processor time of this process, which other work on the machine barely changes, and
// in brackets the elapsed time; the sizes take turns round after round and each figure is
// the minimum and the median of the rounds. The run's processor time per level (with its
// flow and auxiliary) closes each line, and at the end each size's figure over the first size's:
// a run should grow linearly with the model, so these stay near 1 (`--sizes
// 10000,100000,300000` shows the growth up to large models). With `--shared-lookup` every
// auxiliary reads one lookup instead of one of its own, which puts N users on one lookup.
//
// usage: pelgor-load-bench [--sizes N,N,...] [--steps N] [--repeat N] [--shared-lookup]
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
#include "engine/runtime/session_record.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/files/save_model_as.h"
#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"

namespace {

struct tag_options {
    std::vector<int> sizes = {1000, 10000, 100000};
    int steps = 10;
    int repeats = 5;
    bool shared_lookup = false;  // one lookup read by every auxiliary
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
// Names are given in an order unlike their sorted order, as modellers write them. A shared
// lookup is "effect table" alone, read by every effect.
std::string chain_model(int n, int steps, bool shared_lookup)
{
    std::string text = "{UTF-8}\n";
    text.reserve(static_cast<size_t>(n) * 400);
    const char *points = "(\n\t[(0,0)-(2,2)],(0,0.2),(0.5,0.6),(1,1),(1.5,1.3),(2,1.5))\n\t~\tDmnl\n\t~\t\t|\n\n";
    if (shared_lookup) text += std::string("effect table") + points;
    for (int i = 1; i <= n; i++) {
        std::string k = std::to_string(i), prev = std::to_string(i == 1 ? n : i - 1);
        std::string table = shared_lookup ? "effect table" : "effect table " + k;
        if (!shared_lookup) text += table + points;
        equation(text, "stock " + k, "INTEG(flow " + k + ", " + std::to_string(10 + i % 7) + ")", "Widget");
        equation(text, "effect " + k, table + "(stock " + k + " / capacity)", "Dmnl");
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
        if (std::strcmp(argv[i], "--shared-lookup") == 0) {
            opt->shared_lookup = true;
            continue;
        }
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

// The repeats of every step of one size: processor and elapsed seconds.
struct tag_size_samples {
    int n = 0;
    std::string path, out;
    tag_samples cpu[5], wall[5];  // load, check, cli check, run, save
};
const char *const step_names[5] = {"load", "check", "cli check", "run", "save"};

// Writes the model of n levels; false when it could not be written.
bool write_model(const std::filesystem::path &folder, int n, int steps, bool shared_lookup, tag_size_samples *size)
{
    size->n = n;
    size->path = (folder / ("chain" + std::to_string(n) + ".mdl")).string();
    size->out = (folder / ("saved" + std::to_string(n) + ".mdl")).string();
    std::ofstream file(size->path, std::ios::binary);
    file << chain_model(n, steps, shared_lookup);
    return static_cast<bool>(file);
}

// Every step of one size timed once; false when a step failed.
bool measure_size(tag_size_samples *size)
{
    const int n = size->n;
    const char *path = size->path.c_str();
    tag_step_time times[5];
    tag_clock start;
    int result = 0;
    model_hnd model = load_model_equations(path, &result);
    times[0] = time_since(start);
    if (!model) {
        std::printf("N = %d: the model did not load (%d)\n", n, result);
        return false;
    }

    start = tag_clock();
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    times[1] = time_since(start);
    times[2] = {times[0].cpu + times[1].cpu, times[0].wall + times[1].wall};
    bool passed = model_head(model)->check_passed == 1 && session_message_count(msg_error) == 0;
    session_forget_model(model);
    free_model(model, 0);
    if (!passed) {
        std::printf("N = %d: the model did not pass its check\n", n);
        return false;
    }

    start = tag_clock();
    char *run_file = nullptr;
    int ran = run_model_file(path, "bench", &run_file);
    times[3] = time_since(start);
    if (session_model()) {
        free_model(session_model(), 0);
        session_use_model(nullptr);
    }
    if (ran != run_model_done) {
        std::printf("N = %d: the run failed (%d)\n", n, ran);
        return false;
    }

    start = tag_clock();
    int saved = save_model_file(path, size->out.c_str(), session_preferences());
    times[4] = time_since(start);
    if (!saved) {
        std::printf("N = %d: the save failed\n", n);
        return false;
    }
    for (int k = 0; k < 5; k++) {
        size->cpu[k].add(times[k].cpu);
        size->wall[k].add(times[k].wall);
    }
    return true;
}

// One line per size: each step's processor time, min / median, and in brackets the median
// elapsed time, then the run's processor time per level in microseconds.
void print_size(const tag_size_samples &size)
{
    std::printf("N = %6d, %6d equations:", size.n, 4 * size.n + 6);
    for (int k = 0; k < 5; k++)
        std::printf("  %s %.3f / %.3f s (%.3f)", step_names[k], size.cpu[k].min(), size.cpu[k].median(),
                    size.wall[k].median());
    std::printf("  run per level %.2f / %.2f us\n", size.cpu[3].min() / size.n * 1e6,
                size.cpu[3].median() / size.n * 1e6);
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options opt;
    if (!parse_options(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: pelgor-load-bench [--sizes N,N,...] [--steps N] [--repeat N] [--shared-lookup]\n");
        return 2;
    }
    std::filesystem::path folder = bench_scratch_folder("pelgor-load-bench");
    if (folder.empty()) return 1;
    std::error_code error;
    session_install();
    if (!bench_start_engine()) {
        std::filesystem::remove_all(folder, error);
        return 1;
    }
    bench_print_conditions("pelgor-load-bench");
    std::printf("models of N levels, N flows and N auxiliaries with %s; %d steps per run, %d rounds\n",
                opt.shared_lookup ? "one lookup for all" : "a lookup each", opt.steps, opt.repeats);
    std::vector<tag_size_samples> sizes(opt.sizes.size());
    bool ok = true;
    for (size_t k = 0; k < opt.sizes.size() && ok; k++) ok = write_model(folder, opt.sizes[k], opt.steps, opt.shared_lookup, &sizes[k]);
    // The sizes take turns round after round, so that a busy spell of the machine falls on
    // all of them alike.
    for (int round = 0; round < opt.repeats && ok; round++) {
        for (tag_size_samples &size : sizes) ok = ok && measure_size(&size);
        std::printf("round %d of %d done, load %s\n", round + 1, opt.repeats, bench_load().c_str());
        std::fflush(stdout);
    }
    if (ok) {
        std::printf("\nprocessor time, min / median of %d rounds, (median elapsed time) (%s build, load %s):\n",
                    opt.repeats, bench_build_type(), bench_load().c_str());
        for (const tag_size_samples &size : sizes) print_size(size);
    }
    if (ok && sizes.size() > 1) {
        std::printf("run time per level over that of N = %d, min / median:", opt.sizes[0]);
        for (size_t k = 1; k < sizes.size(); k++)
            std::printf("  N = %d: %.2f / %.2f", sizes[k].n,
                        sizes[k].cpu[3].min() / sizes[k].n / (sizes[0].cpu[3].min() / sizes[0].n),
                        sizes[k].cpu[3].median() / sizes[k].n / (sizes[0].cpu[3].median() / sizes[0].n));
        std::printf("\n");
    }
    engine_end(0);
    std::filesystem::remove_all(folder, error);
    return ok ? 0 : 1;
}
