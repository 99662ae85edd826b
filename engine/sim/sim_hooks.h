// What the simulation layer gives the model layer below it, which cannot call upward: the
// instruction generator that compiles a model's equations before a run.
#pragma once

// Installs the services into the model layer. Runs when the program is loaded; running it
// again changes nothing.
void sim_install_hooks();
