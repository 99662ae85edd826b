// The Document tool on small models: the whole-model text with group banners, units,
// ranges, comments, causes and uses; numbering with its digits and the alphabetic index;
// the single-variable document of the workbench variable.
#include <cstdio>
#include <cstdlib>

#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/runtime/hblk.h"

#include "engine/session/session.h"
#include "engine/analysis/tests/tool_test_support.h"
#include "engine/analysis/tool_operations.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class Document : public ToolModel {
protected:
    // The Stocks group (stock, flow, drain, growth rate) and the control group.
    bool load_stocks()
    {
        return load({"********************************************************", "\t.Stocks",
                     "********************************************************~", "\t\tThe stock part.", "\t|",
                     "stock = INTEG(flow - drain, 10) ~ widgets ~ The stock of widgets. |",
                     "flow = stock * growth rate ~ widgets/Month ~ |", "drain = stock / 5 ~ widgets/Month [?,5] ~ |",
                     "growth rate = 0.1 ~ 1/Month [0,1,0.05] ~ How fast it grows. |",
                     "********************************************************", "\t.Control",
                     "********************************************************~", "\t\tSimulation Control", "\t|"});
    }
    tag_document_settings *settings(tool_hnd t) { return static_cast<tag_document_settings *>(tool_settings(t)); }
    // The tool's text written as to a file.
    std::string run_to_file(tool_hnd t)
    {
        char *buffer = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&buffer, &size);
        tag_tool_output out{f};
        run_analysis_tool(session_model(), t, &out, {session_preferences(), session_live_state()});
        fclose(f);
        std::string text(buffer, size);
        free(buffer);
        return text;
    }
};

TEST_F(Document, WholeModelWithGroupsUnitsRangesAndComments)
{
    ASSERT_TRUE(load_stocks());
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    std::string text = run(t);
    // The control variables come from the added control lines, each with its units
    // undefined; they follow the Control banner in model order.
    std::string expected = "********************************\n"
                           "   .Stocks\n"
                           "********************************\n"
                           "\t\tThe stock part.\n"
                           "\n"
                           "stock = INTEG(flow - drain, 10)\n"
                           "\tUnits: widgets\n"
                           "\t\t\tThe stock of widgets.\n"
                           "\n"
                           "flow = stock * growth rate\n"
                           "\tUnits: widgets/Month\n"
                           "\n"
                           "drain = stock / 5\n"
                           "\tUnits: widgets/Month [?,5]\n"
                           "\n"
                           "growth rate = 0.1\n"
                           "\tUnits: 1/Month [0,1,0.05]\n"
                           "\t\t\tHow fast it grows.\n"
                           "\n"
                           "********************************\n"
                           "   .Control\n"
                           "********************************\n"
                           "\t\tSimulation Control\n"
                           "\n"
                           "INITIAL TIME = 0\n"
                           "\tUnits: **undefined**\n"
                           "\n"
                           "FINAL TIME = 4\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST_F(Document, NumberingCausesUsesAndTheIndex)
{
    // A level, four auxiliaries and the four control variables: nine numbered variables,
    // numbered in two digits with a leading zero.
    std::vector<std::string> lines = {"s = INTEG(a1, 0) ~~|"};
    for (int i = 1; i <= 3; i++) lines.push_back("a" + std::to_string(i) + " = a" + std::to_string(i + 1) + " ~~|");
    lines.push_back("a4 = s ~~|");
    ASSERT_TRUE(load(lines));
    tool_hnd t = tool("Document");
    tag_document_settings *s = settings(t);
    s->scope = 1;
    s->numbering = 1;
    s->uses = 1;
    s->cause_comments = 1;
    s->comments = 0;
    s->units_range = 0;
    std::string text = run_to_file(t);
    // Model order: s, a1 ... a4, then the control lines. Writing to a file adds an empty
    // line after the causes and after the uses heading.
    EXPECT_EQ(text.substr(0, 58), "(01)\ts = INTEG(a1, 0)\n\t(02) a1\n\n\tUsed by:\n\n\t(05) a4\n\n(02)\t");
    EXPECT_NE(text.find("(05)\ta4 = s\n\t(01) s\n\n\tUsed by:\n\n\t(04) a3\n\n"), std::string::npos);
    // The index lists every variable in symbol-table order with its number.
    size_t index = text.find("\n\n  Alphabetic Index:\n\n");
    ASSERT_NE(index, std::string::npos);
    EXPECT_NE(text.find("(02)    a1\n", index), std::string::npos);
    EXPECT_NE(text.find("(01)    s\n", index), std::string::npos);
    // Without a file there is no index.
    EXPECT_EQ(run(t).find("Alphabetic Index"), std::string::npos);
}

TEST_F(Document, CausesOfALevelTakeItsWholeRate)
{
    // The rate of stock is "flow - drain": both are causes.
    ASSERT_TRUE(load_stocks());
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    settings(t)->cause_comments = 1;
    settings(t)->comments = 0;
    settings(t)->units_range = 0;
    std::string text = run(t);
    EXPECT_NE(text.find("stock = INTEG(flow - drain, 10)\n\t drain\n\t flow\n\n"), std::string::npos) << text;
}

// A macro's definition is written from its stored nodes: its own names are entries of the
// macro, the built-ins it calls the model's symbols.
TEST_F(Document, AMacroCallingBuiltInsIsWrittenWithTheirNames)
{
    ASSERT_TRUE(load({":MACRO: HALF(x)", "HALF = ABS(x) / 2 + MAX(x, 0) ~~|", ":END OF MACRO:", "y = HALF(-4) ~~|"}));
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    std::string text = run(t);
    EXPECT_NE(text.find(":MACRO: HALF( x )"), std::string::npos) << text;
    EXPECT_NE(text.find("ABS ( x"), std::string::npos) << text;
    EXPECT_NE(text.find("MAX ( x"), std::string::npos) << text;
}

// A model's own macro is documented in every order but the symbol table's, which lists no
// macro; the library macro of a built-in it calls (SMOOTH) in none: it is the engine's, and
// was listed first in model order with its definition, as if the modeller had written it.
TEST_F(Document, ALibraryMacroIsNoPartOfTheModel)
{
    ASSERT_TRUE(load({":MACRO: TWICE(x)", "TWICE = 2 * x ~~|", ":END OF MACRO:", "a = 3 ~~|",
                      "y = TWICE(a) + SMOOTH(a, 2) ~~|"}));
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    for (uint8_t order = 0; order <= 3; order++) {
        settings(t)->order = order;
        const std::string text = run(t);
        EXPECT_EQ(text.find(":MACRO: TWICE( x )") != std::string::npos, order != 1) << "order " << int(order) << "\n" << text;
        EXPECT_EQ(text.find(":MACRO: SMOOTH"), std::string::npos) << "order " << int(order) << "\n" << text;
        EXPECT_NE(text.find("y = TWICE(a) + SMOOTH(a, 2)"), std::string::npos) << "order " << int(order);
    }
}

// A listing of the model documents every variable as the model computes it, through each
// macro call, whatever the preference for the tools' other lists says; the preference stays.
TEST_F(Document, AModelListingWalksThroughMacroCallsWhateverThePreference)
{
    ASSERT_TRUE(load({":MACRO: TWICE(x)", "TWICE = 2 * x ~~|", ":END OF MACRO:", "a = 3 ~~|", "y = TWICE(a) ~~|"}));
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    settings(t)->cause_comments = 1;
    settings(t)->uses = 1;
    const std::string walked = run(t);
    EXPECT_NE(walked.find("y = TWICE(a)\n\tUnits: **undefined**\n\t a\n"), std::string::npos) << walked;
    set_preference(&tag_engine_preferences::show_macro_internals, 1);
    EXPECT_EQ(run(t), walked);
    EXPECT_EQ(session_preferences().show_macro_internals, 1);
}

// The lines a damaged file gives an equation order it without overflowing the keys.
TEST_F(Document, AnEquationOnAnImpossibleLineIsListedLast)
{
    ASSERT_TRUE(load({"a = 3 ~~|", "b = a ~~|"}));
    const uint32_t a = model_test::find_name(model, "a");
    equation_record(model, sym_entry(model, a)->first_equation)->line = 0xFFFFFFFF;
    tool_hnd t = tool("Document");
    settings(t)->scope = 1;
    const std::string text = run(t);
    EXPECT_LT(text.find("b = a"), text.find("a = 3")) << text;
}

TEST_F(Document, TheWorkbenchVariableAlone)
{
    ASSERT_TRUE(load_stocks());
    workbench("growth rate");
    // The defaults (scope 4, no sketch view) document the workbench variable.
    tool_hnd t = tool("Document");
    EXPECT_EQ(run(t), "growth rate = 0.1\n"
                      "Units: 1/Month [0,1,0.05]\n"
                      "\t\tHow fast it grows.\n"
                      "\n"
                      "**************************************************************");
}

TEST_F(Document, TheWorkbenchVariableShowsTheEquationsOfItsElements)
{
    // Parsed only (the model check refuses subscripts), with the dimension the check would
    // give v. The workbench selection e2 picks the second equation; without a selection
    // both apply.
    ASSERT_EQ(model_test::parse_lines(model, {"r: e1, e2, e3 ~~|", "k = 1 ~~|", "j = 2 ~~|",
                                              "v[r] :EXCEPT: [e2] = k ~~|", "v[e2] = j ~~|"}),
              0);
    session_use_model(model);
    uint32_t v = model_test::find_name(model, "v");
    uint32_t off = hblk_append(model_head(model)->record_pool, sizeof(tag_sub_rec), 0);
    tag_sub_rec *rec = sub_record(model, off);
    rec->element_count = 3;
    rec->n_dims = 1;
    rec->ranges[0] = model_test::find_name(model, "r");
    sym_entry(model, v)->subscripts = off;
    set_workbench(model, v);
    tool_hnd t = tool("Document");
    settings(t)->units_range = 0;
    EXPECT_EQ(run(t), "v[r] :EXCEPT: [e2] = k\nv[e2] = j\n\n"
                      "**************************************************************");
    tag_workbench_fields *wb = model_workbench(model);
    wb->selection[0] = model_test::find_name(model, "e2");
    wb->n_selection = 1;
    EXPECT_EQ(run(t), "v[e2] = j\n\n**************************************************************");
}

}  // namespace
