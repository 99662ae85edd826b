// The groups of a model in a list: pick one, add a group or edit the picked one (through
// the group editor, which changes the model at once); the chosen group's name comes back.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxBitmapButton;
class wxButton;
class wxListBox;

class wxPelgorGroupDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorGroupDialog);

public:
    wxPelgorGroupDialog() = default;
    // model: borrowed; group: the group to preselect (with its dot); changed: called once
    // for every change the group editor makes to the model (the caller's undo point).
    wxPelgorGroupDialog(model_hnd model, wxWindow *parent, const wxString &group, wxWindowID id,
                        const wxString &caption, const wxPoint &pos = wxDefaultPosition,
                        const wxSize &size = wxSize(400, 300),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL,
                        std::function<void()> changed = {});

    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // The chosen group (a copy); empty after cancel.
    wxString GetGroupName() const { return m_group; }
    wxListBox *GetList() const { return m_list; }

    // wxOK (4) from the accept button and a double click on a group; wxCANCEL (16) from
    // cancel and the close box.
    void OnSelect(wxCommandEvent &event);
    void OnDoubleClick(wxCommandEvent &event);
    void OnAccept(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnHelp(wxCommandEvent &event);
    void OnAdd(wxCommandEvent &event);
    void OnEdit(wxCommandEvent &event);

private:
    void CreateControls();
    void FillList();
    void UpdateButtons();
    void EditGroup(const wxString &name, const wxString &comment);

    model_hnd m_model = nullptr;
    wxString m_group;
    std::function<void()> m_changed;
    wxListBox *m_list = nullptr;
    wxButton *m_accept = nullptr;
    wxButton *m_cancel = nullptr;
    wxBitmapButton *m_add = nullptr;
    wxBitmapButton *m_edit = nullptr;
};
