// Reading series of run files that pelgor-cli wrote: a stock, a constant drawn as a line,
// time windows and a lookup's points; the run choice and the names of display runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files/new_model.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/table_texts.h"

namespace {

// Runs a small model through the command-line program, loads the run file it writes, and compares
// the series read from it with numbers worked out by hand or with the program's own table. The
// engine starts once for the suite, while each fixture test writes, runs and loads the model anew
// and unloads the run at the end. In this model the stock is 10 + 2t, saved each month from 0 to
// 100, which makes 101 points. The last test needs neither engine nor run and checks how a run
// index is chosen.
const char *model_text = R"({UTF-8}
stock = INTEG(inflow, 10)
	~	widgets
	~		|
inflow = rate
	~	widgets/Month
	~		|
rate = 2
	~	widgets/Month
	~		|
effect((0,0),(1,2),(2,3))
	~	Dmnl
	~		|
INITIAL TIME = 0
	~	Month
	~		|
FINAL TIME = 100
	~	Month
	~		|
TIME STEP = 0.5
	~	Month
	~		|
SAVEPER = 1
	~	Month
	~		|
)";

class GraphDataAccess : public testing::Test {
protected:
    // The result is kept in started instead of being asserted here, so that SetUp can fail every
    // test that needs the engine.
    static void SetUpTestSuite()
    {
        session_install();
        preferences.begin();
        started = engine_start(0, 1, "-N", 0) > 0;
        preferences.end();
    }
    void SetUp() override
    {
        preferences.use();
        ASSERT_TRUE(started);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command reads it.
        std::ofstream(temp.file("m.mdl")) << model_text;
        std::string command = std::string(PELGOR_CLI) + " run '" + temp.file("m.mdl") + "' --run base >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        run = find_run(temp.file("base.ydfx").c_str());
        ASSERT_GE(run, 0);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp; run is then still negative and
        // there is nothing to unload.
        if (run >= 0) unload_run(run);
    }
    // The default window takes in every finite time, so a test names tmin and tmax just when it
    // wants a cut.
    GraphSeries read(const char *name, bool lookup, bool line, double tmin = -DBL_MAX, double tmax = DBL_MAX)
    {
        return GetVarData(run, wxString::FromUTF8(name), lookup, wxString::FromUTF8("Time"), line, tmin, tmax);
    }
    static bool started;
    static inline suite_preferences preferences;
    test_support::temp_folder temp{"graph_data"};
    int run = -1;
};
bool GraphDataAccess::started = false;

TEST_F(GraphDataAccess, SeriesConstantLinesAndWindows)
{
    GraphSeries stock = read("stock", false, true);
    ASSERT_EQ(stock.x.size(), 101u);
    ASSERT_EQ(stock.y.size(), 101u);
    EXPECT_EQ(stock.x[7], 7);
    EXPECT_EQ(stock.y[7], 24);  // 10 + 2 a month
    EXPECT_FALSE(stock.isLookup);

    GraphSeries line = read("rate", false, true);
    ASSERT_EQ(line.x.size(), 101u);
    for (size_t i = 0; i < line.x.size(); i++) {
        EXPECT_EQ(line.x[i], static_cast<double>(i));
        EXPECT_EQ(line.y[i], 2);
    }
    // Without the line flag a constant stays a single value instead of being repeated at each of
    // the 101 saved times.
    GraphSeries one = read("rate", false, false);
    EXPECT_EQ(one.y, std::vector<double>{2});

    // Both ends of the window count: 2.5 to 5 keeps 3, 4 and 5, and 5 to 5 keeps the one point at
    // 5. A window past the end of the run gives an empty series.
    struct Row {
        int row;
        double tmin, tmax;
        std::vector<double> x;
    } rows[] = {{1, 2.5, 5, {3, 4, 5}}, {2, 5, 5, {5}}, {3, 200, 300, {}}, {4, 99.5, DBL_MAX, {100}}};
    for (const Row &r : rows) {
        GraphSeries s = read("stock", false, false, r.tmin, r.tmax);
        EXPECT_EQ(s.x, r.x) << "row " << r.row;
        EXPECT_EQ(s.y.size(), s.x.size()) << "row " << r.row;
    }
}

TEST_F(GraphDataAccess, LookupPointsIgnoreTheWindowAndMissingNamesGiveNothing)
{
    // If the window 0 to 0 were applied, just the first of the three points would be left.
    GraphSeries effect = read("effect", true, false, 0, 0);
    EXPECT_TRUE(effect.isLookup);
    EXPECT_EQ(effect.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(effect.y, (std::vector<double>{0, 2, 3}));
    EXPECT_TRUE(read("no such thing", false, true).x.empty());
    // The request for a lookup is still marked in the result when no data is found, so isLookup
    // alone does not show that there are points.
    GraphSeries none = GetVarData(run + 9, wxString::FromUTF8("stock"), true, wxString(), false);
    EXPECT_TRUE(none.x.empty());
    EXPECT_TRUE(none.isLookup);
}

// Against another variable, x is that variable's value at each saved time: the stock
// (10 + 2 a month) over the constant rate stands on one x, at every month of the run.
TEST_F(GraphDataAccess, AgainstAnotherVariableXIsItsValue)
{
    GraphSeries s = GetVarDataAgainst(run, wxS("stock"), wxS("rate"), wxS("Time"));
    ASSERT_EQ(s.x.size(), 101u);
    ASSERT_EQ(s.y.size(), 101u);
    EXPECT_EQ(s.x[0], 2);
    EXPECT_EQ(s.x[100], 2);
    EXPECT_EQ(s.y[7], 24);
    EXPECT_TRUE(GetVarDataAgainst(run, wxS("stock"), wxS("no such thing"), wxS("Time")).x.empty());
}

// The stock falls from 100 towards 80 by Euler steps of a quarter week; at week 18 it is
// 80.19185004..., whose f32 neighbour 80.1918488 writes as 80.1918 where the stored value
// writes as 80.1919. The table cells must be pelgor-cli's table texts, digit for digit.
TEST_F(GraphDataAccess, TableCellsWriteTheStoredValuesAsPelgorCliDoes)
{
    // Each step shrinks the distance to 80 by the factor 1 - 0.25 / 4 = 0.9375. Week 18 is 72
    // steps on, and 20 * 0.9375^72 is about 0.19185.
    std::ofstream(temp.file("inventory.mdl")) << R"({UTF-8}
Inventory = INTEG(20 - Inventory / 4, 100)
	~	widgets
	~		|
INITIAL TIME = 0
	~	Week
	~		|
FINAL TIME = 30
	~	Week
	~		|
TIME STEP = 0.25
	~	Week
	~		|
SAVEPER = 1
	~	Week
	~		|
)";
    std::string command = std::string(PELGOR_CLI) + " run '" + temp.file("inventory.mdl") + "' --run stock --table '" +
                          temp.file("stock.tab") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int stockRun = find_run(temp.file("stock.ydfx").c_str());
    ASSERT_GE(stockRun, 0);
    GraphSeries s = GetVarData(stockRun, wxS("Inventory"), false, wxS("Time"), true);
    // TearDown knows nothing of this second run. It is unloaded before the assertions below, as a
    // failing one would leave the test with the run still loaded.
    unload_run(stockRun);

    // the table's lines after the names: the time, then Inventory's text
    std::ifstream table(temp.file("stock.tab"));
    std::string line, head;
    std::getline(table, head);
    ASSERT_EQ(head.rfind("Time\t", 0), 0u) << head;
    // The added tab lets one pattern match whole names, the first column included. It also shifts
    // positions by one, so column is where the name itself starts in head: for a head of Time,
    // tab, Inventory, tab it is 5, and the one tab before that gives index 1.
    size_t column = std::string("\t" + head).find("\tInventory\t");
    ASSERT_NE(column, std::string::npos) << head;
    int index = 0;
    for (char c : head.substr(0, column)) index += c == '\t';
    std::vector<std::string> expected;
    while (std::getline(table, line)) {
        std::string cell;
        std::istringstream fields(line);
        // Reads index + 1 fields and keeps the last, which is Inventory's cell.
        for (int i = 0; i <= index; i++) std::getline(fields, cell, '\t');
        expected.push_back(cell);
    }
    ASSERT_EQ(expected.size(), 31u);
    ASSERT_EQ(s.y.size(), expected.size());
    EXPECT_EQ(expected[18], "80.1919");
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(table_value_text(s, i, missing_value, tag_table_number_style()).utf8_string(), expected[i])
            << "week " << i;
}

TEST_F(GraphDataAccess, DisplayRunNamesLoseOnlyTheExtendedExtension)
{
    model_hnd model = create_empty_model(nullptr, 0);
    ASSERT_NE(model, nullptr);
    tag_model_settings *settings = GetModelSettingsRecord(model);
    ASSERT_NE(settings, nullptr);
    // The extension is matched in either case, and a folder in front of the name stays.
    const char *names[] = {"base.ydfx", "older.ydf", "folder/Run 2.YDFX"};
    const char *shown[] = {"base", "older.ydf", "folder/Run 2"};
    for (int i = 0; i < 3; i++) set_settings_text(settings, &display_run_entry(settings, i)->name, names[i], 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(GetDisplayRunName(settings, i), wxString::FromUTF8(shown[i])) << "entry " << i;
    EXPECT_EQ(GetModelSettingsRecord(nullptr), nullptr);
    free_model(model, 0);
}

TEST(GraphRunChoice, ResolveRunIndex)
{
    // As the rows show, -2 picks the last run. -1 picks the default run, which counts from 1
    // (default 2 gives index 1), or the last run when the default is 0 or above the count. An
    // index from 0 up must lie below the count; otherwise the result is -1, as it is for -3 and
    // for an empty list.
    struct Row {
        int row, index, count, defaultRun, result;
    } rows[] = {{1, -2, 0, 1, -1}, {2, -1, 3, 0, 2}, {3, -1, 3, 2, 1}, {4, -1, 3, 5, 2},
                {5, 7, 3, 1, -1},  {6, 0, 3, 1, 0},  {7, -2, 4, 1, 3},  {8, -3, 3, 1, -1}};
    for (const Row &r : rows) EXPECT_EQ(ResolveRunIndex(r.index, r.count, r.defaultRun), r.result) << "row " << r.row;
}

}  // namespace
