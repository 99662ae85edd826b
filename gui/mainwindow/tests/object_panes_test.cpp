// The floating object panes in a real main window: a right click by region and tool, the
// variable, arrow and valve panels writing one field per change with one undo point, undo
// refilling them, Escape and view switches closing them, the valve's name side with Shift,
// and the rescale dialog and command. Results are read from the records and the undo list.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/fontdata.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "gui/app/tests/user_actions.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/tests/object_panes_model.h"
#include "gui/mainwindow/tests/sketch_editing_fixture.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/sketch/wxPelgorArrowOptionsDialog.h"
#include "gui/sketch/wxPelgorRescaleSketchesDialog.h"
#include "gui/sketch/wxPelgorValveEditorDialog.h"
#include "gui/sketch/wxPelgorVariableOptionsDialog.h"

namespace {
using namespace sketch_test;

using namespace object_panes_model;

// Answers the rescale dialog with the values a test sets, and every other modal dialog
// with OK, counting them.
class rescale_answers : public wxModalDialogHook {
public:
    std::function<int(wxPelgorRescaleSketchesDialog *)> fill;
    int shown = 0;
    int Enter(wxDialog *dialog) override
    {
        shown++;
        if (auto *rescale = dynamic_cast<wxPelgorRescaleSketchesDialog *>(dialog); rescale && fill) return fill(rescale);
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

class ObjectPanes : public SketchEditing {
protected:
    void SetUp() override
    {
        Open(model_equations, objects);
        Tool(sketch_tool_move);
    }
    void TearDown() override
    {
        set_panel_dialog_answers_for_test(nullptr, nullptr);
        SketchEditing::TearDown();
    }
    void RightClick(const wxPoint &sketch, int modifiers = 0)
    {
        wxMouseEvent down = Mouse(wxEVT_RIGHT_DOWN, sketch, modifiers);
        Send(down);
        wxMouseEvent up = Mouse(wxEVT_RIGHT_UP, sketch, modifiers);
        Send(up);
        Pump();
        Paint();
    }
    // The middle of the first region of object (of one of the types, when given).
    wxPoint RegionOf(int object, int type = -1)
    {
        for (const wxPelgorMouseRegion &r : panel->GetRegions())
            if (r.object == object && (type < 0 || r.type == type))
                return wxPoint(r.bounds.x + r.bounds.width / 2, r.bounds.y + r.bounds.height / 2);
        ADD_FAILURE() << "no region of object " << object;
        return wxPoint();
    }
    wxPoint ArrowPoint(int index)
    {
        tag_arrow_object *a = arrow(index);
        return a ? RegionOf(index, REGION_ARROW_BEAD) : wxPoint();
    }
    template <class T>
    T *Pane(int kind)
    {
        return frame->GetObjectPanel<T>(kind);
    }
    wxPelgorVariableOptionsDialog *VariablePane() { return Pane<wxPelgorVariableOptionsDialog>(property_pane_variable); }
    int Points() { return frame->GetUndoPoints().Count(); }
    wxString LastUndo() { return frame->GetUndoPoints().Current()->m_description; }
    // A control changed as the user would: its value set, then its event sent.
    void Choose(wxChoice *choice, int entry)
    {
        choose(choice, entry);
        Pump();
    }
    void Choose(wxBitmapComboBox *combo, int entry)
    {
        combo->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(entry);
        combo->ProcessWindowEvent(event);
        Pump();
    }
    void Tick(wxCheckBox *box, bool on)
    {
        tick(box, on);
        Pump();
    }
    void Press(wxButton *button)
    {
        click(button);
        Pump();
    }
    void Escape(wxWindow *in)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(in);
        in->ProcessWindowEvent(key);
        Pump();
    }
};

TEST_F(ObjectPanes, RightClickOpensThePaneOfTheObjectsKind)
{
    struct row {
        int object;
        int region;  // -1: the object's first region
        int pane;    // the pane that is open afterwards, 0 none
        int selected;
    } rows[] = {
        /*1*/ {1, REGION_WORD_BOX, property_pane_variable, 1},
        /*2*/ {5, REGION_WORD_BOX, property_pane_valve, 5},  // the valve, not its flow word
        /*3*/ {6, REGION_WORD_BOX, property_pane_variable, 6},
        /*4*/ {8, REGION_ARROW_BEAD, property_pane_arrow, 8},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(&r - rows + 1);
        RightClick(RegionOf(r.object, r.region));
        for (int kind : {property_pane_variable, property_pane_arrow, property_pane_valve})
            EXPECT_EQ(frame->IsObjectPaneOpen(kind), kind == r.pane) << kind;
        EXPECT_EQ(panel->GetSelection(), std::set<int>{r.selected});
    }
    auto *pane = VariablePane();
    EXPECT_EQ(pane, nullptr) << "the arrow's right click closed the variable pane";

    // the title names the variable
    RightClick(RegionOf(7, REGION_WORD_BOX));
    ASSERT_NE(VariablePane(), nullptr);
    EXPECT_EQ(VariablePane()->GetTitleText()->GetLabel(), wxS("Variable : a"));

    // a left click with the move tool on another word shows it in the open pane
    wxPelgorVariableOptionsDialog *open = VariablePane();
    Click(RegionOf(1, REGION_WORD_BOX));
    EXPECT_EQ(VariablePane(), open);
    EXPECT_EQ(open->GetObjectIndex(), 1u);
    EXPECT_EQ(open->GetTitleText()->GetLabel(), wxS("Variable : Stock"));
    // ... and a click on an arrow closes it
    Click(ArrowPoint(8));
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));

    // with the lock tool a right click opens nothing; the right-click tool's left click
    // acts as a right click
    Tool(sketch_tool_lock);
    RightClick(RegionOf(1, REGION_WORD_BOX));
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
    Tool(sketch_tool_right_click);
    Click(RegionOf(1, REGION_WORD_BOX));
    EXPECT_TRUE(frame->IsObjectPaneOpen(property_pane_variable));
}

TEST_F(ObjectPanes, RightClickOnEmptySketchOpensTheViewDefaultsAndClosesThePanes)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    ASSERT_TRUE(frame->IsObjectPaneOpen(property_pane_variable));
    hooks.answer = wxID_CANCEL;
    const int shown = hooks.shown;
    RightClick(wxPoint(700, 400));
    Pump();
    EXPECT_EQ(hooks.shown, shown + 1) << "the view defaults dialog";
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
}

TEST_F(ObjectPanes, ShapeAndColoursOfAWord)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    int points = Points();

    // the upper three bits of the shape byte survive a shape write
    node(1)->shape = 0xE0;
    pane->Populate(frame->GetSketchSpecific(), 1);
    EXPECT_EQ(pane->GetShapeChoice()->GetSelection(), 0);
    Choose(pane->GetShapeChoice(), 1);
    EXPECT_EQ(node(1)->shape, 0xE3);
    EXPECT_EQ(Points(), ++points);
    EXPECT_EQ(LastUndo(), wxS("Shape"));
    EXPECT_TRUE(pane->GetTextPositionChoice()->IsEnabled());

    // own outline and fill go with a shape without outline, in the one "Shape" point
    tag_node_object *n = set_node_extras(view(), 1, own_outline_bit | own_fill_bit);
    n->colour_a = 0x0000FF;
    n->colour_b = 0x00FF00;
    pane->Populate(frame->GetSketchSpecific(), 1);
    EXPECT_FALSE(pane->GetDefaultOutlineCheck()->GetValue());
    Choose(pane->GetShapeChoice(), 2);  // the box without outline, code 8
    n = node(1);
    EXPECT_EQ(n->shape & 0x1F, 8);
    EXPECT_EQ(n->extras & (own_outline_bit | own_fill_bit), 0);
    EXPECT_EQ(Points(), ++points);
    EXPECT_FALSE(pane->GetDefaultOutlineCheck()->IsEnabled());
    EXPECT_TRUE(pane->GetDefaultFillCheck()->IsEnabled());
    EXPECT_FALSE(pane->GetLineStyleCombo()->IsEnabled());

    // the enabling rule reads the record and never writes it
    n = set_node_extras(view(), 1, own_outline_bit);
    n->colour_a = 0x123456;
    pane->UpdateControls();
    EXPECT_EQ(node(1)->extras, own_outline_bit);
    EXPECT_EQ(node(1)->colour_a, 0x123456);
    EXPECT_EQ(Points(), points);

    // shape 0 disables the text place and alignment; any other shape enables them again
    Choose(pane->GetShapeChoice(), 0);
    EXPECT_FALSE(pane->GetTextPositionChoice()->IsEnabled());
    EXPECT_FALSE(pane->GetAlignmentChoice()->IsEnabled());
    Choose(pane->GetShapeChoice(), 9);
    EXPECT_EQ(node(1)->shape & 0x1F, 2);
    EXPECT_TRUE(pane->GetTextPositionChoice()->IsEnabled());
    points += 2;

    // text position: entry 0 stores 255, entry 4 stores 4; 0 and 255 both show entry 0
    Choose(pane->GetTextPositionChoice(), 0);
    EXPECT_EQ(static_cast<uint8_t>(node(1)->label_position), 255);
    Choose(pane->GetTextPositionChoice(), 4);
    EXPECT_EQ(node(1)->label_position, 4);
    EXPECT_EQ(LastUndo(), wxS("Text Position"));
    node(1)->label_position = 0;
    pane->Populate(frame->GetSketchSpecific(), 1);
    EXPECT_EQ(pane->GetTextPositionChoice()->GetSelection(), 0);
    points += 2;

    // shadow and alignment share a value word and leave each other alone
    Tick(pane->GetHideShadowCheck(), true);
    Choose(pane->GetAlignmentChoice(), 2);
    EXPECT_EQ(record_shadow_byte(node(1)), 1);
    EXPECT_EQ(record_alignment_byte(node(1)), 2);
    EXPECT_EQ(LastUndo(), wxS("text alignment"));
    points += 2;

    // a cancelled colour dialog changes nothing
    set_panel_dialog_answers_for_test([](wxColour &) { return wxID_CANCEL; }, nullptr);
    Tick(pane->GetDefaultFillCheck(), false);  // the default fill becomes the word's own
    points++;
    const int32_t fill = node(1)->colour_b;
    Press(pane->GetFillColourButton());
    EXPECT_EQ(node(1)->colour_b, fill);
    EXPECT_EQ(Points(), points);
    set_panel_dialog_answers_for_test(
        [](wxColour &c) {
            c.Set(10, 20, 30);
            return wxID_OK;
        },
        nullptr);
    Press(pane->GetFillColourButton());
    EXPECT_EQ(node(1)->colour_b, 0x1E140A);
    EXPECT_EQ(LastUndo(), wxS("Fill Color"));
    EXPECT_EQ(Points(), ++points);
}

TEST_F(ObjectPanes, FontAndTextColourOfAWord)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    int points = Points();
    EXPECT_TRUE(pane->GetDefaultFontCheck()->GetValue());
    EXPECT_FALSE(pane->GetFontButton()->IsEnabled());

    // unticking the default font gives the word the default face as its own
    Tick(pane->GetDefaultFontCheck(), false);
    EXPECT_TRUE(node(1)->extras & node_extras_face);
    EXPECT_STRNE(node(1)->font.face, "");
    EXPECT_TRUE(pane->GetFontButton()->IsEnabled());
    EXPECT_EQ(LastUndo(), wxS("Font"));
    Tick(pane->GetDefaultFontCheck(), true);
    EXPECT_FALSE(node(1)->extras & node_extras_face);
    points += 2;
    EXPECT_EQ(Points(), points);

    // a font picked sets the own face, size, style and colour
    set_panel_dialog_answers_for_test(nullptr, [](wxFontData &data) {
        data.SetChosenFont(wxFontInfo(17).FaceName(wxS("Serif")).Bold());
        data.SetColour(wxColour(200, 0, 0));
        return wxID_OK;
    });
    Tick(pane->GetDefaultFontCheck(), false);
    Press(pane->GetFontButton());
    points += 2;
    const tag_node_object *n = node(1);
    EXPECT_EQ(n->extras & (own_text_colour_bit | own_size_bit | own_style_bit | node_extras_face),
              own_text_colour_bit | own_size_bit | own_style_bit | node_extras_face);
    EXPECT_EQ(n->font.size, 17);
    EXPECT_TRUE(n->font.style & font_bold);
    EXPECT_EQ(n->font.colour, 0x0000C8);
    EXPECT_EQ(Points(), points);

    // the default text colour ticked, then cleared: the word keeps the colour shown, not
    // the one stored before
    Tick(pane->GetDefaultTextColourCheck(), true);
    EXPECT_FALSE(node(1)->extras & own_text_colour_bit);
    Tick(pane->GetDefaultTextColourCheck(), false);
    EXPECT_TRUE(node(1)->extras & own_text_colour_bit);
    EXPECT_EQ(node(1)->font.colour, static_cast<int32_t>(pane->GetTextColourButton()->GetBackgroundColour().GetRGB()));
    EXPECT_NE(node(1)->font.colour, 0x0000C8);
    EXPECT_EQ(LastUndo(), wxS("Font Color"));
    EXPECT_EQ(Points(), points + 2);
}

TEST_F(ObjectPanes, LineWidthStyleAndEquationOfAWord)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetLineWidthText()->GetValue(), wxS("1")) << "a stored 0 shows 1";
    int points = Points();
    struct row {
        const char *typed;
        int stored;
        bool point;
    } rows[] = {
        /*1*/ {"3", 3, true},
        /*2*/ {"3", 3, false},  // leaving the field unchanged is no edit
        /*3*/ {"200", 127, true},  // the drawing reads a signed byte
        /*4*/ {"x", 1, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(&r - rows + 1);
        pane->GetLineWidthText()->ChangeValue(wxString::FromUTF8(r.typed));
        wxFocusEvent leave(wxEVT_KILL_FOCUS, pane->GetLineWidthText()->GetId());
        leave.SetEventObject(pane->GetLineWidthText());
        pane->GetLineWidthText()->ProcessWindowEvent(leave);
        EXPECT_EQ(node(1)->size_byte, r.stored);
        if (r.point) points++;
        EXPECT_EQ(Points(), points);
    }
    EXPECT_EQ(LastUndo(), wxS("Line width"));
    Choose(pane->GetLineStyleCombo(), 2);
    EXPECT_EQ(node(1)->values[0], 2);
    Choose(pane->GetInternalFillChoice(), 1);
    EXPECT_EQ(node(1)->values[1], 1);
    EXPECT_EQ(LastUndo(), wxS("Internal fill style"));
    node(1)->values[0] = 4;
    pane->Populate(frame->GetSketchSpecific(), 1);
    EXPECT_EQ(pane->GetLineStyleCombo()->GetSelection(), 4);
}

TEST_F(ObjectPanes, UndoRefillsThePaneAndEscapeClosesIt)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    Choose(pane->GetShapeChoice(), 7);
    EXPECT_EQ(node(1)->shape & 0x1F, 6);
    panel->SelectionClear();
    Command(id_undo);
    EXPECT_EQ(node(1)->shape & 0x1F, 3);
    ASSERT_EQ(VariablePane(), pane);
    EXPECT_EQ(pane->GetShapeChoice()->GetSelection(), 1) << "the pane shows the restored shape";
    EXPECT_EQ(panel->GetSelection(), std::set<int>{1}) << "and its word is selected again";
    Command(id_redo);
    EXPECT_EQ(pane->GetShapeChoice()->GetSelection(), 7);

    // Escape in a control closes the pane once its handler has returned; another key passes
    Escape(pane->GetShapeChoice());
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
}

// A panel asks for its close from its own handler, so the close runs after that handler;
// a right click that shows the pane again before then keeps it.
TEST_F(ObjectPanes, APaneShownAgainBeforeItsCloseRunsStaysOpen)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    frame->CloseObjectPane(property_pane_variable, true);  // as its Close button does
    frame->ShowObjectPane(property_pane_variable, 7);
    Pump();
    ASSERT_EQ(VariablePane(), pane);
    EXPECT_EQ(pane->GetTitleText()->GetLabel(), wxS("Variable : a"));

    // without a show in between, the close runs
    frame->CloseObjectPane(property_pane_variable, true);
    EXPECT_TRUE(frame->IsObjectPaneOpen(property_pane_variable)) << "not inside the handler";
    Pump();
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
}

TEST_F(ObjectPanes, EscapeBindingCanBeUndone)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    wxPelgorVariableOptionsDialog *pane = VariablePane();
    ASSERT_NE(pane, nullptr);
    pane->BindEscapeToClose(nullptr);
    bool passed = false;
    pane->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent &event) {
        passed = true;
        event.Skip();
    });
    Escape(pane);
    EXPECT_TRUE(passed) << "Escape passes on";
    EXPECT_TRUE(frame->IsObjectPaneOpen(property_pane_variable));
    pane->BindEscapeToClose(pane);
    Escape(pane);
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
}

TEST_F(ObjectPanes, ArrowPanelWritesOneFieldPerChange)
{
    RightClick(ArrowPoint(8));
    auto *pane = Pane<wxPelgorArrowOptionsDialog>(property_pane_arrow);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetHeading(1), wxS("\ta"));
    EXPECT_EQ(pane->GetHeading(3), wxS("\tf"));
    EXPECT_EQ(pane->GetPolarityChoice()->GetStringSelection(), wxS("+"));
    int points = Points();

    struct row {
        std::function<void()> change;
        std::function<bool()> holds;
    } rows[] = {
        /*1*/ {[&] { Choose(pane->GetPolarityChoice(), 2); }, [&] { return arrow(8)->name_flag == '-'; }},
        /*2*/ {[&] {
                  pane->GetPolarityText()->SetValue(wxS("x"));
                  Pump();
              },
               [&] { return arrow(8)->name_flag == 'x' && pane->GetPolarityChoice()->GetSelection() == 0; }},
        /*3*/ {[&] {
                  pane->GetPolarityText()->SetValue(wxS(" "));
                  Pump();
              },
               [&] { return arrow(8)->name_flag == 0; }},
        /*4*/ {[&] { Choose(pane->GetPlacementChoice(), 2); }, [&] { return (arrow(8)->byte14 & 0xC0) == 0xC0; }},
        /*5*/ {[&] { Tick(pane->GetCrossBarsCheck(), true); }, [&] { return (arrow(8)->byte14 & 0x01) == 1; }},
        /*6*/ {[&] { Tick(pane->GetArrowheadCheck(), false); }, [&] { return (arrow(8)->route & 0x20) != 0; }},
        /*7*/ {[&] { Choose(pane->GetLineStyleCombo(), 1); }, [&] { return arrow(8)->byte11 == 2; }},
        /*8*/ {[&] { Tick(pane->GetDefaultColourCheck(), false); },
               [&] {
                   return (arrow(8)->extras & 0x01) &&
                          arrow_colour(arrow(8)) ==
                              static_cast<int32_t>(pane->GetColourButton()->GetBackgroundColour().GetRGB());
               }},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(&r - rows + 1);
        r.change();
        EXPECT_TRUE(r.holds());
        EXPECT_EQ(Points(), ++points);
        EXPECT_EQ(LastUndo(), wxS("Arrow edit"));
    }
    // each change kept the others
    EXPECT_EQ(arrow(8)->byte14 & 0xC1, 0xC1);
    EXPECT_EQ(arrow(8)->byte11, 2);

    // a record with bit 7 alone shows placement row 3; a sign the list lacks shows in the box
    arrow(8)->byte14 = 0x80;
    arrow(8)->name_flag = 'Q';
    pane->Populate(frame->GetSketchSpecific(), 8);
    EXPECT_EQ(pane->GetPlacementChoice()->GetSelection(), 3);
    EXPECT_EQ(pane->GetPolarityText()->GetValue(), wxS("Q"));
    EXPECT_EQ(pane->GetPolarityChoice()->GetSelection(), 0);
    EXPECT_EQ(Points(), points) << "filling the panel writes nothing";
}

TEST_F(ObjectPanes, ArrowLineStylesByShapeKind)
{
    // a double-line code on an arrow that cannot be drawn doubled: eight rows, the thin
    // line shown, the record left as it is
    arrow(8)->byte11 = 22;
    RightClick(ArrowPoint(8));
    auto *pane = Pane<wxPelgorArrowOptionsDialog>(property_pane_arrow);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetLineStyleCombo()->GetCount(), 8u);
    EXPECT_EQ(pane->GetLineStyleCombo()->GetSelection(), 0);
    EXPECT_EQ(arrow(8)->byte11, 22);
    // a pipe offers the double lines: row 9 stores 22
    pane->Populate(frame->GetSketchSpecific(), 4);
    EXPECT_EQ(pane->GetLineStyleCombo()->GetCount(), 13u);
    Choose(pane->GetLineStyleCombo(), 9);
    EXPECT_EQ(arrow(4)->byte11, 22);

    // an own size without an own face shows the default font; the next change keeps the size
    tag_arrow_object *a = arrow(8);
    a->byte11 = 0;
    pane->Populate(frame->GetSketchSpecific(), 8);
    EXPECT_TRUE(pane->GetDefaultFontCheck()->GetValue());
    set_panel_dialog_answers_for_test(nullptr, [](wxFontData &data) {
        data.SetChosenFont(wxFontInfo(9).FaceName(wxS("Serif")));
        return wxID_OK;
    });
    Tick(pane->GetDefaultFontCheck(), false);
    Press(pane->GetFontButton());
    yfont font{};
    arrow_font(arrow(8), &font);
    EXPECT_EQ(arrow(8)->extras & 0x3A, 0x2A) << "face, size and colour own; no style bit without a style";
    EXPECT_EQ(font.size, 9);
    Choose(pane->GetPolarityChoice(), 1);
    EXPECT_EQ(arrow(8)->extras & 0x2A, 0x2A);
}

TEST_F(ObjectPanes, ValvePanelAndItsNameSide)
{
    RightClick(RegionOf(5, REGION_WORD_BOX));
    auto *pane = Pane<wxPelgorValveEditorDialog>(property_pane_valve);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPositionChoice()->GetSelection(), 0);
    EXPECT_FALSE(pane->GetColourButton()->IsEnabled()) << "colours are the classic sketch's";
    EXPECT_FALSE(pane->GetDefaultColourCheck()->IsEnabled());
    const uint8_t extras = node(5)->extras;
    const int points = Points();
    Choose(pane->GetPositionChoice(), 1);  // above
    EXPECT_EQ(node(5)->label_position, 3);
    EXPECT_LT(node(6)->y, node(5)->y) << "the flow's name moved above the valve";
    EXPECT_EQ(node(5)->extras, extras) << "the colour was not written";
    EXPECT_EQ(Points(), points + 1);
    EXPECT_EQ(LastUndo(), wxS("Valve edit"));

    // undo refills the valve pane
    Command(id_undo);
    EXPECT_EQ(pane->GetPositionChoice()->GetSelection(), 0);
    EXPECT_EQ(panel->GetSelection(), std::set<int>{5});

    // Shift with a right click asks for the side; each choice applies at once
    class side_answer : public wxModalDialogHook {
    public:
        int Enter(wxDialog *dialog) override
        {
            for (wxWindow *child : dialog->GetChildren())
                if (auto *radio = dynamic_cast<wxRadioBox *>(child)) {
                    radio->SetSelection(2);
                    wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
                    event.SetInt(2);
                    event.SetEventObject(radio);
                    radio->ProcessWindowEvent(event);
                    asked = true;
                }
            return wxID_OK;
        }
        void Exit(wxDialog *) override {}
        bool asked = false;
    } side;
    hooks.Unregister();
    side.Register();
    RightClick(RegionOf(5, REGION_WORD_BOX), wxMOD_SHIFT);
    side.Unregister();
    hooks.Register();
    EXPECT_TRUE(side.asked);
    EXPECT_EQ(node(5)->label_position, 4);
    EXPECT_GT(node(6)->x, node(5)->x) << "the name went to the right";
    EXPECT_EQ(LastUndo(), wxS("Flow name position"));
}

TEST_F(ObjectPanes, PanesCloseAtAViewSwitch)
{
    RightClick(RegionOf(1, REGION_WORD_BOX));
    ASSERT_TRUE(frame->IsObjectPaneOpen(property_pane_variable));
    Command(id_new_view);
    EXPECT_FALSE(frame->IsObjectPaneOpen(property_pane_variable));
}

TEST_F(ObjectPanes, ObjectTextIsStoredOrRefusedWhole)
{
    tag_model_window_part *part = frame->GetSketchSpecific();
    const tag_node_object *stored = wxPelgorFloatingPropertiesPanelBase::SetObjectText(frame, part, 9, "Another note");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(node_object_text(node(9)), "Another note");
    const int shown = hooks.shown;
    const std::string too_long(70000, 'x');
    EXPECT_EQ(wxPelgorFloatingPropertiesPanelBase::SetObjectText(frame, part, 9, too_long.c_str()), nullptr);
    EXPECT_EQ(hooks.shown, shown + 1) << "the user is told";
    EXPECT_STREQ(node_object_text(node(9)), "Another note");
}

TEST(RescaleDialog, PercentagesInUseMustLieWithinTheBounds)
{
    static std::vector<long> refused;
    wxPelgorRescaleSketchesDialog::SetRefusalHookForTest([](long message) { refused.push_back(message); });
    struct row {
        const char *horizontal, *vertical;
        bool same;
        long refusal;  // 0: accepted
    } rows[] = {
        /*1*/ {"20", "500", false, 0},
        /*2*/ {"19.99", "100", false, key_rescale_bad_horizontal},
        /*3*/ {"100", "500.01", false, key_rescale_bad_vertical},
        /*4*/ {"5", "600", false, key_rescale_bad_vertical},  // the vertical one first
        /*5*/ {"150", "abc", true, 0},  // the vertical text is not used
        /*6*/ {"", "100", false, key_rescale_bad_horizontal},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(&r - rows + 1);
        refused.clear();
        wxPelgorRescaleSketchesDialog dialog(nullptr);
        dialog.GetHorizontalText()->ChangeValue(wxString::FromUTF8(r.horizontal));
        dialog.GetVerticalText()->ChangeValue(wxString::FromUTF8(r.vertical));
        dialog.GetSameFactorCheck()->SetValue(r.same);
        dialog.Show();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.OnOK(ok);
        EXPECT_EQ(refused.size(), r.refusal ? 1u : 0u);
        if (r.refusal && !refused.empty()) { EXPECT_EQ(refused[0], r.refusal); }
        EXPECT_EQ(dialog.IsShown(), r.refusal != 0) << "accepted: the dialog ends";
    }
    wxPelgorRescaleSketchesDialog::SetRefusalHookForTest(nullptr);
}

TEST_F(ObjectPanes, RescaleDoublesPositionsAndUndoTakesItBack)
{
    rescale_answers answers;
    answers.fill = [](wxPelgorRescaleSketchesDialog *dialog) {
        dialog->GetHorizontalText()->ChangeValue(wxS("200"));
        dialog->GetSameFactorCheck()->SetValue(true);
        dialog->GetScaleWidthsCheck()->SetValue(true);
        dialog->GetScaleHeightsCheck()->SetValue(true);
        return wxID_OK;
    };
    const int point_y = arrow_points(arrow(8))[0].y;
    hooks.Unregister();
    answers.Register();
    Command(id_rescale_sketches);
    answers.Unregister();
    hooks.Register();
    EXPECT_EQ(answers.shown, 1);
    EXPECT_EQ(node(1)->x, 800);
    EXPECT_EQ(node(1)->y, 400);
    EXPECT_EQ(node(1)->width, 80);
    // a straight arrow's point is put back on the line between its moved ends
    EXPECT_NEAR(arrow_points(arrow(8))[0].y, 2 * point_y, 10);
    EXPECT_EQ(LastUndo(), wxS("Rescale"));
    Command(id_undo);
    EXPECT_EQ(node(1)->x, 400);
    EXPECT_EQ(arrow_points(arrow(8))[0].y, point_y);
}

}  // namespace
