// The entry of the tests that run in the program's own main window.
#include "gui/test_support/program_start.h"

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv); }
