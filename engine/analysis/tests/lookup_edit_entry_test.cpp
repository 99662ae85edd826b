// Loading a model's lookup into the edit buffer and storing edited points back into the
// model's lookup table and into a live run; and the keys of reference-mode entries.
#include "engine/analysis/lookup_edit_entry.h"

#include "engine/files/refmode_store.h"
#include "engine/files/var_element.h"
#include "engine/model/constant_values.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/services.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/analysis/tests/tool_test_support.h"
#include "engine/runtime/live_state.h"

namespace {

using V = std::vector<float>;

// A namespace variable, so that the captureless lambda in counting_services can raise it; SetUp
// sets it back to 0 before each test.
int simulation_requests = 0;

// Fixture with a model of two lookups, a constant and a variable using all three. "effect" carries
// a range, units and axis labels in its text, while "big" has points alone, so the tests reach
// both ways of finding a range.
class LookupEntry : public ToolModel {
protected:
    void SetUp() override
    {
        ToolModel::SetUp();
        // Gives big((0,0),(1,1),(2,4),...,(9,81)): ten points and no bracketed range.
        std::string ten = "big(";
        for (int i = 0; i < 10; i++) ten += (i ? "," : "") + std::string("(") + std::to_string(i) + "," + std::to_string(i * i) + ")";
        ASSERT_TRUE(load({"effect([(0,0)-(10,1)],(0,0),(5,0.8),(10,1)) ~ fraction ~ effect of price \\!price\\!share |",
                          ten + ") ~~|", "k = 3 ~~|", "x = effect(k) + big(k) ~~|"}));
        // Messages from loading the model are dropped, so that the tests count just the errors
        // they cause themselves.
        reset_messages();
        simulation_requests = 0;
    }
    void TearDown() override
    {
        // The live state and the edit buffer are global and would carry over into the next test,
        // so they are put back before the base class takes the model down.
        set_live_state(live_off);
        lookup_edit.record = nullptr;
        free_lookup_edit();
        ToolModel::TearDown();
    }
    // A name the model does not have is looked up as slot -1. index_of below has no such check and
    // needs a name that exists.
    tag_lookup_rec *record(const char *name) { return model_lookup_record(model, model_test::find_name(model, name) ? sym_entry(model, model_test::find_name(model, name))->first_slot : -1); }
    int64_t index_of(const char *name) { return sym_entry(model, model_test::find_name(model, name))->first_slot; }
    V model_x(const tag_lookup_rec *r)
    {
        // The offsets count floats from the start of the run structure. The base is read anew on
        // each call, because storing points can put the arrays elsewhere; the returned vector is a
        // copy that later stores do not change.
        const float *d = reinterpret_cast<const float *>(*model_head(model)->run_structure);
        return {d + r->x_offset, d + r->x_offset + lookup_point_count(r)};
    }
    V model_y(const tag_lookup_rec *r)
    {
        const float *d = reinterpret_cast<const float *>(*model_head(model)->run_structure);
        return {d + r->y_offset, d + r->y_offset + lookup_point_count(r)};
    }
    V buffer_x() { return {lookup_edit.points, lookup_edit.points + lookup_edit.count}; }
    // The buffer is one array with the x values first and the y values from capacity on, not from
    // count. With capacity 10 and 3 points, x lies at 0 to 2 and y at 10 to 12.
    V buffer_y() { return {lookup_edit.points + lookup_edit.capacity, lookup_edit.points + lookup_edit.capacity + lookup_edit.count}; }
    // Loads n points (i, 100 + i) into the buffer through the text form.
    void load_points(int n)
    {
        // For n = 3 the text is t((0,100),(1,101),(2,102)). Mode 1 reads it into the buffer
        // without a dialog. The y values start at 100 so that they cannot be mistaken for the
        // points the model was loaded with.
        std::string text = "t(";
        for (int i = 0; i < n; i++) text += (i ? "," : "") + std::string("(") + std::to_string(i) + "," + std::to_string(100 + i) + ")";
        ASSERT_NE(lookup_to_text((text + ")").c_str(), nullptr, nullptr, 1), nullptr);
        ASSERT_EQ(lookup_edit.count, n);
    }
    static tag_gui_services counting_services()
    {
        tag_gui_services s = gui_services_headless();
        // The request is counted and nothing is simulated, so a test can tell whether storing
        // points asked for a new run.
        s.request_simulation = [](int) { simulation_requests++; };
        return s;
    }
};

TEST_F(LookupEntry, ALookupLoadsWithItsRangeLabelsAndIndex)
{
    // With 1 as the second argument the lookup is loaded with no dialog; the dialog test below
    // passes 0.
    ASSERT_EQ(edit_lookup("effect", 1, model, live_off), 0);
    EXPECT_STREQ(lookup_edit.name, "effect");
    EXPECT_EQ(buffer_x(), (V{0, 5, 10}));
    EXPECT_EQ(buffer_y(), (V{0, 0.8f, 1}));
    EXPECT_EQ((V{lookup_edit.xmin, lookup_edit.xmax, lookup_edit.ymin, lookup_edit.ymax}), (V{0, 10, 0, 1}));
    ASSERT_NE(lookup_edit.record, nullptr);
    EXPECT_EQ(lookup_edit.record->lookup_index, index_of("effect"));
    // The comment text is split at each \! mark: what stands before the first is label 0, then
    // come the two axis names. Label 3 is the units field.
    EXPECT_STREQ(lookup_edit.record->labels[0], "effect of price ");
    EXPECT_STREQ(lookup_edit.record->labels[1], "price");
    EXPECT_STREQ(lookup_edit.record->labels[2], "share");
    EXPECT_STREQ(lookup_edit.record->labels[3], "fraction");
    EXPECT_TRUE(texts_of_kind(msg_box_error).empty());

    // without a range in its text the compiled points set the range
    ASSERT_EQ(edit_lookup("big", 1, model, live_off), 0);
    EXPECT_EQ(lookup_edit.count, 10);
    EXPECT_EQ(buffer_y().back(), 81);
    // The points span 0 to 9 and 0 to 81. The bounds are tested as inequalities because the chosen
    // range may be wider than the points.
    EXPECT_LE(lookup_edit.xmin, 0);
    EXPECT_GE(lookup_edit.xmax, 9);
    EXPECT_GE(lookup_edit.ymax, 81);
    EXPECT_EQ(lookup_edit.record->labels[0], nullptr) << "labels of the last lookup do not stay";
}

TEST_F(LookupEntry, ANameThatIsNoLookupIsReportedAndLoadsNothing)
{
    // A good lookup is loaded first, so that the buffer holds three points which each failing call
    // has to clear.
    ASSERT_EQ(edit_lookup("effect", 1, model, live_off), 0);
    for (const char *name : {"k", "nothing here", ""}) {
        reset_messages();
        EXPECT_EQ(edit_lookup(name, 1, model, live_off), -1) << name;
        std::vector<std::string> errors = texts_of_kind(msg_box_error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with start position 0 matches at the beginning of the text only, so this tests the
        // message's prefix and leaves its ending open.
        EXPECT_EQ(errors[0].rfind(std::string("Lost Lookup ") + name, 0), 0u) << errors[0];
        EXPECT_EQ(lookup_edit.count, 0) << "the previous lookup's points are not shown under a new name";
        EXPECT_STREQ(lookup_edit.name, name);
    }
}

TEST_F(LookupEntry, LookupTextInModeOneGivesTheNameAndLoadsThePoints)
{
    struct Case {
        const char *text, *name;
        V x, range;
    };
    // A bracketed range wins over the points: (0,0)-(20,5) gives 0 to 20 and 0 to 5 although the
    // points end at (10,1). Without brackets the points set the range, and with no points at all
    // both axes get 0 to 10.
    const Case cases[] = {
        {"effect((0,0),(10,1))", "effect", {0, 10}, {0, 10, 0, 1}},
        {"effect ([(0,0)-(10,1)],(0,0),(10,1) )", "effect", {0, 10}, {0, 10, 0, 1}},
        {"effect ([(0,0)-(20,5)],(0,0),(10,1) )", "effect", {0, 10}, {0, 20, 0, 5}},
        {"no parenthesis", "no parenthesis", {}, {0, 10, 0, 10}},
        {"  trimmed  ((0,0),(10,1))", "trimmed", {0, 10}, {0, 10, 0, 1}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        char *name = lookup_to_text(cases[i].text, nullptr, nullptr, 1);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name, cases[i].name) << i;
        EXPECT_EQ(buffer_x(), cases[i].x) << i;
        EXPECT_EQ((V{lookup_edit.xmin, lookup_edit.xmax, lookup_edit.ymin, lookup_edit.ymax}), cases[i].range) << i;
    }
    EXPECT_EQ(lookup_to_text("effect((0,0),(10,1))", nullptr, nullptr, 0), nullptr) << "no dialog: as if cancelled";
}

// A dialog that adds the point (7, 0.9) and answers answer; how often it ran.
int dialog_answer = 0, dialog_runs = 0;
int stand_in_dialog()
{
    dialog_runs++;
    // Room is made before the point is written. The y half begins at capacity, which resizing may
    // change, so capacity is read after this call.
    EXPECT_EQ(lookup_edit_resize(lookup_edit.count + 1, nullptr, nullptr), 0);
    lookup_edit.points[lookup_edit.count] = 7;
    lookup_edit.points[lookup_edit.capacity + lookup_edit.count] = 0.9f;
    lookup_edit.count++;
    return dialog_answer;
}

TEST_F(LookupEntry, TheDialogsAnswerDecidesWhatIsStored)
{
    tag_gui_services with_dialog = gui_services_headless();
    with_dialog.lookup_dialog = stand_in_dialog;
    services_scope<tag_gui_services> scope(with_dialog);
    struct Case {
        int n;
        const char *name;
        int answer, paused;
        int result, runs;
        V x;
    };
    // The order matters, as all cases share one model: the first three must leave its three points
    // alone, and the accepted one, which changes them, comes last. The new point 7 stays behind
    // 10, so storing does not sort by x.
    const Case cases[] = {
        {1, "effect", 0, 0, 0, 1, {0, 5, 10}},         // cancelled: the lookup as it was
        {2, "k", 1, 0, 0, 0, {0, 5, 10}},              // no lookup: reported, no dialog
        {3, "effect", 1, 1, 0, 0, {0, 5, 10}},         // a paused run: refused silently
        {4, "effect", 1, 0, 1, 1, {0, 5, 10, 7}},      // accepted: the model's lookup takes the points
    };
    for (const Case &c : cases) {
        reset_messages();
        dialog_runs = 0;
        dialog_answer = c.answer;
        // The pause request is global; it is cleared right after the call, or the next case would
        // be refused too.
        set_pause_request(c.paused);
        EXPECT_EQ(edit_lookup(c.name, 0, model, live_off), c.result) << "case " << c.n;
        set_pause_request(0);
        EXPECT_EQ(dialog_runs, c.runs) << "case " << c.n;
        EXPECT_EQ(model_x(record("effect")), c.x) << "case " << c.n;
        EXPECT_EQ(texts_of_kind(msg_box_error).size(), c.n == 2 ? 1u : 0u) << "case " << c.n;
    }
    EXPECT_EQ(model_y(record("effect")), (V{0, 0.8f, 1, 0.9f}));

    // an equation's lookup text comes back with the points, under the text's name
    dialog_answer = 1;
    const char *text = lookup_to_text("  effect ([(0,0)-(10,1)],(0,0),(10,1) )", nullptr, nullptr, 0);
    ASSERT_NE(text, nullptr);
    // Leading blanks go, but the bracketed range and the blanks around the parentheses stay as
    // they were written.
    EXPECT_STREQ(text, "effect ([(0,0)-(10,1)],(0,0),(10,1),(7,0.9) )");
    dialog_answer = 0;
    EXPECT_EQ(lookup_to_text("effect((0,0),(10,1))", nullptr, nullptr, 0), nullptr);
}

TEST_F(LookupEntry, StoringMorePointsMakesNewArraysAndFewerReuseThem)
{
    services_scope<tag_gui_services> scope(counting_services());
    tag_lookup_rec *big = record("big");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(lookup_point_count(big), 10);
    uint32_t old_x = big->x_offset;

    // 25 points do not fit the ten places made when the model was loaded, so both arrays have to
    // be placed anew. The record itself stays where it is, which lets the test go on reading
    // through big.
    load_points(25);
    install_lookup_from_edit(model, index_of("big"), live_off);
    EXPECT_EQ(lookup_point_count(big), 25);
    EXPECT_GT(big->x_offset, old_x) << "new arrays at the end of the block";
    uint32_t x25 = big->x_offset, y25 = big->y_offset;
    EXPECT_EQ(model_x(big)[24], 24);
    EXPECT_EQ(model_y(big)[24], 124);
    // The run context keeps its own pointer to the lookup data, which must follow the model's
    // block when that is replaced.
    EXPECT_EQ(run_ctx->lookup_data, reinterpret_cast<float *>(*model_head(model)->run_structure));

    // While the run context holds another model's arrays, the current model's edit leaves
    // the context's lookups alone.
    const tag_run_ctx held = *run_ctx;
    // These fields stand for a context that does not hold this model. The full copy in held is put
    // back afterwards, since the later steps need the context tied to the model again.
    run_ctx->model = nullptr;
    run_ctx->lookup_block = nullptr;
    run_ctx->lookup_records = nullptr;
    run_ctx->lookup_data = nullptr;
    ASSERT_EQ(session_model(), model);
    install_lookup_from_edit(model, index_of("big"), live_off);
    EXPECT_EQ(run_ctx->lookup_records, nullptr);
    EXPECT_EQ(run_ctx->lookup_data, nullptr);
    EXPECT_EQ(lookup_point_count(big), 25) << "the model's own table takes the points all the same";
    *run_ctx = held;

    // Five points fit the arrays made for 25, so the offsets stay and the count alone shrinks; the
    // values beyond it are no longer read.
    load_points(5);
    install_lookup_from_edit(model, index_of("big"), live_off);
    EXPECT_EQ(lookup_point_count(big), 5);
    EXPECT_EQ(big->x_offset, x25);
    EXPECT_EQ(big->y_offset, y25);
    EXPECT_EQ(model_x(big), (V{0, 1, 2, 3, 4}));
    EXPECT_EQ(model_y(big), (V{100, 101, 102, 103, 104}));
    EXPECT_EQ(simulation_requests, 0) << "outside live mode nothing re-simulates";

    // The same five points are stored again; the live state passed in is what makes this call ask
    // for a simulation.
    install_lookup_from_edit(model, index_of("big"), live_starting);
    EXPECT_EQ(simulation_requests, 1);
    install_lookup_from_edit(model, 99, live_starting);  // no such lookup: nothing
    EXPECT_EQ(lookup_point_count(big), 5);
}

TEST_F(LookupEntry, ALiveLookupGrowsWithRoomForTenMore)
{
    services_scope<tag_gui_services> scope(counting_services());
    tag_lookup_rec *big = record("big");
    ASSERT_EQ(edit_lookup("big", 1, model, live_off), 0);
    // apply_live_lookup is given no name or index, so it finds its target through the buffer's
    // record. The record is kept here and put back after each load_points.
    tag_lookup_edit_rec *edit = lookup_edit.record;

    load_points(12);
    lookup_edit.record = edit;
    apply_live_lookup(1, live_off);
    EXPECT_EQ(lookup_point_count(big), 10) << "not in live mode";

    set_live_state(live_on);
    load_points(1);
    lookup_edit.record = edit;
    apply_live_lookup(1, live_on);
    EXPECT_EQ(lookup_point_count(big), 10) << "one point is not a lookup";
    EXPECT_EQ(simulation_requests, 0);

    load_points(12);
    lookup_edit.record = edit;
    uint32_t old_x = big->x_offset;
    apply_live_lookup(1, live_on);
    EXPECT_EQ(lookup_point_count(big), 12);
    EXPECT_NE(big->x_offset, old_x);
    // 12 points and room for ten more make 22.
    EXPECT_EQ(edit->live_capacity, 22);
    EXPECT_EQ(model_y(big)[11], 111);
    EXPECT_EQ(simulation_requests, 1);

    uint32_t grown_x = big->x_offset;
    load_points(20);
    lookup_edit.record = edit;
    // 20 points fit within the 22 places, so the arrays stay put. With 0 as the first argument the
    // points are stored without asking for a simulation, and the count remains at 1.
    apply_live_lookup(0, live_on);
    EXPECT_EQ(big->x_offset, grown_x) << "the room made before is used";
    EXPECT_EQ(lookup_point_count(big), 20);
    EXPECT_EQ(simulation_requests, 1);
}

TEST_F(LookupEntry, ReferenceModeKeysNameTheirElement)
{
    tag_var_element k{}, x{}, again{};
    ASSERT_EQ(set_var_element_from_name(model, "k", &k), 1);
    ASSERT_EQ(set_var_element_from_name(model, " x ", &x), 1);
    ASSERT_EQ(set_var_element_from_name(model, "k", &again), 1);
    EXPECT_EQ(compare_var_element(&k, &again), 0);
    EXPECT_NE(compare_var_element(&k, &x), 0);
    // Swapping the arguments must swap the sign, or the keys could not be put in a consistent
    // order.
    EXPECT_EQ(compare_var_element(&k, &x) > 0, compare_var_element(&x, &k) < 0);
    // The two keys were equal until now, so the count alone decides: 0 sorts before 1.
    again.n_elements = 1;
    EXPECT_LT(compare_var_element(&k, &again), 0) << "the element count decides next";

    EXPECT_EQ(var_element_slot(model, &k), sym_entry(model, k.variable)->first_slot);
    EXPECT_STREQ(var_element_name(model, &k), "k");
    EXPECT_EQ(var_element_slot(model, &again), 0) << "k has no subscripts";

    tag_var_element bad{};
    EXPECT_EQ(set_var_element_from_name(model, "unknown", &bad), 0);
    EXPECT_EQ(set_var_element_from_name(model, "k[nowhere]", &bad), 0);
    tag_var_element lookup{};
    ASSERT_EQ(set_var_element_from_name(model, "effect", &lookup), 1);
    EXPECT_EQ(var_element_slot(model, &lookup), 0) << "a lookup has no values";
    tag_var_element none{};
    // A zeroed key names no variable; it gives slot 0 and an empty name instead of failing.
    EXPECT_EQ(var_element_slot(model, &none), 0);
    EXPECT_STREQ(var_element_name(model, &none), "");
}

TEST_F(LookupEntry, ASetsEntriesAreCheckedAgainstTheModel)
{
    tag_model_settings *s = settings_of(model);
    s->owns_runs = 1;  // as a model read from a file: its sets go with it
    ASSERT_NE(new_refmode_set(s, "checks", 10), nullptr);
    tag_var_element k{}, x{}, gone{};
    ASSERT_EQ(set_var_element_from_name(model, "k", &k), 1);
    ASSERT_EQ(set_var_element_from_name(model, "x", &x), 1);
    // Built by swapping the variable in a copy of k's key, because the entry must be stored first
    // and found wanting only by the check.
    gone = k;
    gone.variable = model_test::find_name(model, "effect");  // a lookup holds no values
    float t[2] = {0, 1}, v[2] = {5, 6};
    // The result is the entry's position in the set, counted from 0; the problems below refer to
    // entries by the same numbers.
    ASSERT_EQ(store_refmode_points(s, &k, t, v, 2), 0);
    ASSERT_EQ(store_refmode_points(s, &gone, t, v, 2), 1);
    ASSERT_EQ(store_refmode_points(s, &x, t, v, 2), 2);
    tag_refmode_set *set = refmode_set(s, current_refmode_set_index(s));
    *refmode_slot_key(refmode_slot(set, 2)) = k;  // a second entry for k
    std::vector<tag_refmode_problem> problems = refmode_set_problems(model, set);
    ASSERT_EQ(problems.size(), 2u);
    // Reason 1 marks a variable without values, reason 2 a key that an earlier entry already has.
    // Of the two entries for k the later one is reported, and entry 0 stays without a problem.
    EXPECT_EQ(problems[0].entry, 1);
    EXPECT_EQ(problems[0].reason, 1);
    EXPECT_EQ(problems[1].entry, 2);
    EXPECT_EQ(problems[1].reason, 2);
    empty_refmode_entry(set, 1);
    EXPECT_EQ(refmode_set_problems(model, set).size(), 1u) << "an empty entry is passed over";
}

}  // namespace
