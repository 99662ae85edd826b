// The model tests on the command line.
#pragma once

// pelgor-cli plausor MODEL [CONSTRAINT]: the test report on standard output. Exit code 0
// when every constraint held, 1 when one failed or nothing could be tested, 2 bad usage.
// The engine must be started.
int plausor_command(int argc, char **argv);
