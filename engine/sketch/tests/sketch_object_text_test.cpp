// The text line of a node object: stored behind the font record or the own face, growing
// the record when needed, refused when too long for the record.
#include "engine/sketch/sketch_object_text.h"

#include <gtest/gtest.h>

#include <string>

#include "sketch_test_support.h"

namespace {

const char *const equations = "stock = INTEG(flow, 10) ~ Widget ~|\nflow = 1 ~ Widget/Month ~|\n";
const char *const objects =
    "10,1,stock,100,40,40,20,3,3,0,0,0,0,0,0\n"
    "12,2,0,300,70,45,21,8,4,0,0,0,0,0,0\n"
    "An old note that is long enough\n";

TEST(ObjectText, StoredWithAndWithoutAnOwnFace)
{
    sketch_test::model_file m{equations, objects};
    ASSERT_NE(m.model, nullptr);
    tag_sketch_view *view = sketch_view_at(m.model, 0);

    // shorter: the record keeps its place
    tag_node_object *before = sketch_node(view, 2);
    tag_node_object *after = set_sketch_object_name(view, 2, "Short");
    EXPECT_EQ(after, before);
    EXPECT_STREQ(node_object_text(after), "Short");

    // longer, behind an own face: the record grows, face and place survive
    ASSERT_NE(set_object_face_name(view, 2, "Serif Face"), nullptr);
    const std::string longer(300, 'x');
    after = set_sketch_object_name(view, 2, longer.c_str());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(node_object_text(after), longer);
    EXPECT_STREQ(after->font.face, "Serif Face");
    EXPECT_EQ(after->x, 300);
    EXPECT_GE(after->size, node_full_bytes + longer.size() + 1);

    // taking the face away moves the text back to its place after the colours
    after = set_object_face_name(view, 2, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(node_object_text(after), longer);

    // a word without a text line gets one; the text-present bit is set
    after = set_sketch_object_name(view, 1, "a label");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->flags & node_flag_text);
    EXPECT_STREQ(node_object_text(after), "a label");
    EXPECT_EQ(after->reference, m.sym("stock"));
}

TEST(ObjectText, TooLongOrNoObjectIsRefusedAndNothingChanges)
{
    sketch_test::model_file m{equations, objects};
    ASSERT_NE(m.model, nullptr);
    tag_sketch_view *view = sketch_view_at(m.model, 0);
    const uint32_t room = sketch_object_text_room(sketch_node(view, 2)->extras);
    EXPECT_EQ(set_sketch_object_name(view, 2, std::string(room + 1, 'y').c_str()), nullptr);
    EXPECT_STREQ(node_object_text(sketch_node(view, 2)), "An old note that is long enough");
    const tag_node_object *fits = set_sketch_object_name(view, 2, std::string(room, 'y').c_str());
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->size, 0xFFFF);
    EXPECT_EQ(std::string(node_object_text(fits)).size(), room);
    EXPECT_EQ(set_sketch_object_name(view, 9, "x"), nullptr);
    EXPECT_EQ(set_sketch_object_name(nullptr, 2, "x"), nullptr);
}

}  // namespace
