// The entry of the tests of many windows that share the program's own main window: each
// test finds it as the program started.
#include "gui/test_support/program_start.h"

int main(int argc, char **argv) { return program_test::run_program_tests_from_the_start(argc, argv); }
