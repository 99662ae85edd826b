// What the control panel's pages and the selection-history pane need of the main window:
// its model and folders, the workbench variable with its selection history, the loading
// and unloading of display runs, its views and the refresh of every part. The
// main window implements it; tests give their own.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxWindow;

class control_page_host {
public:
    virtual ~control_page_host() = default;
    // The model the window shows; null when none.
    virtual model_hnd GetCurrentModel() = 0;
    // The model's folder without a trailing separator; the working folder for a model
    // without a file. Bare run file names are resolved there.
    virtual wxString GetModelDirectory() = 0;
    // The folder of the model's file; empty when the model has no file.
    virtual wxString GetModelFolder() = 0;
    // Makes the typed name (with optional subscripts) the workbench variable and records it
    // in the selection history unless paused; clearSketchSelection clears the sketch's
    // selection when the workbench variable changed.
    virtual void SetWorkBenchVar(const wxString &name, bool clearSketchSelection) = 0;
    // The selection history, oldest first.
    virtual int GetWorkbenchHistorySize() = 0;
    virtual wxString GetWorkbenchHistoryVar(int index) = 0;
    virtual void PauseSelectionHistory() = 0;
    virtual void ResumeSelectionHistory() = 0;
    virtual void OnSelectionHistoryClear() = 0;
    // Loads the named run file as a display run when it is not one, else unloads it; an
    // unload is refused while a run holds the model. false when nothing changed.
    virtual bool ToggleDisplayRun(const wxString &name) = 0;
    // Whether a run (simulation, live run or game) holds the model now.
    virtual bool IsRunInProgress() const = 0;
    // Brings every part of the window up to date after a model change.
    virtual void RefreshAll(int skipSubscripts) = 0;
    // The window that takes the find-the-workbench-variable command (6064).
    virtual wxWindow *GetCommandWindow() = 0;
    // Shows the model's view of that name on the sketch; nothing when none has it.
    virtual void ShowViewByName(const wxString &name) = 0;
    // Makes the window's model the engine's current model, which the engine's graph
    // definitions and tools work on.
    virtual void MakeModelCurrent() = 0;
};
