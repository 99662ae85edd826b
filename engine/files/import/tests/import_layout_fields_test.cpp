// The import layout as the data import dialog edits it: field conversions, the layout file
// written from the fields over a copy of the record, and an interactive import whose layout
// is edited through the GUI service.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/files/import/import_layout_fields.h"
#include "engine/files/import/sheet_format.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/text_path.h"

using namespace import_test;

namespace {

std::vector<std::string> lines_of(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

TEST(ImportLayoutFields, IndexAndNumberConversions)
{
    struct row {
        int n;
        const char *text;
        int32_t index;
    } indexes[] = {{1, "3", 2}, {2, "1", 0}, {3, "0", 0}, {4, "-3", 0}, {5, "2.5", 0}, {6, "", 0},
                   {7, " 4", 3}, {8, "+2", 1}, {9, "7x", 0}, {10, "99999999999", 0}};
    for (const row &r : indexes) EXPECT_EQ(import_layout_index(r.text), r.index) << "row " << r.n;

    struct number_row {
        int n;
        const char *text;
        double value;
    } numbers[] = {{1, "0.25", 0.25}, {2, "1e3", 1000}, {3, "word", missing_value}, {4, "", missing_value},
                   {5, " 7 ", 7}, {6, "-1.5", -1.5}, {7, "3 apples", missing_value}};
    for (const number_row &r : numbers) EXPECT_EQ(import_layout_number(r.text), r.value) << "row " << r.n;
}

TEST(ImportLayoutFields, FieldsShowOneBasedAndStoreTheRecord)
{
    tag_import_grid grid;
    grid.first_row = 0;
    grid.last_column = 4;
    grid.time_index = 2;
    grid.flags = grid_flag_names_file | grid_flag_strip_quotes;
    tag_import_layout_fields f = import_layout_fields_of(grid);
    EXPECT_EQ(f.first_row, "1");
    EXPECT_EQ(f.last_column, "5");
    EXPECT_EQ(f.time_index, "3");
    EXPECT_EQ(f.text_cell_value, "");  // the missing value shows as nothing
    EXPECT_EQ(f.names_source, 1);
    EXPECT_TRUE(f.strip_quotes);
    EXPECT_TRUE(f.whole_table);

    grid.subscript_index[0] = 3;
    grid.substitutions = {"ROW#2=subs.txt"};
    f.whole_table = true;
    f.first_row = "3";
    f.time_step = "0.25";
    f.names_source = 0;
    f.combine = true;
    apply_import_layout_fields(&grid, f);
    EXPECT_EQ(grid.use_range, 0);
    EXPECT_EQ(grid.first_row, 2);  // bounds are stored even for the whole table
    EXPECT_EQ(grid.time_step, 0.25);
    EXPECT_EQ(grid.flags, grid_flag_strip_quotes);
    EXPECT_EQ(grid.combine_series, 1);
    // no field shows them: they stay
    EXPECT_EQ(grid.subscript_index[0], 3);
    EXPECT_EQ(grid.substitutions.size(), 1u);
}

class ImportLayoutFile : public ImportTest {};

TEST_F(ImportLayoutFile, SavedFromFieldsKeepsIndexesAndSubstitutions)
{
    tag_import_grid loaded;
    loaded.subscript_index[0] = 1;
    loaded.subscript_index[7] = 5;
    loaded.substitutions = {"ROW#1=a.txt", "COL#3=b.txt"};
    tag_import_layout_fields f = import_layout_fields_of(loaded);
    f.time_name = " Year ";
    f.first_row = "3";
    f.last_row = "0";
    f.last_column = "";
    f.time_first = "1e3";
    f.by_columns = true;
    std::string path = file("kept.frm");
    ASSERT_EQ(save_import_layout_fields(loaded, f, path.c_str()), 1);
    // the record itself is untouched by a save
    EXPECT_EQ(loaded.first_row, 0);
    EXPECT_EQ(loaded.time_name, "Time");

    std::vector<std::string> lines = lines_of(path);
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[7], "2");   // first row 3
    EXPECT_EQ(lines[9], "0");   // last row 0: the default
    EXPECT_EQ(lines[10], "0");  // last column empty
    EXPECT_EQ(lines[4], "1000");
    EXPECT_EQ(lines[26], "ROW#1=a.txt");

    tag_import_grid back;
    ASSERT_EQ(read_format_file(&back, path.c_str()), 1);
    EXPECT_EQ(back.time_name, " Year ");  // blanks at the ends stay
    EXPECT_EQ(back.time_start, 1000);
    EXPECT_EQ(back.first_row, 2);
    EXPECT_EQ(back.by_columns, 1);
    EXPECT_EQ(back.subscript_index[0], 1);
    EXPECT_EQ(back.subscript_index[7], 5);
    EXPECT_EQ(back.substitutions, loaded.substitutions);
    // what a reload shows equals what was typed, as the save's conversions made it
    tag_import_layout_fields again = import_layout_fields_of(back);
    EXPECT_EQ(again.first_row, "3");
    EXPECT_EQ(again.last_row, "1");
    EXPECT_EQ(again.time_first, "1000");
}

TEST_F(ImportLayoutFile, UnwritableFileFailsAndPublishSettingsAreRecognised)
{
    tag_import_grid grid;
    EXPECT_EQ(save_import_layout_fields(grid, import_layout_fields_of(grid), file("none/x.frm").c_str()), 0);
    std::string publish = file("pub.frm");
    test_support::write_file(publish, "PublishSettings\n561\n");
    EXPECT_EQ(import_layout_file_is_publish_settings(publish.c_str()), 1);
    std::string layout = file("layout.frm");
    ASSERT_EQ(write_format_file(&grid, layout.c_str()), 1);
    EXPECT_EQ(import_layout_file_is_publish_settings(layout.c_str()), 0);
    EXPECT_EQ(import_layout_file_is_publish_settings(file("missing.frm").c_str()), 0);
}

// The interactive import hands its grid to the service; the layout it leaves is the one
// imported, and declining imports nothing.
tag_import_layout_fields columns_layout;
int answer = 1;
int edit_layout(void *grid)
{
    auto *g = static_cast<tag_import_grid *>(grid);
    columns_layout = import_layout_fields_of(*g);
    columns_layout.by_columns = true;
    apply_import_layout_fields(g, columns_layout);
    return answer;
}

TEST_F(ImportLayoutFile, InteractiveImportUsesTheEditedLayout)
{
    std::string csv = file("cols.csv");
    test_support::write_file(csv, "Time,pop,gdp\n2000,1,10\n2001,2,20\n");
    std::string run = file("out");
    auto import = [&](int ask, const char *format) {
        std::filesystem::remove(file("out.ydfx"));
        EXPECT_TRUE(push_line_input_file(csv.c_str(), 0, 0, -1));
        std::string sheet;
        int r = import_sheet_data(nullptr, 0, csv.c_str(), &sheet, run.c_str(), format, 1, 0, ask);
        while (text_path.input_kind != 0) pop_line_input();
        return r;
    };
    tag_gui_services table = gui_services;
    table.newgui_import_layout = edit_layout;
    services_scope<tag_gui_services> scope(table);
    answer = 1;
    EXPECT_EQ(import(1, nullptr), 1);
    std::string edited = table_of(file("out.ydfx"));
    EXPECT_EQ(edited, "Time\tgdp\tpop\t\n2000\t10\t1\t\n2001\t20\t2\t\n");

    // the same layout saved from the fields and given as a format file: the same dataset
    tag_import_grid defaults;
    std::string frm = file("cols.frm");
    ASSERT_EQ(save_import_layout_fields(defaults, columns_layout, frm.c_str()), 1);
    EXPECT_EQ(import(0, frm.c_str()), 1);
    EXPECT_EQ(table_of(file("out.ydfx")), edited);

    answer = 0;
    EXPECT_EQ(import(1, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(file("out.ydfx")));
}

}  // namespace
