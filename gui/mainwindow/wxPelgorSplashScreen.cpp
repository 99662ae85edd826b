// The start screen and its latest-version check.
#include "gui/mainwindow/wxPelgorSplashScreen.h"

#include <cstdlib>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "engine/session/preference_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/version_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/settings_value.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/start_screen_messages.h"
#include "gui/mainwindow/version_fetch.h"

namespace {

// Read once, in the constructor, into m_host. An empty host makes version_file_address() return an
// empty address, which disables Check Now and the check box and turns CheckForUpdates() into a
// no-op.
const char host_key[] = "VersionCheckHost";
const char licence_key[] = "LicenceAddress";
const char picture_name[] = "start_picture.svg";
constexpr int picture_width = 600, picture_height = 260;
const wxColour frame_colour(0, 33, 82);

// The window deletes itself through Destroy(), so no plain pointer is kept here: the weak
// reference becomes null by itself when the frame object is deleted.
wxWeakRef<wxPelgorSplashScreen> shown;

// The settings the window reads; the table is read for the call when none is loaded.
std::string setting_text(const char *key)
{
    // Blanks are cut from the end first. A value of nothing but blanks is therefore empty by the
    // time the search below runs, which finds no position and yields an empty string.
    std::string value(read_setting_value(key).utf8_str());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    size_t first = value.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first);
}

// Writes the two keys of the check from the preference record into the settings file, as
// the preference writer writes them.
void store_update_check_settings()
{
    // Remembered before the read below, because the final write needs to know whether the table
    // was there already or was read just for this call. If that read does not return 1, nothing is
    // written.
    const bool loaded = ini_table_loaded();
    if (!loaded && read_ini_file(nullptr, nullptr, 1) != 1) return;
    // The table ends at the row whose key is null, so a new row has to go before that one.
    for (const tag_preference_row *row = preference_table(); row->key; row++) {
        if (strcmp(row->key, "CheckForUpdatesOnStartup") != 0 && strcmp(row->key, "LastUpdateCheck") != 0) continue;
        char line[256];
        format_preference_row(row, &session_preferences(), line, sizeof line);
        write_profile_string(row->key, line);
    }
    // 3 goes with a table that was loaded before the call, 1 with one read for this call.
    write_ini_file(loaded ? 3 : 1);
}

// The sense is inverted: 0 allows the check at start-up, 1 forbids it. The check box therefore
// shows the opposite of the stored number. The reference lets callers assign straight into the
// session preferences; store_update_check_settings() must follow to keep the change on disk.
int &no_startup_check() { return session_preferences().update_check[0]; }
// Nonzero once the first-time question has been put; CheckForUpdates() then does not ask again.
int &question_answered() { return session_preferences().update_check[1]; }

tag_release_date today()
{
    // wxDateTime counts months from 0, the returned date from 1: in March GetMonth() gives 2 and
    // the result holds 3.
    wxDateTime now = wxDateTime::Today();
    return {now.GetYear(), static_cast<int>(now.GetMonth()) + 1, now.GetDay()};
}

}  // namespace

// Control runs from here to CheckForUpdates(), which starts the fetch, then to OnFetched() when
// the outcome arrives, and last to OnCheckEnded(), which may start the close timer. The two
// settings are read before CreateControls() because the controls and the status line depend on
// them.
wxPelgorSplashScreen::wxPelgorSplashScreen(int mode, wxWindow *owner)
    : wxFrame(owner, wxID_ANY, wxS("Pelgor Splash"), wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE),
      m_mode(mode), m_closeTimer(this)
{
    m_host = setting_text(host_key);
    m_licenceAddress = setting_text(licence_key);
    CreateControls();
    CentreOnScreen(wxBOTH);
    Show();
    // Paints the window now instead of at the next pass of the event loop, since the check below
    // may stop at a modal question.
    Update();
    if (m_mode == mode_on_request) {
        CheckForUpdates();
    } else if (m_mode == mode_startup) {
        // Set before the check, because OnCheckEnded() starts the timer only while this flag is
        // true.
        m_closesOnItsOwn = true;
        // The stored month counts from 0 while today() counts from 1, so update_check_due()
        // receives its two dates in different bases. Keep that in mind when changing either side.
        int stored[3] = {session_preferences().last_update_check[0], session_preferences().last_update_check[1],
                         session_preferences().last_update_check[2]};
        // When the check is skipped, has no host or is declined at the question, m_fetch stays
        // empty and the close delay starts below at once. Otherwise OnFetched() starts it later.
        if (get_quiet_messages() == 0 && no_startup_check() == 0 &&
            update_check_due(question_answered(), stored, today()))
            CheckForUpdates();
        // counted from the end of the check, as a reader of its result needs the time
        if (!m_fetch) OnCheckEnded();
    }
    Raise();
}

// Covers a deletion that did not pass through this class's Destroy(). The fetch callback holds a
// bare pointer to the window, so it must be cancelled here too; after Destroy() m_fetch is already
// empty.
wxPelgorSplashScreen::~wxPelgorSplashScreen()
{
    m_closeTimer.Stop();
    if (m_fetch) m_fetch->cancel();
}

// A frame normally lives on until idle time after Destroy(), so the timer is stopped here to keep
// it from firing on a window that is already closing.
bool wxPelgorSplashScreen::Destroy()
{
    m_closeTimer.Stop();
    if (m_fetch) m_fetch->cancel();
    m_fetch.reset();
    return wxFrame::Destroy();
}

void wxPelgorSplashScreen::CreateControls()
{
    // the two-pixel frame is the outer panel's colour round the white inner one
    auto *outer = new wxPanel(this);
    outer->SetBackgroundColour(frame_colour);
    auto *inner = new wxPanel(outer);
    inner->SetBackgroundColour(*wxWHITE);
    inner->SetForegroundColour(*wxBLACK);

    // The size is given in device-independent pixels: at 150 % scaling 600 by 260 becomes 900 by
    // 390, and the drawing is loaded at that size rather than stretched afterwards.
    wxBitmap picture = LoadSvgBitmap(wxString::FromUTF8(picture_name), FromDIP(picture_width), FromDIP(picture_height));
    auto *version = new wxStaticText(inner, wxID_ANY, wxString::FromUTF8(version_string()));
    version->SetFont(version->GetFont().Bold());
    wxStaticText *notices[] = {new wxStaticText(inner, wxID_ANY, GetMessageText(key_about_notice_1)),
                               new wxStaticText(inner, wxID_ANY, GetMessageText(key_about_notice_2))};
    // This is the text to show, while the link further down opens the full m_licenceAddress. If
    // the text is empty, the whole licence row is left out.
    wxString shown_licence = wxString::FromUTF8(shown_licence_address(m_licenceAddress));
    m_status = new wxStaticText(inner, wxID_ANY, wxString());
    m_status->SetFont(m_status->GetFont().Bold());
    m_checkNowButton = new wxButton(inner, wxID_ANY, GetMessageText(key_start_check_now));
    m_closeButton = new wxButton(inner, wxID_CLOSE, GetMessageText(key_start_close));
    m_startupCheckBox = new wxCheckBox(inner, wxID_ANY, GetMessageText(key_start_check_at_startup));
    m_startupCheckBox->SetValue(no_startup_check() == 0);
    // without an address to check there is nothing to check now or at start-up
    m_checkNowButton->Enable(!version_file_address(m_host).empty());
    m_startupCheckBox->Enable(!version_file_address(m_host).empty());

    auto *column = new wxBoxSizer(wxVERTICAL);
    if (picture.IsOk()) column->Add(new wxStaticBitmap(inner, wxID_ANY, picture));
    else column->AddSpacer(FromDIP(40));
    column->Add(version, wxSizerFlags().Border(wxALL, FromDIP(10)));
    for (wxStaticText *notice : notices) {
        notice->SetFont(notice->GetFont().Smaller());
        column->Add(notice, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    }
    if (!shown_licence.empty()) {
        auto *licence_row = new wxBoxSizer(wxHORIZONTAL);
        auto *label = new wxStaticText(inner, wxID_ANY, GetMessageText(key_start_licence));
        label->SetFont(label->GetFont().Smaller());
        auto *link = new wxHyperlinkCtrl(inner, wxID_ANY, shown_licence, wxString::FromUTF8(m_licenceAddress));
        link->SetBackgroundColour(*wxWHITE);
        licence_row->Add(label, wxSizerFlags().CentreVertical());
        licence_row->Add(link, wxSizerFlags().CentreVertical().Border(wxLEFT));
        column->Add(licence_row, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    }
    column->Add(m_status, wxSizerFlags().Border(wxALL, FromDIP(10)));
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_checkNowButton);
    buttons->AddStretchSpacer();
    buttons->Add(m_closeButton);
    column->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(m_startupCheckBox, wxSizerFlags().Border(wxALL, FromDIP(10)));
    inner->SetSizer(column);
    auto *frame_sizer = new wxBoxSizer(wxVERTICAL);
    frame_sizer->Add(inner, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(2)));
    outer->SetSizer(frame_sizer);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(outer, wxSizerFlags(1).Expand());
    SetSizerAndFit(top);

    m_checkNowButton->Bind(wxEVT_BUTTON, &wxPelgorSplashScreen::OnCheckNow, this);
    m_closeButton->Bind(wxEVT_BUTTON, &wxPelgorSplashScreen::OnCloseButton, this);
    m_startupCheckBox->Bind(wxEVT_CHECKBOX, &wxPelgorSplashScreen::OnStartupCheckBox, this);
    // The timer sends its events to this window, and the id limits the handler to this one timer.
    Bind(wxEVT_TIMER, &wxPelgorSplashScreen::OnCloseTimer, this, m_closeTimer.GetId());
    // the window has no close box: Escape closes it as Close does
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        // Other keys are skipped on, as without that Tab, Space and Enter would no longer reach
        // the buttons and the check box.
        if (event.GetKeyCode() == WXK_ESCAPE) Destroy();
        else event.Skip();
    });
    // Has to come last: it writes to m_status and m_checkNowButton and fits the window to the
    // text.
    ShowStatus();
}

wxString wxPelgorSplashScreen::GetStatusText() const { return m_status->GetLabel(); }

void wxPelgorSplashScreen::ShowStatus()
{
    // The order of the tests is a ranking: a missing host hides everything else, a running fetch
    // hides the previous result, and a result counts only once m_resultKnown is set. Red stays for
    // "not checked", "failed" and "newer"; the other states set black.
    wxString text;
    wxColour colour = *wxRED;
    if (version_file_address(m_host).empty()) {
        text = GetMessageText(key_start_no_host);
        colour = *wxBLACK;
    } else if (m_fetch) {
        text = GetMessageText(key_start_checking);
        colour = *wxBLACK;
    } else if (!m_resultKnown) {
        text = GetMessageText(key_start_not_checked);
    } else if (m_result == result_up_to_date) {
        text = GetMessageText(key_start_up_to_date);
        colour = *wxBLACK;
    } else if (m_result == result_failed) {
        text = GetMessageText(key_start_failed);
    } else {
        const tag_latest_version &v = m_latest;
        // The message text must take six numbers in this order: version major, minor, patch, then
        // year, month, day. A translation that drops or reorders them breaks the line.
        text = wxString::Format(GetMessageText(key_start_newer), v.major, v.minor, v.patch, v.date.year, v.date.month,
                                v.date.day);
    }
    m_status->SetForegroundColour(colour);
    m_status->SetLabel(text);
    // Disabled while a fetch runs, so the button cannot start a second one over it.
    m_checkNowButton->Enable(!m_fetch && !version_file_address(m_host).empty());
    Layout();
    Fit();
}

void wxPelgorSplashScreen::CheckForUpdates()
{
    std::string address = version_file_address(m_host);
    if (address.empty()) return;
    // Asked at start and on request alike, until it has been answered once.
    if (!question_answered()) {
        // no window may close under the question
        m_closeTimer.Stop();
        wxString question = wxString::Format(GetMessageText(key_start_first_question), wxString::FromUTF8(m_host));
        int answer = wxMessageBox(question, GetMessageText(key_start_check_at_startup), wxYES_NO | wxCENTRE, this);
        if (answer == wxYES) no_startup_check() = 0;
        else if (answer == wxNO) no_startup_check() = 1;
        // Marked as answered whatever came back; an answer that is neither Yes nor No leaves the
        // start-up setting as it was.
        question_answered() = 1;
        store_update_check_settings();
        m_startupCheckBox->SetValue(no_startup_check() == 0);
        // A No given just now also ends the present check. After a No from an earlier session the
        // question is skipped, so Check Now still fetches.
        if (no_startup_check() == 1) return;
    }
    if (m_fetch) m_fetch->cancel();
    // The callback captures this, so whatever ends the window has to cancel m_fetch first.
    m_fetch = version_fetch::start(address, [this](const tag_fetch_outcome &outcome) { OnFetched(outcome); });
    ShowStatus();
}

void wxPelgorSplashScreen::OnFetched(const tag_fetch_outcome &outcome)
{
    // Cleared before anything else, so that ShowStatus() no longer reports a running check and
    // enables Check Now again.
    m_fetch.reset();
    if (outcome.status == fetch_failed) {
        OnCheckFailed();
        OnCheckEnded();
        return;
    }
    tag_latest_version latest;
    // No reply at all (offline, say), or a text without the six numbers, gives no new
    // result: the status line shows what it showed before the check.
    if (outcome.status != fetch_read || !parse_latest_version(outcome.text, &latest)) {
        ShowStatus();
        OnCheckEnded();
        return;
    }
    tag_release_date now = today();
    // The date moves on only after a readable reply. A failed or offline check keeps the old date,
    // so it does not put off the next one.
    session_preferences().last_update_check[0] = now.year;
    session_preferences().last_update_check[1] = now.month - 1;  // stored from 0
    session_preferences().last_update_check[2] = now.day;
    store_update_check_settings();
    m_latest = latest;
    m_resultKnown = true;
    m_result = newer_release_available(build_release_date(), latest) ? result_newer : result_up_to_date;
    ShowStatus();
    // The status line is updated before this question, so the version numbers can be read behind
    // it. The answer may call Destroy(); OnCheckEnded() then starts no timer, as OfferDownload()
    // has cleared m_closesOnItsOwn.
    if (m_result == result_newer) OfferDownload(key_start_newer_question, key_start_newer_caption, true);
    OnCheckEnded();
}

void wxPelgorSplashScreen::OnCheckFailed()
{
    m_resultKnown = true;
    m_result = result_failed;
    ShowStatus();
    // With false as the last argument a No leaves the window open on its failure text, unlike the
    // question about a newer version.
    OfferDownload(key_start_failed_question, key_start_failed, false);
}

void wxPelgorSplashScreen::OnCheckEnded()
{
    if (m_closesOnItsOwn && !IsBeingDeleted()) m_closeTimer.StartOnce(close_delay_ms);
}

void wxPelgorSplashScreen::OfferDownload(long question, long caption, bool closeOnNo)
{
    // no window closes under its question, nor after it unless the answer closes it
    m_closesOnItsOwn = false;
    m_closeTimer.Stop();
    int answer = wxMessageBox(GetMessageText(question), GetMessageText(caption), wxYES_NO | wxCENTRE, this);
    if (answer == wxYES) open_url_in_browser(wxString::FromUTF8(download_page_address(m_host)));
    if (answer == wxYES || (answer == wxNO && closeOnNo)) Destroy();
}

void wxPelgorSplashScreen::OnCheckNow(wxCommandEvent &)
{
    // someone is reading the window: it no longer closes on its own
    m_closesOnItsOwn = false;
    m_closeTimer.Stop();
    CheckForUpdates();
}

void wxPelgorSplashScreen::OnCloseButton(wxCommandEvent &) { Destroy(); }

void wxPelgorSplashScreen::OnCloseTimer(wxTimerEvent &) { Destroy(); }

void wxPelgorSplashScreen::OnStartupCheckBox(wxCommandEvent &)
{
    // Saved at once, without waiting for the window to close. The first-time question is not
    // marked as answered by this, so the next check still asks it.
    no_startup_check() = m_startupCheckBox->GetValue() ? 0 : 1;
    store_update_check_settings();
}

void show_start_screen_on_request(wxWindow *owner)
{
    if (shown) shown->Destroy();
    // The reference is set after the constructor returns. While the constructor waits at its
    // question, shown_start_screen() does not yet give the new window.
    shown = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_on_request, owner);
}

void show_start_screen_at_start(wxWindow *owner)
{
    // The variable counts as set whatever its value, since only its presence is tested.
    if (get_quiet_messages() != 0 || getenv("PELGOR_NO_START_SCREEN")) return;
    if (shown) return;
    shown = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, owner);
}

wxPelgorSplashScreen *shown_start_screen() { return shown; }
