// Constant values, lookup tables and the string table: values as 32-bit floats, lookup
// points laid out and sorted by x with their records and warning chains, the refused point
// lists and constant forms, and the string table.
#include "engine/model/tests/slots_test_model.h"

#include <algorithm>
#include <cmath>

#include "engine/model/constant_values.h"
#include "engine/model/expr_node.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Copies n floats starting at word offset from. Lookup offsets such as x_offset count 4-byte words
// from the start of the block, so they index the float view directly. The caller keeps from + n
// within the words in use.
std::vector<float> words(const float *data, uint32_t from, int n) { return std::vector<float>(data + from, data + from + n); }

TEST_F(SlotsModel, ConstantsAreStoredAsTheirFloatValues)
{
    ASSERT_TRUE(load({"rate = 0.1 ~~|", "big = 1e30 ~~|", "frozen == -2.5 ~~|", "flow = rate * big * frozen ~~|"}));
    check();
    ASSERT_EQ(message_count(msg_error), 0);
    const double *values = head()->value_vector;
    // The comparison is exact. 0.1 has no exact binary form, so 0.1f widened to double differs
    // from the double 0.1, and a value stored without the step through float would fail here. -2.5
    // is exact in both widths and only shows that the == form is stored too.
    EXPECT_EQ(values[entry("rate")->first_slot], static_cast<double>(0.1f));
    EXPECT_EQ(values[entry("big")->first_slot], static_cast<double>(1e30f));
    EXPECT_EQ(values[entry("frozen")->first_slot], -2.5);
    EXPECT_EQ(values[entry("FINAL TIME")->first_slot], 10.0);
    EXPECT_EQ(values[entry("flow")->first_slot], missing_value) << "auxiliaries wait for the run";
}

TEST_F(SlotsModel, LookupPointsAreLaidOutXThenYAndSortedByX)
{
    ASSERT_TRUE(load_file("check_slots_layout.mdl"));
    check();
    ASSERT_EQ(message_count(msg_error), 0);
    ASSERT_NE(head()->run_structure, nullptr);
    EXPECT_EQ(run_ctx->lookup_block, head()->run_structure);
    const float *data = reinterpret_cast<const float *>(hblk_ptr(head()->run_structure, 0));
    // Twelve words are 2 lookups * 3 points * 2 values, behind 5 words that come before the first
    // x. With t1 at 5..7 (x) and 8..10 (y), t2 follows at 11..13 and 14..16, which makes 17 words
    // in use.
    EXPECT_EQ(head()->run_structure[0]->curind, 5u + 12u) << "two lookups of three points";

    const tag_lookup_rec *t1 = model_lookup_record(model, entry("t1")->first_slot);
    const tag_lookup_rec *t2 = model_lookup_record(model, entry("t2")->first_slot);
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(lookup_point_count(t1), 3);
    EXPECT_EQ(t1->x_offset, 5u);
    EXPECT_EQ(t1->y_offset, 8u);
    // written (0,0),(2,1),(1,5) after the range [(0,0)-(2,5)]: the range is not a point
    EXPECT_EQ(words(data, t1->x_offset, 3), (std::vector<float>{0, 1, 2}));
    // Sorting by x gives the points (0,0),(1,5),(2,1). If only the x values moved, y would still
    // read 0, 1, 5.
    EXPECT_EQ(words(data, t1->y_offset, 3), (std::vector<float>{0, 5, 1}));
    // written as all x values, then all y values
    EXPECT_EQ(t2->x_offset, 11u);
    EXPECT_EQ(words(data, t2->x_offset, 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(words(data, t2->y_offset, 3), (std::vector<float>{10, 20, 30}));

    // d uses both lookups: each record's first warning block covers d's one slot
    for (const tag_lookup_rec *rec : {t1, t2}) {
        // The conversion gives both sides one signed type, and the braces make the compiler reject
        // a field type that int64_t could not hold in full.
        EXPECT_EQ(int64_t{rec->warn.first_slot}, int64_t{entry("d")->first_slot});
        EXPECT_EQ(int64_t{rec->warn.n_slots}, 1);
        EXPECT_EQ(rec->warn.next, 0u);
    }
}

TEST_F(SlotsModel, EveryUserOfALookupGetsItsOwnWarningBlock)
{
    ASSERT_TRUE(load({"curve((0,0),(1,1)) ~~|", "p = curve(Time) ~~|", "q = curve(p) + p ~~|", "r = curve(q) + q ~~|"}));
    check();
    ASSERT_EQ(message_count(msg_error), 0);
    const tag_lookup_rec *rec = model_lookup_record(model, entry("curve")->first_slot);
    ASSERT_NE(rec, nullptr);
    std::vector<int64_t> covered;
    // The first block lies inside the lookup record itself. Further blocks lie in uses_block and
    // are reached by word offset, where next 0 ends the chain.
    for (const tag_lookup_warn_block *b = &rec->warn; b;) {
        EXPECT_EQ(int64_t{b->n_slots}, 1);
        covered.push_back(int64_t{b->first_slot});
        b = b->next ? reinterpret_cast<const tag_lookup_warn_block *>(hblk_ptr(head()->uses_block, b->next)) : nullptr;
    }
    // the in-record block takes the first user; later ones are linked in right after it
    std::vector<int64_t> expected = {entry("p")->first_slot, entry("r")->first_slot, entry("q")->first_slot};
    // Traced: p fills the in-record block, q is linked behind it (p, q), then r goes in directly
    // behind the record (p, r, q). Users after the first therefore appear newest first.
    EXPECT_EQ(covered, expected);
}

TEST_F(SlotsModel, PointListsOfTooFewOrAnOddCountOfNumbersAreRefused)
{
    // Two points, or four numbers, are the least accepted. Counts of 2 and 3 give message 512 with
    // the count, while 5 is enough but odd and gives 513. Row 4 passes because the numbers of its
    // range in brackets are not counted.
    const struct {
        int row;
        const char *lookup;
        int keep_numbers;  // the point list is cut after this many numbers (0: as written)
        std::string message;
    } cases[] = {
        {1, "t((0,0)) ~~|", 0, numbered(512, "t", 2)},
        {2, "t((0,0),(1,1),(2,2)) ~~|", 3, numbered(512, "t", 3)},
        {3, "t((0,0),(1,1),(2,2)) ~~|", 5, numbered(513, "t")},
        {4, "t([(0,0)-(1,1)],(0,0),(1,1)) ~~|", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        ASSERT_TRUE(load({c.lookup, "y = t(Time) ~~|"}));
        if (c.keep_numbers) {
            // The parser only makes whole points; cut the stored chain to make the others.
            tag_expr_node *n = node_next(skip_ignored_nodes(equation_nodes(model, entry("t")->first_equation)));
            // n starts on the first number, so the loop takes keep_numbers - 1 steps: for 3 it
            // stops on the third number. The written list must hold more numbers than are kept, as
            // the six of rows 2 and 3 do.
            for (int k = 1; k < c.keep_numbers; k++) n = node_next(n);
            n->next = 0;
        }
        check();
        collect_messages();
        std::vector<std::string> expected;
        if (!c.message.empty()) expected.push_back(c.message);
        EXPECT_EQ(messages_of_kind(msg_error), expected);
        EXPECT_EQ(head()->check_passed, c.message.empty() ? 1 : 0);
    }
}

TEST_F(SlotsModel, ConstantsThatAreNotOneNumberAreRefused)
{
    // Row 1 is a plain list and gives 503. The semicolon forms are judged by shape: three rows of
    // two numbers break both limits (506 for the 2 across, 509 for the 3 down), while a single row
    // of two breaks only the first.
    const struct {
        int row;
        const char *equation;
        std::vector<std::string> messages;
    } cases[] = {
        {1, "c = 1, 2, 3 ~~|", {numbered(503, "c")}},
        {2, "c = 1, 2; 3, 4; 5, 6; ~~|", {numbered(506, 2, 1, "c"), numbered(509, 3, 1, "c")}},
        {3, "c = 7, 8; ~~|", {numbered(506, 2, 1, "c")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        ASSERT_TRUE(load({c.equation, "y = c ~~|"}));
        check();
        collect_messages();
        EXPECT_EQ(messages_of_kind(msg_error), c.messages);
        EXPECT_EQ(head()->check_passed, 0);
        // the first number is kept all the same
        EXPECT_EQ(head()->value_vector[entry("c")->first_slot], std::atof(c.equation + 4));
    }
}

TEST_F(SlotsModel, ConstantsFromDataFilesStayMissingAndAreReportedOnce)
{
    // No built-in reads constants from files; a model-made one stands in for them.
    char name[] = "GET DATA CONSTANT";
    // add_symbol normalises the name in place, so it needs a writable array. The entry must be
    // made and typed before load, so that the equations below meet a known function.
    tag_sym_entry *function = sym_entry(model, add_symbol(model, name, 0, 0));
    function->type = CONSTDEF_FUNC;
    function->builtin_arg_count = 2;  // two text arguments: file name and cell
    // comment and group carry the low and high part of the argument form for a function entry.
    // Here 2 says that both arguments are texts.
    function->comment = 2;
    function->group = 0;
    ASSERT_TRUE(load({"c1 = GET DATA CONSTANT('data.xls', 'B2') ~~|", "c2 = GET DATA CONSTANT('data.xls', 'B3') ~~|",
                      "y = c1 + c2 ~~|"}));
    check(1, 0);
    collect_messages();
    // Two constants use the function, yet the error and the notice are each expected once for the
    // whole model.
    EXPECT_EQ(messages_of_kind(msg_error), std::vector<std::string>{numbered(504)});
    EXPECT_EQ(messages_of_kind(msg_info), std::vector<std::string>{GetResourceString(msg_several_data_constants)});
    ASSERT_NE(head()->value_vector, nullptr);
    EXPECT_EQ(head()->value_vector[entry("c1")->first_slot], missing_value);
    EXPECT_EQ(head()->value_vector[entry("c2")->first_slot], missing_value);
    EXPECT_NE(head()->model_flags & 0x04, 0);
    EXPECT_EQ(head()->check_state, 2) << "a failed check with flags 0 and data-file constants asks for another";
}

TEST_F(SlotsModel, StringTableHoldsEachStringVariablesText)
{
    ASSERT_TRUE(load_file("check_slots_layout.mdl"));
    check();
    tag_hblk_head **block = head()->run_heap;
    ASSERT_NE(block, nullptr);
    const uint32_t *table = hblk_ptr(block, 7);  // the first chunk of the heap
    // Two steps lead to the text: the word at the variable's first slot is an offset, and the text
    // lies at that offset in the same block.
    EXPECT_STREQ(hblk_text(block, table[entry("s1")->first_slot]), "one");
    EXPECT_STREQ(hblk_text(block, table[entry("s2")->first_slot]), "two");

    reload();
    ASSERT_TRUE(load({"x = 1 ~~|", "y = x ~~|"}));
    check();
    EXPECT_EQ(head()->run_heap, nullptr) << "no string variables, no table";
}

TEST_F(SlotsModel, StringVariableWithSubscriptsIsRefused)
{
    keep_going.set(1);  // get past the structure errors to the string table
    ASSERT_TRUE(load({"r: a, b ~~|", "s[r] :IS: 'text' ~~|", "t :IS: 'fine' ~~|"}));
    check();
    keep_going.set(0);
    collect_messages();
    std::vector<std::string> errors = messages_of_kind(msg_error);
    // Counts only message 516, because the structure errors that were passed over may stand in the
    // same list.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), numbered(516)), 1);
    const uint32_t *table = hblk_ptr(head()->run_heap, 7);
    // Refusing s does not cost t its entry in the table.
    EXPECT_STREQ(hblk_text(head()->run_heap, table[entry("t")->first_slot]), "fine");
}

TEST(SortLookupPoints, SortsByXAndKeepsEachYWithItsX)
{
    // Covers a swapped pair, a fully reversed list, repeated x values (1 and 3 twice each in row
    // 3), a list already in order and a single point.
    const struct {
        int row;
        std::vector<float> x, y;
    } cases[] = {
        {1, {0, 2, 1}, {0, 1, 5}},
        {2, {5, 4, 3, 2, 1, 0}, {50, 40, 30, 20, 10, 0}},
        {3, {3, 1, 2, 1, 3, 0, 7}, {30, 11, 20, 12, 31, 0, 70}},
        {4, {1, 2, 3}, {9, 8, 7}},
        {5, {4}, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The sort works in place, so it gets copies and the case keeps the points for the
        // comparison.
        std::vector<float> x = c.x, y = c.y;
        sort_lookup_points(x.data(), y.data(), static_cast<int>(x.size()));
        EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
        std::vector<std::pair<float, float>> before, after;
        for (size_t i = 0; i < x.size(); i++) {
            before.push_back({c.x[i], c.y[i]});
            after.push_back({x[i], y[i]});
        }
        // Both lists are ordered by x and then y, which leaves the order of points with equal x
        // open: in row 3 (1,11) and (1,12) may come out either way round. A y that lost its x
        // still shows.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "the same points";
    }
    // the edge case worked out by hand
    float x[] = {0, 2, 1}, y[] = {0, 1, 5};
    sort_lookup_points(x, y, 3);
    EXPECT_EQ(std::vector<float>(x, x + 3), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(std::vector<float>(y, y + 3), (std::vector<float>{0, 5, 1}));
}

}  // namespace
