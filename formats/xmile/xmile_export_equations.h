// Equations as XMILE writes them: the equation language's operators and functions turned
// into XMILE's spelling and argument order, and texts made fit for an XML document.
#pragma once

#include <string>

// The XMILE form of an expression of the equation language (a right-hand side as the
// equation writer prints it). Names, numbers and subscripts pass unchanged, but for the
// run's settings, which take XMILE's names (DT, STARTTIME, STOPTIME); a call of a lookup
// or a macro stays a call. False when the expression uses something XMILE cannot say (a
// data function, a queue, a function whose meaning XMILE has no equivalent for, the save
// step SAVEPER): *out is then the expression unchanged, for the caller to name the
// variable.
bool xmile_expression(const std::string &text, std::string *out);

// text with every byte sequence that is not valid UTF-8, and every character that XML 1.0
// cannot carry (control characters other than tab, line feed and carriage return, and the
// two non-characters U+FFFE and U+FFFF), replaced by U+FFFD. True when anything was
// replaced.
bool xml_safe_text(const std::string &text, std::string *out);
