// Drawing the line-style list's items as sample lines.
#include "gui/sketch/wxArrowStyleComboBox.h"

#include <wx/dc.h>

// Draws each line-style item from the number in its text: OnDrawItem gets the code from ItemCode
// and turns it into a dash pattern, a pen width or the gap between two lines.
wxArrowStyleComboBox::wxArrowStyleComboBox(wxWindow *parent, wxWindowID id, const wxArrayString &items,
                                           bool classicSketch)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, items, 0),
      m_classicSketch(classicSketch)
{
}

int wxArrowStyleComboBox::ItemCode(int item) const
{
    long code = 0;
    GetString(item).ToLong(&code);
    return static_cast<int>(code);
}

void wxArrowStyleComboBox::OnDrawItem(wxDC &dc, const wxRect &rect, int item, int) const
{
    // wxWidgets passes a negative item when the closed control has no selection.
    if (item < 0) return;
    const int middle = rect.y + rect.height / 2;
    if (item == 0) {
        dc.DrawText(GetString(item), rect.x + 3, middle - dc.GetCharHeight() / 2);
        return;
    }
    const int code = ItemCode(item);
    wxPen pen(dc.GetTextForeground(), 1, wxPENSTYLE_SOLID);
    int gap = 0;  // above 0: two lines this far above and below the middle
    if (code < 10) {
        // wxPen keeps only a pointer to the dashes, so the arrays are static to outlive it.
        static wxDash long_dashes[] = {17, 7}, dots[] = {2, 4};
        if (code == 1 || code == 2) {
            pen.SetStyle(wxPENSTYLE_USER_DASH);
            pen.SetDashes(2, code == 1 ? long_dashes : dots);
        }
    } else if (code <= 20) {
        pen.SetWidth(code - 10);
    } else {
        gap = code - 20 + (m_classicSketch ? 0 : 2);
    }
    dc.SetPen(pen);
    const int from = rect.x + 5, to = rect.x + rect.width - 5;
    if (gap > 0) {
        dc.DrawLine(from, middle - gap, to, middle - gap);
        dc.DrawLine(from, middle + gap, to, middle + gap);
    } else {
        dc.DrawLine(from, middle, to, middle);
    }
}
