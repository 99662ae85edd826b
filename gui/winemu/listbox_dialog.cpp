// The list-box selection pop-up.
#include "gui/winemu/listbox_dialog.h"

#include "gui/winemu/dc.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorListboxDialog, wxDialog);

namespace {
// These are the toolkit's key codes as GetKeyCode returns them, not Win32 virtual keys.
constexpr int key_enter = 13, key_numpad_enter = 370, key_escape = 27;
constexpr int key_home = 313, key_end = 312, key_up = 315, key_down = 317;
}  // namespace

wxPelgorListboxDialog::wxPelgorListboxDialog(wxWindow *parent, wxWindowID id, winemu::PelgorHandle owner,
                                             uint32_t control_id)
    : wxDialog(parent, id, wxS("WXPELGORLISTBOXDIALOG"), wxDefaultPosition, wxDefaultSize, 0,
               wxS("WXPELGORLISTBOXDIALOG")),
      m_owner(owner),
      m_control_id(control_id)
{
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                           wxS("listBox"));
    m_x_border = winemu::PelgorGetSystemMetrics(5);
    m_y_border = winemu::PelgorGetSystemMetrics(6);
    Bind(wxEVT_SIZE, &wxPelgorListboxDialog::OnSize, this);
    m_list->Bind(wxEVT_LEFT_UP, &wxPelgorListboxDialog::OnLeftUp, this);
    m_list->Bind(wxEVT_KILL_FOCUS, &wxPelgorListboxDialog::OnKillFocus, this);
    m_list->Bind(wxEVT_CHAR_HOOK, &wxPelgorListboxDialog::OnCharHook, this);
}

void wxPelgorListboxDialog::EndModal(int code) { wxDialog::EndModal(code); }

void wxPelgorListboxDialog::OnSize(wxSizeEvent &event)
{
    if (m_list) {
        wxSize size = event.GetSize();
        m_list->SetSize(m_x_border, m_y_border, size.x - m_x_border, size.y - m_y_border);
    }
}

void wxPelgorListboxDialog::Finish(int code)
{
    // Hiding the pop-up can take the focus from the list and bring OnKillFocus back in here; the
    // flag, set before hiding, lets the first code stand.
    if (m_ended) return;
    m_ended = true;
    // shown without a modal loop: the toolkit's EndModal would refuse, so the pop-up is
    // hidden as EndModal hides a modal one
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void wxPelgorListboxDialog::Choose()
{
    int selection = m_list->GetSelection();
    // The pop-up is ended before the owner hears of the choice, so a focus change made by the
    // owner's handler finds it already finished.
    Finish(selection);
    winemu::SendMessageEmulation(m_owner, winemu::wm_command, m_control_id, selection);
}

void wxPelgorListboxDialog::OnLeftUp(wxMouseEvent &event)
{
    event.Skip();
    Choose();
}

void wxPelgorListboxDialog::OnKillFocus(wxFocusEvent &event)
{
    event.Skip();
    Finish(-1);
}

// In a key hook, an event that is not skipped goes no further, so Home, End, Up and Down do not
// reach the list and cannot move its selection.
void wxPelgorListboxDialog::OnCharHook(wxKeyEvent &event)
{
    int key = event.GetKeyCode();
    if (key == key_enter || key == key_numpad_enter) {
        Choose();
        event.Skip();
    } else if (key == key_escape) {
        Finish(-1);
        event.Skip();
    } else if (key == key_home || key == key_end || key == key_up || key == key_down) {
        // swallowed
    } else {
        event.Skip();
    }
}

namespace winemu {

void *PelgorListboxDialogCreate(int64_t, PelgorHandle owner, int64_t, int64_t, const char *, int32_t x, int32_t y,
                                int32_t width, int32_t height, int64_t, uint32_t control_id)
{
    PelgorWindowRecord *w = PelgorWindowOf(owner);
    wxWindow *parent = w ? w->toolkit_window : nullptr;
    auto *dialog = new wxPelgorListboxDialog(parent, wxID_ANY, owner, control_id);
    dialog->SetPosition(wxPoint(x, y));
    int32_t x_border = PelgorGetSystemMetrics(5), y_border = PelgorGetSystemMetrics(6);
    int32_t scroll = PelgorGetSystemMetrics(2);
    // With a border of 1 and a scroll bar of 16, a width of 100 gives 100 + 2 + 32 = 134. A width
    // or height of zero or less passes -1, which keeps the current extent.
    dialog->SetSize(width > 0 ? width + 2 * x_border + 2 * scroll : -1, height > 0 ? height + 2 * y_border : -1);
    return dialog;
}

void PelgorListboxDialogAddString(void *dialog, const char *text)
{
    // The cast is unchecked, so the pointer has to be one that PelgorListboxDialogCreate returned;
    // null is ignored.
    if (auto *d = static_cast<wxPelgorListboxDialog *>(dialog)) d->list()->Append(text_from_utf8(text));
}

void PelgorListboxDialogCall(void *dialog, int32_t index)
{
    if (auto *d = static_cast<wxPelgorListboxDialog *>(dialog)) d->list()->SetSelection(index);
}

int32_t PelgorListboxDialogShow(void *dialog)
{
    if (auto *d = static_cast<wxPelgorListboxDialog *>(dialog)) {
        d->Show();
        // The kill-focus handler is bound to the list, so the list must hold the focus for a click
        // elsewhere to close the pop-up.
        d->list()->SetFocus();
    }
    // Nothing has been chosen yet at this point; the choice comes later through Choose.
    return -1;
}

void PelgorListboxDialogNoop(void *, PelgorHandle) {}

}  // namespace winemu
