#include "engine/runtime/file_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

class FileKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
};

std::string text(const char *s) { return s ? s : "(null)"; }

TEST_F(FileKinds, ChangeExtensionKeepsOrReplacesAsAsked)
{
    struct Row {
        int no;
        const char *path;
        int kind, force;
        const char *expected;
    } rows[] = {
        {1, "model.mdl", file_kind_run_data, 0, "model.mdl"},
        {2, "model.mdl", file_kind_run_data, 1, "model.ydf"},
        {3, "data.backup", file_kind_model_text, 0, "data.backup.mdl"},  // six after the dot: no extension
        {4, "data.backup", file_kind_model_text, 1, "data.backup.mdl"},
        {5, "run.ydfx", file_kind_none, 1, "run"},
        {6, "name  ", file_kind_model_text, 0, "name.mdl"},
        {7, "plain", file_kind_none, 1, "plain"},
        {8, "/a.b/file", file_kind_model_text, 0, "/a.b/file.mdl"},
        {9, "x.mdl", 44, 1, "x.xmile"},
        {10, "/x.dd/ab", file_kind_none, 1, "/x.dd/ab"},  // the folder's dot is no extension
        {11, "/x.dd/ab", file_kind_run_data, 1, "/x.dd/ab.ydf"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(text(change_extension(r.path, r.kind, r.force)), r.expected) << "row " << r.no;
    EXPECT_EQ(change_extension(nullptr, 2, 1), nullptr);
}

TEST_F(FileKinds, ExtensionAndKindLookup)
{
    EXPECT_EQ(text(file_extension("data.backup")), "backup");
    EXPECT_EQ(file_extension("data.toolong"), nullptr);
    EXPECT_EQ(file_extension("noext"), nullptr);
    EXPECT_EQ(file_extension("/x.dd/ab"), nullptr);
    EXPECT_EQ(file_extension(nullptr), nullptr);

    EXPECT_EQ(file_kind_of("RESULTS.YDF", 7), file_kind_run_data);
    EXPECT_EQ(file_kind_of("/dir/run.ydfx", 7), file_kind_run_data_x);
    EXPECT_EQ(file_kind_of("no_dot", 7), 7);
    EXPECT_EQ(file_kind_of("x.qqq", 7), 7);
    EXPECT_EQ(file_kind_of(nullptr, 7), 7);

    EXPECT_EQ(extension_kind("MDL", -1), file_kind_model_text);
    EXPECT_EQ(extension_kind("mdl", file_kind_model_text), file_kind_model_text);
    EXPECT_EQ(extension_kind("mdl", file_kind_run_data), -1);
    EXPECT_EQ(extension_kind("", -1), -1);
    EXPECT_EQ(extension_kind(nullptr, -1), -1);
    EXPECT_STREQ(file_extension_table[50], "log");
}

}  // namespace
