// The time bounds page's rules on real models: what it shows for the control variables, the
// shortest text of a value, and what OK writes back through control_equation_value.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/model_text_file.h"
#include "engine/model/model_check.h"
#include "engine/session/session.h"
#include "gui/settings/time_bounds_values.h"
#include "settings_test_engine.h"

namespace {

using settings_test::equation;

const std::string mixed = "(mixed)";

class TimeBounds : public ::testing::Test {
protected:
    test_support::temp_folder folder{"time-bounds"};
    model_hnd model = nullptr;

    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }
    void NewModel()
    {
        model = create_empty_model(nullptr, 0);
        ASSERT_NE(model, nullptr);
    }
    tag_time_bounds_form Form()
    {
        tag_time_bound bounds[n_time_bounds];
        read_time_bounds(model, bounds);
        return time_bounds_form(bounds, mixed);
    }
    tag_time_bound Bound(int i)
    {
        tag_time_bound bounds[n_time_bounds];
        read_time_bounds(model, bounds);
        return bounds[i];
    }
};

TEST(TimeBoundsText, ShortestTextReadsBack)
{
    const struct {
        int row;
        float value;
        const char *text;
    } rows[] = {{1, 1e-7f, "1e-07"}, {2, 2100.5f, "2100.5"}, {3, 100.0f, "100"}, {4, 0.1f, "0.1"},
                {5, 0.0078125f, "0.0078125"}, {6, 1.0f / 3, "0.33333334"}, {7, -2.5f, "-2.5"}, {8, 0.0f, "0"}, {9, 1e10f, "1e+10"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        std::string text = shortest_float_text(r.value);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(strtof(text.c_str(), nullptr), r.value);
    }
}

TEST(TimeBoundsText, LeadingNumber)
{
    const struct {
        int row;
        const char *text;
        bool ok;
        float value;
    } rows[] = {{1, "2.5 weeks", true, 2.5f}, {2, "  7", true, 7.0f}, {3, "1e-7", true, 1e-7f}, {4, "", false, 0},
                {5, "abc", false, 0}, {6, "1e39", false, 0}, {7, "inf", false, 0}, {8, "-3", true, -3.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        float value = -99;
        EXPECT_EQ(leading_float(r.text, &value), r.ok);
        if (r.ok) {
            EXPECT_EQ(value, r.value);
        }
    }
}

// No run steps or saves by 0 or less: the first such TIME STEP or own SAVEPER is named; a
// SAVEPER that is TIME STEP, a field not shown and one without a number are not.
TEST(TimeBoundsText, ImpossibleBounds)
{
    const struct {
        int row;
        const char *step, *saveper;
        bool step_shown, saveper_is_step;
        int impossible;
    } rows[] = {
        {1, "0.25", "1", true, false, n_time_bounds}, {2, "0", "1", true, false, bound_step},
        {3, "-1", "1", true, true, bound_step},       {4, "1", "0", true, false, bound_saveper},
        {5, "1", "0", true, true, n_time_bounds},     {6, "0", "0", false, false, bound_saveper},
        {7, "", "abc", true, false, n_time_bounds},   {8, "1e-7", "2", true, false, n_time_bounds},
    };
    for (const auto &r : rows) {
        tag_time_bounds_form form;
        form.text[bound_step] = r.step;
        form.text[bound_saveper] = r.saveper;
        form.field_shown[bound_step] = r.step_shown;
        form.field_shown[bound_saveper] = true;
        form.saveper_is_step = r.saveper_is_step;
        EXPECT_EQ(impossible_time_bound(form), r.impossible) << "row " << r.row;
    }
}

// No run goes back in time: a FINAL TIME field below the INITIAL TIME field is named; equal,
// a field without a number and a bound shown as an edit button are not.
TEST(TimeBoundsText, FinalTimeBeforeInitialTime)
{
    const struct {
        int row;
        const char *initial, *final_time;
        bool initial_shown;
        int impossible;
    } rows[] = {
        {1, "0", "100", true, n_time_bounds}, {2, "0", "-1", true, bound_final},
        {3, "5", "5", true, n_time_bounds},   {4, "2000", "1999.5 years", true, bound_final},
        {5, "abc", "-1", true, n_time_bounds}, {6, "10", "1", false, n_time_bounds},
    };
    for (const auto &r : rows) {
        tag_time_bounds_form form;
        form.text[bound_initial] = r.initial;
        form.text[bound_final] = r.final_time;
        form.text[bound_step] = form.text[bound_saveper] = "1";
        form.field_shown[bound_initial] = r.initial_shown;
        form.field_shown[bound_final] = form.field_shown[bound_step] = form.field_shown[bound_saveper] = true;
        EXPECT_EQ(impossible_time_bound(form), r.impossible) << "row " << r.row;
    }
}

TEST_F(TimeBounds, NewModelShowsItsDefaults)
{
    NewModel();
    tag_time_bounds_form form = Form();
    EXPECT_EQ(form.text[bound_initial], "0");
    EXPECT_EQ(form.text[bound_final], "100");
    EXPECT_EQ(form.text[bound_step], "1");
    // SAVEPER = TIME STEP: the box set, the field showing TIME STEP's value
    EXPECT_TRUE(form.saveper_is_step);
    EXPECT_EQ(form.text[bound_saveper], "1");
    EXPECT_EQ(form.unit, "Month");
}

TEST_F(TimeBounds, OkWritesWhatChanged)
{
    NewModel();
    const tag_time_bounds_form before = Form();
    std::vector<std::string> bad;
    // unchanged: nothing is written
    EXPECT_FALSE(apply_time_bounds(model, before, before, mixed, &bad));

    tag_time_bounds_form after = before;
    after.text[bound_final] = "50";
    after.unit = "Year";
    EXPECT_TRUE(apply_time_bounds(model, before, after, mixed, &bad));
    EXPECT_TRUE(bad.empty());
    for (int i = 0; i < n_time_bounds; i++) EXPECT_EQ(Bound(i).unit, "Year") << i;
    EXPECT_EQ(Bound(bound_final).value, 50.0f);
    // SAVEPER stays the name TIME STEP
    EXPECT_FALSE(Bound(bound_saveper).plain);
    EXPECT_TRUE(Form().saveper_is_step);
}

TEST_F(TimeBounds, RoundTripsAndSaveperBox)
{
    NewModel();
    const struct {
        int row;
        int bound;
        const char *typed;
        float stored;
        const char *shown;
    } rows[] = {{1, bound_step, "1e-7", 1e-7f, "1e-07"}, {2, bound_initial, "2100.5", 2100.5f, "2100.5"},
                {3, bound_final, "2.5 years", 2.5f, "2.5"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        tag_time_bounds_form before = Form(), after = before;
        after.text[r.bound] = r.typed;
        ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
        EXPECT_EQ(Bound(r.bound).value, r.stored);
        EXPECT_EQ(Form().text[r.bound], r.shown);
    }

    // the box cleared with 5 typed makes SAVEPER the constant 5; set again, SAVEPER = TIME STEP
    tag_time_bounds_form before = Form(), after = before;
    after.saveper_is_step = false;
    after.text[bound_saveper] = "5";
    ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
    EXPECT_TRUE(Bound(bound_saveper).plain);
    EXPECT_EQ(Bound(bound_saveper).value, 5.0f);
    before = Form();
    EXPECT_FALSE(before.saveper_is_step);
    after = before;
    after.saveper_is_step = true;
    ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
    EXPECT_FALSE(Bound(bound_saveper).plain);
    EXPECT_TRUE(Form().saveper_is_step);
}

TEST_F(TimeBounds, FieldNotStartingWithNumberIsNamedAndLeft)
{
    NewModel();
    tag_time_bounds_form before = Form(), after = before;
    after.text[bound_final] = "";
    after.text[bound_initial] = "soon";
    after.text[bound_step] = "0.25";
    std::vector<std::string> bad;
    EXPECT_TRUE(apply_time_bounds(model, before, after, mixed, &bad));
    EXPECT_EQ(bad, (std::vector<std::string>{"INITIAL TIME", "FINAL TIME"}));
    EXPECT_EQ(Bound(bound_initial).value, 0.0f);
    EXPECT_EQ(Bound(bound_final).value, 100.0f);
    EXPECT_EQ(Bound(bound_step).value, 0.25f);
}

TEST_F(TimeBounds, ExpressionsAndDifferingUnits)
{
    model = settings_test::model_from_text(folder, "expr.mdl",
                                           equation("horizon", "10", "Week") +
                                               equation("INITIAL TIME", "0", "Week") +
                                               equation("FINAL TIME", "horizon * 5", "Week") +
                                               equation("TIME STEP", "1", "Day") +
                                               equation("SAVEPER", "TIME STEP * 2", "Week"));
    ASSERT_NE(model, nullptr);
    tag_time_bounds_form before = Form();
    // the expressions are no fields: the page shows edit buttons for them
    EXPECT_FALSE(before.field_shown[bound_final]);
    EXPECT_TRUE(before.field_shown[bound_step]);
    EXPECT_TRUE(before.saveper_is_step);
    EXPECT_EQ(before.text[bound_saveper], "1");
    EXPECT_EQ(before.unit, mixed);

    // the mixed-units text left in the box keeps every unit
    tag_time_bounds_form after = before;
    after.text[bound_step] = "0.5";
    ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
    EXPECT_EQ(Bound(bound_step).unit, "Day");
    EXPECT_EQ(Bound(bound_initial).unit, "Week");

    // a unit typed goes on all four, the expressions keep their equations
    before = Form();
    after = before;
    after.unit = "Week";
    ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
    EXPECT_EQ(Bound(bound_step).unit, "Week");
    EXPECT_EQ(Form().unit, "Week");
    EXPECT_FALSE(Bound(bound_final).plain);
    cache_builtin_symbols(model);
    check_model(model, 1, 0);
    EXPECT_EQ(model_head(model)->check_passed, 1);
}

// A model read from text keeps its units as typed; a new unit must replace that text too, or
// the saved model would still say the old one.
TEST_F(TimeBounds, NewUnitReachesTheModelText)
{
    model = settings_test::model_from_text(folder, "weeks.mdl",
                                           equation("INITIAL TIME", "0", "Week") +
                                               equation("FINAL TIME", "52", "Week") +
                                               equation("TIME STEP", "0.25", "Week") +
                                               equation("SAVEPER", "1", "Week"));
    ASSERT_NE(model, nullptr);
    tag_time_bounds_form before = Form();
    tag_time_bounds_form after = before;
    after.unit = "Year";
    after.text[bound_final] = "50";
    ASSERT_TRUE(apply_time_bounds(model, before, after, mixed, nullptr));
    const std::string path = (folder.path() / "saved.mdl").string();
    ASSERT_EQ(write_model_text(model, path.c_str(), 1, 0, 0), 1);
    const std::string text = test_support::read_file(path);
    EXPECT_NE(text.find("FINAL TIME = 50\n\t~\tYear\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Week"), std::string::npos) << text;
}

}  // namespace
