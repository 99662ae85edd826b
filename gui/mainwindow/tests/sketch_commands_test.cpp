// Tool switching, the edit commands and the frame's shared commands of the sketch, in a real
// main window under a private X server; pictures copied and pasted are looked at on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "engine/files/model_file_open.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/run_flags.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/structure_paste.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/program_test_support.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_records.h"
#include "engine/runtime/tests/test_support.h"

namespace {

using namespace sketch_window_test;

// A main window that records the panes it is asked to close and can refuse to leave live
// simulation.
class recording_frame : public wxPelgorTopWindow {
public:
    std::vector<int> closed;
    bool stay_live = false;
    int live_questions = 0;
    void ClosePropertyPane(int flag) override { closed.push_back(flag); }
    bool LeaveLiveSimulation() override
    {
        live_questions++;
        return !stay_live;
    }
};

// Answers every modal dialog without showing it; keeps, for the delete question, which of
// its buttons could be pressed.
class dialog_answers : public wxModalDialogHook {
public:
    int answer = 0;
    int shown = 0;
    std::vector<wxString> enabled_labels;
    int Enter(wxDialog *dialog) override
    {
        shown++;
        enabled_labels.clear();
        for (wxWindow *child : dialog->GetChildren())
            if (auto *button = dynamic_cast<wxButton *>(child); button && button->IsEnabled())
                enabled_labels.push_back(button->GetLabel());
        return answer;
    }
    void Exit(wxDialog *) override {}
};

// A 24-bit bitmap file of one colour.
std::string bitmap_file(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    auto put = [](std::string &out, uint32_t v, int n) { out.append(reinterpret_cast<const char *>(&v), n); };
    int row = (width * 3 + 3) / 4 * 4;
    std::string f = "BM";
    put(f, 54 + row * height, 4);
    put(f, 0, 4);
    put(f, 54, 4);
    put(f, 40, 4);
    put(f, static_cast<uint32_t>(width), 4);
    put(f, static_cast<uint32_t>(height), 4);
    put(f, 1, 2);
    put(f, 24, 2);
    f.append(24, '\0');
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) f += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        f.append(row - width * 3, '\0');
    }
    return f;
}

class SketchCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    void Open(const std::string &equations, const std::string &objects)
    {
        std::string text = "{UTF-8}\n" + equations + control_lines;
        if (!objects.empty()) text += view_head + objects + sketch_end;
        path = folder.file("model.mdl");
        frame = new recording_frame();
        panel = show_model(frame, path, text);
        ASSERT_NE(panel, nullptr);
        hooks.Register();
        Paint();
    }
    void TearDown() override
    {
        hooks.Unregister();
        if (frame) {
            frame->Close(true);
            Pump();
        }
        release_kept_structure();
    }
    static void Pump() { pump_events(); }
    void Paint() { paint(panel); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        Pump();
        Paint();
    }
    void Click(const wxPoint &sketch)
    {
        wxPoint p = panel->LogicalToDevice(sketch);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.m_x = p.x;
            event.m_y = p.y;
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.SetEventObject(panel);
            panel->ProcessWindowEvent(event);
        }
        Paint();
    }
    tag_sketch_view *view() { return part_view(frame->GetSketchSpecific()); }
    tag_node_object *node(int i) { return GetSketchNode(view(), i); }
    int count() { return view_record(view())->object_count; }
    // What the panel shows on screen now.
    wxImage Screen()
    {
        Paint();
        wxSize size = panel->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC memory(shot);
        wxClientDC client(panel);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
        memory.SelectObject(wxNullBitmap);
        return shot.ConvertToImage();
    }
    void SaveShot(const wxImage &image, const char *name)
    {
        image.SaveFile(wxString::FromUTF8((std::string(PELGOR_SHOT_DIR) + "/" + name).c_str()), wxBITMAP_TYPE_PNG);
    }

    test_support::temp_folder folder{"sketch_commands"};
    std::string path;
    recording_frame *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
    dialog_answers hooks;
};

const char *const two_words =
    "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n"
    "10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
    "1,3,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n";

TEST_F(SketchCommands, ToolSwitchKeepsOnlyTheToolsOwnPane)
{
    Open("a = 1 ~~|\nb = a ~~|\n", two_words);
    struct row {
        int n, tool;
        std::vector<int> closed;
    } rows[] = {
        {1, sketch_tool_arrow, {7, 6, 1, 2, 3, 4, 8}},
        {2, sketch_tool_comment, {7, 6, 1, 2, 4, 5, 8}},
        {3, sketch_tool_flow, {7, 6, 1, 2, 3, 4, 5}},
        {4, sketch_tool_move, {7, 6, 1, 2, 3, 4, 5, 8}},
        // the input/output button is pressed but closes nothing
        {5, sketch_tool_io_button, {}},
    };
    for (const row &r : rows) {
        frame->closed.clear();
        panel->SwitchTool(r.tool);
        EXPECT_EQ(frame->GetSketchToolID(), r.tool) << "row " << r.n;
        EXPECT_EQ(frame->closed, r.closed) << "row " << r.n;
    }
    // an arrow begun on a word survives the input/output button, not another tool
    panel->SwitchTool(sketch_tool_arrow);
    Click(wxPoint(100, 100));
    ASSERT_EQ(panel->GetPendingPoints().size(), 1u);
    panel->SwitchTool(sketch_tool_io_button);
    EXPECT_EQ(panel->GetPendingPoints().size(), 1u);
    panel->SwitchTool(sketch_tool_move);
    EXPECT_TRUE(panel->GetPendingPoints().empty());
}

TEST_F(SketchCommands, ToolStaysWhenLiveSimulationIsKept)
{
    Open("a = 1 ~~|\nb = a ~~|\n", two_words);
    panel->SwitchTool(sketch_tool_move);
    frame->stay_live = true;
    frame->live_questions = 0;
    frame->closed.clear();
    panel->SwitchTool(sketch_tool_arrow);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_move);
    EXPECT_EQ(frame->live_questions, 1);
    EXPECT_TRUE(frame->closed.empty());
    // the lock tool works the live sliders: it is taken without the question
    panel->SwitchTool(sketch_tool_lock);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_lock);
    EXPECT_EQ(frame->live_questions, 1);
}

TEST_F(SketchCommands, DeleteQuestionOffersWhatTheSelectionHolds)
{
    Open("a = 1 ~~|\nb = a ~~|\n",
         std::string(two_words) + "10,4,a,500,100,20,10,8,2,0,0,-1,0,0,0\n");
    panel->SetDeleteAnswerForTest(-2);
    panel->SwitchTool(sketch_tool_move);
    const wxString cancel = GetMessageText(key_delete_cancel), sketch_only = GetMessageText(key_delete_sketch_only),
                   shadows = GetMessageText(key_delete_shadows), variables = GetMessageText(key_delete_variables);
    struct row {
        int n;
        std::vector<int> selection;
        std::vector<wxString> enabled;
    } rows[] = {
        {1, {3}, {cancel, sketch_only, variables}},
        {2, {4}, {cancel, sketch_only, shadows}},
        {3, {1, 4}, {cancel, sketch_only, shadows, variables}},
    };
    for (const row &r : rows) {
        panel->SelectionClear();
        for (int i : r.selection) panel->SelectionAdd(i, false);
        hooks.shown = 0;
        hooks.answer = 0;  // the cancel button
        panel->DeleteSelection(true);
        ASSERT_EQ(hooks.shown, 1) << "row " << r.n;
        std::vector<wxString> enabled = hooks.enabled_labels;
        std::sort(enabled.begin(), enabled.end());
        std::vector<wxString> expected = r.enabled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabled, expected) << "row " << r.n;
        EXPECT_EQ(count(), 5) << "row " << r.n << ": cancel changes nothing";
    }
    // the choices say what they do to the model: the last deletes the selected words'
    // variables, not every variable; the other names the shadow words it spares
    EXPECT_EQ(variables.Find(wxS("every")), wxNOT_FOUND) << variables;
    EXPECT_NE(shadows.Find(wxS("shadow")), wxNOT_FOUND) << shadows;
    // cut with the lock tool does nothing; with the move tool it asks
    panel->SelectionClear();
    panel->SelectionAdd(3, false);
    panel->SwitchTool(sketch_tool_lock);
    hooks.shown = 0;
    panel->CutCommand();
    EXPECT_EQ(hooks.shown, 0);
    panel->SwitchTool(sketch_tool_move);
    panel->SelectionAdd(3, false);
    panel->CutCommand();
    EXPECT_EQ(hooks.shown, 1);
}

TEST_F(SketchCommands, PasteShiftsInItsOwnViewAndKeepsPlacesInAnother)
{
    std::string second_view = view_head;
    second_view.replace(second_view.find("View 1"), 6, "View 2");
    Open("a = 1 ~~|\nb = 2 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n" + second_view +
                                         "10,1,b,400,300,20,10,8,3,0,0,-1,0,0,0\n");
    panel->SwitchTool(sketch_tool_move);
    panel->SelectOnly(1);
    Command(id_copy);
    Command(id_paste);
    ASSERT_EQ(count(), 3);
    int x = node(2)->x, y = node(2)->y;
    EXPECT_EQ(x, 100 + default_box_width / 2);
    EXPECT_EQ(y, 100 + default_box_height / 2);
    EXPECT_EQ(panel->GetSelection(), (std::set<int>{2}));
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_move);

    frame->SwitchToView(1);
    Paint();
    Command(id_paste);
    ASSERT_EQ(count(), 3);
    x = node(2)->x;
    y = node(2)->y;
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(node(2)->kind, sketch_kind_variable);
}

TEST_F(SketchCommands, PasteGoesWhereClickedElseToAFreePlace)
{
    // a wide word: half a word's step from it still covers it
    Open("a = 1 ~~|\nflow = 2 ~~|\n",
         "10,1,a,100,100,40,20,8,3,0,0,-1,0,0,0\n"
         "11,2,0,300,100,6,8,34,3,0,0,1,0,0,0\n"
         "10,3,flow,300,130,40,20,40,3,0,0,-1,0,0,0\n");
    panel->SwitchTool(sketch_tool_move);
    panel->SelectOnly(1);
    Command(id_copy);
    Command(id_paste);
    ASSERT_EQ(count(), 5);
    // stepped on by half a word until it covers nothing
    EXPECT_EQ(node(4)->x, 100 + 2 * (default_box_width / 2));
    EXPECT_EQ(node(4)->y, 100 + 2 * (default_box_height / 2));

    // a click on empty sketch says where the next paste goes, that paste only
    Click(wxPoint(600, 400));
    Command(id_paste);
    ASSERT_EQ(count(), 6);
    EXPECT_EQ(node(5)->x, 600);
    EXPECT_EQ(node(5)->y, 400);
    Click(wxPoint(100, 100));  // on a word: no place for a paste
    Command(id_paste);
    ASSERT_EQ(count(), 7);
    EXPECT_NE(wxPoint(node(6)->x, node(6)->y), wxPoint(100, 100));
    EXPECT_NE(wxPoint(node(6)->x, node(6)->y), wxPoint(600, 400));

    // a flow's name stays where it stood by its valve
    panel->SelectOnly(2);
    panel->SelectionAdd(3, false);
    Command(id_copy);
    Click(wxPoint(300, 500));
    Command(id_paste);
    ASSERT_EQ(count(), 9);
    EXPECT_EQ(node(7)->kind, sketch_kind_valve);
    EXPECT_EQ(node(8)->y - node(7)->y, 30);
}

TEST_F(SketchCommands, ScrollingShowsARectangle)
{
    // words far apart make a sketch several windows wide and high
    Open("a = 1 ~~|\nb = 2 ~~|\n",
         "10,1,a,0,0,20,10,8,3,0,0,-1,0,0,0\n10,2,b,6000,6000,20,10,8,3,0,0,-1,0,0,0\n");
    ASSERT_DOUBLE_EQ(panel->GetZoom(), 1.0);
    panel->Scroll(200, 200);
    Paint();
    wxSize client = panel->GetClientSize();
    wxPoint top_left = panel->DeviceToLogical(wxPoint(0, 0));
    wxRect visible(top_left, client);
    auto start = [this] {
        int x, y;
        panel->GetViewStart(&x, &y);
        int ux, uy;
        panel->GetScrollPixelsPerUnit(&ux, &uy);
        return wxPoint(x * ux, y * uy);
    };
    wxPoint before = start();
    int unit, unit_y;
    panel->GetScrollPixelsPerUnit(&unit, &unit_y);
    unit = std::max(unit, unit_y);
    struct row {
        int n;
        wxRect rect;
        bool centre;
        wxPoint shift;
    } rows[] = {
        // inside: nothing moves
        {1, wxRect(visible.x + 10, visible.y + 10, 50, 50), false, wxPoint(0, 0)},
        // out on the left and the right by the same amount: no horizontal shift
        {2, wxRect(visible.x - 100, visible.y + 10, visible.width + 200, 50), false, wxPoint(0, 0)},
        // out on the right and below: the edges come to the window's edges
        {3, wxRect(visible.GetRight() + 1, visible.GetBottom() - 9, 40, 40), false, wxPoint(40, 30)},
        // centred: the rectangle's centre comes to the window's centre
        {4, wxRect(visible.x + 100, visible.y + 100, 20, 20), true,
         wxPoint(110 - visible.width / 2, 110 - visible.height / 2)},
    };
    int units_x, units_y;
    panel->GetViewStart(&units_x, &units_y);
    for (const row &r : rows) {
        panel->Scroll(units_x, units_y);
        ASSERT_EQ(start(), before);
        panel->ScrollToShowRect(r.rect, r.centre);
        wxPoint moved = start() - before;
        // the window scrolls by whole scroll units
        EXPECT_NEAR(moved.x, r.shift.x, unit) << "row " << r.n;
        EXPECT_NEAR(moved.y, r.shift.y, unit) << "row " << r.n;
    }
}

TEST_F(SketchCommands, WorkbenchKeepsItsVariableUnlessItIsDeleted)
{
    Open("a = 1 ~~|\nb = a ~~|\n", two_words);
    panel->SetDeleteAnswerForTest(3);
    panel->SwitchTool(sketch_tool_move);
    frame->SetWorkBenchVar(wxS("a"), false);
    panel->SelectOnly(2);
    panel->DeleteSelection(true);
    EXPECT_EQ(frame->GetWorkBenchVarName(), wxS("a"));
    panel->SelectOnly(1);
    panel->DeleteSelection(true);
    std::string gone = "a";
    EXPECT_EQ(find_symbol(frame->GetModel(), gone.data(), 0), 0u);
    EXPECT_EQ(frame->GetWorkBenchVarName(), wxS("Time"));
}

TEST_F(SketchCommands, CtrlUUnderlinesWithAnEditingToolAndChecksUnitsOtherwise)
{
    Open("a = 1 ~ Widgets ~|\nb = a ~ Widgets ~|\n", two_words);
    // the frame's accelerator takes the key ahead of the panel
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'U';
    key.m_controlDown = true;
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(key), frame->GetSharedUnderlineId());

    panel->SwitchTool(sketch_tool_move);
    panel->SelectOnly(2);
    hooks.shown = 0;
    Command(frame->GetSharedUnderlineId());
    EXPECT_TRUE(node(2)->font.style & 0x04);
    EXPECT_EQ(hooks.shown, 0);

    // the menu's units check on the same selection checks the variable and says so
    Command(id_check_units);
    EXPECT_EQ(hooks.shown, 1);
    EXPECT_TRUE(node(2)->font.style & 0x04) << "the menu item does not underline";

    // with the lock tool the key checks the whole model's units: nothing on the sketch changes
    panel->SwitchTool(sketch_tool_lock);
    panel->SelectOnly(1);
    Command(frame->GetSharedUnderlineId());
    EXPECT_FALSE(node(1)->extras & 0x10);
    EXPECT_FALSE(node(1)->font.style & 0x04);
}

TEST_F(SketchCommands, EquationNoticeChangesNothing)
{
    Open("a = 1 ~~|\nb = a ~~|\n", two_words);
    static int asserts = 0;
    asserts = 0;
    wxAssertHandler_t old = wxSetAssertHandler([](const wxString &, int, const wxString &, const wxString &,
                                                  const wxString &) { asserts++; });
    int before = count();
    int16_t x = node(1)->x;
    frame->NotifySketchEquationChanged(1, 2, 3);
    wxSetAssertHandler(old);
#if wxDEBUG_LEVEL
    EXPECT_EQ(asserts, 1);
#endif
    EXPECT_EQ(count(), before);
    int16_t after = node(1)->x;
    EXPECT_EQ(after, x);
}

TEST_F(SketchCommands, PicturesCopiedAndPastedShowOnTheSketch)
{
    test_support::write_file(folder.file("red.bmp"), bitmap_file(40, 20, 230, 20, 20));
    Open("a = 1 ~~|\n", "30,1," + folder.file("red.bmp") + ",150,150,20,10,0,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                            "10,2,a,150,60,20,10,8,3,0,0,-1,0,0,0\n");
    ASSERT_EQ(node(1)->kind, sketch_kind_bitmap);
    auto red_at = [](const wxImage &image, wxPoint p) {
        return image.GetRed(p.x, p.y) > 200 && image.GetGreen(p.x, p.y) < 60 && image.GetBlue(p.x, p.y) < 60;
    };
    wxImage before = Screen();
    SaveShot(before, "sketch_picture_opened.png");
    EXPECT_TRUE(red_at(before, panel->LogicalToDevice(wxPoint(150, 150))));

    panel->SwitchTool(sketch_tool_move);
    panel->SelectOnly(1);
    Command(id_copy);
    Command(id_paste);
    ASSERT_EQ(count(), 4);
    tag_node_object *copy = node(3);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->kind, sketch_kind_bitmap);
    EXPECT_NE(node_picture_data(copy), node_picture_data(node(1)));
    wxPoint centre(copy->x, copy->y);
    wxImage after = Screen();
    SaveShot(after, "sketch_picture_pasted.png");
    EXPECT_TRUE(red_at(after, panel->LogicalToDevice(centre)));
    EXPECT_TRUE(red_at(after, panel->LogicalToDevice(wxPoint(150, 150))));

    // deleting the copy takes it off the sketch; undo brings it back
    panel->SetDeleteAnswerForTest(1);
    panel->SelectOnly(3);
    panel->DeleteSelection(true);
    EXPECT_EQ(count(), 3);
    Command(id_undo);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(node(3)->kind, sketch_kind_bitmap);
    EXPECT_TRUE(red_at(Screen(), panel->LogicalToDevice(centre)));
}

}  // namespace
