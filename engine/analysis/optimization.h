// An optimization run (simulation commands 534 and 661): the constants that the control
// file names are varied within their bounds until the payoff of the payoff definition is
// largest, one simulation of the set-up run (mode 'T', nothing saved) per point tried;
// then the run is made with the best values and written as a plain run is. The log gets
// the number of simulations, the best payoff and each constant's value.
//
// Variant 1 takes the payoff definition and control file of the model settings' first
// optimization (lines 11 and 12), variant 2 those of the second (lines 100 and 101).
// Names are relative to the model's folder.
#pragma once

#include <cstdint>

// The most simulations one optimization makes, and the simplex's size, as a share of each
// constant's range, at which it ends.
constexpr int optim_max_simulations = 2000;
constexpr double optim_tolerance = 1e-8;

// What the last optimization of this process found, for the windows that show it: found
// is false until one has ended with a best payoff (and again after one that found none).
struct tag_optim_outcome {
    bool found = false;
    int simulations = 0;
    double payoff = 0;
};
tag_optim_outcome optimization_last_outcome();

// Runs the optimization on the set-up run (after run_setup and the run's preparation) and
// then the run itself through run_body. The result of run_body; -1 without a run (the
// files are missing or in error, or no simulation had a payoff; reported). A user's stop
// ends the search, and the run takes the best values found so far.
int32_t run_optimization(int variant, int32_t mode, const char *run_name);
