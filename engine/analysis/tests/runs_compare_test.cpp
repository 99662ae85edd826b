// Runs Compare on two runs of a real model that differ in one constant: the rows of the
// comparison, the class flags and tolerances, and the refusals.
#include "engine/session/session.h"
#include "engine/analysis/runs_compare.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/session/model_state.h"
#include "engine/session/run_model_file.h"
#include "engine/analysis/tool_registry.h"

namespace {

class RunsCompare : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string text = test_support::read_file(files_test::fixture("tools_stocks.mdl"));
        std::string file_a = make_run("a", text);
        size_t at = text.find("growth rate = 0.1");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 17, "growth rate = 0.1001");
        std::string file_b = make_run("b", text);
        // Loaded once the models are gone: a model frees the runs it loaded.
        run_a = load_run_as_given(file_a.c_str());
        run_b = load_run_as_given(file_b.c_str());
        tool = tool_new(find_analysis_tool_type("Runs Compare"), nullptr);
        settings = *static_cast<const tag_compare_settings *>(tool_settings(tool));
        take_delivered_messages();
    }
    void TearDown() override
    {
        destroy_table_window(table);
        tool_free(tool);
        loaded_runs_unload_all(1);
        take_delivered_messages();
    }
    // Runs the model text as NAME.mdl; the run data file.
    std::string make_run(const char *name, const std::string &text)
    {
        std::string path = folder.file(std::string(name) + ".mdl");
        test_support::write_file(path, text);
        char *run_file = nullptr;
        EXPECT_EQ(run_model_file(path.c_str(), name, &run_file), run_model_done);
        std::string file = run_file ? run_file : "";
        // The model that ran is ours to free; its run buffers go with it.
        model_hnd model = session_model();
        session_use_model(nullptr);
        free_model(model, 0);
        reset_run_buffers();
        return file;
    }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (const tag_table_row &r : table->rows)
            if (!r.label.empty()) out.push_back(r.label + (r.cells.empty() ? "" : "|" + r.cells[0].text));
        return out;
    }
    test_support::temp_folder folder{"runs_compare"};
    files_test::keep_directory directory;
    int run_a = -1, run_b = -1;
    tool_hnd tool = nullptr;
    tag_compare_settings settings{};
    tag_table_window *table = nullptr;
};

TEST_F(RunsCompare, OneChangedConstant)
{
    table = compare_loaded_runs("a", run_a, "b", run_b, &settings);
    ASSERT_NE(table, nullptr);
    // Title, the two descriptions, the header row and the one constant that differs.
    std::vector<std::string> rows = labels();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "Runs compare a and b");
    EXPECT_EQ(rows[1].substr(0, 2), "a|");
    EXPECT_EQ(rows[3].substr(0, 9), "Variable|");
    EXPECT_EQ(rows[4], "growth rate|Constant");
    std::string text = table_export_text(table, table_decimal_comma(session_preferences()));
    EXPECT_NE(text.find("\ngrowth rate\tConstant\tvalue\t\t0.1\t0.1001\t\n"), std::string::npos) << text;
}

TEST_F(RunsCompare, FlagsAndTolerances)
{
    // A relative tolerance of 1% hides the constant's change of 0.1%.
    settings.rel_tolerance = 0.01f;
    table = compare_loaded_runs("a", run_a, "b", run_b, &settings);
    EXPECT_EQ(labels().size(), 4u);
    destroy_table_window(table);
    // With the levels on, stock differs too; with every class off only the head is left.
    settings.rel_tolerance = 0;
    settings.classes[0] = 1;
    table = compare_loaded_runs("a", run_a, "b", run_b, &settings);
    std::string text = table_export_text(table, table_decimal_comma(session_preferences()));
    EXPECT_NE(text.find("\nstock\tLevel\t"), std::string::npos) << text;
    destroy_table_window(table);
    memset(settings.classes, 0, sizeof settings.classes);
    table = compare_loaded_runs("a", run_a, "b", run_b, &settings);
    EXPECT_EQ(labels().size(), 4u);
}

TEST_F(RunsCompare, TheSameRunIsRefused)
{
    set_quiet_messages(0);
    EXPECT_EQ(compare_loaded_runs("a", run_a, "a", run_a, &settings), nullptr);
    EXPECT_EQ(compare_loaded_runs("a", run_a, "none", 15, &settings), nullptr);
    auto messages = take_delivered_messages();
    set_quiet_messages(1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("same run"), std::string::npos);
    EXPECT_NE(messages[1].text.find("none"), std::string::npos);
}

}  // namespace
