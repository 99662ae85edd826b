// The model comparison listing: two small models that differ in every section, a model
// compared with a copy of itself, unreadable files, and the cutting of long lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/model_comparison.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// load appends these to both texts, so the two models agree on all four and no section of the
// listing names them.
const char *const control_lines =
    "FINAL TIME = 10\n\t~\tYear\n\t~\t\t|\n\n"
    "INITIAL TIME = 0\n\t~\tYear\n\t~\t\t|\n\n"
    "SAVEPER = 1\n\t~\tYear\n\t~\t\t|\n\n"
    "TIME STEP = 1\n\t~\tYear\n\t~\t\t|\n\n";

// The current model. Its range lists red, which the other model has as a variable; the
// other model's range lists a, a variable here: an element is no variable.
const char *const current_text =
    "{UTF-8}\n"
    "colour : red, blue\n\t~\t\n\t~\t\t|\n\n"
    "a = 1\n\t~\tDmnl\n\t~\t\t|\n\n"
    "gadget = 1\n\t~\tDmnl\n\t~\t\t|\n\n"
    "widget = 1\n\t~\tDmnl\n\t~\t\t|\n\n"
    "growth rate = 0.1\n\t~\t1/Year\n\t~\tThe rate of growth.\n\t|\n\n"
    "population = INTEG(growth rate * population, 100)\n\t~\tPerson\n\t~\tPeople.\n\t|\n\n"
    "only here = 5\n\t~\tPerson\n\t~\t\t|\n\n";

// The other model: the growth rate differs only in letter case and in the blanks of its
// comment, but has other units; the population starts elsewhere and has another comment;
// widget and gadget are variables in both, until the test makes each a group in one.
const char *const other_text =
    "{UTF-8}\n"
    "shape : a, b\n\t~\t\n\t~\t\t|\n\n"
    "red = 2\n\t~\tDmnl\n\t~\t\t|\n\n"
    "gadget = 1\n\t~\tDmnl\n\t~\t\t|\n\n"
    "widget = 1\n\t~\tDmnl\n\t~\t\t|\n\n"
    "GROWTH RATE = 0.1\n\t~\t1/Month\n\t~\tThe   rate  of growth.\n\t|\n\n"
    "population = INTEG(growth rate * population, 200)\n\t~\tPerson\n\t~\tPersons.\n\t|\n\n"
    "only there = 3\n\t~\tPerson\n\t~\tNew.\n\t|\n\n";

// Looks a name up in the given model, so the same name can give different entries in two models;
// the tests pass the result to sym_entry of that same model.
uint32_t symbol_of(model_hnd model, const char *name)
{
    // find_symbol is handed a writable buffer, which a const name or a literal cannot give, so it
    // gets a copy.
    std::string writable = name;
    return find_symbol(model, writable.data(), 0);
}

// Models go through load, which records them so that TearDown can free them even when a test stops
// at a failed ASSERT. Members are destroyed in reverse order, so directory goes before folder.
class ModelComparison : public ::testing::Test {
protected:
    temp_folder folder{"compare"};
    files_test::keep_directory directory;
    void TearDown() override
    {
        for (model_hnd m : models) free_model(m, 0);
        session_use_model(nullptr);
    }
    std::vector<model_hnd> models;

    // Writes the text with the control lines and reads it back as a model. A failure is only an
    // EXPECT, since ASSERT cannot be used in a function that returns a value; callers therefore
    // assert on the result before they use it.
    model_hnd load(const std::string &name, const std::string &text)
    {
        std::string path = folder.file(name);
        write_file(path, text + control_lines);
        model_hnd model = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        EXPECT_NE(model, nullptr) << name;
        // Only a model that was read is recorded, so TearDown never passes a null one to
        // free_model.
        if (model) models.push_back(model);
        return model;
    }

    // The listing of current against other, as written to a file.
    std::string listing_of(model_hnd current, model_hnd other, int *lines)
    {
        std::string out = folder.file("listing.txt");
        FILE *file = fopen(out.c_str(), "w");
        tag_comparison_listing listing{};
        // The section headings quote this text, so the expected listing says "other.mdl" without
        // the temporary folder's path.
        listing.path = "other.mdl";
        listing.file = file;
        *lines = write_model_comparison(&listing, current, other);
        // Closing flushes what is still buffered; reading the listing before that could miss its
        // end.
        fclose(file);
        return read_file(out);
    }
};

TEST_F(ModelComparison, ListsEverySectionOfTwoDifferentModels)
{
    model_hnd current = load("current.mdl", current_text);
    model_hnd other = load("other.mdl", other_text);
    ASSERT_TRUE(current && other);
    // A name that is a variable in one model and no variable in the other.
    constexpr uint8_t code_group = 138;
    // The types are changed after loading, since both texts define widget and gadget as plain
    // variables. Widget stops being a variable in the current model and gadget in the other, so
    // each shows up in a different names section.
    sym_entry(current, symbol_of(current, "widget"))->type = code_group;
    sym_entry(other, symbol_of(other, "gadget"))->type = code_group;
    int lines = 0;
    std::string text = listing_of(current, other, &lines);
    const std::string stars = "************************************\n";
    // "<" marks what the other model holds and ">" what the current one holds. The range elements
    // blue and b, each found in one model only, are not listed. The growth rate appears under
    // units alone: letter case and runs of blanks in a comment make no difference, though each
    // equation prints the name in its own model's spelling.
    std::string expected = stars + "Names in other.mdl that the current model does not have\n" + stars +
                           "<\tonly there\n"
                           "<\tred is not a variable in the current model\n"
                           "<\tshape\n"
                           "<\twidget is not a variable in the current model\n"
                           "\n" + stars + "Names in the current model that other.mdl does not have\n" + stars +
                           ">\ta is not a variable in the other model\n"
                           ">\tcolour\n"
                           ">\tgadget is not a variable in the other model\n"
                           ">\tonly here\n"
                           "\n" + stars + "Equations that differ from other.mdl\n" + stars +
                           "\n"
                           "<\tpopulation = INTEG( GROWTH RATE * population , 200) \n"
                           "\n"
                           ">\tpopulation = INTEG( growth rate * population , 100) \n"
                           "\n"
                           "------------------\n"
                           "\n" + stars + "Units that differ from other.mdl\n" + stars +
                           "\n"
                           "growth rate\n"
                           "<\t1/Month\n"
                           ">\t1/Year\n"
                           "\n" + stars + "Comments that differ from other.mdl\n" + stars +
                           "\n"
                           "population\n"
                           "<\tPersons.\n"
                           ">\tPeople.\n";
    EXPECT_EQ(text, expected);
    // The count is of differences, not of printed lines: 4 names, 4 names, 1 equation, 1 unit and
    // 1 comment make 11.
    EXPECT_EQ(lines, 11);
}

TEST_F(ModelComparison, CopyOfItselfListsNothing)
{
    model_hnd current = load("current.mdl", current_text);
    model_hnd copy = load("copy.mdl", current_text);
    ASSERT_TRUE(current && copy);
    // Starts at -1 so that the 0 expected below must come from the call.
    int lines = -1;
    // Sections without differences print no heading either, so the whole text is empty.
    EXPECT_EQ(listing_of(current, copy, &lines), "");
    EXPECT_EQ(lines, 0);

    // The other model lies in another folder; the current model's folder stays entered.
    ASSERT_EQ(mkdir(folder.file("elsewhere").c_str(), 0700), 0);
    write_file(folder.file("elsewhere/copy.mdl"), std::string(current_text) + control_lines);
    ASSERT_EQ(set_model_directory(folder.file("").c_str(), 0, session_preferences()), 1);
    session_use_model(current);
    files_test::loud loud;
    // Drops what loading and entering the folder delivered, so message 1906 must come from the
    // comparison.
    take_delivered_messages();
    EXPECT_EQ(compare_models(current, folder.file("elsewhere/copy.mdl").c_str(), session_preferences()), 1);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1906));
    // compare_models is given a path and has to read a second model, yet the session must still
    // hold the first one afterwards.
    EXPECT_EQ(session_model(), current);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // getcwd returns the folder without a closing slash, while folder.file("") ends in one.
    EXPECT_EQ(std::string(here) + "/", folder.file(""));
}

TEST_F(ModelComparison, UnreadableOtherModelsAreRefused)
{
    model_hnd current = load("current.mdl", current_text);
    ASSERT_NE(current, nullptr);
    session_use_model(current);
    write_file(folder.file("notes.txt"), "growth rate = 1\n");
    write_file(folder.file("broken.ymf"), "not a binary model");
    // Four ways to fail: a name without an extension, an extension that is refused although the
    // text looks like an equation, a model file that does not exist, and one whose contents do not
    // fit its extension.
    const std::string paths[] = {folder.file("noextension"), folder.file("notes.txt"), folder.file("absent.mdl"),
                                 folder.file("broken.ymf")};
    files_test::loud loud;
    for (const std::string &path : paths) {
        // Emptied for each path, or a message 1898 left from the previous one would satisfy the
        // check.
        take_delivered_messages();
        EXPECT_EQ(compare_models(current, path.c_str(), session_preferences()), 0) << path;
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 1898)) << path;
        EXPECT_EQ(session_model(), current) << path;
    }
}

TEST_F(ModelComparison, LongLinesAreCutAtABlankOrAfter121Characters)
{
    // Row 1 has no blank, so 300 splits into 121 + 121 + 58. In row 2 the blank at index 100 ends
    // the first line and opens the second, giving 1 + 20 = 21. In row 3 the blank at index 50
    // comes too early and the one at 101 cuts. Row 4 shows that a closing newline adds no empty
    // line.
    struct {
        int row;
        std::string text;
        std::vector<size_t> lengths;
    } cases[] = {
        {1, std::string(300, 'x'), {121, 121, 58}},
        // each line ends at the first blank after its 96th character; the next starts there
        {2, std::string(100, 'a') + " " + std::string(20, 'b'), {100, 21}},
        {3, std::string(50, 'a') + " " + std::string(50, 'b') + " c", {101, 2}},
        {4, "one\ntwo\n", {3, 3}},
        {5, "", {}},
    };
    for (const auto &c : cases) {
        std::string out = folder.file("lines.txt");
        FILE *file = fopen(out.c_str(), "w");
        // The print spacing outlives the test, so the old value is kept and put back after
        // printing.
        int saved_spacing = engine_test::set_print_spacing(0);
        set_output_destination(512, 80, 1, output_to_file, nullptr, file);
        print_prefixed_lines('<', c.text.c_str());
        // Output is turned away from the file before fclose, so nothing can print to a closed one.
        set_output_destination(1, 1, 0, output_to_nowhere, nullptr, nullptr);
        engine_test::set_print_spacing(saved_spacing);
        fclose(file);
        std::string written = read_file(out);
        std::vector<size_t> lengths;
        for (size_t start = 0; start < written.size();) {
            size_t end = written.find('\n', start);
            EXPECT_EQ(written.compare(start, 2, "<\t"), 0) << "row " << c.row;
            // Leaves out the marker and the tab: a first line with its newline at index 123 has
            // length 123 - 0 - 2 = 121.
            lengths.push_back(end - start - 2);
            start = end + 1;
        }
        EXPECT_EQ(lengths, c.lengths) << "row " << c.row;
    }
}

}  // namespace
