// Sheet imports by format: text sheets with format, names and substitution files, WK1
// files written byte by byte, workbook sheets, and mutated inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/files/import/sheet_format.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/files/import/tests/zip_builder.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/message_tally.h"

using namespace import_test;

namespace {

class SheetImport : public ImportTest {
protected:
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = file(name);
        test_support::write_file(path, text);
        return path;
    }
    // Imports a sheet (text sheets through the line input) into out.ydfx; its table, or ""
    // when nothing was written.
    std::string import(const std::string &path, int mode, const std::string &format = "", const char *sheet = "",
                       int by_columns = 0, int *result = nullptr)
    {
        std::filesystem::remove(file("out.ydfx"));
        if (mode == 0 && !push_line_input_file(path.c_str(), 0, 0, -1)) return "no input";
        std::string chosen = sheet;
        std::string run = file("out");
        int r = import_sheet_data(nullptr, mode, path.c_str(), &chosen, run.c_str(), format.empty() ? nullptr : format.c_str(),
                                  1, by_columns);
        while (text_path.input_kind != 0) pop_line_input();
        if (result) *result = r;
        return std::filesystem::exists(file("out.ydfx")) ? table_of(file("out.ydfx")) : "";
    }
    // A format file: the 26 lines with the given values by line number, then entries.
    std::string format(std::map<int, std::string> lines, const std::vector<std::string> &entries = {})
    {
        std::map<int, std::string> defaults = {{1, "Time"}, {5, "0"}, {6, "1"}, {7, ""}, {8, "0"}, {9, "0"}, {10, "0"},
                                               {11, "0"}, {12, "0"}, {13, "0"}, {22, "0"}, {23, "0"}, {24, "0"},
                                               {25, "2"}, {26, "0"}};
        for (int k = 14; k <= 21; k++) defaults[k] = "-1";
        for (auto &[k, v] : lines) defaults[k] = v;
        std::string text;
        for (int k = 1; k <= 26; k++) text += defaults[k] + "\n";
        for (const std::string &e : entries) text += e + "\n";
        return write("f.frm", text);
    }
};

TEST_F(SheetImport, TextSheetsByFormat)
{
    std::string rows = write("rows.csv", "Time,,1990,1991,1992\npop,north,1,2,3\npop,south,4,,6\n\"gdp\",north,7,8,n/a\n");
    // names in column 1, a subscript column 2, times in the row named Time
    std::string f = format({{14, "1"}});
    EXPECT_EQ(import(rows, 0, f), "Time\tgdp[north]\tpop[north]\tpop[south]\t\n1990\t7\t1\t4\t\n1991\t8\t2\t--\t\n"
                                  "1992\t--\t3\t6\t\n");
    EXPECT_TRUE(said(take_delivered_messages(), "n/a in row 4, column 5 is not a number"));

    // a substitution file turns n/a in column 5 into 0; an empty cell takes the empty value
    std::string subs = write("na.txt", "N/A=0\n");
    f = format({{14, "1"}, {7, "-1"}}, {"COL#5=" + subs});
    EXPECT_EQ(import(rows, 0, f), "Time\tgdp[north]\tpop[north]\tpop[south]\t\n1990\t7\t1\t4\t\n1991\t8\t2\t-1\t\n"
                                  "1992\t0\t3\t6\t\n");

    // computed times from 1990 by 0.5, names from a names file, one variable per column
    std::string columns = write("cols.txt", "a\tb\n1\t2\n3\t4\n");
    std::string names = write("names.txt", "COL1=first\n#2=second\n");
    f = format({{23, "2"}, {5, "1990"}, {6, "0.5"}, {24, "1"}, {25, "3"}, {4, names}, {8, "1"}, {22, "1"}, {10, "2"}, {11, "1"}});
    EXPECT_EQ(import(columns, 0, f, "", 1), "Time\tfirst\tsecond\t\n1990\t1\t2\t\n1990.5\t3\t4\t\n");
}

// A name whose element makes no name (a lone "_") names no variable: the import is refused
// with that error, as for any name that makes no variable (it crashed on the element).
TEST_F(SheetImport, AnElementThatMakesNoNameNamesNoVariable)
{
    std::string columns = write("cols.txt", "a\tb\n1\t2\n3\t4\n");
    std::string names = write("names.txt", "COL1=e[_]\n#2=second\n");
    std::string f = format({{23, "2"}, {5, "1990"}, {6, "0.5"}, {24, "1"}, {25, "3"}, {4, names}, {8, "1"}, {22, "1"}, {10, "2"}, {11, "1"}});
    take_delivered_messages();
    EXPECT_EQ(import(columns, 0, f, "", 1), "");
    EXPECT_TRUE(said(take_delivered_messages(), "No variable can be made of e[_]"));
    reset_message_counts();
}

// A range that a format file lets start before the sheet's first row or column, by rows
// and by columns, is cut to the sheet: the same values as without the range.
TEST_F(SheetImport, RangeStartingBeforeTheSheetIsCutToIt)
{
    std::string rows = write("rows.csv", "Time,,1990,1991\npop,north,1,2\npop,south,4,\n");
    const std::string by_rows = "Time\tpop[north]\tpop[south]\t\n1990\t1\t4\t\n1991\t2\t--\t\n";
    EXPECT_EQ(import(rows, 0, format({{14, "1"}, {22, "1"}, {8, "-2"}, {9, "-3"}, {10, "9"}, {11, "9"}})), by_rows);
    EXPECT_EQ(import(rows, 0, format({{14, "1"}})), by_rows);

    std::string columns = write("cols.txt", "Time\ta\tb\n1\t2\t3\n2\t4\t5\n");
    const std::string by_columns = "Time\ta\tb\t\n1\t2\t3\t\n2\t4\t5\t\n";
    EXPECT_EQ(import(columns, 0, format({{24, "1"}, {22, "1"}, {8, "-1"}, {9, "-4"}, {10, "9"}, {11, "9"}}), "", 1),
              by_columns);
    EXPECT_EQ(import(columns, 0, format({{24, "1"}}), "", 1), by_columns);
}

TEST_F(SheetImport, FormatFileLinesAndRoundTrip)
{
    std::string f = format({{12, "12,"}, {7, ""}, {2, "1,3-4"}}, {"ROW#2=x.txt"});
    tag_import_grid g;
    ASSERT_EQ(read_format_file(&g, f.c_str()), 1);
    EXPECT_EQ(g.time_index, 12) << "a trailing comma is read past";
    EXPECT_EQ(g.empty_value, missing_value);
    EXPECT_EQ(g.skip_rows, "1,3-4");
    EXPECT_EQ(g.substitutions, std::vector<std::string>{"ROW#2=x.txt"});
    std::string again = file("again.frm");
    ASSERT_EQ(write_format_file(&g, again.c_str()), 1);
    tag_import_grid h;
    ASSERT_EQ(read_format_file(&h, again.c_str()), 1);
    std::string twice = file("twice.frm");
    ASSERT_EQ(write_format_file(&h, twice.c_str()), 1);
    EXPECT_EQ(test_support::read_file(again), test_support::read_file(twice));
    EXPECT_EQ(apply_substitution_file(&h, "ROW#2=whatever", 1), 1);
    EXPECT_EQ(apply_substitution_file(&h, "ROW2=whatever", 1), 0);
    EXPECT_EQ(apply_substitution_file(&h, "COL#0=whatever", 1), 0);

    std::string names = write("n.txt", "ROW3=Sales\n#4=Costs\nnonsense\nx=y\n");
    g.names_file = names;
    take_delivered_messages();
    EXPECT_EQ(read_names_file(&g), 0);
    ASSERT_EQ(g.file_names.size(), 2u);
    EXPECT_EQ(g.file_names[0], (std::pair<std::string, int32_t>{"Sales", 2}));
    std::vector<tag_delivered_message> m = take_delivered_messages();
    EXPECT_TRUE(said(m, "The line nonsense of"));
    EXPECT_TRUE(said(m, "The line x=y of"));
    reset_message_counts();
}

// A WK1 file: the BOF record, then cell records (format byte, column, row, value).
std::string wk1(const std::vector<std::string> &records)
{
    std::string s = std::string("\x00\x00\x02\x00\x06\x04", 6);
    for (const std::string &r : records) s += r;
    return s + std::string("\x01\x00\x00\x00", 4);
}
std::string wk1_record(uint16_t type, uint16_t column, int16_t row, const std::string &value)
{
    std::string body = std::string(1, '\xFF');
    body.append(reinterpret_cast<const char *>(&column), 2);
    body.append(reinterpret_cast<const char *>(&row), 2);
    body += value;
    std::string r;
    uint16_t n = static_cast<uint16_t>(body.size());
    r.append(reinterpret_cast<const char *>(&type), 2);
    r.append(reinterpret_cast<const char *>(&n), 2);
    return r + body;
}
std::string f64(double v) { return std::string(reinterpret_cast<const char *>(&v), 8); }
std::string i16(int16_t v) { return std::string(reinterpret_cast<const char *>(&v), 2); }

TEST_F(SheetImport, Wk1Cells)
{
    std::string bytes = wk1({wk1_record(15, 0, 0, "'Time" + std::string(1, '\0')), wk1_record(13, 1, 0, i16(2000)),
                             wk1_record(14, 2, 0, f64(2001)), wk1_record(15, 0, 1, "'x" + std::string(1, '\0')),
                             wk1_record(13, 1, 1, i16(-5)), wk1_record(16, 2, 1, f64(7.5) + "formula"),
                             wk1_record(13, 2, 1, i16(9)),  // met twice: the later text stays
                             wk1_record(13, 3, -2, i16(1)),  // a negative row is passed over
                             wk1_record(15, 1, 2, "'" + std::string(3000, 'L'))});  // an overlong label, cut
    std::string path = write("s.wk1", bytes);
    EXPECT_EQ(import(path, 1), "Time\tx\t\n2000\t-5\t\n2001\t9\t\n");
    take_delivered_messages();

    std::string not_wk1 = bytes;
    not_wk1[5] = 5;
    int result = 0;
    files_test::loud boxes;
    EXPECT_EQ(import(write("bad.wk1", not_wk1), 1, "", "", 0, &result), "");
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(said(take_delivered_messages(), "is not a WK1 sheet"));
}

// A WK1 row is as wide as the sheet's widest, so a cell the row lacks takes the empty
// value; but only the cells a row has take memory: one far cell costs its own row alone.
TEST_F(SheetImport, Wk1RowsSpanTheSheetButHoldOnlyTheirCells)
{
    std::string bytes = wk1({wk1_record(15, 0, 0, "'Time" + std::string(1, '\0')), wk1_record(13, 1, 0, i16(2000)),
                             wk1_record(13, 2, 0, i16(2001)), wk1_record(15, 0, 1, "'x" + std::string(1, '\0')),
                             wk1_record(13, 1, 1, i16(5)), wk1_record(15, 4000, 3000, "'far" + std::string(1, '\0'))});
    std::string path = write("far.wk1", bytes);

    tag_import_grid g;
    ASSERT_EQ(read_sheet_grid(&g, 1, path.c_str(), nullptr), 1);
    ASSERT_EQ(g.rows.size(), 3001u);
    EXPECT_EQ(g.column_count, 4001);
    EXPECT_EQ(g.row_span, 4001);
    for (size_t r : {size_t{0}, size_t{1}, size_t{2}, size_t{3000}}) ASSERT_TRUE(g.rows[r]) << r;
    EXPECT_EQ(g.rows[1]->length.size(), 2u) << "no cell past the row's last";
    EXPECT_LE(g.rows[1]->length.capacity(), 8u) << "no room taken past it either";
    EXPECT_TRUE(g.rows[2]->length.empty());
    EXPECT_EQ(g.rows[3000]->read(4000), "far");

    // the Time row's times stop at its last number; x lacks 2001 and takes the empty value
    quiet_level_scope no_warnings{1};  // the rows between have no name, each a warning
    EXPECT_EQ(import(path, 1, format({{7, "-1"}})), "Time\tx\t\n2000\t5\t\n2001\t-1\t\n");
    take_delivered_messages();
    reset_message_counts();
}

TEST_F(SheetImport, WorkbookSheetNamesTheRun)
{
    const char *workbook = "<workbook><sheets><sheet name=\"Sales\" r:id=\"rId1\"/></sheets></workbook>";
    const char *rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const char *sheet = "<worksheet><dimension ref=\"A1:C2\"/><sheetData>"
                        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"A1\"><v>0</v></c></row>"
                        "</sheetData></worksheet>";
    (void)sheet;
    const char *sst = "<sst><si><t>Time</t></si><si><t>units sold</t></si></sst>";
    const char *cells = "<worksheet><dimension ref=\"A1:C2\"/><sheetData>"
                        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1</v></c><c r=\"C1\"><v>2</v></c></row>"
                        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>10</v></c><c r=\"C2\"><v>20</v></c></row>"
                        "</sheetData></worksheet>";
    std::string path = write("book.xlsx", zip_test::build({{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
                                                           {"xl/sharedStrings.xml", sst}, {"xl/worksheets/sheet1.xml", cells}}));
    std::string chosen;
    files_test::keep_directory here;
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    std::string written;
    int result = import_sheet_data(nullptr, 3, path.c_str(), &chosen, nullptr, nullptr, 1, 0, 0, nullptr, &written);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(chosen, "Sales");
    EXPECT_EQ(written, "Sales.ydfx") << "the caller learns the run the sheet named";
    std::string run = file("Sales.ydfx");
    ASSERT_TRUE(std::filesystem::exists(run)) << "the run is named after the sheet";
    EXPECT_EQ(table_of(run), "Time\tunits sold\t\n1\t10\t\n2\t20\t\n");
    std::string bytes = test_support::read_file(run);
    EXPECT_EQ(std::string(bytes.data() + 4, 24), "Sales from book.xlsx imp");
}

// Mutated format files, names files and sheets: messages or imports, never a crash.
TEST_F(SheetImport, MutatedInputs)
{
    std::string sheet_text = "Time,1,2\nx,a,1,2\n";
    std::string format_text = test_support::read_file(format({{14, "1"}, {2, "7"}, {7, "0"}}, {"COL#2=" + file("s.txt")}));
    write("s.txt", "a=b\n");
    std::string wk1_bytes = wk1({wk1_record(15, 0, 0, "'Time" + std::string(1, '\0')), wk1_record(14, 1, 0, f64(1)),
                                 wk1_record(15, 0, 1, "'x" + std::string(1, '\0')), wk1_record(14, 1, 1, f64(2))});
    const char junk[] = {'\0', '-', '9', '\n', '"'};
    for (size_t at = 0; at < format_text.size(); at++)
        for (char j : junk) {
            std::string f = format_text;
            f[at] = j;
            std::string fp = write("m.frm", f);
            import(write("m.csv", sheet_text), 0, fp);
        }
    for (size_t at = 0; at < sheet_text.size(); at++)
        for (char j : junk) {
            std::string t = sheet_text;
            t[at] = j;
            import(write("m.csv", t), 0);
        }
    for (size_t at = 0; at < wk1_bytes.size(); at++)
        for (char j : junk) {
            std::string b = wk1_bytes;
            b[at] = j;
            import(write("m.wk1", b), 1);
        }
    take_delivered_messages();
    reset_message_counts();
}

}  // namespace
