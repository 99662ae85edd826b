// The subscript family table as windows read it, the two fillers that list what a family
// holds into any mix of receivers (the sub-ranges of a family and the elements of one
// range), and the element combinations of a subscripted variable. Main thread only; they
// read the model and change nothing in it.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "engine/model/model_block.h"

class wxItemContainer;
class wxMenu;

// Word off of the model's subscript family table (the range table): word 0 the range
// heading the family, word 1 the element count, from word 3 the element symbols. Null for
// a null model, no table, offset 0, or a record that does not lie wholly inside the table
// (its element list included), so callers may read every word the record claims.
const uint32_t *GetSubscriptFamilyEntry(model_hnd model, uint32_t off);

// Lists the ranges of the model, other than head itself, whose family is head, in the
// model's name order, into every receiver given: list gets "---" first and then the
// names, choice the names alone, menu one item per name (help text: sub-range), text the
// names passing the prefix test (first prefix_length characters equal prefix ignoring
// case), each followed by suffix and ";", symbols 0 for the separator and then each range.
// found becomes true at the first sub-range. No model: nothing at all happens.
void PopulateSubscriptFamilyRanges(model_hnd model, wxItemContainer *list, wxItemContainer *choice, wxMenu *menu,
                                   wxString *text, const wxString &prefix, int32_t &prefix_length,
                                   const wxString &suffix, uint32_t &head, bool &found,
                                   std::vector<uint32_t> *symbols);

// Lists the elements of range (a family head lists the whole family) in the record's order
// into every receiver given; an element is active when bit 0x2 of its flags is set, and
// only then does it reach active_list and active_symbols (active_list only when
// active_symbols is given too). Returns the number of active elements; 0, with a failed
// assertion and no receiver touched, when range is no subscript range with a record.
int32_t PopulateSubscriptElements(model_hnd model, wxArrayString *names, wxItemContainer *list,
                                  wxItemContainer *choice, wxItemContainer *active_list, wxMenu *menu,
                                  wxString *text, const wxString &prefix, int32_t &prefix_length,
                                  const wxString &suffix, uint32_t &range, std::vector<uint32_t> *element_symbols,
                                  std::vector<uint32_t> *active_symbols, std::vector<bool> *active_flags);

// Appends the names of the elements of range's own record, in record order, to control
// (drawing frozen meanwhile); the number appended, 0 for a range without a record.
int32_t AppendRangeElements(wxItemContainer *control, uint32_t range, model_hnd model);

// The element names of each subscript dimension of symbol, in the variable's order, each
// from its range's own record (none for a range without one); empty for symbol 0 or a
// variable without subscripts. At most 8 dimensions.
std::vector<wxArrayString> subscript_dimension_elements(model_hnd model, uint32_t symbol);
// Every element combination of symbol in value-slot order (the last dimension fastest),
// each the element names joined by "," without brackets; empty when a dimension has no
// element.
wxArrayString subscript_combination_labels(model_hnd model, uint32_t symbol);
// count_only: the number of subscript dimensions of symbol. Otherwise the number of its
// element combinations; given a control, it is emptied and gets, with header, first
// "[" the range names joined by "," "]", then each combination between "[" and "]".
// 0, with the control untouched, for symbol 0 or a variable without subscripts.
int get_subscript_list_string(wxItemContainer *control, uint32_t symbol, model_hnd model, bool header,
                              bool count_only);
