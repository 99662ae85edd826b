// The list-box selection pop-up: a small undecorated window holding one list, through
// which classic dialogs let the user pick one of several texts the way a drop-down list
// does. It is shown without waiting; the choice reaches the owner later as command 273
// (wParam the control id, lParam the chosen index). Escape or a lost focus ends it
// without a message. An ended pop-up stays, hidden, until its parent goes; each
// choice makes a new one. The plain entries below are what the engine calls.
#pragma once

#include <cstdint>

#include <wx/dialog.h>
#include <wx/listbox.h>

#include "gui/winemu/handles.h"

class wxPelgorListboxDialog : public wxDialog {
public:
    wxPelgorListboxDialog() = default;
    wxPelgorListboxDialog(wxWindow *parent, wxWindowID id, winemu::PelgorHandle owner, uint32_t control_id);
    void EndModal(int code) override;

    wxListBox *list() const { return m_list; }

private:
    void OnSize(wxSizeEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnCharHook(wxKeyEvent &event);
    // Ends with the list's selection and sends it to the owner.
    void Choose();
    // Hides the pop-up with code, once.
    void Finish(int code);

    wxListBox *m_list = nullptr;
    int32_t m_x_border = 0;
    int32_t m_y_border = 0;
    winemu::PelgorHandle m_owner = nullptr;
    uint32_t m_control_id = 0;
    bool m_ended = false;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorListboxDialog);
};

namespace winemu {

// The values and the text besides the owner, the place and the control id are not read.
// Width and height are the list's; the borders and two scroll-bar widths are added.
void *PelgorListboxDialogCreate(int64_t unused1, PelgorHandle owner, int64_t unused2, int64_t unused3,
                                const char *unused_text, int32_t x, int32_t y, int32_t width, int32_t height,
                                int64_t unused4, uint32_t control_id);
void PelgorListboxDialogAddString(void *dialog, const char *text);
void PelgorListboxDialogCall(void *dialog, int32_t index);
// Shows the pop-up and returns -1 at once.
int32_t PelgorListboxDialogShow(void *dialog);
// The list keeps the toolkit's font.
void PelgorListboxDialogNoop(void *dialog, PelgorHandle font);

}  // namespace winemu
