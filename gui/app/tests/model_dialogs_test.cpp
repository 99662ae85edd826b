// The model dialogs inside the running program, under a private X server: the import
// layout dialog over a grid, the publish dialog over the shown model, the group dialog and
// the pick-one list; results are read back from the grid, the model and the files written.
// Screenshots of each dialog go to the build folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/app/tests/user_actions.h"
#include "engine/files/import/sheet_format.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/gui_text.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/dialogs/wxPelgorDataImportDialog.h"
#include "gui/dialogs/wxPelgorGetOneFromListDialog.h"
#include "gui/equations/wxPelgorGroupDialog.h"
#include "gui/dialogs/wxPelgorModelStartupMessage.h"
#include "gui/dialogs/wxImagePanel.h"
#include <wx/dcmemory.h>
#include "gui/dialogs/wxPelgorNewExcelAliasDialog.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Excel.h"
#include "engine/files/settings_lines.h"
#include "engine/files/settings_record.h"
#include "engine/session/display_runs.h"
#include "gui/dialogs/wxPelgorPasteModelStructureDialog.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "engine/sketch/structure_paste.h"
#include "engine/sketch/sketch_view.h"
#include "gui/dialogs/wxPelgorPublishModelDialog.h"
#include "gui/equations/wxPelgorEditGroupDialog.h"
#include "gui/dialogs/wxPelgorRichTextEditBox.h"
#include "gui/settings/wxPelgorModelSettingsDialog_ModelNotes.h"
#include <wx/richtext/richtextctrl.h>
#include "engine/runtime/hblk.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

using namespace program_test;

std::string utf8(const wxString &text) { return std::string(text.utf8_str()); }

// Runs events for about 50 ms, in five rounds of 10 ms. Yield(true) returns quietly when a yield
// is already under way, so this can be called from handlers and timers. Handlers and timers may
// run inside it.
void settle()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void shoot(const char *name)
{
    settle();
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/" + name;
    // The old picture goes first, so a shot left by an earlier run cannot pass for this one.
    std::remove(shot.c_str());
    EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0);
}

// Gives the first top-level window of the type, shown or not, or null. Callers that act on a timer
// also check IsModal before they end the dialog.
template <class T> T *find_top_level()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *found = dynamic_cast<T *>(window)) return found;
    return nullptr;
}

// Shows dialog modally with action run inside its loop; the modal result.
int show_with(wxDialog &dialog, std::function<void()> action)
{
    // Queued before ShowModal blocks, the action runs once the dialog's own loop handles pending
    // events. The action has to end the dialog, or ShowModal does not return.
    wxTheApp->CallAfter([action] { action(); });
    return dialog.ShowModal();
}

void click_id(wxWindow *dialog, int id) { click(dialog->FindWindow(id)); }

// Sends the focus event straight to the field, so its handler runs without the real focus having
// to move. Tests use it after ChangeValue, which sends no event of its own.
void lose_focus(wxWindow *field)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
    event.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(event);
}

// The windows of a kind inside a dialog, in creation order.
template <class T> std::vector<T *> children_of(wxWindow *parent)
{
    // Depth first: a match comes before the matches inside it and before its later siblings. Tests
    // that pick by index, such as the second bitmap button, depend on this order and change when a
    // control is added earlier in the dialog.
    std::vector<T *> out;
    for (wxWindow *child : parent->GetChildren()) {
        if (auto *t = dynamic_cast<T *>(child)) out.push_back(t);
        for (T *inner : children_of<T>(child)) out.push_back(inner);
    }
    return out;
}

// A control whose accessible label is label.
template <class T> T *labelled(wxWindow *parent, long key)
{
    // Compares with the text of the message key, so the search holds for the loaded language. The
    // first match wins, and null means that no control has that label at the moment; some labels
    // change with the dialog's choices.
    for (T *t : children_of<T>(parent))
        if (t->GetLabel() == GetMessageText(key)) return t;
    return nullptr;
}

std::vector<std::string> lines_of(const std::string &path)
{
    // A file that cannot be read gives an empty list, and a newline at the end of the file adds no
    // extra line.
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// --- the import layout dialog

class ImportLayoutDialog : public ::testing::Test {
protected:
    test_support::temp_folder folder{"importdlg"};
    // The dialogs get a pointer to this record, so the tests can tell what was written into it
    // from what only stands in the fields.
    tag_import_grid grid;

    void SetUp() override
    {
        // Rows count from 0 in the record and from 1 in the dialog, so 0 to 9 here show as 1 to
        // 10.
        grid.first_row = 0;
        grid.last_row = 9;
        grid.last_column = 3;
        // A value the tests do not edit, set to something other than 0 to show that accepting and
        // saving carry it along.
        grid.subscript_index[0] = 2;
        grid.substitutions = {"ROW#1=subs.txt"};
    }
    static wxTextCtrl *field(wxDialog &d, long key) { return labelled<wxTextCtrl>(&d, key); }
    static wxCheckBox *check(wxDialog &d, long key)
    {
        for (wxCheckBox *box : children_of<wxCheckBox>(&d))
            if (box->GetLabel() == GetMessageText(key)) return box;
        return nullptr;
    }
};

TEST_F(ImportLayoutDialog, ShowsTheGridAndFollowsItsChoices)
{
    wxPelgorDataImportDialog dialog(&grid, wxString::FromUTF8(folder.path().string()), frame());
    wxTextCtrl *firstRow = field(dialog, key_dlg_import_first_row);
    ASSERT_NE(firstRow, nullptr);
    EXPECT_EQ(utf8(firstRow->GetValue()), "1");  // the record's 0, counted from 1
    EXPECT_EQ(utf8(field(dialog, key_dlg_import_last_row)->GetValue()), "10");
    wxCheckBox *rows = check(dialog, key_dlg_import_row);
    wxCheckBox *columns = check(dialog, key_dlg_import_column);
    EXPECT_TRUE(rows->GetValue());
    EXPECT_FALSE(columns->GetValue());

    std::vector<wxChoice *> choices = children_of<wxChoice>(&dialog);
    // The choices are told apart by creation order alone, so their number is checked before they
    // are indexed.
    ASSERT_EQ(choices.size(), 2u);
    wxChoice *timeSource = choices[0], *namesSource = choices[1];
    EXPECT_EQ(namesSource->GetString(0), GetMessageText(key_dlg_import_column));
    // Ticking one direction unticks the other and rewords the controls that depend on it: the
    // names source now offers the row and the time number asks for a column.
    tick(columns, true);
    EXPECT_FALSE(rows->GetValue());
    EXPECT_EQ(namesSource->GetString(0), GetMessageText(key_dlg_import_row));
    EXPECT_EQ(timeSource->GetString(1), GetMessageText(key_dlg_import_time_column_number));

    // time source 0 shows no time value, 1 the number only, 2 the first value and step
    struct row {
        // number tells whether the time number field shows, and values whether the first value and
        // step do, with the plus sign between them standing for both.
        int n, source;
        bool number, values;
    } rows_[] = {{1, 2, false, true}, {2, 1, true, false}, {3, 0, false, false}};
    // Searched for only after the column box is ticked, because the match is on the column wording
    // of its label.
    wxTextCtrl *timeNumber = nullptr;
    for (wxTextCtrl *t : children_of<wxTextCtrl>(&dialog))
        if (t->GetLabel() == GetMessageText(key_dlg_import_time_column_number)) timeNumber = t;
    ASSERT_NE(timeNumber, nullptr);
    wxStaticText *plus = nullptr;
    for (wxStaticText *t : children_of<wxStaticText>(&dialog))
        if (t->GetLabel() == wxS("+")) plus = t;
    ASSERT_NE(plus, nullptr);
    for (const row &r : rows_) {
        choose(timeSource, r.source);
        EXPECT_EQ(timeNumber->IsShown(), r.number) << "row " << r.n;
        EXPECT_EQ(plus->IsShown(), r.values) << "row " << r.n;
    }
    // Back to the source with the most fields showing, for the picture.
    choose(timeSource, 2);
    wxCheckBox *whole = check(dialog, key_dlg_import_whole_table);
    tick(whole, true);
    EXPECT_FALSE(firstRow->IsEnabled());
    dialog.Show();
    shoot("dialogs-import-layout.png");
    dialog.Hide();
    tick(whole, false);
    EXPECT_TRUE(firstRow->IsEnabled());
}

TEST_F(ImportLayoutDialog, AcceptStoresTheFieldsAndKeepsIndexesWithoutAskingWhenNoFile)
{
    // None of these texts is a usable row number: zero, negative, a fraction and nothing. With the
    // whole table ticked each must still be accepted and stored as row 0 with no range.
    struct row {
        int n;
        const char *bound;
    } bounds[] = {{1, "0"}, {2, "-3"}, {3, "2.5"}, {4, ""}};
    for (const row &r : bounds) {
        tag_import_grid g;
        // Starts at 5 so that the 0 expected below can only come from accepting the dialog.
        g.first_row = 5;
        g.subscript_index[0] = 2;
        wxPelgorDataImportDialog dialog(&g, wxString(), frame());
        wxTextCtrl *first = field(dialog, key_dlg_import_first_row);
        int result = show_with(dialog, [&] {
            // ChangeValue sends no event, so the loss of focus on the next line is what tells the
            // dialog of the edit.
            first->ChangeValue(wxString::FromUTF8(r.bound));
            lose_focus(first);  // an edit, but no layout file: no question
            tick(check(dialog, key_dlg_import_whole_table), true);
            click_id(&dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxOK) << "row " << r.n;
        EXPECT_EQ(g.first_row, 0) << "row " << r.n;
        EXPECT_EQ(g.use_range, 0) << "row " << r.n;
        EXPECT_EQ(g.subscript_index[0], 2) << "row " << r.n;
        EXPECT_EQ(g.empty_value, missing_value) << "row " << r.n;
    }
    wxPelgorDataImportDialog dialog(&grid, wxString(), frame());
    // Cancelling gives wxCANCEL and leaves the record as it was.
    EXPECT_EQ(show_with(dialog, [&] { click_id(&dialog, wxID_CANCEL); }), wxCANCEL);
    EXPECT_EQ(grid.first_row, 0);
}

TEST_F(ImportLayoutDialog, SaveThenLoadAndTheSaveQuestion)
{
    std::string saved = folder.file("layout.frm");
    {
        // This dialog ends with the block, so the load below works from the file and not from
        // fields still open.
        wxPelgorDataImportDialog dialog(&grid, wxString(), frame());
        field(dialog, key_dlg_import_first_row)->ChangeValue(wxS("3"));
        ASSERT_TRUE(dialog.SaveLayout(wxString::FromUTF8(saved)));
        EXPECT_FALSE(dialog.IsLayoutChanged());
        EXPECT_EQ(grid.first_row, 0);  // saving writes the file only
    }
    std::vector<std::string> lines = lines_of(saved);
    ASSERT_EQ(lines.size(), 27u);  // 26 lines and the substitution the grid had
    // The 3 typed in the field is written as 2, counted from 0, on the eighth line of the file.
    EXPECT_EQ(lines[7], "2");
    EXPECT_EQ(lines[13], "2");  // the subscript index stays
    // The substitutions follow the 26 fixed lines, so the first one is at index 26.
    EXPECT_EQ(lines[26], "ROW#1=subs.txt");

    tag_import_grid other;
    wxPelgorDataImportDialog dialog(&other, wxString(), frame());
    ASSERT_TRUE(dialog.LoadLayout(wxString::FromUTF8(saved)));
    EXPECT_EQ(utf8(field(dialog, key_dlg_import_first_row)->GetValue()), "3");
    // Loading puts the substitutions into the record at once, without OK, while the first row is
    // read back from its field.
    EXPECT_EQ(other.substitutions, grid.substitutions);
    EXPECT_FALSE(dialog.IsLayoutChanged());

    // a publish settings file is refused, the layout unchanged
    std::string publish = folder.file("publish.frm");
    // The first line tells the kind of file, and this one belongs to the publish dialog.
    test_support::write_file(publish, "PublishSettings\n561\n");
    {
        repeated_dialog_answers ok(response_ok);
        EXPECT_FALSE(dialog.LoadLayout(wxString::FromUTF8(publish)));
        // One message for the refusal, answered by the helper; without an answer its modal loop
        // would hold the test.
        EXPECT_EQ(ok.answered(), 1);
    }
    // The refused file does not become the current layout; the path is still that of the last good
    // load.
    EXPECT_EQ(utf8(dialog.GetLayoutPath()), saved);

    // a file that cannot be written keeps the edit marked
    lose_focus(field(dialog, key_dlg_import_time_name));
    // Leaving a field counts as a change even when its text is the same.
    EXPECT_TRUE(dialog.IsLayoutChanged());
    {
        repeated_dialog_answers ok(response_ok);
        // The folder does not exist, so the file cannot be created.
        EXPECT_FALSE(dialog.SaveLayout(wxString::FromUTF8(folder.file("no/such/folder.frm"))));
        EXPECT_GE(ok.answered(), 1);
    }
    EXPECT_TRUE(dialog.IsLayoutChanged());

    // after a load, tabbing through a field and cancelling asks whether to save: No cancels
    dialog_answers no({response_no});
    // The question comes because this dialog has a layout file and an edit still marked from
    // above. No drops the edit and the dialog closes as cancelled.
    int result = show_with(dialog, [&] { click_id(&dialog, wxID_CANCEL); });
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_EQ(no.answered(), 1u);
}

// --- the pick-one list

TEST(PickOneList, IndexOrMinusOne)
{
    // The second entry holds a two-byte UTF-8 letter, to show that the texts are converted and not
    // copied byte by byte.
    const char *items[] = {"alpha", "b\xc3\xa9ta", "gamma"};
    struct row {
        // Row 1 accepts an empty list, row 2 accepts with nothing selected and row 7 starts from
        // index 7 of 3 entries; all three give -1, the same as cancelling. Row 5 gives 2 without
        // OK being pressed.
        int n, count, selected;
        int how;  // 0 accept, 1 cancel, 2 double click on entry 2, 3 close box
        int result;
    } rows[] = {{1, 0, -1, 0, -1}, {2, 3, -1, 0, -1}, {3, 3, 1, 0, 1}, {4, 3, 1, 1, -1},
                {5, 3, -1, 2, 2},  {6, 3, 0, 3, -1}, {7, 3, 7, 0, -1}};
    for (const row &r : rows) {
        wxPelgorGetOneFromListDialog dialog("Pick one", items, r.count, r.selected, frame());
        EXPECT_EQ(static_cast<int>(dialog.GetList()->GetCount()), r.count) << "row " << r.n;
        // The empty list of row 1 has no entry 1 to read.
        if (r.count) { EXPECT_EQ(utf8(dialog.GetList()->GetString(1)), "b\xc3\xa9ta") << "row " << r.n; }
        int result = show_with(dialog, [&] {
            if (r.n == 3) shoot("dialogs-pick-one.png");
            if (r.how == 0) click_id(&dialog, wxID_OK);
            if (r.how == 1) click_id(&dialog, wxID_CANCEL);
            if (r.how == 2) {
                // SetSelection sends no event, so the double click is made by hand once the entry
                // is selected, as a real one would leave it.
                dialog.GetList()->SetSelection(2);
                wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, dialog.GetList()->GetId());
                dclick.SetEventObject(dialog.GetList());
                dialog.GetList()->GetEventHandler()->ProcessEvent(dclick);
            }
            if (r.how == 3) dialog.Close();
        });
        EXPECT_EQ(result, r.result) << "row " << r.n;
    }
}

// --- dialogs over the shown model

class ShownModelDialogs : public ::testing::Test {
protected:
    test_support::temp_folder folder{"modeldlg"};
    std::string model_path;

    void SetUp() override
    {
        model_path = folder.file("groups.mdl");
        // The tests add groups, save and publish, so they work on a copy in their own folder.
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/names_units_comments.mdl", model_path));
    }
    void TearDown() override { close_shown_model(); }
    // Asked for each time, because a test may close the model and open it again, and the handle
    // then belongs to another model.
    model_hnd model() { return frame()->GetCurrentModel(); }
};

TEST_F(ShownModelDialogs, GroupDialogListsPicksAndAdds)
{
    int changes = 0;
    // The last argument is called when the dialog changes the model's groups; the test counts the
    // calls.
    wxPelgorGroupDialog dialog(model(), frame(), wxString(), wxID_ANY, wxS("Groups"), wxDefaultPosition,
                               wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL,
                               [&changes] { changes++; });
    wxListBox *list = dialog.GetList();
    ASSERT_GE(list->GetCount(), 1u);
    EXPECT_NE(list->FindString(wxS(".Control")), wxNOT_FOUND);
    auto *accept = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
    EXPECT_FALSE(accept->IsEnabled());  // nothing selected yet

    // add a group through the edit group dialog, then double click it
    int result = show_with(dialog, [&] {
        // Queued before the add button is clicked: the click opens the edit dialog and does not
        // return until that dialog ends, so nothing after it could answer.
        wxTheApp->CallAfter([] {
            auto *edit = find_top_level<wxPelgorEditGroupDialog>();
            // A fatal check inside a lambda leaves only the lambda, not the test.
            ASSERT_NE(edit, nullptr);
            // Two leading dots are typed on purpose: the name comes out as .Budget, with one.
            children_of<wxTextCtrl>(edit)[0]->ChangeValue(wxS("..Budget"));
            shoot("dialogs-edit-group.png");
            click_id(edit, wxID_OK);
        });
        auto buttons = children_of<wxBitmapButton>(&dialog);
        click(buttons[1]);  // help, add, edit
        // The edit dialog has closed by now, so the list already holds the new group.
        int at = list->FindString(wxS(".Budget"));
        ASSERT_NE(at, wxNOT_FOUND);
        list->SetSelection(at);
        shoot("dialogs-groups.png");
        wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, list->GetId());
        dclick.SetEventObject(list);
        // The double click accepts the dialog, which gives wxOK and the selected name.
        list->GetEventHandler()->ProcessEvent(dclick);
    });
    EXPECT_EQ(result, wxOK);
    EXPECT_EQ(utf8(dialog.GetGroupName()), ".Budget");
    // One call for the one group added; selecting and accepting count as no change.
    EXPECT_EQ(changes, 1);
    // An array and not a literal, because find_symbol takes a writable buffer.
    char name[] = ".Budget";
    EXPECT_NE(find_symbol(model(), name, 0), 0u);
}

TEST_F(ShownModelDialogs, EditGroupRefusesAnEmptyNameAndAllowsACaseRename)
{
    // Rows 1 and 2 have no name left once the dots are set aside. Row 3 renames .Control to itself
    // in lower case, which is allowed for an existing group, while row 4 gives a new group that
    // same name and is refused although it is typed without the dot.
    struct row {
        int n;
        const char *given;
        bool existing;
        const char *typed;
        bool refused;
    } rows[] = {{1, "", false, "", true},        {2, "", false, "...", true},
                {3, ".Control", true, ".control", false}, {4, "", false, "control", true},
                {5, "", false, "Fresh", false}};
    for (const row &r : rows) {
        wxPelgorEditGroupDialog dialog(model(), wxString::FromUTF8(r.given), wxString(), frame(), r.existing);
        // NameClash gives the reason for the refusal, and an empty text means that the name is
        // accepted.
        EXPECT_EQ(dialog.NameClash(wxPelgorEditGroupDialog::NormaliseGroupName(wxString::FromUTF8(r.typed))).empty(),
                  !r.refused)
            << "row " << r.n;
    }
}

TEST_F(ShownModelDialogs, PublishDialogDefaultsSettingsAndPackage)
{
    wxPelgorPublishModelDialog dialog(model(), wxString::FromUTF8(model_path), wxString::FromUTF8(folder.path().string()),
                                      frame());
    std::vector<wxTextCtrl *> fields = children_of<wxTextCtrl>(&dialog);
    ASSERT_GE(fields.size(), 2u);
    // The package takes the model's name with its own extension, in the folder passed in:
    // groups.mdl gives groups.ypmx.
    EXPECT_EQ(utf8(fields[0]->GetValue()), folder.file("groups.ypmx"));
    EXPECT_EQ(utf8(fields[1]->GetValue()), model_path);
    EXPECT_FALSE(fields[1]->IsEnabled());  // a named model file stays

    // a check cell toggles on each click; a name cell never edits
    test_support::write_file(folder.file("extra.txt"), "data\n");
    dialog.AddFileRow(wxS("extra.txt"), false);
    wxGrid *grid = dialog.GetGrid();
    // The row just added is the last one; its index is kept for the clicks below.
    int row = grid->GetNumberRows() - 1;
    // The row is added unmarked, so three clicks give 1, 0 and 1. It ends marked, which the record
    // checked below depends on.
    for (const char *expected : {"1", "0", "1"}) {
        wxGridEvent clickCell(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, wxPelgorPublishModelDialog::column_mark);
        grid->GetEventHandler()->ProcessEvent(clickCell);
        EXPECT_EQ(utf8(grid->GetCellValue(row, wxPelgorPublishModelDialog::column_mark)), expected);
    }
    EXPECT_TRUE(grid->IsReadOnly(row, wxPelgorPublishModelDialog::column_name));
    dialog.AddFileRow(wxString(), false);  // an empty name is dropped from the list

    wxTextCtrl *description = fields.back();
    // The record keeps the description on one line, so the line break becomes a dash separator.
    description->ChangeValue(wxS("first\nsecond"));
    tag_publish_settings *record = dialog.GetPublishSettings();
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->description, "first --- second");
    // The last name is extra.txt and not the empty row added after it, and the leading > stands
    // for the mark set by the clicks.
    int count = publish_settings_file_count(record);
    EXPECT_STREQ(publish_settings_file(record, count - 1), ">extra.txt");

    // saving then loading restores names, marks and options
    std::string settings = folder.file("publish.frm");
    auto *firstOption = labelled<wxCheckBox>(&dialog, key_dlg_pub_option_1);
    // The option is saved as off, then it and the mark are turned the other way, so the checks
    // after the load can pass only if the file restores both.
    firstOption->SetValue(false);
    ASSERT_TRUE(dialog.SaveSettings(wxString::FromUTF8(settings)));
    firstOption->SetValue(true);
    grid->SetCellValue(row, wxPelgorPublishModelDialog::column_mark, wxS("0"));
    ASSERT_TRUE(dialog.LoadSettings(wxString::FromUTF8(settings)));
    EXPECT_FALSE(firstOption->GetValue());
    // Counted again, because the load rebuilds the rows and the empty one was not saved.
    row = grid->GetNumberRows() - 1;
    EXPECT_EQ(utf8(grid->GetCellValue(row, wxPelgorPublishModelDialog::column_name)), "extra.txt");
    EXPECT_EQ(utf8(grid->GetCellValue(row, wxPelgorPublishModelDialog::column_mark)), "1");

    // a file of fewer than two names names neither the package nor the model; the kind of
    // restriction it keeps comes back
    std::string short_list = folder.file("short.frm");
    // The list at the end holds one name, only.ypmx, where the first two places are for the
    // package and the model.
    test_support::write_file(short_list, "PublishSettings\n561\n1,0,0,0\n0\n1,1,1,1,1,1\n0,1,0,0\n\nnotes\n\nonly.ypmx\n");
    ASSERT_TRUE(dialog.LoadSettings(wxString::FromUTF8(short_list)));
    EXPECT_TRUE(fields[0]->GetValue().empty());
    EXPECT_TRUE(fields[1]->GetValue().empty());
    // With no model named the field opens for typing, unlike at the start, when the model's file
    // was known.
    EXPECT_TRUE(fields[1]->IsEnabled());
    EXPECT_TRUE(labelled<wxCheckBox>(&dialog, key_dlg_pub_restrict_1)->GetValue());
    EXPECT_EQ(grid->GetNumberRows(), 0);
    // Loads the full settings again, because publishing below needs the names that the short file
    // cleared.
    ASSERT_TRUE(dialog.LoadSettings(wxString::FromUTF8(settings)));

    // differing passwords publish nothing
    auto *protect = labelled<wxCheckBox>(&dialog, key_dlg_pub_use_password);
    protect->SetValue(true);
    // SetValue sends no event, so the controls that depend on the box are brought up to date by
    // hand.
    dialog.UpdateControls();
    labelled<wxTextCtrl>(&dialog, key_dlg_pub_password)->ChangeValue(wxS("one"));
    labelled<wxTextCtrl>(&dialog, key_dlg_pub_confirm)->ChangeValue(wxS("two"));
    {
        repeated_dialog_answers ok(response_ok);
        // The passwords are compared before anything is written, so the check after this block
        // finds no package.
        EXPECT_FALSE(dialog.Publish());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("groups.ypmx")));
    protect->SetValue(false);
    // Switched on again here because the settings file loaded above turned it off.
    firstOption->SetValue(true);  // without it the package may not be opened
    dialog.UpdateControls();

    dialog.Show();
    shoot("dialogs-publish.png");
    {
        repeated_dialog_answers ok(response_ok);
        EXPECT_TRUE(dialog.Publish());
    }
    dialog.Hide();
    ASSERT_TRUE(std::filesystem::exists(folder.file("groups.ypmx")));
    std::string command = std::string(PELGOR_CLI) + " check " + folder.file("groups.ypmx") + " > " +
                          folder.file("check.txt") + " 2>&1";
    // The command line program opens the finished package as a second reader, and its output is
    // shown when it refuses.
    EXPECT_EQ(std::system(command.c_str()), 0) << test_support::read_file(folder.file("check.txt"));
}

// Rich text in the XML form of wxRichTextCtrl; weight 700 is bold, which the tests look for after
// the text has been stored and shown.
const char *const bold_notes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">"
    "<paragraphlayout><paragraph><text fontweight=\"700\">Read me first</text></paragraph></paragraphlayout>"
    "</richtext>\n";

TEST(StartupMessage, ShowsNotesTrimmedAndFormatted)
{
    // Row 1 puts blank space before the XML, whose declaration has to come first, so the notes
    // must be trimmed before they can be read as rich text. Row 2 is plain text: the blank ends go
    // and the empty line in the middle stays.
    struct row {
        int n;
        wxString notes, shown;
        bool bold;
    } rows[] = {{1, wxS("\n\n  ") + wxString::FromUTF8(bold_notes), wxS("Read me first"), true},
                {2, wxS("  first line\n\nthird line \n"), wxS("first line\n\nthird line"), false}};
    for (const row &r : rows) {
        wxPelgorModelStartupMessage message(r.notes, frame());
        wxRichTextCtrl *text = message.GetBox()->GetTextControl();
        EXPECT_EQ(text->GetValue(), r.shown) << "row " << r.n;
        wxRichTextAttr attr;
        // The style is read at a position inside the first word, as the whole text has one weight.
        ASSERT_TRUE(text->GetStyle(1, attr));
        EXPECT_EQ(attr.GetFontWeight() == wxFONTWEIGHT_BOLD, r.bold) << "row " << r.n;
        EXPECT_EQ(message.GetBox()->GetToolBar(), nullptr);
        int result = show_with(message, [&] {
            if (r.n == 1) shoot("dialogs-startup-notes.png");
            click_id(&message, wxID_OK);
        });
        EXPECT_EQ(result, wxOK) << "row " << r.n;
    }
}

TEST_F(ShownModelDialogs, NotesPageStoresRichNotesAndTheModelShowsThemOnceAtOpening)
{
    // Points into the open model, so it is used only until the model is closed further down.
    tag_model_block *m = model_head(model());
    // The model's notes are kept as the comment of its root group, so the test needs one.
    ASSERT_NE(m->root_group, 0u);
    // the flag alone, or notes alone, show nothing
    m->model_options |= model_option_startup_notes;
    EXPECT_TRUE(model_startup_notes(model()).empty());

    tag_model_settings_context context;
    context.model = model();
    {
        // Built without a dialog around it: the page reads the model when made and writes the
        // notes back in OnDismiss, where 1 in the event means that they were taken.
        wxPelgorModelSettingsDialog_ModelNotes page(context, frame());
        EXPECT_TRUE(page.GetAtStartBox()->GetValue());
        EXPECT_TRUE(page.GetNotesBox()->GetContentString().empty());
        page.GetNotesBox()->SetContentString(wxString::FromUTF8(bold_notes));
        wxCommandEvent ok;
        page.OnDismiss(ok);
        EXPECT_EQ(ok.GetInt(), 1);
    }
    {
        // the notes page's box with its formatting tools, as the settings book shows it
        wxDialog host(frame(), wxID_ANY, wxS("Notes"), wxDefaultPosition, wxSize(700, 400));
        // Made with new because the host dialog owns its child windows and deletes the page when
        // the block ends.
        auto *page = new wxPelgorModelSettingsDialog_ModelNotes(context, &host);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        host.SetSizer(sizer);
        host.Layout();
        // A new page on the same model comes up in rich text mode, now that the stored notes are
        // rich text.
        EXPECT_TRUE(page->GetNotesBox()->GetModeCheckBox()->GetValue());
        host.Show();
        shoot("dialogs-rich-notes.png");
    }
    // The entry holds an offset into the comment pool, not a pointer, so the text is looked up
    // there.
    const char *stored = hblk_text(m->comment_pool, sym_entry(model(), m->root_group)->comment);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored, 5), "<?xml");
    EXPECT_NE(std::string(stored).find("Read me first"), std::string::npos);
    // Now the notes exist but the flag is off, the other half of the rule. The flag is set again
    // afterwards so that the saved file has both.
    m->model_options &= ~model_option_startup_notes;
    EXPECT_TRUE(model_startup_notes(model()).empty());
    m->model_options |= model_option_startup_notes;

    // Saved before closing, because the second half of the test reads the notes and the flag from
    // the file.
    ASSERT_TRUE(frame()->SaveModel(false));
    close_shown_model();
    int shown = 0;
    bool bold = false;
    // A timer answers, since the message runs its own modal loop and opening the model may wait in
    // it.
    after_timer answer([&] {
        // The message is answered only once it is modal; a window still being built is left for
        // the next tick.
        if (auto *message = find_top_level<wxPelgorModelStartupMessage>(); message && message->IsModal()) {
            shown++;
            wxRichTextAttr attr;
            message->GetBox()->GetTextControl()->GetStyle(1, attr);
            bold = attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
            click_id(message, wxID_OK);
        }
    });
    answer.Start(50);
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model_path)));
    // Goes on for about two seconds, 40 rounds of 50 ms, so that a second message would also be
    // caught and counted.
    for (int i = 0; i < 40; i++) settle();
    // Stopped before the checks, as the lambda writes to locals of this test.
    answer.Stop();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(bold);
}

// Structure copied from another model: the paste asks how to name the taken names.
TEST(PasteStructure, AsksForTakenNamesAndCancelKeepsTheCopy)
{
    test_support::temp_folder folder{"pastedlg"};
    std::string path = folder.file("stocks.mdl");
    // This test has no fixture, so it opens the model here and closes it itself at the end.
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl", path));
    frame()->GetSketchPanel()->SelectAllCommand();
    frame()->GetSketchPanel()->CopyCommand();
    // The copy has to outlast its model, which is closed next.
    ASSERT_NE(kept_structure().model, nullptr);
    // the same file opened again is another model: every copied name is taken in it
    close_shown_model();
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    run_pending_events();
    // Asks for the current model and its first view on each call, so the count is fresh after
    // every paste.
    auto objects = [] { return view_record(sketch_view_at(frame()->GetCurrentModel(), 0))->object_count; };
    auto has = [](const char *name) {
        std::string n = name;
        return find_symbol(frame()->GetCurrentModel(), n.data(), 0) != 0;
    };
    // The rows run on one model in turn, each paste adding to the last. Cancelling adds nothing,
    // the prefix makes names such as the one in row 2, numbering makes inflow rate 0, and shadows
    // add objects without new variables.
    struct row {
        int n;
        int choice;
        const char *prefix;
        bool pasted;
        const char *made;  // a variable the paste makes, or null
    } rows[] = {{1, wxPelgorPasteModelStructureDialog::choice_cancel, "", false, nullptr},
                {2, wxPelgorPasteModelStructureDialog::choice_rename, "n\xc3\xa9w ", true, "n\xc3\xa9w inflow rate"},
                {3, wxPelgorPasteModelStructureDialog::choice_numbered, "", true, "inflow rate 0"},
                {4, wxPelgorPasteModelStructureDialog::choice_shadows, "", true, nullptr}};
    for (const row &r : rows) {
        int before = objects();
        int asked = 0;
        // Queued before the paste, because PasteCommand waits in the dialog until this ends it.
        wxTheApp->CallAfter([&] {
            auto *dialog = find_top_level<wxPelgorPasteModelStructureDialog>();
            ASSERT_NE(dialog, nullptr);
            asked++;
            dialog->GetPrefixField()->ChangeValue(wxString::FromUTF8(r.prefix));
            if (r.n == 2) shoot("dialogs-paste.png");
            // Ends the dialog with the choice itself instead of going through its controls.
            dialog->EndModal(r.choice);
        });
        frame()->GetSketchPanel()->PasteCommand();
        run_pending_events();
        EXPECT_EQ(asked, 1) << "row " << r.n;
        EXPECT_EQ(objects() > before, r.pasted) << "row " << r.n;
        // The copy is still there after a cancel and after a paste, which is what lets the next
        // row paste again.
        EXPECT_NE(kept_structure().model, nullptr) << "row " << r.n << ": the copy stays";
        if (r.made) { EXPECT_TRUE(has(r.made)) << "row " << r.n; }
    }
    // as shadows, no numbered variable came in the last paste
    EXPECT_FALSE(has("inflow rate 1"));
    close_shown_model();
}

TEST(AliasDialog, RefusesInOrderAndNamesFilesInTheModelFolderRelatively)
{
    wxPelgorNewExcelAliasDialog dialog(wxS("/m/models"), frame());
    EXPECT_EQ(utf8(dialog.GetAliasName()), "?");
    // The missing file is reported before the missing name, and the question mark is checked last:
    // row 1 lacks both and names the file. In row 4 a question mark alone is enough.
    struct row {
        int n;
        const char *alias, *file;
        long refusal;  // 0 accepted
    } rows[] = {{1, "", "", key_dlg_alias_no_file},
                {2, "", "a.xlsx", key_dlg_alias_no_name},
                {3, "sales", "a.xlsx", key_dlg_alias_no_question_mark},
                {4, "?", "a.xlsx", 0}};
    for (const row &r : rows) {
        dialog.GetAliasField()->ChangeValue(wxString::FromUTF8(r.alias));
        dialog.GetFileField()->ChangeValue(wxString::FromUTF8(r.file));
        EXPECT_EQ(dialog.Refusal(), r.refusal ? GetMessageText(r.refusal) : wxString()) << "row " << r.n;
    }
    dialog.SetChosenFile(wxS("/m/models/data/sales.xlsx"));
    // The model's folder is cut from the front, so the model and its data can move together.
    EXPECT_EQ(utf8(dialog.GetFileName()), "data/sales.xlsx");
    dialog.SetChosenFile(wxS("/m/models2/sales.xlsx"));  // a sibling sharing the start of the name
    // The path begins with the same letters as /m/models but lies outside that folder, so it stays
    // whole.
    EXPECT_EQ(utf8(dialog.GetFileName()), "/m/models2/sales.xlsx");
    // Without a model folder there is nothing to be relative to, and the path is kept as chosen.
    wxPelgorNewExcelAliasDialog without(wxString(), frame());
    without.SetChosenFile(wxS("/m/models/data/sales.xlsx"));
    EXPECT_EQ(utf8(without.GetFileName()), "/m/models/data/sales.xlsx");

    {
        repeated_dialog_answers ok(response_ok);
        int result = show_with(dialog, [&] {
            dialog.GetAliasField()->ChangeValue(wxS("?sales"));
            shoot("dialogs-alias.png");
            click_id(&dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxOK);
        // Answers were ready, but an acceptable alias must raise no message at all.
        EXPECT_EQ(ok.answered(), 0);
    }
}

TEST_F(ShownModelDialogs, AliasesPageKeepsEntriesAndRefusesListedAliases)
{
    tag_model_settings *s = settings_of(model());
    // The second entry has no equals sign and the third has letters beyond ASCII in both parts.
    store_alias_list(s, {"?a=one.xlsx", "no equals", "?\xc3\xbc=d\xc3\xa0ta.xlsx"});
    tag_model_settings_context context;
    context.model = model();
    // The page takes the model's folder from this name, which is how the file under sub becomes
    // relative below.
    context.file_name = wxString::FromUTF8(model_path);
    wxPelgorModelSettingsDialog_Excel page(context, frame());
    wxGrid *grid = page.GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 3);
    // An entry that cannot be split stands whole in the alias column, so that it is not lost when
    // the page is saved.
    EXPECT_EQ(utf8(grid->GetCellValue(1, 0)), "no equals");
    EXPECT_EQ(utf8(grid->GetCellValue(2, 1)), "d\xc3\xa0ta.xlsx");
    {
        repeated_dialog_answers ok(response_ok);
        EXPECT_FALSE(page.AddAlias(wxS("?A"), wxS("other.xlsx")));  // listed, letter case aside
        EXPECT_GE(ok.answered(), 1);
    }
    EXPECT_TRUE(page.AddAlias(wxS("?new"), wxS("new.xlsx")));
    page.SetRowFile(3, wxString::FromUTF8(folder.file("sub/new.xlsx")));
    EXPECT_EQ(utf8(grid->GetCellValue(3, 1)), "sub/new.xlsx");
    grid->AppendRows(1);  // an empty row is not written

    // removing with two rows selected removes the first of them
    grid->SelectRow(0);
    // The second argument adds to the selection; without it row 0 would be let go.
    grid->SelectRow(3, true);
    {
        repeated_dialog_answers yes(response_yes);
        auto buttons = children_of<wxBitmapButton>(&page);
        // The second bitmap button in creation order removes an entry, after one question.
        click(buttons[1]);
        EXPECT_EQ(yes.answered(), 1);
    }
    // Three entries, one added and one empty make five, less the one removed.
    EXPECT_EQ(grid->GetNumberRows(), 4);
    wxCommandEvent ok;
    page.OnDismiss(ok);
    EXPECT_EQ(ok.GetInt(), 1);
    std::vector<std::string> stored;
    uint32_t off = *settings_field<uint32_t>(s, settings_alias_list_byte);
    // The list is stored as texts one after another, each ended by a zero byte, with an empty text
    // at the end. The step of strlen plus one goes to the next, and a null start gives an empty
    // list.
    for (const char *p = hblk_text(s->heap, off); p && *p; p += strlen(p) + 1) stored.emplace_back(p);
    // ?a is gone, ?new from row 3 stays though it was selected too, and the empty row was left
    // out.
    EXPECT_EQ(stored, (std::vector<std::string>{"no equals", "?\xc3\xbc=d\xc3\xa0ta.xlsx", "?new=sub/new.xlsx"}));
}

TEST(ImagePanel, ScalesOncePerSizeAndStretches)
{
    // a 2 by 1 picture: red on the left, blue on the right
    wxImage picture(2, 1);
    picture.SetRGB(0, 0, 255, 0, 0);
    picture.SetRGB(1, 0, 0, 0, 255);
    wxImagePanel panel(frame(), wxBitmap(picture));
    auto draw = [&](int w, int h) {
        wxBitmap target(w, h);
        wxMemoryDC dc(target);
        panel.DrawScaled(dc);
        // The bitmap is released from the drawing context before it is read, as wxWidgets
        // requires.
        dc.SelectObject(wxNullBitmap);
        return target.ConvertToImage();
    };
    wxImage first = draw(40, 40);
    EXPECT_EQ(panel.GetScaleCount(), 1);  // the first drawing always scales
    draw(40, 40);
    EXPECT_EQ(panel.GetScaleCount(), 1);  // the same size reuses the scaled picture
    draw(20, 60);
    EXPECT_EQ(panel.GetScaleCount(), 2);
    // stretched over the whole square, not letter-boxed: both colours reach top and bottom
    EXPECT_EQ(first.GetRed(2, 0), 255);
    // Two pixels stretched to 40 by 40 put red on the left half and blue on the right over the
    // full height. Keeping the shape would give a 40 by 20 picture in the middle, and rows 0 and
    // 39 would show neither.
    EXPECT_EQ(first.GetBlue(37, 39), 255);
    draw(0, 10);
    EXPECT_EQ(panel.GetScaleCount(), 2);  // nothing to draw into
}

std::string cli_table(const std::string &args, const std::string &dataset, const std::string &folder)
{
    std::string out = folder + "/table.txt";
    std::string log = folder + "/cli.txt";
    if (!args.empty()) {
        EXPECT_EQ(std::system((std::string(PELGOR_CLI) + " import " + args + " > " + log + " 2>&1").c_str()), 0)
            << test_support::read_file(log);
    }
    EXPECT_EQ(std::system((std::string(PELGOR_CLI) + " table " + dataset + " " + out + " > " + log + " 2>&1").c_str()), 0)
        << test_support::read_file(log);
    return test_support::read_file(out);
}

// Model > Import Data... on a CSV: the layout dialog, its columns box and a saved layout;
// the dataset joins the display runs and equals what pelgor-cli makes of the same file.
TEST_F(ShownModelDialogs, ImportDataCommandImportsWithTheEditedLayout)
{
    std::string csv = folder.file("cols.csv");
    test_support::write_file(csv, "Time,pop,gdp\n2000,1,10\n2001,2,20\n2002,4,40\n");
    std::string layout = folder.file("cols.frm");
    int dialogs = 0;
    bool chosen = false;
    // The command goes through several windows whose order and timing the test does not control,
    // so each tick acts on whatever is open: the layout dialog, then the file chooser, then a
    // closing notice.
    after_timer step([&] {
        if (auto *dialog = find_top_level<wxPelgorDataImportDialog>(); dialog && dialog->IsModal()) {
            dialogs++;
            for (wxCheckBox *box : children_of<wxCheckBox>(dialog))
                if (box->GetLabel() == GetMessageText(key_dlg_import_column)) tick(box, true);
            shoot("dialogs-import-command.png");
            // The layout is saved with the column box ticked, for the command line import with
            // --format further down.
            dialog->SaveLayout(wxString::FromUTF8(layout));
            click_id(dialog, wxID_OK);
            return;
        }
        // under load the chooser may let an answer go while it loads: answered until it goes
        if (open_in_file_dialog(csv)) {
            chosen = true;
            return;
        }
        answer_native_dialogs(response_ok);  // the import's closing notice
    });
    step.Start(100);
    wxCommandEvent command(wxEVT_MENU, 6213);
    // The chooser and the dialog run inside this call, so the timer has to be started before it.
    frame()->GetEventHandler()->ProcessEvent(command);
    for (int i = 0; i < 20; i++) settle();
    step.Stop();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialogs, 1);
    // The dataset gets the CSV's name and lies beside it.
    std::string dataset = folder.file("cols.ydfx");
    ASSERT_TRUE(std::filesystem::exists(dataset));
    tag_model_settings *s = settings_of(model());
    bool listed = false;
    for (int i = 0; i < display_run_count(s); i++)
        listed = listed || std::string(settings_heap_text(s, display_run_entry(s, i)->name)).find("cols") != std::string::npos;
    EXPECT_TRUE(listed);
    std::string imported = cli_table("", dataset, folder.path().string());
    EXPECT_NE(imported.find("gdp"), std::string::npos);
    // The same file imported with --columns must give the same table, so the box ticked in the
    // dialog and the command line option mean the same.
    EXPECT_EQ(imported, cli_table(csv + " --run " + folder.file("ref") + " --columns", folder.file("ref.ydfx"),
                                  folder.path().string()));
    // The layout saved from the dialog must lead to the same table as well, which shows that the
    // file carries every choice this import needs.
    EXPECT_EQ(imported, cli_table(csv + " --run " + folder.file("fmt") + " --format " + layout,
                                  folder.file("fmt.ydfx"), folder.path().string()));

    // a workbook of several sheets asks for the sheet first; cancelling imports nothing
    std::string workbook = folder.file("sheets.xlsx");
    std::string log = folder.file("cli.txt");
    // The workbook is made from the dataset just imported, with --sheets so that there is more
    // than one sheet to ask about.
    ASSERT_EQ(std::system((std::string(PELGOR_CLI) + " table " + dataset + " " + workbook + " --sheets > " + log +
                           " 2>&1").c_str()), 0) << test_support::read_file(log);
    int asked = 0;
    after_timer sheet([&] {
        if (auto *list = find_top_level<wxPelgorGetOneFromListDialog>(); list && list->IsModal()) {
            asked++;
            EXPECT_GE(list->GetList()->GetCount(), 2u);
            shoot("dialogs-sheet-question.png");
            // -1 is what the list gives when cancelled, so this stands for the cancel button.
            list->EndModal(-1);
            return;
        }
        if (open_in_file_dialog(workbook)) return;
        answer_native_dialogs(response_ok);
    });
    sheet.Start(100);
    frame()->GetEventHandler()->ProcessEvent(command);
    for (int i = 0; i < 20; i++) settle();
    sheet.Stop();
    EXPECT_EQ(asked, 1);
    // The dataset would have the workbook's name; none may be left after a cancelled question.
    EXPECT_FALSE(std::filesystem::exists(folder.file("sheets.ydfx")));
}

}  // namespace
