// The simulation control dialog inside the running program (under a private X server):
// every page loads the model's settings, Save stores them with one undo point (undo and
// redo step them back and forth) and the model file keeps them, Close leaves the settings
// record alone; the Kalman switch and the shared box, the based-on checks, folding,
// constant changes for the next run, the run-name hand-over, the run comment and the main
// window's commands while it is open.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_report.h"
#include "gui/app/message_window.h"
#include "gui/app_support/optimization_messages.h"
#include "gui/test_support/program_test_support.h"
#include "gui/experiments/wxPelgorConstantChangeDialog.h"
#include "gui/experiments/wxPelgorConstantChangeDialogDataViewModel.h"
#include "gui/experiments/wxPelgorSimControlDialog_BasedOn.h"
#include "gui/experiments/wxPelgorSimControlDialog_DATAFiles.h"
#include "gui/experiments/wxPelgorSimControlDialog_IntegrationTechique.h"
#include "gui/experiments/wxPelgorSimControlDialog_Kalman.h"
#include "gui/experiments/wxPelgorSimControlDialog_Optimize.h"
#include "gui/experiments/wxPelgorSimControlDialog_PrePost.h"
#include "gui/experiments/wxPelgorSimControlDialog_RunInfo.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/output/wxPelgorTextWindow.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
using namespace program_test;
namespace fs = std::filesystem;

// Reads in binary mode so that run files can be patched and compared byte for byte. A file that
// does not open gives an empty string, not an error.
std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbered lines of a model file's settings section, by number (the last of a number).
std::map<int, std::string> settings_lines_of(const std::string &path)
{
    std::string text = read_text(path);
    std::map<int, std::string> lines;
    // Without the marker there is no settings section and the map comes back empty, so a test that
    // needs a line has to check that it is there.
    size_t at = text.find(":L\x7f<%^E!@");
    if (at == std::string::npos) return lines;
    std::istringstream in(text.substr(at));
    std::string line;
    // The marker line itself holds a colon at its start; read as a setting it would give an entry
    // with number 0, so it is dropped before the loop.
    std::getline(in, line);
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Only the first colon splits, so "9:a:b" is kept as 9 -> "a:b". Text before the colon
        // that is no number counts as 0.
        lines[std::atoi(line.substr(0, colon).c_str())] = line.substr(colon + 1);
    }
    return lines;
}

// Gives the same response to the GTK dialogs it is called for and returns the walk's result, which
// the timer below reads as "something was answered" when it is not zero.
int answer_dialogs(int response)
{
    return for_each_native_window("gtk_dialog_get_type", [&](void *dialog) {
        respond_native_dialog(dialog, response);
        return true;
    });
}

// Answers the native message boxes a call shows, one response each, and counts them.
class answering : public wxTimer {
public:
    // The timer ticks every 50 ms, also inside the event loop of a modal message box. That is what
    // lets a test go on while the call under test is blocked in the box, so the object has to
    // exist before that call.
    explicit answering(std::vector<int> responses) : m_responses(std::move(responses)) { Start(50); }
    ~answering() override { Stop(); }
    void Notify() override
    {
        // One tick uses at most one response, and moves on only if a dialog was there. With {ok,
        // ok} and one box the count ends at 1; once the responses are used up a further box stays
        // open and blocks, which is why some tests hand in one more than they expect.
        if (m_next < m_responses.size() && answer_dialogs(m_responses[m_next])) m_next++;
    }
    size_t answered() const { return m_next; }

private:
    std::vector<int> m_responses;
    size_t m_next = 0;
};

// Hands the event straight to the window's handlers, without a pointer or a position, so the
// handler has finished when this returns. The event does not pass through the native button, so a
// disabled one would receive it too.
void click(wxWindow *button)
{
    // A null button, as from a label that was not found, is recorded as a failure here, but only
    // this helper returns; the calling test runs on.
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(button->IsKindOf(wxCLASSINFO(wxCheckBox)) ? wxEVT_CHECKBOX : wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    // A check box event carries the new state, which is read from the box. The box therefore has
    // to be set before the click, as toggle does.
    if (auto *check = dynamic_cast<wxCheckBox *>(button)) event.SetInt(check->GetValue());
    button->ProcessWindowEvent(event);
}

// SetValue alone sends no event in wxWidgets, so the page would not notice the change; the click
// supplies the event a user's click would have caused.
void toggle(wxCheckBox *box, bool value)
{
    box->SetValue(value);
    click(box);
}

// The button of the dialog's row with this message as its label (the dialog's own title
// may read the same).
wxButton *button_labelled(wxWindow *dialog, long key)
{
    // Looks at the dialog's direct children only, which leaves out the buttons inside the pages,
    // and compares with the message text in the language in use. Returns null when no label
    // matches.
    for (wxWindow *child : dialog->GetChildren())
        if (auto *button = dynamic_cast<wxButton *>(child); button && button->GetLabel() == GetMessageText(key))
            return button;
    return nullptr;
}

// Runs the event loop for at least rounds times 10 ms, 200 ms by default. Several rounds are
// needed because a handler may post further events, which are taken in a later round.
void settle(int rounds = 20)
{
    for (int i = 0; i < rounds; i++) {
        run_pending_events();
        wxYield();
        wxMilliSleep(10);
    }
}

// A picture of the window titled title (without a window manager the main window may
// stay drawn over a dialog on the screen's picture).
void screenshot(const std::string &name, const std::string &title)
{
    settle();
    // This is shell text, not a window number: each command that contains it searches for the
    // window again. The anchors keep out windows whose title merely contains this one, and head
    // takes the first if several match.
    std::string window = "$(xdotool search --name '^" + title + "$' | head -1)";
    // The status of raising is ignored; only the picture itself has to succeed.
    std::system(("xdotool windowraise \"" + window + "\"").c_str());
    settle();
    std::string command = "import -window \"" + window + "\" '" +
                          std::string(PELGOR_SHOT_DIR) + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Looks the record up through the frame's present model on every call, so a test holds no old
// pointer over a Save, an undo or another Open.
tag_model_settings *settings() { return settings_of(frame()->GetModel()); }
tag_settings_lines *lines() { return settings_lines(settings()); }
std::string heap_text(uint32_t off)
{
    // A missing text reads as "", so the comparison cannot tell "not set" from "set to empty".
    // Where that matters the tests compare the stored offset with 0 instead.
    const char *text = settings_heap_text(settings(), off);
    return text ? text : "";
}

// The main window is shared by all the tests of the program, so each test has to leave it without
// a dialog and without a model. Models are opened as copies in a temporary folder, where Save and
// the run files can do no harm to the test data.
class SimControl : public testing::Test {
protected:
    void SetUp() override { Open("sim_control.mdl"); }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT may have left either open, and others have closed
        // the dialog themselves, so both are asked for first. The dialog goes before the model
        // whose settings it shows.
        if (frame()->GetSimControlDialog()) frame()->OnSimControlClosed(0);
        if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
        run_pending_events();
    }
    // Opens a copy of the fixture, with the fixture's other files named in extra beside it.
    void Open(const char *fixture, const std::vector<std::string> &extra = {})
    {
        // SetUp has already opened the usual fixture when a test calls Open for another one, so
        // that model is closed before its file is overwritten.
        if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
        // The copy has the same name whatever the fixture, so tests find the model and its
        // Current.ydfx in the same place.
        path = folder.file("model.mdl");
        // The stream is a temporary and closes at the end of the statement; the file is therefore
        // complete on disk before the model is opened below.
        std::ofstream(path, std::ios::binary) << read_text(std::string(PELGOR_TESTDATA_DIR) + "/models/" + fixture);
        for (const std::string &file : extra)
            std::ofstream(folder.file(file), std::ios::binary)
                << read_text(std::string(PELGOR_TESTDATA_DIR) + "/models/" + file);
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path.c_str())));
        message_report_take();
        run_pending_events();
    }
    wxPelgorSimControl_Dialog *OpenDialog()
    {
        // Opens the dialog through the menu command, the way a user does, so the command's own
        // checks and the change of run mode are tested with it. The result is null if the command
        // opened nothing.
        wxCommandEvent command(wxEVT_MENU, id_simulation_control);
        frame()->ProcessWindowEvent(command);
        run_pending_events();
        return frame()->GetSimControlDialog();
    }
    template <typename T>
    T *Page(sim_control_slot slot)
    {
        // Needs an open dialog. A slot that holds a page of another type, or none, gives null
        // rather than a wrong cast.
        return dynamic_cast<T *>(frame()->GetSimControlDialog()->GetPage(slot));
    }
    test_support::temp_folder folder{"sim_control"};
    std::string path;
};
}  // namespace

// Compares each page with what the fixture file holds, before anything is edited. The later tests
// rely on these starting values when they check that something changed or stayed.
TEST_F(SimControl, PagesShowTheModelSettingsInSlotOrder)
{
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_sim_setup);
    wxListbook *book = dialog->GetBook();
    EXPECT_EQ(book->GetImageList()->GetImageCount(), n_sim_control_icons);
    // The rows stand in the order the pages must have in the book: the row's index is compared
    // with the page index, so moving a row changes what is tested.
    struct shown {
        sim_control_slot slot;
        long label;
        int icon;
    } expected[] = {{slot_run_info, key_run_info, icon_run_info},    {slot_integration, key_integration, icon_integration},
                    {slot_based_on, key_based_on, icon_based_on},    {slot_pre_post, key_scripts, icon_scripts},
                    {slot_sensitivity, key_sens_page_name, icon_sensitivity},
                    {slot_data_files, key_data_files, icon_data_files}, {slot_optimize, key_optimization, icon_optimize},
                    {slot_kalman, key_kalman, icon_kalman}};
    ASSERT_EQ(book->GetPageCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog->GetPageIndex(expected[i].slot), static_cast<int>(i));
        EXPECT_EQ(book->GetPage(i), dialog->GetPage(expected[i].slot));
        EXPECT_EQ(book->GetPageText(i), GetMessageText(expected[i].label));
        EXPECT_EQ(book->GetPageImage(i), expected[i].icon);
    }
    // This slot exists in the enumeration but has no page, and asking for it must give null
    // instead of failing.
    EXPECT_EQ(dialog->GetPage(slot_optimize_2), nullptr);

    auto *run = Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info);
    EXPECT_EQ(run->GetRunName(), wxS("Current"));
    EXPECT_EQ(frame()->GetRunNameControl()->GetValue(), wxS("Current"));
    EXPECT_EQ(run->GetRunComment(), wxS("first comment"));
    EXPECT_EQ(Page<wxPelgorSimControlDialog_IntegrationTechique>(slot_integration)->GetMethodChoice()->GetSelection(), 1);
    auto *based = Page<wxPelgorSimControlDialog_BasedOn>(slot_based_on);
    // No based-on run is stored, yet the flag and the time are; the page must show those two
    // without a run.
    EXPECT_EQ(based->GetBaseRun(), wxString());
    EXPECT_TRUE(based->GetOption());
    EXPECT_DOUBLE_EQ(based->GetValue(), 12.5);
    EXPECT_TRUE(based->GetValueCtrl()->IsEnabled());
    auto *scripts = Page<wxPelgorSimControlDialog_PrePost>(slot_pre_post);
    EXPECT_EQ(scripts->GetPreRunScript(), wxS("pre.cmd"));
    EXPECT_EQ(scripts->GetPostRunScript(), wxS("post.cmd"));
    auto *data = Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files);
    // The stored list is "data1.csv,,data2.csv". The empty part between the commas counts as an
    // entry of its own, which makes three and not two.
    ASSERT_EQ(data->GetDataFileCount(), 3);
    EXPECT_EQ(data->GetDataFile(0), wxS("data1.csv"));
    EXPECT_EQ(data->GetDataFile(1), wxString());
    EXPECT_EQ(data->GetDataFile(2), wxS("data2.csv"));
    // Index 3 is one past the last entry; it reads as an empty name.
    EXPECT_EQ(data->GetDataFile(3), wxString());
    auto *optimize = Page<wxPelgorSimControlDialog_Optimize>(slot_optimize);
    EXPECT_EQ(optimize->GetPayoffFile(), wxS("payoff.ypd"));
    EXPECT_EQ(optimize->GetControlFile(), wxS("control.yoc"));
    EXPECT_TRUE(optimize->GetSharedOption());
    auto *kalman = Page<wxPelgorSimControlDialog_Kalman>(slot_kalman);
    EXPECT_TRUE(kalman->GetKalmanOn());
    EXPECT_EQ(kalman->GetParameterFile(), wxS("params.prm"));
    EXPECT_EQ(kalman->GetPayoffFile(), wxS("kalman_payoff.ypd"));
    EXPECT_EQ(kalman->GetValueCtrl()->GetValue(), wxS("-5")) << "the stored byte 251 is a signed -5";
    EXPECT_TRUE(kalman->GetSharedOption());

    // one screenshot of each page, to be looked at
    dialog->Raise();
    // The pages are not compared with stored pictures; this part fails only if a picture cannot be
    // taken.
    settle();
    for (size_t i = 0; i < book->GetPageCount(); i++) {
        book->SetSelection(i);
        screenshot("sim_control_page_" + std::to_string(i), std::string(dialog->GetTitle().utf8_str()));
    }
}

// Nothing is edited here, so the test covers the whole round trip: file to record, record to
// pages, pages back to the record on Save, and record to file. A page that loads a field but
// stores it differently shows up as a changed line.
TEST_F(SimControl, SaveStoresEveryPageWithOneUndoPointAndTheFileKeepsTheLines)
{
    // Has to be read before SaveModel, which writes to the same path.
    std::map<int, std::string> before = settings_lines_of(path);
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    int points = frame()->GetUndoPoints().Count();
    click(button_labelled(dialog, key_sim_save));
    EXPECT_EQ(frame()->GetSimControlDialog(), dialog) << "Save leaves the dialog open";
    // Exactly one more point, though every page stores its own fields: a point for each page would
    // make the user undo one Save several times.
    ASSERT_EQ(frame()->GetUndoPoints().Count(), points + 1);
    EXPECT_EQ(frame()->GetUndoPoints().Current()->m_description, GetMessageText(key_sim_settings_undo));
    EXPECT_TRUE(frame()->IsModified());
    frame()->OnSimControlClosed(0);
    ASSERT_TRUE(frame()->SaveModel(false));
    std::map<int, std::string> after = settings_lines_of(path);
    for (int line : {9, 11, 12, 13, 15, 21, 23, 28, 29, 100, 101, 106, 107}) {
        SCOPED_TRACE(line);
        // Checks that the fixture really has the line. Without this, a line missing on both sides
        // would compare as two empty strings and pass.
        ASSERT_TRUE(before.count(line));
        EXPECT_EQ(after[line], before[line]);
    }
    EXPECT_FALSE(after.count(14)) << "no based-on run before, none after";
}

TEST_F(SimControl, EditsAreStoredOnSaveAndDiscardedOnClose)
{
    // The same edits are made twice, first before Close and then before Save, so the two halves of
    // the test differ only in the button pressed.
    auto edit_every_page = [this] {
        Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info)->GetRunNameCtrl()->SetValue(wxS("Second"));
        Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info)->SetRunComment(wxS("line one\nline two"));
        Page<wxPelgorSimControlDialog_IntegrationTechique>(slot_integration)->GetMethodChoice()->SetSelection(0);
        auto *based = Page<wxPelgorSimControlDialog_BasedOn>(slot_based_on);
        based->SetOption(false);
        // The missing value stands for "no time given"; further down the reopened dialog shows it
        // as an empty field.
        based->SetValue(missing_value);
        Page<wxPelgorSimControlDialog_PrePost>(slot_pre_post)->SetPreRunScript(wxString());
        Page<wxPelgorSimControlDialog_PrePost>(slot_pre_post)->SetPostRunScript(wxS("after.cmd"));
        auto *data = Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files);
        data->ClearDataFiles();
        data->AddDataFile(wxS("only.csv"));
        Page<wxPelgorSimControlDialog_Optimize>(slot_optimize)->SetPayoffFile(wxString());
        auto *kalman = Page<wxPelgorSimControlDialog_Kalman>(slot_kalman);
        kalman->SetKalmanOn(false);
        kalman->SetParameterFile(wxS("other.prm"));
        // Chosen to be too large for the byte it is stored in, to fix what happens on overflow.
        kalman->GetValueCtrl()->SetValue(wxS("300"));
    };
    tag_run_request *request = model_run_request(frame()->GetModel());

    // Close: nothing of it reaches the model
    ASSERT_NE(OpenDialog(), nullptr);
    int points = frame()->GetUndoPoints().Count();
    edit_every_page();
    // The message with this key is the label of the dialog's Close button. Closing must drop the
    // edits and also put the run mode back to idle.
    click(button_labelled(frame()->GetSimControlDialog(), key_delete_cancel));
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points);
    // Opening, editing and closing must not mark the model as changed, or the user would be asked
    // to save something he gave up.
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_EQ(heap_text(lines()->run_info), "first comment");
    EXPECT_EQ(request->integration, 1);
    EXPECT_EQ(lines()->based_on_flag, 1);
    EXPECT_EQ(heap_text(lines()->script_first), "pre.cmd");
    EXPECT_EQ(heap_text(request->data_runs), "data1.csv,,data2.csv");
    EXPECT_EQ(heap_text(lines()->payoff_file), "payoff.ypd");
    EXPECT_EQ(lines()->kalman_option, 1);
    EXPECT_EQ(heap_text(lines()->kalman_params), "params.prm");
    // Compared as the raw stored byte; the page shows the same byte as -5.
    EXPECT_EQ(lines()->payoff_number, 251);

    // Save: every page stores its fields
    ASSERT_NE(OpenDialog(), nullptr);
    edit_every_page();
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    // Fetched again after the Save, so that the checks read the record as it is now and not
    // through the pointer taken before.
    request = model_run_request(frame()->GetModel());
    EXPECT_EQ(heap_text(request->run_name), "Second");
    EXPECT_EQ(heap_text(lines()->run_info), "line one\nline two");
    EXPECT_EQ(request->integration, 0);
    EXPECT_EQ(lines()->based_on_flag, 0);
    // The record holds a float, so the expected value is narrowed in the same way before the
    // comparison.
    EXPECT_EQ(lines()->based_on_time, static_cast<float>(missing_value));
    // An emptied field is stored as offset 0, meaning no text, and not as a text of length zero.
    EXPECT_EQ(lines()->script_first, 0u);
    EXPECT_EQ(heap_text(lines()->script_second), "after.cmd");
    EXPECT_EQ(heap_text(request->data_runs), "only.csv");
    EXPECT_EQ(lines()->payoff_file, 0u);
    // This field was not edited, while the payoff file beside it was emptied; saving one must not
    // touch the other.
    EXPECT_EQ(heap_text(lines()->optim_control), "control.yoc");
    EXPECT_EQ(lines()->kalman_option, 0) << "the fields are stored with the switch off too";
    EXPECT_EQ(heap_text(lines()->kalman_params), "other.prm");
    // 300 - 256 = 44. Since 44 is below 128 it also reads as 44 when the byte is taken as signed,
    // which the reopened page confirms.
    EXPECT_EQ(lines()->payoff_number, 44) << "300 keeps its low eight bits";

    // the next dialog shows what was stored
    frame()->OnSimControlClosed(0);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(Page<wxPelgorSimControlDialog_Kalman>(slot_kalman)->GetValueCtrl()->GetValue(), wxS("44"));
    // The time was stored as the missing value and must come back as an empty field, not as a
    // number.
    EXPECT_EQ(Page<wxPelgorSimControlDialog_BasedOn>(slot_based_on)->GetValueCtrl()->GetValue(), wxString());

    // Ctrl+Z steps back over the point and its settings
    frame()->OnSimControlClosed(0);
    // Undo moves the current index back by one and leaves the point in the list for a redo, so the
    // index is compared here and not the count.
    int current = frame()->GetUndoPoints().m_currentUndoPoint;
    ASSERT_EQ(frame()->GetUndoPoints().Current()->m_description, GetMessageText(key_sim_settings_undo));
    wxCommandEvent undo(wxEVT_MENU, id_undo);
    frame()->ProcessWindowEvent(undo);
    run_pending_events();
    EXPECT_EQ(frame()->GetUndoPoints().m_currentUndoPoint, current - 1);
    EXPECT_EQ(lines()->payoff_number, 251);
    EXPECT_EQ(heap_text(lines()->kalman_params), "params.prm");
    EXPECT_EQ(heap_text(model_run_request(frame()->GetModel())->data_runs), "data1.csv,,data2.csv");
}

// Undo and redo step the settings with the model: what a step changed goes back and comes
// again, what it did not change keeps its present value, and the loaded runs stay.
TEST_F(SimControl, UndoAndRedoStepTheSettingsOfEachStep)
{
    // These lambdas read the request anew on every call, because each undo or redo may have
    // changed it in between.
    auto run_name = [] { return heap_text(model_run_request(frame()->GetModel())->run_name); };
    auto integration = [] { return model_run_request(frame()->GetModel())->integration; };
    auto command = [](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame()->ProcessWindowEvent(event);
        run_pending_events();
    };
    // Taken while the model is unchanged. After undoing the only change the title must be the same
    // again, with no mark of a change left.
    wxString title = frame()->GetTitle();
    ASSERT_NE(OpenDialog(), nullptr);
    Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info)->GetRunNameCtrl()->SetValue(wxS("Second"));
    Page<wxPelgorSimControlDialog_IntegrationTechique>(slot_integration)->GetMethodChoice()->SetSelection(0);
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    frame()->OnSimControlClosed(0);
    ASSERT_EQ(run_name(), "Second");
    ASSERT_TRUE(frame()->IsModified());

    command(id_undo);
    EXPECT_EQ(run_name(), "Current");
    EXPECT_EQ(integration(), 1);
    // The run name also stands in the main window's box, which has to follow undo and redo
    // although no dialog is open.
    EXPECT_EQ(frame()->GetRunNameControl()->GetValue(), wxS("Current"));
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_EQ(frame()->GetTitle(), title);
    screenshot("sim_settings_undone", std::string(title.utf8_str()));

    command(id_redo);
    EXPECT_EQ(run_name(), "Second");
    EXPECT_EQ(integration(), 0);
    EXPECT_EQ(frame()->GetRunNameControl()->GetValue(), wxS("Second"));
    EXPECT_TRUE(frame()->IsModified());

    // a step that changed no settings, then a run name set outside any step: undoing the
    // step keeps it; undoing the Save gives the name before the Save
    frame()->RecordEngineUndoPoint();
    // Written straight into the record, so no undo point knows of "Third". The point recorded just
    // above holds no change of settings, and undoing it must not bring back "Second".
    set_settings_text(settings(), &model_run_request(frame()->GetModel())->run_name, "Third", 10);
    command(id_undo);
    EXPECT_EQ(run_name(), "Third");
    EXPECT_EQ(integration(), 0);
    // This steps over the Save, which changed the name from "Current" to "Second". The name goes
    // to the value before the Save even though it reads "Third" by now.
    command(id_undo);
    EXPECT_EQ(run_name(), "Current");
    EXPECT_EQ(integration(), 1);

    // a run from the dialog records a point; stepping back over it keeps the run loaded
    ASSERT_NE(OpenDialog(), nullptr);
    // Empties the list first: the fixture names data files that are not in the temporary folder,
    // and the run is to succeed.
    Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files)->ClearDataFiles();
    Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info)->GetRunNameCtrl()->SetValue(wxS("Ran"));
    click(button_labelled(frame()->GetSimControlDialog(), key_simulate_tool));
    settle();
    int runs = display_run_count(settings());
    ASSERT_GE(runs, 1);
    // The name is copied and the index read before the undo, so the comparison afterwards is with
    // values that the undo cannot alter.
    std::string first_run = heap_text(display_run_entry(settings(), 0)->name);
    int16_t loaded = display_run_entry(settings(), 0)->run_index;
    command(id_undo);
    // The list of loaded runs lives in the same settings record as the run name. The undo has to
    // put back the one and leave the other alone, or the results just made would vanish from view.
    EXPECT_EQ(display_run_count(settings()), runs);
    EXPECT_EQ(heap_text(display_run_entry(settings(), 0)->name), first_run);
    EXPECT_EQ(display_run_entry(settings(), 0)->run_index, loaded);
    EXPECT_EQ(run_name(), "Current");
}

// Two links between controls are tested: the switch that enables the Kalman fields, and the one
// shared setting that has a check box on each of two pages.
TEST_F(SimControl, KalmanSwitchEnablesItsFieldsAndTheSharedBoxFollowsEveryPage)
{
    ASSERT_NE(OpenDialog(), nullptr);
    auto *kalman = Page<wxPelgorSimControlDialog_Kalman>(slot_kalman);
    auto *optimize = Page<wxPelgorSimControlDialog_Optimize>(slot_optimize);
    toggle(kalman->GetKalmanOnCheck(), false);
    EXPECT_FALSE(kalman->GetValueCtrl()->IsEnabled());
    EXPECT_FALSE(kalman->GetExtendedReportingCheck()->IsEnabled());
    for (wxWindow *w : kalman->GetEnableList()) EXPECT_FALSE(w->IsEnabled());
    // Emptied while the switch is off, so that turning it on finds no parameter file and has to
    // fill in the default name, kalman.prm.
    kalman->SetParameterFile(wxString());
    toggle(kalman->GetKalmanOnCheck(), true);
    EXPECT_TRUE(kalman->GetValueCtrl()->IsEnabled());
    for (wxWindow *w : kalman->GetEnableList()) EXPECT_TRUE(w->IsEnabled());
    EXPECT_EQ(kalman->GetParameterFile(), wxS("kalman.prm"));

    // The box is clicked on one page and read on the other, then the other way round, so the link
    // is tested in both directions.
    toggle(kalman->GetExtendedReportingCheck(), false);
    EXPECT_FALSE(optimize->GetSharedOption());
    toggle(optimize->GetExtendedReportingCheck(), true);
    EXPECT_TRUE(kalman->GetSharedOption());
    // The setting was on when the model was loaded, and it is left off here. The 0 found after the
    // Save can therefore only come from the boxes.
    toggle(kalman->GetExtendedReportingCheck(), false);
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    EXPECT_EQ(lines()->payoff_flag, 0);
    EXPECT_EQ(heap_text(lines()->kalman_params), "kalman.prm");
}

TEST_F(SimControl, OptimisationPageNeedsBothFilesAndResetEmptiesThem)
{
    ASSERT_NE(OpenDialog(), nullptr);
    auto *optimize = Page<wxPelgorSimControlDialog_Optimize>(slot_optimize);
    EXPECT_TRUE(optimize->IsReadyToRun());
    {
        // The inner block limits the timer to this one call, so it cannot answer a box that
        // belongs to a later step.
        answering ok({response_ok});
        wxCommandEvent none;
        optimize->OnResetSettings(none);
        EXPECT_EQ(ok.answered(), 1u);
    }
    EXPECT_EQ(optimize->GetPayoffFile(), wxString());
    EXPECT_EQ(optimize->GetControlFile(), wxString());
    EXPECT_FALSE(optimize->GetSharedOption());
    {
        // Both files are missing here, but the check must stop at the first. The second response
        // would answer and count a further message, giving 2 instead of a test that hangs.
        answering ok({response_ok, response_ok});
        EXPECT_FALSE(optimize->IsReadyToRun());
        EXPECT_EQ(ok.answered(), 1u) << "only the payoff file's message";
    }
    optimize->SetPayoffFile(wxString::FromUTF8(folder.file("sub/p.ypd")));
    EXPECT_EQ(optimize->GetPayoffFile(), wxS("sub/p.ypd")) << "a file in the model's folder is named relative to it";
    optimize->SetControlFile(wxS("/elsewhere/c.yoc"));
    EXPECT_EQ(optimize->GetControlFile(), wxS("/elsewhere/c.yoc"));
    // Neither of the two files exists on disk. The page is ready as soon as both names are filled
    // in, so this check says nothing about whether the files can be read.
    EXPECT_TRUE(optimize->IsReadyToRun());
}

// Makes one real run and derives the refused files from it by changing single bytes, so each copy
// is wrong in exactly one respect.
TEST_F(SimControl, BasedOnAcceptsOnlyRunsOfThisModel)
{
    // a run of this model, made through the dialog's Simulate (the fixture's data files do
    // not exist)
    ASSERT_NE(OpenDialog(), nullptr);
    Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files)->ClearDataFiles();
    click(button_labelled(frame()->GetSimControlDialog(), key_simulate_tool));
    settle();
    // Simulate closes the dialog by itself, and the mode is idle again when the run is over; the
    // dialog is therefore opened anew below.
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    std::string run = folder.file("Current.ydfx");
    ASSERT_TRUE(fs::exists(run)) << "the run went to the model's folder";
    std::string wrong_kind = folder.file("kind.ydfx"), other_model = folder.file("other.ydfx");
    std::string bytes = read_text(run);
    std::string patched = bytes;
    // Only the fourth byte changes, which is enough for the file to be refused as the wrong kind.
    patched[3] = 'X';
    std::ofstream(wrong_kind, std::ios::binary) << patched;
    patched = bytes;
    // Picks a letter that surely differs from what is there: a Q becomes R, anything else becomes
    // Q. The copy starts again from the untouched bytes, so the kind is right and only the model
    // differs.
    patched[6] = patched[6] == 'Q' ? 'R' : 'Q';
    std::ofstream(other_model, std::ios::binary) << patched;

    ASSERT_NE(OpenDialog(), nullptr);
    auto *based = Page<wxPelgorSimControlDialog_BasedOn>(slot_based_on);
    // An empty field column means that the check leaves the field as it was, not that the field is
    // empty.
    struct Case {
        std::string path;
        bool accepted;
        const char *field;  // what the field shows afterwards
    } cases[] = {
        {"Current.ydfx", true, ""},
        {run, true, ""},
        {"Current", true, "Current.ydfx"},  // the bare name with .ydfx is tried
        {"kind.ydfx", false, ""},
        {"other.ydfx", false, ""},
        {"missing.ydfx", false, ""},
        {"", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // A marker text that no check would write. Finding it afterwards proves that the field was
        // left alone.
        based->SetBaseRun(wxS("unchanged"));
        // No timer answers boxes in this loop, so with false as the second argument a refusal has
        // to come back without a message.
        EXPECT_EQ(based->CheckBaseRun(wxString::FromUTF8(c.path), false), c.accepted);
        // Needs its own branch, because the table uses an empty string for "unchanged" and cannot
        // express a field that was emptied.
        if (c.path == "missing.ydfx") EXPECT_EQ(based->GetBaseRun(), wxString()) << "a file that does not open empties the field";
        else if (*c.field) EXPECT_EQ(based->GetBaseRun(), wxString::FromUTF8(c.field));
        else EXPECT_EQ(based->GetBaseRun(), wxS("unchanged"));
    }

    // applying: an accepted run is stored as typed, a refused one clears the based-on run
    based->SetBaseRun(wxS("Current.ydfx"));
    based->SetOption(true);
    based->GetValueCtrl()->SetValue(wxS("3"));
    // The dialog stays open after this Save, so the same page object can be used for the refused
    // run next.
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    EXPECT_EQ(heap_text(lines()->based_on_run), "Current.ydfx");
    EXPECT_EQ(lines()->based_on_flag, 1);
    EXPECT_EQ(lines()->based_on_time, 3.0f);
    based->SetBaseRun(wxS("kind.ydfx"));
    {
        answering ok({response_ok});
        click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
        EXPECT_EQ(ok.answered(), 1u) << "the wrong kind is reported";
    }
    // A refused run takes the flag with it, because a flag without a run would have nothing to
    // refer to; only the time survives.
    EXPECT_EQ(lines()->based_on_run, 0u);
    EXPECT_EQ(lines()->based_on_flag, 0);
    EXPECT_EQ(lines()->based_on_time, 3.0f) << "the time stays";
}

// Two rounds are needed: the first shows that the size comes back, the second that it is the
// latest size and not the one the dialog first opened with.
TEST_F(SimControl, FoldingKeepsTheButtonsAndRestoresTheSizeBeforeTheFold)
{
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    settle();
    wxSize full = dialog->GetSize();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        click(dialog->GetToggleButton());
        settle();
        EXPECT_TRUE(dialog->IsMinimised());
        EXPECT_FALSE(dialog->GetBook()->IsShown());
        EXPECT_EQ(dialog->GetSize().x, full.x);
        // Half the height is a loose bound on purpose, as the exact height of the button row
        // depends on the theme and the font.
        EXPECT_LT(dialog->GetSize().y, full.y / 2) << "only the button row stays";
        EXPECT_TRUE(button_labelled(dialog, key_sim_save)->IsShownOnScreen());
        if (round == 0) screenshot("sim_control_folded", std::string(dialog->GetTitle().utf8_str()));
        click(dialog->GetToggleButton());
        settle();
        EXPECT_FALSE(dialog->IsMinimised());
        EXPECT_TRUE(dialog->GetBook()->IsShown());
        EXPECT_EQ(dialog->GetSize(), full) << "the size before the fold, not larger";
        // a size the user gives between folds is the one the next fold comes back to
        full = dialog->GetSize() + wxSize(40, 30);
        dialog->SetSize(full);
        settle();
        // Read back after the resize, since the size the window gets may differ from the size
        // asked for; the next round compares with the real one.
        full = dialog->GetSize();
    }
}

// Follows a constant through three places: the values waiting with the main window, the values the
// next run starts from, and the model's own values. Only the first two may change.
TEST_F(SimControl, ConstantChangesWaitForTheRunAndAreWrittenOnlyWhereTheyDiffer)
{
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    model_hnd model = frame()->GetModel();
    char inflow_name[] = "inflow rate", fraction_name[] = "transfer fraction";
    // The slot is the constant's index in both value arrays, the model's and the run's, and also
    // its key in the map of pending values.
    int64_t inflow = sym_entry(model, find_symbol(model, inflow_name, 0))->first_slot;
    int64_t fraction = sym_entry(model, find_symbol(model, fraction_name, 0))->first_slot;
    ASSERT_NE(run_ctx->sess_vals, nullptr) << "the set-up makes the values the next run starts from";
    double own_inflow = model_head(model)->value_vector[inflow];
    double own_fraction = run_ctx->sess_vals[fraction];

    bool answered = false;
    // Has to be queued before the click. The button shows a modal dialog and returns only when
    // that is closed, so this function runs in the dialog's own event loop. Capturing by reference
    // is sound because the click outlasts it.
    wxTheApp->CallAfter([&] {
        for (wxWindow *w : wxTopLevelWindows) {
            auto *change = dynamic_cast<wxPelgorConstantChangeDialog *>(w);
            if (!change) continue;
            answered = true;
            // the filter is matched against the lower-cased names
            change->GetFilterCtrl()->SetValue(wxS("RATE"));
            ASSERT_EQ(change->GetModel()->GetRoots().size(), 1u);
            EXPECT_EQ(change->GetModel()->GetRoots()[0]->name, wxS("inflow rate"));
            change->GetFilterCtrl()->SetValue(wxString());
            for (auto *row : change->GetModel()->GetRoots()) {
                // Column 2 is the value column of the list. The call goes to the list's model
                // directly, as an edit in the cell would end up doing.
                if (row->name == wxS("inflow rate")) change->GetModel()->ChangeValue(wxVariant(7.0), wxDataViewItem(row), 2);
                if (row->name == wxS("transfer fraction"))
                    change->GetModel()->ChangeValue(wxVariant(row->value), wxDataViewItem(row), 2);
            }
            change->Raise();
            screenshot("sim_control_constants", std::string(change->GetTitle().utf8_str()));
            wxCommandEvent none;
            change->OnOK(none);
        }
    });
    click(button_labelled(dialog, key_constants_button));
    // Without this, a dialog that never appeared would go unnoticed here, as the function would
    // simply have found no window.
    ASSERT_TRUE(answered);
    std::map<long long, double> pending = frame()->GetPendingConstantValues();
    // Two entries, though the transfer fraction was given the value it already had: a confirmed
    // value waits even if it is equal.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[inflow], 7.0);

    wxArrayString listed;
    // The names and values are listed as text, "name=value", and the order is not fixed here,
    // hence the search by text below.
    EXPECT_TRUE(frame()->ListPendingChanges(&listed));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed.Index(wxS("inflow rate=7")) != wxNOT_FOUND) << listed[0] << " " << listed[1];
    EXPECT_TRUE(listed.Index(wxS("transfer fraction=0.1")) != wxNOT_FOUND);
    EXPECT_NE(run_ctx->sess_vals[inflow], 7.0) << "listing writes nothing";

    // Writes 7 for the inflow rate and leaves the transfer fraction exactly as it was. The pending
    // entries stay, so applying twice gives the same values.
    EXPECT_TRUE(frame()->ApplySimSetupPendingChanges(true));
    EXPECT_EQ(run_ctx->sess_vals[inflow], 7.0);
    EXPECT_EQ(run_ctx->sess_vals[fraction], own_fraction);
    EXPECT_EQ(model_head(model)->value_vector[inflow], own_inflow) << "the model's own value stays";
    EXPECT_EQ(frame()->GetPendingConstantValues().size(), 2u) << "applying keeps them pending";

    // Cancel in the constant dialog adds nothing
    wxTheApp->CallAfter([&] {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *change = dynamic_cast<wxPelgorConstantChangeDialog *>(w)) {
                // 99 would be easy to spot among the pending values if Cancel let it through.
                change->GetModel()->ChangeValue(wxVariant(99.0), wxDataViewItem(change->GetModel()->GetRoots()[0]), 2);
                wxCommandEvent none;
                change->OnCancel(none);
            }
    });
    click(button_labelled(dialog, key_constants_button));
    EXPECT_EQ(frame()->GetPendingConstantValues().size(), 2u);

    // the run takes them; afterwards nothing is pending
    Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files)->ClearDataFiles();
    click(button_labelled(dialog, key_simulate_tool));
    settle();
    // Once a run has used them the changes are spent; kept any longer, they would also alter the
    // following run.
    EXPECT_TRUE(frame()->GetPendingConstantValues().empty());
}

// The run name has two fields, one on the page and one in the main window, and each must follow
// the other without the two setting each other in a circle.
TEST_F(SimControl, RunNameAndCommentFollowTheMainWindow)
{
    ASSERT_NE(OpenDialog(), nullptr);
    auto *page = Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info);
    wxTextCtrl *box = frame()->GetRunNameControl();
    page->GetRunNameCtrl()->SetValue(wxS("typed"));
    EXPECT_EQ(box->GetValue(), wxS("typed"));
    int page_changes = 0;
    page->GetRunNameCtrl()->Bind(wxEVT_TEXT, [&](wxCommandEvent &e) {
        // A handler bound later is called first, so without Skip the page's own handler would not
        // see the event and the link under test would be broken by the test itself.
        e.Skip();
        page_changes++;
    });
    box->SetValue(wxS("from the box"));
    EXPECT_EQ(page->GetRunName(), wxS("from the box"));
    EXPECT_EQ(box->GetValue(), wxS("from the box"));
    // One change in the box makes one text event on the page. A count of 2 would mean that the
    // page had written back to the box and been set again.
    EXPECT_EQ(page_changes, 1);

    // leaving the field completes the extension; the box follows
    wxTextCtrl_ForceFileExtension::CheckFileNameHasExtension(page->GetRunNameCtrl(), wxS("ydfx"));
    EXPECT_EQ(box->GetValue(), wxS("from the box.ydfx"));

    // 6307 asks for the comment; the page shows the answer
    wxTheApp->CallAfter([&] {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *entry = dynamic_cast<wxTextEntryDialog *>(w); entry && entry->IsModal()) {
                EXPECT_EQ(entry->GetValue(), wxS("first comment"));
                entry->SetValue(wxS("new comment"));
                entry->EndModal(wxID_OK);
            }
    });
    wxCommandEvent command(wxEVT_MENU, id_run_comment);
    frame()->ProcessWindowEvent(command);
    // The command stores the comment at once, without Save on the dialog; the open page is updated
    // too, so a later Save does not put the old comment back.
    EXPECT_EQ(heap_text(lines()->run_info), "new comment");
    EXPECT_EQ(page->GetRunComment(), wxS("new comment"));
}

TEST_F(SimControl, WhileOpenTheWindowRefusesRunsAndFileCommands)
{
    ASSERT_NE(OpenDialog(), nullptr);
    // The menu entries change only when this is called, so it is called by hand after opening and
    // again after closing.
    frame()->UpdateMenus();
    wxMenuBar *bar = frame()->GetMenuBar();
    for (int id : {int(id_open_model), int(id_close_model), int(id_new_model), int(id_simulation_control)})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    EXPECT_FALSE(frame()->GetSketchToolBar()->GetToolEnabled(id_move_tool));
    {
        answering ok({response_ok});
        wxCommandEvent simulate(wxEVT_MENU, id_simulate);
        // Sent to the frame directly, as a key shortcut would be, so the refusal must come from
        // the handler and not merely from a disabled menu entry.
        frame()->ProcessWindowEvent(simulate);
        EXPECT_EQ(ok.answered(), 1u) << "Ctrl+R is refused with a message";
    }
    EXPECT_FALSE(fs::exists(folder.file("Current.ydfx")));
    // a locked dialog refuses its buttons
    frame()->GetSimControlDialog()->SetLocked(true);
    int points = frame()->GetUndoPoints().Count();
    {
        answering ok({response_ok});
        click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
        EXPECT_EQ(ok.answered(), 1u);
    }
    // The count did not move, so the click was refused before anything was stored and not only
    // reported.
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points);
    // The lock refuses the Close button as well, so it has to be lifted before the dialog can be
    // closed by its button.
    frame()->GetSimControlDialog()->SetLocked(false);
    click(button_labelled(frame()->GetSimControlDialog(), key_delete_cancel));
    frame()->UpdateMenus();
    for (int id : {int(id_open_model), int(id_close_model), int(id_simulation_control)})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(frame()->GetSketchToolBar()->GetToolEnabled(id_move_tool));
}

TEST_F(SimControl, DataFilesRefuseACommaAndAreRemovedAndMovedByKeyAndDrag)
{
    ASSERT_NE(OpenDialog(), nullptr);
    auto *data = Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files);
    {
        answering ok({response_ok});
        // The list is stored as one text joined with commas. A name such as a,b.csv would be read
        // back as two entries, so it has to be refused on entry.
        EXPECT_FALSE(data->AddChosenFile(wxString::FromUTF8(folder.file("a,b.csv"))));
        EXPECT_EQ(ok.answered(), 1u);
    }
    EXPECT_EQ(data->GetDataFileCount(), 3);
    // A file below the model's folder is kept relative to it, one outside with its full path. The
    // file need not exist.
    EXPECT_TRUE(data->AddChosenFile(wxString::FromUTF8(folder.file("sub/in.csv"))));
    EXPECT_EQ(data->GetDataFile(3), wxS("sub/in.csv"));
    EXPECT_TRUE(data->AddChosenFile(wxS("/elsewhere/out.csv")));
    EXPECT_EQ(data->GetDataFile(4), wxS("/elsewhere/out.csv"));

    wxTreeCtrl *tree = data->GetTree();
    // The page acts when the key is released. The same event object is sent twice, first with
    // nothing selected and then with the first entry selected.
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = WXK_DELETE;
    tree->UnselectAll();
    tree->ProcessWindowEvent(key);
    EXPECT_EQ(data->GetDataFileCount(), 5) << "nothing selected, nothing removed";
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie));
    tree->ProcessWindowEvent(key);
    EXPECT_EQ(data->GetDataFileCount(), 4);
    // data1.csv was removed, so the empty entry that stood second is now first.
    EXPECT_EQ(data->GetDataFile(0), wxString());

    // a drag with Control held moves an entry; without it nothing moves
    auto drag = [&](int from, int to, bool lower_half) {
        // The items are collected again for every drag, because the positions in the arguments
        // refer to the order as it is now.
        std::vector<wxTreeItemId> items;
        wxTreeItemIdValue c;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), c); i.IsOk(); i = tree->GetNextChild(tree->GetRootItem(), c))
            items.push_back(i);
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, items[from]);
        tree->ProcessWindowEvent(begin);
        wxRect rect;
        tree->GetBoundingRect(items[to], rect);
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, items[to]);
        // The height at which the entry is dropped decides the side: one pixel inside the lower
        // edge means after the target, one inside the upper edge means before it.
        end.SetPoint(wxPoint(rect.x + 2, lower_half ? rect.GetBottom() - 1 : rect.y + 1));
        tree->ProcessWindowEvent(end);
    };
    auto order = [&] {
        std::string text;
        for (int i = 0; i < data->GetDataFileCount(); i++) text += std::string(data->GetDataFile(i).utf8_str()) + "|";
        return text;
    };
    ASSERT_EQ(order(), "|data2.csv|sub/in.csv|/elsewhere/out.csv|");
    drag(1, 3, false);
    EXPECT_EQ(order(), "|data2.csv|sub/in.csv|/elsewhere/out.csv|") << "no Control key, no move";
    // The made-up tree events carry no state of the Control key, so the key is really held down on
    // the X server. It has to be released below, or it would act on everything that follows.
    ASSERT_EQ(std::system("xdotool keydown ctrl"), 0);
    drag(1, 3, true);
    EXPECT_EQ(order(), "|sub/in.csv|/elsewhere/out.csv|data2.csv|") << "dropped on the lower half: after it";
    // Moves the last entry, data2.csv, from position 3 to before sub/in.csv at position 1, which
    // restores the first order.
    drag(3, 1, false);
    EXPECT_EQ(order(), "|data2.csv|sub/in.csv|/elsewhere/out.csv|") << "dropped on the upper half: before it";
    EXPECT_EQ(std::system("xdotool keyup ctrl"), 0);
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    // The text starts with a comma because the first entry is the empty one; it is kept and not
    // dropped.
    EXPECT_EQ(heap_text(model_run_request(frame()->GetModel())->data_runs), ",data2.csv,sub/in.csv,/elsewhere/out.csv");

    data->ClearDataFiles();
    click(button_labelled(frame()->GetSimControlDialog(), key_sim_save));
    // A list without entries is stored as no text at all, offset 0.
    EXPECT_EQ(model_run_request(frame()->GetModel())->data_runs, 0u);
}

TEST_F(SimControl, ShiftWithTheCommandSimulatesAtOnce)
{
    // With Shift no dialog opens in which the data files could be cleared, so they are removed
    // from the record beforehand.
    set_settings_text(settings(), &model_run_request(frame()->GetModel())->data_runs, nullptr, 0);
    // The key is held on the X server while the command is handled, and nothing up to the release
    // can leave the test early, so Shift cannot stay pressed for later tests.
    ASSERT_EQ(std::system("xdotool keydown shift"), 0);
    wxCommandEvent command(wxEVT_MENU, id_simulation_control);
    frame()->ProcessWindowEvent(command);
    settle();
    EXPECT_EQ(std::system("xdotool keyup shift"), 0);
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    EXPECT_TRUE(fs::exists(folder.file("Current.ydfx")));
}

// The set-up asks before its launch replaces the run file, and the launch does not ask
// again; a later run from the tool bar asks afresh.
TEST_F(SimControl, ALaunchAsksOnceBeforeItReplacesTheRunFile)
{
    // Replaces the model that SetUp opened; the copy has the same path, so the run file is
    // Current.ydfx again.
    Open("gui_inventory.mdl");
    // Both launches write the same run file, but they end in different modes: a plain run returns
    // to idle, the second stays in the live mode.
    const struct {
        int row;
        long button;
        int mode;
    } launches[] = {{1, key_simulate_tool, run_mode_idle}, {2, key_drevlin_tool, run_mode_live}};
    for (const auto &l : launches) {
        // Each round needs a file to be replaced, or there would be nothing to ask about. Its
        // content does not matter.
        std::ofstream(folder.file("Current.ydfx")) << "an earlier run";
        wxPelgorSimControl_Dialog *dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr) << "row " << l.row;
        {
            // The spare second yes makes a repeated question show as a count of 2. The run is
            // waited for inside the block, so a question that comes late is counted too.
            answering yes({response_yes, response_yes});
            click(button_labelled(dialog, l.button));
            settle_run();
            settle();
            EXPECT_EQ(yes.answered(), 1u) << "row " << l.row;
        }
        EXPECT_EQ(frame()->GetRunMode(), l.mode) << "row " << l.row;
        // A live simulation goes on until it is stopped, and the next round has to start from
        // idle.
        if (frame()->IsLiveSimulationOn()) frame()->StopLiveSimulation(false, true);
        settle_run();
    }
    // The launches above have left a run file behind, so this run has something to ask about
    // without a prepared file.
    answering again({response_yes, response_yes});
    wxCommandEvent simulate(wxEVT_MENU, id_simulate);
    frame()->ProcessWindowEvent(simulate);
    settle_run();
    EXPECT_EQ(again.answered(), 1u) << "the tool bar's run asks on its own";
}

// A batch of single-constant runs (the sensitivity-to-all window's) runs with the messages
// quiet, and its runs replace their run files without a question though the user wants one
// for the runs of his own.
TEST_F(SimControl, ABatchRunReplacesItsRunFileUnasked)
{
    Open("gui_inventory.mdl");
    // Turns the question on, so that its absence shows that the batch skips it and not that the
    // user had switched it off.
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 1);
    std::ofstream(folder.file("batch.ydfx")) << "an earlier run";
    // Filled in by the lookup, whose result of 0 would mean that the name was not found.
    int64_t slot = -1;
    ASSERT_NE(find_run_element(frame()->GetModel(), "production rate", &slot), 0u);
    // Expected to answer nothing. It is there so that an unwanted question would be counted and
    // closed instead of blocking the test.
    answering watch({response_yes});
    // The quiet state belongs to the whole program, so the old value is kept and put back for the
    // tests that follow.
    const int was_quiet = get_quiet_messages();
    set_quiet_messages(1);
    EXPECT_TRUE(frame()->SimulateWithConstant(wxS("batch"), slot, 30, wxString()));
    settle_run();
    set_quiet_messages(was_quiet);
    // Gives a late question time to appear before the count is checked.
    settle();
    EXPECT_EQ(watch.answered(), 0u) << "no question showed";
    EXPECT_NE(read_text(folder.file("batch.ydfx")), "an earlier run") << "the batch's run replaced the file";
}

namespace {

// A click on a constant's word during the set-up opens the value editor with the value the
// run starts from; a number typed there goes into those values and waits with the main
// window, text that is no number changes nothing, and the run takes the typed value.
TEST_F(SimControl, ConstantClickedInTheSetUpTakesAValueForTheRun)
{
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    model_hnd model = frame()->GetModel();
    char inflow_name[] = "inflow rate";
    const int64_t inflow = sym_entry(model, find_symbol(model, inflow_name, 0))->first_slot;
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    ASSERT_NE(panel, nullptr);
    // the word of inflow rate (object 15) at 150, 380; its flow inflow (9) is no constant
    const tag_node_object *word = GetSketchNode(part_view(frame()->GetSketchSpecific()), 15);
    ASSERT_NE(word, nullptr);
    const tag_node_object *flow = GetSketchNode(part_view(frame()->GetSketchSpecific()), 9);
    ASSERT_NE(flow, nullptr);
    // The click is converted from sketch to device coordinates, so it hits the object whatever the
    // scroll position and zoom are.
    panel->MouseLeftClick(panel->LogicalToDevice(wxPoint(flow->x, flow->y)));
    EXPECT_EQ(panel->GetNameEditor(), nullptr) << "only constants take a value";

    // The rows build on each other: "abc" leaves the value at 5, " 7.5 " is taken without its
    // blanks, and the empty text then leaves 7.5 in place and still pending.
    struct {
        int row;
        const char *typed;
        double value;  // the value the run starts from afterwards
        bool pending;
    } rows[] = {
        {1, "abc", 5, false},
        {2, " 7.5 ", 7.5, true},
        {3, "", 7.5, true},
    };
    for (auto &r : rows) {
        panel->MouseLeftClick(panel->LogicalToDevice(wxPoint(word->x, word->y)));
        wxPelgorPopTextCtrl *editor = panel->GetNameEditor();
        ASSERT_NE(editor, nullptr) << "row " << r.row;
        // Formatted in the C locale, with a point as the decimal sign. Row 2 must still see 5 and
        // row 3 sees 7.5.
        EXPECT_EQ(editor->GetValue(), wxString::FromCDouble(run_ctx->sess_vals[inflow])) << "row " << r.row;
        editor->SetValue(wxString::FromUTF8(r.typed));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        // Enter commits and closes the editor, so each row has to open a new one with another
        // click.
        editor->ProcessWindowEvent(enter);
        settle(2);
        EXPECT_EQ(panel->GetNameEditor(), nullptr) << "row " << r.row;
        EXPECT_EQ(run_ctx->sess_vals[inflow], r.value) << "row " << r.row;
        std::map<long long, double> pending = frame()->GetPendingConstantValues();
        EXPECT_EQ(pending.count(inflow), r.pending ? 1u : 0u) << "row " << r.row;
        if (r.pending) {
            EXPECT_EQ(pending[inflow], 7.5) << "row " << r.row;
        }
    }

    // A picture of the editor open on the value the run starts from. Taking it can move the
    // focus, and an editor that loses it commits what it shows and closes, so it is asked
    // for again after.
    panel->MouseLeftClick(panel->LogicalToDevice(wxPoint(word->x, word->y)));
    ASSERT_NE(panel->GetNameEditor(), nullptr);
    screenshot("setup_constant_editor", std::string(frame()->GetTitle().utf8_str()));
    // Asked for again because the pointer from before the picture may no longer be valid.
    if (wxPelgorPopTextCtrl *editor = panel->GetNameEditor()) {
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        editor->ProcessWindowEvent(escape);
        settle(2);
    }
    EXPECT_EQ(panel->GetNameEditor(), nullptr);

    Page<wxPelgorSimControlDialog_DATAFiles>(slot_data_files)->ClearDataFiles();
    click(button_labelled(dialog, key_simulate_tool));
    settle_run();
    // Reads the flow, not the constant: its first value of 7.5 shows that the typed number was
    // used in the calculation and not merely stored.
    std::vector<double> inflow_run = run_values(folder.file("Current.ydfx"), "inflow");
    ASSERT_FALSE(inflow_run.empty());
    EXPECT_EQ(inflow_run.front(), 7.5);
    EXPECT_EQ(model_head(model)->value_vector[inflow], 5) << "the model keeps its own value";
}

// Optimize on the set-up: k of Stock = INTEG(k, 0) calibrated against observed = 3 Time is
// 3 (the squared errors 385 (k - 3)^2), and the run made with it ends at Stock 30.
TEST_F(SimControl, OptimizeCalibratesAndRunsWithTheBestValue)
{
    // The model refers to a payoff file and a control file, which have to lie beside it for the
    // optimization to start.
    Open("gui_calibration.mdl", {"gui_calibration.ypd", "gui_calibration.yoc"});
    wxPelgorSimControl_Dialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    wxButton *optimize = button_labelled(dialog, key_optimize_button);
    ASSERT_NE(optimize, nullptr);
    EXPECT_TRUE(optimize->IsEnabled());
    click(optimize);
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_FALSE(frame()->IsWaiting()) << "the wait starts on a later turn of the loop";
    settle_run();
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    std::vector<double> stock = run_values(folder.file("Current.ydfx"), "Stock");
    // Eleven values for times 0 to 10. With k = 3 Stock is 3 t, so entry 4 is 12 and entry 10 is
    // 30. For any k the error at time t is (k - 3) t, and the squares of 0 to 10 add up to 385.
    ASSERT_EQ(stock.size(), 11u);
    EXPECT_NEAR(stock[10], 30, 1e-4);
    EXPECT_NEAR(stock[4], 12, 1e-4);
    char k_name[] = "k";
    model_hnd model = frame()->GetModel();
    // Still 1 as in the model file: the best value was used for the run and is reported, but it is
    // not written into the model.
    EXPECT_EQ(model_head(model)->value_vector[sym_entry(model, find_symbol(model, k_name, 0))->first_slot], 1)
        << "the model keeps its own k";
    // what it found is shown: the best payoff in the status bar, it and k in the messages
    wxString status = frame()->GetStatusBar()->GetStatusText(0);
    EXPECT_TRUE(status.StartsWith(wxS("Optimization: "))) << status;
    EXPECT_TRUE(status.Contains(wxS("best payoff 0"))) << status;
    settle();
    wxPelgorTextWindow *messages = open_message_window();
    ASSERT_NE(messages, nullptr) << "the message window opens for the result";
    EXPECT_TRUE(messages->GetText().Contains(wxS("k = 3"))) << messages->GetText();
    EXPECT_FALSE(frame()->IsModified()) << "and is not marked changed";
}

// A run started from the set-up with its settings as they were leaves the model unchanged:
// no undo point, no changed mark; one with a setting changed records the change.
TEST_F(SimControl, ARunWithTheSettingsAsTheyWereChangesNothing)
{
    Open("gui_calibration.mdl", {"gui_calibration.ypd", "gui_calibration.yoc"});
    // The order matters. The unchanged pass comes first, while the model is not marked as changed;
    // after the other pass the mark would stay and the check for false would fail.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "a setting changed" : "as they were");
        wxPelgorSimControl_Dialog *dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        if (edit) Page<wxPelgorSimControlDialog_RunInfo>(slot_run_info)->SetRunComment(wxS("a note"));
        // In the first pass there is no such file yet; remove then returns false and does not
        // throw.
        fs::remove(folder.file("Current.ydfx"));  // no question whether to replace it
        const int points = frame()->GetUndoPoints().Count();
        click(button_labelled(dialog, key_simulate_tool));
        settle_run();
        ASSERT_TRUE(fs::exists(folder.file("Current.ydfx")));
        EXPECT_EQ(frame()->GetUndoPoints().Count(), points + (edit ? 1 : 0));
        EXPECT_EQ(frame()->IsModified(), edit);
    }
}

// Without its control file the optimization page is not ready: Optimize turns the book to it
// and starts nothing.
TEST_F(SimControl, OptimizeWithoutItsFilesStaysOnThePage)
{
    ASSERT_NE(OpenDialog(), nullptr);
    Page<wxPelgorSimControlDialog_Optimize>(slot_optimize)->SetControlFile(wxString());
    {
        answering ok({response_ok});
        click(button_labelled(frame()->GetSimControlDialog(), key_optimize_button));
        // One message about the missing control file; the payoff file is still set from the
        // fixture.
        EXPECT_EQ(ok.answered(), 1u);
    }
    ASSERT_NE(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_sim_setup);
    // Waits before looking for the run file, so a run that started with a delay would be noticed.
    settle();
    EXPECT_FALSE(fs::exists(folder.file("Current.ydfx")));
}

// The constant dialog of the run's values (mode 3, with OK and Cancel) writes an edited
// constant into the values the set-up's run starts from at once, and lists no change.
TEST_F(SimControl, ConstantDialogOfTheRunWritesTheValuesTheRunStartsFrom)
{
    ASSERT_NE(OpenDialog(), nullptr);
    model_hnd model = frame()->GetModel();
    char inflow_name[] = "inflow rate";
    const int64_t inflow = sym_entry(model, find_symbol(model, inflow_name, 0))->first_slot;
    // Built on the stack and shown without a modal loop, so the test can work on it directly and
    // needs no queued function.
    wxPelgorConstantChangeDialog change(wxPelgorConstantChangeDialog::mode_run_values_modal, wxS("inflow"), frame(),
                                        frame()->GetSimControlDialog());
    int buttons = 0;
    // A std::function, because the lambda has to call itself to reach buttons in nested panels.
    // Buttons without a label are not counted.
    std::function<void(wxWindow *)> count = [&](wxWindow *w) {
        for (wxWindow *child : w->GetChildren()) {
            if (dynamic_cast<wxButton *>(child) && child->GetLabel() != wxString()) buttons++;
            count(child);
        }
    };
    count(&change);
    EXPECT_EQ(buttons, 2) << "OK and Cancel";
    change.Show();
    screenshot("constant_change_ok_cancel", std::string(change.GetTitle().utf8_str()));
    ASSERT_EQ(change.GetModel()->GetRoots().size(), 1u);
    change.GetModel()->ChangeValue(wxVariant(8.0), wxDataViewItem(change.GetModel()->GetRoots()[0]), 2);
    // Holds as soon as the cell is changed and before OK is pressed, unlike the dialog behind the
    // constants button, whose changes wait with the main window.
    EXPECT_EQ(run_ctx->sess_vals[inflow], 8.0);
    EXPECT_TRUE(change.GetChangeList().empty());
    EXPECT_EQ(model_head(model)->value_vector[inflow], 5) << "the model keeps its own value";
}

}  // namespace
