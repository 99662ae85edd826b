// The classic options, font, view font and About dialogs on real toolkit windows under a
// private X server, driven by their controls' messages: the options reach the settings
// file on OK and Cancel leaves both the file and the preferences as they were; the font
// dialog's result codes and style boxes; a view's default font through its model
// window's command, one undo bringing it back; the About box's texts.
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

#include "gui/classic/dialogs/about_dialog.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/options_dialog.h"
#include "engine/session/preference_table.h"
#include "gui/classic/dialogs/units_equivalence_page.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/version_text.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/tests/classic_model_window_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The suite's standing answer to message boxes; a test that needs a No puts its own function in
// place for a while.
int answer_box(const char *, const char *, int) { return 1; }

using classic_test::click;
using classic_test::item_enabled;
using classic_test::item_text;
using classic_test::read_text;

// Asks the toolkit window for its own shown flag. An item that is missing or has no toolkit window
// counts as hidden.
bool item_shown(PelgorHandle dialog, int item)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, item));
    return w && w->toolkit_window && w->toolkit_window->IsShown();
}
// Gives the button its colour by message and then clicks it, so that the dialog also gets the
// command that belongs to the button.
void set_colour(PelgorHandle dialog, int item, int32_t colour)
{
    SendMessageEmulation(PelgorGetDlgItem(dialog, item), colour_button_set, 0, colour);
    click(dialog, item);
}

// One step of a dialog run: once the modal dialog with probe's item is drawn, act gets it.
// An act that opens another dialog posts its command, so that the next step can answer
// the dialog it opens.
struct step {
    // Names an item that only the awaited dialog has, such as 1803 for the options or 607 for the
    // fonts; the step waits until the modal dialog on top contains it.
    int probe;
    std::function<void(PelgorHandle)> act;
    // File name of a picture taken just before act runs, or null for none.
    const char *screenshot = nullptr;
};
// The result stays -1 until open returns. Tests compare steps_done as well, since an act that
// never ran would otherwise leave their locals at the starting values.
struct dialog_run {
    int64_t result = -1;
    int steps_done = 0;
};
// Plays the steps while open is blocked in a modal dialog. The dialog's own event loop delivers
// the timer's ticks, so the steps run from inside open, strictly in order, and the function
// returns when open does.
dialog_run run_dialogs(const std::function<int64_t()> &open, std::vector<step> steps)
{
    dialog_run run;
    wxTimer driver;
    int ticks = 0;
    // The dialog seen at the previous counted tick; a change of dialog starts the count again, so
    // each one gets its full time to draw.
    PelgorHandle last = nullptr;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        PelgorHandle dialog = PelgorModalDialog;
        if (!dialog) return;
        // The count stands at 0 after the last step, so a dialog still open at the 21st tick, a
        // little over a second later, is ended with -1.
        if (run.steps_done >= static_cast<int>(steps.size())) {
            // a dialog the steps left open ends here, so that a fault fails and never hangs
            if (++ticks > 20) PelgorEndDialog(dialog, -1);
            return;
        }
        const step &next = steps[static_cast<size_t>(run.steps_done)];
        // Another dialog may still be on top, for instance while one closes and the next opens;
        // the step simply waits for a later tick.
        if (!PelgorGetDlgItem(dialog, next.probe)) return;
        if (dialog != last) ticks = 0, last = dialog;
        // a few ticks, so that a screenshot shows the dialog drawn
        if (++ticks < 8) return;
        ticks = 0;
        // The step is counted before act runs. If act handles events and the timer ticks inside
        // it, that tick must find the next step and not play this one twice.
        run.steps_done++;
        if (next.screenshot) classic_test::save_screenshot(PelgorGetToolkitWindow(dialog), next.screenshot);
        next.act(dialog);
    });
    // At 60 ms a tick, the eight ticks before a step come to about half a second.
    driver.Start(60);
    // Blocks until the dialog is closed, by an act or by the timer's own limit.
    run.result = open();
    driver.Stop();
    return run;
}

// Asks the engine for the path, so that the tests write and read the very file the dialogs use.
fs::path settings_path()
{
    char path[1100] = "";
    engine_ini_path(path, 0);
    return path;
}

// The value of a settings line as the file holds it, "" when missing.
std::string settings_value(const std::string &file, const std::string &key)
{
    std::istringstream lines(file);
    std::string line;
    // The equals sign belongs to the match, so Units1 does not find a line of Units10, and the
    // search looks at the start of the line only. The rest of the line is returned whole, with any
    // closing comma.
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// The preferences are one record for the whole program, so each test works on the live record and
// TearDown puts the saved copy back.
class SettingsDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { classic_test::start_model_windows(&saved_services, answer_box); }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override
    {
        saved_preferences = session_preferences();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a dialog reads it.
        std::ofstream(settings_path(), std::ios::binary) << "[pelgor]\nNewGui=0,1,0,0,\nIconSize=1\n";
    }
    void TearDown() override
    {
        // A test that stopped halfway may leave the settings table loaded, so it is written out
        // here. This has to come before the file is removed, or the write would leave a new file
        // behind for the next test.
        if (ini_table_loaded()) write_ini_file(0);
        // the record's texts and pooled offsets stay those of the program
        put_back_preferences(saved_preferences);
        fs::remove(settings_path());
    }

    static tag_gui_services saved_services;
    tag_engine_preferences saved_preferences;
};
tag_gui_services SettingsDialogs::saved_services;

TEST_F(SettingsDialogs, OptionsOkWritesTheSettingsFileAndCancelChangesNothing)
{
    // A reference to the live record, so the checks below see what OK stored; record_before is a
    // real copy for the same reason.
    const tag_engine_preferences &p = session_preferences();
    // The three colour bytes start with different low bits, 1, 2 and 0, so that the common result
    // after OK cannot be left over from the start.
    set_preference(&tag_engine_preferences::graphics_options, 0, 0x31);  // colour, with option bits 0x10 and 0x20
    set_preference(&tag_engine_preferences::graphics_options, 1, 0x32);
    set_preference(&tag_engine_preferences::graphics_options, 2, 0x30);
    set_preference(&tag_engine_preferences::graphics_options, 3, 2);
    set_preference(&tag_engine_preferences::icon_size, 1);

    // Cancel: neither the file nor the record changes
    const std::string file_before = read_text(settings_path());
    const tag_engine_preferences record_before = p;
    const dialog_run cancelled = run_dialogs(options_dialog, {{1803, [](PelgorHandle d) {
        // Changes one button and one combo before command 2, Cancel, so that there is something to
        // throw away.
        click(d, 764, 1);
        SendMessageEmulation(PelgorGetDlgItem(d, 1803), cb_set_cur_sel, 4, 0);
        click(d, 2);
    }}});
    EXPECT_EQ(cancelled.steps_done, 1);
    EXPECT_EQ(read_text(settings_path()), file_before);
    EXPECT_EQ(memcmp(&p, &record_before, sizeof p), 0);
    EXPECT_FALSE(ini_table_loaded());

    // the dialog shows the record; OK stores what was changed
    std::string shown_colour, sketch_font;
    bool units_shown = true, sheets_enabled = true, smooth_checked = false;
    int64_t shown_size = -1;
    // The counts run on through the session, so they are taken after the cancelled run and only
    // the difference is checked.
    const int32_t notices = session_message_count(msg_box_info), errors = session_message_count(msg_box_error);
    // The act first reads what the dialog shows and only then changes it. Its findings go into
    // locals, which are checked once the dialog has closed.
    const dialog_run run = run_dialogs(options_dialog, {{1803, [&](PelgorHandle d) {
        shown_colour = PelgorIsDlgButtonChecked(d, 761) == 1 ? "colour" : "other";
        smooth_checked = PelgorIsDlgButtonChecked(d, 885) == 1;
        shown_size = SendMessageEmulation(PelgorGetDlgItem(d, 1803), cb_get_cur_sel, 0, 0);
        units_shown = item_shown(d, 1979);
        sheets_enabled = item_enabled(d, 516) || item_enabled(d, 1764);
        sketch_font = item_text(d, 615);
        // The new mode is switched on and the old one off by separate clicks, so that exactly one
        // of the two is checked when OK reads them.
        click(d, 764, 1);  // black and white
        click(d, 761, 0);
        click(d, 766, 1);
        // Plain drawing goes on and smooth drawing off in the same way, which takes the fourth
        // options byte from 2 to 0.
        click(d, 889, 1);  // plain sketch drawing
        click(d, 885, 0);
        SendMessageEmulation(PelgorGetDlgItem(d, 1803), cb_set_cur_sel, 3, 0);
        PelgorSetDlgItemText(d, 2000, "/usr/local/bin/document-model");
        click(d, 1);
    }, "options_dialog.png"}});
    ASSERT_EQ(run.steps_done, 1);
    EXPECT_EQ(shown_colour, "colour");
    EXPECT_TRUE(smooth_checked);
    EXPECT_EQ(shown_size, 1);
    EXPECT_FALSE(units_shown);
    EXPECT_FALSE(sheets_enabled);
    // the button reads as face and size, not as the stored record
    EXPECT_NE(sketch_font.find("- " + std::string(p.default_fonts[2].face) + " " + std::to_string(p.default_fonts[2].size)),
              std::string::npos)
        << sketch_font;
    EXPECT_EQ(sketch_font.find('|'), std::string::npos) << sketch_font;

    // 766 makes every colour byte 0xC0 before the mode: the option bits 0x10, 0x20 go
    EXPECT_EQ(p.graphics_options[0], 0xC2);
    // The mode's 2 on top of 0xC0 gives 0xC2, which is the 194 found in the settings line further
    // down.
    EXPECT_EQ(p.graphics_options[1], 0xC2);
    EXPECT_EQ(p.graphics_options[2], 0xC2);
    EXPECT_EQ(p.graphics_options[3], 0);
    EXPECT_EQ(p.icon_size, 3);
    EXPECT_EQ(session_message_count(msg_box_info), notices + 1) << "a new icon size is told once, as a notice";
    EXPECT_EQ(session_message_count(msg_box_error), errors);
    // Read after the dialog has returned, because OK is what writes the file; the bytes stand
    // there as decimal numbers.
    const std::string file = read_text(settings_path());
    EXPECT_EQ(settings_value(file, "GraphicsOptions"), "194,194,194,0,");
    EXPECT_EQ(settings_value(file, "IconSize"), "3");
    EXPECT_EQ(settings_value(file, "LumadocPath"), "/usr/local/bin/document-model");
    EXPECT_FALSE(ini_table_loaded());

    // an emptied documentation tool leaves the file
    run_dialogs(options_dialog, {{1803, [](PelgorHandle d) {
        PelgorSetDlgItemText(d, 2000, "");
        click(d, 1);
    }}});
    // The record holds the path as an offset, and 0 means that there is none.
    EXPECT_EQ(p.lumadoc_path, 0u);
    EXPECT_EQ(settings_value(read_text(settings_path()), "LumadocPath"), "");
}

TEST_F(SettingsDialogs, AFontButtonRunsTheFontDialogAndOkStoresTheFont)
{
    const tag_engine_preferences &p = session_preferences();
    apply_font_defaults();  // the program's fonts, as after reading the settings
    // A copy, because OK overwrites the record's font and the face has to be compared with the
    // earlier one.
    const yfont before = p.default_fonts2[1];
    std::string button;
    // The first and third steps meet the same options dialog, before and after the font dialog
    // lies on top of it. The third can only run once the font dialog has closed, as only the
    // options dialog has item 1803.
    const dialog_run run = run_dialogs(options_dialog, {
        {1803, [](PelgorHandle d) { PostMessageEmulation(d, wm_command, 617, 0); }},
        {607, [](PelgorHandle d) {
             // Only the size and the bold box are changed, so the face must come through the
             // button's text and the dialog unharmed.
             PelgorSetDlgItemText(d, 610, "15");
             click(d, 604, 1);
             click(d, 1);
         }},
        {1803, [&](PelgorHandle d) {
             button = item_text(d, 617);
             click(d, 1);
         }},
    });
    ASSERT_EQ(run.steps_done, 3);
    EXPECT_NE(button.find("- " + std::string(before.face) + " 15 Bold"), std::string::npos) << button;
    EXPECT_EQ(p.default_fonts2[1].size, 15);
    EXPECT_EQ(p.default_fonts2[1].style, font_bold);
    EXPECT_STREQ(p.default_fonts2[1].face, before.face);
    // The file parts the fields with bars and shortens the style to a letter, where the button
    // reads "15 Bold".
    EXPECT_NE(settings_value(read_text(settings_path()), "DefaultFont2").find("|15|B|"), std::string::npos);
}

TEST_F(SettingsDialogs, AFontButtonWithoutAHyphenOpensNoDialog)
{
    int shown = 0;
    run_dialogs(options_dialog, {{1803, [&](PelgorHandle d) {
        // The button normally reads like "- face 15 Bold". Without the hyphen there is no font to
        // take from it, and edit_font_button returns 0 instead of opening a second dialog.
        PelgorSetDlgItemText(d, 615, "Sketch");
        shown = edit_font_button(d, 615);
        click(d, 2);
    }}});
    EXPECT_EQ(shown, 0);
}

TEST_F(SettingsDialogs, TheFontDialogTellsWhetherTheFontChanged)
{
    // The results are 0 for a cancelled dialog, 1 for OK with the font as it was and 2 for OK with
    // a changed font; expected is the whole font afterwards.
    struct row {
        int n;
        std::function<void(PelgorHandle)> act;
        int result;
        yfont expected;
    };
    const yfont start{0x0000FF, 12, font_italic, "Pelgor Sans"};
    // Builds an expected font from start, so that a row states only what differs.
    auto with = [&](auto change) {
        yfont f = start;
        change(f);
        return f;
    };
    // In row 3 the size is no number: OK then keeps the whole font, the bold box included, and
    // reports 1. In row 4 a face the screen lacks is still taken as typed. In row 6 a box was
    // changed, but Cancel gives 0 and leaves the font alone.
    const row rows[] = {
        {1, [](PelgorHandle d) { click(d, 1); }, 1, start},
        {2, [](PelgorHandle d) { set_colour(d, 605, 0x00FF00); click(d, 1); }, 2,
         with([](yfont &f) { f.colour = 0x00FF00; })},
        {3, [](PelgorHandle d) { PelgorSetDlgItemText(d, 610, "big"); click(d, 604, 1); click(d, 1); }, 1, start},
        {4, [](PelgorHandle d) { PelgorSetDlgItemText(d, 606, "No Such Face Here"); click(d, 1); }, 2,
         with([](yfont &f) { snprintf(f.face, sizeof f.face, "No Such Face Here"); })},
        {5, [](PelgorHandle d) { click(d, 613, 1); click(d, 1739, 1); click(d, 1); }, 2,
         with([](yfont &f) { f.style |= font_style_v | font_style_d; })},
        {6, [](PelgorHandle d) { click(d, 608, 0); click(d, 2); }, 0, start},
    };
    for (const row &r : rows) {
        // A fresh copy for each row, so that a change made in one cannot reach the next.
        yfont font = start;
        int result = -1;
        const dialog_run run = run_dialogs([&] { return result = choose_font_dialog(&font, 0); },
                                           {{607, r.act, r.n == 5 ? "font_dialog.png" : nullptr}});
        EXPECT_EQ(run.steps_done, 1) << r.n;
        EXPECT_EQ(result, r.result) << r.n;
        EXPECT_EQ(font.colour, r.expected.colour) << r.n;
        EXPECT_EQ(font.size, r.expected.size) << r.n;
        EXPECT_EQ(font.style, r.expected.style) << r.n;
        EXPECT_STREQ(font.face, r.expected.face) << r.n;
    }

    // the face list fills the face field; unchecking vertical clears and disables downward
    yfont vertical = start;
    // Both bits are needed at the start: vertical makes the downward box available and downward
    // has it checked, so that clearing can be seen.
    vertical.style = font_style_v | font_style_d;
    // Each flag starts at the opposite of what is expected, so the checks fail if the act never
    // runs.
    bool downward_before = false, downward_after = true, checked_after = true;
    std::string chosen, first;
    run_dialogs([&] { return choose_font_dialog(&vertical, 0); }, {{607, [&](PelgorHandle d) {
        downward_before = item_enabled(d, 1739);
        click(d, 613, 0);
        downward_after = item_enabled(d, 1739);
        checked_after = PelgorIsDlgButtonChecked(d, 1739) == 1;
        PelgorHandle list = PelgorGetDlgItem(d, 607);
        SendMessageEmulation(list, lb_set_cur_sel, 0, 0);
        // The high word 1 is the list's notice of a new selection. It is sent by hand, because
        // setting the selection by message does not tell the dialog.
        SendMessageEmulation(d, wm_command, 607 | (1u << 16), 0);
        chosen = item_text(d, 606);
        // An empty list gives an empty name, which the check on first then reports.
        first = font_face_list().empty() ? "" : font_face_list().front().face;
        click(d, 2);
    }}});
    EXPECT_TRUE(downward_before);
    EXPECT_FALSE(downward_after);
    EXPECT_FALSE(checked_after);
    EXPECT_FALSE(first.empty()) << "the screen has faces";
    EXPECT_EQ(chosen, first);
}

TEST(FontList, AFaceFoundOnThePrinterAndTheScreenIsListedOnceMarkedAsThePrinters)
{
    rebuild_font_list();
    // The number of faces differs between machines, so the test counts from what the screen
    // offers.
    const size_t screen_faces = font_face_list().size();
    PelgorLogFont face{};
    snprintf(face.face_name, sizeof face.face_name, "%s", "Aaa Printer Only");
    // The last argument is 1 for a face from the printer and 0 for one from the screen. With a
    // printer face the third argument decides the mark: 0 gives font_face_printer, 4 gives
    // font_face_outline.
    EXPECT_EQ(add_font_face(&face, nullptr, 0, 1), 1);
    snprintf(face.face_name, sizeof face.face_name, "%s", "Zzz Outline");
    add_font_face(&face, nullptr, 4, 1);
    // the screen offers both again afterwards
    snprintf(face.face_name, sizeof face.face_name, "%s", "Aaa Printer Only");
    add_font_face(&face, nullptr, 0, 0);
    snprintf(face.face_name, sizeof face.face_name, "%s", "Zzz Outline");
    add_font_face(&face, nullptr, 0, 0);
    const std::vector<tag_font_face> &list = font_face_list();
    // Four calls add two entries: the second offer of a name finds the first one and leaves its
    // mark as it was.
    ASSERT_EQ(list.size(), screen_faces + 2);
    // Strictly less shows two things at once, that the list is sorted and that no face stands in
    // it twice.
    for (size_t i = 1; i < list.size(); i++) EXPECT_LT(list[i - 1].face, list[i].face) << i;
    for (const tag_font_face &f : list) {
        if (f.face == "Aaa Printer Only") {
            EXPECT_EQ(f.flags, font_face_printer);
        }
        if (f.face == "Zzz Outline") {
            EXPECT_EQ(f.flags, font_face_outline);
        }
    }
    // Building the list anew drops the two invented faces, so they do not turn up in the dialogs
    // of later tests.
    rebuild_font_list();
    EXPECT_EQ(font_face_list().size(), screen_faces);
}

TEST_F(SettingsDialogs, TheViewFontCommandChangesTheViewAndOneUndoTakesItBack)
{
    const fs::path folder = classic_test::make_test_folder("view_font_");
    classic_window_rec *record = classic_test::open_model_copy(
        folder, fs::path(PELGOR_TESTDATA_DIR) / "models/classic_dialogs.mdl", "view_font.mdl");
    ASSERT_NE(record, nullptr);
    tag_sketch_window *window = model_window_sketch(record);
    // Looks the record up afresh on each use, so no pointer is kept across a command or an undo
    // that might replace it.
    auto view = [&] { return view_record(sketch_window_view(model_window_sketch(record))); };
    // A copy by value, to compare with after the dialog and again after the undo.
    const tag_view_record before = *view();
    // Sending, unlike posting, returns only when the command is done and its dialog closed, which
    // is what run_dialogs needs from open.
    auto send_command = [&] { return SendMessageEmulation(model_frame(record), wm_command, 329, 0); };

    const dialog_run cancelled = run_dialogs(send_command, {{1724, [](PelgorHandle d) {
        PelgorSetDlgItemText(d, 610, "20");
        set_colour(d, 1727, 0x112233);
        click(d, 2);
    }}});
    EXPECT_EQ(cancelled.steps_done, 1);
    EXPECT_EQ(memcmp(&view()->font, &before.font, sizeof before.font), 0);
    EXPECT_EQ(memcmp(view()->colours, before.colours, sizeof before.colours), 0);
    // A cancelled dialog must neither mark the view as changed nor leave an undo entry, or the
    // next undo would appear to do nothing.
    EXPECT_EQ(model_window_sketch(record)->view_changed, 0);
    EXPECT_NE(current_undo_kind(window), undo_view_font);

    int32_t shown_lines = 0;
    const dialog_run run = run_dialogs(send_command, {{1724, [&](PelgorHandle d) {
        // Read before the new colour is set, to show that button 1727 starts from the view's
        // colours[1].
        shown_lines = static_cast<int32_t>(SendMessageEmulation(PelgorGetDlgItem(d, 1727), colour_button_get, 0, 0));
        PelgorSetDlgItemText(d, 610, "20");
        set_colour(d, 1727, 0x112233);
        click(d, 1);
    }, "view_font_dialog.png"}});
    ASSERT_EQ(run.steps_done, 1);
    EXPECT_EQ(shown_lines, before.colours[1]);
    EXPECT_EQ(view()->font.size, 20);
    EXPECT_STREQ(view()->font.face, before.font.face);
    EXPECT_EQ(view()->colours[1], 0x112233);
    EXPECT_EQ(current_undo_kind(model_window_sketch(record)), undo_view_font);
    // The font and the colour went in as one entry, so this single call has to bring both back.
    EXPECT_EQ(sketch_undo_redo(model_window_sketch(record), 0), 1);
    EXPECT_EQ(view()->font.size, before.font.size);
    EXPECT_EQ(view()->colours[1], before.colours[1]);
    // The fixture opens no model window, so this test closes the one it opened.
    classic_test::close_model_windows(folder);
}

TEST_F(SettingsDialogs, TheAboutBoxShowsTheVersionAndNoPlaceholderCredit)
{
    std::string version, credit, toolkit;
    const dialog_run run = run_dialogs([] { return show_about_dialog(about_dialog_template); }, {{304, [&](PelgorHandle d) {
        version = item_text(d, 304);
        credit = item_text(d, 1736);
        toolkit = item_text(d, 1766);
        click(d, 517);  // any other command leaves it open
        EXPECT_EQ(PelgorModalDialog, d);
        click(d, 1);
    }, "about_dialog.png"}});
    EXPECT_EQ(run.steps_done, 1);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(version, version_string());
    EXPECT_EQ(credit, "");
    EXPECT_FALSE(toolkit.empty());

    // the close box (and Escape) close it too, so that it can never hold the program
    const dialog_run closed = run_dialogs([] { return show_about_dialog(about_dialog_template); },
                                          {{304, [](PelgorHandle d) { SendMessageEmulation(d, wm_command, 2, 0); }}});
    // Command 2 ends the box with 1, the same result as OK, so a caller sees no difference between
    // the two.
    EXPECT_EQ(closed.result, 1);
}

// Reads the page's list as the user sees it, in list order and not from the edit record, which
// changes only on apply.
std::vector<std::string> list_lines(PelgorHandle page)
{
    PelgorHandle list = PelgorGetDlgItem(page, 1636);
    std::vector<std::string> lines;
    for (int64_t i = 0; i < SendMessageEmulation(list, lb_get_count, 0, 0); i++) {
        char text[1100] = "";
        SendMessageEmulation(list, lb_get_text, static_cast<uint64_t>(i) | (uint64_t{sizeof text} << 32),
                             reinterpret_cast<int64_t>(text));
        lines.emplace_back(text);
    }
    return lines;
}
// Turns a packed block back into lines. Each call writes one group as text and sets next to the
// start of the following one; a zero byte where a group would start ends the block, and a null
// block gives no lines.
std::vector<std::string> packed_lines(const char *packed)
{
    std::vector<std::string> lines;
    for (const char *at = packed; at && *at;) {
        const char *next = nullptr;
        lines.emplace_back(write_units_equivalences(at, &next));
        at = next;
    }
    return lines;
}
// Goes over the lines twice: with a null target split_equivalence_line only returns the size it
// needs, and the second pass writes. The bound starts at 1 for the zero byte that closes the
// block. The memory comes from sized_alloc because the edit record takes it over.
char *pack(const std::vector<std::string> &lines)
{
    size_t bound = 1;
    for (const std::string &line : lines) bound += static_cast<size_t>(split_equivalence_line(line.c_str(), nullptr));
    auto *packed = static_cast<char *>(sized_alloc(bound));
    char *out = packed;
    for (const std::string &line : lines) out += split_equivalence_line(line.c_str(), out);
    *out = 0;
    return packed;
}
// Fills the page's edit field and sends a command; the default, 1633, moves the field's line into
// the list.
void type_line(PelgorHandle page, const std::string &line, int command = 1633)
{
    PelgorSetDlgItemText(page, 1635, line.c_str());
    SendMessageEmulation(page, wm_command, static_cast<uint64_t>(command), 0);
}

TEST_F(SettingsDialogs, TheUnitsPageEditsItsLinesAndMovesThemToAndFromTheSettingsFile)
{
    tag_units_equivalence_edit edit{};
    edit.packed = pack({"Dollar,USD", "Hour,Hr"});
    // The bit of the strict option, which the page shows as box 1640.
    edit.flags = 0x08;
    // Has to be set before the page is made, because the page takes its first lines and its box
    // from this record.
    units_equivalence_target = &edit;
    PelgorHandle page = nullptr;  // made as the settings dialog makes its pages
    PelgorRecreateDialog(-1, units_equivalence_page_template, units_equivalence_page_proc, classic_main_window(), &page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(list_lines(page), (std::vector<std::string>{"Dollar,USD", "Hour,Hr"}));
    EXPECT_EQ(PelgorIsDlgButtonChecked(page, 1640), 1);

    // a line taken up for editing leaves the list; with the field in use the user is asked
    PelgorHandle list = PelgorGetDlgItem(page, 1636);
    SendMessageEmulation(list, lb_set_cur_sel, 0, 0);
    // Takes the selected line out of the list and into the field.
    click(page, 1638);
    EXPECT_EQ(item_text(page, 1635), "Dollar,USD");
    EXPECT_EQ(list_lines(page), (std::vector<std::string>{"Hour,Hr"}));
    // the questions reach the message box (a quiet engine answers them itself)
    const int quiet = get_quiet_messages();
    set_quiet_messages(0);
    {
        // Holds the service tables for this block only; leaving it brings the usual message box
        // answer back.
        engine_test::saved_service_tables tables;
        gui_services.message_box = [](const char *, const char *, int) { return 7; };  // No
        SendMessageEmulation(list, lb_set_cur_sel, 0, 0);
        // The field still holds Dollar,USD, so taking up another line would lose it, and that is
        // why the page asks.
        SendMessageEmulation(page, wm_command, 1636 | (2u << 16), 0);  // a double click
        EXPECT_EQ(item_text(page, 1635), "Dollar,USD") << "declined: the field keeps its line";
        EXPECT_EQ(list_lines(page).size(), 1u);
    }
    // Puts the waiting line back, which makes two lines again; the thirty typed next, numbered 3
    // to 32, fill the list to exactly 32.
    click(page, 1633);
    EXPECT_EQ(item_text(page, 1635), "");

    // thirty-two lines at most: the 33rd is refused and told
    for (int i = 3; i <= 32; i++) type_line(page, "unit" + std::to_string(i) + ",u" + std::to_string(i));
    ASSERT_EQ(list_lines(page).size(), 32u);
    const int32_t errors = session_message_count(msg_box_error);
    type_line(page, "one,too,many");
    EXPECT_EQ(list_lines(page).size(), 32u);
    EXPECT_EQ(session_message_count(msg_box_error), errors + 1);
    // The refused line stays in the field, so what was typed is not lost.
    EXPECT_EQ(item_text(page, 1635), "one,too,many");
    // Each removal moves the next line up to index 5, so the same index serves 27 times: 32 less
    // 27 leaves the first five lines.
    for (int i = 0; i < 27; i++) {
        SendMessageEmulation(list, lb_set_cur_sel, 5, 0);
        click(page, 1634);
    }
    // The field still holds the refused line; it is emptied so that nothing is waiting there when
    // the list is applied.
    PelgorSetDlgItemText(page, 1635, "");
    const std::vector<std::string> five = list_lines(page);
    ASSERT_EQ(five.size(), 5u);

    // apply: the record takes the list and the strict option
    click(page, 1640, 0);
    // Nothing reaches the edit record before this command: it replaces the packed lines, clears
    // bit 0x08 for the unchecked box and sets changed.
    click(page, 868);
    EXPECT_EQ(packed_lines(edit.packed), five);
    EXPECT_EQ(edit.flags & 0x08, 0);
    EXPECT_EQ(edit.changed, 1);

    // saving five lines removes the keys 6 to 32, and a declined save writes nothing
    std::ofstream(settings_path(), std::ios::binary)
        << "[pelgor]\nUnits1=a,b\nUnits3=c,d\nUnits6=e,f\nUnits8=g,h\nUnits40=i,j\n";
    // The file starts with keys below, above and far beyond the five lines, so that overwriting,
    // removing and leaving alone can each be seen.
    const std::string before = read_text(settings_path());
    {
        engine_test::saved_service_tables tables;
        gui_services.message_box = [](const char *, const char *, int) { return 7; };
        click(page, 1637);
    }
    EXPECT_EQ(read_text(settings_path()), before);
    // Outside the block the suite's answer is back, which is not a No, so this time the save goes
    // through.
    click(page, 1637);
    const std::string saved = read_text(settings_path());
    // Line n of the list goes to key Units n, so the old values of Units1 and Units3 are replaced.
    for (int i = 1; i <= 5; i++)
        EXPECT_EQ(settings_value(saved, "Units" + std::to_string(i)), five[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(settings_value(saved, "Units6"), "");
    EXPECT_EQ(settings_value(saved, "Units8"), "");
    EXPECT_EQ(settings_value(saved, "Units40"), "i,j") << "beyond 32 lines nothing is touched";

    // loading takes the present keys in order and writes nothing
    std::ofstream(settings_path(), std::ios::binary) << "[pelgor]\nUnits2=x,y\nUnits7=p,q\n";
    click(page, 1639);
    // The gap between the keys closes up: Units2 becomes the first line and Units7 the second, and
    // the five lines from before are gone.
    EXPECT_EQ(list_lines(page), (std::vector<std::string>{"x,y", "p,q"}));
    EXPECT_FALSE(ini_table_loaded());
    EXPECT_EQ(read_text(settings_path()), "[pelgor]\nUnits2=x,y\nUnits7=p,q\n");
    classic_test::save_screenshot(PelgorGetToolkitWindow(page), "units_page.png");

    set_quiet_messages(quiet);
    // The page works on edit through units_equivalence_target, so it is destroyed first, then the
    // pointer is cleared, and only then is the record's memory freed.
    PelgorDestroyWindow(page);
    units_equivalence_target = nullptr;
    free_units_equivalence_edit(&edit);
}

}  // namespace
