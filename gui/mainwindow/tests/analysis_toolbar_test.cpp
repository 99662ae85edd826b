// The analysis tool bar in a real main window under a private X server: its buttons and
// which of them are enabled, Shift making a tool sticky, sticky tools following the
// workbench variable, Control with a digit on the sketch, its menu, and the finders.
// Clicked tools are handed to a hook instead of being run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/menu.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_variable_list.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/analysis_tool_options.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

using namespace sketch_window_test;

// Opens a fresh main window on a two-variable model for each test and records the name of each
// tool the bar would run. Click and Key drive the bar and the sketch, then pump events so that the
// effects can be checked at once.
class AnalysisToolBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both a and b have equations, but only a is drawn, as object 1. A selection on the sketch
        // can therefore give a, while b has to be asked for by name.
        std::string text = std::string("{UTF-8}\na = 1 ~~|\nb = a ~~|\n") + control_lines + view_head +
                           "10,1,a,100,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" + sketch_end;
        frame = new wxPelgorTopWindow();
        panel = show_model(frame, folder.file("tools.mdl"), text);
        ASSERT_NE(panel, nullptr);
        bar = frame->GetAnalysisToolBar();
        ASSERT_NE(bar, nullptr);
        frame->UpdateCommandStates();
        // The hook is static and holds this fixture's address, so TearDown must clear it before
        // the fixture goes.
        wxPelgorTopWindow::SetAnalysisToolHookForTest([this](tag_hblk_head **tool) { ran.push_back(tool_name(tool)); });
    }
    void TearDown() override
    {
        wxPelgorTopWindow::SetAnalysisToolHookForTest(nullptr);
        wxPelgorTopWindow::SetPopupMenuHookForTest(nullptr);
        wxPelgorToolBar::SetShiftStateForTest(-1);
        // TearDown also runs when an assertion in SetUp failed, so frame is tested. Close leaves
        // the deletion to the event loop, hence the pumping.
        if (frame) {
            frame->Close(true);
            pump_events();
        }
    }
    void Click(int position, bool shift)
    {
        // The Shift state is forced on every click, so the real keyboard does not matter and an
        // earlier Shift click does not carry over.
        wxPelgorToolBar::SetShiftStateForTest(shift ? 1 : 0);
        bar->ClickTool(position);
        pump_events();
    }
    bool Sticky(int position) { return bar->IsItemSticky(bar->FindToolByIndex(position)); }
    void Key(int code)
    {
        // The key goes straight to the sketch panel, whatever has the focus, with Control marked
        // as held.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_controlDown = true;
        key.SetEventObject(panel);
        panel->ProcessWindowEvent(key);
        pump_events();
    }

    test_support::temp_folder folder{"toolbar"};
    wxPelgorTopWindow *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
    wxPelgorToolBar *bar = nullptr;
    std::vector<std::string> ran;
};

// Position and slot are different numbers: here the slot is twice the position, so Units Check at
// position 8 has slot 16. Click and FindToolByIndex take the position.
TEST_F(AnalysisToolBar, ButtonsFollowTheToolSetAndOnlyToolsWithWindowsAreEnabled)
{
    struct row {
        const char *name;
        int slot;
        bool enabled;
    };
    const std::vector<row> expect = {
        {"Graph", 0, true},        {"Causes Strip", 2, true}, {"Uses Strip", 4, true},
        {"Strip Graph", 6, true},  {"Causes Tree", 8, true}, {"Loops", 10, true},
        {"Document", 12, true},    {"Table", 14, true},       {"Units Check", 16, true},
        {"Runs Compare", 18, true}, {"Sensitivity to all", 20, true},
    };
    // A wrong count stops the test here, before the loop asks for positions the bar does not have.
    ASSERT_EQ(bar->GetToolCount(), expect.size());
    for (size_t i = 0; i < expect.size(); i++) {
        wxAuiToolBarItem *item = bar->FindToolByIndex(static_cast<int>(i));
        EXPECT_EQ(item->GetLabel().utf8_string(), expect[i].name) << i;
        EXPECT_EQ(item->GetShortHelp().utf8_string(), expect[i].name) << i;
        EXPECT_EQ(bar->GetItemSlot(item), expect[i].slot) << i;
        EXPECT_EQ(bar->GetToolEnabled(item->GetId()), expect[i].enabled) << expect[i].name;
        EXPECT_TRUE(item->GetBitmap().IsOk()) << expect[i].name;
    }
    // a disabled tool (here without a model) does not run; enabled, it does
    bar->UpdateToolStates(0);
    Click(10, false);
    EXPECT_TRUE(ran.empty());
    bar->UpdateToolStates(cond_model);
    Click(10, false);
    EXPECT_EQ(ran, std::vector<std::string>{"Sensitivity to all"});
    wxAuiPaneInfo &pane = frame->GetAuiManager().GetPane(bar);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(pane.caption.utf8_string(), "Analysis Tools");
}

TEST_F(AnalysisToolBar, ShiftMakesAToolStickyAndStickyToolsFollowTheWorkbenchVariable)
{
    Click(0, true);  // Shift: sticky, and it runs
    EXPECT_TRUE(Sticky(0));
    EXPECT_EQ(ran, (std::vector<std::string>{"Graph"}));
    Click(0, false);  // plain: runs, stays sticky
    EXPECT_TRUE(Sticky(0));
    EXPECT_EQ(ran.size(), 2u);
    Click(1, true);  // a second sticky tool
    EXPECT_EQ(ran.size(), 3u);

    // The list is emptied before each change of variable, so it holds just the runs that change
    // caused. The variable goes b, a, b, so each later call brings a real change.
    ran.clear();
    frame->SetWorkBenchVar(wxS("b"), false);
    EXPECT_EQ(ran, (std::vector<std::string>{"Graph", "Causes Strip"})) << "each sticky tool once, in bar order";

    ran.clear();
    Click(0, true);  // Shift on a sticky tool releases it without running it
    EXPECT_FALSE(Sticky(0));
    EXPECT_TRUE(ran.empty());
    frame->SetWorkBenchVar(wxS("a"), false);
    EXPECT_EQ(ran, (std::vector<std::string>{"Causes Strip"}));

    frame->RebuildAnalysisToolBar(false);  // a rebuild clears every sticky state
    EXPECT_FALSE(Sticky(1));
    ran.clear();
    frame->SetWorkBenchVar(wxS("b"), false);
    EXPECT_TRUE(ran.empty());
}

// Digit n clicks position n - 1, and 0 stands for ten: 5 gives position 4, Causes Tree, and 0
// gives position 9, Runs Compare. The eleventh tool has no digit.
TEST_F(AnalysisToolBar, ControlWithADigitOnTheSketchClicksATool)
{
    Key('1');
    Key('2');
    Key('0');  // the tenth tool
    Key('5');
    Key('9');
    EXPECT_EQ(ran, (std::vector<std::string>{"Graph", "Causes Strip", "Runs Compare", "Causes Tree", "Units Check"}));

    // the key asks the table at once, not the state the bar took at its last idle update
    ran.clear();
    // The added row refuses the command while the bar still holds its old enabled state, so only a
    // fresh look at the table can stop the key. With the row removed the same key works again.
    add_command_row_for_test({id_analysis_bar_tool, id_analysis_bar_tool, cond_never, 0, 0, 0, 0, menu_none, bar_none});
    Key('1');
    remove_command_rows_for_test();
    EXPECT_TRUE(ran.empty()) << "a tool its row refuses is not clicked by its key";
    Key('1');
    EXPECT_EQ(ran, std::vector<std::string>{"Graph"});
}

TEST_F(AnalysisToolBar, ToolsSeeTheVariablesSelectedOnTheSketch)
{
    std::vector<std::string> seen;
    // Replaces the recording hook with one that asks for the variables at the moment of the click,
    // passing b as the variable to fall back on. It refers to a local vector, so it is of use only
    // inside this test.
    wxPelgorTopWindow::SetAnalysisToolHookForTest([&](tag_hblk_head **) {
        std::string title;
        seen = tool_variable_list(frame->GetModel(), "b", tool_list_selected, &title, true, true);
    });
    panel->SelectOnly(1);  // the word of a
    Click(3, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    panel->SelectionClear();
    Click(3, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"b"})) << "nothing selected (not yet painted): the variable asked for";
}

TEST_F(AnalysisToolBar, RightClickMenuDocksTheBar)
{
    std::vector<std::pair<int, bool>> entries;
    // The hook takes the place of the open menu: it notes the entries with their enabled state,
    // then sends the dock command to the menu as a choice would.
    wxPelgorTopWindow::SetPopupMenuHookForTest([&](wxMenu *menu) {
        for (wxMenuItem *item : menu->GetMenuItems())
            if (!item->IsSeparator()) entries.emplace_back(item->GetId(), item->IsEnabled());
        wxCommandEvent dock(wxEVT_MENU, id_dock_analysis_top);
        menu->ProcessEvent(dock);
    });
    wxAuiToolBarEvent click(wxEVT_AUITOOLBAR_RIGHT_CLICK, bar->GetId());
    bar->ProcessWindowEvent(click);
    pump_events();
    EXPECT_EQ(entries, (std::vector<std::pair<int, bool>>{{6077, true},
                                                           {id_dock_analysis_left, true},
                                                           {id_dock_analysis_right, true},
                                                           {id_dock_analysis_top, true},
                                                           {id_dock_analysis_bottom, true},
                                                           {id_tool_options_entry, true},
                                                           {id_edit_tools_entry, true}}));
    // The bar starts at the left, as the first test checks, so finding it at the top shows that
    // the command was carried out.
    EXPECT_EQ(frame->GetAuiManager().GetPane(bar).dock_direction, wxAUI_DOCK_TOP);
}

// These functions are static, so the test needs no window and no fixture.
TEST(AnalysisToolBarTables, IconIdsAndFinders)
{
    // Most cells pack two numbers, the second shifted up by 16 bits: 144 | (30 << 16) is 1966224.
    // A negative cell is its own id, and a cell without an icon gives -1 and an empty file name.
    struct row {
        int64_t cell;
        int id;
        const char *file;
    };
    const std::vector<row> cases = {
        {-2000, -2000, "tornado-chart.svg"}, {144 | (30 << 16), 6229, "tree.svg"},
        {64, -1, ""},                        {2949216, -1, ""},
        {80 | (15 << 16), 6215, "line-chart.svg"}, {0 | (30 << 16), 6220, "strip_causes.svg"},
        {160 | (60 << 16), -1, ""},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        int id = wxPelgorToolBar::GetToolIconId(cases[i].cell);
        EXPECT_EQ(id, cases[i].id) << "row " << i + 1;
        EXPECT_EQ(wxPelgorToolBar::IconFileOfId(id).utf8_string(), cases[i].file) << "row " << i + 1;
    }
    tool_hnd found = nullptr;
    // The search ignores case and gives the tool's slot, 2, rather than its position on the bar,
    // 1.
    EXPECT_EQ(wxPelgorToolBar::FindAnalysisToolByName(wxS("CAUSES STRIP"), &found), 2);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(tool_name(found), "Causes Strip");
    tool_hnd untouched = nullptr;
    // A miss returns -1 and leaves the caller's pointer as it was.
    EXPECT_EQ(wxPelgorToolBar::FindAnalysisToolByName(wxS("no such tool"), &untouched), -1);
    EXPECT_EQ(untouched, nullptr);
    for (int n : {7, 8, 14, 15, 16, 17}) EXPECT_FALSE(wxPelgorToolBar::UsesWorkbenchVariable(n)) << n;
    for (int n : {0, 1, 2, 3, 5, 6, 13, 18}) EXPECT_TRUE(wxPelgorToolBar::UsesWorkbenchVariable(n)) << n;
}

}  // namespace
