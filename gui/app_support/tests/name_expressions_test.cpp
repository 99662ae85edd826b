// Variable references found at the start of texts: plain, quoted and number-sign names,
// subscript lists, and the longest match where the expression engine might stop early.
#include "gui/app_support/name_expressions.h"

#include <gtest/gtest.h>

namespace {

// Checks the shared regular expressions that recognise variable names, quoted names and subscript
// lists. They are compiled once before the first test and released after the last, so the tests
// work on the same global objects and cannot run without that setup. The table and character
// sweeps go through at_start, which turns a match and its groups back into UTF-8 for comparison;
// the last test calls the smaller expressions directly.
class NameExpressions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(compile_name_expressions()); }
    static void TearDownTestSuite() { release_name_expressions(); }

    // The whole match, group 1 and group 2 of reVarRefAtStart, or "<none>" for no match.
    static std::string at_start(const std::string &text, std::string *name = nullptr, std::string *subs = nullptr)
    {
        wxString t = wxString::FromUTF8(text.c_str());
        // On no match the two output strings are left untouched, so callers must not read a result
        // from them.
        if (!reVarRefAtStart->Matches(t)) return "<none>";
        if (name) *name = std::string(reVarRefAtStart->GetMatch(t, 1).utf8_str());
        if (subs) *subs = std::string(reVarRefAtStart->GetMatch(t, 2).utf8_str());
        return std::string(reVarRefAtStart->GetMatch(t, 0).utf8_str());
    }
};

TEST_F(NameExpressions, OneCharacterTextsMatchOnlyLetters)
{
    // Code 0 is left out because c_str() would end the text before it, and codes from 128 up are
    // no complete UTF-8 character.
    int matched = 0;
    for (int c = 1; c < 128; c++) {
        std::string text(1, static_cast<char>(c));
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        std::string m = at_start(text);
        if (letter) EXPECT_EQ(m, text) << "code " << c;
        else EXPECT_NE(m, text) << "code " << c;
        if (m == text) matched++;
    }
    EXPECT_EQ(matched, 52);
}

TEST_F(NameExpressions, ReferencesAtTheStart)
{
    // Rows 14 to 16 fix the rule for blanks: one blank may stand inside a name, two end it. So "he
    // llo  [a,b,c]" gives only "he", while "he llo  [ a , b , c ]" matches whole, with the blanks
    // before the bracket allowed and those inside kept in group 2.
    struct row {
        int n;
        const char *text, *whole, *name, *subs;
    } rows[] = {
        {1, "hello+bye", "hello", "hello", ""},
        {2, "hell1'$o+bye", "hell1'$o", "hell1'$o", ""},
        {3, "h e l l 1 ' $ o+bye", "h e l l 1 ' $ o", "h e l l 1 ' $ o", ""},
        {4, "hell1'$o  +bye", "hell1'$o", "hell1'$o", ""},
        {5, "1hello+bye", "<none>", "", ""},
        {6, "<hello>+bye", "<none>", "", ""},
        {7, "(\"hello\")", "<none>", "", ""},
        {8, "\"never closed", "<none>", "", ""},
        {9, "hel&lo+bye", "hel", "hel", ""},
        {10, "hel\"lo+bye", "hel", "hel", ""},
        {11, "\"hello\"+\"bye\"", "\"hello\"", "\"hello\"", ""},
        {12, "\"he&llo\"+\"bye\"", "\"he&llo\"", "\"he&llo\"", ""},
        {13, "\"a\\\"b\\\"\"+c", "\"a\\\"b\\\"\"", "\"a\\\"b\\\"\"", ""},
        {14, "he    llo  [a]+bye", "he", "he", ""},
        {15, "he  llo  [a,b,c]+bye", "he", "he", ""},
        {16, "he llo  [ a , b , c ]+bye", "he llo  [ a , b , c ]", "he llo", " a , b , c "},
        {17, "\"x\\\"  y\"[a, \"!@#$%^&*()\" ,c]+z", "\"x\\\"  y\"[a, \"!@#$%^&*()\" ,c]", "\"x\\\"  y\"",
         "a, \"!@#$%^&*()\" ,c"},
        {18, "hello, goodbye[a,b,c]", "hello", "hello", ""},
        {19, "#any thing#[s]", "#any thing#[s]", "#any thing#", "s"},
        {20, "\xE4\xBA\xBA\xE5\x8F\xA3\xE3\x83\xBB\xE5\xA2\x97\xE5\x8A\xA0", "\xE4\xBA\xBA\xE5\x8F\xA3\xE3\x83\xBB\xE5\xA2\x97\xE5\x8A\xA0",
         "\xE4\xBA\xBA\xE5\x8F\xA3\xE3\x83\xBB\xE5\xA2\x97\xE5\x8A\xA0", ""},
        {21, "\xE4\xBA\xBA\xE5\x8F\xA3\xEF\xBC\x8F\xE5\xB9\xB4", "\xE4\xBA\xBA\xE5\x8F\xA3\xEF\xBC\x8F\xE5\xB9\xB4",
         "\xE4\xBA\xBA\xE5\x8F\xA3\xEF\xBC\x8F\xE5\xB9\xB4", ""},
    };
    for (const row &r : rows) {
        std::string name, subs;
        EXPECT_EQ(at_start(r.text, &name, &subs), r.whole) << "row " << r.n;
        if (std::string(r.whole) == "<none>") continue;
        EXPECT_EQ(name, r.name) << "row " << r.n;
        EXPECT_EQ(subs, r.subs) << "row " << r.n;
    }
}

TEST_F(NameExpressions, LetterThenOneCharacter)
{
    for (int c = 32; c < 127; c++) {
        std::string text = std::string("a") + static_cast<char>(c);
        // A blank or an opening bracket right after the letter does not join, since nothing
        // follows to continue the name or close the list.
        bool joins = isalnum(c) || c == '$' || c == '\'';
        EXPECT_EQ(at_start(text), joins ? text : "a") << "code " << c;
    }
}

TEST_F(NameExpressions, WholeNamesAndTheSmallHelpers)
{
    EXPECT_TRUE(reVarNameWhole->Matches(wxS("\"a b\"")));
    EXPECT_FALSE(reVarNameWhole->Matches(wxS("a  b")));
    EXPECT_TRUE(rePlainVarNameWhole->Matches(wxS("he llo")));
    EXPECT_FALSE(rePlainVarNameWhole->Matches(wxS("1x")));
    EXPECT_FALSE(rePlainVarNameWhole->Matches(wxS("\"x\"")));
    wxString text = wxS("a  \t b");
    // ReplaceAll returns the number of replacements: the two blanks, the tab and the last blank
    // are one run, hence 1.
    EXPECT_EQ(reMultiSpace->ReplaceAll(&text, wxS(" ")), 1);
    EXPECT_EQ(text, wxS("a b"));
    wxString quoted = wxS("x\\\"y");
    EXPECT_EQ(reEscapedQuote->ReplaceAll(&quoted, wxS("\"")), 1);
    EXPECT_EQ(quoted, wxS("x\"y"));
    // The blank before the bracket is accepted, group 1 leaves out the brackets, and "+c" stays
    // outside the match.
    wxString sub = wxS(" [a, b]+c");
    ASSERT_TRUE(reSubscriptsAtStart->Matches(sub));
    EXPECT_EQ(reSubscriptsAtStart->GetMatch(sub, 1), wxS("a, b"));
}

}  // namespace
