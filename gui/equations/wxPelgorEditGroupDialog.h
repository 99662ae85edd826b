// Asks for the name and the comment of a group of variables, new or existing. OK ends it
// with wxID_OK; Cancel, Escape and the close box with wxID_CANCEL.
#pragma once

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxTextCtrl;

class wxPelgorEditGroupDialog : public wxDialog {
public:
    // name: the group's name as stored (with its leading dot), empty for a new group. The
    // model and the existing flag are the callers' to know: the dialog only asks.
    wxPelgorEditGroupDialog(model_hnd model, const wxString &name, const wxString &comment, wxWindow *parent,
                            bool existing, const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();
    wxString GetGroupName() const;
    wxString GetSecondText() const;
    wxTextCtrl *GetNameBox() const { return m_nameBox; }
    wxTextCtrl *GetCommentBox() const { return m_commentBox; }

private:
    wxString m_name, m_comment;
    wxTextCtrl *m_nameBox = nullptr;
    wxTextCtrl *m_commentBox = nullptr;
};
