// The main window's lookup editor pane in the running program (under a private X server):
// a lookup clicked during a simulation set-up writes its points into the model and the
// pending changes, which the set-up then applies; the reference-mode tool edits the
// current set (its tool on the sketch tool bar can be pressed), and without a set says so.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include "engine/files/refmode_store.h"
#include "engine/model/constant_values.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

using namespace program_test;

class LookupPane : public ::testing::Test {
protected:
    // the test's own folder: two runs at once never share the model copy
    test_support::temp_folder own{"lookup_pane"};
    std::string folder = own.path().string();
    void SetUp() override
    {
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/lookup_edit.mdl", folder + "/m.mdl"));
        frame()->CheckModel(true, false);
        run_pending_events();
    }
    void TearDown() override
    {
        frame()->SetRunMode(run_mode_idle);
        frame()->ClearPendingChanges();
        close_shown_model();
    }
    uint32_t symbol(const char *name)
    {
        std::string copy = name;
        return find_symbol(frame()->GetModel(), copy.data(), 0);
    }
    void type(wxPelgorLookupEditorPanel *panel, int row, int col, const char *text)
    {
        panel->pointsGrid->SetCellValue(row, col, wxString::FromUTF8(text));
        wxGridEvent event(panel->pointsGrid->GetId(), wxEVT_GRID_CELL_CHANGED, panel->pointsGrid, row, col);
        panel->pointsGrid->ProcessWindowEvent(event);
        run_pending_events();
    }
};

TEST_F(LookupPane, ASetUpEditReachesTheModelAndThePendingChanges)
{
    frame()->SetRunMode(run_mode_sim_setup);
    uint32_t effect = symbol("effect");
    frame()->EditLookupInSetup(effect);
    wxPelgorLookupEditorPanel *panel = frame()->GetLookupEditor();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetLookupMode(), lookup_mode_setup);
    ASSERT_EQ(panel->GetPoints().size(), 3u);
    type(panel, 3, 0, "12");
    type(panel, 3, 1, "1.5");

    int64_t slot = sym_entry(frame()->GetModel(), effect)->first_slot;
    auto pending = frame()->GetPendingLookupPoints();
    ASSERT_EQ(pending.count(slot), 1u);
    EXPECT_EQ(pending[slot].size(), 4u);
    const tag_lookup_rec *rec = model_lookup_record(frame()->GetModel(), slot);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(lookup_point_count(rec), 4);

    // the same pane is reused for the next lookup and mode
    frame()->SetRunMode(run_mode_idle);
    frame()->ShowLookupEditorPane(effect, lookup_mode_refmode);
    EXPECT_EQ(frame()->GetLookupEditor(), panel);
    EXPECT_EQ(panel->GetLookupMode(), lookup_mode_refmode);
}

TEST_F(LookupPane, TheReferenceModeToolEditsTheCurrentSet)
{
    frame()->UpdateMenus();
    EXPECT_TRUE(frame()->GetSketchToolBar()->GetToolEnabled(sketch_tool_reference_mode)) << "the tool can be pressed";
    uint32_t stock = symbol("stock");
    tag_model_settings *s = settings_of(frame()->GetModel());
    // no set yet: the tool asks for the name of one; cancelled, nothing opens
    const int points = frame()->GetUndoPoints().Count();
    auto answer_name = [](const wxString &name) {
        return [name] {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *prompt = dynamic_cast<wxTextEntryDialog *>(w); prompt && prompt->IsModal()) {
                    if (name.empty()) {
                        prompt->EndModal(wxID_CANCEL);
                    } else {
                        prompt->SetValue(name);
                        prompt->EndModal(wxID_OK);
                    }
                }
        };
    };
    wxPelgorLookupEditorPanel *before = frame()->GetLookupEditor();
    const int mode_before = before ? before->GetLookupMode() : -1;
    {
        after_timer cancel(answer_name(wxString()));
        cancel.Start(100);
        frame()->EditVariableReferenceMode(stock);
    }
    EXPECT_EQ(refmode_set_count(s), 0);
    EXPECT_EQ(frame()->GetLookupEditor(), before);
    if (before) { EXPECT_EQ(before->GetLookupMode(), mode_before) << "the pane did not turn to the reference mode"; }
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points);
    {
        after_timer named(answer_name(wxS("history")));
        named.Start(100);
        frame()->EditVariableReferenceMode(stock);
    }
    ASSERT_EQ(refmode_set_count(s), 1);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points + 1) << "the new set can be undone";
    wxPelgorLookupEditorPanel *panel = frame()->GetLookupEditor();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetLookupMode(), lookup_mode_refmode);
    EXPECT_EQ(panel->graph->fixedXMax, 12) << "the x axis runs to FINAL TIME";
    type(panel, 0, 0, "0");
    type(panel, 0, 1, "5");
    type(panel, 1, 0, "6");
    type(panel, 1, 1, "40");
    tag_refmode_set *set = refmode_set(s, 0);
    ASSERT_EQ(set->n_used, 1);
    EXPECT_EQ(refmode_slot(set, 0)->variable, stock);
    EXPECT_EQ(refmode_slot(set, 0)->n_points, 2);
}

TEST_F(LookupPane, EntriesThatNoLongerFitAreRenamedOrEmptied)
{
    tag_model_settings *s = settings_of(frame()->GetModel());
    ASSERT_NE(new_refmode_set(s, "history", 10), nullptr);
    const uint32_t stock = symbol("stock");
    frame()->EditVariableReferenceMode(stock);
    wxPelgorLookupEditorPanel *panel = frame()->GetLookupEditor();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(model_head(frame()->GetModel())->check_state, 0);
    // a name without an equation: no variable with values, so no reference mode fits it
    wxString message;
    const uint32_t ghost = frame()->ValidateVariableName(wxS("ghost"), 0, &message);
    ASSERT_NE(ghost, 0u) << message;
    tag_var_element gone{};
    gone.variable = ghost;
    const float x[] = {0, 1}, y[] = {5, 6};
    const auto saved_question = wxPelgorLookupEditorPanel::askRefModeQuestion;
    const auto saved_name = wxPelgorLookupEditorPanel::askRefModeName;
    const struct {
        int answer;
        const char *name;
        uint32_t variable;  // the entry's variable afterwards
        int32_t points;
    } cases[] = {
        {wxNO, "", ghost, 0},          // 1: No empties the entry, its key stays
        {wxYES, "nothing", ghost, 0},  // 2: a name of no variable empties it too
        {wxYES, "stock", stock, 2},    // 3: a variable of the model takes the points
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        tag_refmode_set *set = refmode_set(s, 0);
        for (int32_t e = 0; e < set->n_used; e++) empty_refmode_entry(set, e);
        const int32_t entry = store_refmode_points(s, &gone, x, y, 2);
        ASSERT_GE(entry, 0);
        int asked = 0;
        wxPelgorLookupEditorPanel::askRefModeQuestion = [&](wxWindow *, const wxString &text) {
            asked++;
            EXPECT_TRUE(text.Contains(wxS("no such variable"))) << text;
            return cases[i].answer;
        };
        wxPelgorLookupEditorPanel::askRefModeName = [&](wxWindow *, const wxString &) {
            return wxString::FromUTF8(cases[i].name);
        };
        panel->ResolveReferenceModeEntries();
        set = refmode_set(s, 0);
        EXPECT_EQ(asked, 1) << "case " << i + 1;
        EXPECT_EQ(refmode_slot(set, entry)->variable, cases[i].variable) << "case " << i + 1;
        EXPECT_EQ(refmode_slot(set, entry)->n_points, cases[i].points) << "case " << i + 1;
    }
    wxPelgorLookupEditorPanel::askRefModeQuestion = saved_question;
    wxPelgorLookupEditorPanel::askRefModeName = saved_name;
}

// Part of a name typed takes the row the picker selected for it; a text that selects no
// row names no variable and changes nothing.
TEST_F(LookupPane, FindVariableTakesTheSelectedRowForTheTypedText)
{
    bool shown = false;
    const char *typed = "nothing like it";
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *picker = dynamic_cast<wxPelgorAddOrFindVarDialog *>(w); picker && picker->IsModal()) {
                shown = true;
                EXPECT_EQ(picker->GetTitle(), wxS("Find Variable...")) << "the menu label without & and shortcut";
                picker->filterText->SetValue(wxString::FromUTF8(typed));
                picker->Accept();
            }
    });
    answer.StartOnce(300);
    repeated_dialog_answers notices(response_ok);  // this model has no sketch: "not found"
    wxCommandEvent find(wxEVT_MENU, id_find_variable);
    frame()->ProcessWindowEvent(find);
    run_pending_events();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(frame()->GetWorkBenchVarName().empty()) << "a name of no variable changes nothing";

    typed = "sto";
    answer.StartOnce(300);
    frame()->ProcessWindowEvent(find);
    run_pending_events();
    EXPECT_EQ(frame()->GetWorkBenchVarName(), wxS("stock"));
}

}  // namespace
