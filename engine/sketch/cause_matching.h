// Matching the stored arrows of a view to the equations while a model window loads it: an
// arrow is kept when its tail stands for a cause of the variable at its head. Each match
// moves the cause behind the list's terminator, so that the causes left in front of it at
// the end are the links the view does not show yet.
#pragma once

#include <cstdint>

#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_view.h"

// Prepares a variable's cause list (from list_variable_causes) for matching: position 0
// becomes the count of matched causes (0), and a terminating 0 follows the causes.
void begin_cause_matching(tag_cause_list *causes);
// The causes still unmatched (those in front of the terminator).
int unmatched_cause_count(const tag_cause_list *causes);

// Whether the object tail of view stands for a cause in causes of the variable
// head_symbol: 0 no (the arrow is dropped), 1 yes, 2 yes and the cause only feeds the
// initial value. A valve, comment or picture counts only when it is primary: with flag
// bit 6 it always counts; the valve of a valve-and-name pair stands for its name word;
// any other counts when every arrow that ends at it comes from a cause in turn (a chain
// that leads back into itself counts as none). A word showing head_symbol counts. A
// cause found among the unmatched ones is moved behind the terminator and counted.
// Matches made by a test that ends in 0 stay: the caller undoes them.
int cause_link_state(tag_sketch_view *view, int tail, tag_cause_list *causes, uint32_t head_symbol);
