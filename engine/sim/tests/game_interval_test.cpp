// The game interval and the game operations that need no game to be started, the file
// argument forms and the accept-all hook.
#include "engine/sim/game_interval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/tests/slots_test_model.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Checks the pause interval between game steps, the game operations when no game is running, the
// parsing of file arguments and the accept-all hook. The tests drive the engine by writing fields
// of the shared run_ctx directly, then call one operation and read the fields or the delivered
// messages back. TearDown resets the fields so that no test inherits another's state.
class Game : public SlotsModel {
protected:
    void TearDown() override
    {
        // Cleared before the base teardown because a test may leave it pointing at an array local
        // to its body, which no longer exists here.
        run_ctx->sess_vals = nullptr;
        run_ctx->pause_interval = 0;
        run_ctx->run_state = 0;
        SlotsModel::TearDown();
    }
};

TEST_F(Game, PauseIntervalIsOneWhenNotPositive)
{
    const struct {
        int row;
        double set, read;
    } cases[] = {{1, 0, 1}, {2, -5, 1}, {3, 2.5, 2.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        set_pause_time(c.set);
        EXPECT_EQ(get_pause_time(), c.read);
    }
    // The getter has to apply the rule too, since a value stored directly bypasses the setter.
    run_ctx->pause_interval = -3;  // written elsewhere without the setter
    EXPECT_EQ(get_pause_time(), 1);
}

TEST_F(Game, DefaultIntervalComesFromTheRunBuffers)
{
    const struct {
        int row;
        std::vector<std::string> text;
        double expected;
    } cases[] = {
        {1, {"GAME INTERVAL = 3 ~~|"}, 3},
        {2, {"x = 1 ~~|"}, 2},  // no GAME INTERVAL: SAVEPER
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        ASSERT_TRUE(load(c.text));
        check();
        ASSERT_EQ(message_count(msg_error), 0);
        engine_test::use_model(model);
        std::vector<double> buffers(64, 0.0);
        // Only row 1 defines this variable. In row 2 the lookup yields null, so the 2 in SAVEPER's
        // slot is expected; TIME STEP holds 0.5 so that picking the wrong fallback would show.
        if (tag_sym_entry *e = entry("GAME INTERVAL")) buffers[e->first_slot] = 3;
        buffers[entry("SAVEPER")->first_slot] = 2;
        buffers[entry("TIME STEP")->first_slot] = 0.5;

        // 7 matches neither expected result, so both a kept and a replaced interval are visible.
        set_pause_time(7);
        default_game_interval(model);  // no run buffers: unchanged
        EXPECT_EQ(get_pause_time(), 7);
        run_ctx->sess_vals = buffers.data();
        default_game_interval(model);
        EXPECT_EQ(get_pause_time(), c.expected);
        // The vector dies with this iteration, and the next one needs null again for its unchanged
        // check.
        run_ctx->sess_vals = nullptr;
    }
}

TEST_F(Game, WithoutAGameNothingGoesOnOrBack)
{
    double buffers[4] = {10, 0, 0, 0};
    run_ctx->sess_vals = buffers;
    engine_test::use_model(model);
    EXPECT_EQ(continue_game(0, 1), 0);
    collect_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, msg_box_error);
    EXPECT_EQ(delivered[0].text, numbered(598));
    EXPECT_EQ(run_ctx->run_state, 0);

    for (uint8_t state : {0, 4}) {
        run_ctx->run_state = state;
        // -1 serves as a marker: any pause time computed from "5" would overwrite it.
        run_ctx->next_pause = -1;
        back_up_game("5");
        EXPECT_EQ(run_ctx->run_state, state);
        EXPECT_EQ(run_ctx->next_pause, -1);
        EXPECT_TRUE(take_delivered_messages().empty());
    }
}

TEST_F(Game, EndGameClearsTheState)
{
    run_ctx->run_state = 4;
    end_game();
    EXPECT_EQ(run_ctx->run_state, 0);
}

TEST_F(Game, FileArguments)
{
    // Quotes come off first, then a leading @ is dropped and keeps backslashes as they are;
    // without it they become slashes. Row 4 shows the order: "@a\b" in quotes gives a\b. If
    // nothing remains, the result is null.
    const struct {
        int row;
        const char *text;
        const char *expected;  // null: no name
    } cases[] = {
        {1, "@runs\\base.ydfx", "runs\\base.ydfx"},
        {2, "runs\\base.ydfx", "runs/base.ydfx"},
        {3, "\"runs\\my base\"", "runs/my base"},
        {4, "\"@a\\b\"", "a\\b"},
        {5, "", nullptr},
        {6, "@", nullptr},
        {7, "\"\"", nullptr},
        {8, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const char *got = resolve_file_argument(model, c.text, 0, 0, 0, 0, -1, 0);
        if (c.expected)
            EXPECT_STREQ(got, c.expected);
        else
            EXPECT_EQ(got, nullptr);
    }
    EXPECT_EQ(accept_all_hook(nullptr, nullptr, nullptr, nullptr), 1);
}

}  // namespace
