// Sensitivity control files: header variants, the twelve distributions, arguments that are
// numbers, variables and lookups, every message of a bad file, sample files, and the
// checks of bounds and VECTOR increments.
#include <fstream>
#include <optional>

#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/sensitivity.h"
#include "engine/runtime/text_path.h"

namespace {

using texts = std::vector<std::string>;

// Tests call load_model() first and then read(), which sizes its flags from the slot count that
// load_model() sets. What a read leaves in sens_state() stays there for the test to inspect until
// the next read or TearDown.
class SensitivityControl : public RunModel {
protected:
    test_support::temp_folder folder{"ysc"};
    // One byte per model slot. The reader marks the slot of each constant it takes as a parameter,
    // and read() clears all the marks before each file.
    std::vector<uint8_t> flags;

    void TearDown() override
    {
        // Arguments in this state can point straight into the model's value vector, so it is
        // released before the base class tears down.
        free_sensitivity_state();
        RunModel::TearDown();
    }

    // Constants a, b, c, lim (20) and zero, an auxiliary, a level and a lookup.
    bool load_model()
    {
        bool passed = run_test::parse_and_check_lines(
            model, {"a = 1 ~~|", "b = 2 ~~|", "c = 3 ~~|", "lim = 20 ~~|", "zero = 0 ~~|",
                    "aux = a + b + c + lim + zero + shape(a) ~~|", "stock = INTEG(aux, 0) ~~|",
                    "shape((0,0),(1,1)) ~~|"});
        // Levels and auxiliaries together give the number of slots. Without this count read()
        // would give the reader a flags array of the wrong size.
        run_ctx->n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
        return passed;
    }
    std::string write(const char *name, const std::string &text)
    {
        std::string path = folder.file(name);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is handed out. A second write under the same name replaces the first.
        std::ofstream(path) << text;
        return path;
    }
    // Reads a control file and gives the texts of its errors and warnings, in order, each
    // cut at its first line (the input line shown below a message is left out).
    texts read(const std::string &text)
    {
        // Messages and flags are cleared first because the row tests call read() many times on one
        // model, and leftovers of one row would otherwise show up in the next.
        reset_messages();
        flags.assign(run_ctx->n_slots, 0);
        read_sensitivity_control(write("control.ysc", text).c_str(), flags.data());
        while (text_path.input_kind != 0) pop_line_input();
        return problem_first_lines();
    }
    template <typename... Args>
    static std::string message(int number, Args... args)
    {
        return model_test::filled(number, args...);
    }
    // Copies the linked list into a vector in list order, which the tests rely on to match entry i
    // with the i-th accepted line or sample column. The pointers still belong to the sensitivity
    // state, so they are good only until the next read.
    std::vector<tag_sens_param *> parameters()
    {
        std::vector<tag_sens_param *> out;
        for (tag_sens_param *p = sens_state()->parameters; p; p = p->next) out.push_back(p);
        return out;
    }
    // Gives the address inside the value vector, not a copy, so a test can check both the number
    // and whether an argument points at the variable itself.
    double *value(const char *name) { return model_head(model)->value_vector + entry_slot(name); }
};

TEST_F(SensitivityControl, HeaderVariants)
{
    ASSERT_TRUE(load_model());
    // Follows every header, so each row must end with exactly one parameter. With the empty header
    // of row 1 this is the first line of the file, and its "=" makes it a parameter.
    const std::string line = "a=RANDOM_UNIFORM(0,1)\n";
    // Trace stands before warnings here, but in the file warnings is the fifth field and trace the
    // sixth: "50,u,7,,1,0" gives warnings 1 and trace 0. Without a sixth field the univariate
    // method turns the trace on (row 2), while the explicit 0 of row 3 keeps it off.
    struct row {
        int n;
        std::string header;
        int32_t count, method;
        int64_t seed;
        int32_t trace;
        uint8_t warnings;
        texts messages;
    } rows[] = {
        {1, "", 200, sens_multivariate, 1234, 0, 0, {}},
        {2, "50,u\n", 50, sens_univariate, 1234, 1, 0, {}},
        {3, "50,u,7,,1,0\n", 50, sens_univariate, 7, 0, 1, {}},
        {4, "100,Q\n", 100, sens_multivariate, 1234, 0, 0, {message(msg_sens_bad_method)}},
        {5, " 30 , l , -5 , , 0 , 1 , extra\n", 30, sens_latin, -5, 1, 0, {}},
        {6, "x,G,z,,w,v\n", 200, sens_grid, 1234, 0, 0,
         {"Bad simulation count x", message(msg_sens_bad_seed, "z"), "Bad warning setting w", "Bad trace setting v"}},
        {7, "\n\n10\n", 10, sens_multivariate, 1234, 0, 0, {}},
        // the first line without "=" is the header, whatever it holds
        {8, "! a note\n", 200, sens_multivariate, 1234, 0, 0, {"Bad simulation count ! a note"}},
    };
    for (const row &r : rows) {
        EXPECT_TRUE(run_test::each_holds(read(r.header + line), r.messages)) << "row " << r.n;
        tag_sens_state *s = sens_state();
        EXPECT_EQ(s->simulation_count, r.count) << "row " << r.n;
        EXPECT_EQ(s->method, r.method) << "row " << r.n;
        EXPECT_EQ(s->seed, r.seed) << "row " << r.n;
        EXPECT_EQ(s->trace, r.trace) << "row " << r.n;
        EXPECT_EQ(s->warnings, r.warnings) << "row " << r.n;
        EXPECT_EQ(parameters().size(), 1u) << "row " << r.n;
        // A bad header field is reported and replaced by its default, but does not fail the file:
        // row 6 falls back to count 200 and seed 1234 and still ends with status 0.
        EXPECT_EQ(s->status, 0) << "row " << r.n;
    }
}

TEST_F(SensitivityControl, TheTwelveDistributionsAndTheirArguments)
{
    ASSERT_TRUE(load_model());
    // The spellings vary on purpose: underscores or spaces, any case, blanks around the parts,
    // text after the closing bracket and a missing closing bracket are all accepted. Naming a
    // eleven times gives eleven parameters, not one that is overwritten.
    EXPECT_TRUE(read("a=RANDOM_BETA(0,1,2,3,0,1)\n"
                     "a=random binomial(0,9,0.5,9,0,1)\n"
                     "a = Random_Exponential ( 0, 9, 0, 1 )\n"
                     "a=RANDOM_GAMMA(0,9,2,0,1)\n"
                     "a=RANDOM_LOOKUP(0,1,shape,0,1)\n"
                     "a=RANDOM_NEGATIVE_BINOMIAL(0,9,0.5,3,0,1)\n"
                     "a=RANDOM_NORMAL(0,10,5,1) and a note\n"
                     "a=RANDOM_POISSON(0,9,3,0,1)\n"
                     "a=RANDOM_TRIANGULAR(0,3,0,1,3)\n"
                     "a=RANDOM_UNIFORM(stock,lim\n"
                     "a=RANDOM_WEIBULL(0,9,2,0,1)\n"
                     "b=VECTOR(1,3,1)\n")
                    .empty());
    std::vector<tag_sens_param *> p = parameters();
    ASSERT_EQ(p.size(), 12u);
    // Both arrays follow the order of the lines above, not the order of the codes: the beta line
    // comes first and has code 7. Arguments past a line's own count must stay null, so the uniform
    // line fills two of the six places.
    const uint32_t codes[] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    const int counts[] = {6, 6, 4, 5, 5, 6, 4, 5, 5, 2, 5, 3};
    for (size_t i = 0; i < 12; i++) {
        EXPECT_EQ(p[i]->distribution, codes[i]) << i;
        for (int k = 0; k < 6; k++) EXPECT_EQ(p[i]->arguments[k] != nullptr, k < counts[i]) << i << " " << k;
        EXPECT_EQ(p[i]->seed_argument, 0);
    }
    EXPECT_EQ(p[0]->slot, entry_slot("a"));
    EXPECT_EQ(p[11]->slot, entry_slot("b"));
    EXPECT_EQ(*p[0]->arguments[3], 3);
    // a variable argument is the variable's own value, read when the samples are drawn
    EXPECT_EQ(p[9]->arguments[0], value("stock"));
    EXPECT_EQ(p[9]->arguments[1], value("lim"));
    EXPECT_EQ(flags[entry_slot("a")], sens_parameter_flag);
    EXPECT_EQ(flags[entry_slot("b")], sens_parameter_flag);
    EXPECT_EQ(flags[entry_slot("c")], 0);
}

TEST_F(SensitivityControl, BadLinesAreReportedAndSkipped)
{
    ASSERT_TRUE(load_model());
    // n_parameters also decides the expected status. Row 6 expects problems and still three
    // parameters, since bad bounds are reported without dropping the line; its increment of 1e-10
    // over a range of 1 would need about 1e10 points.
    struct row {
        int n;
        std::string text;
        size_t n_parameters;
        texts messages;
    } rows[] = {
        {1, "a=RANDOM_UNIFORM(0,1,2)\n", 0, {message(msg_sens_argument_count), message(msg_sens_no_parameters)}},
        {2, "a=RANDOM_UNIFORM(0,)\nb=RANDOM_UNIFORM(0,1)\n", 1, {message(msg_sens_empty_argument)}},
        {3, "aux=RANDOM_UNIFORM(0,1)\nstock=RANDOM_UNIFORM(0,1)\nb=RANDOM_NORMAL(0,10,5,1)\n", 1,
         {message(msg_sens_not_constant, "aux"), message(msg_sens_not_constant, "stock")}},
        {4, "10,M\na RANDOM_UNIFORM(0,1)\nb=RANDOM_FOO(1,2)\n! c=VECTOR(1,2,1)\n  {c=VECTOR}\nc=5\nc=VECTOR(0,10,0)\n", 1,
         {message(msg_sens_no_equals), message(msg_sens_bad_distribution)}},
        {5, "c=RANDOM_UNIFORM(nosuch,1)\nb=RANDOM_LOOKUP(0,1,lim,0,1)\nb=RANDOM_LOOKUP(0,1,5,0,1)\n"
            "a=RANDOM_UNIFORM(shape,1)\n", 0,
         {message(msg_sens_bad_argument, 1, "nosuch", "c"), message(msg_sens_bad_argument, 3, "lim", "b"),
          message(msg_sens_bad_argument, 3, "5", "b"),
          message(msg_sens_bad_argument, 1, "shape", "a"), message(msg_sens_no_parameters)}},
        {6, "a=VECTOR(0,1,1e-10)\nb=VECTOR(5,5,1)\nc=RANDOM_UNIFORM(3,3)\n", 3,
         {"Problem setting up a: small VECTOR interval would require more than 1 billion simulations",
          "Problem setting up b: maximum not greater than minimum",
          "Problem setting up c: maximum not greater than minimum"}},
        {7, "a=RANDOM_UNIFORM(0,1)\nnosuch=RANDOM_UNIFORM(0,1)\n", 1, {message(msg_sens_not_constant, "nosuch")}},
        {8, "10\n! nothing\n", 0, {message(msg_sens_no_parameters)}},
    };
    for (const row &r : rows) {
        EXPECT_TRUE(run_test::each_holds(read(r.text), r.messages)) << "row " << r.n;
        EXPECT_EQ(parameters().size(), r.n_parameters) << "row " << r.n;
        // The status is -1 only when no usable parameter is left. Row 4 has two bad lines but
        // keeps c=VECTOR(0,10,0), so it ends with 0.
        EXPECT_EQ(sens_state()->status, r.n_parameters ? 0 : -1) << "row " << r.n;
    }
    // The same lack of parameter lines that fails row 8 is accepted with method A.
    EXPECT_TRUE(run_test::each_holds(read("1,A\n"), {}));
    EXPECT_EQ(sens_state()->method, sens_to_all);
    EXPECT_EQ(sens_state()->status, 0) << "the analysis chooses the parameters";

    // Called directly because read() would create the file first. The flags keep the size the last
    // read gave them, and the messages are cleared so that the exact comparison below sees this
    // error alone.
    reset_messages();
    read_sensitivity_control(folder.file("none.ysc").c_str(), flags.data());
    EXPECT_EQ(texts_of_kind(msg_error),
              texts{numbered(msg_sens_control_not_opened, folder.file("none.ysc").c_str(), "No such file or directory")});
    EXPECT_EQ(sens_state()->status, -1);
}

TEST_F(SensitivityControl, VectorIncrementsAreCheckedWithoutChangingTheModel)
{
    ASSERT_TRUE(load_model());
    // The increments come out as 0, 20 (from lim) and 0 (from zero) over a range of 10. All three
    // end up as 10, but only the one that is too large gives a warning.
    EXPECT_TRUE(run_test::each_holds(read("a=VECTOR(0,10,0)\nb=VECTOR(0,10,lim)\nc=VECTOR(0,10,zero)\n"),
                                 {"VECTOR interval exceeds range for b and will be clipped to 10"}));
    std::vector<tag_sens_param *> p = parameters();
    ASSERT_EQ(p.size(), 3u);
    for (tag_sens_param *r : p) EXPECT_EQ(*r->arguments[2], 10) << "two points, 0 and 10";
    // A variable argument normally points at the variable's own value, so correcting the increment
    // in place would turn lim from 20 into 10 for the whole model.
    EXPECT_EQ(*value("lim"), 20) << "the variable giving the increment keeps its value";
    EXPECT_EQ(*value("zero"), 0);
}

TEST_F(SensitivityControl, SampleFiles)
{
    ASSERT_TRUE(load_model());
    // The first line names the columns. stock is a level, so its column is reported and passed
    // over, and b must still become the second parameter.
    std::string samples = write("samples.tab", "a\tstock\tb\n1\t2\t3\n");
    EXPECT_TRUE(run_test::each_holds(read("5,F,1," + samples + "\n"),
                                 {message(msg_sens_sample_not_constant, "stock", samples.c_str())}));
    std::vector<tag_sens_param *> p = parameters();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]->slot, entry_slot("a"));
    EXPECT_EQ(p[1]->slot, entry_slot("b"));
    EXPECT_EQ(sens_state()->status, 0);

    // Two ways a file that opens can give nothing: one has only blank lines, the other names only
    // variables that are not constants. For the second, each name is reported and then the file as
    // a whole.
    std::string empty = write("empty.tab", "\n\n");
    std::string none = write("none.tab", "aux\tstock\n");
    struct row {
        int n;
        std::string header;
        texts messages;
    } rows[] = {
        {1, "5,F\n", {message(msg_sens_no_sample_file)}},
        {2, "5,F,1,missing.tab\n", {message(msg_sens_samples_not_opened, "missing.tab", "No such file or directory")}},
        {3, "5,F,1,\"" + empty + "\"\n", {message(msg_sens_empty_samples, empty.c_str())}},
        {4, "5,F,1," + none + "\n",
         {message(msg_sens_sample_not_constant, "aux", none.c_str()),
          message(msg_sens_sample_not_constant, "stock", none.c_str()), message(msg_sens_no_sample_names, none.c_str())}},
    };
    for (const row &r : rows) {
        EXPECT_TRUE(run_test::each_holds(read(r.header), r.messages)) << "row " << r.n;
        EXPECT_TRUE(parameters().empty()) << "row " << r.n;
        // With sampling from a file the parameters come from its columns, so a file that gives
        // none fails the set-up just as a control file without usable lines does.
        EXPECT_EQ(sens_state()->status, -1) << "row " << r.n;
    }
}

}  // namespace
