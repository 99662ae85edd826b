// The box in which a model's free texts (a variable's comment) are edited: a multi-line
// plain text field. A content stored as a rich-text document is shown as its plain text,
// read-only, and handed back unchanged, so a formatted comment is never lost.
#pragma once

#include <wx/window.h>

class wxTextCtrl;

class wxPelgorRichTextEditBox : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorRichTextEditBox);

public:
    wxPelgorRichTextEditBox() = default;
    // rich asks for formatting tools, which this box does not have: it is kept for the
    // callers' sake and changes nothing. value is the field's starting plain text.
    wxPelgorRichTextEditBox(wxWindow *parent, bool rich, wxWindowID id, const wxString &value,
                            const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                            long style = 0);

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();

    // Content beginning with "<?xml" (exactly, no blank before it) is a rich-text document:
    // its plain text is shown and the field becomes read-only. Anything else is plain text
    // to edit.
    virtual void SetContentString(const wxString &content);
    // The document as it was given while one is shown, else the field's text.
    wxString GetContentString() const;
    // The field, so that a host can bind its own handlers (text changes) on it.
    wxTextCtrl *GetTextControl() const { return m_text; }
    bool HasFocus() const;
    // True while a rich-text document is shown (read-only).
    bool IsShowingDocument() const { return !m_document.empty(); }

private:
    wxString m_initialValue;
    wxString m_document;  // the rich-text document shown, empty in plain mode
    wxTextCtrl *m_text = nullptr;
};
