// Custom graph definition operations: editing through the edit record keeps everything it
// does not change, names are settled as users expect, and deleting and opening behave on
// missing or foreign definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_files.h"
#include "engine/files/graph_text.h"
#include "engine/files/model_file_open.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/live_state.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

const char *equations =
    "{UTF-8}\nx= 1\n\t~\t\n\t~\t\t|\n\n"
    "********************************************************\n\t.Control\n"
    "********************************************************~\n\t\t\n\t|\n\n"
    "INITIAL TIME = 0\n\t~\t\n\t~\t\t|\n\nFINAL TIME = 10\n\t~\t\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\t\n\t~\t\t|\n\nTIME STEP = 1\n\t~\t\n\t~\t\t|\n\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
    "$192-192-192,0,Times New Roman|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";

const char *definitions =
    ":GRAPH Sales\n:TITLE Sales over time\n:STAMP st\n:X-AXIS Time\n"
    ":VAR x|second\n:UNITS widgets\n:Y-MIN 0\n:DATASET *1\n:CONFIDENCE 95\n:VAR x\n:LINE-COLOR 255-0-0\n\n"
    ":GRAPH Sales_0\n:VAR x\n\n"
    ":TABLE Numbers\n:PRINT-EVERY 2\n:VAR x\n:FORMAT 0.00\n\n"
    ":GRAPH Labelled\n:Y-LABEL people\n:VAR x\n\n"
    ":GRAPH Wip_graph\n:WIP\n:VAR x\n\n"
    ":BAR-GRAPH Bars\n:VAR x\n\n";

class GraphDefinitions : public ::testing::Test {
protected:
    temp_folder folder{"gdefs"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        session_use_model(nullptr);
        if (model) {
            if (model_head(model)->tool_entry) release_graph_set(model_head(model)->tool_entry);
            free_model(model, 0);
        }
    }
    void load(const std::string &graph_text)
    {
        std::string path = folder.file("m.mdl");
        write_file(path, std::string(equations) + (graph_text.empty() ? "" : "///---\\\\\\\n") + graph_text + ":L\x7f<%^E!@\n1:m.ydfx\n");
        model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        session_use_model(model);
        // The edit record is program-wide and outlives the models of earlier tests; an edit
        // they left still names a definition offset, which name checks here would skip.
        // Preparing a new definition leaves an edit that names none.
        save_graph_tool(nullptr, nullptr, 0, model, 1);
        take_delivered_messages();
    }
    tag_graph_set *set() { return graph_set_at(model_head(model)->tool_entry); }
    std::string text()
    {
        std::string out;
        graph_set_text(set(), out);
        return out;
    }
    std::string names()
    {
        std::string out;
        for (int i = 0; i < set()->count; ++i)
            out += std::string(graph_text(set()->heap, graph_at<tag_graph_head>(set()->heap, set()->offsets[i])->name)) +
                   ";";
        return out;
    }
    // True when the question of message number was put (quiet mode logs it as answered).
    static bool asked(int number)
    {
        std::string head = GetResourceString(number);
        head = head.substr(0, head.find('%'));
        for (const tag_delivered_message &m : take_delivered_messages())
            if (m.text.find(head) != std::string::npos) return true;
        return false;
    }
    // Edits the named definition without a dialog, renames it (when given) and stores it.
    uint32_t edit_and_store(const char *name, const char *new_name, int copy = 0)
    {
        void *record = save_graph_tool(nullptr, name, copy, model, 1);
        if (!record) return 0;
        if (new_name)
            static_cast<tag_graph_head *>(record)->name = hblk_add_string(graph_edit_heap(), new_name);
        bool table = static_cast<tag_graph_head *>(record)->kind == graph_kind_table;
        return commit_edited_definition(table ? 1 : 0);
    }
};

TEST_F(GraphDefinitions, UnchangedEditStoresTheSameDefinitions)
{
    load(definitions);
    std::string before = text();
    for (const char *name : {"Sales", "Numbers", "Labelled"}) {
        set()->state = 0;
        EXPECT_NE(edit_and_store(name, nullptr), 0u) << name;
        EXPECT_EQ(text(), before) << name;
        EXPECT_EQ(set()->state, 1) << name << ": a clean set is flagged changed";
    }
}

// An edit of a definition whose set goes (its model was freed) names no definition any
// more: a later store or name check must not reach into the freed set.
TEST_F(GraphDefinitions, ReleasedSetLeavesNoEditBehind)
{
    load(definitions);
    ASSERT_NE(save_graph_tool(nullptr, "Sales", 0, model, 1), nullptr);
    EXPECT_NE(graph_edit_offset(), 0u);
    release_graph_set(model_head(model)->tool_entry);
    model_head(model)->tool_entry = 0;
    EXPECT_EQ(graph_edit_offset(), 0u);
    EXPECT_EQ(graph_edit_record(), nullptr);
}

TEST_F(GraphDefinitions, CopyTakesTheFirstFreeNumberedName)
{
    load(definitions);
    std::string sales = text().substr(0, text().find(":GRAPH Sales_0"));
    void *record = save_graph_tool(nullptr, "Sales", 1, model, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(graph_edit_offset(), 0u);
    EXPECT_STREQ(hblk_text(graph_edit_heap(), static_cast<tag_graph_head *>(record)->name), "Sales_1");
    ASSERT_NE(commit_edited_definition(0), 0u);
    EXPECT_EQ(names(), "Sales;Sales_0;Numbers;Labelled;Wip_graph;Bars;Sales_1;");
    EXPECT_EQ(text().substr(0, sales.size()), sales) << "the original stays as it was";
    EXPECT_NE(text().find(":GRAPH Sales_1\n:TITLE Sales over time\n"), std::string::npos) << text();
}

TEST_F(GraphDefinitions, RenamingSettlesTheName)
{
    load(definitions);
    // 1: blanks and commas become underscores
    ASSERT_NE(edit_and_store("Sales", "new, name"), 0u);
    EXPECT_EQ(names(), "new__name;Sales_0;Numbers;Labelled;Wip_graph;Bars;");
    // 2: another case of its own name keeps the stored text
    ASSERT_NE(edit_and_store("new__name", "NEW__NAME"), 0u);
    EXPECT_EQ(names(), "new__name;Sales_0;Numbers;Labelled;Wip_graph;Bars;");
    // 3: a name another definition carries (in any case) is refused and asked again
    files_test::loud loud;
    ASSERT_NE(edit_and_store("new__name", "sales_0"), 0u);
    EXPECT_EQ(names(), "new__name;Sales_0;Numbers;Labelled;Wip_graph;Bars;");
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1766));
}

TEST_F(GraphDefinitions, CheckNameIsCaseBlindAndQuietWhenAsked)
{
    load(definitions);
    struct {
        const char *name;
        const char *result;
    } cases[] = {{"fresh name", "fresh_name"}, {"SALES", nullptr}, {"sales 0", nullptr}, {"", nullptr}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        char *got = check_custom_graph_name(model, cases[i].name, 1);
        if (cases[i].result) EXPECT_STREQ(got, cases[i].result) << i;
        else EXPECT_EQ(got, nullptr) << i;
    }
    EXPECT_TRUE(take_delivered_messages().empty()) << "quiet checks report nothing";
}

TEST_F(GraphDefinitions, FeaturesTheDialogsCannotShowAreAskedAbout)
{
    load(definitions);
    for (const char *name : {"Sales", "Labelled"}) {  // item colour or confidence; a Y-LABEL
        ASSERT_NE(save_graph_tool(nullptr, name, 0, model, 1), nullptr);
        EXPECT_TRUE(asked(1764)) << name;
    }
    ASSERT_NE(save_graph_tool(nullptr, "Sales_0", 0, model, 1), nullptr);
    EXPECT_FALSE(asked(1764));
}

TEST_F(GraphDefinitions, EditingRefusesMissingAndForeignDefinitions)
{
    load(definitions);
    files_test::loud loud;
    EXPECT_EQ(save_graph_tool(nullptr, "nothing", 0, model, 1), nullptr);
    EXPECT_EQ(save_graph_tool(nullptr, "Bars", 0, model, 1), nullptr);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1763));
}

TEST_F(GraphDefinitions, DeletingLeavesAnEmptyChangedSet)
{
    load(":GRAPH Only\n:VAR x\n\n:BAR-GRAPH Bars\n:VAR x\n\n");
    files_test::loud loud;
    delete_custom_graph(model, "bars");
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1767));
    EXPECT_EQ(set()->count, 2);
    set()->state = 0;
    delete_custom_graph(model, "ONLY");
    EXPECT_EQ(names(), "Bars;");
    EXPECT_EQ(set()->state, 1);
}

TEST_F(GraphDefinitions, NewDefinitionMakesTheModelsFirstSet)
{
    load("");
    ASSERT_EQ(set(), nullptr);
    void *record = save_graph_tool(nullptr, nullptr, 0, model, 1);
    ASSERT_NE(record, nullptr);
    // without a name nothing can be stored headless (the prompt is cancelled)
    EXPECT_EQ(commit_edited_definition(0), 0u);
    static_cast<tag_graph_head *>(record)->name = hblk_add_string(graph_edit_heap(), "first graph");
    ASSERT_NE(commit_edited_definition(0), 0u);
    ASSERT_NE(set(), nullptr);
    EXPECT_EQ(names(), "first_graph;");
    EXPECT_EQ(set()->owner, model);
    EXPECT_EQ(settings_value<uint8_t>(settings_of(model), settings_graph_set_byte), model_head(model)->tool_entry);
}

TEST_F(GraphDefinitions, AnEditGoesBackToItsOwnModelWhicheverIsCurrent)
{
    load("");
    void *record = save_graph_tool(nullptr, nullptr, 0, model, 1);
    ASSERT_NE(record, nullptr);
    static_cast<tag_graph_head *>(record)->name = hblk_add_string(graph_edit_heap(), "kept");
    // Another model is current when the edit is stored: the edit's model still gets it.
    std::string other_path = folder.file("other.mdl");
    write_file(other_path, equations);
    model_hnd other = load_model_text(other_path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
    ASSERT_NE(other, nullptr);
    session_use_model(other);
    ASSERT_NE(commit_edited_definition(0), 0u);
    ASSERT_NE(set(), nullptr);
    EXPECT_EQ(names(), "kept;");
    EXPECT_EQ(model_head(other)->tool_entry, 0);
    // An edit whose model is freed before it is stored is dropped.
    ASSERT_NE(save_graph_tool(nullptr, nullptr, 0, other, 1), nullptr);
    EXPECT_EQ(graph_edit_model(), other);
    session_use_model(nullptr);
    free_model(other, 0);
    EXPECT_EQ(graph_edit_model(), nullptr);
    auto *edit = static_cast<tag_graph_head *>(graph_edit_record());
    ASSERT_NE(edit, nullptr);
    edit->name = hblk_add_string(graph_edit_heap(), "lost");
    EXPECT_EQ(commit_edited_definition(0), 0u);
    EXPECT_EQ(names(), "kept;");
}

TEST_F(GraphDefinitions, OpeningByName)
{
    load(definitions);
    files_test::loud loud;
    struct {
        const char *name;
        int mode;
        int result;
        bool reported;
    } cases[] = {{"-none-", 0, 0, false}, {nullptr, 0, 0, false}, {"missing", 0, 0, true},
                 {"missing", 2, 0, false}, {"Sales", 1, 0, false},  {"wip_graph", 1, 1, false},
                 {"numbers", 0, 1, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(find_custom_graph(model, cases[i].name, 0, cases[i].mode, session_preferences(), live_off), cases[i].result) << i;
        EXPECT_EQ(files_test::delivered(take_delivered_messages(), 1759), cases[i].reported) << i;
    }
}

}  // namespace
