// The lines of the function list by category, on the engine's built-in table and a model's
// own lookups.
#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/function_list.h"
#include "engine/model/model_check.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"

namespace {

// Starts from an empty list, so the result holds just what one call appends. The model may be null
// for categories filled from the built-in table.
std::vector<std::string> lines_of(int code, model_hnd model)
{
    std::vector<std::string> lines;
    append_function_lines(lines, code, model);
    return lines;
}

// Compares whole lines with case and trailing blanks, so a change in the separators counts as a
// missing line.
bool has(const std::vector<std::string> &lines, const std::string &line)
{
    for (const std::string &held : lines)
        if (held == line) return true;
    return false;
}

// Every line of the category as names: the text before " (" when there is one.
std::vector<std::string> names_of(const std::vector<std::string> &lines)
{
    std::vector<std::string> names;
    // Where " (" is missing, find gives npos and substr keeps the whole line, so a condition
    // listed by name alone passes through unchanged. "DELAY1 ( {in} , {dtime} ) " becomes
    // "DELAY1".
    for (const std::string &line : lines) names.push_back(line.substr(0, line.find(" (")));
    return names;
}

class FunctionList : public testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
};

TEST_F(FunctionList, CommonlyUsedCategoryListsTheFlaggedFunctions)
{
    std::vector<std::string> expected = {
        "ABS", "DELAY FIXED", "DELAY1", "DELAY1I", "DELAY3", "DELAY3I", "EXP", "IF THEN ELSE", "INTEGER", "LN",
        "MAX", "MIN", "MODULO", "PULSE", "PULSE TRAIN", "RAMP", "RANDOM NORMAL", "RANDOM PINK NOISE",
        "RANDOM UNIFORM", "REINITIAL", "SIN", "SMOOTH", "SMOOTH3", "SMOOTH3I", "SMOOTHI", "SQRT", "STEP", "XIDZ",
        "ZIDZ"};
    // Vector equality checks order as well as content. The order is by character code: a blank
    // comes before a digit and a digit before a letter, so "DELAY FIXED" precedes "DELAY1" and
    // "SMOOTH3I" precedes "SMOOTHI".
    EXPECT_EQ(names_of(lines_of(function_category_codes[0], nullptr)), expected);
}

TEST_F(FunctionList, LinesJoinNameAndTemplateExceptForConditionsAndData)
{
    std::vector<std::string> macros = lines_of(3, nullptr);
    EXPECT_TRUE(has(macros, "DELAY1 ( {in} , {dtime} ) ")) << "name, \" (\", template, \") \" with nothing between";
    std::vector<std::string> every = lines_of(255, nullptr);
    EXPECT_TRUE(has(every, "RANDOM 0 1 () ")) << "no template: nothing between the parentheses";
    EXPECT_TRUE(has(every, ":IMPLIES: () ")) << "in the every-function category the parentheses follow the code";
    // A line already held is not added twice, so this count also needs the table's rows to give
    // lines that all differ.
    EXPECT_EQ(every.size(), static_cast<size_t>(n_function_rows));

    // present may be a full line or a bare name, while absent is matched as a full line only. In
    // row 1 the bare name is found whether or not parentheses follow it, so it is the absent text
    // that proves they are left out.
    struct row {
        int n;
        int code;
        const char *present;
        const char *absent;
    } rows[] = {
        {1, 6, ":IMPLIES:", ":IMPLIES: () "},          // conditions by name alone
        {2, 6, "TIME TRANSITION", "PQV STEP ( {basis} , {mult} {,start{,duration}} ) "},
        {3, 8, "GET XLS DATA", "GET XLS DATA ( {'file'} , {'tab'} , {'time_row_or_col'} , {'cell'} ) "},
        {4, 1, "SHIFT IF TRUE ( {vector} , {cond} , {nelm} , {accum} , {incoming} ) ", "INTEG ( {rate} , {init} ) "},
        {5, 3, "TREND ( {input} , {avgtime} , {initrend} ) ", "ABS ( {x} ) "},
        {6, 14, "EXCELDATESERIAL ( {year} , {month} , {day} ) ", "ABS ( {x} ) "},  // no index picks it
    };
    for (const row &r : rows) {
        std::vector<std::string> got = lines_of(r.code, nullptr);
        // An empty list would satisfy the check for the absent line by itself.
        EXPECT_FALSE(got.empty()) << "row " << r.n;
        EXPECT_TRUE(has(got, r.present) || has(names_of(got), r.present)) << "row " << r.n << ": " << r.present;
        EXPECT_FALSE(has(got, r.absent)) << "row " << r.n << ": " << r.absent;
    }
    EXPECT_TRUE(lines_of(2, nullptr).empty()) << "a code outside the table lists nothing";
    EXPECT_TRUE(lines_of(7, nullptr).empty());
}

TEST_F(FunctionList, DelaysCategoryHoldsDelayMemoryAndQueueFunctions)
{
    std::vector<std::string> names = names_of(lines_of(function_category_codes[4], nullptr));
    for (const char *name : {"DELAY BATCH", "DELAY FIXED", "DEPRECIATE STRAIGHTLINE", "NET PRESENT VALUE", "SMOOTH N",
                             "QUEUE FIFO", "QUEUE AGE OLDEST", "QUEUE ATTRIB QUANTITY"})
        EXPECT_TRUE(has(names, name)) << name;
    EXPECT_FALSE(has(names, "DELAY1")) << "a library macro is no delay of kind -2";
    // The exact count, 13 + 8 = 21, catches an extra function that the name checks above would let
    // through.
    EXPECT_EQ(names.size(), 21u) << "13 of kinds -2 and -3, and 8 more QUEUE functions";
}

TEST_F(FunctionList, LookupsCategoryListsTheModelsLiveLookupsOnce)
{
    model_hnd model = new_model(nullptr, 0, 0);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model_test::parse_lines(model, {"demand curve((0,0),(1,1)) ~~|", "\"price, table\"((0,1),(2,3)) ~~|",
                                              "old table((0,0),(1,1)) ~~|",
                                              "sales = demand curve(Time) + \"price, table\"(1) + old table(2) ~~|"}),
              0);
    check_model(model, 0, 1);  // the check gives the lookups their type
    // Set after the check, so the symbol already has its lookup type and only the flag can keep it
    // out of the list.
    sym_entry(model, model_test::find_name(model, "old table"))->flags |= sym_flag_delete;
    std::vector<std::string> got = lines_of(5, model);
    // A quote character sorts before "d", so ordering the finished lines would put "price, table"
    // first. The expected order follows the name without its quotes.
    EXPECT_EQ(got, (std::vector<std::string>{"demand curve ( {x} ) ", "\"price, table\" ( {x} ) "}))
        << "sorted by name, a deleted lookup left out, a name that needs quotes keeps them";

    std::vector<std::string> lines;
    append_function_lines(lines, 5, model);
    append_function_lines(lines, 5, model);
    lines.push_back("x");
    // The added "x" is now the last line, so the two lookups must be found further up the list.
    // The total stays 2 + 1 = 3.
    append_function_lines(lines, 5, model);
    EXPECT_EQ(lines.size(), 3u) << "a line already held is not added again";

    EXPECT_TRUE(lines_of(5, nullptr).empty()) << "no model: no lookups";
    free_model(model, 0);
}

TEST_F(FunctionList, LinesAlreadyHeldAreComparedWithoutCase)
{
    // Differs from the table's line in the case of both the name and the argument.
    std::vector<std::string> lines = {"abs ( {X} ) "};
    append_function_lines(lines, 1, nullptr);
    int abs_lines = 0;
    for (const std::string &line : lines)
        if (strncasecmp(line.c_str(), "ABS (", 5) == 0) abs_lines++;
    // The five characters compared include the blank and the parenthesis, so a longer name that
    // begins with ABS is not counted.
    EXPECT_EQ(abs_lines, 1);
}

}  // namespace
