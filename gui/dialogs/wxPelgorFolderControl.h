// A folder tree that can be rooted at one folder: that folder is then its only top entry,
// opened down to it and never collapsed, in place of the platform's standard places.
#pragma once

#include <wx/defs.h>
#include <wx/treectrl.h>
#include <wx/dirctrl.h>

class wxPelgorFolderControl : public wxGenericDirCtrl {
public:
    // root: the one top entry; empty for the toolkit's standard places. The other arguments
    // are those of the toolkit's folder tree.
    wxPelgorFolderControl(wxWindow *parent, wxWindowID id, const wxString &root,
                          const wxString &dir = wxEmptyString, const wxPoint &pos = wxDefaultPosition,
                          const wxSize &size = wxDefaultSize, long style = wxDIRCTRL_DEFAULT_STYLE,
                          const wxString &filter = wxEmptyString, int defaultFilter = 0,
                          const wxString &name = wxS("treeCtrl"));
    ~wxPelgorFolderControl() override;

    // The top entry of the root folder; unset without a root folder.
    wxTreeItemId GetRootFolderItem() const { return m_rootItem; }

protected:
    void SetupSections() override;

private:
    void OnCollapsing(wxTreeEvent &event);
    void OnFileActivated(wxCommandEvent &event);

    wxString m_rootFolder;
    wxTreeItemId m_rootItem;
};
