// What the subscript dialogs of the model (the element combination picker and the
// subscripted value editor) ask of the main window that opens them: its model, and for
// the value editor the constant values pending for the next run and a live re-run.
#pragma once

#include "engine/model/model_block.h"

class wxPelgorSubscriptDialogHost {
public:
    // The model shown; null when none is.
    virtual model_hnd GetCurrentModel() = 0;
    // A constant's value for the next run, kept until the run applies it.
    virtual void SetPendingConstantValue(const long long &slot, const double &value) = 0;
    virtual bool IsLiveSimulationOn() const = 0;
    // Asks the live simulation to run again (code as the sketch's requests; force: even
    // when nothing changed).
    virtual int RequestLiveRun(int code, bool force) = 0;

protected:
    ~wxPelgorSubscriptDialogHost() = default;
};
