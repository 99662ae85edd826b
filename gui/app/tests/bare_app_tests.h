// The main of window tests that need no program around them: a bare application object
// under a private X server, with the image handlers loaded, and what the tests of one
// binary load beside it.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

namespace bare_app_test {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A failed toolkit assertion fails the running test instead of waiting in a dialog; called
// before the toolkit starts, so its own start is checked too.
inline void fail_tests_on_toolkit_asserts()
{
    wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond, const wxString &) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion: " << cond.utf8_str();
    });
}

// Starts the toolkit with a bare application object, runs setup (false ends with 3), the
// tests, then teardown, and ends the toolkit. 2 when the toolkit does not start; else the
// tests' result. A failed toolkit assertion fails the test it happens in: the toolkit's
// own answer, a dialog, would wait without end for a click nobody gives.
inline int run_tests(int argc, char **argv, const std::function<bool()> &setup = {},
                     const std::function<void()> &teardown = {})
{
    fail_tests_on_toolkit_asserts();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    if (setup && !setup()) return 3;
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (teardown) teardown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace bare_app_test
