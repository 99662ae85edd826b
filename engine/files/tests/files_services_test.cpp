// The services the model-file layer installs in the layers below it are reached from there:
// the graph section of a binary model, and packages opened through the file table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/files/graph_files.h"
#include "engine/runtime/session_record.h"
#include "engine/files/graph_sets.h"
#include "engine/files/model_file_open.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Checks, from the layers below, two things the model-file layer supplies. The first test loads a
// text model, exports it to a binary file and uses the offsets in the file's header to cut out the
// graph text, then reloads that file and writes the graph section again for comparison. The second
// opens a junk file as a package and looks at which message comes back. The fixture holds the
// folder, the working directory and one model for cleanup.
constexpr int kind_ymfx = 40;
const std::string end_marker = "///---\\\\\\\n";
const std::string settings_marker = ":L\x7f<%^E!@";

class FilesHooks : public ::testing::Test {
protected:
    temp_folder folder{"fhooks"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        // The session lets go of the model before it is freed. The graph set goes first because
        // its index is read from the model's head, which is gone after free_model.
        session_use_model(nullptr);
        if (model_head(model) && model_head(model)->tool_entry) release_graph_set(model_head(model)->tool_entry);
        if (model) free_model(model, 0);
    }
};

TEST_F(FilesHooks, BinaryModelKeepsTheGraphDefinitionsBeforeItsSettingsAndReadsThemBack)
{
    std::string source = folder.file("graphs.mdl");
    write_file(source, read_file(files_test::fixture("graphs_model.mdl")));
    model = load_model_text(source.c_str(), 0, nullptr, 1, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model_head(model)->tool_entry, 0);

    std::string out = folder.file("graphs.ymfx");
    ASSERT_EQ(export_run_file(model, -1, out.c_str(), 1), 0);
    std::string bytes = read_file(out);
    tag_run_header h{};
    ASSERT_GE(bytes.size(), sizeof h);
    std::memcpy(&h, bytes.data(), sizeof h);
    const uint64_t graphs_at = h.state_off, settings_at = h.extra_off;
    // The order is asserted before the subtraction below: the offsets are unsigned, so a reversed
    // pair would wrap to a huge length.
    ASSERT_LT(graphs_at, settings_at);
    ASSERT_LE(settings_at, bytes.size());
    std::string graphs = bytes.substr(graphs_at, settings_at - graphs_at);
    // A search from the end limited to position 0 is a starts-with test, so the marker must be the
    // very first bytes of the section.
    EXPECT_EQ(graphs.rfind(end_marker, 0), 0u) << graphs;
    EXPECT_NE(graphs.find(":GRAPH Population_graph\n"), std::string::npos) << graphs;
    EXPECT_EQ(bytes.compare(settings_at, settings_marker.size(), settings_marker), 0) << "the settings follow";

    model_hnd loaded = load_run_file(out.c_str(), 2, kind_ymfx, 0, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(model_head(loaded)->tool_entry, 0);
    std::string rewritten = folder.file("graphs.txt");
    int file = file_create(rewritten.c_str(), 0, 0);
    ASSERT_GE(file, 0);
    EXPECT_EQ(write_model_graph_section(loaded, file), 1);
    file_close_handle(file);
    EXPECT_EQ(read_file(rewritten), graphs) << "the definitions read back are the ones written";
    // This second model is not the fixture's, so its set and then the model are released here.
    release_graph_set(model_head(loaded)->tool_entry);
    free_model(loaded, 0);
}

TEST_F(FilesHooks, FileTablePackagesReachThePackageReader)
{
    files_test::loud shown;
    std::string path = folder.file("junk.ypm");
    write_file(path, "not a package at all");
    EXPECT_EQ(open_model_package(path.c_str()), 0);
    auto messages = take_delivered_messages();
    // The two messages tell the outcomes apart: the package error shows that the reader ran and
    // rejected the content.
    EXPECT_FALSE(files_test::delivered(messages, msg_no_package));
    EXPECT_TRUE(files_test::delivered(messages, msg_package_error));
    EXPECT_EQ(close_model_package(0), 1);
}

}  // namespace
