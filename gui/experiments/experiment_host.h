// What the experiment set-up windows need of the main window: its model, its run mode and
// model folder, the ends of the set-up steps and the start of the sensitivity runs. The
// main window implements it; tests give their own.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"
#include "gui/app_support/run_mode.h"


class experiment_host {
public:
    virtual ~experiment_host() = default;
    virtual model_hnd GetCurrentModel() = 0;
    virtual int GetRunMode() = 0;
    // The opener of a set-up step sets the step's run mode before it shows the window.
    virtual void SetRunMode(int mode) = 0;
    // The model's folder, without a trailing separator; the working folder for a model
    // that has no file yet.
    virtual wxString GetModelDirectory() = 0;
    // A set-up step ended: back to run mode 3 while the simulation control dialog is open,
    // else 0. The calling dialog is left alone.
    virtual void OnSensitivitySetupDone() = 0;
    virtual void OnSaveListDone() = 0;
    // Starts the sensitivity runs (kind 1) and waits for them.
    virtual void ContinueSensitivity(int kind) = 0;
    // The optimization data-files step ended; the calling dialog is left alone. No window
    // of the main window opens that step yet.
    virtual void OnOptDataFilesDone() {}
    // Starts the optimization runs of kind 1 or 2 set up before.
    virtual void ContinueOptimization(int) {}
};
