// The text format and reform-and-clean options (one layout, two procedures), the long list
// and its order dialog, the scroll-bar scaling, and the model settings dialog with its
// tabs, on real toolkit windows under a private X server over a fixture model in a model
// window: each dialog shows the model's state, OK writes what was changed, Cancel leaves
// the model as it was.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/long_list.h"
#include "gui/classic/dialogs/model_settings_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/shared/scroll_bars.h"
#include "gui/classic/dialogs/text_format_dialog.h"
#include "engine/files/model_reform.h"
#include "engine/files/model_text_file.h"
#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::answer_dialog;
using classic_test::dialog_run;
using classic_test::click;
using classic_test::item_text;
namespace fs = std::filesystem;

namespace {

// Given to start_model_windows as the answer to message boxes: it returns 1 at once, whatever the
// box says, so a test does not wait for a user.
int answer_box(const char *, const char *, int) { return 1; }

// Only the state 1 counts as checked; any other return value reads as not checked.
bool checked(PelgorHandle dialog, int item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }
int64_t selected_row(PelgorHandle dialog, int item) { return PelgorSendDlgItemMessage(dialog, item, lb_get_cur_sel, 0, 0); }

// The model text format set for a test's life, then the one before it again.
class kept_text_format {
public:
    // The old format is read in the initializer list, before the body sets the new one. Swapping
    // the two would make the destructor restore the test's own format.
    explicit kept_text_format(const session_text_form &form) : before_(session_text_format()) { set(form); }
    ~kept_text_format() { set(before_); }
    // A copy would put the old format back a second time, at the end of its own life, so copying
    // is ruled out.
    kept_text_format(const kept_text_format &) = delete;
    kept_text_format &operator=(const kept_text_format &) = delete;

private:
    static void set(const session_text_form &form)
    {
        session_set_text_format(form.utf8, form.layout, form.from_code_page, form.to_code_page);
    }
    session_text_form before_;
};

// The window services are started once for the suite, while each test opens its own copy of the
// fixture model, so edits do not reach the file in the test data. The text format member is set
// before SetUp and put back after TearDown, since it lives as long as the test object.
class ModelSettingsDialogs : public testing::Test {
protected:
    // the model text format the text format dialog sets, as the engine starts with it
    // (UTF-8, equations as stored, code page 1 both ways), put back after each test
    kept_text_format text_format{{true, 0, 1, 1}};

    // The services in place before the suite are kept in saved_services and handed back at the
    // end. It is static because these two functions run without a test object.
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_settings_");
        record = classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_dialogs.mdl",
                                               "settings.mdl");
        ASSERT_NE(record, nullptr);
        window = model_window_sketch(record);
        ASSERT_NE(window, nullptr);
        // Opening the file must also have made this model the session's current one, not just
        // given it a window.
        ASSERT_EQ(session_model(), window->model);
    }
    void TearDown() override { classic_test::close_model_windows(folder); }

    // The model as text, written by the model writer.
    std::string model_text()
    {
        const fs::path out = folder / "written.mdl";
        // An older file is removed first, so a write that fails cannot be taken for a success by
        // reading the text left from the last call.
        fs::remove(out);
        EXPECT_EQ(write_model_text(window->model, out.c_str(), 0, 0, 0), 1);
        std::string text = test_support::read_file(out);
        fs::remove(out);
        return text;
    }
    float control_value(const char *name)
    {
        // The start value -1 is one that no caller expects, so a lookup that leaves it alone also
        // fails the caller's comparison.
        float value = -1;
        char *units = nullptr;
        EXPECT_EQ(control_equation_value(window->model, name, &units, &value, 1, 0), 1) << name;
        return value;
    }

    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
    tag_sketch_window *window = nullptr;
};
tag_gui_services ModelSettingsDialogs::saved_services;

// The digit in second_0 to second_2 is the value the choice stores, which does not follow the
// order of the ids: 1012 stands for 1 and 1011 for 2.
enum : int {
    first_yes = 1008, first_no = 1010, second_0 = 1009, second_1 = 1012, second_2 = 1011,
    list_source = 1737, list_target = 1738, hidden_item = 1938,
};

TEST_F(ModelSettingsDialogs, TextFormatShowsTheModelsFormatAndOkSetsIt)
{
    // The session's layout is 0 here, so finding second_1 checked below shows that the dialog
    // takes the layout from the model's settings.
    settings_lines(settings_of(window->model))->equation_text_mode = 1;
    // Cleared so that the 1 found after OK can only come from the dialog.
    window->model_changed = 0;
    const dialog_run shown = answer_dialog(list_source, [this] { return text_format_dialog(window->model); }, [](PelgorHandle d) {
        EXPECT_TRUE(checked(d, first_yes));
        EXPECT_TRUE(checked(d, second_1));
        // Rows count from 0 and code pages from 1: the fixture's code page 1 shows as row 0, and
        // choosing rows 1 and 4 below stores 2 and 5.
        EXPECT_EQ(selected_row(d, list_source), 0);
        EXPECT_EQ(PelgorSendDlgItemMessage(d, list_target, lb_get_count, 0, 0), 19);
        EXPECT_FALSE(PelgorIsWindowVisible(PelgorGetDlgItem(d, hidden_item)));
        EXPECT_EQ(item_text(d, first_yes).find("UTF-8") != std::string::npos, true);
        // Each choice is switched by hand, the old button off and the new one on, so that exactly
        // one of the group is checked when OK reads them.
        PelgorCheckDlgButton(d, first_yes, 0);
        PelgorCheckDlgButton(d, first_no, 1);
        PelgorCheckDlgButton(d, second_1, 0);
        PelgorCheckDlgButton(d, second_2, 1);
        PelgorSendDlgItemMessage(d, list_source, lb_set_cur_sel, 1, 0);
        PelgorSendDlgItemMessage(d, list_target, lb_set_cur_sel, 4, 0);
        click(d, 1);
    }, "text_format_188.png");
    // If the dialog never came up, none of the checks in the handler ran, and the results below
    // would mean nothing.
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.result, 1);
    EXPECT_FALSE(session_text_format().utf8);
    EXPECT_EQ(session_text_format().layout, 2);
    EXPECT_EQ(session_text_format().from_code_page, 2);
    EXPECT_EQ(session_text_format().to_code_page, 5);
    // OK writes the layout to two places, the session's text format and the model's own settings,
    // and marks the model as changed.
    EXPECT_EQ(settings_lines(settings_of(window->model))->equation_text_mode, 2);
    EXPECT_EQ(window->model_changed, 1);

    // Cancel changes nothing, model included
    window->model_changed = 0;
    // Taken after the first OK, so the comparison covers just what the cancelled dialog might do.
    const std::string before = model_text();
    const dialog_run cancelled = answer_dialog(list_source, [this] { return text_format_dialog(window->model); }, [](PelgorHandle d) {
        PelgorCheckDlgButton(d, second_2, 0);
        PelgorCheckDlgButton(d, second_0, 1);
        click(d, 2);
    });
    EXPECT_EQ(cancelled.result, 0);
    // The layout is still the 2 set by the first OK, although second_0 was checked before Cancel.
    EXPECT_EQ(session_text_format().layout, 2);
    EXPECT_EQ(window->model_changed, 0);
    EXPECT_EQ(model_text(), before);
}

TEST_F(ModelSettingsDialogs, ReformOptionsStartFromTheModelAndOkStoresThem)
{
    tag_settings_lines *lines = settings_lines(settings_of(window->model));
    // The two stored options differ from what OK will store: 0 must show as first_no and 2 as
    // second_2, and both end up as 1.
    lines->reform_option_1 = 0;
    lines->reform_option_2 = 2;
    // These options are global and outlive the dialog, so they are cleared here and again at the
    // end to keep one test's choices out of the next.
    reform_options = {};
    const dialog_run shown = answer_dialog(list_target, [this] { return classic_reform_clean_options_dialog(window->model); },
                                           [](PelgorHandle d) {
        EXPECT_TRUE(checked(d, first_no)) << "keep, as the model says";
        EXPECT_TRUE(checked(d, second_2));
        EXPECT_NE(item_text(d, first_yes).find("Reform"), std::string::npos) << "the reform texts, not the format's";
        PelgorCheckDlgButton(d, first_no, 0);
        PelgorCheckDlgButton(d, first_yes, 1);
        PelgorCheckDlgButton(d, second_2, 0);
        PelgorCheckDlgButton(d, second_1, 1);
        PelgorSendDlgItemMessage(d, list_target, lb_set_cur_sel, 2, 0);
        click(d, 1);
    }, "reform_options_188.png");
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(reform_options.order, 1);
    EXPECT_EQ(reform_options.form, 1);
    // The source list is not touched and comes out as 1. In the target list, row 2 gives 3, as its
    // rows count from 0 and the encodings from 1.
    EXPECT_EQ(reform_options.source_encoding, 1);
    EXPECT_EQ(reform_options.target_encoding, 3);
    EXPECT_EQ(lines->reform_option_1, 1);
    EXPECT_EQ(lines->reform_option_2, 1);

    const dialog_run cancelled = answer_dialog(list_target, [this] { return classic_reform_clean_options_dialog(window->model); },
                                               [](PelgorHandle d) {
        PelgorCheckDlgButton(d, first_yes, 0);
        PelgorCheckDlgButton(d, first_no, 1);
        click(d, 2);
    });
    EXPECT_EQ(cancelled.result, 0);
    // Checking first_no would have stored 0 on OK; the 1 from the accepted run shows that Cancel
    // dropped it.
    EXPECT_EQ(lines->reform_option_1, 1);
    reform_options = {};
}

// Mouse messages at a line of the list (client coordinates).
int64_t at_line(PelgorHandle list, int line, int x = 10)
{
    const int64_t height = SendMessageEmulation(list, long_list_line_offset, 1, 0) -
                           SendMessageEmulation(list, long_list_line_offset, 0, 0);
    return pack_point(x, static_cast<int32_t>(line * height + height / 2));
}

TEST_F(ModelSettingsDialogs, TheOrderDialogReordersByDraggingAndCancelGivesNothing)
{
    // The dialog takes an array of writable strings, so the names are char arrays and not
    // literals.
    char a[] = "Alpha", b[] = "Beta", c[] = "Gamma";
    char *names[] = {a, b, c};
    struct Case {
        int drop_line;  // where A is let go; -1 outside the list
        // Each place holds the old index of the name now standing there: {1, 2, 0} reads Beta,
        // Gamma, Alpha.
        std::vector<int> order;
    } const cases[] = {{5, {1, 2, 0}}, {-1, {0, 1, 2}}};
    for (const Case &k : cases) {
        // Reset for each case, so a pointer from the case before, already freed, cannot pass for a
        // new result.
        int *order = nullptr;
        const dialog_run run = answer_dialog(1013, [&] {
            order = classic_order_names_dialog("Order the views", names, 3);
            return order ? 1 : 0;
        }, [&](PelgorHandle d) {
            PelgorHandle list = PelgorGetDlgItem(d, 1013);
            EXPECT_EQ(item_text(d, 1014), "Order the views");
            EXPECT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 3);
            SendMessageEmulation(list, wm_left_down, 1, at_line(list, 0));
            SendMessageEmulation(list, wm_mouse_move, 1, at_line(list, 1));
            const int64_t drop = k.drop_line < 0 ? pack_point(-40, -40) : at_line(list, k.drop_line);
            SendMessageEmulation(list, wm_left_up, 0, drop);
            char text[16] = "";
            // Asks for the row where Alpha should now be: row 2 when the expected order ends in 0,
            // otherwise row 0. The list must show the new order before OK is clicked.
            SendMessageEmulation(list, long_list_get_text, static_cast<uint64_t>(k.order[2] == 0 ? 2 : 0),
                                 reinterpret_cast<int64_t>(text));
            EXPECT_STREQ(text, "Alpha");
            click(d, 1);
        }, k.drop_line == 5 ? "order_names_189.png" : nullptr);
        ASSERT_TRUE(run.seen);
        // OK returns an array even when nothing moved; a null pointer is kept for Cancel.
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(std::vector<int>(order, order + 3), k.order) << k.drop_line;
        // The array belongs to the caller, who releases it with free.
        free(order);
    }
    const dialog_run cancelled = answer_dialog(1013, [&] {
        int *order = classic_order_names_dialog("Order", names, 3);
        free(order);
        return order ? 1 : 0;
    }, [](PelgorHandle d) { click(d, 2); });
    EXPECT_TRUE(cancelled.seen);
    // The 0 comes from the lambda, which turns the missing order array into a result.
    EXPECT_EQ(cancelled.result, 0);
}

// A parent that records the list's notices.
std::vector<uint64_t> notices;
int64_t notice_parent(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // The notice code is in the high word of wparam, and the control's id in the low word is
    // dropped. The message still goes on to the default procedure below.
    if (message == wm_command) notices.push_back(wparam >> 16);
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

TEST_F(ModelSettingsDialogs, TheLongListAnswersItsMessagesAndKeys)
{
    // A window class is registered once per process. The flag keeps a repeated run of this test
    // from registering the same name again, which the check for 1 would report.
    static bool registered = false;
    if (!registered) {
        PelgorWindowClass parent_class{};
        parent_class.class_name = "long_list_test_parent";
        parent_class.procedure = notice_parent;
        ASSERT_EQ(PelgorRegisterClass(&parent_class), 1);
        registered = true;
    }
    PelgorHandle parent = PelgorCreateWindow(0, "long_list_test_parent", "", 0x50000000, 0, 0, 300, 300,
                                             classic_main_window(), 0, nullptr, nullptr);
    // The list is made a child of the recording parent, so that its notices end up in the vector
    // above.
    PelgorHandle list = PelgorCreateWindow(0, "Pelgor_longlist", "", 0x50200000 | long_list_partial_line, 10, 10, 200,
                                           200, parent, 77, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 0) << "no data yet";
    // -1 stands for no current item, the same answer as later after the current item is deleted or
    // the list is cleared.
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), -1);
    for (const char *text : {"alpha", "beta", "gamma"})
        SendMessageEmulation(list, long_list_add, 0, reinterpret_cast<int64_t>(text));
    // Filled beforehand so that an unwanted copy would show. Index 3 is the first one past the
    // three items.
    char buffer[16] = "x";
    EXPECT_EQ(SendMessageEmulation(list, long_list_get_text, 3, reinterpret_cast<int64_t>(buffer)), -1);
    EXPECT_STREQ(buffer, "x") << "nothing copied for the index past the end";
    // The return value is the length of the text without its NUL, 4 for "beta".
    EXPECT_EQ(SendMessageEmulation(list, long_list_get_text, 1, reinterpret_cast<int64_t>(buffer)), 4);
    EXPECT_STREQ(buffer, "beta");
    // The search begins at gamma, index 2, goes on from the top and finds alpha at 0. It matches
    // the start of an item and ignores case.
    EXPECT_EQ(SendMessageEmulation(list, long_list_find, 2, reinterpret_cast<int64_t>("AL")), 0) << "wraps round";
    EXPECT_EQ(SendMessageEmulation(list, long_list_find, 0, reinterpret_cast<int64_t>("delta")), -1);

    // From here five steps give three notices. Setting the current item by message and the Page Up
    // that moves nothing are silent; End and the letter b each report a change, and Return reports
    // the choice.
    notices.clear();
    EXPECT_EQ(SendMessageEmulation(list, long_list_set_current, 0, 0), 0);
    SendMessageEmulation(list, wm_key_down, 289, 0);  // Page Up stays on the first item
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), 0);
    SendMessageEmulation(list, wm_key_down, 291, 0);  // End
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), 2);
    // A typed letter moves to the item starting with it, from gamma at 2 to beta at 1.
    SendMessageEmulation(list, wm_char, 'b', 0);
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), 1);
    SendMessageEmulation(list, wm_key_down, 269, 0);  // Return
    // The notices may still be on their way through the event loop, so the test lets it run until
    // three have arrived before comparing.
    run_until([] { return notices.size() >= 3; });
    EXPECT_EQ(notices, (std::vector<uint64_t>{long_list_changed, long_list_changed, long_list_chosen}));

    // Item 1 is the current one. Its deletion leaves no current item instead of passing the mark
    // on to a neighbour.
    SendMessageEmulation(list, long_list_delete, 1, 0);
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), -1) << "the current item went";
    SendMessageEmulation(list, long_list_clear_all, 0, 0);
    EXPECT_EQ(SendMessageEmulation(list, long_list_count, 0, 0), 0);
    EXPECT_EQ(SendMessageEmulation(list, long_list_current, 0, 0), -1);
    PelgorDestroyWindow(parent);
}

TEST_F(ModelSettingsDialogs, ScrollRangesAboveTheBarsLimitAreScaled)
{
    PelgorHandle list = PelgorCreateWindow(0, "Pelgor_longlist", "", 0x50200000, 10, 10, 100, 100,
                                           classic_main_window(), 78, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    struct Case {
        // The returned position is in the caller's units, the shown values in the bar's. With
        // factor 4, 100000 becomes 25000, the page 10 / 4 is cut to 2, and 50000 becomes 12500. In
        // case 2 the last position that keeps the page inside is 100 - 10 = 90, so 95 is pulled
        // back.
        int32_t maximum, page, position, returned, shown_range, shown_page, shown_position;
    } const cases[] = {
        {100000, 10, 50000, 50000, 25000, 2, 12500},  // 1: factor 4
        {100, 10, 95, 90, 100, 10, 90},               // 2: the page held inside
        {100, 200, 50, 0, 100, 200, 0},               // 3: a page beyond the range shows 0
    };
    // The toolkit's own bar is read as well, since the scaling shows there and not in what
    // set_scroll_range returns.
    wxWindow *bar = PelgorGetToolkitWindow(list);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 3; i++) {
        const Case &c = cases[i];
        // The second argument 1 picks the vertical bar, the one read back below.
        EXPECT_EQ(set_scroll_range(list, 1, 0, c.maximum, c.page, c.position), c.returned) << i + 1;
        EXPECT_EQ(bar->GetScrollRange(wxVERTICAL), c.shown_range) << i + 1;
        EXPECT_EQ(bar->GetScrollThumb(wxVERTICAL), c.shown_page) << i + 1;
        EXPECT_EQ(PelgorGetScrollPos(list, 1), c.shown_position) << i + 1;
    }
    // The message carries its code, 5, in the low 16 bits and the bar's position in the high 16,
    // too few for 100000. The position is scaled up again from the maximum: 12500 * 4 = 50000. A
    // maximum of 100 needs no scaling, so 90 stays 90.
    EXPECT_EQ(scroll_position_from_message(5 | (12500u << 16), 0, 100000), 50000);
    EXPECT_EQ(scroll_position_from_message(5 | (90u << 16), 0, 100), 90);
    PelgorDestroyWindow(list);
}

// Selects a tab as a click on it does: the dialog is asked first and refuses while the
// page shown does not validate.
bool choose_tab(PelgorHandle dialog, int tab)
{
    PelgorHandle tabs = PelgorGetDlgItem(dialog, settings_tab_control);
    // The header names the sending control, its id and the notice. Code -552 asks whether the tab
    // may change, and a non-zero answer from the dialog means no.
    PelgorNotifyHeader header{tabs, static_cast<uint32_t>(settings_tab_control), -552};
    if (SendMessageEmulation(dialog, wm_notify, settings_tab_control, reinterpret_cast<int64_t>(&header)) != 0)
        return false;
    SendMessageEmulation(tabs, wm_tab_set_cur_sel, static_cast<uint64_t>(tab), 0);
    // The same header goes out again as -551, the news that the tab has changed. It has to come
    // after the new selection is set, as it reports a change already made.
    header.code = -551;
    SendMessageEmulation(dialog, wm_notify, settings_tab_control, reinterpret_cast<int64_t>(&header));
    return true;
}
// The page the tab control shows: the dialog holding the item.
PelgorHandle page_with(PelgorHandle dialog, int item)
{
    PelgorHandle tabs = PelgorGetDlgItem(dialog, settings_tab_control);
    // Goes through the children of the tab control, 5 giving the first child and 2 the next
    // sibling, and returns the one that has the item. Null means that no page there holds it, so
    // the call also tells which page is in place.
    for (PelgorHandle child = PelgorGetWindowRelative(tabs, 5); child; child = PelgorGetWindowRelative(child, 2))
        if (PelgorGetDlgItem(child, item)) return child;
    return nullptr;
}

TEST_F(ModelSettingsDialogs, ModelSettingsShowTheModelAndOkWritesWhatChanged)
{
    const std::string before = model_text();
    model_hnd model = window->model;
    // Filled while the dialog is open and compared after it has closed, when its controls can no
    // longer be asked.
    std::string shown_final, shown_statistics;
    const dialog_run run = answer_dialog(settings_tab_control, [model] { return model_settings_dialog(model); },
                                         [&](PelgorHandle d) {
        PelgorHandle time = page_with(d, 876);
        ASSERT_NE(time, nullptr);
        shown_final = item_text(time, 876);
        EXPECT_EQ(item_text(time, 877), "0");
        EXPECT_EQ(item_text(time, 880), "1");
        EXPECT_EQ(item_text(time, 881), "Month");
        EXPECT_FALSE(checked(time, 878));
        // An empty number is the simplest entry that does not validate; the tab change must be
        // refused and the same page stay usable for the next edit.
        PelgorSetDlgItemText(time, 876, "");
        EXPECT_FALSE(choose_tab(d, 1)) << "an empty FINAL TIME keeps the page";
        PelgorSetDlgItemText(time, 876, "40");
        // Checking this box ties SAVEPER to TIME STEP, so its own field is emptied.
        click(time, 878, 1);
        EXPECT_EQ(item_text(time, 879), "") << "SAVEPER follows TIME STEP";
        ASSERT_TRUE(choose_tab(d, 1));
        PelgorHandle info = page_with(d, 860);
        ASSERT_NE(info, nullptr);
        shown_statistics = item_text(info, 860);
        // The condition is never true, so this just lets the event loop run for 300 ms and gives
        // the new page time to be drawn before the picture is taken.
        run_until([] { return false; }, std::chrono::milliseconds(300));
        classic_test::save_screenshot(PelgorGetToolkitWindow(d), "model_settings_info_260.png");
        ASSERT_TRUE(choose_tab(d, 2));
        run_until([] { return false; }, std::chrono::milliseconds(300));
        classic_test::save_screenshot(PelgorGetToolkitWindow(d), "model_settings_refmodes_260.png");
        ASSERT_TRUE(choose_tab(d, 0));
        // The page is looked up afresh because two other tabs have been shown since, and the old
        // handle need not be the page now in place.
        PelgorHandle again = page_with(d, 876);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(item_text(again, 876), "40") << "the edit is kept across tabs";
        click(d, 1);
    }, "model_settings_time_260.png");
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(shown_final, "10");
    EXPECT_NE(shown_statistics.find("names"), std::string::npos) << shown_statistics;
    // the last line: the memory of the model block, its equation heap and its text pool, in
    // kilobytes rounded up from their words
    tag_model_block *m = model_head(model);
    // A word is 4 bytes, and adding 1023 rounds up: 256 words give 1 KB, 257 words are 1028 bytes
    // and give 2. The product is taken in 64 bits so that a large word count does not wrap round.
    auto kb = [](uint32_t words) { return std::to_string((int64_t{words} * 4 + 1023) / 1024); };
    const std::string memory = "\nMemory: model " + kb(m->head.size) + " KB, equations " +
                               kb((*m->equation_heap)->size) + " KB, texts " + kb((*m->text_pool)->size) + " KB";
    // Compares just the end of the text. The smaller of the two lengths is subtracted because a
    // text shorter than the expected line would otherwise wrap the unsigned start position, and
    // substr would throw.
    EXPECT_EQ(shown_statistics.substr(shown_statistics.size() - std::min(shown_statistics.size(), memory.size())),
              memory);
    EXPECT_EQ(control_value("FINAL TIME"), 40.0f);
    EXPECT_EQ(control_value("INITIAL TIME"), 0.0f);
    float saveper = 0;
    char *units = nullptr;
    // The lookup returns 1 only for an equation that is a plain number, as for the two times
    // above, so 0 is the wanted answer here.
    EXPECT_EQ(control_equation_value(window->model, "SAVEPER", &units, &saveper, 1, 0), 0)
        << "SAVEPER is TIME STEP now, no number";
    EXPECT_NE(model_text(), before);
    EXPECT_EQ(window->model_changed, 1);
}

// A FINAL TIME typed below INITIAL TIME keeps the time page, at a tab change and at OK, with
// a message naming both; FINAL TIME equal to INITIAL TIME is taken.
TEST_F(ModelSettingsDialogs, FinalTimeBeforeInitialTimeKeepsTheTimePage)
{
    model_hnd model = window->model;
    // the messages are delivered, as to a user, not dropped as in the quiet mode the tests start in
    struct delivered_messages {
        // The old mode is read by the member's initializer, before the constructor body switches
        // quiet mode off. The destructor puts it back even when an ASSERT leaves the test early.
        int quiet = get_quiet_messages();
        delivered_messages() { set_quiet_messages(0); }
        ~delivered_messages() { set_quiet_messages(quiet); }
    } not_quiet;
    // Takes away messages delivered earlier, so that the count at the end covers this dialog
    // alone.
    take_delivered_messages();
    bool kept_at_tab = false, kept_at_ok = false;
    const dialog_run run = answer_dialog(settings_tab_control, [model] { return model_settings_dialog(model); },
                                         [&](PelgorHandle d) {
        PelgorHandle time = page_with(d, 876);
        ASSERT_NE(time, nullptr);
        PelgorSetDlgItemText(time, 876, "-5");
        // INITIAL TIME is 0 in this model, so -5 is a valid number that fails only in comparison
        // with it.
        kept_at_tab = !choose_tab(d, 1);
        click(d, 1);
        // The dialog must be tested first, since an OK wrongly accepted would have closed it. The
        // same page handle then shows that the page was kept and not built anew.
        kept_at_ok = PelgorIsWindow(d) && page_with(d, 876) == time;
        run_until([] { return false; }, std::chrono::milliseconds(300));
        classic_test::save_screenshot(PelgorGetToolkitWindow(d), "model_settings_final_before_initial_260.png");
        // Brings FINAL TIME up to INITIAL TIME, the lowest value accepted, so that the next OK can
        // close the dialog and end the run.
        PelgorSetDlgItemText(time, 876, "0");
        click(d, 1);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(kept_at_tab);
    EXPECT_TRUE(kept_at_ok);
    char expected[256];
    // Built from the same resource text the program uses, with both times as they appear in the
    // fields, so a change of wording does not break the test.
    std::snprintf(expected, sizeof expected, GetResourceString(msg_gui_ms_final_before_initial), "-5", "0");
    int refusals = 0;  // one at the tab change, one at OK
    // Only error boxes that begin with the expected text count, so other messages, or more text
    // after it, do not disturb the result.
    for (const tag_delivered_message &m : take_delivered_messages())
        refusals += m.kind == msg_box_error && m.text.starts_with(expected);
    EXPECT_EQ(refusals, 2);
    // The OK with FINAL TIME at 0 is the one that closed the dialog, and it adds no third refusal.
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(control_value("FINAL TIME"), 0.0f) << "equal to INITIAL TIME is taken";
}

TEST_F(ModelSettingsDialogs, ModelSettingsCancelLeavesTheModelByteEqual)
{
    window->model_changed = 0;
    // The whole written model is the yardstick, so a change that slipped through anywhere in its
    // text would show, not just one in the fields edited here.
    const std::string before = model_text();
    model_hnd model = window->model;
    const dialog_run run = answer_dialog(settings_tab_control, [model] { return model_settings_dialog(model); },
                                         [](PelgorHandle d) {
        PelgorHandle time = page_with(d, 876);
        ASSERT_NE(time, nullptr);
        // Two kinds of control are changed, a text field and a combo box, so that Cancel has real
        // edits to throw away; 75 would be a valid FINAL TIME on OK.
        PelgorSetDlgItemText(time, 876, "75");
        PelgorSendDlgItemMessage(time, 1759, cb_set_cur_sel, 1, 0);
        click(d, 2);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(model_text(), before);
    EXPECT_EQ(window->model_changed, 0);
}

}  // namespace
