// XLSX workbooks written byte by byte: the container (stored and deflated members, a long
// comment), the workbook parts (rich-text shared strings, absolute relationship targets,
// defined names), worksheet cells in both table forms, and hostile files.
#include <gtest/gtest.h>

#include <fcntl.h>

#include "engine/files/import/tests/import_test_support.h"
#include "engine/files/import/tests/zip_builder.h"
#include "engine/files/import/workbook.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"

using namespace import_test;

namespace {

// The defined names cover a quoted sheet name with an area, a single cell, and a range without
// dollar signs. SheetsCellsAndNames checks each against a known result.
const char *workbook_xml =
    "<?xml version=\"1.0\"?><workbook xmlns:r=\"r\"><sheets>"
    "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
    "<definedNames><definedName name=\"prices\">'My data'!$C$3:$E$10</definedName>"
    "<definedName name=\"one\">Sheet1!$A$1</definedName><definedName name=\"loose\">Sheet1!A1:B2</definedName>"
    "</definedNames></workbook>";
// The first target is relative to the xl folder and the second starts at the container's root.
// Both must lead to a worksheet member, so the two spellings stay different on purpose.
const char *rels_xml =
    "<Relationships><Relationship Id=\"rId1\" Type=\"ws\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"ws\" Target=\"/xl/worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"s\" Target=\"sharedStrings.xml\"/></Relationships>";
// Index 0 is plain, index 1 is split over two runs that must join to "rich", and index 2 carries
// an entity. The sheets refer to these texts by position, so a new text belongs at the end.
const char *sst_xml =
    "<sst count=\"3\"><si><t>north</t></si><si><r><t>ri</t></r><r><rPr/><t>ch</t></r></si>"
    "<si><t>A &amp; B</t></si></sst>";
// Each cell stands for one case: C1 has a style but no value, A2 a formula with its cached result,
// B2 an empty value element. Row 3 closes itself, and row 4 lists C4 before A4 with string index
// 7, beyond the three shared texts.
const char *sheet1_xml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet><sheetPr/><dimension ref=\"A1:C4\"/><sheetViews><sheetView/></sheetViews><sheetData>\n"
    "<row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"3\"/></row>\n"
    "<row r=\"2\"><c r=\"A2\"><f>1+2</f><v>3</v></c><c r=\"B2\"><v /></c><c r=\"C2\"><v>2.5</v></c></row>\n"
    "<row r=\"3\"/>\n"
    "<row r=\"4\"><c r=\"C4\" t=\"s\"><v>7</v></c><c r=\"A4\" t=\"s\"><v>2</v></c></row>\n"
    "</sheetData></worksheet>";
// no XML declaration, a one-cell dimension
const char *sheet2_xml =
    "<worksheet><dimension ref=\"B2\"/><sheetData><row r=\"2\"><c r=\"B2\"><v>42</v></c></row></sheetData></worksheet>";

// Tests replace parts by position: index 3 is the shared-string table and index 4 is sheet1.xml.
// Reordering this list would make them overwrite the wrong part. The workbook member is spelled
// with capitals, so opening it also depends on names being matched without regard to case.
std::vector<zip_test::member> good_members(bool deflate)
{
    // sheet2 first: the relationships, not the directory, give the sheet order
    return {{"xl/worksheets/sheet2.xml", sheet2_xml, deflate}, {"XL/Workbook.xml", workbook_xml, deflate},
            {"xl/_rels/workbook.xml.rels", rels_xml, deflate}, {"xl/sharedStrings.xml", sst_xml, deflate},
            {"xl/worksheets/sheet1.xml", sheet1_xml, deflate}};
}

class Xlsx : public ImportTest {
protected:
    // Puts the bytes on disk and opens them through the public entry point, so a test covers file
    // access as well as parsing. Null means the workbook was refused; otherwise the caller ends
    // with free_workbook.
    tag_workbook *open(const std::string &bytes)
    {
        // Each call within a test uses the same file name, so a later workbook replaces the
        // earlier one on disk.
        std::string path = file("book.xlsx");
        test_support::write_file(path, bytes);
        return open_workbook_file(path.c_str());
    }
};

TEST_F(Xlsx, SheetsCellsAndNames)
{
    // Four containers are read, with stored or deflated members and with or without a comment. The
    // 2000-byte comment moves the end record away from the end of the file, so a reader that looks
    // only at the last 22 bytes would miss it.
    for (bool deflate : {true, false})
        for (size_t comment : {size_t{0}, size_t{2000}}) {
            SCOPED_TRACE(testing::Message() << "deflate " << deflate << " comment " << comment);
            tag_workbook *wb = open(zip_test::build(good_members(deflate), std::string(comment, 'c')));
            ASSERT_NE(wb, nullptr);
            ASSERT_EQ(wb->sheets.size(), 2u);
            EXPECT_EQ(wb->sheets[0].name, "Data");
            EXPECT_EQ(wb->shared_strings, (std::vector<std::string>{"north", "rich", "A & B"}));

            tag_sheet_data *numbers = read_workbook_sheet(wb, &wb->sheets[0], false);
            ASSERT_NE(numbers, nullptr);
            // The size comes out as the dimension A1:C4 gives it, four rows by three columns,
            // although row 3 has no cells.
            EXPECT_EQ(numbers->n_rows, 4u);
            EXPECT_EQ(numbers->n_columns, 3u);
            // Row and column are zero-based here, so number(1, 0) is cell A2.
            EXPECT_EQ(numbers->number(1, 0), 3) << "a formula's cached value";
            EXPECT_EQ(numbers->number(1, 2), 2.5);
            EXPECT_EQ(numbers->number(1, 1), missing_value) << "an empty value element";
            EXPECT_EQ(numbers->number(0, 2), missing_value) << "a styled empty cell";
            EXPECT_NE(numbers->rows[2], nullptr) << "a self-closing row still makes its row";
            EXPECT_EQ(numbers->number(3, 0), missing_value) << "a text in number form";

            tag_sheet_data *texts = read_workbook_sheet(wb, &wb->sheets[0], true);
            ASSERT_NE(texts, nullptr);
            // text() gives a pointer that is null for a cell without text, so cells whose presence
            // is in doubt are checked for null before they are dereferenced.
            EXPECT_EQ(*texts->text(0, 0), "north");
            EXPECT_EQ(*texts->text(0, 1), "rich") << "rich text gives its runs' text";
            EXPECT_EQ(*texts->text(3, 0), "A & B");
            ASSERT_NE(texts->text(3, 2), nullptr);
            // C4 asks for shared text 7 of three. The cell still exists and holds an empty text,
            // unlike C1, which yields null in the expectation below.
            EXPECT_EQ(*texts->text(3, 2), "") << "a string index beyond the table";
            EXPECT_EQ(texts->text(0, 2), nullptr);
            // In text form a numeric cell gives its value as text, so the cached 3 of the formula
            // reads as "3".
            EXPECT_EQ(*texts->text(1, 0), "3");

            tag_sheet_data *single = read_workbook_sheet(wb, &wb->sheets[1], false);
            ASSERT_NE(single, nullptr) << "a sheet without declaration, found by an absolute target";
            // The dimension B2 names one cell, so the value is checked in single_value and not
            // through number(row, column).
            EXPECT_TRUE(single->single_cell);
            EXPECT_EQ(single->single_value, 42);

            ASSERT_EQ(wb->names.size(), 3u);
            // The expected order is loose, one, prices, while the workbook part lists prices, one,
            // loose. Code that picks a name by position must not assume the order of the file.
            const tag_defined_name &loose = wb->names[0], &one = wb->names[1], &prices = wb->names[2];
            EXPECT_EQ(prices.sheet, "My data");
            // Rows and columns are stored zero-based with both ends included: $C$3:$E$10 becomes
            // rows 2 to 9 and columns 2 to 4.
            EXPECT_EQ(std::vector<int64_t>({prices.first_row, prices.last_row, prices.first_column, prices.last_column}),
                      std::vector<int64_t>({2, 9, 2, 4}));
            // A single cell has equal first and last positions, so $A$1 gives four zeros.
            EXPECT_EQ(std::vector<int64_t>({one.first_row, one.last_row, one.first_column, one.last_column}),
                      std::vector<int64_t>({0, 0, 0, 0}));
            // Without dollar signs the range is not taken as an area. Had A1:B2 been read, the
            // last row and last column would be 1 instead of 0.
            EXPECT_EQ(std::vector<int64_t>({loose.first_row, loose.last_row, loose.first_column, loose.last_column}),
                      std::vector<int64_t>({0, 0, 0, 0}));
            free_workbook(wb);
        }
}

// Each sheet is read from the member its own relationship names, whatever the order of the
// ids; quotes in a cell's text are part of it.
TEST_F(Xlsx, SheetsByTheirOwnRelationship)
{
    // First points to rId2 and Second to rId1, so pairing sheets with members by position or by
    // sorted id would swap the two texts.
    const char *workbook = "<workbook><sheets><sheet name=\"First\" r:id=\"rId2\"/><sheet name=\"Second\" r:id=\"rId1\"/>"
                           "</sheets></workbook>";
    const char *rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>";
    // The text goes into the XML as given, so a caller escapes whatever markup would misread. The
    // type "str" keeps the text in the cell, and no shared-string part is needed.
    auto sheet = [](const char *text) {
        return std::string("<worksheet><dimension ref=\"A1:A2\"/><sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>") + text +
               "</v></c></row></sheetData></worksheet>";
    };
    tag_workbook *wb = open(zip_test::build({{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
                                              {"xl/worksheets/sheet1.xml", sheet("one")},
                                              {"xl/worksheets/sheet2.xml", sheet("say &quot;two&quot; \"now\"")}}));
    ASSERT_NE(wb, nullptr);
    tag_sheet_data *first = read_workbook_sheet(wb, &wb->sheets[0], true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->text(0, 0), nullptr);
    // Escaped and bare quotes must both arrive as plain quote characters, which shows that a quote
    // in element text does not end the value.
    EXPECT_EQ(*first->text(0, 0), "say \"two\" \"now\"");
    tag_sheet_data *second = read_workbook_sheet(wb, &wb->sheets[1], true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second->text(0, 0), "one");
    free_workbook(wb);
}

TEST_F(Xlsx, SheetChoice)
{
    // A name matches without regard to case, and a number counts sheets from 1. With two sheets, 0
    // and 3 are just outside the range at either end, and an empty name leaves the choice open, so
    // the message has to list the sheets.
    struct row {
        int id;
        const char *name;
        const char *chosen;   // null: refused
        const char *message;  // in the refusal
    } const rows[] = {
        {1, "data", "Data", nullptr},
        {2, "2", "Other", nullptr},
        {3, "0", nullptr, "There is no sheet 0"},
        {4, "3", nullptr, "There is no sheet 3"},
        {5, "", nullptr, "name the one to read: Data, Other"},
    };
    // the command line sets the message style flag of the toolkit GUI too: without windows
    // the sheets are named either way
    const uint8_t saved_style = session_preferences().toolkit_gui;
    for (uint8_t style : {0, 1})
        for (const row &r : rows) {
            set_preference(&tag_engine_preferences::toolkit_gui, style);
            tag_workbook *wb = open(zip_test::build(good_members(true)));
            ASSERT_NE(wb, nullptr);
            std::string name = r.name;
            // Drops whatever was said while opening, so the check below sees only the messages of
            // the selection.
            take_delivered_messages();
            tag_workbook *kept = select_workbook_sheet(wb, &name);
            // The preference goes back before the results are checked, because a failing ASSERT_EQ
            // leaves the test at once and would otherwise hand the changed style to later tests.
            set_preference(&tag_engine_preferences::toolkit_gui, saved_style);
            if (r.chosen) {
                // A successful choice returns the same workbook and rewrites name to the sheet's
                // own spelling: "data" becomes "Data" and "2" becomes "Other".
                ASSERT_EQ(kept, wb) << "row " << r.id;
                EXPECT_EQ(name, r.chosen) << "row " << r.id;
                free_workbook(wb);
            } else {
                EXPECT_EQ(kept, nullptr) << "row " << r.id;
                EXPECT_TRUE(said(take_delivered_messages(), r.message)) << "row " << r.id << " style " << int(style);
            }
        }
}

// Texts stored in the cells themselves, as several spreadsheet libraries write them, beside
// an empty shared-string table: plain, rich runs (phonetic hints and run properties are no
// text), kept blanks and entities, in text and in number form.
// A sheet that claims 16,000 columns but fills one cell in each of its rows holds those
// cells, not the width: each row's storage ends at its last cell, in both table forms.
TEST_F(Xlsx, WideSheetRowsHoldOnlyTheirCells)
{
    // WQJ is column 16000: W, Q and J are 23, 17 and 10, and 23 * 676 + 17 * 26 + 10 = 16000. Its
    // zero-based index is therefore 15999.
    std::string sheet = "<worksheet><dimension ref=\"A1:WQJ3\"/><sheetData>"
                        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>3</v></c></row>"
                        "<row r=\"2\"/>"
                        "<row r=\"3\"><c r=\"WQJ3\"><v>9</v></c></row></sheetData></worksheet>";
    std::vector<zip_test::member> members = good_members(true);
    // Index 4 is sheet1.xml, which the workbook lists as its first sheet.
    members[4].data = sheet;
    tag_workbook *wb = open(zip_test::build(members));
    ASSERT_NE(wb, nullptr);
    for (bool text_cells : {false, true}) {
        SCOPED_TRACE(text_cells);
        tag_sheet_data *t = read_workbook_sheet(wb, &wb->sheets[0], text_cells);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->n_columns, 16000u);
        // Measures the storage of a row directly, since text() and number() give the same answer
        // for a gap and for a column past the end of the row.
        auto cells = [&](size_t r) { return text_cells ? t->rows[r]->texts.size() : t->rows[r]->numbers.size(); };
        ASSERT_TRUE(t->rows[0] && t->rows[1] && t->rows[2]);
        // The last cell of row 1 is C1, so three places are kept, including the gap at B1.
        EXPECT_EQ(cells(0), 3u);
        // A row without cells has a row object but no storage, so its pointer can be used while
        // its vectors are empty.
        EXPECT_EQ(cells(1), 0u);
        // One cell in the last column makes this row hold the full width, because places are
        // counted up to the last cell and not by filled cells.
        EXPECT_EQ(cells(2), 16000u);
        if (text_cells) {
            EXPECT_EQ(*t->text(0, 2), "3");
            EXPECT_EQ(t->text(0, 1), nullptr);
            // Column 500 lies inside the sheet's dimension but past the stored cells of the row.
            // The accessor must check the length of the row, not n_columns.
            EXPECT_EQ(t->text(0, 500), nullptr);
            EXPECT_EQ(*t->text(2, 15999), "9");
        } else {
            EXPECT_EQ(t->number(0, 2), 3);
            EXPECT_EQ(t->number(0, 1), missing_value);
            // The same rule in number form: row 2 stores nothing, so each column of it reads as
            // missing.
            EXPECT_EQ(t->number(1, 7), missing_value);
            EXPECT_EQ(t->number(2, 15999), 9);
        }
    }
    free_workbook(wb);
}

TEST_F(Xlsx, InlineStrings)
{
    // B1 mixes line breaks between elements, run properties and a phonetic hint with its runs;
    // only "ri" and "ch" may count. C1 has blanks at both ends that must survive, and D1 holds a
    // number written as text.
    const char *sheet =
        "<worksheet><dimension ref=\"A1:D2\"/><sheetData>\n"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Time</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\">\n  <is>\n    <r><rPr><b/><sz val=\"11\"/></rPr><t>ri</t></r><r><t>ch</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>hint</t></rPh>\n  </is>\n</c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a &amp; b </t></is></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>2.5</t></is></c></row>\n"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is/></c><c r=\"B2\" t=\"n\"><v>7</v></c></row>\n"
        "</sheetData></worksheet>";
    std::vector<zip_test::member> members = good_members(true);
    // Inline texts do not use the shared table, so a table with no entries must still let the
    // workbook open.
    members[3].data = "<sst count=\"0\" uniqueCount=\"0\"/>";
    members[4].data = sheet;
    tag_workbook *wb = open(zip_test::build(members));
    ASSERT_NE(wb, nullptr) << "an empty shared-string table";
    tag_sheet_data *texts = read_workbook_sheet(wb, &wb->sheets[0], true);
    ASSERT_NE(texts, nullptr);
    // Turns a missing cell into a visible "(none)", so a failed expectation prints a difference
    // instead of dereferencing null.
    auto text = [&](uint64_t r, uint64_t c) { return texts->text(r, c) ? *texts->text(r, c) : std::string("(none)"); };
    EXPECT_EQ(text(0, 0), "Time");
    EXPECT_EQ(text(0, 1), "rich");
    EXPECT_EQ(text(0, 2), " a & b ");
    EXPECT_EQ(text(0, 3), "2.5");
    EXPECT_EQ(text(1, 1), "7");
    tag_sheet_data *numbers = read_workbook_sheet(wb, &wb->sheets[0], false);
    ASSERT_NE(numbers, nullptr);
    // The same cell gives the text "2.5" in text form and the number 2.5 in number form, whereas
    // "Time" has no numeric reading and becomes missing.
    EXPECT_EQ(numbers->number(0, 3), 2.5) << "an inline text that reads as a number";
    EXPECT_EQ(numbers->number(0, 0), missing_value);
    free_workbook(wb);

    // an inline text cut short is refused cleanly
    members[4].data = "<worksheet><dimension ref=\"A1:A1\"/><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x";
    // The workbook still opens, because the cut lies inside a worksheet part and shows only when
    // that sheet is read.
    wb = open(zip_test::build(members));
    ASSERT_NE(wb, nullptr);
    take_delivered_messages();
    EXPECT_EQ(read_workbook_sheet(wb, &wb->sheets[0], true), nullptr);
    EXPECT_TRUE(said(take_delivered_messages(), "inline text"));
    free_workbook(wb);
}

TEST_F(Xlsx, HostileWorkbooksAreRefused)
{
    std::vector<zip_test::member> not_sst = good_members(true);
    // Well-formed XML with the wrong root element: the part is present and readable but is no
    // string table.
    not_sst[3].data = "<strings/>";
    std::vector<zip_test::member> huge = good_members(true);
    // XFD1048576 is column 16384 of row 1048576, about 17 thousand million cells. The dimension
    // alone must cause the refusal, before storage for such a table is asked for.
    huge[4].data = "<worksheet><dimension ref=\"A1:XFD1048576\"/><sheetData/></worksheet>";
    std::vector<zip_test::member> quoted = good_members(true);
    // The cell reference stands in single quotes. The reader is expected to refuse it as damaged
    // and not to guess at the position.
    quoted[4].data = "<worksheet><dimension ref=\"A1:B2\"/><sheetData><row r=\"1\"><c r='A1'><v>1</v></c></row></sheetData></worksheet>";
    std::vector<zip_test::member> outside = good_members(true);
    // The dimension ends at row 2 but the data name row 3, which would index past the rows the
    // table was sized for.
    outside[4].data = "<worksheet><dimension ref=\"A1:B2\"/><sheetData><row r=\"3\"></row></sheetData></worksheet>";

    // A deflated run of zeros whose directory claims a far larger size: a bomb.
    std::string bomb = zip_test::build(good_members(true));
    {
        // One mebibyte of zeros deflates to a very small body, so the file stays short while the
        // declared size is huge.
        std::string zeros(1 << 20, '\0');
        std::vector<zip_test::member> m = good_members(true);
        m[4].data = zeros;
        bomb = zip_test::build(m);
        // The directory lists members in the order they were given, so the last central signature
        // belongs to sheet1.xml, the sheet that the loop below reads.
        size_t central = bomb.rfind(std::string("\x50\x4b\x01\x02", 4));
        uint32_t claimed = 0xFFFFFFF0u;
        // Only the directory's uncompressed size changes, to 4,294,967,280 bytes. The local header
        // and the deflated body keep their true values.
        memcpy(&bomb[central + zip_central_uncompressed], &claimed, 4);
    }
    // The field opens separates the two stages of refusal: false means open_workbook_file gives
    // null, true means the workbook opens and reading its first sheet fails.
    struct row {
        int id;
        std::string bytes;
        bool opens;
        const char *message;
    } const rows[] = {
        {1, zip_test::build(not_sst), false, "its table of shared texts cannot be read (sst)"},
        {2, zip_test::build(good_members(true), "", true), false, "its table of shared texts cannot be read (sst)"},
        {3, zip_test::build(huge), true, "Dimensions too large"},
        {4, zip_test::build(quoted), true, "the sheet's data are damaged or end too early (ECD5)"},
        {5, zip_test::build(outside), true, "a row lies outside the dimensions the sheet gives (ECD4)"},
        {6, bomb, true, "the sheet's part cannot be read from the file (ECSL1)"},
        {7, "PK\x03\x04 not a container", false, "no directory was found at its end: the file is damaged or of another kind (nodir)"},
    };
    files_test::loud boxes;
    for (const row &r : rows) {
        // Messages are cleared before the opening, so the final check accepts one from either
        // stage but none left over from the row before.
        take_delivered_messages();
        tag_workbook *wb = open(r.bytes);
        EXPECT_EQ(wb != nullptr, r.opens) << "row " << r.id;
        if (wb) {
            EXPECT_EQ(read_workbook_sheet(wb, &wb->sheets[0], false), nullptr) << "row " << r.id;
            free_workbook(wb);
        }
        EXPECT_TRUE(said(take_delivered_messages(), r.message)) << "row " << r.id;
    }
}

// Every byte of a good workbook changed in turn: clean refusals or reads, never a crash,
// a hang or an allocation beyond the limits.
TEST_F(Xlsx, MutatedBytes)
{
    std::string good = zip_test::build(good_members(true));
    std::string stored = zip_test::build(good_members(false));
    // The first 100 and the last 300 bytes are tried one by one, since headers and the directory
    // end lie there; between them every ninth byte is taken to limit the running time. The stored
    // workbook exposes the XML itself to the changes, the deflated one the compressed streams.
    for (const std::string *base : {&good, &stored})
        for (size_t at = 0; at < base->size(); at += at < 100 || at + 300 > base->size() ? 1 : 9)
            for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}}) {
                std::string bytes = *base;
                bytes[at] = static_cast<char>(value);
                // A changed workbook may still open, and then each sheet is read too, since damage
                // inside a sheet shows only at that point. The helper also frees the workbook.
                if (tag_workbook *wb = open(bytes)) import_test::read_every_sheet_and_free(wb);
            }
    // The many refusals leave messages and counts behind. Both are cleared so that later tests
    // start from nothing.
    take_delivered_messages();
    reset_message_counts();
}

}  // namespace
