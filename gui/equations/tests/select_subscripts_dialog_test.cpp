// The equation subscripts selection dialog in real windows under a private X server, on a
// checked model whose ranges get the records the test makes: the rows each subscript text
// gives, the selection text, the exceptions added, changed and deleted through the nested
// dialog, OK and Cancel, and the exception column on a resize. Screenshots of both forms go
// to the build folder.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "engine/sketch/tests/sketch_test_support.h"
#include "gui/app_support/accessible_names.h"
#include "gui/app/tests/dialog_test_actions.h"
#include "gui/dialogs/tests/subscript_records.h"
#include "gui/equations/wxPelgorEquationEditor_SelectEquationSubscriptsDialog.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"

namespace {

using Dialog = wxPelgorEquationEditor_SelectEquationSubscriptsDialog;
using dialog_test::settle;
using dialog_test::click_labelled;
using dialog_test::show_modal;

// coast lists two of region's three elements, which makes it the sub-range in the expected rows,
// and the quoted name holds a comma so that a subscript text can be split wrongly there.
const char *const model_text =
    "region : north, south, east ~~|\n"
    "coast : north, south ~~|\n"
    "age : young, old ~~|\n"
    "\"x, y\" = 1 ~~|\n"
    "k = 1 ~~|\n";

// Supplies the model and answers the rest with constants. The model stays null until a test sets
// it, which is the state the case without a model relies on.
class TopHost : public wxPelgorEquationTopHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    bool IsRunInProgress() const override { return false; }
    bool CanMoveBackInEquationHistory() const override { return false; }
    bool CanMoveForwardInEquationHistory() const override { return false; }
    uint32_t MoveBackInEquationHistory() override { return 0; }
    uint32_t MoveForwardInEquationHistory() override { return 0; }
    void SetEquationHistoryCurrentMarker(int) override {}
    uint32_t GetEquationHistoryEntry(int) const override { return 0; }
    void ClearEquationHistory() override {}
    void AppendEquationHistoryToMenu(wxMenu *, bool) override {}
    int EditVariableEquation(uint32_t, int, int) override { return 16; }
    model_hnd model = nullptr;
};

// A null choice gives an empty list, so a row that does not exist fails the comparison instead of
// crashing the test.
std::vector<wxString> entries(const wxChoice *choice)
{
    std::vector<wxString> out;
    for (unsigned i = 0; choice && i < choice->GetCount(); i++) out.push_back(choice->GetString(i));
    return out;
}

std::vector<wxString> rows(const wxGrid *grid)
{
    std::vector<wxString> out;
    for (int r = 0; r < grid->GetNumberRows(); r++) out.push_back(grid->GetCellValue(r, 0));
    return out;
}

// Counts the choices up to the first null one, so the rows must be filled from 0 without gaps. The
// bound is tested first, which keeps GetChoice from being asked for an index equal to positions.
int positions_of(const Dialog &dialog)
{
    int n = 0;
    while (n < Dialog::positions && dialog.GetChoice(n)) n++;
    return n;
}

void shoot(const char *name) { dialog_test::shoot(std::string(PELGOR_SHOT_DIR) + "/" + name); }

// Answers the nested dialog of the combination form once its modal loop runs.
class NestedAnswer : public wxTimer {
public:
    // Create it before the click that opens the nested dialog: that click does not return until
    // the modal loop ends, and the one-shot timer fires inside that loop.
    explicit NestedAnswer(std::function<void(Dialog *)> answer) : m_answer(std::move(answer)) { StartOnce(150); }
    void Notify() override
    {
        // The exceptions dialog under test is in the same global list. The mode check passes over
        // it, and IsModal passes over combination dialogs that are only constructed.
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *d = dynamic_cast<Dialog *>(w); d && d->IsModal() && d->GetMode() == Dialog::combination_form) {
                seen = true;
                m_answer(d);
                // The answer may have closed the dialog, so neither it nor the window list is
                // touched again.
                return;
            }
    }
    // Tells a nested dialog that was answered from a click or event that opened nothing.
    bool seen = false;

private:
    std::function<void(Dialog *)> m_answer;
};

class SelectSubscripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If an ASSERT below fails, GoogleTest skips the test body but still runs TearDown, so the
        // file is deleted on that path too.
        file = new sketch_test::model_file(model_text, "");
        ASSERT_NE(file->model, nullptr);
        ASSERT_NE(model_head(file->model)->range_block, nullptr) << "the load checked the model";
        // These records decide what the choices offer and in which order: region itself, then
        // coast, then north, south and east.
        subscript_records::give_family(file->model, file->sym("region"),
                                       {file->sym("north"), file->sym("south"), file->sym("east")},
                                       {{file->sym("coast"), {file->sym("north"), file->sym("south")}}});
        subscript_records::give_family(file->model, file->sym("age"), {file->sym("young"), file->sym("old")});
        // The host only borrows the model. The dialogs are locals of the test bodies, so they are
        // gone before TearDown deletes the file.
        host.model = file->model;
    }
    void TearDown() override { delete file; }

    sketch_test::model_file *file = nullptr;
    TopHost host;
};

TEST_F(SelectSubscripts, RowsFromTheSubscriptText)
{
    // Brackets and outer blanks are optional on input; all three spellings must give the same two
    // rows and the same output text.
    for (const char *text : {"[region,age]", "region,age", "  [region,age]  "}) {
        Dialog dialog(Dialog::combination_form, wxString::FromUTF8(text), nullptr, &host, nullptr);
        // An ASSERT, because the checks below dereference the controls of rows 0 and 1.
        ASSERT_EQ(positions_of(dialog), 2) << text;
        EXPECT_EQ(entries(dialog.GetChoice(0)),
                  (std::vector<wxString>{wxS("region"), wxS("coast"), wxS("north"), wxS("south"), wxS("east")}))
            << "the range, the ranges it heads, its family's elements";
        EXPECT_EQ(entries(dialog.GetChoice(1)), (std::vector<wxString>{wxS("age"), wxS("young"), wxS("old")}));
        EXPECT_EQ(dialog.GetRangeName(0)->GetLabel(), wxS("region"));
        EXPECT_EQ(find_control_label(dialog.GetChoice(1)), dialog.GetRangeName(1)) << "named by its range";
        EXPECT_EQ(dialog.GetSelectionText(true), wxS("[region,age]")) << text;
        EXPECT_EQ(dialog.GetSelectionText(false), wxS("region,age")) << text;
        EXPECT_EQ(dialog.GetExceptionGrid(), nullptr) << "the combination form has no exceptions";
    }

    // A part that names nothing keeps its position but adds no text, hence the trailing comma in
    // case 3. Empty input has no positions, yet the bracketed form still gives its brackets.
    struct {
        int n;
        const char *text;
        int positions;
        const char *selection;
    } cases[] = {
        {1, "[Coast,old]", 2, "[coast,old]"},      // a sub-range heads nothing; letter case ignored
        {2, "[north, young]", 2, "[north,young]"},  // elements offer only themselves
        {3, "[region,nothing]", 2, "[region,]"},    // not a name of the model
        {4, "", 0, "[]"},
        {5, "[\"x, y\",age]", 2, "[\"x, y\",age]"},  // the quoted comma stays in its name
    };
    for (const auto &c : cases) {
        Dialog dialog(Dialog::combination_form, wxString::FromUTF8(c.text), nullptr, &host, nullptr);
        EXPECT_EQ(positions_of(dialog), c.positions) << "case " << c.n;
        EXPECT_EQ(dialog.GetSelectionText(true), wxString::FromUTF8(c.selection)) << "case " << c.n;
    }
    // The list depends on the name given, not on the range it belongs to: coast offers itself and
    // its two elements, north only itself, and region appears in neither.
    Dialog sub(Dialog::combination_form, wxS("[coast,north]"), nullptr, &host, nullptr);
    EXPECT_EQ(entries(sub.GetChoice(0)), (std::vector<wxString>{wxS("coast"), wxS("north"), wxS("south")}));
    EXPECT_EQ(entries(sub.GetChoice(1)), (std::vector<wxString>{wxS("north")}));
    // The unknown name still gets a row, with an empty label and one blank entry that is not
    // selected.
    Dialog unknown(Dialog::combination_form, wxS("nothing"), nullptr, &host, nullptr);
    EXPECT_EQ(unknown.GetRangeName(0)->GetLabel(), wxString());
    EXPECT_EQ(entries(unknown.GetChoice(0)), (std::vector<wxString>{wxString()}));
    EXPECT_EQ(unknown.GetChoice(0)->GetSelection(), wxNOT_FOUND);
    Dialog empty(Dialog::combination_form, wxString(), nullptr, &host, nullptr);
    EXPECT_EQ(empty.GetSelectionText(false), wxString());

    // no model: no rows
    TopHost none;
    // The same text gives two rows when the host has a model, so the empty result comes from the
    // null model alone.
    Dialog bare(Dialog::exceptions_form, wxS("[region,age]"), nullptr, &none, nullptr);
    EXPECT_EQ(positions_of(bare), 0);
    EXPECT_EQ(bare.GetSelectionText(true), wxS("[]"));
}

TEST_F(SelectSubscripts, OkAndCancel)
{
    Dialog dialog(Dialog::combination_form, wxS("[region,age]"), nullptr, &host, nullptr);
    EXPECT_EQ(dialog.GetName(), wxS("dialog"));
    EXPECT_EQ(show_modal(dialog,
                         [&] {
                             // SetStringSelection sends no choice event, so the text read after
                             // the dialog closes must reflect the control's state without help
                             // from an event handler.
                             dialog.GetChoice(0)->SetStringSelection(wxS("east"));
                             settle();
                             shoot("equation_subscripts_combination.png");
                             click_labelled(&dialog, wxS("OK"));
                         }),
              5100);
    EXPECT_EQ(dialog.GetSelectionText(true), wxS("[east,age]"));
    // The same dialog object is run a second time; OK ended the first loop with 5100 and Cancel
    // must end this one with 5101.
    EXPECT_EQ(show_modal(dialog, [&] { click_labelled(&dialog, wxS("Cancel")); }), 5101);
}

TEST_F(SelectSubscripts, ExceptionsAddedChangedAndDeleted)
{
    // wxArrayString copies the strings, so the temporary vector may die at the end of the
    // statement.
    const wxArrayString given(2, std::vector<wxString>{wxS("[south,old]"), wxS("[east,young]")}.data());
    Dialog dialog(Dialog::exceptions_form, wxS("[region,age]"), &given, &host, nullptr);
    wxGrid *grid = dialog.GetExceptionGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, dialog.FindWindowByName(wxS("grid"), &dialog));
    EXPECT_EQ(rows(grid), (std::vector<wxString>{wxS("[south,old]"), wxS("[east,young]")}));
    EXPECT_TRUE(grid->IsReadOnly(0, 0));
    // Shown without a modal loop of its own, so the test can go on clicking and only the nested
    // dialog blocks.
    dialog.Show();
    settle();

    {  // cancelled: no row
        NestedAnswer answer([](Dialog *nested) { click_labelled(nested, wxS("Cancel")); });
        click_labelled(&dialog, wxS("Add an exception"));
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(grid->GetNumberRows(), 2);
    }
    {  // accepted: one read-only row at the end
        NestedAnswer answer([](Dialog *nested) {
            EXPECT_EQ(nested->GetSelectionText(true), wxS("[region,age]")) << "it starts from the dialog's subscripts";
            // Only the first position changes, so region,age becomes north,age and is appended
            // after the two given rows.
            nested->GetChoice(0)->SetStringSelection(wxS("north"));
            click_labelled(nested, wxS("OK"));
        });
        click_labelled(&dialog, wxS("Add an exception"));
        EXPECT_EQ(rows(grid), (std::vector<wxString>{wxS("[south,old]"), wxS("[east,young]"), wxS("[north,age]")}));
        EXPECT_TRUE(grid->IsReadOnly(2, 0));
    }
    {  // a double click changes a row from its own parts
        NestedAnswer answer([](Dialog *nested) {
            // Both parts of this row are elements, whose lists hold nothing but themselves. The
            // accepted row therefore reads as before, and the check on seen is what proves that
            // the dialog opened.
            EXPECT_EQ(entries(nested->GetChoice(0)), (std::vector<wxString>{wxS("east")}));
            nested->GetChoice(1)->SetStringSelection(wxS("young"));
            click_labelled(nested, wxS("OK"));
        });
        wxGridEvent dclick(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 1, 0);
        // ProcessEvent handles the event synchronously, so the nested dialog has been answered and
        // closed when the next line runs.
        grid->GetEventHandler()->ProcessEvent(dclick);
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(grid->GetCellValue(1, 0), wxS("[east,young]"));
    }
    {  // ... and stays when the nested dialog is cancelled
        NestedAnswer answer([](Dialog *nested) {
            // With no selection the first part would be blank, so a result that leaked through
            // Cancel would show as [,old] instead of the old row.
            nested->GetChoice(0)->SetSelection(wxNOT_FOUND);
            click_labelled(nested, wxS("Cancel"));
        });
        wxGridEvent dclick(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 0, 0);
        grid->GetEventHandler()->ProcessEvent(dclick);
        EXPECT_EQ(grid->GetCellValue(0, 0), wxS("[south,old]"));
    }
    settle();
    shoot("equation_subscripts_exceptions.png");

    // two rows apart selected: exactly those go
    NestedAnswer fourth([](Dialog *nested) { click_labelled(nested, wxS("OK")); });
    // Accepted unchanged, the nested dialog adds [region,age] as row 3, behind [north,age] in row
    // 2.
    click_labelled(&dialog, wxS("Add an exception"));
    ASSERT_EQ(grid->GetNumberRows(), 4);
    grid->SelectRow(2);
    // The true adds row 0 to the selection instead of replacing row 2. Deleting has to allow for
    // shifting rows: once row 0 is gone, [north,age] moves to 1 and [region,age] to 2, so a stale
    // index 2 would remove the wrong one.
    grid->SelectRow(0, true);
    click_labelled(&dialog, wxS("Delete the selected exceptions"));
    EXPECT_EQ(rows(grid), (std::vector<wxString>{wxS("[east,young]"), wxS("[region,age]")}));
    grid->ClearSelection();
    click_labelled(&dialog, wxS("Delete the selected exceptions"));
    EXPECT_EQ(grid->GetNumberRows(), 2) << "nothing selected, nothing deleted";

    // Starts with one entry that is not in the grid; appending would leave three strings where two
    // are expected.
    wxArrayString out(1, std::vector<wxString>{wxS("old")}.data());
    EXPECT_EQ(dialog.GetExceptions(out), 2);
    EXPECT_EQ(std::vector<wxString>(out.begin(), out.end()), rows(grid)) << "the contents replaced";
    Dialog combination(Dialog::combination_form, wxS("[region,age]"), &given, &host, nullptr);
    // The combination form reports 0 even though it was constructed with two exceptions, and the
    // array keeps the two strings from the call before.
    EXPECT_EQ(combination.GetExceptions(out), 0);
    EXPECT_EQ(out.size(), 2u) << "left as it was";

    // the one column follows the grid's width
    dialog.SetSize(dialog.GetSize() + wxSize(120, 0));
    dialog.Layout();
    settle();
    // The column is kept two pixels narrower than the client area, so a client width of 400 gives
    // a column of 398.
    EXPECT_EQ(grid->GetColSize(0), grid->GetClientSize().x - 2);
    dialog.Hide();
}

}  // namespace
