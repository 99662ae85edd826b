/*
 * Checks a writer of delimited text tables by comparing whole output files with literal text, so
 * separators, quoting and blank fields all count. A helper opens a temporary file, the case sends
 * fields or a filled table through its writer, and the helper closes the file and hands back its
 * bytes. The table cases go through init, adding values under subscript keys, writing and free.
 * The number given to init decides how a row's points become lines.
 */
#include "engine/runtime/keyed_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/runtime/gv.h"

namespace {

// A writer on a temporary file; text() closes it and returns what was written.
struct table_file {
    explicit table_file(char delimiter, const char *name = "keyed_table")
    {
        table_writer_init(&writer);
        // The delimiter has to be in place before the path is set, because the extension is
        // derived from it: a tab gives .tab, a comma .csv.
        writer.delimiter = delimiter;
        // ctest runs the cases as processes side by side: each writes a file of its own
        std::string own = std::string(name) + "_" + std::to_string(getpid());
        std::string base = (std::filesystem::path(::testing::TempDir()) / own).string();
        EXPECT_EQ(table_writer_set_path(&writer, base.c_str()), 1);
        EXPECT_EQ(table_writer_open(&writer), 1);
    }
    ~table_file()
    {
        table_writer_close(&writer);
        std::remove(writer.path);
    }
    std::string text()
    {
        // Closing comes first so that buffered output reaches the file before it is read; a case
        // calls this after its last write.
        table_writer_close(&writer);
        std::ifstream in(writer.path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    tag_table_writer writer;
};

// Builds a key whose subscripts fill key columns 0, 1, 2 in the order given; an empty list gives a
// key without subscripts. The element pointers are stored as they are, so the texts must outlive
// the key, as string literals do.
tag_table_key key_of(std::initializer_list<std::pair<uint32_t, const char *>> subscripts)
{
    tag_table_key key = {};
    for (const auto &[range, element] : subscripts) {
        key.range_off[key.n_subscripts] = range;
        key.element[key.n_subscripts] = element;
        key.key_column[key.n_subscripts] = key.n_subscripts;
        key.n_subscripts++;
    }
    return key;
}

}  // namespace

// Setting a path replaces an extension already there and does not need the folder to exist: a path
// in a missing folder is accepted, and the failure shows when it is opened.
TEST(KeyedTable, PathExtensionAndOpenState)
{
    struct {
        int row;
        char delimiter;
        const char *extension;
    } const cases[] = {{1, '\t', ".tab"}, {2, ',', ".csv"}, {3, ';', ".txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        tag_table_writer writer;
        table_writer_init(&writer);
        writer.delimiter = c.delimiter;
        ASSERT_EQ(table_writer_set_path(&writer, "/tmp/out.dat"), 1);
        EXPECT_EQ(std::string(writer.path), std::string("/tmp/out") + c.extension);
    }

    table_file file('\t', "keyed_state");
    EXPECT_EQ(table_writer_open(&file.writer), 0);  // already open
    EXPECT_EQ(table_writer_close(&file.writer), 1);
    EXPECT_EQ(table_writer_close(&file.writer), 0);  // already closed

    tag_table_writer nowhere;
    table_writer_init(&nowhere);
    ASSERT_EQ(table_writer_set_path(&nowhere, "/no/such/folder/out"), 1);
    EXPECT_EQ(table_writer_open(&nowhere), -1);
    EXPECT_EQ(nowhere.is_open, 0);
}

TEST(KeyedTable, FieldWriters)
{
    {
        table_file file(',');
        table_write_text(&file.writer, "a,b", 1);
        table_write_text(&file.writer, "a,b", 0);
        table_write_text(&file.writer, "say \"hi\"", 1);
        table_write_int(&file.writer, -3);
        table_write_line_end(&file.writer);
        // This line has seven fields. 0.1 is written with 17 significant digits so that it reads
        // back as the same double; two missing values and two empties give the four blank fields
        // before 100.
        table_write_float(&file.writer, 0.5f);
        table_write_double(&file.writer, 0.1);
        table_write_double(&file.writer, missing_value);
        table_write_float(&file.writer, (float)missing_value);
        table_write_empty(&file.writer, 2);
        table_write_double(&file.writer, 100);
        table_write_line_end(&file.writer);
        EXPECT_EQ(file.text(), "\"a,b\",a,b,\"say \"\"hi\"\"\",-3\n0.5,0.10000000000000001,,,,,100\n");
    }
    {
        table_file file('\t');
        table_write_text(&file.writer, "a,b", 1);
        table_write_double(&file.writer, 2);
        table_write_line_end(&file.writer);
        EXPECT_EQ(file.text(), "a,b\t2\n");
    }
    // Decimal comma: separators swapped, quoted only when the comma is the delimiter.
    for (char delimiter : {',', '\t'}) {
        table_file file(delimiter);
        file.writer.decimal_comma = 1;
        table_write_double(&file.writer, 1.5);
        table_write_float(&file.writer, 2.25f);
        table_write_line_end(&file.writer);
        EXPECT_EQ(file.text(), delimiter == ',' ? "\"1,5\",\"2,25\"\n" : "1,5\t2,25\n");
    }
}

TEST(KeyedTable, HeaderHelpers)
{
    table_file file(',');
    table_write_numbered_headers(&file.writer, "run", 2);
    table_write_line_end(&file.writer);
    // An index joins subscripts the name already has, so pop[a] with 1 to 2 gives pop[a,#1] and
    // pop[a,#2]. A bare name gets brackets of its own, and a last argument of 1 puts the index in
    // front.
    table_write_index_headers(&file.writer, "pop[a]", '#', 1, 2, 0);
    table_write_index_headers(&file.writer, "pop", '#', 3, 3, 0);
    table_write_index_headers(&file.writer, "pop", '#', 4, 4, 1);
    table_write_line_end(&file.writer);
    table_write_value_header(&file.writer, "pop", '@', 2.25, 0);
    table_write_value_header(&file.writer, "pop", '@', 2.25, 1);
    table_write_line_end(&file.writer);
    tag_table_key key = key_of({{10, "north"}, {20, "cars"}});
    key.key_column[0] = 1;  // the first subscript goes to the second key column
    // -1 keeps this subscript out of the header: after the name come three key columns, blank,
    // north, blank, and cars appears nowhere.
    key.key_column[1] = -1;
    table_write_key_header(&file.writer, "sales", &key, 3);
    table_write_line_end(&file.writer);
    EXPECT_EQ(file.text(),
              "run 1,run 2\n"
              "pop[a,#1],pop[a,#2],pop[#3],#4 pop\n"
              "pop[@2.2],@2.2 pop\n"
              "\"sales\",\"\",\"north\",\"\"\n");
}

TEST(KeyedTable, RowsComeOutInDescendingKeyOrderOneLinePerRow)
{
    tag_keyed_table table;
    table_init(&table, 0);
    const double t[] = {0, 1};
    const double pop_a[] = {5, 6}, pop_b[] = {7, 8}, births_a[] = {1, 2}, more_a[] = {9, 9};
    tag_table_key a = key_of({{10, "a"}}), b = key_of({{10, "b"}}), none = key_of({});
    EXPECT_EQ(table_add_key_value(&table, 0, &a, "pop[a]", "pop", "", t, pop_a, nullptr, 2), 1);
    EXPECT_EQ(table_add_key_value(&table, 0, &b, "pop[b]", "pop", "", t, pop_b, nullptr, 2), 2);
    // Same key, same row; a new value name becomes a new column.
    EXPECT_EQ(table_add_key_value(&table, 0, &a, "births[a]", "births", "", t, births_a, nullptr, 2), 1);
    // A repeated pair for the same row replaces what that column shows.
    EXPECT_EQ(table_add_key_value(&table, 0, &a, "births[a]", "births", "", t, more_a, nullptr, 2), 1);
    EXPECT_EQ(table_add_key_value(&table, 0, &none, "total", "pop", "", t, pop_a, nullptr, 2), 3);
    EXPECT_EQ(table.n_value_names, 3);  // pop, births, pop: equal names only merge in a run
    EXPECT_EQ(table.last_row_number, 3);

    table_file file('\t');
    // Layout 0 shows the first point of a series and leaves the time field blank, so row b gets 7
    // and not 8. The total row's 5 stands in the third value column, since its pop was added after
    // births.
    table_write(&file.writer, -1, 1, &table, 1, "P");
    // A key with more subscripts is larger; among equals the element text decides.
    EXPECT_EQ(file.text(),
              "P\tb\tpop[b]\t\t7\t\t\n"
              "P\ta\tpop[a]\t\t5\t9\t\n"
              "P\t\ttotal\t\t\t\t5\n");
    table_free(&table);
}

TEST(KeyedTable, OneLinePerPointAndTextLayouts)
{
    tag_keyed_table table;
    table_init(&table, 1);
    const double t[] = {0, 1, 2};
    const double pop[] = {5, missing_value, 7}, births[] = {1, 2};
    tag_table_key a = key_of({{10, "a"}});
    table_add_key_value(&table, 0, &a, "pop[a]", "pop", "", t, pop, nullptr, 3);
    table_add_key_value(&table, 0, &a, "births[a]", "births", "", t, births, nullptr, 2);
    {
        table_file file(',');
        // The run number 4 gets a field before the time; the calls passing -1 have none. The
        // longer series sets the number of lines, and the missing second pop and absent third
        // births come out blank.
        table_write(&file.writer, 4, 1, &table, 0, nullptr);
        EXPECT_EQ(file.text(),
                  "\"a\",pop[a],4,0,5,1\n"
                  "\"a\",pop[a],4,1,,2\n"
                  "\"a\",pop[a],4,2,7,\n");
    }
    table_free(&table);

    // Once freed, the same variable is initialised again with another layout. Layout 3 writes
    // texts, quoted even with a tab delimiter; the pop column comes out as an empty text.
    table_init(&table, 3);
    table_add_key_value(&table, 27, &a, "label[a]", "label", "", nullptr, nullptr, "big \"A\"", 0);
    table_add_key_value(&table, 0, &a, "pop[a]", "pop", "", t, pop, "ignored", 3);
    {
        table_file file('\t');
        table_write(&file.writer, -1, 1, &table, 0, nullptr);
        EXPECT_EQ(file.text(), "a\tlabel[a]\t\t\"big \"\"A\"\"\"\t\"\"\n");
    }
    table_free(&table);
}

TEST(KeyedTable, MergedTimesLayout)
{
    tag_keyed_table table;
    table_init(&table, 2);
    const double t1[] = {0, 1, 2}, v1[] = {10, 11, 12};
    const double t2[] = {1, 2, 3}, v2[] = {21, 22, 23};
    tag_table_key a = key_of({{10, "a"}});
    table_add_key_value(&table, 0, &a, "x[a]", "x", "", t1, v1, nullptr, 3);
    table_add_key_value(&table, 0, &a, "y[a]", "y", "", t2, v2, nullptr, 3);
    table_file file('\t');
    // Lines follow the union of both time lists: 0, 1, 2, 3. At time 0 only x has a value and at
    // time 3 only y; pairing by position would have set 21 beside 10.
    table_write(&file.writer, -1, 1, &table, 0, nullptr);
    EXPECT_EQ(file.text(),
              "a\tx[a]\t0\t10\t\n"
              "a\tx[a]\t1\t11\t21\n"
              "a\tx[a]\t2\t12\t22\n"
              "a\tx[a]\t3\t\t23\n");
    table_free(&table);
}

TEST(KeyedTable, MergedTimesSkipTimesThatAreNotNumbers)
{
    tag_keyed_table table;
    table_init(&table, 2);
    // NaN compares unequal to everything, itself included, so it has no place in a merge by time.
    // Its point is dropped together with the value 2.
    const double t[] = {0, std::nan(""), 2}, v[] = {1, 2, 3};
    tag_table_key a = key_of({{10, "a"}});
    table_add_key_value(&table, 0, &a, "x[a]", "x", "", t, v, nullptr, 3);
    table_file file('\t');
    table_write(&file.writer, -1, 1, &table, 0, nullptr);
    EXPECT_EQ(file.text(), "a\tx[a]\t0\t1\na\tx[a]\t2\t3\n");
    table_free(&table);
}
