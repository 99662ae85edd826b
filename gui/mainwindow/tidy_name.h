// Names as the user types them, made into the names the model keeps.
#pragma once

#include <wx/string.h>

// Underscores are blanks and runs of white space one blank, so that "a_b" and "a  b" name
// the variable "a b".
wxString tidy_name(const wxString &typed);
