// What the equation editor's frame and panels ask of the windows around them. The editor
// frame answers for the variable being edited, its edit block, its change flags and its font;
// the main window answers for the model, the run state, the equation history, opening a
// variable and the pane that holds the frame. The names and forms are those of the frame's
// and the main window's own operations, so each only adds the interface to its bases. Tests
// answer with a fixture.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

class wxMenu;
class wxString;
class wxWindow;

// The kinds of change a panel records on the edit block: the group; the comment,
// supplementary flag or range; the name or an equation text; the units.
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
    virtual uint32_t GetSymbolTableIndex() const = 0;
    // The frame's edit block; null while it holds none.
    virtual tag_hblk_head **GetEditBlock() const = 0;
    // True while the frame fills its panels with a variable just opened.
    virtual bool GetPopulatingFlag() const = 0;
    // Sets one change flag of the edit block (kind: equation_change_kind) to value.
    virtual void MarkModified(int kind, int value) = 0;
    // Puts the edited variable into the model; 0 when it was not.
    virtual int SaveEquationToModel() = 0;
    // Gives window the editor's font and colour.
    virtual void ApplyEditorFontTo(wxWindow *window) = 0;
};

class wxPelgorEquationTopHost {
public:
    virtual ~wxPelgorEquationTopHost() = default;
    // The current model; null when none is open.
    virtual model_hnd GetCurrentModel() = 0;
    // True while a run holds the model: nothing may read or change it then.
    virtual bool IsRunInProgress() const = 0;
    // The equation history: the variables opened in the editor one after another, with a
    // marker on the one shown. A move past either end gives 0; an entry outside the list 0.
    virtual bool CanMoveBackInEquationHistory() const = 0;
    virtual bool CanMoveForwardInEquationHistory() const = 0;
    virtual uint32_t MoveBackInEquationHistory() = 0;
    virtual uint32_t MoveForwardInEquationHistory() = 0;
    virtual void SetEquationHistoryCurrentMarker(int index) = 0;
    virtual uint32_t GetEquationHistoryEntry(int index) const = 0;
    // Empties the history; the marker keeps its value.
    virtual void ClearEquationHistory() = 0;
    // One item per entry before the marker (backward, nearest first) or after it: the
    // variable's name as label, the entry's index in decimal as help string.
    virtual void AppendEquationHistoryToMenu(wxMenu *menu, bool backward) = 0;
    // Opens symbol in the equation editor (0 opens nothing) and returns once it is shown:
    // 0 when shown, 16 when refused.
    virtual int EditVariableEquation(uint32_t symbol, int sketchObjectIndex, int flag) = 0;
};

// What the editor frame and its equation pages ask of the main window that holds the
// editor pane, beyond what the panels ask: the checks, the undo point and the sketch after
// a save, the close of the pane and a variable opened after the current event. The main
// window answers; the frame never names it.
class wxPelgorEquationPaneHost : public wxPelgorEquationTopHost {
public:
    // Checks the model with its messages going to the syntax-error pane; quiet: no box for
    // a clean model; showSyntaxPane: the pane shows when its list holds records.
    virtual void CheckModel(bool quiet, bool showSyntaxPane) = 0;
    // The user's close (Escape, the close box): the pane closes after the current event,
    // unless an edit the parser refuses keeps it open with its message; false then.
    virtual bool RequestEquationEditorClose() = 0;
    // Records the model as it is after a change (kind 1: a copy of the model) as an undo
    // point named description.
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // The frame saved a change into the model: the sketch, the title and the menus follow.
    virtual void AfterEquationSaved() = 0;
    // Selects the sketch object at index (showing symbol) again, after an open was refused.
    virtual void SelectSketchObject(int index, uint32_t symbol) = 0;
    // Appends symbol to the equation history and puts the marker on it.
    virtual void AddToEquationHistory(uint32_t symbol) = 0;
    // Opens symbol in the editor once the current event has been handled: the save that
    // comes first may rebuild the pages of the one asking.
    virtual void EditVariableEquationLater(uint32_t symbol) = 0;
};
