// The selection commands on a model window's view: select by kind, the selection's bounds,
// default size, alignment, same size, even spacing and the two deletes.
#include "engine/sketch/sketch_selection_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/files/tests/files_test_support.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/tests/sketch_window_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

using sketch_window_test::shown_model;

namespace {

// gui_two_stocks.mdl: 1 Water in Tank and 2 Water in Basin (boxes), 3 and 8 valves with
// their names 4 transfer and 9 inflow, pipes 5, 6, 10 and 11, 7 a cloud, 12 transfer
// fraction, 15 inflow rate, 17 total water, 20 a comment; arrows 13, 14, 16, 18 and 19.
struct window_with_undo : shown_model {
    // One entry for each record_undo call, in order. Comparing the whole vector shows that a
    // command recorded exactly one step, or none.
    std::vector<int> undo_kinds;
    window_with_undo() : shown_model("gui_two_stocks.mdl")
    {
        // The callback captures nothing and gets back to the fixture through host(w). The cast
        // holds because the window belongs to a window_with_undo. It is installed after the base
        // constructor has run, so nothing done while loading ends up in undo_kinds.
        ops.record_undo = [](tag_sketch_window *w, int kind) {
            static_cast<window_with_undo *>(host(w))->undo_kinds.push_back(kind);
        };
    }
    void select(std::initializer_list<int> objects)
    {
        // Kind 0 is used to drop the earlier selection. The state below becomes 1 even for an
        // empty list, so select({}) gives a window that claims a selection while no object carries
        // the bit.
        select_view_objects_of_kind(view(), 0);
        // The bit is added with OR so that the other state bits of the object, such as the
        // background bit, survive.
        for (int i : objects) view_object(view(), i)[3] |= object_state_selected;
        window.selection_state = 1;
    }
    std::set<int> live()
    {
        // A deleted object keeps its number and has kind 0, so object_count alone does not tell
        // what is left. Numbers start at 1.
        std::set<int> out;
        for (int i = 1; i < view_record(view())->object_count; i++)
            if (view_object_kind(view(), i)) out.insert(i);
        return out;
    }
    // The position is the centre of the box, and hw and hh are half its width and height, as the
    // node record stores them.
    void place(int i, int x, int y, int hw, int hh)
    {
        tag_node_object *n = node(i);
        n->x = static_cast<int16_t>(x), n->y = static_cast<int16_t>(y);
        n->width = static_cast<uint16_t>(hw), n->height = static_cast<uint16_t>(hh);
    }
    int line_height()
    {
        int w = 0, h = 0;
        // The height comes from the view's own font at run time, because it depends on the fonts
        // of the machine; expected bounds are built from it instead of from fixed numbers.
        yfont font = view_record(view())->font;
        measure_sketch_text(&font, "W", &w, &h);
        return h;
    }
};

// Counts the messages that contain the resource text, wherever it stands in them. A message counts
// once even if the text occurs in it twice, so a result of 1 means it was delivered once.
int mentions_message(const std::vector<tag_delivered_message> &messages, int number)
{
    int n = 0;
    for (const tag_delivered_message &m : messages)
        if (m.text.find(GetResourceString(number)) != std::string::npos) n++;
    return n;
}

}  // namespace

TEST(SelectByKind, EachCommandPicksItsKind)
{
    window_with_undo m;
    // Row 3 below expects the two stocks to be picked as levels, so the shape in the low five bits
    // is confirmed first.
    ASSERT_EQ(m.node(1)->shape & 0x1F, 3);
    const std::set<int> everything = m.live();
    // The kinds do not overlap: names of valves count as flows and not as words, boxes only as
    // levels, and pipes as flows and not as arrows. The cloud 7 and the comment 20 are picked only
    // by the first two commands.
    struct row {
        int line, command;
        std::set<int> picked;
    } const rows[] = {
        {1, select_all_command, everything},
        {2, select_structure_command, everything},  // every word is primary here
        {3, select_levels_command, {1, 2}},
        {4, select_flows_command, {3, 4, 5, 6, 8, 9, 10, 11}},
        {5, select_arrows_command, {13, 14, 16, 18, 19}},
        {6, select_words_command, {12, 15, 17}},
        {7, select_shadows_command, {}},
    };
    for (const row &r : rows) {
        m.select({20});  // an earlier selection goes
        EXPECT_EQ(select_objects_by_kind(&m.window, r.command), 1) << r.line;
        EXPECT_EQ(m.selected(), r.picked) << r.line;
        // select() left the state at 1, so 3 proves that the command wrote it, even in the row
        // where nothing is picked.
        EXPECT_EQ(m.window.selection_state, 3) << r.line;
    }
    // a shadow word is picked by its own command and left out of the structure
    m.node(17)->flags &= static_cast<uint8_t>(~node_flag_primary);
    select_objects_by_kind(&m.window, select_shadows_command);
    EXPECT_EQ(m.selected(), std::set<int>{17});
    select_objects_by_kind(&m.window, select_structure_command);
    EXPECT_EQ(m.selected().count(17), 0u);
    // the undo step open before the command is sealed
    EXPECT_EQ(m.undo_kinds.back(), -1);
}

TEST(SelectionBounds, CoversBoxesOutsideLabelsAndArrows)
{
    window_with_undo m;
    m.select({1, 2});
    // Position 0 adds no room for a label, which lets the first checks use the bare boxes: centre
    // minus or plus the half sizes.
    ASSERT_EQ(m.node(1)->label_position, 0);
    ASSERT_EQ(selection_bounds(&m.window, 0), 1);
    EXPECT_EQ(m.window.selection_left, 300 - 70);
    EXPECT_EQ(m.window.selection_top, 220 - 35);
    EXPECT_EQ(m.window.selection_right, 650 + 70);
    EXPECT_EQ(m.window.selection_bottom, 220 + 35);
    EXPECT_EQ(m.window.selection_origin_x, 230);
    EXPECT_EQ(m.window.selection_origin_y, 185);
    EXPECT_EQ(m.window.selection_state, 1);
    // Measuring the selection changes nothing in the view, so no undo step may be opened.
    EXPECT_TRUE(m.undo_kinds.empty());

    // a label beside or below the box takes a line height on its side; inside, nothing
    const int h = m.line_height();
    // With a height of zero the label rows would all expect the bare box and could not tell one
    // side from another.
    ASSERT_GT(h, 0);
    // Positions 1 to 4 put the label below, left, above and right, and only that edge moves. For
    // position 2 the left edge goes from 230 to 230 - h while the other three stay. Flag 0x40
    // cancels the extra room.
    struct row {
        int line, position, flags;
        int left, top, right, bottom;
    } const rows[] = {
        {1, 1, 0, 230, 185, 370, 255 + h},
        {2, 2, 0, 230 - h, 185, 370, 255},
        {3, 3, 0, 230, 185 - h, 370, 255},
        {4, 4, 0, 230, 185, 370 + h, 255},
        {5, 4, 0x40, 230, 185, 370, 255},  // the label sits inside
        {6, 1, 0x40, 230, 185, 370, 255},
    };
    for (const row &r : rows) {
        m.select({1});
        m.node(1)->label_position = static_cast<int8_t>(r.position);
        // All rows share one model, so 0x40 is cleared before the row's value goes in; the other
        // flag bits are kept.
        m.node(1)->flags = static_cast<uint8_t>((m.node(1)->flags & ~0x40) | r.flags);
        ASSERT_EQ(selection_bounds(&m.window, 0), 1) << r.line;
        EXPECT_EQ(m.window.selection_left, r.left) << r.line;
        EXPECT_EQ(m.window.selection_top, r.top) << r.line;
        EXPECT_EQ(m.window.selection_right, r.right) << r.line;
        EXPECT_EQ(m.window.selection_bottom, r.bottom) << r.line;
    }

    // an arrow alone: its handle point and its arrowhead base, 3 around each
    m.select({13});
    ASSERT_EQ(selection_bounds(&m.window, 0), 1);
    EXPECT_LE(m.window.selection_left, 475 - 3);
    EXPECT_GE(m.window.selection_right, 475 + 3);
    EXPECT_LE(m.window.selection_top, 320 - 3);
    // The height must stay under 380 - 252 = 128, so the bounds are held close to the points that
    // were measured.
    EXPECT_LT(m.window.selection_bottom - m.window.selection_top, 380 - 252);

    m.select({});
    // Remembered to show that a call which finds nothing selected returns 0 and leaves the stored
    // bounds as they were.
    const int32_t left = m.window.selection_left;
    EXPECT_EQ(selection_bounds(&m.window, 1), 0);
    EXPECT_EQ(m.window.selection_left, left);
    m.select({1});
    // With this preference on, the bounds are refused even though an object is selected. It is not
    // tied to the window, so it is set back to 0 for the tests that follow.
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    EXPECT_EQ(selection_bounds(&m.window, 0), 0);
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
}

TEST(AlignSelection, LinesUpAndSizesToTheAnchor)
{
    // Edges are lined up, not centres. In row 1 Tank's left edge is 300 - 70 = 230, so Basin with
    // half width 50 gets its centre at 280. In row 2 Basin's right edge is 650 + 50 = 700 and
    // Tank's centre goes to 630. The default sizes are whole widths and heights, hence the halves
    // in the last three rows.
    struct row {
        int line, command, anchor;
        std::initializer_list<int> objects;
        int object, x, y, hw, hh;  // the object checked afterwards
    } const rows[] = {
        // Basin is made 50 x 20 first; Tank is 70 x 35 at (300, 220)
        {1, align_left_command, 1, {1, 2}, 2, 230 + 50, 220, 50, 20},
        {2, align_right_command, 2, {1, 2}, 1, 700 - 70, 220, 70, 35},
        {3, align_centres_command, 17, {1, 2, 17}, 2, 475, 220, 50, 20},
        {4, align_middles_command, 15, {1, 15}, 1, 300, 380, 70, 35},
        {5, same_height_command, 1, {1, 2}, 2, 650, 220, 50, 35},
        {6, same_width_command, 1, {1, 2}, 2, 650, 220, 70, 20},
        {7, same_size_command, 1, {1, 2}, 2, 650, 220, 70, 35},
        {8, default_size_command, 0, {2}, 2, 650, 220, default_box_width / 2, default_box_height / 2},
        {9, default_size_command, 0, {15}, 15, 150, 380, default_round_size / 2, default_round_size / 2},
        {10, default_size_command, 0, {3}, 3, 475, 220, valve_short_side / 2, valve_long_side / 2},
    };
    for (const row &r : rows) {
        // A new model for each row, so the undo list and view_changed start out empty and sizes
        // changed by one row do not reach the next.
        window_with_undo m;
        // Basin has Tank's size in the model file; made smaller, it shows whether a command lines
        // up edges or centres and whether a size was really copied.
        m.place(2, 650, 220, 50, 20);
        m.select(r.objects);
        m.window.last_selected = r.anchor;
        ASSERT_EQ(align_selection(&m.window, r.command), 1) << r.line;
        const tag_node_object *n = m.node(r.object);
        EXPECT_EQ(n->x, r.x) << r.line;
        EXPECT_EQ(n->y, r.y) << r.line;
        EXPECT_EQ(n->width, r.hw) << r.line;
        EXPECT_EQ(n->height, r.hh) << r.line;
        // Bit 0x80 goes with a size taken from the anchor and stays clear after a plain alignment
        // or the default size. The range test relies on the three size commands having
        // neighbouring numbers.
        const bool own_size = r.command >= same_height_command && r.command <= same_size_command;
        EXPECT_EQ((n->flags & 0x80) != 0, own_size) << r.line;
        EXPECT_EQ(m.undo_kinds, std::vector<int>{undo_kind_view_copy}) << r.line;
        EXPECT_EQ(m.window.view_changed, 1) << r.line;
    }
}

TEST(AlignSelection, FlowNamesFollowAndIoObjectsAreMarked)
{
    window_with_undo m;
    // the valve goes down to inflow rate's middle and its name stays below it
    m.select({3});
    // The anchor is not part of the selection here; it only gives the line to move to and does not
    // have to be selected.
    m.window.last_selected = 15;
    ASSERT_EQ(align_selection(&m.window, align_middles_command), 1);
    EXPECT_EQ(m.node(3)->y, 380);
    EXPECT_EQ(m.node(4)->x, m.node(3)->x);
    // The name's upper edge touches the valve's lower edge: the distance between the centres is
    // the sum of both half heights.
    EXPECT_EQ(m.node(4)->y, 380 + m.node(3)->height + m.node(4)->height);

    // an input/output object is marked moved by a move, resized by a size change
    m.node(20)->flags |= 0x08;
    // Both marks are cleared first, so the check after the command sees only what that command
    // set.
    m.node(20)->flags &= static_cast<uint8_t>(~0x30);
    m.select({20});
    m.window.last_selected = 1;
    align_selection(&m.window, align_left_command);
    EXPECT_EQ(m.node(20)->flags & 0x30, 0x20);
    // Without this the 0x20 of the move would still be there and the next check would read 0x30.
    m.node(20)->flags &= static_cast<uint8_t>(~0x30);
    align_selection(&m.window, same_width_command);
    EXPECT_EQ(m.node(20)->flags & 0x30, 0x10);
}

TEST(AlignSelection, RefusalsChangeNothing)
{
    files_test::start_engine_parts();
    // The first two rows have no selection and the message is about that, whether or not there is
    // an anchor. The others have a selection but no usable anchor. Default size without an anchor
    // is no error in itself, as the table of the test above shows.
    struct row {
        int line, command, anchor;
        bool select;
        int message;
    } const rows[] = {
        {1, align_left_command, 1, false, msg_nothing_selected},
        {2, default_size_command, 0, false, msg_nothing_selected},
        {3, align_left_command, 0, true, msg_no_anchor_object},
        {4, same_size_command, 0, true, msg_no_anchor_object},
        {5, align_centres_command, 14, true, msg_no_anchor_object},  // an arrow is no anchor
    };
    for (const row &r : rows) {
        window_with_undo m;
        files_test::loud loud;  // the messages are shown
        if (r.select) m.select({1, 2});
        m.window.last_selected = r.anchor;
        // Throws away whatever was delivered before the command, so that the count below covers
        // this one call.
        take_delivered_messages();
        EXPECT_EQ(align_selection(&m.window, r.command), 0) << r.line;
        EXPECT_EQ(mentions_message(take_delivered_messages(), r.message), 1) << r.line;
        EXPECT_EQ(m.node(2)->x, 650) << r.line;
        EXPECT_TRUE(m.undo_kinds.empty()) << r.line;
        EXPECT_EQ(m.window.view_changed, 0) << r.line;
    }
}

TEST(DistributeSelection, EqualGapsBetweenTheOuterTwo)
{
    // Each p is a centre and each s a half size along the tested axis. In row 1 the outer boxes
    // leave 10 to 290 free, 280 in all; the middle one takes 40, which leaves two gaps of 120 and
    // a centre at 10 + 120 + 20 = 150. In row 4 the outer boxes just touch, so the middle one's 20
    // makes each gap -10.
    struct row {
        int line;
        bool vertical;
        int p1, s1, p2, s2, p3, s3;  // objects 1, 2 and 17
        int expected1, expected2, expected3;
    } const rows[] = {
        {1, false, 0, 10, 300, 10, 50, 20, 0, 300, 150},   // the middle one by position, not number
        {2, true, 0, 10, 300, 10, 50, 20, 0, 300, 150},
        {3, false, 100, 10, 0, 10, 10, 10, 100, 0, 50},    // gap 30
        {4, false, 0, 10, 20, 10, 10, 10, 0, 20, 10},      // overlapping boxes: gap -10
        {5, false, 0, 10, 101, 10, 7, 10, 0, 101, 50},     // gap 40.5 truncated
    };
    for (const row &r : rows) {
        window_with_undo m;
        // Puts p and s on the axis under test and gives all three objects the same place and size
        // on the other.
        auto put = [&](int i, int p, int s) {
            if (r.vertical) m.place(i, 300, p, 40, s);
            else m.place(i, p, 300, s, 20);
        };
        put(1, r.p1, r.s1);
        put(2, r.p2, r.s2);
        put(17, r.p3, r.s3);
        m.select({1, 2, 17});
        const int command = r.vertical ? distribute_vertically_command : distribute_horizontally_command;
        ASSERT_EQ(align_selection(&m.window, command), 1) << r.line;
        auto at = [&](int i) { return r.vertical ? m.node(i)->y : m.node(i)->x; };
        EXPECT_EQ(at(1), r.expected1) << r.line;
        EXPECT_EQ(at(2), r.expected2) << r.line;
        EXPECT_EQ(at(17), r.expected3) << r.line;
    }

    // two objects stay where they are
    window_with_undo m;
    m.place(1, 0, 300, 10, 20);
    m.place(2, 300, 300, 10, 20);
    // Three objects are selected but only two are boxes, and with no box between the outer two
    // there is nothing to space.
    m.select({1, 2, 14});  // an arrow does not count
    distribute_selection(&m.window, 0);
    EXPECT_EQ(m.node(1)->x, 0);
    EXPECT_EQ(m.node(2)->x, 300);
}

TEST(DeleteSelection, FromTheSketchOrWithTheVariables)
{
    // Choice 1 takes the word off the sketch and keeps the variable. Choice 2 deletes the variable
    // too, unless the word is a shadow. Choice 3 deletes it even then.
    struct row {
        int line, choice;
        bool shadow;           // total water's word is made a shadow first
        bool variable_stays;
        int undo_kind;
    } const rows[] = {
        {1, 1, false, true, undo_kind_deleted_objects},
        {2, 2, false, false, undo_kind_deleted_variables},
        {3, 2, true, true, undo_kind_deleted_variables},
        {4, 3, true, false, undo_kind_deleted_variables},
    };
    for (const row &r : rows) {
        window_with_undo m;
        // Looked up before the delete, since the symbol number is still needed afterwards to see
        // whether the variable has kept its equation.
        const uint32_t total = find_symbol(m.window.model, const_cast<char *>("total water"), 0);
        ASSERT_NE(total, 0u);
        if (r.shadow) m.node(17)->flags &= static_cast<uint8_t>(~node_flag_primary);
        m.select({17});
        ASSERT_EQ(delete_selection(&m.window, r.choice), 1) << r.line;
        EXPECT_EQ(m.word("total water"), 0) << r.line;
        // The word is gone in every row, so the equation is what tells a delete from the sketch
        // from a delete of the variable.
        EXPECT_EQ(sym_entry(m.window.model, total)->first_equation != 0, r.variable_stays) << r.line;
        EXPECT_EQ(m.undo_kinds, std::vector<int>{r.undo_kind}) << r.line;
        EXPECT_EQ(m.window.selection_state, 0) << r.line;
        // the arrows into the word went with it; the stocks stay
        EXPECT_NE(m.word("Water in Tank"), 0) << r.line;
        for (int i = 1; i < view_record(m.view())->object_count; i++) {
            const tag_arrow_object *a = sketch_arrow(m.view(), i);
            if (a) {
                // An arrow that outlived the object it points to would refer to a number of kind
                // 0.
                EXPECT_NE(view_object_kind(m.view(), a->to), 0) << r.line << " arrow " << i;
            }
        }
    }
}

TEST(DeleteSelection, BackgroundObjectsAndCancelStay)
{
    window_with_undo m;
    m.select({15, 20});
    // The comment is now both selected and in the background, so its survival shows that the
    // background bit wins over the selection.
    view_object(m.view(), 20)[3] |= object_state_background;
    ASSERT_EQ(delete_selection_with_variables(&m.window, 0), 1);
    EXPECT_EQ(view_object_kind(m.view(), 20), sketch_kind_comment);
    EXPECT_EQ(view_object_kind(m.view(), 15), 0);
    EXPECT_EQ(view_object_kind(m.view(), 16), 0);  // inflow rate's arrow into inflow

    // Taken after the first delete, so it covers only the two refused calls below.
    const std::set<int> before = m.live();
    m.select({1});
    // Choice 0 is the cancel: an object is selected, yet nothing is deleted and the result is 0.
    EXPECT_EQ(delete_selection(&m.window, 0), 0);
    m.select({});
    EXPECT_EQ(delete_selection(&m.window, 1), 0);
    EXPECT_EQ(m.live(), before);
    // The single entry comes from the first delete; neither refused call may add an undo step.
    EXPECT_EQ(m.undo_kinds, std::vector<int>{undo_kind_deleted_variables});
}
