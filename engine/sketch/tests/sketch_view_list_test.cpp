// Managing the model's views: new, rename, remove with the view links that follow, and
// bringing flagged objects to the front.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/files/sketch_section.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/memory.h"
#include "engine/sketch/sketch_view_list.h"
#include "engine/sketch/tests/sketch_test_support.h"

namespace {

using sketch_test::model_file;

// Every view after the first starts with the section marker again.
const char *const next_view =
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n";
const char *const view_style = "$192-192-192,0,Helvetica|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";

// A comment whose link bytes are low and high.
std::string link_comment(int number, int low, int high)
{
    return "12," + std::to_string(number) + ",0," + std::to_string(100 * number) + ",100,20,10,0,0,0,0,0,0," +
           std::to_string(low) + "," + std::to_string(high) + ",0,0,0,0,0,0,0\n";
}

// Three views; the first holds links to views 2 and 3, a next-view marker and a link past
// the last view.
std::string three_views()
{
    return link_comment(1, 3, 0) + link_comment(2, 2, 0) + link_comment(3, 1, 251) + link_comment(4, 9, 0) +
           next_view + std::string("*Middle\n") + view_style + link_comment(1, 1, 0) + next_view + "*View 3\n" + view_style + link_comment(1, 2, 0);
}

std::vector<std::string> view_names(model_hnd model)
{
    std::vector<std::string> out;
    for (int i = 0; i < model_head(model)->sketch_view_count; i++)
        out.push_back(view_record(sketch_view_at(model, i))->name);
    return out;
}

int link_of(model_hnd model, int view, int object)
{
    auto *node = reinterpret_cast<tag_node_object *>(view_object(sketch_view_at(model, view), object));
    return node->option11 + 256 * node->option12;
}

TEST(SketchViewList, NewViewTakesTheDefaultNameOfItsPlace)
{
    model_file m("a = 1 ~~|\n", three_views());
    ASSERT_NE(m.model, nullptr);
    ASSERT_EQ(view_names(m.model).size(), 3u);
    EXPECT_EQ(sketch_view_new(m.model, view_look_of(session_preferences())), 3);
    EXPECT_EQ(view_names(m.model).back(), "View 4");
    tag_view_record *v = view_record(sketch_view_at(m.model, 3));
    EXPECT_EQ(v->object_count, 1);
    EXPECT_NE(v->pool, nullptr);

    // a view without a name is a free place and is taken first
    view_record(sketch_view_at(m.model, 1))->name[0] = 0;
    EXPECT_EQ(sketch_view_new(m.model, view_look_of(session_preferences())), 1);
    EXPECT_EQ(view_names(m.model), (std::vector<std::string>{"View 1", "View 2", "View 3", "View 4"}));
    EXPECT_EQ(view_record(sketch_view_at(m.model, 1))->object_count, 1);
}

TEST(SketchViewList, ANewViewThatRunsOutOfMemoryLeavesTheViewsIntact)
{
    // appended, and in the place of a view without a name
    for (int reuse = 0; reuse < 2; reuse++) {
        for (int n = 1;; n++) {
            SCOPED_TRACE(n);
            ASSERT_LT(n, 100);
            model_file m("a = 1 ~~|\n", three_views());
            ASSERT_NE(m.model, nullptr);
            if (reuse) view_record(sketch_view_at(m.model, 1))->name[0] = 0;
            const std::vector<std::string> names = view_names(m.model);
            const int objects = view_record(sketch_view_at(m.model, 1))->object_count;
            // running out of memory ends the program through its abort point
            int index = -1;
            {
                fatal_abort_scope armed;
                memory_fail_nth_allocation(n);
                try {
                    index = sketch_view_new(m.model, view_look_of(session_preferences()));
                } catch (const fatal_error &) {
                }
                memory_fail_nth_allocation(0);
            }
            take_delivered_messages();
            if (index >= 0) {
                EXPECT_EQ(index, reuse ? 1 : 3);
                break;
            }
            EXPECT_EQ(view_names(m.model), names);
            EXPECT_EQ(view_record(sketch_view_at(m.model, 1))->object_count, objects);
            EXPECT_EQ(link_of(m.model, 1, 1), 1);
        }
    }
}

TEST(SketchViewList, RenameCutsToTheFieldAtACharacterBoundary)
{
    model_file m("a = 1 ~~|\n", three_views());
    ASSERT_NE(m.model, nullptr);
    const std::string long_ascii(60, 'x');
    // "é" is two bytes: with 48 x before it the second byte would fall on the terminator
    const std::string split = std::string(48, 'x') + "\xC3\xA9" + "y";
    struct row {
        int n;
        std::string name;
        int result;
        std::string stored;
    } rows[] = {
        {1, "Flows", 1, "Flows"},
        {2, long_ascii, 1, std::string(view_name_max, 'x')},
        {3, split, 1, std::string(48, 'x')},
        {4, std::string(47, 'x') + "\xC3\xA9", 1, std::string(47, 'x') + "\xC3\xA9"},
        {5, "", 0, std::string(47, 'x') + "\xC3\xA9"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(sketch_view_rename(m.model, 1, r.name.c_str()), r.result);
        EXPECT_EQ(view_names(m.model)[1], r.stored);
    }
    EXPECT_EQ(sketch_view_rename(m.model, 3, "x"), 0);
}

TEST(SketchViewList, RemoveMovesLaterViewsAndTheirLinks)
{
    model_file m("a = 1 ~~|\n", three_views());
    ASSERT_NE(m.model, nullptr);
    EXPECT_EQ(sketch_view_remove(m.model, 1, view_look_of(session_preferences())), 1);
    // "View 3" was the default name of its place and follows it; "View 1" stays
    EXPECT_EQ(view_names(m.model), (std::vector<std::string>{"View 1", "View 2"}));
    EXPECT_EQ(link_of(m.model, 0, 1), 2);            // to the old view 3, now 2
    EXPECT_EQ(link_of(m.model, 0, 2), 0);            // to the removed view
    EXPECT_EQ(link_of(m.model, 0, 3), 1 + 256 * 251);  // a marker, untouched
    EXPECT_EQ(link_of(m.model, 0, 4), 0);            // past the last view
    EXPECT_EQ(link_of(m.model, 1, 1), 0);            // the old view 3 linked to the removed view
    EXPECT_EQ(sketch_view_remove(m.model, 2, view_look_of(session_preferences())), 0);

    // the last view gone, a fresh one stands in
    EXPECT_EQ(sketch_view_remove(m.model, 0, view_look_of(session_preferences())), 1);
    EXPECT_EQ(sketch_view_remove(m.model, 0, view_look_of(session_preferences())), 1);
    EXPECT_EQ(view_names(m.model), (std::vector<std::string>{"View 1"}));
    EXPECT_EQ(view_record(sketch_view_at(m.model, 0))->object_count, 1);
}

TEST(SketchViewList, NewRenamedAndRemovedViewsAreSavedAsTheyAre)
{
    model_file m("a = 1 ~~|\n", three_views());
    ASSERT_NE(m.model, nullptr);
    ASSERT_EQ(sketch_view_remove(m.model, 0, view_look_of(session_preferences())), 1);
    ASSERT_EQ(sketch_view_new(m.model, view_look_of(session_preferences())), 2);  // empty
    ASSERT_EQ(sketch_view_rename(m.model, 0, "Erste Seite \xC3\xBC"), 1);
    std::string section_path = m.folder.file("section.txt");
    FILE *file = fopen(section_path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_sketch_section(m.model, m.folder.file("saved.mdl").c_str(), file, 0), 1);
    fclose(file);
    std::string text = "{UTF-8}\na = 1 ~~|\n" + std::string(sketch_test::control_lines) +
                       test_support::read_file(section_path);
    if (text.find("///---\\\\\\") == std::string::npos) text += "///---\\\\\\\n";
    test_support::write_file(m.folder.file("saved.mdl"), text);
    model_hnd again = load_model_text(m.folder.file("saved.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences());
    take_delivered_messages();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(view_names(again), (std::vector<std::string>{"Erste Seite \xC3\xBC", "View 2", "View 3"}));
    EXPECT_EQ(link_of(again, 0, 1), 0);  // the old middle view's link to the removed view went
    EXPECT_EQ(link_of(again, 1, 1), 1);  // the old third view's link follows the middle one
    free_model(again, 0);
}

TEST(SketchViewList, RaisedObjectsComeLastAndKeepTheirPairs)
{
    model_file m("a = 1 ~~|\nb = a ~~|\nf = 3 ~~|\n",
                 "10,1,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                 "10,2,b,200,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                 "11,3,0,300,100,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
                 "10,4,f,300,120,20,10,40,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
                 "1,5,1,2,0,0,0,0,0,64,0,-1--1--1,,1|(150,100)|\n");
    ASSERT_NE(m.model, nullptr);
    tag_sketch_view *view = sketch_view_at(m.model, 0);
    ASSERT_EQ(view_object_kind(view, 5), sketch_kind_arrow);
    auto node = [&](int i) { return reinterpret_cast<tag_node_object *>(view_object(view, i)); };
    // the pair is marked as the file reader marks it
    node(3)->shape |= node_shape_attached;
    node(4)->shape |= node_shape_attached;
    const uint32_t a = node(1)->reference, b = node(2)->reference, f = node(4)->reference;

    EXPECT_EQ(raise_flagged_objects(view), 0);  // nothing flagged: nothing moves
    node(1)->spare_3 |= 0x01;  // the selection bit of the state byte
    node(4)->spare_3 |= 0x01;  // the flow word alone: its valve comes along
    EXPECT_EQ(raise_flagged_objects(view), 1);
    // b and the arrow keep their order in front of the raised a, valve, f
    EXPECT_EQ(static_cast<uint32_t>(node(1)->reference), b);
    EXPECT_EQ(view_object_kind(view, 2), sketch_kind_arrow);
    EXPECT_EQ(static_cast<uint32_t>(node(3)->reference), a);
    EXPECT_EQ(view_object_kind(view, 4), sketch_kind_valve);
    EXPECT_EQ(static_cast<uint32_t>(node(5)->reference), f);
    auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, 2));
    EXPECT_EQ(arrow->from, 3);
    EXPECT_EQ(arrow->to, 1);
    // raising what already comes last changes nothing
    EXPECT_EQ(raise_flagged_objects(view), 0);
}

}  // namespace

// A new view drawn by the engine's own windows takes the colours of the look it is given
// (here the program's defaults: white ground, black lines, blue arrows, no fill, silver
// initial links); on the toolkit's road it leaves every colour unset, as the toolkit's
// panel applies its own.
TEST(SketchViewList, NewViewColoursFollowTheRoad)
{
    struct row {
        uint8_t toolkit;
        int32_t background, line, arrow, fill, initial_link;
    } rows[] = {
        {0, 0xFFFFFF, 0x000000, 0xFF0000, -1, 0xC0C0C0},
        {1, -1, -1, -1, -1, -1},
    };
    for (const row &r : rows) {
        tag_view_look look;
        look.toolkit = r.toolkit != 0;
        look.colours[0] = 0xFFFFFF;
        look.colours[1] = 0;
        look.colours[2] = 0xFF0000;
        look.colours[3] = -1;
        look.initial_link = 0xC0C0C0;
        model_file m("a = 1 ~~|\n", three_views());
        ASSERT_NE(m.model, nullptr);
        tag_view_record *v = view_record(sketch_view_at(m.model, sketch_view_new(m.model, look)));
        EXPECT_EQ(v->colours[0], r.background) << "toolkit " << int(r.toolkit);
        EXPECT_EQ(v->colours[1], r.line);
        EXPECT_EQ(v->colours[2], r.arrow);
        EXPECT_EQ(v->colours[3], r.fill);
        EXPECT_EQ(v->background, r.initial_link);
    }
}
