// How structure pasted from another model names the variables whose names the model has
// already: renamed with a typed prefix and suffix, numbered, or shown as the model's own
// variables. Cancel pastes nothing; the copied structure stays for another paste.
#pragma once

#include <wx/dialog.h>

#include "engine/sketch/structure_paste.h"

class wxTextCtrl;

class wxPelgorPasteModelStructureDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorPasteModelStructureDialog);

public:
    // Modal results.
    enum { choice_rename = 1330, choice_numbered = 1328, choice_shadows = 1326, choice_cancel = -1 };

    wxPelgorPasteModelStructureDialog() = default;
    wxPelgorPasteModelStructureDialog(wxWindow *parent, const wxPoint &pos = wxDefaultPosition);

    bool Create(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos, const wxSize &size,
                long style);
    // The naming of a modal result (the prefix and suffix as typed, as UTF-8).
    tag_paste_naming GetNaming(int result) const;
    wxTextCtrl *GetPrefixField() const { return m_prefix; }
    wxTextCtrl *GetSuffixField() const { return m_suffix; }

private:
    void CreateControls();

    wxTextCtrl *m_prefix = nullptr;
    wxTextCtrl *m_suffix = nullptr;
};
