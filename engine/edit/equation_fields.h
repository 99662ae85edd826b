// Splitting one equation text of an edit block into an editor's fields: the variable's
// name, its left-hand subscripts and :EXCEPT: list, the equation's sub-type and one or
// two equation texts; and the type and sub-type tables both equation editors show.
// Nothing here enters a name into a model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/edit_block.h"

// Sub-type codes index eq_subtype_table; keep in step with it.
enum eq_subtype : int {
    eq_subtype_unknown = -1,  // a text whose form is not recognised
    eq_subtype_normal = 0,
    eq_subtype_active_initial = 1,
    eq_subtype_with_lookup = 2,
    eq_subtype_constant = 3,
    eq_subtype_unchangeable = 4,
    eq_subtype_data = 5,
    eq_subtype_initial = 6,
    eq_subtype_level = 7,
    eq_subtype_lookup = 8,
    eq_subtype_constraint = 9,
    eq_subtype_test_input = 10,
    eq_subtype_none = 11,  // no type chosen
};

struct tag_eq_subtype {
    int label;            // message number, or 0 with label_text
    const char *label_text;
    const char *keyword;  // what the equation begins with after the name
    const char *closing;  // what it ends with
    int16_t n_texts;      // equation texts the sub-type has
};
extern const tag_eq_subtype eq_subtype_table[12];

struct tag_eq_type_group {
    int label;  // message number, or 0 with label_text
    const char *label_text;
    int16_t first_subtype;
    int8_t n_subtypes;
};
extern const tag_eq_type_group eq_type_table[7];

// The group that owns a sub-type code: the first whose sub-types reach past it; -1 none.
int subtype_group(int code);

// The fields of one equation text. Positions are byte offsets in the text.
struct tag_equation_fields {
    std::string name;            // as written; empty when the text does not begin with a name
    bool has_subscripts = false;
    std::string subscripts;      // between the left-hand brackets
    bool has_except = false;
    std::string except_list;     // the bracketed lists after :EXCEPT:
    std::string first, second;   // the equation texts
    int subtype = eq_subtype_unknown;
    bool level = false;          // the text is an INTEG
    size_t first_pos = 0;        // where the text after the left-hand side begins
    size_t second_pos = 32000;   // where the second equation text's part begins
};

// Splits text into *fields and returns the sub-type. head (may be null) gives the cause
// count: a text that ends right after "=" is a constant when the variable has no cause.
// lookup_form shows a lookup definition as a WITH LOOKUP second text. A form that does
// not close as it must (a missing final parenthesis, an INTEG without its comma) gives
// sub-type -1 with the whole rest of the text as the first text, so nothing is lost.
int split_equation_text(const tag_seq_head *head, const char *text, int lookup_form, tag_equation_fields *fields);

// The editors' loading of an equation without a dialog or a frame: the parts of text are
// appended to parts (the name, the subscripts when there are any, the first equation text,
// and the second when the sub-type has two), *level (when given) is set for an INTEG, and
// the sub-type is recorded in the block that edited_block() holds. Returns the sub-type.
int load_equation_into_editor(const tag_seq_head *head, const char *text, int lookup_form,
                              std::vector<std::string> *parts, int *level);
