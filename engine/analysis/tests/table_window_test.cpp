// The table window's rows: cells of every kind, labels with tab fields and colour escapes,
// the view that follows new rows, and the export text in both layouts.
#include "engine/analysis/table_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/tests/test_support.h"

namespace {

class TableWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model_test::clear_messages();
        set_quiet_messages(0);  // the export's refusal is read from the messages
    }
    void TearDown() override
    {
        destroy_table_window(table);
        model_test::clear_messages();
    }
    void open(int transposed, int height = 0)
    {
        table = open_table_window("t", 0, 0, height ? 800 : 0, height, nullptr, 200, 80, transposed);
    }
    // The time row 0, 1, 2 and the row x 5, 6, 7.
    void two_rows()
    {
        const float time[] = {0, 1, 2}, x[] = {5, 6, 7};
        EXPECT_EQ(add_table_row(table, "Time", nullptr, time, nullptr, 3, 0, nullptr, 0, 0), 1);
        EXPECT_EQ(add_table_row(table, "x", nullptr, x, nullptr, 3, 0, nullptr, 0, 0), 2);
    }
    tag_table_window *table = nullptr;
};

TEST_F(TableWindow, ExportNormalAndTransposed)
{
    open(0);
    two_rows();
    EXPECT_EQ(table_export_text(table, false), "Time\t0\t1\t2\t\nx\t5\t6\t7\t\n");
    destroy_table_window(table);
    open(1);
    two_rows();
    EXPECT_EQ(table_export_text(table, false), "Time\tx\t\n0\t5\t\n1\t6\t\n2\t7\t\n");
    // A row without cells gives its label fields one per line in its column.
    add_table_row(table, "note\tfirst\tsecond", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(table_export_text(table, false), "Time\tx\tnote\t\n0\t5\tfirst\t\n1\t6\tsecond\t\n2\t7\t\t\n");
}

TEST_F(TableWindow, CellsOfEveryKind)
{
    open(0);
    const float values[] = {2.5f, 1234567.0f, static_cast<float>(missing_value)};
    const int32_t indexes[] = {2, -1, 0};
    struct row {
        int n;
        const float *values;
        const int32_t *indexes;
        int short_form;
        const char *format;
        int mode;
        const char *expected;
    };
    const row rows[] = {
        {1, values, nullptr, 0, nullptr, 0, "r\t2.5\t1.23457e+06\t--\t\n"},
        {2, values, nullptr, 1, nullptr, 0, "r\t2.5\t1.235 M\t--\t\n"},
        // Through indexes with mode 1: -1 and the missing value give "--".
        {3, values, indexes, 0, nullptr, 1, "r\t--\t--\t2.5\t\n"},
        // Other modes show an index itself; -1 shows the value at its own place.
        {4, values, indexes, 0, nullptr, 0, "r\t2\t1.23457e+06\t0\t\n"},
        {5, values, nullptr, 0, "%.1f", 0, "r\t2.5\t1234567.0\t--\t\n"},
    };
    for (const row &r : rows) {
        tag_table_window *t = open_table_window("t", 0, 0, 0, 0, nullptr, 0, 0, 0);
        add_table_row(t, "r", nullptr, r.values, r.indexes, 3, r.short_form, r.format, r.mode, 0);
        EXPECT_EQ(table_export_text(t, false), r.expected) << r.n;
        destroy_table_window(t);
    }
    // With the decimal comma a plain cell of two and a half shows "2,5".
    add_table_row(table, "r", nullptr, values, nullptr, 1, 0, nullptr, 0, 0);
    EXPECT_EQ(table_export_text(table, true), "r\t2,5\t\n");
    // A row of texts; past 64000 bytes in all the last texts are dropped.
    std::string big(40000, 'a');
    const char *texts[] = {"one", big.c_str(), big.c_str()};
    add_table_row(table, "texts", texts, nullptr, nullptr, 3, 0, nullptr, 0, 0);
    EXPECT_EQ(table->rows.back().cells.size(), 2u);
    // Defaults of the widths, and no rows for what is no table.
    tag_table_window *d = open_table_window("t", 0, 0, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(d->label_width, 30);
    EXPECT_EQ(d->value_width, 14);
    d->kind = 0;
    EXPECT_EQ(add_table_row(d, "x", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(add_table_row(nullptr, "x", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0), 0);
    d->kind = table_window_kind;
    destroy_table_window(d);
}

TEST_F(TableWindow, LabelsSplitAtTabsAndDropColourEscapes)
{
    open(0);
    add_table_row(table, "x\t\\3\\12", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(table_export_text(table, false), "x\t12\t\n");
    // With splitting on (text output routed to the table) the fields become text cells.
    table->split_at_tabs = 1;
    add_table_row(table, "name\ta\tb", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    ASSERT_EQ(table->rows.back().cells.size(), 2u);
    EXPECT_EQ(table->rows.back().label, "name");
    EXPECT_EQ(table->rows.back().cells[1].text, "b");
}

TEST_F(TableWindow, ViewFollowsTheNewestRow)
{
    open(0, 5 * 16);  // five rows fit
    ASSERT_EQ(table->visible_rows, 5);
    const float v[] = {1};
    for (int i = 0; i < 5; i++) add_table_row(table, "r", nullptr, v, nullptr, 1, 0, nullptr, 0, 0);
    EXPECT_EQ(table->top, 0);  // all rows fit
    set_table_follow_row(table);
    for (int i = 0; i < 3; i++) {
        add_table_row(table, "r", nullptr, v, nullptr, 1, 0, nullptr, 0, 0);
        EXPECT_EQ(table->top + table->visible_rows, static_cast<int32_t>(table->rows.size())) << i;
        set_table_follow_row(table);
    }
    // Once the view is past the follow row, new rows leave it where it is.
    table->top = table->follow_row;
    int32_t top = table->top;
    add_table_row(table, "r", nullptr, v, nullptr, 1, 0, nullptr, 0, 0);
    EXPECT_EQ(table->top, top);
}

TEST_F(TableWindow, ExportToAFile)
{
    test_support::temp_folder folder("table_export");
    open(0);
    two_rows();
    std::string path = folder.file("out.tab");
    ASSERT_EQ(export_table(table, path.c_str(), false), 1);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "Time\t0\t1\t2\t\nx\t5\t6\t7\t\n");
}

// A table that cannot be written says so once, in a box, with the file, the step that
// failed and the system's reason; a file it would replace stays as it was.
TEST_F(TableWindow, ExportThatFailsSaysWhereAndWhy)
{
    test_support::temp_folder folder("table_export");
    open(0);
    two_rows();
    take_delivered_messages();
    std::string old_table = folder.file("old.tab");
    struct {
        int n;
        std::string path;
        int fail_call;  // the replacement's system call that fails (ENOSPC), 0 none
        const char *said;
    } rows[] = {
        {1, folder.file("missing/out.tab"), 0, "making the new file failed: No such file or directory"},
        {2, "/dev/full", 0, "writing it failed: No space left on device"},
        {3, old_table, 2, "writing it failed: No space left on device"},  // after the new file: its write
        {4, old_table, 3, "putting the new file in its place failed: No space left on device"},  // its sync
        {5, "", 0, "making the new file failed: No such file or directory"},
    };
    for (const auto &row : rows) {
        test_support::write_file(old_table, "old");
        temp_file_fail_call(row.fail_call, ENOSPC);
        EXPECT_EQ(export_table(table, row.path.c_str(), false), 0) << "row " << row.n;
        temp_file_fail_call(0, 0);
        auto messages = take_delivered_messages();
        ASSERT_EQ(messages.size(), 1u) << "row " << row.n;
        EXPECT_EQ(messages[0].kind, msg_box_error) << "row " << row.n;
        EXPECT_NE(messages[0].text.find("The table " + row.path + " could not be written: " + row.said),
                  std::string::npos)
            << "row " << row.n << ": " << messages[0].text;
        EXPECT_EQ(test_support::read_file(old_table), "old") << "row " << row.n;
    }
}

}  // namespace
