// The equation editor's page of a lookup, in the running program (under a private X
// server): the lookup editor takes the equation text's place, a point typed there is saved
// into the model's equation, and another type gets the points as text.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/grid.h>

#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/tests/written_equation.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanel.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"

namespace {

using namespace program_test;

// Each test opens its own copy of the model in the program's one frame and closes it afterwards,
// so what the tests save goes to the temporary folder and not to the test data.
class LookupPage : public testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("lookup_edit.mdl");
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/lookup_edit.mdl", path));
    }
    void TearDown() override { close_shown_model(); }
    uint32_t Sym(const char *name)
    {
        // find_symbol takes a writable buffer, so the name is copied into a local string first.
        std::string text = name;
        return find_symbol(frame()->GetModel(), text.data(), 0);
    }
    int Open(const char *name)
    {
        int result = frame()->EditVariableEquation(Sym(name), -1, 0);
        // Queued events run before the result is returned, so the checks that follow see the page
        // after its delayed work.
        run_pending_events();
        return result;
    }
    wxPelgorEquationEditor_EquationDefinition *Page()
    {
        return frame()->GetEquationEditor()->GetEquationPanel()->GetPage(0);
    }
    void Type(wxPelgorLookupEditorPanel *panel, int row, int col, const char *text)
    {
        panel->pointsGrid->SetCellValue(row, col, wxString::FromUTF8(text));
        // SetCellValue sends no event, so the cell change is announced by hand, after the value is
        // in the cell for the handler to read.
        wxGridEvent event(panel->pointsGrid->GetId(), wxEVT_GRID_CELL_CHANGED, panel->pointsGrid, row, col);
        panel->pointsGrid->ProcessWindowEvent(event);
        run_pending_events();
    }
    test_support::temp_folder folder{"lookup_page"};
    std::string path;
};

TEST_F(LookupPage, APointTypedOnTheLookupPageIsSaved)
{
    ASSERT_EQ(Open("effect"), 0);
    wxPelgorLookupEditorPanel *panel = Page()->GetLookupPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(Page()->GetEquation1Control()->IsShown());
    ASSERT_EQ(panel->GetPoints().size(), 3u);
    EXPECT_EQ(seq_head(frame()->GetEquationEditor()->GetEditBlock())->text_changed, 0) << "opening marks nothing";

    // The lookup has three points in rows 0 to 2, so row 3 is the first free one and x and y are
    // typed as two separate edits.
    Type(panel, 3, 0, "12");
    Type(panel, 3, 1, "1.25");
    EXPECT_NE(seq_head(frame()->GetEquationEditor()->GetEditBlock())->text_changed, 0) << "a point edit marks the block";
    ASSERT_EQ(Open("inflow"), 0);  // showing another variable saves the lookup
    // The equation is read back from the model and not from the editor, which by now shows inflow.
    std::string written = test_support::written_equation(frame()->GetModel(), Sym("effect"));
    EXPECT_NE(written.find("(12,1.25)"), std::string::npos) << written;
    // The range stays as it was although the new point lies outside it: 12 is past 10 and 1.25 is
    // above 1.
    EXPECT_NE(written.find("[(0,0)-(10,1)]"), std::string::npos) << written;
    EXPECT_FALSE(Page()->GetLookupPanel()->IsShown()) << "an auxiliary has the equation layout";
    EXPECT_TRUE(Page()->GetEquation1Control()->IsShown());
}

TEST_F(LookupPage, Screenshot)
{
    ASSERT_EQ(Open("effect"), 0);
    run_pending_events();
    // The capture takes the whole screen, so the editor's window has to be on top.
    wxGetTopLevelParent(frame()->GetEquationEditor())->Raise();
    // Forty rounds of 20 ms give the window about 0.8 s to paint.
    for (int i = 0; i < 40; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/lookup_page.png' 2>/dev/null";
    // Only a command that could not be started at all gives -1, so a failed capture does not fail
    // this test.
    EXPECT_NE(std::system(command.c_str()), -1);
}

}  // namespace
