// What the tests of one dialog in a bare application do with it: let its events settle,
// photograph the screen, answer it once its modal loop runs, and press a button found by
// the text a user reads on it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "gui/app/tests/user_actions.h"

namespace dialog_test {

inline void settle()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// The whole screen into path (a PNG), replacing an older one.
inline void shoot(const std::string &path)
{
    std::remove(path.c_str());
    EXPECT_EQ(std::system(("import -window root " + path).c_str()), 0);
}

// Runs act once the dialog's modal loop runs; the modal result.
inline int show_modal(wxDialog &dialog, const std::function<void()> &act)
{
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { act(); });
    timer.StartOnce(150);
    return dialog.ShowModal();
}

// A click on the button of window labelled label (a picture button's label is its tip).
inline void click_labelled(wxWindow *window, const wxString &label)
{
    auto *button = wxDynamicCast(wxWindow::FindWindowByLabel(label, window), wxAnyButton);
    ASSERT_NE(button, nullptr) << label.utf8_str();
    click(button);
}

}  // namespace dialog_test
