// The live worker: requests arriving during a run leave their flags and only the newest
// runs (over a stand-in run that waits at a gate), the base-run rule for code 0, a failed
// start, and a real live mode whose series, grown past the buffers' first size, equal a
// plain run's; the run files live runs write, also under a chosen name, the last one on
// disk once the live mode ends, and the flag of a re-run stopped by a floating-point error.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/files/classic_run_fields.h"
#include "engine/runtime/session_record.h"
#include "engine/files/live_overrides.h"
#include "engine/files/model_file_open.h"
#include "engine/files/selected_slot.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/value_caches.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/test_inputs.h"
#include "engine/runtime/live_state.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// A stand-in for the live run: records each code and, when the gate is closed, waits
// until the test opens it. Code 1 with fail_start set fails.
struct stand_in_run {
    std::mutex mutex;
    std::condition_variable changed;
    bool gate_open = true;
    bool waiting = false;
    bool fail_start = false;
    std::vector<int32_t> codes;
};
stand_in_run *stand_in = nullptr;

int32_t stand_in_command(int32_t code)
{
    std::unique_lock<std::mutex> lock(stand_in->mutex);
    stand_in->codes.push_back(code);
    stand_in->waiting = true;
    stand_in->changed.notify_all();
    stand_in->changed.wait(lock, [] { return stand_in->gate_open; });
    stand_in->waiting = false;
    if (live_state() == live_starting && stand_in->fail_start) return -1;
    return 1;
}

std::atomic<int> posted_results{0};

// Calls request_simulation as an engine worker does: it returns once its request has run.
void request_from_worker(int32_t code, tag_live_slider *slider = nullptr)
{
    std::thread caller([&] { request_simulation(code, nullptr, slider, -1); });
    caller.join();
}

class LiveRequests : public ::testing::Test {
protected:
    temp_folder folder{"livereq"};
    files_test::keep_directory directory;
    stand_in_run run;
    live_run_fn kept_command = live_run_command;
    tag_gui_services gui = gui_services;
    std::unique_ptr<services_scope<tag_gui_services>> scope;

    void SetUp() override
    {
        stand_in = &run;
        live_run_command = stand_in_command;
        gui.post_main_frame_message = [](int message, intptr_t) {
            if (message == 1026) posted_results++;
        };
        scope = std::make_unique<services_scope<tag_gui_services>>(gui);
        posted_results = 0;
        take_live_flags(0);
        set_stop_request(stop_none);
        // a model with a run name, the name the live base belongs to
        std::string path = folder.file("growth.mdl");
        write_file(path, read_file(files_test::fixture("files_settings.mdl")));
        session_use_model(open_model_file(1, 0, path.data(), session_preferences()));
        ASSERT_NE(session_model(), nullptr);
    }
    void rename_run(const char *name)
    {
        tag_model_settings *s = settings_of(session_model());
        set_settings_text(s, &model_run_request(session_model())->run_name, name, 10);
    }
    void TearDown() override
    {
        open_gate();
        if (live_mode_on()) request_simulation(live_code_stop, nullptr, nullptr, -1);
        EXPECT_EQ(wait_live_worker_ended(5000), 1);
        // the worker thread still clears the status line after its job: the services it
        // reads are restored only once it has gone
        EXPECT_EQ(stop_parked_worker(5000), 1);
        live_run_command = kept_command;
        stand_in = nullptr;
        take_live_flags(0);
        set_stop_request(stop_none);
        set_live_state(live_off);
        run_ctx->simulation_state = 0;
        series_cache_reset(nullptr, -1, 2);
        run_ctx->live_index = -1;
        reset_display_values(-1, values_drop, 0);  // a stop served by its caller keeps them
        files_test::free_run_state();
    }
    void close_gate()
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.gate_open = false;
    }
    void open_gate()
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.gate_open = true;
        run.changed.notify_all();
    }
    void wait_until_running()
    {
        std::unique_lock<std::mutex> lock(run.mutex);
        run.changed.wait(lock, [&] { return run.waiting; });
    }
    void wait_until_served()
    {
        for (int i = 0; i < 5000 && live_run_in_progress(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(live_run_in_progress());
    }
    void start()
    {
        request_from_worker(live_code_start);
        ASSERT_EQ(live_state(), live_on);
        ASSERT_EQ(take_live_flags(0), live_run_done);
        posted_results = 0;
    }
};

TEST_F(LiveRequests, RequestsDuringARunLeaveFlagsAndOnlyTheNewestRuns)
{
    start();
    tag_live_slider slider{0, {1.0}, 0};
    close_gate();
    request_simulation(0, nullptr, &slider, -1);  // from the main thread: never waits
    wait_until_running();

    slider.value = 2.0;
    request_simulation(0, nullptr, &slider, -1);  // code 0 during a run only notes the slider
    EXPECT_EQ(live_flags(), live_slider_moved);
    EXPECT_EQ(get_stop_request(), stop_none);
    request_simulation(1, nullptr, nullptr, -1);
    EXPECT_EQ(get_stop_request(), stop_at_once) << "the running one is asked to stop";
    EXPECT_EQ(live_flags(), live_slider_moved | live_request_waiting);
    request_simulation(live_code_stop, nullptr, nullptr, -1);
    EXPECT_EQ(live_flags(), live_slider_moved | live_request_waiting | live_stop_waiting);
    EXPECT_EQ(posted_results.load(), 2);

    set_stop_request(stop_none);
    open_gate();
    wait_until_served();
    // a run of code 0 never counts as a success; the slider moved on during it
    EXPECT_EQ(live_flags(), live_slider_moved | live_request_waiting | live_stop_waiting | live_run_failed);
    EXPECT_EQ(slider.last_simulated, 2.0);
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1, 0}));

    // the handler serves the stop that waited; the word is then exactly the stop's
    handle_live_results();
    EXPECT_EQ(wait_live_worker_ended(5000), 1);
    EXPECT_EQ(live_state(), live_off);
    EXPECT_EQ(run_ctx->simulation_state, 0) << "idle: the model can be checked again";
    EXPECT_EQ(live_flags(), live_stopped);
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1, 0, -1}));
}

TEST_F(LiveRequests, AWaitingRequestRunsOnceMoreWithCodeOne)
{
    start();
    close_gate();
    request_simulation(0, nullptr, nullptr, -1);
    wait_until_running();
    request_simulation(2, nullptr, nullptr, -1);
    request_simulation(3, nullptr, nullptr, -1);  // newer again: still one run after
    set_stop_request(stop_none);
    open_gate();
    wait_until_served();
    EXPECT_EQ(handle_live_results() & live_request_waiting, live_request_waiting);
    wait_until_served();
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(live_flags() & (live_run_done | live_request_waiting), live_run_done);
}

TEST_F(LiveRequests, CodeZeroWithoutABaseRunBecomesOne)
{
    start();
    request_from_worker(0);
    // a new run name forgets the base; only a run that writes results (code 1 or more,
    // successful) makes a new one
    rename_run("other");
    request_from_worker(0);
    request_from_worker(0);
    request_from_worker(0);
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1, 0, 0, 1, 0}));
    EXPECT_EQ(live_flags() & (live_run_done | live_run_failed), live_run_done | live_run_failed);
}

TEST_F(LiveRequests, AFailedStartRestoresTheStateAndEndsTheWorker)
{
    run.fail_start = true;
    run_ctx->simulation_state = 0;
    request_from_worker(live_code_start, nullptr);
    EXPECT_EQ(wait_live_worker_ended(5000), 1);
    EXPECT_EQ(live_state(), live_off);
    EXPECT_EQ(run_ctx->simulation_state, 0);
    EXPECT_EQ(live_flags() & live_start_failed, live_start_failed);
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1})) << "no other request is served";
    EXPECT_FALSE(live_run_in_progress());
}

TEST_F(LiveRequests, TheGuiEntryNeverWaitsAndEndsTheWorker)
{
    post_drevlin_request(live_code_start, nullptr);
    wait_until_served();
    ASSERT_EQ(live_state(), live_on);
    post_drevlin_request(3, nullptr);  // "signal": code 2 with a run name
    wait_until_served();
    post_drevlin_request(live_code_end_worker, nullptr);
    EXPECT_EQ(wait_live_worker_ended(5000), 1);
    EXPECT_EQ(live_state(), live_off);
    EXPECT_EQ(live_flags() & live_stopped, live_stopped);
    EXPECT_EQ(run.codes, (std::vector<int32_t>{1, 2, -1}));
}

// The real live run of a model file.
class LiveRun : public ::testing::Test {
protected:
    temp_folder folder{"liverun"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    void SetUp() override
    {
        take_live_flags(0);
        take_delivered_messages();
    }
    void TearDown() override
    {
        if (live_mode_on()) request_from_worker(live_code_stop);
        EXPECT_EQ(wait_live_worker_ended(5000), 1);
        live_run_command = run_live_command;
        series_cache_reset(nullptr, -1, 2);
        run_ctx->live_index = -1;
        reset_display_values(-1, values_drop, 0);  // a stop served by its caller keeps them
        take_live_flags(0);
        files_test::free_run_state();
        flush_memory_files(-2);  // the live runs' files, kept in memory
        model = nullptr;
    }
    // Opens a copy of the fixture, named name, as the current model.
    bool open_copy(const char *fixture, const char *name)
    {
        std::string path = folder.file(name);
        write_file(path, read_file(files_test::fixture(fixture)));
        model = open_model_file(1, 0, path.data(), session_preferences());
        session_use_model(model);
        return model != nullptr;
    }
    // The final Level of gui_fault.mdl's run file as the file table holds it (live runs
    // write theirs into memory), or as a copy of the file on disk reads (no loaded run
    // answers it).
    int copies = 0;
    double final_level(const char *run, bool on_disk)
    {
        std::string file = folder.file(std::string(run) + ".ydfx");
        if (on_disk) {
            std::string copy = folder.file("disk_" + std::to_string(++copies) + ".ydfx");
            std::error_code failed;
            if (!std::filesystem::copy_file(file, copy, failed)) return -2.0;
            file = copy;
        }
        std::vector<double> values(32), times(32);
        int64_t n = get_run_series_f64("Level", "Time", find_run(file.c_str()), values.data(), times.data());
        if (n != 11) ADD_FAILURE() << run << " gave " << n << " points";
        return n == 11 ? values[10] : -1.0;
    }
    double *run_buffer_value(const char *name)
    {
        int64_t slot = -1;
        tag_model_block *head = model_head(session_model());
        for (int64_t s = 0; s < static_cast<int64_t>(head->level_slot_count + head->aux_slot_count); s++)
            if (std::string(slot_display_name(session_model(), s)) == name) slot = s;
        return slot >= 0 && run_ctx->sess_vals ? run_ctx->sess_vals + slot : nullptr;
    }
};

int64_t stock_slot = -1;

// A paint during the first live run: it asks for the series of the live dataset.
int32_t paint_then_run(int32_t code)
{
    float *times = nullptr, *values = nullptr;
    if (live_state() == live_starting) get_var_series(stock_slot, &times, &values, -1, 0, nullptr);
    return run_live_command(code);
}

TEST_F(LiveRun, LiveSeriesPastTheFirstCapacityEqualAPlainRun)
{
    ASSERT_TRUE(open_copy("files_settings.mdl", "growth.mdl"));
    // a plain run to FINAL TIME 2 is shown first: three saves
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    ASSERT_NE(run_buffer_value("FINAL TIME"), nullptr);
    stock_slot = run_buffer_value("Stock") - run_ctx->sess_vals;
    *run_buffer_value("FINAL TIME") = 9;

    live_run_command = paint_then_run;
    request_from_worker(live_code_start);
    ASSERT_EQ(live_state(), live_on) << live_flags();
    EXPECT_EQ(live_flags() & live_run_done, live_run_done);
    ASSERT_NE(series_cache(), nullptr);
    EXPECT_TRUE(series_cache()->live_flags & live_grew) << "the buffers grew past the three saves";

    // 100 growing by a tenth a year (the model integrates by Runge-Kutta: e to the 0.1 t)
    float *times = nullptr, *values = nullptr;
    ASSERT_EQ(get_var_series(stock_slot, &times, &values, -1, 0, nullptr), 10);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(times[i], static_cast<float>(i)) << i;
        EXPECT_NEAR(values[i], 100 * std::exp(0.1 * i), 1e-5 * values[i]) << i;
    }

    // a slider move re-simulates in place: the live series follow the new growth rate
    *run_buffer_value("growth rate") = 0.2;
    request_from_worker(0);
    ASSERT_EQ(get_var_series(stock_slot, &times, &values, -1, 0, nullptr), 10);
    EXPECT_NEAR(values[9], 100 * std::exp(0.2 * 9), 1e-4 * values[9]);

    // a plain run with the same inputs, after the live mode: the same numbers
    request_from_worker(live_code_stop);
    ASSERT_EQ(live_state(), live_off);
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    int run = find_run(folder.file("Growth.ydfx").c_str());
    ASSERT_GE(run, 0);
    std::vector<double> plain(16), plain_times(16);
    ASSERT_EQ(get_run_series_f64("Stock", "Time", run, plain.data(), plain_times.data()), 10);
    EXPECT_FLOAT_EQ(values[9], static_cast<float>(plain[9]));
}

// Stock = INTEG(rate + other rate, start level) with rate 1, other rate 2 and start level =
// INITIAL(5 * 2), FINAL TIME 10 by steps of 1: the final Stock is start level + 30. A value
// put into the run buffer of the INITIAL value is worked out again by its equation; a
// slider that drives it (a test input of the slider kind, 0 to 50) holds the value set
// through the initial section, so the run starts from it; with no value set (an INITIAL
// value has none before its equation runs) it starts from the middle of the range, 25.
TEST_F(LiveRun, ASliderOnAnInitialValueHoldsItThroughTheInitialSection)
{
    ASSERT_TRUE(open_copy("classic_slider_initial.mdl", "initial.mdl"));
    // the runs apply the test inputs as the program's windows have them applied
    tag_gui_services gui = gui_services;
    gui.apply_slider_inputs = apply_test_inputs;
    services_scope<tag_gui_services> scope(gui);
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    stock_slot = run_buffer_value("Stock") - run_ctx->sess_vals;
    ASSERT_NE(run_buffer_value("start level"), nullptr);
    request_from_worker(live_code_start);
    ASSERT_EQ(live_state(), live_on) << live_flags();
    auto final_stock = [] {
        float *times = nullptr, *values = nullptr;
        int64_t n = get_var_series(stock_slot, &times, &values, -1, 0, nullptr);
        return n == 11 ? static_cast<double>(values[10]) : -1.0 * static_cast<double>(n);
    };
    EXPECT_EQ(final_stock(), 40);

    *run_buffer_value("start level") = 25;
    request_from_worker(1);
    EXPECT_EQ(final_stock(), 40) << "without a slider the INITIAL equation gives the start";

    tag_test_input_entry slider{};
    slider.function = test_input_slider;
    std::string name = "start level";
    slider.symbol = find_symbol(model, name.data(), 0);
    slider.slot = run_buffer_value("start level") - run_ctx->sess_vals;
    slider.p[1] = 50;
    live_override_set(slider);
    const struct {
        int row;
        double set, expected;
    } rows[] = {{1, 25, 55}, {2, 7.5, 37.5}, {3, 0, 30}, {4, missing_value, 55}};
    for (const auto &r : rows) {
        *run_buffer_value("start level") = r.set;
        request_from_worker(r.row == 2 ? 0 : 1);
        EXPECT_EQ(final_stock(), r.expected) << "row " << r.row;
    }
    live_overrides_clear();
    request_from_worker(1);
    EXPECT_EQ(final_stock(), 40) << "without the slider the equation rules again";
}

// The classic toolbar's run-name field, as the engine reaches it.
std::string run_field_text;
const tag_run_fields stand_in_fields = {
    [](int field, char *out, int size) {
        if (field == run_name_field) snprintf(out, static_cast<size_t>(size), "%s", run_field_text.c_str());
        else out[0] = 0;
    },
    [](int field, const char *text) {
        if (field == run_name_field) run_field_text = text;
    },
    nullptr,
};
struct run_fields_scope {
    run_fields_scope() { set_classic_run_fields(&stand_in_fields); }
    ~run_fields_scope() { set_classic_run_fields(nullptr); }
};

// Level = INTEG(10 / divisor, 0) to FINAL TIME 10 by steps of 1: 100 / divisor at the end
// (as pelgor-cli's run of the model with that divisor gives it).
TEST_F(LiveRun, LiveRunsWriteTheirRunsAndAFaultRaisesTheGraphError)
{
    ASSERT_TRUE(open_copy("gui_fault.mdl", "fault.mdl"));
    run_field_text = "Current";
    run_fields_scope fields;
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    EXPECT_EQ(final_level("Current", true), 50);
    request_from_worker(live_code_start);
    ASSERT_EQ(live_state(), live_on) << live_flags();
    EXPECT_FALSE(live_graph_error());

    // a re-run that writes results writes the live run; one in place (code 0) does not
    *run_buffer_value("divisor") = 4;
    request_from_worker(1);
    EXPECT_EQ(final_level("Current", false), 25);
    *run_buffer_value("divisor") = 8;
    request_from_worker(0);
    EXPECT_EQ(final_level("Current", false), 25);

    // a run under a chosen name writes that run to disk; the field and the model then hold
    // the old name again, and the next run writes the old run
    ASSERT_EQ(classic_set_run_name(model, "chosen"), 1);
    EXPECT_EQ(run_field_text, "chosen");
    *run_buffer_value("divisor") = 5;
    std::thread caller([] { request_simulation(2, "Current", nullptr, -1); });
    caller.join();
    EXPECT_EQ(final_level("chosen", true), 20);
    EXPECT_EQ(run_field_text, "Current");
    EXPECT_STREQ(run_request_text(model, model_run_request(model)->run_name), "Current");
    EXPECT_EQ(final_level("Current", false), 25);
    *run_buffer_value("divisor") = 10;
    request_from_worker(1);
    EXPECT_EQ(final_level("Current", false), 10);
    EXPECT_EQ(final_level("chosen", true), 20);

    // a division by zero stops the re-run: the flag is up and the run stays as it was; the
    // next re-run that gets through takes the flag down
    take_live_flags(0);
    *run_buffer_value("divisor") = 0;
    request_from_worker(1);
    EXPECT_TRUE(live_graph_error());
    EXPECT_EQ(live_flags() & (live_run_done | live_run_failed), live_run_failed);
    EXPECT_EQ(final_level("Current", false), 10);
    *run_buffer_value("divisor") = 2;
    request_from_worker(0);
    EXPECT_FALSE(live_graph_error()) << "a re-run in place gets through too";
    *run_buffer_value("divisor") = 0;
    request_from_worker(0);
    EXPECT_TRUE(live_graph_error());
    request_from_worker(live_code_stop);
    EXPECT_FALSE(live_graph_error()) << "the live mode is over";
}

// Level = INTEG(10 / divisor, 0) to FINAL TIME 10: the live runs write into memory; once
// the live mode has ended the last one is on disk, and the loaded run reads it still.
TEST_F(LiveRun, TheLastLiveRunIsOnDiskOnceTheLiveModeEnds)
{
    ASSERT_TRUE(open_copy("gui_fault.mdl", "fault.mdl"));
    ASSERT_EQ(start_simulation_command(sim_command_simulate, 0, 1, 0), 1);
    request_from_worker(live_code_start);
    ASSERT_EQ(live_state(), live_on) << live_flags();
    *run_buffer_value("divisor") = 4;
    request_from_worker(1);

    request_from_worker(live_code_stop);
    ASSERT_EQ(wait_live_worker_ended(5000), 1);
    EXPECT_EQ(file_exists(folder.file("Current.ydfx").c_str(), 0), 1) << "on disk, no longer in memory";
    EXPECT_EQ(final_level("Current", true), 25);
    EXPECT_EQ(final_level("Current", false), 25) << "the loaded run reads the file written";

    // the next live mode starts over the file on disk
    request_from_worker(live_code_start);
    ASSERT_EQ(live_state(), live_on) << live_flags();
    *run_buffer_value("divisor") = 10;
    request_from_worker(1);
    request_from_worker(live_code_stop);
    ASSERT_EQ(wait_live_worker_ended(5000), 1);
    EXPECT_EQ(final_level("Current", true), 10);
}

}  // namespace

namespace {

// The slot a sketch shows for a variable, and the type the live sliders see while test
// inputs drive slots.
TEST_F(LiveRun, SelectedSlotAndSliderTypes)
{
    std::string path = folder.file("growth.mdl");
    write_file(path, read_file(files_test::fixture("files_settings.mdl")));
    model = open_model_file(1, 0, path.data(), session_preferences());
    ASSERT_NE(model, nullptr);
    auto symbol = [&](const char *name) {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    };
    const uint32_t rate = symbol("growth rate"), stock = symbol("Stock"), inflow = symbol("inflow");
    ASSERT_NE(rate, 0u);
    int64_t slot = -1;
    tag_selected_elements chosen{};
    EXPECT_EQ(selected_value_slot(model, rate, &slot, &chosen), CONSTANT);
    EXPECT_EQ(slot, sym_entry(model, rate)->first_slot);
    EXPECT_EQ(chosen.n_dims, 0);
    EXPECT_EQ(chosen.symbol, rate);

    tag_model_block *head = model_head(model);
    int64_t n = static_cast<int64_t>(head->level_slot_count + head->aux_slot_count);
    std::vector<uint8_t> shown(static_cast<size_t>(n), 0);
    shown[static_cast<size_t>(sym_entry(model, stock)->first_slot)] = 1;  // only Stock is on the view
    int64_t rate_slot = sym_entry(model, rate)->first_slot, inflow_slot = sym_entry(model, inflow)->first_slot;
    find_or_add_test_input(inflow, inflow_slot)->function = test_input_ramp;
    ASSERT_EQ(rebuild_test_input_marks(n, head->slot_types, shown.data()), 1);
    const struct {
        int row;
        uint32_t symbol;
        int expected;
    } rows[] = {
        {1, inflow, 8},  // driven by a ramp: no slider
        {2, rate, 8},    // not on the view and driven by nothing
        {3, stock, selected_value_slot(model, stock, &slot, nullptr)},  // shown: its own type
    };
    for (const auto &r : rows) EXPECT_EQ(slider_value_type(model, r.symbol, &slot), r.expected) << "row " << r.row;
    find_or_add_test_input(rate, rate_slot)->function = test_input_slider;
    ASSERT_EQ(rebuild_test_input_marks(n, head->slot_types, shown.data()), 1);
    EXPECT_EQ(slider_value_type(model, rate, &slot), CONSTANT) << "a slider holds it";
    clear_test_inputs();
}

}  // namespace
