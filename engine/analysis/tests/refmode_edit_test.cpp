// A variable's reference mode in the lookup edit buffer: times snapped to TIME STEP, the
// time axis and the points loaded from the current set, stored back, and the set checked
// with the questions about entries that no longer fit the model.
#include "engine/analysis/refmode_edit.h"

#include <string>
#include <vector>

#include "engine/files/refmode_store.h"
#include "engine/model/lookup_edit.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/services.h"
#include "engine/analysis/tests/tool_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using V = std::vector<float>;

constexpr int answer_yes = 6, answer_no = 7;
std::vector<int> box_answers;  // in turn; Yes once they run out
std::vector<std::string> questions;
const char *chooser_answer = nullptr;
std::vector<std::string> chooser_initials;

tag_gui_services answering_services()
{
    tag_gui_services gui{};
    gui.message_box = [](const char *text, const char *, int) {
        questions.push_back(text);
        return questions.size() <= box_answers.size() ? box_answers[questions.size() - 1] : answer_yes;
    };
    gui.variable_chooser = [](int, const char *, const char *, int, int, int, const char *initial) -> char * {
        chooser_initials.push_back(initial ? initial : "");
        return chooser_answer ? scratch_strdup(chooser_answer) : nullptr;
    };
    return gui;
}

TEST(SnapToTimeStep, TimesGoToTheNearestWholeStepFromTheStart)
{
    struct row {
        int n;
        double x, xmin, step, snapped;
    } rows[] = {
        {1, 2.4, 0, 1, 2},
        {2, 2.5, 0, 1, 3},         // half a step rounds up
        {3, 0.26, 0, 0.25, 0.25},
        {4, 3.1, 1, 0.5, 3},       // counted from the start, not from 0
        {5, -0.7, 0, 1, 0},        // towards zero below the start
        {6, 7.3, 0, 0, 7.3},       // no step: as it is
        {7, 7.3, 0, -1, 7.3},
        {8, 2e5 + 0.3, 0, 1, 2e5 + 0.3},  // past a hundred thousand steps: as it is
        {9, 99999.4, 0, 1, 99999},
    };
    for (const row &r : rows) EXPECT_DOUBLE_EQ(snap_to_time_step(r.x, r.xmin, r.step), r.snapped) << "row " << r.n;
}

class RefmodeEdit : public ToolModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
        ASSERT_TRUE(load({"stock = INTEG(inflow, 5) ~~|", "inflow = 2 ~~|", "other = stock * 2 ~~|",
                          "shape((0,0),(1,1)) ~~|"}));
        settings = settings_of(model);
        settings->owns_runs = 1;
        ASSERT_NE(new_refmode_set(settings, "history", 10), nullptr);
        ASSERT_EQ(set_var_element_from_name(model, "stock", &stock), 1);
        ASSERT_EQ(set_var_element_from_name(model, "other", &other), 1);
        box_answers.clear();
        questions.clear();
        chooser_answer = nullptr;
        chooser_initials.clear();
        quiet = get_quiet_messages();
        set_quiet_messages(0);
    }
    void TearDown() override
    {
        set_quiet_messages(quiet);
        lookup_edit.refmode = 0;
        free_lookup_edit();
        ToolModel::TearDown();
    }
    tag_refmode_set *set() { return refmode_set(settings, current_refmode_set_index(settings)); }
    V entry_points(int32_t entry)
    {
        tag_refmode_slot *slot = refmode_slot(set(), entry);
        const float *p = refmode_points(set(), slot);
        return p ? V(p, p + 2 * slot->n_points) : V{};
    }
    // Puts the points (time, value) into the buffer as a drawing leaves them.
    void draw(const std::vector<std::pair<float, float>> &points)
    {
        ASSERT_EQ(lookup_edit_resize(static_cast<int32_t>(points.size()) + lookup_edit_min_capacity, nullptr, nullptr), 0);
        for (size_t i = 0; i < points.size(); i++) {
            lookup_edit.points[i] = points[i].first;
            lookup_edit.points[lookup_edit.capacity + i] = points[i].second;
        }
        lookup_edit.count = static_cast<int32_t>(points.size());
    }
    tag_model_settings *settings = nullptr;
    tag_var_element stock{}, other{};
    int quiet = 0;
};

TEST_F(RefmodeEdit, AVariableWithoutAnEntryOpensOnTheModelsTimeWithNoPoints)
{
    load_refmode_edit(model, &stock);
    EXPECT_EQ(lookup_edit.count, 0);
    EXPECT_EQ((V{lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep, lookup_edit.ymin, lookup_edit.ymax}),
              (V{0, 4, 1, 0, 100}));  // the fixture runs to 4
}

TEST_F(RefmodeEdit, StoredPointsComeBackWithTheValueAxisFittedAndTheTimeAxisKept)
{
    load_refmode_edit(model, &stock);
    draw({{0, 5}, {2, 20}, {4, 35}});
    ASSERT_EQ(store_refmode_edit(model, &stock), 1);
    EXPECT_EQ(entry_points(0), (V{0, 2, 4, 5, 20, 35}));
    EXPECT_EQ(set()->spare, 1) << "the set is marked edited";

    load_refmode_edit(model, &other);
    EXPECT_EQ(lookup_edit.count, 0) << "another variable has no entry";
    load_refmode_edit(model, &stock);
    ASSERT_EQ(lookup_edit.count, 3);
    EXPECT_EQ((V(lookup_edit.points, lookup_edit.points + 3)), (V{0, 2, 4}));
    EXPECT_EQ((V{lookup_edit.xmin, lookup_edit.xmax}), (V{0, 4}));
    EXPECT_LE(lookup_edit.ymin, 5);
    EXPECT_GE(lookup_edit.ymax, 35);
    EXPECT_LT(lookup_edit.ymax, 100) << "the value axis follows the points";

    // more points than the entry had room for, then none: the entry keeps its key
    std::vector<std::pair<float, float>> twelve;
    for (int i = 0; i < 12; i++) twelve.push_back({static_cast<float>(i) * 0.5f, static_cast<float>(i)});
    draw(twelve);
    ASSERT_EQ(store_refmode_edit(model, &stock), 1);
    EXPECT_EQ(refmode_slot(set(), 0)->n_points, 12);
    EXPECT_EQ(entry_points(0)[23], 11);
    draw({});
    ASSERT_EQ(store_refmode_edit(model, &stock), 1);
    EXPECT_EQ(refmode_slot(set(), 0)->n_points, 0);
    EXPECT_EQ(compare_var_element(refmode_slot_key(refmode_slot(set(), 0)), &stock), 0);
    EXPECT_TRUE(questions.empty());
}

TEST_F(RefmodeEdit, EntriesThatNoLongerFitAreRemovedOrGivenAnotherVariable)
{
    model_head(model)->check_state = 1;
    tag_var_element lookup{};
    ASSERT_EQ(set_var_element_from_name(model, "shape", &lookup), 1);
    const float t[2] = {0, 10}, v[2] = {1, 2};
    ASSERT_EQ(store_refmode_points(settings, &stock, t, v, 2), 0);
    ASSERT_EQ(store_refmode_points(settings, &lookup, t, v, 2), 1);  // a lookup has no values
    const std::string gone = GetResourceString(msg_refmode_no_variable);
    const std::string twice = GetResourceString(msg_refmode_duplicate);

    struct row {
        int n;
        int answer;
        const char *chosen;
        const char *reason;
        int points_left;          // in the bad entry afterwards
        const char *key_after;    // its variable's name afterwards
    } rows[] = {
        {1, answer_no, "other", "no variable", 2, "other"},   // No, and a variable of the model
        {2, answer_no, "nothing", "no variable", 0, "shape"}, // No, and a name the model lacks
        {3, answer_no, nullptr, "no variable", 0, "shape"},   // No, and the chooser cancelled
        {4, answer_yes, nullptr, "no variable", 0, "shape"},  // Yes removes it
        {5, answer_no, "stock", "twice", 0, "stock"},         // the new key is checked again: Yes
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        *refmode_slot_key(refmode_slot(set(), 1)) = lookup;
        ASSERT_EQ(store_refmode_points(settings, &lookup, t, v, 2), 1);
        questions.clear();
        chooser_initials.clear();
        box_answers = {r.answer};
        chooser_answer = r.chosen;
        services_scope<tag_gui_services> scope(answering_services());
        load_refmode_edit(model, &other);
        draw({});  // storing an empty edit of a variable without an entry checks the set too
        ASSERT_EQ(store_refmode_edit(model, &other), 1);
        ASSERT_GE(questions.size(), 1u);
        EXPECT_NE(questions[0].find("shape"), std::string::npos) << questions[0];
        EXPECT_NE(questions[0].find(gone), std::string::npos) << questions[0];
        if (r.answer == answer_no) {
            ASSERT_FALSE(chooser_initials.empty());
            EXPECT_EQ(chooser_initials[0], "shape") << "the chooser shows the entry's variable";
        }
        if (std::string(r.reason) == "twice") {
            ASSERT_EQ(questions.size(), 2u);
            EXPECT_NE(questions[1].find(twice), std::string::npos) << questions[1];
        }
        tag_refmode_slot *bad = refmode_slot(set(), 1);
        EXPECT_EQ(bad->n_points, r.points_left);
        EXPECT_STREQ(var_element_name(model, refmode_slot_key(bad)), r.key_after);
        EXPECT_EQ(entry_points(0), (V{0, 10, 1, 2})) << "the good entry is left alone";
    }
}

TEST_F(RefmodeEdit, WithoutASetThatCanBeMadeNothingIsEdited)
{
    while (refmode_set_count(settings) > 0) ASSERT_EQ(remove_refmode_set(settings, 0), 1);
    set_current_refmode_set_index(settings, -1);
    // headless, the name of a new set cannot be asked for
    // only the classic road makes the set here
    EXPECT_EQ(edit_reference_mode(model, &stock, false), -1);
    EXPECT_EQ(lookup_edit.refmode, 0);
    EXPECT_EQ(refmode_set_count(settings), 0);
}

}  // namespace
