// The mains of the test programs that run inside the program: its own application object
// starts the engine and opens its start model around the tests.
#pragma once

namespace program_test {

// Runs the program's events until its start is over: the engine's start model has made
// the first main window, the job that made it has ended and the window has opened the
// start file. false when that did not happen within a minute.
bool wait_for_start();

// The tests run in the program's main window; afterwards its model closes without a
// question, the window goes and the program ends as it would.
int run_program_tests(int argc, char **argv);

// As run_program_tests, and after each test the program is put back as it started (its
// working folder, no message window, the start's empty model), so that tests of many
// windows can share one program in any order.
int run_program_tests_from_the_start(int argc, char **argv);

// The tests make their own main windows: the program's own windows go before the tests (a
// program window would take the keyboard focus from the tests' name editors) and again
// before the engine ends.
int run_tests_in_own_windows(int argc, char **argv);

}  // namespace program_test
