// Macro definitions and expansion: library macros loaded on demand, instances named after
// the calling variable, argument substitution, outputs, subscripts, "$" references,
// WITH LOOKUP, the definition checks, and a failing expansion that leaves no trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/model_check.h"
#include "engine/model/model_block.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Gives a test an empty model and no pending messages, and turns symbols and equations into text
// that can be compared. Tests that loop over rows replace the model themselves and leave the last
// one in the member for TearDown to free.
class Macros : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // As a member it outlives the parse call and still exists while TearDown pops the inputs that
    // are left.
    std::optional<model_test::text_lines> input;  // the text parsed last

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        // Done after the model is made, so messages from that step or from an earlier test cannot
        // satisfy a check in this one.
        set_message_count(msg_error, 0);
        take_delivered_messages();
    }
    // A parse that stops early can leave inputs on the stack, so they are popped until none
    // remains before the model goes.
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
        free_model(model, 0);
    }

    int parse(std::vector<std::string> text) { return input.emplace(std::move(text)).parse(model); }
    uint32_t sym(const char *name)
    {
        // The lookup takes a writable buffer, so the name is copied first. A result of 0 means
        // that no such symbol exists.
        std::string writable = name;
        return find_symbol(model, writable.data(), 0);
    }
    std::string name_of(uint32_t s) { return s ? symbol_name_text(model, s) : "0"; }

    // An equation as operators over operands: LEVEL(x, INTEG(...)); names as stored.
    std::string render(const tag_expr_node *n)
    {
        // An operator keeps its first operand as its child and its second as its own next node, so
        // both are printed inside its parentheses. For MINUS(y, z) the MINUS node has y as child
        // and z as next. Operands are joined with ", " and a run of leaves with "," alone, which
        // lets the expected texts tell the two shapes apart.
        n = skip_ignored_nodes(n);
        if (!n) return "";
        int code = expr_node_code(n);
        std::string s;
        if (code < first_leaf_code) {
            s = std::string(node_code_name(code)) + "(" + render(node_child(n));
            if (node_next(n)) s += ", " + render(node_next(n));
            return s + ")";
        }
        if (code == NUMBER) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", expr_node_number(n));
            s = text;
        } else if (code == VARIABLE) {
            // The nodes after a VARIABLE are its subscripts, not further operands. They go inside
            // the brackets and the function returns at once, so the common tail below does not
            // print them a second time.
            return name_of(n->payload) + "[" + render(node_next(n)) + "]";
        } else if (code == MACROCALL) {
            // The payload is the symbol of the instance the call is bound to, and prints as "call
            // 0" while there is none. Nodes after the call are not printed.
            return "call " + name_of(n->payload);
        } else {
            s = name_of(n->payload);
        }
        if (node_next(n)) s += "," + render(node_next(n));
        return s;
    }
    // The equations of a variable, one rendering each.
    std::vector<std::string> equations(const char *name)
    {
        std::vector<std::string> out;
        uint32_t s = sym(name);
        // An unknown name gives an empty list, so a comparison with expected equations fails
        // instead of reading the entry at offset 0.
        if (!s) return out;
        // Records are linked by heap offset, and offset 0 ends the chain.
        for (uint32_t r = sym_entry(model, s)->first_equation; r; r = equation_record(model, r)->next)
            out.push_back(render(equation_nodes(model, r)));
        return out;
    }
    // The payload of the first MACROCALL node of name's first equation.
    uint32_t call_payload(const char *name)
    {
        // Goes through the nodes in the order they are stored, not along child and next links, so
        // the depth of the call in the expression does not matter. The payload is the instance's
        // symbol after expansion and 0 when the call is not bound.
        const tag_expr_node *n = equation_nodes(model, sym_entry(model, sym(name))->first_equation);
        for (; n && expr_node_code(n) != MACROCALL; ++n) {}
        return n ? n->payload : 0;
    }
    std::set<std::string> symbol_names()
    {
        std::set<std::string> names;
        int32_t n = model_head(model)->symbol_count;
        uint32_t s = first_symbol_off;
        for (int32_t i = 0; i < n; ++i, s = next_symbol_off(s))
            if (sym_entry(model, s)->name) names.insert(symbol_name_text(model, s));
        return names;
    }
    // True when a kind 5 message of that number was delivered: its text pieces between the
    // "%s" of the numbered text appear in order.
    static bool reported(const std::vector<tag_delivered_message> &messages, int number)
    {
        std::string format = GetResourceString(number);
        for (const tag_delivered_message &m : messages) {
            if (m.kind != msg_error) continue;
            size_t at = 0, from = 0;
            bool all = true;
            // The limit is inclusive so that a text ending in "%s" still yields its empty last
            // piece. For "a %s b" the pieces are "a " and " b", and the second is searched for
            // only after the end of the first, which lets any inserted name stand between them.
            while (all && from <= format.size()) {
                size_t to = format.find("%s", from);
                std::string piece = format.substr(from, to == std::string::npos ? std::string::npos : to - from);
                at = m.text.find(piece, at);
                all = at != std::string::npos;
                at += piece.size();
                if (to == std::string::npos) break;
                from = to + 2;
            }
            if (all) return true;
        }
        return false;
    }
};

// The four time settings of a run. Bodies that refer to "TIME STEP$" need that variable in the
// model, or the reference has nothing to bind to.
const std::vector<std::string> control = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 10 ~~|", "TIME STEP = 1 ~~|",
                                          "SAVEPER = 1 ~~|"};

std::vector<std::string> with_control(std::vector<std::string> text)
{
    text.insert(text.end(), control.begin(), control.end());
    return text;
}

TEST_F(Macros, LibraryCallBecomesAnInstanceWithTheBodySubstituted)
{
    // The instance name joins the calling variable and the macro: x calling SMOOTH gives
    // "#x>SMOOTH#". In the expected equation y and 3 stand where the body has its inputs, and the
    // macro's own name has become the instance.
    ASSERT_EQ(parse(with_control({"y = 5 ~~|", "x = SMOOTH(y, 3) ~~|"})), 0);
    uint32_t instance = sym("#x>SMOOTH#");
    ASSERT_NE(instance, 0u);
    EXPECT_EQ(equations("#x>SMOOTH#"),
              std::vector<std::string>{"LEVEL(#x>SMOOTH#, INTEG(DIVIDE(LEFT_PAREN(MINUS(y, #x>SMOOTH#)), "
                                       "LEFT_PAREN(3)), y))"});
    const tag_sym_entry *e = sym_entry(model, instance);
    EXPECT_EQ(e->flags & 0x3000, 0x3000);  // made by expansion, equations from expansion
    // The instance heads its own group. The locals of a macro carry this same symbol as their
    // group, as the DELAYP test shows.
    EXPECT_EQ(e->group, instance);
    EXPECT_EQ(call_payload("x"), instance);
    // A completed expansion leaves 3 here, and one that failed leaves 1.
    EXPECT_EQ(model_head(model)->macro_state, 3);

    // The next parse drops what expansion made; expanding again builds the same.
    purge_marked_symbols(model);
    EXPECT_EQ(sym("#x>SMOOTH#"), 0u);
}

TEST_F(Macros, SecondCallInOneEquationIsNumbered)
{
    // The first call takes the plain name and the next one the number 001. The delays 3 and 5
    // differ so that the equation shows which call the numbered instance came from.
    ASSERT_EQ(parse(with_control({"y = 5 ~~|", "x = SMOOTH(y, 3) + SMOOTH(y, 5) ~~|"})), 0);
    EXPECT_NE(sym("#x>SMOOTH#"), 0u);
    EXPECT_EQ(equations("#x>001SMOOTH#"),
              std::vector<std::string>{"LEVEL(#x>001SMOOTH#, INTEG(DIVIDE(LEFT_PAREN(MINUS(y, #x>001SMOOTH#)), "
                                       "LEFT_PAREN(5)), y))"});
}

TEST_F(Macros, CallInsideAnArgumentIsExpandedOnceAndFirst)
{
    // The inner call is expanded first and takes the plain name, so the outer one becomes 001. The
    // body uses its input twice, in the difference and as the initial value, and both places refer
    // to the same inner instance. Expanding the argument once per use would have made a 002.
    ASSERT_EQ(parse(with_control({"y = 5 ~~|", "x = SMOOTH(SMOOTH(y, 1), 2) ~~|"})), 0);
    EXPECT_EQ(equations("#x>001SMOOTH#"),
              std::vector<std::string>{"LEVEL(#x>001SMOOTH#, INTEG(DIVIDE(LEFT_PAREN(MINUS(LEFT_PAREN(call #x>SMOOTH#), "
                                       "#x>001SMOOTH#)), LEFT_PAREN(2)), LEFT_PAREN(call #x>SMOOTH#)))"});
    EXPECT_NE(sym("#x>SMOOTH#"), 0u);
    EXPECT_EQ(sym("#x>002SMOOTH#"), 0u);
    EXPECT_EQ(call_payload("x"), sym("#x>001SMOOTH#"));
}

TEST_F(Macros, EveryLibraryMacroLoadsAndExpands)
{
    const char *calls[][2] = {
        {"DELAY1", "DELAY1(y, 2)"},
        {"DELAY1I", "DELAY1I(y, 2, 1)"},
        {"DELAY3", "DELAY3(y, 2)"},
        {"DELAY3I", "DELAY3I(y, 2, 1)"},
        {"DELAYP", "DELAYP(y, 2 : pipe)"},
        {"FORECAST", "FORECAST(y, 2, 3)"},
        {"NPV", "NPV(y, 0.1, 0, 1)"},
        {"NPVE", "NPVE(y, 0.1, 0, 1)"},
        {"SMOOTH", "SMOOTH(y, 2)"},
        {"SMOOTH3", "SMOOTH3(y, 2)"},
        {"SMOOTH3I", "SMOOTH3I(y, 2, 1)"},
        {"SMOOTHI", "SMOOTHI(y, 2, 1)"},
        {"TREND", "TREND(y, 2, 0)"},
        {"NORMAL CDF", "NORMAL CDF(y)"},
        {"RANDOM PINK NOISE", "RANDOM PINK NOISE(y, 1, 2, 3)"},
    };
    // A macro added to the library without a sample call here stops the build. The calls must also
    // stand in library order, since the index i picks both the call and the library text.
    static_assert(sizeof calls / sizeof calls[0] == n_library_macros);
    for (int i = 0; i < n_library_macros; ++i) {
        SCOPED_TRACE(calls[i][0]);
        const char *const *lines = nullptr;
        int n = macro_library_lines(i, &lines);
        // The shortest definition is a header, one equation and the end line.
        ASSERT_GE(n, 3);
        // rfind with position 0 matches only at the start of the line. The parenthesis after the
        // name keeps DELAY1 from matching the header of DELAY1I.
        EXPECT_EQ(std::string(lines[0]).rfind(std::string(":MACRO: ") + calls[i][0] + "(", 0), 0u);
        EXPECT_STREQ(lines[n - 1], ":END OF MACRO:");

        // With a new model per macro, none can rely on a definition that an earlier call loaded.
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        EXPECT_EQ(parse(with_control({"y = 5 ~~|", std::string("x = ") + calls[i][1] + " ~~|"})), 0);
        EXPECT_EQ(message_count(msg_error), 0);
        std::string instance = std::string("#x>") + calls[i][0] + "#";
        ASSERT_NE(sym(instance.c_str()), 0u);
        EXPECT_EQ(equations(instance.c_str()).size(), 1u);
    }
    const char *const *lines = nullptr;
    // An index on either side of the table gives zero lines.
    EXPECT_EQ(macro_library_lines(-1, &lines), 0);
    EXPECT_EQ(macro_library_lines(n_library_macros, &lines), 0);
}

TEST_F(Macros, ArgumentExpressionKeepsItsPrecedence)
{
    // The body has no parentheses of its own, so they must come from the substitution. With a = 1,
    // b = 2 and c = 3 the result is (1 + 2) * 3 = 9, while pasting the bare text would give 1 + 2
    // * 3 = 7. The plain name c goes in without parentheses.
    ASSERT_EQ(parse(with_control({":MACRO: SCALE(IN, DEL)", "SCALE = IN * DEL ~~|", ":END OF MACRO:", "a = 1 ~~|",
                                  "b = 2 ~~|", "c = 3 ~~|", "x = SCALE(a + b, c) ~~|"})),
              0);
    EXPECT_EQ(equations("#x>SCALE#"), std::vector<std::string>{"AUXILIARY(#x>SCALE#, TIMES(LEFT_PAREN(PLUS(a, b)), c))"});
}

TEST_F(Macros, OutputsAndLocalsOfTheLibraryDelayp)
{
    // Names after the colon receive the macro's outputs. The text has no equation for pipeline, so
    // expansion creates the variable under the caller's own name, while the macro's locals get
    // names that lead with the instance, such as "#d>DELAYP>LV1#".
    ASSERT_EQ(parse(with_control({"inflow = 4 ~~|", "d = DELAYP(inflow, 6 : pipeline) ~~|"})), 0);
    EXPECT_EQ(equations("pipeline"), std::vector<std::string>{"AUXILIARY(pipeline, PLUS(PLUS(#d>DELAYP>LV3#, "
                                                              "#d>DELAYP>LV2#), #d>DELAYP>LV1#))"});
    EXPECT_EQ(equations("#d>DELAYP>DL#"), std::vector<std::string>{"AUXILIARY(#d>DELAYP>DL#, DIVIDE(LEFT_PAREN(6), 3))"});
    // Locals belong to the group of the main instance, not to groups of their own.
    EXPECT_EQ(sym_entry(model, sym("#d>DELAYP>LV1#"))->group, sym("#d>DELAYP#"));
    // Although its name comes from the caller, the output carries the same 0x1000 bit as an
    // instance, because expansion made it.
    EXPECT_TRUE(sym_entry(model, sym("pipeline"))->flags & 0x1000);
}

TEST_F(Macros, SubscriptedCallSubscriptsTheInstanceAndItsLocals)
{
    // The body has no subscripts, so [r] on the instance and on the local HALF comes from the
    // variable on the left of the call. The argument a[r] brings its own subscript with it.
    ASSERT_EQ(parse(with_control({":MACRO: TWICE(IN)", "TWICE = HALF * 4 ~~|", "HALF = IN / 2 ~~|", ":END OF MACRO:",
                                  "r : r1, r2 ~~|", "a[r] = 1 ~~|", "s[r] = TWICE(a[r]) ~~|"})),
              0);
    EXPECT_EQ(equations("#s>TWICE#"),
              std::vector<std::string>{"AUXILIARY(#s>TWICE#[r], TIMES(#s>TWICE>HALF#[r], 4))"});
    EXPECT_EQ(equations("#s>TWICE>HALF#"), std::vector<std::string>{"AUXILIARY(#s>TWICE>HALF#[r], DIVIDE(a[r], 2))"});
}

TEST_F(Macros, NestedCallInABodyIsExpandedInsideTheInstance)
{
    // The inner instance adds to the path of the outer one, which gives "#z>SLOW>SMOOTH#". Its
    // equation holds w and not IN, so SLOW's input was replaced before it was passed on to SMOOTH.
    ASSERT_EQ(parse(with_control({":MACRO: SLOW(IN)", "SLOW = SMOOTH(IN, 2) ~~|", ":END OF MACRO:", "w = 1 ~~|",
                                  "z = SLOW(w) ~~|"})),
              0);
    EXPECT_EQ(equations("#z>SLOW#"), std::vector<std::string>{"AUXILIARY(#z>SLOW#, call #z>SLOW>SMOOTH#)"});
    EXPECT_EQ(equations("#z>SLOW>SMOOTH#"),
              std::vector<std::string>{"LEVEL(#z>SLOW>SMOOTH#, INTEG(DIVIDE(LEFT_PAREN(MINUS(w, #z>SLOW>SMOOTH#)), "
                                       "LEFT_PAREN(2)), w))"});
}

TEST_F(Macros, DollarNameBindsTheModelVariable)
{
    ASSERT_EQ(parse(with_control({"s = 1 ~~|", "v = NPV(s, 0.1, 0, 1) ~~|"})), 0);
    std::vector<std::string> eq = equations("#v>NPV#");
    ASSERT_EQ(eq.size(), 1u);
    // TIME STEP appears under its model name, while the macro's local df has the instance prefix.
    // Only this part of the equation is compared.
    EXPECT_NE(eq[0].find("TIMES(TIMES(s, TIME STEP), #v>NPV>df#)"), std::string::npos) << eq[0];
}

TEST_F(Macros, WithLookupMakesALookupVariable)
{
    ASSERT_EQ(parse(with_control({"x = 1 ~~|", "y = WITH LOOKUP(x, ((0,0),(1,2))) ~ Widget ~ the note |"})), 0);
    // The lookup is named after its variable alone, with no macro part: "#y#".
    uint32_t y = sym("y"), lookup = sym("#y#");
    ASSERT_NE(lookup, 0u);
    const tag_sym_entry *l = sym_entry(model, lookup);
    EXPECT_EQ(l->units, sym_entry(model, y)->units);
    // Without this check the comparison above would also pass if neither variable had units.
    EXPECT_NE(l->units, 0u);
    EXPECT_STREQ(pool_text(model_head(model)->comment_pool, l->comment), "the note");
    EXPECT_TRUE(sym_entry(model, y)->flags & 0x0001);
    std::vector<std::string> eq = equations("#y#");
    ASSERT_EQ(eq.size(), 1u);
    // Only the start is compared, so the form in which the points are stored is left open.
    EXPECT_EQ(eq[0].rfind("LOOKUP(#y#, ", 0), 0u) << eq[0];
}

TEST_F(Macros, FailingCallsReportTheirMessageAndLeaveNoTrace)
{
    // PAIR has one input and one output and defines both itself and OUT, so a failing row fails
    // because of its call and not because of the definition.
    const std::string user_macro[] = {":MACRO: PAIR(IN : OUT)", "PAIR = IN ~~|", "OUT = IN * 2 ~~|", ":END OF MACRO:"};
    struct row {
        const char *call;
        int message;
    } rows[] = {
        {"b = DELAYP(y, 4) ~~|", 955},
        {"b = SMOOTH(y, 4, 5) ~~|", 952},
        {"b = SMOOTH(y) ~~|", 951},
        {"b = PAIR(y : o1, o2) ~~|", 954},
        {"b = PAIR(y : y) ~~|", 959},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.call);
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        set_message_count(msg_error, 0);
        // A good call before the failing one: what it made goes too.
        std::vector<std::string> text(std::begin(user_macro), std::end(user_macro));
        // The call in a is valid and stands before the failing one, so undoing only the failing
        // call would not be enough.
        text.insert(text.end(), {"y = 1 ~~|", "a = SMOOTH(y, 3) ~~|", r.call});
        // The same result comes back for the different faults; the message number tells them
        // apart.
        EXPECT_EQ(parse(with_control(text)), 1028);
        EXPECT_TRUE(reported(take_delivered_messages(), r.message));
        // Names made for instances contain "#", so none of them may remain in the symbol table,
        // including the one for a.
        for (const std::string &name : symbol_names()) EXPECT_EQ(name.find('#'), std::string::npos) << name;
        EXPECT_EQ(call_payload("a"), 0u);
        EXPECT_EQ(call_payload("b"), 0u);
        // In the last row y is also the refused output, so it must keep its single equation and
        // gain neither of the two expansion bits checked below.
        EXPECT_EQ(equations("y"), std::vector<std::string>{"CONSTANT(y, 1)"});
        EXPECT_EQ(sym_entry(model, sym("y"))->flags & 0x3000, 0);
        EXPECT_EQ(model_head(model)->macro_state, 1);
    }
}

TEST_F(Macros, DollarNameOfNoVariableGives957)
{
    // The definition itself is accepted, since a name ending in "$" is bound only on expansion.
    // The call then finds no variable called "nothing here".
    EXPECT_EQ(parse(with_control({":MACRO: BAD(IN)", "BAD = IN * nothing here$ ~~|", ":END OF MACRO:", "y = 1 ~~|",
                                  "x = BAD(y) ~~|"})),
              1028);
    EXPECT_TRUE(reported(take_delivered_messages(), 957));
    EXPECT_EQ(sym("#x>BAD#"), 0u);
}

TEST_F(Macros, DefinitionChecks)
{
    struct row {
        std::vector<std::string> definition;
        int message;
    } rows[] = {
        {{":MACRO: M(IN : OUT)", "M = IN ~~|", ":END OF MACRO:"}, 965},
        {{":MACRO: M(IN)", "M = IN ~~|", "IN = 3 ~~|", ":END OF MACRO:"}, 947},
        {{":MACRO: M(IN)", "M = IN ~~|", "M = 2 ~~|", ":END OF MACRO:"}, 948},
        {{":MACRO: M(IN)", "L = IN ~~|", ":END OF MACRO:"}, 964},
        {{":MACRO: M(IN)", "M = IN * K ~~|", ":END OF MACRO:"}, 966},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.message);
        free_model(model, 0);
        // The rows all define M, so without a new model a row would meet the definition left by
        // the one before.
        model = new_model(nullptr, 1, 0);
        set_message_count(msg_error, 0);
        EXPECT_NE(parse(r.definition), 0);
        EXPECT_TRUE(reported(take_delivered_messages(), r.message));
    }
}

// A name inside a macro is one of its entries, never a symbol to number a range from: an
// element range there is refused with the macro's subscript message (42), also in a model
// file whose damaged macro header leaves the reader inside the macro.
TEST_F(Macros, ElementRangeInsideAMacroIsRefused)
{
    // The range is tried as the first element and again after an ordinary one.
    const std::vector<std::string> rows[] = {
        {":MACRO: M(IN)", "t: (d1-d3) ~~|", "M = IN ~~|", ":END OF MACRO:"},
        {":MACRO: M(IN)", "t: a, (d1-d3) ~~|", "M = IN ~~|", ":END OF MACRO:"},
    };
    for (const auto &text : rows) {
        SCOPED_TRACE(text[1]);
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        // Parse results count up from first_parse_error for message 1, so message 42 is
        // first_parse_error + 41.
        EXPECT_EQ(parse(text), first_parse_error + 41);
        // The range d1-d3 would create d2, a name that is not written in the text, so finding it
        // would show that the range had been expanded.
        EXPECT_EQ(sym("d2"), 0u);
    }

    test_support::temp_folder folder("macro_range");
    std::string path = folder.file("damaged.mdl");
    test_support::write_file(path, ":MACRO:@|t:(d-d)\n");
    int result = 0;
    model_hnd damaged = load_model_equations(path.c_str(), &result);
    EXPECT_EQ(damaged, nullptr);
    EXPECT_GE(result, first_parse_error);
    EXPECT_TRUE(reported(take_delivered_messages(), 42));
    free_model(damaged, 0);
}

// A macro's name keeps its macro record in its units word. A name that a damaged header
// leaves no macro (TIME STEP here) keeps the units it has, and a macro named TIME STEP gives
// Time none: the record is never read as units (it lies past the units block).
TEST_F(Macros, MacroRecordIsNeverReadAsUnits)
{
    std::string many;
    // Builds a chain of 60 variables, v0 = 1, v1 = v0 and so on. Their equations come before the
    // macro in the text, which pushes its record to a high heap offset, while the single units
    // text they share keeps the units block small.
    for (int i = 0; i < 60; i++) many += "v" + std::to_string(i) + " = " + (i ? "v" + std::to_string(i - 1) : "1") + " ~ Widget ~|\n";
    // Hides the outer control list on purpose: TIME STEP is missing here because the rows place it
    // themselves or leave it to the macro.
    const std::string control = "FINAL TIME = 2 ~ Month ~|\nINITIAL TIME = 0 ~ Month ~|\nSAVEPER = 1 ~ Month ~|\n";
    const std::string step = "TIME STEP = 1 ~ Month ~|\n";
    struct row {
        int id;
        std::string text;
        std::string time_step_units, time_units;
    } rows[] = {
        // the header declares TIME STEP a macro first, so its equation is refused
        {1, step + many + ":MACRO: TIME STEP(x) @\nTIME STEP = x ~ x ~|\n:END OF MACRO:\n" + control, "", ""},
        {2, step + many + ":MACRO:@|TIME STEP = 2 ~ x ~|\n:END OF MACRO:\n" + control, "Month", "Month"},
        {3, many + ":MACRO: TIME STEP(x)\nTIME STEP = x ~ x ~|\n:END OF MACRO:\n" + control, "", ""},
    };
    test_support::temp_folder folder("macro_units");
    for (const row &r : rows) {
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        std::string path = folder.file("damaged.mdl");
        test_support::write_file(path, r.text);
        ASSERT_TRUE(push_line_input_file(path.c_str(), 0, 0, -1));
        // The result is not checked, because these texts are expected to contain errors. What
        // matters is the state of the symbols afterwards.
        parse_model_equations(model, 1);
        while (text_path.input_kind != 0) pop_line_input();
        check_model(model, 1, 0);  // gives Time the units of TIME STEP
        take_delivered_messages();
        tag_sym_entry *time_step = sym_entry(model, sym("TIME STEP"));
        tag_sym_entry *time = sym_entry(model, sym("Time"));
        ASSERT_TRUE(time_step && time) << "row " << r.id;
        // For a macro the units word is an offset into the equation heap, so 0 is passed in its
        // place. The check on Time below has no such guard and would show the record if it had
        // been copied there as units.
        EXPECT_EQ(units_text(model, time_step->type == MACRO ? 0 : time_step->units), r.time_step_units) << "row " << r.id;
        EXPECT_EQ(units_text(model, time->units), r.time_units) << "row " << r.id;
    }
}

TEST_F(Macros, DefinitionRecordHoldsItsEntries)
{
    ASSERT_EQ(parse({":MACRO: AVG(in, time : last)", "AVG = INTEG((in - AVG) / time, in) ~ in ~|",
                     "last = AVG * TIME STEP$ ~~|", ":END OF MACRO:"}),
              0);
    const tag_sym_entry *m = sym_entry(model, sym("AVG"));
    ASSERT_EQ(m->type, MACRO);
    ASSERT_NE(m->units, 0u);
    // The record lies in the equation heap, and the symbol's units word is its offset.
    auto *rec = reinterpret_cast<tag_macro_header *>(hblk_ptr(model_head(model)->equation_heap, m->units));
    EXPECT_EQ(rec->inputs, 2u);
    EXPECT_EQ(rec->outputs, 1u);
    // The macro's name, two inputs, one output and one local: 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(rec->entries, 5u);
    EXPECT_EQ(rec->locals, 1u);
    EXPECT_EQ(rec->name, sym("AVG"));
    // Entries are stored in this order, and the "$" stays part of the name.
    const char *names[] = {"AVG", "in", "time", "last", "TIME STEP$"};
    for (uint32_t k = 0; k < 5; ++k) {
        const tag_macro_entry *e = macro_record_entry(rec, k);
        EXPECT_STREQ(pool_text(model_head(model)->name_pool, e->name), names[k]);
        // AVG and last have equations in the body. The inputs and the "$" name get their values
        // from outside and must stay undefined.
        EXPECT_EQ(e->defined != 0, k == 0 || k == 3) << k;
    }
    // The units written after AVG's equation are kept with its entry.
    EXPECT_NE(macro_record_entry(rec, 0)->units_nodes, 0u);
}

TEST_F(Macros, ModelFileWithMacrosParses)
{
    std::string path = std::string(PELGOR_TESTDATA_DIR) + "/models/macro_calls.mdl";
    ASSERT_EQ(check_model_file(path.c_str()), 0);
    // Checked besides the result, so an error message that does not change the return value still
    // fails the test.
    EXPECT_EQ(message_count(msg_error), 0);
}

}  // namespace
