// Copying and pasting sketch structure: numbered copies in the same model, inputs that
// came along or did not, lookups brought along into another model.
#include "engine/session/session.h"
#include "engine/sketch/structure_paste.h"

#include <gtest/gtest.h>

#include "engine/runtime/message_ids.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

// The lookup tbl is used by x but has no word among the objects below, so a test can tell whether
// a paste brings along an equation that was never selected. Only x has units, which shows that
// they travel with the equation.
const char *const equations =
    "tbl((0,0),(10,10)) ~~|\n"
    "x = tbl(a) * 2 ~ Widgets ~|\n"
    "a = 1 ~~|\n"
    "b = x + 3 ~~|\n";

// 1 x, 2 a, 3 b, 4 arrow a -> x, 5 arrow x -> b
const char *const objects =
    "10,1,x,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,a,200,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,b,300,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "1,4,2,1,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,5,1,3,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n";

// Sets the selection bit in each object's byte 3 and leaves the other flags alone. Nothing is
// deselected, so a second call on the same view adds to the selection.
void select(tag_sketch_view *view, std::initializer_list<int> objects)
{
    for (int i : objects) view_object(view, i)[3] |= 0x01;
}

// A copy is kept outside the models, which is what lets a test paste it twice or into another
// model. It would also outlive the test, so it is released after each one; by then the test's own
// models have already been destroyed.
class StructurePaste : public ::testing::Test {
protected:
    void TearDown() override { release_kept_structure(); }
};

TEST_F(StructurePaste, SameModelGivesNumberedCopies)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    select(m.edit.view, {1});
    ASSERT_EQ(copy_sketch_structure(&m.edit, 0), 1);
    // Slot 0 is counted too, so the count is also the number the next object gets: with objects 1
    // to 5 it is 6, and the first pasted word becomes object 6.
    int before = view_record(m.edit.view)->object_count;
    ASSERT_EQ(paste_sketch_structure(&m.edit), 1);
    // a did not come along: A FUNCTION OF nothing, the copied equation after it naming a
    EXPECT_EQ(m.equations("x 0"), "x 0 = A FUNCTION OF( ) ~~| x 0 = tbl(a) * 2 ~ Widgets ~ |");
    EXPECT_EQ(view_record(m.edit.view)->object_count, before + 1);
    EXPECT_EQ(word_symbol(m.edit.view, before), m.sym("x 0"));
    // The kept copy is not used up by a paste. With "x 0" taken by the first one, the second moves
    // on to "x 1".
    ASSERT_EQ(paste_sketch_structure(&m.edit), 1);
    EXPECT_NE(m.sym("x 1"), 0u);
    EXPECT_EQ(word_symbol(m.edit.view, before + 1), m.sym("x 1"));
    EXPECT_EQ(m.equations("x"), "x = tbl(a) * 2 ~ Widgets ~ |");  // the source is untouched
}

// With a selected as well, its copy "a 0" replaces a inside the pasted equation of x. The name tbl
// stays, because the lookup already exists in this model.
TEST_F(StructurePaste, InputsThatCameAlongAreTranslated)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    select(m.edit.view, {1, 2, 4});
    ASSERT_EQ(copy_sketch_structure(&m.edit, 0), 1);
    int before = view_record(m.edit.view)->object_count;
    ASSERT_EQ(paste_sketch_structure(&m.edit), 1);
    EXPECT_EQ(m.equations("x 0"), "x 0 = tbl(a 0) * 2 ~ Widgets ~ |");
    EXPECT_EQ(m.equations("a 0"), "a 0 = 1 ~ ~ |");
    // the arrow joins the new words
    tag_arrow_object *arrow = sketch_arrow(m.edit.view, before + 2);
    // The new objects keep the order of the old ones: x, a, then the arrow, hence before + 2 for
    // the arrow.
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(word_symbol(m.edit.view, arrow->from), m.sym("a 0"));
    EXPECT_EQ(word_symbol(m.edit.view, arrow->to), m.sym("x 0"));
}

TEST_F(StructurePaste, IntoAnotherModelBringsTheLookup)
{
    model_file source(equations, objects);
    select(source.edit.view, {1, 2, 4});
    ASSERT_EQ(copy_sketch_structure(&source.edit, 0), 1);
    model_file target("c = 5 ~~|\n", "10,1,c,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n");
    ASSERT_NE(target.edit.view, nullptr);
    // Each paste into a second model in these tests is preceded by making that model the session's
    // own.
    session_use_model(target.model);
    ASSERT_EQ(paste_sketch_structure(&target.edit), 1);
    EXPECT_EQ(target.equations("x"), "x = tbl(a) * 2 ~ Widgets ~ |");
    EXPECT_EQ(target.equations("tbl"), "tbl((0,0),(10,10)) ~ ~ |");
    // Slot 0, c, x, a and the arrow make 5, so the lookup arrives as an equation only, without a
    // word on the sketch.
    EXPECT_EQ(view_record(target.edit.view)->object_count, 5);
}

TEST_F(StructurePaste, PipesBeforeTheirValveComeAlong)
{
    // as the flow tool numbers a flow out of a cloud: the two pipes before their valve
    const char *flow_objects =
        "10,1,stock,300,160,40,20,3,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
        "12,2,48,100,160,25,15,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
        "1,3,5,2,100,0,0,22,0,192,0,-1--1--1,,1|(156,160)|\n"
        "1,4,5,1,4,0,0,22,0,192,0,-1--1--1,,1|(230,160)|\n"
        "11,5,0,193,160,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
        "10,6,inflow,193,188,40,20,40,3,0,0,-1,0,0,0,0,0,0,0,0,0\n";
    // Both pipes name valve 5 as their start, an object that comes after them, so their ends can
    // be translated only when the valve's new number is known.
    model_file source("stock = INTEG(inflow, 1) ~~|\ninflow = 2 ~~|\n", flow_objects);
    ASSERT_NE(source.edit.view, nullptr);
    select(source.edit.view, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(copy_sketch_structure(&source.edit, 0), 1);
    model_file target("c = 5 ~~|\n", "10,1,c,500,500,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n");
    ASSERT_NE(target.edit.view, nullptr);
    session_use_model(target.model);
    ASSERT_EQ(paste_sketch_structure(&target.edit), 1);
    tag_sketch_view *view = target.edit.view;
    ASSERT_EQ(view_record(view)->object_count, 8);  // c, then the six
    // in their order: the pipes from the new valve to the new cloud and stock
    for (int pipe : {4, 5}) {
        tag_arrow_object *arrow = sketch_arrow(view, pipe);
        ASSERT_NE(arrow, nullptr) << "object " << pipe;
        EXPECT_EQ(arrow->from, 6) << "object " << pipe;
    }
    // Object 1 is taken by c, so each pasted number is the old one plus 1: cloud 2 becomes 3,
    // stock 1 becomes 2 and valve 5 becomes 6.
    EXPECT_EQ(sketch_arrow(view, 4)->to, 3);
    EXPECT_EQ(sketch_arrow(view, 5)->to, 2);
    EXPECT_EQ(view_object(view, 6)[2], sketch_kind_valve);
    EXPECT_EQ(word_symbol(view, 7), target.sym("inflow"));
}

TEST_F(StructurePaste, ArrowsWithoutTheirEndsPasteNothing)
{
    model_file m(equations, objects);
    files_test::loud loud;
    select(m.edit.view, {4});
    // Copying an arrow alone still succeeds. The refusal comes from the paste, which returns 0,
    // reports it and leaves the view's object count as it was.
    ASSERT_EQ(copy_sketch_structure(&m.edit, 0), 1);
    int before = view_record(m.edit.view)->object_count;
    EXPECT_EQ(paste_sketch_structure(&m.edit), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_nothing_to_paste));
    EXPECT_EQ(view_record(m.edit.view)->object_count, before);
}

TEST_F(StructurePaste, UniqueNames)
{
    model_file m(equations, "");
    EXPECT_EQ(unique_paste_name(m.model, "free"), "free");
    EXPECT_EQ(unique_paste_name(m.model, "a"), "a 0");
    // Uses up "a 0" to "a 9", so that the next free ending has to be a letter.
    for (int d = 0; d <= 9; d++) {
        std::string name = "a " + std::to_string(d);
        add_symbol(m.model, name.data(), 0, 0);
    }
    EXPECT_EQ(unique_paste_name(m.model, "a"), "a A");
    // a prefix and a suffix come first, numbered only when taken too
    struct row {
        // Row 1 shows that a free name ignores the prefix, and row 4 that a prefix goes inside the
        // quotes of a quoted name. Row 5 gets "a A" again because asking for a name does not
        // reserve it.
        int n;
        const char *name, *prefix, *suffix, *result;
    } rows[] = {{1, "free", "new ", "", "free"},      {2, "x", "new ", "", "new x"},
                {3, "x", "", " copy", "x copy"},      {4, "\"b-c\"", "my ", "", "\"my b-c\""},
                {5, "a", "", "", "a A"}};
    add_symbol(m.model, const_cast<char *>("\"b-c\""), 0, 0);
    for (const row &r : rows) EXPECT_EQ(unique_paste_name(m.model, r.name, r.prefix, r.suffix), r.result) << "row " << r.n;
    add_symbol(m.model, const_cast<char *>("new x"), 0, 0);
    // The number is added to the prefixed name, not to the bare one: x is taken, then "new x" is
    // taken, which gives "new x 0".
    EXPECT_EQ(unique_paste_name(m.model, "x", "new ", ""), "new x 0");
}

TEST_F(StructurePaste, TakenNamesAreRenamedOrShadowed)
{
    model_file source(equations, objects);
    select(source.edit.view, {1, 2, 4});
    ASSERT_EQ(copy_sketch_structure(&source.edit, 0), 1);
    model_file target("a = 7 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n");
    session_use_model(target.model);
    // Of the copied words only a clashes with the target; x is free there.
    EXPECT_EQ(paste_names_taken(target.model), 1);

    tag_paste_naming renamed;
    renamed.mode = paste_renamed;
    renamed.prefix = "p ";
    ASSERT_EQ(paste_sketch_structure(&target.edit, &renamed), 1);
    EXPECT_EQ(target.equations("p a"), "p a = 1 ~ ~ |");
    // The renaming reaches into the equations of other pasted variables, so x reads the pasted "p
    // a" (1) and not the target's a (7).
    EXPECT_EQ(target.equations("x"), "x = tbl(p a) * 2 ~ Widgets ~ |");  // x was free: its own name
    EXPECT_EQ(target.equations("a"), "a = 7 ~ ~ |");

    model_file shadows("a = 7 ~~|\n", "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n");
    session_use_model(shadows.model);
    tag_paste_naming as_shadows;
    as_shadows.mode = paste_as_shadows;
    int before = view_record(shadows.edit.view)->object_count;
    // In this mode the copied equation a = 1 is dropped, and the pasted x works with the a = 7
    // already in the model.
    ASSERT_EQ(paste_sketch_structure(&shadows.edit, &as_shadows), 1);
    EXPECT_EQ(shadows.sym("a 0"), 0u);  // no new variable
    EXPECT_EQ(shadows.equations("a"), "a = 7 ~ ~ |");
    EXPECT_EQ(shadows.equations("x"), "x = tbl(a) * 2 ~ Widgets ~ |");
    // the pasted word of a is a shadow of the model's own a; x's word is its own
    bool a_shadow = false, x_primary = false;
    // Looks only at the objects added by the paste. Both results start as false, so a word that
    // was not pasted at all fails the checks as well.
    for (int i = before; i < view_record(shadows.edit.view)->object_count; i++) {
        uint32_t s = word_symbol(shadows.edit.view, i);
        if (s == shadows.sym("a")) a_shadow = !(sketch_node(shadows.edit.view, i)->flags & node_flag_primary);
        if (s == shadows.sym("x")) x_primary = sketch_node(shadows.edit.view, i)->flags & node_flag_primary;
    }
    EXPECT_TRUE(a_shadow);
    EXPECT_TRUE(x_primary);
}

}  // namespace
