// The text of a sketch variable's tooltip: its parts from the model and their order.
#include "engine/sketch/sketch_tooltip.h"

#include "engine/sketch/tests/sketch_test_support.h"

namespace {

TEST(SketchTooltip, PartsComeInTheirOrderAndAValueAloneSaysNothing)
{
    // The blank after a suffix belongs to the text, so row 6 ends in one. Units stand bare when
    // alone (row 3) and in brackets behind a comment (row 5). A value is shown only with something
    // else to show: row 2 has just "7" and gives nothing, while row 7 gives "[north] = 12.5 rain
    // (mm)".
    struct row {
        int n;
        const char *suffix, *value, *comment, *units, *text;
    } rows[] = {
        {1, "", "", "", "", ""},
        {2, "", "7", "", "", ""},
        {3, "", "", "", "Month", "Month"},
        {4, "", "", "water let in", "", "water let in"},
        {5, "", "", "water let in", "litre/Month", "water let in (litre/Month)"},
        {6, "[north]", "", "", "", "[north] "},
        {7, "[north]", "12.5", "rain", "mm", "[north] = 12.5 rain (mm)"},
    };
    for (const row &r : rows)
        EXPECT_EQ(assemble_tooltip_text(r.suffix, r.value, r.comment, r.units), r.text) << "row " << r.n;
}

TEST(SketchTooltip, WhiteSpaceOfACommentIsCollapsed)
{
    // Each run of mixed blanks, tabs and line ends becomes one blank, and none is left at either
    // end.
    EXPECT_EQ(collapse_white_space("  two\n\tlines  of\r\n text \n"), "two lines of text");
    EXPECT_EQ(collapse_white_space(" \n "), "");
    EXPECT_EQ(collapse_white_space(nullptr), "");
    EXPECT_EQ(element_suffix("rain[north]", "rain"), "[north]");
    EXPECT_EQ(element_suffix("rain", "rain"), "");
}

TEST(SketchTooltip, UnitsAndCommentComeFromTheModel)
{
    // The comment runs over two indented lines, so reading it back also proves the collapsing.
    sketch_test::model_file m("inflow = 3\n ~ litre/Month\n ~ water let in\n   each month |\n"
                              "bare = 1 ~~|\n",
                              "");
    ASSERT_NE(m.model, nullptr);
    EXPECT_EQ(symbol_units_text(m.model, m.sym("inflow")), "litre/Month");
    EXPECT_EQ(symbol_comment_text(m.model, m.sym("inflow")), "water let in each month");
    EXPECT_EQ(symbol_units_text(m.model, m.sym("bare")), "");
    EXPECT_EQ(symbol_comment_text(m.model, m.sym("bare")), "");
}

}  // namespace
