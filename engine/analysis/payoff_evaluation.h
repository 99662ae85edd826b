// The payoff of one simulation, from the payoff elements read_payoff_definition left in
// the payoff state; the optimization makes it larger.
//
// w is an element's weight and f(x) the value x, or ln x with the log transform:
//   policy, Always     w f(v) TIME STEP at the initial time and after every step
//   policy, Initial    w f(v) at the initial time
//   policy, Final      w f(v) at the end of the simulation
//   calibration        at every save time where the data has a value d, with
//                      e = w (f(v) - f(d)): Normal and Gaussian -e^2, Robust - ABS -|e|,
//                      Robust - Huber -e^2/2 for |e| <= 1 else -(|e| - 1/2), Cauchy
//                      -ln(1 + e^2)
// A missing value (of the variable or the data) counts nothing. A logarithm of a value
// that is not positive, or a value that is not finite, leaves the simulation without a
// payoff.
//
// Use: payoff_begin; a simulation in mode 'T', whose time loop calls payoff_step at the
// initial time and after every step; payoff_end once it has ended.
#pragma once

// True when every calibration element's error distribution is one of those above; else
// false after message 60907 for the first that is not.
bool payoff_distributions_supported();

void payoff_begin();
// at_save: the step is a save time (calibration elements are compared then).
void payoff_step(int at_save);
// The simulation's payoff; NaN when it has none.
double payoff_end();
