// A dialog box over a classic output window: the window's paint is suspended while the
// dialog runs, so the dialog's own painting never meets the window's held context.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "gui/winemu/dialogs.h"

// Runs the dialog box of template_id with the view's window as parent (the classic main
// window without a view). A drawing context the view held is given up for the dialog and
// taken again afterwards; when that fails an internal error is reported. The dialog's
// result, 0 when the template is missing.
int64_t PelgorDialogBoxForView(int32_t template_id, classic_window_rec *view, winemu::PelgorDialogProc procedure,
                               int64_t param);
