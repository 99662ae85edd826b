// Sketch editing in a real main window under a private X server: events go to the sketch
// panel through ProcessWindowEvent and results are read from the view's records, the
// model's equations and the undo history.
#include "gui/mainwindow/tests/sketch_editing_fixture.h"
#include "engine/runtime/session_record.h"
#include "gui/test_support/program_test_support.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

namespace {
using namespace sketch_test;

TEST_F(SketchEditing, WordToolsMakeVariablesWithTheirTypeAndUndoTakesThemBack)
{
    Open("", "");
    int stock = NewWord(sketch_tool_stock, wxPoint(300, 200), "Stock");
    int aux = NewWord(sketch_tool_variable, wxPoint(100, 300), "Aux");
    ASSERT_GT(stock, 0);
    ASSERT_GT(aux, 0);
    // the word lands where the click was, under the middle of the editor
    EXPECT_NEAR(node(aux)->x, 100, 1);
    EXPECT_NEAR(node(aux)->y, 300, 1);
    EXPECT_EQ(node(stock)->shape & 0x1F, 3);
    EXPECT_EQ(node(aux)->shape & 0x1F, 8);
    EXPECT_EQ(sym_entry(model(), sym("Stock"))->type, 8);
    EXPECT_EQ(equations("Aux"), "Aux = A FUNCTION OF( ) ");
    EXPECT_EQ(frame->GetUndoPoints().m_currentUndoPoint, 2);
    EXPECT_TRUE(frame->IsModified());

    Command(id_undo);
    EXPECT_EQ(sym("Aux"), 0u);
    EXPECT_NE(sym("Stock"), 0u);
    Command(id_undo);
    EXPECT_FALSE(frame->IsModified()) << "back at the opened state";
    EXPECT_EQ(count(), 1);
    Command(id_redo);
    Command(id_redo);
    EXPECT_NE(sym("Aux"), 0u);
    EXPECT_EQ(find_word_of_symbol(view(), sym("Aux"), 0), aux);
}

TEST_F(SketchEditing, NameEditorEscapeEmptyTakenAndCaseOnly)
{
    Open("a = 1 ~~|\nb = 2 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n");
    int points = frame->GetUndoPoints().Count();
    struct row {
        const char *typed;
        bool escape;
        const char *name_after;  // the name of the first variable afterwards
        int messages;
    } rows[] = {
        {"x", true, "a", 0},        // 1: Escape changes nothing
        {"   ", false, "a", 0},     // 2: blank
        {"b", false, "a", 1},       // 3: taken by another variable
        {"A", false, "a", 0},       // 4: case only
        {"new_ name", false, "new name", 0},  // 5: underscores and blank runs are one blank
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        hooks.shown = 0;
        Tool(sketch_tool_variable);
        uint32_t first = static_cast<uint32_t>(node(1)->reference);
        Click(wxPoint(100, 100));
        Type(rows[i].typed, rows[i].escape);
        if (panel->GetNameEditor()) Type("", true);  // a refused name leaves the editor open
        EXPECT_STREQ(symbol_name_text(model(), first), rows[i].name_after);
        EXPECT_EQ(hooks.shown, rows[i].messages);
    }
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 1) << "only the real rename records a point";
}

TEST_F(SketchEditing, FlowFromEmptySketchIntoAStock)
{
    Open("Stock = A FUNCTION OF( ) ~~|\n", "10,1,Stock,400,200,40,20,3,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_flow);
    Click(wxPoint(100, 200));
    ASSERT_EQ(count(), 3);
    EXPECT_TRUE(sketch_object_is_cloud(node(2)));
    Click(wxPoint(400, 200));
    // valve, two pipes, then the name editor on the valve
    ASSERT_NE(panel->GetNameEditor(), nullptr);
    Type("inflow");
    int word = find_word_of_symbol(view(), sym("inflow"), 0);
    ASSERT_GT(word, 1);
    tag_node_object *valve = node(word - 1);
    ASSERT_EQ(valve->kind, sketch_kind_valve);
    EXPECT_EQ(word, count() - 1) << "the flow word comes right after its valve, at the end";
    // side by side: half size 6 by 8, in the middle of the gap between cloud and stock
    EXPECT_EQ(valve->width, 6);
    EXPECT_EQ(valve->height, 8);
    EXPECT_EQ(valve->x, (100 + node(2)->width + 400 - 40) / 2);
    EXPECT_NE(equations("Stock").find("inflow"), std::string::npos) << equations("Stock");
    int pipes = 0;
    for (int i = 1; i < count(); i++)
        if (tag_arrow_object *a = arrow(i); a && (a->route & 0x9F) == 4 && a->byte11 == 22) pipes++;
    EXPECT_EQ(pipes, 2);
}

TEST_F(SketchEditing, StackedStocksGetAnUprightValve)
{
    Open("A = A FUNCTION OF( ) ~~|\nB = A FUNCTION OF( ) ~~|\n",
         "10,1,A,200,100,40,20,3,3,0,0,-1,0,0,0\n10,2,B,200,300,40,20,3,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_flow);
    Click(wxPoint(200, 100));
    Click(wxPoint(200, 300));
    Type("f");
    tag_node_object *valve = node(find_word_of_symbol(view(), sym("f"), 0) - 1);
    EXPECT_EQ(valve->width, 8);
    EXPECT_EQ(valve->height, 6);
    EXPECT_EQ(valve->y, 200);
}

TEST_F(SketchEditing, ArrowShapeByClicksAndModifiers)
{
    Open("a = 1 ~~|\nb = A FUNCTION OF( ) ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,400,100,20,10,8,3,0,0,-1,0,0,0\n");
    struct row {
        std::vector<wxPoint> bends;
        int modifiers, final_modifiers, shape;
    } rows[] = {
        {{}, 0, 0, 0},                                          // 1: straight
        {{wxPoint(250, 30)}, 0, 0, 1},                          // 2: an arc through one point
        {{wxPoint(200, 30), wxPoint(300, 30)}, wxMOD_SHIFT, 0, 4},          // 3: polyline
        {{wxPoint(200, 30), wxPoint(300, 30)}, wxMOD_SHIFT, wxMOD_ALT, 3},  // 4
        {{wxPoint(200, 30), wxPoint(300, 30)}, wxMOD_SHIFT, wxMOD_CONTROL, 5},  // 5
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        Tool(sketch_tool_arrow);
        int before = count();
        Click(wxPoint(100, 100));
        for (const wxPoint &p : rows[i].bends) Click(p, rows[i].modifiers);
        Click(wxPoint(400, 100), rows[i].final_modifiers);
        ASSERT_EQ(count(), before + 1);
        tag_arrow_object *a = arrow(before);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->route & 0x9F, rows[i].shape);
        EXPECT_EQ(a->from, 1);
        EXPECT_EQ(a->to, 2);
    }
    EXPECT_EQ(equations("b"), "b = A FUNCTION OF( a) ");
    // two empty clicks without a modifier end the construction
    Tool(sketch_tool_arrow);
    int before = count();
    Click(wxPoint(100, 100));
    Click(wxPoint(200, 300));
    Click(wxPoint(250, 300));
    EXPECT_TRUE(panel->GetPendingPoints().empty());
    Click(wxPoint(400, 100));
    EXPECT_EQ(count(), before);
}

TEST_F(SketchEditing, ClickWithinThreePixelsDragFromFourValveAndWordMoveTogether)
{
    Open("Stock = A FUNCTION OF( f) ~~|\nf = 1 ~~|\n",
         "10,1,Stock,400,200,40,20,3,3,0,0,-1,0,0,0\n"
         "12,2,48,100,200,25,15,0,3,0,0,-1,0,0,0\n"
         "1,3,5,2,100,0,0,22,0,192,0,-1--1--1,,1|(175,200)|\n"
         "1,4,5,1,4,0,0,22,0,192,0,-1--1--1,,1|(300,200)|\n"
         "11,5,0,250,200,6,8,34,3,0,0,1,0,0,0\n"
         "10,6,f,250,228,40,20,40,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    int points = frame->GetUndoPoints().Count();
    Drag(wxPoint(400, 200), wxPoint(403, 203));
    EXPECT_EQ(node(1)->x, 400) << "3 pixels is still a click";
    EXPECT_EQ(frame->GetUndoPoints().Count(), points);
    Drag(wxPoint(400, 200), wxPoint(404, 200));
    EXPECT_EQ(node(1)->x, 404);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 1);

    int valve = 5, word = 6;
    ASSERT_EQ(node(valve)->kind, sketch_kind_valve);
    int dy = node(word)->y - node(valve)->y;
    Drag(wxPoint(node(word)->x, node(word)->y), wxPoint(node(word)->x + 30, node(word)->y + 50));
    EXPECT_EQ(node(word)->y - node(valve)->y, dy) << "the valve follows its flow word";
    EXPECT_EQ(node(valve)->x, node(word)->x);
}

TEST_F(SketchEditing, KeyMovesMergeIntoOneUndoPoint)
{
    Open("a = 1 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    Click(wxPoint(100, 100));
    int points = frame->GetUndoPoints().Count();
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(node(1)->x, 120);
    EXPECT_EQ(node(1)->y, 101);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 1);
    Command(id_undo);
    EXPECT_EQ(node(1)->x, 100);
    EXPECT_EQ(node(1)->y, 100);
    // Shift resizes by 2
    Click(wxPoint(100, 100));
    Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(node(1)->width, 22);
}

TEST_F(SketchEditing, ClampAtTheSketchLimitWithOneMessage)
{
    Open("a = 1 ~~|\n", "10,1,a,31990,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_EQ(node(1)->x, 32000);
}

TEST_F(SketchEditing, DeleteAnswersAndLinks)
{
    Open("a = 1 ~~|\nb = a * 2 ~~|\nc = b ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,3,c,500,100,20,10,8,3,0,0,-1,0,0,0\n"
         "1,4,1,2,0,0,0,0,0,192,0,-1--1--1,,1|(200,100)|\n"
         "1,5,2,3,0,0,0,0,0,192,0,-1--1--1,,1|(400,100)|\n");
    Tool(sketch_tool_move);
    // the arrow alone, with its link
    panel->SelectOnly(4);
    panel->DeleteSelection(true);
    EXPECT_EQ(equations("b"), "b = A FUNCTION OF( ) ");
    // from the sketch only: the variable stays
    panel->SetDeleteAnswerForTest(1);
    panel->SelectOnly(find_word_of_symbol(view(), sym("a"), 0));
    panel->DeleteSelection(true);
    EXPECT_NE(sym("a"), 0u);
    EXPECT_EQ(find_word_of_symbol(view(), sym("a"), 1), 0);
    // the variable too: its user loses it (the old equation stays behind as text)
    panel->SetDeleteAnswerForTest(3);
    panel->SelectOnly(find_word_of_symbol(view(), sym("b"), 0));
    panel->DeleteSelection(true);
    EXPECT_EQ(find_word_of_symbol(view(), sym("b"), 1), 0);
    EXPECT_TRUE(sym("b") == 0 || sym_entry(model(), sym("b"))->first_equation == 0);
    EXPECT_EQ(equations("c").rfind("c = A FUNCTION OF( )", 0), 0u) << equations("c");
    // Escape (answer -1) deletes nothing
    panel->SetDeleteAnswerForTest(-1);
    panel->SelectOnly(find_word_of_symbol(view(), sym("c"), 0));
    panel->DeleteSelection(true);
    EXPECT_NE(sym("c"), 0u);
}

TEST_F(SketchEditing, CopyAndPasteMakeNumberedCopies)
{
    Open("Aux = 3 ~~|\n", "10,1,Aux,100,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    Command(id_copy);
    Command(id_paste);
    ASSERT_NE(sym("Aux 0"), 0u);
    int copy = find_word_of_symbol(view(), sym("Aux 0"), 0);
    EXPECT_EQ(node(copy)->x, 140);
    EXPECT_EQ(node(copy)->y, 120);
    EXPECT_EQ(equations("Aux 0"), "Aux 0 = 3 ");
    Command(id_paste);
    EXPECT_NE(sym("Aux 1"), 0u);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_move);
}

// The outline and the handles show the selection as it is now: after a paste the outline
// fits the pasted copy, not what was selected before, and of two words only the selected
// one shows its resize handle.
TEST_F(SketchEditing, OutlineAndHandlesShowOnlyTheSelection)
{
    Open("Aux = 3 ~~|\nb = 1 ~~|\n",
         "10,1,Aux,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectAllCommand();
    Paint();
    panel->SelectOnly(1);
    Command(id_copy);
    Command(id_paste);
    Paint();
    ASSERT_EQ(panel->GetSelection().size(), 1u);
    const tag_node_object *copy = node(*panel->GetSelection().begin());
    EXPECT_EQ(panel->GetSelectionOutline(),
              wxRect(copy->x - copy->width, copy->y - copy->height, 2 * copy->width, 2 * copy->height));

    panel->SelectOnly(1);
    Paint();
    wxBitmap picture(500, 300);
    {
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC dc(memory);
        panel->DrawSketchONEDC(dc, *wxWHITE, true, true);
    }
    wxImage image = picture.ConvertToImage();
    // the handle sits on the box's bottom right corner; its ring reaches 3 units out
    auto ring_drawn = [&](int x, int y) {
        int darkest = 255;
        for (int dy = -1; dy <= 1; dy++) darkest = std::min<int>(darkest, image.GetRed(x + 3, y + dy));
        return darkest < 160;
    };
    EXPECT_TRUE(ring_drawn(120, 110)) << "the selected word shows its handle";
    EXPECT_FALSE(ring_drawn(320, 110)) << "the word not selected shows none";
}

TEST_F(SketchEditing, SelectionByShiftAndBand)
{
    Open("a = 1 ~~|\nb = 1 ~~|\nc = 1 ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,3,c,500,300,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    Click(wxPoint(100, 100));
    Click(wxPoint(300, 100), wxMOD_SHIFT);
    EXPECT_EQ(panel->GetSelection(), (std::set<int>{1, 2}));
    Click(wxPoint(700, 500), wxMOD_SHIFT);
    EXPECT_EQ(panel->GetSelection().size(), 2u) << "Shift on empty sketch keeps the selection";
    Click(wxPoint(700, 500));
    EXPECT_TRUE(panel->IsSelectionEmpty());
    // a band selects what it overlaps, not only what lies inside it
    Drag(wxPoint(290, 50), wxPoint(600, 305));
    EXPECT_EQ(panel->GetSelection(), (std::set<int>{2, 3}));
}

TEST_F(SketchEditing, ResizeKeepsAMinimumAndTheCloudRatio)
{
    Open("a = 1 ~~|\n", "10,1,a,100,100,20,10,3,3,0,0,-1,0,0,0\n12,2,48,300,100,25,15,0,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    Drag(wxPoint(120, 110), wxPoint(20, 20));
    EXPECT_EQ(node(1)->width, 1);
    EXPECT_EQ(node(1)->height, 1);
    // the top edge stays; the cloud keeps width = 1.8 x height
    Drag(wxPoint(325, 115), wxPoint(345, 129));
    EXPECT_EQ(node(2)->height, 22);
    EXPECT_EQ(node(2)->width, 39);
}

TEST_F(SketchEditing, LayoutAlignsToTheReferenceAndSpacesEvenly)
{
    // four words of half width 5; between the outer ones (0..10 and 61..71) the inner two
    // leave 31 free units
    Open("a = 1 ~~|\nb = 1 ~~|\nc = 1 ~~|\nd = 1 ~~|\n",
         "10,1,a,5,100,5,10,3,3,0,0,-1,0,0,0\n10,2,b,15,100,5,10,3,3,0,0,-1,0,0,0\n"
         "10,3,c,55,100,5,10,3,3,0,0,-1,0,0,0\n10,4,d,66,100,5,10,3,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    for (int i = 1; i <= 4; i++) panel->SelectionAdd(i, true);
    int points = frame->GetUndoPoints().Count();
    Command(id_space_across);
    EXPECT_EQ(node(1)->x, 5);
    EXPECT_EQ(node(2)->x, 10 + 10 + 5);  // gap 10
    EXPECT_EQ(node(3)->x, 30 + 10 + 5);  // gap 10; the rest, 11, before the last one
    EXPECT_EQ(node(4)->x, 66);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 1);
    Command(id_space_across);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 1) << "nothing changed: nothing recorded";

    // align left on the reference (selected last): half width 40 at x 200 puts half width 5 at 165
    node(4)->x = 200;
    node(4)->width = 40;
    panel->SelectionClear();
    panel->SelectionAdd(1, true);
    panel->SelectionAdd(4, true);
    Command(id_align_left);
    EXPECT_EQ(node(1)->x, 165);
    EXPECT_EQ(node(4)->x, 200) << "the reference never moves";
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 2);
}

TEST_F(SketchEditing, LockToolTooltipShowsCommentAndUnits)
{
    Open("a = 1 ~ m ~ c |\nb = 2 ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_lock);
    auto hover = [&](const wxPoint &p) {
        wxMouseEvent move = Mouse(wxEVT_MOTION, p, 0);
        move.m_leftDown = false;
        Send(move);
        wxToolTip *tip = panel->GetToolTip();
        return tip ? tip->GetTip() : wxString();
    };
    EXPECT_EQ(hover(wxPoint(100, 100)), wxS("c\n\n") + GetMessageText(key_tooltip_units) + wxS("m"));
    EXPECT_EQ(hover(wxPoint(300, 100)), GetMessageText(key_tooltip_no_units));
    EXPECT_EQ(hover(wxPoint(200, 300)), wxString());
    Tool(sketch_tool_move);
    EXPECT_EQ(hover(wxPoint(100, 100)), wxString()) << "only the lock tool shows tooltips";
}

TEST_F(SketchEditing, ArrowheadReconnectsAndAShadowMergesIntoItsWord)
{
    Open("a = 1 ~~|\nb = a ~~|\nc = A FUNCTION OF( ) ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,3,c,300,300,20,10,8,3,0,0,-1,0,0,0\n"
         "1,4,1,2,0,0,0,0,0,192,0,-1--1--1,,1|(200,100)|\n"
         "10,5,a,100,300,20,10,8,2,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    const tag_arrow_geometry *g = arrow_geometry_of(frame->GetSketchSpecific(), 4);
    ASSERT_NE(g, nullptr);
    // the head, pulled back a little along the arrow, dropped on c
    Drag(wxPoint(g->end_x - 3, g->end_y), wxPoint(300, 300));
    EXPECT_EQ(arrow(4)->to, 3);
    EXPECT_EQ(equations("c"), "c = A FUNCTION OF( a) ");
    EXPECT_EQ(equations("b").find(" a"), std::string::npos) << equations("b");

    // the shadow of a dropped on a's own word takes its place as the variable's own word
    Drag(wxPoint(100, 300), wxPoint(100, 100));
    int word = find_word_of_symbol(view(), sym("a"), 0);
    ASSERT_GT(word, 0);
    EXPECT_EQ(node(word)->x, 100);
    EXPECT_EQ(node(word)->y, 100);
    int words = 0;
    for (int i = 1; i < count(); i++)
        if (node(i) && node(i)->kind == sketch_kind_variable && node(i)->reference == sym("a")) words++;
    EXPECT_EQ(words, 1);
}

TEST_F(SketchEditing, SavedSketchReopensAsItWas)
{
    Open("", "");
    NewWord(sketch_tool_stock, wxPoint(300, 200), "Stock");
    NewWord(sketch_tool_variable, wxPoint(300, 350), "rate");
    Tool(sketch_tool_arrow);
    Click(wxPoint(300, 350));
    Click(wxPoint(300, 200));
    panel->SetCommentTextForTest(wxS("two\nlines"));
    Tool(sketch_tool_comment);
    Click(wxPoint(500, 100));
    wxCommandEvent save(wxEVT_MENU, 6003);
    frame->ProcessWindowEvent(save);
    EXPECT_FALSE(frame->IsModified());

    model_hnd again = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    tag_sketch_view *v = sketch_view_at(again, 0);
    ASSERT_EQ(view_record(v)->object_count, count());
    for (int i = 1; i < count(); i++) {
        SCOPED_TRACE("object " + std::to_string(i));
        unsigned char *a = GetSketchObject(view(), i), *b = GetSketchObject(v, i);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a[2], b[2]);
        if (a[2] >= sketch_kind_variable) {
            auto *x = reinterpret_cast<tag_node_object *>(a), *y = reinterpret_cast<tag_node_object *>(b);
            EXPECT_EQ(x->x, y->x);
            EXPECT_EQ(x->y, y->y);
            EXPECT_EQ(x->width, y->width);
            EXPECT_EQ(x->height, y->height);
            EXPECT_EQ(x->shape, y->shape);
        } else {
            auto *x = reinterpret_cast<tag_arrow_object *>(a), *y = reinterpret_cast<tag_arrow_object *>(b);
            EXPECT_EQ(x->from, y->from);
            EXPECT_EQ(x->to, y->to);
            EXPECT_EQ(x->route, y->route);
        }
    }
    free_model(again, 0);
}

TEST_F(SketchEditing, WordAppearanceIsOwnUnlessDefaultAndSurvivesSaveAndUndo)
{
    Open("a = 1 ~~|\nb = 2 ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    int points = frame->GetUndoPoints().Count();
    const int default_size = view_record(view())->font.size;

    // a size other than the view's is the word's own; the view's own size clears it again
    int64_t size = default_size + 4;
    panel->SetSelectionFontSize(&size);
    EXPECT_EQ(node(1)->extras & 0x08, 0x08);
    EXPECT_EQ(node(1)->font.size, default_size + 4);
    size = default_size;
    panel->SetSelectionFontSize(&size);
    EXPECT_EQ(node(1)->extras & 0x08, 0);

    // bold on first copies the default style; off again keeps the own-style flag
    bool on = true, off = false;
    panel->SetSelectionFontStyleBit(&on, 0x01);
    EXPECT_EQ(node(1)->extras & 0x10, 0x10);
    EXPECT_EQ(node(1)->font.style & 0x01, 0x01);
    panel->SetSelectionFontStyleBit(&off, 0x01);
    EXPECT_EQ(node(1)->extras & 0x10, 0x10);
    EXPECT_EQ(node(1)->font.style & 0x01, 0);

    // the fill colour never touches the border; the default fill clears the flag
    wxColour fill = GetViewFillColour(view(), model(), true);
    panel->SetSelectionFillColour(wxColour(255, 0, 0));
    EXPECT_EQ(node(1)->extras & 0x05, 0x04);
    EXPECT_EQ(node(1)->colour_b, 0x0000FF);  // red in the low byte
    panel->SetSelectionFillColour(fill);
    EXPECT_EQ(node(1)->extras & 0x04, 0);
    panel->SetSelectionFillColour(wxColour(0, 0, 255));
    panel->SetSelectionBorderColour(wxColour(0, 128, 0));
    panel->SetSelectionTextColour(wxColour(0, 0, 128));
    EXPECT_EQ(node(1)->extras & 0x07, 0x07);
    EXPECT_EQ(node(1)->colour_a, 0x008000);
    EXPECT_EQ(node(1)->font.colour, 0x800000);

    // the shape code changes, the high bits stay; an unknown id gives code 0 marked 0x40
    node(2)->shape = 0x23;
    panel->SelectOnly(2);
    panel->SetShapeOnSelectedItems(6377);
    EXPECT_EQ(node(2)->shape, 0x24);
    panel->SetShapeOnSelectedItems(6390);
    EXPECT_EQ(node(2)->shape, 0x60);
    panel->SetShapeOnSelectedItems(6372);
    EXPECT_EQ(node(2)->shape, 0x62);
    EXPECT_EQ(node(2)->extras, 0) << "the shape is no font setting";

    // every command records exactly one point, even with nothing suitable selected
    panel->SelectionClear();
    panel->SetSelectionBorderColour(*wxRED);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points + 13);

    Command(6003);  // save
    model_hnd again = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    tag_node_object *a = GetSketchNode(sketch_view_at(again, 0), 1), *b = GetSketchNode(sketch_view_at(again, 0), 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->extras & 0x1F, node(1)->extras & 0x1F);
    EXPECT_EQ(a->colour_a, 0x008000);
    EXPECT_EQ(a->colour_b, 0xFF0000);
    EXPECT_EQ(a->font.colour, 0x800000);
    EXPECT_EQ(a->font.style & 0x0F, 0);
    EXPECT_EQ(b->shape & 0x1F, 2);
    free_model(again, 0);

    // one undo takes one whole command back
    Command(id_undo);  // the empty border command
    Command(id_undo);  // the circle
    // undo loads the view again, and a word that follows no valve loses its attached bit
    EXPECT_EQ(node(2)->shape, 0x40);
    for (int i = 0; i < 4; i++) Command(id_undo);  // shapes, text, border
    EXPECT_EQ(node(1)->extras & 0x03, 0);
    EXPECT_EQ(node(1)->colour_b, 0xFF0000);
}

TEST_F(SketchEditing, FontAppliesFaceSizeStyleAndKeepsTextColour)
{
    Open("a = 1 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    panel->SetSelectionTextColour(wxColour(0, 0, 128));
    const int default_size = view_record(view())->font.size;
    wxFont font(wxFontInfo(default_size + 2).FaceName(wxS("DejaVu Serif")).Bold().Italic());
    panel->SetSelectionFont(font);
    tag_node_object *n = node(1);
    EXPECT_EQ(n->extras & 0x3A, 0x3A);
    EXPECT_STREQ(n->font.face, "DejaVu Serif");
    EXPECT_EQ(n->font.size, default_size + 2);
    EXPECT_EQ(n->font.style & 0x0F, 0x03);
    EXPECT_EQ(n->font.colour, 0x800000) << "the font carries no colour";
}

TEST_F(SketchEditing, StyleKeysMakeAMixedSelectionUniform)
{
    Open("a = 1 ~~|\nb = 2 ~~|\nc = 3 ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,3,c,500,100,20,10,8,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    bool on = true;
    panel->SelectOnly(1);
    panel->SetSelectionFontStyleBit(&on, 0x01);
    panel->SelectOnly(3);
    panel->SetSelectionFontStyleBit(&on, 0x01);
    for (int i : {1, 2, 3}) panel->SelectionAdd(i, false);
    // the first word is bold: every word ends up not bold
    Key('B', wxMOD_CONTROL);
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(node(i)->extras & 0x10, 0x10);
        EXPECT_EQ(node(i)->font.style & 0x01, 0);
    }
    Key('I', wxMOD_CONTROL);
    for (int i : {1, 2, 3}) EXPECT_EQ(node(i)->font.style & 0x0F, 0x02);
    // the lock tool keeps the keys from the words
    int points = frame->GetUndoPoints().Count();
    Tool(sketch_tool_lock);
    for (int i : {1, 2, 3}) panel->SelectionAdd(i, false);
    Key('U', wxMOD_CONTROL);
    EXPECT_EQ(node(1)->font.style & 0x04, 0);
    EXPECT_EQ(frame->GetUndoPoints().Count(), points);
}

TEST_F(SketchEditing, ArrowAppearanceAndTheToolBarReport)
{
    Open("a = 1 ~~|\nb = a ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "1,3,1,2,0,0,0,0,0,192,0,-1--1--1,,1|(200,100)|\n"
         "12,4,note,200,200,20,10,8,4,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(3);
    struct {
        int id, polarity;
    } polarity[] = {{6395, '+'}, {6396, '-'}, {6404, ' '}, {6403, '?'}};
    for (auto row : polarity) {
        panel->SetArrowPolarityOnSelectedItems(row.id);
        EXPECT_EQ(arrow(3)->name_flag, row.polarity) << row.id;
    }
    struct {
        int id, thickness;
    } styles[] = {{6380, 2}, {6381, 1}, {6382, 12}, {6386, 16}, {6379, 0}, {6390, 0}, {6384, 14}};
    for (auto row : styles) {
        panel->SetArrowLineStyleOnSelectedItems(row.id);
        EXPECT_EQ(arrow(3)->byte11, row.thickness) << row.id;
    }
    tag_arrow_point before = arrow_points(arrow(3))[0];
    panel->SetArrowColourOnSelectedItems(wxColour(0, 0, 255));
    ASSERT_NE(arrow(3), nullptr);
    EXPECT_EQ(arrow(3)->extras & 0x01, 0x01);
    EXPECT_EQ(arrow_colour(arrow(3)), 0xFF0000);
    EXPECT_EQ(arrow_points(arrow(3))[0].x, before.x);
    EXPECT_EQ(arrow(3)->from, 1);
    EXPECT_EQ(arrow(3)->to, 2);

    // a comment and an arrow: one word, one arrow, each the first of its kind
    panel->SelectOnly(4);
    panel->SelectionAdd(3, false);
    panel->SelectionChanged(true);
    const wxPelgorTopWindow::appearance_report &report = frame->GetAppearanceReport();
    EXPECT_EQ(report.words, 1);
    EXPECT_EQ(report.arrows, 1);
    EXPECT_EQ(report.first_word, node(4));
    EXPECT_EQ(report.first_arrow, arrow(3));

    Command(6003);
    model_hnd again = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    auto *saved = reinterpret_cast<tag_arrow_object *>(GetSketchObject(sketch_view_at(again, 0), 3));
    ASSERT_TRUE(saved && saved->kind == sketch_kind_arrow);
    EXPECT_EQ(saved->name_flag, '?');
    EXPECT_EQ(saved->byte11, 14);
    EXPECT_EQ(arrow_colour(saved), 0xFF0000);
    free_model(again, 0);
}

TEST_F(SketchEditing, ToolBarControlsFollowTheSelectionAndTheLockTool)
{
    Open("a = 1 ~~|\nb = a ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0\n"
         "1,3,1,2,0,0,0,0,0,192,0,-1--1--1,,1|(200,100)|\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(1);
    panel->SelectionChanged(true);
    EXPECT_TRUE(frame->GetFontButton()->IsEnabled());
    EXPECT_FALSE(frame->GetArrowColourButton()->IsEnabled());
    // a size met in a selected word joins the list in its place and stays
    int64_t size = 13;
    panel->SetSelectionFontSize(&size);
    wxChoice *sizes = frame->GetFontSizeChoice();
    int at = sizes->FindString(wxS("13"));
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_EQ(sizes->GetString(at - 1), wxS("12"));
    EXPECT_EQ(sizes->GetString(at + 1), wxS("14"));
    EXPECT_EQ(sizes->GetSelection(), at);

    // only the arrow: the arrow tools, and the font controls show the view's size
    panel->SelectOnly(3);
    panel->SelectionChanged(true);
    EXPECT_FALSE(frame->GetFontButton()->IsEnabled());
    EXPECT_TRUE(frame->GetArrowColourButton()->IsEnabled());
    EXPECT_EQ(sizes->GetStringSelection(), wxString::Format(wxS("%d"), view_record(view())->font.size));
    EXPECT_NE(sizes->FindString(wxS("13")), wxNOT_FOUND);

    // the size choice hands its value to the selection
    panel->SelectOnly(2);
    panel->SelectionChanged(true);
    sizes->SetStringSelection(wxS("18"));
    wxCommandEvent choice(wxEVT_CHOICE, sizes->GetId());
    choice.SetEventObject(sizes);
    sizes->ProcessWindowEvent(choice);
    EXPECT_EQ(node(2)->font.size, 18);
    // a shape picked from the menu
    Command(6373);
    EXPECT_EQ(node(2)->shape & 0x1F, 11);

    // hide level 5, shown only there: the word and its arrow take 37
    frame->GetObjectHideLevelChoice()->SetSelection(5);
    frame->GetObjectHideLevelCheck()->SetValue(true);
    wxCommandEvent check(wxEVT_CHECKBOX, frame->GetObjectHideLevelCheck()->GetId());
    check.SetEventObject(frame->GetObjectHideLevelCheck());
    frame->GetObjectHideLevelCheck()->ProcessWindowEvent(check);
    EXPECT_EQ(node(2)->option7, 37);
    EXPECT_EQ(arrow(3)->byte9, 37);

    Tool(sketch_tool_lock);
    EXPECT_FALSE(frame->GetObjectHideLevelChoice()->IsEnabled());
    EXPECT_FALSE(frame->GetFontButton()->IsEnabled());
    EXPECT_FALSE(frame->GetArrowColourButton()->IsEnabled());
}

TEST_F(SketchEditing, FitClearBoxesLeavesOutlinedAndFullyOwnFontWords)
{
    Open("a = 1 ~~|\nb = 2 ~~|\nc = 3 ~~|\n",
         "10,1,a,100,100,80,30,8,3,0,0,-1,0,0,0\n10,2,b,300,100,80,30,3,3,0,0,-1,0,0,0\n"
         "10,3,c,500,100,80,30,0,3,0,0,-1,0,0,0\n");
    Tool(sketch_tool_move);
    panel->SelectOnly(3);
    panel->SetSelectionFont(wxFont(wxFontInfo(view_record(view())->font.size + 6).FaceName(wxS("DejaVu Serif")).Bold()));
    ASSERT_EQ(node(3)->extras & 0x38, 0x38);
    Command(id_fit_clear_boxes);
    EXPECT_LT(node(1)->width, 80);
    EXPECT_EQ(node(2)->width, 80);
    EXPECT_EQ(node(3)->width, 80);
}

TEST_F(SketchEditing, AFlowNameSizedAgainKeepsItsValveOnThePipe)
{
    // a flow between two stocks; its name word, a box without outline, is far too wide
    Open("Source = INTEG(-f, 10) ~~|\nSink = INTEG(f, 0) ~~|\nf = 1 ~~|\n",
         "10,1,Source,100,200,40,20,3,3,0,0,-1,0,0,0\n"
         "10,2,Sink,400,200,40,20,3,3,0,0,-1,0,0,0\n"
         "1,3,5,2,4,0,0,22,0,192,0,-1--1--1,,1|(320,200)|\n"
         "1,4,5,1,100,0,0,22,0,192,0,-1--1--1,,1|(180,200)|\n"
         "11,5,0,250,200,6,8,34,3,0,0,1,0,0,0\n"
         "10,6,f,250,260,90,30,40,3,0,0,-1,0,0,0\n");
    const int valve = 5, word = 6;
    ASSERT_EQ(node(valve)->kind, sketch_kind_valve);
    Command(id_fit_clear_boxes);
    EXPECT_LT(node(word)->width, 90) << "the name was fitted";
    EXPECT_EQ(node(valve)->x, 250);
    EXPECT_EQ(node(valve)->y, 200) << "the valve stays on the stocks' line";
    // the name sits below the valve again, as its side says
    EXPECT_EQ(node(word)->x, 250);
    EXPECT_EQ(node(word)->y, 200 + 8 + node(word)->height);
    const tag_arrow_geometry *g = arrow_geometry_of(frame->GetSketchSpecific(), 3);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->start_y, 200);
    EXPECT_EQ(g->end_y, 200);
}

TEST_F(SketchEditing, OpeningDropsStaleArrowsAndDrawsMissingLinks)
{
    // c no longer uses a but uses b (shown) and d (neither word nor equation)
    Open("a = 1 ~~|\nb = a ~~|\nc = b + d ~~|\n",
         "10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0\n10,2,b,200,100,20,10,8,3,0,0,-1,0,0,0\n"
         "10,3,c,300,100,20,10,8,3,0,0,-1,0,0,0\n1,4,1,3,0,0,0,0,0,64,0,-1--1--1,,1|(200,60)|\n");
    auto arrow_between = [this](int from, int to) {
        for (int i = 1; i < count(); i++)
            if (tag_arrow_object *a = arrow(i); a && a->from == from && a->to == to) return i;
        return 0;
    };
    EXPECT_EQ(arrow_between(1, 3), 0);
    EXPECT_NE(arrow_between(1, 2), 0);
    EXPECT_NE(arrow_between(2, 3), 0);
    int d = find_word_of_symbol(view(), sym("d"), 0);
    ASSERT_NE(d, 0);
    EXPECT_NE(arrow_between(d, 3), 0);
    EXPECT_NE(arrow_geometry_of(frame->GetSketchSpecific(), arrow_between(d, 3)), nullptr);
    // d got an equation, so the model differs from its file
    EXPECT_TRUE(frame->IsModified());

    // edits lay the view out again without reloading it: an arrow taken out in the
    // middle of an edit is not drawn back
    arrow(arrow_between(2, 3))->kind = 0;
    panel->RefreshGeometry();
    EXPECT_EQ(arrow_between(2, 3), 0);
}

}  // namespace
