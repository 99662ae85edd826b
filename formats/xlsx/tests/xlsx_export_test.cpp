// Export workbooks read back through the import layer's workbook reader: the cells, the
// sheet order and the routing of rows by variable kind, and the calls that must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/import/tests/import_test_support.h"
#include "engine/runtime/temp_file.h"
#include "formats/xlsx/xlsx_export.h"

#include <cerrno>

using namespace import_test;

namespace {

using grid = std::vector<std::vector<std::string>>;

class XlsxExport : public ImportTest {
protected:
    // Every sheet of the file by name, in file order, its cells as texts ("" where none).
    std::vector<std::pair<std::string, grid>> read_back(const std::string &path)
    {
        std::vector<std::pair<std::string, grid>> out;
        tag_workbook *wb = open_workbook_file(path.c_str());
        EXPECT_NE(wb, nullptr);
        if (!wb) return out;
        for (tag_sheet_entry &s : wb->sheets) {
            tag_sheet_data *t = read_workbook_sheet(wb, &s, true);
            EXPECT_NE(t, nullptr) << s.name;
            grid g;
            for (uint64_t r = 0; t && r < t->n_rows; r++) {
                g.emplace_back();
                for (uint64_t c = 0; c < t->n_columns; c++) {
                    const std::string *text = t->text(r, c);
                    g.back().push_back(text ? *text : "");
                }
            }
            out.emplace_back(s.name, g);
        }
        free_workbook(wb);
        return out;
    }

    // One row of cells: numbers, and texts where a number is NaN (null for a null text).
    static void row(int book, int kind, std::vector<double> numbers, std::vector<const char *> texts = {})
    {
        ASSERT_EQ(xlsx_begin_row(book, kind), 1);
        for (double v : numbers) ASSERT_EQ(xlsx_add_number_cell(book, &v, kind, 0), 1);
        for (const char *t : texts) ASSERT_EQ(xlsx_add_text_cell(book, t, kind, 7), 1);
        ASSERT_EQ(xlsx_end_row(book, kind), 1);
    }
};

TEST_F(XlsxExport, OneSheetTakesEveryKindWithItsCells)
{
    for (int flag : {0, 2}) {
        SCOPED_TRACE(flag);
        std::string path = file("one.xlsx");
        int book = xlsx_create_workbook(path.c_str(), flag);
        row(book, 0, {0, 0.25, 1e-7}, {"Time", nullptr, "", "A & <B>", "=1+2", "Time"});
        row(book, 8, {-3.5});
        row(book, -1, {}, {"naïve"});
        row(book, 27, {12345678.9});
        ASSERT_EQ(xlsx_save_workbook(book), 1);
        auto sheets = read_back(path);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].first, "Pelgor Output");
        // numbers in their shortest exact form; the null and empty texts and the formula
        // leave their positions empty
        EXPECT_EQ(sheets[0].second, (grid{{"0", "0.25", "1e-07", "Time", "", "", "A & <B>", "", "Time"},
                                          {"-3.5", "", "", "", "", "", "", "", ""},
                                          {"naïve", "", "", "", "", "", "", "", ""},
                                          {"12345678.9", "", "", "", "", "", "", "", ""}}));
    }
}

TEST_F(XlsxExport, SevenSheetsRouteRowsByKind)
{
    std::string path = file("seven.xlsx");
    int book = xlsx_create_workbook(path.c_str(), 1);
    row(book, 0, {0, 1}, {"Time"});
    row(book, 8, {10});          // LEVEL
    row(book, 8, {11});
    row(book, 18, {20});         // RATE goes with the others
    row(book, 26, {21});         // LOOKUP too
    row(book, -1, {30});
    row(book, 12, {31});         // DATA_EQ
    row(book, 23, {40});         // CONSTANT
    row(book, 22, {41});         // INITIAL
    row(book, 17, {50});         // AUXILIARY
    row(book, 19, {60});         // GAMING_VAR
    row(book, 27, {}, {"text"}); // STRING VARIABLE
    ASSERT_EQ(xlsx_save_workbook(book), 1);

    auto sheets = read_back(path);
    std::vector<std::pair<std::string, grid>> want = {
        {"Strings", {{"text"}}},
        {"Constants", {{"40"}, {"41"}}},
        {"Data", {{"30"}, {"31"}}},
        {"Game", {{"0", "1", "Time"}, {"60", "", ""}}},
        {"Levels", {{"0", "1", "Time"}, {"10", "", ""}, {"11", "", ""}}},
        {"Aux", {{"0", "1", "Time"}, {"50", "", ""}}},
        {"Other", {{"0", "1", "Time"}, {"20", "", ""}, {"21", "", ""}}},
    };
    EXPECT_EQ(sheets, want);
}

TEST_F(XlsxExport, UnknownAndSavedWorkbooksRefuseEveryCall)
{
    std::string path = file("a.xlsx");
    int first = xlsx_create_workbook(path.c_str(), 0);
    int second = xlsx_create_workbook(file("b.xlsx").c_str(), 1);
    EXPECT_EQ(second, first + 1);
    // a failed save still ends the workbook
    int failing = xlsx_create_workbook(file("no folder/c.xlsx").c_str(), 0);
    row(failing, 0, {1});
    EXPECT_EQ(xlsx_save_workbook(failing), 0);
    ASSERT_EQ(xlsx_save_workbook(first), 1);

    double v = 1;
    for (int index : {-1, failing + 100, first, failing}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(xlsx_save_workbook(index), 0);
        EXPECT_EQ(xlsx_begin_row(index, 0), 0);
        EXPECT_EQ(xlsx_add_number_cell(index, &v, 0, 0), 0);
        EXPECT_EQ(xlsx_add_text_cell(index, "x", 0, 0), 0);
        EXPECT_EQ(xlsx_end_row(index, 0), 0);
    }
    EXPECT_EQ(xlsx_begin_row(second, 0), 1);  // the others are untouched
    // the saved workbook's file holds its one empty sheet
    auto sheets = read_back(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].first, "Pelgor Output");
}

TEST_F(XlsxExport, AFailedSaveLeavesTheOldFile)
{
    // fail each system call of the replacing write in turn until the write gets through
    std::string path = file("kept.xlsx");
    int n = 1, failures = 0;
    for (;; n++) {
        ASSERT_LT(n, 50);
        test_support::write_file(path, "old");
        int book = xlsx_create_workbook(path.c_str(), 0);
        row(book, 0, {1, 2});
        temp_file_fail_call(n, EIO);
        int saved = xlsx_save_workbook(book);
        bool reached = temp_file_fail_call(0, 0) == 0;
        if (!reached) {
            EXPECT_EQ(saved, 1);
            break;
        }
        // some calls have a fallback; a save that reports failure must leave the old file
        SCOPED_TRACE(n);
        if (!saved) failures++;
        EXPECT_EQ(test_support::read_file(path) == "old", saved == 0);
    }
    EXPECT_GT(failures, 0);
    auto sheets = read_back(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].second, (grid{{"1", "2"}}));
}

}  // namespace

// Rows are deflated as they come, in several flushes and compressed chunks per sheet, and a
// sheet's head is joined before them at the end: a table far larger than one flush reads
// back whole on both sheets it was interleaved with, every value and text in place.
TEST_F(XlsxExport, LargeSheetsReadBackWhole)
{
    std::string path = file("large.xlsx");
    int book = xlsx_create_workbook(path.c_str(), 1);
    const int rows = 1500, columns = 40;
    auto value = [](int r, int c) { return (r * 7919 + c * 104729) % 1000003 / 997.0 - 400; };
    for (int r = 0; r < rows; r++) {
        int kind = r % 2 ? 8 : 17;  // alternately "Levels" and "Aux"
        std::vector<double> numbers;
        for (int c = 0; c < columns; c++) numbers.push_back(value(r, c));
        std::string name = "variable " + std::to_string(r);
        row(book, kind, numbers, {name.c_str()});
    }
    ASSERT_EQ(xlsx_save_workbook(book), 1);
    auto sheets = read_back(path);
    ASSERT_EQ(sheets.size(), 7u);
    for (int s : {4, 5}) {
        const grid &g = sheets[size_t(s)].second;
        ASSERT_EQ(g.size(), size_t(rows / 2)) << sheets[size_t(s)].first;
        for (int i = 0; i < rows / 2; i++) {
            int r = 2 * i + (s == 4 ? 1 : 0);
            ASSERT_EQ(g[size_t(i)].size(), size_t(columns + 1));
            for (int c = 0; c < columns; c++)
                ASSERT_EQ(std::stod(g[size_t(i)][size_t(c)]), value(r, c)) << "row " << r << " column " << c;
            ASSERT_EQ(g[size_t(i)][columns], "variable " + std::to_string(r));
        }
    }
}
