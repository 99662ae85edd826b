// The text of a sketch variable's tooltip: the part of its element name that says which
// element is shown, its value, its comment and its units, in that order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"

// The text with every run of white space (line ends included) made one blank, and none
// at either end. Empty for null.
std::string collapse_white_space(const char *text);

// The variable's units as the model's units records name them ("" without units) and its
// comment with the white space collapsed ("" without one).
std::string symbol_units_text(model_hnd model, uint32_t symbol);
std::string symbol_comment_text(model_hnd model, uint32_t symbol);

// The tooltip from its parts (any may be empty): the suffix and a blank; "= ", the value
// and a blank; then the comment followed by " (units)", or the comment or the units
// alone. Empty when none of units, comment and suffix is there (a value alone says
// nothing of what it is).
std::string assemble_tooltip_text(const std::string &suffix, const std::string &value, const std::string &comment,
                                  const std::string &units);

// What of display_name lies beyond the variable's name: the element names in brackets;
// "" when the display name is not longer than the name.
std::string element_suffix(const char *display_name, const char *name);
