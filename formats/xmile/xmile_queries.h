// Questions about a model answered as text lists: the names of the variables of one class,
// and one attribute of one variable. A text list holds texts one after another, each ended
// by a NUL, with one more NUL at the end. Each function takes a buffer and its size, writes
// nothing beyond it, and returns the size the whole answer needs, so a caller asks once
// without a buffer and again with one of that size.
#pragma once

#include "engine/model/model_block.h"

// Appends text at used: used plus the text's length plus 1, whether it fit or not. A text
// that does not fit is left out, or cut to the room left when truncate is set.
int append_list_text(char *buffer, int used, const char *text, int size, int truncate);

// The stored names of the variables of class (see the class table in the .cpp; -1 the
// workbench variable), in the model's sorted order, matching pattern ("*" and "?"; empty
// or "*" for all). An empty answer has size 2.
int list_variable_names(const char *pattern, int var_class, char *buffer, int size, model_hnd model);

// One attribute of a variable, subscript range or element: 1 units, 2 comment, 3 the
// equations (one text each), 4 causes, 5 uses, 6 causes without the rates of integrating
// and delay functions, 7 causes without their initial values, 8 the subscripts "[r1,r2]",
// 9 the element combinations, 10 the same with only the elements the user selected (flag
// 0x0002 of an element), 11 and 12 the range limits, 13 the range step, 14 the class
// label, 15 the group. -1 when the name is not a symbol of the model or names something
// else.
int get_variable_attribute(const char *name, int mode, char *buffer, int size, model_hnd model);

// The node code of a class of the class table; class 0 and unknown classes give -1 (every
// variable).
int variable_class_code(int var_class);
