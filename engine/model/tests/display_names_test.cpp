// Tests of display names (re-casing by type, unquoting, underscores, angle brackets),
// axis labels with units, names with suffixes and the written form of typed names.
#include "engine/model/display_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Each test gets a fresh model and display preferences in a known state, then compares produced
// text with literal strings. Some tests pass text straight to format_display_name or
// normalize_name. The others first put symbols into the model through add, and units through
// units_record, and ask for names or labels by symbol index. Preferences and delivered messages
// live outside the model, so SetUp resets them, and the row loops set again whatever a row depends
// on. Taking the delivered messages also empties them, so each count covers only the calls since
// the last take.
class DisplayNames : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    model_test::parse_scope parse;  // the text path at rest: no block, no bracket, no macro
    // Zero gives the name followed by its units in parentheses. AxisLabels changes the value row
    // by row.
    setting_scope<uint8_t, set_axis_label_options> label_options{0};

    // gtest calls this once, before the first test of the suite, while SetUp runs before every
    // test.
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        // names as stored: no capitals by type, blanks as blanks
        set_preference(&tag_engine_preferences::capitalise_names_by_type, 0);
        set_preference(&tag_engine_preferences::Show_underbar, 0);
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        model = new_model(nullptr, 1, 0);
        // Drops anything delivered up to here, so that tests counting messages see only their own.
        take_delivered_messages();
    }
    void TearDown() override
    {
        // InvalidSymbolReportsAndShowsError turns this on. Resetting it here also covers a test
        // that a failed ASSERT ends early.
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        free_model(model, 0);
    }
    uint32_t add(const char *name, int type)
    {
        // add_symbol is given a writable buffer, so the literal is copied first.
        std::string text(name);
        uint32_t sym = add_symbol(model, text.data(), 0, 0);
        sym_entry(model, sym)->type = static_cast<uint8_t>(type);
        return sym;
    }
    // A units record of one numerator and one denominator unit.
    uint32_t units_record(uint32_t numerator, uint32_t denominator)
    {
        tag_hblk_head **block = model_head(model)->units_block;
        // Sixteen bytes are four words: the link to the next record, the two packed counts, and
        // one symbol index each for numerator and denominator.
        uint32_t off = hblk_append(block, 16, 0);
        uint32_t *w = hblk_ptr(block, off);
        // The record goes in at the front of the list. The old head has to be read here, before
        // the last store replaces it, or the record would link to itself.
        w[0] = hblk_ptr(block, 0)[units_list_head_word];
        // Both 16-bit counts share the single word w[1], one numerator unit and one denominator
        // unit.
        int16_t counts[2] = {1, 1};
        std::memcpy(&w[1], counts, 4);
        w[2] = numerator;
        w[3] = denominator;
        hblk_ptr(block, 0)[units_list_head_word] = off;
        return off;
    }
};

}  // namespace

// The same stored name is shown in three ways for three types in rows 0 to 2. Row 6 keeps the
// leading dot and raises the letter after it, while row 7 loses the leading minus of a units name.
TEST_F(DisplayNames, RecasedByType)
{
    set_preference(&tag_engine_preferences::capitalise_names_by_type, 1);
    struct row {
        const char *stored;
        int type;
        const char *shown;
    } rows[] = {
        {"INVENTORY OF goods", LEVEL, "Inventory Of Goods"},      // 0
        {"INVENTORY OF goods", AUXILIARY, "inventory of goods"},  // 1
        {"INVENTORY OF goods", CONSTANT, "INVENTORY OF GOODS"},   // 2
        {"sales volume", EXG, "SALES volume"},                    // 3 data
        {"gdp", EXG, "GDP"},                                      // 4
        {"gdpx", EXG, "GDPx"},                                    // 5
        {".my sector", GROUP, ".My sector"},                      // 6
        {"-PERSONS", UNITS, "Persons"},                           // 7
        {"REGION", FVAR, "region"},                               // 8
        {"time", TIME_BASE, "Time"},                              // 9
    };
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_STREQ(format_display_name(rows[i].stored, rows[i].type, 0, 0), rows[i].shown) << "row " << i;
}

TEST_F(DisplayNames, QuotesUnderscoresAndAngles)
{
    struct row {
        const char *stored;
        // A nonzero angle wraps the name in angle brackets. Quote mode 1 strips the outer quotes
        // and the backslash escapes, and mode 2 also drops # marks. In row 7 the stored "x\_y#"
        // first loses quotes and backslash, then the closing #, which leaves x_y. Row 10 keeps its
        // # because no second one closes the name.
        int type, angle, quote_mode, underscores;
        const char *shown;
    } rows[] = {
        {"birth rate", AUXILIARY, 0, 0, 1, "birth_rate"},      // 0
        {"birth rate", AUXILIARY, 1, 0, 1, "<birth_rate>"},    // 1
        {"birth rate", AUXILIARY, 1, 0, 0, "<birth rate>"},    // 2
        {"-persons", UNITS, 0, 0, 0, "persons"},               // 3
        {"\"a\\\"b\"", AUXILIARY, 0, 1, 0, "a\"b"},            // 4
        {"\"a\\\"b\"", AUXILIARY, 0, 0, 0, "\"a\\\"b\""},      // 5 quote mode 0 keeps it
        {"\"x\\_y#\"", AUXILIARY, 0, 1, 0, "x_y#"},            // 6
        {"\"x\\_y#\"", AUXILIARY, 0, 2, 0, "x_y"},             // 7
        {"#local name#", AUXILIARY, 0, 2, 0, "local name"},    // 8
        {"#local name#", AUXILIARY, 0, 1, 0, "#local name#"},  // 9
        {"#half", AUXILIARY, 0, 2, 0, "#half"},                // 10
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        // Set on every row, because row 2 needs the 0 back after rows 0 and 1 used 1.
        set_preference(&tag_engine_preferences::Show_underbar, rows[i].underscores);
        EXPECT_STREQ(format_display_name(rows[i].stored, rows[i].type, rows[i].angle, rows[i].quote_mode),
                     rows[i].shown)
            << "row " << i;
    }
}

TEST_F(DisplayNames, InvalidSymbolReportsAndShowsError)
{
    EXPECT_STREQ(symbol_display_name(model, 0, 0), "error");
    auto delivered = take_delivered_messages();
    // The size is asserted before delivered[0] is read, since an empty list has no first element.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 3);
    EXPECT_NE(delivered[0].text.find("symbol table index 0"), std::string::npos) << delivered[0].text;
    // an index inside the block's header (a damaged file's leaf) is no entry either
    EXPECT_STREQ(symbol_display_name(model, 2, 0), "error");
    EXPECT_EQ(take_delivered_messages().size(), 1u);

    // With this preference on, an invalid index is still reported once, but the wording changes.
    // The index used next, 1 << 30, lies far beyond the entries of this small model.
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    EXPECT_STREQ(symbol_display_name(model, 1u << 30, 0), "error");
    delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NE(delivered[0].text.find("significant errors"), std::string::npos) << delivered[0].text;

    // A valid symbol still shows its name after the failures and with toolkit_gui on. The 1 passed
    // to the _ex form asks for the angle brackets.
    uint32_t stock = add("Stock", LEVEL);
    EXPECT_STREQ(symbol_display_name(model, stock, 0), "Stock");
    EXPECT_STREQ(symbol_display_name_ex(model, stock, 1, 0), "<Stock>");
}

TEST_F(DisplayNames, SuffixAndMacroGuard)
{
    uint32_t stock = add("Stock", LEVEL);
    // The suffix is joined on without a blank, and a null suffix leaves the bare name.
    EXPECT_STREQ(symbol_name_with_suffix(model, stock, "[north]", 0, 0), "Stock[north]");
    EXPECT_STREQ(symbol_name_with_suffix(model, stock, nullptr, 0, 0), "Stock");
    // During macro expansion even a valid symbol comes back as three asterisks, with a message.
    // The count of one also shows that the two calls before delivered nothing.
    parse.set_macro_expanding(true);
    EXPECT_STREQ(symbol_name_with_suffix(model, stock, "x", 0, 0), "***");
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 10);
}

TEST_F(DisplayNames, AxisLabels)
{
    uint32_t v = add("Shipments", AUXILIARY);
    uint32_t widgets = add("-Widgets", UNITS);
    uint32_t month = add("-Month", UNITS);
    // The record holds symbol indices, so both units have to be added before it is built. Their
    // stored leading minus does not appear in the labels.
    sym_entry(model, v)->units = units_record(widgets, month);
    uint32_t plain = add("Ratio", AUXILIARY);

    struct row {
        const char *prefix;
        uint32_t sym;
        // Mode 0 ignores the prefix here and follows the options. Mode 1 puts the units directly
        // after the prefix, so row 3 brings its own blank, while mode 2 adds a blank and
        // parentheses itself.
        int mode, options;
        const char *label;
    } rows[] = {
        {nullptr, v, 0, 0, "Shipments (Widgets/Month)"},  // 0
        {nullptr, v, 0, 1, "Widgets/Month"},              // 1 units alone
        {nullptr, v, 0, 2, "Shipments"},                  // 2 no units
        {"Rate ", v, 1, 0, "Rate Widgets/Month"},         // 3
        {"Rate", v, 2, 0, "Rate (Widgets/Month)"},        // 4
        {"Rate", plain, 1, 0, "Ratio"},                   // 5 without units: the name
        {nullptr, 0, 0, 0, "error"},                      // 6
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        label_options.set(rows[i].options);
        EXPECT_STREQ(symbol_label_text(model, rows[i].prefix, rows[i].sym, rows[i].mode), rows[i].label)
            << "row " << i;
    }
}

TEST_F(DisplayNames, TimeLabelFromSettings)
{
    tag_model_settings *s = model_head(model)->settings;
    // The label text is stored in the settings' own heap and time_label keeps what the heap
    // returns. The test also raises time_label_set, and the label then replaces the name Time.
    s->time_label = hblk_heap_add_string(s->heap, "Months since start", 0);
    s->time_label_set = 1;
    std::string name = "Time";
    // The test adds no Time symbol and relies on the one the new model already has.
    uint32_t time = find_symbol(model, name.data(), 0);
    EXPECT_STREQ(symbol_label_text(model, nullptr, time, 0), "Months since start");
}

TEST_F(DisplayNames, WrittenForms)
{
    struct row {
        const char *typed;
        int allow_subscripts, underscores;
        const char *written;  // null: the text itself comes back
    } rows[] = {
        {"Birth Rate", 0, 0, nullptr},             // 0
        {"birth-rate", 0, 0, "\"birth-rate\""},    // 1
        {"\"Birth Rate\"", 0, 0, "Birth Rate"},    // 2 quotes not needed
        {"a_b", 0, 0, "\"a\\_b\""},                // 3
        {"a_b", 0, 1, nullptr},                    // 4
        {"\"a-b\"", 0, 0, nullptr},                // 5 quotes needed and present
        {"x[a,b]", 1, 0, nullptr},                 // 6
        {"x[a,b]", 0, 0, "\"x[a,b]\""},            // 7
        {"x[a,]", 1, 0, "\"x[a,]\""},              // 8
        {"x[a] y", 1, 0, "\"x[a] y\""},            // 9
        {"#m1#  ", 0, 0, nullptr},                 // 10 macro-local
        {"-\"x", 0, 0, "\"-\\\"x\""},            // 11 an inner quote is escaped
        {"1abc", 0, 0, "\"1abc\""},                // 12
        {"  a-b  ", 0, 0, "\"a-b\""},              // 13
        {"a\\", 0, 0, "\"a\\\\\""},                // 14 a backslash at the end is escaped
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        set_preference(&tag_engine_preferences::Show_underbar, rows[i].underscores);
        // A fresh writable copy for each row, which must outlive the check because the result may
        // point into it.
        std::string text(rows[i].typed);
        char *written = normalize_name(text.data(), 0, rows[i].allow_subscripts);
        ASSERT_NE(written, nullptr) << "row " << i;
        // Two char pointers are compared by address here, so this proves that the caller's own
        // buffer came back, not what it contains.
        if (!rows[i].written)
            EXPECT_EQ(written, text.data()) << "row " << i;
        else
            EXPECT_STREQ(written, rows[i].written) << "row " << i;
    }
    // Text of blanks alone has no written form and gives null, which is why the loop asserts
    // non-null before comparing.
    std::string blanks = "   ";
    EXPECT_EQ(normalize_name(blanks.data(), 0, 0), nullptr);
}

TEST_F(DisplayNames, WrittenFormSpareBytes)
{
    std::string text = "a-b";
    // A positive count asks for spare bytes behind the result and a negative one for spare bytes
    // in front of it.
    char *after = normalize_name(text.data(), 10, 0);
    EXPECT_STREQ(after, "\"a-b\"");
    // The quoted name takes five characters and a terminator, so offset 6 is the first spare byte
    // and the ten bytes end at offset 15.
    std::memset(after + 6, 'x', 10);  // the spare bytes are the caller's
    char *before = normalize_name(text.data(), -8, 0);
    EXPECT_STREQ(before, "\"a-b\"");
    // Fills the eight bytes in front of the returned pointer. The second comparison shows that
    // they do not overlap the text.
    std::memset(before - 8, 'y', 8);
    EXPECT_STREQ(before, "\"a-b\"");
}
