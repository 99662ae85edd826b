// Save As: the form chosen from the new name's extension, the forms written at once, the
// refusals, and what follows the model's new name (model folder, display-run names, the
// root group).
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/save_model_as.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "files_test_support.h"
#include "window_stand_ins.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
using files_test::prompt_answer;
using files_test::window_shows;

class SaveModelAs : public ::testing::Test {
protected:
    temp_folder folder{"save-as"};
    files_test::keep_directory keep;
    files_test::window_stand_ins windows;
    model_hnd model = nullptr;
    char path[4096] = {};

    void SetUp() override
    {
        std::string file = folder.file("growth.mdl");
        write_file(file, read_file(files_test::fixture("files_settings.mdl")));
        std::string open_path = file;
        model = open_model_file(1, 0, open_path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        snprintf(path, sizeof path, "%s", file.c_str());
        take_delivered_messages();
    }
    void TearDown() override
    {
        pending_startup_model = 0;
        session_use_model(nullptr);
        free_model(model, 0);
    }

    std::string model_folder()
    {
        const char *f = hblk_text(GV.engine_strings, session_preferences().model_folder);
        return f ? f : "";
    }
    std::string root_group_name()
    {
        const char *name = symbol_name_text(model, model_head(model)->root_group);
        return name ? name : "";
    }
};

TEST_F(SaveModelAs, ExtensionChoosesTheForm)
{
    std::filesystem::create_directories(folder.file("to"));
    const struct {
        int row;
        const char *name;
        int result;
        const char *path_after;  // relative to the folder "to"
    } rows[] = {
        {1, "plain", save_as_text, "plain.mdl"},
        {2, "named.mdl", save_as_text, "named.mdl"},
        {3, "open.xmile", save_as_text, "open.xmile"},
        {4, "fast.ymfx", save_as_binary, "fast.ymfx"},
    };
    for (const auto &r : rows) {
        std::string name = folder.file("to/") + r.name;
        snprintf(path, sizeof path, "%s", name.c_str());
        EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_given, session_preferences()), r.result) << r.row;
        EXPECT_EQ(std::string(path), folder.file("to/") + r.path_after) << r.row;
        EXPECT_FALSE(std::filesystem::exists(path)) << r.row << ": the caller writes it";
    }
    EXPECT_TRUE(take_delivered_messages().empty());
    // the model now lives in the new folder and its root group carries the last name
    EXPECT_EQ(model_folder(), folder.file("to") + "/");
    EXPECT_EQ(root_group_name(), ".fast");
}

TEST_F(SaveModelAs, OldVersionsAndPlainTextAreWrittenAtOnce)
{
    const struct {
        int row;
        const char *name;
        const char *written;
        bool settings;  // the older forms end before the settings section
    } rows[] = {
        {1, "old.160", "old.mdl", false},
        {2, "older.400", "older.mdl", false},
        {3, "listing.txt", "listing.txt", true},
    };
    for (const auto &r : rows) {
        std::string name = folder.file(r.name);
        snprintf(path, sizeof path, "%s", name.c_str());
        EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_given, session_preferences()), save_as_nothing) << r.row;
        std::string written = folder.file(r.written);
        ASSERT_TRUE(std::filesystem::exists(written)) << r.row;
        std::string text = read_file(written);
        EXPECT_NE(text.find("Stock"), std::string::npos) << r.row;
        EXPECT_EQ(text.find(":L\x7f<%^E!@") != std::string::npos, r.settings) << r.row;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("old.160")));
    EXPECT_EQ(root_group_name().find(".old"), std::string::npos) << "nothing follows a copy written at once";
}

TEST_F(SaveModelAs, RefusalsAreReportedAndKeepTheModelWhereItWas)
{
    files_test::loud loud;
    std::string before = model_folder();
    std::string old_path = path;
    const struct {
        int row;
        std::string name;
        int message;
        bool path_changes;
    } rows[] = {
        {1, folder.file("run.ydfx"), 1963, false},
        {2, folder.file("shown.mdl"), 2455, false},
        {3, folder.file("missing/new.mdl"), 1964, true},
    };
    window_shows = folder.file("shown.mdl");
    for (const auto &r : rows) {
        snprintf(path, sizeof path, "%s", r.name.c_str());
        std::string given = path;
        snprintf(path, sizeof path, "%s", old_path.c_str());
        prompt_answer = given;
        EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_ask, session_preferences()), save_as_nothing) << r.row;
        EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), r.message), 1) << r.row;
        EXPECT_EQ(std::string(path), r.path_changes ? given : old_path) << r.row;
        EXPECT_EQ(model_folder(), before) << r.row;
        EXPECT_FALSE(std::filesystem::exists(given)) << r.row;
    }
    // the current name chosen again is the model's own window's file, not another's
    window_shows = old_path;
    prompt_answer = old_path;
    snprintf(path, sizeof path, "%s", old_path.c_str());
    EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_ask, session_preferences()), save_as_text);
    EXPECT_EQ(std::string(path), old_path);
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 2455), 0);
    // a name given as it stands is checked against every window
    snprintf(path, sizeof path, "%s", old_path.c_str());
    EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_given, session_preferences()), save_as_nothing);
    EXPECT_EQ(files_test::count_delivered(take_delivered_messages(), 2455), 1);
    window_shows = folder.file("shown.mdl");
    // the second file prompt saves over a file another window shows
    prompt_answer = folder.file("shown.mdl");
    EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_ask_second, session_preferences()), save_as_text);
    EXPECT_EQ(std::string(path), folder.file("shown.mdl"));
    // a cancelled prompt does nothing, silently
    prompt_answer.clear();
    EXPECT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_ask, session_preferences()), save_as_nothing);
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(SaveModelAs, RootGroupKeepsItsNameWhenTheNewOneIsTaken)
{
    ASSERT_NE(model_head(model)->root_group, 0u);
    std::string before = root_group_name();
    char taken[] = ".taken";
    ASSERT_NE(add_symbol(model, taken, 0, 0), 0u);
    snprintf(path, sizeof path, "%s", folder.file("taken.ymf").c_str());
    ASSERT_EQ(save_model_as_prompt(model, path, sizeof path, save_as_given, session_preferences()), save_as_binary);
    EXPECT_EQ(root_group_name(), before);
}

}  // namespace

// Opening a model and saving it again, with nothing changed in between, writes back every
// settings line the file had; the window program hands the workbench variable to its own
// window, and its saved name must not give way to the first variable of the model.
TEST_F(SaveModelAs, OpenAndSaveKeepsEverySettingsLineOfTheFile)
{
    std::string text = read_file(files_test::fixture("files_settings.mdl"));
    // the display run names a run file that is not beside the copy: it would be left out
    size_t run_line = text.find("\n1:Growth.ydfx\n");
    ASSERT_NE(run_line, std::string::npos);
    text.erase(run_line + 1, strlen("1:Growth.ydfx\n"));
    text += "5:growth rate\n120:kept text\n21:run information\n99:5\n";
    std::string given = folder.file("given.mdl");
    write_file(given, text);
    std::string section = text.substr(text.find(":L\x7f<%^E!@"));

    const uint8_t toolkit = session_preferences().toolkit_gui;
    for (uint8_t gui : {0, 1}) {
        set_preference(&tag_engine_preferences::toolkit_gui, gui);
        std::string out = folder.file("saved.mdl");
        EXPECT_EQ(save_model_file(given.c_str(), out.c_str(), session_preferences()), 1) << "toolkit " << int(gui);
        std::string saved = read_file(out);
        std::istringstream lines(section);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(saved.find("\n" + line + "\n"), std::string::npos) << "toolkit " << int(gui) << " lost: " << line;
    }
    set_preference(&tag_engine_preferences::toolkit_gui, toolkit);
}

// A binary model file holds no address of the process that wrote it: the same model saved
// twice, with its blocks at other addresses the second time, gives the same bytes, and the
// file written reads back to the model it came from.
TEST_F(SaveModelAs, BinaryModelSavesAreReproducibleAndReadBack)
{
    std::string source = folder.file("growth.ymfx");
    write_file(source, read_file(files_test::fixture("growth.ymfx")));
    std::string first = folder.file("first.ymfx"), second = folder.file("second.ymfx");
    std::string again = folder.file("again.ymfx");
    ASSERT_EQ(save_model_file(source.c_str(), first.c_str(), session_preferences()), 1);
    // a model held open meanwhile moves the second save's blocks elsewhere
    const model_hnd current = current_model();
    std::string held_path = source;
    model_hnd held = open_model_file(1, 0, held_path.data(), session_preferences());
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(save_model_file(source.c_str(), second.c_str(), session_preferences()), 1);
    ASSERT_EQ(save_model_file(first.c_str(), again.c_str(), session_preferences()), 1);
    engine_test::use_model(current);
    free_model(held, 0);

    const std::string bytes = read_file(first);
    ASSERT_GT(bytes.size(), 0u);
    for (const std::string &other : {second, again}) {
        std::string other_bytes = read_file(other);
        ASSERT_EQ(other_bytes.size(), bytes.size()) << other;
        size_t at = 0;
        while (at < bytes.size() && bytes[at] == other_bytes[at]) at++;
        EXPECT_EQ(at, bytes.size()) << other << " differs first at byte " << at;
    }

    std::string source_text = folder.file("source.mdl"), first_text = folder.file("first.mdl");
    ASSERT_EQ(save_model_file(source.c_str(), source_text.c_str(), session_preferences()), 1);
    ASSERT_EQ(save_model_file(first.c_str(), first_text.c_str(), session_preferences()), 1);
    EXPECT_NE(read_file(source_text).find("Times New Roman"), std::string::npos) << "the view came through";
    EXPECT_EQ(read_file(first_text), read_file(source_text));
}
