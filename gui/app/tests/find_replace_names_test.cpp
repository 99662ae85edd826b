// Edit command 6061 inside the running program (under a private X server): the dialog is
// shown for real and answered from inside its modal loop; the renames are read back from
// the model's equations and the sketch, and undone in one step.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/model/model_writer.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/text_output.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/message_report.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/tests/written_equation.h"
#include "gui/equations/wxPelgorFindReplaceInSelectedVarsDialog.h"
#include "gui/sketch/sketch_records.h"

namespace {
using namespace program_test;

// Word numbers of the fixture's first view.
constexpr int water_in_tank = 1, water_in_basin = 2, transfer = 4, inflow = 9, inflow_rate = 15, note = 20;

// Depth-first walk: a box comes before the boxes nested inside it, and siblings keep the order of
// the child list. The tests depend on that order, taking index 0 as the find text and index 1 as
// the replacement.
std::vector<wxTextCtrl *> text_boxes(wxWindow *window)
{
    std::vector<wxTextCtrl *> boxes;
    for (wxWindow *child : window->GetChildren()) {
        if (auto *box = dynamic_cast<wxTextCtrl *>(child)) boxes.push_back(box);
        for (wxTextCtrl *inner : text_boxes(child)) boxes.push_back(inner);
    }
    return boxes;
}

// Lets the find-and-replace dialog run its modal loop and then does answer inside it;
// any other dialog (the engine's count of renames) is answered OK unseen and its text kept.
class dialog_answers : public wxModalDialogHook {
public:
    // Must be set before a command that opens the find dialog, since calling an empty
    // std::function throws.
    std::function<void(wxPelgorFindReplaceInSelectedVarsDialog *)> answer;
    std::vector<wxString> messages;
    int find_dialogs = 0;
    int result = 0;
    // wxWidgets calls this before a modal dialog is shown. wxID_NONE lets the dialog run as usual;
    // any other value becomes the result of ShowModal and the dialog never appears.
    int Enter(wxDialog *dialog) override
    {
        if (auto *find = dynamic_cast<wxPelgorFindReplaceInSelectedVarsDialog *>(dialog)) {
            find_dialogs++;
            // The modal loop has not started yet at this point, so the answer is queued and runs
            // once that loop handles pending events. Called directly, it would try to end a loop
            // that is not running.
            find->CallAfter([this, find] { answer(find); });
            return wxID_NONE;
        }
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    }
    // Reached only for dialogs that really ran, that is, those for which Enter returned wxID_NONE.
    // The return code has to be kept here because the command, not the test, owns the dialog.
    void Exit(wxDialog *dialog) override
    {
        if (dynamic_cast<wxPelgorFindReplaceInSelectedVarsDialog *>(dialog)) result = dialog->GetReturnCode();
    }
};

void type_texts(wxPelgorFindReplaceInSelectedVarsDialog *dialog, const char *find, const char *replace)
{
    std::vector<wxTextCtrl *> boxes = text_boxes(dialog);
    // A failed ASSERT leaves only this function; the calling lambda still goes on to dismiss the
    // dialog, so the modal loop can end.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0]->IsEmpty() && boxes[1]->IsEmpty()) << "a new dialog opens empty";
    // ChangeValue sends no text event, unlike SetValue, so the dialog sees the new text only when
    // it reads the boxes.
    boxes[0]->ChangeValue(wxString::FromUTF8(find));
    boxes[1]->ChangeValue(wxString::FromUTF8(replace));
}

// Sends the click synchronously through the button. As a command event it travels up to the parent
// dialog if the button does not handle it, so handlers bound on either one run before this
// returns.
void press(wxPelgorFindReplaceInSelectedVarsDialog *dialog, wxWindowID id)
{
    auto *button = dynamic_cast<wxButton *>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

class FindReplaceNames : public testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the model is opened, so a modal dialog raised while loading is
        // answered too instead of blocking the test.
        hook.Register();
        path = folder.file("two_stocks.mdl");
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl", path));
    }
    void TearDown() override
    {
        // Unregistered before the model is closed, so dialogs raised by closing no longer reach
        // this hook, and before the fixture destroys the hook object.
        hook.Unregister();
        close_shown_model();
    }

    wxPelgorSketchPanel *panel() { return frame()->GetSketchPanel(); }
    void Select(std::initializer_list<int> words)
    {
        panel()->SelectionClear();
        for (int word : words) panel()->SelectionAdd(word, false);
        // Brings the menu states up to date at once, so that Enabled can be asked right after a
        // selection.
        frame()->UpdateCommandStates();
    }
    // Runs the handler directly, whether or not the menu item is enabled. For the find command the
    // whole modal loop runs inside ProcessWindowEvent, so hook.result is set by the time this
    // returns.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame()->ProcessWindowEvent(event);
        run_pending_events();
    }
    bool Enabled(int id) { return frame()->GetMenuBar()->IsEnabled(id); }
    bool Has(const char *name)
    {
        // find_symbol is given a writable buffer, hence the copy of the literal. A result of 0
        // means there is no such name.
        std::string text = name;
        return find_symbol(frame()->GetModel(), text.data(), 0) != 0;
    }
    // The equation of name as the model file would write it, blanks run together.
    std::string Equation(const char *name)
    {
        std::string text = name;
        return test_support::written_equation(frame()->GetModel(), find_symbol(frame()->GetModel(), text.data(), 0));
    }
    // Gives an empty string when the word has no symbol or the symbol has no name text.
    std::string Word(int index)
    {
        uint32_t symbol = word_symbol(part_view(frame()->GetSketchSpecific()), index);
        const char *name = symbol ? symbol_name_text(frame()->GetModel(), symbol) : nullptr;
        return name ? name : "";
    }
    int Points() { return frame()->GetUndoPoints().m_currentUndoPoint; }

    dialog_answers hook;
    test_support::temp_folder folder{"find_replace_names"};
    std::string path;
};
}  // namespace

TEST_F(FindReplaceNames, RenamesTheSelectedVariablesInEquationsAndOnTheSketchAsOneUndoStep)
{
    Select({water_in_tank, water_in_basin});
    ASSERT_TRUE(Enabled(id_find_replace_names));
    int before = Points();
    hook.answer = [](wxPelgorFindReplaceInSelectedVarsDialog *d) {
        type_texts(d, "WATER", "Oil");  // found without regard to case
        press(d, wxID_OK);
    };
    Command(id_find_replace_names);
    EXPECT_EQ(hook.find_dialogs, 1);
    // The dialog ends with wxOK, not with the button's id wxID_OK; cancelling likewise gives
    // wxCANCEL.
    EXPECT_EQ(hook.result, wxOK);
    EXPECT_TRUE(Has("Oil in Tank") && Has("Oil in Basin"));
    EXPECT_FALSE(Has("Water in Tank") || Has("Water in Basin"));
    // The left side keeps its name because total water is not selected, while the right side
    // follows the two renamed variables. The trailing blank is part of the written text.
    EXPECT_EQ(Equation("total water"), "total water = Oil in Tank + Oil in Basin ");
    EXPECT_EQ(Equation("transfer"), "transfer = Oil in Tank * transfer fraction ");
    EXPECT_EQ(Word(water_in_tank), "Oil in Tank");
    EXPECT_EQ(Word(water_in_basin), "Oil in Basin");
    EXPECT_TRUE(Has("total water")) << "an unselected name with the text keeps it";
    // Two variables were renamed, yet the undo position moves by one, so the single undo below has
    // to bring both names back.
    EXPECT_EQ(Points(), before + 1);

    Command(id_undo);
    EXPECT_TRUE(Has("Water in Tank") && Has("Water in Basin"));
    EXPECT_FALSE(Has("Oil in Tank") || Has("Oil in Basin"));
    EXPECT_EQ(Equation("total water"), "total water = Water in Tank + Water in Basin ");
    EXPECT_EQ(Word(water_in_tank), "Water in Tank");
}

TEST_F(FindReplaceNames, ANameThatWouldClashIsSkippedAndCounted)
{
    // inflow would become transfer, which is taken; inflow rate becomes transfer rate
    Select({inflow, inflow_rate, transfer});
    hook.answer = [](wxPelgorFindReplaceInSelectedVarsDialog *d) {
        type_texts(d, "inflow", "transfer");
        press(d, wxID_OK);
    };
    Command(id_find_replace_names);
    EXPECT_TRUE(Has("inflow"));
    EXPECT_TRUE(Has("transfer rate"));
    EXPECT_FALSE(Has("inflow rate"));
    // Only the right side changes: inflow kept its name, but the inflow rate it refers to is now
    // transfer rate.
    EXPECT_EQ(Equation("inflow"), "inflow = transfer rate ");
    // The count may arrive as a message box caught by the hook or as lines of the message report,
    // so both are gathered before searching.
    tag_message_report report = message_report_take();
    std::vector<wxString> shown = hook.messages;
    for (const std::string &line : report.lines) shown.push_back(wxString::FromUTF8(line.c_str()));
    bool counted = false;
    // Of the three selected names, inflow rate is the one changed and inflow the one left. The
    // selected transfer does not contain the find text and enters neither number.
    for (const wxString &text : shown) counted |= text.Contains(wxS("1 names changed, 1 left"));
    EXPECT_TRUE(counted) << (shown.empty() ? wxString() : shown.front());
}

TEST_F(FindReplaceNames, CancelAndTheCloseBoxChangeNothing)
{
    struct {
        const char *how;
        std::function<void(wxPelgorFindReplaceInSelectedVarsDialog *)> answer;
    } cases[] = {
        {"cancel button", [](auto *d) { type_texts(d, "Water", "Oil"); press(d, wxID_CANCEL); }},
        {"close box", [](auto *d) { type_texts(d, "Water", "Oil"); d->Close(); }},
    };
    // Selected once for both cases, so the close box case starts from the state the cancel button
    // case left behind.
    Select({water_in_tank, water_in_basin});
    for (auto &c : cases) {
        int before = Points();
        bool modified = frame()->IsModified();
        hook.answer = c.answer;
        Command(id_find_replace_names);
        EXPECT_EQ(hook.result, wxCANCEL) << c.how;
        EXPECT_TRUE(Has("Water in Tank") && Has("Water in Basin")) << c.how;
        EXPECT_EQ(Word(water_in_tank), "Water in Tank") << c.how;
        EXPECT_EQ(Points(), before) << c.how;
        EXPECT_EQ(frame()->IsModified(), modified) << c.how;
    }
}

TEST_F(FindReplaceNames, TheCommandNeedsSelectedVariables)
{
    Select({});
    EXPECT_FALSE(Enabled(id_find_replace_names));
    Select({note});
    EXPECT_FALSE(Enabled(id_find_replace_names)) << "a comment is no variable";
    Select({inflow});
    EXPECT_TRUE(Enabled(id_find_replace_names));
}

TEST_F(FindReplaceNames, TheDialogKeepsBlanksAndShowsItsControls)
{
    // Built directly and shown without a modal loop, so the hook takes no part and the texts can
    // be read straight from the dialog.
    wxPelgorFindReplaceInSelectedVarsDialog dialog(frame(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 300),
                                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    std::vector<wxTextCtrl *> boxes = text_boxes(&dialog);
    ASSERT_EQ(boxes.size(), 2u);
    // One text has a leading blank and the other a trailing one, so trimming at either end would
    // be noticed.
    boxes[0]->ChangeValue(wxS(" in"));
    boxes[1]->ChangeValue(wxS("of "));
    EXPECT_EQ(dialog.GetFindText(), wxS(" in"));
    EXPECT_EQ(dialog.GetReplaceText(), wxS("of "));
    EXPECT_FALSE(dialog.GetTitle().empty());
    for (wxWindow *child : text_boxes(&dialog)) EXPECT_FALSE(child->GetLabel().empty()) << "a screen reader names it";
    dialog.Show();
    // Twenty rounds of 20 ms give the window at least 400 ms to be mapped and painted before the
    // screen is captured.
    for (int i = 0; i < 20; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
    std::string command = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/find_replace_names.png' 2>/dev/null";
    // system returns -1 only when the child process could not be created or waited for; the exit
    // status of the capture itself does not decide the test.
    EXPECT_NE(std::system(command.c_str()), -1);
    dialog.Hide();
}
