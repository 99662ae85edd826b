// The file-name field with a forced extension.
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

#include <wx/filename.h>

// Completes a typed file name when the field loses the focus. The focus handler passes the field
// to CheckFileNameHasExtension, which gets the new text from WithExtension; both are static and
// also work on a plain text control.
wxTextCtrl_ForceFileExtension::wxTextCtrl_ForceFileExtension(const wxString &extension, wxWindow *parent,
                                                             wxWindowID id, const wxString &value,
                                                             const wxPoint &pos, const wxSize &size, long style,
                                                             const wxValidator &validator, const wxString &name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name), m_extension(extension)
{
    Bind(wxEVT_KILL_FOCUS, &wxTextCtrl_ForceFileExtension::OnTextCtrlLoseFocus, this);
}

void wxTextCtrl_ForceFileExtension::OnTextCtrlLoseFocus(wxFocusEvent &event)
{
    // The native control needs this event too, for its caret and focus drawing.
    event.Skip();
    CheckFileNameHasExtension(this, m_extension);
}

wxString wxTextCtrl_ForceFileExtension::WithExtension(const wxString &text, const wxString &extension)
{
    // Otherwise an empty field would turn into a bare ".ydfx".
    if (text.empty()) return text;
    wxString folder, name, old;
    bool has_extension = false;
    // the extension follows the last dot of the last component only: "runs.old/Current"
    // has none
    wxFileName::SplitPath(text, nullptr, &folder, &name, &old, &has_extension, wxPATH_NATIVE);
    // With "ydfx", "Current.ydfx" stays, while "Current.YDFX" becomes "Current.YDFX.ydfx".
    if (has_extension && old == extension) return text;
    return text + wxS(".") + extension;
}

void wxTextCtrl_ForceFileExtension::CheckFileNameHasExtension(wxTextCtrl *control, const wxString &extension)
{
    if (!control) return;
    wxString text = control->GetValue();
    wxString completed = WithExtension(text, extension);
    // Writing only a real difference avoids a change event at each loss of focus.
    if (completed != text) control->SetValue(completed);
}
