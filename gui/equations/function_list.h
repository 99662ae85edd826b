// The lines of the built-in function list by category, as the function picker shows them:
// a function's name with its argument template in parentheses, so that picking a line
// inserts a call form. The lookups category lists the model's own lookups.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "engine/model/model_block.h"

class wxItemContainer;

constexpr int n_function_categories = 8;
// Category codes by category index: commonly used, every function, plain functions,
// library macros, delays and queues, the model's lookups, conditions, data definitions.
extern const uint8_t function_category_codes[n_function_categories];
// Message keys of the category labels, by category index.
extern const long function_category_labels[n_function_categories];

// The category last chosen, program-wide; a negative value is taken as 0.
extern int32_t function_category_index;

// The line of one function: the name alone for codes 6 and 8, else the name, " (", the
// argument template (nothing when null) and ") ".
wxString function_list_line(const char *name, const char *args, int code);

// Appends to lines every line of the category with this code that lines does not hold
// yet (compared without regard to case). Code 5 needs the model (none listed without);
// code 14 lists the date functions; any other code not in the table lists nothing.
void append_function_lines(wxArrayString &lines, int code, model_hnd model);

// Appends the line of one function to list unless the list already holds it (compared
// without regard to case). Returns 0.
int add_function_list_entry(wxItemContainer *list, const char *name, const char *args, int code);

// Appends to list the functions of the category function_category_index chooses; the list
// is not emptied first. model may be null.
void fill_function_list(wxItemContainer *list, model_hnd model);
