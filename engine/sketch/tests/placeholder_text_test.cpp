// Placeholders of shown texts: which pieces count, what each body becomes, and number
// formats that are refused rather than handed to printf.
#include "engine/sketch/placeholder_text.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/runtime/gv.h"

namespace {

// Stock 1234.5678, Empty without a value; every other name is no variable.
tag_placeholder_values sample_values(bool have_model = true)
{
    tag_placeholder_values v;
    v.workbench = [] { return std::string("Sales[North]"); };
    v.workbench_no_subscripts = [have_model](std::string *name) {
        if (have_model) *name = "Sales";
        return have_model;
    };
    v.status = [] { return std::string(run_status_text(17)); };
    v.variable = [](const std::string &name, double *value) {
        static const std::map<std::string, double> known = {{"Stock", 1234.5678}, {"Empty", missing_value},
                                                            {"%odd", 2.0}, {"Big", 1e300}};
        auto found = known.find(name);
        if (found == known.end()) return false;
        *value = found->second;
        return true;
    };
    return v;
}

TEST(PlaceholderText, PiecesBetweenAtSigns)
{
    struct row {
        int n;
        const char *text;
        std::vector<std::string> expected;
    } rows[] = {
        {1, "no at sign", {}},
        {2, "a@@b", {}},                       // adjacent: none, and the second is not reused
        {3, "@a@b@", {"@a@"}},                 // the closing sign opens nothing
        {4, "x @Stock@ and @WBVAR@", {"@Stock@", "@WBVAR@"}},
        {5, "@@a@", {}},                       // the search goes on after the second sign
        {6, "@@@a@", {"@a@"}},
        {7, "@ lone", {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(collect_placeholders(r.text), r.expected);
    }
}

TEST(PlaceholderText, FormatsThatAreOneConversionOnly)
{
    struct row {
        int n;
        const char *format;
        bool usable;
    } rows[] = {
        {1, "%5.2f", true},   {2, "%.0f", true},   {3, "%e", true},     {4, "%-+#08.3G", true},
        {5, "%99.99g", true}, {6, "%n", false},    {7, "%s", false},    {8, "%.9999f", false},
        {9, "%100f", false},  {10, "%d", false},   {11, "%f%f", false}, {12, "%.1f kg", false},
        {13, "x%f", false},   {14, "%", false},    {15, "%*f", false},  {16, "%Lf", false},
        {17, "%a", false},    {18, "%------f", false}, {19, "", false}, {20, "%.f", true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(placeholder_format_usable(r.format), r.usable);
        if (!r.usable) {
            EXPECT_EQ(format_placeholder_value(r.format, 1.5), "");
        }
    }
    EXPECT_EQ(format_placeholder_value("%5.2f", 3.14159), " 3.14");
    // the widest accepted format of the largest number still fits
    EXPECT_EQ(format_placeholder_value("%99.99f", 1.7976931348623157e308).size(), 409u);
}

TEST(PlaceholderText, Expansions)
{
    struct row {
        int n;
        const char *text;
        const char *expected;
    } rows[] = {
        {1, "@WBVAR@ / @wb var@", "Sales[North] / Sales[North]"},
        {2, "@WBVAR_NO_SUB@ @wbvar_no_subscripts@", "Sales Sales"},
        {3, "@Stock@", "1234.57"},
        {4, "@%.1f,Stock@", "1234.6"},
        {5, "@%5.2f,Stock@", "1234.57"},
        {6, "@%n,Stock@", "NA"},
        {7, "@%s,Stock@", "NA"},
        {8, "@%.9999f,Stock@", "NA"},
        {9, "@Empty@", "NA"},
        {10, "@Unknown@ stays", "@Unknown@ stays"},
        {11, "@%.1f,WBVAR@", "@%.1f,WBVAR@"},  // a format makes it a variable named WBVAR
        {12, "@%odd@", "2.00"},                // "%" without a comma: all name
        {13, "@ WBVAR@", "@ WBVAR@"},           // a name that begins with a blank
        {14, "@Stock@@Stock@ @Stock@", "1234.571234.57 1234.57"},
        {15, "[@PelgorStatus@]", "[Drevlin simulating]"},
        {16, "@%.0e,Big@", "1e+300"},
    };
    tag_placeholder_values values = sample_values();
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        std::string text = r.text;
        expand_placeholders(&text, values);
        EXPECT_EQ(text, r.expected);
    }
    std::string plain = "no placeholders @";
    EXPECT_FALSE(expand_placeholders(&plain, values));
    // without a model the name without subscripts stays as written
    std::string no_model = "@WBVAR_NO_SUBS@";
    EXPECT_TRUE(expand_placeholders(&no_model, sample_values(false)));
    EXPECT_EQ(no_model, "@WBVAR_NO_SUBS@");
}

TEST(PlaceholderText, StatusTexts)
{
    struct row {
        int code;
        const char *text;
    } rows[] = {{0, "Idle"},          {5, "In game"},      {7, "Pelgor not loaded"}, {8, ""},
                {16, "Drevlin idle"}, {32, "Drevlin idle"}, {22, "Drevlin need free (error)"},
                {23, ""},             {38, "Drevlin need free (error)"}, {-1, ""}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_STREQ(run_status_text(r.code), r.text);
    }
}

}  // namespace
