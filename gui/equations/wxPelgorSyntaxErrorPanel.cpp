// The syntax-error pane's panel.
#include "gui/equations/wxPelgorSyntaxErrorPanel.h"

#include <wx/aui/auibook.h>
#include <wx/sizer.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/equations/wxPelgorSyntaxErrorList.h"

// Builds a hidden panel around one notebook page and passes error lines and list commands on to
// the list in that page. CreateControls makes the list and sets both list pointers; the methods
// that forward to it do nothing, or return 0, while those are null. SaveCoords is static and
// touches only the preferences.
wxPelgorSyntaxErrorPanel::wxPelgorSyntaxErrorPanel(syntax_error_host *host, wxWindow *parent) : m_host(host)
{
    // Hidden before Create, so that the window is created invisible and does not flash up before
    // it is placed.
    Hide();
    // Keeps command events of the controls inside from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(600, 600)), wxTAB_TRAVERSAL, wxS("panel"));
    SetName(GetMessageText(key_errlist_pane));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
}

void wxPelgorSyntaxErrorPanel::CreateControls()
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    auto *notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE);
    sizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
    // The list is created as a child of the notebook, as AddPage requires of a page.
    m_errorList = new wxPelgorSyntaxErrorList(m_host, notebook);
    m_continuationTarget = m_errorList;
    notebook->AddPage(m_errorList, GetMessageText(key_errlist_page), true,
                      LoadToolBitmap(wxS("errorlist.svg"), FromDIP(16), FromDIP(16)));
}

int wxPelgorSyntaxErrorPanel::GetErrorCount() const
{
    return m_errorList ? m_errorList->GetErrorCount(-1) : 0;
}

void wxPelgorSyntaxErrorPanel::AddErrorLine(const PELGOR_ERROR_STRUCT &record)
{
    // Continuations return before the target is reassigned, so a run of them stays with the same
    // first line. As the target starts out as the list, a continuation that arrives first has a
    // place too.
    if (record.kind == error_kind_continuation) {
        if (m_continuationTarget) m_continuationTarget->AddErrorLine(record);
        return;
    }
    if (!m_errorList) return;
    m_errorList->AddErrorLine(record);
    m_continuationTarget = m_errorList;
}

void wxPelgorSyntaxErrorPanel::FlushPendingErrors()
{
    if (m_errorList) m_errorList->FlushPendingErrors();
}

void wxPelgorSyntaxErrorPanel::ClearErrorList()
{
    if (m_errorList) m_errorList->ClearErrorList();
}

void wxPelgorSyntaxErrorPanel::RefreshErrorList()
{
    if (m_errorList) m_errorList->RefreshErrorList();
}

void wxPelgorSyntaxErrorPanel::SaveCoords(wxWindow *window, const wxAuiPaneInfo &pane)
{
    // A hidden pane leaves the values stored earlier untouched. The window is only tested for
    // null; the numbers come from the pane info, where a floating position never set is -1, -1.
    if (!window || !pane.IsOk() || !pane.IsShown()) return;
    int32_t *coords = session_preferences().syntax_panel_coords;
    coords[0] = pane.floating_pos.x;
    coords[1] = pane.floating_pos.y;
    coords[2] = pane.floating_size.x;
    coords[3] = pane.floating_size.y;
}
