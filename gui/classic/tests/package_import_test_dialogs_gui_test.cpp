// The publish, import layout and model-test dialogs on real toolkit windows under a private
// X server, over a fixture model and a small sheet: what each shows, what its controls do
// to each other, what OK writes (the package, the layout, the test report), and that
// Cancel leaves the model file and the folder as they were.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/import_format_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/dialogs/plausor_dialog.h"
#include "gui/classic/dialogs/publish_dialog.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/import/import_driver.h"
#include "engine/files/import/sheet_format.h"
#include "engine/files/package_container.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/analysis/plausor_tests.h"
#include "engine/analysis/tools_layer.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

using namespace winemu;
using namespace winemu_test;
using namespace classic_test;
namespace fs = std::filesystem;

namespace {

// Ignores its arguments and returns 1, so code that asks a question through the services gets its
// answer at once and no test waits for a click.
int answer_box(const char *, const char *, int) { return 1; }
// The engine's error messages so far, each shown in a box.
int errors_shown() { return session_message_count(msg_box_error); }

// Binary mode keeps line ends as they are, so two texts are equal when the files' bytes are. A
// file that cannot be opened reads as an empty string, not as an error.
std::string read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> list_lines(PelgorHandle dialog, int item)
{
    std::vector<std::string> lines;
    const int64_t count = PelgorSendDlgItemMessage(dialog, item, lb_get_count, 0, 0);
    // The count is signed, so a negative answer to the count message ends the loop at once and
    // gives an empty list, as a count of 0 does.
    for (int64_t i = 0; i < count; i++) {
        char text[1024] = "";
        PelgorSendDlgItemMessage(dialog, item, lb_get_text, static_cast<uint64_t>(i) | (uint64_t(sizeof text) << 32),
                                 reinterpret_cast<int64_t>(text));
        lines.emplace_back(text);
    }
    return lines;
}
// A list's selection as a user makes it, with the notice the list sends.
void pick_line(PelgorHandle dialog, int item, int line, uint32_t notice = 1)
{
    // The selection is set first and the notice sent after it, so the dialog's handler finds the
    // new line already selected when it reads the list.
    PelgorSendDlgItemMessage(dialog, item, lb_set_cur_sel, static_cast<uint64_t>(line), 0);
    // The item goes in the low 16 bits and the notice in the high ones: item 980 with notice 2 is
    // 980 + 131072 = 132052. Notice 1 reports a selection, and the publish test sends 2 for a
    // double click.
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (uint64_t(notice) << 16), 0);
}
bool is_checked(PelgorHandle dialog, int item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }
bool ends_with(const std::string &text, const std::string &end)
{
    // The length test must come first. With "a" and "tests.mdl" the subtraction 1 - 9 would wrap
    // round to a huge position and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Starts the window layer once for the whole suite and gives each test its own folder with a fresh
// copy of the model. The services found at the start are kept in a static member, since the
// suite's set-up and tear-down run without a test object.
class EngineDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite()
    {
        // the fonts fitting made for the dialogs are kept for the next ones until here
        for (int which : {dialog_font_standard, dialog_font_alternate, dialog_font_fallback}) discard_dialog_font(which);
        end_model_windows(saved_services);
    }
    void SetUp() override
    {
        folder = make_test_folder("classic_engine_dialogs_");
        record = open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/plausor_ranges.mdl", "tests.mdl");
        ASSERT_NE(record, nullptr);
        // The text is read once the model is open and before the test acts, so it is the baseline
        // for every later check that the model file did not change.
        model_text = read_text(folder / "tests.mdl");
    }
    void TearDown() override { close_model_windows(folder); }
    // The folder holds the model file alone, unchanged.
    void expect_folder_untouched()
    {
        // The contents and the full list of names are both compared, so a stray package or
        // temporary file fails the check as surely as a changed model. The iterator's order does
        // not matter, because one name is expected.
        EXPECT_EQ(read_text(folder / "tests.mdl"), model_text);
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"tests.mdl"});
    }
    // Runs the publish command while act works the dialog that has control 986. The result is the
    // command's own return value: the tests expect 1 after OK and 0 after Cancel or a refusal.
    dialog_run publish(const std::function<void(PelgorHandle)> &act, const char *shot = nullptr)
    {
        return answer_dialog(986, [] { return publish_model_command(nullptr); }, act, shot);
    }

    // Filled by start_model_windows and handed back by end_model_windows, so the services changed
    // for this suite do not reach the next one.
    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
    std::string model_text;
};
tag_gui_services EngineDialogs::saved_services;

// --- publishing ------------------------------------------------------------------------

TEST_F(EngineDialogs, PublishShowsTheModelsDefaultsAndTiesItsControls)
{
    const std::string package = (folder / "tests.ypmx").string(), model = (folder / "tests.mdl").string();
    const dialog_run run = publish([&](PelgorHandle d) {
        EXPECT_EQ(item_text(d, 986), package);
        EXPECT_EQ(item_text(d, 983), model);
        EXPECT_FALSE(item_enabled(d, 983)) << "a model package's main file is the model";
        EXPECT_EQ(item_text(d, 984), GetResourceString(msg_pubdlg_main_model));
        for (int option : {993, 992, 995, 997, 996, 998, 1000}) EXPECT_TRUE(is_checked(d, option)) << option;
        EXPECT_NE(item_text(d, 977).find("Linux"), std::string::npos);
        EXPECT_FALSE(item_enabled(d, 994)) << "no file is selected";

        // the options' ties: without the third neither the first nor the second, and the
        // first brings both back
        click(d, 995, 0);
        EXPECT_FALSE(is_checked(d, 993));
        EXPECT_FALSE(is_checked(d, 992));
        click(d, 993, 1);
        EXPECT_TRUE(is_checked(d, 992));
        EXPECT_TRUE(is_checked(d, 995));
        // the password fields never show what is typed
        for (int field : {991, 990}) EXPECT_TRUE(PelgorGetToolkitWindow(PelgorGetDlgItem(d, field))->HasFlag(wxTE_PASSWORD));
        // typing a password means using one; passing through the field does not
        SendMessageEmulation(d, wm_command, 991 | (256u << 16), 0);
        // The command just sent carried a notice but no new text, so the box must still be clear.
        // It is the change of text in the next step that sets it.
        EXPECT_FALSE(is_checked(d, 989));
        type(d, 991, "x");
        EXPECT_TRUE(is_checked(d, 989));
        // The box is cleared again so the steps that follow run without a password.
        click(d, 989, 0);

        // further files: marked and unmarked, a double click removes one
        PelgorSendDlgItemMessage(d, 980, lb_add_string, 0, reinterpret_cast<int64_t>("data.ydfx"));
        // The entries go straight into the list and name no real files. That keeps the folder
        // check at the end of the test simple: nothing but the model may be there.
        PelgorSendDlgItemMessage(d, 980, lb_add_string, 0, reinterpret_cast<int64_t>("other.lst"));
        pick_line(d, 980, 0);
        EXPECT_TRUE(item_enabled(d, 994));
        EXPECT_FALSE(is_checked(d, 994));
        click(d, 994, 1);
        // The mark is part of the entry's own text: a leading ">" turns "data.ydfx" into
        // ">data.ydfx". The box has no other state to show, so selecting the entry again has to
        // read the mark back from the list.
        EXPECT_EQ(list_lines(d, 980), (std::vector<std::string>{">data.ydfx", "other.lst"}));
        pick_line(d, 980, 0);
        EXPECT_TRUE(is_checked(d, 994)) << "the marked entry shows as marked";
        pick_line(d, 980, 1, 2);
        EXPECT_EQ(list_lines(d, 980), std::vector<std::string>{">data.ydfx"});

        // the archive layout: its extension, the model among the files, its main file free
        click(d, 975, 0);
        // The two layouts are a pair, and the test moves both ends itself: 975 is cleared first,
        // then 976 is set, so the dialog does not find two layouts chosen at once.
        click(d, 976, 1);
        EXPECT_EQ(item_text(d, 986), (folder / "tests.ypax").string());
        EXPECT_EQ(item_text(d, 983), "");
        // The model goes in front of the entries that were there, and the mark on the data file
        // survives the change of layout.
        EXPECT_EQ(list_lines(d, 980), (std::vector<std::string>{model, ">data.ydfx"}));
        EXPECT_TRUE(item_enabled(d, 983));
        EXPECT_EQ(item_text(d, 984), GetResourceString(msg_pubdlg_main_archive));
        // These three were checked when the dialog opened, so finding them clear shows that the
        // change of layout cleared them as well as greying them.
        for (int model_only : {993, 992, 998}) {
            EXPECT_FALSE(item_enabled(d, model_only)) << model_only;
            EXPECT_FALSE(is_checked(d, model_only)) << model_only;
        }
        // an archive is read back as one, named as one
        tag_publish_settings *record = read_publish_dialog(d);
        // A failed ASSERT inside the lambda returns from the lambda alone, and the test body goes
        // on after publish. The record here is a local that hides the fixture's member of the same
        // name.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, publish_kind_archive);
        EXPECT_EQ(std::string(publish_settings_file(record, 0)), (folder / "tests.ypax").string());
        click(d, 2);
    }, "publish_dialog.png");
    EXPECT_TRUE(run.seen);
    // After Cancel the command returns 0, and nothing the test did in the dialog may have reached
    // the disk, not even the switch to the archive name.
    EXPECT_EQ(run.result, 0);
    expect_folder_untouched();
}

TEST_F(EngineDialogs, PublishWritesTheFieldsIntoThePackage)
{
    // The checks run after the dialog has closed, so the settings are copied out while it is open.
    // The structure holds the description as a pointer, and copying the structure would not keep
    // its text, hence the separate string.
    tag_publish_settings shown{};
    std::string description;
    const dialog_run run = publish([&](PelgorHandle d) {
        PelgorSetDlgItemText(d, 977, "Read me first");
        // Two boxes are cleared and two are set, so the settings read back must hold a mix of
        // zeros and ones. A reader that returned the defaults would not pass.
        click(d, 1000, 0);
        click(d, 996, 0);
        click(d, 988, 1);
        click(d, 1001, 1);
        tag_publish_settings *record = read_publish_dialog(d);
        ASSERT_NE(record, nullptr);
        shown = *record;
        // A description may be null, and a std::string must not be built from a null pointer.
        description = record->description ? record->description : "";
        click(d, 1);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(description, "Read me first");
    EXPECT_EQ(shown.kind, publish_kind_model);
    EXPECT_EQ(shown.include_settings, 0);
    EXPECT_EQ(shown.option_5, 0);
    EXPECT_EQ(shown.option_1, 1);
    EXPECT_EQ(shown.restrict_a, 1);
    EXPECT_EQ(shown.restrict_b, 0);
    EXPECT_EQ(shown.check_2, 1);
    EXPECT_EQ(shown.use_password, 0);
    // This is an ASSERT because the rest of the test opens the package, which makes no sense if it
    // was not written.
    ASSERT_TRUE(fs::exists(folder / "tests.ypmx"));
    EXPECT_EQ(read_text(folder / "tests.mdl"), model_text);
    // the package opens as one restricted by option A, its model inside
    int restriction = -1;
    const char *member = open_package((folder / "tests.ypmx").c_str(), nullptr, &restriction, nullptr);
    ASSERT_NE(member, nullptr);
    // The member comes back with a path in front, so the tail of the name is compared and not the
    // whole of it.
    EXPECT_TRUE(ends_with(member, "tests.mdl")) << member;
    // The variable started at -1, so 1 shows that open_package wrote the value and that it matches
    // restrict_a, the restriction set in the dialog.
    EXPECT_EQ(restriction, 1);
    // The package is closed before the fixture's tear-down takes the folder away.
    EXPECT_EQ(close_package(0), 1);
}

TEST_F(EngineDialogs, ARefusedPasswordOrACancelWritesNothing)
{
    // a confirmation that differs keeps the dialog open after its message
    const int errors = errors_shown();
    bool still_open = false;
    dialog_run run = publish([&](PelgorHandle d) {
        type(d, 991, "secret");
        PelgorSetDlgItemText(d, 990, "secrets");
        click(d, 1);
        // The handle is compared right after the click on OK: while the refused dialog is still
        // the modal one, it has not ended.
        still_open = PelgorModalDialog == d;
    });
    EXPECT_TRUE(still_open);
    // The count runs on through the session, so the test compares it with the value taken before
    // the dialog. One more means one message, not one for each field.
    EXPECT_EQ(errors_shown(), errors + 1);
    EXPECT_EQ(run.result, 0);
    expect_folder_untouched();

    // Now the edits are valid and it is Cancel that must discard them, so a changed description
    // and a cleared option leave no trace in the folder.
    run = publish([&](PelgorHandle d) {
        PelgorSetDlgItemText(d, 977, "changed");
        click(d, 1000, 0);
        click(d, 2);
    });
    EXPECT_TRUE(run.seen);
    EXPECT_EQ(run.result, 0);
    expect_folder_untouched();
}

// --- the import layout ---------------------------------------------------------------

// A sheet of three rows: the times, then two variables.
struct sheet_fixture {
    // Writes the sheet with tabs between cells and a line feed after each row. The stream closes
    // at the end of the constructor, so the text is on disk before an import reads it. The run
    // file is merely named here, and its existence later shows that an import took place.
    explicit sheet_fixture(const fs::path &folder) : path(folder / "sheet.tab"), run(folder / "sheet.ydfx")
    {
        std::ofstream out(path, std::ios::binary);
        out << "Time\t0\t1\t2\nStock\t5\t6\t7\nFlow\t1\t1\t1\n";
    }
    // The import of the sheet into run, its layout in the engine's dialog over the main
    // window as a caller with a window asks for it, answered by act.
    dialog_run import(const std::function<void(PelgorHandle)> &act, const char *shot = nullptr) const
    {
        // Copies the service table, swaps the one entry for the layout dialog and leaves the
        // others as they are. The scope object holds the change until import returns, so the
        // dialog must be answered within this call.
        services_scope<tag_gui_services> scope([&] {
            tag_gui_services table = gui_services;
            table.engine_import_layout = classic_import_layout;
            return table;
        }());
        tag_import_args args;
        // The arguments point into the fixture's own path strings and do not copy them, so the
        // fixture has to outlive the command.
        args.arg[0] = path.c_str();
        args.arg[1] = run.c_str();
        args.count = 2;
        return answer_dialog(1550, [&] {
            return import_data_command(session_model(), import_kind_text_sheet, 1, 0, classic_main_window(), &args,
                                       true);
        }, act, shot);
    }
    fs::path path, run;
};

TEST_F(EngineDialogs, TheLayoutDialogShowsTheSheetAndItsOkImports)
{
    const sheet_fixture sheet(folder);
    std::vector<std::string> first_row, second_row, column, row_after_previous;
    std::string source, row_number;
    const dialog_run run = sheet.import([&](PelgorHandle d) {
        source = item_text(d, 1544);
        first_row = list_lines(d, 1550);
        column = list_lines(d, 1539);
        // Steps to the second row. The list must then show the Stock cells, and the row number in
        // 1551 must read 2.
        click(d, 1552);
        second_row = list_lines(d, 1550);
        row_number = item_text(d, 1551);
        // Two steps back from row 2: the first reaches row 1, and the second has nowhere to go and
        // must leave the list as it is.
        click(d, 1553);
        click(d, 1553);
        row_after_previous = list_lines(d, 1550);
        click(d, 1);
    }, "import_layout_dialog.png");
    ASSERT_TRUE(run.seen);
    EXPECT_GT(run.result, 0);
    EXPECT_EQ(source, sheet.path.string());
    // Each line is a three-digit number counted from 1, a bar and the cell's text. 1550 runs along
    // one row of the sheet, while 1539 runs down its first column.
    EXPECT_EQ(first_row, (std::vector<std::string>{"001| Time", "002| 0", "003| 1", "004| 2"}));
    EXPECT_EQ(column, (std::vector<std::string>{"001| Time", "002| Stock", "003| Flow"}));
    EXPECT_EQ(second_row, (std::vector<std::string>{"001| Stock", "002| 5", "003| 6", "004| 7"}));
    EXPECT_EQ(row_number, "2");
    EXPECT_EQ(row_after_previous, first_row) << "the first row is as far back as it goes";
    EXPECT_TRUE(fs::exists(sheet.run));
}

TEST_F(EngineDialogs, TheLayoutDialogRefusesAFieldAndPointsAtIt)
{
    const sheet_fixture sheet(folder);
    // One case per row: the change made to a freshly opened dialog, and the control that must have
    // the focus once OK is refused. In case 2 that control, 1580, is not the one the change was
    // made in, 1581.
    struct row {
        int n;
        std::function<void(PelgorHandle)> change;
        int refused;  // 0: accepted
    } const rows[] = {
        {1, [](PelgorHandle d) { click(d, 1535, 0), PelgorSetDlgItemText(d, 1554, "2"), PelgorSetDlgItemText(d, 1548, "1"); }, 1548},
        {2, [](PelgorHandle d) { PelgorSetDlgItemText(d, 1581, "3"); }, 1580},
        {3, [](PelgorHandle d) { type(d, 1564, "soon"); }, 1564},
        {4, [](PelgorHandle d) { PelgorSetDlgItemText(d, 1565, ""); }, 1565},
        {5, [](PelgorHandle d) { PelgorSetDlgItemText(d, 1549, "1;2"); }, 1549},
        {6, [](PelgorHandle d) { type(d, 1564, "0.1"), type(d, 1562, "0.25"), PelgorSetDlgItemText(d, 1549, "2-3,5"); }, 0},
    };
    for (const row &r : rows) {
        // Each case gets a new grid, so the values of one cannot decide the outcome of the next.
        // The defaults are set after the cells and the column count are in place.
        tag_import_grid grid;
        grid.set_cell(0, 0, "Time", false);
        grid.set_cell(1, 0, "Stock", false);
        grid.column_count = 1;
        set_grid_defaults(&grid, 0);
        bool stayed = false, focused = false;
        const int errors = errors_shown();
        const dialog_run run = answer_dialog(1550, [&] { return run_import_format_dialog(&grid, nullptr); },
                                             [&](PelgorHandle d) {
                                                 r.change(d);
                                                 click(d, 1);
                                                 stayed = PelgorModalDialog == d;
                                                 // The focus can be read while the dialog is open and
                                                 // not afterwards, so it is noted here. The test on
                                                 // refused comes first, so the accepted case does not
                                                 // look up a control numbered 0.
                                                 focused = r.refused && PelgorGetFocus() == PelgorGetDlgItem(d, r.refused);
                                             });
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_EQ(stayed, r.refused != 0) << "row " << r.n;
        EXPECT_EQ(run.result, r.refused ? 0 : 1) << "row " << r.n;
        if (r.refused) {
            EXPECT_TRUE(focused) << "row " << r.n;
            EXPECT_EQ(errors_shown(), errors + 1) << "row " << r.n;
            continue;
        }
        // computed times: the start as a sheet's time, in single precision
        EXPECT_EQ(grid.time_mode, 2);
        // 0.1 has no exact binary form, so in single precision it becomes about 0.1000000015, and
        // a comparison with plain 0.1 would fail. The step of 0.25 is exact in both precisions and
        // needs no such care.
        EXPECT_EQ(grid.time_start, static_cast<double>(0.1f));
        EXPECT_EQ(grid.time_step, 0.25);
        // The list of rows is kept as typed, ranges and all. Case 5 differs in using a semicolon,
        // and it is refused.
        EXPECT_EQ(grid.skip_rows, "2-3,5");
    }
}

TEST_F(EngineDialogs, SubstitutionEntriesOfTheWrongFormStayInTheField)
{
    tag_import_grid grid;
    grid.set_cell(0, 0, "Time", false);
    set_grid_defaults(&grid, 0);
    std::vector<std::string> entries;
    std::string left;
    const int errors = errors_shown();
    const dialog_run run = answer_dialog(1550, [&] { return run_import_format_dialog(&grid, nullptr); },
                                         [&](PelgorHandle d) {
                                             // Two of the four are refused, the one numbered 0 and
                                             // the one without "#". The other two reach the list
                                             // in the order they were added, so the error count
                                             // rises by two.
                                             for (const char *entry : {"ROW#0=names.txt", "ROW3=names.txt", "ROW#2=names.txt",
                                                                       "COL#1=more.txt"}) {
                                                 PelgorSetDlgItemText(d, 1569, entry);
                                                 click(d, 1566);
                                             }
                                             entries = list_lines(d, 1571);
                                             // the first entry moves behind the second
                                             pick_line(d, 1571, 0);
                                             click(d, 1572);
                                             pick_line(d, 1571, 1);
                                             // The last entry tried was accepted, which empties
                                             // the field, and picking a line in the list must not
                                             // put its text back there.
                                             left = item_text(d, 1569);
                                             click(d, 1);
                                         });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(entries, (std::vector<std::string>{"ROW#2=names.txt", "COL#1=more.txt"}));
    EXPECT_EQ(errors_shown(), errors + 2) << "each refusal says why";
    EXPECT_EQ(left, "");
    // The move in the dialog shows in the grid: the order is the reverse of the one read from the
    // list before the click on 1572.
    EXPECT_EQ(grid.substitutions, (std::vector<std::string>{"COL#1=more.txt", "ROW#2=names.txt"}));
}

TEST_F(EngineDialogs, CancellingTheLayoutImportsNothing)
{
    const sheet_fixture sheet(folder);
    const dialog_run run = sheet.import([](PelgorHandle d) { click(d, 2); });
    EXPECT_TRUE(run.seen);
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(fs::exists(sheet.run));
    // The check of the whole folder cannot be used here, because the sheet itself lies beside the
    // model. The run file and the model's text are checked one by one instead.
    EXPECT_EQ(read_text(folder / "tests.mdl"), model_text);
}

// --- the model tests ------------------------------------------------------------------

std::string report_text;

TEST_F(EngineDialogs, TheTestDialogChoosesInputsAndRunsTheTests)
{
    engine_test::saved_service_tables tables;  // the stand-ins below go with the test
    report_text.clear();
    // The table holds plain function pointers, so the lambdas may capture nothing, which is why
    // the collected text lives outside the test. The address returned serves as a window that is
    // not null.
    gui_services.open_text_window = [](const char *title, int, int, int, int, int, const char *) -> void * {
        report_text += std::string(title) + "\n";
        return &report_text;
    };
    gui_services.text_window_add_line = [](void *, const char *text) { report_text += std::string(text) + "\n"; };
    // the model-test command prepares the run and opens the dialog, as the menu item does
    services_scope<tag_tools_services> tools_scope([] {
        tools_services_install();
        tag_tools_services tools = tools_services;
        tools.open_plausor_dialog = open_classic_plausor_dialog;
        tools.close_plausor_dialog = close_classic_plausor_dialog;
        return tools;
    }());
    EXPECT_EQ(run_simulation_command(sim_command_model_test, 0, 0), 1);
    PelgorHandle d = classic_plausor_dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(run_until([&] { return PelgorIsWindowVisible(d) != 0; }));
    const std::vector<std::string> filters = list_lines(d, 453);
    EXPECT_EQ(filters, (std::vector<std::string>{GetResourceString(msg_gui_plausor_all_inputs),
                                                  GetResourceString(msg_gui_plausor_no_inputs), "fails", "holds",
                                                  "later"}));
    ASSERT_EQ(list_lines(d, 464), std::vector<std::string>{plausor_entry_text(session_model(), 0)});
    // The message answers with a number, and a negative one for an error also counts as not
    // selected.
    auto selected = [&] { return PelgorSendDlgItemMessage(d, 464, lb_get_sel, 0, 0) > 0; };
    pick_line(d, 453, 4);  // later: its condition is the test input
    EXPECT_TRUE(selected());
    pick_line(d, 453, 3);  // holds refers to none
    EXPECT_FALSE(selected());
    pick_line(d, 453, 0);
    EXPECT_TRUE(selected());
    click(d, 451);
    click(d, 451);
    // 451 was clicked twice with the same input selected, and the second click must find it
    // already listed.
    EXPECT_EQ(list_lines(d, 461).size(), 1u) << "a chosen input is listed once";
    // The condition cannot come true, so this runs the event loop for the full 400 ms and lets the
    // dialog paint before the picture is taken.
    run_until([] { return false; }, std::chrono::milliseconds(400));
    save_screenshot(PelgorGetToolkitWindow(d), "plausor_dialog.png");
    click(d, 463);
    // The tests run as a job while the event loop goes on, so the report is complete when the job
    // has ended, not when the click returns. The limit is 20 seconds.
    ASSERT_TRUE(run_until([] { return !engine_job_running(); }, std::chrono::seconds(20)));
    EXPECT_NE(report_text.find(GetResourceString(msg_test_report_title)), std::string::npos);
    char summary[256];
    // The expected line is built from the same language entry the report uses, with the counts 2,
    // 1 and 3, so the check does not depend on the wording.
    snprintf(summary, sizeof summary, GetResourceString(msg_plausor_summary), 2, 1, 3);
    EXPECT_NE(report_text.find(summary), std::string::npos) << report_text;
    EXPECT_TRUE(list_lines(d, 461).empty() || plausor_entry_state(plausor_test_node(0)) == 0)
        << "the tests leave no input chosen";

    // the graph choice and the filters outlive the dialog
    click(d, 455, 1);
    PelgorSetDlgItemText(d, 465, "2");
    click(d, 492);
    EXPECT_EQ(classic_plausor_dialog(), nullptr);
    // Closing has destroyed the first window, so the dialog is opened anew and its handle fetched
    // again before any control is read.
    open_classic_plausor_dialog();
    d = classic_plausor_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(is_checked(d, 455));
    EXPECT_FALSE(is_checked(d, 457));
    EXPECT_EQ(item_text(d, 465), "2");
    EXPECT_EQ(item_text(d, 459), "");
    close_classic_plausor_dialog();
    EXPECT_EQ(classic_plausor_dialog(), nullptr);
    // The settings outlive the dialog by design, so they are reset by hand. Otherwise a later test
    // would open the dialog with this one's graph choice and filters.
    plausor_settings() = tag_plausor_settings{};
    EXPECT_EQ(read_text(folder / "tests.mdl"), model_text);
}

}  // namespace
