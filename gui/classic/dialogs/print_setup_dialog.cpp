// The print set-up dialog: its controls from and back into the print preferences, and the
// scope choices the active window offers.
#include "gui/classic/dialogs/print_setup_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/main/model_window_title.h"
#include "engine/session/preference_table.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/main/sketch_page_breaks.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/settings_file.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/platform.h"
#include "gui/winemu/printing.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Shows the print preferences in a dialog and, on OK, writes them back and saves them.
// print_setup_dialog notes the window to be printed and runs the dialog; initialise fills the
// controls and offers the scopes that window allows, and store reads the controls back. Scope,
// percentage and a heading changed by the user are kept here in file-level variables, which the
// printing code reads through the small functions at the end. Sizes are held in inches and
// converted to centimetres only for display.
enum : int32_t {
    item_scope_all = 950,
    item_scope_selection = 951,
    item_use_height = 952,
    item_use_width = 953,
    item_date = 954,
    item_full_page = 955,
    item_fit_page = 956,
    item_caption_under = 958,
    item_height = 959,
    item_landscape = 961,
    item_each_output = 962,
    item_caption_bottom = 963,
    item_percentage = 964,
    item_portrait = 965,
    item_printer_list = 966,
    item_hidden = 967,
    item_printer_setup = 968,
    item_given_size = 969,
    item_caption = 970,
    item_sketch_heading = 971,
    item_percentage_radio = 972,
    item_scope_window = 973,
    item_width = 974,
};

constexpr int32_t print_setup_template = 186;
// Bits of size_options[2]. Width and height can stand together, as 3 when both boxes are checked;
// the other three each belong to one radio button.
constexpr uint8_t size_width = 1, size_height = 2, size_fit = 4, size_full_page = 8, size_percentage = 16;
// default_sketch_heading also makes at most 1023 characters, so a heading offered by it is read
// back whole and store can compare the two.
constexpr int text_limit = 1023;
// Names are put into the list and read back with this same size, so a name cut at 99 characters
// still compares equal to itself.
constexpr int printer_name_bytes = 100;

// Set only while the dialog runs, as the way to tell initialise which window it is for. Null
// disables the scope choices.
PelgorHandle active_window = nullptr;
// 0 prints the window, 1 the selection and 2 all, as store derives it from the radios.
int scope = 0;
int percentage = 100;
// Empty until the user has typed a heading of their own; while it is empty, a default is made for
// the sketch being printed.
std::string heading;
std::string proposed_heading;  // what the dialog offered for the window it was opened for

std::string item_text(PelgorHandle dialog, int32_t item)
{
    char text[text_limit + 1] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

void enable(PelgorHandle dialog, int32_t item, bool on) { PelgorEnableWindow(PelgorGetDlgItem(dialog, item), on ? 1 : 0); }
void check(PelgorHandle dialog, int32_t item, bool on) { PelgorCheckDlgButton(dialog, item, on ? 1 : 0); }
bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) != 0; }

void set_number(PelgorHandle dialog, int32_t item, double value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    PelgorSetDlgItemText(dialog, item, text);
}

// Formats a message with one number or text into an item.
template <typename T> void set_formatted(PelgorHandle dialog, int32_t item, int32_t message, T value)
{
    // The message must hold a single conversion that fits T, since snprintf does not check it. The
    // result is cut at 255 characters.
    char text[256];
    snprintf(text, sizeof text, GetResourceString(message), value);
    PelgorSetDlgItemText(dialog, item, text);
}

std::string class_of(PelgorHandle window)
{
    // A null window gives an empty name, so callers can compare the class without testing the
    // handle first.
    char name[64] = "";
    if (window) PelgorGetClassName(window, name, sizeof name);
    return name;
}

// The first child of a wrapper frame, or the window itself.
PelgorHandle inner_window(PelgorHandle window)
{
    // A wrapper without a child is returned as it is, and so is not taken for a graph by the class
    // test that follows.
    if (class_of(window) == "Pelgor_toolwrap")
        if (PelgorWindowRecord *w = PelgorWindowOf(window); w && w->first_child) return w->first_child;
    return window;
}

void fill_print_scope_model(PelgorHandle dialog, classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    const bool metric = session_preferences().use_centimetres;
    const double unit = metric ? 2.54 : 1.0;
    // An inch is 2.54 cm, so these are device pixels per inch. An extent of 960 pixels at 96 per
    // inch is 10 inches, or 25.4 when centimetres are in use. 96 stands in when no positive
    // resolution is reported.
    const double dpi_x = cm_to_device(nullptr, 1, 2.54), dpi_y = cm_to_device(nullptr, 0, 2.54);
    const double width = (s->extent_right - s->extent_left) / (dpi_x > 0 ? dpi_x : 96) * unit;
    const double height = (s->extent_bottom - s->extent_top) / (dpi_y > 0 ? dpi_y : 96) * unit;
    // a size read off a ruler: a tenth of the unit, and the unit named
    char text[256];
    snprintf(text, sizeof text, GetResourceString(metric ? msg_print_scope_view_cm : msg_print_scope_view), width,
             height);
    PelgorSetDlgItemText(dialog, item_scope_window, text);
    check(dialog, item_scope_window, true);
    enable(dialog, item_scope_selection, false);
    if (tag_model_block *head = model_head(s->model))
        set_formatted(dialog, item_scope_all, msg_print_scope_views, static_cast<int>(head->sketch_view_count));
    else
        PelgorSetDlgItemText(dialog, item_scope_all, "");
    // The text offered is remembered so that store can tell whether the user changed it. A heading
    // typed earlier takes precedence over the default.
    proposed_heading = heading.empty() ? default_sketch_heading(record) : heading;
    PelgorSetDlgItemText(dialog, item_sketch_heading, proposed_heading.c_str());
    enable(dialog, item_caption_under, false);
    enable(dialog, item_caption_bottom, false);
}

void fill_print_scope_other(PelgorHandle dialog, PelgorHandle window)
{
    // Checked although disabled just below, so that store reads scope 0 for a window that offers
    // no choice.
    check(dialog, item_scope_window, true);
    for (int32_t item : {item_scope_window, item_scope_selection, item_percentage, item_sketch_heading, item_scope_all})
        enable(dialog, item, false);
    PelgorHandle inner = inner_window(window);
    if (class_of(inner) == "Pelgor_graphics") {
        enable(dialog, item_percentage, true);
        PelgorSetDlgItemText(dialog, item_scope_window, GetResourceString(msg_print_scope_graph));
        // Counts the graph windows in the container: the wrappers whose first child is a graph.
        // With one graph, "all" would mean the same as the window, so the scope radios are enabled
        // only from two on.
        int count = 0;
        if (PelgorWindowRecord *container = PelgorWindowOf(classic_container_window()))
            for (PelgorHandle child = container->first_child; child;) {
                PelgorWindowRecord *c = PelgorWindowOf(child);
                if (!c) break;
                if (class_of(child) == "Pelgor_toolwrap" && c->first_child && class_of(c->first_child) == "Pelgor_graphics")
                    count++;
                child = c->next_sibling;
            }
        if (count > 1) {
            set_formatted(dialog, item_scope_all, msg_print_scope_graphs, count);
            enable(dialog, item_scope_window, true);
            enable(dialog, item_scope_all, true);
        }
    }
}

void fill_printer_list(PelgorHandle dialog)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_printer_list);
    SendMessageEmulation(list, cb_reset_content, 0, 0);
    char device[256] = "";
    PelgorGetProfileString("windows", "device", "", device, sizeof device);
    // The device entry has the form name,driver,port, and only the name before the first comma is
    // wanted for comparing with the printer names.
    if (char *comma = strchr(device, ',')) *comma = 0;
    // the printer is chosen in the system's print dialog, which Printer Setup opens (and
    // which offers a file to print into when there is no printer); the list only shows it
    enable(dialog, item_printer_setup, true);
    enable(dialog, item_printer_list, false);
    char first[1100];
    // The first line tells where printing goes now, and the order of the tests matters: a print
    // file comes before the lack of a printer, and a named default before the general wording.
    if (const char *file = PelgorPrintFile(); *file)
        snprintf(first, sizeof first, GetResourceString(msg_print_to_file_entry), file);
    else if (!PelgorPrinterAvailable())
        snprintf(first, sizeof first, "%s", GetResourceString(msg_print_no_printer_entry));
    else if (device[0])
        snprintf(first, sizeof first, "%s", device);
    else
        snprintf(first, sizeof first, GetResourceString(msg_print_default_printer), device);
    PelgorComboBoxAddString(list, 0, first);
    const char *stored = session_preferences().printer_name;
    int selected = 0;
    for (int i = 0; i < PelgorPrinterCount(); i++) {
        char name[printer_name_bytes] = "";
        PelgorPrinterName(i, name, sizeof name);
        // the default printer stands first already
        if (!name[0] || strcmp(name, device) == 0) continue;
        // The position comes from the combo box itself; the loop index would not do, because
        // skipped names leave no line.
        const int64_t at = PelgorComboBoxAddString(list, 0, name);
        if (stored && strcmp(stored, name) == 0) selected = static_cast<int>(at);
    }
    SendMessageEmulation(list, cb_set_cur_sel, static_cast<uint64_t>(selected), 0);
}

void size_fields_follow(PelgorHandle dialog)
{
    const bool given = checked(dialog, item_given_size);
    // store sets the width and height bits from these boxes whatever radio is chosen, so they are
    // cleared as soon as another size rule takes over.
    if (!given) {
        check(dialog, item_use_width, false);
        check(dialog, item_use_height, false);
    }
    for (int32_t item : {item_width, item_height, item_use_width, item_use_height}) enable(dialog, item, given);
}

void initialise(PelgorHandle dialog)
{
    const tag_engine_preferences &p = session_preferences();
    PelgorSetDlgItemText(dialog, item_caption, p.print_caption ? p.print_caption : "");
    check(dialog, item_date, p.print_options[0] != 0);
    PelgorShowWindow(PelgorGetDlgItem(dialog, item_hidden), 0);
    check(dialog, item_caption_under, p.print_options[3] == 0);
    check(dialog, item_caption_bottom, p.print_options[3] != 0);
    const int orientation = p.print_options[2];
    // 1 is landscape and 2 portrait; any other value leaves the orientation to each output.
    check(dialog, orientation == 1 ? item_landscape : orientation == 2 ? item_portrait : item_each_output, true);
    const uint8_t rule = p.size_options[2];
    // Width and height are tested first, then fit and full page. A rule with none of these bits, 0
    // included, shows as a percentage.
    if (rule & (size_width | size_height)) {
        check(dialog, item_use_width, rule & size_width);
        check(dialog, item_use_height, rule & size_height);
        check(dialog, item_given_size, true);
    } else if (rule & size_fit) {
        check(dialog, item_fit_page, true);
    } else if (rule & size_full_page) {
        check(dialog, item_full_page, true);
    } else {
        check(dialog, item_percentage_radio, true);
    }
    // The stored inches become the unit shown: 8.5 appears as 21.59 in centimetres. store divides
    // by the same factor.
    const double unit = session_preferences().use_centimetres ? 2.54 : 1.0;
    set_number(dialog, item_width, p.print_dimensions[0] * unit);
    set_number(dialog, item_height, p.print_dimensions[1] * unit);
    // Each opening starts at 100; an earlier percentage is not offered again.
    percentage = 100;
    if (active_window) {
        if (classic_window_rec *record = model_record_of(active_window)) fill_print_scope_model(dialog, record);
        else fill_print_scope_other(dialog, active_window);
    } else {
        for (int32_t item : {item_scope_window, item_scope_selection, item_scope_all, item_percentage})
            enable(dialog, item, false);
    }
    set_number(dialog, item_percentage, percentage);
    fill_printer_list(dialog);
    // Comes after the size radios are set, because it reads which of them is checked.
    size_fields_follow(dialog);
}

void store_printer(PelgorHandle dialog)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_printer_list);
    const int64_t at = SendMessageEmulation(list, cb_get_cur_sel, 0, 0);
    const char *stored = session_preferences().printer_name;
    if (at <= 0) {
        if (stored) {
            open_printer(nullptr, nullptr, "", nullptr, 0);
            rebuild_font_list();
        }
        return;
    }
    char name[printer_name_bytes] = "";
    PelgorGetDlgItemText(dialog, item_printer_list, name, sizeof name);
    // The printer is opened and the fonts are listed again only for a name that differs from the
    // stored one.
    if (!stored || strcmp(stored, name) != 0) {
        open_printer(nullptr, nullptr, name, nullptr, 0);
        rebuild_font_list();
    }
}

void replace_text(char *&field, const std::string &text)
{
    // The field owns its text, which must come from malloc or strdup or be null. An empty text is
    // stored as null, and initialise shows that as an empty caption.
    free(field);
    field = text.empty() ? nullptr : strdup(text.c_str());
}

void store(PelgorHandle dialog)
{
    tag_engine_preferences &p = session_preferences();
    store_printer(dialog);
    p.print_options[0] = checked(dialog, item_date) ? 1 : 0;
    p.print_options[3] = checked(dialog, item_caption_bottom) ? 1 : 0;
    // The reverse of the choice made in initialise: 0 for each output, 1 for landscape, 2 for
    // portrait.
    p.print_options[2] = checked(dialog, item_each_output) ? 0 : checked(dialog, item_landscape) ? 1 : 2;
    scope = checked(dialog, item_scope_all) ? 2 : checked(dialog, item_scope_selection) ? 1 : 0;
    // Built from zero so that no bit of the former rule survives. A given size with both boxes
    // checked gives 1 | 2 = 3.
    uint8_t rule = 0;
    if (checked(dialog, item_use_width)) rule |= size_width;
    if (checked(dialog, item_use_height)) rule |= size_height;
    if (checked(dialog, item_fit_page)) rule |= size_fit;
    if (checked(dialog, item_full_page)) rule |= size_full_page;
    if (checked(dialog, item_percentage_radio)) {
        rule |= size_percentage;
        std::string text = item_text(dialog, item_percentage).substr(0, 19);
        // Reads a leading whole number, so "75%" gives 75; text without one gives 100. Under
        // another size rule the field is not read and the 100 set by initialise stays.
        if (sscanf(text.c_str(), "%d", &percentage) != 1) percentage = 100;
    }
    p.size_options[2] = rule;
    const double unit = session_preferences().use_centimetres ? 2.54 : 1.0;
    float value = 0;
    // A field that does not start with a number leaves the stored dimension as it was. In
    // centimetres, 21.59 is stored as 8.5.
    if (sscanf(item_text(dialog, item_width).c_str(), "%g", &value) == 1) p.print_dimensions[0] = static_cast<float>(value / unit);
    if (sscanf(item_text(dialog, item_height).c_str(), "%g", &value) == 1) p.print_dimensions[1] = static_cast<float>(value / unit);
    replace_text(p.print_caption, item_text(dialog, item_caption));
    // the heading made for this window is kept only once the user has changed it: kept
    // as it stands, it named this model's path and view on the prints of every other
    const std::string typed = item_text(dialog, item_sketch_heading);
    // A heading the user has emptied is a change too: it clears the kept one, and the next sketch
    // is offered its default again.
    if (typed != proposed_heading) heading = typed;
}

}  // namespace

int64_t print_setup_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    switch (static_cast<int32_t>(wparam & 0xFFFF)) {
    case 1:
        store(dialog);
        // another printer or orientation: the sketches' page breaks are worked out again
        forget_sketch_page_grid();
        PelgorEndDialog(dialog, 1);
        return 1;
    case 2: PelgorEndDialog(dialog, 0); return 1;
    case item_printer_setup: {
        PelgorHandle list = PelgorGetDlgItem(dialog, item_printer_list);
        const int64_t at = SendMessageEmulation(list, cb_get_cur_sel, 0, 0);
        char name[printer_name_bytes] = "";
        // A name is passed only for a line below the first, since the first may hold a description
        // instead of a printer's name.
        if (at > 0) PelgorGetDlgItemText(dialog, item_printer_list, name, sizeof name);
        open_printer(nullptr, nullptr, name, dialog, 0);
        // Filled again because the set-up may have changed the printer or the print file that the
        // first line reports.
        fill_printer_list(dialog);
        return 1;
    }
    case item_full_page:
    case item_fit_page:
    case item_given_size:
    case item_percentage_radio: size_fields_follow(dialog); return 1;
    default: return 0;
    }
}

std::string default_sketch_heading(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    // Without a sketch state there is neither a path nor a title to build from, so the heading is
    // empty.
    if (!s) return {};
    char name[256] = "", text[1024];
    format_model_window_title(record, name, sizeof name);
    snprintf(text, sizeof text, GetResourceString(msg_print_heading_default), model_file_path(s, s->model), name);
    return text;
}

int print_setup_dialog(PelgorHandle window)
{
    active_window = window;
    // Cleared for windows that get no heading proposal, or store would compare their text with
    // what an earlier sketch window was offered.
    proposed_heading.clear();
    const int64_t answer = PelgorDialogBox(print_setup_template, classic_main_window(), print_setup_dialog_proc, 0);
    active_window = nullptr;
    if (answer != 1) return 0;
    // Only OK gets this far, and store has already changed the preferences in memory. They are
    // written only if the settings file can be read; the result is 1 in either case.
    if (read_ini_file(nullptr, nullptr, 1) >= 0) write_preferences(1);
    return 1;
}

int print_scope() { return scope; }
// Resets the scope alone; the percentage and the heading stay, unlike in
// forget_print_setup_choices.
void reset_print_scope() { scope = 0; }
void forget_print_setup_choices()
{
    scope = 0;
    percentage = 100;
    heading.clear();
}
int print_percentage() { return percentage; }
// Returns a reference to the kept text itself, so a later OK or forget_print_setup_choices changes
// what the caller sees. Copy it to keep it.
const std::string &sketch_print_heading() { return heading; }
