// The names and labels screen readers get for unnamed controls, on real windows laid out
// the ways the dialogs lay out their fields.
#include "gui/app_support/accessible_names.h"

#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app_support/accessible_gtk.h"

namespace {

wxString text(const char *utf8) { return wxString::FromUTF8(utf8); }

// A shown frame whose panel build() fills; build returns the control under test.
struct layout_case {
    int row;
    std::function<wxWindow *(wxPanel *)> build;
    const char *name;   // its accessible name afterwards
    const char *label;  // the label it is labelled by afterwards
};

wxStaticText *label(wxPanel *panel, const char *t) { return new wxStaticText(panel, wxID_ANY, text(t)); }
wxTextCtrl *field(wxPanel *panel, long style = 0)
{
    return new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style);
}

TEST(AccessibleNames, FieldsTakeTheLabelBeforeThemInTheirSizer)
{
    const layout_case cases[] = {
        {1, [](wxPanel *p) -> wxWindow * {  // a row of a two-column grid
             auto *grid = new wxFlexGridSizer(2);
             wxTextCtrl *f = field(p);
             grid->Add(label(p, "Run name: "));
             grid->Add(f);
             p->SetSizer(grid);
             return f;
         }, "Run name", "Run name: "},
        {2, [](wxPanel *p) -> wxWindow * {  // a label above a multi-line field; the label was made last
             auto *column = new wxBoxSizer(wxVERTICAL);
             wxTextCtrl *f = field(p, wxTE_MULTILINE);
             column->Add(label(p, "Comment"));
             column->AddSpacer(5);
             column->Add(f);
             p->SetSizer(column);
             return f;
         }, "Comment", "Comment"},
        {3, [](wxPanel *p) -> wxWindow * {  // the field first in a row box with its button
             auto *grid = new wxFlexGridSizer(2);
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             wxTextCtrl *f = field(p);
             row->Add(f);
             row->Add(new wxButton(p, wxID_ANY, text("...")));
             grid->Add(label(p, "FINAL TIME"));
             grid->Add(row);
             p->SetSizer(grid);
             return f;
         }, "FINAL TIME", "FINAL TIME"},
        {4, [](wxPanel *p) -> wxWindow * {  // first in a grid row: the label ends the row above
             auto *grid = new wxFlexGridSizer(2);
             wxTextCtrl *f = field(p);
             grid->Add(new wxButton(p, wxID_ANY, text("Go")));
             grid->Add(label(p, "units"));
             grid->Add(f);
             p->SetSizer(grid);
             return f;
         }, "", ""},
        {5, [](wxPanel *p) -> wxWindow * {  // another control stands between label and field
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             wxTextCtrl *f = field(p);
             row->Add(label(p, "Name"));
             row->Add(new wxButton(p, wxID_ANY, text("Pick")));
             row->Add(f);
             p->SetSizer(row);
             return f;
         }, "", ""},
        {6, [](wxPanel *p) -> wxWindow * {  // a choice keeps the item it shows as its name
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             wxArrayString sizes;
             sizes.Add(text("12"));
             auto *choice = new wxChoice(p, wxID_ANY, wxDefaultPosition, wxDefaultSize, sizes);
             choice->SetSelection(0);
             row->Add(label(p, "Size"));
             row->Add(choice);
             p->SetSizer(row);
             return choice;
         }, "12", "Size"},
        {7, [](wxPanel *p) -> wxWindow * {  // a picture button is named by its tooltip
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             auto *button = new wxBitmapButton(p, wxID_ANY, wxBitmap(16, 16));
             button->SetToolTip(text("Bold"));
             row->Add(label(p, "Style"));
             row->Add(button);
             p->SetSizer(row);
             return button;
         }, "Bold", ""},
        {8, [](wxPanel *p) -> wxWindow * {  // in a static box: the box's child, a sizer item above it
             auto *box = new wxStaticBoxSizer(wxHORIZONTAL, p, text("Bounds"));
             wxTextCtrl *f = new wxTextCtrl(box->GetStaticBox(), wxID_ANY);
             box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, text("&Step:")));
             box->Add(f);
             p->SetSizer(box);
             return f;
         }, "Step", "Step:"},
        {9, [](wxPanel *p) -> wxWindow * {  // no sizer: the static text made just before it
             label(p, "Pattern");
             return field(p);
         }, "Pattern", "Pattern"},
        {10, [](wxPanel *p) -> wxWindow * {  // a field's tooltip is its description, not its name
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             wxTextCtrl *f = field(p);
             f->SetToolTip(text("The run name"));
             row->Add(f);
             p->SetSizer(row);
             return f;
         }, "", ""},
        {11, [](wxPanel *p) -> wxWindow * {  // a picture button given a text says that
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             auto *button = new wxBitmapButton(p, wxID_ANY, wxBitmap(16, 16));
             button->SetToolTip(text("Move up"));
             button->SetLabel(text("Move the chosen runs up"));
             row->Add(button);
             p->SetSizer(row);
             return button;
         }, "Move the chosen runs up", ""},
        {12, [](wxPanel *p) -> wxWindow * {  // a list with no label beside it says its own
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             auto *list = new wxListBox(p, wxID_ANY);
             list->SetLabel(text("Loaded runs"));
             row->Add(list);
             p->SetSizer(row);
             return list;
         }, "Loaded runs", ""},
        {13, [](wxPanel *p) -> wxWindow * {  // first in a panel of its own, the panel after a label
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             auto *holder = new wxPanel(p);
             auto *inner = new wxBoxSizer(wxHORIZONTAL);
             wxTextCtrl *f = new wxTextCtrl(holder, wxID_ANY);
             inner->Add(f);
             holder->SetSizer(inner);
             row->Add(label(p, "="));
             row->Add(holder);
             p->SetSizer(row);
             return f;
         }, "=", "="},
        {14, [](wxPanel *p) -> wxWindow * {  // first in a static box: the box's title is no label
             auto *row = new wxBoxSizer(wxHORIZONTAL);
             auto *box = new wxStaticBoxSizer(wxHORIZONTAL, p, text("Bounds"));
             wxTextCtrl *f = new wxTextCtrl(box->GetStaticBox(), wxID_ANY);
             box->Add(f);
             row->Add(label(p, "Limits:"));
             row->Add(box);
             p->SetSizer(row);
             return f;
         }, "", ""},
    };
    for (const layout_case &c : cases) {
        auto *frame = new wxFrame(nullptr, wxID_ANY, text("names"));
        auto *panel = new wxPanel(frame);
        wxWindow *control = c.build(panel);
        frame->Show();
        name_unlabelled_controls(frame);
        name_unlabelled_controls(frame);  // shown again: nothing doubles
        EXPECT_EQ(get_accessible_name(control), text(c.name)) << "row " << c.row;
        EXPECT_EQ(get_accessible_label(control), text(c.label)) << "row " << c.row;
        frame->Destroy();
    }
}

TEST(AccessibleNames, KeepsANameTheControlAlreadyHas)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, text("names"));
    auto *panel = new wxPanel(frame);
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl *f = field(panel);
    set_accessible_name(f, text("Search text"));
    row->Add(label(panel, "Find:"));
    row->Add(f);
    panel->SetSizer(row);
    frame->Show();
    name_unlabelled_controls(frame);
    EXPECT_EQ(get_accessible_name(f), text("Search text"));
    EXPECT_EQ(get_accessible_label(f), text("Find:")) << "the label is still given";
    frame->Destroy();
}

TEST(AccessibleNames, ControlsMadeInAShownWindowAreNamedOnceTheLoopRuns)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, text("names"));
    auto *panel = new wxPanel(frame);
    panel->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    frame->Show();
    name_controls_for_event(wxShowEvent(frame->GetId(), true));
    wxTextCtrl *f = field(panel);
    wxWindowCreateEvent made(f);
    name_controls_for_event(made);  // the field is made before its label and its sizer item
    panel->GetSizer()->Add(label(panel, "Rate:"));
    panel->GetSizer()->Add(f);
    EXPECT_EQ(get_accessible_name(f), wxString()) << "named before its label was laid out";
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(get_accessible_name(f), text("Rate"));
    frame->Destroy();
}

TEST(AccessibleNames, LabelTextAsAName)
{
    const struct {
        int row;
        const char *label, *name;
    } cases[] = {{1, "Run name: ", "Run name"}, {2, "&Options :", "Options"}, {3, "  TIME STEP", "TIME STEP"},
                 {4, "a:b", "a:b"}, {5, ":", ""}};
    for (const auto &c : cases) EXPECT_EQ(label_as_name(text(c.label)), text(c.name)) << "row " << c.row;
}

}  // namespace
