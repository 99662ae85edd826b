// What the syntax-error pane asks of the main window that holds it: the model, the run
// state, the sketch services its commands use, and the re-check.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/runtime/engine_services.h"

class syntax_error_host {
public:
    virtual ~syntax_error_host() = default;
    virtual model_hnd GetCurrentModel() = 0;
    virtual bool IsRunInProgress() const = 0;
    // While set, records wait in the queue instead of being committed.
    virtual bool GetOtherDialogUpdatesDisabled() const = 0;
    // Highlights the variables as a loop on the sketch (flag set), or clears the highlight.
    virtual void HighlightLoopVariables(bool flag, const std::vector<uint32_t> &symbols) = 0;
    // Makes the named variable the workbench variable and selects it on the sketch.
    virtual void FindErrorVariableOnSketch(const wxString &name) = 0;
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // Checks the model again with its messages going to the list.
    virtual void CheckSyntax() = 0;
    // Opens the row's variable in the equation editor (the line is not used).
    virtual void EditEquationFromErrorList(uint64_t line, uint32_t symbol) = 0;
};
