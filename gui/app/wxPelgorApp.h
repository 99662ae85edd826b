// The application object: starts and ends the engine, opens the resource archive, makes
// the main window with the start model, picks the working directory and shuts down.
#pragma once

#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/thread.h>

#include "gui/app/bridge_records.h"

#include "gui/app_support/progress_store.h"
#include "gui/app_support/sync_slot.h"
#include "gui/output/output_windows_list.h"

class CResources;
class wxFrame;
class wxGraphicsRenderer;
class wxPelgorTopWindow;

class PelgorApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    // Every window, as it is shown or grows, gives its unnamed controls names a screen
    // reader can say.
    int FilterEvent(wxEvent &event) override;

    // Closes every main window (any refusal cancels) and ends the event loop. code not 0
    // only records a close to do later (1: once the running command script has ended).
    void CloseAll(int code);
    int GetPendingCloseCode() const { return m_pendingCloseCode; }
    // The active main window; with lock true safe from any thread.
    wxPelgorTopWindow *GetMainTopWindow(bool lock);
    // Makes window the main window; its model becomes the engine's current model unless
    // the engine is busy with the current one.
    void SetMainTopWindow(wxPelgorTopWindow *window);
    // When window is the main window: none is, and the engine's model folder is forgotten.
    void ForgetMainTopWindow(wxPelgorTopWindow *window);
    void RemoveTopWindow(wxPelgorTopWindow *window);
    // A new main window, registered and shown.
    wxPelgorTopWindow *CreateTopWindow();
    int GetTopWindowCount() const { return static_cast<int>(m_topWindows.size()); }
    // Hides every main window but window, and every floating frame; shows them all again
    // (posted or at once), window raised last.
    void HideOtherTopWindows(wxPelgorTopWindow *window);
    void PostShowAllTopWindows(wxPelgorTopWindow *window);
    void ShowAllTopWindows(wxPelgorTopWindow *window);
    // The keyboard focus goes to the next shown main window after window, or the one before
    // it with Shift down (both wrap round); nothing with fewer than two shown.
    void ActivateNextTopWindow(wxPelgorTopWindow *window);
    // Free-floating frames shown, hidden and closed with the main windows.
    void AddFloatingFrame(wxFrame *frame);
    void RemoveFloatingFrame(wxFrame *frame);
    void RaiseLastFloatingFrame();
    // Asks each to close; false at the first refusal.
    bool CloseFloatingFrames();
    const std::vector<wxFrame *> &GetFloatingFrames() const { return m_floatingFrames; }
    // true from start until the main window's images are loaded.
    bool IsStartingUp() const { return m_startingUp; }
    bool GetSplashScreenDisplayed() const { return m_splashScreenDisplayed; }
    void SetSplashScreenDisplayed() { m_splashScreenDisplayed = true; }

    // Print settings of the whole program: made once, margins 15 mm, orientation from the
    // engine's page option (0 and 1 landscape, 2 portrait).
    void SetPrintDefaults();
    // The output windows' print settings, model folder and placement come from here.
    void InstallOutputWindowHooks();
    // Every open output window, oldest first.
    std::vector<wxPelgorOutputWindow *> &GetOutputWindowsList() { return get_output_windows_list(); }
    wxPrintData *GetPrintData() { return m_printData.get(); }
    wxPageSetupDialogData *GetPageSetupData() { return m_pageSetupData.get(); }
    // Drawing defaults: the toolkit's default renderer and a line factor of 1.2.
    void ResetDrawingDefaults();
    wxGraphicsRenderer *GetGraphicsRenderer(bool reset);
    int GetRendererKind() const { return m_rendererKind; }
    double GetTextLineFactor() const;
    void SetTextLineFactor(double factor);
    // The default folder of tool-set files: the user's configuration folder, "pelgor/".
    wxString GetUserToolsFolder() const;
    const wxString &GetCommandLineString() const { return m_commandLine; }
    void SetCommandLineString(const wxString &text) { m_commandLine = text; }
    // A file the desktop asks this program to open.
    void MacOpenFile(const wxString &path);

    // Services that engine requests reach on the main thread (app_services.cpp). Each
    // writes its result into the record; a worker waiting for it goes on when it returns.
    void OpenModelFromEngine(PELGOR_MODELOPEN_CLASS *record);
    void CheckIsModelOpen(PELGOR_CHECKISMODELOPEN_CLASS *record);
    void UpdateRunName(PELGOR_UPDATE_RUNNAME_CLASS *record);
    void SetWorkBenchVarFromEngine(PELGOR_SET_WORKBENCHVAR_CLASS *record);
    void GetRunModeFromEngine(PELGOR_GET_SIM_SETUP_MODE_CLASS *record);
    void MessageBoxFromEngine(PELGOR_MSGBOX_CLASS *record);
    void SetCommandScriptFlag(PELGOR_COMMAND_SCRIPT_FLAG_STRUCT *record);
    void CommandScriptProgress(PELGOR_CMD_SCRIPT_PROGRESS_UPDATE_STRUCT *record);
    // A docked output window on the main window for the classic window (classic_window_host.cpp).
    void HostClassicWindow(PELGOR_CLASSIC_WINDOW_HOST_CLASS *record);
    // The main window shows or clears the notice of a run's floating-point error.
    void FloatingPointError(const PELGOR_FLOATING_POINT_STRUCT &record);
    void RefreshSketch();
    // The main window showing the model file path, or null.
    wxPelgorTopWindow *FindTopWindowOfModel(const wxString &path);
    const std::vector<wxPelgorTopWindow *> &GetTopWindows() const { return m_topWindows; }
    // Redraws the sketch of every main window.
    void RefreshAllTopWindows();
    // window when it is one of the main windows, else null.
    wxPelgorTopWindow *FindTopWindow(const void *window);
    sync_slot *GetSyncSlot() { return m_sync.get(); }
    // Runs work on the main thread for an engine worker and waits for its result.
    int RunOnMainThread(const std::function<int()> &work);

    // Engine work behind a work-in-progress window: the texts a worker reports wait here
    // and go into the showing window at idle; the end is posted to the main thread.
    progress_store &GetProgressTexts() { return program_progress_texts(); }
    void SetWipWindowTexts(const char *first, const char *second);
    // Ends the wait of every main window (code 0: OK); posted, any thread.
    void PostEndWipWindows(int code);
    void EndWipWindows(int code);

private:
    void OnExitCommand(wxCommandEvent &event);
    // Tools > Toolkit Windows: the other windows at the next start.
    void OnToggleNewGui(wxCommandEvent &event);
    void OnEndSession(wxCloseEvent &event);
    void OnIdle(wxIdleEvent &event);
    void ChooseWorkingDirectory(const wxString &start_file, bool with_arguments);

    wxString m_startDirectory;
    wxString m_commandLine;
    wxString m_lastModelPath;
    wxString m_endModelPath;  // the file of the model the last closed window showed
    int m_pendingCloseCode = 0;
    bool m_shuttingDown = false;
    bool m_engineStarted = false;
    std::unique_ptr<wxMutex> m_topWindowMutex;
    wxPelgorTopWindow *m_mainTopWindow = nullptr;
    std::vector<wxPelgorTopWindow *> m_topWindows;
    std::vector<wxFrame *> m_floatingFrames;
    bool m_startingUp = true;
    bool m_splashScreenDisplayed = false;
    int m_rendererKind = 0;
    wxGraphicsRenderer *m_graphicsRenderer = nullptr;  // not owned
    // the engine's workbench variable while the main window's status bar has no layout yet
    wxString m_pendingWorkbench;
    bool m_workbenchWaitsForLayout = false;
    bool m_windowMenusDue = false;  // the Window menus are refilled after this event
    std::unique_ptr<wxPrintData> m_printData;
    std::unique_ptr<wxPageSetupDialogData> m_pageSetupData;
    std::unique_ptr<sync_slot> m_sync;
    CResources *m_resources = nullptr;
};

wxDECLARE_APP(PelgorApp);
