// The text of sensitivity control files as the set-up dialog writes and reads it: headers,
// parameter lines with empty arguments, blank and comment lines, and a written file that
// reads back the same.
#include <fstream>
#include <sstream>

#include "engine/runtime/tests/test_support.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_control_text.h"

namespace {

// No test here loads a model: names such as Price or my table are plain text and need not exist.
// Files to be read and files written have different names in the folder, so a round trip never
// reads its own output by accident.
class SensitivityControlText : public RunModel {
protected:
    test_support::temp_folder folder{"ysc_text"};

    std::string write_file(const std::string &text)
    {
        std::string path = folder.file("control.ysc");
        // Binary mode keeps the bytes as given, which the row with a byte order mark and "\r\n"
        // line ends depends on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string written(const tag_sens_control_text &text)
    {
        std::string path = folder.file("written.ysc");
        FILE *f = fopen(path.c_str(), "wb");
        EXPECT_TRUE(write_sensitivity_control_text(f, text));
        // Closing flushes the buffered text; the stream below could otherwise read a file that is
        // still incomplete.
        fclose(f);
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Each line is built anew from the parsed name, function and arguments, so blanks in the
    // source vanish: "b = VECTOR( 0 , 1 , 0.5 )" comes out as "b=VECTOR(0,1,0.5);".
    static std::string lines_of(const tag_sens_control_text &text)
    {
        std::string out;
        for (const tag_sens_parameter_text &p : text.parameters) out += sensitivity_parameter_line(p) + ";";
        return out;
    }
};

TEST_F(SensitivityControlText, ReadsHeadersAndLines)
{
    // A trace of -1 means that the header has no sixth field, which differs from an explicit 0:
    // "200,M,1234,,0" gives -1 and "50,u,7,values.tab,1,0" gives 0.
    struct row {
        int n;
        std::string file;
        int32_t count, method;
        int64_t seed;
        std::string sample;
        uint8_t warnings;
        int32_t trace;
        std::string lines;
    } rows[] = {
        {1, "200,M,1234,,0\n", 200, sens_multivariate, 1234, "", 0, -1, ""},
        // no header: the defaults, and the first line is a parameter
        {2, "a=RANDOM_UNIFORM(1,2)\n", 200, sens_multivariate, 1234, "", 0, -1, "a=RANDOM_UNIFORM(1,2);"},
        {3, "200\n", 200, sens_multivariate, 1234, "", 0, -1, ""},
        {4, "50,u,7,values.tab,1,0\n", 50, sens_univariate, 7, "values.tab", 1, 0, ""},
        // fields are read trimmed, as runs read them
        {5, "200,F, 99,  values.tab ,1\n", 200, sens_from_file, 99, "values.tab", 1, -1, ""},
        {6, "5,G,1,\"a,b.tab\",0\n", 5, sens_grid, 1, "a,b.tab", 0, -1, ""},
        // blank lines before the header and between parameters are skipped, and comments
        {7, "\n  \n30,L\na=RANDOM_UNIFORM(1,2)\n\n! note\n{x}\nb = VECTOR( 0 , 1 , 0.5 )\n", 30, sens_latin, 1234, "", 0,
         -1, "a=RANDOM_UNIFORM(1,2);b=VECTOR(0,1,0.5);"},
        // an empty argument between filled ones keeps its place
        {8, "9,M\np=RANDOM_NORMAL(0,,5,1)\nq=RANDOM_UNIFORM(,5)\n", 9, sens_multivariate, 1234, "", 0, -1,
         "p=RANDOM_NORMAL(0,,5,1);q=RANDOM_UNIFORM(,5);"},
        {9, "\xEF\xBB\xBF" "7,A\r\nx=RANDOM_UNIFORM(0,1)\r\n", 7, sens_to_all, 1234, "", 0, -1, "x=RANDOM_UNIFORM(0,1);"},
    };
    for (const row &r : rows) {
        // A new object for each row, so nothing read from one file can pass for a result of the
        // next.
        tag_sens_control_text text;
        ASSERT_TRUE(read_sensitivity_control_text(write_file(r.file).c_str(), &text)) << "row " << r.n;
        EXPECT_EQ(text.header.count, r.count) << "row " << r.n;
        EXPECT_EQ(text.header.method, r.method) << "row " << r.n;
        EXPECT_EQ(text.header.seed, r.seed) << "row " << r.n;
        EXPECT_EQ(text.header.sample_file, r.sample) << "row " << r.n;
        EXPECT_EQ(text.header.warnings, r.warnings) << "row " << r.n;
        EXPECT_EQ(text.header.trace, r.trace) << "row " << r.n;
        EXPECT_EQ(lines_of(text), r.lines) << "row " << r.n;
    }
}

TEST_F(SensitivityControlText, MissingFileGivesDefaults)
{
    tag_sens_control_text text;
    // Set to something other than the default, so the check for 200 below proves that a failed
    // read resets the header and does not just leave it alone.
    text.header.count = 5;
    EXPECT_FALSE(read_sensitivity_control_text(folder.file("absent.ysc").c_str(), &text));
    EXPECT_FALSE(read_sensitivity_control_text("", &text));
    EXPECT_EQ(text.header.count, 200);
    EXPECT_EQ(text.header.seed, 1234);
    EXPECT_TRUE(text.parameters.empty());
}

TEST_F(SensitivityControlText, WritesAndReadsBack)
{
    tag_sens_control_text fresh;
    // The unset trace is left out together with its comma, while the empty sample file keeps its
    // place between the seed and the warnings.
    EXPECT_EQ(written(fresh), "200,M,1234,,0\n");

    tag_sens_control_text text;
    // The sample name holds a comma, so it must be written in quotes; unquoted it would split into
    // two fields and shift warnings and trace.
    text.header = {12, sens_grid, -5, "my samples, 2.tab", 1, 1};
    // Empty arguments at the end are dropped and those between filled ones stay: 0, "", "", 1, "",
    // "" becomes (0,,,1), and three empty ones become ().
    text.parameters = {{"Price", "RANDOM_UNIFORM", {"1", "5"}},
                       {"Price", "RANDOM_UNIFORM", {"", "5"}},
                       {"rate[A]", "RANDOM_NORMAL", {"0", "", "", "1", "", ""}},
                       {"shape", "RANDOM_LOOKUP", {"0", "1", "my table", "", ""}},
                       {"k", "VECTOR", {"", "", ""}}};
    std::string file = written(text);
    EXPECT_EQ(file, "12,G,-5,\"my samples, 2.tab\",1,1\n"
                    "Price=RANDOM_UNIFORM(1,5)\n"
                    "Price=RANDOM_UNIFORM(,5)\n"
                    "rate[A]=RANDOM_NORMAL(0,,,1)\n"
                    "shape=RANDOM_LOOKUP(0,1,my table)\n"
                    "k=VECTOR()\n");
    tag_sens_control_text back;
    ASSERT_TRUE(read_sensitivity_control_text(write_file(file).c_str(), &back));
    EXPECT_EQ(back.header.count, 12);
    EXPECT_EQ(back.header.method, sens_grid);
    EXPECT_EQ(back.header.seed, -5);
    EXPECT_EQ(back.header.sample_file, "my samples, 2.tab");
    EXPECT_EQ(back.header.trace, 1);
    ASSERT_EQ(back.parameters.size(), 5u);
    // Four arguments come back where six were set, because the empty ones at the end were never
    // written. The structures therefore differ, and the round trip is judged by writing the result
    // again and comparing the text.
    EXPECT_EQ(back.parameters[2].arguments, (std::vector<std::string>{"0", "", "", "1"}));
    EXPECT_EQ(written(back), file);
}

}  // namespace
