// Splitting, joining, quoting and unquoting variable references, and the time-base rules.
#include <gtest/gtest.h>

#include "gui/app_support/name_expressions.h"
#include "gui/output/var_references.h"

namespace {

class VarReferences : public testing::Test {
protected:
    // The tests dereference the shared expressions reVarRef and reVarRefAtStart, so the name
    // expressions are compiled once before the first test runs.
    static void SetUpTestSuite() { ASSERT_TRUE(compile_name_expressions()); }
};

std::vector<wxString> parts(std::initializer_list<const char *> texts)
{
    std::vector<wxString> out;
    for (const char *t : texts) out.push_back(wxString::FromUTF8(t));
    return out;
}

TEST_F(VarReferences, SplitAndJoin)
{
    // 99 lies beyond the text of 33 characters, so a call that left end untouched would show.
    size_t end = 99;
    std::vector<wxString> got =
        SplitVarNameAndSubscripts(*reVarRefAtStart, wxString::FromUTF8("Growth Rate [Region,  North ] + 1"), &end);
    EXPECT_EQ(got, parts({"Growth Rate", "Region", "North"}));
    // The closing bracket is character 28 counted from 0; end is the position after it, where " +
    // 1" begins.
    EXPECT_EQ(end, 29u);
    EXPECT_EQ(JoinVarNameAndSubscripts(got, true), wxString::FromUTF8("Growth Rate[Region,North]"));
    EXPECT_EQ(JoinVarNameAndSubscripts(got, false), wxString::FromUTF8("[Region,North]"));

    got = SplitVarNameAndSubscripts(*reVarRefAtStart, wxString::FromUTF8("Population"), &end);
    EXPECT_EQ(got, parts({"Population"}));
    // A name without subscripts gives an empty string, not a pair of empty brackets.
    EXPECT_EQ(JoinVarNameAndSubscripts(got, false), wxString());
    // no reference at the start: nothing, and the end at 0
    EXPECT_TRUE(SplitVarNameAndSubscripts(*reVarRefAtStart, wxString::FromUTF8("+ x"), &end).empty());
    EXPECT_EQ(end, 0u);
    // anywhere in the text
    EXPECT_EQ(SplitVarNameAndSubscripts(*reVarRef, wxString::FromUTF8("+ stock[a]")), parts({"stock", "a"}));
}

TEST_F(VarReferences, QuoteAndUnquote)
{
    struct Row {
        int row;
        const char *text;
        bool always;
        const char *unquoted;
    } rows[] = {
        {1, "\"say \\\"hi\\\"\"", true, "say \"hi\""},
        {2, "\"say \\\"hi\\\"\"", false, "\"say \\\"hi\\\"\""},  // needs its quotes
        {3, "\"Population\"", true, "Population"},
        {4, "\"Population\"", false, "Population"},
        {5, "Population", false, "Population"},
    };
    // With always set the quotes go and inner escapes are undone; without it they go only if the
    // bare name can stand without them, as in row 4 but not in row 2.
    for (const Row &r : rows)
        EXPECT_EQ(UnquoteVarName(wxString::FromUTF8(r.text), r.always), wxString::FromUTF8(r.unquoted)) << "row " << r.row;

    wxString comma = wxString::FromUTF8("a,b");
    EXPECT_EQ(QuoteVarName(comma), wxString::FromUTF8("\"a,b\""));
    wxString hash = wxString::FromUTF8("#odd, name#");
    // The comma would call for quotes, as in a,b, but this name enclosed in # stays as it is.
    EXPECT_EQ(QuoteVarName(hash), hash);
    wxString plain = wxString::FromUTF8("Birth rate");
    EXPECT_EQ(QuoteVarName(plain), plain);
    wxString inner = wxString::FromUTF8("a \"b\", c");
    EXPECT_EQ(QuoteVarName(inner), wxString::FromUTF8("\"a \\\"b\\\", c\""));
    EXPECT_EQ(inner, wxString::FromUTF8("a \\\"b\\\", c"));  // the argument is escaped too

    // The name and each subscript lose their own quotes, and the reference is put together again.
    EXPECT_EQ(UnquoteVarReference(wxString::FromUTF8("\"Stock\"[\"North\",b]"), true, false),
              wxString::FromUTF8("Stock[North,b]"));
    EXPECT_EQ(UnquoteVarReference(wxString::FromUTF8("+ 1"), true, false), wxString());
}

TEST_F(VarReferences, NamesThatAreNoRangeAndTheTimeBaseOfNoModel)
{
    EXPECT_EQ(ExpandSubscriptRange(nullptr, wxString::FromUTF8("stock")), parts({"stock"}));
    EXPECT_EQ(ToTimeBase(nullptr, 3.5), 3.5);
    EXPECT_EQ(ToTimeBaseLength(nullptr, 2), 2);
    // Without a model a positive length stays as given; zero and negative ones become 0.5.
    EXPECT_EQ(ToTimeBaseLength(nullptr, 0), 0.5);
    EXPECT_EQ(ToTimeBaseLength(nullptr, -1), 0.5);
}

}  // namespace
