// The entry of the GUI support tests that need a display: a bare application object.
#include "gui/app/tests/bare_app_tests.h"

int main(int argc, char **argv) { return bare_app_test::run_tests(argc, argv); }
