// Graphs on the sketch in the running program (under a private X server): an output object
// naming the Graph tool gets its graph laid over the object instead of a window, drawn
// into copies and prints, and the flash graphs come with Show Behaviour and go without it. The live run's share is in
// embedded_live_graphs_test.cpp, a program of its own.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "engine/session/display_runs.h"
#include "engine/session/live_requests.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sketch/sketch_view.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/live_registry.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGrid.h"
#include "gui/output/wxPelgorTableWidget.h"
#include "gui/output/tests/memory_page.h"
#include "gui/output/wxPelgorPrintout.h"
#include "gui/mainwindow/tests/embedded_graphs_support.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/sketch/wxPelgorOutputWidget_WBTool.h"

namespace {

using namespace embedded_graphs;

TEST_F(EmbeddedGraphs, TheGraphToolsOutputLandsInItsObject)
{
    const size_t windows = get_output_windows_list().size();
    simulate(wxS("first"));
    simulate(wxS("second"));
    ASSERT_EQ(display_runs(), 2);
    // the Graph tool's object has a graph; a tool that does not exist gives nothing
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(panel()->GetEmbeddedWindows().count(unknown_tool_object), 0u);
    EXPECT_EQ(get_output_windows_list().size(), windows) << "no graph window opened";
    EXPECT_EQ(graph->GetParent(), panel());
    // one series per run, labelled with the bare run names
    ASSERT_EQ(graph->series.size(), 2u);
    EXPECT_EQ(graph->series[0].varName, wxS("second"));
    EXPECT_EQ(graph->series[1].varName, wxS("first"));
    EXPECT_EQ(graph->series[0].y.size(), 53u);
    // nothing follows a live run outside live mode
    EXPECT_TRUE(LiveDataOf(panel()).vars.count(wxS("Inventory")) == 0 ||
                LiveDataOf(panel()).vars.at(wxS("Inventory")).widgets.empty());

    // the window covers the object (x 400, y 480, half sizes 150 and 80) at zoom 1.5 but a
    // 2-pixel strip on its left and top
    tag_sketch_view *view = part_view(frame()->GetSketchSpecific());
    view_record(view)->zoom = 150;
    panel()->ResetVirtualSize();
    panel()->Scroll(0, 0);
    panel()->PositionEmbeddedWindow(graph_object, true);
    EXPECT_EQ(graph->GetPosition(), wxPoint(250 * 3 / 2 + 2, 400 * 3 / 2 + 2));
    EXPECT_EQ(graph->GetSize(), wxSize(448, 238));

    // with the lock tool the graph takes the mouse itself, with any other tool the sketch does
    frame()->PressSketchTool(sketch_tool_move);
    panel()->CreateEmbeddedGraphs(1, graph_object);
    ASSERT_NE(embedded_graph(graph_object), nullptr);
    EXPECT_TRUE(embedded_graph(graph_object)->GetPassMouseToParent());
    frame()->PressSketchTool(sketch_tool_lock);
    panel()->CreateEmbeddedGraphs(1, graph_object);
    ASSERT_NE(embedded_graph(graph_object), nullptr);
    EXPECT_FALSE(embedded_graph(graph_object)->GetPassMouseToParent());

    // a rebuild of one index leaves the others; destroying an index that has no window is harmless
    wxPelgorGraphWidget *kept = embedded_graph(graph_object);
    panel()->DestroyEmbeddedGraphs(1, unknown_tool_object);
    EXPECT_EQ(embedded_graph(graph_object), kept);
    panel()->DestroyEmbeddedGraphs(0, -1);
    EXPECT_TRUE(panel()->GetEmbeddedWindows().empty());
}

TEST_F(EmbeddedGraphs, AZoomReachesTheEmbeddedGraphOnceTheSketchIsLaidOut)
{
    simulate(wxS("first"));
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    ASSERT_NE(graph, nullptr);
    EXPECT_DOUBLE_EQ(graph->scale, 1.0);
    panel()->Zoom(2, wxDefaultPosition);
    const double zoom = panel()->GetZoom();
    EXPECT_NEAR(zoom, 1.21, 1e-9);
    // the zoom goes to the graph from a timer, not inside the zoom
    EXPECT_DOUBLE_EQ(graph->scale, 1.0);
    for (int i = 0; i < 50 && graph->scale != zoom; i++) {
        wxMilliSleep(10);
        wxYield();
    }
    EXPECT_DOUBLE_EQ(graph->scale, zoom);
    panel()->Zoom(0, wxDefaultPosition);
    EXPECT_DOUBLE_EQ(panel()->GetZoom(), 1.0);
}

TEST_F(EmbeddedGraphs, TheTableToolsOutputLandsInItsObject)
{
    const size_t windows = get_output_windows_list().size();
    simulate(wxS("first"));
    simulate(wxS("second"));
    wxPelgorTableWidget *table = embedded_table(table_object);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(get_output_windows_list().size(), windows) << "no table window opened";
    EXPECT_EQ(table->GetParent(), panel());
    EXPECT_TRUE(table->IsFlatLook());
    // the tool's face is missing on this system: the table still gets a font to show text in
    EXPECT_TRUE(table->tableFont.IsOk());
    EXPECT_GT(table->grid->GetDefaultRowSize(), table->tableFont.GetPixelSize().y);
    // the object's variable (not the workbench's) in both runs, newest first
    ASSERT_GE(table->series.size(), 2u);
    EXPECT_EQ(table->series[0].varName, wxS("Inventory : second"));
    EXPECT_EQ(table->series[1].varName, wxS("Inventory : first"));
    // a column a week: the stock after one week of 16ths towards 80 is 80 + 20 * (15/16)^4
    EXPECT_EQ(table->TimeLabel(1), wxS("1"));
    EXPECT_EQ(table->CellText(0, 1), wxS("95.4495"));
    EXPECT_EQ(table->CellText(1, 0), wxS("100"));

    // it covers the object (x 800, y 480, half sizes 100 and 60) but a 2-pixel strip
    view_record(part_view(frame()->GetSketchSpecific()))->zoom = 100;
    panel()->ResetVirtualSize();
    panel()->Scroll(0, 0);
    panel()->PositionEmbeddedWindow(table_object, true);
    EXPECT_EQ(table->GetPosition(), wxPoint(700 + 2, 420 + 2));
    EXPECT_EQ(table->GetSize(), wxSize(198, 118));
    // widened to the right, the object shows the first weeks' values
    tag_node_object *record = GetSketchNode(part_view(frame()->GetSketchSpecific()), table_object);
    record->x += 60, record->width += 160;
    panel()->PositionEmbeddedWindow(table_object, true);
    save_shot("sketch-table.png");
    record->x -= 60, record->width -= 160;

    // with the lock tool the table takes the mouse itself; a rebuild replaces it (the old
    // table is gone after it: count its series first)
    const size_t series_before = table->series.size();
    frame()->PressSketchTool(sketch_tool_lock);
    panel()->CreateEmbeddedGraphs(0, table_object);
    ASSERT_NE(embedded_table(table_object), nullptr);
    EXPECT_FALSE(embedded_table(table_object)->GetPassMouseToParent());
    EXPECT_EQ(embedded_table(table_object)->series.size(), series_before);
    EXPECT_EQ(get_output_windows_list().size(), windows);
}

TEST_F(EmbeddedGraphs, SwitchingToolsHandsTheMouseOfGraphsAndTablesOver)
{
    frame()->PressSketchTool(sketch_tool_lock);
    simulate(wxS("first"));
    wxPelgorGraphWidget *graph = embedded_graph(graph_object);
    wxPelgorTableWidget *table = embedded_table(table_object);
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(graph->GetPassMouseToParent());
    // the same windows follow every switch of the tool, as the user makes it on the bar
    const struct {
        int row, tool;
        bool pass;
    } switches[] = {{1, sketch_tool_move, true},
                    {2, sketch_tool_lock, false},
                    {3, sketch_tool_right_click, true},
                    {4, sketch_tool_lock, false},
                    {5, sketch_tool_io_button, true}};
    for (const auto &s : switches) {
        wxCommandEvent click(wxEVT_MENU, s.tool);
        panel()->OnSketchTool(click);
        ASSERT_EQ(embedded_graph(graph_object), graph) << "row " << s.row << ": the graph was not built again";
        ASSERT_EQ(embedded_table(table_object), table) << "row " << s.row;
        EXPECT_EQ(graph->GetPassMouseToParent(), s.pass) << "row " << s.row;
        EXPECT_EQ(table->GetPassMouseToParent(), s.pass) << "row " << s.row;
    }
}

TEST_F(EmbeddedGraphs, FlashGraphsComeWithShowBehaviourAndGo)
{
    simulate(wxS("first"));
    simulate(wxS("second"));
    EXPECT_TRUE(panel()->GetFlashGraphs().empty());
    command(id_show_behavior);
    std::map<int, FlashGraph> &flash = panel()->GetFlashGraphs();
    ASSERT_EQ(flash.size(), 3u);
    const FlashGraph &stock = flash.at(inventory_word);
    ASSERT_EQ(stock.series.size(), 2u);
    save_shot("livegraph-behaviour.png");
    EXPECT_EQ(stock.series[0].paletteIndex, 0);
    EXPECT_EQ(stock.series[1].paletteIndex, 1);
    // ranges cover the values: x over the 52 weeks, y at tick values around 80 to 100
    EXPECT_EQ(stock.xMin, 0);
    EXPECT_GE(stock.xMax, 52);
    EXPECT_LE(stock.yMin, 80);
    EXPECT_GE(stock.yMax, 100);

    // a flash colour shows on one drawing only
    wxBitmap picture(400, 300);
    wxMemoryDC memory(picture);
    wxGCDC dc(memory);
    const wxColour yellow(255, 255, 0);
    FlashGraph shown = stock;
    shown.flashColour = &yellow;
    tag_node_object word{};
    word.x = 100, word.y = 100, word.width = 60, word.height = 30;
    drawFlashGraph(dc, shown, &word, false, nullptr, false, nullptr);
    EXPECT_EQ(shown.flashColour, nullptr);
    memory.SelectObject(wxNullBitmap);
    wxImage image = picture.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(45, 125), image.GetGreen(45, 125), image.GetBlue(45, 125)), yellow);

    command(id_show_behavior);
    EXPECT_TRUE(panel()->GetFlashGraphs().empty());
}

// The dark pixels of image inside rect (image coordinates).
int dark_pixels(const wxImage &image, const wxRect &rect)
{
    int n = 0;
    for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, image.GetHeight()); y++)
        for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, image.GetWidth()); x++)
            n += image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
    return n;
}

// The pixels of image inside rect (image coordinates) that are of a curve's colour:
// coloured, not the white, greys and black of grounds and letters.
int curve_pixels(const wxImage &image, const wxRect &rect)
{
    int n = 0;
    for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, image.GetHeight()); y++)
        for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, image.GetWidth()); x++) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            n += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        }
    return n;
}

TEST_F(EmbeddedGraphs, NamesStayReadableOverTheirFlashGraphs)
{
    simulate(wxS("first"));
    command(id_show_behavior);
    ASSERT_EQ(panel()->GetFlashGraphs().count(production_word), 1u);
    const std::string path = folder.file("behaviour.png");
    ASSERT_TRUE(panel()->ExportPNG(wxString::FromUTF8(path.c_str())));
    wxImage picture(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    const wxRect area = panel()->GetSketchBounds();
    tag_sketch_view *view = part_view(frame()->GetSketchSpecific());
    // production (a constant rate: its curve is level across the middle of the box) and
    // shipments; each box 90 by 22 with its name in the middle
    for (int index : {production_word, shipments_word}) {
        const tag_node_object *word = GetSketchNode(view, index);
        ASSERT_NE(word, nullptr);
        const wxRect box(word->x - word->width - area.x, word->y - word->height - area.y, 2 * word->width,
                         2 * word->height);
        EXPECT_GE(curve_pixels(picture, box), 10) << "word " << index << ": the graph is drawn in the box";
        const wxRect name(word->x - 18 - area.x, word->y - 3 - area.y, 36, 6);
        EXPECT_EQ(curve_pixels(picture, name), 0) << "word " << index << ": no curve through the name";
        EXPECT_GT(dark_pixels(picture, name), 0) << "word " << index << ": the name is drawn";
    }
    save_shot("livegraph-names.png");
}

TEST_F(EmbeddedGraphs, PrintsAndCopiesDrawTheGraphAndLeaveNoBlankPage)
{
    simulate(wxS("first"));
    ASSERT_NE(embedded_graph(graph_object), nullptr);
    const tag_node_object *graph = GetSketchNode(part_view(frame()->GetSketchSpecific()), graph_object);
    // inside the graph's box: its title, axes, curve and frame
    auto inside_graph = [&](const wxRect &area) {
        return wxRect(graph->x - graph->width + 10 - area.x, graph->y - graph->height + 10 - area.y,
                      2 * graph->width - 20, 2 * graph->height - 20);
    };

    wxImage copy = panel()->RenderSelectionBitmap().ConvertToImage();
    EXPECT_GT(dark_pixels(copy, inside_graph(panel()->GetSelectionBounds())), 100) << "the copy holds the graph";

    // the table tool's object right of the graph prints its table; the missing tool's, right
    // of that, has no window and prints nothing: it takes no room on the pages
    const tag_node_object *table = GetSketchNode(part_view(frame()->GetSketchSpecific()), table_object);
    const tag_node_object *missing = GetSketchNode(part_view(frame()->GetSketchSpecific()), unknown_tool_object);
    wxRect printed = panel()->GetSelectionBounds(true);
    EXPECT_GE(printed.GetRight(), table->x + table->width);
    EXPECT_LT(printed.GetRight(), missing->x - missing->width);
    // wide enough to show what a drawing left beyond the printed area, up to the missing
    // tool's object
    wxBitmap bitmap(missing->x - missing->width - printed.x, printed.height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetLogicalOrigin(printed.x, printed.y);
        panel()->DrawForPrint(dc);
    }
    EXPECT_GT(dark_pixels(bitmap.ConvertToImage(), inside_graph(printed)), 100) << "the print holds the graph";
    // the table prints inside its box: its further columns stay out of the page
    const wxRect inside_table(table->x - table->width + 10 - printed.x, table->y - table->height + 4 - printed.y,
                              2 * table->width - 20, 2 * table->height - 8);
    EXPECT_GT(dark_pixels(bitmap.ConvertToImage(), inside_table), 50) << "the print holds the table";
    const wxRect right_of_table(table->x + table->width + 2 - printed.x, table->y - table->height - printed.y,
                                missing->x - missing->width - table->x - table->width - 4, 2 * table->height);
    EXPECT_EQ(dark_pixels(bitmap.ConvertToImage(), right_of_table), 0) << "nothing right of the table";

    // on a page of 254 by 203 mm the view takes one page
    wxPelgorPrintout printout(panel(), panel(), wxS("sketch"), true, printed, panel()->GetZoom());
    memory_page page;
    page.attach(printout);
    printout.OnPreparePrinting();
    EXPECT_EQ(printout.GetPageCount(), 1);
    EXPECT_TRUE(printout.OnPrintPage(1));
    page.image().SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/print-embedded-graph-page.png").c_str()),
                          wxBITMAP_TYPE_PNG);
}

}  // namespace
