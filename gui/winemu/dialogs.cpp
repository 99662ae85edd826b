// Dialogs built from templates, their modal and modeless runs, and items by id.
#include "gui/winemu/dialogs.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "gui/winemu/controls.h"
#include "engine/runtime/report.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

// Turns binary dialog templates into window records paired with toolkit windows, and runs the
// result as modal dialogs, modeless dialogs or notebook panels. PelgorCreateDialogFromTemplate
// decodes and scales a template, has PelgorCreateDialogWindow build the frame, then adds the
// controls one by one. PelgorDialogBox wraps that in a modal run and destroys the dialog
// afterwards. Nested modal runs work because each saves the shared globals (this pointer,
// PelgorNativeModalOwner, PelgorModalDialog) in locals and puts them back in the end.
// PelgorDialogBox and PelgorCreateDialog may be called from other threads and marshal themselves;
// the other functions make no such check.
PelgorHandle *PelgorDialogExtraWindows = nullptr;

namespace {

// Horizontal unit in the low 16 bits, vertical unit in the high 16. 0 means not known yet, and the
// next template creation then asks PelgorGetDialogBaseUnits.
int32_t base_units = 0;

constexpr int progress_dialog_opens = -25, progress_dialog_closed = -26;
constexpr int32_t short_dialog_template = 209;  // laid out with one factor of 1.3 only

// Template numbers are little-endian and are read byte by byte, so the data needs no alignment.
// The cast restores the sign: bytes FE FF give -2.
int16_t i16(const uint8_t *p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t u16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t *p)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Translates the toolkit's own button ids into the emulated dialog results. A value a procedure
// gave to PelgorEndDialog passes through unchanged unless it equals one of these four ids. Only
// PelgorRunDialogModal applies this; PelgorRunModalDialog hands back the raw value.
int64_t map_toolkit_result(int64_t result)
{
    switch (result) {
    case wxID_OK: return 1;
    case wxID_CANCEL: return 2;
    case wxID_YES: return 6;
    case wxID_NO: return 7;
    default: return result;
    }
}

// Climbs from the window to its outermost ancestor below the main frame and focuses that, not the
// control that had the focus before. A handle without a record, or one without a toolkit window,
// changes nothing.
void restore_focus(PelgorHandle window)
{
    PelgorHandle w = window;
    while (PelgorWindowOf(w) && PelgorWindowOf(w)->parent && PelgorWindowOf(w)->parent != PelgorMainFrame())
        w = PelgorWindowOf(w)->parent;
    PelgorWindowRecord *r = PelgorWindowOf(w);
    if (!r || !r->toolkit_window) return;
    r->toolkit_window->SetFocus();
    SendMessageEmulation(w, wm_set_focus, reinterpret_cast<uint64_t>(w), 0);
}

// A focused window already scheduled for destruction counts as no focus, so a modal run does not
// remember a window that is about to vanish.
PelgorHandle focus_window()
{
    wxWindow *focus = wxWindow::FindFocus();
    if (!focus || wxTheApp->IsScheduledForDestruction(focus)) return nullptr;
    return PelgorFindHandleForWindow(focus, nullptr, 0);
}

}  // namespace

void PelgorSetDialogBaseUnits(int32_t units) { base_units = units; }

// The code is the class byte of a template control and serves as an index here, so the order of
// the names is part of the template format. PelgorCreateDialogFromTemplate also tests some codes
// by number. Codes outside 0 to 19 give an empty name.
const char *PelgorDialogClassName(int code)
{
    static const char *const names[] = {"",
                                        "Button",
                                        "Edit",
                                        "Static",
                                        "Listbox",
                                        "Combobox",
                                        "Scrollbar",
                                        "pelgor_sketchshape",
                                        "pelgor_scaler",
                                        "pelgor_lookup",
                                        "Pelgor_longlist",
                                        "pelgor_ctext",
                                        "Pelgor_colorbutton",
                                        "pelgor_font",
                                        "pelgor_choice_toolset",
                                        "pelgor_active_toolset",
                                        "Bitmap",
                                        "pelgor_divider",
                                        "spellcheck_example_window",
                                        "Unknown"};
    // Catches a name added or removed, but not two names swapped.
    static_assert(std::size(names) == 20);
    return code >= 0 && code < static_cast<int>(std::size(names)) ? names[code] : "";
}

// Decodes the header and checks that all announced controls fit in the data. Bytes after the last
// control are accepted. When the count is negative or too large the result is false although the
// fields have already been written, so callers must go by the return value.
bool PelgorReadDialogTemplate(const uint8_t *data, size_t size, PelgorDialogTemplate *h)
{
    if (!data || size < dialog_template_header_bytes) return false;
    h->style = u32(data);
    h->x = i16(data + 4);
    h->y = i16(data + 6);
    h->width = i16(data + 8);
    h->height = i16(data + 10);
    h->caption = u16(data + 12);
    h->control_count = i16(data + 14);
    if (h->control_count < 0) return false;
    // The subtraction cannot wrap because the size was checked at the top, and the count is known
    // to be non-negative before it is made unsigned.
    return static_cast<uint64_t>(h->control_count) * dialog_control_bytes <= size - dialog_template_header_bytes;
}

// Checks its own bounds, whatever PelgorReadDialogTemplate found, and leaves the output untouched
// when it returns false. A negative index makes the offset wrap, which is harmless for unsigned
// numbers, and the index test then rejects it before any byte is read.
bool PelgorReadDialogControl(const uint8_t *data, size_t size, int index, PelgorDialogControl *c)
{
    uint64_t at = dialog_template_header_bytes + static_cast<uint64_t>(index) * dialog_control_bytes;
    if (!data || index < 0 || at + dialog_control_bytes > size) return false;
    const uint8_t *p = data + at;
    c->style = u32(p);
    c->id = static_cast<int32_t>(u32(p + 4));
    c->x = i16(p + 8);
    c->y = i16(p + 10);
    c->width = i16(p + 12);
    c->height = i16(p + 14);
    c->text = u16(p + 16);
    c->class_code = static_cast<int8_t>(p[18]);
    return true;
}

// Builds the record and its toolkit window as a pair. Mode 2 or more gives a modal dialog, 0 or 1
// a modeless one, and a negative mode a panel; the page matters only for panels. Returns null when
// no handle can be made.
PelgorHandle PelgorCreateDialogWindow(int32_t page, PelgorHandle parent, PelgorDialogProc procedure, uint32_t style,
                                      const char *caption, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t mode)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorWindowRecord), kind_window);
    if (!handle) return nullptr;
    PelgorWindowRecord *w = PelgorWindowOf(handle);
    PelgorWindowRecord *p = PelgorWindowOf(parent);
    if (p) {
        // The new window goes to the end of the parent's child list, the list PelgorGetDlgItem
        // searches from the front.
        w->parent = parent;
        if (p->last_child) PelgorWindowOf(p->last_child)->next_sibling = handle;
        else p->first_child = handle;
        p->last_child = handle;
    }
    w->procedure = procedure ? procedure : PelgorDefWindowProc;
    // PelgorEndDialog relies on the value 2 to recognise a modal dialog that has been ended before
    // it was shown.
    w->dialog_kind = mode >= 2 ? 2 : mode >= 0 ? 1 : 255;
    w->style = style;
    w->width = width;
    w->height = height;
    long flags = PelgorTopLevelStyle(style) | wxFRAME_NO_TASKBAR;
    if (mode >= 0) {
        // Keeps dialogs from being placed above the menu bar's height; panels are positioned
        // inside their parent and skip this.
        if (y < menu_bar_height) y = menu_bar_height;
        flags |= wxFRAME_FLOAT_ON_PARENT;
    }
    wxWindow *toolkit_parent = p ? p->toolkit_window : nullptr;
    // Only the toolkit parent becomes the notebook page. In the records the panel stays a child of
    // the notebook itself.
    if (mode < 0 && page >= 0) {
        auto *book = dynamic_cast<PelgorNotebookWindow *>(toolkit_parent);
        toolkit_parent = book ? book->GetEntryPage(page) : nullptr;
    }
    wxString title = text_from_utf8(caption);
    wxPoint pos(x, y);
    wxSize size(width, height);
    wxWindow *tw;
    if (mode >= 2) tw = new PelgorDialogWindow(toolkit_parent, wxID_ANY, title, pos, size, flags | wxCAPTION, handle);
    else if (mode >= 0) tw = new PelgorModelessDialogWindow(toolkit_parent, wxID_ANY, title, pos, size, flags, handle);
    else tw = new PelgorPanelWindow(toolkit_parent, wxID_ANY, title, pos, size, wxTAB_TRAVERSAL, handle);
    w = PelgorWindowOf(handle);
    w->toolkit_window = tw;
    PelgorFindHandleForWindow(tw, handle, 0);
    wxSize client = tw->GetClientSize();
    w->client_width = client.x;
    w->client_height = client.y;
    // Panels and mode 0 dialogs follow the style's visibility bit at once. Mode 2 waits for its
    // modal run, and mode 1 is left hidden for the caller to show.
    if (mode == 0 || mode < 0) {
        w->shown = (style & 0x10000000) ? 1 : 0;
        tw->Show(w->shown != 0);
    }
    return handle;
}

// Takes over the resource record, whether passed in or found here, and frees it on every path, so
// the caller must not use or free it afterwards. Returns null when the template is absent or
// malformed, or when the window cannot be made.
PelgorHandle PelgorCreateDialogFromTemplate(int32_t page, int32_t template_id, PelgorHandle parent,
                                            PelgorDialogProc procedure, int32_t mode, uint8_t *record)
{
    if (!base_units) base_units = PelgorGetDialogBaseUnits();
    int32_t bx = static_cast<int16_t>(base_units & 0xFFFF), by = static_cast<int16_t>((base_units >> 16) & 0xFFFF);
    // Each scaling step drops its fraction. With base units 8 by 16, px is 9 (from 9.6), py is 20
    // (from 20.8) and then 26; the short template keeps 20.
    int32_t px = static_cast<int32_t>(bx * 1.2);
    int32_t py = static_cast<int32_t>(by * 1.3);
    if (template_id != short_dialog_template) py = static_cast<int32_t>(py * 1.3);
    // Control heights use the unstretched unit while their positions use py, so rows spread out
    // but controls do not grow. With units 16 and 26, a control at y 14 with height 14 lands at
    // 45, before the margin, and is 28 high.
    int32_t sy = by;
    if (!record) record = PelgorFindResource(template_id, resource_dialog);
    if (!record) return nullptr;
    const uint8_t *data = record + resource_header_bytes;
    size_t size = PelgorResourceSize(record);
    PelgorDialogTemplate t{};
    if (!PelgorReadDialogTemplate(data, size, &t)) {
        free(record);
        return nullptr;
    }
    // Multiplying before dividing keeps precision: width 200 with px 9 gives 450. This is the
    // client size wanted; the final resize below works towards it.
    int32_t client_w = t.width * px / 4, client_h = t.height * py / 8;
    PelgorHandle dialog = PelgorCreateDialogWindow(page, parent, procedure, t.style, GetResourceString(t.caption),
                                                   t.x * px / 4, t.y * py / 8, client_w + 4, client_h + 5, mode);
    if (!dialog) {
        free(record);
        return nullptr;
    }
    // Escape presses the template's Cancel button (control 2) when it has an enabled one
    if (auto *box = dynamic_cast<wxDialog *>(PelgorWindowOf(dialog)->toolkit_window)) box->SetEscapeId(dialog_cancel_id);
    for (int i = 0; i < t.control_count; ++i) {
        PelgorDialogControl c{};
        if (!PelgorReadDialogControl(data, size, i, &c)) break;
        int32_t x = c.x * px / 4 + 4, y = c.y * py / 8 + 5, w = c.width * px / 4, h = c.height * sy / 8;
        uint32_t kind = c.style & 15;
        const char *class_name = PelgorDialogClassName(c.class_code);
        int64_t id = c.id;
        // Comboboxes of this kind sit 4 pixels higher than the template places them.
        if (c.class_code == 5 && kind == 2) y -= 4;
        // These controls take their height from py, the same unit as the row positions, so they
        // reach as far down as the rows laid out beside them. Except for class 8, the top edge
        // also moves up by half a unit and the height grows by the same amount, leaving the bottom
        // where it was.
        if ((c.class_code == 1 && kind == 7) || (c.class_code == 3 && kind == 7) || c.class_code == 8) {
            h = c.height * py / 8;
            if (c.class_code != 8) {
                y -= sy / 2;
                h += sy / 2;
            }
        }
        if (c.class_code == 3 && kind == 14) class_name = "Bitmap";
        PelgorCreateWindow(0, class_name, GetResourceString(c.text), c.style, x, y, w, h, dialog, id, nullptr,
                           nullptr);
    }
    PelgorRect outer{}, client{};
    PelgorGetWindowRect(dialog, &outer);
    PelgorGetClientRect(dialog, &client);
    // The first size was a guess that ignored borders and title. The outer size is now corrected
    // by what the client area lacks: if 450 was wanted and the client is 440 wide, the window
    // grows by 10.
    int32_t new_w = static_cast<int32_t>(outer.right - outer.left + (client_w - client.right));
    int32_t new_h = static_cast<int32_t>(outer.bottom - outer.top + (client_h - client.bottom));
    PelgorSetWindowPos(dialog, nullptr, 0, 0, new_w, new_h, 2);
    // The control data lies inside this record, so it can go only after the last control has been
    // read.
    free(record);
    return dialog;
}

// Runs a dialog from its first message to its result. It sends wm_init_dialog itself, so callers
// must not have done so. Returns 0 when the window is not a toolkit dialog or is destroyed during
// initialisation.
int64_t PelgorRunDialogModal(PelgorHandle dialog)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    auto *box = w ? dynamic_cast<wxDialog *>(w->toolkit_window) : nullptr;
    if (!box) return 0;
    // Taken before wm_init_dialog, because the procedure may move the focus.
    PelgorHandle focus = focus_window();
    SendMessageEmulation(dialog, wm_init_dialog, 0, 0);
    // The procedure may have destroyed the dialog, so the record is looked up again before it is
    // used.
    if (!(w = PelgorWindowOf(dialog))) return 0;
    // PelgorEndDialog was called during initialisation, when there was no modal loop to end. Its
    // result was parked in the record and is returned as given, without ever showing the dialog.
    if (w->ended_before_shown) {
        w->ended_before_shown = 0;
        restore_focus(focus);
        return w->early_result;
    }
    w->shown = 1;
    SendMessageEmulation(dialog, wm_size, 0, 0);
    box->Raise();
    PelgorMoveToFront(dialog);
    // If dialog A opens dialog B, both globals name B while B runs and name A again afterwards.
    PelgorHandle outer_owner = PelgorNativeModalOwner, outer_modal = PelgorModalDialog;
    PelgorNativeModalOwner = dialog;
    PelgorModalDialog = dialog;
    int64_t result = box->ShowModal();
    // The dialog may be gone after the modal loop, so the old record pointer is not reused.
    if ((w = PelgorWindowOf(dialog))) w->shown = 0;
    PelgorNativeModalOwner = outer_owner;
    PelgorModalDialog = outer_modal;
    restore_focus(focus);
    return map_toolkit_result(result);
}

// Shows a dialog that is already set up: unlike PelgorRunDialogModal it sends neither
// wm_init_dialog nor wm_size, clears the native modal owner for the run, and returns the toolkit's
// result unmapped. The dialog is hidden, not destroyed, and stays the caller's.
int64_t PelgorRunModalDialog(PelgorHandle dialog)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    auto *box = w ? dynamic_cast<wxDialog *>(w->toolkit_window) : nullptr;
    if (!box) return 0;
    PelgorHandle focus = focus_window();
    PelgorHandle outer_owner = PelgorNativeModalOwner, outer_modal = PelgorModalDialog;
    PelgorModalDialog = dialog;
    PelgorNativeModalOwner = nullptr;
    w->shown = 1;
    int64_t result = box->ShowModal();
    PelgorNativeModalOwner = outer_owner;
    PelgorModalDialog = outer_modal;
    // A surviving record is the sign that the toolkit window still exists, so Hide is called only
    // then.
    if ((w = PelgorWindowOf(dialog))) {
        w->shown = 0;
        box->Hide();
    }
    restore_focus(focus);
    return result;
}

// A running modal dialog leaves its loop; a modal one not yet running keeps the result for
// PelgorRunDialogModal. A modeless dialog or panel is neither hidden nor destroyed here, though
// the return is still 1. 0 means the handle has no window record.
int PelgorEndDialog(PelgorHandle dialog, int64_t result)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    // An open combo popup is closed first, whichever dialog it belongs to.
    if (PelgorWindowRecord *combo = PelgorWindowOf(PelgorLastOwnerDrawnCombo())) {
        if (auto *popup = dynamic_cast<wxOwnerDrawnComboBox *>(combo->toolkit_window)) popup->Dismiss();
    }
    if (PelgorModalDialog == dialog) PelgorModalDialog = nullptr;
    if (!w) return 0;
    auto *box = dynamic_cast<wxDialog *>(w->toolkit_window);
    if (box && box->IsModal()) {
        // The toolkit takes an int, so only results in that range survive.
        box->EndModal(static_cast<int>(result));
    } else if (box && w->dialog_kind == 2) {
        w->ended_before_shown = 1;
        w->early_result = result;
    }
    return 1;
}

// Creates, runs and destroys a modal dialog in one call. The param is not passed to the procedure;
// its magnitude is the number of extra window slots the dialog gets.
int64_t PelgorDialogBox(int32_t template_id, PelgorHandle parent, PelgorDialogProc procedure, int64_t param)
{
    if (!on_gui_thread()) {
        PelgorGuiRequest request;
        request.kind = request_dialog_box;
        request.args[0] = static_cast<uint64_t>(static_cast<int64_t>(template_id));
        request.args[1] = reinterpret_cast<uint64_t>(parent);
        request.args[2] = reinterpret_cast<uint64_t>(procedure);
        request.args[3] = static_cast<uint64_t>(param);
        int64_t result = MarshalGuiCall(&request);
        // The marshalled reply is the result plus one, and 0 stands for no result: a reply of 3
        // returns 2, a reply of 0 returns 0.
        return result ? result - 1 : 0;
    }
    progress_printf(progress_dialog_opens, "%s", "");
    change_dialog_counts(1);
    PelgorHandle *outer_extra = PelgorDialogExtraWindows;
    std::vector<PelgorHandle> extra;
    // Both 2 and -2 give two empty slots. The vector must outlive the dialog because the global
    // points into it. With a param of 0 the global keeps pointing at the outer dialog's slots.
    if (param) {
        extra.assign(static_cast<size_t>(param < 0 ? -param : param), nullptr);
        PelgorDialogExtraWindows = extra.data();
    }
    int64_t result = 0;
    PelgorHandle dialog = PelgorCreateDialogFromTemplate(-1, template_id, parent, procedure, 2, nullptr);
    if (dialog) {
        result = PelgorRunDialogModal(dialog);
        // The window in the first slot goes before its dialog; an empty slot is skipped.
        if (param) PelgorDestroyExtraWindow(&extra[0]);
        PelgorDestroyWindow(dialog);
    }
    // Reached even when the dialog could not be made, so the slot pointer, the progress messages
    // and the dialog count stay balanced.
    PelgorDialogExtraWindows = outer_extra;
    progress_printf(progress_dialog_closed, "%s", "");
    change_dialog_counts(-1);
    return result;
}

// Clears the slot after destroying its window, so a second call does nothing.
void PelgorDestroyExtraWindow(PelgorHandle *slot)
{
    if (!slot || !*slot) return;
    PelgorSafeDestroyWindow(*slot);
    *slot = nullptr;
}

// Replaces the panel held in the variable. The old one is destroyed first, and the variable
// already holds the new handle when the procedure gets wm_init_dialog.
void PelgorRecreateDialog(int32_t page, int32_t template_id, PelgorDialogProc procedure, PelgorHandle parent,
                          PelgorHandle *variable)
{
    if (!variable) return;
    PelgorDestroyExtraWindow(variable);
    *variable = PelgorCreateDialogFromTemplate(page, template_id, parent, procedure, -1, nullptr);
    if (procedure) procedure(*variable, wm_init_dialog, 0, 0);
}

// Fits the tab control between an upper and a lower item, with 2 pixel gaps, then fits the child
// into the tab's page area. An id of 0, or an item not found, means the dialog's edge is used
// instead.
void PelgorLayoutTabDialog(PelgorHandle dialog, PelgorHandle child, int32_t upper_id, int32_t lower_id, int32_t tab_id)
{
    PelgorWindowRecord *d = PelgorWindowOf(dialog);
    PelgorHandle tab = PelgorGetDlgItem(dialog, tab_id);
    if (!d || !d->toolkit_window || !tab) return;
    // Item rectangles are in screen coordinates; subtracting this origin makes them relative to
    // the dialog's client area.
    wxPoint origin = d->toolkit_window->ClientToScreen(wxPoint(0, 0));
    PelgorRect r{}, client{};
    PelgorGetClientRect(dialog, &client);
    int32_t top = 2;
    if (PelgorHandle upper = upper_id ? PelgorGetDlgItem(dialog, upper_id) : nullptr) {
        PelgorGetWindowRect(upper, &r);
        top = static_cast<int32_t>(r.bottom - origin.y + 2);
    }
    // With a client height of 200 and an upper item ending at 30, top is 32 and the height 166. A
    // lower item starting at 170 reduces it to 136.
    int32_t height = static_cast<int32_t>(client.bottom - 2 - top);
    if (PelgorHandle lower = lower_id ? PelgorGetDlgItem(dialog, lower_id) : nullptr) {
        PelgorGetWindowRect(lower, &r);
        height = static_cast<int32_t>(r.top - origin.y - 2 - top);
    }
    PelgorSetWindowPos(tab, nullptr, 2, top, static_cast<int32_t>(client.right - 4), height, 4);
    if (!PelgorWindowOf(child)) return;
    PelgorRect page{};
    PelgorGetClientRect(tab, &page);
    // The rectangle is passed by address and read back as the area left for the page.
    SendMessageEmulation(tab, wm_tab_adjust_rect, 0, reinterpret_cast<int64_t>(&page));
    page.top += 1;
    PelgorSetWindowPos(child, nullptr, static_cast<int32_t>(page.left), static_cast<int32_t>(page.top),
                       static_cast<int32_t>(page.right - page.left), static_cast<int32_t>(page.bottom - page.top), 4);
}

// The unnamed number is ignored; the text pointer travels in lparam.
int64_t PelgorComboBoxAddString(PelgorHandle combo, int32_t, const char *text)
{
    return SendMessageEmulation(combo, cb_add_string, 0, reinterpret_cast<int64_t>(text));
}
int64_t PelgorListBoxAddString(PelgorHandle list, int32_t, const char *text)
{
    return SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(text));
}
// An index of -1 is widened to all ones and converts back to -1 on the receiving side.
int64_t PelgorListBoxInsertString(PelgorHandle list, int32_t index, const char *text)
{
    return SendMessageEmulation(list, lb_insert_string, static_cast<uint64_t>(index), reinterpret_cast<int64_t>(text));
}
int64_t PelgorListBoxGetTextLen(PelgorHandle list, int32_t index)
{
    return SendMessageEmulation(list, lb_get_text_len, static_cast<uint64_t>(index), 0);
}
int64_t PelgorEditReplaceSel(PelgorHandle edit, const char *text)
{
    return SendMessageEmulation(edit, em_replace_sel, 0, reinterpret_cast<int64_t>(text));
}
int64_t PelgorTabInsertItem(PelgorHandle tab, int32_t index, const void *item)
{
    return SendMessageEmulation(tab, wm_tab_insert_item, static_cast<uint64_t>(index), reinterpret_cast<int64_t>(item));
}

PelgorHandle PelgorCreateDialog(int32_t template_id, PelgorDialogProc procedure, int mode_flag)
{
    if (!on_gui_thread()) {
        PelgorGuiRequest request;
        request.kind = request_create_dialog;
        request.args[0] = static_cast<uint64_t>(static_cast<int64_t>(template_id));
        request.args[1] = reinterpret_cast<uint64_t>(procedure);
        request.args[2] = static_cast<uint64_t>(mode_flag);
        // Runs on the GUI thread and calls this same function again, which then passes the thread
        // test and builds the dialog. The arguments must be unpacked in the order they were stored
        // above.
        request.call = [](PelgorGuiRequest *r) {
            return reinterpret_cast<int64_t>(PelgorCreateDialog(static_cast<int32_t>(r->args[0]),
                                                                reinterpret_cast<PelgorDialogProc>(r->args[1]),
                                                                static_cast<int>(r->args[2])));
        };
        return reinterpret_cast<PelgorHandle>(MarshalGuiCall(&request));
    }
    // The dialog always belongs to the main frame. A non-zero flag selects mode 1, which leaves it
    // hidden.
    PelgorHandle dialog =
        PelgorCreateDialogFromTemplate(-1, template_id, PelgorMainFrame(), procedure, mode_flag ? 1 : 0, nullptr);
    if (procedure) procedure(dialog, wm_init_dialog, 0, 0);
    return dialog;
}

// Searches direct children only, not their descendants. When several share an id, the first in the
// child list wins.
PelgorHandle PelgorGetDlgItem(PelgorHandle dialog, int32_t id)
{
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    if (!w) return nullptr;
    for (PelgorHandle c = w->first_child; c; c = PelgorWindowOf(c)->next_sibling) {
        if (static_cast<int32_t>(PelgorWindowOf(c)->control_id) == id) return c;
    }
    return nullptr;
}

// Calls the item's procedure directly. Returns 0 when the dialog has no record, and -1 when the
// item is missing or its procedure throws, so -1 can also be an ordinary answer of the control.
int64_t PelgorSendDlgItemMessage(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!PelgorWindowOf(dialog)) return 0;
    PelgorHandle item = PelgorGetDlgItem(dialog, id);
    PelgorWindowRecord *w = PelgorWindowOf(item);
    if (!w) return -1;
    try {
        PelgorWindowProc procedure = w->procedure ? w->procedure : PelgorDefWindowProc;
        return procedure(item, message, wparam, lparam);
    } catch (...) {
        report(0, msg_log_only, "Caught exception PelgorSendDlgItemMessage : itemid %d", id);
        return -1;
    }
}

// An id of 0 sets the text of the dialog itself.
int PelgorSetDlgItemText(PelgorHandle dialog, int32_t id, const char *text)
{
    PelgorHandle item = id ? PelgorGetDlgItem(dialog, id) : dialog;
    if (!PelgorWindowOf(item)) return 0;
    return PelgorSetWindowText(item, text) ? 1 : 0;
}

int64_t PelgorGetDlgItemText(PelgorHandle dialog, int32_t id, char *buffer, int32_t size)
{
    PelgorHandle item = PelgorGetDlgItem(dialog, id);
    // The buffer is not touched in this case, so callers must not read it without having filled it
    // beforehand.
    if (!item) return 0;
    return PelgorGetWindowText(item, buffer, size);
}

int PelgorSetDlgItemInt(PelgorHandle dialog, int32_t id, uint32_t value, int is_signed)
{
    // Room enough: the longest text, -2147483648, takes 11 characters and the terminator. The
    // value 0xFFFFFFFF is written as -1 when signed and as 4294967295 otherwise.
    char text[16];
    if (is_signed) snprintf(text, sizeof text, "%d", static_cast<int32_t>(value));
    else snprintf(text, sizeof text, "%u", value);
    PelgorSetDlgItemText(dialog, id, text);
    return 1;
}

// Returns the state before the change, or -1 when there is no such item or it is neither a radio
// button nor a check box.
int PelgorCheckDlgButton(PelgorHandle dialog, int32_t id, int state)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, id));
    if (!w) return -1;
    // a radio button is unchecked only by checking another of its group
    if (auto *radio = dynamic_cast<wxRadioButton *>(w->toolkit_window)) {
        int previous = radio->GetValue() ? 1 : 0;
        if (state) radio->SetValue(true);
        return previous;
    }
    auto *box = dynamic_cast<wxCheckBox *>(w->toolkit_window);
    if (!box) return -1;
    int previous = PelgorCheckBoxState(box);
    PelgorSetCheckBoxState(box, state);
    return previous;
}

// A missing or unsuitable item reads as unchecked (0) here, where PelgorCheckDlgButton answers -1.
int PelgorIsDlgButtonChecked(PelgorHandle dialog, int32_t id)
{
    PelgorWindowRecord *w = PelgorWindowOf(PelgorGetDlgItem(dialog, id));
    if (auto *radio = w ? dynamic_cast<wxRadioButton *>(w->toolkit_window) : nullptr) return radio->GetValue() ? 1 : 0;
    auto *box = w ? dynamic_cast<wxCheckBox *>(w->toolkit_window) : nullptr;
    return box ? PelgorCheckBoxState(box) : 0;
}

int64_t PelgorGetDlgCtrlID(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->control_id : 0;
}

}  // namespace winemu
