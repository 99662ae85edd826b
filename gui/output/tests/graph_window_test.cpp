// The legend's layout and hidden rows, and the graph window: its option menu, the log
// toggle with UpdateMenuChecks, keeping, closing by Delete, pictures and where it opens.
#include <set>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_options.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/picture_export.h"
#include "gui/output/tests/graph_window_support.h"
#include "gui/output/wxPelgorSelectableLabel.h"

namespace {

using namespace graph_window_test;

// Puts n series into one graph "g", each a line from (0, i) to (10, i+1) with a label and palette
// index of its own. The number is padded to two digits, which keeps the labels about equally wide
// for the column tests.
std::vector<GraphSeries> rows_of_series(int n)
{
    std::vector<GraphSeries> list;
    for (int i = 0; i < n; i++)
        list.push_back(make_series("g", wxString::Format(wxS("Series %02d"), i).utf8_str(), "", {0, 10},
                                   {static_cast<double>(i), static_cast<double>(i + 1)}, i));
    return list;
}

// Sends a menu command as if the item had been chosen. ProcessEvent runs the handlers before it
// returns, so callers can check the effect on the next line. The checked state travels in the
// event's integer, and the tick of the menu item itself is not touched here.
void send_command(wxWindow *window, int id, bool checked = false)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(checked ? 1 : 0);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Lays the legend out for a pane width of columns_room columns of its widest row (and a
// bit), and returns its labels' distinct columns and lines.
void lay_out(wxPelgorLegend *legend, double columns_room, size_t *columns, size_t *lines)
{
    // Starts at 1, so a legend without rows still gives a positive width. A row is its colour key,
    // scaled like the widget, plus its check box and its label.
    int c = 1;
    for (size_t i = 0; i < legend->labels.size(); i++)
        c = std::max(c, static_cast<int>(legend->keyWidth * legend->widget->scale + legend->checkBoxes[i]->GetSize().x +
                                         legend->labels[i]->GetSize().x));
    // The new size is carried by the event alone; the pane itself is not resized. That makes the
    // result depend on the measured row width and not on the window around it.
    wxSizeEvent event(wxSize(static_cast<int>(c * columns_room), 200), legend->GetId());
    event.SetEventObject(legend);
    legend->GetEventHandler()->ProcessEvent(event);
    // Sets drop repeated coordinates, so their sizes are the numbers of distinct columns and
    // lines.
    std::set<int> xs, ys;
    for (wxPelgorSelectableLabel *label : legend->labels) {
        xs.insert(label->GetPosition().x);
        ys.insert(label->GetPosition().y);
    }
    *columns = xs.size();
    *lines = ys.size();
}

// The window as the screen shows it, for a look at the layout.
void save_screenshot(wxWindow *window, const char *name)
{
    // Refresh marks the window as dirty and Update paints it at once; the events are then pumped
    // so that the screen has caught up before it is copied.
    window->Refresh();
    window->Update();
    pump_events();
    // Screen coordinates and the full window size, so the frame is in the picture too.
    wxRect area(window->GetScreenPosition(), window->GetSize());
    wxBitmap shot(area.width, area.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    // The bitmap has to be released by the memory DC before it is used elsewhere, here for saving.
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR) + wxS("/") + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG);
}

TEST(LegendLayout, ColumnsAndRows)
{
    // The inputs are the number of entries, the pane width and the column width; cols and rows are
    // the expected grid. In row 2, 620/150 leaves room for 4 columns, so 5 entries need 2 lines,
    // and at 2 lines a column those 5 fill just 3 columns. No entries give 0 columns but still 1
    // line.
    struct row {
        int n, entries, width, column;
        int cols, rows;
    } rows[] = {
        {1, 12, 500, 150, 3, 4},  // 12 rows, room for 3 columns: 4 lines
        {2, 5, 620, 150, 3, 2},   // room for 4, but 2 lines hold 5 rows in 3 columns
        {3, 3, 100, 150, 1, 3},   // narrower than a row: one column
        {4, 0, 500, 150, 0, 1},
    };
    for (const row &r : rows) {
        int cols = 0, lines = 0;
        wxPelgorLegend::GridOf(r.entries, r.width, r.column, &cols, &lines);
        EXPECT_EQ(cols, r.cols) << "row " << r.n;
        EXPECT_EQ(lines, r.rows) << "row " << r.n;
    }
}

TEST_F(GraphWindows, LegendRowsFillColumnByColumn)
{
    wxPelgorGraphWindow *window = show_graph_window(rows_of_series(12), wxSize(900, 500));
    wxPelgorLegend *legend = window->graphWidget->legend;
    ASSERT_EQ(legend->labels.size(), 12u);
    size_t columns = 0, lines = 0;
    // The half column to spare keeps small margins from costing a column: 3 fit, and 12 rows over
    // 3 columns make 4 lines.
    lay_out(legend, 3.5, &columns, &lines);
    EXPECT_EQ(columns, 3u);
    EXPECT_EQ(lines, 4u);
    // row 4 starts the second column
    EXPECT_EQ(legend->labels[4]->GetPosition().y, legend->labels[0]->GetPosition().y);
    // With 4 lines, rows 0 to 3 fill the first column, so row 4 stands level with row 0 and to the
    // right of row 3. Filling line by line would put row 4 on the second line instead.
    EXPECT_GT(legend->labels[4]->GetPosition().x, legend->labels[3]->GetPosition().x);
    // the pane shows at most four and a half rows
    EXPECT_LE(legend->lastHeight, static_cast<int>(4.5 * legend->labels[0]->GetSize().y));
    window->SetClientSize(600, 420);
    // A resize can reach the window late, so it gets several rounds of events before the picture
    // is taken.
    for (int i = 0; i < 20; i++) {
        pump_events();
        wxMilliSleep(20);
    }
    save_screenshot(window, "legend12.png");

    wxPelgorGraphWindow *five = show_graph_window(rows_of_series(5), wxSize(900, 500));
    // The same shape as row 2 of the table above: there is room for 4 columns, but 5 rows on 2
    // lines use 3.
    lay_out(five->graphWidget->legend, 4.2, &columns, &lines);
    EXPECT_EQ(columns, 3u);
    EXPECT_EQ(lines, 2u);
}

TEST_F(GraphWindows, AnUncheckedRowLeavesThePicture)
{
    std::vector<GraphSeries> list = {make_series("g", "Red", "", {0, 5, 10}, {0, 8, 3}, 0),
                                     make_series("g", "Other", "", {0, 5, 10}, {4, 2, 9}, 1)};
    wxPelgorGraphWindow *window = show_graph_window(list);
    wxPelgorGraphWidget *widget = window->graphWidget;
    const wxColour red = GetPaletteColour(0);
    int before = count_colour(window->RenderPicture().ConvertToImage(), red);
    // Makes sure that the red line was drawn at all, as the comparison with a tenth of this count
    // below would otherwise mean little.
    EXPECT_GT(before, 100);
    std::vector<double> range = {widget->graphs[0]->xMin, widget->graphs[0]->xMax};
    wxCheckBox *check = widget->legend->checkBoxes[0];
    // SetValue changes the box without sending an event, so the click's event is built and sent by
    // hand afterwards.
    check->SetValue(false);
    wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
    event.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(widget->IsSeriesShown(0));
    // Less than a tenth and not zero, because count_colour accepts a difference of up to 39 in
    // each channel and may match other pixels.
    EXPECT_LT(count_colour(window->RenderPicture().ConvertToImage(), red), before / 10);
    EXPECT_EQ(range, (std::vector<double>{widget->graphs[0]->xMin, widget->graphs[0]->xMax}));  // ranges stay
    // the state survives a rebuild; inverting shows it again and hides the other
    widget->RebuildGraph();
    EXPECT_FALSE(widget->legend->shownRows[0]);
    // The rows go from hidden, shown to shown, hidden, and the check box has to follow the stored
    // state.
    send_command(window, id_graph_invert_rows);
    EXPECT_EQ(widget->legend->shownRows, (std::vector<bool>{true, false}));
    EXPECT_TRUE(widget->legend->checkBoxes[0]->GetValue());
    // a colour of its own would make the toolkit draw the box without its tick
    widget->SetSelected(true);
    widget->SetSelected(false);
    for (wxCheckBox *box : widget->legend->checkBoxes) EXPECT_FALSE(box->UseBgCol());
}

TEST_F(GraphWindows, LogToggleSwitchesEveryAxisAndTheMenuFollows)
{
    // Different units put the two series on separate Y axes of the same graph, which lets one axis
    // be switched without the other.
    std::vector<GraphSeries> list = {make_series("g", "A", "people", {0, 1, 2}, {1, 10, 100}, 0),
                                     make_series("g", "B", "money", {0, 1, 2}, {5, 50, 500}, 1)};
    wxPelgorGraphWindow *window = show_graph_window(list);
    wxPelgorGraphWidget *widget = window->graphWidget;
    wxMenuItem *item = window->GetMenuBar()->FindItem(id_graph_log_axes);
    // An assertion and not an expectation, since the item is dereferenced from here on.
    ASSERT_TRUE(item);
    ASSERT_EQ(widget->graphs[0]->yAxes.size(), 2u);
    EXPECT_FALSE(item->IsChecked());
    widget->graphs[0]->ToggleLogScale(1);  // the axis menu of the control: one axis
    EXPECT_TRUE(widget->graphs[0]->yAxes[1].logScale);
    // One logarithmic axis out of two is enough to tick the item.
    EXPECT_TRUE(item->IsChecked());  // the control asked the window to update its checks
    // Unticking clears the flag on both series, although just one axis had been switched.
    send_command(window, id_graph_log_axes, false);
    EXPECT_FALSE(widget->series[0].logScale || widget->series[1].logScale);
    window->UpdateMenuChecks();
    EXPECT_FALSE(item->IsChecked());
    send_command(window, id_graph_log_axes, true);
    EXPECT_TRUE(widget->series[0].logScale && widget->series[1].logScale);
    EXPECT_TRUE(widget->graphs[0]->yAxes[0].logScale && widget->graphs[0]->yAxes[1].logScale);
}

TEST_F(GraphWindows, OptionsAndSharedOptionsReachEveryWindow)
{
    wxPelgorGraphWindow *first = show_graph_window(rows_of_series(2));
    wxPelgorGraphWindow *second = show_graph_window(rows_of_series(2));
    // Markers belong to the widget of one window, so the second window must not change. Autozero
    // below is a global option shared by both.
    send_command(first, id_graph_markers, true);
    EXPECT_TRUE(first->graphWidget->showMarkers);
    EXPECT_FALSE(second->graphWidget->showMarkers);
    // Kept so that it can be put back at the end of this part; the option is global and would
    // otherwise leak into later tests.
    const bool autozero = GraphOption_Autozero;
    // The tick is the inverse of the option, so sending the current value as the tick flips it.
    // With the option true, a ticked item turns it false; the command is a real change from either
    // start.
    send_command(first, id_graph_autozero, autozero);  // checked means zero always in
    EXPECT_EQ(GraphOption_Autozero, !autozero);
    // Nothing here asks the second window to update its checks, so the command itself has to reach
    // the other open windows.
    EXPECT_EQ(second->GetMenuBar()->FindItem(id_graph_autozero)->IsChecked(), !GraphOption_Autozero);
    GraphOption_Autozero = autozero;
    // a bar graph offers no cumulation, areas or markers
    second->graphWidget->outputKind = output_bar_graph;
    // The output kind is set directly and without a rebuild; the menu is brought in line by this
    // call.
    second->UpdateMenuChecks();
    EXPECT_FALSE(second->GetMenuBar()->IsEnabled(id_graph_cumulative));
    EXPECT_FALSE(second->GetMenuBar()->IsEnabled(id_graph_markers));
    EXPECT_TRUE(second->GetMenuBar()->IsEnabled(id_graph_stacked));
    // hiding the legend leaves the graphs the whole widget
    send_command(first, id_graph_legend, false);
    // Hiding the legend removes the split, and showing it again has to bring back both rows.
    EXPECT_FALSE(first->graphWidget->splitter->IsSplit());
    send_command(first, id_graph_legend, true);
    EXPECT_TRUE(first->graphWidget->splitter->IsSplit());
    EXPECT_EQ(first->graphWidget->legend->labels.size(), 2u);
}

TEST_F(GraphWindows, ZoomInThenOutGivesTheRangesBackOnEveryGraph)
{
    std::vector<GraphSeries> list = {make_series("a", "A", "", {0, 10}, {0, 100}), make_series("b", "B", "", {0, 10}, {5, 50})};
    wxPelgorGraphWindow *window = show_graph_window(list);
    // Four numbers per graph, so before[4] and before[5] are the X range of the second graph.
    // Checking that graph shows that zooming is not limited to the first.
    std::vector<double> before;
    for (wxPelgorGraph *graph : window->graphWidget->graphs)
        before.insert(before.end(), {graph->xMin, graph->xMax, graph->yAxes[0].min, graph->yAxes[0].max});
    send_command(window, id_graph_zoom_in);
    EXPECT_LT(window->graphWidget->graphs[1]->xMax - window->graphWidget->graphs[1]->xMin, before[5] - before[4]);
    send_command(window, id_graph_zoom_out);
    std::vector<double> after;
    for (wxPelgorGraph *graph : window->graphWidget->graphs)
        after.insert(after.end(), {graph->xMin, graph->xMax, graph->yAxes[0].min, graph->yAxes[0].max});
    ASSERT_EQ(after.size(), before.size());
    // A small tolerance, because scaling a range down and up again can leave rounding in the last
    // digits.
    for (size_t i = 0; i < before.size(); i++) EXPECT_NEAR(after[i], before[i], 1e-9) << i;
}

TEST_F(GraphWindows, PointingAtALegendRowHighlightsItsSeries)
{
    wxPelgorGraphWindow *window = show_graph_window(rows_of_series(3));
    wxPelgorLegend *legend = window->graphWidget->legend;
    wxMouseEvent motion(wxEVT_MOTION);
    // Three pixels inside the label, so the point is on the row and not on its edge. The handler
    // is called directly, which leaves the real mouse pointer out of the test.
    motion.SetPosition(legend->labels[2]->GetPosition() + wxPoint(3, 3));
    legend->OnMouseMotion(motion);
    EXPECT_EQ(legend->highlightedRow, 2);
    // A point outside every row has to clear the highlight, and -1 stands for no row.
    motion.SetPosition(wxPoint(-50, -50));
    legend->OnMouseMotion(motion);
    EXPECT_EQ(legend->highlightedRow, -1);
}

TEST_F(GraphWindows, FitToGraphTakesTheGraphsSizeUpToTheLargest)
{
    wxPelgorGraphWindow *window = show_graph_window(rows_of_series(2));
    // The arguments are upper limits. With generous ones the window takes the size its content
    // asks for, and staying below 3000 shows that it does not simply grow to the limit.
    window->FitToGraph(3000, 3000);
    pump_events();
    wxSize fitted = window->GetClientSize();
    EXPECT_GE(fitted.x, 600);  // the one graph at its fitting size of 600 x 300
    EXPECT_GE(fitted.y, 300);
    EXPECT_LT(fitted.x, 3000);
    // Limits below the fitting size win, and the client area then matches them exactly.
    window->FitToGraph(200, 150);
    pump_events();
    EXPECT_EQ(window->GetClientSize(), wxSize(200, 150));
}

TEST_F(GraphWindows, DeleteClosesAnUnkeptWindowAndTheNextOpensWhereItWas)
{
    wxPelgorGraphWindow *window = show_graph_window(rows_of_series(1));
    // The command toggles: this first one marks the window as kept, and the same command further
    // down releases it again.
    send_command(window, id_output_keep_open);
    window->Raise();
    // Simulated keys go to whatever has the keyboard focus, so the window is raised and focused
    // before each key is sent.
    window->SetFocus();
    pump_events();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    pump_events();
    // The rest of the test goes on using this window, so it stops here if the window was closed.
    ASSERT_EQ(get_output_windows_list().size(), 1u);  // kept
    send_command(window, id_output_keep_open);
    // Taken before the key is sent, as the window pointer must not be used once the window has
    // closed.
    wxRect where = window->GetRect();
    window->Raise();
    window->SetFocus();
    pump_events();
    // Backspace closes an unkept window just as Delete does.
    keys.Char(WXK_BACK);
    // The key arrives through the system's event queue, so the closing is waited for, up to 50
    // rounds, and the loop ends as soon as the list is empty.
    for (int i = 0; i < 50 && !get_output_windows_list().empty(); i++) {
        pump_events();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(get_output_windows_list().empty());
    // Sizes are compared and positions are not; a window manager may shift a window when placing
    // it.
    EXPECT_EQ(wxPelgorGraphWindow::lastClosedRect.GetSize(), where.GetSize());
    wxPelgorGraphWindow *next = new wxPelgorGraphWindow(nullptr, nullptr, wxS("next"));
    output_window_append(next);
    EXPECT_EQ(next->GetSize(), where.GetSize());
}

TEST_F(GraphWindows, PictureIsTheClientAreaAtTheContentScale)
{
    std::vector<GraphSeries> list = rows_of_series(5);
    // A second graph with its own name, so the picture holds two graphs as well as the legend's
    // six rows.
    list.push_back(make_series("Second graph", "Flow", "units", {0, 2, 4, 6, 8, 10}, {3, 5, 4, 6, 2, 7}, 6));
    wxPelgorGraphWindow *window = show_graph_window(list, wxSize(500, 400));
    save_screenshot(window, "graph_window.png");
    wxBitmap picture = window->RenderPicture();
    double scale = window->GetContentScaleFactor();
    // The picture is in physical pixels: a client area of 500 x 400 at a content scale of 2 gives
    // 1000 x 800.
    EXPECT_EQ(picture.GetWidth(), static_cast<int>(window->GetClientSize().x * scale));
    EXPECT_EQ(picture.GetHeight(), static_cast<int>(window->GetClientSize().y * scale));
    // The right size alone would also fit a blank bitmap, so the colour of the second series has
    // to be found in it.
    EXPECT_GT(count_colour(picture.ConvertToImage(), GetPaletteColour(1)), 50);
    // a picture that cannot be written is told, not lost silently
    wxString error;
    // The folder does not exist, so writing has to fail; the export must both return false and
    // fill in the error text.
    EXPECT_FALSE(export_picture(wxS("/no such folder/g.png"), picture_format::png, window->GetClientSize(), 1.0,
                                [window](wxDC &dc) { window->graphWidget->DrawToDC(dc, false, false); }, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
