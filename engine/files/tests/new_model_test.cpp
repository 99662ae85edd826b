// New models: the control equations they start with, reading and replacing a control
// value, and a new model that checks, saves, opens again and runs.
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_text_file.h"
#include "engine/files/new_model.h"
#include "engine/model/model_check.h"
#include "engine/model/reparse.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/model/parse_session.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;

const float missing = static_cast<float>(missing_value);

class NewModel : public ::testing::Test {
protected:
    temp_folder folder{"new-model"};
    files_test::keep_directory keep;
    model_hnd model = nullptr;

    void SetUp() override
    {
        model = create_empty_model(folder.file("fresh.mdl").c_str(), 0);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }

    // get's result, with the value and units it gave.
    struct tag_got {
        int result;
        float value;
        std::string units;
    };
    static tag_got get(model_hnd m, const char *name)
    {
        tag_got got{0, -7.0f, ""};
        char *units = nullptr;
        got.result = control_equation_value(m, name, &units, &got.value, 1, 0);
        if (units) got.units = units;
        return got;
    }
    uint32_t symbol(const char *name)
    {
        std::string key = name;
        return find_symbol(model, key.data(), 0);
    }
};

// The four control values as a new model has them: SAVEPER names TIME STEP, so it has no
// number of its own.
void expect_default_controls(model_hnd m)
{
    struct {
        const char *name;
        int result;
        float value;
    } const rows[] = {
        {"FINAL TIME", 1, 100.0f},
        {"INITIAL TIME", 1, 0.0f},
        {"TIME STEP", 1, 1.0f},
        {"SAVEPER", 0, 0.0f},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        float value = -7.0f;
        char *units = nullptr;
        EXPECT_EQ(control_equation_value(m, row.name, &units, &value, 1, 0), row.result);
        if (row.result) {
            EXPECT_EQ(value, row.value);
        }
        ASSERT_NE(units, nullptr);
        EXPECT_STREQ(units, "Month");
    }
}

TEST_F(NewModel, StartsWithTheControlEquationsInTheirGroupAndChecks)
{
    EXPECT_EQ(model_head(model)->check_passed, 1);
    expect_default_controls(model);

    uint32_t group = symbol(".Control");
    ASSERT_NE(group, 0u);
    for (const char *name : {"FINAL TIME", "INITIAL TIME", "SAVEPER", "TIME STEP"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(symbol(name), 0u);
        EXPECT_EQ(sym_entry(model, symbol(name))->group, group);
    }
    // the non-negative ones
    EXPECT_EQ(sym_entry(model, symbol("TIME STEP"))->range_min, 0.0f);
    EXPECT_EQ(sym_entry(model, symbol("SAVEPER"))->range_min, 0.0f);
}

TEST_F(NewModel, SavesOpensAgainWithTheSameValuesAndRuns)
{
    std::string path = folder.file("fresh.mdl");
    ASSERT_EQ(write_model_text(model, path.c_str(), 0, 0, 0), 1);
    std::string first = read_file(path);
    EXPECT_NE(first.find("FINAL TIME = 100"), std::string::npos) << first;
    EXPECT_NE(first.find(".Control"), std::string::npos);
    // the order new models write them in
    EXPECT_LT(first.find("FINAL TIME"), first.find("INITIAL TIME"));
    EXPECT_LT(first.find("INITIAL TIME"), first.find("SAVEPER"));
    EXPECT_LT(first.find("SAVEPER"), first.find("TIME STEP = 1"));

    std::string open_path = path;
    model_hnd again = open_model_file(1, 0, open_path.data(), session_preferences());
    ASSERT_NE(again, nullptr);
    expect_default_controls(again);
    session_forget_model(again);
    free_model(again, 0);

    char *run_file = nullptr;
    EXPECT_EQ(run_model_file(path.c_str(), "first", &run_file), run_model_done);
    EXPECT_NE(run_file, nullptr);
    model_hnd ran = session_model();
    session_use_model(nullptr);
    free_model(ran, 0);
}

// The model as made, never read from a file: TIME takes INITIAL TIME and the run goes to
// FINAL TIME, saving every SAVEPER (= TIME STEP), as pelgor-cli's run of its file does.
TEST_F(NewModel, RunsAsMadeWithoutBeingOpenedAgain)
{
    ASSERT_EQ(write_model_text(model, folder.file("fresh.mdl").c_str(), 0, 0, 0), 1);
    ASSERT_EQ(set_model_directory((folder.path().string() + "/").c_str(), 0, session_preferences()), 1);
    session_use_model(model);
    files_test::loud messages_shown;
    take_delivered_messages();
    ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    for (const tag_delivered_message &m : take_delivered_messages())
        EXPECT_NE(m.kind, msg_box_error) << m.text;
    int run = find_run(folder.file("Current.ydfx").c_str());
    ASSERT_GE(run, 0);
    std::vector<double> values(128), times(128);
    int64_t n = get_run_series_f64("Time", "Time", run, values.data(), times.data());
    ASSERT_EQ(n, 101);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[100], 100);
    loaded_runs_unload_all(1);
}

TEST_F(NewModel, SettingValuesReplacesOnlySimpleEquations)
{
    float value = 0.25f;
    EXPECT_EQ(control_equation_value(model, "TIME STEP", nullptr, &value, 0, 0), 1);
    EXPECT_EQ(get(model, "TIME STEP").value, 0.25f);

    // SAVEPER takes a number, then the missing value makes it name TIME STEP again
    uint32_t time_step = symbol("TIME STEP");
    value = 2.0f;
    EXPECT_EQ(control_equation_value(model, "SAVEPER", nullptr, &value, 0, time_step), 1);
    EXPECT_EQ(get(model, "SAVEPER").result, 1);
    EXPECT_EQ(get(model, "SAVEPER").value, 2.0f);
    value = missing;
    EXPECT_EQ(control_equation_value(model, "SAVEPER", nullptr, &value, 0, time_step), 1);
    EXPECT_EQ(get(model, "SAVEPER").result, 0);
    session_clear_message_count(msg_error);
    check_model(model, 1, 1);
    EXPECT_EQ(model_head(model)->check_passed, 1);

    // the missing value without a reference leaves the equation alone
    value = missing;
    EXPECT_EQ(control_equation_value(model, "FINAL TIME", nullptr, &value, 0, 0), 1);
    EXPECT_EQ(get(model, "FINAL TIME").value, 100.0f);

    // units change alone
    char unit_text[] = "Day";
    char *units = unit_text;
    EXPECT_EQ(control_equation_value(model, "INITIAL TIME", &units, nullptr, 0, 0), 1);
    EXPECT_EQ(get(model, "INITIAL TIME").units, "Day");
    EXPECT_EQ(get(model, "INITIAL TIME").value, 0.0f);

    // an expression is not replaced; an unknown name gives 0
    ASSERT_LT(parse_symbol_equations_text(model, "SAVEPER = TIME STEP * 2 ~~|", symbol("SAVEPER")), 1000);
    uint32_t before = sym_entry(model, symbol("SAVEPER"))->first_equation;
    value = 3.0f;
    EXPECT_EQ(control_equation_value(model, "SAVEPER", nullptr, &value, 0, 0), 0);
    EXPECT_EQ(sym_entry(model, symbol("SAVEPER"))->first_equation, before);
    EXPECT_EQ(control_equation_value(model, "NO SUCH THING", nullptr, &value, 0, 0), 0);
    EXPECT_EQ(get(model, "NO SUCH THING").result, 0);
}

TEST_F(NewModel, SettingAValueKeepsItsGroupAndWarnsOfNone)
{
    // an equation edited before, of a variable outside the control group, leaves the
    // parser in the model's own group
    const uint32_t final_time = symbol("FINAL TIME");
    const uint32_t group = sym_entry(model, final_time)->group;
    ASSERT_NE(group, 0u);
    ASSERT_NE(group, model_head(model)->root_group);
    set_current_group(model_head(model)->root_group);

    files_test::loud messages_shown;
    take_delivered_messages();
    session_clear_message_count(msg_warning);
    float value = 50.0f;
    EXPECT_EQ(control_equation_value(model, "FINAL TIME", nullptr, &value, 0, 0), 1);
    for (const tag_delivered_message &m : take_delivered_messages()) ADD_FAILURE() << m.text;
    EXPECT_EQ(session_message_count(msg_warning), 0);
    EXPECT_EQ(get(model, "FINAL TIME").value, 50.0f);
    EXPECT_EQ(sym_entry(model, final_time)->group, group);
}

}  // namespace
