// Reform and clean in its plain mode: the model is rewritten through a temporary text file
// and read back; the new model keeps the old one's settings record (run name, display
// runs) and stays current, and no temporary is left. A failed write keeps the old model.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_reform.h"
#include "engine/files/model_text_file.h"
#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/files/var_element.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/temp_file.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Each test starts with its own folder, a copy of the settings fixture under the name growth.mdl,
// and that copy opened as a model. The member model is what TearDown frees, so a test that
// receives a rewritten model must store it there before it ends.
class ModelReform : public ::testing::Test {
protected:
    temp_folder folder{"reform"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;
    void SetUp() override
    {
        std::string path = folder.file("growth.mdl");
        write_file(path, read_file(files_test::fixture("files_settings.mdl")));
        // The open call takes a pointer to writable characters, so it gets data() of a local copy
        // and path stays as it was built.
        std::string text = path;
        model = open_model_file(1, 0, text.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        // Messages delivered while opening are taken here, so a test that looks at the messages
        // later sees those of its own calls.
        take_delivered_messages();
    }
    void TearDown() override
    {
        // The session lets go of the model before it is freed, so it never holds a freed one as
        // current. The null check matters because TearDown also runs after a failed ASSERT in
        // SetUp, with nothing opened.
        session_use_model(nullptr);
        if (model) free_model(model, 0);
    }
    // Names come in directory order, unsorted. That is enough while the folder holds one file;
    // with more, sort them before comparing two listings.
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ModelReform, PlainModeKeepsSettingsAndLeavesNoTemporary)
{
    tag_model_settings *settings = settings_of(model);
    ASSERT_NE(settings, nullptr);
    // The counts are copied out before the reform, because the old model cannot be asked
    // afterwards.
    uint32_t runs = settings->display_run_count;
    uint32_t symbols = model_head(model)->symbol_count;
    ASSERT_EQ(session_model(), model);
    std::vector<std::string> before = files();

    model_hnd fresh = nullptr;
    ASSERT_EQ(write_model_from_window(session_preferences(), model, reform_plain, &fresh), 1);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, model);
    model = fresh;  // the old model is gone
    // Comparing addresses shows that the record itself was handed over rather than copied. That is
    // also why settings may still be read below, and why its owner has to point at the new model.
    EXPECT_EQ(settings_of(model), settings) << "the old settings record moved over";
    model_hnd owner = settings->owner;  // a packed field: compared by value, never bound by reference
    EXPECT_EQ(owner, model);
    EXPECT_EQ(settings->display_run_count, runs);
    EXPECT_STREQ(settings_heap_text(settings, model_run_request(model)->run_name), "Growth");
    EXPECT_EQ(model_head(model)->symbol_count, symbols);
    EXPECT_EQ(model_head(model)->check_passed, 1);
    EXPECT_EQ(session_model(), model) << "a current model stays current";
    EXPECT_EQ(files(), before) << "no temporary, no backup";
    EXPECT_EQ(reform_options.order, 0);
}

TEST_F(ModelReform, FailedWriteKeepsTheModel)
{
    files_test::loud shown;
    // Arms a failure of the first temporary-file call with the "no space" error. It is global
    // state, so the call with zeros below switches it off again before anything else runs.
    temp_file_fail_call(1, ENOSPC);
    model_hnd result = nullptr;
    // The return value is 1 although nothing was written. What tells the outcomes apart is the
    // result: the old model here, a different one after a successful rewrite.
    EXPECT_EQ(write_model_from_window(session_preferences(), model, reform_plain, &result), 1);
    temp_file_fail_call(0, 0);
    EXPECT_EQ(result, model);
    EXPECT_EQ(session_model(), model);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_reform_not_written));
    EXPECT_EQ(files().size(), 1u);
    EXPECT_EQ(write_model_from_window(session_preferences(), model, reform_ask, &result), 0) << "the options dialog is not offered";
    // A null model gives 0, like a question that is not offered: 0 means that no rewrite was
    // attempted, 1 that one was, even if its write failed.
    EXPECT_EQ(write_model_from_window(session_preferences(), nullptr, reform_plain, &result), 0);
}

TEST_F(ModelReform, ReferenceModesKeepTheirVariablesInTheRebuiltModel)
{
    tag_model_settings *settings = settings_of(model);
    tag_refmode_set *set = refmode_set(settings, 0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->n_used, 1);
    // Copied by value, since the key has to be compared after the rewrite, when the entry holds
    // another variable value.
    const tag_var_element stock = *refmode_slot_key(refmode_slot(set, 0));
    ASSERT_STREQ(var_element_name(model, &stock), "Stock");
    // an entry that names no variable stays so
    const tag_var_element none{};
    const float x[] = {0, 1}, y[] = {5, 6};
    ASSERT_EQ(store_refmode_points(settings, &none, x, y, 2), 1);

    // sorted by name, the rewritten text gives its symbols other places
    reform_options = {1, 0, 0, 0};
    model_hnd fresh = nullptr;
    // This mode takes reform_options as they stand, without asking; order 1 is what makes the
    // symbols move.
    ASSERT_EQ(write_model_from_window(session_preferences(), model, reform_as_set, &fresh), 1);
    ASSERT_NE(fresh, model);
    model = fresh;
    // The set is fetched again through the new model, and the entries are expected in their old
    // slots: the stock in 0, the nameless one in 1.
    set = refmode_set(settings_of(model), 0);
    ASSERT_EQ(set->n_used, 2);
    const tag_var_element *moved = refmode_slot_key(refmode_slot(set, 0));
    // A different variable value with the same name proves that the key was translated to the new
    // symbol. A key carried over unchanged would fail here.
    EXPECT_NE(moved->variable, stock.variable) << "the symbol moved: the test shows nothing otherwise";
    EXPECT_STREQ(var_element_name(model, moved), "Stock");
    EXPECT_EQ(refmode_slot(set, 0)->n_points, 3);
    EXPECT_EQ(refmode_points(set, refmode_slot(set, 0))[4], 110.5f) << "the points stay";
    EXPECT_EQ(refmode_slot_key(refmode_slot(set, 1))->variable, 0u);
}

// The chosen order and form reach the written text: order 1 sorts the variables by name
// inside their group (the group heading stays theirs), form 1 writes each equation again
// from its parsed form; order 0 and form 0 keep the text as it was read.
TEST(ModelReformChoices, OrderAndFormShapeTheRewrittenText)
{
    files_test::start_engine_parts();
    temp_folder folder{"reform_choices"};
    files_test::keep_directory directory;
    // zeta stands before alpha, so keeping the order and sorting by name give different texts. The
    // uneven blanks in "alpha   *    2" survive only if the equation is copied as typed.
    const std::string text =
        "{UTF-8}\n"
        "zeta = alpha   *    2\n\t~\t\n\t~\t\t|\n\n"
        "alpha = 3\n\t~\t\n\t~\t\t|\n\n"
        "********************************************************\n\t.Control\n"
        "********************************************************~\n\t\tSimulation Control Parameters\n\t|\n\n"
        "FINAL TIME  = 4\n\t~\tMonth\n\t~\t\t|\n\n"
        "INITIAL TIME  = 0\n\t~\tMonth\n\t~\t\t|\n\n"
        "TIME STEP  = 1\n\t~\tMonth\n\t~\t\t|\n\n"
        "SAVEPER  = TIME STEP\n\t~\tMonth\n\t~\t\t|\n\n";
    // All four pairs of order and form are tried: order alone decides zeta_first, and form alone
    // decides spaced_as_typed.
    struct Case {
        uint8_t order, form;
        bool zeta_first, spaced_as_typed;
    } const cases[] = {
        {0, 0, true, true},
        {1, 0, false, true},
        {0, 1, true, false},
        {1, 1, false, false},
    };
    for (const Case &c : cases) {
        std::string path = folder.file("choices.mdl");
        write_file(path, text);
        model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        // Set anew in every round, because order and form are back at 0 after a rewrite, as
        // checked at the end of the loop. Equal encodings leave the bytes alone.
        reform_options = {c.order, c.form, 1, 1};
        model_hnd fresh = nullptr;
        ASSERT_EQ(write_model_from_window(session_preferences(), model, reform_as_set, &fresh), 1);
        std::string out = folder.file("out.mdl");
        ASSERT_EQ(write_model_text(fresh, out.c_str(), 0, 0, 0), 1);
        std::string written = read_file(out);
        // Only fresh is freed: the successful rewrite has already disposed of the model opened
        // above.
        session_use_model(nullptr);
        free_model(fresh, 0);
        // The leading newline ties each match to the start of a definition; a bare "alpha" would
        // also be found inside zeta's equation.
        size_t zeta = written.find("\nzeta"), alpha = written.find("\nalpha");
        ASSERT_NE(zeta, std::string::npos) << written;
        ASSERT_NE(alpha, std::string::npos) << written;
        // The casts to int make the message show digits, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(zeta < alpha, c.zeta_first) << int(c.order) << int(c.form) << "\n" << written;
        EXPECT_EQ(written.find("alpha   *    2") != std::string::npos, c.spaced_as_typed)
            << int(c.order) << int(c.form) << "\n" << written;
        size_t control = written.find(".Control"), final_time = written.find("FINAL TIME");
        EXPECT_LT(control, final_time) << "the control group keeps its members";
        EXPECT_EQ(reform_options.order, 0);
        EXPECT_EQ(reform_options.form, 0);
    }
}


// Mode 0 asks for the options: a cancelled question rewrites nothing; accepted, the
// chosen encodings convert the text before it is read back (the same encoding twice
// converts nothing). The comment's UTF-8 "é" read as Windows-1252 shows the conversion.
TEST(ModelReformChoices, TheOptionsQuestionDecidesAndTheEncodingsConvert)
{
    files_test::start_engine_parts();
    temp_folder folder{"reform_asked"};
    files_test::keep_directory directory;
    const std::string text =
        "{UTF-8}\n"
        "x = 1\n\t~\t\n\t~\tcaf\xC3\xA9\n\t|\n\n"
        "FINAL TIME  = 4\n\t~\tMonth\n\t~\t\t|\n\n"
        "INITIAL TIME  = 0\n\t~\tMonth\n\t~\t\t|\n\n"
        "TIME STEP  = 1\n\t~\tMonth\n\t~\t\t|\n\n"
        "SAVEPER  = TIME STEP\n\t~\tMonth\n\t~\t\t|\n\n";
    // Static, so that the lambda below can use them without a capture and still convert to a plain
    // function pointer.
    static tag_reform_options answer;
    static int asked;
    // Starts as a copy of the current services, so only the dialog is replaced.
    tag_gui_services gui = gui_services;
    gui.reform_clean_options_dialog = [](model_hnd) {
        asked++;
        // A source encoding of 0 plays the cancelled dialog: it returns 0 and leaves
        // reform_options untouched.
        if (!answer.source_encoding) return 0;
        reform_options = answer;
        return 1;
    };
    services_scope<tag_gui_services> scope(gui);
    // In row 3 the bytes C3 A9 are taken as two Windows-1252 characters, Ã and ©, which in UTF-8
    // become C3 83 and C2 A9.
    struct Case {
        uint8_t source, target;
        int result;
        const char *comment;
    } const cases[] = {
        {0, 0, 0, "caf\xC3\xA9"},        // 1: cancelled
        {1, 1, 1, "caf\xC3\xA9"},        // 2: UTF-8 to UTF-8
        {2, 1, 1, "caf\xC3\x83\xC2\xA9"},  // 3: read as Windows-1252
    };
    for (int i = 0; i < 3; i++) {
        const Case &c = cases[i];
        std::string path = folder.file("asked.mdl");
        write_file(path, text);
        model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_NE(model, nullptr);
        answer = {0, 0, c.source, c.target};
        asked = 0;
        model_hnd fresh = nullptr;
        EXPECT_EQ(write_model_from_window(session_preferences(), model, reform_ask, &fresh), c.result) << i + 1;
        EXPECT_EQ(asked, 1) << i + 1;
        std::string out = folder.file("out.mdl");
        // Holds for the cancelled row too: fresh must then be a usable model, whose text still has
        // the comment unchanged.
        ASSERT_EQ(write_model_text(fresh, out.c_str(), 0, 0, 0), 1);
        EXPECT_NE(read_file(out).find(c.comment), std::string::npos) << i + 1 << "\n" << read_file(out);
        session_use_model(nullptr);
        free_model(fresh, 0);
        // The folder rightly holds asked.mdl and out.mdl by now, so leftovers are recognised by
        // their extension instead of by comparing listings.
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << i + 1 << ": " << entry.path() << " is left behind";
    }
}

}  // namespace
