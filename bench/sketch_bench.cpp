// pelgor-sketch-bench: how the time of opening a model with a large view grows with the
// view. It generates three kinds of model of N variables, each with one view, and opens
// each as a model window does: the model text read (equations and sketch) and its view
// loaded into a window's sketch state, which reconciles the view with the equations.
//   levels  N stocks, each filled by a flow from a cloud at a rate of its own, every link
//           drawn (8 objects a level): the reconcile finds nothing to add.
//   words   N words in a chain (each feeds the next), no arrow drawn: the reconcile adds
//           an arrow into every word.
//   half    every second word of that chain shown: the reconcile adds the missing causes'
//           words, each in a free place under the word it feeds, and their arrows.
//   full    the chain of words, each also reading a constant the view does not show: each
//           word needs a shadow word of it too, and from 15,000 words on the links would
//           take the view past the objects it holds: it fills up, and the load says so.
// Each line gives the read and the view load, min / median of the rounds (the sizes take
// turns round after round), and the view load's time per object over that of the first
// size: the open should grow linearly with the view, so these stay near 1. In a half view
// a word added tries up to 40 rings of places under the word it feeds; in a small grid it
// soon finds one below the grid, in a tall one it tries them all (and stays where it is),
// so its figure rises from the first size to a bound and then stays. A view past the
// 60000 objects a view holds is left out.
//
// usage: pelgor-sketch-bench [--sizes N,N,...] [--repeat N] [--kinds levels,words,half,full]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "bench/bench_folder.h"
#include "bench/bench_report.h"
#include "engine/files/model_file_open.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_window.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct tag_options {
    std::vector<int> sizes = {1000, 5000, 10000, 20000};
    std::vector<std::string> kinds = {"levels", "words", "half", "full"};
    int repeat = 3;
};

const char *const sketch_head =
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n"
    "*View 1\n"
    "$192-192-192,0,Helvetica|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";

const char *const control_lines =
    "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
    "SAVEPER = TIME STEP ~ Month ~|\n";

std::string word_line(int id, const std::string &name, int x, int y, int shape)
{
    return "10," + std::to_string(id) + "," + name + "," + std::to_string(x) + "," + std::to_string(y) + ",40,20," +
           std::to_string(shape) + ",3,0,0,-1,0,0,0,0,0,0,0,0,0\n";
}

std::string arrow_line(int id, int from, int to, int route, int x, int y)
{
    return "1," + std::to_string(id) + "," + std::to_string(from) + "," + std::to_string(to) + "," +
           std::to_string(route) + ",0,0,22,0,64,0,-1--1--1,,1|(" + std::to_string(x) + "," + std::to_string(y) +
           ")|\n";
}

// Where the i-th of a grid of 100 columns goes.
int column_x(int i, int apart) { return 100 + (i % 100) * apart; }
int row_y(int i, int apart) { return 100 + (i / 100) * apart; }

// N stocks with their flows and rates, every link drawn.
std::string levels_model(int n)
{
    std::string equations = "{UTF-8}\n", objects;
    int id = 0;
    for (int i = 0; i < n; i++) {
        const std::string k = std::to_string(i);
        equations += "stock " + k + " = INTEG(flow " + k + ", 10) ~~|\nflow " + k + " = rate " + k +
                     " ~~|\nrate " + k + " = " + std::to_string(1 + i % 7) + " ~~|\n";
        const int x = column_x(i, 300), y = row_y(i, 150), b = id;
        objects += word_line(b + 1, "stock " + k, x, y, 3);
        objects += "12," + std::to_string(b + 2) + ",48," + std::to_string(x - 120) + "," + std::to_string(y) +
                   ",10,8,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n";
        objects += "11," + std::to_string(b + 3) + ",48," + std::to_string(x - 60) + "," + std::to_string(y) +
                   ",6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n";
        objects += word_line(b + 4, "flow " + k, x - 60, y + 25, 40);
        objects += arrow_line(b + 5, b + 3, b + 1, 4, x - 30, y);
        objects += arrow_line(b + 6, b + 3, b + 2, 100, x - 90, y);
        objects += word_line(b + 7, "rate " + k, x - 60, y + 70, 8);
        objects += arrow_line(b + 8, b + 7, b + 4, 0, x - 60, y + 50);
        id += 8;
    }
    return equations + control_lines + sketch_head + objects + "///---\\\\\\\n";
}

// A chain of N words, each fed by the one before (and, with constant, by k); every word
// drawn (step 1) or every second one (step 2), no arrows. The words stand close in a grid,
// as a large view does, so that a word added finds its free place only below the grid.
std::string chain_model(int n, int step, bool constant)
{
    std::string equations = "{UTF-8}\n", objects;
    equations += "w 0 = 1 ~~|\nk = 0.5 ~~|\n";
    for (int i = 1; i < n; i++)
        equations += "w " + std::to_string(i) + " = " + (constant ? "k" : "0.5") + " * w " + std::to_string(i - 1) +
                     " + 1 ~~|\n";
    int id = 0;
    for (int i = 0; i < n; i += step)
        objects += word_line(++id, "w " + std::to_string(i), column_x(i / step, 100), row_y(i / step, 50), 8);
    return equations + control_lines + sketch_head + objects + "///---\\\\\\\n";
}

// The objects of the view once loaded, at most (a full view stops at the limit).
int objects_of(const std::string &kind, int n) { return kind == "levels" ? 8 * n : kind == "full" ? 0 : 2 * n; }

std::string model_of(const std::string &kind, int n)
{
    if (kind == "levels") return levels_model(n);
    return chain_model(n, kind == "half" ? 2 : 1, kind == "full");
}

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

struct tag_case {
    std::string kind, path;
    int n = 0;
    int objects = 0;  // in the view once loaded
    tag_samples read, load;
};

// Opens the case's model once: false when the model or its view did not load.
bool open_once(tag_case *c)
{
    auto start = clock_type::now();
    model_hnd model = load_model_text(c->path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    const double read = seconds_since(start);
    if (!model || model_head(model)->sketch_view_count < 1) {
        std::printf("%s %d: the model did not load\n", c->kind.c_str(), c->n);
        if (model) free_model(model, 0);
        return false;
    }
    tag_sketch_window window;
    window.model = model;
    window.path = c->path;
    window.preferences = &session_preferences();
    window.client_width = 1200;
    window.client_height = 800;
    start = clock_type::now();
    const int loaded = load_sketch_window_view(&window, 0, 0, 0, 0);
    const double load = seconds_since(start);
    c->objects = loaded ? view_record(window.edit.view)->object_count - 1 : 0;
    session_forget_model(model);
    free_model(model, 0);
    if (!loaded) {
        std::printf("%s %d: the view did not load\n", c->kind.c_str(), c->n);
        return false;
    }
    c->read.add(read);
    c->load.add(load);
    return true;
}

bool parse_list(const char *text, std::vector<int> *sizes)
{
    sizes->clear();
    for (const char *p = text; *p;) {
        char *end = nullptr;
        long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 1000000 || (*end && *end != ',')) return false;
        sizes->push_back(static_cast<int>(n));
        p = *end ? end + 1 : end;
    }
    return !sizes->empty();
}

bool parse(int argc, char **argv, tag_options *o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sizes")) {
            if (!parse_list(argv[i + 1], &o->sizes)) return false;
        } else if (!std::strcmp(argv[i], "--repeat")) {
            o->repeat = std::atoi(argv[i + 1]);
            if (o->repeat < 1) return false;
        } else if (!std::strcmp(argv[i], "--kinds")) {
            o->kinds.clear();
            std::string list = argv[i + 1];
            for (size_t at = 0; at <= list.size();) {
                size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                std::string kind = list.substr(at, comma - at);
                if (kind != "levels" && kind != "words" && kind != "half" && kind != "full") return false;
                o->kinds.push_back(kind);
                at = comma + 1;
            }
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    tag_options o;
    if (!parse(argc, argv, &o)) {
        std::fprintf(stderr,
                     "usage: pelgor-sketch-bench [--sizes N,N,...] [--repeat N] [--kinds levels,words,half,full]\n");
        return 2;
    }
    fs::path folder = bench_scratch_folder("pelgor-sketch-bench");
    if (folder.empty()) return 1;
    session_install();
    if (!bench_start_engine()) {
        fs::remove_all(folder);
        return 1;
    }
    bench_print_conditions("pelgor-sketch-bench");
    std::vector<tag_case> cases;
    for (const std::string &kind : o.kinds)
        for (int n : o.sizes) {
            if (objects_of(kind, n) > view_max_objects) {
                std::printf("%s %d: left out, a view of %d objects is past the limit\n", kind.c_str(), n,
                            objects_of(kind, n));
                continue;
            }
            tag_case c;
            c.kind = kind;
            c.n = n;
            c.path = (folder / (kind + std::to_string(n) + ".mdl")).string();
            std::ofstream(c.path, std::ios::binary) << model_of(kind, n);
            cases.push_back(c);
        }
    bool ok = true;
    for (int round = 0; round < o.repeat && ok; round++) {
        for (tag_case &c : cases) ok = ok && open_once(&c);
        std::printf("round %d of %d done, load %s\n", round + 1, o.repeat, bench_load().c_str());
        std::fflush(stdout);
    }
    if (ok) {
        std::printf("\nelapsed seconds, min / median of %d rounds (%s build, load %s):\n", o.repeat, bench_build_type(),
                    bench_load().c_str());
        const tag_case *first = nullptr;
        for (const tag_case &c : cases) {
            if (!first || first->kind != c.kind) first = &c;
            std::printf("%-6s N = %6d, %6d objects loaded: read %.3f / %.3f s, view load %.3f / %.3f s, per object "
                        "over N = %d's %.2f / %.2f\n",
                        c.kind.c_str(), c.n, c.objects, c.read.min(), c.read.median(), c.load.min(), c.load.median(),
                        first->n, c.load.min() / c.objects / (first->load.min() / first->objects),
                        c.load.median() / c.objects / (first->load.median() / first->objects));
        }
    }
    engine_end(0);
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
