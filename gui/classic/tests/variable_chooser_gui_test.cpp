// The classic variable chooser on real toolkit windows under a private X server over a
// fixture model: what its list holds for each category and filter, a filter that keeps the
// dialog open and is offered again, completion of a typed start, the information line,
// groups, OK and Cancel, and a strict category.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/equations/variable_chooser.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/session/session.h"

using namespace winemu;
using namespace winemu_test;
namespace fs = std::filesystem;

namespace {

enum : int { item_info = 1715, item_as_typed = 1716, item_list = 1717, item_name = 1718, item_category = 1722 };
using Names = std::vector<std::string>;

int answer_box(const char *, const char *, int) { return 1; }

std::string item_text(PelgorHandle dialog, int item)
{
    char text[512] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}
void click(PelgorHandle dialog, int item) { SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item), 0); }
// What typing into the name box does: the text, and the change notice the box sends.
void type(PelgorHandle dialog, const char *text)
{
    PelgorSetDlgItemText(dialog, item_name, text);
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item_name) | (768u << 16), 0);
}
void choose_category(PelgorHandle dialog, int row)
{
    PelgorSendDlgItemMessage(dialog, item_category, cb_set_cur_sel, static_cast<uint64_t>(row), 0);
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item_category) | (1u << 16), 0);
}
Names listed(PelgorHandle dialog)
{
    Names names;
    PelgorHandle list = PelgorGetDlgItem(dialog, item_list);
    const int64_t n = SendMessageEmulation(list, lb_get_count, 0, 0);
    for (int64_t i = 0; i < n; i++) {
        char text[256] = "";
        PelgorListBoxGetText(list, static_cast<int32_t>(i), text, sizeof text);
        names.emplace_back(text);
    }
    return names;
}
int64_t selected(PelgorHandle dialog) { return PelgorSendDlgItemMessage(dialog, item_list, lb_get_cur_sel, 0, 0); }

// Opens the chooser while a timer acts on it once it is drawn; a chooser still open
// afterwards is cancelled. The chooser's answer ("(null)" when cancelled) and whether act
// saw it.
struct chooser_run {
    std::string answer;
    bool seen = false;
};
chooser_run run_chooser(int type, const char *filter, const char *initial, const std::function<void(PelgorHandle)> &act,
                        const char *screenshot = nullptr)
{
    chooser_run run;
    wxTimer driver;
    int ticks = 0;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        PelgorHandle dialog = PelgorModalDialog;
        if (!dialog || run.seen || !PelgorGetDlgItem(dialog, item_list)) return;
        if (++ticks < 6) return;  // drawn before a screenshot is taken
        run.seen = true;
        if (screenshot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), screenshot);
        act(dialog);
        if (PelgorModalDialog == dialog) click(dialog, 2);
    });
    driver.Start(50);
    const char *answer = classic_variable_chooser(0, "Pick one", filter, type, 0, 0, initial);
    driver.Stop();
    run.answer = answer ? answer : "(null)";
    return run;
}

class VariableChooser : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_chooser_");
        classic_window_rec *record =
            classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_chooser.mdl", "chooser.mdl");
        ASSERT_NE(record, nullptr);
        session_use_model(model_window_state(record)->model);
        // the chooser remembers its category and filter from one opening to the next
        run_chooser(0, nullptr, nullptr, [](PelgorHandle dialog) {
            choose_category(dialog, 0);
            type(dialog, "*");
            click(dialog, 1);
        });
    }
    void TearDown() override { classic_test::close_model_windows(folder); }

    static tag_gui_services saved_services;
    fs::path folder;
};
tag_gui_services VariableChooser::saved_services;

TEST_F(VariableChooser, TheListHoldsTheCategoryOrTheFilterAsked)
{
    const Names constants = {"birth rate", "FINAL TIME", "INITIAL TIME", "lifetime", "SAVEPER", "TIME STEP"};
    struct row {
        int n;
        int type;            // asked for by the caller
        const char *typed;   // then typed and accepted (null: nothing)
        int category;        // or then chosen in the combo (-1: none)
        Names names;         // sorted
    } rows[] = {
        {1, LEVEL, nullptr, -1, {"Stock"}},
        {2, AUXILIARY, nullptr, -1, {"births", "crowding", "deaths"}},
        {3, CONSTANT, nullptr, -1, constants},
        {4, -CONSTANT, nullptr, -1, constants},
        {5, LOOKUP, nullptr, -1, {"effect of crowding"}},
        {6, GROUP, nullptr, -1, {".chooser", ".Control", ".Growth"}},
        {7, 0, "b*", -1, {"birth rate", "births"}},
        {8, 0, "*ing", -1, {"crowding", "effect of crowding"}},
        {9, 0, "B?RTH*", -1, {"birth rate", "births"}},
        {10, 0, "zz*", -1, {}},
        {11, 0, nullptr, 1, {"Stock"}},
        {12, LEVEL, "*th*", -1, {"birth rate", "births", "deaths"}},  // a filter leaves the category
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        Names got;
        std::string box;
        const chooser_run run = run_chooser(r.type, nullptr, nullptr, [&](PelgorHandle dialog) {
            if (r.typed) {
                type(dialog, r.typed);
                click(dialog, 1);
                ASSERT_EQ(PelgorModalDialog, dialog) << "a filter keeps the chooser open";
            }
            if (r.category >= 0) choose_category(dialog, r.category);
            got = listed(dialog);
            box = item_text(dialog, item_name);
        });
        ASSERT_TRUE(run.seen);
        EXPECT_EQ(run.answer, "(null)");
        std::sort(got.begin(), got.end());
        Names expected = r.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        if (r.category >= 0) {
            EXPECT_EQ(box, "*");
        }
    }
}

TEST_F(VariableChooser, OkReturnsTheNameCancelReturnsNothing)
{
    struct row {
        int n;
        const char *typed;
        int button;
        const char *answer;
    } rows[] = {
        {1, "lifetime", 1, "lifetime"},
        {2, "LIFE", 1, "lifetime"},       // the start of the name the typing selected
        {3, "lif", item_as_typed, "lif"},  // as typed, never completed
        {4, "lifetime", 2, "(null)"},
        {5, "no such", 1, "no such"},      // not listed: the text as it is
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        int64_t at = -1;
        const chooser_run run = run_chooser(0, "*", nullptr, [&](PelgorHandle dialog) {
            PelgorWindowRecord *list = PelgorWindowOf(PelgorGetDlgItem(dialog, item_list));
            EXPECT_TRUE(list && list->toolkit_window && list->toolkit_window->IsEnabled());
            type(dialog, r.typed);
            at = selected(dialog);
            click(dialog, r.button);
        }, r.n == 1 ? "variable_chooser.png" : nullptr);
        ASSERT_TRUE(run.seen);
        EXPECT_EQ(run.answer, r.answer);
        if (r.n == 2) {
            EXPECT_GE(at, 0) << "typing selects the first name that starts with the text";
        }
    }
}

TEST_F(VariableChooser, AFilterIsOfferedAgainAtTheNextOpening)
{
    run_chooser(0, nullptr, nullptr, [](PelgorHandle dialog) {
        type(dialog, "d*");
        click(dialog, 1);
    });
    std::string box;
    Names got;
    run_chooser(0, nullptr, nullptr, [&](PelgorHandle dialog) {
        box = item_text(dialog, item_name);
        got = listed(dialog);
    });
    EXPECT_EQ(box, "d*");
    EXPECT_EQ(got, (Names{"deaths"}));
    // a filter given by the caller is for that opening only
    run_chooser(0, "l*", nullptr, [&](PelgorHandle dialog) { box = item_text(dialog, item_name); });
    EXPECT_EQ(box, "l*");
    run_chooser(0, nullptr, nullptr, [&](PelgorHandle dialog) { box = item_text(dialog, item_name); });
    EXPECT_EQ(box, "d*");
}

TEST_F(VariableChooser, AnInitialNameShowsItsUnitsAndAListedNameItsOwn)
{
    std::string first, after;
    run_chooser(0, "*", "Stock", [&](PelgorHandle dialog) {
        first = item_text(dialog, item_info);
        EXPECT_EQ(item_text(dialog, item_name), "Stock");
        const Names names = listed(dialog);
        const auto at = std::find(names.begin(), names.end(), "lifetime") - names.begin();
        PelgorSendDlgItemMessage(dialog, item_list, lb_set_cur_sel, static_cast<uint64_t>(at), 0);
        SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item_list) | (1u << 16), 0);
        EXPECT_EQ(item_text(dialog, item_name), "lifetime");
        after = item_text(dialog, item_info);
    });
    const std::string units = GetResourceString(msg_document_units);
    EXPECT_EQ(first, units + "Person");
    EXPECT_EQ(after.rfind(units + "Person", 0), 0u) << after;
}

TEST_F(VariableChooser, GroupsListTheirMembersOrAreTakenAsTyped)
{
    // the group category chosen in the combo: a group's name lists its members
    Names members;
    const chooser_run open = run_chooser(0, nullptr, nullptr, [&](PelgorHandle dialog) {
        choose_category(dialog, 7);
        type(dialog, ".Growth");
        click(dialog, 1);
        ASSERT_EQ(PelgorModalDialog, dialog);
        members = listed(dialog);
        type(dialog, "Stock");  // no group: a message, and the chooser stays
        click(dialog, 1);
        EXPECT_EQ(PelgorModalDialog, dialog);
    });
    EXPECT_EQ(open.answer, "(null)");
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (Names{"Stock", "birth rate", "births", "crowding", "deaths", "effect of crowding", "lifetime"}));
    // a caller asking for a group fixes the category: the name comes back as typed
    bool combo_enabled = true;
    const chooser_run fixed = run_chooser(GROUP, nullptr, nullptr, [&](PelgorHandle dialog) {
        PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, item_category));
        combo_enabled = w && w->toolkit_window && w->toolkit_window->IsEnabled();
        type(dialog, ".growth");
        click(dialog, 1);
    });
    EXPECT_FALSE(combo_enabled);
    EXPECT_EQ(fixed.answer, ".growth") << "as typed";
}

// The constant category also lists the unchangeable constants, unless the caller asked
// for exactly that type (a negative type).
TEST_F(VariableChooser, AStrictCategoryListsExactlyItsType)
{
    classic_window_rec *regions =
        classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_regions.mdl", "regions.mdl");
    ASSERT_NE(regions, nullptr);
    session_use_model(model_window_state(regions)->model);
    const Names control = {"FINAL TIME", "INITIAL TIME", "SAVEPER", "TIME STEP"};
    struct row {
        int n, type;
        Names names;  // besides the control constants
    } const rows[] = {{1, CONSTANT, {"price", "sales", "share"}}, {2, -CONSTANT, {"sales", "share"}},
                      {3, CONSTANT, {"price", "sales", "share"}}};
    for (const row &r : rows) {
        Names got;
        run_chooser(r.type, nullptr, nullptr, [&](PelgorHandle dialog) {
            got = listed(dialog);
            if (r.n == 2) {  // the category stays strict when chosen again in the combo
                choose_category(dialog, static_cast<int>(PelgorSendDlgItemMessage(dialog, item_category, cb_get_cur_sel, 0, 0)));
                EXPECT_EQ(listed(dialog), got);
            }
        });
        Names expected = control;
        expected.insert(expected.end(), r.names.begin(), r.names.end());
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << "row " << r.n;
    }
}

TEST_F(VariableChooser, ThePageMakesTheChosenNameTheWorkbenchVariableAndStaysOpen)
{
    model_hnd model = session_model();
    PelgorHandle page = PelgorCreateDialogFromTemplate(0, variable_chooser_page_template, classic_main_window(),
                                                       variable_chooser_page_proc, 0, nullptr);
    ASSERT_NE(page, nullptr);
    SendMessageEmulation(page, wm_init_dialog, 0, 0);  // as the panel hosting it starts it
    ASSERT_EQ(PelgorGetDlgItem(page, 1), nullptr) << "the page has no OK";
    EXPECT_TRUE(run_until([&] { return item_text(page, item_name) == "*"; })) << "the page starts with every variable";
    const Names all = listed(page);
    EXPECT_NE(std::find(all.begin(), all.end(), "births"), all.end());
    const auto workbench = [model] { return model_workbench(model) ? model_workbench(model)->sym_off : 0u; };
    std::string births = "births";
    const uint32_t births_sym = find_symbol(model, births.data(), 0);

    // a click on a listed name accepts it at once
    const auto at = std::find(all.begin(), all.end(), "births") - all.begin();
    PelgorSendDlgItemMessage(page, item_list, lb_set_cur_sel, static_cast<uint64_t>(at), 0);
    SendMessageEmulation(page, wm_command, static_cast<uint64_t>(item_list) | (1u << 16), 0);
    EXPECT_TRUE(run_until([&] { return workbench() == births_sym; })) << "births is not the workbench variable";
    EXPECT_EQ(item_text(page, item_name), "births");

    // a filter refills the list; the page stays
    type(page, "d*");
    click(page, 1719);
    EXPECT_EQ(listed(page), (Names{"deaths"}));
    click(page, 2);
    EXPECT_NE(PelgorWindowOf(page), nullptr) << "Cancel does not close the page";

    // a refresh asked for from outside fills the list again with the typed filter
    PelgorSendDlgItemMessage(page, item_list, lb_reset_content, 0, 0);
    refresh_variable_chooser_page();
    EXPECT_TRUE(run_until([&] { return listed(page) == Names{"deaths"}; }));
    PelgorDestroyWindow(page);
    run_until([] { return !wxTheApp->HasPendingEvents(); }, std::chrono::milliseconds(200));
}

}  // namespace
