/* The equation grammar: one call parses one item of model text (an equation with its units
   and range fields, a macro header, the end of a macro or a group line), builds its tree of
   parse nodes and hands it to the store. Each action is one builder call of parse_nodes.h,
   beside it at most the code of what is expected next or a scanner state; checks of what
   the tree means belong to the model check.

   The terminals are the node codes, with the codes as token numbers: the scanner returns,
   the grammar reads and the nodes carry the same number for the same thing.

   A call's result (see yyparse in parse_nodes.h) is set by the item productions, which end
   the call at once (RETURN_ITEM); so each call consumes exactly one item. The parse error
   code of a syntax error is parse_state.syntax_error_code, which the actions keep naming what is
   expected next (expect). */

%require "3.8"
%define api.pure full
%define api.prefix {equation_}
%define api.token.prefix {TOK_}
%define api.value.type {tag_parse_value}
%parse-param {tag_parser_call *ps}
%lex-param {tag_parser_call *ps}

/* Every named node code, with its code as token number. */
%token <symbol> TIME_BASE 15
%token <symbol> TIME_SHIFT 56
%token <symbol> ULFUNCTION 65
%token <symbol> FUNCTION 143
%token <symbol> VFUNCTION 144
%token <symbol> PQV_FUNC 145
%token <symbol> PQV_FUNC_CHECK 146
%token <symbol> CONSTDEF_FUNC 147
%token <symbol> DATADEF_FUNC 148
%token <symbol> NAME 149
%token <symbol> MACROCALL 155
%token <symbol> MACROUNIT 156
%token <symbol> DELAY_FUNCTION 159
%token <symbol> MEMORY_FUNCTION 160
%token <symbol> LOOKUPDEF_FUNC 161
%token <symbol> VSFUNCTION 162
%token <symbol> SUBDEF_FUNC 163
%token <number> NUMBER 166
%token <text> LITERAL 170
%token <symbol> X_IF_MISSING 180
%token <symbol> CUMULATE 181
%token <symbol> CUMULATEF 182
%token NOT 1 LEFT_PAREN 2 RIGHT_PAREN 3 UMINUS 4 EXG 5 EXG_DYNAMIC 6 TWO_EXP 7 LEVEL 8
%token LAST_LOWLEV 10 DATA_RAW 11 DATA_EQ 12 AUXILIARY 17 RATE 18 GAMING_VAR 19
%token LAST_DYNAMIC 21 INITIAL 22 CONSTANT 23 UNCHANGABLE_CONSTANT 24 LAST_LEVOFF 25
%token LOOKUP 26 STRING_VARIABLE 27 TEST_INPUT 28 CONSTRAINT 29 LAST_VISIBLE 30
%token TABBED_ARRAY 31 PLUS 35 MINUS 36 TIMES 37 EQUALS 38 DIVIDE 39 EXPON 40 AND 41 OR 42
%token NE 43 LT 44 LE 45 GT 46 GE 47 ELIST 48 SELIST 49 MAP 50 IMPLIES 51 TIME_TRANSITION 52
%token LOOK_FORWARD 53 HOLD_BACKWARD 54 INTERPOLATE 55 TLT 57 TLE 58 TGT 59 TGE 60
%token TEQUALS 61 COLON 63 RAW 64 SEMICOLON 66 UEQUALS 67 EXCEPT 68 GAMEF 70 INTEG 71
%token TAB_USE 72 ACTIVE_INIT 73 REINIT 74 NAMERANGE 75 NAMEMAP 76 A_FUNCTION_OF 77
%token MATERIAL_DELAY 78 INFORMATION_DELAY 79 FIXED_DELAY 80 PURE_ADELAY 81 PURE_DELAY 82
%token SAMPLE_IF_TRUE 83 SINTEG 84 SIMULTANEOUS 85 VIGNORE 86 HALFLEV 87 WITH_LOOKUP 90
%token NAME_EXP 130 FCONST 131 FVAR 132 UNITS 135 WILDCARD 136 MACRO 137 GROUP 138
%token OPTION 139 COMMENTSYM 140 LAST_VARTYPE 142 VARIABLE 150 SNLIST 151 FELM 152
%token EQUIVALENCE 153 MACRONAME 154 LOOKUP_MNAME 157 ELMCOUNT 158 NUMBER_EXP 165
%token DASHVAL 167 STARVAL 168 COMMENT 169 PIPE 171 EXCLAIM 172 BAD_TOKEN 173 EOL_TOKEN 174
%token EOEQ 175 RIGHT_BRACKET 176 COMMA 177 LEFT_BRACKET 178 QUESTION_MARK 179
%token END_OF_MACRO 183 SPACE_TOKEN 184 MSPACE_TOKEN 185 TAB_TOKEN 186 LITERAL_TOKEN 187
%token CROSSING 188 ONCE 189 REMNANT 255
/* A lookup's range and points read in one go (scan_lookup_body): no node code, the token
   of what lookup_range COMMA point_list make. */
%token <node> LOOKUP_BODY 300

%code requires {
#include "engine/model/parse_nodes.h"
}

%code {
#include "engine/model/macros.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/store_equation.h"
#include "engine/runtime/gv.h"

// Stacks grow by doubling from 200 entries up to 10000; beyond that the parse returns 2.
#define YYINITDEPTH parse_stack_initial
#define YYMAXDEPTH parse_stack_max
#define EQUATION_STYPE_IS_TRIVIAL 1  // lets the stacks be moved when they grow

namespace {

int yylex(tag_parse_value *value, tag_parser_call *ps)
{
    int token = ps->next_token(value);
    return token > 0 ? token : 0;
}

// The parser reports nothing: the driver reports the code the call returns.
void yyerror(tag_parser_call *, const char *) {}

}  // namespace

// Ends the call with a result code; the parser frees its stacks on the way out.
#define RETURN_ITEM(code) do { ps->result = (code); YYACCEPT; } while (0)
}


%type <node> equation_list macro_header ignorable_equation equation variable vector_variable
%type <node> units_expr expr term macro_call arguments vector_expr vector_arguments
%type <node> logical_expr vector_logical_expr condition test_input check check_relation
%type <node> crossing_count wildcard transition_list transition_value variable_list
%type <node> name_list signed_name_list element_list mapping_list vector_subscripts
%type <node> vector_subscript_names definition_args definition_arg except_list
%type <node> equals_sign unchangeable_sign lookup_open range_definition lookup_range
%type <node> point_list number_list tab_number_list table_rows
%type <symbol> defined_name range_head
%type <number> signed_number range_value
%type <code> relation test_relation

/* Lowest first; unary minus binds below "^": -a^b is -(a^b). The comparisons need no
   level: the rules take a comparison as an operand of :NOT:, :AND: and :OR: only, never of
   another comparison or of arithmetic, so they sit between the two groups and do not chain. */
%left OR
%left AND
%precedence NOT
%left PLUS MINUS
%left TIMES DIVIDE
%precedence UMINUS
%right EXPON

%%

/* ---- items ---- */

equation_list
    : %empty
        { $$ = parse_item_start(ps); }
    | equation_list macro_header
        { token_log_append_code(0); ps->store_item($1, $2, nullptr, ps->range); RETURN_ITEM(MACRO); }
    | equation_list END_OF_MACRO
        { RETURN_ITEM(macro_definition_errors() ? 1027 : END_OF_MACRO); }
    | equation_list ignorable_equation EOEQ units_expr range_field EOEQ
        { ps->store_item($1, $2, $4, ps->range); RETURN_ITEM(1); }
    | equation_list ignorable_equation EOEQ units_expr range_field PIPE
        { ps->store_item($1, $2, $4, ps->range); RETURN_ITEM(PIPE); }
    | equation_list ignorable_equation EOEQ range_field EOEQ
        { ps->store_item($1, $2, nullptr, ps->range); RETURN_ITEM(1); }
    | equation_list ignorable_equation EOEQ units_expr EOEQ
        { ps->store_item($1, $2, $4, ps->range); RETURN_ITEM(1); }
    | equation_list ignorable_equation EOEQ units_expr PIPE
        { ps->store_item($1, $2, $4, ps->range); RETURN_ITEM(PIPE); }
    | equation_list ignorable_equation EOEQ EOEQ
        { ps->store_item($1, $2, nullptr, ps->range); RETURN_ITEM(1); }
    | equation_list ignorable_equation EOEQ PIPE
        { ps->store_item($1, $2, nullptr, ps->range); RETURN_ITEM(PIPE); }
    | equation_list ignorable_equation PIPE
        { ps->store_item($1, $2, nullptr, ps->range); RETURN_ITEM(PIPE); }
    | equation_list ignorable_equation EOEQ units_error EOEQ
        { RETURN_ITEM(1022); }
    | equation_list ignorable_equation EOEQ units_error PIPE
        { RETURN_ITEM(1022); }
    | equation_list GROUP
        { RETURN_ITEM(GROUP); }
    | equation_list error
        {
            // a "!" where the grammar takes none stands outside a vector function's argument
            if (yychar == EXCLAIM) RETURN_ITEM(1062);
            RETURN_ITEM(parse_state.syntax_error_code ? parse_state.syntax_error_code : 1000);
        }
    ;

/* A syntax error in the units field; should the input end before the field does, the
   call still returns 1022. */
units_error
    : error
        { ps->result = 1022; }
    ;

range_field
    : range_open range_values RIGHT_BRACKET
    ;

/* The range's numbers are numbers, not units. */
range_open
    : LEFT_BRACKET
        { parse_state.units_mode = units_mode_range; }
    ;

range_values
    : range_value
        { set_range_values(ps, 1, $1, 0, 0); }
    | range_value COMMA range_value
        { set_range_values(ps, 2, $1, $3, 0); }
    | range_value COMMA range_value COMMA range_value
        { set_range_values(ps, 3, $1, $3, $5); }
    ;

/* A bound that is not a number, "?", "*", inf or nan ends the item where it stands. */
range_value
    : signed_number
        { $$ = range_bound($1); }
    | error
        { RETURN_ITEM(1061); }
    | QUESTION_MARK
        { $$ = static_cast<float>(missing_value); }
    | TIMES
        { $$ = static_cast<float>(missing_value); }
    ;

macro_header
    : MACRO NAME LEFT_PAREN name_list RIGHT_PAREN
        { $$ = node_macro_header($4, nullptr); }
    | MACRO NAME LEFT_PAREN name_list COLON
        { macro_header_count_inputs(); }
      name_list RIGHT_PAREN
        { $$ = node_macro_header($4, $7); }
    ;

/* ---- equation forms ---- */

/* Once the equation is complete the units field follows, in the units name space. */
ignorable_equation
    : equation
        { $$ = $1; parse_state.units_mode = 1; }
    | equation VIGNORE variable_list
        { $$ = node_new(VIGNORE, $3, $1); parse_state.units_mode = 1; }
    ;

equation
    : variable data_qualifier
        { $$ = node_new(EXG, $1, nullptr); }
    | variable EQUALS DATADEF_FUNC
        { parse_state.data_flags = 0; expect(1046); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { set_data_equals_token(); $$ = node_new(EXG_DYNAMIC, $1, node_leaf(DATADEF_FUNC, $3, $6)); }
    | variable data_qualifier DATA_EQ DATADEF_FUNC
        { expect(1046); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_new(EXG_DYNAMIC, $1, node_leaf(DATADEF_FUNC, $4, $7)); }
    | variable data_qualifier DATA_EQ TIME_SHIFT LEFT_PAREN term COMMA definition_arg RIGHT_PAREN
        { $$ = node_new(DATA_EQ, $1, node_leaf(FUNCTION, $4, node_new(ELIST, $6, $8))); }
    | variable data_qualifier DATA_EQ rhs_start term
        { $$ = node_new(DATA_EQ, $1, $5); }
    | variable data_qualifier DATA_EQ rhs_start X_IF_MISSING LEFT_PAREN term COMMA definition_arg RIGHT_PAREN
        { $$ = node_new(DATA_EQ, $1, node_leaf(FUNCTION, $5, node_new(ELIST, $7, $9))); }
    | variable data_qualifier DATA_EQ rhs_start CUMULATE LEFT_PAREN term RIGHT_PAREN
        { $$ = node_new(DATA_EQ, $1, node_leaf(FUNCTION, $5, $7)); }
    | variable data_qualifier DATA_EQ rhs_start CUMULATEF LEFT_PAREN term RIGHT_PAREN
        { $$ = node_new(DATA_EQ, $1, node_leaf(FUNCTION, $5, $7)); }
    | variable STRING_VARIABLE LITERAL
        { $$ = node_new(STRING_VARIABLE, $1, node_literal($3, nullptr)); }
    | variable equals_sign expr
        { $$ = node_assignment($1, $2, $3); }
    | variable unchangeable_sign signed_number
        { $$ = node_definition(UNCHANGABLE_CONSTANT, $1, $2, node_number($3, nullptr)); }
    | variable equals_sign CONSTDEF_FUNC
        { if ($2) RETURN_ITEM(1057); expect(1045); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_new(CONSTANT, $1, node_leaf(CONSTDEF_FUNC, $3, $6)); }
    | variable unchangeable_sign CONSTDEF_FUNC
        { if ($2) RETURN_ITEM(1057); expect(1045); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_new(UNCHANGABLE_CONSTANT, $1, node_leaf(CONSTDEF_FUNC, $3, $6)); }
    | variable data_qualifier DATA_EQ CONSTDEF_FUNC
        { expect(1045); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_new(CONSTANT, $1, node_leaf(CONSTDEF_FUNC, $4, $7)); }
    | variable equals_sign ACTIVE_INIT LEFT_PAREN expr COMMA expr
        { expect(1035); }
      RIGHT_PAREN
        { $$ = node_definition(AUXILIARY, $1, $2, node_new(ACTIVE_INIT, $5, $7)); }
    | variable equals_sign SIMULTANEOUS LEFT_PAREN expr COMMA expr
        { expect(1035); }
      RIGHT_PAREN
        { $$ = node_definition(AUXILIARY, $1, $2, node_new(SIMULTANEOUS, $5, $7)); }
    | variable equals_sign SAMPLE_IF_TRUE LEFT_PAREN logical_expr COMMA expr COMMA expr
        { expect(1034); }
      RIGHT_PAREN
        { $$ = node_definition(HALFLEV, $1, $2, node_new(SAMPLE_IF_TRUE, node_new(ELIST, $5, $7), $9)); }
    | variable equals_sign SAMPLE_IF_TRUE LEFT_PAREN expr COMMA expr COMMA expr
        { expect(1034); }
      RIGHT_PAREN
        { $$ = node_definition(HALFLEV, $1, $2, node_new(SAMPLE_IF_TRUE, node_new(ELIST, $5, $7), $9)); }
    | range_definition
    | range_definition MAP
        { expect(1006); }
      mapping_list
        { $$ = node_add_mapping($1, $4); }
    | defined_name EQUIVALENCE NAME
        { $$ = node_leaf(EQUIVALENCE, $1, node_leaf(NAME, $3, nullptr)); }
    | variable EQUALS TIME_BASE LEFT_PAREN expr COMMA expr RIGHT_PAREN
        { $$ = node_new(TIME_BASE, $1, node_leaf(FUNCTION, $3, node_new(ELIST, $5, $7))); }
    | variable equals_sign INTEG LEFT_PAREN expr COMMA expr
        { expect(1007); }
      RIGHT_PAREN
        { expect(1040); $$ = node_definition(LEVEL, $1, $2, node_new(INTEG, $5, $7)); }
    | variable equals_sign SINTEG
        { expect(1038); }
      LEFT_PAREN expr COMMA expr COMMA signed_number COMMA signed_number COMMA signed_number
      COMMA signed_number COMMA signed_number RIGHT_PAREN
        {
            const float limits[5] = {$10, $12, $14, $16, $18};
            expect(1040);
            $$ = node_definition(LEVEL, $1, $2, node_new(SINTEG, $6, node_new(ELIST, $8, node_number_chain(limits, 5))));
        }
    | variable equals_sign DELAY_FUNCTION LEFT_PAREN arguments
        { expect(1012); }
      RIGHT_PAREN
        { expect(1040); $$ = node_definition(LEVEL, $1, $2, node_leaf(DELAY_FUNCTION, $3, node_new(PURE_DELAY, $5, nullptr))); }
    | variable equals_sign MEMORY_FUNCTION LEFT_PAREN arguments
        { expect(1012); }
      RIGHT_PAREN
        { expect(1040); $$ = node_definition(AUXILIARY, $1, $2, node_leaf(MEMORY_FUNCTION, $3, node_new(PURE_DELAY, $5, nullptr))); }
    | variable EQUALS ULFUNCTION LEFT_PAREN arguments
        { expect(1001); }
      RIGHT_PAREN
        { expect(1040); $$ = node_new(ULFUNCTION, $1, node_leaf(FUNCTION, $3, $5)); }
    | variable EQUALS A_FUNCTION_OF LEFT_PAREN signed_name_list
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(A_FUNCTION_OF, $1, $5); }
    | variable EQUALS A_FUNCTION_OF LEFT_PAREN signed_number COMMA signed_name_list
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(A_FUNCTION_OF, $1, node_number($5, $7)); }
    | variable EQUALS A_FUNCTION_OF LEFT_PAREN RIGHT_PAREN
        { $$ = node_new(A_FUNCTION_OF, $1, nullptr); }
    | variable EQUALS A_FUNCTION_OF LEFT_PAREN signed_number RIGHT_PAREN
        { $$ = node_new(A_FUNCTION_OF, $1, node_number($5, nullptr)); }
    | variable equals_sign GAMEF LEFT_PAREN expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_definition(GAMEF, $1, $2, $5); }
    | variable equals_sign INITIAL LEFT_PAREN expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_definition(INITIAL, $1, $2, $5); }
    | variable equals_sign REINIT LEFT_PAREN expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_definition(REINIT, $1, $2, $5); }
    | variable equals_sign number_list
        { if ($2) RETURN_ITEM(1057); $$ = node_new(CONSTANT, $1, $3); }
    | variable unchangeable_sign number_list
        { if ($2) RETURN_ITEM(1057); $$ = node_new(UNCHANGABLE_CONSTANT, $1, $3); }
    | variable equals_sign table_rows
        { if ($2) RETURN_ITEM(1057); $$ = node_new(CONSTANT, $1, $3); }
    | variable unchangeable_sign table_rows
        { if ($2) RETURN_ITEM(1057); $$ = node_new(UNCHANGABLE_CONSTANT, $1, $3); }
    | variable EQUALS rhs_start TABBED_ARRAY LEFT_PAREN table_rows RIGHT_PAREN
        { parse_state.tab_state = 0; $$ = node_new(CONSTANT, $1, $6); }
    | variable UEQUALS rhs_start TABBED_ARRAY LEFT_PAREN table_rows RIGHT_PAREN
        { parse_state.tab_state = 0; $$ = node_new(UNCHANGABLE_CONSTANT, $1, $6); }
    | variable EQUALS rhs_start TABBED_ARRAY LEFT_PAREN table_rows tab_number_list RIGHT_PAREN
        { parse_state.tab_state = 0; $$ = node_new(CONSTANT, $1, node_new(SEMICOLON, $7, $6)); }
    | variable UEQUALS rhs_start TABBED_ARRAY LEFT_PAREN table_rows tab_number_list RIGHT_PAREN
        { parse_state.tab_state = 0; $$ = node_new(UNCHANGABLE_CONSTANT, $1, node_new(SEMICOLON, $7, $6)); }
    | variable equals_sign WITH_LOOKUP LEFT_PAREN expr COMMA LEFT_PAREN point_list
        { expect(1049); }
      RIGHT_PAREN RIGHT_PAREN
        { $$ = node_definition(AUXILIARY, $1, $2, node_new(WITH_LOOKUP, $5, node_leaf(LOOKUP_MNAME, 0, $8))); }
    | variable equals_sign WITH_LOOKUP LEFT_PAREN expr COMMA LEFT_PAREN lookup_range
        { expect(1049); }
      COMMA point_list RIGHT_PAREN RIGHT_PAREN
        { $$ = node_definition(AUXILIARY, $1, $2, node_new(WITH_LOOKUP, $5, node_leaf(LOOKUP_MNAME, 0, node_new(ELIST, $8, $11)))); }
    | variable lookup_open lookup_range COMMA point_list
        { expect(1014); }
      RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, $2, node_new(ELIST, $3, $5)); }
    | variable lookup_open LOOKUP_BODY
        { expect(1014); }
      RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, $2, $3); }
    | variable lookup_open point_list
        { expect(1014); }
      RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, $2, $3); }
    | variable lookup_open number_list
        { expect(1014); }
      RIGHT_PAREN
        {
            parse_state.syntax_error_code = pair_lookup_numbers($3);
            if (parse_state.syntax_error_code) RETURN_ITEM(parse_state.syntax_error_code);
            $$ = node_definition(LOOKUP, $1, $2, $3);
        }
    | variable lookup_open LOOKUPDEF_FUNC
        { expect(1051); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { expect(1014); }
      RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, $2, node_leaf(LOOKUPDEF_FUNC, $3, $6)); }
    | variable equals_sign LOOKUPDEF_FUNC
        { expect(1051); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, $2, node_leaf(LOOKUPDEF_FUNC, $3, $6)); }
    | variable data_qualifier DATA_EQ LOOKUPDEF_FUNC
        { expect(1051); }
      LEFT_PAREN definition_args RIGHT_PAREN
        { $$ = node_definition(LOOKUP, $1, nullptr, node_leaf(LOOKUPDEF_FUNC, $4, $7)); }
    | variable TEST_INPUT test_input
        { $$ = node_new(TEST_INPUT, $1, $3); }
    | variable CONSTRAINT condition IMPLIES check
        { $$ = node_new(CONSTRAINT, $1, node_new(IMPLIES, $3, $5)); }
    | variable CONSTRAINT IMPLIES check
        { $$ = node_new(CONSTRAINT, $1, node_new(IMPLIES, node_number(1.0f, nullptr), $4)); }
    ;

/* ---- definition parts ---- */

defined_name
    : NAME
    | NAME EOL_TOKEN
    ;

rhs_start
    : %empty
        { expect_right_side(); }
    ;

equals_sign
    : EQUALS
        { $$ = nullptr; expect_right_side(); }
    | except_list EQUALS
        { $$ = $1; expect_right_side(); }
    ;

unchangeable_sign
    : UEQUALS
        { $$ = nullptr; expect_right_side(); }
    | except_list UEQUALS
        { $$ = $1; expect_right_side(); }
    ;

/* Reduced before the next token is read, so the scanner may take the range and points
   that follow in one go. */
lookup_open
    : LEFT_PAREN
        { $$ = nullptr; expect_right_side(); parse_state.lookup_body_next = 1; }
    | except_list LEFT_PAREN
        { $$ = $1; expect_right_side(); parse_state.lookup_body_next = 1; }
    ;

except_list
    : EXCEPT
        { expect(1058); }
      LEFT_BRACKET name_list
        { expect(1015); }
      RIGHT_BRACKET
        { $$ = node_new(VARIABLE, nullptr, $4); }
    | except_list COMMA LEFT_BRACKET name_list
        { expect(1015); }
      RIGHT_BRACKET
        { $$ = node_new(ELIST, $1, node_new(VARIABLE, nullptr, $4)); }
    ;

range_head
    : defined_name COLON
        { $$ = $1; expect(1006); parse_state.bracket_state = 1; }
    ;

range_definition
    : range_head element_list
        { $$ = node_leaf(FVAR, $1, $2); }
    | range_head SUBDEF_FUNC LEFT_PAREN definition_args
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_leaf(FVAR, $1, node_leaf(SUBDEF_FUNC, $2, $4)); expect(1059); }
    ;

data_qualifier
    : LOOK_FORWARD
        { parse_state.data_flags = 0x0400; }
    | HOLD_BACKWARD
        { parse_state.data_flags = 0x0800; }
    | RAW
        { parse_state.data_flags = 0x4000; }
    | INTERPOLATE
        { parse_state.data_flags = 0; }
    | %empty
        { parse_state.data_flags = 0; }
    ;

definition_args
    : definition_arg
        { $$ = $1; expect(1054); }
    | LITERAL
        { $$ = node_literal($1, nullptr); expect(1054); }
    | definition_args COMMA definition_arg
        { $$ = node_new(ELIST, $1, $3); expect(1054); }
    | definition_args COMMA LITERAL
        { $$ = node_new(ELIST, $1, node_literal($3, nullptr)); expect(1054); }
    ;

definition_arg
    : signed_number
        { $$ = node_number($1, nullptr); }
    | variable
    ;

/* ---- variables and name lists ---- */

variable
    : NAME LEFT_BRACKET name_list
        { if (parse_state.in_macro) RETURN_ITEM(1041); expect(1015); }
      RIGHT_BRACKET
        { $$ = node_leaf(VARIABLE, $1, $3); expect(1019); }
    | NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1019); }
    | ELMCOUNT
        { expect(1050); }
      LEFT_PAREN NAME RIGHT_PAREN
        { $$ = node_leaf(ELMCOUNT, $4, nullptr); }
    ;

vector_variable
    : NAME LEFT_BRACKET vector_subscripts
        { if (parse_state.in_macro) RETURN_ITEM(1041); expect(1015); }
      RIGHT_BRACKET
        { $$ = node_leaf(VARIABLE, $1, $3); expect(1019); }
    | NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1019); }
    ;

/* Another element of a list follows. */
list_comma
    : COMMA
        { expect(1003); }
    ;

name_list
    : NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1006); }
    | name_list list_comma NAME
        { $$ = node_leaf(NAME, $3, $1); expect(1006); }
    ;

/* A name written with "-" (an input that is only a lookup's argument) is an SNLIST. */
signed_name_list
    : NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1006); }
    | MINUS NAME
        { $$ = node_leaf(SNLIST, $2, nullptr); expect(1006); }
    | signed_name_list list_comma NAME
        { $$ = node_leaf(NAME, $3, $1); expect(1006); }
    | signed_name_list list_comma MINUS NAME
        { $$ = node_leaf(SNLIST, $4, $1); expect(1006); }
    ;

element_list
    : LEFT_PAREN NAME MINUS NAME RIGHT_PAREN
        { $$ = node_element_range($2, $4, nullptr); if (!$$) RETURN_ITEM(element_range_failure()); expect(1006); }
    | NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1006); }
    | element_list list_comma LEFT_PAREN NAME MINUS NAME RIGHT_PAREN
        { $$ = node_element_range($4, $6, $1); if (!$$) RETURN_ITEM(element_range_failure()); expect(1006); }
    | element_list list_comma NAME
        { $$ = node_leaf(NAME, $3, $1); expect(1006); }
    ;

mapping_list
    : LEFT_PAREN NAME COLON name_list RIGHT_PAREN
        { $$ = node_new(NAMEMAP, node_leaf(NAME, $2, $4), nullptr); expect(1006); }
    | NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1006); }
    | mapping_list list_comma LEFT_PAREN NAME COLON name_list RIGHT_PAREN
        { $$ = node_new(NAMEMAP, node_leaf(NAME, $4, $6), $1); expect(1006); }
    | mapping_list list_comma NAME
        { $$ = node_leaf(NAME, $3, $1); expect(1006); }
    ;

variable_list
    : variable
        { $$ = $1; expect(1024); }
    | variable_list COMMA
        { expect(1023); }
      variable
        { $$ = node_new(ELIST, $1, $4); expect(1024); }
    ;

vector_subscripts
    : NAME
        { $$ = node_leaf(NAME, $1, nullptr); expect(1006); }
    | NAME EXCLAIM
        { $$ = node_leaf(SNLIST, $1, nullptr); expect(1006); }
    | vector_subscript_names
    | vector_subscript_names EXCLAIM
        { $$ = node_mark_dimension($1); expect(1006); }
    ;

vector_subscript_names
    : vector_subscripts list_comma NAME
        { $$ = node_leaf(NAME, $3, $1); expect(1006); }
    ;

/* ---- expressions ---- */

/* After a binary operator (and :NOT:) an operand is expected. */
after_operator
    : %empty
        { expect(1021); }
    ;

expr
    : term
    | macro_call
    ;

macro_call
    : MACROCALL LEFT_PAREN arguments
        { expect(1012); }
      RIGHT_PAREN
        { $$ = node_leaf(MACROCALL, 0, node_leaf(MACROCALL, $1, $3)); expect(1052); }
    | MACROCALL LEFT_PAREN arguments COLON variable_list
        { expect(1012); }
      RIGHT_PAREN
        { $$ = node_leaf(MACROCALL, 0, node_leaf(MACROCALL, $1, node_new(COLON, $3, $5))); expect(1052); }
    ;

term
    : LEFT_PAREN expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); expect(1019); }
    | MINUS expr %prec UMINUS
        { $$ = node_negate($2); expect(1019); }
    | PLUS expr %prec UMINUS
        { $$ = $2; expect(1019); }
    | FUNCTION LEFT_PAREN arguments
        { expect(1012); }
      RIGHT_PAREN
        { $$ = node_leaf(FUNCTION, $1, $3); expect(1019); }
    | FUNCTION LEFT_PAREN RIGHT_PAREN
        { $$ = node_leaf(FUNCTION, $1, nullptr); expect(1019); }
    | VFUNCTION LEFT_PAREN vector_expr
        { expect(1010); }
      RIGHT_PAREN
        {
            if (!tree_has_dimension_marker($3)) RETURN_ITEM(1039);
            $$ = node_leaf(VFUNCTION, $1, $3);
            expect(1019);
        }
    | VSFUNCTION LEFT_PAREN
        { expect(1055); }
      vector_variable
        { expect(1055); }
      COMMA vector_expr COMMA arguments RIGHT_PAREN
        {
            if (!tree_has_dimension_marker($4) || !tree_has_dimension_marker($7)) RETURN_ITEM(1056);
            $$ = node_vector_select($1, $4, $7, $9);
        }
    | variable LEFT_PAREN expr
        { expect(1060); }
      RIGHT_PAREN
        { $$ = node_new(TAB_USE, $1, $3); expect(1019); }
    | expr EXPON after_operator expr
        { $$ = node_new(EXPON, $1, $4); expect(1019); }
    | expr TIMES after_operator expr
        { $$ = node_new(TIMES, $1, $4); expect(1019); }
    | expr DIVIDE after_operator expr
        { $$ = node_new(DIVIDE, $1, $4); expect(1019); }
    | expr PLUS after_operator expr
        { $$ = node_new(PLUS, $1, $4); expect(1019); }
    | expr MINUS after_operator expr
        { $$ = node_new(MINUS, $1, $4); expect(1019); }
    | variable
        { $$ = $1; expect(1019); }
    | NUMBER
        { $$ = node_number($1, nullptr); expect(1019); }
    ;

arguments
    : expr
        { $$ = $1; expect(1016); }
    | LITERAL
        { $$ = node_literal($1, nullptr); expect(1016); }
    | logical_expr
        { $$ = $1; expect(1016); }
    | arguments COMMA expr
        { $$ = node_new(ELIST, $1, $3); expect(1016); }
    | arguments COMMA logical_expr
        { $$ = node_new(ELIST, $1, $3); expect(1016); }
    | arguments COMMA LITERAL
        { $$ = node_new(ELIST, $1, node_literal($3, nullptr)); expect(1016); }
    ;

vector_expr
    : LEFT_PAREN vector_expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); expect(1019); }
    | FUNCTION LEFT_PAREN vector_arguments
        { expect(1012); }
      RIGHT_PAREN
        { $$ = node_leaf(FUNCTION, $1, $3); expect(1019); }
    | vector_variable LEFT_PAREN vector_expr
        { expect(1013); }
      RIGHT_PAREN
        { $$ = node_new(TAB_USE, $1, $3); expect(1019); }
    | MINUS vector_expr %prec UMINUS
        { $$ = node_new(UMINUS, $2, nullptr); expect(1019); }
    | vector_expr EXPON after_operator vector_expr
        { $$ = node_new(EXPON, $1, $4); expect(1019); }
    | vector_expr TIMES after_operator vector_expr
        { $$ = node_new(TIMES, $1, $4); expect(1019); }
    | vector_expr DIVIDE after_operator vector_expr
        { $$ = node_new(DIVIDE, $1, $4); expect(1019); }
    | vector_expr PLUS after_operator vector_expr
        { $$ = node_new(PLUS, $1, $4); expect(1019); }
    | vector_expr MINUS after_operator vector_expr
        { $$ = node_new(MINUS, $1, $4); expect(1019); }
    | vector_variable
        { $$ = $1; expect(1019); }
    | NUMBER
        { $$ = node_number($1, nullptr); expect(1019); }
    ;

vector_arguments
    : vector_expr
        { $$ = $1; expect(1016); }
    | vector_logical_expr
        { $$ = $1; expect(1016); }
    | vector_arguments COMMA vector_expr
        { $$ = node_new(SELIST, $1, $3); expect(1016); }
    | vector_arguments COMMA vector_logical_expr
        { $$ = node_new(SELIST, $1, $3); expect(1016); }
    ;

/* ---- logical expressions, conditions and checks ---- */

relation
    : LE      { $$ = LE; }
    | EQUALS  { $$ = EQUALS; }
    | NE      { $$ = NE; }
    | LT      { $$ = LT; }
    | GT      { $$ = GT; }
    | GE      { $$ = GE; }
    ;

test_relation
    : LE      { $$ = TLE; }
    | EQUALS  { $$ = TEQUALS; }
    | LT      { $$ = TLT; }
    | GT      { $$ = TGT; }
    | GE      { $$ = TGE; }
    ;

logical_expr
    : LEFT_PAREN logical_expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); expect(1019); }
    | logical_expr AND after_operator logical_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | logical_expr AND after_operator expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | expr AND after_operator logical_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | expr AND after_operator expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | logical_expr OR after_operator logical_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | logical_expr OR after_operator expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | expr OR after_operator logical_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | expr OR after_operator expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | NOT after_operator logical_expr
        { $$ = node_new(NOT, $3, nullptr); expect(1019); }
    | NOT after_operator expr
        { $$ = node_new(NOT, $3, nullptr); expect(1019); }
    | expr relation after_operator expr
        { $$ = node_new($2, $1, $4); expect(1019); }
    ;

vector_logical_expr
    : LEFT_PAREN vector_logical_expr
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); expect(1019); }
    | vector_logical_expr AND after_operator vector_logical_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | vector_logical_expr AND after_operator vector_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | vector_expr AND after_operator vector_logical_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | vector_expr AND after_operator vector_expr
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | vector_logical_expr OR after_operator vector_logical_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | vector_logical_expr OR after_operator vector_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | vector_expr OR after_operator vector_logical_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | vector_expr OR after_operator vector_expr
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | NOT after_operator vector_logical_expr
        { $$ = node_new(NOT, $3, nullptr); expect(1019); }
    | NOT after_operator vector_expr
        { $$ = node_new(NOT, $3, nullptr); expect(1019); }
    | vector_expr relation after_operator vector_expr
        { $$ = node_new($2, $1, $4); expect(1019); }
    ;

condition
    : variable
    | test_input
    | LEFT_PAREN condition RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); }
    | condition OR condition
        { $$ = node_new(OR, $1, $3); }
    | condition AND condition
        { $$ = node_new(AND, $1, $3); }
    | NOT condition
        { $$ = node_new(NOT, $2, nullptr); }
    ;

test_input
    : variable test_relation expr
        { $$ = node_new($2, $1, $3); }
    | variable test_relation PQV_FUNC LEFT_PAREN arguments RIGHT_PAREN
        { $$ = node_new($2, $1, node_leaf(PQV_FUNC, $3, $5)); }
    | variable test_relation TIME_TRANSITION LEFT_PAREN transition_list RIGHT_PAREN
        { $$ = node_new($2, $1, node_new(TIME_TRANSITION, $5, nullptr)); }
    | variable test_relation TIME_TRANSITION LEFT_PAREN transition_list RIGHT_PAREN TIMES expr
        { $$ = node_new($2, $1, node_new(TIME_TRANSITION, $5, $8)); }
    ;

check
    : LEFT_PAREN check
        { expect(1001); }
      RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); expect(1019); }
    | check AND after_operator check
        { $$ = node_new(AND, $1, $4); expect(1019); }
    | check OR after_operator check
        { $$ = node_new(OR, $1, $4); expect(1019); }
    | NOT after_operator check
        { $$ = node_new(NOT, $3, nullptr); expect(1019); }
    | expr check_relation after_operator expr
        { set_operands($2, $1, $4); $$ = $2; expect(1019); }
    | wildcard relation expr
        { $$ = node_new($2, $1, $3); }
    | expr check_relation PQV_FUNC_CHECK LEFT_PAREN arguments RIGHT_PAREN
        { set_operands($2, $1, node_leaf(PQV_FUNC_CHECK, $3, $5)); $$ = $2; }
    | expr check_relation TIME_TRANSITION LEFT_PAREN transition_list RIGHT_PAREN TIMES expr
        { set_operands($2, $1, node_new(TIME_TRANSITION, $5, $8)); $$ = $2; }
    | expr check_relation TIME_TRANSITION LEFT_PAREN transition_list RIGHT_PAREN
        { set_operands($2, $1, node_new(TIME_TRANSITION, $5, nullptr)); $$ = $2; }
    ;

wildcard
    : TIMES
        { $$ = node_wildcard(); }
    ;

check_relation
    : LE
        { $$ = new_parse_node(LE); }
    | EQUALS
        { $$ = new_parse_node(EQUALS); }
    | NE
        { $$ = new_parse_node(NE); }
    | GE
        { $$ = new_parse_node(GE); }
    | GT
        { $$ = new_parse_node(GT); }
    | GT crossing_count
        { $$ = node_crossing_relation($2, GT, 0); }
    | GT crossing_count VIGNORE
        { $$ = node_crossing_relation($2, GT, 1); }
    | GT ONCE
        { $$ = node_crossing_relation(nullptr, GT, 1); }
    | LT
        { $$ = new_parse_node(LT); }
    | LT crossing_count
        { $$ = node_crossing_relation($2, LT, 0); }
    | LT crossing_count VIGNORE
        { $$ = node_crossing_relation($2, LT, 1); }
    | LT ONCE
        { $$ = node_crossing_relation(nullptr, LT, 1); }
    ;

crossing_count
    : CROSSING
        { $$ = node_leaf(CROSSING, 1, nullptr); }
    | crossing_count CROSSING
        { $$ = node_count_crossing($1); }
    ;

/* ---- lookups, tables, numbers and units ---- */

lookup_range
    : LEFT_BRACKET LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN MINUS
      LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN RIGHT_BRACKET
        {
            const float corners[4] = {$3, $5, $9, $11};
            $$ = node_number_chain(corners, 4);
        }
    | LEFT_BRACKET LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN MINUS
      LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN COMMA point_list RIGHT_BRACKET
        {
            const float corners[4] = {$3, $5, $9, $11};
            $$ = node_new(ELIST, node_number_chain(corners, 4), $14);
        }
    ;

point_list
    : LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN
        { $$ = node_number($4, node_number($2, nullptr)); expect(1018); }
    | point_list COMMA LEFT_PAREN signed_number COMMA signed_number RIGHT_PAREN
        { $$ = node_number($6, node_number($4, $1)); expect(1018); }
    ;

number_list
    : signed_number COMMA signed_number
        { $$ = node_number($3, node_number($1, nullptr)); expect(1018); }
    | number_list COMMA signed_number
        { $$ = node_number($3, $1); expect(1018); }
    ;

tab_number_list
    : signed_number TAB_TOKEN signed_number
        { $$ = node_number($3, node_number($1, nullptr)); expect(1048); }
    | tab_number_list TAB_TOKEN signed_number
        { $$ = node_number($3, $1); expect(1048); }
    ;

table_rows
    : number_list SEMICOLON
        { $$ = node_new(SEMICOLON, $1, nullptr); }
    | tab_number_list EOL_TOKEN
        { $$ = node_new(SEMICOLON, $1, nullptr); }
    | table_rows number_list
        { expect(1047); }
      SEMICOLON
        { $$ = node_new(SEMICOLON, $2, $1); }
    | table_rows tab_number_list
        { expect(1047); }
      EOL_TOKEN
        { $$ = node_new(SEMICOLON, $2, $1); }
    ;

transition_list
    : transition_value
        { $$ = $1; expect(1018); }
    | transition_list COMMA transition_value
        { $$ = node_prepend($3, $1); expect(1018); }
    ;

transition_value
    : signed_number
        { $$ = node_number($1, nullptr); }
    | TIMES
        { $$ = new_parse_node(STARVAL); }
    | MINUS
        { $$ = new_parse_node(DASHVAL); }
    ;

signed_number
    : NUMBER
        { $$ = $1; expect(1019); }
    | MINUS NUMBER
        { $$ = -$2; expect(1019); }
    | PLUS NUMBER
        { $$ = $2; expect(1019); }
    ;

units_expr
    : LEFT_PAREN units_expr RIGHT_PAREN
        { $$ = node_new(LEFT_PAREN, $2, nullptr); }
    | units_expr TIMES units_expr
        { $$ = node_new(TIMES, $1, $3); }
    | units_expr DIVIDE units_expr
        { $$ = node_new(DIVIDE, $1, $3); }
    | NAME
        { $$ = node_leaf(NAME, $1, nullptr); }
    | MACROUNIT
        { $$ = node_leaf(MACROUNIT, $1, nullptr); }
    ;

%%

// The generated parser is equation_parse; the entries below give the result an action set
// in place of its accept. Its prefix renames yyparse, which is the entry's own name here.
#undef yyparse

int yyparse(tag_parser_call *ps)
{
    ps->result = 0;
    int accepted = equation_parse(ps);
    if (accepted == 2) return 2;  // stack exhausted
    if (accepted != 0 && ps->result == 0) return parse_state.syntax_error_code ? parse_state.syntax_error_code : 1000;
    return ps->result;
}

int yyparse()
{
    tag_parser_call ps{};
    ps.next_token = [](tag_parse_value *value) {
        int token = scan_token();
        value->bits = parse_state.token_value.bits;
        if (parse_state.lookup_body_next) {
            parse_state.lookup_body_next = 0;
            if (token == LEFT_BRACKET) {
                if (tag_parse_node *body = scan_lookup_body()) {
                    value->node = body;
                    return static_cast<int>(TOK_LOOKUP_BODY);
                }
            }
        }
        return token;
    };
    ps.store_item = store_parsed_equation;
    return yyparse(&ps);
}
