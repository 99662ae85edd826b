// Small record edits: pipe points that keep their segments straight, own font faces, the
// cloud test.
#include "engine/sketch/sketch_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sketch_test_support.h"

namespace {

// An arrow header with its points laid out behind it, as in a record.
struct pipe_record {
    // Each point takes 4 bytes directly after the header, so four points need the header size plus
    // 16 bytes.
    explicit pipe_record(std::vector<tag_arrow_point> points) : bytes(sizeof(tag_arrow_object) + 4 * points.size())
    {
        tag_arrow_object header{};
        header.kind = sketch_kind_arrow;
        // The count is one byte, so a record built here can hold at most 255 points.
        header.n_points = static_cast<uint8_t>(points.size());
        std::memcpy(bytes.data(), &header, sizeof header);
        std::memcpy(bytes.data() + sizeof header, points.data(), 4 * points.size());
    }
    // The pointer leads into the vector's storage and stays valid because nothing resizes the
    // vector after construction.
    tag_arrow_object *arrow() { return reinterpret_cast<tag_arrow_object *>(bytes.data()); }
    std::vector<std::pair<int, int>> points()
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < arrow()->n_points; i++) out.emplace_back(arrow_points(arrow())[i].x, arrow_points(arrow())[i].y);
        return out;
    }
    std::vector<unsigned char> bytes;
};

using pts = std::vector<std::pair<int, int>>;

TEST(PipePoints, SegmentsStayParallelToTheAxes)
{
    // A moved point passes one coordinate to each neighbour that follows it: x across a vertical
    // segment, y across a horizontal one. In the first row (100,100) goes to (120,110), so the
    // point before it takes x 120 and the point after it takes y 110.
    struct row {
        std::vector<tag_arrow_point> points;
        int i, x, y;
        pts expected;
    } rows[] = {
        {{{0, 0}, {100, 0}, {100, 100}, {200, 100}}, 2, 120, 110, {{0, 0}, {120, 0}, {120, 110}, {200, 110}}},
        {{{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}}, 2, 60, 40, {{0, 0}, {60, 0}, {60, 40}, {100, 40}, {100, 100}}},
        // the first point's neighbour before it never moves
        {{{0, 0}, {100, 0}, {100, 100}}, 1, 90, 10, {{0, 0}, {90, 10}, {90, 100}}},
        // out of range: nothing
        {{{0, 0}, {100, 0}}, 5, 1, 1, {{0, 0}, {100, 0}}},
    };
    for (size_t r = 0; r < std::size(rows); r++) {
        // The move writes into the record itself, so every row builds its own.
        pipe_record pipe(rows[r].points);
        move_pipe_point(pipe.arrow(), rows[r].i, rows[r].x, rows[r].y);
        EXPECT_EQ(pipe.points(), rows[r].expected) << "row " << r;
    }
}

TEST(FaceNames, OwnFaceComesAndGoesAndTheTextStays)
{
    sketch_test::model_file m("a = 1 ~~|\n",
                              "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                              "12,2,0,200,100,60,20,8,4,0,0,0,0,0,0,0,0,0,0,0,0\n"
                              "A note\n"
                              "12,3,48,300,100,10,8,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n");
    ASSERT_NE(m.edit.view, nullptr);
    for (int object : {1, 2}) {
        tag_node_object *node = set_object_face_name(m.edit.view, object, "A face name longer than thirty-one bytes");
        ASSERT_NE(node, nullptr) << object;
        EXPECT_TRUE(node->extras & node_extras_face) << object;
        // The stored name keeps 31 characters and the terminating zero; the rest is cut off.
        EXPECT_STREQ(node->font.face, "A face name longer than thirty-") << object;
        // Object 2 carries a text in its record, which must stay readable both after the face is
        // added and after it is removed.
        if (object == 2) { EXPECT_STREQ(node_object_text(node), "A note"); }
        node = set_object_face_name(m.edit.view, object, "");
        EXPECT_FALSE(node->extras & node_extras_face) << object;
        if (object == 2) { EXPECT_STREQ(node_object_text(node), "A note"); }
        // The fixture places the objects at x 100 and 200, so this shows that the other fields
        // survived both changes.
        EXPECT_EQ(node->x, object * 100) << object;
    }
    // Objects 2 and 3 are both records of kind 12, so the kind alone cannot tell a cloud from a
    // comment with text.
    EXPECT_FALSE(sketch_object_is_cloud(sketch_node(m.edit.view, 2)));
    EXPECT_TRUE(sketch_object_is_cloud(sketch_node(m.edit.view, 3)));
    // The zoom mode is kept in the edit state itself and can be set before a model or view is
    // attached.
    tag_sketch_edit edit;
    set_sketch_zoom_mode(&edit, 1);
    EXPECT_EQ(get_sketch_zoom_mode(&edit), 1);
}

}  // namespace
