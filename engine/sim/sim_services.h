// What the simulation layer gives the layers below it, which cannot call upward: the
// instruction generator that compiles a model's equations before a run.
#pragma once

// Installs the simulation layer's entries of the engine's service table, and those of the
// run data and model layers it is built on. Call at start; calling it again changes nothing.
void sim_services_install();
