// The divider window and the procedures that answer nothing.
#include "gui/classic/shared/classic_small_windows.h"

#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {
PelgorHandle dragging = nullptr;  // the divider being dragged
}  // namespace

int64_t divider_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_paint: {
        // the class background fills it
        PelgorPaintStruct paint{};
        if (PelgorHandle dc = PelgorBeginPaint(window, &paint)) PelgorEndPaint(window, dc);
        return 0;
    }
    case wm_left_down:
        dragging = window;
        PelgorSetCapture(window);
        return 0;
    case wm_left_up:
        if (dragging == window) {
            dragging = nullptr;
            PelgorReleaseCapture();
        }
        return 0;
    case wm_mouse_move: {
        if (dragging != window) break;
        auto y = static_cast<int16_t>((static_cast<uint64_t>(lparam) >> 16) & 0xFFFF);
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        int32_t height = static_cast<int32_t>(client.bottom - client.top);
        int32_t beyond = y < 0 ? y : y > height ? y - height : 0;
        if (beyond != 0) {
            int64_t id = PelgorGetWindowLong(window, -12);
            SendMessageEmulation(PelgorGetParent(window), wm_command, static_cast<uint64_t>(id) & 0xFFFF, beyond);
        }
        return 0;
    }
    default:
        break;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

int64_t null_window_procedure(PelgorHandle, uint32_t, uint64_t, int64_t) { return 0; }
