// pelgor-sens-bench: what one sensitivity simulation costs against a plain run of the same
// model. It generates a ring of stocks (each drains into the next at a rate set by one
// constant), runs it plainly, runs it once more with the same set-up and no time to
// simulate (so that opening, checking, setting up and writing can be taken off), and then
// makes a sensitivity run that varies the constant over the simulations, recording every
// level; the three take turns, repeat after repeat, and each figure is the minimum and the
// median of the repeats. It prints the time of a plain simulation, the time per sensitivity simulation
// (the simulations' loop timed alone) and their ratio; the target is at most 1.10, which
// holds when the simulations reuse the compiled sections.
//
// With --scaling N it times the same sensitivity run (the simulations' loop and the whole
// run, base run included) on a pool of one worker and of N workers in turn, checks that both
// write the same file apart from the header's time stamp, and prints the ratio of the two:
// the speed-up of N workers (3,000 levels unless --levels). It also times writing and
// committing a file of that size alone, in pieces of a record each, as the pool does (space
// reserved ahead; on a thread of its own the writeback started, waited for a little behind
// the writing and the pages written let go): the records must be on the disk before the
// commit's fsync returns, which no number of workers takes off, so that is the bound it
// prints. It splits the bound into the writes into the page cache, the disk taking the
// records behind them and the commit, which finds left only the last stretch the writeback
// does not wait for. One thread writes the records into the page cache, in the pool as
// here (the file takes one write at a time), and the disk takes them at its own pace: the
// slower of the two sets the bound, and the line says which. The bound is timed twice:
// back to back after the runs, each writing meeting the pages the one before it let go,
// and once in each round right after the run on N workers, meeting the memory as the runs
// and the comparison of their files leave it. Each new page of the file is cleared by the
// kernel on the one writing thread, which costs far more for memory not used for a while
// (here the first writing of a process took 0.25 s, the next ones 0.07 s), so the second
// is the bound the workers meet; the bench prints their ratio to both.
//
// With --cli PATH it times the command line program at PATH instead, a user's "sensitivity
// MODEL CONTROL --save-list LIST --threads T" of the same ring (3,000 levels unless
// --levels) with T of 1 and of --scaling N (default 16) in turn, each command replacing the
// run file of the one before as a user's next command does: the whole process, from its
// start to its end, load, check, base run and the commit included. It checks that both
// write the same file apart from the header's time stamp, prints the minimum and the median
// of each and their ratio, and times writing and committing a file of that size alone as
// the bound above (the writing stretch of it).
//
// With --method A it times sensitivity to all instead: a ring whose every stock has its own
// residence constant (so 2 x levels simulations), 4,000 steps, on --threads workers (default
// one per hardware thread; 100 levels unless --levels), and prints the simulations per
// second of each repeat, their minimum and their median.
//
// usage: pelgor-sens-bench [--levels N] [--simulations N] [--repeat N] [--method A] [--threads N]
//                          [--scaling N] [--cli PATH]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_engine.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/tools_layer.h"
#include "engine/model/model_block.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/sim/sim_services.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct tag_options {
    int levels = 1000;
    int simulations = 200;
    int repeat = 5;
    bool to_all = false;  // --method A
    int threads = 0;
    int scaling = 0;  // --scaling N: 1 against N workers
    const char *cli = nullptr;  // --cli PATH: the command line program timed
    bool levels_given = false;
};

void equation(std::string &text, const std::string &lhs, const std::string &rhs)
{
    text += lhs + "= " + rhs + "\n\t~\t\n\t~\t\t|\n\n";
}

// A ring of n stocks; final time 0 leaves nothing to simulate. With own_constants every
// stock drains at its own residence time.
std::string ring_model(int n, int final_time, bool own_constants = false)
{
    std::string text = "{UTF-8}\n";
    for (int i = 0; i < n; i++) {
        std::string s = "s" + std::to_string(i), prev = "out" + std::to_string((i + n - 1) % n);
        equation(text, s, "INTEG (" + prev + " - out" + std::to_string(i) + ", " + std::to_string(10 + i % 7) + ")");
        std::string residence = own_constants ? "residence" + std::to_string(i) : "residence";
        equation(text, "out" + std::to_string(i), s + " / " + residence);
        if (own_constants) equation(text, residence, std::to_string(4 + i % 3));
    }
    if (!own_constants) equation(text, "residence", "5");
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
    if (session_model()) {
        model_hnd m = session_model();
        session_use_model(nullptr);
        free_model(m, 0);
    }
    return outcome == run_model_done ? elapsed : -1;
}

bool parse(int argc, char **argv, tag_options *o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--method")) {
            if (strcmp(argv[i + 1], "A") != 0) return false;
            o->to_all = true;
            continue;
        }
        if (!strcmp(argv[i], "--cli")) {
            o->cli = argv[i + 1];
            continue;
        }
        int v = atoi(argv[i + 1]);
        if (v <= 0) return false;
        if (!strcmp(argv[i], "--levels")) o->levels = v, o->levels_given = true;
        else if (!strcmp(argv[i], "--simulations")) o->simulations = v;
        else if (!strcmp(argv[i], "--repeat")) o->repeat = v;
        else if (!strcmp(argv[i], "--threads")) o->threads = v;
        else if (!strcmp(argv[i], "--scaling")) o->scaling = v;
        else return false;
    }
    return argc % 2 == 1;
}

// Sensitivity to all on a ring of levels stocks with a constant each, 4,000 steps: the
// simulations per second of each repeat and their median.
int bench_to_all(const tag_options &o, const std::filesystem::path &folder)
{
    std::ofstream((folder / "ring.mdl").string()) << ring_model(o.levels, 1000, true);
    std::ofstream((folder / "levels.lst").string()) << "*LEVEL\n";
    std::ofstream((folder / "all.ysc").string()) << "400,A\n";
    set_sensitivity_threads(o.threads);
    std::string ring = (folder / "ring.mdl").string(), list = (folder / "levels.lst").string();
    std::string control = (folder / "all.ysc").string();
    tag_samples rates;
    for (int r = 0; r < o.repeat; r++) {
        if (timed_run(ring, list.c_str(), control.c_str()) < 0 || loop_records != 2 * o.levels) {
            fprintf(stderr, "a run failed\n");
            return 1;
        }
        rates.add(loop_records / loop_seconds);
        printf("repeat %d: %d simulations in %.3f s, %.1f simulations/s, load %s\n", r + 1, loop_records, loop_seconds,
               rates.values.back(), bench_load().c_str());
    }
    printf("method A, ring of %d levels, 4000 steps, %d threads asked for: %.1f / %.1f simulations/s (min / median "
           "of %d)\n",
           o.levels, sensitivity_threads(), rates.min(), rates.median(), o.repeat);
    return 0;
}

// Whether two files hold the same bytes apart from the header's text (bytes 4 to 79),
// which carries the time the file was written.
bool same_but_time_stamp(const fs::path &a, const fs::path &b)
{
    constexpr size_t text_at = 4, text_end = 80, chunk = size_t{1} << 20;
    std::ifstream in_a(a.string(), std::ios::binary), in_b(b.string(), std::ios::binary);
    std::vector<char> x(chunk), y(chunk);
    for (size_t at = 0;; at += chunk) {
        in_a.read(x.data(), chunk);
        in_b.read(y.data(), chunk);
        size_t n = static_cast<size_t>(in_a.gcount());
        if (n != static_cast<size_t>(in_b.gcount())) return false;
        if (at == 0 && n >= text_end) {
            std::fill(x.begin() + text_at, x.begin() + text_end, '\0');
            std::fill(y.begin() + text_at, y.begin() + text_end, '\0');
        }
        if (!std::equal(x.begin(), x.begin() + n, y.begin())) return false;
        if (n < chunk) return at + n >= text_end;
    }
}

// The time to write bytes in pieces of piece bytes into a new file at path and to commit
// it, as the pool writes the records of a sensitivity run: the space reserved first, the
// writeback started on another thread, which waits for the pages a little behind the
// writing to be on the disk and lets them go. False when the file could not be written.
struct tag_storage_time {
    double writes = 0;  // the writes into the page cache done
    double disk = 0;    // and the disk has taken all but the last stretch
    double commit = 0;
};
bool storage_seconds(const fs::path &path, uint64_t bytes, uint64_t piece, tag_storage_time *time)
{
    std::vector<char> data(piece, 1);
    auto start = clock_type::now();
    int file = file_create_replacing(path.c_str(), 0);
    if (file < 0) return false;
    const int descriptor = file_descriptor(file);
    std::atomic<int64_t> written{0};
    std::atomic<bool> finished{false};
    file_reserve(file, 0, static_cast<int64_t>(bytes));
    std::thread writeback([&] {
        // the pool's; each letting go reaches back over the largest folio, as in the pool
        constexpr int64_t settle_lag = int64_t{16} << 20, settle_step = int64_t{4} << 20, largest_folio = int64_t{2} << 20;
        for (int64_t from = 0, settled_to = 0; !finished || from < written;) {
            int64_t to = written;
            if (to > from) sync_file_range(descriptor, from, to - from, SYNC_FILE_RANGE_WRITE);
            else std::this_thread::yield();
            if (to - settle_lag > settled_to) {
                const int64_t n = std::min(to - settle_lag - settled_to, settle_step);
                sync_file_range(descriptor, settled_to, n,
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
                const int64_t let_go_from = std::max(int64_t{0}, settled_to - largest_folio);
                posix_fadvise(descriptor, let_go_from, settled_to + n - let_go_from, POSIX_FADV_DONTNEED);
                settled_to += n;
            }
            from = to;
        }
    });
    bool ok = true;
    for (uint64_t at = 0; ok && at < bytes; at += piece) {
        int64_t n = static_cast<int64_t>(std::min(piece, bytes - at));
        ok = file_write(file, data.data(), n) == n;
        if (ok) written = static_cast<int64_t>(at) + n;
    }
    finished = true;
    time->writes = seconds_since(start);
    writeback.join();
    if (!ok) {
        file_close_handle(file);
        return false;
    }
    time->disk = seconds_since(start);
    start = clock_type::now();
    if (!file_commit(file)) return false;
    time->commit = seconds_since(start);
    fs::remove(path);
    return true;
}

// The same sensitivity run on a pool of one worker and of o.scaling workers in turn, o.repeat times:
// the loop's time and the whole run's, and their ratios.
int bench_scaling(const tag_options &o, const fs::path &folder)
{
    std::ofstream((folder / "ring.mdl").string()) << ring_model(o.levels, 100);
    std::ofstream((folder / "levels.lst").string()) << "*LEVEL\n";
    std::ofstream((folder / "vary.ysc").string()) << o.simulations << ",M\nresidence=RANDOM_UNIFORM(4,6)\n";
    std::string ring = (folder / "ring.mdl").string(), list = (folder / "levels.lst").string();
    std::string control = (folder / "vary.ysc").string();
    const int workers[2] = {1, o.scaling};
    tag_samples loop[2], whole[2], in_turn;  // in_turn: the bound timed after each run on N workers
    const fs::path written = folder / "bench.ydfx", on_one = folder / "one.ydfx";
    bool same = true;
    // The two take turns, so that a busy spell of the machine falls on both alike; every
    // file of N workers is compared with the first of one worker.
    for (int r = 0; r < o.repeat; r++) {
        for (int w = 0; w < 2; w++) {
            set_sensitivity_threads(workers[w]);
            double t = timed_run(ring, list.c_str(), control.c_str());
            if (t < 0 || loop_records != o.simulations) {
                fprintf(stderr, "a run failed\n");
                return 1;
            }
            loop[w].add(loop_seconds);
            whole[w].add(t);
            if (r == 0 && w == 0) fs::rename(written, on_one);
            if (w == 1) {
                const uint64_t bytes = fs::file_size(written);
                tag_storage_time t;
                if (storage_seconds(folder / "storage.ydfx", bytes, bytes / static_cast<uint64_t>(o.simulations), &t))
                    in_turn.add(t.disk + t.commit);
                same = same_but_time_stamp(on_one, written) && same;
            }
        }
        printf("round %d of %d: simulations %.3f s on 1, %.3f s on %d; load %s\n", r + 1, o.repeat,
               loop[0].values.back(), loop[1].values.back(), o.scaling, bench_load().c_str());
        fflush(stdout);
    }
    printf("ring of %d levels, 400 steps, %d sensitivity simulations recording every level, min / median of %d "
           "(%s build, load %s)\n",
           o.levels, o.simulations, o.repeat, bench_build_type(), bench_load().c_str());
    for (int w = 0; w < 2; w++)
        printf("%2d worker%s: simulations %.3f / %.3f s, whole run %.3f / %.3f s\n", workers[w],
               workers[w] == 1 ? " " : "s", loop[w].min(), loop[w].median(), whole[w].min(), whole[w].median());
    printf("%d workers: simulations %.2f / %.2f times as fast as on one, whole run %.2f / %.2f times\n", o.scaling,
           loop[0].min() / loop[1].min(), loop[0].median() / loop[1].median(), whole[0].min() / whole[1].min(),
           whole[0].median() / whole[1].median());
    uint64_t bytes = fs::file_size(written);
    printf("run file of %ju bytes %s on 1 and %d workers\n", static_cast<uintmax_t>(bytes),
           same ? "the same but for the header's time stamp" : "DIFFERS", o.scaling);
    tag_samples storage, writes, disk, commit;
    for (int r = 0; r < o.repeat; r++) {
        tag_storage_time t;
        const uint64_t piece = bytes / static_cast<uint64_t>(o.simulations);
        if (!storage_seconds(folder / "storage.ydfx", bytes, piece, &t)) continue;
        storage.add(t.disk + t.commit);
        writes.add(t.writes);
        disk.add(t.disk);
        commit.add(t.commit);
    }
    if (!storage.empty()) {
        // the writeback waits for the disk right behind the writes: when the disk keeps up,
        // it is done soon after them
        const bool disk_paced = disk.median() > 1.1 * writes.median();
        printf("writing and committing that many bytes alone, as the pool does, takes %.3f / %.3f s (the writes into "
               "the page cache, on one thread, done at %.3f / %.3f s; the disk, taking the records behind them, done "
               "but for the last stretch at %.3f / %.3f s; the commit, its fsync waiting for that stretch, %.3f / %.3f "
               "s): %s sets that pace, and no number of workers makes the simulations more than %.1f times as fast\n",
               storage.min(), storage.median(), writes.min(), writes.median(), disk.min(), disk.median(),
               commit.min(), commit.median(), disk_paced ? "the disk" : "the writing into the page cache",
               loop[0].min() / storage.min());
        printf("%d workers' simulations take %.2f / %.2f times that bound\n", o.scaling, loop[1].min() / storage.min(),
               loop[1].median() / storage.median());
    }
    if (!in_turn.empty())
        printf("timed in turn with the runs, right after each run on %d workers, the same writing and committing takes "
               "%.3f / %.3f s, and %d workers' simulations take %.2f / %.2f times that\n",
               o.scaling, in_turn.min(), in_turn.median(), o.scaling, loop[1].min() / in_turn.min(),
               loop[1].median() / in_turn.median());
    return same ? 0 : 1;
}

// Seconds of one command of the program at cli, its output dropped, or a negative value
// when it could not be started or failed.
double timed_command(const char *cli, const std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(cli)};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    auto start = clock_type::now();
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, cli, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
    double elapsed = seconds_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

// The command line program's sensitivity command on 1 and o.scaling threads in turn,
// o.repeat times: min and median of each, their ratio, and the storage bound.
int bench_cli(const tag_options &o, const fs::path &folder)
{
    std::ofstream((folder / "ring.mdl").string()) << ring_model(o.levels, 100);
    std::ofstream((folder / "levels.lst").string()) << "*LEVEL\n";
    std::ofstream((folder / "vary.ysc").string()) << o.simulations << ",M\nresidence=RANDOM_UNIFORM(4,6)\n";
    const int threads[2] = {1, o.scaling > 0 ? o.scaling : 16};
    const fs::path written = folder / "Current.ydfx", on_one = folder / "one.ydfx";
    tag_samples whole[2];
    bool same = true;
    for (int r = 0; r < o.repeat; r++) {
        for (int w = 0; w < 2; w++) {
            double t = timed_command(o.cli, {"sensitivity", (folder / "ring.mdl").string(), (folder / "vary.ysc").string(),
                                             "--save-list", (folder / "levels.lst").string(), "--threads",
                                             std::to_string(threads[w])});
            if (t < 0) {
                fprintf(stderr, "the command failed\n");
                return 1;
            }
            whole[w].add(t);
            if (r == 0 && w == 0) fs::copy_file(written, on_one);
            if (w == 1) same = same_but_time_stamp(on_one, written) && same;
        }
        printf("round %d of %d: %.3f s on 1 thread, %.3f s on %d; load %s\n", r + 1, o.repeat,
               whole[0].values.back(), whole[1].values.back(), threads[1], bench_load().c_str());
        fflush(stdout);
    }
    const uint64_t bytes = fs::file_size(written);
    printf("the command line's sensitivity command on a ring of %d levels, %d simulations recording every level, "
           "min / median of %d (load %s):\n",
           o.levels, o.simulations, o.repeat, bench_load().c_str());
    for (int w = 0; w < 2; w++)
        printf("%2d thread%s: %.3f / %.3f s\n", threads[w], threads[w] == 1 ? " " : "s", whole[w].min(),
               whole[w].median());
    printf("%d threads: %.2f / %.2f times as fast as one\n", threads[1], whole[0].min() / whole[1].min(),
           whole[0].median() / whole[1].median());
    printf("run file of %ju bytes %s on 1 and %d threads\n", static_cast<uintmax_t>(bytes),
           same ? "the same but for the header's time stamp" : "DIFFERS", threads[1]);
    tag_samples storage;
    for (int r = 0; r < o.repeat; r++) {
        tag_storage_time t;
        if (storage_seconds(folder / "storage.ydfx", bytes, bytes / static_cast<uint64_t>(o.simulations), &t))
            storage.add(t.disk + t.commit);
    }
    if (!storage.empty())
        printf("writing and committing that many bytes alone, as the pool does, takes %.3f / %.3f s: %d threads' "
               "command takes %.2f / %.2f times that\n",
               storage.min(), storage.median(), threads[1], whole[1].min() / storage.min(),
               whole[1].median() / storage.median());
    return same ? 0 : 1;
}

// One sensitivity run against plain runs of the same ring: the cost of a sensitivity
// simulation as a multiple of a plain one.
int bench_per_simulation(const tag_options &o, const fs::path &folder)
{
    const int final_time = 100;
    std::ofstream((folder / "ring.mdl").string()) << ring_model(o.levels, final_time);
    std::ofstream((folder / "empty.mdl").string()) << ring_model(o.levels, 0);
    std::ofstream((folder / "levels.lst").string()) << "*LEVEL\n";
    std::ofstream((folder / "vary.ysc").string())
        << o.simulations << ",M\nresidence=RANDOM_UNIFORM(4,6)\n";
    set_sensitivity_threads(o.threads);

    std::string ring = (folder / "ring.mdl").string(), empty = (folder / "empty.mdl").string();
    std::string list = (folder / "levels.lst").string(), control = (folder / "vary.ysc").string();
    tag_samples plain, setup, per_simulation;
    bool ok = true;
    for (int r = 0; r < o.repeat && ok; r++) {
        double p = timed_run(ring, nullptr, nullptr), e = timed_run(empty, nullptr, nullptr);
        double s = timed_run(ring, list.c_str(), control.c_str());
        ok = p >= 0 && e >= 0 && s >= 0 && loop_records == o.simulations;
        plain.add(p);
        setup.add(e);
        if (loop_records > 0) per_simulation.add(loop_seconds / loop_records);
    }
    if (!ok) {
        fprintf(stderr, "a run failed\n");
        return 1;
    }
    // The simulation of a plain run is what the run takes beyond the same run with nothing to simulate.
    double simulation[2] = {plain.min() - setup.min(), plain.median() - setup.median()};
    printf("ring of %d levels, %d steps, %d sensitivity simulations, min / median of %d (%s build, load %s)\n",
           o.levels, final_time * 4, o.simulations, o.repeat, bench_build_type(), bench_load().c_str());
    printf("plain run %.2f / %.2f ms (set-up and writing %.2f / %.2f ms, simulation %.2f / %.2f ms)\n",
           plain.min() * 1e3, plain.median() * 1e3, setup.min() * 1e3, setup.median() * 1e3, simulation[0] * 1e3,
           simulation[1] * 1e3);
    printf("per sensitivity simulation %.2f / %.2f ms: %.3f / %.3f times a plain simulation (target <= 1.10)\n",
           per_simulation.min() * 1e3, per_simulation.median() * 1e3, per_simulation.min() / simulation[0],
           per_simulation.median() / simulation[1]);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options o;
    if (!parse(argc, argv, &o)) {
        fprintf(stderr, "usage: pelgor-sens-bench [--levels N] [--simulations N] [--repeat N] [--method A] "
                        "[--threads N] [--scaling N] [--cli PATH]\n");
        return 2;
    }
    if (!o.levels_given) o.levels = o.scaling > 0 || o.cli ? 3000 : o.to_all ? 100 : 1000;
    fs::path folder = bench_scratch_folder("pelgor-sens-bench");
    if (folder.empty()) return 1;
    sim_services_install();
    session_install();
    tools_services_install();
    tag_tools_services timed = tools_services;
    timed.run_sensitivity = timed_run_sensitivity;
    services_install(timed);
    if (!bench_start_engine()) {
        fs::remove_all(folder);
        return 1;
    }
    bench_print_conditions("pelgor-sens-bench");
    int r = o.cli           ? bench_cli(o, folder)
            : o.scaling > 0 ? bench_scaling(o, folder)
            : o.to_all      ? bench_to_all(o, folder)
                            : bench_per_simulation(o, folder);
    engine_end(0);
    fs::remove_all(folder);
    return r;
}
