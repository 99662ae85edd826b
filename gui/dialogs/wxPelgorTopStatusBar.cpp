// The main window's three-field status bar.
#include "gui/dialogs/wxPelgorTopStatusBar.h"

namespace {
constexpr int n_fields = 3;
// negative widths are shares of the bar
constexpr int field_shares[n_fields] = {-200, -200, -50};
}  // namespace

wxPelgorTopStatusBar::wxPelgorTopStatusBar(wxWindow *parent, long style)
    : wxStatusBar(parent, wxID_ANY, style, wxS("statusBar")), m_owner(parent)
{
    SetFieldsCount(n_fields);
    SetStatusWidths(n_fields, field_shares);
}
