// The function picker's list: the engine's lines of the built-in functions by category
// (engine/model/function_list.h, which the classic editor shows too) put into a toolkit
// list, and the labels of the picker's category buttons.
#pragma once

#include <wx/string.h>

#include "engine/model/function_list.h"
#include "engine/model/model_block.h"

class wxItemContainer;

// Message keys of the category labels, by category index.
extern const long function_category_labels[n_function_categories];

// Appends the line of one function to list unless the list already holds it (compared
// without regard to case). Returns 0.
int add_function_list_entry(wxItemContainer *list, const char *name, const char *args, int code);

// Appends to list the functions of the category function_category_index chooses; the list
// is not emptied first. model may be null.
void fill_function_list(wxItemContainer *list, model_hnd model);
