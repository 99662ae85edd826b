// Filling data-definition destinations from a run data file: series with their own times
// (rescaled, a constant spread over the run, a lookup's points), values at a time (the
// nearer saved time, the earlier on a tie), the file found without its extension, element
// lists, the messages of names, files and counts that do not fit, and damaged files.
#include "engine/rundata/data_run_fill.h"

#include <random>

#include "engine/rundata/tests/run_files_fixture.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

class DataRunFill : public RunFiles {
protected:
    std::string file;
    void SetUp() override
    {
        RunFiles::SetUp();
        // stock is 10, 10, 16, 16, 22 at the saved times 0 .. 4; rate the constant 3
        file = write_standard_run("base.ydfx");
    }
    tag_data_fill_series series(const char *variable, double offset = 0, double scale = 0)
    {
        tag_data_fill_record record;
        EXPECT_EQ(fill_data_from_run(model, &record, nullptr, file.c_str(), variable, offset, scale), 1) << variable;
        return record.series.empty() ? tag_data_fill_series{} : record.series[0];
    }
    double value_at(const char *variable, double t)
    {
        tag_data_fill_matrix matrix;
        EXPECT_EQ(fill_data_from_run(model, nullptr, &matrix, file.c_str(), variable, t, 0), 1) << variable;
        return matrix.values.empty() ? -1 : matrix.values[0];
    }
};

TEST_F(DataRunFill, SeriesTakeTheirOwnTimes)
{
    tag_data_fill_series s = series("stock");
    EXPECT_EQ(s.times, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.values, (std::vector<double>{10, 10, 16, 16, 22}));
    // scale x time + offset
    EXPECT_EQ(series("stock", 100, 2).times, (std::vector<double>{100, 102, 104, 106, 108}));
    // a constant becomes two points, at the first and the last saved time
    s = series("rate");
    EXPECT_EQ(s.times, (std::vector<double>{0, 4}));
    EXPECT_EQ(s.values, (std::vector<double>{3, 3}));
    // a lookup gives its points
    s = series("effect");
    EXPECT_EQ(s.times, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(s.values, (std::vector<double>{0, 2, 3}));
}

TEST_F(DataRunFill, ValueAtTimeIsTheNearerSavedPoint)
{
    const struct {
        int row;
        double t, expected;
    } cases[] = {
        {1, -5, 10}, {2, 0, 10}, {3, 1.5, 10} /* tie: the earlier */, {4, 1.6, 16}, {5, 3.6, 22}, {6, 99, 22},
    };
    for (const auto &c : cases) EXPECT_EQ(value_at("stock", c.t), c.expected) << "row " << c.row;
    EXPECT_EQ(value_at("rate", 2), 3);
}

TEST_F(DataRunFill, FileFoundWithoutItsExtension)
{
    tag_data_fill_record record;
    std::string bare = path("base");
    EXPECT_EQ(open_data_run_file(model, &record, nullptr, bare.c_str(), "stock", 0, 0), 1);
    ASSERT_EQ(record.series.size(), 1u);
    EXPECT_EQ(record.series[0].values.size(), 5u);
    // no such file under any run data name: 0 and no message
    std::string none = path("other");
    EXPECT_EQ(open_data_run_file(model, &record, nullptr, none.c_str(), "stock", 0, 0), 0);
    EXPECT_EQ(message_count(msg_error), 0);
}

TEST_F(DataRunFill, FaultsAreReported)
{
    std::string missing = path("gone.ydfx");
    const struct {
        int row;
        const char *file, *variable;
        int64_t elements;
        int message;
    } cases[] = {
        {1, file.c_str(), "", 1, msg_data_name_unreadable},
        {2, missing.c_str(), "stock", 1, msg_data_run_unloadable},
        {3, file.c_str(), "nothing", 1, msg_data_run_lacks_variable},
        {4, file.c_str(), "stock", 2, msg_data_run_element_count},
        {5, file.c_str(), "stock[north]", 1, msg_data_run_subscripts},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        tag_data_fill_record record;
        record.n_elements = c.elements;
        EXPECT_EQ(fill_data_from_run(model, &record, nullptr, c.file, c.variable, 0, 0), 0);
        EXPECT_TRUE(delivered_message(c.message, 5));
        reset_message_counts();
    }
}

TEST_F(DataRunFill, ElementListsOfReferences)
{
    char plain[] = "stock";
    tag_var_ref parsed{};
    ASSERT_NE(scan_var_name(plain, &parsed, 0, 0), nullptr);
    std::vector<std::string> list;
    EXPECT_EQ(list_run_elements(model, model, &parsed, &list, 0), 1);
    EXPECT_EQ(list, std::vector<std::string>{"stock"});
    // the variable has no subscripts: a subscripted reference names no element of it
    char subscripted[] = "stock[north]";
    ASSERT_NE(scan_var_name(subscripted, &parsed, 0, 0), nullptr);
    EXPECT_EQ(list_run_elements(model, model, &parsed, &list, 0), 0);
}

TEST_F(DataRunFill, DamagedFilesNeverCrashAFill)
{
    std::string good = test_support::read_file(file);
    std::string mutant = path("mutant.ydfx");
    std::mt19937 random(15150u);
    for (int trial = 0; trial < 300; trial++) {
        SCOPED_TRACE(trial);
        std::string bytes = good;
        if (trial % 3 == 2) {
            bytes.resize(random() % bytes.size());  // cut short
        } else {
            for (int k = 0; k < 4; k++) bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        test_support::write_file(mutant, bytes);
        tag_data_fill_record record;
        tag_data_fill_matrix matrix;
        fill_data_from_run(model, &record, nullptr, mutant.c_str(), "stock", 0, 1);
        fill_data_from_run(model, nullptr, &matrix, mutant.c_str(), "effect", 1.5, 0);
        loaded_runs_unload_all(1);
    }
    take_delivered_messages();
    reset_message_counts();
}

}  // namespace
