// The equation language's built-in functions and keywords: the function table sorted by
// name with its run-time copy, the colon- and word-keyword tables of the scanner, the
// keyword text of every node code, the built-in variable names, the sketch-section
// markers and the variable-type filter rows of the variable chooser.
#pragma once

#include <cstddef>
#include <cstdint>

struct tag_hblk_head;

// One built-in function (24 bytes).
//   0  pointer  name             as written in equations
//   8  pointer  args             argument template shown to the user, or null
//  16  i8       kind             see func_kind
//  17  u8       common           bit 0: in the equation editor's list of common functions
//  18  u8       arg_count        kinds -2/-3: the dynamic arguments only; 255: not counted
//  19  u8       arg_restriction  read by the model check
//  20  i8       extra_count      kinds -2/-3: arguments after the dynamic ones
//  21  u8       units_rule       units check rule; kind 6: the symbol's type byte instead
//  22  u8       function_code    interpreter function; kind 3: library macro number
//  23  u8       arg_form         low nibble: literal or profile arguments (the
//                                definition kinds: how many lead arguments are texts);
//                                high nibble: 1 when the first argument is a lookup
struct tag_func_def {
    const char *name;
    const char *args;
    int8_t kind;
    uint8_t common;
    uint8_t arg_count;
    uint8_t arg_restriction;
    int8_t extra_count;
    uint8_t units_rule;
    uint8_t function_code;
    uint8_t arg_form;
};
static_assert(sizeof(tag_func_def) == 24);
static_assert(offsetof(tag_func_def, kind) == 16);
static_assert(offsetof(tag_func_def, arg_form) == 23);

enum func_kind : int8_t {
    func_keyword = 0,
    func_plain = 1,
    func_library_macro = 3,
    func_condition = 6,  // model-test functions and condition keywords
    func_constdef = 7,   // defines a block of constants from a file (CONSTDEF_FUNC)
    func_datadef = 8,    // defines a data variable's series from a file (DATADEF_FUNC)
    func_lookupdef = 9,  // defines a lookup's points from a file (LOOKUPDEF_FUNC)
    func_vector = 10,
    func_date = 14,
    func_memory = -3,
    func_delay = -2,
};

constexpr int n_function_rows = 121;

// Row accessors of the static table (same indexes as the run-time copy). A row outside
// 0 .. n_function_rows - 1 gives null, null and 0.
const char *function_table_name(int row);
const char *function_table_args(int row);
int function_table_flag(int row);  // the row's kind, sign-extended

// Builds the run-time copy in GV.function_table / GV.function_count (a sized block of
// the rows, sharing their texts), freeing an earlier copy. The argument is not read.
void copy_function_table(int unused);

// Gives the run-time copy's row a new name, as a language file can, and returns the name
// before (null for a row outside the copy). The copy must stay sorted: forget_builtin_filters
// tells the threads.
const char *rename_builtin(int row, const char *name);

// Row of the run-time copy whose name equals name, compared without regard to case and
// with a blank equal to an underscore; -1 when there is none, no copy exists yet or name
// is null. Names are compared as they stand: two blanks do not match one.
int function_table_find(const char *name);
// False when a name whose symbol_name_tag is tag, a plain one (symbol_tag_plain), surely is
// no built-in's: function_table_find would find no row. True for any other tag. A new name
// the scanner read comes with its tag, so that it is not read once more to be turned away.
bool builtin_tag_may_match(uint32_t tag);
// After the language's tables or the function table change: the threads' quick refusals
// of names that are no built-in's are made anew.
void forget_builtin_filters();

// Gives a new symbol its built-in identity. Returns 0 when name is no built-in, 1 for a
// built-in function, 2 for a function defined by a library macro, 3 for a delay-family
// function. With entry (the 88-byte symbol entry inside model), the entry's type and its
// built-in fields are filled; for a library macro whose entry has no equation yet, the
// model's macro state becomes 2. Other fields of the entry stay as they are.
int add_builtin_name(tag_hblk_head **model, const char *name, void *entry);

// Fills GV.keyword_texts (255 entries, by node code) with the writer's keyword and
// operator texts, the empty text elsewhere. Returns 1.
int init_keyword_texts();

// Sets the name the language file gives Time (GV.time_name, null before the first load);
// returns the name before.
const char *set_builtin_time_name(const char *name);
// The name the language file gives Time; "Time" before the first load.
const char *builtin_time_name();

// Sets the built-in names, the control-variable comments, the sketch markers and the type
// filter rows. The comments and labels are texts of the loaded language file, so this
// runs again after every load or switch of that file.
void init_builtin_names();

// Keyword tables of the scanner, each sorted by text in the order that the lookups use.
struct tag_keyword_def {
    const char *text;
    int16_t code;  // a node_code
};
constexpr int n_colon_keywords = 18;  // written between colons, ":AND:"
constexpr int n_word_keywords = 17;   // recognised when a whole name spells them
extern const tag_keyword_def colon_keywords[n_colon_keywords];
extern const tag_keyword_def word_keywords[n_word_keywords];

// Row of table whose text equals text without regard to case, a blank equal to an
// underscore; -1 when none.
int find_keyword(const tag_keyword_def *table, int n_rows, const char *text);

// Variable-type filter rows of the variable chooser: a type code (negative codes are
// special selections) and its label from the language file.
struct tag_type_filter {
    int32_t code;
    const char *label;
};
constexpr int n_type_filters = 18;
extern tag_type_filter type_filters[n_type_filters];
