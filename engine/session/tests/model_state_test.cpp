// Making models current, the derived workbench and time-base variables, graph-set release
// and the remembered model path.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/files/graph_sets.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_commit.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/model/model_check.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

const char *model_text =
    "{UTF-8}\n"
    "alpha= 1\n\t~\t\n\t~\t\t|\n\n"
    "beta= alpha\n\t~\t\n\t~\t\t|\n\n"
    "curve(\n\t[(0,0)-(1,1)],(0,0),(1,1))\n\t~\t\n\t~\t\t|\n\n"
    "********************************************************\n\t.Control\n"
    "********************************************************~\n\t\t\n\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n";

class ModelState : public session_test::session_fixture {
protected:
    temp_folder folder{"mstate"};
    files_test::keep_directory directory;

    void TearDown() override
    {
        // the tests leave the engine as they found it: no current model
        set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
        model_hnd empty = session_model();
        session_use_model(nullptr);
        free_model(empty, 0);
        take_delivered_messages();
        session_fixture::TearDown();
    }
    model_hnd load(uint8_t ownership)
    {
        std::string path = folder.file("m.mdl");
        write_file(path, model_text);
        model_hnd before = session_model();  // the reader may make its model current
        model_hnd model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        EXPECT_NE(model, nullptr);
        if (!settings_of(model)) read_model_settings(model, "", "", 0, 0);
        model_state_fields(settings_of(model))->ownership = ownership;
        session_use_model(before);
        return model;
    }
    static uint32_t sym(model_hnd model, const char *name) { return find_symbol(model, scratch_strdup(name), 0); }
    static tag_model_state_fields *state(model_hnd model) { return model_state_fields(settings_of(model)); }
    // Flags every variable that could be the workbench variable as deleted, except keep.
    static void delete_candidates(model_hnd model, const char *keep)
    {
        const int kinds[] = {LEVEL, AUXILIARY, DATA_RAW, EXG, CONSTANT, UNCHANGABLE_CONSTANT, INITIAL};
        uint32_t kept = keep ? sym(model, keep) : 0;
        tag_model_block *m = model_head(model);
        for (int32_t i = 0; i < m->symbol_count; ++i) {
            tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
            if (!e || m->sorted_symbols[i] == kept) continue;
            for (int k : kinds)
                if (e->type == k) e->flags |= sym_flag_delete;
        }
    }
};

TEST_F(ModelState, EmptyModelWhenNoneAndOwnershipDecidesFreeing)
{
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(session_model(), nullptr);
    EXPECT_EQ(state(session_model())->ownership, 2);
    EXPECT_EQ(view_change_check, nullptr);

    // a window's model outlives its time as current model; with its graph set
    model_hnd owned_by_window = load(0);
    int window_set = new_tool_set_entry(0, nullptr, owned_by_window);
    model_head(owned_by_window)->tool_entry = static_cast<uint8_t>(window_set);
    int window;
    set_current_model(owned_by_window, &window, 0, nullptr, nullptr);
    EXPECT_EQ(session_model(), owned_by_window);
    EXPECT_EQ(state(owned_by_window)->sketch_window, &window);
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_NE(session_model(), owned_by_window);
    ASSERT_NE(model_head(owned_by_window), nullptr);
    EXPECT_FALSE(graph_set_at(window_set)->free);

    // an engine-owned model is freed when replaced, and its graph set goes with it
    model_hnd engine_owned = load(3);
    int engine_set = new_tool_set_entry(0, nullptr, engine_owned);
    model_head(engine_owned)->tool_entry = static_cast<uint8_t>(engine_set);
    set_current_model(engine_owned, nullptr, 0, nullptr, nullptr);
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_TRUE(graph_set_at(engine_set)->free);

    free_model(owned_by_window, 0);
    EXPECT_TRUE(graph_set_at(window_set)->free);
}

TEST_F(ModelState, SameWindowKeepsValueCaches)
{
    model_hnd model = load(0);
    int window, other;
    set_current_model(model, &window, 0, nullptr, nullptr);
    EXPECT_EQ(state(model)->values_reset, 1);

    state(model)->values_reset = 0;
    set_current_model(model, &window, 0, nullptr, nullptr);
    EXPECT_EQ(state(model)->values_reset, 0);
    ASSERT_NE(model_head(model), nullptr);  // the current model is never freed for itself

    set_current_model(model, &other, 0, nullptr, nullptr);
    EXPECT_EQ(state(model)->values_reset, 1);

    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    free_model(model, 0);
}

// Run buffers are images of the arrays of the model they were made from: a model freed
// while current without making another current leaves them behind, and the next model
// must not start its runs from them (a smaller model would be read past its end).
TEST_F(ModelState, RunBuffersOfAFreedModelAreDroppedWhenAnotherBecomesCurrent)
{
    std::string path = folder.file("growth.mdl");
    write_file(path, test_support::read_file(files_test::fixture("files_settings.mdl")));
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "growth_run", &run_file), run_model_done);
    ASSERT_NE(run_ctx->sess_vals, nullptr);
    model_hnd ran = session_model();
    session_use_model(nullptr);
    free_model(ran, 0);

    model_hnd model = load(3);
    set_current_model(model, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(run_ctx->sess_vals, nullptr);
}

// What a window shows of a model's run-buffer values: only while the buffers are images of
// the model's arrays as they are; a window that closes the model frees them with it.
TEST_F(ModelState, RunBufferValuesAreTheModelsOnlyWhileItsArraysLastAndGoWithIt)
{
    std::string path = folder.file("growth.mdl");
    write_file(path, test_support::read_file(files_test::fixture("files_settings.mdl")));
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "growth_run", &run_file), run_model_done);
    model_hnd ran = session_model();
    ASSERT_NE(run_buffer_values(ran), nullptr);
    EXPECT_EQ(run_buffer_values(ran), run_ctx->sess_vals);

    model_hnd other = load(3);
    EXPECT_EQ(run_buffer_values(other), nullptr) << "another model's buffers";
    check_model(ran, 1, 0);
    EXPECT_EQ(run_buffer_values(ran), nullptr) << "a check made its arrays again";
    EXPECT_NE(run_ctx->sess_vals, nullptr) << "a check frees nothing";

    ASSERT_EQ(alloc_run_buffers(ran, 0, 0), 1);
    session_forget_model(other);
    EXPECT_NE(run_buffer_values(ran), nullptr) << "another model closed";
    session_forget_model(ran);
    EXPECT_EQ(run_ctx->sess_vals, nullptr);
    free_model(other, 0);
    free_model(ran, 0);
}

TEST_F(ModelState, WorkbenchVariableSkipsDeletedAndLookups)
{
    set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the classic road: the engine keeps the workbench variable
    model_hnd model = load(0);
    delete_candidates(model, "beta");
    set_current_model(model, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(model_workbench(model)->sym_off, sym(model, "beta"));
    const char *saved = settings_heap_text(settings_of(model), settings_lines(settings_of(model))->workbench_name);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved, "beta");

    // the saved text wins over the first candidate
    set_settings_text(settings_of(model), &settings_lines(settings_of(model))->workbench_name, "alpha", 0);
    refresh_model_state();
    EXPECT_EQ(model_workbench(model)->sym_off, sym(model, "alpha"));

    // only lookups left: no workbench variable and a warning
    set_settings_text(settings_of(model), &settings_lines(settings_of(model))->workbench_name, "", 0);
    delete_candidates(model, nullptr);
    take_delivered_messages();
    refresh_model_state();
    EXPECT_EQ(model_workbench(model)->sym_off, 0u);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1945));

    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    free_model(model, 0);
}

TEST_F(ModelState, TimeBaseFallsBackToTime)
{
    model_hnd model = load(0);
    tag_model_settings *s = settings_of(model);
    uint32_t *name = settings_field<uint32_t>(s, settings_time_base_name_byte);
    struct {
        int row;
        const char *time_base;
        bool make_time_base;
        const char *expected;
    } cases[] = {
        {1, nullptr, false, "Time"},
        {2, "alpha", false, "Time"},  // a constant is no time base
        {3, "nothing", false, "Time"},
        {4, "alpha", true, "alpha"},
    };
    for (const auto &c : cases) {
        set_settings_text(s, name, c.time_base, 0);
        if (c.make_time_base) sym_entry(model, sym(model, "alpha"))->type = TIME_BASE;
        resolve_time_base_variable(model);
        EXPECT_EQ(state(model)->time_base_symbol, sym(model, c.expected)) << "row " << c.row;
    }
    free_model(model, 0);
}

TEST_F(ModelState, SaveChangedToolSetsWithoutAskingFreesOnlyToolSets)
{
    int tools_only = new_tool_set_entry(0, "tools.ygf", nullptr);
    int changed = new_tool_set_entry(0, nullptr, nullptr);
    graph_set_at(tools_only)->state = -1;
    graph_set_at(changed)->state = 1;
    model_hnd model = load(0);
    int owned = new_tool_set_entry(0, nullptr, model);
    graph_set_at(owned)->state = -1;

    EXPECT_EQ(save_changed_tool_sets(0), 1);
    EXPECT_TRUE(graph_set_at(tools_only)->free);
    EXPECT_FALSE(graph_set_at(changed)->free);
    EXPECT_FALSE(graph_set_at(owned)->free);

    release_graph_set(changed);
    release_graph_set(owned);
    free_model(model, 0);
}

TEST_F(ModelState, NewToolSetEntryIsEmptyWithName)
{
    model_hnd model = load(0);
    int index = new_tool_set_entry(0, "graphs.ygd", model);
    ASSERT_GT(index, 0);
    tag_graph_set *set = graph_set_at(index);
    EXPECT_FALSE(set->free);
    EXPECT_EQ(set->owner, model);
    EXPECT_EQ(set->count, 0);
    EXPECT_EQ(set->state, 0);
    EXPECT_NE(set->heap, nullptr);
    EXPECT_NE(set->heap2, nullptr);
    ASSERT_NE(graph_set_file_name(set), nullptr);
    EXPECT_STREQ(graph_set_file_name(set), "graphs.ygd");
    release_graph_set(index);
    free_model(model, 0);
}

TEST_F(ModelState, ModelPathText)
{
    model_hnd model = load(0);
    struct {
        int row;
        const char *path;
        const char *expected;
    } cases[] = {
        {1, nullptr, ""},
        {2, "/tmp/x/model.mdl", "/tmp/x/model.mdl"},
        {3, "/tmp/x/model", "/tmp/x/model.ymf"},
    };
    for (const auto &c : cases) {
        set_current_model(model, nullptr, 0, nullptr, c.path);
        EXPECT_STREQ(model_path_text(0), c.expected) << "row " << c.row;
    }
    std::string in_folder = folder.file("model.mdl");
    set_current_model(model, nullptr, 0, in_folder.c_str(), in_folder.c_str());
    EXPECT_STREQ(model_path_text(1), "model.mdl");
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_STREQ(model_path_text(0), "");
    free_model(model, 0);
}

TEST_F(ModelState, ModelPathWithSuffix)
{
    model_hnd model = load(0);
    struct {
        int row;
        const char *path, *suffix, *expected;
    } cases[] = {
        {1, "/tmp/x/model.mdl", "trace.tab", "/tmp/x/model_trace.tab"},
        {2, "/tmp/x/run.ydfx", "a", "/tmp/x/run_a"},
        {3, "/tmp/x/model", "b.txt", "/tmp/x/model_b.txt"},
        {4, "/tmp/x.dd/m", "c", "/tmp/x.dd/m_c"},  // a dot of the folder stays
        {5, "/tmp/x/model.mdl", nullptr, "/tmp/x/model_"},
    };
    for (const auto &c : cases) {
        set_current_model(model, nullptr, 0, nullptr, c.path);
        EXPECT_STREQ(model_path_with_suffix(c.suffix), c.expected) << "row " << c.row;
    }
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(model_path_with_suffix("x"), nullptr);
    free_model(model, 0);
}

TEST_F(ModelState, ScriptsRefusedInSimulationMode)
{
    EXPECT_EQ(check_script_model_format(), 1);
    int errors = session_message_count(5);
    set_sim_mode(1, 0);
    EXPECT_EQ(check_script_model_format(), 0);
    EXPECT_EQ(session_message_count(5), errors + 1);
    set_sim_mode(0, 0);
}

}  // namespace

// A model made current under its file's full name: the model folder becomes the file's folder.
TEST_F(ModelState, CurrentModelsFolderIsItsFilesFolder)
{
    model_hnd model = load(0);
    std::string path = folder.file("m.mdl");
    int window;
    const auto errors_before = session_message_count(msg_box_error);
    set_current_model(model, &window, 0, path.c_str(), path.c_str());
    EXPECT_EQ(session_message_count(msg_box_error), errors_before);
    const char *entered = model_directory();
    EXPECT_EQ(std::string(entered ? entered : ""), folder.file(""));
    // the window's model is not freed when it stops being current: the test frees it
    set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
    free_model(model, 0);
}

// Every road of opening a model on a worker: from a worker the job runs at once and its
// own result comes back (a failed open is a 0 the caller must not take for "never ran");
// from the main thread it is handed over. No road frees the request twice.
TEST_F(ModelState, OpeningOnAWorkerFailsOrSucceedsOnEveryRoad)
{
    std::string good = folder.file("m.mdl");
    write_file(good, model_text);
    std::string missing = folder.file("absent.mdl");
    struct {
        int line;
        const std::string *path;
        int expected;
    } rows[] = {{1, &missing, 0}, {2, &good, 1}, {3, &missing, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        int result = -1;
        model_hnd placeholder = session_model();
        std::thread worker([&] { result = open_model_in_worker(1, -1, row.path->c_str()); });
        worker.join();
        EXPECT_EQ(result, row.expected);
        model_hnd opened = row.expected ? session_model() : nullptr;
        // the check of the model read made it current behind set_current_model's back, so
        // the empty model it replaced is still the test's to free
        if (opened && placeholder && placeholder != opened) free_model(placeholder, 0);
        if (opened) {
            EXPECT_EQ(std::string(model_path_text(0)), good);
        }
        // the model of a headless open is the caller's
        set_current_model(nullptr, nullptr, 0, nullptr, nullptr);
        free_model(opened, 0);
    }

    // from the main thread the job is handed over whatever it will find
    EXPECT_EQ(open_model_in_worker(1, -1, missing.c_str()), 1);
    EXPECT_EQ(stop_parked_worker(10000), 1);
}
