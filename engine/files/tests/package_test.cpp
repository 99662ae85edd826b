// Packaged models: a published package opens and runs, passwords and options are honoured,
// member names that leave the package folder are refused, a package of the other byte
// order is rewritten in this machine's order (or left untouched when it cannot be), and
// damaged packages give a clear message, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/files/package_container.h"
#include "engine/runtime/session_record.h"
#include "engine/files/publish_settings.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/scratch.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// The package head unscrambled: the program key is what turns the first four bytes back
// into the format's fixed signature.
constexpr uint8_t package_signature[8] = {0xF2, 0x3D, 0xA7, 0xE1, 0x4C, 0x79, 0xEF, 0x19};

void xor_with(std::string &bytes, size_t at, size_t n, const uint8_t key[4])
{
    for (size_t j = 0; j < n && at + j < bytes.size(); j++) bytes[at + j] = static_cast<char>(bytes[at + j] ^ key[j % 4]);
}

struct package_head {
    uint8_t program_key[4];
    tag_package_header header;
    std::string dir;  // unscrambled, in the file's byte order
    tag_package_entry entry(int i) const
    {
        tag_package_entry e;
        memcpy(&e, dir.data() + sizeof(tag_package_dir) + 20 * i, 20);
        return e;
    }
};

// Reads the head of a package written in this machine's byte order.
package_head read_head(const std::string &bytes)
{
    package_head h{};
    for (int j = 0; j < 4; j++) h.program_key[j] = static_cast<uint8_t>(bytes[j] ^ package_signature[j]);
    std::string head = bytes.substr(0, 20);
    xor_with(head, 0, 20, h.program_key);
    memcpy(&h.header, head.data(), 20);
    h.dir = bytes.substr(20, h.header.head_length - 20);
    xor_with(h.dir, 0, h.dir.size(), h.header.key);
    return h;
}

template <typename T> void swap_at(std::string &bytes, size_t at)
{
    swap_elements(bytes.data() + at, sizeof(T), 1);
}

// The package as a machine of the other byte order writes it: head and directory fields
// swapped, and the run data and binary model members converted with the run data layer's
// own swap. With break_run the run data member only gets its format and version swapped,
// so that the converting copy finds it damaged.
std::string in_other_byte_order(const std::string &native, const char *password, bool break_run = false)
{
    std::string out = native;
    package_head h = read_head(native);
    uint8_t member_key[4];
    memcpy(member_key, h.header.key, 4);
    if (password) package_password_key(password, member_key);
    int count = h.header.count;
    for (int i = 0; i < count; i++) {
        tag_package_entry e = h.entry(i);
        std::string data = native.substr(static_cast<size_t>(e.data_offset), static_cast<size_t>(e.length));
        xor_with(data, 0, data.size(), member_key);
        if (data.size() > run_header_bytes && memcmp(data.data(), run_magic, 3) == 0 && (data[3] == 'R' || data[3] == 'P' || data[3] == 'H')) {
            if (break_run) {
                // format 101 and version 364 as big-endian 16-bit numbers
                const uint8_t other_order[8] = {0, 101, 0, 0, 364 >> 8, 364 & 0xFF, 0, 0};
                memcpy(data.data() + 88, other_order, 8);
            } else {
                EXPECT_EQ(swap_run_file_image(reinterpret_cast<uint8_t *>(data.data()), static_cast<int64_t>(data.size()), 0), 1);
            }
        }
        xor_with(data, 0, data.size(), member_key);
        out.replace(static_cast<size_t>(e.data_offset), data.size(), data);
    }
    std::string dir = h.dir;
    swap_at<uint32_t>(dir, 0);
    for (int i = 0; i < count; i++)
        for (int w = 0; w < 4; w++) swap_at<uint32_t>(dir, sizeof(tag_package_dir) + 20 * i + 4 * w);
    xor_with(dir, 0, dir.size(), h.header.key);
    out.replace(20, dir.size(), dir);
    std::string head = native.substr(0, 20);
    xor_with(head, 0, 20, h.program_key);
    for (size_t at : {8, 10, 16, 18}) swap_at<uint16_t>(head, at);
    xor_with(head, 0, 20, h.program_key);
    out.replace(0, 20, head);
    return out;
}

// Names of the temporary files a rewrite may leave in folder.
std::vector<std::string> temporary_files(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("temp", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp") names.push_back(name);
    }
    return names;
}

class Package : public ::testing::Test {
protected:
    temp_folder folder{"package"};
    files_test::keep_directory directory;
    files_test::loud shown;  // message boxes are delivered

    void SetUp() override
    {
        write_file(folder.file("growth.mdl"), read_file(files_test::fixture("run_growth.mdl")));
        write_file(folder.file("input.csv"), "time,x\n0,1\n1,2\n");
        take_delivered_messages();
    }
    void TearDown() override
    {
        close_package(0);
        if (session_model()) {
            free_model(session_model(), 0);
            session_use_model(nullptr);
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
    ASSERT_EQ(publish_package(r, session_preferences()), 1);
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
    ASSERT_EQ(publish_package(record("a.ypm"), session_preferences()), 1);
    ASSERT_EQ(publish_package(record("b.ypm"), session_preferences()), 1);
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
    ASSERT_EQ(publish_package(r, session_preferences()), 1);
    std::string locked = folder.file("locked.ypm");

    EXPECT_EQ(open_package(locked.c_str(), "wrong", nullptr, nullptr), nullptr);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(files_test::delivered(messages, msg_package_error));
    EXPECT_TRUE(files_test::delivered(messages, msg_package_wrong_password) || messages.back().text.find("password") != std::string::npos);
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
    ASSERT_EQ(publish_package(closed, session_preferences()), 1);
    EXPECT_EQ(open_package(folder.file("closed.ypm").c_str(), nullptr, nullptr, nullptr), nullptr);
    std::string text = take_delivered_messages().back().text;
    EXPECT_NE(text.find(GetResourceString(msg_package_not_openable)), std::string::npos) << text;

    write_file(folder.file("plan.ycd"), "control\n");
    tag_publish_settings *archive = record("plan.ypa");
    archive->kind = publish_kind_archive;
    archive->files->next->name = scratch_strdup(folder.file("plan.ycd").c_str());
    ASSERT_EQ(publish_package(archive, session_preferences()), 1);
    EXPECT_EQ(open_package(folder.file("plan.ypa").c_str(), nullptr, nullptr, nullptr), nullptr);
    text = take_delivered_messages().back().text;
    EXPECT_NE(text.find(GetResourceString(msg_not_model_package)), std::string::npos) << text;
}

TEST_F(Package, MemberNamesThatLeaveThePackageAreRefused)
{
    // Refused already when publishing.
    EXPECT_EQ(publish_package(record("x.ypm", "../outside.txt"), session_preferences()), 0);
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
        ASSERT_GE(write_package(package.c_str(), folder.file("").c_str(), -1, &header, dir, "d", session_preferences()), 0);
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
    ASSERT_EQ(check_and_write_package(r, &header, dir, session_preferences()), 1);
    EXPECT_GT(package_entries(dir)[2].length, 0);
    // The same head, but the further file has gone in the meantime.
    remove(folder.file("input.csv").c_str());
    take_delivered_messages();
    ASSERT_GE(write_package(folder.file("gap.ypm").c_str(), folder.file("").c_str(), -1, &header, dir, "d", session_preferences()), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_cannot_pack));
    EXPECT_EQ(package_entries(dir)[2].length, 0);
    sized_free(dir);
    ASSERT_NE(open_package(folder.file("gap.ypm").c_str(), nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(member_text(folder.file("input.csv")), "");
}

// A run data member for the package: the growth model's own run.
std::string write_base_run(const temp_folder &folder)
{
    char *run_file = nullptr;
    EXPECT_EQ(run_model_file(folder.file("growth.mdl").c_str(), "base", &run_file), run_model_done);
    if (session_model()) {
        free_model(session_model(), 0);
        session_use_model(nullptr);
    }
    EXPECT_NE(run_file, nullptr);
    return run_file ? path_basename(run_file) : "";
}

// A package of the other byte order opens: it is rewritten in this machine's order through
// the first free temporary name, with the very bytes this machine would have written,
// and opened again without a second password question; its model runs.
TEST_F(Package, OtherByteOrderIsRewrittenNativeAndOpens)
{
    std::string run_name = write_base_run(folder);
    ASSERT_EQ(run_name, "base.ydfx");
    const std::string native_run = read_file(folder.file(run_name));
    struct row {
        int id;
        const char *password;
    } const rows[] = {{1, nullptr}, {2, "open sesame"}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        tag_publish_settings *settings = record("foreign.ypm", run_name.c_str());
        publish_settings_add_file(settings, "input.csv");
        if (r.password) {
            settings->use_password = 1;
            settings->password = scratch_strdup(r.password);
        }
        ASSERT_EQ(publish_package(settings, session_preferences()), 1);
        std::string package = folder.file("foreign.ypm");
        const std::string native = read_file(package);
        const std::string foreign = in_other_byte_order(native, r.password);
        ASSERT_NE(foreign, native);
        write_file(package, foreign);
        namespace fs = std::filesystem;
        const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
        fs::permissions(package, mode);
        write_file(folder.file("temp000.tmp"), "taken");
        take_delivered_messages();

        if (r.password) {
            int restriction = -1;
            char *model_member = open_package(package.c_str(), r.password, &restriction, nullptr);
            ASSERT_NE(model_member, nullptr);
            EXPECT_EQ(restriction, 0);
            EXPECT_EQ(member_text(folder.file(run_name)), native_run);
            EXPECT_EQ(member_text(folder.file("input.csv")), "time,x\n0,1\n1,2\n");
            model_hnd loaded = load_run_file(model_member, 2, file_kind_binary_model, 0, 0);
            EXPECT_NE(loaded, nullptr);
            if (loaded) free_model(loaded, 0);
            close_package(0);
        } else {
            // The whole path: opening the package for a run converts it first.
            char *run_file = nullptr;
            EXPECT_EQ(run_model_file(package.c_str(), "packrun", &run_file), run_model_done);
            ASSERT_NE(run_file, nullptr);
            EXPECT_EQ(file_exists(run_file, 1), 1);
        }
        EXPECT_FALSE(files_test::delivered(take_delivered_messages(), msg_package_error));
        // Names, time stamps, offsets, the key and every member as they were written here.
        EXPECT_EQ(read_file(package), native);
        EXPECT_EQ(fs::status(package).permissions(), mode);
        EXPECT_EQ(read_file(folder.file("temp000.tmp")), "taken");
        EXPECT_EQ(temporary_files(folder.path()), std::vector<std::string>{"temp000.tmp"});
        close_package(0);
        if (session_model()) {
            free_model(session_model(), 0);
            session_use_model(nullptr);
        }
    }
}

// A package that cannot be rewritten is refused with message 579 and stays as it was, and
// no temporary file is left behind.
TEST_F(Package, FailedByteOrderRewriteLeavesThePackageUntouched)
{
    std::string run_name = write_base_run(folder);
    ASSERT_EQ(publish_package(record("stuck.ypm", run_name.c_str()), session_preferences()), 1);
    std::string package = folder.file("stuck.ypm");
    const std::string native = read_file(package);
    enum class fault { run_member_damaged, no_temporary_name };
    struct row {
        int id;
        fault what;
    } const rows[] = {{1, fault::run_member_damaged}, {2, fault::no_temporary_name}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        std::string foreign = in_other_byte_order(native, nullptr, r.what == fault::run_member_damaged);
        write_file(package, foreign);
        size_t taken = 0;
        if (r.what == fault::no_temporary_name) {
            for (int i = 0; i < 1000; i++) {
                char name[16];
                snprintf(name, sizeof name, "temp%3.3d.tmp", i);
                write_file(folder.file(name), "taken");
            }
            taken = 1000;
        }
        take_delivered_messages();
        EXPECT_EQ(open_package(package.c_str(), nullptr, nullptr, nullptr), nullptr);
        auto messages = take_delivered_messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(files_test::delivered(messages, msg_package_error));
        EXPECT_NE(messages.back().text.find(GetResourceString(msg_package_byte_order)), std::string::npos) << messages.back().text;
        EXPECT_EQ(read_file(package), foreign);
        EXPECT_EQ(temporary_files(folder.path()).size(), taken);
        EXPECT_EQ(file_table_package_descriptor(), -1);
        EXPECT_EQ(file_exists(folder.file(run_name).c_str(), 0), 1);  // the disk file: nothing registered
    }
}

// Truncations at many lengths and byte changes of a good package, in this machine's byte
// order and in the other one (whose opening rewrites it): each opens or is refused with a
// message, nothing crashes or hangs, and no temporary file is left.
TEST_F(Package, DamagedPackagesAreRefusedCleanly)
{
    std::string run_name = write_base_run(folder);
    ASSERT_EQ(publish_package(record("good.ypm", run_name.c_str()), session_preferences()), 1);
    const std::string good = read_file(folder.file("good.ypm"));
    const std::string seeds[] = {good, in_other_byte_order(good, nullptr)};
    const size_t head_length = read_head(good).header.head_length;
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
        } else {
            model_hnd model = load_run_file(member, 2, file_kind_binary_model, 0, 0);
            if (model) free_model(model, 0);
            close_package(0);
        }
        EXPECT_TRUE(temporary_files(folder.path()).empty());
    };
    std::mt19937 random(12345);
    for (size_t seed = 0; seed < 2; seed++) {
        const std::string &bytes = seeds[seed];
        // every length through the head and a little beyond, then every 97th
        for (size_t n = 0; n < bytes.size(); n += n < head_length + 64 ? 1 : 97) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " length " + std::to_string(n));
            try_open(bytes.substr(0, n));
        }
        for (int trial = 0; trial < 300; trial++) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
            std::string changed = bytes;
            int flips = 1 + trial % 3;
            for (int f = 0; f < flips; f++) {
                // Most changes hit the head, where the reader has to check everything.
                size_t at = trial % 4 == 3 ? random() % changed.size() : random() % head_length;
                changed[at] = static_cast<char>(changed[at] ^ (1 + random() % 255));
            }
            try_open(changed);
        }
    }
}

}  // namespace
