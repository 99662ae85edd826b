// The classic equation editor's message combo, caret at a parse error, state display,
// function list and units check, on a small stand-in of the editor dialog made of real
// toolkit controls under a private X server: messages reach the combo only while the
// editor is up (from a worker too), a picked message moves the edit to its variable and
// equation, and a failed write-back puts the caret where the parser stopped.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/window.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/session/equation_edit_slot.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/equations/equation_write_back.h"
#include "gui/classic/equations/function_list_box.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/model/function_list.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/window_record.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/equation_editor_opened.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

// Drives the message, state, function list and units code through a fixture that owns a parsed
// model, a dialog with the item numbers that code looks up, and the blocks built in the session's
// edit slot. A test opens a block on a variable, sends reports or window commands in, then reads
// the controls, the block's head and a few globals back. Those globals and the service entries are
// shared with the code under test, so SetUp gives them known values first. TearDown drops messages
// and block while the model they refer to still exists.
constexpr uint64_t ws_child = 0x40000000, ws_visible = 0x10000000, ws_border = 0x800000;
constexpr uint64_t cbs_dropdown = 0x2, cbs_dropdown_list = 0x3, es_multiline = 0x4;

// The units test depends on these units: b is in m and TIME STEP in Month, so speed comes to
// m/Month and agrees, wrong comes to m/Month against its kg, and mixed adds m to Month and has no
// units to offer. s is the one level, needed for a write-back with a second text box.
const char *const model_text =
    "a = b + c ~ m ~|\n"
    "b = 1 ~ m ~|\nc = 2 ~ m ~|\n"
    "s = INTEG(b, c) ~ m ~|\n"
    "speed = b / TIME STEP ~ m/Month ~|\n"
    "wrong = b / TIME STEP ~ kg ~|\n"
    "mixed = b + TIME STEP ~ m ~|\n";

int64_t editor_procedure(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    // The low 16 bits of wparam carry the item and the upper bits the notification code, so 1205
    // is matched whatever its code and equation_messages_command gets the code to decide on.
    if (message == wm_command && (wparam & 0xFFFF) == 1205)
        return equation_messages_command(dialog, static_cast<int>(wparam >> 16));
    // Here the whole wparam has to equal the action. The editor state of the moment goes along as
    // the third argument, where the tests' own direct calls pass 0.
    if (message == wm_command && wparam == eq_action_check_model)
        return incorporate_edit_block(dialog, eq_action_check_model, static_cast<int>(equation_editor_state), session_equation_edit_slot());
    return 0;
}

// What the editor does when asked for another variable while it is up: a new block on it.
model_hnd jump_model = nullptr;  // the model of the last reload
int reload_on(model_hnd model, uint32_t symbol)
{
    // Recording the model lets a test tell a reload from a move inside the open block: jump_model
    // stays null when the edit only changes its equation.
    jump_model = model;
    return build_edit_block(model, 0, symbol, 0, session_equation_edit_slot());
}

class EquationMessagesGui : public classic_test::MainFrameTest {
protected:
    // As a member this is constructed before SetUp and destroyed after TearDown, so the setting
    // covers both.
    setting_scope<uint8_t, session_set_equation_editor_opened> editor_opened{1};

    void SetUp() override
    {
        MainFrameTest::SetUp();
        file = std::make_unique<sketch_test::model_file>(model_text, "");
        ASSERT_NE(file->model, nullptr);
        // Has to come before the three assignments below. Saved after them, the tables would hold
        // the test's own entries, and the reset in TearDown would bring those back.
        tables.emplace();
        gui_services.equation_editor_window = classic_equation_editor_window;
        gui_services.add_equation_message = classic_add_equation_message;
        // The two entries above are the classic functions under test; this one is the local
        // replacement, so that a jump to another variable can be seen.
        gui_services.edit_variable_equation = reload_on;
        make_dialog();
        // This pointer is what counts as the editor being up. A test can set it to null to act as
        // closed while the dialog and its controls still exist.
        classic_equation_dialog = dialog;
        // These globals outlive a fixture, and the state test leaves 9 behind, so each test starts
        // by resetting them.
        equation_editor_state = 0;
        model_check_state = 0;
        jump_model = nullptr;
    }
    void TearDown() override
    {
        // Goes first, so that a report made during the rest of the tear-down finds no editor whose
        // combo it could fill.
        classic_equation_dialog = nullptr;
        clear_equation_messages();
        // The block was built on file->model, so it is freed before file.reset() below.
        edit_block_free(session_equation_edit_slot());
        tables.reset();
        PelgorDestroyWindow(dialog);
        // Drops what the test left undelivered or unread, so that a later test counting its own
        // messages starts from none.
        take_delivered_messages();
        file.reset();
        MainFrameTest::TearDown();
    }

    // The new window becomes a child of dialog, so dialog must exist already. The id is what
    // PelgorGetDlgItem and the code under test find it by.
    PelgorHandle control(const char *class_name, uint64_t style, int64_t id, int x, int y, int w, int h)
    {
        return PelgorCreateWindow(0, class_name, "", style | ws_child | ws_visible, x, y, w, h, dialog, id, nullptr,
                                  nullptr);
    }
    // The items of the editor the code under test reads and writes.
    void make_dialog()
    {
        dialog = PelgorCreateDialogWindow(-1, main_frame, editor_procedure, 0xC00000, "equation editor", 40, 40, 640, 420, 1);
        ASSERT_NE(dialog, nullptr);
        // As the tests use them: 1259 holds the variable's name, 1250 its type, 1249 a form, 1204
        // and 1200 the first and second equation text, 1255 the units, 1225 the status text.
        // Button 1232 reads OK or the accept-anyway text, 1184 is disabled after a failure, 1205
        // lists messages, 1208 categories and 1207 function lines. Changing a number here cuts the
        // link to the code under test.
        control("Edit", ws_border, 1259, 10, 10, 200, 24);
        control("Edit", ws_border, 1773, 220, 10, 100, 24);
        control("Combobox", cbs_dropdown_list, 1250, 330, 10, 140, 26);
        control("Combobox", cbs_dropdown_list, 1249, 480, 10, 140, 26);
        control("Edit", ws_border | es_multiline, 1204, 10, 40, 610, 80);
        control("Edit", ws_border | es_multiline, 1200, 10, 130, 610, 60);
        control("Combobox", cbs_dropdown, 1255, 10, 200, 200, 26);
        control("Static", 0, 1225, 10, 220, 610, 18);
        control("Button", 0, 1232, 430, 200, 90, 26);
        control("Button", 0, 1184, 530, 200, 90, 26);
        control("Combobox", cbs_dropdown_list, 1205, 10, 244, 610, 26);
        control("Combobox", cbs_dropdown_list, 1208, 10, 280, 200, 26);
        control("Listbox", ws_border, 1207, 10, 310, 610, 100);
        // Only positions matter in these two lists, so the texts are all alike. The level row of
        // the write-back test picks entry 4, which needs at least five types.
        for (int i = 0; i < 7; i++) SendDlgItem(1250, cb_add_string, 0, reinterpret_cast<int64_t>("type"));
        for (int i = 0; i < 3; i++) SendDlgItem(1249, cb_add_string, 0, reinterpret_cast<int64_t>("form"));
        // The dialog must be on screen for the screenshot and for the focus the write-back test
        // reads.
        PelgorWindowOf(dialog)->toolkit_window->Show(true);
    }
    int64_t SendDlgItem(int item, uint32_t message, uint64_t wparam = 0, int64_t lparam = 0)
    {
        return PelgorSendDlgItemMessage(dialog, item, message, wparam, lparam);
    }
    std::string text(int item)
    {
        char buffer[1024] = "";
        PelgorGetDlgItemText(dialog, item, buffer, sizeof buffer);
        return buffer;
    }
    // Reads the toolkit control itself and not the emulated messages, so it shows what a user
    // would see. An item that is no combo box gives an empty list; the item must be one that
    // make_dialog created.
    std::vector<std::string> combo_items(int item)
    {
        std::vector<std::string> items;
        auto *box = dynamic_cast<wxComboBox *>(PelgorWindowOf(PelgorGetDlgItem(dialog, item))->toolkit_window);
        if (!box) return items;
        for (unsigned i = 0; i < box->GetCount(); i++) items.emplace_back(box->GetString(i).utf8_str());
        return items;
    }
    bool enabled(int item) { return PelgorWindowOf(PelgorGetDlgItem(dialog, item))->toolkit_window->IsEnabled(); }
    void open_edit(const char *name)
    {
        // The slot is emptied first, so a test can call this repeatedly, once for each row. The
        // assertion below ends only this helper when it fails, not the test that called it.
        edit_block_free(session_equation_edit_slot());
        ASSERT_EQ(build_edit_block(file->model, 0, file->sym(name), 0, session_equation_edit_slot()), 1);
    }
    // Fetched anew on each use, because a reload puts another block in the slot and a pointer kept
    // from before would be stale. It is null once the editor has closed.
    tag_seq_head *head() { return seq_head(edit_block_of(session_equation_edit_slot())); }
    // A message reported about equation number eq of name (null: about nothing).
    void report_about(const char *name, uint32_t eq, const char *message)
    {
        int64_t sym = 0, line = 0;
        if (name) {
            sym = file->sym(name);
            // Equations form a chain of offsets: eq 0 takes the first, eq 1 follows next once. eq
            // must be below the variable's number of equations.
            uint32_t off = sym_entry(file->model, static_cast<uint32_t>(sym))->first_equation;
            for (uint32_t i = 0; i < eq; i++) off = equation_record(file->model, off)->next;
            // The place is given one past the line stored in the record, so a stored 4 is reported
            // as 5. Without a name both symbol and line stay 0.
            line = static_cast<int64_t>(equation_record(file->model, off)->line) + 1;
        }
        // A named local, so the place stays in force until the function returns and covers the
        // report below.
        engine_test::message_place place(sym, line);
        report(0, msg_error, "%s", message);
    }
    void pick(int item)
    {
        // Setting the selection by message sends no notification, so the command a user's pick
        // would cause is sent by hand. Code 1 sits in the upper half: 65536 + 1205 = 66741, which
        // editor_procedure splits back into 1 and 1205.
        SendDlgItem(1205, cb_set_cur_sel, static_cast<uint64_t>(item));
        SendMessageEmulation(dialog, wm_command, (1u << 16) | 1205u, 0);
    }

    std::unique_ptr<sketch_test::model_file> file;
    std::optional<engine_test::saved_service_tables> tables;  // the classic editor's entries meanwhile
    PelgorHandle dialog = nullptr;
};

TEST_F(EquationMessagesGui, MessagesFillTheComboOnlyWhileTheEditorIsUp)
{
    open_edit("a");
    // The combo starts disabled and with a stale entry, so the first message has to both enable
    // and empty it.
    PelgorEnableWindow(PelgorGetDlgItem(dialog, 1205), 0);
    SendDlgItem(1205, cb_add_string, 0, reinterpret_cast<int64_t>("left from before"));
    report_about("s", 0, "first");
    EXPECT_TRUE(enabled(1205)) << "the first message enables the combo";
    report_about(nullptr, 0, "second");
    std::thread worker([this] { report_about("b", 0, "from a worker"); });
    // Events are handled here until the third message is counted, and the worker is joined only
    // afterwards. A delivery that needs this thread's event loop is thus not held up by the join.
    EXPECT_TRUE(run_until([] { return equation_message_count() == 3; }));
    worker.join();
    EXPECT_EQ(combo_items(1205), (std::vector<std::string>{"first.", "second.", "from a worker."}))
        << "emptied first; the texts without their prefixes";
    // Messages are numbered in order of arrival, the same as the combo's lines, so index 0 is the
    // report about s and index 2 the worker's about b.
    EXPECT_EQ(equation_message_at(0)->symbol, file->sym("s"));
    EXPECT_EQ(equation_message_at(0)->equation, 0u);
    EXPECT_EQ(equation_message_at(2)->symbol, file->sym("b"));
    SendDlgItem(1205, cb_set_cur_sel, 1);
    // The condition is never true, so this simply handles events for 100 ms and lets the dialog
    // paint before the screenshot.
    run_until([] { return false; }, 100ms);
    classic_test::save_screenshot(PelgorWindowOf(dialog)->toolkit_window, "equation_messages.png");

    classic_equation_dialog = nullptr;
    report_about("c", 0, "editor closed");
    EXPECT_EQ(equation_message_count(), 3) << "no editor up: the message goes elsewhere";
    EXPECT_EQ(SendDlgItem(1205, cb_get_count), 3);
    classic_equation_dialog = dialog;

    // A text set this way replaces the reported messages: the count drops to 0, the line is
    // selected, and the combo is disabled because there is nothing to jump to.
    set_equation_message(dialog, "alone");
    EXPECT_EQ(equation_message_count(), 0);
    EXPECT_EQ(combo_items(1205), std::vector<std::string>{"alone"});
    EXPECT_EQ(SendDlgItem(1205, cb_get_cur_sel), 0);
    EXPECT_FALSE(enabled(1205));
}

TEST_F(EquationMessagesGui, APickedMessageMovesTheEditToItsVariableAndEquation)
{
    open_edit("b");
    // b has one equation in the model, so a second is added to have somewhere to move. Going back
    // to equation 0 below makes the move to 1 visible.
    ASSERT_EQ(select_equation_slot(0, eq_command_new, nullptr, 0, 0, session_equation_edit_slot(), nullptr), 1);
    ASSERT_EQ(head()->neq, 2u);
    head()->current_equation = 0;
    report_about(nullptr, 0, "about nothing");
    report_about(nullptr, 0, "about the second equation of b");
    // Gives the message just reported its place afterwards. The list is then: 0 nothing, 1 b's
    // second equation, 2 a, 3 c, 4 nothing. A pick searches from its own line downwards, so 0
    // lands on 1, while 4 finds nothing and does not turn back to 3.
    set_error_position(file->model, file->sym("b"), 1);
    report_about("a", 0, "about a");
    report_about("c", 0, "about c");
    report_about(nullptr, 0, "last, about nothing");
    ASSERT_EQ(equation_message_count(), 5);

    pick(0);  // the next message with a variable: the edited one, another equation
    EXPECT_EQ(head()->symbol, file->sym("b"));
    EXPECT_EQ(head()->current_equation, 1);
    // A picked message leaves 1 here; the background check's hand-back in the last test leaves 2.
    EXPECT_EQ(head()->jump_origin, 1);
    EXPECT_EQ(jump_model, nullptr) << "the edit stays on its block";

    pick(2);  // another variable: the editor reloads on it
    EXPECT_EQ(head()->symbol, file->sym("a"));
    EXPECT_EQ(head()->current_equation, 0);
    EXPECT_EQ(head()->jump_origin, 1) << "carried over to the new block";
    EXPECT_EQ(jump_model, file->model);

    pick(4);
    EXPECT_EQ(head()->symbol, file->sym("a")) << "no variable at or below it: nothing happens";

    // Only the flag is set, so c can still be looked up by name while the editor must treat it as
    // deleted.
    sym_entry(file->model, file->sym("c"))->flags |= sym_flag_delete;
    files_test::loud loud;  // the refusal is a message box
    // Empties the queue, so that the count of 1 below can come only from this pick.
    take_delivered_messages();
    pick(3);
    EXPECT_EQ(head()->symbol, file->sym("a")) << "a deleted variable is not opened";
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), GetResourceString(msg_eqmsg_variable_gone)), 1);
    // The complement is computed as an int, so it is cast back to the 16 bits of the flags before
    // masking.
    sym_entry(file->model, file->sym("c"))->flags &= static_cast<uint16_t>(~sym_flag_delete);

    // state 6 acts on the first message as if it was picked
    set_editor_state(dialog, 6);
    // Message 0 has no variable, so the search goes on to message 1 and the edit returns from a to
    // b.
    EXPECT_EQ(head()->symbol, file->sym("b"));
    EXPECT_EQ(text(1232), GetResourceString(msg_eqed_accept_anyway));
    EXPECT_FALSE(enabled(1184));
}

// The list closing with nothing picked ends an editor that has no variable.
TEST_F(EquationMessagesGui, ClosingTheListWithoutAVariableClosesTheEditor)
{
    open_edit("a");
    // Minus one, cast to all bits set, means no selection.
    SendDlgItem(1205, cb_set_cur_sel, static_cast<uint64_t>(-1));
    SendMessageEmulation(dialog, wm_command, (8u << 16) | 1205u, 0);
    EXPECT_NE(head(), nullptr) << "an edit with a variable stays";
    // Symbol 0 builds a block without a variable. The same command that left the edit on a alone
    // now empties the slot and clears classic_equation_dialog.
    ASSERT_EQ(build_edit_block(file->model, 0, 0, 0, session_equation_edit_slot()), 1);
    SendMessageEmulation(dialog, wm_command, (8u << 16) | 1205u, 0);
    EXPECT_EQ(head(), nullptr);
    EXPECT_EQ(classic_equation_dialog, nullptr);
    classic_equation_dialog = dialog;
}

// A write-back that fails to parse shows the caret where the parser stopped, in the box
// that holds that place, and the failure's text alone in the message combo.
TEST_F(EquationMessagesGui, AFailedWriteBackPutsTheCaretAtTheError)
{
    struct row {
        int n;
        const char *name;
        int group;                         // type combo entry: 0 auxiliary, 4 level
        const char *first, *second;
        const char *units;
        int box;                           // where the caret goes
        // Not compared for the units combo, where the test asks only that the caret is past the
        // start. Line breaks count as one character: in row 2 the caret comes after 3 + 1 + 5 = 9.
        const char *before_caret;          // the box's text before it
    } rows[] = {
        // the parser stops just after the token it cannot take
        {1, "a", 0, "b + * c", "", "m", 1204, "b + *"},
        {2, "a", 0, "b +\nc * * 2", "", "m", 1204, "b +\nc * *"},
        {3, "s", 4, "b", "c +* 2", "m", 1200, "c +*"},
        {4, "a", 0, "b + c", "", "m/*/", 1255, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        open_edit(r.name);
        PelgorSetDlgItemText(dialog, 1259, r.name);
        SendDlgItem(1250, cb_set_cur_sel, static_cast<uint64_t>(r.group));
        SendDlgItem(1249, cb_set_cur_sel, 0);
        PelgorSetDlgItemText(dialog, 1204, r.first);
        PelgorSetDlgItemText(dialog, 1200, r.second);
        PelgorSetDlgItemText(dialog, 1255, r.units);
        // editor_procedure handles no edit notifications, so filling the boxes from code would not
        // mark the block as changed. The flags are set by hand to have both texts written back.
        head()->text_changed = 1;
        head()->units_changed = 1;
        const std::string kept = file->equations(r.name);

        // The result is 1 although the parse fails, so it can't be used to detect the failure.
        // State 3, the open block and the unchanged equations show it.
        EXPECT_EQ(incorporate_edit_block(dialog, eq_action_accept, 0, session_equation_edit_slot()), 1);
        ASSERT_NE(head(), nullptr) << "the edit stays open";
        EXPECT_EQ(file->equations(r.name), kept) << "the model keeps its equations";
        EXPECT_EQ(equation_editor_state, 3u);
        EXPECT_EQ(text(1232), GetResourceString(msg_eqed_accept_anyway));
        EXPECT_FALSE(enabled(1184));
        ASSERT_EQ(SendDlgItem(1205, cb_get_count), 1) << "the error's text alone";
        EXPECT_FALSE(enabled(1205));
        wxWindow *box = PelgorWindowOf(PelgorGetDlgItem(dialog, r.box))->toolkit_window;
        EXPECT_EQ(wxWindow::FindFocus(), box);
        long from = -1, to = -1;
        // A wxComboBox is a text entry as well and would pass the other cast, so it has to be
        // tested first. Otherwise the units row would be compared with its empty before_caret.
        if (auto *combo = dynamic_cast<wxComboBox *>(box)) {
            combo->GetSelection(&from, &to);
            EXPECT_GT(from, 0) << "in the units";
        } else {
            auto *edit = dynamic_cast<wxTextEntry *>(box);
            ASSERT_NE(edit, nullptr);
            edit->GetSelection(&from, &to);
            EXPECT_EQ(std::string(edit->GetRange(0, from).utf8_str()), r.before_caret);
        }
        EXPECT_EQ(from, to) << "an empty selection";
    }
}

TEST_F(EquationMessagesGui, TheStateShowsInTheButtonsAndTheStatusText)
{
    struct row {
        int n;
        uint32_t state;
        int status;  // message, 0: left as it was
        // failed goes with the accept-anyway text on 1232 and a disabled 1184. It is independent
        // of the message combo: state 3 disables that, state 4 leaves it usable.
        bool failed, messages_enabled;
    } rows[] = {
        {1, 0, msg_eqed_state_clean, false, true},
        {2, 1, msg_eqed_state_incomplete, false, true},
        {3, 2, msg_eqed_state_changed, false, false},
        {4, 3, 0, true, false},
        {5, 4, 0, true, true},
        {6, 5, 0, false, true},
    };
    open_edit("a");
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        // Combo and status text are put in a known condition for each row, so a state that leaves
        // them alone shows as enabled and "before".
        PelgorEnableWindow(PelgorGetDlgItem(dialog, 1205), 1);
        PelgorSetDlgItemText(dialog, 1225, "before");
        set_editor_state(dialog, r.state);
        EXPECT_EQ(equation_editor_state, r.state);
        EXPECT_EQ(text(1225), r.status ? GetResourceString(r.status) : "before");
        // Going from state 4 to 5 also checks that the button's text returns to OK and 1184 is
        // enabled again.
        EXPECT_EQ(text(1232), r.failed ? GetResourceString(msg_eqed_accept_anyway) : "OK");
        EXPECT_EQ(enabled(1184), !r.failed);
        EXPECT_EQ(enabled(1205), r.messages_enabled);
    }
    // The last row, state 5, left the status text at "before", and a state outside the table must
    // not touch it either.
    set_editor_state(dialog, 9);
    EXPECT_EQ(equation_editor_state, 9u) << "only stored";
    EXPECT_EQ(text(1225), "before");
}

// The classic list shows, category by category, the lines the engine gives every editor.
TEST_F(EquationMessagesGui, FunctionListShowsTheSharedLinesOfTheChosenCategory)
{
    // Set before the fill, because fill_function_categories takes the entry to select from this
    // global.
    function_category_index = 3;
    fill_function_categories(dialog);
    std::vector<std::string> labels;
    for (int message : function_category_messages) labels.emplace_back(GetResourceString(message));
    EXPECT_EQ(combo_items(1208), labels);
    EXPECT_EQ(SendDlgItem(1208, cb_get_cur_sel), 3) << "the category chosen last";
    for (int index = 0; index < n_function_categories; index++) {
        SCOPED_TRACE("category " + std::to_string(index));
        SendDlgItem(1208, cb_set_cur_sel, static_cast<uint64_t>(index));
        // Reads the category from the combo's selection and stores it in function_category_index,
        // which current_function_lines, called without an index, is compared under.
        fill_function_list(dialog, file->model);
        EXPECT_EQ(function_category_index, index);
        std::vector<std::string> shown;
        for (int64_t i = 0; i < SendDlgItem(1207, lb_get_count); i++)
            shown.push_back(function_list_box_line(dialog, static_cast<int>(i)));
        EXPECT_EQ(shown, current_function_lines(file->model));
        // Category 5 alone may have no lines for this model; an empty list in another one is a
        // failure, even when both sides agree on it.
        EXPECT_FALSE(shown.empty() && index != 5);
    }
    // An index past the end gives an empty string.
    EXPECT_EQ(function_list_box_line(dialog, 100000), "");
    // The index is a global that outlives the test, so it is put back to the first category.
    function_category_index = 0;
}

TEST_F(EquationMessagesGui, UnitsCheckShowsItsFindingOrTakesTheComputedUnits)
{
    struct row {
        int n;
        const char *name, *typed;
        const char *message;      // the text the combo shows; null: the units were replaced
        const char *units_after;
    } rows[] = {
        {1, "speed", "m/Month", GetResourceString(msg_gui_eqed_units_agree), "m/Month"},
        {2, "wrong", "kg", nullptr, "m/Month"},
        {3, "mixed", "m", GetResourceString(msg_gui_eqed_units_unknown), "m"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        open_edit(r.name);
        // Starting from 0 in each row makes the outcome readable: a finding leaves the state at 0,
        // replaced units move it to 2. The combo is emptied for the same reason.
        set_editor_state(dialog, 0);
        SendDlgItem(1205, cb_reset_content);
        PelgorSetDlgItemText(dialog, 1255, r.typed);
        check_editor_units(file->model, dialog, session_equation_edit_slot());  // the question is answered Yes
        EXPECT_EQ(text(1255), r.units_after);
        if (r.message) {
            EXPECT_EQ(combo_items(1205), std::vector<std::string>{r.message});
            EXPECT_EQ(equation_editor_state, 0u);
        } else {
            // Taking the computed units counts as an edit, so the block is marked and a later
            // accept has something to write back.
            EXPECT_EQ(head()->units_changed, 1);
            EXPECT_EQ(equation_editor_state, 2u);
        }
    }
}

// An editor opened without a variable checks the model on a worker; the messages come
// into the combo meanwhile, and the check's hand-back moves the editor to the variable of
// the most severe one.
TEST_F(EquationMessagesGui, TheBackgroundCheckHandsBackToTheWorstMessage)
{
    // circle is defined by itself, an error the check must rank above whatever else it reports.
    // The model from SetUp can be replaced here because no block has been opened on it yet.
    file = std::make_unique<sketch_test::model_file>(std::string(model_text) + "circle = circle + 1 ~~|\n", "");
    ASSERT_NE(file->model, nullptr);
    ASSERT_EQ(build_edit_block(file->model, 0, 0, 0, session_equation_edit_slot()), 1);
    EXPECT_EQ(incorporate_edit_block(dialog, eq_action_check_model, 0, session_equation_edit_slot()), 1);
    // model_check_state is 0 from SetUp, so that value alone would not prove the check had run;
    // the symbol turning from 0 to a variable does. head() is tested for null first, since the
    // slot's block is replaced during the wait.
    EXPECT_TRUE(run_until([this] { return model_check_state == 0 && head() && head()->symbol != 0; }));
    EXPECT_GT(SendDlgItem(1205, cb_get_count), 0) << "the check's messages came to the combo";
    ASSERT_NE(head(), nullptr);
    EXPECT_EQ(head()->symbol, file->sym("circle"));
    EXPECT_EQ(head()->jump_origin, 2);
}

}  // namespace
