// The equation notebook and its add button.
#include "gui/equations/wxPelgorEquationEditor_EquationPanelNotebook.h"

#include <wx/artprov.h>
#include <wx/aui/tabart.h>
#include <wx/dc.h>

namespace {

using Notebook = wxPelgorEquationEditor_EquationPanelNotebook;

wxBitmapBundle plus_picture() { return wxArtProvider::GetBitmapBundle(wxASCII_STR(wxART_PLUS), wxASCII_STR(wxART_OTHER)); }

// The toolkit's tab art draws the buttons of its own kinds only: a button of another id
// got no picture and no room, so the add button never showed. This one draws it too.
class equation_tab_art : public wxAuiGenericTabArt {
public:
    wxAuiTabArt *Clone() override { return new equation_tab_art(*this); }
    void DrawButton(wxDC &dc, wxWindow *wnd, const wxRect &in, int id, int state, int orientation,
                    wxRect *out) override
    {
        if (id != Notebook::add_button_id) {
            wxAuiGenericTabArt::DrawButton(dc, wnd, in, id, state, orientation, out);
            return;
        }
        wxBitmap picture = plus_picture().GetBitmapFor(wnd);
        if (!picture.IsOk()) return;
        if (state & wxAUI_BUTTON_STATE_DISABLED) picture = picture.ConvertToDisabled();
        const wxSize size = picture.GetLogicalSize();
        // at the left edge of the room given, or at its right edge, halfway down
        const int x = orientation == wxLEFT ? in.x : in.x + in.width - size.x;
        wxRect rect(x, (in.y + in.height) / 2 - size.y / 2, size.x, size.y);
        if (state & wxAUI_BUTTON_STATE_PRESSED) rect.Offset(wnd->FromDIP(1), wnd->FromDIP(1));
        dc.DrawBitmap(picture, rect.x, rect.y, true);
        *out = rect;
    }
};

}  // namespace

wxPelgorEquationEditor_EquationPanelNotebook::wxPelgorEquationEditor_EquationPanelNotebook(wxWindow *parent)
    : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, notebook_style)
{
    SetArtProvider(new equation_tab_art);
}

void wxPelgorEquationEditor_EquationPanelNotebook::ShowAddButton(bool show)
{
    wxAuiTabCtrl *tabs = GetActiveTabCtrl();
    if (!tabs) return;
    if (m_addButton) tabs->RemoveButton(add_button_id);
    m_addButton = false;
    if (show) {
        wxBitmap plus = plus_picture().GetBitmap(wxDefaultSize);
        tabs->AddButton(add_button_id, wxLEFT, plus, plus);
        m_addButton = true;
    }
    tabs->Refresh();
}
