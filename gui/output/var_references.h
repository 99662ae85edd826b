// Variable references as equations write them, name[a,b]: splitting into parts, joining,
// quoting and unquoting names, expanding a subscript range into the elements the user made
// active, and converting model times into the model's time base.
#pragma once

#include <vector>

#include <wx/regex.h>
#include <wx/string.h>

#include "engine/model/model_block.h"

// The name, then each subscript element (trimmed, empty ones dropped), of the first match
// of pattern (reVarRefAtStart or reVarRef) in text; empty when it does not match. end,
// when given, receives the position after the match (0 without one).
std::vector<wxString> SplitVarNameAndSubscripts(wxRegEx &pattern, const wxString &text, size_t *end = nullptr,
                                                bool unused = false);
// The first part (withName), then "[" the others joined by "," "]" when there are others.
wxString JoinVarNameAndSubscripts(const std::vector<wxString> &parts, bool withName);
// A quoted name without its quotes and escapes; unless always, only when the result is a
// plain name (a name that needs its quotes keeps them).
wxString UnquoteVarName(const wxString &name, bool always);
// The name quoted when it is not already one name of any form; escapes the quotes of
// name itself as well.
wxString QuoteVarName(wxString &name);
// Every part of the reference unquoted as UnquoteVarName does, joined again; empty for a
// text that is not a reference.
wxString UnquoteVarReference(const wxString &reference, bool withName, bool always);
// The name part of a reference as written (before its subscripts, trimmed), and the
// symbol it names (quotes taken off); 0 when the model has no such name.
wxString ReferenceName(const wxString &reference);
uint32_t ReferenceSymbol(model_hnd model, const wxString &reference);
// The active elements of the subscript range name (its first element when none is
// active); any other name as the only entry.
std::vector<wxString> ExpandSubscriptRange(model_hnd model, const wxString &name);
// A model time in the model's time base (scale x time + offset).
double ToTimeBase(model_hnd model, double time);
// A time span in the time base; 0.5 when that is not above 0.
double ToTimeBaseLength(model_hnd model, double length);
