// The datasets and custom-graphs pages of the control panel and the custom graph and table
// dialogs on real toolkit windows under a private X server, over the two-stock model with
// runs made by the command-line program: runs load and unload between the two lists, run
// files are deleted and described, and a graph and a table made in the dialogs are read
// back from the model's definitions; the graph editor's preview shows the edited graph
// over the editor until a key. Also the character set of a font face.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gui/classic/outputs/custom_graph_dialogs.h"
#include "gui/classic/dialogs/custom_graph_page.h"
#include "gui/classic/dialogs/datasets_page.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/font_charset.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/outputs/graph_preview.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/shared/long_list.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/graph_definitions.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/services.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/analysis/custom_graph.h"
#include "engine/analysis/graph_tool.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Filled by answer_box on each call. SetUp empties it, and tests clear it again before a step
// whose boxes they count, so a size of 1 means one box since the last clear.
std::vector<std::string> boxes;  // the texts of the message boxes shown
// The answer given to a box while the value stands. SetUp sets it back to answer_yes, so a test
// that switches to answer_no does not affect the next one.
int box_answer = answer_yes;
// Takes the place of the blocking message box, so a test runs on without a user. A null text is
// kept as an empty string: the box still counts, and building a std::string from a null pointer is
// avoided. The title and the flags are dropped.
int answer_box(const char *text, const char *, int)
{
    boxes.emplace_back(text ? text : "");
    return box_answer;
}

// Returns the status of std::system as it is, and callers compare it with 0. The arguments pass
// through a shell unquoted, so a path in them must hold no blanks or shell characters. The
// program's output is thrown away, which leaves the status as the sign of a failed run.
int run_cli(const std::string &arguments)
{
    const std::string command = std::string(PELGOR_CLI) + " " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

// Reads the rows in the order shown, so an index into the result is also the row index that
// select_rows sends back to the list. A count of zero or below gives an empty vector.
std::vector<std::string> list_rows(PelgorHandle page, int32_t id)
{
    PelgorHandle list = PelgorGetDlgItem(page, id);
    std::vector<std::string> rows;
    const int64_t n = SendMessageEmulation(list, lb_get_count, 0, 0);
    for (int32_t i = 0; i < n; i++) {
        // Emptied for each row, so a row whose text cannot be read comes out empty and not as a
        // copy of the row before it.
        char text[512] = "";
        PelgorListBoxGetText(list, i, text, sizeof text);
        rows.emplace_back(text);
    }
    return rows;
}
// A shown message begins with the message's text (the box adds its own ending).
bool starts_with(const std::string &text, const std::string &start) { return text.rfind(start, 0) == 0; }
// For lists whose order a test does not fix, such as the files found in a folder. Duplicates
// collapse here, so where order or repetition matters the tests compare the vector of list_rows
// itself.
std::set<std::string> as_set(const std::vector<std::string> &rows) { return {rows.begin(), rows.end()}; }

// Replaces the selection in a list by the rows with these names. The page is told nothing by this
// helper: a test that wants the page to react sends the notice with notify or clicks a button
// afterwards. A missing name ends the helper through ASSERT_NE, but the calling test goes on.
void select_rows(PelgorHandle page, int32_t id, const std::vector<std::string> &names)
{
    PelgorHandle list = PelgorGetDlgItem(page, id);
    // Index -1 addresses the whole list, so the selection left by an earlier step is gone before
    // the named rows are added to it.
    SendMessageEmulation(list, lb_set_sel, 0, -1);
    const std::vector<std::string> rows = list_rows(page, id);
    for (const std::string &name : names) {
        const auto at = std::find(rows.begin(), rows.end(), name);
        ASSERT_NE(at, rows.end()) << name;
        SendMessageEmulation(list, lb_set_sel, 1, at - rows.begin());
    }
}
// Packs a command message as a control would send it, with the item id in the low 16 bits and the
// notice code above them. Id 100 with code 2 gives 0x20064. The id must fit in 16 bits or it would
// run into the code. The tests use code 1 for a changed selection and 2 for a double click.
void notify(PelgorHandle page, int32_t id, uint32_t code)
{
    SendMessageEmulation(page, wm_command, static_cast<uint64_t>(id) | (static_cast<uint64_t>(code) << 16), 0);
}

// Reads the display runs from the model's settings and not from the page, so a test can hold the
// list against the data behind it. An entry's name is a place in the settings heap. The text is
// copied out, so a result taken before a step still holds the old names after it. Without settings
// the result is empty.
std::vector<std::string> display_run_names(model_hnd model)
{
    tag_model_settings *s = settings_of(model);
    std::vector<std::string> names;
    for (int i = 0; s && i < display_run_count(s); i++) names.emplace_back(settings_heap_text(s, display_run_entry(s, i)->name));
    return names;
}

const char *const run_names[] = {"base", "second", "third"};

// Works in two layers. The suite makes the run files once with the command-line program, which is
// the slow part, and each test copies them into a folder of its own together with the model. A
// test may therefore delete or add files without changing what the next one finds. The host window
// stands in for the control panel, and open_page puts one page into it.
class ControlPages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, answer_box);
        gui_services.message_box = answer_box;
        // The process id keeps two test processes running at the same time from sharing, and
        // removing, one folder.
        runs = fs::temp_directory_path() / ("classic_pages_runs_" + std::to_string(getpid()));
        fs::create_directories(runs);
        fs::current_path(runs);  // the folder of an earlier round's model is gone
        fs::copy_file(fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", runs / "two_stocks.mdl");
        for (const char *name : run_names)
            ASSERT_EQ(run_cli("run " + (runs / "two_stocks.mdl").string() + " --run " + name), 0) << name;
    }
    static void TearDownTestSuite()
    {
        // The process leaves the folder before it is removed, so the current directory stays one
        // that exists.
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(runs);
        // The graph set table and the three dialog fonts are held beyond a single test, so they
        // are released here and not in TearDown.
        release_graph_set_table();  // as at engine end
        for (int which : {dialog_font_standard, dialog_font_alternate, dialog_font_fallback}) discard_dialog_font(which);
        classic_test::end_model_windows(saved_services);
    }
    void SetUp() override
    {
        // the backgrounds of the program's start, which graphs are drawn on
        set_preference(&tag_engine_preferences::output_background_colour, 0xFFFFFF);
        set_preference(&tag_engine_preferences::graph_background_colour, 0xFFFFFF);
        set_preference(&tag_engine_preferences::graph_grid_colour, 0xC0C0C0);
        boxes.clear();
        box_answer = answer_yes;
        set_quiet_messages(0);  // message boxes and questions reach the answering hook
        folder = classic_test::make_test_folder("classic_pages_");
        // The run files are in place before the model is opened beside them, so the folder is
        // complete from the model's first look at it.
        for (const char *name : run_names) fs::copy_file(runs / (std::string(name) + ".ydfx"), folder / (std::string(name) + ".ydfx"));
        record = classic_test::open_model_copy(folder, runs / "two_stocks.mdl", "two_stocks.mdl");
        ASSERT_NE(record, nullptr);
        model = session_model();
        ASSERT_NE(model, nullptr);
        // These five hooks lead the engine's calls to the classic pages and dialogs. TearDown puts
        // the same five back from saved_services, so a hook added here needs its partner there.
        gui_services.fill_datasets_page = show_display_runs;
        gui_services.refresh_datasets_list = [] { refresh_datasets_page(); };
        gui_services.custom_graph_list_fill = fill_custom_graph_list;
        gui_services.custom_graph_dialog = classic_custom_graph_dialog;
        gui_services.custom_table_dialog = classic_custom_table_dialog;
        // Made after the hooks are set and the model is open, since the pages put into it later
        // read both.
        host = PelgorCreateDialogWindow(-1, classic_main_window(), nullptr, 0xC00000, "Control Panel", 60, 60, 720, 440, 1);
        ASSERT_NE(host, nullptr);
        PelgorShowWindow(host, 5);
    }
    void TearDown() override
    {
        // The page is null when a test has destroyed it itself, or when it was never opened. A
        // live page goes before the host that holds it.
        if (page) PelgorDestroyWindow(page);
        page = nullptr;
        PelgorDestroyWindow(host);
        gui_services.fill_datasets_page = saved_services.fill_datasets_page;
        gui_services.refresh_datasets_list = saved_services.refresh_datasets_list;
        gui_services.custom_graph_list_fill = saved_services.custom_graph_list_fill;
        gui_services.custom_graph_dialog = saved_services.custom_graph_dialog;
        gui_services.custom_table_dialog = saved_services.custom_table_dialog;
        // By now the page, the host and the five hooks of SetUp are gone, so closing the model
        // cannot reach a page through them. The loaded runs are dropped after that, which also
        // covers a run that a test loaded directly with load_run.
        classic_test::close_model_windows(folder);
        loaded_runs_unload_all(1);
        release_graph_edit();  // as at engine end
        set_quiet_messages(1);
    }
    // The page made in the host as the control panel makes its pages, filling the host.
    void open_page(int32_t template_id, PelgorDialogProc procedure)
    {
        // The new handle is written into the fixture's page field, where the tests and TearDown
        // find it. The field holds one page, so a test that opens a second one destroys the first
        // before it.
        PelgorRecreateDialog(-1, template_id, procedure, host, &page);
        ASSERT_NE(page, nullptr);
        PelgorRect client{};
        PelgorGetClientRect(host, &client);
        PelgorSetWindowPos(page, nullptr, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0);
        // The message carries zeros and no size, so a page that arranges its items on it has to
        // ask its own window, which has just been sized to the host.
        SendMessageEmulation(page, wm_size, 0, 0);
        PelgorShowWindow(page, 5);
        // Ends as soon as the toolkit's queue is empty, and after 300 ms at the latest.
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 300ms);
    }
    void shot(const char *name)
    {
        // The condition is never true, so the event loop runs for the full 300 ms and the windows
        // get time to paint before the picture is taken.
        run_until([] { return false; }, 300ms);
        classic_test::save_screenshot(PelgorGetToolkitWindow(host), name);
    }

    // Filled when the suite starts and read by each TearDown as well as at the suite's end, so
    // nothing in between may write to it.
    static tag_gui_services saved_services;
    static fs::path runs;
    fs::path folder;
    classic_window_rec *record = nullptr;
    model_hnd model = nullptr;
    PelgorHandle host = nullptr;
    PelgorHandle page = nullptr;
};
tag_gui_services ControlPages::saved_services;
fs::path ControlPages::runs;

TEST_F(ControlPages, TheDatasetsPageListsRunFilesBesideTheDisplayRunsAndMovesThem)
{
    // Two extra files test the filter of the available list: a text file that must stay out, and a
    // run of the older kind that must be shown. The older one holds the bytes of third.ydfx, so
    // the two differ by name alone.
    std::ofstream(folder / "notes.txt") << "not a run\n";
    fs::copy_file(folder / "third.ydfx", folder / "older.ydf");
    // Made a display run before the page opens, so the page's first fill already has to put
    // base.ydfx on the loaded side and leave it out of the other.
    ASSERT_EQ(add_display_run(model, display_run_if_new, "base.ydfx", 1, 0), 1);
    open_page(datasets_page_template, datasets_page_proc);
    EXPECT_EQ(list_rows(page, datasets_item_loaded), std::vector<std::string>{"base.ydfx"});
    EXPECT_EQ(as_set(list_rows(page, datasets_item_available)),
              (std::set<std::string>{"second.ydfx", "third.ydfx", "older.ydf"}))
        << "run files of both kinds that are not display runs, nothing else";

    // loading several rows takes them from the bottom up, so every chosen one arrives
    select_rows(page, datasets_item_available, {"second.ydfx", "third.ydfx"});
    classic_test::click(page, datasets_item_load);
    // The two runs are compared as a set because their order after loading is not fixed here. The
    // next check is the strict one: whatever the order, the list must follow the model row by row.
    EXPECT_EQ(as_set(display_run_names(model)), (std::set<std::string>{"base.ydfx", "second.ydfx", "third.ydfx"}));
    EXPECT_EQ(list_rows(page, datasets_item_loaded), display_run_names(model)) << "row k is display run k";
    EXPECT_EQ(list_rows(page, datasets_item_available), std::vector<std::string>{"older.ydf"});
    shot("datasets_page.png");

    // a double click on a display run other than the first does nothing; on the first, alone,
    // it unloads that run
    const std::vector<std::string> before = display_run_names(model);
    // Row k of the list is display run k, so before[1] is the second run. The double click on it
    // has to leave the count at 3.
    select_rows(page, datasets_item_loaded, {before[1]});
    notify(page, datasets_item_loaded, 2);
    EXPECT_EQ(display_run_count(settings_of(model)), 3);
    select_rows(page, datasets_item_loaded, {before[0]});
    notify(page, datasets_item_loaded, 2);
    // The runs left behind keep their order: from A, B, C the unloading of A gives B, C.
    EXPECT_EQ(display_run_names(model), (std::vector<std::string>{before[1], before[2]}));

    // This run has moved up a row since the list was first read. select_rows looks it up by name,
    // so the shift does not matter.
    select_rows(page, datasets_item_loaded, {before[2]});
    classic_test::click(page, datasets_item_unload);
    EXPECT_EQ(display_run_names(model), std::vector<std::string>{before[1]});
    // Both unloaded runs are offered again although the page was not reopened, and older.ydf,
    // which was not touched, is still there.
    EXPECT_EQ(as_set(list_rows(page, datasets_item_available)), (std::set<std::string>{before[0], before[2], "older.ydf"}));
}

TEST_F(ControlPages, ChoosingDisplayRunsPutsThemInFrontAsTheActiveOnes)
{
    // display_run_last adds at the end. The test still takes the starting order from the page
    // below, so it checks the move itself and not how the runs were added.
    for (const char *name : {"base.ydfx", "second.ydfx", "third.ydfx"})
        ASSERT_EQ(add_display_run(model, display_run_last, name, 1, 0), 1);
    open_page(datasets_page_template, datasets_page_proc);
    const std::vector<std::string> before = list_rows(page, datasets_item_loaded);
    ASSERT_EQ(before.size(), 3u);
    select_rows(page, datasets_item_loaded, {before[2]});
    notify(page, datasets_item_loaded, 1);
    // Shown as A, B, C, the choice of C gives C, A, B: the chosen run goes to the front and the
    // others keep their order behind it. The selected count of 1 then marks that front run as the
    // active one.
    EXPECT_EQ(display_run_names(model), (std::vector<std::string>{before[2], before[0], before[1]}));
    EXPECT_EQ(model_state_fields(settings_of(model))->selected_count, 1);
    EXPECT_EQ(list_rows(page, datasets_item_loaded), display_run_names(model));

    // a change of the runs while the page shows disables both lists until it is activated
    show_display_runs(nullptr, -1, 0);
    // The call above passes no names and a count of -1, which is a notice of change and not a
    // fill. The lists are shut because their rows may no longer match the runs, and a row index is
    // what the page works with.
    EXPECT_FALSE(classic_test::item_enabled(page, datasets_item_loaded));
    EXPECT_FALSE(classic_test::item_enabled(page, datasets_item_available));
    // Activation fills the lists anew and opens them, so the rows and the display runs agree again
    // before a row can be chosen.
    SendMessageEmulation(page, wm_activate, 1, 0);
    EXPECT_TRUE(classic_test::item_enabled(page, datasets_item_loaded));
    EXPECT_EQ(list_rows(page, datasets_item_loaded), display_run_names(model));
}

TEST_F(ControlPages, ListsFilledFromAWorkerReachThePagesOnTheMainThread)
{
    // the worker's names live on its stack: it waits until the main thread has read them
    auto from_worker = [](auto fill) { EXPECT_TRUE(on_worker(fill, 5000ms)); };
    // The page must exist before the worker calls, because the call fills the page that is
    // showing.
    open_page(datasets_page_template, datasets_page_proc);
    from_worker([] {
        const char *names[] = {"one.ydfx", "two.ydfx"};
        show_display_runs(names, 2, 1);
    });
    // Neither name is a display run of the model or a file in the folder, so the rows can only
    // have come from the worker's call.
    EXPECT_EQ(list_rows(page, datasets_item_loaded), (std::vector<std::string>{"one.ydfx", "two.ydfx"}));
    // Cleared by hand because open_page writes the next handle into the same field, and TearDown
    // would otherwise have no way to the first page.
    PelgorDestroyWindow(page);
    page = nullptr;

    open_page(custom_graph_page_template, custom_graph_page_proc);
    from_worker([] {
        // Writable arrays, since this fill takes char ** where the fill of the datasets page takes
        // pointers to constant text.
        char first[] = "inflows", second[] = "levels";
        char *names[] = {first, second};
        fill_custom_graph_list(names, 2);
    });
    EXPECT_EQ(list_rows(page, custom_page_item_list), (std::vector<std::string>{"inflows", "levels"}));
}

TEST_F(ControlPages, DeletingRunFilesRemovesExactlyTheChosenFilesAndKeepsLoadedOnes)
{
    // a file of the older kind beside one of the same stem: deleting it must not touch the other
    fs::copy_file(folder / "second.ydfx", folder / "second.ydf");
    open_page(datasets_page_template, datasets_page_proc);
    select_rows(page, datasets_item_available, {"second.ydf"});
    classic_test::click(page, datasets_item_delete);
    // The one box is the question, answered with Yes by box_answer. The checks that follow need
    // the whole file name to be used: second.ydf goes while second.ydfx, with the same stem, stays
    // both on disk and in the list.
    ASSERT_EQ(boxes.size(), 1u) << "asked before deleting";
    EXPECT_FALSE(fs::exists(folder / "second.ydf"));
    EXPECT_TRUE(fs::exists(folder / "second.ydfx"));
    EXPECT_EQ(as_set(list_rows(page, datasets_item_available)), (std::set<std::string>{"base.ydfx", "second.ydfx", "third.ydfx"}));

    box_answer = answer_no;
    select_rows(page, datasets_item_available, {"base.ydfx"});
    classic_test::click(page, datasets_item_delete);
    EXPECT_TRUE(fs::exists(folder / "base.ydfx")) << "No keeps the file";

    // a run loaded elsewhere keeps its file
    boxes.clear();
    box_answer = answer_yes;
    // load_run loads the file without making it a display run. It therefore stays in the available
    // list and can be chosen for deletion, which is the case wanted here.
    ASSERT_GE(load_run("third.ydfx", 0), 0);
    select_rows(page, datasets_item_available, {"third.ydfx"});
    classic_test::click(page, datasets_item_delete);
    // With the single chosen file in use there is nothing left to ask about. A question shown
    // first would be boxes[0], so the count and the text together prove that it was skipped.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(starts_with(boxes[0], GetResourceString(msg_datasets_all_in_use))) << boxes[0];
    EXPECT_TRUE(fs::exists(folder / "third.ydfx"));
}

TEST_F(ControlPages, DescribingARunShowsItsNameAndHeaderFromTheFileOrTheLoadedRun)
{
    ASSERT_EQ(add_display_run(model, display_run_if_new, "base.ydfx", 1, 0), 1);
    open_page(datasets_page_template, datasets_page_proc);
    // No row of the available list is chosen yet. The display run in the other list does not count
    // for this button, which has a counterpart of its own for loaded runs.
    classic_test::click(page, datasets_item_describe);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(starts_with(boxes[0], GetResourceString(msg_datasets_no_run_chosen))) << boxes[0];

    SendMessageEmulation(PelgorGetDlgItem(page, datasets_item_available), lb_set_sel, 0, -1);
    select_rows(page, datasets_item_available, {"second.ydfx"});
    classic_test::click(page, datasets_item_describe);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(starts_with(boxes[1], "Run: second.ydfx\n")) << boxes[1];

    // The loaded list gets its choice through the current row, not through select_rows. The
    // available list still has second.ydfx selected, so the answer also shows that the second
    // button reads its own list.
    SendMessageEmulation(PelgorGetDlgItem(page, datasets_item_loaded), lb_set_cur_sel, 0, 0);
    classic_test::click(page, datasets_item_describe_loaded);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(starts_with(boxes[2], "Run: base.ydfx\n")) << boxes[2];

    fs::path broken = folder / "broken.ydfx";
    std::ofstream(broken) << "not a run";
    // The file appeared after the page was filled, so the list has to be read again before the row
    // can be found. The file is listed in spite of its content, which is first looked at when the
    // run is described.
    refresh_datasets_page();
    select_rows(page, datasets_item_available, {"broken.ydfx"});
    boxes.clear();
    classic_test::click(page, datasets_item_describe);
    // The number of boxes is left open here. What counts is that the last one names the file that
    // could not be read.
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("broken.ydfx"), std::string::npos) << boxes.back();
}

// --- custom graphs and tables

void type_in(PelgorHandle dialog, int32_t id, const char *text) { PelgorSetDlgItemText(dialog, id, text); }

// The edit record of a stored definition, as the definition operations hand it out.
const tag_graph_head *definition(const char *name)
{
    // The result is the head that graphs and tables have in common. Callers check its kind before
    // they cast it to the graph or the table record. The texts and items it refers to are offsets
    // into the graph edit heap, read with edit_text and edit_items.
    return static_cast<const tag_graph_head *>(save_graph_tool(nullptr, name, 0, session_model(), 1));
}
// Offset 0 means that no text was stored, so it is turned into an empty string without a look at
// the heap.
std::string edit_text(uint32_t off) { return off ? hblk_text(graph_edit_heap(), off) : ""; }
// Follows the chain of items from the first offset until a next of 0, in stored order. The items
// are copies, but the names inside them are still offsets, so they can be read with edit_text only
// while the edit heap holds this definition.
std::vector<tag_graph_item> edit_items(uint32_t first)
{
    std::vector<tag_graph_item> items;
    // The step reads next from the copy just added. A round always adds one, so back() is valid
    // there, and a first offset of 0 skips the loop.
    for (uint32_t off = first; off; off = items.back().next)
        items.push_back(*reinterpret_cast<const tag_graph_item *>(hblk_ptr(graph_edit_heap(), off)));
    return items;
}

TEST_F(ControlPages, ANewGraphMadeInTheDialogIsListedAndReadBack)
{
    open_page(custom_graph_page_template, custom_graph_page_proc);
    EXPECT_TRUE(list_rows(page, custom_page_item_list).empty());
    // The helper opens the dialog through the first callable and runs the second on it. Checks
    // inside the second are not made at all if the dialog does not come up, so run.seen has to be
    // asserted afterwards.
    const auto run = classic_test::answer_dialog(
        357, [&] { return SendMessageEmulation(page, wm_command, custom_page_item_new, 0); },
        [&](PelgorHandle dialog) {
            EXPECT_TRUE(classic_test::item_text(dialog, 354).empty()) << "a new graph starts empty";
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 356), 1);
            // The blank in the name is typed on purpose: the definition is listed and found as
            // tank_graph, with an underscore in its place.
            type_in(dialog, 354, "tank graph");
            type_in(dialog, 378, "Water");
            type_in(dialog, 385, "Water in Tank");
            // Datasets are typed counting from one and stored counting from zero, so *1 in the
            // first row is read back as index 0. The *B typed into the third row comes back as -2.
            type_in(dialog, 360, "*1");
            type_in(dialog, 411, "0");
            type_in(dialog, 405, "100");
            type_in(dialog, 386, "Water in Basin");
            PelgorCheckDlgButton(dialog, 366, 1);  // the same scale as the row above
            type_in(dialog, 387, "inflow");
            type_in(dialog, 362, "*B");
            EXPECT_FALSE(classic_test::item_enabled(dialog, 336)) << "stack fill only while stacked";
            classic_test::click(dialog, 374, 1);
            EXPECT_TRUE(classic_test::item_enabled(dialog, 336));
            type_in(dialog, 372, "2");
            // The exclusion is tried in both directions: dots switch the fill off, then the fill
            // switches the dots off.
            classic_test::click(dialog, 336, 1);
            classic_test::click(dialog, 335, 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 336), 0) << "dots and stack fill exclude each other";
            classic_test::click(dialog, 336, 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 335), 0);
            // PelgorCheckDlgButton sets the boxes directly and does not go through click, so the
            // fill is cleared by hand before the dots get their third state. The two would
            // otherwise be left set together.
            PelgorCheckDlgButton(dialog, 336, 0);
            PelgorCheckDlgButton(dialog, 335, 2);
            classic_test::click(dialog, 1);
        },
        "custom_graph_dialog.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(list_rows(page, custom_page_item_list), std::vector<std::string>{"tank_graph"});
    shot("custom_graph_page.png");

    // The definition is read back from the model and not from the dialog, so the checks below
    // cover what OK really stored.
    const auto *head = definition("tank_graph");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->kind, graph_kind_graph);
    const auto *g = reinterpret_cast<const tag_graph_def *>(head);
    EXPECT_EQ(edit_text(head->title), "Water");
    EXPECT_EQ(g->stack, 3) << "a stack count of 2 is held as 3";
    EXPECT_EQ(g->dots, 2) << "the third state is DOTS-LINES";
    const std::vector<tag_graph_item> items = edit_items(g->first);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(g->items, 3);
    EXPECT_EQ(edit_text(items[0].name), "Water in Tank");
    EXPECT_EQ(items[0].dataset_index, 0);
    EXPECT_EQ(items[0].y_min, 0.0f);
    EXPECT_EQ(items[0].y_max, 100.0f);
    // The second row's limits were left blank, which is stored as a marker of its own and not as
    // 0. The first row shows the difference, where a typed 0 comes back as 0.0.
    EXPECT_EQ(items[1].y_min, graph_not_set_min);
    // A shared scale is stored as an equal scale value in both items. Row two was checked to share
    // with row one. Row three was not, so its value has to differ.
    EXPECT_EQ(items[1].scale, items[0].scale);
    EXPECT_NE(items[2].scale, items[1].scale);
    EXPECT_EQ(items[2].dataset_index, -2);

    // shown again as it was stored
    const auto again = classic_test::answer_dialog(
        357,
        [&] {
            // Editing works on the current row of the list, so the row is set before the command
            // is sent.
            SendMessageEmulation(PelgorGetDlgItem(page, custom_page_item_list), lb_set_cur_sel, 0, 0);
            return SendMessageEmulation(page, wm_command, custom_page_item_edit, 0);
        },
        [&](PelgorHandle dialog) {
            EXPECT_EQ(classic_test::item_text(dialog, 354), "tank_graph");
            EXPECT_EQ(classic_test::item_text(dialog, 385), "Water in Tank");
            EXPECT_EQ(classic_test::item_text(dialog, 360), "*1");
            EXPECT_EQ(classic_test::item_text(dialog, 362), "*B");
            // Closes the round trip of the stack count: 2 is typed, 3 is stored and 2 is shown
            // again. A change to either conversion alone would break this line or the stored value
            // checked above.
            EXPECT_EQ(classic_test::item_text(dialog, 372), "2");
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 366), 1);
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 367), 0);
            EXPECT_EQ(PelgorIsDlgButtonChecked(dialog, 335), 2);
            EXPECT_TRUE(classic_test::item_enabled(dialog, 336)) << "stack fill is open while stacked";
        });
    EXPECT_TRUE(again.seen);
}

TEST_F(ControlPages, NamesComeFromTheTitleAndATakenNameIsRefused)
{
    open_page(custom_graph_page_template, custom_graph_page_proc);
    // Makes one graph with the given name and title and says whether OK should accept it. An
    // accepted graph ends the dialog, so the modal dialog is no longer this one. A refused one
    // leaves it open.
    auto make = [&](const char *name, const char *title, bool expect_stored) {
        classic_test::answer_dialog(
            357, [&] { return SendMessageEmulation(page, wm_command, custom_page_item_new, 0); },
            [&](PelgorHandle dialog) {
                type_in(dialog, 354, name);
                type_in(dialog, 378, title);
                type_in(dialog, 385, "Water in Tank");
                classic_test::click(dialog, 1);
                EXPECT_EQ(PelgorModalDialog == dialog, !expect_stored) << name << " " << title;
            });
    };
    // The order of the calls matters, since the second of each pair meets the name taken by the
    // first. A blank name is derived from the title, or is GRAPH without one, and a derived name
    // already in use gets _0 added. A typed name is not altered in this way: the last call below
    // types Sales and is turned down with a message.
    make("", "Sales", true);
    make("", "Sales", true);
    make("", "", true);
    make("", "", true);
    EXPECT_EQ(list_rows(page, custom_page_item_list), (std::vector<std::string>{"Sales", "Sales_0", "GRAPH", "GRAPH_0"}));
    boxes.clear();
    make("Sales", "", false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Sales"), std::string::npos) << boxes[0];
    EXPECT_EQ(list_rows(page, custom_page_item_list).size(), 4u);
}

TEST_F(ControlPages, AGraphWithoutAVariableTurnsIntoATableThatKeepsItsRowsInOrder)
{
    open_page(custom_graph_page_template, custom_graph_page_proc);
    // Two dialogs are nested here. The outer call waits for the table dialog, and its opening step
    // runs the graph dialog, whose button 333 leads over to the table. The second callable
    // therefore first runs once the graph dialog has been answered.
    const auto table_run = classic_test::answer_dialog(
        477,
        [&] {
            classic_test::answer_dialog(
                357, [&] { return SendMessageEmulation(page, wm_command, custom_page_item_new, 0); },
                [&](PelgorHandle dialog) {
                    type_in(dialog, 354, "levels");
                    classic_test::click(dialog, 1);
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_TRUE(starts_with(boxes[0], GetResourceString(msg_custom_graph_no_variable))) << boxes[0];
                    EXPECT_EQ(PelgorModalDialog, dialog) << "the dialog stays";
                    type_in(dialog, 385, "Water in Tank");
                    classic_test::click(dialog, 333);
                });
            return int64_t{0};
        },
        [&](PelgorHandle dialog) {
            PelgorHandle list = PelgorGetDlgItem(dialog, 477);
            ASSERT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 1) << "the graph's variable became a row";
            // The text starts with a blank on purpose. It is stored as one bar and the text, while
            // the list shows two bars, and both forms are checked.
            type_in(dialog, 473, " a note");
            classic_test::click(dialog, 469);
            type_in(dialog, 385, "total water");
            type_in(dialog, 476, "%.1f");
            // Adds the variable as a row and empties the field for the next one. The list now
            // holds Water in Tank, the note and total water, in that order.
            classic_test::click(dialog, 470);
            EXPECT_TRUE(classic_test::item_text(dialog, 385).empty());
            ASSERT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 3);
            char line[64] = "";
            // The message passes no buffer size, so the buffer must be large enough for the row's
            // text and its end mark. The row here is nine characters long.
            SendMessageEmulation(list, long_list_get_text, 1, reinterpret_cast<int64_t>(line));
            EXPECT_STREQ(line, "|| a note") << "a comment led by a blank shows two bars";

            // taking a line back first keeps the texts typed into the fields
            type_in(dialog, 385, "inflow");
            // Taking back row 0 while inflow stands in the field does two things: inflow is added
            // as a row, then Water in Tank moves into the field. One row comes and one goes, so
            // the count stays at 3. The rows are now the note, total water and inflow, and adding
            // the field again puts Water in Tank last.
            SendMessageEmulation(list, long_list_set_current, 0, 0);
            classic_test::click(dialog, 480);
            EXPECT_EQ(classic_test::item_text(dialog, 385), "Water in Tank");
            ASSERT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 3);
            classic_test::click(dialog, 470);  // and back at the end

            type_in(dialog, 479, "0");
            type_in(dialog, 478, "20");
            type_in(dialog, 471, "2");
            type_in(dialog, 474, "12");
            classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), "custom_table_dialog.png");
            classic_test::click(dialog, 1);
        });
    ASSERT_TRUE(table_run.seen);
    EXPECT_EQ(list_rows(page, custom_page_item_list), std::vector<std::string>{"levels"});

    const auto *head = definition("levels");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->kind, graph_kind_table);
    const auto *t = reinterpret_cast<const tag_table_def *>(head);
    EXPECT_EQ(t->x_min, 0.0f);
    EXPECT_EQ(t->x_max, 20.0f);
    EXPECT_EQ(t->print_every, 2.0f);
    // No special time was typed, so the field holds the not-available value, unlike the start time
    // above it, which was typed as 0.
    EXPECT_EQ(t->special_time, graph_na);
    EXPECT_EQ(t->first_cell_width, 12);
    const std::vector<tag_graph_item> items = edit_items(t->first);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(t->items, 4);
    // A comment row keeps its text in second and has no name, so its name offset is 0. The order
    // of the four items is the order left by the edits in the dialog, not the order in which the
    // variables were first typed.
    EXPECT_EQ(edit_text(items[0].second), "| a note");
    EXPECT_EQ(items[0].name, 0u);
    EXPECT_EQ(edit_text(items[1].name), "total water");
    EXPECT_EQ(edit_text(items[1].text), "%.1f");
    EXPECT_EQ(edit_text(items[2].name), "inflow");
    EXPECT_EQ(edit_text(items[3].name), "Water in Tank");
}

TEST_F(ControlPages, PreviewShowsTheEditedGraphOverTheEditorUntilAKeyAClickOrItsCloseAndTheEditorStays)
{
    // Copies of both service tables with one entry changed in each. The copy of gui_services is
    // taken after SetUp, so it keeps the page hooks. The scopes end with the test body, before
    // TearDown puts its own hooks back.
    tag_tools_services tools = tools_services;
    tools.open_custom_graph_window = open_custom_graph_output;
    services_scope<tag_tools_services> tools_scope(tools);
    tag_gui_services gui = gui_services;
    gui.show_graph_output = show_graph_in_classic_window;
    services_scope<tag_gui_services> gui_scope(gui);
    open_page(custom_graph_page_template, custom_graph_page_proc);
    // Taken as a starting point, so the later checks compare against it and need no assumption
    // about outputs already open.
    const size_t graphs_before = graph_open_outputs().size();

    // without display runs the graph cannot be built: its message, and no preview
    const auto refused = classic_test::answer_dialog(
        357, [&] { return SendMessageEmulation(page, wm_command, custom_page_item_new, 0); },
        [&](PelgorHandle dialog) {
            type_in(dialog, 385, "Water in Tank");
            classic_test::click(dialog, 377);
            EXPECT_EQ(boxes.size(), 1u) << "the graph's own message";
            EXPECT_EQ(PelgorModalDialog, dialog);
        });
    ASSERT_TRUE(refused.seen);
    EXPECT_EQ(graph_open_outputs().size(), graphs_before);

    // The runs are added after the refused preview, which needed a model without display runs.
    for (const char *name : {"base.ydfx", "second.ydfx"}) ASSERT_EQ(add_display_run(model, display_run_last, name, 1, 0), 1);
    boxes.clear();
    // Gathers the texts drawn in the three previews. They are checked after the dialogs have
    // closed, where the title and the legend only have to appear somewhere among them.
    std::vector<std::string> drawn;
    const auto run = classic_test::answer_dialog(
        357, [&] { return SendMessageEmulation(page, wm_command, custom_page_item_new, 0); },
        [&](PelgorHandle dialog) {
            type_in(dialog, 354, "levels");
            type_in(dialog, 378, "Water levels");
            type_in(dialog, 385, "Water in Basin");
            PelgorRect editor{};
            PelgorGetWindowRect(dialog, &editor);
            // each way out of the preview, the editor staying every time
            struct ending {
                const char *what;
                bool to_shell;
                uint32_t message;
                uint64_t wparam;
            } const endings[] = {
                {"a key", false, wm_key_down, ' '},
                {"a click", false, wm_left_down, 1},
                {"the close button", true, wm_sys_command, sys_command_close},
            };
            for (const ending &e : endings) {
                // The preview is itself answered as a dialog inside the editor's answer. Its
                // opening step is the click on the preview button, and the inner callable has to
                // end the preview before the editor can go on.
                const auto preview = classic_test::answer_dialog(
                    graph_preview_item,
                    [&] {
                        classic_test::click(dialog, 377);
                        return int64_t{0};
                    },
                    [&](PelgorHandle shell) {
                        PelgorRect over{};
                        PelgorGetWindowRect(shell, &over);
                        // The preview is meant to cover the editor. The left edge and both sizes
                        // may differ by up to 2 pixels.
                        EXPECT_NEAR(static_cast<double>(over.left), static_cast<double>(editor.left), 2);
                        EXPECT_NEAR(static_cast<double>(over.bottom - over.top), static_cast<double>(editor.bottom - editor.top), 2);
                        EXPECT_NEAR(static_cast<double>(over.right - over.left), static_cast<double>(editor.right - editor.left), 2);
                        PelgorHandle drawing = PelgorGetDlgItem(shell, graph_preview_item);
                        // The drawing window keeps the pointer to its record in its window data at
                        // place 0. This record belongs to the preview and hides the fixture's
                        // member of the same name.
                        auto *record = reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(drawing, 0));
                        ASSERT_NE(graphics_part(record), nullptr) << "the graph went to the preview";
                        // Painting happens through the event loop, so the mapping and the drawn
                        // texts are not looked at before the painted mark is set, for which up to
                        // 3 seconds are allowed.
                        EXPECT_TRUE(run_until([&] { return graphics_part(record)->painted != 0; }, 3s));
                        EXPECT_EQ(graphics_part(record)->mapping.made, 1) << "a plot was laid out";
                        for (const tag_text_spot &spot : graphics_part(record)->spots) drawn.push_back(spot.text);
                        run_until([] { return false; }, 300ms);
                        classic_test::save_screenshot(PelgorGetToolkitWindow(drawing), "custom_graph_preview.png");
                        EXPECT_EQ(PelgorGetParent(shell), dialog);
                        // The key and the click go to the drawing and the close command to the
                        // window around it, so both windows must be able to end the preview. The
                        // check after it allows no delay: the modal dialog has to change before
                        // the send returns.
                        SendMessageEmulation(e.to_shell ? shell : drawing, e.message, e.wparam, 0);
                        EXPECT_NE(PelgorModalDialog, shell) << e.what << " ends the preview";
                    });
                ASSERT_TRUE(preview.seen) << e.what;
                EXPECT_EQ(PelgorModalDialog, dialog) << "the editor stays after " << e.what;
                // Back at the starting count after each round, so previews do not pile up as open
                // outputs while the editor is used.
                EXPECT_EQ(graph_open_outputs().size(), graphs_before) << "the previewed graph is closed after " << e.what;
                EXPECT_EQ(classic_test::item_text(dialog, 385), "Water in Basin");
            }
            classic_test::click(dialog, 1);
        });
    ASSERT_TRUE(run.seen);
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Water levels"), drawn.end()) << "the title";
    // The legend joins the variable and the run's name without its file extension. base.ydfx was
    // added first and is therefore the first display run.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Water in Basin : base"), drawn.end()) << "the legend of the first display run";
    EXPECT_EQ(list_rows(page, custom_page_item_list), std::vector<std::string>{"levels"}) << "OK stores the graph";
}

TEST_F(ControlPages, FontCharsets)
{
    const std::vector<tag_font_face> &faces = font_face_list();
    ASSERT_FALSE(faces.empty());
    struct row {
        std::string face;
        uint8_t expected;
    };
    // The fonts differ from one machine to another, so the first, last and middle rows take their
    // expected values from the face list itself. With a single font installed these three rows are
    // the same. A name that is not in the list has to give 0.
    const row rows[] = {
        /* 1 */ {faces.front().face, faces.front().char_set},
        /* 2 */ {faces.back().face, faces.back().char_set},
        /* 3 */ {faces[faces.size() / 2].face, faces[faces.size() / 2].char_set},
        /* 4 */ {"No Such Face At All", 0},
        /* 5 */ {"", 0},
    };
    // Both lookups go through the same rows, so they also have to agree with each other.
    for (size_t i = 0; i < std::size(rows); i++) {
        EXPECT_EQ(find_font_charset(nullptr, rows[i].face.c_str()), rows[i].expected) << "row " << i + 1;
        EXPECT_EQ(font_charset_of_name(nullptr, rows[i].face.c_str()), rows[i].expected) << "row " << i + 1;
    }
}

}  // namespace
