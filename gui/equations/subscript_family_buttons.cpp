// Stand-ins for the subscripts pane's edit and new-range buttons.
#include "gui/equations/subscript_family_buttons.h"

#include "gui/equations/wxPelgorEquationPanelHost.h"

int OnEditFamButton(wxWindow *, wxPelgorEquationTopHost *top, uint32_t symbol)
{
    if (top && symbol) top->EditVariableEquation(symbol, -1, 0);
    return 0;
}

int OnNewFamButton(wxWindow *, wxPelgorEquationTopHost *, wxWindow *) { return 0; }
