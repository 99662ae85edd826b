// What every benchmark prints beside its figures, so that figures of two runs can be
// compared: the build type (ratios mean little in an unoptimised build), the machine's load
// at the time (other work on a shared machine moves every timing), and the minimum and the
// median of repeated measurements (the minimum is what the code can do, the median what a
// user sees on a busy machine).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifndef PELGOR_BUILD_TYPE
#define PELGOR_BUILD_TYPE ""
#endif

// The CMake build type the benchmark was built with; "optimised" or "not optimised" when
// none was given, from what the compiler says.
inline const char *bench_build_type()
{
    if (PELGOR_BUILD_TYPE[0]) return PELGOR_BUILD_TYPE;
#ifdef __OPTIMIZE__
    return "optimised";
#else
    return "not optimised";
#endif
}

// The load averages of the last 1, 5 and 15 minutes as the system gives them ("1.02 0.87
// 0.60"), or "unknown" where they cannot be read.
inline std::string bench_load()
{
    std::FILE *file = std::fopen("/proc/loadavg", "r");
    if (!file) return "unknown";
    char a[32] = "", b[32] = "", c[32] = "";
    int read = std::fscanf(file, "%31s %31s %31s", a, b, c);
    std::fclose(file);
    if (read != 3) return "unknown";
    return std::string(a) + " " + b + " " + c;
}

// The first line of a benchmark's output: its name, the build type and the load.
inline void bench_print_conditions(const char *name)
{
    std::printf("%s: %s build, load %s, %u hardware threads\n", name, bench_build_type(), bench_load().c_str(),
                std::thread::hardware_concurrency());
}

// Repeated measurements of one figure.
struct tag_samples {
    std::vector<double> values;

    void add(double v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    // The middle value; of an even count the mean of the two middle ones.
    double median() const
    {
        if (values.empty()) return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};
