// Packaged models: a published package opens and runs, passwords and options are honoured,
// member names that leave the package folder are refused, and damaged packages give a
// clear message, never a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/files/package_container.h"
#include "engine/files/publish_settings.h"
#include "engine/files/run_model_file.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/scratch.h"
#include "engine/rundata/run_file_reader.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

constexpr int msg_package_error = 559;
constexpr int msg_cannot_pack = 561;
constexpr int msg_not_openable = 571;
constexpr int msg_not_model_package = 572;
constexpr int msg_wrong_password = 577;
constexpr int msg_member_outside = 9760;

class Package : public ::testing::Test {
protected:
    temp_folder folder{"package"};
    files_test::keep_directory directory;
    files_test::loud shown;  // message boxes are delivered

    static void SetUpTestSuite() { files_test::start_engine_parts(); }
    void SetUp() override
    {
        write_file(folder.file("growth.mdl"), read_file(files_test::fixture("run_growth.mdl")));
        write_file(folder.file("input.csv"), "time,x\n0,1\n1,2\n");
        take_delivered_messages();
    }
    void TearDown() override
    {
        close_package(0);
        if (GV.current_model) {
            free_model(GV.current_model, 0);
            GV.current_model = nullptr;
        }
    }

    tag_publish_settings *record(const std::string &package, const char *further = "input.csv")
    {
        tag_publish_settings *r = new_publish_settings();
        r->option_1 = r->option_2 = r->option_3 = 1;
        r->description = scratch_strdup("Growth model\nfor tests");
        publish_settings_add_file(r, folder.file(package).c_str());
        publish_settings_add_file(r, folder.file("growth.mdl").c_str());
        if (further) publish_settings_add_file(r, further);
        return r;
    }
    // Reads a member through the file table.
    static std::string member_text(const std::string &path)
    {
        int index = file_open(path.c_str(), 0);
        if (index < 0) return "<none>";
        std::string text;
        char buffer[64];
        int64_t got;
        while ((got = file_read(index, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        file_close_handle(index);
        return text;
    }
};

TEST_F(Package, PublishedPackageOpensWithItsMembersAndRuns)
{
    tag_publish_settings *r = record("growth.ypm", ">input.csv");
    ASSERT_EQ(publish_package(r), 1);
    std::string package = folder.file("growth.ypm");

    int restriction = -1;
    char *model_member = open_package(package.c_str(), nullptr, &restriction, nullptr);
    ASSERT_NE(model_member, nullptr);
    EXPECT_EQ(std::string(model_member), folder.file("growth.mdl"));
    EXPECT_EQ(restriction, 0);
    EXPECT_EQ(file_exists(folder.file("input.csv").c_str(), 0), 3);
    EXPECT_EQ(member_text(folder.file("input.csv")), "time,x\n0,1\n1,2\n");
    // The description member is named after the package and holds the text unterminated.
    EXPECT_EQ(member_text(folder.file("growth.ypm")), "Growth model\nfor tests");
    // The model member is the model in binary form.
    model_hnd loaded = load_run_file(model_member, 2, file_kind_binary_model, 0, 0);
    ASSERT_NE(loaded, nullptr);
    free_model(loaded, 0);
    EXPECT_EQ(close_package(1), 0);  // not an archive
    EXPECT_EQ(close_package(0), 1);
    EXPECT_EQ(file_exists(folder.file("input.csv").c_str(), 0), 1);  // the disk file again

    // Opening the package runs the model inside it, not the text file beside it.
    write_file(folder.file("growth.mdl"), "not a model\n");
    char *run_file = nullptr;
    EXPECT_EQ(run_model_file(package.c_str(), "packrun", &run_file), run_model_done);
    ASSERT_NE(run_file, nullptr);
    EXPECT_EQ(file_exists(run_file, 1), 1);
}

TEST_F(Package, TwoPackagesOfTheSameFilesDifferAndMarkedNamesLoseTheirSign)
{
    ASSERT_EQ(publish_package(record("a.ypm")), 1);
    ASSERT_EQ(publish_package(record("b.ypm")), 1);
    std::string a = read_file(folder.file("a.ypm")), b = read_file(folder.file("b.ypm"));
    ASSERT_EQ(a.size(), b.size() + 0);
    EXPECT_NE(a.substr(20), b.substr(20));

    tag_package_header header;
    tag_package_dir *dir = build_package_header(record("c.ypm", ">input.csv"), &header);
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(header.count, 3);
    EXPECT_EQ(dir->kind, 'm');
    EXPECT_EQ(dir->flags & package_flag_marked, package_flag_marked);
    EXPECT_EQ(package_entries(dir)[2].flags, package_flag_marked);
    EXPECT_STREQ(package_names(dir, 3) + package_entries(dir)[2].name_offset, "input.csv");
    sized_free(dir);
}

TEST_F(Package, PasswordOptionsAndKindAreChecked)
{
    tag_publish_settings *r = record("locked.ypm");
    r->use_password = 1;
    r->password = scratch_strdup("open sesame");
    r->restrict_b = 1;
    ASSERT_EQ(publish_package(r), 1);
    std::string locked = folder.file("locked.ypm");

    EXPECT_EQ(open_package(locked.c_str(), "wrong", nullptr, nullptr), nullptr);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_package_error));
    EXPECT_TRUE(files_test::delivered(messages, msg_wrong_password) || messages.back().text.find("password") != std::string::npos);
    // No password and no one to ask: refused silently.
    EXPECT_EQ(open_package(locked.c_str(), nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(take_delivered_messages().empty());
    int restriction = -1;
    char *member = open_package(locked.c_str(), "open sesame", &restriction, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(restriction, 3);
    EXPECT_NE(member_text(folder.file("input.csv")).find("time,x"), std::string::npos);
    close_package(0);

    tag_publish_settings *closed = record("closed.ypm");
    closed->option_1 = 0;
    ASSERT_EQ(publish_package(closed), 1);
    EXPECT_EQ(open_package(folder.file("closed.ypm").c_str(), nullptr, nullptr, nullptr), nullptr);
    std::string text = take_delivered_messages().back().text;
    EXPECT_NE(text.find(GetResourceString(msg_not_openable)), std::string::npos) << text;

    write_file(folder.file("plan.ycd"), "control\n");
    tag_publish_settings *archive = record("plan.ypa");
    archive->kind = publish_kind_archive;
    archive->files->next->name = scratch_strdup(folder.file("plan.ycd").c_str());
    ASSERT_EQ(publish_package(archive), 1);
    EXPECT_EQ(open_package(folder.file("plan.ypa").c_str(), nullptr, nullptr, nullptr), nullptr);
    text = take_delivered_messages().back().text;
    EXPECT_NE(text.find(GetResourceString(msg_not_model_package)), std::string::npos) << text;
}

TEST_F(Package, MemberNamesThatLeaveThePackageAreRefused)
{
    // Refused already when publishing.
    EXPECT_EQ(publish_package(record("x.ypm", "../outside.txt")), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_member_outside));

    // A hostile package written by hand: the names are replaced after the checks.
    for (const char *hostile : {"../../evil", "/tmp/evil0", "a/../../ev"}) {
        SCOPED_TRACE(hostile);
        write_file(folder.file("abcdefghij"), "payload");
        tag_package_header header;
        tag_package_dir *dir = build_package_header(record("hostile.ypm", "abcdefghij"), &header);
        ASSERT_NE(dir, nullptr);
        char *name = package_names(dir, 3) + package_entries(dir)[2].name_offset;
        ASSERT_EQ(strlen(name), strlen(hostile));
        memcpy(name, hostile, strlen(hostile));
        std::string package = folder.file("hostile.ypm");
        ASSERT_GE(write_package(package.c_str(), folder.file("").c_str(), -1, &header, dir, "d"), 0);
        sized_free(dir);
        take_delivered_messages();

        EXPECT_EQ(open_package(package.c_str(), nullptr, nullptr, nullptr), nullptr);
        auto messages = take_delivered_messages();
        EXPECT_TRUE(files_test::delivered(messages, msg_package_error));
        EXPECT_EQ(file_exists(folder.file("growth.mdl").c_str(), 0), 1);  // nothing registered
        EXPECT_EQ(file_table_package_descriptor(), -1);
    }
}

TEST_F(Package, UnreadableMemberIsStoredEmpty)
{
    tag_publish_settings *r = record("gap.ypm", "input.csv");
    tag_package_header header;
    tag_package_dir *dir = build_package_header(r, &header);
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(check_and_write_package(r, &header, dir), 1);
    EXPECT_GT(package_entries(dir)[2].length, 0);
    // The same head, but the further file has gone in the meantime.
    remove(folder.file("input.csv").c_str());
    take_delivered_messages();
    ASSERT_GE(write_package(folder.file("gap.ypm").c_str(), folder.file("").c_str(), -1, &header, dir, "d"), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_cannot_pack));
    EXPECT_EQ(package_entries(dir)[2].length, 0);
    sized_free(dir);
    ASSERT_NE(open_package(folder.file("gap.ypm").c_str(), nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(member_text(folder.file("input.csv")), "");
}

// Truncations and byte changes of a good package: each opens or is refused with a
// message, and nothing crashes or hangs.
TEST_F(Package, DamagedPackagesAreRefusedCleanly)
{
    ASSERT_EQ(publish_package(record("good.ypm")), 1);
    std::string good = read_file(folder.file("good.ypm"));
    std::string damaged = folder.file("damaged.ypm");
    auto try_open = [&](const std::string &bytes) {
        write_file(damaged, bytes);
        take_delivered_messages();
        char *member = open_package(damaged.c_str(), nullptr, nullptr, nullptr);
        if (!member) {
            // A head that now claims a password is refused silently, as a cancelled question.
            auto messages = take_delivered_messages();
            EXPECT_TRUE(messages.empty() || files_test::delivered(messages, msg_package_error));
            EXPECT_EQ(file_table_package_descriptor(), -1);
            return;
        }
        model_hnd model = load_run_file(member, 2, file_kind_binary_model, 0, 0);
        if (model) free_model(model, 0);
        close_package(0);
    };
    for (size_t n : {size_t(0), size_t(5), size_t(19), size_t(20), size_t(40), size_t(80), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(n);
        try_open(good.substr(0, n));
    }
    std::mt19937 random(12345);
    size_t head = 160 < good.size() ? 160 : good.size();
    for (int trial = 0; trial < 300; trial++) {
        SCOPED_TRACE(trial);
        std::string bytes = good;
        int flips = 1 + trial % 3;
        for (int f = 0; f < flips; f++) {
            // Most changes hit the head, where the reader has to check everything.
            size_t at = trial % 4 == 3 ? random() % bytes.size() : random() % head;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
        }
        try_open(bytes);
    }
}

}  // namespace
