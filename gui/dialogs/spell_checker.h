// One loaded spelling checker over a dictionary's affix and word files, with the listing of
// the dictionaries the program offers. Words go to the checker in the dictionary's own
// encoding; a word that cannot be written in it counts as misspelt.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class Hunspell;

// Longest dictionary file name a model keeps (its settings field holds 150 bytes).
constexpr size_t spell_dictionary_name_limit = 149;

// The settings key that lists the folders dictionaries are looked for in, separated by
// ":" (the system's path-list separator).
constexpr char spell_folders_key[] = "SpellDictionaryFolders";
// The folders of the stored list, blanks around each trimmed and empty parts left out;
// without any, the program's data folder and then the folder the system's dictionary
// packages install into.
std::vector<wxString> SpellDictionaryFolders(const wxString &stored, const wxString &dataFolder);

// The dictionaries of folders, in folder order and then by name: every "*.dic" that has its
// ".aff" beside it, as full paths. A folder missing is skipped.
std::vector<wxString> ListSpellDictionaries(const std::vector<wxString> &folders);

class SpellChecker {
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // Loads the dictionary dic_path with its ".aff"; false (nothing loaded) when either file
    // is missing or the name is longer than a model keeps.
    bool Load(const wxString &dic_path);
    bool IsLoaded() const { return m_checker != nullptr; }
    // Whether the checker accepts word; false also without a dictionary.
    bool Accepts(const wxString &word);
    // Whether a word of name (split at blanks and underscores) is rejected; false for the
    // built-in names and without a dictionary.
    bool IsNameMisspelt(const wxString &name);
    // The checker's suggestions for word, in its order.
    std::vector<wxString> Suggest(const wxString &word);
    // Adds word for as long as this dictionary stays loaded.
    void Add(const wxString &word);
    void Release();

private:
    // word in the dictionary's encoding; false when it cannot be written in it
    bool Encode(const wxString &word, std::string *bytes) const;
    wxString Decode(const std::string &bytes) const;

    std::unique_ptr<Hunspell> m_checker;
    wxString m_encoding;
};
