// The folder tree rooted at one folder: its single top entry and the veto on collapsing it.
#include "gui/dialogs/wxPelgorFolderControl.h"

#include <wx/filename.h>
#include <wx/treectrl.h>

wxPelgorFolderControl::wxPelgorFolderControl(wxWindow *parent, wxWindowID id, const wxString &root,
                                             const wxString &dir, const wxPoint &pos, const wxSize &size, long style,
                                             const wxString &filter, int defaultFilter, const wxString &name)
    : m_rootFolder(root)
{
    Init();
    // Create builds the top entries through SetupSections, which reads m_rootFolder
    Create(parent, id, dir, pos, size, style, filter, defaultFilter, name);
    Bind(wxEVT_DIRCTRL_FILEACTIVATED, &wxPelgorFolderControl::OnFileActivated, this, GetId());
}

wxPelgorFolderControl::~wxPelgorFolderControl() = default;

void wxPelgorFolderControl::SetupSections()
{
    if (m_rootFolder.empty()) {
        wxGenericDirCtrl::SetupSections();
        return;
    }
    // labelled with the folder's own name (a trailing separator does not hide it); image 1 of
    // the file icon table is the open folder
    wxString path = m_rootFolder;
    while (path.length() > 1 && wxFileName::IsPathSeparator(path.Last())) path.RemoveLast();
    wxString label = wxFileName(path).GetFullName();
    m_rootItem = AddSection(m_rootFolder, label.empty() ? path : label, 1);
    ExpandPath(m_rootFolder);
    GetTreeCtrl()->Bind(wxEVT_TREE_ITEM_COLLAPSING, &wxPelgorFolderControl::OnCollapsing, this);
}

void wxPelgorFolderControl::OnCollapsing(wxTreeEvent &event)
{
    if (m_rootItem.IsOk() && event.GetItem() == m_rootItem) event.Veto();
    else event.Skip();
}

// A double click on a file stops here: the folder control takes no action on it and keeps
// it from its parent.
void wxPelgorFolderControl::OnFileActivated(wxCommandEvent &) {}
