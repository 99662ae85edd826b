// The variable picker in real windows: the kinds each mode presets, the typed filter and
// the row it selects, a value split off at the last "=", and the codes of OK, Enter,
// Escape and Cancel.
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/collpane.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "engine/session/session.h"
#include "engine/sim/tests/run_test_support.h"
#include "gui/dialogs/variable_picker_dialog.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/experiments/variable_picker.h"
#include <algorithm>
#include <wx/display.h>

namespace {

// Every test gets a fresh model with one name of each kind the pickers tell apart: the lookup
// effect, the constant k, the auxiliary x and the level stock. The expected lists rest on these
// four names, so a new equation here can change them.
class AddOrFind : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // Runs once before the first test of the suite, while SetUp runs before each test.
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(run_test::parse_and_check_lines(
            model, {"effect((0,0),(1,1)) ~~|", "k = 2 ~~|", "x = effect(k) ~~|", "stock = INTEG(x, 0) ~~|"}));
    }
    void TearDown() override
    {
        // The session lets go of the model before it is freed, so that it does not keep a pointer
        // to freed memory.
        session_use_model(nullptr);
        free_model(model, 0);
        // Messages of one test must not be left for the next.
        model_test::clear_messages();
    }
    // Rows come back in the order shown, so comparing them checks the order as well as the names.
    static std::vector<wxString> rows(wxPelgorAddOrFindVarDialog &d)
    {
        std::vector<wxString> out;
        for (unsigned i = 0; i < d.variableList->GetCount(); i++) out.push_back(d.variableList->GetString(i));
        return out;
    }
    // ShowModal blocks in its own event loop, so the user's action has to be queued beforehand: a
    // one-shot timer fires inside that loop after 150 ms and runs act. act must end the dialog, or
    // ShowModal does not return.
    static int run_modal(wxPelgorAddOrFindVarDialog &dialog, std::function<void()> act)
    {
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { act(); });
        timer.StartOnce(150);
        return dialog.ShowModal();
    }
};

TEST_F(AddOrFind, ModesPresetTheirKinds)
{
    wxPelgorAddOrFindVarDialog all(0, nullptr, model, false, wxString(), wxS("Find"));
    std::vector<wxString> listed = rows(all);
    // Only presence is checked, because the list also holds built-in names such as FINAL TIME.
    for (const char *name : {"effect", "k", "x", "stock"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), wxString::FromUTF8(name)), listed.end()) << name;
    EXPECT_EQ(all.variableList->GetSelection(), 0) << "an empty filter selects the first row";

    wxPelgorAddOrFindVarDialog lookups(1, nullptr, model, false, wxString(), wxS("Lookups"));
    EXPECT_EQ(rows(lookups), (std::vector<wxString>{wxS("effect")}));
    EXPECT_FALSE(lookups.kindPane->IsShown()) << "preset kinds cannot be changed";

    // the unplaced box and the kinds exclude each other
    wxCheckBox *unplaced = all.kindBoxes[add_or_find_kind_boxes - 1];
    // SetValue on a check box sends no event, so the click is built by hand below; SetInt(1) is
    // what a handler reads as checked.
    unplaced->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, unplaced->GetId());
    tick.SetInt(1);
    tick.SetEventObject(unplaced);
    unplaced->ProcessWindowEvent(tick);
    EXPECT_FALSE(all.kindBoxes[0]->GetValue());
    EXPECT_FALSE(all.kindBoxes[3]->GetValue());
}

TEST_F(AddOrFind, TypedTextFiltersAndSelects)
{
    wxPelgorAddOrFindVarDialog d(0, nullptr, model, false, wxS("STO"), wxS("Find"));
    EXPECT_EQ(rows(d), (std::vector<wxString>{wxS("stock")})) << "any case, part of the name";
    EXPECT_EQ(d.variableList->GetSelection(), 0);
    // SetValue on a text field does send a text event, unlike ChangeValue, so the list is filtered
    // again at once. Names that merely contain "e" match too, yet the selection must go to one
    // that begins with it.
    d.filterText->SetValue(wxS("e"));  // effect, FINAL TIME, INITIAL TIME, TIME STEP ...
    EXPECT_GT(d.variableList->GetCount(), 1u);
    EXPECT_EQ(d.variableList->GetStringSelection(), wxS("effect")) << "the first row that starts with the text";
    d.filterText->SetValue(wxS("nothing like it"));
    EXPECT_EQ(d.variableList->GetCount(), 0u);
}

TEST_F(AddOrFind, AValueIsSplitAtTheLastEqualsSign)
{
    // The text has two "=" signs; the last one splits it into " a=b " and " c ", and both parts
    // lose their outer blanks.
    wxPelgorAddOrFindVarDialog d(7, nullptr, model, false, wxS(" a=b = c "), wxS("Set"));
    // Stops the test here, since the field is dereferenced just below.
    ASSERT_NE(d.valueText, nullptr);
    EXPECT_EQ(d.filterText->GetValue(), wxS("a=b"));
    EXPECT_EQ(d.valueText->GetValue(), wxS("c"));
    wxPelgorAddOrFindVarDialog plain(0, nullptr, model, false, wxS("a=b"), wxS("Find"));
    EXPECT_EQ(plain.valueText, nullptr);
    EXPECT_EQ(plain.filterText->GetValue(), wxS("a=b")) << "without a value field the text is the name";
}

TEST_F(AddOrFind, OkEnterEscapeAndCancelEndTheDialog)
{
    {
        wxPelgorAddOrFindVarDialog d(0, nullptr, model, true, wxS("stock"), wxS("Find"));
        int code = run_modal(d, [&] {
            // The event carries the button's id and object as a real click would, and
            // ProcessWindowEvent handles it before it returns.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(d.FindWindow(wxID_OK));
            d.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        });
        EXPECT_EQ(code, add_or_find_accepted);
        EXPECT_EQ(d.GetVariableName(), wxS("stock"));
        // The dialog must report the symbol of the chosen name, and as its offset that symbol's
        // first_slot.
        EXPECT_EQ(d.GetVariableNumber(), model_test::find_name(model, "stock"));
        EXPECT_EQ(d.GetVariableOffset(), sym_entry(model, model_test::find_name(model, "stock"))->first_slot);
    }
    {
        wxPelgorAddOrFindVarDialog d(0, nullptr, model, false, wxS("k"), wxS("Find"));
        int code = run_modal(d, [&] {
            wxCommandEvent enter(wxEVT_TEXT_ENTER, d.filterText->GetId());
            enter.SetEventObject(d.filterText);
            d.filterText->ProcessWindowEvent(enter);
        });
        EXPECT_EQ(code, add_or_find_accepted);
        EXPECT_EQ(d.GetVariableName(), wxS("k"));
    }
    // Both ways out must give the same code. Escape goes as a key event to the dialog itself,
    // Cancel as a click on its button.
    for (bool escape : {true, false}) {
        wxPelgorAddOrFindVarDialog d(0, nullptr, model, true, wxS("k"), wxS("Find"));
        int code = run_modal(d, [&] {
            if (escape) {
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(&d);
                d.ProcessWindowEvent(key);
            } else {
                wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                cancel.SetEventObject(d.FindWindow(wxID_CANCEL));
                d.FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
            }
        });
        EXPECT_EQ(code, add_or_find_cancelled) << (escape ? "Escape" : "Cancel");
        // UINT32_MAX means that nothing was chosen, even though the filter text "k" names a
        // variable of the model.
        EXPECT_EQ(d.GetVariableNumber(), UINT32_MAX);
    }
}

TEST_F(AddOrFind, OkWithAnEmptyFilterTakesTheFirstRow)
{
    wxPelgorAddOrFindVarDialog d(0, nullptr, model, true, wxString(), wxS("Find"));
    ASSERT_GT(d.variableList->GetCount(), 0u);
    // Read before the dialog runs, as the row that Enter is expected to take.
    const wxString first = d.variableList->GetString(0);
    int code = run_modal(d, [&] {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, d.filterText->GetId());
        enter.SetEventObject(d.filterText);
        d.filterText->ProcessWindowEvent(enter);
    });
    EXPECT_EQ(code, add_or_find_accepted);
    EXPECT_EQ(d.GetVariableName(), first);
    // a typed beginning takes the row it selects
    wxPelgorAddOrFindVarDialog typed(0, nullptr, model, false, wxS("sto"), wxS("Find"));
    run_modal(typed, [&] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(typed.FindWindow(wxID_OK));
        typed.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    EXPECT_EQ(typed.GetVariableName(), wxS("stock"));
}

TEST_F(AddOrFind, EachKindOfRequestShowsItsList)
{
    // Each entry holds a request kind, the window title it must show and its rows in sorted order.
    struct row {
        int kind;
        const char *title;
        std::vector<wxString> listed;
    } requests[] = {
        // 0: what a sensitivity run varies: no lookup, no control variable of the run
        {picker_constant, "Choose a variable", {wxS("k")}},
        {picker_lookup, "Choose a variable", {wxS("effect")}},  // 1
        {picker_outcome, "", {wxS("stock"), wxS("x")}},         // 2: levels, auxiliaries
    };
    for (size_t i = 0; i < std::size(requests); i++) {
        const row &r = requests[i];
        wxString title;
        std::vector<wxString> listed;
        wxString chosen;
        wxTimer timer;
        // ShowVariablePicker makes its dialog itself, so run_modal cannot be used. This timer
        // repeats every 50 ms and searches the top-level windows until the dialog is there and
        // modal; before that, there is no modal loop for OK to end.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *d = dynamic_cast<wxPelgorAddOrFindVarDialog *>(w); d && d->IsModal()) {
                    // Stopped before OK is sent, so no later tick acts on a dialog that is
                    // closing.
                    timer.Stop();
                    // Title and rows are copied now, while the dialog is known to exist; the
                    // checks run after the picker has returned.
                    title = d->GetTitle();
                    listed = rows(*d);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(d->FindWindow(wxID_OK));
                    d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                }
        });
        timer.Start(50);
        const bool picked = ShowVariablePicker(nullptr, model, r.kind, wxString(), &chosen);
        EXPECT_EQ(title, wxString::FromUTF8(r.title)) << i;
        // The check of listed[0] below needs at least one row.
        ASSERT_FALSE(listed.empty()) << i;
        EXPECT_TRUE(picked) << i;
        // This must come before the sort, which may put another name first.
        EXPECT_EQ(chosen, listed[0]) << i << ": OK takes the first row";
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, r.listed) << i;
    }
}

TEST_F(AddOrFind, ThePickerStaysOnTheScreen)
{
    wxPelgorAddOrFindVarDialog high(0, nullptr, model, false, wxString(), wxS("Find"), wxPoint(40, -30));
    EXPECT_EQ(high.GetPosition().y, 0) << "a negative y is taken as 0";
    EXPECT_EQ(high.GetPosition().x, 40);
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Only 20 pixels remain below the requested top edge, so the dialog cannot fit there.
    wxPelgorAddOrFindVarDialog low(0, nullptr, model, false, wxString(), wxS("Find"),
                                   wxPoint(50, area.GetBottom() - 20));
    // With a bottom edge of 1039 and a dialog 500 high, y becomes 539. x stays as requested.
    EXPECT_EQ(low.GetPosition().y, area.GetBottom() - low.GetSize().y) << "moved up to show whole";
    EXPECT_EQ(low.GetPosition().x, 50);
}

// Part of a name typed, Enter or OK takes the row the list selected for it; a text that
// selects no row is returned as typed.
TEST_F(AddOrFind, EnterAndOkTakeTheSelectedRowForPartOfAName)
{
    struct row {
        int n;
        const char *typed;
        bool enter, subscripts;
        const char *chosen;
    } rows[] = {
        {1, "sto", true, false, "stock"},
        {2, "sto", false, false, "stock"},
        {3, "STO", false, true, "stock"},
        {4, "nothing like it", true, false, "nothing like it"},
    };
    // The text is typed while the dialog is already running, not passed to the constructor, so the
    // selection has to follow the live change before Enter or OK reads it.
    for (const row &r : rows) {
        wxPelgorAddOrFindVarDialog d(0, nullptr, model, r.subscripts, wxString(), wxS("Find"));
        int code = run_modal(d, [&] {
            d.filterText->SetValue(wxString::FromUTF8(r.typed));
            if (r.enter) {
                wxCommandEvent enter(wxEVT_TEXT_ENTER, d.filterText->GetId());
                enter.SetEventObject(d.filterText);
                d.filterText->ProcessWindowEvent(enter);
            } else {
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(d.FindWindow(wxID_OK));
                d.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            }
        });
        EXPECT_EQ(code, add_or_find_accepted) << "row " << r.n;
        EXPECT_EQ(d.GetVariableName(), wxString::FromUTF8(r.chosen)) << "row " << r.n;
        // Of these rows only row 3 sets subscripts, so it alone has its symbol number compared.
        if (r.subscripts) {
            EXPECT_EQ(d.GetVariableNumber(), model_test::find_name(model, r.chosen)) << "row " << r.n;
        }
    }
}

}  // namespace
