// The classic pick-one list, the selection-code combo box, dialog font fitting, the
// start-up show batch and the file-name prompt, on real toolkit windows under a private X
// server.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "gui/classic/shared/classic_choices.h"
#include "gui/classic/shared/classic_file_prompt.h"
#include "gui/classic/shared/classic_prompts.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/model_file_open.h"
#include "engine/files/prompt_names.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/paths.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;
using namespace std::chrono_literals;

namespace {

class ClassicChoices : public classic_test::MainFrameTest {};

// Runs step on each tick of a timer while the modal dialog with item `item` is open; step
// returns true once it has ended the dialog.
struct dialog_driver {
    wxTimer timer;
    dialog_driver(int item, std::function<bool(PelgorHandle, int)> step)
    {
        timer.Bind(wxEVT_TIMER, [item, step, ticks = 0](wxTimerEvent &) mutable {
            PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
            if (!dialog || !PelgorGetDlgItem(dialog, item)) return;
            if (step(dialog, ticks++)) ticks = 0;
        });
        timer.Start(50);
    }
};

std::string text_of(PelgorHandle dialog, int id)
{
    char buffer[256] = {};
    PelgorGetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

TEST_F(ClassicChoices, TheListGivesTheChosenItemAndCancelGivesNothing)
{
    const char *items[] = {"Births", "Deaths", "Population"};
    enum action { press_ok, press_cancel, double_click };
    struct row {
        int n;
        int selected;  // preselected
        int pick;      // chosen before the action, -1 none
        action act;
        int expected;
    } rows[] = {
        {1, 1, 2, press_ok, 2},
        {2, 1, -1, press_ok, 1},        // OK takes the preselected item
        {3, 0, 1, press_cancel, -1},
        {4, -1, 0, double_click, 0},
        {5, 7, -1, press_cancel, -1},   // a selection past the items selects nothing
    };
    for (const row &r : rows) {
        int shown_selection = -2, shown_count = 0;
        std::string title_shown;
        dialog_driver driver(list_item_list, [&](PelgorHandle dialog, int ticks) {
            if (ticks == 0) {
                title_shown = text_of(dialog, list_item_title);
                shown_count = static_cast<int>(PelgorSendDlgItemMessage(dialog, list_item_list, lb_get_count, 0, 0));
                shown_selection = static_cast<int>(PelgorSendDlgItemMessage(dialog, list_item_list, lb_get_cur_sel, 0, 0));
                if (r.pick >= 0)
                    PelgorSendDlgItemMessage(dialog, list_item_list, lb_set_cur_sel, static_cast<uint64_t>(r.pick), 0);
                return false;
            }
            if (ticks < 4) return false;
            if (r.n == 1) save_screenshot(PelgorGetToolkitWindow(dialog), "classic_list_dialog.png");
            uint64_t command = r.act == press_ok ? 1 : r.act == press_cancel ? 2 : (2u << 16) | list_item_list;
            SendMessageEmulation(dialog, wm_command, command, 0);
            return true;
        });
        int chosen = classic_list_dialog("Choose a variable", items, 3, r.selected);
        EXPECT_EQ(chosen, r.expected) << "row " << r.n;
        EXPECT_EQ(title_shown, "Choose a variable") << "row " << r.n;
        EXPECT_EQ(shown_count, 3) << "row " << r.n;
        EXPECT_EQ(shown_selection, r.selected >= 0 && r.selected < 3 ? r.selected : -1) << "row " << r.n;
    }
}

TEST_F(ClassicChoices, AWorkersListRunsOnTheMainThread)
{
    const char *items[] = {"one", "two"};
    dialog_driver driver(list_item_list, [](PelgorHandle dialog, int) {
        PelgorSendDlgItemMessage(dialog, list_item_list, lb_set_cur_sel, 1, 0);
        SendMessageEmulation(dialog, wm_command, 1, 0);
        return true;
    });
    std::atomic<int> chosen{-2};
    std::thread worker([&] { chosen = classic_list_dialog("From a worker", items, 2, -1); });
    bool finished = run_until([&] { return chosen.load() != -2; });
    if (!finished) PelgorCloseRequestSlots();
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(chosen.load(), 1);
}

TEST_F(ClassicChoices, SelectionCodesMapToTheirEntries)
{
    const int codes[] = {-1, 0, 1, 4, 5, 3};
    for (int entry = 0; entry < 6; entry++) {
        EXPECT_EQ(fill_code_choice(nullptr, codes[entry]), entry) << entry;
        EXPECT_EQ(read_code_choice(nullptr, entry), codes[entry]) << entry;
    }
    EXPECT_EQ(fill_code_choice(nullptr, 2), 0) << "a code not listed";
    EXPECT_EQ(read_code_choice(nullptr, 6), -1);
    EXPECT_EQ(read_code_choice(nullptr, -1), -1);

    PelgorHandle combo = PelgorCreateWindowEx(main_frame, "ComboBox", 0x50000003, "", code_choice_item, 10, 10, 200, 120);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(fill_code_choice(main_frame, 3), 5);
    EXPECT_EQ(PelgorSendDlgItemMessage(main_frame, code_choice_item, cb_get_count, 0, 0), 6);
    EXPECT_EQ(PelgorSendDlgItemMessage(main_frame, code_choice_item, cb_get_cur_sel, 0, 0), 5);
    EXPECT_EQ(read_code_choice(main_frame, 0), 3) << "the dialog's selection, not the index, counts";
    EXPECT_EQ(fill_code_choice(main_frame, 1), 2) << "filled again, not added to";
    EXPECT_EQ(PelgorSendDlgItemMessage(main_frame, code_choice_item, cb_get_count, 0, 0), 6);
    EXPECT_EQ(read_code_choice(main_frame, 0), 1);
    PelgorDestroyWindow(combo);
}

// What one fitted dialog looked like.
struct fit_result {
    PelgorRect before{}, after{};
    PelgorRect field_before{}, field_after{};
    PelgorHandle font = nullptr;
    int64_t ended = -99;
};
int fit_mode = 0;
fit_result fitted;
bool fit_screenshot = false;

int64_t fitting_procedure(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        PelgorSetDlgItemText(dialog, prompt_item_title, "A title line that is long enough to need the room");
        PelgorGetWindowRect(dialog, &fitted.before);
        PelgorGetWindowRect(PelgorGetDlgItem(dialog, prompt_item_text), &fitted.field_before);
        fitted.font = fit_dialog_to_font(dialog, fit_mode);
        PelgorGetWindowRect(dialog, &fitted.after);
        PelgorGetWindowRect(PelgorGetDlgItem(dialog, prompt_item_text), &fitted.field_after);
        return 1;
    }
    if (message == wm_command && (wparam & 0xFFFF) == 1) {
        PelgorEndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

fit_result fit_once(int mode)
{
    fit_mode = mode;
    fitted = fit_result{};
    dialog_driver driver(prompt_item_text, [](PelgorHandle dialog, int ticks) {
        if (ticks < 4) return false;
        if (fit_screenshot) save_screenshot(PelgorGetToolkitWindow(dialog), "fitted_dialog.png");
        SendMessageEmulation(dialog, wm_command, 1, 0);
        return true;
    });
    fitted.ended = PelgorDialogBox(prompt_template_one, nullptr, fitting_procedure, 0);
    return fitted;
}

int64_t width(const PelgorRect &r) { return r.right - r.left; }
int64_t height(const PelgorRect &r) { return r.bottom - r.top; }

TEST_F(ClassicChoices, DialogsTakeTheDialogFontAndGrowWithIt)
{
    yfont saved[3] = {dialog_font_records[0], dialog_font_records[1], dialog_font_records[2]};
    // no dialog font: size and font stay, the result is 0
    fit_result plain = fit_once(0);
    EXPECT_EQ(plain.font, nullptr);
    EXPECT_EQ(width(plain.after), width(plain.before));
    EXPECT_EQ(height(plain.after), height(plain.before));

    // a large dialog font: the dialog and its field grow by the ratio of the character sizes
    dialog_font_records[dialog_font_standard] = yfont{-1, 16, 0, "Pelgor Sans"};
    discard_dialog_font(dialog_font_standard);
    fit_screenshot = true;
    fit_result big = fit_once(0);
    fit_screenshot = false;
    ASSERT_NE(big.font, nullptr);
    EXPECT_EQ(big.ended, 1);
    EXPECT_GT(width(big.after), width(big.before) * 3 / 2) << "16 points against the toolkit's normal font";
    EXPECT_GT(height(big.after), height(big.before) * 4 / 3);
    EXPECT_GT(width(big.field_after), width(big.field_before) * 3 / 2);
    EXPECT_GT(big.field_after.left - big.after.left, big.field_before.left - big.before.left)
        << "the field moves with the scale";

    // modes -1 to -3: the controls are scaled, the dialog keeps its size
    fit_result kept = fit_once(-1);
    ASSERT_NE(kept.font, nullptr);
    EXPECT_EQ(width(kept.after), width(kept.before));
    EXPECT_GT(width(kept.field_after), width(kept.field_before) * 3 / 2);

    // a screen too small even for the fallback font: the dialog ends with 0
    set_dialog_screen_size(120, 60);
    fit_result none = fit_once(0);
    set_dialog_screen_size(0, 0);
    EXPECT_EQ(none.font, nullptr);
    EXPECT_EQ(none.ended, 0);

    for (int i = 0; i < 3; i++) {
        dialog_font_records[i] = saved[i];
        discard_dialog_font(i);
    }
}

TEST_F(ClassicChoices, ADialogOpenedNearTheFramesCornerStaysInsideTheFrame)
{
    PelgorRect frame{};
    PelgorGetWindowRect(main_frame, &frame);
    remember_dialog_point(static_cast<int32_t>(frame.right - 3), static_cast<int32_t>(frame.bottom - 3));
    fit_result placed = fit_once(0);
    EXPECT_EQ(placed.after.right, frame.right);
    EXPECT_EQ(placed.after.bottom, frame.bottom);
    // the point is used once
    fit_result next = fit_once(0);
    EXPECT_NE(next.after.right, frame.right);
}

TEST_F(ClassicChoices, WindowsShownDuringStartUpAppearAtTheFlushInCallOrder)
{
    PelgorHandle a = PelgorCreateWindow(0, "classic_test_main", "a", 0, 10, 10, 100, 80, nullptr, 0, nullptr, nullptr);
    PelgorHandle b = PelgorCreateWindow(0, "classic_test_main", "b", 0, 30, 30, 100, 80, nullptr, 0, nullptr, nullptr);
    PelgorHandle wip = PelgorCreateWindow(0, "classic_test_main", "wip", 0, 50, 50, 100, 80, nullptr, 0, nullptr, nullptr);
    ASSERT_TRUE(a && b && wip);
    open_show_batch();
    show_batch_exempt(wip);
    EXPECT_EQ(show_window_deferred(a, 5), show_batch_queued);
    EXPECT_EQ(show_window_deferred(b, 5), show_batch_queued);
    EXPECT_EQ(show_window_deferred(a, 0), show_batch_queued);
    EXPECT_NE(show_window_deferred(wip, 5), show_batch_queued) << "the work-in-progress window shows at once";
    EXPECT_TRUE(PelgorIsWindowVisible(wip));
    EXPECT_FALSE(PelgorIsWindowVisible(a));
    EXPECT_FALSE(PelgorIsWindowVisible(b));
    EXPECT_EQ(show_window_deferred(nullptr, show_batch_flush), 3);
    EXPECT_FALSE(show_batch_open());
    EXPECT_FALSE(PelgorIsWindowVisible(a)) << "shown, then hidden, in call order";
    EXPECT_TRUE(PelgorIsWindowVisible(b));

    // after the batch a worker's call runs on the main thread at once
    std::atomic<int64_t> result{-1};
    std::thread worker([&] { result = show_window_deferred(a, 5); });
    bool finished = run_until([&] { return result.load() != -1; });
    if (!finished) PelgorCloseRequestSlots();
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_NE(result.load(), show_batch_queued);
    EXPECT_TRUE(PelgorIsWindowVisible(a));
    show_batch_exempt(nullptr);
    for (PelgorHandle w : {a, b, wip}) PelgorDestroyWindow(w);
}

// Answers every file dialog as a user would: once it is shown, the test's path is put in
// and the dialog accepted (cancelled with no path); records what the dialog offered. The
// dialog is the desktop's own, so its answer is given through the desktop kit's dialog
// response, looked up at run time.
class file_dialog_answer : public wxModalDialogHook {
public:
    std::string answer;
    wxString offered_directory, offered_name, offered_wildcard;
    int shown = 0;
    std::function<void()> while_shown;  // run once, when the dialog first ticks

    file_dialog_answer()
    {
        respond = reinterpret_cast<void (*)(void *, int)>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
            if (!dialog || !dialog->IsShown()) return;
            if (++ticks == 1 && while_shown) while_shown();
            // the desktop's dialog takes a moment to list its folder, and a path put in
            // before the listing ends is not selected (nothing to accept): the path goes in
            // again before each answer, until the dialog has gone; one that is still there
            // after ten seconds is cancelled, so that the test fails instead of waiting
            if (ticks % 4 == 3 && !answer.empty()) dialog->SetPath(wxString::FromUTF8(answer));
            const bool give_up = ticks > 200;
            if (((ticks >= 6 && ticks % 4 == 2) || give_up) && respond)
                respond(dialog->GetHandle(), answer.empty() || give_up ? response_cancel : response_accept);
        });
        timer.Start(50);
    }

protected:
    int Enter(wxDialog *entered) override
    {
        auto *files = dynamic_cast<wxFileDialog *>(entered);
        if (!files) return wxID_NONE;
        shown++;
        offered_directory = files->GetDirectory();
        offered_name = files->GetFilename();
        offered_wildcard = files->GetWildcard();
        dialog = files;
        ticks = 0;
        return wxID_NONE;
    }
    void Exit(wxDialog *) override { dialog = nullptr; }

private:
    static constexpr int response_accept = -3, response_cancel = -6;
    void (*respond)(void *, int) = nullptr;
    wxFileDialog *dialog = nullptr;
    int ticks = 0;
    wxTimer timer;
};

TEST_F(ClassicChoices, FileNamesAreCompletedAndMadeRelativeToTheModelFolder)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::path(getenv("PELGOR_TEST_WORK_DIR") ? getenv("PELGOR_TEST_WORK_DIR") : "/tmp") / "prompt_models";
    fs::create_directories(folder);
    std::string model_folder = folder.string() + "/";
    char saved_directory[4096];
    ASSERT_NE(getcwd(saved_directory, sizeof saved_directory), nullptr);
    uint32_t saved_model_folder = session_preferences().model_folder;
    session_engine_strings();
    ASSERT_EQ(set_model_directory(model_folder.c_str(), 0, session_preferences()), 1);
    file_dialog_answer hook;
    hook.Register();

    // saving without masks with the default extension ydf: a typed run1 becomes run1.ydf,
    // relative to the model folder
    hook.answer = model_folder + "run1";
    char *name = classic_prompt_file_name(main_frame, "Save the run", nullptr, prompt_save_plain, 0, 0, 0, 0, nullptr, "ydf");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "run1.ydf");
    EXPECT_TRUE(fs::equivalent(std::string(hook.offered_directory.utf8_str()), folder)) << "starts in the model folder";

    // a mask with bits 2 and 33, the second preselected: offered first
    fs::path elsewhere = folder.parent_path() / "prompt_elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream((elsewhere / "out.mdl").string()) << "{UTF-8}\n";
    std::ofstream((folder / "m.mdl").string()) << "{UTF-8}\n";
    hook.answer = (elsewhere / "out.mdl").string();
    name = classic_prompt_file_name(main_frame, "Open", nullptr, prompt_open, 1 << 2, 1 << 1, 0, 2, nullptr, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), hook.answer) << "a file elsewhere keeps its full path";
    tag_prompt_filters filters = build_prompt_filters(1 << 2, 1 << 1, 0, 2, nullptr);
    ASSERT_EQ(filters.patterns.size(), 2u);
    EXPECT_NE(hook.offered_wildcard.Find(wxString::FromUTF8(filters.patterns[1])), wxNOT_FOUND);
    EXPECT_LT(hook.offered_wildcard.Find(wxString::FromUTF8(filters.patterns[1])),
              hook.offered_wildcard.Find(wxString::FromUTF8(filters.patterns[0])))
        << "the preselected filter is offered first";

    // the default path gives the folder, the name and the extension
    fs::create_directories(folder / "sub");
    hook.answer = (folder / "sub" / "data").string();
    name = classic_prompt_file_name(main_frame, "Save", (folder / "sub" / "start.tab").c_str(), prompt_save_plain, 0, 0,
                                    0, 0, nullptr, "ydf");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), (folder / "sub" / "data.tab").string());
    EXPECT_EQ(hook.offered_name, wxS("start"));

    // Cancel gives nothing; a worker's prompt runs on the main thread
    hook.answer.clear();
    EXPECT_EQ(classic_prompt_file_name(main_frame, "Open", nullptr, prompt_open, 2, 0, 0, 0, nullptr, nullptr), nullptr);
    hook.answer = model_folder + "m.mdl";
    std::atomic<bool> done{false};
    std::string from_worker;
    std::thread worker([&] {
        char *text = classic_prompt_file_name_entry("Open", nullptr, prompt_open, 2, 0, 0, 0, 0, nullptr);
        from_worker = text ? text : "(null)";
        done = true;
    });
    bool finished = run_until([&] { return done.load(); });
    if (!finished) PelgorCloseRequestSlots();
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(from_worker, "m.mdl");
    hook.Unregister();
    set_preference(&tag_engine_preferences::model_folder, saved_model_folder);
    ASSERT_EQ(chdir(saved_directory), 0);
}

// The window that had the focus before a file dialog gets it back afterwards, unless it was
// closed, before the dialog (the toolkit deletes a closed window once idle, which the
// dialog's own loop is) or while it was open: then the program goes on without it.
TEST_F(ClassicChoices, AFileDialogGivesTheFocusBackOnlyToAWindowThatIsStillThere)
{
    enum closed { never, before_the_dialog, while_open };
    const struct row {
        int n;
        closed when;
    } rows[] = {{1, never}, {2, before_the_dialog}, {3, while_open}};
    file_dialog_answer hook;
    hook.Register();
    for (const row &r : rows) {
        PelgorHandle window =
            PelgorCreateWindow(0, "classic_test_main", "focused", 0x10000000, 40, 40, 200, 120, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        wxWindow *toolkit = PelgorGetToolkitWindow(window);
        toolkit->SetFocus();
        ASSERT_TRUE(run_until([&] { return wxWindow::FindFocus() == toolkit; })) << "row " << r.n;
        if (r.when == before_the_dialog) PelgorDestroyWindow(window);
        bool seen = false;
        hook.while_shown = [&] {
            seen = true;
            if (r.when == while_open) PelgorDestroyWindow(window);
        };
        hook.answer.clear();
        EXPECT_EQ(classic_prompt_file_name(main_frame, "Open", nullptr, prompt_open, 2, 0, 0, 0, nullptr, nullptr), nullptr)
            << "row " << r.n;
        EXPECT_TRUE(seen) << "row " << r.n;
        if (r.when == never) {
            EXPECT_TRUE(run_until([&] { return wxWindow::FindFocus() == toolkit; })) << "row " << r.n;
            PelgorDestroyWindow(window);
        }
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    }
}

}  // namespace
