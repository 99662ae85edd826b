// What the sensitivity-to-all windows ask of the main window they belong to. The main
// window answers through an adapter of its own, so these windows never see its class, and
// tests answer with a recording fake.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;
class wxPelgorOutputToolWindow;

class wxPelgorSensToAllHost {
public:
    virtual ~wxPelgorSensToAllHost() = default;

    virtual model_hnd GetCurrentModel() = 0;
    // The main window: parent of message boxes and the owner of the results windows.
    virtual wxWindow *GetTopWindow() = 0;
    virtual wxString GetModelDirectory() = 0;
    // A run or a wait for engine work goes on, or the model is in a set-up, game or live
    // mode: no run may start.
    virtual bool IsRunBusy() = 0;
    // The workbench variable becomes name (its selection kept).
    virtual void SetWorkBenchVar(const wxString &name) = 0;
    // Selects the workbench variable on the sketch view that shows it.
    virtual void FindWorkBenchVarOnSketch() = 0;
    // One simulation named runName with the constant's value slot at value, starting from
    // the run basedOnRun; the model's based-on settings and the run-name box are as they
    // were afterwards. Returns when the run has ended; false when it did not start.
    virtual bool SimulateWithConstant(const wxString &runName, int64_t slot, double value,
                                      const wxString &basedOnRun) = 0;
    // Live mode with the constant's value slot at value, starting from the run basedOnRun;
    // the live run is named runName (the run-name box keeps it), the model's based-on
    // settings are as they were once it has started. false when live mode did not start.
    virtual bool LiveWithConstant(const wxString &runName, int64_t slot, double value,
                                  const wxString &basedOnRun) = 0;
    // Batches: the other panes stop refreshing, and refresh once at the end.
    virtual void SuspendUpdates(bool suspend) = 0;
    virtual void RefreshAll() = 0;
    // Takes the window off the list of output windows and destroys it.
    virtual void CloseToolWindow(wxPelgorOutputToolWindow *window) = 0;
    // A further sensitivity-to-all run over the named constants: the run-name box shows
    // runName and the set-up opens with the control lines naming them.
    virtual void PrepareSensToAllRun(const wxString &runName, const std::vector<wxString> &constants) = 0;
};
