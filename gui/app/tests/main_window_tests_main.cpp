// The entry of the tests that make main windows of their own inside the program.
#include "gui/test_support/program_start.h"

int main(int argc, char **argv) { return program_test::run_tests_in_own_windows(argc, argv); }
