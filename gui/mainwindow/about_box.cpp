// The About box.
#include "gui/mainwindow/about_box.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/version.h>

#include "engine/runtime/version_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/main_window_messages.h"

// Builds a dialog with one centred text per line above a standard OK button and returns it hidden.
// The texts and the button are children of the box and go when the caller destroys it.
wxDialog *make_about_box(wxWindow *parent)
{
    auto *box = new wxDialog(parent, wxID_ANY, GetMessageText(key_about_title), wxDefaultPosition, wxDefaultSize,
                             wxCAPTION | wxCLOSE_BOX, wxS("dialog"));
    // the library the program runs on, which may be newer than the one it was built with
    wxVersionInfo toolkit = wxGetLibraryVersionInfo();
    // The wx version is formatted with four numbers, the last of which is fixed at 0.
    wxString lines[] = {
        GetMessageText(key_about_banner),
        GetMessageText(key_about_family),
        wxString::FromUTF8(version_string()),
        GetMessageText(key_about_notice_1),
        GetMessageText(key_about_notice_2),
        GetMessageText(key_about_toolkit) + wxString::Format(wxS(" (wx%d.%d.%d.%d)"), toolkit.GetMajor(),
                                                             toolkit.GetMinor(), toolkit.GetMicro(), 0),
    };
    auto *column = new wxBoxSizer(wxVERTICAL);
    // Expand gives each text the full width of the column, without which the centring would not
    // show.
    for (const wxString &line : lines)
        column->Add(new wxStaticText(box, wxID_ANY, line, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
                    wxSizerFlags().Expand().Border(wxALL));
    column->AddSpacer(box->FromDIP(20));
    column->Add(box->CreateStdDialogButtonSizer(wxOK), wxSizerFlags().Expand().Border(wxALL));
    // Comes last, because the fit measures the items already in the column.
    box->SetSizerAndFit(column);
    return box;
}
