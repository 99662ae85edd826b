// The sketch panel's pointer and keyboard behaviour in a real main window: tool cursors,
// the loop highlight, polarity keys, the model-variable and shadow tools, merging into a
// flow word, and what an undo keeps of what the user sees.
#include "gui/mainwindow/tests/sketch_editing_fixture.h"

#include <set>

#include <wx/dcclient.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"

namespace {
using namespace sketch_test;

class SketchMouse : public SketchEditing {
protected:
    // A stock filled by flow f from a cloud, f fed by a (its own word and a shadow); a
    // shadow of f.
    void OpenFlowModel()
    {
        Open("Stock = INTEG(f, 10) ~~|\nf = a ~~|\na = 1 ~~|\n",
             "10,1,Stock,400,200,40,20,3,3,0,0,-1,0,0,0\n"
             "12,2,48,100,200,25,15,0,3,0,0,-1,0,0,0\n"
             "1,3,5,2,100,0,0,22,0,192,0,-1--1--1,,1|(175,200)|\n"
             "1,4,5,1,4,0,0,22,0,192,0,-1--1--1,,1|(300,200)|\n"
             "11,5,0,250,200,6,8,34,3,0,0,1,0,0,0\n"
             "10,6,f,250,228,40,20,40,3,0,0,-1,0,0,0\n"
             "10,7,a,250,350,20,10,8,3,0,0,-1,0,0,0\n"
             "1,8,7,6,0,0,0,0,0,192,0,-1--1--1,,1|(250,300)|\n"
             "10,9,a,500,350,20,10,8,2,0,0,-1,0,0,0\n"
             "10,10,f,600,100,20,10,8,2,0,0,-1,0,0,0\n");
    }
    void Hover(const wxPoint &sketch)
    {
        wxMouseEvent move = Mouse(wxEVT_MOTION, sketch, 0);
        move.m_leftDown = false;
        Send(move);
    }
    std::set<int> Selection() { return {panel->GetSelection().begin(), panel->GetSelection().end()}; }
    int Points() { return frame->GetUndoPoints().Count(); }
};

TEST_F(SketchMouse, HoverCursorFollowsToolAndRegion)
{
    OpenFlowModel();
    const wxPoint empty(650, 60), word(250, 350), shadow(500, 350);
    struct row {
        int tool;
        wxPoint at;
        int key;  // -1: a stock cursor
    } rows[] = {
        {sketch_tool_merge, empty, 29},        // 1: greyed merge picture over nothing
        {sketch_tool_merge, word, 28},         // 2
        {sketch_tool_add_existing, shadow, 20},  // 3: a shadow can become the model variable
        {sketch_tool_add_existing, word, -1},  // 4: ... a model-variable word cannot
        {sketch_tool_shadow, word, 24},        // 5
        {sketch_tool_shadow, shadow, -1},      // 6
        {sketch_tool_arrow, empty, 1},         // 7
        {sketch_tool_arrow, word, 0},          // 8
        {sketch_tool_flow, word, 2},           // 9
        {sketch_tool_erase, empty, 15},        // 10
        {sketch_tool_erase, word, 14},         // 11
        {sketch_tool_variable, empty, 4},      // 12
        {sketch_tool_variable, word, -1},      // 13: the text bar
        {sketch_tool_lock, empty, -1},         // 14
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        Tool(rows[i].tool);
        Hover(rows[i].at);
        EXPECT_EQ(panel->GetCursorKey(), rows[i].key);
        EXPECT_TRUE(panel->GetCursor().IsOk());
    }
}

TEST_F(SketchMouse, LoopHighlightMarksWordsAndArrowsOfTheLoop)
{
    OpenFlowModel();
    std::vector<uint32_t> loop = {sym("a"), sym("f")};
    panel->HighlightLoop(1, &loop);
    Paint();
    EXPECT_EQ(word_loop_highlight(node(7)), 1);
    EXPECT_EQ(word_loop_highlight(node(9)), 1) << "a shadow shows its variable too";
    EXPECT_EQ(word_loop_highlight(node(6)), 1);
    EXPECT_EQ(word_loop_highlight(node(1)), 0);
    EXPECT_TRUE(arrow(8)->byte15 & arrow_loop_highlight);
    EXPECT_TRUE(arrow(4)->byte15 & arrow_loop_highlight) << "the valve stands for f";
    // the display byte beside the loop flag is left alone
    node(1)->values[2] = 0x0201;
    panel->HighlightLoop(1, &loop);
    EXPECT_EQ(node(1)->values[2], 0x0201);

    // the highlighted word is filled red on screen
    wxClientDC screen(panel);
    wxPoint p = panel->LogicalToDevice(wxPoint(235, 350));
    wxColour seen;
    ASSERT_TRUE(screen.GetPixel(p.x, p.y, &seen));
    EXPECT_EQ(seen, *wxRED);

    panel->ClearLoopHighlight();
    EXPECT_EQ(word_loop_highlight(node(7)), 0);
    EXPECT_FALSE(arrow(8)->byte15 & arrow_loop_highlight);

    // a save switches the highlight off, so the file never keeps it
    panel->HighlightLoop(1, &loop);
    ASSERT_TRUE(frame->SaveModel(false));
    EXPECT_EQ(word_loop_highlight(node(7)), 0);
    EXPECT_FALSE(arrow(8)->byte15 & arrow_loop_highlight);
}

TEST_F(SketchMouse, PolarityKeysWithTheMoveAndArrowTools)
{
    Open("a = 1 ~~|\nb = a ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "1,3,1,2,0,0,0,0,0,192,0,-1--1--1,,1|(200,100)|\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(3);
    struct row {
        int code, modifiers;
        int polarity;  // afterwards
        int new_points;
    } rows[] = {
        {'S', wxMOD_SHIFT, 'S', 1},  // 1
        {'Y', 0, 'y', 1},            // 2: without Shift the small letter
        {'=', 0, 'y', 0},            // 3: "=" is "+" only with Shift
        {'=', wxMOD_SHIFT, '+', 1},  // 4
        {WXK_NUMPAD_SUBTRACT, 0, '-', 1},  // 5
        {WXK_SPACE, 0, ' ', 1},      // 6
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        int points = Points();
        Key(rows[i].code, rows[i].modifiers);
        EXPECT_EQ(arrow(3)->name_flag, rows[i].polarity);
        EXPECT_EQ(Points(), points + rows[i].new_points);
        EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_move) << "S sets a polarity here, it picks no tool";
    }

    // Ctrl+G finds the selected variable on the sketch; with an arrow selected it has none
    int finds = 0;
    frame->Bind(wxEVT_MENU, [&finds](wxCommandEvent &) { finds++; }, 6065);
    Key('G', wxMOD_CONTROL);
    EXPECT_EQ(finds, 0);
    panel->SelectOnly(1);
    Key('G', wxMOD_CONTROL);
    EXPECT_EQ(finds, 1);

    // the arrow tool marks the arrow it has just drawn
    Tool(sketch_tool_arrow);
    Click(wxPoint(300, 100));
    Click(wxPoint(100, 100));
    int drawn = count() - 1;
    ASSERT_EQ(arrow(drawn)->from, 2);
    Key('O', wxMOD_SHIFT);
    EXPECT_EQ(arrow(drawn)->name_flag, 'O');
    EXPECT_EQ(arrow(3)->name_flag, ' ');
    Command(id_undo);
    EXPECT_EQ(arrow(drawn)->name_flag, 0);
}

TEST_F(SketchMouse, ModelVariableAndShadowToolsTurnWordsOver)
{
    Open("a = 1 ~~|\nb = a ~~|\n", "10,1,b,300,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,300,20,10,8,2,0,0,-1,0,0,0\n");
    // the shadow tool makes b's word a shadow, in the colour the user chose for shadows
    engine_test::scoped_value shadow_pick(session_preferences().shadow_word_colour, 0xCC6633);
    Tool(sketch_tool_shadow);
    Click(wxPoint(300, 100));
    EXPECT_FALSE(node(1)->flags & node_flag_primary);
    EXPECT_EQ(node(1)->extras & 0x03, 0x03);
    EXPECT_EQ(node(1)->colour_a, 0xCC6633);
    EXPECT_EQ(node(1)->font.colour, 0xCC6633);
    EXPECT_EQ(frame->GetUndoPoints().Current()->m_description, GetMessageText(key_undo_make_shadow));

    // the model-variable tool turns the other word into the variable's own, with its causes
    Tool(sketch_tool_add_existing);
    Click(wxPoint(300, 300));
    ASSERT_TRUE(node(2)->flags & node_flag_primary);
    EXPECT_EQ(node(2)->extras & 0x03, 0) << "the shadow colours go with the shadow";
    int cause = find_word_of_symbol(view(), sym("a"), 1);
    ASSERT_GT(cause, 2);
    EXPECT_GT(node(cause)->y, node(2)->y) << "the causes come below the word";
    bool linked = false;
    for (int i = 1; i < count(); i++)
        if (tag_arrow_object *a = arrow(i); a && a->from == cause && a->to == 2) linked = true;
    EXPECT_TRUE(linked);
    EXPECT_EQ(equations("b"), "b = a ");

    // a second model-variable word of b is refused with a message
    Tool(sketch_tool_shadow);
    Click(wxPoint(300, 300));
    ASSERT_FALSE(node(2)->flags & node_flag_primary);
    Click(wxPoint(300, 100));  // word 1 is a shadow already: nothing
    Tool(sketch_tool_add_existing);
    Click(wxPoint(300, 100));
    ASSERT_TRUE(node(1)->flags & node_flag_primary);
    int points = Points();
    hooks.shown = 0;
    panel->SetDeleteAnswerForTest(-2);  // let the message box reach the dialog hook
    Click(wxPoint(300, 300));
    panel->SetDeleteAnswerForTest(3);
    EXPECT_FALSE(node(2)->flags & node_flag_primary);
    EXPECT_EQ(hooks.shown, 1);
    EXPECT_EQ(Points(), points);
}

TEST_F(SketchMouse, CommandClickPlacesTheWorkbenchVariable)
{
    Open("a = 1 ~~|\nb = a ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_add_existing);
    int objects = count();
    Click(wxPoint(300, 300), wxMOD_CONTROL);
    EXPECT_EQ(count(), objects) << "no workbench variable: nothing is placed";

    frame->SetWorkBenchVar(wxS("b"), false);
    Click(wxPoint(300, 300), wxMOD_CONTROL);
    int word = find_word_of_symbol(view(), sym("b"), 0);
    ASSERT_GT(word, 0);
    EXPECT_EQ(node(word)->x, 300);
    EXPECT_EQ(node(word)->y, 300);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_add_existing);
    bool from_a = false;
    for (int i = 1; i < count(); i++)
        if (tag_arrow_object *a = arrow(i); a && a->from == 1 && a->to == word) from_a = true;
    EXPECT_TRUE(from_a) << "a's own word shows the cause";

    // the shadow form places a shadow, without causes
    Tool(sketch_tool_shadow);
    objects = count();
    Click(wxPoint(500, 300), wxMOD_CONTROL);
    ASSERT_EQ(count(), objects + 1);
    EXPECT_FALSE(node(objects)->flags & node_flag_primary);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_shadow);
}

TEST_F(SketchMouse, ClickOnEmptySketchPlacesThePickedVariable)
{
    Open("a = 1 ~~|\nb = a ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n");
    // the picker itself answers here, not the fixture's hook
    hooks.Unregister();
    struct hook_again {
        dialog_answers &hook;
        ~hook_again() { hook.Register(); }
    } again{hooks};
    Tool(sketch_tool_add_existing);
    int objects = count();
    {
        wxTimer cancel;
        cancel.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *picker = dynamic_cast<wxPelgorAddOrFindVarDialog *>(w); picker && picker->IsModal())
                    picker->Cancel();
        });
        cancel.Start(100);
        Click(wxPoint(600, 150));
    }
    EXPECT_EQ(count(), objects) << "nothing picked: nothing placed";
    {
        wxTimer choose;
        choose.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *picker = dynamic_cast<wxPelgorAddOrFindVarDialog *>(w); picker && picker->IsModal()) {
                    picker->filterText->SetValue(wxS("b"));
                    picker->Accept();
                }
        });
        choose.Start(100);
        Click(wxPoint(300, 300));
    }
    const int word = find_word_of_symbol(view(), sym("b"), 0);
    ASSERT_GT(word, 0);
    EXPECT_EQ(node(word)->x, 300);
    EXPECT_EQ(node(word)->y, 300);
    EXPECT_TRUE(node(word)->flags & node_flag_primary);
    EXPECT_EQ(frame->GetWorkBenchVarName(), wxS("b"));
}

TEST_F(SketchMouse, WordMergesIntoAFlowWord)
{
    OpenFlowModel();
    Tool(sketch_tool_merge);
    // word a (7) onto the flow word f: the flow now carries a
    Drag(wxPoint(250, 350), wxPoint(250, 228));
    EXPECT_EQ(sym("f"), 0u);
    tag_node_object *flow = node(6);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->reference, sym("a"));
    EXPECT_EQ(flow->shape & 0x20, 0x20) << "still paired with its valve";
    EXPECT_EQ(flow->x, node(5)->x);
    EXPECT_EQ(flow->width, 20) << "the look of the dragged word";
    EXPECT_EQ(GetSketchObject(view(), 7)[2], 0) << "the dragged word went";
    EXPECT_EQ(equations("Stock"), "Stock = INTEG(a, 10) ");
    EXPECT_EQ(equations("a"), "a = 1 ");
    EXPECT_EQ(node(10)->reference, sym("a")) << "f's shadow shows a now";
    EXPECT_EQ(arrow(8), nullptr) << "the arrow from a into f would now run from the word to itself";
    EXPECT_EQ(frame->GetUndoPoints().Current()->m_description, GetMessageText(key_undo_merge));
    Command(id_undo);
    EXPECT_NE(sym("f"), 0u);
}

TEST_F(SketchMouse, ShadowMovedOntoItsFlowWordLeavesTheFlowItsOwnWord)
{
    OpenFlowModel();
    Tool(sketch_tool_move);
    Click(wxPoint(600, 100));
    Drag(wxPoint(600, 100), wxPoint(250, 228));
    EXPECT_EQ(node(10) ? node(10)->kind : 0, 0) << "the shadow went";
    ASSERT_EQ(node(6)->reference, sym("f"));
    EXPECT_TRUE(node(6)->flags & node_flag_primary);
    EXPECT_EQ(node(6)->extras & 0x03, 0);
    EXPECT_EQ(equations("Stock"), "Stock = INTEG(f, 10) ");
    EXPECT_EQ(frame->GetUndoPoints().Current()->m_description, GetMessageText(key_undo_merge));
}

TEST_F(SketchMouse, DeclinedMergeTakesTheDragBack)
{
    OpenFlowModel();
    Tool(sketch_tool_merge);
    int current = frame->GetUndoPoints().m_currentUndoPoint;
    panel->SetDeleteAnswerForTest(0);  // No to the merge question
    Drag(wxPoint(250, 350), wxPoint(400, 200));
    EXPECT_NE(sym("Stock"), 0u);
    EXPECT_EQ(node(7)->x, 250);
    EXPECT_EQ(node(7)->y, 350);
    EXPECT_EQ(frame->GetUndoPoints().m_currentUndoPoint, current) << "the move is undone, nothing more recorded";
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(SketchMouse, UndoAndRedoShowTheSketchWhereTheStepFoundIt)
{
    Open("a = 1 ~~|\n", "10,1,a,60,100,20,10,8,3,0,0,-1,0,0,0\n10,2,a,3000,2000,20,10,8,2,0,0,-1,0,0,0\n");
    panel->ScrollToAnchor(wxPoint(1500, 1000));
    Pump();
    const wxPoint before = panel->GetScrollAnchor();
    ASSERT_GT(before.x, 1000);
    // moving a word left of the sketch's edge widens the sketch there: the picture shifts
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    for (int i = 0; i < 3; i++) Key(WXK_LEFT);
    const wxPoint after = panel->GetScrollAnchor();
    EXPECT_EQ(after, before - wxPoint(30, 0));
    Command(id_undo);
    EXPECT_EQ(node(1)->x, 60);
    EXPECT_EQ(panel->GetScrollAnchor(), before);
    Command(id_redo);
    EXPECT_EQ(panel->GetScrollAnchor(), after);
    // a step that moves no origin leaves the scroll alone both ways
    NewWord(sketch_tool_variable, wxPoint(after.x + 100, after.y + 100), "b");
    Command(id_undo);
    EXPECT_EQ(panel->GetScrollAnchor(), after);

    // a return to the current point keeps the selected objects that still exist
    panel->SelectOnly(1);
    panel->SelectionAdd(2, false);
    panel->SelectionAdd(40, false);
    frame->ReloadCurrentURPoint();
    EXPECT_EQ(Selection(), (std::set<int>{1, 2}));
    EXPECT_EQ(panel->GetScrollAnchor(), after);
}

}  // namespace
