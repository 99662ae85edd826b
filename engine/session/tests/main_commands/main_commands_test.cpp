// The switch between the toolkit and the classic windows over a settings file on disk,
// and the main-menu command table: what it carries out, what it refuses, what it does not
// know.
#include "engine/session/gui_switch.h"
#include "engine/session/main_commands.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/session/preference_table.h"
#include "engine/files/new_model.h"
#include "engine/files/prompt_names.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/help_pages.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

struct box {
    std::string text, caption;
};
std::vector<box> boxes;
int questions = 0;
int answer = 1;

int keep_box(const char *text, const char *caption, int)
{
    boxes.push_back({text ? text : "", caption ? caption : ""});
    return 1;
}
int ask(int) { questions++; return answer; }

class MainCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_basics(); }
    void SetUp() override
    {
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1) << "the texts the commands show";
        saved = session_preferences();
        setenv("PELGORHOME", folder.path().c_str(), 1);
        ini = folder.path() / ".pelnil.ini";
        test_support::write_file(ini, "[pelgor]\nNewGui=0,1,0,0,\n");
        ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
        ASSERT_EQ(read_preferences(), 1);
        write_ini_file(0);
        set_quiet_messages(0);  // the boxes are what the tests read
        boxes.clear();
        questions = 0;
        answer = 1;
        current = session_model();
        session_use_model(nullptr);
    }
    void TearDown() override
    {
        session_use_model(current);
        if (ini_table_loaded()) write_ini_file(0);
        free_ini_path();
        put_back_preferences(saved);
        close_file_table();
        test_support::restore_private_folders();
        install_main_command_windows({});
        set_quiet_messages(1);
    }
    std::string stored_new_gui()
    {
        std::string text = test_support::read_file(ini);
        size_t at = text.find("\nNewGui=");
        return at == std::string::npos ? "" : text.substr(at + 8, text.find('\n', at + 1) - at - 8);
    }
    tag_gui_services stand_ins()
    {
        tag_gui_services gui{};
        gui.message_box = keep_box;
        gui.query_save_changes = ask;
        return gui;
    }

    test_support::temp_folder folder{"main_commands"};
    std::filesystem::path ini;
    tag_engine_preferences saved;
    model_hnd current = nullptr;
};

TEST_F(MainCommands, TheSwitchFlipsTheStoredChoiceOnlyAndWritesItEachTime)
{
    services_scope<tag_gui_services> scope(stand_ins());
    ASSERT_EQ(session_preferences().toolkit_gui, 0);
    struct step {
        int n;
        const char *stored;
        int text;
    } steps[] = {
        {1, "0,1,1,0,", msg_toolkit_windows_next_start},
        {2, "0,1,0,0,", msg_classic_windows_next_start},
        {3, "0,1,1,0,", msg_toolkit_windows_next_start},
    };
    for (const step &s : steps) {
        newgui_toggle_new_gui();
        EXPECT_EQ(stored_new_gui(), s.stored) << "step " << s.n;
        ASSERT_EQ(boxes.size(), static_cast<size_t>(s.n));
        EXPECT_EQ(boxes.back().text, GetResourceString(s.text)) << "step " << s.n;
        EXPECT_EQ(boxes.back().caption, GetResourceString(msg_toolkit_windows_caption));
        EXPECT_EQ(session_preferences().toolkit_gui, 0) << "this session keeps its windows, step " << s.n;
    }
    EXPECT_EQ(newgui_setting_changed(), 1);
}

std::vector<std::string> opened_pages;
void record_page(const char *page) { opened_pages.push_back(page); }

// Help > Help Topics (599, and 580) opens the shipped index in the data folder, or the
// address's index when the settings name one; a data folder without the index reports it.
TEST_F(MainCommands, HelpTopicsOpenTheShippedIndexOrTheAddresssAndAMissingOneIsReported)
{
    services_scope<tag_gui_services> scope(stand_ins());
    tag_main_command_windows windows{};
    EXPECT_EQ(main_command_available(599), 0) << "no way to open a page: greyed";
    windows.open_help_page = record_page;
    install_main_command_windows(windows);
    EXPECT_EQ(main_command_available(599), 1);
    test_support::temp_folder data{"help_data"};
    std::filesystem::create_directories(data.path() / "Help" / "HTML");
    test_support::write_file(data.path() / "Help" / "HTML" / "index.html", "<html></html>\n");
    test_support::write_file(data.path() / "Help" / "readme.html", "<html></html>\n");
    const char *kept = getenv("PELGOR_DATA_DIR");
    const std::string kept_data = kept ? kept : "";
    setenv("PELGOR_DATA_DIR", data.path().c_str(), 1);
    opened_pages.clear();
    EXPECT_EQ(run_engine_command(599), 1);
    EXPECT_EQ(run_engine_command(580), 1);
    EXPECT_EQ(open_help_topic(1), 1);
    EXPECT_EQ(open_help_topic(-1), 1);  // ends help: nothing opened
    const std::string index = (data.path() / "Help" / "HTML" / "index.html").string();
    EXPECT_EQ(opened_pages, (std::vector<std::string>{index, index, (data.path() / "Help" / "readme.html").string()}));
    EXPECT_TRUE(boxes.empty());
    // a page of its own: the index while the page is not shipped, then the page
    const std::filesystem::path types_page = data.path() / "Help" / "HTML" / variable_types_help_page;
    opened_pages.clear();
    EXPECT_EQ(open_help_page_at(variable_types_help_page), 1);
    std::filesystem::create_directories(types_page.parent_path());
    test_support::write_file(types_page, "<html></html>\n");
    EXPECT_EQ(open_help_page_at(variable_types_help_page), 1);
    EXPECT_EQ(opened_pages, (std::vector<std::string>{index, types_page.string()}));

    test_support::write_file(ini, "[pelgor]\nNewGui=0,1,0,0,\nDocumentationAddress= https://docs.example.org/p \n");
    if (ini_table_loaded()) write_ini_file(0);
    free_ini_path();
    opened_pages.clear();
    EXPECT_EQ(run_engine_command(599), 1);
    EXPECT_EQ(open_help_page_at(variable_types_help_page), 1);
    EXPECT_EQ(opened_pages, (std::vector<std::string>{"https://docs.example.org/p/index.html",
                                                      "https://docs.example.org/p/documentation/ref_variable_types.html"}));
    test_support::write_file(ini, "[pelgor]\nNewGui=0,1,0,0,\n");

    std::filesystem::remove(data.path() / "Help" / "HTML" / "index.html");
    opened_pages.clear();
    EXPECT_EQ(open_help_topic(0), 0);
    EXPECT_TRUE(opened_pages.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(index), std::string::npos) << boxes[0].text;
    std::filesystem::remove(types_page);
    EXPECT_EQ(open_help_page_at(variable_types_help_page), 0) << "neither the page nor the index";
    EXPECT_TRUE(opened_pages.empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find(index), std::string::npos) << boxes[1].text;
    if (kept) setenv("PELGOR_DATA_DIR", kept_data.c_str(), 1);
    else unsetenv("PELGOR_DATA_DIR");
}

TEST_F(MainCommands, CommandsCarriedOutRefusedAndUnknown)
{
    services_scope<tag_gui_services> scope(stand_ins());
    // 660 asks first: a No leaves the choice where it was
    answer = 0;
    EXPECT_EQ(run_engine_command(660), 1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(stored_new_gui(), "0,1,0,0,");
    answer = 1;
    EXPECT_EQ(run_engine_command(660), 1);
    EXPECT_EQ(stored_new_gui(), "0,1,1,0,");
    EXPECT_EQ(run_engine_command(5250), 1);

    // a command of a window part this program does not have is refused and says nothing
    size_t shown = boxes.size();
    EXPECT_EQ(main_command_available(504), 0);
    EXPECT_EQ(run_engine_command(504), 0);
    EXPECT_EQ(run_engine_command(518), 0) << "no About box without its part";
    EXPECT_EQ(boxes.size(), shown);

    // with the part, the command reaches it
    static int layer_shown;
    layer_shown = 0;
    tag_main_command_windows parts{};
    parts.show_window_layer = [](int layer) { layer_shown = layer; };
    install_main_command_windows(parts);
    EXPECT_EQ(main_command_available(504), 1);
    EXPECT_EQ(run_engine_command(530), 1);
    EXPECT_EQ(layer_shown, 3);
    static int dialogs_shown;
    dialogs_shown = 0;
    parts.about_dialog = [] { dialogs_shown += 1; };
    parts.options_dialog = [] { dialogs_shown += 10; };
    install_main_command_windows(parts);
    EXPECT_EQ(main_command_available(518), 1);
    EXPECT_EQ(run_engine_command(518), 1);
    EXPECT_EQ(run_engine_command(529), 1);
    EXPECT_EQ(dialogs_shown, 11);

    // an unknown command
    EXPECT_EQ(run_engine_command(4321), 0);
    ASSERT_EQ(boxes.size(), shown + 1);
    EXPECT_NE(boxes.back().text.find("4321"), std::string::npos) << boxes.back().text;
}

// Reform and Clean asks, then hands the model window's command to the main window; Text
// Format runs its dialog, and only an accepted one with two different code pages goes on
// to ask for a file to convert.
TEST_F(MainCommands, ReformCleanPostsTheWindowCommandAndTextFormatConvertsOnlyOnADifference)
{
    static std::vector<int> posted;
    static int files_asked;
    static int accepted;
    posted.clear();
    files_asked = 0;
    tag_gui_services gui = stand_ins();
    gui.line_prompt = [](const char *, const char *) -> char * {
        files_asked++;
        return nullptr;  // no file: nothing is converted
    };
    services_scope<tag_gui_services> scope(gui);
    EXPECT_EQ(main_command_available(536), 0);
    EXPECT_EQ(main_command_available(592), 0);

    tag_main_command_windows parts{};
    parts.post_main_window_command = [](int command) { posted.push_back(command); };
    parts.text_format_dialog = [] { return accepted; };
    parts.conditions = [] { return uint32_t{main_cond_model_window}; };
    install_main_command_windows(parts);
    answer = 0;
    EXPECT_EQ(run_engine_command(536), 1);
    EXPECT_TRUE(posted.empty()) << "the user said No";
    answer = 1;
    EXPECT_EQ(run_engine_command(536), 1);
    EXPECT_EQ(posted, std::vector<int>{495});

    struct Case {
        int accepted, from, to, files;
    } const cases[] = {{0, 2, 1, 0}, {1, 1, 1, 0}, {1, 2, 1, 1}};
    const session_text_form kept = session_text_format();
    for (int i = 0; i < 3; i++) {
        accepted = cases[i].accepted;
        session_set_text_format(kept.utf8, kept.layout, cases[i].from, cases[i].to);
        files_asked = 0;
        EXPECT_EQ(run_engine_command(592), 1) << i + 1;
        EXPECT_EQ(files_asked, cases[i].files) << i + 1;
    }
    session_set_text_format(kept.utf8, kept.layout, kept.from_code_page, kept.to_code_page);
}

// Every command of the classic main menu takes its state from the conditions it needs:
// each row names the conditions that hold and whether the command may be chosen then.
TEST_F(MainCommands, EachMenuCommandIsAvailableExactlyWhenItsConditionsHold)
{
    services_scope<tag_gui_services> scope(stand_ins());
    static uint32_t holding;
    tag_main_command_windows parts{};
    parts.conditions = [] { return holding; };
    parts.toolbar_command = [](int) {};
    parts.model_tests = [] {};
    parts.save_model_as = [] {};
    parts.close_output_windows = [] {};
    parts.toggle_text_window = [] {};
    parts.open_help_page = [](const char *) {};
    parts.post_main_window_command = [](int) {};
    parts.show_window_layer = [](int) {};
    install_main_command_windows(parts);
    constexpr uint32_t window = main_cond_model_window, runs = main_cond_runs_possible, mode = main_cond_mode_on,
                       outputs = main_cond_outputs_open;
    struct Case {
        int n, command;
        uint32_t holding;
        int available;
    } const cases[] = {
        // Simulate, live mode and the model tests: a model window, idle or in set-up
        {1, 501, 0, 0}, {2, 501, window, 0}, {3, 501, window | runs, 1}, {4, 501, runs, 0},
        {5, 542, window | runs, 1}, {6, 579, window | runs, 1}, {7, 579, window | mode, 0},
        // leaving a mode: only while one is on
        {8, 585, window | runs, 0}, {9, 585, window | mode, 1},
        // Save As and Reform and Clean are the model window's
        {10, 583, 0, 0}, {11, 583, window, 1}, {12, 536, 0, 0}, {13, 536, window, 1},
        // Close Output Windows while outputs are open
        {14, 563, window | runs, 0}, {15, 563, outputs, 1},
        // without a condition: the text window, the language, the layers, New and Open
        {16, 566, 0, 1}, {17, 591, 0, 1}, {18, 530, 0, 1}, {19, 523, 0, 1}, {20, 524, 0, 1},
        // Help Topics always: the pages shipped with the program stand in for an address
        {21, 599, 0, 1},
    };
    for (const Case &c : cases) {
        holding = c.holding;
        EXPECT_EQ(main_command_available(c.command), c.available) << "case " << c.n;
    }
}

// The Simulate menu's commands are the model window toolbar's, Save As, Close Output
// Windows and the text window the windows' own.
TEST_F(MainCommands, MenuCommandsReachTheirWindowParts)
{
    services_scope<tag_gui_services> scope(stand_ins());
    static std::vector<int> done;
    done.clear();
    tag_main_command_windows parts{};
    parts.conditions = [] { return uint32_t{main_cond_model_window | main_cond_runs_possible | main_cond_mode_on |
                                            main_cond_outputs_open}; };
    parts.toolbar_command = [](int command) { done.push_back(command); };
    parts.save_model_as = [] { done.push_back(583); };
    parts.close_output_windows = [] { done.push_back(563); };
    parts.toggle_text_window = [] { done.push_back(566); };
    install_main_command_windows(parts);
    for (int command : {501, 542, 585, 583, 563, 566}) EXPECT_EQ(run_engine_command(command), 1) << command;
    EXPECT_EQ(done, (std::vector<int>{630, 645, 631, 583, 563, 566}));
    EXPECT_EQ(questions, 0) << "none of them closes the model";
}

TEST_F(MainCommands, NoCommandStartsWhileAnEngineJobRuns)
{
    services_scope<tag_gui_services> scope(stand_ins());
    change_job_count(1);
    EXPECT_EQ(start_engine_command(660), 0);
    change_job_count(-1);
    EXPECT_EQ(stored_new_gui(), "0,1,0,0,");
    ASSERT_EQ(start_engine_command(660), 1);
    // the worker writes the choice and tells the user
    for (int i = 0; i < 500 && (engine_job_running() || boxes.empty()); i++) usleep(10000);
    EXPECT_FALSE(engine_job_running());
    EXPECT_EQ(stored_new_gui(), "0,1,1,0,");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(MainCommandHelpers, DialogDefaultsAndSampleFolder)
{
    int mode, kinds, more, kind, more_kind, flags;
    const char *extension = nullptr;
    EXPECT_EQ(model_file_dialog_options(&mode, &kinds, &more, &kind, &more_kind, &flags, &extension), 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(kinds, 15);
    EXPECT_EQ(more, 40);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(more_kind, 0);
    EXPECT_EQ(flags, prompt_flag_model_files) << "the models the program reads are shown first";
    EXPECT_STREQ(extension, "mdl");

    char folder[1100];
    size_t n = sample_models_folder(folder, sizeof folder);
    EXPECT_EQ(n, strlen(folder));
    std::string text = folder;
    ASSERT_GE(text.size(), 18u);
    EXPECT_EQ(text.substr(text.size() - 18), "/Help/HTML/Models/") << text;
    EXPECT_EQ(text.find("//"), std::string::npos) << text;
    char tiny[8];
    sample_models_folder(tiny, sizeof tiny);
    EXPECT_EQ(strlen(tiny), 7u) << "cut, and terminated";
}

TEST(MainCommandHelpers, ClosingWithoutACurrentModelOrWithAnotherKindGoesOn)
{
    model_hnd current = session_model();
    session_use_model(nullptr);
    EXPECT_EQ(close_model_windows(2), 1);
    EXPECT_EQ(close_model_windows(1), 1);
    session_use_model(current);
}

TEST(ClassicSketchFlag, FollowsTheSettingsByteOfTheModel)
{
    files_test::start_engine_parts();
    EXPECT_FALSE(model_old_sketch_active(nullptr));
    model_hnd model = create_empty_model("", 0);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(settings_of(model), nullptr);
    settings_lines(settings_of(model))->byte_102 = 0;
    EXPECT_FALSE(model_old_sketch_active(model));
    EXPECT_TRUE(toggle_model_old_sketch(model));
    EXPECT_EQ(settings_lines(settings_of(model))->byte_102, 1);
    EXPECT_FALSE(toggle_model_old_sketch(model));
    // a model without its settings record draws the classic way
    tag_model_settings *settings = settings_of(model);
    model_head(model)->settings = nullptr;
    EXPECT_TRUE(model_old_sketch_active(model));
    set_model_old_sketch(model, false);  // nothing to write into
    EXPECT_TRUE(model_old_sketch_active(model));
    model_head(model)->settings = settings;
    free_model(model, 0);
}

}  // namespace
