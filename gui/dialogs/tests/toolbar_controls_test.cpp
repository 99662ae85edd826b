// The self-drawn toolbar controls in real windows: the default size from the icon settings,
// the button's size around its icon and label, its face colours, the presses that reach the
// owner, the common size of a bar's buttons, the text control's layout, and creation by
// class name.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app/tests/screen_shot.h"
#include "gui/dialogs/wxPelgorEditTextControl.h"
#include "gui/dialogs/wxPelgorToolbarButton.h"

namespace {

// Writes the two icon settings into a fresh settings file.
void icon_settings(int size_index, int labels)
{
    char path[4096];
    engine_ini_path(path, 0);
    test_support::write_file(path, "IconSize=" + std::to_string(size_index) +
                                       "\nIconLabels_NG=" + std::to_string(labels) + "\n");
}

// The window that owns a toolbar: it counts the presses its handlers get.
class Owner : public wxFrame {
public:
    Owner() : wxFrame(nullptr, wxID_ANY, wxS("owner")) {}
    void OnLeft(wxEvent &event)
    {
        left++;
        event.Skip();
    }
    void OnRight(wxEvent &) { right++; }
    int left = 0, right = 0;
};

wxBitmap square_icon()
{
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 40, 90, 200);
    return wxBitmap(image);
}

void press(wxWindow *window, wxEventType type)
{
    wxMouseEvent event(type);
    event.SetId(window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

class ToolbarControls : public testing::Test {
protected:
    void SetUp() override
    {
        icon_settings(2, 0);  // 32-pixel icons without labels
        owner = new Owner;
        host = new wxPanel(owner);
        owner->Show();
    }
    void TearDown() override
    {
        owner->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxPelgorToolbarButton *Button(const wxString &label, wxPelgorControlHandler left = nullptr,
                                  wxPelgorControlHandler right = nullptr)
    {
        return new wxPelgorToolbarButton(wxID_ANY, host, label, wxS("tip"), square_icon(), owner, left, right);
    }
    Owner *owner = nullptr;
    wxPanel *host = nullptr;  // the buttons' parent, so that they keep their own size
};

TEST_F(ToolbarControls, DefaultSizeFollowsTheIconSettings)
{
    const struct {
        int row, size_index, labels;
        wxSize size;
        int label_points;
    } rows[] = {{1, 2, 0, {32, 32}, 9}, {2, 2, 1, {32, 64}, 9}, {3, 0, 0, {16, 16}, 7}, {4, 6, 1, {64, 128}, 17}};
    for (const auto &r : rows) {
        icon_settings(r.size_index, r.labels);
        EXPECT_EQ(GetDefaultControlSize(), r.size) << "row " << r.row;
        EXPECT_EQ(sketch_label_point_size(), r.label_points) << "row " << r.row;
    }
}

TEST_F(ToolbarControls, MultiLineExtentSkipsEmptyLines)
{
    const wxSize one = owner->GetTextExtent(wxS("wide line")), two = owner->GetTextExtent(wxS("ab"));
    const struct {
        int row;
        const char *text;
        wxSize extent;
    } rows[] = {{1, "", {0, 0}},
                {2, "wide line", one},
                {3, "wide line\nab", {one.x, one.y + two.y}},
                {4, "ab\n\nwide line\n", {one.x, one.y + two.y}}};
    for (const auto &r : rows) EXPECT_EQ(GetMultiLineTextExtent(owner, wxString::FromUTF8(r.text)), r.extent) << "row " << r.row;
}

TEST_F(ToolbarControls, ButtonSizesItselfAroundIconAndLabel)
{
    const struct {
        int row;
        const char *label;
    } rows[] = {{1, "A"}, {2, "a rather wide label\nB"}, {3, "top\n\nbottom"}};
    for (const auto &r : rows) {
        const wxString label = wxString::FromUTF8(r.label);
        wxPelgorToolbarButton *button = Button(label);
        // measured in the label's first font: that of a fresh static text
        auto *probe = new wxStaticText(owner, wxID_ANY, wxS("x"));
        const wxSize text = GetMultiLineTextExtent(probe, label);
        probe->Destroy();
        EXPECT_EQ(button->GetIcon().GetWidth(), 21) << "row " << r.row;
        EXPECT_EQ(button->GetIcon().GetHeight(), 21) << "row " << r.row;
        EXPECT_EQ(button->GetWidth(), std::max(32, text.x)) << "row " << r.row;
        EXPECT_EQ(button->GetHeight(), 21 + 2 + text.y + 2) << "row " << r.row;
        EXPECT_EQ(button->GetSize(), wxSize(button->GetWidth(), button->GetHeight())) << "row " << r.row;
        // the label keeps the first layout, of the default size, until a resize
        EXPECT_EQ(button->GetLabelPosition(), wxPoint(1, 25)) << "row " << r.row;
        EXPECT_EQ(button->GetLabelSize(), wxSize(30, 6)) << "row " << r.row;
        EXPECT_EQ(button->GetLabelWindow()->GetFont().GetPointSize(), 6) << "row " << r.row;
        EXPECT_EQ(button->GetLabelWindow()->GetName(), wxS("staticText"));
        EXPECT_EQ(button->GetName(), wxS("control"));
        EXPECT_EQ(button->GetToolTipText(), wxS("tip"));
        button->Destroy();
    }
}

TEST_F(ToolbarControls, FaceColoursToggledBeforeHover)
{
    wxPelgorToolbarButton *button = Button(wxS("Run"));
    button->SetPosition(wxPoint(10, 10));
    wxTheApp->Yield(true);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxUIActionSimulator sim;
    const struct {
        int row;
        bool toggled, inside;
        wxColour fill, border;
    } rows[] = {{1, false, false, face, face},
                {2, false, true, {216, 230, 242}, {220, 223, 242}},
                {3, true, true, {192, 220, 243}, {160, 207, 245}},
                {4, true, false, {192, 220, 243}, {160, 207, 245}}};
    for (const auto &r : rows) {
        button->SetToggle(r.toggled);
        EXPECT_EQ(button->IsToggled(), r.toggled);
        wxPoint at = button->ClientToScreen(r.inside ? wxPoint(5, 5) : wxPoint(button->GetWidth() + 30, 5));
        sim.MouseMove(at);
        for (int i = 0; i < 5; i++) wxTheApp->Yield(true);
        press(button, r.inside ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
        EXPECT_EQ(button->IsHover(), r.inside) << "row " << r.row;
        wxColour fill, border;
        button->FaceColours(&fill, &border);
        EXPECT_EQ(fill.GetAsString(), r.fill.GetAsString()) << "row " << r.row;
        EXPECT_EQ(border.GetAsString(), r.border.GetAsString()) << "row " << r.row;
    }
    // leaving the button for its label keeps the hover look
    sim.MouseMove(button->GetLabelWindow()->ClientToScreen(wxPoint(2, 2)));
    for (int i = 0; i < 5; i++) wxTheApp->Yield(true);
    press(button, wxEVT_LEAVE_WINDOW);
    press(button->GetLabelWindow(), wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(button->IsHover());
}

TEST_F(ToolbarControls, PressesReachOnlyTheGivenHandlers)
{
    const wxPelgorControlHandler left = wxEventHandler(Owner::OnLeft), right = wxEventHandler(Owner::OnRight);
    const struct {
        int row;
        wxPelgorControlHandler left, right;
        int lefts, rights;  // on the control and its label: two presses each
    } rows[] = {{1, nullptr, nullptr, 0, 0}, {2, nullptr, right, 0, 2}, {3, left, right, 2, 2}};
    for (const auto &r : rows) {
        owner->left = owner->right = 0;
        wxPelgorToolbarButton *button = Button(wxS("Go"), r.left, r.right);
        for (wxWindow *w : {static_cast<wxWindow *>(button), static_cast<wxWindow *>(button->GetLabelWindow())}) {
            press(w, wxEVT_LEFT_DOWN);
            EXPECT_TRUE(button->IsPressed()) << "row " << r.row;
            press(w, wxEVT_LEFT_UP);
            EXPECT_FALSE(button->IsPressed()) << "row " << r.row;
            press(w, wxEVT_RIGHT_DOWN);
        }
        EXPECT_EQ(owner->left, r.lefts) << "row " << r.row;
        EXPECT_EQ(owner->right, r.rights) << "row " << r.row;
        button->Destroy();
    }
}

TEST_F(ToolbarControls, UnifyGivesEveryButtonTheLargestSize)
{
    wxToolBar *bar = owner->CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT);
    bar->AddTool(wxID_NEW, wxS("plain"), square_icon());
    EXPECT_EQ(UnifyToolbarButtonSizes(bar), wxSize(0, 0));
    auto *narrow = new wxPelgorToolbarButton(wxID_ANY, bar, wxS("A"), wxS("a"), square_icon(), owner, nullptr, nullptr);
    auto *wide = new wxPelgorToolbarButton(wxID_ANY, bar, wxS("a much wider label"), wxS("b"), square_icon(), owner,
                                           nullptr, nullptr);
    auto *text = new wxTextCtrl(bar, wxID_ANY, wxS("x"));
    const wxSize text_size = text->GetSize();
    bar->AddControl(narrow);
    bar->AddControl(text);
    bar->AddControl(wide);
    bar->Realize();
    const wxSize common(std::max(narrow->GetWidth(), wide->GetWidth()), std::max(narrow->GetHeight(), wide->GetHeight()));
    EXPECT_GT(common.x, 32);
    EXPECT_EQ(UnifyToolbarButtonSizes(bar), common);
    for (wxPelgorToolbarButton *b : {narrow, wide}) {
        EXPECT_EQ(b->GetWidth(), common.x);
        EXPECT_EQ(b->GetHeight(), common.y);
        EXPECT_EQ(b->GetLabelSize(), wxSize(common.x - 2, common.y - 21 - 5));
    }
    EXPECT_EQ(text->GetSize(), text_size);
    bar->Realize();
    narrow->SetToggle(true);
    bar->Refresh();
    screen_shot::save(owner, "toolbar_controls.png");
}

TEST_F(ToolbarControls, EditTextControlLayoutAndPresses)
{
    auto *bar = new wxPanel(owner);  // the bar: its parent owns the handlers
    const wxPelgorControlHandler left = wxEventHandler(Owner::OnLeft), right = wxEventHandler(Owner::OnRight);
    auto *control = new wxPelgorEditTextControl(bar, wxS("Time"), wxS("the time"), 120, 60, left, right);
    EXPECT_EQ(control->GetSize(), wxSize(120, 60));
    EXPECT_EQ(control->GetWidth(), 120);
    EXPECT_EQ(control->GetHeight(), 60);
    EXPECT_EQ(control->GetLabelWindow()->GetPosition(), wxPoint(2, 2));
    EXPECT_EQ(control->GetLabelWindow()->GetSize(), wxSize(116, 26));
    EXPECT_EQ(control->GetTextField()->GetPosition(), wxPoint(2, 32));
    EXPECT_EQ(control->GetTextField()->GetSize().x, 116);
    EXPECT_EQ(control->GetTextField()->GetName(), wxS("text"));
    EXPECT_EQ(control->FaceColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // the handlers are called on the parent's parent
    for (wxWindow *w : {static_cast<wxWindow *>(control), static_cast<wxWindow *>(control->GetLabelWindow()),
                        static_cast<wxWindow *>(control->GetTextField())}) {
        press(w, wxEVT_LEFT_DOWN);
        EXPECT_TRUE(control->IsPressed());
        press(w, wxEVT_LEFT_UP);
        press(w, wxEVT_RIGHT_DOWN);
    }
    EXPECT_EQ(owner->left, 3);
    EXPECT_EQ(owner->right, 3);
}

TEST_F(ToolbarControls, MadeByClassNameAreEmpty)
{
    for (const char *name : {"wxPelgorToolbarButton", "wxPelgorEditTextControl"}) {
        wxClassInfo *info = wxClassInfo::FindClass(wxString::FromUTF8(name));
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxControl))) << name;
        wxObject *object = info->CreateObject();
        auto *control = dynamic_cast<wxPelgorControl *>(object);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->IsHover());
        EXPECT_FALSE(control->IsPressed());
        EXPECT_EQ(control->GetWidth(), 0);
        if (auto *button = dynamic_cast<wxPelgorToolbarButton *>(control)) {
            EXPECT_FALSE(button->IsToggled());
            EXPECT_FALSE(button->GetIcon().IsOk());
            EXPECT_EQ(button->GetLabelWindow(), nullptr);
        }
        delete object;
    }
}

}  // namespace
