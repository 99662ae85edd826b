// The application object: starts and ends the engine, opens the resource archive, makes
// the main window with the start model, picks the working directory and shuts down.
#pragma once

#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/thread.h>

#include "gui/app/progress_store.h"
#include "gui/app/sync_slot.h"

class CResources;
class wxPelgorTopWindow;

class PelgorApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // Closes every main window (any refusal cancels) and ends the event loop. code not 0
    // only records a close to do later.
    void CloseAll(int code);
    // The active main window; with lock true safe from any thread.
    wxPelgorTopWindow *GetMainTopWindow(bool lock);
    void SetMainTopWindow(wxPelgorTopWindow *window);
    void RemoveTopWindow(wxPelgorTopWindow *window);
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
    void OnIdle(wxIdleEvent &event);
    void ChooseWorkingDirectory(const wxString &start_file, bool with_arguments);
    void OpenStartModel(const wxString &start_file);

    wxString m_startDirectory;
    wxString m_commandLine;
    wxString m_lastModelPath;
    int m_pendingCloseCode = 0;
    bool m_shuttingDown = false;
    bool m_engineStarted = false;
    std::unique_ptr<wxMutex> m_topWindowMutex;
    wxPelgorTopWindow *m_mainTopWindow = nullptr;
    std::vector<wxPelgorTopWindow *> m_topWindows;
    std::unique_ptr<sync_slot> m_sync;
    CResources *m_resources = nullptr;
};

wxDECLARE_APP(PelgorApp);
