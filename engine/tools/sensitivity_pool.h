// The worker pool of sensitivity runs: the simulations of a sensitivity run are
// independent, so each worker thread simulates its own share on its own run context
// while the run's thread writes the records, and the messages each simulation gave, in
// run order. The file and every value are the same for any number of workers.
#pragma once

// Workers the next sensitivity runs use: n > 0 that many, 0 one per hardware thread.
void set_sensitivity_threads(int n);
// The number the next run will use (0 resolved to the hardware threads, at least 1).
int sensitivity_threads();
