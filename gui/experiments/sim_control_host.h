// What the simulation control dialog and its pages ask of the main window that opens them:
// the model they edit, its folder, the run-name hand-over, the undo point, the pending
// constant changes and the launchers that end the dialog. The main window answers; tests
// may answer with a fixture.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

// Run kinds the launchers start (also the main window's pending run kinds).
enum {
    sim_run_plain = 2,
    sim_run_drevlin = 3,
    sim_run_plausor = 4,
    sim_run_game = 5,
    sim_run_optimize = 6,
    sim_run_optimize_2 = 7,
    sim_run_sensitivity = 8,
};

class wxPelgorSimControlHost {
public:
    virtual ~wxPelgorSimControlHost() = default;
    // The model the dialog edits; null when none is shown.
    virtual model_hnd GetCurrentModel() = 0;
    // The model's folder without a trailing separator: the file dialogs' default folder.
    virtual wxString GetModelDirectory() = 0;
    virtual bool IsReadOnlyView() = 0;
    virtual int GetRunMode() = 0;
    // Takes the run name from the run-name box; false (after its own message) when it is
    // empty or the user declined to overwrite its run file.
    virtual bool PrepareRunName(bool fromBox) = 0;
    // kind 1: a copy of the whole model.
    virtual void URPoint(const wxString &description, int kind, int flags) = 0;
    // Puts text into the run-name box without the box handing it back to the dialog.
    virtual void SetRunNameBoxText(const wxString &text) = 0;
    // A constant's value for the next run, applied by the launchers.
    virtual void SetPendingConstantValue(const long long &slot, const double &value) = 0;
    // Whether the launcher of a run kind is built; the dialog disables the buttons of the
    // others.
    virtual bool IsLaunchBuilt(int runKind) = 0;
    // The launchers: each ends the dialog (it is destroyed before the call returns), so
    // the caller touches nothing of the dialog afterwards.
    virtual void OnSimControlSimulate() = 0;
    virtual void OnSimControlDrevlin() = 0;
    virtual void OnSimControlPlausor() = 0;
    // Starts a game with the set-up's changes (run kind 5); the game holds run mode 2.
    virtual void OnSimControlGame() {}
    virtual void OnSimControlClose() = 0;
    // The sensitivity launcher: the pending changes applied, then the runs of the control
    // file and save list the dialog's sensitivity page names (the set-up's sensitivity
    // runs, as its Finish starts them).
    virtual void OnSimControlReserved() = 0;
    // The optimization launchers of the first and second optimization page (run kinds 6
    // and 7): the search and the run with its best values, on the page's files.
    virtual void OnSimControlOptimizeKind6() {}
    virtual void OnSimControlOptimizeKind7() {}
    // The sensitivity-to-all launcher: the pending changes applied, then the runs of the
    // lists the sensitivity-to-all set-up left in the main window, and their results window.
    virtual void OnSensToAllRun() = 0;
    // Destroys the dialog and leaves the set-up with the run mode given.
    virtual void OnSimControlClosed(int mode) = 0;
    // A gaming value typed in the constant-change dialog went into the paused game.
    virtual void GamingValueChanged() {}
    // A constant edited in the constant-change dialog went into the run buffers: a live
    // re-run in live mode, then the sketch's controls show it.
    virtual void RunValueChanged() {}
};
