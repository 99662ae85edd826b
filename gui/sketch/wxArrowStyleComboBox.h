// The line-style list of the appearance window: each item after the first is a line-style
// code, drawn as a sample line (dashes, a width, or the two lines of a pipe).
#pragma once

#include <wx/odcombo.h>

class wxArrowStyleComboBox : public wxOwnerDrawnComboBox {
public:
    // classicSketch: the pipes' two lines are drawn 2 pixels closer, as the classic sketch
    // draws them.
    wxArrowStyleComboBox(wxWindow *parent, wxWindowID id, const wxArrayString &items, bool classicSketch);

    // The line-style code of an item from 1 on (its text as a number).
    int ItemCode(int item) const;
    void OnDrawItem(wxDC &dc, const wxRect &rect, int item, int flags) const override;

private:
    bool m_classicSketch;
};
