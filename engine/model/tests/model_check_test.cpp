// The model check driver end to end on small models: a model that passes (kinds, slot
// kinds, a data variable, constants and sorted lookup points), refused models and where
// the check stops for them, subscripted references, the structure-only mode, the quiet
// re-check, the output limits and the refusal while a simulation uses the model.
#include "engine/model/tests/slots_test_model.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/model/constant_values.h"
#include "engine/model/slot_kinds.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"

namespace {

class ModelCheck : public SlotsModel {
protected:
    void TearDown() override
    {
        run_ctx->simulation_state = 0;
        SlotsModel::TearDown();
    }
    // True when a delivered message of display kind `kind` is message `number`, whatever
    // its arguments.
    bool has_message(int number, int kind)
    {
        std::string pattern = std::regex_replace(GetResourceString(number), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                 R"(\$&)");
        pattern = std::regex_replace(pattern, std::regex("%(l*d|s)"), ".*");
        std::regex re("^" + pattern);
        for (const tag_delivered_message &m : delivered)
            if (m.kind == kind && std::regex_search(m.text, re)) return true;
        return false;
    }
    uint8_t slot_kind(const char *name) { return head()->slot_types[entry(name)->first_slot]; }
};

TEST_F(ModelCheck, SmallModelPassesWithKindsSlotKindsValuesAndADataVariable)
{
    ASSERT_TRUE(load_file("check_kinds.mdl"));
    check();
    collect_messages();
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->check_passed, 1);
    EXPECT_EQ(head()->check_state, check_state_structure);
    // the variable without equation is named once, as a kind-4 error that does not fail
    EXPECT_EQ(messages_of_kind(4), std::vector<std::string>{numbered(445, "demand")});

    const struct {
        const char *name;
        int kind;
        int slot_kind;  // -1: no value slot
    } rows[] = {
        {"stock", LEVEL, LEVEL},        {"inflow", AUXILIARY, AUXILIARY}, {"capacity", CONSTANT, CONSTANT},
        {"effect", LOOKUP, -1},         {"demand", EXG, EXG},             {"start", INITIAL, INITIAL},
        {"Time", TIME_BASE, TIME_BASE}, {"SAVEPER", AUXILIARY, AUXILIARY},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(entry(r.name)->type, r.kind) << r.name;
        if (r.slot_kind >= 0) {
            EXPECT_EQ(slot_kind(r.name), r.slot_kind) << r.name;
        }
    }
    EXPECT_EQ(int64_t{entry("Time")->first_slot}, 0);
    EXPECT_EQ(head()->value_vector[entry("capacity")->first_slot], 100.0);
    EXPECT_EQ(head()->value_vector[entry("residence")->first_slot], 4.0);
    EXPECT_EQ(head()->value_vector[entry("inflow")->first_slot], missing_value);  // computed by a run
    EXPECT_EQ(run_ctx->value_vector, head()->value_vector);

    // lookup points as 32-bit floats, sorted by x: (0,1) (1,0.8) (2,0.5)
    const tag_lookup_rec *rec = model_lookup_record(model, entry("effect")->first_slot);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(lookup_point_count(rec), 3);
    const float *words = reinterpret_cast<const float *>(hblk_ptr(head()->run_structure, 0));
    EXPECT_EQ(std::vector<float>(words + rec->x_offset, words + rec->x_offset + 3), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(std::vector<float>(words + rec->y_offset, words + rec->y_offset + 3),
              (std::vector<float>{1, 0.8f, 0.5f}));
}

TEST_F(ModelCheck, ModelOfOnlyTheControlVariablesPassesSilently)
{
    ASSERT_TRUE(load({}));
    check();
    collect_messages();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(head()->check_passed, 1);
    EXPECT_EQ(head()->level_slot_count + head()->aux_slot_count, 5u);  // Time and the four controls
}

// Errors of the structure stop the check before the run arrays; with the main window's
// continue-after-errors byte the later steps run too and add what they find.
TEST_F(ModelCheck, RefusedModelStopsAfterTheStructureUnlessAskedToGoOn)
{
    for (int keep_going : {0, 1}) {
        SCOPED_TRACE(keep_going);
        reload();
        this->keep_going.set(keep_going);
        ASSERT_TRUE(load_file("check_refused.mdl"));
        head()->check_state = check_state_stale;
        check();
        collect_messages();
        EXPECT_TRUE(has_message(472, msg_error));
        EXPECT_TRUE(has_message(461, 21));
        EXPECT_EQ(has_message(492, msg_error), keep_going == 1);  // found after the run arrays
        EXPECT_EQ(head()->value_vector != nullptr, keep_going == 1);
        EXPECT_EQ(head()->check_passed, 0);
        EXPECT_EQ(head()->check_state, keep_going ? check_state_structure : check_state_stale);
        EXPECT_EQ(session_preferences().error_limit, 0);
        EXPECT_EQ(session_preferences().warning_limit, 0);
    }
}

TEST_F(ModelCheck, SubscriptedModelIsRefusedAndNamesTheEquation)
{
    ASSERT_TRUE(load_file("check_subscripted.mdl"));
    check();
    collect_messages();
    EXPECT_TRUE(has_message(446, msg_error));
    // the message has no placeholder; a continuation line names each variable concerned
    std::vector<std::string> notes = messages_of_kind(msg_continuation);
    auto names = [&](const char *variable) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string &t) { return t.find(variable) != std::string::npos; });
    };
    EXPECT_TRUE(names("sales"));
    EXPECT_TRUE(names("total"));
    EXPECT_EQ(head()->check_passed, 0);
    EXPECT_EQ(head()->value_vector, nullptr);  // never runs with values missing
}

TEST_F(ModelCheck, CircularAuxiliariesAreListedAndSimultaneousOnesAccepted)
{
    ASSERT_TRUE(load({"a = b + 1 ~~|", "b = a * 2 ~~|", "c = a ~~|"}));
    check();
    collect_messages();
    EXPECT_TRUE(has_message(526, 23));
    EXPECT_GE(messages_of_kind(msg_continuation).size(), 2u);  // the variables of the loop
    EXPECT_EQ(head()->check_passed, 0);

    reload();
    ASSERT_TRUE(load({"a = SIMULTANEOUS(b + 1, 0) ~~|", "b = SIMULTANEOUS(a / 2, 0) ~~|", "c = a ~~|"}));
    check();
    collect_messages();
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->check_passed, 1);
}

TEST_F(ModelCheck, InitialTimeThatReadsTimeIsALoopAsTheRunFindsIt)
{
    // A run's initialisation starts Time from INITIAL TIME, so INITIAL TIME may not read
    // Time, directly or through an auxiliary; reading other variables is fine.
    const struct {
        int row;
        std::vector<std::string> lines;
        bool passes;
    } rows[] = {
        {1, {"INITIAL TIME = Time + 1 ~~|"}, false},
        {2, {"INITIAL TIME = start ~~|", "start = Time * 2 ~~|"}, false},
        {3, {"INITIAL TIME = start ~~|", "start = 5 ~~|"}, true},
        {4, {"INITIAL TIME = start + offset ~~|", "start = 5 ~~|", "offset = start / 5 ~~|"}, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        reload();
        std::vector<std::string> text = r.lines;
        for (const char *line : {"x = 1 ~~|", "y = x ~~|", "FINAL TIME = 10 ~~|", "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|"})
            text.push_back(line);
        ASSERT_EQ(model_test::parse_lines(model, std::move(text)), 0);
        take_delivered_messages();
        delivered.clear();
        check();
        collect_messages();
        EXPECT_EQ(head()->check_passed, r.passes ? 1 : 0);
        EXPECT_EQ(has_message(525, 23), !r.passes);
    }
}

TEST_F(ModelCheck, StructureModeAllocatesNothingAndNeverPasses)
{
    ASSERT_TRUE(load({"x = 1 ~~|", "y = x ~~|"}));
    check(0, 1);
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->value_vector, nullptr);
    EXPECT_EQ(head()->slot_types, nullptr);
    EXPECT_EQ(head()->check_passed, 0);
    EXPECT_EQ(head()->check_state, check_state_never);
    EXPECT_NE(int64_t{entry("y")->first_slot}, 0);  // slots are numbered all the same
}

TEST_F(ModelCheck, RecheckRunsOnlyOnAModelMarkedStaleAndSilently)
{
    ASSERT_TRUE(load({"x = 1 ~~|", "unused = x ~~|"}));
    check();
    ASSERT_EQ(head()->check_passed, 1);
    const double *values = head()->value_vector;
    recheck_model(model);  // passed: nothing to do
    EXPECT_EQ(head()->value_vector, values);

    head()->check_passed = 0;
    head()->check_state = check_state_stale;
    take_delivered_messages();
    int8_t quiet = session_preferences().message_quiet_level;
    // silent even for a caller that shows every message: the first check showed them
    set_preference(&tag_engine_preferences::show_every_message, 1);
    recheck_model(model);
    EXPECT_EQ(session_preferences().show_every_message, 1);
    set_preference(&tag_engine_preferences::show_every_message, 0);
    EXPECT_EQ(head()->check_passed, 1);
    EXPECT_TRUE(take_delivered_messages().empty());  // the unused-variable note is not shown
    EXPECT_EQ(session_preferences().message_quiet_level, quiet);
}

TEST_F(ModelCheck, ModelInUseByASimulationIsNotTouched)
{
    ASSERT_TRUE(load({"x = 1 ~~|", "y = x ~~|"}));
    check();
    ASSERT_EQ(head()->check_passed, 1);
    const double *values = head()->value_vector;
    engine_test::use_model(model);
    run_ctx->simulation_state = 6;  // in the time loop
    take_delivered_messages();
    check();
    collect_messages();
    EXPECT_EQ(messages_of_kind(msg_error), std::vector<std::string>{numbered(9300)});
    EXPECT_EQ(head()->value_vector, values);
    EXPECT_EQ(head()->check_passed, 1);

    run_ctx->simulation_state = 0;
    check();
    EXPECT_EQ(head()->check_passed, 1);
}

TEST_F(ModelCheck, SlotKindsOfDataGameAndDoubleDefinitions)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int slot_kind;
        bool twice;  // 492 expected
    } cases[] = {
        {1, {"v := 3 ~~|"}, DATA_EQ, false},
        {2, {"v = GAME(2) ~~|"}, GAMING_VAR, false},
        {3, {"v = 1 ~~|", "v = 2 ~~|"}, CONSTANT, true},
        {4, {"v = INTEG(1, 0) ~~|", "v = 2 ~~|"}, LEVEL, true},  // a level with a start number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        std::vector<std::string> lines = c.lines;
        lines.push_back("w = v ~~|");
        ASSERT_TRUE(load(lines));
        check();
        collect_messages();
        EXPECT_EQ(slot_kind("v"), c.slot_kind);
        EXPECT_EQ(has_message(492, msg_error), c.twice);
        EXPECT_EQ(head()->check_passed, c.twice ? 0 : 1);
    }
}

// Every fixture model and a set of broken texts: the check never crashes, and a refused
// model always says why.
TEST_F(ModelCheck, EveryRefusedModelGetsAMessage)
{
    const std::vector<std::vector<std::string>> texts = {
        {"x = y[q] ~~|"},
        {"l((0,0),(1,1)) ~~|", "x = l + l(1) ~~|"},
        {"x = A FUNCTION OF(Time) ~~|"},
        {"x = INTEG(x, 1) ~~|", "x = INITIAL(3) ~~|"},
        {"t = TIME BASE(Time, 1) ~~|"},
        {"r : a, b ~~|", "x = r + a ~~|"},
        {"s :IS: 'text' ~~|", "x = s * 2 ~~|"},
        {"x = MAX(Time) + LOOKUP FORWARD(Time, 1) ~~|"},
    };
    std::vector<std::string> files;
    for (const auto &f : std::filesystem::directory_iterator(std::string(PELGOR_TESTDATA_DIR) + "/models"))
        if (f.path().extension() == ".mdl") files.push_back(f.path().filename().string());
    for (size_t i = 0; i < texts.size() + files.size(); i++) {
        SCOPED_TRACE(i < texts.size() ? std::to_string(i) : files[i - texts.size()]);
        reload();
        if (i < texts.size() ? !load(texts[i]) : !load_file(files[i - texts.size()].c_str())) continue;
        check();
        collect_messages();
        if (head()->check_passed) continue;
        EXPECT_GT(message_count(msg_error), 0);
        bool said_why = std::any_of(delivered.begin(), delivered.end(), [](const tag_delivered_message &m) {
            return message_count_kind(m.kind) == msg_error && m.text.size() > 8;
        });
        EXPECT_TRUE(said_why);
    }
}

}  // namespace
