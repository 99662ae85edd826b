// The lookup editor window.
#include "gui/dialogs/wxPelgorLookupEditorWindow.h"

#include <wx/sizer.h>

#include "engine/model/lookup_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

wxPelgorLookupEditorWindow::wxPelgorLookupEditorWindow(wxPelgorLookupEditorHost *owner, wxWindow *parent)
    : owner(owner)
{
    const wxString name = wxString::FromUTF8(lookup_edit.name ? lookup_edit.name : "");
    // a mini frame draws its own title bar: without the close box nothing could close it
    Create(parent, wxID_ANY, GetMessageText(key_tool_lookup) + wxS(" : ") + name, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxTINY_CAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
           wxS("frame"));
    panel = new wxPelgorLookupEditorPanel(owner, this, wxDefaultPosition, lookup_mode_engine, wxString());
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, wxSizerFlags(1).Expand());
    panel->Show();
    SetSizerAndFit(sizer);
}
