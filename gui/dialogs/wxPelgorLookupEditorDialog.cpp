// The lookup editor dialog.
#include "gui/dialogs/wxPelgorLookupEditorDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "engine/model/lookup_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

wxPelgorLookupEditorDialog::wxPelgorLookupEditorDialog(wxPelgorLookupEditorHost *owner, wxWindow *parent, int mode,
                                                       const wxString &name)
    : owner(owner)
{
    wxString shown = name.empty() ? wxString::FromUTF8(lookup_edit.name ? lookup_edit.name : "") : name;
    Create(parent, wxID_ANY, GetMessageText(key_tool_lookup) + wxS(" : ") + shown, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"));
    panel = new wxPelgorLookupEditorPanel(owner, this, wxDefaultPosition, mode, name);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, wxSizerFlags(1).Expand());
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Right().Border(wxALL, 10));
    panel->Show();
    SetSizerAndFit(top);
    SetEscapeId(wxID_NONE);  // Escape belongs to the grids and the graph, not to the dialog
    Bind(wxEVT_BUTTON, &wxPelgorLookupEditorDialog::OnCancelButton, this, wxID_CANCEL);
    panel->UpdateGraphTitle();
    Centre();
}

void wxPelgorLookupEditorDialog::OnCancelButton(wxCommandEvent &)
{
    Close(false);  // as the close box: the toolkit ends the modal loop with the cancel code
}
