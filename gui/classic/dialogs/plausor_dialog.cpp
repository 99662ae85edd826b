// The classic model-test dialog.
#include "gui/classic/dialogs/plausor_dialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/main/window_layers.h"
#include "engine/model/display_names.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/sync.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/plausor_tests.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Lets the user choose model tests from a list, select them by constraint, and run the chosen
// ones, those of one constraint or all of them on a worker thread. open_classic_plausor_dialog
// creates the single window, has the test list built and fills the list boxes; plausor_dialog_proc
// then turns commands into changes of choice or a start of tests. A line number in the test list
// box serves as the entry number, so that box must keep the order in which fill_lists adds its
// lines. The graph choice and the filters are copied into plausor_settings before a run and on
// destruction.
enum : int32_t {
    item_add = 451,
    item_clear = 452,
    item_filter_list = 453,
    item_test_one = 458,
    item_filter_2 = 459,
    item_remove = 460,
    item_chosen = 461,
    item_simulate = 462,
    item_test_all = 463,
    item_tests = 464,
    item_filter_1 = 465,
    item_size_grip = 467,
    item_close = 492,
    item_chosen_label = 516,
};
// These arrive in the high 16 bits of wparam with the control's id in the low 16: 0x000201D0 is
// notification 2 from control 464, a double click in the test list.
constexpr uint32_t notify_selection = 1, notify_double_click = 2;
constexpr uint32_t request_open_plausor_dialog = 52;
constexpr uint64_t cmd_select_pointer = 359;
constexpr uint32_t wm_close = 16;
constexpr uint32_t size_grip_style = 0x50000014;  // visible child size box, bottom-right aligned
constexpr int32_t filter_text_limit = 1024;

// Null means no dialog exists, and the opener creates a window only then, which keeps it to one.
// Cleared in wm_destroy and once more at the end of destroy_dialog.
PelgorHandle dialog_handle = nullptr;
// True when the test list must be built before the dialog is shown: at the start, after a new
// window is created and after a close. A successful build clears it, so opening a dialog that is
// already open keeps its lists as they are.
bool rebuild_list = true;
tag_plausor_job running_job;  // read by the worker while the job runs

// The tests of model on a worker, their report in the test report window.
void start_tests(model_hnd model, uint32_t constraint, bool chosen_inputs)
{
    // The worker is handed only the address of the job, so the job has to outlast this call.
    // Filling it again during a run would change what the worker reads; the dialog's commands are
    // refused while engine_job_running for that reason too.
    running_job = tag_plausor_job{model, constraint, chosen_inputs, &session_preferences(), session_live_state()};
    run_in_thread(reported_plausor_job, &running_job, 0);
}

int64_t send(PelgorHandle dialog, int32_t item, uint32_t message, uint64_t wparam = 0, int64_t lparam = 0)
{
    return PelgorSendDlgItemMessage(dialog, item, message, wparam, lparam);
}
void add_line(PelgorHandle dialog, int32_t item, const std::string &text)
{
    send(dialog, item, lb_add_string, 0, reinterpret_cast<int64_t>(text.c_str()));
}
std::string line_text(PelgorHandle dialog, int32_t item, int64_t index)
{
    std::vector<char> text(4096, '\0');
    // The line index goes in the low 32 bits and the buffer size in the high 32: index 3 with 4096
    // bytes gives 0x0000100000000003. A negative index would overwrite the size, so callers test
    // for one first.
    const uint64_t word = static_cast<uint64_t>(index) | (static_cast<uint64_t>(text.size()) << 32);
    if (send(dialog, item, lb_get_text, word, reinterpret_cast<int64_t>(text.data())) < 0) return "";
    return text.data();
}
// The selected lines of a list that allows several, in list order.
std::vector<int32_t> selected_lines(PelgorHandle dialog, int32_t item)
{
    const int64_t count = send(dialog, item, lb_get_sel_count);
    // Covers both an empty selection and a negative error result, which would otherwise become a
    // huge vector size.
    if (count <= 0) return {};
    std::vector<int32_t> lines(static_cast<size_t>(count));
    const int64_t got = send(dialog, item, lb_get_sel_items, static_cast<uint64_t>(count),
                             reinterpret_cast<int64_t>(lines.data()));
    lines.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return lines;
}

bool is_constraint(model_hnd model, uint32_t symbol)
{
    // Symbol 0 stands for "not found" and is refused before the symbol table is asked, so a failed
    // find_symbol can be passed straight in.
    const tag_sym_entry *e = symbol ? sym_entry(model, symbol) : nullptr;
    return e && e->type == CONSTRAINT;
}

// The constraint a line of the filter list names: as shown, else as the model file writes it.
uint32_t constraint_named(model_hnd model, const std::string &name)
{
    if (!model || name.empty()) return 0;
    // find_symbol and normalize_name take a writable pointer, so they work on copies and the
    // caller's name stays as it is. The second spelling is tried only when the first finds
    // nothing; a name found as another type of symbol gives 0 at once.
    std::string text = name;
    uint32_t symbol = find_symbol(model, text.data(), 0);
    if (!symbol) {
        if (char *written = normalize_name(text.data(), 0, 0)) {
            std::string again = written;
            symbol = find_symbol(model, again.data(), 0);
        }
    }
    return is_constraint(model, symbol) ? symbol : 0;
}

void fill_lists(PelgorHandle dialog, model_hnd model)
{
    send(dialog, item_tests, lb_reset_content);
    // Entry i must become line i: add_chosen and filter_chosen pass line numbers and entry numbers
    // to each other without converting them.
    for (int32_t i = 0; i < plausor_test_count(); i++) add_line(dialog, item_tests, plausor_entry_text(model, i));
    send(dialog, item_chosen, lb_reset_content);
    send(dialog, item_filter_list, lb_reset_content);
    // filter_chosen recognises these two lines by comparing their text, so both places must take
    // it from the same messages.
    add_line(dialog, item_filter_list, GetResourceString(msg_gui_plausor_all_inputs));
    add_line(dialog, item_filter_list, GetResourceString(msg_gui_plausor_no_inputs));
    const tag_model_block *m = model_head(model);
    // A null model block, or one without sorted symbols, leaves just the two fixed lines.
    // Constraints are listed in the order of sorted_symbols.
    for (int32_t i = 0; m && m->sorted_symbols && i < m->symbol_count; i++)
        if (is_constraint(model, m->sorted_symbols[i]))
            add_line(dialog, item_filter_list, symbol_display_name(model, m->sorted_symbols[i], 1));
}

// The entry's state is the record of the choice and the chosen list box mirrors it: line k there
// shows the k-th entry whose state is 1. Code that changes one must change the other in the same
// step.
bool entry_chosen(int32_t entry) { return plausor_entry_state(plausor_test_node(entry)) == 1; }
// The k-th chosen entry of the test list, or -1.
int32_t chosen_entry(int32_t k)
{
    // k counts down at chosen entries only. With entries 2, 5 and 7 chosen and k = 1, entry 2
    // lowers k to 0 and entry 5 is returned.
    for (int32_t i = 0; i < plausor_test_count(); i++)
        if (entry_chosen(i) && k-- == 0) return i;
    return -1;
}

// The selected test entries join the chosen list where the test list's order puts them.
void add_chosen(PelgorHandle dialog)
{
    for (int32_t entry : selected_lines(dialog, item_tests)) {
        // An entry chosen earlier is skipped, or it would get a second line and the lines after it
        // would no longer match their entries.
        if (entry_chosen(entry)) continue;
        int64_t before = 0;
        for (int32_t i = 0; i < entry; i++) before += entry_chosen(i) ? 1 : 0;
        const std::string text = line_text(dialog, item_tests, entry);
        send(dialog, item_chosen, lb_insert_string, static_cast<uint64_t>(before), reinterpret_cast<int64_t>(text.c_str()));
        plausor_choose_entry(entry, 1);
    }
}

void remove_chosen(PelgorHandle dialog)
{
    const std::vector<int32_t> lines = selected_lines(dialog, item_chosen);
    std::vector<int32_t> entries;
    for (int32_t line : lines) entries.push_back(chosen_entry(line));
    for (int32_t entry : entries) plausor_choose_entry(entry, 0);
    // Deleted from the last line to the first, so that the numbers of the lines still to go stay
    // valid.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        send(dialog, item_chosen, lb_delete_string, static_cast<uint64_t>(*line));
}

// "All" selects every test entry, "None" none, a constraint the entries it refers to.
void filter_chosen(PelgorHandle dialog, model_hnd model)
{
    const int64_t at = send(dialog, item_filter_list, lb_get_cur_sel);
    if (at < 0) return;
    const std::string text = line_text(dialog, item_filter_list, at);
    if (text == GetResourceString(msg_gui_plausor_all_inputs)) {
        // Line -1 addresses the whole list in one message.
        send(dialog, item_tests, lb_set_sel, 1, -1);
        return;
    }
    // The old selection goes first, so a constraint's entries replace it instead of adding to it.
    // It stays empty when the line names no constraint or the constraint matches no entry.
    send(dialog, item_tests, lb_set_sel, 0, -1);
    if (text == GetResourceString(msg_gui_plausor_no_inputs)) return;
    const uint32_t symbol = constraint_named(model, text);
    if (!symbol) return;
    // The marks are cleared once and then gathered over all the constraint's equations, so an
    // entry that any of them refers to ends up marked. The loop below copies the marks to the list
    // box.
    plausor_clear_selection();
    for (uint32_t eq = sym_entry(model, symbol)->first_equation; eq; eq = equation_record(model, eq)->next)
        select_constraint_test_entries(model, equation_nodes(model, eq));
    if (plausor_selection_count() == 0) return;
    for (int32_t i = 0; i < plausor_test_count(); i++)
        if (plausor_entry_selected(i)) send(dialog, item_tests, lb_set_sel, 1, i);
}

float read_filter(PelgorHandle dialog, int32_t item)
{
    char text[filter_text_limit + 1] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    float value = 0;
    // A leading number is enough: "12 abc" gives 12. Text without one gives the missing value,
    // which write_filter shows as an empty field.
    return sscanf(text, "%g", &value) == 1 ? value : static_cast<float>(missing_value);
}
void write_filter(PelgorHandle dialog, int32_t item, float value)
{
    char text[32] = "";
    // Compared after narrowing to float, the same form read_filter stores.
    if (value != static_cast<float>(missing_value)) snprintf(text, sizeof text, "%g", static_cast<double>(value));
    PelgorSetDlgItemText(dialog, item, text);
}

int64_t initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    // Created without a size, since layout_plausor_dialog below gives it its place in the corner.
    PelgorCreateWindow(0, "Scrollbar", "", size_grip_style, 0, 0, 0, 0, dialog, item_size_grip, nullptr, nullptr);
    tag_plausor_settings &settings = plausor_settings();
    // settings.draw holds a control id, and the loop relies on the ids from plausor_draw_all to
    // plausor_draw_default being consecutive.
    for (int32_t radio = plausor_draw_all; radio <= plausor_draw_default; radio++)
        PelgorCheckDlgButton(dialog, radio, radio == settings.draw ? 1 : 0);
    write_filter(dialog, item_filter_1, settings.filter[0]);
    write_filter(dialog, item_filter_2, settings.filter[1]);
    layout_plausor_dialog(dialog);
    return 1;
}

void destroy_dialog()
{
    // A local copy is kept because wm_destroy clears dialog_handle. That handler also comes back
    // here through close_classic_plausor_dialog, and the null test ends the second call.
    PelgorHandle dialog = dialog_handle;
    if (!dialog) return;
    remove_window_pair(dialog);
    PelgorShowWindow(dialog, 0);
    PelgorDestroyWindow(dialog);
    dialog_handle = nullptr;
}

// Client rectangle of a child.
PelgorRect child_rect(PelgorHandle dialog, int32_t item)
{
    PelgorRect r{};
    PelgorGetWindowRect(PelgorGetDlgItem(dialog, item), &r);
    PelgorPoint top_left{r.left, r.top}, bottom_right{r.right, r.bottom};
    PelgorScreenToClient(dialog, &top_left);
    PelgorScreenToClient(dialog, &bottom_right);
    return PelgorRect{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}
void place(PelgorHandle dialog, int32_t item, int64_t x, int64_t y, int64_t width, int64_t height)
{
    // In a small dialog the layout's subtractions can come out at zero or below; a control then
    // shrinks to one pixel.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    PelgorSetWindowPos(PelgorGetDlgItem(dialog, item), nullptr, static_cast<int32_t>(x), static_cast<int32_t>(y),
                       static_cast<int32_t>(width), static_cast<int32_t>(height), 0);
}

}  // namespace

winemu::PelgorHandle classic_plausor_dialog() { return dialog_handle; }

void save_plausor_dialog_settings(PelgorHandle dialog)
{
    tag_plausor_settings &settings = plausor_settings();
    // Stands unless one of the three other radios is found checked.
    settings.draw = plausor_draw_default;
    for (int32_t radio : {plausor_draw_all, plausor_draw_failed, plausor_draw_none}) {
        if (PelgorIsDlgButtonChecked(dialog, radio) == 1) {
            settings.draw = radio;
            break;
        }
    }
    settings.filter[0] = read_filter(dialog, item_filter_1);
    settings.filter[1] = read_filter(dialog, item_filter_2);
}

void layout_plausor_dialog(PelgorHandle dialog)
{
    PelgorRect client{};
    // With no client width the controls keep their last places, which the next layout needs as its
    // starting point.
    if (!PelgorGetClientRect(dialog, &client) || client.right <= 0) return;
    // distances are in dialog units, as the template is laid out
    const int32_t units = PelgorGetDialogBaseUnits();
    // The base units hold the width in the low word and the height in the high one: 0x00100008
    // gives 8 and 16, so gap is 8 and bottom_gap 4. The same 8 and 16 serve when a word is zero.
    const int64_t ux = (units & 0xFFFF) > 0 ? (units & 0xFFFF) : 8, uy = ((units >> 16) & 0xFFFF) > 0 ? (units >> 16) & 0xFFFF : 16;
    const int64_t gap = 4 * ux / 4, bottom_gap = 2 * uy / 8;
    const int64_t width = client.right, height = client.bottom;
    const int64_t grip = PelgorGetSystemMetrics(2);  // the scroll bar's width
    place(dialog, item_size_grip, width - grip, height - grip, grip, grip);

    // the button column, the graph choice and the filters keep to the right edge
    const PelgorRect close = child_rect(dialog, item_close);
    // The Close button sets the move for the whole column. In a client 600 wide with gap 8 and a
    // button from 480 to 560, column_x is 512 and shift is 32. At an unchanged size shift is 0, so
    // repeated layouts do not drift.
    const int64_t column_x = width - gap - (close.right - close.left);
    const int64_t shift = column_x - close.left;
    for (int32_t item : std::initializer_list<int32_t>{item_close, item_simulate, item_test_one, item_test_all,
                                                      item_filter_1, item_filter_2, plausor_draw_all,
                                                      plausor_draw_failed, plausor_draw_none, plausor_draw_default}) {
        const PelgorRect r = child_rect(dialog, item);
        place(dialog, item, r.left + shift, r.top, r.right - r.left, r.bottom - r.top);
    }
    // close still holds the button's place from before the move, as do the labels not yet moved,
    // so the comparison below is between old positions on both sides.
    for (PelgorHandle child = PelgorGetWindowRelative(dialog, 5); child; child = PelgorGetWindowRelative(child, 2)) {
        // the unnamed labels and frames of the right column go with it
        if (PelgorGetDlgCtrlID(child) != -1 && PelgorGetDlgCtrlID(child) != 0xFFFF) continue;
        PelgorRect r{};
        PelgorGetWindowRect(child, &r);
        PelgorPoint at{r.left, r.top};
        PelgorScreenToClient(dialog, &at);
        if (at.x < close.left - gap) continue;
        PelgorSetWindowPos(child, nullptr, static_cast<int32_t>(at.x + shift), static_cast<int32_t>(at.y),
                           static_cast<int32_t>(r.right - r.left), static_cast<int32_t>(r.bottom - r.top), 0);
    }

    const PelgorRect filter = child_rect(dialog, item_filter_list);
    place(dialog, item_filter_list, filter.left, filter.top, column_x - gap - filter.left, filter.bottom - filter.top);

    const PelgorRect tests = child_rect(dialog, item_tests);
    // The middle of the space between the test list's left edge and the button column. With
    // tests.left 10, column_x 512 and gap 8 it is 257; a button width of 60 then gives both lists
    // a width of 209.
    const int64_t centre = (tests.left + column_x - gap) / 2;
    const PelgorRect add = child_rect(dialog, item_add), remove = child_rect(dialog, item_remove);
    const int64_t button_width = add.right - add.left;
    place(dialog, item_tests, tests.left, tests.top, centre - button_width / 2 - gap - tests.left,
          height - bottom_gap - tests.top);
    place(dialog, item_add, centre - button_width / 2, add.top, button_width, add.bottom - add.top);
    place(dialog, item_remove, centre - button_width / 2, remove.top, button_width, remove.bottom - remove.top);
    const int64_t right_start = centre + button_width / 2 + gap;
    const PelgorRect label = child_rect(dialog, item_chosen_label), chosen = child_rect(dialog, item_chosen);
    const PelgorRect clear = child_rect(dialog, item_clear);
    const int64_t clear_height = clear.bottom - clear.top, clear_width = clear.right - clear.left;
    // Worked out from the bottom up: the Clear button sits on the bottom gap, and the chosen list
    // takes the height that is left above it.
    const int64_t clear_top = height - bottom_gap - clear_height;
    place(dialog, item_chosen_label, right_start, label.top, column_x - gap - right_start, label.bottom - label.top);
    place(dialog, item_chosen, right_start, chosen.top, column_x - gap - right_start, clear_top - bottom_gap - chosen.top);
    place(dialog, item_clear, (right_start + column_x - gap - clear_width) / 2, clear_top, clear_width, clear_height);
    PelgorInvalidateRect(dialog, nullptr, 1);
}

int64_t plausor_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    switch (message) {
    case wm_init_dialog: return initialise(dialog);
    case wm_size: layout_plausor_dialog(dialog); return 0;
    case wm_destroy:
        // Saved first, while the controls can still be read. dialog_handle must be null before
        // close_classic_plausor_dialog runs, or that call would try to destroy this window again.
        save_plausor_dialog_settings(dialog);
        dialog_handle = nullptr;
        run_ctx->sim_command_kind = 0;
        reset_run_buffers();
        close_classic_plausor_dialog();
        return 0;
    case wm_close: destroy_dialog(); return 1;
    case wm_command: break;
    default: return 0;
    }
    // the dialog waits while a test runs: its lists are the run's choice
    if (engine_job_running()) return 0;
    // modeless: each command works on the model current when it comes
    model_hnd model = session_model();
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (item) {
    case item_add: add_chosen(dialog); return 1;
    case item_tests:
        if (notification == notify_double_click) add_chosen(dialog);
        return 0;
    case item_clear:
        plausor_clear_choices();
        send(dialog, item_chosen, lb_reset_content);
        return 1;
    case item_filter_list:
        if (notification == notify_selection) filter_chosen(dialog, model);
        return 0;
    case item_test_one: {
        save_plausor_dialog_settings(dialog);
        const int64_t at = send(dialog, item_filter_list, lb_get_cur_sel);
        // Without a selected line, or with a line that names no constraint, no test is started.
        if (uint32_t symbol = at >= 0 ? constraint_named(model, line_text(dialog, item_filter_list, at)) : 0)
            start_tests(model, symbol, false);
        return 1;
    }
    case item_remove: remove_chosen(dialog); return 1;
    case item_chosen:
        if (notification == notify_double_click) remove_chosen(dialog);
        return 0;
    case item_simulate:
        save_plausor_dialog_settings(dialog);
        start_tests(model, 0, true);
        return 1;
    case item_test_all:
        save_plausor_dialog_settings(dialog);
        start_tests(model, 0, false);
        return 1;
    case item_close:
    case 2: destroy_dialog(); return 1;
    default: return 0;
    }
}

void open_classic_plausor_dialog()
{
    if (!on_gui_thread()) {
        // The call made on the main thread enters this same function and passes the thread test.
        run_on_main_thread(request_open_plausor_dialog, [] { open_classic_plausor_dialog(); });
        return;
    }
    model_hnd model = session_model();
    if (model && classic_main_window())
        PostMessageEmulation(classic_main_window(), wm_command, cmd_select_pointer, 0);
    if (!dialog_handle) {
        // a window of its own, not a child of the main window: the main window's commands
        // and title go on to the model window in front while it is open
        dialog_handle = PelgorCreateDialogFromTemplate(-1, plausor_dialog_template, nullptr, plausor_dialog_proc, 1,
                                                       nullptr);
        if (!dialog_handle) return;
        plausor_dialog_proc(dialog_handle, wm_init_dialog, 0, 0);
        rebuild_list = true;
    }
    // An empty test list is built again as well, even if the flag says it is up to date.
    if (rebuild_list || plausor_test_count() == 0) {
        if (!build_plausor_test_list(model)) {
            rebuild_list = false;
            // This sets rebuild_list again, so the next opening makes a fresh attempt at the
            // build.
            close_classic_plausor_dialog();
            return;
        }
        rebuild_list = false;
        fill_lists(dialog_handle, model);
    }
    add_window_pair(dialog_handle, nullptr, 1);
    show_window_deferred(dialog_handle, 5);
    PelgorSetWindowPos(dialog_handle, nullptr, 0, 0, 0, 0, 3);
    PelgorShowWindow(dialog_handle, 9);
}

void close_classic_plausor_dialog()
{
    // The window goes last, because its wm_destroy calls this function again. The inner call finds
    // dialog_handle null and stops there, but it does run close_plausor_list a second time.
    close_plausor_list();
    rebuild_list = true;
    destroy_dialog();
}
