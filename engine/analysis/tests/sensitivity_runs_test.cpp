// Sensitivity runs end to end through the run driver: a model file, a control file and a
// save list in, the base run's file with its sensitivity block out. The records are
// checked against values worked out by hand (Euler steps of one growing stock), the trace
// file line by line, and the block's header against the records the file holds after a
// floating-point error, a stop and a failed write.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/model_block.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/tools_layer.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Stock grows by rate each year from 100 (Euler, TIME STEP 1): 100, 100 (1 + g),
// 100 (1 + g)^2 at the three save times. Inverse divides by zero once rate times TIME is 1.
const char *model_text =
    "{UTF-8}\n"
    "Stock= INTEG (growth rate * Stock, 100)\n\t~\t\n\t~\t\t|\n\n"
    "Twice= 2 * Stock\n\t~\t\n\t~\t\t|\n\n"
    "Inverse= 1 / (1 - growth rate * Time)\n\t~\t\n\t~\t\t|\n\n"
    "growth rate= 0.1\n\t~\t\n\t~\t\t|\n\n"
    "other constant= 7\n\t~\t\n\t~\t\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 2\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n";

struct sens_block {
    tag_sens_header header{};
    std::vector<int64_t> slots;
    // one record per simulation: C constants, then N values per series
    std::vector<std::vector<double>> records;
    int64_t trailing = 0;  // bytes behind the last record (none in a sound file)
};

class SensitivityRuns : public ::testing::Test {
protected:
    temp_folder folder{"sens_runs"};
    files_test::keep_directory directory;
    std::vector<tag_delivered_message> messages;

    static void SetUpTestSuite()
    {
        int quiet = get_quiet_messages();
        files_test::start_engine_parts();
        set_quiet_messages(quiet);  // the other suites of this program see message boxes
    }
    void SetUp() override
    {
        saved_quiet = get_quiet_messages();
        set_quiet_messages(1);
        saved_tables = std::make_unique<engine_test::saved_service_tables>();
        tools_services_install();
        write_file(folder.file("model.mdl"), model_text);
        write_file(folder.file("keep.lst"), "Stock\nTwice\nother constant\n");
    }
    void TearDown() override
    {
        saved_tables.reset();
        free_current_model();
        // the freed model's run arrays and run buffers must not be found by the next test
        reset_run_buffers();
        run_ctx->value_vector = nullptr;
        run_ctx->lookup_records = nullptr;
        run_ctx->lookup_data = nullptr;
        free_sensitivity_state();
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
    // Runs the model with the control text (and a sample file's text when given); the
    // outcome of run_model_file. The messages delivered are kept.
    int run(const std::string &control, const char *list = "keep.lst", const std::string &samples = "")
    {
        write_file(folder.file("control.ysc"), control);
        if (!samples.empty()) write_file(folder.file("samples.tab"), samples);
        free_current_model();  // a model of an earlier run in the same test
        char *run_file = nullptr;
        std::string list_path = folder.file(list);
        int outcome = run_model_file(folder.file("model.mdl").c_str(), "base", &run_file, nullptr,
                                     list_path.c_str(), folder.file("control.ysc").c_str());
        messages = take_delivered_messages();
        return outcome;
    }
    int count(int number) const { return files_test::count_delivered(messages, number); }
    bool said(const std::string &text) const
    {
        for (const tag_delivered_message &m : messages)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }

    // The sensitivity block of the run file, read as a reader of the format would.
    sens_block block(const char *name = "base.ydfx")
    {
        sens_block b;
        std::string bytes = read_file(folder.file(name));
        EXPECT_GE(bytes.size(), 140u);
        if (bytes.size() < 140) return b;
        EXPECT_EQ(bytes[3], 'S');
        uint64_t at = 0;
        memcpy(&at, bytes.data() + 132, 8);
        EXPECT_LE(at + sizeof b.header, bytes.size());
        if (at + sizeof b.header > bytes.size()) return b;
        memcpy(&b.header, bytes.data() + at, sizeof b.header);
        const tag_sens_header &h = b.header;
        size_t n_slots = size_t{h.n_constants} + h.n_series;
        b.slots.resize(n_slots);
        memcpy(b.slots.data(), bytes.data() + at + sizeof h, 8 * n_slots);
        EXPECT_EQ(h.first_record_off, at + 36 + 8 * n_slots);
        size_t record = size_t{h.n_constants} + size_t{h.n_series} * static_cast<size_t>(h.n_saves);
        size_t p = h.first_record_off;
        for (int32_t r = 0; r < h.n_done && p + 8 * record <= bytes.size(); r++, p += 8 * record) {
            std::vector<double> values(record);
            memcpy(values.data(), bytes.data() + p, 8 * record);
            b.records.push_back(values);
        }
        b.trailing = static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(p);
        return b;
    }
    std::string trace() { return read_file(folder.file("base__sens_trace.tab")); }

    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
    int saved_quiet = 0;
};

// Record layout with the keep.lst save list: growth rate, other constant, then Stock and
// Twice at TIME 0, 1, 2.
std::vector<double> grown(double rate)
{
    double s1 = 100 * (1 + rate), s2 = s1 * (1 + rate);
    return {rate, 7, 100, s1, s2, 200, 2 * s1, 2 * s2};
}

void expect_records(const sens_block &b, const std::vector<std::vector<double>> &expected)
{
    ASSERT_EQ(b.records.size(), expected.size());
    for (size_t r = 0; r < expected.size(); r++) {
        ASSERT_EQ(b.records[r].size(), expected[r].size()) << "record " << r;
        for (size_t i = 0; i < expected[r].size(); i++)
            EXPECT_DOUBLE_EQ(b.records[r][i], expected[r][i]) << "record " << r << " value " << i;
    }
}

TEST_F(SensitivityRuns, GridOfOneVectorRecordsEverySimulation)
{
    ASSERT_EQ(run("3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n"), run_model_done);
    sens_block b = block();
    EXPECT_EQ(b.header.n_done, 3);
    EXPECT_EQ(b.header.n_saves, 3);
    EXPECT_EQ(b.header.n_parameters, 1);
    EXPECT_EQ(b.header.n_constants, 2);
    EXPECT_EQ(b.header.n_series, 2);
    EXPECT_EQ(b.trailing, 0);
    // parameters first, then the other constants, then the series, each in slot order
    ASSERT_EQ(b.slots.size(), 4u);
    EXPECT_LT(b.slots[2], b.slots[3]);
    expect_records(b, {grown(0), grown(0.1), grown(0.2)});
    // no trace unless asked for (method G)
    EXPECT_FALSE(std::ifstream(folder.file("base__sens_trace.tab")).good());
}

TEST_F(SensitivityRuns, UnivariateTraceNamesTheVariedParameter)
{
    ASSERT_EQ(run("50,u\ngrowth rate=VECTOR(0.1,0.2,0.1)\nother constant=VECTOR(1,2,1)\n"), run_model_done);
    // the trace lists the saved series only; the base run left Stock at 121
    EXPECT_EQ(trace(),
              "Parameter\tValue\tStock\tTwice\t\n"
              "\t\t121\t242\t\n"
              "growth rate\t0.1\t121\t242\t\n"
              "growth rate\t0.2\t144\t288\t\n"
              "other constant\t1\t121\t242\t\n"
              "other constant\t2\t121\t242\t\n");
    sens_block b = block();
    EXPECT_EQ(b.header.n_done, 4);
    // the model keeps its constants at single precision: the restored base rate is 0.1f
    std::vector<double> other_1 = grown(0.1f), other_2 = grown(0.1f);
    other_1[1] = 1;
    other_2[1] = 2;
    expect_records(b, {grown(0.1), grown(0.2), other_1, other_2});
}

// Multivariate draws are reproducible from the model's noise seed, and every record's
// series agree with its own parameter value.
TEST_F(SensitivityRuns, MultivariateRecordsAgreeWithTheirDrawsAndRepeat)
{
    const std::string control = "5,M,1,,0,1\ngrowth rate=RANDOM_UNIFORM(0,1)\n";
    ASSERT_EQ(run(control), run_model_done);
    sens_block first = block();
    ASSERT_EQ(first.records.size(), 5u);
    for (const std::vector<double> &r : first.records) {
        EXPECT_GE(r[0], 0);
        EXPECT_LT(r[0], 1);
        std::vector<double> expected = grown(r[0]);
        for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(r[i], expected[i], 1e-9 * std::abs(expected[i]));
    }
    // the trace's constant columns and a line per simulation
    std::string text = trace();
    EXPECT_EQ(text.substr(0, text.find('\n')), "growth rate\tother constant\tStock\tTwice\t");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);

    ASSERT_EQ(run(control), run_model_done);
    sens_block second = block();
    ASSERT_EQ(second.records.size(), first.records.size());
    for (size_t r = 0; r < first.records.size(); r++)
        EXPECT_EQ(memcmp(first.records[r].data(), second.records[r].data(), 8 * first.records[r].size()), 0);
}

// A simulation ended by a floating-point error keeps the points saved before it, has the
// missing value after, and the next simulation runs whole.
TEST_F(SensitivityRuns, FloatingPointErrorFillsTheRestWithMissingValues)
{
    write_file(folder.file("inverse.lst"), "Inverse\n");
    // rate 0.5 fails at TIME 2, rate 1 at TIME 1, rate 1.5 never (1 - 1.5 TIME is never 0)
    run("3,G\ngrowth rate=VECTOR(0.5,1.5,0.5)\n", "inverse.lst");
    EXPECT_EQ(count(msg_sens_fp_error), 2);
    EXPECT_TRUE(said("with sensitivity parameters:"));
    EXPECT_TRUE(said("\tgrowth rate = 1"));
    sens_block b = block();
    EXPECT_EQ(b.header.n_done, 3);
    EXPECT_EQ(b.trailing, 0);
    expect_records(b, {{0.5, 1, 2, missing_value}, {1, 1, missing_value, missing_value}, {1.5, 1, -2, -0.5}});
}

// A stop confirmed before the fifth simulation keeps the four records written, and the
// header counts them.
TEST_F(SensitivityRuns, StopKeepsTheRecordsWrittenAndCountsThem)
{
    tag_gui_services gui = gui_services;
    gui.progress_write = [](int, const char *text) {
        if (strstr(text, "5 of")) set_stop_request(stop_asked);
    };
    services_scope<tag_gui_services> scope(gui);
    run("8,M\ngrowth rate=RANDOM_UNIFORM(0,1)\n");
    sens_block b = block();
    EXPECT_EQ(b.header.n_done, 4);
    EXPECT_EQ(b.records.size(), 4u);
    EXPECT_EQ(b.trailing, 0);
}

TEST_F(SensitivityRuns, SampleFileLinesBecomeSimulations)
{
    // a short line keeps the previous value of the rest; a line without a number is
    // passed over and counts no simulation
    ASSERT_EQ(run("0,F,1,samples.tab\n", "keep.lst",
                  "growth rate\tother constant\n0.1\t1\n0.2\n\n x \t y\n0.3\t3\n"),
              run_model_done);
    sens_block b = block();
    EXPECT_EQ(b.header.n_parameters, 2);
    std::vector<double> first = grown(0.1), second = grown(0.2), third = grown(0.3);
    first[1] = second[1] = 1;
    third[1] = 3;
    expect_records(b, {first, second, third});
}

// A negative seed takes the older sampling: Latin hypercube midpoints of four strata.
TEST_F(SensitivityRuns, LegacySamplingRunsTheMidpoints)
{
    ASSERT_EQ(run("4,L,-1\ngrowth rate=RANDOM_UNIFORM(0,1)\n"), run_model_done);
    EXPECT_TRUE(said("Sensitivity random seed < 0; using legacy sampling methods"));
    sens_block b = block();
    ASSERT_EQ(b.records.size(), 4u);
    std::vector<double> rates;
    for (const std::vector<double> &r : b.records) {
        rates.push_back(r[0]);
        std::vector<double> expected = grown(r[0]);
        for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(r[i], expected[i], 1e-9 * std::abs(expected[i]));
    }
    std::sort(rates.begin(), rates.end());
    EXPECT_EQ(rates, (std::vector<double>{0.125, 0.375, 0.625, 0.875}));
}

// A control file that sets up nothing refuses the run before anything is written; a
// missing save list or control file is named.
TEST_F(SensitivityRuns, BadControlFilesRefuseTheRun)
{
    struct row {
        int n;
        std::string control;
        const char *list;
        int message;
    } rows[] = {
        {1, "Stock=RANDOM_UNIFORM(0,1)\n", "keep.lst", msg_sens_no_parameters},
        {2, "growth rate=RANDOM_UNIFORM(0,1)\n", "absent.lst", 1163},
        {3, "10,F,1,absent.tab\n", "keep.lst", msg_sens_cannot_open_samples},
    };
    for (const row &r : rows) {
        EXPECT_NE(run(r.control, r.list), run_model_done) << "row " << r.n;
        EXPECT_EQ(count(r.message), 1) << "row " << r.n;
        EXPECT_FALSE(std::ifstream(folder.file("base.ydfx")).good()) << "row " << r.n;
    }
}

// A short write of the sensitivity block is reported and the previous run file stays, and
// with it the previous trace: the new one traced runs that are not kept.
TEST_F(SensitivityRuns, ShortWriteKeepsThePreviousFile)
{
    write_file(folder.file("base.ydfx"), "previous");
    write_file(folder.file("base__sens_trace.tab"), "previous trace\n");
    static rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    tag_tools_services tools = tools_services;
    // the limit falls just as the simulations begin: the base run is written whole
    tools.run_sensitivity = [](int file) {
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(file_seek(file, 0, 2) + 100);
        setrlimit(RLIMIT_FSIZE, &low);
        int r = run_sensitivity(file);
        setrlimit(RLIMIT_FSIZE, &saved);
        return r;
    };
    services_scope<tag_tools_services> scope(tools);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    EXPECT_NE(run("3,G,1234,,0,1\ngrowth rate=VECTOR(0,0.2,0.1)\n"), run_model_done);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(count(msg_sens_write_failed), 1);
    EXPECT_EQ(read_file(folder.file("base.ydfx")), "previous");
    EXPECT_EQ(trace(), "previous trace\n");
}

// The trace is written to a new file put in place of the old one once the runs are kept:
// with each system call of those replacements failing in turn, the trace is the old one
// or the whole new one, never a part, nothing is left beside it, and a trace that could
// not be put in place is said with the system's reason.
TEST_F(SensitivityRuns, TraceIsReplacedWholeOrKept)
{
    const std::string control = "50,u\ngrowth rate=VECTOR(0.1,0.2,0.1)\n";
    ASSERT_EQ(run(control), run_model_done);
    const std::string fresh = trace();
    const std::string old = "old trace\n";
    bool trace_failed_alone = false;
    for (int call = 1;; call++) {
        SCOPED_TRACE("call " + std::to_string(call));
        write_file(folder.file("base__sens_trace.tab"), old);
        temp_file_fail_call(call, ENOSPC);
        int outcome = run(control);
        bool reached = temp_file_fail_call(0, 0) == 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        if (!reached) {
            EXPECT_EQ(outcome, run_model_done);
            EXPECT_EQ(trace(), fresh);
            break;
        }
        std::string got = trace();
        if (got == fresh) continue;  // an unnamed file that could not be made: a named one was
        EXPECT_EQ(got, old);
        // the runs are kept, but not their trace: an error, with the file and the reason
        if (said("The sensitivity trace file " + folder.file("base__sens_trace.tab"))) {
            trace_failed_alone = true;
            EXPECT_TRUE(said("No space left on device"));
            EXPECT_EQ(outcome, run_model_failed);
        } else {
            EXPECT_NE(outcome, run_model_done);
        }
    }
    EXPECT_TRUE(trace_failed_alone) << "no call of the trace's own replacement failed";
}

// The variants for prepared samples, which no command starts yet, on the set-up base run:
// cached with recording (no trace), and without recording (the base values put back).
TEST_F(SensitivityRuns, PreparedSampleVariants)
{
    tag_tools_services tools = tools_services;
    tools.run_sensitivity = [](int file) {
        int r = run_sensitivity_cached(file);
        return r;
    };
    {
        services_scope<tag_tools_services> scope(tools);
        ASSERT_EQ(run("3,G,5,,0,1\ngrowth rate=VECTOR(0,0.2,0.1)\n"), run_model_done);
    }
    expect_records(block(), {grown(0), grown(0.1), grown(0.2)});
    EXPECT_FALSE(std::ifstream(folder.file("base__sens_trace.tab")).good());

    static int32_t simulations;
    static double rate_after;
    tools.run_sensitivity = [](int file) {
        file_close_handle(file);
        int r = run_sensitivity_without_file();
        simulations = sens_state()->simulation_index;
        rate_after = run_ctx->value_vector[sens_state()->parameters->slot];
        // run again: the prepared samples start over
        run_sensitivity_without_file();
        if (sens_state()->simulation_index != simulations) r = -2;
        return r;
    };
    services_scope<tag_tools_services> scope(tools);
    run("3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n");
    EXPECT_EQ(simulations, 3);
    EXPECT_DOUBLE_EQ(rate_after, 0.1f);
    // a sample file is cached whole (a line without a number is no sample) and run again
    simulations = 0;
    run("0,F,1,samples.tab\n", "keep.lst", "growth rate\n0.3\nnone\n0.4\n");
    EXPECT_EQ(simulations, 2);
    EXPECT_EQ(sens_state()->method, sens_file_cached);
    EXPECT_DOUBLE_EQ(rate_after, 0.1f);
}

}  // namespace
