// Splitting equation texts into an editor's fields, and reading a text without entering a
// name into the model or leaving the scanner changed.
#include <gtest/gtest.h>

#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_tokens.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/session/session.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/runtime/text_path.h"

namespace {

TEST(EquationFields, TextsSplitByTheirForm)
{
    struct row {
        int n;
        const char *text;
        int lookup_form;
        uint32_t causes;  // uses_count of the header: 1 = the variable alone
        int subtype;
        const char *name, *subscripts, *first, *second;
    } rows[] = {
        {1, "Stock= INTEG (\n\tinflow - outflow,\n\t\t100)", 0, 3, eq_subtype_level, "Stock", "", "inflow - outflow", "100"},
        {2, "c = 5", 0, 1, eq_subtype_constant, "c", "", "5", ""},
        {3, "c = -5", 0, 1, eq_subtype_constant, "c", "", "-5", ""},
        {4, "c = 5 + x", 0, 2, eq_subtype_normal, "c", "", "5 + x", ""},
        {5, "c = 1, 2, 3", 0, 1, eq_subtype_constant, "c", "", "1, 2, 3", ""},
        {6, "x == 3", 0, 1, eq_subtype_unchangeable, "x", "", "3", ""},
        {7, "x :THE CONDITION: a > 0 :IMPLIES: b < 1", 0, 3, eq_subtype_constraint, "x", "", "a > 0", "b < 1"},
        {8, "t :TEST INPUT: STEP(1, 2)", 0, 1, eq_subtype_test_input, "t", "", "STEP(1, 2)", ""},
        {9, "y = INITIAL(a * 2)", 0, 2, eq_subtype_initial, "y", "", "a * 2", ""},
        {10, "y = ACTIVE INITIAL(a * 2, 5)", 0, 2, eq_subtype_active_initial, "y", "", "a * 2", "5"},
        {11, "y = WITH LOOKUP(Time, ((0,0),(1,1)))", 0, 2, eq_subtype_with_lookup, "y", "", "Time", "((0,0),(1,1))"},
        {12, "tbl(\n[(0,0)-(1,1)],(0,0),(1,1))", 0, 1, eq_subtype_lookup, "tbl", "", "[(0,0)-(1,1)],(0,0),(1,1)", ""},
        {13, "tbl ( (0,0),(1,1))", 1, 1, eq_subtype_with_lookup, "tbl", "", "", "( (0,0),(1,1))"},
        {14, "s[r] = INTEG(f[r], 0)", 0, 2, eq_subtype_level, "s", "r", "f[r]", "0"},
        {15, "y = INTEG(MAX(a, b) - c[r, s], 0)", 0, 4, eq_subtype_level, "y", "", "MAX(a, b) - c[r, s]", "0"},
        {16, "\"a b\" = INTEG(\"in flow\" - out, 1)", 0, 3, eq_subtype_level, "\"a b\"", "", "\"in flow\" - out", "1"},
        {17, "{note} y = 3", 0, 1, eq_subtype_constant, "y", "", "3", ""},
        {18, "y = ", 0, 1, eq_subtype_constant, "y", "", "", ""},
        {19, "y = ", 0, 2, eq_subtype_normal, "y", "", "", ""},
        // forms that do not close as they must keep the whole rest as the first text
        {20, "y = INTEG(a + b 10)", 0, 3, eq_subtype_unknown, "y", "", "= INTEG(a + b 10)", ""},
        {21, "y = INTEG(a, 10) + 1", 0, 2, eq_subtype_unknown, "y", "", "= INTEG(a, 10) + 1", ""},
        {22, "y = INITIAL(a", 0, 2, eq_subtype_unknown, "y", "", "= INITIAL(a", ""},
        {23, "= 5", 0, 1, eq_subtype_unknown, "", "", "= 5", ""},
        {24, "y = IF THEN ELSE(a < b, 1, 0)", 0, 3, eq_subtype_normal, "y", "", "IF THEN ELSE(a < b, 1, 0)", ""},
        // a text that would make the scanner open a file is not read at all
        {25, "y = 1 + #include /etc/hostname", 0, 1, eq_subtype_unknown, "", "", "y = 1 + #include /etc/hostname", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        tag_seq_head head{};
        head.uses_count = r.causes;
        tag_equation_fields f;
        EXPECT_EQ(split_equation_text(&head, r.text, r.lookup_form, &f), r.subtype);
        EXPECT_EQ(f.subtype, r.subtype);
        EXPECT_EQ(f.name, r.name);
        EXPECT_EQ(f.subscripts, r.subscripts);
        EXPECT_EQ(f.first, r.first);
        EXPECT_EQ(f.second, r.second);
        EXPECT_EQ(f.level, std::string(r.text).find("INTEG") != std::string::npos);
    }
}

TEST(EquationFields, ExceptListsAndTheTextList)
{
    tag_equation_fields f;
    EXPECT_EQ(split_equation_text(nullptr, "x[a, b] :EXCEPT: [a1, b1], [a2, b2] = 3", 0, &f), eq_subtype_constant);
    EXPECT_TRUE(f.has_except);
    EXPECT_EQ(f.subscripts, "a, b");
    EXPECT_EQ(f.except_list, "[a1, b1], [a2, b2]");
    EXPECT_EQ(f.first, "3");

    // the list holds the name, the subscripts when present, then one or two texts
    struct row {
        int n;
        const char *text;
        std::vector<std::string> parts;
        int level;
    } rows[] = {
        {1, "stock = INTEG(births - deaths, 100)", {"stock", "births - deaths", "100"}, 1},
        {2, "s[r] = INTEG(f[r], 0)", {"s", "r", "f[r]", "0"}, 1},
        {3, "x = ACTIVE INITIAL(a, b)", {"x", "a", "b"}, 0},
        {4, "x = a + b", {"x", "a + b"}, 0},
        {5, "x = INTEG(a", {"x", "= INTEG(a"}, 1},
    };
    for (const row &r : rows) {
        std::vector<std::string> parts;
        int level = -1;
        load_equation_into_editor(nullptr, r.text, 0, &parts, &level);
        EXPECT_EQ(parts, r.parts) << "row " << r.n;
        EXPECT_EQ(level, r.level) << "row " << r.n;
    }
}

// The scanner classifies the names of a text without entering them anywhere, and what it
// changes in the engine's state comes back.
TEST(EquationFields, ReadingATextEntersNoNameAndRestoresTheScanner)
{
    sketch_test::model_file file("a = 1 ~~|\nb = a * 2 ~~|\n", "");
    ASSERT_NE(file.model, nullptr);
    session_use_model(file.model);
    const int32_t symbols = model_head(file.model)->symbol_count;
    const uint32_t log_length = parse_state.token_log_length;
    const int32_t scan_mode = parse_state.scan_mode;
    const uint8_t macro_state = model_head(file.model)->macro_state;
    std::vector<std::string> parts;
    load_equation_into_editor(nullptr, "b = INTEG(brand new flow - WITH LOOKUP(other, ((0,0))), 5)", 0, &parts, nullptr);
    load_equation_into_editor(nullptr, "\"quoted new\" = SMOOTH(never seen, 3)", 0, &parts, nullptr);
    EXPECT_EQ(model_head(file.model)->symbol_count, symbols);
    EXPECT_EQ(file.sym("brand new flow"), 0u);
    EXPECT_EQ(file.sym("never seen"), 0u);
    EXPECT_EQ(file.sym("quoted new"), 0u);
    EXPECT_EQ(model_head(file.model)->macro_state, macro_state);
    EXPECT_EQ(session_model(), file.model);
    EXPECT_EQ(parse_state.token_log_length, log_length);
    EXPECT_EQ(parse_state.scan_mode, scan_mode);
    EXPECT_EQ(text_path.input_kind, 0);

    // tokens are placed in the text, comments included
    equation_token_reader reader("x = {note} a_b  *\n 2");
    std::vector<int> codes;
    std::vector<std::string> pieces;
    for (tag_equation_token t = reader.next(); t.code; t = reader.next()) {
        codes.push_back(t.code);
        pieces.push_back(reader.text().substr(t.start, t.end - t.start));
    }
    EXPECT_EQ(codes, (std::vector<int>{NAME, EQUALS, COMMENT, NAME, TIMES, NUMBER}));
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "=", "{note}", "a_b", "*", "2"}));
}

// Damaged texts (cut quotes, comments and literals, stray brackets, long runs) end in a
// split that keeps the text, never a crash, and leave no input behind.
TEST(EquationFields, DamagedTextsSplitSafely)
{
    const std::string seeds[] = {"Stock = INTEG(\"in flow\" - out{note}, 'lit' + 100)",
                                 "x[a, b] :EXCEPT: [a1, b1] = WITH LOOKUP(t, ((0,0),(1,1)))",
                                 "c :THE CONDITION: a > 0 :IMPLIES: b < 1"};
    const char inserts[] = {'"', '\'', '{', '}', '(', ')', '[', ']', ',', '=', ':', '\n', '\\', '\0'};
    uint32_t seed = 12345;
    auto next = [&]() { return seed = seed * 1103515245u + 12345u; };
    for (int trial = 0; trial < 3000; trial++) {
        std::string text = seeds[trial % 3];
        for (int edits = 1 + next() % 4; edits > 0; edits--) {
            size_t at = next() % (text.size() + 1);
            if (next() % 3 == 0 && at < text.size())
                text.erase(at, 1 + next() % 5);
            else
                text.insert(at, 1 + next() % 3, inserts[next() % (sizeof inserts - 1)]);
        }
        if (trial % 500 == 0) text += std::string(5000, '(');
        tag_equation_fields f;
        int subtype = split_equation_text(nullptr, text.c_str(), trial % 2, &f);
        ASSERT_GE(subtype, eq_subtype_unknown) << text;
        ASSERT_LE(subtype, eq_subtype_test_input) << text;
        ASSERT_EQ(text_path.input_kind, 0) << text;
        ASSERT_LE(f.first.size() + f.second.size(), text.size()) << text;
    }
    take_delivered_messages();
}

}  // namespace
