// The variables page, the views page, the selection-history pane and the datasets page in
// real windows under a private X server, with a main window of their own (the host) over a
// real model and run files that pelgor-cli wrote. Screenshots go to the build folder.
#include "gui/output/tests/control_pages_fixture.h"

using namespace control_pages_test;

namespace {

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
