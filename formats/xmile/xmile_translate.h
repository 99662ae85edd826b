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

// What a translation found besides the text.
struct xmile_translation_notes {
    std::vector<xmile_lifted_call> lifted;  // helpers, in the order they were made
    std::string refused;     // the first XMILE function called with arguments it cannot express
    std::string whole_call;  // the XMILE function of a whole-equation call that is the entire text
    // the delay times of XMILE DELAY calls, translated: the call becomes DELAY FIXED, which
    // keeps its delay time from the start, so each must be a value that never changes
    std::vector<std::string> fixed_delay_times;
    bool too_deep = false;   // nested too deeply to translate: left as written
};

// The translated form of an XMILE equation text (cleaned first): the logical operators,
// the built-in functions the language spells otherwise, and IF THEN ELSE. owner_name
// replaces SELF in PREVIOUS calls and names helper variables. With notes, a
// whole-equation call inside a longer text moves into a helper; without, it stays in
// place. A refused call and a text nested too deeply are left as written (the caller
// reports them). in_macro for an equation of a macro, which names the run's settings and
// the time with the trailing "$" that reaches the model's.
std::string xmile_translate_text(std::string text, const std::string &owner_name,
                                 xmile_translation_notes *notes = nullptr, bool in_macro = false);

// The quoted name of the number-th helper of the owner for a call of function.
std::string xmile_helper_name(const std::string &owner_name, const char *function, size_t number);
