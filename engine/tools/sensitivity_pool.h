// The worker setting of sensitivity runs. The simulations of a sensitivity run are
// independent, so workers could each simulate a share on a run context of their own while
// the run's thread writes the records and messages in run order; until the simulation
// state is per thread they all run on the run's thread, one after another, whatever the
// setting. The file and every value are the same for any number of workers.
#pragma once

// Workers the next sensitivity runs use: n > 0 that many, 0 one per hardware thread.
void set_sensitivity_threads(int n);
// The number the next run will use (0 resolved to the hardware threads, at least 1).
int sensitivity_threads();
