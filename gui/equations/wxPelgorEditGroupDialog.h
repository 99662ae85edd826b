// Asks for the name and the comment of one model group, new or existing, and refuses a
// name that another symbol of the model already has. It only collects the two texts; the
// caller applies them to the model.
#pragma once

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxTextCtrl;

class wxPelgorEditGroupDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorEditGroupDialog);

public:
    wxPelgorEditGroupDialog() = default;
    // name: the group's name with its leading dot, empty for a new group; existing: an
    // existing group is edited. The model is borrowed. documentationAddress: the address of
    // the groups help page; empty disables the help button.
    wxPelgorEditGroupDialog(model_hnd model, const wxString &name, const wxString &comment, wxWindow *parent,
                            bool existing, const wxString &documentationAddress = wxString(),
                            const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();

    // The name field's text exactly as typed (the caller normalises it).
    wxString GetGroupName() const;
    wxString GetSecondText() const;

    // One leading "." in front of the text without its leading dots; "" gives ".".
    static wxString NormaliseGroupName(const wxString &text);
    // The refusal text for name, or empty when the name may be taken.
    wxString NameClash(const wxString &name) const;

    // The modal result is wxOK (4) when accepted, wxCANCEL (16) after Cancel, Escape or the
    // close box.
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnHelp(wxCommandEvent &event);

private:
    model_hnd m_model = nullptr;
    wxString m_givenName;
    wxString m_givenComment;
    bool m_existing = false;
    wxString m_documentationAddress;
    wxTextCtrl *m_nameText = nullptr;
    wxTextCtrl *m_commentText = nullptr;
};
