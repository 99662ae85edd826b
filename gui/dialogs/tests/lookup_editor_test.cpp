// The lookup editor panel and its graph in real windows: points typed into the grid,
// added, deleted and dragged on the graph, the history, the clipboard forms, and the
// writes of the set-up and reference-mode modes into the model.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "gui/app/tests/native_windows.h"
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "engine/files/refmode_store.h"
#include "engine/model/constant_values.h"
#include "engine/model/lookup_edit.h"
#include "engine/session/session.h"
#include "engine/sim/tests/run_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/dialogs/wxPelgorLookupGraph.h"
#include "gui/dialogs/wxPelgorLookupEditorPointDialog.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/wxPelgorAxisEditMiniDialog.h"
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using P = std::vector<lookupPt>;

// Compares floats exactly, without a tolerance, so a point that went through text or a grid cell
// must come back as the same float. The size check comes first because the loop indexes b by a's
// length.
bool same(const P &a, const P &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Builds the points for a failure message. std::to_string prints six decimals, so 1e-7 appears as
// 0.000000, and two lists that same() tells apart can print alike.
std::string text_of(const P &points)
{
    std::string out;
    for (const lookupPt &p : points) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

// Handling one event can queue further ones, and a destroyed top-level window is deleted only once
// the event loop gets round to it. Several rounds let such chains finish before a test looks at
// the result.
void run_pending()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Runs a dialog modally while act does its part from a timer; the dialog's result.
int run_modal_point(wxDialog &dialog, const std::function<void()> &act)
{
    // ShowModal blocks until the dialog ends, so the timer has to be started before it and fires
    // inside the dialog's own event loop. act must end the dialog, otherwise this call does not
    // return.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { act(); });
    timer.StartOnce(150);
    return dialog.ShowModal();
}

// Answers the native message boxes shown while it lives with OK, and counts them.
class message_box_answers : public wxTimer {
public:
    // A message box blocks the code that shows it, but its event loop still delivers timer ticks,
    // so Notify runs while the box is up. Create the object before the call that is expected to
    // show a box, and keep it in a narrow scope so that it answers no later ones.
    message_box_answers() { Start(50); }
    ~message_box_answers() override { Stop(); }
    void Notify() override
    {
        native_windows::for_each_native_window("gtk_dialog_get_type", [&](void *dialog) {
            native_windows::respond_native_dialog(dialog, native_windows::response_ok);
            answered++;
            return true;
        });
    }
    int answered = 0;
};

// An owner that only records what the panel tells it. pending keeps the last points per slot, so a
// later write to the same slot replaces the earlier one, while undo_points counts calls. model
// must be set before a panel asks for it; the fixture's load_model does that for its own host.
class recording_host : public wxPelgorLookupEditorHost {
public:
    model_hnd model = nullptr;
    std::map<int64_t, P> pending;
    int undo_points = 0;
    std::vector<int> modes;
    model_hnd GetLookupModel() override { return model; }
    bool IsLookupLiveSimulationOn() override { return false; }
    void LookupUndoPoint(const wxString &) override { undo_points++; }
    void SetPendingLookupPoints(int64_t slot, const P &points) override { pending[slot] = points; }
    void OnLookupEditorModeChanged(int mode) override { modes.push_back(mode); }
};

// Fixture for the tests below. A test opens a panel in a frame, acts on it through type, click and
// drag, and reads back the panel, the host or the model. The frame owns the panel and the fixture
// frees the model; panel is a plain pointer that a test may also borrow from another window to use
// these helpers on it.
class LookupEditor : public ::testing::Test {
protected:
    wxFrame *frame = nullptr;
    wxPelgorLookupEditorPanel *panel = nullptr;
    recording_host host;
    model_hnd model = nullptr;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { set_preference(&tag_engine_preferences::lookup_editor_settings, 0, 1); }
    void TearDown() override
    {
        // The order matters: the frame goes first and pending events run, so that the panel is
        // gone before the model it may show is freed. The session lets go of the model before
        // free_model, and the shared edit buffer is emptied last so the next test begins without
        // this one's lookup.
        if (frame) frame->Destroy();
        run_pending();
        if (model) {
            session_use_model(nullptr);
            free_model(model, 0);
        }
        free_lookup_edit();
        model_test::clear_messages();
    }

    // Replaces frame and panel without destroying earlier ones, so a test that opens twice must
    // destroy the first frame itself. Showing, laying out and running the events give the graph
    // its real size, which pixel_of depends on. Without an owner the panel works with no host.
    wxPelgorLookupEditorPanel *open(int mode, const wxString &name, wxPelgorLookupEditorHost *owner = nullptr)
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("lookup"), wxDefaultPosition, wxSize(900, 560));
        panel = new wxPelgorLookupEditorPanel(owner, frame, wxDefaultPosition, mode, name);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        panel->Show();
        frame->Show();
        frame->Layout();
        run_pending();
        return panel;
    }
    bool load_model(std::vector<std::string> lines)
    {
        // The model is stored in the fixture before the lines are parsed, so TearDown frees it
        // even when parsing fails. The host gets the same pointer, which is how a panel opened
        // with it finds the model.
        model = new_model(nullptr, 1, 0);
        host.model = model;
        return run_test::parse_and_check_lines(model, std::move(lines));
    }
    // SetCellValue changes the cell without raising an event, so the change event that a user's
    // typing would cause is sent by hand. Column 0 is x and column 1 is y. Rows are those of the
    // grid at that moment: a completed point may be sorted elsewhere, so the same row number can
    // mean another point in the next call.
    void type(int row, int col, const wxString &text)
    {
        panel->pointsGrid->SetCellValue(row, col, text);
        wxGridEvent event(panel->pointsGrid->GetId(), wxEVT_GRID_CELL_CHANGED, panel->pointsGrid, row, col);
        panel->pointsGrid->ProcessWindowEvent(event);
        run_pending();
    }
    std::vector<wxString> grid_row(int row)
    {
        return {panel->pointsGrid->GetCellValue(row, 0), panel->pointsGrid->GetCellValue(row, 1)};
    }
    // The cast is unchecked and relies on the panel's first graph being a wxPelgorLookupGraph;
    // at() throws if there is no graph yet, so open must have run.
    wxPelgorLookupGraph *plot() { return static_cast<wxPelgorLookupGraph *>(panel->graph->graphs.at(0)); }
    // Gives the whole pixel nearest to a data point under the current plot area and ranges.
    // Rounding means that the way back yields slightly different data, so tests compare with
    // bounds or convert the pixel with PixelToData. Compute it again after anything that may
    // change the ranges.
    wxPoint pixel_of(float x, float y)
    {
        double px, py;
        plot()->DataToPixel(plot()->GetPlotRect(), plot()->yAxes.at(0), x, y, &px, &py);
        return wxPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
    // Press and current position are set to the same place, as for a click without movement, and
    // the graph's handler is called directly, so no real pointer is involved.
    void click(const wxPoint &p)
    {
        plot()->mouseHelper.m_position = plot()->mouseHelper.m_pressPosition = p;
        plot()->MouseLeftClick(p);
        run_pending();
    }
    // A drag of point-press p to each of the steps with button (1 left, 3 right).
    void drag(const wxPoint &from, const std::vector<wxPoint> &steps, int button = 1)
    {
        wxPelgorLookupGraph *g = plot();
        // The press position and button must be in place before MouseDragStart, which takes no
        // arguments and can learn them only from mouseHelper.
        g->mouseHelper.m_pressPosition = g->mouseHelper.m_position = from;
        g->mouseHelper.m_button = button;
        g->MouseDragStart();
        wxPoint last = from;
        for (const wxPoint &p : steps) {
            g->mouseHelper.m_position = p;
            // The movement is counted from the previous step, not from the press. From x 100
            // through 120 to 150 the calls get 20 and then 30. Both pairs of arguments receive the
            // same movement.
            g->MouseDragContinue(p.x - last.x, p.y - last.y, p.x - last.x, p.y - last.y);
            last = p;
        }
        g->MouseDragEnd();
        g->MouseCaptureReleased();
        run_pending();
    }
};

// The text form of a lookup: a name, the range as (xmin,ymin)-(xmax,ymax) in brackets, then the
// points. The range of 0 to 10 both ways leaves room for the clicks and drags below.
const wxString three_points = wxS("t ([(0,0)-(10,10)],(0,0),(5,5),(10,10) )");

// Follows the grid through adding, clearing, equal x values and unreadable text. A row becomes a
// point once both cells hold numbers, and it leaves the list when both are cleared or one cannot
// be read as a number.
TEST_F(LookupEditor, TypedRowsBecomePointsSortedByX)
{
    open(lookup_mode_text, three_points);
    ASSERT_TRUE(same(panel->GetPoints(), {{0, 0}, {5, 5}, {10, 10}}));
    EXPECT_EQ(panel->pointsGrid->GetNumberRows(), 4) << "one empty row below the points";
    EXPECT_EQ(grid_row(3), (std::vector<wxString>{wxString(), wxString()}));

    // With three points in rows 0 to 2, row 3 is the empty row kept for a new point. Its y is
    // still missing, so the list stays at three.
    type(3, 0, wxS("2.5"));
    EXPECT_EQ(panel->GetPoints().size(), 3u) << "an x alone waits for its y";
    type(3, 1, wxS("0.1"));
    EXPECT_TRUE(same(panel->GetPoints(), {{0, 0}, {2.5f, 0.1f}, {5, 5}, {10, 10}})) << text_of(panel->GetPoints());
    EXPECT_EQ(grid_row(1), (std::vector<wxString>{wxS("2.5"), wxS("0.1")})) << "sorted into place, no digits added";
    EXPECT_EQ(panel->pointsGrid->GetNumberRows(), 5);
    EXPECT_TRUE(same(panel->graph->GetLookupPoints(), panel->GetPoints())) << "the graph follows";

    // Here x is cleared while y still holds 0, and the point survives; clearing y as well removes
    // it. That lets a user empty a cell and type a new number without losing the point.
    type(0, 0, wxString());
    EXPECT_EQ(panel->GetPoints().size(), 4u) << "one cleared cell leaves the point";
    type(0, 1, wxString());
    EXPECT_TRUE(same(panel->GetPoints(), {{2.5f, 0.1f}, {5, 5}, {10, 10}}));

    // equal x values keep their grid order; a row that is not a number is dropped
    type(3, 0, wxS("5"));
    type(3, 1, wxS("7"));
    EXPECT_TRUE(same(panel->GetPoints(), {{2.5f, 0.1f}, {5, 5}, {5, 7}, {10, 10}})) << text_of(panel->GetPoints());
    // The list is now (2.5,0.1), (5,5), (5,7), (10,10). The unreadable x in row 0 takes the whole
    // first point out, y included, which leaves three points and makes row 3 the empty row again.
    type(0, 0, wxS("abc"));
    EXPECT_TRUE(same(panel->GetPoints(), {{5, 5}, {5, 7}, {10, 10}}));

    // re-reading the grid changes no other point: the grid shows every float exactly
    type(3, 0, wxS("0.123456789"));
    type(3, 1, wxS("3.14159274"));
    // The point just typed was sorted to row 0, so row 3 now holds (10,10), and these two edits
    // turn it into (11,1). The grid is read again for them, and the first point must still have
    // the very floats that were typed.
    type(3, 0, wxS("11"));
    type(3, 1, wxS("1"));
    EXPECT_EQ(panel->GetPoints()[0].x, 0.123456789f);
    EXPECT_EQ(panel->GetPoints()[0].y, 3.14159274f);
}

// The history holds the loaded points as state 0 and one state for a completed change. Here that
// gives 0 loaded, 1 the added point, 2 cleared and 3 the point (4,4); the typed x alone and the
// second clear add none.
TEST_F(LookupEditor, HistoryStepsBackAndForward)
{
    open(lookup_mode_text, three_points);
    const P loaded = panel->GetPoints();
    EXPECT_FALSE(panel->toolBar->GetToolEnabled(panel->toolBack));
    EXPECT_FALSE(panel->toolBar->GetToolEnabled(panel->toolForward));
    type(3, 0, wxS("1"));
    type(3, 1, wxS("1"));
    const P first = panel->GetPoints();
    panel->OnClearAll();
    panel->OnClearAll();  // nothing to clear: no state
    EXPECT_EQ(panel->GetHistory().size(), 3u);
    // Clearing left only the empty row, so the new point is typed into row 0.
    type(0, 0, wxS("4"));
    type(0, 1, wxS("4"));
    const P third = panel->GetPoints();
    EXPECT_TRUE(panel->toolBar->GetToolEnabled(panel->toolBack));

    // From state 3 two steps back lead past the cleared state 2 to state 1, and a third one
    // reaches the loaded points, where the back button must be disabled.
    panel->OnStepBack();
    panel->OnStepBack();
    EXPECT_TRUE(same(panel->GetPoints(), first));
    panel->OnStepBack();
    EXPECT_TRUE(same(panel->GetPoints(), loaded));
    EXPECT_EQ(panel->pointsGrid->GetNumberRows(), 4);
    EXPECT_FALSE(panel->toolBar->GetToolEnabled(panel->toolBack));
    {
        // The answering object has to exist before the step, because the message box holds up
        // OnStepBack until someone presses OK.
        message_box_answers answers;
        panel->OnStepBack();  // beyond the start: a message, nothing changes
        EXPECT_EQ(answers.answered, 1);
    }
    EXPECT_TRUE(same(panel->GetPoints(), loaded));
    EXPECT_EQ(panel->GetHistoryIndex(), 0);

    panel->OnStepForward();
    panel->OnStepForward();
    panel->OnStepForward();
    EXPECT_TRUE(same(panel->GetPoints(), third));
    {
        message_box_answers answers;
        panel->OnStepForward();
        EXPECT_EQ(answers.answered, 1);
    }
    EXPECT_TRUE(same(panel->GetPoints(), third));

    panel->OnStepBack();
    panel->OnStepBack();
    // The last row is the empty one. It is looked up again for y, which gives the same row because
    // an x alone adds no point. The history stands at state 1, so the finished point becomes state
    // 2 and the old states 2 and 3 go, leaving three.
    type(panel->pointsGrid->GetNumberRows() - 1, 0, wxS("9"));
    type(panel->pointsGrid->GetNumberRows() - 1, 1, wxS("9"));
    EXPECT_EQ(panel->GetHistory().size(), 3u) << "an edit after stepping back drops the states ahead";
    EXPECT_FALSE(panel->toolBar->GetToolEnabled(panel->toolForward));
}

// Clicks on the graph go through the same list as the grid, so after a click the points, the
// number of grid rows and the history are checked together.
TEST_F(LookupEditor, GraphClicksAddAndDeletePoints)
{
    open(lookup_mode_text, three_points);
    wxPoint five = pixel_of(5, 5);
    // A click counts as on a point up to 3 pixels away. Outside deletion mode such a click must
    // not put a second point nearly on top of the first.
    click(wxPoint(five.x + 3, five.y));  // 3 pixels from a point: a hit, nothing added
    EXPECT_EQ(panel->GetPoints().size(), 3u);
    EXPECT_EQ(plot()->HitTestPoint(wxPoint(five.x + 3, five.y)), 1);
    EXPECT_EQ(plot()->HitTestPoint(wxPoint(five.x + 4, five.y)), -1) << "4 pixels away is no hit";

    wxPoint empty = pixel_of(2, 8);
    double x, y;
    // The expected data are taken from the whole pixel before the click. Pixel rounding means they
    // are near (2,8) but not equal to it, and reading them beforehand keeps the check independent
    // of what the click does to the graph.
    plot()->PixelToData(plot()->GetPlotRect(), plot()->yAxes[0], empty.x, empty.y, &x, &y);
    click(empty);
    ASSERT_EQ(panel->GetPoints().size(), 4u);
    EXPECT_EQ(panel->GetPoints()[1].x, static_cast<float>(x)) << "sorted into place at the clicked data";
    EXPECT_EQ(panel->GetPoints()[1].y, static_cast<float>(y));
    EXPECT_EQ(panel->GetHistory().size(), 2u);
    EXPECT_EQ(panel->pointsGrid->GetNumberRows(), 5);

    panel->SetDeleteMode(true);
    // The shift of 30 pixels each way is far beyond the hit distance of the point added near
    // (2,8), so this click finds nothing to delete and must not add anything either.
    click(pixel_of(2, 8) + wxPoint(30, 30));  // empty area: nothing in deletion mode
    EXPECT_EQ(panel->GetPoints().size(), 4u);
    click(pixel_of(10, 10));
    EXPECT_EQ(panel->GetPoints().size(), 3u);
    EXPECT_EQ(panel->GetPoints().back().x, 5);
    // The three states are the loaded points, the added point and the deletion; the click that hit
    // nothing left no state.
    EXPECT_EQ(panel->GetHistory().size(), 3u);
}

// Checks the limits of a drag and who is told about it. A dragged point may share its neighbour's
// x but not pass it, so the list stays sorted by x and the point keeps its index throughout the
// drag.
TEST_F(LookupEditor, DraggedPointsStopAtTheirNeighbours)
{
    open(lookup_mode_text, wxS("t ([(0,0)-(10,10)],(2,2),(5,5),(8,8) )"));
    // Takes the panel's place as the graph's listener so that notifications can be counted. Point
    // changes are passed on to the panel, because that is how its points, grid and history follow
    // a drag; range changes are only counted.
    struct ranges_seen : wxPelgorLookupGraphWidgetEventHandler {
        wxPelgorLookupEditorPanel *panel;
        int points = 0, ranges = 0;
        void OnGraphPointsChanged() override
        {
            points++;
            panel->OnGraphPointsChanged();
        }
        void OnGraphRangesChanged() override { ranges++; }
    } seen;
    seen.panel = panel;
    panel->graph->eventHandler = &seen;

    // the middle point dragged right past 8 stops at 8; y follows freely
    drag(pixel_of(5, 5), {pixel_of(7, 6), pixel_of(9.5f, 7)});
    // The first step to x 7 lies within the limits, while the second asks for 9.5 and is held at
    // 8, the x of the last point. y has no such limit and ends near 7; the bound of 6.5 leaves
    // room for pixel rounding.
    ASSERT_EQ(panel->GetPoints().size(), 3u);
    EXPECT_EQ(panel->GetPoints()[1].x, 8) << "reaches the neighbour's x, never passes it";
    EXPECT_GT(panel->GetPoints()[1].y, 6.5f);
    EXPECT_EQ(seen.points, 1) << "the owner hears once per drag outside the live mode";
    // the first point is limited only by the second
    drag(pixel_of(2, 2), {pixel_of(0.5f, 2)});
    EXPECT_LT(panel->GetPoints()[0].x, 1);
    EXPECT_EQ(seen.points, 2);
    EXPECT_EQ(seen.ranges, 0);
    // Three states: the loaded points and one for each finished drag, although the first drag had
    // two steps.
    EXPECT_EQ(panel->GetHistory().size(), 3u);

    // with the sub mode on nothing drags, clicks still add
    panel->graph->SetLookupModeOn(true);
    // The points are copied after the switch, so the comparison shows only what the drag does. The
    // click that follows then brings the list from three points to four.
    P before = panel->GetPoints();
    drag(pixel_of(8, 8), {pixel_of(8, 3), pixel_of(8, 2)});
    EXPECT_TRUE(same(panel->GetPoints(), before));
    click(pixel_of(3, 8));
    EXPECT_EQ(panel->GetPoints().size(), 4u);
    panel->graph->SetLookupModeOn(false);

    // a right drag is the graph's own: it reports ranges, not points
    int points_heard = seen.points;
    // Button 3 is the right one. The earlier count is kept in points_heard because the click
    // before may have reported as well; only the range count may rise here, once for both steps.
    drag(pixel_of(4, 4), {pixel_of(5, 5), pixel_of(6, 6)}, 3);
    EXPECT_EQ(seen.ranges, 1);
    EXPECT_EQ(seen.points, points_heard);
    EXPECT_EQ(panel->GetPoints().size(), 4u);
}

// PointsFromText and PointsToText are static, so the text forms are checked without opening a
// panel or touching the clipboard.
TEST_F(LookupEditor, ClipboardFormsGivePoints)
{
    using E = wxPelgorLookupEditorPanel;
    struct Case {
        const char *text;
        P points;
    };
    // The number of lines decides how the numbers pair up. Two lines are read as all x and then
    // all y, so 1,2 over 3,4 gives (1,3) and (2,4). With three lines a line is one point, so 1 2
    // over 3 4 over 5 6 gives (1,2), (3,4), (5,6).
    const Case cases[] = {
        {"0\t0.5\t1\n0\t0.25\t1", {{0, 0}, {0.5f, 0.25f}, {1, 1}}},       // 0: the panel's own form
        {"1,2\n3,4", {{1, 3}, {2, 4}}},                                    // 1: x line, y line
        {"1 2\n3 4\n5 6", {{1, 2}, {3, 4}, {5, 6}}},                        // 2: one point per line
        {"1 2\n3 4\n5 6\n7", {{1, 2}, {3, 4}, {5, 6}}},                     // 3: a lone value ends reading
        {"x\ty\n1\t2\n3\t4\n5\t6", {{1, 2}, {3, 4}, {5, 6}}},               // 4: a header row is passed over
        {"1.5;2", {}},                                                      // 5: not a number
        {"\n", {}},                                                         // 6: an empty copy
        {"5 1\n2 9\n2 3\n", {{2, 9}, {2, 3}, {5, 1}}},                      // 7: sorted, equal x in order
        {"1\t2\t3\n4\t5", {{1, 4}, {2, 5}}},                                // 8: the shorter line decides
    };
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_TRUE(same(E::PointsFromText(wxString::FromUTF8(cases[i].text)), cases[i].points))
            << "case " << i << ": " << text_of(E::PointsFromText(wxString::FromUTF8(cases[i].text)));
    // The written form is the two-line one, with tabs between the numbers. No points give a lone
    // line break, which case 6 above reads back as no points.
    EXPECT_EQ(E::PointsToText({{0, 0}, {0.5f, 0.25f}, {1, 1}}), wxS("0\t0.5\t1\n0\t0.25\t1"));
    EXPECT_EQ(E::PointsToText({}), wxS("\n"));
    // These floats have no short decimal form or span many digits; a 32-bit float can need nine
    // significant digits to come back unchanged. x is already ascending, so the sorting done on
    // reading does not alter the order.
    P exact = {{0.1f, 1e-7f}, {1.0f / 3, 123456.789f}};
    EXPECT_TRUE(same(E::PointsFromText(E::PointsToText(exact)), exact)) << "a copy pastes back the same floats";
}

TEST_F(LookupEditor, CopyAndPasteThroughTheClipboard)
{
    open(lookup_mode_text, three_points);
    panel->OnCopyPoints();
    // Some machines that run the tests have no usable clipboard; there the test is skipped, not
    // failed.
    if (!wxTheClipboard->Open()) GTEST_SKIP() << "no clipboard";
    wxTheClipboard->SetData(new wxTextDataObject(wxS("1 2\n3 4\n0 5")));
    // The clipboard must be closed before the panel pastes, since the panel has to open it itself.
    // SetData takes ownership of the data object, so nothing is deleted here.
    wxTheClipboard->Close();
    panel->OnPastePoints();
    EXPECT_TRUE(same(panel->GetPoints(), {{0, 5}, {1, 2}, {3, 4}}));
    // The paste replaces all the points in one step: the loaded list and the pasted one are the
    // only two states, however many points came in.
    EXPECT_EQ(panel->GetHistory().size(), 2u);
    ASSERT_TRUE(wxTheClipboard->Open());
    // A long text without a number: the paste must say so and leave the three points alone,
    // instead of replacing them with an empty list.
    wxTheClipboard->SetData(new wxTextDataObject(wxString('z', 100)));
    wxTheClipboard->Close();
    {
        message_box_answers answers;
        panel->OnPastePoints();
        EXPECT_EQ(answers.answered, 1);
    }
    EXPECT_EQ(panel->GetPoints().size(), 3u) << "nothing read, nothing changed";
}

// Writing must use enough digits to return 0.3333333 as it was read, and no more than that. The
// bracketed range is kept apart from the points, so it survives clearing them.
TEST_F(LookupEditor, TheTextFormReadsBackTheSamePoints)
{
    open(lookup_mode_text, wxS("tax ([(0,0)-(10,1)],(0,0),(0.1,0.3333333),(10,1) )"));
    EXPECT_EQ(panel->GetFullName(), wxS("tax"));
    EXPECT_EQ(panel->GetLookupText(), wxS("tax ([(0,0)-(10,1)],(0,0),(0.1,0.3333333),(10,1) )"));
    panel->OnClearAll();
    EXPECT_EQ(panel->GetLookupText(), wxS("tax ([(0,0)-(10,1)], )"));
}

// In set-up mode an edit goes to two places at once: the host gets the whole new list under the
// variable's first slot, and the model's lookup data change with it.
TEST_F(LookupEditor, SetUpEditsReachTheModelAndThePendingPoints)
{
    ASSERT_TRUE(load_model({"effect((0,0),(1,1),(2,4)) ~~|", "k = 1 ~~|", "x = effect(k) ~~|"}));
    open(lookup_mode_setup, wxString(), &host);
    uint32_t sym = model_test::find_name(model, "effect");
    panel->LoadVariable(model, sym, true, false);
    ASSERT_TRUE(same(panel->GetPoints(), {{0, 0}, {1, 1}, {2, 4}}));
    type(3, 0, wxS("3"));
    type(3, 1, wxS("9"));
    int64_t slot = sym_entry(model, sym)->first_slot;
    ASSERT_EQ(host.pending.count(slot), 1u);
    EXPECT_TRUE(same(host.pending[slot], {{0, 0}, {1, 1}, {2, 4}, {3, 9}}));
    // Record and data pointer are looked up after the edit, so the check does not rely on
    // positions taken before it. The offsets count floats from the start of the run structure, and
    // + 3 is the fourth point, the one just typed.
    const tag_lookup_rec *rec = model_lookup_record(model, slot);
    ASSERT_EQ(lookup_point_count(rec), 4);
    const float *data = reinterpret_cast<const float *>(*model_head(model)->run_structure);
    EXPECT_EQ(data[rec->x_offset + 3], 3);
    EXPECT_EQ(data[rec->y_offset + 3], 9);

    // another variable by that name no longer exists: reported, nothing written
    panel->LoadVariable(model, model_test::find_name(model, "k"), true, false);
    // k is a plain constant without lookup points. The four points of effect must not stay on show
    // under another variable, or the next edit would start from them.
    EXPECT_TRUE(panel->GetPoints().empty()) << "a failed load shows no earlier points";
}

// In this mode points belong to a set kept in the model's settings, so the variable is loaded once
// without a set and again after one has been made.
TEST_F(LookupEditor, ReferenceModeEditsStoreIntoTheCurrentSet)
{
    ASSERT_TRUE(load_model({"stock = INTEG(1, 0) ~ widgets ~|"}));
    open(lookup_mode_refmode, wxString(), &host);
    uint32_t sym = model_test::find_name(model, "stock");
    panel->LoadVariable(model, sym, false, false);
    EXPECT_TRUE(panel->GetPoints().empty()) << "a model without sets leaves the panel as it was";
    tag_model_settings *s = settings_of(model);
    s->owns_runs = 1;  // as a model read from a file: its sets go with it
    ASSERT_NE(new_refmode_set(s, "/tmp/base.ydfx", 10), nullptr);
    panel->LoadVariable(model, sym, false, false);
    EXPECT_EQ(panel->graph->fixedXMin, 0);
    EXPECT_EQ(panel->graph->fixedXMax, 4);
    // The caption comes from the units field of the stock's equation, and the list of sets shows
    // the file's name without its folder and extension.
    EXPECT_EQ(panel->graph->GetYAxisLabel(), wxS("widgets"));
    EXPECT_EQ(panel->elementChoice->GetStringSelection(), wxS("base"));

    click(pixel_of(1, 3));
    click(pixel_of(3, 5));
    tag_refmode_set *set = refmode_set(s, 0);
    // Both clicks go into one slot of the set, which holds two points for the variable; a second
    // slot would mean that the second click did not find the first one's entry. The host is asked
    // for an undo point at each click.
    ASSERT_EQ(set->n_used, 1);
    tag_refmode_slot *slot = refmode_slot(set, 0);
    EXPECT_EQ(slot->variable, sym);
    EXPECT_EQ(slot->n_points, 2);
    EXPECT_EQ(host.undo_points, 2);
    panel->LoadVariable(model, sym, false, false);
    EXPECT_EQ(panel->GetPoints().size(), 2u) << "the stored points load again";
}

// The window's client area as the screen shows it.
wxImage window_image(wxWindow *window)
{
    // Update paints what is still waiting to be drawn, so the copy does not catch a half-drawn
    // window.
    window->Update();
    wxClientDC dc(window);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // The bitmap has to be released from the memory DC before it is used elsewhere, here for the
    // conversion to an image.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The window as the screen shows it, into the build folder under name.
bool save_window_shot(wxWindow *window, const char *name)
{
    // Returns false when the picture cannot be written, for instance when no PNG handler is
    // registered or the folder does not exist.
    return window_image(window).SaveFile(wxString::FromUTF8(PELGOR_SHOT_DIR) + wxS("/") + wxString::FromUTF8(name),
                                         wxBITMAP_TYPE_PNG);
}

// Checks only that the picture could be saved; how the editor looks is left to whoever opens it.
TEST_F(LookupEditor, Screenshot)
{
    open(lookup_mode_text, wxS("effect of price ([(0,0)-(10,1)],(0,0),(2,0.1),(5,0.8),(8,0.95),(10,1) )"));
    frame->Layout();
    run_pending();
    EXPECT_TRUE(save_window_shot(frame, "lookup-editor.png"));
}

// Runs whichever modal dialog of type D opens while call runs, letting act answer it.
template <typename D>
void answer_modal(const std::function<void()> &call, const std::function<void(D &)> &act)
{
    // For calls that open the dialog themselves, so the test has no pointer to it. The timer keeps
    // looking through the top-level windows for a modal D, since the dialog may appear some time
    // after the call starts. If none opens, call returns by itself and act is not run.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *d = dynamic_cast<D *>(w); d && d->IsModal()) {
                // Stopped before act runs, because act may process events itself, as type does,
                // and another tick would then start act again on the same dialog.
                timer.Stop();
                act(*d);
                return;
            }
    });
    timer.Start(50);
    // Blocks while the dialog is open, so act must close it; both functions are captured by
    // reference and outlive the timer.
    call();
}

// Sends the button's event directly, without a pointer or focus. The button must not be null, so a
// label that button_labelled does not find ends in a crash here and not in a failed check.
void press(wxWindow *button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Looks at direct children only, not inside nested panels, and returns null when no button carries
// the label.
wxButton *button_labelled(wxWindow *parent, const wxString &label)
{
    for (wxWindow *child : parent->GetChildren())
        if (auto *b = dynamic_cast<wxButton *>(child); b && b->GetLabel() == label) return b;
    return nullptr;
}

// OK reads the longest number a field starts with, after leading blanks, and falls back to the
// value the dialog opened with. Row 1 shows both fallbacks: an empty x stays 1.5, and 1e999, too
// large for a double, leaves y at 2.5.
TEST_F(LookupEditor, PointDialogReadsTheNumberEachFieldBeginsWith)
{
    struct row {
        const char *x, *y;
        double want_x, want_y;
    } rows[] = {
        {"0.25abc", "  -3", 0.25, -3},  // 0: what follows the number is not looked at
        {"", "1e999", 1.5, 2.5},        // 1: nothing, or out of range: the value it opened with
        {"7", "abc", 7, 2.5},           // 2
        {"1e-3", "5%", 0.001, 5},       // 3
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        // A new dialog for each row, so the fallback values are 1.5 and 2.5 again and not what the
        // previous row entered.
        wxPelgorLookupEditorPointDialog dialog(nullptr, wxS("Edit Point"), wxS("Time"), wxS("Widgets"), wxID_ANY,
                                               wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE, 1.5, 2.5);
        int result = run_modal_point(dialog, [&] {
            dialog.xText->ChangeValue(wxString::FromUTF8(rows[i].x));
            dialog.yText->ChangeValue(wxString::FromUTF8(rows[i].y));
            press(button_labelled(&dialog, GetMessageText(key_ok_button)));
        });
        EXPECT_EQ(result, point_dialog_accepted) << i;
        EXPECT_EQ(dialog.GetX(), rows[i].want_x) << i;
        EXPECT_EQ(dialog.GetY(), rows[i].want_y) << i;
    }
}

TEST_F(LookupEditor, PointDialogShowsLabelsValuesAndFiltersTyping)
{
    wxPelgorLookupEditorPointDialog dialog(nullptr, wxS("Edit Point"), wxS("Time"), wxS("Widgets"), wxID_ANY,
                                           wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE, 0.5,
                                           static_cast<float>(0.0000001));
    EXPECT_EQ(dialog.xText->GetValue(), wxS("0.5"));
    // The value is shown with the digits a 32-bit float needs. Printed as a double, the same
    // number would read about 1.0000000117e-07.
    EXPECT_EQ(dialog.yText->GetValue(), wxS("1e-07"));
    std::vector<wxString> labels;
    for (wxWindow *w : dialog.xText->GetParent()->GetChildren())
        if (auto *t = dynamic_cast<wxStaticText *>(w)) labels.push_back(t->GetLabel());
    EXPECT_EQ(labels, (std::vector<wxString>{GetMessageText(key_lookup_point_x), wxS("Time"),
                                             GetMessageText(key_lookup_point_y), wxS("Widgets")}));
    // the boxes take numbers only: a letter typed is refused, a digit passes on
    auto typed = [&](wxChar c) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = c;
        key.m_keyCode = c;
        key.SetEventObject(dialog.xText);
        return dialog.xText->ProcessWindowEvent(key);
    };
    EXPECT_TRUE(typed('a')) << "a letter is eaten";
    EXPECT_FALSE(typed('5')) << "a digit goes to the box";
    // losing the focus leaves the text as typed: OK reads it
    dialog.xText->ChangeValue(wxS("0.25abc"));
    // Leaving the field must not tidy up its text: 0.25abc stays as typed, and the number is taken
    // from it only on OK.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, dialog.xText->GetId());
    lost.SetEventObject(dialog.xText);
    dialog.xText->ProcessWindowEvent(lost);
    EXPECT_EQ(dialog.xText->GetValue(), wxS("0.25abc"));
}

// EditPoint(1) opens the dialog on the middle point (5,1234.567). Its y has seven significant
// digits, so a dialog that showed only six would write back 1234.57, and the comparisons with
// opened would fail.
TEST_F(LookupEditor, PointEditsWriteBackOnOkAndTheCloseBoxButNotOnCancel)
{
    open(lookup_mode_text, wxS("t ([(0,0)-(10,10)],(0,0),(5,1234.567),(10,10) )"));
    const P opened = panel->GetPoints();
    using D = wxPelgorLookupEditorPointDialog;
    answer_modal<D>([&] { panel->graph->EditPoint(1); },
                    [](D &d) { press(button_labelled(&d, GetMessageText(key_delete_cancel))); });
    EXPECT_TRUE(same(panel->GetPoints(), opened)) << "Cancel";
    answer_modal<D>([&] { panel->graph->EditPoint(1); }, [](D &d) { d.Close(); });
    EXPECT_TRUE(same(panel->GetPoints(), opened)) << "the close box writes the point back as it was";
    // Escape in a field is Cancel: the typed number is not taken
    bool escaped = false;
    answer_modal<D>([&] { panel->graph->EditPoint(1); }, [&](D &d) {
        d.xText->ChangeValue(wxS("7"));
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(d.xText);
        d.xText->ProcessWindowEvent(escape);
        // Whether Escape worked is read inside the dialog's loop. If it is still modal, Cancel is
        // pressed, so a failure shows up as a failed check and not as a test that hangs.
        escaped = !d.IsModal();
        if (!escaped) press(button_labelled(&d, GetMessageText(key_delete_cancel)));
    });
    EXPECT_TRUE(escaped) << "Escape left the dialog open";
    EXPECT_TRUE(same(panel->GetPoints(), opened)) << "Escape";
    answer_modal<D>([&] { panel->graph->EditPoint(1); },
                    [](D &d) { press(button_labelled(&d, GetMessageText(key_ok_button))); });
    EXPECT_TRUE(same(panel->GetPoints(), opened)) << "OK without an edit keeps all seven digits";
    answer_modal<D>([&] { panel->graph->EditPoint(1); }, [](D &d) {
        // The two fields are judged separately. 0.25abc gives y 0.25, which is taken; 1e300 fits a
        // double but not a 32-bit float, whose limit is about 3.4e38, so x keeps its 5.
        d.yText->ChangeValue(wxS("0.25abc"));
        d.xText->ChangeValue(wxS("1e300"));
        save_window_shot(&d, "lookup-point-dialog.png");
        press(button_labelled(&d, GetMessageText(key_ok_button)));
    });
    EXPECT_TRUE(same(panel->GetPoints(), {{0, 0}, {5, 0.25f}, {10, 10}}))
        << "an x beyond 32-bit range stays; " << text_of(panel->GetPoints());
}

// A lookup without axis captions: the x axis's caption and the y axis's title by mode.
TEST_F(LookupEditor, AxesWithoutCaptionsShowTheModesDefaults)
{
    const wxString input = GetMessageText(key_lookup_x_caption_default);
    const wxString output = GetMessageText(key_lookup_y_caption_default);
    const wxString no_units = GetMessageText(key_lookup_no_units);
    // Engine and equation modes name both axes as input and output. Reference-mode and sketch
    // modes name only the y axis, and the other four show the text for missing units on both.
    const struct {
        int mode;
        wxString x, y;
    } cases[] = {
        {lookup_mode_engine, input, output},    {lookup_mode_equation, input, output},
        {lookup_mode_text, no_units, no_units}, {lookup_mode_live, no_units, no_units},
        {lookup_mode_setup, no_units, no_units}, {lookup_mode_picker, no_units, no_units},
        {lookup_mode_refmode, no_units, output}, {lookup_mode_sketch, no_units, output},
    };
    for (const auto &c : cases) {
        open(c.mode, c.mode == lookup_mode_text ? three_points : wxString());
        auto *caption = wxDynamicCast(panel->graph->xCaption, wxStaticText);
        ASSERT_NE(caption, nullptr) << "mode " << c.mode;
        EXPECT_EQ(caption->GetLabel(), c.x) << "mode " << c.mode;
        EXPECT_EQ(panel->graph->GetDefaultYAxisTitle(), c.y) << "mode " << c.mode;
        frame->Destroy();
        // Cleared so that TearDown does not destroy the same frame again after the last round; the
        // events run next so that the window is really gone before another one opens.
        frame = nullptr;
        run_pending();
    }
}

// First the dialog on its own, then through the graph, where the cross leaves the caption alone
// and the check mark stores it.
TEST_F(LookupEditor, AxisMiniDialogRenamesTheCaption)
{
    {
        wxPelgorAxisEditMiniDialog dialog(nullptr, wxS("old"));
        // The buttons are squares with the field's height as their side, so the row stays even
        // whatever font the system uses.
        const int h = dialog.field->GetSize().GetHeight();
        for (wxWindow *child : dialog.GetChildren())
            if (auto *b = dynamic_cast<wxButton *>(child)) {
                EXPECT_EQ(b->GetSize(), wxSize(h, h)) << b->GetLabel();
            }
        int result = run_modal_point(dialog, [&] {
            // An empty caption is a valid answer: Return accepts it, and the result is OK with an
            // empty value, not a cancel.
            dialog.field->ChangeValue(wxString());
            wxCommandEvent enter(wxEVT_TEXT_ENTER, dialog.field->GetId());
            enter.SetEventObject(dialog.field);
            dialog.field->ProcessWindowEvent(enter);
        });
        EXPECT_EQ(result, wxID_OK) << "Return";
        EXPECT_EQ(dialog.GetValue(), wxString());
    }
    open(lookup_mode_text, three_points);
    ASSERT_TRUE(panel->graph->CanEditAxisLabels());
    using D = wxPelgorAxisEditMiniDialog;
    // The second argument picks the y axis, as the caption read afterwards shows. EditAxisLabel
    // returns whether the caption was accepted, so pressing the cross must give false and leave it
    // empty.
    answer_modal<D>([&] { EXPECT_FALSE(panel->graph->EditAxisLabel(wxPoint(300, 300), true)); },
                    [](D &d) {
                        d.field->ChangeValue(wxS("ignored"));
                        press(button_labelled(&d, wxS("\u2715")));
                    });
    EXPECT_EQ(panel->graph->GetYAxisLabel(), wxString());
    answer_modal<D>([&] { EXPECT_TRUE(panel->graph->EditAxisLabel(wxPoint(300, 300), true)); },
                    [](D &d) {
                        d.field->ChangeValue(wxS("Widgets"));
                        save_window_shot(&d, "axis-edit-mini-dialog.png");
                        // the glyphs fit the square buttons: each shows dark strokes, once
                        // a loaded machine has drawn the dialog
                        auto dark_strokes = [](wxWindow *button) {
                            // Counts the pixels whose red, green and blue are all below 100; each
                            // comparison adds 0 or 1. The light face of the button does not count,
                            // so the sum measures the glyph's strokes.
                            const wxImage image = window_image(button);
                            int dark = 0;
                            for (int y = 0; y < image.GetHeight(); y++)
                                for (int x = 0; x < image.GetWidth(); x++)
                                    dark += image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 &&
                                            image.GetBlue(x, y) < 100;
                            return dark;
                        };
                        for (wxWindow *child : d.GetChildren()) {
                            if (!dynamic_cast<wxButton *>(child)) continue;
                            int dark = dark_strokes(child);
                            // The button may not have been painted yet. Up to 40 tries with 50 ms
                            // between them give it about two seconds, and the loop ends as soon as
                            // more than 5 dark pixels appear.
                            for (int tries = 0; dark <= 5 && tries < 40; tries++) {
                                run_pending();
                                wxMilliSleep(50);
                                dark = dark_strokes(child);
                            }
                            EXPECT_GT(dark, 5) << child->GetLabel();
                        }
                        press(button_labelled(&d, wxS("\u2713")));
                    });
    // The y caption is kept as the units of the series, so an accepted caption has to reach all of
    // them.
    for (const GraphSeries &s : panel->graph->series) EXPECT_EQ(s.units, wxS("Widgets"));
}

}  // namespace

#include <wx/button.h>

#include "engine/analysis/lookup_edit_entry.h"
#include "gui/dialogs/wxPelgorLookupEditorDialog.h"

namespace {

// Runs the dialog modally while act does its part from a timer; the dialog's result.
int run_modal(wxPelgorLookupEditorDialog &dialog, std::function<void()> act)
{
    // Works like run_modal_point: the timer is started first and fires inside ShowModal, and act
    // has to end the dialog.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { act(); });
    timer.StartOnce(200);
    return dialog.ShowModal();
}

// Three dialogs open one after another on the same edit buffer. Neither Cancel, the close box nor
// OK writes to it, so each starts with the two points; only the explicit copy at the end changes
// it.
TEST_F(LookupEditor, TheDialogEndsOnlyByOkCancelOrItsCloseBox)
{
    std::string text = "effect((0,0),(10,1))";
    // Whatever its name suggests, this call reads the text into the shared edit buffer: the dialog
    // opened next shows its two points. Buffer and name must be set before the dialog is built,
    // because it takes its title and points from them.
    lookup_to_text(text.c_str(), nullptr, nullptr, 1);
    set_lookup_edit_name("effect");
    {
        wxPelgorLookupEditorDialog dialog(nullptr, nullptr, lookup_mode_engine, wxString());
        EXPECT_EQ(dialog.GetTitle(), wxS("Lookup : effect"));
        EXPECT_EQ(dialog.panel->GetPoints().size(), 2u);
        bool stillShown = false;
        int result = run_modal(dialog, [&] {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&dialog);
            dialog.ProcessWindowEvent(escape);
            // Must be read here, while the loop runs; once ShowModal has returned the dialog is no
            // longer modal in any case.
            stillShown = dialog.IsModal();
            // an edit, then Cancel: the edit buffer keeps the points it had
            dialog.panel->OnClearAll();
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(dialog.FindWindow(wxID_CANCEL));
            dialog.FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
        });
        EXPECT_TRUE(stillShown) << "Escape does not close the dialog";
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(lookup_edit.count, 2);
    }
    {
        wxPelgorLookupEditorDialog dialog(nullptr, nullptr, lookup_mode_engine, wxString());
        int result = run_modal(dialog, [&] { dialog.Close(false); });
        EXPECT_EQ(result, wxID_CANCEL) << "the close box cancels";
    }
    {
        wxPelgorLookupEditorDialog dialog(nullptr, nullptr, lookup_mode_engine, wxString());
        int result = run_modal(dialog, [&] {
            dialog.panel->OnClearAll();
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog.FindWindow(wxID_OK));
            dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        });
        ASSERT_EQ(result, wxID_OK);
        // OK by itself leaves the buffer alone. The caller copies the points while the dialog
        // still exists, as the panel that holds them goes with it.
        dialog.panel->CopyPointsToEngine();
        EXPECT_EQ(lookup_edit.count, 0) << "after OK the caller copies the points";
    }
}

}  // namespace

#include <wx/listbox.h>
#include <wx/weakref.h>

#include "engine/runtime/gui_services.h"
#include "gui/dialogs/lookup_editor_request.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/dialogs/wxPelgorLookupEditorWindow.h"

namespace {

// The floating window shows the edit buffer's lookup under its name, and keeps its edits.
TEST_F(LookupEditor, TheWindowShowsTheEditBuffersLookupAndKeepsItsEdits)
{
    // The record is set first because the labels are kept in it, and the labels follow the text.
    // Label 0 turns up in the description box and label 1 as the x caption. All of this must be
    // done before the window is created, which reads the buffer.
    lookup_edit.record = lookup_edit_own_record();
    lookup_to_text("effect ([(0,0)-(10,2)],(0,0),(5,1.5),(10,2) )", nullptr, nullptr, 1);
    set_lookup_edit_label("Effect of time", 0);
    set_lookup_edit_label("Month", 1);
    set_lookup_edit_label("Effect", 2);
    frame = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    auto *window = new wxPelgorLookupEditorWindow(&host, frame);
    window->Show();
    run_pending();
    EXPECT_EQ(window->GetTitle(), GetMessageText(key_tool_lookup) + wxS(" : effect"));
    EXPECT_EQ(window->GetParent(), frame);
    EXPECT_TRUE(window->HasFlag(wxCLOSE_BOX)) << "the user can close it";
    // Borrowed from the window so the fixture's panel pointer can be used; the window still owns
    // it.
    panel = window->panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetLookupMode(), lookup_mode_engine);
    EXPECT_TRUE(same(panel->GetPoints(), {{0, 0}, {5, 1.5f}, {10, 2}}));
    EXPECT_EQ(panel->graph->GetXAxisLabel(), wxS("Month"));
    EXPECT_EQ(panel->descriptionText->GetValue(), wxS("Effect of time"));
    for (wxWindow *child : window->GetChildren()) EXPECT_EQ(wxDynamicCast(child, wxButton), nullptr) << "no buttons";
    EXPECT_TRUE(save_window_shot(window, "lookup-editor-window.png"));

    panel->OnClearAll();
    EXPECT_TRUE(panel->GetPoints().empty());
    EXPECT_EQ(lookup_edit.count, 3) << "nothing is written back";
    // A weak reference turns null by itself when the panel is deleted, so its end can be checked
    // without touching freed memory. Deletion is deferred after Close, hence the events run before
    // the check.
    wxWeakRef<wxWindow> kept(panel);
    window->Close(true);
    run_pending();
    EXPECT_FALSE(kept) << "the panel goes with its window";
    panel = nullptr;
}

// The engine's request for the lookup dialog (edit_lookup in its dialog mode) with the
// toolkit's editor as the service: Cancel leaves the model's lookup alone, OK gives it the
// edited points and the edit buffer the panel's captions and range.
TEST_F(LookupEditor, TheEnginesRequestTakesThePointsOnlyAfterOk)
{
    ASSERT_TRUE(load_model({"effect((0,0),(1,1),(2,4)) ~ Dmnl ~ The effect\\!Input\\!Output |", "k = 1 ~~|",
                            "x = effect(k) ~~|"}));
    // gui_services is shared by the whole program, so the copy is put back at the end; otherwise
    // later tests would open this editor.
    const tag_gui_services saved = gui_services;
    gui_services.lookup_dialog = [] { return RunLookupEditorForEngine(nullptr, nullptr); };
    const int64_t slot = sym_entry(model, model_test::find_name(model, "effect"))->first_slot;
    // Record and data are fetched afresh on each call, because accepting an edit changes the point
    // count and may place the points elsewhere.
    const auto model_points = [&] {
        const tag_lookup_rec *rec = model_lookup_record(model, slot);
        const float *data = reinterpret_cast<const float *>(*model_head(model)->run_structure);
        P points;
        for (int i = 0; i < lookup_point_count(rec); i++)
            points.push_back({data[rec->x_offset + i], data[rec->y_offset + i]});
        return points;
    };
    using D = wxPelgorLookupEditorDialog;
    const auto press_id = [](D &d, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(d.FindWindow(id));
        d.FindWindow(id)->ProcessWindowEvent(event);
    };
    // Starts at a value that is neither 0 for Cancel nor 1 for OK, so the first check shows that
    // edit_lookup really answered.
    int result = -1;
    answer_modal<D>([&] { result = edit_lookup("effect", 0, model, session_live_state()); },
                    [&](D &d) {
                        EXPECT_EQ(d.GetTitle(), GetMessageText(key_tool_lookup) + wxS(" : effect"));
                        EXPECT_EQ(d.panel->GetLookupMode(), lookup_mode_engine);
                        EXPECT_TRUE(same(d.panel->GetPoints(), {{0, 0}, {1, 1}, {2, 4}}));
                        // Clearing before Cancel makes the check count: if the dialog's edits
                        // leaked through, the model would have no points left.
                        d.panel->OnClearAll();
                        press_id(d, wxID_CANCEL);
                    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(same(model_points(), {{0, 0}, {1, 1}, {2, 4}})) << text_of(model_points());

    answer_modal<D>([&] { result = edit_lookup("effect", 0, model, session_live_state()); },
                    [&](D &d) {
                        // type works on the fixture's panel, so the dialog's panel is lent to it
                        // and taken back before OK; the dialog and its panel are gone once the
                        // request returns.
                        panel = d.panel;
                        type(3, 0, wxS("3"));
                        type(3, 1, wxS("9"));
                        panel->graph->SetXAxisLabel(wxS("Price"));
                        // Row 1, column 0 of the range grid is the upper end of x, as xmax
                        // afterwards shows. It lies beyond the last point at x 3, so the 5 can
                        // come only from this cell.
                        panel->rangeGrid->SetCellValue(1, 0, wxS("5"));
                        panel = nullptr;
                        press_id(d, wxID_OK);
                    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(same(model_points(), {{0, 0}, {1, 1}, {2, 4}, {3, 9}})) << text_of(model_points());
    EXPECT_STREQ(lookup_edit.record->labels[1], "Price");
    EXPECT_EQ(lookup_edit.xmax, 5);
    gui_services = saved;
}

// A window that owns lookup editors, as the main window does.
class host_frame : public wxFrame, public recording_host {
public:
    // It is a window and a lookup host at once, so dialogs opened with it as parent can find their
    // owner in it. Its model is separate from the one in the fixture's host and has to be set by
    // the test.
    host_frame() : wxFrame(nullptr, wxID_ANY, wxS("main")) {}
};

// The picker's lookup mode: a double click opens the lookup editor on the row, whose edits
// reach the model at once; without a model it says there is nothing to edit.
TEST_F(LookupEditor, ThePickersLookupModeOpensTheEditorOnTheRow)
{
    ASSERT_TRUE(load_model({"effect((0,0),(1,1)) ~~|", "k = 1 ~~|", "x = effect(k) ~~|"}));
    auto *main = new host_frame;
    main->model = model;
    frame = main;
    // The row's text travels in the event's string, so the list needs no selection. The handler
    // opens the editor before this call returns, which is why it is wrapped in answer_modal.
    const auto double_click = [](wxPelgorAddOrFindVarDialog &picker, const wxString &row) {
        wxCommandEvent event(wxEVT_LISTBOX_DCLICK, picker.variableList->GetId());
        event.SetEventObject(picker.variableList);
        event.SetString(row);
        picker.variableList->ProcessWindowEvent(event);
    };
    {
        wxPelgorAddOrFindVarDialog picker(1, main, model, false, wxString(), wxS("Lookups"));
        using D = wxPelgorLookupEditorDialog;
        bool opened = false;
        answer_modal<D>([&] { double_click(picker, wxS("effect")); },
                        [&](D &d) {
                            opened = true;
                            EXPECT_EQ(d.GetTitle(), GetMessageText(key_tool_lookup) + wxS(" : effect"));
                            panel = d.panel;
                            EXPECT_EQ(panel->GetLookupMode(), lookup_mode_picker);
                            EXPECT_TRUE(same(panel->GetPoints(), {{0, 0}, {1, 1}}));
                            // The lookup has two points, so row 2 is the empty one. In this mode
                            // the new point goes to the model as soon as its y is typed, so
                            // closing the dialog afterwards does not take it back, and the model
                            // counts three.
                            type(2, 0, wxS("2"));
                            type(2, 1, wxS("3"));
                            panel = nullptr;
                            d.Close(false);  // Cancel: what was edited stays edited
                        });
        EXPECT_TRUE(opened);
        const int64_t slot = sym_entry(model, model_test::find_name(model, "effect"))->first_slot;
        EXPECT_EQ(lookup_point_count(model_lookup_record(model, slot)), 3);
        EXPECT_EQ(main->pending.count(slot), 1u) << "the owner records the points";
    }
    {
        // The session must let go of the model as well; otherwise the picker, given none, could
        // still find one there.
        session_use_model(nullptr);
        wxPelgorAddOrFindVarDialog none(1, main, nullptr, false, wxString(), wxS("Lookups"));
        // Answers the expected message. answer_modal is there too, so an editor that opened by
        // mistake would be closed and reported by opened instead of blocking the test.
        message_box_answers boxes;
        bool opened = false;
        answer_modal<wxPelgorLookupEditorDialog>([&] { double_click(none, wxS("effect")); },
                                                 [&](wxPelgorLookupEditorDialog &d) {
                                                     opened = true;
                                                     d.Close(false);
                                                 });
        EXPECT_FALSE(opened);
        EXPECT_EQ(boxes.answered, 1) << "no model: a message instead of an editor";
    }
}

}  // namespace
