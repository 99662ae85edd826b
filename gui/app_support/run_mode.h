// The run mode of a main window: what the window is busy with, which decides what the user
// may do in it. The windows and the engine pass it on as a plain integer; these names are
// the values it takes. Modes 4, 5, 7, 8, 10, 11 and 12 are only ever asked about (the
// groups below): nothing sets them.
#pragma once

enum run_mode_value : int {
    run_mode_idle = 0,
    run_mode_live = 1,              // live simulation: the sliders run the model
    run_mode_game = 2,              // a game is running
    run_mode_sim_setup = 3,         // the simulation control dialog is open
    run_mode_opt_first = 6,         // the data files end the first kind of optimization set-up
    run_mode_opt_second = 9,        // the data files end the second kind
    run_mode_sens_first_step = 13,  // the sensitivity set-up is the first step of a run
    run_mode_sens_setup = 14,       // the sensitivity control file is only edited
    run_mode_save_list_last = 15,   // the save list ends a set-up and runs
    run_mode_save_list = 16,        // the save list is only edited
};

// Live simulation and games hold the model: no editing meanwhile.
constexpr bool run_mode_in_progress(int mode) { return mode == run_mode_live || mode == run_mode_game; }
// The three groups the main window answers for: in the sketch's word drawing A colours the
// constants and B every variable with a value; C colours nothing.
constexpr bool run_mode_group_a(int mode) { return mode == 5 || mode == 8 || (mode >= 11 && mode <= 14); }
constexpr bool run_mode_group_b(int mode) { return mode == 15 || mode == 16; }
constexpr bool run_mode_group_c(int mode) { return mode == 4 || mode == 7 || mode == 10; }
