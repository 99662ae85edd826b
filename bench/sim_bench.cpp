// pelgor-sim-bench: how fast the simulator runs large scalar models against a hand-written
// C++ loop of exactly the same equations. It generates two models (a ring of stocks with
// their flows and auxiliaries, and a chain of third-order smooths), runs each with Euler and
// with Runge-Kutta (automatic step control) through the engine's own run path, runs the hand
// loop with the same arithmetic in the same order, checks that both end on the same values,
// and prints the time per step of both, their ratio and the peak memory of the engine run.
// The ring runs at each size given (by default 1,000, 10,000 and 100,000 stocks, where the
// derived form of the sections leaves the caches). Every case runs once a round, engine
// and hand loop in turn; the figures are the minimum and the median of the rounds, and the
// output names the build type and the machine's load, since the ratios mean little in an
// unoptimised build or on a busy machine. The hand loops are built for the instruction set
// the interpreter runs (AVX where the processor has it, the build's SSE2 elsewhere), which
// the output names: held to less than the engine uses, they would flatter its ratio.
//
// Two growth cases follow, each at three sizes a factor of four apart, where work that
// grows with the square of the size shows as a time per unit that grows fourfold: a model
// of 81 saved variables saved at every step (100,000, 400,000 and 1,600,000 saves), and
// one lookup read by many auxiliaries whose inputs leave its range and come back (2,500,
// 10,000 and 40,000 users, each told three times).
//
// usage: pelgor-sim-bench [--levels N,N,...] [--stages N] [--steps N] [--repeat N]
//                         [--saves N,N,N] [--users N,N,N] [--cases all|speed|growth]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "bench/bench_report.h"
#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/sim_services.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/sim/time_loop.h"

namespace {

// Every number in the models is exact in 32-bit float, because the compiler keeps literals
// and constants at that precision; the hand loops can then use the same doubles.
constexpr double time_step = 0.125;
constexpr double residence_time = 5;  // not powers of two: the hand loop must divide too
constexpr double target_level = 100;
constexpr double adjustment_time = 10;
constexpr double pass_on = 0.75;
constexpr double smooth_time = 3;
constexpr double input_base = 100;
constexpr double input_slope = 5;

struct tag_options {
    std::vector<int> levels = {1000, 10000, 100000};
    int stages = 1000;
    int steps = 400;
    int repeat = 5;
    std::vector<int> saves = {100000, 400000, 1600000};
    std::vector<int> users = {2500, 10000, 40000};
    bool speed = true, growth = true;
};

// ---------------------------------------------------------------------------------------
// Model texts

void equation(std::string &text, const std::string &lhs, const std::string &rhs)
{
    text += lhs + " = " + rhs + "\n\t~\t\n\t~\t\t|\n\n";
}

void control_equations(std::string &text, int steps)
{
    equation(text, "INITIAL TIME", "0");
    equation(text, "FINAL TIME", std::to_string(steps * time_step));
    equation(text, "TIME STEP", std::to_string(time_step));
    // One save at the start and one at the end: the bench times the loop, not the saving.
    equation(text, "SAVEPER", "FINAL TIME - INITIAL TIME");
}

// Stock i drains to the next stock of a ring and is pulled toward a target:
//   gap i     = target level - stock i
//   outflow i = stock i / residence time
//   inflow i  = outflow (i-1) * pass on + gap i / adjustment time
//   stock i   = INTEG(inflow i - outflow i, 100 + i mod 10)
std::string ring_model(int n, int steps)
{
    std::string text;
    for (int i = 1; i <= n; i++) {
        std::string k = std::to_string(i), prev = std::to_string(i == 1 ? n : i - 1);
        equation(text, "stock " + k, "INTEG(inflow " + k + " - outflow " + k + ", " + std::to_string(100 + i % 10) + ")");
        equation(text, "gap " + k, "target level - stock " + k);
        equation(text, "outflow " + k, "stock " + k + " / residence time");
        equation(text, "inflow " + k, "outflow " + prev + " * pass on + gap " + k + " / adjustment time");
    }
    equation(text, "target level", std::to_string(target_level));
    equation(text, "residence time", std::to_string(residence_time));
    equation(text, "adjustment time", std::to_string(adjustment_time));
    equation(text, "pass on", std::to_string(pass_on));
    control_equations(text, steps);
    return text;
}

// A chain of third-order smooths fed by a ramp: smoothed 1 smooths the input, smoothed i
// smooths smoothed i-1. (The check notes on standard error that the last one is unused.)
std::string smooth_chain_model(int n, int steps)
{
    std::string text;
    equation(text, "input", std::to_string(input_base) + " + " + std::to_string(input_slope) + " * Time");
    for (int i = 1; i <= n; i++) {
        std::string source = i == 1 ? "input" : "smoothed " + std::to_string(i - 1);
        equation(text, "smoothed " + std::to_string(i), "SMOOTH3(" + source + ", smooth time)");
    }
    equation(text, "smooth time", std::to_string(smooth_time));
    control_equations(text, steps);
    return text;
}

// 80 auxiliaries that change at every step, saved with TIME at every one of saves steps.
std::string saves_model(int saves)
{
    std::string text;
    for (int k = 1; k <= 80; k++) equation(text, "value " + std::to_string(k), "Time * " + std::to_string(k));
    equation(text, "INITIAL TIME", "0");
    equation(text, "FINAL TIME", std::to_string(saves - 1));
    equation(text, "TIME STEP", "1");
    equation(text, "SAVEPER", "TIME STEP");
    return text;
}

// One lookup read by every user; its input starts below the range, goes through it and
// ends above it, so every user is told on leaving, on coming back and on leaving again.
std::string shared_lookup_model(int users)
{
    std::string text = "shared curve(\n\t[(0,0)-(10,10)],(0,0),(10,10))\n\t~\t\n\t~\t\t|\n\n";
    for (int k = 1; k <= users; k++) equation(text, "user " + std::to_string(k), "shared curve(Time - 4) * " + std::to_string(k));
    equation(text, "INITIAL TIME", "0");
    equation(text, "FINAL TIME", "20");
    equation(text, "TIME STEP", "1");
    equation(text, "SAVEPER", "FINAL TIME - INITIAL TIME");
    return text;
}

// ---------------------------------------------------------------------------------------
// The hand-written reference. Like the engine, it keeps the levels in one vector whose
// slot 0 is TIME (rate 1), and integrates with the same Euler and the same Runge-Kutta step
// doubling, so that both do the same arithmetic in the same order.

struct tag_hand_model {
    int64_t n_levels;  // TIME included
    std::function<void(const double *levels, double *rates)> evaluate;  // auxiliaries, then rates
};

struct tag_hand_run {
    std::vector<double> y, rates, y0, full, k1, sum, half, scratch;
    int substeps = 1;
};

// The ring: levels[1 + i] is stock i+1; the auxiliaries live in vectors of their own.
struct tag_ring_work {
    int n;
    std::vector<double> gap, outflow, inflow;
};

// The chain: levels[1 + 3k], [2 + 3k], [3 + 3k] are the first, second and third level of
// stage k; the third is the stage's output.
struct tag_chain_work {
    int n;
    double delay;  // smooth time / 3, as the smooth's own auxiliary computes it
};

// The hand loops, built twice: for the baseline instruction set of the build, and for
// AVX, which the engine's interpreter uses where the processor has it. The bench runs the
// ones built for the instruction set the interpreter runs (interp_instruction_set), so
// that both sides may use the same instructions.
namespace hand_baseline {
#include "bench/sim_bench_hand_loops.h"
}  // namespace hand_baseline
#if defined(__GNUC__) && defined(__x86_64__)
#define PELGOR_BENCH_AVX 1
#pragma GCC push_options
#pragma GCC target("avx")
namespace hand_avx {
#include "bench/sim_bench_hand_loops.h"
}  // namespace hand_avx
#pragma GCC pop_options
#endif

// Whether the hand loops built for AVX run: where the interpreter runs AVX code itself.
bool hand_loops_avx()
{
#ifdef PELGOR_BENCH_AVX
    return std::strcmp(interp_instruction_set(), "AVX") == 0;
#else
    return false;
#endif
}

void hand_run(const tag_hand_model &m, tag_hand_run &r, const std::vector<double> &y_init, int steps, bool runge_kutta)
{
#ifdef PELGOR_BENCH_AVX
    if (hand_loops_avx()) return hand_avx::hand_run(m, r, y_init, steps, runge_kutta);
#endif
    hand_baseline::hand_run(m, r, y_init, steps, runge_kutta);
}

// ---------------------------------------------------------------------------------------
// Engine runs

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A field of /proc/self/status in kB; -1 when it cannot be read.
long status_kb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':')
            return std::atol(line.c_str() + len + 1);
    return -1;
}

// Resets the process's peak resident size to its current size (Linux 4.0 and later).
void reset_peak_memory()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

model_hnd load_model(const std::string &text)
{
    char path[] = "/tmp/pelgor-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return nullptr;
    const std::string file = std::string("{UTF-8}\n") + text;
    bool written = write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
    close(fd);
    int result = 0;
    model_hnd model = written ? load_model_equations(path, &result) : nullptr;
    std::remove(path);
    if (!model) return nullptr;
    if (!run_test::check_loaded_model(model)) {
        session_use_model(nullptr);
        free_model(model, 0);
        return nullptr;
    }
    return model;
}

struct tag_engine_result {
    bool ok = false;
    double seconds = 0;
    long peak_kb = -1, start_kb = -1;
    std::vector<double> outputs;  // the compared variables at FINAL TIME
};

// One run of the model with the given integration; names are the variables compared.
tag_engine_result engine_run(model_hnd model, int integration, const std::vector<std::string> &names)
{
    tag_engine_result result;
    session_clear_message_counts();
    reset_peak_memory();
    result.start_kb = status_kb("VmRSS");

    if (!run_test::prepare_run(model, integration)) {
        end_run();
        return result;
    }

    auto start = std::chrono::steady_clock::now();
    int r = run_test::run_under_trap();
    result.seconds = seconds_since(start);
    result.peak_kb = status_kb("VmHWM");
    result.ok = r >= 0 && session_message_count(msg_error) == 0;
    for (const std::string &name : names) {
        double *v = run_test::value_of(model, name.c_str());
        result.outputs.push_back(v ? *v : std::nan(""));
    }
    end_run();
    run_ctx->integration = 0;
    run_ctx->rk_substeps = 0;
    run_ctx->cur_target = nullptr;
    run_ctx->rate_dest = 0;
    set_stop_request(0);
    return result;
}

// The largest difference between two value lists relative to max(1, |reference|).
double largest_difference(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size()) return INFINITY;
    double worst = 0;
    for (size_t i = 0; i < a.size(); i++) {
        double d = std::fabs(a[i] - b[i]) / std::max(1.0, std::fabs(b[i]));
        if (!(d <= worst)) worst = d;  // a NaN makes it NaN
    }
    return worst;
}

struct tag_case {
    std::string title;
    std::string text;   // the model text, loaded afresh each round: the engine runs one loaded model at a time
    model_hnd model;
    std::vector<std::string> names;                      // compared variables
    std::function<std::vector<double>(const tag_hand_run &)> hand_outputs;
    tag_hand_model hand;
    std::vector<double> y_init;
};

// One case with one integration method: the repeats of both runs, taken in turn.
struct tag_measure {
    const tag_case *c;
    int integration;
    tag_samples engine, hand;  // seconds a run
    long peak_kb = -1, start_kb = -1;  // of the first engine run
    double diff = 0;                   // the largest of any repeat
    bool ok = true;
};

// One engine run and one hand run of m; false when the engine run failed.
bool measure_once(tag_measure &m, const tag_options &opt, bool first)
{
    const char *method = m.integration ? "RK4 auto" : "Euler";
    tag_engine_result r = engine_run(m.c->model, m.integration, m.c->names);
    if (!r.ok) {
        std::printf("%-22s %-9s engine run failed\n", m.c->title.c_str(), method);
        return false;
    }
    if (first) m.peak_kb = r.peak_kb, m.start_kb = r.start_kb;
    m.engine.add(r.seconds);
    tag_hand_run run;
    auto start = std::chrono::steady_clock::now();
    hand_run(m.c->hand, run, m.c->y_init, opt.steps, m.integration == 1);
    m.hand.add(seconds_since(start));
    double diff = largest_difference(r.outputs, m.c->hand_outputs(run));
    if (!(diff <= m.diff)) m.diff = diff;
    m.ok = m.ok && diff <= 1e-12;
    return true;
}

void print_measure(const tag_measure &m, const tag_options &opt)
{
    const double per_step = 1e6 / opt.steps;
    std::printf("%-22s %-9s engine %10.1f / %10.1f us/step   hand %9.1f / %9.1f us/step   ratio %6.2f / %6.2f"
                "   peak %7.1f MB (+%.1f MB)   max diff %.1e%s\n",
                m.c->title.c_str(), m.integration ? "RK4 auto" : "Euler", m.engine.min() * per_step,
                m.engine.median() * per_step, m.hand.min() * per_step, m.hand.median() * per_step,
                m.engine.min() / m.hand.min(), m.engine.median() / m.hand.median(), m.peak_kb / 1024.0,
                (m.peak_kb - m.start_kb) / 1024.0, m.diff, m.ok ? "" : "  MISMATCH");
}

// A comma-separated list of sizes from 1 to 10,000,000; false when it is not one.
bool parse_sizes(const char *text, std::vector<int> *sizes)
{
    sizes->clear();
    for (const char *p = text; *p;) {
        char *end = nullptr;
        long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 10000000 || (*end && *end != ',')) return false;
        sizes->push_back(static_cast<int>(n));
        p = *end == ',' ? end + 1 : end;
    }
    return !sizes->empty();
}

bool parse_options(int argc, char **argv, tag_options *opt)
{
    for (int i = 1; i < argc; i++) {
        if (i + 1 >= argc) return false;
        std::vector<int> *sizes = std::strcmp(argv[i], "--levels") == 0  ? &opt->levels
                                  : std::strcmp(argv[i], "--saves") == 0 ? &opt->saves
                                  : std::strcmp(argv[i], "--users") == 0 ? &opt->users
                                                                         : nullptr;
        if (sizes) {
            if (!parse_sizes(argv[++i], sizes)) return false;
            continue;
        }
        if (std::strcmp(argv[i], "--cases") == 0) {
            const char *which = argv[++i];
            opt->speed = std::strcmp(which, "growth") != 0;
            opt->growth = std::strcmp(which, "speed") != 0;
            if (opt->speed && opt->growth && std::strcmp(which, "all") != 0) return false;
            continue;
        }
        int *field = std::strcmp(argv[i], "--stages") == 0   ? &opt->stages
                     : std::strcmp(argv[i], "--steps") == 0  ? &opt->steps
                     : std::strcmp(argv[i], "--repeat") == 0 ? &opt->repeat
                                                             : nullptr;
        if (!field) return false;
        *field = std::atoi(argv[++i]);
        if (*field < 1) return false;
    }
    return true;
}

// The ring of n stocks and its hand loop.
void ring_case(int levels, const tag_options &opt, tag_case *c)
{
    auto work = std::make_shared<tag_ring_work>();
    work->n = levels;
    work->gap.assign(levels, 0);
    work->outflow.assign(levels, 0);
    work->inflow.assign(levels, 0);
    *c = tag_case{"ring " + std::to_string(levels), ring_model(levels, opt.steps), nullptr, {}, {}, {}, {}};
    for (int i = 1; i <= levels; i++) c->names.push_back("stock " + std::to_string(i));
    c->hand.n_levels = levels + 1;
    c->hand.evaluate = [work](const double *y, double *rates) { hand_baseline::ring_evaluate(*work, y, rates); };
#ifdef PELGOR_BENCH_AVX
    if (hand_loops_avx())
        c->hand.evaluate = [work](const double *y, double *rates) { hand_avx::ring_evaluate(*work, y, rates); };
#endif
    c->y_init.assign(levels + 1, 0.0);
    for (int i = 1; i <= levels; i++) c->y_init[i] = 100 + i % 10;
    c->hand_outputs = [levels](const tag_hand_run &r) {
        return std::vector<double>(r.y.begin() + 1, r.y.begin() + 1 + levels);
    };
}

// The chain of smooths and its hand loop.
void chain_case(const tag_options &opt, tag_case *c)
{
    auto work = std::make_shared<tag_chain_work>(tag_chain_work{opt.stages, smooth_time / 3});
    *c = tag_case{"smooth3 chain", smooth_chain_model(opt.stages, opt.steps), nullptr, {}, {}, {}, {}};
    for (int i = 1; i <= opt.stages; i++) c->names.push_back("smoothed " + std::to_string(i));
    c->hand.n_levels = 3 * opt.stages + 1;
    c->hand.evaluate = [work](const double *y, double *rates) { hand_baseline::chain_evaluate(*work, y, rates); };
#ifdef PELGOR_BENCH_AVX
    if (hand_loops_avx())
        c->hand.evaluate = [work](const double *y, double *rates) { hand_avx::chain_evaluate(*work, y, rates); };
#endif
    c->y_init.assign(3 * opt.stages + 1, input_base);  // every level starts at the input
    c->y_init[0] = 0;
    const int n = opt.stages;
    c->hand_outputs = [n](const tag_hand_run &r) {
        std::vector<double> out;
        for (int k = 0; k < n; k++) out.push_back(r.y[3 + 3 * k]);
        return out;
    };
}

// The cases take turns round after round, each loaded, run with both methods (engine and
// hand loop one after the other) and freed: a busy spell of the machine then falls on all
// of them alike instead of on whichever case was running.
int run_benchmarks(const tag_options &opt)
{
    std::vector<tag_case> cases(opt.levels.size() + 1);
    for (size_t k = 0; k < opt.levels.size(); k++) ring_case(opt.levels[k], opt, &cases[k]);
    chain_case(opt, &cases.back());
    std::vector<tag_measure> measures;
    for (const tag_case &c : cases)
        for (int integration : {0, 1}) measures.push_back(tag_measure{&c, integration, {}, {}});
    bool ok = true;
    for (int round = 0; round < opt.repeat && ok; round++) {
        for (size_t k = 0; k < cases.size() && ok; k++) {
            tag_case &c = cases[k];
            auto load_start = std::chrono::steady_clock::now();
            c.model = load_model(c.text);
            if (!c.model) {
                std::fprintf(stderr, "the %s model did not load or check\n", c.title.c_str());
                return 1;
            }
            if (round == 0)
                std::printf("%s: loaded and checked in %.2f s\n", c.title.c_str(), seconds_since(load_start));
            for (int integration : {0, 1}) ok = ok && measure_once(measures[2 * k + integration], opt, round == 0);
            session_forget_model(c.model);
            free_model(c.model, 0);
            c.model = nullptr;
        }
        std::printf("round %d of %d done, load %s\n", round + 1, opt.repeat, bench_load().c_str());
        std::fflush(stdout);
    }
    if (!ok) return 1;

    std::printf("\ntime per step, min / median of %d rounds (%s build, load %s):\n", opt.repeat, bench_build_type(),
                bench_load().c_str());
    for (const tag_measure &m : measures) {
        print_measure(m, opt);
        ok = ok && m.ok;
    }
    std::printf("\nring, engine time over hand loop, min / median:\n");
    for (size_t k = 0; k < opt.levels.size(); k++) {
        const tag_measure &euler = measures[2 * k], &rk4 = measures[2 * k + 1];
        std::printf("  %7d stocks   Euler %6.2f / %6.2f   RK4 auto %6.2f / %6.2f\n", opt.levels[k],
                    euler.engine.min() / euler.hand.min(), euler.engine.median() / euler.hand.median(),
                    rk4.engine.min() / rk4.hand.min(), rk4.engine.median() / rk4.hand.median());
    }
    return ok ? 0 : 1;
}

// One growth case at its sizes: the time to load and check, and the run's time, each in
// all and per unit (a save, a user), min / median of the rounds. A time per unit that
// stays level from size to size is linear growth; fourfold, quadratic.
struct tag_growth {
    const char *title;
    const char *unit;
    std::function<std::string(int)> model_text;
};

bool run_growth(const tag_growth &g, const std::vector<int> &sizes, const tag_options &opt)
{
    std::vector<tag_samples> load(sizes.size()), run(sizes.size());
    for (int round = 0; round < opt.repeat; round++) {
        for (size_t k = 0; k < sizes.size(); k++) {
            const std::string text = g.model_text(sizes[k]);
            auto load_start = std::chrono::steady_clock::now();
            model_hnd model = load_model(text);
            if (!model) {
                std::fprintf(stderr, "the %s model of %d did not load or check\n", g.title, sizes[k]);
                return false;
            }
            load[k].add(seconds_since(load_start));
            tag_engine_result r = engine_run(model, 0, {});
            session_forget_model(model);
            free_model(model, 0);
            if (!r.ok) {
                std::printf("%s %d: engine run failed\n", g.title, sizes[k]);
                return false;
            }
            run[k].add(r.seconds);
        }
    }
    std::printf("\n%s, min / median of %d rounds (%s build, load %s):\n", g.title, opt.repeat, bench_build_type(),
                bench_load().c_str());
    for (size_t k = 0; k < sizes.size(); k++) {
        const double per = 1e6 / sizes[k];
        std::printf("  %8d %-6s load+check %8.3f / %8.3f s (%7.2f us/%s)   run %8.3f / %8.3f s (%7.2f / %7.2f us/%s)\n",
                    sizes[k], g.unit, load[k].min(), load[k].median(), load[k].min() * per, g.unit, run[k].min(),
                    run[k].median(), run[k].min() * per, run[k].median() * per, g.unit);
    }
    std::fflush(stdout);
    return true;
}

int run_growth_benchmarks(const tag_options &opt)
{
    const tag_growth cases[] = {
        {"81 variables saved at every step", "saves", saves_model},
        {"one lookup read by many auxiliaries", "users", shared_lookup_model},
    };
    bool ok = run_growth(cases[0], opt.saves, opt) && run_growth(cases[1], opt.users, opt);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options opt;
    if (!parse_options(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: pelgor-sim-bench [--levels N,N,...] [--stages N] [--steps N] [--repeat N]\n"
                             "                        [--saves N,N,N] [--users N,N,N] [--cases all|speed|growth]\n");
        return 2;
    }
    sim_services_install();
    if (!bench_start_engine()) return 1;
    bench_print_conditions("pelgor-sim-bench");
    std::printf("%d steps of %g per run, %d rounds; the interpreter runs %s code, the hand loops are built for %s\n",
                opt.steps, time_step, opt.repeat, interp_instruction_set(),
                hand_loops_avx() ? "AVX" : "the baseline SSE2");
    int result = opt.speed ? run_benchmarks(opt) : 0;
    if (result == 0 && opt.growth) result = run_growth_benchmarks(opt);
    engine_end(0);
    return result;
}
