// The classic spell-check and model dictionary dialogs on real toolkit windows under a
// private X server, over a fixture model with misspelt names and a small dictionary the
// test writes: what they list, what Replace and the model's own words do to the model and
// its file, that the hidden Ignore and Cancel change nothing, and that without a
// dictionary the command only says so.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session/main_commands.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/dialogs/spell_check_dialog.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/settings_file.h"
#include "engine/session/session.h"
#include "gui/dialogs/spell_check_service.h"
#include "gui/dialogs/spell_checker.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

using namespace winemu;
using namespace spell_dialog_items;
using namespace winemu_test;
using classic_test::answer_dialog;
using classic_test::click;
namespace fs = std::filesystem;

namespace {

// One number serves both roads to the dialog: run_engine_command takes it for the main menu, and a
// model window takes it as the low word of wm_command.
constexpr int cmd_spell_check = 597;

// Shared by the whole program run, so SetUp empties it. A test that counts boxes relies on that.
std::vector<std::string> boxes;  // the texts of the message boxes shown
// Answers 1 at once, so no test waits on a modal box. A null text is kept as an empty string,
// because a std::string cannot be built from a null pointer.
int record_box(const char *text, const char *, int)
{
    boxes.push_back(text ? text : "");
    return 1;
}

// Reads in binary so that two saves can be compared byte for byte. A file that cannot be opened
// gives an empty string, which the searches in the tests then report as text not found.
std::string read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Asks the list box itself, so the tests see what the dialog shows and in which order. The text
// buffer is emptied for each entry; a read that writes nothing cannot repeat the entry before it.
std::vector<std::string> items(PelgorHandle dialog, int32_t item)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item);
    std::vector<std::string> out;
    for (int64_t i = 0; i < SendMessageEmulation(list, lb_get_count, 0, 0); i++) {
        char text[512] = "";
        PelgorListBoxGetText(list, static_cast<int32_t>(i), text, sizeof text);
        out.push_back(text);
    }
    return out;
}
// The first entry that matches exactly, or -1 when there is none. The tests use -1 both to say
// that a name has left the list and as the value for no selection.
int index_of(PelgorHandle dialog, int32_t item, const std::string &text)
{
    std::vector<std::string> all = items(dialog, item);
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == text) return static_cast<int>(i);
    return -1;
}
// What a click on an entry of a list does: the selection, and the notice of its change.
void choose(PelgorHandle dialog, int32_t item, const std::string &text)
{
    int index = index_of(dialog, item, text);
    // A failed ASSERT leaves this function, not the test that called it; the caller goes on with
    // the selection it had.
    ASSERT_GE(index, 0) << text;
    PelgorSendDlgItemMessage(dialog, item, lb_set_cur_sel, static_cast<uint64_t>(index), 0);
    // Setting the selection by message sends no notice in Win32, so the dialog has to be told
    // separately. The low word is the item and the high word 1, the list box's selection change:
    // item 5, say, would give 0x10005.
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (1u << 16), 0);
}

// Reads the words from the model's settings and not from a dialog, so a test can tell what is
// stored from what is listed.
std::vector<std::string> model_words(model_hnd model)
{
    std::vector<std::string> out;
    void *words = model_head(model)->settings->spell_words;
    for (int32_t i = 0; i < string_list_count(words); i++) out.push_back(string_list_get(words, i));
    return out;
}
// The name is taken by value because find_symbol gets a writable char pointer; data() then points
// into this copy and not into a literal. A result of 0 means no such symbol.
bool has_symbol(model_hnd model, std::string name) { return find_symbol(model, name.data(), 0) != 0; }

// Services and the main menu's command are installed once for the suite, while the folder, the
// dictionary and the model copy are made anew for each test, so renames and saves in one test do
// not show in the next.
class SpellCheck : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, record_box);
        gui_services.message_box = record_box;
        gui_services.spell_checker = ProgramSpellChecker;
        ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
        tag_main_command_windows windows{};
        // The main menu's command works on whichever model is current when it runs. A model
        // window's command must not depend on that, which has a test of its own below.
        windows.spell_check = [] { ShowSpellCheckDialog(session_model()); };
        install_main_command_windows(windows);
    }
    static void TearDownTestSuite()
    {
        // Takes the lambda out again before the services it works with are given back.
        install_main_command_windows(tag_main_command_windows{});
        write_ini_file(0);
        classic_test::end_model_windows(saved_services);
    }
    void SetUp() override
    {
        boxes.clear();
        folder = classic_test::make_test_folder("classic_spell_");
        dictionaries = folder / "dictionaries";
        fs::create_directories(dictionaries);
        // Hunspell's affix file: SET names the encoding and TRY the letters it tries when it makes
        // up suggestions.
        std::ofstream(dictionaries / "tiny.aff") << "SET UTF-8\nTRY aeioulnrstkhpd\n";
        // The first line is the word count, eight here, and must follow the list when words are
        // added. births, deaths, Birth and rate keep the correctly spelt names of the model off
        // the list; Death, Tank and Population are what the misspelt ones should become.
        std::ofstream(dictionaries / "tiny.dic") << "8\nPopulation\nbirths\ndeaths\nBirth\nrate\nDeath\nTank\nlevel\n";
        // The setting outlasts a test, and two tests point it at other folders, so it is written
        // again for each one.
        look_in(dictionaries);
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_spell.mdl",
                                               "spell.mdl");
        ASSERT_NE(record, nullptr);
        model = model_window_state(record)->model;
        ASSERT_EQ(session_model(), model);
    }
    // The loaded dictionary is program-wide state. Several tests leave the dialog without a click
    // on OK, so it is let go here as well, before the windows close.
    void TearDown() override
    {
        ReleaseSpellChecker();
        classic_test::close_model_windows(folder);
    }
    static void look_in(const fs::path &where) { write_profile_string(spell_folders_key, where.c_str()); }
    // Runs the spell check while act works in its dialog; the dialog's result.
    int64_t spell_check(const std::function<void(PelgorHandle)> &act, const char *shot = nullptr)
    {
        classic_test::dialog_run run = answer_dialog(item_names, [this] { return ShowSpellCheckDialog(model); }, act, shot);
        // Without this check a dialog that did not open would pass unnoticed, because the
        // expectations inside act would simply not run.
        EXPECT_TRUE(run.seen);
        return run.result;
    }
    // Opens the model dictionary from the spell check's dialog while act works in it.
    static void model_dictionary(PelgorHandle spell, const std::function<void(PelgorHandle)> &act,
                                 const char *shot = nullptr)
    {
        // The click on the button opens the inner dialog, so it is the opening call here; the
        // comma expression gives it the integer result that is wanted. OK is clicked after act,
        // unlike in spell_check, where act has to click it itself.
        classic_test::dialog_run run = answer_dialog(
            item_words, [spell] { return click(spell, item_model_dictionary), int64_t(0); },
            [&](PelgorHandle dialog) {
                act(dialog);
                click(dialog, 1);
            },
            shot);
        EXPECT_TRUE(run.seen);
    }
    // Really saves the window's model, over the copy in the test's folder, so ask
    // model_window_changed before calling this.
    std::string saved_text()
    {
        EXPECT_EQ(save_model_window(record, 0), 1);
        return read_text(folder / "spell.mdl");
    }

    // Static because the suite's static functions use it. The members below belong to one test,
    // since gtest builds a new fixture object for each.
    static tag_gui_services saved_services;
    fs::path folder, dictionaries;
    classic_window_rec *record = nullptr;
    model_hnd model = nullptr;
};
tag_gui_services SpellCheck::saved_services;

TEST_F(SpellCheck, OpensOnTheModelsDictionaryWithItsMisspeltNames)
{
    spell_check(
        [&](PelgorHandle dialog) {
            EXPECT_FALSE(PelgorIsWindowVisible(PelgorGetDlgItem(dialog, item_ignore)));
            char chosen[64] = "";
            PelgorComboBoxGetText(PelgorGetDlgItem(dialog, item_dictionaries), chosen, sizeof chosen);
            EXPECT_STREQ(chosen, "tiny");
            // the built-in names are not in the dictionary and are not listed either
            EXPECT_EQ(items(dialog, item_names), (std::vector<std::string>{"Deaht raet", "Popluation", "Tnak level"}));

            // both words of the name are misspelt: their suggestions gather, the last one is
            // the word worked on
            choose(dialog, item_names, "Deaht raet");
            std::vector<std::string> suggested = items(dialog, item_suggestions);
            // Looks for single suggestions and not for the whole list, since Hunspell may offer
            // others beside them.
            EXPECT_NE(std::find(suggested.begin(), suggested.end(), "Death"), suggested.end());
            EXPECT_NE(std::find(suggested.begin(), suggested.end(), "rate"), suggested.end());
            EXPECT_EQ(spell_current_word(), "raet");
            EXPECT_EQ(spell_current_name(), "Deaht raet");
            choose(dialog, item_suggestions, "rate");
            char typed[64] = "";
            PelgorGetDlgItemText(dialog, item_replacement, typed, sizeof typed);
            EXPECT_STREQ(typed, "rate");
            classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), "classic_spell_check.png");
            click(dialog, 1);
        },
        "classic_spell_check_opened.png");
    EXPECT_FALSE(spell_checker_loaded()) << "OK lets the dictionary go";
}

TEST_F(SpellCheck, ReplaceRenamesTheVariableEverywhereItIsUsed)
{
    // Replace changes the current word, not the whole name. In row 2 that word is raet, so typing
    // rate turns Deaht raet into Deaht rate, which stays listed for Deaht. In row 3 only Tnak is
    // misspelt, so Tank gives Tank level.
    struct row {
        int n;
        const char *listed;
        const char *replacement;  // typed, or chosen among the suggestions when suggested
        bool suggested;
        const char *renamed;      // as the model keeps it
        const char *listed_after;  // null: the name is no longer listed
    } const rows[] = {
        {1, "Popluation", "Population", true, "Population", nullptr},
        {2, "Deaht raet", "rate", false, "Deaht rate", "Deaht rate"},  // the other word still misspelt
        {3, "Tnak level", "Tank", false, "Tank level", nullptr},
    };
    spell_check([&](PelgorHandle dialog) {
        for (const row &r : rows) {
            // Taken before the replacement, since the place is compared afterwards. Once row 1 has
            // removed Popluation, the list is Deaht raet, Tnak level, so row 2 starts at 0 and
            // Deaht rate must be found at 0.
            int at = index_of(dialog, item_names, r.listed);
            choose(dialog, item_names, r.listed);
            if (r.suggested) choose(dialog, item_suggestions, r.replacement);
            else PelgorSetDlgItemText(dialog, item_replacement, r.replacement);
            click(dialog, item_replace);
            EXPECT_TRUE(has_symbol(model, r.renamed)) << "row " << r.n;
            EXPECT_EQ(index_of(dialog, item_names, r.listed), -1) << "row " << r.n;
            // A row without a later name looks for "-", which no entry equals, so both sides are
            // -1.
            EXPECT_EQ(index_of(dialog, item_names, r.listed_after ? r.listed_after : "-"), r.listed_after ? at : -1)
                << "row " << r.n << ": a name still misspelt keeps its place";
            EXPECT_EQ(PelgorSendDlgItemMessage(dialog, item_names, lb_get_cur_sel, 0, 0), -1) << "row " << r.n;
            EXPECT_EQ(spell_current_word(), "") << "row " << r.n;
        }
        click(dialog, 1);
    });
    EXPECT_FALSE(has_symbol(model, "Popluation"));
    EXPECT_TRUE(model_window_changed(record));
    const std::string text = saved_text();
    EXPECT_NE(text.find("births = Population * Birth rate"), std::string::npos) << text;
    EXPECT_NE(text.find("deaths = Population * Deaht rate"), std::string::npos) << text;
    // The comma after the name makes sure that the whole name was matched.
    EXPECT_NE(text.find("10,1,Population,"), std::string::npos) << "the sketch shows the new name";
    EXPECT_NE(text.find("Tank level = 5"), std::string::npos);
}

// A name is refused when another variable has it already: nothing changes.
TEST_F(SpellCheck, AReplacementThatNamesAnotherVariableChangesNothing)
{
    spell_check([&](PelgorHandle dialog) {
        choose(dialog, item_names, "Popluation");
        // births is in the dictionary as well as in the model, so it is the clash of names that
        // stops the replacement and not the spelling.
        PelgorSetDlgItemText(dialog, item_replacement, "births");
        click(dialog, item_replace);
        EXPECT_TRUE(has_symbol(model, "Popluation"));
        EXPECT_NE(index_of(dialog, item_names, "Popluation"), -1);
    });
    EXPECT_FALSE(model_window_changed(record));
}

TEST_F(SpellCheck, IgnoreAndCancelLeaveTheModelByteEqual)
{
    // The later save is compared with a save made now, not with the fixture file, so a difference
    // that comes from saving itself does not count.
    const std::string before = saved_text();
    // act ends without a click on OK, so the dialog is cancelled and gives 2. The typed
    // replacement must be dropped with it.
    EXPECT_EQ(spell_check([&](PelgorHandle dialog) {
                  choose(dialog, item_names, "Popluation");
                  PelgorSetDlgItemText(dialog, item_replacement, "Population");
                  click(dialog, item_ignore);
                  EXPECT_EQ(items(dialog, item_names).size(), 3u) << "the hidden Ignore does nothing";
              }),
              2);
    EXPECT_FALSE(model_window_changed(record));
    EXPECT_EQ(saved_text(), before);
}

// Add keeps the word with the model, whose file then lists it; the model dictionary takes
// it away again, and the check that follows lists the name once more.
TEST_F(SpellCheck, TheModelsOwnWordsAreAddedAndRemoved)
{
    spell_check([&](PelgorHandle dialog) {
        choose(dialog, item_names, "Popluation");
        click(dialog, item_add_to_model);
        EXPECT_EQ(model_words(model), (std::vector<std::string>{"Popluation"}));
        EXPECT_NE(index_of(dialog, item_names, "Popluation"), -1) << "listed until the next check";
        model_dictionary(dialog, [](PelgorHandle words) {
            EXPECT_EQ(items(words, item_words), (std::vector<std::string>{"Popluation"}));
            click(words, item_remove_word);  // nothing selected: nothing goes
            EXPECT_EQ(items(words, item_words).size(), 1u);
        });
        EXPECT_EQ(index_of(dialog, item_names, "Popluation"), -1) << "the full check after it takes the word in";
        click(dialog, 1);
    });
    // The line breaks on both sides make this a whole line of the file, holding this one word.
    EXPECT_NE(saved_text().find("\n74:Popluation\n"), std::string::npos);

    spell_check([&](PelgorHandle dialog) {
        EXPECT_EQ(index_of(dialog, item_names, "Popluation"), -1) << "the model's word is taken in at every load";
        model_dictionary(
            dialog,
            [](PelgorHandle words) {
                // Sets the selection without the notice that choose sends: removing reads the
                // selection from the list at the time of the click.
                PelgorSendDlgItemMessage(words, item_words, lb_set_cur_sel, 0, 0);
                click(words, item_remove_word);
                EXPECT_TRUE(items(words, item_words).empty());
            },
            "classic_model_dictionary.png");
        EXPECT_NE(index_of(dialog, item_names, "Popluation"), -1);
        click(dialog, 1);
    });
    EXPECT_TRUE(model_words(model).empty());
    EXPECT_EQ(saved_text().find("\n74:"), std::string::npos);
}

// A model window's command checks the window's model, also while another model is the
// current one: the names listed and the word added are its own.
TEST_F(SpellCheck, AWindowsCommandChecksItsOwnModelWhenAnotherIsCurrent)
{
    // Opening the second model makes it the current one, which the test needs and asserts below.
    classic_window_rec *other = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", "other.mdl");
    ASSERT_NE(other, nullptr);
    model_hnd other_model = model_window_state(other)->model;
    ASSERT_EQ(session_model(), other_model);
    // The fixture's spell_check would pass the model to the dialog directly. Here the window has
    // to find it, so the command is sent to the frame.
    classic_test::dialog_run run = answer_dialog(
        item_names, [this] { return SendMessageEmulation(model_frame(record), wm_command, cmd_spell_check, 0); },
        [&](PelgorHandle dialog) {
            ASSERT_EQ(session_model(), other_model) << "the command made no other model current";
            EXPECT_EQ(items(dialog, item_names), (std::vector<std::string>{"Deaht raet", "Popluation", "Tnak level"}));
            choose(dialog, item_names, "Popluation");
            click(dialog, item_add_to_model);
            click(dialog, 1);
        });
    EXPECT_TRUE(run.seen);
    EXPECT_EQ(model_words(model), (std::vector<std::string>{"Popluation"}));
    EXPECT_TRUE(model_window_changed(record));
    EXPECT_FALSE(model_window_changed(other));
}

TEST_F(SpellCheck, WithoutADictionaryTheCommandOnlySaysSo)
{
    // The folder exists but is empty, so what is missing is a dictionary and not the place to
    // look.
    const fs::path empty = folder / "none";
    fs::create_directories(empty);
    look_in(empty);
    const std::string notice = GetResourceString(msg_gui_spell_no_dictionary);
    struct road {
        const char *name;
        std::function<void()> run;
    } const roads[] = {
        {"main menu", [] { EXPECT_EQ(run_engine_command(cmd_spell_check), 1); }},
        {"model window", [this] { SendMessageEmulation(model_frame(record), wm_command, cmd_spell_check, 0); }},
    };
    for (const road &r : roads) {
        // Emptied for each road, so that each must show exactly one box of its own.
        boxes.clear();
        classic_test::dialog_run run = answer_dialog(item_names, [&] { return r.run(), int64_t(0); }, [](PelgorHandle) {});
        EXPECT_FALSE(run.seen) << r.name;
        ASSERT_EQ(boxes.size(), 1u) << r.name;
        // rfind from position 0 can match only at the start: the box must begin with the notice,
        // and the folder searched may follow it.
        EXPECT_EQ(boxes[0].rfind(notice, 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(empty.string()), std::string::npos) << boxes[0];
    }
    EXPECT_FALSE(model_window_changed(record));
}

// A dictionary whose name is longer than a model keeps is offered but cannot be loaded:
// the dialog says so and lists nothing.
TEST_F(SpellCheck, ADictionaryThatCannotBeLoadedIsNamed)
{
    const fs::path other = folder / "long";
    fs::create_directories(other);
    // With its extension the file name has 164 characters, which Linux file systems commonly allow
    // at up to 255 bytes. The files can therefore be written and found, and the length matters
    // only to the model.
    const std::string name(160, 'w');
    std::ofstream(other / (name + ".aff")) << "SET UTF-8\n";
    std::ofstream(other / (name + ".dic")) << "1\nword\n";
    look_in(other);
    spell_check([&](PelgorHandle dialog) {
        EXPECT_FALSE(spell_checker_loaded());
        EXPECT_TRUE(items(dialog, item_names).empty());
        click(dialog, item_add_to_model);  // nothing to add without a dictionary
    });
    // Counted after the dialog has closed, so the click on Add must not have shown a second box
    // either.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(name + ".dic"), std::string::npos) << boxes[0];
    EXPECT_TRUE(model_words(model).empty());
}

}  // namespace
