// The custom graph editor's form over definitions read from real model text: an unchanged
// form stores the same definitions, the fields show as the user expects, and typed texts
// become the values and series the graph builder reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/files/graph_definitions.h"
#include "engine/runtime/session_record.h"
#include "engine/files/graph_text.h"
#include "engine/files/model_file_open.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/output/custom_graph_form.h"
#include "gui/output/leading_numbers.h"

namespace {

const char *equations =
    "{UTF-8}\nx= 1\n\t~\t\n\t~\t\t|\n\ny = 2\n\t~\t\n\t~\t\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
    "$192-192-192,0,Times New Roman|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
    "///---\\\\\\\n";

// Groups x and y together, then y alone; runs by name, "*B" and position; bounds and widths.
const char *definitions =
    ":GRAPH Sales\n:TITLE Sales over time\n:STAMP first|second\n:X-AXIS Time\n:X-LABEL Months\n"
    ":X-DIV 5\n:Y-DIV 3\n:X-MIN 0.5\n:X-MAX 1e+06\n:WIDTH 640\n:NO-LEGEND 6\n:LABEL-INTERVALS\n:SOFT-BOUNDS\n"
    ":MAX-POINTS 200\n:SCALE\n:VAR x|the x\n:UNITS widgets\n:Y-MIN 0\n:DATASET base\n:LINE-WIDTH 3\n:VAR y\n"
    ":DATASET *B\n:SCALE\n:VAR y\n:Y-MAX 2.5\n:DATASET *3\n:LINE-STYLE DASH\n\n"
    ":GRAPH Stacked\n:STACK-FILL 3\n:VAR x\n:VAR y\n\n"
    ":GRAPH Live\n:WIP\n:DOTS-LINES\n:CUMMULATIVE\n:VAR x\n:DATASET *1\n:VAR y\n\n"
    ":GRAPH Dotted\n:DOTS-LINES\n:VAR x\n\n";

class CustomGraphForm : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session_install();
        preferences.begin();
        started = engine_start(0, 1, "-N", 0) > 0;
        preferences.end();
    }
    void SetUp() override
    {
        preferences.use();
        set_quiet_messages(1);
        ASSERT_TRUE(started);
        std::string path = temp.file("m.mdl");
        std::ofstream(path) << equations << definitions << ":L\x7f<%^E!@\n1:m.ydfx\n";
        model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        session_use_model(model);
        ASSERT_NE(set(), nullptr);
    }
    void TearDown() override
    {
        session_use_model(nullptr);
        if (model) {
            if (model_head(model)->tool_entry) release_graph_set(model_head(model)->tool_entry);
            free_model(model, 0);
        }
    }
    tag_graph_set *set() { return graph_set_at(model_head(model)->tool_entry); }
    std::string text()
    {
        std::string out;
        graph_set_text(set(), out);
        return out;
    }
    // The named definition's edit record (a new one for null) and its form.
    tag_graph_def *edit(const char *name, tag_custom_graph_form *form)
    {
        auto *g = static_cast<tag_graph_def *>(save_graph_tool(nullptr, name, 0, model, 1));
        if (g && !name) custom_graph_new_defaults(*g);
        if (g && form) *form = custom_graph_form_load(*g, graph_edit_heap());
        return g;
    }
    // Saves form into the named definition and stores it; the stored text of the set.
    std::string store(const char *name, const tag_custom_graph_form &form)
    {
        tag_graph_def *g = edit(name, nullptr);
        if (!g) return "no edit";
        custom_graph_form_save(form, *g, graph_edit_heap());
        if (!commit_edited_definition(0)) return "not stored";
        return text();
    }
    // The text of one definition in the set's text.
    std::string definition(const std::string &all, const char *name)
    {
        size_t at = all.find(std::string(":GRAPH ") + name + "\n");
        if (at == std::string::npos) return "missing";
        size_t end = all.find("\n\n", at);
        return all.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }

    static inline bool started = false;
    static inline suite_preferences preferences;
    test_support::temp_folder temp{"custom_graph_form"};
    model_hnd model = nullptr;
};

TEST_F(CustomGraphForm, UnchangedFormStoresTheSameDefinitions)
{
    for (const char *name : {"Sales", "Stacked", "Live", "Dotted"}) {
        std::string before = text();
        tag_custom_graph_form form;
        ASSERT_NE(edit(name, &form), nullptr) << name;
        EXPECT_EQ(store(name, form), before) << name;
    }
}

TEST_F(CustomGraphForm, FieldsShowAsTyped)
{
    tag_custom_graph_form f;
    ASSERT_NE(edit("Sales", &f), nullptr);
    EXPECT_EQ(f.title, "Sales over time");
    EXPECT_EQ(f.stamp + "|" + f.stamp2, "first|second");
    EXPECT_EQ(f.x_min, "0.5");
    EXPECT_EQ(f.x_max, "1e+06");
    EXPECT_EQ(f.width, "640.0");
    EXPECT_EQ(f.height, "");
    EXPECT_EQ(f.x_div + "," + f.y_div + "," + f.max_points, "5,3,200");
    EXPECT_TRUE(f.title_hidden && f.x_label_hidden && !f.no_legend && f.label_intervals && f.soft_bounds);
    EXPECT_EQ(f.type, type_lines);
    using row = std::array<std::string, n_custom_graph_columns>;
    ASSERT_EQ(f.rows.size(), 3u);
    EXPECT_EQ(f.rows[0], (row{"1", "x", "", "base", "the x", "3", "widgets", "0", ""}));
    EXPECT_EQ(f.rows[1], (row{"0", "y", "", "*B", "", "", "", "", ""}));
    EXPECT_EQ(f.rows[2], (row{"1", "y", "", "*3", "", "-1", "", "", "2.5"}));

    ASSERT_NE(edit("Stacked", &f), nullptr);
    EXPECT_EQ(f.type, type_stacked);
    EXPECT_EQ(f.stack, "3");
    EXPECT_TRUE(f.fill);
    // a live graph's first run is written out: empty would mean no run
    ASSERT_NE(edit("Live", &f), nullptr);
    EXPECT_EQ(f.type, type_cumulative_dots);
    EXPECT_EQ(f.rows[0][column_new_scale] + f.rows[1][column_new_scale], "11");
    EXPECT_EQ(f.rows[0][column_dataset], "*1");
    EXPECT_EQ(f.rows[1][column_dataset], "");
    ASSERT_NE(edit("Dotted", &f), nullptr);
    EXPECT_EQ(f.type, type_dots);
    EXPECT_EQ(f.title, "");
}

TEST_F(CustomGraphForm, TypedTextsBecomeTheStoredDefinition)
{
    tag_custom_graph_form f;
    ASSERT_NE(edit("Dotted", &f), nullptr);
    f.title = "Dots";
    f.x_min.clear();
    f.x_max = "100";
    f.x_div = "4x";
    f.y_div = "many";
    f.width = "12.25cm";
    f.type = type_stacked;
    f.stack = "3";
    f.fill = true;
    f.rows = {{"1", "x", "", "*b", "", "2.5", "", "abc", "7"},
              {"0", "x", "", "*3", "", "3", "", "", ""},
              {"1", "y", "", "*12", "", "", "", "", ""},
              {"0", "y", "", "base", "", "", "", "", ""},
              {"0", "", "", "", "", "-3", "", "", ""}};
    std::string stored = definition(store("Dotted", f), "Dotted");
    EXPECT_EQ(stored, ":GRAPH Dotted\n:TITLE Dots\n:X-DIV 4\n:X-MAX 100\n:WIDTH 12.25\n:STACK-FILL 3\n"
                      ":SCALE\n:VAR x\n:Y-MAX 7\n:DATASET *B\n:VAR x\n:DATASET *3\n:LINE-WIDTH 3\n"
                      ":SCALE\n:VAR y\n:DATASET *1\n:VAR y\n:DATASET base\n:VAR\n:DATASET *1\n:LINE-STYLE DASHDOT\n");

    // the same rows in a graph shown during live runs: an empty dataset is no run
    ASSERT_NE(edit("Dotted", &f), nullptr);
    f.wip = true;
    f.type = type_lines;
    f.rows = {{"0", "x", "", "", "", "", "", "", ""}};
    EXPECT_EQ(definition(store("Dotted", f), "Dotted"), ":GRAPH Dotted\n:TITLE Dots\n:WIP\n:X-DIV 4\n:X-MAX 100\n"
                                                        ":WIDTH 12.25\n:SCALE\n:VAR x\n");
}

TEST_F(CustomGraphForm, NewDefinitionWithoutSeriesIsStored)
{
    tag_custom_graph_form f;
    ASSERT_NE(edit(nullptr, &f), nullptr);
    EXPECT_TRUE(f.name.empty() && f.rows.empty());
    EXPECT_EQ(f.type, type_lines);
    f.name = "Fresh graph";
    std::string stored = store(nullptr, f);
    EXPECT_EQ(definition(stored, "Fresh_graph"), ":GRAPH Fresh_graph\n:TITLE Fresh_graph\n");
    EXPECT_EQ(set()->count, 5);
}

TEST_F(CustomGraphForm, NumbersReadFromTheStart)
{
    const struct {
        const char *text;
        bool whole;
        bool reads;
        double value;
    } rows[] = {{"12abc", false, true, 12},  {"12abc", true, false, 0}, {" 3.5", true, true, 3.5},
                {"abc", false, false, 0},    {"", false, false, 0},    {"-1e3", true, true, -1000},
                {"2,5", false, true, 2}};
    for (size_t i = 0; i < std::size(rows); i++) {
        double value = 0;
        EXPECT_EQ(read_leading_number(rows[i].text, &value, rows[i].whole), rows[i].reads) << "row " << i;
        if (rows[i].reads) { EXPECT_EQ(value, rows[i].value) << "row " << i; }
    }
    long n = 0;
    EXPECT_TRUE(read_leading_integer("4x", &n, false));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(read_leading_integer("2.5", &n, true));
}

}  // namespace
