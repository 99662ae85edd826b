// Equation-language expressions in XMILE's spelling, and texts made fit for XML.
#include <gtest/gtest.h>

#include "engine/files/tests/files_test_support.h"
#include "formats/xmile/xmile_export_equations.h"

namespace {

TEST(XmileExportEquations, ExpressionsInXmileSpelling)
{
    struct row {
        int n;
        const char *text;
        const char *xmile;  // null: no XMILE form, the text comes back unchanged
    } rows[] = {
        {1, "a_b * (1 - c / d) ^ 2", "a_b * (1 - c / d) ^ 2"},
        {2, "IF_THEN_ELSE(x > 3 :AND: y <> 5 :OR: :NOT: z = 2, 1, -x)",
         "(IF x > 3 AND y <> 5 OR NOT z = 2 THEN 1 ELSE - x)"},
        // nested calls are rebuilt from their translated arguments
        {3, "IF THEN ELSE(a, IF THEN ELSE(b, 1, 2), MAX(c, SMOOTH(d, 3)))",
         "(IF a THEN (IF b THEN 1 ELSE 2) ELSE MAX(c, SMTH1(d, 3)))"},
        // the order and the initial value of XMILE's n-th order functions
        {4, "SMOOTH_N(in, 3, init, 2)", "SMTHN(in, 3, 2, init)"},
        {5, "DELAY N(in, 3, init, 4)", "DELAYN(in, 3, 4, init)"},
        {6, "SMOOTHI(x, 2, 5) + SMOOTH3I(x, 2, 5) + SMOOTH3(x, 2)", "SMTH1(x, 2, 5) + SMTH3(x, 2, 5) + SMTH3(x, 2)"},
        {7, "DELAY1I(x, 2, 0) + DELAY3(x, 2) + DELAY FIXED(x, 1, 0)", "DELAY1(x, 2, 0) + DELAY3(x, 2) + DELAY(x, 1, 0)"},
        {8, "FORECAST(x, 2, 4) + TREND(x, 2, 0)", "FORCST(x, 2, 4) + TREND(x, 2, 0)"},
        {9, "INITIAL(p / 10) + ZIDZ(a, b) + XIDZ(a, b, 1)", "INIT(p / 10) + SAFEDIV(a, b) + SAFEDIV(a, b, 1)"},
        // truncation toward zero, where XMILE's INT rounds down
        {10, "INTEGER(x - 2.5)", "(IF x - 2.5 < 0 THEN -INT(-(x - 2.5)) ELSE INT(x - 2.5))"},
        {11, "RAMP(2, 1, 5)", "(IF 1 > 5 THEN 0 ELSE RAMP(2, 1) - RAMP(2, 5))"},
        {12, "POWER(a, 3) + LOG(x, 10)", "((a) ^ (3)) + (LN(x) / LN(10))"},
        // names, subscripts, lookups and macros called as they stand
        {13, "\"net, flow\" + s[r] + tbl(Time) + MY_MACRO(a, 2)", "\"net, flow\" + s[r] + tbl(Time) + MY_MACRO(a, 2)"},
        {14, "avg time * step factor", "avg_time * step_factor"},
        {15, "x {a comment} + 1e+06", "x + 1e+06"},
        {16, ":NA:", "NAN()"},
        // the run's settings by XMILE's names, however the writer spells them; a macro's
        // "$" that reaches them goes, as XMILE's macros see them directly; longer names
        // that hold their words stay
        {22, "TIME_STEP * 2 + INITIAL TIME - Final Time + Time", "DT * 2 + STARTTIME - STOPTIME + Time"},
        {23, "TIME STEP$ / FINAL_TIME$ + INITIAL TIME$ + Time$", "DT / STOPTIME + STARTTIME + Time"},
        {24, "final time share + TIME STEP COUNT + my$", "final_time_share + TIME_STEP_COUNT + my$"},
        {25, "s[r] * TIME_STEP", "s[r] * DT"},
        // names that XMILE reads as its operators, keywords or pi are quoted
        {28, "mod * 2 + PI - and / Not + \"if\" + model", "\"mod\" * 2 + \"PI\" - \"and\" / \"Not\" + \"if\" + model"},
        // the fixed delay's time as it was at the start, where XMILE's delay follows it
        {29, "DELAY FIXED(x, d * 2, 0) + DELAY FIXED(x, 2.5, 0)", "DELAY(x, INIT(d * 2), 0) + DELAY(x, 2.5, 0)"},
        // what XMILE has no equivalent for
        {17, "PULSE TRAIN(1, 2)", nullptr},
        {18, "DELAY MATERIAL(x, 2, 0, 0)", nullptr},
        {19, "MAX(a, GET XLS DATA('f.xlsx', 'sheet', '1', 'B2'))", nullptr},
        {20, "ACTIVE INITIAL(a, 1)", nullptr},
        {21, "SMOOTH(x)", nullptr},
        // XMILE has no name for the save step
        {26, "MAX(SAVEPER, TIME STEP)", nullptr},
        {27, "SAVEPER$ * 2", nullptr},
    };
    for (const row &r : rows) {
        std::string out;
        bool translated = xmile_expression(r.text, &out);
        EXPECT_EQ(translated, r.xmile != nullptr) << "row " << r.n;
        EXPECT_EQ(out, r.xmile ? r.xmile : r.text) << "row " << r.n;
    }
}

TEST(XmileExportEquations, TextsFitForXml)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct row {
        int n;
        std::string text, expected;
    } rows[] = {
        {1, "plain\ttext\nwith\r breaks", "plain\ttext\nwith\r breaks"},
        {2, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {3, std::string("a\x01" "b\x1F" "c") + '\0', "a" + fffd + "b" + fffd + "c" + fffd},
        {4, "lone \xFF and \xC3(", "lone " + fffd + " and " + fffd + "("},
        {5, "overlong \xC0\xAF", "overlong " + fffd + fffd},
        {6, "surrogate \xED\xA0\x80", "surrogate " + fffd + fffd + fffd},
        {7, "non-character \xEF\xBF\xBE", "non-character " + fffd},
        {8, "cut short \xE2\x82", "cut short " + fffd + fffd},
        {9, "beyond \xF4\x90\x80\x80", "beyond " + fffd + fffd + fffd + fffd},
    };
    for (const row &r : rows) {
        std::string out;
        EXPECT_EQ(xml_safe_text(r.text, &out), r.text != r.expected) << "row " << r.n;
        EXPECT_EQ(out, r.expected) << "row " << r.n;
    }
}

}  // namespace
