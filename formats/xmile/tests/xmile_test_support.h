// Shared by the XMILE tests: converting a document the test writes, and running a model
// file to read its saved values.
#pragma once

#include <string>
#include <vector>

#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "formats/xmile/xmile_import.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace xmile_test {

// The saved values of the named variables, one vector per name, from one run of the model
// file; empty when the run did not finish.
inline std::vector<std::vector<double>> run_values(const std::string &model, const std::vector<std::string> &names,
                                                   int *outcome = nullptr)
{
    files_test::keep_directory keep;
    char *run_file = nullptr;
    // every message of the check is shown, as the command-line driver shows them
    uint8_t saved_show = session_preferences().show_every_message;
    set_preference(&tag_engine_preferences::show_every_message, 1);
    int result = run_model_file(model.c_str(), "xmile_run", &run_file);
    set_preference(&tag_engine_preferences::show_every_message, saved_show);
    if (outcome) *outcome = result;
    std::vector<std::vector<double>> out;
    std::string written = run_file ? run_file : "";
    if (session_model()) {
        free_model(session_model(), 0);
        session_use_model(nullptr);
    }
    if (result != run_model_done || written.empty()) return out;
    int run = find_run(written.c_str());
    if (run < 0) return out;
    for (const std::string &name : names) {
        std::vector<double> values(1000), times(1000);
        int64_t n = get_run_series_f64(name.c_str(), "Time", run, values.data(), times.data());
        values.resize(n > 0 ? (size_t)n : 0);
        out.push_back(values);
    }
    unload_run(run);
    return out;
}

// An XMILE document around the given model and sim_specs texts.
inline std::string document(const std::string &sim_specs, const std::string &body, const std::string &extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<xmile version=\"1.0\" xmlns=\"http://docs.oasis-open.org/xmile/ns/XMILE/v1.0\">\n"
           "<header><name>test</name></header>\n" +
           sim_specs + extra + "<model>\n" + body + "</model>\n</xmile>\n";
}

}  // namespace xmile_test
