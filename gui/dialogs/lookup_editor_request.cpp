// The lookup editor shown for the engine.
#include "gui/dialogs/lookup_editor_request.h"

#include <wx/utils.h>

#include "gui/dialogs/wxPelgorLookupEditorDialog.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

int RunLookupEditorForEngine(wxPelgorLookupEditorHost *owner, wxWindow *parent)
{
    wxWindowDisabler others;
    // an empty name: the buffer's lookup fills the dialog and names it
    wxPelgorLookupEditorDialog dialog(owner, parent, lookup_mode_engine, wxString());
    if (dialog.ShowModal() != wxID_OK) return 0;
    dialog.panel->CopyPointsToEngine();
    return 1;
}
