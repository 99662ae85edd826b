// Hidden views, the hidden view linked to a shown one, and the views put in a new order:
// the flag bytes worked out by hand for a model of six views, and their way into the file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/files/sketch_section.h"
#include "engine/sketch/sketch_view_list.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/sketch/view_links.h"

namespace {

using sketch_test::model_file;

std::string view_head(const std::string &name, int flags)
{
    return "\\\\\\---/// Sketch information - do not modify anything except names\n"
           "V300  Do not put anything below this section - it will be ignored\n*" +
           name + "\n$192-192-192,0,Helvetica|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100," +
           std::to_string(flags) + "\n";
}

std::string link_comment(int number, int low, int high)
{
    return "12," + std::to_string(number) + ",0," + std::to_string(100 * number) + ",100,20,10,0,0,0,0,0,0," +
           std::to_string(low) + "," + std::to_string(high) + ",0,0,0,0,0,0,0\n";
}

// View 1 (flags 0: linked to hidden place 0), B hidden, C linked to place 1, D unlinked,
// E hidden, F flags 0. View 1 holds comment links to C and F and a marker.
std::string six_views()
{
    return link_comment(1, 3, 0) + link_comment(2, 6, 0) + link_comment(3, 1, 251) + view_head("B", 3) +
           view_head("C", 4) + view_head("D", 2) + view_head("E", 3) + view_head("F", 0);
}

std::vector<int> flag_bytes(model_hnd model)
{
    std::vector<int> out;
    for (int i = 0; i < model_head(model)->sketch_view_count; i++)
        out.push_back(view_record(sketch_view_at(model, i))->option);
    return out;
}

std::vector<int> link_values(model_hnd model)
{
    std::vector<int> out;
    for (int i = 0; i < model_head(model)->sketch_view_count; i++) out.push_back(view_link_value(model, i));
    return out;
}

std::vector<std::string> names(model_hnd model)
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

using ints = std::vector<int>;

TEST(ViewLinks, LinkValuesOfTheFileAsWritten)
{
    model_file m("a = 1 ~~|\n", six_views());
    ASSERT_NE(m.model, nullptr);
    ASSERT_EQ(flag_bytes(m.model), (ints{0, 3, 4, 2, 3, 0}));
    EXPECT_EQ(hidden_views(m.model), (ints{1, 4}));
    EXPECT_EQ(link_values(m.model), (ints{2, -1, 5, 0, -2, 2}));
    // a view without a name is a deleted slot: never hidden, and it moves no place
    view_record(sketch_view_at(m.model, 1))->name[0] = 0;
    EXPECT_EQ(link_values(m.model), (ints{5, 0, 0, 0, -1, 5}));
}

TEST(ViewLinks, HidingAndShowingKeepEveryLinkOnItsView)
{
    model_file m("a = 1 ~~|\n", six_views());
    ASSERT_NE(m.model, nullptr);
    // D goes between B and E: C's link to E moves up a place and still names E
    EXPECT_EQ(sketch_view_hide(m.model, 3), 1);
    EXPECT_EQ(flag_bytes(m.model), (ints{0, 3, 8, 3, 3, 0}));
    EXPECT_EQ(link_values(m.model), (ints{2, -1, 5, -2, -3, 2}));
    EXPECT_EQ(sketch_view_hide(m.model, 3), 0);
    // shown again, the bytes are as they were
    EXPECT_EQ(sketch_view_show(m.model, 3), 1);
    EXPECT_EQ(flag_bytes(m.model), (ints{0, 3, 4, 2, 3, 0}));
    EXPECT_EQ(sketch_view_show(m.model, 3), 0);

    // the last hidden view added after the others moves nothing
    EXPECT_EQ(sketch_view_hide(m.model, 5), 1);
    EXPECT_EQ(flag_bytes(m.model), (ints{0, 3, 4, 2, 3, 3}));
    EXPECT_EQ(sketch_view_show(m.model, 5), 1);

    // showing B drops the links to it; C's link to E moves down to place 0
    EXPECT_EQ(sketch_view_show(m.model, 1), 1);
    EXPECT_EQ(flag_bytes(m.model), (ints{2, 2, 0, 2, 3, 2}));
    EXPECT_EQ(link_values(m.model), (ints{0, 0, 5, 0, -1, 0}));
    EXPECT_EQ(sketch_view_hide(m.model, 9), 0);
    EXPECT_EQ(sketch_view_show(m.model, -1), 0);
}

TEST(ViewLinks, LinkingAHiddenViewToAView)
{
    struct row {
        int n, view, target, result;
        ints flags;
    } rows[] = {
        {1, 3, 4, 1, {0, 3, 4, 4, 3, 0}},   // D to E, place 1
        {2, 2, 4, 0, {0, 3, 4, 2, 3, 0}},   // C is linked to E already
        {3, 3, 2, 0, {0, 3, 4, 2, 3, 0}},   // C is not hidden
        {4, 4, 4, 0, {0, 3, 4, 2, 3, 0}},   // E to itself
        {5, 5, -1, 1, {0, 3, 4, 2, 3, 2}},  // F unlinked
        {6, 3, -1, 0, {0, 3, 4, 2, 3, 0}},  // D has no link to drop
        {7, 3, 9, 0, {0, 3, 4, 2, 3, 0}},   // no such view
        // B is shown first (links to it dropped, C's place lowered), then linked to E
        {8, 1, 4, 1, {2, 0, 0, 2, 3, 2}},
        // a hidden view unlinked is shown without a link
        {9, 4, -1, 1, {0, 3, 2, 2, 2, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        model_file m("a = 1 ~~|\n", six_views());
        ASSERT_NE(m.model, nullptr);
        EXPECT_EQ(sketch_view_link(m.model, r.view, r.target), r.result);
        EXPECT_EQ(flag_bytes(m.model), r.flags);
    }
}

TEST(ViewLinks, RemovingAHiddenViewDropsTheLinksToIt)
{
    model_file m("a = 1 ~~|\n", six_views());
    ASSERT_NE(m.model, nullptr);
    ASSERT_EQ(sketch_view_remove(m.model, 1, view_look_of(session_preferences())), 1);
    EXPECT_EQ(names(m.model), (std::vector<std::string>{"View 1", "C", "D", "E", "F"}));
    EXPECT_EQ(flag_bytes(m.model), (ints{2, 0, 2, 3, 2}));
    EXPECT_EQ(link_values(m.model), (ints{0, 4, 0, -1, 0}));
}

TEST(ViewLinks, NewOrderMovesViewsTheirLinksAndCommentLinks)
{
    model_file m("a = 1 ~~|\n", six_views());
    ASSERT_NE(m.model, nullptr);
    const ints before = flag_bytes(m.model);
    // not permutations: nothing changes
    for (const ints &bad : {ints{0, 0, 1, 2, 3, 4}, ints{0, 1, 2, 3, 4}, ints{-1, 1, 2, 3, 4, 5}, ints{1, 2, 3, 4, 5, 6}}) {
        EXPECT_EQ(apply_view_order(m.model, bad), 0);
        EXPECT_EQ(names(m.model), (std::vector<std::string>{"View 1", "B", "C", "D", "E", "F"}));
        EXPECT_EQ(flag_bytes(m.model), before);
    }

    ASSERT_EQ(apply_view_order(m.model, {4, 5, 0, 1, 2, 3}), 1);
    EXPECT_EQ(names(m.model), (std::vector<std::string>{"E", "F", "View 1", "B", "C", "D"}));
    // E is now hidden place 0 and B place 1; each view keeps its hidden view
    EXPECT_EQ(flag_bytes(m.model), (ints{3, 4, 4, 3, 0, 2}));
    EXPECT_EQ(link_values(m.model), (ints{-1, 4, 4, -2, 1, 0}));
    // View 1's comments: C now view 5, F view 2, the marker untouched
    EXPECT_EQ(link_of(m.model, 2, 1), 5);
    EXPECT_EQ(link_of(m.model, 2, 2), 2);
    EXPECT_EQ(link_of(m.model, 2, 3), 1 + 256 * 251);
}

TEST(ViewLinks, FlagsAreWrittenOnTheViewLine)
{
    model_file m("a = 1 ~~|\n", six_views());
    ASSERT_NE(m.model, nullptr);
    ASSERT_EQ(sketch_view_hide(m.model, 3), 1);
    ASSERT_EQ(sketch_view_link(m.model, 0, 3), 1);
    std::string path = m.folder.file("section.txt");
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_sketch_section(m.model, m.folder.file("saved.mdl").c_str(), file, 0), 1);
    fclose(file);
    std::istringstream lines(test_support::read_file(path));
    ints written;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '$') written.push_back(std::stoi(line.substr(line.rfind(',') + 1)));
    EXPECT_EQ(written, (ints{4, 3, 8, 3, 3, 0}));

    // read back, the same links
    std::string text = "{UTF-8}\na = 1 ~~|\n" + std::string(sketch_test::control_lines) + test_support::read_file(path);
    if (text.find("///---\\\\\\") == std::string::npos) text += "///---\\\\\\\n";
    test_support::write_file(m.folder.file("saved.mdl"), text);
    model_hnd again = load_model_text(m.folder.file("saved.mdl").c_str(), 0, nullptr, 0, nullptr, session_preferences());
    take_delivered_messages();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(link_values(again), (ints{4, -1, 5, -2, -3, 2}));
    free_model(again, 0);
}

}  // namespace
