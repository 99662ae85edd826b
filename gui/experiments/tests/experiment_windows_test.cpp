// Experiment windows under a private X server: the run-configuration tree node's rows and
// copies, the popup list's command and closing, and the optimization data-files step's
// options, Kalman setting and ways out, on a model read from text.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app/tests/bare_app_tests.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/wxPelgorOptControlDataFiles.h"
#include "gui/experiments/wxPelgorPopupMenu.h"
#include "gui/experiments/wxPelgorRunConfigDataViewModelNode.h"
#include "gui/experiments/wxPelgorSimControlDialog_DATAFiles.h"

namespace {

using Node = wxPelgorRunConfigDataViewModelNode;

// Checks the run-configuration nodes, the popup list and the optimization data-files step by
// building the real objects and sending them events by hand. Node tests need no window; the popup
// and step tests create one per case through a fixture and call pump so that pending events and
// deferred destruction are handled before the next check. StepHost stands in for the main window
// and records what the step asks of it. The main function loads the engine's strings and message
// maps before the tests, since many expected labels come from GetMessageText.
void pump()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
}

// Pumps first so the windows are drawn when the screen is captured. The command's result is
// dropped and its errors are hidden, so a machine without the import tool still passes the test.
void shot(const char *name)
{
    pump();
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/" + name + "' 2>/dev/null";
    (void)std::system(command.c_str());
}

std::string text(const wxString &s) { return std::string(s.utf8_str()); }

// ---------------------------------------------------------------- run-configuration node

TEST(RunConfigNode, CategoryRowsAreMadeOnceAndEmptyTextsAddNothing)
{
    Node node(wxS("base"), wxS("/runs/base.cfg"), wxS("first"));
    EXPECT_TRUE(node.IsContainer());
    EXPECT_TRUE(node.IsConfigurationRow());
    // The constructor's first text is the node's name, not its label: the row shows a fixed
    // message, and the third argument is read back as text 'A'.
    EXPECT_EQ(node.GetLabel(), GetMessageText(key_run_config_label));
    EXPECT_EQ(text(node.GetText('A')), "first");
    EXPECT_EQ(node.GetValue(), missing_value);

    node.AddToCategory(3, wxString());  // no row, not even the category's
    EXPECT_EQ(node.GetChildCount(), 0u);
    EXPECT_EQ(node.GetCategoryLink(3), nullptr);

    // The first entry creates the category row and the second reuses it, so the node has one child
    // with two children of its own.
    node.AddToCategory2(wxS("growth = 2"));
    node.AddToCategory2(wxS("decay = 1"));
    ASSERT_EQ(node.GetChildCount(), 1u);
    Node *category = node.GetNthChild(0);
    EXPECT_EQ(category, node.GetCategoryLink(2));
    EXPECT_EQ(category->GetLabel(), GetMessageText(key_run_config_category_2));
    EXPECT_TRUE(category->IsContainer());
    EXPECT_FALSE(category->IsConfigurationRow());
    EXPECT_EQ(category->GetParent(), &node);
    ASSERT_EQ(category->GetChildCount(), 2u);
    EXPECT_EQ(text(category->GetNthChild(1)->GetLabel()), "decay = 1");
    EXPECT_FALSE(category->GetNthChild(1)->IsContainer());
    EXPECT_EQ(category->GetNthChild(1)->GetParent(), category);

    // The value comes first and the caption second, giving "Runs : 12". The detail is a direct
    // child of the node, at index 1 behind the category row.
    node.AddDetail(wxS("12"), wxS("Runs"));
    EXPECT_EQ(text(node.GetNthChild(1)->GetLabel()), "Runs : 12");
    EXPECT_EQ(Node::FormatFlag(wxS("Saved"), true), wxS("Saved : ") + GetMessageText(key_run_config_yes));
    EXPECT_EQ(Node::FormatFlag(wxS("Saved"), false), wxS("Saved : ") + GetMessageText(key_run_config_no));

    // Only the shortcut used by GetCategoryLink is dropped. The count of 2 is the category row and
    // the detail row, both still children.
    node.RemoveCategoryLink(category);
    EXPECT_EQ(node.GetCategoryLink(2), nullptr);
    EXPECT_EQ(node.GetChildCount(), 2u);  // the row stays
}

TEST(RunConfigNode, CopyIsDeepAndRelinksItsCategories)
{
    Node node(wxS("base"), wxS("base.cfg"), wxS("a"));
    // Each text from 'B' to 'M' holds its own letter, so a text copied into the wrong place would
    // show. The checks below expect 'J' to be copied and 'K', 'L' and 'M' to be left empty.
    for (char letter = 'B'; letter <= 'M'; letter++) node.SetText(letter, wxString(letter));
    node.SetNumber(-5);
    node.SetOption(4, true);
    node.SetFlagD(true);
    node.SetValue(2.5);
    node.SetExpanded(true);
    node.AddToCategory1(wxS("model.mdl"));
    node.AddToCategory3(wxS("data.ydf"));

    Node copy(node);
    // Parent and expansion belong to a row's place in a tree, so the copy starts without a parent
    // and collapsed although the source was expanded.
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_FALSE(copy.IsExpanded());
    EXPECT_EQ(copy.GetNumber(), -5);
    EXPECT_TRUE(copy.GetOption(4));
    EXPECT_FALSE(copy.GetOption(5));
    EXPECT_TRUE(copy.GetFlagD());
    EXPECT_EQ(copy.GetValue(), 2.5);
    EXPECT_EQ(text(copy.GetText('J')), "J");
    for (char letter : {'K', 'L', 'M'}) EXPECT_TRUE(copy.GetText(letter).empty()) << letter;
    ASSERT_EQ(copy.GetChildCount(), 2u);
    EXPECT_NE(copy.GetNthChild(0), node.GetNthChild(0));
    // The links must point at the copy's own rows; links taken over unchanged would make later
    // additions land in the source node. Category 3 is child 1 here because category 2 was never
    // filled.
    EXPECT_EQ(copy.GetCategoryLink(1), copy.GetNthChild(0));
    EXPECT_EQ(copy.GetCategoryLink(2), nullptr);
    EXPECT_EQ(copy.GetCategoryLink(3), copy.GetNthChild(1));
    EXPECT_EQ(copy.GetNthChild(1)->GetParent(), &copy);
    EXPECT_EQ(text(copy.GetNthChild(1)->GetNthChild(0)->GetLabel()), "data.ydf");
    // rows added to the copy go into its own category rows
    copy.AddToCategory3(wxS("more.ydf"));
    // The entry added to the copy raises its category to 2 rows while the source's stays at 1,
    // which shows that the two trees share no category row.
    EXPECT_EQ(copy.GetNthChild(1)->GetChildCount(), 2u);
    EXPECT_EQ(node.GetNthChild(1)->GetChildCount(), 1u);
}

TEST(RunConfigNode, CountsPathsAndLongestLabels)
{
    Node nine(wxS("n"), wxString(), wxString());
    for (const char *t : {"a", "b", "c"}) nine.AddToCategory1(wxString::FromUTF8(t));
    for (const char *t : {"d", "e", "f"}) nine.AddToCategory2(wxString::FromUTF8(t));
    // Nine is the node itself, its two category rows and three entries under each.
    EXPECT_EQ(nine.CountNodes(), 9u);

    // SetFilePath fills an empty name from the path, without folder and extension: "/tmp/runs/run
    // 1.cfg" gives "run 1". A name already set is kept, and the path itself is stored unchanged.
    const struct {
        int row;
        const char *name, *path, *expected;
    } paths[] = {
        {1, "", "/tmp/runs/run 1.cfg", "run 1"},
        {2, "kept", "/tmp/runs/run 1.cfg", "kept"},
        {3, "", "plain", "plain"},
    };
    for (const auto &p : paths) {
        Node node(wxString::FromUTF8(p.name), wxString(), wxString());
        node.SetFilePath(wxString::FromUTF8(p.path));
        EXPECT_EQ(text(node.GetName()), p.expected) << "row " << p.row;
        EXPECT_EQ(text(node.GetPath()), p.path) << "row " << p.row;
    }

    // each level down counts one "X" more; a collapsed node shows only itself; of equally
    // long labels the first found wins
    Node tree(wxS("t"), wxString(), wxString());
    tree.SetLabel(wxS("config"));
    auto *group = new Node(&tree, wxS("ab"), true);
    group->Append(new Node(group, wxS("long entry"), false));
    // Naming the parent in the constructor does not replace this call: each child is also appended
    // to its parent explicitly.
    tree.Append(group);
    tree.Append(new Node(&tree, wxS("d : 1234567"), false));
    EXPECT_EQ(text(tree.GetLongestLabel()), "config");
    tree.SetExpanded(true);
    // The detail's 11 characters plus one "X" for its level make 12, against 6 for "config" and 3
    // for "abX".
    EXPECT_EQ(text(tree.GetLongestLabel()), "d : 1234567X");
    group->SetExpanded(true);
    // "long entry" has 10 characters and lies two levels down, so it also reaches 12. It wins the
    // tie because its group stands before the detail.
    EXPECT_EQ(text(tree.GetLongestLabel()), "long entryXX");
    tree.SetLabel(wxS("a label of twenty c"));
    // The root is at level zero and gets no "X"; its 19 characters beat the 12 of the entries
    // below.
    EXPECT_EQ(text(tree.GetLongestLabel()), "a label of twenty c");
}

TEST(RunConfigNode, ChildrenKeepTheirInsertionOrder)
{
    Node node(wxS("n"), wxString(), wxString());
    // The steps build on one node, so each order includes the earlier inserts. Index 9 lies past
    // the end of two children and puts "d" last; index 2 then puts "c" in front of it.
    const struct {
        int row;
        const char *label;
        size_t index;
        const char *order;
    } steps[] = {
        {1, "b", 0, "b"}, {2, "a", 0, "ab"}, {3, "d", 9, "abd"}, {4, "c", 2, "abcd"},
    };
    for (const auto &s : steps) {
        node.Insert(new Node(&node, wxString::FromUTF8(s.label), false), s.index);
        std::string order;
        for (size_t i = 0; i < node.GetChildCount(); i++) order += text(node.GetNthChild(i)->GetLabel());
        EXPECT_EQ(order, s.order) << "row " << s.row;
    }
    node.Append(new Node(&node, wxS("e"), false));
    EXPECT_EQ(text(node.GetNthChild(4)->GetLabel()), "e");
}

// ---------------------------------------------------------------------------- popup list

class CommandCounter : public wxFrame {
public:
    CommandCounter() : wxFrame(nullptr, wxID_ANY, wxS("owner"))
    {
        // Bound without an id, the handler receives menu commands of any id, so an unexpected
        // command shows up in ids as well.
        Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
            ids.push_back(event.GetId());
            sender = event.GetEventObject();
        });
    }
    std::vector<int> ids;
    // Kept as a plain pointer for comparison only; the test compares it with the popup before
    // destroying the popup.
    wxObject *sender = nullptr;
};

// Gives each test its own visible owner frame, so the recorded commands start empty. The popups
// are not tracked here: each test destroys the one it made.
class PopupList : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = new CommandCounter;
        owner->SetSize(100, 100, 300, 200);
        owner->Show();
        pump();
    }
    // Destroying a frame is deferred by wxWidgets, so the pump gives it time to go before the next
    // test creates its own.
    void TearDown() override
    {
        owner->Destroy();
        pump();
    }
    CommandCounter *owner = nullptr;
};

TEST_F(PopupList, AClickSendsTheEntrysCommandAndCloses)
{
    auto *popup = new wxPelgorPopupMenu(owner, wxPoint(150, 150));
    EXPECT_TRUE(popup->HasFlag(wxBORDER_NONE));
    EXPECT_TRUE(popup->GetTitle().empty());
    wxListBox *list = popup->GetListBox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), wxS("listBox"));
    popup->AddItem(7001, wxS("Only entry"));
    popup->Show();
    pump();
    shot("popup_list.png");

    list->SetSelection(0);
    // SetSelection changes the list without sending an event, so the click's event is built by
    // hand and handed to the list's handlers.
    wxCommandEvent click(wxEVT_LISTBOX, list->GetId());
    click.SetEventObject(list);
    click.SetInt(0);
    list->ProcessWindowEvent(click);
    EXPECT_EQ(owner->ids, std::vector<int>{7001});
    EXPECT_EQ(owner->sender, popup);
    // Closing only hides the popup, which is why it can still be asked here and is destroyed by
    // the test.
    EXPECT_FALSE(popup->IsShown());
    popup->Destroy();
}

TEST_F(PopupList, LosingTheFocusClosesWithoutACommand)
{
    auto *popup = new wxPelgorPopupMenu(owner, wxPoint(150, 150));
    popup->AddItem(1, wxS("One"));
    popup->AddItem(2, wxS("Two"));
    popup->Show();
    pump();
    wxFocusEvent lost(wxEVT_KILL_FOCUS, popup->GetListBox()->GetId());
    lost.SetEventObject(popup->GetListBox());
    popup->GetListBox()->ProcessWindowEvent(lost);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(owner->ids.empty());
    popup->Destroy();
}

// Shown modally, as a popup menu is, the choice or the lost focus ends the loop.
TEST_F(PopupList, ShownModallyTheLoopEndsWithTheOutcome)
{
    // A choice must end the loop with 1 and send the second entry's id, 20; lost focus must end it
    // with 0 and send nothing.
    const struct {
        int row;
        bool click;
        int result;
        std::vector<int> ids;
    } cases[] = {{1, true, 1, {20}}, {2, false, 0, {}}};
    for (const auto &c : cases) {
        owner->ids.clear();
        auto *popup = new wxPelgorPopupMenu(owner, wxPoint(150, 150));
        popup->AddItem(10, wxS("First"));
        popup->AddItem(20, wxS("Second"));
        wxListBox *list = popup->GetListBox();
        // ShowModal blocks until the popup ends, so the action is queued beforehand and runs
        // inside the modal loop. Without it the test would wait there forever.
        popup->CallAfter([popup, list, click = c.click]() {
            if (click) {
                list->SetSelection(1);
                wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
                event.SetEventObject(list);
                event.SetInt(1);
                list->ProcessWindowEvent(event);
            } else {
                // Here the event goes to the popup itself, whereas the earlier focus test sends it
                // to the list box; both must close it.
                wxFocusEvent lost(wxEVT_KILL_FOCUS, popup->GetId());
                lost.SetEventObject(popup);
                popup->ProcessWindowEvent(lost);
            }
        });
        EXPECT_EQ(popup->ShowModal(), c.result) << "row " << c.row;
        EXPECT_EQ(owner->ids, c.ids) << "row " << c.row;
        popup->Destroy();
        pump();
    }
}

TEST_F(PopupList, EntriesAddedLaterGrowItByTheMarginsAgain)
{
    auto *popup = new wxPelgorPopupMenu(owner, wxPoint(150, 150));
    popup->AddItem(1, wxS("Short"));
    popup->Show();
    pump();
    const wxSize shown = popup->GetSize();
    popup->AddItem(2, wxS("A much longer entry than the first one"));
    const wxSize fitted = popup->GetSizer()->ComputeFittingWindowSize(popup);
    // The size is the sizer's fresh fit plus 40 by 20, so the margins are counted once and do not
    // pile up with each entry added.
    EXPECT_EQ(popup->GetSize(), fitted + wxSize(40, 20));
    EXPECT_GT(popup->GetSize().x, shown.x);
    popup->Destroy();
}

// ----------------------------------------------------------- optimization data files step

const char *const model_text = "{UTF-8}\n"
                               "Stock = INTEG(rate, 10) ~ widgets ~ |\n"
                               "rate = Stock * 0.1 ~ widgets/Year ~ |\n"
                               "INITIAL TIME = 0 ~ Year ~ |\n"
                               "FINAL TIME = 4 ~ Year ~ |\n"
                               "SAVEPER = 1 ~ Year ~ |\n"
                               "TIME STEP = 1 ~ Year ~ |\n";

// The main window's side of the step: its model, the run mode, and what the step asked of it.
class StepHost : public experiment_host, public wxPelgorSimControlHost {
public:
    // The fixture loads and frees the model; this is only a pointer to it.
    model_hnd model = nullptr;
    int mode = run_mode_opt_second;
    std::string folder;
    int done = 0;
    // The kinds passed to ContinueOptimization, in call order, so a missing, repeated or wrong
    // start can be told apart.
    std::vector<int> continued;

    // One body serves both base classes wherever they declare the same function, so the step gets
    // the same model through either interface.
    model_hnd GetCurrentModel() override { return model; }
    int GetRunMode() override { return mode; }
    void SetRunMode(int m) override { mode = m; }
    wxString GetModelDirectory() override { return wxString::FromUTF8(folder); }
    void OnSensitivitySetupDone() override {}
    void OnSaveListDone() override {}
    void ContinueSensitivity(int) override {}
    void OnOptDataFilesDone() override { done++; }
    void ContinueOptimization(int kind) override { continued.push_back(kind); }

    // These bodies exist because wxPelgorSimControlHost leaves the functions pure virtual. Those
    // with a default body there, such as OnSimControlGame, are not repeated.
    bool IsReadOnlyView() override { return false; }
    bool PrepareRunName(bool) override { return true; }
    void URPoint(const wxString &, int, int) override {}
    void SetRunNameBoxText(const wxString &) override {}
    void SetPendingConstantValue(const long long &, const double &) override {}
    bool IsLaunchBuilt(int) override { return false; }
    void OnSimControlSimulate() override {}
    void OnSimControlDrevlin() override {}
    void OnSimControlPlausor() override {}
    void OnSimControlClose() override {}
    void OnSimControlReserved() override {}
    void OnSensToAllRun() override {}
    void OnSimControlClosed(int) override {}
};

// Each test gets a model freshly loaded from model_text in its own folder, with a payoff number of
// 12 as the known starting value.
class OptDataFiles : public ::testing::Test {
protected:
    test_support::temp_folder dir{"opt_data_files"};
    StepHost host;
    wxPelgorOptControlDataFiles *dialog = nullptr;

    void SetUp() override
    {
        std::string path = dir.file("opt.mdl");
        // The temporary stream closes at the end of this statement, so the text is completely
        // written before the model is loaded from it.
        std::ofstream(path) << model_text;
        host.folder = dir.path().string();
        host.model = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        ASSERT_NE(host.model, nullptr);
        settings_lines(settings_of(host.model))->payoff_number = 12;
    }
    // The dialog goes first and the pump lets its deferred destruction happen while the host still
    // has a model; only then is the model freed. Tests that destroy the dialog themselves set the
    // pointer to null so that it is not destroyed twice.
    void TearDown() override
    {
        if (dialog) dialog->Destroy();
        pump();
        if (host.model) free_model(host.model, 0);
    }
    // Overwrites the dialog pointer, so an earlier dialog must already have been destroyed.
    // Settings and run mode the dialog shows must be in place before this call.
    void Open()
    {
        dialog = new wxPelgorOptControlDataFiles(&host, nullptr);
        dialog->Show();
        pump();
    }
    tag_settings_lines *Lines() { return settings_lines(settings_of(host.model)); }
    // An unset data-runs text comes back as null and is turned into an empty string, since a
    // std::string cannot be made from null.
    std::string DataRuns()
    {
        const char *t = settings_heap_text(settings_of(host.model), model_run_request(host.model)->data_runs);
        return t ? t : "";
    }
    // SetValue does not send the check box event, so it is sent by hand; otherwise the dialog
    // would not learn of the change and would not enable or disable its controls.
    void Tick(wxCheckBox *box, bool on)
    {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->ProcessWindowEvent(event);
    }
    // Finds the button by its label among the dialog's direct children only. A missing button is
    // recorded as a failure, so a test cannot pass because nothing was pressed.
    void Press(const wxString &label)
    {
        for (wxWindow *w : dialog->GetChildren())
            if (auto *b = dynamic_cast<wxButton *>(w); b && b->GetLabel() == label) {
                wxCommandEvent event(wxEVT_BUTTON, b->GetId());
                event.SetEventObject(b);
                b->ProcessWindowEvent(event);
                return;
            }
        ADD_FAILURE() << "no button " << text(label);
    }
};

TEST_F(OptDataFiles, ControlsByNameAndTheSettingEnabledOnlyWithBothOptions)
{
    // Set before Open because the dialog takes its starting state from the model; the checks below
    // expect the same two options back.
    Lines()->payoff_flag = 1;
    Lines()->kalman_option = 0;
    Open();
    EXPECT_EQ(dialog->GetTitle(), GetMessageText(key_opt_data_files_title));
    EXPECT_EQ(dialog->GetName(), wxS("dialog"));
    EXPECT_EQ(dialog->GetNumberText()->GetName(), wxS("text"));
    EXPECT_EQ(dialog->GetPayoffReportCheck()->GetLabel(), GetMessageText(key_extended_payoff));
    EXPECT_EQ(dialog->GetKalmanCheck()->GetLabel(), GetMessageText(key_kalman));
    EXPECT_EQ(dialog->GetNumberLabel()->GetLabel(), GetMessageText(key_opt_kalman_value));
    EXPECT_NE(wxWindow::FindWindowByLabel(GetMessageText(key_opt_finish_second), dialog), nullptr);  // run mode 9
    EXPECT_TRUE(dialog->GetPayoffReportCheck()->GetValue());
    EXPECT_FALSE(dialog->GetKalmanCheck()->GetValue());
    EXPECT_EQ(text(dialog->GetNumberText()->GetValue()), "12");
    EXPECT_FALSE(dialog->GetNumberText()->IsEnabled());

    // Row 2 switches the payoff report off while Kalman stays on, and row 3 switches it on again,
    // so the field must follow both boxes each time, not just the last one ticked.
    const struct {
        int row;
        bool payoff, kalman, enabled;
    } cases[] = {{1, true, true, true}, {2, false, true, false}, {3, true, true, true}, {4, true, false, false}};
    for (const auto &c : cases) {
        Tick(dialog->GetPayoffReportCheck(), c.payoff);
        Tick(dialog->GetKalmanCheck(), c.kalman);
        EXPECT_EQ(dialog->GetNumberText()->IsEnabled(), c.enabled) << "row " << c.row;
        EXPECT_EQ(dialog->GetNumberLabel()->IsEnabled(), c.enabled) << "row " << c.row;
    }
    Tick(dialog->GetKalmanCheck(), true);
    shot("opt_data_files.png");
}

TEST_F(OptDataFiles, FinishStoresTheLowByteAndStartsTheSetUpsKind)
{
    // The number is stored as one byte and shown again as a signed one. 300 is stored as 300 - 256
    // = 44, while 200 fits but reappears as 200 - 256 = -56.
    const struct {
        int row;
        int mode;
        const char *number;
        uint8_t stored;
        const char *shownAgain;
        std::vector<int> continued;
    } cases[] = {
        {1, run_mode_opt_second, "300", 44, "44", {2}},
        {2, run_mode_opt_first, "200", 200, "-56", {1}},
        {3, run_mode_opt_second, "", 12, "12", {2}},  // an empty field keeps the model's
        {4, run_mode_idle, "5", 5, "5", {}},        // not a set-up: stored, nothing starts
    };
    for (const auto &c : cases) {
        // The row before has stored its own number, and row 3 depends on finding 12 in the model
        // when the field is left empty.
        Lines()->payoff_number = 12;
        host.mode = c.mode;
        host.done = 0;
        host.continued.clear();
        Open();
        // Starts the page's list from nothing, so the stored text must be exactly the one file
        // added next.
        dialog->GetDataFilesPage()->ClearDataFiles();
        dialog->GetDataFilesPage()->AddDataFile(wxS("history.ydf"));
        Tick(dialog->GetPayoffReportCheck(), true);
        // With Kalman off the number field is disabled, yet the rows expect its text to be stored
        // on finishing.
        Tick(dialog->GetKalmanCheck(), false);
        dialog->GetNumberText()->ChangeValue(wxString::FromUTF8(c.number));
        // The Finish button carries a different label for the second optimization, so the label is
        // chosen by the same run mode the host had when the dialog opened.
        Press(GetMessageText(c.mode == run_mode_opt_second ? key_opt_finish_second : key_opt_finish));
        EXPECT_EQ(Lines()->payoff_number, c.stored) << "row " << c.row;
        EXPECT_EQ(Lines()->payoff_flag, 1) << "row " << c.row;
        EXPECT_EQ(Lines()->kalman_option, 0) << "row " << c.row;
        EXPECT_EQ(DataRuns(), "history.ydf") << "row " << c.row;
        EXPECT_EQ(host.done, 1) << "row " << c.row;
        EXPECT_EQ(host.continued, c.continued) << "row " << c.row;
        dialog->Destroy();
        pump();
        // A new dialog reads the number back from the model, which shows how the stored byte is
        // displayed, not what was typed.
        Open();
        EXPECT_EQ(text(dialog->GetNumberText()->GetValue()), c.shownAgain) << "row " << c.row;
        dialog->Destroy();
        dialog = nullptr;
        pump();
    }
}

TEST_F(OptDataFiles, PreviousCancelAndCloseStoreNothing)
{
    Lines()->payoff_flag = 0;
    // Way 0 is Previous, 1 is Cancel and 2 is closing the window. All three must report done once,
    // start no optimization and leave the model's settings alone.
    for (int way = 0; way < 3; way++) {
        host.done = 0;
        host.continued.clear();
        Open();
        dialog->GetDataFilesPage()->AddDataFile(wxS("changed.ydf"));
        Tick(dialog->GetPayoffReportCheck(), true);
        dialog->GetNumberText()->ChangeValue(wxS("99"));
        if (way == 0) Press(GetMessageText(key_exp_previous));
        if (way == 1) Press(GetMessageText(key_delete_cancel));
        if (way == 2) {
            // Close returns true only if the close event was handled without a veto.
            EXPECT_TRUE(dialog->Close());
        }
        EXPECT_EQ(Lines()->payoff_flag, 0) << "way " << way;
        EXPECT_EQ(Lines()->payoff_number, 12) << "way " << way;
        // The file was added to the page's own list; the model's data runs must stay empty as they
        // were loaded.
        EXPECT_EQ(DataRuns(), "") << "way " << way;
        EXPECT_EQ(host.done, 1) << "way " << way;
        EXPECT_TRUE(host.continued.empty()) << "way " << way;
        // the step leaves its dialog to whoever opened it
        EXPECT_TRUE(dialog->IsShown()) << "way " << way;
        dialog->Destroy();
        dialog = nullptr;
        pump();
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return bare_app_test::run_tests(argc, argv, [] {
        // The objects are created only if there are none yet, so existing ones are not replaced.
        if (!GV.worker_park_event) create_engine_sync_objects();
        // Any result but 1 ends the set-up with false before the model layer is started, because
        // the expected texts depend on these strings.
        if (LoadResourceStrings(0, nullptr) != 1) return false;
        model_layer_start();
        session_engine_strings();
        set_quiet_messages(1);
        RebuildMessageMaps();
        return true;
    });
}
