#include "engine/runtime/code_pages.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

class CodePages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
    // A language file loaded by an earlier test keeps a file-table entry open: it is
    // released first, so it is not left holding an entry of a table that has gone.
    void TearDown() override
    {
        LoadResourceStrings(1, nullptr);
        close_file_table();
    }
    std::string write(const std::string &bytes, const char *name = "m.mdl")
    {
        std::string path = folder.file(name);
        test_support::write_file(path, bytes);
        return path;
    }
    static std::string read(const std::string &path) { return test_support::read_file(path); }
    test_support::temp_folder folder{"cp"};
    fs::path dir = folder.path();
};

TEST_F(CodePages, TableLookups)
{
    struct Row {
        int choice, code_page;
    } rows[] = {{1, 65001}, {2, 1252}, {10, 20866}, {19, 1258}, {1252, 1252}, {50225, 50225}, {0, 65001}, {12345, 65001}};
    for (const Row &r : rows) EXPECT_EQ(code_page_of(r.choice), r.code_page) << r.choice;
    EXPECT_STREQ(code_page_name(17), "Thai");
    EXPECT_STREQ(code_page_name(0), "Unicode UTF-8 (Pelgor Standard)");

    set_quiet_messages(1);
    EXPECT_EQ(choose_code_page("which?", 0, 0), 1);
    EXPECT_EQ(choose_code_page("which?", 1, 5), 5);
    set_quiet_messages(0);
}

TEST_F(CodePages, ConvertsLineByLineIntoATempFile)
{
    std::string path = write("{UTF-8}\nx = 1\r\n\ny = \xC3\xA9\n");
    char *out = convert_text_encoding(path.c_str(), 1, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(out), (dir / "temp000.tmp").string());
    EXPECT_EQ(read(out), "x = 1\n\ny = \xC3\xA9\n");

    std::string latin = write("caf\xE9 {UTF-8}\n", "latin.mdl");
    out = convert_text_encoding(latin.c_str(), 2, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(out), (dir / "temp001.tmp").string());
    EXPECT_EQ(read(out), "caf\xC3\xA9 {UTF-8}\n");

    out = convert_text_encoding(latin.c_str(), 2, 11);  // to Cyrillic: no such character
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(read(out), "caf? {UTF-8}\n");

    EXPECT_EQ(convert_text_encoding(path.c_str(), 0, 1), nullptr);
    EXPECT_EQ(convert_text_encoding(path.c_str(), 1, 20), nullptr);
    EXPECT_EQ(convert_text_encoding((dir / "none.mdl").c_str(), 1, 1), nullptr);
}

TEST_F(CodePages, NothingConvertedWhenEveryTempNameIsTaken)
{
    std::string path = write("a\n");
    for (int n = 0; n < 1000; ++n) {
        char name[16];
        snprintf(name, sizeof name, "temp%3.3d.tmp", n);
        std::ofstream(dir / name) << "";
    }
    EXPECT_EQ(convert_text_encoding(path.c_str(), 1, 1), nullptr);
}


// Without a path the file is asked for and replaced, its old text kept as a backup; a
// code page given as a row is not asked again, one given as 0 is.
TEST_F(CodePages, AskedConversionReplacesTheFileAndAsksOnlyMissingCodePages)
{
    static std::string asked_path;
    static int lists_shown;
    tag_gui_services gui = gui_services;
    gui.line_prompt = [](const char *, const char *) { return asked_path.data(); };
    // the list comes from the toolkit's service or the classic one, as the GUI in use says
    auto first_row = [](const char *, const char *const *, int, int) {
        lists_shown++;
        return 0;  // the first row: UTF-8
    };
    gui.list_dialog = first_row;
    gui.choose_from_list = first_row;
    services_scope<tag_gui_services> scope(gui);
    struct Case {
        int from, to, lists;
        const char *converted;
    } const cases[] = {
        {2, 1, 0, "caf\xC3\xA9\n"},  // 1: both chosen: Windows-1252 to UTF-8
        {2, 0, 1, "caf\xC3\xA9\n"},  // 2: the target asked: UTF-8
        {0, 0, 2, "caf?\n"},           // 3: both asked: UTF-8 to UTF-8, the stray byte shown as ?
    };
    for (int i = 0; i < 3; i++) {
        asked_path = write("caf\xE9\n", "latin.txt");
        fs::remove(dir / "latin.txt.bak");
        lists_shown = 0;
        ASSERT_NE(convert_text_encoding(nullptr, cases[i].from, cases[i].to), nullptr) << i + 1;
        EXPECT_EQ(lists_shown, cases[i].lists) << i + 1;
        EXPECT_EQ(read(asked_path), cases[i].converted) << i + 1;
        EXPECT_EQ(read(asked_path + ".bak"), "caf\xE9\n") << i + 1;
    }
}

}  // namespace
