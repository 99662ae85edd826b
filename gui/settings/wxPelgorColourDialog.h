// The toolkit's colour dialog, always shown with the program's 16 custom colours; when the
// user confirms, the custom colours it ends with become the program's set and are saved.
// Cancelling leaves the set and the settings file as they were.
#pragma once

#include <wx/colordlg.h>

class wxPelgorColourDialog : public wxColourDialog {
public:
    // Loads the custom colours into the caller's data (which changes), then builds the
    // dialog on it. The chosen colour is read from GetColourData() after ShowModal.
    wxPelgorColourDialog(wxWindow *parent, wxColourData *data);
    // Builds the dialog on data of its own with colour chosen.
    wxPelgorColourDialog(wxWindow *parent, const wxColour &colour);

    // wxID_OK stores the dialog's custom colours; the result is returned either way.
    int ShowModal() override;
};
