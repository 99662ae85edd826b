// The equation editor pane inside the running program (under a private X server): what
// opening, browsing, typing, saving, a parse error, undo and Escape do to the edit block,
// the model and its undo points, read back from the block and the model.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/choice.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/stc/stc.h>

#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/message_report.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/tests/written_equation.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanel.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanelNotebook.h"
#include "gui/equations/wxPelgorEquationEditor_Simulation.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/equations/wxPelgorEquationEditor_VariableName.h"
#include "gui/equations/wxPelgorSyntaxErrorPanel.h"
#include <wx/textctrl.h>

namespace {
using namespace program_test;

class EquationEditor : public testing::Test {
protected:
    void SetUp() override
    {
        hook.Register();
        path = folder.file("two_stocks.mdl");
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl", path));
    }
    void TearDown() override
    {
        hook.Unregister();
        close_shown_model();
    }

    uint32_t Sym(const char *name)
    {
        std::string text = name;
        return find_symbol(frame()->GetModel(), text.data(), 0);
    }
    // The written equation without blanks: the editor stores the text as it lays it out
    // ("name=" and the expression on its own line), which says the same.
    std::string Equation(const char *name)
    {
        return Compact(test_support::written_equation(frame()->GetModel(), Sym(name)));
    }
    // The variable's units as its units record reads.
    std::string Units(const char *name)
    {
        const tag_sym_entry *e = sym_entry(frame()->GetModel(), Sym(name));
        return e ? units_text(frame()->GetModel(), e->units) : "";
    }
    static std::string Compact(std::string text)
    {
        std::erase(text, ' ');
        return text;
    }
    int Open(const char *name)
    {
        int result = frame()->EditVariableEquation(Sym(name), -1, 0);
        run_pending_events();
        return result;
    }
    wxPelgorEquationEditor *Editor() { return frame()->GetEquationEditor(); }
    wxPelgorEquationEditor_EquationDefinition *Page(size_t i) { return Editor()->GetEquationPanel()->GetPage(i); }
    wxStyledTextCtrl *Text(size_t page = 0) { return Page(page)->GetEquation1Control()->GetTextControl(); }
    tag_seq_head *Head() { return seq_head(Editor()->GetEditBlock()); }
    int Flags()
    {
        tag_seq_head *h = Head();
        return h->text_changed | h->units_changed | h->header_changed | h->group_changed;
    }
    int Points() { return frame()->GetUndoPoints().m_currentUndoPoint; }
    wxString PointName() { return frame()->GetUndoPoints().Current()->m_description; }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame()->ProcessWindowEvent(event);
        run_pending_events();
    }

    message_box_answers hook;
    test_support::temp_folder folder{"equation_editor"};
    std::string path;
};

TEST_F(EquationEditor, OpeningFillsThePagesWithoutMarkingAndBrowsingRecordsNothing)
{
    int points = Points();
    ASSERT_EQ(Open("transfer"), 0);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), Sym("transfer"));
    EXPECT_EQ(Editor()->GetVariableName(), wxS("transfer"));
    EXPECT_EQ(Editor()->GetUnits(), wxS("litres/Minute"));
    ASSERT_EQ(Editor()->GetEquationPanel()->GetPageCount(), 1u);
    EXPECT_EQ(Text()->GetText(), wxS("Water in Tank * transfer fraction"));
    EXPECT_EQ(Page(0)->GetSubTypeCode(), 0);
    EXPECT_EQ(Page(0)->GetTypeChoice()->GetStringSelection(), wxS("Auxiliary"));
    // one equation of type Auxiliary lists its causes without the variable itself
    wxListBox *causes = Page(0)->GetVariablesList();
    ASSERT_EQ(causes->GetCount(), 2u);
    EXPECT_EQ(causes->GetString(0), wxS("Water in Tank"));
    EXPECT_EQ(Flags(), 0) << "filling marks nothing";

    // a constant and a level load into their forms
    ASSERT_EQ(Open("transfer fraction"), 0);
    EXPECT_EQ(Page(0)->GetSubTypeCode(), 3);
    EXPECT_EQ(Text()->GetText(), wxS("0.1"));
    ASSERT_EQ(Open("Water in Tank"), 0);
    EXPECT_EQ(Page(0)->GetSubTypeCode(), 7);
    EXPECT_EQ(Text()->GetText(), wxS("inflow - transfer"));
    EXPECT_EQ(Page(0)->GetEquation2Control()->GetTextControl()->GetText(), wxS("50"));
    EXPECT_EQ(Flags(), 0);

    // the same variable again loads nothing; closing saves nothing that did not change
    EXPECT_EQ(Editor()->OpenVariable(Sym("Water in Tank"), UINT32_MAX), 16);
    EXPECT_TRUE(frame()->CloseEquationEditorPanel(false));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Points(), points) << "browsing records no undo point";
    EXPECT_FALSE(frame()->IsModified());
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank * transfer fraction"));
}

TEST_F(EquationEditor, TypingMarksTheEquationAndTheSaveRecordsOneUndoPoint)
{
    ASSERT_EQ(Open("transfer"), 0);
    int points = Points();
    Text()->GotoPos(Text()->GetLength());
    Text()->AddText(wxS(" * 2"));
    EXPECT_EQ(Head()->text_changed, 1) << "typing marks kind 2";
    EXPECT_EQ(Head()->units_changed, 0);

    // showing another variable saves the first
    ASSERT_EQ(Open("inflow"), 0);
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank * transfer fraction * 2"));
    EXPECT_EQ(Points(), points + 1);
    EXPECT_EQ(PointName(), wxS("Edit equation"));
    EXPECT_TRUE(frame()->IsModified());

    EXPECT_EQ(Flags(), 0);
    ASSERT_EQ(Open("transfer"), 0);
    EXPECT_EQ(Text()->GetText(), wxS("Water in Tank * transfer fraction * 2"));

    // undo: the editor drops its block and shows the variable as the restored model has it
    Text()->AddText(wxS(" + 1"));
    frame()->GetSketchPanel()->SetFocus();
    run_pending_events();
    Command(id_undo);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank * transfer fraction"));
    EXPECT_EQ(Text()->GetText(), wxS("Water in Tank * transfer fraction"));
    EXPECT_EQ(Flags(), 0);
}

TEST_F(EquationEditor, AParseErrorSelectsItsPageAndTheSaveGoesOn)
{
    ASSERT_EQ(Open("transfer"), 0);
    Text()->SetText(wxS("Water in Tank * * transfer fraction"));
    EXPECT_EQ(Editor()->SaveEquationToModel(), 1);
    EXPECT_TRUE(Page(0)->IsCheckErrorShown());
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank * transfer fraction")) << "the old equation stays";
    // the failed text is parsed again at the next save, corrected or not
    EXPECT_EQ(Head()->has_function_of, 1u);
    Text()->SetText(wxS("Water in Tank / 10"));
    EXPECT_EQ(Editor()->SaveEquationToModel(), 1);
    EXPECT_FALSE(Page(0)->IsCheckErrorShown());
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank / 10"));

    // a check changes nothing in the model; with a second equation the error is shown on
    // the page that holds it
    Editor()->GetEquationPanel()->AddEquation();
    ASSERT_EQ(Editor()->GetEquationPanel()->GetPageCount(), 2u);
    EXPECT_EQ(Editor()->GetEquationPanel()->GetNotebook()->GetSelection(), 1);
    Editor()->GetEquationPanel()->GetNotebook()->ChangeSelection(0);
    Text(1)->SetText(wxS("(("));
    EXPECT_GE(Editor()->CheckEquation(-1), 1000);
    EXPECT_EQ(Editor()->GetEquationPanel()->GetNotebook()->GetSelection(), 1);
    EXPECT_TRUE(Page(1)->IsCheckErrorShown());
    EXPECT_FALSE(Page(0)->IsCheckErrorShown());
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank / 10"));
}

// The tab bar's add button, when the panel shows it, is drawn where a click finds it, and
// the click adds an equation.
TEST_F(EquationEditor, TheAddButtonIsDrawnAndAddsAnEquation)
{
    ASSERT_EQ(Open("transfer"), 0);
    wxPelgorEquationEditor_EquationPanel *panel = Editor()->GetEquationPanel();
    wxAuiTabCtrl *tabs = nullptr;
    for (wxWindow *child : panel->GetNotebook()->GetChildren())
        if (auto *found = dynamic_cast<wxAuiTabCtrl *>(child)) tabs = found;
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(panel->GetNotebook()->HasAddButton()) << "one unsubscripted equation: no button";
    panel->SetAddButton(true);
    // the bar places its buttons as it paints, which the screen asks for in its own time;
    // without a window manager the floating pane is brought to the front for it
    wxGetTopLevelParent(Editor())->Raise();
    wxPoint at;
    for (int i = 0; i < 100 && at == wxPoint(); i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
        for (int x = 0; x < tabs->GetSize().x && at == wxPoint(); x++) {
            wxAuiTabContainerButton *hit = nullptr;
            if (tabs->ButtonHitTest(x, tabs->GetSize().y / 2, &hit) &&
                hit->id == wxPelgorEquationEditor_EquationPanelNotebook::add_button_id)
                at = wxPoint(hit->rect.x + hit->rect.width / 2, hit->rect.y + hit->rect.height / 2);
        }
    }
    ASSERT_NE(at, wxPoint()) << "the add button takes no room on the tab bar";
    std::string shot = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/equation_add_button.png' 2>/dev/null";
    EXPECT_NE(std::system(shot.c_str()), -1);
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
        mouse.SetEventObject(tabs);
        tabs->ProcessWindowEvent(mouse);
    }
    run_pending_events();
    EXPECT_EQ(panel->GetPageCount(), 2u) << "the click added no equation";
}

TEST_F(EquationEditor, DeletingAnEquationAsksAndAppliesTheRestAtOnce)
{
    ASSERT_EQ(Open("transfer"), 0);
    wxPelgorEquationEditor_EquationPanel *panel = Editor()->GetEquationPanel();
    // the last equation cannot go
    hook.messages.clear();
    EXPECT_FALSE(panel->DeleteEquation());
    EXPECT_EQ(hook.messages.size(), 1u);

    panel->AddEquation();
    ASSERT_EQ(panel->GetPageCount(), 2u);
    Text(0)->SetText(wxS("Water in Tank / 4"));
    hook.answer = wxID_NO;
    EXPECT_FALSE(panel->DeleteEquation()) << "No keeps the page";
    EXPECT_EQ(panel->GetPageCount(), 2u);
    int points = Points();
    hook.answer = wxID_YES;
    EXPECT_TRUE(panel->DeleteEquation());
    run_pending_events();
    ASSERT_EQ(panel->GetPageCount(), 1u) << "the pages are built again from the block";
    EXPECT_EQ(Head()->neq, 1u);
    EXPECT_EQ(Text(0)->GetText(), wxS("Water in Tank / 4"));
    EXPECT_EQ(Equation("transfer"), Compact("transfer = Water in Tank / 4")) << "applied at once";
    EXPECT_EQ(Points(), points + 1);
}

TEST_F(EquationEditor, TheHistoryKeepsTwentyVariablesWithoutRepeats)
{
    frame()->ClearEquationHistory();
    ASSERT_EQ(Open("transfer"), 0);
    ASSERT_EQ(Open("inflow"), 0);
    ASSERT_EQ(Open("inflow"), 0);
    ASSERT_EQ(Open("total water"), 0);
    ASSERT_EQ(frame()->GetEquationHistoryCount(), 3);
    EXPECT_EQ(frame()->GetEquationHistoryCurrentMarker(), 2);
    EXPECT_TRUE(frame()->CanMoveBackInEquationHistory());
    EXPECT_FALSE(frame()->CanMoveForwardInEquationHistory());
    EXPECT_EQ(frame()->MoveBackInEquationHistory(), Sym("inflow"));
    EXPECT_EQ(frame()->MoveBackInEquationHistory(), Sym("transfer"));
    EXPECT_EQ(frame()->MoveBackInEquationHistory(), 0u) << "the first entry is the end";
    EXPECT_EQ(frame()->GetEquationHistoryCurrentMarker(), 0);
    EXPECT_EQ(frame()->MoveForwardInEquationHistory(), Sym("inflow"));

    frame()->ClearEquationHistory();
    EXPECT_FALSE(frame()->CanMoveBackInEquationHistory()) << "nothing to go back to once cleared";
    EXPECT_FALSE(frame()->CanMoveForwardInEquationHistory());
    for (uint32_t s = 1; s <= 21; s++) frame()->AddToEquationHistory(s * 10);
    EXPECT_EQ(frame()->GetEquationHistoryCount(), 20);
    EXPECT_EQ(frame()->GetEquationHistoryEntry(0), 20u) << "the oldest went";
    EXPECT_EQ(frame()->GetEquationHistoryEntry(20), 0u);
}

TEST_F(EquationEditor, EscapeSavesAndClosesAndRefusedVariablesLeaveTheEditorAlone)
{
    ASSERT_EQ(Open("inflow rate"), 0);
    Text()->SetText(wxS("7"));
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Text());
    Editor()->ProcessWindowEvent(escape);
    run_pending_events();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Equation("inflow rate"), Compact("inflow rate = 7"));

    // Time is no variable an editor may change: refused with a message, nothing opened
    hook.messages.clear();
    ASSERT_EQ(Open("inflow"), 0);
    EXPECT_EQ(frame()->EditVariableEquation(Sym("Time"), -1, 0), 16);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_NE(hook.messages[0].Find(wxS("Time")), wxNOT_FOUND);
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), Sym("inflow"));
    EXPECT_EQ(frame()->EditVariableEquation(0, -1, 0), 16);
}

// A variable not yet written, as in a model being typed: the check when the editor closes
// lists it in the syntax-error pane and says nothing on standard error.
TEST_F(EquationEditor, TheCheckAfterAnEditKeepsItsErrorsInThePane)
{
    close_shown_model();
    std::ifstream in(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string written = "\ninflow = inflow rate\n";
    ASSERT_NE(text.find(written), std::string::npos);
    text.replace(text.find(written), written.size(), "\ninflow = A FUNCTION OF(inflow rate)\n");
    const std::string typed = folder.file("typed.mdl");
    std::ofstream(typed) << text;
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(typed.c_str())));
    run_pending_events();
    ASSERT_EQ(Open("inflow rate"), 0);
    Text()->SetText(wxS("6"));
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Text());
    testing::internal::CaptureStderr();
    Editor()->ProcessWindowEvent(escape);
    run_pending_events();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_EQ(said.find("has no equation"), std::string::npos) << said;
    EXPECT_EQ(said.find("ERROR:"), std::string::npos) << said;
    ASSERT_NE(frame()->GetSyntaxErrorPanel(), nullptr);
    EXPECT_GE(frame()->GetSyntaxErrorPanel()->GetErrorCount(), 1) << "the pane lists inflow rate";
}

// A unit is no variable: any unit name is typed, checked and saved, and the units box of
// the next variable offers it.
TEST_F(EquationEditor, UnitsTheModelHasNotUsedYetAreTypedCheckedAndOfferedAfterwards)
{
    const wxString units[] = {wxS("person"), wxS("person/Year"), wxS("1/Year"), wxS("Year")};
    for (const wxString &unit : units) {
        SCOPED_TRACE(unit.utf8_string());
        ASSERT_EQ(Open("transfer fraction"), 0);
        Editor()->GetVariableNamePanel()->GetUnitsBox()->SetValue(unit);
        hook.messages.clear();
        EXPECT_LT(Editor()->CheckEquation(-1), 1000) << "the check reads the units typed";
        EXPECT_EQ(Editor()->SaveEquationToModel(), 1);
        EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
        EXPECT_FALSE(Page(0)->IsCheckErrorShown());
        EXPECT_EQ(Units("transfer fraction"), unit.utf8_string());
        ASSERT_EQ(Open("inflow"), 0);
        EXPECT_NE(Editor()->GetVariableNamePanel()->GetUnitsBox()->FindString(unit, true), wxNOT_FOUND);
    }
    // the check reads the units as typed: a units text that does not parse fails it
    ASSERT_EQ(Open("transfer fraction"), 0);
    Editor()->GetVariableNamePanel()->GetUnitsBox()->SetValue(wxS("person/"));
    EXPECT_GE(Editor()->CheckEquation(-1), 1000);
    EXPECT_TRUE(Page(0)->IsCheckErrorShown());
    // Escape typed in the units box saves and closes, as anywhere in the pane
    wxComboBox *box = Editor()->GetVariableNamePanel()->GetUnitsBox();
    box->SetValue(wxS("1/Minute"));
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(box);
    box->ProcessWindowEvent(escape);
    run_pending_events();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Units("transfer fraction"), "1/Minute");
}

// An edit the parser refuses stays where it was typed: Escape and the close box keep the
// pane open with the text and the message on its page; once corrected, Escape closes it.
TEST_F(EquationEditor, ARefusedEditKeepsThePaneOpenWithItsText)
{
    struct row {
        int n;
        const char *units, *equation;
        bool closeBox;
    } rows[] = {
        {1, "1/Minute/", "0.1", false},                     // a units text that does not parse
        {2, "1/Minute", "Water in Tank * * 2", false},      // an equation that does not parse
        {3, "1/Minute", "Water in Tank * no such name", true},  // a name the model lacks
        {4, "1/Minute/", "0.1", true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        ASSERT_EQ(Open("transfer fraction"), 0);
        Editor()->GetVariableNamePanel()->GetUnitsBox()->SetValue(wxString::FromUTF8(r.units));
        Text()->SetText(wxString::FromUTF8(r.equation));
        if (r.closeBox) {
            wxAuiManager *manager = wxAuiManager::GetManager(frame());
            ASSERT_NE(manager, nullptr);
            wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
            close.SetManager(manager);
            close.SetPane(&manager->GetPane(Editor()));
            frame()->ProcessWindowEvent(close);
        } else {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(Text());
            Text()->GetParent()->ProcessWindowEvent(escape);
        }
        run_pending_events();
        ASSERT_NE(Editor(), nullptr) << "the pane closed on a refused edit";
        EXPECT_EQ(Text()->GetText(), wxString::FromUTF8(r.equation));
        EXPECT_EQ(Editor()->GetUnits(), wxString::FromUTF8(r.units));
        EXPECT_TRUE(Page(0)->IsCheckErrorShown());
        EXPECT_EQ(Equation("transfer fraction"), Compact("transfer fraction = 0.1")) << "the model keeps what it had";
        EXPECT_EQ(Units("transfer fraction"), "1/Minute");
        // corrected, the same key closes the pane
        Editor()->GetVariableNamePanel()->GetUnitsBox()->SetValue(wxS("1/Minute"));
        Text()->SetText(wxS("0.2"));
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(Text());
        Text()->GetParent()->ProcessWindowEvent(escape);
        run_pending_events();
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(Equation("transfer fraction"), Compact("transfer fraction = 0.2"));
        frame()->EditVariableEquation(Sym("transfer fraction"), -1, 0);
        Text()->SetText(wxS("0.1"));
        ASSERT_TRUE(frame()->CloseEquationEditorPanel(false));
    }
}

// Model > Check Model checks the text the open editor shows: a correct edit goes into the
// model first; one the parser refuses is named, with the parser's reason, in place of "no
// errors", and the model keeps what it had.
TEST_F(EquationEditor, CheckModelTakesTheEditorsTextOrSaysItWasNotTaken)
{
    ASSERT_EQ(Open("transfer fraction"), 0);
    Text()->SetText(wxS("Water in Tank * * 2"));
    hook.messages.clear();
    Command(id_check_model);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_TRUE(hook.messages[0].StartsWith(wxS("The equation editor holds an edit of transfer fraction that is not "
                                                "in the model: ")))
        << hook.messages[0];
    EXPECT_EQ(Equation("transfer fraction"), Compact("transfer fraction = 0.1"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Text()->GetText(), wxS("Water in Tank * * 2")) << "the edit stays to be corrected";

    Text()->SetText(wxS("0.25"));
    hook.messages.clear();
    Command(id_check_model);
    EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];  // the model's notes go to the pane
    EXPECT_EQ(Equation("transfer fraction"), Compact("transfer fraction = 0.25")) << "the check took the edit";
    Text()->SetText(wxS("0.1"));
    ASSERT_TRUE(frame()->CloseEquationEditorPanel(false));
}

// The completion list is Escape's first: it alone closes, and the pane stays; the list
// also goes when the field loses the focus.
TEST_F(EquationEditor, TheCompletionListClosesAloneOnEscapeAndWhenTheFocusLeaves)
{
    ASSERT_EQ(Open("transfer"), 0);
    wxStyledTextCtrl *text = Text();
    text->SetText(wxS("IN"));
    text->GotoPos(2);
    text->AutoCompShow(2, wxS("INITIAL;INTEG;INTEGER"));
    ASSERT_TRUE(text->AutoCompActive());
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(text);
    text->GetParent()->ProcessWindowEvent(escape);
    run_pending_events();
    ASSERT_NE(Editor(), nullptr) << "Escape closed the pane under the list";
    EXPECT_FALSE(text->AutoCompActive());
    EXPECT_EQ(Text()->GetText(), wxS("IN"));

    text->AutoCompShow(2, wxS("INITIAL;INTEG;INTEGER"));
    ASSERT_TRUE(text->AutoCompActive());
    wxFocusEvent leave(wxEVT_KILL_FOCUS, text->GetId());
    leave.SetEventObject(text);
    text->ProcessWindowEvent(leave);
    EXPECT_FALSE(text->AutoCompActive());
    Text()->SetText(wxS("Water in Tank * transfer fraction"));
}

TEST_F(EquationEditor, TheErrorListTheContextMenuAndTheEngineOpenVariablesToo)
{
    int points = Points();
    frame()->EditEquationFromErrorList(12, Sym("inflow"));
    run_pending_events();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), Sym("inflow"));

    // the text's context menu item asks the page, which opens after the menu's event
    Page(0)->EditVariableEquation(Sym("transfer"));
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), Sym("inflow"));
    run_pending_events();
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), Sym("transfer"));

    // the engine asks from a worker, which waits until the variable is shown
    std::atomic<int> result{-1};
    model_hnd model = frame()->GetModel();
    uint32_t total = Sym("total water");
    std::thread worker([&] { result = edit_variable_equation(model, total); });
    for (int i = 0; i < 1000 && result < 0; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Editor()->GetSymbolTableIndex(), total);
    EXPECT_EQ(edit_variable_equation(nullptr, total), 16);
    EXPECT_EQ(Points(), points) << "opening records no undo point";
}

TEST_F(EquationEditor, SavingTheModelTakesTheShownVariableAndEditKeysStayInTheText)
{
    ASSERT_EQ(Open("transfer fraction"), 0);
    Text()->SetText(wxS("0.2"));
    ASSERT_TRUE(frame()->SaveModel(false));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string saved = Compact(text.str());
    std::erase(saved, '\t');
    std::erase(saved, '\n');
    EXPECT_NE(saved.find("transferfraction=0.2~1/Minute"), std::string::npos);
    // the saved text is no edit any more: storing it again records nothing, so closing the
    // editor or the model after Ctrl+S finds nothing to save
    EXPECT_FALSE(frame()->IsModified());
    int points = Points();
    EXPECT_EQ(Editor()->SaveEquationToModel(), 1);
    EXPECT_EQ(Points(), points);
    EXPECT_FALSE(frame()->IsModified());

    // the range page's boxes mark kind 1 and reach the symbol with the next save
    wxPelgorEquationEditor_Simulation *range = Editor()->GetSimulationPanel();
    ASSERT_NE(range, nullptr);
    range->GetConstantMinimumBox()->SetValue(wxS("0"));
    range->GetConstantMaximumBox()->SetValue(wxS("1"));
    EXPECT_EQ(Head()->header_changed, 1);
    EXPECT_EQ(Editor()->SaveEquationToModel(), 1);
    const tag_sym_entry *entry = sym_entry(frame()->GetModel(), Sym("transfer fraction"));
    EXPECT_EQ(entry->range_min, 0.0f);
    EXPECT_EQ(entry->range_max, 1.0f);

    // with the text focused, Select All selects the text and leaves the sketch alone
    frame()->GetSketchPanel()->SelectionClear();
    Text()->SetFocus();
    run_pending_events();
    if (wxWindow::FindFocus() != Text()) GTEST_SKIP() << "the focus cannot be moved here";
    Command(id_select_all);
    EXPECT_EQ(Text()->GetSelectedText(), wxS("0.2"));
    EXPECT_TRUE(frame()->GetSketchPanel()->GetSelection().empty());
}

TEST_F(EquationEditor, ScreenshotOfTheEditor)
{
    ASSERT_EQ(Open("Water in Tank"), 0);
    // without a window manager nothing keeps the floating pane above the main window
    // once that one is raised: it is brought to the front for the picture
    run_pending_events();
    wxGetTopLevelParent(Editor())->Raise();
    for (int i = 0; i < 40; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/equation_editor.png' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), -1);
}

}  // namespace
