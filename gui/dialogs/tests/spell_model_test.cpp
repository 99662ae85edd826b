// Spell checking on a model read from its file: the names listed, and the model's own
// word list added, removed and read back from the saved file.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_text_file.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/session/session.h"
#include "gui/dialogs/spell_checker.h"
#include "gui/dialogs/spell_model.h"

namespace {

// Opens a small model from a file, lists the names that hold a rejected word, and edits the word
// list kept with the model. One test passes that list to a checker and lists again; the other
// saves the model and reads the list from the new file. The fixture records each model it opens
// and frees them all at the end.
wxString W(const char *utf8) { return wxString::FromUTF8(utf8); }

class SpellModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::write_file(folder.file("tiny.aff"), "SET UTF-8\nTRY aeioulnrst\n");
        test_support::write_file(folder.file("tiny.dic"), "4\nPopulation\nbirth\nrate\ngrowth\n");
    }
    void TearDown() override
    {
        // The session lets go of its model before the loop frees it, so it is not left using a
        // freed one.
        session_use_model(nullptr);
        for (model_hnd m : models) free_model(m, 0);
    }
    model_hnd Open(const std::string &path)
    {
        // The path is copied because open_model_file is given a writable buffer.
        std::string text = path;
        model_hnd model = open_model_file(1, 0, text.data(), session_preferences());
        if (model) models.push_back(model);
        return model;
    }
    test_support::temp_folder folder{"spell_model"};
    std::vector<model_hnd> models;
};

// Dmnl and Month are not in tiny.dic either, so a unit taken for a name would show up in the list.
const char *const model_text =
    "{UTF-8}\n"
    "Popluation = INTEG(birth rate, 10) ~~|\n"
    "birth rate = Population growth ~~|\n"
    "Population growth = 0.1 ~ Dmnl ~|\n"
    "\"rate, birht\" = 1 ~~|\n"
    "INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
    "SAVEPER = TIME STEP ~ Month ~|\n";

TEST_F(SpellModel, ListsTheNamesWithARejectedWord)
{
    test_support::write_file(folder.file("m.mdl"), model_text);
    model_hnd model = Open(folder.file("m.mdl"));
    ASSERT_NE(model, nullptr);
    SpellChecker checker;
    ASSERT_TRUE(checker.Load(W(folder.file("tiny.dic").c_str())));
    std::vector<wxString> names = MisspeltModelNames(model, checker);
    // Sorting keeps the test independent of the order in which the model yields its names.
    std::sort(names.begin(), names.end());
    // the built-in names (TIME STEP, Time ...) and units are never listed; the quoted
    // name is listed without its quotes
    EXPECT_EQ(names, (std::vector<wxString>{W("Popluation"), W("rate, birht")}));
    ASSERT_TRUE(AddModelWord(model, W("Popluation")));
    // AddModelWord is given only the model; this call brings its words to the checker before the
    // second listing.
    LoadModelWords(model, checker);
    EXPECT_EQ(MisspeltModelNames(model, checker), (std::vector<wxString>{W("rate, birht")}));
}

TEST_F(SpellModel, TheWordListIsKeptInTheModelFile)
{
    test_support::write_file(folder.file("m.mdl"), model_text);
    model_hnd model = Open(folder.file("m.mdl"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(ModelWords(model).empty());
    // The adds differing only in case both stay. Removing "POPLUATION" takes "Popluation" and
    // leaves "birht" and "popluation"; the empty word is accepted but absent when read back.
    for (const char *word : {"Popluation", "birht", "popluation", ""}) ASSERT_TRUE(AddModelWord(model, W(word)));
    EXPECT_TRUE(RemoveModelWord(model, W("POPLUATION"))) << "the first match, in any case";
    EXPECT_FALSE(RemoveModelWord(model, W("absent")));
    // A second file name ensures that the list comes from what was saved, not from m.mdl.
    std::string saved = folder.file("saved.mdl");
    ASSERT_EQ(write_model_text(model, saved.c_str(), 0, 0, 0), 1);
    model_hnd again = Open(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ModelWords(again), (std::vector<wxString>{W("birht"), W("popluation")}));
}

}  // namespace
