// The engine's classic main window: hidden in the toolkit GUI, it still receives the
// engine's commands and the announcements of the request slots through which engine
// workers reach the main thread. Registers the classic window classes, makes the window
// with its size grip, client container and tooltip window, keeps the shared system
// colours, and takes it all down again at exit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/winemu/handles.h"

// The classic window classes, in the order they are registered; keep in step with the
// class table in classic_main_window.cpp.
enum classic_window_class : int {
    class_workbench, class_wip, class_container, class_bottom, class_toolwrap, class_dialogwrap, class_editwrap,
    class_active_toolset, class_choice_toolset, class_tools, class_colorbutton, class_text, class_spread,
    class_graphics, class_scaler, class_color, class_font, class_spellcheck_example, class_lookup, class_guage,
    class_ctext, class_vslider, class_qslider, class_divider, class_sketchshape, class_sketch_parent, class_sketch,
    class_ddeserver, class_ddeclient, class_longlist, class_toolbar, class_tooltip, class_preview,
    classic_class_count
};
static_assert(classic_class_count == 33);

// The registered name of a class ("Pelgor_text"), or "" outside the table.
const char *classic_class_name(int which);

// Registers the 32 classic classes, each with its window procedure (the one place a class
// gets it). 1, or the failure value of the first class that could not be registered (-1
// the main window ... -35 the tooltip); the classes before it stay. Windows of classes
// whose procedures are not built yet get default processing.
int32_t register_window_classes();

// Makes the hidden main window, its size grip, container and tooltip window, reads the
// screen's size and resolution, and makes the container the layer's main frame and the
// main window the request window. 1, or the negative class failure or -1 when a window
// could not be made (nothing is left behind then).
int create_main_window();

// Takes the classic windows down: the layer's main frame cleared, the main context
// released, the shared brushes and pens deleted, the windows destroyed. Safe when
// nothing was made.
void destroy_classic_windows();

winemu::PelgorHandle classic_main_window();
winemu::PelgorHandle classic_container_window();
winemu::PelgorHandle classic_size_grip();
winemu::PelgorHandle classic_tooltip_window();
// Bit 1: the main window holds the focus; bit 2: it is active.
int classic_focus_state();

// The system colours of the classic windows and brushes and a pen made from them; made
// anew on every call.
struct tag_classic_colours {
    uint32_t button_face, button_shadow, button_text, window, window_text, highlight, highlight_text;
    winemu::PelgorHandle button_face_brush, button_shadow_brush, window_brush, highlight_brush, shadow_pen;
};
void load_system_colours();
const tag_classic_colours &classic_colours();

// Places the size grip in the client area's bottom-right corner and the container under
// the main window's two-pixel top rule.
void layout_main_window(winemu::PelgorHandle window);

// The classic main window's title: with the toolkit GUI active nothing happens. run_name
// null keeps the stored run name. The title is at most 4096 characters.
void classic_main_window_title(const char *run_name);
// The title classic_main_window_title would set, for the model's name and packaged flag
// (name null: "Unnamed").
void format_classic_title(char *out, size_t size, const char *model_name, int packaged, const char *output_title,
                          const char *run_name);

// The main window's procedure: serves the request slots (1025, 1026) and deferred
// invalidations (1027), lays out its parts, keeps the focus state, and routes commands:
// refused while an engine job runs unless lParam is 0xFFFFFFFF; 522 ignored; below 500
// (signed 16-bit) to the active child window.
int64_t workbench_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// The container: repainted when sized, commands passed to the main window.
int64_t container_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
