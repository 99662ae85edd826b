// The message window in the running program (under a private X server): a run that fails
// shows the engine's messages there as pelgor-cli writes them, the window comes to the
// front and the status bar counts the errors; a units check with problems does the same
// with its report; a closed window is opened again by the next message; lines written
// from workers arrive in order; the equation a message is about goes under it.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/model/model_check.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "gui/app_support/message_report.h"
#include "gui/app/message_window.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/output/wxPelgorTextWindow.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

using namespace program_test;

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        lines.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return lines;
}

// The engine's message lines among what pelgor-cli writes on standard error: its own
// summary, boxes and echoed commands are not messages of the window, and the notes of the
// model check it makes first belong to the program's syntax-error pane.
std::vector<std::string> message_lines(const std::string &text)
{
    std::vector<std::string> kept;
    for (const std::string &line : lines_of(text)) {
        if (kept.empty() && line.rfind("NOTE:", 0) == 0) continue;
        for (const char *prefix : {"NOTE:", "INFO:", "WARNING:", "ERROR:", "PROBLEM:", " "})
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                break;
            }
    }
    return kept;
}

void settle_until(const std::function<bool()> &done)
{
    for (int i = 0; i < 200 && !done(); i++) {
        run_pending_events();
        wxMilliSleep(20);
    }
}

void close_message_window()
{
    if (wxPelgorTextWindow *w = open_message_window()) w->Destroy();
    run_pending_events();
    message_report_take();
}

TEST(MessageWindow, AFailedRunShowsTheCliMessagesAndCountsTheErrors)
{
    test_support::temp_folder gui_folder{"message_window_gui"}, cli_folder{"message_window_cli"};
    std::string source = std::string(PELGOR_TESTDATA_DIR) + "/models/run_fp_fault.mdl";
    std::string cli = test_support::command_output("cd '" + cli_folder.path().string() + "' && cp '" + source +
                                                   "' model.mdl && '" PELGOR_CLI "' run model.mdl 2>&1 >/dev/null");
    std::vector<std::string> expected = message_lines(cli);
    ASSERT_FALSE(expected.empty()) << cli;

    // the notes of the model's check come with its opening, as pelgor-cli's come before its run
    close_shown_model();
    close_message_window();
    std::filesystem::copy_file(source, gui_folder.path() / "model.mdl");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8((gui_folder.path() / "model.mdl").string())));
    {
        repeated_dialog_answers ok(response_ok);
        wxCommandEvent simulate(wxEVT_MENU, id_simulate);
        frame()->ProcessWindowEvent(simulate);
        settle_until([]() {
            return open_message_window() && !message_report_pending() &&
                   frame()->GetStatusBar()->GetStatusText(0).Contains(wxS("errors"));
        });
    }
    wxPelgorTextWindow *window = open_message_window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->GetTitle().StartsWith(wxS("Messages: model.mdl"))) << window->GetTitle();
    std::vector<std::string> shown = lines_of(std::string(window->GetText().utf8_str()));
    // trailing blanks are the window's own business
    for (std::string &line : shown) line.erase(line.find_last_not_of(' ') + 1);
    for (std::string &line : expected) line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, expected) << window->GetText();
    // one kind per line: the fault's own "ERROR:" lines carry no note prefix in front
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ERROR: Floating point error computing : x"), shown.end())
        << window->GetText();
    wxString status = frame()->GetStatusBar()->GetStatusText(0);
    EXPECT_EQ(status, wxS("1 error - see the message window")) << "the run's one error";
    close_message_window();
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

// The engine's check as it runs outside the syntax-error pane (message target 0): the
// equation of each variable of the loop goes under the message naming it. At the model's
// opening the same check's messages are held back, and so are their equations, also after
// a message shown before.
TEST(MessageWindow, ListingLinesShowTheEquationUnderItsMessage)
{
    test_support::temp_folder folder{"message_window_listing"};
    close_shown_model();
    close_message_window();
    std::string model = (folder.path() / "loops.mdl").string();
    std::filesystem::copy_file(std::string(PELGOR_TESTDATA_DIR) + "/models/check_order_loops.mdl", model);
    // a note shown first: the check clears the counts, and its first held-back message brings
    // them back to the total the note left
    session_clear_message_counts();
    report(0, msg_info, "%s", "a note");
    run_pending_events();
    message_report_take();
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
    settle_until([]() { return !message_report_pending(); });
    if (wxPelgorTextWindow *opened = open_message_window()) {
        EXPECT_FALSE(opened->GetText().Contains(wxS("= price / 10"))) << opened->GetText();
    }
    close_message_window();

    {
        session_message_scope to_console(0);
        on_worker([]() { check_model(frame()->GetModel(), 1, 0); });
    }
    settle_until([]() { return open_message_window() && !message_report_pending(); });
    wxPelgorTextWindow *window = open_message_window();
    ASSERT_TRUE(window);
    std::vector<std::string> shown = lines_of(std::string(window->GetText().utf8_str()));
    for (std::string &line : shown) line.erase(line.find_last_not_of(' ') + 1);
    ASSERT_EQ(shown.size(), 6u) << window->GetText();
    EXPECT_EQ(shown[0].rfind("SIMULTANEOUS:", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1], "demand pressure = price / 10");
    EXPECT_TRUE(shown[2].find(":  price.") != std::string::npos) << shown[2];
    EXPECT_EQ(shown[3], "price = demand pressure * 2");
    EXPECT_TRUE(shown[4].find(":  demand pressure.") != std::string::npos) << shown[4];
    EXPECT_EQ(shown[5], "demand pressure = price / 10");
    close_message_window();
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

// Model > Units Check writes its report into the message window, which comes to the front
// with the number of problems in the status bar, in the singular for one.
TEST(MessageWindow, AUnitsCheckWithProblemsRaisesTheWindowAndCountsThem)
{
    const std::string models = std::string(PELGOR_TESTDATA_DIR) + "/models/";
    // two variables without units: the fixture's one, and its flow's taken away
    std::string two_missing = test_support::read_file(models + "units_missing.mdl");
    const std::string flow_units = "inflow = 10 * rate\n\t~\twidget/Week";
    ASSERT_NE(two_missing.find(flow_units), std::string::npos);
    two_missing.replace(two_missing.find(flow_units), flow_units.size(), "inflow = 10 * rate\n\t~\t");
    struct {
        int row;
        std::string text;
        const char *in_report;
        const char *status;
    } cases[] = {
        {1, test_support::read_file(models + "units_mismatch.mdl"), "revenue",
         "1 units problem - see the message window"},
        {2, two_missing, "inflow has no units", "2 units problems - see the message window"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        test_support::temp_folder folder{"message_window_units"};
        close_shown_model();
        close_message_window();
        const std::string model = (folder.path() / "units.mdl").string();
        test_support::write_file(model, c.text);
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
        message_report_take();
        run_pending_events();
        frame()->GetStatusBar()->SetStatusText(wxString(), 0);
        {
            repeated_dialog_answers ok(response_ok);  // the check's closing box
            wxCommandEvent check(wxEVT_MENU, id_check_units);
            frame()->ProcessWindowEvent(check);
            settle_until([]() { return open_message_window() && !message_report_pending(); });
            run_pending_events();
        }
        wxPelgorTextWindow *window = open_message_window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(window->GetText().Contains(wxString::FromUTF8(c.in_report))) << window->GetText();
        wxString status = frame()->GetStatusBar()->GetStatusText(0);
        EXPECT_EQ(status, wxString::FromUTF8(c.status));
        if (c.row == 2) {
            for (int i = 0; i < 25; i++) {
                wxTheApp->Yield(true);  // painted before the picture is taken
                wxMilliSleep(20);
            }
            const std::string shot = std::string(PELGOR_SHOT_DIR) + "/message-window-units.png";
            std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
        }
        close_message_window();
        frame()->CloseModel(nullptr, false);
        run_pending_events();
    }

    // a clean model: no window and no count
    test_support::temp_folder folder{"message_window_units_clean"};
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/units_clean.mdl",
                                (folder.path() / "units_clean.mdl").string()));
    frame()->GetStatusBar()->SetStatusText(wxString(), 0);
    {
        repeated_dialog_answers ok(response_ok);
        wxCommandEvent check(wxEVT_MENU, id_check_units);
        frame()->ProcessWindowEvent(check);
        run_pending_events();
    }
    EXPECT_FALSE(open_message_window());
    EXPECT_TRUE(frame()->GetStatusBar()->GetStatusText(0).empty()) << frame()->GetStatusBar()->GetStatusText(0);
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

// With variables selected (and an editing tool pressed) Units Check checks those alone and
// says so, naming them and the ones that disagree; with none selected it checks the model.
TEST(MessageWindow, AUnitsCheckOfTheSelectionSaysItCheckedTheSelectionOnly)
{
    message_box_answers boxes;
    test_support::temp_folder folder{"message_window_units_selection"};
    const std::string model = (folder.path() / "units.mdl").string();
    // revenue is declared in dollar, yet sales times price is dollar/Week
    std::string text = test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/units_mismatch.mdl");
    text += "\\\\\\---/// Sketch information - do not modify anything except names\n"
            "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
            "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
            "10,1,revenue,200,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
            "10,2,sales,400,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
            "10,3,price,600,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n///---\\\\\\\n";
    test_support::write_file(model, text);
    close_shown_model();
    close_message_window();
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
    message_report_take();
    run_pending_events();
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    ASSERT_NE(panel, nullptr);
    frame()->PressSketchTool(sketch_tool_move);
    struct row {
        int n;
        std::vector<int> selected;  // the sketch objects
        const char *named, *disagreeing;
    } rows[] = {
        {1, {2, 3}, "sales, price", nullptr},
        {2, {1, 2}, "revenue, sales", "revenue"},
    };
    boxes.Register();
    // nothing selected: the model's check writes its report into the message window; the
    // window is closed before the selection is checked, whose report must not go after it
    panel->SelectionClear();
    boxes.messages.clear();
    {
        repeated_dialog_answers ok(response_ok);
        wxCommandEvent check(wxEVT_MENU, id_check_units);
        frame()->ProcessWindowEvent(check);
        settle_until([]() { return open_message_window() && !message_report_pending(); });
        run_pending_events();
    }
    ASSERT_TRUE(open_message_window());
    EXPECT_TRUE(open_message_window()->GetText().Contains(wxS("revenue"))) << open_message_window()->GetText();
    close_message_window();
    run_pending_events();
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        panel->SelectionClear();
        for (int index : r.selected) panel->SelectionAdd(index, false);
        boxes.messages.clear();
        wxCommandEvent check(wxEVT_MENU, id_check_units);
        frame()->ProcessWindowEvent(check);
        run_pending_events();
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_NE(boxes.messages[0].Find(wxS("selection only")), wxNOT_FOUND) << boxes.messages[0];
        EXPECT_NE(boxes.messages[0].Find(wxString::FromUTF8(r.named)), wxNOT_FOUND) << boxes.messages[0];
        if (r.disagreeing)
            EXPECT_NE(boxes.messages[0].Find(wxS("of revenue do not agree")), wxNOT_FOUND) << boxes.messages[0];
        else
            EXPECT_NE(boxes.messages[0].Find(wxS("they agree")), wxNOT_FOUND) << boxes.messages[0];
    }
    boxes.Unregister();
    close_message_window();
    frame()->CloseModel(nullptr, false);
    run_pending_events();
}

TEST(MessageWindow, NotesAloneOpenNoWindow)
{
    close_message_window();
    report(0, msg_info, "%s", "a note");
    run_pending_events();
    EXPECT_FALSE(open_message_window());
    EXPECT_FALSE(message_report_pending()) << "dropped: standard error and the log keep it";
}

TEST(MessageWindow, AClosedWindowOpensAgainAndWorkerLinesKeepTheirOrder)
{
    close_message_window();
    textwin_printf(-1, nullptr, 0, 0, "%s", "first");
    run_pending_events();
    wxPelgorTextWindow *first = open_message_window();
    ASSERT_TRUE(first);
    close_message_window();
    EXPECT_FALSE(open_message_window());

    std::vector<std::thread> workers;
    for (int w = 0; w < 4; w++)
        workers.emplace_back([w]() {
            for (int i = 0; i < 250; i++)
                textwin_printf(-1, nullptr, 0, 0, "%d %d", w, i);
        });
    for (std::thread &t : workers) t.join();
    settle_until([]() { return !message_report_pending(); });
    wxPelgorTextWindow *again = open_message_window();
    ASSERT_TRUE(again);
    std::vector<std::string> shown = lines_of(std::string(again->GetText().utf8_str()));
    ASSERT_EQ(shown.size(), 1000u);
    std::vector<int> next(4, 0);
    for (const std::string &line : shown) {
        int w = std::stoi(line), i = std::stoi(line.substr(line.find(' ') + 1));
        ASSERT_EQ(i, next[w]++) << line;
    }
    close_message_window();
}

}  // namespace
