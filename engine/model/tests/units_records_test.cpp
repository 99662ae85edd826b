/*
 * Builds units records in a fresh model from names, parse nodes or symbol lists, and checks that
 * equal units end up as one shared record. A name becomes a unit symbol, symbols are gathered into
 * numerator and denominator lists, and the lists are sorted, cancelled and interned as a record
 * known by its offset. Tests can therefore compare units by comparing offsets, with 0 meaning no
 * units. The last tests go through the whole model's units and read the chosen time and
 * dimensionless units from the global units_state.
 */
#include "engine/model/units_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/model/units_services.h"
#include "engine/model/units_state.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

// The time unit words are loaded once for the whole suite, while the model, the parse nodes and
// the message queue start afresh for each test.
class UnitsRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        model_test::start_model_layer();
        load_time_unit_words();
    }
    static void TearDownTestSuite() { free_time_unit_words(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        engine_test::use_model(model);
        // Drains what was delivered while the model was set up, so a test sees only its own
        // messages.
        take_delivered_messages();
    }
    void TearDown() override
    {
        // The model stops being the current one before it is freed, so nothing is left pointing at
        // freed memory.
        engine_test::use_model(nullptr);
        free_model(model, 0);
        nodes.clear();
    }

    // Only looks the symbol up and gives 0 when it is absent, so the unit's record must have been
    // made beforehand.
    uint32_t unit(const char *name)
    {
        std::string text = std::string("-") + name;
        return find_symbol(model, text.data(), 0);
    }
    // Parse nodes for units expressions, owned by the fixture.
    tag_parse_node *node(int code, tag_parse_node *child = nullptr, tag_parse_node *next = nullptr)
    {
        // Nodes link to each other by raw pointer. Holding each through its own unique_ptr keeps
        // its address fixed while the vector grows.
        nodes.push_back(std::make_unique<tag_parse_node>());
        tag_parse_node *n = nodes.back().get();
        n->code = code;
        n->child = child;
        // For a binary operator child is the left operand and next the right one, so node(DIVIDE,
        // a, b) stands for a/b.
        n->next = next;
        return n;
    }
    // Besides the leaf, this makes the unit's own single-unit record, which counts in
    // record_count().
    tag_parse_node *name(const char *unit_name)
    {
        unit_symbol_record(model, unit_name);
        tag_parse_node *n = node(NAME);
        n->symbol = unit(unit_name);
        return n;
    }
    int record_count()
    {
        int n = 0;
        // The records form a linked list of offsets within the model, and offset 0 ends it.
        for (uint32_t off = units_list_first(model); off; off = units_record(model, off)->next) n++;
        return n;
    }
    // Numerator and denominator symbols of a record, as "n1 n2 / d1".
    std::string symbols_of(uint32_t off)
    {
        tag_units_rec *rec = units_record(model, off);
        std::string s;
        for (int i = 0; i < rec->numerator_count + rec->denominator_count; i++) {
            if (i == rec->numerator_count) s += "/ ";
            s += std::to_string(units_record_symbols(rec)[i]) + " ";
        }
        return s;
    }

    model_hnd model = nullptr;
    model_test::units_modes_at_rest units_modes;
    std::vector<std::unique_ptr<tag_parse_node>> nodes;
};

TEST_F(UnitsRecords, TimeUnitWordsAndSymbols)
{
    EXPECT_STREQ(time_unit_word(0), GetResourceString(msg_unit_year));
    EXPECT_STREQ(time_unit_word(7), GetResourceString(msg_unit_second));
    // The eight words have indexes 0 to 7; an index on either side of that range gives null
    // instead of reading past the table.
    EXPECT_EQ(time_unit_word(8), nullptr);
    EXPECT_EQ(time_unit_word(-1), nullptr);
    EXPECT_EQ(std::string(time_unit_name(2)), std::string("-") + time_unit_word(2));

    EXPECT_EQ(units_list_first(model), 0u);
    add_time_unit_symbols(model, 0);
    EXPECT_EQ(record_count(), 8);
    // the last word's record is the head; every word has its unit symbol and record
    uint32_t head = units_list_first(model);
    EXPECT_STREQ(units_text(model, head), time_unit_word(7));
    for (int i = 0; i < 8; i++) {
        uint32_t sym = unit(time_unit_word(i));
        ASSERT_NE(sym, 0u) << i;
        EXPECT_EQ(sym_entry(model, sym)->type, UNITS) << i;
        EXPECT_STREQ(units_text(model, sym_entry(model, sym)->units_text), time_unit_word(i)) << i;
        EXPECT_EQ(sym_entry(model, sym)->units, sym) << i;  // its own representative
    }
    // a second call finds them all
    add_time_unit_symbols(model, 0);
    EXPECT_EQ(record_count(), 8);
}

TEST_F(UnitsRecords, SingleUnitRecordsAreShared)
{
    uint32_t widgets = unit_symbol_record(model, "Widgets");
    ASSERT_NE(widgets, 0u);
    EXPECT_EQ(unit_symbol_record(model, "Widgets"), widgets);
    // Unit names match whatever their case, so this spelling finds the first record and the count
    // stays at 1.
    EXPECT_EQ(unit_symbol_record(model, "WIDGETS"), widgets);
    EXPECT_EQ(record_count(), 1);
    tag_sym_entry *entry = sym_entry(model, unit("Widgets"));
    EXPECT_EQ(entry->type, UNITS);
    // In a unit symbol this field holds the offset of the representing symbol; in a variable it
    // holds the offset of a units record.
    EXPECT_EQ(entry->units, unit("Widgets"));
    EXPECT_EQ(entry->units_text, widgets);
    // the unit never collides with a variable of the same name
    char variable[] = "Widgets";
    // The unit is stored as "-Widgets", so the plain name gets a symbol of its own.
    EXPECT_NE(add_symbol(model, variable, 0, 0), unit("Widgets"));
}

TEST_F(UnitsRecords, ExpressionsGiveNormalisedSharedRecords)
{
    // Widgets, Month*Widgets/Month, Widgets/Month twice, Month/Widgets*Widgets
    tag_parse_node *widgets = name("Widgets");
    uint32_t plain = units_from_expression(model, widgets);
    // The lists are Month, Widgets over Month. One Month cancels on each side, which leaves
    // Widgets and so the record made above.
    uint32_t cancelled =
        units_from_expression(model, node(DIVIDE, node(TIMES, name("Month"), name("Widgets")), name("Month")));
    EXPECT_EQ(cancelled, plain);

    uint32_t per_month = units_from_expression(model, node(DIVIDE, name("Widgets"), name("Month")));
    EXPECT_NE(per_month, plain);
    // The tree is built from new nodes, so the match comes from the content of the lists and not
    // from the nodes.
    EXPECT_EQ(units_from_expression(model, node(DIVIDE, name("Widgets"), name("Month"))), per_month);
    EXPECT_STREQ(units_text(model, per_month), "Widgets/Month");

    // both sides come out sorted by symbol offset, whatever the order written
    uint32_t ab = units_from_expression(model, node(TIMES, name("B"), name("A")));
    uint32_t ba = units_from_expression(model, node(TIMES, name("A"), name("B")));
    EXPECT_EQ(ab, ba);
    EXPECT_LT(units_record_symbols(units_record(model, ab))[0], units_record_symbols(units_record(model, ab))[1]);

    // parentheses and a division inside a denominator
    uint32_t nested = units_from_expression(
        model, node(DIVIDE, name("Widgets"), node(LEFT_PAREN, node(TIMES, name("Month"), name("Person")))));
    tag_units_rec *rec = units_record(model, nested);
    EXPECT_EQ(rec->numerator_count, 1);
    EXPECT_EQ(rec->denominator_count, 2);

    // Month/Month is dimensionless: n = d = 0, written "1"
    uint32_t none = units_from_expression(model, node(DIVIDE, name("Month"), name("Month")));
    EXPECT_EQ(units_record(model, none)->numerator_count, 0);
    EXPECT_EQ(units_record(model, none)->denominator_count, 0);
    EXPECT_STREQ(units_text(model, none), "1");

    // No expression gives offset 0, which differs from dimensionless: that is a real record with
    // both counts at zero.
    EXPECT_EQ(units_from_expression(model, nullptr), 0u);
}

TEST_F(UnitsRecords, BadUnitsNodeIsAnInternalErrorAndMakesNoRecord)
{
    int before = record_count();
    // PLUS has no meaning between units, so the whole expression is given up, although both of its
    // names are valid.
    uint32_t rec = units_from_expression(model, node(PLUS, name("A"), name("B")));
    EXPECT_EQ(rec, 0u);
    EXPECT_EQ(record_count(), before + 2);  // the two single-unit records made by name()
    bool reported = false;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.kind == 10 && m.text.find("Bad units node") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
}

TEST_F(UnitsRecords, UnitsText)
{
    // unit() does not create anything, so the four symbols have to exist before the rows look them
    // up.
    unit_symbol_record(model, "A");
    unit_symbol_record(model, "B");
    unit_symbol_record(model, "C");
    unit_symbol_record(model, "D");
    struct row {
        std::vector<const char *> numerator, denominator;
        const char *text;
    } rows[] = {
        {{"A", "B"}, {"C", "D"}, "A*B/(C*D)"},
        {{}, {"C"}, "1/C"},
        {{}, {"C", "D"}, "1/(C*D)"},
        {{"A"}, {}, "A"},
        {{}, {}, "1"},
    };
    int i = 0;
    for (const row &r : rows) {
        tag_units_lists lists;
        units_lists_init(&lists);
        for (const char *n : r.numerator) units_lists_add(&lists, 0, unit(n));
        for (const char *d : r.denominator) units_lists_add(&lists, 1, unit(d));
        uint32_t off = units_record_intern(model, &lists);
        // The lists can go before the text is read because the record keeps its own copy of the
        // symbols.
        units_lists_free(&lists);
        EXPECT_STREQ(units_text(model, off), r.text) << "row " << i++;
    }
    // Offset 0 gives empty text, while a record with no symbols gives "1".
    EXPECT_STREQ(units_text(model, 0), "");
}

TEST_F(UnitsRecords, NormaliseSortsCancelsPairwiseAndGrowsLists)
{
    tag_units_lists lists;
    units_lists_init(&lists);
    // 30 numerator entries force growth past the first 12
    for (uint32_t s = 30; s > 0; s--) units_lists_add(&lists, 0, s);
    units_lists_add(&lists, 1, 5);
    units_lists_add(&lists, 1, 5);  // only one 5 on top: one stays below
    units_lists_add(&lists, 1, 40);
    normalise_units_lists(&lists, 0);
    // One of the two 5s below cancels the single 5 on top, so 30 entries become 29 and the
    // denominator keeps 5 and 40.
    ASSERT_EQ(lists.n_numerator, 29);
    for (int i = 1; i < lists.n_numerator; i++) EXPECT_LT(lists.numerator[i - 1], lists.numerator[i]);
    ASSERT_EQ(lists.n_denominator, 2);
    EXPECT_EQ(lists.denominator[0], 5u);
    EXPECT_EQ(lists.denominator[1], 40u);

    // the dimensionless unit goes only when asked
    units_modes.dimensionless.set(40);
    normalise_units_lists(&lists, 0);
    EXPECT_EQ(lists.n_denominator, 2);
    // Only the second argument changes from the call before: with 1 the dimensionless unit 40 is
    // dropped, and 5 is left alone below.
    normalise_units_lists(&lists, 1);
    EXPECT_EQ(lists.n_denominator, 1);
    units_lists_free(&lists);
}

TEST_F(UnitsRecords, TimeGetsTheUnitsOfTimeStep)
{
    char time_step_name[] = "TIME STEP";
    char time_name[] = "Time";
    // A new model already has both of these symbols, so they are found without being added.
    uint32_t time_step = find_symbol(model, time_step_name, 0);
    uint32_t time = find_symbol(model, time_name, 0);
    ASSERT_NE(time_step, 0u);
    ASSERT_NE(time, 0u);

    set_time_units(model);  // no units: nothing happens
    EXPECT_EQ(sym_entry(model, time)->units, 0u);

    uint32_t month = unit_symbol_record(model, "Month");
    sym_entry(model, time_step)->units = month;
    set_time_units(model);
    // Time refers to the very record TIME STEP has, so the offsets are equal.
    EXPECT_EQ(sym_entry(model, time)->units, month);

    units_of_all_equations(model, 0);
    // units_state holds the unit's symbol, whereas the variables hold the offset of its record.
    EXPECT_EQ(units_state.time_unit, unit("Month"));

    // Month/Year is no unit of time
    sym_entry(model, time)->units = 0;
    sym_entry(model, time_step)->units =
        units_from_expression(model, node(DIVIDE, name("Month"), name("Year")));
    // Empties the queue so that the count of one below covers set_time_units alone.
    take_delivered_messages();
    set_time_units(model);
    EXPECT_EQ(sym_entry(model, time)->units, 0u);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 5);
    EXPECT_NE(messages[0].text.find("Month/Year"), std::string::npos) << messages[0].text;
}

TEST_F(UnitsRecords, DimensionlessUnitIsTheFirstBuiltInNameTheModelUses)
{
    units_of_all_equations(model, 0);
    EXPECT_EQ(units_state.dimensionless_unit, 0u);
    // fraction is added before dmnl, yet dmnl is chosen: the order of the built-in names decides,
    // not the order in which the model met them.
    unit_symbol_record(model, "fraction");
    unit_symbol_record(model, "dmnl");
    units_of_all_equations(model, 0);
    EXPECT_EQ(units_state.dimensionless_unit, unit("dmnl"));

    // The option must be in place before the call, because the strict mode is taken from the model
    // while its units are gone through.
    model_head(model)->model_options = model_option_strict_units;
    units_of_all_equations(model, 1);
    EXPECT_EQ(units_state.units_strict, 1);
}

}  // namespace
