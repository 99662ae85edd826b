// Stored arrows matched to the causes of their heads: words, comments in a chain, valves
// with their name words, initial-only causes, and a chain that leads back into itself.
#include "engine/sketch/cause_matching.h"

#include <gtest/gtest.h>

#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

const char *const equations =
    "a = 1 ~~|\nk = 5 ~~|\nb = a * 2 ~~|\nc = b + d + n ~~|\nd = 1 ~~|\ne = INTEG(a, k) ~~|\nn = 3 ~~|\n";

// 1-4 words a, b, c, d; 5 a comment fed by a (no cause of c); 6 a comment fed by b;
// 7 a comment that always counts; 8 a comment that is not primary; 9 and 10 comments
// feeding each other; 11 a valve with its name word n at 12; 13, 14 words e and k.
const char *const objects =
    "10,1,a,0,0,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,b,50,0,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,c,100,0,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,4,d,150,0,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "12,5,0,0,50,20,10,8,5,0,0,0,0,0,0,0,0,0,0,0,0\nfed by a\n"
    "12,6,0,50,50,20,10,8,5,0,0,0,0,0,0,0,0,0,0,0,0\nfed by b\n"
    "12,7,0,100,50,20,10,8,69,0,0,0,0,0,0,0,0,0,0,0,0\nalways\n"
    "12,8,0,150,50,20,10,8,4,0,0,0,0,0,0,0,0,0,0,0,0\nshadow\n"
    "12,9,0,0,100,20,10,8,5,0,0,0,0,0,0,0,0,0,0,0,0\nround\n"
    "12,10,0,50,100,20,10,8,5,0,0,0,0,0,0,0,0,0,0,0,0\nabout\n"
    "11,11,44,100,100,6,8,33,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,12,n,100,120,20,10,40,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,13,e,0,150,20,10,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,14,k,50,150,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "1,15,1,5,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,16,2,6,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,17,9,10,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,18,10,9,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n";

tag_cause_list causes_of(const model_file &m, const char *name)
{
    tag_cause_list list;
    list_variable_causes(m.model, m.sym(name), &list, 0, 0);
    begin_cause_matching(&list);
    return list;
}

TEST(CauseMatching, TailsStandForCausesOfTheHead)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    struct row {
        int n;
        const char *head;
        int tail;
        int expected;
        int unmatched_after;  // of the head's causes
    } rows[] = {
        {1, "c", 2, 1, 2},    // b feeds c
        {2, "c", 4, 1, 2},    // d feeds c
        {3, "c", 1, 0, 3},    // a does not
        {4, "c", 3, 1, 3},    // c's own word
        {5, "c", 5, 0, 3},    // a comment fed by a non-cause
        {6, "c", 6, 1, 2},    // a comment fed by b: b is matched through it
        {7, "c", 7, 1, 3},    // flag bit 6: always a cause
        {8, "c", 8, 0, 3},    // not primary
        {9, "c", 9, 0, 3},    // a chain that leads back into itself
        {10, "c", 11, 1, 2},  // the valve stands for its name word n
        {11, "e", 14, 2, 1},  // k only gives e its initial value
        {12, "e", 1, 1, 1},   // a is e's rate
        {13, "c", 0, 0, 3},   // no object
        {14, "c", 99, 0, 3},
    };
    for (const row &r : rows) {
        tag_cause_list list = causes_of(m, r.head);
        int before = unmatched_cause_count(&list);
        EXPECT_EQ(cause_link_state(m.edit.view, r.tail, &list, m.sym(r.head)), r.expected) << "row " << r.n;
        EXPECT_EQ(unmatched_cause_count(&list), r.unmatched_after) << "row " << r.n;
        EXPECT_EQ(static_cast<int>(list.symbols[0]), before - r.unmatched_after) << "row " << r.n;
    }
}

TEST(CauseMatching, AMatchedCauseMatchesAgainWithoutCountingTwice)
{
    model_file m(equations, objects);
    ASSERT_NE(m.edit.view, nullptr);
    tag_cause_list list = causes_of(m, "c");
    ASSERT_EQ(unmatched_cause_count(&list), 3);
    EXPECT_EQ(cause_link_state(m.edit.view, 2, &list, m.sym("c")), 1);
    EXPECT_EQ(cause_link_state(m.edit.view, 2, &list, m.sym("c")), 1);
    EXPECT_EQ(list.symbols[0], 1u);
    EXPECT_EQ(unmatched_cause_count(&list), 2);
    // the match sits directly behind the terminator, with its flag
    int term = 1 + unmatched_cause_count(&list);
    EXPECT_EQ(list.symbols[static_cast<size_t>(term)], 0u);
    EXPECT_EQ(list.symbols[static_cast<size_t>(term + 1)], m.sym("b"));
    EXPECT_EQ(list.symbols.size(), list.flags.size());
}

}  // namespace
