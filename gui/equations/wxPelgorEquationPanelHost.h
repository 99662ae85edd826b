// What the panels of the equation editor ask of the windows around them. The editor frame
// answers for the variable being edited, its edit block, its change flags and its font; the
// main window answers for the model, the equation history and opening a variable. Tests
// answer with a fixture.
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/font.h>

#include "engine/model/model_block.h"

class equation_history;

// The kinds of change a panel records on the edit block: the group, the comment,
// supplementary flag or range, the name or an equation text, the units.
enum equation_change_kind : int {
    change_other = 0,
    change_documentation = 1,
    change_equation = 2,
    change_units = 3,
};

class wxPelgorEquationEditorHost {
public:
    virtual ~wxPelgorEquationEditorHost() = default;
    // The variable being edited; 0 when none.
    virtual uint32_t GetSymbolTableIndex() = 0;
    // The frame's edit block; null while it holds none.
    virtual tag_hblk_head **GetEditBlock() = 0;
    // True while the frame fills its panels with a variable just opened.
    virtual bool GetPopulatingFlag() = 0;
    // Sets one change flag of the edit block (kind: equation_change_kind) to value.
    virtual void MarkModified(int kind, int value) = 0;
    // Puts the edited variable into the model; 0 when no variable is shown.
    virtual int SaveEquationToModel() = 0;
    virtual wxFont GetEditorFont() = 0;
    virtual wxColour GetEditorColour() = 0;
};

class wxPelgorEquationTopHost {
public:
    virtual ~wxPelgorEquationTopHost() = default;
    // The current model; null when none is open.
    virtual model_hnd GetCurrentModel() = 0;
    // True while a run holds the model: nothing may read or change it then.
    virtual bool IsRunInProgress() const = 0;
    // The variables opened in the editor one after another.
    virtual equation_history &GetEquationHistory() = 0;
    // Opens symbol in the equation editor (0 opens nothing); returns once it is loaded.
    virtual int EditVariableEquation(uint32_t symbol, int sketchObject, int flags) = 0;
};
