// Writing an editor's fields of one equation back into equation text: the left-hand side
// as it was loaded (name, subscripts, :EXCEPT: list), the sub-type's keyword, the one or
// two equation texts with their continuation lines indented, and the closing text. The
// inverse of split_equation_text for every form it recognises.
#pragma once

#include <string>

#include "engine/edit/equation_fields.h"

// The text of fields: the name, "[subscripts]" and " :EXCEPT: list" when the loaded text
// had them, then by fields.subtype its keyword, a line break and the first text (each
// further line one TAB in), for two texts "," (":IMPLIES:" for a constraint), a line
// break and the second text (two TABs in), then the closing text. A sub-type of -1 (a form
// the split did not recognise) writes the first text unchanged after the left-hand side,
// so nothing typed is lost. Carriage returns become line feeds. The second text of a WITH
// LOOKUP is its lookup in parentheses; one typed as a lookup is written elsewhere, without
// them ("[(0,0)-(2,1)],(0,1),(2,0)"), gets them. second_start (when given) receives where
// the second text begins in the result, or npos when there is none.
std::string rebuild_equation_text(const tag_equation_fields &fields, size_t *second_start = nullptr);

// A WITH LOOKUP's lookup as its second text holds it: in parentheses, also when it was typed
// without them; a text of blanks only stays as it is.
std::string lookup_in_parentheses(const std::string &lookup);
