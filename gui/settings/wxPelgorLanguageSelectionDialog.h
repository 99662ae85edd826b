// Select Language: lists the installed language files by the names in their headers and,
// on OK, makes the chosen one the program's language now and at later starts.
#pragma once

#include <functional>

#include <wx/dialog.h>

class wxListBox;

// The dialog's end codes.
enum : int {
    language_dialog_ok = 4,
    language_dialog_cancel = 16,
};

class wxPelgorLanguageSelectionDialog : public wxDialog {
public:
    wxPelgorLanguageSelectionDialog(wxWindow *parent, wxWindowID id, const wxString &caption,
                                    const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The chosen file's name without its folder; empty until OK found one.
    const wxString &GetLanguageFile() const { return m_languageFile; }

    // Stores and loads the selected language, tells so, and ends with language_dialog_ok
    // (also with nothing selected, which changes nothing).
    void OnOK(wxCommandEvent &event);
    // Tests see the note here instead of in a message box.
    void SetNoticeHandler(std::function<void(const wxString &)> handler) { m_showNotice = std::move(handler); }

    wxListBox *m_list = nullptr;

private:
    void CreateControls();

    wxString m_languageName;
    wxString m_languageFile;
    std::function<void(const wxString &)> m_showNotice;
};
