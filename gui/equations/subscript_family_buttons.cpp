// The subscript range choosers' edit and new-range buttons.
#include "gui/equations/subscript_family_buttons.h"

#include "gui/dialogs/wxPelgorSubscriptsHost.h"
#include "gui/dialogs/wxPelgorSubscriptsPanel.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"

#include <wx/button.h>

namespace {

// Asks at run time whether the object behind top is a subscripts host too. A null top gives null,
// so callers need no test of their own.
wxPelgorSubscriptsHost *subscripts_host_of(wxPelgorEquationTopHost *top)
{
    return dynamic_cast<wxPelgorSubscriptsHost *>(top);
}

}  // namespace

int OnEditFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, uint32_t symbol)
{
    if (!top || !symbol) return 0;
    if (auto *host = subscripts_host_of(top)) return wxPelgorSubscriptsPanel::OnEditFamButton(parent, host, symbol);
    // The 0 returned after this tells the caller that the model was not changed.
    top->EditVariableEquation(symbol, -1, 0);
    return 0;
}

int OnNewFamButton(wxWindow *parent, wxPelgorEquationTopHost *top, wxWindow *button)
{
    auto *host = subscripts_host_of(top);
    if (!host) return 0;
    // The cast passes null on when button is no wxButton.
    return wxPelgorSubscriptsPanel::OnNewFamButton(parent, host, dynamic_cast<wxButton *>(button));
}

bool CanMakeSubscriptFamily(wxPelgorEquationTopHost *top) { return subscripts_host_of(top) != nullptr; }
