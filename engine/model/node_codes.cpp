// Names and keyword texts of the node codes: the names for diagnostic listings, the
// texts for the equation writer's keyword table.
#include "engine/model/node_codes.h"

#include <iterator>

#include "engine/runtime/scratch.h"

namespace {

// Turns one row per named node code into two 256-entry arrays at compile time, so a lookup by code
// needs a range check and an array read, not a search. The rows are checked first for count, order
// and range, because the index builder relies on all three. The two lookup functions then read the
// finished index, which never changes at run time. Both answer a code without a row with an empty
// string, never null.
struct tag_code_row {
    node_code code;
    // Must not be empty, since node_code_name takes an empty name to mean that the code has no
    // row. It may differ from the enumerator: PQV_FUNC is listed as "PL_FUNC".
    const char *name;
    // Not unique, so a text can't be turned back into a code: "-" belongs to both UMINUS and
    // MINUS.
    const char *text;  // keyword or operator text, "" when none
};

// Every named code, ascending.
constexpr tag_code_row code_rows[] = {
    {NOT, "NOT", ":NOT:"},
    {LEFT_PAREN, "LEFT_PAREN", "("},
    {RIGHT_PAREN, "RIGHT_PAREN", ")"},
    {UMINUS, "UMINUS", "-"},
    {EXG, "EXG", ""},
    {EXG_DYNAMIC, "EXG_DYNAMIC", ""},
    {TWO_EXP, "TWO_EXP", ""},
    {LEVEL, "LEVEL", "="},
    {LAST_LOWLEV, "LAST_LOWLEV", ""},
    {DATA_RAW, "DATA_RAW", ""},
    {DATA_EQ, "DATA_EQ", ":="},
    {TIME_BASE, "TIME_BASE", "TIME BASE"},
    {AUXILIARY, "AUXILIARY", "="},
    {RATE, "RATE", ""},
    {GAMING_VAR, "GAMING_VAR", ""},
    {LAST_DYNAMIC, "LAST_DYNAMIC", ""},
    {INITIAL, "INITIAL", "INITIAL"},
    {CONSTANT, "CONSTANT", "="},
    {UNCHANGABLE_CONSTANT, "UNCHANGABLE CONSTANT", "=="},
    {LAST_LEVOFF, "LAST_LEVOFF", ""},
    {LOOKUP, "LOOKUP", ""},
    {STRING_VARIABLE, "STRING VARIABLE", ":IS:"},
    {TEST_INPUT, "TEST_INPUT", ":TEST INPUT:"},
    {CONSTRAINT, "CONSTRAINT", ":THE CONDITION:"},
    {LAST_VISIBLE, "LAST_VISIBLE", ""},
    {TABBED_ARRAY, "TABBED_ARRAY", "TABBED ARRAY"},
    {PLUS, "PLUS", "+"},
    {MINUS, "MINUS", "-"},
    {TIMES, "TIMES", "*"},
    {EQUALS, "EQUALS", "="},
    {DIVIDE, "DIVIDE", "/"},
    {EXPON, "EXPON", "^"},
    {AND, "AND", ":AND:"},
    {OR, "OR", ":OR:"},
    {NE, "NE", "<>"},
    {LT, "LT", "<"},
    {LE, "LE", "<="},
    {GT, "GT", ">"},
    {GE, "GE", ">="},
    {ELIST, "ELIST", ","},
    {SELIST, "SELIST", ","},
    {MAP, "MAP", "->"},
    {IMPLIES, "IMPLIES", ":IMPLIES:"},
    {TIME_TRANSITION, "TIME_TRANSITION", "TIME TRANSITION"},
    {LOOK_FORWARD, "LOOK_FORWARD", ":LOOK FORWARD:"},
    {HOLD_BACKWARD, "HOLD_BACKWARD", ":HOLD BACKWARD:"},
    {INTERPOLATE, "INTERPOLATE", ":INTERPOLATE:"},
    {TIME_SHIFT, "TIME_SHIFT", "TIME SHIFT"},
    {TLT, "TLT", "<"},
    {TLE, "TLE", "<="},
    {TGT, "TGT", ">"},
    {TGE, "TGE", ">="},
    {TEQUALS, "TEQUALS", "="},
    {COLON, "COLON", ":"},
    {RAW, "RAW", ":RAW:"},
    {ULFUNCTION, "ULFUNCTION", "="},
    {SEMICOLON, "SEMICOLON", ";"},
    {UEQUALS, "UEQUALS", "=="},
    {EXCEPT, "EXCEPT", ":EXCEPT:"},
    {GAMEF, "GAMEF", "GAME"},
    {INTEG, "INTEG", "INTEG"},
    {TAB_USE, "TAB_USE", ""},
    {ACTIVE_INIT, "ACTIVE_INIT", "ACTIVE INITIAL"},
    {REINIT, "REINIT", "REINITIAL"},
    {NAMERANGE, "NAMERANGE", ""},
    {NAMEMAP, "NAMEMAP", ""},
    {A_FUNCTION_OF, "A_FUNCTION_OF", "A FUNCTION OF"},
    {MATERIAL_DELAY, "MATERIAL_DELAY", "DELAY MATERIAL"},
    {INFORMATION_DELAY, "INFORMATION_DELAY", "DELAY INFORMATION"},
    {FIXED_DELAY, "FIXED_DELAY", "DELAY FIXED"},
    {PURE_ADELAY, "PURE_ADELAY", ","},
    {PURE_DELAY, "PURE_DELAY", ","},
    {SAMPLE_IF_TRUE, "SAMPLE_IF_TRUE", "SAMPLE IF TRUE"},
    {SINTEG, "SINTEG", "SINTEG"},
    {SIMULTANEOUS, "SIMULTANEOUS", "SIMULTANEOUS"},
    {VIGNORE, "VIGNORE", ":IGNORE:"},
    {HALFLEV, "HALFLEV", "="},
    {WITH_LOOKUP, "WITH_LOOKUP", "WITH LOOKUP"},
    {NAME_EXP, "NAME_EXP", ""},
    {FCONST, "FCONST", ""},
    {FVAR, "FVAR", ""},
    {UNITS, "UNITS", ""},
    {WILDCARD, "WILDCARD", ""},
    {MACRO, "MACRO", ":MACRO:"},
    {GROUP, "GROUP", "***************"},
    {OPTION, "OPTION", ""},
    {COMMENTSYM, "COMMENTSYM", ""},
    {LAST_VARTYPE, "LAST_VARTYPE", ""},
    {FUNCTION, "FUNCTION", ""},
    {VFUNCTION, "VFUNCTION", ""},
    {PQV_FUNC, "PL_FUNC", ""},
    {PQV_FUNC_CHECK, "PL_FUNC_CHECK", ""},
    {CONSTDEF_FUNC, "CONSTDEF_FUNC", ""},
    {DATADEF_FUNC, "DATADEF_FUNC", ""},
    {NAME, "NAME", ""},
    {VARIABLE, "VARIABLE", ""},
    {SNLIST, "SNLIST", ""},
    {FELM, "FELM", ""},
    {EQUIVALENCE, "EQUIVALENCE", "<->"},
    {MACRONAME, "MACRONAME", ""},
    {MACROCALL, "MACROCALL", ""},
    {MACROUNIT, "MACROUNIT", ""},
    {LOOKUP_MNAME, "LOOKUP_MNAME", ""},
    {ELMCOUNT, "ELMCOUNT", "ELMCOUNT"},
    {DELAY_FUNCTION, "DELAY_FUNCTION", ""},
    {MEMORY_FUNCTION, "MEMORY_FUNCTION", ""},
    {LOOKUPDEF_FUNC, "LOOKUPDEF_FUNC", ""},
    {VSFUNCTION, "VSFUNCTION", ""},
    {SUBDEF_FUNC, "SUBDEF_FUNC", ""},
    {NUMBER_EXP, "NUMBER_EXP", ""},
    {NUMBER, "NUMBER", ""},
    {DASHVAL, "DASHVAL", ""},
    {STARVAL, "STARVAL", ""},
    {COMMENT, "COMMENT", ""},
    {LITERAL, "LITERAL", ""},
    {PIPE, "PIPE", "|"},
    {EXCLAIM, "EXCLAIM", "!"},
    {BAD_TOKEN, "BAD_TOKEN", ""},
    {EOL_TOKEN, "EOL_TOKEN", "\n"},
    {EOEQ, "EOEQ", "~"},
    {RIGHT_BRACKET, "RIGHT_BRACKET", "]"},
    {COMMA, "COMMA", ","},
    {LEFT_BRACKET, "LEFT_BRACKET", "["},
    {QUESTION_MARK, "QUESTION_MARK", "?"},
    {X_IF_MISSING, "X_IF_MISSING", "X IF MISSING"},
    {CUMULATE, "CUMULATE", "CUMULATE"},
    {CUMULATEF, "CUMULATEF", "CUMULATEF"},
    {END_OF_MACRO, "END_OF_MACRO", ":END OF MACRO:"},
    {SPACE_TOKEN, "SPACE_TOKEN", " "},
    {MSPACE_TOKEN, "MSPACE_TOKEN", ""},
    {TAB_TOKEN, "TAB_TOKEN", "\t"},
    {LITERAL_TOKEN, "LITERAL_TOKEN", ""},
    {CROSSING, "CROSSING", ":CROSSING:"},
    {ONCE, "ONCE", ":AT LEAST ONCE:"},
    {REMNANT, "REMNANT", ""},
};
// A row added or dropped without changing n_named_node_codes to match stops the build here.
static_assert(std::size(code_rows) == n_named_node_codes);

// Strict order lets the range check look at the two end rows alone, as every other code lies
// between them. Codes 7, 8, 8 would fail at the third row, because 8 >= 8.
constexpr bool rows_ascending()
{
    for (size_t i = 1; i < std::size(code_rows); i++)
        if (code_rows[i - 1].code >= code_rows[i].code) return false;
    return code_rows[0].code >= 1 && code_rows[std::size(code_rows) - 1].code <= 255;
}
// A repeated code would let the later row silently replace the earlier one in build_index, and a
// code above 255 has no slot there.
static_assert(rows_ascending(), "code_rows must be ascending, without repeats, within 1..255");

struct tag_code_index {
    const char *name[256];
    const char *text[256];
};

constexpr tag_code_index build_index()
{
    tag_code_index index{};
    // Runs before the rows are copied in, so codes that no row names keep "" instead of a null
    // pointer. node_code_name reads the first character without a null test and depends on this.
    for (int c = 0; c < 256; c++) index.name[c] = index.text[c] = "";
    // Each row lands in the slot of its own code: the TIMES slot gets the name "TIMES" and the
    // text "*".
    for (const tag_code_row &row : code_rows) {
        index.name[row.code] = row.name;
        index.text[row.code] = row.text;
    }
    return index;
}

constexpr tag_code_index code_index = build_index();
const char empty_text[] = "";

}  // namespace

const char *node_code_name(int code)
{
    // The range tests must stay ahead of the array read, which would otherwise go out of bounds
    // for a code such as -1 or 256.
    if (code < 1 || code > 255 || code_index.name[code][0] == 0) return empty_text;
    // The caller gets the string from scratch_strdup, not a pointer into the table, unlike in
    // node_code_text.
    return scratch_strdup(code_index.name[code]);
}

// Returns the constant string itself, which lives as long as the program and must not be freed or
// written to. An empty result doesn't tell an unnamed code from a named one without a keyword,
// such as EXG.
const char *node_code_text(int code)
{
    // Code 0 passes here, though node_code_name refuses it; no row may use 0, so its slot still
    // holds "".
    if (code < 0 || code > 255) return empty_text;
    return code_index.text[code];
}
