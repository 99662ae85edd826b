// The variables page, the selection-history pane and the datasets page in real windows
// under a private X server, with a main window of their own (the host below) over a real
// model and run files that pelgor-cli wrote. Screenshots of both pages go to the build
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "engine/files/display_runs.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/files/files_services.h"
#include "engine/files/model_file_open.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app/message_maps.h"
#include "gui/app/name_expressions.h"
#include "gui/app/resource_archive.h"
#include "gui/output/control_page_host.h"
#include "gui/output/display_run_toggle.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/wxPelgorDatasetManager.h"
#include "gui/output/wxPelgorVariableList.h"

namespace {

const char *model_text = R"({UTF-8}
Stock = INTEG(Flow, 100)
	~	widgets
	~		|

Flow = Rate * Stock
	~	widgets/Month
	~		|

Rate = 0.1
	~	1/Month
	~		|

Start = INITIAL(Stock)
	~	widgets
	~		|

rows: r1, r2
	~	
	~		|

cols: c1, c2, c3
	~	
	~		|

INITIAL TIME = 0
	~	Month
	~		|

FINAL TIME = 10
	~	Month
	~		|

TIME STEP = 1
	~	Month
	~		|

SAVEPER = TIME STEP
	~	Month
	~		|

\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Main
$192-192-192,0,Helvetica|12||0-0-0|128-0-0|0-128-0|0-0-128|64-64-64|96,96,100,0
10,1,Stock,300,200,80,40,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,Flow,400,230,40,11,8,3,0,0,-1,0,0,0,0,0,0,0,0,0
\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*Flows
$192-192-192,0,Helvetica|12||0-0-0|128-0-0|0-128-0|0-0-128|64-64-64|96,96,100,0
10,1,Flow,400,230,40,11,8,3,0,0,-1,0,0,0,0,0,0,0,0,0
///---\\\
)";

void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

// The window's area of the screen as the X server shows it, for a look at the layout.
void save_screenshot(wxWindow *window, const char *name)
{
    window->Raise();
    window->Refresh();
    window->Update();
    // the toolkit draws list rows on its frame clock: give it a few frames
    for (int i = 0; i < 10; i++) {
        pump_events();
        wxMilliSleep(30);
    }
    wxRect area(window->GetScreenPosition(), window->GetSize());
    std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                          std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) +
                          " '" PELGOR_SHOT_DIR "/" + name + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

std::vector<std::string> items(wxListBox *list)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); i++) out.emplace_back(list->GetString(i).utf8_str());
    return out;
}

std::vector<std::string> display_runs(model_hnd model)
{
    std::vector<std::string> out;
    tag_model_settings *s = GetModelSettingsRecord(model);
    for (int i = 0; s && i < display_run_count(s); i++)
        out.emplace_back(settings_heap_text(s, display_run_entry(s, i)->name));
    return out;
}

uint32_t symbol(model_hnd model, const char *name)
{
    std::string text = name;
    return find_symbol(model, text.data(), 0);
}

// Gives var the two subscript ranges (row-major, count elements in all), as the model
// check records them.
void subscript(model_hnd model, const char *var, const char *range1, const char *range2, uint32_t count)
{
    std::string name = var;
    sym_entry(model, add_symbol(model, name.data(), 0, 0))->type = CONSTANT;
    tag_hblk_head **pool = model_head(model)->record_pool;
    uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *sub = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
    *sub = tag_sub_rec{};
    sub->n_dims = 2;
    sub->element_count = count;
    sub->ranges[0] = symbol(model, range1);
    sub->ranges[1] = symbol(model, range2);
    sub->strides[0] = 3;
    sub->strides[1] = 1;
    sym_entry(model, symbol(model, var))->subscripts = off;
}

// The main window's side of the pages: a frame, the model, the workbench variable and its
// history, and display-run toggles that can be refused as a live run refuses them.
class test_host : public control_page_host {
public:
    model_hnd GetCurrentModel() override { return model; }
    wxString GetModelDirectory() override { return folder; }
    wxString GetModelFolder() override { return folder; }
    void SetWorkBenchVar(const wxString &name, bool) override
    {
        workbench = name;
        if (paused || (!history.empty() && history.back() == name)) return;
        history.push_back(name);
        if (historyPane) historyPane->UpdateControls(true);
    }
    int GetWorkbenchHistorySize() override { return static_cast<int>(history.size()); }
    wxString GetWorkbenchHistoryVar(int index) override { return history[static_cast<size_t>(index)]; }
    void PauseSelectionHistory() override { paused = true; }
    void ResumeSelectionHistory() override { paused = false; }
    void OnSelectionHistoryClear() override { history.clear(); }
    bool ToggleDisplayRun(const wxString &name) override
    {
        if (refuseUnload && find_display_run(model, name) >= 0) return false;
        return toggle_display_run(model, name) != toggle_failed;
    }
    bool IsRunInProgress() const override { return false; }
    void RefreshAll(int) override { refreshes++; }
    wxWindow *GetCommandWindow() override { return frame; }
    void ShowViewByName(const wxString &name) override { shownViews.push_back(name); }
    void MakeModelCurrent() override { GV.current_model = model; }

    model_hnd model = nullptr;
    wxString folder;
    wxString workbench;
    std::vector<wxString> history;
    bool paused = false;
    bool refuseUnload = false;
    int refreshes = 0;
    wxFrame *frame = nullptr;
    wxPelgorVariableList *historyPane = nullptr;
    std::vector<wxString> shownViews;
};

class ControlPages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files_services_install();
        started = engine_start(0, 1, "-N", 0) > 0;
        resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
        resources->Open();
        SetResourcesObject(resources);
    }
    static void TearDownTestSuite()
    {
        SetResourcesObject(nullptr);
        delete resources;
        resources = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started);
        std::ofstream(temp.file("m.mdl")) << model_text;
        ASSERT_EQ(chdir(temp.path().c_str()), 0);
        std::string path = temp.file("m.mdl");
        host.model = load_model_text(path.c_str(), 0, nullptr, 1, nullptr, 0);
        ASSERT_NE(host.model, nullptr);
        host.folder = wxString::FromUTF8(temp.path());
        host.frame = new wxFrame(nullptr, wxID_ANY, wxS("Control pages"), wxDefaultPosition, wxSize(900, 600));
        host.frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        host.frame->Bind(wxEVT_MENU, [this](wxCommandEvent &) { finds++; }, wxPelgorVariableList::find_workbench_command);
    }
    void TearDown() override
    {
        if (host.frame) host.frame->Destroy();
        for (int i = 0; i < 5; i++) {
            pump_events();
            wxMilliSleep(20);
        }
    }
    template <class page>
    page *show(page *p)
    {
        host.frame->GetSizer()->Add(p, 1, wxEXPAND);
        host.frame->Show();
        host.frame->Layout();
        for (int i = 0; i < 100 && !host.frame->IsShownOnScreen(); i++) {
            pump_events();
            wxMilliSleep(20);
        }
        pump_events();
        return p;
    }
    void make_run(const char *name)
    {
        std::string command = std::string(PELGOR_CLI) + " run '" + temp.file("m.mdl") + "' --run " + name +
                              " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void command(wxWindow *target, wxEventType type)
    {
        wxCommandEvent event(type, target->GetId());
        event.SetEventObject(target);
        target->ProcessWindowEvent(event);
    }

    static bool started;
    static CResources *resources;
    test_support::temp_folder temp{"control_pages"};
    test_host host;
    int finds = 0;
};
bool ControlPages::started = false;
CResources *ControlPages::resources = nullptr;

TEST_F(ControlPages, VariablesPageFiltersAndSetsTheWorkbenchVariable)
{
    // the equations take no subscripts yet: grid gets its ranges as the model check would
    // record them
    subscript(host.model, "grid", "rows", "cols", 6);
    auto *page = show(new wxPelgorVariableList(&host, 0, host.frame));
    page->UpdateControls(true);
    wxListBox *list = page->GetList();
    // subscript ranges are listed with the function variables
    EXPECT_EQ(items(list), (std::vector<std::string>{"cols", "FINAL TIME", "Flow", "grid", "INITIAL TIME", "Rate",
                                                     "rows", "SAVEPER", "Start", "Stock", "Time", "TIME STEP"}));

    // a subscripted variable shows its ranges, then every element once; a scalar disables them
    list->SetStringSelection(wxS("grid"));
    command(list, wxEVT_LISTBOX);
    wxChoice *elements = page->GetElementChoice();
    EXPECT_TRUE(elements->IsEnabled());
    std::vector<std::string> shown;
    for (unsigned i = 0; i < elements->GetCount(); i++) shown.emplace_back(elements->GetString(i).utf8_str());
    EXPECT_EQ(shown, (std::vector<std::string>{"[rows,cols]", "[r1,c1]", "[r1,c2]", "[r1,c3]", "[r2,c1]", "[r2,c2]",
                                               "[r2,c3]"}));
    list->SetStringSelection(wxS("Rate"));
    command(list, wxEVT_LISTBOX);
    EXPECT_FALSE(elements->IsEnabled());

    // typing narrows the list at each keystroke and selects the first name that starts so
    page->GetFilterField()->SetValue(wxS("st"));
    pump_events();
    EXPECT_EQ(items(list), (std::vector<std::string>{"Start", "Stock", "TIME STEP"}));
    EXPECT_EQ(list->GetStringSelection(), wxS("Start"));
    command(page->GetFilterField(), wxEVT_TEXT_ENTER);
    EXPECT_EQ(host.workbench, wxS("Start"));

    // a double click on another name makes it the workbench variable; again adds nothing
    list->SetSelection(1);
    command(list, wxEVT_LISTBOX_DCLICK);
    command(list, wxEVT_LISTBOX_DCLICK);
    EXPECT_EQ(host.workbench, wxS("Stock"));
    EXPECT_EQ(host.history, (std::vector<wxString>{wxS("Start"), wxS("Stock")}));

    // the unplaced box stands alone; a type box afterwards clears it
    page->GetFilterField()->SetValue(wxString());
    wxCheckBox *unplaced = page->GetTypeBox(box_unplaced);
    unplaced->SetValue(true);
    command(unplaced, wxEVT_CHECKBOX);
    for (int b = 0; b < n_variable_boxes; b++) EXPECT_EQ(page->GetTypeBox(variable_box(b))->GetValue(), b == box_unplaced);
    EXPECT_EQ(items(list), (std::vector<std::string>{"FINAL TIME", "grid", "INITIAL TIME", "Rate", "SAVEPER", "Start",
                                                     "TIME STEP"}));
    wxCheckBox *levels = page->GetTypeBox(box_levels);
    levels->SetValue(true);
    command(levels, wxEVT_CHECKBOX);
    EXPECT_FALSE(unplaced->GetValue());
    EXPECT_EQ(items(list), (std::vector<std::string>{"Stock"}));
    page->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "variables_page.png");

    std::set<wxWindow *> keys;
    page->AddKeyInputWindows(keys);
    EXPECT_EQ(keys, (std::set<wxWindow *>{page->GetFilterField()}));
}

TEST_F(ControlPages, HistoryPaneListsThePicksAndClears)
{
    auto *pane = show(new wxPelgorVariableList(&host, 2, host.frame));
    host.historyPane = pane;
    host.SetWorkBenchVar(wxS("Rate"), true);
    host.SetWorkBenchVar(wxS("Stock"), true);
    host.SetWorkBenchVar(wxS("Rate"), true);
    EXPECT_EQ(items(pane->GetList()), (std::vector<std::string>{"Rate", "Stock", "Rate"}));

    // the find tool goes back to an entry without adding one, and asks the window to find it
    pane->GetList()->SetSelection(1);
    wxCommandEvent find(wxEVT_MENU, wxPelgorVariableList::tool_find);
    pane->ProcessWindowEvent(find);
    pump_events();
    EXPECT_EQ(host.workbench, wxS("Stock"));
    EXPECT_EQ(host.history.size(), 3u);
    EXPECT_EQ(finds, 1);

    // a saved list replaces a file's contents with one name per line; a folder that is not
    // there fails and leaves nothing behind
    std::ofstream(temp.file("picks.lst")) << "old contents that are longer\n";
    EXPECT_TRUE(wxPelgorVariableList::WriteNameList(wxString::FromUTF8(temp.file("picks.lst")), pane->GetList()));
    EXPECT_EQ(test_support::read_file(temp.file("picks.lst")), "Rate\nStock\nRate\n");
    EXPECT_FALSE(wxPelgorVariableList::WriteNameList(wxString::FromUTF8(temp.file("none/picks.lst")), pane->GetList()));

    wxCommandEvent clear(wxEVT_MENU, wxPelgorVariableList::tool_clear_history);
    pane->ProcessWindowEvent(clear);
    EXPECT_TRUE(host.history.empty());
    EXPECT_EQ(pane->GetList()->GetCount(), 0u);
}

TEST_F(ControlPages, DatasetsLoadReorderSortAndDelete)
{
    make_run("b");
    make_run("a");
    make_run("C");
    std::ofstream(temp.file("c.txt")) << "not a run";
    auto *page = show(new wxPelgorDatasetManager(&host, host.frame));
    wxListBox *available = page->GetAvailableList(), *loaded = page->GetLoadedList();
    // the toolkit keeps the files sorted, letter case aside; c.txt is no run
    EXPECT_EQ(items(available), (std::vector<std::string>{"a.ydfx", "b.ydfx", "C.ydfx"}));
    EXPECT_TRUE(items(loaded).empty());

    // load all three: the list on the right is the model's display runs in their order
    for (unsigned i = 0; i < 3; i++) available->SetSelection(static_cast<int>(i));
    page->TransferSelected(available);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(items(available).empty());
    ASSERT_EQ(items(loaded).size(), 3u);
    EXPECT_EQ(items(loaded), display_runs(host.model));

    // moves: a block at the top does not move up; to the top and to the bottom keep order
    std::vector<std::string> start = items(loaded);
    loaded->DeselectAll();
    loaded->SetSelection(0);
    loaded->SetSelection(2);
    page->MoveSelected(wxPelgorDatasetManager::move_up);
    EXPECT_EQ(items(loaded), start);
    page->MoveSelected(wxPelgorDatasetManager::move_to_bottom);
    EXPECT_EQ(items(loaded), (std::vector<std::string>{start[1], start[0], start[2]}));
    EXPECT_EQ(display_runs(host.model), items(loaded));
    loaded->DeselectAll();
    loaded->SetSelection(2);
    page->MoveSelected(wxPelgorDatasetManager::move_to_top);
    EXPECT_EQ(items(loaded), (std::vector<std::string>{start[2], start[1], start[0]}));
    EXPECT_EQ(display_runs(host.model), items(loaded));

    // sorting compares the texts plainly: capitals first
    page->SortLoaded(false);
    EXPECT_EQ(items(loaded), (std::vector<std::string>{"C.ydfx", "a.ydfx", "b.ydfx"}));
    page->SortLoaded(true);
    EXPECT_EQ(items(loaded), (std::vector<std::string>{"b.ydfx", "a.ydfx", "C.ydfx"}));
    EXPECT_EQ(display_runs(host.model), items(loaded));
    EXPECT_FALSE(page->RunToolTipText(wxS("a.ydfx")).empty());
    page->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "datasets_page.png");

    // a refused unload keeps the run and its file
    loaded->DeselectAll();
    loaded->SetSelection(1);
    page->SetActiveList(loaded);
    host.refuseUnload = true;
    page->DeleteSelected(false);
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(temp.file("a.ydfx"))));
    EXPECT_EQ(items(loaded), (std::vector<std::string>{"b.ydfx", "a.ydfx", "C.ydfx"}));

    // deleting a loaded run unloads it, then removes its file; the rest keep their order
    host.refuseUnload = false;
    loaded->SetSelection(1);
    page->DeleteSelected(false);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(temp.file("a.ydfx"))));
    EXPECT_EQ(items(loaded), (std::vector<std::string>{"b.ydfx", "C.ydfx"}));
    EXPECT_EQ(display_runs(host.model), items(loaded));

    // unloading puts the file back on the left; deleting it there removes the file
    loaded->DeselectAll();
    loaded->SetSelection(0);
    page->TransferSelected(loaded);
    EXPECT_EQ(items(available), (std::vector<std::string>{"b.ydfx"}));
    available->SetSelection(0);
    page->SetActiveList(available);
    page->DeleteSelected(false);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(temp.file("b.ydfx"))));
    EXPECT_TRUE(items(available).empty());
    EXPECT_EQ(items(loaded), (std::vector<std::string>{"C.ydfx"}));
}

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char **argv)
{
    // a failed toolkit assertion fails the test instead of waiting in a dialog
    wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond, const wxString &) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion: " << cond.utf8_str();
    });
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    set_engine_defaults();
    if (!compile_name_expressions() || LoadResourceStrings(0, nullptr) != 1) return 3;
    RebuildMessageMaps();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    release_name_expressions();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

TEST_F(ControlPages, ViewsPageListsTheViewsThatShowAVariable)
{
    auto *page = show(new wxPelgorVariableList(&host, 1, host.frame));
    page->UpdateControls(true);
    wxListBox *list = page->GetList();
    wxChoice *variable = page->GetVariableChoice();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(page->GetElementChoice(), nullptr);
    EXPECT_EQ(items(list), (std::vector<std::string>{"Main", "Flows"}));
    EXPECT_EQ(variable->GetString(0), wxS("------"));
    EXPECT_NE(variable->FindString(wxS("Stock")), wxNOT_FOUND);

    // a chosen variable keeps only the views that show it, across its own refresh
    struct {
        const char *name;
        std::vector<std::string> views;
    } cases[] = {{"Stock", {"Main"}}, {"Flow", {"Main", "Flows"}}, {"Rate", {}}, {"------", {"Main", "Flows"}}};
    for (size_t i = 0; i < std::size(cases); i++) {
        variable->SetStringSelection(wxString::FromUTF8(cases[i].name));
        command(variable, wxEVT_CHOICE);
        EXPECT_EQ(items(list), cases[i].views) << "case " << i;
        EXPECT_EQ(variable->GetStringSelection(), wxString::FromUTF8(cases[i].name)) << "case " << i;
    }

    // typing drops the variable and narrows by name, in any case
    variable->SetStringSelection(wxS("Stock"));
    command(variable, wxEVT_CHOICE);
    page->GetFilterField()->SetValue(wxS("FLO"));
    pump_events();
    EXPECT_EQ(variable->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(items(list), (std::vector<std::string>{"Flows"}));

    // a double click or Enter shows the view; without a selection nothing happens
    command(list, wxEVT_LISTBOX_DCLICK);
    EXPECT_TRUE(host.shownViews.empty());
    list->SetSelection(0);
    command(list, wxEVT_LISTBOX_DCLICK);
    command(page->GetFilterField(), wxEVT_TEXT_ENTER);
    EXPECT_EQ(host.shownViews, (std::vector<wxString>{wxS("Flows"), wxS("Flows")}));
    EXPECT_TRUE(host.history.empty());

    page->GetFilterField()->SetValue(wxString());
    page->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "views_page.png");
}
