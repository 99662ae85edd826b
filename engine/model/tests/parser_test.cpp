// The equation grammar: trees built for each equation form, item results, units and range
// fields, parse error codes, comments in front of nodes and the stack limit. Tokens come
// from a small spelled token list instead of the scanner, and items go to a recording store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/macros.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

// One spelled token list and the position in it, read by the fake token source.
struct fake_input {
    // Words are the spelled tokens in order and at is the next one to read. After a parse, at also
    // tells how much of the input the parser consumed.
    std::vector<std::string> words;
    size_t at = 0;
    model_hnd model = nullptr;
    // Filled in SetUp from node_code_name, with spaces turned into underscores so that a name
    // stays one word when the text is split.
    std::map<std::string, int> codes;  // node code names
    // Null except in the macro header test, where it points at the entries field of the record
    // being defined.
    uint32_t *macro_entries = nullptr;  // counts NAME tokens while a macro header is read
    // A list never moves its elements, so the c_str pointers handed out as token values stay valid
    // while more literals are added. In a vector, growth could move short strings and leave those
    // pointers dangling.
    std::list<std::string> literals;    // texts of LITERAL tokens, kept while trees are read
    // Optional because the scope needs the model: SetUp builds it once the model exists, and
    // TearDown ends it before the model is freed.
    std::optional<model_test::parse_scope> parse;  // the parse state, as the driver sets it up
};
fake_input *input = nullptr;

// Copies the name into a writable, zero-terminated buffer for add_symbol. It uses the model of the
// current fixture, so input must be set before the first call.
uint32_t symbol_of(const std::string &name)
{
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    return add_symbol(input->model, text.data(), 0, 0);
}

// Token spelling: punctuation as typed; a node code name (INTEG, AND, TAB_TOKEN ...) is
// that token; CODE:name is a symbol token (FUNCTION:max); 'text' a literal; digits a
// number; {c} a comment met here (the scanner calls insert_comment_node); BADNUM a number
// out of range; any other word a NAME.
int fake_token(tag_parse_value *value)
{
    // Words are compared whole, so "<=" is LE and is never split into "<" and "=". This lookup
    // comes before the search for a colon further down, which lets a lone ":" be COLON.
    static const std::map<std::string, int> punctuation = {
        {"(", LEFT_PAREN}, {")", RIGHT_PAREN}, {"[", LEFT_BRACKET}, {"]", RIGHT_BRACKET},
        {",", COMMA}, {";", SEMICOLON}, {"~", EOEQ}, {"|", PIPE}, {"+", PLUS}, {"-", MINUS},
        {"*", TIMES}, {"/", DIVIDE}, {"^", EXPON}, {"=", EQUALS}, {"==", UEQUALS},
        {":=", DATA_EQ}, {"<", LT}, {"<=", LE}, {">", GT}, {">=", GE}, {"<>", NE},
        {"!", EXCLAIM}, {"?", QUESTION_MARK}, {":", COLON}, {"<->", EQUIVALENCE}, {"->", MAP},
    };
    while (input->at < input->words.size()) {
        const std::string w = input->words[input->at++];
        if (w == "{c}") {
            // A comment is not a token: it is recorded at the current length of the token log, and
            // the loop goes on to the next word. The parser sees nothing of it.
            insert_comment_node(parse_state.token_log_length);
            continue;
        }
        if (w == "BADNUM") {
            // The error code is set before BAD_TOKEN is returned, so it is already in place when
            // the parser fails on that token. The error table expects exactly this 1053 back from
            // the call.
            input->parse->set_syntax_error(1053);  // as the scanner does
            return BAD_TOKEN;
        }
        if (auto p = punctuation.find(w); p != punctuation.end()) return p->second;
        if (w[0] == '\'') {
            // Strips the two quotes: 'text' has six characters, and substr(1, 4) leaves text. A
            // literal cannot contain a space, because the input was split at white space.
            value->text = input->literals.emplace_back(w.substr(1, w.size() - 2)).c_str();
            return LITERAL;
        }
        // The cast keeps isdigit defined for characters with a negative value. A minus sign is a
        // word of its own, so "- 3" arrives as MINUS and NUMBER and the grammar makes the negative
        // number.
        if (isdigit(static_cast<unsigned char>(w[0])) || w[0] == '.') {
            value->number = strtof(w.c_str(), nullptr);
            return NUMBER;
        }
        size_t colon = w.find(':');
        if (colon != std::string::npos && colon > 0) {
            // at() throws for an unknown code name, so a misspelled token in a test fails loudly
            // instead of turning into a NAME.
            int code = input->codes.at(w.substr(0, colon));
            std::string arg = w.substr(colon + 1);
            // FUNCTION:max carries the symbol of max, while MACROUNIT:2 carries the plain number 2
            // in the same field, with no symbol made for it.
            value->symbol = isdigit(static_cast<unsigned char>(arg[0])) ? std::stoul(arg) : symbol_of(arg);
            return code;
        }
        // A bare code name returns its code and leaves the value untouched, so this form suits
        // tokens whose value the grammar does not need.
        if (auto c = input->codes.find(w); c != input->codes.end()) return c->second;
        value->symbol = symbol_of(w);
        // Counts plain names alone. In "MACRO f ( a , b )" the words f, a and b pass here, which
        // gives 3 entries.
        if (input->macro_entries) ++*input->macro_entries;
        return NAME;
    }
    return 0;
}

// The three pointers refer to nodes in the parse pool, so they can be read until the next parse
// resets it. The range is a copy and outlives the call.
struct stored_item {
    tag_parse_node *first = nullptr;
    tag_parse_node *top = nullptr;
    tag_parse_node *units = nullptr;
    float range[3] = {0, 0, 0};
};
// Filled by record_item and emptied by SetUp. Parsing does not clear it, so a test that must tell
// its own item from an earlier one clears it first.
std::vector<stored_item> stored;

int record_item(tag_parse_node *first, tag_parse_node *top, tag_parse_node *units, const float range[3])
{
    stored.push_back({first, top, units, {range[0], range[1], range[2]}});
    return 0;
}

// Compact tree form: an inner node prints as CODE(child;next); a leaf as its label, then
// ",next" when it has a next; NAME leaves print their name, NUMBER its value, COMMENT "{}".
std::string tree_text(const tag_parse_node *n)
{
    if (!n) return "";
    std::string code_name = node_code_name(static_cast<int>(n->code));
    for (char &ch : code_name) ch = ch == ' ' ? '_' : ch;
    // For an inner node, next is the second operand and not a list link. In
    // AUXILIARY(x;PLUS(a;3)), x is the child and PLUS the next of AUXILIARY, while a is the child
    // and 3 the next of PLUS.
    if (n->code < static_cast<uint32_t>(first_leaf_code)) {
        std::string s = code_name + "(" + tree_text(n->child);
        if (n->next) s += ";" + tree_text(n->next);
        return s + ")";
    }
    std::string label;
    char buffer[32];
    switch (n->code) {
    case NUMBER:
        // The constant is narrowed to float to match the stored number; compared at a higher
        // precision, the two might never be equal.
        if (n->number == static_cast<float>(missing_value)) {
            label = "NA";
        } else {
            // %g drops trailing zeros, so 3 prints as "3" and the expected trees stay short.
            snprintf(buffer, sizeof buffer, "%g", n->number);
            label = buffer;
        }
        break;
    case LITERAL: label = std::string("'") + n->text + "'"; break;
    case NAME: label = n->symbol ? symbol_name_text(input->model, n->symbol) : "?"; break;
    // Returns without a comma, so a comment appears as a prefix of the node behind it, as in
    // "{}-3".
    case COMMENT: return "{}" + tree_text(n->next);
    case CROSSING:
    case ONCE:
    // These three keep a count or an index in the symbol field, so it is printed as a number.
    // Looking it up as a name would give some unrelated symbol.
    case MACROUNIT: label = code_name + ":" + std::to_string(n->symbol); break;
    case STARVAL:
    case DASHVAL: label = code_name; break;
    default:
        // Symbol 0 means no name and prints as 0. That is where labels such as MACROCALL:0 and the
        // VARIABLE:0 of an EXCEPT list come from.
        label = code_name + ":" + (n->symbol ? symbol_name_text(input->model, n->symbol) : "0");
    }
    return n->next ? label + "," + tree_text(n->next) : label;
}

// White space is the only separator, so test inputs must put spaces around each token: "x=3" would
// be read as one NAME.
std::vector<std::string> split(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Each test gets a new model and parse state. Within one test the model stays, so names added by
// one parse are still there for the next.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        in.model = new_model(nullptr, 0, 0);
        ASSERT_NE(in.model, nullptr);
        engine_test::use_model(in.model);
        // Codes without a name are skipped. If two codes had the same name, the higher one would
        // win, because it is stored last.
        for (int code = 1; code < 256; code++) {
            std::string name = node_code_name(code);
            for (char &ch : name) ch = ch == ' ' ? '_' : ch;
            if (!name.empty()) in.codes[name] = code;
        }
        input = &in;
        stored.clear();
        // Comes last because the scope is built on the model, which has to exist and be the
        // current one.
        in.parse.emplace(in.model);
    }
    void TearDown() override
    {
        // Undoes SetUp from the inside out: the parse scope ends first, then the node pool goes,
        // and the model stops being current before it is freed.
        in.parse.reset();
        free_parse_pool();
        engine_test::use_model(nullptr);
        free_model(in.model, 0);
        input = nullptr;
    }

    // Parses one item from the spelled tokens; the result code of the call.
    int parse(const std::string &text)
    {
        in.words = split(text);
        in.at = 0;
        // Ends the life of the trees from the previous call, so a tree must be read before the
        // next parse. The pointers left in stored are not cleared here.
        reset_parse_pool();
        in.parse->set_tab_state(0);
        tag_parser_call ps{};
        ps.next_token = fake_token;
        ps.store_item = record_item;
        // Reads one item only. Words after its end stay unread, and in.at shows where the parser
        // stopped.
        return yyparse(&ps);
    }
    // The tree of the item stored last, or "(none)".
    std::string last_tree() const { return stored.empty() ? "(none)" : tree_text(stored.back().top); }

    fake_input in;
};

struct tree_case {
    // The row number serves the failure messages only; nothing depends on its order.
    int row;
    const char *tokens;
    const char *tree;
};

// Every equation form the scanner's tokens can reach, and the tree each one builds.
TEST_F(ParserTest, EquationFormsBuildTheirTrees)
{
    // Lists come out newest first: "1 , 2 , 3" in row 39 becomes 3,2,1, and the rows of an array
    // are reversed as well. Row 50 gives all x values and then all y values; they are paired as
    // (1,10), (2,20), (3,30) and then reversed like the pairs of row 48. Rows 6 to 9 fix
    // precedence: powers group from the right, subtraction from the left, and a leading minus
    // binds weaker than a power but stronger than a product.
    const tree_case cases[] = {
        {1, "x = 3 ~ |", "CONSTANT(x;3)"},
        {2, "x = a + 3 ~ |", "AUXILIARY(x;PLUS(a;3))"},
        {3, "x = - 3 ~ |", "CONSTANT(x;-3)"},
        {4, "x = - a ~ |", "AUXILIARY(x;UMINUS(a))"},
        {5, "x = + a ~ |", "AUXILIARY(x;a)"},
        {6, "x = a ^ b ^ c ~ |", "AUXILIARY(x;EXPON(a;EXPON(b;c)))"},
        {7, "x = - a ^ b ~ |", "AUXILIARY(x;UMINUS(EXPON(a;b)))"},
        {8, "x = - a * b ~ |", "AUXILIARY(x;TIMES(UMINUS(a);b))"},
        {9, "x = a - b - c ~ |", "AUXILIARY(x;MINUS(MINUS(a;b);c))"},
        {10, "x = a + b * c / d ~ |", "AUXILIARY(x;PLUS(a;DIVIDE(TIMES(b;c);d)))"},
        {11, "x = ( a + b ) * c ~ |", "AUXILIARY(x;TIMES(LEFT_PAREN(PLUS(a;b));c))"},
        {12, "x = FUNCTION:max ( a , 2 , 'text' ) ~ |", "AUXILIARY(x;FUNCTION:max,ELIST(ELIST(a;2);'text'))"},
        {13, "x = FUNCTION:pi ( ) ~ |", "AUXILIARY(x;FUNCTION:pi)"},
        {14, "x = FUNCTION:if ( a > b AND c , 1 , 0 ) ~ |",
         "AUXILIARY(x;FUNCTION:if,ELIST(ELIST(AND(GT(a;b);c);1);0))"},
        {15, "x = FUNCTION:if ( NOT a = b OR c <> d , 1 , 0 ) ~ |",
         "AUXILIARY(x;FUNCTION:if,ELIST(ELIST(OR(NOT(EQUALS(a;b));NE(c;d));1);0))"},
        {16, "x = FUNCTION:if ( a <= b AND ( c >= d OR e < f ) , 1 , 0 ) ~ |",
         "AUXILIARY(x;FUNCTION:if,ELIST(ELIST(AND(LE(a;b);LEFT_PAREN(OR(GE(c;d);LT(e;f))));1);0))"},
        {17, "x = tab ( a * 2 ) ~ |", "AUXILIARY(x;TAB_USE(tab;TIMES(a;2)))"},
        {18, "x [ s , t ] = y [ s , t ] ~ |", "AUXILIARY(VARIABLE:x,t,s;VARIABLE:y,t,s)"},
        {19, "x = ELMCOUNT ( s ) ~ |", "AUXILIARY(x;ELMCOUNT:s)"},
        {20, "x = MACROCALL:m ( a , 2 ) ~ |", "AUXILIARY(x;MACROCALL:0,MACROCALL:m,ELIST(a;2))"},
        {21, "x = MACROCALL:m ( a : o , p ) ~ |",
         "AUXILIARY(x;MACROCALL:0,MACROCALL:m,COLON(a;ELIST(o;p)))"},
        {22, "x = INTEG ( r , 10 ) ~ |", "LEVEL(x;INTEG(r;10))"},
        {23, "x = SINTEG ( r , 1 , 2 , 3 , - 4 , 5 , 6 ) ~ |", "LEVEL(x;SINTEG(r;ELIST(1;6,5,-4,3,2)))"},
        {24, "x = DELAY_FUNCTION:delayn ( a , 2 ) ~ |", "LEVEL(x;DELAY_FUNCTION:delayn,PURE_DELAY(ELIST(a;2)))"},
        {25, "x = MEMORY_FUNCTION:npv ( a , 2 ) ~ |",
         "AUXILIARY(x;MEMORY_FUNCTION:npv,PURE_DELAY(ELIST(a;2)))"},
        {26, "x = ULFUNCTION:ul ( a , 2 ) ~ |", "ULFUNCTION(x;FUNCTION:ul,ELIST(a;2))"},
        {27, "x = ACTIVE_INIT ( a , 1 ) ~ |", "AUXILIARY(x;ACTIVE_INIT(a;1))"},
        {28, "x = SIMULTANEOUS ( a , 1 ) ~ |", "AUXILIARY(x;SIMULTANEOUS(a;1))"},
        {29, "x = SAMPLE_IF_TRUE ( a > 1 , b , 0 ) ~ |", "HALFLEV(x;SAMPLE_IF_TRUE(ELIST(GT(a;1);b);0))"},
        {30, "x = SAMPLE_IF_TRUE ( a , b , 0 ) ~ |", "HALFLEV(x;SAMPLE_IF_TRUE(ELIST(a;b);0))"},
        {31, "x = GAMEF ( a ) ~ |", "GAMEF(x;a)"},
        {32, "x = INITIAL ( a ) ~ |", "INITIAL(x;a)"},
        {33, "x = REINIT ( a ) ~ |", "REINIT(x;a)"},
        {34, "x = A_FUNCTION_OF ( a , - b ) ~ |", "A_FUNCTION_OF(x;SNLIST:b,a)"},
        {35, "x = A_FUNCTION_OF ( 2 , a ) ~ |", "A_FUNCTION_OF(x;2,a)"},
        {36, "x = A_FUNCTION_OF ( ) ~ |", "A_FUNCTION_OF(x)"},
        {37, "x = A_FUNCTION_OF ( 2 ) ~ |", "A_FUNCTION_OF(x;2)"},
        {38, "x = TIME_BASE:tb ( a , 1 ) ~ |", "TIME_BASE(x;FUNCTION:tb,ELIST(a;1))"},
        {39, "x [ s ] = 1 , 2 , 3 ~ |", "CONSTANT(VARIABLE:x,s;3,2,1)"},
        {40, "x [ s ] == 1 , 2 ~ |", "UNCHANGABLE_CONSTANT(VARIABLE:x,s;2,1)"},
        {41, "x == 5 ~ |", "UNCHANGABLE_CONSTANT(x;5)"},
        {42, "x = 1 , 2 ; 3 , 4 ; ~ |", "CONSTANT(x;SEMICOLON(4,3;SEMICOLON(2,1)))"},
        {43, "x == 1 , 2 ; ~ |", "UNCHANGABLE_CONSTANT(x;SEMICOLON(2,1))"},
        {44, "x = TABBED_ARRAY ( 1 TAB_TOKEN 2 EOL_TOKEN 3 TAB_TOKEN 4 EOL_TOKEN ) ~ |",
         "CONSTANT(x;SEMICOLON(4,3;SEMICOLON(2,1)))"},
        {45, "x == TABBED_ARRAY ( 1 TAB_TOKEN 2 EOL_TOKEN 3 TAB_TOKEN 4 ) ~ |",
         "UNCHANGABLE_CONSTANT(x;SEMICOLON(4,3;SEMICOLON(2,1)))"},
        {46, "x = WITH_LOOKUP ( t , ( ( 0 , 1 ) , ( 2 , 3 ) ) ) ~ |",
         "AUXILIARY(x;WITH_LOOKUP(t;LOOKUP_MNAME:0,3,2,1,0))"},
        {47, "x = WITH_LOOKUP ( t , ( [ ( 0 , 0 ) - ( 2 , 3 ) ] , ( 0 , 1 ) ) ) ~ |",
         "AUXILIARY(x;WITH_LOOKUP(t;LOOKUP_MNAME:0,ELIST(3,2,0,0;1,0)))"},
        {48, "x ( ( 0 , 1 ) , ( 2 , 3 ) ) ~ |", "LOOKUP(x;3,2,1,0)"},
        {49, "x ( [ ( 0 , 0 ) - ( 2 , 3 ) , ( 1 , 2 ) ] , ( 0 , 1 ) ) ~ |",
         "LOOKUP(x;ELIST(ELIST(3,2,0,0;2,1);1,0))"},
        {50, "x ( 1 , 2 , 3 , 10 , 20 , 30 ) ~ |", "LOOKUP(x;30,3,20,2,10,1)"},
        {51, "x ( LOOKUPDEF_FUNC:getl ( 'f' , a ) ) ~ |", "LOOKUP(x;LOOKUPDEF_FUNC:getl,ELIST('f';a))"},
        {52, "x = LOOKUPDEF_FUNC:getl ( 'f' , - 2 ) ~ |", "LOOKUP(x;LOOKUPDEF_FUNC:getl,ELIST('f';-2))"},
        {53, "x = CONSTDEF_FUNC:getc ( 'f' , a ) ~ |", "CONSTANT(x;CONSTDEF_FUNC:getc,ELIST('f';a))"},
        {54, "x == CONSTDEF_FUNC:getc ( 'f' ) ~ |", "UNCHANGABLE_CONSTANT(x;CONSTDEF_FUNC:getc,'f')"},
        {55, "x ~ |", "EXG(x)"},
        {56, "x RAW ~ |", "EXG(x)"},
        {57, "x = DATADEF_FUNC:getd ( 'f' , 'c' ) ~ |", "EXG_DYNAMIC(x;DATADEF_FUNC:getd,ELIST('f';'c'))"},
        {58, "x HOLD_BACKWARD := DATADEF_FUNC:getd ( 'f' ) ~ |", "EXG_DYNAMIC(x;DATADEF_FUNC:getd,'f')"},
        {59, "x := TIME_SHIFT:ts ( a , 2 ) ~ |", "DATA_EQ(x;FUNCTION:ts,ELIST(a;2))"},
        {60, "x := a * 2 ~ |", "DATA_EQ(x;TIMES(a;2))"},
        {61, "x := X_IF_MISSING:xm ( a , b ) ~ |", "DATA_EQ(x;FUNCTION:xm,ELIST(a;b))"},
        {62, "x := CUMULATE:cu ( a ) ~ |", "DATA_EQ(x;FUNCTION:cu,a)"},
        {63, "x := CUMULATEF:cf ( a ) ~ |", "DATA_EQ(x;FUNCTION:cf,a)"},
        {64, "x STRING_VARIABLE 'hello' ~ |", "STRING_VARIABLE(x;'hello')"},
        {65, "x [ s ] EXCEPT [ s1 ] , [ s2 , s3 ] = 1 ~ |",
         "CONSTANT(EXCEPT(VARIABLE:x,s;ELIST(VARIABLE:0,s1;VARIABLE:0,s3,s2));1)"},
        {66, "x [ s ] EXCEPT [ s1 ] ( ( 0 , 1 ) ) ~ |", "LOOKUP(EXCEPT(VARIABLE:x,s;VARIABLE:0,s1);1,0)"},
        {67, "x = a VIGNORE b , c ~ |", "VIGNORE(ELIST(b;c);AUXILIARY(x;a))"},
        {68, "s : s1 , s2 , s3 ~ |", "FVAR:s,s3,s2,s1"},
        {69, "s : s1 , s2 -> t ~ |", "FVAR:s,MAP(s2,s1;t)"},
        {70, "s : s1 , s2 -> ( t : t2 , t1 ) , u ~ |", "FVAR:s,MAP(s2,s1;u,NAMEMAP(t,t1,t2))"},
        {71, "s EOL_TOKEN : SUBDEF_FUNC:gets ( 'f' , 'a1' ) ~ |", "FVAR:s,SUBDEF_FUNC:gets,ELIST('f';'a1')"},
        {72, "s <-> t ~ |", "EQUIVALENCE:s,t"},
        {73, "x TEST_INPUT a > 10 ~ |", "TEST_INPUT(x;TGT(a;10))"},
        {74, "x TEST_INPUT a = PL_FUNC:pqv ( 1 , 2 ) ~ |", "TEST_INPUT(x;TEQUALS(a;PL_FUNC:pqv,ELIST(1;2)))"},
        {75, "x TEST_INPUT a <= TIME_TRANSITION ( 1 , * , - ) ~ |",
         "TEST_INPUT(x;TLE(a;TIME_TRANSITION(DASHVAL,STARVAL,1)))"},
        {76, "x TEST_INPUT a >= TIME_TRANSITION ( - 2 ) * b ~ |",
         "TEST_INPUT(x;TGE(a;TIME_TRANSITION(-2;b)))"},
        {77, "x CONSTRAINT a < 1 AND ( b OR NOT c ) IMPLIES d > 2 ~ |",
         "CONSTRAINT(x;IMPLIES(AND(TLT(a;1);LEFT_PAREN(OR(b;NOT(c))));GT(d;2)))"},
        {78, "x CONSTRAINT IMPLIES * = 0 ~ |", "CONSTRAINT(x;IMPLIES(1;EQUALS(*;0)))"},
        {79, "x CONSTRAINT IMPLIES a > CROSSING CROSSING 2 OR ( b <> 3 ) ~ |",
         "CONSTRAINT(x;IMPLIES(1;OR(CROSSING:2,GT(a;2);LEFT_PAREN(NE(b;3)))))"},
        {80, "x CONSTRAINT IMPLIES a < CROSSING VIGNORE 2 ~ |", "CONSTRAINT(x;IMPLIES(1;ONCE:1,LT(a;2)))"},
        {81, "x CONSTRAINT IMPLIES a > ONCE 2 AND NOT a <= 1 ~ |",
         "CONSTRAINT(x;IMPLIES(1;AND(ONCE:0,GT(a;2);NOT(LE(a;1)))))"},
        {82, "x CONSTRAINT IMPLIES a >= PL_FUNC_CHECK:pc ( 1 ) ~ |",
         "CONSTRAINT(x;IMPLIES(1;GE(a;PL_FUNC_CHECK:pc,1)))"},
        {83, "x CONSTRAINT IMPLIES a = TIME_TRANSITION ( 1 , 2 ) * 3 ~ |",
         "CONSTRAINT(x;IMPLIES(1;EQUALS(a;TIME_TRANSITION(2,1;3))))"},
        {84, "x CONSTRAINT IMPLIES a < TIME_TRANSITION ( 1 ) ~ |",
         "CONSTRAINT(x;IMPLIES(1;LT(a;TIME_TRANSITION(1))))"},
        {85, "x = VFUNCTION:vsum ( y [ s ! ] * 2 ) ~ |", "AUXILIARY(x;VFUNCTION:vsum,TIMES(VARIABLE:y,SNLIST:s;2))"},
        {86, "x [ t ] = VFUNCTION:vmax ( - y [ t , s ! ] + ( z [ s ! ] ) ) ~ |",
         "AUXILIARY(VARIABLE:x,t;VFUNCTION:vmax,PLUS(UMINUS(VARIABLE:y,SNLIST:s,t);LEFT_PAREN(VARIABLE:z,SNLIST:s)))"},
        {87, "x = VFUNCTION:vsum ( FUNCTION:if ( y [ s ! ] > 0 AND 1 , y [ s ! ] ) ) ~ |",
         "AUXILIARY(x;VFUNCTION:vsum,FUNCTION:if,SELIST(AND(GT(VARIABLE:y,SNLIST:s;0);1);VARIABLE:y,SNLIST:s))"},
        {88, "x = VFUNCTION:vsum ( tab [ s ! ] ( y [ s ! ] ) ) ~ |",
         "AUXILIARY(x;VFUNCTION:vsum,TAB_USE(VARIABLE:tab,SNLIST:s;VARIABLE:y,SNLIST:s))"},
        {89, "x = VSFUNCTION:vsel ( y [ s ! ] , c [ s ! ] , 0 , 1 ) ~ |",
         "AUXILIARY(x;VSFUNCTION:vsel,ELIST(ELIST(ELIST(VARIABLE:y,SNLIST:s;VARIABLE:c,SNLIST:s);0);1))"},
        {90, "x = VSFUNCTION:vsel ( y [ t , s ! ] , c [ s ! ] , 2 ) ~ |",
         "AUXILIARY(x;VSFUNCTION:vsel,ELIST(ELIST(VARIABLE:y,SNLIST:s,t;VARIABLE:c,SNLIST:s);2))"},
        {91, "x = VFUNCTION:vsum ( y [ s , t ! ] ) ~ |", "AUXILIARY(x;VFUNCTION:vsum,VARIABLE:y,SNLIST:t,s)"},
        {92, "x := CONSTDEF_FUNC:getc ( 'f' , a ) ~ |", "CONSTANT(x;CONSTDEF_FUNC:getc,ELIST('f';a))"},
        {93, "x := LOOKUPDEF_FUNC:getl ( 'f' , - 2 ) ~ |", "LOOKUP(x;LOOKUPDEF_FUNC:getl,ELIST('f';-2))"},
    };
    for (const tree_case &c : cases) {
        // Without this, a row that stored nothing would be compared with the tree of the row
        // before it; now it shows "(none)".
        stored.clear();
        int result = parse(c.tokens);
        // Each row ends in "~ |", an empty units field closed by the bar, so PIPE is the one
        // result expected. EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(result, PIPE) << "row " << c.row;
        EXPECT_EQ(last_tree(), c.tree) << "row " << c.row << ": " << c.tokens;
    }
}

TEST_F(ParserTest, DataQualifiersSetDataFlags)
{
    // The flags must match exactly, so a qualifier that adds a stray bit fails here too.
    const struct {
        const char *tokens;
        int flags;
    } cases[] = {
        {"x LOOK_FORWARD ~ |", 0x0400},
        {"x HOLD_BACKWARD ~ |", 0x0800},
        {"x RAW := a ~ |", 0x4000},
        {"x INTERPOLATE ~ |", 0},
        {"x ~ |", 0},
    };
    for (const auto &c : cases) {
        // Starts from bits no row expects, which proves that the parse replaces the old flags
        // instead of adding to them. For "x ~ |" the result has to be 0, not 0x1234.
        in.parse->set_data_flags(0x1234);
        EXPECT_EQ(parse(c.tokens), PIPE) << c.tokens;
        EXPECT_EQ(parse_state.data_flags, c.flags) << c.tokens;
    }
}

// How an item ends decides the result; the units tree and the range values reach the store.
TEST_F(ParserTest, ItemEndsUnitsAndRanges)
{
    // Stands for a range value that was left out or typed as "?". It is a float so that it equals
    // the stored values exactly.
    const float na = static_cast<float>(missing_value);
    // A bar ends the item with PIPE, while a second "~" ends it with 1 and leaves what follows
    // unread. In row 4 the word "comment" is the one token left; in row 3 it is the bar.
    const struct {
        int row;
        const char *tokens;
        int result;
        const char *units;
        // The three values in the order typed: "[ - 1 , ? , 0.5 ]" in row 7 gives -1, na, 0.5, and
        // "[ 0 , 100 ]" in row 6 leaves the third as na.
        float range[3];
        size_t left;  // tokens not consumed
    } cases[] = {
        {1, "x = 3 |", PIPE, "", {na, na, na}, 0},
        {2, "x = 3 ~ |", PIPE, "", {na, na, na}, 0},
        {3, "x = 3 ~ ~ |", 1, "", {na, na, na}, 1},
        {4, "x = a + 3 ~ Dmnl ~ comment", 1, "Dmnl", {na, na, na}, 1},
        {5, "x = 3 ~ m |", PIPE, "m", {na, na, na}, 0},
        {6, "x = 3 ~ m [ 0 , 100 ] ~", 1, "m", {0, 100, na}, 0},
        {7, "x = 3 ~ m / ( s * kg ) [ - 1 , ? , 0.5 ] |", PIPE, "DIVIDE(m;LEFT_PAREN(TIMES(s;kg)))", {-1, na, 0.5f}, 0},
        {8, "x = 3 ~ [ ? , 10 , 1 ] ~", 1, "", {na, 10, 1}, 0},
        {9, "x = 3 ~ m / s / kg [ * ] ~", 1, "DIVIDE(DIVIDE(m;s);kg)", {na, na, na}, 0},
        {10, "x = 3 ~ MACROUNIT:2 * u ~", 1, "TIMES(MACROUNIT:2;u)", {na, na, na}, 0},
    };
    for (const auto &c : cases) {
        stored.clear();
        EXPECT_EQ(parse(c.tokens), c.result) << "row " << c.row;
        // A fatal check, because the lines below read stored[0].
        ASSERT_EQ(stored.size(), 1u) << "row " << c.row;
        EXPECT_EQ(tree_text(stored[0].units), c.units) << "row " << c.row;
        for (int i = 0; i < 3; i++) EXPECT_EQ(stored[0].range[i], c.range[i]) << "row " << c.row << " value " << i;
        EXPECT_EQ(in.words.size() - in.at, c.left) << "row " << c.row;
        // The first node passed to the store is the root of the pool, from which the whole item
        // can be walked.
        EXPECT_EQ(stored[0].first, parse_state.buffers.parse_root_node) << "row " << c.row;
    }
}

TEST_F(ParserTest, GroupsMacrosAndEndOfInput)
{
    // No words at all make the first token 0, and the call reports the end of input instead of an
    // error.
    EXPECT_EQ(parse(""), 0);
    // The parser stops right after this one token, although a complete equation follows it.
    EXPECT_EQ(parse("GROUP x = 1 ~ ~ |"), GROUP);
    EXPECT_EQ(in.at, 1u);  // the group's name is the caller's to read
    EXPECT_EQ(parse("END_OF_MACRO"), END_OF_MACRO);
    report(0, msg_error, "an error counted in the definition");
    // Taking the messages away does not undo the error count: the next END_OF_MACRO still returns
    // 1027, where the one before the report was accepted.
    take_delivered_messages();
    EXPECT_EQ(parse("END_OF_MACRO"), 1027);
    EXPECT_TRUE(stored.empty());
}

// The macro header records its input and output counts in the macro record being defined.
TEST_F(ParserTest, MacroHeaderCountsArguments)
{
    tag_macro_header record{};
    in.parse->set_macro_definition(true, &record);
    // Lets fake_token count names straight into the record while the parser fills in inputs and
    // outputs.
    in.macro_entries = &record.entries;
    record.name = symbol_of("f");

    EXPECT_EQ(parse("MACRO f ( a , b )"), MACRO);
    // The entries are f, a and b, so the macro's own name counts as one, while inputs covers the
    // two arguments.
    EXPECT_EQ(record.entries, 3u);
    EXPECT_EQ(record.inputs, 2u);
    EXPECT_EQ(record.outputs, 0u);
    EXPECT_EQ(last_tree(), "MACRO:f,b,a");

    // Clears the counts of the first header. The record stays the same object, so the pointers
    // given out above remain valid.
    record = {};
    record.name = symbol_of("delayp");
    EXPECT_EQ(parse("MACRO delayp ( in , del : ppl )"), MACRO);
    EXPECT_EQ(record.inputs, 2u);
    // Names after the colon are outputs: in and del are the two inputs and ppl the one output. In
    // the tree, COLON separates the two lists.
    EXPECT_EQ(record.outputs, 1u);
    EXPECT_EQ(last_tree(), "MACRO:delayp,COLON(del,in;ppl)");

    // A subscripted name inside a macro definition.
    EXPECT_EQ(parse("y [ s ] = 1 ~ |"), 1041);
    // The macro definition set above is still active, so a subscript inside a vector function is
    // refused with the same code as one on the left side.
    EXPECT_EQ(parse("y = VFUNCTION:vsum ( z [ s ! ] ) ~ |"), 1041);
}

// Each failure returns its code and stores nothing.
TEST_F(ParserTest, ErrorsReturnTheirCodes)
{
    // The code depends on where the parse stops: a missing expression gives 1020, a missing
    // operand after "+" 1021, and an open bracket 1001, 1012 or 1003 for a plain group, a function
    // call or subscripts. Row 8 fails because three numbers cannot be halved into x and y values,
    // and row 12 because the names at the two ends differ before their digits.
    const struct {
        int row;
        const char *tokens;
        int code;
    } cases[] = {
        {1, "x = 3 ~ m * ~ |", 1022},
        {2, "x = 3 ~ m m | rest", 1022},
        {3, "x = 3 ~ [ 1 , 2 ] |", 1022},
        {4, "x = 3 ~ m * * * * ", 1022},  // input ends inside the bad units field
        {5, "x [ s ] EXCEPT [ t ] = 1 , 2 ~ |", 1057},
        {6, "x [ s ] EXCEPT [ t ] = 1 , 2 ; ~ |", 1057},
        {7, "x EXCEPT [ t ] = CONSTDEF_FUNC:getc ( 'f' ) ~ |", 1057},
        {8, "x ( 1 , 2 , 3 ) ~ |", 1029},
        {9, "x = VFUNCTION:vsum ( y [ s ] ) ~ |", 1039},
        {10, "x = VSFUNCTION:vsel ( y [ s ] , c [ s ! ] , 0 ) ~ |", 1056},
        {11, "x = VSFUNCTION:vsel ( y [ s ! ] , c , 0 ) ~ |", 1056},
        {12, "s : ( a1 - b3 ) ~ |", 1026},
        {31, "s : ( a1 - a900000000 ) ~ |", 1064},  // more names than a model block holds
        {13, "x = ~ |", 1020},
        {14, "x = ( a ~ |", 1001},
        {15, "x = a + ~ |", 1021},
        {16, "x = FUNCTION:f ( a = b = c ) ~ |", 1012},  // comparisons do not chain
        {17, "x = FUNCTION:f ( a ~", 1012},
        {18, "x = BADNUM ~ |", 1053},
        {19, "x = 3", 1019},
        {20, "( x = 3 ~ |", 1008},
        {21, "x [ a , ~", 1003},
        {22, "x = INTEG ( a , b ~", 1007},
        {23, "x = a ( b ~", 1060},  // a is neither a function nor a macro
        {24, "x ( ( 0 , 1 ) ~", 1014},
        {25, "x [ s ] = 1 , 2 ; 3 , 4 ~", 1047},
        {26, "x = SINTEG ~", 1038},
        {27, "x = DATADEF_FUNC:getd ( ~", 1046},
        {28, "x = y [ s ! ] ~ |", 1062},  // "!" outside a vector function
        {29, "x = a ! ~ |", 1062},
        {30, "x := CONSTDEF_FUNC:getc ( ~", 1045},
    };
    for (const auto &c : cases) {
        // Cleared per row, so the check for an empty store speaks for this row alone.
        stored.clear();
        EXPECT_EQ(parse(c.tokens), c.code) << "row " << c.row << ": " << c.tokens;
        EXPECT_TRUE(stored.empty()) << "row " << c.row;
    }
}

TEST_F(ParserTest, ElementRangesAddTheNamesBetween)
{
    EXPECT_EQ(parse("s : ( a1 - a3 ) , b ~ |"), PIPE);
    // The tree holds just the two ends of the range; a2 is not in it. The name in between shows up
    // in the symbol table instead, which the next lines look up.
    EXPECT_EQ(last_tree(), "FVAR:s,b,NAMERANGE(a1,a3)");
    char a2[] = "a2";
    EXPECT_NE(find_symbol(in.model, a2, 0), 0u);
    EXPECT_EQ(parse("s : b , ( c1 - c2 ) ~ |"), PIPE);
    // The newest list entry comes first, so here the range leads and b is its next. In the case
    // above b was read last and leads.
    EXPECT_EQ(last_tree(), "FVAR:s,NAMERANGE(c1,c2;b)");
}

TEST_F(ParserTest, WildcardIsTypedWildcard)
{
    ASSERT_EQ(parse("x CONSTRAINT IMPLIES * > 0 ~ |"), PIPE);
    char star[] = "*";
    uint32_t sym = find_symbol(in.model, star, 0);
    // Zero means the name was not found, and the entry is read right after, so this check is
    // fatal.
    ASSERT_NE(sym, 0u);
    EXPECT_EQ(sym_entry(in.model, sym)->type, WILDCARD);
    EXPECT_EQ(parse_state.units_mode, 1);  // the units field follows the equation
}

// A comment met after a node was made is put in front of that node; the tree still reads
// the same past the COMMENT nodes, and builders that change a node change the real one.
TEST_F(ParserTest, CommentsStandInFrontOfNodes)
{
    EXPECT_EQ(parse("{c} {c} x = 3 ~ |"), PIPE);
    const tag_parse_node *root = stored.back().first;
    // The store receives the comment as its first node, so a walk from there meets both comments
    // before the item's own start node, the one with code 0.
    ASSERT_EQ(root, parse_state.buffers.parse_root_node);
    EXPECT_EQ(root->code, static_cast<uint32_t>(COMMENT));
    EXPECT_EQ(root->next->code, static_cast<uint32_t>(COMMENT));
    EXPECT_EQ(root->next->next->code, 0u);
    // The walk from the top node does not pass through these comments, so the equation prints as
    // it would without them.
    EXPECT_EQ(last_tree(), "CONSTANT(x;3)");

    // The comment goes in front of the node made last. In row 2 that is LE, and the 2 that arrives
    // afterwards still becomes an operand of LE and not of the comment. In row 3 the second
    // CROSSING still raises the count to 2 across the comment.
    const tree_case cases[] = {
        {1, "x = a * - 3 {c} ~ |", "AUXILIARY(x;TIMES(a;{}-3))"},
        {2, "x CONSTRAINT IMPLIES a <= {c} 2 ~ |", "CONSTRAINT(x;IMPLIES(1;{}LE(a;2)))"},
        {3, "x CONSTRAINT IMPLIES a > CROSSING {c} CROSSING 2 ~ |", "CONSTRAINT(x;IMPLIES(1;{}CROSSING:2,GT(a;2)))"},
        {4, "x TEST_INPUT a < TIME_TRANSITION ( 1 {c} , 2 ) ~ |", "TEST_INPUT(x;TLT(a;TIME_TRANSITION(2,{}1)))"},
        {5, "s : s1 {c} -> t ~ |", "FVAR:s,MAP({}s1;t)"},
    };
    for (const tree_case &c : cases) {
        EXPECT_EQ(parse(c.tokens), PIPE) << "row " << c.row;
        EXPECT_EQ(last_tree(), c.tree) << "row " << c.row;
    }
}

// Deep nesting past the stack's maximum ends the call with 2; below it the parse works.
TEST_F(ParserTest, StackLimit)
{
    // Builds for example "x = ( ( a ) ) ~ |" for depth 2. The brackets are balanced, so depth is
    // the one thing that can make the parse fail.
    auto nested = [](int depth) {
        std::string text = "x = ";
        for (int i = 0; i < depth; i++) text += "( ";
        text += "a ";
        for (int i = 0; i < depth; i++) text += ") ";
        return text + "~ |";
    };
    EXPECT_EQ(parse(nested(2000)), PIPE);
    // Each open bracket holds at least one stack entry until it is closed, so one more than the
    // maximum must overflow. The depth follows the constant, whereas the 2000 above has to stay
    // below what the stack can take.
    EXPECT_EQ(parse(nested(parse_stack_max + 1)), 2);
    EXPECT_EQ(parse("x = 3 ~ |"), PIPE);  // the next call starts afresh
}

}  // namespace
