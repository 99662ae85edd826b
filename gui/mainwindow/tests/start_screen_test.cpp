// The start screen in the running program (under a private X server). Its fetches go to a
// web host of the test's own on 127.0.0.1 (https with a certificate made for the test and
// trusted by this program alone), or to a stand-in for the network where the test needs a
// fetch that waits: without a host nothing is fetched or asked and the window closes on its
// own after 2.5 s; quiet mode and the tests' variable keep it away at start; at start the
// dates decide, and the window closes 2.5 s after its check has ended; each reply (up to
// date, newer, missing, empty, no numbers, a refused redirect, an untrusted certificate)
// gives its status line and question, at start and on request alike; the first-time
// question answered No fetches nothing; the outcome arrives on the main thread, and a
// window closed while its fetch runs stops it and asks nothing.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/https_client.h"
#include "gui/app_support/message_maps.h"
#include "gui/app/tests/local_https_host.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/version_fetch.h"
#include "gui/mainwindow/wxPelgorSplashScreen.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace program_test;
using clock_type = std::chrono::steady_clock;

std::atomic<int> fetches{0};

// The web host of the version file. Started once for the whole program, ended with it.
class version_file_host : public local_https_host {
public:
    version_file_host() : local_https_host("start_screen_host") {}
    // The version file holds text (an empty file for ""); none without text; or every
    // request is sent on to redirect.
    void serve(const std::string &text) { clear(), std::ofstream(served() / "PelgorLatestVersion.txt") << text; }
    void serve_nothing() { clear(); }
    void redirect_to(const std::string &address) { clear(), std::ofstream(served() / "redirect") << address; }

private:
    void clear()
    {
        std::filesystem::remove(served() / "PelgorLatestVersion.txt");
        std::filesystem::remove(served() / "redirect");
    }
};

version_file_host &web_host()
{
    static version_file_host host;
    return host;
}

// Fetches go to the web host through the real https fetch, counted; its certificate is
// trusted unless trusted is false (then only the system's authorities are).
void fetch_from_web_host(bool trusted = true)
{
    fetches = 0;
    set_https_authorities_for_test(trusted ? web_host().certificate() : std::string());
    const std::string expected = "https://" + web_host().host() + "/PelgorLatestVersion.txt";
    set_fetch_function_for_test([expected](const std::string &address, const std::atomic<bool> &stop) {
        EXPECT_EQ(address, expected);
        fetches++;
        return fetch_over_https(address, stop);
    });
}

void set_setting(const char *key, const char *value)
{
    if (!ini_table_loaded()) {
        ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
    }
    write_profile_string(key, value);
}

// The check's settings: host, switched on, question answered, last checked on date.
void check_settings(const char *host, int answered, int year, int month_from_0, int day)
{
    set_setting("VersionCheckHost", host);
    set_preference(&tag_engine_preferences::update_check, 0, 0);
    set_preference(&tag_engine_preferences::update_check, 1, answered);
    set_preference(&tag_engine_preferences::last_update_check, 0, year);
    set_preference(&tag_engine_preferences::last_update_check, 1, month_from_0);
    set_preference(&tag_engine_preferences::last_update_check, 2, day);
}

void settle_until(const std::function<bool()> &done, int ms = 5000)
{
    auto end = clock_type::now() + std::chrono::milliseconds(ms);
    while (!done() && clock_type::now() < end) {
        run_pending_events();
        wxTheApp->Yield(true);  // timers fire from the toolkit's own loop
        wxMilliSleep(10);
    }
}

void close_start_screen()
{
    if (wxPelgorSplashScreen *s = shown_start_screen()) s->Destroy();
    settle_until([]() { return shown_start_screen() == nullptr; });
}

std::string settings_file_path()
{
    char path[1025];
    return engine_ini_path(path, 0);
}

// Each test starts from the settings file as it found it: the window writes its check's
// keys (and with them the test's host) into the file, and a later test would read them.
struct reset_after {
    reset_after() : m_settings(test_support::read_file(settings_file_path())) {}
    ~reset_after()
    {
        close_start_screen();
        set_fetch_function_for_test(nullptr);
        set_https_authorities_for_test(std::string());
        // the program holds no settings table after its start: the one the test loaded goes
        if (ini_table_loaded()) write_ini_file(0);
        test_support::write_file(settings_file_path(), m_settings);
    }

private:
    std::string m_settings;
};

wxString text_of(long key) { return GetMessageText(key); }

TEST(StartScreen, WithoutAHostNothingIsFetchedAndItClosesAfterTwoAndAHalfSeconds)
{
    reset_after reset;
    fetch_from_web_host();
    check_settings(nullptr, 0, 0, 0, 0);
    unsetenv("PELGOR_NO_START_SCREEN");
    auto start = clock_type::now();
    show_start_screen_at_start(frame());
    setenv("PELGOR_NO_START_SCREEN", "1", 1);
    wxPelgorSplashScreen *screen = shown_start_screen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->GetTitle(), wxS("Pelgor Splash"));
    EXPECT_TRUE(screen->IsCloseTimerRunning());
    EXPECT_FALSE(screen->IsChecking());
    EXPECT_EQ(screen->GetStatusText(), text_of(110012));  // no address is set
    settle_until([]() { return shown_start_screen() == nullptr; }, 15000);
    auto lived = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start).count();
    EXPECT_EQ(shown_start_screen(), nullptr);
    // a timer fires late under load, never early
    EXPECT_GE(lived, wxPelgorSplashScreen::close_delay_ms);
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(session_preferences().update_check[1], 0) << "no question was asked";
}

TEST(StartScreen, QuietModeAndTheTestsVariableKeepItAwayAtStart)
{
    reset_after reset;
    ASSERT_TRUE(getenv("PELGOR_NO_START_SCREEN"));
    show_start_screen_at_start(frame());
    EXPECT_EQ(shown_start_screen(), nullptr);
    unsetenv("PELGOR_NO_START_SCREEN");
    set_quiet_messages(1);
    show_start_screen_at_start(frame());
    set_quiet_messages(0);
    setenv("PELGOR_NO_START_SCREEN", "1", 1);
    EXPECT_EQ(shown_start_screen(), nullptr);
}

// Answers the question boxes the start screen shows with response, once each, the first
// one pictured in shot (when not empty); what the window showed under each is kept.
struct answered_questions {
    answered_questions(int response, std::string shot = std::string())
        : m_timer([this, response, shot]() {
              if (!native_windows::find_visible_window("gtk_dialog_get_type")) return;
              if (!shot.empty() && count == 0) {
                  const std::string path = std::string(PELGOR_SHOT_DIR) + "/" + shot;
                  std::system(("import -window root '" + path + "' 2>/dev/null").c_str());
              }
              wxPelgorSplashScreen *screen = shown_start_screen();
              wxString status = screen ? screen->GetStatusText() : wxString();
              bool timer = screen && screen->IsCloseTimerRunning();
              if (!answer_native_dialogs(response)) return;
              count++;
              status_at_question = status;
              timer_at_question = timer;
          })
    {
        m_timer.Start(100);
    }
    ~answered_questions() { m_timer.Stop(); }
    int count = 0;
    wxString status_at_question;
    bool timer_at_question = false;

private:
    after_timer m_timer;
};

// A start screen of mode over the main window, as shown_start_screen finds it.
wxPelgorSplashScreen *open_start_screen(int mode)
{
    if (mode == wxPelgorSplashScreen::mode_on_request) {
        show_start_screen_on_request(frame());
    } else {
        unsetenv("PELGOR_NO_START_SCREEN");
        show_start_screen_at_start(frame());
        setenv("PELGOR_NO_START_SCREEN", "1", 1);
    }
    return shown_start_screen();
}

TEST(StartScreen, AtStartTheDatesDecide)
{
    reset_after reset;
    fetch_from_web_host();
    // 0,0,0 is no date: the check is due; the build's own date is up to date
    check_settings(web_host().host().c_str(), 1, 0, 0, 0);
    web_host().serve("9.4.0:2023-04-25\n");
    wxWeakRef<wxPelgorSplashScreen> alive(open_start_screen(wxPelgorSplashScreen::mode_startup));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->IsChecking());
    EXPECT_FALSE(alive->IsCloseTimerRunning()) << "the 2.5 s count from the end of the check";
    settle_until([&]() { return !alive || !alive->IsChecking(); });
    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(alive->IsResultKnown());
    EXPECT_EQ(alive->GetResult(), wxPelgorSplashScreen::result_up_to_date);
    EXPECT_EQ(alive->GetStatusText(), text_of(110005));
    EXPECT_TRUE(alive->IsCloseTimerRunning());
    wxDateTime today = wxDateTime::Today();
    EXPECT_EQ(session_preferences().last_update_check[0], today.GetYear());
    EXPECT_EQ(session_preferences().last_update_check[1], static_cast<int>(today.GetMonth())) << "stored from 0";
    EXPECT_EQ(session_preferences().last_update_check[2], today.GetDay());
    settle_until([&]() { return !alive; }, 15000);
    EXPECT_FALSE(alive) << "gone on its own after the check";

    // checked today: nothing is fetched at the next start
    alive = open_start_screen(wxPelgorSplashScreen::mode_startup);
    ASSERT_TRUE(alive);
    run_pending_events();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(alive->GetStatusText(), text_of(110004));  // not checked
    EXPECT_TRUE(alive->IsCloseTimerRunning());
    alive->Destroy();
    settle_until([&]() { return !alive; });

    // one day newer: offered; declined, the window closes
    check_settings(web_host().host().c_str(), 1, 2020, 0, 1);
    web_host().serve("9.4.1:2023-04-26");
    answered_questions answers(response_no, "startscr-newer.png");
    alive = open_start_screen(wxPelgorSplashScreen::mode_startup);
    settle_until([&]() { return !alive; });
    EXPECT_FALSE(alive) << "declining the newer version closes the window";
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.status_at_question, wxString::Format(text_of(110006), 9, 4, 1, 2023, 4, 26));
    EXPECT_FALSE(answers.timer_at_question) << "no window closes under its question";
}

// The same replies at start and on request: each gives its status line, and a reply
// without the version file asks the failure question in both.
TEST(StartScreen, EachReplyGivesItsStatusAndQuestion)
{
    reset_after reset;
    enum { host_text, host_nothing, host_redirect, host_untrusted };
    struct {
        int row;
        int serve;
        const char *text;
        bool known;
        int result;
        long status;
        int questions;
    } cases[] = {
        {1, host_text, "9.4.0:2023-04-25", true, wxPelgorSplashScreen::result_up_to_date, 110005, 0},
        // only the dates count
        {2, host_text, "10.0.0:2023-04-24 and more", true, wxPelgorSplashScreen::result_up_to_date, 110005, 0},
        {3, host_nothing, "", true, wxPelgorSplashScreen::result_failed, 110010, 1},  // 404
        {4, host_text, "", true, wxPelgorSplashScreen::result_failed, 110010, 1},     // no bytes
        // a redirect away from https is refused
        {5, host_redirect, "http://127.0.0.1:1/PelgorLatestVersion.txt", true, wxPelgorSplashScreen::result_failed,
         110010, 1},
        {6, host_text, "Not Found", false, 0, 110004, 0},  // no six numbers: no result
        // a host the program cannot trust is no reply: nothing is said
        {7, host_untrusted, "9.4.1:2023-04-26", false, 0, 110004, 0},
    };
    for (int mode : {wxPelgorSplashScreen::mode_startup, wxPelgorSplashScreen::mode_on_request}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " row " << c.row);
            fetch_from_web_host(c.serve != host_untrusted);
            check_settings(web_host().host().c_str(), 1, 0, 0, 0);
            if (c.serve == host_nothing) web_host().serve_nothing();
            else if (c.serve == host_redirect) web_host().redirect_to(c.text);
            else web_host().serve(c.text);
            const bool pictured = mode == wxPelgorSplashScreen::mode_startup && c.row == 3;
            answered_questions answers(response_no, pictured ? "startscr-failed-at-start.png" : "");
            wxWeakRef<wxPelgorSplashScreen> alive(open_start_screen(mode));
            ASSERT_TRUE(alive);
            settle_until([&]() { return !alive || (!alive->IsChecking() && answers.count >= c.questions); });
            run_pending_events();
            EXPECT_EQ(fetches, 1);
            EXPECT_EQ(answers.count, c.questions);
            ASSERT_TRUE(alive) << "declining the failure offer leaves the window open";
            EXPECT_EQ(alive->IsResultKnown(), c.known);
            if (c.known) {
                EXPECT_EQ(alive->GetResult(), c.result);
            }
            EXPECT_EQ(alive->GetStatusText(), text_of(c.status));
            if (c.questions) {
                EXPECT_EQ(answers.status_at_question, text_of(110010));
            }
            // at start a question keeps the window; else it goes 2.5 s after the check
            EXPECT_EQ(alive->IsCloseTimerRunning(), mode == wxPelgorSplashScreen::mode_startup && !c.questions);
            EXPECT_EQ(session_preferences().last_update_check[0] != 0, c.known && !c.questions)
                << "only a read version stores the date";
            alive->Destroy();
            settle_until([&]() { return !alive; });
        }
    }
}

TEST(StartScreen, CheckNowAfterAFailureWithoutANewResultKeepsTheFailure)
{
    reset_after reset;
    fetch_from_web_host();
    check_settings(web_host().host().c_str(), 1, 0, 0, 0);
    web_host().serve_nothing();
    answered_questions answers(response_no);
    wxWeakRef<wxPelgorSplashScreen> alive(open_start_screen(wxPelgorSplashScreen::mode_on_request));
    settle_until([&]() { return answers.count == 1; });
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->GetResult(), wxPelgorSplashScreen::result_failed);

    web_host().serve("Not Found");
    wxWindow *button = wxWindow::FindWindowByLabel(text_of(110000), alive);
    ASSERT_TRUE(button);
    wxCommandEvent check_now(wxEVT_BUTTON, button->GetId());
    check_now.SetEventObject(button);
    button->ProcessWindowEvent(check_now);
    EXPECT_TRUE(alive->IsChecking());
    settle_until([&]() { return !alive || !alive->IsChecking(); });
    run_pending_events();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(alive->GetResult(), wxPelgorSplashScreen::result_failed);
    EXPECT_EQ(alive->GetStatusText(), text_of(110010));
    EXPECT_EQ(answers.count, 1) << "a text without a result asks nothing";
}

TEST(StartScreen, TheOutcomeArrivesOnTheMainThreadAndClosingTheWindowStopsItsFetch)
{
    reset_after reset;
    // the fetch waits for its stop, as a slow network would
    std::atomic<bool> stopped{false}, on_worker{false};
    set_fetch_function_for_test([&](const std::string &, const std::atomic<bool> &stop) {
        on_worker = !wxIsMainThread();
        for (int i = 0; i < 1000 && !stop; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopped = stop.load();
        tag_fetch_outcome outcome;
        outcome.status = fetch_read;
        outcome.text = "9.4.1:2023-04-26";
        return outcome;
    });
    check_settings("updates.example.org", 1, 0, 0, 0);
    repeated_dialog_answers any_box(response_no);
    for (int mode : {wxPelgorSplashScreen::mode_startup, wxPelgorSplashScreen::mode_on_request}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        stopped = on_worker = false;
        wxWeakRef<wxPelgorSplashScreen> alive(open_start_screen(mode));
        ASSERT_TRUE(alive);
        settle_until([&]() { return on_worker.load(); }, 2000);
        EXPECT_TRUE(alive->IsChecking());
        EXPECT_FALSE(alive->IsCloseTimerRunning()) << "a start screen waits for its check";
        alive->Destroy();
        settle_until([&]() { return stopped && !alive; });
        EXPECT_TRUE(on_worker);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(alive);
        settle_until([]() { return false; }, 300);  // an outcome posted late would show now
        EXPECT_EQ(any_box.answered(), 0) << "a closed window asks nothing";
    }

    // a fetch not cancelled hands its outcome over on the main thread
    std::atomic<bool> done_on_main{false}, done{false};
    set_fetch_function_for_test([](const std::string &, const std::atomic<bool> &) {
        tag_fetch_outcome outcome;
        outcome.status = fetch_failed;
        return outcome;
    });
    auto fetch = version_fetch::start("https://updates.example.org/x", [&](const tag_fetch_outcome &outcome) {
        done_on_main = wxIsMainThread();
        done = outcome.status == fetch_failed;
    });
    settle_until([&]() { return done.load(); });
    EXPECT_TRUE(done);
    EXPECT_TRUE(done_on_main);
}

TEST(StartScreen, TheFirstTimeQuestionAnsweredNoFetchesNothing)
{
    reset_after reset;
    fetch_from_web_host();
    check_settings(web_host().host().c_str(), 0, 0, 0, 0);
    web_host().serve("9.4.0:2023-04-25");
    dialog_answers answers({response_no});
    auto *screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    wxWeakRef<wxPelgorSplashScreen> alive(screen);
    run_pending_events();
    EXPECT_EQ(answers.answered(), 1u);
    EXPECT_EQ(session_preferences().update_check[0], 1) << "the start-up check is off";
    EXPECT_EQ(session_preferences().update_check[1], 1) << "the question is answered";
    EXPECT_FALSE(screen->IsChecking());
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(screen->GetStatusText(), text_of(110004));
    EXPECT_TRUE(screen->IsCloseTimerRunning());
    // the settings file holds the answer
    ASSERT_TRUE(get_profile_string("CheckForUpdatesOnStartup", ""));
    EXPECT_STREQ(text_path.line_buffer, "1,1,,,");
    screen->Destroy();
    settle_until([&]() { return !alive; });
}

}  // namespace
