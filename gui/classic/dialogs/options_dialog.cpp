// The classic options dialog.
#include "gui/classic/dialogs/options_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/control_panel.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/dialogs/plausor_dialog.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/session/preference_table.h"
#include "gui/classic/main/window_placements.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/analysis/tool_sets.h"
#include "engine/runtime/session_record.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

// Runs a modal options dialog that copies the session preferences into its controls and, on OK,
// copies the controls back. options_dialog reads the settings file first, so initialise fills the
// controls from fresh values; store then writes back to the same preference record, and
// options_dialog saves it. Fonts take a longer path: while the dialog is open the chosen fonts
// live in held_fonts, and they reach the preferences through apply_fonts, which also rebuilds the
// classic windows. That step runs only if a font button was pressed. The file-level state outlives
// one dialog, so initialise must reset the font part of it at each opening.
enum : int32_t {
    item_font_lists = 614,
    item_font_sketch = 615,
    item_font_output = 616,
    item_font_equations = 617,
    item_font_face_only = 619,
    item_font_face = 630,
    item_device_colours = 766,
    item_smooth_scroll = 1301,
    item_black_white = 764,
    item_colour = 761,
    item_automatic = 770,
    item_no_patterns = 767,
    item_units_errors = 1979,
    item_newer_windows = 1899,
    item_sketch_smooth = 885,
    item_sketch_plain = 889,
    item_sketch_text = 890,
    item_icon_size = 1803,
    item_icon_labels = 1802,
    item_old_icons = 1813,
    item_sheet_column = 716,
    item_sheet_row = 717,
    item_sheet_none = 1763,
    item_sheet_formulas = 1764,
    item_sheet_values = 1765,
    item_doc_tool = 2000,
    item_doc_browse = 2001,
};

// Greyed out at each opening. The sheet fields among them are still filled by initialise and read
// back by store.
const int32_t disabled_items[] = {516, 517, 518, 539, item_sheet_column, item_sheet_row, item_sheet_none,
                                  item_sheet_formulas, item_sheet_values, 2002};
// The order matters: the position in this list is the value kept in icon_size, so 2 means "32px".
// Inserting a size in the middle would change the meaning of stored preferences.
const char *const icon_sizes[] = {"16px", "24px", "32px", "40px", "48px", "56px", "64px"};

// Indexes into graphics_options. Byte 2, the picture byte, has no name here but is written by the
// loop in store together with bytes 0 and 1.
constexpr int screen_byte = 0, printer_byte = 1, sketch_mode_byte = 3;
// The two low bits hold one choice, not two flags: 2 is black and white, 1 is colour, and anything
// else is shown as automatic.
constexpr uint8_t colour_mode_bits = 0x03, no_patterns_bit = 0x08;
// Longest face name copied, not counting the terminating null.
constexpr int face_chars = 31;

// Raised when a font button is pressed and cleared by initialise; store skips the costly window
// rebuild while it is false.
bool fonts_changed = false;

// The icon choices as the program started with them: a change shows only after a restart.
struct icon_choices {
    int32_t size, labels, old_icons;
};
// Filled at the first opening of the dialog and then kept for the rest of the run. If the size was
// 1 then and 3 is stored, the restart message appears; setting it back to 1 later gives no
// message, since it equals the first value again.
icon_choices start_icons{};
bool start_icons_known = false;

// Returns a pointer into the live preferences, so writing through it changes the session at once.
// The two face buttons have no full font of their own and give null.
yfont *font_of_button(int32_t item)
{
    tag_engine_preferences &p = session_preferences();
    switch (item) {
    case item_font_sketch: return &p.default_fonts[2];
    case item_font_output: return &p.default_fonts2[0];
    case item_font_equations: return &p.default_fonts2[1];
    case item_font_lists: return &p.default_fonts2[2];
    default: return nullptr;
    }
}
// Each button listed here must have a case in font_of_button, because initialise dereferences the
// result and apply_fonts passes it on to be written, both without a null test.
const int32_t font_buttons[] = {item_font_sketch, item_font_output, item_font_equations, item_font_lists};

// These buttons show a face name without size or styles.
bool face_only(int32_t item) { return item == item_font_face_only || item == item_font_face; }

std::string item_text(PelgorHandle dialog, int32_t item)
{
    // Starts empty, so a read that writes nothing gives an empty string. Longer texts are limited
    // to the buffer size.
    char text[1024] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

// Where the font text of a button's text starts: after the first "-" and the character
// that follows it; npos without a hyphen.
size_t font_text_start(const std::string &text)
{
    // The first hyphen counts, so a face name with a hyphen of its own does no harm, but a label
    // with one would be cut there. For "Lists - Arial 10" the hyphen is at 6 and the result is 8,
    // where "Arial" starts.
    const size_t hyphen = text.find('-');
    if (hyphen == std::string::npos) return hyphen;
    // The limit covers a text that ends with its hyphen: "Lists -" has 7 characters, so 8 becomes
    // 7 and substr and append still work.
    return std::min(hyphen + 2, text.size());
}

// The fonts the buttons show, kept apart from their texts: the texts are for reading.
struct held_font {
    int32_t item;
    // False until show_font_on_button has stored a font since the dialog was opened; font is not
    // to be read before that.
    bool set;
    yfont font;
};
// A font button missing from this table would still change its text, but its choice would be lost,
// as font_on_button would find nothing to return.
held_font held_fonts[] = {{item_font_lists, false, {}},  {item_font_sketch, false, {}},
                          {item_font_output, false, {}}, {item_font_equations, false, {}},
                          {item_font_face_only, false, {}}, {item_font_face, false, {}}};

// Gives a pointer into the table, so callers can change the entry; null for an item that is not a
// font button.
held_font *held_font_of(int32_t item)
{
    for (held_font &held : held_fonts)
        if (held.item == item) return &held;
    return nullptr;
}

// The font as a user reads it: its face, its size and the words of its styles.
std::string font_text(const yfont &font, bool face)
{
    std::string text = font.face;
    if (face) return text;
    text += " " + std::to_string(font.size);
    const std::pair<uint8_t, int32_t> words[] = {{font_bold, msg_font_dialog_bold},
                                                 {font_italic, msg_font_dialog_italic},
                                                 {font_underline, msg_font_dialog_underline},
                                                 {font_strikeout, msg_font_dialog_strikeout}};
    // Styles are independent bits, so several words can follow the size, in the order of the table
    // above.
    for (const auto &[bit, message] : words)
        if (font.style & bit) text += std::string(" ") + GetResourceString(message);
    return text;
}

// Keeps the label up to the font place and replaces the rest, so repeated calls do not pile up
// text. The font is held only if the button has such a place, which keeps held_fonts in step with
// what font_on_button accepts.
void show_font_on_button(PelgorHandle dialog, int32_t item, const yfont &font)
{
    const std::string text = item_text(dialog, item);
    const size_t start = font_text_start(text);
    if (start == std::string::npos) return;
    if (held_font *held = held_font_of(item)) *held = {item, true, font};
    PelgorSetDlgItemText(dialog, item, (text.substr(0, start) + font_text(font, face_only(item))).c_str());
}

// The font a button shows; false for a button without a font place in its text.
bool font_on_button(PelgorHandle dialog, int32_t item, yfont *font)
{
    if (font_text_start(item_text(dialog, item)) == std::string::npos) return false;
    const held_font *held = held_font_of(item);
    // With nothing held, the caller's font stays as it was and the result is still true, so
    // callers must pass in a font with a sensible starting value.
    if (held && held->set) *font = held->font;
    return true;
}

// Any state other than 1 counts as unchecked.
bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }

void initialise(PelgorHandle dialog)
{
    tag_engine_preferences &p = session_preferences();
    fonts_changed = false;
    // The table still has the fonts of the previous opening, including those of a cancelled one;
    // they must not be taken for current choices.
    for (held_font &held : held_fonts) held.set = false;
    // Guarded so that a later opening does not replace the values that the restart message
    // compares with.
    if (!start_icons_known) {
        start_icons = {p.icon_size, p.icon_labels, p.use_old_icons};
        start_icons_known = true;
    }
    for (int32_t item : font_buttons) show_font_on_button(dialog, item, *font_of_button(item));
    yfont face{};
    // The face preference is a plain string, so it is wrapped in an otherwise empty font to pass
    // through the same button code.
    snprintf(face.face, sizeof face.face, "%s", p.proportional_face);
    show_font_on_button(dialog, item_font_face, face);

    const uint8_t screen = p.graphics_options[screen_byte];
    // The two top bits are read from the printer byte, while colour mode and patterns below come
    // from the screen byte. store writes the one set of choices to all three bytes.
    PelgorCheckDlgButton(dialog, item_device_colours, (p.graphics_options[printer_byte] & 0xC0) != 0);
    PelgorCheckDlgButton(dialog, item_smooth_scroll, p.screen_opt2[1] != 0);
    const int mode = screen & colour_mode_bits;
    // Exactly one of the three is checked. Modes 0 and 3 both show as automatic, and storing that
    // writes 0.
    PelgorCheckDlgButton(dialog, mode == 2 ? item_black_white : mode == 1 ? item_colour : item_automatic, 1);
    PelgorCheckDlgButton(dialog, item_no_patterns, (screen & no_patterns_bit) != 0);
    PelgorShowWindow(PelgorGetDlgItem(dialog, item_units_errors), 0);
    PelgorCheckDlgButton(dialog, item_newer_windows, p.NewGui[0] != 0);
    const uint8_t sketch_mode = p.graphics_options[sketch_mode_byte];
    // Values other than 2 and 0 show as text, which store writes as 1.
    PelgorCheckDlgButton(dialog, sketch_mode == 2 ? item_sketch_smooth : sketch_mode == 0 ? item_sketch_plain : item_sketch_text,
                         1);

    PelgorHandle sizes = PelgorGetDlgItem(dialog, item_icon_size);
    // Emptied first so that the list positions match icon_sizes and can serve directly as the
    // icon_size value.
    SendMessageEmulation(sizes, cb_reset_content, 0, 0);
    for (const char *size : icon_sizes) SendMessageEmulation(sizes, cb_add_string, 0, reinterpret_cast<int64_t>(size));
    SendMessageEmulation(sizes, cb_set_cur_sel, static_cast<uint64_t>(p.icon_size), 0);
    PelgorCheckDlgButton(dialog, item_icon_labels, p.icon_labels != 0);
    PelgorCheckDlgButton(dialog, item_old_icons, p.use_old_icons != 0);

    for (int32_t item : disabled_items) PelgorEnableWindow(PelgorGetDlgItem(dialog, item), 0);
    PelgorCheckDlgButton(dialog, item_sheet_none, 1);
    // Each character becomes a one-character string. A zero character gives an empty field, which
    // store leaves alone.
    const char row[2] = {p.xls_row_char, 0}, column[2] = {p.xls_column_char, 0};
    PelgorSetDlgItemText(dialog, item_sheet_row, row);
    PelgorSetDlgItemText(dialog, item_sheet_column, column);

    const char *tool = pooled_preference(&tag_engine_preferences::lumadoc_path);
    if (!tool) tool = "";
    PelgorSetDlgItemText(dialog, item_doc_tool, tool);
}

// The classic windows made from remembered placements are made again, so that they take
// the new fonts: their places are written, the control panel goes with the cached fonts,
// and reading the places back makes it anew. The modeless model-test dialog works beside
// those windows, so while it is open they stay as they are and the user is told.
void rebuild_classic_windows()
{
    // With the toolkit interface there are no classic windows to rebuild, so nothing is done.
    if (session_preferences().toolkit_gui) return;
    if (classic_plausor_dialog()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_options_plausor_open));
        return;
    }
    // The order is needed: placements must be written while the windows still exist, and the
    // cached fonts dropped before read_window_placements creates windows that would use them.
    write_window_placements();
    show_control_panel(-1, -1, -1, -1, -1);
    for (int which : {dialog_font_standard, dialog_font_alternate, dialog_font_fallback}) discard_dialog_font(which);
    release_marker_font();
    read_window_placements();
}

// The new fonts take effect: the default face goes into the fonts that follow it, and the
// classic windows load the tool set again with them.
void apply_fonts(PelgorHandle dialog)
{
    tag_engine_preferences &p = session_preferences();
    // Writes straight into the preferences through the pointer. A button without a font place
    // leaves its preference unchanged.
    for (int32_t item : font_buttons) font_on_button(dialog, item, font_of_button(item));
    yfont face{};
    if (font_on_button(dialog, item_font_face, &face))
        snprintf(p.proportional_face, sizeof p.proportional_face, "%.*s", face_chars, face.face);
    rebuild_classic_windows();
    copy_default_face();
    // the toolkit windows hold the tools of the table in their own tool bars
    if (session_preferences().toolkit_gui) return;
    const tag_tool_set *analysis = tool_table(0);
    // The name is a handle into the engine's string block, so it can be resolved only if the tool
    // set, its name and the block all exist; otherwise an empty name is passed on.
    const char *name = analysis && analysis->name && GV.engine_strings ? hblk_text(GV.engine_strings, analysis->name) : "";
    load_tool_set(name ? name : "", 0, session_preferences().toolkit_gui != 0);
}

void store(PelgorHandle dialog)
{
    tag_engine_preferences &p = session_preferences();
    // fonts_changed also covers a font choice that was cancelled, in which case the unchanged
    // fonts are applied again.
    if (fonts_changed) apply_fonts(dialog);

    // an empty field clears the tool
    set_pooled_preference(&tag_engine_preferences::lumadoc_path, item_text(dialog, item_doc_tool).c_str());

    uint8_t *colours = p.graphics_options;  // screen, printer, picture
    for (int i = 0; i < 3; i++) {
        // Checked sets both top bits and clears the rest; unchecked clears the top bits and keeps
        // the other six.
        colours[i] = checked(dialog, item_device_colours) ? 0xC0 : colours[i] & 0x3F;
        // Clears the low four bits so that mode and patterns can be set afresh, while bits 4 and 5
        // survive if device colours are off. With 0x39, device colours off, black and white on and
        // patterns left on, the steps give 0x39, 0x30, 0x32.
        colours[i] &= 0xF0;
        if (checked(dialog, item_black_white)) colours[i] |= 2;
        else if (checked(dialog, item_colour)) colours[i] |= 1;
        if (checked(dialog, item_no_patterns)) colours[i] |= no_patterns_bit;
    }
    p.graphics_options[sketch_mode_byte] = checked(dialog, item_sketch_smooth) ? 2 : checked(dialog, item_sketch_plain) ? 0 : 1;
    p.screen_opt2[1] = checked(dialog, item_smooth_scroll);
    p.NewGui[0] = checked(dialog, item_newer_windows);
    // the box stays hidden, so the option is cleared
    p.units_mismatch_errors = checked(dialog, item_units_errors);

    const int64_t size = SendMessageEmulation(PelgorGetDlgItem(dialog, item_icon_size), cb_get_cur_sel, 0, 0);
    // A negative answer means that no entry is selected; the old size is then kept.
    if (size >= 0) p.icon_size = static_cast<int32_t>(size);
    p.icon_labels = checked(dialog, item_icon_labels);
    p.use_old_icons = checked(dialog, item_old_icons);
    if (p.icon_size != start_icons.size || p.icon_labels != start_icons.labels || p.use_old_icons != start_icons.old_icons)
        report(0, msg_box_info, "%s", GetResourceString(msg_options_icons_restart));

    const std::string row = item_text(dialog, item_sheet_row), column = item_text(dialog, item_sheet_column);
    // An empty field keeps the old character, and of a longer text the first character counts.
    if (!row.empty()) p.xls_row_char = row[0];
    if (!column.empty()) p.xls_column_char = column[0];
    p.xls_options[1] = checked(dialog, item_sheet_values) ? 1 : checked(dialog, item_sheet_formulas) ? 2 : 0;
}

void browse_doc_tool(PelgorHandle dialog)
{
    const std::string current = item_text(dialog, item_doc_tool);
    const char *chosen =
        prompt_file_name(GetResourceString(msg_options_doc_tool_title), current.c_str(), 0, 0, 0, 0, 0, 0, nullptr);
    // A null or empty answer leaves the field alone. The choice goes into the field and reaches
    // the preferences at OK.
    if (chosen && *chosen) PelgorSetDlgItemText(dialog, item_doc_tool, chosen);
}

// Every classic window draws again in the new options.
void redraw_windows()
{
    if (PelgorHandle main = classic_main_window()) PelgorSafeInvalidateRect(main, nullptr, 1);
    for (classic_window_rec *record : classic_model_windows())
        if (tag_sketch_state *s = model_window_state(record))
            if (s->sketch_child) PelgorSafeInvalidateRect(static_cast<PelgorHandle>(s->sketch_child), nullptr, 1);
}

}  // namespace

// Returns 1 if a new font was chosen and shown, 0 if the button has no font place or the choice
// was cancelled. The font on the button wins over the stored preference, so a second press
// continues from the first choice. No preference changes here.
int edit_font_button(PelgorHandle dialog, int32_t item)
{
    yfont font{0, 10, 0, ""};
    if (const yfont *current = font_of_button(item)) font = *current;
    if (!font_on_button(dialog, item, &font)) return 0;
    if (!choose_font_dialog(&font, 0)) return 0;
    show_font_on_button(dialog, item, font);
    return 1;
}

int64_t options_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    // The low 16 bits hold the control's number; the high ones hold the notification code, which
    // is not looked at.
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    switch (item) {
    // 1 and 2 are the standard OK and Cancel numbers. The store must come before the dialog ends,
    // because it reads the controls.
    case 1:
        store(dialog);
        PelgorEndDialog(dialog, 1);
        return 1;
    case 2: PelgorEndDialog(dialog, 0); return 1;
    case item_font_lists:
    case item_font_sketch:
    case item_font_output:
    case item_font_equations:
    case item_font_face_only:
    case item_font_face:
        fonts_changed = true;
        edit_font_button(dialog, item);
        return 1;
    case item_doc_browse: browse_doc_tool(dialog); return 1;
    default: return 0;
    }
}

// Returns -1 without showing the dialog if the settings cannot be read, otherwise the result of
// the write that ends it. Any answer but 1, including a failure to open the dialog, takes the
// cancel path: nothing is redrawn and write_ini_file runs instead of write_preferences.
int options_dialog()
{
    if (read_ini_file(nullptr, nullptr, 1) < 0) return -1;
    const int64_t answer = PelgorDialogBoxForView(options_dialog_template, nullptr, options_dialog_proc, 0);
    if (answer != 1) return write_ini_file(0);
    redraw_windows();
    return write_preferences(1);
}
