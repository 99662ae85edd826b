// The display-run list: adding runs (names, places, refusals), reordering, toggling and
// removing entries with the list range, re-attaching entries to loaded runs, re-basing
// names after the model folder changed, the name table of the output tools, and the
// message counts a load leaves: the caller's, and those other threads made meanwhile.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_section.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/tests/run_files_fixture.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class DisplayRuns : public RunFiles {
protected:
    files_test::keep_directory keep;
    tag_model_settings *s = nullptr;
    uint8_t saved_position = session_preferences().new_run_position;

    static void SetUpTestSuite()
    {
        SlotsModel::SetUpTestSuite();
        files_test::start_engine_parts();
    }
    void SetUp() override
    {
        RunFiles::SetUp();
        read_model_settings(model, "", "", 0, 0);
        s = settings_of(model);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(set_model_directory(folder.string().c_str(), 0, session_preferences()), 1);
        set_preference(&tag_engine_preferences::new_run_position, 0);
        take_delivered_messages();
    }
    void TearDown() override
    {
        set_preference(&tag_engine_preferences::new_run_position, saved_position);
        RunFiles::TearDown();
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < display_run_count(s); i++)
            out.emplace_back(settings_heap_text(s, display_run_entry(s, i)->name));
        return out;
    }
    // Adds runs a, b, c ... (files written first), each at the end of the list.
    void add_runs(const std::vector<std::string> &bases)
    {
        for (const std::string &b : bases) {
            write_standard_run(b + ".ydfx");
            ASSERT_EQ(add_display_run(model, display_run_last, b.c_str(), 1, 0), 1) << b;
        }
    }
    tag_model_state_fields *state() { return model_state_fields(s); }
};

using names_t = std::vector<std::string>;

TEST_F(DisplayRuns, NameGetsTheRunExtensionAndSameNameReplacesInPlace)
{
    add_runs({"a", "base", "c"});
    EXPECT_EQ(names(), (names_t{"a.ydfx", "base.ydfx", "c.ydfx"}));
    tag_display_run_entry *e = display_run_entry(s, 1);
    EXPECT_EQ(run_kind(e->run_index), 'R');
    // the standard run is saved at 0..4 with five points
    EXPECT_EQ(double{e->start}, 0);
    EXPECT_EQ(double{e->end}, 4);
    EXPECT_EQ(double{e->step}, 1);
    EXPECT_EQ(double{state()->range_start}, 0);
    EXPECT_EQ(double{state()->range_end}, 4);
    EXPECT_FALSE(state()->range_invalid);

    // listed already: position -1 changes nothing, whatever the case of the name
    EXPECT_EQ(add_display_run(model, display_run_if_new, "BASE.ydfx  \t\n", 1, 0), 0);
    EXPECT_EQ(display_run_count(s), 3);

    // the same file again with its extension takes the old entry's place
    int old_serial = display_run_entry(s, 1)->serial;
    ASSERT_EQ(add_display_run(model, display_run_by_rule, "base.ydfx", 1, 0), 1);
    EXPECT_EQ(names(), (names_t{"a.ydfx", "base.ydfx", "c.ydfx"}));
    e = display_run_entry(s, 1);
    EXPECT_EQ(run_kind(e->run_index), 'R');
    EXPECT_NE(e->serial, old_serial) << "the old run was unloaded and the file loaded anew";
}

TEST_F(DisplayRuns, PositionChoosesTheIndex)
{
    add_runs({"a", "b", "c"});
    write_standard_run("d.ydfx");
    write_standard_run("e.ydfx");
    write_standard_run("f.ydfx");
    set_preference(&tag_engine_preferences::new_run_position, 1);
    ASSERT_EQ(add_display_run(model, display_run_by_rule, "d", 1, 0), 1);
    EXPECT_EQ(names()[0], "d.ydfx");
    ASSERT_EQ(add_display_run(model, display_run_last, "e", 1, 0), 1);
    EXPECT_EQ(names()[4], "e.ydfx");
    set_preference(&tag_engine_preferences::new_run_position, 0);
    ASSERT_EQ(add_display_run(model, display_run_first, "f", 1, 0), 1);
    EXPECT_EQ(names(), (names_t{"f.ydfx", "d.ydfx", "a.ydfx", "b.ydfx", "c.ydfx", "e.ydfx"}));
    EXPECT_EQ(state()->selected_count, 0);
}

// The preference counts places from 1; a place beyond the list's end appends, and an entry
// read again keeps its place whatever the preference says.
TEST_F(DisplayRuns, TheNewRunPlaceCountsFromOne)
{
    add_runs({"a", "b", "c"});
    write_standard_run("d.ydfx");
    write_standard_run("e.ydfx");
    set_preference(&tag_engine_preferences::new_run_position, 3);
    ASSERT_EQ(add_display_run(model, display_run_by_rule, "d", 1, 0), 1);
    EXPECT_EQ(names(), (names_t{"a.ydfx", "b.ydfx", "d.ydfx", "c.ydfx"}));
    set_preference(&tag_engine_preferences::new_run_position, 9);
    ASSERT_EQ(add_display_run(model, display_run_by_rule, "e", 1, 0), 1);
    set_preference(&tag_engine_preferences::new_run_position, 1);
    ASSERT_EQ(add_display_run(model, display_run_by_rule, "c", 1, 0), 1);
    EXPECT_EQ(names(), (names_t{"a.ydfx", "b.ydfx", "d.ydfx", "c.ydfx", "e.ydfx"}));
}

TEST_F(DisplayRuns, RefusedRunsLeaveTheListAsItWas)
{
    files_test::loud loud;
    std::vector<std::string> bases;
    for (int i = 0; i < 16; i++) bases.push_back("r" + std::to_string(i));
    add_runs(bases);
    take_delivered_messages();
    write_standard_run("extra.ydfx");
    EXPECT_EQ(add_display_run(model, display_run_last, "extra", 0, 0), 0);
    auto messages = take_delivered_messages();
    ASSERT_EQ(files_test::count_delivered(messages, 1921), 1);
    EXPECT_NE(messages.front().text.find("16"), std::string::npos) << messages.front().text;
    EXPECT_EQ(display_run_count(s), 16);

    const char *fifteen[15];
    std::vector<std::string> keep(bases.begin() + 1, bases.end());
    for (int i = 0; i < 15; i++) {
        keep[i] += ".ydfx";
        fifteen[i] = keep[i].c_str();
    }
    ASSERT_EQ(set_display_runs(model, display_runs_remove, fifteen, 15), 1);
    EXPECT_EQ(names(), (names_t{"r0.ydfx"}));

    EXPECT_EQ(add_display_run(model, display_run_last, "nowhere", 0, 0), 0);
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 1922), 1);
    EXPECT_EQ(add_display_run(model, display_run_last, "nowhere", 1, 0), 0);
    EXPECT_TRUE(take_delivered_messages().empty()) << "quiet suppresses every message";
    EXPECT_EQ(names(), (names_t{"r0.ydfx"}));
}

// A simulation run has no title: its file is named once, and no empty title follows.
TEST_F(DisplayRuns, ALoadedRunIsNamedOnce)
{
    files_test::loud loud;
    set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the classic road says what it loaded
    write_standard_run("base.ydfx");
    ASSERT_EQ(add_display_run(model, display_run_last, "base", 0, 0), 1);
    std::vector<std::string> said;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.text.find("Loaded") != std::string::npos) said.push_back(m.text);
    EXPECT_EQ(said, names_t{"Loaded base.ydfx"});
}

TEST_F(DisplayRuns, ReorderToggleAndRemove)
{
    add_runs({"a", "b", "c"});
    const char *swap[] = {"b.ydfx", "a.ydfx"};
    ASSERT_EQ(set_display_runs(model, display_runs_front, swap, 2), 1);
    EXPECT_EQ(names(), (names_t{"b.ydfx", "a.ydfx", "c.ydfx"}));
    EXPECT_EQ(state()->selected_count, 2);

    // toggling: an entry inside the block leaves it, one outside joins it
    const char *a[] = {"a.ydfx"}, *c[] = {"c.ydfx"};
    ASSERT_EQ(set_display_runs(model, display_runs_toggle, a, 1), 1);
    EXPECT_EQ(state()->selected_count, 1);
    ASSERT_EQ(set_display_runs(model, display_runs_toggle, c, 1), 1);
    EXPECT_EQ(names(), (names_t{"b.ydfx", "c.ydfx", "a.ydfx"}));
    EXPECT_EQ(state()->selected_count, 2);

    // reordering compares exactly; removing without regard to case
    {
        files_test::loud loud;
        const char *upper[] = {"A.YDFX"};
        take_delivered_messages();
        EXPECT_EQ(set_display_runs(model, 3, upper, 1), 0);
        set_display_runs(model, display_runs_front, upper, 1);
        bool lost = false;
        for (auto &m : take_delivered_messages()) lost |= m.text.find("Lost the run A.YDFX") != std::string::npos;
        EXPECT_TRUE(lost);
        EXPECT_EQ(names(), (names_t{"b.ydfx", "c.ydfx", "a.ydfx"}));
        int run = display_run_entry(s, 2)->run_index;
        ASSERT_EQ(set_display_runs(model, display_runs_remove, upper, 1), 1);
        EXPECT_EQ(names(), (names_t{"b.ydfx", "c.ydfx"}));
        EXPECT_EQ(run_kind(run), 0) << "its run was unloaded";
    }
    EXPECT_EQ(set_display_runs(model, display_runs_front, nullptr, 0), 0);

    const char *rest[] = {"b.ydfx", "c.ydfx"};
    ASSERT_EQ(set_display_runs(model, display_runs_remove, rest, 2), 1);
    EXPECT_EQ(display_run_count(s), 0);
    EXPECT_EQ(state()->selected_count, 0);
    EXPECT_EQ(double{state()->range_start}, 0);
    EXPECT_EQ(double{state()->range_end}, 100);
    EXPECT_EQ(double{state()->range_step}, 1);
    EXPECT_TRUE(state()->range_invalid);
    // the shown window is clamped into the fallback range
    EXPECT_EQ(settings_value<double>(s, settings_axis_start_byte), 0);
    EXPECT_EQ(settings_value<double>(s, settings_axis_end_byte), 4);
}

TEST_F(DisplayRuns, RangeCombinesEntriesAndWidensTheWindow)
{
    write_run("short.ydfx", {0, 2, 4}, {});
    write_run("long.ydfx", {2, 4, 6, 8, 10}, {});
    ASSERT_EQ(add_display_run(model, display_run_last, "short", 1, 0), 1);
    EXPECT_EQ(settings_value<double>(s, settings_axis_start_byte), 0);
    EXPECT_EQ(settings_value<double>(s, settings_axis_end_byte), 4);
    EXPECT_EQ(settings_value<double>(s, settings_current_time_byte), 4);
    EXPECT_EQ(double{display_run_entry(s, 0)->step}, 2);

    ASSERT_EQ(add_display_run(model, display_run_last, "long", 1, 0), 1);
    EXPECT_EQ(double{state()->range_start}, 0);
    EXPECT_EQ(double{state()->range_end}, 10);
    EXPECT_EQ(double{state()->range_step}, 2) << "the first entry's step";
    // the window reaches out to the new end; value time moved with it
    EXPECT_EQ(settings_value<double>(s, settings_axis_end_byte), 10);
    EXPECT_EQ(settings_value<double>(s, settings_current_time_byte), 10);
}

TEST_F(DisplayRuns, RelinkReattachesOrDropsEntries)
{
    add_runs({"a", "b"});
    int ia = display_run_entry(s, 0)->run_index;
    int ib = display_run_entry(s, 1)->run_index;
    unload_run(ia);
    unload_run(ib);
    std::filesystem::remove(path("b.ydfx"));
    relink_display_runs(s);
    EXPECT_EQ(names(), (names_t{"a.ydfx"}));
    tag_display_run_entry *e = display_run_entry(s, 0);
    EXPECT_EQ(run_kind(e->run_index), 'R');
    tag_run_rec *r = get_run(e->run_index);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(static_cast<int16_t>(run_serial_of(r)), e->serial);
    release_run(r);
}

TEST_F(DisplayRuns, NamesFollowTheModelFolderAndReachTheOutputTools)
{
    session_use_model(model);
    const char *names_out[16] = {};
    char kinds[16] = {};
    {
        files_test::loud loud;
        EXPECT_EQ(collect_display_run_names(model, 0, names_out, kinds), 0);
        EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 1927), 1);
    }
    add_runs({"a"});
    std::filesystem::create_directories(folder / "sub");
    ASSERT_EQ(set_model_directory((folder / "sub").string().c_str(), 0, session_preferences()), 1);
    rebase_display_run_names(s);
    std::string name = names()[0];
    EXPECT_NE(name, "a.ydfx");
    EXPECT_TRUE(std::filesystem::equivalent(name[0] == '/' ? std::filesystem::path(name) : folder / "sub" / name,
                                            path("a.ydfx")))
        << name;

    ASSERT_EQ(collect_display_run_names(model, 1, names_out, kinds), 1);
    EXPECT_EQ(kinds[0], 'R');
    EXPECT_TRUE(std::filesystem::equivalent(
        names_out[0][0] == '/' ? std::filesystem::path(names_out[0]) : folder / "sub" / names_out[0], path("a.ydfx")));
}

// A load puts the message counts back when it is done (loading checks the run's own model
// copy, which resets them): the warning its caller counted before stays, and so does every
// warning another thread counts while the loads run. (Warnings: another thread's errors
// would fail the loads, which read the error count.)
TEST_F(DisplayRuns, LoadingKeepsTheCallersCountsAndThoseOtherThreadsMakeMeanwhile)
{
    add_runs({"a"});
    session_clear_message_counts();
    report(0, msg_warning, "the caller's warning");
    ASSERT_EQ(session_message_count(msg_warning), 1);

    constexpr int others = 300;
    std::atomic<bool> started{false}, done{false};
    std::thread counter([&] {
        started = true;
        for (int i = 0; i < others; ++i) {
            report(0, msg_warning, "another thread's warning %d", i);
            if (i % 10 == 0) std::this_thread::yield();
        }
        done = true;
    });
    while (!started) std::this_thread::yield();
    int loads = 0, loaded = 0;
    while (!done || loads < 3) {
        loaded += add_display_run(model, display_run_by_rule, "a.ydfx", 1, 0);
        ++loads;
    }
    counter.join();
    EXPECT_EQ(loaded, loads);
    EXPECT_EQ(session_message_count(msg_warning), 1 + others) << loads << " loads";
}

}  // namespace
