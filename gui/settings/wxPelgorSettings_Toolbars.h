// The Tool Bars page of the preferences: the icon size, labels under the icons, and the
// file the analysis tool set comes from. The icon size and labels apply to tool bars made
// after a restart, so a change asks for the restart notice; a chosen tool-set file is
// handed to the engine on OK and the analysis tool bars are built again afterwards.
#pragma once

#include <functional>

#include "gui/settings/wxPelgorSettings_Base.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class wxPelgorSettings_Toolbars : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_Toolbars(wxWindow *parent, wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                              const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);

    // Stores the icon size, the labels box and a chosen tool-set file; sets the event's
    // integer to 1 when they changed or a file was chosen, and leaves it alone otherwise.
    void OnDismiss(wxCommandEvent &event);
    void OnBrowseToolSet(wxCommandEvent &event);

    // A tool-set file was chosen and stored: the analysis tool bars need building again.
    bool ToolSetChosen() const { return m_toolSetChosen; }

    // The file dialog as the page shows it: (parent, title, start folder, wildcard) to the
    // chosen path, empty when cancelled. Tests answer it themselves.
    using file_dialog_runner =
        std::function<wxString(wxWindow *, const wxString &, const wxString &, const wxString &)>;
    void SetFileDialogRunner(file_dialog_runner runner) { m_runFileDialog = std::move(runner); }

    wxChoice *m_iconSize = nullptr;
    wxCheckBox *m_labels = nullptr;
    wxTextCtrl *m_toolSetFile = nullptr;

private:
    void CreateControls();

    bool m_changed = false;
    bool m_toolSetChosen = false;
    wxString m_chosenToolSet;  // browsed to, stored on OK
    file_dialog_runner m_runFileDialog;
};
