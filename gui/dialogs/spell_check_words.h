// The word rules of spell checking variable names, apart from any checker: which names are
// never checked, how a listed name is shown, how a name splits into words and how one word
// of a name is replaced.
#pragma once

#include <vector>

#include <wx/string.h>

// The built-in names (TIME STEP, FINAL TIME and the others), in any letter case.
bool IsSpellExemptName(const wxString &name);
// The text a name is listed under: an enclosing double quote dropped at either end. false
// for a name that is never listed (empty, or beginning with "#").
bool SpellingListText(const wxString &name, wxString *text);
// The words of a name: split at blanks and underscores, empty words left out.
std::vector<wxString> SplitNameWords(const wxString &name);
// name with every whole word equal to word (case kept) replaced by replacement; the text
// around it, and longer words that hold it, stay as they are.
wxString ReplaceWholeWord(const wxString &name, const wxString &word, const wxString &replacement);
