// The custom graph editor's preview: a window over the editor that shows the graph of the
// edited definition until a click or a key ends it.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/runtime/hblk.h"
#include "gui/winemu/handles.h"

// The control id of the drawing inside the preview window.
constexpr int32_t graph_preview_item = 100;

// Shows the graph of definition (a graph definition in heap, over the model's variables
// and runs) in a window over dialog's rectangle and waits until a click or a key in it, or
// its close button, ends it; then the graph is closed and the window destroyed. A graph that cannot be built (its message
// is reported) is never shown. 1 when the graph was shown. Main thread.
int preview_custom_graph(winemu::PelgorHandle dialog, model_hnd model, void *definition, tag_hblk_head **heap);

// The preview window's own procedure: its close button or Escape ends the preview, the
// drawing fills it and has the focus; the rest is the default handling.
int64_t preview_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The procedure of the drawing inside it (class Pelgor_preview): painted as a graphics
// window; a press of a mouse button or a key ends the preview.
int64_t graph_preview_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
