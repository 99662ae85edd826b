// One small XMILE document per built-in function and form that the translation rewrites:
// the converted equation text, and the values of a run of the converted model (as the
// command-line driver makes it) against values worked out by hand. The documents give no
// integration method, so they also show that XMILE's default, Euler, is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "xmile_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
using xmile_test::document;
using xmile_test::run_values;

// TIME runs 0, 1, 2, 3, 4 with a time step of 1.
const char *const specs = "<sim_specs><start>0</start><stop>4</stop><dt>1</dt></sim_specs>\n";

class XmileBuiltins : public ::testing::Test {
public:
    void SetUp() override { take_delivered_messages(); }

    // Writes a document of the body in the folder and converts it; the converted path or "".
    std::string convert(const std::string &xml, const std::string &extra = "")
    {
        std::string path = folder.file("b.xmile");
        write_file(path, document(specs, xml, extra));
        char *converted = import_xmile_model(path.c_str());
        return converted ? converted : "";
    }

    temp_folder folder{"xmile_builtins"};
    files_test::keep_directory keep;
};

struct value_row {
    int n;
    const char *equation;  // of the auxiliary a
    const char *written;   // a line of the converted text
    std::vector<double> values;
    const char *others = "";  // further variables of the document
    const char *inside = "";  // further elements of a
};

// The model text with its line continuations taken out.
std::string unwrapped(std::string text)
{
    for (size_t at; (at = text.find("\\\n")) != std::string::npos;) text.erase(at, 2);
    return text;
}

void check_rows(XmileBuiltins *t, const std::vector<value_row> &rows)
{
    for (const value_row &r : rows) {
        std::string body = std::string("<aux name=\"a\"><eqn>") + r.equation + "</eqn>" + r.inside + "</aux>" + r.others;
        std::string converted = t->convert(body);
        ASSERT_FALSE(converted.empty()) << "row " << r.n;
        std::string text = unwrapped(read_file(converted));
        EXPECT_NE(text.find(r.written), std::string::npos) << "row " << r.n << "\n" << text;
        auto v = run_values(converted, {"a"});
        ASSERT_EQ(v.size(), 1u) << "row " << r.n << "\n" << text;
        // a constant may be saved once
        bool constant = std::adjacent_find(r.values.begin(), r.values.end(), std::not_equal_to<>()) == r.values.end();
        if (!constant || v[0].size() != 1) { ASSERT_EQ(v[0].size(), r.values.size()) << "row " << r.n << "\n" << text; }
        for (size_t i = 0; i < v[0].size(); i++)
            EXPECT_NEAR(v[0][i], r.values[i], 1e-5 * std::max(1.0, std::fabs(r.values[i])))
                << "row " << r.n << " at time " << i;
        take_delivered_messages();
    }
}

TEST_F(XmileBuiltins, NumberFunctionsRunToHandValues)
{
    check_rows(this, {
        {1, "INIT(TIME + 1)", "\"a\" = INITIAL ( TIME + 1 )", {1, 1, 1, 1, 1}},
        // inside a longer equation INITIAL moves into a helper of its own
        {2, "TIME - INIT(TIME + 1)", "\"a\" = TIME - \"a INIT 1\"", {-1, 0, 1, 2, 3}},
        // INT is the floor, also below 0
        {3, "INT(TIME * 0.75 - 1.5)", "INTEGER", {-2, -1, 0, 0, 1}},
        // the remainder takes the divisor's sign
        {4, "MOD(TIME - 2, 3)", "INTEGER", {1, 2, 0, 1, 2}},
        {5, "LOG10(10 ^ TIME)", "LOG ( 10 ^ TIME , 10 )", {0, 1, 2, 3, 4}},
        // infix MOD binds as * and / do, from the left, over a factor on its right
        {20, "TIME MOD 3", "INTEGER", {0, 1, 2, 0, 1}},
        {21, "1 + 2 * TIME MOD 3 * 10", "INTEGER", {1, 21, 11, 1, 21}},
        {22, "-TIME MOD 2 ^ 2 - (TIME + 1) mod -3 + max(TIME, 1) MOD 2", "INTEGER", {3, 5, 2, 4, 1}},
        {23, "IF TIME MOD 2 = 0 THEN 1 ELSE 0", "if then else", {1, 0, 1, 0, 1}},
        {24, "TIME MOD 3 MOD 2 + \"mod\"", "\"mod\"", {5, 6, 5, 5, 6}, "<aux name=\"mod\"><eqn>5</eqn></aux>"},
        {6, "ABS(TIME - 2)", "\"a\" = ABS(TIME - 2)", {2, 1, 0, 1, 2}},
        {7, "EXP(TIME * 0) + LN(EXP(TIME))", "EXP(TIME * 0) + LN(EXP(TIME))", {1, 2, 3, 4, 5}},
        {8, "SQRT(TIME * TIME * 4)", "SQRT", {0, 2, 4, 6, 8}},
        {9, "(SIN(PI / 2) - COS(PI) + TAN(PI / 4)) * TIME", "SIN(3.141592653589793 / 2)", {0, 3, 6, 9, 12}},
        {10, "ARCTAN(1) * 4 * TIME", "ARCTAN(1)", {0, M_PI, 2 * M_PI, 3 * M_PI, 4 * M_PI}},
        {11, "MIN(TIME, 2) + MAX(TIME, 2, 3)", "MIN(TIME, 2) + MAX ( TIME , MAX ( 2 , 3 ) )", {3, 4, 5, 5, 6}},
        {12, "STEP(5, 2)", "\"a\" = STEP(5, 2)", {0, 0, 5, 5, 5}},
        {13, "RAMP(2, 1)", "RAMP ( 2 , 1 , FINAL TIME )", {0, 0, 2, 4, 6}},
        {14, "RAMP(2, 1, 3)", "RAMP ( 2 , 1 , 3 )", {0, 0, 2, 4, 4}},
        {15, "STARTTIME + STOPTIME", "INITIAL TIME + FINAL TIME", {4, 4, 4, 4, 4}},
        // numbers as XMILE writes them
        {16, ".5 + -0.6777 * 1e1 + 2.5E-1", "\"a\" = .5 + -0.6777 * 1e1 + 2.5E-1", {-6.027, -6.027, -6.027, -6.027, -6.027}},
        {17, "SAFEDIV(TIME, TIME - 2) + SAFEDIV(1, 0, 7)", "ZIDZ", {7, 6, 7, 10, 9}},
        {18, "DT * 3 + STOPTIME - TIME", "\"a\" = TIME STEP * 3 + FINAL TIME - TIME", {7, 6, 5, 4, 3}},
        // as earlier exports wrote the settings
        {19, "TIME_STEP * 2 + FINAL_TIME - INITIAL_TIME", "\"a\" = TIME_STEP * 2", {6, 6, 6, 6, 6}},
    });
}

TEST_F(XmileBuiltins, SmoothsDelaysTrendAndForecastRunToHandValues)
{
    // the input 4 * TIME with a time step of 1: a first-order smooth or delay of time 2
    // closes half the gap each step; third-order ones of time 3 pass the input on one
    // stage per step
    check_rows(this, {
        {1, "SMTH1(TIME * 4, 2)", "\"a\" = SMOOTH ( TIME * 4 , 2 )", {0, 0, 2, 5, 8.5}},
        {2, "SMTH1(TIME * 4, 2, 6)", "SMOOTHI ( TIME * 4 , 2 , 6 )", {6, 3, 3.5, 5.75, 8.875}},
        {3, "SMTH3(TIME * 4, 3)", "SMOOTH3 ( TIME * 4 , 3 )", {0, 0, 0, 0, 4}},
        {4, "SMTH3(TIME * 4, 3, 6)", "SMOOTH3I ( TIME * 4 , 3 , 6 )", {6, 6, 6, 0, 4}},
        {5, "SMTHN(TIME * 4, 3, 3)", "\"a\" = SMOOTH N ( TIME * 4 , 3 , TIME * 4 , 3 )", {0, 0, 0, 0, 4}},
        {6, "1 + SMTHN(TIME * 4, 3, 3, 6)", "\"a SMTHN 1\" = SMOOTH N ( TIME * 4 , 3 , 6 , 3 )", {7, 7, 7, 1, 5}},
        {7, "DELAY1(TIME * 4, 2)", "DELAY1 ( TIME * 4 , 2 )", {0, 0, 2, 5, 8.5}},
        {8, "DELAY1(TIME * 4, 2, 6)", "DELAY1I ( TIME * 4 , 2 , 6 )", {6, 3, 3.5, 5.75, 8.875}},
        {9, "DELAY3(TIME * 4, 3)", "DELAY3 ( TIME * 4 , 3 )", {0, 0, 0, 0, 4}},
        {10, "DELAY3(TIME * 4, 3, 6)", "DELAY3I ( TIME * 4 , 3 , 6 )", {6, 6, 6, 0, 4}},
        {11, "DELAYN(TIME * 4, 3, 3)", "DELAY N ( TIME * 4 , 3 , TIME * 4 , 3 )", {0, 0, 0, 0, 4}},
        {12, "2 * DELAYN(TIME * 4, 3, 3, 6)", "\"a\" = 2 * \"a DELAYN 1\"", {12, 12, 12, 0, 8}},
        // a pure delay of a delay time that never changes: a number, a constant, a
        // setting, an initial value; without an initial value the input's first
        {16, "DELAY(TIME * 4, 2, 6)", "\"a\" = DELAY FIXED ( TIME * 4 , 2 , 6 )", {6, 6, 0, 4, 8}},
        {17, "DELAY(TIME * 4 + 1, d / 2)", "DELAY FIXED ( TIME * 4 + 1 , d / 2 , TIME * 4 + 1 )", {1, 1, 1, 5, 9},
         "<aux name=\"d\"><eqn>c * 2</eqn></aux><aux name=\"c\"><eqn>1.5</eqn></aux>"},
        {18, "DELAY(TIME, DT * 3, 1)", "DELAY FIXED ( TIME , TIME STEP * 3 , 1 )", {1, 1, 1, 0, 1}},
        {19, "1 + DELAY(TIME, INIT(TIME + 1), 7)", "\"a DELAY 2\" = DELAY FIXED ( TIME , \"a INIT 1\" , 7 )",
         {8, 1, 2, 3, 4}},
        // the input 4, 8, 12, 16, 20 averaged over 2
        {13, "TREND(TIME * 4 + 4, 2)", "TREND ( TIME * 4 + 4 , 2 , 0 )", {0, 0.5, 0.5, 7.0 / 18, 0.3}},
        {14, "FORCST(TIME * 4 + 4, 2, 3)", "FORECAST ( TIME * 4 + 4 , 2 , 3 )", {4, 20, 30, 16 * 13.0 / 6, 38}},
        {15, "FORCST(TIME * 4 + 4, 2, 3, 0.1)", "TREND ( TIME * 4 + 4 , 2 , 0.1 )",
         {5.2, 22.181818, 31.028571, 35.065421, 38.160535}},
    });
}

TEST_F(XmileBuiltins, PreviousPulseAndLogicRunToHandValues)
{
    check_rows(this, {
        {1, "PREVIOUS(TIME * 2, 5)", "\"a\" = DELAY FIXED ( TIME * 2 , TIME STEP , 5 )", {5, 0, 2, 4, 6}},
        // SELF is the variable itself, one step ago
        {2, "1 + PREVIOUS(SELF, 0)", "\"a PREVIOUS 1\" = DELAY FIXED ( \"a\" , TIME STEP , 0 )", {1, 2, 3, 4, 5}},
        // v in the step at first, then every interval; none or 0 is once
        {3, "PULSE(5, 2)", "( 5 ) * PULSE ( 2 , TIME STEP )", {0, 0, 5, 0, 0}},
        {4, "PULSE(5, 1, 2)", "PULSE TRAIN ( 1 , TIME STEP , 2 , FINAL TIME )", {0, 5, 0, 5, 0}},
        {5, "PULSE(5, 1, 0)", "PULSE", {0, 5, 0, 0, 0}},
        {6, "PULSE(5)", "PULSE ( INITIAL TIME , TIME STEP )", {5, 0, 0, 0, 0}},
        {7, "PULSE(5, 1, interval)", "PULSE TRAIN", {0, 5, 0, 0, 5}, "<aux name=\"interval\"><eqn>3</eqn></aux>"},
        {8, "IF TIME > 1 and not (TIME = 3) OR TIME = 0 THEN 1 ELSE 0", ":and: :not: (time = 3) :or:", {1, 0, 1, 0, 1}},
        // the operators outside IF THEN ELSE, inside another function's argument
        {9, "SAFEDIV(1, 1) * IF (TIME &gt; 1) AND (TIME &lt; 4) THEN TIME ELSE 0", ":and:", {0, 0, 2, 3, 0}},
        {10, "MAX(0, x)", "\"a\" = MAX(0, x)", {1, 0, 1, 0, 1},
         "<aux name=\"x\"><eqn>IF NOT(TIME = 1) AND NOT(TIME = 3) THEN 1 ELSE 0</eqn></aux>"},
    });
}

TEST_F(XmileBuiltins, GraphicalFunctionsStocksAndMacrosRunToHandValues)
{
    const char *table = "<gf name=\"lookup function table\"><xpts>0,4</xpts><ypts>0,40</ypts></gf>";
    check_rows(this, {
        // a graphical function of its own, called by name in any of XMILE's spellings
        {1, "\"lookup function table\"(TIME)", "\"a\" = \"lookup function table\"(TIME)", {0, 10, 20, 30, 40}, table},
        {2, "lookup_function_table(TIME) + LOOKUP(lookup_function_table, 1)",
         "lookup_function_table(TIME) + lookup_function_table ( 1 )", {10, 20, 30, 40, 50}, table},
        // points as XMILE writes numbers
        {3, "g(TIME)", "\"g\"((0,0.5),(2,-0.6777),(4,10))", {0.5, -0.08885, -0.6777, 4.66115, 10},
         "<gf name=\"g\"><xpts>0,2,4</xpts><ypts>.5,-0.6777,1e1</ypts></gf>"},
        // a graphical function inside a flow, the flow filling a stock
        {4, "level", "\"a\" = level", {1, 1, 11, 31, 61},
         "<stock name=\"level\"><eqn>1</eqn><inflow>f</inflow></stock>"
         "<flow name=\"f\"><eqn>TIME</eqn><gf><xpts>0,4</xpts><ypts>0,40</ypts></gf></flow>"},
        // a stock starts from the expression of other variables
        {5, "s", "\"s\" = INTEG (  0  , b * 2 + .5 )", {3.5, 3.5, 3.5, 3.5, 3.5},
         "<stock name=\"s\"><eqn>b * 2 + .5</eqn></stock><aux name=\"b\"><eqn>1.5</eqn></aux>"},
        // a whole-equation function that becomes part of a longer equation moves into a
        // helper: a stock's initial value, an equation with a graphical function, one with
        // an initial equation
        {6, "s", "\"s\" = INTEG (  0  , \"s INIT 1\" )", {2.5, 2.5, 2.5, 2.5, 2.5},
         "<stock name=\"s\"><eqn>INIT(b + 1)</eqn></stock><aux name=\"b\"><eqn>1.5</eqn></aux>"},
        {7, "PREVIOUS(TIME, 0)", "\"a\" = WITH LOOKUP(\"a PREVIOUS 1\",((0,0),(4,40)) )", {0, 0, 10, 20, 30}, "",
         "<gf><xpts>0,4</xpts><ypts>0,40</ypts></gf>"},
        {8, "SMTHN(TIME * 4, 3, 3)", "\"a\" = ACTIVE INITIAL (\"a SMTHN 1\" , 7 )", {0, 0, 0, 0, 4}, "",
         "<init_eqn>7</init_eqn>"},
    });

    // a macro with a stock of its own: the running sum of its argument
    std::string macro = "<macro name=\"total\"><parm>input</parm><eqn>acc</eqn><variables>"
                        "<stock name=\"acc\"><eqn>0</eqn><inflow>adding</inflow></stock>"
                        "<flow name=\"adding\"><eqn>input</eqn></flow></variables></macro>";
    std::string converted = convert("<aux name=\"a\"><eqn>total(TIME + 1) + 1</eqn></aux>", macro);
    ASSERT_FALSE(converted.empty());
    std::string text = read_file(converted);
    EXPECT_NE(text.find(":MACRO: total(input)"), std::string::npos) << text;
    auto v = run_values(converted, {"a"});
    ASSERT_EQ(v.size(), 1u) << text;
    EXPECT_EQ(v[0], (std::vector<double>{1, 2, 4, 7, 11})) << text;
}

TEST_F(XmileBuiltins, RandomDrawsStayInTheirRange)
{
    // without a seed from the model's noise seed, with one from its own stream
    for (const char *equation : {"RANDOM(2, 3)", "RANDOM(2, 3, 7)"}) {
        std::string converted = convert(std::string("<aux name=\"a\"><eqn>") + equation + "</eqn></aux>");
        ASSERT_FALSE(converted.empty()) << equation;
        auto v = run_values(converted, {"a"});
        ASSERT_EQ(v.size(), 1u) << equation << read_file(converted);
        ASSERT_EQ(v[0].size(), 5u) << equation;
        for (double x : v[0]) EXPECT_TRUE(x >= 2 && x <= 3) << equation << ": " << x;
        EXPECT_NE(v[0][0], v[0][1]) << equation;
    }
}

TEST_F(XmileBuiltins, SaveStepBecomesTheSavePeriod)
{
    std::string body = "<aux name=\"a\"><eqn>TIME</eqn></aux>";
    struct row {
        int n;
        const char *sim_specs;
        std::vector<double> saved;
    } rows[] = {
        {1, "<sim_specs save_step=\"2\"><start>0</start><stop>4</stop><dt>1</dt></sim_specs>", {0, 2, 4}},
        {2, "<sim_specs><start>0</start><stop>4</stop><dt>1</dt><save_step>4</save_step></sim_specs>", {0, 4}},
        {3, "<sim_specs><start>0</start><stop>1</stop><dt reciprocal=\"true\">2</dt></sim_specs>", {0, 0.5, 1}},
    };
    for (const row &r : rows) {
        std::string path = folder.file("save.xmile");
        write_file(path, document(r.sim_specs, body));
        char *converted = import_xmile_model(path.c_str());
        ASSERT_NE(converted, nullptr) << "row " << r.n;
        auto v = run_values(converted, {"a"});
        ASSERT_EQ(v.size(), 1u) << "row " << r.n;
        EXPECT_EQ(v[0], r.saved) << "row " << r.n;
    }
}

std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; i++) out += text;
    return out;
}

TEST_F(XmileBuiltins, FunctionsWithoutEquivalentAreRefusedByNameAndVariable)
{
    struct row {
        int n;
        std::string equation;
        const char *function;  // named in the message
        const char *others = "";
    } rows[] = {
        // a delay time that changes during the run, directly, through a variable, or
        // through a call
        {1, "DELAY(TIME, 1 + TIME / 2)", "DELAY"},
        {10, "DELAY(TIME, c, 0)", "DELAY", "<aux name=\"c\"><eqn>b + TIME</eqn></aux>"},
        {11, "DELAY(TIME, MAX(b, 2))", "DELAY"},
        {2, "SMTH1(TIME)", "SMTH1"},
        {3, "PREVIOUS(TIME)", "PREVIOUS"},
        // MOD without its left operand, and without its right one
        {4, "MOD 2", "MOD"},
        {12, "TIME MOD", "MOD"},
        // each MOD repeats its operands: a long chain would grow without end
        {13, "TIME" + repeated(" MOD 7", 40), "MOD"},
        {5, "NAN(TIME)", "NAN_1"},
        {6, "1 + UNKNOWN FUNCTION(2)", "UNKNOWN FUNCTION"},
        // an auxiliary is not a lookup
        {7, "b(TIME)", "b"},
        {8, "\"b\"(TIME)", "\"b\""},
        {9, "IF TIME &gt; 1 THEN 2", "IF THEN ELSE"},
    };
    for (const row &r : rows) {
        std::string body = "<aux name=\"the var\"><eqn>" + r.equation +
                           "</eqn></aux><aux name=\"b\"><eqn>1</eqn></aux>" + r.others;
        EXPECT_EQ(convert(body), "") << "row " << r.n;
        EXPECT_FALSE(std::filesystem::exists(folder.file("b_converted.mdl"))) << "row " << r.n;
        bool named = false;
        for (const auto &m : take_delivered_messages())
            if (m.text.find(r.function) != std::string::npos && m.text.find("the var") != std::string::npos) named = true;
        EXPECT_TRUE(named) << "row " << r.n;
    }
}

}  // namespace
