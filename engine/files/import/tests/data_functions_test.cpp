// The spreadsheet cache and the data functions' reads: cell references, range texts, text
// files split by their delimiter, ranges cut to the table, series along rows and columns,
// constants straight and transposed, defined names, and the messages of bad ranges.
#include <gtest/gtest.h>

#include "engine/files/import/data_functions.h"
#include "engine/files/import/data_sources.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/files/import/tests/zip_builder.h"
#include "engine/runtime/message_tally.h"

using namespace import_test;

namespace {

// The cache of opened sheets is shared by all reads, so each test ends by closing it before the
// base class cleans up. Without that, a sheet left by one test would still be there in the next,
// where free_cached_workbooks is checked for an exact count.
class DataFunctions : public ImportTest {
protected:
    void TearDown() override
    {
        close_cached_workbooks(1);
        ImportTest::TearDown();
    }
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = file(name);
        test_support::write_file(path, text);
        return path;
    }
};

TEST_F(DataFunctions, CellReferencesAndRangeTexts)
{
    struct row {
        const char *text;
        // The kind sets the limits: IW is 9 * 26 + 23 = 257, one column past the 256 of kind 0 but
        // within kind 1, while XFE is 16385, one past the 16384 of kind 1.
        int kind;
        int64_t row, column;
    } const rows[] = {{"AA10", 1, 10, 27}, {"b2", 0, 2, 2},   {"B", 3, -1, 2},      {"12", 3, 12, -1},
                      {"IW1", 0, -1, -1},  {"IW1", 1, 1, 257}, {"XFE1", 1, -1, -1}, {"B2C", 3, -1, -1},
                      {"ABCDEFGH1", 3, -1, -1}};
    for (const row &r : rows) {
        int64_t got_row, got_column;
        // Rows and columns are 1-based and -1 stands for a part not given. "B" therefore gives row
        // -1 and column 2, whereas a text that is malformed or out of range, such as "B2C", gives
        // -1 for both.
        parse_cell_ref(r.text, &got_row, &got_column, r.kind);
        EXPECT_EQ(got_row, r.row) << r.text << " kind " << r.kind;
        EXPECT_EQ(got_column, r.column) << r.text << " kind " << r.kind;
    }
    // The five results run together are A, Z, AA, AZ and BA, the turning points of a numbering
    // that has no zero digit.
    EXPECT_EQ(column_letters(1) + column_letters(26) + column_letters(27) + column_letters(52) + column_letters(53),
              "AZAAAZBA");
    // The four numbers are first row, first column, last row, last column, so 2, 2, 4, 3 becomes
    // B2..C4 in letters.
    EXPECT_EQ(make_range_text("S", 2, 2, 4, 3, 2, false), "2,2,4,3");
    EXPECT_EQ(make_range_text("S", 2, 2, 4, 3, 1, false), "S:B2..C4");
    // An end that lies before the start is raised to the start, which leaves the single cell B2.
    EXPECT_EQ(make_range_text("S", 2, 2, 1, 1, 3, true), "B2:B2");
    EXPECT_EQ(data_source_kind("a.xls", 0), 0);
    EXPECT_EQ(data_source_kind("a.XLSX", 0), 1);
    EXPECT_EQ(data_source_kind("a.csv", 0), 3);
    EXPECT_EQ(data_source_kind("a.csv", 1), 0);
}

TEST_F(DataFunctions, TextFilesAndRanges)
{
    std::string semi = write("d.txt", "1;2;3\n4;5;6\n\nx;y\n7;8;9\n10;11;12\n");
    tag_sheet_data *t = open_cached_sheet(semi.c_str(), ";", false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->n_rows, 5u) << "blank lines are no rows";
    EXPECT_EQ(t->n_columns, 3u);
    EXPECT_EQ(t->rows[2], nullptr) << "a line without a digit has no row in number form";
    EXPECT_EQ(open_cached_sheet(semi.c_str(), ";", false), t) << "read once";
    // The text asks for rows 3 to 10 and columns 2 to 4. The table ends at row 5 and column 3, so
    // 3 rows of 2 remain. Row 3 is the line "x;y", whose null row reads as missing values instead
    // of failing the range.
    std::unique_ptr<tag_data_range> r = read_sheet_range(t, "3,2,10,4", false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outer, 3);
    EXPECT_EQ(r->inner, 2) << "the last column is cut to the table";
    EXPECT_EQ(r->numbers, (std::vector<double>{missing_value, missing_value, 8, 9, 11, 12}));
    // With the last argument true the columns become the outer dimension: 2 columns of 3 rows
    // each, so the second number is row 2 of column 1, which is 4.
    r = read_sheet_range(t, "1,1,3,2", true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outer, 2);
    EXPECT_EQ(r->inner, 3);
    EXPECT_EQ(r->numbers[0 * 3 + 1], 4) << "entry (column 0, row 1)";
    EXPECT_EQ(read_sheet_range(t, "9,1,9,1", false), nullptr) << "an empty range";
    // The number form and the text form of one file are cached as separate sheets, which is why
    // the count freed below is 2. Indexes of text() are 0-based, and the blank line is not
    // counted, so (2, 1) is the "y" of the third row.
    tag_sheet_data *texts = open_cached_sheet(semi.c_str(), ";", true);
    ASSERT_NE(texts, t);
    EXPECT_EQ(*texts->text(2, 1), "y");
    EXPECT_EQ(free_cached_workbooks(), 2);

    std::string csv = write("c.csv", "1,2\n3,4\n");
    t = open_cached_sheet(csv.c_str(), "", false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->number(1, 1), 4);
    std::string tabs = write("t.txt", "1\t2\n");
    t = open_cached_sheet(tabs.c_str(), "", false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->n_columns, 2u);
}

TEST_F(DataFunctions, SeriesAlongRowsAndColumns)
{
    // times along row 1 from B1, three elements below; the time of column E is empty
    std::string across = write("across.csv", "x,0,1,,3\na,5,6,60,7\nb,8,9,90,10\nc,1,2,20,3\n");
    tag_series_request s;
    s.n_elements = 3;
    ASSERT_EQ(read_spreadsheet_series(across.c_str(), "", "1", "B2", &s), 1);
    // D1 holds no time, so the whole column D is dropped, its values 60, 90 and 20 included; the
    // times left come from B1, C1 and E1.
    EXPECT_EQ(s.times, (std::vector<double>{0, 1, 3}));
    // The values lie element by element, each with its full run of times: row 2 first, then rows 3
    // and 4.
    EXPECT_EQ(s.values, (std::vector<double>{5, 6, 7, 8, 9, 10, 1, 2, 3}));

    std::string text = "t,v\n";
    // The header takes row 1, so time i stands in row i + 2 and the last one, 699, in row 701.
    for (int i = 0; i < 700; i++) text += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
    std::string down = write("down.csv", text);
    tag_series_request d;
    ASSERT_EQ(read_spreadsheet_series(down.c_str(), "", "A", "B2", &d), 1);
    ASSERT_EQ(d.count, 700) << "the read grows past its first chunk";
    EXPECT_EQ(d.times[699], 699);
    EXPECT_EQ(d.values[699], 1398);

    take_delivered_messages();
    struct row {
        int id;
        const char *time, *cell;
        int64_t elements;
        const char *message;
    } const rows[] = {
        {1, "Q", "B2", 1, "cannot be read"},
        {2, "1", "B", 1, "must name a column and a row"},
        {3, "timesrange", "B2", 1, "must be a row or a column"},
        {4, "1", "B2", 9, "fewer rows than the variable has elements"},
        {5, "1", "B40", 1, "cannot be read"},
    };
    // The sheet has 4 rows and 5 columns. Column Q and row 40 lie outside it, "B" lacks a row, and
    // from row 2 down only 3 rows are left for 9 elements. Taking the messages also empties the
    // list, so a row is judged by its own messages alone.
    for (const row &r : rows) {
        tag_series_request bad;
        bad.variable = "v";
        bad.n_elements = r.elements;
        EXPECT_EQ(read_spreadsheet_series(across.c_str(), "", r.time, r.cell, &bad), 0) << "row " << r.id;
        EXPECT_TRUE(said(take_delivered_messages(), r.message)) << "row " << r.id;
    }
    tag_series_request none;
    EXPECT_EQ(read_spreadsheet_series(file("missing.csv").c_str(), "", "1", "B2", &none), 0);
    EXPECT_TRUE(said(take_delivered_messages(), "does not exist"));
}

TEST_F(DataFunctions, ConstantsStraightAndTransposed)
{
    std::string path = write("k.csv", "x,x,x,x\nx,1,2,3\nx,4,5,6\nx,7,8,x\n");
    tag_constants_request k;
    k.rows = 2;
    k.columns = 3;
    ASSERT_EQ(read_spreadsheet_constants(path.c_str(), "", "B2", &k), 1);
    EXPECT_EQ(k.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    tag_constants_request t;
    t.rows = 3;
    t.columns = 2;
    // The star after the cell swaps the directions: each row of the result is read down a sheet
    // column. Row 0 is B2 and B3, giving 1 and 4, row 1 is C2 and C3, giving 2 and 5.
    ASSERT_EQ(read_spreadsheet_constants(path.c_str(), "", "B2*", &t), 1);
    EXPECT_EQ(t.values, (std::vector<double>{1, 4, 2, 5, 3, 6}));

    take_delivered_messages();
    tag_constants_request hole;
    hole.rows = 3;
    hole.columns = 3;
    // Three by three from B2 ends at D4, which holds "x". One cell without a number fails the
    // whole request, and the message names that cell.
    EXPECT_EQ(read_spreadsheet_constants(path.c_str(), "", "B2", &hole), 0);
    EXPECT_TRUE(said(take_delivered_messages(), "The cell D4 of"));
    tag_constants_request wide;
    wide.variable = "w";
    wide.rows = 1;
    wide.columns = 9;
    EXPECT_EQ(read_spreadsheet_constants(path.c_str(), "", "B2", &wide), 0);
    // The messages are kept in a variable because a second take would find none, and both texts
    // come from the same failed read. From B2 only the columns B to D are left, hence 1 by 3.
    std::vector<tag_delivered_message> m = take_delivered_messages();
    EXPECT_TRUE(said(m, "The cells given for w do not have the size"));
    EXPECT_TRUE(said(m, "are 1 by 3, but 1 by 9 are needed"));
}

TEST_F(DataFunctions, DefinedNamesOfTheSheet)
{
    const char *workbook = "<workbook><sheets><sheet name=\"Data\" r:id=\"rId1\"/><sheet name=\"Other\" r:id=\"rId2\"/></sheets>"
                           "<definedNames><definedName name=\"Growth\">Data!$B$2:$C$2</definedName>"
                           "<definedName name=\"elsewhere\">Other!$A$1</definedName></definedNames></workbook>";
    const char *rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>";
    const char *sheet = "<worksheet><dimension ref=\"A1:C2\"/><sheetData><row r=\"2\"><c r=\"B2\"><v>4</v></c>"
                        "<c r=\"C2\"><v>5</v></c></row></sheetData></worksheet>";
    std::string path = write("n.xlsx", zip_test::build({{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
                                                        {"xl/worksheets/sheet1.xml", sheet},
                                                        {"xl/worksheets/sheet2.xml", sheet}}));
    tag_constants_request k;
    k.columns = 2;
    // Sheet and name are given in other letter case than in the workbook and still match. Growth
    // refers to B2:C2, so the two columns asked for are 4 and 5.
    ASSERT_EQ(read_spreadsheet_constants(path.c_str(), "data", "growth", &k), 1);
    EXPECT_EQ(k.values, (std::vector<double>{4, 5}));
    tag_constants_request other;
    EXPECT_EQ(read_spreadsheet_constants(path.c_str(), "Data", "elsewhere", &other), 0) << "a name of another sheet";
    take_delivered_messages();
}

}  // namespace

namespace {

TEST_F(DataFunctions, AliasesRememberTheirFiles)
{
    model_hnd model = new_model(file("m.mdl").c_str(), 1, 0);
    std::string sheet = write("prices.csv", "1,2\n");
    set_excel_alias(model, "?prices", sheet.c_str());
    set_excel_alias(model, "?other", "/nowhere/o.xlsx");
    EXPECT_EQ(std::string(excel_alias_file(model, "?PRICES")), sheet) << "aliases compare in any case";
    EXPECT_GE(open_data_source(model, "", "?prices", "", 0), 0) << "the remembered file while it exists";
    EXPECT_EQ(open_data_source(model, "", "?other", "", 0), -1) << "headless nobody can choose another";
    // The file of ?prices exists and opened two lines above, yet with the last argument 1 the call
    // gives -1.
    EXPECT_EQ(open_data_source(model, "", "?prices", "", 1), -1) << "quiet never asks";
    take_delivered_messages();
    EXPECT_EQ(open_data_source(model, "", "?a=b", "", 0), -1);
    EXPECT_TRUE(said(take_delivered_messages(), "must not contain"));
    // This call drops the entry of ?prices alone: its lookup then gives null, while ?other keeps
    // its path.
    set_excel_alias(model, "?prices", "");
    EXPECT_EQ(excel_alias_file(model, "?prices"), nullptr);
    EXPECT_EQ(std::string(excel_alias_file(model, "?other")), "/nowhere/o.xlsx");
    EXPECT_GE(open_data_source(model, folder_.path().c_str(), "prices.csv", "", 0), 0) << "relative to the folder";
    free_model(model, 0);
    reset_message_counts();
}

}  // namespace
