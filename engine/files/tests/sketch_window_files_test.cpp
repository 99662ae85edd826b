// The model file's side of a classic model window on fixture models: commits, compaction,
// saving and reloading through the window's commands (the saved file passes pelgor-cli
// check and reads back as it was shown), the re-check modes and the run-name fields.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/classic_run_fields.h"
#include "engine/files/model_recheck.h"
#include "engine/files/model_reform.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/run_driver.h"
#include "engine/sketch/sketch_origin.h"
#include "engine/sketch/sketch_zoom.h"
#include "engine/sketch/tests/sketch_window_support.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/live_state.h"

using sketch_window_test::shown_model;

namespace {

// pelgor-cli check on the file: its exit status.
int cli_check(const std::string &path)
{
    std::string command = std::string("'") + PELGOR_CLI + "' check '" + path + "' > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int delivered_with(const char *part)
{
    int n = 0;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.text.find(part) != std::string::npos) n++;
    return n;
}

// The stored records of a view of a model read from its file, as "kind x,y" per object.
std::vector<std::string> stored_objects(model_hnd model, int view_index)
{
    std::vector<std::string> out;
    tag_sketch_view *view = sketch_view_at(model, view_index);
    for (int i = 1; view && i < view_record(view)->object_count; i++) {
        tag_node_object *node = sketch_node(view, i);
        tag_arrow_object *arrow = sketch_arrow(view, i);
        if (node) out.push_back(std::to_string(node->kind) + " " + std::to_string(node->x) + "," + std::to_string(node->y));
        else if (arrow) out.push_back("1 " + std::to_string(arrow->from) + ">" + std::to_string(arrow->to));
        else out.push_back("0");
    }
    return out;
}

// The word, valve and comment lines of a model file's sketch section, each after the name
// line of its view ("*Water|10,1,...").
std::vector<std::string> object_lines(const std::string &file)
{
    std::vector<std::string> out;
    std::string view;
    size_t at = file.find("\\\\\\---///");
    const size_t end = file.find("///---\\\\\\");
    while (at < end) {
        size_t next = file.find('\n', at);
        if (next == std::string::npos || next > end) next = end;
        std::string line = file.substr(at, next - at);
        if (line.rfind('*', 0) == 0) view = line;
        else if (line.rfind("10,", 0) == 0 || line.rfind("11,", 0) == 0 || line.rfind("12,", 0) == 0)
            out.push_back(view + "|" + line);
        at = next + 1;
    }
    return out;
}

// Every position of a view in object order: word, valve and comment centres and arrow points.
std::vector<std::pair<int, int>> positions(tag_sketch_view *view)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 1; view && i < view_record(view)->object_count; i++) {
        if (tag_node_object *node = sketch_node(view, i)) out.emplace_back(node->x, node->y);
        if (tag_arrow_object *arrow = sketch_arrow(view, i))
            for (int p = 0; p < arrow->n_points; p++) out.emplace_back(arrow_points(arrow)[p].x, arrow_points(arrow)[p].y);
    }
    return out;
}

std::vector<std::pair<int, int>> shifted(std::vector<std::pair<int, int>> at, int dx, int dy)
{
    for (auto &p : at) p = {p.first - dx, p.second - dy};
    return at;
}

// Preferences of a window's own: the session's with the sketch mode given, which a commit
// reads from the window it works on.
struct sketch_mode_preferences {
    tag_engine_preferences preferences = session_preferences();
    explicit sketch_mode_preferences(int mode)
    {
        preferences.graphics_options[graphics_sketch_mode_byte] = static_cast<uint8_t>(mode);
    }
    void give(tag_sketch_window *window) const { window->preferences = &preferences; }
};

}  // namespace

// Opening views of an unchanged model and saving it writes its words, valves and comments as
// they were read: the round "inflow rate" stored 45 by 20, the diamond "transfer fraction"
// 75 by 30, the cloud 20 by 14. Words the load adds for causes a view did not show come on
// top. (Arrows are left out: their geometry, worked out on every paint, puts a straight
// arrow's handle in its middle.)
TEST(SketchWindowSave, OpeningViewsKeepsTheStoredSizesOfTheFile)
{
    shown_model m("gui_two_stocks.mdl");
    const std::vector<std::string> read = object_lines(test_support::read_file(m.window.path));
    ASSERT_GT(read.size(), 10u);
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    load_sketch_window_view(&m.window, 0, 0, 0, 0);
    ASSERT_EQ(save_sketch_window(&m.window, 0, 0), 1);
    const std::vector<std::string> written = object_lines(test_support::read_file(m.window.path));
    for (const std::string &line : read)
        EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
    EXPECT_GT(written.size(), read.size());
}

TEST(SketchWindowSave, SavedModelPassesTheCheckAndReadsBackAsShown)
{
    shown_model m("gui_two_stocks.mdl");
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    set_sketch_zoom(&m.window, 150, nullptr);
    const int stock = m.word("Water in Tank");
    ASSERT_GT(stock, 0);
    m.node(stock)->x = 340;
    m.window.view_changed = 1;
    std::vector<std::string> shown = stored_objects(m.window.model, 1);
    EXPECT_EQ(m.command(487), 1);
    EXPECT_EQ(m.window.model_changed, 0);
    EXPECT_EQ(commit_sketch_view(&m.window, 0, 0), 0);  // saved: nothing differs

    EXPECT_EQ(cli_check(m.window.path), 0);
    model_hnd back = shown_model::read_model(m.window.path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(settings_lines(settings_of(back))->current_view, 1);
    EXPECT_EQ(settings_lines(settings_of(back))->zoom_percent, 150);
    EXPECT_EQ(view_record(sketch_view_at(back, 1))->zoom, 150);
    EXPECT_EQ(stored_objects(back, 1), shown);
    EXPECT_EQ(stored_objects(back, 0), stored_objects(m.window.model, 0));
    free_model(back, 0);

    // an unsaved move goes with a reload; the view shown stays
    m.node(stock)->x = 500;
    model_hnd before = m.window.model;
    EXPECT_EQ(m.command(541), 1);
    EXPECT_NE(m.window.model, before);
    EXPECT_EQ(m.window.view_index, 1);
    EXPECT_EQ(m.node(m.word("Water in Tank"))->x, 340);
    EXPECT_EQ(m.window.model_changed, 0);
}

// Reform and Clean from the window: the options are asked about the window's model; a
// cancelled question leaves the model; an accepted one rewrites it with the window's
// unsaved edits in it, on the view shown.
TEST(SketchWindowReform, TheWindowsEditsGoIntoTheRewrittenModel)
{
    shown_model m("gui_two_stocks.mdl");
    load_sketch_window_view(&m.window, 1, 0, 0, 0);
    static int accept;
    static model_hnd asked_about;
    tag_gui_services gui = gui_services;
    gui.reform_clean_options_dialog = [](model_hnd model) {
        asked_about = model;
        reform_options = {1, 1, 1, 1};
        return accept;
    };
    services_scope<tag_gui_services> scope(gui);
    const int stock = m.word("Water in Tank");
    ASSERT_GT(stock, 0);
    m.node(stock)->x = 345;
    m.window.view_changed = 1;
    model_hnd before = m.window.model;
    accept = 0;
    asked_about = nullptr;
    EXPECT_EQ(m.command(495), 1);
    EXPECT_EQ(asked_about, before);
    EXPECT_EQ(m.window.model, before) << "cancelled";
    accept = 1;
    EXPECT_EQ(m.command(495), 1);
    EXPECT_NE(m.window.model, before);
    EXPECT_EQ(m.window.view_index, 1);
    EXPECT_EQ(m.node(m.word("Water in Tank"))->x, 345) << "the move was committed before the rewrite";
}

namespace {
// The file name the stand-in file dialog answers; empty: cancelled.
std::string chosen;

struct file_dialog {
    tag_gui_services gui = stand_ins();
    services_scope<tag_gui_services> scope{gui};
    static tag_gui_services stand_ins()
    {
        tag_gui_services g{};
        g.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
            return chosen.empty() ? nullptr : scratch_strdup(chosen.c_str());
        };
        return g;
    }
};
}  // namespace

TEST(SketchWindowSave, ChosenNameIsWrittenAndTheWindowTakesIt)
{
    struct row {
        int command;  // 494 save under a new name, 496 the new binary format
        const char *name;
    } const rows[] = {{494, "renamed.mdl"}, {496, "converted.ymfx"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.command);
        file_dialog dialog;
        shown_model m("three_views.mdl");
        chosen = m.folder.file(r.name);
        EXPECT_EQ(m.command(r.command), 1);
        EXPECT_EQ(m.window.path, chosen);
        EXPECT_EQ(cli_check(chosen), 0);
        EXPECT_GT(m.titles, 0);
        EXPECT_EQ(m.view_count(), 3);
        // cancelled: nothing is written and the name stays
        chosen.clear();
        m.window.model_changed = 1;
        EXPECT_EQ(save_sketch_window(&m.window, 1, 0), 0);
        EXPECT_EQ(m.window.path, m.folder.file(r.name));
    }
}

TEST(SketchWindowSave, CommandScriptsCannotConvertToTheBinaryFormat)
{
    file_dialog dialog;
    shown_model m("three_views.mdl");
    files_test::loud loud;
    take_delivered_messages();
    set_sim_mode(1, 0);
    chosen = m.folder.file("never.ymfx");
    EXPECT_EQ(m.command(496), 1);
    EXPECT_EQ(get_sim_mode(), 0);
    EXPECT_EQ(delivered_with("convert to the new file format"), 1);
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST(SketchWindowSave, ReadOnlyWindowRefusesToSave)
{
    shown_model m("three_views.mdl");
    std::string before = test_support::read_file(m.window.path);
    m.window.read_only = 1;
    m.window.view_changed = 1;
    files_test::loud loud;
    take_delivered_messages();
    EXPECT_EQ(m.command(487), 1);
    EXPECT_EQ(delivered_with("read only"), 1);
    EXPECT_EQ(test_support::read_file(m.window.path), before);
}

TEST(SketchWindowCommit, TellsWhetherTheModelDiffersFromItsFile)
{
    shown_model m("gui_two_stocks.mdl");
    EXPECT_EQ(commit_sketch_view(&m.window, 0, 0), 0);
    m.window.view_changed = 1;
    EXPECT_EQ(commit_sketch_view(&m.window, 0, 0), 1);
    EXPECT_EQ(m.window.view_changed, 0);
    EXPECT_EQ(commit_sketch_view(&m.window, 0, 0), 1);  // still unsaved
    // fitted, the settings and the view hold the fit value
    set_sketch_zoom(&m.window, sketch_zoom_fit, nullptr);
    commit_sketch_view(&m.window, 0, 0);
    EXPECT_EQ(settings_lines(settings_of(m.window.model))->zoom_percent, view_zoom_fit);
    EXPECT_EQ(view_record(m.view())->zoom, view_zoom_fit);
    // mode -1 only clears the selection
    m.node(1)->spare_3 |= 1;
    commit_sketch_view(&m.window, -1, 0);
    EXPECT_EQ(m.node(1)->spare_3 & 1, 0);
}

TEST(SketchWindowCommit, CompactingDropsDeletedObjectsWithTheirArrows)
{
    shown_model m("three_views.mdl");
    // Stocks: 1 Stock, 2 cloud, 3 valve, 4 Flow, 5 pipe 3>1, 6 pipe 3>2, and for Flow's
    // cause Rate the load added 7 Rate and the arrows 8 (7>4) and 9 (1>4)
    ASSERT_EQ(view_record(m.view())->object_count, 10);
    m.node(1)->kind = 0;
    m.window.view_changed = 1;
    EXPECT_EQ(commit_sketch_view(&m.window, 0, commit_compact), 1);
    EXPECT_EQ(stored_objects(m.window.model, 0),
              (std::vector<std::string>{"12 480,200", "11 400,200", "10 400,230", "1 2>1", "10 400,277", "1 5>3"}));
    EXPECT_EQ(m.command(487), 1);
    EXPECT_EQ(cli_check(m.window.path), 0);
    model_hnd back = shown_model::read_model(m.window.path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(stored_objects(back, 0), stored_objects(m.window.model, 0));
    free_model(back, 0);
}

TEST(SketchWindowCommit, BoxedWordsFitTheirTextAgainAfterTheSecondFlag)
{
    shown_model m("three_views.mdl");
    load_sketch_window_view(&m.window, 2, 0, 0, 0);
    const int rate = m.word("Rate");
    const int width = m.node(rate)->width;
    ASSERT_GT(width, 0);
    m.window.view_changed = 1;
    commit_sketch_view(&m.window, 0, commit_fit_boxed_words);
    EXPECT_EQ(m.node(rate)->width, 0);
    load_sketch_window_view(&m.window, 2, 0, 0, 0);
    EXPECT_GT(m.node(m.word("Rate"))->width, 0);
}

TEST(SketchWindowCommit, CompactAllViewsClosesUpEveryView)
{
    shown_model m("gui_two_stocks.mdl");
    tag_sketch_view *water = sketch_view_at(m.window.model, 0), *notes = sketch_view_at(m.window.model, 1);
    const int water_count = view_record(water)->object_count, notes_count = view_record(notes)->object_count;
    view_object(water, 20)[2] = 0;  // the comment
    view_object(notes, 3)[2] = 0;
    compact_all_views(m.window.model);
    EXPECT_EQ(view_record(water)->object_count, water_count - 1);
    EXPECT_EQ(view_record(notes)->object_count, notes_count - 1);
    EXPECT_EQ(m.command(487), 1);
    EXPECT_EQ(cli_check(m.window.path), 0);
}

// With the origin following the scrolls, a commit of an edited view makes the point the
// window scrolled to the view's origin: 200 pixels right and 60 up at 200 percent move
// every object 100 units left and 30 down, the scroll goes back to 0, and the saved file
// holds the moved view.
TEST(SketchWindowCommit, OriginFollowingTheScrollsMovesEveryObjectByTheScrollOffset)
{
    const sketch_mode_preferences origin_follows(sketch_mode_origin_follows_scrolls);
    shown_model m("gui_two_stocks.mdl");
    origin_follows.give(&m.window);
    set_sketch_zoom(&m.window, 200, nullptr);
    const auto before = positions(m.view());
    ASSERT_GT(before.size(), 10u);
    const tag_sketch_extents extents = m.window.edit.extents;
    m.window.scroll_x = 200;
    m.window.scroll_y = -60;
    m.window.view_changed = 1;
    const int updates = m.scroll_updates;
    commit_sketch_view(&m.window, 0, 0);
    EXPECT_EQ(positions(m.view()), shifted(before, 100, -30));
    EXPECT_EQ(m.window.scroll_x, 0);
    EXPECT_EQ(m.window.scroll_y, 0);
    EXPECT_EQ(m.window.edit.extents.min_x, extents.min_x - 100);
    EXPECT_EQ(m.window.edit.extents.max_y, extents.max_y + 30);
    EXPECT_GT(m.scroll_updates, updates);

    ASSERT_EQ(m.command(487), 1);
    EXPECT_EQ(cli_check(m.window.path), 0);
    model_hnd back = shown_model::read_model(m.window.path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(positions(sketch_view_at(back, 0)), shifted(before, 100, -30));
    free_model(back, 0);
}

// What keeps the objects where they are, the scroll included.
TEST(SketchWindowCommit, ObjectsStayWithoutTheOriginFollowingOrAnEditOrRoom)
{
    struct case_ {
        const char *name;
        int mode;        // sketch mode preference
        int commit;      // commit mode
        int changed;     // view edited
        int fixed;       // the model fixes its sketch coordinates
        int far_x;       // a word's x before the commit, 0 to leave it
    } cases[] = {
        {"page grid shown", 1, 0, 1, 0, 0},
        {"commit keeping the selection", 2, 1, 1, 0, 0},
        {"view not edited", 2, 0, 0, 0, 0},
        {"fixed sketch coordinates", 2, 0, 1, 1, 0},
        {"no room at the right", 2, 0, 1, 0, 31950},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        const sketch_mode_preferences preferences(c.mode);
        shown_model m("gui_two_stocks.mdl");
        preferences.give(&m.window);
        if (c.fixed) settings_lines(settings_of(m.window.model))->option_98 = 1;
        if (c.far_x) {
            m.node(m.word("Water in Tank"))->x = static_cast<int16_t>(c.far_x);
            recompute_sketch_extents(&m.window);
        }
        const auto before = positions(m.view());
        m.window.scroll_x = -240;  // 240 units to the right at 100 percent
        m.window.scroll_y = 36;
        m.window.view_changed = static_cast<uint8_t>(c.changed);
        commit_sketch_view(&m.window, c.commit, 0);
        EXPECT_EQ(positions(m.view()), before);
        EXPECT_EQ(m.window.scroll_x, -240);
        EXPECT_EQ(m.window.scroll_y, 36);
    }
}

// An edited view that is not scrolled is saved byte for byte as with the page grid shown.
TEST(SketchWindowCommit, UnscrolledViewSavesTheSameFileWhateverTheSketchMode)
{
    std::string files[2];
    for (int mode : {1, 2}) {
        const sketch_mode_preferences preferences(mode);
        shown_model m("gui_two_stocks.mdl");
        preferences.give(&m.window);
        m.window.view_changed = 1;
        commit_sketch_view(&m.window, 0, 0);
        ASSERT_EQ(m.command(487), 1);
        files[mode - 1] = test_support::read_file(m.window.path);
    }
    EXPECT_FALSE(files[0].empty());
    EXPECT_EQ(files[0], files[1]);
}

TEST(SketchWindowCommit, AfterANameEditOnlyWhenOneWasAccepted)
{
    shown_model m("three_views.mdl");
    EXPECT_EQ(commit_after_name_edit(&m.window), 0);  // no editor at all
    static int accepted;
    m.ops.accept_name_edit = [](tag_sketch_window *) { return accepted; };
    m.window.view_changed = 1;
    accepted = 0;
    EXPECT_EQ(commit_after_name_edit(&m.window), 0);
    EXPECT_EQ(m.window.view_changed, 1);
    accepted = 1;
    EXPECT_EQ(commit_after_name_edit(&m.window), 1);
    EXPECT_EQ(m.window.view_changed, 0);
    EXPECT_EQ(m.window.model_changed, 1);
}

// --- re-checking

namespace {
std::vector<std::string> status_texts;
}

TEST(SketchWindowRecheck, QuickFormShowsItsProgressAndFindsProblems)
{
    tag_gui_services gui{};
    gui.set_window_status_text = [](const char *text) { status_texts.emplace_back(text); };
    services_scope<tag_gui_services> scope(gui);
    {
        shown_model m("three_views.mdl");
        status_texts.clear();
        m.window.view_changed = 1;
        EXPECT_EQ(recheck_model_after_edit(&m.window, 0), 0);
        EXPECT_EQ(status_texts, (std::vector<std::string>{"Checking the model ...", ""}));
        EXPECT_EQ(m.window.view_changed, 0);  // committed first
        status_texts.clear();
        EXPECT_EQ(recheck_model_after_edit(&m.window, 10), 0);
        EXPECT_TRUE(status_texts.empty());
        // a name changed elsewhere reloads the view, keeping its scroll position
        m.window.scroll_x = 77;
        model_head(m.window.model)->sketch_refresh = 2;
        int before = m.scroll_updates;
        EXPECT_EQ(recheck_model_after_edit(&m.window, 0), 0);
        EXPECT_EQ(model_head(m.window.model)->sketch_refresh, 0);
        EXPECT_EQ(m.window.scroll_x, 77);
        EXPECT_GT(m.scroll_updates, before);
    }
    {
        shown_model m("check_refused.mdl");
        ASSERT_NE(m.window.model, nullptr);
        EXPECT_EQ(recheck_model_after_edit(&m.window, 0), 1);
        EXPECT_EQ(recheck_model_after_edit(&m.window, 5), 1);
        EXPECT_EQ(recheck_model_after_edit(&m.window, 10), 0);  // the full form finds none
    }
    tag_sketch_window none;
    EXPECT_EQ(recheck_model_after_edit(&none, 0), 1);
}

// The full forms follow an undo, a redo or a paste, which only bring the model back to a
// state: what is wrong in it is for Check Model and a run to say. A redo of a deleted flow
// wrote the check's errors to the error output and opened the message window.
TEST(SketchWindowRecheck, OnlyTheQuickFormSaysWhatIsWrong)
{
    shown_model m("check_refused.mdl");
    ASSERT_NE(m.window.model, nullptr);
    files_test::loud loud;
    take_delivered_messages();
    EXPECT_EQ(recheck_model_after_edit(&m.window, 11), 0);
    EXPECT_EQ(take_delivered_messages().size(), 0u);
    EXPECT_EQ(recheck_model_after_edit(&m.window, 0), 1);
    EXPECT_GT(take_delivered_messages().size(), 0u);
}

TEST(SketchWindowRecheck, CheckCommandReportsACleanModelHereAndFromTheMenuOnAWorker)
{
    shown_model m("three_views.mdl");
    files_test::loud loud;
    take_delivered_messages();
    EXPECT_EQ(m.command(531), 1);
    EXPECT_EQ(delivered_with("checked out fine"), 1);
    ASSERT_EQ(dispatch_sketch_command(&m.window, &m.window, 531, 0), 1);
    for (int waited = 0; engine_job_running() && waited < 5000; waited += 5) usleep(5000);
    EXPECT_EQ(engine_job_running(), 0);
    EXPECT_EQ(delivered_with("checked out fine"), 1);
}

// --- the run-name fields

namespace {
std::string run_field, second_field;
int focused = 0;
const tag_run_fields toolbar_fields{
    [](int field, char *out, int size) {
        snprintf(out, static_cast<size_t>(size), "%s", (field == run_name_field ? run_field : second_field).c_str());
    },
    [](int field, const char *text) { (field == run_name_field ? run_field : second_field) = text; },
    [](int field) { focused = field; },
};

struct classic_toolbar {
    uint8_t saved_toolkit = session_preferences().toolkit_gui;
    classic_toolbar()
    {
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        set_classic_run_fields(&toolbar_fields);
        focused = 0;
        take_delivered_messages();
    }
    ~classic_toolbar()
    {
        set_classic_run_fields(nullptr);
        set_preference(&tag_engine_preferences::toolkit_gui, saved_toolkit);
    }
};

std::string run_name(model_hnd model)
{
    const char *text = settings_heap_text(settings_of(model), model_run_request(model)->run_name);
    return text ? text : "(none)";
}
std::string second_text(model_hnd model)
{
    const char *text = settings_heap_text(settings_of(model), model_run_request(model)->data_runs);
    return text ? text : "(none)";
}
}  // namespace

TEST(RunNameFields, FieldsIntoTheModel)
{
    struct row {
        const char *field, *second;
        int direction, result;
        const char *name, *second_after;
        int reported;  // message 2127
    } const rows[] = {
        {"  first", "base.ydfx", 0, 1, "first", "base.ydfx", 0},  // leading blanks skipped
        {"", "", 0, 1, "first", "(none)", 0},                      // an empty name is kept as it was
        {"", "", -1, 0, "first", "(none)", 1},                     // unless the name is required
        {"   ", "", -1, 1, "(none)", "(none)", 0},                 // blanks alone clear it
        {"second", "", -1, 1, "second", "(none)", 0},
    };
    shown_model m("three_views.mdl");
    classic_toolbar toolbar;
    files_test::loud loud;
    int n = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(++n);
        run_field = r.field;
        second_field = r.second;
        focused = 0;
        EXPECT_EQ(sync_run_name_fields(m.window.model, r.direction), r.result);
        EXPECT_EQ(run_name(m.window.model), r.name);
        EXPECT_EQ(second_text(m.window.model), r.second_after);
        EXPECT_EQ(delivered_with("Please give the run a name"), r.reported);
        EXPECT_EQ(focused, r.reported ? run_name_field : 0);
    }
    // the model into the fields
    set_settings_text(settings_of(m.window.model), &model_run_request(m.window.model)->data_runs, "a.ydfx", 0);
    run_field = second_field = "stale";
    EXPECT_EQ(sync_run_name_fields(m.window.model, 1), 1);
    EXPECT_EQ(run_field, "second");
    EXPECT_EQ(second_field, "a.ydfx");
}

TEST(RunNameFields, AModelSavedWithoutARunNameShowsTheDefaultOne)
{
    shown_model m("three_views.mdl");
    classic_toolbar toolbar;
    ASSERT_EQ(run_name(m.window.model), "(none)");
    run_field = "stale";
    EXPECT_EQ(sync_run_name_fields(m.window.model, 1), 1);
    EXPECT_EQ(run_field, "Current");
    // and a run from the field then has its name
    EXPECT_EQ(sync_run_name_fields(m.window.model, -1), 1);
    EXPECT_EQ(run_name(m.window.model), "Current");
}

TEST(RunNameFields, NothingToCopyWithoutAToolbarOrOnTheToolkitRoad)
{
    shown_model m("three_views.mdl");
    run_field = "";
    {
        classic_toolbar toolbar;
        set_classic_run_fields(nullptr);
        EXPECT_EQ(sync_run_name_fields(m.window.model, -1), 1);
        EXPECT_EQ(begin_setup_keep(0, 1, 1), 0);  // no run without the toolbar
    }
    {
        classic_toolbar toolbar;
        set_preference(&tag_engine_preferences::toolkit_gui, 1);
        EXPECT_EQ(sync_run_name_fields(m.window.model, -1), 1);
        EXPECT_EQ(check_pause_field(m.window.model, 1, true), 1);
    }
}

TEST(RunNameFields, PauseFieldTakesOnlyANumberAboveZero)
{
    struct row {
        const char *text;
        int result;
        double interval;
    } const rows[] = {
        {"2.5", 1, 2.5}, {" 4", 1, 4}, {"0", 0, 4}, {"-1", 0, 4}, {"abc", 0, 4}, {"3x", 0, 4}, {"", 0, 4},
    };
    shown_model m("three_views.mdl");
    classic_toolbar toolbar;
    files_test::loud loud;
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        run_field = r.text;
        focused = 0;
        EXPECT_EQ(check_pause_field(m.window.model, 1, false), r.result);
        EXPECT_DOUBLE_EQ(get_pause_time(), r.interval);
        EXPECT_EQ(delivered_with("pause interval must be a number above 0"), r.result ? 0 : 1);
        EXPECT_EQ(focused, r.result ? 0 : run_name_field);
    }
    // without parsing the field is the run name, which must be given
    run_field = "";
    EXPECT_EQ(check_pause_field(m.window.model, 0, false), 0);
    EXPECT_EQ(delivered_with("Please give the run a name"), 1);
}

TEST(RunNameFields, SetUpReadsTheRunNameFirst)
{
    shown_model m("three_views.mdl");
    classic_toolbar toolbar;
    model_hnd current = session_model();
    session_use_model(m.window.model);
    run_field = "from toolbar";
    second_field = "";
    begin_setup_keep(0, 1, 1);
    EXPECT_EQ(run_name(m.window.model), "from toolbar");
    reset_run_buffers();
    session_use_model(current);
}

// --- live results on the classic road

namespace {
std::vector<std::vector<int>> live_shown;
}

TEST(ClassicLiveResults, TheModelWindowShowsEachResultWhileTheLiveModeIsOn)
{
    files_test::start_engine_parts();
    uint8_t saved_toolkit = session_preferences().toolkit_gui;
    int32_t saved_state = live_state();
    set_classic_live_display([](int ended, int ask_save, int full) { live_shown.push_back({ended, ask_save, full}); });
    live_shown.clear();
    struct row {
        uint8_t toolkit;
        int32_t live_state;
        uint32_t flags;
        std::vector<std::vector<int>> shown;
    } const rows[] = {
        {0, 2, live_run_done, {{0, 0, 1}}},
        {0, 2, live_run_failed, {{0, 0, 0}}},  // a partial result
        {0, 2, live_stopped, {{1, 1, 0}}},
        {0, 2, live_start_failed, {{1, 0, 0}}},
        {0, 0, live_run_done, {}},  // the live mode is off
        {1, 2, live_run_done, {}},  // the toolkit road shows results itself
    };
    int n = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(++n);
        set_preference(&tag_engine_preferences::toolkit_gui, r.toolkit);
        set_live_state(r.live_state);
        take_live_flags(0);
        add_live_flags(r.flags);
        live_shown.clear();
        handle_live_results();
        EXPECT_EQ(live_shown, r.shown);
    }
    take_live_flags(0);
    set_classic_live_display(nullptr);
    set_live_state(saved_state);
    set_preference(&tag_engine_preferences::toolkit_gui, saved_toolkit);
}
