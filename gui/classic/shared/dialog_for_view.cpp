// Dialog boxes over classic output windows.
#include "gui/classic/shared/dialog_for_view.h"

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "engine/runtime/report.h"

// Ends the paint level the view holds, runs the dialog and begins the paint again on the same
// window, so the three calls have to stay in this order.
int64_t PelgorDialogBoxForView(int32_t template_id, classic_window_rec *view, winemu::PelgorDialogProc procedure,
                               int64_t param)
{
    winemu::PelgorHandle parent = classic_main_window();
    bool had_context = false;
    winemu::PelgorHandle window = nullptr;
    if (view) {
        window = static_cast<winemu::PelgorHandle>(view->window);
        if (auto *context = static_cast<tag_draw_context *>(view->draw_context)) {
            had_context = true;
            // The window is copied out before end_window_paint, which can clear the context's
            // slot; it outranks the view's own window.
            if (context->window) window = context->window;
            end_window_paint(view);
        }
        view->draw_context = nullptr;
        parent = window;
    }
    int64_t result = winemu::PelgorDialogBox(template_id, parent, procedure, param);
    if (had_context && !begin_window_paint(view, window, nullptr, nullptr))
        report(0, msg_box_internal, "GEDC123");
    return result;
}
