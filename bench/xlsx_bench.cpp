// pelgor-xlsx-bench: how long writing a run's saved values as a workbook takes, and how much
// memory the writing holds at its peak, for a run of many variables (100,000 by default,
// 101 saved times), as "pelgor-cli table RUN OUT.xlsx" writes it. The run is made once;
// each write then happens in a child process, so its peak resident memory is its own:
// the figure "writer" is the peak above the loaded run. The file size is printed beside
// it; the writer's memory should stay below twice the file. The two writes (one sheet and
// seven) take turns for --repeat rounds; times are the minimum and the median, the writer's
// memory the largest of the rounds.
//
// Figures on the 16-core development machine, 100,000 variables, one sheet, as
// "pelgor-cli table" (the whole command) and as this program prints them (MB = 2^20 bytes):
//   before (the whole package kept as XML, then deflated at the default level):
//     command 14.0 s, peak 1,076 MB, file 47.6 MB
//   after (rows deflated at level 1 as they come, each variable's values freed once its
//   row is written):
//     command 3.6 s, peak 106 MB, file 59.8 MB; here 3.5 s, writer 89 MB
//
// usage: pelgor-xlsx-bench [--variables N] [--times N] [--repeat N] [--keep]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_engine.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/engine_start.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "formats/xlsx/xlsx_run_table.h"

namespace {

long peak_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// What one write in a child process measured.
struct tag_write_figures {
    double seconds = 0, peak_mb = 0, writer_mb = 0, file_mb = 0;
    int written = 0;
};

// Loads the run and writes the workbook; the figures go back to the parent on to_parent.
// The child's exit code.
int write_once(const std::string &run_file, const std::string &out, int sheets, int to_parent)
{
    tag_write_figures f;
    int run = load_run_as_given(run_file.c_str());
    if (run >= 0) {
        long loaded = peak_kb();
        auto start = std::chrono::steady_clock::now();
        f.written = write_run_workbook(run, out.c_str(), sheets);
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        long peak = peak_kb();
        std::error_code ec;
        auto bytes = std::filesystem::file_size(out, ec);
        f.peak_mb = peak / 1024.0;
        f.writer_mb = (peak - loaded) / 1024.0;
        f.file_mb = ec ? 0.0 : bytes / 1048576.0;
    }
    bool sent = write(to_parent, &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    return f.written && sent ? 0 : 1;
}

// One write in a child process, so that its peak memory is its own; false when it failed.
bool write_in_child(const std::string &run, const std::string &out, int sheets, tag_write_figures *f)
{
    int channel[2];
    if (pipe(channel) != 0) return false;
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        _exit(write_once(run, out, sheets, channel[1]));
    }
    close(channel[1]);
    bool got = child > 0 && read(channel[0], f, sizeof *f) == static_cast<ssize_t>(sizeof *f);
    close(channel[0]);
    int status = 1;
    if (child > 0) waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    long variables = 100000, times = 101, repeat = 5;
    bool keep = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--variables") == 0 && i + 1 < argc) variables = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--times") == 0 && i + 1 < argc) times = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--keep") == 0) keep = true;
        else {
            std::fprintf(stderr, "usage: pelgor-xlsx-bench [--variables N] [--times N] [--repeat N] [--keep]\n");
            return 2;
        }
    }
    if (variables < 1 || times < 2 || repeat < 1) return 2;
    std::string folder = bench_scratch_folder("pelgor-xlsx-bench").string();
    if (folder.empty()) return 1;
    std::string model = folder + "/many.mdl";
    {
        std::ofstream out(model);
        out << "{UTF-8}\n";
        for (long i = 1; i <= variables; i++)
            out << "x" << i << " = Time * " << i % 97 << " + " << i << "\n\t~\t\n\t~\t\n\t|\n\n";
        out << "INITIAL TIME = 0\n\t~\tYear\n\t~\t\n\t|\n\nFINAL TIME = " << times - 1
            << "\n\t~\tYear\n\t~\t\n\t|\n\nTIME STEP = 1\n\t~\tYear\n\t~\t\n\t|\n\nSAVEPER = 1\n\t~\tYear\n\t~\t\n\t|\n\n";
    }
    session_install();
    if (!bench_start_engine()) return 1;
    bench_print_conditions("pelgor-xlsx-bench");
    char *run_file = nullptr;
    int ran = run_model_file(model.c_str(), "many", &run_file);
    std::string run = run_file ? run_file : "";
    if (ran != run_model_done || run.empty()) {
        std::fprintf(stderr, "the generated model did not run\n");
        engine_end(0);
        return 1;
    }
    std::printf("%ld variables, %ld saved times\n", variables, times);
    // The two writes take turns round after round, so that a busy spell of the machine
    // falls on both alike.
    tag_samples seconds[2];
    tag_write_figures last[2];
    double writer_mb[2] = {0, 0};
    int failed = 0;
    for (long round = 0; round < repeat && !failed; round++) {
        for (int sheets : {0, 1}) {
            tag_write_figures &f = last[sheets];
            if (!write_in_child(run, folder + (sheets ? "/seven.xlsx" : "/one.xlsx"), sheets, &f)) {
                std::printf("%s: not written\n", sheets ? "seven sheets" : "one sheet");
                failed = 1;
                break;
            }
            seconds[sheets].add(f.seconds);
            writer_mb[sheets] = std::max(writer_mb[sheets], f.writer_mb);
        }
        std::printf("round %ld of %ld done, load %s\n", round + 1, repeat, bench_load().c_str());
        std::fflush(stdout);
    }
    if (!failed) {
        std::printf("min / median of %ld rounds (%s build, load %s):\n", repeat, bench_build_type(),
                    bench_load().c_str());
        for (int sheets : {0, 1})
            std::printf("%-12s %6.2f / %6.2f s  peak %7.1f MB  writer %7.1f MB  file %7.1f MB\n",
                        sheets ? "seven sheets" : "one sheet", seconds[sheets].min(), seconds[sheets].median(),
                        last[sheets].peak_mb, writer_mb[sheets], last[sheets].file_mb);
    }
    engine_end(0);
    if (!keep) std::filesystem::remove_all(folder);
    else std::printf("files kept in %s\n", folder.c_str());
    return failed;
}
