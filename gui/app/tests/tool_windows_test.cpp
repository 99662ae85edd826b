// The analysis tool windows in the running program under a private X server: the Table and
// Runs Compare option dialogs against the tool records they write, the tool-name panel, the
// question dialog, the reorderable tree control's drags, the toolbar editor with its Save
// and the bar after a restart, the options road of the bar's menu, and Trovent trees of a
// fixture model. Dialogs run modally and are worked by timers, as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app/tests/user_actions.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/tool_set_file.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/analysis_tool_options.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/tool_windows/tool_option_support.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorQuestionDialog.h"
#include "gui/tool_windows/wxPelgorRunsCompareOptions.h"
#include "gui/tool_windows/wxPelgorTableOptions.h"
#include "gui/tool_windows/wxPelgorTextEditorOptions.h"
#include "gui/tool_windows/wxPelgorToolBarEditor.h"
#include "gui/tool_windows/wxPelgorTreeControl.h"
#include "gui/tool_windows/wxPelgorTroventTree.h"
#include "gui/tool_windows/wxPelgorTroventTreePane.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptions.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

namespace {

using namespace sketch_window_test;

// Shows dialog modally; act runs inside the modal loop and must end it.
int run_modal(wxDialog &dialog, const std::function<void()> &act)
{
    program_test::after_timer timer(act);
    timer.StartOnce(50);
    return dialog.ShowModal();
}

void save_shot(wxWindow *window, const char *name)
{
    window->Raise();
    window->Update();
    for (int i = 0; i < 100 && !window->IsShownOnScreen(); i++) {
        pump_events();
        wxMilliSleep(20);
    }
    pump_events();
    wxMilliSleep(300);
    pump_events();
    std::string path = std::string(PELGOR_SHOT_DIR) + "/toolwin-" + name + ".png";
    std::string command = "import -window root " + path + " 2>/dev/null";
    EXPECT_EQ(system(command.c_str()), 0) << path;
}

const tag_tool_type *type_named(const char *name) { return find_analysis_tool_type(name); }

// A tool of the engine's kind defaults, freed with the fixture.
class ToolOptions : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (tool_hnd t : tools) tool_free(t);
    }
    tool_hnd make(const char *type, const char *name)
    {
        tool_hnd t = tool_new(type_named(type), name);
        tools.push_back(t);
        return t;
    }
    std::vector<tool_hnd> tools;
};

TEST_F(ToolOptions, TableDialogShowsAndStoresTheOptionBlock)
{
    tool_hnd tool = make("Table", "Table");
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    s->label_width = 30;
    s->value_width = 20;
    s->relative_tolerance = static_cast<float>(missing_value);
    s->absolute_tolerance = 0.5f;
    s->variable_choice = 2;  // not among the choice's codes
    s->stat_time_choice = 3;
    s->array_layout = 1;
    s->stat_time = 12.5f;
    s->kind_filter[7] = 1;  // a filter the dialog does not show
    tool_record(tool)->auto_flag = 1;

    wxPelgorTableOptions dialog(tool, program_test::frame());
    wxPelgorTableOptions::tag_controls c = dialog.Controls();
    EXPECT_TRUE(c.firstDefault->GetValue());
    EXPECT_EQ(c.firstWidth->GetValue(), wxString());
    EXPECT_FALSE(c.widthDefault->GetValue());
    EXPECT_EQ(c.width->GetValue(), wxS("20"));
    EXPECT_TRUE(c.width->IsEnabled());
    EXPECT_EQ(c.relative->GetValue(), wxString()) << "the missing value shows nothing";
    EXPECT_EQ(c.absolute->GetValue(), wxS("0.5"));
    EXPECT_EQ(c.selection->GetSelection(), 0);
    EXPECT_TRUE(c.time->IsEnabled()) << "at-time kind 3 with the box on";
    EXPECT_FALSE(c.format->IsShown()) << "the engine's number format hides the format row";
    EXPECT_TRUE(c.namePanel->GetAutoBox()->GetValue());
    c.more->Expand();
    dialog.Fit();
    dialog.Show();
    save_shot(&dialog, "table-options");
    dialog.Hide();

    int result = run_modal(dialog, [&] {
        tick(c.atTimeBox, false);
        EXPECT_FALSE(c.atTime->IsEnabled());
        EXPECT_FALSE(c.time->IsEnabled());
        tick(c.atTimeBox, true);
        choose(c.numberFormat, 1);
        EXPECT_TRUE(c.format->IsShown() && c.format->IsEnabled());
        choose(c.numberFormat, 0);
        c.format->SetValue(wxS("%10.3fXY"));  // the field takes 8 characters
        click(c.ok);
    });
    EXPECT_EQ(result, wxID_OK);
    s = static_cast<tag_table_settings *>(tool_settings(tool));
    EXPECT_EQ(s->label_width, 0) << "the default box stores 0";
    EXPECT_EQ(s->value_width, 20);
    EXPECT_EQ(s->relative_tolerance, static_cast<float>(missing_value)) << "an empty text keeps the value";
    EXPECT_FLOAT_EQ(s->absolute_tolerance, 0.5f);
    EXPECT_EQ(static_cast<int8_t>(s->variable_choice), -1) << "code 2 showed the first entry";
    EXPECT_FLOAT_EQ(s->stat_time, 12.5f);
    EXPECT_EQ(s->kind_filter[7], 1) << "a filter the dialog does not show is kept";
    EXPECT_STREQ(s->number_format, "%10.3fX") << "stored though hidden, cut to the record's 7 characters";
    EXPECT_EQ(tool_record(tool)->auto_flag, 1);
}

TEST_F(ToolOptions, TableFontDefaultBoxWinsAndALongerNameMovesTheBlock)
{
    tool_hnd tool = make("Table", "T");
    wxPelgorTableOptions dialog(tool, program_test::frame());
    wxPelgorTableOptions::tag_controls c = dialog.Controls();
    EXPECT_TRUE(c.defaultFont->GetValue());
    EXPECT_FALSE(c.fontButton->IsEnabled());
    const std::string long_name(600, 'n');
    int result = run_modal(dialog, [&] {
        tick(c.defaultFont, false);
        EXPECT_TRUE(c.fontButton->IsEnabled());
        dialog.WorkingFont().size = 31;  // as the font dialog would leave it
        tick(c.defaultFont, true);
        tick(c.transposed, true);
        c.namePanel->GetNameField()->SetValue(wxString::FromUTF8(long_name));
        click(c.ok);
    });
    EXPECT_EQ(result, wxID_OK);
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    EXPECT_TRUE(is_default_tool_font(s->table_font));
    EXPECT_EQ(s->follow_rows, 1) << "written into the moved block";
    EXPECT_EQ(tool_name(tool), long_name);
    EXPECT_EQ(tool_record(tool)->icon, tool_settings_icon(tool_kind_table, s)) << "the transposed icon";
}

TEST_F(ToolOptions, CancelAndAnEmptiedNameChangeNothing)
{
    tool_hnd tool = make("Table", "Kept");
    auto before = *static_cast<tag_table_settings *>(tool_settings(tool));
    wxPelgorTableOptions dialog(tool, program_test::frame());
    wxPelgorTableOptions::tag_controls c = dialog.Controls();
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            tick(c.transposed, true);
                            c.namePanel->GetNameField()->SetValue(wxS("Other"));
                            click(c.cancel);
                        }),
              wxID_CANCEL);
    EXPECT_EQ(memcmp(&before, tool_settings(tool), sizeof before), 0);
    EXPECT_STREQ(tool_name(tool), "Kept");

    wxPelgorTableOptions again(tool, program_test::frame());
    c = again.Controls();
    run_modal(again, [&] {
        c.namePanel->GetNameField()->SetValue(wxString());
        click(c.ok);
    });
    EXPECT_STREQ(tool_name(tool), "Kept") << "an empty name keeps the old one";
}

TEST_F(ToolOptions, RunsCompareDialog)
{
    tool_hnd tool = make("Runs Compare", "Compare");
    auto *s = static_cast<tag_compare_settings *>(tool_settings(tool));
    s->font = default_tool_font();
    s->font.colour ^= 1;  // one byte differs
    s->rel_tolerance = 0.25f;
    tool_record(tool)->auto_flag = 1;
    const tag_compare_settings before = *s;

    wxPelgorRunsCompareOptions cancelled(tool, program_test::frame());
    wxPelgorRunsCompareOptions::tag_controls c = cancelled.Controls();
    EXPECT_FALSE(c.defaultFont->GetValue());
    EXPECT_TRUE(c.fontButton->IsEnabled());
    EXPECT_TRUE(c.kinds[0]->GetValue()) << "constants";
    EXPECT_FALSE(c.kinds[2]->GetValue()) << "levels";
    EXPECT_EQ(run_modal(cancelled,
                        [&] {
                            tick(c.kinds[2], true);
                            c.relative->SetValue(wxS("0.5"));
                            tick(c.defaultFont, true);
                            click(c.cancel);
                        }),
              wxID_CANCEL);
    EXPECT_EQ(memcmp(&before, tool_settings(tool), sizeof before), 0);

    wxPelgorRunsCompareOptions dialog(tool, program_test::frame());
    c = dialog.Controls();
    dialog.Show();
    save_shot(&dialog, "runs-compare-options");
    dialog.Hide();
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            tick(c.kinds[2], true);   // levels
                            tick(c.kinds[5], true);   // game inputs
                            c.relative->SetValue(wxS("x"));
                            c.absolute->SetValue(wxS("0.001"));
                            dialog.WorkingFont().size = 30;
                            tick(c.defaultFont, true);
                            click(c.ok);
                        }),
              wxID_OK);
    s = static_cast<tag_compare_settings *>(tool_settings(tool));
    EXPECT_EQ(s->classes[0], 1);
    EXPECT_EQ(s->game_inputs, 1);
    EXPECT_FLOAT_EQ(s->rel_tolerance, 0.25f) << "a text that is no number keeps the tolerance";
    EXPECT_FLOAT_EQ(s->abs_tolerance, 0.001f);
    EXPECT_TRUE(is_default_tool_font(s->font));
    EXPECT_EQ(tool_record(tool)->auto_flag, 0) << "the dialog offers no auto flag";
}

// A text-editor tool: no tool-set type names the kind, so the test makes it from a row.
tool_hnd make_text_editor(std::vector<tool_hnd> &tools, const char *mask)
{
    static const tag_tool_type row = {"Text Editor", 0, static_cast<uint8_t>(tool_kind_text_editor)};
    tool_hnd t = tool_new(&row, "Editor");
    tools.push_back(t);
    auto *s = static_cast<tag_text_editor_settings *>(tool_settings(t));
    std::strcpy(s->file_mask, mask);
    tool_record(t)->auto_flag = 1;
    return t;
}

const char *stored_mask(tool_hnd tool) { return static_cast<tag_text_editor_settings *>(tool_settings(tool))->file_mask; }

TEST_F(ToolOptions, TextEditorDialogOpensOnTheMaskItStores)
{
    tool_hnd tool = make_text_editor(tools, "*.cin");
    wxPelgorTextEditorOptions dialog(tool, program_test::frame());
    wxPelgorTextEditorOptions::tag_controls c = dialog.Controls();
    ASSERT_EQ(dialog.FileTypes().size(), 21u);
    EXPECT_EQ(dialog.CustomEntry(), 21);
    EXPECT_EQ(c.fileType->GetCount(), 22u);
    EXPECT_EQ(dialog.FileTypes()[0].GetFileMask(), wxS("*.*"));
    EXPECT_EQ(dialog.FileTypes()[0].GetDescription(), GetMessageText(key_all_files) + wxS(" (*.*)"));
    EXPECT_EQ(dialog.FileTypes()[20].GetFileMask(), wxS("*.xml"));
    EXPECT_EQ(c.fileType->GetName(), GetMessageText(key_te_file_type));
    EXPECT_EQ(c.mask->GetName(), GetMessageText(key_te_mask));
    EXPECT_EQ(c.namePanel->GetAutoBox(), nullptr);
    EXPECT_EQ(dialog.FileTypes()[c.fileType->GetSelection()].GetFileType(), 3u);
    EXPECT_FALSE(c.mask->IsEnabled());
    EXPECT_FALSE(c.maskLabel->IsEnabled());
    EXPECT_EQ(c.mask->GetValue(), wxString());
    dialog.Show();
    save_shot(&dialog, "text-editor-options");
    dialog.Hide();
    // Cancel leaves the block and the name as they were, whatever was chosen
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            choose(c.fileType, 1);
                            c.namePanel->GetNameField()->SetValue(wxS("Other"));
                            click(c.cancel);
                        }),
              wxID_CANCEL);
    EXPECT_STREQ(stored_mask(tool), "*.cin");
    EXPECT_STREQ(tool_name(tool), "Editor");

    wxPelgorTextEditorOptions again(tool, program_test::frame());
    c = again.Controls();
    EXPECT_EQ(run_modal(again, [&] { click(c.ok); }), wxID_OK);
    EXPECT_STREQ(stored_mask(tool), "*.cin");
    EXPECT_EQ(tool_record(tool)->auto_flag, 0) << "the dialog offers no auto flag";
}

TEST_F(ToolOptions, TextEditorDialogStoresChosenAndTypedMasks)
{
    const std::string long_mask = "*." + std::string(38, 'q');
    const struct {
        int row;
        const char *start;
        bool opens_custom;
        int entry;  // -1: the custom entry
        std::string typed, stored;
    } rows[] = {
        {1, "*.*", true, -1, "", "*.*"},          // all files show as a custom mask and stay so
        {2, "*.*", true, 0, "", "*.*"},           // the first entry stores all files too
        {3, "*.dat", false, 8, "", "*.ygd"},      // another entry of the list
        {4, "*.dat", false, -1, "  cin  ", "*.cin"},
        {5, "*.dat", false, -1, "*.abc", "*.abc"},
        {6, "*.dat", false, -1, "", "*."},
        {7, "*.dat", false, -1, long_mask, long_mask.substr(0, 29)},
        {8, "*.unknown", true, -1, "*.unknown", "*.unknown"},
        // a character of two bytes across the cut goes whole, so the mask stays valid text
        {9, "*.dat", false, -1, "*." + std::string(26, 'q') + "\xC3\xA9x", "*." + std::string(26, 'q')},
    };
    for (const auto &r : rows) {
        tool_hnd tool = make_text_editor(tools, r.start);
        wxPelgorTextEditorOptions dialog(tool, program_test::frame());
        wxPelgorTextEditorOptions::tag_controls c = dialog.Controls();
        EXPECT_EQ(c.fileType->GetSelection() == dialog.CustomEntry(), r.opens_custom) << "row " << r.row;
        EXPECT_EQ(c.mask->IsEnabled(), r.opens_custom) << "row " << r.row;
        if (r.opens_custom) {
            EXPECT_EQ(c.mask->GetValue(), wxString::FromUTF8(r.start)) << "row " << r.row;
        }
        EXPECT_EQ(run_modal(dialog,
                            [&] {
                                choose(c.fileType, r.entry < 0 ? dialog.CustomEntry() : r.entry);
                                EXPECT_EQ(c.mask->IsEnabled(), r.entry < 0);
                                if (r.entry < 0 && !r.typed.empty()) c.mask->SetValue(wxString::FromUTF8(r.typed.c_str()));
                                else if (r.entry < 0 && r.row == 6) c.mask->SetValue(wxString());
                                click(c.ok);
                            }),
                  wxID_OK)
            << "row " << r.row;
        EXPECT_EQ(std::string(stored_mask(tool)), r.stored) << "row " << r.row;
    }
}

TEST_F(ToolOptions, TextEditorDialogIsMadeByClassName)
{
    wxObject *object = wxCreateDynamicObject(wxS("wxPelgorTextEditorOptions"));
    ASSERT_NE(dynamic_cast<wxPelgorTextEditorOptions *>(object), nullptr);
    delete object;
}

TEST_F(ToolOptions, NameDialogWritesTheNameOnlyOnOK)
{
    tool_hnd tool = make("Graph", "Graph");
    tool_record(tool)->auto_flag = 1;
    // the row stands in the platform's order: its buttons are found by their labels
    auto labelled = [](wxDialog &d, long key) -> wxButton * {
        for (wxWindow *child : d.GetChildren())
            if (auto *b = dynamic_cast<wxButton *>(child); b && b->GetLabel() == GetMessageText(key)) return b;
        return nullptr;
    };
    wxPelgorWorkbenchToolNameOptions cancelled(tool, program_test::frame());
    EXPECT_EQ(cancelled.GetPanel()->GetAutoBox(), nullptr) << "no auto box here";
    EXPECT_EQ(run_modal(cancelled,
                        [&] {
                            cancelled.GetPanel()->GetNameField()->SetValue(wxS("Typed"));
                            click(labelled(cancelled, key_tw_cancel));
                        }),
              wxID_CANCEL);
    EXPECT_STREQ(tool_name(tool), "Graph");
    EXPECT_EQ(tool_record(tool)->auto_flag, 1);

    wxPelgorWorkbenchToolNameOptions dialog(tool, program_test::frame());
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            dialog.GetPanel()->GetNameField()->SetValue(wxS("Renamed graph"));
                            save_shot(&dialog, "tool-name-options");
                            click(labelled(dialog, key_tw_ok));
                        }),
              wxID_OK);
    EXPECT_STREQ(tool_name(tool), "Renamed graph");
    EXPECT_EQ(tool_record(tool)->auto_flag, 0) << "a panel without the box clears auto";
}

// The name field of a dialog's tool-name panel.
wxTextCtrl *name_field_of(wxWindow *window)
{
    for (wxWindow *child : window->GetChildren()) {
        if (auto *panel = dynamic_cast<wxPelgorWorkbenchToolNameOptionsPanel *>(child)) return panel->GetNameField();
        if (wxTextCtrl *found = name_field_of(child)) return found;
    }
    return nullptr;
}

// Escape typed in the tool-name field cancels each options dialog: the name stays.
TEST_F(ToolOptions, EscapeInTheNameFieldCancelsEveryOptionsDialog)
{
    tool_hnd table = make("Table", "Table"), compare = make("Runs Compare", "Compare");
    tool_hnd editor = make_text_editor(tools, "*.cin"), graph = make("Graph", "Graph");
    wxPelgorTableOptions d1(table, program_test::frame());
    wxPelgorRunsCompareOptions d2(compare, program_test::frame());
    wxPelgorTextEditorOptions d3(editor, program_test::frame());
    wxPelgorWorkbenchToolNameOptions d4(graph, program_test::frame());
    const struct {
        int row;
        wxDialog *dialog;
        tool_hnd tool;
    } rows[] = {{1, &d1, table}, {2, &d2, compare}, {3, &d3, editor}, {4, &d4, graph}};
    for (const auto &r : rows) {
        const std::string name = tool_name(r.tool);
        wxTextCtrl *field = name_field_of(r.dialog);
        ASSERT_NE(field, nullptr) << "row " << r.row;
        bool escaped = false;
        int result = run_modal(*r.dialog, [&] {
            field->SetFocus();
            field->SetValue(wxS("Typed"));
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(field);
            field->ProcessWindowEvent(escape);
            escaped = !r.dialog->IsModal();
            if (!escaped) r.dialog->EndModal(wxID_ABORT);
        });
        EXPECT_TRUE(escaped) << "row " << r.row << ": Escape left the dialog open";
        EXPECT_EQ(result, wxID_CANCEL) << "row " << r.row;
        EXPECT_EQ(tool_name(r.tool), name) << "row " << r.row;
    }
}

TEST(QuestionDialog, ReturnsThePressedButtonsNumber)
{
    for (int button = 1; button <= 3; button++) {
        program_test::after_timer press([&] {
            for (wxWindow *w : wxTopLevelWindows)
                if (auto *d = dynamic_cast<wxPelgorQuestionDialog *>(w))
                    for (wxWindow *child : d->GetChildren())
                        if (auto *b = dynamic_cast<wxButton *>(child);
                            b && d->IsModal() && b->GetLabel() == wxString::Format(wxS("B%d"), button))
                            click(b);
        });
        press.Start(50);  // until the dialog is there
        if (button == 2) {  // asked from a worker: shown on the main thread, answered to the worker
            int answer = 0;
            program_test::on_worker([&] { answer = newgui_question_dialog(nullptr, "Q", "Which?", "B1", "B2", "B3"); });
            EXPECT_EQ(answer, 2);
        } else {
            EXPECT_EQ(newgui_question_dialog(nullptr, "Q", "Which?", "B1", "B2", "B3"), button);
        }
    }
}

TEST(ToolWindowTables, SelectionCodesIconIdsAndNamesByIcon)
{
    // the selection choice's entries and the stored codes
    const int codes[] = {-1, 0, 1, 4, 5, 3};
    for (int entry = 0; entry < 6; entry++) {
        EXPECT_EQ(wxPelgorTableOptions::table_selection_code(entry), codes[entry]) << entry;
        EXPECT_EQ(wxPelgorTableOptions::table_selection_entry(codes[entry]), entry) << entry;
    }
    EXPECT_EQ(wxPelgorTableOptions::table_selection_code(6), -1);
    EXPECT_EQ(wxPelgorTableOptions::table_selection_entry(2), 0) << "a code not listed";

    struct icon_row {
        int64_t cell;
        int id;
        int index;
        const char *type, *name;
    };
    const std::vector<icon_row> rows = {
        {144 | (30 << 16), 6229, 31, "Tree Diagram", "Tree"},
        {16 | (45 << 16), 6231, 33, "Tree Diagram", "Uses Tree"},
        {128 | (0 << 16), 6208, 9, "", ""},
        {96 | (45 << 16), 6236, 9, "", ""},
        {144 | (45 << 16), 6239, 4, "", ""},
        {112 | (45 << 16), 6237, 36, "Table", "Table Transposed"},
        {64 | (15 << 16), 6214, 18, "Graph", "Scatter plot (stacked)"},
        {32 | (0 << 16), 6202, 2, "Runs Compare", "Compare runs"},
        {160 | (0 << 16), -1, -1, "", ""},
    };
    for (size_t i = 0; i < rows.size(); i++) {
        const icon_row &r = rows[i];
        EXPECT_EQ(wxPelgorToolBarEditor::GetOldToolIconId(r.cell), r.id) << "row " << i + 1;
        int index = wxPelgorToolBarEditor::GetImageListIDFromOldPelgorIcon(r.id);
        EXPECT_EQ(index, r.index) << "row " << i + 1;
        EXPECT_EQ(wxPelgorToolBarEditor::GetToolTypeNameFromIcon(index).utf8_string(), r.type) << "row " << i + 1;
        EXPECT_EQ(wxPelgorToolBarEditor::GetToolNameFromIcon(index).utf8_string(), r.name) << "row " << i + 1;
    }
    EXPECT_EQ(wxPelgorToolBarEditor::GetToolNameFromIcon(39), wxS("Sensitivity to all")) << "tornado-chart.svg";
}

// A frame with a tree control of five items under a hidden root, each carrying its
// number as data.
class TreeDrags : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("drags"), wxDefaultPosition, wxSize(300, 300));
        tree = new wxPelgorTreeControl(frame, 0, true, wxSize(300, 300), wxTR_HIDE_ROOT | wxTR_NO_LINES);
        wxTreeItemId root = tree->AddRoot(wxString());
        for (int i = 1; i <= 5; i++)
            tree->AppendItem(root, wxString::Format(wxS("item %d"), i), -1, -1, new wxPelgorTreeControlData(i));
        frame->Bind(wxEVT_TREECONTROL_ITEM_MOVED, [this](wxCommandEvent &) { posted++; });
        frame->Show();
        pump_events();
    }
    void TearDown() override
    {
        wxPelgorTreeControl::SetDragKeyStateForTest(-1);
        frame->Destroy();
        pump_events();
    }
    wxTreeItemId item(int position)
    {
        wxTreeItemIdValue cookie;
        wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie);
        for (int i = 0; i < position && it.IsOk(); i++) it = tree->GetNextChild(tree->GetRootItem(), cookie);
        return it;
    }
    wxPoint at(int position, bool upper)
    {
        wxRect r;
        tree->GetBoundingRect(item(position), r, true);
        return wxPoint(r.x + 2, upper ? r.y + 1 : r.y + r.height - 2);
    }
    void mouse(wxEventType type, wxPoint p)
    {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.SetEventObject(tree);
        tree->ProcessWindowEvent(event);
    }
    void drag(int from, wxPoint to)
    {
        mouse(wxEVT_LEFT_DOWN, at(from, true));
        mouse(wxEVT_MOTION, at(from, true));
        mouse(wxEVT_MOTION, to);
        mouse(wxEVT_LEFT_UP, to);
        pump_events();
    }
    std::vector<int> order()
    {
        std::vector<int> out;
        for (int i = 0; item(i).IsOk(); i++)
            out.push_back(static_cast<wxPelgorTreeControlData *>(tree->GetItemData(item(i)))->GetInt1());
        return out;
    }
    wxFrame *frame = nullptr;
    wxPelgorTreeControl *tree = nullptr;
    int posted = 0;
};

TEST_F(TreeDrags, DropsLandAboveOrBelowTheItemUnderThePointer)
{
    struct row {
        const char *what;
        int from, onto;
        bool upper;
        std::vector<int> expect;
        bool moved;
    };
    const std::vector<row> rows = {
        {"1 last onto the upper half of the first: the top", 4, 0, true, {5, 1, 2, 3, 4}, true},
        {"2 first onto the lower half of the last: the end", 0, 4, false, {2, 3, 4, 5, 1}, true},
        {"3 onto itself: made again in place", 2, 2, false, {1, 2, 3, 4, 5}, true},
        {"4 second onto the upper half of the fourth", 1, 3, true, {1, 3, 2, 4, 5}, true},
    };
    for (const row &r : rows) {
        // back to 1..5
        tree->DeleteChildren(tree->GetRootItem());
        for (int i = 1; i <= 5; i++)
            tree->AppendItem(tree->GetRootItem(), wxString::Format(wxS("item %d"), i), -1, -1,
                             new wxPelgorTreeControlData(i));
        tree->Refresh();
        tree->Update();
        pump_events();
        posted = 0;
        drag(r.from, at(r.onto, r.upper));
        EXPECT_EQ(order(), r.expect) << r.what;
        EXPECT_EQ(tree->WasItemMoved(), r.moved) << r.what;
        EXPECT_EQ(posted, r.moved ? 1 : 0) << r.what;
        EXPECT_EQ(tree->DragState(), 0) << r.what;
    }
}

TEST_F(TreeDrags, EmptySpaceAndAMissingDragKeyMoveNothing)
{
    drag(1, wxPoint(5, 290));
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(tree->WasItemMoved());
    EXPECT_EQ(posted, 0);

    auto *keyed = new wxPelgorTreeControl(frame, WXK_CONTROL, true, wxSize(300, 300), wxTR_HIDE_ROOT);
    keyed->AddRoot(wxString());
    wxTreeItemId a = keyed->AppendItem(keyed->GetRootItem(), wxS("a"));
    wxTreeItemId b = keyed->AppendItem(keyed->GetRootItem(), wxS("b"));
    frame->Layout();
    pump_events();
    tree = keyed;
    wxPelgorTreeControl::SetDragKeyStateForTest(0);
    wxRect ra, rb;
    keyed->GetBoundingRect(a, ra, true);
    keyed->GetBoundingRect(b, rb, true);
    mouse(wxEVT_LEFT_DOWN, ra.GetTopLeft() + wxPoint(2, 2));
    mouse(wxEVT_MOTION, rb.GetTopLeft() + wxPoint(2, 2));
    EXPECT_FALSE(keyed->MarkersShown());
    mouse(wxEVT_LEFT_UP, rb.GetTopLeft() + wxPoint(2, 2));
    wxTreeItemIdValue cookie;
    EXPECT_EQ(keyed->GetItemText(keyed->GetFirstChild(keyed->GetRootItem(), cookie)), wxS("a"));
    EXPECT_EQ(keyed->GetSelection(), b) << "the release selects the item under the pointer";
    EXPECT_FALSE(keyed->WasItemMoved());
}

// The program's main window with a four-variable model, its tool bar and a private tool-set
// folder.
class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string text = std::string("{UTF-8}\na = 1 ~~|\nb = a * 2 ~~|\nc = b + a ~~|\nd = c ~~|\n") + control_lines +
                           view_head + "10,1,a,100,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                           "10,2,b,200,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                           "10,3,c,300,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                           "10,4,d,400,100,30,12,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
                           "1,5,1,2,0,0,43,22,0,0,0,-1--1--1,,1|(150,100)|\n" +
                           "1,6,2,3,0,0,45,0,0,0,0,-1--1--1,,1|(250,100)|\n" +
                           "1,7,1,3,0,0,0,0,0,0,0,-1--1--1,,1|(200,150)|\n" +
                           "1,8,3,4,0,0,0,0,0,0,0,-1--1--1,,1|(350,100)|\n" + sketch_end;
        frame = new wxPelgorTopWindow();
        ASSERT_NE(show_model(frame, folder.file("tree.mdl"), text), nullptr);
        bar = frame->GetAnalysisToolBar();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        close_output_windows(true);
        set_tool_set_file_name(0, nullptr);
        frame->RebuildAnalysisToolBar(true);
        frame->Close(true);
        pump_events();
    }
    // The slot of the first tool of the set named name; -1 when none.
    static int slot_of(const char *name) { return wxPelgorToolBar::FindAnalysisToolByName(wxString::FromUTF8(name), nullptr); }
    std::vector<std::string> bar_names()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < bar->GetToolCount(); i++)
            names.push_back(bar->FindToolByIndex(static_cast<int>(i))->GetLabel().utf8_string());
        return names;
    }
    wxTreeItemId catalogue_item(wxPelgorToolBarEditor &editor, long key)
    {
        wxTreeCtrl *t = editor.GetCatalogue();
        wxString text = GetMessageText(key);
        std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId parent) -> wxTreeItemId {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId it = t->GetFirstChild(parent, cookie); it.IsOk(); it = t->GetNextChild(parent, cookie)) {
                if (t->GetItemText(it) == text && !t->ItemHasChildren(it)) return it;
                if (wxTreeItemId in = find(it); in.IsOk()) return in;
            }
            return wxTreeItemId();
        };
        return find(t->GetRootItem());
    }
    wxTreeItemId current_item(wxPelgorToolBarEditor &editor, int position)
    {
        wxPelgorTreeControl *t = editor.GetCurrentList();
        wxTreeItemIdValue cookie;
        wxTreeItemId it = t->GetFirstChild(t->GetRootItem(), cookie);
        for (int i = 0; i < position && it.IsOk(); i++) it = t->GetNextChild(t->GetRootItem(), cookie);
        return it;
    }
    wxPelgorTroventTree *open_tree(const char *tool, int type, int causes, int uses, bool arrows)
    {
        int slot = slot_of(tool);
        EXPECT_GE(slot, 0) << tool;
        auto *s = static_cast<tag_tree_settings *>(tool_settings(tool_table(0)->slots[slot]));
        s->tree_type = static_cast<uint8_t>(type);
        s->depth = causes;
        s->uses_depth = uses;
        s->thickness_from_arrow = s->colour_from_arrow = s->polarity_from_arrow = arrows;
        size_t before = get_output_windows_list().size();
        frame->OpenTroventTree(slot);
        pump_events();
        EXPECT_EQ(get_output_windows_list().size(), before + 1);
        auto *pane = dynamic_cast<wxPelgorTroventTreePane *>(get_output_windows_list().back());
        if (!pane) return nullptr;
        pane->GetTree()->Measure();
        return pane->GetTree();
    }
    static std::vector<std::string> labels(const wxPelgorTroventTree *tree)
    {
        std::vector<std::string> out;
        for (const auto &p : tree->Placed()) out.push_back(p.label.utf8_string());
        return out;
    }

    test_support::temp_folder folder{"toolwin"};
    wxPelgorTopWindow *frame = nullptr;
    wxPelgorToolBar *bar = nullptr;
};

TEST_F(ToolWindows, EditorAddsRemovesMovesCopiesAndSaves)
{
    std::string path = folder.file("mine.yts");
    set_tool_set_file_name(0, path.c_str());  // a set with a file saves without asking
    int rebuilt = 0;
    wxPelgorToolBarEditor editor(frame, 0, [&] {
        rebuilt++;
        frame->RebuildAnalysisToolBar(false);
    });
    wxArrayString start = editor.CurrentToolNames();
    ASSERT_EQ(start.size(), 11u);
    EXPECT_EQ(start.Last(), wxS("Sensitivity to all"));

    wxCommandEvent none;
    editor.GetCatalogue()->SelectItem(catalogue_item(editor, key_tw_cat_causes_tree));
    editor.GetCurrentList()->Unselect();
    editor.OnAdd(none);
    EXPECT_EQ(editor.CurrentToolNames().Last(), GetMessageText(key_tw_cat_causes_tree)) << "no selection: appended";
    editor.GetCurrentList()->SelectItem(current_item(editor, 0));
    editor.GetCatalogue()->SelectItem(catalogue_item(editor, key_tw_cat_table_transposed));
    editor.OnAdd(none);
    EXPECT_EQ(editor.CurrentToolNames()[1], GetMessageText(key_tw_cat_table_transposed)) << "after the first";

    editor.OnMove(true);  // the new second tool up
    EXPECT_EQ(editor.CurrentToolNames()[0], GetMessageText(key_tw_cat_table_transposed));
    editor.OnMove(true);
    EXPECT_EQ(editor.CurrentToolNames()[0], GetMessageText(key_tw_cat_table_transposed)) << "the first stays";
    editor.GetCurrentList()->SelectItem(current_item(editor, 1));  // Graph, record-backed
    editor.OnCopy(none);
    EXPECT_EQ(editor.CurrentToolNames()[2], wxS("Graph"));
    editor.GetCurrentList()->SelectItem(current_item(editor, 3));  // Causes Strip
    editor.OnDelete(none);
    EXPECT_EQ(editor.CurrentToolNames().Index(wxS("Causes Strip")), wxNOT_FOUND);

    // a double click on a current tool removes nothing
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, editor.GetCurrentList(), current_item(editor, 0));
    editor.GetCurrentList()->ProcessWindowEvent(activated);
    EXPECT_EQ(editor.CountCurrentTools(), 13);
    // what the bar shows after Save: a new tool's variant name, a record's own name
    std::vector<std::string> expected;
    for (int i = 0; i < editor.CountCurrentTools(); i++) {
        wxPelgorTreeControlData *d = editor.GetCurrentToolData(i);
        expected.push_back(d->HasPointer() ? tool_name(static_cast<tool_hnd>(d->GetPointer()))
                                           : wxPelgorToolBarEditor::GetToolNameFromIcon(d->GetInt1()).utf8_string());
    }
    EXPECT_EQ(expected[0], "Table Transposed");
    EXPECT_EQ(expected.back(), "Causes Tree");

    EXPECT_EQ(run_modal(editor, [&] {
                  // without a window manager the shown main window stays above its dialog
                  frame->Hide();
                  save_shot(&editor, "toolbar-editor");
                  frame->Show();
                  wxCommandEvent save;
                  editor.OnSave(save);
              }),
              wxID_OK);
    EXPECT_EQ(rebuilt, 1);
    std::vector<std::string> names = bar_names();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::string(tool_set_file_name(0)), path) << "a second Save writes there again";
    EXPECT_EQ(tool_record(tool_table(0)->slots[0])->tool_class, 6);
    EXPECT_EQ(static_cast<tag_table_settings *>(tool_settings(tool_table(0)->slots[0]))->follow_rows, 1);

    // as at the next start: the settings file names the set, the bar shows it again
    set_tool_set_file_name(0, nullptr);
    frame->RebuildAnalysisToolBar(true);
    EXPECT_EQ(bar_names().front(), "Graph") << "the built-in set";
    ASSERT_EQ(read_ini_file(nullptr, nullptr, -1), 1);
    adopt_tool_set_setting();
    write_ini_file(0);
    frame->RebuildAnalysisToolBar(true);
    EXPECT_EQ(bar_names(), names);
}

TEST_F(ToolWindows, EditorCatalogueGroupsDragsAndCancel)
{
    std::vector<std::string> before = bar_names();
    wxPelgorToolBarEditor editor(frame, 0, [] {});
    wxCommandEvent none;
    // Add with nothing chosen in the catalogue says so and adds nothing
    {
        program_test::repeated_dialog_answers ok(program_test::response_ok);
        editor.GetCatalogue()->Unselect();
        editor.OnAdd(none);
        EXPECT_EQ(ok.answered(), 1);
    }
    EXPECT_EQ(editor.CountCurrentTools(), 11);
    // a double click on a group adds its first variant under the group's label
    wxTreeCtrl *catalogue = editor.GetCatalogue();
    wxTreeItemIdValue cookie;
    wxTreeItemId group = catalogue->GetFirstChild(catalogue->GetRootItem(), cookie);
    catalogue->SelectItem(group);
    editor.GetCurrentList()->Unselect();
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, catalogue, group);
    catalogue->ProcessWindowEvent(activated);
    EXPECT_EQ(editor.CurrentToolNames().Last(), GetMessageText(key_tw_cat_tree));
    EXPECT_EQ(wxPelgorToolBarEditor::GetToolNameFromIcon(editor.GetCurrentToolData(11)->GetInt1()), wxS("Tree"));

    // the last tool dragged onto the upper half of the first: it leads, its data with it
    editor.Show();
    pump_events();
    wxPelgorTreeControl *list = editor.GetCurrentList();
    wxRect first, last;
    list->GetBoundingRect(current_item(editor, 0), first, true);
    list->GetBoundingRect(current_item(editor, 11), last, true);
    auto mouse = [&](wxEventType type, wxPoint p) {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, last.GetTopLeft() + wxPoint(2, 2));
    mouse(wxEVT_MOTION, last.GetTopLeft() + wxPoint(2, 2));
    mouse(wxEVT_MOTION, first.GetTopLeft() + wxPoint(2, 1));
    EXPECT_TRUE(list->MarkersShown());
    mouse(wxEVT_LEFT_UP, first.GetTopLeft() + wxPoint(2, 1));
    EXPECT_EQ(editor.CurrentToolNames()[0], GetMessageText(key_tw_cat_tree));
    EXPECT_FALSE(editor.GetCurrentToolData(0)->HasPointer());
    EXPECT_STREQ(wxPelgorToolBarEditor::IconName(editor.GetCurrentToolData(0)->GetInt1()), "tree.svg");
    editor.Hide();

    // Cancel leaves the tool set and the bar as they were
    EXPECT_EQ(run_modal(editor, [&] { editor.EndModal(wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_EQ(bar_names(), before);
}

TEST_F(ToolWindows, SaveWithoutAFileAsksAndGivesTheExtension)
{
    wxPelgorToolBarEditor editor(frame, 0, [&] { frame->RebuildAnalysisToolBar(false); });
    program_test::after_timer answer([&] {
        if (program_test::choose_in_file_dialog(folder.path().string(), "asked.txt"))
            program_test::answer_native_dialogs(program_test::response_accept);
    });
    answer.Start(100);
    EXPECT_EQ(run_modal(editor, [&] {
                  wxCommandEvent save;
                  editor.OnSave(save);
              }),
              wxID_OK);
    answer.Stop();
    EXPECT_TRUE(std::filesystem::exists(folder.file("asked.yts")));
    EXPECT_EQ(std::string(tool_set_file_name(0)), folder.file("asked.yts"));
}

TEST_F(ToolWindows, BarOptionsRenameTheToolAndRewriteTheSetsFile)
{
    std::string path = folder.file("named.yts");
    // a set read from a file
    std::vector<tag_tool_set_entry> entries;
    const tag_tool_set *set = tool_table(0);
    for (int i = 0; i < set->rows * set->per_row; i++)
        if (set->slots[i]) entries.push_back({set->slots[i], -1});
    ASSERT_GT(write_tool_set_file(path.c_str(), entries.data(), int(entries.size())), 0);
    set_tool_set_file_name(0, path.c_str());
    frame->RebuildAnalysisToolBar(true);

    std::vector<std::string> names = bar_names();
    int position = int(std::find(names.begin(), names.end(), "Table") - names.begin());
    ASSERT_LT(position, int(names.size()));
    wxCommandEvent options(wxEVT_MENU, bar->FindToolByIndex(position)->GetId());
    program_test::after_timer rename([&] {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *d = dynamic_cast<wxPelgorTableOptions *>(w); d && d->IsModal()) {
                d->Controls().namePanel->GetNameField()->SetValue(wxS("My table"));
                click(d->Controls().ok);
            }
    });
    rename.StartOnce(100);
    bar->OnToolRightClickWorkerFunction(options);
    EXPECT_EQ(bar->FindToolByIndex(position)->GetLabel(), wxS("My table"));
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("Table|My table\n"), std::string::npos) << "the set's file holds the new name";
    EXPECT_EQ(tool_table(0)->title_differs, 0);

    // the menu offers both entries after the docking sides
    std::vector<int> ids;
    wxPelgorTopWindow::SetPopupMenuHookForTest([&](wxMenu *menu) {
        for (wxMenuItem *item : menu->GetMenuItems())
            if (!item->IsSeparator()) ids.push_back(item->GetId());
    });
    wxAuiToolBarEvent right(wxEVT_AUITOOLBAR_RIGHT_CLICK, bar->GetId());
    bar->ProcessWindowEvent(right);
    wxPelgorTopWindow::SetPopupMenuHookForTest(nullptr);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], id_tool_options_entry);
    EXPECT_EQ(ids.back(), id_edit_tools_entry);
}

TEST_F(ToolWindows, TroventTreesOfTheWorkbenchVariable)
{
    frame->SetWorkBenchVar(wxS("c"), true);
    pump_events();
    // causes of c to depth 2: b and a; b's cause a is shown again in parentheses
    wxPelgorTroventTree *tree = open_tree("Causes Tree", 0, 2, 2, true);
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> got = labels(tree);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "c");
    std::vector<std::string> rest(got.begin() + 1, got.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"(a)", "a", "b"}));
    const auto &p = tree->Placed();
    wxSize client = tree->GetClientSize();
    EXPECT_EQ(p[0].anchor.y, client.y / 2);
    EXPECT_LT(p[0].anchor.x, client.x) << "the root stands at the right";
    for (size_t i = 1; i < p.size(); i++) {
        EXPECT_LT(p[i].anchor.x, p[0].anchor.x) << p[i].label;
        EXPECT_FALSE(p[i].usesSide);
        if (p[i].label == wxS("(a)")) {
            EXPECT_EQ(p[i].polarity, '+') << "the arrow a to b";
            EXPECT_EQ(p[i].widthCode, 3) << "thickness 22";
        }
        if (p[i].label == wxS("b")) {
            EXPECT_EQ(p[i].polarity, '-');
        }
    }
    EXPECT_EQ(tree->GetParent()->GetLabel(), wxS("Pelgor Trovent Tree"));
    save_shot(tree->GetParent(), "trovent-causes");

    // the uses of a, from the left: b and c, then b's use c again in parentheses and c's use d
    frame->SetWorkBenchVar(wxS("a"), true);
    pump_events();
    tree = open_tree("Causes Tree", 1, 2, 2, false);
    ASSERT_NE(tree, nullptr);
    got = labels(tree);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "a");
    std::sort(got.begin() + 1, got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "(c)", "b", "c", "d"}));
    EXPECT_LT(tree->Placed()[0].anchor.x, client.x / 4) << "the root stands at the left";
    for (const auto &node : tree->Placed()) {
        EXPECT_TRUE(node.usesSide);
        if (node.label != wxS("a")) {
            EXPECT_GT(node.anchor.x, tree->Placed()[0].anchor.x) << node.label;
        }
    }
    frame->SetWorkBenchVar(wxS("c"), true);
    pump_events();

    // depth 0: the variable alone
    EXPECT_EQ(labels(open_tree("Causes Tree", 0, 0, 0, false)), (std::vector<std::string>{"c"}));

    // both sides, depths apart: one level of causes, two of uses; c shown once
    tree = open_tree("Causes Tree", 2, 1, 2, false);
    ASSERT_NE(tree, nullptr);
    got = labels(tree);
    EXPECT_EQ(std::count(got.begin(), got.end(), "c"), 1);
    EXPECT_EQ(got.size(), 4u) << "c, its causes a and b, its use d";
    for (const auto &node : tree->Placed()) {
        if (node.label == wxS("d")) {
            EXPECT_TRUE(node.usesSide);
            EXPECT_GT(node.anchor.x, tree->Placed()[0].anchor.x);
        }
        if (node.label != wxS("c")) {
            EXPECT_EQ(node.colour, -1) << "no arrow options: default lines";
        }
    }

    // closing the main window's output windows closes the tree windows too
    EXPECT_EQ(close_output_windows(false), 0);
    pump_events();
    EXPECT_TRUE(get_output_windows_list().empty());
}

TEST_F(ToolWindows, ATreeToolClickOpensATroventWindowUnlessARunHoldsTheModel)
{
    frame->SetWorkBenchVar(wxS("d"), true);
    size_t before = get_output_windows_list().size();
    int slot = slot_of("Causes Tree");
    frame->OnAnalysisTool(tool_table(0), tool_table(0)->slots[slot], slot);
    pump_events();
    ASSERT_EQ(get_output_windows_list().size(), before + 1);
    auto *pane = dynamic_cast<wxPelgorTroventTreePane *>(get_output_windows_list().back());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSize(), wxSize(300, 200));
    frame->ClosewxPelgorOutputToolWindow(pane);
    pump_events();
    EXPECT_EQ(get_output_windows_list().size(), before);

    frame->SetRunMode(run_mode_live);
    program_test::repeated_dialog_answers ok(program_test::response_ok);
    frame->OpenTroventTree(slot);
    frame->SetRunMode(run_mode_idle);
    EXPECT_EQ(ok.answered(), 1) << "the message that a run holds the model";
    EXPECT_EQ(get_output_windows_list().size(), before);
}

}  // namespace
