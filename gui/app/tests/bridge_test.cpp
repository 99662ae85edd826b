// The bridge in the running program (under a private X server): engine requests made on
// the main thread and on workers, models loaded, checked and opened again in the main
// window, and the display texts of a model's variables.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "engine/files/model_file_open.h"
#include "engine/files/sensitivity_option_set.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/analysis/tool_registry.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app/model_windows.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/settings_value.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/winemu/request_slots.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace program_test;

// Exercises the running program through one fixture: each test writes the model files it needs
// into a temporary folder, acts on the main window or the application object, and compares the
// window's model with the engine's session model. Requests go straight from the main thread or
// through on_worker, whose results are read as soon as it returns. Dialogs block, so an automatic
// answerer is set up before the call that raises one. The application and its first window outlive
// the single test, so tests that add windows destroy them and run the pending events before they
// count again.
std::string utf8_text(const wxString &s) { return std::string(s.utf8_str()); }

// Each variable stands for one units case: a plain reciprocal, a unit name of the model's own, a
// denominator of two units whose order may change, and a blank units field. The four time controls
// complete the model and supply the name for the time-control check.
const char *units_model =
    "{UTF-8}\n"
    "per week = 1\n\t~\t1/Week\n\t~\t\t|\n"
    "flow = 2\n\t~\twidgets/Week\n\t~\t\t|\n"
    "spread = 3\n\t~\t1/(Week*person)\n\t~\t\t|\n"
    "bare = 4\n\t~\t\n\t~\t\t|\n"
    "FINAL TIME = 10\n\t~\tWeek\n\t~\t\t|\n"
    "INITIAL TIME = 0\n\t~\tWeek\n\t~\t\t|\n"
    "SAVEPER = TIME STEP\n\t~\tWeek\n\t~\t\t|\n"
    "TIME STEP = 1\n\t~\tWeek\n\t~\t\t|\n";

// TearDown runs before the fixture's members are destroyed, so the shown model is closed while its
// file still exists and the folder goes afterwards.
class Bridge : public ::testing::Test {
protected:
    test_support::temp_folder folder{"bridge"};
    void TearDown() override
    {
        close_shown_model();
    }
    // Returns the full path because the tests later compare it with the name the window reports
    // for its model.
    std::string model_file(const char *name, const char *text)
    {
        std::string path = folder.file(name);
        test_support::write_file(path, text);
        return path;
    }
    // Copies the test data under the given name, so a test can open, close and reopen the file
    // without touching the original, and two windows can hold the same content under different
    // names.
    std::string inventory(const char *name)
    {
        return model_file(name, test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl")
                                    .c_str());
    }
    // Looks the name up in the model the main window shows at the moment of the call, so a model
    // must be open first. The name is copied because the lookup is handed a writable character
    // pointer.
    uint32_t symbol(const char *name)
    {
        std::string n = name;
        return find_symbol(frame()->GetModel(), n.data(), 0);
    }
};

// Style 0x24 is answered with yes and no, 0x31 with OK and cancel. The dialog's own response codes
// must come back as the numbers in the last column, for example response_no as 7, on whichever
// thread asked.
TEST_F(Bridge, MessageBoxAnswersTheSameOnTheMainThreadAndOnAWorker)
{
    struct {
        int row;
        int style;
        int response;
        int answer;
    } rows[] = {
        {1, 0x24, response_yes, 6},
        {2, 0x24, response_no, 7},
        {3, 0x31, response_ok, 1},
        {4, 0x31, response_cancel, 2},
    };
    for (const auto &r : rows) {
        {
            // The inner block ends this answerer before the worker's round creates its own, so the
            // two never compete for a dialog and each count of 1 belongs to a single call.
            repeated_dialog_answers answers(r.response);
            EXPECT_EQ(PelgorMessageBox("Go on?", "Pelgor", r.style), r.answer) << "main thread, row " << r.row;
            EXPECT_EQ(answers.answered(), 1) << "row " << r.row;
        }
        repeated_dialog_answers answers(r.response);
        // Starts at 0, which no row expects, so a request that never delivered its answer cannot
        // pass.
        int answer = 0;
        on_worker([&]() { answer = PelgorMessageBox("Go on?", "Pelgor", r.style); });
        EXPECT_EQ(answer, r.answer) << "worker, row " << r.row;
        EXPECT_EQ(answers.answered(), 1) << "row " << r.row;
    }
}

TEST_F(Bridge, WorkerRequestsAreServedAndTheWorkerReleased)
{
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(inventory("inventory.mdl"))));
    // -1 is not the expected mode, so the later check for 0 proves that the worker's request was
    // answered.
    int mode = -1;
    on_worker([&]() {
        mode = newgui_get_run_mode();
        newgui_update_run_name();
        newgui_set_workbench_variable("Inventory");
        // Clearing the variable with a null name follows setting it, so both forms of the request
        // pass from the worker to the main thread.
        newgui_set_workbench_variable(nullptr);
        // the script ended without a pending close: only the window is brought up to date
        newgui_set_command_script_flag(0, 1);
        newgui_command_script_progress("run.cmd", 12);
    });
    EXPECT_EQ(mode, 0) << "an idle main window";
    EXPECT_NE(wxGetApp().GetPendingCloseCode(), 1) << "no close was asked for";
    // The expected text takes its first part from the message table and not from a literal, so the
    // check holds whatever wording the table supplies.
    EXPECT_EQ(utf8_text(script_progress_text("run.cmd", 12)),
              utf8_text(GetMessageText(key_script_progress)) + " run.cmd, line 12");
}

TEST_F(Bridge, CloseAllWithACodeOnlyRecordsIt)
{
    // The code is kept for later reading, and the window count checked below shows that the call
    // itself closes no window.
    wxGetApp().CloseAll(3);
    EXPECT_EQ(wxGetApp().GetPendingCloseCode(), 3);
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1) << "nothing closed";
}

// A file that is already shown is not loaded a second time: the call returns null after one
// message, and the window and the session go on holding the same model handle as before.
TEST_F(Bridge, LoadingAFileTheWindowShowsChangesNothing)
{
    std::string path = inventory("shown.mdl");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    model_hnd shown = frame()->GetModel();
    repeated_dialog_answers answers(response_ok);  // the user is told that it is open
    EXPECT_EQ(newgui_load_model(1, 0, path.c_str(), nullptr), nullptr);
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_EQ(frame()->GetModel(), shown);
    EXPECT_EQ(session_model(), shown);
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
}

TEST_F(Bridge, AnEmptyRequestGivesAnEmptyModelInTheSameWindow)
{
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(inventory("before.mdl"))));
    // Kept to prove that the empty model replaces the old one inside this window; a new window in
    // its place would give a different pointer.
    wxPelgorTopWindow *window = frame();
    model_hnd model = newgui_load_model(0, 0, "", nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(newgui_empty_model_requested());
    EXPECT_EQ(frame(), window);
    EXPECT_EQ(window->GetModel(), model);
    EXPECT_TRUE(window->GetModelFileName().empty());
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
    // The path is empty again and only the second argument differs: 0 counted as a request for an
    // empty model, 1 makes a new one, and the flag must fall back to false.
    ASSERT_NE(newgui_load_model(0, 1, "", nullptr), nullptr);
    EXPECT_FALSE(newgui_empty_model_requested()) << "a new model is no empty request";
}

TEST_F(Bridge, CheckAndReopenFindTheWindowOfTheFile)
{
    std::string path = inventory("again.mdl");
    // the same name in other letters is another file on this file system
    std::string other = inventory("Again.mdl");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    // With 0 as the second argument this is a plain question, and 0 comes back because no window
    // shows that spelling of the name.
    EXPECT_EQ(newgui_check_model_open(other.c_str(), 0), 0);
    EXPECT_EQ(newgui_reopen_model_file(other.c_str()), 0);
    EXPECT_EQ(utf8_text(frame()->GetModelFileName()), path) << "left alone";

    // The reopen returns 1 when a window shows the file. The model handle may differ afterwards,
    // so the session is compared with what the window holds now and not with a handle saved
    // earlier.
    EXPECT_EQ(newgui_reopen_model_file(path.c_str()), 1);
    EXPECT_EQ(utf8_text(frame()->GetModelFileName()), path) << "open again";
    EXPECT_EQ(session_model(), frame()->GetModel());

    // The same 0 has another cause here: the file was open, but the 1 asks the window to give it
    // up, so by the time of the answer it is no longer open. The null model below confirms it.
    EXPECT_EQ(newgui_check_model_open(path.c_str(), 1), 0) << "asked to close, the window closes its model";
    EXPECT_EQ(frame()->GetModel(), nullptr);
}

TEST_F(Bridge, VariableNamesWithUnits)
{
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model_file("units.mdl", units_model))));
    model_hnd m = frame()->GetModel();
    EXPECT_EQ(utf8_text(get_wxstring_units(m, symbol("per week"), false)), "1/Week");
    EXPECT_EQ(utf8_text(get_wxstring_units(m, symbol("flow"), false)), "widgets/Week");
    wxString spread = get_wxstring_units(m, symbol("spread"), false);
    // The two units of the denominator may come back in either order, since both say the same.
    EXPECT_TRUE(spread == wxS("1/(Week*person)") || spread == wxS("1/(person*Week)")) << utf8_text(spread);
    EXPECT_EQ(utf8_text(get_wxstring_units(m, symbol("bare"), false)), "");
    // Index 0 names no variable and gives an empty text, just as a variable with blank units does.
    EXPECT_EQ(utf8_text(get_wxstring_units(m, 0, false)), "");

    // Angle 1 puts the whole text, units included, between angle brackets. Asking for ranges adds
    // nothing to flow, which has none, while asking for units on bare shows the "no units" message
    // in the brackets, although the units text alone is empty.
    struct {
        int row;
        const char *name;
        int angle, mode;
        std::string text;
    } rows[] = {
        {1, "flow", 0, name_display_plain, "flow"},
        {2, "flow", 0, name_display_units, "flow (widgets/Week)"},
        {3, "flow", 1, name_display_units, "<flow (widgets/Week)>"},
        {4, "flow", 0, name_display_ranges, "flow"},
        {5, "bare", 0, name_display_ranges_units, "bare (" + utf8_text(GetMessageText(key_no_units)) + ")"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(utf8_text(get_wxstring_varname_formatted_for_display(m, symbol(r.name), r.angle, 1, r.mode)), r.text)
            << "row " << r.row;
    // The model spells the name in capitals, so the lower-case form also shows that letter case
    // does not matter.
    EXPECT_TRUE(is_time_control_name("time step"));
    EXPECT_FALSE(is_time_control_name("flow"));
}

TEST_F(Bridge, RunDescriptionsAndElementTexts)
{
    // Zeroing the header matters for the text: the copy below takes the 8 characters of "base run"
    // without a terminator, and the zero after them comes from here.
    tag_run_header header{};
    std::memcpy(header.text, "base run", 8);
    header.kind = 'A';
    header.payoff = 2.5;
    // Builds an expected line from the program's own message format plus a newline, so the test
    // follows the wording of the messages and still fixes the order and the line ends.
    auto line = [](long key, const wxString &value) { return wxString::Format(GetMessageText(key), value) + wxS("\n"); };
    wxString names = line(key_run_description_name, wxS("base.ydfx")) + line(key_run_description_stored, wxS("base run"));
    EXPECT_EQ(get_wxstring_run_description(wxS("base.ydfx"), header), names) << "a simulation shows no payoff";
    // The kind decides whether the payoff is shown: with 'A' the stored 2.5 was left out, with 'O'
    // the same value adds a third line.
    header.kind = 'O';
    EXPECT_EQ(get_wxstring_run_description(wxS("base.ydfx"), header),
              names + wxString::Format(GetMessageText(key_run_description_payoff), 2.5) + wxS("\n"));
    header.payoff = 0;
    EXPECT_EQ(get_wxstring_run_description(wxS("base.ydfx"), header), names) << "a payoff of 0 is none";
    // Leaves no terminator anywhere in the field, so the description has to stop at the field's
    // size. The check wants exactly that many x characters in a row.
    std::memset(header.text, 'x', sizeof header.text);
    EXPECT_TRUE(get_wxstring_run_description(wxS("r"), header).Contains(wxString(wxS('x'), sizeof header.text)))
        << "a stored name that fills its field";

    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model_file("units.mdl", units_model))));
    // The text is filled beforehand so that an empty result proves the call cleared it and did not
    // merely leave it untouched.
    wxString element = wxS("left over");
    get_element_subscripts_wxstring(element, symbol("flow"), 0, frame()->GetModel());
    EXPECT_TRUE(element.empty()) << "a variable without subscripts has no element texts";
    element = wxS("left over");
    get_element_subscripts_wxstring(element, 0, 0, frame()->GetModel());
    EXPECT_TRUE(element.empty());
}

TEST_F(Bridge, DesktopQueriesAndRichText)
{
    // The marker text shows whether a failed query wrote anything. The buffer is large enough for
    // the successful query further down.
    char buffer[1026] = "kept";
    {
        // a working directory removed under the program is none: no message, no text
        test_support::temp_folder gone{"bridge_gone"};
        // The folder is removed at the end of this block while it is still the working directory,
        // which leaves the process without a valid one for the next query.
        ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(gone.path().c_str())));
    }
    EXPECT_EQ(newgui_get_working_directory(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
    // Back to a folder that exists, since the queries below need a working directory that can be
    // read.
    wxSetWorkingDirectory(wxString::FromUTF8(folder.path().c_str()));
    // "abc" and its terminator fill all 4 bytes, so the full path cannot fit and any partial copy
    // would show.
    char small[4] = "abc";
    EXPECT_EQ(newgui_get_working_directory(small, sizeof small), 0);
    EXPECT_STREQ(small, "abc") << "a folder that does not fit leaves the buffer";
    ASSERT_EQ(newgui_get_working_directory(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), utf8_text(wxGetCwd()));

    // The option outlives this test, so its value is saved here and put back after both settings
    // have been tried.
    bool was = inverted_colours_option();
    set_inverted_colours_option(true);
    // White, 0xFFFFFF, turns into black, 0, when colours are inverted; with the option off a
    // colour comes back unchanged.
    EXPECT_EQ(newgui_display_colour(0xFFFFFF), 0);
    set_inverted_colours_option(false);
    EXPECT_EQ(newgui_display_colour(0x123456), 0x123456);
    set_inverted_colours_option(was);

    const char *plain = "plain words";
    // Both sides are character pointers, so this compares addresses: plain text is handed back
    // without a copy. The rich text below is wrapped in a string to compare its contents.
    EXPECT_EQ(rich_text_to_plain(plain), plain) << "the same pointer";
    // The blanks before the XML declaration check that rich text is recognised even when it does
    // not start at the first character. Two paragraphs become two lines with one newline between
    // them and none at the end.
    const char *rich =
        "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">\n"
        "<paragraphlayout><paragraph><text>Hello rich</text></paragraph>"
        "<paragraph><text>second</text></paragraph></paragraphlayout></richtext>\n";
    EXPECT_EQ(std::string(rich_text_to_plain(rich)), "Hello rich\nsecond");
}

TEST_F(Bridge, MainWindowsAndFloatingFramesShowAndHideTogether)
{
    wxPelgorTopWindow *first = frame();
    wxPelgorTopWindow *second = wxGetApp().CreateTopWindow();
    ASSERT_EQ(wxGetApp().GetTopWindowCount(), 2);
    // Stands for a floating frame that can say no: while refuse is set it vetoes the close event,
    // otherwise it destroys itself.
    struct refusing : wxFrame {
        refusing() : wxFrame(nullptr, wxID_ANY, wxS("floating"))
        {
            Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
                if (refuse) event.Veto();
                else Destroy();
            });
        }
        bool refuse = true;
    };
    auto *floating = new refusing;
    floating->Show();
    wxGetApp().AddFloatingFrame(floating);

    // Hiding spares the window passed in and takes both the other main window and the registered
    // floating frame; showing brings the two back.
    wxGetApp().HideOtherTopWindows(first);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(floating->IsShown());
    wxGetApp().ShowAllTopWindows(first);
    EXPECT_TRUE(second->IsShown());
    EXPECT_TRUE(floating->IsShown());

    EXPECT_FALSE(wxGetApp().CloseFloatingFrames()) << "a frame that refuses stops the close";
    // Must be cleared before the close at the end: a forced close is not one that a handler may
    // veto, and the frame goes only through the branch that destroys it.
    floating->refuse = false;
    // The frame leaves the application's list before it is destroyed, so the list never holds a
    // pointer to a frame that is gone.
    wxGetApp().RemoveFloatingFrame(floating);
    EXPECT_TRUE(wxGetApp().GetFloatingFrames().empty());
    floating->Close(true);

    // Destroying a top-level window only queues it for deletion, so the events are run before the
    // windows are counted.
    second->Destroy();
    run_pending_events();
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
    EXPECT_EQ(frame(), first) << "the remaining window is the main window again";
}

// Ctrl+Tab on a main window brings the next shown main window forward, the first one after
// the last; a hidden main window is passed over, and with one shown window nothing moves.
// Without a window manager no window becomes active: the X stacking order tells which
// window came forward, and the active one is set as activation would.
TEST_F(Bridge, ControlTabBringsTheNextShownMainWindowForward)
{
    wxPelgorTopWindow *first = frame();
    wxPelgorTopWindow *second = wxGetApp().CreateTopWindow();
    wxPelgorTopWindow *third = wxGetApp().CreateTopWindow();
    ASSERT_EQ(wxGetApp().GetTopWindowCount(), 3);
    const std::vector<wxPelgorTopWindow *> windows = {first, second, third};
    // The GTK and X functions are looked up by name at run time, so each pointer is checked before
    // the helpers below call through it.
    auto widget_window = gtk_entry<void *(*)(void *)>("gtk_widget_get_window");
    auto xid = gtk_entry<unsigned long (*)(void *)>("gdk_x11_window_get_xid");
    auto default_display = gtk_entry<void *(*)()>("gdk_display_get_default");
    auto x_display = gtk_entry<void *(*)(void *)>("gdk_x11_display_get_xdisplay");
    auto x_root = gtk_entry<unsigned long (*)(void *)>("XDefaultRootWindow");
    auto x_sync = gtk_entry<int (*)(void *, int)>("XSync");
    auto x_tree = gtk_entry<int (*)(void *, unsigned long, unsigned long *, unsigned long *, unsigned long **,
                                    unsigned int *)>("XQueryTree");
    auto x_free = gtk_entry<int (*)(void *)>("XFree");
    ASSERT_TRUE(widget_window && xid && default_display && x_display && x_root && x_sync && x_tree && x_free);
    // the shown main window highest in the stacking order
    auto front = [&]() -> wxPelgorTopWindow * {
        void *display = x_display(default_display());
        // Waits until the X server has carried out the requests sent so far; without it the tree
        // could still show the order before a raise. The 0 keeps queued events for the program.
        x_sync(display, 0);
        unsigned long root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        // The main windows are found directly under the root because no window manager has put
        // them inside frames of its own. A failed query gives null, which fails the comparison in
        // the caller.
        if (!x_tree(display, x_root(display), &root, &parent, &children, &n)) return nullptr;
        // Each match replaces the one before, so after a walk from bottom to top the highest shown
        // window is left.
        wxPelgorTopWindow *top = nullptr;
        for (unsigned int i = 0; i < n; i++)  // bottom to top
            for (wxPelgorTopWindow *w : windows)
                if (w->IsShown() && xid(widget_window(w->GetHandle())) == children[i]) top = w;
        // Xlib allocates the list of children and the caller has to free it; the pointer stays
        // null when there are none.
        if (children) x_free(children);
        return top;
    };
    // the accelerator's command sent by the active window from
    auto control_tab = [&](wxPelgorTopWindow *from) {
        wxGetApp().SetMainTopWindow(from);
        wxCommandEvent next(wxEVT_MENU, id_next_window);
        next.SetEventObject(from);
        from->ProcessWindowEvent(next);
        run_pending_events();
        return front();
    };
    // Gives the round a known start, since the two windows created later may lie above the first.
    first->Raise();
    ASSERT_EQ(front(), first);
    EXPECT_EQ(control_tab(first), second);
    EXPECT_EQ(control_tab(second), third);
    EXPECT_EQ(control_tab(third), first) << "round to the first";

    // With the third hidden the round is first, second, first: the step from the second skips the
    // third and wraps in one press.
    third->Hide();
    EXPECT_EQ(control_tab(first), second);
    EXPECT_EQ(control_tab(second), first) << "the hidden window is passed over";
    second->Hide();
    EXPECT_EQ(control_tab(first), first) << "one shown window: nothing moves";
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(third->IsShown());

    second->Destroy();
    third->Destroy();
    wxGetApp().SetMainTopWindow(first);
    run_pending_events();
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
}

TEST_F(Bridge, AWorkerOpensAModelInTheMainWindow)
{
    std::string path = inventory("from_worker.mdl");
    // Both start at 0, the opposite of the 1 expected, so a request that was never served is
    // noticed.
    int opened = 0, again = 0;
    on_worker([&]() { opened = newgui_open_model(path.c_str()); });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(utf8_text(frame()->GetModelFileName()), path);
    EXPECT_EQ(session_model(), frame()->GetModel());
    repeated_dialog_answers answers(response_ok);  // the user is told that it is open
    on_worker([&]() { again = newgui_open_model(path.c_str()); });
    EXPECT_EQ(again, 1) << "already open counts as open";
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
}

TEST_F(Bridge, TheFirstWindowCameFromTheEnginesStartModelAndWorkersAttachThroughTheMainThread)
{
    EXPECT_EQ(session_startup_state(), 0) << "the start's opening job has run";
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
    model_hnd made = nullptr;
    on_worker([&]() {
        // A writable array holding an empty text, since the engine call is given a character
        // pointer and not a literal.
        char empty[] = "";
        made = open_model_file(0, -1, empty, session_preferences());
    });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(frame()->GetModel(), made) << "the shown model made way for the worker's";
    EXPECT_EQ(session_model(), made);
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
    // No request may stay queued once the worker has returned, or a later turn of the main thread
    // would serve it for a thread that no longer waits.
    EXPECT_EQ(winemu::PelgorWaitingRequestCount(), 0);
}

// Command states read settings on every idle turn, also while a worker reads a model
// through the engine's line buffer: reading one leaves that buffer alone.
TEST_F(Bridge, ReadingASettingLeavesTheEnginesLineBufferAlone)
{
    // The test starts with the settings table out of memory, loads it, adds its probe and writes
    // it out, so that the reads below find the probe in the stored settings.
    ASSERT_FALSE(ini_table_loaded());
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
    write_profile_string("BridgeProbe", "seen");
    ASSERT_EQ(write_ini_file(1), 1);
    // Marks the shared buffer; a reader that used it for its lines would overwrite the word.
    std::strcpy(text_path.line_buffer, "kept");
    EXPECT_EQ(utf8_text(read_setting_value("bridgeprobe")), "seen") << "keys in any case";
    EXPECT_EQ(utf8_text(read_setting_value("BridgeMissing")), "");
    EXPECT_STREQ(text_path.line_buffer, "kept");
    // The reads must not leave the table loaded behind them either.
    EXPECT_FALSE(ini_table_loaded());
}

TEST_F(Bridge, TheDesktopsOpenRequestGoesToTheMainWindow)
{
    std::string path = inventory("from_desktop.mdl");
    wxGetApp().MacOpenFile(wxString::FromUTF8(path));
    EXPECT_EQ(utf8_text(frame()->GetModelFileName()), path);
    // Null means that no window is waiting to take a model, because the one there has just been
    // given this file.
    EXPECT_EQ(newgui_window_to_reuse(), nullptr) << "the window took the model";
    {
        repeated_dialog_answers answers(response_ok);  // told that the file does not exist
        wxGetApp().MacOpenFile(wxString::FromUTF8(folder.file("missing.mdl")));
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(utf8_text(frame()->GetModelFileName()), path) << "the shown model stays";
}

TEST_F(Bridge, WindowsAreKeptOnTheDisplay)
{
    wxRect area = wxGetClientDisplayRect();
    // 100 pixels wider than the display, so no position can hold it whole; its left edge then
    // moves from 50 to 0 + 7.
    auto *wide = new wxFrame(nullptr, wxID_ANY, wxS("wide"), wxPoint(50, 40), wxSize(area.width + 100, 100));
    keep_window_on_display(wide, wxDefaultSize, 7, 3);
    EXPECT_EQ(wide->GetPosition().x, 7) << "the left edge at 0 plus the offset";
    // Fits where it is, so the same offsets must have no effect: they apply when a window has to
    // be moved, not to every call.
    auto *inside = new wxFrame(nullptr, wxID_ANY, wxS("inside"), wxPoint(50, 40), wxSize(100, 100));
    keep_window_on_display(inside, wxDefaultSize, 7, 3);
    EXPECT_EQ(inside->GetPosition(), wxPoint(50, 40)) << "not moved, whatever the offsets";
    wide->Destroy();
    inside->Destroy();
    run_pending_events();
}

TEST_F(Bridge, EachMainWindowKeepsItsModelAndTheActiveOneIsCurrent)
{
    wxPelgorTopWindow *first = frame();
    ASSERT_TRUE(first->OpenModelFile(wxString::FromUTF8(inventory("first.mdl"))));
    model_hnd a = first->GetModel();
    wxPelgorTopWindow *second = wxGetApp().CreateTopWindow();
    ASSERT_TRUE(second->OpenModelFile(wxString::FromUTF8(inventory("second.mdl"))));
    EXPECT_EQ(first->GetModel(), a) << "the other window keeps its model";
    EXPECT_NE(second->GetModel(), nullptr);
    // Opening a model in the second window also makes it the engine's current one, while the first
    // window keeps its handle a.
    EXPECT_EQ(session_model(), second->GetModel());
    wxGetApp().SetMainTopWindow(first);
    EXPECT_EQ(session_model(), a) << "the main window's model is the engine's";
    // Makes the second window current again before it is destroyed, so that the session has to
    // move back to the first window's model by itself.
    wxGetApp().SetMainTopWindow(second);
    second->Destroy();
    run_pending_events();
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 1);
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(session_model(), a) << "the remaining window's model is current again";
}

TEST_F(Bridge, PrintDefaults)
{
    wxPageSetupDialogData *page = wxGetApp().GetPageSetupData();
    ASSERT_NE(page, nullptr);
    // wxWidgets keeps page margins in millimetres, the left one in x and the top one in y.
    EXPECT_EQ(page->GetMarginTopLeft(), wxPoint(15, 15));
    EXPECT_EQ(page->GetMarginBottomRight(), wxPoint(15, 15));
    EXPECT_EQ(wxGetApp().GetPrintData()->GetOrientation(), wxLANDSCAPE);
    // "/pelgor/" is 8 characters long, so this also checks that the folder name ends in a
    // separator.
    EXPECT_EQ(wxGetApp().GetUserToolsFolder().Right(8), wxS("/pelgor/"));
}

TEST_F(Bridge, NewToolsTakeThePreferenceGraphFontsOfTheirMoment)
{
    // Slot 1 of the graph fonts is the title font and slot 2 the label font; each gets a face and
    // a size.
    auto set_fonts = [](const char *title, int title_size, const char *label, int label_size) {
        set_preference_font_face(&tag_engine_preferences::graph_fonts, 1, title);
        set_preference_font_size(&tag_engine_preferences::graph_fonts, 1, title_size);
        set_preference_font_face(&tag_engine_preferences::graph_fonts, 2, label);
        set_preference_font_size(&tag_engine_preferences::graph_fonts, 2, label_size);
    };
    // Compares all the bytes of two fonts, so a single differing field is enough to fail.
    auto same = [](const yfont &a, const yfont &b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto made = [](const char *type) { return tool_new(find_analysis_tool_type(type), "made"); };

    set_fonts("DejaVu Serif", 20, "DejaVu Sans Mono", 9);
    tool_hnd table = made("Table"), compare = made("Runs Compare");
    tag_sens_to_all_tool sens{};
    register_sens_to_all_tool(0, &sens, nullptr, 0);
    ASSERT_TRUE(table && compare);
    // Copies, not references: the preferences change further down, and these must go on holding
    // the fonts that the first tools were made with.
    const yfont title = session_preferences().graph_fonts[1], label = session_preferences().graph_fonts[2];
    EXPECT_TRUE(same(static_cast<tag_table_settings *>(tool_settings(table))->table_font, title));
    EXPECT_TRUE(same(static_cast<tag_compare_settings *>(tool_settings(compare))->font, title));
    EXPECT_TRUE(same(sens.options.graph_title_font, title));
    EXPECT_TRUE(same(sens.options.graph_label_font, label));
    EXPECT_TRUE(same(sens.options.chart_font, label));

    // a tool made afterwards takes the fonts as they are then; the earlier ones keep theirs
    set_fonts("DejaVu Sans", 14, "DejaVu Sans", 7);
    tag_sens_to_all_tool later{};
    register_sens_to_all_tool(0, &later, nullptr, 0);
    // Compared with the preferences as they stand now, while the checks after it use the saved
    // copies; together they show that a tool copies its fonts once, when it is made.
    EXPECT_TRUE(same(later.options.graph_title_font, session_preferences().graph_fonts[1]));
    EXPECT_TRUE(same(sens.options.graph_title_font, title));
    EXPECT_TRUE(same(static_cast<tag_table_settings *>(tool_settings(table))->table_font, title));
    tool_free(table);
    tool_free(compare);
}

}  // namespace
