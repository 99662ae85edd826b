// What the definition page's tools and context menu ask of the page and the editor frame
// around them: the equation check and its display, the font chooser, change marks, the
// populating flag, the documentation address and the opening of another variable. The
// definition page answers (passing most requests on to the frame); tests answer with a
// fixture.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "gui/equations/wxPelgorEquationTextHost.h"

class wxPelgorEquationDefinitionHost : public wxPelgorEquationTextHost {
public:
    // Makes the page's equation the edit block's current equation.
    virtual void StoreEquationNumber() = 0;
    // Stores the pages' texts and checks the page's equation; the parser's code (1000 and
    // above: an error, which the check itself has already shown on the failing page).
    virtual int CheckEquation() = 0;
    // Hides the check-result bars of every other page of the frame.
    virtual void ClearCheckErrors() = 0;
    // The frame's equation font chooser; it applies the chosen font to every page.
    virtual void ChooseEditorFont() = 0;
    // Records a user change in the edit block (kind 2, value 1: the equations were edited).
    virtual void MarkModified(int kind, int value) = 0;
    // True while the loader fills the page: its own fills are no user changes.
    virtual bool IsPopulating() = 0;
    // The address to open for a documentation page (a path such as
    // "documentation/groups.html"); empty when there is none, and then no help is offered.
    virtual wxString GetDocumentationPage(const std::string &page) = 0;
    // Opens symbol of the current model in the editor (after the current event).
    virtual void EditVariableEquation(uint32_t symbol) = 0;
};
