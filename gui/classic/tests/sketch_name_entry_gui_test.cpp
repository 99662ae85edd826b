// The classic sketch's in-place edit box on a real model window under a private X server:
// Return makes a new variable with its word or renames one everywhere it is used, Escape
// drops what was typed, losing the focus keeps it, refused names keep the box open with
// their message; the value box stores numbers only; and the arrow keys move or grow the
// selection as one undo step.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gui/classic/shared/classic_choices.h"
#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_name_editor.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_window_services.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "gui/classic/main/tool_palette.h"
#include "engine/files/files_services.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Objects of the two-stock fixture's first view.
constexpr int tank_word = 1, transfer_word = 4, fraction_word = 12, inflow_rate_word = 15;
// Positions in the tool palette as select_palette_tool takes them, not tool numbers.
constexpr int variable_entry = 2, box_entry = 3, move_entry = 1, lock_entry = 0;

std::vector<std::string> boxes;  // the texts of the message boxes shown
// Keeps one entry for each box shown, an empty one for a null text, so boxes.size() is the number
// of messages since the last clear().
int answer_box(const char *text, const char *, int)
{
    boxes.emplace_back(text ? text : "");
    return 1;
}

// Answers the modal variable list once it is open: picks the entry named (none: Cancel).
struct list_answer {
    // The timer lives as long as the list_answer. A test makes one just before the call that
    // blocks in the dialog and ends its scope after it; destroying the wxTimer stops it, so it
    // can't answer a later dialog.
    wxTimer timer;
    explicit list_answer(std::string name)
    {
        // The name is captured by copy, because the constructor's parameter is gone by the time
        // the first tick comes.
        timer.Bind(wxEVT_TIMER, [name](wxTimerEvent &) {
            PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
            // A tick that comes before the dialog and its list are there does nothing; the timer
            // repeats, so a later tick tries again.
            if (!dialog || !PelgorGetDlgItem(dialog, list_item_list)) return;
            if (name.empty()) {
                SendMessageEmulation(dialog, wm_command, 2, 0);
                return;
            }
            // A start index of -1 makes the search begin at the top of the list. The index found
            // is what the next message selects.
            int64_t at = PelgorSendDlgItemMessage(dialog, list_item_list, lb_find_string, static_cast<uint64_t>(-1),
                                                  reinterpret_cast<int64_t>(name.c_str()));
            PelgorSendDlgItemMessage(dialog, list_item_list, lb_set_cur_sel, static_cast<uint64_t>(at), 0);
            SendMessageEmulation(dialog, wm_command, 1, 0);
        });
        // Started without the one-shot flag, so it fires every 50 ms, also inside the dialog's own
        // event loop.
        timer.Start(50);
    }
};

// Reads in binary mode, so two saves are compared byte for byte. A file that can't be opened gives
// an empty string.
std::string read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test works on a model window of its own, opened on a copy of the fixture, so saving and
// renaming leave the fixture itself alone. The toolkit and the message hook are set up once for
// the suite. The helpers bring text and keys to the edit box or the sketch, and the tests then
// read the symbol table, the view's records, the undo kind or the saved file.
class SketchNameEntry : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, nullptr, 1100, 800);
        // Put in place after start_model_windows has been given saved_services to fill;
        // TearDownTestSuite hands the same struct back to end_model_windows.
        gui_services.message_box = answer_box;
    }
    static void TearDownTestSuite()
    {
        classic_test::end_model_windows(saved_services);
    }
    void SetUp() override
    {
        boxes.clear();
        set_quiet_messages(0);  // message boxes reach the answering hook
        // The process id and the test's name keep runs side by side, and the tests of one run, out
        // of each other's folders.
        folder = fs::temp_directory_path() / ("classic_names_" + std::to_string(getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        fs::path path = folder / "two_stocks.mdl";
        fs::copy_file(fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl", path);
        EXPECT_EQ(open_model_in_worker(1, -1, path.c_str()), 1);
        // Waits for both conditions: a window may be listed while the job that opens the model is
        // still running, and a test must not touch the model before that job has ended.
        EXPECT_TRUE(run_until([] { return !classic_model_windows().empty() && !engine_job_running(); }));
        // An ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(classic_model_windows().empty());
        record = classic_model_windows().front();
        s = model_window_state(record);
        // The condition is never true, so this just runs the event loop for 200 ms and lets the
        // new window settle.
        run_until([] { return false; }, 200ms);
    }
    void TearDown() override
    {
        classic_test::close_model_windows(folder);
        // Puts back the quiet setting that SetUp turned off, so it holds for one test only.
        set_quiet_messages(1);
    }

    // Looked up on each call. Tests likewise fetch edit.view again after an undo or a nudge
    // instead of keeping the old pointer.
    tag_sketch_window *sketch() { return model_window_sketch(record); }
    model_hnd model() { return sketch()->model; }
    PelgorHandle box() { return static_cast<PelgorHandle>(s->edit_box); }
    // Null when the toolkit window is no text control. type, press_in_box and lose_focus use the
    // result directly, so the box's control must exist before they are called.
    wxTextCtrl *box_control() { return dynamic_cast<wxTextCtrl *>(PelgorWindowOf(box())->toolkit_window); }
    // Open means both that the box holds its font and that its window is visible. The handle alone
    // says nothing, as the window can exist while hidden.
    bool box_open() { return s->edit_font != nullptr && PelgorIsWindowVisible(box()); }
    uint32_t symbol(const char *name)
    {
        // find_symbol takes a writable buffer, hence the copy. It gives 0 for a name the model
        // doesn't have, which the tests use to show that a name is gone.
        std::string copy = name;
        return find_symbol(model(), copy.data(), 0);
    }
    // The count taken before an addition is the index of the object added; the tests rely on this
    // to find a new word.
    int objects() { return view_record(sketch()->edit.view)->object_count; }

    // What the user types replaces the box's text; keys reach the box through its control.
    void type(const char *text) { box_control()->ChangeValue(wxString::FromUTF8(text)); }
    // Hands the event straight to the target's handlers, so neither the X focus nor a real
    // keyboard is needed. The effect may come through posted messages, so it then runs the loop
    // until none is waiting, giving up after a second without failing the test.
    void press(wxWindow *target, int code, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetShiftDown(shift);
        event.SetEventObject(target);
        target->ProcessWindowEvent(event);
        run_until([] { return PelgorPostedMessageCount() == 0; }, 1000ms);
    }
    void press_in_box(int code) { press(box_control(), code); }
    // Sends only the event; the toolkit's real focus stays where it is. Unlike press it doesn't
    // run the event loop, so the box must have dealt with the loss by the time this returns.
    void lose_focus()
    {
        wxFocusEvent event(wxEVT_KILL_FOCUS);
        event.SetEventObject(box_control());
        box_control()->ProcessWindowEvent(event);
    }
    // Passes the key to the sketch child through PelgorKeyEvent rather than through a toolkit
    // control. The shift flag is set in the event alone; a test that needs the key to read as held
    // must hold it on the X server too.
    void press_on_sketch(int code, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetShiftDown(shift);
        PelgorKeyEvent(static_cast<PelgorHandle>(s->sketch_child), event, 0);
        run_until([] { return PelgorPostedMessageCount() == 0; }, 1000ms);
    }
    // Saves over the test's own copy of the model and reads that file back, so the result is what
    // the writer makes of the model at this moment.
    std::string saved_text()
    {
        EXPECT_EQ(save_model_window(record, 0), 1);
        return read_text(folder / "two_stocks.mdl");
    }
    void screenshot(const std::string &name) { classic_test::screenshot_screen(name); }

    // record and s belong to the open model window. SetUp sets them for each test, and they are
    // good only until TearDown closes the window.
    classic_window_rec *record = nullptr;
    tag_sketch_state *s = nullptr;
    fs::path folder;
    // Static because the suite's setup and teardown are static and run outside any one test.
    static tag_gui_services saved_services;
};

tag_gui_services SketchNameEntry::saved_services;

TEST_F(SketchNameEntry, ReturnMakesANewVariableWithItsWordAndOneUndoStep)
{
    // typed goes into the box and name is the symbol expected from it: underscores become blanks
    // and blanks at the ends are dropped, so "growth_rate" gives "growth rate" and "  Stock of
    // Goods " gives "Stock of Goods".
    struct row {
        int n;
        int palette;
        const char *typed, *name;
        int type, shape;
    } rows[] = {
        {1, variable_entry, "growth_rate", "growth rate", 23, 8},
        {2, box_entry, "  Stock of Goods ", "Stock of Goods", 8, 3},
    };
    for (const row &r : rows) {
        // The tool chosen here decides what kind of variable the box makes, so it must be selected
        // before the box opens.
        select_palette_tool(record, r.palette, 0);
        int before = objects();
        // The fourth argument is the index of the word to rename, with 0 for a new variable. A
        // null fifth argument makes it a name box; a pointer to a double makes it a value box.
        open_name_editor(record, 300, 520, 0, nullptr, 0);
        ASSERT_TRUE(box_open()) << "row " << r.n;
        EXPECT_EQ(box_control()->GetValue(), wxString()) << "row " << r.n;
        type(r.typed);
        if (r.n == 1) screenshot("classic_name_box_open");
        press_in_box(WXK_RETURN);
        EXPECT_FALSE(box_open()) << "row " << r.n;
        uint32_t sym = symbol(r.name);
        ASSERT_NE(sym, 0u) << "row " << r.n;
        EXPECT_EQ(sym_entry(model(), sym)->type, r.type) << "row " << r.n;
        ASSERT_EQ(objects(), before + 1) << "row " << r.n;
        // The old count is the index of the word just added.
        tag_node_object *word = sketch_node(sketch()->edit.view, before);
        ASSERT_NE(word, nullptr) << "row " << r.n;
        EXPECT_EQ(word->reference, sym) << "row " << r.n;
        EXPECT_EQ(word->x, 300) << "row " << r.n;
        EXPECT_EQ(word->y, 520) << "row " << r.n;
        // Only the low five bits are compared, so flags in the higher bits of shape don't matter.
        EXPECT_EQ(word->shape & 0x1F, r.shape) << "row " << r.n;
        EXPECT_EQ(current_undo_kind(sketch()), undo_new_variable) << "row " << r.n;
    }
    screenshot("classic_name_box_committed");
    // the model file holds both with their equations, and the sketch their words
    std::string text = saved_text();
    // The leading newline ties the name to the start of a line, so a mention inside another
    // variable's equation doesn't count.
    EXPECT_TRUE(std::regex_search(text, std::regex("\ngrowth rate *= A FUNCTION OF\\("))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\nStock of Goods *= A FUNCTION OF\\("))) << text;
    // Here the name is followed by the position it was given, so this finds the word's sketch line
    // and not the equation.
    EXPECT_NE(text.find(",growth rate,300,520,"), std::string::npos) << text;
    // one undo takes the last variable and its word away again
    int count = objects();
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    EXPECT_EQ(symbol("Stock of Goods"), 0u);
    EXPECT_NE(symbol("growth rate"), 0u);
    EXPECT_EQ(objects(), count - 1);
    // the window saves the model as undone, and the sketch shows it
    text = saved_text();
    EXPECT_EQ(text.find("Stock of Goods"), std::string::npos) << text;
    EXPECT_NE(text.find(",growth rate,300,520,"), std::string::npos) << text;
    // The window and its sketch must still hold the same model after the undo, or the window would
    // save another model than the one drawn.
    EXPECT_EQ(s->model, sketch()->model);
}

TEST_F(SketchNameEntry, ANameTypedOnAValveNamesItsFlow)
{
    int valve = new_word_record(sketch()->edit.view, sketch_kind_valve, 400, 600, 444, 2, 3, 0, session_preferences().shadow_word_colour);
    ASSERT_NE(valve, 0);
    // The box is opened with word 0, as for a new name; it is the current object, a valve, that
    // makes the name attach to it.
    s->current_object = static_cast<int16_t>(valve);
    open_name_editor(record, 400, 600, 0, nullptr, 0);
    type("outflow");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    uint32_t sym = symbol("outflow");
    ASSERT_NE(sym, 0u);
    EXPECT_EQ(sym_entry(model(), sym)->type, 17);
    EXPECT_EQ(sym_entry(model(), sym)->sketch_byte, 18);
    tag_sketch_view *view = sketch()->edit.view;
    int word = find_word_of_symbol(view, sym, 0);
    ASSERT_NE(word, 0);
    // The name's word is expected directly after its valve in the view, so word - 1 must be the
    // valve.
    tag_node_object *v = sketch_node(view, word - 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, sketch_kind_valve);
    EXPECT_TRUE(v->shape & node_shape_attached);
    EXPECT_EQ(v->x, 400);
    EXPECT_GT(sketch_node(view, word)->y, 600);  // the name sits below its valve
}

// The one test that fills the box with real keystrokes. xdotool sends them through the X server,
// so they reach whichever control has the focus.
TEST_F(SketchNameEntry, TheKeyboardTypesIntoTheBox)
{
    open_name_editor(record, 300, 520, 0, nullptr, 0);
    ASSERT_TRUE(box_open());
    // The keys would be lost if they were sent before the box has the focus. The result isn't
    // checked here; a missing focus shows when the typed text fails to arrive.
    run_until([&] { return wxWindow::FindFocus() == box_control(); });
    ASSERT_EQ(std::system("xdotool type --delay 30 'typed_name'"), 0);
    // xdotool may exit before the toolkit has handled its keys, so the text is waited for rather
    // than read at once.
    EXPECT_TRUE(run_until([&] { return box_control()->GetValue() == wxString::FromUTF8("typed_name"); }))
        << box_control()->GetValue().utf8_str();
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    EXPECT_TRUE(run_until([&] { return !box_open(); }));
    EXPECT_NE(symbol("typed name"), 0u);
}

TEST_F(SketchNameEntry, ARenameThroughTheBoxRenamesEveryUse)
{
    uint32_t sym = symbol("transfer fraction");
    tag_node_object *word = sketch_node(sketch()->edit.view, fraction_word);
    open_name_editor(record, word->x, word->y, fraction_word, nullptr, 0);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_control()->GetValue(), wxString::FromUTF8("transfer fraction"));
    type("drain_fraction");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    // The same symbol number answers to the new name: the entry is renamed in place, so what
    // refers to it by number stays valid.
    EXPECT_EQ(symbol("drain fraction"), sym);
    EXPECT_EQ(symbol("transfer fraction"), 0u);
    EXPECT_EQ(current_undo_kind(sketch()), undo_rename_variable);
    std::string text = saved_text();
    EXPECT_NE(text.find("transfer = Water in Tank * drain fraction"), std::string::npos) << text;
    EXPECT_NE(text.find(",drain fraction,475,380,"), std::string::npos) << text;
    EXPECT_EQ(text.find("transfer fraction"), std::string::npos) << text;
    // a word keeps its own name (in another case too) without a complaint
    open_name_editor(record, word->x, word->y, fraction_word, nullptr, 0);
    type("Drain Fraction");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    // The streamed front() is evaluated only when the check fails, and then there is a first
    // entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(symbol("drain fraction"), sym);
    // undo gives the old name back to every use
    while (current_undo_kind(sketch()) == undo_rename_variable) ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    // The loop above stops at the first step that is no rename, so it doesn't matter whether the
    // change of case made an undo step of its own.
    EXPECT_EQ(symbol("transfer fraction"), sym);
}

TEST_F(SketchNameEntry, EscapeDropsWhatWasTypedAndFocusLossKeepsIt)
{
    int before = objects();
    open_name_editor(record, 200, 500, 0, nullptr, 0);
    type("ghost");
    press_in_box(WXK_ESCAPE);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(symbol("ghost"), 0u);
    EXPECT_EQ(objects(), before);
    // a rename dropped as well
    open_name_editor(record, 475, 252, transfer_word, nullptr, 0);
    type("moved");
    press_in_box(WXK_ESCAPE);
    // Both names are looked up: the old one must still be there and the typed one must not have
    // been entered beside it.
    EXPECT_NE(symbol("transfer"), 0u);
    EXPECT_EQ(symbol("moved"), 0u);
    // blanks and underscores alone close the box without a change
    open_name_editor(record, 200, 500, 0, nullptr, 0);
    // Underscores count as blanks and blanks at the ends are dropped, so nothing is left of this
    // text to name a variable.
    type(" __ ");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(objects(), before);

    open_name_editor(record, 200, 500, 0, nullptr, 0);
    type("kept by focus");
    lose_focus();
    EXPECT_FALSE(box_open());
    EXPECT_NE(symbol("kept by focus"), 0u);
    EXPECT_EQ(objects(), before + 1);
    EXPECT_TRUE(boxes.empty());
}

// A word with a style of its own shows it in the style bar while its box is open; the box's
// close, by Escape or by Return, gives the bar the view's style back.
TEST_F(SketchNameEntry, TheStyleBarShowsTheWordsOwnStyleWhileItsBoxIsOpen)
{
    tag_status_record *bar = status_record_of(static_cast<PelgorHandle>(s->status_window));
    ASSERT_NE(bar, nullptr);
    tag_node_object *word = sketch_node(sketch()->edit.view, transfer_word);
    ASSERT_NE(word, nullptr);
    word->extras |= own_style;
    // A capital mark means on and a small one off. The view's style shows "B" and "i"; this word,
    // italic and not bold, must show "b" and "I". The flag set above is needed too, since a word
    // without it leaves the bar on the view's style.
    word->font.style = font_italic;
    EXPECT_EQ(std::string(bar->marks[0]), "B") << "the view's default font is bold";
    // Escape drops the edit while Return commits the unchanged name; the bar must come back by
    // either way.
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
        open_name_editor(record, 475, 252, transfer_word, nullptr, 0);
        ASSERT_TRUE(box_open());
        EXPECT_EQ(std::string(bar->marks[0]), "b") << key;
        EXPECT_EQ(std::string(bar->marks[1]), "I") << key;
        press_in_box(key);
        EXPECT_FALSE(box_open());
        EXPECT_EQ(std::string(bar->marks[0]), "B") << key;
        EXPECT_EQ(std::string(bar->marks[1]), "i") << key;
        EXPECT_EQ(s->title_stale, 0) << key;
    }
    // a word without a style of its own leaves the bar as it was
    open_name_editor(record, 475, 380, fraction_word, nullptr, 0);
    EXPECT_EQ(std::string(bar->marks[0]), "B");
    EXPECT_EQ(s->title_stale, 0);
    press_in_box(WXK_ESCAPE);
}

TEST_F(SketchNameEntry, ARefusedNameKeepsTheBoxOpenWithItsMessage)
{
    // Longer than the limit of 256 that the message names.
    std::string long_name(300, 'x');
    struct row {
        int n;
        int word;  // 0 a new name
        std::string typed;
        int message;
        std::string shown;  // what the message names
        bool by_focus;
    } rows[] = {
        {1, 0, "Water in Tank", msg_gui_name_taken, "Water in Tank", false},
        {2, transfer_word, "water_in_basin", msg_gui_name_taken, "water in basin", false},
        {3, 0, "MAX", msg_gui_name_builtin, "MAX", false},
        {4, 0, long_name, msg_gui_name_too_long, "256", false},
        {5, 0, "inflow", msg_gui_name_taken, "inflow", true},
    };
    // Compared with another save at the end rather than with the fixture, as both texts then come
    // from the same writer.
    const std::string model_before = saved_text();
    for (const row &r : rows) {
        boxes.clear();
        int before = objects();
        open_name_editor(record, 200, 500, r.word, nullptr, 0);
        type(r.typed.c_str());
        if (r.by_focus) lose_focus();
        else press_in_box(WXK_RETURN);
        EXPECT_TRUE(box_open()) << "row " << r.n;
        // The text stays just as typed, underscores included, although the message names it with
        // blanks: "water_in_basin" in the box, "water in basin" in the message.
        EXPECT_EQ(box_control()->GetValue(), wxString::FromUTF8(r.typed)) << "row " << r.n;
        // Exactly one: showing the message must not make the box refuse the same name a second
        // time.
        ASSERT_EQ(boxes.size(), 1u) << "row " << r.n;
        // the message of the refusal, naming the name (or the limit)
        std::string format = GetResourceString(r.message);
        // Looks for the part of the message after its last placeholder, two characters long: in a
        // format like "%s is taken" the last '%' is at 0, so the text from 2 on, " is taken", is
        // sought. A message needs some text after its placeholder for this to tell it from others.
        EXPECT_NE(boxes[0].find(format.substr(format.rfind('%') + 2)), std::string::npos)
            << "row " << r.n << ": " << boxes[0];
        EXPECT_NE(boxes[0].find(r.shown), std::string::npos) << "row " << r.n << ": " << boxes[0];
        EXPECT_EQ(objects(), before) << "row " << r.n;
        // Closes the box without a change, so the next row starts from a closed one.
        press_in_box(WXK_ESCAPE);
        EXPECT_FALSE(box_open()) << "row " << r.n;
    }
    EXPECT_EQ(saved_text(), model_before);
}

TEST_F(SketchNameEntry, TheValueBoxStoresANumberAndRefusesText)
{
    double value = 5;
    tag_node_object *word = sketch_node(sketch()->edit.view, inflow_rate_word);
    // The box writes to value when Return is accepted, so the variable must outlive the box.
    open_name_editor(record, word->x, word->y, inflow_rate_word, &value, -1);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_control()->GetValue(), wxString::FromUTF8("5"));
    long from = 0, to = 0;
    box_control()->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 1);  // the whole number is selected
    // the box hangs below the word
    PelgorRect at{};
    PelgorGetWindowRect(box(), &at);
    PelgorPoint corner{at.left, at.top};
    // The window's rectangle is in screen coordinates, while the word's position is compared
    // within the sketch.
    PelgorScreenToClient(static_cast<PelgorHandle>(s->sketch_child), &corner);
    // height is half the word's height, so y + height is its lower edge; one pixel is allowed for
    // rounding.
    EXPECT_GE(corner.y, word->y + word->height - s->scroll_y - 1);
    screenshot("classic_value_box_open");

    struct row {
        int n;
        const char *typed;
        bool stored;
        double value;
    } rows[] = {
        {1, "abc", false, 5}, {2, "12abc", false, 5}, {3, "", false, 5}, {4, "1e3", true, 1000}, {5, " -2.5 ", true, -2.5},
    };
    for (const row &r : rows) {
        boxes.clear();
        // A refused row leaves the box open and the next row types into it. Rows 1 to 3 share the
        // first box, row 4 stores 1000 and closes it, and row 5 opens a new one.
        if (!box_open()) open_name_editor(record, word->x, word->y, inflow_rate_word, &value, -1);
        type(r.typed);
        press_in_box(WXK_RETURN);
        EXPECT_EQ(box_open(), !r.stored) << "row " << r.n;
        // Refused text leaves the number alone: "12abc" is refused as a whole instead of being
        // read as 12. Blanks around a number are accepted.
        EXPECT_EQ(value, r.value) << "row " << r.n;
        EXPECT_EQ(boxes.size(), r.stored ? 0u : 1u) << "row " << r.n;
    }
    EXPECT_NE(symbol("inflow rate"), 0u);  // a number is never taken as a name here
}

TEST_F(SketchNameEntry, TheBoxStaysInsideTheSketch)
{
    open_name_editor(record, 100000, 100000, 0, nullptr, 0);
    ASSERT_TRUE(box_open());
    PelgorRect at{};
    PelgorGetWindowRect(box(), &at);
    PelgorPoint corner{at.left, at.top};
    PelgorScreenToClient(static_cast<PelgorHandle>(s->sketch_child), &corner);
    // A point too far right or down puts the box against the far edges: a sketch 900 wide with a
    // box 200 wide would have it at 700.
    EXPECT_EQ(corner.x, s->client_width - s->edit_box_width);
    EXPECT_EQ(corner.y, s->client_height - s->edit_box_height);
    press_in_box(WXK_ESCAPE);
    open_name_editor(record, -500, -500, 0, nullptr, 0);
    PelgorGetWindowRect(box(), &at);
    corner = {at.left, at.top};
    PelgorScreenToClient(static_cast<PelgorHandle>(s->sketch_child), &corner);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    // left open: the window takes the box's font with it when it goes
}

TEST_F(SketchNameEntry, ArrowKeysMoveTheSelectionAsOneUndoStep)
{
    tag_sketch_view *view = sketch()->edit.view;
    // Sets the selected bit in the object's record directly, without a click, so selection_state
    // has to be set by hand as well.
    auto select = [&](int i) { sketch_node(view, i)->spare_3 |= object_state_selected; };
    auto at = [&](int i) { return std::pair<int, int>(sketch_node(view, i)->x, sketch_node(view, i)->y); };
    select(tank_word);
    select(inflow_rate_word);
    s->selection_state = 1;
    // Object 2 is left unselected and must stay where it is while the other two move.
    const auto tank = at(tank_word), rate = at(inflow_rate_word), basin = at(2);

    // the select-only pointer leaves the selection where it is
    select_palette_tool(record, lock_entry, 0);
    press_on_sketch(WXK_RIGHT);
    EXPECT_EQ(at(tank_word), tank);

    select_palette_tool(record, move_entry, 0);
    // Set again after the change of tool, so the keys find a selection whatever the change did to
    // it.
    s->selection_state = 1;
    struct row {
        int n;
        int key;
        int dx, dy;  // from the start
    } rows[] = {{1, WXK_RIGHT, 1, 0}, {2, WXK_RIGHT, 2, 0}, {3, WXK_DOWN, 2, 1}, {4, WXK_UP, 2, 0}, {5, WXK_LEFT, 1, 0}};
    for (const row &r : rows) {
        press_on_sketch(r.key);
        // Fetched again after each key, since the move may have replaced the view.
        view = sketch()->edit.view;
        // The offsets are totals from the start, not steps: after right, right and down the words
        // are at (2, 1), and up then brings them to (2, 0).
        EXPECT_EQ(at(tank_word), std::make_pair(tank.first + r.dx, tank.second + r.dy)) << "row " << r.n;
        EXPECT_EQ(at(inflow_rate_word), std::make_pair(rate.first + r.dx, rate.second + r.dy)) << "row " << r.n;
        EXPECT_EQ(at(2), basin) << "row " << r.n;
        EXPECT_EQ(current_undo_kind(sketch()), undo_nudge) << "row " << r.n;
    }
    // the whole run is one step, and the window's Edit menu says so
    wxMenu *edit = PelgorToolkitMenu(static_cast<PelgorHandle>(s->edit_menu));
    ASSERT_NE(edit, nullptr);
    // The entries are brought up to date by this call, so it comes before each look at them. 424
    // follows what can be undone and 425 what can be redone.
    update_model_window_menus(record);
    EXPECT_TRUE(edit->IsEnabled(424));
    EXPECT_FALSE(edit->IsEnabled(425));
    // A single undo takes back the five key presses, because they share one entry.
    ASSERT_EQ(sketch_undo_redo(sketch(), 0), 1);
    view = sketch()->edit.view;
    EXPECT_EQ(at(tank_word), tank);
    EXPECT_EQ(at(inflow_rate_word), rate);
    EXPECT_FALSE(can_undo(sketch()));
    update_model_window_menus(record);
    EXPECT_FALSE(edit->IsEnabled(424));
    EXPECT_TRUE(edit->IsEnabled(425));

    // with Shift the arrows make the selected objects narrower or taller
    select(tank_word);
    s->selection_state = 1;
    seal_undo_entry(sketch());
    const int width = sketch_node(view, tank_word)->width, height = sketch_node(view, tank_word)->height;
    // Shift is held on the X server as well as set in the events, so code that asks for the key's
    // state sees it too. The wait makes sure the toolkit has noticed.
    ASSERT_EQ(std::system("xdotool keydown shift"), 0);
    run_until([] { return wxGetKeyState(WXK_SHIFT); });
    press_on_sketch(WXK_LEFT, true);
    press_on_sketch(WXK_DOWN, true);
    // The key stays down on the server until it is released, which would also affect the tests
    // that follow.
    std::system("xdotool keyup shift");
    run_until([] { return !wxGetKeyState(WXK_SHIFT); });
    view = sketch()->edit.view;
    // Left takes one from the width and Down adds one to the height, while the word's centre stays
    // put.
    EXPECT_EQ(sketch_node(view, tank_word)->width, width - 1);
    EXPECT_EQ(sketch_node(view, tank_word)->height, height + 1);
    EXPECT_EQ(at(tank_word), tank);
}

TEST_F(SketchNameEntry, TimeKeepsItsNameAndAClickedWordBecomesTheWorkbenchVariable)
{
    uint32_t time = symbol("Time");
    ASSERT_NE(time, 0u);
    int word = new_word_record(sketch()->edit.view, sketch_kind_variable, 600, 500, time, -1, 3, 0, session_preferences().shadow_word_colour);
    ASSERT_NE(word, 0);
    open_name_editor(record, 600, 500, word, nullptr, 0);
    // The rename of Time is refused before the box opens, unlike a taken name, which is refused on
    // Return.
    EXPECT_FALSE(box_open());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetResourceString(msg_sketch_time_rename)), std::string::npos) << boxes[0];

    tag_status_record *status = status_record_of(static_cast<PelgorHandle>(s->status_window));
    ASSERT_NE(status, nullptr);
    // sketch_variable_click acts on the current object, so that is set first, as a press on the
    // word would do.
    s->current_object = transfer_word;
    sketch_variable_click(record);
    EXPECT_EQ(model_workbench(model())->sym_off, symbol("transfer"));
    EXPECT_STREQ(status->long_text, "WB Var : transfer");
    // a name that would not fit leaves the text alone
    set_workbench_status_text(status, std::string(291, 'n').c_str(), 0);
    EXPECT_STREQ(status->long_text, "WB Var : ");
    set_workbench_status_text(status, std::string(290, 'n').c_str(), 0);
    EXPECT_EQ(std::string(status->long_text), "WB Var : " + std::string(290, 'n'));
}

TEST_F(SketchNameEntry, ClickingAWordOpensItsEquationOrActsOnTheRun)
{
    // Static so that the lambda below can write to it without a capture; a lambda with a capture
    // wouldn't convert to a plain function pointer.
    static uint32_t edited = 0;
    auto saved = gui_services.edit_variable_equation;
    gui_services.edit_variable_equation = [](model_hnd, uint32_t sym) {
        edited = sym;
        return 1;
    };
    s->current_object = fraction_word;
    // The result tells what the click did: 0 after passing a word to the equation editor, 1 after
    // making it the workbench variable, 2 after opening the value box. An object that is no word
    // also gives 0.
    EXPECT_EQ(edit_variable_at_click(model_frame(record), record), 0);
    EXPECT_EQ(edited, symbol("transfer fraction"));
    // while a run goes on the click makes the workbench variable
    set_classic_simulation_state(classic_running);
    edited = 0;
    s->current_object = transfer_word;
    EXPECT_EQ(edit_variable_at_click(model_frame(record), record), 1);
    EXPECT_EQ(edited, 0u);
    EXPECT_EQ(model_workbench(model())->sym_off, symbol("transfer"));
    set_classic_simulation_state(classic_idle);
    // in set-up a constant's click opens the value box on its set-up value, which Return stores
    const tag_sym_entry *rate = sym_entry(model(), symbol("inflow rate"));
    // The slot is used as an index below, so a variable without one must stop the test here.
    ASSERT_GE(rate->first_slot, 0);
    // Just long enough to hold the constant's slot as its last element.
    std::vector<double> values(static_cast<size_t>(rate->first_slot) + 1, 0.0);
    values[static_cast<size_t>(rate->first_slot)] = 5;
    // The run context points at the test's own vector from here on. The old pointer must be back
    // before the vector goes out of scope.
    double *kept = run_ctx->sess_vals;
    run_ctx->sess_vals = values.data();
    set_classic_simulation_state(classic_setup);
    s->current_object = inflow_rate_word;
    EXPECT_EQ(edit_variable_at_click(model_frame(record), record), 2);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_control()->GetValue(), wxString::FromUTF8("5"));
    type("7.5");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    // Return wrote through to the set-up values, not just to a copy held by the box.
    EXPECT_EQ(values[static_cast<size_t>(rate->first_slot)], 7.5);
    // values that went while the box was open are not written
    s->current_object = inflow_rate_word;
    EXPECT_EQ(edit_variable_at_click(model_frame(record), record), 2);
    // The array goes away while the box is open. Return must notice that and close the box without
    // writing, so the slot still holds 7.5 below.
    run_ctx->sess_vals = nullptr;
    type("9");
    press_in_box(WXK_RETURN);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(values[static_cast<size_t>(rate->first_slot)], 7.5);
    set_classic_simulation_state(classic_idle);
    run_ctx->sess_vals = kept;
    // nothing for an object that is no word
    s->current_object = 3;
    EXPECT_EQ(edit_variable_at_click(model_frame(record), record), 0);
    // Still 0 from the reset before the running case, so neither the value box nor the object that
    // is no word reached the equation editor.
    EXPECT_EQ(edited, 0u);
    // gui_services is shared by the suite, so the real editor hook goes back.
    gui_services.edit_variable_equation = saved;
}

TEST_F(SketchNameEntry, TheExistingVariableToolPlacesAChosenVariable)
{
    int before = objects();
    {
        // An empty name cancels the list, which must leave the view as it was.
        list_answer answer("");
        place_existing_variable(record, 600, 480);
    }
    EXPECT_EQ(objects(), before);
    {
        list_answer answer("inflow rate");
        place_existing_variable(record, 600, 480);
    }
    ASSERT_EQ(objects(), before + 1);
    tag_node_object *word = sketch_node(sketch()->edit.view, before);
    EXPECT_EQ(word->reference, symbol("inflow rate"));
    EXPECT_EQ(word->flags & 0x03, 2);  // a shadow word
    EXPECT_EQ(word->x, 600);
    EXPECT_EQ(word->y, 480);
    EXPECT_EQ(current_undo_kind(sketch()), undo_existing_variable);
    EXPECT_EQ(s->workbench_symbol, 0u);
    // with Shift a variable that has its own word here, and Time, are refused
    ASSERT_EQ(std::system("xdotool keydown shift"), 0);
    run_until([] { return wxGetKeyState(WXK_SHIFT); });
    struct row {
        int n;
        const char *name;
        int message;
    } rows[] = {{1, "transfer", msg_sketch_already_placed}, {2, "Time", msg_sketch_time_with_causes}};
    for (const row &r : rows) {
        boxes.clear();
        list_answer answer(r.name);
        place_existing_variable(record, 600, 300);
        EXPECT_EQ(objects(), before + 1) << "row " << r.n;
        ASSERT_EQ(boxes.size(), 1u) << "row " << r.n;
        std::string format = GetResourceString(r.message);
        // Compares the first ten characters of the message, after a leading two-character
        // placeholder if there is one. The message's own wording has to fill those ten characters,
        // as a later placeholder among them wouldn't match the text shown.
        EXPECT_NE(boxes[0].find(format.substr(format.find('%') == 0 ? 2 : 0, 10)), std::string::npos)
            << "row " << r.n << ": " << boxes[0];
    }
    // a variable without a word of its own here gets one, with an arrow from its cause
    uint32_t lonely = add_sketch_variable(&sketch()->edit, "lonely");
    ASSERT_NE(lonely, 0u);
    ASSERT_EQ(build_a_function_of_eq(&sketch()->edit, lonely, change_add, symbol("inflow rate"), 0, nullptr), 1);
    boxes.clear();
    int count = objects();
    {
        list_answer answer("lonely");
        place_existing_variable(record, 600, 300);
    }
    std::system("xdotool keyup shift");
    run_until([] { return !wxGetKeyState(WXK_SHIFT); });
    EXPECT_TRUE(boxes.empty());
    tag_sketch_view *view = sketch()->edit.view;
    int own = find_word_of_symbol(view, lonely, 0);
    ASSERT_NE(own, 0);
    // The low two bits tell the words apart: 3 for a variable's own word here, 2 for the shadow
    // word above.
    EXPECT_EQ(sketch_node(view, own)->flags & 0x03, 3);
    EXPECT_EQ(sketch_node(view, own)->x, 600);
    // Two more objects: the word and its arrow.
    EXPECT_EQ(objects(), count + 2);
    // The arrow's index isn't assumed. Each object is tried, and those that are no arrow are
    // passed over.
    bool arrow = false;
    for (int i = 1; i < objects(); i++)
        if (tag_arrow_object *a = sketch_arrow(view, i))
            arrow = arrow || (a->from == inflow_rate_word && a->to == own);
    EXPECT_TRUE(arrow);
}

TEST_F(SketchNameEntry, AModelWindowInFrontEnablesItsMenus)
{
    // the classic start loads them; the main window takes them down with it
    if (!classic_menu_bar()) {
        ASSERT_EQ(load_main_menus(classic_main_window()), 1);
    }
    // Given the model window's frame, this enables the menus; the same call with the main window,
    // further down, greys them.
    ASSERT_EQ(reset_sketch_window_menus(model_frame(record)), 1);
    wxMenuBar *bar = PelgorToolkitMenuBar(classic_menu_bar());
    ASSERT_NE(bar, nullptr);
    // Save, and the window's own Edit menu on the bar, whose Copy follows the selection
    EXPECT_TRUE(bar->IsEnabled(487));
    EXPECT_EQ(bar->GetMenu(1), PelgorToolkitMenu(static_cast<PelgorHandle>(s->edit_menu)));
    // Copy needs a selection and a lock level below 3, so the expected state is worked out from
    // the window's own fields.
    EXPECT_EQ(bar->IsEnabled(489), s->selection_state && s->lock_level < 3);
    EXPECT_EQ(session_model(), s->model);
    // without a model window the menus of no model: the window's menus greyed
    ASSERT_EQ(reset_sketch_window_menus(classic_main_window()), 1);
    EXPECT_FALSE(bar->IsEnabled(487));
    EXPECT_FALSE(bar->IsEnabled(489));
}

}  // namespace
