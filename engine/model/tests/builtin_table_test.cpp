#include "engine/model/builtin_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"

namespace {

class BuiltinTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { copy_function_table(0); }
};

std::string lower_with_underscores(const char *name)
{
    std::string s(name);
    for (char &c : s) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A name as the scanner tags it: its underscores read as blanks, so that the tag is plain.
bool tag_may_match(std::string name)
{
    for (char &c : name) c = c == '_' ? ' ' : c;
    return builtin_tag_may_match(symbol_name_tag(name.c_str()));
}

// An 88-byte symbol entry, filled with a pattern so that untouched fields show.
struct entry_bytes {
    uint8_t b[88];
    entry_bytes() { std::memset(b, 0xAB, sizeof b); }
    uint32_t u32(size_t at) const
    {
        uint32_t v;
        std::memcpy(&v, b + at, 4);
        return v;
    }
    int16_t i16(size_t at) const
    {
        int16_t v;
        std::memcpy(&v, b + at, 2);
        return v;
    }
    void set_u32(size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }
};
constexpr uint32_t pattern = 0xABABABABu;

}  // namespace

TEST_F(BuiltinTable, RowsAreSortedUnderTheSearchComparison)
{
    ASSERT_EQ(GV.function_count, n_function_rows);
    for (int i = 1; i < n_function_rows; i++)
        EXPECT_LT(compare_names_blanks(function_table_name(i - 1), function_table_name(i)), 0)
            << function_table_name(i - 1) << " / " << function_table_name(i);
    for (int i = 1; i < n_colon_keywords; i++)
        EXPECT_LT(compare_names_blanks(colon_keywords[i - 1].text, colon_keywords[i].text), 0) << i;
    for (int i = 1; i < n_word_keywords; i++)
        EXPECT_LT(compare_names_blanks(word_keywords[i - 1].text, word_keywords[i].text), 0) << i;
}

TEST_F(BuiltinTable, EveryNameResolvesToItsRow)
{
    for (int i = 0; i < n_function_rows; i++) {
        const char *name = function_table_name(i);
        EXPECT_EQ(function_table_find(name), i) << name;
        EXPECT_EQ(function_table_find(lower_with_underscores(name).c_str()), i) << name;
        EXPECT_EQ(GV.function_table[i].name, name);  // the copy shares the texts
        // the refusal by a new name's tag never turns a built-in away, in any case
        EXPECT_TRUE(tag_may_match(name)) << name;
        EXPECT_TRUE(tag_may_match(lower_with_underscores(name))) << name;
    }
    for (int i = 0; i < n_colon_keywords; i++) {
        EXPECT_EQ(find_keyword(colon_keywords, n_colon_keywords, colon_keywords[i].text), i);
        EXPECT_EQ(find_keyword(colon_keywords, n_colon_keywords,
                               lower_with_underscores(colon_keywords[i].text).c_str()), i);
    }
    for (int i = 0; i < n_word_keywords; i++) {
        EXPECT_EQ(find_keyword(word_keywords, n_word_keywords, word_keywords[i].text), i);
        EXPECT_EQ(find_keyword(word_keywords, n_word_keywords,
                               lower_with_underscores(word_keywords[i].text).c_str()), i);
    }
}

TEST_F(BuiltinTable, KeywordCodes)
{
    const struct {
        const tag_keyword_def *table;
        int n;
        const char *text;
        int code;
    } cases[] = {
        {colon_keywords, n_colon_keywords, "AND", AND},
        {colon_keywords, n_colon_keywords, "at least once", ONCE},
        {colon_keywords, n_colon_keywords, "IGNORE", VIGNORE},
        {colon_keywords, n_colon_keywords, "IS", STRING_VARIABLE},
        {colon_keywords, n_colon_keywords, "na", NUMBER},
        {colon_keywords, n_colon_keywords, "THE_CONDITION", CONSTRAINT},
        {word_keywords, n_word_keywords, "A FUNCTION OF", A_FUNCTION_OF},
        {word_keywords, n_word_keywords, "cumulatef", CUMULATEF},
        {word_keywords, n_word_keywords, "REINITIAL", REINIT},
        {word_keywords, n_word_keywords, "x if missing", X_IF_MISSING},
    };
    for (const auto &c : cases) {
        int row = find_keyword(c.table, c.n, c.text);
        ASSERT_GE(row, 0) << c.text;
        EXPECT_EQ(c.table[row].code, c.code) << c.text;
    }
}

TEST_F(BuiltinTable, NamesThatAreNoBuiltin)
{
    for (const char *name : {"IF  THEN ELSE", " ABS", "ABS ", "!", "", "ZZZ", "ZIDZZ", ":", "AB"})
        EXPECT_EQ(function_table_find(name), -1) << '"' << name << '"';
    EXPECT_EQ(function_table_find(nullptr), -1);
    EXPECT_EQ(find_keyword(word_keywords, n_word_keywords, "TIME  BASE"), -1);
    EXPECT_EQ(find_keyword(colon_keywords, n_colon_keywords, nullptr), -1);

    entry_bytes e;
    EXPECT_EQ(add_builtin_name(nullptr, "Birth rate", e.b), 0);
    EXPECT_EQ(e.u32(40), pattern);
    EXPECT_EQ(e.b[84], 0xAB);
    EXPECT_EQ(add_builtin_name(nullptr, nullptr, e.b), 0);
}

TEST_F(BuiltinTable, RowAccessors)
{
    EXPECT_STREQ(function_table_name(42), "IF THEN ELSE");
    EXPECT_STREQ(function_table_args(42), " {cond} , {ontrue} , {onfalse} ");
    EXPECT_EQ(function_table_args(0), nullptr);
    EXPECT_EQ(function_table_flag(10), -2);  // DELAY BATCH
    EXPECT_EQ(function_table_flag(22), -3);  // DEPRECIATE BY SCHEDULE
    EXPECT_EQ(function_table_flag(3), 1);
    EXPECT_EQ(function_table_name(n_function_rows), nullptr);
    EXPECT_EQ(function_table_name(-1), nullptr);
    EXPECT_EQ(function_table_flag(n_function_rows), 0);
}

// Entry fields: 20 comment (arg_form low nibble), 24 range_min (arg_count), 28 range_max
// (units rule), 40 first_slot (function code), 56 group (arg_form high nibble), 60
// options (extra_count), 68 kind, 70 arg_restriction, 84 type.
TEST_F(BuiltinTable, AddBuiltinNameFillsTheEntry)
{
    const struct {
        const char *name;
        int result, type, code, arg_count, extra, kind, restriction, form_low, form_high;
        int64_t units;  // range_max; -1: left as it was
    } cases[] = {
        {"abs", 1, FUNCTION, 7, 1, 0, 1, 0, 0, 0, 1},
        {"If_Then_Else", 1, FUNCTION, 23, 3, 0, 1, 0, 0, 0, 3},
        {"DELAY N", 3, DELAY_FUNCTION, 135, 2, 2, -2, 0, 0, 0, -1},
        {"DELAY PROFILE", 3, DELAY_FUNCTION, 136, 3, 2, -2, 0, 0, 1, -1},
        {"DEPRECIATE BY SCHEDULE", 1, MEMORY_FUNCTION, 160, 1, 4, -3, 32, 0, 0, -1},
        {"PQV COMPARE", 1, PQV_FUNC, 107, 3, 0, 6, 1, 1, 0, -1},
        {"PQV STEP CHECK", 1, PQV_FUNC_CHECK, 116, 3, 0, 6, 0, 0, 0, -1},
        {"TIME TRANSITION", 1, 0, 0, 4, 0, 6, 0, 0, 0, -1},
        {":IMPLIES:", 1, 0, 0, 255, 0, 6, 0, 0, 0, -1},
        {"QUEUE FIFO ATTRIB", 3, DELAY_FUNCTION, 134, 4, 5, -2, 0, 2, 0, -1},
        {"EXCELDATESERIAL", 1, FUNCTION, 196, 3, 0, 14, 0, 0, 0, 41},
        {"INTEG", 1, FUNCTION, 0, 2, 0, 0, 0, 0, 0, 0},
        // functions that define a whole variable from a file: texts lead the arguments
        {"GET XLS DATA", 1, DATADEF_FUNC, 178, 4, 0, 8, 0, 4, 0, -1},
        {"get_direct_constants", 1, CONSTDEF_FUNC, 181, 3, 0, 7, 0, 3, 0, -1},
        {"GET DIRECT LOOKUPS", 1, LOOKUPDEF_FUNC, 183, 4, 0, 9, 0, 4, 0, -1},
        {"GET YDF CONSTANTS", 1, CONSTDEF_FUNC, 174, 3, 0, 7, 0, 2, 0, -1},
        {"GET YDF DATA", 1, DATADEF_FUNC, 175, 4, 0, 8, 0, 2, 0, -1},
        {"GET YDF LOOKUPS", 1, LOOKUPDEF_FUNC, 176, 4, 0, 9, 0, 2, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        entry_bytes e;
        ASSERT_EQ(add_builtin_name(nullptr, c.name, e.b), c.result);
        EXPECT_EQ(e.b[84], c.type);
        EXPECT_EQ(e.u32(40), static_cast<uint32_t>(c.code));
        EXPECT_EQ(e.u32(44), pattern);  // only the low word of first_slot
        EXPECT_EQ(e.u32(24), static_cast<uint32_t>(c.arg_count));
        EXPECT_EQ(static_cast<int32_t>(e.u32(60)), c.extra);
        EXPECT_EQ(e.i16(68), c.kind);
        EXPECT_EQ(e.i16(70), c.restriction);
        EXPECT_EQ(e.u32(20), static_cast<uint32_t>(c.form_low));
        EXPECT_EQ(e.u32(56), static_cast<uint32_t>(c.form_high));
        EXPECT_EQ(e.u32(28), c.units < 0 ? pattern : static_cast<uint32_t>(c.units));
        EXPECT_EQ(e.u32(0), pattern);  // the name and other fields stay as they were
        EXPECT_EQ(e.u32(4), pattern);
    }
}

TEST_F(BuiltinTable, LibraryMacroFunction)
{
    std::vector<uint8_t> model_block(272, 0);
    tag_hblk_head *slot = reinterpret_cast<tag_hblk_head *>(model_block.data());
    tag_hblk_head **model = &slot;

    entry_bytes e;
    e.set_u32(4, 0);     // no equation yet
    e.b[80] = 0x01;      // flags 0x0001: kept
    e.b[81] = 0x00;
    EXPECT_EQ(add_builtin_name(model, "smooth", e.b), 2);
    EXPECT_EQ(e.b[84], MACRO);
    EXPECT_EQ(e.u32(40), 8u);                 // library macro number
    EXPECT_EQ(e.b[80] | e.b[81] << 8, 0x4001);
    EXPECT_EQ(model_block[263], 2);           // the library macro must be loaded
    EXPECT_EQ(e.u32(24), pattern);            // no function fields for a macro

    model_block[263] = 0;
    entry_bytes defined;
    defined.set_u32(4, 17);  // already has an equation
    EXPECT_EQ(add_builtin_name(model, "DELAY3I", defined.b), 2);
    EXPECT_EQ(defined.u32(40), 3u);
    EXPECT_EQ(model_block[263], 0);

    EXPECT_EQ(add_builtin_name(model, "SMOOTH", nullptr), 2);  // no entry: result only
    EXPECT_EQ(model_block[263], 0);
}

TEST_F(BuiltinTable, RecopyReplacesTheRunTimeCopy)
{
    copy_function_table(0);
    EXPECT_EQ(GV.function_count, n_function_rows);
    EXPECT_EQ(function_table_find("ZIDZ"), n_function_rows - 1);
    EXPECT_EQ(function_table_find(":IMPLIES:"), 0);
}

// Names that are no built-in's are turned away before the search by what each thread
// made of the function table: once told the table changed, a name new in it is found.
// Gives the last built-in of the run-time table a new name, as a language file can, and
// gives back its name before.
namespace {
const char *rename_last_builtin(const char *name) { return rename_builtin(GV.function_count - 1, name); }
}  // namespace

TEST_F(BuiltinTable, ChangedTableIsSearchedOnceTheChangeIsTold)
{
    EXPECT_EQ(function_table_find("zzz_later"), -1);
    const char *last = rename_last_builtin("ZZZ LATER");  // still sorted last
    forget_builtin_filters();
    EXPECT_EQ(function_table_find("zzz_later"), GV.function_count - 1);
    EXPECT_EQ(function_table_find("Zzz Later"), GV.function_count - 1);
    EXPECT_TRUE(tag_may_match("Zzz Later"));
    EXPECT_EQ(function_table_find(last), -1);
    copy_function_table(0);
    EXPECT_EQ(function_table_find("zzz later"), -1);
    EXPECT_EQ(function_table_find(last), n_function_rows - 1);
}

// Each thread keeps its own refusals: one made before the change is made anew after it.
TEST_F(BuiltinTable, AThreadsRefusalsFollowAChangeToldOnAnother)
{
    std::promise<void> looked, changed;
    int before = 0, after = 0;
    std::thread worker([&] {
        before = function_table_find("zzz later");
        looked.set_value();
        changed.get_future().wait();
        after = function_table_find("zzz later");
    });
    looked.get_future().wait();
    const char *last = rename_last_builtin("ZZZ LATER");  // still sorted last
    forget_builtin_filters();
    changed.set_value();
    worker.join();
    rename_last_builtin(last);
    forget_builtin_filters();
    EXPECT_EQ(before, -1);
    EXPECT_EQ(after, GV.function_count - 1);
}

// A language's sort table may weigh a character as the end of a name; the search then
// takes a name that goes on past a built-in's by that character for the built-in. The quick
// refusal must not turn such a name away.
TEST_F(BuiltinTable, NameFoundByTheSearchIsNotRefusedUnderAnyWeights)
{
    std::vector<uint16_t> weights(sort_weight_table, sort_weight_table + char_table_entries);
    weights['#'] = weights[0];
    const uint16_t *kept = sort_weight_table;
    sort_weight_table = weights.data();
    forget_builtin_filters();
    const bool equal_to_the_end = compare_names_blanks("ZIDZ#", "ZIDZ") == 0;
    const int found = function_table_find("ZIDZ#");
    const bool tag_kept = tag_may_match("ZIDZ#");
    sort_weight_table = kept;
    forget_builtin_filters();
    ASSERT_TRUE(equal_to_the_end);
    EXPECT_EQ(found, n_function_rows - 1);
    EXPECT_TRUE(tag_kept);
    EXPECT_EQ(function_table_find("ZIDZ#"), -1);
}

TEST(KeywordTexts, FilledForEveryCode)
{
    EXPECT_EQ(init_keyword_texts(), 1);
    for (int code = 0; code < 255; code++) ASSERT_NE(GV.keyword_texts[code], nullptr) << code;
    EXPECT_STREQ(GV.keyword_texts[NOT], ":NOT:");
    EXPECT_STREQ(GV.keyword_texts[COMMA], ",");
    EXPECT_STREQ(GV.keyword_texts[EOL_TOKEN], "\n");
    EXPECT_STREQ(GV.keyword_texts[0], "");
    EXPECT_STREQ(GV.keyword_texts[NAME], "");
}

TEST(BuiltinNames, NamesMarkersAndFilterRows)
{
    init_builtin_names();
    EXPECT_STREQ(GV.time_name, "Time");
    EXPECT_STREQ(GV.time_step_name, "TIME STEP");
    EXPECT_STREQ(GV.max_threads_name, "MAX THREADS");
    EXPECT_STREQ(GV.sketch_view_marker, "\\\\\\---///");
    EXPECT_EQ(std::strncmp(GV.sketch_begin_marker, GV.sketch_view_marker, 9), 0);
    const unsigned char end_marker[] = {0x3A, 0x4C, 0x7F, 0x3C, 0x25, 0x5E, 0x45, 0x21, 0x40, 0};
    EXPECT_EQ(std::memcmp(GV.sketch_end_marker, end_marker, sizeof end_marker), 0);

    EXPECT_EQ(GV.time_step_comment, GetResourceString(msg_time_step_comment));
    EXPECT_EQ(GV.final_time_comment, GetResourceString(msg_final_time_comment));

    const int codes[n_type_filters] = {-1, 8, 17, 5, 22, 23, 26, 138, 132, 29, 28, 15, 19, 131, 27, -2, -3, -4};
    const int labels[n_type_filters] = {2211, 371, 368, 377, 370, 369, 372, 2515, 3842,
                                        3843, 3844, 381, 2095, 3845, 380, 3846, 2514, 3847};
    for (int i = 0; i < n_type_filters; i++) {
        EXPECT_EQ(type_filters[i].code, codes[i]) << i;
        EXPECT_EQ(type_filters[i].label, GetResourceString(labels[i])) << i;
    }
}
