// The engine's pick-one list as a single-choice dialog.
#include "gui/app_support/list_chooser.h"

#include <wx/choicdlg.h>


int ChooseOneFromList(wxWindow *parent, const wxString &title, const wxArrayString &items, int selected)
{
    if (items.empty()) return -1;
    wxSingleChoiceDialog dialog(parent, title, title, items);
    // the toolkit always marks one entry; without a preselection the first one is marked
    if (selected >= 0 && selected < static_cast<int>(items.size())) dialog.SetSelection(selected);
    if (dialog.ShowModal() != wxID_OK) return -1;
    return dialog.GetSelection();
}
