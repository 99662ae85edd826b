// The classic equation editor's write-back without a dialog: a change of causes stops the
// first accept and the next one completes it, a parse error keeps the model's equations,
// the ignore-list action writes the removed causes after :IGNORE:, a running background
// check holds every write-back off and its hand-back ends the edit; and the editor's
// message list with the positions of its messages.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/equations/equation_write_back.h"
#include "engine/model/model_check.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/equation_edit_slot.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/equation_editor_opened.h"

namespace {

// Each edit in the tests plays on one part of this model: a takes b and c, so dropping c or adding
// d changes its causes, while s takes c only as the initial value of INTEG. The last name needs
// its quotes because it holds a comma, which also separates the names in an ignore list.
const char *const model_text =
    "a = b + c ~~|\n"
    "b = 1 ~~|\nc = 2 ~~|\nd = 3 ~~|\n"
    "s = INTEG(b, c) ~~|\n"
    "\"odd, name\" = 4 ~~|\n";

// Lets a test compare equations whatever layout the writer gives them: "a = b + d", a line break
// and "~~|" come out as "a=b+d~~|".
std::string without_blanks(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') out += c;
    return out;
}

// Every test gets its own model, but the edit slot, the two state variables and the message list
// are shared by the whole process. SetUp and TearDown therefore reset them, or one test's open
// edit or leftover messages would show up in the next.
class EquationWriteBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = std::make_unique<sketch_test::model_file>(model_text, "");
        ASSERT_NE(file->model, nullptr);
        // The edits start from a model that has passed its check. A failed ASSERT here makes gtest
        // skip the test body, though TearDown still runs.
        ASSERT_EQ(model_head(file->model)->check_passed, 1);
        equation_editor_state = 0;
        model_check_state = 0;
    }
    void TearDown() override
    {
        // The edit goes first, while the model it was built from still exists; the model itself is
        // released last.
        edit_block_free(session_equation_edit_slot());
        clear_equation_messages();
        take_delivered_messages();
        file.reset();
    }

    // Opens the classic edit on name and types text over its first equation.
    void edit(const char *name, const char *text)
    {
        // Lets a test call edit in a loop: an edit that an earlier row left open is dropped before
        // the slot is filled again.
        edit_block_free(session_equation_edit_slot());
        // A failed ASSERT in a helper returns from the helper only, so the calling test would
        // carry on without a new edit.
        ASSERT_EQ(build_edit_block(file->model, 0, file->sym(name), 0, session_equation_edit_slot()), 1);
        tag_hblk_head **block = edit_block_of(session_equation_edit_slot());
        // The text is stored inside the block and the equation refers to it by offset. The head is
        // looked up again after the string is added, not held across the call.
        uint32_t off = hblk_add_string(block, text);
        hblk_ptr(block, seq_head(block)->equations)[0] = off;
        seq_head(block)->text_changed = 1;
        // Drops whatever opening the edit reported, so that a test counts only the messages of its
        // own action.
        take_delivered_messages();
    }
    // Null once the edit has ended, which is how the tests tell a completed accept from one that
    // left the edit open.
    tag_seq_head *head() { return seq_head(edit_block_of(session_equation_edit_slot())); }
    // The result is 1 for a completed accept, a stopped one and an ignored one alike, so a test
    // has to look at head() and the state variables to learn what happened.
    int accept(int mode) { return incorporate_edit_block(nullptr, eq_action_accept, mode, session_equation_edit_slot()); }

    std::unique_ptr<sketch_test::model_file> file;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // whole life of the edit.
    setting_scope<uint8_t, session_set_equation_editor_opened> editor_opened{1};
};

TEST_F(EquationWriteBack, ChangedCausesStopTheFirstAcceptAndTheNextCompletesIt)
{
    // c leaves and d arrives, so both the removed and the added list have one name to show.
    edit("a", "a = b + d");
    files_test::loud loud;  // the change is shown in a message box, as news and no error
    EXPECT_EQ(accept(0), 1);
    ASSERT_NE(head(), nullptr) << "the edit stays open";
    EXPECT_EQ(equation_editor_state, 3u);
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, msg_box_info);
    EXPECT_EQ(messages[1].kind, msg_info);
    EXPECT_NE(messages[0].text.find(std::string(GetResourceString(msg_causes_removed)) + "c"), std::string::npos);
    EXPECT_NE(messages[0].text.find(std::string(GetResourceString(msg_causes_added)) + "d"), std::string::npos);
    EXPECT_NE(messages[1].text.find(GetResourceString(msg_causes_changed)), std::string::npos);

    // The state left by the stopped accept, 3, goes back in as the mode. The text is not touched
    // in between, so the mode is what differs from the first call.
    EXPECT_EQ(accept(static_cast<int>(equation_editor_state)), 1);
    EXPECT_EQ(head(), nullptr) << "the second accept ends the edit";
    EXPECT_EQ(without_blanks(file->equations("a")), "a=b+d~~|");
    EXPECT_TRUE(take_delivered_messages().empty()) << "the change is shown once";
}

// The rows share one model, so each starts from the equations that the rows before it wrote.
TEST_F(EquationWriteBack, AcceptsThatEndTheEditAtOnce)
{
    struct row {
        int n;
        const char *name, *text, *written;
    } rows[] = {
        {1, "a", "a = c + b", "a=c+b~~|"},                // the same causes reordered
        {2, "s", "s = INTEG(b + c, 1)", "s=INTEG(b+c,1)~~|"},  // c leaves the initial value
        {3, "a", "a = b + c", "a=b+c~~|"},                // nothing changed
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        edit(r.name, r.text);
        // Cleared for each row, since the 1 that row 2 leaves would otherwise still be there when
        // row 3 expects 0.
        model_head(file->model)->sketch_refresh = 0;
        EXPECT_EQ(accept(0), 1);
        EXPECT_EQ(head(), nullptr);
        EXPECT_EQ(without_blanks(file->equations(r.name)), r.written);
        EXPECT_EQ(model_head(file->model)->sketch_refresh, r.n == 2 ? 1 : 0) << "a cause moving out of an initial value";
    }
}

TEST_F(EquationWriteBack, AParseErrorKeepsTheEquationsAndTheEdit)
{
    edit("a", "a = b + * c");
    EXPECT_EQ(accept(0), 1);
    ASSERT_NE(head(), nullptr);
    EXPECT_EQ(equation_editor_state, 3u);
    // Equations are counted from 0, so this is the first and only equation of a.
    EXPECT_EQ(head()->error_equation, 0);
    EXPECT_GT(head()->error_position, 0u);
    EXPECT_EQ(without_blanks(file->equations("a")), "a=b+c~~|");
    EXPECT_EQ(equation_message_count(), 0) << "the list shows only the error's text";
}

TEST_F(EquationWriteBack, TheIgnoreListActionWritesTheRemovedCauses)
{
    // Only c is lost, so the list to be written has exactly one name.
    edit("a", "a = b");
    EXPECT_EQ(incorporate_edit_block(nullptr, eq_action_ignore_list, 0, session_equation_edit_slot()), 1);
    ASSERT_NE(head(), nullptr);
    EXPECT_EQ(std::string(seq_equation_text(edit_block_of(session_equation_edit_slot()), 0)), "a = b\n:IGNORE: c");
    EXPECT_EQ(head()->text_changed & 1, 1) << "recorded as an edit";
    // The state is 2 here, unlike the 3 that a stopped accept leaves.
    EXPECT_EQ(equation_editor_state, 2u);
    EXPECT_EQ(without_blanks(file->equations("a")), "a=b~~|") << "the parse went in before the causes were listed";
}

// Calls the text function directly, with no edit open. The new list comes from the removed symbols
// alone: in row 2 the old d survives only because d is passed again, and in row 3 an empty array
// drops the list and the blank before it. A trailing line break is not doubled (row 1), and
// :IGNORE: inside braces is comment text, not a list (row 5).
TEST_F(EquationWriteBack, IgnoreListTextReplacesAnEarlierList)
{
    const uint32_t c = file->sym("c"), d = file->sym("d"), odd = file->sym("\"odd, name\"");
    struct row {
        int n;
        const char *text;
        std::vector<uint32_t> removed;
        const char *expected;
    } rows[] = {
        {1, "a = b + 1\n", {c}, "a = b + 1\n:IGNORE: c"},
        {2, "a = b + 1\n:IGNORE: d\n", {c, d}, "a = b + 1\n:IGNORE: c,d"},
        {3, "a = b + 1 :IGNORE: d", {}, "a = b + 1"},
        {4, "a = b + 1", {odd}, "a = b + 1\n:IGNORE: \"odd, name\""},
        {5, "a = b {:IGNORE: in a comment}", {c}, "a = b {:IGNORE: in a comment}\n:IGNORE: c"},
    };
    for (const row &r : rows)
        EXPECT_EQ(ignore_list_text(file->model, r.text, r.removed.data(), static_cast<int>(r.removed.size())),
                  r.expected)
            << "row " << r.n;
}

TEST_F(EquationWriteBack, ARunningBackgroundCheckHoldsWriteBacksOffUntilItHandsBack)
{
    edit("a", "a = b + c + 1");
    // Set by hand, so the write-back sees a running check although no job has been started. It
    // goes back to 0 below so that the next action can start a real one.
    model_check_state = 1;
    EXPECT_EQ(accept(0), 1);
    EXPECT_NE(head(), nullptr) << "ignored while the check runs";
    EXPECT_EQ(without_blanks(file->equations("a")), "a=b+c~~|");
    model_check_state = 0;

    // With state 0 this action writes the edit into the model and starts the check in the
    // background. The same call at state 2 collects the result instead.
    EXPECT_EQ(incorporate_edit_block(nullptr, eq_action_check_model, 0, session_equation_edit_slot()), 1);
    EXPECT_EQ(without_blanks(file->equations("a")), "a=b+c+1~~|") << "written before the check";
    // One limit of 20 seconds covers both waits below, so a check that never finishes fails the
    // test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (model_check_state != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(model_check_state, 2u);
    // State 2 can be seen while the job is still winding down, so the end of the job is awaited
    // separately before the hand-back.
    while (engine_job_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    files_test::loud loud;
    // Emptied just before the hand-back, so the single message counted below must come from it.
    take_delivered_messages();
    EXPECT_EQ(incorporate_edit_block(nullptr, eq_action_check_model, 0, session_equation_edit_slot()), 1);
    EXPECT_EQ(model_check_state, 0u);
    EXPECT_EQ(head(), nullptr) << "a model that checks out ends the edit";
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), GetResourceString(msg_model_checks_out)), 1);
}

// Messages take the variable and equation the reporter named; set_error_position corrects
// the newest; a text shown alone empties the list.
TEST_F(EquationWriteBack, MessageListRecordsWhereEachMessageBelongs)
{
    edit("a", "a = b + c");
    const uint32_t b = file->sym("b");
    {
        // The place names a line of the model, here one past the line recorded for b's first
        // equation. The entry is expected to hold the equation's index, 0, and not that line.
        engine_test::message_place place(
            b, static_cast<int64_t>(equation_record(file->model, sym_entry(file->model, b)->first_equation)->line) + 1);
        classic_add_equation_message(msg_error, "ERROR", "first");
    }
    {
        engine_test::message_place nowhere(0, 0);  // the check before may have left a place
        classic_add_equation_message(msg_warning, "WARNING", "second");
    }
    ASSERT_EQ(equation_message_count(), 2);
    EXPECT_EQ(equation_message_at(0)->symbol, b);
    EXPECT_EQ(equation_message_at(0)->equation, 0u);
    EXPECT_EQ(equation_message_at(0)->kind, static_cast<uint32_t>(msg_error));
    // Symbol 0 stands for a message that belongs to no variable.
    EXPECT_EQ(equation_message_at(1)->symbol, 0u);
    // An index equal to the count gives null, so a caller can walk the list until it meets one.
    EXPECT_EQ(equation_message_at(2), nullptr);

    // d has a single equation, yet 3 is expected back unchanged: the position is stored as given.
    set_error_position(file->model, file->sym("d"), 3);
    EXPECT_EQ(equation_message_at(1)->symbol, file->sym("d")) << "the newest entry";
    EXPECT_EQ(equation_message_at(1)->equation, 3u);
    EXPECT_EQ(equation_message_at(0)->symbol, b);

    {
        engine_test::message_place place(999999, 0);  // no symbol there: not tied to a variable
        classic_add_equation_message(msg_error, "", "third");
    }
    EXPECT_EQ(equation_message_at(2)->symbol, 0u);

    // All three entries go, and the text shown alone is not counted as an entry itself.
    set_equation_message(nullptr, "alone");
    EXPECT_EQ(equation_message_count(), 0);
    set_error_position(file->model, b, 1);  // nothing to correct
    EXPECT_EQ(equation_message_count(), 0);
}

}  // namespace
