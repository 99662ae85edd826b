// Table times picked from saved times, series sampled at them, and the texts of cells,
// time labels and the saved and copied table.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/runtime/gv.h"
#include "gui/output/table_sampling.h"
#include "gui/output/table_texts.h"
#include "gui/output/tool_table_builder.h"
#include "engine/analysis/tool_registry.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// Multiplies instead of adding up, so rounding errors don't gather: range(0, 10, 11) gives 0, 10,
// ... 100 exactly.
std::vector<double> range(double from, double step, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; i++) v.push_back(from + step * i);
    return v;
}

std::string utf8(const wxString &s) { return std::string(s.utf8_str()); }

// The limits -DBL_MAX and DBL_MAX leave a side open, and a missing step asks for each saved time
// within the limits. With a step, the saved time nearest to each target is taken, and the
// tolerance decides how far short of a target the last saved time may fall.
TEST(TableTimes, PickedFromSavedTimes)
{
    // Each target is counted from the time last picked, not from a fixed grid. In row 4, 0.5 leads
    // to target 1.1, which picks 1.0; a grid of 0.6 would ask for 1.2 and pick 1.25. In row 5 the
    // second target is 1.125, and the last time 1.0 is 0.125 short, within the tolerance of 0.2.
    // In row 6 the target 30 is 7 beyond 23, far over 0.5.
    struct Row {
        int row;
        std::vector<double> source;
        double from, to, step, tolerance;
        std::vector<double> expected;
    } rows[] = {
        {1, {0, 1, 2, 3}, -DBL_MAX, DBL_MAX, missing_value, 0.5, {0, 1, 2, 3}},
        {2, {0, 1, 2, 3, 4}, 1, 3, missing_value, 0.5, {1, 2, 3}},  // from is taken, beyond to is not
        {3, range(0, 1, 101), -DBL_MAX, DBL_MAX, 10, 0.5, range(0, 10, 11)},
        // target 0.6: 0.5 is nearer than 0.75
        {4, range(0, 0.25, 9), -DBL_MAX, DBL_MAX, 0.6, 0.1, {0, 0.5, 1.0, 1.5, 2.0}},
        // target 0.625 lies exactly between 0.5 and 0.75: the earlier wins
        {5, range(0, 0.25, 5), -DBL_MAX, DBL_MAX, 0.625, 0.2, {0, 0.5, 1.0}},
        // the saved times end short of the next target: that last time is not taken
        {6, {0, 10, 20, 23}, -DBL_MAX, DBL_MAX, 10, 0.5, {0, 10, 20}},
        {7, {0, 10, 20, 30}, -DBL_MAX, 25, 10, 0.5, {0, 10, 20}},
        {8, {}, -DBL_MAX, DBL_MAX, 10, 0.5, {}},
        {9, {0, 1}, 5, DBL_MAX, missing_value, 0.5, {}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(compute_table_times(r.source, r.from, r.to, r.step, r.tolerance), r.expected) << "row " << r.row;
}

TEST(TableTimes, SeriesResampledWithGapsForMissingTimes)
{
    GraphSeries s;
    s.x = {0, 1, 2, 3, 5};
    s.y = {10, 11, 12, 13, 15};
    // The series takes over the table's times as its x. Time 4 has no saved time within 0.25, its
    // neighbours 3 and 5 being a whole unit away, so it gets a missing value instead of an
    // interpolated 14.
    resample_series(s, {0, 2, 4, 5}, 0.25);
    EXPECT_EQ(s.x, (std::vector<double>{0, 2, 4, 5}));
    EXPECT_EQ(s.y, (std::vector<double>{10, 12, missing_value, 15}));
    EXPECT_EQ(s.baseY, s.y);

    GraphSeries unchanged = s;
    resample_series(unchanged, {}, 0.25);
    EXPECT_EQ(unchanged.y, s.y) << "no table times leave the series alone";
}

TEST(TableTexts, CellsAndTimeLabels)
{
    // With three values, indexes 0 to 2 read the series, index 3 reads the separate trailing value
    // passed in the call, and higher indexes give an empty text.
    GraphSeries s;
    s.y = {2500000, missing_value, 1.5};
    tag_table_number_style plain, abbreviated{true, wxS("%g")};
    EXPECT_EQ(utf8(table_value_text(s, 0, missing_value, abbreviated)), "2.5 M");
    EXPECT_EQ(utf8(table_value_text(s, 0, missing_value, plain)), "2.5e+06");
    EXPECT_EQ(utf8(table_value_text(s, 1, missing_value, plain)), "") << "a missing value is an empty cell";
    EXPECT_EQ(utf8(table_value_text(s, 3, 7, plain)), "7") << "the trailing value after the values";
    EXPECT_EQ(utf8(table_value_text(s, 3, missing_value, plain)), "");
    EXPECT_EQ(utf8(table_value_text(s, 9, 7, plain)), "") << "past the values and the trailing time";

    std::vector<double> times = {0, 0.5, 1};
    // Labels are off by default, so even a real time reads "--" until none is cleared. Index 3 is
    // again the trailing entry, but a label with no time reads "--" where a cell would be empty.
    tag_table_time_labels none, shown;
    shown.none = false;
    EXPECT_EQ(utf8(table_time_label(times, 1, missing_value, none)), "--");
    EXPECT_EQ(utf8(table_time_label(times, 1, missing_value, shown)), "0.5");
    EXPECT_EQ(utf8(table_time_label(times, 3, 1.25, shown)), "1.25");
    EXPECT_EQ(utf8(table_time_label(times, 3, missing_value, shown)), "--");
    EXPECT_EQ(utf8(table_time_label(times, 4, 1.25, shown)), "--");
}

// Only the cell at row 0, column 1 is a number; the others hold "|" and "^" so that the tests show
// such characters passing through unchanged.
tag_table_text_source two_by_two()
{
    tag_table_text_source src;
    src.rows = 2;
    src.cols = 2;
    src.corner = wxS("Time (Month)");
    src.colLabel = [](int c) { return wxString::Format(wxS("%d"), c * 10); };
    src.rowLabel = [](int r) { return r == 0 ? wxString(wxS("Stock : base")) : wxString(wxS("Stock : run2")); };
    src.cell = [](int r, int c) { return r == 0 && c == 1 ? wxString(wxS("1,234.5")) : wxString(wxS("a|b^c")); };
    return src;
}

TEST(TableTexts, SavedAndCopiedText)
{
    tag_table_text_source src = two_by_two();
    set_preference(&tag_engine_preferences::xls_options, 0, 0);
    // The four numbers are first row, first column, last row and last column, both ends included.
    // The saved form, flags true and false, ends each line with a TAB; the copied form, false and
    // true, puts TABs only between fields.
    EXPECT_EQ(utf8(table_block_text(src, 0, 0, 1, 1, true, false)),
              "Time (Month)\t0\t10\t\nStock : base\ta|b^c\t1,234.5\t\nStock : run2\ta|b^c\ta|b^c\t\n");
    EXPECT_EQ(utf8(table_block_text(src, 0, 1, 0, 1, false, true)), "Time (Month)\t10\nStock : base\t1,234.5\n");
    EXPECT_EQ(utf8(table_block_text(src, 0, 0, -1, -1, true, false)), "Time (Month)\t\n") << "an empty table";

    // This preference is shared by the whole process, so the test sets it back to 0 at its end;
    // otherwise later tests would copy numbers with a decimal comma.
    set_preference(&tag_engine_preferences::xls_options, 0, 1);
    EXPECT_EQ(utf8(table_block_text(src, 0, 0, 0, 1, false, true)), "Time (Month)\t0\t10\nStock : base\ta|b^c\t1.234,5\n")
        << "with the decimal comma only numbers change";
    EXPECT_EQ(utf8(table_block_text(src, 0, 1, 0, 1, true, false)), "Time (Month)\t10\t\nStock : base\t1,234.5\t\n")
        << "the saved form never swaps";
    // The swap works in place and keeps the sign and the short-form suffix.
    wxString big = wxS("-2.5 M");
    SwapDecimalSeparators(big);
    EXPECT_EQ(utf8(big), "-2,5 M");
    set_preference(&tag_engine_preferences::xls_options, 0, 0);
}

TEST(TableToolOptions, ReadFromTheSettingsBlock)
{
    // The block starts zeroed, so what differs from zero below comes from the defaults; those must
    // be set before the options are read.
    tag_table_settings s{};
    set_table_tool_defaults(&s, nullptr);
    tag_table_tool_options d = table_tool_options(s);
    EXPECT_TRUE(d.abbreviate) << "the Table line's short number form";
    EXPECT_FALSE(d.timeRunningDown);
    EXPECT_TRUE(is_missing(d.timeStep)) << "no interval: every saved time";
    EXPECT_EQ(utf8(d.numberFormat), "%g");
    EXPECT_FALSE(d.singleTime);

    s.follow_rows = 1;  // the Table Time Down line
    s.number_style = 0;
    s.column_interval = 5;
    // 12.5 has an exact binary form, so it survives the float field and can be compared for
    // equality as a double.
    s.stat_time = 12.5f;
    s.stat_time_choice = 3;
    s.array_layout = 1;
    s.variable_choice = 1;
    s.causes_flag_1 = 0;
    // With no terminator in the field, the reader must stop by length: all eight characters come
    // back and nothing of the neighbouring fields.
    memcpy(s.number_format, "%8.3f ab", 8);  // all eight bytes used, no NUL
    tag_table_tool_options o = table_tool_options(s);
    EXPECT_TRUE(o.timeRunningDown);
    EXPECT_FALSE(o.abbreviate);
    EXPECT_EQ(o.timeStep, 5);
    EXPECT_EQ(o.toolTime, 12.5);
    EXPECT_EQ(o.timeChoice, 3);
    EXPECT_TRUE(o.singleTime);
    EXPECT_EQ(o.listMode, 1);
    EXPECT_FALSE(o.listFlag1);
    EXPECT_TRUE(o.listFlag2);
    EXPECT_EQ(utf8(o.numberFormat), "%8.3f ab");
}

}  // namespace
