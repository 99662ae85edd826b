// Run comparison listing: the Haar steps, the significance test, the line formats, and
// whole comparisons of two written and loaded runs with differences made on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_comparison.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"

using namespace run_fixture;

namespace {

// Captures the comparison's docprintf output in a temporary file.
struct captured_output {
    FILE *file = std::tmpfile();
    captured_output() { set_output_destination(4096, 100000, 1, output_to_file, nullptr, file); }
    ~captured_output() { std::fclose(file); }
    std::string text()
    {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
        return out;
    }
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

std::vector<std::string> columns(const std::string &line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

TEST(RunComparisonWavelet, HaarRoundTripAndSizes)
{
    float a[4] = {1, 3, 5, 7};
    haar_forward(a, 4);
    EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{4, 4, 2, 2}));
    haar_inverse(a, 4);
    EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{1, 3, 5, 7}));

    struct row {
        int id;
        int64_t n, size;
    } const rows[] = {{1, 0, 2}, {2, 1, 2}, {3, 16, 32}, {4, 31, 32}, {5, 32, 64}, {6, 100, 128}, {7, 128, 256}};
    for (const row &r : rows) EXPECT_EQ(wavelet_size(r.n), r.size) << "row " << r.id;
}

TEST(RunComparisonWavelet, MirrorPadAndUnpad)
{
    float a[8] = {10, 20, 30, 40, 50};
    mirror_pad(a, 5, 8);  // p = 1: one place mirrored before, two after
    EXPECT_EQ(std::vector<float>(a, a + 8), (std::vector<float>{10, 10, 20, 30, 40, 50, 50, 40}));
    unpad(a, 5, 8);
    EXPECT_EQ(std::vector<float>(a, a + 5), (std::vector<float>{10, 20, 30, 40, 50}));
}

// A constant difference is all bias: its Haar mean carries the whole energy.
TEST(RunComparisonWavelet, ConstantDifferenceIsBias)
{
    std::vector<float> d(32, 2.0f), work(32);
    double bias, slow, fast;
    difference_shares(d.data(), work.data(), 20, 4.0, &bias, &slow, &fast);
    EXPECT_DOUBLE_EQ(bias, 1.0);
    EXPECT_DOUBLE_EQ(slow, 0.0);
    EXPECT_DOUBLE_EQ(fast, 0.0);
}

TEST(RunComparisonSignificance, Table)
{
    struct row {
        int id;
        double a, b;
        float rel, abs;
        int counts;
    } const rows[] = {
        {1, 5, 5.0001, 0, 0, 1},           {2, 5, 5, 0, 0, 0},
        {3, 5, 5.0001, 0, 0.001f, 0},      {4, missing_value, 1, 0.5f, 100, 1},
        {5, missing_value, missing_value, 0, 0, 0},
        {6, 100, 100.5, 0.01f, 0, 0},      // 0.5 is within 1% of the mean
        {7, 100, 102, 0.01f, 0, 1},        {8, 100, 102, 0.01f, 5, 0},
    };
    for (const row &r : rows) EXPECT_EQ(compare_significant(r.a, r.b, r.rel, r.abs), r.counts) << "row " << r.id;
}

TEST(RunComparisonLines, FormatsAndEmptySides)
{
    LoadResourceStrings(0, nullptr);
    captured_output out;
    compare_line_points("tab", "Lookup", "(x,y)", 1, 2, 1, 3);
    compare_line_points("tab", "Lookup", "(x,y)", 4, 5, missing_value, 0);
    compare_line_points("tab", "Lookup", "(x,y)", missing_value, 0, 6, 7);
    compare_line_absent("lev", "Level", "missing", 1);
    compare_line_absent("lev", "Level", "missing", 2);
    compare_line_value("c", "Constant", "value", 5, 5.0001);
    write_compare_header("base", "other");
    docprintf("\n");
    EXPECT_EQ(out.text(),
              "tab\tLookup\t(x,y)\t\t(1,2)\t(1,3)\n"
              "tab\tLookup\t(x,y)\t\t(4,5)\t\n"
              "tab\tLookup\t(x,y)\t\t\t(6,7)\n"
              "lev\tLevel\tmissing\t\t***\t\n"
              "lev\tLevel\tmissing\t\t\t***\n"
              "c\tConstant\tvalue\t\t5\t5.0001\n" +
                  std::string(GetResourceString(msg_col_name)) + "\t" + GetResourceString(msg_col_type) + "\t" +
                  GetResourceString(msg_col_what) + "\t" + GetResourceString(msg_col_time) + "\tbase\tother\t" +
                  GetResourceString(msg_col_stats_first) + "\t" + GetResourceString(msg_col_missing_points) + "\t" + GetResourceString(msg_col_mean_abs_diff) + "\t" +
                  GetResourceString(msg_col_mean_abs_diff_pct) + "\t" + GetResourceString(msg_col_mean_rel_diff_pct) + "\t" + GetResourceString(msg_col_max_abs_diff) + "\t" +
                  GetResourceString(msg_col_max_abs_diff_pct) + "\t" + GetResourceString(msg_col_max_rel_diff_pct) + "\t" + GetResourceString(msg_col_bias_share) + "\t" +
                  GetResourceString(msg_col_slow_share) + "\t" + GetResourceString(msg_col_stats_last) + "\n");
}

// Two runs of the hand-built model with named variables; b's chain can be altered before
// it is written.
class RunComparison : public RunFileTest {
protected:
    void name_slots(hand_run &run, bool with_level = true)
    {
        struct named {
            const char *name;
            int type;
            int slot;
        } const names[] = {{"lev", LEVEL, s_level}, {"aux", AUXILIARY, s_aux_step}, {"c", CONSTANT, s_const}};
        for (const named &n : names) {
            if (!with_level && n.type == LEVEL) continue;
            std::string writable = n.name;
            uint32_t sym = add_symbol(run.model, writable.data(), 0, 0);
            tag_sym_entry *e = sym_entry(run.model, sym);
            e->type = static_cast<uint8_t>(n.type);
            e->first_slot = n.slot;
            e->subscripts = scalar_sub_rec;
        }
    }
    int load(hand_run &run, const char *name)
    {
        std::string file = path(name);
        EXPECT_GE(run.write(file), 0);
        int index = find_run(file.c_str());
        EXPECT_GE(index, 0);
        loaded.push_back(index);
        return index;
    }
    // The lines of one comparison (and its count).
    std::vector<std::string> compare(int a, int b, int reverse, int type, const char *label, float rel, float abs,
                                     int *count = nullptr)
    {
        captured_output out;
        int n = compare_runs_of_type(get_run(reverse ? b : a), get_run(reverse ? a : b), reverse, type, label, rel, abs);
        if (count) *count = n;
        return out.lines();
    }
    void TearDown() override
    {
        for (int index : loaded) unload_run(index);
        RunFileTest::TearDown();
    }
    std::vector<int> loaded;
};

TEST_F(RunComparison, IdenticalRunsGiveNoLines)
{
    hand_run a(20), b(20);
    name_slots(a);
    name_slots(b);
    int ia = load(a, "same_a.ydfx"), ib = load(b, "same_b.ydfx");
    for (int type : {CONSTANT, LOOKUP, INITIAL, EXG, LEVEL, AUXILIARY, GAMING_VAR})
        for (int reverse : {0, 1}) {
            int count = -1;
            EXPECT_TRUE(compare(ia, ib, reverse, type, "T", 0, 0, &count).empty()) << "type " << type;
            EXPECT_EQ(count, 0) << "type " << type;
        }
}

TEST_F(RunComparison, ConstantDifferenceCountsAgainstTolerance)
{
    hand_run a(10), b(10);
    name_slots(a);
    name_slots(b);
    a.vals[s_const] = 0.04;
    b.vals[s_const] = 0.0401;
    int ia = load(a, "c_a.ydfx"), ib = load(b, "c_b.ydfx");
    int count = 0;
    std::vector<std::string> lines = compare(ia, ib, 0, CONSTANT, "Constant", 0, 0, &count);
    ASSERT_EQ(lines.size(), 1u);
    // compared as the 32-bit floats stored, shown as the decimals they were written as, not
    // as 0.039999999 and 0.040100001
    EXPECT_EQ(lines[0], "c\tConstant\tvalue\t\t0.04\t0.0401");
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(compare(ia, ib, 0, CONSTANT, "Constant", 0, 0.001f).empty());
    EXPECT_TRUE(compare(ia, ib, 1, CONSTANT, "Constant", 0, 0).empty()) << "the reversed call lists no values";
}

TEST_F(RunComparison, LevelOnlyInBIsMissingInColumnFive)
{
    hand_run a(10), b(10);
    name_slots(a, false);
    name_slots(b, true);
    int ia = load(a, "m_a.ydfx"), ib = load(b, "m_b.ydfx");
    EXPECT_TRUE(compare(ia, ib, 0, LEVEL, "Level", 0, 0).empty());
    std::vector<std::string> lines = compare(ia, ib, 1, LEVEL, "Level", 0, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "lev\tLevel\tmissing\t\t***\t");
}

// Level values 100 + 0.5 t in a; b is 1 higher from t = 4 on (and missing at t = 50 in
// the second case). Worked out by hand: 97 differing points of |d| = 1 over 101 points.
TEST_F(RunComparison, LongSeriesStatisticsAndShares)
{
    for (bool with_missing : {false, true}) {
        SCOPED_TRACE(with_missing ? "missing value" : "complete");
        hand_run a(101), b(101);
        name_slots(a);
        name_slots(b);
        for (int64_t t = 4; t < 101; t++) b.values[t][1] += 1.0;
        if (with_missing) b.values[50][1] = missing_value;
        int ia = load(a, with_missing ? "s_a2.ydfx" : "s_a.ydfx"), ib = load(b, with_missing ? "s_b2.ydfx" : "s_b.ydfx");
        int count = 0;
        std::vector<std::string> lines = compare(ia, ib, 0, LEVEL, "Level", 0, 0, &count);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(count, 1);
        std::vector<std::string> c = columns(lines[0]);
        ASSERT_EQ(c.size(), with_missing ? 14u : 17u);
        EXPECT_EQ(c[0], "lev");
        EXPECT_EQ(c[2], "from time");
        EXPECT_EQ(c[3], "4");
        EXPECT_EQ(c[4], "102");
        EXPECT_EQ(c[5], "103");
        EXPECT_EQ(c[6], "97");
        EXPECT_EQ(c[7], with_missing ? "1" : "0");
        // 96 or 97 points differ by exactly 1 over m = 101
        EXPECT_NEAR(std::stod(c[8]), (with_missing ? 96.0 : 97.0) / 101, 1e-7);
        EXPECT_NEAR(std::stod(c[11]), 1.0, 1e-7);
        if (!with_missing) {
            // Shares against var = 214.4588 (the larger spread), from a separate
            // calculation of the padded Haar split of the 0-then-1 difference.
            EXPECT_NEAR(std::stod(c[14]), 0.004098252, 0.004098252 * 1e-3);
            EXPECT_NEAR(std::stod(c[15]), 3.426481e-05, 3.426481e-05 * 1e-3);
            EXPECT_NEAR(std::stod(c[16]), 8.710476e-05, 8.710476e-05 * 1e-3);
        }
    }
}

TEST_F(RunComparison, DifferentSaveTimesAreAnnounced)
{
    hand_run a(10), b(10);
    name_slots(a);
    name_slots(b);
    for (int64_t t = 6; t < 10; t++) b.values[t][0] += 0.5;  // TIME of b parts after t = 5
    int ia = load(a, "t_a.ydfx"), ib = load(b, "t_b.ydfx");
    std::vector<std::string> lines = compare(ia, ib, 0, AUXILIARY, "Auxiliary", 0, 0);
    ASSERT_GE(lines.size(), 2u);
    char expected[200];
    std::snprintf(expected, sizeof expected, GetResourceString(msg_axes_differ_after), 5.0);
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(lines[1], std::string(59, '-'));

    hand_run c(10);
    name_slots(c);
    for (int64_t t = 0; t < 10; t++) c.values[t][0] += 0.25;
    int ic = load(c, "t_c.ydfx");
    lines = compare(ia, ic, 0, AUXILIARY, "Auxiliary", 0, 0);
    ASSERT_EQ(lines.size(), 2u) << "nothing is compared after the announcement";
    EXPECT_EQ(lines[0], GetResourceString(msg_axes_differ_at_start));
}

TEST_F(RunComparison, LookupPointDifferenceListsEveryPoint)
{
    hand_run a(5), b(5);
    name_slots(a);
    name_slots(b);
    for (hand_run *r : {&a, &b}) {
        std::string writable = "tab";
        uint32_t sym = add_symbol(r->model, writable.data(), 0, 0);
        tag_sym_entry *e = sym_entry(r->model, sym);
        e->type = LOOKUP;
        e->first_slot = 0;
        e->subscripts = scalar_sub_rec;
    }
    // The third y value of b's lookup (x 0, 1, 2; y 10, 20, 15) becomes 16.
    reinterpret_cast<float *>(hblk_ptr(model_head(b.model)->run_structure, 8))[2] = 16;
    int ia = load(a, "l_a.ydfx"), ib = load(b, "l_b.ydfx");
    int count = 0;
    std::vector<std::string> lines = compare(ia, ib, 0, LOOKUP, "Lookup", 0, 0, &count);
    EXPECT_EQ(lines, (std::vector<std::string>{"tab\tLookup\t(x,y)\t\t(0,10)\t(0,10)", "tab\tLookup\t(x,y)\t\t(1,20)\t(1,20)",
                                               "tab\tLookup\t(x,y)\t\t(2,15)\t(2,16)"}));
    EXPECT_EQ(count, 1);
}

}  // namespace
