// The control panel's graph scaling page, custom graph pane and custom graph editor in real
// windows under a private X server, over the control page fixture's model.
#include <functional>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_files.h"
#include "engine/files/graph_text.h"
#include "engine/files/model_text_file.h"
#include "engine/files/settings_record.h"
#include "engine/session/session.h"
#include "engine/analysis/strip_graph.h"
#include "gui/experiments/variable_picker.h"
#include "gui/output/custom_graph_window.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/tests/control_pages_fixture.h"
#include "gui/output/wxPelgorCustomGraphControlPanelPane.h"
#include "gui/output/wxPelgorCustomGraphEditor.h"
#include "gui/output/wxPelgorGraphScaling.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"
#include "gui/output/wxPelgorGridButtonRenderer.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace control_pages_test;

namespace {

// Drives the pages by sending their controls the events a user would cause, then reads the outcome
// from the preferences, the text of the definition set, the grid cells or the windows that opened.
// Tests start from preferences or from a set parsed out of graph text, and some also make a run
// whose values the opened windows must show. Preferences, graph sets, the list of output windows
// and the replaced variable picker are shared beyond a single test, so TearDown puts them back. A
// modal editor is answered by a callback that has to be queued before the action that opens it.
class GraphPages : public ControlPages {
protected:
    void SetUp() override
    {
        ControlPages::SetUp();
        // A copy taken before the test changes anything; TearDown writes it back.
        saved = session_preferences();
    }
    void TearDown() override
    {
        SetVariablePickerForTest(nullptr);
        // The loop runs over a copy because output_window_erase changes the list it was taken
        // from.
        for (wxPelgorOutputWindow *window : std::vector<wxPelgorOutputWindow *>(get_output_windows_list())) {
            output_window_erase(window);
            window->Destroy();
        }
        session_use_model(nullptr);
        // The set is reached through the model, so this has to come before the base TearDown. A
        // tool_entry of 0 means the model has no set to release.
        if (int set = model_head(host.model)->tool_entry) release_graph_set(set);
        put_back_preferences(saved);
        ControlPages::TearDown();
    }
    // Gives the model a definition set read from graph text.
    void definitions(const char *text)
    {
        session_use_model(host.model);
        // Puts the graph section's opening line, three slashes, three dashes and three
        // backslashes, in front of the definitions, so tests can pass the definitions alone.
        std::string section = std::string("///---\\\\\\\n") + text;
        ASSERT_NE(read_model_graph_text(host.model, section.c_str()), 0);
        // an edit that an earlier test left names no definition of this model
        save_graph_tool(nullptr, nullptr, 0, host.model, 1);
    }
    // Writes the set out as graph text, which lets a test compare its whole content and order
    // before and after an action.
    std::string set_text()
    {
        std::string out;
        graph_set_text(graph_set_at(model_graph_set_index(host.model)), out);
        return out;
    }
    // Runs answer on the editor that the next modal loop shows, then presses its OK.
    static void answer_editor(std::function<void(wxPelgorCustomGraphEditor *)> answer)
    {
        // The callback waits in the event queue until the editor's modal loop runs it, so call
        // this before the action that opens the editor. The answer is captured by value because
        // this function has returned by then.
        wxTheApp->CallAfter([answer]() {
            for (wxWindow *window : wxTopLevelWindows)
                if (auto *editor = wxDynamicCast(window, wxPelgorCustomGraphEditor); editor && editor->IsModal()) {
                    answer(editor);
                    // OK ends the modal loop, and without it ShowModal would not return. The
                    // function leaves at once afterwards, so it does not go on walking the window
                    // list while the editor closes.
                    click(editor->FindWindow(wxID_OK));
                    return;
                }
            ADD_FAILURE() << "no editor was shown";
        });
    }
    static void click(wxWindow *button)
    {
        // The event is handled before ProcessWindowEvent returns, so a test can check the result
        // on its next line without running the event loop.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    static void grid_click(wxGrid *grid, int row, int col)
    {
        // The handlers get the row and column directly, with no mouse input. The grid's own
        // reaction to a press, such as moving its cursor, is not started by this event.
        wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
        grid->ProcessWindowEvent(event);
    }
    static void tool(wxPelgorCustomGraphControlPanelPane *pane, int id)
    {
        // The tool's id is what tells the handler which action is meant; the event climbs from the
        // bar to the pane as command events do.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(pane->GetActionsBar());
        pane->GetActionsBar()->ProcessWindowEvent(event);
    }
    // Looks at the direct children of the root. An unknown name leaves the selection as it was,
    // and with equal names the last one ends up selected.
    void select(wxPelgorCustomGraphControlPanelPane *pane, const wxString &name)
    {
        wxTreeCtrl *tree = pane->GetTree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(item) == name) tree->SelectItem(item);
    }
    tag_engine_preferences saved{};
};

TEST_F(GraphPages, ScalingPageShowsAndStoresEveryPreference)
{
    // A reference to the live preferences, so the checks further down see what the page has stored
    // since.
    const tag_engine_preferences &p = session_preferences();
    set_preference(&tag_engine_preferences::grid_divisions_x, 6);
    set_preference(&tag_engine_preferences::grid_divisions_y, 3);
    set_preference(&tag_engine_preferences::graph_marks, 0x4 | 0x80);
    set_preference(&tag_engine_preferences::sketch_graph_include_zero, 0);
    // A 2 checks the box like a 1, but storing the page writes 1. The value still being 2 after
    // the page is shown therefore proves that showing did not store.
    set_preference(&tag_engine_preferences::sketch_graph_flash_rescale, 2);
    // This bit belongs to no control on the page and has to survive when the page stores its own
    // bits beside it.
    set_preference(&tag_engine_preferences::sketch_graph_scale_hold, 0x10);
    set_preference(&tag_engine_preferences::sketch_graph_margin_factor, 1.5f);
    set_preference(&tag_engine_preferences::graph_exact_range, 1);
    auto *page = show(new wxPelgorGraphScaling(&host, host.frame));
    EXPECT_EQ(page->GetXDivisions()->GetValue(), 6);
    EXPECT_EQ(page->GetYDivisions()->GetValue(), 3);
    // the marked-time line is its own bit, apart from the line at 1
    EXPECT_TRUE(page->GetLineAtTime()->GetValue());
    EXPECT_FALSE(page->GetLineAtOne()->GetValue());
    EXPECT_FALSE(page->GetIncludeZero()->GetValue());
    EXPECT_TRUE(page->GetFlashRescale()->GetValue());
    EXPECT_EQ(page->GetMarginFactor()->GetValue(), wxS("1.500000"));
    EXPECT_TRUE(page->GetExactRanges()->GetValue());
    // showing stores nothing
    EXPECT_EQ(p.sketch_graph_flash_rescale, 2);

    // one change stores every control; bits the page does not show stay
    page->GetKeepScale()->SetValue(true);
    // SetValue sends no event, so this change is stored by the event of the other control below.
    // Finding both bits, 0x1 and 0x2, shows that one event stores the whole page.
    page->GetFixedScale()->SetValue(true);
    command(page->GetKeepScale(), wxEVT_CHECKBOX);
    EXPECT_EQ(p.sketch_graph_scale_hold, 0x10 | 0x1 | 0x2);
    EXPECT_EQ(p.sketch_graph_flash_rescale, 1);
    EXPECT_EQ(p.graph_marks, 0x4 | 0x80);

    // the margin field stores at every keystroke, its leading number or 0
    const struct {
        const char *text;
        float stored;
    } margins[] = {{"3.5x", 3.5f}, {"abc", 0.0f}, {" 0.25", 0.25f}, {"-1", -1.0f}, {"", 0.0f}};
    for (size_t i = 0; i < std::size(margins); i++) {
        // Unlike the check boxes, a text control sends its change event from SetValue, so no event
        // is sent by hand here.
        page->GetMarginFactor()->SetValue(wxString::FromUTF8(margins[i].text));
        EXPECT_EQ(p.sketch_graph_margin_factor, margins[i].stored) << "row " << i;
    }

    // another part of the program changed a value: the next showing has it
    set_preference(&tag_engine_preferences::grid_divisions_y, 9);
    // Without this refresh the page would still hold 3 for the y divisions, and the next stored
    // change would write that 3 over the 9.
    page->UpdateControls();
    EXPECT_EQ(page->GetYDivisions()->GetValue(), 9);
    page->GetRoundedRanges()->SetValue(true);
    command(page->GetRoundedRanges(), wxEVT_RADIOBUTTON);
    EXPECT_EQ(p.graph_exact_range, 0);
    EXPECT_EQ(p.grid_divisions_y, 9);
    page->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "graph_scaling_page.png");
}

TEST_F(GraphPages, ScalingFieldsChangeTheNextGraph)
{
    tag_model_settings *s = GetModelSettingsRecord(host.model);
    ASSERT_NE(s, nullptr);
    *settings_field<double>(s, settings_axis_start_byte) = 0;
    *settings_field<double>(s, settings_current_time_byte) = 5;
    *settings_field<double>(s, settings_axis_end_byte) = 10;
    auto *page = show(new wxPelgorGraphScaling(&host, host.frame));
    page->GetXDivisions()->SetValue(7);
    page->GetLineAtTime()->SetValue(true);
    // SetValue on a spin control sends no event. This one event stores the line check box set
    // above as well.
    wxSpinEvent spin(wxEVT_SPINCTRL, page->GetXDivisions()->GetId());
    spin.SetEventObject(page->GetXDivisions());
    page->GetXDivisions()->ProcessWindowEvent(spin);

    tag_strip_page graph{};
    // The options are built from the preferences after the event; taken earlier they would still
    // hold the old number of divisions.
    tag_graph_options options = graph_options_of(session_preferences(), 0);
    fill_strip_graph_page(host.model, &graph, &options, 0);
    EXPECT_EQ(graph.x_divisions, 7);
    // the marked time 5 halfway along 0 to 10
    EXPECT_EQ(graph.time_marker, 5000);
}

TEST_F(GraphPages, EditorShowsTheDefinitionAndEditsItsGrid)
{
    // Lines after a :VAR belong to that series, so the dataset *3 goes to Stock in row 0. The one
    // :STACK-FILL 3 both fills the stack field and checks the fill box.
    definitions(":GRAPH Levels\n:TITLE Stock levels\n:X-MIN 0.5\n:STACK-FILL 3\n:VAR Stock\n:DATASET *3\n:VAR Flow\n");
    auto *editor = new wxPelgorCustomGraphEditor(&host, host.frame);
    editor->LoadDefinition(wxS("Levels"), false);
    ASSERT_TRUE(editor->HasWorkingCopy());
    EXPECT_EQ(editor->GetTitleText()->GetValue(), wxS("Stock levels"));
    EXPECT_EQ(editor->GetXMinText()->GetValue(), wxS("0.5"));
    EXPECT_EQ(editor->GetStackText()->GetValue(), wxS("3"));
    EXPECT_TRUE(editor->GetFillCheck()->GetValue());
    // a stacked graph's stack fields are open; any other type closes them
    EXPECT_TRUE(editor->GetStackText()->IsEnabled());
    wxChoice *type = editor->GetTypeChoice();
    for (int item = 0; item < 5; item++) {
        // The choice's items stand in the order of the type values, which is why the item number
        // can be compared with type_stacked. Selecting by code sends no event, so the handler is
        // called by the next line.
        type->SetSelection(item);
        command(type, wxEVT_CHOICE);
        EXPECT_EQ(editor->GetStackText()->IsEnabled(), item == type_stacked) << "item " << item;
        EXPECT_EQ(editor->GetFillCheck()->IsEnabled(), item == type_stacked) << "item " << item;
    }

    wxGrid *grid = editor->GetSeriesGrid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(0, column_variable), wxS("Stock"));
    EXPECT_EQ(grid->GetCellValue(0, column_dataset), wxS("*3"));
    // the scale column toggles; a click elsewhere does not move the cursor
    EXPECT_EQ(grid->GetCellValue(1, column_new_scale), wxS("1"));
    // Clicked twice, so the cell is back at its first value for the steps that follow.
    grid_click(grid, 1, column_new_scale);
    EXPECT_EQ(grid->GetCellValue(1, column_new_scale), wxS("0"));
    grid_click(grid, 1, column_new_scale);
    EXPECT_EQ(grid->GetCellValue(1, column_new_scale), wxS("1"));
    grid->SetGridCursor(0, column_label);
    grid_click(grid, 1, column_units);
    // The cursor was put on row 0 and the click was on row 1; a handler that moved the cursor
    // itself would show here.
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    // the pick column's button: a cancel keeps the variable, a choice replaces it
    SetVariablePickerForTest([](int, const wxString &) { return wxString(); });
    grid_click(grid, 1, column_pick);
    EXPECT_EQ(grid->GetCellValue(1, column_variable), wxS("Flow"));
    // Answers Rate just when it is handed the cell's present variable, so the check below also
    // proves that the picker starts from Flow.
    SetVariablePickerForTest([](int, const wxString &initial) { return initial == wxS("Flow") ? wxS("Rate") : wxS("?"); });
    grid_click(grid, 1, column_pick);
    EXPECT_EQ(grid->GetCellValue(1, column_variable), wxS("Rate"));

    editor->SetSize(editor->FromDIP(wxSize(760, 640)));
    editor->Show();
    save_screenshot(editor, "custom_graph_editor.png");
    editor->Destroy();
}

TEST_F(GraphPages, EditorOpensNoTableAndStoresNothingWithoutACopy)
{
    definitions(":TABLE Numbers\n:VAR Stock\n");
    std::string before = set_text();
    // The empty answer changes nothing, so the callback simply presses OK. It is queued before
    // LoadDefinition but runs inside ShowModal.
    answer_editor([](wxPelgorCustomGraphEditor *) {});
    wxPelgorCustomGraphEditor editor(&host, host.frame);
    editor.LoadDefinition(wxS("Numbers"), false);
    EXPECT_FALSE(editor.HasWorkingCopy());
    // OK is accepted even with no working copy; the set's unchanged text below shows that nothing
    // was written.
    EXPECT_EQ(editor.ShowModal(), wxPelgorCustomGraphEditor::accepted);
    EXPECT_EQ(set_text(), before);
}

TEST_F(GraphPages, PaneAddsACustomGraphThatTheModelSavesAndShows)
{
    make_run("base");
    // The definition names no run, so the windows take their values from the runs on display.
    ASSERT_TRUE(host.ToggleDisplayRun(wxS("base.ydfx")));
    definitions(":GRAPH Rates\n:VAR Rate\n\n:TABLE Numbers\n:VAR Stock\n");
    auto *pane = show(new wxPelgorCustomGraphControlPanelPane(&host, host.frame));
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("Rates"), wxS("Numbers")}));
    EXPECT_EQ(pane->GetSetChoice()->GetSelection(), 0);
    EXPECT_FALSE(pane->GetActionsBar()->GetToolEnabled(wxPelgorCustomGraphControlPanelPane::tool_record));

    // Add opens the editor on a new definition; OK stores it in the model's set
    answer_editor([](wxPelgorCustomGraphEditor *editor) {
        // A space typed in the name becomes an underscore in the stored definition, while the
        // title keeps its space.
        editor->GetNameText()->SetValue(wxS("Stock graph"));
        editor->GetTitleText()->SetValue(wxS("The stock"));
        click(editor->GetAddRowButton());
        // Setting a cell by code sends no grid event, so OK has to take the values from the grid
        // itself.
        editor->GetSeriesGrid()->SetCellValue(0, column_variable, wxS("Stock"));
        editor->GetSeriesGrid()->SetCellValue(0, column_units, wxS("widgets"));
    });
    // Returns after the editor has closed, because the modal loop runs inside the handler. The
    // list can be checked right away.
    tool(pane, wxPelgorCustomGraphControlPanelPane::tool_add);
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("Rates"), wxS("Numbers"), wxS("Stock_graph")}));
    // the model changed: the window counts it as modified
    EXPECT_EQ(host.undoPoints.size(), 1u);
    std::string path = temp.file("saved.mdl");
    ASSERT_EQ(write_model_text(host.model, path.c_str(), 0, 0, 0), 1);
    std::ifstream in(path);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // :SCALE is written although the test sets no scale cell: that is what a newly added row
    // starts with.
    EXPECT_NE(saved.find(":GRAPH Stock_graph\n:TITLE The stock\n:SCALE\n:VAR Stock\n:UNITS widgets\n"),
              std::string::npos)
        << saved.substr(saved.find("///---"));

    // Copy edits a copy under a new name; the original stays
    select(pane, wxS("Stock_graph"));
    // The proposed name is the original with _0 added, which keeps the two definitions apart in
    // the set.
    answer_editor([](wxPelgorCustomGraphEditor *editor) {
        EXPECT_EQ(editor->GetNameText()->GetValue(), wxS("Stock_graph_0"));
    });
    tool(pane, wxPelgorCustomGraphControlPanelPane::tool_copy);
    EXPECT_EQ(pane->GetListedNames().size(), 4u);

    // Show makes a graph window of the run's values: the stock grows by a tenth a month
    select(pane, wxS("Stock_graph"));
    // The cast checks the kind of window as well: a table window would give null here.
    auto *window = dynamic_cast<wxPelgorGraphWindow *>(pane->ShowDefinition());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetTitle().EndsWith(wxS("The stock")));
    ASSERT_EQ(window->graphWidget->series.size(), 1u);
    const GraphSeries &s = window->graphWidget->series[0];
    // One value for each month from 0 to 10.
    ASSERT_EQ(s.y.size(), 11u);
    EXPECT_FLOAT_EQ(static_cast<float>(s.y[0]), 100.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(s.y[1]), 110.0f);
    EXPECT_EQ(s.units, wxS("widgets"));
    // The new window stands last in the shared list, which is also how TearDown finds it to
    // destroy it.
    EXPECT_EQ(get_output_windows_list().back(), window);
    pane->SetSize(wxSize(880, 560));
    save_screenshot(host.frame, "custom_graphs_page.png");
    window->SetSize(window->FromDIP(wxSize(600, 420)));
    save_screenshot(window, "custom_graph_window.png");
}

TEST_F(GraphPages, PaneShowsCustomTablesAndBarGraphsInWindows)
{
    make_run("base");
    ASSERT_TRUE(host.ToggleDisplayRun(wxS("base.ydfx")));
    // The :COMLINE stands between two variables and must keep that place as a row. The part after
    // the bar in Rate|growth is the label shown in place of the variable and run names.
    definitions(":TABLE Numbers\n:VAR Stock\n:COMLINE note\n:VAR Rate|growth\n\n"
                ":BAR-GRAPH Bars\n:BAR-TIME 2\n:VAR Stock\n");
    auto *pane = show(new wxPelgorCustomGraphControlPanelPane(&host, host.frame));
    ASSERT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("Numbers"), wxS("Bars")}));

    select(pane, wxS("Numbers"));
    auto *table = dynamic_cast<wxPelgorTableWindow *>(pane->ShowDefinition());
    ASSERT_NE(table, nullptr) << "a table opens a table window";
    EXPECT_TRUE(table->GetTitle().EndsWith(wxS("| Numbers")));
    wxPelgorTableWidget *rows = table->tableWidget;
    // Two variables and the comment line: a comment takes up a series of its own, so the index of
    // each later row counts it.
    ASSERT_EQ(rows->series.size(), 3u);
    EXPECT_EQ(rows->SeriesLabel(0), wxS("Stock : base"));
    EXPECT_EQ(rows->SeriesLabel(1), wxS("note")) << "a comment row";
    EXPECT_EQ(rows->SeriesLabel(2), wxS("growth")) << "the entry's own label";
    EXPECT_EQ(rows->CellText(0, 0), wxS("100"));
    EXPECT_EQ(rows->CellText(0, 1), wxS("110"));
    EXPECT_EQ(get_output_windows_list().back(), table);
    save_screenshot(table, "custom_table_window.png");

    select(pane, wxS("Bars"));
    auto *bars = dynamic_cast<wxPelgorGraphWindow *>(pane->ShowDefinition());
    ASSERT_NE(bars, nullptr) << "a bar graph opens a graph window";
    EXPECT_EQ(bars->graphWidget->outputKind, static_cast<uint32_t>(output_bar_graph));
    ASSERT_EQ(bars->graphWidget->series.size(), 1u);
    const GraphSeries &bar = bars->graphWidget->series[0];
    ASSERT_EQ(bar.y.size(), 1u);
    // The bar holds a single value, the one at time 2: 100 * 1.1 * 1.1 = 121.
    EXPECT_FLOAT_EQ(static_cast<float>(bar.y[0]), 121.0f) << "the stock at the bar time";
    bars->SetSize(bars->FromDIP(wxSize(600, 420)));
    save_screenshot(bars, "custom_bar_graph_window.png");
}

TEST_F(GraphPages, PaneReordersAndSwitchesToADefinitionFile)
{
    definitions(":GRAPH A\n:VAR Stock\n\n:GRAPH B\n:VAR Flow\n\n:GRAPH C\n:VAR Rate\n");
    auto *pane = show(new wxPelgorCustomGraphControlPanelPane(&host, host.frame));
    wxTreeCtrl *tree = pane->GetTree();
    // Items are looked up by name at each use, so no id is kept across a refill that deletes the
    // old items. An unknown name gives an invalid id.
    auto item = [&](const wxString &name) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
             i = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(i) == name) return i;
        return wxTreeItemId();
    };
    // C dropped on A goes first; the set's order follows and a refill shows it again
    EXPECT_TRUE(pane->MoveDefinition(item(wxS("C")), item(wxS("A"))));
    EXPECT_EQ(host.undoPoints.size(), 1u);
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("C"), wxS("A"), wxS("B")}));
    // The refill reads the set again, so an order changed merely in the tree would be lost here.
    pane->PopulateGraphList();
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("C"), wxS("A"), wxS("B")}));
    EXPECT_EQ(set_text().substr(0, 8), ":GRAPH C");
    // Dropping an item on itself is refused and adds no undo point, so the count below stays at 1.
    EXPECT_FALSE(pane->MoveDefinition(item(wxS("B")), item(wxS("B"))));
    EXPECT_EQ(host.undoPoints.size(), 1u);

    // a definition file becomes the current set and the choice names it; item 0 goes back
    std::string file = temp.file("more.ygd");
    std::ofstream(file) << ":GRAPH Outside\n:VAR Stock\n";
    ASSERT_TRUE(pane->OpenGraphFile(wxString::FromUTF8(file)));
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("Outside")}));
    wxChoice *sets = pane->GetSetChoice();
    // Item 0 is the model's set and item 1 the opened file.
    ASSERT_EQ(sets->GetCount(), 2u);
    EXPECT_EQ(sets->GetSelection(), 1);
    EXPECT_TRUE(sets->GetString(1).EndsWith(wxS("more.ygd")));
    // Selecting by code sends no event; the command on the next line is what makes the pane switch
    // sets.
    sets->SetSelection(0);
    command(sets, wxEVT_CHOICE);
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("C"), wxS("A"), wxS("B")}));
    sets->SetSelection(1);
    command(sets, wxEVT_CHOICE);
    EXPECT_EQ(pane->GetListedNames(), (std::vector<wxString>{wxS("Outside")}));
    release_graph_set(model_graph_set_index(host.model));
}

TEST_F(GraphPages, ButtonCellsLookAlikeSelectedOrNot)
{
    auto *grid = new wxGrid(host.frame, wxID_ANY);
    grid->CreateGrid(1, 1);
    show(grid);
    wxPelgorGridButtonRenderer renderer(wxS("Choose"));
    // The attribute comes with a reference that the caller owns, released by the DecRef at the end
    // of the test.
    wxGridCellAttr *attr = grid->GetOrCreateCellAttr(0, 0);
    // Draws on a fresh white bitmap each time, so two pictures differ just where the renderer drew
    // differently.
    auto draw = [&](wxGridCellRenderer &r, bool selected) {
        wxBitmap bitmap(80, 30);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        r.Draw(*grid, *attr, dc, wxRect(2, 2, 75, 25), 0, 0, selected);
        // The bitmap has to be released from the drawing context before it is converted.
        dc.SelectObject(wxNullBitmap);
        wxImage image = bitmap.ConvertToImage();
        // The length is given because the pixels may contain zero bytes, which would end a plain C
        // string. With three bytes a pixel and 80 pixels a row, pixel (x, y) starts at (y * 80 +
        // x) * 3.
        return std::string(reinterpret_cast<const char *>(image.GetData()), 80 * 30 * 3);
    };
    const std::string plain = draw(renderer, false);
    EXPECT_EQ(draw(renderer, true), plain);
    // the bottom edge is dark, the face is not
    EXPECT_EQ(static_cast<unsigned char>(plain[(26 * 80 + 40) * 3]), 0);
    EXPECT_NE(static_cast<unsigned char>(plain[(4 * 80 + 4) * 3]), 0);
    // No bitmap is selected into this context; the expected size is the same for an empty label
    // and for one wider than the cell.
    wxMemoryDC dc;
    for (const char *label : {"", "a much longer label than the cell"}) {
        wxPelgorGridButtonRenderer sized(wxString::FromUTF8(label));
        EXPECT_EQ(sized.GetBestSize(*grid, *attr, dc, 0, 0), wxSize(75, 25)) << label;
    }
    // The clone must carry the label over, as it has to draw the same picture. It is reference
    // counted, so it is given up with DecRef and not deleted.
    wxGridCellRenderer *clone = renderer.Clone();
    EXPECT_EQ(static_cast<wxPelgorGridButtonRenderer *>(clone)->GetLabel(), wxS("Choose"));
    EXPECT_EQ(draw(*clone, false), plain);
    clone->DecRef();
    attr->DecRef();
}

}  // namespace
