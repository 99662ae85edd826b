// The start screen in the running program (under a private X server), its fetches answered
// by a stand-in for the network: without a host nothing is fetched or asked and the window
// closes on its own after 2.5 s; quiet mode and the tests' variable keep it away at start;
// with a host the check reports up to date, a newer version (offered, declined: the window
// closes), a failure (a box only when asked for), a text without a result, and the
// first-time question answered No fetches nothing.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "gui/app/message_maps.h"
#include "gui/app/tests/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/version_fetch.h"
#include "gui/mainwindow/wxPelgorSplashScreen.h"

namespace {

using namespace program_test;
using clock_type = std::chrono::steady_clock;

std::atomic<int> fetches{0};

// The network's stand-in: each fetch is counted and answered with reply (empty: failed).
void answer_fetches_with(const std::string &reply)
{
    fetches = 0;
    set_fetch_function_for_test([reply](const std::string &address, const std::atomic<bool> &) {
        EXPECT_EQ(address, "https://updates.example.org/PelgorLatestVersion.txt");
        fetches++;
        tag_fetch_outcome outcome;
        outcome.fetched = !reply.empty();
        outcome.text = reply;
        return outcome;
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
    engine_preferences.update_check[0] = 0;
    engine_preferences.update_check[1] = answered;
    engine_preferences.last_update_check[0] = year;
    engine_preferences.last_update_check[1] = month_from_0;
    engine_preferences.last_update_check[2] = day;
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

struct reset_after {
    ~reset_after()
    {
        close_start_screen();
        set_fetch_function_for_test(nullptr);
        set_setting("VersionCheckHost", nullptr);
    }
};

wxString text_of(long key) { return GetMessageText(key); }

TEST(StartScreen, WithoutAHostNothingIsFetchedAndItClosesAfterTwoAndAHalfSeconds)
{
    reset_after reset;
    answer_fetches_with("9.4.0:2023-04-25");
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
    EXPECT_EQ(engine_preferences.update_check[1], 0) << "no question was asked";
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

TEST(StartScreen, AtStartTheDatesDecide)
{
    reset_after reset;
    // 0,0,0 is no date: the check is due
    check_settings("updates.example.org", 1, 0, 0, 0);
    answer_fetches_with("9.4.0:2023-04-25");
    auto *screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    wxWeakRef<wxPelgorSplashScreen> alive(screen);
    settle_until([&]() { return !screen->IsChecking(); });
    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(screen->IsResultKnown());
    EXPECT_EQ(screen->GetResult(), wxPelgorSplashScreen::result_up_to_date);
    EXPECT_EQ(screen->GetStatusText(), text_of(110005));
    EXPECT_TRUE(screen->IsCloseTimerRunning());
    wxDateTime today = wxDateTime::Today();
    EXPECT_EQ(engine_preferences.last_update_check[0], today.GetYear());
    EXPECT_EQ(engine_preferences.last_update_check[1], static_cast<int>(today.GetMonth())) << "stored from 0";
    EXPECT_EQ(engine_preferences.last_update_check[2], today.GetDay());
    screen->Destroy();
    settle_until([&]() { return !alive; });

    // checked today: nothing is fetched at the next start
    screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    alive = screen;
    run_pending_events();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(screen->GetStatusText(), text_of(110004));  // not checked
    screen->Destroy();
    settle_until([&]() { return !alive; });

    // one day newer: offered; declined, the window closes
    check_settings("updates.example.org", 1, 2020, 0, 1);
    answer_fetches_with("9.4.1:2023-04-26");
    wxString status_at_question;
    bool timer_at_question = true;
    screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    alive = screen;
    after_timer answer([&]() {
        if (!alive || !native_windows::find_visible_window("gtk_dialog_get_type")) return;
        const std::string shot = std::string(PELGOR_SHOT_DIR) + "/startscr-newer.png";
        std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
        if (!answer_native_dialogs(response_no)) return;
        status_at_question = alive->GetStatusText();
        timer_at_question = alive->IsCloseTimerRunning();
    });
    answer.Start(100);
    settle_until([&]() { return !alive; });
    answer.Stop();
    EXPECT_FALSE(alive) << "declining the newer version closes the window";
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(status_at_question, wxString::Format(text_of(110006), 9, 4, 1, 2023, 4, 26));
    EXPECT_FALSE(timer_at_question) << "no window closes under its question";
}

TEST(StartScreen, FailuresAndTextsWithoutAResult)
{
    reset_after reset;
    // at start a failed fetch is only said in the status line
    check_settings("updates.example.org", 1, 0, 0, 0);
    answer_fetches_with("");
    repeated_dialog_answers any_box(response_no);
    auto *screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    wxWeakRef<wxPelgorSplashScreen> alive(screen);
    settle_until([&]() { return !screen->IsChecking(); });
    EXPECT_EQ(screen->GetResult(), wxPelgorSplashScreen::result_failed);
    EXPECT_EQ(screen->GetStatusText(), text_of(110010));
    run_pending_events();
    EXPECT_EQ(any_box.answered(), 0);
    EXPECT_EQ(engine_preferences.last_update_check[0], 0) << "a failed check stores no date";
    screen->Destroy();
    settle_until([&]() { return !alive; });

    // asked for, a failure offers the download page; No leaves the window open
    screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_on_request, frame());
    alive = screen;
    settle_until([&]() { return any_box.answered() == 1; });
    run_pending_events();
    EXPECT_EQ(any_box.answered(), 1);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(screen->IsCloseTimerRunning());

    // Check Now with a text without the six numbers: no new result, the failure stays
    answer_fetches_with("Not Found");
    wxWindow *button = wxWindow::FindWindowByLabel(text_of(110000), screen);
    ASSERT_TRUE(button);
    wxCommandEvent check_now(wxEVT_BUTTON, button->GetId());
    check_now.SetEventObject(button);
    button->ProcessWindowEvent(check_now);
    EXPECT_TRUE(screen->IsChecking());
    settle_until([&]() { return !screen->IsChecking(); });
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(screen->GetResult(), wxPelgorSplashScreen::result_failed);
    EXPECT_EQ(screen->GetStatusText(), text_of(110010));
    EXPECT_EQ(any_box.answered(), 1) << "a text without a result asks nothing";
    screen->Destroy();
    settle_until([&]() { return !alive; });

    // a first check without a result leaves the status line at "not checked"
    screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_on_request, frame());
    alive = screen;
    settle_until([&]() { return !screen->IsChecking(); });
    EXPECT_FALSE(screen->IsResultKnown());
    EXPECT_EQ(screen->GetStatusText(), text_of(110004));
    screen->Destroy();
    settle_until([&]() { return !alive; });
}

TEST(StartScreen, TheFirstTimeQuestionAnsweredNoFetchesNothing)
{
    reset_after reset;
    check_settings("updates.example.org", 0, 0, 0, 0);
    answer_fetches_with("9.4.0:2023-04-25");
    dialog_answers answers({response_no});
    auto *screen = new wxPelgorSplashScreen(wxPelgorSplashScreen::mode_startup, frame());
    wxWeakRef<wxPelgorSplashScreen> alive(screen);
    run_pending_events();
    EXPECT_EQ(answers.answered(), 1u);
    EXPECT_EQ(engine_preferences.update_check[0], 1) << "the start-up check is off";
    EXPECT_EQ(engine_preferences.update_check[1], 1) << "the question is answered";
    EXPECT_FALSE(screen->IsChecking());
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(screen->GetStatusText(), text_of(110004));
    EXPECT_TRUE(screen->IsCloseTimerRunning());
    // the settings file holds the answer
    ASSERT_TRUE(get_profile_string("CheckForUpdatesOnStartup", ""));
    EXPECT_STREQ(GV.line_buffer, "1,1,,,");
    screen->Destroy();
    settle_until([&]() { return !alive; });
}

}  // namespace

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv, true); }
