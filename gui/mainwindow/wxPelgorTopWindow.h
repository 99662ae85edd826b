// The main window: a maximised frame with the menu bar, a status bar and the sketch
// window in its centre, showing one model.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/menu.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/undo_points.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/wxPelgorSketchWindow.h"
#include "gui/equations/syntax_error_host.h"
#include "gui/experiments/experiment_host.h"
#include "gui/experiments/sim_control_host.h"
#include "gui/equations/wxPelgorEquationPanelHost.h"
#include "gui/output/wxPelgorAuiManager.h"
#include "gui/output/wxPelgorControlPanelHost.h"
#include "gui/dialogs/wxPelgorLookupEditorHost.h"
#include "gui/sketch/object_pane_host.h"
#include "gui/sens_to_all/sens_to_all_lists.h"
#include "engine/files/sensitivity_option_set.h"
#include "gui/dialogs/wxPelgorPlausorHost.h"
#include "gui/dialogs/wxPelgorSubscriptsHost.h"
#include "gui/dialogs/wxPelgorDrevlinOverrideHost.h"
#include "gui/app_support/run_mode.h"

struct classic_window_rec;
class wxPelgorWipWindow;
class wxStaticText;
class wxTextCtrl;
class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxButton;
class wxBitmapButton;
class wxChoice;
class wxCheckBox;
class wxPelgorSyntaxErrorPanel;
class wxPelgorSubscriptsPanel;
class wxPelgorSimControl_Dialog;
class wxPelgorConstantChangeDialog;
class wxPelgorControlPanel;
class wxPelgorEquationEditor;
class wxPelgorToolBar;
struct tag_tool_set;
struct tag_hblk_head;
class wxPelgorVariableList;

class wxPelgorLookupEditorPanel;

class wxPelgorTopWindow : public wxFrame,
                          public wxPelgorSketchHost,
                          public syntax_error_host,
                          public experiment_host,
                          public wxPelgorSimControlHost,
                          public wxPelgorEquationPaneHost,
                          public wxPelgorControlPanelHost,
                          public wxPelgorLookupEditorHost,
                          public wxPelgorObjectPaneHost,
                          public wxPelgorPlausorHost,
                          public wxPelgorSubscriptsHost {
public:
    wxPelgorTopWindow();
    ~wxPelgorTopWindow() override;

    // Opens the model file path in this window. The shown model is offered for saving first
    // and closed only once the file's model takes its place: a file that cannot be opened,
    // or whose open the user declines, leaves it shown. The file the window shows, and an
    // empty path (a new empty model), close the shown model first. true when the file's (or
    // the new) model is shown afterwards.
    bool OpenModelFile(const wxString &path);
    // Before another model takes the shown one's place: the checks and the save question
    // of a close, answered once, the model left shown. false when the user cancelled, a
    // wanted save failed, or a run goes on (said). The close that follows asks nothing.
    bool ReadyToReplaceModel();
    // An open that was to replace the shown model failed: it stays shown and current, and
    // its next close asks again.
    void KeepModelAfterFailedOpen();
    // Closes the shown model. A modified model is saved or not as the user answers
    // (askSave); a Yes whose save did not happen keeps the model when the close can be
    // refused. The settings section of a model text file is written back when it changed.
    // false when the close was refused (the event, when given, is vetoed).
    bool CloseModel(wxCloseEvent *event, bool askSave);
    void UpdateTitle();
    // Shows model (just opened from path, empty for a new model) in this window; the window
    // owns it from now on.
    void AttachModel(model_hnd model, const wxString &path);
    // The engine's record of the model just attached: the window loads the record's first
    // view, owns the record and closes it with the model (model_window_record.cpp).
    void SetModelRecord(classic_window_rec *record);
    classic_window_rec *GetModelRecord() const { return m_modelRecord; }
    // Applies the enabling rules to every menu, as if each had just opened.
    void UpdateMenus();
    // Lists the program's open output windows in the Window menu (the application calls it
    // whenever the list changes).
    void RefreshWindowMenu();
    // Every menu item and tool of the window from the one set of rules (each idle time
    // too); UpdateMenus also fills the recent models again.
    void UpdateCommandStates();
    // A key pressed in another window of this window's model (an output window) that the
    // other window had no use for: when it is one of this window's keys, its command runs
    // as if chosen here (or, disabled now, nothing happens) and true is returned; false
    // for a key of no command here.
    bool TakeModelKey(const wxKeyEvent &event);
    wxPelgorMainMenuBar *GetMainMenuBar() const { return m_menuBar; }
    void RefreshSketch();
    // The window a model being opened goes to; null when no window is opening one.
    static wxPelgorTopWindow *GetOpenTarget() { return s_openTarget; }
    // How OpenModelFile loads: the program's loader (openFile, newModel, path, options),
    // which replaces the current model; null: the engine's open directly.
    using model_loader = model_hnd (*)(int openFile, int newModel, const char *path, void *options);
    static void SetModelLoader(model_loader loader) { s_modelLoader = loader; }
    // Where a new window's deferred start takes the file to open: the program's start
    // file, handed out once (then empty). null: new windows open nothing by themselves.
    using start_file_taker = wxString (*)();
    static void SetStartFileTaker(start_file_taker taker) { s_startFileTaker = taker; }

    // File commands (main_file_commands.cpp).
    // Save (saveAs false) and Save As; false when nothing was written.
    bool SaveModel(bool saveAs);
    // Opens path in this window after closing its model; false when refused or failed.
    bool OpenModelFileRequest(const wxString &path, bool keepTarget);
    // Why path cannot be opened as a model: it does not exist, or it is a folder, a pipe
    // or another file that is not a regular file.
    static wxString UnopenableModelText(const wxString &path);
    void SetModelOpenTarget(bool);
    // Writes the recovery copy ".3ymfx" beside path (empty: the model's file).
    bool WriteRecoverySnapshot(const wxString &path = wxString());
    // Autosave ticks (of 6 s) that make an autosave; shared by every main window.
    static void SetAutoSaveThreshold(int ticks);
    wxString GetRecoveryCopyPath() const { return m_recoveryCopyPath; }
    wxTimer &GetAutoSaveTimer() { return m_autoSaveTimer; }

    // Queries.
    model_hnd GetModel() const { return m_part.model; }
    wxString GetModelFileName() const override { return m_modelPath; }
    bool IsModified() const { return m_undo.IsModified(); }
    // true while a run, a wait for engine work or any engine job goes on: the model
    // must not be closed nor the program ended then.
    bool IsRunInProgress() const override;

    // Undo points. URPoint records the model as it is after a change (kind 1: a copy of
    // the model) and marks the model modified; points after the current one are dropped.
    void URPoint(const wxString &description, int kind, int flags) override;
    // Empties the history, freeing every copy of the model.
    void ClearUndoPoints();
    // A change made by the engine (any thread reaches it through the bridge).
    void RecordEngineUndoPoint();
    // Empties the history and records the initial point of a model just attached or saved
    // as unmodified.
    void StartUndoHistory();
    void UpdateUndoRedoControls();
    UndoPointList &GetUndoPoints() { return m_undo; }
    // Undo and redo commands; the return to the current point (undo_redo.cpp).
    void OnUndo(wxCommandEvent &event);
    void OnRedo(wxCommandEvent &event);
    void ReloadCurrentURPoint() override;
    // Restores point index on view, keeping the workbench variable and the display level,
    // reselect empties the selection, else it keeps what still exists; on the same view
    // the scroll position moved by shift (sketch units).
    void RestoreKeepingWhatIsSeen(int index, int view, bool reselect, const wxPoint &shift);
    // How far undoing (sign 1) or redoing (sign -1) the step of point moves the sketch on
    // screen: the origin moves of the step and those made since the last point.
    wxPoint ScrollShiftOfStep(const UndoPoint &point, int sign);

    // Sketch editing (sketch_toolbar.cpp, main_edit_commands.cpp, variable_names.cpp).
    wxPelgorSketchWindow *GetSketchWindow() const { return m_sketchWindow; }
    wxPelgorSketchPanel *GetSketchPanel() const override
    {
        return m_sketchWindow ? m_sketchWindow->GetSketchPanel() : nullptr;
    }
    wxAuiToolBar *GetSketchToolBar() const { return m_sketchToolBar; }
    void PressSketchTool(int id) override;
    // The sketch's tool becomes the lock (a name being typed on the sketch is committed).
    void ResetSketchTool();
    bool IsSketchToolBarShown() override;
    uint32_t ValidateVariableName(const wxString &name, uint32_t existing, wxString *message) override;
    void SetWorkBenchVar(const wxString &name, bool clear_selection) override;
    bool LeaveLiveSimulation() override;

    // Commands shared with the sketch panel (shared_commands.cpp).
    void OnCheckUnits(wxCommandEvent &event);
    // Ctrl+U: underlines the selected words when the panel takes it, else checks units.
    void OnSharedUnderlineKey(wxCommandEvent &event);
    int GetSharedUnderlineId() const { return m_sharedUnderlineId; }
    void NotifySketchEquationChanged(int a, int b, int c);

    // wxPelgorSketchHost
    tag_model_window_part *GetSketchSpecific() override { return m_part.model ? &m_part : nullptr; }
    int GetSketchToolID() override { return m_sketchTool; }
    int GetRunMode() override { return m_runMode; }
    bool IsOldSketchActive() override;
    void SwitchToView(int index) override;
    void SetHideLevel(int level) override;
    int GetCurrentUndoObjectIndex() override;
    wxString GetWorkBenchVarName() override { return m_workbench; }
    void UndoLastStep() override;
    // What the sketch panel last said about its selection, and the tool bar's appearance
    // controls set from it (sketch_appearance_controls.cpp).
    struct appearance_report {
        int words = 0, arrows = 0;
        const tag_node_object *first_word = nullptr;
        const tag_arrow_object *first_arrow = nullptr;
        wxColour background;
    };
    void UpdateAppearanceControls(int words, int arrows, const tag_node_object *first_word,
                                  const tag_arrow_object *first_arrow, const wxColour &background) override;
    const appearance_report &GetAppearanceReport() const { return m_appearance; }
    void AddAppearanceControls(wxAuiToolBar *bar);
    // Refills the size choice; a size not yet listed (not -1) joins the list for good.
    void FillFontSizeChoice(int size);
    bool ChooseColour(wxWindow *button, wxColour &colour);
    void PopupAppearanceMenu(int which);
    void OnFontButton(wxCommandEvent &event);
    void OnFontSizeChoice(wxCommandEvent &event);
    void OnStyleButton(wxCommandEvent &event);
    void OnTextColourButton(wxCommandEvent &event);
    void OnBorderColourButton(wxCommandEvent &event);
    void OnFillColourButton(wxCommandEvent &event);
    void OnArrowColourButton(wxCommandEvent &event);
    void OnShapeButton(wxCommandEvent &event);
    void OnLineStyleButton(wxCommandEvent &event);
    void OnPolarityButton(wxCommandEvent &event);
    // The shape, line-style and polarity menus' items.
    void OnAppearanceMenu(wxCommandEvent &event);
    void OnObjectHideLevel(wxCommandEvent &event);
    wxChoice *GetObjectHideLevelChoice() const { return m_objectHideLevelChoice; }
    wxCheckBox *GetObjectHideLevelCheck() const { return m_objectHideLevelCheck; }
    wxChoice *GetFontSizeChoice() const { return m_fontSizeChoice; }
    wxButton *GetFontButton() const { return m_fontButton; }
    wxBitmapButton *GetArrowColourButton() const { return m_arrowColourButton; }

    // Views (view_commands.cpp). SetCurrentView shows view index (-1: a new view); storeOld
    // closes up the numbering of the view left; autosize sizes the plain variable words of
    // a view shown for the first time to their text.
    void SetCurrentView(int view, bool storeOld, bool autosize, bool clearSelection);
    void OnPreviousView(wxCommandEvent &event);
    void OnNextView(wxCommandEvent &event);
    void OnNewView(wxCommandEvent &event);
    void OnRenameView(wxCommandEvent &event);
    void OnDeleteView(wxCommandEvent &event);
    // Brings the selected objects in front of the others (layout command 6190).
    void OnBringForward(wxCommandEvent &event);
    // Finds the workbench variable (6064) or the selected one (6065) on the views, from
    // the object after the last one found.
    void FindVariableOnSketch(wxCommandEvent &event);
    void SetFindAgainWordIndex(int index) { m_findAgainWordIndex = index; }
    // The variable Find Previous looks for: the one selected variable word (a valve
    // selected with its flow word counts as the word), and its object number in word;
    // 0 for none.
    uint32_t SelectedVariableSymbol(int *word = nullptr) const;
    int GetFindAgainWordIndex() const { return m_findAgainWordIndex; }
    // The workbench variable (workbench_variable.cpp): its symbol (0 for none), the text
    // with its subscripts, and the history of texts, oldest first.
    uint32_t GetWorkBenchSymbol() const { return m_workbenchSymbol; }
    wxString GetWorkBenchText() const { return m_workbench; }
    const std::vector<wxString> &GetWorkBenchHistory() const { return m_workbenchHistory; }
    int GetWorkBenchHistoryPos() const { return m_workbenchHistoryPos; }
    // Sketch tool bar (sketch_toolbar.cpp): the kind of on-sketch object the input/output
    // tool places next, and the workbench tool asked for from a drop-down.
    int GetIOObjectToolID() const override { return m_ioObjectToolID; }
    int GetRequestedSketchToolID() const { return m_requestedSketchToolID; }
    void OnWorkbenchToolDropDown(wxAuiToolBarEvent &event);
    void OnIOObjectToolDropDown(wxAuiToolBarEvent &event);
    void OnIOObjectMenu(wxCommandEvent &event);
    void OnSketchToolBarRightClick(wxAuiToolBarEvent &event);
    // The workbench variants of the add-existing and shadow tools (6322, 6323).
    void OnWorkbenchTool(int id);
    // Dark display colours on or off (6185): the "DarkMode" preference flips and every main
    // window draws its tool bars and sketch again.
    void OnToggleDarkMode(wxCommandEvent &event);
    // The tool bars take the pictures of the current appearance; the lock tool is the
    // current sketch tool afterwards.
    void RebuildToolBars();
    // Enables the layout tool only while the move tool is the current one.
    void UpdateSketchTool6191();
    // The layout tool bar (layout_toolbar.cpp): made when the move or the right-click tool
    // becomes the sketch tool (not while a run holds the model), gone with any other tool;
    // its place is kept in the preferences each time it goes. Its tools follow the rules.
    wxAuiToolBar *GetLayoutToolBar() const { return m_layoutToolBar; }
    void CreateLayoutToolBar();
    void DestroyLayoutToolBar();
    // Docks the bar on a side (the toolkit's direction code) in row of the tool bars there.
    void DockLayoutToolBar(int direction, int row = 0);
    void FollowSketchToolWithLayoutBar(int tool);
    // Test hook: the menus the tool bar pops up are handed here instead of being shown.
    static void SetPopupMenuHookForTest(std::function<void(wxMenu *)> hook);
    // Shows a tool bar's right-click menu under the mouse (or hands it to the test hook).
    void PopupToolBarMenu(wxMenu *menu, wxWindow *bar);

    // --- the analysis tool bar (analysis_toolbar.cpp)
    wxPelgorToolBar *GetAnalysisToolBar() const { return m_analysisToolBar; }
    wxAuiManager &GetAuiManager() { return m_auiManager; }
    // Refills the analysis tool bar (the engine loads the tool set again first when reload
    // is set) and lets its pane follow its new size.
    void RebuildAnalysisToolBar(bool reload);
    // A Trovent window of the tree tool at slot of the analysis tool set, for the window's
    // model and workbench variable; kept in the list of output windows. While a run holds
    // the model it says so instead.
    void OpenTroventTree(int slot);
    // Takes the window off the list of output windows and destroys it.
    void ClosewxPelgorOutputToolWindow(class wxPelgorOutputToolWindow *window);
    // Runs the tool in slot of the tool set for this window's model and workbench variable.
    void OnAnalysisTool(tag_tool_set *set, tag_hblk_head **tool, int slot);
    // Control with a digit: position 0 to 9 of the analysis tool bar, clicked.
    void ClickAnalysisTool(int position) override;
    // Test hook: clicked tools are handed here instead of being run.
    static void SetAnalysisToolHookForTest(std::function<void(tag_hblk_head **)> hook);
    // Docks a tool bar on the side a dock command (6082 to 6089) names.
    void DockToolBar(wxAuiToolBar *bar, int command);

    // --- running the model (main_simulate.cpp, simulation_toolbar.cpp)
    void OnSimulate(wxCommandEvent &event);
    // requestCode 0 from the command; any other skips the engine's pre-run check.
    void Simulate(int requestCode);
    bool IsSimSetupActive(bool warn);
    bool HasModelFileName();
    void FindRunNameIndex();
    void RefreshAll(int skipSubscripts) override;
    void AfterSimAction(int kind);
    // After a plain run: the status bar names the run and the time it ended at when it
    // went to its end without an error; otherwise it is left to the run's messages.
    // The status note of a run that ended well: the message text (a plain run's when 0)
    // with the run's name and end time.
    void ShowRunFinished(long text = 0);
    // Arms the wait for engine work: call before the worker starts, so an end that comes
    // at once is kept; opens the progress texts for it.
    void BeginEngineWait();
    // Waits in the modal work-in-progress window until the engine side ends it with OK;
    // Cancel asks the engine to stop and keeps waiting. The stop request is cleared after.
    void WaitInWipWindow(const wxString &title, long buttonFlags, const wxString &firstText,
                         const wxString &secondText, unsigned layout, bool fixedTexts);
    // The engine side's end of a wait: latched, so an end that comes before the window is
    // modal, or while a Cancel is being handled, still ends the wait.
    void EndWipWindow(int code);
    void EndRunWait();
    // Idle refresh: the progress texts go into the showing work-in-progress window.
    void OnAppIdle();
    void SimControlAfter();
    // The engine's pending-run byte becomes the pending run kind.
    void RecordPendingRunKind(int engineByte);
    // The follow-up the model's settings ask for after a run (an optimization, nothing, or
    // else a plain run), the request reset; called under m_simDataMutex.
    int FollowUpOfARun();
    int GetPendingRunKind();
    // slot: a value slot, -1 (all bits set) for no error, -2 or -3 (text given).
    void OnFloatingPointError(int64_t slot, const char *text);
    bool IsRunErrorShown() const { return m_runErrorShown; }
    bool IsFloatingPointErrorShown() override { return m_runErrorShown; }
    wxString GetFloatingPointErrorNotice() override;
    uint32_t GetEditedSymbol() override;
    bool IsModelPackaged() override { return GetModelOpenFlag() != 0; }
    // Field 2 of the status bar.
    void ShowZoomStatus(const wxString &text) override
    {
        if (wxStatusBar *bar = GetStatusBar()) bar->SetStatusText(text, 2);
    }
    bool IsWaiting() const { return m_wipWindow != nullptr || m_waitDepth > 0; }
    wxPelgorWipWindow *GetWipWindow() const { return m_wipWindow; }
    bool IsLiveSimulationOn() const { return m_runMode == run_mode_live; }
    // Live mode (live_mode.cpp). Start waits in the work-in-progress window for the first
    // live run; true when it succeeded. Stop is false only when the user declined.
    bool StartLiveSimulation(bool force);
    bool StopLiveSimulation(bool ask, bool wait);
    // The user's Stop (the menu item and the live tool): when the sliders set constants to
    // other values than the model's, asks whether the model keeps them (Cancel stays in
    // live mode: false), then stops and writes the kept values into the equations.
    bool StopLiveSimulationKeepingValues();
    void ToggleLiveSimulation(bool force);
    // A window in live mode leaves it, without a question, before it goes.
    bool Destroy() override;
    // Hands a request to the live worker and never waits (code 3: save the live run). While
    // the hold tool is down a request that is not forced only waits for its release.
    int RequestLiveRun(int code, bool force);
    // The live worker's results arrived (message 1026): flags are handled and the sketch
    // shows the new values.
    void ApplyDrevlinResults();
    // Steps of the live run under way were collected: the sketch's graphs take them.
    void RefreshLiveGraphs();
    void RequestLiveRunFromSketch(int code) override { RequestLiveRun(code, false); }
    bool ShowsBehaviour() override { return m_showBehavior; }
    bool ShowsSliderRange() override { return m_showSlidersMinAndMax; }
    // What on-sketch controls ask (sketch_controls_host.cpp).
    wxString GetRunNameText() override;
    void SetRunNameText(const wxString &text) override;
    void SubscriptSelectionChanged() override;
    int GetRunStatusCode() override;
    void ShowLookupEditorIfLive(uint32_t symbol) override;
    // The sketch's output objects (embedded_graph_tools.cpp).
    bool RunEmbeddedGraphTool(const wxString &tool) override;
    // Puts every live slider back to its start value (not re-simulated).
    void ResetAllSliders();
    bool IsLiveHeld() const { return m_liveHold; }
    void RebuildSimulationToolBar();
    void UpdateLiveMenuItems();
    wxTextCtrl *GetRunNameControl() const { return m_runNameControl; }
    // The run-name box shows the model's run name (the default name when it has none).
    void RefreshRunNameFromModel();
    wxAuiToolBar *GetSimulationToolBar() const { return m_simulationToolBar; }
    // Live overrides and slider settings (live_override.cpp). The override pane floats
    // while live mode is on and follows the sketch's selection; the dialog is its modal form.
    void ShowDrevlinOverridePanel(bool force_show);
    void OpenDrevlinOverridePanel() { ShowDrevlinOverridePanel(true); }
    void UpdateDrevlinOverridePanel(int index) override;
    void CloseDrevlinOverridePanes();
    void ShowDrevlinOverrideDialog(int index) override;
    void ShowDrevlinSliderSettings(int index) override;
    class wxPelgorDrevlinOverrideParameterPanel *GetDrevlinOverridePanel() const { return m_drevlinOverridePane1; }

    // Games (game_commands.cpp): Start game runs the model to its first pause and puts up
    // the gaming tool set (run mode 2); Continue, Back up and End game act on the game;
    // the entry box holds the game interval, the time label the TIME of the pause. The
    // gaming values dialog lists the gaming variables at the pause and takes their values.
    bool StartGame();
    // false when the user cancels at the question to save the model's changes: the game
    // goes on.
    bool EndGame();
    bool IsRunMode2() const { return m_runMode == run_mode_game; }
    bool IsRunMode3() const { return m_runMode == run_mode_sim_setup; }
    // Run modes no command sets: the sketch drawing asks for them, so they answer false.
    bool IsRunModeGroupA() const { return run_mode_group_a(m_runMode); }
    bool IsRunModeGroupB() const { return run_mode_group_b(m_runMode); }
    bool IsRunModeGroupC() const { return run_mode_group_c(m_runMode); }
    void OnGameCommand(wxCommandEvent &event);
    void OnGamePauseEntry();
    void OnGameValueLabelUpdate();
    void OpenGamingValues();
    wxPelgorConstantChangeDialog *GetGamingValuesDialog() const { return m_gamingValuesDialog; }
    void GamingValueChanged() override;
    void RunValueChanged() override;
    wxStaticText *GetGameTimeLabel() const { return m_gameTimeLabel; }
    wxTextCtrl *GetGameEntryBox() const { return m_gameEntryBox; }

    // The sensitivity set-up steps and runs (main_simulate.cpp). ContinueSensitivity (kind
    // 1) runs the model's sensitivity control file and save list on a worker behind the
    // work-in-progress window, whose Cancel asks the runs to stop.
    void ContinueSensitivity(int kind) override;
    void OnSensitivitySetupDone() override;
    void OnSaveListDone() override;
    void SetRunMode(int mode) override { m_runMode = mode; }
    // The simulation control dialog (sim_control_commands.cpp). showDialog false sets the
    // set-up up without a dialog.
    void OpenSimControlDialog(bool showDialog);
    void DestroySimControlDialog();
    // The other main windows step aside while a run or a set-up goes on.
    void HideOtherWindowsForRun();
    void ShowOtherWindowsAfterRun();
    wxPelgorSimControl_Dialog *GetSimControlDialog() const { return m_simControlDialog; }
    // Pending constant changes of the set-up, by value slot.
    void SetPendingConstantValue(const long long &slot, const double &value) override;
    // Writes the pending constants into the values the next run starts from (only where
    // they differ), or with list lists them as "name=value" instead. false when there are
    // no values to write to (the changes are dropped when clearWhenNoValues). The changes
    // stay pending until ClearPendingChanges.
    bool ApplyPendingChanges(wxArrayString *list, bool clearWhenNoValues);
    bool ApplySimSetupPendingChanges(bool clearWhenNoValues) { return ApplyPendingChanges(nullptr, clearWhenNoValues); }
    bool ListPendingChanges(wxArrayString *list) { return ApplyPendingChanges(list, false); }
    void ClearPendingChanges();
    std::map<long long, double> GetPendingConstantValues();
    // Command 6307: asks for the run comment.
    void OnEditRunComment(wxCommandEvent &event);
    // wxPelgorSimControlHost
    wxString GetModelDirectory() override;
    bool IsReadOnlyView() override { return false; }
    bool PrepareRunName(bool fromBox) override;
    void SetRunNameBoxText(const wxString &text) override;
    bool IsLaunchBuilt(int runKind) override;
    void OnSimControlSimulate() override;
    void OnSimControlDrevlin() override;
    void OnSimControlPlausor() override;
    void OnSimControlGame() override;
    void OnSimControlClose() override;
    void OnSimControlReserved() override;
    void OnSensToAllRun() override;
    void OnSimControlOptimizeKind6() override;
    void OnSimControlOptimizeKind7() override;
    void OnSimControlClosed(int mode) override;
    // Closes the open set-up and starts live mode from its values (applied before); when
    // live mode does not start, the set-up ends as closed. true when it started.
    bool StartLiveFromSetUp();

    // The optimization road (optimization_commands.cpp). Optimization (kind 6 or 7; the
    // flag is not used) readies the run name and the recovery copy, hides the other
    // windows and posts RunOptimizationKind1 or 2, which runs engine command 534 or 661
    // and waits for its end in the work-in-progress window.
    void Optimization(int kind, bool flag);
    void RunOptimization(int kind);
    void RunOptimizationKind1() { RunOptimization(1); }
    void RunOptimizationKind2() { RunOptimization(2); }

    // The selection history and its pane, the datasets' run toggle (selection_history.cpp).
    // The history lists every workbench variable chosen, oldest first; an entry equal to
    // the last one is not added again.
    int GetWorkbenchHistorySize() override { return static_cast<int>(m_workbenchHistory.size()); }
    wxString GetWorkbenchHistoryVar(int index) override;
    void PauseSelectionHistory() override { m_selectionHistoryPaused = true; }
    void ResumeSelectionHistory() override { m_selectionHistoryPaused = false; }
    void OnSelectionHistoryClear() override;
    wxString GetModelFolder() override;
    bool ToggleDisplayRun(const wxString &name) override;
    wxWindow *GetCommandWindow() override { return this; }
    void ShowViewByName(const wxString &name) override;
    // The sketch window's view list for other windows: picks the entry of that name as the
    // user would (an unknown name, or the new-view entry, changes nothing); selects entry
    // index without switching views; where the sketch window is on the screen
    // (wxDefaultPosition without one).
    void SelectViewByName(const wxString &name);
    void SetViewListSelection(unsigned index);
    wxPoint GetSketchWindowScreenPosition() const;
    // Command 6068, F11: the sketch alone on the full screen until F11, Escape or the
    // command again; the sketch panel returns to its place in the frame.
    void OnPresentationMode(wxCommandEvent &event);
    // The presentation dialog while one is shown, else null.
    static wxDialog *GetPresentationDialog();
    void MakeModelCurrent() override;
    // Command 6289: the selection-history pane, made and docked right when missing.
    void OnShowVariableList(wxCommandEvent &event);
    void CreateSelectionHistoryPane();
    wxPelgorVariableList *GetSelectionHistoryPane() const { return m_variableListPane; }

    // The syntax-error pane (syntax_error_pane.cpp). CheckModel checks the model with its
    // messages going to the pane's list; quiet: no box for a clean model; showSyntaxPane:
    // the pane shows when the list holds records.
    void CheckModel(bool quiet, bool showSyntaxPane) override;
    void CheckSyntax() override { CheckModel(false, true); }
    // The pane, made (hidden) when missing; null without a model.
    wxPelgorSyntaxErrorPanel *EnsureSyntaxErrorPane();
    wxPelgorSyntaxErrorPanel *GetSyntaxErrorPanel() const { return m_syntaxErrorPanel; }
    bool IsSyntaxErrorPaneShown();
    void ShowSyntaxErrorPane(bool show);
    // Moves the error records the application has queued into the pane's list; how many.
    // From idle time, records that arrive while the pane is hidden make the tool blink.
    int MoveErrorRecordsToPane(bool fromIdle);
    bool IsErrorListBlinking() const { return m_errorListBlinkTimer.IsRunning(); }
    void StopErrorListBlink();
    // syntax_error_host
    model_hnd GetCurrentModel() override { return m_part.model; }
    // The tool bars' menu item: the preferences with the Tool Bars page alone.
    void OnToolbarPreferences(wxCommandEvent &event);
    // View > View Defaults: the colours and font of the current view.
    void OnViewDefaults(wxCommandEvent &event);
    // Whether command id may run now, by the one rule of the menus and tools.
    bool CommandAllowedNow(int id) const override;
    // The conditions of the command table that hold in this window now.
    uint64_t ConditionsNow() const;
    // A command with a key in the command table does nothing while its conditions do not
    // hold, however it arrives.
    bool TryBefore(wxEvent &event) override;
    // Sets the items of a pop-up menu the window shows by the command table, as its menu
    // bar's are set.
    void ApplyCommandRules(wxMenu *menu) const override;
    // wxPelgorControlPanelHost
    void OnCloseControlPanel() override;
    wxPelgorControlPanel *GetControlPanel() const { return m_controlPanel; }
    // Every window of the frame sends its key presses to the sketch, except the windows
    // that take typed text or walk rows by keys (the run-name box, the pages' fields, any
    // text entry, list or grid).
    void UpdateKeyInputWindows();
    bool GetOtherDialogUpdatesDisabled() const override { return m_otherDialogUpdatesDisabled; }
    void SetOtherDialogUpdatesDisabled(bool disabled) { m_otherDialogUpdatesDisabled = disabled; }

    // --- the spread of a sensitivity run (sensitivity_spread_commands.cpp): the workbench
    // variable's bounds over time and its statistics at FINAL TIME over the simulations of
    // the first sensitivity run shown, each in a new output window; notices without a
    // workbench variable or a sensitivity run.
    void BindSensitivitySpreadCommands();
    void ShowSensitivityGraph();
    void ShowSensitivityStatistics();
    bool HasSpreadVariable();

    // --- sensitivity to all (sens_to_all_commands.cpp)
    void BindSensToAllCommands();
    // The set-up of a run over every constant (none named) or the named ones: refused in a
    // read-only view, and unless the workbench variable is a level, auxiliary or rate; OK
    // fills the lists and runs.
    void OpenSensitivityToAllSetup(const std::vector<wxString> &constants);
    // The runs of the lists after the engine's pre-run check; they start, and the results
    // window opens, once the caller's handler has returned.
    void StartSensToAllRun();
    // Posts the runs of the lists, under the run-name box's name, for after the caller's
    // handler; the results window follows them.
    void PostSensToAllRuns();
    // After a finished run: its results window.
    void AfterSensToAllRun();
    void ClearSensToAllLists() { m_sensToAllLists.Clear(); }
    sens_to_all_lists &GetSensToAllLists() { return m_sensToAllLists; }
    class wxPelgorSensToAllOutputWindow *OpenSensToAllWindow(const wxString &runName,
                                                             const tag_sens_to_all_options &options);
    // The first display run when it is a sensitivity run, else empty (with report, said).
    wxString GetSensToAllRunName(bool report);
    // The sensitivity-to-all analysis tool: the results window of the first display run.
    void OpenSensToAllTool(tag_hblk_head **tool);
    class wxPelgorSensToAllHost *GetSensToAllHost();
    // One run of the model with a constant's value slot at value, named runName, recorded as
    // based on basedOn; the run-name box and the model's based-on fields are restored.
    bool SimulateWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn);
    // Live mode started with a constant's value slot at value, its run named runName (the
    // run-name box keeps it), based on basedOn while it starts; false when it did not start.
    bool LiveWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn);
    // Opens the set-up and sets the constant's value slot to value in it; false when no
    // set-up could be opened.
    bool SetUpWithConstant(int64_t slot, double value);
    void HighlightLoopVariables(bool flag, const std::vector<uint32_t> &symbols) override;
    void FindErrorVariableOnSketch(const wxString &name) override;

    // The subscripts pane (subscripts_commands.cpp): tool 6206 shows or hides it; it is
    // made on first use, docked right or floating where it was, as its settings say.
    wxPelgorSubscriptsPanel *EnsureSubscriptsPane();
    bool IsSubscriptsPaneShown();
    void ShowSubscriptsPane(bool show);
    wxAuiPaneInfo &SubscriptsPaneInfo();
    wxPelgorSubscriptsPanel *GetSubscriptsPanel() const { return m_subscriptsPanel; }
    // Refills the pane from the model (after a change of ranges, an undo, another model).
    void RefreshSubscriptsPanel();
    // Takes the pane away (its floating place kept); the next show makes it anew.
    void DestroySubscriptsPane();
    // wxPelgorSubscriptsHost
    model_hnd GetSubscriptsModel() override { return m_part.model; }
    bool CanEditSubscriptRanges() override;
    void RefreshAfterActiveElements() override { RefreshAll(1); }
    void EditSubscriptRangeEquation(uint32_t range) override { EditVariableEquation(range, -1, 0); }
    uint32_t AddSubscriptRangeName(const wxString &name, wxString *message) override;
    void DeleteSubscriptRange(uint32_t range) override;
    void SubscriptsUndoPoint(const wxString &description) override;

    // The equation editor pane (equation_editor_pane.cpp). EditVariableEquation opens the
    // variable in the editor: 0 once it is shown there, 16 when refused (a run, a kind no
    // editor may change). Opening records no undo point; saving in the editor does.
    int EditVariableEquation(uint32_t symbol, int sketchObjectIndex, int flag) override;
    bool CanEquationEditorBeShown(bool warn);
    // Makes the editor pane when missing and shows symbol in it; the editor's answer.
    // The screen box of a sketch object's word (a variable, valve or comment); empty for
    // none.
    wxRect ObjectScreenRect(int sketchObjectIndex);
    int ShowEquationEditorPane(uint32_t symbol, int sketchObjectIndex);
    // Saves the shown variable and closes the pane, at once or after the current event
    // (deferred). false when the variable could not be saved: the pane stays.
    bool CloseEquationEditorPanel(bool deferred);
    // The user's close (Escape, the close box): as a deferred close, except that an edit
    // the parser refuses keeps the pane open with its text and the message on its page.
    bool RequestEquationEditorClose() override;
    void EditVariableEquationLater(uint32_t symbol) override;
    wxPelgorEquationEditor *GetEquationEditor() const { return m_equationEditor; }

    // The lookup editor pane (lookup_pane.cpp): a floating pane made on first use and
    // reused, loading symbol in mode (5 simulation set-up, 7 reference mode).
    void ShowLookupEditorPane(uint32_t symbol, int mode);
    void EditVariableReferenceMode(uint32_t symbol) override;
    void EditLookupInSetup(uint32_t symbol) override;
    // Edit > Find variable: the variable picker, then the picked name found on the sketch.
    void OnFindVariableByName(wxCommandEvent &event);
    uint32_t PickSketchVariable() override;
    wxPelgorLookupEditorPanel *GetLookupEditor() const { return m_lookupEditor; }
    // The project pane (tool 6207, project_pane.cpp): the model's folder as a file tree.
    class wxPelgorProjectExplorer *GetProjectExplorer() const { return m_projectExplorer; }
    void ToggleProjectPane();
    void OpenModelFileRequestFromExplorer(const wxString &path) { OpenModelFileRequest(path, false); }
    // Tools > documentation tool (doc_tool.cpp): 6294 starts it on the model, 6295 locates it.
    void BindProjectCommands();
    void BindDocumentationToolCommands();
    model_hnd GetLookupModel() override { return m_part.model; }
    bool IsLookupLiveSimulationOn() override { return IsLiveSimulationOn(); }
    void LookupUndoPoint(const wxString &description) override { URPoint(description, 1, -1); }
    void SetPendingLookupPoints(int64_t slot, const std::vector<lookupPt> &points) override;
    void OnLookupEditorModeChanged(int mode) override;
    std::map<long long, std::vector<lookupPt>> GetPendingLookupPoints();
    // Saves the variable the editor shows into the model (Simulate and Save do so first).
    void SaveShownEquation();
    // After undo and redo: the editor shows its variable as the restored model has it,
    // or closes when the variable is gone.
    void ReloadEquationEditor();
    // The editor saved a change: the sketch and the menus follow.
    void AfterEquationSaved() override;
    void SelectSketchObject(int index, uint32_t symbol) override;
    void EditEquationFromErrorList(uint64_t line, uint32_t symbol) override;
    // The equation history: the variables opened in the editor, at most 20, with a marker.
    void AddToEquationHistory(uint32_t symbol) override;
    bool CanMoveBackInEquationHistory() const override
    {
        return m_equationHistoryPos >= 1 && m_equationHistoryPos < static_cast<int>(m_equationHistory.size());
    }
    bool CanMoveForwardInEquationHistory() const override
    {
        return m_equationHistoryPos != -1 && m_equationHistoryPos + 1 < static_cast<int>(m_equationHistory.size());
    }
    uint32_t MoveBackInEquationHistory() override;
    uint32_t MoveForwardInEquationHistory() override;
    void SetEquationHistoryCurrentMarker(int index) override { m_equationHistoryPos = index; }
    uint32_t GetEquationHistoryEntry(int index) const override;
    int GetEquationHistoryCurrentMarker() const { return m_equationHistoryPos; }
    int GetEquationHistoryCount() const { return static_cast<int>(m_equationHistory.size()); }
    void ClearEquationHistory() override
    {
        m_equationHistory.clear();
        m_equationHistoryPos = -1;
    }
    void AppendEquationHistoryToMenu(wxMenu *menu, bool backward) override;

    // Printing and pictures of the sketch (print_export_commands.cpp). Print and preview
    // show the selected area, or the whole view, fit to the page; page setup is the one
    // setting of every printout of the program. ExportSketch writes the whole view: format
    // 1 SVG (6187), 2 PNG (6028), 3 PDF (6188).
    void OnPrint(wxCommandEvent &event);
    void OnPrintPreview(wxCommandEvent &event);
    void OnPageSetup(wxCommandEvent &event);
    void ExportSketch(wxCommandEvent &event, int format);
    void ExportSketchFormat2(wxCommandEvent &event) { ExportSketch(event, 2); }
    void ExportSketchFormat3(wxCommandEvent &event) { ExportSketch(event, 3); }
    void OnCommand6187(wxCommandEvent &event) { ExportSketch(event, 1); }

    // Floating object panes (object_panes.cpp): at most one pane of each kind
    // (property_pane_...), made near the pointer on first use, reused for the next object,
    // destroyed when closed. The panel of a kind, null while its pane is closed.
    wxWindow *GetObjectPane(int kind) const;
    template <class T>
    T *GetObjectPanel(int kind) const
    {
        return dynamic_cast<T *>(GetObjectPane(kind));
    }
    // The panel of kind, made when missing: T(this), created hidden with start as its start
    // size, fitted to its controls and floated near the pointer, held on the screen.
    template <class T>
    T *FloatingOptionsPaneCommon(int kind, const wxSize &start)
    {
        if (T *panel = GetObjectPanel<T>(kind)) return panel;
        T *panel = new T(this);
        panel->Hide();
        panel->Create(this, wxID_ANY, wxGetMousePosition(), FromDIP(start), object_pane_style);
        AddFloatingObjectPane(kind, panel);
        return panel;
    }
    // Shows the pane of kind and gives its panel the focus; fit lets the pane follow the
    // panel's best size (its height at most that).
    void RevealObjectPane(int kind, bool fit);
    bool IsObjectPaneOpen(int kind) const { return GetObjectPane(kind) != nullptr; }
    // Detaches the pane of kind, asks its panel to close (it may store what it holds back)
    // and destroys it; nothing when it is not open.
    void CloseObjectPaneNow(int kind);
    void CloseObjectPane(int kind, bool deferred) override;
    // Every object pane, the lookup and the equation editor.
    void CloseAllPropertyPanes();
    // Every object pane: at a view switch, when the model closes and at the start of a run.
    void CloseObjectPanes();
    // After an undo or a redo: every open object panel fills itself again, and the object
    // the last one names is selected.
    void RefreshFloatingPanels();
    // wxPelgorSketchHost and wxPelgorObjectPaneHost
    void ClosePropertyPane(int kind) override;
    void RefreshSketchObject(int index) override;
    void ShowObjectPane(int kind, int index) override;
    bool IsPropertyPaneOpen(int kind) override;
    void ShowViewDefaults() override;
    // The classic options dialogs over the window's model record (classic_object_dialogs.cpp).
    int RunClassicObjectDialog(int dialog, int index) override;
    // The openers of the object panes: each makes the window's model the current one, makes
    // the pane when missing, shows object index of part in it, shows it and focuses it.
    void ShowVariableOptionsPane(int index, tag_model_window_part *part);
    void ShowArrowOptionsPane(int index, tag_model_window_part *part);
    void ShowValveOptionsPane(int index, tag_model_window_part *part, bool colourEditing);
    // View > Rescale Sketches (rescale_command.cpp): the dialog, then the current view or
    // every view rescaled with one undo point.
    void OnRescaleSketches(wxCommandEvent &event);
    static constexpr long object_pane_style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
    // Comment links and the comment and input/output object panes (comment_panes.cpp).
    bool OpenLinkedModel(const wxString &path) override;
    void SimulateIntoRunFile(const wxString &path) override;
    void ShowCommentEditorPane(int index, bool new_object) override;
    void ShowIOObjectPropertiesPane(int index) override;
    // Closes the input/output object pane (deferred: after the asking handler returned).
    void CloseIOObjectPropertiesPanel(bool deferred) { CloseObjectPane(property_pane_io_object, deferred); }
    // A page of the input/output object pane wrote object index: its embedded window is
    // made again, the sketch redrawn and one undo point recorded. Nothing while the view is
    // read-only or no sketch is shown.
    void OnIOObjectPropertiesChanged(int index) override;
    void FillAnalysisToolChoice(wxItemContainer *choice) override;
    void EditCustomGraphDefinition(const wxString &name, wxWindow *parent) override;

    // The subscripts pane's settings dialog (subscripts_commands.cpp).
    void OnSubscriptsPanelSettings(wxCommandEvent &event);
    // Model > Spell Check (spell_check_command.cpp); refused while a run holds the model.
    void OnSpellCheck(wxCommandEvent &event);
    // 1 when the model was opened from a packaged model or archive (main_menu_bar.cpp).
    int GetModelOpenFlag() const;
    // Help > About and Help > Report a problem (help_commands.cpp).
    void OnAbout(wxCommandEvent &event);
    void OnReportProblem(wxCommandEvent &event);

private:
    void AddFloatingObjectPane(int kind, wxWindow *panel);
    void OnObjectPaneClose(wxAuiManagerEvent &event);
    int ObjectPaneKindOf(const wxWindow *window) const;
    wxWindow *m_objectPanes[9] = {};  // by property_pane_... kind
    bool m_objectPaneClosePending[9] = {};  // a deferred close of the kind is still to run
    bool m_objectPaneCloseBound = false;
    void BindHelpCommands();
    void BindGameCommands();
    void BindLiveCommands();
    void AddLiveTools(const wxSize &bitmap_size);
    void OnStartLiveSimulation(wxCommandEvent &event);
    void OnStopLiveSimulation(wxCommandEvent &event);
    void OnLiveSimulationTool(wxCommandEvent &event);
    void OnSaveLiveRun(wxCommandEvent &event);
    void OnResetSelectedSliders(wxCommandEvent &event);
    void OnResetAllSliders(wxCommandEvent &event);
    void OnToggleSliderRange(wxCommandEvent &event);
    void OnShowBehaviour(wxCommandEvent &event);
    void OnLiveHold(wxCommandEvent &event);
    void OnDrevlinOverrideFreezeLevels(wxCommandEvent &event);
    void OnDrevlinOverride(wxCommandEvent &event);
    void OnDrevlinResetOverrides(wxCommandEvent &event);
    void AddGamingTools(const wxSize &bitmapSize);
    void RunGameStep(const std::function<void()> &step);
    // Yes saves the model's changes, No leaves them; false for Cancel. Asks nothing when
    // the model has no unsaved changes.
    bool QuerySaveChangesForGame();
    void CloseGamingValues();
    // Runs step on a worker behind the work-in-progress window (Cancel pauses the game).
    void RunOnGameWorker(const std::function<void()> &step);
    void BindPrintExportCommands();
    void BindSubscriptsCommands();
    void OnSubscriptsToolDropDown(wxAuiToolBarEvent &event);
    // Model tests (plausor_commands.cpp). RunPlausorTests shows the test panel once the
    // engine has built its test list; requestCode 0 (the tool) runs the pre-run check
    // first, 4 (the simulation set-up) has run it.
    void BindPlausorCommands();
    void RunPlausorTests(int requestCode);
    model_hnd GetPlausorModel() override { return m_part.model; }
    void RunAllPlausorTests(wxWindow *parent) override;
    void RunOnePlausorTest(uint32_t constraint, const wxString &name, wxWindow *parent) override;
    void RunPlausorJob(wxWindow *parent) override;
    void RunPlausorWorker(const wxString &title, uint32_t constraint, bool chosenInputs);
    void BindSpellCheckCommand();
    wxAuiPaneInfo &EquationEditorPaneInfo();
    void DestroyEquationEditorPane();
    bool CloseEquationEditor(bool deferred, bool keepRefused);
    // Undo, redo, cut, copy, paste, delete and select all go to the editor's focused text
    // instead of the sketch: true when it took the command.
    bool PassEditCommandToEditor(int id);
    wxPelgorEquationEditor *m_equationEditor = nullptr;
    bool m_equationEditorClosing = false;
    wxSize m_equationEditorSize;
    std::vector<uint32_t> m_equationHistory;
    int m_equationHistoryPos = -1;

    void BindSyntaxErrorCommands();
    // The control panel pane (control_panel_commands.cpp): made at attachment, hidden until
    // a page command or the tool shows it.
    void BindControlPanelCommands();
    void EnsureControlPanel();
    void ShowControlPanel();
    void OnControlPanelPage(wxCommandEvent &event);
    void OnControlPanelSettings(wxCommandEvent &event);
    void OnShowViewsPage(wxCommandEvent &event);
    void OnToggleControlPanel(wxCommandEvent &event);
    void OnToolsDropDown(wxAuiToolBarEvent &event);
    void OnControlPanelPaneClose(wxAuiManagerEvent &event);
    void DestroyControlPanel();
    // Model > Reform/Clean (reform_clean_command.cpp)
    void BindReformCleanCommand();
    void OnReformClean(wxCommandEvent &event);
    // Import Data, Publish and Groups (model_dialog_commands.cpp)
    void BindModelDialogCommands();
    void MakeShownModelCurrent();
    void OnImportData(wxCommandEvent &event);
    void OnPublishModel(wxCommandEvent &event);
    void OnGroups(wxCommandEvent &event);
    // Model > Export as XMILE and Model > Compare Models (model_file_commands.cpp)
    void BindModelFileCommands();
    void OnExportXmile(wxCommandEvent &event);
    void OnCompareModels(wxCommandEvent &event);

public:
    // Shows the model's notes when it asks for them at opening (posted after attaching).
    void ShowModelStartupMessage();

private:
    // The save question of the shown modified model: wxID_YES, wxID_NO or, when it may be
    // cancelled, wxID_CANCEL. Nothing is saved here.
    int AskSaveChanges(bool can_cancel);
    wxAuiPaneInfo &SyntaxErrorPaneInfo();
    void DestroySyntaxErrorPane();
    void OnSyntaxPaneClose(wxAuiManagerEvent &event);
    void OnErrorListTool(wxCommandEvent &event);
    void StartErrorListBlink();
    void OnErrorListBlink();
    wxPelgorSyntaxErrorPanel *m_syntaxErrorPanel = nullptr;
    wxPelgorControlPanel *m_controlPanel = nullptr;
    wxTimer m_errorListBlinkTimer;
    bool m_errorListBlinkOn = false;

    void CreateSimulationToolBar();
    void OnSimulationToolBarRightClick(wxAuiToolBarEvent &event);
    void OnDockSimulationToolBar(wxCommandEvent &event);
    void OnToggleSimulationToolBar(wxCommandEvent &event);
    void OnRunNameEnterWindow(wxMouseEvent &event);
    void OnRunNameLeaveWindow(wxMouseEvent &event);
    void OnRunNameText(wxCommandEvent &event);
    void OnRunNameEnter(wxCommandEvent &event);
    void OnChooseRunNameFile(wxCommandEvent &event);
    void OnWaitCheck(wxTimerEvent &event);
    // Runs a SimControlAfter that had to wait for the stack to clear.
    void ResumeDeferredSimControlAfter();
    // Starts the engine's run command on a worker and waits for its end in the
    // work-in-progress window (a Cancel button, texts the engine may change); false when no
    // worker took the command, so that nothing was waited for.
    bool WaitForRunCommand(int command, const wxString &title, const wxString &text, const wxString &secondText,
                           unsigned layout);
    void ApplyColours();
    // Menu bar (main_menu_bar.cpp): built once, commands bound once the panes exist,
    // items enabled each time a menu opens.
    void BuildMenuBar();
    void BindMenuCommands();
    void OnMenu(wxMenuEvent &event);
    tag_menu_state GetMenuState() const;
    void OnClose(wxCloseEvent &event);
    void OnOpenCommand(wxCommandEvent &event);
    void OnNewCommand(wxCommandEvent &event);
    // The model settings dialog (model_settings_command.cpp); the event's integer chooses
    // the page shown first. ShowNewModelSettings is File > New's step on the new model.
    void OnModelSettings(wxCommandEvent &event);
    void ShowNewModelSettings();
    void OnCloseCommand(wxCommandEvent &event);
    void OnRecentModel(wxCommandEvent &event);
    void OnAutoSaveTimer(wxTimerEvent &event);
    void SetUpFileCommands();
    void RestartAutoSave();
    void DeleteOwnRecoveryCopy();
    void CreateSketchToolBar();
    void PopulateSketchToolBar();
    void CreateAnalysisToolBar();
    void BindEditCommands();
    void BindSharedCommands();
    void OnZoomCommand(wxCommandEvent &event);
    void OnHideLevelCommand(wxCommandEvent &event);
    void FitClearBoxes();
    // Edit command 6061: asks for a text to find and its replacement and renames the
    // variables selected on the sketch; one undo point for all the renames.
    void FindReplaceInSelectedVariables();
    void OnLayout(wxCommandEvent &event);
    void OnLayoutToolDropDown(wxAuiToolBarEvent &event);
    // Closes up the numbering of the shown view before it is written.
    void StoreViewState();
    void LoadFromUR(int index, int view, bool view_changed, bool reselect);
    // as_shown: the view as an undo point recorded it, without the missing links drawn
    // again (see load_working_view)
    void ShowView(int view, bool clear_selection, bool as_shown = false);

    void BindViewCommands();
    // Hidden and linked views, the order of the views and presentation mode
    // (view_list_commands.cpp, presentation_mode.cpp).
    void BindViewListCommands();
    void OnToggleViewHidden(wxCommandEvent &event);
    void OnUnderlayView(wxCommandEvent &event);
    void OnReorderViews(wxCommandEvent &event);
    // Refills the linked-views submenu and names the hide command after the shown view.
    void FillUnderlayViewMenu();
    // Output-windows and Window menus: show, hide and close every output window, bring one
    // to the front.
    void BindOutputWindowCommands();
    // Shows the engine's text window, made on first use.
    void OnShowTextWindow(wxCommandEvent &event);
    // A model was attached or closed: no view visited but the one shown, no workbench
    // variable (the status bar says so).
    void ForgetViewState();
    void ShowWorkbenchInStatusBar();
    // Shows the menu under tool id of the sketch tool bar (or hands it to the test hook).
    void PopupSketchToolMenu(wxMenu *menu, int id);
    // Gives every sketch tool the picture of the current appearance.
    void RefreshSketchToolIcons();
    // views, find and the workbench variable
    int m_findAgainWordIndex = 1;
    std::set<int> m_visitedViews;
    uint32_t m_workbenchSymbol = 0;
    std::vector<wxString> m_workbenchHistory;
    int m_workbenchHistoryPos = -1;
    bool m_selectionHistoryPaused = false;
    wxPelgorVariableList *m_variableListPane = nullptr;
    void RecordSelectionHistory();
    // sketch tool bar
    int m_ioObjectToolID = 6330;
    int m_requestedSketchToolID = -1, m_previousSketchToolID = -1;
    tag_model_window_part m_part;
    classic_window_rec *m_modelRecord = nullptr;
    wxString m_modelPath;
    int m_runMode = run_mode_idle;
    wxPelgorSubscriptsPanel *m_subscriptsPanel = nullptr;
    bool m_showBehavior = false;
    bool m_showSlidersMinAndMax = true;
    bool m_liveHold = false;        // the hold tool is down: requests wait
    bool m_livePending = false;     // a request waited for the hold's release
    int m_wipEndCode = 0;           // the code the engine ended the last wait with
    wxCheckBox *m_drevlinFreezeLevelsCheck = nullptr;
    class wxPelgorDrevlinOverrideParameterPanel *m_drevlinOverridePane1 = nullptr;
    std::unique_ptr<wxPelgorDrevlinOverrideHost> m_overrideHost;
    int m_sketchTool = sketch_tool_lock;
    int m_sharedUnderlineId = wxWindow::NewControlId();  // the Ctrl+U accelerator's command
    appearance_report m_appearance;
    wxButton *m_fontButton = nullptr, *m_textColourButton = nullptr, *m_borderColourButton = nullptr;
    wxStaticText *m_fontSizeLabel = nullptr;
    wxChoice *m_fontSizeChoice = nullptr, *m_objectHideLevelChoice = nullptr;
    wxCheckBox *m_objectHideLevelCheck = nullptr;
    wxBitmapButton *m_styleButtons[4] = {};
    wxBitmapButton *m_fillColourButton = nullptr, *m_shapeButton = nullptr, *m_lineStyleButton = nullptr,
                   *m_polarityButton = nullptr, *m_arrowColourButton = nullptr;
    int m_fontButtonPointSize = 0;
    bool m_styleFlags[4] = {};  // the bar's own bold, italic, underline, strike-through states
    std::map<int, wxString> m_fontSizes;
    wxFont m_font;
    wxColour m_textColour, m_borderColour, m_fillColour, m_arrowColour;
    wxPelgorSketchWindow *m_sketchWindow = nullptr;
    wxPelgorMainMenuBar *m_menuBar = nullptr;
    UndoPointList m_undo;
    wxAuiToolBar *m_sketchToolBar = nullptr;
    wxAuiToolBar *m_layoutToolBar = nullptr;
    void OnLayoutToolBarRightClick(wxAuiToolBarEvent &event);
    void OnLayoutToolBarMenu(int id);
    wxPelgorToolBar *m_analysisToolBar = nullptr;
    wxString m_workbench;
    wxTimer m_autoSaveTimer;
    // the recovery copy this window wrote (a copy of an earlier session is never deleted)
    wxString m_recoveryCopyPath;
    wxString m_closeModelText;
    bool m_dyingFiles = false;
    // The save question of the shown model was answered for an open that will replace it.
    bool m_replaceAnswered = false;
    // the recent models as the menu rules read them
    mutable std::vector<wxString> m_recentModels;
    static wxPelgorTopWindow *s_openTarget;
    static model_loader s_modelLoader;
    static start_file_taker s_startFileTaker;
    // the deferred start again, while the engine job that made this window still ends
    wxTimer m_startTimer;
    void DeferredStart();

    // running the model
    wxPelgorAuiManager m_auiManager;
    wxAuiToolBar *m_simulationToolBar = nullptr;
    wxStaticText *m_runNameLabel = nullptr;
    wxTextCtrl *m_runNameControl = nullptr;
    wxStaticText *m_gameTimeLabel = nullptr;
    wxStaticText *m_gameEntryLabel = nullptr;
    wxTextCtrl *m_gameEntryBox = nullptr;
    wxPelgorConstantChangeDialog *m_gamingValuesDialog = nullptr;
    wxPelgorWipWindow *m_wipWindow = nullptr;
    int m_waitDepth = 0;       // waits on the stack
    int m_simulateDepth = 0;   // Simulate calls on the stack
    // The run name the simulation set-up has just confirmed (asking before its run file is
    // replaced) for the launch it starts: that launch takes it without asking again. Set
    // only while the launch runs, by a settled_run_name.
    wxString m_settledRunName;
    struct settled_run_name {
        wxString &name;
        settled_run_name(wxString &held, const wxString &settled) : name(held) { name = settled; }
        ~settled_run_name() { name.clear(); }
        settled_run_name(const settled_run_name &) = delete;
        settled_run_name &operator=(const settled_run_name &) = delete;
    };
    // The run-name box's text without blanks around it.
    wxString RunNameBoxText() const;
    bool m_waitArmed = false;  // a wait is set up: an end from the engine belongs to it
    bool m_wipEnded = false;   // the latched end of the current wait
    wxTimer m_waitCheck;
    wxLongLong m_noJobSince = -1;  // when the 1 s check first found no engine job
    bool m_simControlAfterDeferred = false;
    bool m_simControlDialogUsed = false;
    wxPelgorSimControl_Dialog *m_simControlDialog = nullptr;
    // set while the window itself puts a text into the run-name box
    bool m_runNameBoxGuard = false;
    wxMutex m_pendingValuesMutex;
    std::map<long long, double> m_pendingConstantValues;
    std::map<long long, std::vector<lookupPt>> m_pendingLookupPoints;  // under m_pendingValuesMutex
    wxPelgorLookupEditorPanel *m_lookupEditor = nullptr;
    class wxPelgorProjectExplorer *m_projectExplorer = nullptr;
    void FollowModelInProjectPane();
    void OnLookupPaneClose(wxAuiManagerEvent &event);
    void BindSimControlCommands();
    void BindPreferencesCommands();
    // Shows the preferences dialog with the given pages, then redraws every main window.
    void OpenPreferences(int page_mode);
    void OnSelectLanguage(wxCommandEvent &event);
    void OnSimulationControl(wxCommandEvent &event);
    wxMutex m_simDataMutex;
    int m_pendingRunKind = 0;
    bool m_runErrorShown = false;
    int m_drevlinRunNumber = -1;
    bool m_otherDialogUpdatesDisabled = false;
    sens_to_all_lists m_sensToAllLists;
    std::shared_ptr<class wxPelgorSensToAllHost> m_sensToAllHost;
    wxString m_sensToAllRunName;  // the run under way, whose window opens after it
    bool m_statusTextBusy = false;
    bool m_dying = false;
};
