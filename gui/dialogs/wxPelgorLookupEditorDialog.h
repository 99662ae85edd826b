// A modal dialog around a lookup editor panel of any mode, with OK and Cancel. Escape does
// not close it; Cancel and the close box end it with the cancel code. After OK the caller
// takes the points from the panel (CopyPointsToEngine for the engine's request).
#pragma once

#include <wx/dialog.h>

class wxPelgorLookupEditorHost;
class wxPelgorLookupEditorPanel;

class wxPelgorLookupEditorDialog : public wxDialog {
public:
    // An empty name takes the lookup the engine's edit buffer holds.
    wxPelgorLookupEditorDialog(wxPelgorLookupEditorHost *owner, wxWindow *parent, int mode, const wxString &name);

    void OnCancelButton(wxCommandEvent &event);

    wxPelgorLookupEditorHost *owner;
    wxPelgorLookupEditorPanel *panel = nullptr;
};
