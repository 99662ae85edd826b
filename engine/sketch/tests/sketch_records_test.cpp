// New records, flow words attached to valves, and moves that keep arcs in shape.
#include "engine/sketch/sketch_records.h"

#include <gtest/gtest.h>

#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations = "a = 1 ~~|\nFlow = 2 ~~|\nc = INTEG(Flow, a) ~~|\n";

// 1 a shadow word of a, 2 a's own word, 3 a valve, 4 a comment, 5 an arrow a -> valve,
// 6 an arc from 4 to 2 with its handle at (50, 20)
const char *const objects =
    "10,1,a,300,300,20,10,8,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,a,100,0,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "11,3,44,400,200,6,8,1,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "12,4,0,0,0,20,10,8,4,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "note\n"
    "1,5,2,3,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,6,4,2,1,0,0,0,0,0,0,-1--1--1,,1|(50,20)|\n";

TEST(SketchRecords, NewWordsAndTheirLookup)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    uint32_t a = m.sym("a");
    EXPECT_EQ(find_word_of_symbol(m.edit.view, a, 0), 2);  // the primary, though a shadow comes first
    int count = view_record(m.edit.view)->object_count;
    // a shadow takes the colour the user chose for shadow words (here a blue, red in the low byte)
    int shadow = new_word_record(m.edit.view, sketch_kind_variable, 10, 20, a, -1, 2, 0, 0xCC6633);
    EXPECT_EQ(shadow, count);
    EXPECT_EQ(view_record(m.edit.view)->object_count, count + 1);
    tag_node_object *n = sketch_node(m.edit.view, shadow);
    EXPECT_EQ(n->shape, 8);
    EXPECT_EQ(n->extras, 3);
    EXPECT_EQ(n->colour_a, 0xCC6633);
    EXPECT_EQ(n->font.colour, 0xCC6633);
    EXPECT_EQ(n->label_position, -1);
    int primary = new_word_record(m.edit.view, sketch_kind_variable, 10, 20, a, 3, 3, 1, session_preferences().shadow_word_colour);  // replaces 1
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(sketch_node(m.edit.view, 1)->extras, 0);
    EXPECT_EQ(find_word_of_symbol(m.edit.view, a, 1), 1);
}

TEST(SketchRecords, FlowWordAttachedToItsValve)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    int count = view_record(m.edit.view)->object_count;  // 7
    int word = attach_name_to_valve(&m.edit, 3, 0, m.sym("Flow"), -1, 3, session_preferences().shadow_word_colour);
    // the valve was not last: it moves to the end, its word after it
    EXPECT_EQ(word, count + 1);
    EXPECT_EQ(view_object_kind(m.edit.view, 3), 0);
    tag_node_object *valve = sketch_node(m.edit.view, count);
    tag_node_object *name = sketch_node(m.edit.view, word);
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(valve->kind, sketch_kind_valve);
    EXPECT_EQ(word_symbol(m.edit.view, word), m.sym("Flow"));
    EXPECT_TRUE(valve->shape & node_shape_attached);
    EXPECT_TRUE(name->shape & node_shape_attached);
    EXPECT_EQ(valve->label_position, 4);  // a flat valve shows its word to the right
    EXPECT_EQ(name->x, valve->x);
    EXPECT_EQ(name->y, valve->y + valve->height + name->height);
    EXPECT_EQ(sketch_arrow(m.edit.view, 5)->to, count);  // the arrow follows the valve

    // a valve that is last keeps its number
    int last = new_word_record(m.edit.view, sketch_kind_valve, 0, 0, 0, 5, 3, 0, session_preferences().shadow_word_colour);
    EXPECT_EQ(attach_name_to_valve(&m.edit, last, 0, m.sym("a"), -1, 2, session_preferences().shadow_word_colour), last + 1);
    EXPECT_EQ(view_record(m.edit.view)->object_count, last + 2);
}

TEST(SketchRecords, NamingAValveLinksItsArrowsAndPipes)
{
    // a -> valve, valve -> Stock (filling pipe), valve -> cloud (source pipe); the flow has no name yet
    model_file m("a = 1 ~~|\nStock = A FUNCTION OF( ) ~~|\nf = A FUNCTION OF( ) ~~|\n",
                 "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                 "10,2,Stock,300,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                 "12,3,48,100,200,25,15,0,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                 "11,4,0,200,200,6,8,2,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
                 "1,5,1,4,0,0,0,0,0,64,0,-1--1--1,,1|(0,0)|\n"
                 "1,6,4,2,4,0,0,22,0,192,0,-1--1--1,,1|(250,200)|\n"
                 "1,7,4,3,100,0,0,22,0,192,0,-1--1--1,,1|(150,200)|\n");
    ASSERT_NE(m.edit.view, nullptr);
    ASSERT_GT(attach_name_to_valve(&m.edit, 4, 0, m.sym("f"), 8, 3, session_preferences().shadow_word_colour), 0);
    EXPECT_EQ(m.equations("f"), "f = A FUNCTION OF( a) ~ ~ |");
    EXPECT_EQ(m.equations("Stock"), "Stock = A FUNCTION OF( f) ~ ~ |");
}

TEST(SketchRecords, MovesKeepArcsInShape)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    // mode 1 works out the size only
    ASSERT_EQ(move_sketch_object(&m.edit, 2, 1, 500, 500, 0), 1);
    EXPECT_EQ(sketch_node(m.edit.view, 2)->x, 100);
    // moving the arc's end twice as far away: the handle stays at a fifth of the chord's
    // length from its middle
    ASSERT_EQ(move_sketch_object(&m.edit, 2, 3, 200, 0, 0), 1);
    EXPECT_EQ(sketch_node(m.edit.view, 2)->x, 200);
    tag_arrow_point *h = arrow_points(sketch_arrow(m.edit.view, 6));
    EXPECT_EQ(h->x, 100);
    EXPECT_EQ(h->y, 40);
    // kept one unit inside the extents
    extend_sketch_extents(&m.edit.extents, 0, 0, 300, 30);
    ASSERT_EQ(move_sketch_object(&m.edit, 2, 3, 100, 0, 0), 1);
    h = arrow_points(sketch_arrow(m.edit.view, 6));
    EXPECT_EQ(h->x, 50);
    EXPECT_EQ(h->y, 20);
    ASSERT_EQ(move_sketch_object(&m.edit, 2, 3, 400, 0, 0), 1);
    h = arrow_points(sketch_arrow(m.edit.view, 6));
    EXPECT_EQ(h->x, 200);
    EXPECT_EQ(h->y, 29);  // 80 clamped
}

TEST(SketchRecords, NewArrowsCopyTheirSource)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    int plain = new_arrow_record(&m.edit, 1, 2, nullptr, 0, nullptr, 1);
    ASSERT_NE(plain, 0);
    tag_arrow_object *a = sketch_arrow(m.edit.view, plain);
    EXPECT_EQ(a->from, 1);
    EXPECT_EQ(a->to, 2);
    EXPECT_EQ(a->n_points, 1);
    EXPECT_EQ(a->byte15 & 1, 1);
    // a copy of the arc with a label: its handle comes along and extends the extents
    int copy = new_arrow_record(&m.edit, 2, 4, sketch_arrow(m.edit.view, 6), 0, "+", 0);
    a = sketch_arrow(m.edit.view, copy);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->route, 1);
    EXPECT_EQ(arrow_points(a)[0].x, 50);
    EXPECT_STREQ(arrow_name(a), "+");
    EXPECT_EQ(m.edit.extents.max_y, 20);
}

TEST(SketchRecords, CauseWordsAroundAVariable)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    int word = new_word_record(m.edit.view, sketch_kind_variable, 0, 100, m.sym("c"), -1, 3, 0, session_preferences().shadow_word_colour);
    int before = view_record(m.edit.view)->object_count;
    EXPECT_EQ(add_cause_words(&m.edit, 0, 0, m.sym("c"), word, session_preferences().shadow_word_colour), 3);
    // a keeps its own word; Flow gets a shadow at the second place of the column
    tag_arrow_object *from_a = sketch_arrow(m.edit.view, before);
    ASSERT_NE(from_a, nullptr);
    EXPECT_EQ(from_a->from, 2);
    EXPECT_EQ(from_a->to, word);
    EXPECT_EQ(from_a->byte15 & 1, 1);  // a feeds the initial value only
    int shadow = before + 1;
    EXPECT_EQ(word_symbol(m.edit.view, shadow), m.sym("Flow"));
    EXPECT_EQ(sketch_node(m.edit.view, shadow)->flags & node_flag_primary, 0);
    EXPECT_EQ(sketch_node(m.edit.view, shadow)->x, -7);
    EXPECT_EQ(sketch_node(m.edit.view, shadow)->y, 14);
    tag_arrow_object *from_flow = sketch_arrow(m.edit.view, before + 2);
    ASSERT_NE(from_flow, nullptr);
    EXPECT_EQ(from_flow->from, shadow);
    EXPECT_EQ(from_flow->byte15 & 1, 0);
}

TEST(SketchRecords, ObjectsAreAddressedOnlyInsideTheirNumbers)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    int count = view_record(m.edit.view)->object_count;
    EXPECT_EQ(GetSketchObject(nullptr, 1), nullptr);
    EXPECT_EQ(GetSketchObject(m.edit.view, 0), nullptr);
    EXPECT_EQ(GetSketchObject(m.edit.view, count), nullptr);
    ASSERT_NE(GetSketchObject(m.edit.view, count - 1), nullptr);
    EXPECT_EQ(GetSketchObject(m.edit.view, 4)[2], sketch_kind_comment);
    // a view without its pool gives nothing
    tag_sketch_view bare{};
    view_record(&bare)->object_count = 5;
    EXPECT_EQ(GetSketchObject(&bare, 1), nullptr);
}

TEST(SketchRecords, SelectedObjectsMoveToTheFrontWithTheirArrows)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_sketch_view *view = m.edit.view;
    auto state = [&](int i) -> unsigned char & { return GetSketchObject(view, i)[3]; };
    EXPECT_EQ(reorder_view_objects(view, 1, m.model), 0) << "nothing selected: nothing moves";
    state(1) |= 0x02;  // a background object in front keeps its number
    state(4) |= 0x01;  // the comment
    state(2) |= 0x01;  // a's own word
    uint64_t a_ref = reinterpret_cast<tag_node_object *>(GetSketchObject(view, 2))->reference;
    ASSERT_EQ(reorder_view_objects(view, 1, m.model), 1);
    struct {
        int n, index, kind;
    } rows[] = {{1, 1, sketch_kind_variable}, {2, 2, sketch_kind_variable}, {3, 3, sketch_kind_comment},
                {4, 4, sketch_kind_valve},    {5, 5, sketch_kind_arrow},    {6, 6, sketch_kind_arrow}};
    for (const auto &r : rows) EXPECT_EQ(GetSketchObject(view, r.index)[2], r.kind) << "row " << r.n;
    EXPECT_EQ(reinterpret_cast<tag_node_object *>(GetSketchObject(view, 2))->reference, a_ref);
    // the arrow a -> valve and the arc comment -> a follow their ends
    auto *first = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, 5));
    auto *second = reinterpret_cast<tag_arrow_object *>(GetSketchObject(view, 6));
    EXPECT_EQ(first->from, 2);
    EXPECT_EQ(first->to, 4);
    EXPECT_EQ(second->from, 3);
    EXPECT_EQ(second->to, 2);
}

}  // namespace
