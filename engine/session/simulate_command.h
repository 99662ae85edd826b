// The start of every simulation command: the readiness check of the current model, the
// run kind of the command, the run name confirmed and stored, the SIMULATE command text,
// the run itself and what follows it (the run becomes the first display run, report and
// progress state closed, buffers released when the run failed).
//
// Commands and run kinds (run_ctx->sim_command_kind):
//   501 plain run, 534 / 661 optimisation, 538 / 663 sensitivity    kind 1
//   579 model test (no simulation here)                             kind 4
//   542 live mode start                                             kind 5
#pragma once

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;

constexpr int sim_command_simulate = 501;
constexpr int sim_command_optimize = 534;
constexpr int sim_command_optimize_2 = 661;
constexpr int sim_command_sensitivity = 538;
constexpr int sim_command_sensitivity_2 = 663;
constexpr int sim_command_model_test = 579;
constexpr int sim_command_live = 542;

// The run kind of a command (1, 4 or 5); 0 for a number that is no simulation command.
int run_kind_code(int command);

// "sim  " (two blanks), the current model's run name and " -w " when the message quiet
// level is non-zero, in scratch memory; also stored as the settings' SIMULATE command
// text. echo first reports the script form "SIMULATE>RUNNAME|name" (kind 0, sub-kind 101).
// Null without a current model.
char *simulate_command_line(int echo);

// Runs the command at once, or with in_thread on a worker (the result is then that of
// handing the job over).
int start_simulation_command(int command, int run_buffer_flag, int no_cleanup, int in_thread);
// 1 when a run was made (or the command needs none and succeeded), else 0. A run that
// failed, was refused or stopped, or whose results could not be written, gives 0.
// Afterwards run_ctx->run_finished tells whether a plain run went to its end without an
// error, and run_ctx->run_end_time the TIME it ended at.
int run_simulation_command(int command, int run_buffer_flag, int no_cleanup);
// 1 started (*sim_result holds the simulation's result), 0 handled without a simulation,
// -1 refused (the simulation state is put back).
int prepare_simulation_command(int command, int *status, int *sim_result, int flags, int run_buffer_flag);
// 1 when the finished run was made the first display run, 0 otherwise.
int finish_simulation_command(int command, int sim_result, int run_buffer_flag);
// 1 when model may be simulated (it passes its check) or, with errors_allowed, is used in
// spite of its errors; else 0 (message 1981, kind 8, or question 1980 when a model window
// can show the errors).
int check_model_ready(model_hnd model, int errors_allowed);
// Starts a game of the current model as a run starts: only when the model passes its
// check now (a loaded model's stored counts are not taken on trust). 1 when it started.
int start_checked_game();
