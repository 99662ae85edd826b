// The Table tool's other layouts and lists on a run of a real model: the changed levels,
// the array layout at a chosen time, calendar labels of the columns, columns kept for
// later runs into the same window, the causes and the uses of the workbench variable; and
// a custom table defined line by line.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/graph_sets.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/node_codes.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/session/display_runs.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/table_tool.h"
#include "engine/analysis/table_window.h"
#include "engine/analysis/tool_registry.h"

namespace {

// stock by hand (Euler, step 1, s' = s/10 - s*s/500 from 10): 10.8, 11.6467, 12.5401,
// 13.4796, 14.4642 at time 5 and 19.9848 at time 10 (the run saves every month to 10).
class TableLayouts : public ::testing::Test {
protected:
    static void TearDownTestSuite() { set_quiet_messages(0); }
    void SetUp() override
    {
        std::string path = folder.file("model.mdl");
        test_support::write_file(path, test_support::read_file(files_test::fixture("tools_stocks.mdl")));
        char *run_file = nullptr;
        ASSERT_EQ(run_model_file(path.c_str(), "base", &run_file), run_model_done);
        model = session_model();
        ASSERT_EQ(add_display_run(model, 1, run_file, 1, 0), 1);
        set_workbench(model, model_test::find_name(model, "growth rate"));
        tool = tool_new(find_analysis_tool_type("Table"), nullptr);
        settings()->column_interval = 5;
        settings()->variable_choice = 3;  // every listed variable
    }
    void TearDown() override
    {
        tool_free(tool);  // its table window too
        files_test::free_run_state();
        take_delivered_messages();
    }
    tag_table_settings *settings() { return static_cast<tag_table_settings *>(tool_settings(tool)); }
    std::string run()
    {
        set_output_destination(512, 512, 0, output_to_nowhere, nullptr, nullptr);
        tag_tool_output out{};
        EXPECT_EQ(run_analysis_tool(session_model(), tool, &out, {session_preferences(), session_live_state()}), 1);
        char *text = join_lines(1);
        return text ? text : "";
    }
    static bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
    test_support::temp_folder folder{"table_layouts"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    tool_hnd tool = nullptr;
};

TEST_F(TableLayouts, ChangedLevels)
{
    settings()->changed_levels = 1;
    std::string text = run();
    EXPECT_TRUE(has(text, "\nLevels that changed (relative tolerance 0, absolute tolerance 0) Runs: base\t\n"))
        << text;
    // stock is the model's only level; nothing else is listed.
    EXPECT_TRUE(has(text, "\nstock\t10\t14.46")) << text;
    EXPECT_FALSE(has(text, "capacity")) << text;
}

TEST_F(TableLayouts, ArrayLayoutAtAChosenTime)
{
    settings()->array_layout = 1;
    settings()->stat_time_choice = 3;
    settings()->stat_time = 5;
    std::string text = run();
    // No columns: a text row instead of the times, and the time in the title.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Array values at one time\t") << text;
    EXPECT_TRUE(has(text, "\nAll variables at time 5 Runs: base\t\n")) << text;
    // Single values at time 5, one row each.
    EXPECT_TRUE(has(text, "\nstock\t14.46")) << text;
    EXPECT_TRUE(has(text, "\ncapacity\t100\t\n")) << text;
}

TEST_F(TableLayouts, ArrayLayoutSpreadsTheLastSubscript)
{
    // v over two ranges of 2 and 3 elements and u over three, added to the model as
    // parsed, with what the model check would settle (the check refuses subscripts, so the
    // run holds neither: their cells are missing).
    ASSERT_EQ(model_test::parse_lines(model, {"r: a1, a2 ~~|", "s: b1, b2, b3 ~~|", "t: c1, c2 ~~|",
                                              "v[r,s] = 1 ~~|", "u[r,s,t] = 1 ~~|"}),
              0);
    auto dimensions = [&](const char *name, std::vector<const char *> ranges, uint32_t count) {
        uint32_t sym = model_test::find_name(model, name);
        uint32_t off = hblk_append(model_head(model)->record_pool, sizeof(tag_sub_rec), 0);
        tag_sub_rec *rec = sub_record(model, off);
        rec->element_count = count;
        rec->n_dims = static_cast<int16_t>(ranges.size());
        for (size_t i = 0; i < ranges.size(); i++) rec->ranges[i] = model_test::find_name(model, ranges[i]);
        sym_entry(model, sym)->subscripts = off;
        sym_entry(model, sym)->type = AUXILIARY;
    };
    dimensions("v", {"r", "s"}, 6);
    dimensions("u", {"r", "s", "t"}, 12);
    settings()->array_layout = 1;
    std::string text = run();
    // v: one heading with both ranges and the elements of s as its cells, then a row per
    // element of r.
    EXPECT_TRUE(has(text, "\nv[r,s]\tb1\tb2\tb3\t\na1\t--\t--\t--\t\na2\t--\t--\t--\t")) << text;
    // u: a heading per element of r, each followed by a row per element of s.
    std::string rows = "\tc1\tc2\t\nb1\t--\t--\t\nb2\t--\t--\t\nb3\t--\t--\t\n";
    EXPECT_TRUE(has(text, "\nu[a1,s,t]" + rows + "u[a2,s,t]" + rows)) << text;
}

TEST_F(TableLayouts, CalendarLabelsOfTheColumns)
{
    // Months from January 2020: times 0, 5 and 10 fall in January, June and November.
    tag_model_settings *ms = model_head(model)->settings;
    set_settings_value<int32_t>(ms, settings_dates_shown_byte, 1);
    tag_settings_lines *lines = settings_lines(ms);
    set_settings_text(ms, &lines->date_format, "YYYY-MM", 0);
    lines = settings_lines(ms);
    lines->date_time_unit = 2;
    lines->base_year = 2020;
    lines->base_month = 1;
    lines->base_day = 1;
    std::string text = run();
    EXPECT_EQ(text.substr(0, text.find('\n')), "Time\t2020-01\t2020-06\t2020-11\t") << text;
}

TEST_F(TableLayouts, LaterRunsKeepTheColumns)
{
    std::string first = run();
    EXPECT_EQ(first.substr(0, first.find('\n')), "Time\t0\t5\t10\t");
    // The second run into the same window writes no time row; its rows line up under the
    // same columns although the interval changed.
    settings()->column_interval = 2;
    std::string second = run();
    EXPECT_EQ(second.substr(0, second.find('\n')), "All variables Runs: base\t") << second;
    EXPECT_TRUE(has(second, "\nstock\t10\t14.46")) << second;
    auto *table = static_cast<tag_table_window *>(tool_record(tool)->output);
    EXPECT_EQ(table->rows[0].cells.size(), 3u);
    // A new window (the old one closed) picks its columns afresh.
    destroy_table_window(table);
    tool_record(tool)->output = nullptr;
    std::string third = run();
    EXPECT_EQ(third.substr(0, third.find('\n')), "Time\t0\t2\t4\t6\t8\t10\t") << third;
}

TEST_F(TableLayouts, CausesAndUsesOfTheWorkbenchVariable)
{
    struct row {
        int n;
        int choice;
        const char *workbench;
        const char *title;
        std::vector<const char *> listed, not_listed;
    };
    const row rows[] = {
        {1, 0, "flow", "\"flow\" and its causes Runs: base\t", {"\nflow\t", "\ngrowth rate\t", "\nstock\t"}, {"capacity"}},
        {2, 1, "capacity", "\"capacity\" and its uses Runs: base\t", {"\ncapacity\t", "\ncrowding\t"}, {"stock\t"}},
        {3, 2, "capacity", "\"capacity\"  Runs: base\t", {"\ncapacity\t"}, {"crowding"}},
    };
    for (const row &r : rows) {
        settings()->variable_choice = static_cast<uint8_t>(r.choice);
        set_workbench(model, model_test::find_name(model, r.workbench));
        destroy_table_window(static_cast<tag_table_window *>(tool_record(tool)->output));
        tool_record(tool)->output = nullptr;
        std::string text = run();
        EXPECT_TRUE(has(text, std::string("\n") + r.title + "\n")) << r.n << text;
        for (const char *part : r.listed) EXPECT_TRUE(has(text, part)) << r.n << part << text;
        for (const char *part : r.not_listed) EXPECT_FALSE(has(text, part)) << r.n << part << text;
    }
}

TEST_F(TableLayouts, ReferencesForAToolkitTable)
{
    struct row {
        int n;
        int choice;
        const char *workbench;
        const char *title;
        std::vector<std::string> references;
    };
    const row rows[] = {
        {1, 0, "flow", "\"flow\" and its causes", {"flow", "stock", "growth rate"}},  // in the tree's order
        {2, 1, "capacity", "\"capacity\" and its uses", {"capacity", "crowding"}},
        {3, 2, "capacity", "\"capacity\"  ", {"capacity"}},
    };
    for (const row &r : rows) {
        settings()->variable_choice = static_cast<uint8_t>(r.choice);
        set_workbench(model, model_test::find_name(model, r.workbench));
        std::string title;
        std::vector<std::string> references = table_tool_references(model, settings(), &title);
        EXPECT_EQ(references, r.references) << r.n;
        EXPECT_EQ(title.substr(0, strlen(r.title)), r.title) << r.n;
    }
    std::string title;
    EXPECT_TRUE(table_tool_references(nullptr, settings(), &title).empty()) << "no model";
}

TEST_F(TableLayouts, ManyElementsAskFirst)
{
    // 300 constants: at the 256th element the user is asked whether to go on; quiet, the
    // question is only reported and answered Yes, so every row is written.
    std::string text;
    for (int i = 1; i <= 300; i++) text += "k" + std::to_string(i) + " = " + std::to_string(i) + "\n ~~|\n";
    text += "INITIAL TIME = 0 ~~|\nFINAL TIME = 2 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n";
    std::string path = folder.file("many.mdl");
    test_support::write_file(path, text);
    files_test::free_run_state();
    char *run_file = nullptr;
    ASSERT_EQ(run_model_file(path.c_str(), "many", &run_file), run_model_done);
    model = session_model();
    ASSERT_EQ(add_display_run(model, 1, run_file, 1, 0), 1);
    take_delivered_messages();
    std::string shown = run();
    bool asked = false;
    for (const tag_delivered_message &m : take_delivered_messages())
        asked = asked || m.text.find("and 256 are written") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_TRUE(has(shown, "\nk1\t1\t\n")) << shown;
    EXPECT_TRUE(has(shown, "\nk300\t300\t\n")) << shown;
}

// A custom table built as the model file's reader stores it: a table record and its lines
// in one heap.
class CustomTable : public TableLayouts {
protected:
    void TearDown() override
    {
        if (block) hblk_free(block);
        TableLayouts::TearDown();
    }
    uint32_t text(const char *t) { return hblk_heap_add_string(block, t, 0); }
    // Appends a line: a variable (null for a text line), a label, a run name and a format.
    void line(const char *variable, const char *label, const char *run_name = nullptr, const char *format = nullptr)
    {
        uint32_t off = hblk_heap_alloc(block, sizeof(tag_graph_item), 1, 0);
        tag_graph_item item{};
        item.name = variable ? text(variable) : 0;
        item.second = label ? text(label) : 0;
        item.dataset = run_name ? text(run_name) : 0;
        item.text = format ? text(format) : 0;
        item.plain = 1;
        memcpy(hblk_ptr(block, off), &item, sizeof item);
        uint32_t *link = last ? &reinterpret_cast<tag_graph_item *>(hblk_ptr(block, last))->next
                              : &reinterpret_cast<tag_table_def *>(hblk_ptr(block, def))->first;
        *link = off;
        last = off;
    }
    tag_table_def *definition() { return reinterpret_cast<tag_table_def *>(hblk_ptr(block, def)); }
    tag_hblk_head **block = hblk_heap_create(4096, 1024, 0);
    uint32_t def = hblk_heap_alloc(block, sizeof(tag_table_def), 1, 0);
    uint32_t last = 0;
};

TEST_F(CustomTable, LinesOfVariablesAndTexts)
{
    uint32_t title = text("Widgets");
    tag_table_def *d = definition();
    d->head.kind = graph_kind_table;
    d->head.title = title;
    d->print_every = 0;  // the run's output interval: every month
    d->x_min = 0;
    d->x_max = 2;
    d->special_time = graph_na;
    line("stock", nullptr);
    line(nullptr, "|Constants");
    line("capacity %.1f", "cap");
    line("stock", "elsewhere", "nothing");
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    auto *table = static_cast<tag_table_window *>(show_custom_table(model, definition(), block, session_preferences()));
    ASSERT_NE(table, nullptr);
    std::string shown = join_lines(1);
    destroy_table_window(table);
    // Columns at 0, 1 and 2, then the marked time (the end of the run, 10) in time order.
    EXPECT_EQ(shown, "Time\t0\t1\t2\t10\t\n"
                     "stock\t10\t10.8\t11.6467\t19.9848\t\n"
                     "Constants\t\n"
                     "cap\t100.0\t\n"
                     "elsewhere\t--\t");
}

TEST_F(CustomTable, WithoutAWindowTheRowsGoToTheTextOutput)
{
    definition()->head.kind = graph_kind_table;
    definition()->print_every = 5;
    definition()->x_min = 0;
    definition()->x_max = 10;
    definition()->special_time = graph_na;
    line("stock", nullptr);
    set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
    EXPECT_EQ(open_custom_table_output(model, definition(), block, session_preferences()), nullptr);
    EXPECT_EQ(std::string(join_lines(1)), "Time\t0\t5\t10\t\nstock\t10\t14.4642\t19.9848\t");
}

TEST_F(CustomTable, NoLineNamesARunThereIs)
{
    definition()->head.kind = graph_kind_table;
    line("stock", nullptr, "nothing");
    line(nullptr, "A text line names no run");
    // Quiet, the message box is only counted (message 1650, kind 8).
    int32_t errors = session_message_count(msg_box_error);
    EXPECT_EQ(show_custom_table(model, definition(), block, session_preferences()), nullptr);
    EXPECT_EQ(session_message_count(msg_box_error), errors + 1);
}

}  // namespace
