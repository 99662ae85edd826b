// A page of the simulation control dialog: a panel that keeps its command events from
// travelling up, reads the model settings record once while it builds its controls and
// writes it back only in OnDismiss, which the dialog calls for every page in slot order.
#pragma once

#include <wx/panel.h>

class wxPelgorSimControlPage : public wxPanel {
public:
    // Stores the page's controls in the model settings record.
    virtual void OnDismiss(wxCommandEvent &event) = 0;
    // Whether the runs this page sets up may start; false after the page's own message.
    virtual bool IsReadyToRun() { return true; }
    // The extended payoff reporting box that several pages share; pages without it ignore it.
    virtual void SetSharedOption(bool) {}

protected:
    // Creates the panel window ("panel") with command events kept from the dialog.
    bool CreatePage(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
    {
        SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
        return wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    }
};
