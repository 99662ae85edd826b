// The classic model window: a frame inside the main window's container holding the status
// bar, the toolbar, the tool palette, the sketch drawing window and the in-place edit box,
// one frame per model. Its record is the model window record; the frame, the palette and
// the sketch window keep the record's address in window data word 0.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// Sizes shared by the model window's parts (classic pictures: 16-pixel boxes).
constexpr int32_t classic_toolbar_height = 28;
constexpr int32_t classic_status_height = 16;

// The frame's command that saves the model under a name the user chooses.
constexpr int32_t model_window_save_as_command = 494;

// Makes the model window of model on the main thread (a worker's call waits there):
// the record, its frame and children, the first view loaded, the model made current with
// the record as its window, the frame shown in front. The gui_services entry
// create_sketch_window of the classic road.
void create_classic_sketch_window(model_hnd model, const char *path, const char *title, int x, int y, int width,
                                  int height, int library, int reserved);

// The frame's window procedure; message 2023 answers its own address.
int64_t model_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// Places the toolbar, palette, sketch window and status bar inside the frame.
void layout_model_window(winemu::PelgorHandle frame);

// What a frame, palette or sketch window does once its record is gone: a paint only
// validates, everything else gets default processing.
int64_t model_window_gone(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The record in window data word 0 of a frame, palette or sketch window; null when gone.
classic_window_rec *model_record_of(winemu::PelgorHandle window);
// The frame of a record.
inline winemu::PelgorHandle model_frame(classic_window_rec *record)
{
    return record ? static_cast<winemu::PelgorHandle>(record->window) : nullptr;
}
// The live model windows, in the container's stacking order (front first).
std::vector<classic_window_rec *> classic_model_windows();
// The model window that was activated last, or null.
classic_window_rec *active_model_window();
void set_active_model_window(classic_window_rec *record);

// Takes the window down without asking: the model stops being current, the recovery copy
// goes, menus and children go, the record is freed (the model too with free_model), the
// frame is destroyed. 1.
int destroy_model_window(classic_window_rec *record, int free_model);

// The service entries of the classic road: the window showing the model file at path (a
// negative flags does not raise it), a redraw of a model window's sketch from any thread,
// and the check before a command that opens a model or switches the windows (1 go on).
void *find_classic_model_window(const char *path, int flags, int more);
void invalidate_classic_sketch_window(void *window);
// With ask, refused (0, the user told why) while set-up or live mode is on. Nothing is
// asked about saving: every model keeps its own window when another opens, so none closes
// here, and the save question belongs to the close of a window (close_model_window) and
// to the exit. Without ask (the end of a run) 1: the toolbar ends its own modes.
int classic_command_may_go_on(int ask);

// Passes (kind, text) to the status line of the model window window; nothing for another
// window or while no model window is active. Main thread.
void sketch_window_status(winemu::PelgorHandle window, int kind, const char *text);
// Makes the Equations tool (equations non-zero) or the pointer the window's tool and
// repaints the window unless equations is 2; any thread (a worker's call waits for the main
// thread). 1 when the window is the active one and its status text was cleared, else 0.
int set_equations_tool(int equations, winemu::PelgorHandle window);
