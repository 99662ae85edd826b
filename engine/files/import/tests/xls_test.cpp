// XLS workbooks written byte by byte: compound documents (master-table extension, "Book"
// streams, broken chains), BIFF8 globals and cells (SST split by CONTINUE with a width
// switch, RK, MULRK, LABELSST, FORMULA), a BIFF5 long LABEL, a BIFF2 stream, mutations.
#include <gtest/gtest.h>

#include <map>

#include "engine/files/import/tests/import_test_support.h"
#include "engine/files/import/workbook.h"
#include "engine/files/import/xls_reader.h"
#include "engine/runtime/message_tally.h"

using namespace import_test;

namespace {

// These three append the value's bytes as they lie in memory, so the records come out in the
// little-endian order BIFF uses only where the host is little-endian itself.
void put16(std::string &s, uint16_t v) { s.append(reinterpret_cast<const char *>(&v), 2); }
void put32(std::string &s, uint32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }
void put64(std::string &s, double v) { s.append(reinterpret_cast<const char *>(&v), 8); }
// Puts the four-byte header, type then body length, in front of the body. The length field has 16
// bits, so a body must stay below 65536 bytes or the next record would be looked for in the wrong
// place.
std::string record(uint16_t type, const std::string &body)
{
    std::string r;
    put16(r, type);
    put16(r, static_cast<uint16_t>(body.size()));
    return r + body;
}
std::string u16s(std::initializer_list<uint16_t> values)
{
    std::string s;
    for (uint16_t v : values) put16(s, v);
    return s;
}
// Builds the start shared by the cell records: row, column, then zeroed attributes. The BIFF5 and
// BIFF8 records here take 2 attribute bytes, the BIFF2 ones 3; a wrong count would shift the value
// behind them.
std::string cell(uint16_t row, uint16_t column, int attribute_bytes) { return u16s({row, column}) + std::string(attribute_bytes, '\0'); }

// A BIFF8 workbook stream: globals with three sheets (a chart, a hidden worksheet), an SST
// split by CONTINUE, and the cells of the sheet "Data".
std::string biff8_stream()
{
    // The counts are 3 uses and 2 distinct strings. The first string announces 5 characters and
    // flag 1, 16 bits each, but only "ab" fits before the record ends.
    std::string sst_body;
    put32(sst_body, 3);
    put32(sst_body, 2);
    put16(sst_body, 5);
    sst_body += '\x01';
    sst_body += std::string("a\0b\0", 4);  // two wide characters, then the record ends
    // A CONTINUE that splits a string starts with a new flag byte, here 0 for 8-bit characters, so
    // "ab" and "cde" join to "abcde". The zero needs the explicit length 1, and "cde" its own
    // literal, since c, d and e are hex digits that the \x escape would take in.
    std::string cont = std::string("\x00", 1) + "cde";  // the rest as 8-bit characters
    cont += u16s({2}) + std::string("\x00", 1) + "xy";

    std::string sheet;
    sheet += record(0x0809, u16s({0x0600, 0x0010, 0, 0, 0, 0, 0, 0}));
    std::string dims;
    // Both ends are given as first and last plus one: rows 0 and 4, columns 0 and 3, which the
    // test reads back as 4 rows and 3 columns.
    put32(dims, 0);
    put32(dims, 4);  // rows 0..3
    dims += u16s({0, 3, 0});
    sheet += record(0x0200, dims);
    std::string number = cell(0, 0, 2);
    put64(number, 1.5);
    sheet += record(0x0203, number);
    std::string again = cell(0, 0, 2);
    put64(again, 9);
    sheet += record(0x0203, again);  // a second record for A1: the first value stays
    std::string rk = cell(0, 1, 2);
    // The low two bits of an RK value are flags: 2 marks an integer, 1 a division by 100.
    // 0xFFFFFFFE has only the integer flag, and its upper 30 bits, read as signed, are -1.
    put32(rk, 0xFFFFFFFE);  // the integer -1
    sheet += record(0x027E, rk);
    // One MULRK fills A2 to C2: row 1 and first column 0, then a pair of attribute and RK value
    // for each cell, and the last column, 2, at the end.
    std::string mulrk = u16s({1, 0});
    mulrk += u16s({0}); put32(mulrk, (7u << 2) | 2);
    mulrk += u16s({0}); put32(mulrk, 0xFFFFFFFF);  // -0.01
    mulrk += u16s({0}); put32(mulrk, 0x3FF00000);  // 1.0 as a double
    mulrk += u16s({2});
    sheet += record(0x00BD, mulrk);
    std::string labelsst = cell(2, 0, 2);
    put32(labelsst, 0);
    sheet += record(0x00FD, labelsst);
    std::string label_far = cell(2, 1, 2);
    put32(label_far, 99);  // no such string
    sheet += record(0x00FD, label_far);
    std::string formula = cell(3, 0, 2);
    put64(formula, 3.25);
    formula += std::string(8, '\0');
    sheet += record(0x0006, formula);
    std::string text_result = cell(3, 1, 2);
    // A formula result whose top 16 bits are all ones is no number. The lowest byte then gives its
    // kind, and 0 means a text that would follow in a record of its own.
    uint64_t nan_bits = 0xFFFF000000000000ull;
    text_result.append(reinterpret_cast<const char *>(&nan_bits), 8);
    text_result += std::string(8, '\0');
    sheet += record(0x0006, text_result);
    // Row 200 lies beyond the four rows of the dimensions record; the test still expects 4 rows,
    // so this cell must not make the sheet grow.
    std::string outside = cell(200, 1, 2);
    put64(outside, 5);
    sheet += record(0x0203, outside);
    sheet += record(0x000A, "");

    // In a BIFF8 sheet entry the name follows a one-byte length and a flag byte, 0 for 8-bit
    // characters. Type 0 is a worksheet and 2 a chart; visibility 1 is hidden.
    auto boundsheet = [](uint32_t at, uint8_t visibility, uint8_t type, const std::string &name) {
        std::string b;
        put32(b, at);
        b += static_cast<char>(visibility);
        b += static_cast<char>(type);
        b += static_cast<char>(name.size());
        b += '\0';
        return record(0x0085, b + name);
    };
    // the globals' size is known before the offsets: the names have fixed lengths
    std::string globals_head = record(0x0809, u16s({0x0600, 0x0005, 0, 0, 0, 0, 0, 0}));
    std::string rest = record(0x00FC, sst_body) + record(0x003C, cont) + record(0x000A, "");
    // An entry's length doesn't depend on the offset in it, so entries with offset 0 serve to
    // measure: 20 bytes of head, 16 + 17 + 18 of entries and 36 of rest put the sheet at byte 107.
    size_t size = globals_head.size() + boundsheet(0, 0, 0, "Data").size() + boundsheet(0, 0, 2, "Chart").size() +
                  boundsheet(0, 1, 0, "Hidden").size() + rest.size();
    // All three entries point at the same cells; "Hidden" therefore has the contents of "Data",
    // and only type and visibility tell the sheets apart.
    return globals_head + boundsheet(static_cast<uint32_t>(size), 0, 0, "Data") +
           boundsheet(static_cast<uint32_t>(size), 0, 2, "Chart") + boundsheet(static_cast<uint32_t>(size), 1, 0, "Hidden") +
           rest + sheet;
}

// A compound document holding stream under the name; extension_copies > 0 lists the one
// SAT sector that many more times through a master-table extension sector. cycle makes the
// stream's chain point back at its first sector.
std::string compound(const std::string &stream, const char *name, int extension_copies = 0, bool cycle = false)
{
    // The header fills the first 512 bytes and sector 0 comes after it, so sector s starts at byte
    // 512 * (s + 1). The stream begins at sector 2, and an extension sector follows its last one.
    const uint32_t n = 512;
    size_t stream_sectors = (stream.size() + n - 1) / n;
    uint32_t ext_sector = static_cast<uint32_t>(2 + stream_sectors);
    size_t padding = extension_copies ? 150 : 0;  // sectors enough for the SAT count
    std::string sat;
    put32(sat, 0xFFFFFFFD);  // sector 0: the SAT
    put32(sat, 0xFFFFFFFE);  // sector 1: the directory, one sector
    // Entry 2 + i names the sector after stream sector i, or ends the chain. The 325 bytes of
    // biff8_stream fill one sector, so with cycle set sector 2 names itself.
    for (size_t i = 0; i < stream_sectors; i++)
        put32(sat, i + 1 < stream_sectors ? static_cast<uint32_t>(3 + i) : cycle ? 2u : 0xFFFFFFFEu);
    // Unused entries become -1, free sectors. One SAT sector has 128 entries, two of them taken
    // above, so a stream may have at most 126 sectors; resize would cut a longer chain.
    sat.resize(n, '\xFF');
    std::string header(n, '\0');
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(header.data(), signature, 8);
    header[28] = '\xFE';
    header[29] = '\xFF';
    // The sector size is stored as a power of two: 9 gives 512, and must agree with n.
    header[30] = 9;
    // The header itself has room for 109 SAT sector numbers, so 3 copies make 112 and force the
    // reader on to the extension sector. The padding keeps that count below the number of sectors
    // in the file.
    uint32_t n_sat = extension_copies ? 109 + static_cast<uint32_t>(extension_copies) : 1;
    memcpy(&header[44], &n_sat, 4);
    uint32_t one = 1;
    memcpy(&header[48], &one, 4);
    int32_t ext = extension_copies ? static_cast<int32_t>(ext_sector) : -2;
    memcpy(&header[68], &ext, 4);
    for (int i = 0; i < 109; i++) {
        int32_t v = extension_copies || i == 0 ? 0 : -1;
        memcpy(&header[76 + 4 * i], &v, 4);
    }
    // The single directory entry holds its name in 16-bit characters, the first sector at byte 116
    // and the size at byte 120. Its other fields stay zero, the name length and entry type among
    // them.
    std::string directory(n, '\0');
    for (size_t i = 0; name[i]; i++) directory[2 * i] = name[i];
    uint32_t start = 2, size = static_cast<uint32_t>(stream.size());
    memcpy(&directory[116], &start, 4);
    memcpy(&directory[120], &size, 4);
    std::string body = stream;
    body.resize(stream_sectors * n, '\0');
    std::string file = header + sat + directory + body;
    if (extension_copies) {
        std::string e;
        for (int i = 0; i < extension_copies; i++) put32(e, 0);
        // The last four bytes of an extension sector name the next one; -2 ends the list. The
        // slots between the copies and that link are -1, unused.
        e.resize(n - 4, '\xFF');
        put32(e, 0xFFFFFFFE);
        file += e;
        file += std::string(padding * n, '\0');
    }
    return file;
}

// Each open overwrites the same book.xls. The result is null when the workbook is refused;
// otherwise the test must pass it to free_workbook.
class Xls : public ImportTest {
protected:
    tag_workbook *open(const std::string &bytes)
    {
        std::string path = file("book.xls");
        test_support::write_file(path, bytes);
        return open_workbook_file(path.c_str());
    }
};

// The same stream must read alike under both stream names, with the SAT listed in the header alone
// and also through an extension sector.
TEST_F(Xls, Biff8CellsAndGlobals)
{
    for (int copies : {0, 3})
        for (const char *name : {"Workbook", "Book"}) {
            SCOPED_TRACE(testing::Message() << name << " extension copies " << copies);
            tag_workbook *wb = open(compound(biff8_stream(), name, copies));
            ASSERT_NE(wb, nullptr);
            ASSERT_EQ(wb->sheets.size(), 2u) << "the chart is no sheet; the hidden worksheet is";
            EXPECT_EQ(wb->sheets[1].name, "Hidden");
            EXPECT_EQ(wb->shared_strings, (std::vector<std::string>{"abcde", "xy"}));
            tag_sheet_data *numbers = read_workbook_sheet(wb, &wb->sheets[0], false);
            ASSERT_NE(numbers, nullptr);
            EXPECT_EQ(numbers->n_rows, 4u);
            EXPECT_EQ(numbers->n_columns, 3u);
            EXPECT_EQ(numbers->number(0, 0), 1.5) << "the first record of a cell stays";
            EXPECT_EQ(numbers->number(0, 1), -1);
            EXPECT_EQ(numbers->number(1, 0), 7);
            EXPECT_DOUBLE_EQ(numbers->number(1, 1), -0.01);
            EXPECT_EQ(numbers->number(1, 2), 1);
            EXPECT_EQ(numbers->number(3, 0), 3.25);
            EXPECT_EQ(numbers->number(3, 1), missing_value) << "a text formula result";
            // The same sheet read as texts: a number comes as its written form, "3.25", and string
            // index 99 of a table of two leaves the cell null.
            tag_sheet_data *texts = read_workbook_sheet(wb, &wb->sheets[0], true);
            ASSERT_NE(texts, nullptr);
            EXPECT_EQ(*texts->text(2, 0), "abcde");
            EXPECT_EQ(texts->text(2, 1), nullptr);
            EXPECT_EQ(*texts->text(3, 0), "3.25");
            free_workbook(wb);
        }
}

TEST_F(Xls, Biff5LongLabelAndBiff2Stream)
{
    // 300 is more than one byte can count, so a length read from 8 bits would stop early; the
    // closing z shows that the very end arrived.
    std::string long_text(300, 'q');
    long_text[299] = 'z';
    std::string stream = record(0x0809, u16s({0x0500, 0x0005, 0, 0}));
    std::string sheet = record(0x0809, u16s({0x0500, 0x0010, 0, 0})) + record(0x0200, u16s({0, 1, 0, 1, 0})) +
                        record(0x0204, cell(0, 0, 2) + u16s({300}) + long_text) + record(0x000A, "");
    std::string name = "S1";
    std::string bs;
    uint32_t at = 0;
    put32(bs, at);
    bs += std::string("\0\0", 2);
    bs += static_cast<char>(name.size());
    bs += name;
    size_t globals = stream.size() + record(0x0085, bs).size() + record(0x000A, "").size();
    at = static_cast<uint32_t>(globals);
    // The offset is written into the entry once the size of the globals is known; overwriting four
    // bytes in place leaves that size as it was.
    memcpy(bs.data(), &at, 4);
    stream += record(0x0085, bs) + record(0x000A, "") + sheet;
    tag_workbook *wb = open(compound(stream, "Book"));
    ASSERT_NE(wb, nullptr);
    tag_sheet_data *t = read_workbook_sheet(wb, &wb->sheets[0], true);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->text(0, 0), nullptr);
    EXPECT_EQ(*t->text(0, 0), long_text) << "a LABEL of 300 characters is read whole";
    free_workbook(wb);

    std::string number;
    put64(number, 2.5);
    // A BIFF2 file is one bare sheet stream with no compound document or sheet entries around it,
    // yet it must show up as sheet 0. Its LABEL has a one-byte length, kept in its own literal
    // because a, b and c are hex digits too.
    std::string biff2 = record(0x0009, u16s({2, 0x0010})) + record(0x0000, u16s({0, 2, 0, 2})) +
                        record(0x0002, cell(0, 0, 3) + u16s({12})) + record(0x0003, cell(1, 1, 3) + number) +
                        record(0x0004, cell(1, 0, 3) + std::string("\x03", 1) + "abc") + record(0x000A, "");
    wb = open(biff2);
    ASSERT_NE(wb, nullptr);
    tag_sheet_data *n = read_workbook_sheet(wb, &wb->sheets[0], false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->number(0, 0), 12);
    EXPECT_EQ(n->number(1, 1), 2.5);
    EXPECT_EQ(n->number(1, 0), missing_value);
    tag_sheet_data *s = read_workbook_sheet(wb, &wb->sheets[0], true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s->text(1, 0), "abc");
    free_workbook(wb);
}

TEST_F(Xls, BrokenDocumentsAreRefused)
{
    files_test::loud boxes;
    std::string bad_order = compound(biff8_stream(), "Workbook");
    bad_order[28] = 0;
    std::string big_sector = compound(biff8_stream(), "Workbook");
    big_sector[30] = 12;
    // Unlike a BIFF2 stream, a BIFF5 one outside a compound document is refused.
    std::string biff5_plain = record(0x0809, u16s({0x0500, 0x0010}));
    struct row {
        int id;
        std::string bytes;
        const char *message;
    } const rows[] = {
        {1, compound(biff8_stream(), "Workbook", 0, true), "its workbook stream is damaged (chain)"},
        {2, compound(biff8_stream(), "Other"), "no workbook"},
        {3, bad_order, "its byte order mark is wrong: it is no workbook of the older binary kind (endian)"},
        {4, big_sector, "its storage uses a sector size that cannot be read (sector size)"},
        {5, biff5_plain, "is not a workbook"},
    };
    for (const row &r : rows) {
        // Drops what earlier rows left, so that a message can only satisfy the row that caused it.
        take_delivered_messages();
        EXPECT_EQ(open(r.bytes), nullptr) << "row " << r.id;
        EXPECT_TRUE(said(take_delivered_messages(), r.message)) << "row " << r.id;
    }
}

// The sheet import takes formula results that are no numbers, and bad string indexes, as
// texts of their own.
TEST_F(Xls, FormulaResultsForTheSheetImport)
{
    auto formula = [](uint16_t column, std::string result) {
        return record(0x0006, cell(0, column, 2) + result + std::string(6, '\0'));
    };
    // Byte 0 is the kind of result, 1 for a truth value that byte 2 holds; the two FF bytes at the
    // end mark it as no number.
    std::string truth = std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8);
    std::string falsity = std::string("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8);
    std::string text = std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
    std::string label_far = cell(0, 4, 2);
    put32(label_far, 99);
    // The STRING record has to come straight after the formula in column 2, whose text "ok" it
    // carries. There is no SST, so index 99 in column 4 cannot be found.
    std::string cells = record(0x0809, u16s({0x0600, 0x0010, 0, 0, 0, 0, 0, 0})) +
                        record(0x0200, std::string("\0\0\0\0\x01\0\0\0", 8) + u16s({0, 5, 0})) +
                        formula(0, truth) + formula(1, falsity) + formula(2, text) +
                        record(0x0207, u16s({2}) + std::string("\x00", 1) + "ok") + record(0x00FD, label_far) +
                        record(0x000A, "");
    std::string globals = record(0x0809, u16s({0x0600, 0x0005, 0, 0, 0, 0, 0, 0}));
    std::string bs;
    put32(bs, 0);
    bs += std::string("\0\0\x01\0S", 5);
    std::string tail = record(0x000A, "");
    uint32_t at = static_cast<uint32_t>(globals.size() + record(0x0085, bs).size() + tail.size());
    memcpy(bs.data(), &at, 4);
    tag_workbook *wb = open(compound(globals + record(0x0085, bs) + tail + cells, "Workbook"));
    ASSERT_NE(wb, nullptr);
    std::map<uint64_t, std::string> got;
    // With a function given, the cells go to it as they are read. One row is enough to key them by
    // column. Here the bad index gives "error", where a plain read as texts leaves the cell null;
    // column 3 has no record and must not appear.
    ASSERT_NE(read_workbook_sheet(wb, &wb->sheets[0], true,
                                  [&](uint64_t, uint64_t c, std::string_view t, bool) { got[c] = std::string(t); }),
              nullptr);
    EXPECT_EQ(got, (std::map<uint64_t, std::string>{{0, "1"}, {1, "0"}, {2, "ok"}, {4, "error"}}));
    free_workbook(wb);
}

TEST_F(Xls, RkNumbers)
{
    // The last digit shows the flags at work: 0x3FF00000 is the upper part of the double 1.0, and
    // with bit 0 set it becomes 0.01.
    struct row {
        uint32_t rk;
        double value;
    } const rows[] = {{0xFFFFFFFE, -1}, {0xFFFFFFFF, -0.01}, {0x3FF00000, 1}, {0x3FF00001, 0.01}, {(123u << 2) | 2, 123}};
    for (const row &r : rows) EXPECT_DOUBLE_EQ(decode_rk_number(r.rk), r.value) << std::hex << r.rk;
}

TEST_F(Xls, MutatedBytes)
{
    std::string number;
    put64(number, 2.5);
    std::string biff2 = record(0x0009, u16s({2, 0x0010})) + record(0x0000, u16s({0, 2, 0, 2})) +
                        record(0x0002, cell(0, 0, 3) + u16s({12})) + record(0x0003, cell(1, 1, 3) + number) +
                        record(0x0004, cell(1, 0, 3) + std::string("\x03", 1) + "abc") + record(0x000A, "");
    for (size_t at = 0; at < biff2.size(); at++)
        for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x7F}}) {
            std::string bytes = biff2;
            bytes[at] = static_cast<char>(value);
            tag_workbook *wb = open(bytes);
            // A refusal is as good a result as a workbook; the calls only have to return.
            if (!wb) continue;
            read_workbook_sheet(wb, &wb->sheets[0], false);
            read_workbook_sheet(wb, &wb->sheets[0], true);
            free_workbook(wb);
        }
    std::string good = compound(biff8_stream(), "Workbook");
    // Single steps cover the first 80 bytes, then those of 13 run from 80 and land on 522. From
    // there to 1699 each byte is tried again: SAT, directory, the globals and the start of the
    // sheet.
    for (size_t at = 0; at < good.size(); at += at < 80 || (at >= 512 && at < 1700) ? 1 : 13)
        for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x7F}}) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(value);
            if (tag_workbook *wb = open(bytes)) import_test::read_every_sheet_and_free(wb);
        }
    take_delivered_messages();
    reset_message_counts();
}

}  // namespace
