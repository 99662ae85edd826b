// Lookup evaluation: the lookup call with its cached segment, every LOOKUP function on
// hand-worked points, lookups of fewer than two points, and the range notes per user.
#include "engine/sim/lookups.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

#include "engine/model/tests/slots_test_model.h"
#include "engine/sim/engine_state.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"

namespace {

// Points (0,1) (1,3) (3,3) (4,0): segment slopes 2, 0 and -3; areas 2, 6 and 1.5.
class LookupPoints : public ::testing::Test {
protected:
    // The four x values come first and the four y values after them, hence the offsets 0 and 4
    // passed to make_record.
    float data[8] = {0, 1, 3, 4, 1, 3, 3, 0};
    tag_lookup_rec rec{};

    void SetUp() override
    {
        // Records hold only offsets, which count from run_ctx->lookup_data. The array belongs to
        // the fixture, so TearDown clears the pointer again.
        run_ctx->lookup_data = data;
        rec = make_record(0, 4, 4);
        set_preference(&tag_engine_preferences::message_quiet_level, 1);  // no range notes without a model
    }
    void TearDown() override
    {
        run_ctx->lookup_data = nullptr;
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
    }
    // A record reset to its first segment, as a run starts it.
    tag_lookup_rec make_record(uint32_t x_offset, uint32_t y_offset, int32_t n)
    {
        tag_lookup_rec r{};
        r.x_offset = x_offset;
        r.y_offset = y_offset;
        r.count = n;
        // The cached segment needs two points; with fewer, its fields stay zero. For the fixture's
        // points the cache is x0 = 0, x1 = 1, dx = 1, y0 = 1, dy = 2, so x = 0.5 gives 1 + 2 * 0.5
        // / 1 = 2.
        if (n >= 2) {
            r.x0 = data[x_offset];
            r.x1 = data[x_offset + 1];
            r.dx = r.x1 - r.x0;
            r.y0 = data[y_offset];
            r.dy = data[y_offset + 1] - r.y0;
        }
        return r;
    }
};

TEST_F(LookupPoints, LookupCallInterpolatesAndStaysFlatBeyondTheEnds)
{
    const struct {
        int row;
        double x, y;
        int32_t segment;
    } cases[] = {
        {1, 0.5, 2, 0},  {2, 0, 1, 0},      {3, 1, 3, 0},  // on a point: that point's y
        {4, 2, 3, 1},    {5, 3.5, 1.5, 2},  {6, 4, 0, 2},
        {7, -5, 1, -1},  {8, 10, 0, 3},     {9, -5, 1, -1},  // jumps across the whole range
        {10, 0.5, 2, 0}, {11, 10, 0, 3},    {12, 3.5, 1.5, 2},
        {13, 1, 3, 1},   {14, -1e300, 1, -1},
    };
    // All rows share one record, so each call starts from the segment the row before left, and the
    // order of rows matters. At x = 1, where two segments meet, row 3 comes from segment 0 and
    // stays there, while row 13 comes from segment 2 and stops at 1. Segment -1 means below the
    // first point and 3, the count less one, beyond the last; x = 4 itself still belongs to
    // segment 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_DOUBLE_EQ(lookup_interpolate(&rec, c.x), c.y);
        EXPECT_EQ(rec.segment, c.segment);
    }
}

// Areas add up piece by piece: from 0.5 to 3.5 it is 1.25 + 6 + 1.125 = 8.375, and bounds in
// falling order give 0. The last argument of lookup_slope matters outside the points: 0 gives
// slope 0, a positive value the slope of the end segment, a negative one missing. An inverse takes
// the leftmost match, so y = 2 gives 0.5 on the rising segment and not the x on the falling one.
TEST_F(LookupPoints, LookupFunctions)
{
    const double na = missing_value;
    const struct {
        int row;
        std::function<double(tag_lookup_rec *)> call;
        double expected;
    } cases[] = {
        {1, [](auto *r) { return lookup_area(r, 0, 4); }, 9.5},
        {2, [](auto *r) { return lookup_area(r, 2, 2); }, 0},
        {3, [](auto *r) { return lookup_area(r, 3, 1); }, 0},
        {4, [](auto *r) { return lookup_area(r, -3, -1); }, 2},      // both below: (b - a) Y[0]
        {5, [](auto *r) { return lookup_area(r, 5, 7); }, 0},        // both beyond: (b - a) Y[n-1]
        {6, [](auto *r) { return lookup_area(r, -1, 0.5); }, 1.75},
        {7, [](auto *r) { return lookup_area(r, 0.25, 0.75); }, 1},  // inside one segment
        {8, [](auto *r) { return lookup_area(r, 2, 5); }, 4.5},
        {9, [](auto *r) { return lookup_area(r, 0.5, 3.5); }, 8.375},
        {10, [](auto *r) { return lookup_slope(r, 0.5, 0); }, 2},
        {11, [](auto *r) { return lookup_slope(r, 2, 0); }, 0},
        {12, [](auto *r) { return lookup_slope(r, 3.5, 0); }, -3},
        {13, [](auto *r) { return lookup_slope(r, 1, 0); }, 1},     // inner point: mean of both sides
        {14, [](auto *r) { return lookup_slope(r, 3, -1); }, -1.5},
        {15, [](auto *r) { return lookup_slope(r, 0, 0); }, 1},     // first point: half the slope
        {16, [](auto *r) { return lookup_slope(r, -1, 0); }, 0},
        {17, [](auto *r) { return lookup_slope(r, -1, 1); }, 2},
        {18, [](auto *r) { return lookup_slope(r, -1, -1); }, na},
        {19, [](auto *r) { return lookup_slope(r, 4, 0); }, -1.5},
        {20, [](auto *r) { return lookup_slope(r, 5, 0); }, 0},
        {21, [](auto *r) { return lookup_slope(r, 5, 2); }, -3},
        {22, [](auto *r) { return lookup_slope(r, 5, -1); }, na},
        {23, [](auto *r) { return lookup_backward(r, 0.999); }, 1},  // just below X[1]
        {24, [](auto *r) { return lookup_backward(r, -5); }, 1},
        {25, [](auto *r) { return lookup_backward(r, 1); }, 3},
        {26, [](auto *r) { return lookup_backward(r, 3.9); }, 3},
        {27, [](auto *r) { return lookup_backward(r, 4); }, 0},
        {28, [](auto *r) { return lookup_forward(r, 0.001); }, 3},   // just above X[0]
        {29, [](auto *r) { return lookup_forward(r, 0); }, 1},
        {30, [](auto *r) { return lookup_forward(r, 3.2); }, 0},
        {31, [](auto *r) { return lookup_forward(r, 9); }, 0},
        {32, [](auto *r) { return lookup_invert(r, 2); }, 0.5},
        {33, [](auto *r) { return lookup_invert(r, 3); }, 1},
        {34, [](auto *r) { return lookup_invert(r, 0.5); }, 3 + 2.5 / 3},  // the falling segment
        {35, [](auto *r) { return lookup_invert(r, 5); }, na},
        {36, [](auto *r) { return lookup_invert(r, -1); }, na},
        {37, [](auto *r) { return lookup_extrapolate(r, -1); }, -1},
        {38, [](auto *r) { return lookup_extrapolate(r, 5); }, -3},
        {39, [](auto *r) { return lookup_extrapolate(r, 2); }, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        tag_lookup_rec before = rec;
        EXPECT_DOUBLE_EQ(c.call(&rec), c.expected);
        // Rows from 37 on call lookup_extrapolate, which is left out of this check. The other
        // functions must not move the cached segment, because a lookup call on the same record
        // continues from it.
        if (c.row < 37) {
            EXPECT_EQ(std::memcmp(&before, &rec, sizeof rec), 0) << "the cached segment stays";
        }
    }
}

TEST_F(LookupPoints, FlatSegmentsAndShortLookups)
{
    // (0,2) (1,2) (2,4): inverting the flat segment's y gives its left x
    float flat[6] = {0, 1, 2, 2, 2, 4};
    run_ctx->lookup_data = flat;
    tag_lookup_rec r{};
    // x_offset stays 0 and the cached segment is left at zero: lookup_invert works from the points
    // themselves. For y = 3 it goes halfway along (1,2) to (2,4) and gives 1.5.
    r.y_offset = 3;
    r.count = -3;  // the sign is a flag: the count is 3
    EXPECT_EQ(lookup_point_count(&r), 3);
    EXPECT_DOUBLE_EQ(lookup_invert(&r, 2), 0);
    EXPECT_DOUBLE_EQ(lookup_invert(&r, 3), 1.5);

    // one point: flat everywhere, nothing read beyond it
    float one[2] = {1, 5};
    // The single point is (1,5). The area from 0 to 2 is 2 * 5 = 10 and the inverse of 5 is x = 1,
    // but the slope is missing even in mode 1, since there is no segment to take it from.
    run_ctx->lookup_data = one;
    r = tag_lookup_rec{};
    r.y_offset = 1;
    r.count = 1;
    EXPECT_DOUBLE_EQ(lookup_interpolate(&r, 7), 5);
    EXPECT_DOUBLE_EQ(lookup_extrapolate(&r, -7), 5);
    EXPECT_DOUBLE_EQ(lookup_area(&r, 0, 2), 10);
    EXPECT_DOUBLE_EQ(lookup_backward(&r, 3), 5);
    EXPECT_DOUBLE_EQ(lookup_forward(&r, 3), 5);
    EXPECT_DOUBLE_EQ(lookup_invert(&r, 5), 1);
    EXPECT_DOUBLE_EQ(lookup_slope(&r, 1, 1), missing_value);

    // With no points there is no value to hold flat, so each function returns missing and not 0.
    r.count = 0;
    for (double v : {lookup_interpolate(&r, 1), lookup_extrapolate(&r, 1), lookup_area(&r, 0, 1),
                     lookup_backward(&r, 1), lookup_forward(&r, 1), lookup_invert(&r, 1), lookup_slope(&r, 1, 0)})
        EXPECT_EQ(v, missing_value);
}

// Range notes name the lookup and the variable that called it, so these tests need a loaded model,
// where LookupPoints does with a bare record. Each test calls load_curve first.
class LookupRange : public SlotsModel {
protected:
    tag_lookup_rec *rec = nullptr;
    // Owns the bytes that the warning blocks point to. Growing the outer vector moves the inner
    // ones without moving their buffers, so addresses already stored in a block stay valid.
    std::vector<std::vector<uint8_t>> flags;

    void TearDown() override
    {
        // The model is taken out of use and the run_ctx pointers are cleared before
        // SlotsModel::TearDown, so that nothing in run_ctx still refers to the model when it is
        // torn down.
        engine_test::use_model(nullptr);
        run_ctx->lookup_data = nullptr;
        run_ctx->slot_message_mask = nullptr;
        run_ctx->cur_target = nullptr;
        run_ctx->time = 0;
        set_preference(&tag_engine_preferences::message_quiet_level, 0);
        SlotsModel::TearDown();
    }
    void load_curve()
    {
        // Two variables call the same curve, so they share one record and its cached segment but
        // must be told about the range separately.
        ASSERT_TRUE(load({"curve((0,1),(1,3),(3,3),(4,0)) ~~|", "p = curve(Time) ~~|", "q = curve(Time * 2) ~~|"}));
        check();
        ASSERT_EQ(message_count(msg_error), 0);
        engine_test::use_model(model);
        // Set before lookup_x_points and lookup_y_points are called, because a record's offsets
        // count from this block.
        run_ctx->lookup_data = reinterpret_cast<float *>(*run_ctx->lookup_block);
        rec = static_cast<tag_lookup_rec *>(run_ctx->lookup_records) + entry("curve")->first_slot;
        // what the run does before it starts: first segment, a flag array per user
        const float *X = lookup_x_points(rec), *Y = lookup_y_points(rec);
        rec->segment = 0;
        rec->x0 = X[0];
        rec->x1 = X[1];
        rec->dx = X[1] - X[0];
        rec->y0 = Y[0];
        rec->dy = Y[1] - Y[0];
        // The first block lies inside the record; further ones are reached through next, which is
        // resolved against uses_block and is 0 at the end of the chain. Each block gets one zeroed
        // byte for each slot it covers, and zero means the user is inside the range.
        for (tag_lookup_warn_block *b = &rec->warn; b;) {
            size_t covered = static_cast<size_t>(b->n_slots);  // a packed field: copy, never bind
            flags.emplace_back(covered, 0);
            b->flags = reinterpret_cast<uint64_t>(flags.back().data());
            b = b->next ? reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(head()->uses_block, b->next)) : nullptr;
        }
        // Drops whatever loading and checking delivered, so that notes() returns range notes only.
        take_delivered_messages();
    }
    // Range notes find the calling variable through cur_target, a pointer to its slot in the value
    // vector. It must be set before a lookup call, or the note would go to the previous user.
    void computing(const char *name) { run_ctx->cur_target = run_ctx->value_vector + entry(name)->first_slot; }
    std::vector<std::string> notes()
    {
        std::vector<std::string> texts;
        // Taking the messages also empties the queue, so each call returns just what has arrived
        // since the last one.
        for (const tag_delivered_message &m : take_delivered_messages()) {
            EXPECT_EQ(m.kind, msg_warning);
            EXPECT_EQ(m.subkind, 202);
            texts.push_back(m.text);
        }
        return texts;
    }
};

TEST_F(LookupRange, EachUserIsToldOnceOnLeavingAndOnceOnComingBack)
{
    load_curve();
    run_ctx->time = 3;
    const std::string below = numbered(1081, "Below", "curve", "p", 3.0);
    const struct {
        int row;
        const char *user;
        double x;
        std::vector<std::string> expected;
    } steps[] = {
        {1, "p", 0.5, {}},
        {2, "p", -5, {below}},
        {3, "p", -6, {}},
        {4, "q", 2, {}},  // q was never outside
        {5, "q", -1, {numbered(1081, "Below", "curve", "q", 3.0)}},
        {6, "p", 10, {numbered(1081, "Above", "curve", "p", 3.0)}},
        {7, "p", 2, {numbered(1081, "In", "curve", "p", 3.0)}},
        {8, "p", 4, {}},  // the last point is inside
        {9, "q", 0, {numbered(1081, "In", "curve", "q", 3.0)}},
        // the segment q moved back inside is where p's call finds it: p still hears "In"
        {10, "p", -5, {below}},
        {11, "q", 0.5, {}},
        {12, "p", 0.5, {numbered(1081, "In", "curve", "p", 3.0)}},
        {13, "p", 0.6, {}},
    };
    // The rows form one history and depend on each other. In row 6 p goes from below straight to
    // above and hears only "Above", with no "In" between. Row 9 returns at x = 0, the first point,
    // which counts as inside just as the last one does.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.row);
        computing(s.user);
        lookup_interpolate(rec, s.x);
        EXPECT_EQ(notes(), s.expected);
    }

    // damped messages keep no notes at all
    set_preference(&tag_engine_preferences::message_quiet_level, 1);
    computing("p");
    // p is inside after row 13. This call leaves the range unheard and also leaves p's flag alone,
    // so the same x is reported as "Below" once the quiet level is back at 0. Had the flag been
    // set here, that note would be lost.
    lookup_interpolate(rec, -5);
    set_preference(&tag_engine_preferences::message_quiet_level, 0);
    EXPECT_TRUE(notes().empty());
    lookup_interpolate(rec, -5);
    EXPECT_EQ(notes(), std::vector<std::string>{below});

    // extrapolation beyond the ends tracks nothing
    lookup_extrapolate(rec, 20);
    EXPECT_TRUE(notes().empty());
}

TEST_F(LookupRange, TheMessageMaskSilencesOneSideButTheStateStillChanges)
{
    load_curve();
    std::vector<uint8_t> mask(run_ctx->n_slots + 64, 0);
    run_ctx->slot_message_mask = mask.data();
    // The mask holds one byte per slot and is indexed by the slot of the user, p, not of the
    // lookup.
    mask[entry("p")->first_slot] = 0x40;  // notes about leaving below, and returning from there
    computing("p");
    lookup_interpolate(rec, -5);
    lookup_interpolate(rec, 1);
    EXPECT_TRUE(notes().empty());
    // Leaving above and coming back from there are not covered by the bit, so these two calls give
    // one "Above" and one "In". The silenced trip below must have been closed by its return, or p
    // would not start from inside here.
    lookup_interpolate(rec, 9);
    lookup_interpolate(rec, 1);
    EXPECT_EQ(notes().size(), 2u);
}

TEST_F(LookupRange, ARecordOfNoLookupIsAnInternalError)
{
    load_curve();
    std::vector<uint8_t> flag(1, 0);
    // A copy with the same contents as curve's record but at an address outside the model's lookup
    // records, so no lookup can be matched to it.
    tag_lookup_rec stray = *rec;
    stray.warn.first_slot = entry("p")->first_slot;
    stray.warn.n_slots = 1;
    // Ends the chain after the one block set up here, which covers p's slot alone; the copied link
    // would lead on to blocks of the real record.
    stray.warn.next = 0;
    stray.warn.flags = reinterpret_cast<uint64_t>(flag.data());
    // Below the first point while the flag still says inside: a note is due, and the lookup's name
    // has to be searched for.
    stray.segment = -1;
    computing("p");
    EXPECT_EQ(report_lookup_range(&stray), -1);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, msg_box_internal);
    EXPECT_NE(messages[0].text.find("Lookup not found for message reporting"), std::string::npos);
}

}  // namespace
