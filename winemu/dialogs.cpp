// Dialog items by id, ending dialogs and running dialog windows modally.
#include "winemu/dialogs.h"

#include <wx/dialog.h>

#include "winemu/input.h"
#include "winemu/messages.h"
#include "winemu/request_slots.h"
#include "winemu/toolkit_windows.h"
#include "winemu/window_record.h"

namespace winemu {

// Checks the direct children before descending into any of them, at every level, so a nearer match
// beats a deeper one under an earlier sibling. With children A (id 5, holding a control of id 7)
// and B (id 7), a search for 7 returns B. A handle without a window record gives null.
PelgorHandle PelgorGetDlgItem(PelgorHandle dialog, int32_t id)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    if (!w) return nullptr;
    for (PelgorHandle c = w->first_child; c; c = PelgorWindowOf(c)->next_sibling) {
        PelgorWindowRecord *cw = PelgorWindowOf(c);
        // Compared as signed 32-bit values, so an id of -1 matches a stored id whose low 32 bits
        // are all set.
        if (static_cast<int32_t>(cw->control_id) == id) return c;
    }
    for (PelgorHandle c = w->first_child; c; c = PelgorWindowOf(c)->next_sibling) {
        if (PelgorHandle found = PelgorGetDlgItem(c, id)) return found;
    }
    return nullptr;
}

int PelgorSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text)
{
    // Id 0 addresses the dialog itself, so its own text is set; a control with id 0 cannot be
    // reached this way.
    PelgorHandle item = id ? PelgorGetDlgItem(dialog, id) : dialog;
    if (!PelgorWindowOf(item)) return 0;
    return SendMessageEmulation(item, wm_set_text, 0, reinterpret_cast<int64_t>(text)) ? 1 : 0;
}

int64_t PelgorSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam)
{
    PelgorHandle item = PelgorGetDlgItem(dialog, id);
    if (!item) return 0;
    return SendMessageEmulation(item, message, wparam, lparam);
}

// Kind 2 is only told to leave its modal loop: ShowModal in PelgorRunModalDialog then returns the
// result, narrowed to int, and that function destroys the window. Other dialog kinds are destroyed
// here at once.
int PelgorEndDialog(PelgorHandle dialog, int64_t result)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    if (!w || !w->dialog_kind) return 0;
    if (PelgorModalDialog == dialog) PelgorModalDialog = nullptr;
    if (w->dialog_kind == 2) {
        auto *box = wxDynamicCast(w->toolkit_window, wxDialog);
        if (box && box->IsModal()) box->EndModal(static_cast<int>(result));
        return 1;
    }
    PelgorDestroyWindow(dialog);
    return 1;
}

int64_t PelgorRunModalDialog(PelgorHandle dialog)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    auto *box = w ? wxDynamicCast(w->toolkit_window, wxDialog) : nullptr;
    if (!box) return 0;
    // Kept in locals so that nested runs unwind in order: when dialog B, run from inside A, ends,
    // A is the modal dialog and owner again.
    PelgorHandle outer_modal = PelgorModalDialog, outer_owner = PelgorNativeModalOwner;
    PelgorModalDialog = dialog;
    PelgorNativeModalOwner = dialog;
    w->shown = 1;
    int64_t result = box->ShowModal();
    PelgorModalDialog = outer_modal;
    PelgorNativeModalOwner = outer_owner;
    // The handle is used up by the run, so callers must not touch the dialog afterwards.
    PelgorDestroyWindow(dialog);
    return result;
}

int64_t PelgorDialogBox(int32_t template_id, PelgorHandle parent, PelgorDialogProc procedure, int64_t param)
{
    if (!on_gui_thread()) {
        PelgorGuiRequest request{};
        request.kind = request_dialog_box;
        request.args[0] = static_cast<uint64_t>(template_id);
        request.args[1] = reinterpret_cast<uint64_t>(parent);
        request.args[2] = reinterpret_cast<uint64_t>(procedure);
        request.args[3] = static_cast<uint64_t>(param);
        int64_t result = MarshalGuiCall(&request);
        // A nonzero reply carries the result plus one: 1 gives 0 and 5 gives 4, while a reply of 0
        // also gives 0.
        return result ? result - 1 : 0;
    }
    // Dialog templates are not in the language file yet: no template, no dialog.
    return 0;
}

}  // namespace winemu

namespace winemu {

PelgorHandle PelgorCreateDialogWindow(PelgorHandle parent, const char *title, PelgorDialogProc procedure)
{
    // The record comes first because the toolkit window is constructed with its handle.
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorWindowRecord), kind_window);
    if (!handle) return nullptr;
    PelgorWindowRecord *w = PelgorWindowOf(handle);
    PelgorWindowRecord *p = PelgorWindowOf(parent);
    w->parent = nullptr;  // a dialog is not in its owner's child list: it is a window of its own
    w->dialog_kind = 2;
    w->procedure = procedure ? procedure : PelgorDefWindowProc;
    w->toolkit_window = new PelgorDialogWindow(p ? p->toolkit_window : nullptr, wxID_ANY, wxString::FromUTF8(title ? title : ""),
                                               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, handle);
    PelgorFindHandleForWindow(w->toolkit_window, handle, 0);
    return handle;
}

}  // namespace winemu
