// The lines of the built-in function list by category, as both equation editors show
// them: a function's name with its argument template in parentheses, so that picking a
// line inserts a call form. The lookups category lists the model's own lookups. UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

constexpr int n_function_categories = 8;
// Category codes by category index: commonly used, every function, plain functions,
// library macros, delays and queues, the model's lookups, conditions, data definitions.
extern const uint8_t function_category_codes[n_function_categories];
// Message numbers of the category labels, by category index.
extern const int function_category_messages[n_function_categories];

// The category last chosen, program-wide, shared by both editors; a negative value is
// taken as 0.
extern int32_t function_category_index;

// The line of one function: the name alone for codes 6 and 8, else the name, " (", the
// argument template (nothing when null) and ") ".
std::string function_list_line(const char *name, const char *args, int code);

// Appends to lines every line of the category with this code that lines does not hold
// yet (compared without regard to case). Code 5 needs the model (none listed without);
// code 14 lists the date functions; any other code not in the table lists nothing.
void append_function_lines(std::vector<std::string> &lines, int code, model_hnd model);

// The lines of the category function_category_index chooses (model may be null).
std::vector<std::string> current_function_lines(model_hnd model);
