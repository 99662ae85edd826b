// Presentation mode: the sketch panel moves into a full-screen dialog of its own and comes
// back to its place in the frame when F11, Escape or the command ends it.
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/view_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
// One at a time: the dialog is modal for the whole program.
wxDialog *presentation_dialog = nullptr;
}  // namespace

wxDialog *wxPelgorTopWindow::GetPresentationDialog()
{
    return presentation_dialog;
}

void wxPelgorTopWindow::OnPresentationMode(wxCommandEvent &)
{
    if (presentation_dialog) {
        presentation_dialog->EndModal(0);
        return;
    }
    wxPelgorSketchPanel *panel = GetSketchPanel();
    wxWindow *home = panel ? panel->GetParent() : nullptr;
    wxSizer *home_sizer = home ? home->GetSizer() : nullptr;
    if (!home_sizer) return;
    // the panel goes back exactly where it was
    int place = 0;
    while (place < static_cast<int>(home_sizer->GetItemCount()) && home_sizer->GetItem(place)->GetWindow() != panel)
        place++;
    wxSizerItem *item = home_sizer->GetItem(panel);
    if (!item) return;
    const int proportion = item->GetProportion(), flag = item->GetFlag(), border = item->GetBorder();

    wxDialog dialog(this, wxID_ANY, GetMessageText(key_views_presentation_title), wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"));
    presentation_dialog = &dialog;
    home_sizer->Detach(panel);
    panel->Reparent(&dialog);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, wxSizerFlags(1).Expand());
    // Escape closes the dialog through its cancel button too
    sizer->Add(new wxButton(&dialog, wxID_CANCEL, wxString(), wxDefaultPosition, wxSize(0, 0), 0,
                            wxDefaultValidator, wxS("button")));
    dialog.Bind(wxEVT_MENU, &wxPelgorTopWindow::OnPresentationMode, this, id_presentation_mode);
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F11, id_presentation_mode},
                                 {wxACCEL_NORMAL, WXK_ESCAPE, id_presentation_mode}};
    dialog.SetAcceleratorTable(wxAcceleratorTable(2, keys));
    dialog.SetSizer(sizer);
    // the whole screen the frame is on; window managers take the full-screen state only
    // from a window already shown, and only from one that can be resized
    const int display = wxDisplay::GetFromWindow(this);
    dialog.SetSize(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry());
    dialog.CallAfter([&dialog] { dialog.ShowFullScreen(true, wxFULLSCREEN_ALL); });
    panel->SetFocus();
    dialog.ShowModal();

    sizer->Detach(panel);
    panel->Reparent(home);
    home_sizer->Insert(static_cast<size_t>(place), panel, proportion, flag, border);
    home->Layout();
    presentation_dialog = nullptr;
    panel->ResetVirtualSize();
    panel->Refresh();
}
