// The classic windows' three layers inside the main window's container (1 model windows,
// 2 panels, 3 output windows in wrapper frames), which of them is active, cycling through
// them from the keyboard, and the message filter through which every keyboard and mouse
// message passes before it is dispatched (accelerators, stop keys, window pairs).
#pragma once

#include <cstdint>

#include "engine/session/window_order.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"

// The layer of a child of the container, told by its window class: 1, 2 or 3.
int window_layer_of(winemu::PelgorHandle frame);
// The active classic window (null for none) and the current layer (0 none).
winemu::PelgorHandle classic_active_window();
int classic_current_layer();
// Where the main menu's commands below 500 go: the active classic window, else the first
// shown child of the container (before any window was activated).
winemu::PelgorHandle classic_command_window();

// direction 0 and mode below 1: activates the container child that holds window (mode
// negative: without restacking it); mode 1 or more: the next layer that has windows.
// direction not 0: the next window of the layer mode (0: the current layer) after window.
// window null: something else is activated after a window went away. The window
// activated, or null. Off the main thread the call is carried out there.
winemu::PelgorHandle bring_window_to_front(winemu::PelgorHandle window, int direction, int mode);

// Brings layer (1 to 3) forward; 1 when it has windows, 0 when it is empty.
int switch_window_layer(int layer);
// Bit 4 of the window-order options: model windows stay behind every other kind of
// child. Flipped by the main command that keeps models behind; the new state.
int toggle_models_behind();
int models_kept_behind();

// Restack a window by its layer's rule; x -1 with moving allowed keeps a panel where it is.
int place_model_window(winemu::PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);
int place_panel_window(winemu::PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);
int place_output_window(winemu::PelgorHandle window, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);
// The top-left corner of window relative to the parent's client area (screen coordinates
// without a parent), as (y << 16) + x.
int64_t window_origin_in_parent(winemu::PelgorHandle window, winemu::PelgorHandle parent);
// Where output windows go that are given no place, in the container's client coordinates:
// the drawing area of the model window in front, so that they keep off its tool bars and
// palettes; the container's whole client area without one.
winemu::PelgorRect free_output_area();
// Where text windows given no place open, in the container's client coordinates: the
// largest strip of the free area beside the drawing of the model window in front, so that
// the model stays in sight (free_area_beside_drawing); the free area without a drawing.
winemu::PelgorRect text_output_area();
// The next cascaded position for a window of w by h in the free area, in the container's
// client coordinates.
void next_cascade_position(int32_t w, int32_t h, int32_t *x, int32_t *y);

// Windows whose messages a handler (or, null, the modeless dialog test) sees first.
int add_window_pair(winemu::PelgorHandle window, window_pair_handler handler, int to_front);
int remove_window_pair(winemu::PelgorHandle window);

// The filter, as the emulation layer's message pump: message is the current message.
void engine_message_hook(winemu::PelgorMessage *message);
// Starts the classic windows' filter and layer state (bit 4 of the options set), and
// ends it again.
void start_window_layers();
void end_window_layers();
