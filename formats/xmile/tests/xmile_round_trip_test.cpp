// Every model of testdata/models that runs, saved as XMILE and converted back, runs to the
// same table; a model that uses what XMILE cannot hold is saved with a message naming each
// such variable instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "formats/xmile/xmile_export.h"
#include "xmile_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

using table = std::map<std::string, std::vector<double>>;

// The saved values of one run of the model file by variable name, names folded to lower
// case with underscores as blanks (the converted model quotes and respells some); empty
// when the run did not finish.
table run_table(const std::string &model)
{
    files_test::keep_directory keep;
    char *run_file = nullptr;
    int result = run_model_file(model.c_str(), "trip", &run_file);
    std::string written = run_file ? run_file : "";
    if (session_model()) {
        free_model(session_model(), 0);
        session_use_model(nullptr);
    }
    table out;
    if (result != run_model_done || written.empty()) return out;
    int run = find_run(written.c_str());
    if (run < 0) return out;
    std::vector<tag_table_column> columns;
    int64_t n = 0;
    if (read_run_table(run, columns, &n)) {
        for (tag_table_column &c : columns) {
            std::string key;
            for (char ch : c.name)
                if (ch != '"') key += ch == '_' ? ' ' : (char)tolower((unsigned char)ch);
            out[key] = c.values;
        }
    }
    unload_run(run);
    return out;
}

class XmileRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { take_delivered_messages(); }
    temp_folder folder{"xmile_round_trip"};
    files_test::keep_directory keep;
};

// The texts of the delivered messages of one number.
std::vector<std::string> texts_of(const std::vector<tag_delivered_message> &messages, int number)
{
    std::string text = GetResourceString(number);
    std::string head = text.substr(0, text.find('%'));
    std::vector<std::string> out;
    for (const tag_delivered_message &m : messages)
        if (m.text.compare(0, head.size(), head) == 0) out.push_back(m.text);
    return out;
}

TEST_F(XmileRoundTrip, EveryModelThatRunsComesBackToTheSameTable)
{
    // What XMILE cannot hold in each model: the variables its message names. Every other
    // model must come back whole.
    const std::map<std::string, std::set<std::string>> cannot_hold = {
        {"model_macros.mdl", {"delayed signal", "signal in pipeline", "EXPAVG"}},  // DELAYP, a stock in a macro
        {"run_reinit.mdl", {"draw"}},
        {"sim_delays.mdl", {"batches", "held", "material"}},
        {"sim_initial_values.mdl", {"production", "sampled"}},  // ACTIVE INITIAL, SAMPLE IF TRUE
        {"sim_lookups.mdl", {"area", "backward", "extrapolated", "forward", "inverted", "slope"}},
        {"sim_macros.mdl", {"cumulative", "delayed p", "noise", "pipeline", "present value", "quiet noise"}},
        {"sim_random.mdl", {"exponential", "normal", "poisson", "uniform"}},
    };
    // the test models, and the XMILE fixtures' models of what the test models lack
    std::vector<std::string> models;
    std::map<std::string, std::string> sources;
    for (const char *dir : {"/models", "/xmile"})
        for (const auto &e : std::filesystem::directory_iterator(std::string(PELGOR_TESTDATA_DIR) + dir))
            if (e.path().extension() == ".mdl") {
                models.push_back(e.path().filename().string());
                sources[models.back()] = e.path().string();
            }
    std::sort(models.begin(), models.end());
    // copies in the test's folder: runs and converted files are written beside them
    for (const std::string &name : models) write_file(folder.file(name), read_file(sources[name]));
    int compared = 0;
    for (const std::string &name : models) {
        SCOPED_TRACE(name);
        std::string original = folder.file(name);
        table expected = run_table(original);
        take_delivered_messages();
        if (expected.empty()) continue;  // a model that does not run

        model_hnd model = open_model_file(1, 0, original.data(), session_preferences());
        session_forget_model(model);
        ASSERT_NE(model, nullptr);
        std::string xmile = folder.file(name.substr(0, name.size() - 4) + ".xmile");
        ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
        free_model(model, 0);
        auto messages = take_delivered_messages();
        std::vector<std::string> said = texts_of(messages, msg_xmile_export_untranslated);
        std::vector<std::string> dropped = texts_of(messages, msg_xmile_export_dropped);
        said.insert(said.end(), dropped.begin(), dropped.end());
        auto known = cannot_hold.find(name);
        if (known != cannot_hold.end()) {
            for (const std::string &variable : known->second) {
                bool named = false;
                for (const std::string &text : said) named = named || text.find(variable) != std::string::npos;
                EXPECT_TRUE(named) << variable << " is not named";
            }
            continue;
        }
        EXPECT_TRUE(said.empty()) << said.front();

        char *converted = import_xmile_model(xmile.c_str());
        EXPECT_NE(converted, nullptr) << read_file(xmile);
        if (!converted) continue;
        table got = run_table(converted);
        EXPECT_FALSE(got.empty()) << read_file(converted);
        if (got.empty()) continue;
        for (const auto &[variable, values] : expected) {
            auto back = got.find(variable);
            if (variable.empty() || variable[0] == '#') continue;
            EXPECT_NE(back, got.end()) << variable;
            if (back == got.end()) continue;
            EXPECT_EQ(back->second.size(), values.size()) << variable;
            if (back->second.size() != values.size()) continue;
            // the first saved time that differs, if any: the same but for the last bits of
            // rewritten arithmetic (an ended RAMP comes back as the difference of two)
            for (size_t i = 0; i < values.size(); i++)
                if (std::fabs(back->second[i] - values[i]) > 1e-9 * std::max(1.0, std::fabs(values[i]))) {
                    ADD_FAILURE() << variable << " at " << i << ": " << back->second[i] << " for " << values[i];
                    break;
                }
        }
        compared++;
        take_delivered_messages();
    }
    EXPECT_GT(compared, 0);
}

// A macro with a variable of its own, a WITH LOOKUP and a save step other than the time
// step: none of the models above has all three, so they come back from a fixture. The saved
// times show the save step kept.
TEST_F(XmileRoundTrip, MacrosLookupsAndTheSaveStepComeBack)
{
    auto entry = [](const std::string &equation) { return equation + "\n\t~\t\n\t~\t\n\t|\n\n"; };
    std::string text = "{UTF-8}\n:MACRO: SLOW AVERAGE(input, avg time)\n" +
                       entry("SLOW AVERAGE = SMOOTH3(input, avg time) * step factor") + entry("step factor = 2") +
                       ":END OF MACRO:\n" + entry("x = SLOW AVERAGE(STEP(10, 2), 3)") +
                       entry("y = WITH LOOKUP(Time, ([(0,0)-(10,10)],(0,0),(4,8),(10,2)))") +
                       entry("INITIAL TIME = 0") + entry("FINAL TIME = 8") + entry("TIME STEP = 0.5") + entry("SAVEPER = 2");
    std::string original = folder.file("fixture.mdl");
    write_file(original, text);
    table expected = run_table(original);
    ASSERT_EQ(expected["time"], (std::vector<double>{0, 2, 4, 6, 8}));

    model_hnd model = open_model_file(1, 0, original.data(), session_preferences());
    session_forget_model(model);
    ASSERT_NE(model, nullptr);
    std::string xmile = folder.file("fixture.xmile");
    ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    free_model(model, 0);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(texts_of(messages, msg_xmile_export_untranslated).empty());
    std::string saved = read_file(xmile);
    EXPECT_NE(saved.find("<save_step>2</save_step>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\t<macro name=\"SLOW_AVERAGE\">\n\t\t<parm>input</parm>\n\t\t<parm>avg_time</parm>\n"
                         "\t\t<eqn>SMTH3(input, avg_time) * step_factor</eqn>\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<eqn>Time\t\t\t\t\t</eqn>\n<gf>\n<xpts>0,4,10</xpts>\n<ypts>0,8,2</ypts>"), std::string::npos)
        << saved;

    char *converted = import_xmile_model(xmile.c_str());
    ASSERT_NE(converted, nullptr);
    table got = run_table(converted);
    for (const char *variable : {"time", "x", "y"}) EXPECT_EQ(got[variable], expected[variable]) << variable;
    EXPECT_EQ(expected["y"], (std::vector<double>{0, 4, 8, 6, 4}));
    take_delivered_messages();
}

}  // namespace
