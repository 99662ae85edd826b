// Sensitivity to all (method A) end to end through the run driver: every simulation's
// series must equal a plain run of the model with that one constant changed in its text,
// the table of simulations must say which constant, which way, what value and whether a
// floating-point error ended it, and the file must read back through the section reader.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/run_driver.h"
#include "engine/analysis/sens_report.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "engine/analysis/tools_layer.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// The constants' equations by name; a test changes one and writes the model again.
std::map<std::string, std::string> base_constants()
{
    return {{"rate a", "0.1"}, {"rate b", "0.2"}, {"start a", "100"}, {"inflow", "0"}, {"drain", "-3"}, {"hazard", "10"}};
}

// Two stocks growing by their rates, a level draining by a negative constant, a constant
// of 0, and Inverse, which divides by zero when hazard is 9 (hazard -10 %). (The engine
// simulates no subscripted equations, so the constants are plain.)
std::string model_text(const std::map<std::string, std::string> &constants)
{
    std::string text =
        "{UTF-8}\n"
        "Stock A= INTEG (rate a * Stock A + inflow, start a)\n\t~\t\n\t~\t\t|\n\n"
        "Stock B= INTEG (rate b * Stock B, 50)\n\t~\t\n\t~\t\t|\n\n"
        "Debt= INTEG (drain, 10)\n\t~\t\n\t~\t\t|\n\n"
        "Inverse= 1 / (hazard - 9)\n\t~\t\n\t~\t\t|\n\n";
    for (const auto &[name, value] : constants) text += name + "= " + value + "\n\t~\t\n\t~\t\t|\n\n";
    text += "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 3\n\t~\t\n\t~\t\t|\n\n"
            "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n";
    return text;
}

std::string number(double v)
{
    char text[40];
    snprintf(text, sizeof text, "%.17g", v);
    return text;
}

const char *recorded[] = {"Stock A", "Stock B", "Debt", "Inverse"};

class SensitivityToAll : public ::testing::Test {
protected:
    temp_folder folder{"sens_all"};
    files_test::keep_directory directory;
    std::vector<tag_delivered_message> messages;

    static void SetUpTestSuite()
    {
        int quiet = get_quiet_messages();
        files_test::start_engine_parts();
        set_quiet_messages(quiet);
    }
    void SetUp() override
    {
        saved_quiet = get_quiet_messages();
        set_quiet_messages(1);
        saved_tables = std::make_unique<engine_test::saved_service_tables>();
        tools_services_install();
        write_file(folder.file("keep.lst"), "Stock A\nStock B\nDebt\nInverse\n");
        write_file(folder.file("pay.ypd"), "Stock A/1\nDebt/2\n");
    }
    void TearDown() override
    {
        loaded_runs_unload_all(1);
        saved_tables.reset();
        free_current_model();
        reset_run_buffers();
        run_ctx->value_vector = nullptr;
        run_ctx->lookup_records = nullptr;
        run_ctx->lookup_data = nullptr;
        free_sensitivity_state();
        set_sensitivity_payoff_source(nullptr);
        set_sensitivity_threads(0);
        set_stop_request(stop_none);
        take_delivered_messages();
        set_quiet_messages(saved_quiet);
    }
    static void free_current_model()
    {
        if (!session_model()) return;
        model_hnd model = session_model();
        session_use_model(nullptr);
        free_model(model, 0);
    }
    // Runs model.mdl (the base constants) as a sensitivity run of the control text, or
    // plainly without one; the outcome of run_model_file.
    int run(const char *control, const std::string &name = "base",
            const std::map<std::string, std::string> &constants = base_constants(), const char *list = "keep.lst")
    {
        write_file(folder.file("model.mdl"), model_text(constants));
        std::string control_path = control ? folder.file("control.ysc") : "";
        if (control && !is_reserved_list_name(control, reserved_control)) write_file(control_path, control);
        if (control && is_reserved_list_name(control, reserved_control)) control_path = control;
        free_current_model();
        char *run_file = nullptr;
        std::string list_path = is_reserved_list_name(list, reserved_save_list) ? list : folder.file(list);
        int outcome = run_model_file(folder.file("model.mdl").c_str(), name.c_str(), &run_file, nullptr,
                                     control ? list_path.c_str() : nullptr, control ? control_path.c_str() : nullptr);
        messages = take_delivered_messages();
        return outcome;
    }
    int count(int number) const { return files_test::count_delivered(messages, number); }
    int load(const std::string &name) { return load_run_as_given(folder.file(name + ".ydfx").c_str()); }

    // The plain run's series of each recorded variable with one constant changed.
    std::map<std::string, std::vector<double>> plain_run(const std::string &name, double value)
    {
        std::map<std::string, std::string> constants = base_constants();
        constants[name] = number(value);
        EXPECT_NE(run(nullptr, "plain", constants), run_model_refused) << name;
        int r = load("plain");
        std::vector<tag_table_column> columns;
        int64_t n = 0;
        std::map<std::string, std::vector<double>> out;
        if (r < 0 || !read_run_table(r, columns, &n)) return out;
        for (tag_table_column &c : columns) out[c.name] = c.values;
        unload_run(r);
        return out;
    }

    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
    int saved_quiet = 0;
};

void expect_series_near(const std::vector<double> &got, const std::vector<double> &want, const std::string &what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t t = 0; t < want.size(); t++) {
        if (want[t] == missing_value || std::isinf(want[t])) {
            EXPECT_EQ(got[t], want[t]) << what << " at " << t;
            continue;
        }
        // the model keeps its constants at single precision, the varied value is exact
        EXPECT_NEAR(got[t], want[t], 1e-6 * std::max(1.0, std::fabs(want[t]))) << what << " at " << t;
    }
}

// Every constant but the control variables, in slot order, -10 % first; each simulation's
// series equal a plain run with that constant changed; the division by zero of hazard
// -10 % is flagged; the payoff lines are kept.
TEST_F(SensitivityToAll, EverySimulationEqualsAPlainRunOfItsConstant)
{
    set_sensitivity_payoff_source(folder.file("pay.ypd").c_str());
    ASSERT_EQ(run("400,A\n"), run_model_done);
    int r = load("base");
    ASSERT_GE(r, 0);
    tag_sens_to_all_table table;
    ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
    EXPECT_EQ(table.payoff_lines, (std::vector<std::string>{"Stock A/1", "Debt/2"}));
    EXPECT_EQ(table.n_saves, 4);
    // 6 constants, 12 simulations
    ASSERT_EQ(table.entries.size(), 13u);
    EXPECT_EQ(table.entries[0].slot, -1);
    EXPECT_EQ(table.entries[0].run_number, 0);

    tag_run_rec *rec = get_run(r);
    ASSERT_NE(rec, nullptr);
    model_hnd model = run_model_of(rec);
    std::vector<std::string> names;
    for (size_t i = 1; i < table.entries.size(); i++) {
        const char *name = slot_display_name(model, table.entries[i].slot);
        names.push_back(name ? name : "?");
    }
    release_run(rec);
    for (const char *control : {"INITIAL TIME", "FINAL TIME", "SAVEPER", "TIME STEP"})
        EXPECT_EQ(std::count(names.begin(), names.end(), control), 0) << control;

    std::vector<std::vector<double>> runs(table.entries.size());
    for (size_t i = 1; i < table.entries.size(); i++) {
        const tag_sens_entry &e = table.entries[i];
        SCOPED_TRACE(names[i - 1] + (e.direction < 0 ? " -10%" : " +10%"));
        EXPECT_EQ(e.run_number, static_cast<int32_t>(i));
        EXPECT_EQ(e.direction, i % 2 ? -1 : 1);
        if (i > 1) { EXPECT_GE(e.slot, table.entries[i - 1].slot); }
        if (e.default_value == 0) EXPECT_EQ(e.value, e.direction * 0.1);
        else EXPECT_EQ(e.value, e.default_value * (e.direction < 0 ? 0.9 : 1.1));
        EXPECT_EQ(e.error, names[i - 1] == "hazard" && e.direction < 0 ? 1 : 0);
    }
    // read every simulation first: the plain runs below replace the loaded model
    std::map<std::pair<size_t, std::string>, std::vector<double>> got;
    for (size_t i = 1; i < table.entries.size(); i++)
        for (const char *v : recorded) {
            std::vector<double> values(4);
            ASSERT_EQ(get_sensitivity_series(r, static_cast<int>(i), v, values.data(), 4), 4) << v;
            got[{i, v}] = values;
        }
    unload_run(r);
    for (size_t i = 1; i < table.entries.size(); i++) {
        const tag_sens_entry &e = table.entries[i];
        SCOPED_TRACE(names[i - 1] + (e.direction < 0 ? " -10%" : " +10%"));
        if (e.error) {
            // the error came at the first save: nothing after it has a value
            for (double v : got[{i, "Inverse"}]) EXPECT_EQ(v, missing_value);
            continue;
        }
        std::map<std::string, std::vector<double>> plain = plain_run(names[i - 1], e.value);
        for (const char *v : recorded) expect_series_near(got[{i, v}], plain[v], v);
    }
}

// Only the named constants, a name that is no constant reported; the base's series come
// back as run number 0.
TEST_F(SensitivityToAll, NamedConstantsOnly)
{
    ASSERT_EQ(run("400,A\nrate b\nstart a\nStock A\n  hazard \n"), run_model_done);
    EXPECT_EQ(count(msg_sens_all_not_constant), 1);
    int r = load("base");
    tag_sens_to_all_table table;
    ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
    ASSERT_EQ(table.entries.size(), 7u);
    EXPECT_EQ(sensitivity_simulations_recorded(r), 6);
    EXPECT_EQ(sensitivity_simulations_recorded(-1), -1);
    EXPECT_TRUE(table.payoff_lines.empty());
    // each constant's pair together, in slot order
    std::vector<double> defaults;
    for (size_t i = 1; i < table.entries.size(); i += 2) {
        EXPECT_EQ(table.entries[i].slot, table.entries[i + 1].slot);
        defaults.push_back(table.entries[i].default_value);
    }
    std::sort(defaults.begin(), defaults.end());
    EXPECT_EQ(defaults, (std::vector<double>{0.2f, 10, 100}));
    std::vector<double> base(4);
    ASSERT_EQ(get_sensitivity_series(r, 0, "Debt", base.data(), 4), 4);
    EXPECT_EQ(base, (std::vector<double>{10, 7, 4, 1}));
    // not recorded: no message; unknown name, run number past the end: reported
    take_delivered_messages();
    EXPECT_EQ(get_sensitivity_series(r, 1, "inflow", base.data(), 4), -1);
    EXPECT_EQ(get_sensitivity_series(r, 7, "Debt", base.data(), 4), -2);
    EXPECT_EQ(get_sensitivity_series(r, 1, "no such", base.data(), 4), -2);
    messages = take_delivered_messages();
    EXPECT_EQ(count(msg_sens_run_number), 1);
    EXPECT_EQ(count(msg_sens_series_missing), 1);
}

// A stop confirmed as the third simulation begins keeps the two written, and the table
// describes exactly those.
TEST_F(SensitivityToAll, StopKeepsTheSimulationsDone)
{
    static std::vector<std::string> shown;
    shown.clear();
    tag_gui_services gui = gui_services;
    gui.progress_write = [](int code, const char *text) {
        if (code == 2 && *text) shown.push_back(text);  // the count goes on the second line
        if (strstr(text, "2 of")) set_stop_request(stop_asked);
    };
    services_scope<tag_gui_services> scope(gui);
    run("400,A\n");
    // the window counts the simulations done, out of two for each of the six constants
    EXPECT_EQ(shown, (std::vector<std::string>{"0 of 12 simulations done", "1 of 12 simulations done",
                                                "2 of 12 simulations done"}));
    int r = load("base");
    tag_sens_to_all_table table;
    ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
    EXPECT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(sensitivity_simulations_recorded(r), 2) << "the simulations written before the stop";
    std::vector<double> values(4);
    EXPECT_EQ(get_sensitivity_series(r, 2, "Debt", values.data(), 4), 4);
    EXPECT_EQ(get_sensitivity_series(r, 3, "Debt", values.data(), 4), -2);
}

// The reserved list names read the main window's lists; without a main window they are
// refused and nothing runs.
TEST_F(SensitivityToAll, ReservedListsComeFromTheMainWindow)
{
    const char *control = reserved_list_name(reserved_control);
    const char *list = reserved_list_name(reserved_save_list);
    EXPECT_NE(run(control, "base", base_constants(), list), run_model_done);
    EXPECT_GE(count(msg_reserved_list_refused), 1);
    EXPECT_EQ(count(msg_cannot_open_sens_control), 0);  // the refusal is the one word on the control list
    EXPECT_FALSE(std::ifstream(folder.file("base.ydfx")).good());

    tag_gui_services gui = gui_services;
    gui.newgui_take_save_list = [](std::vector<std::string> *lines) {
        *lines = {"Debt"};
        return 1;
    };
    gui.newgui_take_sensitivity_list = [](std::vector<std::string> *lines) {
        *lines = {"400,A", "drain"};
        return 1;
    };
    gui.newgui_take_payoff_list = [](std::vector<std::string> *lines) {
        *lines = {"Debt/1"};
        return 1;
    };
    services_scope<tag_gui_services> scope(gui);
    ASSERT_EQ(run(control, "base", base_constants(), list), run_model_done);
    int r = load("base");
    tag_sens_to_all_table table;
    ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[1].default_value, -3);
    EXPECT_EQ(table.entries[1].value, -3 * 0.9);
    EXPECT_EQ(table.payoff_lines, std::vector<std::string>{"Debt/1"});
    std::vector<double> minus(4);
    ASSERT_EQ(get_sensitivity_series(r, 1, "Debt", minus.data(), 4), 4);
    EXPECT_NEAR(minus[3], 10 - 3 * 2.7, 1e-12);
}

// The sensitivity-to-all simulate command runs on the main window's lists whatever the
// model's settings name.
TEST_F(SensitivityToAll, SensitivityToAllCommandTakesTheMainWindowLists)
{
    tag_gui_services gui = gui_services;
    gui.newgui_take_save_list = [](std::vector<std::string> *lines) {
        *lines = {"Stock A"};
        return 1;
    };
    gui.newgui_take_sensitivity_list = [](std::vector<std::string> *lines) {
        *lines = {"400,A", "rate a", "start a"};
        return 1;
    };
    gui.newgui_take_payoff_list = [](std::vector<std::string> *lines) {
        *lines = {"Stock A/1"};
        return 1;
    };
    services_scope<tag_gui_services> scope(gui);
    write_file(folder.file("model.mdl"), model_text(base_constants()));
    std::string path = folder.file("model.mdl");
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    ASSERT_NE(model, nullptr);
    session_use_model(model);
    tag_run_request *request = model_run_request(model);
    ASSERT_NE(request, nullptr);
    set_settings_text(settings_of(model), &request->run_name, "viaall", 10);
    EXPECT_EQ(run_simulation_command(sim_command_sensitivity_2, 0, 0), 1);
    EXPECT_EQ(model_run_request(model)->sensitivity_variant, 2);
    int r = load("viaall");
    tag_sens_to_all_table table;
    ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
    EXPECT_EQ(table.entries.size(), 5u);
    EXPECT_EQ(table.payoff_lines, std::vector<std::string>{"Stock A/1"});
    std::vector<tag_sens_report_row> rows;
    std::vector<std::string> lines;
    ASSERT_EQ(sens_report_rows(r, &rows, &lines), 0);
    ASSERT_EQ(rows.size(), 2u);
    // rate a 0.09: Stock A 100, 109, 118.81, 129.5029 against 100, 110, 121, 133.1
    EXPECT_EQ(rows[0].constant, "rate a");
    EXPECT_NEAR(rows[0].minus_change, -1 - 2.19 - 3.5971, 1e-5);
    EXPECT_EQ(rows[1].constant, "start a");
    EXPECT_NEAR(rows[1].plus_change, 10 + 11 + 12.1 + 13.31, 1e-5);  // the rate is 0.1 at single precision
}

// A damaged section is a reported error, never a crash: every header field the reader
// trusts is changed in turn.
TEST_F(SensitivityToAll, DamagedSectionIsReported)
{
    ASSERT_EQ(run("400,A\ndrain\n"), run_model_done);
    std::string good = read_file(folder.file("base.ydfx"));
    uint64_t block = 0, section = 0;
    memcpy(&block, good.data() + 132, 8);
    memcpy(&section, good.data() + block + 20, 8);
    ASSERT_GT(section, block);
    struct row {
        int n;
        uint64_t at;
        std::string bytes;
    } rows[] = {
        {1, block + 20, std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8)},  // section past the end
        {2, section, "XXXX"},                                                 // magic
        {3, section + 4, std::string("\x09\0\0\0", 4)},                       // more entries than runs
        {4, section + 12, std::string("\x10\0\0\0", 4)},                      // entry size
        {5, section + 8, std::string("\x05\0\0\0", 4)},                       // lines past the end
        {6, block, std::string("\xff\xff\xff\x7f", 4)},                       // runs done
    };
    for (const row &rw : rows) {
        std::string bad = good;
        bad.replace(rw.at, rw.bytes.size(), rw.bytes);
        write_file(folder.file("bad.ydfx"), bad);
        int r = load("bad");
        ASSERT_GE(r, 0) << "row " << rw.n;
        tag_sens_to_all_table table;
        take_delivered_messages();
        EXPECT_EQ(read_sensitivity_to_all(r, &table), -1) << "row " << rw.n;
        messages = take_delivered_messages();
        EXPECT_EQ(count(msg_sens_section_damaged), 1) << "row " << rw.n;
        EXPECT_TRUE(table.entries.empty()) << "row " << rw.n;
        unload_run(r);
    }
}

}  // namespace
