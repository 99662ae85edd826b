// The arrow, input/output object, Delete and rescale dialogs of a classic model window, on
// real toolkit windows under a private X server over a fixture model: each changes what
// its controls say, one undo brings the record back byte for byte, and Cancel changes
// nothing; the Delete question offers its buttons by what is selected.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/classic/dialogs/arrow_dialog.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/dialogs/delete_choice.h"
#include "gui/classic/dialogs/io_object_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/rescale_dialog.h"
#include "gui/classic/main/model_window_save.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::answer_dialog;
using classic_test::dialog_run;
using classic_test::click;
using classic_test::item_text;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using namespace classic_test;

// Objects of the fixture's view.
enum : int {
    // These numbers are indexes into the view's object list and have to follow the order of
    // objects in classic_dialogs.mdl. SetUp checks for a count of 12, that is indexes 0 to 11; the
    // tests work with 1 to 11.
    stock_word = 1,
    flow_valve = 2,
    flow_word = 3,
    rate_word = 4,
    rate_arrow = 5,      // rate to flow, "+"
    stock_arrow = 6,     // Stock to flow, a connector carrying a pipe's line kind
    flow_pipe = 7,       // from the valve into Stock
    stock_shadow = 8,
    note = 9,
    rate_slider = 10,    // a slider on rate from 0 to 1 by 0.05
    named_arrow = 11,    // rate to flow again, carrying a name instead of a sign
};

// A message box that would hold a test answers at once.
int answer_box(const char *, const char *, int) { return 1; }

// Copies a whole object record so that two states can be compared byte for byte, which also
// catches changes in fields no test names. A missing object gives an empty vector.
std::vector<unsigned char> object_bytes(tag_sketch_view *view, int index)
{
    const unsigned char *o = view_object(view, index);
    if (!o) return {};
    uint16_t size = 0;
    // A record begins with its own size in two bytes, and that size decides how much is copied.
    std::memcpy(&size, o, sizeof size);
    return {o, o + size};
}

// The services are set up once for the suite, but each test opens its own copy of the model, so
// changes and undo steps do not carry over from one test to the next.
class ObjectDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        // Process id and test name keep the folders of tests running at the same time apart.
        folder = fs::temp_directory_path() / ("classic_dialogs_" + std::to_string(getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        const fs::path path = folder / "dialogs.mdl";
        // The unnamed stream ends with this statement, which flushes and closes the file before
        // the model is opened from it.
        std::ofstream(path, std::ios::binary) << read_text(fs::path(PELGOR_TESTDATA_DIR) / "models/classic_dialogs.mdl");
        ASSERT_EQ(open_model_in_worker(1, -1, path.c_str()), 1);
        // The model is opened by a worker, so a return of 1 above does not mean the window is
        // there. Both conditions are needed: the window can be listed while the job still runs.
        ASSERT_TRUE(run_until([] { return !classic_model_windows().empty() && !engine_job_running(); }));
        record = classic_model_windows().front();
        window = model_window_sketch(record);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(view(), nullptr);
        // Guards the indexes above: a fixture with objects added or removed fails here and not in
        // a puzzling way later.
        ASSERT_EQ(view_record(view())->object_count, 12);
    }
    void TearDown() override
    {
        // This runs even when an ASSERT in SetUp failed, so it must not rely on record or window
        // being set.
        classic_test::close_model_windows(folder);
    }

    // View, arrow and node are looked up on each call and not kept, so a test reads the records as
    // they stand after a dialog or an undo.
    tag_sketch_view *view() { return sketch_window_view(window); }
    tag_arrow_object *arrow(int index) { return sketch_arrow(view(), index); }
    tag_node_object *node(int index) { return sketch_node(view(), index); }
    dialog_run arrow_dialog(int index, const std::function<void(PelgorHandle)> &act, const char *shot = nullptr)
    {
        // The arrow dialog gets only the window record and takes its arrow from current_object,
        // which therefore has to be set first. The input/output dialog below is handed its index
        // directly.
        model_window_state(record)->current_object = static_cast<int16_t>(index);
        return answer_dialog(1407, [this] { return arrow_options_dialog(record); }, act, shot);
    }
    dialog_run io_dialog(int index, const std::function<void(PelgorHandle)> &act, const char *shot = nullptr)
    {
        return answer_dialog(1289, [this, index] { return run_io_object_dialog(record, index); }, act, shot);
    }
    // The plain settings text of an input/output object.
    std::string io_text(int index)
    {
        // "(none)" keeps an object without any text apart from one whose text is empty.
        const char *stored = node_object_text(node(index));
        return stored ? decode_comment_reference(window->model, stored) : "(none)";
    }
    // Makes the given objects the whole selection. Byte 3 of a record holds the flags and its
    // lowest bit marks the object as selected; the first loop clears the entire byte, other flags
    // included.
    void select_only(std::initializer_list<int> objects)
    {
        for (int i = 1; i < view_record(view())->object_count; i++) {
            unsigned char *o = view_object(view(), i);
            if (o) o[3] = 0;
        }
        for (int i : objects) view_object(view(), i)[3] |= 1;
    }

    // Static because SetUpTestSuite fills it before the first test object exists and
    // TearDownTestSuite needs it after the last one is gone.
    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
    tag_sketch_window *window = nullptr;
};
tag_gui_services ObjectDialogs::saved_services;

// Every row changes one thing, presses OK, checks the stored field and undoes it. As the undo
// restores the record, each row starts from the same arrow and the order of rows does not matter.
TEST_F(ObjectDialogs, TheArrowDialogStoresOneChangeThatOneUndoTakesBack)
{
    struct row {
        int n;
        int arrow;
        std::function<void(PelgorHandle)> change;
        std::function<bool(const tag_arrow_object *)> changed;
    } const rows[] = {
        {1, rate_arrow, [](PelgorHandle d) { click(d, 1384, 1); }, [](const tag_arrow_object *a) { return a->name_flag == '-'; }},
        {2, rate_arrow,
         [](PelgorHandle d) { PelgorSendDlgItemMessage(d, 1378, colour_button_set, 0, 0x0000C0); },
         [](const tag_arrow_object *a) { return (a->extras & 1) && arrow_colour(a) == 0x0000C0; }},
        {3, rate_arrow, [](PelgorHandle d) { click(d, 1376, 0); }, [](const tag_arrow_object *a) { return (a->route & 0x20) != 0; }},
        {4, rate_arrow, [](PelgorHandle d) { click(d, 1404, 1); }, [](const tag_arrow_object *a) { return a->byte11 == 14; }},
        {5, rate_arrow,
         [](PelgorHandle d) {
             // Three boxes ticked together have to end up as three separate bits of byte14, 0xC1
             // in all, with none of them pushing out another.
             click(d, 1391, 1);
             click(d, 1393, 1);
             click(d, 1380, 1);
         },
         [](const tag_arrow_object *a) { return a->byte14 == (0x40 | 0x80 | 0x01); }},
        // another sign typed, then the field cleared: no polarity at all
        {6, rate_arrow, [](PelgorHandle d) { click(d, 1387, 1), type(d, 1389, "x"); },
         [](const tag_arrow_object *a) { return a->name_flag == 'x'; }},
        {7, rate_arrow, [](PelgorHandle d) { click(d, 1387, 1), type(d, 1389, ""); },
         [](const tag_arrow_object *a) { return a->name_flag == 0; }},
    };
    for (const row &r : rows) {
        const std::vector<unsigned char> before = object_bytes(view(), r.arrow);
        // The row's change is made first and item 1, OK, is pressed last, because only OK stores
        // what the controls say.
        const dialog_run run = arrow_dialog(r.arrow, [&](PelgorHandle d) {
            r.change(d);
            click(d, 1);
        }, r.n == 1 ? "arrow_dialog.png" : nullptr);
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_EQ(run.result, 1) << "row " << r.n;
        // Looked up again after the dialog, since a record pointer taken before it may no longer
        // be the current one.
        ASSERT_NE(arrow(r.arrow), nullptr) << "row " << r.n;
        EXPECT_TRUE(r.changed(arrow(r.arrow))) << "row " << r.n;
        // The kind is read before the undo, while the step just recorded is still the current one.
        EXPECT_EQ(current_undo_kind(window), undo_object_options) << "row " << r.n;
        EXPECT_EQ(sketch_undo_redo(window, 0), 1) << "row " << r.n;
        EXPECT_EQ(object_bytes(view(), r.arrow), before) << "row " << r.n << ": one undo restores the record";
    }
}

TEST_F(ObjectDialogs, TheArrowDialogShowsItsEndsAndCancelChangesNothing)
{
    struct row {
        int n;
        int arrow;
        const char *ends;
        bool pipes_enabled;
    } const rows[] = {
        {1, rate_arrow, "From rate to flow", false},
        {2, flow_pipe, "From -junction- to Stock", true},
    };
    for (const row &r : rows) {
        const std::vector<unsigned char> before = object_bytes(view(), r.arrow);
        std::string ends;
        // Both start at the opposite of what row 1 expects, so that row passes only if the dialog
        // was really read.
        bool pipes = true, polarity_plus = false;
        const dialog_run run = arrow_dialog(r.arrow, [&](PelgorHandle d) {
            ends = item_text(d, 1407);
            pipes = item_enabled(d, 1394);
            polarity_plus = PelgorIsDlgButtonChecked(d, 1388) == 1;
            // The same controls that store a change in rows 1 and 4 of the test above, so Cancel
            // has something to drop.
            click(d, 1384, 1);
            click(d, 1404, 1);
            click(d, 2);
        });
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_EQ(run.result, 0) << "row " << r.n;
        EXPECT_EQ(ends, r.ends) << "row " << r.n;
        EXPECT_EQ(pipes, r.pipes_enabled) << "row " << r.n;
        EXPECT_EQ(polarity_plus, r.arrow == rate_arrow) << "row " << r.n;
        EXPECT_EQ(object_bytes(view(), r.arrow), before) << "row " << r.n << ": Cancel keeps the record";
    }
    // a connector loses a pipe's line kind as soon as its dialog opens
    ASSERT_EQ(arrow(stock_arrow)->byte11, 22);
    bool solid = false;
    // Neither OK nor Cancel is pressed, so the change of byte11 from 22 to 0 comes from opening
    // the dialog and not from storing it.
    arrow_dialog(stock_arrow, [&](PelgorHandle d) { solid = PelgorIsDlgButtonChecked(d, 1401) == 1; });
    EXPECT_TRUE(solid);
    EXPECT_EQ(arrow(stock_arrow)->byte11, 0);
    // a named arrow shows its name as the other sign and keeps it while the field is left
    std::string shown;
    arrow_dialog(named_arrow, [&](PelgorHandle d) {
        shown = PelgorIsDlgButtonChecked(d, 1387) == 1 ? item_text(d, 1389) : "(not other)";
        click(d, 1);
    });
    EXPECT_EQ(shown, "named link");
    ASSERT_NE(arrow(named_arrow), nullptr);
    // name_flag normally holds the sign's character, such as '-' or 'x', and 0 for no sign. The
    // value 1 says that the arrow carries a name, which arrow_name returns.
    EXPECT_EQ(arrow(named_arrow)->name_flag, 1);
    EXPECT_STREQ(arrow_name(arrow(named_arrow)), "named link");
    // the shadow word's name is shown in angle brackets
    view_object(view(), stock_arrow)[4] = stock_shadow;
    std::string ends;
    arrow_dialog(stock_arrow, [&](PelgorHandle d) { ends = item_text(d, 1407); });
    EXPECT_EQ(ends, "From <Stock> to flow");
}

TEST_F(ObjectDialogs, TheInputOutputDialogStoresTheSettingsAndRefusesWhatIsMissing)
{
    // The text holds the variable, the lower bound, the upper bound and the step, separated by
    // commas.
    EXPECT_EQ(io_text(rate_slider), "rate,0,1,0.05");
    const std::vector<unsigned char> before = object_bytes(view(), rate_slider);
    std::string shown_max, shown_step;
    // Starts true so that the check for a disabled list cannot pass on an untouched value.
    bool list_enabled = true;
    const dialog_run run = io_dialog(rate_slider, [&](PelgorHandle d) {
        shown_max = item_text(d, 1283);
        shown_step = item_text(d, 1279);
        list_enabled = item_enabled(d, 1280);
        // The value has seven digits, so six of them leave 2.50000, which is written as 2.5.
        type(d, 1283, "2.500001");
        type(d, 1279, "");
        click(d, 1);
    }, "io_object_dialog.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(shown_max, "1");
    EXPECT_EQ(shown_step, "0.05");
    EXPECT_FALSE(list_enabled) << "a slider has no graph or tool";
    EXPECT_EQ(io_text(rate_slider), "rate,0,2.5,0") << "an empty step stores 0, the bounds six digits";
    EXPECT_EQ(node(rate_slider)->label_position, 0);
    EXPECT_EQ(current_undo_kind(window), undo_object_options);
    // The undo also prepares the next part: the refusals below compare with the same saved bytes.
    EXPECT_EQ(sketch_undo_redo(window, 0), 1);
    EXPECT_EQ(object_bytes(view(), rate_slider), before);

    // what OK refuses: the dialog stays open and nothing is stored
    struct row {
        int n;
        std::function<void(PelgorHandle)> fill;
    } const refusals[] = {
        {1, [](PelgorHandle d) { type(d, 1289, ""); }},
        {2, [](PelgorHandle d) { type(d, 1284, "low"); }},
        {3, [](PelgorHandle d) { click(d, 1281, 1); }},  // a custom graph needs its name
        {4, [](PelgorHandle d) { click(d, 1290, 1); }},  // a tool output its tool
    };
    for (const row &r : refusals) {
        bool stayed = false;
        const dialog_run refused = io_dialog(rate_slider, [&](PelgorHandle d) {
            r.fill(d);
            // Lets messages posted by the change be handled before OK is pressed, for at most half
            // a second.
            run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
            click(d, 1);
            // OK was just pressed, so the dialog still being the modal one means that it refused
            // to close.
            stayed = PelgorModalDialog == d;
        });
        EXPECT_TRUE(stayed) << "row " << r.n;
        // A dialog that ends without an accepted OK returns 0, just as Cancel does.
        EXPECT_EQ(refused.result, 0) << "row " << r.n;
        EXPECT_EQ(object_bytes(view(), rate_slider), before) << "row " << r.n;
    }

    // a name typed takes the variable's range and shows its comment
    std::string range, info;
    // The slider already names rate, so the field is emptied first to make the typing a real
    // change. The range then turns from the slider's 0, 1 and 0.05 into the variable's 0, 2 and
    // 0.1.
    io_dialog(rate_slider, [&](PelgorHandle d) {
        type(d, 1289, "");
        type(d, 1289, "rate");
        range = item_text(d, 1284) + " " + item_text(d, 1283) + " " + item_text(d, 1279);
        info = item_text(d, 1278);
    });
    EXPECT_EQ(range, "0 2 0.1");
    EXPECT_EQ(info, "The share that flows each month");
    // without a range of its own: the slider range around a constant's value, 0 to 1 for
    // a variable without one; a name of no variable leaves the fields as they were
    struct named {
        int n;
        const char *name, *range;
    } const unranged[] = {{1, "FINAL TIME", "2 50 0.48"}, {2, "Stock", "0 1 0.01"}, {3, "no such", "0 1 0.05"}};
    // The step is a hundredth of the range: 2 to 50 gives 48 / 100 = 0.48, and 0 to 1 gives 0.01.
    // Row 3 keeps 0.05, the slider's stored step. No row presses OK, so each dialog opens with the
    // stored settings again.
    for (const named &r : unranged) {
        io_dialog(rate_slider, [&](PelgorHandle d) {
            type(d, 1289, r.name);
            range = item_text(d, 1284) + " " + item_text(d, 1283) + " " + item_text(d, 1279);
        });
        EXPECT_EQ(range, r.range) << "row " << r.n;
    }

    // a custom graph: the variable field goes off and the text names no variable
    bool variable_enabled = true;
    io_dialog(rate_slider, [&](PelgorHandle d) {
        click(d, 1281, 1);
        variable_enabled = item_enabled(d, 1289);
        // The click's own messages are handled before the list is touched, so that the entry added
        // next is still there when OK reads it.
        run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
        // The test puts the graph's name into the list itself and selects entry 0, since OK
        // refuses a custom graph without a name.
        SendMessageEmulation(PelgorGetDlgItem(d, 1280), cb_add_string, 0, reinterpret_cast<int64_t>("Overview"));
        SendMessageEmulation(PelgorGetDlgItem(d, 1280), cb_set_cur_sel, 0, 0);
        click(d, 1);
    });
    EXPECT_FALSE(variable_enabled);
    // label_position tells the kinds apart: it was 0 for the slider and is 1 for the custom graph.
    EXPECT_EQ(node(rate_slider)->label_position, 1);
    // A 0 stands where the slider had its variable name, followed by the name of the graph.
    EXPECT_STREQ(node_object_text(node(rate_slider)), "0,Overview");
}

// The chooser asked for, by type: what it answers goes into the variable field.
int chooser_type = -1;
// Stands in for the variable chooser. It notes the type it was asked for and always picks Stock,
// handing back a scratch copy because the result is a writable string.
char *answer_chooser(int, const char *, const char *, int type, int, int, const char *)
{
    chooser_type = type;
    return scratch_strdup("Stock");
}

TEST_F(ObjectDialogs, ThePickButtonsAskForTheirKindOfVariable)
{
    struct row {
        // The kind has to be chosen before the pick button, because the same button asks for
        // different types: 1286 asks for 23 after 1285 but for 8 after 1290.
        int n, kind_button, pick_button, type;
    } const rows[] = {
        {1, 1285, 1286, 23}, {2, 1285, 1287, 19}, {3, 1290, 1286, 8}, {4, 1290, 1287, 17}, {5, 1290, 1288, 5},
    };
    const auto chooser = gui_services.variable_chooser;
    // The chooser is shared by the whole program, so it is put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early and skip that.
    gui_services.variable_chooser = answer_chooser;
    for (const row &r : rows) {
        // Reset for each row, so a button that asks nothing cannot pass with the type left by the
        // row before.
        chooser_type = -1;
        std::string picked;
        io_dialog(rate_slider, [&](PelgorHandle d) {
            click(d, r.kind_button, 1);
            click(d, r.pick_button);
            picked = item_text(d, 1289);
        });
        EXPECT_EQ(chooser_type, r.type) << "row " << r.n;
        EXPECT_EQ(picked, "Stock") << "row " << r.n;
    }
    gui_services.variable_chooser = chooser;
}

TEST_F(ObjectDialogs, TheInputOutputDialogCancelChangesNothing)
{
    const std::vector<unsigned char> before = object_bytes(view(), rate_slider);
    const dialog_run run = io_dialog(rate_slider, [](PelgorHandle d) {
        type(d, 1283, "7");
        click(d, 2);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(object_bytes(view(), rate_slider), before);
    // The model is freshly opened for this test, so -1, no undo step at all, shows that Cancel
    // recorded nothing.
    EXPECT_EQ(current_undo_kind(window), -1) << "nothing recorded";
}

// A shadow alone enables all three buttons, a word or an arrow alone only 1423, and a mix of word
// and shadow 1422 and 1423. With nothing selected only 1424 is left. The results are 1 for 1424, 2
// for 1422, 3 for 1423 and 0 for Cancel.
TEST_F(ObjectDialogs, TheDeleteQuestionOffersItsButtonsByWhatIsSelected)
{
    struct row {
        int n;
        std::initializer_list<int> selected;
        // In these rows the focus is on Cancel whenever sketch_only is disabled, so pressing Enter
        // does not delete more than the sketch object by accident.
        bool primary, all, sketch_only, focus_on_cancel;
        int press, result;
    } const rows[] = {
        {1, {stock_shadow}, true, true, true, false, 1424, 1},
        {2, {stock_shadow}, true, true, true, false, 1422, 2},
        {3, {stock_word}, false, true, false, true, 1423, 3},
        {4, {stock_word, stock_shadow}, true, true, false, true, 2, 0},
        {5, {rate_arrow}, false, true, false, true, 1423, 3},
        {6, {}, false, false, true, false, 1424, 1},
    };
    for (const row &r : rows) {
        select_only(r.selected);
        bool primary = false, all = false, sketch_only = false;
        PelgorHandle focus = nullptr, cancel = nullptr;
        const dialog_run run = answer_dialog(1424, [this] { return ask_delete_choice(record); }, [&](PelgorHandle d) {
            primary = item_enabled(d, 1422);
            all = item_enabled(d, 1423);
            sketch_only = item_enabled(d, 1424);
            // Focus and Cancel button are read before the press, because the press closes the
            // dialog and its windows.
            focus = PelgorGetFocus();
            cancel = PelgorGetDlgItem(d, 2);
            click(d, r.press);
        }, r.n == 1 ? "delete_choice_dialog.png" : nullptr);
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_EQ(primary, r.primary) << "row " << r.n;
        EXPECT_EQ(all, r.all) << "row " << r.n;
        EXPECT_EQ(sketch_only, r.sketch_only) << "row " << r.n;
        EXPECT_EQ(focus == cancel, r.focus_on_cancel) << "row " << r.n;
        EXPECT_EQ(run.result, r.result) << "row " << r.n;
    }
    // a locked sketch asks nothing
    model_window_state(record)->lock_level = 1;
    // The dialog must not open at all here, so the action is empty and the result 0 reads the same
    // as Cancel.
    const dialog_run locked = answer_dialog(1424, [this] { return ask_delete_choice(record); }, [](PelgorHandle) {});
    EXPECT_FALSE(locked.seen);
    EXPECT_EQ(locked.result, 0);
    model_window_state(record)->lock_level = 0;
}

TEST_F(ObjectDialogs, TheRescaleDialogScalesTheViewAndCancelLeavesIt)
{
    // Plain copies of the numbers, since the record itself changes with each rescale and undo
    // below.
    const int x = node(flow_word)->x, y = node(flow_word)->y, width = node(flow_word)->width;
    const std::vector<unsigned char> before = object_bytes(view(), flow_word);
    // refused percentages keep the dialog open
    for (const char *percent : {"600", "10"}) {
        bool stayed = false;
        // Earlier messages may already be counted, so the check is for one more than before and
        // not for a fixed number.
        const int32_t errors = session_message_count(msg_box_error);
        answer_dialog(1335, [this] { return rescale_window_sketch(record); }, [&](PelgorHandle d) {
            type(d, 1335, percent);
            click(d, 1);
            stayed = PelgorModalDialog == d;
        });
        EXPECT_TRUE(stayed) << percent;
        EXPECT_EQ(session_message_count(msg_box_error), errors + 1) << percent << ": the limits are told";
        EXPECT_EQ(object_bytes(view(), flow_word), before) << percent;
    }
    const dialog_run cancelled = answer_dialog(1335, [this] { return rescale_window_sketch(record); }, [](PelgorHandle d) {
        type(d, 1335, "150");
        click(d, 2);
    });
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_EQ(object_bytes(view(), flow_word), before);
    // Neither the refused percentages nor Cancel may mark the model as changed.
    EXPECT_EQ(model_window_changed(record), 0);

    bool vertical_enabled = true;
    std::string vertical;
    const dialog_run run = answer_dialog(1335, [this] { return rescale_window_sketch(record); }, [&](PelgorHandle d) {
        type(d, 1335, "150");
        // Ticking this ties the vertical percentage to the horizontal one: its field is disabled
        // and shows 150 as well.
        click(d, 1333, 1);  // the vertical follows
        vertical_enabled = item_enabled(d, 1339);
        vertical = item_text(d, 1339);
        click(d, 1);
    }, "rescale_dialog.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 1);
    EXPECT_FALSE(vertical_enabled);
    EXPECT_EQ(vertical, "150");
    // 150 percent is worked out in whole numbers as times 3, divided by 2, so an odd position
    // loses its half: 201 would become 301.
    EXPECT_EQ(node(flow_word)->x, x * 3 / 2);
    EXPECT_EQ(node(flow_word)->y, y * 3 / 2);
    EXPECT_EQ(node(flow_word)->width, width) << "positions only";
    EXPECT_EQ(model_window_changed(record), 1) << "the rescaled view is a change to save";
    EXPECT_EQ(current_undo_kind(window), undo_rescale);
    // Undone here so that the next rescale starts from the original positions and its results can
    // be compared with x, y and width.
    EXPECT_EQ(sketch_undo_redo(window, 0), 1);
    EXPECT_EQ(node(flow_word)->x, x);
    EXPECT_EQ(node(flow_word)->y, y);

    // every view, sizes too: one undo step holding the model
    const dialog_run all = answer_dialog(1335, [this] { return rescale_window_sketch(record); }, [&](PelgorHandle d) {
        // The tie to the vertical is not ticked this time, so only horizontal values double: x and
        // width become twice as large while y stays.
        type(d, 1335, "200");
        click(d, 1336, 1);
        click(d, 1332, 1);
        click(d, 1);
    });
    EXPECT_EQ(all.result, 1);
    EXPECT_EQ(node(flow_word)->x, 2 * x);
    EXPECT_EQ(node(flow_word)->y, y) << "the vertical stays at 100 %";
    EXPECT_EQ(node(flow_word)->width, 2 * width);
    EXPECT_EQ(current_undo_kind(window), undo_rescale_all);
    EXPECT_EQ(sketch_undo_redo(window, 0), 1);
    // Compares the full record and not just the position, because this rescale changed the size
    // too.
    EXPECT_EQ(object_bytes(view(), flow_word), before);
}

}  // namespace
