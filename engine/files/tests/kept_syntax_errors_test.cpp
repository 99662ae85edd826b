// A model text kept in spite of its syntax errors: the items that did not parse stay with the model as written, the
// model check lists each at its variable and line, a save writes them back where they
// stood, and the open says which variable holds the first error.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/model_save.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/model_check.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// line 6 holds the error of b; c's item spans two lines and the "|" of its comment
const char *const model_text =
    "{UTF-8}\n"
    "a = 1\n"
    "\t~\tperson\n"
    "\t~\t\t|\n"
    "\n"
    "b = a + * 2\n"
    "\t~\tperson\n"
    "\t~\tThe first error.\n"
    "\t|\n"
    "\n"
    "c = a +\n"
    "\t(3 ] ~ person ~ The second. | d = a ~~|\n"
    "\n"
    "INITIAL TIME = 0 ~ Year ~|\n"
    "FINAL TIME = 10 ~ Year ~|\n"
    "TIME STEP = 1 ~ Year ~|\n"
    "SAVEPER = TIME STEP ~ Year ~|\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n"
    "*View 1\n"
    "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
    "10,1,a,200,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,b,400,150,40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "///---\\\\\\\n";

class KeptSyntaxErrors : public ::testing::Test {
protected:
    temp_folder folder{"kept_syntax"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    static void SetUpTestSuite() { files_test::start_engine_parts(); }
    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        GV.current_model = nullptr;
        if (model) free_model(model, 0);
        take_delivered_messages();
    }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    }
    // Opens path as the program does; the question is answered yes in quiet mode.
    std::vector<tag_delivered_message> open(const std::string &path)
    {
        std::string text = path;
        model = open_model_file(1, 0, text.data(), nullptr);
        return take_delivered_messages();
    }
    static bool said(const std::vector<tag_delivered_message> &messages, const std::string &part)
    {
        for (const tag_delivered_message &m : messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(KeptSyntaxErrors, KeptItemsAreNamedCheckedAndSavedAsWritten)
{
    std::string path = folder.file("bad.mdl");
    write_file(path, model_text);
    std::vector<tag_delivered_message> opening = open(path);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(said(opening, "The model has errors; the first is in b (line 6)"));

    std::vector<tag_kept_syntax_error> items = kept_syntax_errors(model);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sym, sym("b"));
    EXPECT_EQ(items[0].line, 6);
    EXPECT_EQ(items[0].text, "b = a + * 2\n\t~\tperson\n\t~\tThe first error.\n\t|");
    EXPECT_EQ(items[1].sym, sym("c"));
    EXPECT_EQ(items[1].line, 12);
    EXPECT_EQ(items[1].text, "c = a +\n\t(3 ] ~ person ~ The second. |");
    EXPECT_NE(sym("d"), 0u) << "the item after the error on the same line is read";
    std::string equation, units, comment;
    kept_syntax_error_parts(items[0].text, &equation, &units, &comment);
    EXPECT_EQ(equation, "b = a + * 2");
    EXPECT_EQ(units, "person");
    EXPECT_EQ(comment, "The first error.");

    // the check lists each as a syntax error at its variable and line, and fails
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    std::vector<tag_delivered_message> checked = take_delivered_messages();
    EXPECT_TRUE(said(checked, "b (line 6): Expecting an operand after the operator"));
    EXPECT_TRUE(said(checked, "c (line 12)"));
    EXPECT_EQ(model_head(model)->check_passed, 0);

    // a save writes the items back as they were, where they stood; read again they are
    // the same items of the same variables, and the sketch keeps b's word
    std::string saved_path = folder.file("saved.mdl");
    char buffer[1025];
    snprintf(buffer, sizeof buffer, "%s", saved_path.c_str());
    ASSERT_EQ(save_model_to_file(model, buffer, sizeof buffer, nullptr), 1);
    std::string saved = read_file(saved_path);
    size_t a_at = saved.find("a = 1"), b_at = saved.find(items[0].text), c_at = saved.find(items[1].text);
    ASSERT_NE(b_at, std::string::npos) << saved;
    ASSERT_NE(c_at, std::string::npos) << saved;
    EXPECT_LT(a_at, b_at);
    EXPECT_LT(b_at, c_at);
    EXPECT_NE(saved.find(",b,400,150"), std::string::npos) << saved;
    free_model(model, 0);
    model = nullptr;
    open(saved_path);
    ASSERT_NE(model, nullptr);
    items = kept_syntax_errors(model);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "b = a + * 2\n\t~\tperson\n\t~\tThe first error.\n\t|");
    EXPECT_EQ(items[0].sym, sym("b"));
}

// A model whose equations parse but whose check fails names its first error's variable
// when it opens, not only that it has errors.
TEST_F(KeptSyntaxErrors, AnOpenThatFailsTheCheckNamesTheFirstErrorsVariable)
{
    std::string path = folder.file("unchecked.mdl");
    write_file(path, "{UTF-8}\na = 1 ~~|\ngrowth = a + echo ~~|\necho = growth ~~|\nINITIAL TIME = 0 ~~|\n"
                     "FINAL TIME = 10 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n");
    std::vector<tag_delivered_message> opening = open(path);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(said(opening, "The model has errors; the first is in echo: Simultaneous")) << [&] {
        std::string all;
        for (auto &m : opening) all += m.text + "\n";
        return all;
    }();
    EXPECT_FALSE(said(opening, "correct them before simulating"));
}

}  // namespace
