// Models written here, saved as XMILE and run from the XMILE file, give the same values at
// every saved time as the original; the queries behind the export; the settings the
// export changes come back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tinyxml2.h>

#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/runtime/message_ids.h"
#include "formats/xmile/xmile_export.h"
#include "formats/xmile/xmile_queries.h"
#include "xmile_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;
using xmile_test::run_values;

class XmileExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files_test::start_engine_parts(); }
    void SetUp() override { take_delivered_messages(); }

    // Opens the model text as a model file; null when it cannot be read.
    model_hnd open(const std::string &name, const std::string &text)
    {
        std::string path = folder.file(name);
        write_file(path, text);
        model_hnd model = open_model_file(1, 0, path.data(), nullptr);
        if (GV.current_model == model) GV.current_model = nullptr;
        return model;
    }

    temp_folder folder{"xmile_export"};
    files_test::keep_directory keep;
};

std::string entry(const std::string &equation, const std::string &units = "")
{
    return equation + "\n\t~\t" + units + "\n\t~\t\n\t|\n\n";
}

std::string controls(const char *final_time, const char *step, const char *saveper, int method)
{
    return entry(std::string("INITIAL TIME = 0"), "Year") + entry(std::string("FINAL TIME = ") + final_time, "Year") +
           entry(std::string("TIME STEP = ") + step, "Year") + entry(std::string("SAVEPER = ") + saveper, "Year") +
           "\\\\\\---/// Sketch information - do not modify anything except names\nV300  Do not put anything below "
           "this section - it will be ignored\n*View 1\n$192-192-192,0,Times New Roman|12||0-0-0|0-0-0|0-0-255|-1--1--1|"
           "-1--1--1|96,96,100,0\n///---\\\\\\\n:L\x7F<%^E!@\n15:0,0,0," +
           std::to_string(method) + ",0,0\n";
}

TEST_F(XmileExport, SavedModelsRunFromXmileAsTheOriginal)
{
    std::string equations =
        "{UTF-8}\n" + entry("Population = INTEG(births - deaths, 1000)", "people") +
        entry("births = Population * birth rate", "people/Year") + entry("deaths = Population / lifetime") +
        entry("birth rate = 0.04") + entry("lifetime = 70") +
        // a compound rate: an extra auxiliary carries it
        entry("Capital = INTEG(invest * share - Capital / 10, start capital)") + entry("invest = 5 + effect") +
        entry("share = 0.5") + entry("start capital = INITIAL(Population / 10)") +
        entry("effect = effect table(Time)") + entry("effect table((0,0),(5,2),(10,3))") +
        entry("Debt = INTEG(-repay, 50)") + entry("repay = Debt * 0.1") +
        entry("Capital rate = 3");
    struct row {
        int n;
        const char *final_time, *step, *saveper;
        int method;
    } rows[] = {{1, "10", "0.25", "TIME STEP", 0}, {2, "10", "0.5", "TIME STEP", 1}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        std::string original = folder.file("original.mdl");
        write_file(original, equations + controls(r.final_time, r.step, r.saveper, r.method));
        const std::vector<std::string> names = {"Population", "Capital", "Debt", "effect", "start capital"};
        auto expected = run_values(original, names);
        ASSERT_EQ(expected.size(), names.size());

        model_hnd model = open("original.mdl", read_file(original));
        ASSERT_NE(model, nullptr);
        std::string xmile = folder.file("saved.xmile");
        ASSERT_EQ(export_xmile_model(model, xmile.c_str()), 1);
        free_model(model, 0);
        std::string saved = read_file(xmile);
        EXPECT_NE(saved.find(r.method == 1 ? "method=\"RK4\"" : "method=\"Euler\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("<aux name=\"Capital_rate_2\">"), std::string::npos) << saved;

        char *converted = import_xmile_model(xmile.c_str());
        ASSERT_NE(converted, nullptr);
        auto got = run_values(converted, names);
        ASSERT_EQ(got.size(), names.size()) << read_file(converted);
        for (size_t i = 0; i < names.size(); i++) EXPECT_EQ(got[i], expected[i]) << names[i];
    }
}

TEST_F(XmileExport, WhatCannotBeCarriedIsNamedAndSettingsComeBack)
{
    std::string text = "{UTF-8}\n" + entry("a = IF THEN ELSE(1 < 2, 1, 0)\n\t~\t\n\t~\t10% & more\n\t|\n\nz = 0") +
                       entry("b = a * 2") + controls("4", "1", "2", 0);
    model_hnd model = open("small.mdl", text);
    ASSERT_NE(model, nullptr);
    GV.names_with_underscores = 0;
    std::string xmile = folder.file("small.xmile");
    EXPECT_EQ(export_xmile_model(model, xmile.c_str()), 1);
    EXPECT_EQ(GV.names_with_underscores, 0);
    auto messages = take_delivered_messages();
    EXPECT_EQ(files_test::count_delivered(messages, msg_xmile_export_dropped), 1);
    // every exported file parses again, with the texts as the model holds them
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(xmile.c_str()), tinyxml2::XML_SUCCESS);
    std::string saved = read_file(xmile);
    EXPECT_NE(saved.find("1 &lt; 2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<doc>10% &amp; more</doc>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<dimensions>"), std::string::npos);
    EXPECT_EQ(saved.find("name=\"SAVEPER\""), std::string::npos);

    // a folder that cannot take the file: a message, nothing left behind
    files_test::loud loud;
    std::string missing = folder.file("no/such/folder/x.xmile");
    EXPECT_EQ(export_xmile_model(model, missing.c_str()), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), msg_cannot_create_file));
    free_model(model, 0);
}

// Saving under an XMILE name goes through the formats table, and its result comes back.
TEST_F(XmileExport, SavingUnderAnXmileNameWritesXmile)
{
    model_hnd model = open("plain.mdl", "{UTF-8}\n" + entry("a = 2") + controls("1", "1", "TIME STEP", 0));
    ASSERT_NE(model, nullptr);
    std::string xmile = folder.file("plain.xmile");
    EXPECT_EQ(write_model_text(model, xmile.c_str(), 0, 0, 0), 1);
    EXPECT_NE(read_file(xmile).find("<aux name=\"a\">"), std::string::npos);
    free_model(model, 0);
}

TEST_F(XmileExport, QueriesAnswerAsTextLists)
{
    std::string text = "{UTF-8}\n" + entry("pop = INTEG(b, 1)", "people") + entry("b = 2") + entry("popular = 3") +
                       controls("4", "1", "TIME STEP", 0);
    model_hnd model = open("queries.mdl", text);
    ASSERT_NE(model, nullptr);
    char buffer[64];
    // levels: one name and the final NUL
    EXPECT_EQ(list_variable_names("*", 1, buffer, sizeof buffer, model), 5);
    EXPECT_STREQ(buffer, "pop");
    EXPECT_EQ(list_variable_names("POP*", 5, buffer, sizeof buffer, model), 9);
    EXPECT_STREQ(buffer, "popular");
    EXPECT_EQ(list_variable_names("*", 8, buffer, sizeof buffer, model), 2);
    EXPECT_EQ(list_variable_names("*", 15, nullptr, 0, model), 2);
    EXPECT_EQ(get_variable_attribute("pop", 1, buffer, sizeof buffer, model), 8);
    EXPECT_STREQ(buffer, "people");
    EXPECT_EQ(get_variable_attribute("b", 1, buffer, sizeof buffer, model), 1);
    EXPECT_EQ(get_variable_attribute("b", 8, buffer, sizeof buffer, model), 2);
    EXPECT_EQ(get_variable_attribute("nothing", 1, buffer, sizeof buffer, model), -1);
    // causes, with and without the rates of INTEG; uses; the class label
    struct row {
        int n;
        const char *name;
        int mode;
        const char *first;
    } rows[] = {{1, "pop", 4, "b"}, {2, "pop", 6, ""}, {3, "b", 5, "pop"}, {4, "pop", 14, "Level"},
                {5, "popular", 14, "Constant"}, {6, "b", 9, ""}};
    for (const row &r : rows) {
        buffer[0] = '\0';
        EXPECT_GE(get_variable_attribute(r.name, r.mode, buffer, sizeof buffer, model), 1) << "row " << r.n;
        EXPECT_STREQ(buffer, r.first) << "row " << r.n;
    }
    // a buffer too small still learns the size, and nothing is written beyond it
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(get_variable_attribute("pop", 1, small, 3, model), 8);
    EXPECT_EQ(small[3], 'x');
    free_model(model, 0);
}

}  // namespace
