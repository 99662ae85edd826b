// The classic control panel: its frame, tabs and page switching, placement and life cycle,
// the graph-scaling page, the print-options launcher and the classic service entries.
#include "gui/classic/dialogs/control_panel.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "gui/classic/dialogs/custom_graph_page.h"
#include "gui/classic/dialogs/datasets_page.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "engine/session/preference_table.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/main/sketch_page_breaks.h"
#include "gui/classic/dialogs/time_axis_page.h"
#include "gui/classic/equations/variable_chooser.h"
#include "gui/classic/main/window_layers.h"
#include "engine/files/settings_section.h"
#include "engine/model/model_var_lists.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Tags the call that show_control_panel hands to the main thread when it is entered on another
// one.
constexpr uint32_t request_show_control_panel = 37;
constexpr int32_t tab_selection_changed = -551;
constexpr uint32_t wm_nc_left_down = 161;
constexpr uint64_t extended_control_parent = 0x10000;
constexpr uint64_t tab_control_style = 0x56000200;  // child, visible, clipping siblings and children, multi-line
constexpr uint32_t size_grip_style = 0x50000014;   // visible child size box, bottom-right aligned
constexpr int32_t first_tab_height = 100;
constexpr uint32_t swp_no_size = 1, swp_no_move = 2, swp_no_zorder = 4;
constexpr uint8_t shown_bit = 1, option_keep_placement = 1, options_visible_at_creation = 5;
constexpr int32_t item_close_button_gap = 20, item_button_gap = 8;
constexpr uint32_t notify_text_changed = 768;
// The edit text is read into a buffer of this many characters plus the closing zero, so a longer
// entry is cut before it is parsed.
constexpr int margin_text_limit = 14;
constexpr uint32_t panel_variables_changed = 1024;  // posted by a worker that changed the variables

// The row number doubles as the tab position: create_control_tabs inserts row i at tab i, and the
// tab control's selection comes back as an index into this table. Rows, tabs and
// control_page_index must therefore keep the same order and count.
const ControlPanelPage pages[control_page_count] = {
    {msg_control_tab_variables, variable_chooser_page_template, variable_chooser_page_proc},
    {msg_control_tab_time_axis, time_axis_page_template, time_axis_page_proc},
    {msg_control_tab_graph_scaling, graph_scaling_page_template, graph_scaling_page_proc},
    {msg_control_tab_datasets, datasets_page_template, datasets_page_proc},
    {msg_control_tab_custom_graphs, custom_graph_page_template, custom_graph_page_proc},
};

// The panel's state, main thread only. The page index outlives the panel.
struct tag_panel_state {
    PelgorHandle panel = nullptr;
    PelgorHandle tabs = nullptr;
    // Written from two sides: a page stores itself here during its wm_init_dialog, and
    // select_control_page passes the address to PelgorRecreateDialog.
    PelgorHandle page = nullptr;
    PelgorHandle placement = nullptr;  // brought to the top at its next paint
    // forget_panel leaves this alone, which is how a panel made again opens on the tab last
    // chosen.
    int page_index = 0;
    int32_t page_template = 0;
    PelgorDialogProc procedure = nullptr;
    uint8_t shown = 0;
    // Not cleared by forget_panel either, so the options hold from one panel to the next.
    uint8_t options = 0;
    int refresh_pending = 0;
} state;

int64_t print_options_value = 0;  // what the print-options dialog was asked for

// The panel as workers see it, and whether a change of the variables is on its way to it:
// a parse adds names one by one, and one notice is enough.
std::atomic<PelgorHandle> panel_for_workers{nullptr};
// True from the moment a worker claims the notice until the panel handles it or the post fails.
std::atomic<bool> variables_change_posted{false};

// Keeps the rectangle inside the main frame (whose screen rectangle it is measured by);
// x -1 keeps the panel's own rectangle.
void fit_into_main_frame(PelgorHandle window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // With a valid x, the position counts from the frame's top left corner and is turned into
    // screen coordinates here. For a frame spanning 100 to 900 across and 50 to 650 down, a
    // request for (700, 20, 300, 200) becomes (800, 70). Its right edge at 1100 is too far, so x
    // drops to 600 and the panel lands at (600, 70).
    PelgorRect frame{}, at{};
    if (!PelgorGetWindowRect(PelgorMainFrame(), &frame) || !PelgorGetWindowRect(window, &at)) return;
    if (x == -1) {
        x = static_cast<int32_t>(at.left);
        y = static_cast<int32_t>(at.top);
        width = static_cast<int32_t>(at.right - at.left);
        height = static_cast<int32_t>(at.bottom - at.top);
    } else {
        x += static_cast<int32_t>(frame.left);
        y += static_cast<int32_t>(frame.top);
    }
    const int32_t frame_w = static_cast<int32_t>(frame.right - frame.left);
    const int32_t frame_h = static_cast<int32_t>(frame.bottom - frame.top);
    // A frame without any area, for example, offers nothing to fit into; the panel then stays
    // where it is instead of being shrunk to nothing.
    if (frame_w <= 0 || frame_h <= 0) return;
    // The size is cut before the position is worked out. Since the panel is then no larger than
    // the frame, pulling it back from the right or bottom edge cannot push it past the left or top
    // one.
    if (width > frame_w) width = frame_w;
    if (height > frame_h) height = frame_h;
    if (x + width > frame.right) x = static_cast<int32_t>(frame.right) - width;
    if (y + height > frame.bottom) y = static_cast<int32_t>(frame.bottom) - height;
    if (x < frame.left) x = static_cast<int32_t>(frame.left);
    if (y < frame.top) y = static_cast<int32_t>(frame.top);
    PelgorSetWindowPos(window, nullptr, x, y, width, height, swp_no_zorder);
}

void move_item(PelgorHandle item, int32_t x, int32_t y)
{
    // The zero width and height are ignored because of swp_no_size. A null item is accepted, so
    // callers may pass on a failed lookup.
    if (item) PelgorSetWindowPos(item, nullptr, x, y, 0, 0, swp_no_size | swp_no_zorder);
}

// The result starts at (0, 0), so its right and bottom are the width and height. A null item gives
// zeros.
PelgorRect window_size(PelgorHandle item)
{
    PelgorRect r{};
    if (item) PelgorGetWindowRect(item, &r);
    return PelgorRect{0, 0, r.right - r.left, r.bottom - r.top};
}

// The window, its page and the tab selection stay alive, so the next show skips the creation
// branch and finds the controls as they were left.
void hide_panel(PelgorHandle panel)
{
    PelgorShowWindow(panel, 0);
    state.shown &= static_cast<uint8_t>(~shown_bit);
    remove_window_pair(panel);
}

// Clears the handles but destroys nothing; the windows must be gone or on their way out. The
// worker handle goes first, so that workers stop finding the panel before the rest of the state is
// cleared.
void forget_panel()
{
    panel_for_workers = nullptr;
    state.panel = state.tabs = state.page = state.placement = nullptr;
    state.page_template = 0;
    state.shown = 0;
}

}  // namespace

// The fallback to the first row means the reference returned is valid for every index, negative
// ones included.
const ControlPanelPage &control_panel_page(int index)
{
    return pages[index >= 0 && index < control_page_count ? index : 0];
}

PelgorHandle control_panel_window() { return state.panel; }
PelgorHandle control_page_window() { return state.page; }
// The template number is stored before its page exists and stays behind after a page fails to
// appear, so the page handle decides whether it counts.
int32_t control_page_template() { return state.page ? state.page_template : 0; }
void set_control_page_window(PelgorHandle page) { state.page = page; }
int control_refresh_pending() { return state.refresh_pending; }
void set_control_refresh_pending(int value) { state.refresh_pending = value; }

void show_control_panel(int show, int x, int y, int width, int height)
{
    // The arguments are captured by value, and the same function runs again on the main thread,
    // where this test passes. All of the state below is touched there alone.
    if (!on_gui_thread()) {
        run_on_main_thread(request_show_control_panel, [=] { show_control_panel(show, x, y, width, height); });
        return;
    }
    if (show == -1) {
        // A local copy is needed because destroying the window can bring wm_destroy, whose handler
        // clears state.panel.
        if (PelgorHandle panel = state.panel) {
            remove_window_pair(panel);
            if (state.page) PelgorDestroyWindow(state.page);
            // Cleared before the panel goes, so that an activation message arriving during its
            // destruction is not forwarded to a page that no longer exists.
            state.page = nullptr;
            PelgorDestroyWindow(panel);
        }
        forget_panel();
        state.procedure = nullptr;
        return;
    }
    if (!state.procedure) state.procedure = control_panel_proc;
    if (!state.panel) {
        // made hidden: the message that builds the tabs runs before it shows. A window of its
        // own, not a child of the main window, whose title and commands stay with the model
        // window in front.
        PelgorHandle panel =
            PelgorCreateDialogFromTemplate(-1, control_panel_template, nullptr, state.procedure, 1, nullptr);
        if (!panel) return;
        // Must be stored before wm_init_dialog is sent: that message leads to select_control_page,
        // which ignores a panel other than state.panel and would leave the tabs without a page.
        state.panel = panel;
        panel_for_workers = panel;
        state.procedure(panel, wm_init_dialog, 0, 0);
        // The init message can end with the window destroyed, when no font fits. The handles are
        // dropped so that a later call starts afresh.
        if (!PelgorWindowOf(panel)) {
            forget_panel();
            return;
        }
        // Made with no position or size of its own. It did not exist when wm_init_dialog laid out
        // the panel, hence the second layout straight after.
        PelgorCreateWindow(0, "Scrollbar", "", size_grip_style, 0, 0, 0, 0, panel, control_panel_grip_item, nullptr,
                           nullptr);
        layout_control_panel(panel);
        // An explicit placement applies at creation only; for a panel that already exists x, y,
        // width and height have no effect.
        if (x != -1) fit_into_main_frame(panel, x, y, width, height);
        if (state.options & options_visible_at_creation) PelgorShowWindow(panel, 5);
    }
    // Zero does not hide a panel that is already showing; it just makes sure that one exists.
    if (show == 0) return;
    state.shown |= shown_bit;
    add_window_pair(state.panel, nullptr, 1);
    show_window_deferred(state.panel, 5);
    // The -1 makes it take the panel's present rectangle, which brings the panel back inside if
    // the main frame was moved or shrunk while it was hidden.
    fit_into_main_frame(state.panel, -1, -1, -1, -1);
    PelgorSetWindowPos(state.panel, nullptr, 0, 0, 0, 0, swp_no_size | swp_no_move);
    PelgorShowWindow(state.panel, 9);  // brought to the front
    // Lays out the panel once more at its final size, through the same path as a resize by the
    // user.
    SendMessageEmulation(state.panel, wm_size, 0, 0);
}

void open_control_panel() { show_control_panel(1, -1, 0, 0, 0); }

// The order matters: the bottom row is placed first, because the tab control is then stretched
// down to the Close button's new position. In a client area of 400 by 500 with a Close button of
// 80 by 24, Close goes to (300, 474), and a Save button 100 wide goes to x 192. The 20 left free
// beside Close keeps it clear of the corner where the grip sits.
void layout_control_panel(PelgorHandle panel)
{
    if (!PelgorWindowOf(panel)) return;
    PelgorRect client{};
    PelgorGetClientRect(panel, &client);
    const auto right = static_cast<int32_t>(client.right), bottom = static_cast<int32_t>(client.bottom);
    if (PelgorHandle keep = PelgorGetDlgItem(panel, control_panel_keep_item))
        move_item(keep, 2, bottom - static_cast<int32_t>(window_size(keep).bottom) - 2);
    if (PelgorHandle grip = PelgorGetDlgItem(panel, control_panel_grip_item)) {
        const PelgorRect r = window_size(grip);
        move_item(grip, right - static_cast<int32_t>(r.right), bottom - static_cast<int32_t>(r.bottom));
    }
    PelgorHandle close = PelgorGetDlgItem(panel, control_panel_close_item);
    if (close) {
        const PelgorRect r = window_size(close);
        const int32_t x = right - static_cast<int32_t>(r.right) - item_close_button_gap;
        const int32_t y = bottom - static_cast<int32_t>(r.bottom) - 2;
        move_item(close, x, y);
        // Save Settings stays left of Close, on its line below the tabs
        if (PelgorHandle save = PelgorGetDlgItem(panel, control_panel_save_item))
            move_item(save, x - static_cast<int32_t>(window_size(save).right) - item_button_gap, y);
    }
    // the tab control reaches down to the close button, the page fills its display area
    if (state.tabs) PelgorLayoutTabDialog(panel, state.page, 0, control_panel_close_item, control_panel_tabs_item);
    PelgorInvalidateRect(panel, nullptr, 1);
}

void select_control_page(PelgorHandle panel, int index, int notify)
{
    // Also refuses a panel whose tab control is not made yet, since the page is created as a child
    // of it.
    if (index < 0 || index >= control_page_count || !state.panel || panel != state.panel || !state.tabs) return;
    // Index and template are set before the page is made, so code that runs during the page's init
    // already sees the new values.
    state.page_index = index;
    state.page_template = pages[index].template_id;
    PelgorRecreateDialog(index, pages[index].template_id, pages[index].procedure, state.tabs, &state.page);
    // The page gets its place in the tab's display area before it is shown; the wm_size that
    // follows lets it arrange its own items to that size.
    layout_control_panel(panel);
    if (state.page) {
        PelgorShowWindow(state.page, 5);
        SendMessageEmulation(state.page, wm_size, 0, 0);
    }
    // Posted, so it is handled after this call is over. Should the selection be reported back
    // through wm_notify, the index already matches state.page_index and the page is not built a
    // second time.
    if (notify) PostMessageEmulation(state.tabs, wm_tab_set_cur_sel, static_cast<uint64_t>(index), 0);
}

// Runs once for each panel, from wm_init_dialog. The height given at creation is provisional, as
// layout_control_panel stretches the control afterwards.
int64_t create_control_tabs(PelgorHandle panel)
{
    PelgorRect client{};
    PelgorGetClientRect(panel, &client);
    state.tabs = PelgorCreateWindow(extended_control_parent, "vtab_control", "", tab_control_style, 0, 0,
                                    static_cast<int32_t>(client.right), first_tab_height, panel,
                                    control_panel_tabs_item, nullptr, nullptr);
    if (!state.tabs) return 0;
    // The tab control is not part of the dialog template, so the panel's font has to be handed to
    // it. Without a font it keeps its own.
    if (PelgorHandle font = reinterpret_cast<PelgorHandle>(SendMessageEmulation(panel, wm_get_font, 0, 0)))
        SendMessageEmulation(state.tabs, wm_set_font, reinterpret_cast<uint64_t>(font), 0);
    for (int i = 0; i < control_page_count; i++) {
        PelgorTabItem item{1, 0, 0, GetResourceString(pages[i].title_message)};
        SendMessageEmulation(state.tabs, wm_tab_insert_item, static_cast<uint64_t>(i), reinterpret_cast<int64_t>(&item));
    }
    layout_control_panel(panel);
    // Opens the remembered page and asks for the tab to be selected too, because a new tab control
    // knows nothing of it: with page_index 3 the Datasets tab comes up again.
    select_control_page(panel, state.page_index, 1);
    return 0;
}

void save_control_settings()
{
    model_hnd model = session_model();
    tag_workbench_fields *wb = model_workbench(model);
    // The model's settings are written first, while sym_off still holds the variable; a model
    // without one gets no settings written here.
    if (wb && wb->sym_off) write_model_settings(model, -1, format_workbench_variable(-1), 0);
    // the preferences carry no workbench variable of their own
    const uint32_t kept = wb ? wb->sym_off : 0;
    if (wb) wb->sym_off = 0;
    write_preferences(0);
    // The workbench is looked up again after the write, so the value goes back into the fields as
    // they are now, and nothing happens if they are gone.
    if ((wb = model_workbench(model))) wb->sym_off = kept;
}

// A result of 1 means the message was dealt with, 0 leaves it to default processing; wm_paint, for
// one, returns 0 so that the normal painting still follows.
int64_t control_panel_proc(PelgorHandle panel, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!panel) return 0;
    switch (message) {
    case wm_size: layout_control_panel(panel); return 0;
    case wm_activate:
        if (state.page) SendMessageEmulation(state.page, wm_activate, wparam, lparam);
        return 0;
    case wm_paint:
        if (state.placement == panel) {
            // Cleared before the window is raised, so that a paint caused by the raise does not
            // raise it again.
            state.placement = nullptr;
            PelgorSetWindowPos(panel, nullptr, 0, 0, 0, 0, swp_no_size | swp_no_move);
        }
        return 0;
    case wm_notify: {
        // Notices from other controls, and other notices from the tab control, stop here; the
        // header is read only after the null test.
        const auto *header = reinterpret_cast<const PelgorNotifyHeader *>(lparam);
        if (!header || header->id_from != static_cast<uint32_t>(control_panel_tabs_item) ||
            header->code != tab_selection_changed)
            return 0;
        const auto tab = static_cast<int>(SendMessageEmulation(state.tabs, wm_tab_get_cur_sel, 0, 0));
        // The tab control has already switched, so notify is 0. The comparison keeps a click on
        // the current tab from rebuilding its page and losing what was entered there.
        if (tab >= 0 && tab != state.page_index) select_control_page(panel, tab, 0);
        return 0;
    }
    case wm_nc_left_down:
        // Only noted here; the raise waits for the next paint, and the 0 lets default processing
        // start the drag.
        if (state.options) state.placement = panel;
        return 0;
    case wm_init_dialog:
        // with no dialog font configured the template's stays; a dialog that no font fits is gone
        fit_dialog_to_font(panel, -1);
        if (!PelgorWindowOf(panel)) return 0;
        PelgorCheckDlgButton(panel, control_panel_keep_item, 1);
        PelgorEnableWindow(PelgorGetDlgItem(panel, control_panel_keep_item), 0);
        return create_control_tabs(panel);
    case wm_command:
        switch (wparam & 0xFFFF) {
        case control_panel_keep_item: {
            const bool keep = PelgorIsDlgButtonChecked(panel, control_panel_keep_item) == 1;
            state.options = static_cast<uint8_t>((state.options & ~option_keep_placement) | (keep ? 1 : 0));
            report(0, msg_box_info, "%s", GetResourceString(msg_control_placement_note));
            return 1;
        }
        case control_panel_save_item: save_control_settings(); return 1;
        case 2:  // Escape
        case control_panel_close_item: hide_panel(panel); return 1;
        default: return 0;
        }
    case wm_sys_command:
        // The low four bits of a system command are used by the system itself and have to be
        // masked off: 0xF063 compares as 0xF060. The close box then takes the same route as the
        // Close button, so it hides the panel and does not destroy it.
        if ((wparam & 0xFFF0) == sys_command_close) {
            SendMessageEmulation(panel, wm_command, control_panel_close_item, 0);
            return 1;
        }
        return 0;
    case panel_variables_changed:
        // Reset before the refresh: a worker that changes the variables while the list is being
        // refreshed can then post a new notice. Reset afterwards, that change would be swallowed.
        variables_change_posted = false;
        refresh_variable_chooser_page();
        return 0;
    case wm_destroy:
        // Covers a panel destroyed by other means than show_control_panel. The comparison protects
        // the state of a newer panel from a late message of an old one.
        if (panel == state.panel) {
            remove_window_pair(panel);
            forget_panel();
        }
        return 0;
    default: return 0;
    }
}

// Changes go straight into the session preferences as each item is used; there is no OK step and
// nothing to undo. Writing them to disk is left to save_control_settings.
int64_t graph_scaling_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t)
{
    if (!page) return 0;
    if (message == wm_init_dialog) {
        fit_dialog_to_font(page, 1);
        if (!PelgorWindowOf(page)) return 0;
        set_control_page_window(page);
        // One flag feeds two buttons, so exactly one of 1093 and 1094 is checked.
        PelgorCheckDlgButton(page, 1093, session_preferences().graph_exact_range ? 1 : 0);
        PelgorCheckDlgButton(page, 1094, session_preferences().graph_exact_range ? 0 : 1);
        // Three boxes share one byte: a graph_marks of 5 checks 1095 (1) and 1092 (4) and leaves
        // 1091 (2) clear.
        PelgorCheckDlgButton(page, 1095, session_preferences().graph_marks & 1 ? 1 : 0);
        PelgorCheckDlgButton(page, 1091, session_preferences().graph_marks & 2 ? 1 : 0);
        PelgorCheckDlgButton(page, 1092, session_preferences().graph_marks & 4 ? 1 : 0);
        PelgorCheckDlgButton(page, 722, session_preferences().sketch_graph_flash_rescale ? 1 : 0);
        PelgorCheckDlgButton(page, 723, session_preferences().sketch_graph_scale_hold & 1 ? 1 : 0);
        PelgorCheckDlgButton(page, 725, session_preferences().sketch_graph_scale_hold & 2 ? 1 : 0);
        PelgorCheckDlgButton(page, 726, session_preferences().sketch_graph_include_zero ? 1 : 0);
        char text[32];
        std::snprintf(text, sizeof text, "%lg", static_cast<double>(session_preferences().sketch_graph_margin_factor));
        PelgorSetDlgItemText(page, 724, text);
        return 1;
    }
    if (message != wm_command) return 0;
    const int32_t id = static_cast<int32_t>(wparam & 0xFFFF);
    const bool checked = PelgorIsDlgButtonChecked(page, id) == 1;
    // Changes one bit and keeps its neighbours: clearing 4 in a value of 5 leaves 1.
    auto set_bit = [checked](uint8_t *bits, uint8_t bit) {
        *bits = static_cast<uint8_t>(checked ? *bits | bit : *bits & ~bit);
    };
    switch (id) {
    case 1093: session_preferences().graph_exact_range = 1; break;
    case 1094: session_preferences().graph_exact_range = 0; break;
    case 1095: set_bit(&session_preferences().graph_marks, 1); break;
    case 1091: set_bit(&session_preferences().graph_marks, 2); break;
    case 1092: set_bit(&session_preferences().graph_marks, 4); break;
    case 722: session_preferences().sketch_graph_flash_rescale = checked ? 1 : 0; break;
    case 723:
    case 725: {
        // a fixed and a kept scale exclude each other
        const uint8_t bit = id == 723 ? 1 : 2;
        // With 723 on, the value is 1. Checking 725 first makes it 3, then the mask below leaves
        // 2, and the box of 723 is cleared to match. Unchecking a box removes its own bit and
        // needs no such step.
        set_bit(&session_preferences().sketch_graph_scale_hold, bit);
        if (checked) {
            session_preferences().sketch_graph_scale_hold &= bit;
            PelgorCheckDlgButton(page, id == 723 ? 725 : 723, 0);
        }
        break;
    }
    case 726: session_preferences().sketch_graph_include_zero = checked ? 1 : 0; break;
    case 724:
        if (((wparam >> 16) & 0xFFFF) == notify_text_changed) {
            char text[margin_text_limit + 1] = "";
            PelgorGetDlgItemText(page, 724, text, sizeof text);
            float factor = 0;
            // Text that does not start with a number, an empty field among them, leaves the factor
            // as it was. A smaller number than 1 is raised: 0.5 is stored as 1, while 1.25 is
            // kept.
            if (std::sscanf(text, "%g", &factor) == 1) session_preferences().sketch_graph_margin_factor = factor < 1.0f ? 1.0f : factor;
        }
        break;
    default: break;
    }
    return 1;
}

int64_t run_print_options_dialog(int64_t value)
{
    print_options_value = value;
    const int64_t result = print_setup_dialog(nullptr);
    if (result) {
        // Forgotten before the frames are invalidated, so that their repaint does not meet the old
        // page grid. A result of 0 leaves grid and windows untouched.
        forget_sketch_page_grid();
        // the sketches lay out their pages again and take the options
        for (classic_window_rec *r : classic_model_windows())
            if (PelgorHandle frame = model_frame(r)) PelgorInvalidateRect(frame, nullptr, 1);
    }
    return result;
}

void classic_reset_control_window(int mode)
{
    if (mode != -1 || !state.panel || !state.tabs) return;
    // Choosing the page already shown is deliberate: select_control_page does not compare indexes,
    // so the page is destroyed and made again from the current model. The tab is right already,
    // hence notify 0.
    select_control_page(state.panel, state.page_index, 0);
}

// A worker's notice stays a posted message, not a waited call: a parse names variables
// one by one, needs no result, and would otherwise wait for the main thread at every name;
// one notice on its way is enough for the page to refresh once.
void classic_update_variable_list(int, int, int)
{
    if (on_gui_thread()) {
        refresh_variable_chooser_page();
        return;
    }
    // Workers read this atomic copy because the state structure belongs to the main thread. The
    // panel may vanish after the read, which is why the result of the post is checked.
    PelgorHandle panel = panel_for_workers;
    // exchange returns the previous value, so only the first caller sees false and posts. Of 200
    // names added before the panel handles the notice, 199 return here.
    if (!panel || variables_change_posted.exchange(true)) return;
    // A failed post gives the claim back; otherwise the flag would stay true and later changes
    // would go unannounced.
    if (!PostMessageEmulation(panel, panel_variables_changed, 0, 0)) variables_change_posted = false;
}
