// The syntax-error list's record rules without windows: commit, continuation lines, drops,
// the regrouping by kind, the filters and the show limit, the counts, the joined text.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "gui/equations/syntax_error_store.h"

namespace {
// The message gets blanks on both sides, and the prefix is either all blank (kind 1) or padded, so
// every test built on this helper also relies on the record trimming its texts. Sub-kind 0 is the
// default that the counting tests below ask for.
PELGOR_ERROR_STRUCT rec(uint32_t kind, const std::string &message, uint32_t symbol = 100, uint32_t subkind = 0)
{
    return PELGOR_ERROR_STRUCT(true, -1, subkind, kind, kind == 1 ? "   " : "PFX:  ", "  " + message + " ", 7, symbol, true);
}

// Flattens the top-level records in list order, so one string comparison checks their number,
// order and kinds. Children are left out, and each entry ends with a blank, which is why the
// expected strings do too.
std::string kinds_of(const syntax_error_store &store)
{
    std::string text;
    for (const PELGOR_ERROR_STRUCT &r : store.Errors()) text += std::to_string(r.kind) + ":" + r.message + " ";
    return text;
}

bool all_shown(uint32_t) { return true; }
}  // namespace

TEST(SyntaxErrorRecord, TextsTrimmedAndContinuationsJoinedAsOneSentence)
{
    PELGOR_ERROR_STRUCT first = rec(22, "Bad name..");
    EXPECT_EQ(first.prefix, "PFX:");
    EXPECT_EQ(first.message, "Bad name..");
    EXPECT_EQ(first.GetFullText(true), "Bad name..") << "no children: the message alone";
    PELGOR_ERROR_STRUCT line = rec(1, "near x");
    EXPECT_EQ(line.prefix, "") << "a continuation's blank prefix is stored empty";
    first.AddChild(line);
    first.AddChild(rec(1, "in a."));
    EXPECT_FALSE(first.children[0].top_level);
    EXPECT_EQ(first.GetFullText(false), "Bad name..");
    // The message "Bad name.." loses one stop and becomes "Bad name.", then each child follows
    // after a blank. The stop that ends the last child stays.
    EXPECT_EQ(first.GetFullText(true), "Bad name. near x in a.") << "only one full stop goes";
    // The children must travel with a copy, otherwise the joined text of the copy would shrink to
    // the message alone.
    PELGOR_ERROR_STRUCT copy = first;
    EXPECT_EQ(copy.children.size(), 2u);
    EXPECT_EQ(copy.GetFullText(true), first.GetFullText(true));
}

TEST(SyntaxErrorStore, CommitDropsRefusedRecordsAndInternalNotesAndAttachesContinuations)
{
    syntax_error_store store;
    EXPECT_FALSE(store.CommitPending()) << "an empty queue commits nothing";
    store.AddPending(rec(1, "orphan"));  // no record before it: kept at the top level
    store.AddPending(rec(22, "first"));
    store.AddPending(rec(1, "goes with first"));
    store.AddPending(rec(22, "refused", error_record_refused));
    store.AddPending(rec(1, "follows the refused one"));  // joins the record committed before
    store.AddPending(rec(2, "-#12"));                      // an internal note: dropped
    store.AddPending(rec(1, "follows the dropped note"));
    // The length that counts is that of the trimmed text: the helper pads this message to six
    // characters, yet it is kept as one of three.
    store.AddPending(rec(2, "-#1"));  // three characters: kept
    store.AddPending(rec(5, "-#12")); // another kind: kept
    EXPECT_EQ(store.ErrorCount(-1), 9) << "queued records count before the commit";
    EXPECT_TRUE(store.CommitPending());
    // Nine records were queued: the refused one and the internal note are dropped, and three
    // continuations become children of "first", which leaves 9 - 2 - 3 = 4 at the top level.
    ASSERT_EQ(store.Errors().size(), 4u);
    EXPECT_EQ(kinds_of(store), "1:orphan 22:first 2:-#1 5:-#12 ");
    const PELGOR_ERROR_STRUCT &first = store.Errors()[1];
    ASSERT_EQ(first.children.size(), 3u);
    EXPECT_EQ(first.children[1].message, "follows the refused one");
    EXPECT_EQ(first.children[2].message, "follows the dropped note");
    // Children are not counted, so after the commit the count equals the number of top-level
    // records.
    EXPECT_EQ(store.ErrorCount(-1), 4);
    EXPECT_EQ(store.ErrorCount(22), 1);
}

// The number after "m" is the arrival index. In row 1 the kinds 22, 0, 22, 4 come out as 4, 22,
// 22, 0: the groups do not follow the numeric order of the kinds, but m0 still stands before m2
// within kind 22.
TEST(SyntaxErrorStore, RegroupsByKindKeepingArrivalOrderWithinAKind)
{
    struct row {
        int n;
        std::vector<uint32_t> arrival;
        std::string expected;
    } rows[] = {
        {1, {22, 0, 22, 4}, "4:m3 22:m0 22:m2 0:m1 "},
        {2, {15, 201, 0, 23, 5}, "23:m3 5:m4 0:m2 15:m0 201:m1 "},
        {3, {17, 18, 3, 2}, "18:m1 17:m0 2:m3 3:m2 "},
    };
    for (const row &r : rows) {
        syntax_error_store store;
        for (size_t i = 0; i < r.arrival.size(); i++) store.AddInternal(rec(r.arrival[i], "m" + std::to_string(i)));
        store.Sort();
        EXPECT_EQ(kinds_of(store), r.expected) << "row " << r.n;
        store.Sort();
        EXPECT_EQ(kinds_of(store), r.expected) << "row " << r.n << ": sorting again changes nothing";
    }
}

TEST(SyntaxErrorStore, ShowLimitCountsRowsAfterTheFilterAndCountsIgnoreTheFilter)
{
    syntax_error_store store;
    // 120 records: every fourth a note (kind 2, 30 of them), the rest syntax errors
    for (int i = 0; i < 120; i++) store.AddInternal(rec(i % 4 == 0 ? 2 : 22, "m" + std::to_string(i)));
    store.AddInternal(rec(22, "command echo", 100, 101));  // another sub-kind: shown, not counted
    auto no_notes = [](uint32_t kind) { return kind != 2; };
    std::vector<const PELGOR_ERROR_STRUCT *> shown = store.ShownRows(50, no_notes);
    ASSERT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.front()->message, "m1");
    // Each block of four records leaves three after the filter, so m0 to m63 give 48 rows; m64 is
    // a note, m65 is the 49th and m66 the 50th.
    EXPECT_EQ(shown.back()->message, "m66") << "the 50th of the records left by the filter";
    // A limit of -1 means no limit: 90 syntax errors and the echo make 91, and the 30 notes bring
    // it to 121 without the filter.
    EXPECT_EQ(store.ShownRows(-1, no_notes).size(), 91u);
    EXPECT_EQ(store.ShownRows(-1, all_shown).size(), 121u);
    EXPECT_EQ(store.CountOfKind(2, 0), 30) << "a hidden kind still counts";
    EXPECT_EQ(store.CountOfKind(22, 0), 90);
    EXPECT_EQ(store.CountOfKind(22, 101), 1);
    EXPECT_EQ(store.CountOfKind(5, 0), 0);
}

TEST(SyntaxErrorStore, ShowLimitChoiceAndCategoryMasks)
{
    // Choice 4 gives -1, the value ShownRows takes as no limit. An index outside 0 to 4 falls back
    // to 50, the same as the first choice.
    const int limits[][2] = {{0, 50}, {1, 100}, {2, 150}, {3, 200}, {4, -1}, {-1, 50}, {255, 50}};
    for (const auto &l : limits) EXPECT_EQ(show_limit_of_choice(l[0]), l[1]) << "index " << l[0];
    std::array<bool, n_error_categories> checked;
    checked.fill(true);
    // Starting both masks at 1 shows that the call writes them even when no bit is to be set.
    uint8_t a = 1, b = 1;
    error_category_masks(checked, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // A mask bit is set for a category that is switched off. Index 7 is bit 7 of the first byte
    // (128); index 11 is bit 3 of the second (8).
    checked[7] = false;  // category 8
    error_category_masks(checked, &a, &b);
    EXPECT_EQ(a, 128);
    EXPECT_EQ(b, 0);
    checked[7] = true;
    checked[11] = false;  // category 12
    error_category_masks(checked, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 8);
    for (int box = 0; box < n_error_categories; box++)
        EXPECT_EQ(error_category_shown(box, a, b), box != 11) << "box " << box;
}

TEST(SyntaxErrorStore, ProducersOnOtherThreadsLoseNothing)
{
    syntax_error_store store;
    constexpr int per_thread = 2000;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; t++)
        producers.emplace_back([&store] {
            // Kind 22 is neither attached to another record nor dropped as a note, so each queued
            // record must end up as one row.
            for (int i = 0; i < per_thread; i++) store.AddPending(rec(22, "m"));
        });
    int commits = 0;
    // Commits run while the producers are still queueing, which is the overlap under test. The
    // loop ends only when all 8000 records have arrived, so a lost record shows as a test that
    // does not finish.
    while (store.Errors().size() < 4u * per_thread) {
        if (store.CommitPending()) commits++;
        std::this_thread::yield();
    }
    for (std::thread &p : producers) p.join();
    // With the producers joined nothing more can be queued; this last commit would bring in any
    // surplus record before the exact count is compared.
    store.CommitPending();
    EXPECT_EQ(store.Errors().size(), 4u * per_thread);
    EXPECT_GE(commits, 1);
}
