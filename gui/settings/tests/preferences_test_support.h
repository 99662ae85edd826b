// Helpers of the preferences tests: the private settings file, its values as they are on
// disk, the windows' pending events, a box ticked as the user ticks it, the dialog's OK,
// the fixture that starts from the start-up preferences, and screenshots.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/utils.h>

#include "engine/session/preference_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/settings/wxPelgorSettings_Dialog.h"

namespace preferences_test {

inline std::string settings_path()
{
    char buffer[1100];
    return engine_ini_path(buffer, 0);
}

inline void write_settings(const std::string &text)
{
    test_support::write_file(settings_path(), text);
}

// The value of key in the settings file as it is on disk; "-" when the key is missing.
inline std::string settings_value(const char *key)
{
    read_ini_file(nullptr, nullptr, -1);
    std::string value = get_profile_string(key, "") ? text_path.line_buffer : "-";
    if (!ini_table_loaded()) value = "no table";
    write_ini_file(0);
    return value;
}

inline void pump_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxYield();
    }
}

inline void toggle(wxCheckBox *box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value);
    box->ProcessWindowEvent(event);
}

// Applies every page as the OK button does; the notice's text, empty when none was shown.
inline wxString apply(wxPelgorSettings_Dialog &dialog)
{
    wxString notice;
    dialog.SetNoticeHandler([&notice](const wxString &text) { notice = text; });
    wxCommandEvent event(wxEVT_BUTTON);
    dialog.OnOK(event);
    return notice;
}

// Every test starts from the start-up preferences and an empty settings file.
class PreferencesFixture : public testing::Test {
protected:
    void SetUp() override
    {
        set_engine_defaults();
        // the fonts too: a face another test left would make the Fonts page ask for a restart
        apply_font_defaults();
        write_settings("");
    }
    void TearDown() override { pump_events(); }
};

// The screen as the X server shows it, for a look at the layout: the toolkit's screen
// copy lags behind a page change, the server's own picture does not.
inline void save_screenshot(wxWindow *window, const char *name)
{
    window->Raise();
    window->Refresh();
    window->Update();
    for (int wait = 0; wait < 4; wait++) {
        pump_events();
        wxMilliSleep(50);
    }
    const std::string command = std::string("import -window root '") + PELGOR_SHOT_DIR + "/" + name + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) fprintf(stderr, "no screenshot %s\n", name);
}

}  // namespace preferences_test
