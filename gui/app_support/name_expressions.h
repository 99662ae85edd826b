// The compiled expressions that find variable references in texts: a name (plain, quoted
// or between number signs) with an optional subscript list in square brackets.
//
// The toolkit's expression engine takes the first alternative that succeeds, not the
// longest match; each text is written so that the first success is also the longest
// (an escaped quote is tried before any other character of a quoted name).
#pragma once

#include <wx/regex.h>

// Null until compile_name_expressions ran, and again after release_name_expressions.
extern wxRegEx *reVarRef;              // a reference anywhere: 1 the name, 2 the subscripts
extern wxRegEx *reVarRefAtStart;       // the same at the start of a text
extern wxRegEx *reSubscriptsAtStart;   // a subscript list at the start: 1 inside the brackets
extern wxRegEx *reVarNameAtStart;      // a name at the start
extern wxRegEx *reVarNameWhole;        // a text that is one name
extern wxRegEx *rePlainVarNameWhole;   // a text that is one plain name
extern wxRegEx *reEscapedQuote;        // a backslash and a double quote
extern wxRegEx *reMultiSpace;          // two or more white-space characters

// Compiles the eight expressions once; true when every one compiled.
bool compile_name_expressions();
void release_name_expressions();
