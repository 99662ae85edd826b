// Equation ordering: loops reported with their trace, loops that are no loops, accepted
// simultaneous blocks and the order in which blocks are appended.
#include <thread>

#include "engine/model/check_state.h"
#include "engine/model/model_check.h"
#include "engine/model/tests/order_test_model.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/message_tally.h"

namespace {

TEST_F(OrderModel, LoopsAreReportedAtWhereTheyCloseWithTheVariablesOnThePath)
{
    const struct {
        int row;
        int pass;
        std::vector<int> types;  // the variables each pass starts from, as the check does
        std::vector<std::string> lines;
        int message;
        const char *closed_at;
        std::vector<const char *> trace;
    } cases[] = {
        {1, order_pass_aux, {AUXILIARY}, {"a = b + 1 ~~|", "b = a * 2 ~~|"}, 526, "a", {"b", "a"}},
        // a three-variable loop entered in the middle of the list
        {2, order_pass_aux, {AUXILIARY}, {"mid = zed + 1 ~~|", "next = mid * 2 ~~|", "zed = next - 1 ~~|"}, 526, "mid", {"next", "zed", "mid"}},
        // the initial value of a level reads an auxiliary that reads the level
        {3, order_pass_initial, {LEVEL, INITIAL}, {"stock = INTEG(flow, start) ~~|", "start = stock * 2 ~~|", "flow = 1 ~~|"},
         525, "stock", {"start", "stock"}},
        {4, order_pass_data, {EXG}, {"d1 := d2 * 2 ~~|", "d2 := d1 + 1 ~~|"}, 524, "d1", {"d2", "d1"}},
        // the loop closes at a, which is not SIMULTANEOUS: an error although b is
        {5, order_pass_aux, {AUXILIARY}, {"a = b / 2 ~~|", "b = SIMULTANEOUS(a * 0.5 + 1, 0) ~~|"}, 526, "a", {"b", "a"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        run_check_pass(c.pass, c.types);

        std::vector<tag_delivered_message> messages = take_delivered_messages();
        std::vector<std::string> trace;
        for (const char *name : c.trace) trace.push_back(trace_line(name));
        EXPECT_EQ(messages_of_kind(messages, 23), std::vector<std::string>{numbered(c.message, c.closed_at)});
        EXPECT_EQ(messages_of_kind(messages, msg_continuation), trace);
        EXPECT_EQ(message_count(msg_error), 1) << "one loop, one error";
        EXPECT_EQ(text_path.err_symbol, sym(c.trace.back())) << "position of the last message";
        EXPECT_EQ(entry(c.closed_at)->flags & (ord_done_aux | ord_done_other), ord_done_aux | ord_done_other);
        // every variable was ordered in the end (the caller's loop goes on past the error)
        each_symbol([&](uint32_t s, tag_sym_entry *e) {
            for (int t : c.types)
                if (e->type == t && s != builtin_symbols(model).time) {
                    EXPECT_NE(e->flags & (ord_done_aux | ord_done_other), 0) << symbol_name_text(model, s);
                    EXPECT_EQ(e->flags & ord_visiting, 0) << symbol_name_text(model, s);
                }
        });
    }
}

TEST_F(OrderModel, DependenciesThatFormNoLoopAreAccepted)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        bool dynamic;  // also run the auxiliary pass
    } cases[] = {
        // x closes the loop and all its equations are SIMULTANEOUS
        {1, {"x = SIMULTANEOUS(y * 0.5 + 1, 0) ~~|", "y = x / 2 ~~|"}, true},
        // levels are not visited for dynamics, and the initial value does not read the rate
        {2, {"level = INTEG(rate, 10) ~~|", "rate = level * 0.1 ~~|"}, true},
        // SAMPLE IF TRUE reads its own held value
        {3, {"held = SAMPLE IF TRUE(Time > 5, held + 1, 0) ~~|"}, true},
        // reading Time is no dependency in the auxiliary pass
        {4, {"twice = Time * 2 ~~|"}, true},
        // at initialisation only the initial part of ACTIVE INITIAL counts
        {5, {"a = ACTIVE INITIAL(b * 2, 1) ~~|", "b = a + 1 ~~|"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        if (c.dynamic) run_check_pass(order_pass_aux, {AUXILIARY});
        run_check_pass(order_pass_initial, {LEVEL, INITIAL, AUXILIARY});
        EXPECT_EQ(message_count(msg_error), 0);
        EXPECT_TRUE(messages_of_kind(take_delivered_messages(), 23).empty());
        EXPECT_EQ(sym_entry(model, builtin_symbols(model).time)->flags & ord_done_aux, 0) << "Time is never visited";
    }
}

TEST_F(OrderModel, ModelCheckListsACircularLoopAndAcceptsASimultaneousOne)
{
    ASSERT_TRUE(load_file("check_order_loops.mdl"));
    check_model(model, 1, 1);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    EXPECT_EQ(messages_of_kind(messages, 23), std::vector<std::string>{numbered(526, "demand pressure")});
    EXPECT_EQ(messages_of_kind(messages, msg_continuation),
              (std::vector<std::string>{trace_line("price"), trace_line("demand pressure")}));
    EXPECT_EQ(message_count(msg_error), 1) << "guess and settled form an accepted block";
    EXPECT_EQ(model_head(model)->check_passed, 0);
}

TEST_F(OrderModel, LoopInTheReinitialPassIsSilent)
{
    ASSERT_TRUE(load({"a = b + 1 ~~|", "b = a * 2 ~~|"}));
    run_check_pass(order_pass_reinitial, {AUXILIARY});
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(OrderModel, MixingSimultaneousAndOrdinaryEquationsOfOneVariableIsRefused)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int message;
    } cases[] = {
        {1, {"x = y ~~|", "x = SIMULTANEOUS(y, 0) ~~|", "y = x + 1 ~~|"}, 519},
        {2, {"x = SIMULTANEOUS(y, 0) ~~|", "x = y ~~|", "y = x + 1 ~~|"}, 521},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        run_check_pass(order_pass_aux, {AUXILIARY});
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        EXPECT_EQ(messages_of_kind(messages, 23), std::vector<std::string>{numbered(c.message, "x")});
        EXPECT_EQ(message_count(msg_error), 1);
    }
}

TEST_F(OrderModel, FunctionOfEquationsCannotBeOrdered)
{
    ASSERT_TRUE(load({"x = A FUNCTION OF(a) ~~|", "a = Time ~~|"}));
    for (uint8_t listing_check : {0, 1}) {
        keep_going.set(listing_check);
        run_check_pass(order_pass_aux, {AUXILIARY});
        std::vector<std::string> boxes = messages_of_kind(take_delivered_messages(), msg_box_internal);
        if (listing_check) EXPECT_TRUE(boxes.empty()) << "the main window's check shows no box";
        else EXPECT_EQ(boxes, std::vector<std::string>{numbered(527, "x")});
        EXPECT_EQ(message_count(msg_error), 0) << "an internal message, not an error";
        each_symbol([&](uint32_t, tag_sym_entry *e) { e->flags &= ~(ord_done_aux | ord_done_other); });
    }
}

TEST_F(OrderModel, AVeryLongChainIsRefusedInsteadOfOverflowingTheStack)
{
    // v0 reads v1, which reads v2 ... a chain 12000 variables long
    std::vector<std::string> lines;
    for (int i = 0; i < 12000; i++) lines.push_back("v" + std::to_string(i) + " = v" + std::to_string(i + 1) + " + 1 ~~|");
    ASSERT_TRUE(load(lines));
    run_check_pass(order_pass_aux, {AUXILIARY});
    char expected[200];
    std::snprintf(expected, sizeof expected, GetResourceString(msg_chain_too_deep), 10000, "v10000");
    EXPECT_EQ(messages_of_kind(take_delivered_messages(), msg_error), std::vector<std::string>{std::string(expected) + ".    "});
    EXPECT_EQ(message_count(msg_error), 1);
}

TEST_F(OrderModel, AppendedBlocksFollowDependenciesAndSimultaneousLoopsBecomeOneBlock)
{
    // list order: a, chain, later, x, y, z
    ASSERT_TRUE(load({"a = later * 2 ~~|", "chain = a + x ~~|", "later = 3 * Time ~~|",
                      "x = SIMULTANEOUS(y * 0.5 + 1, 0) ~~|", "y = x / 2 + z ~~|", "z = 4 * Time ~~|"}));
    attach_blocks();
    order_building.set(1);
    model_test::set_order_pass(order_pass_aux);
    each_symbol([&](uint32_t s, tag_sym_entry *e) {
        if (e->type == AUXILIARY) order_variable(model, s);
    });
    order_building.set(0);
    void **accumulated = check_state.section_accum;
    accumulated[check_state.section_accum_count] = nullptr;
    // z is read inside the loop but is no member; the root x comes first in the block
    EXPECT_EQ(section_text(accumulated), "later | a | z | SIM(x.dyn y) | chain");
    EXPECT_EQ(message_count(msg_error), 0);
    section_accum_clear(1);
}

// A worker builds its sections in its own record, beside the main thread's; a worker that
// ends with its buffer still held leaves nothing behind (the sanitizer build's leak check).
TEST(CheckState, EachThreadBuildsItsOwnSectionAndFreesItWhenItEnds)
{
    void **main_buffer = check_state.section_accum;
    int32_t main_count = check_state.section_accum_count;
    int blocks[2] = {};
    bool started_empty = false;
    int32_t built = -1;
    std::thread worker([&] {
        started_empty = check_state.section_accum == nullptr && check_state.section_accum_count == 0;
        section_append(&blocks[0]);
        section_append(nullptr);  // adds nothing
        section_append(&blocks[1]);
        built = check_state.section_accum_count;
    });
    worker.join();
    EXPECT_TRUE(started_empty);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(check_state.section_accum, main_buffer);
    EXPECT_EQ(check_state.section_accum_count, main_count);
}

}  // namespace
