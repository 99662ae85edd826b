// The drawing-context pool, colour options and device units, without devices.
#include "gui/classic/shared/draw_context.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

TEST(DrawContext, PoolHandsOutThirtySlotsAndReusesTheFirstFreeOne)
{
    std::vector<tag_draw_context *> taken;
    for (int i = 0; i < draw_context_pool_size; i++) {
        tag_draw_context *c = alloc_draw_context();
        ASSERT_NE(c, nullptr) << "slot " << i;
        EXPECT_EQ(c->in_use, 1);
        taken.push_back(c);
    }
    EXPECT_EQ(alloc_draw_context(), nullptr);
    EXPECT_EQ(draw_contexts_in_use(), draw_context_pool_size);
    release_draw_context(taken[3]);
    release_draw_context(taken[7]);
    EXPECT_EQ(alloc_draw_context(), taken[3]);  // the first free one from the start
    for (tag_draw_context *c : taken)
        if (c != taken[7]) release_draw_context(c);
    EXPECT_EQ(draw_contexts_in_use(), 0);
}

TEST(DrawContext, ReleasingTheTopmostSlotLowersTheHighWaterCount)
{
    int start = draw_context_high_water();
    tag_draw_context *a = alloc_draw_context(), *b = alloc_draw_context(), *c = alloc_draw_context();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(draw_context_high_water(), start + 3);
    release_draw_context(b);  // a hole below the top: the count stays
    EXPECT_EQ(draw_context_high_water(), start + 3);
    // a take-release loop reuses the top slot instead of climbing to the search
    for (int i = 0; i < 2 * draw_context_pool_size; i++) {
        tag_draw_context *d = alloc_draw_context();
        ASSERT_NE(d, nullptr);
        release_draw_context(d);
    }
    EXPECT_EQ(draw_context_high_water(), start + 3);
    release_draw_context(c);  // the top goes, and the hole under it too
    EXPECT_EQ(draw_context_high_water(), start + 1);
    release_draw_context(a);
    EXPECT_EQ(draw_context_high_water(), start);
}

TEST(DrawContext, ColourOptionsFollowTheGraphicsOptionByteOfTheDevice)
{
    struct row {
        int n;
        int screen, printer, picture;
        int8_t printer_kind, recording;
        uint8_t colour, pattern, a, b;
    } rows[] = {
        {1, 0x01, 0, 0, 0, 0, 1, 0, 0, 1},   // screen: colour
        {2, 0x02, 0, 0, 0, 0, 0, 1, 0, 1},   // black on white: patterns unless bits 2-3 say 8
        {3, 0x0A, 0, 0, 0, 0, 0, 0, 0, 1},
        {4, 0, 0x05, 0, 2, 0, 1, 1, 0, 1},   // printer byte, colour with patterns
        {5, 0, 0, 0x31, 0, 1, 1, 0, 1, 0},   // picture byte: options A set, B cleared by 0x10
    };
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::graphics_options, 0, r.screen);
        set_preference(&tag_engine_preferences::graphics_options, 1, r.printer);
        set_preference(&tag_engine_preferences::graphics_options, 2, r.picture);
        tag_draw_context c{};
        c.printer_kind = r.printer_kind;
        c.recording = r.recording;
        apply_colour_options(&c);
        EXPECT_EQ(c.colour, r.colour) << "row " << r.n;
        EXPECT_EQ(c.pattern, r.pattern) << "row " << r.n;
        EXPECT_EQ(c.option_a, r.a) << "row " << r.n;
        EXPECT_EQ(c.option_b, r.b) << "row " << r.n;
    }
}

TEST(DrawContext, CentimetresToDevicePixels)
{
    set_screen_resolution(96, 120);
    set_printer_resolution(600, 0);  // below 1 counts as 72
    tag_draw_context screen{}, printer{};
    printer.printer_kind = 2;
    EXPECT_EQ(cm_to_device(&screen, 1, 2.54), 96);
    EXPECT_EQ(cm_to_device(&screen, 0, 2.54), 120);
    EXPECT_EQ(cm_to_device(&screen, 1, 1.0), 37);  // 37.8 truncated
    EXPECT_EQ(cm_to_device(&printer, 1, 2.54), 600);
    EXPECT_EQ(cm_to_device(&printer, 0, 2.54), 72);
    set_screen_resolution(96, 96);
    set_printer_resolution(72, 72);
}

}  // namespace
