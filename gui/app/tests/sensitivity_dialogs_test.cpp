// The sensitivity set-up windows in the running program (under a private X server): the
// save list ticks names in any case and lists only what runs save; the parameter grid's
// editors and labels follow each row's distribution; and a control file and a save list
// made through the dialogs, run with the Sensitivity button, give the same run file
// series as pelgor-cli sensitivity on the same files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/bmpbuttn.h>
#include <wx/choicdlg.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sim/run_driver.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/experiments/variable_picker.h"
#include "gui/experiments/wxPelgorGridCellFloatEditor.h"
#include "gui/experiments/wxPelgorSaveListCheckListBox.h"
#include "gui/experiments/wxPelgorSavelistDialog.h"
#include "gui/experiments/wxPelgorSensitivitySetupDialog.h"
#include "gui/experiments/wxPelgorSimControlDialog_Sensitivity.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
using namespace program_test;
namespace fs = std::filesystem;

// A stock growing by a varied rate, a constant, an auxiliary and a lookup (which no run
// saves, so the save list leaves it out).
const char *const model_text = "{UTF-8}\n"
                               "Stock = INTEG(growth rate * Stock, 100) ~ widgets ~ |\n"
                               "Twice = 2 * Stock + shape(0) ~ widgets ~ |\n"
                               "growth rate = 0.1 ~ 1/Year ~ |\n"
                               "other constant = 7 ~ widgets ~ |\n"
                               "shape((0,0),(1,1)) ~ ~ |\n"
                               "INITIAL TIME = 0 ~ Year ~ |\n"
                               "FINAL TIME = 2 ~ Year ~ |\n"
                               "SAVEPER = 1 ~ Year ~ |\n"
                               "TIME STEP = 1 ~ Year ~ |\n";

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void write_file(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

void shot(const char *name)
{
    // the window is mapped and drawn before the screen is taken
    for (int i = 0; i < 10; i++) {
        run_pending_events();
        wxYield();
        wxMilliSleep(30);
    }
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/" + name + "' 2>/dev/null";
    (void)std::system(command.c_str());
}

// The shown window of that class, null when none is.
template <typename T>
T *shown()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *d = dynamic_cast<T *>(w); d && d->IsShown()) return d;
    return nullptr;
}

class SensitivityDialogs : public ::testing::Test {
protected:
    test_support::temp_folder folder{"sens_dialogs"};
    fs::path model_path;

    void SetUp() override
    {
        ASSERT_TRUE(frame());
        model_path = fs::path(folder.file("growth.mdl"));
        write_file(model_path, model_text);
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model_path.string())));
        frame()->SetRunMode(run_mode_idle);
    }
    void TearDown() override
    {
        SetVariablePickerForTest(nullptr);
        frame()->SetRunMode(run_mode_idle);
        frame()->CloseModel(nullptr, false);
    }
    fs::path file(const char *name) const { return model_path.parent_path() / name; }
};

std::vector<std::string> entries(wxPelgorSaveListCheckListBox *list, bool tickedOnly)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); i++)
        if (!tickedOnly || list->IsChecked(i)) out.push_back(std::string(list->GetString(i).utf8_str()));
    return out;
}

TEST_F(SensitivityDialogs, SaveListTicksNamesInAnyCaseAndListsOnlySavedVariables)
{
    write_file(file("keep.lst"), "stock\r\nTWICE  \n\n  \nnot in model\nStock\n*LEVEL\n");
    frame()->SetRunMode(run_mode_save_list);
    auto *dialog = new wxPelgorSavelistDialog(0, wxS("keep.lst"), frame(), frame());
    wxPelgorSaveListCheckListBox *list = dialog->GetList();
    std::vector<std::string> all = entries(list, false);
    // the lookup is not saved by any run, so it is not offered
    EXPECT_EQ(std::count(all.begin(), all.end(), "shape"), 0);
    EXPECT_NE(std::find(all.begin(), all.end(), "growth rate"), all.end());
    EXPECT_EQ(entries(list, true), (std::vector<std::string>{"Stock", "Twice", "not in model", "*LEVEL"}));
    EXPECT_EQ(all.back(), "*LEVEL");
    EXPECT_FALSE(dialog->IsModified());
    dialog->Show();
    shot("save_list_dialog.png");

    // untick Twice and save under a name without extension
    dialog->ToggleParameter(wxS("twice"), false);
    dialog->GetFileText()->SetValue(wxS("kept"));
    wxCommandEvent save;
    dialog->OnSave(save);
    EXPECT_EQ(save.GetInt(), 1);
    EXPECT_EQ(read_file(file("kept.lst")), "Stock\nnot in model\n*LEVEL\n");
    EXPECT_FALSE(fs::exists(file("kept.lst.new~")));
    dialog->Destroy();
}

// The picker behind the set-up's add button and its grid cells lists the constants a run
// can vary: no stock, auxiliary or lookup, and none of the control variables.
TEST_F(SensitivityDialogs, TheParameterPickerOffersConstantsOnly)
{
    frame()->SetRunMode(run_mode_sens_setup);
    auto *dialog = new wxPelgorSensitivitySetupDialog(wxString(), frame(), frame());
    dialog->Show();
    run_pending_events();
    wxBitmapButton *add = nullptr;
    std::function<void(wxWindow *)> find = [&](wxWindow *w) {
        for (wxWindow *child : w->GetChildren()) {
            if (auto *b = dynamic_cast<wxBitmapButton *>(child); b && b->GetToolTipText() == GetMessageText(key_sens_add_tip))
                add = b;
            find(child);
        }
    };
    find(dialog);
    ASSERT_NE(add, nullptr);
    struct list_record : wxModalDialogHook {
        std::vector<std::string> names;
        int shown = 0;
        list_record() { Register(); }
        ~list_record() override { Unregister(); }
        int Enter(wxDialog *d) override
        {
            if (auto *picker = dynamic_cast<wxPelgorAddOrFindVarDialog *>(d)) {
                shown++;
                names.clear();
                wxListBox *box = picker->variableList;
                for (unsigned i = 0; i < box->GetCount(); i++) names.push_back(std::string(box->GetString(i).utf8_str()));
            }
            return wxID_CANCEL;
        }
        void Exit(wxDialog *) override {}
    } record;
    wxCommandEvent click(wxEVT_BUTTON, add->GetId());
    click.SetEventObject(add);
    add->ProcessWindowEvent(click);
    ASSERT_EQ(record.shown, 1) << "the add button showed no picker";
    EXPECT_EQ(record.names, (std::vector<std::string>{"growth rate", "other constant"}));
    EXPECT_EQ(dialog->GetGrid()->GetNumberRows(), 0) << "cancelled: no row";
    dialog->Destroy();
}

TEST_F(SensitivityDialogs, GridEditorsAndLabelsFollowTheDistribution)
{
    write_file(file("grid.ysc"), "5,G,7,,0\n"
                                 "growth rate=RANDOM_UNIFORM(0,0.2)\n"
                                 "growth rate=random normal(0,1,0.5,0.1)\n"
                                 "other constant=RANDOM_LOOKUP(0,10,shape,0,1)\n"
                                 "other constant=VECTOR(1,9,2)\n"
                                 "other constant=RANDOM_FOO(1,2,3)\n");
    frame()->SetRunMode(run_mode_sens_setup);
    auto *dialog = new wxPelgorSensitivitySetupDialog(wxS("grid.ysc"), frame(), frame());
    wxGrid *grid = dialog->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 5);
    EXPECT_EQ(dialog->GetGridPointsText()->GetValue(), wxS("5"));
    EXPECT_EQ(dialog->GetMethodChoice()->GetSelection(), 3);
    EXPECT_FALSE(dialog->GetSimulationsText()->IsEnabled());
    EXPECT_TRUE(dialog->GetGridPointsText()->IsEnabled());
    EXPECT_FALSE(dialog->GetSamplingFileText()->IsEnabled());

    struct row {
        int n;
        const char *shown;
        int open;  // argument cells that can be edited
        const char *labels[6];
    } rows[] = {
        {0, "UNIFORM", 2, {"", "", "", "", "", ""}},
        {1, "NORMAL", 4, {"", "", "mean", "std dev", "", ""}},
        {2, "LOOKUP", 5, {"", "", "lookup", "shift", "stretch", ""}},
        {3, "VECTOR", 3, {"", "", "increment", "", "", ""}},
        // a keyword the dialog does not know keeps every argument, each labelled so
        {4, "FOO", 6, {"ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR"}},
    };
    for (const row &r : rows) {
        EXPECT_EQ(grid->GetCellValue(r.n, sens_col_distribution), wxString::FromUTF8(r.shown)) << "row " << r.n;
        for (int a = 0; a < 6; a++) {
            int col = sens_col_first_argument + a;
            EXPECT_EQ(grid->IsReadOnly(r.n, col), a >= r.open) << "row " << r.n << " argument " << a + 1;
            EXPECT_EQ(dialog->GetCellLabel(r.n, col), wxString::FromUTF8(r.labels[a])) << "row " << r.n << " argument " << a + 1;
        }
    }
    // the lookup's name takes a text editor, a number the number editor
    wxGridCellEditor *lookupEditor = grid->GetCellEditor(2, sens_col_lookup);
    EXPECT_EQ(dynamic_cast<wxPelgorGridCellFloatEditor *>(lookupEditor), nullptr);
    lookupEditor->DecRef();
    wxGridCellEditor *numberEditor = grid->GetCellEditor(1, sens_col_lookup);
    EXPECT_NE(dynamic_cast<wxPelgorGridCellFloatEditor *>(numberEditor), nullptr);
    numberEditor->DecRef();
    EXPECT_EQ(grid->GetCellValue(1, sens_col_first_argument + 3), wxS("0.1"));

    // a row that turns to UNIFORM loses the arguments it no longer has
    grid->SetCellValue(1, sens_col_distribution, wxS("UNIFORM"));
    wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 1, sens_col_distribution);
    grid->ProcessWindowEvent(changed);
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(grid->IsReadOnly(1, sens_col_lookup));
    EXPECT_EQ(grid->GetCellValue(1, sens_col_lookup), wxString());
    EXPECT_EQ(grid->GetCellValue(1, sens_col_first_argument + 1), wxS("1"));
    EXPECT_EQ(dialog->GetCellLabel(1, sens_col_lookup), wxString());

    // the use tick turns on a click, "1" to "0" and anything else to "1"
    for (const char *expected : {"0", "1"}) {
        wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 0, sens_col_use);
        grid->ProcessWindowEvent(click);
        EXPECT_EQ(grid->GetCellValue(0, sens_col_use), wxString::FromUTF8(expected));
    }
    dialog->Show();
    dialog->SetSize(dialog->FromDIP(wxSize(900, 560)));
    shot("sensitivity_setup_dialog.png");
    dialog->SetModified(false);
    dialog->Destroy();
}

TEST_F(SensitivityDialogs, FilesMadeThroughTheDialogsRunAsPelgorCliRunsThem)
{
    // the simulation control dialog, its sensitivity page shown
    frame()->GetRunNameControl()->ChangeValue(wxS("gui"));
    frame()->OpenSimControlDialog(true);
    wxPelgorSimControl_Dialog *dialog = frame()->GetSimControlDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_sim_setup);
    auto *page = dynamic_cast<wxPelgorSimControlDialog_Sensitivity *>(dialog->GetPage(slot_sensitivity));
    ASSERT_NE(page, nullptr);
    dialog->GetBook()->ChangeSelection(dialog->GetPageIndex(slot_sensitivity));

    // its edit button opens the set-up modally: a grid of the growth rate, the row added
    // through the picker, saved as grid.txt (which is written as grid.ysc)
    SetVariablePickerForTest([](int, const wxString &) { return wxString(wxS("growth rate")); });
    int setupMode = -1;
    after_timer fillSetup([&]() {
        wxPelgorSensitivitySetupDialog *setup = shown<wxPelgorSensitivitySetupDialog>();
        if (!setup) return;
        setupMode = frame()->GetRunMode();
        wxCommandEvent add;
        setup->OnAddParameter(add);
        wxGrid *grid = setup->GetGrid();
        EXPECT_EQ(grid->GetCellValue(0, sens_col_name), wxS("growth rate"));
        EXPECT_EQ(grid->GetCellValue(0, sens_col_distribution), wxS("UNIFORM"));
        grid->SetCellValue(0, sens_col_distribution, wxS("VECTOR"));
        setup->UpdateControls();
        grid->SetCellValue(0, sens_col_first_argument, wxS("0"));
        grid->SetCellValue(0, sens_col_first_argument + 1, wxS("0.2"));
        grid->SetCellValue(0, sens_col_first_argument + 2, wxS("0.1"));
        setup->GetMethodChoice()->SetSelection(3);
        setup->UpdateControls();
        setup->GetGridPointsText()->SetValue(wxS("3"));
        setup->GetFileText()->SetValue(wxS("grid.txt"));
        wxCommandEvent finish;
        setup->OnFinish(finish);
    });
    fillSetup.StartOnce(200);
    wxCommandEvent edit;
    page->OnEditControlFile(edit);
    EXPECT_EQ(setupMode, run_mode_sens_setup);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_sim_setup);
    EXPECT_EQ(page->GetSensitivityControlFile(), wxS("grid.ysc"));
    EXPECT_EQ(read_file(file("grid.ysc")), "3,G,1234,,0\ngrowth rate=VECTOR(0,0.2,0.1)\n");

    // the other edit button: the save list, two names ticked in other letter case
    int listMode = -1;
    after_timer fillList([&]() {
        wxPelgorSavelistDialog *list = shown<wxPelgorSavelistDialog>();
        if (!list) return;
        listMode = frame()->GetRunMode();
        for (const char *name : {"stock", "TWICE"}) list->ToggleParameter(wxString::FromUTF8(name), false);
        list->GetFileText()->SetValue(wxS("keep"));
        wxCommandEvent save, finish;
        list->OnSave(save);
        list->OnFinished(finish);
    });
    fillList.StartOnce(200);
    page->OnEditSaveList(edit);
    EXPECT_EQ(listMode, run_mode_save_list);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_sim_setup);
    EXPECT_EQ(page->GetSaveListFile(), wxS("keep.lst"));
    EXPECT_EQ(read_file(file("keep.lst")), "Stock\nTwice\n");
    shot("sensitivity_page.png");

    // Sensitivity runs them once the dialog has gone
    wxButton *sensitivity = nullptr;
    for (wxWindow *child : dialog->GetChildren())
        if (auto *b = dynamic_cast<wxButton *>(child); b && b->GetLabel() == GetMessageText(key_sens_button)) sensitivity = b;
    ASSERT_NE(sensitivity, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, sensitivity->GetId());
    click.SetEventObject(sensitivity);
    sensitivity->ProcessWindowEvent(click);
    run_pending_events();
    EXPECT_EQ(frame()->GetSimControlDialog(), nullptr);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    ASSERT_TRUE(fs::exists(file("gui.ydfx")));

    // the same files through pelgor-cli
    std::string command = std::string("cd '") + model_path.parent_path().string() + "' && '" + PELGOR_CLI +
                          "' sensitivity growth.mdl grid.ysc --save-list keep.lst --run cli >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string gui = read_file(file("gui.ydfx")), cli = read_file(file("cli.ydfx"));
    ASSERT_GT(gui.size(), 136u);
    // the sensitivity block: from the offset at byte 132 to the end
    uint64_t gui_at = 0, cli_at = 0;
    memcpy(&gui_at, gui.data() + 132, 8);
    memcpy(&cli_at, cli.data() + 132, 8);
    ASSERT_LT(gui_at, gui.size());
    ASSERT_LT(cli_at, cli.size());
    EXPECT_EQ(gui.substr(gui_at), cli.substr(cli_at));
    // and the values are the growth worked out by hand: the growth rate, then Stock and
    // Twice at times 0, 1 and 2, one record per grid point
    int32_t done = 0;
    uint64_t first = 0;
    memcpy(&done, gui.data() + gui_at, 4);
    memcpy(&first, gui.data() + gui_at + 8, 8);
    ASSERT_EQ(done, 3);
    ASSERT_EQ(first + 3 * 7 * 8, gui.size());
    const double expected[3][7] = {{0, 100, 100, 100, 200, 200, 200},
                                   {0.1, 100, 110, 121, 200, 220, 242},
                                   {0.2, 100, 120, 144, 200, 240, 288}};
    for (int r = 0; r < 3; r++)
        for (int v = 0; v < 7; v++) {
            double value = 0;
            memcpy(&value, gui.data() + first + 8 * (7 * r + v), 8);
            EXPECT_NEAR(value, expected[r][v], 1e-9) << "record " << r << " value " << v;
        }
}

}  // namespace
