// The XMILE import on two generated models, and how long each conversion takes: many
// variables (a chain of stocks, flows and auxiliaries with graphical functions and IF THEN
// ELSE equations), and one huge graphical function, whose converted equation line is tens
// of megabytes long. The two conversions take turns for REPEATS rounds (5 by default); the
// times are the minimum and the median. Run by hand:
// pelgor-xmile-bench [VARIABLES] [FOLDER] [POINTS] [REPEATS]
//
// The huge graphical function, measured on the 16-core development machine: when each
// line continuation was inserted into the line in place, 400,000 points (10.8 MB of
// model text) took 12.4 s and grew with the square of the line, so 3,000,000 points did
// not convert in 300 s; with the line wrapped in one pass and numbers written by the
// character conversions, 400,000 points take 0.5 s and 3,000,000 points (81 MB) 3.4 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_report.h"

#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "formats/xmile/xmile_import.h"

namespace {

// Converts the document at path into samples and prints how long it took; false when it
// did not convert. The converted text is removed again.
bool time_conversion(const std::string &path, const char *what, tag_samples *seconds)
{
    auto start = std::chrono::steady_clock::now();
    char *converted = import_xmile_model(path.c_str());
    seconds->add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    long long bytes = 0;
    if (converted) {
        std::ifstream in(converted, std::ios::binary | std::ios::ate);
        bytes = in ? (long long)in.tellg() : 0;
    }
    printf("%s converted in %.3f s (%.1f MB of model text, %.2f s per 10 MB): %s\n", what, seconds->values.back(),
           bytes / 1e6, bytes ? seconds->values.back() * 1e7 / (double)bytes : 0.0, converted ? converted : "(failed)");
    if (converted) std::remove(converted);
    return converted != nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 10000;
    std::string folder = argc > 2 ? argv[2] : "/tmp";
    long points = argc > 3 ? atol(argv[3]) : 3000000;
    int repeats = argc > 4 ? atoi(argv[4]) : 5;
    if (repeats < 1) repeats = 1;
    const std::string many_path = folder + "/xmile_bench_many.xmile", huge_path = folder + "/xmile_bench_huge.xmile";
    {
        std::ofstream out(many_path);
        out << "<xmile><sim_specs method=\"Euler\"><start>0</start><stop>10</stop><dt>1</dt></sim_specs><model><variables>\n";
        for (int i = 0; i < n / 3; i++) {
            out << "<stock name=\"Stock " << i << "\"><eqn>1</eqn><inflow>flow_" << i << "</inflow></stock>\n";
            out << "<flow name=\"flow " << i << "\"><eqn>IF Stock_" << i << " &gt; 5 and TIME &lt; 3 THEN SAFEDIV(Stock_" << i
                << ", aux_" << i << ") ELSE (Stock_" << i << " * 0.1)</eqn></flow>\n";
            out << "<aux name=\"aux " << i << "\"><eqn>TIME</eqn><gf><xscale min=\"0\" max=\"10\"/><ypts>1,2,3,4,5</ypts></gf></aux>\n";
        }
        out << "</variables></model></xmile>\n";
    }
    // one graphical function of many points: its equation is a single line to wrap
    {
        std::ofstream out(huge_path);
        out << "<xmile><sim_specs method=\"Euler\"><start>0</start><stop>10</stop><dt>1</dt></sim_specs><model><variables>\n"
               "<aux name=\"huge\"><eqn>TIME</eqn><gf><xscale min=\"0\" max=\"10\"/><ypts>";
        for (long i = 0; i < points; i++) out << (i ? "," : "") << (i % 1000) * 0.125;
        out << "</ypts></gf></aux>\n</variables></model></xmile>\n";
    }
    LoadResourceStrings(0, nullptr);
    set_quiet_messages(1);
    bench_print_conditions("pelgor-xmile-bench");
    const std::string many = std::to_string(n) + " variables";
    const std::string huge = "a graphical function of " + std::to_string(points) + " points";
    tag_samples seconds[2];
    bool ok = true;
    for (int round = 0; round < repeats && ok; round++) {
        ok = time_conversion(many_path, many.c_str(), &seconds[0]) && ok;
        ok = time_conversion(huge_path, huge.c_str(), &seconds[1]) && ok;
        printf("round %d of %d done, load %s\n", round + 1, repeats, bench_load().c_str());
        fflush(stdout);
    }
    std::remove(many_path.c_str());
    std::remove(huge_path.c_str());
    if (!ok) return 1;
    printf("min / median of %d rounds (%s build, load %s):\n", repeats, bench_build_type(), bench_load().c_str());
    printf("%s: %.3f / %.3f s\n%s: %.3f / %.3f s\n", many.c_str(), seconds[0].min(), seconds[0].median(),
           huge.c_str(), seconds[1].min(), seconds[1].median());
    return 0;
}
