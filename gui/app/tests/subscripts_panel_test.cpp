// The subscripts pane on the running program's model, under a private X server: families,
// ranges and elements as listed, activation in family order, the label, the sub-range
// selection, new ranges through the range dialog with their undo point, and where the
// pane opens by its settings.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/dialogs/tests/subscript_records.h"
#include "gui/dialogs/wxPelgorRangeDialog.h"
#include "gui/dialogs/wxPelgorSubscriptsPanel.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace program_test;

// Drives the subscripts pane through its own methods and reads back its lists, label and buttons.
// The fixture opens a model copy, gives its families element records, then shows and refills the
// pane with region selected, so tests start with all ten elements active. A click is played in two
// steps: PressRange names the row, then OnSubDClick or OnSubSelect acts on it. The active state is
// bit 0x2 of an element's symbol flags, which give_family sets and the activation test reads back.
// Modal range dialogs are answered by a timer started beforehand.
std::vector<wxString> rows(const wxListBox *list)
{
    std::vector<wxString> texts;
    for (unsigned i = 0; i < list->GetCount(); i++) texts.push_back(list->GetString(i));
    return texts;
}

// Gives the selected rows in list order, whatever order they were selected in.
std::vector<wxString> selected_rows(const wxListBox *list)
{
    std::vector<wxString> texts;
    for (unsigned i = 0; i < list->GetCount(); i++)
        if (list->IsSelected(static_cast<int>(i))) texts.push_back(list->GetString(i));
    return texts;
}

// The match is case sensitive, and a missing text gives wxNOT_FOUND.
int index_of(const wxListBox *list, const wxString &text) { return list->FindString(text, true); }

// Looks the name up in the model now open; a name the model lacks gives 0, which the tests use to
// show that a range is gone.
uint32_t symbol(const char *name)
{
    // find_symbol gets a writable buffer, so the name is copied first.
    std::string text = name;
    return find_symbol(frame()->GetModel(), text.data(), 0);
}

// The families get the records an engine that expands ranges makes (the engine expands
// them to no elements), their elements all active.
void give_family(const char *head_name, const std::vector<const char *> &elements,
                 const std::vector<std::pair<const char *, std::vector<const char *>>> &sub_ranges)
{
    auto symbols = [](const std::vector<const char *> &names) {
        std::vector<uint32_t> out;
        for (const char *name : names) out.push_back(symbol(name));
        return out;
    };
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> subs;
    for (const auto &sub : sub_ranges) subs.emplace_back(symbol(sub.first), symbols(sub.second));
    model_hnd model = frame()->GetModel();
    subscript_records::give_family(model, symbol(head_name), symbols(elements), subs);
    // Or-ing in the bit marks the element active and leaves its other flags as they were.
    for (const char *element : elements) sym_entry(model, symbol(element))->flags |= 0x2;
}

// The modal range dialog in front, answered by answer once it shows.
class range_dialog_answer : public after_timer {
public:
    // The dialog blocks its caller, so the answer has to come from a timer that fires inside the
    // dialog's own event loop. The object must exist before the button handler is called and
    // outlive it, which is why the tests put each one in a block with that call.
    explicit range_dialog_answer(std::function<void(wxPelgorRangeDialog *)> answer)
        : after_timer([this, answer] {
              for (wxWindow *w : wxTopLevelWindows)
                  if (auto *d = dynamic_cast<wxPelgorRangeDialog *>(w); d && d->IsModal() && !m_done) {
                      // Set before answering, so a further tick that arrives while the answer runs
                      // cannot answer a second time.
                      m_done = true;
                      answer(d);
                  }
          })
    {
        // Started in the body, once m_done has its initial value.
        Start(100);
    }

private:
    bool m_done = false;
};

// Holds one open model and its pane per test. The folder is a member, so it outlasts TearDown,
// where the model is closed.
class SubscriptsPanel : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/panes/subscript_families.mdl",
                                    folder.file("ranges.mdl")));
        ASSERT_NE(model_head(frame()->GetModel())->range_block, nullptr) << "the open checked the model";
        // r10 tells family order from text order: sorted as text it would stand between r1 and r2,
        // while the tests expect it last.
        give_family("region", {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"},
                    {{"coast", {"r2", "r5", "r9"}}});
        give_family("colour", {"red", "green", "blue"}, {});
        frame()->ShowSubscriptsPane(true);
        panel = frame()->GetSubscriptsPanel();
        ASSERT_NE(panel, nullptr);
        frame()->RefreshSubscriptsPanel();
        // Found by name after the refill, so the row number belongs to the list as it now stands.
        panel->SelectFamily(index_of(panel->GetFamilyList(), wxS("region")));
    }
    void TearDown() override
    {
        frame()->ShowSubscriptsPane(false);
        // a changed model leaves its recovery copy beside it: close it while its folder is there
        close_shown_model();
    }
    test_support::temp_folder folder{"subscripts_panel"};
    wxPelgorSubscriptsPanel *panel = nullptr;
};

TEST_F(SubscriptsPanel, ListsFamiliesRangesAndElements)
{
    EXPECT_EQ(rows(panel->GetFamilyList()), (std::vector<wxString>{wxS("colour"), wxS("region")}))
        << "a sub-range is no family";
    // The rows are the two commands, a separator, the sub-ranges, a separator and the elements:
    // coast is row 3 and r1 row 5.
    EXPECT_EQ(rows(panel->GetRangeList()),
              (std::vector<wxString>{wxS("all"), wxS("none"), wxS("---"), wxS("coast"), wxS("---"), wxS("r1"), wxS("r2"),
                                     wxS("r3"), wxS("r4"), wxS("r5"), wxS("r6"), wxS("r7"), wxS("r8"), wxS("r9"),
                                     wxS("r10")}));
    EXPECT_EQ(panel->GetActiveLabel()->GetLabel(), wxS("Active : 10/10"));
    panel->SelectFamily(index_of(panel->GetFamilyList(), wxS("colour")));
    // Without sub-ranges their section and its separator fall away, leaving one separator.
    EXPECT_EQ(rows(panel->GetRangeList()),
              (std::vector<wxString>{wxS("all"), wxS("none"), wxS("---"), wxS("red"), wxS("green"), wxS("blue")}));
    EXPECT_FALSE(panel->GetEditRangeButton()->IsEnabled()) << "no sub-range to edit";
    // a refill reopens the family chosen last
    frame()->RefreshSubscriptsPanel();
    EXPECT_EQ(panel->GetFamilyList()->GetStringSelection(), wxS("colour"));
}

TEST_F(SubscriptsPanel, DoubleClicksActivateInFamilyOrder)
{
    wxListBox *ranges = panel->GetRangeList();
    wxListBox *actives = panel->GetActiveList();
    // The cases build on each other: each starts from the active list the one before it left, so
    // they cannot be reordered. Case 5 adds only r5, since r2 and r9 are already active from cases
    // 2 and 3.
    const struct {
        const char *pressed;
        std::vector<wxString> active;
    } cases[] = {
        {"none", {}},                                         // 1: none empties the list
        {"r9", {wxS("r9")}},                                  // 2
        {"r2", {wxS("r2"), wxS("r9")}},                       // 3: in family order, not click order
        {"---", {wxS("r2"), wxS("r9")}},                      // 4: a separator changes nothing
        {"coast", {wxS("r2"), wxS("r5"), wxS("r9")}},         // 5: a sub-range adds its elements
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        // For the separator this finds the first of the two, row 2.
        panel->PressRange(index_of(ranges, wxString::FromUTF8(cases[i].pressed)));
        panel->OnSubDClick();
        EXPECT_EQ(rows(actives), cases[i].active) << "case " << i + 1;
    }
    EXPECT_EQ(panel->GetActiveLabel()->GetLabel(), wxS("Active : 3/10"));
    const tag_sym_entry *r5 = sym_entry(frame()->GetModel(), symbol("r5"));
    const tag_sym_entry *r6 = sym_entry(frame()->GetModel(), symbol("r6"));
    // r5 became active only through coast, so the flag shows that a sub-range reaches the model's
    // symbols and not just the list.
    EXPECT_TRUE(r5->flags & 0x2);
    EXPECT_FALSE(r6->flags & 0x2);
    EXPECT_EQ(panel->GetFamilyList()->GetStringSelection(), wxS("region"));
    // the active list's own double click and the arrow back
    panel->OnActiveDClick(1);
    EXPECT_EQ(rows(actives), (std::vector<wxString>{wxS("r2"), wxS("r9")}));
    actives->SetSelection(0);
    // The arrow works on the selected rows: r2 at row 0 goes and r9 stays.
    panel->OnDeactivateButton();
    EXPECT_EQ(rows(actives), std::vector<wxString>{wxS("r9")});
    panel->OnClearActiveButton();
    EXPECT_TRUE(rows(actives).empty());
    EXPECT_EQ(panel->GetActiveLabel()->GetLabel(), wxS("Active : 0/10"));
    // Row 0 is the all command.
    panel->PressRange(0);
    panel->OnSubDClick();
    EXPECT_EQ(actives->GetCount(), 10u) << "all activates every element";
}

TEST_F(SubscriptsPanel, SelectingASubRangeSelectsItsElements)
{
    wxListBox *ranges = panel->GetRangeList();
    const int coast = index_of(ranges, wxS("coast"));
    // Selecting from code sends no event, so the test sets the selection a click would leave, then
    // names the pressed row and calls the handler itself.
    ranges->SetSelection(coast);
    panel->PressRange(coast);
    panel->OnSubSelect();
    EXPECT_EQ(selected_rows(ranges), (std::vector<wxString>{wxS("coast"), wxS("r2"), wxS("r5"), wxS("r9")}));
    // a press on r5 that deselects it keeps the others; all stays off
    const int r5 = index_of(ranges, wxS("r5"));
    ranges->Deselect(r5);
    panel->PressRange(r5);
    panel->OnSubSelect();
    EXPECT_EQ(selected_rows(ranges), (std::vector<wxString>{wxS("coast"), wxS("r2"), wxS("r9")}));
    // the all item selects every element
    ranges->SetSelection(0);
    panel->PressRange(0);
    panel->OnSubSelect();
    // Fifteen rows less none and the two separators make twelve.
    EXPECT_EQ(selected_rows(ranges).size(), 12u) << "all, coast and the ten elements";
    // none clears the rest
    ranges->Deselect(0);
    // all is deselected first, so that none is the command pressed while coast and the elements
    // are still selected.
    ranges->SetSelection(1);
    panel->PressRange(1);
    panel->OnSubSelect();
    EXPECT_EQ(selected_rows(ranges), std::vector<wxString>{wxS("none")});
    // the arrow with only none chosen deactivates every element
    panel->OnActivateButton();
    // All ten elements were active until here, as selecting rows does not activate them, so the
    // zero comes from the arrow.
    EXPECT_EQ(panel->GetActiveList()->GetCount(), 0u);
}

TEST_F(SubscriptsPanel, NewRangeIsCheckedRecordedAndTakenBackWhenCancelled)
{
    // Later counts are compared with this one, as opening the model may already have left undo
    // points.
    const int points = frame()->GetUndoPoints().Count();
    {
        range_dialog_answer cancel([](wxPelgorRangeDialog *d) {
            d->GetNameField()->ChangeValue(wxS("shore"));
            d->GetDefinitionField()->ChangeValue(wxS("r1, +"));
            d->Accept();  // the parser refuses: the dialog stays, the range is made
            EXPECT_FALSE(d->GetMessage()->GetLabel().empty());
            // EndModal is valid only while the dialog runs modally, so this is asked first.
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        // The handler gives 16 when nothing was changed, here after a cancel and below after an
        // unchanged edit, and 1 when a range was saved.
        EXPECT_EQ(wxPelgorSubscriptsPanel::OnNewFamButton(panel, frame(), panel->GetNewRangeButton()), 16);
    }
    EXPECT_EQ(symbol("shore"), 0u) << "a cancelled new range goes again";
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points);
    {
        range_dialog_answer ok([](wxPelgorRangeDialog *d) {
            d->GetNameField()->ChangeValue(wxS("inland"));
            d->GetDefinitionField()->ChangeValue(wxS("r3, r4"));
            d->Accept();
        });
        EXPECT_EQ(wxPelgorSubscriptsPanel::OnNewFamButton(panel, frame(), panel->GetNewRangeButton()), 1);
    }
    ASSERT_NE(symbol("inland"), 0u);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points + 1);
    EXPECT_EQ(frame()->GetUndoPoints().Current()->m_description, wxS("Edit subscript range"));
    // the save checked the model again: the engine's records (no elements) are back, and
    // the new range heads a family of its own
    EXPECT_NE(index_of(panel->GetFamilyList(), wxS("inland")), wxNOT_FOUND) << "the pane was refilled";
    // an edit that changes nothing records nothing
    {
        range_dialog_answer same([](wxPelgorRangeDialog *d) { d->Accept(); });
        // The symbol is looked up by name for each call, since a save checks the model again.
        EXPECT_EQ(wxPelgorSubscriptsPanel::OnEditFamButton(panel, frame(), symbol("inland")), 16);
    }
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points + 1);
    {
        range_dialog_answer edit([](wxPelgorRangeDialog *d) {
            EXPECT_EQ(d->GetDefinitionField()->GetValue(), wxS("r3, r4"));
            d->GetDefinitionField()->ChangeValue(wxS("r3, r4, r6"));
            d->Accept();
        });
        EXPECT_EQ(wxPelgorSubscriptsPanel::OnEditFamButton(panel, frame(), symbol("inland")), 1);
    }
    // Two points in all: one for making inland and one for adding r6. The cancelled range and the
    // unchanged edit left none.
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points + 2);
}

TEST_F(SubscriptsPanel, OpensDockedOrFloatingByItsStoredSettingInsideTheDisplay)
{
    const int32_t *settings = session_preferences().subscripts_panel_settings;
    const int32_t *coords = session_preferences().subscripts_panel_coords;
    // Copied by value, because the loop below overwrites what the two pointers refer to.
    const int32_t saved_setting = settings[0];
    const int32_t saved_coords[4] = {coords[0], coords[1], coords[2], coords[3]};
    const wxRect area = wxDisplay(0u).GetClientArea();
    for (int stored : {0, 1, 2}) {
        // The pane is destroyed, not hidden, so that the next show builds it anew and reads the
        // stored setting.
        frame()->DestroySubscriptsPane();
        set_preference(&tag_engine_preferences::subscripts_panel_settings, 0, stored);
        // remembered on a far larger screen
        size_t i = 0;
        // Position 50000, 50000 and size 300 by 200: a floating pane has to be moved back inside
        // the display's client area.
        for (int32_t value : {50000, 50000, 300, 200}) set_preference(&tag_engine_preferences::subscripts_panel_coords, i++, value);
        frame()->ShowSubscriptsPane(true);
        wxAuiPaneInfo &pane = frame()->SubscriptsPaneInfo();
        ASSERT_TRUE(pane.IsOk());
        // Only a stored 1 floats the pane; 0 and 2 both dock it.
        EXPECT_EQ(pane.IsFloating(), stored == 1) << "stored " << stored;
        if (stored == 1) { EXPECT_TRUE(area.Contains(pane.floating_pos)) << pane.floating_pos.x << "," << pane.floating_pos.y; }
    }
    // Destroyed before the saved values return, so the last show opens the pane by them.
    frame()->DestroySubscriptsPane();
    set_preference(&tag_engine_preferences::subscripts_panel_settings, 0, saved_setting);
    for (size_t i = 0; i < 4; i++) set_preference(&tag_engine_preferences::subscripts_panel_coords, i, saved_coords[i]);
    frame()->ShowSubscriptsPane(true);
    // Lets the pane paint before the screen is captured.
    for (int i = 0; i < 10; i++) wxTheApp->Yield(true);
    EXPECT_EQ(std::system(("import -window root '" + std::string(PELGOR_SHOT_DIR) + "/subscripts_pane.png'").c_str()), 0);
}

// Uses no fixture, since that one insists on a range block and fills region and colour. The pane
// must still open, with its lists empty.
TEST(SubscriptsPanelWithoutRanges, ListsNothing)
{
    test_support::temp_folder folder{"subscripts_none"};
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl", folder.file("m.mdl")));
    frame()->ShowSubscriptsPane(true);
    wxPelgorSubscriptsPanel *panel = frame()->GetSubscriptsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ForwardToList(), 0);
    EXPECT_EQ(panel->GetFamilyList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->GetRangeList()->GetCount(), 0u);
    EXPECT_EQ(panel->GetActiveList()->GetCount(), 0u);
    EXPECT_FALSE(panel->GetNewRangeButton()->IsEnabled());
    frame()->ShowSubscriptsPane(false);
    // Closed by hand while the temporary folder, a local here, still exists.
    close_shown_model();
}

}  // namespace
