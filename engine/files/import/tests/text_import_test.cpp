// Text imports end to end: small files of the three layouts become datasets whose tables
// show the points the data hold, and problem rows give their messages.
#include "engine/files/import/tests/import_test_support.h"

#include <filesystem>

#include "engine/files/import/import_model.h"
#include "engine/files/import/import_run_writer.h"
#include "engine/files/import/text_data_readers.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/message_tally.h"

using namespace import_test;

namespace {

class TextImport : public ImportTest {};

TEST_F(TextImport, FilesGiveTheirPointsAndMessages)
{
    struct row {
        int id;
        const char *name;
        int kind;
        const char *text;
        int result;           // of the driver
        const char *table;    // of the dataset, when one is written
        const char *message;  // a text some message must hold, or null
    } const rows[] = {
        {1, "a.tab", 6, "region\ttime\tpopulation\nnorth\t1990\t12\nsouth\t1990\t7\nnorth\t1991\t13\n", 1,
         "Time\tpopulation[north]\tpopulation[south]\t\n1990\t12\t7\t\n1991\t13\t--\t\n", nullptr},
        // the delimiter is guessed from the header; NA cells are no points
        {2, "b.txt", 6, "Time,x,y\n0,1,NA\n1,2,3\n", 1, "Time\tx\ty\t\n0\t1\t--\t\n1\t2\t3\t\n", nullptr},
        {3, "c.txt", 6, "a;time;b\n1;2;3\n", 0, nullptr, "Unable to guess delimiter from header"},
        {4, "d.txt", 6, "a,b\n1,2\n", 0, nullptr, "Unable to find a column named \"time\""},
        {5, "e.tab", 6, "time\tx\nsoon\t3\n1\t4\n", 1, "Time\tx\t\n1\t4\t\n", "No time in row 2"},
        {6, "f.tab", 6, "time\tx\n1\tfoo\n2\t5\n", 1, "Time\tx\t\n2\t5\t\n", "Not enough data in row 2"},
        {7, "g.tab", 6, "r\ttime\tgdp[north]\nx\t1\t5\n\t2\t6\n", 1, "Time\tgdp[north]\t\n2\t6\t\n",
         "Subscripted variables can't have more subscripts - line 2: gdp[north]"},
        // a built-in name is no variable; the other column still counts
        {8, "h.tab", 6, "time\tSIN\tz\n1\t2\t3\n", 1, "Time\tz\t\n1\t3\t\n", "SIN"},
        // one value per line, the numbers anywhere
        {9, "i.csv", 4, "1990,pop,north,5\n1991,pop,north,6\npop,5\n", 1,
         "Time\tpop[north]\t\n1990\t5\t\n1991\t6\t\n", "Not enough values on line 3: pop"},
        {10, "j.csv", 4, "1,2,3\n\"Total Cost\",0,4\n", 1, "Time\tTotal Cost\t\n0\t4\t\n", "No variable found on line 1: 1"},
        // block data: NA and :NA: are points without values
        {11, "k.dat", 0, "pop | 1990 5\n1991 NA\n1992 :NA:\n1993 7\n", 1,
         "Time\tpop\t\n1990\t5\t\n1991\t--\t\n1992\t--\t\n1993\t7\t\n", nullptr},
        {12, "l.dat", 0, "pop\n1 5\n2 x\n", 0, nullptr, "A value that is not a number"},
        // a line with one number ends the block and is passed over as a variable line
        {13, "m.dat", 0, "a\n1 1\n2 2\n7\nb\n1 9\n", 1, "Time\ta\tb\t\n1\t1\t9\t\n2\t2\t--\t\n", nullptr},
        {14, "n.dat", 0, "a[x]\n1 1\nb[x,y]\n1 2\nb[x]\n2 3\n", 0, nullptr, "has data with 2 subscripts and also with 1"},
        // an element that makes no name (a lone "_") gives no series, in each layout
        {15, "o.dat", 0, "e[_]\n1 1\n", 0, nullptr, "A subscript of e makes no name"},
        {16, "p.csv", 4, "1990,e,_,5\n1990,f,5\n", 0, nullptr, "A subscript of e makes no name"},
        {17, "q.tab", 6, "r\ttime\te\n_\t1\t5\n", 0, nullptr, "A subscript of e makes no name"},
        // nor does a time base of a lone "_"
        {18, "r.dat", 0, "pop <_>\n1 5\n", 0, nullptr, "The time base named after < cannot be read: _>"},
        // a name that makes no symbol (a control character after an underscore) is no
        // variable: said once for its column, and the other columns still count
        {19, "s.tab", 6, "time\t_\x11x\tz\n1\t2\t3\n2\t4\t5\n", 1, "Time\tz\t\n1\t3\t\n2\t5\t\n",
         "No variable can be made of _\x11x"},
    };
    for (const row &r : rows) {
        std::filesystem::remove(file("out.ydfx"));
        take_delivered_messages();
        EXPECT_EQ(import_text(r.name, r.text, r.kind), r.result) << "row " << r.id;
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        if (r.message) {
            EXPECT_TRUE(said(messages, r.message)) << "row " << r.id;
        }
        if (r.table) {
            EXPECT_EQ(table_of(file("out.ydfx")), r.table) << "row " << r.id;
        } else {
            EXPECT_FALSE(std::filesystem::exists(file("out.ydfx"))) << "row " << r.id;
        }
        EXPECT_EQ(text_path.input_kind, 0) << "row " << r.id << ": the input is closed";
    }
}

TEST_F(TextImport, TimeBaseLinesNameTheAxes)
{
    // Year is the axis of the whole file; pop's block names Month, an axis of its own.
    std::string text = "<Year>\nsales\n1 10\n2 20\npop <Month>\n5 1\n";
    ASSERT_EQ(import_text("t.dat", text, 0), 1);
    model_hnd model = nullptr;
    int run = find_run(file("out.ydfx").c_str());
    ASSERT_GE(run, 0);
    tag_run_rec *r = get_run(run);
    ASSERT_NE(r, nullptr);
    model = run_model_of(r);
    for (const char *name : {"Year", "Month", "Time"}) {
        std::string n = name;
        tag_sym_entry *e = sym_entry(model, find_symbol(model, n.data(), 0));
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->type, TIME_BASE) << name;
    }
    std::string sales = "sales", pop = "pop", year = "Year", month = "Month";
    EXPECT_EQ(dataset_variable_axis(sym_entry(model, find_symbol(model, sales.data(), 0))), find_symbol(model, year.data(), 0));
    EXPECT_EQ(dataset_variable_axis(sym_entry(model, find_symbol(model, pop.data(), 0))), find_symbol(model, month.data(), 0));
    release_run(r);
    unload_run(run);
}

TEST_F(TextImport, TwoValuesAtOneTimeKeepTheNewest)
{
    ASSERT_EQ(import_text("dup.dat", "x\n1 5\n1 6\n2 7\n", 0), 1);
    EXPECT_TRUE(said(take_delivered_messages(), "has two values at time 1; 6 is kept"));
    EXPECT_EQ(table_of(file("out.ydfx")), "Time\tx\t\n1\t6\t\n2\t7\t\n");
}

TEST_F(TextImport, RangesFollowTheElementsMet)
{
    // a, b as x's first subscript and b, c as y's form one range; d (x's second) another;
    // the variable RANGE0 pushes the first range name aside.
    std::string text = "x[a,d]\n1 1\nx[b,d]\n1 2\ny[b]\n1 3\ny[c]\n1 4\nRANGE0\n1 5\n";
    ASSERT_EQ(import_text("r.dat", text, 0), 1);
    int run = find_run(file("out.ydfx").c_str());
    ASSERT_GE(run, 0);
    tag_run_rec *r = get_run(run);
    model_hnd model = run_model_of(r);
    std::string x = "x", y = "y", first = "RANGE0\"", second = "RANGE1";
    const tag_sub_rec *sx = symbol_sub_record(model, find_symbol(model, x.data(), 0));
    const tag_sub_rec *sy = symbol_sub_record(model, find_symbol(model, y.data(), 0));
    ASSERT_NE(sx, nullptr);
    ASSERT_NE(sy, nullptr);
    EXPECT_EQ(sx->n_dims, 2);
    EXPECT_EQ(sx->ranges[0], sy->ranges[0]) << "one range for a, b and c";
    EXPECT_EQ(sx->ranges[0], find_symbol(model, first.data(), 0));
    EXPECT_EQ(sx->ranges[1], find_symbol(model, second.data(), 0));
    EXPECT_EQ(sx->element_count, 3u) << "3 elements by 1";
    release_run(r);
    unload_run(run);
    EXPECT_EQ(table_of(file("out.ydfx")),
              "Time\tRANGE0\tx[a,d]\tx[b,d]\ty[b]\ty[c]\t\n1\t5\t1\t2\t3\t4\t\n");
}

TEST_F(TextImport, ElementThatIsAlsoAVariableFailsTheRanges)
{
    EXPECT_EQ(import_text("v.dat", "north\n1 1\npop[north]\n1 2\n", 0), 0);
    EXPECT_TRUE(said(take_delivered_messages(), "north is used as a subscript element and also as a variable"));
    EXPECT_FALSE(std::filesystem::exists(file("out.ydfx")));
}

TEST_F(TextImport, LongAxisWritesWideCounts)
{
    std::string text = "time,y,x\n";
    for (int i = 0; i < 40000; i++) text += std::to_string(i) + ",1," + (i % 2 ? "" : std::to_string(i / 2)) + "\n";
    ASSERT_EQ(import_text("long.csv", text, 6), 1);
    tag_run_header h = {};
    std::string bytes = test_support::read_file(file("out.ydfx"));
    ASSERT_GE(bytes.size(), sizeof h);
    memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.kind, 'A');
    EXPECT_EQ(h.wide_counts, 1);
    EXPECT_EQ(h.n_saved, 40000u);
    std::string table = table_of(file("out.ydfx"));
    EXPECT_NE(table.find("\n39998\t19999\t1\t\n39999\t--\t1\t\n"), std::string::npos);
}

TEST_F(TextImport, FailedWriteLeavesNoDataset)
{
    // The disk fills after n bytes, for growing n, until the dataset is written whole:
    // every failure leaves neither the dataset nor its partial file.
    std::string path = file("w.dat");
    test_support::write_file(path, "x[a]\n1 1\n2 2\nx[b]\n1 3\ny\n5 5\n");
    int result = 0;
    int64_t n = 1;
    for (; n < 100000 && result != 1; n += 61) {
        ASSERT_TRUE(push_line_input_file(path.c_str(), 0, 0, -1));
        run_writer_fail_after(n);
        result = import_data_file(nullptr, path.c_str(), file("out").c_str(), nullptr, 1, 0);
        run_writer_fail_after(0);
        EXPECT_FALSE(std::filesystem::exists(file("out.ydfx.part"))) << n;
        if (result != 1) {
            EXPECT_FALSE(std::filesystem::exists(file("out.ydfx"))) << n;
        }
        reset_message_counts();
    }
    EXPECT_EQ(result, 1);
    EXPECT_GT(n, 1000) << "the failures reached the value blocks";
    EXPECT_EQ(table_of(file("out.ydfx")), "Time\tx[a]\tx[b]\ty\t\n1\t1\t3\t--\t\n2\t2\t--\t--\t\n5\t--\t--\t5\t\n");
}

TEST_F(TextImport, TitleNamesTheSourceAndDate)
{
    ASSERT_EQ(import_text("data.csv", "time,x\n1,2\n", 6), 1);
    tag_run_header h = {};
    std::string bytes = test_support::read_file(file("out.ydfx"));
    memcpy(&h, bytes.data(), sizeof h);
    std::string title(h.text);
    EXPECT_EQ(title.rfind("data.csv imported on ", 0), 0u) << title;
    EXPECT_EQ(title.back(), '\n');
}

// Times merge within a tolerance that follows the data unless it is fixed.
TEST(TimeAxis, ToleranceAndArrivalNumbers)
{
    files_test::start_engine_parts();
    struct row {
        int id;
        std::vector<double> times;
        float setting;
        std::vector<uint32_t> indexes;
        size_t n_times;
        double tolerance;
    } const rows[] = {
        {1, {0, 1, 1.05}, 0, {0, 1, 2}, 3, static_cast<double>(0.4f) * (1.05 - 1)},
        {2, {0, 1, 1.01}, 0, {0, 1, 1}, 2, static_cast<double>(0.025f)},
        {3, {0, 10, 10.1}, 0, {0, 1, 1}, 2, static_cast<double>(0.025f) * 10},
        {4, {5, 5}, 0, {0, 0}, 1, 0},
        {5, {5, 3, 4}, 0, {0, 1, 2}, 3, -1},
        // a fixed half time step: 0 and 0.1 are one time
        {6, {0, 0.1, 1}, 0.125f, {0, 0, 1}, 2, 0.125},
    };
    for (const row &r : rows) {
        tag_import_model *im = new_import_model("t.dat", r.setting);
        std::vector<uint32_t> got;
        for (double t : r.times) got.push_back(time_axis_index(im, t, 0));
        EXPECT_EQ(got, r.indexes) << "row " << r.id;
        tag_time_axis *axis = import_time_axis(im, im->current_time_axis);
        EXPECT_EQ(axis->times.size(), r.n_times) << "row " << r.id;
        EXPECT_TRUE(std::is_sorted(axis->times.begin(), axis->times.end())) << "row " << r.id;
        if (r.tolerance >= 0) {
            EXPECT_NEAR(im->time_tolerance, r.tolerance, 1e-12) << "row " << r.id;
        }
        free_import_model(im);
    }
}

TEST(TimeAxis, SeriesConflictsAndUnmergedSeries)
{
    files_test::start_engine_parts();
    tag_import_model *im = new_import_model("s.dat", 0);
    uint32_t var = import_symbol(im, "v"), north = import_symbol(im, "north");
    im->current_data_variable = var;
    ASSERT_NE(find_data_series(im, 0, nullptr), nullptr);
    take_delivered_messages();
    EXPECT_EQ(find_data_series(im, 1, &north), nullptr) << "message 142";
    uint32_t other = import_symbol(im, "Other");
    make_time_axis(im, other);
    im->current_time_axis = other;
    EXPECT_EQ(find_data_series(im, 0, nullptr), nullptr) << "message 141";
    EXPECT_EQ(message_count(msg_error), 2);

    im->current_time_axis = im->default_time_axis;
    im->merge_series = 0;
    uint32_t w = import_symbol(im, "w");
    im->current_data_variable = w;
    EXPECT_NE(find_data_series(im, 1, &north), find_data_series(im, 1, &north)) << "unmerged: a series per value";
    free_import_model(im);
    reset_message_counts();
    take_delivered_messages();
}

TEST(FieldHelpers, SplitNormalizeAndStrip)
{
    char quoted[] = " \"a, b\" , c,";
    char *rest = nullptr;
    EXPECT_STREQ(split_data_field(quoted, ',', &rest), "a, b");
    EXPECT_STREQ(split_data_field(rest, ',', &rest), "c");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "");
    char plain[] = "x\t y ";
    EXPECT_STREQ(split_data_field(plain, '\t', &rest), "x");
    EXPECT_STREQ(split_data_field(rest, '\t', &rest), "y");
    EXPECT_EQ(rest, nullptr);

    char buffer[515];
    char total[] = "\" Total Cost \"", number[] = "-3.5", sub[] = "pop[north]", doubled[] = "a\"\"b";
    EXPECT_STREQ(normalize_data_field(total, buffer, sizeof buffer), "\"Total Cost\"");
    EXPECT_STREQ(normalize_data_field(number, buffer, sizeof buffer), "-3.5");
    EXPECT_STREQ(normalize_data_field(sub, buffer, sizeof buffer), "pop[north]");
    EXPECT_STREQ(normalize_data_field(doubled, buffer, sizeof buffer), "\"a\"b\"");

    char one[] = "\"", two[] = "'x'";
    EXPECT_STREQ(strip_enclosing_quotes(one), "\"");
    EXPECT_STREQ(strip_enclosing_quotes(two), "x");
    int32_t list[] = {5, -1, 3, 3, 0};
    sort_int_list(list, 5);
    EXPECT_EQ(std::vector<int32_t>(list, list + 5), (std::vector<int32_t>{-1, 0, 3, 3, 5}));
}

}  // namespace

namespace {

// Mutated text data of all three layouts: messages or datasets, never a crash or a hang.
TEST_F(TextImport, MutatedTextData)
{
    struct base {
        const char *name;
        int kind;
        const char *text;
    } const bases[] = {
        {"m.tab", 6, "<Year>\nr\ttime\tx\ty[a]\nn\t1\t2\t3\nm\t2\t4\t\n"},
        {"m.csv", 4, "1990,pop,north,5\n\"a b\",1991,6\npop[x],1,2\n"},
        {"m.dat", 0, "<Year>\npop[n] | 1 2\n2 NA\nq <Month>\n3 4\n"},
    };
    const char junk[] = {'\0', '<', '>', '[', ']', '|', ',', '\t', '\n', '"', '9', ':'};
    for (const base &b : bases) {
        std::string text = b.text;
        for (size_t at = 0; at < text.size(); at++)
            for (char j : junk) {
                std::string t = text;
                t[at] = j;
                import_text(b.name, t, b.kind);
                while (text_path.input_kind != 0) pop_line_input();
                reset_message_counts();
            }
    }
    take_delivered_messages();
}

}  // namespace
