// Graph definitions in model files and graph files: they survive save and reload, a second
// save gives the same bytes, and broken or mangled definitions never crash the reader.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/temp_file.h"

#include <random>
#include <string>

#include "engine/files/graph_files.h"
#include "engine/files/graph_sets.h"
#include "engine/files/graph_text.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/files/settings_record.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Tests graph definitions as stored in model files and in graph files of their own. Most tests
// copy a fixture into a temporary folder, read it into a numbered graph set, write it out and
// compare the text, often after a second read. Others make a write fail step by step, change a
// file behind a loaded set, or feed damaged text. Models opened through the fixture's load are
// freed at teardown with their sets, while sets read directly from graph files have no owning
// model and are released by the test that read them.
std::string graph_section(const std::string &file)
{
    size_t start = file.find("///---\\\\\\\n");
    size_t end = file.find(":L\x7f<%^E!@");
    return start == std::string::npos ? std::string() : file.substr(start, end - start);
}

class GraphFiles : public ::testing::Test {
protected:
    temp_folder folder{"gfiles"};
    files_test::keep_directory directory;
    std::vector<model_hnd> models;

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        // The session must not keep pointing at a model that the loop is about to free.
        session_use_model(nullptr);
        for (model_hnd m : models) {
            // The set is released first, since its index is kept in the model's head; 0 there
            // means the model has no set.
            if (model_head(m) && model_head(m)->tool_entry) release_graph_set(model_head(m)->tool_entry);
            free_model(m, 0);
        }
    }
    model_hnd load(const std::string &path)
    {
        model_hnd m = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
        // A failed load is not recorded, so teardown sees real models only and frees each one
        // once.
        if (m) models.push_back(m);
        return m;
    }
};

TEST_F(GraphFiles, ModelGraphSectionSurvivesSaveAndReload)
{
    std::string source = folder.file("graphs.mdl");
    write_file(source, read_file(files_test::fixture("graphs_model.mdl")));
    model_hnd model = load(source);
    ASSERT_NE(model, nullptr);
    int index = model_head(model)->tool_entry;
    ASSERT_NE(index, 0);
    tag_graph_set *set = graph_set_at(index);
    EXPECT_EQ(set->owner, model);
    ASSERT_EQ(set->count, 4) << "graph, bar graph, report and table";

    std::string out = folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    std::string first = read_file(out);
    std::string section = graph_section(first);
    // Fragments of several lines also fix the order in which the writer puts them: units, then the
    // range, then the datasets of an item. A fragment of one line only has to occur somewhere in
    // the section.
    for (const char *line : {":GRAPH Population_graph\n:TITLE Population over time\n:LOCATION 10,20\n:SIZE 300,200\n",
                             ":STAMP run stamp|second\n", ":X-DIV 5|Decades\n", ":X-MAX 1234567\n",
                             ":CUMMULATIVE\n", ":STACK-FILL 2\n", ":NO-LEGEND 2\n", ":MAX-POINTS 500\n",
                             ":VAR Population|people\n:UNITS people\n:Y-MIN 0\n:Y-MAX 5000\n:DATASET *1\n"
                             ":CONFIDENCE 95\n:MEAN mid\n:LINE-WIDTH 3\n:SHAPE CIRCLE,3\n:VAR Births\n",
                             ":DATASET *B|base\n:LINE-COLOR 255-0-0\n:MEAN\n:LINE-STYLE DOT\n",
                             ":DATASET baseline|other\n:VAR average lifetime\n:Y-MIN 0\n:DATASET *1\n:SENS-LINES sens\n",
                             ":BAR-GRAPH Bars\n:Y-DIV 3\n:VAR Population\n\n:AS-RUN base\n\n:REPORT Summary\n:VAR deaths\n\n",
                             ":WIDTH 400\n:HEIGHT 300\n:FONT Arial|10|B|0-0-255\n",
                             ":COMLINE a comment row\n:VAR births\n:DATASET *1\n:VAR deaths\n:DATASET *1\n"})
        EXPECT_NE(section.find(line), std::string::npos) << line << "\nin\n" << section;
    EXPECT_NE(first.find(":L\x7f<%^E!@\n"), std::string::npos) << "the settings follow the definitions";

    model_hnd again = load(out);
    ASSERT_NE(again, nullptr);
    std::string out2 = folder.file("saved2.mdl");
    ASSERT_EQ(write_model_text(again, out2.c_str(), 0, 0, 0), 1);
    // The whole file is compared, not just the graph section, so a value that shifts a little with
    // each save would show here.
    EXPECT_EQ(read_file(out2), first);
}

// A definition named with blanks in the file is stored with underscores; asked for by
// either spelling, in any letter case, it is the same definition.
TEST_F(GraphFiles, DefinitionsAreFoundWithBlanksAndUnderscoresAlike)
{
    std::string source = folder.file("graphs.mdl");
    write_file(source, read_file(files_test::fixture("graphs_model.mdl")));
    model_hnd model = load(source);
    ASSERT_NE(model, nullptr);
    tag_graph_set *set = graph_set_at(model_head(model)->tool_entry);
    // The result is the definition's offset in the set's heap, with 0 for not found. It serves
    // below as the identity that the other spellings must lead to.
    const uint32_t table = find_graph_definition(set, "Population_table", 0);
    ASSERT_NE(table, 0u);
    EXPECT_NE(table, find_graph_definition(set, "Population_graph", 0));
    struct row {
        int number;
        const char *name;
        bool found;
    };
    // One blank stands for one underscore. Row 3 has two blanks and so asks for Population__table,
    // which does not match; row 4 has no separator and row 5 has text left over.
    for (const row &r : {row{1, "Population table", true}, row{2, "population TABLE", true},
                         row{3, "Population  table", false}, row{4, "Populationtable", false},
                         row{5, "Population table x", false}}) {
        SCOPED_TRACE(r.number);
        EXPECT_EQ(find_graph_definition(set, r.name, 0), r.found ? table : 0u) << r.name;
    }
    // The third argument names an offset to pass over. With the only match skipped, the search
    // ends with 0.
    EXPECT_EQ(find_graph_definition(set, "Population table", table), 0u) << "the skipped offset does not count";
}

TEST_F(GraphFiles, ModelWithoutGraphsWritesTheMarkerAlone)
{
    std::string whole = read_file(files_test::fixture("graphs_model.mdl"));
    std::string head = whole.substr(0, whole.find("///---"));
    std::string settings = whole.substr(whole.find(":L\x7f"));
    std::string path = folder.file("empty.mdl");
    // The fixture is cut at the graph marker and again at the settings marker, and only the bare
    // marker is put between the two parts.
    write_file(path, head + "///---\\\\\\\n" + settings);
    model_hnd model = load(path);
    ASSERT_NE(model, nullptr);
    // The marker alone is enough to create a set: the index is not 0, though the set holds no
    // definitions.
    ASSERT_NE(model_head(model)->tool_entry, 0);
    EXPECT_EQ(graph_set_at(model_head(model)->tool_entry)->count, 0);
    std::string out = folder.file("empty_saved.mdl");
    ASSERT_EQ(write_model_text(model, out.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(graph_section(read_file(out)), "///---\\\\\\\n");
}

TEST_F(GraphFiles, GraphFilesRoundTrip)
{
    for (const char *name : {"graphs_set.ygd", "graphs_set.ygf"}) {
        std::string path = folder.file(name);
        write_file(path, read_file(files_test::fixture(name)));
        // With no model given, the set belongs to nobody, which the null owner below confirms. The
        // last argument is 0 here; with 1, as in the repeated call, the set already loaded for
        // this path is returned.
        int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
        ASSERT_NE(index, 0) << name;
        EXPECT_EQ(graph_set_at(index)->owner, nullptr);
        EXPECT_EQ(read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 1), index) << "a loaded file is not read again";
        // No file name is passed, and the result is read back from path: the set goes back to the
        // file it came from.
        ASSERT_EQ(write_tool_definitions(nullptr, index, -1, 0, nullptr), 1) << name;
        std::string first = read_file(path);
        EXPECT_EQ(first.find("///---"), std::string::npos) << "graph files have no marker line";
        EXPECT_EQ(first.rfind(":GRAPH ", 0), 0u) << first;
        // Releasing the set before the next read makes that read start from the written file and
        // not from definitions still in memory.
        release_graph_set(index);
        int again = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
        ASSERT_EQ(write_tool_definitions(nullptr, again, -1, 0, nullptr), 1);
        EXPECT_EQ(read_file(path), first) << name;
        release_graph_set(again);
    }
    std::string ygd = read_file(folder.file("graphs_set.ygd"));
    EXPECT_NE(ygd.find(":X-DIV ?Years\n"), std::string::npos) << ygd;
    EXPECT_NE(ygd.find(":VAR Population[North, South]\n"), std::string::npos);
    EXPECT_NE(ygd.find(":GRAPH USER1\n"), std::string::npos);
    EXPECT_NE(read_file(folder.file("graphs_set.ygf")).find(":GRAPH Stock_flows\n"), std::string::npos);
}

// A failure at each step of writing a graph file keeps the old file, leaves no temporary
// and says why; once written, the old file is the backup.
TEST_F(GraphFiles, FailedWriteKeepsTheOldGraphFile)
{
    std::string path = folder.file("graphs_set.ygd");
    const std::string old_text = read_file(files_test::fixture("graphs_set.ygd"));
    files_test::loud messages_shown;
    // Round 1 makes the first temporary-file step fail, round 2 the second, and so on. The loop
    // ends in the first round whose number is beyond the steps a write takes, because then nothing
    // fails.
    for (int call = 1;; call++) {
        write_file(path, old_text);
        // The backup of an earlier round is removed, so one found at the end must come from the
        // last write.
        std::filesystem::remove(folder.file("graphs_set.2ygd"));
        int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
        ASSERT_NE(index, 0);
        take_delivered_messages();
        temp_file_fail_call(call, ENOSPC);
        int written = write_tool_definitions(nullptr, index, -1, 0, nullptr);
        // Disarms the failure and learns whether it struck: a returned 0 is taken as struck. This
        // has to happen before the next round, whose setup must not meet a failure still waiting.
        bool reached = temp_file_fail_call(0, 0) == 0;
        release_graph_set(index);
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << call;
        if (!reached) {
            ASSERT_EQ(written, 1);
            // Ending at round 4 or later means that at least three steps failed in turn before a
            // write went through.
            EXPECT_GT(call, 3) << "the steps were reached";
            EXPECT_EQ(read_file(folder.file("graphs_set.2ygd")), old_text) << "the old file is the backup";
            break;
        }
        if (written) continue;  // an unnamed temporary fell back to a named one
        EXPECT_EQ(read_file(path), old_text) << call;
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_file_not_written)) << call;
    }
}

TEST_F(GraphFiles, MissingOrChangedGraphFile)
{
    files_test::loud shown;
    EXPECT_EQ(read_graphs_and_tools(nullptr, folder.file("none.ygd").c_str(), 0, 0, 0), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1751));

    std::string path = folder.file("g.ygd");
    write_file(path, ":GRAPH a\n:VAR x\n");
    int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
    ASSERT_NE(index, 0);
    // The set now counts as having unsaved changes while the file on disk is replaced, so a read
    // has to choose between the two.
    note_graph_set_changed(graph_set_at(index));
    write_file(path, ":GRAPH b\n:VAR x\n:GRAPH c\n:VAR y\n");
    EXPECT_EQ(read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0), index) << "quiet keeps the changed set";
    EXPECT_EQ(graph_set_at(index)->count, 1);
    // The fourth argument is now 0, so the question is put. The yes replaces the contents under
    // the same index, and the count goes from 1 to 2 as in the new file.
    EXPECT_EQ(read_graphs_and_tools(nullptr, path.c_str(), 0, 0, 0), index) << "asked, answered yes headless";
    EXPECT_EQ(graph_set_at(index)->count, 2);
    release_graph_set(index);
}

TEST_F(GraphFiles, SetTableChecksIndexes)
{
    // Index 0 stands for no set and the count itself is one past the end, so both limits of the
    // table are tried.
    EXPECT_EQ(get_graph_set(0), nullptr);
    EXPECT_EQ(get_graph_set(graph_set_count()), nullptr);
    EXPECT_EQ(write_tool_definitions(nullptr, 0, -1, 0, nullptr), 0);
    int index = find_or_alloc_graph_set(nullptr);
    init_graph_set(index, nullptr, nullptr);
    graph_set_at(index)->state = -1;
    // Only get_graph_set looks at the state; graph_set_at still reaches the set, which is how the
    // next line sets it back to 0.
    EXPECT_EQ(get_graph_set(index), nullptr) << "a set loaded for tools only is refused";
    graph_set_at(index)->state = 0;
    // The copy has an index of its own, so both sets have to be released.
    int copy = copy_graph_set(index);
    EXPECT_NE(copy, index);
    release_graph_set(copy);
    release_graph_set(index);
}

// Mangled graph sections: cut at every length and with bytes changed; the reader must end
// cleanly (reporting what it does not understand) and its result must write back.
TEST_F(GraphFiles, MangledDefinitionsNeverCrash)
{
    std::string whole = read_file(files_test::fixture("graphs_model.mdl"));
    // The marker is 10 characters long: six of slashes and dashes, three backslashes and the line
    // end. Dropping it leaves plain definitions, the form a graph file has.
    std::string section = graph_section(whole).substr(10) + read_file(files_test::fixture("graphs_set.ygd"));
    std::string path = folder.file("fuzz.ygd");
    // The seed is fixed, so a failing trial number points to the same text on the next run.
    std::mt19937 random(7);
    const char noise[] = ":|,*?\\\n\t =#![]\"0123456789-";
    for (int trial = 0; trial < 300; ++trial) {
        std::string text = section;
        if (trial < 100) {
            // The added 1 lets the cut leave the whole text as well as nothing at all.
            text.resize(random() % (text.size() + 1));
        } else {
            // The size less 1 keeps the string's closing zero out of the noise. Up to eight
            // characters change, fewer if a position is drawn twice or gets the character it had.
            for (int k = 0; k < 8; ++k) text[random() % text.size()] = noise[random() % (sizeof noise - 1)];
        }
        write_file(path, text);
        int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
        // A set is expected even when the text is empty or no definition in it survives.
        ASSERT_NE(index, 0) << trial;
        std::string out;
        // The output is not compared with anything; the point is that writing whatever was read
        // runs to its end.
        graph_set_text(graph_set_at(index), out);
        release_graph_set(index);
    }
    take_delivered_messages();
}

}  // namespace
