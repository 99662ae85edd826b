// The units checker: units of expressions and built-in calls in ordinary and strict mode,
// the check of one equation (levels, delays, the equation editor's inferred units), and the
// whole-model check with its report and closing message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/model/units_check.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Each test gets a model of its own: SetUp creates it and makes it current, and TearDown detaches
// and frees it. The table tests call TearDown and SetUp by hand for each row, so both must stay
// fit to run many times in one test; as the framework runs SetUp before the first row and TearDown
// after the last, the pairs stay balanced.
class UnitsCheck : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    model_test::units_modes_at_rest units_modes;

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
        // Drops whatever is already waiting, so that a later take_delivered_messages returns only
        // what the test itself caused.
        take_delivered_messages();
    }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        // The model is detached before it is freed, so the engine is not left holding a pointer to
        // freed memory.
        engine_test::use_model(nullptr);
        free_model(model, 0);
        model_test::clear_messages();
    }

    // Parses the lines (whole items) with the four control variables in time_unit.
    bool load(std::vector<std::string> text, const char *time_unit = "Day")
    {
        model_test::add_control_lines(text, "10", "TIME STEP", time_unit);
        return loaded(model_test::parse_lines(model, std::move(text)));
    }
    bool load_file(const char *name) { return loaded(model_test::parse_testdata_model(model, name)); }
    static bool loaded(int parsed)
    {
        // The parse has already run by now, since it is the argument of this call. Its messages
        // are thrown away, and a failed parse shows only as false, which the callers turn into a
        // failed ASSERT_TRUE.
        model_test::clear_messages();
        return parsed == 0;
    }
    uint32_t sym(const char *name) { return model_test::find_name(model, name); }

    struct tag_outcome {
        // Also "?" after every check made with compare, because then no units are asked for. Tests
        // that compare look at agrees and report instead.
        std::string units;   // the inferred units, "?" when undetermined or wrong
        int agrees;          // check_equation_units' result
        std::string report;  // what the checker wrote
    };
    // Checks the first equation of var as the equation editor does (inferred units out)
    // or, with compare, against the declared units.
    tag_outcome check_var(const char *var, bool compare = false)
    {
        // Declared ahead of the redirection, so it outlives both the check and the reading of the
        // captured lines in the return statement.
        output_channel_keeper channel;
        set_output_destination(256, 500, 1, output_to_memory, nullptr, nullptr);
        // Stays null when compare is set or when the checker infers nothing, and the return
        // statement turns null into "?".
        tag_units_value *out = nullptr;
        // The third argument picks the mode: an address asks for the inferred units, a null
        // pointer asks for the comparison with the declared ones.
        int agrees = check_equation_units(model, sym_entry(model, sym(var))->first_equation, compare ? nullptr : &out, 0);
        return {out ? units_text_of_equation(model, out) : "?", agrees, join_lines(0)};
    }

    // Whether the report holds message number's text, its placeholders matching anything.
    static bool holds(const std::string &report, int number)
    {
        std::string pattern;
        for (const char *p = GetResourceString(number); *p; p++) {
            // Only the two-character forms %d and %s become wildcards; a form with a width, such
            // as %5d, would be matched literally. For example "%d in %s." becomes ".* in .*\.",
            // and since a dot does not match a line break, the text put in for a placeholder must
            // stay on one line.
            if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
                pattern += ".*";
                p++;
            } else {
                // Message texts hold ordinary punctuation such as brackets and full stops, which
                // would otherwise act as regex operators.
                if (std::strchr("\\^$.|?*+()[]{}", *p)) pattern += '\\';
                pattern += *p;
            }
        }
        // Searches anywhere in the report, so an empty message text would match every report;
        // messages_in therefore tests for empty texts before it calls this.
        return std::regex_search(report, std::regex(pattern));
    }
    // The numbered messages (not the prefixes of units lines) that the report holds; 1680
    // reads as 1713, whose text it shares.
    static std::vector<int> messages_in(const std::string &report)
    {
        std::vector<int> found;
        // Numbers are collected in ascending order and each at most once, so the expected lists in
        // the tables must be ascending too, and a message written twice looks the same as one
        // written once.
        for (int n = 1676; n <= 1729; n++)
            if (*GetResourceString(n) && n != 1679 && n != 1680 && n != 1689 && n != 1692 && n != 1695 && n != 1727 &&
                holds(report, n))
                found.push_back(n);
        if (holds(report, 2568)) found.push_back(2568);
        return found;
    }
};

// Each row: the equations (the checked variable y first), the units inferred for y and
// the messages written. Ordinary mode.
TEST_F(UnitsCheck, UnitsOfExpressionsAndCalls)
{
    // The powers show the arithmetic: meter/second squared is meter*meter/(second*second), and
    // meter*meter to the 0.5 is meter, while meter to the 0.5 has no whole exponent and gives
    // message 1681. In row 16 a slope of dollar/Day over a time in Day gives dollar.
    const struct {
        int row;
        std::vector<std::string> lines;
        // "1" stands for dimensionless and "?" for undetermined or wrong. The messages tell the
        // last two apart: row 11 is "?" with none, because u has no units, and row 9 is "?" with
        // 1698, because meter and dollar cannot be added.
        const char *units;
        // The whole list is compared, so an extra message fails a row just as a missing one does.
        std::vector<int> messages;
    } cases[] = {
        {1, {"y = x + 1 ~ dollar ~|", "x = 1 ~ dollar ~|"}, "dollar", {}},
        {2, {"y = x / x ~ dollar ~|", "x = 1 ~ dollar ~|"}, "1", {}},
        {3, {"y = x ^ 2 ~~|", "x = 1 ~ meter/second ~|"}, "meter*meter/(second*second)", {}},
        {4, {"y = x ^ 0.5 ~~|", "x = 1 ~ meter*meter ~|"}, "meter", {}},
        {5, {"y = x ^ 0.5 ~~|", "x = 1 ~ meter ~|"}, "?", {1681}},
        {6, {"y = x ^ 1.5 ~~|", "x = 1 ~ meter ~|"}, "?", {1682}},
        {7, {"y = 2 ^ z ~~|", "z = 1 ~ dmnl ~|"}, "1", {}},
        {8, {"y = x ^ z ~~|", "x = 1 ~ meter ~|", "z = 1 ~ dmnl ~|"}, "?", {1700}},
        {9, {"y = x + z ~~|", "x = 1 ~ meter ~|", "z = 1 ~ dollar ~|"}, "?", {1698}},
        // comparisons and logic give dimensionless; an unknown operand gives nothing
        {10, {"y = IF THEN ELSE(x > x :AND: x = x, x, 0) ~~|", "x = 1 ~ dollar ~|"}, "dollar", {}},
        {11, {"y = x * u ~~|", "x = 1 ~ dollar ~|", "u = 1 ~~|"}, "?", {}},
        // a lookup called with years warns, and gives its own units
        {12, {"y = t(Time) ~~|", "t((0,0),(1,1)) ~ widget ~|"}, "widget", {1697}},
        {13, {"y = MAX(x, 0) ~~|", "x = 1 ~ dollar ~|"}, "dollar", {}},
        {14, {"y = IF THEN ELSE(c, x, x) ~~|", "c = 1 ~ meter ~|", "x = 1 ~ dollar ~|"}, "dollar", {}},
        {15, {"y = RAMP(2, 5, 10) ~~|"}, "1", {}},
        {16, {"y = RAMP(s, 5, 10) ~~|", "s = 1 ~ dollar/Day ~|"}, "dollar", {}},
        {17, {"y = RANDOM NORMAL(0, 10, m, 1, 7) ~~|", "m = 1 ~ dollar ~|"}, "dollar", {}},
        // a wrong seed is reported, yet the call keeps min's units (so adding dollars fails)
        {18, {"y = RANDOM UNIFORM(mn, mx, s) + s ~~|", "mn = 1 ~ widget ~|", "mx = 2 ~ widget ~|", "s = 3 ~ dollar ~|"},
         "?", {1678, 1698}},
        {19, {"y = SQRT(x) ~~|", "x = 1 ~ meter ~|"}, "?", {1681, 1706}},
        {20, {"y = XIDZ(a, b, c) ~~|", "a = 1 ~ meter ~|", "b = 1 ~ second ~|", "c = 1 ~ meter/second ~|"},
         "meter/second", {}},
        {21, {"y = STEP(h, w) ~~|", "h = 1 ~ widget ~|", "w = 1 ~ widget ~|"}, "?", {1713}},
        {22, {"y = EXCELDATESERIAL(a, b, c) ~~|", "a = 1 ~ Year ~|", "b = 1 ~ Month ~|", "c = 1 ~ Day ~|"}, "Day",
         {}},
        {23, {"y = LN(x) ~~|", "x = 1 ~ meter ~|"}, "?", {1678}},
        {24, {"y = PULSE(s, w) ~~|", "s = 1 ~ Day ~|", "w = 1 ~ meter ~|"}, "?", {1708}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // A fresh model for each row lets the rows reuse names such as x and y without clashing.
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        tag_outcome o = check_var("y");
        EXPECT_EQ(o.units, c.units) << o.report;
        EXPECT_EQ(messages_in(o.report), c.messages) << o.report;
        // Runs after the comparisons; the outcome holds its own string copies and does not depend
        // on scratch memory.
        scratch_free_all();
    }
}

TEST_F(UnitsCheck, DateSerialExplainsEachWrongArgument)
{
    // The arguments should be Year, Month and Day. Here a and c are right and b is in Day, so just
    // one explanation is expected.
    ASSERT_TRUE(load({"y = EXCELDATESERIAL(a, b, c) ~~|", "a = 1 ~ Year ~|", "b = 1 ~ Day ~|", "c = 1 ~ Day ~|"}));
    tag_outcome o = check_var("y");
    EXPECT_NE(o.report.find("One (or more) of the arguments to EXCELDATESERIAL are incorrect"), std::string::npos);
    // only the month argument is explained
    EXPECT_NE(o.report.find("   b"), std::string::npos) << o.report;
    EXPECT_EQ(o.report.find("   a"), std::string::npos) << o.report;
    EXPECT_NE(o.report.find("\nHas units : Day\n"), std::string::npos) << o.report;
    EXPECT_NE(o.report.find("but should have units :  Month"), std::string::npos) << o.report;
}

TEST_F(UnitsCheck, StrictModeLetsNoNumberMatchUnits)
{
    // Rows 1 to 4 repeat equations that pass without a message in the ordinary table. There x + 1
    // with x in dollar is dollar; here the bare 1 no longer fits and 1698 is written.
    const struct {
        int row;
        std::vector<std::string> lines;
        std::vector<int> messages;
    } cases[] = {
        {1, {"y = x + 1 ~ dollar ~|", "x = 1 ~ dollar ~|"}, {1698}},
        {2, {"y = MAX(x, 0) ~~|", "x = 1 ~ dollar ~|"}, {1707}},
        {3, {"y = IF THEN ELSE(c, x, x) ~~|", "c = 1 ~ meter ~|", "x = 1 ~ dollar ~|"}, {1709}},
        {4, {"y = RANDOM NORMAL(0, 10, m, 1, 7) ~~|", "m = 1 ~ dollar ~|"}, {1705}},
        {5, {"y = RANDOM NORMAL(a, b, 1, 1, 7) ~~|", "a = 1 ~ widget ~|", "b = 1 ~ dollar ~|"}, {1704}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        // The option is kept in the model, which is new for each row, so it has to be set again
        // after each load and before the check.
        model_head(model)->model_options |= model_option_strict_units;
        tag_outcome o = check_var("y");
        EXPECT_EQ(messages_in(o.report), c.messages) << o.report;
        EXPECT_EQ(o.units, "?");
        scratch_free_all();
    }
}

// Levels, delays and queues are checked as whole right sides; Day is the time unit.
TEST_F(UnitsCheck, LevelsDelaysAndQueues)
{
    // A level's rate times the time unit must give the level's units: in row 1 widget/Day times
    // Day is widget, which agrees. In row 3 the rate is plain widget, so the product is widget*Day
    // and 1722 is written. Row 2 has a good rate but an initial value in Day, which gives 1719
    // instead.
    const struct {
        int row;
        std::vector<std::string> lines;
        int agrees;
        std::vector<int> messages;
    } cases[] = {
        {1, {"x = INTEG(r, x0) ~ widget ~|", "r = 1 ~ widget/Day ~|", "x0 = 1 ~ widget ~|"}, 1, {}},
        {2, {"x = INTEG(r, x0) ~ widget ~|", "r = 1 ~ widget/Day ~|", "x0 = 1 ~ Day ~|"}, 0, {1719}},
        {3, {"x = INTEG(r, 0) ~ widget ~|", "r = 1 ~ widget ~|"}, 0, {1722}},
        {4, {"x = QUEUE FIFO(i, o, 0, t, a) ~ widget ~|", "i = 1 ~ widget/Day ~|", "o = 1 ~ widget/Day ~|",
             "t = 1 ~ widget ~|", "a = 1 ~ Day ~|"},
         1, {}},
        {5, {"x = DELAY FIXED(i, d, 0) ~ widget ~|", "i = 1 ~ widget ~|", "d = 1 ~ widget ~|"}, 0, {1688}},
        {6, {"x = DELAY FIXED(i, d, w) ~ widget ~|", "i = 1 ~ widget ~|", "d = 1 ~ Day ~|", "w = 1 ~ meter ~|"},
         0, {1691}},
        {7, {"x = SAMPLE IF TRUE(Time > 1, i, w) ~ widget ~|", "i = 1 ~ widget ~|", "w = 1 ~ meter ~|"}, 0, {1718}},
        {8, {"x = DEPRECIATE STRAIGHTLINE(i, d, 1, s) ~ dollar ~|", "i = 1 ~ dollar ~|", "d = 1 ~ Day ~|",
             "s = 1 ~ dollar ~|"},
         1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(c.lines));
        tag_outcome o = check_var("x", true);
        EXPECT_EQ(o.agrees, c.agrees) << o.report;
        EXPECT_EQ(messages_in(o.report), c.messages) << o.report;
        scratch_free_all();
    }
}

TEST_F(UnitsCheck, EditorGetsInferredUnitsWithoutADisagreementMessage)
{
    // dollar times 1/Year is dollar/Year, which is not the declared widget. The disagreement shows
    // in agrees alone, and the report stays empty.
    ASSERT_TRUE(load({"y = a * b ~ widget ~|", "a = 1 ~ dollar ~|", "b = 1 ~ 1/Year ~|"}));
    tag_outcome o = check_var("y");
    EXPECT_EQ(o.units, "dollar/Year");
    EXPECT_EQ(o.agrees, 0);
    EXPECT_EQ(o.report, "");
}

TEST_F(UnitsCheck, TimeStepWithoutUnitsMakesTimeArgumentsDimensionless)
{
    ASSERT_TRUE(load({"y = STEP(1, 5) ~~|", "z = STEP(1, w) ~~|", "w = 1 ~ Day ~|"}, ""));
    // Both equations are in one model: y's plain step time passes, while z's step time w carries
    // Day and draws 1713.
    EXPECT_EQ(check_var("y").units, "1");
    EXPECT_EQ(messages_in(check_var("z").report), std::vector<int>{1713});
}

// The whole-model check of a checked model, its report written to a file.
class UnitsModelCheck : public UnitsCheck {
protected:
    // Prepares the model, runs the units check with its report going to a temporary file, and
    // returns that file's text. The problem count goes out through count, and the messages
    // delivered by the check are left for the caller to take.
    std::string run(int *count)
    {
        cache_builtin_symbols(model);
        check_model(model, 1, 1);
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_EQ(message_count(msg_error), 0);
        // Clears what check_model delivered, so the last message a test sees comes from the units
        // check.
        take_delivered_messages();
        output_channel_keeper channel;
        FILE *file = std::tmpfile();
        set_units_report_target(output_to_file, nullptr, file);
        *count = check_units(model, nullptr);
        // The target is moved off the file before fclose, so no later report can write to a closed
        // stream.
        set_units_report_target(output_to_text_window_2, nullptr, nullptr);
        std::string text;
        // Returns to the start, and also provides the repositioning that C requires between
        // writing a stream and reading it.
        std::rewind(file);
        // c is an int so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
};

TEST_F(UnitsModelCheck, OneVariableWithoutUnitsIsOneErrorLine)
{
    ASSERT_TRUE(load_file("units_missing.mdl"));
    int count = 0;
    std::string report = run(&count);
    EXPECT_EQ(count, 1);
    char line[200];
    std::snprintf(line, sizeof line, GetResourceString(msg_units_missing), "rate");
    EXPECT_NE(report.find(line), std::string::npos) << report;
    EXPECT_NE(report.find(GetResourceString(msg_units_error)), std::string::npos) << report;
    std::vector<tag_delivered_message> shown = take_delivered_messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, msg_box_error);
    // A position of 0 means the box text begins with this sentence; more text may follow it.
    EXPECT_EQ(shown.back().text.find("The units check found 1 problem - see the units report"), 0u)
        << shown.back().text;
}

TEST_F(UnitsModelCheck, CleanModelEndsWithAMessageBoxOrAReportLine)
{
    ASSERT_TRUE(load_file("units_clean.mdl"));
    // Starts at -1, so the 0 expected below can only have been written by the check.
    int count = -1;
    EXPECT_EQ(run(&count), "");
    EXPECT_EQ(count, 0);
    std::vector<tag_delivered_message> shown = take_delivered_messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, msg_box_info);
    EXPECT_EQ(shown.back().text.find(GetResourceString(msg_units_clean)), 0u);

    // In embedded mode the closing line goes into the report and no message box is delivered. The
    // mode is set outside the model, so it is switched back before the expectations.
    set_units_check_embedded(1);
    std::string report = run(&count);
    set_units_check_embedded(0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(report.find(GetResourceString(msg_units_clean)), std::string::npos);
    EXPECT_TRUE(take_delivered_messages().empty());
}

// A check with a report window of its own (the analysis tool's) opens it with its first
// line: a clean model gets its message box and no empty window, a model with a problem one
// window with the report in it.
TEST_F(UnitsModelCheck, TheReportWindowComesWithTheFirstLine)
{
    // Static because the two functions below must be lambdas without captures to serve as plain
    // function pointers; such lambdas can still use static locals.
    static int opened;
    static std::string written;
    // Only its address matters: it is the handle the fake window hands out and expects back.
    static char window_token;
    // Starts as a copy of the current services, so only the two window functions differ.
    tag_gui_services gui = gui_services;
    gui.open_text_window = [](const char *title, int, int, int, int, int, const char *) -> void * {
        EXPECT_STREQ(title, "Units Check");
        opened++;
        return &window_token;
    };
    gui.textwin_write = [](int, void *window, int, int, const char *text) {
        EXPECT_EQ(window, &window_token);
        written += text ? text : "";
        return static_cast<int>(text ? strlen(text) : 0);
    };
    services_scope<tag_gui_services> scope(gui);
    struct row {
        const char *file;
        int windows;
    } rows[] = {{"units_clean.mdl", 0}, {"units_missing.mdl", 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.file);
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        engine_test::use_model(model);
        ASSERT_TRUE(load_file(r.file));
        // The statics keep their values from row to row, so both are reset before each check.
        opened = 0;
        written.clear();
        cache_builtin_symbols(model);
        check_model(model, 1, 1);
        take_delivered_messages();
        int count;
        {
            output_channel_keeper channel;
            // The title is set just for this one check and cleared again while the channel keeper
            // is still alive.
            set_units_report_window_title("Units Check");
            count = check_units(model, nullptr);
            set_units_report_window_title(nullptr);
        }
        EXPECT_EQ(opened, r.windows);
        // Ties the window to the result: a window is opened exactly when the count is above zero.
        EXPECT_EQ(count > 0, r.windows > 0);
        if (r.windows) {
            EXPECT_NE(written.find(GetResourceString(msg_units_error)), std::string::npos) << written;
        }
        std::vector<tag_delivered_message> shown = take_delivered_messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().kind, r.windows ? msg_box_error : msg_box_info);
    }
}

TEST_F(UnitsModelCheck, DisagreementListsTheEquationAndItsVariables)
{
    ASSERT_TRUE(load_file("units_mismatch.mdl"));
    int count = 0;
    std::string report = run(&count);
    EXPECT_EQ(count, 1);
    // dollar/widget times widget/Week is dollar/Week, against the declared dollar. The line break
    // after revenue's dollar matters: without it a listing of dollar/Week would match as well.
    for (const char *part : {"***********************************************\n", GetResourceString(msg_units_error_in),
                             GetResourceString(msg_units_problem_lead), GetResourceString(msg_units_declared), "sales  -->  widget/Week",
                             "price  -->  dollar/widget", "revenue  -->  dollar\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    // the right side's units as inferred
    EXPECT_NE(report.find("dollar/Week"), std::string::npos) << report;
}

}  // namespace
