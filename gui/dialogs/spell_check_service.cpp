// The classic dialogs' spelling checker over the landed checker and word rules.
#include "gui/dialogs/spell_check_service.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"
#include "gui/dialogs/spell_check_words.h"
#include "gui/dialogs/spell_checker.h"
#include "gui/dialogs/spell_model.h"

namespace {
// Every entry of the table works on this one object, so loading or releasing a dictionary through
// one dialog changes it for all users of the table.
SpellChecker &checker()
{
    static SpellChecker one;
    return one;
}

// A null pointer becomes an empty string, so the entries below accept null text.
wxString from(const char *text) { return wxString::FromUTF8(text ? text : ""); }
std::string to(const wxString &text) { return std::string(text.utf8_str()); }

std::vector<std::string> texts(const std::vector<wxString> &list)
{
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const wxString &item : list) out.push_back(to(item));
    return out;
}

// From here on the functions only convert: UTF-8 text to wxString and back, bool to 0 or 1. The
// rules themselves sit in the checker, word and model functions they call.
std::vector<std::string> folders() { return texts(ProgramSpellDictionaryFolders()); }
std::vector<std::string> dictionaries() { return texts(ListSpellDictionaries(ProgramSpellDictionaryFolders())); }
int load(const char *path) { return checker().Load(from(path)) ? 1 : 0; }
void release() { checker().Release(); }
int loaded() { return checker().IsLoaded() ? 1 : 0; }
int name_misspelt(const char *name) { return checker().IsNameMisspelt(from(name)) ? 1 : 0; }
// Needs no loaded dictionary, and neither does replace_word: both use the word rules alone.
std::vector<std::string> name_words(const char *name) { return texts(SplitNameWords(from(name))); }
int accepts(const char *word) { return checker().Accepts(from(word)) ? 1 : 0; }
std::vector<std::string> suggest(const char *word) { return texts(checker().Suggest(from(word))); }
void add(const char *word) { checker().Add(from(word)); }
std::string replace_word(const char *name, const char *word, const char *replacement)
{
    return to(ReplaceWholeWord(from(name), from(word), from(replacement)));
}
std::vector<std::string> misspelt_names(model_hnd model) { return texts(MisspeltModelNames(model, checker())); }
uint32_t find_listed(model_hnd model, const char *name, int *quoted)
{
    bool in_quotes = false;
    uint32_t sym = FindListedSymbol(model, from(name), &in_quotes);
    *quoted = in_quotes ? 1 : 0;
    return sym;
}

// Filled by position, so the order has to follow the fields of tag_spell_checker. load,
// name_misspelt and accepts share one signature, as do name_words and suggest; swapping two of
// these still compiles but calls the wrong function.
constexpr tag_spell_checker entries = {folders, dictionaries, load,       release,      loaded,
                                       name_misspelt, name_words, accepts, suggest, add,
                                       replace_word, misspelt_names, find_listed};
}  // namespace

std::vector<wxString> ProgramSpellDictionaryFolders()
{
    char shared[4096];
    const wxString data = wxString::FromUTF8(shared_data_dir(shared, sizeof shared));
    // the settings table is loaded only while the program starts and ends; between, the
    // file on disk holds the setting
    std::string stored;
    // get_profile_string leaves its answer in the shared text_path.line_buffer, so it is copied
    // into stored at once. If the loaded table has no value, stored stays empty.
    if (!ini_table_loaded()) stored = ini_file_value(spell_folders_key);
    else if (get_profile_string(spell_folders_key, "")) stored = text_path.line_buffer;
    // An empty stored text selects the default folders, with data as the first of them.
    return SpellDictionaryFolders(wxString::FromUTF8(stored), data);
}

const tag_spell_checker *ProgramSpellChecker() { return &entries; }
