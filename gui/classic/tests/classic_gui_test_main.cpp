// The main of every classic window test program: the toolkit and the window layer start
// once, the tests of all the program's files run, and the language file goes at the end.
#include "engine/runtime/language_file.h"
#include "gui/winemu/tests/toolkit_event_loop.h"

int main(int argc, char **argv)
{
    return winemu_test::run_window_layer_tests(argc, argv, [] { LoadResourceStrings(1, nullptr); });
}
