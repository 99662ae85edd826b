// The tool-name dialog.
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptions.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorWorkbenchToolNameOptionsPanel.h"

// Builds the dialog around the name panel and closes it with wxID_OK or wxID_CANCEL. The panel
// reads the tool when it is made, and the tool's record is written only in the OK handler, so
// cancelling leaves it untouched.
wxPelgorWorkbenchToolNameOptions::wxPelgorWorkbenchToolNameOptions(tool_hnd tool, wxWindow *parent,
                                                                   const wxPoint &pos, const wxSize &size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, GetMessageText(key_tw_tool_options_title), pos, size, style, wxS("dialog"));
    m_panel = new wxPelgorWorkbenchToolNameOptionsPanel(tool, this, false);
    auto *ok = new wxButton(this, wxID_ANY, GetMessageText(key_tw_ok));
    auto *cancel = new wxButton(this, wxID_ANY, GetMessageText(key_tw_cancel));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, wxSizerFlags().Expand().Border());
    // the buttons have no standard ids: the row is told their roles
    auto *row = new wxStdDialogButtonSizer();
    row->SetAffirmativeButton(ok);
    row->SetCancelButton(cancel);
    row->Realize();
    sizer->Add(row, wxSizerFlags().CentreHorizontal().Border());
    SetSizer(sizer);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        m_panel->TransferToToolRecord();
        EndModal(wxID_OK);
    });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
    // The cancel button's id is generated, so Escape has to be pointed at it explicitly.
    SetEscapeId(cancel->GetId());
    // Fits the dialog to its contents and sets that as its minimum size, so it must follow the
    // last sizer addition.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}
