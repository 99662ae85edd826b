// Engine text in the running program: the Document tool writes a text window whose text is
// what pelgor-cli writes to a file, Runs Compare lists what differs between two runs, a worker's lines arrive through the main thread, lines
// for a closed window go to the message report, and Show Text Window makes the engine's
// text window once.
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/arrstr.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/analysis/tool_registry.h"
#include "gui/app_support/message_report.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {

using namespace program_test;

// Drives the running application from the test's side: a test starts an engine service or sends a
// menu command, lets the queued events run, and then reads the text back from the window that
// resulted. Listed windows are found by their reuse key, which for these windows is the title they
// were opened with. The engine's own text window is not listed, so its test searches the top-level
// windows instead. The tests share one application object, so a window left open by one would be
// found by the next; this is why they close or destroy what they made.
wxPelgorTextWindow *listed_text_window(const wxString &title)
{
    for (wxPelgorOutputWindow *w : wxGetApp().GetOutputWindowsList())
        if (w->GetReuseKey() == title)
            if (auto *text = dynamic_cast<wxPelgorTextWindow *>(w)) return text;
    return nullptr;
}

// wxWidgets puts off deleting a closed top-level window until events are handled, so closing alone
// would leave the old window around for the next test.
void close_output_windows_now()
{
    close_output_windows(true);
    run_pending_events();
}

TEST(TextWindowServices, DocumentWritesWhatTheCommandLineWrites)
{
    test_support::temp_folder temp("document_window");
    std::string model = (temp.path() / "model.mdl").string();
    std::string expected_path = (temp.path() / "doc.txt").string();
    test_support::write_file(model, test_support::read_file(PELGOR_TESTDATA_DIR "/models/tools_stocks.mdl"));
    std::string command = std::string(PELGOR_CLI) + " document '" + model + "' '" + expected_path + "'";
    // Without the reference file there is nothing to compare with, so the test stops here instead
    // of reading a file that was never written.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
    run_pending_events();

    tool_hnd tool = tool_new(find_analysis_tool_type("Document"), nullptr);
    ASSERT_TRUE(tool);
    // The cast holds only for a tool of the Document type, and the scope has to be set before the
    // tool runs.
    static_cast<tag_document_settings *>(tool_settings(tool))->scope = 1;  // the whole model, as the command line
    // The title is copied into a wxString here because it is still needed for the lookup after
    // tool_free.
    wxString title = wxString::FromUTF8(tool_name(tool));
    run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
    tool_free(tool);
    run_pending_events();

    wxPelgorTextWindow *window = listed_text_window(title);
    ASSERT_TRUE(window) << "a listed text window titled " << title;
    EXPECT_TRUE(window->IsShown());
    // The window shows tabs as four blanks; a file gets a blank line more after each entry
    // of a variable, which a window leaves out, so lines are compared without blank ones.
    auto non_blank_lines = [](wxString text) {
        // Both texts pass through here, so a tab in the file and four blanks in the window become
        // the same characters. The '\0' given to wxSplit turns off its escape character; with the
        // default, a backslash before a line break would join two lines.
        text.Replace(wxS("\t"), wxS("    "));
        wxString kept;
        for (const wxString &line : wxSplit(text, '\n', '\0'))
            if (!line.empty()) kept += line + wxS("\n");
        return kept;
    };
    wxString expected = non_blank_lines(wxString::FromUTF8(test_support::read_file(expected_path)));
    // Guards the comparison below: two empty texts would also be equal.
    EXPECT_GT(expected.length(), 200u);
    EXPECT_EQ(non_blank_lines(window->GetText()), expected);
    close_output_windows_now();
}

TEST(TextWindowServices, RunsCompareWritesWhatDiffersToATextWindow)
{
    test_support::temp_folder temp("compare_window");
    std::string model = temp.file("model.mdl"), changed = temp.file("changed.mdl");
    std::string text = test_support::read_file(PELGOR_TESTDATA_DIR "/models/tools_stocks.mdl");
    test_support::write_file(model, text);
    size_t at = text.find("growth rate = 0.1");
    ASSERT_NE(at, std::string::npos);
    // The 17 is the length of "growth rate = 0.1". The replacement edits text in place, which does
    // no harm because the base model was written from it beforehand.
    test_support::write_file(changed, text.replace(at, 17, "growth rate = 0.2"));
    for (const auto &[file, run] : {std::pair{model, "base"}, std::pair{changed, "changed"}}) {
        std::string command = std::string(PELGOR_CLI) + " run '" + file + "' --run " + run + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
    }
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
    run_pending_events();
    model_hnd open = frame()->GetModel();
    // Both runs go in at place 1, "changed" first, so "base" ends up ahead of it. The row expected
    // below depends on this order: 0.1 from base, then 0.2 from changed.
    ASSERT_EQ(add_display_run(open, 1, "changed", 1, 0), 1);
    ASSERT_EQ(add_display_run(open, 1, "base", 1, 0), 1);

    tool_hnd tool = tool_new(find_analysis_tool_type("Runs Compare"), nullptr);
    ASSERT_TRUE(tool);
    run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
    tool_free(tool);
    run_pending_events();

    // Exactly one window may be listed, which also makes index 0 valid on the next line. A window
    // left by an earlier test would fail here.
    ASSERT_EQ(wxGetApp().GetOutputWindowsList().size(), 1u);
    auto *window = dynamic_cast<wxPelgorTextWindow *>(wxGetApp().GetOutputWindowsList()[0]);
    ASSERT_TRUE(window);
    // the one constant that differs, its cells apart by four blanks for each tab
    EXPECT_NE(window->GetText().Find(wxS("\ngrowth rate    Constant    value        0.1    0.2    \n")), wxNOT_FOUND)
        << window->GetText();
    close_output_windows_now();
}

TEST(TextWindowServices, AWorkersLinesArriveThroughTheMainThread)
{
    // A plain pointer is enough although the worker writes it: the main thread reads it only after
    // join. The flag is read while the worker still runs, so it has to be atomic.
    void *window = nullptr;
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        window = open_text_window("Worker listing", -1, -1, -1, -1, 0, nullptr);
        for (int i = 0; i < 40; i++) newgui_text_window_add_line(window, ("line " + std::to_string(i)).c_str());
        // One call carries two lines and no final line break, yet the text expected below ends
        // with one after "lines".
        textwin_printf(-1, window, 0, 0, "%s\n%s", "two", "lines");
        done = true;
    });
    // the main thread keeps its events going, as the program's loop does
    while (!done) {
        // Joining at once in place of this loop would stop the main thread from handling the
        // events that the worker's calls depend on. The true given to Yield makes a nested call
        // return quietly instead of raising an assertion.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_TRUE(window);
    // The service hands out a void pointer, so the cast cannot check the type. Comparing it with
    // the pointer found through the list shows that it is that very window.
    auto *text = static_cast<wxPelgorTextWindow *>(window);
    EXPECT_EQ(text, listed_text_window(wxS("Worker listing")));
    wxString expected;
    for (int i = 0; i < 40; i++) expected += wxString::Format(wxS("line %d\n"), i);
    expected += wxS("two\nlines\n");
    EXPECT_EQ(text->GetText(), expected);

    // the same title again: the same window, the new lines after the old
    EXPECT_EQ(open_text_window("Worker listing", -1, -1, -1, -1, 0, nullptr), window);
    close_output_windows_now();
}

TEST(TextWindowServices, LinesForAClosedWindowGoToTheMessageReport)
{
    void *window = open_text_window("Short-lived", -1, -1, -1, -1, 0, nullptr);
    ASSERT_TRUE(window);
    close_output_windows_now();
    // What was reported before this point is taken and dropped, so the report read below starts
    // from the line sent to the closed window. The old pointer serves only as a handle here; the
    // test does not dereference it.
    message_report_take();
    newgui_text_window_add_line(window, "after the close");
    tag_message_report report = message_report_take();
    // Calling back() on an empty vector is undefined, so the test must stop if nothing was
    // reported.
    ASSERT_FALSE(report.lines.empty());
    EXPECT_EQ(report.lines.back(), "after the close");
}

TEST(TextWindowServices, ShowTextWindowMakesTheEnginesWindowOnce)
{
    tag_menu_state state;
    state.run_mode = run_mode_live;
    EXPECT_TRUE(command_enabled(id_text_window, state)) << "also during a live run";
    EXPECT_TRUE(frame()->GetMainMenuBar()->IsCommandBuilt(id_text_window));
    auto show = [] {
        wxCommandEvent event(wxEVT_MENU, id_text_window);
        event.SetEventObject(frame());
        // ProcessEvent runs the handler before it returns; the pending events then cover whatever
        // the handler queued.
        frame()->GetEventHandler()->ProcessEvent(event);
        run_pending_events();
    };
    auto engine_windows = [] {
        std::vector<wxPelgorTextWindow *> found;
        // A closed window can stay among the top-level windows until it is deleted, so those being
        // deleted are skipped. Otherwise the count after closing and showing again could be two.
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *text = dynamic_cast<wxPelgorTextWindow *>(w); text && !text->IsBeingDeleted()) found.push_back(text);
        return found;
    };
    show();
    std::vector<wxPelgorTextWindow *> first = engine_windows();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->IsShown());
    // Hiding keeps the object alive, so the next show must bring back the same pointer, while the
    // forced Close further down must lead to a new window.
    first[0]->Hide();
    show();
    EXPECT_EQ(engine_windows(), first) << "shown again, not made again";
    EXPECT_TRUE(first[0]->IsShown());
    EXPECT_TRUE(wxGetApp().GetOutputWindowsList().empty()) << "the engine's window is not listed";
    first[0]->Close(true);
    run_pending_events();
    show();
    ASSERT_EQ(engine_windows().size(), 1u) << "made anew once closed";
    // This window is not in the output windows list, so it is destroyed directly.
    engine_windows()[0]->Destroy();
    run_pending_events();
}

}  // namespace
