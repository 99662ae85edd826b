// The save step: the change maps shared by eight records, records that store only what
// changed, stop requests, the clamp of the final save, a results lock that cannot be had
// and memory that runs out.
#include "engine/sim/save_values.h"

#include <atomic>
#include <cfloat>
#include <cstdio>
#include <thread>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_ids.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

using SaveValues = RunModel;

TEST_F(SaveValues, EightRecordsShareAMapAndTheNinthStartsANewOne)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("FINAL TIME") = 4;  // saves at 0, 0.5, ... 4
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(record_count(), 9);
    EXPECT_EQ(run_ctx->n_saved, 3) << "Time, stock and growth";
    std::vector<save_record *> records;
    for (save_record *r = run_ctx->save_head; r; r = r->next) records.push_back(r);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(records[i]->change_bit, 1u << i) << i;
        EXPECT_EQ(records[i]->change_map, records[0]->change_map) << i;
    }
    EXPECT_EQ(records[8]->change_bit, 1u);
    EXPECT_NE(records[8]->change_map, records[0]->change_map);
    EXPECT_EQ(records[0]->change_map[0], 0xFF) << "every value changed at every save";
    EXPECT_EQ(records[8]->change_map[2], 0x01);
    EXPECT_EQ(run_ctx->save_tail, records[8]);
    EXPECT_EQ(records[8]->next, nullptr);
}

TEST_F(SaveValues, RecordsStoreOnlyTheValuesThatChanged)
{
    // With growth rate 0 only TIME changes after the first save, which stores every saved
    // value (they were missing before initialisation).
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("growth rate") = 0;
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(record_count(), 5);
    save_record *first = run_ctx->save_head;
    EXPECT_EQ(first->change_map[0], 0x1F) << "TIME at every save";
    EXPECT_EQ(first->change_map[1], 0x01) << "stock only at the first";
    EXPECT_EQ(first->change_map[2], 0x01) << "growth only at the first";
    EXPECT_EQ(std::vector<double>(first->values, first->values + 3), (std::vector<double>{0, 100, 0}));
    EXPECT_EQ(first->next->values[0], 0.5);
    EXPECT_TRUE(series_near(saved("stock"), {100, 100, 100, 100, 100}, 0));
}

// The progress lines a run gave, with their codes.
std::vector<std::pair<int, std::string>> progress_lines;
void record_progress(int code, const char *text) { progress_lines.emplace_back(code, text ? text : ""); }

// Every save shows TIME on the first progress line (with a Stop button, thinned out by
// the window); a silent run (a live re-run) shows nothing.
TEST_F(SaveValues, EverySaveShowsTimeUnlessTheRunIsSilent)
{
    tag_gui_services gui = gui_services;
    gui.progress_write = record_progress;
    services_scope<tag_gui_services> scope(gui);
    ASSERT_TRUE(load_file("run_growth.mdl"));
    progress_lines.clear();
    ASSERT_EQ(run(), 0);
    std::vector<std::pair<int, std::string>> expected;
    for (double time : {0.0, 0.5, 1.0, 1.5, 2.0}) {
        char text[40];
        snprintf(text, sizeof text, GetResourceString(msg_progress_time), time);
        expected.emplace_back(-1, text);
    }
    EXPECT_EQ(progress_lines, expected);
    end_run();  // the next run sets up its own

    progress_lines.clear();
    run_ctx->silent_run = 1;
    EXPECT_EQ(run(), 0);
    run_ctx->silent_run = 0;
    EXPECT_TRUE(progress_lines.empty());
}

TEST_F(SaveValues, StopRequestsSeenByTheSaveStep)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    set_quiet_messages(1);  // a question is answered Yes: end after this save
    const struct {
        int row;
        int request;
        int result;
        int records;      // records in the chain afterwards
        int request_after;
    } rows[] = {
        {1, 0, 0, 1, 0},
        {2, 2, 1, 2, 0},   // the save is made, the run ends after it
        {3, 3, -1, 2, 3},  // no save; the request stays for the caller
        {4, 1, 1, 3, 0},   // asked: Yes
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        set_stop_request(r.request);
        run_ctx->value_vector[0] += 1;  // something to save
        EXPECT_EQ(save_step(0), r.result);
        EXPECT_EQ(record_count(), r.records);
        EXPECT_EQ(get_stop_request(), r.request_after);
    }
    set_quiet_messages(0);
    set_stop_request(0);
}

TEST_F(SaveValues, FinalSaveClampsIntoTheFloatRange)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    *value_of("stock") = 1e300;
    *value_of("growth") = -1e300;
    EXPECT_EQ(save_step(1), 0);
    EXPECT_EQ(saved("stock"), std::vector<double>{FLT_MAX});
    EXPECT_EQ(saved("growth"), std::vector<double>{-FLT_MAX});
}

TEST_F(SaveValues, NothingChangedStoresTimeAndSaysSo)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    ASSERT_EQ(save_step(0), 0);
    ASSERT_EQ(save_step(0), 0);
    EXPECT_EQ(texts_of_kind(msg_box_internal).size(), 1u);
    EXPECT_EQ(run_ctx->save_tail->change_map[0] & run_ctx->save_tail->change_bit, 2);
    EXPECT_EQ(run_ctx->save_tail->values[0], run_ctx->value_vector[0]);
}

TEST_F(SaveValues, BusyResultsLockSkipsTheSaveAndMarksTheRun)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    run_ctx->save_lost = 0;
    // The holder keeps the lock until the save has given up, however slow the machine.
    std::atomic<bool> locked{false}, save_done{false};
    std::thread holder([&] {
        pthread_mutex_lock(&GV.run_values_mutex);
        locked = true;
        while (!save_done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pthread_mutex_unlock(&GV.run_values_mutex);
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(save_step(0), 0) << "the run goes on";
    save_done = true;
    holder.join();
    EXPECT_EQ(run_ctx->save_head, nullptr);
    EXPECT_EQ(run_ctx->save_lost, 1);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(9481, run_ctx->time)});
    run_ctx->save_lost = 0;
}

TEST_F(SaveValues, MemoryRunningOutEndsTheRunAndFreesTheChain)
{
    // Saves go on with the next system allocation set to fail; the save that needs a new
    // pool chunk gets none: 1027, the chain is freed and the run ends.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    ASSERT_EQ(save_step(0), 0);
    memory_fail_nth_allocation(1);
    int result = 0;
    for (int i = 0; i < 1000 && result == 0; i++) {
        run_ctx->value_vector[0] += 1;
        result = save_step(0);
    }
    memory_fail_nth_allocation(0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(run_ctx->save_head, nullptr);
    EXPECT_EQ(run_ctx->save_pool, nullptr);
    EXPECT_EQ(texts_of_kind(msg_box_error), std::vector<std::string>{numbered(1027)});
}

}  // namespace
