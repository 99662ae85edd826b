// The button-choice dialog.
#include "gui/app_support/wxPelgorSingleChoiceButtonsDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

// Encodes each answer in its button's id and ends every path in Finish, which records the code and
// closes the dialog. Both arrays must hold count entries. A focus_index that matches no button
// leaves the dialog without a preset focus or default button.
wxPelgorSingleChoiceButtonsDialog::wxPelgorSingleChoiceButtonsDialog(int count, const wxString *labels,
                                                                     const bool *enabled, int focus_index,
                                                                     wxWindow *parent, wxWindowID id,
                                                                     const wxString &title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX)
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    wxButton *focus = nullptr;
    // Built from the last answer down, since the sizer stacks from the top: a count of 3 adds ids
    // 6001, 6000 and 5999.
    for (int index = count - 1; index >= 0; index--) {
        auto *button = new wxButton(this, first_button_id + index, labels[index]);
        // Key events do not travel up to the parent window as button clicks do, so each button
        // needs its own binding.
        button->Bind(wxEVT_KEY_DOWN, &wxPelgorSingleChoiceButtonsDialog::OnButtonKey, this);
        if (!enabled[index]) button->Disable();
        if (index == focus_index) focus = button;
        sizer->Add(button, wxSizerFlags(0).Expand().Border(index == 0 ? wxALL : wxLEFT | wxRIGHT | wxTOP));
    }
    Bind(wxEVT_BUTTON, &wxPelgorSingleChoiceButtonsDialog::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorSingleChoiceButtonsDialog::OnClose, this);
    SetSizerAndFit(sizer);
    // Centring needs the final size, so it follows the fit.
    CentreOnParent(wxBOTH);
    if (focus) {
        focus->SetFocus();
        focus->SetDefault();
    }
}

void wxPelgorSingleChoiceButtonsDialog::Finish(int code)
{
    SetReturnCode(code);
    // EndModal is valid only while the dialog runs modally; otherwise it is hidden and the code
    // stays readable as its return code.
    if (IsModal()) EndModal(code);
    else Hide();
}

void wxPelgorSingleChoiceButtonsDialog::OnButton(wxCommandEvent &event)
{
    // Undoes the id offset: 6001 - 5999 gives answer 2.
    Finish(event.GetId() - first_button_id);
}

void wxPelgorSingleChoiceButtonsDialog::OnButtonKey(wxKeyEvent &event)
{
    // other keys keep their usual effect: Enter presses the focused button, Tab moves on
    if (event.GetKeyCode() == WXK_ESCAPE) Finish(-1);
    else event.Skip();
}

void wxPelgorSingleChoiceButtonsDialog::OnClose(wxCloseEvent &)
{
    Finish(-1);
}
