// The uses of the equation that applies to a variable, by part (dynamic, initial), and
// values and lookups assigned from lines of text.
#include "engine/session/session.h"
#include "engine/analysis/var_uses.h"

#include <unistd.h>

#include <filesystem>

#include "engine/model/constant_values.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/var_list.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/game_values.h"
#include "engine/sim/run_driver.h"
#include "engine/analysis/tests/tool_test_support.h"
#include "engine/runtime/live_state.h"

namespace {

class VarUses : public ToolModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        ASSERT_TRUE(load({"y = a * b + c ~~|", "a = 1 ~~|", "b = 2 ~~|", "c = INTEG(y, k0) ~~|", "k0 = 4 ~~|",
                          "t((0,0),(1,1),(2,4)) ~~|", "x = t(a) ~~|", "z = t(b) * b ~~|"}));
        reset_messages();
    }
    // The run buffers the assignments made go, so later tests start without them.
    void TearDown() override
    {
        reset_run_buffers();
        run_ctx->value_vector = nullptr;
        ToolModel::TearDown();
    }
    // The lines document_variable_uses writes, joined by blanks.
    std::string uses(const char *name, int initial, int dynamic)
    {
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
        EXPECT_EQ(document_variable_uses(model, name, initial, dynamic), 1) << name;
        std::string out;
        for (tag_var_node *l = output_lines(); l; l = l->next) out += (out.empty() ? "" : " ") + std::string(l->text);
        return out;
    }
    double value_of(const char *name)
    {
        int64_t slot = -1;
        var_slot_from_name(model, name, nullptr, &slot, 0, 0);
        return run_ctx->sess_vals[slot];
    }
    int assign(const char *line, int live_state = live_off)
    {
        const char *p = line;
        return assign_from_text(model, &p, live_state);
    }
};

TEST_F(VarUses, UsesByPart)
{
    EXPECT_EQ(uses("y", 1, 1), "a b c");
    EXPECT_EQ(uses("c", 0, 1), "y");
    EXPECT_EQ(uses("c", 1, 0), "k0");
    EXPECT_EQ(uses("x", 1, 1), "t a");
    EXPECT_EQ(uses("z", 1, 1), "t b b");
    EXPECT_EQ(uses("a", 1, 1), "");
    // Index mode: the first equation applies; unknown names give -1 and 0.
    EXPECT_EQ(document_variable_uses(model, "y", -1, 0), 0);
    EXPECT_EQ(document_variable_uses(model, "nothing", -1, 0), -1);
    EXPECT_EQ(document_variable_uses(model, "nothing", 1, 1), 0);
    EXPECT_EQ(document_variable_uses(model, "", 1, 1), 0);
}

TEST_F(VarUses, AssignNumbersAndNames)
{
    struct row {
        int n;
        const char *line;
        int stored;
        double a;
    };
    const row rows[] = {
        {1, "a = 3", 1, 3},
        {2, "a=b", 1, 2},               // the current value of the variable named
        {3, "a = nothing", 0, 2},       // a word that names no variable stores nothing
        {4, "y = 7", 0, 2},             // an auxiliary cannot be set
        {5, "a", 0, 2},                 // no separator
        {6, "missing = 1", 0, 2},
        {7, "\"a\" = 9", 1, 9},         // a quoted name
    };
    for (const row &r : rows) {
        EXPECT_EQ(assign(r.line), r.stored) << r.n;
        EXPECT_EQ(value_of("a"), r.a) << r.n;
    }
}

TEST_F(VarUses, AssignLookupPoints)
{
    // The third pair's y does not parse: two points are stored, in the arrays it had.
    ASSERT_EQ(assign("t (0,5),(1,6),(2,x)"), 1);
    int64_t slot = -1;
    var_slot_from_name(model, "t", nullptr, &slot, 0, 0);
    auto *rec = static_cast<tag_lookup_rec *>(run_ctx->sess_lookup_recs) + slot;
    ASSERT_EQ(lookup_point_count(rec), 2);
    auto *y = reinterpret_cast<float *>(hblk_ptr(run_ctx->sess_lookup_block, rec->y_offset));
    EXPECT_EQ(y[0], 5.0f);
    EXPECT_EQ(y[1], 6.0f);
    // More points than it had: new arrays.
    uint32_t old_x = rec->x_offset;
    ASSERT_EQ(assign("t (0,1),(1,2),(2,3),(3,4)"), 1);
    rec = static_cast<tag_lookup_rec *>(run_ctx->sess_lookup_recs) + slot;
    EXPECT_EQ(lookup_point_count(rec), 4);
    EXPECT_NE(rec->x_offset, old_x);
    EXPECT_EQ(assign("t (x,y)"), 0);
}

// Under the live mode a stored value asks for a re-simulation; nothing stored, or no live
// mode, asks for none.
int requested_mode = 0;
void record_request(int mode) { requested_mode = mode; }

TEST_F(VarUses, AValueStoredUnderTheLiveModeAsksForARun)
{
    tag_gui_services table = gui_services;
    table.request_simulation = record_request;
    services_scope<tag_gui_services> scope(table);
    struct row {
        int n;
        int8_t live;
        const char *line;
        int requested;
    };
    const row rows[] = {{1, 0, "a = 3", 0}, {2, 1, "a = nothing", 0}, {3, 1, "a = 4", 1}};
    for (const row &r : rows) {
        requested_mode = 0;
        assign(r.line, r.live);
        EXPECT_EQ(requested_mode, r.requested) << r.n;
    }
}

// Equations over subscript ranges, read as parsed (the model check refuses subscripts,
// so the model is only parsed): the equation that applies to an element, and its uses.
class SubscriptedUses : public ToolModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        ASSERT_EQ(model_test::parse_lines(model, {"r: e1, e2, e3 ~~|", "s: f1, f2 ~~|", "k = 1 ~~|", "j = 2 ~~|",
                                                  "v[r] :EXCEPT: [e2] = k ~~|", "v[e2] = j ~~|",
                                                  "w[r] = k * j ~~|",
                                                  "u[r,s] :EXCEPT: [e1,f1], [e3,s] = k ~~|", "u[r,s] = j ~~|"}),
                  0);
        session_use_model(model);
        reset_messages();
    }
    std::string uses(const char *name)
    {
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
        if (document_variable_uses(model, name, 1, 1) != 1) return "(none)";
        std::string out;
        for (tag_var_node *l = output_lines(); l; l = l->next) out += (out.empty() ? "" : " ") + std::string(l->text);
        return out;
    }
};

TEST_F(SubscriptedUses, TheEquationThatAppliesToAnElement)
{
    struct row {
        int n;
        const char *text;
        int32_t index;
        const char *uses;
    };
    const row rows[] = {
        {1, "v[e1]", 0, "k"},
        {2, "v[e2]", 1, "j"},  // the first equation excepts e2
        {3, "v[e3]", 0, "k"},
        {4, "w[e2]", 0, "k j"},
        {5, "u[e1,f1]", 1, "j"},  // the first exception list
        {6, "u[e1,f2]", 0, "k"},
        {7, "u[e3,f2]", 1, "j"},  // the second list, over a whole range
        {8, "u[e2,f1]", 0, "k"},
    };
    for (const row &r : rows) {
        EXPECT_EQ(document_variable_uses(model, r.text, -1, 0), r.index) << r.n;
        EXPECT_EQ(uses(r.text), r.uses) << r.n;
    }
    // The positions of the requested elements in the left side's ranges, as the last
    // match (u[r,s] for u[e2,f1]) left them.
    EXPECT_EQ(subscript_scratch()->n, 2);
    EXPECT_EQ(subscript_scratch()->positions[0], 1);
    EXPECT_EQ(subscript_scratch()->positions[1], 0);
}

TEST_F(SubscriptedUses, NoEquationAppliesToAnElementOutsideTheRanges)
{
    // f1 is no element of r: no equation of v applies (message 214, kind 5).
    EXPECT_EQ(document_variable_uses(model, "v[f1]", -1, 0), -1);
    EXPECT_EQ(uses("v[f1]"), "(none)");
    EXPECT_EQ(session_message_count(msg_error), 1);
}

}  // namespace

namespace {

class GameAssign : public ToolModel {
protected:
    void TearDown() override
    {
        if (run_ctx->run_state != 0) end_game();
        run_ctx->pause_interval = 0;
        std::filesystem::remove_all(folder);
        ToolModel::TearDown();
    }
    std::string folder = testing::TempDir() + "pelgor-game-assign-" + std::to_string(getpid());
};

TEST_F(GameAssign, AGamingValueIsAssignedOnlyAtAPauseOfAGame)
{
    ASSERT_TRUE(load({"g = GAME(1) ~~|", "a = 1 ~~|", "y = g * a ~~|"}));
    int64_t g = -1;
    var_slot_from_name(model, "g", nullptr, &g, 0, 0);
    const char *line = "g = 3";
    EXPECT_EQ(assign_from_text(model, &line, live_off), 0) << "no game";

    std::string run = folder + "/run";
    model_run_request(model)->run_name = hblk_heap_add_string(model_head(model)->settings->heap, run.c_str(), 0);
    ASSERT_EQ(start_game(model, 0), 1);
    const struct {
        int row;
        const char *line;
        int stored;
    } rows[] = {{1, "g = 3", 1}, {2, "a = 2", 0}, {3, "y = 2", 0}, {4, "g = a", 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        const char *p = r.line;
        EXPECT_EQ(assign_from_text(model, &p, live_off), r.stored);
    }
    ASSERT_EQ(game_settings().size(), 1u);
    EXPECT_EQ(game_settings()[0].slot, g);
    EXPECT_EQ(game_settings()[0].value, 1) << "the value of a";
}

}  // namespace
