#include "engine/runtime/engine_start.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

TEST(StartupCommand, QuotedPathPlainPathAndNoModelOption)
{
    struct {
        const char *text;
        int result;
        const char *path;
    } rows[] = {
        {"\"/m/a b.mdl\" more words", 1, "/m/a b.mdl"},  // 1: the quoted path
        {"/m/a b.mdl", 1, "/m/a b.mdl"},                 // 2: blanks belong to the path
        {"-N", 2, ""},                                    // 3
        {"\"/m/x.mdl\"-N", 2, ""},                        // 4: right after the quote
        {"\"/m/x.mdl\" -N", 1, "/m/x.mdl"},               // 5: the blank comes first
        {"", 1, ""},                                      // 6
        {"\"/m/open", 1, "/m/open"},                      // 7: no closing quote
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        char path[64];
        EXPECT_EQ(parse_startup_command(rows[i].text, path, sizeof path), rows[i].result);
        EXPECT_STREQ(path, rows[i].path);
    }
}

// The results lock is taken again by series reads made while it is held (a series on a
// time axis reads its axis series under it), so engine start makes it recursive.
TEST(EngineSyncObjects, ResultsLockIsRecursiveAndExcludesOtherThreads)
{
    if (!GV.worker_park_event) create_engine_sync_objects();
    pthread_mutex_t *results = &GV.run_values_mutex;
    auto other_thread_gets_it = [results] {
        int got = 0;
        std::thread([&] {
            got = lock_with_timeout(results, 10);
            if (got) pthread_mutex_unlock(results);
        }).join();
        return got != 0;
    };
    ASSERT_TRUE(lock_with_timeout(results, 10));
    ASSERT_TRUE(lock_with_timeout(results, 10)) << "the holder takes it again";
    pthread_mutex_unlock(results);
    EXPECT_FALSE(other_thread_gets_it()) << "still held once";
    pthread_mutex_unlock(results);
    EXPECT_TRUE(other_thread_gets_it());
}

// engine_init with a private settings folder and log folder.
class EngineInit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!GV.worker_park_event) create_engine_sync_objects();
        root_folder.emplace("start");
        root = root_folder->path();
        fs::create_directories(root / "log");
        setenv("PELGORERROR", (root / "log").c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        // the log folder goes: later tests of this process look for a log folder anew
        root_folder.reset();
        test_support::restore_private_folders();
    }
    void SetUp() override
    {
        home = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("PELGORHOME", home.c_str(), 1);
        // other tests of this process may have moved the log elsewhere
        setenv("PELGORERROR", (root / "log").c_str(), 1);
        log_file_reset_folder();
        model = (home / "m.mdl").string();
        std::ofstream(model) << "{UTF-8}\n";
        set_quiet_messages(0);  // tests that ran before may have left the engine quiet
    }
    void TearDown() override
    {
        if (ini_table_loaded()) write_ini_file(0);
        free_ini_path();
    }
    static std::optional<test_support::temp_folder> root_folder;
    static fs::path root;
    fs::path home;
    std::string model;
};
std::optional<test_support::temp_folder> EngineInit::root_folder;
fs::path EngineInit::root;

TEST_F(EngineInit, ChoosesTheStartModelFromCommandLineAndSettings)
{
    struct {
        const char *settings;  // null: no settings file
        std::string command;
        bool opens_model;
        int state;
    } rows[] = {
        {nullptr, "\"" + model + "\" more", true, 1},  // 1
        {nullptr, "-N", false, 2},                      // 2
        {nullptr, "\"" + model + "\"-N", false, 2},     // 3
        {nullptr, "\"" + model + "\" -N", true, 1},     // 4
        {"Model=@", "", true, 1},                       // 5: the last model
        {"Model=@.gone", "", false, 1},                 // 6: missing file
        {"Model=@\nStartEmpty=0", "", true, 1},         // 7
        {"Model=@\nStartEmpty=1", "", false, 1},        // 8
        {"Model=@\nStartEmpty=1", "\"" + model + "\"", true, 1},  // 9: command line wins
    };
    fs::path ini = home / ".pelnil.ini";
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        fs::remove(ini);
        if (rows[i].settings) {
            std::string text = std::string("[pelgor]\n") + rows[i].settings + "\n";
            for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, model);
            std::ofstream(ini) << text;
        }
        ASSERT_EQ(engine_init(1, rows[i].command.c_str()), 1);
        EXPECT_EQ(this_session().startup_state, rows[i].state);
        const char *startup = get_startup_file();
        EXPECT_EQ(startup ? std::string(startup) : "", rows[i].opens_model ? model : "");
        std::string written = read_file(ini);
        EXPECT_EQ(written.rfind("[pelgor]\n", 0), 0u) << written;
        // The last-model key is emptied once read, also when its file is gone.
        if (rows[i].settings && rows[i].command.empty()) {
            EXPECT_NE(written.find("\nModel=\n"), std::string::npos) << written;
        }
    }
}

TEST_F(EngineInit, SettingsFileNamedOnTheCommandLineIsUsed)
{
    fs::path other = home / "other.ini";
    std::ofstream(other) << "[pelgor]\nModel=" << model << "\n";
    std::string command = other.string();
    ASSERT_EQ(engine_init(1, command.c_str()), 1);
    EXPECT_STREQ(get_startup_file(), model.c_str());
    EXPECT_EQ(read_file(other), "[pelgor]\nModel=\n");
    EXPECT_FALSE(fs::exists(home / ".pelnil.ini"));
}

TEST_F(EngineInit, DefaultsAreSetAndTheLogIsMade)
{
    fs::remove(root / "log" / "pelnil.err");
    // the test program starts from the defaults too: a user's changes show they are set anew
    set_preference(&tag_engine_preferences::toolkit_gui, uint8_t{0});
    set_preference(&tag_engine_preferences::curve_colours, 0, 0x123456);
    set_preference(&tag_engine_preferences::autobackup_minutes, 0);
    set_preference_face(&tag_engine_preferences::proportional_face, "Other");
    ASSERT_EQ(engine_init(1, "-N"), 1);
    EXPECT_TRUE(fs::exists(root / "log" / "pelnil.err"));
    const tag_engine_preferences &p = session_preferences();
    EXPECT_EQ(p.toolkit_gui, 1);
    EXPECT_EQ(p.curve_colours[0], 0xFF0000);
    EXPECT_EQ(p.curve_colours[11], 0x008080);
    EXPECT_EQ(p.curve_markers[9], 'A');
    EXPECT_EQ(p.view_fill_colour, -1);
    EXPECT_EQ(p.slider_active_knob_colour, 0x0000FF);
    EXPECT_EQ(p.autobackup_minutes, 10);
    EXPECT_EQ(p.grid_divisions_x, 4);
    EXPECT_STREQ(p.proportional_face, "Pelgor Sans");
    EXPECT_EQ(GV.default_fpe_handler, 1);
    std::string folder = engine_program_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

// The main window and the first model belong to the GUI: engine_init asks its table for
// both, and a main window that cannot be made stops the start.
namespace gui_start {
int main_window_result = 0;
int main_windows = 0;
std::vector<std::pair<std::string, int>> opened;
int make_main_window()
{
    ++main_windows;
    return main_window_result;
}
void open_model(const char *path, int state) { opened.emplace_back(path, state); }
}  // namespace gui_start

TEST_F(EngineInit, GuiMakesTheMainWindowAndOpensTheFirstModel)
{
    tag_gui_services gui{};
    gui.create_engine_main_window = gui_start::make_main_window;
    gui.open_startup_model = gui_start::open_model;
    services_scope<tag_gui_services> scope(gui);
    gui_start::main_windows = 0;
    gui_start::opened.clear();

    gui_start::main_window_result = 1;
    std::string command = "\"" + model + "\"";
    ASSERT_EQ(engine_init(0, command.c_str()), 1);
    EXPECT_EQ(gui_start::main_windows, 1);
    ASSERT_EQ(gui_start::opened.size(), 1u);
    EXPECT_EQ(gui_start::opened[0], std::make_pair(model, 1));

    ASSERT_EQ(engine_init(1, "-N"), 1);
    EXPECT_EQ(gui_start::main_windows, 1) << "no main window was asked for";
    ASSERT_EQ(gui_start::opened.size(), 2u);
    EXPECT_EQ(gui_start::opened[1], std::make_pair(std::string(), 2));

    gui_start::main_window_result = -3;
    take_delivered_messages();
    EXPECT_EQ(engine_init(0, command.c_str()), 0);
    EXPECT_EQ(gui_start::opened.size(), 2u) << "no model opens without a main window";
    bool reported = false;
    for (const tag_delivered_message &m : take_delivered_messages())
        reported |= m.text.find("main window") != std::string::npos && m.text.find("3") != std::string::npos;
    EXPECT_TRUE(reported);
}

using EngineStartDeath = EngineInit;

// A real integer division by zero, so that the handler sees the processor's own fault; the
// sanitizer would otherwise stop the program before the signal is raised.
__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int divide(int numerator, int denominator)
{
    volatile int divisor = denominator;
    return numerator / divisor;
}

TEST_F(EngineStartDeath, IntegerDivisionByZeroEndsTheProgramInsteadOfLooping)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_engine_defaults();
            volatile int result = divide(7, 0);
            (void)result;
        },
        ::testing::ExitedWithCode(3), "Arithmetic fault");
}

TEST_F(EngineStartDeath, MissingLanguageFileStopsTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PELGOR_DATA_DIR", home.c_str(), 1);
            int first = engine_start(0, 1, "", 0);
            int again = engine_start(0, 1, "", 0);  // a stopped engine does not start again
            std::exit(first == -2 && again == 0 && !engine_running() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Reinstall Pelgor \\(error 977\\)");
}

TEST_F(EngineStartDeath, StartAndEndRunOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = engine_start(0, 1, "-N", 0) == 1 && engine_running();
            ok = ok && engine_end(0) == 1 && !engine_running() && engine_end(0) == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
