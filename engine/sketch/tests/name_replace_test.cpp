// Replacing text in variable names: the text replacement itself, and the renaming of the
// selected variables of a view.
#include <gtest/gtest.h>

#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/name_replace.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/tests/sketch_test_support.h"

namespace {

// Each row runs on its own text, and a null result stands for two expectations at once: the call
// returns false and the output string is left as it was. Row 3 shows how matches are taken from
// the left: "aa" at the start of "aaa" becomes "b", and the single "a" left over is too short to
// match, so the result is "ba".
TEST(ReplaceTextNocase, ReplacesEveryMatchWithoutRegardToCase)
{
    files_test::start_engine_parts();
    struct row {
        int n;
        const char *text, *find, *replace;
        const char *result;  // null: nothing matched
    } rows[] = {
        {1, "Birth Rate", "rate", "flow", "Birth flow"},
        {2, "rate of decay", "RATE", "flow", "flow of decay"},
        {3, "aaa", "aa", "b", "ba"},                    // the scan goes on after a match
        {4, "Rate rate RATE", "rate", "", "  "},
        {5, "stock", "rate", "flow", nullptr},
        {6, "stock", "", "flow", nullptr},              // an empty find text matches nothing
        {7, "ab", "abc", "x", nullptr},                 // a match cut off by the end
        {8, "\xC3\x96l rate \xC3\xA9tat", "RATE \xC3\xA9tat", "flow", "\xC3\x96l flow"},  // UTF-8 kept whole
        {9, "x", "x", "xx", "xx"},                      // the replacement is not scanned again
    };
    for (const row &r : rows) {
        // The preset value makes a write to the output visible in the rows where nothing matches.
        std::string out = "untouched";
        bool matched = replace_text_nocase(r.text, r.find, r.replace, &out);
        EXPECT_EQ(matched, r.result != nullptr) << "row " << r.n;
        EXPECT_EQ(out, r.result ? r.result : "untouched") << "row " << r.n;
    }
}

// "flow 2" is here to collide: replacing "rate" by "flow" in "Rate 2" gives that very name.
// "total" uses both variables that can be renamed, so its text shows whether uses follow the new
// names.
const char *const equations =
    "Birth Rate = 1 ~~|\n"
    "rate of decay = 2 ~~|\n"
    "total = Birth Rate + rate of decay + flow 2 ~~|\n"
    "flow 2 = 3 ~~|\n"
    "Rate 2 = 4 ~~|\n";
// The second field is the object number that the tests pass to select. Objects 1 and 6 both show
// Birth Rate, and "flow 2" has no word on the view at all.
const char *const words =
    "10,1,Birth Rate,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,2,rate of decay,200,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,3,INITIAL TIME,300,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,4,Rate 2,400,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,5,total,500,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "10,6,Birth Rate,100,200,20,10,8,2,0,0,0,0,0,0,0,0,0,0,0,0\n";

// Sets the selected bit and keeps the other flags of that byte. The numbers are not checked, so
// each must be an object of the view.
void select(sketch_test::model_file &file, std::initializer_list<int> numbers)
{
    for (int n : numbers) view_object(file.edit.view, n)[3] |= 0x01;
}

// INITIAL TIME is selected but does not contain "rate", so it adds to neither count. Birth Rate is
// selected through two objects yet counts once, which is why renamed is 2 and not 3.
TEST(ReplaceInVariableNames, RenamesTheSelectedVariablesAndCountsTakenNames)
{
    sketch_test::model_file file(equations, words);
    ASSERT_NE(file.model, nullptr);
    ASSERT_NE(file.edit.view, nullptr);
    // Taken before the renaming, so that the checks below can tell a renamed variable from a new
    // one that merely has the new name.
    uint32_t birth = file.sym("Birth Rate"), decay = file.sym("rate of decay"), rate2 = file.sym("Rate 2");
    select(file, {1, 2, 3, 4, 6});  // Birth Rate twice (its word and a shadow)
    tag_name_replace_counts counts;
    EXPECT_EQ(replace_in_variable_names(&file.edit, "rate", "flow", &counts), 1);
    EXPECT_EQ(counts.renamed, 2);
    EXPECT_EQ(counts.skipped, 1);  // "flow 2" is taken: Rate 2 keeps its name
    EXPECT_EQ(file.sym("Birth flow"), birth);
    EXPECT_EQ(file.sym("flow of decay"), decay);
    EXPECT_EQ(file.sym("Rate 2"), rate2);
    EXPECT_NE(file.sym("INITIAL TIME"), 0u);
    // "total" was not selected; its own name stays while the names inside its equation change.
    EXPECT_EQ(file.equations("total"), "total = Birth flow + flow of decay + flow 2 ~ ~ |");
    take_delivered_messages();
}

// The find text is the whole name, so the replacement alone becomes the new name. The call still
// returns 1 with nothing renamed: the result tells that there was a selected variable to work on,
// and the counts tell what came of it.
TEST(ReplaceInVariableNames, ANewNameThatIsNotAllowedIsSkippedAndCounted)
{
    struct row {
        const char *why;
        std::string replace;
    } rows[] = {
        {"a function's name", "MAX"},
        {"empty", ""},
        {"longer than a name may be", std::string(300, 'x')},
    };
    for (const row &r : rows) {
        sketch_test::model_file file(equations, words);
        ASSERT_NE(file.model, nullptr);
        uint32_t birth = file.sym("Birth Rate");
        select(file, {1});
        tag_name_replace_counts counts;
        EXPECT_EQ(replace_in_variable_names(&file.edit, "Birth Rate", r.replace, &counts), 1) << r.why;
        EXPECT_EQ(counts.renamed, 0) << r.why;
        EXPECT_EQ(counts.skipped, 1) << r.why;
        EXPECT_EQ(file.sym("Birth Rate"), birth) << r.why;
        take_delivered_messages();
    }
}

TEST(ReplaceInVariableNames, NothingSelectedIsReportedAndChangesNothing)
{
    sketch_test::model_file file(equations, words);
    ASSERT_NE(file.model, nullptr);
    // Birth Rate would match "rate", so the background bit, 0x02, is what keeps it from being
    // renamed here.
    view_object(file.edit.view, 1)[3] |= 0x03;  // selected, but a background object
    tag_name_replace_counts counts;
    files_test::loud loud;
    EXPECT_EQ(replace_in_variable_names(&file.edit, "rate", "flow", &counts), 0);
    EXPECT_EQ(sketch_test::mentions(take_delivered_messages(), GetResourceString(msg_no_variable_selected)), 1);
    EXPECT_NE(file.sym("Birth Rate"), 0u);
}

}  // namespace
