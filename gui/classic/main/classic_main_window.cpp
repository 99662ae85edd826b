// The classic window classes, the classic main window with its parts, and its title.
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/sketch_resources.h"

#include <cstdio>
#include <cstring>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_road.h"
#include "gui/classic/shared/classic_small_windows.h"
#include "gui/classic/main/classic_window_menu.h"
#include "gui/classic/shared/colour_button.h"
#include "gui/classic/dialogs/control_panel.h"
#include "gui/classic/shared/ctext_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/equations/lookup_plot.h"
#include "gui/classic/shared/long_list.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/graph_preview.h"
#include "engine/session/main_commands.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/dialogs/print_setup_dialog.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_shape_window.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/slider_control.h"
#include "gui/classic/dialogs/spell_check_example.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/main/tool_palette.h"
#include "gui/classic/outputs/time_scaler.h"
#include "gui/classic/shared/tooltip_window.h"
#include "gui/classic/main/wip_window.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "gui/classic/main/engine_hooks.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/analysis/tool_sets.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t main_window_style = 0x00CF8000;   // overlapped, not visible
constexpr uint32_t container_style = 0x56000000;     // child, visible, clip siblings and children
constexpr uint32_t size_grip_style = 0x40000014;     // child size box, bottom-right aligned
constexpr uint32_t tooltip_style = 0x80800000;       // pop-up with a border
constexpr int32_t container_top = 2;                 // the main window's top rule
constexpr int32_t failed_window = -1;
constexpr int32_t caps_width = 8, caps_height = 10, caps_dpi_x = 88, caps_dpi_y = 90;
constexpr int32_t show_no_activate = 8;
constexpr int32_t cursor_arrow_id = 32512, cursor_wait_id = 32514;
constexpr int tool_icon_size = 16;  // the classic tool pictures
constexpr int tool_cell_margin = 7;
constexpr int title_capacity = 4096;
// the main window's title while no model is open
constexpr char program_title[] = "Pelgor";

constexpr uint32_t command_refused_while_busy_pass = 0xFFFFFFFFu;
constexpr uint32_t command_ignored = 522;
constexpr uint32_t command_exit = 526;
constexpr int16_t first_engine_command = 500;
constexpr uint32_t autosave_timer = 1;
constexpr uint32_t wm_close = 16, wm_query_end_session = 17, wm_sys_colour_change = 21, wm_focus_sketch = 1024;

// System colour indexes and the backgrounds (index + 1) of the registrations.
constexpr int colour_window = 5, colour_window_text = 8, colour_highlight = 13, colour_highlight_text = 14,
              colour_button_face = 15, colour_button_shadow = 16, colour_button_text = 18;
constexpr int64_t bg_none = 0, bg_window = 6, bg_button = 16, bg_tooltip = 25;

enum cursor_kind { cursor_arrow, cursor_wait, cursor_none, cursor_divider };

struct class_row {
    const char *name;
    PelgorWindowProc procedure;  // set here only; null: default processing until one is built
    uint32_t style;
    int32_t extra;
    cursor_kind cursor;
    int64_t background;
    int32_t failure;
};

const class_row class_table[] = {
    {"Pelgor_workbench", workbench_window_proc, 0, 0, cursor_arrow, bg_window, -1},
    {"Pelgor_wip", wip_window_proc, 0, 0, cursor_wait, bg_none, -3},
    {"Pelgor_container", container_window_proc, 0, 8, cursor_arrow, bg_window, -4},
    {"Pelgor_bottom", status_bar_proc, 0, 8, cursor_arrow, bg_button, -5},
    {"Pelgor_toolwrap", toolwrap_window_proc, 8, 0, cursor_arrow, bg_none, -6},
    {"Pelgor_dialogwrap", nullptr, 8, 0, cursor_arrow, bg_none, -6},
    {"Pelgor_editwrap", nullptr, 8, 0, cursor_arrow, bg_none, -6},
    {"Pelgor_active_toolset", null_window_procedure, 0, 8, cursor_arrow, bg_button, -7},
    {"Pelgor_choice_toolset", null_window_procedure, 0, 0, cursor_arrow, bg_button, -8},
    {"Pelgor_tools", tool_palette_proc, 0, 8, cursor_arrow, bg_button, -9},
    {"Pelgor_colorbutton", colour_button_window_proc, 0, 6, cursor_none, bg_button, -11},
    {"Pelgor_text", text_window_proc, 0, 8, cursor_arrow, bg_window, -12},
    {"Pelgor_spread", table_window_proc, 0, 8, cursor_arrow, bg_window, -13},
    {"Pelgor_graphics", graphics_window_proc, 0, 8, cursor_arrow, bg_none, -15},
    {"Pelgor_scaler", time_scaler_proc, 0, 0, cursor_arrow, bg_button, -16},
    {"Pelgor_color", colour_palette_window_proc, 0, 0, cursor_arrow, bg_button, -17},
    {"Pelgor_font", font_sample_proc, 0, 0, cursor_arrow, bg_button, -18},
    {"spellcheck_example_window", SpellCheckExampleWndProc, 0, 0, cursor_arrow, bg_button, -18},
    {"Pelgor_lookup", lookup_plot_proc, 0, 0, cursor_none, bg_window, -19},
    {"Pelgor_guage", gauge_window_proc, 0, 0, cursor_arrow, bg_window, -20},
    {"Pelgor_ctext", ctext_window_proc, 0, 8, cursor_arrow, bg_button, -22},
    {"Pelgor_vslider", slider_window_proc, 0, 8, cursor_arrow, bg_none, -23},
    {"Pelgor_qslider", sketch_slider_window_proc, 0, 8, cursor_arrow, bg_none, -235},
    {"Pelgor_divider", divider_window_proc, 0, 0, cursor_divider, bg_window, -238},
    {"Pelgor_sketchshape", sketch_shape_window_proc, 0, 0, cursor_arrow, bg_button, -24},
    {"Pelgor_sketch_parent", model_window_proc, 0, 12, cursor_arrow, bg_window, -25},
    {"Pelgor_sketch", sketch_window_proc, 72, 12, cursor_none, bg_none, -27},
    {"Pelgor_ddeserver", nullptr, 0, 0, cursor_arrow, bg_window, -28},
    {"Pelgor_ddeclient", nullptr, 0, 0, cursor_arrow, bg_window, -29},
    {"Pelgor_longlist", long_list_proc, 8, 16, cursor_arrow, bg_window, -30},
    {"Pelgor_toolbar", toolbar_proc, 0, 8, cursor_arrow, bg_button, -34},
    {"Pelgor_tooltip", tooltip_window_proc, 0, 8, cursor_arrow, bg_tooltip, -35},
    {"Pelgor_preview", graph_preview_proc, 0, 8, cursor_arrow, bg_none, -36},
};
static_assert(sizeof class_table / sizeof class_table[0] == classic_class_count);

PelgorHandle main_window = nullptr;
PelgorHandle size_grip = nullptr;
PelgorHandle container = nullptr;
PelgorHandle tooltip = nullptr;
tag_draw_context *main_context = nullptr;
int focus_state = 0;
int registered_count = 0;
// Read by other classic windows: the platform draws themed frames (2) and the tooltip
// keeps its own background (1).
int platform_capability[2] = {0, 0};
int32_t screen_width = 0, screen_height = 0, screen_dpi_x = 96, screen_dpi_y = 96;
int tool_cell_width = 0, tool_cell_height = 0, tool_cell_half = 0;
tag_classic_colours colours{};
char stored_run_name[256];

PelgorHandle class_cursor(cursor_kind kind)
{
    switch (kind) {
    case cursor_arrow: return PelgorLoadStockCursor(nullptr, cursor_arrow_id);
    case cursor_wait: return PelgorLoadStockCursor(nullptr, cursor_wait_id);
    // The divider's program cursor comes from the archive with the divider window itself;
    // until then it shows the arrow.
    case cursor_divider: return PelgorLoadStockCursor(nullptr, cursor_arrow_id);
    default: return nullptr;
    }
}

// Message 1024: the sketch of the first model window takes the focus.
void focus_first_sketch()
{
    PelgorWindowRecord *c = PelgorWindowOf(container);
    for (PelgorHandle child = c ? c->first_child : nullptr; child; child = PelgorWindowOf(child)->next_sibling) {
        char name[64] = "";
        PelgorGetClassName(child, name, sizeof name);
        if (strcmp(name, class_table[class_sketch_parent].name) != 0) continue;
        PelgorWindowRecord *w = PelgorWindowOf(child);
        for (PelgorHandle part = w->first_child; part; part = PelgorWindowOf(part)->next_sibling) {
            PelgorGetClassName(part, name, sizeof name);
            if (strcmp(name, class_table[class_sketch].name) == 0) {
                PelgorSetFocus(part);
                return;
            }
        }
    }
}

void delete_colour_objects()
{
    for (PelgorHandle *h : {&colours.button_face_brush, &colours.button_shadow_brush, &colours.window_brush,
                            &colours.highlight_brush, &colours.shadow_pen}) {
        if (*h) PelgorDeleteObject(*h);
        *h = nullptr;
    }
}

void paint_main_window(PelgorHandle window)
{
    PelgorPaintStruct paint{};
    PelgorHandle dc = PelgorBeginPaint(window, &paint);
    if (!dc) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorHandle old_pen = PelgorSelectObject(dc, colours.shadow_pen ? colours.shadow_pen : PelgorGetStockObject(7));
    PelgorMoveToEx(dc, client.left, 0, nullptr);
    PelgorLineTo(dc, client.right, 0);
    PelgorSelectObject(dc, PelgorGetStockObject(6));  // white pen
    PelgorMoveToEx(dc, client.left, 1, nullptr);
    PelgorLineTo(dc, client.right, 1);
    PelgorSelectObject(dc, old_pen);
    PelgorEndPaint(window, dc);
}

int64_t route_command(PelgorHandle window, uint64_t wparam, int64_t lparam)
{
    if (engine_job_running() && static_cast<uint32_t>(lparam) != command_refused_while_busy_pass) return 0;
    uint32_t command = static_cast<uint32_t>(wparam & 0xFFFF);
    if (command == command_ignored) return 0;
    // scratch texts of the sender survive the dispatch
    change_scratch_hold(1);
    int64_t result = 0;
    if (command == classic_check_model_command) {
        // the model check is the model window's own command: the window comes forward
        // and checks its model
        if (PelgorHandle frame = model_frame(active_model_window())) {
            bring_window_to_front(frame, 0, 0);
            PostMessageEmulation(frame, wm_command, command, 0);
        } else {
            report(0, msg_box_error, "%s", GetResourceString(msg_no_model_to_check));
        }
    } else if (static_cast<int16_t>(command) < first_engine_command) {
        PelgorHandle child = classic_command_window();
        // Close Model closes the model whatever window is in front: an output window in
        // front would take the close for its own
        if (command == classic_close_model_command && child && !model_record_of(child))
            child = model_frame(active_model_window());
        // the print set-up is the main window's own, for the window in front
        if (command == classic_print_setup_command)
            result = classic_command_enabled(static_cast<int>(command)) ? print_setup_dialog(child) : 0;
        else if (child && child != window) result = SendMessageEmulation(child, wm_command, wparam, lparam);
    }
    else {
        // the engine's main-menu commands run on a worker, never on the window's thread
        start_engine_command(command);
    }
    change_scratch_hold(-1);
    return result;
}

}  // namespace

const char *classic_class_name(int which)
{
    return which >= 0 && which < classic_class_count ? class_table[which].name : "";
}

int32_t register_window_classes()
{
    if (registered_count == classic_class_count) return 1;
    platform_capability[0] = 2;
    platform_capability[1] = 1;
    for (int i = registered_count; i < classic_class_count; i++) {
        const class_row &row = class_table[i];
        PelgorWindowClass c{};
        c.style = row.style;
        c.procedure = row.procedure;
        c.window_extra = row.extra;
        c.cursor = class_cursor(row.cursor);
        c.background = row.background;
        c.class_name = row.name;
        if (!PelgorRegisterClass(&c)) return row.failure;
        registered_count = i + 1;
    }
    return 1;
}

int create_main_window()
{
    int32_t registered = register_window_classes();
    if (registered != 1) return registered;
    main_context = screen_context();
    main_window = PelgorCreateWindow(0, class_table[class_workbench].name, program_title, main_window_style,
                                     default_position, default_position, default_position, default_position, nullptr,
                                     0, nullptr, nullptr);
    if (!main_window) {
        destroy_classic_windows();
        return failed_window;
    }
    load_system_colours();
    if (main_context && main_context->measuring_device) {
        PelgorHandle dc = main_context->measuring_device;
        screen_width = PelgorGetDeviceCaps(dc, caps_width);
        screen_height = PelgorGetDeviceCaps(dc, caps_height);
        screen_dpi_y = PelgorGetDeviceCaps(dc, caps_dpi_y);
        screen_dpi_x = PelgorGetDeviceCaps(dc, caps_dpi_x);
        set_screen_resolution(screen_dpi_x, screen_dpi_y);
    }
    size_grip = PelgorCreateWindow(0, "Scrollbar", "", size_grip_style, 0, 0, 0, 0, main_window, 0, nullptr, nullptr);
    restart_autosave_timer();
    PelgorRect client{};
    PelgorGetClientRect(main_window, &client);
    container = PelgorCreateWindow(0, class_table[class_container].name, "", container_style, 0, 0,
                                   static_cast<int32_t>(client.right - client.left),
                                   static_cast<int32_t>(client.bottom - client.top), main_window, 0, nullptr, nullptr);
    if (!container) {
        destroy_classic_windows();
        return failed_window;
    }
    tool_cell_width = tool_icon_size + tool_cell_margin;
    tool_cell_height = tool_icon_size + tool_cell_margin;
    tool_cell_half = tool_cell_height / 2;
    tooltip = PelgorCreateWindow(0, class_table[class_tooltip].name, "", tooltip_style, 0, 0, 0, 0, main_window, 0,
                                 nullptr, nullptr);
    // shown while the main window is: a hidden main window keeps its tooltip hidden too
    if (tooltip && PelgorIsWindowVisible(main_window)) PelgorShowWindow(tooltip, show_no_activate);
    layout_main_window(main_window);
    // the classic windows lay themselves out with these, read once
    const int32_t metrics[9] = {28, 4, 15, 33, 32, 6, 5, 2, 3};
    for (int i = 0; i < 9; i++) session_preferences().system_metrics[i] = PelgorGetSystemMetrics(metrics[i]);
    recent_models(nullptr, 2);
    // Posted messages may be delivered from now on; worker requests are announced here.
    PelgorSetMainFrame(container);
    PelgorSetRequestWindow(main_window);
    return 1;
}

void destroy_classic_windows()
{
    // the control panel is a window of its own, not a child of the main window
    show_control_panel(-1, 0, 0, 0, 0);
    clear_window_menu();
    release_main_menus();
    end_window_layers();
    // the classic start loaded both default tool sets
    if (!session_preferences().toolkit_gui && main_window) {
        free_tool_table(0);
        free_tool_table(1);
    }
    PelgorSetRequestWindow(nullptr);
    PelgorSetMainFrame(nullptr);
    release_screen_context();
    main_context = nullptr;
    if (main_window) PelgorKillTimer(main_window, autosave_timer);
    // the children go with the main window
    if (main_window) PelgorDestroyWindow(main_window);
    main_window = container = size_grip = tooltip = nullptr;
    delete_colour_objects();
    // the dialogs' fonts are kept from their first use until the classic windows end
    for (int which : {dialog_font_standard, dialog_font_alternate, dialog_font_fallback}) discard_dialog_font(which);
    // the sketch's cursors and pictures are loaded by the first model window
    free_all_sketch_resources();
    for (int i = registered_count - 1; i >= 0; i--) PelgorUnregisterClass(class_table[i].name);
    registered_count = 0;
    focus_state = 0;
}

PelgorHandle classic_main_window() { return main_window; }
PelgorHandle classic_container_window() { return container; }
PelgorHandle classic_size_grip() { return size_grip; }
PelgorHandle classic_tooltip_window() { return tooltip; }
int classic_focus_state() { return focus_state; }

void load_system_colours()
{
    delete_colour_objects();
    colours.button_face = PelgorGetSysColor(colour_button_face);
    colours.button_shadow = PelgorGetSysColor(colour_button_shadow);
    colours.button_text = PelgorGetSysColor(colour_button_text);
    colours.window = session_preferences().dark_mode ? 0xFFFFFF : PelgorGetSysColor(colour_window);
    colours.window_text = PelgorGetSysColor(colour_window_text);
    colours.highlight = PelgorGetSysColor(colour_highlight);
    colours.highlight_text = PelgorGetSysColor(colour_highlight_text);
    colours.button_face_brush = PelgorCreateSolidBrush(colours.button_face);
    colours.button_shadow_brush = PelgorCreateSolidBrush(colours.button_shadow);
    colours.window_brush = PelgorCreateSolidBrush(colours.window);
    colours.highlight_brush = PelgorCreateSolidBrush(colours.highlight);
    colours.shadow_pen = PelgorCreatePen(0, 1, colours.button_shadow);
}

const tag_classic_colours &classic_colours() { return colours; }

void layout_main_window(PelgorHandle window)
{
    if (!container) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    int32_t width = static_cast<int32_t>(client.right - client.left);
    int32_t height = static_cast<int32_t>(client.bottom - client.top);
    if (size_grip) {
        PelgorRect grip{};
        PelgorGetWindowRect(size_grip, &grip);
        int32_t gw = static_cast<int32_t>(grip.right - grip.left), gh = static_cast<int32_t>(grip.bottom - grip.top);
        PelgorSetWindowPos(size_grip, nullptr, width - gw, height - gh, 0, 0, 0x0001 | 0x0040);  // no size, show
    }
    PelgorSetWindowPos(container, nullptr, 0, container_top, width, height - container_top, 0);
}

void format_classic_title(char *out, size_t size, const char *model_name, int packaged, const char *output_title,
                          const char *run_name)
{
    const char *name = packaged ? GetResourceString(msg_title_packaged_model) : model_name ? model_name : "Unnamed";
    const char *version = "9.4";
    if (output_title)
        snprintf(out, size, GetResourceString(msg_title_output_layer), version, name, output_title, run_name ? run_name : "");
    else
        snprintf(out, size, GetResourceString(msg_title_model_layer), version, name, run_name ? run_name : "");
}

void classic_main_window_title(const char *run_name)
{
    if (session_preferences().toolkit_gui) return;
    if (run_name) snprintf(stored_run_name, sizeof stored_run_name, "%s", run_name);
    // with no model window left, no model is open: the title names none
    if (!session_model() || classic_model_windows().empty()) {
        if (main_window) PelgorSetWindowText(main_window, program_title);
        return;
    }
    static char title[title_capacity + 1];
    const char *path = model_path_text(0);
    format_classic_title(title, sizeof title, path && *path ? path : nullptr, 0, nullptr, stored_run_name);
    // an output window in front keeps its own title; of the model windows, the one whose
    // model the title names takes it (a window that opens or comes forward is not yet the
    // child in front when its model becomes current), and the Window menu lists it so
    if (PelgorHandle active = PelgorGetActiveChild(); active && active != container && !is_wrapper_frame(active)) {
        if (classic_window_rec *shown = active_model_window(); shown && model_record_of(active))
            active = model_frame(shown);
        PelgorSetWindowText(active, title);
    }
    // the frame on the screen shows it too: model windows live inside it
    if (main_window) PelgorSetWindowText(main_window, title);
}

int64_t workbench_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_create:
        focus_state = 3;
        break;
    case wm_size:
        layout_main_window(window);
        return 0;
    case wm_set_focus: {
        int old = focus_state;
        focus_state |= 1;
        if (!(old & 1))
            if (PelgorHandle child = PelgorGetActiveChild(); child && child != window) PelgorSetFocus(child);
        return 0;
    }
    case wm_kill_focus:
        if (wparam) return 0;  // the focus stays within the program's one GUI thread
        focus_state = 0;
        break;
    case wm_paint:
        paint_main_window(window);
        return 0;
    case wm_close:
    case wm_sys_command:
        if (message == wm_sys_command && (wparam & 0xFFF0) != sys_command_close) break;
        if (session_preferences().toolkit_gui) {
            // The application ends the program in its own order (preferences, models, engine).
            PelgorQuitApplication();
        } else if (engine_job_running()) {
            // the models cannot close under a running job: the window stays, in front
            PelgorSetWindowPos(window, nullptr, 0, 0, 0, 0, 0x0003);
        } else {
            // File > Exit's road: refused in set-up or live mode, one question per changed
            // model, and the program's end
            route_command(window, command_exit, 0);
        }
        return 0;
    case wm_query_end_session:
        if (engine_job_running()) {
            PelgorSetWindowPos(window, nullptr, 0, 0, 0, 0, 0x0003);  // to the top, no move or size
            return 0;
        }
        if (session_preferences().toolkit_gui) return 1;
        return quit_program(nullptr, 0) ? 1 : 0;
    case wm_focus_sketch:
        focus_first_sketch();
        return 0;
    case wm_sys_colour_change:
        load_system_colours();
        PelgorInvalidateRect(window, nullptr, 1);
        focus_state = 3;
        break;
    case wm_ncactivate:
        if (wparam) focus_state |= 2;
        else focus_state = 0;
        break;
    case wm_command:
        return route_command(window, wparam, lparam);
    case wm_timer:
        if (wparam != autosave_timer) break;
        autosave_minute();
        return 0;
    case wm_init_menu_popup:
        // a menu shows the states of now: the main window's own items by the rule, the
        // window's in front by that window
        refresh_opened_menu_states();
        refresh_window_menu_labels();
        if (PelgorHandle child = classic_command_window(); child && child != window)
            SendMessageEmulation(child, message, wparam, lparam);
        break;
    case wm_request:
    case wm_dialog_request:
        // every waiting slot is served, whatever announcement brought us here
        return engine_idle_work();
    case wm_invalidate:
        PelgorHandleInvalidateMessage(wparam, lparam);
        return 0;
    default:
        break;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

int64_t container_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_size:
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_command:
        if (main_window) return SendMessageEmulation(main_window, message, wparam, lparam);
        return 0;
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
