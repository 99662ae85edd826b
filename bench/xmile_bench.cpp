// The XMILE import on a generated model of many variables (a chain of stocks, flows and
// auxiliaries with graphical functions and IF THEN ELSE equations): how long the
// conversion takes. Run by hand: pelgor-xmile-bench [VARIABLES] [FOLDER]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "formats/xmile/xmile_import.h"

int main(int argc, char **argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 10000;
    std::string folder = argc > 2 ? argv[2] : "/tmp";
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
    auto start = std::chrono::steady_clock::now();
    char *converted = import_xmile_model(path.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%d variables converted in %.3f s: %s\n", n, seconds, converted ? converted : "(failed)");
    std::remove(path.c_str());
    if (converted) std::remove(converted);
    return converted ? 0 : 1;
}
