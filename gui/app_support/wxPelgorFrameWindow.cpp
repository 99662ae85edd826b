// The frame window with its tool bar made on demand.
#include "gui/app_support/wxPelgorFrameWindow.h"

#include <wx/artprov.h>

#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/settings_value.h"

// Builds the frame's tool bar lazily: adding a tool first makes sure the bar exists, then picks a
// picture and ties the tool's id to a handler on the frame.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorFrameWindow, wxFrame);

wxPelgorFrameWindow::~wxPelgorFrameWindow() = default;

void wxPelgorFrameWindow::EnsureToolBar()
{
    if (m_toolBar) return;
    m_toolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_PLAIN_BACKGROUND);
    // The flag set below replaces the whole style, so the plain background is repeated here. A
    // setting of "1,,,," reads as 1, because the conversion stops at the comma, and adds the text
    // flag.
    long style = wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_OVERFLOW;
    // the preference rows write the value as the first of its fields ("1,,,,")
    if (wxAtoi(read_setting_value("IconLabels_NG")) == 1) style |= wxAUI_TB_TEXT;
    m_toolBar->SetWindowStyleFlag(style);
}

void wxPelgorFrameWindow::AddTool(int id, const wxString &label, const wxBitmap &bitmap, const wxString &shortHelp,
                                  const wxString &artId, ToolHandler handler)
{
    EnsureToolBar();
    const int size = sketch_icon_size();
    wxBitmap picture =
        artId.empty() ? bitmap : wxArtProvider::GetBitmap(artId, wxASCII_STR(wxART_TOOLBAR), wxSize(size, size));
    m_toolBar->AddTool(id, label, picture, shortHelp, wxITEM_NORMAL);
    Bind(wxEVT_MENU, handler, this, id);
    Bind(wxEVT_LEFT_DOWN, handler, this, id);
}
