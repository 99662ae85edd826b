// Dialogs of the emulation: addressing a dialog's controls by id, and dialog boxes run
// modally. A dialog procedure answers 0 for what it leaves to the default procedure.
#pragma once

#include <cstdint>

#include "winemu/handles.h"
#include "winemu/window_record.h"

namespace winemu {

using PelgorDialogProc = PelgorWindowProc;

// The child of the dialog (searched depth-first) whose control id is id, else 0.
PelgorHandle PelgorGetDlgItem(PelgorHandle dialog, int32_t id);
int PelgorSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text);
int64_t PelgorSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam);
// Ends a dialog: a modal one returns result from its PelgorDialogBox; a modeless one is
// destroyed. 0 for a handle that is no dialog.
int PelgorEndDialog(PelgorHandle dialog, int64_t result);
// Runs the dialog of a template of the language file modally; the dialog's result, or 0
// when the template is missing or the dialog cannot be made.
int64_t PelgorDialogBox(int32_t template_id, PelgorHandle parent, PelgorDialogProc procedure, int64_t param);
// Runs an emulated dialog window (dialog kind 2) modally and releases it afterwards.
int64_t PelgorRunModalDialog(PelgorHandle dialog);

}  // namespace winemu

namespace winemu {

// A new dialog window (dialog kind 2, modal) with the procedure, its toolkit window a
// dialog owned by the parent's toolkit window; hidden until run. 0 when it cannot be made.
PelgorHandle PelgorCreateDialogWindow(PelgorHandle parent, const char *title, PelgorDialogProc procedure);

}  // namespace winemu
