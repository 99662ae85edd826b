// The worker pool of sensitivity runs: the run file, the trace file and every
// message are the same for 1, 2 and 16 workers (delays, smooths and seeded random
// functions; simulations a floating-point error ends; random, univariate and legacy
// sampling of the control file), the simulations really run on other threads, and a stop
// keeps exactly the records it counts. The disk space reserved for the records ahead of
// their writing is given back at the end, and a write that fails on the way keeps the
// previous file as on one thread.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "engine/analysis/tools_layer.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

std::string equations(const std::vector<std::string> &lines)
{
    std::string text = "{UTF-8}\n";
    for (const std::string &line : lines) text += line + "\n\t~\t\n\t~\t\t|\n\n";
    return text;
}

// A stock fed through a third-order delay and watched through a smooth, with seeded noise
// on its inflow and a second stream of its own: every simulation depends on the state
// objects and random streams starting afresh.
const std::string stateful_model = equations({
    "Stock= INTEG (arriving - leaving, 100)",
    "inflow= base flow * (1 + RANDOM UNIFORM(-0.5, 0.5, noise seed))",
    "arriving= DELAY3 (inflow, delay time)",
    "leaving= Stock / residence",
    "perceived= SMOOTH3 (Stock, smooth time)",
    "noise= RANDOM NORMAL(-3, 3, 0, 1, 7)",
    "watched= perceived + noise",
    "base flow= 10",
    "delay time= 4",
    "residence= 8",
    "smooth time= 3",
    "noise seed= 5",
    "INITIAL TIME = 0",
    "FINAL TIME = 100",
    "TIME STEP = 0.25",
    "SAVEPER = 1",
});
const char *stateful_list = "Stock\narriving\nperceived\nwatched\ninflow\n";

// Broken divides by zero when hazard is 9 (hazard -10 %): that simulation fails from its
// first step, the others run on.
const std::string failing_model = equations({
    "Stock= INTEG (rate * Stock, 50)",
    "Broken= Stock / (hazard - 9)",
    "rate= 0.05",
    "hazard= 10",
    "other= 3",
    "INITIAL TIME = 0",
    "FINAL TIME = 10",
    "TIME STEP = 0.5",
    "SAVEPER = 1",
});
const char *failing_list = "Stock\nBroken\n";

// The threads every recorded save came from.
std::mutex seen_lock;
std::set<std::thread::id> seen_threads;
void (*real_record)() = nullptr;
void record_and_note_thread()
{
    {
        std::lock_guard<std::mutex> held(seen_lock);
        seen_threads.insert(std::this_thread::get_id());
    }
    real_record();
}

class SensitivityPool : public ::testing::Test {
protected:
    temp_folder folder{"sens_pool"};
    files_test::keep_directory directory;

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
        real_record = tools_services.record_sensitivity_values;
        tools_services.record_sensitivity_values = record_and_note_thread;
        seen_threads.clear();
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

    struct outcome {
        std::string file;                   // the run file but the header's time stamp
        std::string block;                  // the sensitivity block and all behind it
        std::string trace;                  // the trace file, when the run wrote one
        std::vector<std::string> messages;  // every message text, in order
        bool on_workers = false;  // every save was made on a thread other than the caller's
    };

    // A sensitivity run of the model on the given number of workers, as run "name".
    outcome run(const std::string &model, const char *list, const char *control, int threads,
                const std::string &name = "base", int expected = run_model_done)
    {
        write_file(folder.file("model.mdl"), model);
        write_file(folder.file("keep.lst"), list);
        write_file(folder.file("control.ysc"), control);
        std::remove(folder.file(name + "__sens_trace.tab").c_str());
        free_current_model();
        loaded_runs_unload_all(1);
        set_sensitivity_threads(threads);
        seen_threads.clear();
        char *run_file = nullptr;
        int result = run_model_file(folder.file("model.mdl").c_str(), name.c_str(), &run_file, nullptr,
                                    folder.file("keep.lst").c_str(), folder.file("control.ysc").c_str());
        outcome out;
        EXPECT_EQ(result, expected) << threads << " threads";
        for (const tag_delivered_message &m : take_delivered_messages()) out.messages.push_back(m.text);
        std::string data = read_file(folder.file(name + ".ydfx"));
        uint64_t at = 0;
        if (data.size() >= 140) std::memcpy(&at, data.data() + 132, 8);
        EXPECT_GT(at, 0u);
        if (at > 0 && at < data.size()) out.block = data.substr(at);
        out.file = data;
        if (out.file.size() >= 80) out.file.replace(4, 76, 76, '\0');  // the header's text holds the time
        if (std::ifstream(folder.file(name + "__sens_trace.tab")).good())
            out.trace = read_file(folder.file(name + "__sens_trace.tab"));
        out.on_workers = !seen_threads.empty() && !seen_threads.count(std::this_thread::get_id());
        return out;
    }

    int saved_quiet = 0;
    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
};

// Each case on 1, 2 and 16 workers: the same file to the byte, the same trace and the same
// messages, and every save is made on a worker's thread, with one worker too. (A
// control file's sixth field asks for the trace; a negative seed for legacy sampling.)
TEST_F(SensitivityPool, SameFileAndMessagesForAnyNumberOfWorkers)
{
    struct row {
        int number;
        const std::string *model;
        const char *list;
        const char *control;
    } rows[] = {
        {1, &stateful_model, stateful_list, "400,A\n"},
        {2, &stateful_model, stateful_list, "12,M,1234\ndelay time=RANDOM_UNIFORM(1,6)\nresidence=RANDOM_UNIFORM(4,12)\n"},
        {3, &failing_model, failing_list, "400,A\n"},
        {4, &failing_model, failing_list, "5,G\nhazard=VECTOR(8,10,0.5)\n"},
        {5, &stateful_model, stateful_list,
         "12,M,1234,,0,1\ndelay time=RANDOM_UNIFORM(1,6)\nresidence=RANDOM_UNIFORM(4,12)\n"},
        {6, &stateful_model, stateful_list, "0,U,1234,,0,1\ndelay time=VECTOR(1,5,2)\nresidence=VECTOR(4,12,4)\n"},
        {7, &stateful_model, stateful_list,
         "9,M,-5\ndelay time=RANDOM_UNIFORM(1,6)\nresidence=RANDOM_NORMAL(4,12,8,2)\n"},
        {8, &stateful_model, stateful_list, "0,U,-1\ndelay time=VECTOR(1,5,2)\nresidence=VECTOR(4,12,4)\n"},
        {9, &failing_model, failing_list, "3,G,-1\nhazard=VECTOR(8,10,1)\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.number));
        outcome one = run(*r.model, r.list, r.control, 1);
        ASSERT_FALSE(one.block.empty());
        EXPECT_TRUE(one.on_workers);
        const bool traced = strstr(r.control, ",,0,1") != nullptr;
        EXPECT_EQ(one.trace.empty(), !traced);
        for (int threads : {2, 16}) {
            outcome many = run(*r.model, r.list, r.control, threads);
            EXPECT_TRUE(many.file == one.file) << threads << " threads: the files differ";
            EXPECT_EQ(many.trace, one.trace) << threads << " threads";
            EXPECT_EQ(many.messages, one.messages) << threads << " threads";
            EXPECT_TRUE(many.on_workers) << threads << " threads";
        }
    }
}

// A worker gathers a few saves at a time before they go into their series. A record of
// 41 saves, more than it gathers at once and no multiple of that, written from workers is
// the same as from the run's own thread, where each save goes straight into its series
// (kept warnings keep the simulations there), also for simulations a floating-point error
// ends between saves at different points: crash time 15 and 22.5 end them after saves 0 to
// 14 and 0 to 22, whose later saves are missing; 45 lies past the final time.
TEST_F(SensitivityPool, GatheredSavesMakeTheSameRecordsAsSavesStoredOneByOne)
{
    const std::string model = equations({
        "Stock= INTEG (growth, 10)",
        "growth= 1 / (Time - crash time)",
        "crash time= 45",
        "INITIAL TIME = 0",
        "FINAL TIME = 40",
        "TIME STEP = 0.5",
        "SAVEPER = 1",
    });
    const char *list = "Stock\ngrowth\n";
    outcome on_thread = run(model, list, "0,G,1,,1\ncrash time=VECTOR(15,45,7.5)\n", 1);
    EXPECT_FALSE(on_thread.on_workers);
    for (int threads : {1, 16}) {
        outcome on_workers = run(model, list, "0,G,1,,0\ncrash time=VECTOR(15,45,7.5)\n", threads);
        EXPECT_TRUE(on_workers.on_workers) << threads << " threads";
        EXPECT_TRUE(on_workers.file == on_thread.file) << threads << " threads: the files differ";
    }

    int r = load_run_as_given(folder.file("base.ydfx").c_str());
    std::vector<double> stock(41);
    const struct {
        int simulation;
        int last_save;  // the last save the simulation made
    } cases[] = {{1, 14}, {2, 22}, {5, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE("simulation " + std::to_string(c.simulation));
        ASSERT_EQ(get_sensitivity_series(r, c.simulation, "Stock", stock.data(), 41), 41);
        EXPECT_NE(stock[c.last_save], missing_value);
        for (int i = c.last_save + 1; i < 41; i++) EXPECT_EQ(stock[i], missing_value) << "save " << i;
    }
}

// The failing case really fails: its messages name the variable, once per failed run.
TEST_F(SensitivityPool, FailedSimulationIsReportedInItsPlace)
{
    outcome many = run(failing_model, failing_list, "5,G\nhazard=VECTOR(8,10,0.5)\n", 16);
    int named = 0;
    for (const std::string &text : many.messages)
        if (text.find("Floating point error computing : Broken") != std::string::npos) named++;
    EXPECT_EQ(named, 1);  // hazard 9 is the second of 8, 8.5 ... 10 (the grid holds 9 once)
}

// A stop confirmed when the progress window reads "3 of ..." keeps the three simulations it
// counts, whatever the number of workers; a stop that arrives while workers simulate keeps the records of
// the simulations before the first one it ended, and the header counts exactly those.
TEST_F(SensitivityPool, StopKeepsExactlyTheRecordsItCounts)
{
    outcome whole = run(stateful_model, stateful_list, "400,A\n", 1, "whole");
    int whole_run = load_run_as_given(folder.file("whole.ydfx").c_str());
    tag_sens_to_all_table whole_table;
    ASSERT_EQ(read_sensitivity_to_all(whole_run, &whole_table), 0);
    const int64_t n_saves = whole_table.n_saves;

    // every kept simulation's series equals the one-worker run's
    auto check_kept = [&](const char *name, size_t expected_entries) {
        int r = load_run_as_given(folder.file(std::string(name) + ".ydfx").c_str());
        tag_sens_to_all_table table;
        ASSERT_EQ(read_sensitivity_to_all(r, &table), 0);
        if (expected_entries) {
            EXPECT_EQ(table.entries.size(), expected_entries);
        }
        EXPECT_LT(table.entries.size(), whole_table.entries.size());
        std::vector<double> kept(n_saves), reference(n_saves);
        for (size_t k = 1; k < table.entries.size(); k++) {
            EXPECT_EQ(get_sensitivity_series(r, static_cast<int>(k), "watched", kept.data(), n_saves), n_saves);
            EXPECT_EQ(get_sensitivity_series(whole_run, static_cast<int>(k), "watched", reference.data(), n_saves),
                      n_saves);
            EXPECT_EQ(kept, reference) << name << " simulation " << k;
        }
        // one more than those kept is not in the file
        std::vector<double> none(n_saves);
        EXPECT_LT(get_sensitivity_series(r, static_cast<int>(table.entries.size()), "watched", none.data(), n_saves), 0);
    };

    {
        tag_gui_services gui = gui_services;
        gui.progress_write = [](int, const char *text) {
            if (strstr(text, "3 of")) set_stop_request(stop_asked);
        };
        services_scope<tag_gui_services> scope(gui);
        run(stateful_model, stateful_list, "400,A\n", 16, "handed");
    }
    check_kept("handed", 4);  // the base and three simulations

    // the fourth save of any simulation asks to stop, from a worker's thread
    static std::atomic<int> saves{0};
    saves = 0;
    tools_services.record_sensitivity_values = [] {
        if (++saves == 40) set_stop_request(stop_asked);
        record_and_note_thread();
    };
    run(stateful_model, stateful_list, "400,A\n", 16, "midway");
    check_kept("midway", 0);
    (void)whole;
}

// Legacy sampling draws each simulation's values as it is handed out: a stop confirmed when
// the progress reads "3 of" keeps the two records before it on any number of workers, the
// same two, and the run ends as stopped.
TEST_F(SensitivityPool, LegacyStopKeepsTheRecordsBeforeIt)
{
    tag_gui_services gui = gui_services;
    gui.progress_write = [](int, const char *text) {
        if (strstr(text, "3 of")) set_stop_request(stop_asked);
    };
    services_scope<tag_gui_services> scope(gui);
    const char *control = "9,M,-5\ndelay time=RANDOM_UNIFORM(1,6)\nresidence=RANDOM_NORMAL(4,12,8,2)\n";
    outcome one = run(stateful_model, stateful_list, control, 1, "base", run_model_refused);
    ASSERT_GE(one.block.size(), 4u);
    int32_t done = 0;
    std::memcpy(&done, one.block.data(), 4);
    EXPECT_EQ(done, 2);
    outcome many = run(stateful_model, stateful_list, control, 16, "base", run_model_refused);
    EXPECT_TRUE(many.block == one.block) << "the blocks differ";
    EXPECT_TRUE(many.on_workers);
}

// Space is reserved well past the records written; the run file keeps none of it, also
// when a stop leaves many simulations handed out and never written.
TEST_F(SensitivityPool, RunFileKeepsNoReservedSpace)
{
    auto allocated = [this] {
        struct stat st {};
        EXPECT_EQ(stat(folder.file("base.ydfx").c_str(), &st), 0);
        return std::pair<int64_t, int64_t>{512 * static_cast<int64_t>(st.st_blocks), st.st_size};
    };
    const char *control = "200,M,1234\ndelay time=RANDOM_UNIFORM(1,6)\n";
    run(stateful_model, stateful_list, control, 16);
    auto [whole_blocks, whole_size] = allocated();
    EXPECT_LT(whole_blocks, whole_size + 65536);

    static std::atomic<int> saves{0};
    saves = 0;
    tools_services.record_sensitivity_values = [] {
        if (++saves == 101 * 49 + 50) set_stop_request(stop_asked);  // in the middle of a simulation
        record_and_note_thread();
    };
    run(stateful_model, stateful_list, control, 16);
    auto [stopped_blocks, stopped_size] = allocated();
    EXPECT_LT(stopped_size, whole_size);
    EXPECT_LT(stopped_blocks, stopped_size + 65536);
}

// Records of 40 MB in all, past the stretch behind the writing that the writeback waits
// for on the disk and lets go: on 1 and 16 workers the same file, as long as the records.
TEST_F(SensitivityPool, RecordsWellPastTheWritebackStayWhole)
{
    std::vector<std::string> lines;
    constexpr int n = 500;
    for (int i = 0; i < n; i++) {
        const std::string k = std::to_string(i), before = std::to_string((i + n - 1) % n);
        lines.push_back("s" + k + "= INTEG (out" + before + " - out" + k + ", " + std::to_string(10 + i % 7) + ")");
        lines.push_back("out" + k + "= s" + k + " / residence");
    }
    for (const char *line : {"residence= 5", "INITIAL TIME = 0", "FINAL TIME = 100", "TIME STEP = 0.25", "SAVEPER = 1"})
        lines.push_back(line);
    const std::string ring = equations(lines);
    const char *control = "100,M,77\nresidence=RANDOM_UNIFORM(4,6)\n";
    outcome one = run(ring, "*LEVEL\n", control, 1);
    EXPECT_GT(one.block.size(), size_t{100} * n * 101 * 8);
    outcome many = run(ring, "*LEVEL\n", control, 16);
    EXPECT_TRUE(many.file == one.file) << "the files differ";
    EXPECT_EQ(many.messages, one.messages);
}

// The file size limit falls two and a half records into the simulations: on 1 and 16
// workers the same messages, the write failure among them, and the previous file stays.
TEST_F(SensitivityPool, ShortWriteKeepsThePreviousFile)
{
    static rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    tools_services.run_sensitivity = [](int file) {
        const tag_sens_header *h = sens_state()->header;
        const int64_t slots = 8 * (int64_t{h->n_constants} + h->n_series);
        const int64_t record = 8 * (int64_t{h->n_constants} + int64_t{h->n_series} * h->n_saves);
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(file_seek(file, 0, 2) + static_cast<int64_t>(sizeof *h) + slots +
                                           record * 5 / 2);
        setrlimit(RLIMIT_FSIZE, &low);
        int r = run_sensitivity(file);
        setrlimit(RLIMIT_FSIZE, &saved);
        return r;
    };
    auto previous = signal(SIGXFSZ, SIG_IGN);
    const char *control = "12,M,1234\ndelay time=RANDOM_UNIFORM(1,6)\n";
    write_file(folder.file("model.mdl"), stateful_model);
    write_file(folder.file("keep.lst"), stateful_list);
    write_file(folder.file("control.ysc"), control);
    std::vector<std::string> messages[2];
    for (int threads : {1, 16}) {
        write_file(folder.file("base.ydfx"), "previous");
        free_current_model();
        set_sensitivity_threads(threads);
        char *run_file = nullptr;
        EXPECT_NE(run_model_file(folder.file("model.mdl").c_str(), "base", &run_file, nullptr,
                                 folder.file("keep.lst").c_str(), folder.file("control.ysc").c_str()),
                  run_model_done);
        EXPECT_EQ(read_file(folder.file("base.ydfx")), "previous") << threads << " threads";
        for (const tag_delivered_message &m : take_delivered_messages()) messages[threads > 1].push_back(m.text);
    }
    signal(SIGXFSZ, previous);
    EXPECT_EQ(messages[1], messages[0]);
    const std::string failed = GetResourceString(msg_sens_write_failed);
    EXPECT_EQ(std::count_if(messages[1].begin(), messages[1].end(),
                            [&](const std::string &text) { return text.find(failed) != std::string::npos; }),
              1)
        << testing::PrintToString(messages[1]);
}

}  // namespace
