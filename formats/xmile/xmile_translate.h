// Cleaning of XMILE names and equation texts, and the translation of XMILE equation
// texts into the equation language by a fixed set of text rewrites.
#pragma once

#include <string>
#include <vector>

// Cleans text in place until nothing changes: escaped and real line breaks become blanks,
// backslashes go, and runs of underscores, slashes and blanks shrink to one. No trimming.
void CleanXmileText(std::string &text);
// One cleaning pass; the number of changes it made.
int CleanXmileTextPass(std::string &text);

// A call that the equation language allows only as a whole equation (INITIAL, DELAY
// FIXED, SMOOTH N, DELAY N), taken out of a longer equation into a helper variable: its
// quoted name, which stands in the equation instead, and its equation.
struct xmile_lifted_call {
    std::string name;
    std::string text;
};

// The translated form of an XMILE equation text (cleaned first): the logical operators,
// the built-in functions the language spells otherwise, and IF THEN ELSE. owner_name
// replaces SELF in PREVIOUS calls and names helper variables. *too_deep, when given, is
// set when the text was nested too deeply to translate and was left as written (the
// caller reports it). With lifted, whole-equation calls inside a longer equation are
// appended to it as helpers; without, they stay in place. *refused, when given, is set to
// the first XMILE function called with arguments the translation cannot express (empty
// when none); that call is left as written.
std::string xmile_translate_text(std::string text, const std::string &owner_name, bool *too_deep = nullptr,
                                 std::vector<xmile_lifted_call> *lifted = nullptr, std::string *refused = nullptr);
