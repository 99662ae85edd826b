// The syntax-error pane's panel: a notebook whose one page is the syntax-error list, and
// the main window's only way to that list. It also keeps the pane's floating geometry in
// the preferences.
#pragma once

#include <wx/aui/aui.h>
#include <wx/panel.h>

#include "gui/app_support/error_record.h"

class syntax_error_host;
class wxPelgorSyntaxErrorList;

class wxPelgorSyntaxErrorPanel : public wxPanel {
public:
    wxPelgorSyntaxErrorPanel(syntax_error_host *host, wxWindow *parent);

    int GetErrorCount() const;
    // Any thread: a continuation line goes to the list that took the last first line.
    void AddErrorLine(const PELGOR_ERROR_STRUCT &record);
    void FlushPendingErrors();
    void ClearErrorList();
    void RefreshErrorList();
    wxPelgorSyntaxErrorList *GetErrorList() const { return m_errorList; }
    // Stores the floating position and size of a shown pane; nothing for a null window
    // or a hidden pane.
    static void SaveCoords(wxWindow *window, const wxAuiPaneInfo &pane);

private:
    void CreateControls();

    syntax_error_host *m_host;
    wxPelgorSyntaxErrorList *m_errorList = nullptr;
    wxPelgorSyntaxErrorList *m_continuationTarget = nullptr;
};
