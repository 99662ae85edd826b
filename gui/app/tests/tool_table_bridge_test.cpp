// The Table and Units Check tools in the running program (under a private X server): both
// are enabled on the analysis tool bar; the Table tool lists the workbench variable over
// the display runs in a window of its own, with dates for times when the model shows dates,
// a second run of the same tool adds rows marked new, also when the engine's call comes
// from a worker; the units check writes its report into a text window named after the tool.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/tool_registry.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app/tests/inventory_tool_fixture.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/wxPelgorTableWindow.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {

using namespace program_test;

std::string utf8(const wxString &s) { return std::string(s.utf8_str()); }

class ToolTableBridge : public InventoryToolFixture {
protected:
    // A new Table tool on the workbench variable alone, a column every 13 weeks, run once;
    // the caller frees it. Null when there is no Table tool.
    tool_hnd RunTable()
    {
        tool_hnd tool = tool_new(find_analysis_tool_type("Table"), nullptr);
        if (!tool) return nullptr;
        auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
        s->variable_choice = 2;
        s->column_interval = 13;
        run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
        run_pending_events();
        return tool;
    }
    // The one output window, a table window; null when there are others or none.
    static wxPelgorTableWindow *OnlyTableWindow()
    {
        const auto &windows = get_output_windows_list();
        return windows.size() == 1 ? dynamic_cast<wxPelgorTableWindow *>(windows[0]) : nullptr;
    }
};

TEST_F(ToolTableBridge, TableAndUnitsCheckAreEnabledOnTheToolBar)
{
    Open(InventoryText());
    wxPelgorToolBar *bar = frame()->GetAnalysisToolBar();
    ASSERT_TRUE(bar);
    int found = 0;
    for (const char *name : {"Table", "Units Check"}) {
        for (size_t i = 0; i < bar->GetToolCount(); i++) {
            wxAuiToolBarItem *item = bar->FindToolByIndex(static_cast<int>(i));
            if (utf8(item->GetLabel()) != name) continue;
            EXPECT_TRUE(bar->GetToolEnabled(item->GetId())) << name;
            found++;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST_F(ToolTableBridge, TableListsTheRunsAndTheSameToolAddsNewRows)
{
    Open(InventoryText());
    AddRun("first");
    AddRun("second");
    Workbench("Inventory");
    tool_hnd tool = RunTable();
    ASSERT_TRUE(tool);

    wxPelgorTableWindow *window = OnlyTableWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->GetTitle().StartsWith(GetMessageText(key_table_title_prefix))) << window->GetTitle();
    wxGrid *grid = window->tableWidget->grid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(utf8(grid->GetRowLabelValue(0)), "Inventory : first");
    EXPECT_EQ(utf8(grid->GetRowLabelValue(1)), "Inventory : second");
    EXPECT_EQ(grid->GetNumberCols(), 5);  // 0, 13, 26, 39, 52
    EXPECT_EQ(utf8(grid->GetCellValue(0, 0)), "100");

    // the engine's call from a worker waits for the main thread
    on_worker([&]() { run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()}); });
    run_pending_events();
    EXPECT_EQ(get_output_windows_list().size(), 1u) << "the same tool extends its window";
    EXPECT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(window->tableWidget->newDataFirstRow, 2);
    EXPECT_EQ(window->tableWidget->newDataEndRow, 4);

    tool_hnd other = tool_new(find_analysis_tool_type("Table"), nullptr);
    static_cast<tag_table_settings *>(tool_settings(other))->variable_choice = 2;
    run_analysis_tool(session_model(), other, nullptr, {session_preferences(), session_live_state()});
    run_pending_events();
    EXPECT_EQ(get_output_windows_list().size(), 2u) << "another tool opens its own window";
    tool_free(other);
    tool_free(tool);
}

TEST_F(ToolTableBridge, TableShowsTheModelsDatesAsItsGraphsDo)
{
    // the model shows its times as days from 1 January 2024
    Open(InventoryText() + "41:1\n36:YYYY-MM-DD\n37:2024\n38:1\n39:1\n40:4\n");
    AddRun("dated");
    Workbench("Inventory");
    tool_hnd tool = RunTable();
    ASSERT_TRUE(tool);
    wxPelgorTableWindow *window = OnlyTableWindow();
    ASSERT_TRUE(window);
    wxGrid *grid = window->tableWidget->grid;
    ASSERT_GE(grid->GetNumberCols(), 2);
    EXPECT_EQ(utf8(grid->GetColLabelValue(0)), "2024-01-01");
    EXPECT_EQ(utf8(grid->GetColLabelValue(1)), "2024-01-14");
    tool_free(tool);
}

TEST_F(ToolTableBridge, UnitsCheckWritesItsReportIntoATextWindow)
{
    std::string text = InventoryText();
    size_t at = text.find("shipping time = 4\n\t~\tWeek");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 25, "shipping time = 4\n\t~\t");
    Open(text);
    tool_hnd tool = tool_new(find_analysis_tool_type("Units Check"), nullptr);
    ASSERT_TRUE(tool);
    int quiet = get_quiet_messages();
    set_quiet_messages(1);  // the closing count would wait in a message box
    run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
    set_quiet_messages(quiet);
    run_pending_events();

    ASSERT_EQ(get_output_windows_list().size(), 1u);
    auto *window = dynamic_cast<wxPelgorTextWindow *>(get_output_windows_list()[0]);
    ASSERT_TRUE(window);
    EXPECT_EQ(utf8(window->GetTitle()), tool_name(tool));
    EXPECT_NE(window->GetText().Find(wxS("shipping time")), wxNOT_FOUND) << window->GetText();
    tool_free(tool);
}

}  // namespace
