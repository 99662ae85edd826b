// The main window: a maximised frame with the menu bar, a status bar and the sketch
// window in its centre, showing one model.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/undo_points.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/wxPelgorSketchWindow.h"

class wxPelgorTopWindow : public wxFrame, public wxPelgorSketchHost {
public:
    wxPelgorTopWindow();
    ~wxPelgorTopWindow() override;

    // Opens the model file path in this window, closing the shown model first. An empty
    // path opens a new empty model. true when a model is shown afterwards.
    bool OpenModelFile(const wxString &path);
    // Closes the shown model. A modified model is saved or not as the user answers
    // (askSave); a Yes whose save did not happen keeps the model when the close can be
    // refused. The settings section of a model text file is written back when it changed.
    // false when the close was refused (the event, when given, is vetoed).
    bool CloseModel(wxCloseEvent *event, bool askSave);
    void UpdateTitle();
    // Shows model (just opened from path, empty for a new model) in this window; the window
    // owns it from now on.
    void AttachModel(model_hnd model, const wxString &path);
    // Applies the enabling rules to every menu, as if each had just opened.
    void UpdateMenus();
    wxPelgorMainMenuBar *GetMainMenuBar() const { return m_menuBar; }
    void RefreshSketch();
    // The window a model being opened goes to; null when no window is opening one.
    static wxPelgorTopWindow *GetOpenTarget() { return s_openTarget; }

    // File commands (main_file_commands.cpp).
    // Save (saveAs false) and Save As; false when nothing was written.
    bool SaveModel(bool saveAs);
    // Opens path in this window after closing its model; false when refused or failed.
    bool OpenModelFileRequest(const wxString &path, bool keepTarget);
    void SetModelOpenTarget(bool);
    // Writes the recovery copy ".3ymfx" beside path (empty: the model's file).
    bool WriteRecoverySnapshot(const wxString &path = wxString());
    // Autosave ticks (of 6 s) that make an autosave; shared by every main window.
    static void SetAutoSaveThreshold(int ticks);
    wxString GetRecoveryCopyPath() const { return m_recoveryCopyPath; }
    wxTimer &GetAutoSaveTimer() { return m_autoSaveTimer; }

    // Queries.
    model_hnd GetModel() const { return m_part.model; }
    wxString GetModelFileName() const { return m_modelPath; }
    bool IsModified() const { return m_undo.IsModified(); }
    bool IsRunInProgress() const { return m_runMode == 1 || m_runMode == 2; }

    // Undo points. URPoint records the model as it is after a change (kind 1: a copy of
    // the model) and marks the model modified; points after the current one are dropped.
    void URPoint(const wxString &description, int kind, int flags);
    // Empties the history, freeing every copy of the model.
    void ClearUndoPoints();
    // A change made by the engine (any thread reaches it through the bridge).
    void RecordEngineUndoPoint();
    // Empties the history and records the initial point of a model just attached or saved
    // as unmodified.
    void StartUndoHistory();
    void UpdateUndoRedoControls();
    UndoPointList &GetUndoPoints() { return m_undo; }

    // wxPelgorSketchHost
    tag_model_window_part *GetSketchSpecific() override { return m_part.model ? &m_part : nullptr; }
    int GetSketchToolID() override { return m_sketchTool; }
    int GetRunMode() override { return m_runMode; }
    bool IsOldSketchActive() override { return false; }
    void SwitchToView(int index) override;
    void SetHideLevel(int level) override;

private:
    // Menu bar (main_menu_bar.cpp): built once, commands bound once the panes exist,
    // items enabled each time a menu opens.
    void BuildMenuBar();
    void BindMenuCommands();
    void OnMenu(wxMenuEvent &event);
    tag_menu_state GetMenuState() const;
    void OnClose(wxCloseEvent &event);
    void OnOpenCommand(wxCommandEvent &event);
    void OnNewCommand(wxCommandEvent &event);
    void OnCloseCommand(wxCommandEvent &event);
    void OnRecentModel(wxCommandEvent &event);
    void OnAutoSaveTimer(wxTimerEvent &event);
    void SetUpFileCommands();
    void RestartAutoSave();
    void DeleteOwnRecoveryCopy();

    tag_model_window_part m_part;
    wxString m_modelPath;
    int m_runMode = 0;
    // No sketch tool bar yet: the lock tool stays the current tool, as after attaching a model.
    int m_sketchTool = sketch_tool_lock;
    wxPelgorSketchWindow *m_sketchWindow = nullptr;
    wxPelgorMainMenuBar *m_menuBar = nullptr;
    UndoPointList m_undo;
    wxTimer m_autoSaveTimer;
    // the recovery copy this window wrote (a copy of an earlier session is never deleted)
    wxString m_recoveryCopyPath;
    wxString m_closeModelText;
    bool m_dyingFiles = false;
    // the recent models as the menu rules read them
    mutable std::vector<wxString> m_recentModels;
    static wxPelgorTopWindow *s_openTarget;
};
