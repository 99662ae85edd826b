// A game played from the command line: the values to set at its pauses are given up
// front.
#pragma once

// pelgor-cli game MODEL [--run NAME] [--interval DT] [--set NAME=VALUE@TIME]...: starts a
// game of the model, sets each gaming variable at the pause at its TIME, goes on to FINAL
// TIME and leaves the run data file. Every set is checked before the game starts (a name
// that is no gaming variable, a TIME at which the game does not pause). Exit code 0 when
// the game reached FINAL TIME, 1 when it failed or was refused, 2 bad usage. The engine
// must be started.
int game_command(int argc, char **argv);
