// The cleaning and the translation of XMILE equation texts, as one table of equations and
// their translations.
#include <gtest/gtest.h>

#include <string>

#include "formats/xmile/xmile_translate.h"

namespace {

TEST(XmileClean, LineBreaksBackslashesAndRunsShrink)
{
    struct row {
        int n;
        const char *in, *out;
    } rows[] = {
        {1, "Birth\\nRate", "Birth Rate"},
        {2, "Birth\nRate", "Birth Rate"},
        {3, "Birth\r\nRate", "Birth Rate"},
        {4, "a___b", "a_b"},
        {5, "x///y", "x/y"},
        {6, "a\\b", "ab"},
        {7, "a   b", "a b"},
        {8, " a ", " a "},
        {9, "a\\\\nb", "a b"},  // a backslash removed makes a new escape: cleaned again
    };
    for (const row &r : rows) {
        std::string text = r.in;
        CleanXmileText(text);
        EXPECT_EQ(text, r.out) << "row " << r.n;
    }
}

TEST(XmileTranslate, EquationTable)
{
    const std::string level = "\"level\"";
    struct row {
        int n;
        const char *in, *out;
        bool in_macro = false;
    } rows[] = {
        {1, "SAFEDIV(a, b)", "ZIDZ ( a, b )"},
        {2, "SAFEDIV(a, b, 0)", "XIDZ ( a, b, 0 )"},
        {3, "SAFEDIV(a)", "SAFEDIV(a)"},
        {4, "SAFEDIV(MAX(a, b), c)", "ZIDZ ( MAX(a, b), c )"},
        {5, "RANDOM(0, 1)", "RANDOM UNIFORM ( 0, 1 , 0 )"},
        {6, "RANDOM(0, 1, 7) + RANDOM(2, 3)", "RANDOM UNIFORM ( 0, 1, 7 ) + RANDOM UNIFORM ( 2, 3 , 0 )"},
        {7, "RANDOM(0,1)+RANDOM(2,3)", "RANDOM UNIFORM ( 0,1 , 0 )+RANDOM UNIFORM ( 2,3 , 0 )"},
        {8, "PULSE(5, 10)", "( 5 ) * PULSE ( 10 , TIME STEP )"},
        {9, "PULSE(v, 1, i)",
         "( v ) * IF THEN ELSE ( ( i ) > 0 , PULSE TRAIN ( 1 , TIME STEP , i , FINAL TIME ) , PULSE ( 1 , TIME STEP ) )"},
        {10, "PREVIOUS(SELF, 0)", "DELAY FIXED ( \"level\" , TIME STEP , 0 )"},
        {11, "PREVIOUS(self, 0)", "DELAY FIXED ( \"level\" , TIME STEP , 0 )"},
        {12, "PREVIOUS(SELF[north], 0)", "DELAY FIXED ( \"level\"[north] , TIME STEP , 0 )"},
        {13, "PREVIOUS(\"a, b\", 0)", "DELAY FIXED ( \"a, b\" , TIME STEP , 0 )"},
        {14, "NAN()", ":NA:"},
        {15, "NAN(x)", "NAN_1 ( x )"},
        {16, "NAN(a, b)", "NAN_2 ( a, b )"},
        {17, "PI()", "3.141592653589793"},
        {18, "PI * (r^2)", "3.141592653589793 * (r^2)"},
        {19, "SPIN(3) + PIPE", "SPIN(3) + PIPE"},
        {20, "my PI value * 2", "my PI value * 2"},
        {21, "SAFEDIV(a, b) + SAFEDIV(a, b)", "ZIDZ ( a, b ) + ZIDZ ( a, b )"},
        {22, "IF x THEN 1 ELSE 2", "if then else (  x  ,  1  ,  2 ) "},
        {23, "z + IF x THEN 1 ELSE 2", "z + if then else (  x  ,  1  ,  2 ) "},
        {24, "MAX(IF c THEN 1 ELSE 2, 0)", "max(if then else (  c  ,  1  ,  2 ) , 0)"},
        {25, "IF a THEN b ELSE IF c THEN d ELSE e",
         "if then else (  a  ,  b  ,  if then else (  c  ,  d  ,  e )  ) "},
        {26, "IF a THEN IF b THEN c ELSE d ELSE e",
         "if then else (  a  ,  if then else (  b  ,  c  ,  d  )  ,  e ) "},
        {27, "IF a or B THEN 1 ELSE 0", "if then else (  a :or: b  ,  1  ,  0 ) "},
        // the logical operators outside IF THEN ELSE too, but not as an element after a dot
        {28, "a OR b and NOT c + Sex.Or", "a :OR: b :AND: :NOT: c + Sex.Or"},
        {29, "IF a THEN b", "IF a THEN b"},
        {30, "IF THEN ELSE ( x , 1 , 2 )", "if then else ( x , 1 , 2 )"},
        {31, "", ""},
        // a quoted name keeps its words and case; braces hold a comment as written
        {32, "IF \"Births and Deaths\" > 0 THEN 1 ELSE 0",
         "if then else (  \"Births and Deaths\" > 0  ,  1  ,  0 ) "},
        {33, "IF a and b THEN GET DATA(\"File.CSV\") ELSE 0",
         "if then else (  a :and: b  ,  get data(\"File.CSV\")  ,  0 ) "},
        // the keywords inside longer words are not keywords
        {34, "ELSEWHERE + IFFY * THENCE", "ELSEWHERE + IFFY * THENCE"},
        {35, "\"Gift and Theft\" and {or} Theft", "\"Gift and Theft\" :AND: {or} Theft"},
        // unbalanced parentheses and quotes pass through
        {36, "SAFEDIV(a, (b)", "SAFEDIV(a, (b)"},
        {37, "IF \"a THEN 1 ELSE 2", "IF \"a THEN 1 ELSE 2"},
        {38, "SMTH1(x, 3)", "SMOOTH ( x , 3 )"},
        // calls nested in a rewritten call's arguments are rewritten too; blanks may stand
        // before the parenthesis
        {39, "SMTH1(INT (x), SMTH3(y, 2, 1))", "SMOOTH ( ( INTEGER ( x ) - IF THEN ELSE ( ( x ) < INTEGER ( x ) , 1 , 0 ) ) , "
                                               "SMOOTH3I ( y , 2 , 1 ) )"},
        // a whole-equation function inside a longer equation stays in place without a
        // list for helpers
        {40, "1 + INIT(x)", "1 + INITIAL ( x )"},
        // a call of a function with arguments it does not take is left as written
        {41, "SMTH1(x) + DELAYN(a, b)", "SMTH1(x) + DELAYN(a, b)"},
        // the run's settings by the language's names; a macro reaches them, and the time,
        // with a "$"; names that only hold the words stay
        {42, "DT * 2 + STARTTIME - stoptime + TIME", "TIME STEP * 2 + INITIAL TIME - FINAL TIME + TIME"},
        {43, "DT * 2 + STARTTIME - stoptime + TIME", "TIME STEP$ * 2 + INITIAL TIME$ - FINAL TIME$ + Time$", true},
        {44, "RAMP(1, 2) + PULSE(5, 10)", "RAMP ( 1 , 2 , FINAL TIME$ ) + ( 5 ) * PULSE ( 10 , TIME STEP$ )", true},
        {45, "IF TIME > DT THEN 1 ELSE 0", "if then else (  time$ > time step$  ,  1  ,  0 ) ", true},
        {46, "lead TIME + DT_max + my DT + \"DT\"", "lead TIME + DT_max + my DT + \"DT\"", true},
    };
    for (const row &r : rows)
        EXPECT_EQ(xmile_translate_text(r.in, level, nullptr, r.in_macro), r.out) << "row " << r.n;
}

TEST(XmileTranslate, WholeEquationCallsMoveIntoHelpersAndRefusalsAreNamed)
{
    xmile_translation_notes notes;
    std::string text =
        xmile_translate_text("INIT(x) + PREVIOUS(SMTHN(y, 2, 3), IF a THEN 1 ELSE 0) + SMTH3(z)", "\"v\"", &notes);
    const auto &lifted = notes.lifted;
    // the IF of the source lower-cases the equation, but not the quoted helper names
    EXPECT_EQ(text, "\"v INIT 1\" + \"v PREVIOUS 3\" + smth3(z)");
    ASSERT_EQ(lifted.size(), 3u);
    EXPECT_EQ(lifted[0].name, "\"v INIT 1\"");
    EXPECT_EQ(lifted[0].text, "INITIAL ( x )");
    // the inner call moves first, and an IF in a helper is translated there
    EXPECT_EQ(lifted[1].name, "\"v SMTHN 2\"");
    EXPECT_EQ(lifted[1].text, "SMOOTH N ( y , 2 , y , 3 )");
    EXPECT_EQ(lifted[2].text, "delay fixed ( \"v SMTHN 2\" , time step , if then else (  a  ,  1  ,  0  ) )");
    EXPECT_EQ(notes.refused, "SMTH3");
    EXPECT_EQ(notes.whole_call, "");

    // the whole equation keeps its call
    notes = xmile_translation_notes();
    EXPECT_EQ(xmile_translate_text("  DELAYN(a, 2, 3)", "\"v\"", &notes), " DELAY N ( a , 2 , a , 3 )");
    EXPECT_TRUE(notes.lifted.empty());
    EXPECT_EQ(notes.refused, "");
    EXPECT_EQ(notes.whole_call, "DELAYN");
}

TEST(XmileTranslate, DeepNestingIsLeftAsWrittenAndSaid)
{
    std::string text = "IF a THEN ";
    for (int i = 0; i < 5000; i++) text += "(";
    text += "1";
    for (int i = 0; i < 5000; i++) text += ")";
    text += " ELSE 2";
    xmile_translation_notes notes;
    EXPECT_EQ(xmile_translate_text(text, "\"v\"", &notes), text);
    EXPECT_TRUE(notes.too_deep);

    std::string chain;
    for (int i = 0; i < 3000; i++) chain += "IF a THEN 1 ELSE ";
    chain += "0";
    notes = xmile_translation_notes();
    EXPECT_EQ(xmile_translate_text(chain, "\"v\"", &notes), chain);
    EXPECT_TRUE(notes.too_deep);

    // calls nested past the limit keep their inner calls as written, for the check to refuse
    std::string calls;
    for (int i = 0; i < 5000; i++) calls += "SMTH1(";
    calls += "x";
    for (int i = 0; i < 5000; i++) calls += ", 2)";
    notes = xmile_translation_notes();
    std::string translated = xmile_translate_text(calls, "\"v\"", &notes);
    EXPECT_TRUE(notes.too_deep);
    EXPECT_EQ(translated.compare(0, 9, "SMOOTH ( "), 0);
    EXPECT_NE(translated.find("SMTH1(x, 2)"), std::string::npos);
}

}  // namespace
