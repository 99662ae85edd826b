// Cleaning of XMILE names and equation texts, and the translation of XMILE equation
// texts into the equation language by a fixed set of text rewrites.
#pragma once

#include <string>

// Cleans text in place until nothing changes: escaped and real line breaks become blanks,
// backslashes go, and runs of underscores, slashes and blanks shrink to one. No trimming.
void CleanXmileText(std::string &text);
// One cleaning pass; the number of changes it made.
int CleanXmileTextPass(std::string &text);

// The translated form of an XMILE equation text (cleaned first). owner_name replaces SELF
// in PREVIOUS calls. *too_deep, when given, is set when the text was nested too deeply to
// translate its logic and was left as written (the caller reports it).
std::string xmile_translate_text(std::string text, const std::string &owner_name, bool *too_deep = nullptr);

// One built-in pass for the function name over text, in place.
void ConvertBuiltin(std::string &text, const char *name, const std::string &owner_name);
