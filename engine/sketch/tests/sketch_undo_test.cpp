// The classic window's undo list: every kind of entry brings the model and the view back
// exactly and redo brings the edit back; coalescing, chained and grouped entries; the list
// across views and model copies; and no list while the toolkit GUI is in use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_delete.h"
#include "engine/sketch/sketch_links.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/structure_paste.h"
#include "engine/sketch/tests/undo_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

using undo_test::undo_window;

namespace {

// Fixture objects (sketch_undo.mdl).
constexpr int inventory = 1, source_cloud = 2, production_valve = 3, pipe_in = 5, pipe_from_cloud = 6,
              sink_cloud = 7, shipments_word = 9, shipping_time = 12, time_link = 13, stock_link = 14, production_rate = 15,
              rate_link = 16, note = 17, shadow = 18;

// Turns a distance into the absolute position the move takes, read from the node at each call, so
// repeated calls add up. Callers push their undo entry first, because the entry has to hold the
// old position.
void move_by(undo_window &m, int number, int dx, int dy)
{
    tag_node_object *node = m.node(number);
    move_sketch_object(m.edit(), number, 3, node->x + dx, node->y + dy, 0);
}

// The entry carries both names, so it may be pushed after the rename (row 11) or before it (row
// 24). A view has no symbol, and row 24 passes 0 for it.
void push_names(undo_window &m, int kind, uint32_t sym, const char *old_name, const char *new_name)
{
    undo_set_names(push_undo_entry(&m.window, kind, 1), sym, old_name, new_name);
}

// One row of the table. What setup does belongs to the state that undo must restore, while what
// edit does must vanish on undo and return on redo. Some edits push their entry themselves, others
// call functions that do it.
struct undo_case {
    int row;
    int kind;  // the current entry's kind after the edit
    std::function<void(undo_window &)> edit;
    std::function<void(undo_window &)> setup = nullptr;  // before the state is taken
};

// The table is built once. Its functions capture nothing and work on the window they are given, so
// the rows do not depend on each other.
const std::vector<undo_case> &undo_cases()
{
    static const std::vector<undo_case> cases = {
        {1, undo_geometry, [](undo_window &m) {
             // The entry is pushed before the move, while the node still has its old position.
             push_geometry_undo(&m.window, inventory);
             move_by(m, inventory, 40, 60);
         }},
        {2, undo_reshape_arrow, [](undo_window &m) {
             push_object_undo(&m.window, undo_reshape_arrow, stock_link);
             arrow_points(sketch_arrow(m.view(), stock_link))[0] = tag_arrow_point{470, 320};
         }},
        {3, undo_paste_objects, [](undo_window &m) {
             // The copy of the model is made between copying and pasting, so it holds the state
             // without the pasted variable. The paste finds the name taken and adds " 0" to it.
             // The entry is pushed last, with that copy, which is not freed here. The kept
             // structure is released so that it does not outlast the row.
             m.select(production_rate);
             ASSERT_EQ(copy_sketch_structure(m.edit(), m.window.view_index), 1);
             model_hnd before = duplicate_model(m.window.model, 0);
             ASSERT_EQ(paste_sketch_structure(m.edit()), 1);
             ASSERT_NE(m.sym("production rate 0"), 0u);
             push_model_exchange_undo(&m.window, undo_paste_objects, before);
             release_kept_structure();
         }},
        {4, undo_delete_variables, [](undo_window &m) {
             // The symbol is looked up before the deletion. Its entry remains afterwards but has
             // no first equation, which is how the row tells that the variable itself went and not
             // just its word. The entry on the undo list comes from the delete call.
             const uint32_t time = m.sym("shipping time");
             ASSERT_EQ(delete_clicked_object(&m.window, shipping_time), 1);
             ASSERT_EQ(sym_entry(m.window.model, time)->first_equation, 0u);
         }},
        {5, undo_delete_objects, [](undo_window &m) {
             // Two objects of different kinds go in one call and must come back with one undo.
             m.select(shipping_time);
             m.select(note);
             ASSERT_EQ(remove_selection_from_sketch(&m.window), 1);
         }},
        {40, undo_delete_variables, [](undo_window &m) {
             // The same kind of entry as in row 4, reached through the selection instead of a
             // click on one object.
             m.select(production_rate);
             ASSERT_EQ(delete_selection_with_variables(&m.window, 0), 1);
             ASSERT_EQ(sym_entry(m.window.model, m.sym("production rate"))->first_equation, 0u);
         }},
        {6, undo_delete_with_arrows, [](undo_window &m) { hide_or_delete_object(&m.window, sink_cloud, 1); }},
        {7, undo_layers, [](undo_window &m) { hide_or_delete_object(&m.window, shipping_time, 0); }},
        {8, undo_relink_arrow, [](undo_window &m) {
             // The object entry is taken before the field is written directly, since nothing else
             // would remember the old value.
             push_object_undo(&m.window, undo_relink_arrow, rate_link);
             sketch_arrow(m.view(), rate_link)->byte11 = 5;
         }},
        {9, undo_reorder, [](undo_window &m) {
             m.select(note);
             m.select(shipping_time);
             ASSERT_EQ(reorder_objects_with_undo(&m.window, 1), 1);
         }},
        // the deleted note comes back as an empty record
        {10, undo_compact, [](undo_window &m) { ASSERT_EQ(reorder_objects_with_undo(&m.window, 0), 1); },
         [](undo_window &m) { m.node(note)->kind = 0; }},
        {11, undo_rename_variable, [](undo_window &m) {
             // The rename comes first here, so the symbol is then found under its new name.
             ASSERT_EQ(rename_variable_from_sketch(m.edit(), m.sym("shipping time"), "delivery time"), 1);
             push_names(m, undo_rename_variable, m.sym("delivery time"), "shipping time", "delivery time");
         }},
        {12, undo_new_variable, [](undo_window &m) {
             // The model is copied before the variable exists. Undo therefore has to remove both
             // the variable and its word, and redo has to bring both back.
             model_hnd before = duplicate_model(m.window.model, 0);
             uint32_t demand = add_sketch_variable(m.edit(), "demand");
             ASSERT_NE(demand, 0u);
             ASSERT_NE(new_word_record(m.view(), sketch_kind_variable, 100, 400, demand, 8, 3, 0, session_preferences().shadow_word_colour), 0);
             push_model_exchange_undo(&m.window, undo_new_variable, before);
         }},
        // the link changes the equation; undo takes the cause out again
        {13, undo_create_object, [](undo_window &m) {
             // The entry is pushed empty, because the arrow's number is known only once the arrow
             // is made. The object is added to it at the end, with 1 for a new arrow where row 15
             // passes 0 for objects that were already there.
             tag_undo_entry *e = push_undo_entry(&m.window, undo_create_object, 0);
             int arrow = new_arrow_record(m.edit(), shipping_time, production_rate, nullptr, 0, nullptr, 0);
             ASSERT_GT(link_sketch_objects(m.edit(), shipping_time, production_rate, -1), 0);
             undo_add_object_change(e, &m.window, arrow, 1, 0);
         }},
        {14, undo_view_font, [](undo_window &m) {
             // The default font belongs to the view record and not to an object, so the row takes
             // a snapshot of the view.
             push_view_snapshot_undo(&m.window, undo_view_font);
             view_record(m.view())->font.size = 18;
         }},
        {15, undo_reconnect_flow, [](undo_window &m) {
             // One entry covers three objects, and all three are added before the first of them
             // changes. The valve and the first point of one pipe go down by 30 together, and the
             // other pipe gets a new start.
             tag_undo_entry *e = push_undo_entry(&m.window, undo_reconnect_flow, 1);
             for (int number : {production_valve, pipe_in, pipe_from_cloud}) undo_add_object_change(e, &m.window, number, 0, 0);
             move_by(m, production_valve, 0, 30);
             arrow_points(sketch_arrow(m.view(), pipe_in))[0].y += 30;
             sketch_arrow(m.view(), pipe_from_cloud)->from = sink_cloud;
         }},
        {17, undo_reconnect_arrow, [](undo_window &m) {
             push_object_undo(&m.window, undo_reconnect_arrow, time_link);
             sketch_arrow(m.view(), time_link)->from = shadow;  // still the same cause
         }},
        {19, undo_style, [](undo_window &m) {
             // Two nodes change under one snapshot, so a single undo has to restore both.
             push_view_snapshot_undo(&m.window, undo_style);
             m.node(inventory)->shape = 2;
             m.node(shipments_word)->option11 = 3;
         }},
        // the face makes the record longer: it moves to a new chunk and back
        {20, undo_object_options, [](undo_window &m) {
             push_object_undo(&m.window, undo_object_options, note);
             ASSERT_NE(set_object_face_name(m.view(), note, "Serif"), nullptr);
         }},
        {21, undo_existing_variable, [](undo_window &m) {
             push_view_snapshot_undo(&m.window, undo_existing_variable);
             ASSERT_NE(new_word_record(m.view(), sketch_kind_variable, 800, 100, m.sym("Inventory"), 8, 2, 0, session_preferences().shadow_word_colour), 0);
         }},
        {23, undo_rescale, [](undo_window &m) {
             push_view_snapshot_undo(&m.window, undo_rescale);
             for (int number : {inventory, shipping_time, note}) move_by(m, number, 100, 0);
         }},
        {24, undo_rename_view, [](undo_window &m) {
             // The size passed is the longest name plus one, for the closing zero.
             push_names(m, undo_rename_view, 0, "Inventory", "Stock");
             std::snprintf(view_record(m.view())->name, view_name_max + 1, "Stock");
         }},
        {26, undo_equation_edit, [](undo_window &m) {
             // No push here: the type change records its own entry, and the kind checked after the
             // edit proves it.
             ASSERT_EQ(change_variable_type(&m.window, m.sym("production rate"), CONSTANT), 1);
         }},
        {29, undo_merge_variables, [](undo_window &m) {
             // Deleting with a replacement reaches into the equations as well as the sketch, so
             // the whole model is kept beforehand.
             push_model_snapshot_undo(&m.window, undo_merge_variables);
             uint32_t rate = m.sym("production rate");
             ASSERT_EQ(delete_model_variables(m.edit(), &rate, 1, m.sym("shipping time"), 0), 1);
         }},
        {30, undo_reload, [](undo_window &m) {
             // The same kind of change as in row 11, but brought back from a copy of the whole
             // model instead of a pair of names.
             push_model_snapshot_undo(&m.window, undo_reload);
             ASSERT_EQ(rename_variable_from_sketch(m.edit(), m.sym("Inventory"), "Stock"), 1);
         }},
        {31, undo_paste_structure, [](undo_window &m) {
             push_model_snapshot_undo(&m.window, undo_paste_structure);
             m.node(note)->kind = 0;
         }},
        {32, undo_rescale_all, [](undo_window &m) {
             push_model_snapshot_undo(&m.window, undo_rescale_all);
             move_by(m, note, 0, 200);
         }},
        // one drag: the second push coalesces, one undo takes back both moves
        {34, undo_drag, [](undo_window &m) {
             // The entry keeps the state from before the first move. The word goes 10 and then 10
             // more, and one undo takes off all 20. The null result says that the second push
             // added no entry.
             ASSERT_NE(push_view_snapshot_undo(&m.window, undo_drag), nullptr);
             move_by(m, inventory, 10, 0);
             ASSERT_EQ(push_view_snapshot_undo(&m.window, undo_drag), nullptr);
             move_by(m, inventory, 10, 0);
         }},
        {35, undo_nudge, [](undo_window &m) {
             ASSERT_NE(push_view_snapshot_undo(&m.window, undo_nudge), nullptr);
             move_by(m, note, 0, 1);
             ASSERT_EQ(push_view_snapshot_undo(&m.window, undo_nudge), nullptr);
             move_by(m, note, 0, 1);
         }},
        // a group goes back and comes again as one step
        {127, undo_group, [](undo_window &m) {
             // The same kind of entry opens and closes the group. Between them lie a move and a
             // hidden object, two entries of different kinds. The closing entry is the current one
             // after the edit, and one undo must go back past the opening one.
             push_undo_entry(&m.window, undo_group, 1);
             push_geometry_undo(&m.window, inventory);
             move_by(m, inventory, 0, 50);
             hide_or_delete_object(&m.window, note, 0);
             push_undo_entry(&m.window, undo_group, 1);
         }},
    };
    return cases;
}

TEST(SketchUndo, EveryKindComesBackExactlyAndRedoes)
{
    for (const undo_case &c : undo_cases()) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        // A new window for each row, so every list starts empty and the checks for nothing left to
        // undo hold.
        undo_window m;
        if (c.setup) c.setup(m);
        // Settling comes before both states are taken, so that they are compared on equal terms.
        m.settle();
        const std::string before = m.state();
        c.edit(m);
        // An ASSERT inside an edit leaves only that function, so the loop has to look for the
        // failure itself.
        if (testing::Test::HasFatalFailure()) return;
        m.settle();
        // Messages from the edit are dropped here, so that the count at the end covers undo and
        // redo alone.
        take_delivered_messages();
        const std::string after = m.state();
        // An edit that changed nothing would let the comparisons below pass without proving
        // anything.
        ASSERT_NE(after, before);
        ASSERT_EQ(current_undo_kind(&m.window), c.kind);

        ASSERT_EQ(m.undo(), 1);
        EXPECT_EQ(m.state(), before);
        EXPECT_EQ(can_undo(&m.window), 0);
        ASSERT_EQ(m.redo(), 1);
        EXPECT_EQ(m.state(), after);
        EXPECT_EQ(can_redo(&m.window), 0);
        // The second undo shows that redo left the entry able to go back again.
        EXPECT_EQ(m.undo(), 1);
        EXPECT_EQ(m.state(), before);
        // the checks after each step may note things; nothing failed
        const std::vector<tag_delivered_message> said = take_delivered_messages();
        EXPECT_EQ(sketch_test::mentions(said, "Unable") + sketch_test::mentions(said, "Unknown"), 0);
    }
}

TEST(SketchUndo, TheUndoAndRedoCommandsWalkTheList)
{
    undo_window m;
    const int x = m.node(inventory)->x;
    push_geometry_undo(&m.window, inventory);
    move_by(m, inventory, 40, 0);
    // Here the steps go through the window's commands: 424 takes the 40 off again and 425 puts it
    // back.
    EXPECT_EQ(m.command(424), 1);
    EXPECT_EQ(m.node(inventory)->x, x);
    EXPECT_EQ(m.command(425), 1);
    EXPECT_EQ(m.node(inventory)->x, x + 40);
}

TEST(SketchUndo, NothingToUndoOrRedoStaysQuiet)
{
    undo_window m;
    take_delivered_messages();
    EXPECT_EQ(m.undo(), 0);
    EXPECT_EQ(m.redo(), 0);
    push_geometry_undo(&m.window, inventory);
    move_by(m, inventory, 5, 5);
    // An entry that has not been undone offers nothing to redo.
    EXPECT_EQ(m.redo(), 0);
    EXPECT_EQ(m.undo(), 1);
    EXPECT_EQ(m.undo(), 0);
    // After the last undo the list still exists and stands at its head, unlike the -1 reported
    // when there is no list.
    EXPECT_EQ(current_undo_kind(&m.window), undo_head);
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST(SketchUndo, APushAfterUndoDropsTheRedoEntries)
{
    undo_window m;
    push_geometry_undo(&m.window, inventory);
    move_by(m, inventory, 5, 5);
    ASSERT_EQ(m.undo(), 1);
    EXPECT_EQ(can_redo(&m.window), 1);
    // This push comes while the undone move could still be redone. It is for another object, yet
    // the old redo entry goes all the same.
    push_geometry_undo(&m.window, note);
    move_by(m, note, 5, 5);
    EXPECT_EQ(can_redo(&m.window), 0);
    EXPECT_EQ(m.redo(), 0);
}

TEST(SketchUndo, AnEntryThatWasSealedIsNotCoalesced)
{
    undo_window m;
    push_view_snapshot_undo(&m.window, undo_drag);
    move_by(m, inventory, 10, 0);
    seal_undo_entry(&m.window);  // the mouse went up
    // Without the seal this push would return null, as in row 34. Now there are two entries, so
    // one undo leaves one more to take back.
    EXPECT_NE(push_view_snapshot_undo(&m.window, undo_drag), nullptr);
    move_by(m, inventory, 10, 0);
    EXPECT_EQ(m.undo(), 1);
    EXPECT_EQ(can_undo(&m.window), 1);
}

// A move on the fixture's view, then a new view shown.
void move_then_show_a_new_view(undo_window &m)
{
    push_geometry_undo(&m.window, inventory);
    move_by(m, inventory, 5, 5);
    // The -1 asks for a new view in place of an existing one. The list still holds the move made
    // on the first view.
    ASSERT_EQ(load_sketch_window_view(&m.window, -1, 0, 0, 0), 1);
}

TEST(SketchUndo, EditsOnAnotherViewStartAFreshList)
{
    undo_window m;
    move_then_show_a_new_view(m);
    const int second = new_word_record(m.view(), sketch_kind_comment, 50, 50, 0, 0, 3, 0, session_preferences().shadow_word_colour);
    push_geometry_undo(&m.window, second);
    move_by(m, second, 5, 5);
    // Only the edit on the second view can be undone. The push there dropped the first view's
    // move, so nothing is left after it.
    EXPECT_EQ(m.undo(), 1);
    EXPECT_EQ(can_undo(&m.window), 0);
}

TEST(SketchUndo, AListOfAnotherViewGoesWhenThisViewChanged)
{
    undo_window m;
    move_then_show_a_new_view(m);
    // The shown view is marked changed without an entry of its own. Undo then refuses, says so
    // once and discards the list, which is why the kind is -1 afterwards.
    m.window.view_changed = 1;
    take_delivered_messages();
    EXPECT_EQ(m.undo(), 0);
    EXPECT_EQ(current_undo_kind(&m.window), -1);
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), "another view"), 1);
}

TEST(SketchUndo, AModelCopyEndsTheEarlierHistory)
{
    undo_window m;
    push_geometry_undo(&m.window, inventory);
    move_by(m, inventory, 5, 5);
    // This entry holds a whole model, and the move pushed before it can no longer be reached. One
    // undo brings the name back, and the list then stands at a model head instead of the plain
    // one.
    ASSERT_NE(push_model_snapshot_undo(&m.window, undo_equation_edit), nullptr);
    ASSERT_EQ(rename_variable_from_sketch(m.edit(), m.sym("Inventory"), "Stock"), 1);
    EXPECT_EQ(m.undo(), 1);
    EXPECT_NE(m.sym("Inventory"), 0u);
    EXPECT_EQ(can_undo(&m.window), 0);
    EXPECT_EQ(current_undo_kind(&m.window), undo_model_head);
}

TEST(SketchUndo, ALinkDrawnUndoneAndRedoneLeavesTheCause)
{
    undo_window m;
    const std::string rate = m.equations("production rate");
    tag_undo_entry *e = push_undo_entry(&m.window, undo_create_object, 0);
    int arrow = new_arrow_record(m.edit(), shipping_time, production_rate, nullptr, 0, nullptr, 0);
    ASSERT_GT(link_sketch_objects(m.edit(), shipping_time, production_rate, -1), 0);
    undo_add_object_change(e, &m.window, arrow, 1, 0);
    // The equation is kept as text at each stage. Undo must give back exactly the text from before
    // the link, and redo exactly the linked one.
    const std::string linked = m.equations("production rate");
    EXPECT_NE(linked.find("shipping time"), std::string::npos) << linked;
    ASSERT_EQ(m.undo(), 1);
    EXPECT_EQ(m.equations("production rate"), rate);
    ASSERT_EQ(m.redo(), 1);
    EXPECT_EQ(m.equations("production rate"), linked);
}

TEST(SketchUndo, CompactionGoesBackWithTheEditBeforeIt)
{
    undo_window m;
    const std::string before = m.state();
    push_object_undo(&m.window, undo_object_options, note);
    // Kind 0 makes the note an empty record, which the compaction below then removes.
    m.node(note)->kind = 0;
    ASSERT_EQ(reorder_objects_with_undo(&m.window, 0), 1);
    const std::string compacted = m.state();
    // One undo goes back over the compaction and the note's edit together, while redo needs a step
    // for each.
    ASSERT_EQ(m.undo(), 1);
    EXPECT_EQ(m.state(), before);
    EXPECT_EQ(can_undo(&m.window), 0);
    ASSERT_EQ(m.redo(), 1);  // the note's edit
    ASSERT_EQ(m.redo(), 1);  // the compaction
    EXPECT_EQ(m.state(), compacted);
}

TEST(SketchUndo, ToolkitGuiKeepsNoList)
{
    undo_window m;
    // The preference outlives this window, so it is put back at the end for the tests that follow.
    // The checks between are EXPECTs, which do not leave the test early, so that line is reached
    // even when one fails.
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    // All three ways to push return null, and undo finds no list at all, not an empty one.
    EXPECT_EQ(push_geometry_undo(&m.window, inventory), nullptr);
    EXPECT_EQ(push_view_snapshot_undo(&m.window, undo_style), nullptr);
    EXPECT_EQ(push_model_snapshot_undo(&m.window, undo_equation_edit), nullptr);
    EXPECT_EQ(m.undo(), 0);
    EXPECT_EQ(current_undo_kind(&m.window), -1);
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
}

}  // namespace
