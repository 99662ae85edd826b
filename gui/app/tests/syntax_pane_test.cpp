// The syntax-error pane inside the running program (under a private X server): Check
// Model lists the same messages as pelgor-cli check, the error-list tool shows and hides
// the pane, and records from a worker all reach the list while it refreshes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/error_record.h"
#include "gui/app_support/message_report.h"
#include "gui/test_support/program_test_support.h"
#include "gui/equations/wxPelgorSyntaxErrorList.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/equations/wxPelgorEquationEditor_EquationDefinition.h"
#include "gui/equations/wxPelgorEquationEditor_EquationPanel.h"
#include "gui/equations/wxPelgorEquationEditor_TextControl.h"
#include "gui/equations/wxPelgorSyntaxErrorListModel.h"
#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "gui/equations/wxPelgorSyntaxErrorPanel.h"
#include "gui/equations/wxPelgorSyntaxErrorPanelSettings.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace program_test;

// A line without its blanks: the command line pads prefixes to a column (except those
// longer than it), the list keeps prefix and message apart.
std::string without_blanks(const std::string &line)
{
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') out += c;
    return out;
}

// The messages pelgor-cli check prints for the model, one entry per line, its own closing
// line left out.
std::vector<std::string> cli_messages(const std::string &model)
{
    // one file per process: ctest and the shuffled whole runs start this program at once
    std::string err = testing::TempDir() + "/cli_check_" + std::to_string(getpid()) + ".txt";
    std::string command = std::string(PELGOR_CLI) + " check '" + model + "' 2>'" + err + "' >/dev/null";
    EXPECT_NE(std::system(command.c_str()), -1);
    std::ifstream in(err);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find(model) != std::string::npos) continue;
        if (!without_blanks(line).empty()) lines.push_back(without_blanks(line));
    }
    in.close();
    std::remove(err.c_str());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The list's committed records in the same form: a first line with its prefix, each
// continuation line on its own.
std::vector<std::string> listed_messages(const wxPelgorSyntaxErrorList *list)
{
    std::vector<std::string> lines;
    for (const PELGOR_ERROR_STRUCT &record : list->GetStore().Errors()) {
        lines.push_back(without_blanks(record.prefix + " " + record.message));
        for (const PELGOR_ERROR_STRUCT &child : record.children) lines.push_back(without_blanks(child.message));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The screen as a person sees it, once the window has painted, into the build folder.
void save_screen_shot(const char *name)
{
    for (int i = 0; i < 20; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(20);
    }
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/" + name + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), -1);
}

class SyntaxPane : public testing::Test {
protected:
    // Opens a copy of the fixture.
    void Open(const char *model)
    {
        path = folder.file(model);
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/" + model, path));
    }
    void TearDown() override { close_shown_model(); }
    wxPelgorSyntaxErrorList *List() { return frame()->GetSyntaxErrorPanel()->GetErrorList(); }
    test_support::temp_folder folder{"syntax_pane"};
    std::string path;
};
}  // namespace

TEST_F(SyntaxPane, CheckModelListsWhatTheCommandLineCheckReports)
{
    const char *models[] = {"check_order_loops.mdl", "check_order_sections.mdl", "check_refused.mdl",
                            "check_slots_ranges.mdl", "check_subscripted.mdl", "check_kinds.mdl"};
    for (const char *model : models) {
        Open(model);
        frame()->ShowSyntaxErrorPane(false);
        wxCommandEvent check(wxEVT_MENU, id_check_model);  // Model > Check Model
        frame()->ProcessWindowEvent(check);
        std::vector<std::string> expected = cli_messages(path);
        ASSERT_FALSE(expected.empty()) << model;
        EXPECT_EQ(listed_messages(List()), expected) << model;
        EXPECT_TRUE(frame()->IsSyntaxErrorPaneShown()) << model << ": a check with messages shows the pane";
        EXPECT_EQ(List()->GetModel()->GetCount(), List()->GetStore().Errors().size()) << model;
        if (std::string(model) == "check_order_loops.mdl") save_screen_shot("syntax_pane_loops.png");
        if (std::string(model) == "check_slots_ranges.mdl") save_screen_shot("syntax_pane_ranges.png");
    }
    // a continuation row stands under its record, numbered only at the top level
    Open("check_order_loops.mdl");
    frame()->CheckModel(true, true);
    wxPelgorSyntaxErrorListModel *model = List()->GetModel();
    wxDataViewItemArray rows;
    ASSERT_EQ(model->GetChildren(wxDataViewItem(), rows), 1u);
    wxDataViewItemArray children;
    ASSERT_EQ(model->GetChildren(rows[0], children), 2u);
    EXPECT_EQ(model->GetParent(children[1]), rows[0]);
    EXPECT_FALSE(model->GetParent(rows[0]).IsOk());
    wxVariant number;
    model->GetValue(number, children[1], 0);
    EXPECT_EQ(number.GetString(), wxString());
    model->GetValue(number, rows[0], 0);
    EXPECT_EQ(number.GetString(), wxS("1"));
    // copy: the record with its joined continuations, then each continuation on its own
    List()->GetDataView()->Select(rows[0]);
    wxString copied = List()->GetErrorListText();
    EXPECT_EQ(copied.Freq(wxS('\n')), 3) << copied;
    EXPECT_TRUE(copied.StartsWith(wxS("Line "))) << copied;
    EXPECT_NE(copied.Find(wxS(" : SIMULTANEOUS: : ")), wxNOT_FOUND) << copied;
}

TEST_F(SyntaxPane, CategoryFiltersAndCountsFollowTheBoxes)
{
    Open("check_order_sections.mdl");
    frame()->CheckModel(true, true);
    wxPelgorSyntaxErrorList *list = List();
    wxCheckBox *notes = list->m_boxes[10], *problems = list->m_boxes[9], *syntax = list->m_boxes[1];
    EXPECT_EQ(notes->GetLabel(), wxS("NOTE:(2)"));
    EXPECT_EQ(problems->GetLabel(), wxS("PROBLEM:(1)"));
    EXPECT_EQ(syntax->GetLabel(), wxS("SYNTAX:(0)"));
    EXPECT_FALSE(syntax->IsEnabled()) << "a kind with nothing listed cannot be chosen";
    EXPECT_EQ(list->GetModel()->GetCount(), 3u);
    notes->SetValue(false);
    list->PopulateErrorList(notes);
    EXPECT_EQ(list->GetModel()->GetCount(), 1u) << "the notes are hidden";
    EXPECT_EQ(notes->GetLabel(), wxS("NOTE:(2)")) << "a hidden kind still counts";
    list->PopulateErrorList(nullptr);
    for (wxCheckBox *box : list->m_boxes) box->SetValue(true);
    list->PopulateErrorList(nullptr);
    EXPECT_EQ(list->GetModel()->GetCount(), 3u);
}

TEST_F(SyntaxPane, ErrorListToolShowsAndHidesThePane)
{
    Open("check_refused.mdl");
    frame()->ShowSyntaxErrorPane(false);
    wxCommandEvent tool(wxEVT_MENU, id_error_list);
    frame()->ProcessWindowEvent(tool);
    EXPECT_TRUE(frame()->IsSyntaxErrorPaneShown());
    EXPECT_EQ(frame()->GetSyntaxErrorPanel()->GetErrorCount(), 2) << "showing the pane checks the model";
    frame()->ProcessWindowEvent(tool);
    EXPECT_FALSE(frame()->IsSyntaxErrorPaneShown());
}

TEST_F(SyntaxPane, ADoubleClickOnARowOpensItsVariable)
{
    wxDataViewItem row;
    uint32_t symbol = 0;
    for (const char *name : {"check_refused.mdl", "check_kinds.mdl", "check_order_loops.mdl"}) {
        Open(name);
        frame()->CheckModel(true, true);
        wxDataViewItemArray rows;
        List()->GetModel()->GetChildren(wxDataViewItem(), rows);
        for (const wxDataViewItem &item : rows) {
            const PELGOR_ERROR_STRUCT *record = wxPelgorSyntaxErrorListModel::RecordOf(item);
            if (!symbol && record && sym_entry(frame()->GetModel(), record->symbol)) {
                row = item;
                symbol = record->symbol;
            }
        }
        if (symbol) break;
    }
    wxDataViewCtrl *view = List()->GetDataView();
    ASSERT_NE(symbol, 0u) << "a row names a variable";
    wxDataViewEvent activate(wxEVT_DATAVIEW_ITEM_ACTIVATED, view, row);
    view->ProcessWindowEvent(activate);
    run_pending_events();
    ASSERT_NE(frame()->GetEquationEditor(), nullptr);
    EXPECT_EQ(frame()->GetEquationEditor()->GetSymbolTableIndex(), symbol);
    frame()->CloseEquationEditorPanel(false);
}

// A model kept in spite of a syntax error: the question names the variable and line, Check
// Model lists the error as a syntax error at them, and a double click on its row opens the
// variable in the editor with its text as written, the message on its page and the caret
// where the text stops parsing.
TEST_F(SyntaxPane, AKeptSyntaxErrorIsListedAtItsVariableAndOpensWhereItStands)
{
    message_box_answers questions(wxID_YES);
    path = folder.file("kept.mdl");
    std::ofstream(path) << "{UTF-8}\na = 1\n\t~\tperson\n\t~\t\t|\n\nb = a + * 2\n\t~\tperson\n\t~\t\t|\n\n"
                           "INITIAL TIME = 0 ~ Year ~|\nFINAL TIME = 10 ~ Year ~|\nTIME STEP = 1 ~ Year ~|\n"
                           "SAVEPER = TIME STEP ~ Year ~|\n";
    close_shown_model();
    questions.Register();
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    questions.Unregister();
    message_report_take();
    run_pending_events();
    ASSERT_EQ(questions.messages.size(), 1u);
    EXPECT_NE(questions.messages[0].Find(wxS("the first is in b (line 6). Keep it anyway?")), wxNOT_FOUND)
        << questions.messages[0];

    wxCommandEvent check(wxEVT_MENU, id_check_model);  // Model > Check Model
    frame()->ProcessWindowEvent(check);
    EXPECT_TRUE(frame()->IsSyntaxErrorPaneShown());
    EXPECT_EQ(List()->m_boxes[1]->GetLabel(), wxS("SYNTAX:(1)"));
    std::string b_name = "b";
    uint32_t b = find_symbol(frame()->GetModel(), b_name.data(), 0);
    ASSERT_NE(b, 0u) << "the variable whose text did not parse is kept";
    wxDataViewItem row;
    wxDataViewItemArray rows;
    List()->GetModel()->GetChildren(wxDataViewItem(), rows);
    for (const wxDataViewItem &item : rows) {
        const PELGOR_ERROR_STRUCT *record = wxPelgorSyntaxErrorListModel::RecordOf(item);
        if (record && record->prefix == wxS("SYNTAX:")) {
            row = item;
            EXPECT_EQ(record->symbol, b);
            EXPECT_EQ(record->line_number, 6u);
            EXPECT_NE(record->message.find("The equation of b in line 6 did not parse"), std::string::npos) << record->message;
        }
    }
    ASSERT_TRUE(row.IsOk()) << "no syntax error listed";
    save_screen_shot("syntax_pane_kept_error.png");

    wxDataViewCtrl *view = List()->GetDataView();
    wxDataViewEvent activate(wxEVT_DATAVIEW_ITEM_ACTIVATED, view, row);
    view->ProcessWindowEvent(activate);
    run_pending_events();
    wxPelgorEquationEditor *editor = frame()->GetEquationEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetSymbolTableIndex(), b);
    wxPelgorEquationEditor_EquationDefinition *page = editor->GetEquationPanel()->GetPage(0);
    ASSERT_NE(page, nullptr);
    wxStyledTextCtrl *text = page->GetEquation1Control()->GetTextControl();
    EXPECT_EQ(text->GetText(), wxS("a + * 2"));
    EXPECT_EQ(editor->GetUnits(), wxS("person"));
    EXPECT_TRUE(page->IsCheckErrorShown());
    EXPECT_GE(text->GetCurrentPos(), 4) << "the caret stands at the second operator";
    EXPECT_LE(text->GetCurrentPos(), 5);
    save_screen_shot("syntax_pane_kept_error_editor.png");
    frame()->CloseEquationEditorPanel(false);
}

// Records reported on a worker go through the application's queue; the main thread moves
// them in at idle time while the list is refreshed: every one arrives and nobody waits on
// the other for good.
TEST_F(SyntaxPane, RecordsFromAWorkerAllArriveAmidRefreshes)
{
    Open("check_refused.mdl");
    frame()->CheckModel(true, false);
    List()->ClearErrorList();
    frame()->ShowSyntaxErrorPane(true);
    constexpr int n_records = 10000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < n_records; i++)
            error_list_report_writer(0, i % 7 == 0 ? 1 : 22, "SYNTAX:", ("worker message " + std::to_string(i)).c_str());
        done = true;
    });
    int refreshes = 0;
    for (int spin = 0; spin < 20000; spin++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (spin % 5 == 0) {
            List()->RefreshErrorList();
            refreshes++;
        }
        if (done && program_error_records().size() == 0) break;
        wxMilliSleep(1);
    }
    worker.join();
    run_pending_events();
    size_t committed = 0;
    for (const PELGOR_ERROR_STRUCT &record : List()->GetStore().Errors()) committed += 1 + record.children.size();
    EXPECT_EQ(committed, static_cast<size_t>(n_records));
    EXPECT_EQ(List()->GetModel()->GetCount(), 50u) << "the show limit holds";
    EXPECT_GT(refreshes, 0);
    EXPECT_FALSE(frame()->IsErrorListBlinking()) << "the pane was shown: nothing to draw attention to";
    save_screen_shot("syntax_pane_worker.png");
}

// Records that arrive while the pane is hidden make the error-list tool blink until the
// tool shows the pane.
TEST_F(SyntaxPane, UnseenRecordsMakeTheToolBlink)
{
    Open("check_refused.mdl");
    frame()->CheckModel(true, false);
    frame()->ShowSyntaxErrorPane(false);
    error_list_report_writer(0, 22, "SYNTAX:", "unseen");
    run_pending_events();
    EXPECT_TRUE(frame()->IsErrorListBlinking());
    wxCommandEvent tool(wxEVT_MENU, id_error_list);
    frame()->ProcessWindowEvent(tool);
    EXPECT_FALSE(frame()->IsErrorListBlinking());
}

// Fix usage flags toggles the supplementary flag of each variable a note names, the same
// variable twice leaves it as it was; the change is one undo point.
TEST_F(SyntaxPane, FixUsageFlagsTogglesTheNotedVariablesOnce)
{
    Open("check_order_sections.mdl");
    frame()->CheckModel(true, true);
    wxPelgorSyntaxErrorList *list = List();
    std::vector<uint32_t> noted;
    for (const PELGOR_ERROR_STRUCT &record : list->GetStore().Errors())
        if (record.kind == 2) noted.push_back(record.symbol);
    ASSERT_EQ(noted.size(), 2u);
    model_hnd model = frame()->GetModel();
    for (uint32_t sym : noted) ASSERT_FALSE(sym_entry(model, sym)->flags & sym_flag_supplementary);
    int points = frame()->GetUndoPoints().Count();
    wxCommandEvent fix(wxEVT_TOOL, wxPelgorSyntaxErrorList::id_fix_usage_flags);
    list->ProcessWindowEvent(fix);
    model = frame()->GetModel();
    for (uint32_t sym : noted) EXPECT_TRUE(sym_entry(model, sym)->flags & sym_flag_supplementary);
    EXPECT_EQ(frame()->GetUndoPoints().Count(), points + 1);
    EXPECT_TRUE(frame()->IsModified());
}

// The settings dialog edits the four start-up bytes: with nothing stored every kind is
// shown; a cleared category sets its bit; no stored show limit selects nothing and is
// stored back as such.
TEST_F(SyntaxPane, SettingsDialogStoresTheStartupBytes)
{
    const uint8_t *fields = session_preferences().syntax_panel_startup;
    for (size_t i = 0; i < 4; i++) set_preference(&tag_engine_preferences::syntax_panel_startup, i, 0);
    {
        wxPelgorSyntaxErrorPanelSettings dialog(frame());
        EXPECT_FALSE(dialog.GetStartupCheckBox()->GetValue());
        EXPECT_EQ(dialog.GetShowLimitChoice()->GetSelection(), 0);
        for (wxCheckBox *box : dialog.m_boxes) EXPECT_TRUE(box->GetValue());
        dialog.GetStartupCheckBox()->SetValue(true);
        dialog.m_boxes[7]->SetValue(false);
        dialog.m_boxes[11]->SetValue(false);
        dialog.GetShowLimitChoice()->SetSelection(4);
        dialog.StoreValues();
        dialog.Show();
        save_screen_shot("syntax_pane_settings.png");
    }
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], 4);
    EXPECT_EQ(fields[2], 128);
    EXPECT_EQ(fields[3], 8);
    set_preference(&tag_engine_preferences::syntax_panel_startup, 1, 255);
    {
        wxPelgorSyntaxErrorPanelSettings dialog(frame());
        EXPECT_EQ(dialog.GetShowLimitChoice()->GetSelection(), wxNOT_FOUND);
        EXPECT_FALSE(dialog.m_boxes[7]->GetValue());
        dialog.StoreValues();
    }
    EXPECT_EQ(fields[1], 255);
}
