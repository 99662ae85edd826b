// The classic equation editor on real toolkit windows under a private X server over a
// fixture model: the controls each kind of variable shows, the keypad with its undo, OK
// writing the model as the toolkit editor's save path writes it for the same typing, a
// broken equation kept out of the model with its message shown, moving between
// variables, Cancel leaving the model's text as it was, the layout at the window's size,
// the enabled controls and the function list's first line, and renaming a subscript
// element reached by going to its name.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_rebuild.h"
#include "gui/classic/equations/equation_editor_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/session/equation_edit_slot.h"
#include "engine/session/model_state.h"
#include "engine/files/model_text_file.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/model/node_codes.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> boxes;  // the texts of the message boxes shown
int answer_box(const char *text, const char *, int)
{
    boxes.emplace_back(text ? text : "");
    return 1;
}

std::string read_text(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string item_text(PelgorHandle dialog, int item)
{
    char text[2048] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}
bool item_shown(PelgorHandle dialog, int item) { return PelgorIsWindowVisible(PelgorGetDlgItem(dialog, item)) != 0; }
bool item_enabled(PelgorHandle dialog, int item)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, item));
    return w && w->toolkit_window && w->toolkit_window->IsEnabled();
}
// A control's rectangle in the dialog's client coordinates.
PelgorRect rect_of(PelgorHandle dialog, int item) { return PelgorWindowRectInClient(dialog, PelgorGetDlgItem(dialog, item)); }
PelgorRect client_of(PelgorHandle dialog)
{
    PelgorRect r{};
    PelgorGetClientRect(dialog, &r);
    return r;
}
int selection(PelgorHandle dialog, int item)
{
    return static_cast<int>(PelgorSendDlgItemMessage(dialog, item, cb_get_cur_sel, 0, 0));
}
void click(PelgorHandle dialog, int item) { SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item), 0); }
// Typing into a box: its text, the focus notice that makes it the target, the change notice.
void type(PelgorHandle dialog, int item, const char *text)
{
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (256u << 16), 0);
    PelgorSetDlgItemText(dialog, item, text);
    const size_t end = std::strlen(text);
    PelgorSendDlgItemMessage(dialog, item, em_set_sel, end, static_cast<int64_t>(end));
    SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(item) | (768u << 16), 0);
}
// Typing into the units combo's field.
void type_units(PelgorHandle dialog, const char *units)
{
    PelgorSetDlgItemText(dialog, 1255, units);
    SendMessageEmulation(dialog, wm_command, 1255u | (5u << 16), 0);
}

struct dialog_run {
    int result = -1;
    bool seen = false;
    bool still_open = false;  // the dialog was up after act
};
// Opens the editor on name while a timer acts on the dialog; a dialog still up after act
// is cancelled.
dialog_run edit(classic_window_rec *record, const char *name, const std::function<void(PelgorHandle)> &act,
                const char *screenshot = nullptr)
{
    dialog_run run;
    wxTimer driver;
    int ticks = 0;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        PelgorHandle dialog = PelgorModalDialog;
        if (!dialog || run.seen || !PelgorGetDlgItem(dialog, 1204)) return;
        if (++ticks < 8) return;
        run.seen = true;
        if (screenshot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), screenshot);
        act(dialog);
        run.still_open = PelgorModalDialog == dialog;
        // a dialog left open is closed without writing (after a move Cancel only reverts)
        if (PelgorModalDialog == dialog) close_equation_editor(dialog, 0);
    });
    driver.Start(60);
    model_hnd model = model_window_state(record)->model;
    std::string key = name;
    run.result = open_equation_edit(record, find_symbol(model, key.data(), 0));
    driver.Stop();
    return run;
}

class EquationEditor : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite()
    {
        classic_test::end_model_windows(saved_services);
        // the dialog font the editor was fitted to is kept for the next dialog
        for (int font : {dialog_font_standard, dialog_font_alternate, dialog_font_fallback}) discard_dialog_font(font);
    }
    void SetUp() override
    {
        folder = classic_test::make_test_folder("classic_eqed_");
        record = classic_test::open_model_copy(folder, fixture(), "editor.mdl");
        ASSERT_NE(record, nullptr);
    }
    void TearDown() override { classic_test::close_model_windows(folder); }

    static fs::path fixture() { return fs::path(PELGOR_TESTDATA_DIR) / "models/classic_equation_editor.mdl"; }
    model_hnd model_of(classic_window_rec *r) { return model_window_state(r)->model; }
    // The model's text as a save writes it.
    std::string model_text(model_hnd model, const char *name)
    {
        const fs::path path = folder / name;
        EXPECT_EQ(write_model_text(model, path.c_str(), 0, 0, 0), 1);
        return read_text(path);
    }

    static tag_gui_services saved_services;
    fs::path folder;
    classic_window_rec *record = nullptr;
};
tag_gui_services EquationEditor::saved_services;

// Each kind of variable shows its keyword, boxes and fields; a keyword that wraps in its
// label ("= WITH LOOKUP (") shows each of its lines: the second was cut off.
TEST_F(EquationEditor, EachKindOfVariableShowsItsControls)
{
    struct row {
        int n;
        const char *name;
        int type;  // entry of the type combo, -1 none
        const char *keyword, *first, *second;
        bool lookup_button, increment;
        const char *min, *max, *step;
        const char *shot;
    } const rows[] = {
        {1, "Stock", 4, "= INTEG (", "flow", "10", false, false, "", "", "", "equation_editor_level.png"},
        {2, "flow", 0, "=", "rate * Stock", nullptr, false, false, "", "", "", "equation_editor_auxiliary.png"},
        {3, "effect", 0, " = WITH LOOKUP (", "Stock", "([(0,0)-(100,2)],(0,0),(100,2))", true, false, "", "", "",
         nullptr},
        {4, "demand", -1, "", ":= rate * 2", nullptr, false, false, "", "", "", nullptr},
        {5, "rate", 1, "=", "0.1", nullptr, false, true, "0", "2", "0.1", nullptr},
    };
    for (const row &r : rows) {
        struct seen {
            std::string title, keyword, first, second, min, max, step, units, comment, label;
            int type = -2;
            bool second_shown = false, lookup = false, increment = false, subscripts_hidden = false;
            int keyword_height = 0, keyword_needs = 0;
        } s;
        const dialog_run run = edit(record, r.name, [&](PelgorHandle d) {
            char title[256] = "";
            PelgorGetWindowText(d, title, sizeof title);
            s.title = title;
            s.type = selection(d, 1250);
            s.keyword = item_text(d, 1202);
            // a long keyword wraps in its label, which is as high as its lines
            std::replace(s.keyword.begin(), s.keyword.end(), '\n', ' ');
            const wxWindow *keyword = PelgorWindowOf(PelgorGetDlgItem(d, 1202))->toolkit_window;
            s.keyword_height = keyword->GetSize().y;
            s.keyword_needs = keyword->GetBestSize().y;
            s.first = item_text(d, 1204);
            s.second = item_text(d, 1200);
            s.second_shown = item_shown(d, 1200);
            s.lookup = item_shown(d, 1181);
            s.increment = item_shown(d, 1214);
            s.min = item_text(d, 1223);
            s.max = item_text(d, 1222);
            s.step = item_text(d, 1214);
            s.units = item_text(d, 1255);
            s.comment = item_text(d, 1188);
            s.label = item_text(d, 1787);
            // one equation without subscripts: the subscript fields give way to their button
            s.subscripts_hidden = !item_shown(d, 1773) && !item_shown(d, 1178) && item_shown(d, 1798);
        }, r.shot);
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_EQ(run.result, 0) << "row " << r.n;
        EXPECT_EQ(s.title, std::string(GetResourceString(msg_edit_title)) + r.name) << "row " << r.n;
        EXPECT_EQ(s.type, r.type) << "row " << r.n;
        EXPECT_EQ(s.keyword, r.keyword) << "row " << r.n;
        EXPECT_GE(s.keyword_height, s.keyword_needs) << "row " << r.n << ": the keyword's lines are cut";
        EXPECT_EQ(s.first, r.first) << "row " << r.n;
        EXPECT_EQ(s.second_shown, r.second != nullptr) << "row " << r.n;
        if (r.second) {
            EXPECT_EQ(s.second, r.second) << "row " << r.n;
        }
        EXPECT_EQ(s.lookup, r.lookup_button) << "row " << r.n;
        EXPECT_EQ(s.increment, r.increment) << "row " << r.n;
        EXPECT_EQ(s.min, r.min) << "row " << r.n;
        EXPECT_EQ(s.max, r.max) << "row " << r.n;
        EXPECT_EQ(s.step, r.step) << "row " << r.n;
        EXPECT_TRUE(s.subscripts_hidden) << "row " << r.n;
        EXPECT_EQ(s.label, GetResourceString(msg_eqdlg_label_variable)) << "row " << r.n;
        if (r.n == 1) {
            EXPECT_EQ(s.units, "widgets");
            EXPECT_EQ(s.comment, "What is kept");
        }
        EXPECT_EQ(*session_equation_edit_slot(), 0) << "row " << r.n << ": the edit ends with the dialog";
    }
}

TEST_F(EquationEditor, OkWritesWhatTheToolkitEditorWritesForTheSameTyping)
{
    // the toolkit editor's save path on a second copy: the same fields, the same write-back
    classic_window_rec *other = classic_test::open_model_copy(folder, fixture(), "toolkit.mdl");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, record);
    model_hnd toolkit_model = model_of(other);
    std::string key = "flow";
    const uint32_t flow = find_symbol(toolkit_model, key.data(), 0);
    intptr_t slot = 0;
    ASSERT_EQ(build_edit_block(toolkit_model, 0, flow, 0, &slot), 1);
    tag_hblk_head **block = edit_block_of(&slot);
    tag_equation_fields fields;
    split_equation_text(seq_head(block), seq_equation_text(block, 0), 0, &fields);
    fields.first = "Stock * 0.1";
    const uint32_t text = hblk_add_string(block, rebuild_equation_text(fields).c_str());
    const uint32_t units = hblk_add_string(block, "widgets/Year");
    hblk_ptr(block, seq_head(block)->equations)[0] = text;
    seq_head(block)->units = units;
    seq_head(block)->text_changed = 2;
    seq_head(block)->units_changed = 2;
    tag_edited_settings settings;
    settings.has_comment = settings.has_group = settings.has_range = true;
    ASSERT_LT(apply_edit_block(toolkit_model, &slot, 2, settings, nullptr), 1000);
    edit_block_free(&slot);

    const std::string toolkit = model_text(toolkit_model, "toolkit_saved.mdl");

    // rate is no longer a cause: the first OK shows that and keeps the editor open with the
    // edit already parsed into the model (Cancel reads Revert now); the second OK writes it,
    // and so does an OK after the close box has loaded the variable back from the model
    constexpr int close_box = -1;
    struct road {
        int n;
        std::vector<int> clicks_after_first;
    } const roads[] = {{1, {1232}}, {2, {close_box, 1232}}};
    for (const road &r : roads) {
        classic_window_rec *classic =
            r.n == 1 ? record
                     : classic_test::open_model_copy(folder, fixture(), ("classic" + std::to_string(r.n) + ".mdl").c_str());
        ASSERT_NE(classic, nullptr) << "row " << r.n;
        ASSERT_NE(classic, other) << "row " << r.n;
        bool open_after_first = false;
        std::string after_first;
        const dialog_run run = edit(classic, "flow", [&](PelgorHandle d) {
            type(d, 1204, "Stock * 0.1");
            type_units(d, "widgets/Year");
            click(d, 1232);
            open_after_first = PelgorModalDialog == d;
            after_first = model_text(model_of(classic), "classic_first_ok.mdl");
            for (int item : r.clicks_after_first) {
                if (item == close_box)
                    SendMessageEmulation(d, wm_sys_command, sys_command_close, 0);
                else
                    click(d, item);
            }
        });
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_TRUE(open_after_first) << "row " << r.n;
        // the variable keeps its place in the file from the first parse on
        EXPECT_LT(after_first.find("Stock = INTEG"), after_first.find("flow=\n\tStock * 0.1")) << "row " << r.n;
        EXPECT_EQ(run.result, 1) << "row " << r.n;
        EXPECT_FALSE(run.still_open) << "row " << r.n;
        const std::string classic_text = model_text(model_of(classic), "classic_saved.mdl");
        EXPECT_NE(classic_text.find("flow=\n\tStock * 0.1\n\t~\twidgets/Year"), std::string::npos) << "row " << r.n;
        EXPECT_EQ(classic_text, toolkit) << "row " << r.n;
    }
}

TEST_F(EquationEditor, KeypadInsertsAtTheCaretAndUndoTakesOneStep)
{
    std::string after_keys, after_undo, after_redo, after_function, after_variable;
    const dialog_run run = edit(record, "flow", [&](PelgorHandle d) {
        type(d, 1204, "Stock");
        click(d, 1251);  // *
        click(d, 1169);  // 1
        after_keys = item_text(d, 1204);
        click(d, 1252);
        after_undo = item_text(d, 1204);
        click(d, 1252);
        after_redo = item_text(d, 1204);
        // a listed function: its call form at the caret
        type(d, 1204, "");
        for (int i = 0; i < 200; i++) {
            char line[128] = "";
            if (PelgorListBoxGetText(PelgorGetDlgItem(d, 1207), i, line, sizeof line) <= 0) break;
            if (std::string(line).rfind("ABS ", 0) == 0) {
                PelgorSendDlgItemMessage(d, 1207, lb_set_cur_sel, static_cast<uint64_t>(i), 0);
                break;
            }
        }
        click(d, 1179);
        after_function = item_text(d, 1204);
        // a cause picked in the variable list replaces the selection
        type(d, 1204, "2 * x");
        PelgorSendDlgItemMessage(d, 1204, em_set_sel, 4, 5);
        const int64_t at = PelgorSendDlgItemMessage(d, 1258, lb_find_string_exact, static_cast<uint64_t>(-1),
                                                    reinterpret_cast<int64_t>("rate"));
        PelgorSendDlgItemMessage(d, 1258, lb_set_cur_sel, static_cast<uint64_t>(at), 0);
        SendMessageEmulation(d, wm_command, 1258u | (1u << 16), 0);
        after_variable = item_text(d, 1204);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(after_keys, "Stock*1");
    EXPECT_EQ(after_undo, "Stock*");
    EXPECT_EQ(after_redo, "Stock*1");
    EXPECT_EQ(after_function, "ABS( _x_ )");
    EXPECT_EQ(after_variable, "2 * rate");
}

TEST_F(EquationEditor, ABrokenEquationStaysOutOfTheModelWithItsMessage)
{
    const std::string before = model_text(model_of(record), "before.mdl");
    std::string message;
    const dialog_run run = edit(record, "flow", [&](PelgorHandle d) {
        type(d, 1204, "rate * (Stock");
        click(d, 1232);
        char text[512] = "";
        PelgorComboBoxGetText(PelgorGetDlgItem(d, 1205), text, sizeof text);
        message = text;
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(run.still_open) << "OK with a broken equation keeps the editor open";
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(model_text(model_of(record), "after.mdl"), before);
}

TEST_F(EquationEditor, CancelLeavesTheModelAsItWas)
{
    const std::string before = model_text(model_of(record), "before.mdl");
    for (const char *name : {"Stock", "flow", "effect", "demand", "rate"}) {
        const dialog_run run = edit(record, name, [](PelgorHandle d) {
            type(d, 1204, "1 + 2 + 3");
            type(d, 1188, "changed");
            type_units(d, "Month");
            click(d, 2);
        });
        ASSERT_TRUE(run.seen) << name;
        EXPECT_EQ(run.result, 0) << name;
        EXPECT_FALSE(run.still_open) << name;
        EXPECT_EQ(model_text(model_of(record), "after.mdl"), before) << name;
    }
}

// Whatever OK writes into the model leaves its window changed, so that closing it asks
// first; Cancel writes nothing and leaves it as it was.
TEST_F(EquationEditor, AnEditWrittenBackMarksTheModelWindowChanged)
{
    struct row {
        int n;
        int item;  // the box typed into; 1255 the units
        const char *text;
        int button;
        int changed;
    } const rows[] = {{1, 1204, "0.2", 1232, 1}, {2, 1255, "1/Year", 1232, 1}, {3, 1188, "Another comment", 1232, 1},
                      {4, 1222, "3", 1232, 1}, {5, 1204, "0.3", 2, 0}};
    for (const row &r : rows) {
        ASSERT_EQ(model_window_changed(record), 0) << "row " << r.n;
        const dialog_run run = edit(record, "rate", [&](PelgorHandle d) {
            if (r.item == 1255) type_units(d, r.text);
            else type(d, r.item, r.text);
            click(d, r.button);
        });
        ASSERT_TRUE(run.seen) << "row " << r.n;
        EXPECT_FALSE(run.still_open) << "row " << r.n;
        EXPECT_EQ(model_window_changed(record), r.changed) << "row " << r.n;
        // saved, the window is unchanged again for the next row
        if (r.changed) {
            EXPECT_EQ(save_model_window(record, 0), 1) << "row " << r.n;
        }
    }
    const std::string saved = read_text(folder / "editor.mdl");
    EXPECT_NE(saved.find("rate=\n\t0.2\n\t~\t1/Year [0,3,0.1]\n\t~\tAnother comment"), std::string::npos) << saved;
}

TEST_F(EquationEditor, NextAndBackMoveBetweenVariables)
{
    std::vector<std::string> titles;
    const dialog_run run = edit(record, "rate", [&](PelgorHandle d) {
        auto title = [&] {
            char t[256] = "";
            PelgorGetWindowText(d, t, sizeof t);
            titles.push_back(t);
        };
        click(d, 1230);
        title();
        click(d, 1237);
        title();
        // a change is written instead of moving on
        type(d, 1204, "0.25");
        click(d, 1230);
        title();
    });
    ASSERT_TRUE(run.seen);
    const std::string prefix = GetResourceString(msg_edit_title);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_NE(titles[0], prefix + "rate");
    EXPECT_EQ(titles[1], prefix + "rate");
    EXPECT_EQ(titles[2], prefix + "rate");
    EXPECT_NE(model_text(model_of(record), "after.mdl").find("rate=\n\t0.25"), std::string::npos);
}

TEST_F(EquationEditor, DeleteVariableTakesItOutOfTheModelAsOneUndoStep)
{
    std::string title;
    const dialog_run run = edit(record, "effect", [&](PelgorHandle d) {
        click(d, 1193);
        char t[256] = "";
        PelgorGetWindowText(d, t, sizeof t);
        title = t;
    });
    ASSERT_TRUE(run.seen);
    EXPECT_NE(title, std::string(GetResourceString(msg_edit_title)) + "effect") << "the editor moves on";
    EXPECT_EQ(model_text(model_of(record), "deleted.mdl").find("effect"), std::string::npos);
    tag_sketch_window *w = model_window_sketch(record);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(sketch_undo_redo(w, 0), 1);
    EXPECT_NE(model_text(model_of(record), "undone.mdl").find("effect = WITH LOOKUP"), std::string::npos);
}

// The layout follows the window: the frame and the boxes take its width and height, the
// second box two fifths of the equation area, the rows below keep their distance from the
// bottom edge; a window made smaller than the reference panel is enlarged to it.
TEST_F(EquationEditor, TheLayoutFollowsTheWindowsSizeAndNeverGoesBelowThePanel)
{
    struct geometry {
        PelgorRect client, frame, first, second, ok, messages, navigation, second_label, help;
    };
    auto measure = [](PelgorHandle d) {
        return geometry{client_of(d),     rect_of(d, 1789), rect_of(d, 1204), rect_of(d, 1200), rect_of(d, 1232),
                        rect_of(d, 1205), rect_of(d, 1793), rect_of(d, 1215), rect_of(d, 1212)};
    };
    auto shoot = [](PelgorHandle d, const char *name) {
        run_until([] { return false; }, 300ms);  // drawn at its new size
        classic_test::save_screenshot(PelgorGetToolkitWindow(d), name);
    };
    // laid out for the client the window has now
    auto settled = [&](PelgorHandle d) {
        const geometry g = measure(d);
        return g.ok.bottom == g.client.bottom - 5 && g.first.right == g.client.right - 5;
    };
    auto resize = [](PelgorHandle d, int w, int h) {
        PelgorSetWindowPos(d, nullptr, 0, 0, w, h, swp_keep_position | swp_keep_order);
    };
    geometry large{}, small{};
    PelgorRect panel{}, compact_comment{};
    bool keypad_shown = true;
    const dialog_run run = edit(record, "effect", [&](PelgorHandle d) {
        panel = rect_of(d, 1190);
        EXPECT_TRUE(run_until([&] { return settled(d); })) << "the editor laid out at its opening size";
        PelgorRect opened{};
        PelgorGetWindowRect(d, &opened);
        const int64_t wide = client_of(d).right;
        resize(d, static_cast<int>(opened.right - opened.left + 200), static_cast<int>(opened.bottom - opened.top + 150));
        EXPECT_TRUE(run_until([&] { return client_of(d).right >= wide + 150 && settled(d); }));
        large = measure(d);
        shoot(d, "equation_editor_large.png");
        resize(d, 300, 200);
        EXPECT_TRUE(run_until([&] { return client_of(d).right >= panel.right - panel.left && settled(d); }));
        small = measure(d);
        shoot(d, "equation_editor_smallest.png");
        // compact: the keypad and the lists go, the comment takes the width
        PelgorCheckDlgButton(d, 1772, 1);
        click(d, 1772);
        compact_comment = rect_of(d, 1188);
        keypad_shown = item_shown(d, 1207);
        shoot(d, "equation_editor_compact.png");
        PelgorCheckDlgButton(d, 1772, 0);
        click(d, 1772);
    }, "equation_editor_opened.png");
    ASSERT_TRUE(run.seen);
    for (const geometry &g : {large, small}) {
        SCOPED_TRACE(&g == &large ? "large" : "small");
        const int64_t area_top = g.frame.top + 3, area = g.frame.bottom - 3 - area_top + 1;
        EXPECT_EQ(g.frame.right, g.client.right - 3);
        EXPECT_EQ(g.first.right, g.client.right - 5);
        EXPECT_EQ(g.second.right, g.client.right - 5);
        EXPECT_EQ(g.first.top, area_top);
        EXPECT_EQ(g.second.bottom - g.second.top, area * 2 / 5) << "WITH LOOKUP shows both boxes";
        EXPECT_EQ(g.second.top, g.first.bottom);
        EXPECT_EQ(g.second_label.left, 4);
        EXPECT_EQ(g.second_label.top, g.second.top);
        EXPECT_EQ(g.ok.bottom, g.client.bottom - 5);
        EXPECT_EQ(g.messages.right, g.client.right - 2);
        EXPECT_EQ(g.navigation.right, g.client.right - 3);
        EXPECT_LT(g.navigation.bottom, g.ok.top) << "the rows below moved with the OK button";
        EXPECT_LE(g.help.bottom, g.client.bottom) << "Help stays inside the window";
    }
    EXPECT_GT(large.first.bottom - large.first.top, small.first.bottom - small.first.top) << "the boxes take the height";
    EXPECT_GE(small.client.right, panel.right - panel.left);
    EXPECT_GE(small.client.bottom, panel.bottom - panel.top);
    EXPECT_FALSE(keypad_shown);
    EXPECT_EQ(compact_comment.right, small.client.right - 5);
}

// Shown with a size kept from the last opening, the editor asks for a layout at that size
// once the window has it; without one it only lays out.
TEST_F(EquationEditor, TheShowMessageAsksForALayoutOnlyWithAKeptSize)
{
    int posted_kept = -1, posted_none = -1;
    edit(record, "rate", [&](PelgorHandle d) {
        run_until([] { return PelgorPostedMessageCount() == 0; }, 500ms);
        set_preference(&tag_engine_preferences::eqed_dim1, 3, 0);
        int before = PelgorPostedMessageCount();
        SendMessageEmulation(d, 24, 1, 0);
        posted_none = PelgorPostedMessageCount() - before;
        set_preference(&tag_engine_preferences::eqed_dim1, 3, 400);
        before = PelgorPostedMessageCount();
        SendMessageEmulation(d, 24, 1, 0);
        posted_kept = PelgorPostedMessageCount() - before;
    });
    EXPECT_EQ(posted_none, 0);
    EXPECT_EQ(posted_kept, 1);
}

// Every control is enabled once the editor is set up, the message list and the lookup
// button too; the function list opens again at the line it showed first when it closed.
TEST_F(EquationEditor, ControlsAreEnabledAndTheFunctionListKeepsItsFirstLine)
{
    int64_t top = -1;
    bool messages = false, lookup = false;
    edit(record, "rate", [&](PelgorHandle d) {
        messages = item_enabled(d, 1205);
        lookup = item_enabled(d, 1181);
        PelgorSendDlgItemMessage(d, 1207, lb_set_top_index, 4, 0);
        run_until([] { return false; }, 100ms);
        top = PelgorSendDlgItemMessage(d, 1207, lb_get_top_index, 0, 0);
        click(d, 2);
    });
    EXPECT_TRUE(messages);
    EXPECT_TRUE(lookup);
    ASSERT_GT(top, 0) << "the list scrolls";
    int64_t again = -1;
    edit(record, "flow", [&](PelgorHandle d) {
        again = PelgorSendDlgItemMessage(d, 1207, lb_get_top_index, 0, 0);
        PelgorSendDlgItemMessage(d, 1207, lb_set_top_index, 0, 0);
        click(d, 2);
    });
    EXPECT_EQ(again, top);
}

// The data interpolation choice shows each of its entries whole (it showed "Interpola"),
// and the status beside the range each of its texts, in the room the choice left it.
TEST_F(EquationEditor, TheRangeRowShowsItsTextsWhole)
{
    std::vector<std::string> cut;
    edit(record, "demand", [&](PelgorHandle d) {
        auto whole = [&](int item, const std::string &what) {
            wxWindow *w = PelgorWindowOf(PelgorGetDlgItem(d, item))->toolkit_window;
            const int width = w->GetSize().x, needed = w->GetBestSize().x;
            if (width < needed) cut.push_back(what + ": " + std::to_string(width) + " of " + std::to_string(needed));
        };
        whole(1820, "the data interpolation");  // the choice's best size is its longest entry's
        for (int message : {msg_eqed_state_clean, msg_eqed_state_incomplete, msg_eqed_state_changed, msg_eqed_state_written}) {
            PelgorSetDlgItemText(d, 1225, GetResourceString(message));
            whole(1225, GetResourceString(message));
        }
        click(d, 2);
    });
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// Go to a name that is a subscript element: it has no equation, so the user may name it
// anew; a new name renames it and the model has a change to save, a name in use is
// refused with a message and nothing changes.
char *chosen_element(int, const char *, const char *, int, int, int, const char *) { return scratch_strdup("north"); }
const char *prompt_answer = nullptr;
char *answer_prompt(void *, const char *, const char *, const char *) { return scratch_strdup(prompt_answer); }

TEST_F(EquationEditor, GoingToASubscriptElementOffersToRenameIt)
{
    struct row {
        int n;
        const char *answer;
        const char *element;  // then in the model
        bool told;            // the name in use is told
    } const rows[] = {{1, "east", "east", false},
                      {2, "sales", "north", true},
                      {3, "", "north", false},
                      {4, "North", "north", false}};  // its own name: nothing to tell
    std::optional<engine_test::saved_service_tables> tables(std::in_place);  // stand-ins until reset
    gui_services.variable_chooser = chosen_element;
    gui_services.text_prompt = answer_prompt;
    gui_services.message_box = answer_box;
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        classic_test::close_model_windows(folder);
        fs::create_directories(folder);
        classic_window_rec *regions =
            classic_test::open_model_copy(folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_regions.mdl",
                                          "regions.mdl");
        ASSERT_NE(regions, nullptr);
        model_hnd model = model_of(regions);
        prompt_answer = r.answer;
        boxes.clear();
        std::string title;
        const int quiet = get_quiet_messages();
        set_quiet_messages(0);  // the boxes are what the row reads
        const dialog_run run = edit(regions, "sales", [&](PelgorHandle d) {
            click(d, 1186);
            char t[256] = "";
            PelgorGetWindowText(d, t, sizeof t);
            title = t;
        });
        set_quiet_messages(quiet);
        ASSERT_TRUE(run.seen);
        EXPECT_EQ(title, std::string(GetResourceString(msg_edit_title)) + "sales") << "the element is not edited";
        std::string element = r.element;
        const uint32_t sym = find_symbol(model, element.data(), 0);
        ASSERT_NE(sym, 0u);
        EXPECT_EQ(sym_entry(model, sym)->type, FCONST);
        ASSERT_EQ(boxes.size(), r.told ? 1u : 0u);
        if (r.told) {
            EXPECT_NE(boxes[0].find("sales"), std::string::npos) << boxes[0];
        }
        EXPECT_EQ(model_window_changed(regions), r.n == 1 ? 1 : 0);
        if (r.n == 1) {
            std::string old = "north";
            EXPECT_EQ(find_symbol(model, old.data(), 0), 0u);
        }
    }
    tables.reset();
}

}  // namespace
