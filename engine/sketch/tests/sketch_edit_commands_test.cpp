// The model window's editing commands through the command switch, on the inventory
// fixture (sketch_undo.mdl) in a classic window with its undo list: what each command
// leaves in the view and the model, the window entries it asks, and that undo brings back
// the state before it byte for byte and redo the state after it.
#include "engine/sketch/sketch_edit_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/structure_paste.h"
#include "engine/sketch/tests/undo_test_support.h"

namespace {

// 1 Inventory (box), 2 and 7 clouds, 3 and 8 valves with 4 production and 9 shipments,
// pipes 5, 6, 10 and 11, 12 shipping time, 15 production rate, 17 a comment, 18 a shadow
// of shipping time; arrows 13, 14, 16 and 19.
struct edit_window : undo_test::undo_window {
    tag_style_bar bar;
    // 0 cancels, 1 takes the words off the sketch and keeps their variables, 2 removes the
    // variables as well.
    int delete_answer = 1;  // what the Delete question answers
    int delete_asked = 0;
    // A zero-based position in the offered list; -1 means that nothing was picked.
    int list_answer = -1;   // what a pick-one list answers
    std::vector<std::string> list_items;
    // Two strings lie back to back, each with its own terminating zero. Null makes the prompt
    // behave as cancelled.
    const char *prompt_answer = nullptr;  // "find\0replace"
    int32_t colour_answer = colour_choice_cancelled;
    int rectangle[4] = {0, 0, 0, 0};

    // The callbacks capture nothing and reach their window through this pointer, which belongs to
    // the window built last. In the table tests that is the row's own window, not the fixture's w.
    static edit_window *self;

    edit_window()
    {
        self = this;
        window.style_bar = &bar;
        // The order matters to the style test, which picks position 2 and expects "Serif".
        ops.font_faces = [](tag_sketch_window *) { return std::vector<std::string>{"Courier", "Pelgor Sans", "Serif"}; };
        ops.pick_colour = [](tag_sketch_window *, int, int32_t) { return self->colour_answer; };
        ops.ask_delete_choice = [](tag_sketch_window *) {
            self->delete_asked++;
            return self->delete_answer;
        };
        ops.select_rectangle = [](tag_sketch_window *, int32_t l, int32_t t, int32_t r, int32_t b) {
            self->rectangle[0] = l, self->rectangle[1] = t, self->rectangle[2] = r, self->rectangle[3] = b;
        };
        gui_services.list_dialog = [](const char *, const char *const *items, int count, int) {
            // The items are copied before the answer is given, so a test can check what was
            // offered even when nothing is chosen.
            self->list_items.assign(items, items + count);
            return self->list_answer;
        };
        gui_services.text_prompt = [](void *, const char *, const char *, const char *) -> char * {
            if (!self->prompt_answer) return nullptr;
            // Both strings must be measured, since a plain strlen stops at the first zero. For
            // "time\0delay" first is 5 and size is 5 + 5 + 1 = 11, which takes in both
            // terminators.
            const size_t first = strlen(self->prompt_answer) + 1;
            const size_t size = first + strlen(self->prompt_answer + first) + 1;
            auto *text = static_cast<char *>(scratch_alloc(static_cast<uint32_t>(size)));
            memcpy(text, self->prompt_answer, size);
            return text;
        };
        update_style_bar(&bar, &window);
        // Messages from building the window are dropped, so has_message sees only what the command
        // under test delivers.
        take_delivered_messages();
    }
    ~edit_window()
    {
        // The kept structure lives outside the window and would pass to the next row, where row 10
        // expects that there is none.
        release_kept_structure();
        take_delivered_messages();
    }

    void select_only(std::initializer_list<int> objects)
    {
        // Kind 0 is used throughout these tests to empty the selection; the wanted objects are
        // then added one by one.
        select_view_objects_of_kind(view(), 0);
        for (int i : objects) select(i);
        window.selection_state = 1;
    }
    int count_of_kind(int kind)
    {
        int n = 0;
        // Object numbers start at 1. Clouds are stored with the comment kind too, so the fixture
        // counts three comments (2, 7 and 17) and two are left once 17 is deleted.
        for (int i = 1; i < view_record(view())->object_count; i++) n += view_object_kind(view(), i) == kind;
        return n;
    }
    uint32_t first_equation(const char *name)
    {
        tag_sym_entry *entry = sym_entry(window.model, sym(name));
        // The 0 covers both a name without an entry and an entry without an equation, so a caller
        // cannot tell the two apart.
        return entry ? entry->first_equation : 0;
    }
    bool has_message(int number)
    {
        const std::string wanted = GetResourceString(number);
        bool found = false;
        // The call empties the message list, so a second has_message after the same command would
        // not find the text again.
        for (const tag_delivered_message &m : take_delivered_messages()) found = found || m.text.find(wanted) != std::string::npos;
        return found;
    }
};
edit_window *edit_window::self = nullptr;

class EditCommands : public testing::Test {
protected:
    edit_window w;
};

TEST_F(EditCommands, EachRowLeavesTheViewAndModelAsItSays)
{
    struct row {
        int number;
        int command;
        // Null means that the command runs on the window just as the fixture loads it.
        std::function<void(edit_window &)> before;
        std::function<void(edit_window &)> check;
    } rows[] = {
        {1, 315, nullptr,
         [](edit_window &e) {
             EXPECT_EQ(e.selected().size(), 19u);
             EXPECT_EQ(e.window.selection_state, 3);
         }},
        {2, 428, [](edit_window &e) { e.select_only({12}); },
         [](edit_window &e) { EXPECT_EQ(e.selected(), std::set<int>({1})) << "only the box, the old selection gone"; }},
        {3, 431, nullptr, [](edit_window &e) { EXPECT_EQ(e.selected(), std::set<int>({18})); }},
        {4, 358, [](edit_window &e) { e.select_only({17}); },
         [](edit_window &e) {
             // Records are drawn in number order, so sending the comment to the back makes it
             // object 1. Its old number 17 must not be used after the command.
             EXPECT_EQ(e.node(1)->kind, sketch_kind_comment) << "the selected comment is drawn first";
             EXPECT_EQ(e.window.view_changed, 1);
         }},
        {5, 375,
         [](edit_window &e) {
             e.select_only({12, 15});
             // last_selected names the anchor: word 15 is expected to take the x of word 12.
             e.window.last_selected = 12;
         },
         [](edit_window &e) { EXPECT_EQ(e.node(15)->x, e.node(12)->x) << "centred on the anchor"; }},
        {6, 348,
         [](edit_window &e) {
             e.select_only({17});
             e.delete_answer = 1;
         },
         [](edit_window &e) { EXPECT_EQ(e.count_of_kind(sketch_kind_comment), 2) << "the comment went, the two clouds stay"; }},
        {7, 348,
         [](edit_window &e) {
             e.select_only({15});
             e.delete_answer = 2;
         },
         [](edit_window &e) { EXPECT_EQ(e.first_equation("production rate"), 0u) << "the variable went with its word"; }},
        {8, 348,
         [](edit_window &e) {
             e.select_only({15});
             e.delete_answer = 0;
         },
         [](edit_window &e) {
             EXPECT_EQ(e.delete_asked, 1);
             EXPECT_EQ(e.word("production rate"), 15) << "cancelled: nothing goes";
         }},
        {9, 348, [](edit_window &e) { select_view_objects_of_kind(e.view(), 0); },
         [](edit_window &e) { EXPECT_EQ(e.delete_asked, 0) << "nothing selected, nothing asked"; }},
        {10, 489, [](edit_window &e) { select_view_objects_of_kind(e.view(), 0); },
         [](edit_window &e) {
             EXPECT_TRUE(e.has_message(msg_nothing_selected));
             // A copy with nothing selected must not leave an empty structure behind for a later
             // paste to find.
             EXPECT_EQ(kept_structure().model, nullptr);
         }},
        {11, 491,
         [](edit_window &e) {
             e.select_only({15});
             e.window.protection_level = 3;
         },
         [](edit_window &e) {
             EXPECT_TRUE(e.has_message(msg_structure_protected));
             EXPECT_EQ(e.word("production rate"), 15) << "a protected structure is not cut";
             // The protection check has to come before the Delete question, otherwise the user
             // would be asked about a cut that is then refused.
             EXPECT_EQ(e.delete_asked, 0) << "nor asked about";
         }},
        {12, 491,
         [](edit_window &e) {
             e.select_only({15, 17});
             e.delete_answer = 1;
         },
         [](edit_window &e) {
             EXPECT_NE(kept_structure().model, nullptr) << "copied before it went";
             EXPECT_EQ(e.count_of_kind(sketch_kind_comment), 2) << "the comment went, the two clouds stay";
             // Answer 1 removes the word but not its variable, in contrast to row 7, where answer
             // 2 leaves no equation.
             EXPECT_NE(e.first_equation("production rate"), 0u) << "from the sketch only";
         }},
        {13, 346,
         [](edit_window &e) {
             // At 200 percent each sketch unit takes two pixels. The left edge is 100 / 2 = 50,
             // the top 50 / 2 = 25, the right (100 + 800) / 2 = 450 and the bottom (50 + 600) / 2
             // = 325.
             e.window.zoom = 200;
             e.window.scroll_x = 100, e.window.scroll_y = 50;
             e.window.client_width = 800, e.window.client_height = 600;
         },
         [](edit_window &e) {
             EXPECT_EQ(std::vector<int>(e.rectangle, e.rectangle + 4), std::vector<int>({50, 25, 450, 325}))
                 << "the visible part in sketch units";
         }},
        {14, 403, nullptr, [](edit_window &e) { EXPECT_EQ(e.selected().size(), 0u) << "a layer choice does nothing"; }},
    };
    for (const row &r : rows) {
        // Each row gets a new window, since the commands change the model and the selection and
        // the numbers in the table hold only for the untouched fixture.
        edit_window e;
        if (r.before) r.before(e);
        // 1 says that the command was taken, not that it changed anything: the cancelled delete
        // and the layer choice return it too.
        EXPECT_EQ(e.command(r.command), 1) << "row " << r.number;
        SCOPED_TRACE("row " + std::to_string(r.number));
        r.check(e);
    }
}

TEST_F(EditCommands, UndoGivesBackTheStateBeforeAndRedoTheStateAfter)
{
    struct row {
        int number;
        int command;
        std::function<void(edit_window &)> before;
    } rows[] = {
        {1, 348, [](edit_window &e) { e.select_only({15}), e.delete_answer = 1; }},
        {2, 348, [](edit_window &e) { e.select_only({12, 13}), e.delete_answer = 2; }},
        {3, 358, [](edit_window &e) { e.select_only({17, 12}); }},
        {4, 373, [](edit_window &e) { e.select_only({12, 15}), e.window.last_selected = 15; }},
        {5, 335, [](edit_window &e) { e.select_only({12}); }},
        {6, 432, [](edit_window &e) { e.select_only({12, 15}), e.prompt_answer = "time\0delay"; }},
        {7, 490,
         [](edit_window &e) {
             e.select_only({15});
             // The copy belongs to the preparation, so undoing the paste must lead back to the
             // state after it. A failed ASSERT here leaves only this lambda, not the test.
             ASSERT_EQ(e.command(489), 1);
         }},
        {8, 491, [](edit_window &e) { e.select_only({15}), e.delete_answer = 2; }},
    };
    for (const row &r : rows) {
        edit_window e;
        SCOPED_TRACE("row " + std::to_string(r.number));
        r.before(e);
        // Taken after the preparation, so selection changes made there are not counted as the
        // command's work.
        const std::string before = e.state();
        ASSERT_EQ(e.command(r.command), 1);
        e.settle();
        const std::string after = e.state();
        // Without this check a command that did nothing would pass the undo and redo comparisons
        // below.
        ASSERT_NE(after, before) << "the command changed something";
        // Command 424 undoes and 425 redoes. The order is fixed, as redo has something to repeat
        // only after the undo.
        ASSERT_EQ(e.command(424), 1);
        EXPECT_EQ(e.state(), before);
        ASSERT_EQ(e.command(425), 1);
        EXPECT_EQ(e.state(), after);
    }
}

TEST_F(EditCommands, PasteMakesNumberedCopiesThatWorkAndSelectsOnlyThem)
{
    w.select_only({15});
    ASSERT_EQ(w.command(489), 1);
    // Another word is selected before the paste, so the check below can tell a replaced selection
    // from one that was added to.
    w.select_only({12});
    ASSERT_EQ(w.command(490), 1);
    // The name "production rate" is still taken in the model, so the first copy gets the number 0
    // and the second one 1.
    ASSERT_NE(w.sym("production rate 0"), 0u);
    EXPECT_EQ(w.equations("production rate 0"), "production rate 0 = 20 ~ widgets/Week ~ |");
    const int pasted = w.word("production rate 0");
    EXPECT_EQ(w.selected(), std::set<int>({pasted})) << "the old selection gave way";
    ASSERT_EQ(w.command(490), 1);
    EXPECT_NE(w.sym("production rate 1"), 0u) << "the kept structure pastes again";
}

TEST_F(EditCommands, StyleCommandsChangeTheBarAndTheSelectedRecords)
{
    w.select_only({12});
    ASSERT_EQ(w.command(335), 1);
    // Only the bold bit is compared, which leaves the other style bits free to have any value.
    EXPECT_EQ(w.bar.style_bits & style_bold, style_bold);
    EXPECT_EQ(w.bar.style_letters[0], 'B');
    EXPECT_TRUE(w.node(12)->extras & own_style) << "the word owns its bold";
    EXPECT_EQ(w.node(12)->font.style & font_bold, font_bold);

    // the size list: 17 sizes shown as two digits; the chosen one is applied
    w.list_answer = 11;
    // Position 11 in the list is size 24. It must reach the bar's number, the bar's text and the
    // font of the selected word.
    ASSERT_EQ(w.command(331), 1);
    ASSERT_EQ(w.list_items.size(), 17u);
    EXPECT_EQ(w.list_items[0], " 6");
    EXPECT_EQ(w.bar.size, 24);
    EXPECT_EQ(std::string(w.bar.size_text), "24");
    EXPECT_EQ(w.node(12)->font.size, 24);

    // the face list comes from the window; a toolkit list answers later, through the reply
    w.list_answer = -1;
    ASSERT_EQ(w.command(330), 1);
    EXPECT_EQ(std::string(w.bar.face), "Pelgor Sans") << "nothing chosen yet";
    // The argument 2 is the position in the face list given by the window, counted from zero, so
    // it picks the third face.
    ASSERT_EQ(w.command(442, 2), 1);
    EXPECT_EQ(std::string(w.bar.face), "Serif");

    // a cancelled colour changes neither the bar nor the word
    const int32_t colour = w.bar.font_colour;
    // This is a copy by value; a reference would compare the font with itself and could never show
    // a change.
    const auto record = w.node(12)->font;
    w.colour_answer = colour_choice_cancelled;
    ASSERT_EQ(w.command(332), 1);
    EXPECT_EQ(w.bar.font_colour, colour);
    EXPECT_EQ(memcmp(&w.node(12)->font, &record, sizeof record), 0);
    w.colour_answer = 0x0000FF;
    ASSERT_EQ(w.command(332), 1);
    EXPECT_EQ(w.bar.font_colour, 0x0000FF);
    EXPECT_EQ(w.node(12)->font.colour, 0x0000FF);

    // polarity goes to the selected arrow
    w.select_only({13});
    w.list_answer = 0;
    // Position 0 of the seven polarity entries puts '+' into the arrow's record.
    ASSERT_EQ(w.command(364), 1);
    EXPECT_EQ(w.list_items.size(), 7u);
    EXPECT_EQ(sketch_arrow(w.view(), 13)->name_flag, '+');
}

TEST_F(EditCommands, AStyleWithoutSelectionAsksAndNoChangesNothing)
{
    select_view_objects_of_kind(w.view(), 0);
    // With nothing selected the command first puts a question, and this makes the answer no.
    undo_test::message_box_answer = undo_test::answer_no;
    const std::string before = w.state();
    const uint8_t bits = w.bar.style_bits;
    ASSERT_EQ(w.command(335), 1);
    EXPECT_EQ(undo_test::questions_asked, 1);
    EXPECT_EQ(w.bar.style_bits, bits);
    EXPECT_EQ(w.state(), before);
    // A declined question must not leave an entry in the undo list, as there would be nothing for
    // it to take back.
    EXPECT_EQ(can_undo(&w.window), 0);

    // a protected model takes no style and asks nothing
    w.select_only({12});
    // Level 1 is already enough to block a style, and the selected word shows that the refusal
    // does not come from an empty selection.
    w.window.protection_level = 1;
    ASSERT_EQ(w.command(335), 1);
    EXPECT_EQ(w.bar.style_bits, bits);
    // The count still holds the one question from the first half, so 1 here means that no further
    // one was asked.
    EXPECT_EQ(undo_test::questions_asked, 1);
}

TEST_F(EditCommands, CommandsWithoutTheirWindowEntryAreRefused)
{
    // a window without a style bar, Delete question, rectangle selection or rescale dialog
    w.window.style_bar = nullptr;
    w.ops.ask_delete_choice = nullptr;
    w.ops.select_rectangle = nullptr;
    w.select_only({15});
    // The 0 sets a refused command apart from one that was taken but had nothing to do, which
    // returns 1. Commands 348 and 491 need the Delete question, 346 the rectangle selection.
    for (int command : {330, 335, 364, 346, 348, 345, 491}) EXPECT_EQ(w.command(command), 0) << command;
    // The refused delete and cut must turn back before they touch the sketch.
    EXPECT_EQ(w.word("production rate"), 15);
}

}  // namespace

TEST_F(EditCommands, CopyAndCutPutAPictureOfTheSelectionOrTheWholeViewAndPrintGoesToTheWindow)
{
    // These are static so that the lambdas can reach them without a capture. They outlive the test
    // body and are therefore cleared at the start.
    static std::vector<int> pictures;
    static int prints = 0;
    pictures.clear();
    prints = 0;
    w.ops.copy_picture = [](tag_sketch_window *, int whole) { pictures.push_back(whole); };
    // The first call returns 1, which also serves as the command's result below.
    w.ops.print_view = [](tag_sketch_window *) { return ++prints; };
    // Unlike the other tables, these rows share one window and run in order: row 3 deletes comment
    // 17, so row 4 works on what is left.
    struct row {
        int number;
        int command;
        std::function<void(edit_window &)> select;
        int whole;  // -1: no picture
    } const rows[] = {
        {1, 489, [](edit_window &e) { e.select_only({15}); }, 0},
        {2, 489, [](edit_window &e) { EXPECT_EQ(e.command(315), 1); }, 1},
        {3, 491, [](edit_window &e) { e.select_only({17}), e.delete_answer = 1; }, 0},
        {4, 489, [](edit_window &e) { select_view_objects_of_kind(e.view(), 0); }, -1},
    };
    for (const row &r : rows) {
        pictures.clear();
        r.select(w);
        EXPECT_EQ(w.command(r.command), 1) << "row " << r.number;
        // The flag is 0 for a part of the view and 1 for the whole of it. A row with -1 expects no
        // picture at all, although the command still returns 1.
        EXPECT_EQ(pictures, r.whole < 0 ? std::vector<int>{} : std::vector<int>{r.whole}) << "row " << r.number;
    }
    EXPECT_EQ(w.command(488), 1);
    EXPECT_EQ(prints, 1);
    w.ops.print_view = nullptr;
    EXPECT_EQ(w.command(488), 0) << "a window that cannot print refuses the command";
}
