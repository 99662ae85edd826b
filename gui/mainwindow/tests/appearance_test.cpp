// The appearance window and pane over a real main window: which group a selection enables,
// what a mixed selection shows, shape, colour, arrow and font changes written into every
// selected record with one undo point, dialogs that were not confirmed, the line-style
// samples, and the one appearance pane that lets its window go with its object.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/fontdata.h>
#include <wx/statbox.h>

#include "gui/app_support/appearance_messages.h"
#include "gui/app_support/object_panel_messages.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/tests/screen_shot.h"
#include "gui/app/tests/user_actions.h"
#include "gui/mainwindow/tests/object_panes_model.h"
#include "gui/mainwindow/tests/sketch_editing_fixture.h"
#include "gui/sketch/object_panel_dialogs.h"
#include "gui/sketch/wxAppearanceFloatingPane.h"
#include "gui/sketch/wxArrowStyleComboBox.h"
#include "gui/sketch/wxPelgorAppearanceDialog.h"

namespace {
using namespace sketch_test;

using namespace object_panes_model;

// GetRGB puts red in the lowest byte, then green, then blue: (200, 10, 10) becomes 200 + 2560 +
// 655360 = 658120. The records are compared in this form.
int32_t packed(const wxColour &c) { return static_cast<int32_t>(c.GetRGB()); }

// SetSelection sends no event, so the choice a user would make is built and delivered by hand.
void choose_style(wxArrowStyleComboBox *combo, int item)
{
    combo->SetSelection(item);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(item);
    combo->ProcessWindowEvent(event);
}

// Puts a hidden appearance window over the sketch fixture and replaces the colour and font dialogs
// with prepared answers, so that a test can select records, use the controls and read the records
// back.
class Appearance : public SketchEditing {
protected:
    void SetUp() override
    {
        Open(model_equations, objects);
        // a child of the main window, as an opener would make it; kept off the sketch
        dialog = new wxPelgorAppearanceDialog(frame, frame);
        dialog->Hide();
    }
    void TearDown() override
    {
        // The prepared answers are shared by all tests in the program, so they are cleared before
        // the window goes.
        set_panel_dialog_answers_for_test(nullptr, nullptr);
        SketchEditing::TearDown();
    }
    void Select(std::initializer_list<int> indexes)
    {
        panel->SelectionClear();
        for (int i : indexes) panel->SelectionAdd(i, false);
        // The controls show what Populate last read, so each change of selection is followed by
        // one.
        dialog->Populate();
    }
    void AnswerColour(int answer, const wxColour &colour)
    {
        // The colour is written even when the answer is a cancel, so a cancel test shows that the
        // window looks at the answer and not just at the colour. The font answer is cleared at the
        // same time.
        set_panel_dialog_answers_for_test(
            [answer, colour](wxColour &c) {
                c = colour;
                return answer;
            },
            nullptr);
    }
    void AnswerFont(const wxFont &font)
    {
        // Confirms with the given font, and clears any colour answer set before.
        set_panel_dialog_answers_for_test(nullptr, [font](wxFontData &data) {
            data.SetChosenFont(font);
            return static_cast<int>(wxID_OK);
        });
    }
    int Points() { return frame->GetUndoPoints().Count(); }
    wxPelgorAppearanceDialog::tag_controls C() const { return dialog->Controls(); }
    wxColour ViewBorder() { return GetViewBorderColour(view(), model(), true); }
    wxPelgorAppearanceDialog *dialog = nullptr;
};

TEST_F(Appearance, SelectionEnablesTheGroupsOfItsKinds)
{
    EXPECT_FALSE(C().wordGroup->GetStaticBox()->IsEnabled());
    EXPECT_FALSE(C().arrowGroup->GetStaticBox()->IsEnabled());
    // Controls inside a static box are disabled together with it, so the right parent is what
    // makes disabling the group enough.
    EXPECT_EQ(C().font->GetParent(), C().wordGroup->GetStaticBox());
    EXPECT_EQ(C().polarity->GetParent(), C().arrowGroup->GetStaticBox());
    EXPECT_EQ(C().shape->GetString(0), GetMessageText(key_ap_unchanged));
    EXPECT_EQ(C().lineStyle->GetCount(), 14u);
    EXPECT_EQ(C().polarity->GetCount(), 8u);
    // Objects 1 and 9 count as words, 3 and 8 as arrows. The last row mixes the two kinds and
    // expects both groups to be enabled.
    const struct {
        int row;
        std::vector<int> selected;
        bool words, arrows;
    } rows[] = {{1, {}, false, false}, {2, {8}, false, true}, {3, {1, 9}, true, false}, {4, {1, 3, 8}, true, true}};
    for (const auto &r : rows) {
        panel->SelectionClear();
        for (int i : r.selected) panel->SelectionAdd(i, false);
        dialog->Populate();
        EXPECT_EQ(dialog->GetObjects().size(), r.selected.size()) << "row " << r.row;
        EXPECT_EQ(C().wordGroup->GetStaticBox()->IsEnabled(), r.words) << "row " << r.row;
        EXPECT_EQ(C().arrowGroup->GetStaticBox()->IsEnabled(), r.arrows) << "row " << r.row;
        EXPECT_EQ(C().shape->IsEnabled(), r.words) << "row " << r.row;
    }
    // an empty set writes nothing and records no undo point
    Select({});
    const int points = Points();
    choose(C().shape, 3);
    EXPECT_EQ(Points(), points);
}

TEST_F(Appearance, MixedSelectionShowsOnlyWhatItShares)
{
    arrow(8)->byte11 = 12;
    arrow(3)->byte11 = 21;
    Select({3, 8});
    // Styles 12 and 21 differ, so the window reports -1 and the list falls back to item 0, the
    // unchanged entry.
    EXPECT_EQ(dialog->GetLineStyle(), -1);
    EXPECT_EQ(C().lineStyle->GetSelection(), 0);
    EXPECT_EQ(C().polarity->GetSelection(), 0) << "a '+' and no polarity";
    // The record is changed directly, so the selection is made again to have the controls read it.
    arrow(3)->byte11 = 12;
    Select({3, 8});
    EXPECT_EQ(dialog->GetLineStyle(), 12);
    EXPECT_EQ(C().lineStyle->GetString(C().lineStyle->GetSelection()), wxS("12"));
    Select({8});
    EXPECT_EQ(C().polarity->GetString(C().polarity->GetSelection()), wxS("+"));
    // a box and a light box share no shape; two boxes do
    Select({1, 7});
    EXPECT_EQ(C().shape->GetSelection(), 0);
    node(7)->shape = 3;
    Select({1, 7});
    EXPECT_EQ(C().shape->GetSelection(), 3);
}

TEST_F(Appearance, ShapeFlagAndSquareKeepTheOtherBits)
{
    // The start value 3 | 0x80 | 0x20 is 0xA3. Item 2 drops the 3 and sets 0x40, giving 0xE0, and
    // item 3 leads back to 0xA3; 0x80 and 0x20 survive both changes.
    node(1)->shape = static_cast<uint8_t>(3 | 0x80 | 0x20);
    Select({1});
    int points = Points();
    choose(C().shape, 2);
    EXPECT_EQ(node(1)->shape, 0x40 | 0x80 | 0x20);
    EXPECT_EQ(Points(), points + 1);
    EXPECT_EQ(frame->GetUndoPoints().Current()->m_description, GetMessageText(key_ap_undo));
    choose(C().shape, 3);
    EXPECT_EQ(node(1)->shape, 3 | 0x80 | 0x20);
    // one list changed leaves the other fields alone
    const int8_t place = node(1)->label_position;
    choose(C().polarity, 3);
    EXPECT_EQ(node(1)->label_position, place);
    // The stored position is not the list index: item 2 is kept as 3.
    choose(C().textPosition, 2);
    EXPECT_EQ(node(1)->label_position, 3);
}

// Bit 0x01 of extras marks a border colour of the object's own. Choosing the view's default clears
// the bit, so the object follows the view again.
TEST_F(Appearance, BorderColourEqualToTheDefaultIsNotKept)
{
    Select({1, 7});
    AnswerColour(wxID_CANCEL, *wxRED);
    int points = Points();
    click(C().borderColour);
    EXPECT_EQ(Points(), points) << "a cancelled dialog changes nothing";
    EXPECT_FALSE(node(1)->extras & 0x01);

    AnswerColour(wxID_OK, wxColour(200, 10, 10));
    click(C().borderColour);
    for (int i : {1, 7}) {
        EXPECT_TRUE(node(i)->extras & 0x01) << i;
        EXPECT_EQ(node(i)->colour_a, packed(wxColour(200, 10, 10))) << i;
    }
    EXPECT_EQ(C().borderColour->GetBackgroundColour(), wxColour(200, 10, 10));
    AnswerColour(wxID_OK, ViewBorder());
    click(C().borderColour);
    for (int i : {1, 7}) EXPECT_FALSE(node(i)->extras & 0x01) << i;
    // Two confirmed choices make two points although each changed two records; the cancelled one
    // adds none.
    EXPECT_EQ(Points(), points + 2);
}

TEST_F(Appearance, ArrowColourOwnOnlyWhereItDiffersFromItsDefault)
{
    const wxColour plain = GetViewArrowColour(view(), model(), true);
    const wxColour alternative = GetViewAlternateArrowColour(view(), model(), true);
    // If the two defaults were equal, the first two rows would expect opposite results for the
    // same colour.
    ASSERT_NE(packed(plain), packed(alternative));
    const struct {
        int row;
        int arrow;
        bool alternative_set;
        wxColour chosen;
        bool own;
    } rows[] = {{1, 8, true, plain, true},         // the plain default is not this arrow's default
                {2, 8, true, alternative, false},  // its alternative default is
                {3, 8, false, plain, false},
                {4, 3, false, GetViewBorderColour(view(), model(), true), true}};  // a pipe always keeps it
    for (const auto &r : rows) {
        // With byte15 set, the alternative colour is the default this arrow is measured against;
        // otherwise it is the plain one.
        arrow(r.arrow)->byte15 = r.alternative_set ? 1 : 0;
        Select({r.arrow});
        AnswerColour(wxID_OK, r.chosen);
        click(C().arrowColour);
        EXPECT_EQ((arrow(r.arrow)->extras & arrow_extras_colour) != 0, r.own) << "row " << r.row;
        if (r.own) {
            EXPECT_EQ(arrow_colour(arrow(r.arrow)), packed(r.chosen)) << "row " << r.row;
        }
        // Setting or dropping the colour must leave the arrow's point count as it was.
        EXPECT_EQ(arrow(r.arrow)->n_points, 1) << "row " << r.row;
    }
    // later list changes rewrite the confirmed colour too, until the next Populate
    choose_style(C().lineStyle, 1);  // "0": the pipe becomes a plain arrow
    // Row 4 left the pipe selected, so the style change goes to arrow 3, where list item 1 is
    // stored as 0.
    EXPECT_EQ(arrow(3)->byte11, 0);
}

TEST_F(Appearance, FontFaceKeptRemovedOrSet)
{
    // The view's font is the yardstick for the whole test: a face or size equal to it is not kept
    // in the object.
    std::strcpy(view_record(view())->font.face, "Serif");
    view_record(view())->font.size = 12;
    const struct {
        int row;
        const char *own_face;  // null: none
        const char *chosen;
        const char *stored;  // null: no own face afterwards
    } rows[] = {{1, "Serif", "Serif", nullptr}, {2, "Mono", "Mono", "Mono"}, {3, nullptr, "Mono", "Mono"}};
    for (const auto &r : rows) {
        // Row 1 starts with an own face that matches the view's and must lose it, row 2 keeps its
        // own, and row 3 starts with none and gains one.
        set_object_face_name(view(), 1, r.own_face);
        Select({1});
        // The size stays at the view's 12, so in these rows the size flag has to remain off.
        AnswerFont(wxFont(wxFontInfo(12).FaceName(wxString::FromUTF8(r.chosen))));
        click(C().font);
        const bool own = node(1)->extras & node_extras_face;
        EXPECT_EQ(own, r.stored != nullptr) << "row " << r.row;
        if (r.stored && own) {
            EXPECT_STREQ(node(1)->font.face, r.stored) << "row " << r.row;
        }
        EXPECT_FALSE(node(1)->extras & node_extras_size) << "row " << r.row << ": the view's size";
    }
    // Object 1 is still selected. Size 20 differs from 12 and is stored with its flag, and bold
    // shows up as bit 0x01 of the style.
    AnswerFont(wxFont(wxFontInfo(20).FaceName(wxS("Mono")).Bold()));
    click(C().font);
    EXPECT_TRUE(node(1)->extras & node_extras_size);
    EXPECT_EQ(node(1)->font.size, 20);
    EXPECT_EQ(node(1)->font.style & 0x01, 0x01);
}

// Makes a picture to look at and checks no values of its own.
TEST_F(Appearance, WindowOnScreen)
{
    Select({1, 8});
    // beside the main window, which covers most of the screen
    auto *shot = new wxFrame(nullptr, wxID_ANY, wxS("Appearance"));
    auto *window = new wxPelgorAppearanceDialog(shot, frame);
    panel->SelectionAdd(7, false);
    window->Populate();
    shot->SetClientSize(window->GetBestSize());
    shot->Move(frame->GetScreenRect().GetRight() + 20, frame->GetScreenRect().y + 40);
    shot->Show();
    screen_shot::save(shot, "appearance-window.png");
    // The second window is a child of this frame and goes with it.
    shot->Destroy();
}

// The line drawn for an item, as rows of dark pixels in a white 100 by 20 picture.
std::vector<int> dark_rows(wxArrowStyleComboBox *combo, int item, int *width)
{
    wxBitmap bitmap(100, 20);
    wxMemoryDC dc(bitmap);
    // White ground and black ink make the test at 128 below a clear split between line and
    // background.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    combo->OnDrawItem(dc, wxRect(0, 0, 100, 20), item, 0);
    // The bitmap has to be released from the drawing context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    std::vector<int> rows;
    *width = 0;
    for (int y = 0; y < 20; y++) {
        // Counts the dark pixels of one row. The largest count becomes the width, so gaps in a
        // dashed line make it smaller even if the line spans the picture.
        int dark = 0;
        for (int x = 0; x < 100; x++) dark += image.GetRed(x, y) < 128;
        if (dark > 0) rows.push_back(y);
        *width = std::max(*width, dark);
    }
    return rows;
}

TEST_F(Appearance, LineStyleItemsDrawTheirSampleLine)
{
    wxArrayString items;
    for (const char *t : {"(unchanged)", "13", "22", "1"}) items.Add(wxString::FromUTF8(t));
    auto *classic = new wxArrowStyleComboBox(frame, wxID_ANY, items, true);
    auto *plain = new wxArrowStyleComboBox(frame, wxID_ANY, items, false);
    int width = 0;
    // three rows around the middle (y 10), from x 5 to 94
    EXPECT_EQ(dark_rows(classic, 1, &width), (std::vector<int>{9, 10, 11}));
    // The columns from 5 to 94 are 90 pixels; 88 leaves room for two missing at the ends.
    EXPECT_GE(width, 88);
    // A double line lies evenly about row 10: two rows away in the classic box, four in the plain
    // one.
    EXPECT_EQ(dark_rows(classic, 2, &width), (std::vector<int>{8, 12}));
    EXPECT_EQ(dark_rows(plain, 2, &width), (std::vector<int>{6, 14}));
    // long dashes leave gaps in the one line
    EXPECT_EQ(dark_rows(plain, 3, &width), (std::vector<int>{10}));
    // An unbroken line would come close to 90 dark pixels, so fewer than 80 shows the gaps.
    EXPECT_LT(width, 80);
    // Item -1 stands for no item, and nothing may be drawn for it.
    EXPECT_TRUE(dark_rows(plain, -1, &width).empty());
    classic->Destroy();
    plain->Destroy();
}

TEST_F(Appearance, OnePaneThatDropsItsWindowWithTheObject)
{
    wxAppearanceFloatingPane *pane = nullptr;
    wxAuiManager &manager = frame->GetAuiManager();
    // The pointer is passed as a variable that the call fills in: null before the first call, the
    // new pane after it, and the same pane on later calls.
    ShowAppearancePane(frame, manager, pane, view(), 1);
    ASSERT_NE(pane, nullptr);
    wxAppearanceFloatingPane *first = pane;
    EXPECT_TRUE(manager.GetPane(wxS("appearance float")).IsOk());
    EXPECT_TRUE(manager.GetPane(pane).IsShown());
    EXPECT_EQ(manager.GetPane(pane).caption, GetMessageText(key_panel_appearance));
    EXPECT_EQ(pane->GetName(), wxS("panel"));
    auto *hosted = new wxPanel(pane, wxID_ANY);
    pane->HostWindow(hosted);
    EXPECT_EQ(pane->GetHostedWindow(), hosted);

    // Hiding first makes the second call show an existing pane, which must keep its window and not
    // be replaced.
    manager.GetPane(pane).Hide();
    manager.Update();
    ShowAppearancePane(frame, manager, pane, view(), 1);
    EXPECT_EQ(pane, first) << "one pane per main window";
    EXPECT_TRUE(manager.GetPane(pane).IsShown());
    EXPECT_EQ(pane->GetHostedWindow(), hosted) << "its object still exists";
    int panes = 0;
    wxAuiPaneInfoArray &all = manager.GetAllPanes();
    // Counting by name would reveal a second pane even if the pointer still led to the first.
    for (size_t i = 0; i < all.GetCount(); i++) panes += all.Item(i).name == wxS("appearance float");
    EXPECT_EQ(panes, 1);

    // An index five past the count belongs to no object, so the hosted window is let go while the
    // pane itself stays visible.
    ShowAppearancePane(frame, manager, pane, view(), count() + 5);
    EXPECT_EQ(pane->GetHostedWindow(), nullptr);
    EXPECT_TRUE(manager.GetPane(pane).IsShown());
    screen_shot::save(frame, "appearance-pane.png");
}

}  // namespace
