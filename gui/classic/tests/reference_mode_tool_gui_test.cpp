// Reference modes on a classic model window over a fixture model, on real toolkit windows
// under a private X server: the Reference Mode tool on a variable's word makes the set it
// needs (its name asked for) before the editor opens, and the set combo of the editor
// lists the sets and moves the drawn points between them.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/classic/main/model_window_view.h"
#include "gui/classic/equations/reference_mode_tool.h"
#include "gui/classic/main/sketch_mouse.h"
#include "engine/files/refmode_store.h"
#include "engine/model/lookup_edit.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/analysis/refmode_edit.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"

using namespace winemu;
using namespace winemu_test;
namespace fs = std::filesystem;

namespace {

using V = std::vector<float>;
// Word indices in the fixture model's sketch; release_on puts one into current_object, where 0
// means that no word was hit.
constexpr int births_word = 2, stock_word = 1;

// Answers 1 to whatever a message box asks, so no test waits for a user.
int answer_box(const char *, const char *, int) { return 1; }

// The titles asked for, in order; SetUp empties the list, so a test counts its own prompts alone.
std::vector<std::string> prompts;
// Null makes answer_prompt act as a cancelled prompt, and SetUp puts it back to null before each
// test.
const char *set_name_answer = nullptr;
// Notes the title and then hands back the answer as a scratch copy, because the service returns a
// writable char pointer and must not hand out the literal itself.
char *answer_prompt(void *, const char *title, const char *, const char *)
{
    prompts.emplace_back(title ? title : "");
    return set_name_answer ? scratch_strdup(set_name_answer) : nullptr;
}

// The services are saved and restored once for the suite, while each test opens its own copy of
// the model in its own folder.
class ReferenceModeTool : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_refmode_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_chooser.mdl",
                                               "refmode.mdl");
        ASSERT_NE(record, nullptr);
        model = model_window_state(record)->model;
        prompts.clear();
        set_name_answer = nullptr;
        gui_services.text_prompt = answer_prompt;
    }
    void TearDown() override
    {
        gui_services.text_prompt = saved_services.text_prompt;
        // Both edit records are globals that outlive a test. They are cleared before the windows
        // close, so that refmode_edit.model does not keep the handle of a model that is gone.
        lookup_edit.refmode = 0;
        refmode_edit = tag_refmode_edit{};
        classic_test::close_model_windows(folder);
    }
    // Puts the sketch into the state a click with the tool on a word leaves, then calls the
    // handler directly and returns its code: -1 when the name was cancelled, 0 when nothing was
    // accepted.
    int release_on(int word)
    {
        tag_sketch_state *s = model_window_state(record);
        s->tool = tool_reference_mode;
        s->current_object = static_cast<int16_t>(word);
        return reference_mode_at_click(record);
    }
    tag_model_settings *settings() { return settings_of(model); }
    std::string set_name(int32_t i)
    {
        tag_refmode_set *set = refmode_set(settings(), i);
        // The name is an offset into the set's own store, so it can only be read together with
        // that store.
        return set && set->store ? hblk_text(set->store, set->name) : "";
    }
    // A stored entry holds all its times and then all its values, 2 * n_points floats in one run:
    // three points read as 0, 2.5, 5, 10, 40, 25. A missing set, entry or point array gives an
    // empty vector.
    V entry_points(int32_t set_index, int32_t entry)
    {
        tag_refmode_set *set = refmode_set(settings(), set_index);
        if (!set || entry >= set->n_used) return {};
        tag_refmode_slot *slot = refmode_slot(set, entry);
        const float *p = refmode_points(set, slot);
        return p ? V(p, p + 2 * slot->n_points) : V{};
    }
    // Points drawn on the time axis: each time snapped to TIME STEP as the plot snaps it.
    void draw(const std::vector<std::pair<double, float>> &points)
    {
        // The arrays must have their capacity first, because the position of the values depends on
        // it.
        ASSERT_EQ(lookup_edit_resize(lookup_edit_min_capacity, nullptr, nullptr), 0);
        // With xmin 0 and xstep 0.5 a time of 0.1 falls back to 0.
        for (size_t i = 0; i < points.size(); i++) {
            lookup_edit.points[i] =
                static_cast<float>(snap_to_time_step(points[i].first, lookup_edit.xmin, lookup_edit.xstep));
            // In the edit record the values start at index capacity, not at count as in a stored
            // entry, so the two layouts must not be mixed up.
            lookup_edit.points[lookup_edit.capacity + i] = points[i].second;
        }
        lookup_edit.count = static_cast<int32_t>(points.size());
    }

    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
    model_hnd model = nullptr;
};
tag_gui_services ReferenceModeTool::saved_services;

TEST_F(ReferenceModeTool, TheToolAsksForTheFirstSetsNameAndMakesIt)
{
    // Without this the tool would have a set to work on and would not need to ask for a name.
    ASSERT_EQ(refmode_set_count(settings()), 0);
    EXPECT_EQ(release_on(births_word), -1) << "the name asked for was cancelled";
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], GetResourceString(msg_refmode_set_name_title));
    EXPECT_EQ(refmode_set_count(settings()), 0);

    // With a name given the set is made before the editor step, so it stays even though that step
    // accepts nothing.
    set_name_answer = "history";
    // the editor itself is not on this window's road yet: nothing is accepted
    EXPECT_EQ(release_on(births_word), 0);
    ASSERT_EQ(refmode_set_count(settings()), 1);
    EXPECT_EQ(set_name(0), "history");
    EXPECT_EQ(current_refmode_set_index(settings()), 0);
    EXPECT_EQ(refmode_set(settings(), 0)->spare, 1) << "a cancelled edit marks the set edited";
    EXPECT_EQ(lookup_edit.refmode, 0);
    EXPECT_EQ(release_on(0), 0) << "no word: nothing";
}

TEST_F(ReferenceModeTool, TheSetComboListsTheSetsAndMovesThePointsBetweenThem)
{
    tag_model_settings *s = settings();
    s->owns_runs = 1;
    ASSERT_NE(new_refmode_set(s, "first", 10), nullptr);
    ASSERT_NE(new_refmode_set(s, "second", 10), nullptr);  // made current
    // Registering happens once per process, so a repeated run of this test does not register the
    // same class name twice.
    static bool registered = false;
    if (!registered) {
        PelgorWindowClass c{};
        c.class_name = "classic_test_host";
        ASSERT_EQ(PelgorRegisterClass(&c), 1);
        registered = true;
    }
    // a window holding the set combo as the lookup dialog holds it
    PelgorHandle host = PelgorCreateWindow(0, "classic_test_host", "host", 0x10000000, 0, 0, 300, 200, nullptr, 0,
                                           nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    // The combo carries the item number of the real dialog, since the functions under test get
    // only the host and have to find the combo in it.
    PelgorHandle combo = PelgorCreateWindow(0, "Combobox", "", 0x50200003, 4, 4, 200, 120, host,
                                            refmode_set_combo_item, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);

    refmode_edit.model = model;
    // The key must name the variable before load_refmode_edit runs, as that call loads by this
    // key.
    ASSERT_EQ(set_var_element_from_name(model, "births", &refmode_edit.key), 1);
    load_refmode_edit(model, &refmode_edit.key);
    EXPECT_EQ((V{lookup_edit.xmin, lookup_edit.xmax, lookup_edit.xstep}), (V{0, 10, 0.5f}));
    fill_refmode_set_combo(host);
    std::vector<std::string> items;
    // Each text is read by selecting the item and taking the combo's window text, which moves the
    // selection along to the last item.
    for (int64_t i = 0; i < SendMessageEmulation(combo, cb_get_count, 0, 0); i++) {
        char text[128] = "";
        SendMessageEmulation(combo, cb_set_cur_sel, static_cast<uint64_t>(i), 0);
        PelgorGetWindowText(combo, text, sizeof text);
        items.emplace_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"first", "second", GetResourceString(msg_refmode_new_set)}));
    // Filling again undoes the selection left by the loop and must not double the items.
    fill_refmode_set_combo(host);
    EXPECT_EQ(SendMessageEmulation(combo, cb_get_cur_sel, 0, 0), 1) << "the current set is selected";

    // drawn at 2.3 and 4.8 months with TIME STEP 0.5: the points stand at 2.5 and 5
    draw({{0.1, 10}, {2.3, 40}, {4.8, 25}});
    // The selection is set by message and the handler then called by hand, as the dialog would on
    // a choice.
    SendMessageEmulation(combo, cb_set_cur_sel, 1, 0);
    EXPECT_EQ(refmode_set_chosen(host), 0) << "the current set again: nothing";
    SendMessageEmulation(combo, cb_set_cur_sel, 0, 0);
    EXPECT_EQ(refmode_set_chosen(host), 1);
    EXPECT_EQ(entry_points(1, 0), (V{0, 2.5f, 5, 10, 40, 25})) << "the drawing went into the set that was current";
    EXPECT_EQ(current_refmode_set_index(s), 0);
    // The three points drawn for the other set must not remain in the edit record after the
    // change.
    EXPECT_EQ(lookup_edit.count, 0) << "the first set holds nothing for births";
    EXPECT_EQ(SendMessageEmulation(combo, cb_get_cur_sel, 0, 0), 0);

    SendMessageEmulation(combo, cb_set_cur_sel, 1, 0);
    EXPECT_EQ(refmode_set_chosen(host), 1);
    ASSERT_EQ(lookup_edit.count, 3) << "back on the second set its points are loaded";
    // Only the times are compared here; the values lie further on, from index capacity.
    EXPECT_EQ((V(lookup_edit.points, lookup_edit.points + 3)), (V{0, 2.5f, 5}));
    PelgorDestroyWindow(host);
}

}  // namespace
