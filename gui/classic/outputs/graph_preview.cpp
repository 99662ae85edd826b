// The custom graph editor's preview window and the drawing inside it.
#include "gui/classic/outputs/graph_preview.h"

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/outputs/graphics_window.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tools_services.h"
#include "engine/analysis/graph_tool.h"
#include "engine/session/session.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t preview_style = 0x80C00000u;  // pop-up with a caption
constexpr uint32_t drawing_style = 0x50000000u;  // child, visible
constexpr int64_t preview_ended = 1, preview_closed = 0;

void end_preview(PelgorHandle shell) { PelgorEndDialog(shell, preview_ended); }

}  // namespace

int64_t preview_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // without this the close button (or Escape, command 2) would leave the modal preview
    // standing
    if ((message == wm_sys_command && (wparam & 0xFFF0) == sys_command_close) ||
        (message == wm_command && (wparam & 0xFFFF) == 2)) {
        PelgorEndDialog(window, preview_closed);
        return 0;
    }
    // the keys go to the drawing, which ends the preview on one
    if (message == wm_activate && (wparam & 0xFFFF) != 0) PelgorSetFocus(PelgorGetDlgItem(window, graph_preview_item));
    // the drawing fills the window as shown, whose frame the toolkit settles only then
    if (message == wm_size) {
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        if (PelgorHandle drawing = PelgorGetDlgItem(window, graph_preview_item))
            PelgorSetWindowPos(drawing, nullptr, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0);
        return 0;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

int64_t graph_preview_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    // the graph's record sits in window word 0, as in a graphics window, whose painting
    // this is; its commands and its close are not the preview's
    case wm_paint:
    case wm_erase_background:
    case wm_size: return graphics_window_proc(window, message, wparam, lparam);
    case wm_left_down:
    case wm_right_down:
    case wm_middle_down:
    case wm_key_down: end_preview(PelgorGetParent(window)); return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int preview_custom_graph(PelgorHandle dialog, model_hnd model, void *definition, tag_hblk_head **heap)
{
    if (!dialog || !definition) return 0;
    PelgorRect area{};
    PelgorGetWindowRect(dialog, &area);
    PelgorHandle shell = PelgorCreateDialogWindow(0, dialog, preview_window_proc, preview_style,
                                                  GetResourceString(msg_custom_preview),
                                                  static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                                                  static_cast<int32_t>(area.right - area.left),
                                                  static_cast<int32_t>(area.bottom - area.top), 2);
    if (!shell) return 0;
    PelgorRect client{};
    PelgorGetClientRect(shell, &client);
    PelgorHandle drawing = PelgorCreateWindow(0, classic_class_name(class_preview), "", drawing_style, 0, 0,
                                              static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom),
                                              shell, graph_preview_item, nullptr, nullptr);
    tag_graph_record *graph = nullptr;
    if (drawing) {
        set_graph_preview_window(drawing);
        graph = static_cast<tag_graph_record *>(
            open_custom_graph_window(model, definition, 0, heap, session_preferences(), session_live_state()));
        if (graph) {
            PelgorSetFocus(drawing);
            PelgorRunModalDialog(shell);
        }
        set_graph_preview_window(nullptr);
    }
    PelgorReleaseCapture();
    graph_close_output(graph);
    PelgorDestroyWindow(shell);
    return graph ? 1 : 0;
}
