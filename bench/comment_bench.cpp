// pelgor-comment-bench: how loading a model grows with the nesting depth of one comment.
// It writes models whose one equation carries a comment of D nested braces (D "{", a word,
// D "}", in lines of 80 characters), loads each several times and shows the processor time
// per thousand characters of comment and the peak memory of the process. Loading should
// grow linearly with the text: the per-character figures of the larger depths over that of
// the first stay near 1 (re-reading the open levels at each 30000-character split made them
// grow with the depth). Past 30000 levels every split drops a brace, so those texts end
// in stray braces and the load reports a syntax error after reading the whole comment.
//
// usage: pelgor-comment-bench [--depths D,D,...] [--repeat N]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/model/model_block.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"

namespace {

struct tag_options {
    std::vector<int> depths = {60000, 240000, 960000};
    int repeats = 3;
};

bool parse_options(int argc, char **argv, tag_options *opt)
{
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--depths") == 0 && i + 1 < argc) {
            opt->depths.clear();
            for (const char *p = argv[++i]; *p;) {
                char *end = nullptr;
                long d = std::strtol(p, &end, 10);
                if (end == p || d <= 0) return false;
                opt->depths.push_back(static_cast<int>(d));
                p = *end == ',' ? end + 1 : end;
            }
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            opt->repeats = std::atoi(argv[++i]);
            if (opt->repeats <= 0) return false;
        } else {
            return false;
        }
    }
    return !opt->depths.empty();
}

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peak_megabytes()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024;
}

// The model text and the number of comment characters in it.
std::string deep_comment_model(int depth, size_t *comment_chars)
{
    std::string comment = std::string(depth, '{') + "note" + std::string(depth, '}');
    *comment_chars = comment.size();
    std::string wrapped;
    for (size_t at = 0; at < comment.size(); at += 80) wrapped += comment.substr(at, 80) + "\n";
    return "{UTF-8}\nx = 1 " + wrapped + "\t~\tDmnl\n\t~\t\t|\n\n"
           "INITIAL TIME = 0\n\t~\tYear\n\t~\t\t|\n\nFINAL TIME = 1\n\t~\tYear\n\t~\t\t|\n\n"
           "TIME STEP = 1\n\t~\tYear\n\t~\t\t|\n\nSAVEPER = 1\n\t~\tYear\n\t~\t\t|\n\n";
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options opt;
    if (!parse_options(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: pelgor-comment-bench [--depths D,D,...] [--repeat N]\n");
        return 2;
    }
    std::filesystem::path folder = bench_scratch_folder("pelgor-comment-bench");
    if (folder.empty()) return 1;
    std::error_code error;
    session_install();
    if (!bench_start_engine()) {
        std::filesystem::remove_all(folder, error);
        return 1;
    }
    bench_print_conditions("pelgor-comment-bench");
    // a split warning for every character past 30000 levels would be timed as well
    session_set_message_quiet_level(1);
    struct tag_depth {
        int depth;
        std::string path;
        size_t chars = 0;
        tag_samples cpu;
        double peak = 0;  // the process's peak memory after its first load
    };
    std::vector<tag_depth> depths;
    for (int depth : opt.depths) {
        tag_depth d{depth, (folder / ("deep" + std::to_string(depth) + ".mdl")).string(), 0, {}, 0};
        std::ofstream(d.path, std::ios::binary) << deep_comment_model(depth, &d.chars);
        depths.push_back(d);
    }
    // The depths take turns round after round, so that a busy spell of the machine falls on
    // all of them alike.
    for (int round = 0; round < opt.repeats; round++) {
        for (tag_depth &d : depths) {
            const double start = cpu_seconds();
            int result = 0;
            model_hnd model = load_model_equations(d.path.c_str(), &result);
            d.cpu.add(cpu_seconds() - start);
            session_forget_model(model);
            if (model) free_model(model, 0);
            if (round == 0) d.peak = peak_megabytes();
        }
        std::printf("round %d of %d done, load %s\n", round + 1, opt.repeats, bench_load().c_str());
        std::fflush(stdout);
    }
    std::printf("\nprocessor time, min / median of %d rounds (%s build):\n", opt.repeats, bench_build_type());
    for (const tag_depth &d : depths)
        std::printf("depth %7d, %8zu comment characters: load %.3f / %.3f s, %.2f us per 1000 characters, "
                    "peak memory after it %.0f MB\n",
                    d.depth, d.chars, d.cpu.min(), d.cpu.median(), d.cpu.min() / static_cast<double>(d.chars) * 1e9,
                    d.peak);
    if (depths.size() > 1) {
        std::printf("time per character over that of depth %d:", depths[0].depth);
        const double first = depths[0].cpu.min() / static_cast<double>(depths[0].chars);
        for (size_t k = 1; k < depths.size(); k++)
            std::printf("  depth %d: %.2f", depths[k].depth,
                        depths[k].cpu.min() / static_cast<double>(depths[k].chars) / first);
        std::printf("\n");
    }
    engine_end(0);
    std::filesystem::remove_all(folder, error);
    return 0;
}
