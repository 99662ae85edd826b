// Models whose constants, lookups and data variables are defined by data functions: the
// check fills constants (also re-read into another value array) and lookup points, a
// string variable can name the file, and a run's data series take the function's own
// times onto the data time axis beside a data run's.
#include "engine/files/import/external_data.h"

#include "engine/files/import/import_layer.h"
#include "engine/files/import/run_data_sources.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/model/constant_values.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "engine/runtime/message_tally.h"

using import_test::ImportTest;

namespace {

// Runs small models whose values come from a comma file and checks what reaches the engine's
// constants, lookups and data variables. SetUp writes that file; check_equations then puts its
// path into the equations, loads the model into model_ and checks it, after which the tests read
// results by symbol slot. Constants and lookup points are there once the check is done, while data
// variables also need a run's series set up, reset and stepped through time. TearDown ends those
// series before it frees the model.
class ExternalData : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // keep_ was built before SetUp, so it already holds the import table as it stood before
        // this install.
        import_layer_install();
        // prices: times down column A, values in B; a text cell in C3
        test_support::write_file(file("p.csv"), "time,price,note\n5,50,1.5\n15,70,x\n25,90,\n");
    }
    void TearDown() override
    {
        end_run_data_series();
        // Null here means that no model was loaded or that the test has already freed its own.
        if (model_) {
            session_forget_model(model_);
            free_model(model_, 0);
        }
        ImportTest::TearDown();
    }
    // Loads and checks a model of the equations (FILE stands for the comma file's path).
    void check_equations(std::string equations)
    {
        // The search starts over after each replacement, so the path put in must not itself
        // contain FILE. A longer name keeps its tail: 'FILE.none' becomes the path of p.csv
        // followed by .none, which no test creates.
        for (size_t at; (at = equations.find("FILE")) != std::string::npos;)
            equations.replace(at, 4, file("p.csv"));
        std::string path = file("m.mdl");
        test_support::write_file(path, "{UTF-8}\n" + equations +
                                           "INITIAL TIME = 0 ~~|\nFINAL TIME = 20 ~~|\nTIME STEP = 1 ~~|\n"
                                           "SAVEPER = 1 ~~|\n");
        int result = 0;
        model_ = load_model_equations(path.c_str(), &result);
        ASSERT_NE(model_, nullptr);
        cache_builtin_symbols(model_);
        // Messages from loading are dropped here, so those a test takes afterwards come from the
        // check.
        take_delivered_messages();
        check_model(model_, 1, 0);
    }
    uint32_t sym(const char *name)
    {
        std::string n = name;
        return find_symbol(model_, n.data(), 0);
    }
    // Reads the first slot only, which is the whole value of a variable without subscripts.
    double value(const char *name) { return model_head(model_)->value_vector[sym_entry(model_, sym(name))->first_slot]; }

    services_scope<tag_import_services> keep_{import_services};
    model_hnd model_ = nullptr;
};

TEST_F(ExternalData, CheckFillsConstantsAndLookups)
{
    check_equations("file :IS: 'FILE' ~~|\n"
                    "k = GET DIRECT CONSTANTS(file, ',', 'C2') ~~|\n"
                    "tab( GET DIRECT LOOKUPS('FILE', ',', 'A', 'B2')) ~~|\n"
                    "y = k * tab(Time) ~~|\n");
    EXPECT_EQ(model_head(model_)->check_passed, 1);
    EXPECT_EQ(value("k"), 1.5) << "the file named by a string variable";
    // The lookup's first slot leads to its record, not to a value as it does for a constant.
    tag_lookup_rec *rec = model_lookup_record(model_, sym_entry(model_, sym("tab"))->first_slot);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->count, 3);
    // Both offsets count floats from the start of the shared lookup block; the x values lie
    // together and so do the y values, rather than in pairs.
    const float *data = reinterpret_cast<const float *>(hblk_ptr(run_ctx->lookup_block, 0));
    EXPECT_EQ(std::vector<float>(data + rec->x_offset, data + rec->x_offset + 3), (std::vector<float>{5, 15, 25}));
    EXPECT_EQ(std::vector<float>(data + rec->y_offset, data + rec->y_offset + 3), (std::vector<float>{50, 70, 90}));

    // the run buffers read the data constants again into their own values
    std::vector<double> values(static_cast<size_t>(model_head(model_)->level_slot_count + model_head(model_)->aux_slot_count),
                               missing_value);
    // The array was filled with missing_value, so the 1.5 found in k's slot can only have been put
    // there by this call.
    set_constant_values(model_, values.data(), 0, 1);
    EXPECT_EQ(values[static_cast<size_t>(sym_entry(model_, sym("k"))->first_slot)], 1.5);
}

TEST_F(ExternalData, BadCellsAndFilesFailTheCheck)
{
    // C3 holds the text x, Q900 lies far outside the three columns and four lines of the file, and
    // the .none files do not exist. The last row defines k with := to take the data variable's
    // path to the same missing file message.
    const struct {
        int row;
        const char *equation;
        int message;
    } cases[] = {
        {1, "k = GET DIRECT CONSTANTS('FILE', ',', 'C3') ~~|\n", msg_cell_not_number},
        {2, "k = GET DIRECT CONSTANTS('FILE', ',', 'Q900') ~~|\n", msg_range_unreadable},
        {3, "k = GET DIRECT CONSTANTS('FILE.none', ',', 'C2') ~~|\n", msg_data_file_missing},
        {4, "k = GET YDF CONSTANTS('FILE.none', 'v', 3) ~~|\n", msg_data_file_missing},
        {5, "k := GET DIRECT DATA('FILE.none', ',', 'A', 'B2') ~~|\n", msg_data_file_missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        check_equations(std::string(c.equation) + "y = k ~~|\n");
        EXPECT_EQ(model_head(model_)->check_passed, 0);
        EXPECT_TRUE(files_test::delivered(take_delivered_messages(), c.message));
        free_model(model_, 0);
        session_forget_model(model_);
        // The next pass loads a model of its own, and after the last one TearDown must find
        // nothing to free.
        model_ = nullptr;
        // Errors counted for one row must not carry over into the next.
        reset_message_counts();
    }
}

TEST_F(ExternalData, DataSeriesJoinTheDataTimeAxis)
{
    std::string blocks = file("first.dat");
    test_support::write_file(blocks, "d\n0 0\n10 10\n20 40\n");
    // import_data_file reads from the current line input, so the file has to be pushed first.
    ASSERT_TRUE(push_line_input_file(blocks.c_str(), 0, 0, -1));
    ASSERT_EQ(import_data_file(nullptr, blocks.c_str(), file("first").c_str(), nullptr, 1, 0), 1);
    check_equations("p := GET DIRECT DATA('FILE', ',', 'A', 'B2') ~~|\ny = d + p ~~|\n");
    ASSERT_EQ(model_head(model_)->check_passed, 1);
    ASSERT_EQ(setup_run_data_series(model_, "first", folder_.path().c_str()), 1);
    tag_data_series_set *set = run_data_series_set();
    // d brings 0, 10 and 20 from the data run, p brings 5, 15 and 25 from the comma file. The axis
    // is their sorted union, and 25 stays although FINAL TIME is 20.
    EXPECT_EQ(set->times, (std::vector<double>{0, 5, 10, 15, 20, 25}));
    int64_t p_slot = sym_entry(model_, sym("p"))->first_slot;
    std::vector<double> values(static_cast<size_t>(model_head(model_)->level_slot_count + model_head(model_)->aux_slot_count));
    reset_run_data_series(values.data(), 0);
    EXPECT_EQ(values[static_cast<size_t>(p_slot)], 50) << "before its first point: the first value";
    // Time moves forward one unit per call up to 10. There p is 50 + (70 - 50) * (10 - 5) / (15 -
    // 5) = 60, while d has a point of its own at 10.
    for (int t = 0; t <= 10; t++) update_run_data_series(values.data(), t, t + 0.5, t - 0.5, model_);
    EXPECT_EQ(values[static_cast<size_t>(p_slot)], 60) << "halfway between 50 at 5 and 70 at 15";
    EXPECT_EQ(values[static_cast<size_t>(sym_entry(model_, sym("d"))->first_slot)], 10);
}

}  // namespace
