// The start screen: a borderless window with the start picture, the version, the notices,
// a licence link and the state of the latest-version check, with Check Now, Close and the
// start-up check box. At start (mode_startup) it checks when the check is due and allowed
// and closes itself close_delay_ms after the check has ended; on request (mode_on_request)
// it checks at once and stays until closed. Nothing is fetched while the
// "VersionCheckHost" setting is empty. The fetch runs on a worker; its outcome reaches the
// window on the main thread, and a window closed meanwhile cancels it.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "gui/mainwindow/version_check.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class version_fetch;
struct tag_fetch_outcome;

class wxPelgorSplashScreen : public wxFrame {
public:
    enum { mode_startup = 0, mode_on_request = 1 };
    enum { result_newer = 0, result_up_to_date = 1, result_failed = 2 };
    static constexpr int close_delay_ms = 2500;

    // Builds, shows and, by mode, checks (see above). owner: the main window it floats on.
    wxPelgorSplashScreen(int mode, wxWindow *owner);
    ~wxPelgorSplashScreen() override;
    // Cancels a fetch still running before the window goes (its destruction comes later).
    bool Destroy() override;

    // The check's state, for the window's own status line and for tests.
    bool IsResultKnown() const { return m_resultKnown; }
    int GetResult() const { return m_result; }
    bool IsChecking() const { return m_fetch != nullptr; }
    const tag_latest_version &GetLatest() const { return m_latest; }
    wxString GetStatusText() const;
    bool IsCloseTimerRunning() const { return m_closeTimer.IsRunning(); }

private:
    void CreateControls();
    // Asks the first-time question when it was never answered, then starts the fetch.
    void CheckForUpdates();
    void OnFetched(const tag_fetch_outcome &outcome);
    // A reply without the version file: the status line says so and the download page
    // is offered, at start too.
    void OnCheckFailed();
    // The start screen's close timer runs from the end of its check, unless a question
    // or Check Now has made it stay.
    void OnCheckEnded();
    void ShowStatus();
    // Asks question; Yes opens the download page. Either way the window closes unless
    // closeOnNo is false and the answer was No. The window then no longer closes on its
    // own.
    void OfferDownload(long question, long caption, bool closeOnNo);
    void OnCheckNow(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);
    void OnCloseTimer(wxTimerEvent &event);
    void OnStartupCheckBox(wxCommandEvent &event);

    int m_mode;
    std::string m_host;            // the "VersionCheckHost" setting
    std::string m_licenceAddress;  // the "LicenceAddress" setting
    bool m_resultKnown = false;
    int m_result = result_failed;
    tag_latest_version m_latest;
    std::shared_ptr<version_fetch> m_fetch;  // while a fetch runs
    wxTimer m_closeTimer;
    bool m_closesOnItsOwn = false;  // the start screen until a question or Check Now
    wxButton *m_checkNowButton = nullptr;
    wxButton *m_closeButton = nullptr;
    wxCheckBox *m_startupCheckBox = nullptr;
    wxStaticText *m_status = nullptr;
};

// Help > Start Screen: a start screen on request over owner; one shown before goes.
void show_start_screen_on_request(wxWindow *owner);
// The start screen of the program's start over owner, unless the engine is quiet or the
// environment variable PELGOR_NO_START_SCREEN is set (the window tests set it).
void show_start_screen_at_start(wxWindow *owner);
// The start screen shown now, or null.
wxPelgorSplashScreen *shown_start_screen();
