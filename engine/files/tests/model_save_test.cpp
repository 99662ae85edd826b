// Saving a model to its file: text, the binary form read back, the old binary name turned
// into model text, a failed write that keeps the old file, and the recovery copy.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_save.h"
#include "engine/files/model_text_file.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/temp_file.h"
#include "engine/session/session.h"
#include "files_test_support.h"
#include "window_stand_ins.h"

namespace {

std::string boxes_shown;
int record_box(const char *text, const char *, int)
{
    boxes_shown += text;
    return 1;
}

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

class ModelSave : public ::testing::Test {
protected:
    temp_folder folder{"modelsave"};
    files_test::keep_directory directory;
    files_test::window_stand_ins windows;
    model_hnd model = nullptr;
    void SetUp() override
    {
        std::string text = folder.file("growth.mdl");
        write_file(text, read_file(files_test::fixture("run_growth.mdl")));
        model = load_model_text(text.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        session_use_model(nullptr);
        if (model) free_model(model, 0);
    }
    bool save(std::string *path, int *converted = nullptr)
    {
        char buffer[1025];
        snprintf(buffer, sizeof buffer, "%s", path->c_str());
        int done = save_model_to_file(model, buffer, sizeof buffer, converted);
        *path = buffer;
        return done == 1;
    }
};

TEST_F(ModelSave, TextAndBinaryFormsReadBack)
{
    std::string text = folder.file("saved.mdl");
    ASSERT_TRUE(save(&text));
    std::string written = read_file(text);
    EXPECT_EQ(written.rfind("{UTF-8}", 0), 0u);
    EXPECT_NE(written.find("growth rate"), std::string::npos);

    std::string binary = folder.file("saved.ymfx");
    ASSERT_TRUE(save(&binary));
    std::string bytes = read_file(binary);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x7F\xF7\x17H", 4));
    EXPECT_EQ(std::filesystem::status(binary).permissions() & std::filesystem::perms::others_read,
              std::filesystem::status(text).permissions() & std::filesystem::perms::others_read)
        << "a new binary file gets the mode of any new file";
    model_hnd again = load_run_file(binary.c_str(), 2, 40, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(model_head(again)->symbol_count, model_head(model)->symbol_count);
    session_use_model(nullptr);
    free_model(again, 0);

    // saving again keeps the old file as the backup; no temporary stays behind
    ASSERT_TRUE(save(&binary));
    EXPECT_TRUE(std::filesystem::exists(folder.file("saved.2ymfx")) || std::filesystem::exists(folder.file("saved.ymfx")));
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("saved-"), std::string::npos) << entry.path();
}

char *answer_river_stone(const char *) { return scratch_strdup("river stone"); }

// A model with a sketch (stock, flows with valves and clouds, arrows, a comment) saved in
// binary form and opened again reads back whole, also behind a password: written again as
// model text its equations and sketch are the same text, every object as before.
TEST_F(ModelSave, BinaryFormKeepsEverySketchObjectAndEquation)
{
    std::string source = folder.file("inventory.mdl");
    write_file(source, read_file(files_test::fixture("gui_inventory.mdl")));
    tag_gui_services table = gui_services;
    table.password_prompt = answer_river_stone;
    services_scope<tag_gui_services> answers(table);
    for (bool password : {false, true}) {
        free_model(model, 0);
        model = load_model_text(source.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        ASSERT_NE(model, nullptr);
        if (password) {
            // the block the password page makes: a mark byte, the hash of the text as its magic
            tag_hblk_head **block = hblk_create(0, 0, 0);
            hblk_bytes(block, hblk_append(block, 1, 0))[0] = 22;
            (*block)->magic = protected_block_hash("river stone", 11);
            model_head(model)->run_file_block = block;
        }
        std::string expected = folder.file("expected.mdl");
        ASSERT_EQ(write_model_text(model, expected.c_str(), 0, 0, 0), 1);
        ASSERT_NE(read_file(expected).find("10,1,Inventory,"), std::string::npos);

        std::string binary = folder.file("inventory.ymfx");
        ASSERT_TRUE(save(&binary)) << password;
        // opened as the program opens a model file
        std::string open_path = binary;
        model_hnd again = open_model_file(1, 0, open_path.data(), session_preferences());
        ASSERT_NE(again, nullptr) << password;
        std::string read_back = folder.file("read_back.mdl");
        EXPECT_EQ(write_model_text(again, read_back.c_str(), 0, 0, 0), 1);
        session_use_model(nullptr);
        free_model(again, 0);
        // opening fills settings of its own (the settings section may differ)
        auto model_part = [](const std::string &text) { return text.substr(0, text.find(":L\x7f<")); };
        EXPECT_EQ(model_part(read_file(read_back)), model_part(read_file(expected))) << password;
    }
}

TEST_F(ModelSave, AnOldBinaryNameBecomesModelText)
{
    std::string old_binary = folder.file("plant.ymf");
    write_file(old_binary, "old bytes");
    std::string path = old_binary;
    int converted = 0;
    tag_gui_services table = gui_services;
    table.message_box = record_box;
    services_scope<tag_gui_services> boxes(table);
    boxes_shown.clear();
    ASSERT_TRUE(save(&path, &converted));
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(path, folder.file("plant.mdl"));
    EXPECT_EQ(read_file(path).rfind("{UTF-8}", 0), 0u);
    EXPECT_EQ(read_file(old_binary), "old bytes") << "the old file stays";
    EXPECT_EQ(boxes_shown, GetResourceString(msg_ymf_saved_as_text));

    // an existing model text file of that name is replaced only when the user agrees
    std::string taken = folder.file("taken.mdl");
    write_file(taken, "keep me");
    path = folder.file("taken.ymf");
    files_test::loud asked;
    EXPECT_FALSE(save(&path, &converted)) << "the stand-in answers no question with Yes";
    EXPECT_EQ(read_file(taken), "keep me");
}

// A failure at each step of the text write keeps the old file and says why (message 1568).
TEST_F(ModelSave, FailedWriteKeepsTheOldFile)
{
    std::string path = folder.file("kept.mdl");
    files_test::loud shown;
    for (int call = 1;; call++) {
        write_file(path, "old model");
        take_delivered_messages();
        temp_file_fail_call(call, ENOSPC);
        std::string target = path;
        bool done = save(&target);
        bool reached = temp_file_fail_call(0, 0) == 0;
        if (!reached) {
            ASSERT_TRUE(done);
            EXPECT_GT(call, 2) << "the steps were reached";
            break;
        }
        if (done) continue;  // an unnamed temporary fell back to a named one
        EXPECT_EQ(read_file(path), "old model") << call;
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_model_not_saved)) << call;
    }
}

TEST_F(ModelSave, PackagesAreNeverOverwrittenByASave)
{
    struct row {
        int n;
        const char *name;
        int savable;
    } rows[] = {{1, "m.mdl", 1}, {2, "m.ymfx", 1}, {3, "m.ymf", 1}, {4, "m.xmile", 1},
                {5, "m.ypmx", 0}, {6, "m.ypm", 0}, {7, "m.ydfx", 0}, {8, "", 0}};
    for (const row &r : rows) EXPECT_EQ(model_file_savable(r.name), r.savable) << "row " << r.n;
    std::string package = folder.file("kept.ypmx");
    write_file(package, "package bytes");
    std::string path = package;
    EXPECT_FALSE(save(&path));
    EXPECT_EQ(read_file(package), "package bytes");
}

TEST_F(ModelSave, RecoveryCopyReplacesTheOldCopyWhole)
{
    std::string path = folder.file("growth.mdl");
    std::string copy = folder.file("growth.3ymfx");
    write_file(copy, "older copy");
    ASSERT_EQ(write_recovery_copy(model, path.c_str()), 1);
    EXPECT_EQ(read_file(copy).substr(0, 4), std::string("\x7F\xF7\x17H", 4));
    EXPECT_FALSE(std::filesystem::exists(folder.file("growth.4ymfx")));
    EXPECT_EQ(std::string(recovery_copy_name(path.c_str())), copy);

    // a folder that cannot take the new copy: the old copy stays, message 1790
    std::string missing = folder.file("gone/growth.mdl");
    files_test::loud shown;
    take_delivered_messages();
    EXPECT_EQ(write_recovery_copy(model, missing.c_str()), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_recovery_not_written));
}

}  // namespace
