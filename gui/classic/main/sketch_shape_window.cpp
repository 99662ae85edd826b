// The preview windows of the object dialogs.
#include "gui/classic/main/sketch_shape_window.h"

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/sketch_shape_preview.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

// Answers WM_PAINT by fetching a paint context, measuring the client area and passing both with
// the control id to draw_sketch_shape_preview. The context must be released after the drawing;
// without one, nothing is drawn and the result is 0.
int64_t sketch_shape_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message != wm_paint) return PelgorDefWindowProc(window, message, wparam, lparam);
    tag_draw_context *context = get_paint_context(window);
    if (!context) return 0;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    draw_sketch_shape_preview(static_cast<int>(PelgorGetDlgCtrlID(window)), context, &client);
    release_draw_context(context);
    return 0;
}
