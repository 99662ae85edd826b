// The model file reader under damage: a good model with views, graph definitions and a
// settings section, cut short at many lengths and with seeded byte changes, must open as
// a model or fail with a message; never crash or hang. Inputs that once broke the reader
// stay as rows of the table at the end.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/settings_section.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_view.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// The equations and views of one fixture, the graph definitions of another and the
// settings of a third: every section the reader knows.
std::string good_model()
{
    const std::string end_of_sketch = "///---\\\\\\\n";
    std::string views = read_file(files_test::fixture("sketch_views.mdl"));
    std::string graphs = read_file(files_test::fixture("graphs_model.mdl"));
    std::string settings = read_file(files_test::fixture("files_settings.mdl"));
    std::string text = views.substr(0, views.find(end_of_sketch) + end_of_sketch.size());
    size_t graph_start = graphs.find(":GRAPH");
    text += graphs.substr(graph_start, graphs.find(":L\x7f<") - graph_start);
    text += settings.substr(settings.find(":L\x7f<"));
    return text;
}

class ModelReaderMutation : public ::testing::Test {
protected:
    temp_folder folder{"mutation"};
    files_test::keep_directory directory;
    void TearDown() override { session_use_model(nullptr); }

    // Opens bytes as a model file of that name: true when a model came back (it is freed
    // again).
    bool opens(const std::string &text, const char *name = "damaged.mdl")
    {
        std::string path = folder.file(name);
        write_file(path, text);
        std::string open_path = path;
        model_hnd model = open_model_file(1, 0, open_path.data(), session_preferences());
        session_forget_model(model);
        if (model) free_model(model, 0);
        take_delivered_messages();
        return model != nullptr;
    }
};

TEST_F(ModelReaderMutation, TheUndamagedModelOpens)
{
    std::string text = good_model();
    ASSERT_NE(text.find("\\\\\\---///"), std::string::npos);
    ASSERT_NE(text.find(":GRAPH"), std::string::npos);
    ASSERT_NE(text.find(":L\x7f<%^E!@"), std::string::npos);
    EXPECT_TRUE(opens(text));
}

TEST_F(ModelReaderMutation, TruncatedFilesOpenOrFailCleanly)
{
    std::string text = good_model();
    // every length inside the sections after the equations, every third one before
    size_t sketch = text.find("\\\\\\---///");
    for (size_t length = 0; length < text.size(); length += length < sketch ? 3 : 1) {
        SCOPED_TRACE("length " + std::to_string(length));
        opens(text.substr(0, length));
    }
}

TEST_F(ModelReaderMutation, ChangedBytesOpenOrFailCleanly)
{
    const std::string text = good_model();
    // bytes that mean something to the section readers, and some that mean nothing
    const char replacements[] = {'\0', '\n', ',', '|', '-', '9', '(', ')', ':', '*', '$', '\\', '/', '\xff', '~', ' '};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<size_t> position(0, text.size() - 1);
    std::uniform_int_distribution<size_t> replacement(0, sizeof replacements - 1);
    std::uniform_int_distribution<int> changes(1, 4);
    for (int trial = 0; trial < 1500; trial++) {
        std::string damaged = text;
        int n = changes(random);
        for (int i = 0; i < n; i++) damaged[position(random)] = replacements[replacement(random)];
        SCOPED_TRACE("trial " + std::to_string(trial));
        opens(damaged);
    }
}

TEST_F(ModelReaderMutation, DamagedBinaryModelsOpenOrFailCleanly)
{
    std::string source = folder.file("growth.mdl");
    write_file(source, read_file(files_test::fixture("run_growth.mdl")));
    model_hnd model = load_model_text(source.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    read_model_settings(model, folder.file("").c_str(), "growth.mdl", 1, 0);
    std::string binary = folder.file("growth.ymf");
    ASSERT_EQ(export_run_file(model, -1, binary.c_str(), 4), 0);
    session_use_model(nullptr);
    free_model(model, 0);
    const std::string bytes = read_file(binary);
    ASSERT_TRUE(opens(bytes, "damaged.ymf"));

    for (size_t length = 0; length < bytes.size(); length += length < 256 ? 1 : 29) {
        SCOPED_TRACE("length " + std::to_string(length));
        opens(bytes.substr(0, length), "damaged.ymf");
    }
    std::mt19937 random(17);
    std::uniform_int_distribution<size_t> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int trial = 0; trial < 500; trial++) {
        std::string damaged = bytes;
        for (int i = 0; i < 3; i++) damaged[position(random)] = static_cast<char>(value(random));
        SCOPED_TRACE("trial " + std::to_string(trial));
        opens(damaged, "damaged.ymf");
    }
}

// A sketch word whose reference names nothing of the model (a variable word no symbol, a
// name-only word no text of its pool) is dropped as the binary model is read, never
// followed; the other words keep theirs.
TEST_F(ModelReaderMutation, SketchWordsNamingNothingAreDropped)
{
    std::string source = folder.file("inventory.mdl");
    write_file(source, read_file(files_test::fixture("gui_inventory.mdl")));
    const struct {
        int row;
        uint8_t kind;
        uint64_t reference;
    } rows[] = {
        {1, sketch_kind_variable, 3},                    // inside the model block, no symbol entry
        {2, sketch_kind_variable, 0x100000000ull + 68},  // a symbol in its low word only
        {3, sketch_kind_name_only, 0x7FFFFFF0},          // past the end of the pool
    };
    for (const auto &r : rows) {
        model_hnd model = load_model_text(source.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        // object 1 is the stock's word, object 4 the word of the production flow
        auto *word = reinterpret_cast<tag_node_object *>(view_object(sketch_view_at(model, 0), 1));
        ASSERT_NE(word, nullptr);
        ASSERT_EQ(word->kind, sketch_kind_variable);
        word->kind = r.kind;
        word->reference = r.reference;
        std::string binary = folder.file("damaged.ymfx");
        ASSERT_EQ(export_run_file(model, -1, binary.c_str(), 4), 0) << r.row;
        session_use_model(nullptr);
        free_model(model, 0);

        model = load_run_file(binary.c_str(), 2, 40, 0, 0);
        ASSERT_NE(model, nullptr) << r.row;
        tag_sketch_view *view = sketch_view_at(model, 0);
        EXPECT_EQ(view_object_kind(view, 1), 0) << r.row;
        EXPECT_EQ(view_object_kind(view, 4), sketch_kind_variable) << r.row;
        auto *kept = reinterpret_cast<tag_node_object *>(view_object(view, 4));
        ASSERT_NE(kept, nullptr) << r.row;
        EXPECT_STREQ(symbol_name_text(model, static_cast<uint32_t>(kept->reference)), "production") << r.row;
        session_use_model(nullptr);
        free_model(model, 0);
    }
}

}  // namespace
