// The wrapper frame (class Pelgor_toolwrap) around each classic output window: a 15-pixel
// title bar with five buttons (close, stay, print, copy, save), maximise and close at the
// right, keys and wheel turns turned into commands and scroll messages for the output.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

constexpr int32_t wrapper_title_height = 15;
// The sizing edge of a framed wrapper left, right and below its output: dragged, it
// resizes the wrapper as the title bar's caption, dragged, moves it.
constexpr int32_t wrapper_sizing_edge = 4;

int64_t toolwrap_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The button under a client point of a wrapper count buttons wide (0 none, 2 .. count+1
// the left buttons, count+2 maximise, count+3 close); client_width is the wrapper's.
int title_button_at(int32_t client_width, winemu::PelgorPoint point, int count);
// What a press at a client point of a wrapper of width by height drags: 0 nothing (a
// title button or the output), else the bits of frame_drag (the caption moves, the edges
// and the corners below resize); edge is the wrapper's sizing edge (0 for a frameless one).
enum frame_drag : int { drag_move = 1, drag_left = 2, drag_right = 4, drag_bottom = 8 };
int frame_drag_at(int32_t width, int32_t height, winemu::PelgorPoint point, int32_t edge, int count);
// Resizes the wrapper of record's output so that the output gets w by h (0 keeps that
// side), limited to the container; nothing when it has no wrapper.
void fit_wrapper_to_child(classic_window_rec *record, int32_t w, int32_t h);
// The client width a wrapper needs to show title whole between its title buttons.
int32_t wrapper_width_for_title(const char *title);
// 1 when a wrapper is maximised; restore_maximised_wrapper puts it back (nothing when none).
int wrapper_maximised();
void restore_maximised_wrapper();
// 1 when window is a wrapper frame.
int is_wrapper_frame(winemu::PelgorHandle window);
