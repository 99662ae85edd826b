// What the experiment set-up windows need of the main window: its model, its run mode and
// model folder, the ends of the set-up steps and the start of the sensitivity runs. The
// main window implements it; tests give their own.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

// Run modes of the main window while a set-up step is open.
constexpr int run_mode_editing = 0;
constexpr int run_mode_sim_setup = 3;        // the simulation control dialog is open
constexpr int run_mode_opt_first = 6;        // the data files end the first kind of optimization set-up
constexpr int run_mode_opt_second = 9;       // the data files end the second kind
constexpr int run_mode_sens_first_step = 13;  // the set-up is the first step of a run
constexpr int run_mode_sens_setup = 14;       // the control file is only edited
constexpr int run_mode_save_list_last = 15;   // the save list ends a set-up and runs
constexpr int run_mode_save_list = 16;        // the save list is only edited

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
