// The model's side of spell checking: which of its variable names a checker lists, and the
// model's own word list, which the model file keeps and every checker loaded for the model
// takes in.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class SpellChecker;

// The list texts of the model's variable names that hold a word the checker rejects, in
// the model's sorted order. Units, macros, groups, subscripts and functions are not looked
// at, nor names beginning with "#" and the built-in names.
std::vector<wxString> MisspeltModelNames(model_hnd model, SpellChecker &checker);
// The variable a listed name stands for: the name itself, else the name in double quotes
// (*quoted then true); 0 when neither is in the model.
uint32_t FindListedSymbol(model_hnd model, const wxString &listed, bool *quoted);
// The model's words, in the order they were added; none for a model without a list.
std::vector<wxString> ModelWords(model_hnd model);
// Adds every word of the model's list to the checker.
void LoadModelWords(model_hnd model, SpellChecker &checker);
// Appends word to the model's list (made when missing); an empty word is not kept. false
// when the model has no settings record.
bool AddModelWord(model_hnd model, const wxString &word);
// Removes the first word of the list equal to word in any letter case; false when none is.
bool RemoveModelWord(model_hnd model, const wxString &word);
