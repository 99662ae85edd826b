// Taking objects off the classic sketch: the Delete question's choices, hiding and
// deleting with arrows, the Delete tool's click, the type-change check and new clouds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_delete.h"
#include "engine/sketch/tests/undo_test_support.h"

using undo_test::undo_window;

namespace {

// Object numbers in the view that undo_window sets up. They have to agree with that view, since
// the tests select, click and look up objects by these numbers alone.
constexpr int inventory = 1, production_valve = 3, production_word = 4, sink_cloud = 7, pipe_to_sink = 10,
              shipping_time = 12, time_link = 13, production_rate = 15, note = 17, shadow = 18, shadow_link = 19;

// Arrows keep their layer in another field than the other objects, so the arrow lookup comes first
// and its null result leads on to the node. Both fields hold the layer in their low five bits, and
// the mask drops the rest. The number must belong to an existing object.
int layer_of(undo_window &m, int number)
{
    if (tag_arrow_object *a = sketch_arrow(m.view(), number)) return a->byte9 & 0x1F;
    return m.node(number)->option7 & 0x1F;
}

// Checks the two steps of the question: the selection becomes a set of bits, and the bits alone
// decide the buttons. A primary variable or an arrow takes away the sketch-only choice and moves
// the focus to Cancel; a shadow is what offers the choice for primary variables; any bit at all
// offers all variables.
TEST(SketchDelete, TheQuestionOffersWhatTheSelectionAllows)
{
    struct row {
        int n;
        std::vector<int> selected, background;
        int bits;
        bool sketch_only, primary_variables, all_variables, focus_on_cancel;
    };
    // The bits add up: a shadow with a primary variable gives 3, and an arrow besides makes it 7.
    // A note, a cloud and a valve add none, so row 7 gets the same buttons as an empty selection.
    // In row 8 the word is selected but in the background, so only the shadow counts.
    const std::vector<row> rows = {
        {1, {}, {}, 0, true, false, false, false},
        {2, {shadow}, {}, delete_has_shadow, true, true, true, false},
        {3, {shipping_time}, {}, delete_has_primary, false, false, true, true},
        {4, {time_link}, {}, delete_has_arrow, false, false, true, true},
        {5, {shipping_time, shadow}, {}, 3, false, true, true, true},
        {6, {shipping_time, shadow, time_link}, {}, 7, false, true, true, true},
        {7, {note, sink_cloud, production_valve}, {}, 0, true, false, false, false},
        {8, {shadow, shipping_time}, {shipping_time}, delete_has_shadow, true, true, true, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        undo_window m;
        for (int number : r.selected) m.select(number);
        // Added to the selected bit, not put in its place, so the object is both selected and in
        // the background.
        for (int number : r.background) GetSketchObject(m.view(), number)[3] |= 0x02;
        const int bits = delete_choice_bits(m.view());
        EXPECT_EQ(bits, r.bits);
        const tag_delete_buttons b = delete_choice_buttons(bits);
        EXPECT_EQ(b.sketch_only, r.sketch_only);
        EXPECT_EQ(b.primary_variables, r.primary_variables);
        EXPECT_EQ(b.all_variables, r.all_variables);
        EXPECT_EQ(b.focus_on_cancel, r.focus_on_cancel);
    }
}

// The last argument chooses between hiding, 0, and deleting, 1. The new layer is counted from the
// window's layer: 3 gives 4.
TEST(SketchDelete, HidingRaisesAnObjectAndItsArrowsOneLayerUp)
{
    undo_window m;
    m.window.layer = 3;
    hide_or_delete_object(&m.window, shipping_time, 0);
    EXPECT_EQ(layer_of(m, shipping_time), 4);
    EXPECT_EQ(layer_of(m, time_link), 4);
    EXPECT_EQ(layer_of(m, shadow_link), 0);  // not attached to that word
    EXPECT_EQ(current_undo_kind(&m.window), undo_layers);

    // a valve takes its flow word along
    hide_or_delete_object(&m.window, production_valve, 0);
    EXPECT_EQ(layer_of(m, production_valve), 4);
    EXPECT_EQ(layer_of(m, production_word), 4);

    // the top layer is as high as it goes
    m.window.layer = 17;
    // Layer 17 would give 18, but the object ends on 17.
    hide_or_delete_object(&m.window, inventory, 0);
    EXPECT_EQ(layer_of(m, inventory), 17);
    // Both variables this equation names have been hidden by now, and its text is still whole.
    EXPECT_EQ(m.equations("shipments"), "shipments = Inventory / shipping time ~ widgets/Week ~ |");
}

// An erased object keeps its number and reads as kind 0, so the numbers of the other objects still
// hold after the call.
TEST(SketchDelete, DeletingACloudTakesItsPipeAndKeepsTheEquations)
{
    undo_window m;
    const std::string shipments = m.equations("shipments");
    hide_or_delete_object(&m.window, sink_cloud, 1);
    EXPECT_EQ(view_object_kind(m.view(), sink_cloud), 0);
    EXPECT_EQ(view_object_kind(m.view(), pipe_to_sink), 0);
    EXPECT_EQ(m.equations("shipments"), shipments);
    EXPECT_EQ(current_undo_kind(&m.window), undo_delete_with_arrows);
}

// A click on a variable's word or on a flow's valve asks first, since equations go with it; a
// cloud or an arrow goes without a question, so the answer set in rows 4 and 5 plays no part. The
// valve in row 3 stands for the variable "production". Number 60 is no object of the view: nothing
// is asked and nothing changes.
TEST(SketchDelete, TheDeleteToolOnEachKindOfObject)
{
    struct row {
        int n;
        int object;
        int answer;
        int result;
        int questions;
        const char *gone;       // variable whose equations went, or null
        int kind_after;         // the current undo entry's kind, -1 none
    };
    const std::vector<row> rows = {
        {1, shipping_time, undo_test::answer_yes, 1, 1, "shipping time", undo_delete_variables},
        {2, shipping_time, undo_test::answer_no, 0, 1, nullptr, -1},
        {3, production_valve, undo_test::answer_yes, 1, 1, "production", undo_delete_variables},
        {4, sink_cloud, undo_test::answer_yes, 1, 0, nullptr, undo_delete_with_arrows},
        {5, time_link, undo_test::answer_yes, 1, 0, nullptr, undo_delete_with_arrows},
        {6, 60, undo_test::answer_yes, 0, 0, nullptr, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        undo_window m;
        const std::string before = m.state();
        // Looked up before the click, while the variable still has its equations; 0 means that the
        // row expects no variable to lose any.
        const uint32_t gone = r.gone ? m.sym(r.gone) : 0;
        undo_test::message_box_answer = r.answer;
        EXPECT_EQ(delete_clicked_object(&m.window, r.object), r.result);
        EXPECT_EQ(undo_test::questions_asked, r.questions);
        EXPECT_EQ(current_undo_kind(&m.window), r.kind_after);
        if (gone) {
            // The symbol's entry can still be read after the delete; a first equation of 0 says
            // that its equations are gone.
            EXPECT_EQ(sym_entry(m.window.model, gone)->first_equation, 0u);
        }
        // A refused or empty click has to leave the state exactly as it was, besides adding no
        // undo entry.
        if (!r.result) {
            EXPECT_EQ(m.state(), before);
        }
    }
}

// Two arrows stand for the use of shipping time in shipments, one from its word and one from its
// shadow. The order of the two deletes matters: the first leaves the equation alone, and only the
// second takes shipping time out of it.
TEST(SketchDelete, OneOfTwoArrowsOfALinkGoesAndTheUseStays)
{
    undo_window m;
    ASSERT_EQ(delete_clicked_object(&m.window, time_link), 1);
    EXPECT_EQ(view_object_kind(m.view(), time_link), 0);
    EXPECT_EQ(m.equations("shipments"), "shipments = Inventory / shipping time ~ widgets/Week ~ |");
    // the second arrow was the last one standing for it
    ASSERT_EQ(delete_clicked_object(&m.window, shadow_link), 1);
    // Position 0 means that the equation begins with this text; what follows the closing bracket
    // is not compared.
    EXPECT_EQ(m.equations("shipments").find("shipments = A FUNCTION OF( Inventory)"), 0u) << m.equations("shipments");
}

// Row 1 is refused with a message and no question. Making "shipping time" a constant asks first,
// and the answer decides; "shipments" becomes an auxiliary without a question.
TEST(SketchDelete, TypeChangesFromTheSketch)
{
    struct row {
        int n;
        const char *name;
        int type, answer;
        int result, questions;
        bool exogenous;
        const char *message;  // part of the one message reported, or null
    };
    const std::vector<row> rows = {
        {1, "shipping time", LOOKUP, undo_test::answer_yes, 0, 0, false, "cannot be changed"},
        {2, "shipping time", CONSTANT, undo_test::answer_no, 0, 1, false, nullptr},
        {3, "shipping time", CONSTANT, undo_test::answer_yes, 1, 1, true, nullptr},
        {4, "shipments", AUXILIARY, undo_test::answer_yes, 1, 0, false, nullptr},
        // an empty A FUNCTION OF is a constant to be: asked, and no still lets the type go
        {5, "demand", AUXILIARY, undo_test::answer_no, 1, 1, false, nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        undo_window m;
        // "demand" is not in the model yet; it is added here so that it has no equation of its own
        // before the type change.
        if (std::string(r.name) == "demand") {
            ASSERT_NE(add_sketch_variable(m.edit(), "demand"), 0u);
        }
        const uint32_t sym = m.sym(r.name);
        // Drops what was reported up to here, so that the count below covers the type change
        // alone.
        take_delivered_messages();
        undo_test::message_box_answer = r.answer;
        EXPECT_EQ(change_variable_type(&m.window, sym, r.type), r.result);
        EXPECT_EQ(undo_test::questions_asked, r.questions);
        // Comments may stand before the equation's first real node, so they are passed over before
        // its code is compared.
        const tag_expr_node *head = first_non_comment(equation_nodes(m.window.model, sym_entry(m.window.model, sym)->first_equation));
        EXPECT_EQ(expr_node_code(head) == EXG, r.exogenous);
        const std::vector<tag_delivered_message> said = take_delivered_messages();
        if (r.message) {
            EXPECT_EQ(sketch_test::mentions(said, r.message), 1);
        }
        if (r.exogenous) {
            // Only the value "= 4" has gone and the unit stays; the undo below brings the value
            // back.
            EXPECT_EQ(m.equations("shipping time"), "shipping time ~ Week ~ |");  // a data variable to be
            EXPECT_EQ(current_undo_kind(&m.window), undo_equation_edit);
            ASSERT_EQ(m.undo(), 1);
            EXPECT_EQ(m.equations("shipping time"), "shipping time = 4 ~ Week ~ |");
        }
    }
}

// The new cloud becomes both the window's current object and a selected one, and its width shows
// that it has been given a size.
TEST(SketchDelete, ANewCloudIsSelectedAndUndoTakesItAway)
{
    undo_window m;
    m.settle();
    // Taken just before the cloud is made, since a single undo has to lead back to exactly this
    // state.
    const std::string before = m.state();
    const int cloud = create_cloud(&m.window, 80, 400);
    ASSERT_GT(cloud, 0);
    EXPECT_TRUE(sketch_object_is_cloud(m.node(cloud)));
    EXPECT_EQ(m.window.current_object, cloud);
    EXPECT_EQ(GetSketchObject(m.view(), cloud)[3] & 0x01, 1);
    EXPECT_GT(m.node(cloud)->width, 0);
    EXPECT_EQ(current_undo_kind(&m.window), undo_create_object);
    ASSERT_EQ(m.undo(), 1);
    EXPECT_EQ(m.state(), before);
    ASSERT_EQ(m.redo(), 1);
    // Redo brings the cloud back under the same object number.
    EXPECT_TRUE(sketch_object_is_cloud(m.node(cloud)));
}

}  // namespace
