// The common form of the model settings pages: a page of the simulation control dialog's
// kind (command events kept from the dialog, filled once while its controls are built,
// written back in OnDismiss), with the rule that OnDismiss sets the event's integer to 1
// when it changed the model, so the dialog records one undo point only for a real change.
#pragma once

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxPelgorModelSettingsPage : public wxPelgorSimControlPage {
protected:
    // The page's vertical sizer holding one titled group box; the box's sizer is returned
    // and the box (parent of the page's controls) stored in *box.
    wxStaticBoxSizer *MakeGroupBox(wxBoxSizer *top, long title_key, wxWindow **box, int proportion = 0);
    static void MarkChanged(wxCommandEvent &event) { event.SetInt(1); }
    // Fits the page to its sizer and centres it, as every page ends its construction.
    void FinishPage();
};
