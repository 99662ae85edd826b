// A file-name field that makes sure, when it loses the keyboard focus, that the name it
// holds ends in the extension its page needs.
#pragma once

#include <wx/textctrl.h>

class wxTextCtrl_ForceFileExtension : public wxTextCtrl {
public:
    // extension without its dot ("ydfx"); the other arguments are a text control's.
    wxTextCtrl_ForceFileExtension(const wxString &extension, wxWindow *parent, wxWindowID id,
                                  const wxString &value = wxString(), const wxPoint &pos = wxDefaultPosition,
                                  const wxSize &size = wxDefaultSize, long style = 0,
                                  const wxValidator &validator = wxDefaultValidator,
                                  const wxString &name = wxS("text"));

    void OnTextCtrlLoseFocus(wxFocusEvent &event);
    // Appends "." and extension to the control's name when the last component of the path
    // does not end in exactly that extension (case counts; an other extension stays in
    // front). An empty text is left alone. Setting the text raises the change event.
    static void CheckFileNameHasExtension(wxTextCtrl *control, const wxString &extension);
    // The same rule on a text: what the control would hold afterwards.
    static wxString WithExtension(const wxString &text, const wxString &extension);

private:
    wxString m_extension;
};
