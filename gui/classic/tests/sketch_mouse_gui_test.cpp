// The classic sketch's mouse on real toolkit windows under a private X server: presses,
// drags and releases sent to the sketch window of a model window draw flows and arrows,
// move, resize, select by band and by shift-click, and show the cursor of what lies under
// the mouse; a right click on empty space asks for the view options.
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/app.h>
#include <wx/window.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/main/tool_palette.h"
#include "engine/files/files_services.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/written_equations.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/model_state.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

int box_answer = 6;
std::string box_texts;
int answer_box(const char *text, const char *, int)
{
    box_texts += text ? text : "";
    box_texts += "\n";
    return box_answer;
}

// The commands the model window's frame received.
std::vector<uint64_t> frame_commands;
PelgorWindowProc frame_procedure = nullptr;
int64_t watch_frame(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_command) frame_commands.push_back(wparam & 0xFFFF);
    return frame_procedure(window, message, wparam, lparam);
}

class SketchMouse : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services);
        gui_services.message_box = answer_box;
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        box_answer = 6;
        box_texts.clear();
        frame_commands.clear();
        folder = classic_test::make_test_folder("classic_mouse_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_mouse.mdl",
                                               "mouse.mdl");
        ASSERT_NE(record, nullptr);
        s = model_window_state(record);
        sketch = static_cast<PelgorHandle>(s->sketch_child);
        ASSERT_NE(sketch, nullptr);
        run_until([] { return false; }, 100ms);
    }
    void TearDown() override
    {
        sketch_drag() = tag_sketch_drag{};
        classic_test::close_model_windows(folder);
    }

    int64_t at(int x, int y)
    {
        int32_t wx, wy;
        sketch_to_window(s, x, y, &wx, &wy);
        return (static_cast<int64_t>(static_cast<uint16_t>(wy)) << 16) | static_cast<uint16_t>(wx);
    }
    void down(int x, int y, uint64_t keys = 0, bool right = false)
    {
        SendMessageEmulation(sketch, right ? wm_right_down : wm_left_down, keys, at(x, y));
    }
    void up(int x, int y, uint64_t keys = 0, bool right = false)
    {
        SendMessageEmulation(sketch, right ? wm_right_up : wm_left_up, keys, at(x, y));
    }
    void move(int x, int y, uint64_t keys = 0) { SendMessageEmulation(sketch, wm_mouse_move, keys, at(x, y)); }
    void click(int x, int y, uint64_t keys = 0, bool right = false)
    {
        down(x, y, keys, right);
        up(x, y, keys, right);
    }
    // A press, motion in steps and a release.
    void drag_to(int x0, int y0, int x1, int y1, uint64_t keys = 0)
    {
        down(x0, y0, keys);
        for (int i = 1; i <= 4; i++) move(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4, keys);
        up(x1, y1, keys);
    }
    void choose_tool(int tool)
    {
        for (int n = 0; n < palette_entry_count; n++)
            if (palette_entry_tool(n) == tool) {
                ASSERT_EQ(select_palette_tool(record, n, 0), 1);
            }
        ASSERT_EQ(s->tool, tool);
    }

    void screenshot(const std::string &name) { classic_test::screenshot_screen(name); }

    tag_sketch_view *view() { return sketch_state_view(s); }
    int count() { return view_record(view())->object_count; }
    tag_node_object *node(int i) { return sketch_node(view(), i); }
    bool selected(int i)
    {
        const unsigned char *o = GetSketchObject(view(), i);
        return o && (o[3] & object_state_selected);
    }
    // Objects of kind made since the fixture's five words and two arrows.
    int added(int kind)
    {
        int n = 0;
        for (int i = 8; i < count(); i++) n += view_object_kind(view(), i) == kind;
        return n;
    }
    std::string equation(const char *name)
    {
        std::string text = name;
        const uint32_t sym = find_symbol(s->model, text.data(), 0);
        return sym ? model_test::written_equations(s->model, sym) : "";
    }

    fs::path folder;
    classic_window_rec *record = nullptr;
    tag_sketch_state *s = nullptr;
    PelgorHandle sketch = nullptr;
    static tag_gui_services saved_services;
};

tag_gui_services SketchMouse::saved_services;

// One row per tool: the presses and releases it takes, and what the view holds after.
TEST_F(SketchMouse, EachToolsPressDragAndReleaseLeaveWhatItDraws)
{
    files_test::loud questions_asked;
    // 1 Rate from empty space into the stock: a cloud, a valve and two pipes from the valve
    choose_tool(tool_rate);
    click(150, 200);
    EXPECT_EQ(s->drag_mode, 1) << "a connector follows the mouse from the new cloud";
    move(300, 200);
    EXPECT_EQ(s->anchor_x, 300);
    click(400, 200);
    EXPECT_EQ(s->drag_mode, 0);
    EXPECT_EQ(added(sketch_kind_comment), 1);
    EXPECT_EQ(added(sketch_kind_valve), 1);
    int pipes = 0, valve = 0, cloud = 0;
    for (int i = 8; i < count(); i++) {
        if (view_object_kind(view(), i) == sketch_kind_valve) valve = i;
        if (view_object_kind(view(), i) == sketch_kind_comment) cloud = i;
    }
    for (int i = 8; i < count(); i++)
        if (tag_arrow_object *a = sketch_arrow(view(), i)) {
            EXPECT_EQ(a->from, valve) << "pipe " << i;
            EXPECT_EQ(a->route & 0x9F, 4) << "pipe " << i;
            EXPECT_TRUE(a->to == 1 || a->to == cloud) << "pipe " << i;
            pipes++;
        }
    EXPECT_EQ(pipes, 2);
    ASSERT_NE(node(valve), nullptr);
    EXPECT_GT(node(valve)->x, 150 + 25);
    EXPECT_LT(node(valve)->x, 400 - 40);
    EXPECT_EQ(node(valve)->y, 200) << "side by side: the valve in the middle of the gap";
    EXPECT_TRUE(can_undo(s->sketch));
    // drawn from the stock into the valve, a pipe still runs from the valve (back to the
    // stock); the pipe there is replaced when asked
    const int16_t vx = node(valve)->x, vy = node(valve)->y;
    click(400, 200);
    click(vx, vy);
    tag_arrow_object *back = sketch_arrow(view(), count() - 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->from, valve);
    EXPECT_EQ(back->to, 1);
    EXPECT_EQ(back->route, 4 | 0x40 | 0x20);
    EXPECT_NE(box_texts.find("exists already"), std::string::npos) << box_texts;
    box_texts.clear();

    // 2 Arrow from cause to effect: the effect's A FUNCTION OF names its new cause
    choose_tool(tool_arrow);
    const int before = count();
    click(150, 400);
    EXPECT_EQ(s->drag_mode, 1);
    click(450, 400);
    EXPECT_EQ(s->drag_mode, 0);
    ASSERT_EQ(count(), before + 1);
    tag_arrow_object *arrow = sketch_arrow(view(), before);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->from, 2);
    EXPECT_EQ(arrow->to, 3);
    EXPECT_NE(equation("effect").find("cause"), std::string::npos) << equation("effect");
    EXPECT_NE(equation("effect").find("other"), std::string::npos) << equation("effect");
    screenshot("classic_mouse_flow_and_arrow");

    // 3 the same arrow again asks first; Cancel leaves the one there is
    box_answer = 2;
    click(150, 400);
    click(450, 400);
    EXPECT_NE(box_texts.find("exists already"), std::string::npos) << box_texts;
    EXPECT_EQ(count(), before + 1);
    EXPECT_FALSE(can_redo(s->sketch)) << "a cancelled arrow leaves nothing to redo";
    // Yes replaces the drawing of a link; the equation that makes it stays as written
    box_answer = 6;
    const int replaced = count();
    click(150, 400);
    click(150, 560);
    ASSERT_EQ(count(), replaced + 1);
    EXPECT_EQ(view_object_kind(view(), 7), 0) << "the old arrow is gone";
    ASSERT_NE(sketch_arrow(view(), replaced), nullptr);
    EXPECT_EQ(sketch_arrow(view(), replaced)->to, 6);
    EXPECT_EQ(equation("twice"), "twice = cause * 2 ~ units ~ |");

    // 4 Pointer with handles: a word dragged moves by the drag; undo puts it back
    choose_tool(tool_pointer);
    drag_to(400, 200, 500, 260);
    EXPECT_EQ(node(1)->x, 500);
    EXPECT_EQ(node(1)->y, 260);
    ASSERT_EQ(sketch_undo_redo(s->sketch, 0), 1);
    show_model_window_sketch(record);
    EXPECT_EQ(node(1)->x, 400);
    EXPECT_EQ(node(1)->y, 200);

    // 5 the select-only pointer selects a pressed word and never moves it
    choose_tool(tool_select_only);
    drag_to(450, 400, 550, 450);
    EXPECT_EQ(node(3)->x, 450);
    EXPECT_EQ(node(3)->y, 400);

    // 6 Delete on a word, confirmed: the variable leaves the model and its word the view
    choose_tool(tool_delete);
    box_answer = 6;
    box_texts.clear();
    click(450, 520);
    EXPECT_EQ(equation("other"), "");
    EXPECT_NE(box_texts.find("other"), std::string::npos) << box_texts;
}

TEST_F(SketchMouse, APressAndReleaseFourUnitsApartIsAClickFiveStartAMove)
{
    choose_tool(tool_pointer);
    struct row {
        int n, dx;
        int16_t x;
        bool selected;
    } rows[] = {{1, 4, 400, true}, {2, 5, 405, false}};
    for (const row &r : rows) {
        node(1)->x = 400;
        end_sketch_selection(record);
        down(400, 200);
        move(400 + r.dx, 200);
        up(400 + r.dx, 200);
        EXPECT_EQ(node(1)->x, r.x) << "row " << r.n;
        EXPECT_EQ(selected(1), r.selected) << "row " << r.n;
    }
    // with a creating tool a drag from empty space cancels the creation a click makes
    choose_tool(tool_rate);
    drag_to(700, 100, 720, 100);
    EXPECT_EQ(added(sketch_kind_comment), 0);
    EXPECT_EQ(s->drag_mode, 0);
    click(700, 100);
    EXPECT_EQ(added(sketch_kind_comment), 1);
    EXPECT_EQ(s->drag_mode, 1);
}

TEST_F(SketchMouse, BandSelectShiftClickAndGroupMove)
{
    choose_tool(tool_pointer);
    // a band over cause and effect selects both and nothing else
    down(100, 370);
    move(300, 400);
    move(500, 430);
    screenshot("classic_mouse_band");
    up(500, 430);
    EXPECT_EQ(s->selection_state, 1);
    EXPECT_TRUE(selected(2));
    EXPECT_TRUE(selected(3));
    EXPECT_FALSE(selected(1));
    EXPECT_FALSE(selected(4));
    // shift-click toggles: off, on again, and both off ends the selection
    click(450, 400, mouse_key_shift);
    EXPECT_FALSE(selected(3));
    EXPECT_EQ(s->selection_state, 1);
    click(450, 400, mouse_key_shift);
    EXPECT_TRUE(selected(3));
    EXPECT_EQ(s->last_selected, 3);
    // the group moves by the drag inside its band, the arrow out of it keeps its points
    const int16_t cx = node(2)->x, cy = node(2)->y, ex = node(3)->x, ey = node(3)->y;
    tag_arrow_object *into_effect = sketch_arrow(view(), 5);
    ASSERT_NE(into_effect, nullptr);
    const tag_arrow_point handle = arrow_points(into_effect)[0];
    drag_to(150, 400, 180, 380);
    EXPECT_EQ(node(2)->x, cx + 30);
    EXPECT_EQ(node(2)->y, cy - 20);
    EXPECT_EQ(node(3)->x, ex + 30);
    EXPECT_EQ(node(3)->y, ey - 20);
    EXPECT_EQ(node(1)->x, 400);
    into_effect = sketch_arrow(view(), 5);
    EXPECT_EQ(arrow_points(into_effect)[0].x, handle.x);
    EXPECT_EQ(current_undo_kind(s->sketch), undo_drag);
    click(180, 380, mouse_key_shift);
    click(ex + 30, ey - 20, mouse_key_shift);
    EXPECT_EQ(s->selection_state, 0);
    // a press outside the band clears the selection
    drag_to(100, 370, 500, 430);
    ASSERT_EQ(s->selection_state, 1);
    click(700, 100);
    EXPECT_EQ(s->selection_state, 0);
    EXPECT_FALSE(selected(2));
}

TEST_F(SketchMouse, AResizeHandleSetsTheNewSize)
{
    choose_tool(tool_pointer);
    // the box's handle is its bottom-right corner
    down(440, 220);
    EXPECT_NE(s->resize_handle, 0);
    // the press shows the word's size and its size cross (a box 80 x 40 at (400, 200))
    tag_status_record *status = status_record_of(static_cast<PelgorHandle>(s->status_window));
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->state, "80x40");
    {
        wxBitmap *buffer = PelgorWindowOf(sketch)->back_buffer;
        ASSERT_NE(buffer, nullptr);
        wxImage cross = buffer->ConvertToImage();
        ASSERT_TRUE(cross.HasAlpha());
        int32_t cx, cy;
        sketch_to_window(s, 400, 200, &cx, &cy);
        EXPECT_GT(cross.GetAlpha(cx - 39, cy), 0) << "the left tip";
        EXPECT_GT(cross.GetAlpha(cx - 20, cy - 2), 0) << "the upper edge of the left shaft";
        EXPECT_EQ(cross.GetAlpha(cx - 20, cy), 0) << "the shaft is an outline";
        EXPECT_GT(cross.GetAlpha(cx, cy + 19), 0) << "the lower tip";
        EXPECT_GT(cross.GetAlpha(cx + 34, cy - 5), 0) << "the right arrowhead's barb";
    }
    screenshot("classic_mouse_size_cross");
    move(450, 230);
    move(460, 240);
    screenshot("classic_mouse_resizing");
    up(460, 240);
    screenshot("classic_mouse_resized");
    EXPECT_EQ(PelgorWindowOf(sketch)->back_buffer, nullptr) << "no cross left behind";
    EXPECT_STREQ(status->state, "");
    EXPECT_EQ(node(1)->x, 410);
    EXPECT_EQ(node(1)->y, 210);
    EXPECT_EQ(node(1)->width, 50);
    EXPECT_EQ(node(1)->height, 30);
    EXPECT_EQ(current_undo_kind(s->sketch), undo_geometry);
    // the box each handle gives a word at (100, 100) of half size 40 x 20
    struct row {
        int n, handle, ex, ey;
        int x, y, hw, hh;
    } rows[] = {
        {1, 2, 100, 150, 100, 115, 35, 35},   // bottom centre: a square
        {2, 3, 160, 140, 110, 110, 50, 30},   // corner: both axes, the top-left stays
        {3, 10, 150, 70, 100, 95, 50, 25},    // top right: the bottom stays
        {4, 14, 100, 130, 100, 100, 30, 30},  // centred square
        {5, 3, 50, 70, 55, 75, 1, 1},         // dragged past the corner: at least 1
    };
    for (const row &r : rows) {
        tag_node_object word{};
        word.x = 100, word.y = 100, word.width = 40, word.height = 20;
        int x, y, hw, hh;
        resized_box(&word, r.handle, r.ex, r.ey, &x, &y, &hw, &hh);
        EXPECT_EQ(x, r.x) << "row " << r.n;
        EXPECT_EQ(y, r.y) << "row " << r.n;
        EXPECT_EQ(hw, r.hw) << "row " << r.n;
        EXPECT_EQ(hh, r.hh) << "row " << r.n;
    }
    // the resized word keeps its handle shown; the select-only pointer shows none
    EXPECT_EQ(s->highlighted_object, 1);
    choose_tool(tool_select_only);
    highlight_sketch_object(record, 2);
    EXPECT_EQ(s->highlighted_object, 0);
}

TEST_F(SketchMouse, TheTwentiethConnectorPointEndsTheConnector)
{
    files_test::loud messages_shown;
    choose_tool(tool_rate);
    click(400, 200);
    ASSERT_EQ(s->drag_mode, 1);
    for (int i = 0; i < 19; i++) click(600 + 10 * i, 100 + 10 * (i % 2), mouse_key_shift);
    EXPECT_EQ(s->drag_mode, 1);
    EXPECT_EQ(reinterpret_cast<tag_arrow_object *>(s->connector)->n_points, 19);
    EXPECT_EQ(box_texts, "");
    click(800, 300, mouse_key_shift);
    EXPECT_EQ(s->drag_mode, 0);
    EXPECT_NE(box_texts.find("19 points"), std::string::npos) << box_texts;
    EXPECT_EQ(added(sketch_kind_valve), 0);
}

TEST_F(SketchMouse, ARightClickOnEmptySpaceAsksForTheViewOptions)
{
    frame_procedure = reinterpret_cast<PelgorWindowProc>(PelgorSetWindowLong(model_frame(record), -4,
                                                                               reinterpret_cast<int64_t>(&watch_frame)));
    choose_tool(tool_pointer);
    // the view's and the word's options dialogs are cancelled as soon as they open
    wxTimer cancel;
    cancel.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
        if (PelgorModalDialog) SendMessageEmulation(PelgorModalDialog, wm_command, 2, 0);
    });
    cancel.Start(50);
    click(700, 100, 0, true);
    click(400, 200, 0, true);  // on a word: its options dialog, not the view's
    cancel.Stop();
    PelgorSetWindowLong(model_frame(record), -4, reinterpret_cast<int64_t>(frame_procedure));
    ASSERT_EQ(frame_commands.size(), 1u);
    EXPECT_EQ(frame_commands[0], 329u);
}

TEST_F(SketchMouse, HoverCursorsByRegion)
{
    struct row {
        int n, tool, x, y, cursor;
    } rows[] = {
        {1, tool_pointer, 700, 100, tool_pointer},      // nothing: the tool's own
        {2, tool_pointer, 400, 200, cursor_body},       // a word's body
        {3, tool_pointer, 440, 220, cursor_handle},     // the handle of a box
        {4, tool_arrow, 400, 200, tool_arrow},          // the arrow tool over a word
        {5, tool_delete, 400, 200, cursor_delete},      // the delete tool over a word
        {6, tool_pointer, -1, -1, cursor_arrow_point},   // the point of an arrow
        {7, tool_select_only, 400, 200, tool_select_only},
    };
    // the arrow's point lies where loading the view put it
    tag_arrow_object *arrow = sketch_arrow(view(), 5);
    ASSERT_NE(arrow, nullptr);
    const tag_arrow_point point = arrow_points(arrow)[0];
    for (const row &r : rows) {
        choose_tool(r.tool);
        move(r.x < 0 ? point.x : r.x, r.y < 0 ? point.y : r.y);
        EXPECT_EQ(s->cursor_index, r.cursor) << "row " << r.n;
    }
}

TEST_F(SketchMouse, ABandDraggedPastTheRightEdgeScrollsUntilTheMouseIsBack)
{
    choose_tool(tool_pointer);
    down(100, 370);
    move(150, 420);
    ASSERT_EQ(s->band_active, 1);
    const int32_t start = s->scroll_x;
    // a window point beyond the right edge
    auto window_point = [](int x, int y) { return (static_cast<int64_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x); };
    SendMessageEmulation(sketch, wm_mouse_move, 0, window_point(s->client_width + 20, 200));
    EXPECT_TRUE(run_until([&] { return s->scroll_x > start; }));
    EXPECT_GT(s->selection_x2, 150) << "the band's end follows the drawing under the mouse";
    // back inside: the next tick stops
    SendMessageEmulation(sketch, wm_mouse_move, 0, window_point(s->client_width / 2, 200));
    run_until([] { return false; }, 150ms);
    const int32_t stopped = s->scroll_x;
    run_until([] { return false; }, 300ms);
    EXPECT_EQ(s->scroll_x, stopped);
    up(400, 420);
    EXPECT_EQ(s->band_active, 0);
}

TEST_F(SketchMouse, TheVariableToolsReleaseOpensTheNameEditorThere)
{
    // a click on empty space opens the name box there; the name typed makes the word
    struct row {
        int n, tool, x, y;
        const char *name;
        int shape;
    } rows[] = {{1, tool_variable, 700, 300, "new aux", 8}, {2, tool_box_variable, 700, 120, "new level", 3}};
    for (const row &r : rows) {
        choose_tool(r.tool);
        click(r.x, r.y);
        auto box = static_cast<PelgorHandle>(s->edit_box);
        ASSERT_TRUE(box && PelgorIsWindowVisible(box)) << "row " << r.n;
        PelgorSetWindowText(box, r.name);
        ASSERT_EQ(finish_name_entry(record, 0, 1), 1) << "row " << r.n;
        int word = 0;
        for (int i = 1; i < count(); i++)
            if (node(i) && node(i)->kind == sketch_kind_variable && node(i)->x == r.x && node(i)->y == r.y) word = i;
        ASSERT_NE(word, 0) << "row " << r.n;
        EXPECT_EQ(node(word)->shape & 0x1F, r.shape) << "row " << r.n;
        EXPECT_NE(equation(r.name), "") << "row " << r.n;
    }
}

TEST_F(SketchMouse, AnArrowsPointAndHeadAreDragged)
{
    choose_tool(tool_pointer);
    // the point of the curved arrow into effect follows the drag; one undo step puts it back
    tag_arrow_point point = arrow_points(sketch_arrow(view(), 5))[0];
    drag_to(point.x, point.y, point.x + 40, point.y + 12);
    point = arrow_points(sketch_arrow(view(), 5))[0];
    EXPECT_EQ(point.x, 520);
    EXPECT_EQ(point.y, 472);
    EXPECT_EQ(current_undo_kind(s->sketch), undo_reshape_arrow);
    // the head dropped on the word it points to already changes nothing; dropped on cause,
    // the arrow points there and the link follows it into the equations
    struct row {
        int n, x, y, to;
        bool cause_uses_other;
    } rows[] = {{1, 450, 400, 3, false}, {2, 150, 400, 2, true}};
    for (const row &r : rows) {
        tag_arrow_geometry g;
        ASSERT_EQ(compute_arrow_geometry(&s->sketch->edit, 5, &g), 1) << "row " << r.n;
        const int hx = static_cast<int>((g.end_x + g.base_x) / 2), hy = static_cast<int>((g.end_y + g.base_y) / 2);
        drag_to(hx, hy, r.x, r.y);
        EXPECT_EQ(sketch_arrow(view(), 5)->to, r.to) << "row " << r.n;
        EXPECT_EQ(equation("cause").find("other") != std::string::npos, r.cause_uses_other)
            << "row " << r.n << ": " << equation("cause");
    }
}

TEST_F(SketchMouse, ARightDragPansAndWithShiftZooms)
{
    choose_tool(tool_pointer);
    auto window_point = [](int x, int y) { return (static_cast<int64_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x); };
    // without shift the drawing follows the mouse
    const int32_t before = s->scroll_y;
    SendMessageEmulation(sketch, wm_right_down, 0, window_point(600, 300));
    SendMessageEmulation(sketch, wm_mouse_move, 0, window_point(600, 310));
    SendMessageEmulation(sketch, wm_mouse_move, 0, window_point(600, 320));
    SendMessageEmulation(sketch, wm_right_up, 0, window_point(600, 320));
    EXPECT_EQ(s->scroll_y, before - 20);
    // 10 pixels up add 10 percent, 9 do nothing, 10 down take 10 away
    struct row {
        int n, dy;
        int64_t zoom;
    } rows[] = {{1, -9, 100}, {2, -10, 110}, {3, -25, 120}, {4, 10, 90}};
    for (const row &r : rows) {
        s->zoom = 100;
        SendMessageEmulation(sketch, wm_right_down, mouse_key_shift, window_point(600, 300));
        SendMessageEmulation(sketch, wm_mouse_move, mouse_key_shift, window_point(600, 300 + (r.dy < 0 ? -6 : 6)));
        SendMessageEmulation(sketch, wm_mouse_move, mouse_key_shift, window_point(600, 300 + r.dy));
        SendMessageEmulation(sketch, wm_right_up, mouse_key_shift, window_point(600, 300 + r.dy));
        EXPECT_EQ(s->zoom, r.zoom) << "row " << r.n;
    }
    EXPECT_TRUE(frame_commands.empty()) << "a drag is no click: the view options stay closed";
}

TEST_F(SketchMouse, AConnectorEndedOnAnArrowsFirstPointTakesOverItsTail)
{
    choose_tool(tool_arrow);
    click(150, 400);
    ASSERT_EQ(s->drag_mode, 1);
    const tag_arrow_point point = arrow_points(sketch_arrow(view(), 5))[0];
    click(point.x, point.y);
    EXPECT_EQ(s->drag_mode, 0);
    ASSERT_NE(sketch_arrow(view(), 5), nullptr);
    EXPECT_EQ(sketch_arrow(view(), 5)->from, 2);
    EXPECT_EQ(sketch_arrow(view(), 5)->to, 3);
    EXPECT_NE(equation("effect").find("cause"), std::string::npos) << equation("effect");
    EXPECT_EQ(equation("effect").find("other"), std::string::npos) << equation("effect");
    EXPECT_EQ(current_undo_kind(s->sketch), undo_reconnect_arrow);
    ASSERT_EQ(sketch_undo_redo(s->sketch, 0), 1);
    show_model_window_sketch(record);
    EXPECT_EQ(sketch_arrow(view(), 5)->from, 4);
    EXPECT_NE(equation("effect").find("other"), std::string::npos) << equation("effect");
}

TEST_F(SketchMouse, AWorkersHighlightAndSelectionEndWaitForTheMainThread)
{
    choose_tool(tool_pointer);
    drag_to(100, 370, 500, 430);
    ASSERT_EQ(s->selection_state, 1);
    std::atomic<int> done{0};
    std::thread worker([&] {
        highlight_sketch_object(record, 3);
        end_sketch_selection(record);
        done = 1;
    });
    EXPECT_TRUE(run_until([&] { return done.load() == 1; }));
    worker.join();
    EXPECT_EQ(s->highlighted_object, 3);
    EXPECT_EQ(s->selection_state, 0);
    EXPECT_FALSE(selected(2));
}

TEST_F(SketchMouse, AnArrowsPointDroppedWithShiftOnAWordSplitsTheArrowThere)
{
    choose_tool(tool_pointer);
    const tag_arrow_point point = arrow_points(sketch_arrow(view(), 7))[0];
    const int before = count();
    drag_to(point.x, point.y, 450, 400, mouse_key_shift);
    EXPECT_EQ(view_object_kind(view(), 7), 0) << "cause to twice goes";
    ASSERT_EQ(count(), before + 2);
    EXPECT_EQ(sketch_arrow(view(), before)->from, 2);
    EXPECT_EQ(sketch_arrow(view(), before)->to, 3);
    EXPECT_EQ(sketch_arrow(view(), before + 1)->from, 3);
    EXPECT_EQ(sketch_arrow(view(), before + 1)->to, 6);
    EXPECT_NE(equation("effect").find("cause"), std::string::npos) << equation("effect");
    EXPECT_NE(equation("twice").find("effect"), std::string::npos) << equation("twice");
    // one step back
    ASSERT_EQ(sketch_undo_redo(s->sketch, 0), 1);
    show_model_window_sketch(record);
    EXPECT_EQ(view_object_kind(view(), 7), sketch_kind_arrow);
    EXPECT_EQ(equation("twice"), "twice = cause * 2 ~ units ~ |");
}

}  // namespace
