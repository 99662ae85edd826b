// Spell checking's model side: the names listed and the model's word list.
#include "gui/dialogs/spell_model.h"

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/ptr_list.h"
#include "gui/dialogs/spell_check_words.h"
#include "gui/dialogs/spell_checker.h"

namespace {
// The variable kinds whose names are words the user chose.
bool is_checked_kind(int type)
{
    // A kind not named here is left out of the check, so a new variable kind has to be added to be
    // listed.
    switch (type) {
    case LEVEL: case LAST_LOWLEV: case DATA_RAW: case DATA_EQ: case TIME_BASE: case AUXILIARY: case RATE:
    case GAMING_VAR: case LAST_DYNAMIC: case INITIAL: case CONSTANT: case UNCHANGABLE_CONSTANT: case LAST_LEVOFF:
    case LOOKUP: case STRING_VARIABLE: case TEST_INPUT: case CONSTRAINT: case LAST_VISIBLE: return true;
    default: return false;
    }
}

// Null when the model has no head or the head no settings; the word list functions below test for
// it.
tag_model_settings *settings_of(model_hnd model)
{
    tag_model_block *head = model_head(model);
    return head ? head->settings : nullptr;
}
}  // namespace

// Names come in the order of sorted_symbols and without their enclosing quotes, so a caller needs
// FindListedSymbol to get from a listed name back to its symbol.
std::vector<wxString> MisspeltModelNames(model_hnd model, SpellChecker &checker)
{
    std::vector<wxString> names;
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols || !checker.IsLoaded()) return names;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || !entry->name || !is_checked_kind(entry->type)) continue;
        wxString text;
        // The quotes go before the check, since they would otherwise stick to the first and last
        // word and get both rejected.
        if (!SpellingListText(wxString::FromUTF8(symbol_name_text(model, sym)), &text)) continue;
        if (checker.IsNameMisspelt(text)) names.push_back(text);
    }
    return names;
}

// Listed names have lost their quotes, so the plain form is looked up first and the quoted one
// after it. If both exist, the plain one wins. *quoted tells the caller that the symbol's real
// name carries quotes; it is false when nothing is found.
uint32_t FindListedSymbol(model_hnd model, const wxString &listed, bool *quoted)
{
    std::string plain(listed.utf8_str()), in_quotes = "\"" + plain + "\"";
    *quoted = false;
    if (uint32_t sym = find_symbol(model, plain.data(), 0)) return sym;
    uint32_t sym = find_symbol(model, in_quotes.data(), 0);
    *quoted = sym != 0;
    return sym;
}

std::vector<wxString> ModelWords(model_hnd model)
{
    std::vector<wxString> words;
    tag_model_settings *settings = settings_of(model);
    if (!settings) return words;
    for (int32_t i = 0; i < string_list_count(settings->spell_words); i++)
        if (const char *word = string_list_get(settings->spell_words, i)) words.push_back(wxString::FromUTF8(word));
    return words;
}

// Added words last only while the dictionary stays loaded, so this has to run again after each
// successful Load.
void LoadModelWords(model_hnd model, SpellChecker &checker)
{
    for (const wxString &word : ModelWords(model)) checker.Add(word);
}

// Changes the model's list only; a checker already loaded learns the word through its own Add. An
// empty word is not stored but still counts as success.
bool AddModelWord(model_hnd model, const wxString &word)
{
    tag_model_settings *settings = settings_of(model);
    if (!settings) return false;
    if (word.empty()) return true;
    // The list is created with the first word, so a model without words may have none.
    if (!settings->spell_words) settings->spell_words = string_list_create();
    string_list_add(settings->spell_words, word.utf8_str());
    return true;
}

// Success is read from the count before and after, so a word that was not in the list gives false.
// A loaded checker is not told of the removal.
bool RemoveModelWord(model_hnd model, const wxString &word)
{
    tag_model_settings *settings = settings_of(model);
    if (!settings || !settings->spell_words) return false;
    int before = string_list_count(settings->spell_words);
    string_list_remove(settings->spell_words, word.utf8_str());
    return string_list_count(settings->spell_words) < before;
}
