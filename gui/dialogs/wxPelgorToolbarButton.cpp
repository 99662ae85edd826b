// The toolbar button: its construction around the icon and label, its face in the plain,
// hover and toggled states, and the common size of the buttons of one bar.
#include "gui/dialogs/wxPelgorToolbarButton.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "gui/app_support/resource_loaders.h"

// Builds a toolbar button from a rescaled icon and a child text window, then paints its face by
// hand. Construction settles the recorded width and height, from which the label rectangle is
// derived. Draw applies that rectangle to the text window, so a new layout shows only at the next
// drawing. Once a bar is filled, one pass over its tools can bring its buttons to a common size.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorToolbarButton, wxControl);

wxPelgorToolbarButton::wxPelgorToolbarButton(wxWindowID id, wxWindow *parent, const wxString &label,
                                             const wxString &tooltip, const wxBitmap &bitmap, wxEvtHandler *owner,
                                             wxPelgorControlHandler leftPress, wxPelgorControlHandler rightPress)
    : wxPelgorControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, wxS("control"))
{
    wxSize size = GetDefaultControlSize();
    m_width = size.x;
    m_height = size.y;
    if (bitmap.IsOk()) {
        // The icon becomes a square whatever the bitmap's proportions: a width of 60 gives a side
        // of 40.
        const int side = static_cast<int>(m_width / 1.5);
        wxImage image = bitmap.ConvertToImage();
        image.Rescale(side, side, wxIMAGE_QUALITY_NORMAL);
        m_icon = wxBitmap(image, -1, 1.0);
    }
    SetSize(size);
    LayoutLabel();
    m_label = new wxStaticText(this, wxID_ANY, label, m_labelPosition, m_labelSize, wxALIGN_CENTRE,
                               wxS("staticText"));
    wxFont font(wxFontInfo(static_cast<int>(0.75 * sketch_label_point_size()))
                    .Family(wxFONTFAMILY_DEFAULT)
                    .Style(wxFONTSTYLE_NORMAL)
                    .Weight(wxFONTWEIGHT_THIN)
                    .FaceName(wxS("Pelgor Sans")));
    // measured in the label's first font, before the small one is set
    wxSize text = GetMultiLineTextExtent(m_label, label);
    // Long text can widen the button, but short text never narrows it below the default width.
    if (text.x > m_width) m_width = size.x = text.x;
    m_height = m_icon.GetHeight() + 2 + text.y + 2;
    size.y = m_height;
    SetSize(size);
    // the label rectangle keeps the first layout until ResizeControl
    m_label->SetFont(font);

    // Mouse events do not propagate from a child window to its parent, so the label needs the same
    // pointer and press bindings as the button; without them the area under the text would not
    // react.
    BindPointer(m_label);
    BindPointer(this);
    Bind(wxEVT_PAINT, &wxPelgorToolbarButton::OnPaint, this, GetId());
    BindPresses(this, owner, leftPress, rightPress);
    BindPresses(m_label, owner, leftPress, rightPress);
    SetToolTip(tooltip);
}

void wxPelgorToolbarButton::LayoutLabel()
{
    // Needs m_icon, m_width and m_height to be current. With a 60 by 59 button and a 40 high icon,
    // the label starts at (1, 44) and is 58 by 14, which leaves the outermost pixels free for the
    // border.
    m_labelPosition = wxPoint(1, m_icon.GetHeight() + 4);
    m_labelSize = wxSize(m_width - 2, m_height - m_icon.GetHeight() - 5);
}

void wxPelgorToolbarButton::ResizeControl(const wxSize &size)
{
    SetSize(size);
    m_height = size.y;
    m_width = size.x;
    LayoutLabel();
}

void wxPelgorToolbarButton::FaceColours(wxColour *fill, wxColour *border) const
{
    // toggled wins over hover
    if (m_toggled) {
        *fill = wxColour(192, 220, 243);
        *border = wxColour(160, 207, 245);
    } else if (m_hover) {
        *fill = wxColour(216, 230, 242);
        *border = wxColour(220, 223, 242);
    } else {
        *fill = *border = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    }
}

void wxPelgorToolbarButton::Draw(wxDC &dc)
{
    wxColour fill, border;
    FaceColours(&fill, &border);
    wxPen pen(border, 1, wxPENSTYLE_SOLID);
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.SetPen(pen);
    dc.DrawRectangle(0, 0, m_width, m_height);
    if (m_icon.IsOk()) dc.DrawBitmap(m_icon, (m_width - m_icon.GetWidth()) / 2, 2, false);
    if (m_label) {
        m_label->SetSize(wxRect(m_labelPosition, m_labelSize));
        MakeTransparent(m_label);
        // The text window paints its own background, so it must be given the colour of the current
        // state.
        m_label->SetBackgroundColour(fill);
        m_label->Refresh(true);
    }
    // DrawLine leaves out its end point, so the right edge, drawn last, also fills the bottom
    // right corner.
    dc.DrawLine(0, 0, m_width, 0);
    dc.DrawLine(0, 0, 0, m_height);
    dc.DrawLine(0, m_height - 1, m_width - 1, m_height - 1);
    dc.DrawLine(m_width - 1, 0, m_width - 1, m_height);
}

wxSize UnifyToolbarButtonSizes(wxToolBar *bar)
{
    wxSize size(0, 0);
    const int count = static_cast<int>(bar->GetToolsCount());
    auto button_at = [bar](int position) -> wxPelgorToolbarButton * {
        const wxToolBarToolBase *tool = bar->GetToolByPos(position);
        if (!tool || !tool->IsControl()) return nullptr;
        return dynamic_cast<wxPelgorToolbarButton *>(tool->GetControl());
    };
    for (int i = 0; i < count; i++)
        if (wxPelgorToolbarButton *button = button_at(i)) {
            // Height and width are maximised separately: buttons of 60 by 70 and 80 by 50 both
            // become 80 by 70. Resizing waits for a second loop because the maximum is known only
            // after all tools are seen.
            size.y = std::max(size.y, button->GetHeight());
            size.x = std::max(size.x, button->GetWidth());
        }
    for (int i = 0; i < count; i++)
        if (wxPelgorToolbarButton *button = button_at(i)) button->ResizeControl(size);
    return size;
}
