// The equation notebook and its add button.
#include "gui/equations/wxPelgorEquationEditor_EquationPanelNotebook.h"

#include <wx/artprov.h>

wxPelgorEquationEditor_EquationPanelNotebook::wxPelgorEquationEditor_EquationPanelNotebook(wxWindow *parent)
    : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, notebook_style)
{
}

void wxPelgorEquationEditor_EquationPanelNotebook::ShowAddButton(bool show)
{
    wxAuiTabCtrl *tabs = GetActiveTabCtrl();
    if (!tabs) return;
    if (m_addButton) tabs->RemoveButton(add_button_id);
    m_addButton = false;
    if (show) {
        wxBitmap plus = wxArtProvider::GetBitmap(wxASCII_STR(wxART_PLUS), wxASCII_STR(wxART_OTHER));
        tabs->AddButton(add_button_id, wxLEFT, plus, plus);
        m_addButton = true;
    }
    tabs->Refresh();
}
