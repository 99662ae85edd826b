// The analysis tools on the command line: loops, document and compare.
#pragma once

// Each takes the command's arguments after its name and returns the exit code (0 done,
// 1 failed, 2 bad usage). The engine must be started.
int loops_command(int argc, char **argv);
int document_command(int argc, char **argv);
int compare_command(int argc, char **argv);
