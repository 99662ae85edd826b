// Linking and unlinking variables through sketch arrows, valves and relaying comments.
#include "engine/session/session.h"
#include "engine/runtime/session_record.h"
#include "engine/sketch/sketch_links.h"

#include <gtest/gtest.h>

#include "engine/files/model_text_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/function_of.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations =
    "Stock = INTEG(Inflow, 100) ~~|\n"
    "Inflow = Rate * Stock ~~|\n"
    "Outflow = 3 ~~|\n"
    "Rate = 0.1 ~~|\n"
    "Life = 5 ~~|\n"
    "Other = Rate ~~|\n";

// 1 Stock, 2 Rate, 3 Life, 4 Other; 5 and 6 two arrows Rate -> Other; 7 a valve named by
// 8 Outflow; 9 a cloud; 10 a pipe valve -> cloud; 11 and 12 comments with 13 an arrow
// 12 -> 11; 14 a shadow word of Rate with 15 an arrow from it to Stock.
const char *const objects =
    "10,1,Stock,300,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,Rate,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,Life,500,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,4,Other,100,300,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "1,5,2,4,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,6,2,4,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "11,7,44,400,200,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "10,8,Outflow,400,230,40,11,40,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "12,9,48,480,200,10,8,0,3,0,0,-1,0,0,0,0,0,0,0,0,0\n"
    "1,10,7,9,100,0,0,22,0,0,0,-1--1--1,,1|(440,200)|\n"
    "12,11,0,600,100,20,10,8,4,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "A\n"
    "12,12,0,600,200,20,10,8,4,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "B\n"
    "1,13,12,11,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "10,14,Rate,250,100,20,10,8,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "1,15,14,1,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,16,3,7,0,0,43,12,0,0,0,-1--1--1,,1|(0,0)|\n";

TEST(Links, LinkRewritesTheEffectsEquation)
{
    struct row {
        int from, to, flag;
        int result;
        const char *variable;
        const char *written;
    } rows[] = {
        {3, 4, -1, 1, "Other", "Other = A FUNCTION OF( Life,Rate) ~~| Other = Rate ~ ~ |"},
        // an arrow into a valve links to the flow it names
        {3, 7, -1, 1, "Outflow", "Outflow = A FUNCTION OF( Life) ~~| Outflow = 3 ~ ~ |"},
        // the flow draining a stock: its cause is written negated
        {7, 1, 1, 1, "Stock", "Stock = A FUNCTION OF( Inflow,-Outflow) ~~| Stock = INTEG(Inflow, 100) ~ ~ |"},
        // a comment relays: an arrow from comment 12 reaches nothing that has a variable
        {3, 12, -1, 0, "Life", "Life = 5 ~ ~ |"},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        model_file m(equations, objects);
        ASSERT_NE(m.edit.view, nullptr);
        ASSERT_EQ(word_symbol(m.edit.view, 8), m.sym("Outflow")) << "row " << i;
        EXPECT_EQ(link_sketch_objects(&m.edit, rows[i].from, rows[i].to, rows[i].flag), rows[i].result) << "row " << i;
        EXPECT_EQ(m.equations(rows[i].variable), rows[i].written) << "row " << i;
    }
}

TEST(Links, RefusedLinksChangeNothing)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    files_test::loud loud;
    // comment 12 feeds comment 11: a link from 11 into 12 would feed back into its source
    EXPECT_EQ(link_sketch_objects(&m.edit, 11, 12, -1), -1);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_link_feeds_source));
    // linking variables already linked: asked once (answered yes), nothing added
    m.edit.link_answer = 0;
    EXPECT_EQ(link_sketch_objects(&m.edit, 2, 4, -1), 1);
    EXPECT_EQ(m.edit.link_answer, 1);
    EXPECT_EQ(m.equations("Other"), "Other = Rate ~ ~ |");
    EXPECT_EQ(view_object_kind(m.edit.view, 5), sketch_kind_arrow);
    // negative answer state: the duplicate arrows go without a question
    m.edit.link_answer = -1;
    EXPECT_EQ(link_sketch_objects(&m.edit, 2, 4, -1), 1);
    EXPECT_EQ(view_object_kind(m.edit.view, 5), 0);
    EXPECT_EQ(view_object_kind(m.edit.view, 6), 0);
    EXPECT_EQ(m.edit.link_answer, -1);
}

TEST(Links, UnlinkKeepsCausesAnotherArrowStandsFor)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    unlink_sketch_arrow(&m.edit, 5, 0);
    EXPECT_EQ(view_object_kind(m.edit.view, 5), 0);
    EXPECT_EQ(m.equations("Other"), "Other = Rate ~ ~ |");  // arrow 6 still stands for it
    unlink_sketch_arrow(&m.edit, 6, 1);                      // kept: the record stays
    EXPECT_EQ(view_object_kind(m.edit.view, 6), sketch_kind_arrow);
    EXPECT_EQ(sketch_arrow(m.edit.view, 6)->from, 2);
    EXPECT_EQ(sketch_arrow(m.edit.view, 6)->to, 4);
    EXPECT_EQ(m.equations("Other"), "Other = A FUNCTION OF( ) ~~| Other = Rate ~ ~ |");

    // the arrow from a shadow word of Rate into Stock, which does not use Rate: Stock
    // keeps its working equation
    unlink_sketch_arrow(&m.edit, 15, 0);
    EXPECT_EQ(m.equations("Stock"), "Stock = INTEG(Inflow, 100) ~ ~ |");
    unlink_sketch_arrow(&m.edit, 1, 0);  // no arrow: nothing happens
    EXPECT_EQ(view_object_kind(m.edit.view, 1), sketch_kind_variable);
}

TEST(Links, RewrittenEquationsAreReadBackFromTheSavedFile)
{
    model_file m(equations, objects);
    ASSERT_EQ(link_sketch_objects(&m.edit, 7, 1, 1), 1);  // Stock gets -Outflow
    ASSERT_EQ(link_sketch_objects(&m.edit, 3, 4, -1), 1);
    const std::string path = m.folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(m.model, path.c_str(), 0, 0, 0), 1);
    model_hnd again = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    take_delivered_messages();
    model_hnd first = m.model;
    m.model = again;
    for (const char *name : {"Stock", "Other"}) {
        m.model = first;
        std::string written = m.equations(name);
        m.model = again;
        EXPECT_EQ(m.equations(name), written) << name;
    }
    m.model = first;
    // the sketch came back with its objects
    ASSERT_GT(model_head(again)->sketch_view_count, 0);
    EXPECT_EQ(view_record(sketch_view_at(again, 0))->object_count, view_record(m.edit.view)->object_count);
    session_replace_model(again, first);
    free_model(again, 0);
}

TEST(Links, StyleOfTheArrowLinkingTwoVariables)
{
    model_file m(equations, objects);
    int style = -1, polarity = -1;
    int32_t colour = 0;
    // into a valve: the flow word attached to it
    ASSERT_EQ(find_sketch_link_style(m.model, m.sym("Life"), m.sym("Outflow"), &style, &colour, &polarity), 1);
    EXPECT_EQ(style, 12);
    EXPECT_EQ(polarity, '+');
    ASSERT_EQ(find_sketch_link_style(m.model, m.sym("Rate"), m.sym("Other"), &style, &colour, &polarity), 1);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(polarity, 0);
    EXPECT_EQ(find_sketch_link_style(m.model, m.sym("Other"), m.sym("Rate"), &style, &colour, &polarity), 0);
}

}  // namespace
