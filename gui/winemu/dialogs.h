// Dialogs of the emulation: dialogs built from the templates of the language file, run
// as modal dialog boxes, modeless dialogs or notebook pages, and their items by id. A
// dialog procedure answers 0 for what it leaves to the default procedure.
//
// Dialog template (resource type 9; little-endian; offsets from the data start):
//   0  u32 style   4 i16 x   6 i16 y   8 i16 width   10 i16 height (dialog units)
//   12 u16 caption text number   14 i16 control count   16 control records of 20 bytes:
//   0 u32 style  4 i32 id  8 i16 x  10 i16 y  12 i16 width  14 i16 height
//   16 u16 text number  18 i8 class code  19 not read
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/winemu/handles.h"
#include "gui/winemu/window_record.h"

namespace winemu {

using PelgorDialogProc = PelgorWindowProc;

constexpr size_t dialog_template_header_bytes = 16;
constexpr size_t dialog_control_bytes = 20;

struct PelgorDialogControl {
    uint32_t style;
    int32_t id;
    int16_t x, y, width, height;
    uint16_t text;
    int8_t class_code;
};
struct PelgorDialogTemplate {
    uint32_t style;
    int16_t x, y, width, height;
    uint16_t caption;
    int16_t control_count;
};
// Reads the header and control i of a template of size bytes; false when outside it or
// when the control count is negative or runs past the data.
bool PelgorReadDialogTemplate(const uint8_t *data, size_t size, PelgorDialogTemplate *header);
bool PelgorReadDialogControl(const uint8_t *data, size_t size, int index, PelgorDialogControl *control);
// The class name of a class code, "" for 0 and for codes outside the table.
const char *PelgorDialogClassName(int code);

// The dialog base units (x unit low 16 bits, y unit high 16 bits), recorded when the
// classic windows start; 0 means "ask PelgorGetDialogBaseUnits".
void PelgorSetDialogBaseUnits(int32_t units);

// mode 2 or more: modal dialog; 0 or 1: modeless dialog; below 0: page (of notebook page
// `page` of the parent when page >= 0). Pixels. 0 when it cannot be made.
PelgorHandle PelgorCreateDialogWindow(int32_t page, PelgorHandle parent, PelgorDialogProc procedure, uint32_t style,
                                      const char *caption, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t mode);
// Builds a template (read by number when record is null; a given record is freed).
PelgorHandle PelgorCreateDialogFromTemplate(int32_t page, int32_t template_id, PelgorHandle parent,
                                            PelgorDialogProc procedure, int32_t mode, uint8_t *record);

// Any thread. The value given to PelgorEndDialog (toolkit OK, Cancel, Yes, No mapped to
// 1, 2, 6, 7); 0 when the template is missing.
int64_t PelgorDialogBox(int32_t template_id, PelgorHandle parent, PelgorDialogProc procedure, int64_t param);
// Any thread. A modeless dialog under the main frame; the procedure gets 272 (with a
// null window when the template is missing).
PelgorHandle PelgorCreateDialog(int32_t template_id, PelgorDialogProc procedure, int mode_flag);
int64_t PelgorRunDialogModal(PelgorHandle dialog);
// The modal run engine code uses for dialogs it built itself; the toolkit's result.
int64_t PelgorRunModalDialog(PelgorHandle dialog);
int PelgorEndDialog(PelgorHandle dialog, int64_t result);

// Items: children of the dialog, one level deep, in creation order.
PelgorHandle PelgorGetDlgItem(PelgorHandle dialog, int32_t id);
// -1 when the item is missing or its procedure throws; 0 when the dialog is no window.
int64_t PelgorSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam);
int PelgorSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text);
int64_t PelgorGetDlgItemText(PelgorHandle dialog, int32_t id, char *buffer, int32_t size);
int PelgorSetDlgItemInt(PelgorHandle dialog, int32_t id, uint32_t value, int is_signed);
int PelgorCheckDlgButton(PelgorHandle dialog, int32_t id, int state);
int PelgorIsDlgButtonChecked(PelgorHandle dialog, int32_t id);
int64_t PelgorGetDlgCtrlID(PelgorHandle window);

// The extra window slots of the running dialog box (param n of PelgorDialogBox gives |n|
// slots; null while no such dialog runs). The procedure keeps its extra window in slot 0.
extern PelgorHandle *PelgorDialogExtraWindows;
// Destroys the window a slot holds and clears the slot.
void PelgorDestroyExtraWindow(PelgorHandle *slot);
// Destroys the page held in the variable, builds the template as a page of the parent
// (notebook page `page` when page >= 0) into it and sends the procedure 272.
void PelgorRecreateDialog(int32_t page, int32_t template_id, PelgorDialogProc procedure, PelgorHandle parent,
                          PelgorHandle *variable);
// Places a tab control between two items of a dialog and the child in its page area.
void PelgorLayoutTabDialog(PelgorHandle dialog, PelgorHandle child, int32_t upper_id, int32_t lower_id, int32_t tab_id);

// Control message shorthands.
int64_t PelgorComboBoxAddString(PelgorHandle combo, int32_t unused, const char *text);
int64_t PelgorListBoxAddString(PelgorHandle list, int32_t unused, const char *text);
int64_t PelgorListBoxInsertString(PelgorHandle list, int32_t index, const char *text);
int64_t PelgorListBoxGetTextLen(PelgorHandle list, int32_t index);
int64_t PelgorEditReplaceSel(PelgorHandle edit, const char *text);
int64_t PelgorTabInsertItem(PelgorHandle tab, int32_t index, const void *item);

}  // namespace winemu
