// Spell checking of variable names without a window: the names never listed, splitting,
// whole-word replacement, the dictionary listing and a checker over small dictionaries the
// test writes (one in UTF-8, one in Latin-1).
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/tests/test_support.h"
#include "gui/dialogs/spell_check_words.h"
#include "gui/dialogs/spell_checker.h"

namespace {

// Runs the string helpers on tables of names first, then the checker on small dictionaries. The
// fixture writes those dictionaries into a temporary folder before each of its tests, and a test
// then loads one by path and asks about words or whole names. Literals pass through W, so the
// tables can hold accented text as UTF-8 whatever the locale.
wxString W(const char *utf8) { return wxString::FromUTF8(utf8); }

TEST(SpellCheckWords, NamesListedAndTheirWords)
{
    struct {
        int row;
        const char *name;
        bool listed;
        const char *text;
    } rows[] = {
        {1, "Birth rate", true, "Birth rate"}, {2, "\"rate, birth\"", true, "rate, birth"},
        {3, "#macro", false, ""},              {4, "", false, ""},
        {5, "\"half", true, "half"},
    };
    // The text is compared only for listed names, so what a refused name leaves in it is not fixed
    // here. Row 5 shows that an opening quote is dropped even when no closing one follows.
    for (const auto &r : rows) {
        wxString text;
        EXPECT_EQ(SpellingListText(W(r.name), &text), r.listed) << "row " << r.row;
        if (r.listed) { EXPECT_EQ(text, W(r.text)) << "row " << r.row; }
    }
    // The match ignores case but takes the whole name: "time step" is exempt, while "Time to go"
    // is not, although it begins with "Time".
    for (const char *exempt : {"Time", "time step", "FINAL TIME", "Simulation Pause"})
        EXPECT_TRUE(IsSpellExemptName(W(exempt))) << exempt;
    EXPECT_FALSE(IsSpellExemptName(W("Time to go")));

    EXPECT_EQ(SplitNameWords(W("Birth  rate_of__people ")),
              (std::vector<wxString>{W("Birth"), W("rate"), W("of"), W("people")}))
        << "blanks and underscores split; no empty words";
}

TEST(SpellCheckWords, ReplacementTakesWholeWordsOnly)
{
    // Row 2 keeps "birthrate" because "rate" there is only part of a word, and row 3 shows that an
    // underscore ends a word. Row 5 replaces with nothing and both blanks stay, so the text around
    // a match must survive unchanged.
    struct {
        int row;
        const char *name, *word, *replacement, *result;
    } rows[] = {
        {1, "Popluation growth", "Popluation", "Population", "Population growth"},
        {2, "rate birthrate rate", "rate", "speed", "speed birthrate speed"},
        {3, "net_rate of rate", "rate", "flow", "net_flow of flow"},
        {4, "Rate rate", "rate", "flow", "Rate flow"},  // with case
        {5, "a  b", "b", "", "a  "},
    };
    for (const auto &r : rows)
        EXPECT_EQ(ReplaceWholeWord(W(r.name), W(r.word), W(r.replacement)), W(r.result)) << "row " << r.row;
}

class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::write_file(folder.file("tiny.aff"), "SET UTF-8\nTRY aeioulnrst\n");
        // The first line of a .dic file is its word count, so it changes along with the list.
        test_support::write_file(folder.file("tiny.dic"), "5\nPopulation\nbirth\nrate\nTank\ncafé\n");
        test_support::write_file(folder.file("latin.aff"), "SET ISO8859-1\nTRY aeiou\n");
        // The byte \xe9 is é in Latin-1, where UTF-8 would need two bytes; the SET line of
        // latin.aff tells how to read it.
        test_support::write_file(folder.file("latin.dic"), "2\ncaf\xe9\nrate\n");
        test_support::write_file(folder.file("lonely.dic"), "1\nword\n");  // no affix file
    }
    wxString Path(const char *name) { return wxString::FromUTF8(folder.file(name).c_str()); }
    test_support::temp_folder folder{"spell_check"};
};

TEST_F(SpellCheckerTest, ListsOnlyDictionariesWithTheirAffixFiles)
{
    // The folder that does not exist adds nothing and does not stop the search. The result is
    // compared in order, latin before tiny, and lonely.dic is left out for want of an affix file.
    std::vector<wxString> found = ListSpellDictionaries({Path("missing"), wxString::FromUTF8(folder.path().c_str())});
    EXPECT_EQ(found, (std::vector<wxString>{Path("latin.dic"), Path("tiny.dic")}));
    SpellChecker checker;
    // The name without its extension is already as long as the limit. Its affix file is written
    // too, so a missing one cannot be the cause of the refusal.
    std::string long_name(spell_dictionary_name_limit, 'd');
    test_support::write_file(folder.file(long_name + ".dic"), "1\nword\n");
    test_support::write_file(folder.file(long_name + ".aff"), "SET UTF-8\n");
    EXPECT_FALSE(checker.Load(wxString::FromUTF8(folder.file(long_name + ".dic").c_str())))
        << "a name longer than the model keeps is refused";
    EXPECT_FALSE(checker.Load(Path("lonely.dic")));
    EXPECT_FALSE(checker.IsLoaded());
}

TEST(SpellDictionaryFolders, StoredListElseDataFolderThenSystemFolder)
{
    const wxString data = wxS("/opt/pelgor/share");
    // In case 2 the colon separates two blank entries; both are dropped, and the empty list falls
    // back to the default folders. Case 4 trims the ends of an entry but keeps the blank inside
    // "/b b".
    const struct {
        const char *stored;
        std::vector<wxString> folders;
    } cases[] = {
        {"", {data, wxS("/usr/share/hunspell")}},                         // 1: the default
        {" : ", {data, wxS("/usr/share/hunspell")}},                      // 2: only blanks
        {"/home/u/dicts", {wxS("/home/u/dicts")}},                        // 3
        {"/a: /b b :/c", {wxS("/a"), wxS("/b b"), wxS("/c")}},            // 4: trimmed, in order
    };
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(SpellDictionaryFolders(wxString::FromUTF8(cases[i].stored), data), cases[i].folders) << "case " << i + 1;
}

TEST_F(SpellCheckerTest, NamesWithARejectedWordAreMisspelt)
{
    SpellChecker checker;
    EXPECT_FALSE(checker.IsNameMisspelt(W("Popluation"))) << "no dictionary, nothing is misspelt";
    ASSERT_TRUE(checker.Load(Path("tiny.dic")));
    // One rejected word is enough to fail a name, as "raet" does in row 6. Row 7 passes although
    // tiny.dic holds neither "time" nor "step".
    struct {
        int row;
        const char *name;
        bool misspelt;
    } rows[] = {
        {1, "Population", false}, {2, "Popluation", true},     {3, "birth rate", false},
        {4, "birth  rate", false}, {5, "birth_rate", false},   {6, "birth raet", true},
        {7, "TIME STEP", false},  {8, "café rate", false},     {9, "Tank", false},
    };
    for (const auto &r : rows) EXPECT_EQ(checker.IsNameMisspelt(W(r.name)), r.misspelt) << "row " << r.row;
    std::vector<wxString> suggestions = checker.Suggest(W("Popluation"));
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0], W("Population"));
    checker.Add(W("Popluation"));
    EXPECT_FALSE(checker.IsNameMisspelt(W("Popluation"))) << "an added word passes while loaded";
    // The checker and the file are the same as before, so only the new load can account for the
    // word being rejected again.
    ASSERT_TRUE(checker.Load(Path("tiny.dic")));
    EXPECT_TRUE(checker.IsNameMisspelt(W("Popluation"))) << "a new load forgets it";
}

TEST_F(SpellCheckerTest, WordsGoInTheDictionarysEncoding)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.Load(Path("latin.dic")));
    EXPECT_TRUE(checker.Accepts(W("café")));
    EXPECT_FALSE(checker.Accepts(W("cafe")));
    // Latin-1 has no euro sign, so the word cannot be converted for the dictionary; that must
    // count as a rejection.
    EXPECT_FALSE(checker.Accepts(W("caf€"))) << "a word Latin-1 cannot write is misspelt";
    std::vector<wxString> suggestions = checker.Suggest(W("cafe"));
    ASSERT_FALSE(suggestions.empty());
    // The suggestion has to be converted back from Latin-1 to equal this text.
    EXPECT_EQ(suggestions[0], W("café"));
}

}  // namespace
