// The element combination picker and the subscripted value editor in real windows, on a
// checked model whose ranges and one constant get the subscript records the test makes:
// the combinations and their order, accept, cancel and the close box, the rows, values and
// filters of the editor, what OK writes, and the element picks as text.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/stattext.h>

#include "engine/runtime/run_ctx.h"
#include "engine/session/session.h"
#include "engine/sim/tests/run_test_support.h"
#include "gui/app_support/accessible_names.h"
#include "gui/app/tests/dialog_test_actions.h"
#include "gui/dialogs/tests/subscript_records.h"
#include "gui/dialogs/wxPelgorSingleSubscriptSelectionDialog.h"
#include "gui/dialogs/wxPelgorSubscriptDialogHost.h"
#include "gui/dialogs/wxPelgorSubscriptedParameterEditor.h"

namespace {

using dialog_test::click_labelled;
using dialog_test::settle;
using dialog_test::show_modal;

// The main window's side: the model, the pending values and the live re-runs asked for.
class TestHost : public wxPelgorSubscriptDialogHost {
public:
    model_hnd GetCurrentModel() override { return model; }
    void SetPendingConstantValue(const long long &slot, const double &value) override { pending.emplace_back(slot, value); }
    bool IsLiveSimulationOn() const override { return live; }
    int RequestLiveRun(int code, bool force) override
    {
        liveRuns.emplace_back(code, force);
        return 0;
    }
    model_hnd model = nullptr;
    bool live = false;
    std::vector<std::pair<long long, double>> pending;
    std::vector<std::pair<int, bool>> liveRuns;
};

std::vector<wxString> entries(const wxChoice *choice)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < choice->GetCount(); i++) out.push_back(choice->GetString(i));
    return out;
}

void shoot(const char *name) { dialog_test::shoot(std::string(PELGOR_SHOT_DIR) + "/" + name); }

void choose(wxChoice *choice, const wxString &text)
{
    const int entry = choice->FindString(text, true);
    ASSERT_NE(entry, wxNOT_FOUND) << text.utf8_str();
    ::choose(choice, entry);
}

// The text typed into a value cell, as the grid reports it.
void type_value(wxGrid *grid, int row, const wxString &text)
{
    grid->SetCellValue(row, 0, text);
    wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, 0);
    grid->GetEventHandler()->ProcessEvent(event);
}

class SubscriptDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        std::vector<std::string> lines = {"row : r1, r2 ~~|",     "col : c1, c2, c3 ~~|", "inner col : c2, c3 ~~|",
                                          "first : a, ba ~~|",    "second : x, y ~~|",    "table = 1 ~~|",
                                          "pairs = 1 ~~|",        "line = 1 ~~|",         "plain = 1 ~~|"};
        // enough scalar constants for the subscripted ones' slots to lie inside the model's
        for (int i = 0; i < 8; i++) lines.push_back("filler " + std::to_string(i) + " = 1 ~~|");
        ASSERT_TRUE(run_test::parse_and_check_lines(model, lines));
        host.model = model;
        using subscript_records::give_family;
        give_family(model, sym("row"), {sym("r1"), sym("r2")});
        give_family(model, sym("col"), {sym("c1"), sym("c2"), sym("c3")}, {{sym("inner col"), {sym("c2"), sym("c3")}}});
        give_family(model, sym("first"), {sym("a"), sym("ba")});
        give_family(model, sym("second"), {sym("x"), sym("y")});
        subscript_records::give_subscripts(model, sym("table"), {sym("row"), sym("col")}, {2, 3}, 1);
        subscript_records::give_subscripts(model, sym("pairs"), {sym("first"), sym("second")}, {2, 2}, 1);
        subscript_records::give_subscripts(model, sym("line"), {sym("col")}, {3}, 1);
        const tag_model_block *head = model_head(model);
        values.assign(static_cast<size_t>(head->level_slot_count + head->aux_slot_count), 0.0);
        ASSERT_GE(values.size(), 7u);
        keptValues = run_ctx->sess_vals;
        keptState = run_ctx->simulation_state;
        run_ctx->sess_vals = values.data();
        run_ctx->simulation_state = 0;
    }
    void TearDown() override
    {
        run_ctx->sess_vals = keptValues;
        run_ctx->simulation_state = keptState;
        session_use_model(nullptr);
        free_model(model, 0);
        model_test::clear_messages();
    }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    }

    model_hnd model = nullptr;
    TestHost host;
    std::vector<double> values;
    double *keptValues = nullptr;
    uint8_t keptState = 0;
};

TEST_F(SubscriptDialogs, PickerListsEveryCombinationLastRangeFastest)
{
    wxPelgorSingleSubscriptSelectionDialog two(&host, nullptr, sym("table"), 4, wxS("Element of table"), wxS("Choose"));
    EXPECT_EQ(entries(two.GetChoice()),
              (std::vector<wxString>{wxS("[r1,c1]"), wxS("[r1,c2]"), wxS("[r1,c3]"), wxS("[r2,c1]"), wxS("[r2,c2]"),
                                     wxS("[r2,c3]")}));
    EXPECT_EQ(two.GetChoice()->GetStringSelection(), wxS("[r2,c2]"));
    EXPECT_EQ(two.GetName(), wxS("dialog"));
    wxStaticText *label = find_control_label(two.GetChoice());
    ASSERT_NE(label, nullptr) << "a screen reader names the list by the label above it";
    EXPECT_EQ(label->GetLabel(), wxS("Element of table"));

    wxPelgorSingleSubscriptSelectionDialog one(&host, nullptr, sym("line"), 0, wxS("Element"), wxS("Choose"));
    EXPECT_EQ(entries(one.GetChoice()), (std::vector<wxString>{wxS("[c1]"), wxS("[c2]"), wxS("[c3]")}));
    wxPelgorSingleSubscriptSelectionDialog scalar(&host, nullptr, sym("plain"), 0, wxS("Element"), wxS("Choose"));
    EXPECT_EQ(scalar.GetChoice()->GetCount(), 0u);
}

TEST_F(SubscriptDialogs, PickerAcceptsOrGivesBackWhereItOpened)
{
    struct {
        int n;
        const char *chosen;  // null: left as it opened
        const char *how;     // the button, or "close" for the close box
        int result;
        const char *text;
    } cases[] = {
        {1, nullptr, "OK", 1, "[r1,c2]"},
        {2, "[r2,c3]", "OK", 5, "[r2,c3]"},
        {3, "[r2,c3]", "Cancel", 1, "[r1,c2]"},
        {4, "[r2,c1]", "close", 1, "[r1,c2]"},
    };
    for (const auto &c : cases) {
        wxPelgorSingleSubscriptSelectionDialog dialog(&host, nullptr, sym("table"), 1, wxS("Element of table"),
                                                      wxS("Choose"), wxDefaultPosition, wxSize(400, 300));
        const int result = show_modal(dialog, [&] {
            if (c.chosen) dialog.GetChoice()->SetStringSelection(wxString::FromUTF8(c.chosen));
            if (c.n == 2) {
                settle();
                shoot("single_subscript_dialog.png");
            }
            if (std::string(c.how) == "close") dialog.Close();
            else click_labelled(&dialog, wxString::FromUTF8(c.how));
        });
        EXPECT_EQ(result, c.result) << "case " << c.n;
        EXPECT_EQ(dialog.GetSelection(), wxString::FromUTF8(c.text)) << "case " << c.n;
    }
    // a variable without combinations: accepting gives no position
    wxPelgorSingleSubscriptSelectionDialog empty(&host, nullptr, sym("plain"), 0, wxS("Element"), wxS("Choose"));
    EXPECT_EQ(show_modal(empty, [&] { click_labelled(&empty, wxS("OK")); }), wxNOT_FOUND);
    EXPECT_EQ(empty.GetSelection(), wxString());
}

TEST_F(SubscriptDialogs, EditorRowsValuesAndWhatOkWrites)
{
    for (int r = 0; r < 6; r++) values[size_t(1 + r)] = 10 + r;
    values[1] = 0.1;
    values[2] = 1e-9;  // shows as 0.000000
    wxPelgorSubscriptedParameterEditor editor(wxPelgorSubscriptedParameterEditor::edit_pending_values, sym("table"),
                                              &host, nullptr, wxS("Values"), wxID_ANY, wxDefaultPosition,
                                              wxSize(600, 300));
    EXPECT_EQ(editor.GetTitle(), wxS("Values : table"));
    wxGrid *grid = editor.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, editor.FindWindowByName(wxS("grid"), &editor));
    ASSERT_EQ(editor.GetRowCount(), 6);
    const char *labels[] = {"r1,c1", "r1,c2", "r1,c3", "r2,c1", "r2,c2", "r2,c3"};
    for (int r = 0; r < 6; r++) {
        EXPECT_EQ(grid->GetRowLabelValue(r), wxString::FromUTF8(labels[r])) << r;
        EXPECT_EQ(editor.GetRowSlot(size_t(r)), 1 + r) << r;
    }
    EXPECT_EQ(grid->GetCellValue(0, 0), wxS("0.100000"));
    EXPECT_EQ(grid->GetCellValue(1, 0), wxS("0.000000"));
    EXPECT_EQ(grid->GetCellValue(5, 0), wxS("15.000000"));

    // each filter: every row, the family's sub-ranges, the range's elements
    ASSERT_EQ(editor.GetFilterChoices().size(), 2u);
    for (size_t d = 0; d < 2; d++) {
        wxStaticText *caption = find_control_label(editor.GetFilterChoices()[d]);
        ASSERT_NE(caption, nullptr) << "each filter is named by its range";
        EXPECT_EQ(caption->GetLabel(), d == 0 ? wxS("row") : wxS("col"));
    }
    EXPECT_EQ(entries(editor.GetFilterChoices()[0]), (std::vector<wxString>{wxS("All"), wxS("r1"), wxS("r2")}));
    EXPECT_EQ(entries(editor.GetFilterChoices()[1]),
              (std::vector<wxString>{wxS("All"), wxS("inner col"), wxS("c1"), wxS("c2"), wxS("c3")}));

    type_value(grid, 3, wxS("12abc"));
    EXPECT_EQ(editor.GetRowValue(3), 12);
    type_value(grid, 4, wxS("abc"));
    EXPECT_EQ(editor.GetRowValue(4), 14) << "no number: the value kept";
    EXPECT_EQ(grid->GetCellValue(4, 0), wxS("abc"));
    type_value(grid, 5, wxS("1e999"));
    EXPECT_EQ(editor.GetRowValue(5), 15) << "out of range: the value kept";

    // a row hidden by a filter is still written back
    choose(editor.GetFilterChoices()[0], wxS("r1"));
    EXPECT_FALSE(grid->IsRowShown(3));
    EXPECT_TRUE(grid->IsRowShown(0));
    host.live = true;
    const int result = show_modal(editor, [&] {
        settle();
        shoot("subscripted_parameter_editor.png");
        click_labelled(&editor, wxS("OK"));
    });
    EXPECT_EQ(result, wxOK);
    EXPECT_EQ(values[2], 1e-9) << "an unedited value written back as it was";
    EXPECT_EQ(values[4], 12);
    EXPECT_EQ(values[5], 14);
    ASSERT_EQ(host.pending.size(), 6u);
    EXPECT_EQ(host.pending[3], (std::pair<long long, double>(4, 12)));
    EXPECT_EQ(host.liveRuns, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(SubscriptDialogs, EditorCancelWritesNothing)
{
    values[1] = 5;
    wxPelgorSubscriptedParameterEditor editor(wxPelgorSubscriptedParameterEditor::edit_values, sym("table"), &host,
                                              nullptr, wxS("Values"));
    type_value(editor.GetGrid(), 0, wxS("7"));
    host.live = true;
    EXPECT_EQ(show_modal(editor, [&] { click_labelled(&editor, wxS("Cancel")); }), wxCANCEL);
    EXPECT_EQ(values[1], 5);
    EXPECT_TRUE(host.pending.empty());
    EXPECT_TRUE(host.liveRuns.empty());

    // edit_values: written, but nothing pending
    wxPelgorSubscriptedParameterEditor again(wxPelgorSubscriptedParameterEditor::edit_values, sym("table"), &host,
                                             nullptr, wxS("Values"));
    type_value(again.GetGrid(), 0, wxS("7"));
    EXPECT_EQ(show_modal(again, [&] { click_labelled(&again, wxS("OK")); }), wxOK);
    EXPECT_EQ(values[1], 7);
    EXPECT_TRUE(host.pending.empty());

    // no values at all: the rows show the missing value and OK writes nothing
    run_ctx->sess_vals = nullptr;
    wxPelgorSubscriptedParameterEditor none(wxPelgorSubscriptedParameterEditor::edit_values, sym("line"), &host,
                                            nullptr, wxS("Values"));
    EXPECT_EQ(none.GetRowValue(0), missing_value);
    EXPECT_EQ(show_modal(none, [&] { click_labelled(&none, wxS("OK")); }), wxOK);
}

TEST_F(SubscriptDialogs, EditorFiltersByLabelText)
{
    // two dimensions: a plain search, so "a," also keeps the rows of ba
    wxPelgorSubscriptedParameterEditor pairs(wxPelgorSubscriptedParameterEditor::edit_values, sym("pairs"), &host,
                                             nullptr, wxS("Values"));
    choose(pairs.GetFilterChoices()[0], wxS("a"));
    for (int r = 0; r < 4; r++) EXPECT_TRUE(pairs.GetGrid()->IsRowShown(r)) << r;
    choose(pairs.GetFilterChoices()[1], wxS("y"));
    std::vector<bool> shown;
    for (int r = 0; r < 4; r++) shown.push_back(pairs.GetGrid()->IsRowShown(r));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true})) << "a,y and ba,y";

    // one dimension: the label must equal the element
    wxPelgorSubscriptedParameterEditor line(wxPelgorSubscriptedParameterEditor::edit_values, sym("line"), &host,
                                            nullptr, wxS("Values"));
    choose(line.GetFilterChoices()[0], wxS("c2"));
    shown.clear();
    for (int r = 0; r < 3; r++) shown.push_back(line.GetGrid()->IsRowShown(r));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    choose(line.GetFilterChoices()[0], wxS("All"));
    for (int r = 0; r < 3; r++) EXPECT_TRUE(line.GetGrid()->IsRowShown(r)) << r;
}

TEST_F(SubscriptDialogs, ElementPicksAsText)
{
    wxPelgorSubscriptedParameterEditor picker(wxPelgorSubscriptedParameterEditor::pick_elements, sym("table"), &host,
                                              nullptr, wxS("Elements"));
    EXPECT_EQ(picker.GetGrid(), nullptr);
    EXPECT_EQ(entries(picker.GetFilterChoices()[0]), (std::vector<wxString>{wxS("row"), wxS("r1"), wxS("r2")}));
    EXPECT_EQ(picker.GetFilterSelections(), wxS("[row,col]"));
    struct {
        int n;
        const char *text;
        const char *after;
    } cases[] = {
        {1, "  [r2,c3]  ", "[r2,c3]"},
        {2, "[R1,inner col]", "[r1,inner col]"},  // letter case ignored
        {3, "[r2, c3]", "[r2,col]"},              // " c3" names no entry
        {4, "[r1,c1,c2]", "[row,col]"},           // three parts, two filters
        {5, "", "[row,col]"},
        {6, "r2,", "[r2,col]"},                   // an empty part changes nothing
    };
    for (const auto &c : cases) {
        for (wxChoice *choice : picker.GetFilterChoices()) choice->SetSelection(0);
        picker.SetFilterSelections(wxString::FromUTF8(c.text));
        EXPECT_EQ(picker.GetFilterSelections(), wxString::FromUTF8(c.after)) << "case " << c.n;
    }
    picker.SetFilterSelections(wxS("[r2,c1]"));
    EXPECT_EQ(show_modal(picker, [&] {
                  settle();
                  shoot("subscripted_element_picker.png");
                  click_labelled(&picker, wxS("OK"));
              }),
              wxOK);
    EXPECT_EQ(picker.GetFilterSelections(), wxS("[r2,c1]"));

    wxPelgorSubscriptedParameterEditor none(wxPelgorSubscriptedParameterEditor::pick_elements, 0, &host, nullptr,
                                            wxS("Elements"));
    EXPECT_EQ(none.GetFilterSelections(), wxS("[]"));
    EXPECT_EQ(show_modal(none, [&] { click_labelled(&none, wxS("Cancel")); }), wxCANCEL);
}

}  // namespace
