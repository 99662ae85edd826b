// Word rules of spell checking variable names.
#include "gui/dialogs/spell_check_words.h"

namespace {
const char *const exempt_names[] = {"Time",       "TIME STEP",  "SAVEPER",        "INITIAL TIME",    "FINAL TIME",
                                    "NOISE SEED", "NOISE RNG",  "RECOMPUTE DATA", "SIMULATION PAUSE"};

// SplitNameWords and ReplaceWholeWord both rely on this test. They have to agree on what ends a
// word, or a word found by the one could not be replaced by the other.
bool separates_words(wxUniChar c) { return c == ' ' || c == '_'; }
}  // namespace

bool IsSpellExemptName(const wxString &name)
{
    for (const char *exempt : exempt_names)
        if (name.CmpNoCase(wxString::FromUTF8(exempt)) == 0) return true;
    return false;
}

// When the result is false, *text is left unchanged.
bool SpellingListText(const wxString &name, wxString *text)
{
    if (name.empty() || name[0] == '#') return false;
    wxString shown = name;
    if (shown.StartsWith(wxS("\""))) shown.Remove(0, 1);
    // Tested on the text already shortened, so a name that is a single quote becomes empty and is
    // not cut twice.
    if (shown.EndsWith(wxS("\""))) shown.RemoveLast();
    *text = shown;
    return true;
}

// "birth__rate 2" gives "birth", "rate" and "2".
std::vector<wxString> SplitNameWords(const wxString &name)
{
    std::vector<wxString> words;
    wxString word;
    for (wxUniChar c : name) {
        if (!separates_words(c)) {
            word += c;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    // The last word has no separator after it to push it inside the loop.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Replacing "rate" by "flow" turns "net_rate  rates" into "net_flow  rates".
wxString ReplaceWholeWord(const wxString &name, const wxString &word, const wxString &replacement)
{
    if (word.empty()) return name;
    wxString out;
    size_t i = 0;
    while (i < name.length()) {
        if (separates_words(name[i])) {
            // Separators are copied one by one, so runs and the mix of blanks and underscores
            // survive.
            out += name[i++];
            continue;
        }
        size_t end = i;
        while (end < name.length() && !separates_words(name[end])) end++;
        wxString found = name.Mid(i, end - i);
        out += found == word ? replacement : found;
        i = end;
    }
    return out;
}
