// A model text kept in spite of its syntax errors: the model check lists each equation that
// did not parse as a syntax error at its variable and line, and the open says which
// variable holds the first error.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/kept_syntax_errors.h"
#include "engine/model/model_check.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

// line 6 holds the error of b; c's item spans two lines, its error in the second (12), and
// the "|" of its comment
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

    void SetUp() override { take_delivered_messages(); }
    void TearDown() override
    {
        session_use_model(nullptr);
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
        model = open_model_file(1, 0, text.data(), session_preferences());
        return take_delivered_messages();
    }
    static bool said(const std::vector<tag_delivered_message> &messages, const std::string &part)
    {
        for (const tag_delivered_message &m : messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(KeptSyntaxErrors, KeptEquationsAreNamedAndListedAsSyntaxErrors)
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
    EXPECT_EQ(items[1].sym, sym("c"));
    EXPECT_EQ(items[1].line, 12) << "the line of c's error, which the parse error names";
    EXPECT_NE(sym("d"), 0u) << "the item after the error on the same line is read";
    EXPECT_TRUE(kept_syntax_error_of(model, sym("c"), nullptr));
    EXPECT_FALSE(kept_syntax_error_of(model, sym("a"), nullptr));

    // the check lists each as a syntax error at its variable and line, with the reason the
    // parser gave when the file was read, and fails
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    int syntax = 0;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.kind == 22) {
            syntax++;
            EXPECT_TRUE(m.text.find("The equation of b in line 6 did not parse (Expecting an operand after the "
                                    "operator)") != std::string::npos ||
                        m.text.find("The equation of c in line 12 did not parse (Expecting") != std::string::npos)
                << m.text;
        }
    EXPECT_EQ(syntax, 2);
    EXPECT_EQ(model_head(model)->check_passed, 0);
    EXPECT_GE(session_message_count(msg_error), 2) << "counted with the errors";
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
