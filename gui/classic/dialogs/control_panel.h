// The classic control panel: a modeless dialog whose tab control shows one page at a time
// (variables, time axis, graph scaling, datasets, custom graphs), each page a dialog made
// anew when its tab is chosen; its graph-scaling page; and the print-options launcher.
#pragma once

#include <cstdint>

#include "gui/winemu/dialogs.h"
#include "gui/winemu/handles.h"

constexpr int32_t control_panel_template = 155;
constexpr int32_t graph_scaling_page_template = 197;
constexpr int32_t control_panel_keep_item = 466;
constexpr int32_t control_panel_grip_item = 467;
constexpr int32_t control_panel_tabs_item = 468;
constexpr int32_t control_panel_save_item = 487;
constexpr int32_t control_panel_close_item = 492;

// A page of the panel: the message number of its tab's title, its dialog template and its
// dialog procedure. The page is made as a child of the tab control when its tab is chosen
// and destroyed when another is, so it keeps nothing in its window between showings. Its
// procedure gets 272 once made (returns 1 after fit_dialog_to_font (page, 1); 0 when that
// fails), 6 whenever the panel is activated (same parameters as the panel's), 273 for its
// items; a result of 0 elsewhere means default processing.
struct ControlPanelPage {
    int32_t title_message;
    int32_t template_id;
    winemu::PelgorDialogProc procedure;
};
enum control_page_index : int {
    control_page_variables,      // 243, variable_chooser_page_proc
    control_page_time_axis,      // 234, time_axis_page_proc
    control_page_graph_scaling,  // 197, graph_scaling_page_proc
    control_page_datasets,       // 158, datasets_page_proc
    control_page_custom_graphs,  // 172, custom_graph_page_proc
    control_page_count
};
// The fixed page table, in tab order; index outside 0 to 4 gives page 0.
const ControlPanelPage &control_panel_page(int index);

// Creates, shows or destroys the panel. show -1 destroys it (and its page); 0 creates it
// hidden; any other value creates it when needed and shows it. x -1 keeps the placement,
// else the panel is placed at (x, y, width, height), clamped into the main frame, when it
// is made. Any thread: off the main thread the call runs on the main thread and returns
// when done. The page index survives a destroy, so the panel reopens on the same page.
void show_control_panel(int show, int x, int y, int width, int height);

int64_t control_panel_proc(winemu::PelgorHandle panel, uint32_t message, uint64_t wparam, int64_t lparam);
// Shows page index (0 to 4) in place of the current one; nothing for another index or
// without a panel. notify non-zero also selects the tab.
void select_control_page(winemu::PelgorHandle panel, int index, int notify);
void layout_control_panel(winemu::PelgorHandle panel);
// Builds the tab control with its five tabs and shows the current page; 0.
int64_t create_control_tabs(winemu::PelgorHandle panel);
// Writes the model's settings (with the workbench variable) and the preferences.
void save_control_settings();

int64_t graph_scaling_page_proc(winemu::PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam);

// Runs the modal print-options dialog with value for its procedure; when accepted, the
// sketch page breaks are computed again and every model window takes the display options.
// The dialog's result.
int64_t run_print_options_dialog(int64_t value);

// Panel state for the pages (main thread). The panel (null when none), the page shown
// (null when none), the template of the page shown (0 when none: 234 time axis, 158
// datasets ...).
winemu::PelgorHandle control_panel_window();
winemu::PelgorHandle control_page_window();
int32_t control_page_template();
// A page calls this at its 272 to become the page window.
void set_control_page_window(winemu::PelgorHandle page);
// > 0: the current page reloads its contents at its next activation (and clears it).
int control_refresh_pending();
void set_control_refresh_pending(int value);

// The main command that shows the panel (any thread): creates and shows it on its page.
void open_control_panel();

// Classic entries of the control-panel services (installed by install_classic_road only).
// mode -1: the panel's current page is made again (the model changed); otherwise nothing.
// Main thread.
void classic_reset_control_window(int mode);
// The variables page fills its list again at its next activation. Any thread: a worker's
// call is handed to the panel with one posted notice, however many names it adds.
void classic_update_variable_list(int a, int b, int c);
