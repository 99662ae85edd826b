// The XMILE import on two generated models, and how long each conversion takes: many
// variables (a chain of stocks, flows and auxiliaries with graphical functions and IF THEN
// ELSE equations), and one huge graphical function, whose converted equation line is tens
// of megabytes long. Run by hand: pelgor-xmile-bench [VARIABLES] [FOLDER] [POINTS]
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

#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "formats/xmile/xmile_import.h"

namespace {

// Converts the document at path and prints how long it took; 0 when it converted.
int time_conversion(const std::string &path, const char *what)
{
    auto start = std::chrono::steady_clock::now();
    char *converted = import_xmile_model(path.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long long bytes = 0;
    if (converted) {
        std::ifstream in(converted, std::ios::binary | std::ios::ate);
        bytes = in ? (long long)in.tellg() : 0;
    }
    printf("%s converted in %.3f s (%.1f MB of model text, %.2f s per 10 MB): %s\n", what, seconds, bytes / 1e6,
           bytes ? seconds * 1e7 / (double)bytes : 0.0, converted ? converted : "(failed)");
    std::remove(path.c_str());
    if (converted) std::remove(converted);
    return converted ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 10000;
    std::string folder = argc > 2 ? argv[2] : "/tmp";
    long points = argc > 3 ? atol(argv[3]) : 3000000;
    std::string path = folder + "/xmile_bench.xmile";
    {
        std::ofstream out(path);
        out << "<xmile><sim_specs method=\"Euler\"><start>0</start><stop>10</stop><dt>1</dt></sim_specs><model><variables>\n";
        for (int i = 0; i < n / 3; i++) {
            out << "<stock name=\"Stock " << i << "\"><eqn>1</eqn><inflow>flow_" << i << "</inflow></stock>\n";
            out << "<flow name=\"flow " << i << "\"><eqn>IF Stock_" << i << " &gt; 5 and TIME &lt; 3 THEN SAFEDIV(Stock_" << i
                << ", aux_" << i << ") ELSE (Stock_" << i << " * 0.1)</eqn></flow>\n";
            out << "<aux name=\"aux " << i << "\"><eqn>TIME</eqn><gf><xscale min=\"0\" max=\"10\"/><ypts>1,2,3,4,5</ypts></gf></aux>\n";
        }
        out << "</variables></model></xmile>\n";
    }
    LoadResourceStrings(0, nullptr);
    set_quiet_messages(1);
    std::string what = std::to_string(n) + " variables";
    int failed = time_conversion(path, what.c_str());

    // one graphical function of many points: its equation is a single line to wrap
    {
        std::ofstream out(path);
        out << "<xmile><sim_specs method=\"Euler\"><start>0</start><stop>10</stop><dt>1</dt></sim_specs><model><variables>\n"
               "<aux name=\"huge\"><eqn>TIME</eqn><gf><xscale min=\"0\" max=\"10\"/><ypts>";
        for (long i = 0; i < points; i++) out << (i ? "," : "") << (i % 1000) * 0.125;
        out << "</ypts></gf></aux>\n</variables></model></xmile>\n";
    }
    what = "a graphical function of " + std::to_string(points) + " points";
    failed |= time_conversion(path, what.c_str());
    return failed;
}
