// The mains of the test programs that run inside the program: its own application object
// starts the engine and opens its start model around the tests.
#pragma once

class wxString;

namespace program_test {

// Puts the program back as it started: the working folder folder (opening a model moves
// it into the model's folder, which the test then deletes: the file dialogs and file
// addresses would fail on it), no message window, no game or live mode, and the start's
// empty model, untitled and unchanged, closed without a question whatever the test left.
void put_back_start_state(const wxString &folder);

// Runs the program's events until its start is over: the engine's start model has made
// the first main window, the job that made it has ended and the window has opened the
// start file. false when that did not happen within a minute.
bool wait_for_start();

// The tests run in the program's main window; afterwards its model closes without a
// question, the window goes and the program ends as it would.
int run_program_tests(int argc, char **argv);

// As run_program_tests, and after each test the program is put back as it started
// (put_back_start_state), so that tests of many windows can share one program in any
// order. In both, a message box that no test answers fails the test that left it
// waiting and is answered, so the program never waits without end.
int run_program_tests_from_the_start(int argc, char **argv);

// The tests make their own main windows: the program's own windows go before the tests (a
// program window would take the keyboard focus from the tests' name editors) and again
// before the engine ends.
int run_tests_in_own_windows(int argc, char **argv);

}  // namespace program_test
