// The main window's file commands in the running program (under a private X server): a
// change recorded from a worker marks the model modified and a save clears the mark;
// closing a changed model asks, and each answer does what it says; the autosave writes
// the recovery copy, and closing deletes only the copy this window wrote.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "gui/app_support/wxPelgorQuestionBar.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/wxPelgorSketchWindow.h"

namespace {

using namespace program_test;

std::string title() { return std::string(frame()->GetTitle().utf8_str()); }

class FileCommands : public ::testing::Test {
protected:
    test_support::temp_folder folder{"filecmds"};

    // A model file written by this program, open in the window and unmodified.
    std::string open_saved_model(const char *name)
    {
        std::string path = folder.file(name);
        test_support::write_file(path, test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl"));
        EXPECT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
        EXPECT_TRUE(frame()->SaveModel(false));
        run_pending_events();
        return path;
    }
    void TearDown() override
    {
        // leave an empty unmodified model behind for the next test
        if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
        frame()->OpenModelFile(wxString());
        run_pending_events();
    }
};

TEST_F(FileCommands, ChangeFromAWorkerMarksTheModelAndSaveClearsIt)
{
    std::string path = open_saved_model("marked.mdl");
    EXPECT_EQ(title().find('*'), std::string::npos) << title();
    on_worker([]() { newgui_record_undo_point(); });
    run_pending_events();
    EXPECT_TRUE(frame()->IsModified());
    EXPECT_NE(title().find("marked.mdl*"), std::string::npos) << title();

    ASSERT_TRUE(frame()->SaveModel(false));
    run_pending_events();
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_EQ(title().find('*'), std::string::npos) << title();
}

TEST_F(FileCommands, CloseAsksAndEachAnswerDoesWhatItSays)
{
    std::string path = open_saved_model("asked.mdl");
    std::string saved = test_support::read_file(path);
    frame()->RecordEngineUndoPoint();

    {
        dialog_answers answers({response_cancel});
        EXPECT_FALSE(frame()->CloseModel(nullptr, true)) << "Cancel keeps the model";
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_NE(frame()->GetModel(), nullptr);
    EXPECT_TRUE(frame()->IsModified());

    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        dialog_answers answers({response_no});
        EXPECT_TRUE(frame()->CloseModel(nullptr, true));
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetModel(), nullptr);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(test_support::read_file(path), saved) << "No writes nothing";
    EXPECT_EQ(after.st_ino, before.st_ino);

    // a model without a file: Yes leads to Save As; cancelling it keeps the model
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
    frame()->RecordEngineUndoPoint();
    {
        dialog_answers answers({response_yes, response_cancel});
        EXPECT_FALSE(frame()->CloseModel(nullptr, true));
        EXPECT_EQ(answers.answered(), 2u);
    }
    EXPECT_NE(frame()->GetModel(), nullptr);
    EXPECT_TRUE(frame()->IsModified());
}

// A changed model stays shown through an open the user declines: the save question (No)
// and the question whether to keep the file with its syntax error (No) leave the model,
// its changes and its file name as they were, current in the engine, and its next close
// asks again. Opening the file the window shows reads it again from disk.
TEST_F(FileCommands, ADeclinedOpenKeepsTheShownModelAndTheOwnFileIsReadAgain)
{
    std::string path = open_saved_model("shown.mdl");
    model_hnd shown = frame()->GetModel();
    frame()->RecordEngineUndoPoint();
    std::string broken = folder.file("broken.mdl");
    test_support::write_file(broken, "{UTF-8}\ngood = 1 ~~|\nbad = (good + ~~|\n");
    {
        message_box_answers questions(wxID_NO);
        questions.Register();
        EXPECT_FALSE(frame()->OpenModelFile(wxString::FromUTF8(broken)));
        questions.Unregister();
        run_pending_events();
        ASSERT_EQ(questions.messages.size(), 2u) << "the save question, then the keep question";
        EXPECT_NE(questions.messages[1].Find(wxS("Keep it anyway?")), wxNOT_FOUND) << questions.messages[1];
    }
    EXPECT_EQ(frame()->GetModel(), shown);
    EXPECT_EQ(session_model(), shown);
    EXPECT_TRUE(frame()->IsModified());
    EXPECT_EQ(std::string(frame()->GetModelFileName().utf8_str()), path);
    EXPECT_NE(title().find("shown.mdl*"), std::string::npos) << title();
    {
        message_box_answers questions(wxID_NO);
        questions.Register();
        EXPECT_TRUE(frame()->CloseModel(nullptr, true));
        questions.Unregister();
        EXPECT_EQ(questions.messages.size(), 1u) << "the close asks again";
    }

    path = open_saved_model("again.mdl");
    std::string text = test_support::read_file(path);
    test_support::write_file(path, "{UTF-8}\nadded on disk = 1 ~~|\n" + text.substr(text.find('\n') + 1));
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    std::string added = "added on disk";
    EXPECT_NE(find_symbol(frame()->GetModel(), added.data(), 0), 0u);
}

TEST_F(FileCommands, AutosaveWritesTheRecoveryCopyAndCloseDeletesOnlyItsOwn)
{
    std::string path = open_saved_model("guarded.mdl");
    std::string copy = folder.file("guarded.3ymfx");
    wxPelgorTopWindow::SetAutoSaveThreshold(1);
    frame()->GetAutoSaveTimer().Notify();  // unchanged: nothing to keep
    run_pending_events();
    EXPECT_FALSE(std::filesystem::exists(copy));

    frame()->RecordEngineUndoPoint();
    frame()->GetAutoSaveTimer().Notify();
    run_pending_events();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(test_support::read_file(copy).substr(0, 4), std::string("\x7F\xF7\x17H", 4));
    wxPelgorTopWindow::SetAutoSaveThreshold(10);
    {
        dialog_answers answers({response_no});
        EXPECT_TRUE(frame()->CloseModel(nullptr, true));
    }
    EXPECT_FALSE(std::filesystem::exists(copy)) << "the copy this window wrote goes with the model";

    // a copy an earlier session left beside a model stays when the model closes
    std::string other = open_saved_model("earlier.mdl");
    std::string planted = folder.file("earlier.3ymfx");
    test_support::write_file(planted, "earlier session");
    EXPECT_TRUE(frame()->CloseModel(nullptr, true));
    EXPECT_EQ(test_support::read_file(planted), "earlier session");
}

// The autosave question of a model without a file is a bar under the sketch, not a box: it
// takes no click or key meant for the work it interrupts (a mouse button held on the
// sketch stays the sketch's), and waits there until it is answered; No leaves the timer
// off until a save or a load; the model's close takes the bar away.
TEST_F(FileCommands, AutosaveAsksInABarThatTakesNoInput)
{
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
    run_pending_events();
    frame()->RecordEngineUndoPoint();
    wxPelgorTopWindow::SetAutoSaveThreshold(1);
    frame()->GetAutoSaveTimer().Start(60000);  // as a load starts it; ticks come from the test
    wxPelgorQuestionBar *bar = frame()->GetSketchWindow()->GetQuestionBar();
    wxUIActionSimulator mouse;
    const wxRect sketch = frame()->GetSketchPanel()->GetScreenRect();
    mouse.MouseMove(sketch.GetBottomRight() - wxPoint(20, 20));
    mouse.MouseDown();
    run_pending_events();
    {
        repeated_dialog_answers answers(response_no);
        frame()->GetAutoSaveTimer().Notify();
        run_pending_events();
        EXPECT_EQ(answers.answered(), 0) << "a box was asked";
        EXPECT_TRUE(bar->IsAsking());
        EXPECT_TRUE(bar->IsShown());
        EXPECT_TRUE(wxGetMouseState().LeftIsDown()) << "the held button stays the sketch's";
        EXPECT_FALSE(frame()->GetAutoSaveTimer().IsRunning());
    }
    mouse.MouseUp();
    run_pending_events();

    wxCommandEvent no(wxEVT_BUTTON, wxID_NO);
    bar->ProcessWindowEvent(no);
    run_pending_events();
    EXPECT_FALSE(bar->IsAsking());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(frame()->GetAutoSaveTimer().IsRunning()) << "answered No: not asked again until a save or a load";

    // asked again, the model's close takes the question away
    frame()->GetAutoSaveTimer().Notify();
    run_pending_events();
    EXPECT_TRUE(bar->IsAsking());
    wxPelgorTopWindow::SetAutoSaveThreshold(10);
    frame()->CloseModel(nullptr, false);
    EXPECT_FALSE(bar->IsAsking());
    EXPECT_FALSE(bar->IsShown());
}

// The engine's file prompt from a worker: the typed name is completed with the default
// extension and comes back bare, since it lies in the model's folder.
TEST_F(FileCommands, EnginePromptCompletesTheNameRelativeToTheModelFolder)
{
    open_saved_model("prompted.mdl");
    std::string answer = "(none)";
    // the dialog runs its own loop: a timer inside it does the typing
    bool typed = false;
    std::string where = folder.path().string();
    struct typing : wxTimer {
        std::function<void()> action;
        void Notify() override { action(); }
    } typist;
    int ticks = 0;
    typist.action = [&]() {
        // a dialog that did not take the name is answered again, and after 10 s cancelled
        if (++ticks > 100) answer_native_dialogs(response_cancel);
        else if (choose_in_file_dialog(where, "run1")) typed = true;
    };
    typist.Start(100);
    on_worker([&]() {
        const char *chosen = prompt_file_name("Run name", "", 2, 1 << 3, 0, 1 << 3, 0, 0, "ydfx");
        answer = chosen ? chosen : "(cancelled)";
    });
    typist.Stop();
    EXPECT_TRUE(typed);
    EXPECT_EQ(answer, "run1.ydfx");
}

// Where nobody is asked: in quiet mode a changed model is saved on close; a close that may
// not ask (the window going away) keeps the changes in the recovery copy.
TEST_F(FileCommands, UnaskedClosesKeepTheChanges)
{
    std::string path = open_saved_model("quiet.mdl");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    frame()->RecordEngineUndoPoint();
    int quiet = get_quiet_messages();
    set_quiet_messages(1);
    bool closed = frame()->CloseModel(nullptr, true);
    set_quiet_messages(quiet);
    EXPECT_TRUE(closed);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "saved again: the file was replaced";

    std::string kept = open_saved_model("kept.mdl");
    frame()->RecordEngineUndoPoint();
    EXPECT_TRUE(frame()->CloseModel(nullptr, false));
    EXPECT_EQ(test_support::read_file(folder.file("kept.3ymfx")).substr(0, 4), std::string("\x7F\xF7\x17H", 4));
}

// A file whose text could not be read whole, kept at the question: Save opens the save
// chooser instead of writing what was kept over the file; a save under another name
// writes the model there, and the next save goes to that file without asking.
TEST_F(FileCommands, SaveOfAModelKeptWithoutTextItsFileHeldAsksForAName)
{
    const std::string damaged = folder.file("damaged.mdl");
    const std::string bytes("{UTF-8}\ng = 1 ~~|\nh = g +\0\x01 2 ~~|\n", 36);
    test_support::write_file(damaged, bytes);
    {
        message_box_answers questions(wxID_YES);
        questions.Register();
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(damaged)));
        questions.Unregister();
    }
    run_pending_events();
    {
        dialog_answers answers({response_cancel});
        EXPECT_FALSE(frame()->SaveModel(false));
        EXPECT_EQ(answers.answered(), 1u) << "the save chooser";
    }
    EXPECT_EQ(test_support::read_file(damaged), bytes);

    const std::string kept = folder.file("kept.mdl");
    // the chooser runs its own loop: a timer inside it gives the name, again while it
    // stays open
    struct choosing : wxTimer {
        std::string where;
        void Notify() override { choose_in_file_dialog(where, "kept.mdl"); }
    } chooser;
    chooser.where = folder.path().string();
    chooser.Start(200);
    EXPECT_TRUE(frame()->SaveModel(false));
    chooser.Stop();
    run_pending_events();
    EXPECT_EQ(test_support::read_file(damaged), bytes);
    EXPECT_EQ(test_support::read_file(kept).rfind("{UTF-8}", 0), 0u);
    EXPECT_EQ(std::string(frame()->GetModelFileName().utf8_str()), kept);
    {
        dialog_answers answers({response_cancel});
        EXPECT_TRUE(frame()->SaveModel(false));
        EXPECT_EQ(answers.answered(), 0u) << "no chooser for the model's new file";
    }
}

TEST_F(FileCommands, AVanishedRecentModelIsReportedAndNothingChanges)
{
    std::string path = open_saved_model("here.mdl");
    model_hnd shown = frame()->GetModel();
    {
        dialog_answers answers({response_ok});
        EXPECT_FALSE(frame()->OpenModelFileRequest(wxString::FromUTF8(folder.file("gone.mdl")), false));
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_EQ(frame()->GetModel(), shown);
    EXPECT_EQ(std::string(frame()->GetModelFileName().utf8_str()), path);
}

}  // namespace

// After an open the sketch has the keyboard focus, and the status bar names no variable of
// a model no longer shown: not after Close, not after opening a model without it.
TEST_F(FileCommands, OpenFocusesTheSketchAndTheStatusBarForgetsTheOldWorkbench)
{
    auto status = []() { return std::string(frame()->GetStatusBar()->GetStatusText(0).utf8_str()); };
    open_saved_model("first.mdl");
    frame()->GetRunNameControl()->SetFocus();
    run_pending_events();
    std::string other = folder.file("other.mdl");
    test_support::write_file(other, test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl"));
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(other)));
    run_pending_events();
    EXPECT_EQ(wxWindow::FindFocus(), frame()->GetSketchPanel());

    open_saved_model("first.mdl");
    frame()->SetWorkBenchVar(wxS("Water in Tank"), false);
    ASSERT_NE(status().find("Water in Tank"), std::string::npos) << status();
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(other)));  // has no such variable
    run_pending_events();
    EXPECT_EQ(status().find("Water in Tank"), std::string::npos) << status();

    open_saved_model("first.mdl");
    frame()->SetWorkBenchVar(wxS("Water in Tank"), false);
    ASSERT_TRUE(frame()->CloseModel(nullptr, true));
    run_pending_events();
    EXPECT_EQ(status().find("Water in Tank"), std::string::npos) << status();
}

// The variable the user made the workbench variable stays so when the model's state is
// refreshed (as a worker asks at the start of live mode), and a save keeps it.
TEST_F(FileCommands, TheChosenWorkbenchVariableOutlivesAStateRefreshAndIsSaved)
{
    auto status = []() { return std::string(frame()->GetStatusBar()->GetStatusText(0).utf8_str()); };
    std::string path = open_saved_model("chosen.mdl");
    frame()->SetWorkBenchVar(wxS("Water in Basin"), false);
    ASSERT_NE(status().find("Water in Basin"), std::string::npos) << status();
    refresh_model_state();
    run_pending_events();
    EXPECT_NE(status().find("Water in Basin"), std::string::npos) << status();
    ASSERT_TRUE(frame()->SaveModel(false));
    EXPECT_NE(test_support::read_file(path).find("\n5:Water in Basin\n"), std::string::npos);
}

// A selection goes with its model: the next model opened has nothing selected, so that
// its Cut and Delete cannot take the objects that bear the old selection's numbers.
TEST_F(FileCommands, ClosingAModelLeavesNothingSelected)
{
    open_saved_model("selected.mdl");
    frame()->GetSketchPanel()->SelectAllCommand();
    ASSERT_FALSE(frame()->GetSketchPanel()->GetSelection().empty());
    ASSERT_TRUE(frame()->CloseModel(nullptr, false));
    open_saved_model("next.mdl");
    EXPECT_TRUE(frame()->GetSketchPanel()->GetSelection().empty());
}

// One rule decides each Edit command for the menu and the tool bar: on a model just opened
// nothing can be undone, and with nothing selected nothing can be cut, copied or deleted.
TEST_F(FileCommands, EditMenuAndToolBarAgreeWithTheSelectionAndTheUndoPoints)
{
    open_saved_model("edit.mdl");
    wxAuiToolBar *tools = frame()->GetSimulationToolBar();
    wxMenuBar *menus = frame()->GetMenuBar();
    // idle time sets them: a menu item's key works only while the item is enabled
    auto agree = [&](int id, bool enabled, const char *when) {
        run_pending_events();
        EXPECT_EQ(menus->FindItem(id)->IsEnabled(), enabled) << "menu item " << id << " " << when;
        if (tools->FindTool(id)) { EXPECT_EQ(tools->GetToolEnabled(id), enabled) << "tool " << id << " " << when; }
    };
    for (int id : {int(id_undo), int(id_redo), int(id_cut), int(id_copy), int(id_delete)}) agree(id, false, "on opening");
    frame()->GetSketchPanel()->SelectAllCommand();
    run_pending_events();
    for (int id : {int(id_cut), int(id_copy), int(id_delete)}) agree(id, true, "with everything selected");
    frame()->ProcessCommand(id_copy);
    agree(id_paste, true, "after a copy");
    frame()->GetSketchPanel()->DeleteSelection(false);
    run_pending_events();
    agree(id_undo, true, "after a delete");
    agree(id_cut, false, "after a delete");
}
