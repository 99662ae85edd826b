// The main of the window layer's tests on real windows: the toolkit and the layer start
// once for the tests of all the program's files.
#include "gui/winemu/tests/toolkit_event_loop.h"

int main(int argc, char **argv) { return winemu_test::run_window_layer_tests(argc, argv); }
