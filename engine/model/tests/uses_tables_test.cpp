// Uses tables and value slots: the slot layout of a small model worked out by hand, the
// users recorded per symbol, the stateful-slot count, SAMPLE IF TRUE levels, the warnings
// about unused and used supplementary variables, and the removal of bare data symbols
// (range elements stay).
#include "engine/model/tests/slots_test_model.h"

#include "engine/model/uses_tables.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

TEST_F(SlotsModel, ValueSlotsPutLevelsFirstThenTheAuxiliaryBlock)
{
    ASSERT_TRUE(load_file("check_slots_layout.mdl"));
    check();
    collect_messages();
    ASSERT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->check_passed, 1);

    // Symbol order: a b c d FINAL TIME INITIAL TIME k s1 s2 SAVEPER t1 t2 Time TIME STEP u.
    const struct {
        const char *name;
        int64_t slot;
    } slots[] = {
        {"Time", 0}, {"a", 1}, {"c", 2},                                   // levels
        {"b", 3}, {"d", 4}, {"FINAL TIME", 5}, {"INITIAL TIME", 6}, {"k", 7},  // auxiliary block
        {"SAVEPER", 8}, {"TIME STEP", 9}, {"u", 10},
        {"t1", 0}, {"t2", 1},                                              // lookup numbers
        {"s1", 0}, {"s2", 1},                                              // string numbers
    };
    for (const auto &s : slots) EXPECT_EQ(int64_t{entry(s.name)->first_slot}, s.slot) << s.name;
    EXPECT_EQ(uint64_t{head()->level_slot_count}, 3u);
    EXPECT_EQ(uint64_t{head()->aux_slot_count}, 8u);
    EXPECT_EQ(uint64_t{head()->lookup_count}, 2u);
    EXPECT_EQ(uint64_t{head()->memory_slot_count}, 0u);
    EXPECT_EQ(head()->string_slot_count, 2);
}

TEST_F(SlotsModel, UsersAreListedOncePerSymbolOldestFirst)
{
    ASSERT_TRUE(load_file("check_slots_layout.mdl"));
    check();
    const struct {
        const char *name;
        std::vector<const char *> users;
    } cases[] = {
        {"d", {"c", "u"}},          // c's INTEG, then u
        {"a", {"d"}},
        {"t1", {"d"}},
        {"TIME STEP", {"SAVEPER"}},
        {"b", {"a"}},
        {"u", {}},
    };
    for (const auto &c : cases) {
        const uint32_t *users;
        uint32_t n = symbol_users(model, sym(c.name), &users);
        std::vector<std::string> got, want(c.users.begin(), c.users.end());
        for (uint32_t i = 0; i < n; i++) got.push_back(symbol_name_text(model, users[i]));
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST_F(SlotsModel, StatefulSlotsAndSampleIfTrueLevels)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        uint64_t stateful;
        const char *name;  // the variable whose kind and slot are checked
        int kind;
        int64_t slot;
    } cases[] = {
        {1, {"lv = INTEG(x, 1) ~~|", "x = lv ~~|"}, 0, "lv", LEVEL, 1},
        // a level defined by a delay function keeps a stateful object per slot
        {2, {"dl = DELAY FIXED(x, 1, 0) ~~|", "x = dl ~~|"}, 1, "dl", LEVEL, 1},
        // so does an auxiliary whose right side is a memory function
        {3, {"dep = DEPRECIATE STRAIGHTLINE(x, 2, 1, 0) ~~|", "x = Time ~~|", "y = dep ~~|"}, 1, "dep", AUXILIARY, -1},
        // a SAMPLE IF TRUE level becomes an auxiliary and keeps its level slot
        {4, {"held = SAMPLE IF TRUE(Time > 1, x, 0) ~~|", "x = Time ~~|", "y = held ~~|"}, 0, "held", AUXILIARY, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        ASSERT_TRUE(load(c.lines));
        check();
        EXPECT_EQ(message_count(msg_error), 0);
        EXPECT_EQ(uint64_t{head()->memory_slot_count}, c.stateful);
        EXPECT_EQ(entry(c.name)->type, c.kind);
        if (c.slot >= 0) {
            EXPECT_EQ(int64_t{entry(c.name)->first_slot}, c.slot);
        }
        EXPECT_GE(int64_t{entry("x")->first_slot}, static_cast<int64_t>(head()->level_slot_count)) << "behind the levels";
    }
}

TEST_F(SlotsModel, UnusedAndUsedSupplementaryVariablesAreWarnedAboutUnlessAnErrorCounted)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        std::vector<std::string> warnings;
    } cases[] = {
        {1, {"used = 1 ~~|", "spare = used * 2 ~~|"}, {numbered(491, "spare")}},
        {2, {"used = 1 ~~ ~ :SUPPLEMENTARY |", "spare = used * 2 ~~ ~ :SUPPLEMENTARY |"}, {numbered(490, "used")}},
        // the control variables are never reported, used or not
        {3, {"x = 1 ~~|", "y = x ~~ ~ :SUPPLEMENTARY |"}, {}},
        // once an error is counted, neither warning is given
        {4, {"used = 1 ~~ ~ :SUPPLEMENTARY |", "spare = INTEG(used, 1) ~~|", "spare = used * 2 ~~|", "lonely = 1 ~~|"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        ASSERT_TRUE(load(c.lines));
        check();
        collect_messages();
        EXPECT_EQ(messages_of_kind(2), c.warnings);
    }
}

TEST_F(SlotsModel, BareDataSymbolsThatNothingUsesAreRemovedRangeElementsAndExpandedMacrosKept)
{
    // loose is a bare name (as a sketch adds one): a data symbol without an equation,
    // unused. p and q name nothing but the elements of r, whose definition keeps them.
    ASSERT_TRUE(load({"r: p, q ~~|", "x = 2 ~~|", "s = SMOOTH(x, 3) ~~|", "y = s ~~ ~ :SUPPLEMENTARY |"}));
    std::string loose = "loose";
    ASSERT_NE(add_symbol(model, loose.data(), 0, 0), 0u);
    uint8_t macro_state = head()->macro_state;
    std::vector<uint32_t> expanded;  // the symbols whose equations the expansion made
    for (int32_t i = 0; i < head()->symbol_count; i++) {
        uint32_t s = head()->sorted_symbols[i];
        if ((sym_entry(model, s)->flags & sym_flag_redefine) && sym_entry(model, s)->first_equation) expanded.push_back(s);
    }
    ASSERT_FALSE(expanded.empty());
    check();
    EXPECT_EQ(sym("loose"), 0u);
    ASSERT_NE(sym("p"), 0u);
    ASSERT_NE(sym("q"), 0u);
    EXPECT_EQ(entry("p")->type, FCONST);
    EXPECT_EQ(entry("q")->type, FCONST);
    EXPECT_NE(sym("r"), 0u);
    // Deleting them must not throw away what the macro expansion made.
    for (uint32_t s : expanded) {
        EXPECT_NE(sym_entry(model, s)->first_equation, 0u) << symbol_name_text(model, s);
        EXPECT_NE(sym_entry(model, s)->flags & sym_flag_redefine, 0) << symbol_name_text(model, s);
    }
    EXPECT_EQ(head()->macro_state, macro_state);
    EXPECT_EQ(message_count(msg_error), 0);
    EXPECT_EQ(head()->check_passed, 1);
}

}  // namespace
